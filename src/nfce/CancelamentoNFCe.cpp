#include "nfce/CancelamentoNFCe.h"

#include "nfce/ComprovanteCancelamentoNFCe.h"
#include "nfce/ConsultaNFCe.h"
#include "nfce/ServicosSefazNFCe.h"
#include "platform/Relogio.h"
#include "sales/orders/salvos/PedidoSalvo.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/CancelamentoEnviado.h"
#include "shared/fiscal/CancelamentoXmlNFe.h"
#include "shared/fiscal/ConsultaChaveNF.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/fiscal/SituacaoNF.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AvisoAguarde.h"

namespace pellurix {

namespace {

QString doEvento(const QString& resposta, const QString& elemento)
{
    QString v;
    Extrai_Texto_Entre_Duplo(QStringLiteral("<retEvento"), QStringLiteral("</retEvento>"),
        QLatin1Char('<') + elemento + QLatin1Char('>'), QStringLiteral("</") + elemento + QLatin1Char('>'), resposta,
        v);
    return v;
}

// The note stays authorised: its order stays with it, never cancelled apart from it.
void avisaFalhaDoCancelamento(const QString& problema)
{
    ExibeMsg(QStringLiteral("Não foi possível realizar o cancelamento da NFC-e devido o seguinte problema: ") + problema
            + QStringLiteral(".|A NFC-e e o pedido vinculado a ela continuam como estavam."),
        QStringLiteral("CANCELAR DOCUMENTO"), MsgErro);
}

// The note's status in the authority's answer to a consultation.
QString situacaoNaResposta(const QString& resposta)
{
    return Valor_Entre_Marcadores(
        resposta, QStringLiteral("<retConsSitNFe"), QStringLiteral("</retConsSitNFe>"), QStringLiteral("cStat"))
        .trimmed();
}

// An answer that may hide a registered cancellation (573: this event was registered before; no answer at all): the
// note's key is consulted and what the authority holds is stored (cancelled there: the note, its document and its
// order cancelled here, as a cancellation marks them, or all left as they were, the consultation telling why). True
// when the authority holds it cancelled.
bool canceladaPelaConsulta(const QString& chaveAcesso, int chaveVenda, QStringList& memo)
{
    memo << QStringLiteral("Resultado do cancelamento desconhecido: consultando a NFC-e pela chave ") + chaveAcesso;
    QString resposta;
    try {
        Consulta_NFCe_Pela_Chave(chaveAcesso, chaveVenda, resposta, QStringLiteral("100"), false);
    } catch (const AbortoSilencioso&) {
        throw;
    } catch (const std::exception& e) {
        memo << QStringLiteral("A consulta não respondeu: ") + textoDoErro(e);
        return false;
    }
    if (Status_Cancelada_Sefaz(
            Consulta_Valor_SQL(QStringLiteral("SELECT STATUS_NF FROM VEN_NF WHERE CHAVE_TABELA = ?"), { chaveVenda })
                .toString()
                .trimmed())) {
        memo << QStringLiteral("A NFC-e está CANCELADA na SEFAZ: cancelamento gravado.");
        Esquece_Cancelamento_Enviado(chaveVenda);
        return true;
    }
    if (!Status_Cancelada_Sefaz(situacaoNaResposta(resposta)))
        return false;
    memo << QStringLiteral("A NFC-e está CANCELADA na SEFAZ; o cancelamento será gravado com o do pedido.");
    return true;
}

} // namespace

int Conclui_Cancelamentos_Enviados_NFCe(QStringList& memo)
{
    return Conclui_Cancelamentos_Enviados(QStringLiteral("NFC"), [&memo](const CancelamentoEnviado& n) {
        memo << QStringLiteral("Cancelamento enviado sem resposta gravada: consultando a NFC-e pela chave ")
                + n.chaveAcesso;
        QString resposta;
        try {
            // Cancelled there: the note, its document and its order marked here, as a cancellation marks them.
            Consulta_NFCe_Pela_Chave(n.chaveAcesso, int(n.chaveTabela), resposta, QStringLiteral("100"), false);
        } catch (const AbortoSilencioso&) {
            throw;
        } catch (const std::exception& e) {
            memo << QStringLiteral("A consulta não respondeu: ") + textoDoErro(e);
            return QString();
        }
        const QString situacao = situacaoNaResposta(resposta);
        memo << QStringLiteral("Situação na SEFAZ: ") + (situacao.isEmpty() ? QStringLiteral("sem resposta") : situacao);
        return situacao;
    });
}

bool Cancela_NFCe(const QString& chaveAcesso, const QString& protocolo, const QString& justificativa,
    const QString& arquivoXml, const QString& pastaXml, int chaveVenda, QStringList& memo)
{
    // The note and its order are stored cancelled in one unit, opened before the event leaves: it holds the order's
    // register day, so the day cannot close between the check and the authority's answer.
    std::optional<CancelamentoComANota> doPedido;
    std::optional<UnidadeDeTrabalho> unidade;
    try {
        // The order follows the note: one the user may not cancel, or the register would not let go, is told now, and
        // nothing is sent.
        const int pedido = Chave_Pedido_Da_NFCe(chaveVenda);
        if (pedido > 0 && !(doPedido = CancelamentoComANota::preparar(pedido, chaveVenda, true)))
            return false;
        unidade.emplace(QStringLiteral("Cancelamento da NFC-e"));
        if (doPedido)
            doPedido->tomarCaixa(*unidade);
        // Known before it leaves: an answer the database never stores is looked for by the key later.
        Registra_Cancelamento_Enviado(chaveVenda);
    } catch (const AbortoSilencioso&) {
        return false;
    } catch (const std::exception& e) {
        unidade.reset();
        avisaFalhaDoCancelamento(textoDoErro(e).trimmed());
        return false;
    }
    try {
        mostrarAvisoAguarde(QStringLiteral("Cancelando sua NFC-e....."));
        memo << QStringLiteral("Cancelamento NFCe...") << QStringLiteral("Cancelamento NFCe") << QString();
        // The event is the issuing branch's: its CNPJ is the one in the note's key.
        const QString cnpj = Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"),
            Consulta_Valor_SQL(QStringLiteral("SELECT FILIAL FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { chaveVenda })
                .toString());
        QString resposta;
        servicosSefazNFCe().cancelar(
            QStringLiteral("1"), chaveAcesso, protocolo, justificativa, cnpj, QStringLiteral("NFC"), resposta);
        const QString motivo = doEvento(resposta, QStringLiteral("xMotivo"));
        const QString status = doEvento(resposta, QStringLiteral("cStat"));
        const QString ambiente = doEvento(resposta, QStringLiteral("tpAmb"));
        const QString tipoEvento = doEvento(resposta, QStringLiteral("tpEvento"));
        const QString sequencia = doEvento(resposta, QStringLiteral("nSeqEvento"));
        QString protocoloEvento;
        Extrai_Texto_Tag_Aberta(resposta, QStringLiteral("<nProt"), QStringLiteral("</nProt"), protocoloEvento);
        memo << status + QStringLiteral(" - ") + motivo;
        fecharAvisoAguarde();
        // 155 is a cancellation registered out of time: a cancellation all the same.
        const DesfechoSefaz desfecho = Desfecho_Evento(status);
        if (desfecho != DesfechoSefaz::Feito) {
            unidade.reset();
            if (desfecho == DesfechoSefaz::Incerto && canceladaPelaConsulta(chaveAcesso, chaveVenda, memo))
                return false;
            avisaFalhaDoCancelamento(
                status.isEmpty() ? QStringLiteral("a SEFAZ não respondeu") : status + QStringLiteral(" - ") + motivo);
            return false;
        }
        try {
            // The note, its document and its order marked together: a half-marked cancellation would show the note
            // authorised in one table and cancelled in the other, or a live sale beside a cancelled note. The unit
            // that lost a conflict runs again, its register day taken anew.
            Repete_Se_Conflito([&] {
                try {
                    if (!unidade) {
                        unidade.emplace(QStringLiteral("Cancelamento da NFC-e"));
                        if (doPedido)
                            doPedido->tomarCaixa(*unidade);
                    }
                    Grava_Status_NF(*unidade, chaveVenda, status,
                        { { QStringLiteral("OBS1"),
                            QStringLiteral("NFCE CANCELADA EM ")
                                + plataforma::agora().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"))
                                + QStringLiteral(" - Nr. Prot. ") + protocoloEvento } });
                    RodaSqlGenerico(QStringLiteral("UPDATE VEN_BASIC SET CANCELADO = 'S', ORIGEM_TIPO_DOC = NULL "
                                                   "WHERE CHAVE_TABELA = ?"),
                        *unidade, { chaveVenda });
                    if (doPedido)
                        doPedido->cancelar(*unidade);
                    unidade->commit();
                    unidade.reset();
                } catch (...) {
                    unidade.reset();
                    throw;
                }
            });
            Esquece_Cancelamento_Enviado(chaveVenda);
        } catch (const AbortoSilencioso&) {
            throw;
        } catch (const std::exception& e) {
            // The authority cancelled it: the user is told so, and the consultation by key (the manager's, or the
            // order consultation's) marks the note and cancels its order.
            const QString problema = textoDoErro(e);
            memo << QStringLiteral("Falha ao gravar o cancelamento: ") + problema;
            ExibeMsg(QStringLiteral("A NFC-e FOI CANCELADA na SEFAZ (status ") + status
                    + QStringLiteral("), mas o sistema não conseguiu gravar o cancelamento:||") + problema
                    + QStringLiteral("||Nada foi alterado no sistema. Consulte esta NFC-e pela chave (Gerenciador de "
                                     "NFC-e ou consulta de pedidos) para concluir: a nota e o pedido serão marcados "
                                     "cancelados."),
                QStringLiteral("NFC-e CANCELADA - GRAVAÇÃO PENDENTE"), MsgErro);
            return false;
        }
        if (doPedido)
            doPedido->concluir();
        Imprime_Comprovante_Cancelamento_NFCe(
            ambiente, motivo, tipoEvento, sequencia, pastaXml, arquivoXml, chaveAcesso, status);
    } catch (const AbortoSilencioso&) {
        unidade.reset();
        fecharAvisoAguarde();
    } catch (const std::exception& e) {
        unidade.reset();
        fecharAvisoAguarde();
        // The request may have reached the authority: its answer is the note's state, asked by key.
        if (canceladaPelaConsulta(chaveAcesso, chaveVenda, memo))
            return false;
        const QString problema = textoDoErro(e).trimmed();
        avisaFalhaDoCancelamento(problema.isEmpty() ? QStringLiteral("a SEFAZ não respondeu") : problema);
    }
    return false;
}

} // namespace pellurix
