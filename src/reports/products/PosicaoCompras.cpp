/*
 * Builds the statement that lists the purchases of a period, narrowed by supplier and branch
 * ranges when these are filled, and the period line for the title. The dates are checked first,
 * and a refused date or code ends the work without a statement.
 */
#include "reports/products/PosicaoCompras.h"

#include "reports/frame/EmissaoRelatorio.h"

namespace pellurix::relatorios {

std::optional<ConsultaRelatorio> Consulta_Posicao_Compras(const FiltroPosicaoCompras& f)
{
    const auto periodo = Confere_Periodo(f.dataInicial, f.dataFinal, QStringLiteral("POSIÇÃO DAS COMPRAS DE PRODUTOS"));
    if (!periodo)
        return std::nullopt;
    ConsultaRelatorio c;
    // One row per purchase: two purchases alike in every printed column are still two (folding them into one
    // row lost the second from the totals). The EXISTS leaves out the purchases without items.
    c.sql = QStringLiteral("select C.CHAVE_COMPRA, C.DATA, C.NUMERO_DOC, C.SERIE_DOC, F.NOME, C.TIPO_PGTO, "
                           "C.VR_TOTAL_PRODUTOS, C.ICMS_SUBSTITUICAO, C.FRETE, C.SEGURO, C.DESPESAS_ACESSORIAS, "
                           "C.VALOR_TOTAL_NF from COM_BASIC C join FORNECE F on F.CODIGO = C.CODIGO_FORNECEDOR "
                           "where exists (select 1 from COM_ITENS I where I.CHAVE_COMPRA = C.CHAVE_COMPRA) "
                           "and C.DATA between ? and ?");
    // The dates are bound first because their ? marks stand first; with suppliers 3 to 9 the
    // values become start date, end date, 3, 9.
    c.valores << periodo->inicial << periodo->final;
    if (f.fornecedores.preenchida()) {
        const auto codigos = Confere_Faixa_Inteira(
            f.fornecedores, QStringLiteral("Fornecedor Inicial"), QStringLiteral("Fornecedor Final"));
        if (!codigos)
            return std::nullopt;
        Acrescenta_Entre(c, QStringLiteral("C.CODIGO_FORNECEDOR"), codigos->inicial, codigos->final);
    }
    // An unfilled range adds no condition, so purchases of every branch stay in.
    if (f.filiais.preenchida()) {
        const auto codigos
            = Confere_Faixa_Inteira(f.filiais, QStringLiteral("Filial inicial"), QStringLiteral("Filial Final"));
        if (!codigos)
            return std::nullopt;
        Acrescenta_Entre(c, QStringLiteral("C.FILIAL"), codigos->inicial, codigos->final);
    }
    // CHAVE_COMPRA comes last to keep purchases that tie in the printed columns in a fixed order.
    c.sql += QStringLiteral(" order by C.DATA, C.NUMERO_DOC, C.SERIE_DOC, F.NOME, C.CHAVE_COMPRA");
    return c;
}

QString Periodo_Posicao_Compras(const FiltroPosicaoCompras& f)
{
    // Shows the dates as typed; only Consulta_Posicao_Compras checks them.
    return QStringLiteral("Periodo : ") + f.dataInicial + QStringLiteral(" á ") + f.dataFinal;
}

} // namespace pellurix::relatorios
