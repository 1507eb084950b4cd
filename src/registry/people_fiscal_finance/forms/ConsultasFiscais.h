#pragma once

#include "shared/forms/TF_ConsultaCadastro.h"

// The look-ups of the fiscal registers: ICMS rates of the logged branch, natures of operation, and the
// CFOP look-up (TF_Cons_NatOper, in its own file).
namespace pellurix {

// A search text that reads as an integer finds the first record number beginning with it; any other
// text the first state beginning with it.
class TF_Cons_AliqICMS : public TF_ConsultaCadastro {
    Q_OBJECT
public:
    explicit TF_Cons_AliqICMS(QWidget* pai = nullptr);

protected:
    void buscar(bool forcar) override;
};

// The natures offered for new documents; more than two characters find the first code, else the first
// description, beginning with them. F12 searches every nature for the text anywhere in code or description.
class TF_Cons_NatOperacao : public TF_ConsultaCadastro {
    Q_OBJECT
public:
    explicit TF_Cons_NatOperacao(QWidget* pai = nullptr);

    void Filtrar();

protected:
    void buscar(bool forcar) override;
    bool teclasProprias(QKeyEvent* evento) override;
};

void registrarConsultasFiscais();

} // namespace pellurix
