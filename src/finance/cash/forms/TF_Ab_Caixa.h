#pragma once

#include "shared/forms/FormularioBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Abertura do caixa": opens, reopens, finds and deletes register days. The work is done by the routines
// of DiaCaixa.h and the shared opening; the screen holds the fields and the buttons' states.
namespace pellurix {

class TF_Ab_Caixa : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Ab_Caixa(QWidget* pai = nullptr);

    void BtnNovoClick();
    void btnSalvarClick();
    void BtnReabrirClick();
    void BtnConsultarClick();
    void btnExcluirClick();
    void btnCancelarClick();

    // Told after a register day was deleted (the cash-movement screen showing that date resets itself).
    static void definirAvisoExclusao(std::function<void(const QDate&)> aviso);

    QLineEdit* MEdDataCaixa = nullptr;
    QComboBox* CbDepartamento = nullptr;
    QComboBox* CbTurno = nullptr;
    QLineEdit* EdSenhaOperador = nullptr;
    QLineEdit* EdNomeOperador = nullptr;
    QLabel* LbSituacao = nullptr;
    QPushButton* BtnNovo = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* BtnReabrir = nullptr;
    QPushButton* BtnConsultar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* BtnFechar = nullptr;
    QString modo() const { return m_modo; }

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void mostrarSituacao(const QString& situacao);
    void navegacao(bool excluir);
    void editavel(bool sim);
    void limparCampos();
    void departamentoMudou();
    // The shift proposed for the date and department shown.
    void proporTurno();
    QDate data() const;

    QString m_modo = QStringLiteral("NAV");
    QString m_situacao;
    QString m_operador; // code of the operator shown
    bool m_trocandoDepartamento = false;
};

// Shows the register-day screen modally (the buttons "Abrir Caixa" of the chooser and the cash screen).
void Abre_Tela_Abertura_Caixa();

} // namespace pellurix
