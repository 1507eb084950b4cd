#include "config/ConfigNFE_DFX.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "dfe/nfe/notas/NotasFiscais.h"
#include "nfce/CloneNFC.h"
#include "nfce/FluxoNFCe.h"
#include "nfce/FluxoNFCeInterno.h"
#include "nfce/ImprimeNFCe.h"
#include "nfce/PassosEnvioNFCe.h"
#include "nfce/SalvaDadosNFCe.h"
#include "nfce/ValidacoesNFCe.h"
#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/fiscal/LeitoresXml.h"
#include "shared/fiscal/SituacaoNF.h"
#include "shared/fiscal/TabelasFiscais.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/logs/LogDiversos.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace pellurix {

using dfe::nfe::TDfxNFe;
using namespace fluxo_nfce;

// An NFC document left for a contingency note: "A", to be cancelled or voided by its key later, its status (an
// unknown outcome's 103) gone with it.
void FluxoNFCe::marcarAbandonada(int chave)
{
    // The order's link is written too: a unit that lost to another workstation writing the order runs again.
    Repete_Se_Conflito([&] {
        UnidadeDeTrabalho u(QStringLiteral("NFCE ABANDONADA PARA CONTINGENCIA"));
        Marca_NFC_Abandonada(u, chave);
        u.commit();
    });
}

void FluxoNFCe::abandonarParaContingencia()
{
    marcarAbandonada(m_chaveNFCe);
    // An abandoned note is settled later by its key (cancelled when the authority holds it, voided when not).
    if (m_chaveIncerta == m_chaveNFCe)
        m_chaveIncerta = 0;
    // The contingency note is a new document with the next number of the issuing branch.
    m_chaveNFCe = NovaNFC(m_chavePedido, 0, QString::number(m_filial)).chave;
}

// ---- connection failures: contingency or the retry loop ----

// Returns true when the failure was handed over (contingency) or ended; false when attempts should go on.
bool FluxoNFCe::contingenciaOuFim(const QString& m)
{
    gravaLog(QStringLiteral("Descrição Técnica do Erro: ") + m);
    if (config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA") != QStringLiteral("9") && contingenciaPermitida())
        contingenciaNFCe()->ativarContingenciaAutomatica();
    if (contingenciaPermitida()) {
        contingenciaNFCe()->emitirContingencia(*this);
        return true;
    }
    // A branch in automatic contingency that may not issue contingency notes sends nothing. An empty answer
    // otherwise is retried like any lost connection (stopping there would leave the note unsent, unsaid).
    return m == QStringLiteral("CONTINGENCIA")
        && config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA") == QStringLiteral("10");
}

void FluxoNFCe::pausar(int segundos)
{
    pausa(segundos * 1000, [this] { return m_host->interrompido(); });
}

// After a failed attempt: true when the connection failed and the counter (or the user) asks for another
// attempt; any other failure is logged, and a contingency taken over ends the attempts too.
bool FluxoNFCe::outraTentativa(const std::exception& e, bool perguntar, const QString& fimEspera)
{
    const QString m = texto(e);
    if (!Falha_Conexao_NFCe(m)) {
        if (!m.isEmpty())
            gravaLog(m);
        return false;
    }
    registrarFalhaConexao(e);
    fecharEspera();
    if (contingenciaOuFim(m))
        return false;
    return m_host->temContador() && proximaTentativa(perguntar, fimEspera);
}

bool FluxoNFCe::proximaTentativa(bool perguntar, const QString& fimEspera)
{
    const int segundos = segundosPausa();
    m_host->definirContador(QString::number(inteiro(m_host->contador(), 0) + 1));
    gravaLog(QStringLiteral("SoapAction, Causas: Sem internet ou SEFAZ/") + uf()
        + QStringLiteral(" fora do AR / OSCILANDO. Tentando novamente... - Você pode clicar em Interromper - "
                         "MSG-21012018223319"));
    if (perguntar && inteiro(m_host->contador(), 0) > 10) {
        if (ExibeMsg(
                QStringLiteral("Deseja continuar tentando enviar? Pode não ser somente uma instabilidade visto que ja "
                               "se passaram 10 tentativas de envio.||")
                    + adviceLink() + QStringLiteral("||Deseja realizar mais 10 tentativas?"),
                QStringLiteral("Envio de NFC-e"), MsgPergunta)
            == RespNao) {
            m_host->definirInterrompido(true);
            apagar(arquivoNota());
        } else {
            m_host->definirContador(QStringLiteral("1"));
        }
    }
    if (m_host->interrompido()) {
        if (perguntar)
            m_host->definirInterrompido(false);
        return false;
    }
    semFalha([&] {
        m_host->mostrarEspera(QStringLiteral("Tentativa de Envio nr ") + m_host->contador()
            + QStringLiteral(" de 10...            (Probabilidades: SEFAZ/") + uf() + fimEspera);
    });
    gravaLog(QStringLiteral("---------------Realizando a tentativa numero: ") + m_host->contador()
        + QStringLiteral(" em ") + QString::number(segundos) + QStringLiteral(" segundos---------------"));
    pausar(segundos);
    return true;
}

bool FluxoNFCe::tentarReenvio()
{
    filialDoPedido();
    bool resultado = false;
    // Each failed attempt is followed, after the pause, by the next one, until one completes, the user stops them
    // or the note goes to contingency.
    for (;;) {
        try {
            if (config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA") == QStringLiteral("10"))
                throw Falha_Filial_Em_Contingencia();
            reenviarXmlAssinado();
            resultado = true;
            break;
        } catch (const std::exception& e) {
            if (!outraTentativa(e, true, QStringLiteral(" / Internet Oscilando / Bloqueio na rede local)")))
                break;
        }
    }
    fecharEspera();
    atualizaLabels();
    exibePronto();
    return resultado;
}

bool FluxoNFCe::reenviarXmlAssinado()
{
    gravaLog(QStringLiteral("Emissão em modo Normal iniciada!"));
    QString xml = m_host->xmlAssinado();
    if (xml.isEmpty())
        xml = m_xmlAssinado;
    xml.remove(QStringLiteral("\r\n"));
    m_xmlAssinado = xml;
    if (m_xmlAssinado.isEmpty())
        return false;
    try {
        // The last send of this note may have been authorised unanswered: asked first, never sent twice.
        if (m_chaveIncerta > 0 && m_chaveIncerta == m_chaveNFCe && resolverPelaConsulta(false, true, true))
            return true;
        gravaLog(QStringLiteral("Enviando XML para sefaz..."));
        cStatEnvio.clear();
        RetornoEnvio = enviarConformeSincronia(true);
        CaminhoXMLEnviado = arquivoNota();
        apagar(arquivoNota().replace(QStringLiteral("-nfce.xml"), QStringLiteral("-nfe.xml")));
        semFalha([&] { m_host->acrescentarXml(HostEmissaoNFCe::Caixa::Resposta, RetornoEnvio); });
        gravaLog(QStringLiteral("XML enviado para sefaz!"));
        if (RetornoEnvio.isEmpty()) {
            gravaLog(contingenciaPermitida()
                    ? QStringLiteral("Problemas na comunicação com a sefaz. NFCe será emitida em contingência")
                    : QStringLiteral("Problemas na comunicação com a sefaz. Não foi possível enviar sua NFCe"));
            gravaLog(QStringLiteral("Retorno Vazio"));
            throw Falha_Resposta_Vazia();
        }
        lerResposta();
        const QString& c = cStatRetorno;
        if (c == QStringLiteral("100") || c == QStringLiteral("150")) {
            autorizada(false, true, true);
        } else if (c == QStringLiteral("204") || c == QStringLiteral("539")) {
            // A duplicity of the note's own key: the authority holds it, perhaps from the send whose answer was lost.
            if (c == QStringLiteral("204")) {
                m_chaveIncerta = m_chaveNFCe;
                if (resolverPelaConsulta(false, true, true))
                    return true;
            }
            renumerar(false);
            apagar(arquivoNota());
            reemitirNovaNumeracao(true);
        } else {
            const QString t = QStringLiteral("NFCe foi rejeitada, verifique o problema e envie novamente ao SEFAZ.\r\n")
                + c + QLatin1Char('-') + motivo(c, xMotivoRetorno);
            ExibeMsg(t, QStringLiteral("Mensagem de Retorno da Sefaz"), MsgInformacao);
            salvarRejeicao();
            if (cStatEnvio != QStringLiteral("100"))
                apagar(arquivoNota());
            throw Erro(QString());
        }
    } catch (const std::exception& e) {
        const QString m = texto(e);
        if (!Falha_Conexao_NFCe(m)) {
            if (!m.isEmpty())
                gravaLog(m);
            return false;
        }
        registrarFalhaDeEnvio(m);
        if (contingenciaPermitida()) {
            gravaLog(QStringLiteral("Problemas na comunicação com a sefaz. NFCe será emitida em contingência"));
            abandonarParaContingencia();
        }
        throw;
    }
    return true;
}

bool FluxoNFCe::reemitirNovaNumeracao(bool janelas)
{
    filialDoPedido();
    semFalha([&] { m_host->limparXml(); });
    bool resultado = false;
    for (;;) {
        try {
            gravaLog(QStringLiteral("Realizando validações Iniciais..."));
            if (Valida_Dados_Iniciais(m_chavePedido)) {
                gravaLog(QStringLiteral("Dados iniciais validados com sucesso!"));
                if (m_chaveNFCe > 0) {
                    gravaLog(QStringLiteral("Configurando componente NFCe..."));
                    configurarComponente(true);
                    if (config("NOTA_FISCAL_CONSUMIDOR_ELETRONICA_CONTINGENCIA") == QStringLiteral("10"))
                        throw Falha_Filial_Em_Contingencia();
                    emitirModoNormal(false, janelas);
                }
            }
            resultado = true;
            break;
        } catch (const std::exception& e) {
            // The note is rebuilt here; later attempts resend it as it stands.
            if (!outraTentativa(e, false, QStringLiteral(" ou Internet Oscilando)")))
                break;
            fecharEspera();
            resultado = tentarReenvio();
            break;
        }
    }
    atualizaLabels();
    exibePronto();
    return resultado;
}

} // namespace pellurix
