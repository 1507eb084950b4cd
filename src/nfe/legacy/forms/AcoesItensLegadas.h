#pragma once

#include "nfe/entry/NotaEntrada.h"

#include <QObject>
#include <functional>

class QFrame;
class QLineEdit;
class QWidget;

namespace pellurix {

// The item services of the previous screen's items tab: the barcode reader's loop ("Alt+B"), the name's
// complement (Ctrl+4) and the product's renaming panel (pnAltNomeProd). The rules are the shared item
// cores'; `linhaAtual` gives the item row the user is on (-1 for none).
class AcoesItensLegadas : public QObject {
public:
    AcoesItensLegadas(QWidget* pagina, nfe::NotaEntrada& nota, std::function<int()> linhaAtual,
        std::function<void()> atualizar);
    // The buttons, for the page's layout.
    QWidget* barra() const { return m_barra; }
    void lerCodigosBarras();
    void complementarNome();
    void abrirRenomear();

private:
    void fecharRenomear();

    QWidget* m_pagina;
    nfe::NotaEntrada& m_nota;
    std::function<int()> m_linhaAtual;
    std::function<void()> m_atualizar;
    QWidget* m_barra = nullptr;
    QFrame* m_renomear = nullptr;
    QLineEdit* m_nomeAntigo = nullptr;
    QLineEdit* m_nomeNovo = nullptr;
    int m_linhaRenomeada = -1;
    bool m_avisarNomeLongo = true;
};

} // namespace pellurix
