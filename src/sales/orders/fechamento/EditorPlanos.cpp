/*
 * Edits the payment lines of an order and keeps them in step with its totals. In detailed entry
 * the three editor fields are filled, checked by InsereAlteraPlano and written to TabPlanos;
 * operacaoPlano says whether that adds a line or changes the one at planoSelecionado. In express
 * entry the amount per payment type goes straight to Insere_Ou_Altera_Plano. Changes made through
 * the editor end by renumbering the lines, clearing the fields and mirroring the lines into the
 * payment amounts.
 */
#include "sales/orders/fechamento/EditorPlanos.h"

#include "finance/receivables_payables/DialogoParcelas.h"
#include "platform/Relogio.h"
#include "sales/orders/fechamento/Parcelas.h"
#include "sales/orders/fechamento/TotaisFechamento.h"
#include "shared/config/Configuracao.h"
#include "shared/consultas/Consultas.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/texto/ValidacaoCampos.h"

#include <QStringList>
#include <algorithm>
#include <optional>

namespace pellurix {

namespace {
// Names of the editor fields, returned by the functions below to say where the focus goes next.
const QString kCodigo = QStringLiteral("C_CodigoPlano");
const QString kVencimento = QStringLiteral("C_VencimentoPlano");
const QString kValor = QStringLiteral("C_ValorLiqPlano");

QString textoData(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Unreadable text gives an invalid QDate, so callers test isValid() instead of an optional.
QDate dataDoTexto(const QString& texto)
{
    return lerData(texto).value_or(QDate());
}

// The date the due dates are measured from.
QDate dataDocumento(const DocumentoPedido& d)
{
    // The document's own date comes first, then the one typed on the screen, then today.
    if (d.dataPedido.isValid())
        return d.dataPedido;
    const QDate tela = dataDoTexto(d.cliente.C_Data_Ped);
    return tela.isValid() ? tela : plataforma::hoje();
}

// Gives null when nothing is selected or the index is out of range. The pointer goes into
// TabPlanos, so it must not be used after lines are added, removed or sorted.
PlanoPedido* linhaSelecionada(DocumentoPedido& d)
{
    const int i = d.fechamento.planoSelecionado;
    return i >= 0 && i < d.TabPlanos.size() ? &d.TabPlanos[i] : nullptr;
}

// Keeps the selection on the same line after the lines were sorted again.
void renumeraMantendo(DocumentoPedido& d, const PlanoPedido* manter)
{
    // The line is copied first because manter points into the list that is about to be sorted. It
    // is then found by plan, due date and value, since its position and order number may have
    // changed. Of two identical lines the first is selected.
    const std::optional<PlanoPedido> linha = manter ? std::optional(*manter) : std::nullopt;
    Renumera_Ordem_Planos(d);
    if (!linha)
        return;
    for (int i = 0; i < d.TabPlanos.size(); ++i) {
        const PlanoPedido& p = d.TabPlanos[i];
        if (p.CODIGO == linha->CODIGO && p.VCTO == linha->VCTO && p.VR_LIQ == linha->VR_LIQ) {
            d.fechamento.planoSelecionado = i;
            return;
        }
    }
}

// An empty list gives -1, the value for no selection.
void selecionaUltima(DocumentoPedido& d)
{
    d.fechamento.planoSelecionado = int(d.TabPlanos.size()) - 1;
}

// Dinheiro leaves the switch and takes the final return, which also gives the function a result
// for a value outside the enum.
const char* mensagemSemNatureza(TipoPagamento tipo)
{
    switch (tipo) {
    case TipoPagamento::Prazo:
        return "Para vender A PRAZO, você tem que ter cadastrado ao menos um plano de pgto com |a NATUREZA = "
               "ACUMULATIVO (MSG-31012018222210)";
    case TipoPagamento::Cheque:
        return "Para vender no CHEQUE A VISTA, você tem que ter cadastrado ao menos um plano de |pgto com a "
               "NATUREZA = CHEQ A VISTA (MSG-31012018222241)";
    case TipoPagamento::CartaoCred:
        return "Para vender no CARTAO DE CREDITO, você tem que ter cadastrado ao menos um plano de |pgto com a "
               "NATUREZA = CARTAO CRE (MSG-31012018222302)";
    case TipoPagamento::CartaoDeb:
        return "Para vender no CARTAO DE DEBITO, você tem que ter cadastrado ao menos um plano de |pgto com a "
               "NATUREZA = CARTAO DEB (MSG-31012018222322)";
    case TipoPagamento::Pix:
        return "Para vender no PIX, você tem que ter cadastrado ao menos um plano de |pagamento com a NATUREZA = "
               "PIX (MSG-24062021140656)";
    case TipoPagamento::Dinheiro:
        break;
    }
    return "Para vender no DINHEIRO, você tem que ter cadastrado ao menos um plano de |pgto com a NATUREZA = "
           "DINHEIRO (MSG-31012018222341)";
}

const char* descricaoPagamento(TipoPagamento tipo)
{
    switch (tipo) {
    case TipoPagamento::Prazo:
        return "A Prazo";
    case TipoPagamento::Cheque:
        return "Cheque";
    case TipoPagamento::CartaoCred:
        return "Cartão Crédito";
    case TipoPagamento::CartaoDeb:
        return "Cartão Débito";
    case TipoPagamento::Pix:
        return "PIX";
    case TipoPagamento::Dinheiro:
        break;
    }
    return "Dinheiro";
}

// Returns a reference so the caller can write the field. VrFrete is the case that falls out of the
// switch.
Decimal& campoDoTotal(FechamentoPedido& f, CampoTotal campo)
{
    switch (campo) {
    case CampoTotal::DescPerc:
        return f.C_DescPerc;
    case CampoTotal::DescVr:
        return f.C_DescVr;
    case CampoTotal::AcresVr:
        return f.C_AcresVr;
    case CampoTotal::VrFrete:
        break;
    }
    return f.C_VrFrete;
}
} // namespace

QString textoOperacaoPlano(OperacaoPlano operacao)
{
    switch (operacao) {
    case OperacaoPlano::Incluindo:
        return QStringLiteral("INCLUINDO");
    case OperacaoPlano::Alterando:
        return QStringLiteral("ALTERANDO");
    case OperacaoPlano::Nenhuma:
        break;
    }
    return {};
}

// Zero and one line both read "1 pgto."; three lines read "3 Pgtos.".
QString textoQuantidadePgtos(int linhas)
{
    return linhas < 2 ? QStringLiteral("1 pgto.") : QString::number(linhas) + QStringLiteral(" Pgtos.");
}

// Adds the stored values and rounds once at the end, so no rounding difference builds up from line
// to line.
Decimal TotalPlanos(const DocumentoPedido& d)
{
    Decimal soma;
    for (const PlanoPedido& linha : d.TabPlanos)
        soma += linha.VR_LIQ;
    return arredondaMoeda(soma, kCasasDinheiro);
}

bool TabPlanosVazio(const DocumentoPedido& d)
{
    return d.TabPlanos.isEmpty() && TotalPlanos(d).isZero();
}

// A registered code is accepted as typed, without a dialog. Anything else, such as blank text,
// letters or an unknown number, opens the lookup, and 0 comes back when nothing was chosen there.
int Consulta_Plano_Pagamento(const QString& codigo)
{
    const int numero = codigo.trimmed().toInt();
    if (numero > 0 && !nomePlano(numero).isEmpty())
        return numero;
    const QString campo = QStringLiteral("TabPlanos_PgConsCODIGO_PLANO");
    const RespostaConsulta r
        = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_PlanosDePagamentos"), {}, { campo } });
    return r.resultado == ResultadoOK ? r.campos.value(campo).toInt() : 0;
}

// Clears only the editor and its operation; the lines and the selection stay as they are.
void PreparaParaNovoPlanoPgto(DocumentoPedido& d)
{
    FechamentoPedido& f = d.fechamento;
    f.C_CodigoPlano.clear();
    f.C_VencimentoPlano.clear();
    f.C_ValorLiqPlano = Decimal();
    d.operacaoPlano = OperacaoPlano::Nenhuma;
}

void Inicia_Inclusao_Plano(DocumentoPedido& d)
{
    // A change in progress must stay a change. Overwriting it would make InsereAlteraPlano add a
    // second line instead of updating the selected one.
    if (d.operacaoPlano == OperacaoPlano::Nenhuma)
        d.operacaoPlano = OperacaoPlano::Incluindo;
}

// Copies the selected line into the editor, taking the first line when the selection is not valid.
// The line itself changes only when InsereAlteraPlano writes it back.
bool EditarPlanoLancado(DocumentoPedido& d)
{
    if (d.TabPlanos.isEmpty())
        return false;
    if (!linhaSelecionada(d))
        d.fechamento.planoSelecionado = 0;
    const PlanoPedido& linha = *linhaSelecionada(d);
    FechamentoPedido& f = d.fechamento;
    f.C_CodigoPlano = QString::number(linha.CODIGO);
    f.C_VencimentoPlano = textoData(linha.VCTO);
    f.C_ValorLiqPlano = linha.VR_LIQ;
    d.operacaoPlano = OperacaoPlano::Alterando;
    return true;
}

// Returns the next field: the due date when a plan was found, or the code again, emptied, when
// not.
QString EnterCodigoPlano(DocumentoPedido& d)
{
    const int codigo = Consulta_Plano_Pagamento(d.fechamento.C_CodigoPlano);
    if (codigo <= 0) {
        d.fechamento.C_CodigoPlano.clear();
        return kCodigo;
    }
    d.fechamento.C_CodigoPlano = QString::number(codigo);
    return kVencimento;
}

// Unlike the other editor functions this returns the plan's name, empty when the code is blank or
// unknown. For a known plan it also replaces the due date in the editor.
QString SaidaCodigoPlano(DocumentoPedido& d)
{
    FechamentoPedido& f = d.fechamento;
    f.C_CodigoPlano = f.C_CodigoPlano.trimmed();
    if (f.C_CodigoPlano == QLatin1String("0"))
        f.C_CodigoPlano.clear();
    if (f.C_CodigoPlano.isEmpty())
        return {};
    Inicia_Inclusao_Plano(d);
    const int codigo = f.C_CodigoPlano.toInt();
    const QString nome = nomePlano(codigo);
    if (nome.isEmpty())
        return {};
    // Plans of these kinds are due on the day of the sale.
    static const QStringList aVista { QStringLiteral("DINHEIRO"), QStringLiteral("CARTAO CRE"),
        QStringLiteral("CARTAO DEB"), QStringLiteral("PIX"), QStringLiteral("CHEQ VISTA"),
        QStringLiteral("CHQ C/CONS.") };
    const QDate hoje = plataforma::hoje();
    // With today at 10/03, a cash plan gets 10/03 and a new line with any other plan gets 09/04,
    // thirty days later. A line being changed to such a plan keeps the due date it already had.
    if (aVista.contains(naturezaDoPlano(codigo)))
        f.C_VencimentoPlano = textoData(hoje);
    else if (d.operacaoPlano == OperacaoPlano::Alterando && linhaSelecionada(d))
        f.C_VencimentoPlano = textoData(linhaSelecionada(d)->VCTO);
    else
        f.C_VencimentoPlano = textoData(hoje.addDays(30));
    return nome;
}

void SaidaVencimentoOuValorPlano(DocumentoPedido& d)
{
    // Typing a date or a value before the plan code also starts an inclusion.
    if (!d.fechamento.C_VencimentoPlano.trimmed().isEmpty() || d.fechamento.C_ValorLiqPlano > Decimal())
        Inicia_Inclusao_Plano(d);
}

// Checks plan, value and due date in that order and returns the field to correct, or an empty
// string once the line is written. Nothing in TabPlanos changes before all three have passed.
QString InsereAlteraPlano(DocumentoPedido& d)
{
    FechamentoPedido& f = d.fechamento;
    const int codigo = f.C_CodigoPlano.trimmed().toInt();
    const QString nome = codigo > 0 ? nomePlano(codigo) : QString();
    if (nome.trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("Não inserido plano de pagamento inválido"), QStringLiteral("INSERINDO PLANO PGTO"),
            MsgErro);
        f.C_CodigoPlano.clear();
        return kCodigo;
    }
    if (f.C_ValorLiqPlano <= Decimal()) {
        ExibeMsg(QStringLiteral("Não inserido valor inválido do plano de pagamento"),
            QStringLiteral("INSERINDO VALOR PLANO"), MsgErro);
        f.C_ValorLiqPlano = Decimal();
        return kValor;
    }
    // A blank due date is allowed here and becomes the document date below.
    const QString tipoAntes = validacaoCampos()._sTipoDeValidacao;
    validacaoCampos()._sTipoDeValidacao = QStringLiteral("DBEDIT");
    const bool dataValida
        = ValidaDataMaskEdit(f.C_VencimentoPlano.trimmed(), QStringLiteral("Data do plano é inválida"));
    // The validation mode is shared state, so it is restored before the result is tested; the
    // early return below would otherwise leave DBEDIT in force for other fields.
    validacaoCampos()._sTipoDeValidacao = tipoAntes;
    if (!dataValida) {
        f.C_VencimentoPlano = textoData(plataforma::hoje());
        return kVencimento;
    }
    const QDate vencimento
        = f.C_VencimentoPlano.trimmed().isEmpty() ? dataDocumento(d) : dataDoTexto(f.C_VencimentoPlano);
    // A change whose selected line no longer exists falls back to adding a new line.
    PlanoPedido* alterada = d.operacaoPlano == OperacaoPlano::Alterando ? linhaSelecionada(d) : nullptr;
    if (!alterada) {
        PlanoPedido nova;
        // A provisional number at the end, 3 for a list of two; Renumera_Ordem_Planos settles the
        // final one.
        nova.ORDEM = int(d.TabPlanos.size()) + 1;
        d.TabPlanos << nova;
        selecionaUltima(d);
        // The address is taken after the append, which may move the list's storage.
        alterada = &d.TabPlanos.last();
    }
    alterada->CODIGO = codigo;
    alterada->NOME = nome;
    alterada->VCTO = vencimento;
    alterada->VR_LIQ = arredondaMoeda(f.C_ValorLiqPlano, kCasasDinheiro);
    // alterada must not be used after this call, because the lines have been sorted.
    renumeraMantendo(d, alterada);
    PreparaParaNovoPlanoPgto(d);
    Espelha_Linhas_Nos_Pagamentos(d);
    return {};
}

bool FuncaoExcluirPlano(DocumentoPedido& d)
{
    const PlanoPedido* linha = linhaSelecionada(d);
    if (!linha || linha->CODIGO == 0) {
        if (d.TabPlanos.isEmpty())
            ExibeMsg(
                QStringLiteral("Não contém plano de pagamento lançado"), QStringLiteral("EXCLUIR PARCELA"), MsgErro);
        else
            ExibeMsg(QStringLiteral("Selecione o plano de pagamento para depois excluir"),
                QStringLiteral("EXCLUIR PARCELA"), MsgAviso);
        return false;
    }
    const int i = d.fechamento.planoSelecionado;
    // The line numbered 0 is the down payment, and tagPlanos is reset along with it.
    if (d.TabPlanos[i].ORDEM == 0)
        d.tagPlanos = 0;
    d.TabPlanos.removeAt(i);
    PreparaParaNovoPlanoPgto(d);
    // The selection moves to the line that took the place of the deleted one. Deleting the last of
    // three, index 2, selects index 1; deleting the only line gives -1.
    d.fechamento.planoSelecionado = std::min(i, int(d.TabPlanos.size()) - 1);
    renumeraMantendo(d, linhaSelecionada(d));
    Espelha_Linhas_Nos_Pagamentos(d);
    return true;
}

void BtnExcluir_ParcelasClick(DocumentoPedido& d)
{
    PreparaParaNovoPlanoPgto(d);
    d.TabPlanos.clear();
    d.tagPlanos = 0;
    d.fechamento.planoSelecionado = -1;
    Espelha_Linhas_Nos_Pagamentos(d);
}

// True only when the list has a single line and the editor shows the same content. The code is
// compared as a number, so "07" equals plan 7.
bool PlanoEmEdicaoIgualGrid(const DocumentoPedido& d)
{
    const FechamentoPedido& f = d.fechamento;
    if (d.TabPlanos.size() != 1 || f.C_CodigoPlano.trimmed().isEmpty())
        return false;
    const PlanoPedido& linha = d.TabPlanos.first();
    return f.C_CodigoPlano.trimmed().toInt() == linha.CODIGO && dataDoTexto(f.C_VencimentoPlano) == linha.VCTO
        && f.C_ValorLiqPlano == linha.VR_LIQ;
}

// Called before concluding so that a typed line is not lost. An editor that merely repeats the
// only line is cleared, which avoids adding that payment twice. A date or value without a plan
// code is ignored, unless a line is being changed, in which case InsereAlteraPlano refuses it.
bool RegistraPlanoPendente(DocumentoPedido& d)
{
    if (PlanoEmEdicaoIgualGrid(d)) {
        PreparaParaNovoPlanoPgto(d);
        return true;
    }
    if (d.operacaoPlano == OperacaoPlano::Alterando || !d.fechamento.C_CodigoPlano.trimmed().isEmpty())
        return InsereAlteraPlano(d).isEmpty();
    return true;
}

bool BtnGerar_ParcelasClick(DocumentoPedido& d)
{
    FechamentoPedido& f = d.fechamento;
    f.C_CodigoPlano.clear();
    const int casas = kCasasDinheiro;
    PreenchimentoParcelas pre;
    pre.total = formatarComMascara(f.C_TotalLiq, QStringLiteral("0.00"));
    int parcelas = 0;
    for (const PlanoPedido& linha : d.TabPlanos) {
        if (linha.ORDEM == 0) {
            pre.planoEntrada = QString::number(linha.CODIGO);
            pre.valorEntrada = formatarComMascara(linha.VR_LIQ, QStringLiteral("0.00"));
            continue;
        }
        if (parcelas++ == 0) {
            pre.plano = QString::number(linha.CODIGO);
            pre.inicio = textoData(linha.VCTO);
        }
    }
    if (parcelas > 0)
        pre.quantidade = QString::number(parcelas);
    // An empty answer means the dialog was left without confirming. The existing lines are still
    // untouched here and at the next return.
    const QString resposta = Dialogo_Gerar_Parcelas(false, pre);
    if (resposta.isEmpty())
        return false;
    const std::optional<PedidoParcelas> pedido
        = ConfirmaRespostaParcelas(resposta, f.C_TotalLiq, dataDocumento(d), casas);
    if (!pedido)
        return false;
    const PedidoParcelas& p = *pedido;
    BtnExcluir_ParcelasClick(d);
    const auto planoValido = [](int codigo) {
        if (codigo > 0 && !nomePlano(codigo).isEmpty())
            return true;
        ExibeMsg(QStringLiteral("Plano de pagamento ") + QString::number(codigo) + QStringLiteral(" não cadastrado"),
            QStringLiteral("PLANO DE PAGAMENTO"), MsgErro);
        return false;
    };
    // The down payment's plan matters only when there is a down payment; with entrada at zero its
    // code may be blank or unknown.
    if (!planoValido(p.planoParcelas) || (p.entrada > Decimal() && !planoValido(p.planoEntrada)))
        return false;
    GerarParcelas(d, p);
    d.fechamento.planoSelecionado = d.TabPlanos.isEmpty() ? -1 : 0;
    Renumera_Ordem_Planos(d);
    return true;
}

// Brings the lines up to date with the items whenever the closing tab is opened. A document being
// altered keeps its lines and may have their values divided again, while a new one has its cash
// line recalculated. If no line exists after that, a cash line is requested.
void TabSheet_FechamentoEnter(DocumentoPedido& d)
{
    FechamentoPedido& f = d.fechamento;
    if (d.Operacao == OperacaoDocumento::Alterando) {
        CalculaTotaisFechamento(d);
        if (f.sModoPagamento != QLatin1String("EXPRESSA") && !d.TabPlanos.isEmpty()) {
            const int codigo = d.TabPlanos.first().CODIGO;
            // The total is divided again only when all lines share one plan. With mixed plans the
            // list of values stays empty, the loop below does nothing and the user's own split is
            // kept.
            const bool mesmoPlano = std::all_of(d.TabPlanos.begin(), d.TabPlanos.end(),
                [codigo](const PlanoPedido& linha) { return linha.CODIGO == codigo; });
            // A total too small for the lines is left to the total check of the conclusion.
            const QList<Decimal> valores = mesmoPlano
                ? DivideEmParcelas(f.C_TotalLiq, int(d.TabPlanos.size()), kCasasDinheiro)
                : QList<Decimal> {};
            for (int i = 0; i < valores.size(); ++i)
                d.TabPlanos[i].VR_LIQ = valores[i];
        }
    } else if (!TabPlanosVazio(d)) {
        // Back from the items of a new document: the totals and the automatic cash line follow what the
        // items hold now, never what the tab showed when it was left.
        CalculaTotaisFechamento(d);
        Insere_Ou_Altera_Plano(d, TipoPagamento::Dinheiro, f.C_VrDinheiro, plataforma::hoje());
    }
    if (TabPlanosVazio(d)) {
        CalculaTotaisFechamento(d);
        Insere_Ou_Altera_Plano(d, TipoPagamento::Dinheiro, f.C_VrDinheiro, plataforma::hoje());
    }
}

void btnExpressoClick(DocumentoPedido& d)
{
    d.fechamento.sModoPagamento = QStringLiteral("EXPRESSA");
    // The old lines go first, so the totals and the cash line are worked out without them.
    BtnExcluir_ParcelasClick(d);
    CalculaTotaisFechamento(d);
    Insere_Ou_Altera_Plano(d, TipoPagamento::Dinheiro, d.fechamento.C_VrDinheiro, plataforma::hoje());
    d.fechamento.planoSelecionado = d.TabPlanos.isEmpty() ? -1 : 0;
}

// The answer tells whether the only line was loaded into the editor, not whether the mode changed;
// the mode changes in every case.
bool btnDetalhadoClick(DocumentoPedido& d)
{
    FechamentoPedido& f = d.fechamento;
    f.sModoPagamento = QStringLiteral("DETALHADA");
    f.C_VrDinheiro = f.C_VrCheque = f.C_VrPrazo = f.C_VrCartao_Cred = f.C_VrCartao_Deb = f.C_VrPIX = f.C_VrTroco
        = Decimal();
    // An edit already in progress is not overwritten, and with several lines there is no obvious
    // one to load.
    if (d.operacaoPlano != OperacaoPlano::Nenhuma || d.TabPlanos.size() != 1)
        return false;
    const PlanoPedido& unica = d.TabPlanos.first();
    // Only a cash line covering the full total is opened. With a total of 80.00, a line of 80.00
    // is loaded and one of 50.00 is left alone.
    if (naturezaDoPlano(unica.CODIGO) != QLatin1String("DINHEIRO") || unica.VR_LIQ != f.C_TotalLiq)
        return false;
    f.planoSelecionado = 0;
    return EditarPlanoLancado(d);
}

bool SaidaCampoPagamento(DocumentoPedido& d, TipoPagamento tipo, const Decimal& valor)
{
    // The plan is required only for a positive value, so setting a field back to zero works even
    // without a registered plan. A negative value skips this test and is refused by the next one.
    if (valor > Decimal() && planoPadraoNatureza(naturezaPagamento(tipo)) <= 0) {
        ExibeMsg(QString::fromUtf8(mensagemSemNatureza(tipo)), QStringLiteral("PLANO DE PGTO NÃO CADASTRADO"), MsgErro);
        campoPagamento(d.fechamento, tipo) = Decimal();
        return false;
    }
    if (!Valida_Valor_Nao_Negativo(QString::fromUtf8(descricaoPagamento(tipo)), valor))
        return false;
    Insere_Ou_Altera_Plano(d, tipo, valor, plataforma::hoje());
    return true;
}

// Stores the value as it is typed and recalculates, with no validation; that waits for
// SaidaCampoTotal, when the field is left.
void DigitaCampoTotal(DocumentoPedido& d, CampoTotal campo, const Decimal& valor)
{
    campoDoTotal(d.fechamento, campo) = valor;
    CalculaTotaisFechamento(d);
}

bool SaidaCampoTotal(DocumentoPedido& d, CampoTotal campo)
{
    FechamentoPedido& f = d.fechamento;
    if (campo == CampoTotal::VrFrete && !Valida_Valor_Nao_Negativo(QStringLiteral("Frete"), f.C_VrFrete))
        return false;
    // A negative surcharge would be spread as a negative expense onto the last item.
    if (campo == CampoTotal::AcresVr && !Valida_Valor_Nao_Negativo(QStringLiteral("Acréscimo"), f.C_AcresVr))
        return false;
    // The flag is true only when leaving the discount value while there is change to give.
    CalculaTotaisFechamento(d, campo == CampoTotal::DescVr && !f.C_VrTroco.isZero());
    Insere_Ou_Altera_Plano(d, TipoPagamento::Dinheiro, f.C_VrDinheiro, plataforma::hoje());
    // The list may be shorter after the cash line was updated, so the selection is pulled back to
    // the last line, or to -1 when none is left.
    if (d.fechamento.planoSelecionado >= d.TabPlanos.size())
        d.fechamento.planoSelecionado = int(d.TabPlanos.size()) - 1;
    return true;
}

} // namespace pellurix
