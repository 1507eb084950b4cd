/*
 * Checks how values are taken out of fiscal XML, first from text in memory, then from files in the
 * branch folders, and last how an order's contingency note is looked up in the database. The text
 * and file searches hand their result back through an output argument, left empty when nothing
 * matches, while the NFC-e loader returns the content and raises Erro when it cannot. File tests
 * write real files below the session's system folder, so their paths are built inside the test,
 * once the fixture is ready. Database tests insert their own rows and then ask by order number.
 */
#include "shared/fiscal/LeitoresXml.h"

#include "platform/Caminhos.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "testsupport/AmbienteTeste.h"

#include <QFile>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

// Holds two cStat values on purpose: 103 for the batch comes first and 100 for the protocol sits
// inside infProt, so a reader that picks the wrong level gives a visibly different answer.
const QString kRetorno = QStringLiteral(
    "<retEnviNFe><cStat>103</cStat><infProt Id=\"ID1\"><tpAmb>1</tpAmb><cStat>100</cStat>"
    "<xMotivo>Autorizado o uso da NF-e</xMotivo><nProt>153260000012345</nProt></infProt></retEnviNFe>");

TEST(LeitoresXml, MarcadoresSimplesEDuplos)
{
    QString v;
    Le_Tag_XML(QStringLiteral("cstat"), kRetorno, v);
    EXPECT_EQ(v, QStringLiteral("103")); // the first one, whatever the case of the name
    Le_Tag_XML_Aninhada(
        QStringLiteral("infprot"), QStringLiteral("cStat"), QStringLiteral("<infProt><cStat>1</cStat></infProt>"), v);
    EXPECT_EQ(v, QStringLiteral("1"));
    // The variable still holds "1" from the step before, so an empty result shows that a missing
    // tag clears the output.
    Le_Tag_XML(QStringLiteral("nada"), kRetorno, v);
    EXPECT_TRUE(v.isEmpty());

    // The status of the protocol, not the batch's; the opening marker without its bracket keeps attributes.
    Extrai_Texto_Entre_Duplo(QStringLiteral("<infProt"), QStringLiteral("</infProt>"), QStringLiteral("<cStat>"),
        QStringLiteral("</cStat>"), kRetorno, v);
    EXPECT_EQ(v, QStringLiteral("100"));
    // What lies between the markers comes back as it is, leading space and quotes included.
    Extrai_Texto_Entre(QStringLiteral("<infProt"), QStringLiteral("><tpAmb>"), kRetorno, v);
    EXPECT_EQ(v, QStringLiteral(" Id=\"ID1\""));
    // Outer markers absent: empty, although the inner ones exist elsewhere.
    Extrai_Texto_Entre_Duplo(QStringLiteral("<infEvento"), QStringLiteral("</infEvento>"), QStringLiteral("<cStat>"),
        QStringLiteral("</cStat>"), kRetorno, v);
    EXPECT_TRUE(v.isEmpty());

    // The closing marker before the opening one: empty, unless it is sought after the opening one.
    const QString t = QStringLiteral("</b> x <b>valor</b>");
    // The first closing marker is at the very start and the opening one comes after " x ", so two
    // independent searches give an end before the start.
    Extrai_Texto_Entre(QStringLiteral("<b>"), QStringLiteral("</b>"), t, v);
    EXPECT_TRUE(v.isEmpty());
    Extrai_Texto_Entre_PosEx(QStringLiteral("<b>"), QStringLiteral("</b>"), t, v);
    EXPECT_EQ(v, QStringLiteral("valor"));

    Le_nProt(kRetorno, v);
    EXPECT_EQ(v, QStringLiteral("153260000012345"));
    Le_cStat_Evento(QStringLiteral("<infEvento><cStat>135</cStat></infEvento>"), v);
    EXPECT_EQ(v, QStringLiteral("135"));
    Le_cStat_Evento(QStringLiteral("<infEvento><CSTAT>135</CSTAT></infEvento>"), v);
    EXPECT_TRUE(v.isEmpty()); // exact case here
    // Positions count from 1: "<retEnviNFe>" takes 12 characters, so the marker starts at 13. That
    // leaves 0 free to mean not found.
    EXPECT_EQ(Posicao_Texto(QStringLiteral("<cStat>"), kRetorno), 13);
    EXPECT_EQ(Posicao_Texto(QStringLiteral("<x>"), kRetorno), 0);
}

class ArquivosXml : public AmbienteTeste {
protected:
    // Takes a path with backslashes and makes its folder first; the path needs at least one
    // backslash, as the text before the last one is the folder. The ASSERT macros force a void
    // return and leave only this helper, not the test that called it. The file is closed when f
    // goes out of scope, so the content is on disk before the reader runs.
    void escrever(const QString& caminho, const QString& texto)
    {
        ASSERT_TRUE(plataforma::criarPastas(caminho.left(caminho.lastIndexOf(QLatin1Char('\\')))));
        QFile f(plataforma::caminhoLocal(caminho));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
    }
    // A key of 44 digits, the length the NFC-e loader accepts.
    const QString chave = QStringLiteral("53260112345678000190650010000001231000001234");
};

TEST_F(ArquivosXml, LocalizaNaPastaDeOutraFilial)
{
    // Set before any path is built, since the branch folders of this test are derived from this
    // base.
    pastasFiscais().sPastaNFeLog20 = sessao().sPastaSistema + QStringLiteral("NFe\\Log20");
    const QString nfe = pastasFiscais().sPastaNFeLog20;
    escrever(Pasta_XML_Filial(nfe, 3) + chave + QStringLiteral("-nfe.xml"),
        QStringLiteral("<nfeProc><NFe/><protNFe><infProt><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
                       "<nProt>153260000012345</nProt></infProt></protNFe></nfeProc>"));
    QString achado;
    // The path asked for is in branch 1, where no file was written; the answer must be the full
    // path in branch 3.
    Localiza_XML_NFe(Pasta_XML_Filial(nfe, 1) + chave + QStringLiteral("-nfe.xml"), chave, achado);
    EXPECT_EQ(achado, Pasta_XML_Filial(nfe, 3) + chave + QStringLiteral("-nfe.xml"));
    Localiza_Pasta_XML_NFe_NFSe(Pasta_XML_Filial(nfe, 1), chave, false, achado);
    EXPECT_EQ(achado, Pasta_XML_Filial(nfe, 3));
    // Same folder and key as the call before, only the flag differs. The output held the branch 3
    // folder, so it must also be cleared.
    Localiza_Pasta_XML_NFe_NFSe(Pasta_XML_Filial(nfe, 1), chave, true, achado);
    EXPECT_TRUE(achado.isEmpty());
    Localiza_XML_NFe({}, QStringLiteral("999"), achado);
    EXPECT_TRUE(achado.isEmpty());

    QString caminho = Pasta_XML_Filial(nfe, 3) + chave + QStringLiteral("-nfe.xml");
    QString valor;
    // Protocol, status and reason are read from the one file, each from inside infProt.
    Protocolo_XML_NFe(caminho, {}, valor);
    EXPECT_EQ(valor, QStringLiteral("153260000012345"));
    Status_XML_NFe(caminho, {}, valor);
    EXPECT_EQ(valor, QStringLiteral("100"));
    Motivo_XML_NFe(caminho, {}, valor);
    EXPECT_EQ(valor, QStringLiteral("Autorizado o uso da NF-e"));
}

TEST_F(ArquivosXml, NFCeEmContingenciaLeSoOArquivoDeContingencia)
{
    // Both files carry the same key but different text, so the returned content tells which was
    // read. The flag true reads key plus "-nfce.xml"; false reads the name with "NFe" before the
    // key and "-nfce-contingencia.xml" after it.
    const QString pasta = sessao().sPastaSistema + QStringLiteral("NFCe\\Xml");
    escrever(pasta + QLatin1Char('\\') + chave + QStringLiteral("-nfce.xml"), QStringLiteral("autorizada"));
    escrever(pasta + QStringLiteral("\\NFe") + chave + QStringLiteral("-nfce-contingencia.xml"),
        QStringLiteral("contingencia"));
    EXPECT_EQ(Carrega_XML_NFCe(chave, pasta, true), QStringLiteral("autorizada"));
    EXPECT_EQ(Carrega_XML_NFCe(chave, pasta, false), QStringLiteral("contingencia"));
    // Well formed but without a file, so it passes the key check and reaches the error about the
    // missing file.
    const QString semArquivo = QStringLiteral("53260112345678000190650010000001241000001235");
    try {
        Carrega_XML_NFCe(semArquivo, pasta, true);
        FAIL() << "a missing file must raise";
    } catch (const Erro& e) {
        EXPECT_EQ(e.mensagem(),
            QStringLiteral(
                "Nao foi possivel encontrar o arquivo XML %1\\%2-nfce.xml .Verifique se NFe esta autorizada.")
                .arg(pasta, semArquivo));
    }
    // An issuer with an alphanumeric CNPJ keeps its letters in the key and in the file name.
    const QString alfanumerica = QStringLiteral("532601AB345678000190650010000001231000001234");
    escrever(pasta + QLatin1Char('\\') + alfanumerica + QStringLiteral("-nfce.xml"), QStringLiteral("alfa"));
    EXPECT_EQ(Carrega_XML_NFCe(alfanumerica, pasta, true), QStringLiteral("alfa"));
}

// Only a well-formed key becomes part of a path: nothing outside the folder is read.
TEST_F(ArquivosXml, NFCeSoComChaveBemFormada)
{
    const QString pasta = sessao().sPastaSistema + QStringLiteral("NFCe\\Xml");
    // Placed one level above the folder given to the loader: joined to it, "..\segredo" plus
    // "-nfce.xml" would lead exactly here.
    escrever(sessao().sPastaSistema + QStringLiteral("NFCe\\segredo-nfce.xml"), QStringLiteral("fora da pasta"));
    // Each key breaks the form in its own way: too short, climbing out with either slash, 42
    // digits followed by a climb, a trailing space that makes 45 characters, a letter in the last
    // position, lower case letters in the CNPJ, and empty.
    for (const QString& chave : { QStringLiteral("111"), QStringLiteral("..\\segredo"), QStringLiteral("../segredo"),
             QStringLiteral("532601123456780001906500100000012310000012/../segredo"),
             QStringLiteral("53260112345678000190650010000001231000001234 "),
             QStringLiteral("5326011234567800019065001000000123100000123A"),
             QStringLiteral("532601ab345678000190650010000001231000001234"), QString() }) {
        try {
            Carrega_XML_NFCe(chave, pasta, true);
            // ADD_FAILURE does not leave the test, so the remaining keys are still tried after one
            // is wrongly accepted.
            ADD_FAILURE() << chave.toStdString();
        } catch (const Erro& e) {
            EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Chave de acesso da NFC-e inválida")))
                << e.mensagem().toStdString();
        }
    }
}

class ContingenciaNFCe : public BancoTeste { };

TEST_F(ContingenciaNFCe, ConsultasDoPedido)
{
    // Two orders, each with a contingency note tied to it by ORIGEM_DOC; VEN_NF shares the note's
    // CHAVE_TABELA. The notes differ in status: -50 for PED01-5 and 100 for PED01-6.
    executarSql({
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (8101, 'PED', 'PED01-5', 1)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, ORIGEM_DOC, FILIAL) VALUES (8102, 'NFC', 'PED01-5', 1)",
        "INSERT INTO VEN_NF (CHAVE_TABELA, TP_EMISS, STATUS_NF) VALUES (8102, 9, '-50')",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL) VALUES (8103, 'PED', 'PED01-6', 1)",
        "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, ORIGEM_DOC, FILIAL) VALUES (8104, 'NFC', 'PED01-6', 1)",
        "INSERT INTO VEN_NF (CHAVE_TABELA, TP_EMISS, STATUS_NF) VALUES (8104, 9, '100')",
    });
    QString chave;
    EXPECT_TRUE(Existe_NFCe_Contingencia(QStringLiteral("PED01-5")));
    EXPECT_FALSE(Existe_NFCe_Contingencia_Autorizada(QStringLiteral("PED01-5")));
    Chave_NFCe_Contingencia_Pendente(QStringLiteral("PED01-5"), chave);
    // The answer is the note's CHAVE_TABELA, not the order's 8101 nor the 44 character access key.
    EXPECT_EQ(chave, QStringLiteral("8102"));
    // Already authorised: nothing pending.
    EXPECT_TRUE(Existe_NFCe_Contingencia_Autorizada(QStringLiteral("PED01-6")));
    Chave_NFCe_Contingencia_Pendente(QStringLiteral("PED01-6"), chave);
    // "0" stands for no pending note, and it replaces the 8102 left in the variable.
    EXPECT_EQ(chave, QStringLiteral("0"));
    EXPECT_FALSE(Existe_NFCe_Contingencia(QStringLiteral("PED01-7")));
}

// The contingency note the order's next emission issues again with its number: one the authority rejected, or has
// not settled yet. A number the authority holds for an authorised, cancelled, voided or denied note is spent, and a
// note left for another is to be cancelled or voided: neither is issued again, so no second note takes its number.
TEST_F(ContingenciaNFCe, PendenteSoSeONumeroNaoFoiGasto)
{
    // Three cases share status 225 and differ only in CANCELADO or NFE_ENVIADA, which proves that
    // the status alone does not decide.
    const struct {
        const char* caso;
        const char* status;
        const char* cancelado;
        const char* enviada;
        bool pendente;
    } casos[] = {
        { "rejeitada", "225", "N", "S", true },
        { "a transmitir", "-50", "N", "S", true },
        { "sem resposta", "103", "N", "S", true },
        { "autorizada fora do prazo", "150", "N", "S", false },
        { "cancelada", "135", "N", "S", false },
        { "cancelada no documento", "225", "S", "S", false },
        { "inutilizada", "102", "N", "S", false },
        { "denegada", "301", "N", "S", false },
        { "abandonada", "225", "N", "A", false },
    };
    // Every case gets its own key and order, 8201 with PED01-8201 onwards, so rows left by earlier
    // cases cannot answer for it.
    int chave = 8200;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ++chave;
        const QString pedido = QStringLiteral("PED01-%1").arg(chave);
        // The first arg fills every %1 with the key, the second fills %2 and %3. For the sixth
        // case the values are 8206, 'NFC', 'NFC01-8206-8206', 'PED01-8206', 1, 8206, 'S'. No row
        // is inserted for the order itself: the note is found through ORIGEM_DOC.
        const QByteArray nota = QStringLiteral("INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, "
                                               "ORIGEM_DOC, FILIAL, NR_NF, CANCELADO) VALUES (%1, 'NFC', "
                                               "'NFC01-%1-%1', '%2', 1, %1, '%3')")
                                    .arg(chave)
                                    .arg(pedido, QString::fromLatin1(c.cancelado))
                                    .toLatin1();
        const QByteArray fiscal = QStringLiteral("INSERT INTO VEN_NF (CHAVE_TABELA, TP_EMISS, STATUS_NF, "
                                                 "NFE_ENVIADA) VALUES (%1, 9, '%2', '%3')")
                                      .arg(chave)
                                      .arg(QString::fromLatin1(c.status), QString::fromLatin1(c.enviada))
                                      .toLatin1();
        // The statements are passed as raw pointers, so both byte arrays must stay alive until the
        // call returns.
        executarSql({ nota.constData(), fiscal.constData() });
        QString pendente;
        Chave_NFCe_Contingencia_Pendente(pedido, pendente);
        EXPECT_EQ(pendente, c.pendente ? QString::number(chave) : QStringLiteral("0"));
    }
}

} // namespace
} // namespace pellurix
