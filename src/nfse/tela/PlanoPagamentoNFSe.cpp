/*
 * Keeps the payment lines of the NFS-e in memory and works out instalments. The text of the
 * instalment dialog is parsed by Le_Especificacao_Parcelas, Gera_Parcelas_NFSe turns the result
 * into dated lines, and the plan takes them through substituir. The class pairs its lines with a
 * changed flag: user edits raise it, loading and clearing lower it, and the automatic adjustment
 * raises it when a line really differs.
 */
#include "nfse/tela/PlanoPagamentoNFSe.h"

#include "finance/receivables_payables/DialogoParcelas.h"
#include "shared/datas/Datas.h"
#include "shared/numeros/Numeros.h"

#include <algorithm>

namespace pellurix::nfse {

namespace {

// Answers the text between two marks and leaves `posicao` on the closing one, so that this mark
// can open the next field. When a mark is missing the answer is empty and the position does not
// move.
QString entre(const QString& texto, QChar inicio, QChar fim, int& posicao)
{
    const int a = texto.indexOf(inicio, posicao);
    if (a < 0)
        return {};
    const int b = texto.indexOf(fim, a + 1);
    if (b < 0)
        return {};
    posicao = b;
    return texto.mid(a + 1, b - a - 1);
}

// Day `dia` of the month `meses` after the start's, moved back to the month's last day when it lacks it.
QDate diaDoMesAdiante(const QDate& inicio, int meses, int dia)
{
    // Counting months from day 1 avoids skipping a short month. A start in January, one month
    // ahead and day 31 give the last day of February.
    const QDate primeiro = QDate(inicio.year(), inicio.month(), 1).addMonths(meses);
    return QDate(primeiro.year(), primeiro.month(), std::clamp(dia, 1, primeiro.daysInMonth()));
}

// Compares all four fields; ajustarPadrao relies on it to leave the changed flag alone when
// nothing differs.
bool mesmaLinha(const LinhaPlanoTelaNFSe& a, const LinhaPlanoTelaNFSe& b)
{
    return a.codigoPlano == b.codigoPlano && a.nomePlano == b.nomePlano && a.vencimento == b.vencimento
        && a.valor == b.valor;
}

} // namespace

std::optional<EspecificacaoParcelas> Le_Especificacao_Parcelas(const QString& texto)
{
    // "TS|3|5+30^1*01/02/2024-100.00" reads as monthly, with down payment, 3 instalments of plan 5
    // on day 30, down payment on plan 1, start 01/02/2024 and 100.00 down. The fields must be read
    // in this order because each search starts where the last one ended.
    if (texto.size() < 3)
        return std::nullopt;
    EspecificacaoParcelas e;
    e.todoDia = texto.at(0) == QLatin1Char('T');
    e.comEntrada = texto.at(1) == QLatin1Char('S');
    int posicao = 0;
    bool ok = false;
    e.quantidade = entre(texto, QLatin1Char('|'), QLatin1Char('|'), posicao).toInt(&ok);
    // The quantity is the one field that must be a number; a bad date or down payment becomes an
    // invalid date or zero.
    if (!ok)
        return std::nullopt;
    e.plano = entre(texto, QLatin1Char('|'), QLatin1Char('+'), posicao);
    e.dias = entre(texto, QLatin1Char('+'), QLatin1Char('^'), posicao);
    e.planoEntrada = entre(texto, QLatin1Char('^'), QLatin1Char('*'), posicao);
    e.inicio = lerData(entre(texto, QLatin1Char('*'), QLatin1Char('-'), posicao)).value_or(QDate());
    // The dialog writes the down payment with a decimal point; a comma is read too.
    QString entrada = texto.mid(texto.indexOf(QLatin1Char('-'), posicao) + 1).trimmed();
    entrada.replace(QLatin1Char(','), QLatin1Char('.'));
    e.entrada = Decimal::parse(entrada).value_or(Decimal());
    return e;
}

ParcelasGeradas Gera_Parcelas_NFSe(const EspecificacaoParcelas& e, const Decimal& liquido, const QDate& dataRps,
    const QDateTime& agora, int casas, const std::function<QString(int)>& nomePlano)
{
    ParcelasGeradas g;
    const int n = e.quantidade;
    if (n <= 0)
        return g;
    const ValorParcelas valores = Calcula_Valor_Parcelas(liquido, e.entrada, n, casas);
    const int dias = static_cast<int>(Valor_Texto_Para_Float(e.dias).parteInteira());
    const QDate hoje = agora.date();
    const QDate inicio = e.inicio.isValid() ? e.inicio : hoje;
    // The first instalment falls `dias` after the base. With a start on 10 March and 30 days, the
    // base lies 30 days earlier, so the first is due on 10 March and the second on 9 April. A
    // start before the RPS date counts from the RPS date instead.
    const QDate base = inicio >= dataRps ? inicio.addDays(-dias) : dataRps;
    int deslocamento = dias;
    int mes = 1;
    const bool temEntrada = e.entrada > Decimal();
    const int plano = e.plano.toInt();
    const int planoEntrada = e.planoEntrada.toInt();

    const int total = n + (temEntrada ? 1 : 0);
    for (int i = 0; i < total; ++i) {
        const bool linhaEntrada = temEntrada && i == 0;
        LinhaPlanoTelaNFSe linha;
        QDate vencimento;
        if (!e.todoDia) {
            vencimento = base.addDays(deslocamento);
        } else if (!(e.comEntrada && i == 0)) {
            // Monthly mode: `mes` - 1 is the distance from the start's month. On 15 March with day
            // 10 and a March start, 10 March is past, so the line moves to 10 April; `mes`
            // advances twice and the next line is due on 10 May.
            vencimento = diaDoMesAdiante(inicio, mes - 1, dias);
            if (hoje > vencimento) {
                vencimento = diaDoMesAdiante(inicio, mes, dias);
                ++mes;
            }
            ++mes;
        }
        if (linhaEntrada) {
            linha.codigoPlano = planoEntrada;
            linha.valor = e.entrada;
            linha.vencimento = agora;
        } else {
            linha.codigoPlano = plano;
            linha.valor = valores.parcelas.value(i - (temEntrada ? 1 : 0));
            linha.vencimento = QDateTime(vencimento, QTime(0, 0));
            // Only instalments advance the offset; a down payment does not push the first due date
            // forward.
            deslocamento += dias;
        }
        linha.nomePlano = nomePlano(linha.codigoPlano);
        g.linhas.append(linha);
    }
    return g;
}

Decimal PlanoPagamentoNFSe::total() const
{
    Decimal soma;
    for (const LinhaPlanoTelaNFSe& l : m_linhas)
        soma += l.valor;
    return soma;
}

DiferencaPlano PlanoPagamentoNFSe::diferenca(const Decimal& liquido) const
{
    DiferencaPlano d;
    const Decimal soma = total();
    // A plan without a positive total reports no difference. Otherwise a net value of 100 against
    // a total of 120 gives 20 with `ultrapassou` set.
    if (soma <= Decimal())
        return d;
    const Decimal falta = liquido - soma;
    d.ultrapassou = falta < Decimal();
    d.valor = falta.abs();
    return d;
}

void PlanoPagamentoNFSe::ajustarPadrao(const Decimal& liquido, const QString& nomePlano1, const QDate& hoje)
{
    if (liquido <= Decimal()) {
        if (!m_linhas.isEmpty()) {
            // Clearing counts as a change only when there were lines to remove.
            m_linhas.clear();
            m_alterado = true;
        }
        return;
    }
    if (m_linhas.isEmpty() || (m_linhas.size() == 1 && m_linhas.first().codigoPlano == 1)) {
        const LinhaPlanoTelaNFSe linha { 1, nomePlano1, QDateTime(hoje, QTime(0, 0)), liquido };
        if (m_linhas.isEmpty()) {
            m_linhas.append(linha);
            m_alterado = true;
        } else if (!mesmaLinha(m_linhas.first(), linha)) {
            // A line rewritten with what it holds is no change of the plan.
            m_linhas.first() = linha;
            m_alterado = true;
        }
        return;
    }
    // Reached with one line of another plan, or with several. The single line keeps its plan and
    // due date and takes the new value.
    if (m_linhas.size() == 1 && m_linhas.first().valor != liquido) {
        m_linhas.first().valor = liquido;
        m_alterado = true;
    }
}

void PlanoPagamentoNFSe::acrescentar(const LinhaPlanoTelaNFSe& linha)
{
    m_linhas.append(linha);
    m_alterado = true;
}

void PlanoPagamentoNFSe::alterar(int indice, const LinhaPlanoTelaNFSe& linha)
{
    // An index outside the list is ignored and leaves the changed flag as it was.
    if (indice < 0 || indice >= m_linhas.size())
        return;
    m_linhas[indice] = linha;
    m_alterado = true;
}

void PlanoPagamentoNFSe::excluir(int indice)
{
    if (indice < 0 || indice >= m_linhas.size())
        return;
    m_linhas.removeAt(indice);
    m_alterado = true;
}

// Replaces the whole plan as a user edit; carregar stores lines the same way but marks them
// unchanged.
void PlanoPagamentoNFSe::substituir(const QList<LinhaPlanoTelaNFSe>& linhas)
{
    m_linhas = linhas;
    m_alterado = true;
}

void PlanoPagamentoNFSe::carregar(const QList<LinhaPlanoTelaNFSe>& linhas)
{
    m_linhas = linhas;
    m_alterado = false;
}

void PlanoPagamentoNFSe::limpar()
{
    m_linhas.clear();
    m_alterado = false;
}

} // namespace pellurix::nfse
