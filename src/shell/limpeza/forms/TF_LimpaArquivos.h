/*
 * Declares the purge dialog, whose handlers read and write its widgets directly, with no separate
 * model behind them. The mode is kept nowhere: it is derived from the combo's index at each click.
 */
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace pellurix {

// "Limpar dados do BANCO": the purge table by table (modes 1 to 3) and the complete purge (modes 4 and 5).
class TF_LimpaArquivos : public QDialog {
    Q_OBJECT
public:
    explicit TF_LimpaArquivos(QWidget* pai = nullptr);

    // The constructor fills these pointers and Qt's parent ownership frees the widgets, so they
    // must not be deleted by hand.
    QComboBox* C_TipoLimp = nullptr;
    QLineEdit* C_Ate = nullptr;
    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    QLabel* LblA = nullptr;
    QCheckBox* C_Som_quit = nullptr;
    QCheckBox* cb_Limpar_Cad_Produtos = nullptr;
    QCheckBox* cb_Limpar_Cad_Clientes = nullptr;
    QLineEdit* C_FilialIni = nullptr;
    QLineEdit* C_FilialFim = nullptr;
    QLineEdit* C_NomeFilialIni = nullptr;
    QLineEdit* C_NomeFilialFim = nullptr;
    QListWidget* Lista_Arquivos = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BtnLimpar = nullptr;
    QPushButton* BtnFechar = nullptr;
    QPlainTextEdit* mLog = nullptr;

    void C_TipoLimpClick();
    void Button1Click();
    void BtnLimparClick();

private:
    void mostrarNomeFilial(QLineEdit* codigo, QLineEdit* nome);
    // Switches the inputs and buttons together around a purge by table; the list and the log are
    // left as they are.
    void Habilita_Controles(bool habilitar);
};

} // namespace pellurix
