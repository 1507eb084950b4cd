#pragma once

#include "shared/core/Decimal.h"

#include <QLineEdit>

namespace pellurix {

// The amount edit of the forms: a line edit whose display format is written as a width, a point and a
// number of decimals ("10.2"); its value is the exact decimal it shows.
class TRealEdit : public QLineEdit {
public:
    explicit TRealEdit(QWidget* parent = nullptr);

    QString DisplayFormat() const { return m_formato; }
    void setDisplayFormat(const QString& formato) { m_formato = formato; }
    // Decimals of the display format ("10.2" -> 2).
    int casasExibidas() const;

    // The typed amount ("1.234,56" reads 1234.56); 0 when the text is no number.
    Decimal Value() const;
    // Shows the value with the decimals of the display format.
    void setValue(const Decimal& valor);

private:
    QString m_formato = QStringLiteral("10.2");
};

} // namespace pellurix
