/*
 * Keeps the payment fields in d.fechamento and the payment lines in d.TabPlanos in step, with the
 * nature of each line's plan as the link between them. In express mode the fields make the lines;
 * in the other modes Espelha_Linhas_Nos_Pagamentos refills the fields from the lines. Both ways go
 * through CalculaTotaisFechamento, which must run before a line is written from the net total, the
 * cash or the change. The routines alter the document in place and report a missing plan by
 * returning false.
 */
#include "sales/orders/fechamento/PagamentosPedido.h"

#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/fechamento/TotaisFechamento.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <algorithm>
#include <optional>

namespace pellurix {

// Answers a reference into the document, so callers assign through it. The return after the switch
// sends a value outside the enum to cash.
Decimal& campoPagamento(FechamentoPedido& f, TipoPagamento tipo)
{
    switch (tipo) {
    case TipoPagamento::Dinheiro:
        return f.C_VrDinheiro;
    case TipoPagamento::Cheque:
        return f.C_VrCheque;
    case TipoPagamento::Prazo:
        return f.C_VrPrazo;
    case TipoPagamento::CartaoCred:
        return f.C_VrCartao_Cred;
    case TipoPagamento::CartaoDeb:
        return f.C_VrCartao_Deb;
    case TipoPagamento::Pix:
        return f.C_VrPIX;
    }
    return f.C_VrDinheiro;
}

QString nomePlano(int codigo)
{
    return MostraCampo_Txt(
        QStringLiteral("PLANOS_PG"), QStringLiteral("CODIGO_PLANO"), QString::number(codigo), QStringLiteral("NOME"));
}

QString naturezaDoPlano(int codigo)
{
    return MostraCampo_Txt(QStringLiteral("PLANOS_PG"), QStringLiteral("CODIGO_PLANO"), QString::number(codigo),
        QStringLiteral("NATUREZA"))
        .trimmed();
}

// These texts are compared with PLANOS_PG.NATUREZA for equality, so they must match the stored
// spelling exactly.
QString naturezaPagamento(TipoPagamento tipo)
{
    switch (tipo) {
    case TipoPagamento::Dinheiro:
        return QStringLiteral("DINHEIRO");
    case TipoPagamento::Cheque:
        return QStringLiteral("CHEQ VISTA");
    case TipoPagamento::Prazo:
        return QStringLiteral("ACUMULATIVO");
    case TipoPagamento::CartaoCred:
        return QStringLiteral("CARTAO CRE");
    case TipoPagamento::CartaoDeb:
        return QStringLiteral("CARTAO DEB");
    case TipoPagamento::Pix:
        return QStringLiteral("PIX");
    }
    return {};
}

QString mensagemPlanoPadraoAusente(TipoPagamento tipo)
{
    // Indexed by the enum's value: the texts must stay in the order of TipoPagamento, and a new
    // kind needs its text at the same position.
    static const char* const nomes[]
        = { "de DINHEIRO", "de CHEQUE", "A PRAZO", "de CARTÃO DE CRÉDITO", "de CARTÃO DE DÉBITO", "de PIX" };
    return QStringLiteral("Atenção!||Não foi encontrado o Plano de Pagamento Padrão ")
        + QString::fromUtf8(nomes[int(tipo)])
        + QStringLiteral(" do sistema.||Cadastre um Plano de Pagamento com natureza \"") + naturezaPagamento(tipo)
        + QStringLiteral("\" para usar esse tipo de pagamento expresso.");
}

// The text answered becomes 0 when it holds no number, which is why callers test for a code above
// 0.
int planoPadraoNatureza(const QString& natureza)
{
    return MostraCampo_Min(QStringLiteral("PLANOS_PG"), QStringLiteral("CODIGO_PLANO"),
        Condicao(QStringLiteral(" AND NATUREZA = ?"), { natureza }))
        .toInt();
}

namespace {
// The kind of automatic line a plan's nature stands for, when it stands for one.
std::optional<TipoPagamento> tipoDaNatureza(const QString& natureza)
{
    // Only the six natures of the automatic lines match. A plan of nature BOLETO gives nothing, so
    // its line does not follow a new net total.
    for (const TipoPagamento tipo : { TipoPagamento::CartaoCred, TipoPagamento::CartaoDeb, TipoPagamento::Pix,
             TipoPagamento::Cheque, TipoPagamento::Prazo, TipoPagamento::Dinheiro })
        if (naturezaPagamento(tipo) == natureza)
            return tipo;
    return std::nullopt;
}

bool trocoNaLinhaDeDinheiro()
{
    return Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Empresa-UF"), false).trimmed()
        == QLatin1String("DF");
}

// Only reads the document, so it can be run again after a payment field has been corrected.
TotaisFechamento calcula(const DocumentoPedido& d, bool manterDinheiro)
{
    const FechamentoPedido& f = d.fechamento;
    QList<Decimal> totais;
    for (const ItemPedido& item : d.TabItens)
        totais << item.VR_TOTAL;
    EntradaFechamento e;
    e.totalProdutos = TotalProdutosPed(totais);
    e.descPerc = f.C_DescPerc;
    e.descVr = f.C_DescVr;
    e.acrescimo = f.C_AcresVr;
    e.frete = f.C_VrFrete;
    // Filled by position: card credit, card debit, PIX, on account, cheque, cash. Swapping two
    // would credit a payment to the wrong kind without any error.
    e.pagamentos = { f.C_VrCartao_Cred, f.C_VrCartao_Deb, f.C_VrPIX, f.C_VrPrazo, f.C_VrCheque, f.C_VrDinheiro };
    e.manterDinheiro = manterDinheiro;
    return CalculaTotaisFechamento(e);
}
} // namespace

void CalculaTotaisFechamento(DocumentoPedido& d, bool manterDinheiro)
{
    FechamentoPedido& f = d.fechamento;
    // Typed amounts are money: the field shows cents, so it holds cents.
    for (Decimal* valor : { &f.C_DescVr, &f.C_AcresVr, &f.C_VrFrete, &f.C_VrPrazo, &f.C_VrCheque, &f.C_VrCartao_Cred,
             &f.C_VrCartao_Deb, &f.C_VrPIX, &f.C_VrDinheiro })
        *valor = arredondaMoeda(*valor, kCasasDinheiro);
    TotaisFechamento t = calcula(d, manterDinheiro);
    // A saved express document paid by one line: that line's payment follows the net total (less what the
    // other fields pay), so a new discount changes the payment instead of leaving change on a card or PIX.
    std::optional<TipoPagamento> unica;
    if (d.Operacao == OperacaoDocumento::Alterando && f.sModoPagamento == QLatin1String("EXPRESSA")
        && d.TabPlanos.size() == 1)
        unica = tipoDaNatureza(naturezaDoPlano(d.TabPlanos.first().CODIGO));
    // Cash is skipped because the calculation itself settles it. For the other kinds the field
    // becomes the net total less the rest: if a discount takes a card sale from 100 to 90, the
    // card drops to 90, or to 70 when 20 in cash is kept. It stops at 0, and the second
    // calculation brings cash and change into line with the new value.
    if (unica && *unica != TipoPagamento::Dinheiro) {
        Decimal& campo = campoPagamento(f, *unica);
        Decimal outros = t.pagamentos.outros() - campo;
        if (manterDinheiro)
            outros += f.C_VrDinheiro;
        const Decimal resto = t.totalLiquido - outros;
        campo = resto.negativo() ? Decimal() : resto;
        t = calcula(d, manterDinheiro);
    }
    f.C_TotalProd = t.totalProdutos;
    f.C_SubTotal = t.subTotal;
    f.C_TotalLiq = t.totalLiquido;
    f.C_VrDinheiro = t.pagamentos.dinheiro;
    f.C_VrTroco = t.troco;
    if (unica) {
        // The line keeps its plan and due date (a card plan names its administrator); only its value follows.
        const bool dinheiro = *unica == TipoPagamento::Dinheiro;
        Decimal valor = dinheiro ? f.C_VrDinheiro : campoPagamento(f, *unica);
        if (dinheiro && trocoNaLinhaDeDinheiro())
            valor -= f.C_VrTroco;
        // A line that would pay nothing is removed instead of being stored with 0 or less.
        if (valor > Decimal())
            d.TabPlanos.first().VR_LIQ = valor;
        else
            d.TabPlanos.clear();
    }
}

void PreenchePagamentosDasLinhas(DocumentoPedido& d)
{
    FechamentoPedido& f = d.fechamento;
    // The bars around each name make the search match whole natures only. The pointers lead into
    // the document, so the loops below write its fields directly.
    const std::pair<const char*, Decimal*> campos[] = {
        { "|BOLETO|ACUMULATIVO|CARNE|PROMISSORIA|", &f.C_VrPrazo },
        { "|CHEQUE|CHEQ PRE|CHEQ VISTA|CHQ C/CONS.|", &f.C_VrCheque },
        { "|CARTAO CRE|", &f.C_VrCartao_Cred },
        { "|CARTAO DEB|", &f.C_VrCartao_Deb },
        { "|PIX|", &f.C_VrPIX },
        { "|DINHEIRO|", &f.C_VrDinheiro },
    };
    for (const auto& [lista, campo] : campos)
        *campo = Decimal();
    for (const PlanoPedido& plano : std::as_const(d.TabPlanos)) {
        // An unknown plan gives "||", which is in no list, so its line adds to no field.
        const QString natureza = QLatin1Char('|') + naturezaDoPlano(plano.CODIGO).toUpper() + QLatin1Char('|');
        for (const auto& [lista, campo] : campos) {
            if (QString::fromLatin1(lista).contains(natureza)) {
                *campo += plano.VR_LIQ;
                break;
            }
        }
    }
}

void Espelha_Linhas_Nos_Pagamentos(DocumentoPedido& d)
{
    if (d.fechamento.sModoPagamento == QLatin1String("EXPRESSA"))
        return; // there the fields make the lines
    PreenchePagamentosDasLinhas(d);
    // Cash now holds what the cash lines pay; without true the calculation would replace it with
    // the remainder.
    CalculaTotaisFechamento(d, true);
}

// The line is found by its plan's nature, not its code, so a line with another plan of the same
// nature is reused and moved to the default plan. C_VrTroco must be up to date before a call that
// considers the change.
bool InserePlanoAuto_EXPRESSA(
    DocumentoPedido& d, TipoPagamento tipo, bool considerarTroco, const Decimal& valor, const QDate& hoje)
{
    const QString natureza = naturezaPagamento(tipo);
    const auto existente = std::find_if(d.TabPlanos.begin(), d.TabPlanos.end(),
        [&](const PlanoPedido& linha) { return naturezaDoPlano(linha.CODIGO) == natureza; });
    // Handled before the plan look-up, so clearing a kind succeeds even when no plan has its
    // nature.
    if (valor.isZero()) {
        if (existente != d.TabPlanos.end())
            d.TabPlanos.erase(existente);
        return true;
    }
    const int plano = planoPadraoNatureza(natureza);
    if (plano <= 0)
        return false;
    PlanoPedido linha;
    // Copying the old line keeps its ORDEM; code, name, due date and value are all overwritten
    // below.
    if (existente != d.TabPlanos.end())
        linha = *existente;
    else
        linha.ORDEM = int(d.TabPlanos.size()) + 1;
    linha.CODIGO = plano;
    linha.NOME = nomePlano(plano);
    linha.VCTO = tipo == TipoPagamento::Prazo ? hoje.addDays(30) : hoje;
    // With 100 in cash and 12 of change, the line stores 88.
    linha.VR_LIQ = tipo == TipoPagamento::Dinheiro && considerarTroco ? valor - d.fechamento.C_VrTroco : valor;
    if (existente != d.TabPlanos.end())
        *existente = linha;
    else
        d.TabPlanos << linha;
    return true;
}

// The field and the totals are changed before any plan is looked up, so they stay changed when the
// answer is false.
bool Insere_Ou_Altera_Plano(DocumentoPedido& d, TipoPagamento tipo, const Decimal& valor, const QDate& hoje)
{
    campoPagamento(d.fechamento, tipo) = valor;
    // Leaving another payment field puts the rest in cash; leaving the cash field keeps what was typed.
    CalculaTotaisFechamento(d, tipo == TipoPagamento::Dinheiro);
    const FechamentoPedido& f = d.fechamento;
    if (f.sModoPagamento != QLatin1String("EXPRESSA")) {
        if (d.TabPlanos.isEmpty())
            return InserePlanoAuto_EXPRESSA(d, TipoPagamento::Dinheiro, true, valor, hoje);
        // With two or more lines the split is left as it was typed.
        if (d.TabPlanos.size() == 1)
            d.TabPlanos.first().VR_LIQ = f.C_TotalLiq;
        return true;
    }
    const bool troco = trocoNaLinhaDeDinheiro();
    if (d.TabPlanos.isEmpty() && tipo == TipoPagamento::Dinheiro)
        return InserePlanoAuto_EXPRESSA(d, TipoPagamento::Dinheiro, troco, valor, hoje);
    if (!InserePlanoAuto_EXPRESSA(d, tipo, troco, valor, hoje))
        return false;
    // The cash line takes the recomputed remainder: with a net total of 100 and 60 on a card, cash
    // gets 40; with 100 on the card, cash is 0 and its line is removed.
    return tipo == TipoPagamento::Dinheiro
        || InserePlanoAuto_EXPRESSA(d, TipoPagamento::Dinheiro, troco, f.C_VrDinheiro, hoje);
}

bool PagamentoUmClique(DocumentoPedido& d, TipoPagamento tipo, const QDate& hoje)
{
    // Checked before anything is touched, so a refusal leaves the document as it was.
    if (planoPadraoNatureza(naturezaPagamento(tipo)) <= 0)
        return false;
    // Brings C_TotalLiq up to date before it is used below. The cash kept here does not matter,
    // since every payment field is zeroed next.
    CalculaTotaisFechamento(d, true);
    FechamentoPedido& f = d.fechamento;
    d.TabPlanos.clear();
    d.tagPlanos = 0;
    for (const TipoPagamento t : { TipoPagamento::Dinheiro, TipoPagamento::Cheque, TipoPagamento::Prazo,
             TipoPagamento::CartaoCred, TipoPagamento::CartaoDeb, TipoPagamento::Pix })
        campoPagamento(f, t) = Decimal();
    f.C_VrTroco = Decimal();
    campoPagamento(f, tipo) = f.C_TotalLiq;
    d.bSugerirPagamento = true;
    // A net total of 0 leaves the document without lines and still answers true.
    return InserePlanoAuto_EXPRESSA(d, tipo, false, f.C_TotalLiq, hoje);
}

void GerarParcelas(DocumentoPedido& d, const PedidoParcelas& pedido)
{
    d.TabPlanos.clear();
    // Reset first, so the mark of an earlier down payment does not outlive its series; order 0 in
    // the new series sets it again.
    d.tagPlanos = 0;
    for (const LinhaPagamento& l : GeraParcelas(pedido)) {
        d.TabPlanos << PlanoPedido { l.codigoPlano, nomePlano(l.codigoPlano), l.vencimento, l.valor, l.ordem };
        if (l.ordem == 0)
            d.tagPlanos = 1;
    }
}

void Renumera_Ordem_Planos(DocumentoPedido& d)
{
    if (d.TabPlanos.size() < 2)
        return;
    // The stable sort keeps lines with the same due date in their present order. Lines due in 30,
    // 5 and 15 days become 5, 15, 30, numbered 0, 1, 2 with a down payment and 1, 2, 3 without.
    std::stable_sort(d.TabPlanos.begin(), d.TabPlanos.end(),
        [](const PlanoPedido& a, const PlanoPedido& b) { return a.VCTO < b.VCTO; });
    int ordem = d.tagPlanos == 1 ? 0 : 1;
    for (PlanoPedido& linha : d.TabPlanos)
        linha.ORDEM = ordem++;
}

} // namespace pellurix
