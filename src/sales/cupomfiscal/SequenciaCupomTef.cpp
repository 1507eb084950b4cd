#include "sales/cupomfiscal/SequenciaCupomTef.h"

#include "devices/ComprovantesEcf.h"
#include "devices/ImpressoraFiscal.h"
#include "devices/PortaImpressoraFiscal.h"
#include "devices/tef/ComprovanteTef.h"
#include "devices/tef/OperacoesTef.h"
#include "devices/tef/RecuperacaoTef.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"

namespace pellurix::cupomfiscal {

using namespace tef;

namespace {
const QString kEmissaoSequenciaCupomTef = QStringLiteral("EMISSÃO CUPOM FISCAL");

// Repeats the printer step while it fails and the operator answers "Sim"; the step's own error first.
template <class Passo> bool repetir(Passo passo, const QString& erro = {}, const QString& titulo = {})
{
    while (!passo()) {
        if (!erro.isEmpty())
            ExibeMsg(erro, titulo, MsgErro);
        if (ExibeMsg(QStringLiteral("Deseja tentar imprimir novamente ?"), QStringLiteral("IMPRESSÃO CUPOM FISCAL"),
                MsgPergunta)
            != RespSim)
            return false;
    }
    return true;
}

void cancelarCupomAberto()
{
    if (ECF_CupomAberto())
        ECF_CancelaUltimoCupom(nullptr);
}

void recuperarTef(int rede)
{
    if (TEF_Habilitado())
        TEF_Inicializa(false, rede);
}

void naoConfirmarComAviso(int transacao)
{
    if (TEF_NaoConfirmaTransacao(transacao) != 1)
        ExibeMsg(
            QStringLiteral("NÃO FOI POSSÍVEL CANCELAR TRANSAÇÃO TEF."), QStringLiteral("TEF INFORMA"), MsgInformacao);
}

// The sale failed after card approvals: each approved card undone, one card line as several (confirmation comes only
// once the coupon and its receipts stand, so the network drops what it approved).
void desfazerTef()
{
    if (TEF_Habilitado() && !TEF_AcertaTransacoesDaVenda(false))
        ExibeMsg(QStringLiteral("NÃO FOI POSSÍVEL CANCELAR TRANSAÇÃO TEF.|REFERENTE OUTRAS FORMAS DE PAGAMENTO"),
            QStringLiteral("TEF INFORMA"), MsgInformacao);
}

bool confirmarOuDesfazer(int transacao)
{
    if (TEF_ConfirmaTransacao(transacao))
        return true;
    ExibeMsg(QStringLiteral("Erro ao finalizar transação TEF"), QStringLiteral("FINALIZANDO TEF"), MsgErro);
    naoConfirmarComAviso(transacao);
    return false;
}
} // namespace

bool aceitaValoresCupom(const Decimal& total, const Decimal& troco, int linhasTef, int outrasLinhas)
{
    if (total == Decimal()) {
        ExibeMsg(QStringLiteral("Valor da venda não pode ser R$ (0,00) zero. |Verifique o valor do cupom fiscal."),
            kEmissaoSequenciaCupomTef, MsgErro);
        return false;
    }
    if (troco > Decimal()) {
        const QString textoTroco = QStringLiteral("Valor do troco R$ ")
            + formatarComMascara(troco, QStringLiteral("0.00")) + QStringLiteral(". ");
        if (outrasLinhas == 0) {
            ExibeMsg(textoTroco
                    + QStringLiteral("|Não é permitido efetuar troco para o plano de pagamento com natureza "
                                     "\"cartão\" ou \"consulta cheque\"."),
                kEmissaoSequenciaCupomTef, MsgErro);
            return false;
        }
        if (linhasTef > 0 && total < troco) {
            ExibeMsg(textoTroco + QStringLiteral("|Valor total líquido documento R$ ")
                    + formatarComMascara(total, QStringLiteral("0.00"))
                    + QStringLiteral(". |Não é permitido lançar mais de um plano de pagamento em um documento de venda "
                                     "quando o valor do troco é maior que o valor total líquido."),
                kEmissaoSequenciaCupomTef, MsgErro);
            return false;
        }
    }
    return true;
}

bool imprimirCupomTef(const CupomTef& c)
{
    const PortaImpressoraFiscal porta;
    if (!porta.aberta())
        return false;
    const int numero = ECF_NumeroCupom();
    const QString chave = QString::number(c.chave);
    const auto abortar = [&c] {
        cancelarCupomAberto();
        recuperarTef(c.rede);
        return false;
    };
    const QString erroCupom = QStringLiteral("Erro no cupom fiscal.");
    const QString tituloCupom = QStringLiteral("ERRO NO CUPOM FISCAL");
    if (!repetir([&] { return ECF_AbreCupom(chave, nullptr, c.cpfCnpj.left(29)); }, erroCupom, tituloCupom))
        return abortar();
    for (const ItemCupomTef& item : c.itens) {
        const Decimal unitario = item.quantidade == Decimal()
            ? item.valorTotal
            : item.valorTotal.dividido(item.quantidade, 8, Arredondamento::MeioParaCima);
        if (!repetir(
                [&] {
                    return ECF_VendeItem(nullptr, item.aliquota,
                        QStringLiteral("%1").arg(item.ordem, 3, 10, QLatin1Char('0')), item.descricao.left(29),
                        item.codigo.left(13), item.quantidade, unitario);
                },
                erroCupom, tituloCupom))
            return abortar();
    }
    const Decimal v = c.descontoMenosFrete;
    if (!repetir([&] { return ECF_IniciaFechamentoCupom(nullptr, v >= Decimal(), v >= Decimal() ? v : -v); },
            QStringLiteral("Erro na inicialização do fechamento do cupom fiscal."), kEmissaoSequenciaCupomTef))
        return abortar();

    const QString documentoTef = QStringLiteral("%1").arg(numero + 1, 6, 10, QLatin1Char('0'));
    TEF_LimpaTransacoes();
    int transacao = 0;
    int linhasTef = TEF_ContaFormasPagamento(true, c.chave);
    bool ultimaCartao = false;
    for (std::size_t i = 0; i < c.pagamentos.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const PagamentoCupomTef& p = c.pagamentos[i];
        const bool cheque = Plano_E_Cheque_Consulta(p.codigoPlano);
        const bool cartao = Plano_E_Cartao(p.codigoPlano);
        if (cheque || cartao)
            definirParcelaTef(n, c.chave, p.nomeEcf.left(16), p.indiceEcf, p.vencimento, p.valor, cheque ? 70 : 11);
        if (cartao && (c.telaPedido || TEF_Habilitado())) {
            ++transacao;
            TEF_DefineNumeroTransacao(transacao);
        }
        ultimaCartao = cartao;
        // An approval is not confirmed here: a coupon that fails after it must be able to undo it.
        if (TEF_EfetuaPagamento(p.codigoPlano, p.nomeEcf.left(16), transacao, c.rede, p.valor, documentoTef) != 1) {
            if (TEF_AlteraFormaPagamento(n, chave, documentoTef, c.rede, c.troco)) {
                // The change rewrote the sale's payment rows and paid the rest: the receipt and the confirmation
                // follow what is paid by card now, not the refused line (a bill moved to cash has no receipt).
                linhasTef = TEF_ContaFormasPagamento(true, c.chave);
                ultimaCartao = linhasTef > 0;
                break;
            }
            desfazerTef();
            ECF_CancelaUltimoCupom(nullptr);
            recuperarTef(c.rede);
            return false;
        }
        const Decimal valor = c.valorRegistrado ? c.valorRegistrado(n, p) : p.valor;
        if (!repetir([&] {
                return ECF_EfetuaFormaPagamento(
                    chave, p.ordem, nullptr, p.indiceEcf, p.nomeEcf.left(16), QString(), valor);
            })) {
            desfazerTef();
            return abortar();
        }
    }
    if (!repetir([&] { return ECF_TerminaFechamentoCupom(nullptr, chave, c.clienteFim, c.documentoFim); },
            QStringLiteral("Erro ao fechar cupom fiscal"), kEmissaoSequenciaCupomTef)) {
        desfazerTef();
        return abortar();
    }
    TEF_DefineNumeroTransacao(transacao);
    // The coupon is closed by now: when its card payment is undone, the coupon itself is cancelled (the
    // printer no longer reports it open), so no sale stands on the printer that was not paid.
    if (ultimaCartao && TEF_Habilitado() && TEF_ImprimeComprovante(c.chave, documentoTef, true) != 1) {
        desfazerTef();
        ECF_CancelaUltimoCupom(nullptr);
        ExibeMsg(QStringLiteral("Erro ao imprimir cupom vinculado de TEF"), kEmissaoSequenciaCupomTef, MsgErro);
        recuperarTef(c.rede);
        return false;
    }
    // A card paid on a line before the last has no receipt: the coupon stands, so its approval is confirmed now (one
    // that fails is told, and its record stays for the next start to confirm).
    if (!ultimaCartao && TEF_Habilitado())
        TEF_AcertaTransacoesDaVenda(true);
    // The receipts' printing confirmed each card payment once it was printed; without TEF enabled none was printed, and
    // the order screen's sale confirms its card payments here, once.
    if (c.telaPedido && !TEF_Habilitado() && linhasTef > 0 && !confirmarOuDesfazer(transacao)) {
        ECF_CancelaUltimoCupom(nullptr);
        recuperarTef(c.rede);
        return false;
    }
    if (TEF_Habilitado())
        TEF_FinalizaArquivos(transacao);
    ECF_NumeroCupom();
    return true;
}

} // namespace pellurix::cupomfiscal
