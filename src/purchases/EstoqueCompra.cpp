#include "purchases/EstoqueCompra.h"

#include "platform/Relogio.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/Estoque.h"
#include "shared/estoque/RegraEstoque.h"

#include <QSqlQuery>
#include <optional>

namespace pellurix::compras {

namespace {

bool entrada(MovimentoCompra m)
{
    return m == MovimentoCompra::Entrada;
}

QString textoAuditoria(
    MovimentoCompra m, const OrigemMovimento& o, const QString& codigo, const Decimal& qtde, const PosicaoEstoque& p)
{
    struct Rotulos {
        const char *acao, *antes, *qtde, *depois;
    };
    const Rotulos r = m == MovimentoCompra::Entrada ? Rotulos { "INC COMPR ", "ANT=", "COMPR=", "ATU=" }
        : m == MovimentoCompra::EstornoRegravacao   ? Rotulos { "EXTOR COMPR ", "EST_ANT=", "EXTOR=", "EST_ATU=" }
                                                    : Rotulos { "EXC COMPR ", "ANT=", "ESTOR=", "ATU=" };
    return QString::fromLatin1(r.acao) + QString::number(o.chaveCompra) + QStringLiteral(", NF ") + o.numeroDoc
        + QStringLiteral(", PROD=") + codigo + QLatin1Char(' ') + QString::fromLatin1(r.antes)
        + Texto_Quantidade(p.anterior) + QLatin1Char(' ') + QString::fromLatin1(r.qtde) + Texto_Quantidade(qtde)
        + QLatin1Char(' ') + QString::fromLatin1(r.depois) + Texto_Quantidade(p.atual);
}

// Adds `delta` to the product's stock column in the database, with the other columns given, and answers the stock
// before and after (0 after for a product that is not registered).
PosicaoEstoque somaEstoqueProduto(
    TDescTransacao& t, const QString& codigo, int filial, const Decimal& delta, const ColunasProduto& proprias)
{
    const QString coluna = colunaEstoqueDaFilial(filial);
    // No RETURNING here: under read consistency an update conflict restarts a plain update, not one that returns.
    Executa_SQL_Comando(QStringLiteral("UPDATE PRODUTOS SET %1 = COALESCE(%1, 0) + ?").arg(coluna)
            + (proprias.atribuicoes.isEmpty() ? QString() : QStringLiteral(", ") + proprias.atribuicoes.join(u", "))
            + QStringLiteral(" WHERE CODIGO = ?"),
        t, QVariantList { QVariant::fromValue(delta) } + proprias.valores + QVariantList { codigo });
    PosicaoEstoque p;
    p.atual = Estoque_Na_Transacao(t, QStringLiteral("PRODUTOS"), codigo, filial);
    p.anterior = p.atual - delta;
    return p;
}

} // namespace

void AuditoriaEstoqueCompra::anotar(const QString& acao, const QString& historico)
{
    if (m_lotes.isEmpty() || m_lotes.last().first != acao)
        m_lotes.append({ acao, {} });
    m_lotes.last().second << historico;
}

void AuditoriaEstoqueCompra::gravar(TDescTransacao& transacao)
{
    for (const auto& [acao, historicos] : std::as_const(m_lotes))
        Auditoria_Sistema_Varios(acao, historicos, transacao);
    m_lotes.clear();
}

void Atualiza_Colunas_Produto(TDescTransacao& t, const QString& codigo, const ColunasProduto& colunas)
{
    if (colunas.atribuicoes.isEmpty())
        return;
    Executa_SQL_Comando(
        QStringLiteral("UPDATE PRODUTOS SET ") + colunas.atribuicoes.join(u", ") + QStringLiteral(" WHERE CODIGO = ?"),
        t, colunas.valores + QVariantList { codigo });
}

QString Texto_Quantidade(const Decimal& valor)
{
    return valor.normalizado().toString().replace(QLatin1Char('.'), QLatin1Char(','));
}

Decimal Estoque_Na_Transacao(TDescTransacao& t, const QString& tabela, const QString& codigo, int filial)
{
    const QString coluna = colunaEstoqueDaFilial(filial);
    exigirNomeSql(tabela);
    const TransacaoEmUso emUso(t);
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE CODIGO = ?"),
        { codigo });
    return q.next() ? decimalDoCampo(q, 0) : Decimal();
}

PosicaoEstoque Move_Estoque_Produto_Compra(TDescTransacao& t, AuditoriaEstoqueCompra& auditoria,
    MovimentoCompra movimento, const OrigemMovimento& origem, const QString& codigo, const Decimal& qtde, int filial,
    const ColunasProduto& proprias)
{
    const QString acao = entrada(movimento) ? QStringLiteral("I") : QStringLiteral("E");
    std::optional<PosicaoEstoque> propria;
    for (const LinhaEstoque& linha : Linhas_Estoque_Movidas(
             t, codigo, qtde, entrada(movimento) ? SentidoEstoque::Entrada : SentidoEstoque::Saida)) {
        if (linha.tabela != QLatin1String("PRODUTOS")) {
            Aplica_Linha_Estoque(t, linha, filial);
            continue;
        }
        const PosicaoEstoque p
            = somaEstoqueProduto(t, linha.codigo, filial, linha.delta, linha.doProprio ? proprias : ColunasProduto {});
        auditoria.anotar(acao, textoAuditoria(movimento, origem, linha.codigo, linha.delta.abs(), p));
        if (linha.doProprio)
            propria = p;
    }
    Anota_Dia_Do_Estoque(t, codigo, filial, entrada(movimento) ? qtde : -qtde, origem.data, plataforma::hoje());
    if (propria)
        return *propria;
    // Another row holds this product's stock: its own columns are written alone and its stock stays.
    Atualiza_Colunas_Produto(t, codigo, proprias);
    const Decimal atual = Estoque_Na_Transacao(t, QStringLiteral("PRODUTOS"), codigo, filial);
    return { atual, atual };
}

PosicaoEstoque Move_Estoque_SubProduto_Compra(
    TDescTransacao& t, MovimentoCompra movimento, const QString& codigo, const Decimal& qtde, int filial)
{
    const QString coluna = colunaEstoqueDaFilial(filial);
    const Decimal antes = Estoque_Na_Transacao(t, QStringLiteral("SUB_PRODUTO"), codigo, filial);
    Atualiza_Estoque_SubProduto(
        t, codigo, coluna, false, qtde, entrada(movimento) ? QStringLiteral("+") : QStringLiteral("-"));
    return { antes, Estoque_Na_Transacao(t, QStringLiteral("SUB_PRODUTO"), codigo, filial) };
}

} // namespace pellurix::compras
