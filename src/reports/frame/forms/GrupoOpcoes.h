/*
 * Shows a column of radio buttons whose button-group ids are their item positions, so the checked
 * id is the index the screen reads. A user's click and a call to escolhe both end in the
 * aoEscolher callback, which may be left unset.
 */
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>

// A titled group of exclusive options, its item index as the screens read it.
namespace pellurix::relatorios {

class GrupoOpcoes : public QGroupBox {
public:
    GrupoOpcoes(const QString& nome, const QString& titulo, const QStringList& itens, QWidget* pai)
        : QGroupBox(titulo, pai)
        , m_botoes(this)
    {
        setObjectName(nome);
        auto* coluna = new QVBoxLayout(this);
        for (int i = 0; i < itens.size(); ++i) {
            auto* b = new QRadioButton(itens.at(i), this);
            m_botoes.addButton(b, i);
            coluna->addWidget(b);
        }
        // Without an initial choice indice() would give -1. The list therefore needs at least one
        // item.
        m_botoes.button(0)->setChecked(true);
        connect(&m_botoes, &QButtonGroup::idClicked, this, [this](int) {
            if (aoEscolher)
                aoEscolher();
        });
    }
    int indice() const { return m_botoes.checkedId(); }
    void escolhe(int indice)
    {
        // setChecked does not emit idClicked, so the callback is called by hand; it runs even when
        // this option was already chosen.
        m_botoes.button(indice)->setChecked(true);
        if (aoEscolher)
            aoEscolher();
    }
    std::function<void()> aoEscolher;

private:
    QButtonGroup m_botoes;
};

} // namespace pellurix::relatorios
