#pragma once

#include "shared/core/Decimal.h"

#include <QString>
#include <QStringList>

namespace pellurix {

// "Dados gravados com sucesso ! Deseja incluir novo registro ?" - true on "Sim".
bool Pergunta_Incluir_Novo(const QString& titulo);

// value x percent / 100, exactly; 0 when either text is blank (or not a number). Texts as typed:
// "1.234,56".
Decimal Calcula_Percentual(const QString& valor, const QString& percentual);

// One line per file matching the mask (a path with wildcards, "C:\Pasta\*.xml"), names starting with
// "." skipped. With both dates "00/00/00" only the names; otherwise files last written from the first
// to the last date (inclusive) as "BYTES:<13 digits> DT_ULTIMA_ALT:... DT_CRIACAO:... DT_ACESSO:...
// NOME:<name>". A date that cannot be read raises Erro.
QStringList Lista_Arquivos_Memo(const QString& dataInicial, const QString& dataFinal, const QString& mascara);

} // namespace pellurix
