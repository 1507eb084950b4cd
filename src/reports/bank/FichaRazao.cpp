#include "reports/bank/FichaRazao.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QMap>
#include <QSqlQuery>
#include <algorithm>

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

} // namespace

// Every cheque that came in or was settled from 01/01/1991 to the end of the range, read once and summed here:
// before the range into the opening balance, inside it by day. Summing and grouping each date column in the
// database took four passes over the table and two sorts, more than reading the cheques once.
FichaRazao Monta_Ficha_Razao(TipoFichaRazao tipo, const Periodo& periodo)
{
    const ColunasFicha c = colunas(tipo);
    const QDate primeiro = std::min(kInicioDosSaldos, periodo.inicial);
    const QDate ultimo = std::max(periodo.final, periodo.inicial.addDays(-1));
    QSqlQuery cheques = Executa_Select(
        QStringLiteral("select %1, %2, %3 from %4 where %1 between ? and ? or %2 between ? and ?")
            .arg(c.entrada, c.baixa, c.valor, c.tabela),
        { primeiro, ultimo, primeiro, ultimo });
    FichaRazao ficha;
    QMap<QDate, DiaFichaRazao> dias;
    const auto lanca = [&](const QVariant& data, const Decimal& valor, Decimal DiaFichaRazao::*coluna, Decimal& total,
                           const Decimal& noSaldo) {
        const QDate dia = data.toDate();
        if (data.isNull() || dia < primeiro || dia > ultimo)
            return;
        if (dia < periodo.inicial) {
            ficha.saldoAnterior += noSaldo;
            return;
        }
        DiaFichaRazao& linha = dias[dia];
        linha.data = dia;
        linha.*coluna += valor;
        total += valor;
    };
    while (cheques.next()) {
        const Decimal valor = decimalDoValor(cheques.value(2));
        lanca(cheques.value(0), valor, &DiaFichaRazao::entradas, ficha.totalEntradas, valor);
        lanca(cheques.value(1), valor, &DiaFichaRazao::recebimentos, ficha.totalRecebimentos, -valor);
    }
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
