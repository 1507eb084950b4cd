/*
 * Cuts the text of an upgrade step into statements in one left-to-right scan, and finds by pattern
 * the tables such statements touch. The scan drops comments, copies quoted runs untouched and
 * closes a statement at the terminator then in force; closing it switches the terminator, refuses
 * the statement or adds it to the list. Errors leave as Erro, so a caller gets the whole list or
 * none of it.
 */
#include "shared/atualizacao/ComandosPasso.h"

#include "shared/core/Erros.h"

#include <QRegularExpression>

namespace pellurix {

namespace {

// Statements a step cannot hold, by their first words.
bool proibido(const QString& comando)
{
    // Anchored at the first word, so a COMMIT later in a statement, as in ON COMMIT DELETE ROWS,
    // passes, and so does SET GENERATOR. It relies on fechar handing over trimmed text with the
    // comments already gone.
    static const QRegularExpression proibidos(
        QStringLiteral("^(COMMIT|ROLLBACK|CONNECT|SET\\s+(TRANSACTION|NAMES|SQL\\s+DIALECT|AUTODDL)|"
                       "(CREATE|DROP)\\s+DATABASE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return proibidos.match(comando).hasMatch();
}

// "SET TERM x": the new terminator, or empty when the statement is something else.
QString novoTerminador(const QString& comando)
{
    // The old terminator has been cut off by the time this runs: "SET TERM ^ ;" arrives as "SET
    // TERM ^" and gives "^", and later "SET TERM ; ^" gives ";".
    static const QRegularExpression setTerm(
        QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = setTerm.match(comando);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString trecho(const QString& comando)
{
    QString s = comando.simplified();
    return s.length() > 80 ? s.left(77) + QStringLiteral("...") : s;
}

} // namespace

QStringList Comandos_Do_Passo(const QString& texto)
{
    QStringList comandos;
    QString terminador = QStringLiteral(";");
    QString atual;
    const qsizetype n = texto.size();
    qsizetype i = 0;
    // Empties atual before any check, so the next statement starts clean. A stray ";;" adds
    // nothing, and SET TERM is consumed here because it is an isql command, not SQL for the
    // server.
    const auto fechar = [&]() {
        const QString comando = atual.trimmed();
        atual.clear();
        if (comando.isEmpty())
            return;
        if (const QString novo = novoTerminador(comando); !novo.isEmpty()) {
            terminador = novo;
            return;
        }
        if (proibido(comando))
            throw Erro(
                QStringLiteral("Um passo de atualização é uma só transação e não pode conter: ") + trecho(comando));
        comandos << comando;
    };
    while (i < n) {
        const QChar c = texto[i];
        if (c == QLatin1Char('-') && texto.mid(i, 2) == QLatin1String("--")) {
            // Stops on the line break, not after it: the break is then copied as a separator, so
            // the words on either side of the comment do not join.
            const qsizetype fim = texto.indexOf(QLatin1Char('\n'), i);
            i = fim < 0 ? n : fim;
            continue;
        }
        if (c == QLatin1Char('/') && texto.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype fim = texto.indexOf(QLatin1String("*/"), i + 2);
            if (fim < 0)
                throw Erro(QStringLiteral("Comentário sem fim no passo de atualização: ") + trecho(atual));
            atual += QLatin1Char(' ');
            i = fim + 2;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote inside is the quote itself: the text goes on.
            qsizetype j = i + 1;
            for (;;) {
                j = texto.indexOf(c, j);
                if (j < 0)
                    throw Erro(
                        QStringLiteral("Aspas sem fim no passo de atualização: ") + trecho(atual + texto.mid(i)));
                // For 'a''b' starting at 0, the quote at 2 is followed by another, so the search
                // resumes at 4 and ends at 5.
                if (j + 1 < n && texto[j + 1] == c) {
                    j += 2;
                    continue;
                }
                break;
            }
            atual += texto.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        // Tested after comments and quotes, so a terminator inside either ends nothing. Being
        // compared at its full length, it may have several characters.
        if (texto.mid(i, terminador.size()) == terminador) {
            fechar();
            i += terminador.size();
            continue;
        }
        atual += c;
        ++i;
    }
    if (!atual.trimmed().isEmpty())
        throw Erro(QStringLiteral("Comando sem \"") + terminador + QStringLiteral("\" no fim do passo de atualização: ")
            + trecho(atual));
    return comandos;
}

// The lookahead after UPDATE keeps "UPDATE OR INSERT INTO X" from yielding a table named OR; that
// form has its own alternative, which yields X. Names come out in order of first appearance.
QStringList Tabelas_Dos_Comandos(const QStringList& comandos)
{
    // Anywhere in the statement: the statements of a PSQL body change rows too.
    static const QRegularExpression alvo(
        QStringLiteral(
            R"re(\b(?:INSERT\s+INTO|UPDATE(?!\s+OR\b)|DELETE\s+FROM|MERGE\s+INTO|ALTER\s+TABLE|UPDATE\s+OR\s+INSERT\s+INTO|)re"
            R"re(CREATE\s+(?:UNIQUE\s+)?(?:ASC(?:ENDING)?\s+|DESC(?:ENDING)?\s+)?INDEX\s+"?\w+"?\s+ON)\s+"?([A-Za-z_$][\w$]*)"?)re"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList tabelas;
    for (const QString& comando : comandos) {
        for (auto it = alvo.globalMatch(comando); it.hasNext();) {
            const QString tabela = it.next().captured(1).toUpper();
            if (!tabelas.contains(tabela))
                tabelas << tabela;
        }
    }
    return tabelas;
}

} // namespace pellurix
