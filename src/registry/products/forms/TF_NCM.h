#pragma once

#include "shared/forms/TF_CadastroPadrao.h"

class QLabel;
class QPlainTextEdit;

// The NCM register: the register screen with the code's chain of ancestors beside its description and
// the operation caption ("CONSULTANDO", "INCLUINDO", "ALTERANDO"), which is its mode. Novo, Alterar and
// Excluir ask the right NF_EMITIR; the generic code "00000000" can be neither changed nor deleted.
namespace pellurix {

class TF_NCM : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_NCM(QWidget* pai = nullptr);

    void BtnGravarClick() override;
    void BtnCancelarClick() override;
    void BtnNovoClick() override;
    void BtnExcluirClick() override;
    void BtnEditarClick() override;
    void BtnConsultarClick() override;
    void HabilitaEdit(const QString& modo) override;

    void Mostra_Arvore_NCM();
    QString operacao() const;

    QLabel* Operacao = nullptr;
    QPlainTextEdit* M_DescricaoCompletaNaoGravavel = nullptr;

private:
    void definirOperacao(const QString& operacao);
};

} // namespace pellurix
