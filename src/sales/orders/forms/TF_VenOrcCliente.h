#pragma once

#include "sales/orders/ClienteDocumento.h"
#include "shared/forms/FormularioBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Cliente" of the functions menu: a pre-registered client (with his sale prices and discounts) is
// found by code, CPF/CNPJ or phone and confirmed with F12 once his returned cheques are accepted. Esc
// cancels, F6 opens the client look-up, F7 the city look-up; Enter moves like Tab.
namespace pellurix {

class TF_VenOrcCliente : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_VenOrcCliente(QWidget* pai = nullptr);

    // The dialog's values (pre-filled by the caller before it is shown; read after OK).
    void definir(const ClienteDialogo& dados);
    const ClienteDialogo& dados();
    // Code of the client confirmed (sCodigoClienteConfirmado), empty until F12 passes.
    const QString& codigoConfirmado() const { return m_confirmado; }

    void BtnConsultaClick(); // F6
    void BtnCidadeClick(); // F7
    void BtnConfirmaClick(); // F12

    QLineEdit* C_CodigoClienteA = nullptr;
    QLineEdit* C_CPF_CGC_A = nullptr;
    QLineEdit* C_FoneConsultaA = nullptr;
    QLabel* LbFoneConsultaA = nullptr;
    QLineEdit* C_NomeA = nullptr;
    QLineEdit* C_EnderecoA = nullptr;
    QLineEdit* C_NumeroEndeA = nullptr;
    QLineEdit* C_CompleEndeA = nullptr;
    QLineEdit* C_BairroA = nullptr;
    QLineEdit* C_CidadeA = nullptr;
    QLineEdit* C_EstadoA = nullptr;
    QLineEdit* C_CepA = nullptr;
    QLineEdit* C_CodigoCidadeA = nullptr;
    QLineEdit* C_Observ3A = nullptr;
    QLineEdit* C_Email1A = nullptr;
    QLineEdit* C_Email2A = nullptr;
    QLineEdit* C_DataUltimaCompraA = nullptr;
    QLineEdit* C_VrUltimaCompraA = nullptr;
    QPushButton* BtnConsulta = nullptr;
    QPushButton* BtnConfirma = nullptr;
    QPushButton* BtnCancela = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void aoAtivar() override;

private:
    void habilitaFone();
    void ler();
    void mostrar();
    void carregar(qint64 codigo);
    void saidaFone();
    void saidaCpf();
    void saidaCodigo();

    ClienteDialogo m_dados;
    QString m_confirmado;
    bool m_mostrando = false;
};

} // namespace pellurix
