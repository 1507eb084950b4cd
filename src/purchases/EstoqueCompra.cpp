/*
 * Moves stock for purchase lines and takes those movements back, inside the transaction the ledger
 * object carries. A product line is split into stock rows: rows in PRODUTOS are updated here and
 * then noted in the ledger, while rows of other tables are moved by the ledger itself. A reversal
 * starts from the movements the ledger stored and applies them with opposite signs. Audit texts
 * only pile up in the caller's AuditoriaEstoqueCompra, so the caller has to call gravar before the
 * commit or they are lost.
 */
#include "purchases/EstoqueCompra.h"

#include "platform/Relogio.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/Estoque.h"
#include "shared/estoque/RazaoEstoque.h"
#include "shared/estoque/RegraEstoque.h"

#include <QSqlQuery>
#include <optional>

namespace pellurix::compras {

namespace {

bool entrada(MovimentoCompra m)
{
    return m == MovimentoCompra::Entrada;
}

// An entry of 2 on a stock of 10 reads "INC COMPR 57, NF 123, PROD=X ANT=10 COMPR=2 ATU=12". The
// quantity is printed as given, so callers pass it without a sign and the label tells the
// direction.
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
    // Worked back from the value read after the update, so it includes whatever was committed
    // before the row was taken. For an unregistered code the update touches no row: a delta of 5
    // answers -5 before and 0 after.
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
    // A second call then writes nothing twice. If a write throws, this is not reached and the
    // batches stay.
    m_lotes.clear();
}

void Atualiza_Colunas_Produto(TDescTransacao& t, const QString& codigo, const ColunasProduto& colunas)
{
    // With no assignments the statement would be "SET WHERE", which is invalid SQL.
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
    // A table name cannot be a bound parameter and is joined into the SQL text, so it is checked
    // first.
    exigirNomeSql(tabela);
    // Executa_Select receives no transaction; this guard must live through the read for it to see
    // the caller's own uncommitted changes.
    const TransacaoEmUso emUso(t);
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM ") + tabela + QStringLiteral(" WHERE CODIGO = ?"),
        { codigo });
    return q.next() ? decimalDoCampo(q, 0) : Decimal();
}

namespace {

// Both kinds of reversal become the same ledger motive; only the audit text tells a re-save from a
// delete.
OrigemEstoque origemDoLedger(MovimentoCompra m, const OrigemMovimento& o)
{
    return { { TipoDocEstoque::Compra, o.chaveCompra }, o.linha,
        entrada(m) ? MotivoEstoque::Compra : MotivoEstoque::Estorno };
}

QString acaoAuditoria(MovimentoCompra m)
{
    return entrada(m) ? QStringLiteral("I") : QStringLiteral("E");
}

} // namespace

PosicaoEstoque Move_Estoque_Produto_Compra(RazaoEstoque& razao, AuditoriaEstoqueCompra& auditoria,
    MovimentoCompra movimento, const OrigemMovimento& origem, const QString& codigo, const Decimal& qtde, int filial,
    const ColunasProduto& proprias)
{
    TDescTransacao& t = razao.transacao();
    const OrigemEstoque noRazao = origemDoLedger(movimento, origem);
    std::optional<PosicaoEstoque> propria;
    for (const LinhaEstoque& linha : Linhas_Estoque_Movidas(
             t, codigo, qtde, entrada(movimento) ? SentidoEstoque::Entrada : SentidoEstoque::Saida)) {
        if (linha.tabela != QLatin1String("PRODUTOS")) {
            razao.mover(linha, filial, noRazao);
            continue;
        }
        // The extra columns go only to the purchased product's own row; a holder of its stock must
        // not receive another product's prices or codes.
        const PosicaoEstoque p
            = somaEstoqueProduto(t, linha.codigo, filial, linha.delta, linha.doProprio ? proprias : ColunasProduto {});
        razao.anotar(linha, filial, noRazao);
        auditoria.anotar(acaoAuditoria(movimento), textoAuditoria(movimento, origem, linha.codigo, linha.delta.abs(), p));
        if (linha.doProprio)
            propria = p;
    }
    // Noted once per call, under the purchased code and its full quantity, even when the rows
    // moved belong to a holder.
    Anota_Dia_Do_Estoque(t, codigo, filial, entrada(movimento) ? qtde : -qtde, origem.data, plataforma::hoje());
    if (propria)
        return *propria;
    // Another row holds this product's stock: its own columns are written alone and its stock stays.
    Atualiza_Colunas_Produto(t, codigo, proprias);
    const Decimal atual = Estoque_Na_Transacao(t, QStringLiteral("PRODUTOS"), codigo, filial);
    return { atual, atual };
}

PosicaoEstoque Move_Estoque_SubProduto_Compra(RazaoEstoque& razao, MovimentoCompra movimento,
    const OrigemMovimento& origem, const QString& codigo, const Decimal& qtde, int filial)
{
    TDescTransacao& t = razao.transacao();
    const QString tabela = QStringLiteral("SUB_PRODUTO");
    // Has to be read before the move, since the move returns no position; the second read below
    // gives the stock after it.
    const Decimal antes = Estoque_Na_Transacao(t, tabela, codigo, filial);
    const Decimal exato = entrada(movimento) ? qtde : -qtde;
    razao.mover({ tabela, codigo, Parte_Da_Coluna(tabela, exato), false, exato }, filial,
        origemDoLedger(movimento, origem));
    return { antes, Estoque_Na_Transacao(t, tabela, codigo, filial) };
}

void Estorna_Movimentos_Compra(
    RazaoEstoque& razao, AuditoriaEstoqueCompra& auditoria, MovimentoCompra movimento, const OrigemMovimento& origem)
{
    TDescTransacao& t = razao.transacao();
    QList<MovimentoGuardado> movimentos;
    {
        const TransacaoEmUso emUso(t);
        movimentos = Movimentos_Do_Documento({ TipoDocEstoque::Compra, origem.chaveCompra });
    }
    // Locks all the affected stock rows before the first is written, so the loop does not take
    // them one by one in stored order.
    Trava_Estoques_Dos_Movimentos(t, movimentos);
    for (const MovimentoGuardado& m : std::as_const(movimentos)) {
        // The sign comes from the stored row, not from `movimento`: a row that added 5 now takes 5
        // out, and one that took 5 out gives it back.
        const LinhaEstoque volta { m.tabela, m.codigo, -m.delta, false, -m.exato };
        OrigemMovimento daLinha = origem;
        // `origem` describes the whole purchase, so each reversal takes the line number of the
        // movement it undoes.
        daLinha.linha = m.linha;
        const OrigemEstoque noRazao = origemDoLedger(movimento, daLinha);
        if (m.tabela != QLatin1String("PRODUTOS")) {
            razao.mover(volta, m.filial, noRazao);
            continue;
        }
        const PosicaoEstoque p = somaEstoqueProduto(t, m.codigo, m.filial, volta.delta, {});
        razao.anotar(volta, m.filial, noRazao);
        auditoria.anotar(acaoAuditoria(movimento), textoAuditoria(movimento, origem, m.codigo, m.delta.abs(), p));
        // Here the day is noted per stored product row, under the code that row moved, with the
        // reversed sign.
        Anota_Dia_Do_Estoque(t, m.codigo, m.filial, volta.delta, origem.data, plataforma::hoje());
    }
}

} // namespace pellurix::compras
