#pragma once

#include "nfe/entry/GravacaoItemNF.h"
#include "shared/forms/FormularioBase.h"

class QLineEdit;

// The item editor's base dialogs: the differentiated PIS/COFINS base and the ICMS base (the PIS/COFINS CST
// table is the shared TF_NF999_PisCofins). F12 (or OK) confirms.
namespace pellurix {

class TF_NF010_Dados_Entra_PisCofins : public FormularioBase {
    Q_OBJECT
public:
    // The bases shown first; after OK, bases() answers the typed ones. `zerar` is what "Quero Zerar a Base de
    // Cálculo" does to the item (CST 08 and zero rates) before the dialog confirms.
    TF_NF010_Dados_Entra_PisCofins(
        const nfe::BasesPisCofins& iniciais, std::function<void()> zerar, QWidget* pai = nullptr);
    nfe::BasesPisCofins bases() const { return m_bases; }

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void ler();
    nfe::BasesPisCofins m_bases;
    QLineEdit* m_pis = nullptr;
    QLineEdit* m_cofins = nullptr;
};

class TF_NF010_Dados_Entra_BC_ICMS : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_NF010_Dados_Entra_BC_ICMS(const Decimal& inicial, QWidget* pai = nullptr);
    Decimal base() const;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    QLineEdit* m_base = nullptr;
};

} // namespace pellurix
