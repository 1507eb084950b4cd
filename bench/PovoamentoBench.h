#pragma once

// Filling the bench database with many rows by set statements, not one insert a row.
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "testsupport/NumerosSql.h"

#include <QString>

namespace pellurix::bench {

// One statement in its own committed unit.
inline void executar(const QString& sql)
{
    UnidadeDeTrabalho unidade;
    RodaSqlGenerico(sql, unidade);
    unidade.commit();
}

using teste::numerosAte;
using teste::numerosSql;

} // namespace pellurix::bench
