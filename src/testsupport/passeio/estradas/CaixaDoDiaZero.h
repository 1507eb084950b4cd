#pragma once

#include <QDate>
#include <QStringList>
#include <functional>

// Day 0's bookings that need the shop's register of their date open: the "LOJA" register's next shift opened for them
// when none was open (the manager's own when registers are per operator), and closed after them.
namespace pellurix::passeio {

QStringList noCaixaDoDiaZero(const QDate& dia, const QString& oque, const std::function<QStringList()>& lancar);

} // namespace pellurix::passeio
