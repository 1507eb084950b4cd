#include "services/EstornoOS.h"

#include "platform/Relogio.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/Estoque.h"
#include "shared/estoque/RazaoEstoque.h"
#include "shared/estoque/RegraEstoque.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
// The closing takes the parts as a sale does, recorded as the order's lines; the reopening gives back what the
// order's ledger rows say the closings took (an order closed before the ledger began: its parts by the stock rule as
// it stands). Both on the day this runs, while the order's rows place them on its closing day.
void moverItensOS(const QList<QSqlRecord>& itens, int chave, SentidoEstoque sentido, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    QSqlQuery cabecalho = Executa_Select(
        QStringLiteral("select VB.FILIAL, VB.DATA_FECHAMENTO from VEN_BASIC VB where VB.CHAVE_TABELA = ?"), { chave });
    const int filial = cabecalho.next() ? cabecalho.value(0).toInt() : 0;
    const QDate fechamento = cabecalho.value(1).toDate();
    colunaEstoqueDaFilial(filial); // a branch without a stock column is refused before anything moves
    QStringList produtos;
    for (const QSqlRecord& item : itens)
        produtos << item.value(QStringLiteral("CODIGO_PRODUTO")).toString();
    // The rows taken in the products' order first: a sale of the same parts on another workstation waits.
    Trava_Estoques_Em_Ordem(transacao, produtos);
    const DocumentoEstoque documento { TipoDocEstoque::Venda, chave };
    RazaoEstoque razao(transacao);
    const bool devolvePeloRazao = sentido == SentidoEstoque::VoltaDoCliente && Documento_No_Razao(documento);
    if (devolvePeloRazao)
        Desfaz_Movimentos_Documento(razao, documento, MotivoEstoque::Estorno);
    const RegraEstoque regra(transacao, produtos);
    for (const QSqlRecord& item : itens) {
        const QString produto = item.value(QStringLiteral("CODIGO_PRODUTO")).toString().trimmed();
        if (produto.isEmpty())
            continue;
        const Decimal qtde = decimalDoValor(item.value(QStringLiteral("QTDE")));
        if (!devolvePeloRazao)
            regra.mover(razao, produto, filial, qtde, sentido,
                { documento, item.value(QStringLiteral("ORDEM")).toInt(),
                    sentido == SentidoEstoque::SaidaAoCliente ? MotivoEstoque::OrdemServico : MotivoEstoque::Estorno });
        Anota_Dia_Do_Estoque(transacao, produto, filial, sentido == SentidoEstoque::SaidaAoCliente ? -qtde : qtde,
            fechamento, plataforma::hoje());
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
