/*
 * Consults the tax authority about a sent NF by its access key and brings the note's record into
 * line with the answer. Consulta_NF first leaves early where the known status or the receipt panel
 * makes a request needless, then runs the request cycles, stores status and key in one
 * transaction, and at last tells the user and updates the host's send data. The two functions are
 * linked by the receipt panel's memo: Consulta_PeloNr_Recibo clears it and Consulta_NF searches it
 * for a rejection. Progress, cancelling and the step panels all go through the host.
 */
#include "nfe/emission/ConsultaNF.h"

#include "config/ConfigNFE_DFX.h"
#include "nfe/emission/ArquivosPosEmissaoNF.h"
#include "nfe/emission/CancelamentoNFe.h"
#include "nfe/emission/EnviaNF.h"
#include "nfe/emission/HospedeEmissaoNFe.h"
#include "nfe/emission/NotaSemEfeito.h"
#include "nfe/emission/RespostasXmlNF.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/ConsultaChaveNF.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/logs/ArquivosTexto.h"
#include "shared/mensagens/ErroParaSuporte.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Acentos.h"
#include "shared/texto/Utf8.h"

#include <QRegularExpression>

namespace pellurix::nfe {
namespace {

const QString kAspas = QStringLiteral("\"");

} // namespace

// Both ways out return an empty text; the cancel test only decides whether the support box is
// shown. Clearing the memo matters beyond this step, since a rejection left in it would make
// Consulta_NF refuse to run.
QString Consulta_PeloNr_Recibo(HospedeEmissaoNFe& hospede)
{
    hospede.quadro(EtapaNFe::ConsultaRecibo).memo.clear();
    hospede.andamento(
        QStringLiteral("- Efetuando a consulta do recibo da NF pelo Nr de recibo:"), QStringLiteral("31102015094603"));
    hospede.andamento(t("- Se esta operação demorar por mais que 5 segundos, favor cancelar e clicar no botão ")
            + kAspas + QStringLiteral("Passo-5") + kAspas,
        QStringLiteral("31102015094604"));
    if (hospede.cancelado()) {
        hospede.andamento(t("- Concluída a consulta do recibo da NF"), QStringLiteral("31102015094416"));
        return {};
    }
    ExibeErroSuporte(t("Não será feita a consulta da NF pelo número do recibo de envio, pois este número está em "
                       "branco.|Talvez seja um erro de lógica no sistema."),
        QStringLiteral("MSG-05022016183159"), QStringLiteral("Faz_a_Consulta_Recibo"), t("ERRO RECIBO DE ENVIO"), 3);
    return {};
}

// The caller tells the outcome from the text: "|OK|", perhaps followed by the key between its
// markers; "|ERRO|" for a rejection already known from the receipt; a sentence starting with "ERRO
// NA CONSULTA" for a status other than 100; empty when there was no usable answer, the key was
// refused or an exception ended the work.
QString Consulta_NF(
    HospedeEmissaoNFe& hospede, const QString& chaveAcesso, const QString& status, const QString& recibo)
{
    // This status needs no request, so the step is marked as concluded and reported as OK.
    if (status == QLatin1String("204")) {
        hospede.concluir(EtapaNFe::ConsultaChave);
        ExibeMsg(t("Conforme mensagem anterior, ") + kAspas + t("esta NF já foi enviada antes") + kAspas
                + t(" - MSG-16112015195601. ||Não será possível fazer esta nova consulta aqui,para isto, entre no "
                    "gerenciador das NFs."),
            t("CONSULTANDO NF (PELA CHAVE) JÁ ENVIADA"), 3);
        return QStringLiteral("|OK|");
    }
    // The opening tag is given without its closing bracket so that an infProt carrying attributes
    // is found as well.
    const QString motivoRecibo = Valor_Dentro(QStringLiteral("<infProt"), QStringLiteral("</infProt>"),
        QStringLiteral("xMotivo"), hospede.quadro(EtapaNFe::ConsultaRecibo).memo);
    // Accents and case are removed before the search, so "Rejeição: ..." matches REJEICAO.
    if (Retira_Acentos(motivoRecibo).toUpper().contains(QStringLiteral("REJEICAO"))) {
        ExibeMsg(
            t("Não será possível fazer a consulta da NF pela CHAVE (MSG-25022016222848) pois na consulta pelo NR DO "
              "RECIBO, já contém a seguinte REJEIÇÃO referente ao envio da NF:||")
                + motivoRecibo,
            t("CONSULTANDO NF PELA CHAVE"), 3);
        return QStringLiteral("|ERRO|");
    }
    // The step counts as concluded before the question is asked. Only answer 2 goes on to a new
    // consultation; any other reply returns OK with nothing requested or stored.
    if (status == QLatin1String("100")) {
        hospede.concluir(EtapaNFe::ConsultaChave);
        if (ExibeMsg(t("Não é necessário fazer a consulta da NF pela chave, pois já conseguimos obter o ") + kAspas
                    + t("NÚMERO DE RECIBO DE ENVIO") + kAspas
                    + t(" da mesma.|MSG-14112015162754.|- NR RECIBO DA NF : [") + recibo
                    + QStringLiteral("]|- CHAVE(ID) DA NF : [") + chaveAcesso
                    + QStringLiteral("]|- STATUS DA NF ...: [") + status
                    + t("]|Ainda assim deseja fazer a consulta da NF pela chave ? "),
                t("CONSULTANDO NF PELA CHAVE JUNTO À SEFAZ"), 1)
            != 2)
            return QStringLiteral("|OK|");
    }
    QuadroEtapaNFe& quadro = hospede.quadro(EtapaNFe::ConsultaChave);
    // An exception is told once and ends the consultation.
    const auto avisaErro = [&hospede](const std::exception& e) {
        const QString mensagem = QString::fromUtf8(e.what());
        // A message recognised here is dropped entirely, with neither a log line nor a box.
        if (E_Access_Violation(mensagem))
            return;
        hospede.andamento(t("- Erro de exceção consultando sua NF junto à SEFAZ"), QStringLiteral("12112015195332"));
        hospede.andamento(mensagem);
        ExibeErroSuporte(mensagem, QStringLiteral("MSG-12112015193139"), QStringLiteral("Consulta_NF"),
            t("ERRO CONSULTANDO A NF JUNTO À SEFAZ"), 3);
    };
    // The block covers the database work and the messages as well as the request, so a
    // std::exception from any of them ends in an empty result and does not reach the caller.
    try {
        quadro.memo.clear();
        hospede.andamento(QStringLiteral("- Consultando NF pela CHAVE - ID NF:"), QStringLiteral("30102015120643"));
        hospede.andamento(t("- Se esta operação demorar por mais que 5 segundos, favor clicar no botão ") + kAspas
                + QStringLiteral("Passo-6") + kAspas,
            QStringLiteral("30102015120644"));
        // The panel has already been cleared at this point, so a refused key also leaves no
        // earlier answer on display.
        if (Chave_Acesso_Valida(chaveAcesso).isEmpty())
            return {};
        const QString filial = QString::number(hospede.filialNF);
        const QString cnpj = Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"), filial);
        // Without a component in the host the path stays empty and is passed on like that.
        const QString arquivo = hospede.componente ? Arquivo_XML_NFe(hospede, chaveAcesso) : QString();
        // One consultation per cycle until the answer comes; the cycles are few and the cancel box ends them.
        ConsultaChaveNF consulta;
        consulta.tentativas = kCiclosConsultaChave;
        consulta.cancelado = [&hospede] { return hospede.cancelado(); };
        // One cycle of the consultation. The one-second wait comes before the request, so even the
        // first request is delayed by it.
        consulta.trocar = [&](QString& resposta) {
            hospede.andamento(QStringLiteral("- Tempo de 1 Segundo(s)..."), QStringLiteral("30102015162834"));
            hospede.esperar(1000);
            // A failed consultation told the user already: no further cycle repeats the box.
            if (TConfigNFE_DFX::ConsultarNFeDFX(chaveAcesso, QString(), cnpj, arquivo, resposta)
                == QLatin1String("Falha"))
                return TrocaConsultaNF::Falhou;
            // Text alone is not an answer: only a reply holding the retConsSitNFe element counts
            // as one, and anything else is reported as no answer.
            return resposta.contains(QStringLiteral("<retConsSitNFe")) ? TrocaConsultaNF::Respondida
                                                                       : TrocaConsultaNF::SemResposta;
        };
        // Errors inside the cycles use the same report as the outer catch, so both look alike to
        // the user.
        consulta.aoErro = [&avisaErro](const std::exception& e) {
            avisaErro(e);
            return false;
        };
        const RespostaConsultaChaveNF resposta = Consulta_Chave_NF(consulta);
        // The panel stays blank and the step is not concluded, so an unanswered consultation is
        // not taken for a finished one.
        if (!resposta.respondida)
            return {};
        quadro.memo = resposta.xml;
        hospede.concluir(EtapaNFe::ConsultaChave);
        const QString& cStat = resposta.cStat;
        const QString& motivo = resposta.xMotivo;
        const QString& chave = resposta.chNFe;
        // The transaction is opened only when the reply brought something to store. The status,
        // the order's settlement and the stock return share it, so an exception in one of them
        // skips the commit of all three.
        if (!cStat.isEmpty() || !chave.isEmpty()) {
            UnidadeDeTrabalho u(QStringLiteral("CONSULTA NFE PELA CHAVE"));
            if (!cStat.isEmpty())
                hospede.andamento(
                    QStringLiteral("- Gravando no momento da consulta da NF pela chave ID: O Status da NF"),
                    QStringLiteral("12122015170331"));
            if (!chave.isEmpty())
                hospede.andamento(
                    QStringLiteral("- Gravando no momento da consulta da NF pela chave ID: A CHAVE ID da NF"),
                    QStringLiteral("12122015170438"));
            // A key already recorded is never overwritten; only a status of the note is written; an authorisation
            // settles the order taken over, as the send stores it.
            Grava_Consulta_NF(u, hospede.chaveTabela(), cStat, chave, true);
            if (Status_Autorizada_Sefaz(cStat))
                Quita_Pedido_Da_NF(u, hospede.chaveTabela());
            // Called whatever the status is, so the choice of whether stock goes back is made
            // inside it.
            Devolve_Estoque_NF_Sem_Efeito(hospede.chaveTabela(), u);
            u.commit();
        }
        // Cancelled at the authority: marked as its cancellation marks it (stock back, receivables gone).
        if (Status_Cancelada_Sefaz(cStat)) {
            // This runs after the commit above and outside that unit of work. The call fills in
            // pedido, and only the value "0" suppresses the stock notice.
            QString pedido;
            Marca_NF_Cancelada(hospede.chaveTabela(), cStat, pedido);
            if (pedido.trimmed() != QLatin1String("0"))
                Avisa_Estoque_Do_Pedido(pedido);
        }
        hospede.andamento(t("- Status da consulta da NF junto à SEFAZ : ") + cStat, QStringLiteral("31102015092012"));
        QString explicacao;
        // The explanation is written into the last argument and serves the log, the boxes and the
        // error text returned.
        Mensagem_Status_Sefaz(motivo, cStat, explicacao);
        // Only 100 counts as success for the caller. Any other status, an empty one included,
        // returns the error text even though what the reply brought is already stored, and the
        // host's send data stay as they were.
        if (cStat != QLatin1String("100")) {
            hospede.andamento(QStringLiteral("- ERRO NA CONSULTA DA SUA NF, Motivo: ") + explicacao,
                QStringLiteral("31102015092100"));
            ExibeMsg(QStringLiteral("ERRO NA CONSULTA DA SUA NF, ||Motivo: ") + explicacao
                    + QStringLiteral("||Status: ") + cStat + QStringLiteral("||MSG-02112015000549"),
                QStringLiteral("ERRO NA CONSULTA DA SUA NF"), 3);
            return QStringLiteral("ERRO NA CONSULTA DA SUA NF, Motivo:") + explicacao;
        }
        hospede.andamento(
            QStringLiteral("- Consulta de NF OK, Motivo: ") + explicacao, QStringLiteral("31102015092217"));
        // Only a successful consultation ends the waiting state.
        hospede.envio.aguardando = false;
        QString resultado = QStringLiteral("|OK|");
        // The markers let the caller cut the key out: a key 123 gives
        // "|OK|INI_ID_NF=123=FIM_ID_NF|". A reply without a key leaves the plain "|OK|".
        if (!chave.isEmpty())
            resultado += QStringLiteral("INI_ID_NF=") + chave + QStringLiteral("=FIM_ID_NF|");
        ExibeMsg(explicacao + QStringLiteral("|Status:") + cStat + QStringLiteral("||MSG-01112015233820"),
            QStringLiteral("SUCESSO NO ENVIO DA SUA NF"), 2);
        // A reply without a key must not erase the one the host already holds, whereas the status
        // is always replaced.
        hospede.envio.chaveAcesso = chave.isEmpty() ? hospede.envio.chaveAcesso : chave;
        hospede.envio.status = cStat;
        return resultado;
    } catch (const AbortoSilencioso&) {
        return {};
    } catch (const std::exception& e) {
        // An empty result does not prove that nothing was stored, since the steps after the commit
        // can also end here.
        avisaErro(e);
        return {};
    }
}

} // namespace pellurix::nfe
