/*
 * Writes the lines of an open table's order and keeps its service charge line and its stored total
 * in step with them. The item operations read tax data and the charge product first, then enter
 * Na_Mesa_Travada, which opens a unit, locks the table and runs the work. Inside it the order is
 * fixed: change the line, let the charge follow, then store the total, because the charge depends
 * on the lines and the total includes the charge. Functions that receive a TDescTransacao work in
 * the caller's unit and leave the commit to it.
 */
#include "sales/tables/EscritaMesa.h"

#include "sales/orders/VendedorPedido.h"
#include "sales/orders/gravacao/ComandosGravacao.h"
#include "sales/orders/salvos/QuitacaoMesa.h"
#include "shared/config/ConfigFixada.h"
#include "shared/config/Configuracao.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/Estoque.h"
#include "shared/fiscal/TributosGorjeta.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlError>
#include <QSqlQuery>

namespace pellurix {

namespace {
const QString kTabelaItens = QStringLiteral("VEN_ITENS");

// The tax data of a new line, read from the product (one row), its first tax row and its CFOP's nature.
struct DadosFiscais {
    QString cst;
    Decimal aliqIcms;
    // For the charge line this is replaced by the charge's own value before the insert.
    Decimal custo;
    QString cfop;
    QString cstPisCofins;
    Decimal aliqPis;
    Decimal aliqCofins;
    QString ncm;
    // Stays empty unless the product is flagged to send its barcode.
    QString barras;
    QString csosn;
};

// One round trip: the product, its first tax row and its CFOP's nature come in the same row.
DadosFiscais lerDadosFiscais(const QString& produto)
{
    DadosFiscais d;
    // The left join and the subselect let a product without a CFOP or a tax row still return its
    // row, with nulls in those columns. No row at all therefore means the product does not exist.
    QSqlQuery p = Executa_Select(
        QStringLiteral("select p.CST_PARA_DENTRO, p.PCO_CUSTO, p.CFOP_PADRAO_PARA_DENTRO, p.CODIGO_MERCOSUL, "
                       "p.CODIGO_BARRA, p.ENVIAR_COD_BAR_SEFAZ, p.CSOSN_PARA_DENTRO, (select first 1 "
                       "t.ALIQ_ICMS_INTERNA from PRODUTOS_TRIB t where t.CODIGO_PRODUTO = p.CODIGO), "
                       "n.CST_PIS_COFINS, n.ALIQ_PIS, n.ALIQ_COFINS from PRODUTOS p left join NAT_OPER n on "
                       "n.CODIGO_NATUREZA = p.CFOP_PADRAO_PARA_DENTRO where p.CODIGO = ?"),
        { produto });
    if (!p.next())
        throw ErroMesa(QStringLiteral("Produto de código ") + produto + QStringLiteral(" não encontrado"),
            QStringLiteral("PRODUTO INVALIDO"), MsgErro);
    d.cst = textoDoCampo(p, 0).trimmed();
    d.custo = decimalDoCampo(p, 1);
    d.ncm = textoDoCampo(p, 3).trimmed();
    if (textoDoCampo(p, 5).trimmed() == QLatin1String("S"))
        d.barras = textoDoCampo(p, 4).trimmed();
    d.csosn = textoDoCampo(p, 6).trimmed();
    d.aliqIcms = decimalDoCampo(p, 7);
    // Without a CFOP the PIS/COFINS data also stay empty or zero, because they come from that
    // CFOP's nature. Three decimals keep trailing zeros, as in "5.900".
    if (!p.value(2).isNull()) {
        d.cfop = decimalDoCampo(p, 2).toString(3);
        d.cstPisCofins = textoDoCampo(p, 8).trimmed();
        d.aliqPis = decimalDoCampo(p, 9);
        d.aliqCofins = decimalDoCampo(p, 10);
    }
    return d;
}

Decimal totalDaLinha(const Decimal& qtde, const Decimal& unitario)
{
    // Half a cent goes up: 0.5 x 2.25 = 1.125 gives 1.13.
    return (qtde * unitario).arredondado(2, Arredondamento::MeioParaCima);
}

// Stores what it is given, without computing a total or choosing a number. The same total goes to
// VALOR_TOTAL and VALOR_TOTAL_COM_DESCONTO, so a new line starts without a discount.
void inserirLinha(int chave, int ordem, const QString& produto, const Decimal& qtde, const Decimal& unitario,
    const Decimal& total, const DadosFiscais& d, TDescTransacao& transacao)
{
    InsereRegisto(kTabelaItens,
        { QStringLiteral("CHAVE_TABELA"), QStringLiteral("ORDEM"), QStringLiteral("CODIGO_PRODUTO"),
            QStringLiteral("QTDE"), QStringLiteral("SITUACAO_TRIB"), QStringLiteral("ALIQUOTA_ICMS"),
            QStringLiteral("VALOR_UNITARIO"), QStringLiteral("VALOR_TOTAL"), QStringLiteral("VALOR_TOTAL_COM_DESCONTO"),
            QStringLiteral("CUSTO_UNITARIO"), QStringLiteral("GR_PRECO_PROD"), QStringLiteral("CFOP_ITENS"),
            QStringLiteral("CST_PIS_COFINS"), QStringLiteral("ALIQ_PIS"), QStringLiteral("ALIQ_COFINS"),
            QStringLiteral("NCM"), QStringLiteral("CODIGO_BARRA"), QStringLiteral("CSOSN") },
        { chave, ordem, produto, QVariant::fromValue(qtde), d.cst, QVariant::fromValue(d.aliqIcms),
            QVariant::fromValue(unitario), QVariant::fromValue(total), QVariant::fromValue(total),
            QVariant::fromValue(d.custo), 1, d.cfop, d.cstPisCofins, QVariant::fromValue(d.aliqPis),
            QVariant::fromValue(d.aliqCofins), d.ncm, d.barras, d.csosn },
        transacao);
}

// A line number inside one document, read through the key's prefix while the table's row is locked: only this
// document's lines are read, and the key refuses a repeated number.
int proximaOrdem(int chave, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    // An order without lines gives 0 + 1 = 1; one whose highest line is 3 gives 4.
    return Consulta_Valor_SQL(
        QStringLiteral("select coalesce(max(ORDEM), 0) + 1 from VEN_ITENS where CHAVE_TABELA = ?"), { chave })
        .toInt();
}

// The line as the database holds it now, compared with what the screen showed.
void exigirLinhaComoMostrada(int chave, const ItemMesa& mostrada, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    QSqlQuery q = Executa_Select(QStringLiteral("select CODIGO_PRODUTO, QTDE, VALOR_UNITARIO from VEN_ITENS where "
                                                "CHAVE_TABELA = ? and ORDEM = ?"),
        { chave, mostrada.ordem });
    // Product, quantity and unit price are compared, not just the number, because renumbering can
    // put another line under the same ORDEM. A line that no longer exists is refused in the same
    // way.
    if (!q.next() || textoDoCampo(q, 0).trimmed() != mostrada.produto || decimalDoCampo(q, 1) != mostrada.qtde
        || decimalDoCampo(q, 2) != mostrada.unitario)
        throw MesaIndisponivel(QStringLiteral("O item %1 da mesa foi alterado em outra estação.|Nada foi gravado; "
                                              "os itens foram carregados novamente.")
                                   .arg(mostrada.ordem),
            kTituloMesas, MsgInformacao);
}

// ORDEM 1..n again, in the order the lines stand, after lines went out.
void renumerar(int chave, TDescTransacao& transacao)
{
    // The numbers are collected and the query is closed before the updates, which change the very
    // column it is ordered by.
    QList<int> ordens;
    {
        const TransacaoEmUso emUso(transacao);
        QSqlQuery q = Executa_Select(
            QStringLiteral("select ORDEM from VEN_ITENS where CHAVE_TABELA = ? order by ORDEM"), { chave });
        while (q.next())
            ordens << q.value(0).toInt();
    }
    // Going upwards keeps the numbers unique at every step: with 1, 3, 4 left, 3 becomes 2 and
    // then 4 becomes 3, each moving into a place already free. Going downwards, 4 would collide
    // with the 3 still in use.
    for (int i = 0; i < ordens.size(); ++i)
        if (ordens[i] != i + 1)
            Executa_SQL_Comando(QStringLiteral("update VEN_ITENS set ORDEM = ? where CHAVE_TABELA = ? and ORDEM = ?"),
                transacao, { i + 1, chave, ordens[i] });
}

// The charge line's tax data: the service product's, with no PIS/COFINS, no NCM and no barcode; where the state
// does not tax the charge, the data the configuration promised for it (never a service's CFOP 5.933).
DadosFiscais dadosFiscaisDaGorjeta(const QString& produto)
{
    DadosFiscais d = lerDadosFiscais(produto);
    d.cstPisCofins = QStringLiteral("07");
    d.aliqPis = {};
    d.aliqCofins = {};
    d.ncm = QStringLiteral("00000000");
    d.barras.clear();
    // When there is no such data, the CST, CSOSN, CFOP and ICMS rate read from the product remain.
    if (const std::optional<TributosGorjeta> t = Tributos_Gorjeta()) {
        d.cst = t->situacaoTrib;
        d.csosn = t->csosn;
        d.cfop = t->cfopDentro.toString(3);
        d.aliqIcms = {};
    }
    return d;
}

} // namespace

// Takes the lock and refuses a table that is missing or no longer open. The state is judged from
// what the locking read returns, so it cannot be replaced by an earlier check made without the
// lock.
void Trava_Mesa(int chave, TDescTransacao& transacao)
{
    const MesaTravada m = Trava_Linha_Mesa(chave, transacao);
    if (m.estado == EstadoMesa::Inexistente)
        throw MesaIndisponivel(
            QStringLiteral("Mesa não encontrada.|Nada foi gravado."), QStringLiteral("MESA NÃO ENCONTRADA"), MsgErro);
    if (m.estado != EstadoMesa::Aberta)
        throw MesaIndisponivel(
            QStringLiteral("A mesa %1 foi fechada ou cancelada em outra estação.|Nada foi gravado.").arg(m.mesa),
            kTituloMesas, MsgInformacao);
}

// Runs the work in a unit of its own and commits it. The work may run more than once, so it must
// read what it needs again each time and overwrite its results, not add to them.
void Em_Unidade_Disputada(const std::function<void(TDescTransacao&)>& trabalho, const QString& ocupada)
{
    try {
        Repete_Se_Conflito([&] {
            // Created inside the repeated block, so each attempt has a new unit; an exception from
            // the work skips the commit.
            UnidadeDeTrabalho unidade;
            trabalho(unidade);
            unidade.commit();
        });
    } catch (const ErroBanco& erro) {
        // Other database errors go on unchanged; only a conflict that gets past the repetition
        // becomes the "busy" message given by the caller.
        if (!Conflito_Concorrencia(erro))
            throw;
        throw MesaIndisponivel(ocupada, kTituloMesas, MsgInformacao);
    }
}

void Na_Mesa_Travada(int chave, const std::function<void(TDescTransacao&)>& trabalho)
{
    Em_Unidade_Disputada(
        [&](TDescTransacao& t) {
            // The lock comes before the work, so line numbers, comparisons and sums are read while
            // other stations that use this lock have to wait.
            Trava_Mesa(chave, t);
            trabalho(t);
        },
        QStringLiteral("A mesa está sendo alterada em outra estação.|Nada foi gravado; tente novamente."));
}

// Sums the lines afresh instead of adding a difference, so an earlier total does not matter and an
// order without lines gets 0. It must come after the charge line is rewritten, since that line is
// part of the sum.
void gravaTotalMesa(int chave, TDescTransacao& transacao)
{
    Executa_SQL_Comando(QStringLiteral("update VEN_BASIC set VR_TOTAL_LIQUIDO = (select coalesce(sum(VALOR_TOTAL), 0) "
                                       "from VEN_ITENS where CHAVE_TABELA = ?) where CHAVE_TABELA = ?"),
        transacao, { chave, chave });
}

// Adds one line in the caller's unit and nothing more: the caller must already hold the table's
// lock and must itself update the charge and the total.
void insereLinhaMesa(int chave, const QString& produto, const Decimal& qtde, const Decimal& unitario,
    const Decimal& total, TDescTransacao& transacao)
{
    DadosFiscais d;
    {
        const TransacaoEmUso emUso(transacao);
        d = lerDadosFiscais(produto);
    }
    inserirLinha(chave, proximaOrdem(chave, transacao), produto, qtde, unitario, total, d, transacao);
}

void Insere_Item_Mesa(int chave, const QString& produto, const Decimal& qtde, const Decimal& unitario,
    const std::optional<Decimal>& total)
{
    // The line's settings (the charge product, its taxes, the script log's switch) read once, most in one statement.
    const Config_Fixada configFixada;
    const DadosFiscais d = lerDadosFiscais(produto); // before the lock: the unit stays short
    const std::optional<Gorjeta> gorjeta = Le_Gorjeta();
    Na_Mesa_Travada(chave, [&](TDescTransacao& t) {
        // A total given by the caller wins over quantity times price, which lets the last fraction
        // of a product carry the cents left by rounding.
        inserirLinha(
            chave, proximaOrdem(chave, t), produto, qtde, unitario, total.value_or(totalDaLinha(qtde, unitario)), d, t);
        // A charge line entered by hand is left alone; following the charge here would delete it
        // and write the computed value in its place.
        if (!gorjeta || produto != gorjeta->produto)
            Segue_Gorjeta(chave, gorjeta, t);
        gravaTotalMesa(chave, t);
    });
}

// Rewrites quantity, price and total of one line and refreshes its tax data from the product as
// registered now. Product and ORDEM stay the same.
void Altera_Item_Mesa(int chave, const ItemMesa& comoMostrado, const Decimal& qtde, const Decimal& unitario)
{
    const DadosFiscais d = lerDadosFiscais(comoMostrado.produto);
    const std::optional<Gorjeta> gorjeta = Le_Gorjeta();
    Na_Mesa_Travada(chave, [&](TDescTransacao& t) {
        // Checked under the lock and before the update, so a change made at another station since
        // the screen was loaded is refused, not overwritten.
        exigirLinhaComoMostrada(chave, comoMostrado, t);
        const Decimal total = totalDaLinha(qtde, unitario);
        Executa_SQL_Comando(
            QStringLiteral("update VEN_ITENS set QTDE = ?, VALOR_UNITARIO = ?, VALOR_TOTAL = ?, SITUACAO_TRIB = ?, "
                           "ALIQUOTA_ICMS = ?, VALOR_TOTAL_COM_DESCONTO = ?, CUSTO_UNITARIO = ?, CFOP_ITENS = ?, "
                           "CST_PIS_COFINS = ?, ALIQ_PIS = ?, ALIQ_COFINS = ?, NCM = ?, CODIGO_BARRA = ?, CSOSN = ? "
                           "where CHAVE_TABELA = ? and ORDEM = ?"),
            t,
            { QVariant::fromValue(qtde), QVariant::fromValue(unitario), QVariant::fromValue(total), d.cst,
                QVariant::fromValue(d.aliqIcms), QVariant::fromValue(total), QVariant::fromValue(d.custo), d.cfop,
                d.cstPisCofins, QVariant::fromValue(d.aliqPis), QVariant::fromValue(d.aliqCofins), d.ncm, d.barras,
                d.csosn, chave, comoMostrado.ordem });
        // The charge line itself changed by hand keeps the value given.
        if (!gorjeta || comoMostrado.produto != gorjeta->produto)
            Segue_Gorjeta(chave, gorjeta, t);
        gravaTotalMesa(chave, t);
    });
}

// Needs no exception for the charge product: once its only line is deleted, Segue_Gorjeta finds
// none and does not bring it back.
void Exclui_Item_Mesa(int chave, const ItemMesa& comoMostrado)
{
    const std::optional<Gorjeta> gorjeta = Le_Gorjeta();
    Na_Mesa_Travada(chave, [&](TDescTransacao& t) {
        exigirLinhaComoMostrada(chave, comoMostrado, t);
        ExcluiRegistro(kTabelaItens,
            Condicao(QStringLiteral(" where CHAVE_TABELA = ? and ORDEM = ?"), { chave, comoMostrado.ordem }), t);
        // Closes the gap before the charge is handled; if no charge line exists, nothing later in
        // this unit would renumber the lines.
        renumerar(chave, t);
        Segue_Gorjeta(chave, gorjeta, t);
        gravaTotalMesa(chave, t);
    });
}

// An empty result means no charge product is configured; Tem_Gorjeta then answers false and the
// item operations skip the charge.
std::optional<Gorjeta> Le_Gorjeta()
{
    const QString servico = Produto_Gorjeta_Garcom();
    if (servico.isEmpty())
        return std::nullopt;
    return Gorjeta { servico };
}

bool Tem_Gorjeta(int chave, const std::optional<Gorjeta>& gorjeta, TDescTransacao& transacao)
{
    if (!gorjeta)
        return false;
    const TransacaoEmUso emUso(transacao);
    return Consulta_Valor_SQL(
               QStringLiteral("select count(*) from VEN_ITENS where CHAVE_TABELA = ? and CODIGO_PRODUTO = ?"),
               { chave, gorjeta->produto })
               .toInt()
        > 0;
}

namespace {
// The sum of the lines whose product bears the charge (the charge line's own product never does).
Decimal baseGorjeta(int chave, const Gorjeta& gorjeta, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    QSqlQuery q = Executa_Select(QStringLiteral("select sum(vi.VALOR_TOTAL) from VEN_ITENS vi join PRODUTOS pr on "
                                                "pr.CODIGO = vi.CODIGO_PRODUTO where vi.CHAVE_TABELA = ? and "
                                                "pr.POSSUI_TAXA_DE_SERV = 'S' and vi.CODIGO_PRODUTO <> ?"),
        { chave, gorjeta.produto });
    // A sum over no rows is null, which counts here as zero.
    return q.next() && !q.value(0).isNull() ? decimalDoCampo(q, 0) : Decimal();
}

// The charge line written again over what bears it now, with its tax data as read.
Decimal regravarGorjeta(int chave, const Gorjeta& gorjeta, DadosFiscais d, TDescTransacao& transacao)
{
    Executa_SQL_Comando(QStringLiteral("delete from VEN_ITENS where CHAVE_TABELA = ? and CODIGO_PRODUTO = ?"),
        transacao, { chave, gorjeta.produto });
    renumerar(chave, transacao);
    const Decimal taxa = Valor_Gorjeta(baseGorjeta(chave, gorjeta, transacao));
    // The charge is written as one unit whose cost equals its price.
    d.custo = taxa;
    inserirLinha(chave, proximaOrdem(chave, transacao), gorjeta.produto, Decimal(1), taxa, taxa, d, transacao);
    return taxa;
}
} // namespace

// Reads the tax data inside the caller's unit, for callers that have not read it beforehand. The
// charge line is written even when the value is zero; the returned value lets the caller decide
// what to do then, as Recalcula_Gorjeta does.
Decimal Regrava_Gorjeta(int chave, const Gorjeta& gorjeta, TDescTransacao& transacao)
{
    DadosFiscais d;
    {
        const TransacaoEmUso emUso(transacao);
        d = dadosFiscaisDaGorjeta(gorjeta.produto);
    }
    return regravarGorjeta(chave, gorjeta, d, transacao);
}

void Recalcula_Gorjeta(int chave, const Gorjeta& gorjeta, TDescTransacao& transacao)
{
    // Nothing left that bears the charge: no charge line either.
    if (Regrava_Gorjeta(chave, gorjeta, transacao).isZero()) {
        // The zero line was just inserted by Regrava_Gorjeta, so it is taken out again and the
        // numbering closed.
        Executa_SQL_Comando(QStringLiteral("delete from VEN_ITENS where CHAVE_TABELA = ? and CODIGO_PRODUTO = ?"),
            transacao, { chave, gorjeta.produto });
        renumerar(chave, transacao);
    }
}

// Keeps an existing charge up to date but never adds the first one: a table without a charge line
// stays without it, whatever is ordered.
void Segue_Gorjeta(int chave, const std::optional<Gorjeta>& gorjeta, TDescTransacao& transacao)
{
    if (Tem_Gorjeta(chave, gorjeta, transacao))
        Recalcula_Gorjeta(chave, *gorjeta, transacao);
}

// Puts the charge on a table, or recomputes it if already there, and returns its value. Unlike
// Segue_Gorjeta it does not require an existing charge line, and it refuses with a message when no
// charge product is configured or no line bears the charge.
Decimal Aplica_Gorjeta(int chave)
{
    const Config_Fixada configFixada;
    const std::optional<Gorjeta> gorjeta = Le_Gorjeta();
    if (!gorjeta)
        throw ErroMesa(
            QStringLiteral("Nenhum produto foi configurado como serviço de garçom."), kTituloMesas, MsgInformacao);
    // Read before the lock, as a line's are: an unknown product is refused there and the unit stays short.
    const DadosFiscais d = dadosFiscaisDaGorjeta(gorjeta->produto);
    Decimal taxa;
    Na_Mesa_Travada(chave, [&](TDescTransacao& t) {
        // A table whose products take no charge gets no line of 0,00 (it would go out as an item of the note).
        if (baseGorjeta(chave, *gorjeta, t).isZero())
            throw ErroMesa(Aviso_Gorjeta_Sem_Base(), kTituloMesas, MsgInformacao);
        // Assigned, not accumulated, so a repeated attempt leaves the value of the one that was
        // committed.
        taxa = regravarGorjeta(chave, *gorjeta, d, t);
        gravaTotalMesa(chave, t);
    });
    return taxa;
}

// The null-aware comparison also matches an order whose waiter is null, which a plain <> would
// skip. When the waiter is already the one given, no row matches and nothing changes.
void Troca_Garcon_Mesa(int chave, int garcon)
{
    Na_Mesa_Travada(chave, [&](TDescTransacao& t) {
        AlteraRegistro(QStringLiteral("VEN_BASIC"), QStringLiteral("CODIGO_VENDEDOR"), garcon,
            Condicao(
                QStringLiteral(" where CHAVE_TABELA = ? and CODIGO_VENDEDOR is distinct from ?"), { chave, garcon }),
            t);
    });
}

} // namespace pellurix
