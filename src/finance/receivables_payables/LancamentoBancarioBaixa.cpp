/*
 * Checks the typed bank entry and the amount received, then books the credit from that same entry.
 * Each check shows its own box and returns false, so a caller only has to stop. The booking
 * repeats neither check, so both belong before it.
 */
#include "finance/receivables_payables/LancamentoBancarioBaixa.h"

#include "shared/financeiro/CreditoBancario.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix {

bool Confere_Lancamento_Bancario(const LancamentoBancarioBaixa& l)
{
    if (!l.conta.trimmed().isEmpty() && !l.documento.trimmed().isEmpty() && !l.contaCaixa.trimmed().isEmpty())
        return true;
    ExibeMsg(QStringLiteral("Dados do lançamento bancário deve ser informado!"),
        QStringLiteral("ERRO LANÇAMENTO MOV. BANCÁRIO"), MsgErro);
    return false;
}

bool Confere_Valor_Do_Credito(const QString& forma, const Decimal& recebido)
{
    // Only an exact zero is refused here; any other amount passes.
    if (!recebido.isZero())
        return true;
    ExibeMsg(QStringLiteral("Nada foi recebido (R$ 0,00): a forma de pagamento ") + forma.trimmed()
            + QStringLiteral(" lança no banco o valor recebido.|Para baixar sem receber valor, escolha uma forma de "
                             "pagamento que não lance crédito bancário."),
        QStringLiteral("ERRO VALOR PAGO"), MsgErro);
    return false;
}

qint64 Lanca_Credito_Da_Baixa(
    const LancamentoBancarioBaixa& l, const Decimal& recebido, const QDate& pagamento, TDescTransacao& t)
{
    // The branch entry reads code, hyphen, name.
    const int filial = l.filial.section(QLatin1Char('-'), 0, 0).trimmed().toInt();
    // Trimming comes before the cut, so leading blanks do not use up the 12 and 60 characters. The
    // payment date fills both date fields.
    return Lanca_Credito_Bancario(
        { l.conta.trimmed(), l.documento.trimmed().toUpper().left(12), recebido, pagamento, pagamento,
            l.contaCaixa.trimmed().toInt(), l.historico.trimmed().toUpper().left(60), QStringLiteral("OU"), filial },
        t);
}

} // namespace pellurix
