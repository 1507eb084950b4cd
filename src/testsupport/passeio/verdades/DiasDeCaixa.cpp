#include "testsupport/passeio/verdades/DiasDeCaixa.h"

#include "testsupport/passeio/verdades/ConsultasVerdades.h"

#include <algorithm>
#include <tuple>

namespace pellurix::passeio::verdades {

namespace {

// Accounts whose meaning is fixed: the carried balance, the supply, the closing.
constexpr int kSuprimento = -10;
constexpr int kSaldoDeCaixa = -16;
constexpr int kSaldoAnterior = -17;

// The natures of a payment plan whose money stays in the drawer.
const QString kNaturezasDaGaveta = QStringLiteral("'DINHEIRO', 'CHEQ PRE', 'CHEQ VISTA', 'TICKET'");

bool sim(const QString& chave, int filial)
{
    return configuracao(chave, filial) == QLatin1String("S");
}

// The rows of a table that belong to a day: its date, branch, shift and department columns, and its operator
// column where registers run per operator.
struct FiltroDoDia {
    QString sql;
    QVariantList valores;
};

bool contaOperador(const DiaDoCaixa& dia, const RegrasDoCaixa& regras)
{
    return regras.porOperador.value(dia.filial);
}

FiltroDoDia linhasDoDia(const DiaDoCaixa& dia, const RegrasDoCaixa& regras)
{
    FiltroDoDia f { QStringLiteral("C.DATA = ? AND C.FILIAL = ? AND C.TURNO = ? AND C.DEPARTAMENTO = ?"),
        { dia.data, dia.filial, dia.turno, dia.departamento } };
    if (contaOperador(dia, regras)) {
        f.sql += QStringLiteral(" AND C.OPERADOR IS NOT DISTINCT FROM ?");
        f.valores << dia.operador;
    }
    return f;
}

// A settlement keeps the day it was booked into (its date is its payment date); one kept without a day counts in
// the LOJA day of shift 01 of its date.
FiltroDoDia baixasDoDia(const DiaDoCaixa& dia, const RegrasDoCaixa& regras, const QString& a)
{
    QString doDia = QStringLiteral("%1.TURNO_CAIXA = ? AND %1.DEPARTAMENTO_CAIXA = ?").arg(a);
    QVariantList valores { dia.turno, dia.departamento };
    if (contaOperador(dia, regras)) {
        doDia += QStringLiteral(" AND %1.OPERADOR_CAIXA IS NOT DISTINCT FROM ?").arg(a);
        valores << dia.operador;
    }
    FiltroDoDia f;
    f.sql = QStringLiteral("%1.DATA_PAGAMENTO = ?").arg(a);
    f.valores << dia.data;
    if (!regras.caixaUnico) {
        f.sql += QStringLiteral(" AND %1.FILIAL = ?").arg(a);
        f.valores << dia.filial;
    }
    if (dia.turno == QLatin1String("01") && dia.departamento == QLatin1String("LOJA"))
        f.sql += QStringLiteral(" AND ((%1) OR %2.TURNO_CAIXA IS NULL)").arg(doDia, a);
    else
        f.sql += QStringLiteral(" AND ") + doDia;
    f.valores += valores;
    return f;
}

// The sales of a day's shift (alias B): branch, shift (shift 01 also takes a sale saved without one) and, per
// operator, the seller.
FiltroDoDia vendasDoDia(const DiaDoCaixa& dia, const RegrasDoCaixa& regras)
{
    FiltroDoDia f;
    f.sql = QStringLiteral("1 = 1");
    if (!regras.caixaUnico) {
        f.sql += QStringLiteral(" AND B.FILIAL = ?");
        f.valores << dia.filial;
    }
    if (dia.turno == QLatin1String("01"))
        f.sql += QStringLiteral(" AND COALESCE(B.TURNO, '') IN ('01', '')");
    else {
        f.sql += QStringLiteral(" AND B.TURNO = ?");
        f.valores << dia.turno;
    }
    if (contaOperador(dia, regras)) {
        f.sql += QStringLiteral(" AND B.CODIGO_VENDEDOR IS NOT DISTINCT FROM ?");
        f.valores << dia.operador;
    }
    return f;
}

// The cash part of the sales counted in the day: per document and plan its net value, less the change of a
// cash plan outside "DF". A sale (a service invoice too) cancelled once its day closed still counts there: a row of a
// later day gave its money back. A service invoice made from an order or a service order is that document's note: its
// money is the document's, counted once, with it. A sale altered once its day closed counts there as it closed: what
// the alteration changed in its money is a row of a later day, taken back here.
Decimal vendasEmDinheiro(const DiaDoCaixa& dia, const RegrasDoCaixa& regras)
{
    const FiltroDoDia f = vendasDoDia(dia, regras);
    const QString vendasContadas = QStringLiteral("(B.VENDA = 'S' OR EXISTS (SELECT 1 FROM CAIXA X WHERE X.CHAVE_VENDA "
                                                  "= B.CHAVE_TABELA)) AND B.TIPO_DOC NOT IN ('NFS', 'NFC', 'NF', "
                                                  "'ORC') AND IIF(B.TIPO_DOC = 'OS', B.DATA_FECHAMENTO, "
                                                  "B.DATA_EMISSAO) = ? AND ")
        + f.sql;
    const QVariantList valores = QVariantList { dia.data } + f.valores;
    const bool descontaTroco = regras.uf.value(dia.filial) != QLatin1String("DF");
    Decimal total;
    for (const Linha& l : linhas(
             QStringLiteral("SELECT TRIM(G.NATUREZA), MAX(COALESCE(B.TROCO, 0)), SUM(COALESCE(P.VR_LIQ_PECAS, 0) + "
                            "COALESCE(P.VR_LIQ_SERV, 0)) FROM VEN_BASIC B JOIN VEN_PLANO P ON P.CHAVE_TABELA = "
                            "B.CHAVE_TABELA JOIN PLANOS_PG G ON G.CODIGO_PLANO = P.CODIGO_PLANO WHERE TRIM(G.NATUREZA) "
                            "IN (%1) AND %2 GROUP BY B.CHAVE_TABELA, P.CODIGO_PLANO, G.NATUREZA")
                 .arg(kNaturezasDaGaveta, vendasContadas),
             valores)) {
        total += decimal(l.at(2));
        if (descontaTroco && texto(l.at(0)) == QLatin1String("DINHEIRO"))
            total -= decimal(l.at(1));
    }
    for (const Linha& l : linhas(QStringLiteral("SELECT T.TIPO, C.VALOR FROM CAIXA C JOIN CONTAS T ON T.CONTA = "
                                                "C.NUMERO_CONTA JOIN VEN_BASIC B ON B.CHAVE_TABELA = C.CHAVE_VENDA "
                                                "WHERE C.ALTERACAO_VENDA = 'S' AND %1")
                                     .arg(vendasContadas),
             valores)) {
        if (texto(l.at(0)) == QLatin1String("E"))
            total -= decimal(l.at(1));
        else if (texto(l.at(0)) == QLatin1String("S"))
            total += decimal(l.at(1));
    }
    const FiltroDoDia s = vendasDoDia(dia, regras);
    total
        += decimal(valor(QStringLiteral("SELECT SUM(COALESCE(P.VR_LIQ_SERV, 0)) FROM VEN_BASIC B JOIN VEN_NFS_T1 N ON "
                                        "N.CHAVE_TABELA_T1C1 = B.CHAVE_TABELA JOIN VEN_PLANO P ON P.CHAVE_TABELA = "
                                        "B.CHAVE_TABELA JOIN PLANOS_PG G ON G.CODIGO_PLANO = P.CODIGO_PLANO WHERE "
                                        "B.TIPO_DOC = 'NFS' AND (N.STATUS_T1C44 IN ('A', 'P') OR EXISTS (SELECT 1 "
                                        "FROM CAIXA X WHERE X.CHAVE_VENDA = B.CHAVE_TABELA)) AND NOT "
                                        "(COALESCE(B.ORIGEM_TIPO_DOC, '') IN ('PED', 'OS') AND B.ORIGEM_DOC IS NOT "
                                        "NULL) AND "
                                        "CAST(N.DATA_RPS_T1C2 AS DATE) = ? AND TRIM(G.NATUREZA) IN (%1) AND %2")
                             .arg(kNaturezasDaGaveta, s.sql),
            QVariantList { dia.data } + s.valores));
    return total;
}

} // namespace

RegrasDoCaixa RegrasDoCaixa::ler()
{
    RegrasDoCaixa r;
    r.caixaUnico = sim(QStringLiteral("Geral-CaixaUnico"), 1);
    for (const int filial : filiais()) {
        r.porOperador.insert(filial, sim(QStringLiteral("GERAL-CAIXAPOROPERADOR"), filial));
        r.dataFixa.insert(filial, sim(QStringLiteral("Geral-Data_Caixa"), filial));
        r.uf.insert(filial, configuracao(QStringLiteral("EMPRESA-UF"), filial));
    }
    return r;
}

QString DiaDoCaixa::texto() const
{
    return QStringLiteral("caixa de %1 turno %2 (%3%4%5)")
        .arg(dia(data), turno, departamento, filial == 1 ? QString() : QStringLiteral(", filial %1").arg(filial),
            operador.isNull() ? QString() : QStringLiteral(", operador %1").arg(operador.toInt()));
}

bool mesmoRegistro(const DiaDoCaixa& a, const DiaDoCaixa& b, const RegrasDoCaixa& regras)
{
    return a.filial == b.filial && a.departamento == b.departamento
        && (!regras.porOperador.value(a.filial) || a.operador == b.operador);
}

QList<DiaDoCaixa> diasDoCaixa(const RegrasDoCaixa& regras)
{
    QList<DiaDoCaixa> dias;
    for (const Linha& l : linhas(QStringLiteral("SELECT FILIAL, DATA, TURNO, DEPARTAMENTO, OPERADOR, SITUACAO FROM "
                                                "AB_CAIX ORDER BY FILIAL, DEPARTAMENTO, OPERADOR, DATA, TURNO"))) {
        DiaDoCaixa d;
        d.filial = l.at(0).toInt();
        d.data = l.at(1).toDate();
        d.turno = texto(l.at(2));
        d.departamento = texto(l.at(3));
        d.operador = l.at(4).isNull() ? QVariant() : QVariant(l.at(4).toInt());
        d.fechado = texto(l.at(5)) == QLatin1String("F");
        dias << d;
    }
    // Without operators a register's days of several operators (there should be none) still run in one line.
    if (!std::any_of(regras.porOperador.cbegin(), regras.porOperador.cend(), [](bool b) { return b; }))
        std::stable_sort(dias.begin(), dias.end(), [](const DiaDoCaixa& a, const DiaDoCaixa& b) {
            return std::tie(a.filial, a.departamento, a.data, a.turno)
                < std::tie(b.filial, b.departamento, b.data, b.turno);
        });
    return dias;
}

std::optional<Fechamento> fechamentoDoDia(const DiaDoCaixa& dia, const RegrasDoCaixa& regras)
{
    const FiltroDoDia f = linhasDoDia(dia, regras);
    const QList<Linha> l = linhas(
        QStringLiteral("SELECT FIRST 1 C.CHAVE_CAIXA, C.VALOR FROM CAIXA C WHERE C.NUMERO_CONTA = ? AND %1 ORDER BY "
                       "C.CHAVE_CAIXA DESC")
            .arg(f.sql),
        QVariantList { kSaldoDeCaixa } + f.valores);
    if (l.isEmpty())
        return std::nullopt;
    return Fechamento { l.first().at(0).toLongLong(), decimal(l.first().at(1)) };
}

QList<Decimal> saldosAnteriores(const DiaDoCaixa& dia, const RegrasDoCaixa& regras)
{
    const FiltroDoDia f = linhasDoDia(dia, regras);
    QList<Decimal> saldos;
    for (const Linha& l :
        linhas(QStringLiteral("SELECT C.VALOR FROM CAIXA C WHERE C.NUMERO_CONTA = ? AND %1 ORDER BY C.CHAVE_CAIXA")
                   .arg(f.sql),
            QVariantList { kSaldoAnterior } + f.valores))
        saldos << decimal(l.at(0));
    return saldos;
}

MovimentoDoDia movimentoDoDia(const DiaDoCaixa& dia, const RegrasDoCaixa& regras, qint64 fechamento)
{
    MovimentoDoDia m;
    const FiltroDoDia f = linhasDoDia(dia, regras);
    // The cash movements: the carry and the supplies always, the others of the plan of accounts by their type,
    // extra-cash ones (no money of this drawer) left out.
    for (const Linha& l : linhas(
             QStringLiteral("SELECT C.NUMERO_CONTA, T.TIPO, C.EXTRA_CAIXA, C.VALOR FROM CAIXA C LEFT JOIN CONTAS T ON "
                            "T.CONTA = C.NUMERO_CONTA WHERE C.CHAVE_CAIXA <> ? AND %1")
                 .arg(f.sql),
             QVariantList { fechamento } + f.valores)) {
        const int conta = l.at(0).toInt();
        const Decimal v = decimal(l.at(3));
        if (conta == kSaldoAnterior)
            m.saldoAnterior += v;
        if (conta == kSaldoAnterior || conta == kSuprimento) {
            m.entradas += v;
            continue;
        }
        if (texto(l.at(2)) == QLatin1String("S"))
            continue;
        const QString tipo = texto(l.at(1));
        if (tipo == QLatin1String("E"))
            m.entradas += v;
        else if (tipo == QLatin1String("S"))
            m.saidas += v;
    }
    // Sales belong to the shop floor's days (and to an operator's own); a receipt to the day it was booked into, the
    // treasury's too.
    if (dia.departamento == QLatin1String("LOJA") || contaOperador(dia, regras)) {
        m.vendas = vendasEmDinheiro(dia, regras);
        m.entradas += m.vendas;
    }
    const FiltroDoDia r = baixasDoDia(dia, regras, QStringLiteral("D"));
    m.entradas += decimal(
        valor(QStringLiteral("SELECT SUM(D.VALOR_RECEBIDO) FROM DUP_REC D WHERE D.FORMA_PG IN (1, 2, 3) AND ") + r.sql,
            r.valores));
    // Payments in cash or by a client's cheque at sight leave the drawer.
    const FiltroDoDia p = baixasDoDia(dia, regras, QStringLiteral("P"));
    m.saidas += decimal(valor(QStringLiteral("SELECT SUM(T.VALOR_PAGO) FROM DUP_PAG P JOIN DUP_PAG_TIPO_PGTO T ON "
                                             "T.CHAVE_DUP_PAG = P.CHAVE_DUP_PAG WHERE UPPER(T.TIPO_PAGTO) IN ('D', "
                                             "'V') AND ")
            + p.sql,
        p.valores));
    return m;
}

} // namespace pellurix::passeio::verdades
