/*
 * Merges clients that share a document into the one with the latest sale, lists the others and, on
 * request, deletes them. Executa_Unificacao does all the database work in one unit of work and
 * gathers CSV, log and error lines in its result. Grava_Arquivos_Unificacao and
 * Mensagem_Final_Unificacao only read that result, so they come after the run. Inside the run the
 * order matters: the original client is saved before rows move, and the CSV lines are read before
 * clients are deleted.
 */
#include "registry/people_fiscal_finance/UnificacaoClientes.h"

#include "platform/Caminhos.h"
#include "registry/people_fiscal_finance/Clientes.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"

#include <QDate>
#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace pellurix {

namespace {

// Both the select of linhaCsv and the header of cabecalhoCsv are built from this list, so a change
// here reaches both. A name that is no column of CLIENTES makes the select fail.
const char* const kColunasCsv[] = { "NOME", "NOME_FANTASIA", "CGC_CPF", "INSC_EST_RG", "PESQUISA1", "PESQUISA2",
    "FONE1", "FONE2", "FAX", "ENDERECO", "CIDADE", "BAIRRO", "DATA_ULTIMA_COMPRA", "VR_ULTIMA_COMPRA",
    "LIMITE_CHEQ_PRE", "DATA_CADASTRO", "QUEM_CADASTROU", "QUEM_BLOQUEOU_CAD", "LIMITE_CREDITO", "DATA_ANIVER",
    "BONUS_CLIENTE", "CODIGO_CLIENTE", "QUEM_APROVOU_CAD", "FILIAL", "PESSOA", "CHEQ_SEM_FUNDOS", "ESTADO", "CEP",
    "ETIQUETA_AUTOMATICA", "CODIGO_GRUPO", "ULTIMO_CONTATO", "EMAIL1", "EMAIL2", "RG", "ENTR_ENDERECO", "ENTR_CIDADE",
    "ENTR_BAIRRO", "ENTR_UF", "ENTR_CEP", "DESATIVADO", "NUMERO", "COMPLEMENTO", "CODIGO_CIDADE", "CODIGO_PAIS",
    "ENTR_COMPLEMENTO", "ENTR_NUMERO", "OBS", "NOME_CONTATO" };

// Each table here needs the columns CODIGO_CLIENTE and COD_CLI_WORK_OLD, since the names are put
// into the update statements as they are.
const char* const kTabelasMovidas[] = { "VEN_BASIC", "DUP_REC", "TROCA" };

// The statement as the log shows it: each "?" replaced by its value (texts quoted). Only shown, never run.
QString textoLog(QString sql, const QVariantList& valores)
{
    // Values go in by position: "CODIGO_CLIENTE = ?" with 15 becomes "CODIGO_CLIENTE = 15". The
    // loop stops early when there are more values than marks.
    for (const QVariant& v : valores) {
        const int i = int(sql.indexOf(QLatin1Char('?')));
        if (i < 0)
            break;
        // A quote inside a text is doubled, so D'AVILA is shown as 'D''AVILA'; numbers stay bare.
        const QString texto = v.typeId() == QMetaType::QString
            ? QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'')
            : v.toString();
        sql.replace(i, 1, texto);
    }
    return sql;
}

// Runs statements for one unification and remembers the last one for the error report. It holds
// references only, so the result, the unit of work and the callbacks must outlive it.
class Execucao {
public:
    Execucao(ResultadoUnificacao& r, TDescTransacao& t, const AndamentoUnificacao& a)
        : m_r(r)
        , m_t(t)
        , m_a(a)
    {
    }

    void rodar(const QString& sql, const QVariantList& valores = {})
    {
        // Set before the statement runs, so that after an exception ultimo() names the one that
        // failed. The log line below is reached only on success.
        m_ultimo = textoLog(sql, valores);
        RodaSqlGenerico(sql, m_t, valores);
        m_r.log << m_ultimo + QLatin1Char(';');
    }
    void status(const QString& texto) const
    {
        // The callbacks are optional, and calling an empty std::function would throw and so abort
        // the run.
        if (m_a.status)
            m_a.status(texto);
    }
    void progresso(int atual, int total) const
    {
        if (m_a.progresso)
            m_a.progresso(atual, total);
    }
    const QString& ultimo() const { return m_ultimo; }
    void definirUltimo(const QString& texto) { m_ultimo = texto; }

private:
    ResultadoUnificacao& m_r;
    TDescTransacao& m_t;
    const AndamentoUnificacao& m_a;
    QString m_ultimo;
};

// Reads the whole first column into memory, in the order of the select, so the caller can loop
// over it without keeping a query open.
QList<qint64> codigos(const QString& sql, const QVariantList& valores)
{
    QList<qint64> lista;
    QSqlQuery q = Executa_Select(sql, valores);
    while (q.next())
        lista << q.value(0).toLongLong();
    return lista;
}

QString linhaCsv(qint64 cliente)
{
    QStringList colunas;
    for (const char* c : kColunasCsv)
        colunas << QString::fromLatin1(c);
    QSqlQuery q = Executa_Select(
        QStringLiteral("select %1 from CLIENTES where CODIGO_CLIENTE = ?").arg(colunas.join(QStringLiteral(", "))),
        { cliente });
    // A client that is not found gives an empty line, which the caller still adds to the CSV.
    if (!q.next())
        return {};
    const CamposDaConsulta campos(q);
    QString linha;
    // The semicolon separates the fields, so it is taken out of the values: "RUA A; 10" is written
    // as ";|RUA A 10|".
    for (int i = 0; i < colunas.size(); ++i)
        linha += QStringLiteral(";|") + campos.texto(i).remove(QLatin1Char(';')) + QLatin1Char('|');
    return linha;
}

QString cabecalhoCsv()
{
    QString linha;
    for (const char* c : kColunasCsv)
        linha += QString::fromLatin1(c) + QLatin1Char(';');
    return linha;
}

void gravarLinhas(const QString& caminho, const QStringList& linhas)
{
    // Truncate replaces a file of the same name, so a second run on one day overwrites the files
    // of the first. Without the Text flag Qt leaves line ends alone, hence the explicit "\r\n".
    QFile arquivo(plataforma::caminhoLocal(caminho));
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo ") + caminho);
    for (const QString& l : linhas)
        arquivo.write(l.toLatin1() + "\r\n");
}

} // namespace

// The masks are compared space for space; they are what a CPF or CNPJ field holds when only its
// punctuation is there.
bool Documento_Preenchido(const QString& documento)
{
    return !documento.isEmpty() && documento != QLatin1String("   .   .   -  ")
        && documento != QLatin1String("  .   .   /    -  ");
}

// A failure inside the try block is reported through concluida and erros, not thrown. Only an
// exception raised while the unit of work is being opened reaches the caller.
ResultadoUnificacao Executa_Unificacao(bool semMovimento, bool excluir, const AndamentoUnificacao& andamento)
{
    ResultadoUnificacao r;
    UnidadeDeTrabalho unidade(QStringLiteral("UNIFICAR CLIENTES"));
    Execucao e(r, unidade, andamento);
    try {
        e.status(QStringLiteral("PREPARANDO TABELAS"));
        // The first original client of every row is kept: a rerun finds it filled and leaves it.
        for (const char* t : kTabelasMovidas)
            e.rodar(QStringLiteral("update %1 set COD_CLI_WORK_OLD = CODIGO_CLIENTE where COD_CLI_WORK_OLD is null "
                                   "and CODIGO_CLIENTE is not null")
                        .arg(QString::fromLatin1(t)));

        e.status(QStringLiteral("CONSULTANDO REGISTROS"));
        QStringList documentos;
        {
            // count(CGC_CPF) skips nulls, so clients with a null document never form a group. The
            // block ends the query before the updates start.
            QSqlQuery q
                = Executa_Select(QStringLiteral("select CL.CGC_CPF, count(CL.CGC_CPF) from CLIENTES CL group by "
                                                "CL.CGC_CPF having count(CL.CGC_CPF) > 1 "));
            while (q.next())
                documentos << q.value(0).toString();
        }
        QSet<qint64> marcados;
        for (int i = 0; i < documentos.size(); ++i) {
            e.progresso(i + 1, int(documentos.size()));
            const QString& d = documentos[i];
            // Without this, all clients saved with an empty mask would count as one person and be
            // merged.
            if (!Documento_Preenchido(d))
                continue;
            e.status(QStringLiteral("VERIFICANDO DUPLICADOS EM ..:") + d);
            // The client of the latest sale carrying the document stays.
            const QList<qint64> mantido = codigos(
                QStringLiteral("select first 1 V.CODIGO_CLIENTE from VEN_BASIC V join CLIENTES C on C.CODIGO_CLIENTE "
                               "= V.CODIGO_CLIENTE where C.CGC_CPF = ? order by V.CHAVE_TABELA desc"),
                { d });
            // No client of this document has a sale, so there is none to keep and the group is not
            // merged.
            if (mantido.isEmpty())
                continue;
            e.status(QStringLiteral("TRATANDO DUPLICADOS EM ..:") + d);
            const qint64 k = mantido.first();
            // With clients 5, 9 and 12 on one document and the latest sale made to 9, k is 9, and
            // 5 and 12 are marked. The updates below then move the rows of 5 and 12 to 9.
            for (const qint64 c : codigos(QStringLiteral("select CODIGO_CLIENTE from CLIENTES where CGC_CPF = ? and "
                                                         "CODIGO_CLIENTE <> ? order by CODIGO_CLIENTE"),
                     { d, k }))
                marcados.insert(c);
            e.status(QStringLiteral("ATUALIZANDO TABELAS"));
            for (const char* t : kTabelasMovidas)
                e.rodar(
                    QStringLiteral("update %1 set CODIGO_CLIENTE = ? where CODIGO_CLIENTE in (select CODIGO_CLIENTE "
                                   "from CLIENTES where CGC_CPF = ? and CODIGO_CLIENTE <> ?)")
                        .arg(QString::fromLatin1(t)),
                    { k, d, k });
        }

        // A client kept by a merge has a sale, so it cannot be picked here. One already marked may
        // come up again, and the set holds it once.
        if (semMovimento) {
            e.status(QStringLiteral("VERIFICANDO CLIENTES QUE NÃO PARTICIPAM DE VENDAS OU OUTROS TABELAS DO SISTEMA"));
            QSqlQuery q = Executa_Select(QStringLiteral(
                "select C.CODIGO_CLIENTE, C.CGC_CPF from CLIENTES C where not exists (select 1 from VEN_BASIC V where "
                "V.CODIGO_CLIENTE = C.CODIGO_CLIENTE) and not exists (select 1 from DUP_REC D where D.CODIGO_CLIENTE = "
                "C.CODIGO_CLIENTE)"));
            while (q.next())
                if (Documento_Preenchido(q.value(1).toString()))
                    marcados.insert(q.value(0).toLongLong());
        }
        // A QSet has no fixed order; sorting makes the CSV and the deletes follow the client
        // number.
        r.marcados = QList<qint64>(marcados.begin(), marcados.end());
        std::sort(r.marcados.begin(), r.marcados.end());

        e.progresso(0, 0);
        e.status(QStringLiteral("EXPORTANDO REGISTROS EM CSV"));
        // The CSV lines are read here because the clients' rows are gone once the deletes below
        // have run.
        r.csv << cabecalhoCsv();
        for (const qint64 c : std::as_const(r.marcados))
            r.csv << linhaCsv(c);

        // Without excluir only the deletes are left out: the moves above are committed all the
        // same.
        if (excluir) {
            e.status(QStringLiteral("CONSULTANDO CLIENTES A EXCLUIR"));
            for (int i = 0; i < r.marcados.size(); ++i) {
                const qint64 c = r.marcados[i];
                e.progresso(i + 1, int(r.marcados.size()));
                e.status(QStringLiteral("EXCLUINDO CLIENTE DUPLICADO %1 - %2")
                             .arg(c)
                             .arg(Consulta_Valor_SQL(
                                 QStringLiteral("select NOME_FANTASIA from CLIENTES where CODIGO_CLIENTE = ?"), { c })
                                      .toString()));
                // A client others still refer to stays: his own deletes are undone, the run goes on.
                RodaSqlGenerico(QStringLiteral("savepoint EXCLUI_CLIENTE"), unidade);
                // This text is for the log and the error list; the delete itself is done by
                // Exclui_Cliente_Na_Transacao.
                const QString sql = textoLog(QStringLiteral("delete from CLIENTES where CODIGO_CLIENTE = ?"), { c });
                try {
                    Exclui_Cliente_Na_Transacao(QString::number(c), unidade);
                    r.log << sql + QLatin1Char(';');
                    ++r.excluidos;
                } catch (const std::exception& erro) {
                    // Rolling back to the savepoint keeps the savepoint itself, so the release
                    // below works on both paths and the name is free for the next client. If the
                    // rollback throws, the outer catch ends the run.
                    RodaSqlGenerico(QStringLiteral("rollback to savepoint EXCLUI_CLIENTE"), unidade);
                    const QString motivo = QString::fromUtf8(erro.what());
                    r.naoExcluidos << ClienteNaoExcluido { c, motivo };
                    r.erros << motivo << sql + QLatin1Char(';') << QString();
                }
                RodaSqlGenerico(QStringLiteral("release savepoint EXCLUI_CLIENTE"), unidade);
            }
        }
        // concluida is set only after the commit has returned, so a failing commit counts as a
        // failed run.
        unidade.commit();
        r.concluida = true;
    } catch (const std::exception& erro) {
        // Nothing of the run stays: the unit of work rolls back as it goes out of scope.
        r.erros << QString::fromUtf8(erro.what()) << e.ultimo() + QLatin1Char(';') << QString();
        // These describe work that has been rolled back, so they are emptied. The log keeps its
        // statements, but Grava_Arquivos_Unificacao does not write it when concluida is false.
        r.csv.clear();
        r.marcados.clear();
        r.excluidos = 0;
        r.naoExcluidos.clear();
    }
    return r;
}

void Grava_Arquivos_Unificacao(const ResultadoUnificacao& r, const QString& pasta, const QDate& dia)
{
    const QString data = dia.toString(QStringLiteral("dd_MM_yyyy"));
    // The file names are joined straight onto pasta, so it must end with a separator.
    plataforma::criarPastas(pasta);
    if (r.concluida) {
        gravarLinhas(pasta + QStringLiteral("CLIENTES_PARA_EXCLUIR") + data + QStringLiteral(".csv"), r.csv);
        // As the run leaves its log: the CSV, then the deletes.
        QStringList log = r.csv;
        // Of the statements run, only the client deletes go into this file. The test is
        // case-sensitive and relies on the lower-case "delete" with which Executa_Unificacao
        // builds those lines.
        for (const QString& l : r.log)
            if (l.startsWith(QLatin1String("delete")))
                log << l;
        gravarLinhas(pasta + QStringLiteral("ClienteDuplicado_") + data + QStringLiteral(".txt"), log);
    }
    // Written after every run; with no errors it is an empty file that replaces an earlier one of
    // that day.
    gravarLinhas(pasta + QStringLiteral("ERROS_ClienteDuplicado_") + data + QStringLiteral(".txt"), r.erros);
}

// A failed run shows 0 and 0, because its counts were cleared; only concluida tells it from a run
// that found nothing to delete.
QString Mensagem_Final_Unificacao(const ResultadoUnificacao& r)
{
    return QStringLiteral("Processo Finalizado\n\r%1 Clientes Deletados\n\r%2Clientes com Erro ao Deletar")
        .arg(r.excluidos)
        .arg(r.naoExcluidos.size());
}

} // namespace pellurix
