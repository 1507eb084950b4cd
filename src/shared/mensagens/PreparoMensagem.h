#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// The parts of the message box that need no window: the text as it is shown, the default-answer
// markers, and the custom button descriptions "Caption|FontName|FontSize|FontColor|ATALHO|Hint".
namespace pellurix {

// The text of a call ready for the box.
struct TextoPreparado {
    QString texto; // markers removed, decoded from UTF-8 when it was UTF-8
    QString padrao; // "SIM", "NAO" or empty: the answer of the Enter key
    QString rotuloPadrao; // "(ENTER para SIM)", "(ENTER para NAO)" or empty
};

// Removes the marker "#*DEFAULT=NAO*#" (or, when absent, "#*DEFAULT=SIM*#") and decodes a UTF-8 text.
// A blank text comes back as it is, without default.
TextoPreparado Prepara_Texto_Mensagem(const QString& texto);

// The text as the memo holds it: every piece between "|" on its own line after a line break, so the
// memo begins with an empty line; a "|" at the very end adds no line. Blank texts give an empty memo.
QString Texto_Do_Memo(const QString& texto);

// Trims the blanks and control characters at both ends.
QString Apara_Controles(const QString& texto);

// ATALHO field of a description -> virtual-key code: "ENTER" 13, "ESC" 27, "F1".."F12" 112..123,
// "#<code>-<label>" the code; anything else 0. A malformed F or # form throws Erro (conversion).
int Codigo_Tecla_Atalho(const QString& atalho);
// ATALHO field -> the label shown on the button: "ENTER", "ESC", "F12", the label of the # form; or empty.
QString Texto_Tecla_Atalho(const QString& atalho);
// The character after the first "&" of a caption (not when "&" is last); a null QChar otherwise.
QChar Letra_Acelerador(const QString& caption);

// The hint of a description's fields: from the sixth field on, every non-blank field is one line,
// each followed by a line break; empty when there is no sixth field or it is blank.
QString Hint_Da_Especificacao(const QStringList& campos);

// Texts of the box when a description does not follow the pattern.
QString Texto_Erro_Especificacao();
QString Texto_Erro_Especificacao(const QString& mensagemConversao);

// The answers a box of this kind can give: the keys and buttons it shows.
QList<int> Respostas_Possiveis(int tipo, const QStringList& botoes);

} // namespace pellurix
