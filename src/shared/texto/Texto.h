#pragma once

#include <QString>
#include <QStringList>

// Plain text routines of the system: padding and columns, digit and letter filters, removers, marker
// extraction and delimited lists. Positions are 1-based where a routine takes one; "blank" is the space
// character; padding routines that cut keep the FIRST characters. Texts are the system's Windows-1252
// characters held in QString (the file and database edges convert), so every table here is written with
// the characters themselves.
namespace pellurix {

// Trimming of the system: the leading and trailing characters whose code is 32 or less.
QString aparar(const QString& texto);
QStringView aparar(QStringView texto);
// Case changes of the system: only the letters a-z / A-Z change; accented letters keep their case.
QString maiusculas(const QString& texto);
QString minusculas(const QString& texto);
inline bool ehDigito(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Padding, alignment and repetition
QString Completa_Zeros_Esquerda(const QString& texto, int largura);
QString Completa_Espacos_Esquerda(const QString& texto, int largura);
QString Alinha_Direita(const QString& texto, int largura);
QString Completa_Espacos_Direita(const QString& texto, int largura);
QString Alinha_Esquerda(const QString& texto, int largura);
// The fill is repeated (largura - length of texto) times whatever its length, then the text is cut.
QString Completa_Esquerda(const QString& preenchimento, const QString& texto, int largura);
QString Completa_Direita(const QString& preenchimento, const QString& texto, int largura);
QString Preenche_Direita(const QString& texto, const QString& preenchimento, int largura);
// Never cuts: a text as long as the width or longer comes back unchanged.
QString Centraliza_Espacos(const QString& texto, int largura);
QString Centraliza_Texto(const QString& texto, int largura);
QString Repete_Texto(const QString& texto, int vezes);

// Filters and tests
QString Somente_Digitos(const QString& texto);
QString Extrai_Digitos(const QString& texto);
// The digits, "0" when there is none; with largura > 0 zero-padded on the left and cut to the width.
QString Somente_Numeros_Zeros(const QString& texto, int largura);
QString Somente_Letras(const QString& texto);
// Every word capitalised: the first character and each one after a blank upper case, the others lower case;
// only the letters A to Z change ("JOÃO" gives "JoÃo").
QString Primeiras_Maiusculas(const QString& texto);
QString Extrai_Numeros_e_Virgula(const QString& texto);
bool Somente_Numeros(const QString& texto); // not empty and all digits
bool Todos_Digitos(const QString& texto); // all digits; true for an empty text (Contem_So_Digitos)
bool Texto_So_Digitos(const QString& texto); // the trimmed text is all digits; true when empty
bool E_Inteiro_Com_Sinal(const QString& texto); // blanks removed: [digit|+|-] digits*; true when empty
bool Somente_Digitos_Lista(const QString& texto);

// Removers and replacers
QString Retira_Espacos(const QString& texto);
QString Remove_Espacos_Esquerda(const QString& texto);
QString Remove_Espacos_Direita(const QString& texto);
QString Retira_Zeros_Esquerda(const QString& texto);
// When the text holds a ".", all of them go and the result is trimmed; otherwise it is returned as it is.
QString Remove_Pontos(const QString& texto);
QString Remove_Virgulas(const QString& texto);
QString Remove_Virgulas_Pontos_Barras(const QString& texto);
// A "character" of more than one character removes nothing.
QString Remove_Caractere(const QString& texto, const QString& caractere);
// Removes until no occurrence is left, also those formed by an earlier removal.
QString Remove_Texto(const QString& parte, const QString& texto);
QString Remove_Pontuacao(const QString& texto);
// Longest entries first, so "ANDAR" goes before "AND" can break it apart.
QString Remove_Textos(const QString& texto, const QStringList& lista);
QString Troca_Texto(const QString& texto, const QString& antigo, const QString& novo);
QString Troca_Barras_Por_Hifen(const QString& texto);
QString Troca_Especiais_Por_Ponto(const QString& texto);
QString Zero_Se_Vazio(const QString& texto);
QString Vazio_Para_Zero(const QString& texto);

// Extraction and lists
// The text after the start marker up to the end marker (markers found without regard to case).
QString Copia_Apos_Marcador(const QString& texto, const QString& marcadorInicio, const QString& marcadorFim);
QString Texto_Apos_Ultimo_Ponto(const QString& texto);
void Concatena_Com_Separador(const QString& item, QString& lista, const QString& separador);
QString Texto_Entre_Pipes(const QString& texto);
// Lists stored as "|101|102|" (or with the broken bar "¦").
bool Esta_Na_Lista(const QString& item, const QString& lista);

} // namespace pellurix
