#include "registry/products/ListaProdutos.h"

#include "registry/products/GravacaoProduto.h"
#include "shared/consultas/BuscaConsulta.h"
#include "shared/core/Sessao.h"

namespace pellurix {

namespace {

const QString kBase = QStringLiteral("select\r\n   pr.codigo, pr.nome, pr.estoque_atual_filial1, pc.preco_venda as    "
                                     "pco_venda, \r\n   pr.pco_custo,\r\n"
                                     "   pr.codigo_barra, pr.codigo_mercosul, pr.desativado\r\nfrom\r\n   produtos pr "
                                     "\r\n   left outer join pco_prod pc "
                                     "on pr.codigo = pc.codigo_produto\r\n\r\nwhere\r\n   (pc.grupo_de_preco = 1)\r\n");

// A bound text: one longer than the column finds nothing, as the data access casts it wide.
const QString kTexto = QStringLiteral("?");

// The price scope of the logged branch, and the deactivated products unless they are asked for.
QString filtros(bool mostrarDesativados, QVariantList& valores)
{
    QString sql;
    if (Preco_Por_Filial()) {
        sql = QStringLiteral(" AND pc.FILIAL = ? ");
        valores << sessao().iCodigoFilial;
    } else {
        sql = QStringLiteral(" AND pc.FILIAL IS NULL ");
    }
    if (!mostrarDesativados)
        sql += QStringLiteral(" AND COALESCE(pr.DESATIVADO, 'N') <> 'S' ");
    return sql;
}

} // namespace

ConsultaSql Sql_Navegador_Produtos(const QString& busca, bool mostrarDesativados)
{
    ConsultaSql c;
    if (busca.isEmpty()) {
        c.sql = kBase + filtros(mostrarDesativados, c.valores) + QStringLiteral(" order by pr.nome ");
        return c;
    }
    c.sql = kBase
        + QStringLiteral(
            "AND  (      (PR.CODIGO = %1) OR (PR.CODIGO_BARRA = %1) OR (PR.CODIGO_FABRICANTE = %1)      ) ")
              .arg(kTexto);
    c.valores << busca << busca << busca;
    c.sql += filtros(mostrarDesativados, c.valores);
    // The text is a LIKE pattern ("TEXTO1%TEXTO2"): "%" and "_" act as wildcards, blanks as "%".
    QString padrao = busca;
    padrao.replace(QLatin1Char(' '), QLatin1Char('%'));
    c.sql += QStringLiteral(" UNION ") + kBase + QStringLiteral(" and pr.Nome like ") + kTexto;
    c.valores << QLatin1Char('%') + padrao + QLatin1Char('%');
    c.sql += filtros(mostrarDesativados, c.valores) + QStringLiteral(" order by 1 ");
    return c;
}

} // namespace pellurix
