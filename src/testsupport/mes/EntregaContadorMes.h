#pragma once

#include "testsupport/ServidorSmtpTeste.h"

#include <QDate>
#include <QStringList>

// The month's XML delivered to the accountant by e-mail, as the owner sends it at month end.
namespace pellurix::mes {

inline constexpr char kEmailContador[] = "contador@escritorio.test";

// Every kind of the period sent from the shop's sender account (account 1, pointed at the mail peer on day 0),
// then checked by what the peer received: one message to the accountant whose attachment holds each NF-e and
// NFC-e the database holds authorised or cancelled in the period, once, each cancellation with its event, and
// no other note. `hoje` is the day it is sent. The failures; empty when delivered.
QStringList entregarXmlsAoContador(
    const ServidorSmtpTeste& smtp, const QDate& inicio, const QDate& fim, const QDate& hoje);

} // namespace pellurix::mes
