#include "EmissaoTeste.h"
#include "finance/cash/CargaDocumentoCaixa.h"
#include "platform/Caminhos.h"
#include "shared/fiscal/ArquivosXmlNFe.h"
#include "shared/mensagens/MensagensRoteirizadas.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QFile>

namespace pellurix {
namespace {

using caixa::Carrega_Documento_Local;
using caixa::DocumentoNoCaixa;
using caixa::Entrega_NFCe;

class CaixaNFCeTeste : public teste::EmissaoTeste {
protected:
    void SetUp() override
    {
        EmissaoTeste::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        config("Pedido-ExigirLayoutImpressao", QStringLiteral("N"));
        config("Pedido-LayoutImpressaoSerImpresso", QStringLiteral("5-CUPOM_ELETRONICO.LAY"));
    }
    int notas() const { return valor(QStringLiteral("SELECT COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = 'NFC'")).toInt(); }
};

// "NFCe F8" on the cashier's loaded order: the order's NFC-e is emitted by the tax-authority double and stored
// (its progress kept in the branch's log folder); pressed again it prints the stored DANFC-e instead of issuing a
// second note; with the file gone the cashier is told which file is missing.
TEST_F(CaixaNFCeTeste, NFCeF8EmiteDepoisReimprime)
{
    DocumentoNoCaixa doc;
    ASSERT_TRUE(Carrega_Documento_Local(doc, pedido));
    ASSERT_TRUE(Entrega_NFCe(doc, true)) << mensagens().inesperadas().join(u'|').toStdString();
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
    const int nfc = ultimaNFC();
    ASSERT_GT(nfc, 0);
    const QString chave = valor(QStringLiteral("SELECT CHAVE_NFE FROM VEN_NF WHERE CHAVE_TABELA = ?"), { nfc });
    EXPECT_EQ(valor(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"), { nfc }),
        QStringLiteral("100"));
    EXPECT_EQ(valor(QStringLiteral("SELECT VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { pedido }),
        QStringLiteral("NFC01-1500"));
    EXPECT_TRUE(QFile::exists(arquivoXml(chave)));
    EXPECT_EQ(vias, QList<bool> { false });
    QFile log(plataforma::caminhoLocal(
        pastasFiscais().sPastaNFCeLog20 + QStringLiteral("\\XmlDestinatario_Filial01\\Log\\-log.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    EXPECT_FALSE(log.readAll().trimmed().isEmpty());

    vias.clear();
    ASSERT_TRUE(Entrega_NFCe(doc, true));
    EXPECT_EQ(notas(), 1);
    EXPECT_EQ(vias, QList<bool> { false });

    ASSERT_TRUE(QFile::remove(arquivoXml(chave)));
    mensagens().responder(RespOK);
    EXPECT_FALSE(Entrega_NFCe(doc, true));
    EXPECT_TRUE(mensagens().exibiu(chave + QStringLiteral("-nfce.xml")));
    EXPECT_EQ(notas(), 1);
}

} // namespace
} // namespace pellurix
