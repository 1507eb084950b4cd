/*
 * Runs the previous screen's policy and services against a scripted tax-authority double, a local
 * mail peer and a test database, then compares what was sent, stored and shown. The fixture fixes
 * the clock and seeds rates and natures before any NF is saved. Each NF is built in memory, saved
 * to get its key, and from then on followed by that key through database columns, XML files and
 * the double's own record. Boxes and typed inputs are answered from queues filled beforehand, so
 * the answers must be queued in the order the code asks. One last test works out the interstate
 * share without database or screen.
 */
#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/core/tests/EsquemasTeste.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "dfe/nfe/tests/MensagensTeste.h"
#include "nfe/emission/CancelamentoNFe.h"
#include "nfe/emission/CartaCorrecao.h"
#include "nfe/emission/EnviaNF.h"
#include "nfe/emission/ImpressaoDANFE.h"
#include "nfe/emission/InutilizacaoNFe.h"
#include "nfe/emission/PartilhaICMS.h"
#include "nfe/emission/PassosNFe.h"
#include "nfe/emission/tests/EmissaoNFeTeste.h"
#include "nfe/entry/NotaEntrada.h"
#include "nfe/legacy/ServicosEntradaLegado.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/sistema/AbreArquivo.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "testsupport/Literais.h"
#include "testsupport/ServidorSmtpTeste.h"
#include "testsupport/TextoPdf.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <functional>
#include <vector>

// NFs saved on the previous NF-e screen go the whole road through that screen's services: status, filling,
// XML, signature, validation, sending to the tax-authority double, answer stored. The documents are the ones
// the current screen fills for the same NF; only the answers' boxes speak as the previous screen did.
namespace pellurix::nfe::teste {
namespace {

using pellurix::teste::SefazTeste;

// The NF-e's infNFe with what is drawn at random for each filling (the key, cNF, cDV) masked, and empty
// elements in one spelling (the signed file writes them open and closed).
QString infNFeSemSorteio(const QString& xml)
{
    // The signature stands outside infNFe, so cutting from its opening to its closing tag lets a
    // signed file be compared with one not yet signed.
    const int inicio = xml.indexOf(QStringLiteral("<infNFe"));
    const int fim = xml.indexOf(QStringLiteral("</infNFe>"));
    // A missing closing tag gives -1, which is below any valid start, so the second test covers it
    // too. The marker then shows in the failure text in place of a wrong slice.
    if (inicio < 0 || fim < inicio)
        return QStringLiteral("(sem infNFe)");
    QString inf = xml.mid(inicio, fim - inicio);
    // The check digit ends the key and the random code sits inside it, so the three are masked
    // together; masking only one would leave two fillings of the same NF different.
    inf.replace(QRegularExpression(QStringLiteral("Id=\"NFe\\d{44}\"")), QStringLiteral("Id=\"NFe#\""));
    inf.replace(QRegularExpression(QStringLiteral("<cNF>\\d+</cNF>")), QStringLiteral("<cNF>#</cNF>"));
    inf.replace(QRegularExpression(QStringLiteral("<cDV>\\d</cDV>")), QStringLiteral("<cDV>#</cDV>"));
    // Only elements without attributes or blanks match: <IE/> becomes <IE></IE>, the spelling of
    // the signed file.
    inf.replace(QRegularExpression(QStringLiteral("<(\\w+)/>")), QStringLiteral("<\\1></\\1>"));
    return inf;
}

// Adds to the sending fixture the data the previous screen's NFs rely on and the two roads
// compared here: the whole chain through its services, and the current steps stopped at the
// generated XML. Both read the same saved row.
class EmissaoLegada : public EnvioNFeTeste {
protected:
    void SetUp() override
    {
        EnvioNFeTeste::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function. Without
        // this test the inserts below would run on a fixture that was not prepared.
        if (HasFatalFailure() || IsSkipped())
            return;
        // One moment for both families' fillings (dhEmi comes from the clock).
        plataforma::fixarRelogio(QDateTime(QDate::currentDate(), QTime(10, 30, 0)));
        // Update-or-insert lets the rows be there already. MATCHING names the columns that
        // identify a row; where it is absent Firebird goes by the primary key. The codes 3 and 4
        // of the last table are the ones the cases save, 4 being the return.
        executarSql({ "update or insert into ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) "
                      "values ('SP', 'DF', 7) matching (UF_ORIGEM, UF_DESTINO)",
            "update or insert into ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) values "
            "('DF', 'DF', 18) matching (UF_ORIGEM, UF_DESTINO)",
            "update or insert into ALIQ_ICMS_INTERESTADUAIS (UF_ORIGEM, UF_DESTINO, ALIQ_INTERESTADUAL) values "
            "('SP', 'SP', 18) matching (UF_ORIGEM, UF_DESTINO)",
            // The Federal District's poverty fund, which its consumers' destination ICMS carries.
            "update or insert into ALIQ_FCP (UF, ALIQ_FCP) values ('DF', 2) matching (UF)",
            "update or insert into NAT_OPERACAO_NOVA (CODIGO, DESCRICAO, FINALIDADE) values ('008', 'VENDA COM CHEQUE "
            "MORADIA', 'VENDA')",
            "update or insert into NAT_OPERACAO_NOVA (CODIGO, DESCRICAO, FINALIDADE) values ('240', 'TRANSFERENCIA DE "
            "CREDITO', 'AJUSTE')",
            // The previous screen saves the natures of the previous table: the same texts under its own codes.
            "update or insert into NAT_OPERACAO (ID, DESCRICAO) values (3, 'VENDA DE MERCADORIA') matching (ID)",
            "update or insert into NAT_OPERACAO (ID, DESCRICAO) values (4, 'DEVOLUCAO DE COMPRA') matching (ID)" });
    }
    void TearDown() override
    {
        // The fixed 10:30 belongs to the whole process, so it is replaced before the base teardown
        // and does not reach later tests.
        plataforma::fixarRelogio(QDateTime());
        EnvioNFeTeste::TearDown();
    }

    // The chain of the previous screen's send page for the saved NF: true when every step answered "OK".
    bool enviarPelaTelaAnterior(qint64 chave, QString& andamento)
    {
        // Built without steps of its own, so passosEmissao() hands back the very object whose
        // pause is emptied on the next line. Built with given steps, that change would touch an
        // object the chain does not use.
        ServicosEntradaLegado legado;
        legado.passosNFe().dormir = [](int) {};
        EnvioNF& pagina = *legado.paginaEnvio();
        LogGravacaoNFe log(QString(), QString::number(chave), false);
        const bool enviada = EnviarNFeDFX(pagina, chave, legado.passosEmissao(), log);
        // Copied whether or not the chain succeeded, because the callers print it when the sending
        // fails.
        andamento = pagina.andamento.join(QLatin1Char('\n'));
        return enviada;
    }
    // The document the current screen's steps fill and generate for the same saved NF (not sent).
    static QString documentoDaTelaAtual(qint64 chave)
    {
        // This page keeps the default policy, unlike the one inside the legacy services. Equal
        // documents therefore show that the previous family's policy does not alter what goes into
        // the XML of these cases.
        PassosEmissaoNFe passos;
        passos.dormir = [](int) {};
        EnvioNF pagina;
        pagina.chaveTabela = QString::number(chave);
        pagina.codigoCliente = QStringLiteral("1");
        // Generation works on the document the first step filled, so the order matters. The first
        // step that does not answer kPassoOK ends the run with an empty text, which the caller
        // refuses before comparing.
        if (passos.executar(PassoEmissao::AlimentaDocumento, pagina) != kPassoOK
            || passos.executar(PassoEmissao::GeraXML, pagina) != kPassoOK)
            return {};
        // Read from the generation stage's frame, before any signature, as no later step is run
        // here.
        return passos.hospede()->quadro(EtapaNFe::GeraXML).memo;
    }
    static QString colunaNF(qint64 chave, const char* coluna)
    {
        // A column name cannot be a bound parameter, so it is spliced into the text and must come
        // from a literal; the key is bound. Trimming lets a value padded with blanks compare equal
        // to the plain text.
        return Consulta_Valor_SQL(
            QStringLiteral("select %1 from VEN_NF where CHAVE_TABELA = ?").arg(QLatin1String(coluna)), { chave })
            .toString()
            .trimmed();
    }
};

// One row of the table: montar changes the NF before it is saved, conferir reads the stored XML
// after it was authorised. The flag comes last and defaults to true, so only the cases that differ
// give it.
struct CasoLegado {
    const char* nome;
    std::function<void(NFTeste&)> montar;
    std::function<void(const QString& xml)> conferir;
    // The current screen fills the same NF alike (false: a nature whose code means another one in its table).
    bool igualNaTelaAtual = true;
};

// Has the 44 digits of an access key, and serves both the return and the complementary case, which
// must refer to an earlier NF.
const QString kChaveReferenciadaLegado = QStringLiteral("35260111222333000181550010000000011000000010");

TEST_F(EmissaoLegada, NFsDaTelaAnteriorAutorizadasValidasEIguaisAsDaTelaAtual)
{
    // Prices come as text and become Decimal, so 10.99 stays exact. The 18 % rate is a starting
    // value that the services case replaces.
    const auto item = [](const char* cfop, const char* unitario) {
        ItemTeste i;
        i.cfop = QString::fromLatin1(cfop);
        i.unitario = d(unitario);
        i.aliquotaICMS = Decimal(18);
        return i;
    };
    // The state, the city and its municipality code change together, since a code of another state
    // would contradict the address. Cases that skip this keep the fixture's recipient, who is in
    // another state, as the interstate case needs.
    const auto noEstado = [](NFTeste& nf) {
        nf.nf[QStringLiteral("ESTADO_CLI")] = QStringLiteral("SP");
        nf.nf[QStringLiteral("CIDADE_CLI")] = QStringLiteral("SAO PAULO");
        nf.nf[QStringLiteral("CODIGO_CIDADE")] = QStringLiteral("3550308");
    };
    const std::vector<CasoLegado> casos = {
        { "venda no estado",
            [&](NFTeste& nf) {
                // Two items with different products, so the document carries more than one line;
                // idDest 1 marks an operation inside the state.
                nf.itens = { item("5,102", "25.00"), item("5,102", "10.99") };
                nf.itens[1].produto = QStringLiteral("P2");
                noEstado(nf);
            },
            [](const QString& xml) { EXPECT_EQ(tag(xml, QStringLiteral("idDest")), QStringLiteral("1")); } },
        // 18 % in the destination, 7 % from the Southeast to the Centre-West, on 1000,00: 110,00 all to the
        // destination.
        { "interestadual a consumidor", [&](NFTeste& nf) { nf.itens = { item("6,102", "1000.00") }; },
            [](const QString& xml) {
                // idDest 2 is an operation with another state. The clock stands at today's date,
                // past the years when the difference was split, so the issuer's part is 0.00. The
                // fund is apart from the 110.00: 2 % of 1000.00 gives 20.00.
                EXPECT_EQ(tag(xml, QStringLiteral("idDest")), QStringLiteral("2"));
                EXPECT_EQ(tag(xml, QStringLiteral("pICMSInter")), QStringLiteral("7.00"));
                EXPECT_EQ(tag(xml, QStringLiteral("vICMSUFDest")), QStringLiteral("110.00"));
                EXPECT_EQ(tag(xml, QStringLiteral("vICMSUFRemet")), QStringLiteral("0.00"));
                EXPECT_EQ(tag(xml, QStringLiteral("vFCPUFDest")), QStringLiteral("20.00"));
            } },
        { "Simples Nacional",
            [&](NFTeste& nf) {
                // CRT 1 is the Simples Nacional regime, where the item is classed by CSOSN instead
                // of CST; 101 must choose the group ICMSSN101.
                nf.itens = { item("5,102", "40.00") };
                nf.itens[0].csosn = QStringLiteral("101");
                nf.nf[QStringLiteral("CRT")] = QStringLiteral("1");
                noEstado(nf);
            },
            [](const QString& xml) { EXPECT_TRUE(xml.contains(QStringLiteral("<ICMSSN101>"))); } },
        { "regime normal com ST",
            [&](NFTeste& nf) {
                // The tax situation joins the origin 0 and the CST 10. The substitution amounts
                // are set on the NF and not on the item, and its 5.00 must come out as vST.
                nf.itens = { item("5,403", "30.00") };
                nf.itens[0].situacao = QStringLiteral("010");
                nf.nf[QStringLiteral("VR_ICMS_SUB")] = QVariant::fromValue(d("5.00"));
                nf.nf[QStringLiteral("BASE_CALC_ICMS_SUB")] = QVariant::fromValue(d("100.00"));
                noEstado(nf);
            },
            [](const QString& xml) { EXPECT_EQ(tag(xml, QStringLiteral("vST")), QStringLiteral("5.00")); } },
        { "somente serviços",
            [&](NFTeste& nf) {
                nf.itens = { item("5,933", "150.00") };
                nf.itens[0].produto = QStringLiteral("000000001.98");
                nf.itens[0].aliquotaICMS = Decimal(5);
                noEstado(nf);
            },
            [](const QString& xml) {
                // With a single item, index 0 is the item's own vProd and index 1 the one in the
                // totals. A service does not count as goods there, so the total is 0.00 and the
                // 150.00 appears as vServ.
                EXPECT_EQ(tag(xml, QStringLiteral("vProd"), 1), QStringLiteral("0.00"));
                EXPECT_EQ(tag(xml, QStringLiteral("vServ")), QStringLiteral("150.00"));
            } },
        { "devolução",
            [&](NFTeste& nf) {
                // Purpose 4 is a return, which must name the NF it gives back; nature 4 is the row
                // SetUp stored. The payment code 90 means no payment, as a return charges nothing.
                nf.itens = { item("5,202", "10.00") };
                nf.nf[QStringLiteral("FINALIDADE")] = QStringLiteral("4");
                nf.nf[QStringLiteral("NAT_OPERACAO")] = 4;
                nf.nf[QStringLiteral("CHAVE_NF_REFERENCIADA")] = kChaveReferenciadaLegado;
                noEstado(nf);
            },
            [](const QString& xml) {
                EXPECT_EQ(tag(xml, QStringLiteral("refNFe")), kChaveReferenciadaLegado);
                EXPECT_EQ(tag(xml, QStringLiteral("tPag")), QStringLiteral("90"));
            } },
        { "exportação",
            [&](NFTeste& nf) {
                // A foreign recipient has state EX and neither CNPJ nor CPF, hence the emptied
                // column. CST 41 is an untaxed operation, and idDest 3 stands for abroad.
                nf.itens = { item("7,102", "10.00") };
                nf.itens[0].situacao = QStringLiteral("041");
                nf.nf[QStringLiteral("ESTADO_CLI")] = QStringLiteral("EX");
                nf.nf[QStringLiteral("CODIGO_PAIS")] = QStringLiteral("2496");
                nf.nf[QStringLiteral("CGC_CPF")] = QString();
            },
            [](const QString& xml) {
                EXPECT_EQ(tag(xml, QStringLiteral("idDest")), QStringLiteral("3"));
                EXPECT_EQ(tag(xml, QStringLiteral("UFSaidaPais")), QStringLiteral("SP"));
            } },
        { "complementar",
            [&](NFTeste& nf) {
                // Purpose 2 is a complementary NF. It is saved with an ordinary sale's CFOP, so
                // the purpose column alone leads to finNFe 2.
                nf.itens = { item("5,102", "10.00") };
                nf.nf[QStringLiteral("FINALIDADE")] = QStringLiteral("2");
                nf.nf[QStringLiteral("CHAVE_NF_REFERENCIADA")] = kChaveReferenciadaLegado;
                noEstado(nf);
            },
            [](const QString& xml) { EXPECT_EQ(tag(xml, QStringLiteral("finNFe")), QStringLiteral("2")); } },
        // Natures of the previous table, which this screen lists and saves: 1 a sale paid with housing cheques, 2 the
        // credit transfer (8 and 240 of the current table, where 1 and 2 are other natures).
        { "venda com cheque moradia",
            [&](NFTeste& nf) {
                // The cheque numbers share one column, parted by a bar: "123|456" must give two
                // nProc elements in that order. The comparison with the current screen is turned
                // off, because its steps would read nature 1 in another table.
                nf.itens = { item("5,102", "10.00") };
                nf.nf[QStringLiteral("NAT_OPERACAO")] = 1;
                nf.nf[QStringLiteral("NR_CHEQUE_MORADIA")] = QStringLiteral("123|456");
                noEstado(nf);
            },
            [](const QString& xml) {
                EXPECT_EQ(
                    tags(xml, QStringLiteral("nProc")), QStringList({ QStringLiteral("123"), QStringLiteral("456") }));
                EXPECT_EQ(tag(xml, QStringLiteral("xTexto")), QStringLiteral("VENDA COM CHEQUE MORADIA"));
                EXPECT_TRUE(tag(xml, QStringLiteral("infAdFisco")).contains(QStringLiteral("inciso II do 5o")));
                EXPECT_EQ(tag(xml, QStringLiteral("natOp")), QStringLiteral("VENDA COM CHEQUE MORADIA"));
            },
            false },
        { "transferência de crédito do cheque moradia",
            [&](NFTeste& nf) {
                // Purpose 3 is an adjustment NF. The document does not show the item's own product
                // code but a fixed one, and the ICMS total, at index 1 after the single item's,
                // equals the value of the NF.
                nf.itens = { item("5,602", "100.00") };
                nf.nf[QStringLiteral("FINALIDADE")] = QStringLiteral("3");
                nf.nf[QStringLiteral("NAT_OPERACAO")] = 2;
                noEstado(nf);
                // A credit passes between contributors: the recipient a company with its registration.
                nf.nf[QStringLiteral("CGC_CPF")] = QStringLiteral("33.000.167/0001-01");
                // Indicator 1 declares an ICMS contributor, which calls for a state registration
                // along with it; the two columns must agree.
                nf.nf[QStringLiteral("INDICADOR_IE")] = QStringLiteral("1");
                nf.nf[QStringLiteral("INSC_EST_RG")] = QStringLiteral("110.042.490.114");
            },
            [](const QString& xml) {
                EXPECT_EQ(tag(xml, QStringLiteral("cProd")), QStringLiteral("GO90999004"));
                EXPECT_EQ(tag(xml, QStringLiteral("vICMS"), 1), tag(xml, QStringLiteral("vNF")));
                EXPECT_TRUE(tag(xml, QStringLiteral("infAdFisco")).contains(QStringLiteral("Cheque Moradia")));
            },
            false },
    };
    // A fatal assertion inside the loop leaves the whole test, so the cases after the failing one
    // do not run. The trace names the case in each message.
    for (const CasoLegado& caso : casos) {
        SCOPED_TRACE(caso.nome);
        NFTeste nf;
        caso.montar(nf);
        // Saving comes before anything else that uses nf.chave, since the sending and the queries
        // find the NF by that key alone.
        gravar(nf);
        QString andamento;
        ASSERT_TRUE(enviarPelaTelaAnterior(nf.chave, andamento)) << andamento.toStdString();
        const QString chave = colunaNF(nf.chave, "CHAVE_NFE");
        // The path of the XML is built from this key, so a wrong length stops here rather than as
        // an unreadable file further on.
        ASSERT_EQ(chave.size(), 44);
        // 100 is the authority's code for an authorised NF. It is checked on both sides, in the
        // local row and in the double's own record.
        EXPECT_EQ(colunaNF(nf.chave, "STATUS_NF"), QStringLiteral("100"));
        EXPECT_EQ(sefaz->situacao(chave), 100);

        const QString xml = lerArquivo(Arquivo_XML_NFe_Filial(1, chave));
        // The stored file joins the NF-e and its protocol, so the schema is procNFe, tried in both
        // series.
        for (const char* esquema : { "PL_009_V4/procNFe_v4.00.xsd", "PL_010/procNFe_v4.00.xsd" })
            EXPECT_EQ(dfe::teste::validarEsquema(xml, QString::fromLatin1(esquema)).toStdString(), "") << esquema;
        QString erro;
        EXPECT_TRUE(dfe::teste::xmlsecAceita(xml.toUtf8(), &erro)) << erro.toStdString();
        EXPECT_EQ(confere(xml).toStdString(), "");
        caso.conferir(xml);

        if (caso.igualNaTelaAtual) {
            // Filled again after the sending, from the row already authorised, and not sent. With
            // the clock still fixed the issue time is the same, and infNFeSemSorteio hides what is
            // drawn anew.
            const QString atual = documentoDaTelaAtual(nf.chave);
            ASSERT_FALSE(atual.isEmpty());
            EXPECT_EQ(infNFeSemSorteio(xml).toStdString(), infNFeSemSorteio(atual).toStdString());
        }
        // Recorded boxes and answers left over must not reach the next case.
        mensagens().limpar();
    }
}

// The later life of an NF of the previous screen: authorised through its services, corrected by a letter,
// cancelled through its services (stock back, receivable gone), and a skipped number voided from its manager.
// Every event file is valid against both series and carries a signature xmlsec1 accepts.
TEST_F(EmissaoLegada, AutorizadaCorrigidaCanceladaENumeroInutilizado)
{
    using ::pellurix::teste::valorSql;
    PELLURIX_EXIGE_SERVIDOR_SMTP();
    ServidorSmtpTeste peer({ ServidorSmtpTeste::Modo::Simples });
    ASSERT_TRUE(peer.iniciar()) << peer.erro().toStdString();
    mailPeloServidorTeste(peer.porta());
    // Later tests mail through the program's own account again, not to this peer once it is gone.
    struct MailDoPrograma {
        // A destructor runs on every way out, a failed ASSERT included. Declared after the peer,
        // it is destroyed first, so the mail factory stops pointing at the peer while the peer
        // still exists.
        ~MailDoPrograma() { definirFabricaMailNFe({}); }
    } const mailDoPrograma;
    // The XML folder of branch 1 is derived from the log folder, so the log folder must be set
    // first.
    pastasFiscais().sPastaNFeLog20 = sessao().sPastaSistema + QStringLiteral("NFe\\Log20");
    pastasFiscais().sPastaXmlNFe = Pasta_XML_Filial(pastasFiscais().sPastaNFeLog20, 1);
    // Turns on the stock movement; without it the cancellation would have no quantity to give back
    // and the later "antes + 3" could not hold.
    config(QStringLiteral("Nota_Fiscal-Baixar_Estoque"), QStringLiteral("S"));
    NFTeste nf;
    ItemTeste item;
    // 3 units at 25.00 make 75.00, the value of the receivable inserted below.
    item.qtde = Decimal(3);
    item.unitario = d("25.00");
    item.aliquotaICMS = Decimal(18);
    nf.itens = { item };
    nf.nf[QStringLiteral("ESTADO_CLI")] = QStringLiteral("SP");
    nf.nf[QStringLiteral("CIDADE_CLI")] = QStringLiteral("SAO PAULO");
    nf.nf[QStringLiteral("CODIGO_CIDADE")] = QStringLiteral("3550308");
    gravar(nf);
    // The receivable is tied to the NF by its key, so it is written after the saving. One arg()
    // fills both places of %1. The bytes stay in a named variable because executarSql gets only a
    // pointer to them.
    const QByteArray duplicata = QStringLiteral("INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, "
                                                "SITUACAO, VALOR) VALUES ('NF-%1-1', NEXT VALUE FOR "
                                                "GEN_DUP_REC_ORDEM, %1, 'A', 75)")
                                     .arg(nf.chave)
                                     .toUtf8();
    executarSql({ duplicata.constData() });
    // Asks the database at each call, so readings before and after the cancellation can be
    // compared.
    const auto estoque = [] {
        return valorSql(
            QStringLiteral("SELECT CAST(ESTOQUE_ATUAL_FILIAL1 AS INTEGER) FROM PRODUTOS WHERE CODIGO = 'P1'"));
    };

    QString andamento;
    ASSERT_TRUE(enviarPelaTelaAnterior(nf.chave, andamento)) << andamento.toStdString();
    const QString chave = colunaNF(nf.chave, "CHAVE_NFE");
    ASSERT_EQ(chave.size(), 44);
    const QString arquivo = Arquivo_XML_NFe_Filial(1, chave);
    // Event files lie beside the NF-e and differ in the ending: "...-nfe.xml" gives
    // "..._1-CCE.xml". The path is copied first, because replace() changes the string it is called
    // on.
    const auto evento = [&arquivo](const char* sufixo) {
        return lerArquivo(QString(arquivo).replace(QStringLiteral("-nfe.xml"), QString::fromLatin1(sufixo)));
    };
    // The ASSERT leaves only this lambda, not the test. An empty text means the event file could
    // not be read, and schema and signature would then say nothing useful.
    const auto conferirEvento = [](const QString& xml, const char* esquema) {
        SCOPED_TRACE(esquema);
        ASSERT_FALSE(xml.isEmpty());
        EXPECT_EQ(dfe::nfe::teste::errosEsquema(xml, QString::fromLatin1(esquema)), "");
        QString erro;
        EXPECT_TRUE(dfe::nfe::teste::xmlsecVerifica(xml, QStringLiteral("infEvento"), &erro)) << erro.toStdString();
    };

    // The letter from the previous screen's letter form (the same form with its values).
    QStringList abertos;
    // Records the paths the program wants opened and answers true, so no viewer starts and the
    // test learns where the letter's PDF is.
    definirAberturaArquivo([&abertos](const QString& caminho) {
        abertos << caminho;
        return true;
    });
    CartaCorrecao carta;
    Nova_CCe(carta);
    carta.chave = chave;
    // The number is read back from the database because the saving gives it, not the test.
    carta.numero = valorSql(QStringLiteral("SELECT NR_NF FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { nf.chave });
    carta.email = QStringLiteral("cliente@exemplo.com.br");
    carta.correcao = QStringLiteral("Onde se le RUA DAS FLORES leia-se RUA DAS FLORES 100");
    // The answers are used in order: yes to the question, then OK to the result.
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Envia_CCe(carta));
    // The hook holds a reference to a local list, so it is taken away once the letter is done.
    definirAberturaArquivo({});
    const QString cce = evento("_1-CCE.xml");
    conferirEvento(cce, "procCCeNFe_v1.00.xsd");
    // The first letter of this NF has sequence 1, the same 1 as in its file name. 135 is the
    // answer for an event registered and linked to the NF.
    EXPECT_EQ(tag(cce, QStringLiteral("nSeqEvento")), QStringLiteral("1"));
    EXPECT_EQ(tag(cce, QStringLiteral("chNFe")), chave);
    EXPECT_EQ(tag(cce, QStringLiteral("cStat"), 0), QStringLiteral("135"));
    // Fatal, because abertos[0] is read below.
    ASSERT_EQ(abertos.size(), 1);
    // The letter's PDF reads the key, the sequence and the correction; the peer got that PDF and that XML.
    const auto conteudo = [](const QString& caminho) {
        // A file that cannot be opened gives empty bytes, so the letter's XML is checked for
        // content before its hash is compared.
        QFile f(plataforma::caminhoLocal(caminho));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString pdfCarta = plataforma::caminhoLocal(abertos[0]);
    // simplified() turns line breaks and runs of blanks into single blanks, so texts that span
    // lines in the PDF can be searched as one.
    const QString textoCarta = pellurix::teste::textoDoPdf(pdfCarta).simplified();
    // Puts a blank after each group of four digits except the last, where the lookahead finds the
    // end: 44 digits become 11 groups with 10 blanks, as the letter prints the key.
    const QString chaveEmGrupos
        = QString(chave).replace(QRegularExpression(QStringLiteral("(\\d{4})(?!$)")), QStringLiteral("\\1 "));
    // In the second text the values follow their headings: sequence 1, event version 1, status
    // 135.
    for (const QString& esperado :
        { chaveEmGrupos, QStringLiteral("SEQUÊNCIA DO EVENTO VERSÃO DO EVENTO STATUS 1 1 135"),
            QStringLiteral("CORREÇÃO Onde se le RUA DAS FLORES leia-se RUA DAS FLORES 100") })
        EXPECT_TRUE(textoCarta.contains(esperado)) << esperado.toStdString() << "\n" << textoCarta.toStdString();
    const QList<ServidorSmtpTeste::MensagemRecebida> recebidas = peer.mensagens();
    ASSERT_EQ(recebidas.size(), 1);
    EXPECT_EQ(recebidas[0].para, QStringList { QStringLiteral("cliente@exemplo.com.br") });
    QStringList anexos;
    // The peer reports a SHA-256 for each attachment, so the content is compared whatever the
    // files are called.
    for (const QJsonValue& a : recebidas[0].lida.value(QStringLiteral("anexos")).toArray())
        anexos << a.toObject().value(QStringLiteral("sha256")).toString();
    const auto sha = [](const QByteArray& dados) {
        return QString::fromLatin1(QCryptographicHash::hash(dados, QCryptographicHash::Sha256).toHex());
    };
    const QByteArray xmlCarta
        = conteudo(QString(arquivo).replace(QStringLiteral("-nfe.xml"), QStringLiteral("_1-CCE.xml")));
    // The stored letter itself (the file read back ends with a line break), not the unsigned request.
    ASSERT_FALSE(xmlCarta.isEmpty());
    EXPECT_TRUE(anexos.contains(sha(xmlCarta)) || anexos.contains(sha(xmlCarta + "\r\n")))
        << QJsonDocument(recebidas[0].lida).toJson().toStdString();
    EXPECT_TRUE(anexos.contains(sha(conteudo(abertos[0])))) << anexos.join(QLatin1Char(' ')).toStdString();

    // Cancelled through the previous screen's services.
    const int antes = estoque().toInt();
    {
        // Services and screen are new and hold nothing of the NF; the cancellation must find all
        // it needs from the key.
        ServicosEntradaLegado legado;
        NotaEntrada tela;
        // The open receivable, the sending (inside the deadline no question of it); the result box.
        mensagens().responder({ RespSim, RespSim, RespOK });
        // The authority accepts a justification from 15 characters up; this one has 22.
        entradas().digitar(QStringLiteral("ERRO NO VALOR DO FRETE"));
        ASSERT_TRUE(legado.cancelarNF(tela, nf.chave));
        // No answer left means that all the expected boxes came up, the one about the receivable
        // included.
        EXPECT_EQ(mensagens().respostasPendentes(), 0);
        // The summary on this screen's own send page.
        EXPECT_EQ(tela.pagina, PaginaEnvio);
        EXPECT_TRUE(legado.paginaEnvio()->andamento.join(QLatin1Char('\n')).contains(QStringLiteral("Chave NF-e ......:") + chave));
    }
    // The two sides keep different codes: the double holds the NF as cancelled, 101, while the
    // local row stores 135, the answer to the cancellation event.
    EXPECT_EQ(sefaz->situacao(chave), 101);
    EXPECT_EQ(colunaNF(nf.chave, "STATUS_NF"), QStringLiteral("135"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT CANCELADO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { nf.chave }),
        QStringLiteral("S"));
    // The 3 is the quantity of the item sold.
    EXPECT_EQ(estoque().toInt(), antes + 3);
    // The receivable is deleted, not merely marked.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ?"), { nf.chave }),
        QStringLiteral("0"));
    conferirEvento(evento("-caneve.xml"), "procEventoCancNFe_v1.00.xsd");

    // A skipped number voided from the manager opened by the previous screen: the request the double took is a
    // valid voiding, the stored answer a valid processed voiding, and the number is recorded locally.
    NFTeste pulada;
    // Saved but never sent, so its number is still unused at the authority and can be voided.
    pulada.itens = { item };
    gravar(pulada);
    const QString numero
        = valorSql(QStringLiteral("SELECT NR_NF FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { pulada.chave });
    OrigemInutilizacao origem { QString(), pulada.chave, numero };
    // The origin is made by hand here, so it gets the policy explicitly, before the initial fields
    // are worked out from it.
    origem.politica = Politica_NF_Legada();
    CamposInutilizacao campos = Campos_Iniciais_Inutilizacao(origem);
    // The selected NF's number and the one after it, which no document holds.
    const QString seguinte = QString::number(numero.toInt() + 1);
    campos.nfInicial = numero;
    campos.nfFinal = seguinte;
    QStringList resposta;
    QString retornoNF;
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Inutiliza_Numeracao_NFe(campos, origem, resposta, retornoNF).sucesso)
        << resposta.join(QLatin1Char('\n')).toStdString();
    // The double is asked for each number apart, by issuer, model 55 and series, so a voiding of
    // only the first would fail.
    for (const QString& n : { numero, seguinte })
        EXPECT_TRUE(sefaz->inutilizado(
            QLatin1String(dfe::teste::CertificadosTeste::kCnpj), 55, campos.serie.toInt(), n.toInt()));
    // An empty error list comes first, as the last message is then taken to be the voiding
    // request.
    EXPECT_TRUE(sefaz->erros().isEmpty()) << sefaz->erros().join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(sefaz->mensagens().isEmpty());
    const QString pedido = QString::fromUtf8(sefaz->mensagens().last());
    // Whatever stands before <inutNFe is cut off, so the schema check starts at the request's own
    // root.
    EXPECT_EQ(dfe::nfe::teste::errosEsquema(
                  pedido.mid(pedido.indexOf(QStringLiteral("<inutNFe"))), QStringLiteral("inutNFe_v4.00.xsd")),
        "");
    QStringList guardadas;
    // The loop has no step expression because next() in the body moves it on. Subfolders are
    // searched, as the stored file need not lie at the top of the test folder.
    for (QDirIterator i(pasta(), { QStringLiteral("*-procInutNFe.xml") }, QDir::Files, QDirIterator::Subdirectories);
         i.hasNext();)
        guardadas << i.next();
    // One request for the whole range leaves one stored answer, not one for each number.
    ASSERT_EQ(guardadas.size(), 1);
    QFile guardada(guardadas[0]);
    ASSERT_TRUE(guardada.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        dfe::nfe::teste::errosEsquema(QString::fromUtf8(guardada.readAll()), QStringLiteral("procInutNFe_v4.00.xsd")),
        "");
    // The NF that exists takes 102, the code for a voided number, in its own row.
    EXPECT_EQ(colunaNF(pulada.chave, "STATUS_NF"), QStringLiteral("102"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("OK - ")));
    // The following number has no NF to mark, so a row of its own is made for it, recognised by
    // this order text ending in the number.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE NR_PED_ORC_OS = ?"),
                  { QStringLiteral("INUTILIZAR01-") + seguinte }),
        QStringLiteral("1"));
}

// The authority's refusals told with the previous screen's texts; the NF-e file removed, the status stored.
TEST_F(EmissaoLegada, RejeicoesComOsTextosDaTelaAnterior)
{
    // The texts are fragments looked for in the box shown, long enough to tell one policy text
    // from another.
    struct Caso {
        const char* nome;
        int cStat;
        const char* fuso;
        QString mensagem; // empty: no box
    };
    // For 703 the time-zone setting decides: none gives the text with the extra bar, -02:00 the
    // one without it, and -03:00 no box. 305 has its own text, and 225 stands for the remaining
    // codes, whose general text is followed by the authority's message on a new line.
    const std::vector<Caso> casos = {
        { "703 sem fuso", 703, "",
            QStringLiteral("Talvez tenha que substituir a bateria CR2032 do relógio.||Mensagem Original:|703-") },
        { "703 em -02:00", 703, "-02:00", QStringLiteral("do relógio.||Mensagem Original:703-") },
        { "703 em -03:00", 703, "-03:00", {} },
        { "305", 305, "-03:00",
            QStringLiteral("bloqueio do Destinatário.||Consta na SEFAZ que este Destinatário está bloqueado. Verifique "
                           "no Cadastro Centralizado de Contribuintes") },
        { "outra", 225, "-03:00", QStringLiteral("verifique o problema e envie novamente à SEFAZ.|\r\n225-") },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The setting is written anew for each case, before the NF is prepared, so the previous
        // case's time zone does not stay in force.
        config(QStringLiteral("Nota_Fiscal_Eletronica_Fuso"), QString::fromLatin1(c.fuso));
        NFTeste nf;
        ItemTeste i;
        i.aliquotaICMS = Decimal(18);
        nf.itens = { i };
        nf.nf[QStringLiteral("ESTADO_CLI")] = QStringLiteral("SP");
        nf.nf[QStringLiteral("CODIGO_CIDADE")] = QStringLiteral("3550308");
        gravar(nf);
        ASSERT_TRUE(prepararEnvio(nf.chave));
        // This test sends through the fixture's own page, not through the legacy services, so the
        // policy must be placed there before Envia_NF reads its texts.
        envio.politica = Politica_NF_Legada();
        SefazTeste::Roteiro r;
        // The double gives this status to the one NF sent, whatever the document holds.
        r.cStatNotas = { c.cStat };
        sefaz->roteirizar(r);
        // An answer is queued only where a box is expected; one left unused would remain for a
        // later box.
        if (!c.mensagem.isEmpty())
            mensagens().responder(0);
        // The key is read before the sending, because the path of the file that must be gone is
        // built from it.
        const QString chave = hospede->componente->NotasFiscais()[0].NumID();
        // A refusal ends the step with an empty text; what happened is told by the box and the
        // stored status.
        EXPECT_EQ(Envia_NF(*hospede), QString());
        // The silent case demands that no box at all was recorded, not only that this text is
        // absent.
        if (c.mensagem.isEmpty())
            EXPECT_TRUE(mensagens().registros().isEmpty());
        else
            EXPECT_TRUE(mensagens().exibiu(c.mensagem)) << mensagens().registros().value(0).texto.toStdString();
        EXPECT_EQ(colunaNF(nf.chave, "STATUS_NF"), QString::number(c.cStat));
        EXPECT_FALSE(QFile::exists(plataforma::caminhoLocal(Arquivo_XML_NFe_Filial(1, chave))));
        mensagens().limpar();
    }
}

// The items' import declarations go only on the NF-e of a company the setting lists (one or several).
TEST_F(EmissaoLegada, DadosDeImportacaoSoDasEmpresasListadas)
{
    // The declaration belongs to product P1, the one the default item sells, and is inserted once.
    // From here on only the setting changes between cases.
    executarSql({ "insert into PRODUTO_DI (CODIGO_PRODUTO, NDI, DDI, XLOCDESEMB, UFDESEMB, DDESEMB, TPVIATRANSP, "
                  "TPINTERMEDIO, CEXPORTADOR, NADICAO, NSEQADI, CFABRICANTE) values ('P1', '2612345678', "
                  "'2026-01-10', 'SANTOS', 'SP', '2026-01-12', 1, 1, 'EXP01', 1, 1, 'FAB01')" });
    // An empty list and a list with only another company give no declaration. The issuer is found
    // as the second of two entries after a semicolon and a blank, and also when written as bare
    // digits, so punctuation must not count in the comparison.
    const struct {
        const char* lista;
        bool comDI;
    } casos[] = {
        { "", false },
        { "00.000.000/0001-91", false },
        { "00.000.000/0001-91; 11.222.333/0001-81", true },
        { "11222333000181", true },
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lista);
        config(QStringLiteral("NFE_CNPJ_EMPRESA_DADOS_IMPORTACAO"), QString::fromLatin1(c.lista));
        NFTeste nf;
        ItemTeste i;
        i.aliquotaICMS = Decimal(18);
        nf.itens = { i };
        const QString xml = emitir(nf);
        ASSERT_FALSE(xml.isEmpty());
        // Compared with the flag, so a declaration that appears where it should not fails just as
        // a missing one does.
        EXPECT_EQ(xml.contains(QStringLiteral("<nDI>2612345678</nDI>")), c.comDI);
    }
}

// The interstate share of one item, by the year of the clock.
TEST(PartilhaICMSLegado, ParteDoDestinoPeloAnoEFundoDePobreza)
{
    // The expected results are one text with five amounts, so a failure shows the whole share at
    // once.
    struct Caso {
        int ano;
        const char* base;
        const char* destino;
        const char* interestadual;
        const char* esperado; // interstate ICMS / difference / destination / issuer / poverty fund
    };
    // In the 2017 row 12 % of 1000.00 is 120.00 and the 6 points of difference make 60.00, of
    // which the destination gets 60 %, 36.00, and the issuer 24.00. In 2016 the part is 40 %: 5.00
    // splits into 2.00 and 3.00. 2015 leaves it all to the issuer, 2019 all to the destination. A
    // destination rate below the interstate one, 7 against 12, gives 0.00 and not -5.00, while the
    // fund is still due.
    const Caso casos[] = {
        { 2019, "1000.00", "18", "12", "120.00/60.00/60.00/0.00/20.00" },
        { 2017, "1000.00", "18", "12", "120.00/60.00/36.00/24.00/20.00" },
        { 2016, "100.00", "17", "12", "12.00/5.00/2.00/3.00/2.00" },
        { 2015, "100.00", "17", "12", "12.00/5.00/0.00/5.00/2.00" },
        { 2019, "100.00", "7", "12", "12.00/0.00/0.00/0.00/2.00" },
        { 2019, "0.00", "18", "12", "0.00/0.00/0.00/0.00/0.00" },
    };
    for (const Caso& c : casos) {
        PartilhaICMSItem p;
        p.vBCUFDest = d(c.base);
        p.pICMSUFDest = d(c.destino);
        p.pICMSInter = d(c.interestadual);
        // The fund's 2 % falls on the whole base and is not split by year: 20.00 on 1000.00 in
        // 2017 and 2019 alike.
        p.pFCPUFDest = Decimal(2);
        // The year fixes the percentage that the calculation then uses, so this call must come
        // first.
        p.Percentual_Partilha(c.ano);
        p.Calcula_Partilha();
        // Two decimals are forced, so a zero reads 0.00 and matches the expected text.
        const QStringList partes { p.icmsInterestadual.toString(2), p.diferenca.toString(2), p.vICMSUFDest.toString(2),
            p.vICMSUFRemet.toString(2), p.vFCPUFDest.toString(2) };
        EXPECT_EQ(partes.join(QLatin1Char('/')).toStdString(), c.esperado) << c.ano << " " << c.base;
    }
}

} // namespace
} // namespace pellurix::nfe::teste
