#include "devices/ImpressoraFiscal.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/AvisoAguarde.h"
#include "shared/mensagens/EstadoInterface.h"

#include <algorithm>
#include <map>

namespace pellurix {

namespace {
std::map<int, std::unique_ptr<DriverImpressoraFiscal>>& drivers()
{
    static std::map<int, std::unique_ptr<DriverImpressoraFiscal>> instalados;
    return instalados;
}

const QString kTitulo = QStringLiteral("EMISSOR DE CUPOM FISCAL");
const QString kOpcaoIndisponivel = QStringLiteral("OPCAO NAO DISPONIVEL PARA ESTA IMPRESSORA");

bool tipoComDriver(int tipo)
{
    return tipo == EcfBematech || tipo == EcfElgin || tipo == EcfDaruma || tipo == EcfEpson || tipo == EcfUrano;
}

void avisarNaoConfigurada()
{
    ExibeMsg(QStringLiteral("A IMPRESSORA FISCAL NAO ESTA CONFIGURADA PARA O USUÁRIO(Operador)")
            + QString::number(sessao().iCodigoUsuario) + QStringLiteral(". |IMPOSSÍVEL EMITIR CUPOM FISCAL."),
        kTitulo, MsgErro);
}

// Shows the wait text while the operation runs, and closes it also when the operation raises.
template <class Operacao> bool comAguarde(const QString& aguarde, Operacao operacao)
{
    mostrarAvisoAguarde(aguarde);
    bool ok = false;
    try {
        ok = operacao();
    } catch (...) {
        fecharAvisoAguarde();
        throw;
    }
    fecharAvisoAguarde();
    return ok;
}

// One operation of the printer serving the operator. In presentation mode the answer is the
// demonstration's (`emApresentacao`), without a printer. Outside it, no printer configured refuses with
// the box of an unconfigured printer: nothing is reported as done that no printer did. A type outside
// the table answers false without a message; a model whose driver is not installed says so.
template <class Operacao> bool operar(const QString& aguarde, bool emApresentacao, Operacao operacao)
{
    if (Modo_Apresentacao_ECF())
        return emApresentacao;
    const int tipo = Retorna_TipoImpressoraFiscal();
    if (tipo == EcfNenhuma) {
        avisarNaoConfigurada();
        return false;
    }
    if (!tipoComDriver(tipo))
        return comAguarde(aguarde, [] { return false; });
    DriverImpressoraFiscal* instalado = driverImpressoraFiscal(tipo);
    if (!instalado)
        return false;
    DriverImpressoraFiscal& driver = *instalado;
    const bool ok = comAguarde(aguarde, [&] { return operacao(driver); });
    if (!ok) {
        const QString motivo = driver.erro();
        ExibeMsg(aguarde + QStringLiteral(" - a impressora fiscal recusou a operação.")
                + (motivo.isEmpty() ? QString() : QStringLiteral("||") + motivo),
            kTitulo, MsgErro);
    }
    return ok;
}
} // namespace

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
    const int porta = sessao().ConfigLocalMaq.iPortaImpressoraFiscal;
    if (porta >= 1 && porta <= 8)
        return QStringLiteral("COM") + QString::number(porta);
    if (porta == 9)
        return QStringLiteral("LPT1");
    if (porta == 10)
        return QStringLiteral("LPT2");
    return QStringLiteral("NENHUMA");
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
    return Retorna_PortaImpressoraFiscal() != QLatin1String("NENHUMA") && Retorna_TipoImpressoraFiscal() >= 1;
}

bool ECF_AbrePorta()
{
    if (!Modo_Apresentacao_ECF() && Retorna_PortaImpressoraFiscal() == QLatin1String("NENHUMA")) {
        avisarNaoConfigurada();
        return false;
    }
    return operar(QStringLiteral("Abrindo porta emissor de cupom fiscal"), true,
        [](DriverImpressoraFiscal& d) { return d.abrirPorta(); });
}

bool ECF_AcionaGaveta()
{
    return operar(QStringLiteral("Acionando gaveta de dinheiro"), true,
        [](DriverImpressoraFiscal& d) { return d.acionaGaveta(); });
}

bool ECF_LeituraX()
{
    return operar(
        QStringLiteral("Imprimindo Leitura X"), false, [](DriverImpressoraFiscal& d) { return d.leituraX(); });
}

bool ECF_ReducaoZ()
{
    return operar(
        QStringLiteral("Imprimindo Reduçao Z"), false, [](DriverImpressoraFiscal& d) { return d.reducaoZ(); });
}

bool ECF_LeituraMemoriaFiscal(const QString& inicial, const QString& final)
{
    QString opcao = QStringLiteral("C");
    Exibe_DialogoBox(QStringLiteral("Leitura da memória fiscal"),
        QStringLiteral("Digite C para relatório completo, ou S para simplificado"), opcao, 1, QString(), false, false,
        QString(), opcao);
    if (estadoInterface().bDialogoCancelado)
        return false;
    opcao = opcao.trimmed().toUpper();
    if (opcao != QLatin1String("C") && opcao != QLatin1String("S")) {
        ExibeMsg(QStringLiteral("opçao inválida"), QStringLiteral("LEITURA DA MEMÓRIA FISCAL"), MsgErro);
        return false;
    }
    const bool completa = opcao == QLatin1String("C");
    return operar(QStringLiteral("Imprimindo Leitura de memória fiscal"), true,
        [&](DriverImpressoraFiscal& d) { return d.leituraMemoriaFiscal(inicial, final, completa); });
}

bool ECF_ProgramaTruncamento(int escolha)
{
    return operar(
        QStringLiteral("Config. Truncamento / Arredondamento de valores no ecf"), true, [&](DriverImpressoraFiscal& d) {
            if (d.suportaTruncamento())
                return d.programaTruncamento(escolha);
            ExibeMsg(kOpcaoIndisponivel, kTitulo, MsgAviso);
            return false;
        });
}

bool ECF_ProgramaFormaPagamento(const QString& descricao, bool vinculadaTef)
{
    // No printer, and the demonstration too: there is nothing to program.
    if (Modo_Apresentacao_ECF() || Retorna_TipoImpressoraFiscal() == EcfNenhuma) {
        ExibeMsg(QStringLiteral("Tipo de impressora fiscal (ECF) nao definido para o usuário (Operador) ")
                + QString::number(sessao().iCodigoUsuario),
            QStringLiteral("ERRO"), MsgErro);
        return false;
    }
    return operar(QStringLiteral("Programando forma de pagamento no ecf"), false,
        [&](DriverImpressoraFiscal& d) { return d.programaFormaPagamento(descricao, vinculadaTef); });
}

bool ECF_ProgramaAliquota(const QString& indiceEAliquota)
{
    return operar(QStringLiteral("Programando alíquota no ecf"), false,
        [&](DriverImpressoraFiscal& d) { return d.programaAliquota(indiceEAliquota); });
}

bool ECF_ProgramaHorarioVerao()
{
    return operar(QStringLiteral("Config. horário de versao no ecf"), true,
        [](DriverImpressoraFiscal& d) { return d.programaHorarioVerao(); });
}

int ECF_NumeroCupom()
{
    if (Modo_Apresentacao_ECF())
        return 999998;
    if (Retorna_PortaImpressoraFiscal() == QLatin1String("NENHUMA")) {
        avisarNaoConfigurada();
        return 0;
    }
    const int tipo = Retorna_TipoImpressoraFiscal();
    if (!tipoComDriver(tipo))
        return 0;
    DriverImpressoraFiscal* driver = driverImpressoraFiscal(tipo);
    if (!driver)
        return 0;
    const AvisoAguardeAberto aguarde(QStringLiteral("Gerando número do cupom fiscal"));
    return std::max(driver->numeroCupom(), 0);
}

} // namespace pellurix
