#include "services/EstornoOS.h"

#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/Estoque.h"
#include "shared/estoque/RegraEstoque.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
// The closing takes the parts as a sale does; the reopening gives them back.
void moverItensOS(const QList<QSqlRecord>& itens, int chave, SentidoEstoque sentido, TDescTransacao& transacao)
{
    const int filial
        = Consulta_Valor_SQL(QStringLiteral("select VB.FILIAL from VEN_BASIC VB where VB.CHAVE_TABELA = ?"), { chave })
              .toInt();
    colunaEstoqueDaFilial(filial); // a branch without a stock column is refused before anything moves
    QStringList produtos;
    for (const QSqlRecord& item : itens)
        produtos << item.value(QStringLiteral("CODIGO_PRODUTO")).toString();
    // The rows taken in the products' order first: a sale of the same parts on another workstation waits.
    Trava_Estoques_Em_Ordem(transacao, produtos);
    const RegraEstoque regra(transacao, produtos);
    for (const QSqlRecord& item : itens) {
        const QString produto = item.value(QStringLiteral("CODIGO_PRODUTO")).toString().trimmed();
        if (produto.isEmpty())
            continue;
        regra.mover(transacao, produto, filial, decimalDoValor(item.value(QStringLiteral("QTDE"))), sentido);
    }
}
} // namespace

bool ExtornaItensOS(const QList<QSqlRecord>& itens, int chave, TDescTransacao& transacao)
{
    moverItensOS(itens, chave, SentidoEstoque::VoltaDoCliente, transacao);
    return true;
}

void BaixaItensOS(const QList<QSqlRecord>& itens, int chave, TDescTransacao& transacao)
{
    moverItensOS(itens, chave, SentidoEstoque::SaidaAoCliente, transacao);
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
