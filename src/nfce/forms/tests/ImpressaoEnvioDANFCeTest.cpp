#include "nfce/ImpressaoEnvioDANFCe.h"

#include "../../tests/EmissaoTeste.h"
#include "nfce/InstalacaoNFCe.h"
#include "nfce/forms/TF_NFC130_Env_DANFCE.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace pellurix {
namespace {

class ImpressaoEnvioDANFCe : public teste::EmissaoTeste {
protected:
    void SetUp() override
    {
        EmissaoTeste::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        QStringList andamento;
        ASSERT_TRUE(Emite_NFCe_Pedido(pedido, 0, 0, andamento));
        chave = valor(QStringLiteral("SELECT CHAVE_NFE FROM VEN_NF WHERE CHAVE_TABELA = ?"), { ultimaNFC() });
        arquivo = arquivoXml(chave);
        vias.clear();
        config("NFE_STATUS_VALIDO_PARA_IMPRESSAO_DANFE", QStringLiteral("|100|150|"));
    }
    static void tecla(TF_NFC130_Env_DANFCE& tela, int codigo)
    {
        QKeyEvent e(QEvent::KeyPress, codigo, Qt::NoModifier);
        tela.previsualizarTecla(&e);
    }
    QString chave, arquivo;
};

// The authorised note prints from the screen with Enter (protocol read also with an Id on infProt); a
// contingency note is refused until "-50" is among the statuses allowed; an e-mail needs recipient and subject.
TEST_F(ImpressaoEnvioDANFCe, StatusPermitidoImprimeEEnvioPedeDestinatario)
{
    {
        TF_NFC130_Env_DANFCE tela({ arquivo, {}, {}, QStringLiteral("Segue NFC-e") });
        tecla(tela, Qt::Key_Return);
        EXPECT_EQ(tela.result(), QDialog::Accepted);
    }
    EXPECT_EQ(vias, QList<bool> { false });

    // The same note stored as a pending contingency note (no protocol of its own).
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(f.readAll());
    f.close();
    const QString contingencia = pasta(QStringLiteral("contingencia.xml"));
    QFile c(contingencia);
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    c.write(xml.left(xml.indexOf(QStringLiteral("<protNFe"))).toUtf8());
    c.close();
    vias.clear();
    mensagens().responder(RespOK);
    EXPECT_FALSE(Imprimir_Enviar_DFX(QStringLiteral("IMPRIMIR"), { contingencia, QStringLiteral("-50"), {}, {}, {} }));
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("STATUS INVÁLIDO PARA IMPRESSÃO"));
    EXPECT_TRUE(mensagens().registros().last().texto.contains(QStringLiteral("[-50]")));
    config("NFE_STATUS_VALIDO_PARA_IMPRESSAO_DANFE", QStringLiteral("|100|150|-50|"));
    EXPECT_TRUE(Imprimir_Enviar_DFX(QStringLiteral("IMPRIMIR"), { contingencia, QStringLiteral("-50"), {}, {}, {} }));
    EXPECT_EQ(vias.size(), 1);

    // Sending without a recipient: told, nothing sent, the screen closes.
    TF_NFC130_Env_DANFCE tela({ arquivo, {}, {}, QStringLiteral("Segue NFC-e") });
    tela.C_Enderecos_Email->clear();
    mensagens().responder(RespOK);
    tela.Btn_So_Enviar_XML_PDFClick();
    EXPECT_EQ(mensagens().registros().last().titulo, QStringLiteral("ERRO ENVIAR EMAIL"));
    EXPECT_EQ(tela.result(), QDialog::Accepted);
}

} // namespace
} // namespace pellurix
