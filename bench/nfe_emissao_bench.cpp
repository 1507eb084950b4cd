// The NF-e emission steps on a saved NF, against the tax-authority double answering at once.
// 1. Filling a 500-item NF (Alimenta_DataSet, the component prepared for the branch included) against the floor
//    of its own reading: the six row sets read and the same document, already filled, generated again.
// 2. The road of a 100-item NF (status, filling, XML, signature, validation, sending, DANFE entry) against
//    filling, signing, validating and one bare POST of the same envelope, each timed alone: the rest is the
//    steps' own share.
#include "BancoBench.h"
#include "EnvioBench.h"
#include "MedicaoBench.h"
#include "TamanhoBench.h"
#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "nfe/emission/AlimentaDataSet.h"
#include "nfe/emission/AssinaValidaNF.h"
#include "nfe/emission/ConjuntosNF.h"
#include "nfe/emission/GeraXMLNF.h"
#include "nfe/emission/HospedeEmissaoNFe.h"
#include "nfe/emission/PassosNFe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/sefaz/SefazTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <vector>

using namespace pellurix;
using Certificados = pellurix::dfe::teste::CertificadosTeste;

namespace {

const int kRodadas = bench::tamanho(9, 1);
// Also the number of products main inserts. The medium NF uses the same codes from B1 upwards, so
// its size must not exceed this one.
const int kItensGrande = bench::tamanho(500, 3);
const int kItensMedia = bench::tamanho(100, 2);

// No box may wait for a person during a run: any message is printed and answered as closed.
class MensagensBench : public ApresentadorMensagens {
public:
    // Prints to stderr, which keeps stdout for the results alone, and returns at once with the
    // cancelled answer.
    int exibir(const PedidoMensagem& p) override
    {
        QTextStream(stderr) << "mensagem: " << p.titulo << ": " << p.texto << '\n';
        return RespCancelado;
    }
    void exibirSimples(const QString& texto) override { QTextStream(stderr) << "mensagem: " << texto << '\n'; }
    void exibirAndamento(const QString&, const QString&) override { }
};

// Stores the value for branch 1, the same branch the saved NFs and the emission hosts below use.
void config(const QString& chave, const QString& valor)
{
    ConfigGrava_Filial(chave, valor, QString(), QStringLiteral("1"));
}

// Runs one bound statement inside the caller's transaction. It does not commit: the caller gathers
// several statements and commits them together.
void executar(const QString& sql, const QVariantList& valores, TDescTransacao& t)
{
    Executa_SQL_Comando(sql, t, valores);
}

// A saved NF of that many items of 10,00 with 18 % ICMS; its key.
qint64 gravarNF(qint64 chave, int itens)
{
    // One unit for the header, fiscal row, items and plan, so the NF is committed as a whole at
    // the end.
    UnidadeDeTrabalho u;
    // Each item is one unit at 10,00, so 500 items make 5000. The header and the single instalment
    // both take this total and so agree with the sum of the items.
    const Decimal total = Decimal(10) * Decimal(itens);
    // The key also serves as the NF number and inside the order number: key 5001 gives number 5001
    // and order NFE01-5001.
    executar(QStringLiteral("insert into VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, CODIGO_CLIENTE, "
                            "DATA_EMISSAO, NR_NF, "
                            "FRETE, VR_TOTAL_LIQUIDO) values (?, 'NFE', ?, 1, 1, ?, ?, 0, ?)"),
        { chave, QStringLiteral("NFE01-%1").arg(chave), plataforma::hoje(), int(chave), QVariant::fromValue(total) },
        u);
    executar(QStringLiteral(
                 "insert into VEN_NF (CHAVE_TABELA, NAT_OPERACAO, OPERACAO, FINALIDADE, FINALIDADE_MERC_INDFINAL, "
                 "IND_PRESENCA, CRT, NOME_CLI, CGC_CPF, INDICADOR_IE, ENDERECO_CLI, NUMERO_ENDERECO, BAIRRO_CLI, "
                 "CIDADE_CLI, CODIGO_CIDADE, ESTADO_CLI, CEP_CLI, CODIGO_PAIS, CONTA_FRETE, QTDE, ESPECIE) values "
                 "(?, 3, 'S', '1', 'CONSUMO', 1, '3', 'JOAO DA SILVA', '123.456.789-09', '9', 'RUA DAS FLORES', '100', "
                 "'CENTRO', 'SAO PAULO', '3550308', 'SP', '01001-000', '1058', '9', 1, 'VOLUME')"),
        { chave }, u);
    // Counts from 1 because the number is at once the item's order and the tail of its product
    // code, B1, B2 and so on, which main inserts beforehand.
    for (int i = 1; i <= itens; ++i)
        executar(QStringLiteral(
                     "insert into VEN_ITENS (CHAVE_TABELA, ORDEM, ORDEM_ITEM, CODIGO_PRODUTO, QTDE, VALOR_UNITARIO, "
                     "VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO, NCM, CFOP_ITENS, SITUACAO_TRIB, CSOSN, ALIQUOTA_ICMS, "
                     "CST_PIS_COFINS) values (?, ?, ?, ?, 1, 10, 10, 10, '61091000', '5,102', '000', '102', 18, '07')"),
            { chave, i, i, QStringLiteral("B%1").arg(i) }, u);
    // A single instalment for the full total, due today.
    executar(QStringLiteral(
                 "insert into VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR, VENCIMENTO) values (?, 1, 1, ?, ?)"),
        { chave, QVariant::fromValue(total), plataforma::hoje() }, u);
    u.commit();
    return chave;
}

} // namespace

// Prepares the database, the double and the branch's settings, saves a large and a medium NF, and
// then measures. The large one serves the filling and its floor; the medium one serves the whole
// road, each step alone and the bare pieces the road is compared with. All the settings have to be
// in place before the first filling, because that is where the emission prepares its component.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString esquemas = dfe::teste::pastaEsquemas();
    if (esquemas.isEmpty()) {
        QTextStream(stderr) << "esquemas oficiais não encontrados\n";
        return 1;
    }
    bench::BancoBench banco;
    // Installed before any emission code runs, so a message raised during setup or a timed round
    // cannot hold the run.
    definirApresentadorMensagens(std::make_unique<MensagensBench>());
    const Certificados& c = Certificados::instancia();
    teste::SefazTeste sefaz(c.arquivo(QStringLiteral("servidor.pem")), c.arquivo(QStringLiteral("servidor.key")),
        c.arquivo(QStringLiteral("ca.pem")), esquemas);
    sefaz.setVerificar(false); // the double's own checks are not the system's cost
    const QString pasta = plataforma::caminhoLocal(sessao().sPastaSistema);
    QFile tabela(QDir(pasta).filePath(QStringLiteral("servicos.ini")));
    tabela.open(QIODevice::WriteOnly);
    tabela.write(sefaz.tabelaServicos());
    tabela.close();
    // The emission makes its own component in every round, so the service table is handed over as
    // a general setting and not to one component.
    definirAmbienteWebServicesNFe({ tabela.fileName() });
    // The double's CA trusted as an installation trusts further authorities.
    Grava_Valor_Ini(
        arquivoConfigIB(), QStringLiteral("DIVERSOS"), kChaveArquivoCAsFiscal, c.arquivo(QStringLiteral("ca.pem")));
    // Makes the official schemas appear as the folder Schemas under the system folder without
    // copying them.
    QFile::link(QDir(esquemas).filePath(QStringLiteral("PL_009_V4")), QDir(pasta).filePath(QStringLiteral("Schemas")));
    // QFile::copy does not create missing folders, so the path has to exist first.
    QDir().mkpath(Pasta_Certificados());
    QFile::copy(
        c.arquivo(QStringLiteral("empresa.pfx")), QDir(Pasta_Certificados()).filePath(QStringLiteral("empresa.pfx")));
    // Pairs of setting and value, all written for branch 1. The password belongs to the
    // certificate file just copied. Rates are written with a decimal comma, as in 4,2.
    const char* const valores[][2]
        = { { "Nota_Fiscal_Eletronica_Senha_Certificado", Certificados::kSenha }, { "EMPRESA-UF", "SP" },
              { "EMPRESA-CIDADE", "SAO PAULO" }, { "EMPRESA-CIDADE-CODIGO", "3550308" }, { "EMPRESA-CEP", "01001-000" },
              { "EMPRESA-NOME_FANTASIA", "PELLURIX DEMO" }, { "EMPRESA-ENDERECO", "RUA A" }, { "EMPRESA-NUMERO", "10" },
              { "EMPRESA-BAIRRO", "CENTRO" }, { "EMPRESA-INSC_MUNICIPAL", "" }, { "Nota_Fiscal-SerieNF", "1" },
              { "NOTA_FISCAL_ELETRONICA_AMBIENTE", "1" }, { "Nota_Fiscal_Eletronica_FormaEmissao", "NORMAL ON-LINE" },
              { "NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA", "" }, { "GERAL-ALIQ_APROX_TRIB_FEDERAIS", "4,2" },
              { "GERAL-ALIQ_APROX_TRIB_ESTADUAIS", "12" }, { "GERAL-ALIQ_APROX_TRIB_MUNICIPAIS", "0" },
              { "NOTA_FISCAL_ELETRONICA_TIPO_SINCRONIA", "SINCRONO" }, { "Nota_Fiscal_Eletronica_Fuso", "-03:00" },
              { "NFE_STATUS_VALIDO_PARA_IMPRESSAO_DANFE", "|100|" },
              { "EMPRESA-INSC_ESTADUAL", "110.042.490.114" } }; // one the authority's check digits accept
    for (const auto& kv : valores)
        config(QString::fromUtf8(kv[0]), QString::fromUtf8(kv[1]));
    {
        UnidadeDeTrabalho u;
        // Works whether or not the code already has a row, where a plain insert would fail on a
        // duplicate key.
        executar(
            QStringLiteral("update or insert into NAT_OPERACAO_NOVA (CODIGO, DESCRICAO, FINALIDADE) values ('003', "
                           "'VENDA DE MERCADORIA', 'VENDA')"),
            {}, u);
        // One product for each item of the large NF. The medium NF draws on the first of these
        // same codes.
        for (int i = 1; i <= kItensGrande; ++i)
            executar(QStringLiteral(
                         "insert into PRODUTOS (CODIGO, CODIGO_PRODUTO, NOME, MEDIDA, ENVIAR_COD_BAR_SEFAZ) values "
                         "(?, ?, ?, 'UN', 'N')"),
                { QStringLiteral("B%1").arg(i), QStringLiteral("B%1").arg(i),
                    QStringLiteral("PRODUTO DE BANCADA %1").arg(i) },
                u);
        u.commit();
    }
    // The two keys must differ, as they are also the NF numbers.
    const qint64 grande = gravarNF(5001, kItensGrande);
    const qint64 media = gravarNF(5002, kItensMedia);

    // 1. Filling.
    nfe::EnvioNF pagina;
    // The host is built on this page, so the page is given the key of the NF first.
    pagina.chaveTabela = QString::number(grande);
    nfe::HospedeEmissaoNFe hospede(pagina);
    hospede.filialNF = 1;
    bool preenchido = true;
    const double preencher = bench::medianaMs(kRodadas, [&] {
        // Dropping the component makes each round prepare a new one, so that preparation is part
        // of the measured filling.
        hospede.componente.reset();
        preenchido = preenchido && nfe::Alimenta_DataSet(hospede, false) == nfe::kPassoOK;
    });
    // Refers into the component left by the last filling round, so the host's component must not
    // be reset while this reference is in use.
    dfe::nfe::NotaFiscal& nota = hospede.componente->NotasFiscais()[0];
    // The rows are read and then left unused: GerarXML writes from the document already filled.
    // What the filling costs beyond this is the work of turning rows into document fields and
    // preparing the component.
    const double lerEGerar = bench::medianaMs(kRodadas, [&] {
        const nfe::ConjuntosNF conjuntos = nfe::Abre_Conjuntos_NF(grande, 1, [](const QString&) {});
        nota.GerarXML();
    });

    // 2. The road.
    nfe::PassosEmissaoNFe passos;
    // Pauses asked for by the steps return at once, so no waiting time enters the road or the step
    // timings.
    passos.dormir = [](int) {};
    bool autorizadas = true;
    const double estrada = bench::medianaMs(kRodadas, [&] {
        nfe::EnvioNF envio;
        // The call stands to the left of the &&, so every round emits even after one has failed,
        // and a single failure still marks the whole run.
        autorizadas = nfe::Emite_NFe(envio, media, passos) && autorizadas;
    });
    // Each step of the road alone (medians), to see where the road's own share goes.
    const nfe::PassoEmissao ordem[] = { nfe::PassoEmissao::StatusServico, nfe::PassoEmissao::AlimentaDocumento,
        nfe::PassoEmissao::GeraXML, nfe::PassoEmissao::Assina, nfe::PassoEmissao::ValidaLote, nfe::PassoEmissao::Envia,
        nfe::PassoEmissao::Imprime };
    std::vector<std::vector<double>> porPasso(std::size(ordem));
    for (int r = 0; r < kRodadas; ++r) {
        // A new page for each round, shared by all its steps, so the signature finds the XML of
        // its own round and nothing carries over to the next.
        nfe::EnvioNF pagina;
        pagina.chaveTabela = QString::number(media);
        pagina.codigoCliente = QStringLiteral("1");
        for (std::size_t i = 0; i < std::size(ordem); ++i) {
            QElapsedTimer relogio;
            relogio.start();
            passos.executar(ordem[i], pagina);
            // Gathered by step and not by round, so that each step gets its own median.
            porPasso[i].push_back(bench::msDesde(relogio));
        }
    }
    // One median per step, with one decimal and a space after it, in the order of the array above.
    QString passosTexto;
    for (const std::vector<double>& tempos : porPasso)
        passosTexto += QString::number(bench::mediana(tempos), 'f', 1) + QLatin1Char(' ');

    // A second host, on the medium NF, for the pieces of the road's floor.
    nfe::EnvioNF envio;
    envio.chaveTabela = QString::number(media);
    nfe::HospedeEmissaoNFe h(envio);
    h.filialNF = 1;
    const double alimentar = bench::medianaMs(kRodadas, [&] {
        h.componente.reset();
        nfe::Alimenta_DataSet(h, false);
    });
    // The note of the last filling round. The timings below build on one another through it: it
    // must be filled before it is signed, and signed before it is validated and put into the
    // envelope.
    dfe::nfe::NotaFiscal& n = h.componente->NotasFiscais()[0];
    const double assinar = bench::medianaMs(kRodadas, [&] { n.Assinar(); });
    const double validar = bench::medianaMs(kRodadas, [&] { n.Validar(); });
    // Built once and outside the clock, so the next timing holds only the POST.
    const QByteArray envelope = bench::envelopeAutorizacao(n.XMLAssinado());
    const double post = bench::medianaMs(kRodadas, [&] {
        // A new key each time: the double refuses one it already holds.
        bench::postar(sefaz.url(QStringLiteral("NFeAutorizacao4")), envelope, c);
    });
    // A sum of four separate medians, not the median of one combined run, so the share worked out
    // from it is an estimate.
    const double piso = alimentar + assinar + validar + post;

    QTextStream saida(stdout);
    // The steps' share is what the road takes beyond that sum, as a part of the road: a road of
    // 200 ms over a sum of 150 ms gives 25 %. Noise can make it negative when the road happens to
    // measure faster than its pieces.
    saida << "Preencher NF de " << kItensGrande << " itens (mediana de " << kRodadas << "): " << preencher
          << " ms; ler as linhas e gerar o "
          << "mesmo documento já preenchido: " << lerEGerar << " ms; razão " << preencher / lerEGerar
          << (preenchido ? "" : "  (ATENÇÃO: falhou)") << '\n'
          << "Estrada de NF de " << kItensMedia << " itens ao duplo: " << estrada << " ms; preencher " << alimentar
          << " + assinar " << assinar << " + validar " << validar << " + POST nu " << post << " = " << piso
          << " ms; parte dos passos " << (estrada - piso) / estrada * 100 << " %"
          << (autorizadas ? "" : "  (ATENÇÃO: nem todas autorizadas)") << '\n'
          << "passos (status, preencher, XML, assinar, validar, enviar, DANFE), medianas em ms: " << passosTexto
          << '\n';
    // The && is taken before the ?:, so 0 needs both a successful filling of the large NF and
    // every emission of the road accepted. The separate step and floor timings do not affect it.
    return preenchido && autorizadas ? 0 : 1;
}
