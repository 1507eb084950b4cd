#pragma once

#include <QString>

// Small routines the finance and fiscal-printer screens share.
namespace pellurix {

// The text cut into lines of `largura` characters (a line break within width + 1 characters ends a line
// early), at most `maximo` lines (0: no limit), each followed by LF and, with `completar`, padded with blanks
// to the width. CR LF counts as LF; an empty text gives a single LF.
QString Quebra_Texto_Linhas(const QString& texto, int largura, int maximo, bool completar);

QString IIf_Texto(bool condicao, const QString& seVerdadeiro, const QString& seFalso);

// True when PLANOS_PG has the plan (a code reading as 0 counts as missing); with `mensagem` a missing plan is
// told.
bool Valida_Codigo_Plano(const QString& plano, bool mensagem);

} // namespace pellurix
