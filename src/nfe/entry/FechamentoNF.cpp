/*
 * Works out the totals of an NF and builds and checks its payment plan. CalculaFechamentoFormNF
 * goes from the items through IPI, charges and discounts to the net, and keeps a lone cash row
 * equal to it. Le_Resposta_Parcelas decodes the instalment dialog's answer and GeraParcelasNF
 * turns it into the rows of nota.planos. The checks that follow compare those rows, their terms
 * and the discount with nota.totais and nota.totalProdutos, so the totals must be current before a
 * plan is generated or checked. Rounding is spelled out at each stage because a cent of difference
 * makes the plan total fail.
 */
#include "nfe/entry/FechamentoNF.h"

#include "nfe/entry/RateioNF.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/financeiro/Parcelamento.h"
#include "shared/financeiro/TextosFinanceiros.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/seguranca/Acesso.h"
#include "shared/seguranca/JanelasAcesso.h"

#include <QStringList>

namespace pellurix::nfe {

namespace {
const Decimal kCem(100);

// Currency arithmetic keeps four places.
Decimal moeda4(const Decimal& valor)
{
    return Arredonda_Casas(4, valor);
}

// The rounding mode is given explicitly: 0.125 at two places becomes 0.13, where half to even
// would give 0.12.
Decimal meioParaCima(const Decimal& valor, int casas)
{
    return valor.arredondado(casas, Arredondamento::MeioParaCima);
}

// Multiplies before dividing and keeps ten places, leaving the rounding to cents to the caller:
// 333.33 at 7.5 gives 24.99975, which becomes 25.00 only there.
Decimal percentual(const Decimal& valor, const Decimal& taxa)
{
    return (valor * taxa).dividido(kCem, 10, Arredondamento::MeioParaCima);
}

QString nomePlano(int codigo)
{
    return MostraCampo_Txt(
        QStringLiteral("PLANOS_PG"), QStringLiteral("CODIGO_PLANO"), QString::number(codigo), QStringLiteral("NOME"))
        .trimmed();
}

// A number as configured or stored (a limit in days, a minimum value); text that is no number counts as 0.
Decimal numeroDoTexto(const QString& texto)
{
    // Works on a copy because replace changes the string in place. "30,5" and "30.5" both read as
    // 30.5.
    return Decimal::parse(QString(texto).replace(QLatin1Char(','), QLatin1Char('.'))).value_or(Decimal());
}

// Always answers false, so a check can show its message and refuse in a single return.
bool erro(const QString& texto, const QString& titulo)
{
    ExibeMsg(texto, titulo, MsgErro);
    return false;
}

// Day `dia` of the month `meses` after the start's, moved back to the month's last day when it lacks it.
QDate diaDoMes(const QDate& inicio, int meses, int dia)
{
    // Counts months from the first day, so a short month does not shift the later ones: from
    // January, day 31 gives the last day of February and then 31 March again. Only the upper end
    // is limited, so dia must be 1 or more.
    const QDate primeiro = QDate(inicio.year(), inicio.month(), 1).addMonths(meses);
    return QDate(primeiro.year(), primeiro.month(), qMin(dia, primeiro.daysInMonth()));
}
} // namespace

// Keeps four places in the running sum, while TotaisItens_Retorna rounds each item to cents first.
// Two items of 10.004 give 20.008 here and 20.00 there.
Decimal Totaliza_Itens(const NotaEntrada& nota)
{
    Decimal total;
    for (const ItemNF& item : nota.itens)
        total = moeda4(total + item.VALOR_TOTAL);
    return total;
}

Decimal TotaisItens_Retorna(const NotaEntrada& nota)
{
    Decimal total;
    for (const ItemNF& item : nota.itens)
        total += Arredonda_Casas(2, item.VALOR_TOTAL);
    return total;
}

Decimal SomaQtdeNF(const NotaEntrada& nota)
{
    Decimal total;
    for (const ItemNF& item : nota.itens)
        total += item.QTDE;
    return total;
}

// The result has one entry for each item in the order of nota.itens, and CalculaFechamentoFormNF
// relies on that to write VR_IPI by index. The freight, insurance and expenses in nota.st must be
// filled in beforehand, because their shares enter the base.
QList<Decimal> IPI_Itens_NF(const NotaEntrada& nota)
{
    const int n = int(nota.itens.size());
    const bool truncar = Config_NF(QStringLiteral("NFE_ARRED_TRUNC_IPI")).trimmed() == QLatin1String("T");
    // The weights are the item values in cents, the same figures that open each base below.
    QList<Decimal> pesos;
    for (const ItemNF& item : nota.itens)
        pesos << meioParaCima(item.VALOR_TOTAL, 2);
    const QList<Decimal> fretes = Rateio_Proporcional_NF(nota.st.frete, pesos);
    const QList<Decimal> seguros = Rateio_Proporcional_NF(nota.st.seguro, pesos);
    const QList<Decimal> despesas = Rateio_Proporcional_NF(nota.st.despesas, pesos);
    QList<Decimal> ipis;
    for (int i = 0; i < n; ++i) {
        const ItemNF& item = nota.itens.at(i);
        // An item of 100.00 that receives 10.00 of freight and no other charge has a base of
        // 110.00.
        const Decimal base = meioParaCima(item.VALOR_TOTAL, 2) + fretes.at(i) + seguros.at(i) + despesas.at(i);
        ipis << IPI_Item_NF(item.ALIQUOTA_IPI, base, truncar);
    }
    return ipis;
}

Decimal Total_IPI_Itens(const NotaEntrada& nota)
{
    // The family's policy picks the method. Without it the total is the sum of the item amounts,
    // the same sum CalculaFechamentoFormNF stores in nota.st.ipi.
    if (nota.politica.ipiTotalSemArredondar)
        return Total_IPI_Itens_Sem_Arredondar(nota);
    Decimal total;
    for (const Decimal& ipi : IPI_Itens_NF(nota))
        total += ipi;
    return total;
}

Decimal Total_IPI_Itens_Sem_Arredondar(const NotaEntrada& nota)
{
    const int n = int(nota.itens.size());
    // Guards the division by the number of items below.
    if (n == 0)
        return {};
    const bool truncar = Config_NF(QStringLiteral("NFE_ARRED_TRUNC_IPI")).trimmed() == QLatin1String("T");
    const Decimal partes = Decimal(n);
    const auto porItem = [&](const Decimal& valor) { return valor.dividido(partes, 10, Arredondamento::MeioParaPar); };
    // Charges are split equally between the items here, not by value as weights: 30.00 of freight
    // over three items adds 10.00 to each base.
    const Decimal acessorios = porItem(nota.st.frete) + porItem(nota.st.seguro) + porItem(nota.st.despesas);
    Decimal total;
    for (const ItemNF& item : nota.itens) {
        Decimal ipi = ((item.VALOR_TOTAL + acessorios) * item.ALIQUOTA_IPI)
                          .dividido(Decimal(100), 10, Arredondamento::MeioParaPar);
        // With the setting on "T" each item's IPI is cut to two places before it is added;
        // otherwise up to ten places enter the sum.
        if (truncar)
            ipi = TruncaDecimais(ipi, 2);
        // A currency sum: four decimals after each addition.
        total = (total + ipi).arredondado(4, Arredondamento::MeioParaPar);
    }
    return total;
}

Decimal TotDescontoNF(const NotaEntrada& nota)
{
    // Adds the discount in money to the percentage one and rounds once: 1000.00 of products with 5
    // percent and 10.00 give 60.00. It reads the stored nota.totalProdutos, so that has to be
    // updated first.
    return meioParaCima(nota.totais.descVr + percentual(nota.totalProdutos, nota.totais.descPerc), 2);
}

Decimal TotDescPercent(const NotaEntrada& nota)
{
    if (nota.totalProdutos.isZero())
        return {};
    // The answer is a fraction, not a percentage: a discount of 60.00 on 1000.00 gives 0.06.
    return TotDescontoNF(nota).dividido(nota.totalProdutos, 10, Arredondamento::MeioParaCima);
}

Decimal Total_Planos_NF(const NotaEntrada& nota)
{
    Decimal total;
    for (const PlanoNF& plano : nota.planos)
        total += Arredonda_Casas(2, plano.Valor);
    return total;
}

// Only an entry NF with the state "EX", used for abroad, lets the net be typed.
// CalculaFechamentoFormNF computes it for the others.
bool TotalLiquidoDigitado(const NotaEntrada& nota)
{
    return Texto_Operacao(nota.cab.operacaoIndice) == QLatin1String("Entrada")
        && nota.cab.estado.trimmed() == QLatin1String("EX");
}

Decimal CalculaFechamentoFormNF(NotaEntrada& nota, const QDate& hoje)
{
    TotaisNF& t = nota.totais;
    const Decimal produtos = Totaliza_Itens(nota);
    if (t.indicePagadorFrete == 1)
        t.freteHabilitado = true;
    const QList<Decimal> ipis = IPI_Itens_NF(nota);
    // Reset because the loop accumulates; without it each recalculation would add the IPI once
    // more.
    nota.st.ipi = Decimal();
    for (int i = 0; i < ipis.size(); ++i) {
        nota.itens[i].VR_IPI = ipis.at(i);
        nota.st.ipi += ipis.at(i);
    }
    // Every part in cents, the discount's percentage half up as the order rounds it: the net the payment
    // plan takes is the total the NF-e carries.
    const Decimal descontoPercentual = meioParaCima(percentual(produtos, t.descPerc), 2);
    // Products of 200.00 less 10 percent, with 15.00 of freight and 9.00 of IPI, give 204.00. A
    // further discount of 4.00 in money comes off only afterwards, for a net of 200.00.
    const Decimal subTotal = meioParaCima(nota.st.frete + (produtos - descontoPercentual) + nota.st.seguro
            + nota.st.despesas + nota.st.valorST + nota.st.ipi + nota.st.fcpST,
        2);
    const Decimal liquido = meioParaCima(subTotal - t.descVr, 2);
    nota.totalProdutos = produtos;
    t.subTotal = subTotal;
    t.totalLiqHabilitado = TotalLiquidoDigitado(nota);
    // A typed net survives a recalculation only where typing is allowed and the value is above
    // zero; otherwise the computed one replaces it.
    if (!t.totalLiqHabilitado || t.totalLiq <= Decimal())
        t.totalLiq = liquido;
    // The withholding totals start from the computed net, even where the user typed another one.
    t.valorTotRet = liquido;
    t.valorLiqRet = liquido - (t.retINSS + t.retTec + t.retISS);
    // Has to come after nota.totalProdutos is assigned, since TotDescontoNF reads it from there.
    nota.descontoNF = TotDescontoNF(nota);

    // The row is managed automatically only while there is no plan or just one row of plan 1. Any
    // other plan is left as the user made it, so after a change of total it may no longer match
    // until VerificaTotalPlanosNF reports it.
    const bool dinheiroAutomatico
        = nota.planos.isEmpty() || (nota.planos.size() == 1 && nota.planos.first().CodigoPlano == 1);
    // A recovered document keeps its stored plan. For the others the row is rewritten on each
    // calculation, with today as due date and the net as value.
    if (!nota.bDocumentoRecuperado && dinheiroAutomatico) {
        if (nota.planos.isEmpty())
            nota.planos.append(PlanoNF {});
        PlanoNF& plano = nota.planos.first();
        plano.CodigoPlano = 1;
        plano.NomePlano = nomePlano(1);
        plano.Vencimento = hoje;
        plano.Valor = Arredonda_Casas(2, t.totalLiq);
    }
    t.valorISS = moeda4(percentual(t.baseISS, t.aliquotaISS));
    return t.totalLiq;
}

// Locates the separators in their fixed order, each search starting after the previous one, and
// cuts the fields between them. The sample below reads as 3 instalments of plan 2 every 30 days
// from 10 March 2025, with plan 1 for a down payment of zero. A missing separator or a quantity
// below 1 gives no answer.
std::optional<RespostaParcelasNF> Le_Resposta_Parcelas(const QString& resposta, const QDate& hoje)
{
    // "CN|3|000002+30^000001*10/03/2025-0"
    const QString s = resposta.trimmed();
    const int barra1 = s.indexOf(QLatin1Char('|'));
    const int barra2 = s.indexOf(QLatin1Char('|'), barra1 + 1);
    const int mais = s.indexOf(QLatin1Char('+'), barra2 + 1);
    const int chapeu = s.indexOf(QLatin1Char('^'), mais + 1);
    const int asterisco = s.indexOf(QLatin1Char('*'), chapeu + 1);
    // Searched only after the asterisk. The date is written with slashes, so the first hyphen
    // found ends it.
    const int menos = s.indexOf(QLatin1Char('-'), asterisco + 1);
    if (s.size() < 2 || barra1 != 2 || barra2 < 0 || mais < 0 || chapeu < 0 || asterisco < 0 || menos < 0)
        return std::nullopt;
    RespostaParcelasNF r;
    // This letter changes the meaning of dias: with "T" it is a day of the month, otherwise the
    // number of days between instalments.
    r.todoDia = s.at(0) == QLatin1Char('T');
    // toInt gives 0 for text that is no number; for the quantity that leads to the refusal at the
    // end.
    r.quantidade = s.mid(barra1 + 1, barra2 - barra1 - 1).trimmed().toInt();
    r.plano = s.mid(barra2 + 1, mais - barra2 - 1).trimmed().toInt();
    r.dias = s.mid(mais + 1, chapeu - mais - 1).trimmed().toInt();
    r.planoEntrada = s.mid(chapeu + 1, asterisco - chapeu - 1).trimmed().toInt();
    r.inicio = QDate::fromString(s.mid(asterisco + 1, menos - asterisco - 1).trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!r.inicio.isValid())
        r.inicio = hoje;
    // The dialog writes the down payment with a decimal point; a Brazilian "1.234,56" is read too.
    QString entrada = s.mid(menos + 1).trimmed();
    // Dots are removed only when a comma is present. Without that test "150.50" would become
    // 15050.
    if (entrada.contains(QLatin1Char(',')))
        entrada = entrada.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    r.entrada = Decimal::parse(entrada).value_or(Decimal());
    if (r.quantidade <= 0)
        return std::nullopt;
    return r;
}

QString Pergunta_Gerar_Parcelas(const RespostaParcelasNF& r)
{
    QString texto = QStringLiteral("Deseja gerar ") + QString::number(r.quantidade)
        + (r.quantidade >= 2 ? QStringLiteral(" parcelas") : QStringLiteral(" parcela"));
    if (r.entrada > Decimal())
        texto += QStringLiteral(", com ") + formatarComMascara(r.entrada, QStringLiteral("#,##0.00"))
            + QStringLiteral(" reais de entrada");
    return texto + QLatin1Char('?');
}

bool GeraParcelasNF(NotaEntrada& nota, const RespostaParcelasNF& r, const QDate& hoje)
{
    const int casas = Casas_Decimais_Moeda();
    // The down payment comes off first, so that its row and the instalments together add up to the
    // net.
    const Decimal aParcelar = nota.totais.totalLiq - r.entrada;
    // The rule of every instalment series of the program: the remainder a cent at a time, no part below a cent.
    const QList<Decimal> valores = DivideEmParcelas(aParcelar, r.quantidade, casas);
    // Tested before nota.planos is cleared, so an amount that cannot be divided leaves the
    // existing plan untouched.
    if (valores.isEmpty()) {
        ExibeMsg(Mensagem_Divisao_Parcelas(aParcelar, r.quantidade), QStringLiteral("GERAR PARCELAS"), MsgErro);
        return false;
    }
    nota.planos.clear();
    // The down payment's plan code is validated and used only when there is a down payment; with a
    // value of zero it is ignored.
    const bool comEntrada = r.entrada > Decimal();
    if (!Valida_Codigo_Plano(QString::number(r.plano), true)
        || (comEntrada && !Valida_Codigo_Plano(QString::number(r.planoEntrada), true)))
        return false;

    // The down payment is the first row and falls due today, whatever the start date of the
    // instalments.
    if (comEntrada)
        nota.planos.append(PlanoNF { r.planoEntrada, nomePlano(r.planoEntrada), hoje, r.entrada });
    const QString nome = nomePlano(r.plano);
    QDate primeiro = r.inicio;
    // In interval mode a start before the issue date is replaced, not just raised: with issue on
    // 10 March and 30 days, the instalments fall on 9 April and 9 May.
    if (!r.todoDia && nota.cab.dataEmissao.isValid() && primeiro < nota.cab.dataEmissao)
        primeiro = nota.cab.dataEmissao.addDays(r.dias);
    int mesesAMais = 0;
    for (int k = 0; k < r.quantidade; ++k) {
        QDate vencimento;
        if (r.todoDia) {
            vencimento = diaDoMes(r.inicio, k + mesesAMais, r.dias);
            // The extra month is kept for the rows that follow, so two instalments do not land in
            // the same month. With today and the start on 20 March and day 10, the first moves to
            // 10 April and the second falls on 10 May.
            if (vencimento < hoje)
                vencimento = diaDoMes(r.inicio, k + ++mesesAMais, r.dias);
        } else {
            // The first instalment falls on the start date itself, and the later ones 1, 2 or more
            // intervals after it. The product is widened to 64 bits before multiplying.
            vencimento = primeiro.addDays(qint64(k) * r.dias);
        }
        nota.planos.append(PlanoNF { r.plano, nome, vencimento, valores.at(k) });
    }
    // Set only when the whole series has been generated; the failures above return before it.
    nota.bPlanoAlterado = true;
    return true;
}

bool VerificaTotalPlanosNF(const NotaEntrada& nota)
{
    // Compares in cents with no tolerance: three rows of 33.33 against a net of 100.00 are
    // refused.
    if (meioParaCima(Total_Planos_NF(nota), 2) == meioParaCima(nota.totais.totalLiq, 2))
        return true;
    return erro(QStringLiteral("O total do plano é diferente do total líquido |da venda. O total do plano de "
                               "pagamento |deve ser igual ao valor líquido da NF."),
        QStringLiteral("ERRO TOTAL DO PLANO DE PAGAMENTO"));
}

// A plain average of the days from today, without weighing the values: rows at 30, 60 and 90 days
// give 60. A due date in the past counts as negative days, and an NF without rows answers 0 before
// the division.
Decimal PrazoMedioNF(const NotaEntrada& nota, const QDate& hoje)
{
    if (nota.planos.isEmpty())
        return {};
    qint64 dias = 0;
    for (const PlanoNF& plano : nota.planos)
        dias += hoje.daysTo(plano.Vencimento);
    return Decimal(static_cast<long long>(dias))
        .dividido(Decimal(int(nota.planos.size())), 4, Arredondamento::MeioParaCima);
}

bool VerificaPrazoMedioNF(const NotaEntrada& nota, const QDate& hoje)
{
    const QString titulo = QStringLiteral("PRAZO MÉDIO");
    const Decimal prazo = PrazoMedioNF(nota, hoje);
    const QString usuario = QString::number(sessao().iCodigoUsuario);
    const auto campo = [&](const char* nome) {
        return MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), usuario, QString::fromLatin1(nome))
            .trimmed();
    };
    // Without an employee row nobody can say whose limit applies: refused, and the user is told why.
    if (campo("NOME").isEmpty())
        return erro(QStringLiteral("O usuário ") + usuario
                + QStringLiteral(" não está cadastrado entre os funcionários.|O prazo médio do plano de pagamento "
                                 "não pode ser conferido.||Impossível fechar a venda agora."),
            titulo);
    // Status "P" is measured against the manager's limit, and exceeding it is final. All other
    // users have the seller's limit, which a logon can override.
    if (campo("STATUS_USUARIO") == QLatin1String("P")) {
        const QString limite = Config_NF(QStringLiteral("Geral-Pzo_Med_Gerente"));
        // A term equal to the limit passes. A setting that holds no number counts as 0, so only an
        // average of zero days or less would pass.
        if (prazo <= numeroDoTexto(limite))
            return true;
        return erro(QStringLiteral("O prazo médio do plano de pagamento foi excedido.|O prazo médio permitido pelo "
                                   "sistema ao gerente |de sistema é de ")
                + limite + QStringLiteral(" dias.||Impossível fechar a venda agora."),
            titulo);
    }
    const QString limite = Config_NF(QStringLiteral("Geral-Pzo_Med_Vendedor"));
    if (prazo <= numeroDoTexto(limite))
        return true;
    // The false from erro is ignored on purpose: here the message only announces the logon that
    // follows, and its result decides.
    erro(QStringLiteral("O prazo médio do plano de pagamento foi excedido.|O prazo médio permitido pelo sistema ao "
                        "vendedor é de ")
            + limite + QStringLiteral(" dias.||Chame o seu gerente para autorizar a venda."),
        titulo);
    if (Efetuar_Logon(QStringLiteral("Senha do usuário principal do sistema : "), true, false))
        return true;
    return erro(QStringLiteral("Impossível fechar a venda agora. ||O nome ou a senha digitada não são do usuário "
                               "principal do sistema."),
        titulo);
}

namespace {
// Single set shared by the whole program, created on first use. definirCadastrosPlanosNF replaces
// it and VerificaPlanosPagamentoNF reads it.
CadastrosPlanosNF& cadastrosPlanos()
{
    static CadastrosPlanosNF cadastros;
    return cadastros;
}

QString campoPlano(int codigo, const char* campo)
{
    return MostraCampo_Txt(QStringLiteral("PLANOS_PG"), QStringLiteral("CODIGO_PLANO"), QString::number(codigo),
        QString::fromLatin1(campo))
        .trimmed();
}

// The discount of the NF against what the user may give on the plan.
bool descontoDoPlanoPermitido(const NotaEntrada& nota, int plano)
{
    // The limit is turned into money so that it can be compared with the whole discount: 5 percent
    // of 1000.00 allows 50.00, and 50.01 is over it.
    const Decimal permitido
        = meioParaCima(percentual(nota.totalProdutos, Desconto_Maximo_Funcionario(sessao().iCodigoUsuario, plano)), 2);
    if (TotDescontoNF(nota) <= permitido)
        return true;
    // A user who already holds the right still has to confirm. Without it, the second call, made
    // with true, gives the final answer.
    if (Verifica_Acesso(QStringLiteral("DESC_MAIOR"), false))
        return ExibeMsg(QStringLiteral("O desconto excedeu o limite permitido para o plano. |Deseja continuar assim "
                                       "mesmo ?"),
                   QStringLiteral("DESCONTO"), MsgPergunta)
            == RespSim;
    return Verifica_Acesso(QStringLiteral("DESC_MAIOR"), true);
}
} // namespace

void definirCadastrosPlanosNF(CadastrosPlanosNF cadastros)
{
    cadastrosPlanos() = std::move(cadastros);
}

bool VerificaPlanosPagamentoNF(const NotaEntrada& nota)
{
    // Every user but a principal one is held to his limits, whatever his stored status says (a new employee has
    // none).
    const bool limitado = !Verifica_Usuario_Principal(sessao().iCodigoUsuario);
    bool cheques = false;
    for (const PlanoNF& plano : nota.planos) {
        // Checked for every row because the maximum discount depends on the plan as well as on the
        // user; one refusal stops the closing.
        if (limitado && !descontoDoPlanoPermitido(nota, plano.CodigoPlano))
            return false;
        // The minimum is compared with the net of the whole NF, not with the value of the row. A
        // blank column counts as 0 and sets no minimum for a positive net.
        const Decimal minimo = meioParaCima(numeroDoTexto(campoPlano(plano.CodigoPlano, "VALOR_MINIMO")), 2);
        if (nota.totais.totalLiq < minimo)
            return erro(QStringLiteral("O valor líquido da venda é menor que o valor|mínimo permitido para um dos "
                                       "planos de pagamento."),
                QStringLiteral("ERRO TOTAIS"));
        cheques = cheques || campoPlano(plano.CodigoPlano, "CHEQUES_PRE") == QLatin1String("S");
    }
    // Runs once after every row has passed, however many plans take cheques, and only if a
    // callback was registered. It has no influence on the answer.
    if (cheques && cadastrosPlanos().chequesPre)
        cadastrosPlanos().chequesPre();
    return true;
}

// GeraParcelasNF does not look at bPlanoBloqueado itself, so code that is about to rewrite
// nota.planos has to ask here first.
bool PodeAlterarPlanos(const NotaEntrada& nota)
{
    if (!nota.bPlanoBloqueado)
        return true;
    ExibeMsg(QStringLiteral("Não é possível alterar formas de pagamento.|Já existe Contas a Receber QUITADO vinculado "
                            "à esta NF."),
        QStringLiteral("Contas a Receber Quitado."), MsgInformacao);
    return false;
}

} // namespace pellurix::nfe
