#include "finance/cash/DiaCaixa.h"
#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/MovimentoCaixa.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/RegrasCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"
#include "testsupport/passeio/estradas/Operadores.h"

#include <QSqlQuery>

namespace pellurix::passeio {

namespace {

QString dataNaTela(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// The operator a register belongs to when registers are per operator: the logged user's own.
QString operadorDoCaixa()
{
    return RegrasCaixa::ler().porOperador ? QString::number(sessao().iCodigoUsuario) : QString();
}

// A register day of the branch as the register screen's chooser lists it, in that situation: mostly of the
// step's date, sometimes of another day of the walk.
std::optional<DiaDeCaixa> diaListado(ContextoPasso& c, const QString& situacao)
{
    QList<DiaDeCaixa> dias;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT DATA, TURNO, DEPARTAMENTO, OPERADOR FROM AB_CAIX WHERE "
                                                "FILIAL = ? AND SITUACAO = ? ORDER BY DATA, TURNO, DEPARTAMENTO"),
        { sessao().iCodigoFilial, situacao });
    QList<DiaDeCaixa> daData;
    while (q.next()) {
        const DiaDeCaixa dia { q.value(0).toDate(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
            q.value(3).isNull() ? QString() : q.value(3).toString().trimmed() };
        dias << dia;
        if (dia.data == c.data())
            daData << dia;
    }
    if (dias.isEmpty())
        return std::nullopt;
    return !daData.isEmpty() && c.moeda(80) ? c.escolher(daData) : c.escolher(dias);
}

// "Novo" then "Salvar" on the register screen: the proposed department and shift, the step's date (now and then
// the day before), the operator's password when registers are per operator.
Desfecho abrirCaixa(ContextoPasso& c)
{
    const std::optional<PropostaCaixa> proposta = Propoe_Novo_Caixa();
    if (!proposta)
        return Desfecho::recusado(QStringLiteral("a tela não propôs um novo caixa"));
    const QDate data = c.moeda(90) ? c.data() : c.data().addDays(-1);
    QString turno = proposta->turno.value_or(QStringLiteral("01"));
    if (const auto proximo = Proximo_Turno_Caixa(data, proposta->departamento))
        turno = *proximo;
    if (turno.isEmpty())
        return Desfecho::recusado(QStringLiteral("sem turno a propor"));
    const QString senha = RegrasCaixa::ler().porOperador ? senhaDoOperador(sessao().iCodigoUsuario) : QString();
    const OperadorAbertura operador = Valida_Abertura_Caixa(data, senha);
    if (!operador.codigo)
        return Desfecho::recusado(QStringLiteral("abertura de %1 recusada (%2)").arg(dataNaTela(data), operador.campo));
    c.encontro();
    if (!Abre_Caixa(turno, proposta->departamento, dataNaTela(data), *operador.codigo))
        return Desfecho::recusado(QStringLiteral("turno %1 de %2 não aberto").arg(turno, dataNaTela(data)));
    return Desfecho::feito(
        QStringLiteral("turno %1 de %2 (%3) aberto").arg(turno, dataNaTela(data), proposta->departamento));
}

// An open register day chosen on the register screen and closed.
Desfecho fecharCaixa(ContextoPasso& c)
{
    const auto dia = diaListado(c, QStringLiteral("A"));
    if (!dia)
        return Desfecho::semAlvo(QStringLiteral("nenhum caixa aberto"));
    if (Fecha_Caixa(*dia) != ResultadoFechamento::Fechado)
        return Desfecho::recusado(QStringLiteral("turno %1 de %2 não fechado").arg(dia->turno, dataNaTela(dia->data)));
    return Desfecho::feito(QStringLiteral("turno %1 de %2 fechado").arg(dia->turno, dataNaTela(dia->data)));
}

// A closed register day chosen on the register screen and opened again ("Re&abrir-F6").
Desfecho reabrirCaixa(ContextoPasso& c)
{
    const auto dia = diaListado(c, QStringLiteral("F"));
    if (!dia)
        return Desfecho::semAlvo(QStringLiteral("nenhum caixa fechado"));
    if (!Reabre_Caixa(dia->data, dia->turno, dia->departamento, dia->operador))
        return Desfecho::recusado(QStringLiteral("turno %1 de %2 não reaberto").arg(dia->turno, dataNaTela(dia->data)));
    return Desfecho::feito(QStringLiteral("turno %1 de %2 reaberto").arg(dia->turno, dataNaTela(dia->data)));
}

// A supply or a withdrawal typed on the cash-movement screen of the open register day the screen finds.
Desfecho movimentarCaixa(ContextoPasso& c)
{
    const auto dia = Dia_Caixa_Aberto_Da_Data(c.data(), operadorDoCaixa());
    if (!dia)
        return Desfecho::semAlvo(QStringLiteral("nenhum caixa aberto em ") + dataNaTela(c.data()));
    const bool suprimento = c.moeda(60);
    LancamentoCaixa l;
    l.conta = QString::number(suprimento ? contas_caixa::Suprimento : contas_caixa::Sangria);
    l.filial = QString::number(sessao().iCodigoFilial);
    l.historico = suprimento ? QStringLiteral("TROCO") : QStringLiteral("RETIRADA");
    l.valor = QStringLiteral("%1,%2").arg(c.sortear(1, 80)).arg(c.sortear(0, 99), 2, 10, QLatin1Char('0'));
    c.encontro();
    const auto gravado = Grava_Lancamento_Caixa(*dia, l);
    if (!gravado.chave)
        return Desfecho::recusado(QStringLiteral("lançamento de %1 recusado (%2)").arg(l.valor, gravado.campo));
    return Desfecho::feito(QStringLiteral("%1 de %2 no turno %3").arg(l.historico, l.valor, dia->turno));
}

} // namespace

QList<Estrada> estradasDeCaixa()
{
    return { { QStringLiteral("caixa.abrir"), 1, abrirCaixa }, { QStringLiteral("caixa.fechar"), 1, fecharCaixa },
        // "O caixa somente pode ser re-aberto pelo usuário principal!"
        { QStringLiteral("caixa.reabrir"), 1, reabrirCaixa, { kPrincipal } },
        { QStringLiteral("caixa.movimento"), 1, movimentarCaixa } };
}

} // namespace pellurix::passeio
