/*
 * Builds Firebird statements from table, column and generator names, runs them and hands back a
 * query, a single value or a success flag. Statements are prepared by Cria_Query and bound and
 * executed by executar, both of which turn a driver error into an exception; Executa_Select joins
 * the two, and the MostraCampo functions reduce its result to one text. Names are concatenated
 * after exigirNomeSql, because a placeholder cannot stand for an identifier, while searched values
 * are bound. Abre_Query and Executa_SQL_Transacao answer a failed statement with an inactive query
 * or false, whereas RodaSqlGenerico and Executa_SQL_Comando let the exception reach the owner of
 * the transaction they were given.
 */
#include "shared/data/SqlGenerico.h"

#include "platform/Caminhos.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/data/DadosCad.h"
#include "shared/data/Transacao.h"
#include "shared/firebird/DriverFirebird.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/logs/LogDiversos.h"
#include "shared/mensagens/CursorOcupado.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <algorithm>
#include <iberror.h>

namespace pellurix {

namespace {
const QString kSemResultado = QStringLiteral("999999990123456789");

QString primeiroCampoComoTexto(QSqlQuery& consulta)
{
    // This fetch does more than test for a row: a gen_id in the select list takes effect here,
    // which MostraCampo_Gen and Ajusta_Generator depend on.
    if (!consulta.next())
        return {};
    return textoDoCampo(consulta, 0);
}

// The first field of the first row; when there is none, "0" for the rule "ZERO" and empty otherwise.
QString primeiroCampoOuVazio(const QString& sql, const QVariantList& valores, const QString& regraVazio)
{
    QSqlQuery consulta = Executa_Select(sql, valores);
    const QString resultado = primeiroCampoComoTexto(consulta);
    // A row whose field reads as empty text is treated like no row, so under "ZERO" both come back
    // as "0".
    if (!resultado.isEmpty())
        return resultado;
    return regraVazio == QLatin1String("ZERO") ? QStringLiteral("0") : QString();
}

// True means the box has been shown and the caller must give up, which both callers do by
// returning an empty text, even where the rule for absent values is "ZERO".
bool faltaColunaDePesquisa(const QString& coluna)
{
    if (!coluna.isEmpty())
        return false;
    ExibeMsg(QStringLiteral("Erro fatal de programaçao, nao funcao MostraCampo(), parametro sCampoDePesquisa nao pode "
                            "ser em branco !|entre em contato com o suporte técnico do sistema"),
        QStringLiteral("ERRO DE PROGRAMAÇAO"), MsgErro);
    return true;
}
} // namespace

// Expects a statement already prepared. The values are positional: valores[0] goes to the first
// question mark, valores[1] to the second, so their order must follow the text of the statement.
void executar(QSqlQuery& consulta, const QVariantList& valores)
{
    for (int i = 0; i < valores.size(); ++i)
        consulta.bindValue(i, valorParaVinculo(valores[i]));
    if (!consulta.exec())
        throw firebird::erroFirebird(consulta.lastError());
}

// Names, searched text and the extra condition, including any literal written inside it, are put
// in upper case, while the column is compared as stored. extra.sql is appended straight after the
// first comparison, so it must open with its own connective, such as "and".
QString MostraCampo(const QString& tabela, const QString& campoPesquisa, const QString& valorPesquisa,
    const QString& campoRetorno, const Condicao& extra, const QString& regraVazio)
{
    Verifica_Reconexao();
    const QString tab = tabela.toUpper();
    const QString coluna = campoPesquisa.toUpper();
    QString valor = valorPesquisa.toUpper();
    const QString retorno = campoRetorno.toUpper();
    if (faltaColunaDePesquisa(coluna))
        return {};
    // An empty search still runs the query, with this constant in place of the text.
    if (valor.isEmpty())
        valor = kSemResultado;
    if (retorno.isEmpty()) {
        ExibeMsg(QStringLiteral("Erro fatal de programaçao, nao funcao MostraCampo(), parametro sCampoRetorno deve ser "
                                "preenchido !|entre em contato com o suporte técnico do sistema"),
            QStringLiteral("ERRO DE PROGRAMAÇAO"), MsgErro);
        return {};
    }
    // These three become part of the statement's text, so the check has to come before the
    // concatenation.
    exigirNomeSql(tab);
    exigirNomeSql(coluna);
    exigirNomeSql(retorno);
    // A searched text longer than the column finds nothing: the data access casts it wide.
    const QString sql = QStringLiteral("Select ") + retorno + QStringLiteral(" From ") + tab + QLatin1Char('\n')
        + QStringLiteral("Where ") + coluna + QStringLiteral(" = ?\n ") + extra.sql.toUpper();
    try {
        // The searched value goes first because its question mark precedes those of the extra
        // condition.
        return primeiroCampoOuVazio(sql, QVariantList { valor } + valoresEmMaiusculas(extra.valores), regraVazio);
    } catch (const firebird::ErroFirebird& erro) {
        // A typed text that is no number, sought in a numeric column, names no row.
        if (!erro.tem(isc_convert_error))
            throw;
        return regraVazio == QLatin1String("ZERO") ? QStringLiteral("0") : QString();
    }
}

// The column is required even for Count, because the Where clause built below uses it. As in
// MostraCampo, extra.sql follows a complete condition and must bring its own connective.
QString MostraCampo_Agregado(const QString& tabela, const QString& campo, Agregado agregado, const Condicao& extra)
{
    Verifica_Reconexao();
    const QString tab = tabela.toUpper();
    const QString coluna = campo.toUpper();
    if (faltaColunaDePesquisa(coluna))
        return {};
    exigirNomeSql(tab);
    exigirNomeSql(coluna);
    QString sql;
    switch (agregado) {
    case Agregado::Max:
        sql = QStringLiteral("Select max(") + coluna + QStringLiteral(") from ") + tab;
        break;
    case Agregado::Min:
        sql = QStringLiteral("Select min(") + coluna + QStringLiteral(") from ") + tab;
        break;
    case Agregado::Count:
        // Together with the "is not null" filter below, this counts the rows where the column is
        // filled in, not all rows of the table.
        sql = QStringLiteral("Select count (*) from ") + tab;
        break;
    case Agregado::Sum:
        // The cast fixes the total at five decimal places, whatever the scale of the column.
        sql = QStringLiteral("Select Cast( sum(") + coluna + QStringLiteral(") as numeric(15,5)) from ") + tab;
        break;
    }
    sql += QStringLiteral("\nWhere (") + coluna + QStringLiteral(" is not null) \n ") + extra.sql.toUpper();
    // An aggregate without grouping yields one row even when nothing matches; if its field reads
    // as empty, "ZERO" makes the answer "0".
    return primeiroCampoOuVazio(sql, valoresEmMaiusculas(extra.valores), QStringLiteral("ZERO"));
}

// "VAZIO" is not tested anywhere here: every rule other than "ZERO" leaves an absent value as
// empty text.
QString MostraCampo_Txt(const QString& tabela, const QString& campoPesquisa, const QString& valorPesquisa,
    const QString& campoRetorno, const Condicao& extra)
{
    return MostraCampo(tabela, campoPesquisa, valorPesquisa, campoRetorno, extra, QStringLiteral("VAZIO"));
}

QString MostraCampo_Num(const QString& tabela, const QString& campoPesquisa, const QString& valorPesquisa,
    const QString& campoRetorno, const Condicao& extra)
{
    return MostraCampo(tabela, campoPesquisa, valorPesquisa, campoRetorno, extra, QStringLiteral("ZERO"));
}

QString MostraCampo_Max(const QString& tabela, const QString& campo, const Condicao& extra)
{
    return MostraCampo_Agregado(tabela, campo, Agregado::Max, extra);
}

QString MostraCampo_Min(const QString& tabela, const QString& campo, const Condicao& extra)
{
    return MostraCampo_Agregado(tabela, campo, Agregado::Min, extra);
}

QString MostraCampo_Sum(const QString& tabela, const QString& campo, const Condicao& extra)
{
    return MostraCampo_Agregado(tabela, campo, Agregado::Sum, extra);
}

QString MostraCampo_Count(const QString& tabela, const QString& campo, const Condicao& extra)
{
    return MostraCampo_Agregado(tabela, campo, Agregado::Count, extra);
}

// Each call uses up a number. Generators stand outside transaction control, so a rollback does not
// give it back and gaps are normal. RDB$DATABASE holds exactly one row, which makes gen_id run
// once.
QString MostraCampo_Gen(const QString& generator)
{
    Verifica_Reconexao();
    const QString nome = generator.toUpper();
    exigirNomeSql(nome);
    return primeiroCampoOuVazio(QStringLiteral("Select gen_id (") + nome + QStringLiteral(", 1 ) from RDB$DATABASE"),
        {}, QStringLiteral("ZERO"));
}

// Moves the generator by passo, backwards when it is negative. The answer is dropped, but the
// helper is still needed because it fetches the row.
void Ajusta_Generator(const QString& generator, int passo)
{
    const QString nome = generator.toUpper();
    exigirNomeSql(nome);
    primeiroCampoOuVazio(
        QStringLiteral("Select gen_id (") + nome + QStringLiteral(", %1 ) from RDB$DATABASE").arg(passo), {}, {});
}

qint64 Proximo_Codigo(const QString& tabela, const QString& coluna)
{
    exigirNomeSql(tabela);
    exigirNomeSql(coluna);
    // Pending events are delivered here, so other handlers on this thread may run before the
    // maximum is read.
    QCoreApplication::processEvents();
    QSqlQuery consulta
        = Executa_Select(QStringLiteral("Select Max(") + coluna + QStringLiteral(")Maior\nFrom ") + tabela);
    if (!consulta.next())
        return 1;
    // The number is only read, not reserved: until the caller's row is inserted and visible,
    // another call can get the same one.
    return decimalDoCampo(consulta, 0).parteInteira() + 1;
}

qint64 Proxima_Chave_Generator(const QString& generator, const QString& tabela, const QString& coluna)
{
    return Proximas_Chaves_Generator(generator, tabela, coluna, 1);
}

// Reserves a block of consecutive keys and returns the first. With the generator at 10, the
// highest key 25 and n = 3, the step is maxvalue(3, 25 + 3 - 10) = 18; the generator ends at 28
// and the answer is 26, for keys 26 to 28. With the generator at 40 the step is 3, it ends at 43
// and the answer is 41.
qint64 Proximas_Chaves_Generator(const QString& generator, const QString& tabela, const QString& coluna, int quantidade)
{
    exigirNomeSql(generator);
    exigirNomeSql(tabela);
    exigirNomeSql(coluna);
    // Zero or a negative quantity is taken as one key; otherwise the generator might not move and
    // the block would be empty.
    const int n = std::max(quantidade, 1);
    // One statement: past the highest key when behind it, else `n` steps; the block ends at the value answered.
    QSqlQuery consulta = Executa_Select(QStringLiteral("Select gen_id (") + generator + QStringLiteral(", maxvalue(")
        + QString::number(n) + QStringLiteral(", (select coalesce(max(") + coluna + QStringLiteral("), 0) from ")
        + tabela + QStringLiteral(") + ") + QString::number(n) + QStringLiteral(" - gen_id (") + generator
        + QStringLiteral(", 0 ))) from RDB$DATABASE"));
    // gen_id gives the last key of the block, so this steps back to the first; 0 means that no row
    // came back.
    return consulta.next() ? consulta.value(0).toLongLong() - n + 1 : 0;
}

// A step of 0 reads the generator without moving it. Zero, a negative value or no row is shown as
// "1".
QString Valor_Atual_Generator(const QString& generator)
{
    exigirNomeSql(generator);
    QSqlQuery consulta
        = Executa_Select(QStringLiteral("Select gen_id (") + generator + QStringLiteral(", 0 ) from RDB$DATABASE"));
    const qint64 valor = consulta.next() ? consulta.value(0).toLongLong() : 0;
    return valor > 0 ? QString::number(valor) : QStringLiteral("1");
}

void Incrementa_Generator(const QString& generator, int passo)
{
    exigirNomeSql(generator);
    // The generator moves when the row is fetched, not when the statement is executed.
    QSqlQuery consulta = Executa_Select(QStringLiteral("Select gen_id (") + generator + QStringLiteral(", ")
        + QString::number(passo) + QStringLiteral(" ) from RDB$DATABASE"));
    consulta.next();
}

// Raises the generator to minimo and never lowers it: at 42 with a minimum of 50 the step is 8, at
// 60 it is maxvalue(0, -10) = 0.
void Avanca_Generator_Ate(const QString& generator, qint64 minimo)
{
    exigirNomeSql(generator);
    // One statement: the step is worked out from the value the generator has at that very moment.
    QSqlQuery consulta = Executa_Select(QStringLiteral("Select gen_id (") + generator
            + QStringLiteral(", maxvalue(0, cast(? as bigint) - gen_id (") + generator
            + QStringLiteral(", 0 ))) from RDB$DATABASE"),
        { minimo });
    consulta.next();
}

// The query comes back executed but positioned before the first row, so the caller must call
// next() before reading a field.
QSqlQuery Executa_Select(const QString& sql, const QVariantList& valores)
{
    QSqlQuery consulta = Cria_Query(sql);
    executar(consulta, valores);
    return consulta;
}

// next() returns false both at the end of the rows and on a failed fetch; only lastError tells
// them apart. Loops that must not take a broken read for a complete one need this function.
bool proximaLinha(QSqlQuery& consulta)
{
    if (consulta.next())
        return true;
    if (consulta.lastError().isValid())
        throw firebird::erroFirebird(consulta.lastError());
    return false;
}

// Does not pass on a database error: an empty command or a failed one gives a query that is not
// active, so a caller who cares must test isActive().
QSqlQuery Abre_Query(const QString& sql, const QVariantList& valores)
{
    if (sql.isEmpty())
        return QSqlQuery();
    CursorOcupado cursor;
    try {
        return Executa_Select(sql, valores);
    } catch (const std::exception&) {
        return QSqlQuery();
    }
}

QSqlQuery Cria_Query(const QString& sql)
{
    QSqlQuery consulta(banco());
    // Has to be set before the statement is executed. Rows can then be read only once and in
    // order, without going back.
    consulta.setForwardOnly(true);
    if (!consulta.prepare(sql))
        throw firebird::erroFirebird(consulta.lastError());
    return consulta;
}

QVariant Consulta_Valor_SQL(const QString& sql, const QVariantList& valores)
{
    QSqlQuery consulta = Executa_Select(sql, valores);
    // A NULL (or no row at all) reads as an empty text, as the callers test it.
    if (!consulta.next() || consulta.isNull(0))
        return QString();
    // Keeps the type the driver gave it, unlike the MostraCampo functions, which answer with text.
    return consulta.value(0);
}

// Runs either the text itself or, when it carries the file marker, the contents of the file it
// names. It neither commits nor rolls back, and its only return value is true, since a failure
// leaves as an exception.
bool RodaSqlGenerico(const QString& sql, TDescTransacao& transacao, const QVariantList& valores)
{
    const TransacaoEmUso emUso(transacao);
    QString comando = sql;
    if (sql.toUpper().contains(QStringLiteral("#INI_ARQ_SQL_TXT#"))) {
        QString caminho = sql;
        caminho.remove(QStringLiteral("#INI_ARQ_SQL_TXT#")).remove(QStringLiteral("#FIM_ARQ_SQL_TXT#"));
        QFile arquivo(plataforma::caminhoLocal(caminho));
        if (!arquivo.open(QIODevice::ReadOnly))
            throw Erro(QStringLiteral("Não foi possível ler o arquivo de comandos SQL: ") + caminho);
        // The script file is read as Windows-1252 bytes, so one saved as UTF-8 would have its
        // accented letters altered.
        comando = deWin1252(arquivo.readAll());
    }
    const QString pasta = sessao().sPastaSistema;
    // While the marker file exists, the command is recorded with its values filled in. This
    // happens before it runs, so a statement that then fails is recorded too; the execution below
    // still binds the values.
    if (QFileInfo::exists(plataforma::caminhoLocal(pasta + QStringLiteral("GRAVA_SCRIPT_SQL.SIM"))))
        Grava_Valor_Ini(pasta + QStringLiteral("SQL_RodaSqlGenerico.SQL"), QStringLiteral("SQL"),
            QStringLiteral("Comando"), sqlComValores(comando, valores));
    QSqlQuery consulta = Cria_Query(comando);
    executar(consulta, valores);
    return true;
}

// Runs a write in a transaction of its own, from start to commit. Errors end here as a box and
// false, so a lock conflict does not reach Repete_Se_Conflito from this function.
bool Executa_SQL_Transacao(const QString& sql, const QString& rotulo)
{
    const QString maiusculo = sql.toUpper();
    // The words are sought anywhere in the text, so a Select that names a column such as
    // LAST_UPDATE also takes the transaction path.
    const bool escrita = maiusculo.contains(QStringLiteral("INSERT")) || maiusculo.contains(QStringLiteral("UPDATE"))
        || maiusculo.contains(QStringLiteral("DELETE")) || maiusculo.contains(QStringLiteral("ALTER"))
        || maiusculo.contains(QStringLiteral("CREATE"));
    // A read reports only whether it could be opened; its rows are discarded and a failure shows
    // no box.
    if (!escrita)
        return Abre_Query(sql).isActive();
    TDescTransacao transacao;
    if (!ConfigTransaNovo(transacao, rotulo))
        return false;
    try {
        QSqlQuery consulta = Cria_Query(sql);
        executar(consulta, {});
        // Inside the try on purpose of order: a commit that raises goes through the same rollback
        // and message as a failed statement.
        CommitTransa_Log(transacao, rotulo);
        return true;
    } catch (const std::exception& erro) {
        try {
            RoolBack_Log(transacao, rotulo);
        } catch (const std::exception&) {
            // the connection is gone; the message below says why the statement failed
        }
        ExibeMsg(QStringLiteral("Erro ao executar SQL! 27062016220416 \r\n") + textoDoErro(erro),
            QStringLiteral("Erro SQL"), MsgErro);
        return false;
    }
}

// Works inside the caller's transaction and leaves commit and rollback to the caller. A failure is
// logged with the statement and its values before it goes on.
void Executa_SQL_Comando(const QString& sql, TDescTransacao& transacao, const QVariantList& valores)
{
    const TransacaoEmUso emUso(transacao);
    try {
        QSqlQuery consulta = Cria_Query(sql);
        executar(consulta, valores);
    } catch (const std::exception& erro) {
        Grava_Log_Diversos(QStringLiteral("Erro ao executar comando SQL"),
            textoDoErro(erro) + QStringLiteral("\r\n") + sqlComValores(sql, valores));
        // Rethrows the same exception object, so a caller such as Repete_Se_Conflito can still
        // recognise a conflict by it.
        throw;
    }
}

// Works on a copy and swaps one character for one, so the length stays the same: D'AVILA becomes D
// AVILA.
QString Troca_Aspas_Por_Espaco(const QString& texto)
{
    QString r = texto;
    return r.replace(QLatin1Char('\''), QLatin1Char(' '));
}

QString Entre_Aspas_Duplas(const QString& texto)
{
    return QLatin1Char('"') + texto + QLatin1Char('"');
}

// Zero-based position of the first equal item, or -1 when there is none. The comparison is exact,
// so case and surrounding spaces count.
int Indice_Na_Lista_Texto(const QString& texto, const QStringList& lista)
{
    return int(lista.indexOf(texto));
}

bool Texto_Na_Lista(const QString& texto, const QStringList& lista)
{
    return Indice_Na_Lista_Texto(texto, lista) != -1;
}

bool Existe_Na_Lista_Texto(const QString& texto, const QStringList& lista)
{
    return Texto_Na_Lista(texto, lista);
}

} // namespace pellurix
