#pragma once

#include "shared/forms/TF_CadastroPadrao.h"

class QLineEdit;
class QTableWidget;
class QToolButton;

// "Cadastro de duplicatas a pagar (F_DupPagar)": the payables to suppliers, entered, changed and deleted while
// open; settled on screen ("Bai&xar") and their settlement cancelled ("Cancel Ba&ixa"); loaded through the
// payables consultation. The window binds the fields to DupPagarDigitada and shows the payment forms.
namespace pellurix {

struct DuplicataPagar;

class TF_DupPagar : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_DupPagar(QWidget* pai = nullptr);

    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void BtnNovoClick() override;
    void BtnExcluirClick() override;
    void BtnEditarClick() override;
    void BtnConsultarClick() override;
    void BtnBaixarClick();
    void BtnCancelarBxClick();
    void BtnGerarChaveClick();

    // Shows the stored payable (0: empty fields).
    void carregar(qint64 chave);
    qint64 chave() const { return m_chave; }
    const QString& situacao() const { return m_situacao; }

    QToolButton* BtnBaixar = nullptr;
    QToolButton* BtnCancelarBx = nullptr;
    QToolButton* BtnGerarChave = nullptr;
    QLineEdit* C_NomeFor = nullptr;
    QLineEdit* C_NomeCentroCusto = nullptr;
    QLineEdit* C_NomeFilial = nullptr;
    QLineEdit* C_NomeBanco = nullptr;
    QLineEdit* C_DtPagto = nullptr;
    QLineEdit* C_TotalPago = nullptr;
    QTableWidget* DBGridPlanosPgGrid = nullptr;

private:
    void mostrarNomes();
    void mostrarFormas();
    void legendasDoTipo();
    void botoesDaDuplicata();
    void definirNome(const QString& controleCodigo);

    qint64 m_chave = 0;
    QString m_situacao;
};

} // namespace pellurix
