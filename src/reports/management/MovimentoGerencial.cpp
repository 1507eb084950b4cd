/*
 * Builds, without running it, the statement that lists cash-book entries, and widens it with a
 * union over the bank movements when an account is given.
 */
#include "reports/management/MovimentoGerencial.h"

namespace pellurix::relatorios {

ConsultaRelatorio Consulta_Movimento_Gerencial(const Periodo& periodo, std::optional<qint64> conta)
{
    ConsultaRelatorio c;
    c.sql = QStringLiteral("select C.CHAVE_CAIXA as CODIGO, C.DATA, C.HISTORICO, C.VALOR, T.NOME from CAIXA C, CONTAS T"
                           " where C.NUMERO_CONTA = T.CONTA and C.DATA between ? and ?");
    c.valores << periodo.inicial << periodo.final;
    if (conta) {
        c.sql += QStringLiteral(
            " and C.NUMERO_CONTA = ? union all select M.CHAVE_MOV_BANC as CODIGO, M.DATA_LCTO as DATA, M.HISTORICO,"
            " M.VALOR, T.NOME from MOV_BANC M, CONTAS T where T.CONTA = M.CONTA_PLANO and M.CONTA_PLANO = ?"
            " and M.DATA_LCTO between ? and ?");
        // Bound by position: the account closes the cash-book half and opens the bank half, hence
        // twice, before the second pair of dates.
        c.valores << *conta << *conta << periodo.inicial << periodo.final;
    }
    // By column position, so one clause serves both forms: date first, then CODIGO within a day.
    c.sql += QStringLiteral(" order by 2, 1");
    return c;
}

} // namespace pellurix::relatorios
