#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// The search rules of the registry look-ups, without their window: what a change of the search text
// does to the list. A rule either moves the current row to the first row that matches (nothing is
// filtered out), asks the database again with a condition whose values are bound, or filters the rows
// already read. The look-up form carries the answer out.
namespace pellurix {

enum class RegraBusca {
    CodigoOuNome, // A: a whole number goes to that integer code, any other text to the first name beginning with it
    NomeDepoisCodigo, // B: the first name beginning with the text, else the code equal to it (as text)
    CampoEscolhido, // C: the first row whose chosen field begins with the text; sorted by that field
    CampoEscolhidoNoBanco, // D: asked of the database, chosen field containing the words in order
    PalavrasNoBanco, // E: asked of the database, name containing any of the words
    ContemNaLista, // F: rows whose name contains the text, once it has more than three characters
    CodigoDepoisTaxa, // G: the first code beginning with the text, else the rate equal to it
    PrefixoNumero, // H: the first number (text) beginning with the text
    PrefixoNome, // the first name beginning with the text (units of measure)
    CodigoOuDescricaoNoBanco, // asked of the database: a whole number is the code, other text within the name
};

// How a row is compared with the search text.
enum class Comparacao {
    InteiroIgual, // the column read as an integer equals the text read as one
    TextoIgual, // the column's text equals the text exactly
    Comeca, // the column's text begins with the text (exact case)
    NumeroIgual, // the column read as a number equals the text read as a number (decimal comma)
};

struct Localizacao {
    QString coluna;
    Comparacao comparacao = Comparacao::Comeca;
    QString valor;
};

struct PassoBusca {
    enum Tipo {
        Nada, // the list stays as it is
        Localizar, // move to the first row of the first attempt that finds one
        Consultar, // run `sql` with `valores` and show its rows
        Filtrar, // keep the rows whose `coluna` contains `valor`
    };
    Tipo tipo = Nada;
    QList<Localizacao> tentativas;
    QString sql;
    QVariantList valores;
    QString coluna;
    QString valor;
};

// What the look-up knows to run a rule.
struct ParametrosBusca {
    RegraBusca regra = RegraBusca::CodigoOuNome;
    QString colunaCodigo; // A, B, G, H
    QString colunaNome; // A, B, E, F, PrefixoNome
    QString colunaTaxa; // G
    bool buscaVazio = false; // an emptied text is searched too ("empty too")
    QString sqlBase; // D, E: the member's statement, to which the condition is added
    QString ordem; // D, E: the order after the condition (" Order By GR_CTA.NOME ")
    QString sufixo; // E: added after the condition, before the order (the account-type filter)
};

// The step of a change of the text; `campoEscolhido` is the column chosen by the radio group (C, D).
// `forcar`: the search asked for by a button or an option, which runs rule D on an empty text too.
PassoBusca Passo_Busca(
    const ParametrosBusca& parametros, const QString& texto, const QString& campoEscolhido = {}, bool forcar = false);

// The typed text as a LIKE pattern taken literally: "%", "_" and "\\" are escaped for ESCAPE '\\'.
QString Escapa_Like(const QString& texto);

// The text every match of a LIKE pattern starts with: the pattern up to its first wildcard ("%" or "_"), a "\\" taking
// the next character as it is where the pattern is written for ESCAPE '\\'. Compared by STARTING WITH beside the LIKE,
// it lets the column's index find the matches: a LIKE's pattern passed as a value is never looked up by index, and
// the search reads the whole register.
QString Prefixo_Like(const QString& padrao, bool comEscape);

// True when the text is a whole number (digits, maybe a sign), as rule A reads it.
bool Texto_Inteiro(const QString& texto);

// True when the value of a row passes the comparison.
bool Confere_Localizacao(const Localizacao& localizacao, const QString& textoDaLinha);

} // namespace pellurix
