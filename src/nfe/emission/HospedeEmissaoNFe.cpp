/*
 * Keeps the state that the NF-e emission steps share: one display entry per step, the emission
 * component, and the form whose cancel flag and progress memo they use. A step clears its entry,
 * returns a text if the cancel flag is set, and otherwise writes its progress and marks the entry
 * concluded. The emission mode comes from the component once there is one and from the settings
 * before that, so the mode functions work at either moment.
 */
#include "nfe/emission/HospedeEmissaoNFe.h"

#include "config/FormaEmissaoNFe.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Utf8.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace pellurix::nfe {
namespace {

// Built on first use, so a dialog can be installed at any point of the program's start.
DialogoModoOperacaoNFe& dialogoModo()
{
    static DialogoModoOperacaoNFe dialogo;
    return dialogo;
}

// The mode the component was set up with; without one yet, what the branch's setting names.
dfe::TdfxTipoEmissao formaEmissao(const HospedeEmissaoNFe& hospede)
{
    if (hospede.componente)
        return hospede.componente->Configuracoes().Geral().FormaEmissao;
    return formaEmissaoNFe(Le_Config(QStringLiteral("TXT"), QStringLiteral("Nota_Fiscal_Eletronica_FormaEmissao")),
        Le_Config(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF")));
}

} // namespace

HospedeEmissaoNFe::HospedeEmissaoNFe(EnvioNF& envio_)
    : envio(envio_)
{
    // Fills the map up front, so code that walks quadros finds all six steps before the first one
    // has run.
    for (EtapaNFe e : { EtapaNFe::StatusServico, EtapaNFe::GeraXML, EtapaNFe::Assina, EtapaNFe::Envio,
             EtapaNFe::ConsultaRecibo, EtapaNFe::ConsultaChave })
        quadros[e] = {};
}

// Defined here because the header only declares TDfxNFe, and the unique_ptr needs the full type to
// destroy it.
HospedeEmissaoNFe::~HospedeEmissaoNFe() = default;

void HospedeEmissaoNFe::andamento(const QString& texto, const QString& codigo)
{
    Adiciona_Msg_Andamento(envio, texto, codigo, plataforma::agora());
}

void HospedeEmissaoNFe::concluir(EtapaNFe etapa)
{
    QuadroEtapaNFe& q = quadro(etapa);
    q.rotulo = QStringLiteral("CONCLUIDO");
    q.concluido = true;
}

dfe::nfe::TDfxNFe& HospedeEmissaoNFe::novoComponente()
{
    // The assignment destroys the previous component, so references taken from an earlier call are
    // no longer valid.
    componente = std::make_unique<dfe::nfe::TDfxNFe>();
    componente->InicializarNFe();
    return *componente;
}

void HospedeEmissaoNFe::esperar(int milissegundos)
{
    // An installed function replaces the whole wait, including the look at the cancel box.
    if (dormir) {
        dormir(milissegundos);
        return;
    }
    // The window messages keep flowing (the cancel box is ticked through them); a ticked box ends the wait.
    const QDeadlineTimer prazo(milissegundos);
    // Cancellation is tested before each pass, so a box already ticked means no wait at all. One
    // pass can spend about 50 ms on events plus 20 ms asleep, so the wait may run slightly past
    // its deadline.
    while (!prazo.hasExpired() && !cancelado()) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
}

QString Status_WebService(HospedeEmissaoNFe& hospede)
{
    QuadroEtapaNFe& q = hospede.quadro(EtapaNFe::StatusServico);
    q.memo.clear();
    if (hospede.cancelado())
        return t("Cancelado pelo usuário, a consulta do servidor da SEFAZ - MSG-05112015205323");
    hospede.andamento(t("- Configurado para não verificar status do WebService"), QStringLiteral("30012016154206"));
    hospede.concluir(EtapaNFe::StatusServico);
    return kPassoOK;
}

bool Informa_Modo_Operacao(HospedeEmissaoNFe& hospede, const QString& modo)
{
    // The line tells the mode the component really uses (set from the configuration), whatever was chosen.
    (void)modo;
    const dfe::TdfxTipoEmissao forma = formaEmissao(hospede);
    hospede.andamento(t("- Modo de Operação : ") + nomeFormaEmissaoNFe(forma),
        forma == dfe::TdfxTipoEmissao::teNormal ? QStringLiteral("01112015113741") : QStringLiteral("01112015234423"));
    return true;
}

void definirDialogoModoOperacaoNFe(DialogoModoOperacaoNFe dialogo)
{
    dialogoModo() = std::move(dialogo);
}

void Escolhe_Modo_Operacao_Envio_NFe(HospedeEmissaoNFe& hospede)
{
    const dfe::TdfxTipoEmissao forma = formaEmissao(hospede);
    if (forma != dfe::TdfxTipoEmissao::teNormal) {
        ExibeMsg(t("Esta NFe será enviada no modo de operação ") + nomeFormaEmissaoNFe(forma)
                + t(" |pois seu sistema está configurado de forma fixa |para enviar neste modo de operação. |Sendo "
                    "assim não será perguntado aqui o modo de operação |desejado. "),
            t("MODO DE OPERAÇAO DE ENVIO DA NF-E"), 2);
        return;
    }
    const QString modo = dialogoModo() ? dialogoModo()() : QStringLiteral("NORMAL");
    // An empty answer from the dialog writes no progress line.
    if (!modo.isEmpty())
        Informa_Modo_Operacao(hospede, modo);
}

} // namespace pellurix::nfe
