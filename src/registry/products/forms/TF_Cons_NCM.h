#pragma once

#include "shared/forms/TF_ConsultaCadastro.h"

class QButtonGroup;
class QPlainTextEdit;

// The NCM look-up: codes searched by their beginning or descriptions by a part, in the order chosen, with
// the chain of ancestors of the current row. The list stays empty until the first search.
namespace pellurix {

class TF_Cons_NCM : public TF_ConsultaCadastro {
    Q_OBJECT
public:
    explicit TF_Cons_NCM(QWidget* pai = nullptr);

    QButtonGroup* C_Ordenar = nullptr;
    QButtonGroup* C_Consultar = nullptr;
    QPlainTextEdit* M_DescricaoCompleta_NCM = nullptr;

    void Filtra();

protected:
    void buscar(bool forcar) override;
    void aoMoverLinha() override;
    bool teclasProprias(QKeyEvent* evento) override;
};

} // namespace pellurix
