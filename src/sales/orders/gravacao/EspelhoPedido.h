#pragma once

#include <QString>

// The plain-text mirror of a saved order or quote, for support: one file per save under
// "LogPellu\Espelho_Pedidos\Ano<yyyy>_Mes<mm>_Dia<dd>\", named number + the first free letter + ".txt".
// The program never reads it back; a failure to write it never undoes the save.
namespace pellurix {

struct ContextoGravacao;

// The file name chosen (without folder), or empty after a failure (the save goes on without it). The
// failure text, when there is one, goes to `erro` for the caller to tell after its unit of work.
QString GravaEspelho(const ContextoGravacao& contexto, bool inclusao, QString* erro = nullptr);

} // namespace pellurix
