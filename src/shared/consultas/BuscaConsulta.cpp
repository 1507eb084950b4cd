/*
 * Turns a search text into one step for a look-up: move to a row, run a statement, filter the rows
 * read, or nothing. Passo_Busca chooses by rule and only describes the step; it touches neither
 * the list nor the database. ModeloConsulta::localizar later tests rows against a Localizar step
 * through Confere_Localizacao, while text meant for LIKE goes through Escapa_Like and travels in
 * `valores`, one value per "?".
 */
#include "shared/consultas/BuscaConsulta.h"

#include "shared/numeros/Numeros.h"

#include <QRegularExpression>

namespace pellurix {

namespace {
Localizacao localizar(const QString& coluna, Comparacao comparacao, const QString& valor)
{
    return Localizacao { coluna, comparacao, valor };
}

// The order of the attempts is their priority: a later one counts only when the earlier ones found
// no row.
PassoBusca passoLocalizar(QList<Localizacao> tentativas)
{
    PassoBusca passo;
    passo.tipo = PassoBusca::Localizar;
    passo.tentativas = std::move(tentativas);
    return passo;
}

// One backslash reaches the database, the same character Escapa_Like puts in. The blanks at both
// ends keep the clause apart from what is joined to it.
const QString kEscape = QStringLiteral(" ESCAPE '\\' ");

// The typed text as a LIKE pattern: blanks become "%", so the words are found in their order; what the
// user typed is otherwise literal. The text is bound, never written into the statement.
QString padraoPalavras(const QString& texto)
{
    // Escaping has to come before the blanks are replaced, or the inserted "%" would be escaped as
    // well. "ana silva" gives "%ana%silva%", and "5% x" gives "%5\%%x%".
    QString padrao = Escapa_Like(texto);
    padrao.replace(QLatin1Char(' '), QLatin1Char('%'));
    return QLatin1Char('%') + padrao + QLatin1Char('%');
}
} // namespace

QString Escapa_Like(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        // The escape character is itself escaped, so a typed backslash stays literal. One pass
        // over the source keeps added backslashes from being escaped again: "a_b" gives "a\_b".
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

QString Prefixo_Like(const QString& padrao, bool comEscape)
{
    QString prefixo;
    for (qsizetype i = 0; i < padrao.size(); ++i) {
        const QChar c = padrao.at(i);
        if (c == QLatin1Char('%') || c == QLatin1Char('_'))
            break;
        // Skips the escape and takes the next character even if it is a wildcard: "AB\%C%D" gives
        // "AB%C" with comEscape, "AB\" without. A lone backslash at the end is kept as text.
        if (comEscape && c == QLatin1Char('\\') && i + 1 < padrao.size())
            ++i;
        prefixo += padrao.at(i);
    }
    return prefixo;
}

bool Texto_Inteiro(const QString& texto)
{
    // At least one digit is required and blanks are refused, so an empty text or " 12" does not
    // count as a number.
    static const QRegularExpression inteiro(QStringLiteral("^[+-]?[0-9]+$"));
    return inteiro.match(texto).hasMatch();
}

bool Confere_Localizacao(const Localizacao& l, const QString& linha)
{
    switch (l.comparacao) {
    case Comparacao::InteiroIgual: {
        bool ok1 = false;
        bool ok2 = false;
        // Compared by value, so "007" equals "7". Text that is no integer, or too large for 64
        // bits, matches nothing.
        const qint64 a = linha.trimmed().toLongLong(&ok1);
        const qint64 b = l.valor.trimmed().toLongLong(&ok2);
        return ok1 && ok2 && a == b;
    }
    case Comparacao::TextoIgual:
        return linha == l.valor;
    case Comparacao::Comeca:
        return linha.startsWith(l.valor);
    case Comparacao::NumeroIgual: {
        // Dots are dropped as thousands marks before reading, so "1.234,50" is read as "1234,50".
        // Either side being unreadable means no match.
        const auto a = lerNumero(QString(linha).remove(QLatin1Char('.')));
        const auto b = lerNumero(QString(l.valor).remove(QLatin1Char('.')));
        return a && b && *a == *b;
    }
    }
    return false;
}

PassoBusca Passo_Busca(const ParametrosBusca& p, const QString& texto, const QString& campoEscolhido, bool forcar)
{
    const bool vazio = texto.isEmpty();
    switch (p.regra) {
    case RegraBusca::CodigoOuNome:
        if (vazio && !p.buscaVazio)
            return {};
        // With buscaVazio an empty text fails this test and goes on to the name search, as a
        // prefix of length zero.
        if (Texto_Inteiro(texto))
            return passoLocalizar({ localizar(p.colunaCodigo, Comparacao::InteiroIgual, texto) });
        return passoLocalizar({ localizar(p.colunaNome, Comparacao::Comeca, texto) });
    case RegraBusca::NomeDepoisCodigo:
        if (vazio && !p.buscaVazio)
            return {};
        return passoLocalizar({ localizar(p.colunaNome, Comparacao::Comeca, texto),
            localizar(p.colunaCodigo, Comparacao::TextoIgual, texto) });
    case RegraBusca::CampoEscolhido:
        if (vazio && !p.buscaVazio)
            return {};
        return passoLocalizar({ localizar(campoEscolhido, Comparacao::Comeca, texto) });
    case RegraBusca::CampoEscolhidoNoBanco: {
        if (vazio && !forcar)
            return {};
        PassoBusca passo;
        passo.tipo = PassoBusca::Consultar;
        // A column name cannot be bound, so campoEscolhido is written into the statement and must
        // be a real column, not typed text. The base statement needs its WHERE already, since the
        // condition starts with AND.
        passo.sql = p.sqlBase + QStringLiteral(" AND ") + campoEscolhido + QStringLiteral(" LIKE ?") + kEscape
            + QStringLiteral(" Order By ") + campoEscolhido;
        passo.valores << padraoPalavras(texto);
        return passo;
    }
    case RegraBusca::PalavrasNoBanco: {
        // Words at blanks and commas; a trailing comma gives one more, empty word (which matches all).
        PassoBusca passo;
        passo.tipo = PassoBusca::Consultar;
        QString condicao;
        if (!vazio) {
            const QStringList palavras = texto.split(QRegularExpression(QStringLiteral("[ ,]")));
            QStringList partes;
            for (const QString& palavra : palavras) {
                partes << p.colunaNome + QStringLiteral(" LIKE ?") + kEscape;
                passo.valores << QLatin1Char('%') + Escapa_Like(palavra) + QLatin1Char('%');
            }
            condicao = QStringLiteral("and (") + partes.join(QStringLiteral("or ")) + QLatin1Char(')');
        }
        // The condition starts without a blank, so sqlBase has to end with one. An empty text adds
        // no condition and binds no value.
        passo.sql = p.sqlBase + condicao + QStringLiteral("  ") + p.sufixo + p.ordem;
        return passo;
    }
    case RegraBusca::ContemNaLista:
        if (texto.size() <= 3 && !forcar)
            return {};
        {
            PassoBusca passo;
            passo.tipo = PassoBusca::Filtrar;
            passo.coluna = p.colunaNome;
            passo.valor = texto;
            return passo;
        }
    case RegraBusca::CodigoDepoisTaxa:
        if (vazio && !p.buscaVazio)
            return {};
        // Typing "2" stops at a code such as "25" before the rates are looked at; the rate counts
        // only when no code begins with the text.
        return passoLocalizar({ localizar(p.colunaCodigo, Comparacao::Comeca, texto),
            localizar(p.colunaTaxa, Comparacao::NumeroIgual, texto) });
    case RegraBusca::PrefixoNumero:
        if (vazio && !p.buscaVazio)
            return {};
        return passoLocalizar({ localizar(p.colunaCodigo, Comparacao::Comeca, texto) });
    case RegraBusca::CodigoOuDescricaoNoBanco: {
        PassoBusca passo;
        passo.tipo = PassoBusca::Consultar;
        // Unlike the other rules, an empty text is not turned away here: it takes the LIKE branch
        // with the pattern "%%".
        if (Texto_Inteiro(texto)) {
            passo.sql = p.sqlBase + QStringLiteral(" and ") + p.colunaCodigo + QStringLiteral(" = ? ") + p.ordem;
            passo.valores << texto.toLongLong();
        } else {
            passo.sql
                = p.sqlBase + QStringLiteral(" and ") + p.colunaNome + QStringLiteral(" LIKE ?") + kEscape + p.ordem;
            passo.valores << QLatin1Char('%') + Escapa_Like(texto) + QLatin1Char('%');
        }
        return passo;
    }
    case RegraBusca::PrefixoNome:
        if (vazio)
            return {};
        return passoLocalizar({ localizar(p.colunaNome, Comparacao::Comeca, texto) });
    }
    return {};
}

} // namespace pellurix
