/*
 * Pays the open lines of a coupon again after a TEF payment was refused. The sale key leads to the
 * payment lines, read from the local database or the remote base according to the sale's origin,
 * and pagarLinhas takes them one by one through the TEF payment and then the fiscal printer. A
 * failed TEF payment starts another round with a new decision by the operator; success or giving
 * up ends the change. The local dialog has to be installed beforehand, or a local change is
 * refused.
 */
#include "devices/tef/TrocaFormasTef.h"

#include "devices/ComprovantesEcf.h"
#include "devices/ImpressoraFiscal.h"
#include "devices/tef/ConfiguracaoTef.h"
#include "devices/tef/EstadoTef.h"
#include "devices/tef/OperacoesTef.h"
#include "devices/tef/RecuperacaoTef.h"
#include "devices/tef/VendaRemota.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QThread>

namespace pellurix::tef {

namespace {
const QString kTitulo = QStringLiteral("ALTERAR FORMA DE PAGAMENTO");
const QStringList kNaturezasTefTrocaFormasTef
    = { QStringLiteral("CHQ C/CONS."), QStringLiteral("CARTAO DEB"), QStringLiteral("CARTAO CRE") };

std::function<std::optional<EscolhaFormasTef>(int, int, int)>& dialogo()
{
    static std::function<std::optional<EscolhaFormasTef>(int, int, int)> instalado;
    return instalado;
}

// TefFalhou makes alterarFormasPagamentoTef ask the operator again, while Pago and Desistiu end
// its loop with true and false.
enum class Resultado { Pago, TefFalhou, Desistiu };

// Pays and registers the lines from the position on; a kept line is skipped.
Resultado pagarLinhas(const std::vector<PagamentoRemoto>& linhas, int posicao, int chave, const QString& numeroCupom,
    int rede, QStringList mantidas)
{
    // n counts only the lines paid here: with position 3 and the first of three lines kept, the
    // other two take 3 and 4. mantidas is this function's own copy, so matching against it leaves
    // the caller's choice as it was.
    int n = posicao;
    for (const PagamentoRemoto& p : linhas) {
        if (Remove_Pagamento_Lista(mantidas, p.codigoPlano, p.valor))
            continue;
        // The cheque test comes first, so a plan that passes both tests is set as a cheque.
        if (Plano_E_Cheque_Consulta(p.codigoPlano))
            definirParcelaTef(n, chave, p.nomeEcf, p.indiceEcf, p.vencimento, p.valor, 70);
        else if (Plano_E_Cartao(p.codigoPlano))
            definirParcelaTef(n, chave, p.nomeEcf, p.indiceEcf, p.vencimento, p.valor, 11);
        // The TEF payment is approved before the printer registers the form, so a refusal leaves
        // this line off the coupon. Other natures go straight to the printer.
        if (kNaturezasTefTrocaFormasTef.contains(p.natureza.trimmed())
            && TEF_EfetuaPagamento(p.codigoPlano, p.nomeEcf, 1, rede, p.valor, numeroCupom) != 1)
            return Resultado::TefFalhou;
        // Only the printer step repeats on a yes: the TEF payment stays outside this loop, so a
        // printer problem does not request it twice.
        while (!ECF_EfetuaFormaPagamento(
            QString::number(chave), p.ordem, nullptr, p.indiceEcf, p.nomeEcf, QString(), p.valor)) {
            if (ExibeMsg(QStringLiteral("Deseja tentar imprimir novamente ?"), QStringLiteral("IMPRESSAO CUPOM FISCAL"),
                    MsgPergunta)
                == RespSim)
                continue;
            // Giving up with two or more TEF lines undoes both kinds of transaction: the one still
            // waiting for confirmation, then those already confirmed and recorded. A failure of
            // either is told to the operator and the result stays Desistiu.
            if (TEF_ContaFormasPagamento(true, chave) >= 2) {
                if (TEF_NaoConfirmaTransacao(1) != 1)
                    ExibeMsg(QStringLiteral("NAO FOI POSSÍVEL CANCELAR TRANSAÇAO TEF."), QStringLiteral("TEF INFORMA"),
                        MsgInformacao);
                if (!TEF_CancelaTransacoesPendentes(false))
                    ExibeMsg(
                        QStringLiteral("NAO FOI POSSÍVEL CANCELAR TRANSAÇAO TEF.|REFERENTE OUTRAS FORMAS DE PAGAMENTO"),
                        QStringLiteral("TEF INFORMA"), MsgInformacao);
            }
            return Resultado::Desistiu;
        }
        ++n;
    }
    return Resultado::Pago;
}

std::vector<PagamentoRemoto> linhasLocais(int chave)
{
    std::vector<PagamentoRemoto> linhas;
    // The left join keeps a payment line whose plan is gone; its nature then reads as empty and
    // matches no TEF nature, so it goes to the printer without a TEF payment.
    QSqlQuery q
        = Executa_Select(QStringLiteral("select V.CODIGO_PLANO, V.VALOR, V.VENCIMENTO, V.ORDEM, P.INDICE_ECF, "
                                        "P.NOME_PLANO_JUNTO_AO_ECF, P.NATUREZA from VEN_PLANO V left join "
                                        "PLANOS_PG P on P.CODIGO_PLANO = V.CODIGO_PLANO where V.CHAVE_TABELA = ? "
                                        "order by V.CODIGO_PLANO"),
            { chave });
    while (q.next()) {
        PagamentoRemoto p;
        p.codigoPlano = q.value(0).toInt();
        p.valor = decimalDoCampo(q, 1);
        p.vencimento = q.value(2).toDate();
        p.ordem = q.value(3).toInt();
        p.indiceEcf = q.value(4).toString().trimmed();
        p.nomeEcf = q.value(5).toString().trimmed().left(16);
        p.natureza = q.value(6).toString().trimmed();
        linhas.push_back(p);
    }
    return linhas;
}

// The remote lines with their retries: after four failures in a row the operator decides.
bool linhasRemotas(BaseRemotaVenda& base, int chave, std::vector<PagamentoRemoto>& linhas)
{
    const int pausa = intervaloMs(QStringLiteral("TEF_TEMPO_TEF_MS_MODIFICAR_FORMAS_PAGTO"), 500);
    while (true) {
        QString erro;
        // Each failure is followed by the pause, the fourth too: at 500 ms the operator is asked
        // after at least 2 s. linhas is assigned only by a read that succeeds, and the question
        // shows the error of the last try.
        for (int tentativa = 0; tentativa < 4; ++tentativa) {
            try {
                linhas = base.pagamentos(chave);
                return true;
            } catch (const std::exception& e) {
                erro = textoDoErro(e);
                QThread::msleep(static_cast<unsigned long>(pausa));
            }
        }
        if (ExibeMsg(QStringLiteral("Deseja continuar a processar o MySql por mais 5 segundos ? (MSG-15052015185906x||")
                    + erro,
                QStringLiteral("MYSQL"), MsgPergunta)
            != RespSim)
            return false;
    }
}
} // namespace

void definirDialogoTrocaFormas(std::function<std::optional<EscolhaFormasTef>(int, int, int)> novo)
{
    dialogo() = std::move(novo);
}

bool alterarFormasPagamentoTef(int posicao, const QString& chaveVenda, const QString& numeroCupom, int rede)
{
    const int chave = chaveVenda.trimmed().toInt();
    if (estadoTef().origemVenda == QLatin1String("REMOTO")) {
        if (Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("IMP_FISCAL-ALT_FPGTO_TEF_REMOTO"), false)
            == QLatin1String("N")) {
            ExibeMsg(
                QStringLiteral("Para alterar a forma de pagamento tem que ser diretamente pelo pedido. Para alterá-lo "
                               "ou exclui-lo deve-se cancelar o cupom fiscal por completo."),
                kTitulo, MsgInformacao);
            return false;
        }
        BaseRemotaVenda* base = baseRemotaVenda();
        if (!base) {
            avisarRemotoIndisponivel();
            return false;
        }
        while (true) {
            if (ExibeMsg(
                    QStringLiteral("Para alterar a forma de pagamento tem que ser diretamente pelo pedido. ||Deseja "
                                   "tentar novamente a mesma forma de pagamento.||[Sim] Para tentar novamente a mesma "
                                   "forma de pagamento.|[Nao] Para cancelar o cupom fiscal por completo permitindo "
                                   "alterar ou excluir a venda."),
                    kTitulo, MsgPergunta)
                != RespSim)
                return false;
            std::vector<PagamentoRemoto> linhas;
            if (!linhasRemotas(*base, chave, linhas))
                return false;
            const Resultado r = pagarLinhas(linhas, posicao, chave, numeroCupom, rede, {});
            if (r != Resultado::TefFalhou)
                return r == Resultado::Pago;
        }
    }
    while (true) {
        if (!dialogo()) {
            ExibeMsg(
                QStringLiteral("A troca das formas de pagamento não está disponível nesta instalação.|Cancele o cupom "
                               "fiscal para alterar a venda."),
                kTitulo, MsgInformacao);
            return false;
        }
        // Asked before linhasLocais reads the table, so changes the dialog stored in VEN_PLANO are
        // the ones paid. Every round passes the network the caller gave, not the one chosen in the
        // round before.
        const std::optional<EscolhaFormasTef> escolha = dialogo()(posicao, chave, rede);
        if (!escolha)
            return false;
        const Resultado r
            = pagarLinhas(linhasLocais(chave), posicao, chave, numeroCupom, escolha->rede, escolha->mantidas);
        if (r != Resultado::TefFalhou)
            return r == Resultado::Pago;
    }
}

void instalarTrocaFormasTef()
{
    Define_Alteracao_Forma_Pagamento_Tef(alterarFormasPagamentoTef);
}

} // namespace pellurix::tef
