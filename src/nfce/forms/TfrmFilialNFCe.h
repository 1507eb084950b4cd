#pragma once

#include "shared/forms/FormularioBase.h"

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

// Which branch issues the NFC-e of an order, asked when the order consultation shows every branch's orders:
// Enter takes the logged branch (or the one picked from the list opened by the bottom strip), Esc gives up.
namespace pellurix {

class TfrmFilialNFCe : public FormularioBase {
    Q_OBJECT
public:
    explicit TfrmFilialNFCe(QWidget* pai = nullptr);

    QString NumeroPedido;
    int FilialEscolhida = 0;

    QComboBox* cbFilial() const { return m_cbFilial; }
    QLabel* Label1() const { return m_label1; }

protected:
    void showEvent(QShowEvent* evento) override;
    bool teclasProprias(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void confirmar();
    void abrirLista();

    QLabel* m_lbPedido;
    QLabel* m_label1;
    QWidget* m_pnFilial;
    QComboBox* m_cbFilial;
    QPushButton* m_btnNfce;
};

// Installs the chooser as the NFC-e emission's issuing-branch question.
void registrarTelasNFCe();

} // namespace pellurix
