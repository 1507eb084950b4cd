// Linked receipts, management reports, the coupon number and the printer's counters.
#include "devices/ComprovantesEcf.h"

#include "devices/DespachoEcf.h"
#include "devices/ImpressoraFiscal.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"

#include <algorithm>

namespace pellurix {

namespace {
using ecf::despachar;
using ecf::responde;

// The driver of the counters: the operator's type straight from the settings, 13 read as 1; nullptr for
// the types without counters.
DriverImpressoraFiscal* driverDosContadores()
{
    // Reads the configured type and not ecf::tipoDeTrabalho, which the receipt functions below
    // use. Callers must test the result for nullptr.
    int tipo = Retorna_TipoImpressoraFiscal();
    if (tipo == EcfBematechContadores)
        tipo = EcfBematech;
    if (tipo != EcfBematech && tipo != EcfElgin && tipo != EcfDaruma && tipo != EcfUrano)
        return nullptr;
    return driverImpressoraFiscal(tipo);
}

// Holds the one TEF handler of the process. Being a static inside a function, it is built at first
// use, so it can be set from other start-up code whatever the initialization order. The returned
// reference lets the setter below replace it.
std::function<bool(int, const QString&, const QString&, int)>& alteracaoTef()
{
    static std::function<bool(int, const QString&, const QString&, int)> alteracao;
    return alteracao;
}
} // namespace

// Answers 0 whenever there is no number to give: no port, a type without driver, no driver object,
// or a negative answer from the driver. Callers must treat 0 as "no coupon".
int ECF_NumeroCupom()
{
    if (Modo_Apresentacao_ECF()) {
        // A named object, so the notice lasts until the return; an unnamed temporary would be
        // destroyed at the end of its own statement.
        const AvisoAguardeAberto aguarde(QStringLiteral("Gerando número do cupom fiscal"));
        return 999998;
    }
    // The port is checked before the type, so an unconfigured port is told even when the type is
    // valid; the later exits say nothing.
    if (Retorna_PortaImpressoraFiscal() == QLatin1String("NENHUMA")) {
        ecf::avisarNaoConfigurada();
        return 0;
    }
    const int tipo = Retorna_TipoImpressoraFiscal();
    if (!ecf::tipoComDriver(tipo))
        return 0;
    DriverImpressoraFiscal* driver = driverImpressoraFiscal(tipo);
    if (!driver)
        return 0;
    return ecf::comAguarde(
        QStringLiteral("Gerando número do cupom fiscal"), [&] { return std::max(driver->numeroCupom(), 0); });
}

// First step of a linked receipt: this prints the heading, ECF_TextoComprovanteVinculado the body,
// and ECF_FechaComprovanteVinculado ends it.
bool ECF_AbreComprovanteVinculado(
    const QString& numeroCupom, const QString& nomeFormaEcf, const QString& indiceEcf, const Decimal& valor)
{
    return despachar(QStringLiteral("Imprimindo cabeçalho comprovante vinculado ao ecf"), responde(true),
        [&](DriverImpressoraFiscal& d) {
            return d.abreComprovanteVinculado(numeroCupom, nomeFormaEcf, indiceEcf, valor);
        });
}

bool ECF_TextoComprovanteVinculado(const QString& texto)
{
    return despachar(QStringLiteral("Imprimindo comprovante vinculado ao ecf"), responde(false),
        [&](DriverImpressoraFiscal& d) { return d.textoComprovanteVinculado(texto); });
}

bool ECF_FechaComprovanteVinculado()
{
    return despachar(QStringLiteral("Fechando comprovante vinculado ao ecf"), responde(true),
        [](DriverImpressoraFiscal& d) { return d.fechaComprovanteVinculado(); });
}

// A plain question to the driver, so it bypasses despachar and its progress text. A type without
// driver, or a null driver, counts as no open receipt.
bool ECF_ComprovanteVinculadoAberto()
{
    const int tipo = ecf::tipoDeTrabalho();
    if (!ecf::tipoComDriver(tipo))
        return false;
    DriverImpressoraFiscal* driver = driverImpressoraFiscal(tipo);
    return driver && driver->comprovanteVinculadoAberto();
}

bool ECF_AbreRelatorioGerencial()
{
    return despachar(QStringLiteral("Imprimindo cabeçalho relatório gerencial no ecf"), responde(false),
        [](DriverImpressoraFiscal& d) { return d.abreRelatorioGerencial(); });
}

bool ECF_TextoRelatorioGerencial(const QString& texto)
{
    return despachar(QStringLiteral("Imprimindo relatório gerencial no ecf"), responde(true),
        [&](DriverImpressoraFiscal& d) { return d.textoRelatorioGerencial(texto); });
}

bool ECF_FechaRelatorioGerencial()
{
    return despachar(QStringLiteral("Imprimindo fechamento relatório gerencial no ecf"), responde(true),
        [](DriverImpressoraFiscal& d) { return d.fechaRelatorioGerencial(); });
}

// Bematech, Daruma and Urano get "\r\n"; for other types the caller's text is overwritten with an
// empty string, so lines joined with it run together.
void ECF_QuebraLinha(QString& quebra)
{
    const int tipo = ecf::tipoDeTrabalho();
    quebra = (tipo == EcfBematech || tipo == EcfDaruma || tipo == EcfUrano) ? QStringLiteral("\r\n") : QString();
}

// The output is assigned on both paths, so a number left over from an earlier call cannot survive.
void ECF_NumeroSerie(QString& numero)
{
    DriverImpressoraFiscal* driver = driverDosContadores();
    numero = driver ? driver->numeroSerie() : QString();
}

// An empty or non-numeric answer becomes 0, the same result as having no driver, so 0 does not
// prove that the counter was read.
int ECF_RetornaCRO()
{
    DriverImpressoraFiscal* driver = driverDosContadores();
    return driver ? driver->contadorReinicioOperacao().trimmed().toInt() : 0;
}

// Without a counter driver this answers a default Decimal, and so does the grand total below;
// neither tells the user.
Decimal TotalVendasBrutaECF_DoDia()
{
    DriverImpressoraFiscal* driver = driverDosContadores();
    return driver ? driver->vendaBrutaDia() : Decimal();
}

Decimal TotalVendasGeralECF_GT()
{
    DriverImpressoraFiscal* driver = driverDosContadores();
    return driver ? driver->grandeTotal() : Decimal();
}

bool TEF_Habilitado()
{
    return sessao().ConfigLocalMaq.bTEFHabilitado;
}

// Removes one entry of the form "plan|value" and stops. With "3|50,00" listed twice, removing plan
// 3 with value 50 leaves the other in place, as two equal payments are two separate entries. False
// means that nothing matched.
bool Remove_Pagamento_Lista(QStringList& lista, int plano, const Decimal& valor)
{
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const QString& entrada = lista.at(i);
        bool ok = false;
        // The check of ok matters for plan 0: a text that is not a number converts to 0 and would
        // otherwise match. Values are compared as Decimal, so how the amount is written does not
        // decide the match.
        if (entrada.section(QLatin1Char('|'), 0, 0).trimmed().toInt(&ok) == plano && ok
            && Valor_Texto_Para_Float(entrada.section(QLatin1Char('|'), 1, 1)) == valor) {
            // The entry variable refers into the list and dangles after this, and the later
            // indexes shift, so the function returns at once.
            lista.removeAt(i);
            return true;
        }
    }
    return false;
}

Decimal Retorna_Aliquota_Tributo(const QString& filial, const QString& tributo)
{
    // A blank branch means the branch of the session.
    const int codigoFilial = filial.trimmed().isEmpty() ? sessao().iCodigoFilial : filial.trimmed().toInt();
    QSqlQuery consulta
        = Executa_Select(QStringLiteral("select IMPOSTO from TRIBUTOS where CODIGO = ? and CODIGO_FILIAL = ?"),
            { tributo, codigoFilial });
    // A code that the branch lacks gives a default Decimal with no message, so the caller cannot
    // learn from the result that the row is missing.
    return consulta.next() ? decimalDoCampo(consulta, 0) : Decimal();
}

// Replaces any handler set earlier. Passing an empty function removes it, and
// TEF_AlteraFormaPagamento goes back to its message.
void Define_Alteracao_Forma_Pagamento_Tef(std::function<bool(int, const QString&, const QString&, int)> alteracao)
{
    alteracaoTef() = std::move(alteracao);
}

bool TEF_AlteraFormaPagamento(
    int posicao, const QString& chaveVenda, const QString& numeroCupom, int rede, const Decimal& /*valor*/)
{
    // Calling an empty std::function throws, so an absent handler is turned into a message and
    // false here.
    if (!alteracaoTef()) {
        ExibeMsg(QStringLiteral("O pagamento por TEF não está disponível nesta instalação.|A forma de pagamento não "
                                "pode ser alterada por aqui: cancele o cupom fiscal para alterar a venda."),
            QStringLiteral("ALTERAR FORMA DE PAGAMENTO"), MsgInformacao);
        return false;
    }
    // The handler's answer is returned unchanged; the payment value is not passed to it.
    return alteracaoTef()(posicao, chaveVenda, numeroCupom, rede);
}

} // namespace pellurix
