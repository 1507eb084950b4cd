// The issued NF-e report's scan over 10,000 signed files of one branch against a bare walk that lists the
// same folder and reads every file whole: what the scan adds to the reading is its value search, totals and
// sorting. Run by hand: taskset -c 2-7 build/bench/notas_emitidas_bench
#include "BancoBench.h"
#include "MedicaoBench.h"
#include "TamanhoBench.h"
#include "platform/Caminhos.h"
#include "reports/fiscal/NotasEmitidas.h"
#include "shared/core/Sessao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

using namespace pellurix;

namespace {

const int kNotas = bench::tamanho(10000, 20);
const int kRodadasNotas = bench::tamanho(5, 1);

// A signed NF-e of ten items, about 7 KB as the emission writes them.
QByteArray notaDoBench(int numero)
{
    const QString chave = QStringLiteral("3523%1").arg(numero, 40, 10, QLatin1Char('0'));
    QString itens;
    for (int i = 1; i <= 10; ++i)
        itens += QStringLiteral("<det nItem=\"%1\"><prod><cProd>%1</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO DE TESTE "
                                "NUMERO %1</xProd><NCM>84713012</NCM><CFOP>%2</CFOP><uCom>UN</uCom><qCom>1.0000</qCom>"
                                "<vUnCom>10.00</vUnCom><vProd>10.00</vProd></prod><imposto><ICMS><ICMS00><orig>0</orig>"
                                "<CST>00</CST><vBC>10.00</vBC><pICMS>18.00</pICMS><vICMS>1.80</vICMS></ICMS00></ICMS>"
                                "<PIS><PISAliq><CST>01</CST><vPIS>0.17</vPIS></PISAliq></PIS></imposto></det>")
                     .arg(i)
                     .arg(numero % 3 == 0 ? QStringLiteral("5915") : QStringLiteral("5102"));
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                          "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe Id=\"NFe%1\" versao=\"4.00\"><ide>"
                          "<cUF>35</cUF><mod>55</mod><serie>1</serie><nNF>%2</nNF><dhEmi>2025-%3-%4T10:00:00-03:00"
                          "</dhEmi><tpNF>1</tpNF></ide><emit><CNPJ>11222333000181</CNPJ><xNome>EMPRESA</xNome></emit>"
                          "<dest><CPF>12345678909</CPF><xNome>CLIENTE %2</xNome></dest>%5<total><ICMSTot><vICMS>18.00"
                          "</vICMS><vST>0.00</vST><vFrete>0.00</vFrete><vDesc>0.00</vDesc><vPIS>1.70</vPIS><vCOFINS>7.60"
                          "</vCOFINS><vNF>100.00</vNF></ICMSTot></total></infNFe><Signature>%6</Signature></NFe>"
                          "<protNFe versao=\"4.00\"><infProt><chNFe>%1</chNFe><cStat>100</cStat></infProt></protNFe>"
                          "</nfeProc>")
        .arg(chave)
        .arg(numero)
        .arg(1 + numero % 12, 2, 10, QLatin1Char('0'))
        .arg(1 + numero % 28, 2, 10, QLatin1Char('0'))
        .arg(itens, QString(1400, QLatin1Char('A')))
        .toUtf8();
}

// The bare walk: the folder listed and every file read whole.
qsizetype caminhada(const QString& pasta)
{
    qsizetype bytes = 0;
    QDir dir(pasta);
    dir.setNameFilters({ QStringLiteral("*-nfe.xml") });
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
        QFile f(info.filePath());
        if (f.open(QIODevice::ReadOnly))
            bytes += f.readAll().size();
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::BancoBench instalacao;
    QTemporaryDir pastaSistema;
    sessao().sPastaSistema = pastaSistema.path() + QLatin1Char('/');
    const QString pasta = plataforma::caminhoLocal(relatorios::Pasta_Notas_Emitidas(relatorios::ModeloNota::NFe, 1));
    QDir().mkpath(pasta);
    for (int i = 1; i <= kNotas; ++i) {
        QFile f(pasta + QStringLiteral("/3523%1-nfe.xml").arg(i, 40, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
        f.write(notaDoBench(i));
    }
    // Issued in 2025 and written today: the last-write window (from a month before the start) holds them all.
    relatorios::PedidoNotasEmitidas pedido;
    pedido.inicial = QDate(2025, 1, 1);
    pedido.final = QDate(2025, 12, 31);
    relatorios::AcompanhamentoNotas semJanela;

    // Once unmeasured, so that neither side pays for the first read of the files.
    caminhada(pasta);
    int listadas = 0;
    const double bare = bench::medianaMs(kRodadasNotas, [&] { caminhada(pasta); });
    const double nossa = bench::medianaMs(kRodadasNotas, [&] {
        const auto r = relatorios::Carrega_Listagem_XML(pedido, semJanela);
        listadas = r ? int(r->documentos.size()) : 0;
    });
    QTextStream saida(stdout);
    saida << bench::linhaComparacao("varredura NF-e", nossa, listadas, bare, kNotas);
    bench::confere(listadas == kNotas, QStringLiteral("todas as notas listadas"));
    return bench::codigoSaida();
}
