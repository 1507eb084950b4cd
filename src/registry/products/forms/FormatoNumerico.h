#pragma once

#include <QStyledItemDelegate>

namespace pellurix {

// Product grids: prices with thousands points and up to four decimals; stock as whole numbers, zero blank.
class FormatoNumerico : public QStyledItemDelegate {
public:
    FormatoNumerico(bool estoque, QObject* pai);
    QString displayText(const QVariant& valor, const QLocale& local) const override;

private:
    bool m_estoque;
};

} // namespace pellurix
