#include "testsupport/passeio/verdades/ConsultasVerdades.h"
#include "testsupport/passeio/verdades/DiasDeCaixa.h"
#include "testsupport/passeio/verdades/GruposVerdades.h"

#include <QSet>

namespace pellurix::passeio {

using namespace verdades;

namespace {

// A register day as a money row names it: the register branch, the date, the shift, the department and, where
// registers run per operator, the operator ("" otherwise; "*" for any department).
QString chaveDoDia(int filial, const QDate& data, const QString& turno, const QString& departamento,
    const QVariant& operador, bool porOperador)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(filial)
        .arg(data.toString(Qt::ISODate), turno, departamento,
            porOperador ? (operador.isNull() ? QStringLiteral("-") : QString::number(operador.toInt())) : QString());
}

struct DiasExistentes {
    QSet<QString> dias; // with their department
    QSet<QString> doOperador; // per operator, any department
    QSet<QString> datas; // "branch|date": a register of the branch was opened on the date
};

DiasExistentes diasExistentes(const RegrasDoCaixa& regras)
{
    DiasExistentes e;
    for (const DiaDoCaixa& d : diasDoCaixa(regras)) {
        const bool op = regras.porOperador.value(d.filial);
        e.dias.insert(chaveDoDia(d.filial, d.data, d.turno, d.departamento, d.operador, op));
        e.doOperador.insert(chaveDoDia(d.filial, d.data, d.turno, QStringLiteral("*"), d.operador, op));
        e.datas.insert(QStringLiteral("%1|%2").arg(d.filial).arg(d.data.toString(Qt::ISODate)));
    }
    return e;
}

// Every cash movement, every cash sale, and every receipt and payment of the drawer belongs to a register day that
// exists: of its register branch, date and shift, its department, and its operator where registers run per
// operator. A settlement kept without a day counts in the LOJA day of shift 01 of its date.
QStringList conferirDinheiroNoDia()
{
    const RegrasDoCaixa regras = RegrasDoCaixa::ler();
    const DiasExistentes existentes = diasExistentes(regras);
    QStringList falhas;
    const auto existe = [&](int filial, const QDate& data, const QString& turno, const QString& departamento,
                            const QVariant& operador) {
        const int f = regras.filialDoCaixa(filial);
        const bool op = regras.porOperador.value(f);
        return existentes.dias.contains(chaveDoDia(f, data, turno, departamento, operador, op));
    };
    const auto descricao
        = [](const QDate& data, const QString& turno, const QString& departamento, const QVariant& operador) {
              return QStringLiteral("%1 turno %2 %3%4")
                  .arg(dia(data), turno, departamento,
                      operador.isNull() ? QString() : QStringLiteral(" operador %1").arg(operador.toInt()));
          };
    for (const Linha& l : linhas(QStringLiteral("SELECT CHAVE_CAIXA, FILIAL, DATA, TURNO, DEPARTAMENTO, OPERADOR, "
                                                "HISTORICO, VALOR FROM CAIXA ORDER BY CHAVE_CAIXA"))) {
        if (!existe(l.at(1).toInt(), l.at(2).toDate(), texto(l.at(3)), texto(l.at(4)), l.at(5)))
            falhas << QStringLiteral("lançamento de caixa %1 (%2 de %3) em %4, dia de caixa inexistente")
                          .arg(l.at(0).toLongLong())
                          .arg(texto(l.at(6)), reais(decimal(l.at(7))),
                              descricao(l.at(2).toDate(), texto(l.at(3)), texto(l.at(4)), l.at(5)));
    }
    // The sales with money for the drawer: their shift's day of the shop floor (per operator: the seller's).
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT B.NR_PED_ORC_OS, B.FILIAL, IIF(B.TIPO_DOC = 'OS', B.DATA_FECHAMENTO, IIF(B.TIPO_DOC = 'NFS', "
             "(SELECT CAST(N.DATA_RPS_T1C2 AS DATE) FROM VEN_NFS_T1 N WHERE N.CHAVE_TABELA_T1C1 = B.CHAVE_TABELA), "
             "B.DATA_EMISSAO)), COALESCE(B.TURNO, ''), B.CODIGO_VENDEDOR FROM VEN_BASIC B WHERE B.VENDA = 'S' AND "
             "B.TIPO_DOC NOT IN ('NFC', 'NF', 'ORC') AND (B.TIPO_DOC <> 'NFS' OR EXISTS (SELECT 1 FROM VEN_NFS_T1 N "
             "WHERE N.CHAVE_TABELA_T1C1 = B.CHAVE_TABELA AND N.STATUS_T1C44 IN ('A', 'P'))) AND EXISTS (SELECT 1 "
             "FROM VEN_PLANO P JOIN PLANOS_PG G ON G.CODIGO_PLANO = P.CODIGO_PLANO WHERE P.CHAVE_TABELA = "
             "B.CHAVE_TABELA AND TRIM(G.NATUREZA) IN ('DINHEIRO', 'CHEQ PRE', 'CHEQ VISTA', 'TICKET')) ORDER BY "
             "B.CHAVE_TABELA"))) {
        const int f = regras.filialDoCaixa(l.at(1).toInt());
        const QDate data = l.at(2).toDate();
        const QString turno = texto(l.at(3)).isEmpty() ? QStringLiteral("01") : texto(l.at(3));
        const bool op = regras.porOperador.value(f);
        // Where the till works without register days, a date whose register was never opened takes any sale: the
        // day opened later counts it.
        const bool semControle = !regras.dataFixa.value(f)
            && !existentes.datas.contains(QStringLiteral("%1|%2").arg(f).arg(data.toString(Qt::ISODate)));
        const bool tem = semControle
            || (op ? existentes.doOperador.contains(chaveDoDia(f, data, turno, QStringLiteral("*"), l.at(4), true))
                   : existentes.dias.contains(chaveDoDia(f, data, turno, QStringLiteral("LOJA"), {}, false)));
        if (!tem)
            falhas << QStringLiteral("venda %1 com dinheiro no caixa de %2 turno %3%4, dia de caixa inexistente")
                          .arg(texto(l.at(0)), dia(data), turno,
                              op ? QStringLiteral(" do vendedor %1").arg(l.at(4).toInt()) : QString());
    }
    // Receipts (cash and cheques) and payments (cash and a client's cheque at sight). A receivable a return closed
    // received nothing: no money of a drawer.
    const struct {
        const char* sql;
        const char* nome;
    } baixas[] = {
        { "SELECT NUMERO_DUPLIC, FILIAL, DATA_PAGAMENTO, TURNO_CAIXA, DEPARTAMENTO_CAIXA, OPERADOR_CAIXA FROM DUP_REC "
          "WHERE DATA_PAGAMENTO IS NOT NULL AND FORMA_PG IN (1, 2, 3) AND COALESCE(VALOR_RECEBIDO, 0) <> 0 ORDER BY "
          "ORDEM",
            "recebimento do documento" },
        { "SELECT P.NUMERO_DOC, P.FILIAL, P.DATA_PAGAMENTO, P.TURNO_CAIXA, P.DEPARTAMENTO_CAIXA, P.OPERADOR_CAIXA FROM "
          "DUP_PAG P WHERE P.DATA_PAGAMENTO IS NOT NULL AND EXISTS (SELECT 1 FROM DUP_PAG_TIPO_PGTO T WHERE "
          "T.CHAVE_DUP_PAG = P.CHAVE_DUP_PAG AND UPPER(T.TIPO_PAGTO) IN ('D', 'V')) ORDER BY P.CHAVE_DUP_PAG",
            "pagamento do documento" },
    };
    for (const auto& b : baixas) {
        for (const Linha& l : linhas(QString::fromUtf8(b.sql))) {
            const QDate data = l.at(2).toDate();
            const int filial = l.at(1).toInt();
            if (l.at(3).isNull()) {
                // Kept without a day: it counts in LOJA shift 01 of its date, which the till must have had.
                if (regras.dataFixa.value(regras.filialDoCaixa(filial))
                    && !existe(filial, data, QStringLiteral("01"), QStringLiteral("LOJA"), l.at(5)))
                    falhas << QStringLiteral("%1 %2 de %3 sem dia de caixa")
                                  .arg(QString::fromUtf8(b.nome), texto(l.at(0)), dia(data));
                continue;
            }
            if (!existe(filial, data, texto(l.at(3)), texto(l.at(4)), l.at(5)))
                falhas << QStringLiteral("%1 %2 no caixa de %3, dia de caixa inexistente")
                              .arg(QString::fromUtf8(b.nome), texto(l.at(0)),
                                  descricao(data, texto(l.at(3)), texto(l.at(4)), l.at(5)));
        }
    }
    return falhas;
}

// Each closed day's stored closing ("SALDO DE CAIXA") is its carry plus what it counts: so nothing was written
// into it, nor taken out of it, after it closed.
//
// A sale stamps its date, shift and, per operator, its seller, not the department: an operator's days of one date and
// shift in several departments share his sales of that shift, each sale in one of them. Those days are judged
// together, once all of them are closed: their closings add up to their carries and movements and the sales once.
QStringList conferirFechamentos()
{
    const RegrasDoCaixa regras = RegrasDoCaixa::ler();
    QStringList falhas;
    QMap<QString, QList<DiaDoCaixa>> doOperador; // (branch, date, shift, operator) -> its days in several departments
    const auto doSeuOperador
        = [&](const DiaDoCaixa& d) { return !d.operador.isNull() && regras.porOperador.value(d.filial); };
    for (const DiaDoCaixa& d : diasDoCaixa(regras)) {
        if (doSeuOperador(d))
            doOperador[QStringLiteral("%1|%2|%3|%4")
                           .arg(d.filial)
                           .arg(d.data.toString(Qt::ISODate), d.turno, d.operador.toString())]
                << d;
    }
    for (const QList<DiaDoCaixa>& dias : doOperador) {
        if (dias.size() < 2 || !std::all_of(dias.cbegin(), dias.cend(), [](const DiaDoCaixa& d) { return d.fechado; }))
            continue;
        Decimal fechamentos, movimento, vendas;
        QStringList nomes;
        for (const DiaDoCaixa& d : dias) {
            const std::optional<Fechamento> fechamento = fechamentoDoDia(d, regras);
            const MovimentoDoDia m = movimentoDoDia(d, regras, fechamento ? fechamento->chave : 0);
            fechamentos += fechamento ? fechamento->valor : Decimal();
            movimento += m.entradas - m.saidas - m.vendas;
            vendas = m.vendas;
            nomes << d.texto();
        }
        if (movimento + vendas != fechamentos)
            falhas << QStringLiteral("%1: fechamentos somam %2, mas saldos anteriores e movimentos %3 + vendas %4 = %5")
                          .arg(nomes.join(QStringLiteral(" e ")), reais(fechamentos), reais(movimento), reais(vendas),
                              reais(movimento + vendas));
    }
    for (const DiaDoCaixa& d : diasDoCaixa(regras)) {
        if (!d.fechado)
            continue;
        const std::optional<Fechamento> fechamento = fechamentoDoDia(d, regras);
        if (!fechamento) {
            falhas << d.texto() + QStringLiteral(" fechado sem o lançamento \"SALDO DE CAIXA\"");
            continue;
        }
        const QString chave = QStringLiteral("%1|%2|%3|%4")
                                  .arg(d.filial)
                                  .arg(d.data.toString(Qt::ISODate), d.turno, d.operador.toString());
        if (doSeuOperador(d) && doOperador.value(chave).size() > 1)
            continue;
        const MovimentoDoDia m = movimentoDoDia(d, regras, fechamento->chave);
        if (m.entradas - m.saidas != fechamento->valor)
            falhas << QStringLiteral("%1: fechamento %2, mas saldo anterior %3 + entradas %4 - saídas %5 = %6")
                          .arg(d.texto(), reais(fechamento->valor), reais(m.saldoAnterior),
                              reais(m.entradas - m.saldoAnterior), reais(m.saidas), reais(m.entradas - m.saidas));
    }
    return falhas;
}

// Each day carries the closing of the day before it in its register: the shift before it on its date, else the
// last shift of the date before. The first day of a register carries nothing.
QStringList conferirSaldosLevados()
{
    const RegrasDoCaixa regras = RegrasDoCaixa::ler();
    const QList<DiaDoCaixa> dias = diasDoCaixa(regras);
    QStringList falhas;
    for (qsizetype i = 0; i < dias.size(); ++i) {
        const DiaDoCaixa& d = dias.at(i);
        const QList<Decimal> levados = saldosAnteriores(d, regras);
        if (levados.size() > 1) {
            falhas << d.texto() + QStringLiteral(" com %1 saldos anteriores").arg(levados.size());
            continue;
        }
        const Decimal levado = levados.isEmpty() ? Decimal() : levados.first();
        const bool primeiro = i == 0 || !mesmoRegistro(dias.at(i - 1), d, regras);
        if (primeiro) {
            if (!levado.isZero())
                falhas
                    << QStringLiteral("%1: primeiro dia do caixa com saldo anterior %2").arg(d.texto(), reais(levado));
            continue;
        }
        const DiaDoCaixa& anterior = dias.at(i - 1);
        // A day before it left open is a fault of its own (caixa.um_turno_aberto).
        if (!anterior.fechado)
            continue;
        const std::optional<Fechamento> fechamento = fechamentoDoDia(anterior, regras);
        if (!fechamento)
            continue;
        // A negative closing is carried as nothing.
        const Decimal esperado = fechamento->valor.negativo() ? Decimal() : fechamento->valor;
        if (levado != esperado)
            falhas << QStringLiteral("%1: saldo anterior %2, mas o %3 fechou com %4")
                          .arg(d.texto(), reais(levado), anterior.texto(), reais(fechamento->valor));
    }
    return falhas;
}

// A register has one open day at a time, its last: an open day with a later one of its register was left open,
// or reopened, while the next one ran. A shift of the same date and a day of a later date are told apart: the first
// is the race of opening against reopening, the second a date left open.
QStringList conferirAbertosAtras(bool mesmaData)
{
    const RegrasDoCaixa regras = RegrasDoCaixa::ler();
    const QList<DiaDoCaixa> dias = diasDoCaixa(regras);
    QStringList falhas;
    for (qsizetype i = 0; i + 1 < dias.size(); ++i) {
        const DiaDoCaixa& d = dias.at(i);
        const DiaDoCaixa& seguinte = dias.at(i + 1);
        if (!d.fechado && mesmoRegistro(d, seguinte, regras) && (seguinte.data == d.data) == mesmaData)
            falhas << QStringLiteral("%1 aberto, e o %2 também foi aberto").arg(d.texto(), seguinte.texto());
    }
    return falhas;
}

} // namespace

QList<Verdade> verdadesDoCaixa()
{
    return {
        { QStringLiteral("caixa.dinheiro_no_dia"), {},
            [](const ContextoVerdades&) { return conferirDinheiroNoDia(); } },
        { QStringLiteral("caixa.fechamento"), {}, [](const ContextoVerdades&) { return conferirFechamentos(); } },
        { QStringLiteral("caixa.saldo_levado"), {}, [](const ContextoVerdades&) { return conferirSaldosLevados(); } },
        { QStringLiteral("caixa.um_turno_aberto"), {},
            [](const ContextoVerdades&) { return conferirAbertosAtras(true); } },
        { QStringLiteral("caixa.um_dia_aberto"), {},
            [](const ContextoVerdades&) { return conferirAbertosAtras(false); } },
    };
}

} // namespace pellurix::passeio
