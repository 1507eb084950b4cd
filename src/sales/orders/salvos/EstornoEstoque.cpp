/*
 * Gives back to stock what a saved order took, and answers whether and how much it took. The stock
 * ledger has the first word: when the document has rows there, their opposite is applied, and only
 * without them are the saved items run through the present stock rule. Both paths produce the same
 * list of rows, which ExtornaItensPed applies one by one within the caller's transaction,
 * gathering audit lines that are written together at the end. A failure is thrown and never
 * swallowed, so the caller decides what becomes of the transaction.
 */
#include "sales/orders/salvos/EstornoEstoque.h"

#include "sales/orders/gravacao/ComandosGravacao.h"
#include "sales/orders/gravacao/ContextoGravacao.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/Estoque.h"
#include "shared/estoque/RazaoEstoque.h"
#include "shared/estoque/RegraEstoque.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>

namespace pellurix {

namespace {

// When the key has no row these defaults remain: an empty type makes estornar answer false, so
// nothing is given back by the rule.
struct Cabecalho {
    QString tipo;
    QString venda;
    QString numero;
    QString jaBaixou;
    int filialEstoque = 0;
};

Cabecalho lerCabecalho(int chave)
{
    Cabecalho c;
    QSqlQuery q = Executa_Select(QStringLiteral("select TIPO_DOC, VENDA, NR_PED_ORC_OS, JA_BAIXOU_ESTOQ_CONTROLE_MESA, "
                                                "FILIAL_ESTOQUE from VEN_BASIC where CHAVE_TABELA = ?"),
        { chave });
    if (q.next()) {
        c.tipo = textoDoCampo(q, 0).trimmed();
        c.venda = textoDoCampo(q, 1).trimmed();
        c.numero = textoDoCampo(q, 2).trimmed();
        c.jaBaixou = textoDoCampo(q, 3).trimmed();
        c.filialEstoque = q.value(4).toInt();
    }
    return c;
}

// Says whether this kind of document takes stock under the present settings, not whether it did.
// The setting must be "S"; then an order always counts, and an "ECF" document only when VENDA is
// "S".
bool estornar(const Cabecalho& c)
{
    if (Le_Config_Silencioso(QStringLiteral("NUM"), QStringLiteral("Pedido-Bx_Estoque_Pedido"), false).trimmed()
        != QLatin1String("S"))
        return false;
    return c.tipo == QLatin1String("PED") || (c.tipo == QLatin1String("ECF") && c.venda == QLatin1String("S"));
}

// The type comes from the product's registration, not from the saved line, so it is empty when the
// product no longer exists.
struct ItemSalvo {
    int ordem = 0;
    QString codigo;
    QString tipo;
    Decimal qtde;
};

QList<ItemSalvo> lerItens(int chave)
{
    QList<ItemSalvo> itens;
    QSqlQuery q
        = Executa_Select(QStringLiteral("select VI.ORDEM, VI.CODIGO_PRODUTO, P.TIPO, VI.QTDE from VEN_ITENS VI left "
                                        "join PRODUTOS P on P.CODIGO = VI.CODIGO_PRODUTO where VI.CHAVE_TABELA = ? "
                                        "order by VI.ORDEM"),
            { chave });
    while (q.next())
        itens.append({ q.value(0).toInt(), textoDoCampo(q, 1).trimmed(), textoDoCampo(q, 2).trimmed(),
            decimalDoCampo(q, 3) });
    return itens;
}

QString rotulo(OperacaoEstorno operacao)
{
    // There is no default case, so a compiler can warn when a new operation is added; until it
    // gets a case of its own it takes the label after the switch.
    switch (operacao) {
    case OperacaoEstorno::CancelarPed:
        return QStringLiteral("CANC. PED");
    case OperacaoEstorno::CancelarCup:
        return QStringLiteral("CANC. CUP");
    case OperacaoEstorno::NovoAlt:
        break;
    }
    return QStringLiteral("ESTORN PED");
}

QString texto(const Decimal& valor)
{
    return valor.normalizado().toString();
}

// The context is optional: without one the reversal does the same work and shows nothing.
void mostrar(const ContextoGravacao* c, const QString& linha)
{
    if (c)
        c->mostrar(linha);
}

// A stock row to give back, on the order's line it came from.
struct Devolucao {
    int linha = 0;
    QString produto; // the line's product (the audit names it)
    LinhaEstoque estoque;
};

// What the order's own rows in the ledger say it took, row by row: its save, whatever the settings, the holder or the
// recipe are now. The product's own row is the one the audit tells.
QList<Devolucao> peloRazao(int chave, TDescTransacao& transacao)
{
    const QList<MovimentoGuardado> movimentos = Movimentos_Do_Documento({ TipoDocEstoque::Venda, chave });
    if (movimentos.isEmpty())
        return {};
    // Ledger rows carry the line number, while the audit and error texts need the line's product,
    // so it is looked up from the saved items.
    QHash<int, QString> produtoDaLinha;
    for (const ItemSalvo& item : lerItens(chave))
        produtoDaLinha.insert(item.ordem, item.codigo);
    // Comes before the list is built and so before the first update in ExtornaItensPed, within the
    // same transaction.
    Trava_Estoques_Dos_Movimentos(transacao, movimentos);
    QList<Devolucao> devolver;
    for (const MovimentoGuardado& m : movimentos) {
        const QString produto = produtoDaLinha.value(m.linha);
        const bool proprio = m.tabela == QLatin1String("PRODUTOS") && m.codigo == produto;
        // Both amounts change sign: a sale that recorded -3 gives back +3. The row counts as the
        // product's own only when it is in PRODUTOS under the line's code; a component's row on
        // that line is a linked one.
        devolver.append({ m.linha, produto, { m.tabela, m.codigo, -m.delta, proprio, -m.exato } });
    }
    return devolver;
}

// An order saved before the ledger began: its items by the stock rule as it stands, when its save took them (a
// table's order took none while open) and the orders' setting says orders take stock.
QList<Devolucao> pelaRegra(const Cabecalho& cabecalho, int chave, TDescTransacao& transacao)
{
    // Both conditions are needed. Without the "S" in the header, an open table's order would give
    // back stock it never took.
    if (cabecalho.jaBaixou != QLatin1String("S") || !estornar(cabecalho))
        return {};
    const QList<ItemSalvo> itens = lerItens(chave);
    const QString gorjeta = Produto_Gorjeta_Garcom();
    QStringList produtos;
    for (const ItemSalvo& item : itens)
        produtos << item.codigo;
    // Built once with the codes of all the items, then asked line by line.
    const RegraEstoque regra(transacao, produtos);
    QList<Devolucao> devolver;
    for (const ItemSalvo& item : itens) {
        if (!Produto_Move_Estoque(item.tipo, item.codigo, gorjeta))
            continue;
        // One item may give several rows, its own and those of linked stocks, and each keeps the
        // item's line and product.
        for (const LinhaEstoque& linha : regra.linhas(item.codigo, item.qtde, SentidoEstoque::VoltaDoCliente))
            devolver.append({ item.ordem, item.codigo, linha });
    }
    return devolver;
}

} // namespace

// Looks at the setting and the document type alone; Estoque_Baixado_Pedido also asks whether the
// stock was in fact taken.
bool EstornarEstoquePedido(int chave)
{
    return estornar(lerCabecalho(chave));
}

bool Estoque_Baixado_Pedido(int chave)
{
    const Cabecalho c = lerCabecalho(chave);
    return c.jaBaixou == QLatin1String("S") && estornar(c);
}

// The quantity taken, by product code. Without ledger rows it is the sum of the saved items, so
// two lines of 2 and 3 give 5, or nothing at all when the order took no stock.
QHash<QString, Decimal> Estoque_Tomado_Pelo_Pedido(int chave)
{
    QHash<QString, Decimal> tomado;
    const DocumentoEstoque documento { TipoDocEstoque::Venda, chave };
    if (!Documento_No_Razao(documento)) {
        if (!Estoque_Baixado_Pedido(chave))
            return tomado;
        for (const ItemSalvo& item : lerItens(chave))
            tomado[item.codigo] += item.qtde;
        return tomado;
    }
    // Ledger rows of an outgoing sale are negative, so subtracting them gives a positive quantity:
    // -3 and -2 add up to 5. Rows of other tables are left out, because the result is keyed by
    // product code.
    for (const MovimentoGuardado& m : Movimentos_Do_Documento(documento))
        if (m.tabela == QLatin1String("PRODUTOS"))
            tomado[m.codigo] -= m.delta;
    return tomado;
}

void ExtornaItensPed(OperacaoEstorno operacao, int chave, TDescTransacao& transacao, const ContextoGravacao* contexto)
{
    // A named object, so it lasts until the function returns; as a temporary it would end on this
    // very line.
    const TransacaoEmUso emUso(transacao);
    const Cabecalho cabecalho = lerCabecalho(chave);
    const DocumentoEstoque documento { TipoDocEstoque::Venda, chave };
    // Exactly one source is used. Adding the rule's rows to the ledger's would return the same
    // stock twice.
    const QList<Devolucao> devolver
        = Documento_No_Razao(documento) ? peloRazao(chave, transacao) : pelaRegra(cabecalho, chave, transacao);
    if (devolver.isEmpty())
        return;
    // A column name cannot be a bound parameter, so it is put into the text, while amount and code
    // stay bound. COALESCE makes a null stock count as zero: null plus 3 is 3, where a plain sum
    // would stay null.
    const QString coluna = colunaEstoqueDaFilial(cabecalho.filialEstoque);
    const QString soma = QStringLiteral("UPDATE PRODUTOS SET %1 = COALESCE(%1, 0) + ? WHERE CODIGO = ?").arg(coluna);
    RazaoEstoque razao(transacao);
    QStringList auditoria;
    for (const Devolucao& d : devolver) {
        const LinhaEstoque& linha = d.estoque;
        const OrigemEstoque origem { documento, d.linha, MotivoEstoque::Estorno };
        try {
            // Linked stocks go through the ledger's own move and leave no audit line; only the
            // product's own row is told there.
            if (!linha.doProprio) {
                mostrar(contexto,
                    QStringLiteral("- Inicio estorno de estoque, vinculado : ") + linha.codigo
                        + QStringLiteral(" - MSG-10052015172008x"));
                razao.mover(linha, cabecalho.filialEstoque, origem);
                continue;
            }
            // One statement adds and answers the new stock: nothing can move it in between.
            QSqlQuery q = Cria_Query(soma + QStringLiteral(" RETURNING %1").arg(coluna));
            executar(q, { QVariant::fromValue(linha.delta), linha.codigo });
            if (q.numRowsAffected() != 1 || !q.next())
                continue; // a product no longer registered has no stock to receive
            // Reached only when the update found its product, so a skipped one gets neither a
            // ledger note nor an audit line.
            razao.anotar(linha, cabecalho.filialEstoque, origem);
            // The stock before is worked back from the new one: 13 after returning 3 is told as
            // ANT=10 ESTOR=3 ATU=13.
            const Decimal atual = decimalDoCampo(q, 0);
            auditoria << rotulo(operacao) + QLatin1Char(' ') + cabecalho.numero + QStringLiteral(", PROD=")
                    + linha.codigo + QStringLiteral(" ANT=") + texto(atual - linha.delta) + QStringLiteral(" ESTOR=")
                    + texto(linha.delta) + QStringLiteral(" ATU=") + texto(atual);
        } catch (const ErroBanco& erro) {
            // Another workstation's write of the same stock: the caller's unit runs again.
            if (conflitoDeConcorrencia(erro))
                throw;
            mostrar(contexto,
                QStringLiteral("- Erro estorno de estoque produto : ") + d.produto
                    + QStringLiteral(" - MSG-10052015172045x"));
            mostrar(contexto, QStringLiteral("  Erro : ") + textoDoErro(erro));
            // Any other database error stops the loop at once and leaves as FalhaGravacao, with
            // the text for the user; the remaining rows are not tried.
            throw FalhaGravacao(textoDoErro(erro)
                    + QStringLiteral("||Erro tentando estornar os itens para o estoque. MSG-201502121118 ."),
                QStringLiteral("ERRO ESTORNO DE ITENS"));
        }
    }
    // Empty when only linked stocks were moved or no product was found; the movements made still
    // stand.
    if (auditoria.isEmpty())
        return;
    if (contexto)
        contexto->log(QStringLiteral("ESTORNO"),
            QStringLiteral("Inicio auditoria de estorno de estoque NR_TRANSACAO=")
                + QString::number(transacao.IdTransacao));
    // Written in the transaction of the stock updates, so the audit is kept or undone together
    // with them.
    Auditoria_Sistema_Varios(QStringLiteral("E"), auditoria, transacao);
    if (contexto)
        contexto->log(QStringLiteral("ESTORNO"),
            QStringLiteral("Fim    auditoria de estorno de estoque NR_TRANSACAO=")
                + QString::number(transacao.IdTransacao));
}

} // namespace pellurix
