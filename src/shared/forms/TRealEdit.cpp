/*
 * Right-aligned amount edit that stores no number: reading parses the shown text, writing formats
 * into it.
 */
#include "shared/forms/TRealEdit.h"

#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"

namespace pellurix {

TRealEdit::TRealEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

int TRealEdit::casasExibidas() const
{
    const qsizetype ponto = m_formato.indexOf(QLatin1Char('.'));
    return ponto < 0 ? 0 : int(Converte_Texto_Inteiro(m_formato.mid(ponto + 1)));
}

Decimal TRealEdit::Value() const
{
    QString s = text();
    // Points are dropped as thousands separators, so "1.234,56" is parsed as "1234,56".
    s.remove(QLatin1Char('.'));
    return Converte_Texto_Float(s);
}

void TRealEdit::setValue(const Decimal& valor)
{
    const int casas = casasExibidas();
    // Format "10.2" gives the mask "0.00".
    setText(formatarComMascara(
        valor, casas > 0 ? QStringLiteral("0.") + QString(casas, QLatin1Char('0')) : QStringLiteral("0")));
}

} // namespace pellurix
