#include "testsupport/passeio/estradas/CaixaDoFinanceiro.h"

#include "finance/cash/DiaCaixa.h"
#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/MovimentoCaixa.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/passeio/estradas/Financeiro.h"
#include "testsupport/passeio/estradas/Operadores.h"

#include <QSqlQuery>

namespace pellurix::passeio {

namespace {

const QString kDepartamento = QStringLiteral("LOJA");

// The register days of the logged branch's register (the user's own when registers are per operator) in that
// situation, `antes` the date or on it.
QList<DiaDeCaixa> diasDoCaixa(
    const QString& situacao, const QString& operador, const QString& comparacao, const QDate& data)
{
    QString sql = QStringLiteral("SELECT DATA, TURNO, DEPARTAMENTO, OPERADOR FROM AB_CAIX WHERE FILIAL = ? AND "
                                 "SITUACAO = ? AND DATA %1 ?")
                      .arg(comparacao);
    QVariantList valores { RegrasCaixa::ler().filialDoCaixa(sessao().iCodigoFilial), situacao, data };
    if (!operador.isEmpty()) {
        sql += QStringLiteral(" AND OPERADOR = ?");
        valores << operador.toInt();
    }
    QList<DiaDeCaixa> dias;
    QSqlQuery q = Executa_Select(sql + QStringLiteral(" ORDER BY DATA, TURNO"), valores);
    while (q.next())
        dias << DiaDeCaixa { q.value(0).toDate(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
            q.value(3).isNull() ? QString() : q.value(3).toString().trimmed() };
    return dias;
}

// "Fechar Caixa" on an earlier day: a drawer short of money ("Falta de caixa") is made good first by a supply of what
// it lacks, on the cash-movement screen, as the cashier does before he closes it.
bool fecharDia(const DiaDeCaixa& dia)
{
    ResultadoFechamento fechamento = Fecha_Caixa(dia);
    if (fechamento == ResultadoFechamento::SaldoNegativo) {
        LancamentoCaixa suprimento;
        suprimento.conta = QString::number(contas_caixa::Suprimento);
        suprimento.filial = QString::number(sessao().iCodigoFilial);
        suprimento.historico = QStringLiteral("COBRE FALTA DE CAIXA");
        suprimento.valor = dinheiro(-Saldo_Dia_Caixa(dia));
        if (Grava_Lancamento_Caixa(dia, suprimento).chave)
            fechamento = Fecha_Caixa(dia);
    }
    return fechamento == ResultadoFechamento::Fechado;
}

// The register rows of the logged branch's register (alias A), of the user where registers run per operator.
QString doCaixa()
{
    const RegrasCaixa regras = RegrasCaixa::ler();
    QString condicao = QStringLiteral("A.FILIAL = %1").arg(regras.filialDoCaixa(sessao().iCodigoFilial));
    if (regras.porOperador)
        condicao += QStringLiteral(" AND A.OPERADOR = %1").arg(sessao().iCodigoUsuario);
    return condicao;
}

QString turnoDaBaixa(const QString& turno)
{
    return QStringLiteral("COALESCE(NULLIF(TRIM(%1), ''), '01')").arg(turno);
}

} // namespace

QString caixaAbertoNaData(const QString& data)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM AB_CAIX A WHERE A.SITUACAO = 'A' AND A.DATA = %1 AND %2)")
        .arg(data, doCaixa());
}

QString caixaAbrivelNaData(const QString& data)
{
    return QStringLiteral("(%1 OR NOT EXISTS (SELECT 1 FROM AB_CAIX A WHERE A.DATA > %2 AND %3))")
        .arg(caixaAbertoNaData(data), data, doCaixa());
}

QString diaDaBaixaAberto(const QString& data, const QString& turno, const QString& departamento)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM AB_CAIX A WHERE A.SITUACAO = 'A' AND A.DATA = %1 AND A.TURNO = %2 AND "
                          "A.DEPARTAMENTO = COALESCE(NULLIF(TRIM(%3), ''), 'LOJA') AND %4)")
        .arg(data, turnoDaBaixa(turno), departamento, doCaixa());
}

QString diaDaBaixaReabrivel(const QString& data, const QString& turno)
{
    if (sessao().iCodigoUsuario != kPrincipal)
        return QStringLiteral("1 = 0");
    return QStringLiteral(
        "(NOT EXISTS (SELECT 1 FROM AB_CAIX A WHERE A.DATA > %1 AND %3) AND NOT EXISTS (SELECT 1 FROM AB_CAIX A WHERE "
        "A.DATA = %1 AND (A.SITUACAO = 'A' OR A.TURNO > %2) AND %3))")
        .arg(data, turnoDaBaixa(turno), doCaixa());
}

void abrirCaixaSeFechado(ContextoPasso& c, const QDate& data)
{
    const QString operador = RegrasCaixa::ler().porOperador ? QString::number(sessao().iCodigoUsuario) : QString();
    if (Dia_Caixa_Aberto_Da_Data(data, operador) || !c.moeda(kPorCentoAbreCaixa))
        return;
    // "Deseja reabrir o caixa do dia ...?": the principal user's screens offer it themselves.
    if (sessao().iCodigoUsuario == kPrincipal
        && !diasDoCaixa(QStringLiteral("F"), operador, QStringLiteral("="), data).isEmpty() && c.moeda(50))
        return;
    // One register keeps one day open: yesterday's is closed before today's opens.
    for (const DiaDeCaixa& anterior : diasDoCaixa(QStringLiteral("A"), operador, QStringLiteral("<"), data)) {
        if (!fecharDia(anterior))
            return;
    }
    const QString turno = Proximo_Turno_Caixa(data, kDepartamento).value_or(QStringLiteral("01"));
    const OperadorAbertura abertura = Valida_Abertura_Caixa(
        data, RegrasCaixa::ler().porOperador ? senhaDoOperador(sessao().iCodigoUsuario) : QString());
    if (abertura.codigo && !turno.isEmpty())
        Abre_Caixa(turno, kDepartamento, dataNaTela(data), *abertura.codigo);
}

} // namespace pellurix::passeio
