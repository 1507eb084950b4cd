#pragma once

#include <QString>

namespace pellurix {

// Keys the workstations change while they work (numbers handed out, markers of a state), each waiting for the
// others' changes: never kept by a unit of work's settings (Config_Fixada), always read afresh. A change of one
// of them alone leaves what a unit kept as it was. Matched in upper case.
bool Chave_Config_Viva(const QString& chave);

} // namespace pellurix
