#include "reports/management/FluxoCaixa.h"

#include "reports/frame/LinhasRelatorio.h"
#include "shared/datas/Datas.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/vendas/DefinicaoVenda.h"

#include <QDate>
#include <QMap>

namespace pellurix::relatorios {
namespace {

// Months are counted from the first column: -3 is the first month of column 1's forecast.
constexpr int kPrimeiroMesLido = -3;
constexpr int kMesesLidos = kMesesFluxo - kPrimeiroMesLido;

const QString kTituloIntervalo = QStringLiteral("ERRO INTERVALO RELATÓRIO FLUXO DE CAIXA");

QDate primeiroDiaFluxo(const QString& mesAno)
{
    return QDate(mesAno.mid(3, 4).toInt(), mesAno.left(2).toInt(), 1);
}

bool mesVazioFluxo(const QString& mesAno)
{
    return QString(mesAno).remove(QLatin1Char(' ')) == QLatin1String("/") || mesAno.trimmed().isEmpty();
}

// A month's sums of a statement, by key (the account, or 0) and month index from kPrimeiroMesLido; a month
// without a row has no entry. The statement gives CHAVE, ANO, MES and TOTAL.
using SomasMensais = QMap<qint64, std::array<std::optional<Decimal>, kMesesLidos>>;

SomasMensais somasMensais(const ConsultaRelatorio& consulta, const QDate& inicio)
{
    const LinhasRelatorio l = Le_Linhas(consulta);
    SomasMensais somas;
    for (int i = 0; i < l.quantidade(); ++i) {
        const QDate mes(l.valor(i, QStringLiteral("ANO")).toInt(), l.valor(i, QStringLiteral("MES")).toInt(), 1);
        const int indice = (mes.year() - inicio.year()) * 12 + mes.month() - inicio.month() - kPrimeiroMesLido;
        auto& celula = somas[l.valor(i, QStringLiteral("CHAVE")).toLongLong()][indice];
        celula = celula.value_or(Decimal()) + l.decimal(i, QStringLiteral("TOTAL"));
    }
    return somas;
}

// From the first month of column 1's forecast to the last day of column 6.
QVariantList mesesLidos(const QDate& inicio)
{
    return { inicio.addMonths(kPrimeiroMesLido), inicio.addMonths(kMesesFluxo).addDays(-1) };
}

ConsultaRelatorio consultaVendas(const QString& condicao, const QDate& inicio)
{
    return { QStringLiteral("select 0 as CHAVE, extract(year from VB.DATA_EMISSAO) as ANO, extract(month from "
                            "VB.DATA_EMISSAO) as MES, sum(VB.VR_TOTAL_LIQUIDO) as TOTAL from VEN_BASIC VB where "
                            "VB.CHAVE_TABELA is not null and ")
            + condicao + QStringLiteral(" and VB.DATA_EMISSAO between ? and ? group by 2, 3"),
        mesesLidos(inicio) };
}

// The money of an account that moved in a window: the till's bookings, the bank's (a receivable settled by the
// bank's return file among them) and the paid payables. A bank debit that paid a payable is counted once, under
// the payable: the payment links it, or (older payments) it bears the payable's number, amount and date.
ConsultaRelatorio movimentosContas(const QString& colunas, const QString& tipo, const QDate& de, const QDate& ate)
{
    return { QStringLiteral("select ") + colunas
            + QStringLiteral(
                " from (select X.NUMERO_CONTA as CONTA, X.DATA as DATA, X.VALOR as VALOR from CAIXA X"
                " where X.CHAVE_CAIXA is not null and X.DATA between ? and ?"
                " union all select MB.CONTA_PLANO, MB.DATA_LCTO, MB.VALOR from MOV_BANC MB where MB.DATA_LCTO between"
                " ? and ? and not exists (select 1 from DUP_PAG_TIPO_PGTO F where F.CHAVE_MOV_BANC = MB.CHAVE_MOV_BANC)"
                " and not exists (select 1 from DUP_PAG PG where PG.NUMERO_DOC = MB.NUMERO_DOC and PG.VALOR_PAGO ="
                " MB.VALOR and PG.DATA_PAGAMENTO = MB.DATA_LCTO)"
                " union all select DP.CONTA_PLANO, DP.DATA_PAGAMENTO, DP.VALOR_PAGO from DUP_PAG DP where"
                " DP.DATA_PAGAMENTO between ? and ?) M, CONTAS C"
                " where C.CONTA = M.CONTA and C.TIPO = ?"),
        { de, ate, de, ate, de, ate, tipo } };
}

// The accounts of the kind with movements in the six months, by name.
ConsultaRelatorio consultaLinhasContas(const QString& tipo, const QDate& inicio)
{
    ConsultaRelatorio c = movimentosContas(
        QStringLiteral("M.CONTA as NUMERO_CONTA, C.NOME"), tipo, inicio, inicio.addMonths(kMesesFluxo).addDays(-1));
    c.sql += QStringLiteral(" group by M.CONTA, C.NOME order by C.NOME");
    return c;
}

ConsultaRelatorio consultaSomasContas(const QString& tipo, const QDate& inicio)
{
    const QVariantList meses = mesesLidos(inicio);
    ConsultaRelatorio c = movimentosContas(QStringLiteral("M.CONTA as CHAVE, extract(year from M.DATA) as ANO, "
                                                          "extract(month from M.DATA) as MES, sum(M.VALOR) as TOTAL"),
        tipo, meses.at(0).toDate(), meses.at(1).toDate());
    c.sql += QStringLiteral(" group by 1, 2, 3");
    return c;
}

// Each sale once: an order, or a note made on its own; a closed service order, or an NFS-e made on its own.
const QString kVendaProdutos = Sql_Venda_Unica_Produtos(QStringLiteral("VB"));
const QString kVendaServicos = Sql_Venda_Unica_Servicos(QStringLiteral("VB"));
const QString kContasEntrada = QStringLiteral("E");
const QString kContasSaida = QStringLiteral("S");

// Column k's actual value: the month's sum; its forecast: the sum of the three months before, over three, at
// the places of the summed column, cut as the database's division cuts. Nothing when no month had a row.
std::optional<Decimal> realDoMes(const std::array<std::optional<Decimal>, kMesesLidos>& meses, int k)
{
    return meses[k - kPrimeiroMesLido];
}

std::optional<Decimal> previstoDoMes(const std::array<std::optional<Decimal>, kMesesLidos>& meses, int k, int casas)
{
    std::optional<Decimal> soma;
    for (int m = k - 3; m < k; ++m)
        if (const auto& v = meses[m - kPrimeiroMesLido])
            soma = soma.value_or(Decimal()) + *v;
    if (!soma)
        return std::nullopt;
    return soma->dividido(Decimal(3), casas, Arredondamento::Truncar);
}

void acumula(std::optional<Decimal>& celula, Decimal& total, const Decimal& valor)
{
    celula = Arredonda_Fluxo(valor);
    total = Arredonda_Fluxo(total + valor);
}

void acumulaTotal(std::optional<Decimal>& celula, const Decimal& valor)
{
    celula = Arredonda_Fluxo(celula.value_or(Decimal()) + valor);
}

LinhaFluxo linhaFluxo(const QString& descricao, const QString& tipo, int ordem = 0)
{
    LinhaFluxo l;
    l.ordem = ordem;
    l.descricao = descricao;
    l.tipo = tipo;
    return l;
}

// Plain sums of the lines' cells (an empty cell counts as 0).
LinhaFluxo somaLinhasFluxo(const QString& descricao, const QList<const LinhaFluxo*>& linhas)
{
    LinhaFluxo t = linhaFluxo(descricao, QStringLiteral("E"));
    for (int k = 0; k < kMesesFluxo; ++k) {
        Decimal p;
        Decimal r;
        for (const LinhaFluxo* l : linhas) {
            p += l->previsto[k].value_or(Decimal());
            r += l->realizado[k].value_or(Decimal());
        }
        t.previsto[k] = p;
        t.realizado[k] = r;
    }
    for (const LinhaFluxo* l : linhas) {
        t.previstoTotal += l->previstoTotal;
        t.realizadoTotal += l->realizadoTotal;
    }
    return t;
}

constexpr int kCasasVendas = 8; // VR_TOTAL_LIQUIDO

// The forecast is the mean of the same sales in the three months before.
LinhaFluxo linhaVendas(const QString& descricao, const QString& condicao, const QDate& inicio)
{
    const auto meses = somasMensais(consultaVendas(condicao, inicio), inicio).value(0);
    LinhaFluxo l = linhaFluxo(descricao, QStringLiteral("E"));
    for (int k = 0; k < kMesesFluxo; ++k) {
        acumula(l.realizado[k], l.realizadoTotal, realDoMes(meses, k).value_or(Decimal()));
        acumula(l.previsto[k], l.previstoTotal, previstoDoMes(meses, k, kCasasVendas).value_or(Decimal()));
    }
    return l;
}

constexpr int kCasasCaixa = 2; // CAIXA.VALOR

// The accounts of one kind with cash movements in the six months, a line each by name, and their total line.
void carregaContas(
    const QString& tipo, const QString& tituloTotal, const QDate& inicio, QList<LinhaFluxo>& linhas, LinhaFluxo& total)
{
    const LinhasRelatorio contas = Le_Linhas(consultaLinhasContas(tipo, inicio));
    QMap<qint64, int> linhaDaConta;
    for (int i = 0; i < contas.quantidade(); ++i) {
        const qint64 conta = contas.valor(i, QStringLiteral("NUMERO_CONTA")).toLongLong();
        linhaDaConta.insert(conta, int(linhas.size()));
        LinhaFluxo l = linhaFluxo(contas.texto(i, QStringLiteral("NOME")).left(33), tipo, int(conta));
        l.previsto.fill(Decimal());
        l.realizado.fill(Decimal());
        linhas << l;
    }
    total = linhaFluxo(tituloTotal, tipo);
    const SomasMensais somas = somasMensais(consultaSomasContas(tipo, inicio), inicio);
    for (int k = 0; k < kMesesFluxo; ++k) {
        // In account order, as the database groups them: the running total is rounded at every account.
        for (auto it = somas.cbegin(); it != somas.cend(); ++it) {
            if (!linhaDaConta.contains(it.key()))
                continue;
            if (const auto v = previstoDoMes(it.value(), k, kCasasCaixa)) {
                LinhaFluxo& l = linhas[linhaDaConta.value(it.key())];
                acumula(l.previsto[k], l.previstoTotal, *v);
                acumulaTotal(total.previsto[k], *v);
            }
        }
        for (auto it = somas.cbegin(); it != somas.cend(); ++it) {
            if (!linhaDaConta.contains(it.key()))
                continue;
            if (const auto v = realDoMes(it.value(), k)) {
                LinhaFluxo& l = linhas[linhaDaConta.value(it.key())];
                acumula(l.realizado[k], l.realizadoTotal, *v);
                acumulaTotal(total.realizado[k], *v);
            }
        }
    }
    for (int k = 0; k < kMesesFluxo; ++k) {
        total.previstoTotal += total.previsto[k].value_or(Decimal());
        total.realizadoTotal += total.realizado[k].value_or(Decimal());
    }
}

} // namespace

QStringList FluxoCaixa::titulosMeses() const
{
    QStringList meses;
    for (int k = 0; k < kMesesFluxo; ++k)
        meses << Soma_Meses_MesAno(mesInicial, k);
    return meses;
}

Decimal Arredonda_Fluxo(const Decimal& valor)
{
    return (valor + Decimal::fromString(u"0.5")).arredondado(0, Arredondamento::Truncar);
}

bool Valida_Intervalo_Fluxo(QString& mesInicial, QString& mesFinal)
{
    if (mesVazioFluxo(mesInicial))
        mesInicial = Subtrai_Meses_MesAno(mesFinal.trimmed(), kMesesFluxo - 1);
    if (mesVazioFluxo(mesFinal))
        mesFinal = Soma_Meses_MesAno(mesInicial.trimmed(), kMesesFluxo - 1);
    if (!Valida_MesAno(mesInicial) || !Valida_MesAno(mesFinal))
        return false;
    if (primeiroDiaFluxo(mesFinal) < primeiroDiaFluxo(mesInicial)) {
        ExibeMsg(QStringLiteral("Data inicial não pode ser maior que Data final."), kTituloIntervalo, MsgErro);
        return false;
    }
    if (Subtrai_Meses_MesAno(mesFinal, kMesesFluxo - 1) != Soma_Meses_MesAno(mesInicial, 0)) {
        ExibeMsg(QStringLiteral("Intervalo de fluxo (Mês/Ano) inválido.|Verifique se contém a diferença de seis meses "
                                "entre a data inicial e final."),
            kTituloIntervalo, MsgErro);
        return false;
    }
    return true;
}

QList<ConsultaRelatorio> Consultas_Fluxo_Caixa(const QString& mesInicial)
{
    const QDate inicio = primeiroDiaFluxo(Soma_Meses_MesAno(mesInicial, 0));
    return { consultaVendas(kVendaProdutos, inicio), consultaVendas(kVendaServicos, inicio),
        consultaLinhasContas(kContasEntrada, inicio), consultaSomasContas(kContasEntrada, inicio),
        consultaLinhasContas(kContasSaida, inicio), consultaSomasContas(kContasSaida, inicio) };
}

FluxoCaixa Monta_Fluxo_Caixa(const QString& mesInicial)
{
    FluxoCaixa f;
    f.mesInicial = Soma_Meses_MesAno(mesInicial, 0);
    const QDate inicio = primeiroDiaFluxo(f.mesInicial);
    f.vendas << linhaVendas(QStringLiteral("VENDAS DE PRODUTOS"), kVendaProdutos, inicio);
    f.vendas << linhaVendas(QStringLiteral("VENDAS DE SERVIÇOS"), kVendaServicos, inicio);
    f.totalVendas << somaLinhasFluxo(QStringLiteral("TOTAL VENDAS PROD./SERV."), { &f.vendas[0], &f.vendas[1] });

    LinhaFluxo totalReceitas;
    carregaContas(kContasEntrada, QStringLiteral("TOTAL RECEITAS"), inicio, f.receitas, totalReceitas);
    f.totalReceitas << totalReceitas;
    f.totalReceitas << somaLinhasFluxo(
        QStringLiteral("TOTAL VENDAS + RECEITAS"), { &f.totalVendas[0], &totalReceitas });

    LinhaFluxo totalDespesas;
    carregaContas(kContasSaida, QStringLiteral("TOTAL DESPESAS"), inicio, f.despesas, totalDespesas);
    f.totalDespesas << totalDespesas;
    return f;
}

} // namespace pellurix::relatorios
