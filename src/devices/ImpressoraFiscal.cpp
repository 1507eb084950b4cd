#include "devices/ImpressoraFiscal.h"

#include "shared/core/Sessao.h"
#include "shared/dialogos/TF_DialogoBox.h"
#include "shared/sistema/AvisoAguarde.h"
#include "shared/ui/ExibeMsg.h"

namespace pellurix {

namespace {
std::unique_ptr<DriverImpressoraFiscal>& driverAtual()
{
    static std::unique_ptr<DriverImpressoraFiscal> driver;
    return driver;
}

const QString kTitulo = QStringLiteral("EMISSOR DE CUPOM FISCAL");

// Runs one operation of the printer with its wait text; a refusal is told with the driver's reason.
template <class Operacao> bool operar(const QString& aguarde, Operacao operacao)
{
    mostrarAvisoAguarde(aguarde);
    bool ok = false;
    try {
        ok = operacao(driverImpressoraFiscal());
    } catch (...) {
        fecharAvisoAguarde();
        throw;
    }
    fecharAvisoAguarde();
    if (!ok) {
        const QString motivo = driverImpressoraFiscal().erro();
        ExibeMsg(aguarde + QStringLiteral(" - a impressora fiscal recusou a operação.")
                + (motivo.isEmpty() ? QString() : QStringLiteral("||") + motivo),
            kTitulo, MsgErro);
    }
    return ok;
}
} // namespace

bool ImpressoraFiscalSimulada::registrar(const QString& operacao, const QString& detalhe)
{
    if (m_falhas.contains(operacao)) {
        m_erro = QStringLiteral("Falha simulada em ") + operacao + QLatin1Char('.');
        return false;
    }
    m_erro.clear();
    m_operacoes << (detalhe.isEmpty() ? operacao : operacao + QLatin1Char(' ') + detalhe);
    return true;
}

bool ImpressoraFiscalSimulada::abrirPorta()
{
    return registrar(QStringLiteral("ABRE_PORTA"));
}
bool ImpressoraFiscalSimulada::leituraX()
{
    return registrar(QStringLiteral("LEITURA_X"));
}
bool ImpressoraFiscalSimulada::reducaoZ()
{
    return registrar(QStringLiteral("REDUCAO_Z"));
}
bool ImpressoraFiscalSimulada::leituraMemoriaFiscal(const QString& inicial, const QString& final, bool completa)
{
    return registrar(QStringLiteral("MEMORIA_FISCAL"),
        inicial + QLatin1Char(' ') + final + QLatin1Char(' ') + (completa ? QLatin1Char('C') : QLatin1Char('S')));
}
bool ImpressoraFiscalSimulada::programaTruncamento(int escolha)
{
    return registrar(QStringLiteral("TRUNCAMENTO"), QString::number(escolha));
}
bool ImpressoraFiscalSimulada::programaFormaPagamento(const QString& descricao, bool vinculadaTef)
{
    return registrar(
        QStringLiteral("FORMA_PAGAMENTO"), descricao + (vinculadaTef ? QStringLiteral(" TEF") : QString()));
}
bool ImpressoraFiscalSimulada::programaAliquota(const QString& indiceEAliquota)
{
    return registrar(QStringLiteral("ALIQUOTA"), indiceEAliquota);
}
bool ImpressoraFiscalSimulada::programaHorarioVerao()
{
    return registrar(QStringLiteral("HORARIO_VERAO"));
}
bool ImpressoraFiscalSimulada::acionaGaveta()
{
    return registrar(QStringLiteral("GAVETA"));
}

void definirDriverImpressoraFiscal(std::unique_ptr<DriverImpressoraFiscal> driver)
{
    driverAtual() = std::move(driver);
}

DriverImpressoraFiscal& driverImpressoraFiscal()
{
    if (!driverAtual())
        driverAtual() = std::make_unique<ImpressoraFiscalSimulada>();
    return *driverAtual();
}

bool Impressora_Fiscal_Configurada()
{
    const TConfigLocalMaq& maq = sessao().ConfigLocalMaq;
    return maq.iPortaImpressoraFiscal > 0 && maq.iTipoImpressoraFiscal > 0;
}

bool ECF_AbrePorta()
{
    if (sessao().ConfigLocalMaq.iPortaImpressoraFiscal <= 0) {
        ExibeMsg(QStringLiteral("A IMPRESSORA FISCAL NAO ESTA CONFIGURADA PARA O USUÁRIO(Operador) ")
                + QString::number(sessao().iCodigoUsuario),
            kTitulo, MsgErro);
        return false;
    }
    return operar(QStringLiteral("Abrindo porta emissor de cupom fiscal"),
        [](DriverImpressoraFiscal& d) { return d.abrirPorta(); });
}

bool ECF_AcionaGaveta()
{
    return operar(
        QStringLiteral("Acionando gaveta de dinheiro"), [](DriverImpressoraFiscal& d) { return d.acionaGaveta(); });
}

bool ECF_LeituraX()
{
    return operar(QStringLiteral("Imprimindo Leitura X"), [](DriverImpressoraFiscal& d) { return d.leituraX(); });
}

bool ECF_ReducaoZ()
{
    return operar(QStringLiteral("Imprimindo Reduçao Z"), [](DriverImpressoraFiscal& d) { return d.reducaoZ(); });
}

bool ECF_LeituraMemoriaFiscal(const QString& inicial, const QString& final)
{
    const QString titulo = QStringLiteral("Leitura da memória fiscal");
    QString opcao = QStringLiteral("C");
    Exibe_DialogoBox(titulo, QStringLiteral("Digite C para relatório completo, ou S para simplificado"), opcao, 1,
        QString(), false, false, QString(), opcao);
    if (sessao().bDialogoCancelado)
        return false;
    opcao = opcao.trimmed().toUpper();
    if (opcao != QLatin1String("C") && opcao != QLatin1String("S")) {
        ExibeMsg(QStringLiteral("opçao inválida"), titulo, MsgErro);
        return false;
    }
    const bool completa = opcao == QLatin1String("C");
    return operar(QStringLiteral("Imprimindo Leitura de memória fiscal"),
        [&](DriverImpressoraFiscal& d) { return d.leituraMemoriaFiscal(inicial, final, completa); });
}

bool ECF_ProgramaTruncamento(int escolha)
{
    if (!driverImpressoraFiscal().suportaTruncamento()) {
        ExibeMsg(QStringLiteral("OPCAO NAO DISPONIVEL PARA ESTA IMPRESSORA"), kTitulo, MsgErro);
        return false;
    }
    return operar(QStringLiteral("Config. Truncamento / Arredondamento de valores no ecf"),
        [&](DriverImpressoraFiscal& d) { return d.programaTruncamento(escolha); });
}

bool ECF_ProgramaFormaPagamento(const QString& descricao, bool vinculadaTef)
{
    if (sessao().ConfigLocalMaq.iTipoImpressoraFiscal <= 0) {
        ExibeMsg(QStringLiteral("Tipo de impressora fiscal (ECF) nao definido para o usuário (Operador) ")
                + QString::number(sessao().iCodigoUsuario),
            QStringLiteral("ERRO"), MsgErro);
        return false;
    }
    return operar(QStringLiteral("Programando forma de pagamento no ecf"),
        [&](DriverImpressoraFiscal& d) { return d.programaFormaPagamento(descricao, vinculadaTef); });
}

bool ECF_ProgramaAliquota(const QString& indiceEAliquota)
{
    return operar(QStringLiteral("Programando alíquota no ecf"),
        [&](DriverImpressoraFiscal& d) { return d.programaAliquota(indiceEAliquota); });
}

bool ECF_ProgramaHorarioVerao()
{
    return operar(QStringLiteral("Config. horário de versao no ecf"),
        [](DriverImpressoraFiscal& d) { return d.programaHorarioVerao(); });
}

} // namespace pellurix
