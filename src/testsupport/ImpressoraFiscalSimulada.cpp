/*
 * Plays a fiscal printer for tests without driving a device: calls become lines of text in
 * m_operacoes, and reads answer with preset values. Every printer method goes through registrar,
 * which decides whether the call throws, fails or is recorded. No order of calls is enforced, so
 * an item is accepted without an open coupon; a test checks the sequence from the recorded lines.
 */
#include "testsupport/ImpressoraFiscalSimulada.h"

#include <stdexcept>

namespace pellurix {

namespace {
// Shared by the methods that take a Decimal amount, so that amounts look the same in all recorded
// lines.
QString valor(const Decimal& v)
{
    return v.toString(2);
}
} // namespace

// The operation word alone selects a simulated fault; the detail plays no part in it. An operation
// set both to throw and to fail throws, as that test comes first.
bool ImpressoraFiscalSimulada::registrar(const QString& operacao, const QString& detalhe)
{
    // Thrown before anything changes: m_erro keeps its earlier text and no line is recorded.
    if (m_lancar.contains(operacao))
        throw std::runtime_error("falha simulada da biblioteca");
    // A refused call leaves its reason in m_erro and is not added to m_operacoes, so the recorded
    // lines are the calls that succeeded.
    if (m_falhas.contains(operacao)) {
        m_erro = QStringLiteral("Falha simulada em ") + operacao + QLatin1Char('.');
        return false;
    }
    // A success wipes the error of an earlier failure, so m_erro must be read before the next
    // call.
    m_erro.clear();
    // SANGRIA with detail 50 is recorded as "SANGRIA 50"; with an empty detail the word stands
    // alone, with no trailing space.
    m_operacoes << (detalhe.isEmpty() ? operacao : operacao + QLatin1Char(' ') + detalhe);
    return true;
}

bool ImpressoraFiscalSimulada::abrirPorta()
{
    return registrar(QStringLiteral("ABRE_PORTA"));
}
bool ImpressoraFiscalSimulada::fecharPorta()
{
    return registrar(QStringLiteral("FECHA_PORTA"));
}
bool ImpressoraFiscalSimulada::abreCupom(PainelStatus*, const QString& cpfCnpj)
{
    return registrar(QStringLiteral("ABRE_CUPOM"), cpfCnpj);
}
bool ImpressoraFiscalSimulada::vendeItem(PainelStatus*, const ItemCupom& item)
{
    // The line holds code, rate, quantity and unit price, in that order. The quantity is formatted
    // with 3 where the price uses 2.
    return registrar(QStringLiteral("VENDE_ITEM"),
        item.codigo + QLatin1Char(' ') + item.aliquota + QLatin1Char(' ') + item.quantidade.toString(3)
            + QLatin1Char(' ') + valor(item.valorUnitario));
}
bool ImpressoraFiscalSimulada::iniciaFechamentoCupom(PainelStatus*, bool desconto, const Decimal& v)
{
    // D marks a discount and A the other case, ahead of the amount.
    return registrar(
        QStringLiteral("INICIA_FECHAMENTO"), (desconto ? QStringLiteral("D ") : QStringLiteral("A ")) + valor(v));
}
// The text between the name and the amount is ignored, so the recorded line cannot show what was
// passed there.
bool ImpressoraFiscalSimulada::efetuaFormaPagamento(
    PainelStatus*, const QString& indiceEcf, const QString& nome, const QString&, const Decimal& v)
{
    return registrar(QStringLiteral("PAGAMENTO"), indiceEcf + QLatin1Char(' ') + nome + QLatin1Char(' ') + valor(v));
}
bool ImpressoraFiscalSimulada::terminaFechamentoCupom(PainelStatus*, const FechamentoCupom& fechamento)
{
    // Of the whole closing data only chaveVenda reaches the line.
    return registrar(QStringLiteral("TERMINA_FECHAMENTO"), fechamento.chaveVenda);
}
bool ImpressoraFiscalSimulada::cancelaCupom(PainelStatus*)
{
    return registrar(QStringLiteral("CANCELA_CUPOM"));
}
// Does not follow abreCupom or the closing calls: the answer is true unless CUPOM_ABERTO is set to
// fail, which is how a test gets a closed coupon. Asking also adds a line.
bool ImpressoraFiscalSimulada::cupomAberto()
{
    return registrar(QStringLiteral("CUPOM_ABERTO"));
}
bool ImpressoraFiscalSimulada::avaliaRetorno()
{
    return registrar(QStringLiteral("AVALIA_RETORNO"));
}
bool ImpressoraFiscalSimulada::analisaEstado(const QString& comando, int codigo)
{
    return registrar(QStringLiteral("ANALISA_ESTADO"), comando + QLatin1Char(' ') + QString::number(codigo));
}

// A failing read answers what a printer that did not answer gives: no number, no counter, no rates.
int ImpressoraFiscalSimulada::numeroCupom()
{
    // Reading does not advance the number, so repeated calls give the same one until m_numeroCupom
    // is changed.
    return registrar(QStringLiteral("NUMERO_CUPOM")) ? m_numeroCupom : 0;
}
bool ImpressoraFiscalSimulada::abreComprovanteVinculado(
    const QString& numeroCupom, const QString& nomeForma, const QString& indiceEcf, const Decimal& v)
{
    // Here the payment name comes before its index, the reverse of the PAGAMENTO line.
    return registrar(QStringLiteral("ABRE_VINCULADO"),
        numeroCupom + QLatin1Char(' ') + nomeForma + QLatin1Char(' ') + indiceEcf + QLatin1Char(' ') + valor(v));
}
bool ImpressoraFiscalSimulada::textoComprovanteVinculado(const QString& texto)
{
    return registrar(QStringLiteral("TEXTO_VINCULADO"), texto);
}
bool ImpressoraFiscalSimulada::fechaComprovanteVinculado()
{
    return registrar(QStringLiteral("FECHA_VINCULADO"));
}
// Like cupomAberto, answers from the simulated faults and not from whether a receipt was opened.
bool ImpressoraFiscalSimulada::comprovanteVinculadoAberto()
{
    return registrar(QStringLiteral("VINCULADO_ABERTO"));
}
bool ImpressoraFiscalSimulada::abreRelatorioGerencial()
{
    return registrar(QStringLiteral("ABRE_GERENCIAL"));
}
bool ImpressoraFiscalSimulada::textoRelatorioGerencial(const QString& texto)
{
    return registrar(QStringLiteral("TEXTO_GERENCIAL"), texto);
}
bool ImpressoraFiscalSimulada::fechaRelatorioGerencial()
{
    return registrar(QStringLiteral("FECHA_GERENCIAL"));
}
QString ImpressoraFiscalSimulada::numeroSerie()
{
    return registrar(QStringLiteral("NUMERO_SERIE")) ? m_serie : QString();
}
QString ImpressoraFiscalSimulada::contadorReinicioOperacao()
{
    return registrar(QStringLiteral("CRO")) ? QStringLiteral("3") : QString();
}
Decimal ImpressoraFiscalSimulada::vendaBrutaDia()
{
    // A fixed 100, whatever items were sold; grandeTotal is fixed at 1000 in the same way.
    return registrar(QStringLiteral("VENDA_BRUTA")) ? Decimal(100) : Decimal();
}
Decimal ImpressoraFiscalSimulada::grandeTotal()
{
    return registrar(QStringLiteral("GRANDE_TOTAL")) ? Decimal(1000) : Decimal();
}
QString ImpressoraFiscalSimulada::contadorReducaoZ()
{
    return registrar(QStringLiteral("CONTADOR_Z")) ? m_contadorZ : QString();
}
QStringList ImpressoraFiscalSimulada::aliquotas()
{
    return registrar(QStringLiteral("ALIQUOTAS")) ? m_aliquotas : QStringList();
}

bool ImpressoraFiscalSimulada::leituraX(PainelStatus*)
{
    return registrar(QStringLiteral("LEITURA_X"));
}
bool ImpressoraFiscalSimulada::reducaoZ(PainelStatus*)
{
    // Only recorded: the counter contadorReducaoZ answers is the same before and after.
    return registrar(QStringLiteral("REDUCAO_Z"));
}
bool ImpressoraFiscalSimulada::leituraMemoriaFiscal(
    PainelStatus*, const QString& inicial, const QString& final, bool completa)
{
    // The last letter is C for a complete reading and S otherwise, as in "MEMORIA_FISCAL 1 10 C".
    return registrar(QStringLiteral("MEMORIA_FISCAL"),
        inicial + QLatin1Char(' ') + final + QLatin1Char(' ') + (completa ? QLatin1Char('C') : QLatin1Char('S')));
}
// The amount arrives as text and is recorded as given, without the formatting of valor; suprimento
// and valeTroco do the same.
bool ImpressoraFiscalSimulada::sangria(PainelStatus*, const QString& v)
{
    return registrar(QStringLiteral("SANGRIA"), v);
}
bool ImpressoraFiscalSimulada::suprimento(PainelStatus*, const QString& v)
{
    return registrar(QStringLiteral("SUPRIMENTO"), v);
}
bool ImpressoraFiscalSimulada::valeTroco(PainelStatus*, const QString& v)
{
    return registrar(QStringLiteral("VALE_TROCO"), v);
}
bool ImpressoraFiscalSimulada::acionaGaveta(PainelStatus*)
{
    return registrar(QStringLiteral("GAVETA"));
}
bool ImpressoraFiscalSimulada::programaTruncamento(int escolha)
{
    return registrar(QStringLiteral("TRUNCAMENTO"), QString::number(escolha));
}
bool ImpressoraFiscalSimulada::programaHorarioVerao(const QString& escolha)
{
    return registrar(QStringLiteral("HORARIO_VERAO"), escolha);
}
bool ImpressoraFiscalSimulada::programaFormaPagamento(const QString& descricao, bool vinculadaTef)
{
    // A form tied to TEF gets the suffix, as in "FORMA_PAGAMENTO CARTAO TEF"; otherwise the
    // description stands alone.
    return registrar(
        QStringLiteral("FORMA_PAGAMENTO"), descricao + (vinculadaTef ? QStringLiteral(" TEF") : QString()));
}
// ALIQUOTA is a different word from the ALIQUOTAS of the reading, so each can fail on its own. The
// programmed rate is not added to m_aliquotas.
bool ImpressoraFiscalSimulada::programaAliquota(const Decimal& aliquota)
{
    return registrar(QStringLiteral("ALIQUOTA"), valor(aliquota));
}

} // namespace pellurix
