/*
 * Keeps one driver object per printer type and answers which type and port this workstation works
 * with. driverImpressoraFiscal looks in the map of installed drivers first, then creates the
 * type's built-in driver and stores it there, and tells the user when there is neither. Type, port
 * and operator code come from the session, while presentation mode and its model come from CONFIG.
 * The ecf functions choose the working type and show the message boxes.
 */
#include "devices/ImpressoraFiscal.h"

#include "devices/DespachoEcf.h"
#include "devices/bematech/DriverBematech.h"
#include "devices/daruma/DriverDaruma.h"
#include "devices/dllg2/DriverDllG2.h"
#include "devices/elgin/DriverElgin.h"
#include "devices/epson/DriverEpson.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/ini/PortaImpressoraFiscal.h"
#include "shared/mensagens/ExibeMsg.h"

#include <map>

namespace pellurix {

namespace {
std::map<int, std::unique_ptr<DriverImpressoraFiscal>>& drivers()
{
    static std::map<int, std::unique_ptr<DriverImpressoraFiscal>> instalados;
    return instalados;
}

const QString kTitulo = QStringLiteral("EMISSOR DE CUPOM FISCAL");

// The driver each type has built in, on its maker's library named in the workstation's settings.
std::unique_ptr<DriverImpressoraFiscal> driverEmbutido(int tipo)
{
    switch (tipo) {
    case EcfBematech:
        return std::make_unique<DriverBematech>();
    case EcfDaruma:
        return std::make_unique<DriverDaruma>();
    case EcfElgin:
        return std::make_unique<DriverElgin>();
    case EcfEpson:
        return std::make_unique<DriverEpson>();
    case EcfUrano:
        return std::make_unique<DriverDllG2>();
    default:
        return nullptr;
    }
}
} // namespace

namespace ecf {

// Presentation mode wins over the settings: a workstation configured with type 11 works as type 0
// while it is on.
int tipoDeTrabalho()
{
    return Modo_Apresentacao_ECF() ? EcfNenhuma : Retorna_TipoImpressoraFiscal();
}

bool tipoComDriver(int tipo)
{
    // Lists the same types as driverEmbutido and must change with it. A driver installed by
    // definirDriverImpressoraFiscal for another type, such as 13, does not alter this answer.
    return tipo == EcfBematech || tipo == EcfElgin || tipo == EcfDaruma || tipo == EcfEpson || tipo == EcfUrano;
}

void avisarNaoConfigurada()
{
    ExibeMsg(QStringLiteral("A IMPRESSORA FISCAL NAO ESTA CONFIGURADA PARA O USUÁRIO(Operador)")
            + QString::number(sessao().iCodigoUsuario) + QStringLiteral(". |IMPOSSÍVEL EMITIR CUPOM FISCAL."),
        kTitulo, MsgErro);
}

void avisarFalha(const QString& aguarde, const DriverImpressoraFiscal& driver)
{
    // An empty reason shows no box.
    const QString motivo = driver.erro();
    if (!motivo.isEmpty())
        ExibeMsg(aguarde + QStringLiteral(" - a impressora fiscal recusou a operação.||") + motivo, kTitulo, MsgErro);
}

} // namespace ecf

// Replacing or removing a driver destroys the former one, so a pointer obtained earlier from
// driverImpressoraFiscal for that type must not be used afterwards.
void definirDriverImpressoraFiscal(int tipo, std::unique_ptr<DriverImpressoraFiscal> driver)
{
    if (driver)
        drivers()[tipo] = std::move(driver);
    else
        drivers().erase(tipo);
}

DriverImpressoraFiscal* driverImpressoraFiscal(int tipo)
{
    const auto it = drivers().find(tipo);
    if (it != drivers().end() && it->second)
        return it->second.get();
    // The new driver is stored before it is returned, so the map owns it and later calls get the
    // same object with whatever state it holds.
    if (std::unique_ptr<DriverImpressoraFiscal> embutido = driverEmbutido(tipo)) {
        auto& instalado = drivers()[tipo];
        instalado = std::move(embutido);
        return instalado.get();
    }
    ExibeMsg(QStringLiteral("O driver da impressora fiscal configurada para o usuário(Operador) %1 (tipo %2) não "
                            "está instalado neste sistema.|Nada foi enviado à impressora.")
                 .arg(sessao().iCodigoUsuario)
                 .arg(tipo),
        kTitulo, MsgErro);
    return nullptr;
}

int Retorna_TipoImpressoraFiscal()
{
    return sessao().ConfigLocalMaq.iTipoImpressoraFiscal;
}

QString Retorna_PortaImpressoraFiscal()
{
    return Nome_Porta_Impressora_Fiscal(sessao().ConfigLocalMaq.iPortaImpressoraFiscal);
}

QString Retorna_ModeloApresentacao()
{
    return Le_Config(QStringLiteral("TXT"), QStringLiteral("AA_DEMO-MODELO_APRESENTACAO"));
}

bool Modo_Apresentacao_ECF()
{
    return Le_Config(QStringLiteral("TXT"), QStringLiteral("AA_DEMO-APRESENTACAO")) == QLatin1String("S");
}

bool Impressora_Fiscal_Configurada()
{
    // Says nothing about a driver: type 13 on COM1 answers true although driverEmbutido has none
    // for it.
    return Retorna_PortaImpressoraFiscal() != QLatin1String("NENHUMA") && Retorna_TipoImpressoraFiscal() >= 1;
}

} // namespace pellurix
