// The fiscal printer outside the coupon: readings, cash movements, the drawer and the programming.
#include "devices/DataEcf.h"
#include "devices/DespachoEcf.h"
#include "devices/ImpressoraFiscal.h"
#include "shared/core/Sessao.h"
#include "shared/mensagens/Dialogos.h"
#include "shared/mensagens/EstadoInterface.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"

namespace pellurix {

namespace {
using ecf::despachar;
using ecf::responde;

// Shared by the truncation, tax-rate and paper-roll commands.
const QString kOpcaoIndisponivel = QStringLiteral("OPCAO NAO DISPONIVEL PARA ESTA IMPRESSORA");

// Gives the message title for a printer type; types without a case of their own get the general
// one.
QString tituloDoTipo(int tipo)
{
    switch (tipo) {
    case EcfElgin:
        return QStringLiteral("IMPRESSORA FISCAL ELGIN");
    case EcfEpson:
        return QStringLiteral("IMPRESSORA FISCAL EPSON");
    case EcfUrano:
        return QStringLiteral("IMPRESSORA FISCAL URANO");
    default:
        return QStringLiteral("EMISSOR DE CUPOM FISCAL");
    }
}
} // namespace

// The pattern of most commands here: despachar gets the waiting text, a callable that needs no
// driver, and the call on the driver. The panel is passed on as received, and it may be null.
bool ECF_AcionaGaveta(PainelStatus* painel)
{
    return despachar(QStringLiteral("Acionando gaveta de dinheiro"), responde(true),
        [&](DriverImpressoraFiscal& d) { return d.acionaGaveta(painel); });
}

// Passes responde(false) where the drawer command passes responde(true). The value differs from
// command to command, so keep it when copying one of these functions.
bool ECF_LeituraX(PainelStatus* painel)
{
    return despachar(QStringLiteral("Imprimindo Leitura X"), responde(false),
        [&](DriverImpressoraFiscal& d) { return d.leituraX(painel); });
}

bool ECF_ReducaoZ(PainelStatus* painel)
{
    return despachar(QStringLiteral("Imprimindo Reduçao Z"), responde(false),
        [&](DriverImpressoraFiscal& d) { return d.reducaoZ(painel); });
}

// Checks everything the user supplies before the printer is involved: first both dates, then the
// report kind. The driver gets the two dates as the original texts, not as parsed dates.
bool ECF_LeituraMemoriaFiscal(const QString& inicial, const QString& final, PainelStatus* painel)
{
    for (const QString& data : { inicial, final }) {
        // For example "310124" is 31 January 2024, while "310224" names a day that does not exist
        // and ends the command here.
        if (!Data_Seis_Digitos(data).isValid()) {
            ExibeMsg(QStringLiteral("A data \"") + data
                    + QStringLiteral("\" não é válida: informe dia, mês e ano (ddmmaa)."),
                QStringLiteral("LEITURA DA MEMÓRIA FISCAL"), MsgErro);
            return false;
        }
    }
    // The same variable is the dialog's initial text and its output, so accepting the dialog
    // unchanged means the complete report.
    QString opcao = QStringLiteral("C");
    Exibe_DialogoBox(QStringLiteral("Leitura da memória fiscal"),
        QStringLiteral("Digite C para relatório completo, ou S para simplificado"), opcao, 1, QString(), false, false,
        QString(), opcao);
    // Has to be tested before the text: the variable started as "C", so a cancelled dialog could
    // otherwise pass as a request for the complete report.
    if (estadoInterface().bDialogoCancelado)
        return false;
    // Lets " s" count as "S".
    opcao = opcao.trimmed().toUpper();
    if (opcao != QLatin1String("C") && opcao != QLatin1String("S")) {
        ExibeMsg(QStringLiteral("opçao inválida"), QStringLiteral("LEITURA DA MEMÓRIA FISCAL"), MsgErro);
        return false;
    }
    const bool completa = opcao == QLatin1String("C");
    return despachar(QStringLiteral("Imprimindo Leitura de memória fiscal"), responde(true),
        [&](DriverImpressoraFiscal& d) { return d.leituraMemoriaFiscal(painel, inicial, final, completa); });
}

bool ECF_Sangria(const QString& valor, PainelStatus* painel)
{
    return despachar(QStringLiteral("Imprimindo sangria"), responde(true),
        [&](DriverImpressoraFiscal& d) { return d.sangria(painel, valor); });
}

bool ECF_Suprimento(const QString& valor, PainelStatus* painel)
{
    return despachar(QStringLiteral("Imprimindo suprimento de caixa"), responde(true),
        [&](DriverImpressoraFiscal& d) { return d.suprimento(painel, valor); });
}

bool ECF_ValeTroco(const QString& valor, PainelStatus* painel)
{
    return despachar(QStringLiteral("Imprimindo vale troco"), responde(true),
        [&](DriverImpressoraFiscal& d) { return d.valeTroco(painel, valor); });
}

bool ECF_ProgramaTruncamento(int escolha)
{
    return despachar(QStringLiteral("Config. Truncamento / Arredondamento de valores no ecf"), responde(true),
        [&](DriverImpressoraFiscal& d) {
            // The driver itself is asked for the capability, so a new printer type needs no change
            // here. The type is read again just to choose the title of the message.
            if (d.suportaTruncamento())
                return d.programaTruncamento(escolha);
            ExibeMsg(kOpcaoIndisponivel, tituloDoTipo(Retorna_TipoImpressoraFiscal()), MsgAviso);
            return false;
        });
}

bool ECF_ProgramaHorarioVerao(const QString& escolha)
{
    return despachar(QStringLiteral("Config. horário de versao no ecf"), responde(true),
        [&](DriverImpressoraFiscal& d) { return d.programaHorarioVerao(escolha); });
}

// The panel parameter is ignored; the missing-printer case is told in a message box that names the
// operator's code.
bool ECF_ProgramaFormaPagamento(const QString& descricao, bool vinculadaTef, PainelStatus* /*painel*/)
{
    // No printer, and the demonstration too: there is nothing to program.
    if (ecf::tipoDeTrabalho() == EcfNenhuma) {
        ExibeMsg(QStringLiteral("Tipo de impressora fiscal (ECF) nao definido para o usuário (Operador) ")
                + QString::number(sessao().iCodigoUsuario),
            QStringLiteral("ERRO"), MsgErro);
        return false;
    }
    // Reached only with a working type other than EcfNenhuma, because that case has returned
    // above.
    return despachar(QStringLiteral("Programando forma de pagamento no ecf"), responde(false),
        [&](DriverImpressoraFiscal& d) { return d.programaFormaPagamento(descricao, vinculadaTef); });
}

// The text starts with three characters for the index and its separator, which mid(3) skips:
// "01-1800" leaves "1800", and divided by 100 with two decimals that gives 18.00. The driver
// receives the rate alone, without the index.
bool ECF_ProgramaAliquota(const QString& indiceEAliquota, PainelStatus* painel)
{
    // The index is the printer's business; the rest is the rate in hundredths.
    const Decimal aliquota
        = Valor_Texto_Para_Float(indiceEAliquota.mid(3)).dividido(100, 2, Arredondamento::MeioParaCima);
    return despachar(
        QStringLiteral("Programando alíquota no ecf"),
        [&] {
            // The panel is optional, so the notice is skipped when the caller has none; the answer
            // is false either way.
            if (painel)
                painel->mostrar(kOpcaoIndisponivel);
            return false;
        },
        [&](DriverImpressoraFiscal& d) { return d.programaAliquota(aliquota); });
}

// Sends nothing to a printer and does not go through despachar. The notice appears for no printer
// and for types that have a driver; for other types, or with a null panel, the call ends silently.
void ECF_TrocaBobina(PainelStatus* painel)
{
    const int tipo = ecf::tipoDeTrabalho();
    if ((tipo == EcfNenhuma || ecf::tipoComDriver(tipo)) && painel)
        painel->mostrar(kOpcaoIndisponivel);
}

} // namespace pellurix
