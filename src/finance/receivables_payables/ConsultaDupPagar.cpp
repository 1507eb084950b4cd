/*
 * Reads payables with their due date in a period into plain rows, then sorts, searches and marks
 * those rows in memory without going back to the database. The filter drives one parameterised
 * query, and the resulting list is what the sort, the search and the marks take as input. Marks
 * are held by key, apart from the list, so reordering the rows does not disturb them. Their
 * running total is adjusted at each toggle rather than summed again.
 */
#include "finance/receivables_payables/ConsultaDupPagar.h"

#include "platform/Relogio.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlQuery>
#include <algorithm>

namespace pellurix {

namespace {

// Returns a reference into the row, so the result must not outlive it.
const QString& campoDe(const LinhaDuplicataPagar& l, CampoBuscaPagar campo)
{
    switch (campo) {
    case CampoBuscaPagar::NrNfPedido:
        return l.nrNfPedido;
    case CampoBuscaPagar::Historico:
        return l.historico;
    case CampoBuscaPagar::Fornecedor:
        return l.nomeFornecedor;
    case CampoBuscaPagar::Numero:
        break;
    }
    return l.numero;
}

} // namespace

FiltroDuplicatasPagar Filtro_Padrao_Duplicatas_Pagar()
{
    // With today at 15 March 2023, the period runs from 13 February to 14 April.
    const QDate hoje = plataforma::agora().date();
    return { hoje.addDays(-30), hoje.addDays(30), sessao().iCodigoFilial };
}

QList<LinhaDuplicataPagar> Consulta_Duplicatas_Pagar(const FiltroDuplicatasPagar& f)
{
    // Values are read below by column position, so a column inserted in the middle shifts every
    // later index. The left joins keep a payable whose supplier, account, branch or cost centre
    // has no match.
    QString sql = QStringLiteral(
        "SELECT D.CHAVE_DUP_PAG, D.TIPO_DOC, D.NUMERO_DOC, D.VALOR, D.SITUACAO, D.HISTORICO, D.DATA_EMISSAO, "
        "D.DATA_VENCIMENTO, D.DATA_PAGAMENTO, D.VALOR_PAGO, D.ACRESCIMOS, D.DESCONTOS, D.CODIGO_FORNECEDOR, F.NOME, "
        "D.NR_NF_OU_PEDIDO, D.CONTA_PLANO, C.NOME, D.NUMERO_BANCO, FI.NOME, CC.NOME, D.HISTORICO_DETALHADO "
        "FROM DUP_PAG D LEFT JOIN CONTAS C ON C.CONTA = D.CONTA_PLANO LEFT JOIN FORNECE F ON F.CODIGO = "
        "D.CODIGO_FORNECEDOR LEFT JOIN FILIAIS FI ON FI.CODIGO = D.FILIAL LEFT JOIN CCUSTOS CC ON CC.CODIGO = "
        "D.CCUSTO WHERE D.DATA_VENCIMENTO BETWEEN ? AND ?");
    QVariantList valores { f.de, f.ate };
    // The condition and its value are added together, keeping the placeholders and the bound
    // values in step.
    if (f.filial > 0) {
        sql += QStringLiteral(" AND D.FILIAL = ?");
        valores << f.filial;
    }
    // The key settles ties, giving payables due on the same day a fixed order.
    sql += QStringLiteral(" ORDER BY D.DATA_VENCIMENTO, D.CHAVE_DUP_PAG");
    QList<LinhaDuplicataPagar> linhas;
    QSqlQuery q = Executa_Select(sql, valores);
    while (q.next()) {
        LinhaDuplicataPagar l;
        l.chave = q.value(0).toLongLong();
        l.tipoDoc = textoDoCampo(q, 1).trimmed() == QLatin1String("C") ? QStringLiteral("Cheque")
                                                                       : QStringLiteral("Duplicata");
        l.numero = textoDoCampo(q, 2);
        l.valor = decimalDoCampo(q, 3);
        l.situacao = textoDoCampo(q, 4).trimmed();
        // A code other than "Q" or "A" leaves the status empty, and alternar() does not refuse
        // such a row.
        l.status = l.situacao == QLatin1String("Q")
            ? QStringLiteral("Quitada")
            : (l.situacao == QLatin1String("A") ? QStringLiteral("Aberta") : QString());
        l.historico = textoDoCampo(q, 5);
        l.emissao = q.value(6).toDate();
        l.vencimento = q.value(7).toDate();
        l.pagamento = q.value(8).toDate();
        // A null amount leaves valorPago unset, which keeps "no payment recorded" distinct from a
        // payment of zero.
        if (!q.value(9).isNull())
            l.valorPago = decimalDoCampo(q, 9);
        l.acrescimos = decimalDoCampo(q, 10);
        l.descontos = decimalDoCampo(q, 11);
        l.fornecedor = q.value(12).toInt();
        l.nomeFornecedor = textoDoCampo(q, 13);
        l.nrNfPedido = textoDoCampo(q, 14);
        l.contaPlano = q.value(15).toInt();
        l.nomeConta = textoDoCampo(q, 16);
        l.banco = textoDoCampo(q, 17);
        l.nomeFilial = textoDoCampo(q, 18);
        l.nomeCentroCusto = textoDoCampo(q, 19);
        l.historicoDetalhado = textoDoCampo(q, 20);
        linhas << l;
    }
    return linhas;
}

void Ordena_Duplicatas_Pagar(QList<LinhaDuplicataPagar>& linhas, CampoBuscaPagar campo)
{
    // Stable, so rows with equal fields keep their previous relative order.
    std::stable_sort(linhas.begin(), linhas.end(), [campo](const LinhaDuplicataPagar& a, const LinhaDuplicataPagar& b) {
        return campoDe(a, campo).toUpper() < campoDe(b, campo).toUpper();
    });
}

int Busca_Duplicata_Pagar(const QList<LinhaDuplicataPagar>& linhas, CampoBuscaPagar campo, const QString& texto)
{
    const QString procurado = texto.toUpper();
    for (int i = 0; i < linhas.size(); ++i) {
        // An empty text matches the first row, since every string starts with it.
        if (campoDe(linhas[i], campo).toUpper().startsWith(procurado))
            return i;
    }
    return -1;
}

bool MarcacaoDuplicatasPagar::alternar(const LinhaDuplicataPagar& l)
{
    // Removal comes before the settled check, so a row already marked can still be unmarked. The
    // row must carry the value it was marked with: marks of 100 and 50 total 150, and unmarking
    // the 100 leaves 50.
    if (m_chaves.remove(l.chave)) {
        m_total -= l.valor;
        return true;
    }
    if (l.status.startsWith(QLatin1Char('Q'))) {
        ExibeMsg(QStringLiteral("Esta duplicata já se encontra quitada !"),
            QStringLiteral("ERRO QUITAÇÃO CONTA A PAGAR"), MsgErro);
        return false;
    }
    m_chaves.insert(l.chave);
    m_total += l.valor;
    return true;
}

QList<qint64> MarcacaoDuplicatasPagar::chaves(const QList<LinhaDuplicataPagar>& linhas) const
{
    QList<qint64> marcadas;
    // Walks the list because the set has no order; a marked key absent from this list is left out.
    for (const LinhaDuplicataPagar& l : linhas) {
        if (m_chaves.contains(l.chave))
            marcadas << l.chave;
    }
    return marcadas;
}

void MarcacaoDuplicatasPagar::limpar()
{
    // Keys and total are reset together, as the total must match the marked set.
    m_chaves.clear();
    m_total = Decimal();
}

} // namespace pellurix
