/*
 * Settles closed service orders and takes settlements back. In both actions the caller's chooser
 * supplies the order's key, refusals and questions are gone through while no unit of work is open,
 * and only then does Executa_Acao_OS run the write. The order as first read is kept and handed to
 * Muda_Status_OS with the columns to set. A settlement stamps its date and the shift of the
 * register day it took; a cancellation empties the date alone.
 */
#include "platform/Relogio.h"
#include "services/CicloOS.h"
#include "services/SituacaoOS.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/seguranca/Acesso.h"

#include <QDate>

namespace pellurix {

namespace {
const QString kTituloQuitar = QStringLiteral("QUITAR O.S.");
const QString kTituloCancelar = QStringLiteral("CANCELAR QUITAÇÃO O.S.");
const QString kTituloErroCancelar = QStringLiteral("ERRO CANCELAR QUITAÇÃO O.S.");

// One plan line is enough to answer true. A plan code missing from PLANOS_PG counts as receivable
// too, since only the codes registered as DINHEIRO are excluded; an order with no line in
// VEN_PLANO answers false.
bool temPlanoAReceber(int chave)
{
    return Executa_Select(QStringLiteral("select first 1 1 from VEN_PLANO where CHAVE_TABELA = ? and CODIGO_PLANO "
                                         "not in (select CODIGO_PLANO from PLANOS_PG where NATUREZA = 'DINHEIRO')"),
        { chave })
        .next();
}

// The settlement date typed by the user, today proposed as the closing proposes it; nothing when the dialog was
// cancelled. An empty or impossible date is told and asked again: closing the dialog on it would leave the user
// guessing why nothing happened.
std::optional<QDate> pedeDataQuitacao()
{
    for (;;) {
        QString texto;
        Exibe_DialogoBox(QStringLiteral("DATA DE QUITAÇÃO"), QStringLiteral("Informe a data da quitação desta OS : "),
            plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")), 10, QStringLiteral("99/99/9999"), false, false,
            {}, texto);
        // Tested before the text is looked at, so that cancelling with an empty field leaves the
        // loop instead of being told to inform a date.
        if (estadoInterface().bDialogoCancelado)
            return std::nullopt;
        const QString digitado = texto.trimmed();
        // The mask left unfilled holds only blanks and its two bars, which trimming reduces to "/
        // /"; it counts as empty.
        if (digitado.isEmpty() || digitado == QLatin1String("/  /")) {
            ExibeMsg(QStringLiteral("Informe a data da quitação da O.S.|Para desistir da quitação, cancele."),
                kTituloQuitar, MsgAviso);
            continue;
        }
        // A complete mask may still hold no real day: 31/02 gives an invalid QDate, which is told
        // below before the loop asks again.
        const QDate data = QDate::fromString(digitado, QStringLiteral("dd/MM/yyyy"));
        if (data.isValid())
            return data;
        ExibeMsg(QStringLiteral("Data de quitação inválida: ") + digitado, kTituloQuitar, MsgAviso);
    }
}
} // namespace

bool Quitar_OS(const EscolheOS& escolhe)
{
    const int chave = escolhe(kStatusFechadaOS);
    if (ExibeMsg(QStringLiteral("Deseja prosseguir com a quitação da OS?"), kTituloQuitar, MsgPergunta) != RespSim)
        return false;
    if (chave == 0)
        return false;
    // Comes before the status test, so an order that is still open but has a plan other than cash
    // gets this message, not the one about closing.
    if (temPlanoAReceber(chave)) {
        ExibeMsg(QStringLiteral("Esta OS não pode ser quitada nesta tela pois existem documentos a receber "
                                "relacionados a ela. Para efetuar a quitação faça a baixa do respectivo documento "
                                "a receber."),
            kTituloQuitar, MsgInformacao);
        return false;
    }
    const SituacaoOS os = Le_Situacao_OS(chave, false);
    // Only "A" and "Q" are told here. Any other status goes on, and Muda_Status_OS receives it in
    // the order read above.
    if (os.status == kStatusAbertaOS || os.status == kStatusQuitadaOS) {
        ExibeMsg(os.status == kStatusAbertaOS
                ? QStringLiteral("Esta OS não pode ser quitada pois ainda não foi fechada.")
                : QStringLiteral("Esta O.S. já está quitada."),
            kTituloQuitar, MsgInformacao);
        return false;
    }
    const std::optional<QDate> data = pedeDataQuitacao();
    if (!data)
        return false;
    // The money comes into the register of the day it came in: that day open, held by the settlement's unit, whose
    // shift the order is stamped with.
    if (!Verifica_Caixa_Aberto(data->toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("LOJA"), false, {}))
        return false;
    const LancamentoNoCaixa caixa(*data);
    if (!Executa_Acao_OS(
            QStringLiteral("ERRO QUITAR O.S."),
            [&](TDescTransacao& transacao) {
                // The register day is taken first because the shift to stamp is read from what
                // tomar returns. Reabrir_OS keeps the same sequence, the day before the order;
                // both steps here use the one transaction.
                const QString turno = Turno_Do_Dia_Tomado(caixa.tomar(transacao));
                Muda_Status_OS(chave, MudancaVenda::Quitar, QStringLiteral("DATA_QUITACAO = ?, TURNO = ?"),
                    { *data, turno }, os, transacao);
            },
            QStringLiteral("VAI QUITAR OS NA TELA VENOS2"), QStringLiteral("QUITOU OS NA TELA VENOS2")))
        return false;
    ExibeMsg(QStringLiteral("Ordem de Serviço quitada com sucesso!"), kTituloQuitar, MsgInformacao);
    return true;
}

bool Cancelar_Quitacao_OS(const EscolheOS& escolhe)
{
    if (!Verifica_Acesso(QStringLiteral("OS_CAN_QUIT"), true))
        return false;
    const int chave = escolhe(kStatusQuitadaOS);
    if (chave == 0)
        return false;
    const auto recusaStatus = [](const QString& status) {
        return Recusa_Status_OS(
            status, QStringLiteral("Cancelar Quitação"), QStringLiteral("Cancelar Quitação"), kStatusQuitadaOS);
    };
    // This reading serves to the end: its number and client go into the messages and the audit,
    // and Muda_Status_OS receives it. The later reading is only tested and does not replace it.
    const SituacaoOS os = Le_Situacao_OS(chave, true);
    if (os.status != kStatusQuitadaOS) {
        const RecusaOS recusa = recusaStatus(os.status);
        ExibeMsg(recusa.mensagem(), recusa.titulo(), recusa.tipo());
        return false;
    }
    // An order being edited is a warning, not a refusal: answering yes carries on.
    if (os.emEdicao == QLatin1String("S")
        && ExibeMsg(QStringLiteral("Esta Ordem de Serviço esta em Edição! |Deseja cancelar assim mesmo? "),
               QStringLiteral("EDIÇÃO O.S."), MsgPergunta)
            != RespSim)
        return false;
    ExibeMsg(QStringLiteral("Atenção ! Você deverá cancelar a quitação da O.S. tambêm no contas a receber"),
        kTituloCancelar, MsgInformacao);
    // The dialogs above can stay open for any length of time, so the status is read afresh before
    // the final question; an order no longer settled by then stops here.
    if (Le_Situacao_OS(chave, false).status != kStatusQuitadaOS) {
        ExibeMsg(
            QStringLiteral("Para cancelar a quitação, a O.S. deve estar quitada!"), kTituloErroCancelar, MsgInformacao);
        return false;
    }
    if (ExibeMsg(QStringLiteral("Confirma cancelar quitação da O.S. de Nr ") + os.numero + QStringLiteral(" ?"),
            kTituloCancelar, MsgPergunta)
        != RespSim)
        return false;
    // TURNO stays: it still names the register day the settlement was booked into.
    if (!Executa_Acao_OS(kTituloErroCancelar, [&](TDescTransacao& transacao) {
            Muda_Status_OS(
                chave, MudancaVenda::CancelarQuitacao, QStringLiteral("DATA_QUITACAO = null"), {}, os, transacao);
            // Written with the same transaction as the status change, so the audit entry belongs
            // to the same unit of work.
            Auditoria_Sistema(QStringLiteral("E"),
                QStringLiteral("CANCELOU QUITAÇÃO DA O.S. / ") + os.numero + QStringLiteral(" - NOME : ") + os.cliente,
                transacao);
        }))
        return false;
    ExibeMsg(QStringLiteral("Cancelado quitação com sucesso da O.S. Nr ") + os.numero,
        QStringLiteral("CANCELAMENTO DE QUITAÇÃO O.S."), MsgInformacao);
    return true;
}

} // namespace pellurix
