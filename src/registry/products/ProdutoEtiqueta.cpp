/*
 * Reads the product data a label shows and shapes the texts it needs. Le_Produto_Etiqueta takes
 * the price through Preco_Etiqueta_Produto, a second query made only when the product exists; both
 * trim and upper-case the code themselves, so either can be called with it as typed.
 */
#include "registry/products/ProdutoEtiqueta.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Acentos.h"

#include <QSqlQuery>

namespace pellurix {

ProdutoEtiqueta Le_Produto_Etiqueta(const QString& codigo)
{
    ProdutoEtiqueta p;
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT NOME, CODIGO_BARRA, MEDIDA FROM PRODUTOS WHERE CODIGO = ?"), { codigo.trimmed().toUpper() });
    if (q.next()) {
        p.encontrado = true;
        p.nome = q.value(0).toString();
        p.barras = q.value(1).toString();
        p.medida = q.value(2).toString();
        p.preco = Preco_Etiqueta_Produto(codigo);
    }
    return p;
}

Decimal Preco_Etiqueta_Produto(const QString& codigo)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT PRECO_VENDA FROM PCO_PROD WHERE CODIGO_PRODUTO = ? and GRUPO_DE_PRECO = 1"),
        { codigo.trimmed().toUpper() });
    // A product with no row in price group 1 gets 0, the same as a stored price of 0.
    return q.next() ? CamposDaConsulta(q).decimal(0) : Decimal();
}

QString Preco_Etiqueta_Com_Milhar(const Decimal& preco)
{
    return formatarComMascara(preco, QStringLiteral(",##0.00"));
}

QString Preco_Etiqueta_Sem_Milhar(const Decimal& preco)
{
    // Dropping every dot is enough because the comma is the decimal mark: "1.234,50" becomes
    // "1234,50".
    return Preco_Etiqueta_Com_Milhar(preco).remove(QLatin1Char('.'));
}

// Accents are replaced first, so an accented letter survives as its plain form. Other characters
// are dropped, not substituted: "10/2 A" gives "102A", and a text made only of such characters
// gives an empty piece.
QString Parte_Nome_Arquivo_Etiqueta(const QString& texto)
{
    QString parte;
    for (const QChar c : Substitui_Acentos(texto)) {
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_'))
            parte += c;
    }
    return parte;
}

} // namespace pellurix
