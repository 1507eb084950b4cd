#pragma once

#include "shared/forms/TF_CadastroPadrao.h"

class QLineEdit;

// A register whose rows belong to a branch: the branch of the row shown and its name, read-only, below
// the fields (the logged branch for a new row).
namespace pellurix {

class TF_CadastroPorFilial : public TF_CadastroPadrao {
    Q_OBJECT
public:
    explicit TF_CadastroPorFilial(DefinicaoCadastro definicao, QWidget* pai = nullptr);

    int filial() const { return m_filial; }
    void mostrarFilial(int filial);

    QLineEdit* C_CodFilial = nullptr;
    QLineEdit* C_NomeFilial = nullptr;

private:
    int m_filial = 0;
};

} // namespace pellurix
