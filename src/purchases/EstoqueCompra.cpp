#include "purchases/EstoqueCompra.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/Estoque.h"

#include <QSqlQuery>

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
    const QString coluna = colunaEstoqueDaFilial(filial);
    const Decimal movida = Quantidade_Estoque_Produto(qtde);
    const Decimal delta = entrada(movimento) ? movida : -movida;
    QString baixa;
    Decimal fatorBaixa;
    bool temComponentes = true; // an unknown code: its components are looked up all the same
    {
        const TransacaoEmUso emUso(t);
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT PRODUTO_BAIXA, QTDE_BAIXA_PROD, IIF(EXISTS(SELECT 1 FROM "
                                                    "SUB_PRODUTO_ITENS I WHERE I.CODIGO_PRODUTO = P.CODIGO), 1, 0) "
                                                    "FROM PRODUTOS P WHERE CODIGO = ?"),
            { codigo });
        if (q.next()) {
            baixa = q.value(0).toString().trimmed();
            fatorBaixa = decimalDoCampo(q, 1);
            temComponentes = q.value(2).toInt() == 1;
        }
    }
    const QString acao = entrada(movimento) ? QStringLiteral("I") : QStringLiteral("E");
    const auto auditar = [&](const QString& produto, const Decimal& q, const PosicaoEstoque& p) {
        auditoria.anotar(acao, textoAuditoria(movimento, origem, produto, q, p));
    };
    PosicaoEstoque propria;
    if (baixa.isEmpty()) {
        propria = somaEstoqueProduto(t, codigo, filial, delta, proprias);
        auditar(codigo, movida, propria);
    } else {
        // The named product holds this one's stock: it moves by its share of every unit bought.
        const Decimal movidaBaixa = Quantidade_Estoque_Produto(movida * fatorBaixa);
        const PosicaoEstoque p
            = somaEstoqueProduto(t, baixa, filial, entrada(movimento) ? movidaBaixa : -movidaBaixa, {});
        auditar(baixa, movidaBaixa, p);
        Atualiza_Colunas_Produto(t, codigo, proprias);
        propria.atual = Estoque_Na_Transacao(t, QStringLiteral("PRODUTOS"), codigo, filial);
        propria.anterior = propria.atual;
    }
    // The components go the other way: buying the product in takes them out, taking it back puts them back.
    if (temComponentes)
        Atualiza_Estoque_SubProduto(
            t, codigo, coluna, true, movida, entrada(movimento) ? QStringLiteral("-") : QStringLiteral("+"));
    return propria;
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
