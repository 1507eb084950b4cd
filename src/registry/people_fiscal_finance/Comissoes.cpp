/*
 * Builds, loads and stores the discount bands and commissions of an employee per payment plan.
 * Rows come from FUNCIONA_COMISSAO, from bands repeated for every plan, or from zero rows that
 * fill the gaps, and keep one list type until they are written. Both writers delete the old rows
 * first and share one insert routine, which checks plan codes against PLANOS_PG. The write for a
 * single employee leaves the commit to its caller, while the export to the others commits its own
 * unit.
 */
#include "registry/people_fiscal_finance/Comissoes.h"

#include "shared/auditoria/Auditoria.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/seguranca/Acesso.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>

namespace pellurix {

namespace {
struct Plano {
    int codigo;
    QString nome;
};

QList<Plano> planos()
{
    QList<Plano> lista;
    QSqlQuery q = Executa_Select(QStringLiteral(
        "select CODIGO_PLANO, NOME from PLANOS_PG where CODIGO_PLANO is not null order by CODIGO_PLANO"));
    while (q.next())
        lista << Plano { q.value(0).toInt(), q.value(1).toString() };
    return lista;
}

// Adds rows without removing old ones, so the caller deletes first. The set of plan codes is
// passed in so that the export reads it once and not again for each employee.
void inserir(int funcionario, const QList<LinhaComissao>& linhas, const QSet<int>& existentes, TDescTransacao& t)
{
    int ordem = 0;
    for (const LinhaComissao& l : linhas) {
        if (!existentes.contains(l.plano))
            continue;
        // ORDEM grows only for a row that is written, so a dropped plan leaves no gap: rows of
        // plans 1, 9 and 2, with 9 no longer stored, get 1 and 2.
        InsereRegisto(QStringLiteral("FUNCIONA_COMISSAO"),
            { QStringLiteral("CODIGO_FUNCIONA"), QStringLiteral("CODIGO_PLANO_PG"), QStringLiteral("ORDEM"),
                QStringLiteral("DESCONTO_MAXIMO_DE"), QStringLiteral("DESCONTO_MAXIMO_ATE"), QStringLiteral("COMISSAO"),
                QStringLiteral("PREMIACAO") },
            { funcionario, l.plano, ++ordem, QVariant::fromValue(l.descontoDe), QVariant::fromValue(l.descontoAte),
                QVariant::fromValue(l.comissao), QVariant::fromValue(l.premiacao) },
            t);
    }
}

QSet<int> codigosPlanos()
{
    QSet<int> codigos;
    for (const Plano& p : planos())
        codigos.insert(p.codigo);
    return codigos;
}
} // namespace

QList<LinhaComissao> Preenche_Planos_Comissao(QList<LinhaComissao> linhas)
{
    for (const Plano& p : planos()) {
        if (Conta_Plano_Comissao(linhas, p.codigo) == 0)
            linhas << LinhaComissao { p.codigo, p.nome, {}, {}, {}, {} };
    }
    // The sort has to be stable: bands of one plan compare equal and must keep the order they came
    // in.
    std::stable_sort(
        linhas.begin(), linhas.end(), [](const LinhaComissao& a, const LinhaComissao& b) { return a.plano < b.plano; });
    return linhas;
}

QList<LinhaComissao> Carrega_Comissao_Funcionario(int funcionario)
{
    QList<LinhaComissao> linhas;
    // The left join keeps a row whose plan is no longer stored; its name then reads as empty.
    QSqlQuery q = Executa_Select(
        QStringLiteral("select C.CODIGO_PLANO_PG, P.NOME, C.COMISSAO, C.DESCONTO_MAXIMO_DE, C.DESCONTO_MAXIMO_ATE, "
                       "C.PREMIACAO from FUNCIONA_COMISSAO C left join PLANOS_PG P on P.CODIGO_PLANO = "
                       "C.CODIGO_PLANO_PG where C.CODIGO_FUNCIONA = ? order by C.CODIGO_PLANO_PG, "
                       "C.DESCONTO_MAXIMO_ATE"),
        { funcionario });
    while (q.next())
        linhas << LinhaComissao { q.value(0).toInt(), q.value(1).toString(), decimalDoCampo(q, 2), decimalDoCampo(q, 3),
            decimalDoCampo(q, 4), decimalDoCampo(q, 5) };
    return linhas;
}

QList<LinhaComissao> Aplica_Plano_Comissao(const QList<FaixaComissao>& faixas)
{
    QList<LinhaComissao> linhas;
    for (const Plano& p : planos()) {
        // Two bands and three plans give six rows, with premiacao left at its default.
        for (const FaixaComissao& f : faixas)
            linhas << LinhaComissao { p.codigo, p.nome, f.comissao, f.descontoDe, f.descontoAte, {} };
    }
    return linhas;
}

int Conta_Plano_Comissao(const QList<LinhaComissao>& linhas, int plano)
{
    return int(
        std::count_if(linhas.begin(), linhas.end(), [plano](const LinhaComissao& l) { return l.plano == plano; }));
}

Decimal Proximo_Desconto_De(const QList<FaixaComissao>& faixas)
{
    if (faixas.isEmpty())
        return {};
    // Looks at the last band only, so the list must be in ascending order: an upper bound of 5
    // gives 5.0001.
    return faixas.last().descontoAte + Decimal::fromString(u"0.0001");
}

QString Nome_Plano(int plano)
{
    return Consulta_Valor_SQL(QStringLiteral("select NOME from PLANOS_PG where CODIGO_PLANO = ?"), { plano })
        .toString();
}

void Grava_Comissao_Funcionario(int funcionario, const QList<LinhaComissao>& linhas, TDescTransacao& transacao)
{
    // With an empty list only the delete takes effect, and the employee ends up with no table.
    ExcluiRegistro(QStringLiteral("FUNCIONA_COMISSAO"),
        Condicao(QStringLiteral("where CODIGO_FUNCIONA = ?"), { funcionario }), transacao);
    inserir(funcionario, linhas, codigosPlanos(), transacao);
}

bool Exporta_Plano_Comissao(int funcionario, const QString& nome, const QList<LinhaComissao>& linhas)
{
    // Every employee's discount limits and commissions change: the right to change employees, asked before the unit.
    if (!Verifica_Acesso(QStringLiteral("FUN_EDIT"), true))
        return false;
    QList<int> outros;
    QSqlQuery q = Executa_Select(
        QStringLiteral("select CODIGO from FUNCIONA where CODIGO <> ? order by CODIGO"), { funcionario });
    while (q.next())
        outros << q.value(0).toInt();
    const QSet<int> existentes = codigosPlanos();
    UnidadeDeTrabalho unidade;
    // The source employee is left out here and in the list above, so his stored rows stay as they
    // are.
    ExcluiRegistro(QStringLiteral("FUNCIONA_COMISSAO"),
        Condicao(QStringLiteral("where CODIGO_FUNCIONA <> ?"), { funcionario }), unidade);
    for (const int outro : std::as_const(outros))
        inserir(outro, linhas, existentes, unidade);
    Auditoria_Sistema(QStringLiteral("A"),
        QStringLiteral("ALTEROU PLANO DE COMISSÃO DE TODOS FUNCIONÁRIOS / ") + nome + QStringLiteral(" - ")
            + QString::number(funcionario),
        unidade);
    unidade.commit();
    return true;
}

} // namespace pellurix
