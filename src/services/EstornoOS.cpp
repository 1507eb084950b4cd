#include "services/EstornoOS.h"

#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/Estoque.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
// Written as an expression of the column, so two workstations never overwrite each other's stock.
void moverEstoque(const QString& produto, const QString& coluna, const Decimal& quantidade, const QString& sinal,
    TDescTransacao& transacao)
{
    AlteraRegistro(QStringLiteral("PRODUTOS"), coluna,
        QVariant::fromValue(ExpressaoSql {
            QStringLiteral("COALESCE(%1, 0) %2 ?").arg(coluna, sinal), { QVariant::fromValue(quantidade) } }),
        Condicao(QStringLiteral("where CODIGO = ?"), { produto }), transacao);
}

// sinal "+" returns the parts, "-" takes them.
void moverItensOS(const QList<QSqlRecord>& itens, int chave, const QString& sinal, TDescTransacao& transacao)
{
    const QVariant filial
        = Consulta_Valor_SQL(QStringLiteral("select VB.FILIAL from VEN_BASIC VB where VB.CHAVE_TABELA = ?"), { chave });
    const QString coluna = colunaEstoqueDaFilial(filial.toInt());
    QStringList produtos;
    for (const QSqlRecord& item : itens)
        produtos << item.value(QStringLiteral("CODIGO_PRODUTO")).toString();
    // The rows taken in the products' order first: a sale of the same parts on another workstation waits.
    Trava_Estoques_Em_Ordem(transacao, produtos);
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
            moverEstoque(outro, coluna, decimalDoCampo(baixa, 1) * qtde, sinal, transacao);
        else
            moverEstoque(produto, coluna, qtde, sinal, transacao);
        if (!Atualiza_Estoque_SubProduto(transacao, produto, coluna, true, qtde, sinal))
            throw Erro(QStringLiteral("Coluna de estoque inválida: ") + coluna);
    }
}
} // namespace

bool ExtornaItensOS(const QList<QSqlRecord>& itens, int chave, TDescTransacao& transacao)
{
    moverItensOS(itens, chave, QStringLiteral("+"), transacao);
    return true;
}

void BaixaItensOS(const QList<QSqlRecord>& itens, int chave, TDescTransacao& transacao)
{
    moverItensOS(itens, chave, QStringLiteral("-"), transacao);
}

bool Fechamento_Baixou_Estoque(const QString& estoqueOS, bool atualizarEstoqueConfigurado)
{
    const QString gravado = estoqueOS.trimmed().toUpper();
    return gravado.isEmpty() ? atualizarEstoqueConfigurado : gravado == QLatin1String("S");
}

QString Estoque_OS_Gravado(int chave, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    return Consulta_Valor_SQL(QStringLiteral("select ESTOQUE_OS from VEN_BASIC where CHAVE_TABELA = ?"), { chave })
        .toString();
}

} // namespace pellurix
