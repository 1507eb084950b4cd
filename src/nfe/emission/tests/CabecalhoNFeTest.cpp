/*
 * Checks what the filling step puts in the NF-e header and when it stops to ask the user. Most
 * tests store an NF, run the filling on a host or through the fixture's shortcuts, and compare the
 * XML, the messages shown and the progress lines. Message answers are queued beforehand, and the
 * send-mode dialog is a process-wide handler that must be cleared after use.
 */
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "nfe/emission/AlimentaDataSet.h"
#include "nfe/emission/HospedeEmissaoNFe.h"
#include "nfe/emission/tests/EmissaoNFeTeste.h"

// The header groups and the frame of the filling: recipient rules, presence and intermediary, the barcode
// question, the send-mode question, failures and the cancel box.
namespace pellurix::nfe::teste {
namespace {

class CabecalhoNFe : public EmissaoNFeTeste {
protected:
    // One test installs a lambda that refers to its own local counter. Clearing the handler here,
    // even after a failed assertion, keeps a later test from calling it once that counter is gone.
    void TearDown() override
    {
        definirDialogoModoOperacaoNFe({});
        EmissaoNFeTeste::TearDown();
    }
};

// Each case overrides some NF columns, then lists fragments the XML must and must not contain.
// Several fragments span two neighbouring tags, so they check the order of the tags as well as
// their values.
TEST_F(CabecalhoNFe, DestinatarioEIndicadores)
{
    struct Caso {
        const char* nome;
        QMap<QString, QVariant> nf;
        QStringList presentes, ausentes;
    };
    const QString q = QStringLiteral("INDICADOR_IE");
    const QString ie = QStringLiteral("INSC_EST_RG");
    // The same ISENTO with indicator 1 gives 2 for a company and 9 for a person, so the document
    // number decides. A contributor's registration loses its punctuation: 07.345.678/001-20
    // becomes 0734567800120.
    const std::vector<Caso> casos = {
        { "empresa ISENTO de UF que aceita vira indicador 2",
            { { q, QStringLiteral("1") }, { ie, QStringLiteral("ISENTO") },
                { QStringLiteral("CGC_CPF"), QStringLiteral("11.444.777/0001-61") } },
            { QStringLiteral("<indIEDest>2</indIEDest>") }, { QStringLiteral("<IE>ISENTO") } },
        // As both screens load such a recipient: a person, or a company of a state that refuses an exempt one, is a
        // non-contributor.
        { "pessoa ISENTO vira indicador 9", { { q, QStringLiteral("1") }, { ie, QStringLiteral("ISENTO") } },
            { QStringLiteral("<indIEDest>9</indIEDest>") },
            { QStringLiteral("<IE>ISENTO"), QStringLiteral("<indIEDest>9</indIEDest><IE>") } },
        { "empresa ISENTO de UF que recusa vira indicador 9",
            { { q, QStringLiteral("2") }, { ie, QStringLiteral("ISENTO") },
                { QStringLiteral("CGC_CPF"), QStringLiteral("11.444.777/0001-61") },
                { QStringLiteral("ESTADO_CLI"), QStringLiteral("SP") } },
            { QStringLiteral("<indIEDest>9</indIEDest>") }, { QStringLiteral("<indIEDest>9</indIEDest><IE>") } },
        { "não contribuinte com inscrição não a envia",
            { { q, QStringLiteral("9") }, { ie, QStringLiteral("0755500100199") } },
            { QStringLiteral("<indIEDest>9</indIEDest>") }, { QStringLiteral("<IE>0755500100199</IE>") } },
        { "contribuinte envia a inscrição",
            { { q, QStringLiteral("1") }, { ie, QStringLiteral("07.345.678/001-20") },
                { QStringLiteral("CGC_CPF"), QStringLiteral("11.444.777/0001-61") } },
            { QStringLiteral("<indIEDest>1</indIEDest><IE>0734567800120</IE>") }, {} },
        { "presencial sem intermediador", { { QStringLiteral("IND_PRESENCA"), 1 } },
            { QStringLiteral("<indPres>1</indPres>") }, { QStringLiteral("<indIntermed>") } },
        { "pela internet declara sem intermediador", { { QStringLiteral("IND_PRESENCA"), 2 } },
            { QStringLiteral("<indPres>2</indPres><indIntermed>0</indIntermed>") }, {} },
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        NFTeste nf;
        nf.itens = { ItemTeste {} };
        nf.nf = c.nf;
        const QString xml = emitir(nf);
        // The schema is checked in every case too, because an XML may hold the right fragments and
        // still be rejected as a whole.
        EXPECT_EQ(esquemas(xml).toStdString(), "");
        for (const QString& f : c.presentes)
            EXPECT_TRUE(xml.contains(f)) << f.toStdString();
        for (const QString& f : c.ausentes)
            EXPECT_FALSE(xml.contains(f)) << f.toStdString();
    }
}

// Three NFs with different barcodes pass through the same envio. An empty result means that the
// emission stopped, a filled one that it went on to the signed XML.
TEST_F(CabecalhoNFe, PerguntaDoCodigoDeBarras)
{
    // Stores an NF with one item carrying this barcode and returns its key, which is what the
    // emission starts from.
    const auto nfCom = [&](const char* barras) {
        NFTeste nf;
        ItemTeste i;
        i.barras = QString::fromLatin1(barras);
        nf.itens = { i };
        gravar(nf);
        return nf.chave;
    };
    // A blank inside 13 characters leaves 12 digits: the GTIN check's own notice, then the question.
    const qint64 branco = nfCom("789123456789 ");
    // The first answer closes the notice and the second, 1, declines the question, so nothing is
    // produced.
    mensagens().responder({ 0, 1 });
    EnvioNF envio;
    EXPECT_EQ(preencherEAssinar(branco, envio), QString());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Erro nos Codigo de barras (GTIN13) dos seguintes itens :  P1")));
    // Without this, the GTIN13 text recorded for the first NF would still be found and the
    // EXPECT_FALSE below would fail.
    mensagens().limpar();

    // 14 digits: the other list; "Sim" goes on.
    const qint64 quatorze = nfCom("17891234567892");
    // The check digit of this code is right: 3 × 34 + 36 = 138, which leaves 2. It is its length,
    // not its digits, that raises the question.
    mensagens().responder(2);
    EXPECT_FALSE(preencherEAssinar(quatorze, envio).isEmpty());
    EXPECT_TRUE(
        mensagens().exibiu(QStringLiteral("Pode haver erro também nos Codigo de barras (diferentes de 13 dígitos)")));
    EXPECT_FALSE(mensagens().exibiu(QStringLiteral("GTIN13) dos seguintes")));
    mensagens().limpar();

    // Never sending barcodes: no question.
    config(QStringLiteral("NFE_NUNCA_ENVIAR_COD_BARRAS"), QStringLiteral("S"));
    // The first twelve digits give 36 + 3 × 33 = 135, so a GTIN check would want 5 at the end, not
    // 0. The code passes without a question because of the setting, and no answer is queued.
    EXPECT_FALSE(preencherEAssinar(nfCom("7891234567890"), envio).isEmpty());
}

// The same stored NF is filled by three hosts: without emission, with emission, and with a broken
// setting. The second argument of Alimenta_DataSet decides whether the send mode is asked.
TEST_F(CabecalhoNFe, ModoDeEnvioSoNaEmissaoEFalhaSemMeioDocumento)
{
    int perguntas = 0;
    // Counts its calls and answers with a contingency mode, so that the Normal expected later
    // cannot have come from the dialog.
    definirDialogoModoOperacaoNFe([&perguntas] {
        ++perguntas;
        return QStringLiteral("CONTINGENCIA_SCAN");
    });
    NFTeste nf;
    nf.itens = { ItemTeste {} };
    gravar(nf);
    EnvioNF espelho;
    espelho.chaveTabela = QString::number(nf.chave);
    HospedeEmissaoNFe h1(espelho);
    EXPECT_EQ(Alimenta_DataSet(h1, false), kPassoOK);
    // This has to be checked before the emission below, which raises the counter to 1.
    EXPECT_EQ(perguntas, 0);

    // The emission asks; the line tells the mode the component really uses (the configured one).
    EnvioNF emissao;
    emissao.chaveTabela = QString::number(nf.chave);
    HospedeEmissaoNFe h2(emissao);
    EXPECT_EQ(Alimenta_DataSet(h2, true), kPassoOK);
    EXPECT_EQ(perguntas, 1);
    EXPECT_TRUE(emissao.andamento.join(QLatin1Char('\n')).contains(QStringLiteral("- Modo de Operação : Normal")));

    // A failure while filling is a failure: its message, an empty result and no document left.
    config(QStringLiteral("EMPRESA-CIDADE-CODIGO"), QStringLiteral("BRASILIA"));
    // The city code set above is text instead of a number, which makes the filling fail; this
    // answers the error message it shows.
    mensagens().responder(0);
    EnvioNF falha;
    falha.chaveTabela = QString::number(nf.chave);
    HospedeEmissaoNFe h3(falha);
    EXPECT_EQ(Alimenta_DataSet(h3, false), QString());
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("MSG-11112015163424")));
    // A document left half filled on the component could be taken up by a later step, so the count
    // must be back at zero.
    EXPECT_EQ(h3.componente->NotasFiscais().Count(), 0);
    EXPECT_TRUE(
        falha.andamento.join(QLatin1Char('\n')).contains(QStringLiteral("- Erro de exceção alimentando o DataSet")));
}

// Cancelling returns before any work: the label stays at its blank mark and no progress line is
// written. The same host then succeeds once the flag is cleared, so the flag is read at each call
// and a cancel leaves nothing behind.
TEST_F(CabecalhoNFe, CaixaDeCancelarAntesDoStatus)
{
    EnvioNF envio;
    envio.cancelarTentativas = true;
    HospedeEmissaoNFe h(envio);
    EXPECT_EQ(Status_WebService(h),
        QStringLiteral("Cancelado pelo usuário, a consulta do servidor da SEFAZ - MSG-05112015205323"));
    EXPECT_EQ(h.quadro(EtapaNFe::StatusServico).rotulo, QStringLiteral("_"));
    EXPECT_TRUE(envio.andamento.isEmpty());
    envio.cancelarTentativas = false;
    EXPECT_EQ(Status_WebService(h), kPassoOK);
    EXPECT_EQ(h.quadro(EtapaNFe::StatusServico).rotulo, QStringLiteral("CONCLUIDO"));
}

} // namespace
} // namespace pellurix::nfe::teste
