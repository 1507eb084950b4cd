/*
 * Fills a combo box with code lists and keeps arrow keys from changing a closed one. The mouse
 * handlers and the destructor maintain one flag in the shared EstadoInterface, so it tells whether
 * the mouse is over a combo, not which one. Items carry code and description in one text, and
 * Codigo_Antes_Do_Traco takes the code out again.
 */
#include "shared/forms/TComboBox.h"

#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/EstadoInterface.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace pellurix {

TComboBox::TComboBox(QWidget* pai)
    : QComboBox(pai)
{
}

TComboBox::~TComboBox()
{
    // A combo can be destroyed under the mouse without a leave event, which would leave the shared
    // flag true. When the mouse is elsewhere the flag is left alone, since another combo may have
    // set it.
    if (underMouse())
        estadoInterface().bMouseSobreCombo = false;
}

void TComboBox::enterEvent(QEnterEvent* evento)
{
    estadoInterface().bMouseSobreCombo = true;
    QComboBox::enterEvent(evento);
}

void TComboBox::leaveEvent(QEvent* evento)
{
    estadoInterface().bMouseSobreCombo = false;
    QComboBox::leaveEvent(evento);
}

void TComboBox::keyPressEvent(QKeyEvent* evento)
{
    const bool seta = evento->key() == Qt::Key_Up || evento->key() == Qt::Key_Down;
    // Alt with an arrow still reaches QComboBox, which opens the list, and so do the arrows once
    // the list is open.
    if (seta && !(evento->modifiers() & Qt::AltModifier) && !view()->isVisible()) {
        // A closed list keeps its choice.
        evento->accept();
        return;
    }
    QComboBox::keyPressEvent(evento);
}

void TComboBox::Carrega_Medidas()
{
    clear();
    QSqlQuery q = Executa_Select(QStringLiteral("Select * From MEDIDAS"));
    while (q.next())
        addItem(q.value(QStringLiteral("MEDIDA")).toString());
}

void TComboBox::Carrega_Medidas_Nome()
{
    clear();
    QSqlQuery q = Executa_Select(QStringLiteral("Select * From MEDIDAS"));
    while (q.next())
        addItem(q.value(QStringLiteral("MEDIDA")).toString() + QStringLiteral(" - ")
            + q.value(QStringLiteral("NOME")).toString());
}

void TComboBox::Carrega_CSOSN()
{
    // Nothing is cleared first, so a second call would list the ten codes twice.
    addItems({
        QStringLiteral("101 - Tributada pelo Simples Nacional com permissão de crédito"),
        QStringLiteral("102 - Tributada pelo Simples Nacional sem permissão de crédito"),
        QStringLiteral("103 - Isenção do ICMS no Simples Nacional para faixa de receita bruta"),
        QStringLiteral("201 - Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por "
                       "substituição tributária"),
        QStringLiteral("202 - Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por "
                       "substituição tributária"),
        QStringLiteral("203 - Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança do ICMS "
                       "por substituição tributária"),
        QStringLiteral("300 - Imune"),
        QStringLiteral("400 - Não tributada pelo Simples Nacional"),
        QStringLiteral("500 - ICMS cobrado anteriormente por substituição tributária (substituído) ou por "
                       "antecipação"),
        QStringLiteral("900 - Outros"),
    });
}

void TComboBox::Carrega_CST()
{
    addItems({
        QStringLiteral("000 - Tributada integralmente"),
        QStringLiteral("010 - Tributada e com cobrança do ICMS por subst. tributária"),
        QStringLiteral("020 - Com redução de base de cálculo"),
        QStringLiteral("030 - Isento ou não tributada e com cobrança do ICMS por subst. tributária"),
        QStringLiteral("040 - Isento"),
        QStringLiteral("041 - Não tributada"),
        QStringLiteral("050 - Com suspensão"),
        QStringLiteral("051 - Com Diferimento"),
        QStringLiteral("060 - ICMS cobrado anteriormente por subst. tributária"),
        QStringLiteral("070 - Com Redução de Base Cálculo e Cobrança do icms por subst. Tributária"),
        QStringLiteral("090 - Outras"),
    });
}

QString Codigo_Antes_Do_Traco(const QString& item)
{
    // "101 - Tributada" gives "101". The first dash counts, so a code must not contain one: "A-1 -
    // X" gives "A".
    const qsizetype traco = item.indexOf(QLatin1Char('-'));
    return traco < 0 ? QString() : item.left(traco).trimmed();
}

} // namespace pellurix
