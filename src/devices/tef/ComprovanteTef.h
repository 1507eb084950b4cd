#pragma once

#include <QString>

// The TEF receipts of a sale, after its coupon closed: each approved transaction printed in two copies on
// a linked receipt (or, after a failure the operator retries, on one management report) and confirmed as
// soon as it is out; in presentation mode on the plain printer port.
namespace pellurix::tef {

// 1 all printed and confirmed (or nothing to print); 0 failed. An empty coupon number prints on a
// management report.
int TEF_ImprimeComprovante(int chaveVenda, const QString& numeroCupom, bool impressoraFiscal);
bool TEF_ImprimeComprovanteLPT(const QString& numeroCupom);

// The plain printer port's file ("LPT1" under the Windows-path root); tests read it.
QString portaComprovanteLpt();

} // namespace pellurix::tef
