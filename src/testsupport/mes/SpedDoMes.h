#pragma once

#include "testsupport/sefaz/SefazTeste.h"

#include <QDate>
#include <QStringList>

// The month's SPED Fiscal. The file takes only notes authorised in production: the shop issues its NF-e and NFC-e
// in production, against the same tax-authority double, which serves both environments (its suppliers' notes
// come in homologation).
namespace pellurix::mes {

// The double's production services beside the homologation ones in the installation's services table.
QStringList servirProducao(const teste::SefazTeste& sefaz, const QString& tabelaServicos);

// Each fiscal XML under the folders given, as last written on the date it carries (emission, event or
// voiding): the month's clock is fixed while the file system's is not, and the program picks a period's
// files by their last write. The failures.
QStringList datarXmlsDoMes(const QStringList& pastas);

struct SpedGerado {
    QString arquivo; // empty when not made
    QStringList falhas;
};

// The EFD ICMS/IPI of branch 1 for the period, as the accountant runs it: the taxpayer's and accountant's
// data filled in, the first step, the ICMS assessment as the screen calculates it, the closing step.
SpedGerado gerarSpedDoMes(const QDate& inicio, const QDate& fim);

} // namespace pellurix::mes
