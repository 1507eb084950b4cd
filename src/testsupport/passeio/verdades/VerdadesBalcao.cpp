#include "testsupport/passeio/verdades/ConsultasVerdades.h"
#include "testsupport/passeio/verdades/GruposVerdades.h"

namespace pellurix::passeio {

using namespace verdades;

namespace {

// Every card charge the network confirmed and did not cancel pays a sale that stands: its coupon closed on the
// workstation's printer and not cancelled there, and the coupon document it was closed for alive. A customer charged
// for a coupon that was cancelled, or that never closed, paid for nothing.
QStringList conferirCartaoComVenda(const ContextoVerdades& contexto)
{
    QStringList falhas;
    for (const CobrancaCartao& c : contexto.cartoes) {
        if (!c.confirmada || c.cancelada)
            continue;
        const QString qual = QStringLiteral("cartão NSU %1 de %2 centavos (cupom %3, estação %4) confirmado pela rede")
                                 .arg(c.nsu, c.centavos, c.documento)
                                 .arg(c.estacao);
        if (!c.chaveDoCupom) {
            falhas << qual + QStringLiteral(" sem cupom fechado na impressora");
            continue;
        }
        const QVariant cancelado
            = valor(QStringLiteral("SELECT CANCELADO FROM VEN_BASIC WHERE CHAVE_TABELA = ? AND TIPO_DOC = 'ECF'"),
                { c.chaveDoCupom });
        if (!cancelado.isValid())
            falhas << qual + QStringLiteral(": o documento %1 do cupom não existe").arg(c.chaveDoCupom);
        else if (texto(cancelado) == QLatin1String("S"))
            falhas << qual + QStringLiteral(": o documento %1 do cupom está cancelado").arg(c.chaveDoCupom);
    }
    return falhas;
}

// Every restaurant table paid is the money of the register day of the day it was paid: its sale counts on its payment
// date, whatever day the table was opened (as a join already books on the day it is made). A table opened before
// midnight and paid after it counted in a register day that had closed, or would be paid into none. A table paid on
// account is settled when its receivables are, on their own days.
QStringList conferirMesaNoDiaPago(const ContextoVerdades&)
{
    QStringList falhas;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT NR_PED_ORC_OS, MESA, DATA_EMISSAO, DATA_QUITACAO FROM VEN_BASIC B WHERE TIPO_DOC = 'PED' AND MESA "
             "IS NOT NULL AND MESA <> '' AND VENDA = 'S' AND CANCELADO = 'N' AND DATA_QUITACAO IS NOT NULL AND "
             "DATA_EMISSAO <> DATA_QUITACAO AND NOT EXISTS (SELECT 1 FROM DUP_REC D WHERE D.CHAVE_TABELA_VENDA = "
             "B.CHAVE_TABELA) ORDER BY CHAVE_TABELA")))
        falhas << QStringLiteral("mesa %1 (%2) paga em %3 conta no caixa de %4")
                      .arg(texto(l.at(1)), texto(l.at(0)), dia(l.at(3).toDate()), dia(l.at(2).toDate()));
    return falhas;
}

// An open table's total, which its screen, its bill and its payment show, is the sum of its lines: a line added,
// changed or taken off, a service charge recalculated or another table's party joined to it moves the total too.
QStringList conferirTotalDaMesa(const ContextoVerdades&)
{
    QStringList falhas;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT VB.NR_PED_ORC_OS, VB.MESA, VB.VR_TOTAL_LIQUIDO, (SELECT COALESCE(SUM(I.VALOR_TOTAL), 0) FROM "
             "VEN_ITENS I WHERE I.CHAVE_TABELA = VB.CHAVE_TABELA) FROM VEN_BASIC VB WHERE VB.MESA IS NOT NULL AND "
             "VB.MESA <> '' AND VB.CANCELADO = 'N' AND VB.DATA_QUITACAO IS NULL AND COALESCE(VB.VR_TOTAL_LIQUIDO, 0) "
             "<> (SELECT COALESCE(SUM(I.VALOR_TOTAL), 0) FROM VEN_ITENS I WHERE I.CHAVE_TABELA = VB.CHAVE_TABELA) "
             "ORDER BY VB.CHAVE_TABELA")))
        falhas << QStringLiteral("mesa %1 (%2) aberta com total %3 e linhas que somam %4")
                      .arg(texto(l.at(1)), texto(l.at(0)), reais(decimal(l.at(2))), reais(decimal(l.at(3))));
    return falhas;
}

} // namespace

QList<Verdade> verdadesDoBalcao()
{
    return { { QStringLiteral("cartao.confirmado_com_venda"), {}, conferirCartaoComVenda },
        { QStringLiteral("mesas.dinheiro_no_dia_pago"), {}, conferirMesaNoDiaPago },
        { QStringLiteral("mesas.total_das_linhas"), {}, conferirTotalDaMesa } };
}

} // namespace pellurix::passeio
