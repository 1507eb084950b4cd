// The issued NFS-e report's scan over 10,000 signed files of one branch against a bare walk that lists the
// same folder, reads every file whole and parses it with the same XML reader: what the scan adds is its value
// look-ups, the emission's records, totals and sorting. Run by hand: taskset -c 2-7 build/bench/notas_emitidas_nfse_bench
#include "BancoBench.h"
#include "MedicaoBench.h"
#include "TamanhoBench.h"
#include "platform/Caminhos.h"
#include "reports/fiscal/LeituraNfseXml.h"
#include "reports/fiscal/NotasServicoEmitidas.h"
#include "shared/core/Sessao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

using namespace pellurix;

namespace {

const int kNotasNfse = bench::tamanho(10000, 20);
const int kRodadasNfse = bench::tamanho(5, 1);

// A signed NFS-e of about 4 KB as the emission writes them.
QByteArray nfseDoBench(int numero)
{
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CompNfse xmlns=\"http://www.abrasf.org.br/nfse.xsd\"><Nfse "
        "versao=\"2.02\"><InfNfse Id=\"N%1\"><Numero>%1</Numero><CodigoVerificacao>AB12CD34</CodigoVerificacao>"
        "<DataEmissao>2025-%2-%3T10:00:00</DataEmissao><ValoresNfse><BaseCalculo>100.00</BaseCalculo><Aliquota>2.00"
        "</Aliquota><ValorIss>2.00</ValorIss><ValorLiquidoNfse>100.00</ValorLiquidoNfse></ValoresNfse>"
        "<PrestadorServico><IdentificacaoPrestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>"
        "</IdentificacaoPrestador><RazaoSocial>EMPRESA</RazaoSocial></PrestadorServico><DeclaracaoPrestacaoServico>"
        "<InfDeclaracaoPrestacaoServico Id=\"R%1\"><Rps><IdentificacaoRps><Numero>%1</Numero><Serie>1</Serie><Tipo>1"
        "</Tipo></IdentificacaoRps><DataEmissao>2025-%2-%3</DataEmissao><Status>1</Status></Rps><Competencia>2025-%2-01"
        "</Competencia><Servico><Valores><ValorServicos>100.00</ValorServicos><ValorPis>0.65</ValorPis><Aliquota>2.00"
        "</Aliquota></Valores><IssRetido>2</IssRetido><ItemListaServico>14.01</ItemListaServico><Discriminacao>"
        "MANUTENCAO DE EQUIPAMENTO NUMERO %1</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio></Servico>"
        "<Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj></Prestador><TomadorServico><IdentificacaoTomador>"
        "<CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj></IdentificacaoTomador><RazaoSocial>CLIENTE %1</RazaoSocial>"
        "</TomadorServico></InfDeclaracaoPrestacaoServico><Signature>%4</Signature></DeclaracaoPrestacaoServico>"
        "</InfNfse></Nfse></CompNfse>")
        .arg(numero)
        .arg(1 + numero % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + numero % 28, 2, 10, QLatin1Char('0'))
        .arg(QString(2400, QLatin1Char('A')))
        .toUtf8();
}

// The bare walk: the folder listed, every file read whole and parsed.
int caminhadaNfse(const QString& pasta)
{
    int lidas = 0;
    QDir dir(pasta);
    dir.setNameFilters({ QStringLiteral("*-nfse.xml") });
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
        QFile f(info.filePath());
        if (f.open(QIODevice::ReadOnly) && relatorios::XmlNfse::ler(QByteArrayView(f.readAll())))
            ++lidas;
    }
    return lidas;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::BancoBench instalacao;
    QTemporaryDir pastaSistema;
    sessao().sPastaSistema = pastaSistema.path() + QLatin1Char('/');
    const QString pasta = plataforma::caminhoLocal(relatorios::Pasta_Notas_Servico(1));
    QDir().mkpath(pasta);
    for (int i = 1; i <= kNotasNfse; ++i) {
        QFile f(pasta + QStringLiteral("/%1-nfse.xml").arg(i));
        f.open(QIODevice::WriteOnly);
        f.write(nfseDoBench(i));
    }
    // Issued in 2025 and written today: the last-write window (from a month before the start) holds them all.
    relatorios::PedidoNotasServico pedido;
    pedido.inicial = QDate(2025, 1, 1);
    pedido.final = QDate(2025, 12, 31);
    relatorios::AcompanhamentoNotas semJanela;

    // Once unmeasured, so that neither side pays for the first read of the files.
    bench::confere(caminhadaNfse(pasta) == kNotasNfse, QStringLiteral("todas as notas lidas na caminhada"));
    int listadas = 0;
    const double bare = bench::medianaMs(kRodadasNfse, [&] { caminhadaNfse(pasta); });
    const double nossa = bench::medianaMs(kRodadasNfse, [&] {
        const auto r = relatorios::Carrega_Listagem_NFSe(pedido, semJanela);
        listadas = r ? int(r->notas.size()) : 0;
    });
    QTextStream saida(stdout);
    saida << bench::linhaComparacao("varredura NFS-e", nossa, listadas, bare, kNotasNfse);
    bench::confere(listadas == kNotasNfse, QStringLiteral("todas as notas listadas"));
    return bench::codigoSaida();
}
