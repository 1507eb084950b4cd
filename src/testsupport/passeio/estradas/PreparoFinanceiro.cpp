#include "finance/cash/FechamentoCaixa.h"
#include "finance/receivables_payables/CadastroDuplicataReceber.h"
#include "finance/receivables_payables/DupPagar.h"
#include "platform/Relogio.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/mes/InstalacaoLoja.h"
#include "testsupport/passeio/estradas/CaixaDoDiaZero.h"
#include "testsupport/passeio/estradas/Financeiro.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"

namespace pellurix::passeio {

namespace {

constexpr int kDuplicatasReceber = 16;
constexpr int kDuplicatasPagar = 12;
constexpr int kPrimeiroCliente = 2; // the month's clients; 1 is the anonymous consumer
constexpr int kClientes = 4;
constexpr int kPlanoBoleto = 8;
constexpr auto kPortadorSemBanco = "999";
constexpr auto kFornecedorDiversos = "1";
constexpr auto kCentroCustoGeral = "1";

// The shop's Safra account, as its return file names it (agency 0400-1, account 12345678, digit 9: the account and
// its digit zero-filled to ten).
constexpr auto kContaSafraDoRetorno = "0123456789";

// What the shop still had to receive when it started with the system, typed on the receivables form: the form
// books a new receivable on its issue date, whose register must be open, so day 0's register is opened for it
// and closed after.
QStringList digitarDuplicatasReceber(const QDate& dia)
{
    return noCaixaDoDiaZero(dia, QStringLiteral("as duplicatas a receber de abertura"), [&dia] {
        QStringList falhas;
        for (int i = 0; i < kDuplicatasReceber; ++i) {
            RegistroDuplicataReceber r;
            r.numero = QStringLiteral("AB%1").arg(i + 1, 3, 10, QLatin1Char('0'));
            r.valor = dinheiro(Decimal(60 + 35 * (i % 12)));
            r.valorNf = r.valor;
            r.cliente = QString::number(kPrimeiroCliente + i % kClientes);
            r.emissao = dataNaTela(dia);
            r.vencimento = dataNaTela(dia.addDays(5 + 5 * i));
            r.historico = QStringLiteral("SALDO DE ABERTURA");
            r.meioPgto = kPlanoBoleto;
            r.portador = QLatin1String(kPortadorSemBanco);
            r.filial = QString::number(filialDaSessao());
            if (!Grava_Duplicata_Receber(r, 0).ordem)
                falhas << QStringLiteral("duplicata a receber %1 de abertura não lançada").arg(r.numero);
        }
        return falhas;
    });
}

// What the shop still had to pay, typed on the payables form.
QStringList digitarDuplicatasPagar(const QDate& dia)
{
    QStringList falhas;
    for (int i = 0; i < kDuplicatasPagar; ++i) {
        DupPagarDigitada d;
        d.tipoDoc = QStringLiteral("Duplicata");
        d.numero = Propoe_Numero_Duplicata_Pagar(0);
        d.emissao = dataNaTela(dia);
        d.vencimento = dataNaTela(dia.addDays(3 + 5 * i));
        d.valor = dinheiro(Decimal(80 + 45 * i));
        d.fornecedor = QLatin1String(kFornecedorDiversos);
        d.historico = QStringLiteral("SALDO DE ABERTURA");
        d.ccusto = QLatin1String(kCentroCustoGeral);
        d.filial = QString::number(filialDaSessao());
        d.banco = QLatin1String(kPortadorSemBanco);
        if (!Grava_Duplicata_Pagar(d).chave)
            falhas << QStringLiteral("duplicata a pagar %1 de abertura não lançada").arg(d.numero);
    }
    return falhas;
}

// The shop's second bank of slips, Safra: its slips' settings on the configuration screen and its account.
QStringList configurarSafra()
{
    QStringList falhas = mes::gravarNaConfiguracao({
        { "C_SafraCod_EmpresaBco", QStringLiteral("00000004567890") },
        { "C_SafraCarteira", QStringLiteral("01") },
        { "C_SafraAgencia", QStringLiteral("0400-1") },
        { "C_SafraContaCorrente", QStringLiteral("12345678") },
        { "C_SafraDacContaCorrente", QStringLiteral("9") },
        { "C_NSInicial", QStringLiteral("1") },
        { "C_NSFinal", QStringLiteral("99999999") },
    });
    falhas << mes::cadastrarContaBancaria(
        QStringLiteral("422"), QStringLiteral("SAFRA"), QLatin1String(kContaSafraDoRetorno));
    return falhas;
}

} // namespace

bool bancoSafraConfigurado()
{
    return Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM CTA_BAN WHERE NUMERO_CONTA = ?"),
               { QLatin1String(kContaSafraDoRetorno) })
               .toInt()
        > 0;
}

QStringList prepararEstradasDeFinanceiro()
{
    const QDate dia = plataforma::hoje();
    QStringList falhas = digitarDuplicatasReceber(dia);
    falhas << digitarDuplicatasPagar(dia);
    falhas << configurarSafra();
    return falhas;
}

} // namespace pellurix::passeio
