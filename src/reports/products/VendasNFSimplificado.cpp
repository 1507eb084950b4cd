/*
 * Builds the statement that finds the NF sales documents of a period, and the period line for its
 * title. The period is checked first; then come the conditions on voided numbers, cancellation and
 * settlement, and last the branch, seller and customer ranges, each checked before it is added.
 * Seller codes take one more step through Codigo_Vendedor_Da_Faixa. A refused date or code gives
 * no statement at all.
 */
#include "reports/products/VendasNFSimplificado.h"

#include "reports/frame/EmissaoRelatorio.h"
#include "shared/financeiro/Comissoes.h"
#include "shared/vendas/DefinicaoVenda.h"

#include <limits>

namespace pellurix::relatorios {

qint64 Codigo_Vendedor_Da_Faixa(qint64 codigo)
{
    // Checked before the cast below: 3000000000 does not fit an int and gives 0 here instead of a
    // changed number.
    if (codigo < 1 || codigo > std::numeric_limits<int>::max())
        return 0;
    // The quoted three-digit text the sellers' routine gives ("'005'", "'000'").
    return Valida_Codigo_Vendedor(int(codigo)).remove(QLatin1Char('\'')).toLongLong();
}

std::optional<ConsultaRelatorio> Consulta_Vendas_NF(const FiltroVendasNF& f)
{
    const auto periodo = Confere_Periodo(f.dataInicial, f.dataFinal, QStringLiteral("ERRO INTERVALO DE DATAS"));
    if (!periodo)
        return std::nullopt;
    ConsultaRelatorio c;
    // The joins are inner ones, so a sale lacking its VEN_NF, seller or customer row is not
    // listed. CHAVE_TABELA among the columns keeps different sales apart under the distinct.
    c.sql = QStringLiteral(
        "select distinct VB.FILIAL, VB.CHAVE_TABELA, VB.VR_TOTAL_LIQUIDO, VB.DATA_EMISSAO, VB.CODIGO_CLIENTE, "
        "VB.NR_NF, VB.DESCONTO_PERCENT, VB.DESCONTO_VALOR, VB.STATUS, VB.TIPO_DOC, VB.CANCELADO, N.NATUREZA_OP, "
        "N.OPERACAO, N.VR_ICMS, N.VR_ICMS_SUB, N.VR_IPI, VB.CODIGO_VENDEDOR, F.NOME as NOME_VEDENDOR, "
        "C.NOME as NOME_CLIENTE, "
        "case N.OPERACAO when 'S' then 'Saida' when 'E' then 'Entrada' end as NOME_OPERACAO "
        "from VEN_BASIC VB, VEN_NF N, FUNCIONA F, CLIENTES C "
        "where VB.CHAVE_TABELA = N.CHAVE_TABELA and VB.CODIGO_CLIENTE = C.CODIGO_CLIENTE "
        "and VB.CODIGO_VENDEDOR = F.CODIGO and VB.DATA_EMISSAO between ? and ? and VB.TIPO_DOC = 'NF'");
    c.valores << periodo->inicial << periodo->final;
    // A voided number is no sale; cancelled is the note's stored cancellation (a note without the mark is not).
    const QString vb = QStringLiteral("VB");
    c.sql += QStringLiteral(" and ") + Sql_Numero_Nao_Inutilizado(vb);
    // With 0 neither condition is added, and cancelled and uncancelled notes both come.
    if (f.canceladas == 1)
        c.sql += QStringLiteral(" and ") + Sql_Documento_Nao_Cancelado(vb);
    else if (f.canceladas == 2)
        c.sql += QStringLiteral(" and ") + Sql_Documento_Cancelado(vb);
    // Even the choice of both names its two letters, so a document with another STATUS is left
    // out.
    if (f.quitadas == 0)
        c.sql += QStringLiteral(" and VB.STATUS = 'Q'");
    else if (f.quitadas == 1)
        c.sql += QStringLiteral(" and VB.STATUS = 'F'");
    else
        c.sql += QStringLiteral(" and VB.STATUS in ('F', 'Q')");
    // The ranges are held by reference to f, which outlives this table; the flag marks the one
    // whose codes need the seller lookup.
    const struct {
        const FaixaTexto& faixa;
        const char* inicial;
        const char* final;
        const char* coluna;
        bool vendedor;
    } faixas[] = {
        { f.filiais, "Filial inicial", "Filial Final", "VB.FILIAL", false },
        { f.vendedores, "Vendedor inicial", "Vendedor Final", "F.CODIGO", true },
        { f.clientes, "Cliente inicial", "Cliente Final", "VB.CODIGO_CLIENTE", false },
    };
    for (const auto& r : faixas) {
        if (!r.faixa.preenchida())
            continue;
        const auto codigos = Confere_Faixa_Inteira(r.faixa, QString::fromUtf8(r.inicial), QString::fromUtf8(r.final));
        if (!codigos)
            return std::nullopt;
        // F.CODIGO equals VB.CODIGO_VENDEDOR by the join, so limiting it limits the sales. Code 5
        // comes back as '005' and is bound as 5.
        if (r.vendedor)
            Acrescenta_Entre(c, QString::fromLatin1(r.coluna), Codigo_Vendedor_Da_Faixa(codigos->inicial),
                Codigo_Vendedor_Da_Faixa(codigos->final));
        else
            Acrescenta_Entre(c, QString::fromLatin1(r.coluna), codigos->inicial, codigos->final);
    }
    c.sql += QStringLiteral(" order by VB.FILIAL, VB.NR_NF");
    return c;
}

QString Periodo_Vendas_NF(const FiltroVendasNF& f)
{
    return QStringLiteral("Periodo : ") + f.dataInicial + QStringLiteral(" á ") + f.dataFinal;
}

} // namespace pellurix::relatorios
