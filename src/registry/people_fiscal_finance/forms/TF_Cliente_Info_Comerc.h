#pragma once

#include "shared/forms/FormularioBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The client's commercial summary: first and last order, monthly averages, and the orders of a period
// for all branches or one. F7 recomputes, Esc closes.
namespace pellurix {

class TF_Cliente_Info_Comerc : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Cliente_Info_Comerc(int cliente, QWidget* pai = nullptr);

    // False when the client does not exist (the box was shown and the form is not to be opened).
    bool preparar();
    void BtnFiltrarClick();
    // Leaving a blank period date fills it from the client's first or last order.
    void C_DataIniExit();
    void C_DataFimExit();

    QLabel* P_Cliente = nullptr;
    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    QComboBox* cbFiliais = nullptr;
    QPushButton* BtnFiltrar = nullptr;
    QLabel* lbDataPrimeira = nullptr;
    QLabel* lbValorPrimeira = nullptr;
    QLabel* lbDataUltima = nullptr;
    QLabel* lbValorUltima = nullptr;
    QLabel* lbMediaTotal = nullptr;
    QLabel* lbMediaFiltro = nullptr;
    QPlainTextEdit* memoInfo = nullptr;
    QLabel* lbQtde = nullptr;
    QLabel* lbValorTotal = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void limpar();
    int m_cliente = 0;
};

// Opens the summary of the client under the right CLI_INFOCOM.
void Mostra_Informacoes_Comerciais(int cliente);

} // namespace pellurix
