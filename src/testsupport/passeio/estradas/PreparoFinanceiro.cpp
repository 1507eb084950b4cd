#include "finance/cash/ChequePre.h"
#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/LotesCartao.h"
#include "finance/cash/ValesFuncionarios.h"
#include "finance/receivables_payables/CadastroDuplicataReceber.h"
#include "finance/receivables_payables/DupPagar.h"
#include "platform/Relogio.h"
#include "registry/people_fiscal_finance/Funcionarios.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/mes/InstalacaoLoja.h"
#include "testsupport/passeio/estradas/CaixaDoDiaZero.h"
#include "testsupport/passeio/estradas/Financeiro.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/Operadores.h"

namespace pellurix::passeio {

namespace {

constexpr int kDuplicatasReceber = 16;
constexpr int kDuplicatasPagar = 12;
constexpr int kPrimeiroCliente = 2; // the month's clients; 1 is the anonymous consumer
constexpr int kClientes = 4;
constexpr int kCheques = 3;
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
            // Amounts with cents: a batch of them shares its discount and its payment forms unevenly.
            r.valor = dinheiro(Decimal::fromUnidades(6000 + 3517 * (i % 12) + 13 * i, 2));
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
        d.valor = dinheiro(Decimal::fromUnidades(8000 + 4519 * i + 7 * (i % 3), 2));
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

// The card administrator the shop's card batches are of, typed on its register.
QStringList cadastrarAdministradora()
{
    const DefinicaoCadastro definicao = Cadastro_Administradoras_Cartao();
    RegistroCadastro r { { QStringLiteral("CODIGO"), QString() },
        { QStringLiteral("NOME"), QStringLiteral("REDE CARTOES") },
        { QStringLiteral("ABREVIATURA"), QStringLiteral("REDE CRED") },
        { QStringLiteral("TAXA_ADM"), QStringLiteral("3,75") },
        { QStringLiteral("DIAS_PARA_REPASSE"), QStringLiteral("30") } };
    try {
        if (const auto aviso = Valida_Cadastro(definicao, r, true))
            return { QStringLiteral("administradora de cartões recusada: ") + aviso->texto };
        Grava_Cadastro(definicao, r, true);
    } catch (const std::exception& e) {
        return { QStringLiteral("administradora de cartões não cadastrada: ") + textoDoErro(e) };
    }
    return {};
}

// The walk's users may take vouchers: each gets a limit on the employee register.
QStringList limitarVales()
{
    QStringList falhas;
    for (const int codigo : operadoresDoPasseio()) {
        std::optional<RegistroCadastro> r = Le_Cadastro(Cadastro_Funcionarios(), QString::number(codigo));
        if (!r) {
            falhas << QStringLiteral("funcionário %1 não encontrado para o limite de vales").arg(codigo);
            continue;
        }
        r->insert(QStringLiteral("LIMITE_VALE"), QStringLiteral("600,00"));
        try {
            Grava_Funcionario(*r, false, false, {});
        } catch (const std::exception& e) {
            falhas
                << QStringLiteral("limite de vales do funcionário %1 não gravado: %2").arg(codigo).arg(textoDoErro(e));
        }
    }
    return falhas;
}

// The till's papers of the day before the walk, in day 0's register: money advanced to each of the walk's users, a card
// sale in three instalments, and clients' post-dated cheques typed on their register.
QStringList lancarPapeisDoCaixa(const QDate& dia)
{
    return noCaixaDoDiaZero(dia, QStringLiteral("os vales, o lote de cartão e os cheques de abertura"), [&dia] {
        QStringList falhas;
        for (const int funcionario : operadoresDoPasseio()) {
            ValeFuncionario v;
            v.funcionario = QString::number(funcionario);
            v.emissao = dia;
            v.valor = dinheiro(Decimal::fromUnidades(4537 + 1211 * funcionario, 2));
            v.historico = QStringLiteral("ADIANTAMENTO");
            if (!Grava_Vale(v).numero)
                falhas << QStringLiteral("vale de abertura do funcionário %1 não lançado").arg(funcionario);
        }
        const int administradora = Consulta_Valor_SQL(QStringLiteral("SELECT MIN(CODIGO) FROM AD_CART")).toInt();
        if (const auto adm = Le_Administradora_Cartao(administradora)) {
            LoteCartao cabecalho;
            cabecalho.administradora = QString::number(administradora);
            cabecalho.venda = dia;
            cabecalho.cliente = nomeCliente(kPrimeiroCliente);
            cabecalho.cartao = QStringLiteral("4321");
            if (!Grava_Lote_Cartao(cabecalho, Gera_Parcelas_Lote(*adm, 3, Decimal::fromUnidades(12345, 2), dia)))
                falhas << QStringLiteral("lote de cartão de abertura não lançado");
        }
        for (int i = 0; i < kCheques; ++i) {
            ChequePre c;
            c.codigoCliente = QString::number(kPrimeiroCliente + i % kClientes);
            if (const auto emitente = Emitente_Do_Cliente(c.codigoCliente)) {
                c.emitente = emitente->emitente;
                c.cpfCnpj = emitente->cpfCnpj;
            }
            c.fone1 = QStringLiteral("(61)3333-1000");
            c.banco = QStringLiteral("237");
            c.agencia = QStringLiteral("1234");
            c.conta = QStringLiteral("56789");
            c.numero = QStringLiteral("%1").arg(101 + i, 6, 10, QLatin1Char('0'));
            c.valor = Decimal::fromUnidades(8000 + 2713 * i, 2);
            c.entrada = dia;
            c.deposito = dia.addDays(10 + 7 * i);
            if (!Grava_Cheque_Pre(c).chave)
                falhas << QStringLiteral("cheque pré-datado de abertura %1 não lançado").arg(c.numero);
        }
        return falhas;
    });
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
    falhas << cadastrarAdministradora();
    falhas << limitarVales();
    falhas << lancarPapeisDoCaixa(dia);
    return falhas;
}

} // namespace pellurix::passeio
