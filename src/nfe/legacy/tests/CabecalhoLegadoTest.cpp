/*
 * Checks the header rules of the note without a window: tax and state lists, change of issuing
 * branch, purpose and its references, the key read from an XML file, and the upkeep of the old
 * table of natures. The functions work on a NotaEntrada that carries the policy of the previous
 * family, and report through queued message replies. A reply is therefore set before the call that
 * shows the message.
 */
#include "nfe/entry/CabecalhoOperacoes.h"
#include "nfe/entry/NaturezasNF.h"
#include "nfe/entry/SugestoesImpostos.h"
#include "nfe/entry/tests/ApoioEntradaNF.h"
#include "nfe/legacy/CabecalhoLegadoNF.h"
#include "nfe/legacy/ServicosEntradaLegado.h"
#include "shared/config/Configuracao.h"
#include "testsupport/Literais.h"

#include <QFile>
#include <QTemporaryDir>

namespace pellurix::nfe {
namespace {

class CabecalhoLegado : public BaseEntradaNF {
protected:
    void SetUp() override
    {
        BaseEntradaNF::SetUp();
        nota.politica = Politica_NF_Legada();
    }
    QString xmlCabecalho(const char* nome, const QByteArray& conteudo)
    {
        // The path is in a temporary folder that is removed with the fixture. The file is closed
        // when f goes out of scope, so its content is complete before the caller opens the path.
        const QString caminho = pasta.filePath(QString::fromLatin1(nome));
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(conteudo);
        return caminho;
    }
    QTemporaryDir pasta;
    NotaEntrada nota;
};

TEST_F(CabecalhoLegado, ListasEstadosEFilialEmitente)
{
    // The argument is the operation index: 0 and 1 give eight entries each, and -1 gives the
    // longer list of fifteen.
    EXPECT_EQ(Lista_CST_IPI(0).size(), 8);
    EXPECT_EQ(Lista_CST_IPI(0).last(), QStringLiteral("49-Outras entradas"));
    EXPECT_EQ(Lista_CST_IPI(1).size(), 8);
    EXPECT_EQ(Lista_CST_IPI(-1).size(), 15);
    ASSERT_EQ(Estados_Federacao().size(), 27);
    EXPECT_EQ(Estados_Federacao().at(Posiciona_UF(QStringLiteral("SP"))).second, t("SÃO PAULO"));
    // An unknown state gives -1, so a caller must test the result before using it as a position in
    // the list.
    EXPECT_EQ(Posiciona_UF(QStringLiteral("EX")), -1);

    executarSql({ "UPDATE OR INSERT INTO FILIAIS (CODIGO, NOME) VALUES (2, 'FILIAL 2') MATCHING (CODIGO)" });
    ConfigGrava_Filial(QStringLiteral("Empresa-UF"), QStringLiteral("SP"), QStringLiteral("N"), QStringLiteral("2"));
    ConfigGrava_Filial(
        QStringLiteral("Nota_Fiscal-SerieNF"), QStringLiteral("1"), QStringLiteral("N"), QStringLiteral("2"));
    // The state starts as DF so that SP afterwards proves it came from the settings of branch 2.
    nota.cab.ufDestinatario = QStringLiteral("DF");
    // The branch is taken from the number in front, 002 giving 2; the name after it differs from
    // the stored FILIAL 2.
    Altera_Filial_Emitente(nota, QStringLiteral("002 - FILIAL"));
    EXPECT_EQ(nota.cab.filialEmitente, 2);
    EXPECT_EQ(nota.cab.ufDestinatario, QStringLiteral("SP"));
    EXPECT_EQ(nota.cab.legendaNumero, QStringLiteral("ESTA NF=") + QString::number(nota.cab.numeroNF.toLongLong()));
}

TEST_F(CabecalhoLegado, FinalidadeHabilitaOuLimpaAsReferencias)
{
    nota.cab.chaveReferenciada = QStringLiteral("123");
    nota.cab.nrECFReferenciado = QStringLiteral("1");
    nota.cab.finalidadeIndice = 1; // 2-Complementar
    EXPECT_TRUE(Sai_Finalidade_Legado(nota));
    EXPECT_TRUE(nota.cab.chaveReferenciadaHabilitada);
    EXPECT_EQ(nota.cab.chaveReferenciada, QStringLiteral("123"));
    // Index 1 keeps the NF-e key and clears the ECF number, while index 0 below clears the key as
    // well and returns false.
    EXPECT_TRUE(nota.cab.nrECFReferenciado.isEmpty());
    nota.cab.finalidadeIndice = 0;
    EXPECT_FALSE(Sai_Finalidade_Legado(nota));
    EXPECT_TRUE(nota.cab.chaveReferenciada.isEmpty());
    // A sale item with a return purpose: the alert once, and the key enabled.
    nota.itens << item("P1", "5,102", "1", "5");
    nota.cab.finalidadeIndice = 3;
    mensagens().responder(RespOK);
    EXPECT_TRUE(Sai_Finalidade_Legado(nota));
    EXPECT_EQ(mensagens().registros().size(), 1);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("ALERTA FINALIDADE")));
}

TEST_F(CabecalhoLegado, ChaveDoXmlEscolhido)
{
    ASSERT_TRUE(pasta.isValid());
    // The key has 44 digits. The Id of infNFe holds another value, so the check shows that chNFe
    // is the source.
    const QByteArray chave("35260111222333000181550010000000011000000010");
    EXPECT_EQ(Chave_NFe_Do_Arquivo(xmlCabecalho("a-nfe.xml",
                  "<nfeProc><NFe><infNFe Id=\"NFe1\"/></NFe><protNFe><infProt><chNFe>" + chave
                      + "</chNFe></infProt></protNFe></nfeProc>")),
        QString::fromLatin1(chave));
    mensagens().responder(RespOK);
    // The same chNFe outside protNFe/infProt is not accepted: a message comes up and the result is
    // empty.
    EXPECT_TRUE(Chave_NFe_Do_Arquivo(xmlCabecalho("b-nfe.xml", "<NFe><chNFe>" + chave + "</chNFe></NFe>")).isEmpty());
    // An external entity is never read: the secret beside the file stays out of the key.
    xmlCabecalho("segredo.txt", "12345678901234567890123456789012345678901234");
    mensagens().responder(RespOK);
    const QString lida = Chave_NFe_Do_Arquivo(xmlCabecalho("c-nfe.xml",
        "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY s SYSTEM \"segredo.txt\">]><nfeProc><protNFe><infProt>"
        "<chNFe>&s;</chNFe></infProt></protNFe></nfeProc>"));
    EXPECT_FALSE(lida.contains(QStringLiteral("1234567890")));
}

TEST_F(CabecalhoLegado, NaturezasDaTabelaAntiga)
{
    // Natures from 50 up are removed first, so the IDs used below are known. Nature 50 is tied to
    // note 7001 and 51 to none.
    executarSql(
        { "DELETE FROM NAT_OPERACAO WHERE ID >= 50", "INSERT INTO NAT_OPERACAO (ID, DESCRICAO) VALUES (50, 'USADA')",
            "INSERT INTO NAT_OPERACAO (ID, DESCRICAO) VALUES (51, 'LIVRE')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, NR_NF, SERIE_NF) VALUES (7001, 'NF', 1, 345, 1)",
            "INSERT INTO VEN_NF (CHAVE_TABELA, NAT_OPERACAO) VALUES (7001, 50)" });
    for (const char* protegida : { "001 - VENDA", "002 - OUTRA" }) {
        // One reply is queued for each refused name, as natures 001 and 002 each raise their own
        // message.
        mensagens().responder(RespOK);
        EXPECT_FALSE(Exclui_Natureza_Operacao(nota, QString::fromLatin1(protegida)));
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("necessária ao sistema")));
    }
    // The first reply confirms the deletion and the second closes the notice that follows, which
    // for a nature in use names the note that holds it.
    mensagens().responder({ RespSim, RespOK });
    EXPECT_FALSE(Exclui_Natureza_Operacao(nota, QStringLiteral("050 - USADA")));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("CHAVE_TABELA = 7001|NR NF ...... = 345")));
    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Exclui_Natureza_Operacao(nota, QStringLiteral("051 - LIVRE")));
    const QStringList restantes = Naturezas_Tabela_Antiga();
    EXPECT_TRUE(restantes.contains(QStringLiteral("050 - USADA")));
    EXPECT_FALSE(restantes.contains(QStringLiteral("051 - LIVRE")));

    mensagens().responder({ RespSim, RespOK });
    EXPECT_TRUE(Inclui_Natureza_Tabela_Antiga(QStringLiteral("remessa 'x'")));
    // With 51 deleted the highest ID left is 50, so the new nature gets 051. Its text is stored in
    // upper case with the quotes intact.
    EXPECT_TRUE(Naturezas_Tabela_Antiga().contains(QStringLiteral("051 - REMESSA 'X'")));
}

} // namespace
} // namespace pellurix::nfe
