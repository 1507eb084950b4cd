#include "shared/vendas/ValoresDocumento.h"

#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"

namespace pellurix {

namespace {
const Decimal kUmPorCento = Decimal::fromUnidades(1, 2);

// First column of the first row, exactly; 0 for NULL, no row or a failed read.
Decimal valorOuZero(const QString& sql, const QVariantList& valores)
{
    try {
        QSqlQuery consulta = Executa_Select(sql, valores);
        return consulta.next() ? decimalDoCampo(consulta, 0) : Decimal();
    } catch (const std::exception&) {
        return {};
    }
}

Decimal totalItens(int chave)
{
    return valorOuZero(QStringLiteral("Select Sum(I.VALOR_TOTAL)Total From VEN_ITENS I, VEN_BASIC B Where "
                                      "I.CHAVE_TABELA = B.CHAVE_TABELA And B.CHAVE_TABELA = ?"),
        { chave });
}
} // namespace

Decimal Calcula_Desconto_Venda(int chave, const QString& origem)
{
    // The sales of a remote installation live in its MySQL base, which this installation does not reach.
    if (origem == QLatin1String("REMOTO"))
        throw Erro(QStringLiteral("Os descontos de uma venda da base remota não podem ser lidos nesta instalação."));
    try {
        QSqlQuery venda = Executa_Select(
            QStringLiteral("select DESCONTO_PERCENT, DESCONTO_VALOR from VEN_BASIC where CHAVE_TABELA = ?"), { chave });
        if (!venda.next())
            return {};
        const Decimal percentual = decimalDoCampo(venda, 0);
        const Decimal valor = decimalDoCampo(venda, 1);
        return valor + totalItens(chave) * percentual * kUmPorCento;
    } catch (const std::exception&) {
        return {};
    }
}

Decimal Frete_Documento_Venda(int chave)
{
    return valorOuZero(QStringLiteral("select FRETE from VEN_BASIC where CHAVE_TABELA = ?"), { chave });
}

Decimal Calcula_Percentual_Venda(const QString& chave, const Decimal& percentual)
{
    const qint64 documento = chave.trimmed().toLongLong();
    const Decimal itens = valorOuZero(
        QStringLiteral(" select SUM(VI.VALOR_TOTAL) FROM  VEN_ITENS VI   where CHAVE_TABELA = ?"), { documento });
    const Decimal servicos = valorOuZero(
        QStringLiteral(" select SUM(VS.VALOR_UNITARIO * VS.QTDE) FROM  VEN_SERV VS   where CHAVE_TABELA = ?"),
        { documento });
    return (itens + servicos) * percentual * kUmPorCento;
}

} // namespace pellurix
