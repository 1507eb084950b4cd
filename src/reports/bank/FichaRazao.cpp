#include "reports/bank/FichaRazao.h"

#include <QMap>

namespace pellurix::relatorios {
namespace {

struct ColunasFicha {
    QString tabela, valor, entrada, baixa;
};

ColunasFicha colunas(TipoFichaRazao tipo)
{
    if (tipo == TipoFichaRazao::PreDatados)
        return { QStringLiteral("CHEQ_PRE"), QStringLiteral("VALOR_CHEQ"), QStringLiteral("DATA_ENTRADA"),
            QStringLiteral("BAIXA") };
    return { QStringLiteral("CHEQ_DEV"), QStringLiteral("VALOR"), QStringLiteral("DATA_DEVOLUCAO"),
        QStringLiteral("DATA_BAIXA") };
}

const QDate kInicioDosSaldos(1991, 1, 1);

Decimal soma(const ColunasFicha& c, const QString& colunaData, const QDate& de, const QDate& ate)
{
    if (ate < de)
        return Decimal();
    const LinhasRelatorio l = Le_Linhas({ QStringLiteral("select sum(%1) as TOTAL from %2 where %3 between ? and ?")
                                              .arg(c.valor, c.tabela, colunaData),
        { de, ate } });
    return l.decimal(0, QStringLiteral("TOTAL"));
}

// The day's sums of one date column over the range, added to the ledger's days.
Decimal somaPorDia(const ColunasFicha& c, const QString& colunaData, const Periodo& periodo,
    QMap<QDate, DiaFichaRazao>& dias, Decimal DiaFichaRazao::*destino)
{
    const LinhasRelatorio l
        = Le_Linhas({ QStringLiteral("select %3 as DIA, sum(%1) as TOTAL from %2 where %3 between ? and ? group by %3")
                          .arg(c.valor, c.tabela, colunaData),
            { periodo.inicial, periodo.final } });
    Decimal total;
    for (int i = 0; i < l.quantidade(); ++i) {
        const QDate dia = l.valor(i, QStringLiteral("DIA")).toDate();
        DiaFichaRazao& linha = dias[dia];
        linha.data = dia;
        linha.*destino = l.decimal(i, QStringLiteral("TOTAL"));
        total += linha.*destino;
    }
    return total;
}

} // namespace

FichaRazao Monta_Ficha_Razao(TipoFichaRazao tipo, const Periodo& periodo)
{
    const ColunasFicha c = colunas(tipo);
    const QDate vespera = periodo.inicial.addDays(-1);
    FichaRazao ficha;
    ficha.saldoAnterior = soma(c, c.entrada, kInicioDosSaldos, vespera) - soma(c, c.baixa, kInicioDosSaldos, vespera);
    QMap<QDate, DiaFichaRazao> dias;
    ficha.totalEntradas = somaPorDia(c, c.entrada, periodo, dias, &DiaFichaRazao::entradas);
    ficha.totalRecebimentos = somaPorDia(c, c.baixa, periodo, dias, &DiaFichaRazao::recebimentos);
    ficha.dias = dias.values();
    return ficha;
}

LinhasRelatorio Linhas_Ficha_Razao(const FichaRazao& ficha)
{
    LinhasRelatorio l;
    l.colunas = { QStringLiteral("DATA"), QStringLiteral("CHQUE_PRE"), QStringLiteral("RECEBIMENTO") };
    for (const DiaFichaRazao& d : ficha.dias)
        l.adiciona({ d.data, QVariant::fromValue(d.entradas), QVariant::fromValue(d.recebimentos) });
    return l;
}

} // namespace pellurix::relatorios
