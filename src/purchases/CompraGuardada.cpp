/*
 * Opens a save or delete of a stored purchase by locking it, comparing it with what the screen
 * loaded, and giving the unit the means to reverse it. Trava_Compra_Guardada produces the
 * CompraGuardada snapshot on which the reversal and the average costs are worked out.
 * Custos_Medios_Refeitos subtracts the old lines from the stock by itself, so it must read the
 * products before Estorna_Compra_Guardada moves them, and Grava_Custos_Medios stores its result.
 * The remaining functions keep an NF-e access key to one purchase, by a query before the save and
 * by recognising the unique index's error after it.
 */
#include "purchases/CompraGuardada.h"

#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/Custos.h"
#include "shared/estoque/Estoque.h"
#include "shared/estoque/RazaoEstoque.h"
#include "shared/seguranca/Acesso.h"

#include <QSqlQuery>

namespace pellurix::compras {

namespace {

// A null code and a blank name both give "outro usuário", so the refusal sentence reads whole
// either way.
QString nomeDoUsuario(const QVariant& codigo)
{
    const QString nome = codigo.isNull() ? QString() : Nome_Funcionario(codigo.toInt()).trimmed();
    return nome.isEmpty() ? QStringLiteral("outro usuário") : nome;
}

// Throws on every path. The blank added to the search text ends the number: without it, purchase
// 12 would also match the deletion of purchase 123.
[[noreturn]] void recusaExcluida(qint64 chave)
{
    // Only the refusal reads the audit trail: who deleted it is there.
    // (the trail adds the authorising user after a blank)
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT FIRST 1 USUARIO, DATA FROM AUDITOR WHERE HISTORICO STARTING WITH "
                                        "? ORDER BY CODIGO DESC"),
            { Historico_Exclusao_Compra(chave) + QLatin1Char(' ') });
    // Without an audit row the refusal is still raised, with "outro usuário" and no date.
    const bool achou = q.next();
    throw CompraDesatualizada(
        QStringLiteral("A compra %1 foi excluída por %2%3 depois de carregada nesta tela.|Nada "
                       "foi gravado.")
            .arg(chave)
            .arg(nomeDoUsuario(achou ? q.value(0) : QVariant()))
            .arg(achou ? QStringLiteral(" em ") + q.value(1).toDate().toString(u"dd/MM/yyyy") : QString()));
}

} // namespace

// recusaExcluida finds deletions by this exact beginning, so a change of wording would leave the
// rows already in the trail unfound.
QString Historico_Exclusao_Compra(qint64 chave)
{
    return QStringLiteral("EXCLUIU COMPRA %1").arg(chave);
}

namespace {

// The state of the purchase as stored, its payables locked for the unit (a settlement elsewhere waits, or this
// unit waits for one and then reads what it left). Read in the unit in use.
EstadoCompra estadoTravado(const CompraGuardada& g)
{
    // An order returns before any payable is read or locked.
    if (g.tipo == kTipoOrdemCompra)
        return EstadoCompra::Ordem;
    // The flag is declared inside the lambda so that a repeated attempt starts again from false.
    bool paga = Repete_Se_Conflito([&] {
        bool alguma = false;
        QSqlQuery q = Executa_Select(
            QStringLiteral("SELECT SITUACAO FROM DUP_PAG WHERE NUMERO_COMPRA = ? WITH LOCK"), { g.chave });
        // The loop runs to the last row even after a "Q" is found, because the database locks each
        // row as it is fetched; stopping early would leave the other payables open to a
        // settlement.
        while (proximaLinha(q))
            alguma = alguma || textoDoCampo(q, 0).trimmed() == QLatin1String("Q");
        return alguma;
    });
    // The bank movements are read only when no payable is settled; a single one with 'OK' is
    // enough to make the purchase paid.
    paga = paga
        || Executa_Select(
            QStringLiteral("SELECT FIRST 1 1 FROM MOV_BANC WHERE NUMERO_COMPRA = ? AND SITUACAO = 'OK'"), { g.chave })
               .next();
    return paga ? EstadoCompra::Paga : EstadoCompra::Lancada;
}

} // namespace

CompraGuardada Trava_Compra_Guardada(TDescTransacao& t, qint64 chave, int versaoCarregada, MudancaCompra mudanca)
{
    // The selects below take no transaction argument; this object makes them run in `t` while it
    // is in scope, and the locks are held by that unit.
    const TransacaoEmUso emUso(t);
    // Locked for this unit: a second save or delete of the same purchase waits here, then finds the new count.
    QSqlQuery cab = Executa_Select(
        QStringLiteral("SELECT VERSAO, ALTERADA_POR, TIPO, FILIAL, FILIAL_ESTOQUE, "
                       "NUMERO_DOC, ENTROU_CUSTO_MEDIO, DATA FROM COM_BASIC WHERE CHAVE_COMPRA = ? WITH LOCK"),
        { chave });
    if (!cab.next())
        recusaExcluida(chave);
    // Any difference refuses, not just a higher count. A null VERSAO reads as 0, so it matches a
    // screen that loaded 0.
    if (cab.value(0).toInt() != versaoCarregada)
        throw CompraDesatualizada(QStringLiteral("A compra %1 foi alterada por %2 depois de carregada nesta tela.|Nada "
                                                 "foi gravado: consulte-a novamente para ver como ficou.")
                                      .arg(chave)
                                      .arg(nomeDoUsuario(cab.value(1))));
    CompraGuardada g;
    g.chave = chave;
    // Only the order type is told apart: a null, blank or other type becomes kTipoCompra and is
    // later reversed as a purchase that posted stock.
    g.tipo = cab.value(2).toString().trimmed() == kTipoOrdemCompra ? kTipoOrdemCompra : kTipoCompra;
    const int filial = cab.value(3).toInt();
    const int estoque = cab.value(4).toInt();
    // A null or zero stock branch falls back to the document's own: FILIAL 3 with FILIAL_ESTOQUE
    // null gives 3.
    g.filialEstoque = estoque > 0 ? estoque : filial;
    g.numeroDoc = cab.value(5).toString().trimmed();
    g.entrouCustoMedio = cab.value(6).toString().trimmed() != QLatin1String("N");
    g.data = cab.value(7).toDate();
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT TIPO, CODIGO_PRODUTO, CODIGO_SUB_PRODUTO, QTDE, CUSTO_UNITARIO, "
                                        "DEU_CUSTO_MEDIO, ORDEM, CUSTO_MEDIO_ANTERIOR, PCO_CUSTO_ANTERIOR FROM "
                                        "COM_ITENS WHERE CHAVE_COMPRA = ? ORDER BY ORDEM"),
            { chave });
    while (q.next()) {
        // Each line has its code in one of two columns, chosen by its type; whatever is not "PF"
        // is read as a sub-product.
        const bool produto = q.value(0).toString().trimmed().toUpper() == QLatin1String("PF");
        const QString codigo = (produto ? q.value(1) : q.value(2)).toString().trimmed();
        g.itens.append({ produto ? QStringLiteral("PF") : QStringLiteral("SP"), codigo, decimalDoCampo(q, 3),
            g.filialEstoque, q.value(6).toInt() });
        // Keeps null apart from zero: a recorded previous cost of 0 is a value, while null means
        // that none was recorded.
        const auto opcional = [&q](int coluna) {
            return q.value(coluna).isNull() ? std::nullopt : std::optional<Decimal>(decimalDoCampo(q, coluna));
        };
        // Only product lines get a cost entry, in the same order as in `itens`.
        // Custos_Medios_Refeitos pairs the two lists by counting, so an entry skipped or added
        // here would shift the costs of the lines after it.
        if (produto)
            g.custos.append({ codigo, decimalDoCampo(q, 4), q.value(5).toString().trimmed() == QLatin1String("S"),
                q.value(6).toInt(), opcional(7), opcional(8) });
    }
    // Needs g.tipo and g.chave already filled, since the state depends on both.
    if (!Mudanca_Compra_Permitida(estadoTravado(g), mudanca))
        throw CompraRecusada(
            QStringLiteral("Esta compra tem duplicatas pagas ou cheques compensados e não pode ser %1.|"
                           "Estorne os pagamentos antes. Nada foi gravado.")
                .arg(mudanca == MudancaCompra::Excluir ? QStringLiteral("excluída") : QStringLiteral("alterada")),
            QStringLiteral("COMPRA COM PAGAMENTOS"));
    return g;
}

// Takes the purchase back by one of two ways, never both: from its ledger rows in a single call,
// or line by line when the ledger has none for it. Doing both would reverse the same stock twice.
void Estorna_Compra_Guardada(
    RazaoEstoque& razao, AuditoriaEstoqueCompra& auditoria, const CompraGuardada& g, MovimentoCompra movimento)
{
    if (!g.postouEstoque())
        return;
    OrigemMovimento origem { g.chave, g.numeroDoc, g.data, 0 };
    bool noRazao = false;
    {
        // The inner scope limits the unit in use to this one query; the movements below get their
        // transaction through `razao`.
        const TransacaoEmUso emUso(razao.transacao());
        noRazao = Documento_No_Razao({ TipoDocEstoque::Compra, g.chave });
    }
    if (noRazao) {
        Estorna_Movimentos_Compra(razao, auditoria, movimento, origem);
        return;
    }
    for (const ItemCarregado& c : g.itens) {
        // The same origin serves all lines, so its line number must be set before each movement.
        origem.linha = c.ordem;
        if (c.tipo == QLatin1String("PF"))
            Move_Estoque_Produto_Compra(razao, auditoria, movimento, origem, c.codigoItem, c.qtde, c.filial);
        else
            Move_Estoque_SubProduto_Compra(razao, movimento, origem, c.codigoItem, c.qtde, c.filial);
    }
}

// Old and new codes go into one call because the locking order has to hold over both together;
// locking the two lists one after the other could make two units wait for each other.
void Trava_Estoques_Compra(TDescTransacao& t, const QList<ItemCompra>& novas, const QList<ItemCarregado>& guardadas)
{
    QStringList produtos, subProdutos;
    for (const ItemCompra& i : novas)
        (i.subProduto() ? subProdutos : produtos) << i.codigo;
    for (const ItemCarregado& c : guardadas)
        (c.tipo == QLatin1String("PF") ? produtos : subProdutos) << c.codigoItem;
    Trava_Estoques_Em_Ordem(t, produtos, subProdutos);
}

// Sums quantity and value by product, once for the stored lines and once for the new ones, then
// combines both with the product's current figures. Stored lines of 2 at 10,00 and 3 at 12,00 of
// one product leave as quantity 5 and value 56,00.
QHash<QString, Decimal> Custos_Medios_Refeitos(
    TDescTransacao& t, const CompraGuardada& g, const QList<ItemCompra>& novas, int filialNova)
{
    QHash<QString, LinhasDeCusto> saem, entram;
    // `p` advances on product lines only, as `custos` has no entry for sub-products: for PF, SP,
    // PF the costs used are entries 0 and 1.
    for (int k = 0, p = 0; k < g.itens.size(); ++k) {
        if (g.itens[k].tipo != QLatin1String("PF"))
            continue;
        LinhasDeCusto& l = saem[g.itens[k].codigoItem];
        l.quantidade += g.itens[k].qtde;
        l.valor += g.itens[k].qtde * g.custos.value(p++).custo;
    }
    for (const ItemCompra& i : novas) {
        if (i.subProduto())
            continue;
        LinhasDeCusto& l = entram[i.codigo];
        l.quantidade += i.qtde;
        l.valor += i.qtde * i.custoUnitario;
    }
    // A product that is in both the old and the new lines comes from both key lists and must be
    // worked out once.
    QStringList codigos = saem.keys() + entram.keys();
    codigos.removeDuplicates();
    QHash<QString, Decimal> refeitos;
    const TransacaoEmUso emUso(t);
    for (const QString& codigo : std::as_const(codigos)) {
        // Column names cannot be bound as parameters, so the two stock columns go into the text;
        // with an unchanged branch both are the same column.
        QSqlQuery q
            = Executa_Select(QStringLiteral("SELECT CUSTO_MEDIO, PCO_CUSTO, %1, %2 FROM PRODUTOS WHERE CODIGO = ?")
                                 .arg(colunaEstoqueDaFilial(g.filialEstoque), colunaEstoqueDaFilial(filialNova)),
                { codigo });
        // A product no longer registered gets no entry in the result, and so no cost is written
        // for it.
        if (!q.next())
            continue;
        const SituacaoCusto situacao { decimalDoCampo(q, 0), decimalDoCampo(q, 1), decimalDoCampo(q, 2) };
        const LinhasDeCusto sai = saem.value(codigo);
        // The old lines are taken off only if they were posted to this same branch. With 10 in
        // stock and 4 in the old lines, the new lines meet 6; if the purchase moves to another
        // branch, they meet that branch's full stock.
        const Decimal estoqueNova = decimalDoCampo(q, 3) - (filialNova == g.filialEstoque ? sai.quantidade : Decimal());
        // Lines that never entered the average leave the stock only: they have nothing to take out of it.
        refeitos.insert(codigo,
            Custo_Medio_Refeito(
                situacao, g.entrouCustoMedio ? sai : LinhasDeCusto {}, estoqueNova, entram.value(codigo)));
    }
    return refeitos;
}

void Grava_Custos_Medios(TDescTransacao& t, const QHash<QString, Decimal>& refeitos, const QStringList& exceto)
{
    for (auto it = refeitos.cbegin(); it != refeitos.cend(); ++it) {
        if (!exceto.contains(it.key()))
            Atualiza_Colunas_Produto(
                t, it.key(), { { QStringLiteral("CUSTO_MEDIO = ?") }, { QVariant::fromValue(it.value()) } });
    }
}

// A marked repeat held by another purchase is forgiven only when `chaveCompra` itself is stored as
// the unmarked holder of the key; orders count on neither side. If 10 is the original and 15 its
// marked repeat, saving 10 passes, while saving 15 or 20 is refused naming 10, the lowest number.
QString Recusa_Chave_NFe_Ocupada(const QString& chaveNFe, qint64 chaveCompra)
{
    const QString chave = chaveNFe.trimmed();
    if (chave.isEmpty())
        return {};
    // The mark keeps old repeats out of the unique index only: while one remains, the key is held, so deleting the
    // original (or correcting its key) never lets the same invoice be posted again.
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT FIRST 1 O.CHAVE_COMPRA, O.DATA FROM COM_BASIC O WHERE O.CHAVE_NF_E = ? AND "
                       "O.CHAVE_COMPRA <> ? AND COALESCE(O.TIPO, '') <> 'OC' AND (O.CHAVE_NF_E_REPETIDA IS NULL OR "
                       "NOT EXISTS (SELECT 1 FROM COM_BASIC E WHERE E.CHAVE_COMPRA = ? AND E.CHAVE_NF_E = ? AND "
                       "COALESCE(E.TIPO, '') <> 'OC' AND E.CHAVE_NF_E_REPETIDA IS NULL)) ORDER BY O.CHAVE_COMPRA"),
        { chave, chaveCompra, chaveCompra, chave });
    if (!q.next())
        return {};
    return QStringLiteral(
        "A NF-e de chave de acesso %1 já foi lançada na compra %2 de %3.|Uma nota do fornecedor entra "
        "no estoque uma única vez: nada foi gravado.")
        .arg(chave, q.value(0).toString(), q.value(1).toDate().toString(u"dd/MM/yyyy"));
}

// Returns a text in every case, even when no holder is found, so it is meant for after the index
// has refused a save, not as a test.
QString Recusa_Chave_NFe_Concorrente(const QString& chaveNFe, qint64 chaveCompra)
{
    if (const QString recusa = Recusa_Chave_NFe_Ocupada(chaveNFe, chaveCompra); !recusa.isEmpty())
        return recusa;
    return QStringLiteral("A NF-e de chave de acesso %1 está sendo lançada em outra estação neste momento.|Uma nota "
                          "do fornecedor entra no estoque uma única vez: nada foi gravado.")
        .arg(chaveNFe.trimmed());
}

// Reads inside the unit `t`, so a purchase another unit has not yet committed is not seen here;
// that case is left to the unique index.
void Exige_Chave_NFe_Livre(TDescTransacao& t, const QString& chaveNFe, qint64 chaveCompra)
{
    const TransacaoEmUso emUso(t);
    if (const QString recusa = Recusa_Chave_NFe_Ocupada(chaveNFe, chaveCompra); !recusa.isEmpty())
        throw Erro(recusa);
}

// Recognises the violation by the index name in the error text, so renaming the index in the
// database requires the same change here.
bool Violou_Chave_NFe_Unica(const std::exception& erro)
{
    return textoDoErro(erro).contains(QLatin1String("UQ_COM_BASIC_CHAVE_NF_E"));
}

} // namespace pellurix::compras
