#include "finance/cash/FechamentoCaixa.h"
#include "shared/core/Sessao.h"
#include "testsupport/passeio/verdades/ConsultasVerdades.h"
#include "testsupport/passeio/verdades/DiasDeCaixa.h"
#include "testsupport/passeio/verdades/Donas.h"
#include "testsupport/passeio/verdades/GruposVerdades.h"

#include <QHash>
#include <QRegularExpression>

namespace pellurix::passeio {

using namespace verdades;

namespace {

// The audit lines (AUDITOR) are the record of who did what and in which order: their keys come from one generator,
// drawn inside each writing unit of work.
struct Evento {
    qint64 codigo = 0;
    int usuario = 0;
};

// The last settlement each document number had, unless a cancellation of it came after: the audit lines whose text
// starts with one of `baixou` or with `cancelou`, followed by the number (up to a comma or the authoriser's tag).
QHash<QString, Evento> ultimasBaixas(const QStringList& baixou, const QString& cancelou)
{
    static const QRegularExpression numero(QStringLiteral("^(\\S+?)(,| \\(AUTORIZADOR=|$)"));
    const QStringList prefixos = baixou + QStringList { cancelou };
    QStringList condicoes;
    QVariantList valores;
    for (const QString& p : prefixos) {
        condicoes << QStringLiteral("HISTORICO STARTING WITH ?");
        valores << p;
    }
    QHash<QString, Evento> baixas;
    for (const Linha& l :
        linhas(QStringLiteral("SELECT CODIGO, USUARIO, HISTORICO FROM AUDITOR WHERE %1 ORDER BY CODIGO")
                   .arg(condicoes.join(QStringLiteral(" OR "))),
            valores)) {
        const QString historico = texto(l.at(2));
        for (const QString& p : prefixos) {
            if (!historico.startsWith(p))
                continue;
            const QRegularExpressionMatch m = numero.match(historico.mid(p.size()));
            if (!m.hasMatch())
                break;
            if (p == cancelou)
                baixas.remove(m.captured(1));
            else
                baixas.insert(m.captured(1), { l.at(0).toLongLong(), l.at(1).toInt() });
            break;
        }
    }
    return baixas;
}

// Where registers run per operator, every receipt and payment of the drawer went into the register of the user who
// made it (the audit line of its settlement names him): never another cashier's drawer. A receivable settled in a
// batch is named by the batch's line; a payable whose number several payables share, or that its settlement's line
// does not name (one of a batch), is not judged.
QStringList conferirBaixasDoOperador()
{
    const RegrasDoCaixa regras = RegrasDoCaixa::ler();
    QStringList falhas;
    const auto porOperador = [&](int filial) { return regras.porOperador.value(regras.filialDoCaixa(filial)); };
    // "NR 12, Historico ..." for one document, "Nrs 12" for a batch (named by its first).
    const QHash<QString, Evento> receber = ultimasBaixas(
        { QStringLiteral("BAIXOU CONTAS A RECEBER NR "), QStringLiteral("BAIXOU CONTAS A RECEBER Nrs ") },
        QStringLiteral("CANCELOU A BAIXA DA DUPLICATA NRO. "));
    QHash<qint64, QStringList> lotes;
    const QList<Linha> baixasReceber = linhas(QStringLiteral(
        "SELECT NUMERO_DUPLIC, FILIAL, OPERADOR_CAIXA, LOTE_BAIXA FROM DUP_REC WHERE DATA_PAGAMENTO IS NOT NULL AND "
        "TURNO_CAIXA IS NOT NULL AND FORMA_PG IN (1, 2, 3) AND COALESCE(VALOR_RECEBIDO, 0) <> 0 ORDER BY ORDEM"));
    for (const Linha& l : baixasReceber) {
        if (!l.at(3).isNull())
            lotes[l.at(3).toLongLong()] << texto(l.at(0));
    }
    for (const Linha& l : baixasReceber) {
        if (!porOperador(l.at(1).toInt()))
            continue;
        const QStringList doLote
            = l.at(3).isNull() ? QStringList { texto(l.at(0)) } : lotes.value(l.at(3).toLongLong());
        std::optional<Evento> baixa;
        for (const QString& n : doLote) {
            const auto it = receber.constFind(n);
            if (it != receber.cend() && (!baixa || it->codigo > baixa->codigo))
                baixa = *it;
        }
        if (baixa && (l.at(2).isNull() || l.at(2).toInt() != baixa->usuario))
            falhas << QStringLiteral("recebimento do documento %1 no caixa do operador %2, mas baixado pelo usuário %3")
                          .arg(texto(l.at(0)), l.at(2).isNull() ? QStringLiteral("nenhum") : texto(l.at(2)))
                          .arg(baixa->usuario);
    }
    const QHash<QString, Evento> pagas = ultimasBaixas({ QStringLiteral("BAIXOU DUPLICATA A PAGAR NRO. ") },
        QStringLiteral("CANCELOU BAIXA DA DUPLICATA A PAGAR NRO. "));
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT P.NUMERO_DOC, P.FILIAL, P.OPERADOR_CAIXA FROM DUP_PAG P WHERE P.DATA_PAGAMENTO IS NOT NULL AND "
             "P.TURNO_CAIXA IS NOT NULL AND EXISTS (SELECT 1 FROM DUP_PAG_TIPO_PGTO T WHERE T.CHAVE_DUP_PAG = "
             "P.CHAVE_DUP_PAG AND UPPER(T.TIPO_PAGTO) IN ('D', 'V')) AND (SELECT COUNT(*) FROM DUP_PAG O WHERE "
             "O.NUMERO_DOC = P.NUMERO_DOC) = 1 ORDER BY P.CHAVE_DUP_PAG"))) {
        const auto baixa = pagas.constFind(texto(l.at(0)));
        if (!porOperador(l.at(1).toInt()) || baixa == pagas.cend())
            continue;
        if (l.at(2).isNull() || l.at(2).toInt() != baixa->usuario)
            falhas << QStringLiteral("pagamento do documento %1 no caixa do operador %2, mas baixado pelo usuário %3")
                          .arg(texto(l.at(0)), l.at(2).isNull() ? QStringLiteral("nenhum") : texto(l.at(2)))
                          .arg(baixa->usuario);
    }
    return falhas;
}

// The statement is computed for the register branch of the session: the check moves it to the day's branch and back.
class FilialDaSessao {
public:
    explicit FilialDaSessao(int filial)
        : m_anterior(sessao().iCodigoFilial)
    {
        sessao().iCodigoFilial = filial;
    }
    ~FilialDaSessao() { sessao().iCodigoFilial = m_anterior; }
    FilialDaSessao(const FilialDaSessao&) = delete;
    FilialDaSessao& operator=(const FilialDaSessao&) = delete;

private:
    int m_anterior;
};

// Each closed day's statement, as the program's own statement routine computes it now (the closing's own routine,
// which counts the closing row as an exit), still comes to the closing stored: what the statement counts in a closed
// day never changes afterwards.
QStringList conferirDemonstrativos()
{
    const RegrasDoCaixa regras = RegrasDoCaixa::ler();
    QStringList falhas;
    for (const DiaDoCaixa& d : diasDoCaixa(regras)) {
        if (!d.fechado)
            continue;
        const std::optional<Fechamento> fechamento = fechamentoDoDia(d, regras);
        if (!fechamento)
            continue;
        Decimal saldo;
        {
            const FilialDaSessao filial(d.filial);
            saldo = Saldo_Dia_Caixa(DiaDeCaixa { d.data, d.turno, d.departamento,
                regras.porOperador.value(d.filial) && !d.operador.isNull() ? QString::number(d.operador.toInt())
                                                                           : QString() });
        }
        if (!saldo.isZero())
            falhas << QStringLiteral("%1: o demonstrativo do programa dá %2, mas o fechamento gravado é %3")
                          .arg(d.texto(), reais(saldo + fechamento->valor), reais(fechamento->valor));
    }
    return falhas;
}

// Every order sold was stamped with the shift of the register day its save took: that day was open when the save
// wrote (its first audit line, "INC PED <number>, ..."), so no later day of its register had carried it yet, which
// would have taken it closed first. The openings' audit lines ("ABERTURA DE CAIXA DT <date> OP. <operator> TURNO
// <shift> DEP <department>") say when each day was opened. A shift stamped that its register never had ("01" given
// when none was open) is stamped outside any day. An alteration that adds items writes the same audit line: an order an
// earlier release saved, which left none, is known by its save's line of its own date only.
QStringList conferirTurnosDasVendas()
{
    const RegrasDoCaixa regras = RegrasDoCaixa::ler();
    static const QRegularExpression abertura(
        QStringLiteral("^ABERTURA DE CAIXA DT (\\d\\d/\\d\\d/\\d{4}) OP\\. (\\d*) TURNO (\\S+) DEP (\\S+)"));
    // The register's key: branch, department (five letters, as the line keeps it) and the operator per operator.
    const auto registro = [&](int filial, const QString& departamento, const QVariant& operador) {
        const int f = regras.filialDoCaixa(filial);
        return QStringLiteral("%1|%2|%3")
            .arg(f)
            .arg(departamento.left(5), regras.porOperador.value(f) && !operador.isNull() ? texto(operador) : QString());
    };
    QHash<QString, qint64> aberturas; // register|date|shift -> the latest opening's audit key
    for (const Linha& l : linhas(QStringLiteral("SELECT CODIGO, FILIAL, HISTORICO FROM AUDITOR WHERE HISTORICO "
                                                "STARTING WITH 'ABERTURA DE CAIXA DT ' ORDER BY CODIGO"))) {
        const QRegularExpressionMatch m = abertura.match(texto(l.at(2)));
        if (!m.hasMatch())
            continue;
        const QVariant operador = m.captured(2).isEmpty() ? QVariant() : QVariant(m.captured(2).toInt());
        aberturas.insert(registro(l.at(1).toInt(), m.captured(4), operador) + QLatin1Char('|')
                + QDate::fromString(m.captured(1), QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate)
                + QLatin1Char('|') + m.captured(3),
            l.at(0).toLongLong());
    }
    // Each register's days in order, to find the one after a sale's.
    QHash<QString, QList<DiaDoCaixa>> dias;
    for (const DiaDoCaixa& d : diasDoCaixa(regras))
        dias[registro(d.filial, d.departamento, d.operador)] << d;
    QStringList falhas;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT B.NR_PED_ORC_OS, B.FILIAL, B.DATA_EMISSAO, COALESCE(NULLIF(TRIM(B.TURNO), ''), '01'), "
             "B.CODIGO_VENDEDOR, (SELECT MIN(A.CODIGO) FROM AUDITOR A WHERE A.HISTORICO STARTING WITH 'INC PED ' || "
             "TRIM(B.NR_PED_ORC_OS) || ',' AND A.DATA = B.DATA_EMISSAO) FROM VEN_BASIC B WHERE B.TIPO_DOC = 'PED' "
             "ORDER BY "
             "B.CHAVE_TABELA"))) {
        const int filial = regras.filialDoCaixa(l.at(1).toInt());
        if (l.at(5).isNull() || !regras.dataFixa.value(filial))
            continue;
        const QDate data = l.at(2).toDate();
        const QString turno = texto(l.at(3));
        // Per operator the seller's own register, in whichever department; else the shop floor's.
        QList<DiaDoCaixa> doRegistro;
        for (auto it = dias.cbegin(); it != dias.cend(); ++it) {
            const DiaDoCaixa& primeiro = it.value().first();
            const bool dele = regras.porOperador.value(filial)
                ? primeiro.filial == filial && !primeiro.operador.isNull()
                    && primeiro.operador.toInt() == l.at(4).toInt()
                : primeiro.filial == filial && primeiro.departamento == QLatin1String("LOJA");
            if (dele)
                doRegistro += it.value();
        }
        const auto doDia = std::find_if(doRegistro.cbegin(), doRegistro.cend(),
            [&](const DiaDoCaixa& d) { return d.data == data && d.turno == turno; });
        if (doDia == doRegistro.cend()) {
            falhas << QStringLiteral("venda %1 do turno %2 de %3, que o caixa não teve")
                          .arg(texto(l.at(0)), turno, dia(data));
            continue;
        }
        const auto seguinte = std::next(doDia);
        if (seguinte == doRegistro.cend() || !mesmoRegistro(*seguinte, *doDia, regras))
            continue;
        const qint64 abriu = aberturas.value(registro(seguinte->filial, seguinte->departamento, seguinte->operador)
            + QLatin1Char('|') + seguinte->data.toString(Qt::ISODate) + QLatin1Char('|') + seguinte->turno);
        if (abriu && l.at(5).toLongLong() > abriu)
            falhas << QStringLiteral("venda %1 gravada no turno %2 de %3 depois de aberto o %4, que o levou fechado")
                          .arg(texto(l.at(0)), turno, verdades::dia(data), seguinte->texto());
    }
    return falhas;
}

} // namespace

QList<Verdade> verdadesDosTurnos()
{
    return {
        { QStringLiteral("caixa.baixa_no_caixa_de_quem_baixou"), {},
            [](const ContextoVerdades&) { return conferirBaixasDoOperador(); } },
        // Each closed shift reads as it closed: a sale altered then cancelled, or cancelled by its NFC-e, keeps
        // counting there.
        { QStringLiteral("caixa.demonstrativo_do_fechamento"), {},
            [](const ContextoVerdades&) { return conferirDemonstrativos(); } },
        // A sale stamped with the shift its unit took: never "01" for want of an open one, never a shift closed and
        // carried.
        { QStringLiteral("vendas.turno_do_dia_tomado"), {},
            [](const ContextoVerdades&) { return conferirTurnosDasVendas(); } },
    };
}

} // namespace pellurix::passeio
