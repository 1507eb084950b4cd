#include "testsupport/passeio/estradas/GruposEstradas.h"

#include "finance/cash/FechamentoCaixa.h"
#include "finance/cash/MovimentoCaixa.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"

namespace pellurix::passeio {

namespace {

constexpr auto kLoja = "LOJA";

QString dataNaTela(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

// The next shift of the day's "LOJA" register of the logged branch (the workshop keeps a till of its own), as the
// register screen proposes it.
QString proximoTurno(const QDate& data)
{
    const int ultimo = Consulta_Valor_SQL(QStringLiteral("SELECT MAX(CAST(TURNO AS INTEGER)) FROM AB_CAIX WHERE "
                                                         "DATA = ? AND DEPARTAMENTO = ? AND FILIAL = ?"),
        { data, QLatin1String(kLoja), sessao().iCodigoFilial })
                           .toInt();
    return QStringLiteral("%1").arg(ultimo + 1, 2, 10, QLatin1Char('0'));
}

// The day's register opened (a later shift when one exists), from the register screen.
Desfecho abrirCaixa(ContextoPasso& c)
{
    const QString turno = proximoTurno(c.data());
    c.encontro();
    if (!Abre_Caixa(turno, QLatin1String(kLoja), dataNaTela(c.data()), {}))
        return Desfecho::recusado(QStringLiteral("turno %1 de %2 não aberto").arg(turno, dataNaTela(c.data())));
    return Desfecho::feito(QStringLiteral("turno %1 de %2 aberto").arg(turno, dataNaTela(c.data())));
}

// The open register day of the step's date closed from the register screen.
Desfecho fecharCaixa(ContextoPasso& c)
{
    const auto dia = Dia_Caixa_Aberto_Da_Data(c.data());
    if (!dia)
        return Desfecho::semAlvo(QStringLiteral("nenhum caixa aberto em ") + dataNaTela(c.data()));
    const ResultadoFechamento r = Fecha_Caixa(*dia);
    if (r != ResultadoFechamento::Fechado)
        return Desfecho::recusado(QStringLiteral("turno %1 não fechado").arg(dia->turno));
    return Desfecho::feito(QStringLiteral("turno %1 de %2 fechado").arg(dia->turno, dataNaTela(dia->data)));
}

// A supply or a withdrawal typed on the cash-movement screen of the open register day.
Desfecho movimentarCaixa(ContextoPasso& c)
{
    const auto dia = Dia_Caixa_Aberto_Da_Data(c.data());
    if (!dia)
        return Desfecho::semAlvo(QStringLiteral("nenhum caixa aberto em ") + dataNaTela(c.data()));
    const bool suprimento = c.moeda(60);
    LancamentoCaixa l;
    l.conta = QString::number(suprimento ? contas_caixa::Suprimento : contas_caixa::Sangria);
    l.filial = QStringLiteral("1");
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
        { QStringLiteral("caixa.movimento"), 1, movimentarCaixa } };
}

} // namespace pellurix::passeio
