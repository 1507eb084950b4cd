#pragma once

#include "shared/core/Sessao.h"

#include <QString>

namespace pellurix {

// Field checks: the control a failed client check wants focused ("C_CPF_CGC", "C_InscEst" ...), the
// kind of date edit the next date check looks at ("MASKEDIT" or "DBEDIT"), and the character sets of the
// field cleaning before electronic invoices (set by the main form when it is shown).
struct ValidacaoCampos {
    QString sCampoFoco;
    QString _sTipoDeValidacao;
    QString sCaracteresPermitidos;
    QString sCaracteresIndesejaveis;
};

inline ValidacaoCampos& validacaoCampos()
{
    return estadoDaSessao<ValidacaoCampos>();
}

} // namespace pellurix
