/*
 * Reads the twenty stock columns of one product, keeps the branches with stock and writes the
 * caption of each one's box. Estoques_Filiais makes at most two reads, the product's row and then
 * the branch names; Texto_Estoque_Filial works on values alone, so a caption can be rebuilt at
 * another level without a new read.
 */
#include "registry/products/EstoquesFiliais.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>
#include <cmath>

namespace pellurix {

namespace {
// As a "##.##" pattern writes it: up to two decimals, no needless zeros, no zero before the comma.
QString estoqueCompacto(const Decimal& estoque)
{
    // Traced: 12.50 gives "12,5", 0.50 gives ",5", -0.50 gives "-,5" and 3.00 gives "3". A stock
    // that rounds to zero, such as 0.004, gives an empty text.
    QString texto = estoque.arredondado(2, Arredondamento::MeioParaCima).normalizado().toString();
    if (texto.contains(QLatin1Char('.'))) {
        while (texto.endsWith(QLatin1Char('0')))
            texto.chop(1);
        if (texto.endsWith(QLatin1Char('.')))
            texto.chop(1);
    }
    if (texto.startsWith(QLatin1String("0.")))
        texto.remove(0, 1);
    else if (texto.startsWith(QLatin1String("-0.")))
        texto.remove(1, 1);
    else if (texto == QLatin1String("0"))
        texto.clear();
    return texto.replace(QLatin1Char('.'), QLatin1Char(','));
}
} // namespace

QList<EstoqueFilial> Estoques_Filiais(const QString& codigoProduto)
{
    QStringList colunas;
    for (int b = 1; b <= kFiliaisEstoque; ++b)
        colunas << QStringLiteral("ESTOQUE_ATUAL_FILIAL%1").arg(b);
    QSqlQuery produto = Executa_Select(
        QStringLiteral("SELECT %1 FROM PRODUTOS WHERE CODIGO = ?").arg(colunas.join(QStringLiteral(", "))),
        { codigoProduto });
    QList<EstoqueFilial> estoques;
    if (!produto.next())
        return estoques;
    // Column b - 1 of the row is branch b, because the select above lists the columns in the same
    // order.
    for (int b = 1; b <= kFiliaisEstoque; ++b) {
        const Decimal estoque = decimalDoCampo(produto, b - 1);
        if (estoque > Decimal())
            estoques << EstoqueFilial { b, {}, estoque };
    }
    if (estoques.isEmpty())
        return estoques;
    // The names in one read: the panel is filled at every move in the product list.
    QSqlQuery filiais
        = Executa_Select(QStringLiteral("SELECT CODIGO, APELIDO FROM FILIAIS WHERE CODIGO <= ?"), { kFiliaisEstoque });
    // Names are matched by branch number, so the list stays in branch order however the rows come;
    // a branch with no row in FILIAIS keeps an empty name.
    while (filiais.next())
        for (EstoqueFilial& e : estoques)
            if (e.filial == filiais.value(0).toInt())
                e.apelido = filiais.value(1).toString();
    return estoques;
}

QString Texto_Estoque_Filial(const QString& nome, int filial, const Decimal& estoque, int nivel)
{
    const QString resto = QLatin1Char('(') + QString::number(filial).rightJustified(2, QLatin1Char('0'))
        + QStringLiteral("): ") + estoqueCompacto(estoque);
    if (nivel <= 0)
        return QStringLiteral("FILIAL ") + nome + resto;
    // Level 4 becomes 9, level 5 becomes 11 and level 6 becomes 12, leaving 6, 4 and 3 letters of
    // the name. From level 8 (16) the name is gone and the prefix is a bare "F".
    const int ajustado = nivel < 4 ? nivel : nivel <= 5 ? int(std::lround(nivel * 2.25)) : 2 * nivel;
    const QString prefixo = ajustado >= 15 ? QStringLiteral("F") : QStringLiteral("F. ");
    // The test for a positive length matters: left() with a negative count returns the whole name.
    const int tamanho = 15 - ajustado;
    return prefixo + (tamanho > 0 ? nome.left(tamanho) : QString()) + resto;
}

} // namespace pellurix
