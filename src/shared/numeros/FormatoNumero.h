#pragma once

#include "shared/core/Decimal.h"

#include <QString>

// Display of numbers: picture masks, the money and quantity masks the configuration selects, and the
// automatic choice of decimals for amounts ("MONET") and quantities ("QTDE").
namespace pellurix {

// Picture mask: "0" a digit always shown, "#" a digit shown when significant, "." the decimal place
// (written ","), a "," before it switches thousands points on. Rounds half away from zero.
// formatarComMascara(1234.5, ",##0.00") == "1.234,50".
QString formatarComMascara(const Decimal& valor, const QString& mascara);

QString Mascara_Moeda(); // ",##0.00", ",##0.000" or ",##0.0000" by Geral-Formato_Moeda_Monetaria
int Casas_Decimais_Moeda(); // 2, 3 or 4 by the same key
QString Mascara_Qtde_Documento(const QString& tipoDocumento); // "0", "0.00" or "0.000"
// The quantity format of the printed documents by the same keys: "GRAFICO" "#0;(0)", "#,0.00;(#,0.00)" or
// "#,0.000;(#,0.000)"; "TEXTO" "0", ",0.00" or ",0.000"; empty for an unknown code or mode.
QString Formato_Qtde_Documento(const QString& tipoDocumento, const QString& modo);
// The same, keeping the caller's format for an unknown code or mode.
QString Formato_Qtde_Documento(const QString& tipoDocumento, const QString& modo, const QString& formatoAtual);

QString Formata_Valor_Casas(int casas, const Decimal& valor);
QString Formata_Valor_Duas_Casas(const Decimal& valor);
// "0.00", padded on the left to the width with at most 21 blanks; never cut.
QString Formata_Valor_Alinhado(int largura, const Decimal& valor);
QString Formata_Numero_Alinhado(const QString& numero, const QString& mascara);

QString FormatNumAuto(const QString& tipo, const Decimal& valor);
QString FormatNumAuto_Arred(const QString& tipo, const Decimal& valor);
QString FormatNumAuto_Casas(const QString& tipo, int casas, const Decimal& valor);
QString FormatNumAuto_Mascara(const QString& tipo, int casas, const Decimal& valor);
int Conta_Casas_Decimais(const QString& valor);
QString Retorna_Mascara_Decimais(const QString& valor, const QString& decMin, const QString& decMax);

// Normalises a typed amount: "1.234,5" -> "1234,50", "" -> "0,00", "-5" -> "5,00"; with the flag four
// places at most, with thousands points ("2,123456" -> "2,1235"). A text that is no number raises Erro.
QString Formata_Valor_Decimal(const QString& valor, bool quatroCasas);

// One field of a fixed-width file: "TXT" left-aligned with blanks, "NUM" zero-padded, an empty "NUM" all
// blanks; a longer value is not cut.
QString Formata_Campo_Largura(const QString& tipo, const QString& valor, int largura);
// The field at that position and length of the last line of the record code (bank return files). Raises
// Erro when the file cannot be read.
QString Le_Campo_Arquivo_Posicional(const QString& arquivo, const QString& registro, int posicao, int tamanho);

} // namespace pellurix
