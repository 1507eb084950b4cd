#include "services/EstornoOS.h"

#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/estoque/Estoque.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
void somarEstoque(const QString& produto, const QString& coluna, const Decimal& quantidade, TDescTransacao& transacao)
{
    AlteraRegistro(QStringLiteral("PRODUTOS"), coluna,
        QVariant::fromValue(
            ExpressaoSql { QStringLiteral("COALESCE(%1, 0) + ?").arg(coluna), { QVariant::fromValue(quantidade) } }),
        Condicao(QStringLiteral("where CODIGO = ?"), { produto }), transacao);
}
} // namespace

bool ExtornaItensOS(const QList<QSqlRecord>& itens, int chave, TDescTransacao& transacao)
{
    const QVariant filial
        = Consulta_Valor_SQL(QStringLiteral("select VB.FILIAL from VEN_BASIC VB where VB.CHAVE_TABELA = ?"), { chave });
    const QString coluna = colunaEstoqueDaFilial(filial.toInt());
    for (const QSqlRecord& item : itens) {
        const QString produto = item.value(QStringLiteral("CODIGO_PRODUTO")).toString().trimmed();
        if (produto.isEmpty())
            continue;
        const Decimal qtde = decimalDoValor(item.value(QStringLiteral("QTDE")));
        QSqlQuery baixa = Executa_Select(
            QStringLiteral("select P.PRODUTO_BAIXA, P.QTDE_BAIXA_PROD from PRODUTOS P where P.CODIGO = ?"),
            { produto });
        const QString outro = baixa.next() ? baixa.value(0).toString().trimmed() : QString();
        if (!outro.isEmpty())
            somarEstoque(outro, coluna, decimalDoCampo(baixa, 1) * qtde, transacao);
        else
            somarEstoque(produto, coluna, qtde, transacao);
        if (!Atualiza_Estoque_SubProduto(transacao, produto, coluna, true, qtde, QStringLiteral("+")))
            throw Erro(QStringLiteral("Coluna de estoque inválida: ") + coluna);
    }
    return true;
}

} // namespace pellurix
