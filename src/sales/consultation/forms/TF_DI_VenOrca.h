#pragma once

#include "shared/forms/FormularioBase.h"
#include "shared/vendas/DocumentoVenda.h"

#include <QList>

class QLineEdit;
class QPushButton;
class QTableWidget;

// The order and quote print form shown as a dialog: the operator types a document number and presses an
// output. A number stored as order, quote and coupon copy opens the list of the three; the operator picks
// one and presses the output again.
namespace pellurix {

class TF_DI_VenOrca : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_DI_VenOrca(QWidget* pai = nullptr);

    // Writes the number of the document of that key into C_Chave; false when there is none.
    bool Posiciona_Documento(int chave);
    // The document of the typed number (or of the row picked in the list); empty while not decided.
    TIDDocVenda Identifica_Documento();

    void BtnVisualizarClick();
    void BT_ModoGraficoClick();
    void btnVisualizarMeiaPagClick();
    void BT_ModoGraficoMeiaPagClick();
    void BtnModoTextoClick();
    // The sale's promissory notes and booklet to Modo_Saida ("TELA", "PDF", else the printer); one
    // instalment when Numero_Duplicata is set.
    void BtnVisualizarNotaPromissoriaClick();
    void BtnVisualizaCarneClick();
    QString Modo_Saida = QStringLiteral("TELA");
    QString Numero_Duplicata;

    // Opens the order consultation; the chosen document is positioned.
    void BtnConsPedidoClick();

    QLineEdit* C_Chave = nullptr;
    QPushButton* BtnConsPedido = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* BtnVisualizar = nullptr;
    QPushButton* BT_ModoGrafico = nullptr; // hidden: the callers print through it
    QPushButton* btnVisualizarMeiaPag = nullptr;
    QPushButton* BT_ModoGraficoMeiaPag = nullptr; // hidden, as the full-page print
    QPushButton* BtnModoTexto = nullptr;
    QPushButton* BT_VisualizarPDF = nullptr; // shown disabled: it has no action
    QPushButton* BtnVisualizarNotaPromissoria = nullptr; // disabled: reached by the callers' outputs
    QPushButton* BtnVisualizaCarne = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    // Runs an output on the identified document with the action it stands for.
    void saida(const QString& acao, const std::function<void(int chave)>& imprimir);

    QList<TIDDocVenda> m_candidatos;
};

// Installs the order print form's outputs for the print dispatcher, the print-mode dialog of the half page
// and the text-printer output chooser (at start).
void registrarImpressaoPedidos();

} // namespace pellurix
