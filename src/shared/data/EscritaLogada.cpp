/*
 * Builds and runs inserts, updates and deletes inside the caller's transaction, leaving traces
 * around them when logging is on. A table argument may carry log instructions, which separarAlvo
 * splits off; names are checked by exigirNomeSql, texts are cleaned by valorLimpo, and marcador
 * turns values into placeholders and bindings. InsereRegisto, AlteraRegistro, ExcluiRegistro and
 * InsercaoLogada then meet in escrever, which logs, executes and logs again, while AlteraColunas
 * executes directly and leaves no trace. Bindings are positional, so they must be collected in the
 * order their placeholders appear in the statement.
 */
#include "shared/data/EscritaLogada.h"

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "platform/Sistema.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/logs/LogDiversos.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QFile>
#include <QSqlQuery>
#include <optional>

namespace pellurix {

namespace {
// A text that contains one of these whole markers keeps the matching character; the marker itself
// is cut out before the text is stored.
const QString kForcarAspas = QStringLiteral("|FORCAR_ACEITACAO_DE_ASPAS_DUPLAS=SIM|");
const QString kForcarCrase = QStringLiteral("|FORCAR_ACEITACAO_DE_CRASE_SOLTO=SIM|");

// The values index the two name tables in nomeOperacaoLog, so their order must match.
enum class Operacao { Insere, Altera, Exclui };

// The table argument split into its parts.
struct AlvoEscrita {
    QString tabela;
    // Not empty means the operation log is wanted, and with it the statement's text with its
    // values.
    QString arquivoLog;
    // Labels the log lines of this write; empty when the argument gives none.
    QString idLinha;
};

// "ARQ_LOG=VENDAS.LOG|L12|PEDIDOS" gives arquivoLog "VENDAS.LOG", idLinha "L12" and tabela
// "PEDIDOS". A plain "PEDIDOS" has no bar, so lastIndexOf answers -1, the cut starts at 0 and the
// whole text is the table.
AlvoEscrita separarAlvo(const QString& argumento)
{
    AlvoEscrita alvo;
    alvo.tabela = argumento.mid(argumento.lastIndexOf(QLatin1Char('|')) + 1);
    const int marca = argumento.indexOf(QStringLiteral("ARQ_LOG="), 0, Qt::CaseInsensitive);
    if (marca >= 0) {
        // 8 is the length of "ARQ_LOG=".
        const int inicio = marca + 8;
        const int barra1 = argumento.indexOf(QLatin1Char('|'), inicio);
        // A length of -1 takes the rest of the text, for an argument that ends without another
        // bar.
        alvo.arquivoLog = argumento.mid(inicio, barra1 < 0 ? -1 : barra1 - inicio);
        if (barra1 >= 0) {
            const int barra2 = argumento.indexOf(QLatin1Char('|'), barra1 + 1);
            alvo.idLinha = argumento.mid(barra1 + 1, barra2 < 0 ? -1 : barra2 - barra1 - 1);
        }
    }
    return alvo;
}

// Removes the characters that the system keeps out of stored texts, telling the user once the
// transaction ends; the markers that let a character through are always removed.
QVariant valorLimpo(const QVariant& valor, const QString& coluna, const QString& tabela, Operacao operacao)
{
    // Numbers, dates and ExpressaoSql values pass untouched; only plain texts are cleaned.
    if (valor.metaType().id() != QMetaType::QString)
        return valor;
    // Both markers hold a '|': a text with none of the three characters has nothing to take out.
    const QString& original = *static_cast<const QString*>(valor.constData());
    // The original variant goes back as it came, so a null text stays null instead of becoming an
    // empty one.
    if (!original.contains(QLatin1Char('"')) && !original.contains(QLatin1Char('`'))
        && !original.contains(QLatin1Char('|')))
        return valor;
    QString texto = original;
    const bool insere = operacao == Operacao::Insere;
    const QString acao
        = insere ? QStringLiteral(" ao inserir dados na tabela ") : QStringLiteral(" ao alterar dados na tabela ");
    // The marker has to be looked for before it is removed below. CASA "SOL" followed by the
    // marker is stored as CASA "SOL"; without the marker it becomes CASA SOL.
    if (texto.contains(QLatin1Char('"')) && !texto.contains(kForcarAspas)) {
        // Deferred because a box shown here would hold the transaction, and the rows it has
        // locked, for as long as the user takes to answer.
        Avisa_Apos_Transacao(QStringLiteral("Foi encontrado o caractere [\"] (aspastas dupla) |no campo ") + coluna
                + acao + tabela + QStringLiteral(".|") + texto + QLatin1Char('|')
                + (insere ? QStringLiteral("Este caractere será excluído. Favor usar aspas simples(apóstrofo) ou |")
                          : QStringLiteral("Este caractere será excluído. Favor usar aspas simples ou |"))
                + QStringLiteral("acento agudo, exemplo : CONDOMINIO PLAZA D´ORO.|"),
            QStringLiteral("CARACTERE INDESEJÁVEL AO BANCO DE DADOS"), MsgErro);
        texto.remove(QLatin1Char('"'));
    }
    texto.remove(kForcarAspas);
    if (texto.contains(QLatin1Char('`')) && !texto.contains(kForcarCrase)) {
        Avisa_Apos_Transacao(QStringLiteral("Foi encontrado o caractere [`] (CRASE SOLTO) |no campo ") + coluna + acao
                + tabela + QStringLiteral(".|") + texto + QLatin1Char('|')
                + QStringLiteral("Este caractere será excluído. Favor usar aspas simples (apóstrofo)(acento agudo "
                                 "solto), exemplo : CONDOMINIO PLAZA D´ORO.|"),
            QStringLiteral("CARACTERE INDESEJÁVEL AO BANCO DE DADOS"), MsgErro);
        texto.remove(QLatin1Char('`'));
    }
    texto.remove(kForcarCrase);
    return texto;
}

// Inlines expressions written in code and collects the values to bind.
QString marcador(const QVariant& valor, QVariantList& vinculos)
{
    // The expression's text enters the statement as it is, and its own values join the list at
    // this point. With text "QTDE + ?" and value 3, the 3 takes the place among the bindings that
    // its "?" takes in the statement.
    if (valor.metaType() == QMetaType::fromType<ExpressaoSql>()) {
        const auto expressao = valor.value<ExpressaoSql>();
        vinculos += expressao.valores;
        return expressao.texto;
    }
    // Bound apart from the SQL text, so apostrophes in a value need no escaping.
    vinculos << valor;
    return QStringLiteral("?");
}

// The switch is read at the first write of each transaction: a change made elsewhere is seen by the next
// save, and a save of a thousand rows does not pay two extra queries per row.
bool scriptLogLigado(const TDescTransacao& transacao)
{
    static quint32 transacaoLida = 0;
    static bool ligado = false;
    // Only the last transaction is remembered, so alternating between two reads the setting at
    // each switch. Identifier 0 names no particular transaction and is read every time.
    if (transacao.IdTransacao == 0 || transacao.IdTransacao != transacaoLida) {
        // Anything but exactly "S" means off. The identifier is stored after this read, so a read
        // that throws is tried again at the next write.
        ligado = Le_Config_Salvar_Logs_Scripts() == QLatin1String("S");
        transacaoLida = transacao.IdTransacao;
    }
    return ligado;
}

QString nomeOperacaoLog(Operacao operacao, bool inicio)
{
    static const char* const inicios[]
        = { "Inicio Insere (TRANSA=", "Inicio Altera (TRANSA=", "Inicio Exclui (TRANSA=" };
    // Padded to the width of "Inicio " so that the start and end lines align in the log.
    static const char* const fins[] = { "Fim    Insere (TRANSA=", "Fim    Altera (TRANSA=", "Fim    Exclui (TRANSA=" };
    return QString::fromLatin1((inicio ? inicios : fins)[int(operacao)]);
}

void linhasLogOperacao(
    const AlvoEscrita& alvo, Operacao operacao, bool inicio, const TDescTransacao& transacao, const QString& sqlLog)
{
    if (alvo.arquivoLog.isEmpty())
        return;
    // A row "L12" is logged as "L12a" before the statement and "L12b" after it; an "a" with no "b"
    // shows a statement that did not finish.
    Grava_Log_Diversos(
        { { alvo.idLinha + (inicio ? QStringLiteral("a") : QStringLiteral("b")),
              nomeOperacaoLog(operacao, inicio) + QString::number(transacao.IdTransacao) + QLatin1Char(')') },
            { QString(), QString() }, { QString(), sqlLog.trimmed() } });
}

// Steps shared by the three writes: logs around the statement, the statement in the caller's transaction.
bool escrever(const AlvoEscrita& alvo, Operacao operacao, const QString& sql, const QVariantList& vinculos,
    TDescTransacao& transacao, QSqlQuery* preparada = nullptr)
{
    // Put in use before the switch is read and held until the function returns, so that the
    // setting's query and the statement both run in the caller's transaction.
    const TransacaoEmUso emUso(transacao);
    const bool scriptLog = scriptLogLigado(transacao);
    // Writing the values into the text costs time on every row, so it is done only when one of the
    // logs will use it.
    const QString sqlLog = scriptLog || !alvo.arquivoLog.isEmpty() ? sqlComValores(sql, vinculos) : QString();
    const QString opScript = operacao == Operacao::Exclui ? QStringLiteral("EXC") : QStringLiteral("ALT");
    // A delete gets its single script entry here, before it runs. Inserts and updates, both filed
    // under ALT, get TENTATIVA here and EXECUTADO once the statement has run, which still does not
    // mean committed: the caller may roll back.
    if (scriptLog)
        Grava_Log_Script(operacao == Operacao::Exclui ? QStringLiteral("EXECUTADO") : QStringLiteral("TENTATIVA"),
            alvo.tabela, opScript, sqlLog, transacao);
    linhasLogOperacao(alvo, operacao, true, transacao, sqlLog);
    if (preparada) {
        // The prepared query already holds the statement; sql then serves only the logs.
        executar(*preparada, vinculos);
    } else {
        QSqlQuery consulta = Cria_Query(sql);
        executar(consulta, vinculos);
    }
    linhasLogOperacao(alvo, operacao, false, transacao, sqlLog);
    if (operacao != Operacao::Exclui && scriptLog)
        Grava_Log_Script(QStringLiteral("EXECUTADO"), alvo.tabela, opScript, sqlLog, transacao);
    // There is no false answer: a failed statement must arrive as an exception, which also skips
    // the closing log entries.
    return true;
}
} // namespace

namespace {
QString sqlDeInsercao(const QString& tabela, const QStringList& colunas, const QStringList& marcadores)
{
    // For PEDIDOS with CODIGO and NOME this gives "Insert Into PEDIDOS(", "CODIGO,NOME)", "Values
    // (" and "?,?)" on four lines.
    return QStringLiteral("Insert Into ") + tabela + QStringLiteral("(\n") + colunas.join(QLatin1Char(','))
        + QStringLiteral(")\nValues (\n") + marcadores.join(QLatin1Char(',')) + QLatin1Char(')');
}
} // namespace

bool InsereRegisto(
    const QString& tabela, const QStringList& colunas, const QVariantList& valores, TDescTransacao& transacao)
{
    // Checked first because the loop below pairs both lists by position and would otherwise read
    // past the shorter one or leave values out.
    if (colunas.size() != valores.size())
        throw std::logic_error("ERRO de Lógica: InsereRegisto com colunas e valores em número diferente");
    // The whole argument is upper-cased, so the log name and row label change too; AlteraRegistro
    // changes only the table.
    const AlvoEscrita alvo = separarAlvo(tabela.toUpper());
    exigirNomeSql(alvo.tabela);
    QStringList marcadores;
    QVariantList vinculos;
    for (int i = 0; i < colunas.size(); ++i) {
        // Names cannot be bound as parameters and go straight into the statement, so each one
        // passes this check first.
        exigirNomeSql(colunas[i]);
        marcadores << marcador(valorLimpo(valores[i], colunas[i], alvo.tabela, Operacao::Insere), vinculos);
    }
    return escrever(alvo, Operacao::Insere, sqlDeInsercao(alvo.tabela, colunas, marcadores), vinculos, transacao);
}

struct InsercaoLogada::Dados {
    AlvoEscrita alvo;
    QStringList colunas;
    QString sql;
    // Empty until the first inserir() and then reused for every row, so the statement is created
    // once.
    std::optional<QSqlQuery> comando;
};

InsercaoLogada::InsercaoLogada(const QString& tabela, const QStringList& colunas, TDescTransacao& transacao)
    : m_dados(std::make_unique<Dados>())
    , m_transacao(transacao)
{
    m_dados->alvo = separarAlvo(tabela.toUpper());
    exigirNomeSql(m_dados->alvo.tabela);
    for (const QString& coluna : colunas)
        exigirNomeSql(coluna);
    m_dados->colunas = colunas;
    // One "?" per column, fixed here, so the same text serves every row.
    m_dados->sql = sqlDeInsercao(m_dados->alvo.tabela, colunas, QStringList(colunas.size(), QStringLiteral("?")));
}

// Defined here, where Dados is a complete type, as the unique_ptr needs to destroy it.
InsercaoLogada::~InsercaoLogada() = default;

void InsercaoLogada::inserir(const QVariantList& valores)
{
    Dados& d = *m_dados;
    if (valores.size() != d.colunas.size())
        throw std::logic_error("ERRO de Lógica: InsercaoLogada com colunas e valores em número diferente");
    QVariantList vinculos;
    vinculos.reserve(valores.size());
    for (int i = 0; i < valores.size(); ++i) {
        // An expression would need its own text in the statement, which is already fixed with one
        // "?" per column.
        if (valores[i].metaType() == QMetaType::fromType<ExpressaoSql>())
            throw std::logic_error("ERRO de Lógica: InsercaoLogada não aceita expressões SQL");
        vinculos << valorLimpo(valores[i], d.colunas[i], d.alvo.tabela, Operacao::Insere);
    }
    // Created with the first row, so an object that never inserts costs no query. The guard covers
    // only this block, because escrever sets its own.
    if (!d.comando) {
        const TransacaoEmUso emUso(m_transacao);
        d.comando = Cria_Query(d.sql);
    }
    escrever(d.alvo, Operacao::Insere, d.sql, vinculos, m_transacao, &*d.comando);
}

bool AlteraRegistro(const QString& tabela, const QString& coluna, const QVariant& valor, const Condicao& condicao,
    TDescTransacao& transacao)
{
    AlvoEscrita alvo = separarAlvo(tabela);
    // Only the table is upper-cased, so the log name and row label keep the case they were given.
    alvo.tabela = alvo.tabela.toUpper();
    exigirNomeSql(alvo.tabela);
    exigirNomeSql(coluna);
    QVariantList vinculos;
    const QString valorSql = marcador(valorLimpo(valor, coluna, alvo.tabela, Operacao::Altera), vinculos);
    // Appended after the new value because the condition follows "set" in the statement.
    vinculos += valoresEmMaiusculas(condicao.valores);
    // condicao.sql must bring its own WHERE, since without one the update reaches every row. Its
    // whole text is upper-cased, literals written in it included.
    const QString sql = QStringLiteral("Update ") + alvo.tabela + QStringLiteral(" set ") + coluna
        + QStringLiteral(" = ") + valorSql + QStringLiteral("\n ") + condicao.sql.toUpper();
    return escrever(alvo, Operacao::Altera, sql, vinculos, transacao);
}

// Answers the question escrever asks itself before logging, so both must change together. A named
// log settles it without touching the database; otherwise the switch is read inside the caller's
// transaction and remembered for its next writes.
bool EscritaDeixaLog(const QString& tabela, const TDescTransacao& transacao)
{
    if (!separarAlvo(tabela).arquivoLog.isEmpty())
        return true;
    const TransacaoEmUso emUso(transacao);
    return scriptLogLigado(transacao);
}

void AlteraColunas(const QString& tabela, const QList<std::pair<QString, QVariant>>& colunas,
    const Condicao& condicao, TDescTransacao& transacao)
{
    // Taken whole, without separarAlvo, so this must be a bare table name with no log
    // instructions.
    const QString alvo = tabela.toUpper();
    exigirNomeSql(alvo);
    QStringList atribuicoes;
    QVariantList vinculos;
    // At least one column is needed, or "set" is left with nothing after it. NOME with a text and
    // QTDE with the expression "QTDE + ?" give "set NOME = ?, QTDE = QTDE + ?", bound in that
    // order and followed by the condition's values.
    for (const auto& [coluna, valor] : colunas) {
        exigirNomeSql(coluna);
        atribuicoes << coluna + QStringLiteral(" = ")
                + marcador(valorLimpo(valor, coluna, alvo, Operacao::Altera), vinculos);
    }
    vinculos += valoresEmMaiusculas(condicao.valores);
    const TransacaoEmUso emUso(transacao);
    QSqlQuery consulta = Cria_Query(QStringLiteral("Update ") + alvo + QStringLiteral(" set ")
        + atribuicoes.join(QStringLiteral(", ")) + QStringLiteral("\n ") + condicao.sql.toUpper());
    executar(consulta, vinculos);
}

bool ExcluiRegistro(const QString& tabela, const Condicao& condicao, TDescTransacao& transacao)
{
    const AlvoEscrita alvo = separarAlvo(tabela.toUpper());
    exigirNomeSql(alvo.tabela);
    // As with the updates, the WHERE has to come inside condicao.sql; a delete without one empties
    // the table.
    const QString sql = QStringLiteral("Delete from ") + alvo.tabela + QStringLiteral("\n ") + condicao.sql.toUpper();
    return escrever(alvo, Operacao::Exclui, sql, valoresEmMaiusculas(condicao.valores), transacao);
}

QString Le_Config_Salvar_Logs_Scripts()
{
    return Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("GERAL-SALVAR_LOGS_SCRIPTS_EXC_ALT"), false);
}

QString Pasta_Mais_Arq_Log_Scripts_Exc_Alt(
    const QString& tipo, const QString& tabela, const QString& operacao, const TDescTransacao& transacao)
{
    if (tipo != QLatin1String("EXECUTADO") && tipo != QLatin1String("TENTATIVA")) {
        ExibeMsg(
            QStringLiteral("ERRO FATAL de programaçao, MSG-201503181632, sTipoScript deve ser EXECUTADO ou TENTATIVA"),
            QStringLiteral("ERRO Pasta_Mais_Arq_Log_Scripts_Exc_Alt()"), MsgErro);
        return {};
    }
    // Read once, so that the day's folder and the time in the file name agree even around
    // midnight.
    const QDateTime agora = plataforma::agora();
    QString pasta
        = sessao().sPastaSistema + QStringLiteral("LogPellu\\Scripts\\") + Pasta_Dia(agora.date()) + QLatin1Char('\\');
    if (tipo == QLatin1String("TENTATIVA"))
        pasta += QStringLiteral("TENTATIVAS\\");
    plataforma::criarPastas(pasta);
    // Brings each table name to 24 characters: "ITENS" becomes "ITENS_" and 18 X's, while a longer
    // name loses its tail.
    const QString nomeTabela = (tabela.toUpper() + QLatin1Char('_') + QString(24, QLatin1Char('X'))).left(24);
    // Transaction 1234 altering ITENS at 14:30:05 gives
    // "TRANSA000001234_ITENS_XXXXXXXXXXXXXXXXXX_ALT_HS143005.sql". The padded number makes the
    // files of a folder sort by transaction.
    return pasta + QStringLiteral("TRANSA") + QStringLiteral("%1").arg(transacao.IdTransacao, 9, 10, QLatin1Char('0'))
        + QLatin1Char('_') + nomeTabela + QLatin1Char('_') + operacao + QStringLiteral("_HS")
        + agora.toString(QStringLiteral("hhmmss")) + QStringLiteral(".sql");
}

bool Grava_Log_Script(const QString& tipo, const QString& tabela, const QString& operacao, const QString& sql,
    const TDescTransacao& transacao)
{
    // Tested here as well because the path function answers a wrong type with an empty path, which
    // could not be opened.
    if (tipo != QLatin1String("EXECUTADO") && tipo != QLatin1String("TENTATIVA")) {
        ExibeMsg(
            QStringLiteral("ERRO FATAL de programaçao, MSG-201503181623, sTipoScript deve ser EXECUTADO ou TENTATIVA"),
            QStringLiteral("ERRO Grava_Log_Script()"), MsgErro);
        return false;
    }
    const QString caminho
        = plataforma::caminhoLocal(Pasta_Mais_Arq_Log_Scripts_Exc_Alt(tipo, tabela, operacao, transacao));
    const Sessao& s = sessao();
    const QString crlf = QStringLiteral("\r\n");
    QString sqlLinhas = sql;
    // The statements are built with bare line feeds, while the rest of the file uses CR LF.
    sqlLinhas.replace(QLatin1Char('\n'), crlf);
    // One KEY=value pair per line, with SCRIPT last because the statement may run over several
    // lines.
    const QString conteudo = QStringLiteral("NR_TRANSACAO=") + QString::number(transacao.IdTransacao) + crlf
        + QStringLiteral("USUARIO_OPERADOR=") + QString::number(s.iCodigoUsuario) + crlf
        + QStringLiteral("USUARIO_AUTORIZADOR=") + QString::number(s.iCodigoAutorizador) + crlf
        + QStringLiteral("IP_OPERADOR=") + plataforma::ipLocal() + crlf + QStringLiteral("NOME_MAQUINA=")
        + plataforma::nomeComputador() + crlf + QStringLiteral("NOME_USUARIO_WINDOWS=") + plataforma::usuarioSistema()
        + crlf + QStringLiteral("FILIAL_LOGADA=") + QString::number(s.iCodigoFilial) + crlf + QStringLiteral("SCRIPT=")
        + sqlLinhas + crlf + QStringLiteral(" ") + crlf;
    QFile arquivo(caminho);
    // Appended: statements on one table in one transaction within one second share the file's name, and
    // each must stay. A log that cannot be written is reported and the save goes on: losing a trace must
    // not lose a sale.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qWarning("Não foi possível gravar o log de script %s", qPrintable(caminho));
        return false;
    }
    // The bytes are Windows-1252, so a program that reads these logs must not take them for UTF-8.
    arquivo.write(paraWin1252(conteudo));
    return true;
}

} // namespace pellurix
