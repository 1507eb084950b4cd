#include "EmissaoTeste.h"
#include "config/ConfigNFE_DFX.h"
#include "dfe/core/tests/CertificadosTeste.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "nfce/CloneNFC.h"
#include "nfce/ImprimeNFCe.h"
#include "nfce/PreencheNFCe.h"
#include "nfce/SalvaDadosNFCe.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/ContadoresDaConexao.h"

namespace pellurix {
namespace {

using dfe::nfe::TDfxNFe;

// The storing and printing steps on a note filled from the order's NFC document.
class SalvaImprimeNFCe : public teste::EmissaoTeste {
protected:
    void SetUp() override
    {
        EmissaoTeste::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        nfc = NovaNFC(pedido, 0, QStringLiteral("1")).chave;
        ASSERT_GT(nfc, 0);
        componente = std::make_unique<TDfxNFe>();
        componente->InicializarNFe();
        TConfigNFE_DFX::ConfiguraSSL_WinCrypt(*componente);
        TConfigNFE_DFX::ConfiguraComponenteNFe(*componente, nullptr, QStringLiteral("Normal"),
            QStringLiteral("WINCRYPT"), QStringLiteral("NFCE"), QLatin1String(dfe::teste::CertificadosTeste::kCnpj),
            false, QStringLiteral("1"));
        PreenchedorNFCe p;
        p.definirFilial(QStringLiteral("1"));
        p.Gerar_DataSet(*componente, nfc, false);
        chave = componente->NotasFiscais()[0].NFe.infNFe.ID.mid(3);
    }
    QString coluna(const char* tabela, const char* campo, int chaveTabela) const
    {
        return valor(
            QStringLiteral("SELECT %1 FROM %2 WHERE CHAVE_TABELA = ?").arg(QLatin1String(campo), QLatin1String(tabela)),
            { chaveTabela });
    }
    std::unique_ptr<TDfxNFe> componente;
    int nfc = 0;
    QString chave;
};

TEST_F(SalvaImprimeNFCe, ArmazenaSoCodigosEAvisaFalha)
{
    // The pre-store before signing: key and ICMS totals, no status, no sending state; the sale names the note as
    // its clone left it, and is not settled.
    ASSERT_TRUE(Salva_Dados_NFCe(*componente, QString(), pedido, nfc, true, QStringLiteral("F")));
    EXPECT_EQ(coluna("VEN_NF", "CHAVE_NFE", nfc), chave);
    EXPECT_EQ(coluna("VEN_NF", "STATUS_NF", nfc), QString());
    EXPECT_EQ(coluna("VEN_NF", "NFE_ENVIADA", nfc), QString());
    EXPECT_EQ(coluna("VEN_NF", "TP_EMISS", nfc), QStringLiteral("1"));
    EXPECT_EQ(coluna("VEN_BASIC", "VINCULO_DOC", pedido), QStringLiteral("NFC01-1500"));
    EXPECT_NE(coluna("VEN_BASIC", "STATUS", pedido), QStringLiteral("Q"));

    // An answer whose protocol carries an Id, with a quote in its reason: read the same, stored as given.
    const QString resposta
        = QStringLiteral("<retEnviNFe><cStat>104</cStat><protNFe versao=\"4.00\"><infProt Id=\"ID1\">"
                         "<chNFe>%1</chNFe><nProt>135260000000001</nProt><cStat>100</cStat><xMotivo>"
                         "Autorizado o uso d'a NF-e</xMotivo></infProt></protNFe></retEnviNFe>")
              .arg(chave);
    EXPECT_EQ(Le_Status_Retorno(resposta).cStat, QStringLiteral("100"));
    EXPECT_EQ(Le_Status_Retorno(resposta).xMotivo, QStringLiteral("Autorizado o uso d'a NF-e"));
    ASSERT_TRUE(Salva_Dados_NFCe(*componente, resposta, pedido, nfc, true, QStringLiteral("Q")));
    EXPECT_EQ(coluna("VEN_NF", "STATUS_NF", nfc), QStringLiteral("100"));
    EXPECT_EQ(coluna("VEN_NF", "NFE_ENVIADA", nfc), QStringLiteral("S"));
    EXPECT_EQ(coluna("VEN_NF", "NR_RECIBO_NF", nfc), QStringLiteral("135260000000001"));
    EXPECT_EQ(coluna("VEN_BASIC", "VINCULO_DOC", pedido), QStringLiteral("NFC01-1500"));
    EXPECT_EQ(coluna("VEN_BASIC", "NR_PED_ORC_OS", nfc), QStringLiteral("NFC01-1500-%1").arg(nfc));

    // A contingency note authorised later keeps its emission type.
    executarSql({ "UPDATE VEN_NF SET TP_EMISS = '9'" });
    ASSERT_TRUE(Salva_Dados_NFCe(*componente, resposta, pedido, nfc, true));
    EXPECT_EQ(coluna("VEN_NF", "TP_EMISS", nfc), QStringLiteral("9"));

    // No fiscal row to write: reported, never taken for stored.
    ASSERT_TRUE(Executa_SQL_Transacao(
        QStringLiteral("DELETE FROM VEN_NF WHERE CHAVE_TABELA = %1").arg(nfc), QStringLiteral("t")));
    EXPECT_THROW(Salva_Dados_NFCe(*componente, resposta, pedido, nfc, true), Erro);
}

// An authorisation writes the order's link and settlement; the document's identification, which the clone wrote,
// is written again only when the stored text differs from the note's (a new row version costs a page at the commit).
TEST_F(SalvaImprimeNFCe, IdentificacaoDoDocumentoSoReescritaQuandoMuda)
{
    const QString resposta = QStringLiteral("<retEnviNFe><protNFe><infProt><nProt>135260000000002</nProt>"
                                            "<cStat>100</cStat></infProt></protNFe></retEnviNFe>");
    const QString esperada = QStringLiteral("NFC01-1500-%1").arg(nfc);
    // The stored text as an SQL literal, and whether the document's row is written again.
    const struct {
        QString guardada;
        qint64 alteracoesDoDocumento;
    } kCasos[] = { { QLatin1Char('\'') + esperada + QLatin1Char('\''), 0 }, { QStringLiteral("'NFC01-1499-1'"), 1 },
        { QStringLiteral("NULL"), 1 }, { QLatin1Char('\'') + esperada + QStringLiteral(" '"), 1 } };
    for (const auto& c : kCasos) {
        const std::string guardada = c.guardada.toStdString();
        ASSERT_TRUE(Executa_SQL_Transacao(
            QStringLiteral("UPDATE VEN_BASIC SET NR_PED_ORC_OS = %1 WHERE CHAVE_TABELA = %2").arg(c.guardada).arg(nfc),
            QStringLiteral("t")));
        const qint64 antes = teste::linhasDaConexao({ QStringLiteral("VEN_BASIC") }, teste::ContadorDeLinhas::Alteradas);
        ASSERT_TRUE(Salva_Dados_NFCe(*componente, resposta, pedido, nfc, true, QStringLiteral("Q")));
        const qint64 alteradas
            = teste::linhasDaConexao({ QStringLiteral("VEN_BASIC") }, teste::ContadorDeLinhas::Alteradas) - antes;
        // The order's row: its link, then its settlement.
        EXPECT_EQ(alteradas, 2 + c.alteracoesDoDocumento) << guardada;
        EXPECT_EQ(valor(QStringLiteral("SELECT NR_PED_ORC_OS || '|' FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { nfc }),
            esperada + QLatin1Char('|'))
            << guardada;
        EXPECT_EQ(coluna("VEN_BASIC", "VINCULO_DOC", pedido), QStringLiteral("NFC01-1500"));
        EXPECT_EQ(coluna("VEN_BASIC", "STATUS", pedido), QStringLiteral("Q"));
    }
}

// Copies 0, 1, 2 and 3 print two, one, two and two copies, the consumer's first.
TEST_F(SalvaImprimeNFCe, ViasDoDANFCe)
{
    const QString xml = componente->NotasFiscais()[0].GerarXML();
    const struct {
        int copias;
        QList<bool> vias;
    } kCasos[] = { { 0, { true, false } }, { 1, { false } }, { 2, { true, false } }, { 3, { true, false } } };
    for (const auto& c : kCasos) {
        vias.clear();
        EXPECT_TRUE(Imprime_DANFCe(*componente, xml, c.copias, QStringLiteral("IMPRESSORA NFCE")));
        EXPECT_EQ(vias, c.vias) << c.copias;
    }
    // A stored contingency note's file and the screen's status.
    EXPECT_TRUE(Arquivo_XML_NFCe_Documento(1, chave, QStringLiteral("-50"))
                    .endsWith(chave + QStringLiteral("-nfce-contingencia.xml")));
}

// A renumbering from another issuing branch than the logged one names the issuing branch.
TEST_F(SalvaImprimeNFCe, RenumeraPelaFilialEmitente)
{
    executarSql({ "INSERT INTO FILIAIS (CODIGO, NOME, APELIDO, ATIVA) VALUES (12, 'FILIAL DOZE', 'DOZE', 'S')" });
    for (const char* chave : { "NOTA_FISCAL_CONSUMIDOR_SERIENF", "Nota_Fiscal_Eletronica_CRT" })
        config(chave, QStringLiteral("1"), "12");
    config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_AMBIENTE", QStringLiteral("2"), "12");
    // Another sale: one sale has one live note.
    const int outroPedido = novoPedido();
    const int doze = NovaNFC(outroPedido, 0, QStringLiteral("12")).chave;
    ASSERT_GT(doze, 0);
    EXPECT_EQ(sessao().iCodigoFilial, 1);
    const ResultadoCloneNFC r = RenumeraNFC(doze, 1501, QStringLiteral("12"));
    EXPECT_EQ(r.numero, 1501);
    EXPECT_EQ(coluna("VEN_BASIC", "NR_PED_ORC_OS", doze), QStringLiteral("NFC12-1501-%1").arg(doze));
    EXPECT_EQ(coluna("VEN_BASIC", "VINCULO_DOC", doze), QStringLiteral("NFC12-1501"));
    // Its own number is not another's; a number another document of the branch holds is passed over.
    EXPECT_EQ(RenumeraNFC(nfc, 1500, QStringLiteral("1")).numero, 1500);
    EXPECT_EQ(NovaNFC(novoPedido(), 0, QStringLiteral("1")).numero, 1501);
    EXPECT_EQ(RenumeraNFC(nfc, 1501, QStringLiteral("1")).numero, 1502);
}

} // namespace
} // namespace pellurix
