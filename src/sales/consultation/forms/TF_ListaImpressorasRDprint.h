#pragma once

#include "shared/forms/FormularioBase.h"
#include "shared/impressao/EscolhaLayout.h"

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The output chooser of text-mode documents: the layout (at most one marked) and the action, left in the
// current print. It prints nothing itself; it closes only with an action and a valid layout.
namespace pellurix {

class TF_ListaImpressorasRDprint : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_ListaImpressorasRDprint(const PedidoEscolhaLayout& pedido, QWidget* pai = nullptr);

    void b_visualizarClick();
    void b_modograficoClick();
    void b_modotextoClick();
    void b_enviaremailClick();
    void b_cancelarClick();
    void C_EnviarCaixaClick();
    void chkEnviarNFCeRemotamenteClick();
    void btnValidarNFCClick();
    // Marks the item of that name (without regard to case) and unmarks the others.
    void Marca_Somente_Layout(const QString& arquivo);

    QListWidget* ArquivosDeLayOut = nullptr;
    QGroupBox* TituloBotoes = nullptr;
    QPushButton* b_visualizar = nullptr;
    QPushButton* b_modografico = nullptr;
    QPushButton* b_modotexto = nullptr;
    QPushButton* btnValidarNFC = nullptr;
    QPushButton* b_enviaremail = nullptr;
    QPushButton* b_cancelar = nullptr;
    QCheckBox* C_EnviarCaixa = nullptr;
    QCheckBox* chkEnviarNFCeRemotamente = nullptr;
    QCheckBox* C_OmitirValor = nullptr;
    QPlainTextEdit* oMemoEnvioNFCe = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;

private:
    QList<int> marcados() const;
    std::optional<QString> layoutValido();
    // The two NFC-e guards; true when the choice may go on.
    bool guardasNFCe();
    void lembrarPosicao();
    void concluiImpressao();
    void fechar();
    int chaveDocumento() const;

    PedidoEscolhaLayout m_pedido;
    bool m_marcando = false;
};

} // namespace pellurix
