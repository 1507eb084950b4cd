/*
 * Turns a filter into one parameterised SELECT over DUP_REC and hands its rows back as a plain
 * list that the rest of the code works on in memory. The text search and the sort read a row
 * through the same column selector, so both agree on what a search option means. The marks keep
 * only ORDEM keys and a running total, not rows, so the list they came from is needed again to
 * give the marked keys in screen order. A new reading of the list calls for cleared marks, because
 * the total was summed from the values of the earlier rows.
 */
#include "finance/receivables_payables/ConsultaDuplicatasReceber.h"

#include "platform/Relogio.h"
#include "shared/consultas/BuscaConsulta.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlQuery>
#include <algorithm>

namespace pellurix {

namespace {

// The client's name: the one typed on the sales document when there is one, else the register's name, or
// its trade name when the name is empty. The payment form: the one a settled receivable was received in; an
// open one has been received in none (its FORMA_PG is the default every new receivable takes, "CARTEIRA
// DINHEIRO" for a bank slip too), so it shows the plan it was sold on.
const QString kCabeca = QStringLiteral(
    "SELECT D.ORDEM, D.NUMERO_DUPLIC, D.NOSSO_NUMERO, D.PARCELA, D.CODIGO_CLIENTE, "
    "COALESCE(NULLIF(TRIM(V.CLIENTE), ''), NULLIF(TRIM(C.NOME), ''), C.NOME_FANTASIA), D.DATA_VENCIMENTO, "
    "D.DATA_PAGAMENTO, D.VALOR, D.SITUACAO, D.VALOR_RECEBIDO, D.ACRESCIMOS, D.DESCONTOS, "
    "CASE WHEN D.SITUACAO = 'Q' THEN F.NOME ELSE P.NOME END, "
    "D.NR_NF_OU_PEDIDO, D.HISTORICO, B.VINCULO_DOC FROM DUP_REC D LEFT OUTER JOIN CLIENTES C ON C.CODIGO_CLIENTE = "
    "D.CODIGO_CLIENTE LEFT OUTER JOIN FORMA_PG_DUPREC F ON F.CODIGO = D.FORMA_PG LEFT OUTER JOIN PLANOS_PG P ON "
    "P.CODIGO_PLANO = D.MEIO_PGTO LEFT OUTER JOIN VEN_ORCA V ON "
    "D.CHAVE_TABELA_VENDA <> 0 AND V.CHAVE_TABELA = D.CHAVE_TABELA_VENDA LEFT OUTER JOIN VEN_BASIC B ON "
    "D.CHAVE_TABELA_VENDA <> 0 AND B.CHAVE_TABELA = D.CHAVE_TABELA_VENDA WHERE D.ORDEM IS NOT NULL");
const QString kTituloMarcar = QStringLiteral("ERRO MARCAR DOC.");

} // namespace

// What is not set here keeps the struct's defaults: open receivables, faturado 'T' and client 0.
// In a year without a leap day, 15 March gives 13 February to 14 April.
FiltroDuplicatasReceber Filtro_Padrao_Duplicatas_Receber()
{
    FiltroDuplicatasReceber f;
    f.de = plataforma::hoje().addDays(-30);
    f.ate = plataforma::hoje().addDays(30);
    f.filial = sessao().iCodigoFilial;
    return f;
}

// Each condition adds its text to the SQL and its value to the list in the same step, since the
// "?" marks are bound by position. A condition moved without its value would compare the wrong
// columns.
QList<LinhaDuplicataReceber> Consulta_Duplicatas_Receber(const FiltroDuplicatasReceber& f)
{
    // The head already ends in a WHERE, so each optional condition can simply start with AND.
    QString sql = kCabeca;
    QVariantList valores;
    using Status = FiltroDuplicatasReceber::Status;
    if (f.status != Status::Todas) {
        sql += QStringLiteral(" AND D.SITUACAO = ?");
        valores << (f.status == Status::Quitadas ? QStringLiteral("Q") : QStringLiteral("A"));
    }
    // A history search replaces the invoiced condition, but status, period, client and branch
    // still narrow it.
    const bool porHistorico = !f.historico.trimmed().isEmpty();
    if (porHistorico) {
        sql += QStringLiteral(" AND D.HISTORICO LIKE ? ESCAPE '\\'");
        valores << QLatin1Char('%') + Escapa_Like(f.historico.trimmed()) + QLatin1Char('%');
    } else if (f.faturado == QLatin1Char('S') || f.faturado == QLatin1Char('N')) {
        sql += QStringLiteral(" AND D.FATURADO = ?");
        valores << QString(f.faturado);
    }
    // The settled ones by the day they were paid, the others by the day they fall due.
    const QString data
        = f.status == Status::Quitadas ? QStringLiteral("D.DATA_PAGAMENTO") : QStringLiteral("D.DATA_VENCIMENTO");
    // The column name is one of two constants, so no typed text enters the SQL here. BETWEEN takes
    // in both end dates, and a row whose date is null is left out.
    sql += QStringLiteral(" AND ") + data + QStringLiteral(" BETWEEN ? AND ?");
    valores << f.de << f.ate;
    if (f.cliente != 0) {
        sql += QStringLiteral(" AND D.CODIGO_CLIENTE = ?");
        valores << f.cliente;
    }
    if (f.filial != 0) {
        // Compared as a value: the branch's index holds every receivable of the branch, and walked beside the
        // period's it made the list grow with the history.
        sql += QStringLiteral(" AND D.FILIAL + 0 = ?");
        valores << f.filial;
    }
    // ORDEM breaks the ties, so rows of the same date or history come in the same order on every
    // reading.
    sql += QStringLiteral(" ORDER BY ") + (porHistorico ? QStringLiteral("D.HISTORICO") : data)
        + QStringLiteral(", D.ORDEM");

    QList<LinhaDuplicataReceber> linhas;
    QSqlQuery q = Executa_Select(sql, valores);
    while (q.next()) {
        LinhaDuplicataReceber l;
        // Columns are read by their position in the SELECT head, 0 to 16. A column added in the
        // middle of the head shifts the indexes after it.
        l.ordem = q.value(0).toLongLong();
        l.numero = textoDoCampo(q, 1);
        l.nossoNumero = textoDoCampo(q, 2);
        l.parcela = textoDoCampo(q, 3);
        l.cliente = q.value(4).toInt();
        l.nomeCliente = textoDoCampo(q, 5);
        l.vencimento = q.value(6).toDate();
        l.pagamento = q.value(7).toDate();
        l.valor = decimalDoCampo(q, 8);
        l.situacao = textoDoCampo(q, 9);
        l.valorRecebido = decimalDoCampo(q, 10);
        l.acrescimos = decimalDoCampo(q, 11);
        l.descontos = decimalDoCampo(q, 12);
        l.nomeForma = textoDoCampo(q, 13);
        l.nfOuPedido = textoDoCampo(q, 14);
        l.historico = textoDoCampo(q, 15);
        l.vinculoDoc = textoDoCampo(q, 16).trimmed();
        linhas << l;
    }
    return linhas;
}

namespace {
// Gives a reference into the row, so sorting copies no strings; it is valid only while the row
// lives. Numero leaves the switch to share the final return.
const QString& coluna(const LinhaDuplicataReceber& l, CampoBuscaDuplicata campo)
{
    switch (campo) {
    case CampoBuscaDuplicata::NomeCliente:
        return l.nomeCliente;
    case CampoBuscaDuplicata::Historico:
        return l.historico;
    case CampoBuscaDuplicata::NossoNumero:
        return l.nossoNumero;
    case CampoBuscaDuplicata::NotaFiscal:
        return l.nfOuPedido;
    case CampoBuscaDuplicata::Numero:
        break;
    }
    return l.numero;
}
} // namespace

// Walks from the top and stops at the first prefix match, so "12" finds "120" when that row comes
// before "12". Case is ignored.
int Busca_Linha_Duplicata(const QList<LinhaDuplicataReceber>& linhas, CampoBuscaDuplicata campo, const QString& texto)
{
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (coluna(linhas[i], campo).startsWith(texto, Qt::CaseInsensitive))
            return static_cast<int>(i);
    }
    return -1;
}

void Ordena_Duplicatas(QList<LinhaDuplicataReceber>& linhas, CampoBuscaDuplicata campo)
{
    if (campo != CampoBuscaDuplicata::Numero && campo != CampoBuscaDuplicata::NomeCliente)
        return;
    // The comparison is of text, not of numbers: "10" comes before "9". The stable sort keeps the
    // query's date order among rows of the same client.
    std::stable_sort(linhas.begin(), linhas.end(), [campo](const auto& a, const auto& b) {
        return QString::compare(coluna(a, campo), coluna(b, campo), Qt::CaseInsensitive) < 0;
    });
}

// The mark is tested before the settled status, so a row that is already marked can be unmarked
// whatever its status.
bool MarcacaoDuplicatasReceber::alterna(const LinhaDuplicataReceber& linha)
{
    if (marcado(linha.ordem)) {
        m_ordens.remove(linha.ordem);
        // Takes off the value of the row passed in, so it must be the value that was added when
        // the row was marked.
        m_total -= linha.valor;
        return true;
    }
    if (linha.quitada()) {
        ExibeMsg(
            QStringLiteral("Este documento já se encontra quitado!"), QStringLiteral("Documento Quitado"), MsgErro);
        return false;
    }
    m_ordens.insert(linha.ordem);
    m_total += linha.valor;
    return true;
}

bool MarcacaoDuplicatasReceber::marcaTodas(const QList<LinhaDuplicataReceber>& linhas)
{
    if (linhas.isEmpty()) {
        ExibeMsg(QStringLiteral("Deve ser selecionado um documento a receber, antes de ser marcado."), kTituloMarcar,
            MsgErro);
        return false;
    }
    // Starting from zero keeps rows marked earlier from being added twice: with 100 already
    // marked, rows of 100 and 50 total 150, not 250. An empty list returned above, leaving the
    // earlier marks as they were.
    limpa();
    QStringList quitadas;
    for (const LinhaDuplicataReceber& l : linhas) {
        if (l.quitada()) {
            quitadas << l.numero;
            continue;
        }
        m_ordens.insert(l.ordem);
        m_total += l.valor;
    }
    if (!quitadas.isEmpty())
        ExibeMsg(QStringLiteral("Os seguintes Documentos não foram marcados pois já estão quitados:|")
                + quitadas.join(QStringLiteral(", ")),
            QStringLiteral("Documentos Quitados"), MsgInformacao);
    // Also true when every row was settled and nothing was marked.
    return true;
}

// Keys and total are emptied together, since the total must equal the sum of the marked rows.
void MarcacaoDuplicatasReceber::limpa()
{
    m_ordens.clear();
    m_total = Decimal();
}

// Walks the list because a QSet has no order of its own; a marked key that is not in this list is
// left out.
QList<qint64> MarcacaoDuplicatasReceber::ordens(const QList<LinhaDuplicataReceber>& linhas) const
{
    QList<qint64> lista;
    for (const LinhaDuplicataReceber& l : linhas) {
        if (marcado(l.ordem))
            lista << l.ordem;
    }
    return lista;
}

} // namespace pellurix
