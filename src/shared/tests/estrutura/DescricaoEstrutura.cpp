/*
 * Reads a Firebird database's system tables and turns them into a sorted list of text lines, then
 * compares two such lists. The description is built in passes that depend on one another: index
 * columns are collected first, index names are worked out from them, and constraint names from the
 * index names. Each statement goes through one helper that returns its rows as trimmed texts, so
 * the passes address fields by their position in the SELECT. The comparison works on whole lines,
 * so a change to one attribute of an object shows as one line on each side.
 */
#include "shared/tests/estrutura/DescricaoEstrutura.h"

#include "shared/firebird/DriverFirebird.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace pellurix {

namespace {

// Every row of the statement, its fields as trimmed texts.
QList<QStringList> linhas(const QSqlDatabase& db, const QString& sql)
{
    // Forward-only is enough because the rows are read once and copied out.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A failed statement throws instead of giving no rows, which would read as a database without
    // those objects.
    if (!q.exec(sql))
        throw firebird::erroFirebird(q.lastError());
    QList<QStringList> resultado;
    while (q.next()) {
        // System names are stored padded with blanks; untrimmed, they would match neither the
        // prefixes nor the map keys used later. A null field becomes an empty text.
        QStringList campos;
        for (int i = 0; i < q.record().count(); ++i)
            campos << q.value(i).toString().trimmed();
        resultado << campos;
    }
    return resultado;
}

// Firebird numbers the names it makes up in order of creation, so the same object can be INTEG_7
// in one database and INTEG_12 in another. The test is by prefix and case-sensitive, which suits
// system names stored in capitals.
bool nomeInventado(const QString& nome)
{
    return nome.startsWith(QLatin1String("RDB$")) || nome.startsWith(QLatin1String("INTEG_"));
}

} // namespace

// Throws when one of the statements fails, so a caller gets a whole description or none. The order
// of the blocks matters only for indexes before constraints; the final sort settles the order of
// the lines.
QStringList Descreve_Estrutura(const QSqlDatabase& db)
{
    QStringList d;

    // Views are rows of the same system table and differ here by their source, which is empty for
    // a plain table. The COALESCE on the system flag keeps rows where it is null, which count as
    // the user's own.
    for (const QStringList& r : linhas(db,
             QStringLiteral("SELECT RDB$RELATION_NAME, COALESCE(RDB$RELATION_TYPE, 0), "
                            "CAST(RDB$VIEW_SOURCE AS VARCHAR(8000)) FROM RDB$RELATIONS "
                            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        d << QStringLiteral("TABELA %1 tipo=%2 visao=%3").arg(r[0], r[1], r[2]);

    // A column's type lives in its domain: an implicit one (RDB$nnn) is described by what it holds.
    QMap<QString, QList<std::pair<int, QString>>> colunas;
    // The COALESCE pairs take the column's own collation, nullability and default first and fall
    // back to the domain's. The fields are read below by number, from r[0] (table) to r[14]
    // (computed source), so a change to the SELECT list must be carried into those indexes.
    for (const QStringList& r : linhas(db,
             QStringLiteral("SELECT RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME, COALESCE(RF.RDB$FIELD_POSITION, 0), "
                            "F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SUB_TYPE, 0), F.RDB$FIELD_LENGTH, "
                            "COALESCE(F.RDB$FIELD_SCALE, 0), COALESCE(F.RDB$FIELD_PRECISION, 0), "
                            "COALESCE(F.RDB$CHARACTER_LENGTH, 0), COALESCE(F.RDB$CHARACTER_SET_ID, -1), "
                            "COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID, -1), "
                            "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
                            "CAST(COALESCE(RF.RDB$DEFAULT_SOURCE, F.RDB$DEFAULT_SOURCE) AS VARCHAR(2000)), "
                            "RF.RDB$FIELD_SOURCE, CAST(F.RDB$COMPUTED_SOURCE AS VARCHAR(4000)) "
                            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                            "WHERE COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0"))) {
        // Only a domain with a name of its own is shown; for a made-up one the field stays empty,
        // since its number would differ between equal databases.
        const QString dominio = nomeInventado(r[13]) ? QString() : r[13];
        const QStringList campos = { r[1], QStringLiteral("tipo=") + r[3] + QLatin1Char('/') + r[4],
            QStringLiteral("tam=") + r[5], QStringLiteral("esc=") + r[6], QStringLiteral("prec=") + r[7],
            QStringLiteral("car=") + r[8], QStringLiteral("cs=") + r[9], QStringLiteral("col=") + r[10],
            QStringLiteral("notnull=") + r[11], QStringLiteral("padrao=") + r[12], QStringLiteral("dominio=") + dominio,
            QStringLiteral("calculo=") + r[14] };
        // The stored position travels beside the text only to sort by; it is not written out.
        colunas[r[0]].append({ r[2].toInt(), campos.join(QLatin1Char(' ')) });
    }
    // Columns get their rank within the table, not the stored position, which can have gaps after
    // a column was dropped: positions 0, 2 and 5 come out as #0, #1 and #2. The column text is
    // inserted last, so a percent sign in a default or computed source is not taken for a place
    // marker.
    for (auto it = colunas.begin(); it != colunas.end(); ++it) {
        auto lista = it.value();
        std::sort(lista.begin(), lista.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (int i = 0; i < lista.size(); ++i)
            d << QStringLiteral("COLUNA %1 #%2 %3").arg(it.key()).arg(i).arg(lista[i].second);
    }

    // Implicit domains are left out because their content is already in the line of the column
    // that uses them.
    for (const QStringList& r : linhas(db,
             QStringLiteral("SELECT RDB$FIELD_NAME, RDB$FIELD_TYPE, COALESCE(RDB$FIELD_SUB_TYPE, 0), RDB$FIELD_LENGTH, "
                            "COALESCE(RDB$FIELD_SCALE, 0), COALESCE(RDB$NULL_FLAG, 0), "
                            "CAST(RDB$DEFAULT_SOURCE AS VARCHAR(2000)), CAST(RDB$VALIDATION_SOURCE AS VARCHAR(4000)) "
                            "FROM RDB$FIELDS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                            "AND RDB$FIELD_NAME NOT STARTING WITH 'RDB$'")))
        d << QStringLiteral("DOMINIO %1").arg(r.join(QLatin1Char(' ')));

    // Indexes: a made-up name becomes "<table>(<columns>)".
    QMap<QString, QStringList> segmentos;
    // The ORDER BY matters here: columns are appended as they come, and (A,B) is a different index
    // from (B,A).
    for (const QStringList& r :
        linhas(db,
            QStringLiteral("SELECT S.RDB$INDEX_NAME, S.RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS S "
                           "JOIN RDB$INDICES I ON I.RDB$INDEX_NAME = S.RDB$INDEX_NAME "
                           "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY S.RDB$INDEX_NAME, S.RDB$FIELD_POSITION")))
        segmentos[r[0]] << r[1];
    // Kept in a list because it is walked twice: once to settle every name, once to write the
    // lines.
    const QList<QStringList> indices = linhas(db,
        QStringLiteral("SELECT RDB$INDEX_NAME, RDB$RELATION_NAME, COALESCE(RDB$UNIQUE_FLAG, 0), "
                       "COALESCE(RDB$INDEX_TYPE, 0), COALESCE(RDB$INDEX_INACTIVE, 0), "
                       "CAST(RDB$EXPRESSION_SOURCE AS VARCHAR(4000)), RDB$FOREIGN_KEY FROM RDB$INDICES "
                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    // Must be complete before the lines are written, since a foreign key's index refers to another
    // index that may come later in the rows.
    QHash<QString, QString> nomeIndice;
    for (const QStringList& r : indices) {
        const QString conteudo
            = r[1] + QLatin1Char('(') + segmentos.value(r[0]).join(QLatin1Char(',')) + r[5] + QLatin1Char(')');
        // For example, RDB$PRIMARY3 on column CODIGO of table CLIENTES becomes "CLIENTES(CODIGO)".
        // An expression index has no segments, so its expression source fills the parentheses
        // instead.
        nomeIndice.insert(r[0], nomeInventado(r[0]) ? conteudo : r[0]);
    }
    // An index that serves no foreign key has an empty r[6], which is not in the map, so its
    // reference comes out empty. All texts are passed in one call, so a percent sign inside an
    // expression is not read as a marker.
    for (const QStringList& r : indices)
        d << QStringLiteral("INDICE %1 %2(%3%4) unico=%5 desc=%6 inativo=%7 referencia=%8")
                 .arg(nomeIndice.value(r[0]), r[1], segmentos.value(r[0]).join(QLatin1Char(',')), r[5], r[2], r[3],
                     r[4], nomeIndice.value(r[6]));

    // Constraints (NOT NULL is the column's nullability above).
    const QList<QStringList> restricoes = linhas(db,
        QStringLiteral("SELECT C.RDB$CONSTRAINT_NAME, C.RDB$CONSTRAINT_TYPE, C.RDB$RELATION_NAME, C.RDB$INDEX_NAME, "
                       "RC.RDB$CONST_NAME_UQ, RC.RDB$UPDATE_RULE, RC.RDB$DELETE_RULE, "
                       "(SELECT FIRST 1 CAST(T.RDB$TRIGGER_SOURCE AS VARCHAR(8000)) FROM RDB$CHECK_CONSTRAINTS CC "
                       "  JOIN RDB$TRIGGERS T ON T.RDB$TRIGGER_NAME = CC.RDB$TRIGGER_NAME "
                       "  WHERE CC.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME) "
                       "FROM RDB$RELATION_CONSTRAINTS C "
                       "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = C.RDB$RELATION_NAME "
                       "LEFT JOIN RDB$REF_CONSTRAINTS RC ON RC.RDB$CONSTRAINT_NAME = C.RDB$CONSTRAINT_NAME "
                       "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND C.RDB$CONSTRAINT_TYPE <> 'NOT NULL'"));
    // A made-up name becomes the constraint's kind plus its index, as in "PRIMARY KEY
    // CLIENTES(CODIGO)". A check has no index, so the lookup falls back to the table and the
    // condition. FIRST 1 in the query above is needed because a check is stored as more than one
    // trigger with the same source, and the subquery may return one row only.
    QHash<QString, QString> nomeRestricao;
    for (const QStringList& r : restricoes)
        nomeRestricao.insert(r[0],
            nomeInventado(r[0]) ? r[1] + QLatin1Char(' ') + nomeIndice.value(r[3], r[2] + QLatin1Char(' ') + r[7])
                                : r[0]);
    // A second walk, because a foreign key names the constraint it references and that one may
    // come later in the rows.
    for (const QStringList& r : restricoes)
        d << QStringLiteral("RESTRICAO %1 %2 %3 indice=%4 referencia=%5 atualizacao=%6 exclusao=%7 condicao=%8")
                 .arg(nomeRestricao.value(r[0]), r[1], r[2], nomeIndice.value(r[3]), nomeRestricao.value(r[4]), r[5],
                     r[6], r[7]);

    // The initial value and the step are definition; the current value is left out, so the amount
    // of data in a database does not change its description.
    for (const QStringList& r : linhas(db,
             QStringLiteral("SELECT RDB$GENERATOR_NAME, COALESCE(RDB$INITIAL_VALUE, 0), "
                            "COALESCE(RDB$GENERATOR_INCREMENT, 1) FROM RDB$GENERATORS "
                            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        d << QStringLiteral("GERADOR %1 inicio=%2 passo=%3").arg(r[0], r[1], r[2]);

    // Triggers written by hand (those of check constraints are described with their constraint).
    for (const QStringList& r : linhas(db,
             QStringLiteral("SELECT T.RDB$TRIGGER_NAME, T.RDB$RELATION_NAME, T.RDB$TRIGGER_TYPE, "
                            "COALESCE(T.RDB$TRIGGER_SEQUENCE, 0), COALESCE(T.RDB$TRIGGER_INACTIVE, 0), "
                            "CAST(T.RDB$TRIGGER_SOURCE AS VARCHAR(8000)) FROM RDB$TRIGGERS T "
                            "WHERE COALESCE(T.RDB$SYSTEM_FLAG, 0) = 0 AND NOT EXISTS (SELECT 1 FROM "
                            "RDB$CHECK_CONSTRAINTS CC WHERE CC.RDB$TRIGGER_NAME = T.RDB$TRIGGER_NAME)")))
        d << QStringLiteral("GATILHO %1").arg(r.join(QLatin1Char(' ')));
    // The source text is compared as written, so a difference in spacing or comments inside a body
    // counts as a difference.
    for (const QStringList& r : linhas(db,
             QStringLiteral("SELECT RDB$PROCEDURE_NAME, CAST(RDB$PROCEDURE_SOURCE AS VARCHAR(8000)) "
                            "FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        d << QStringLiteral("PROCEDIMENTO %1").arg(r.join(QLatin1Char(' ')));
    for (const QStringList& r : linhas(db,
             QStringLiteral("SELECT RDB$FUNCTION_NAME, CAST(RDB$FUNCTION_SOURCE AS VARCHAR(8000)) "
                            "FROM RDB$FUNCTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        d << QStringLiteral("FUNCAO %1").arg(r.join(QLatin1Char(' ')));
    for (const QStringList& r : linhas(db,
             QStringLiteral("SELECT RDB$EXCEPTION_NAME, RDB$MESSAGE FROM RDB$EXCEPTIONS "
                            "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")))
        d << QStringLiteral("EXCECAO %1").arg(r.join(QLatin1Char(' ')));

    // The statements for tables, domains, constraints and the rest give no order, so without this
    // sort two equal databases could list their lines differently.
    d.sort();
    return d;
}

// Returns an empty text when each line of one list is also in the other. Order and repeats are not
// compared: a line present twice in one list and once in the other gives no difference.
QString Diferencas_Estrutura(const QStringList& a, const QStringList& b)
{
    // The sets serve only for lookup; the lists are walked so that the output keeps their sorted
    // order.
    const QSet<QString> ca(a.begin(), a.end());
    const QSet<QString> cb(b.begin(), b.end());
    QStringList so_a;
    QStringList so_b;
    for (const QString& l : a) {
        if (!cb.contains(l))
            so_a << l;
    }
    for (const QString& l : b) {
        if (!ca.contains(l))
            so_b << l;
    }
    QString texto;
    if (!so_a.isEmpty())
        texto += QStringLiteral("só no primeiro:\n  ") + so_a.join(QStringLiteral("\n  ")) + QLatin1Char('\n');
    if (!so_b.isEmpty())
        texto += QStringLiteral("só no segundo:\n  ") + so_b.join(QStringLiteral("\n  ")) + QLatin1Char('\n');
    return texto;
}

} // namespace pellurix
