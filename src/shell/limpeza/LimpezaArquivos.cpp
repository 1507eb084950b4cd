/*
 * Deletes old rows from the tables the user marked, together with the rows that refer to them
 * through foreign keys. Apagar checks the dates, asks for confirmation and runs the numbered
 * routines in ascending order. A routine describes its table in a Tabela and passes it to limpar,
 * which builds the condition, deletes, writes the audit lines and commits, with one unit of work
 * per table. A failure or refusal stops the run, but tables already committed stay purged. limpar
 * relies on Datas_Validas having accepted the dates, and the sales routines share one confirmation
 * through ConfirmouVendas.
 */
#include "shell/limpeza/LimpezaArquivos.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/core/Erros.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/datas/Datas.h"
#include "shared/estoque/RazaoEstoque.h"
#include "shared/firebird/ClienteFirebird.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shell/limpeza/SaldoTransportado.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <ibase.h>

namespace pellurix {

namespace {

const QString kTitulo = QStringLiteral("LIMPEZA DE ARQUIVO(S)");

QString identificador(const QString& nome)
{
    // Quotes inside a name are doubled, so A"B becomes "A""B". Quoted names are case-sensitive in
    // Firebird, so a name has to be spelled as the catalogue stores it.
    return QLatin1Char('"') + nome.trimmed().replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// One foreign key. colunas[i] refers to referidas[i], so both lists have the same length.
struct ChaveEstrangeira {
    QString tabela;
    QStringList colunas; // of the referring table
    QStringList referidas; // of the referred table, in the same order
};

// Finds the foreign keys that point at a table by reading Firebird's system tables. The index
// segments of the two constraints are joined on their position, which pairs the columns of a
// composite key correctly. The table name is compared exactly, without changing its case.
QList<ChaveEstrangeira> referenciasA(const QString& tabela)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT RC.RDB$RELATION_NAME, RC.RDB$CONSTRAINT_NAME, SC.RDB$FIELD_NAME, SP.RDB$FIELD_NAME "
                       "FROM RDB$REF_CONSTRAINTS R "
                       "JOIN RDB$RELATION_CONSTRAINTS RC ON RC.RDB$CONSTRAINT_NAME = R.RDB$CONSTRAINT_NAME "
                       "JOIN RDB$RELATION_CONSTRAINTS PK ON PK.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ "
                       "JOIN RDB$INDEX_SEGMENTS SC ON SC.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                       "JOIN RDB$INDEX_SEGMENTS SP ON SP.RDB$INDEX_NAME = PK.RDB$INDEX_NAME "
                       " AND SP.RDB$FIELD_POSITION = SC.RDB$FIELD_POSITION "
                       "WHERE PK.RDB$RELATION_NAME = ? ORDER BY 1, 2, SC.RDB$FIELD_POSITION"),
        { tabela });
    QList<ChaveEstrangeira> chaves;
    QString restricaoAtual;
    while (q.next()) {
        const QString restricao = q.value(1).toString().trimmed();
        // The query returns one row per column, sorted by table and constraint, so a new
        // constraint name starts a new key. A two-column key arrives as two rows and becomes one
        // entry with two pairs. Without that order a key could be split in pieces.
        if (restricao != restricaoAtual) {
            chaves.append({ q.value(0).toString().trimmed(), {}, {} });
            restricaoAtual = restricao;
        }
        chaves.last().colunas << q.value(2).toString().trimmed();
        chaves.last().referidas << q.value(3).toString().trimmed();
    }
    return chaves;
}

// The tables whose rows are documents of the stock ledger, and the column that holds the document's key there.
struct DocumentoDoRazao {
    TipoDocEstoque tipo;
    QString chave;
};

// Tells whether rows of this table own stock movements, and under which document type and key
// column. Tables outside the map give nullopt, and apagar then deletes them without touching the
// ledger.
std::optional<DocumentoDoRazao> documentoDoRazao(const QString& tabela)
{
    static const QHash<QString, DocumentoDoRazao> documentos {
        { QStringLiteral("VEN_BASIC"), { TipoDocEstoque::Venda, QStringLiteral("CHAVE_TABELA") } },
        { QStringLiteral("COM_BASIC"), { TipoDocEstoque::Compra, QStringLiteral("CHAVE_COMPRA") } },
        { QStringLiteral("AJUST_EST"), { TipoDocEstoque::Ajuste, QStringLiteral("NUMERO_AJUSTE") } },
        { QStringLiteral("TRF_BASIC"), { TipoDocEstoque::Transferencia, QStringLiteral("CHAVE_TRANSF") } },
        { QStringLiteral("TROCA"), { TipoDocEstoque::Troca, QStringLiteral("CHAVE_TROCA") } },
    };
    // The map's keys are in upper case, so the name is raised before the lookup.
    const auto d = documentos.constFind(tabela.toUpper());
    return d == documentos.cend() ? std::nullopt : std::optional<DocumentoDoRazao>(*d);
}

// Deletes depth first: rows that refer to the selected ones go before them, as the foreign keys
// demand. The recursion carries the condition down as nested EXISTS tests, not as lists of keys.
// The result names the tables in the order of deletion, and a table reached along two paths
// appears twice.
QStringList apagar(
    const QString& tabela, const FiltroLinhas& filtro, TDescTransacao& unidade, int nivel, QStringList cadeia)
{
    // cadeia is passed by value and holds just the path from the first table to this one. It ends
    // the recursion on a cycle or a self-reference, yet lets a table be visited again through a
    // different parent.
    if (cadeia.contains(tabela))
        return {};
    cadeia << tabela;
    QStringList tocadas;
    // The level makes the aliases unique within the nested conditions: P0 and P1 for parents, T0,
    // T1 and T2 for the table being deleted.
    const QString pai = QStringLiteral("P%1").arg(nivel);
    for (const ChaveEstrangeira& fk : referenciasA(tabela)) {
        FiltroLinhas filho;
        // The parent's condition is embedded once and the added text has no placeholder, so the
        // same values fit in the same order.
        filho.valores = filtro.valores;
        // For a table A filtered by date and a child B, the child's condition reads EXISTS (SELECT
        // 1 FROM "A" P0 WHERE P0."ID" = T1."A_ID" AND (P0.DATA <= ?)). One level further down this
        // whole text is nested again, with P1 in place of T1. The parent's function is captured by
        // copy, so the filter doesn't depend on the caller's variables.
        filho.sql = [fk, tabela, pai, sqlPai = filtro.sql](const QString& alias) {
            QString s = QStringLiteral("EXISTS (SELECT 1 FROM ") + identificador(tabela) + QLatin1Char(' ') + pai
                + QStringLiteral(" WHERE ");
            for (int i = 0; i < fk.colunas.size(); ++i)
                s += pai + QLatin1Char('.') + identificador(fk.referidas[i]) + QStringLiteral(" = ") + alias
                    + QLatin1Char('.') + identificador(fk.colunas[i]) + QStringLiteral(" AND ");
            return s + QLatin1Char('(') + sqlPai(pai) + QStringLiteral("))");
        };
        tocadas << apagar(fk.tabela, filho, unidade, nivel + 1, cadeia);
    }
    const QString alias = QStringLiteral("T%1").arg(nivel);
    // A document's stock movements go with it, their sum carried forward: each stock column stays its ledger's sum.
    if (const std::optional<DocumentoDoRazao> doc = documentoDoRazao(tabela))
        Transporta_Movimentos_Estoque(unidade, doc->tipo,
            QStringLiteral("SELECT ") + alias + QLatin1Char('.') + doc->chave + QStringLiteral(" FROM ")
                + identificador(tabela) + QLatin1Char(' ') + alias + QStringLiteral(" WHERE ") + filtro.sql(alias),
            filtro.valores);
    // Has to come last: the EXISTS tests of the children and the SELECT given to
    // Transporta_Movimentos_Estoque both read the rows that disappear here.
    Executa_SQL_Comando(QStringLiteral("DELETE FROM ") + identificador(tabela) + QLatin1Char(' ') + alias
            + QStringLiteral(" WHERE ") + filtro.sql(alias),
        unidade, filtro.valores);
    tocadas << tabela;
    return tocadas;
}

std::optional<QDate> data(const QString& texto)
{
    // An impossible date such as 31/02/2024 is refused as well as a text in another format; both
    // give nullopt.
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

bool perguntar(const QString& texto)
{
    return ExibeMsg(texto, kTitulo, MsgPergunta) == RespSim;
}

} // namespace

QStringList Apaga_Com_Dependentes(const QString& tabela, const FiltroLinhas& filtro, TDescTransacao& transacao)
{
    // Starts at level 0 with an empty path. The work is done in the caller's transaction and isn't
    // committed here.
    return apagar(tabela, filtro, transacao, 0, {});
}

QString Condicao_Fora_De_Dia_Aberto()
{
    // "@." stands for the alias of the row being tested and is replaced later by the filter in
    // limpar. A row is held back while a matching AB_CAIX record isn't 'F'. A null shift,
    // department or operator in the row matches any value: with TURNO null, one open shift of that
    // branch and day is enough to keep it. An AB_CAIX record with operator 0 or null applies to
    // every operator.
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM AB_CAIX ABD WHERE ABD.FILIAL = @.FILIAL AND ABD.DATA = @.DATA AND "
                          "ABD.SITUACAO <> 'F' AND (@.TURNO IS NULL OR ABD.TURNO = @.TURNO) AND (@.DEPARTAMENTO IS "
                          "NULL OR ABD.DEPARTAMENTO = @.DEPARTAMENTO) AND (COALESCE(ABD.OPERADOR, 0) = 0 OR "
                          "@.OPERADOR IS NULL OR ABD.OPERADOR = @.OPERADOR))");
}

// Recognises errors caused by other stations writing at the same time and words them for the user.
// nullopt means some other error, which the caller has to report itself.
std::optional<QString> Texto_Gravado_Durante_A_Limpeza(const std::exception& erro, const QString& nadaExcluido)
{
    const auto* fb = dynamic_cast<const firebird::ErroFirebird*>(&erro);
    // A foreign key error here means that a row referring to a deleted one remained. The error
    // code decides when the exception is a Firebird one; for other types the message text is
    // searched.
    const bool linhaAcrescentada = fb ? fb->tem(isc_foreign_key)
                                      : textoDoErro(erro).contains(QStringLiteral("FOREIGN KEY"), Qt::CaseInsensitive);
    if (!linhaAcrescentada && !Conflito_Concorrencia(erro))
        return std::nullopt;
    return QStringLiteral("Outra estação gravou no movimento que a limpeza estava excluindo (alterou um registro ou "
                          "acrescentou uma linha a um documento do período).|")
        + nadaExcluido;
}

// What limpar needs to know about one table. The routines fill it by position, so a field inserted
// in the middle would shift the values after it; a new field belongs at the end.
struct LimpezaArquivos::Tabela {
    QString tabela;
    QString colunaData;
    QString colunaModo1; // mode 1: rows where this column is not null
    QString situacao; // settled value, empty for none
    QString colunaFilial; // empty for none
    QString nome; // in the audit line and the box
    QStringList auditadas; // audit lines, one per table
    QString sufixoAuditoria;
    // Further conditions of the routine (the sales).
    std::function<void(QString&, QVariantList&, const QString&)> extra;
    // The bank's movements leave their sum behind them.
    bool transportaSaldo = false;
};

// Checks the dates that the chosen mode uses: none in mode 1, ate in mode 2, both ends of the
// period otherwise. The second date isn't tested after the first has failed, so one message is
// shown at a time.
bool LimpezaArquivos::Datas_Validas() const
{
    // The dates travel bound; a text that is not a date never reaches the database.
    const auto valida = [](const QString& texto) {
        if (data(texto))
            return true;
        ExibeMsg(QStringLiteral("Data inválida: ") + texto.trimmed(), QStringLiteral("DATA INVÁLIDA"), MsgErro);
        return false;
    };
    switch (m_opcoes.modo) {
    case 1:
        return true;
    case 2:
        return valida(m_opcoes.ate);
    default:
        return valida(m_opcoes.dataIni) && valida(m_opcoes.dataFim);
    }
}

// Purges one table in its own unit of work and returns true after the commit. An error is shown to
// the user and returned as false, not thrown on.
bool LimpezaArquivos::limpar(const Tabela& t)
{
    FiltroLinhas filtro;
    QString modelo; // with "@" for the alias
    const auto coluna = [](const QString& c) { return QStringLiteral("@.") + c; };
    switch (m_opcoes.modo) {
    case 1:
        // No date limit here: a row qualifies as soon as this column is filled. Routines that give
        // the document's key as the column therefore take undated rows too, while those that give
        // a date column leave them.
        modelo = QLatin1Char('(') + coluna(t.colunaModo1) + QStringLiteral(" IS NOT NULL)");
        break;
    case 2:
        modelo = QLatin1Char('(') + coluna(t.colunaData) + QStringLiteral(" <= ?)");
        // The optional is dereferenced without a test, which is valid because Datas_Validas
        // accepted the same text earlier. Values must be appended in the order in which the
        // placeholders enter the text: date, status, extra conditions, branch.
        filtro.valores << *data(m_opcoes.ate);
        break;
    default:
        modelo = QLatin1Char('(') + coluna(t.colunaData) + QStringLiteral(" BETWEEN ? AND ?)");
        // BETWEEN includes both ends, so the first and the last day of the period are purged.
        filtro.valores << *data(m_opcoes.dataIni) << *data(m_opcoes.dataFim);
        break;
    }
    // Without somenteBaixados the status isn't tested, and open and settled rows both go.
    if (!t.situacao.isEmpty() && m_opcoes.somenteBaixados) {
        modelo += QStringLiteral(" AND (") + coluna(QStringLiteral("SITUACAO")) + QStringLiteral(" = ?)");
        filtro.valores << t.situacao;
    }
    if (t.extra)
        t.extra(modelo, filtro.valores, QStringLiteral("@."));
    // The range needs both ends; with one left blank the purge isn't limited by branch.
    if (!t.colunaFilial.isEmpty() && !m_opcoes.filialIni.trimmed().isEmpty()
        && !m_opcoes.filialFim.trimmed().isEmpty()) {
        modelo += QStringLiteral(" AND ") + coluna(t.colunaFilial) + QStringLiteral(" BETWEEN ? AND ?");
        filtro.valores << m_opcoes.filialIni.trimmed().toInt() << m_opcoes.filialFim.trimmed().toInt();
    }
    // The same condition is needed under several aliases. "@.DATA <= ?" becomes "T0.DATA <= ?" in
    // the DELETE and "P0.DATA <= ?" inside the conditions of the child tables.
    filtro.sql = [modelo](const QString& alias) {
        return QString(modelo).replace(QStringLiteral("@."), alias + QLatin1Char('.'));
    };
    try {
        // Others may work meanwhile: on a snapshot, a document they save during the purge is not taken, and one they
        // change under it stops the purge of the table.
        UnidadeDeTrabalho unidade(QStringLiteral("LIMPEZA ") + t.tabela, UnidadeDeTrabalho::Instantanea {});
        // Bank movements take their own path, which also receives the last purged date for the sum
        // that is carried forward.
        if (t.transportaSaldo)
            Apaga_Movimento_Bancario_Transportando(filtro, dataDoTransporte(), unidade);
        else
            Apaga_Com_Dependentes(t.tabela, filtro, unidade);
        // The audit line names the dates the purge used.
        QString periodo;
        switch (m_opcoes.modo) {
        case 1:
            periodo = QStringLiteral(" (TODAS AS DATAS)");
            break;
        case 2:
            periodo = QStringLiteral(" ATE ") + m_opcoes.ate.trimmed();
            break;
        default:
            periodo = QStringLiteral(" DE ") + m_opcoes.dataIni.trimmed() + QStringLiteral(" ATE ")
                + m_opcoes.dataFim.trimmed();
            break;
        }
        // Written within the same unit of work as the deletion and before its commit, so both are
        // confirmed together.
        for (const QString& a : t.auditadas)
            Auditoria_Sistema(QStringLiteral("E"),
                QStringLiteral("EFETUOU LIMPEZA DE ARQUIVOS NA TABELA ") + a + periodo + t.sufixoAuditoria, unidade);
        unidade.commit();
        return true;
    } catch (const std::exception& erro) {
        // The unit of work was destroyed uncommitted when the exception left the try block, so no
        // transaction stays open while the message box waits.
        const QString titulo = QStringLiteral("LIMPEZA DE ARQUIVO(S) - ") + t.nome;
        if (const auto texto
            = Texto_Gravado_Durante_A_Limpeza(erro, QStringLiteral("Nada foi excluído desta tabela; tente de novo.")))
            ExibeMsg(*texto, titulo, MsgErro);
        else
            ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"), titulo, MsgErro);
        return false;
    }
}

// Gives the last day covered by the purge, or nullopt in mode 1, which has no end date.
std::optional<QDate> LimpezaArquivos::dataDoTransporte() const
{
    switch (m_opcoes.modo) {
    case 1:
        return std::nullopt;
    case 2:
        return data(m_opcoes.ate);
    default:
        return data(m_opcoes.dataFim);
    }
}

bool LimpezaArquivos::Limpa_Ajustes_Estoque()
{
    return limpar({ QStringLiteral("AJUST_EST"), QStringLiteral("DATA_AJUSTE"), QStringLiteral("DATA_AJUSTE"), {},
        QStringLiteral("FILIAL"), QStringLiteral("AJUST_EST"), { QStringLiteral("AJUST_EST") }, {}, {} });
}

bool LimpezaArquivos::Limpa_Caixa()
{
    return limpar({ QStringLiteral("CAIXA"), QStringLiteral("DATA"), QStringLiteral("DATA"), {},
        QStringLiteral("FILIAL"), QStringLiteral("AB_CAIX"), { QStringLiteral("AB_CAIX") }, {},
        [](QString& modelo, QVariantList&, const QString&) {
            // Added in every mode, so entries of a day still open in AB_CAIX survive even a purge
            // without dates.
            modelo += QStringLiteral(" AND ") + Condicao_Fora_De_Dia_Aberto();
        } });
}

bool LimpezaArquivos::Limpa_Compras()
{
    // This question comes on top of the general one in Apagar. Answering no returns false, which
    // also cancels the marked routines that would follow.
    if (!perguntar(QStringLiteral("Atenção! |Foi marcado arquivo de COMPRAS para ser limpado e automaticamente será "
                                  "limpado o arquivo de ítens das compras (COM_ITENS).|Confirma a limpeza?")))
        return false;
    // Mode 1 tests the key instead of the date. The items have an audit line of their own,
    // although their rows are reached through the deletion of dependents.
    return limpar({ QStringLiteral("COM_BASIC"), QStringLiteral("DATA"), QStringLiteral("CHAVE_COMPRA"), {},
        QStringLiteral("FILIAL"), QStringLiteral("COM_BASIC"),
        { QStringLiteral("COM_BASIC"), QStringLiteral("COM_ITENS") }, {}, {} });
}

bool LimpezaArquivos::Limpa_Duplicatas_Pagar()
{
    // 'Q' is compared with SITUACAO when somenteBaixados is on; otherwise bills in any status are
    // taken.
    return limpar({ QStringLiteral("DUP_PAG"), QStringLiteral("DATA_EMISSAO"), QStringLiteral("DATA_EMISSAO"),
        QStringLiteral("Q"), QStringLiteral("FILIAL"), QStringLiteral("DUP_PAG"), { QStringLiteral("DUP_PAG") }, {},
        {} });
}

bool LimpezaArquivos::Limpa_Duplicatas_Receber()
{
    return limpar({ QStringLiteral("DUP_REC"), QStringLiteral("DATA_EMISSAO"), QStringLiteral("DATA_EMISSAO"),
        QStringLiteral("Q"), QStringLiteral("FILIAL"), QStringLiteral("DUP_REC"), { QStringLiteral("DUP_REC") }, {},
        {} });
}

bool LimpezaArquivos::Limpa_Movimento_Bancario()
{
    // The final true sets transportaSaldo. The two empty values before it hold the places of the
    // audit suffix and the extra conditions.
    return limpar(
        { QStringLiteral("MOV_BANC"), QStringLiteral("DATA_LCTO"), QStringLiteral("DATA_LCTO"), QStringLiteral("OK"),
            QStringLiteral("FILIAL"), QStringLiteral("MOV_BANC"), { QStringLiteral("MOV_BANC") }, {}, {}, true });
}

bool LimpezaArquivos::Limpa_Transferencias()
{
    if (!perguntar(QStringLiteral("Atenção! |Foi marcado arquivo de TRANSFERÊNCIA DE ESTOQUE para ser limpado e "
                                  "automaticamente será limpado o arquivo de ítens das transferências (TRF_ITENS).|"
                                  "Confirma a limpeza?")))
        return false;
    // The branch range is applied to ORIGEM, so a transfer is selected by the branch it left,
    // whatever its destination.
    return limpar({ QStringLiteral("TRF_BASIC"), QStringLiteral("DATA"), QStringLiteral("CHAVE_TRANSF"), {},
        QStringLiteral("ORIGEM"), QStringLiteral("TRF_BASIC"),
        { QStringLiteral("TRF_BASIC"), QStringLiteral("TRF_ITENS") }, {}, {} });
}

bool LimpezaArquivos::Limpa_Vales()
{
    return limpar({ QStringLiteral("VALES_FUN"), QStringLiteral("DATA_EMISSAO"), QStringLiteral("DATA_EMISSAO"),
        QStringLiteral("Q"), QStringLiteral("FILIAL"), QStringLiteral("VALES_FUN"), { QStringLiteral("VALES_FUN") }, {},
        {} });
}

bool LimpezaArquivos::Limpa_Auditoria()
{
    // Mode 1 tests CODIGO, so entries without a date are included.
    return limpar({ QStringLiteral("AUDITOR"), QStringLiteral("DATA"), QStringLiteral("CODIGO"), {},
        QStringLiteral("FILIAL"), QStringLiteral("AUDITORIA"), { QStringLiteral("AUDITORIA") }, {}, {} });
}

bool LimpezaArquivos::Limpa_Vendas(const QString& tipo, bool concluido)
{
    // Six routines of Apagar end up here, and the question is asked once for the run. A refusal
    // leaves the flag false and stops the run through the false result.
    if (!ConfirmouVendas) {
        if (!perguntar(
                QStringLiteral("Atenção! |Foi marcado arquivo de VENDAS para ser limpado e automaticamente será "
                               "limpado: |Arquivo de ítens das vendas (VEN_ITENS).|Arquivo de planos de pagamento "
                               "das vendas (VEN_PLANO).|Arquivo de grade/complemento ítens das vendas (VEN_GRADE).|"
                               "Arquivo de orçamentos não cadastradas das vendas (VEN_ORCA).|Arquivo de serviços "
                               "das vendas (VEN_SERV).|Confirma a limpeza?")))
            return false;
        ConfirmouVendas = true;
    }
    // situacao is left empty because sales are filtered by RECEBIDO in the extra conditions. With
    // the suffix, an audit line up to a date ends like "VEN_BASIC ATE 31/12/2020, CONCRETIZADO S".
    Tabela t { QStringLiteral("VEN_BASIC"), QStringLiteral("DATA_EMISSAO"), QStringLiteral("CHAVE_TABELA"), {},
        QStringLiteral("FILIAL"), QStringLiteral("VEN_BASIC"),
        { QStringLiteral("VEN_BASIC"), QStringLiteral("VEN_ITENS"), QStringLiteral("VEN_PLANO"),
            QStringLiteral("VEN_GRADE"), QStringLiteral("VEN_ORCA"), QStringLiteral("VEN_SERV") },
        QStringLiteral(", CONCRETIZADO ") + (concluido ? QStringLiteral("S") : QStringLiteral("N")), {} };
    const bool baixados = m_opcoes.somenteBaixados;
    t.extra = [tipo, concluido, baixados](QString& modelo, QVariantList& valores, const QString& a) {
        modelo
            += QStringLiteral(" AND ") + a + QStringLiteral("RECEBIDO = ? AND (") + a + QStringLiteral("TIPO_DOC = ?)");
        // RECEBIDO is tested in both cases: 'S' with somenteBaixados and 'N' without it, unlike
        // SITUACAO in the other tables. The two values follow the order of their placeholders.
        valores << (baixados ? QStringLiteral("S") : QStringLiteral("N")) << tipo;
        // DF separates the two kinds of PED. The second branch lists null and blank explicitly
        // because a comparison with 'N' isn't true for them. For the other document types
        // concluido changes the audit suffix alone.
        if (tipo == QLatin1String("PED")) {
            if (concluido)
                modelo += QStringLiteral(" AND ") + a + QStringLiteral("DF = 'S'");
            else
                modelo += QStringLiteral(" AND ((") + a + QStringLiteral("DF = 'N') OR (") + a
                    + QStringLiteral("DF IS NULL) OR (") + a + QStringLiteral("DF = ''))");
        }
    };
    return limpar(t);
}

bool LimpezaArquivos::Apagar(const QList<int>& linhasMarcadas)
{
    // Cleared at the start so that a confirmation given in an earlier run doesn't count for this
    // one.
    ConfirmouVendas = false;
    // Must precede the routines, since limpar uses the parsed dates without testing them again.
    if (!Datas_Validas())
        return false;
    if (linhasMarcadas.isEmpty()) {
        ExibeMsg(QStringLiteral("Não existe nenhum arquivo selecionado."), kTitulo, MsgAviso);
        return false;
    }
    QString pergunta = QStringLiteral("Deseja realmente limpar o(s) arquivo(s) selecionado(s)?");
    if (!m_opcoes.filialIni.trimmed().isEmpty() && !m_opcoes.filialFim.trimmed().isEmpty())
        pergunta += QStringLiteral("||As filiais de ") + m_opcoes.filialIni.trimmed() + QStringLiteral(" a ")
            + m_opcoes.filialFim.trimmed()
            + QStringLiteral(" limitam também o movimento bancário (filial) e as transferências (filial de origem).");
    if (!perguntar(pergunta))
        return false;
    const QList<std::function<bool()>> rotinas = {
        [this] { return Limpa_Ajustes_Estoque(); },
        [this] { return Limpa_Compras(); },
        [this] { return Limpa_Caixa(); },
        [this] { return Limpa_Duplicatas_Pagar(); },
        [this] { return Limpa_Duplicatas_Receber(); },
        [this] { return Limpa_Movimento_Bancario(); },
        [this] { return Limpa_Transferencias(); },
        [this] { return Limpa_Vales(); },
        [this] { return Limpa_Vendas(QStringLiteral("NF"), true); },
        [this] { return Limpa_Vendas(QStringLiteral("ECF"), true); },
        [this] { return Limpa_Vendas(QStringLiteral("PED"), true); },
        [this] { return Limpa_Vendas(QStringLiteral("PED"), false); },
        [this] { return Limpa_Vendas(QStringLiteral("ORC"), false); },
        [this] { return Limpa_Vendas(QStringLiteral("OS"), true); },
        [this] { return Limpa_Auditoria(); },
    };
    QList<int> linhas = linhasMarcadas;
    // The order of marking doesn't matter: 9 and 1 run as 1 and then 9. Repeated numbers aren't
    // removed and would run twice.
    std::sort(linhas.begin(), linhas.end());
    for (const int linha : linhas) {
        // The range is checked before indexing, so 0 or 16 ends the run with false and no message.
        // Routines that finished earlier have committed and aren't undone.
        if (linha < 1 || linha > rotinas.size() || !rotinas[linha - 1]())
            return false;
    }
    // Reached when each marked routine has returned true.
    ExibeMsg(QStringLiteral("Arquivos limpados com sucesso."), QStringLiteral("LIMPAR ARQUIVO(S)"), MsgInformacao);
    return true;
}

} // namespace pellurix
