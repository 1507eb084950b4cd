/*
 * Searches products for the text being typed and returns rows ready to show. One statement joins
 * the code matches to the name matches, with the stock column picked by branch.
 */
#include "sales/orders/ConsultaRapida.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>

namespace pellurix {

bool Consulta_Rapida_Mostra(const QString& texto)
{
    return texto.size() >= 3;
}

QList<ProdutoConsultado> Consulta_Rapida_Produtos(const QString& texto, int filialVenda)
{
    QList<ProdutoConsultado> linhas;
    if (texto.trimmed().isEmpty())
        return linhas;
    // The stock column is chosen in code from the branch number, never from typed text.
    const int filial = filialVenda >= 1 && filialVenda <= 20 ? filialVenda : 1;
    const QString estoque = QStringLiteral("P.ESTOQUE_ATUAL_FILIAL%1").arg(filial);
    const QString colunas
        = QStringLiteral("SELECT P.NOME, ' ' || P.CODIGO AS CODIGO, P.CODIGO_BARRA, P.CODIGO_FABRICANTE, "
                         "(SELECT FIRST 1 PR.PRECO_VENDA FROM PCO_PROD PR WHERE PR.CODIGO_PRODUTO = "
                         "P.CODIGO AND PR.GRUPO_DE_PRECO = 1) AS PRECO_VENDA, ")
        + estoque + QStringLiteral(" FROM PRODUTOS P ");
    const QString codigo = texto.toUpper();
    // "tubo pvc" becomes "%TUBO%PVC%", which finds "TUBO DE PVC" but not "PVC TUBO".
    const QString nome
        = QLatin1Char('%') + QString(codigo).replace(QLatin1Char(' '), QLatin1Char('%')) + QLatin1Char('%');
    // UNION ALL removes no duplicates, so the first half leaves out names that the second half
    // will find. The five bound values follow the question marks: three codes, then the name
    // pattern twice.
    QSqlQuery q = Executa_Select(colunas
            + QStringLiteral("WHERE (P.CODIGO = ? OR P.CODIGO_BARRA = ? OR P.CODIGO_FABRICANTE = ?) AND "
                             "P.DESATIVADO <> 'S' AND P.NOME NOT LIKE ? UNION ALL ")
            + colunas + QStringLiteral("WHERE P.NOME LIKE ? AND P.DESATIVADO <> 'S'"),
        { codigo, codigo, codigo, nome, nome });
    while (q.next()) {
        const CamposDaConsulta c(q);
        linhas.append({ c.texto(0).trimmed(), c.texto(1).trimmed().prepend(QLatin1Char(' ')), c.texto(2).trimmed(),
            c.texto(3).trimmed(), c.decimal(4), c.decimal(5) });
    }
    return linhas;
}

} // namespace pellurix
