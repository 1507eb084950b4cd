/*
 * Runs the payment side of closing a service order, working on the document's plan rows in memory.
 * One row is proposed or a whole series generated, then the checks compare the rows with the net
 * total, the due dates and the user's limits. The rows are converted to the sales order's
 * LinhaPagamento or to plain dates, so the shared routines do the arithmetic. Refusals come back
 * as false, or as an empty optional for the cheques, and nothing here writes to the database.
 */
#include "services/FechamentoOS.h"

#include "finance/receivables_payables/DialogoParcelas.h"
#include "sales/orders/fechamento/PagamentosPedido.h"
#include "sales/orders/fechamento/Parcelas.h"
#include "sales/orders/fechamento/TotaisFechamento.h"
#include "sales/orders/fechamento/VerificaPlanos.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/financeiro/TextosFinanceiros.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
// The constant false lets a check show its message and refuse in one return statement.
bool recusaOS(const QString& texto, const QString& titulo)
{
    ExibeMsg(texto, titulo, MsgErro);
    return false;
}

QString textoMoeda(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral("0.00"));
}
} // namespace

// The rows go through LinhaPagamento because TotalPlanos sums that type; an empty list gives the
// zero that VerificaPrazoMedioPed tests for.
Decimal TotalPlanosPed(const QList<PlanoOS>& planos)
{
    QList<LinhaPagamento> linhas;
    for (const PlanoOS& plano : planos)
        linhas.append({ 0, plano.codigoPlano, plano.nomePlano, plano.vencimento, plano.valor, {} });
    return TotalPlanos(linhas, 2);
}

bool PropoePrimeiroPlanoOS(DocumentoOS& d, const TotaisOS& totais, const QDate& hoje)
{
    // A last row that already has a plan means there is nothing to propose, and the list is left
    // as it is.
    if (!d.planos.isEmpty() && d.planos.last().codigoPlano > 0)
        return true;
    QSqlQuery q
        = Executa_Select(QStringLiteral("select first 1 CODIGO_PLANO, NOME from PLANOS_PG order by CODIGO_PLANO"));
    // Tested before the planless row is removed, so without a registered plan the list stays
    // intact.
    if (!q.next())
        return false;
    if (!d.planos.isEmpty())
        d.planos.removeLast(); // the row left without a plan is the one proposed again
    d.planos.append({ q.value(0).toInt(), q.value(1).toString().trimmed(), hoje, totais.base(), false });
    // The row was added with totais.base(); this call replaces that with the net total when it is
    // the sole row. With other rows before it, the base value stays.
    AplicaLiquidoAoPlanoUnico(d, totais.liquido);
    return true;
}

void AplicaLiquidoAoPlanoUnico(DocumentoOS& d, const Decimal& totalLiquido)
{
    // With two rows of 50.00 and a new net total of 120.00 nothing changes here, and
    // VerificaTotalPlanosPed is what reports the difference.
    if (d.planos.size() == 1)
        d.planos.first().valor = totalLiquido;
}

bool Gerar_Parcelas_OS(DocumentoOS& d, const Decimal& totalLiquido)
{
    const int casas = Casas_Decimais_Moeda();
    PreenchimentoParcelas pre;
    pre.total = textoMoeda(totalLiquido);
    pre.valorEntrada = QStringLiteral("0,00");
    const QString resposta = Dialogo_Gerar_Parcelas(false, pre);
    // An empty answer from the dialog ends the action with the rows as they were.
    if (resposta.isEmpty())
        return false;
    const std::optional<PedidoParcelas> pedido = ConfirmaRespostaParcelas(resposta, totalLiquido, d.data, casas);
    if (!pedido)
        return false;
    // Plans are checked before the rows go, so a refusal leaves the user's rows as they were.
    if (!Valida_Codigo_Plano(QString::number(pedido->planoParcelas), true))
        return false;
    // The plan of the down payment matters just when there is one; with an entry of 0,00 its code
    // is not looked at.
    if (pedido->entrada > Decimal() && !Valida_Codigo_Plano(QString::number(pedido->planoEntrada), true))
        return false;
    // From here on nothing can refuse, so the old rows can go. GeraParcelas returns plan codes,
    // and nomePlano supplies the name shown with each.
    d.planos.clear();
    for (const LinhaPagamento& linha : GeraParcelas(*pedido))
        d.planos.append({ linha.codigoPlano, nomePlano(linha.codigoPlano), linha.vencimento, linha.valor, false });
    return true;
}

bool VerificaTotalPlanosPed(const DocumentoOS& d, const Decimal& totalLiquido)
{
    // Both sides are rounded to cents before comparing. Rows of 33.33, 33.33 and 33.34 match a net
    // total of 100.00, while three of 33.33 give 99.99 and are refused.
    if (TotalPlanosPed(d.planos) == arredondaMoeda(totalLiquido, 2))
        return true;
    return recusaOS(QStringLiteral("O total do plano é diferente do total líquido |da venda. O total do plano de "
                                   "pagamento |deve coincidir com o valor líquido."),
        QStringLiteral("ERRO TOTAL PLANO"));
}

bool VerificaPrazoMedioPed(const DocumentoOS& d, const QDate& hoje)
{
    // A zero total passes without an average term, which also keeps an empty list away from
    // PrazoMedioDias.
    if (TotalPlanosPed(d.planos) == Decimal())
        return true;
    QList<QDate> vencimentos;
    for (const PlanoOS& plano : d.planos)
        vencimentos << plano.vencimento;
    static const TextosPrazoMedio textos { QStringLiteral("ERRO PRAZO MÉDIO"),
        QStringLiteral("O prazo médio do plano de pagamento foi excedido.|O prazo médio permitido pelo sistema ao "
                       "vendedor é de %1 dias.||Chame o seu gerente para autorizar a venda."),
        QStringLiteral("Senha do usuário principal do sistema : "),
        QStringLiteral("O prazo médio do plano de pagamento foi excedido.|O prazo médio permitido pelo sistema ao "
                       "gerente |de sistema é de %1 dias.||Impossível fechar a venda agora.") };
    return VerificaPrazoMedio(PrazoMedioDias(vencimentos, hoje), textos);
}

bool VerificaPlanosPagamentoPed(const DocumentoOS& d, const Decimal& totalLiquido, int* linhaRecusada)
{
    // Reset first, so a caller that gets false with -1 knows the refusal came from the minimum
    // value and not from a row's date.
    if (linhaRecusada)
        *linhaRecusada = -1;
    const bool funcionario = StatusUsuarioLogado().has_value();
    for (int i = 0; i < d.planos.size(); ++i) {
        const PlanoOS& plano = d.planos.at(i);
        // The date check needs both dates valid; a missing one skips it. For a document of 10
        // March, a row due on 9 March is refused and one due on 10 March passes.
        if (plano.vencimento.isValid() && d.data.isValid() && plano.vencimento < d.data) {
            if (linhaRecusada)
                *linhaRecusada = i;
            return recusaOS(QStringLiteral("A data de vencimento do plano não pode ser maior que a data de emissão do "
                                           "documento.|Plano com vencimento incorreto .: ")
                    + plano.nomePlano + QLatin1Char('.'),
                QStringLiteral("ERRO PLANO DE PAGAMENTO"));
        }
        // The minimum is held against the net total of the whole order, not the row's own value:
        // with a minimum of 150.00, an order of 200.00 split into two rows of 100.00 passes.
        if (funcionario && totalLiquido < ValorMinimoPlano(plano.codigoPlano))
            return recusaOS(QStringLiteral("O valor líquido da venda é menor que o valor|mínimo permitido para um dos "
                                           "planos de pagamento."),
                QStringLiteral("ERRO VALOR MÍNIMO DO PLANO DE PAGAMENTO"));
    }
    return true;
}

// The result has three meanings: a filled list to record, an empty list when the plan asks for no
// cheques, and nullopt when the closing must stop. Callers have to test the optional before the
// list.
std::optional<QList<ChequePreDatado>> ValidaChequePrePed(
    int chave, const ClienteOS& cliente, const PlanoOS& plano, const QString& numeroDocumento)
{
    if (chave == 0)
        return QList<ChequePreDatado> {};
    const QString chequesPre = MostraCampo_Txt(QStringLiteral("PLANOS_PG"), QStringLiteral("CODIGO_PLANO"),
        QString::number(plano.codigoPlano), QStringLiteral("CHEQUES_PRE"));
    if (chequesPre.trimmed() != QLatin1String("S"))
        return QList<ChequePreDatado> {};
    const QString cpf = MostraCampo_Txt(QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"),
        QString::number(cliente.codigo), QStringLiteral("CGC_CPF"));
    const std::optional<QList<ChequePreDatado>> cheques
        = Recebe_Cheques_PreDatados(QString::number(cliente.codigo), cpf, false, plano.valor, numeroDocumento);
    // No message is shown here for this case, unlike the empty list below, which is refused with
    // one.
    if (!cheques)
        return std::nullopt;
    if (cheques->isEmpty()) {
        recusaOS(
            QStringLiteral("Lançamento do cheque pré-datado obrigatório."), QStringLiteral("ERRO CHEQUE PRÉ-DATADO"));
        return std::nullopt;
    }
    return cheques;
}

} // namespace pellurix
