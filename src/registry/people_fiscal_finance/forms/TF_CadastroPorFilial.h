#pragma once

#include "shared/forms/TF_CadastroPadrao.h"

#include <QVariant>
#include <optional>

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

    void LimpaCampos() override;
    void BtnNovoClick() override;

    QLineEdit* C_CodFilial = nullptr;
    QLineEdit* C_NomeFilial = nullptr;

protected:
    struct LinhaEscolhida {
        QVariant chave;
        int filial = 0;
    };
    // The row picked in the register's look-up (its key and branch), the fields cleared for it; nothing
    // without the right to look up or when the look-up was closed.
    std::optional<LinhaEscolhida> escolherNaConsulta();

private:
    int m_filial = 0;
};

} // namespace pellurix
