#include "testsupport/passeio/verdades/ConsultasVerdades.h"
#include "testsupport/passeio/verdades/Donas.h"
#include "testsupport/passeio/verdades/GruposVerdades.h"

namespace pellurix::passeio {

using namespace verdades;

namespace {

// A purchase's plan is its payables grid (paid by "P - Duplicata") or its cheques (paid by "C - Cheque"), stored as
// the payables and the bank debits themselves: they exist for those purchases and nowhere else, not for a purchase
// order, a purchase paid in cash or by later invoice, nor a purchase deleted.
QStringList conferirPagarDasCompras()
{
    QStringList falhas;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT P.NUMERO_DOC, P.NUMERO_COMPRA, C.TIPO, C.TIPO_PGTO FROM DUP_PAG P LEFT JOIN COM_BASIC C ON "
             "C.CHAVE_COMPRA = P.NUMERO_COMPRA WHERE COALESCE(P.NUMERO_COMPRA, 0) > 0 AND (C.CHAVE_COMPRA IS NULL OR "
             "C.TIPO = 'OC' OR COALESCE(C.TIPO_PGTO, '') <> 'P') ORDER BY P.CHAVE_DUP_PAG")))
        falhas << (l.at(2).isNull() && l.at(3).isNull()
                ? QStringLiteral("duplicata a pagar %1 da compra %2, que não existe")
                      .arg(texto(l.at(0)), texto(l.at(1)))
                : QStringLiteral("duplicata a pagar %1 da compra %2 (%3, pagamento \"%4\")")
                      .arg(texto(l.at(0)), texto(l.at(1)), texto(l.at(2)), texto(l.at(3))));
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT M.NUMERO_DOC, M.NUMERO_COMPRA FROM MOV_BANC M LEFT JOIN COM_BASIC C ON C.CHAVE_COMPRA = "
             "M.NUMERO_COMPRA WHERE COALESCE(M.NUMERO_COMPRA, 0) > 0 AND (C.CHAVE_COMPRA IS NULL OR C.TIPO = 'OC' OR "
             "COALESCE(C.TIPO_PGTO, '') <> 'C') ORDER BY M.CHAVE_MOV_BANC")))
        falhas << QStringLiteral("cheque %1 no extrato pela compra %2, que não é paga em cheque")
                      .arg(texto(l.at(0)), texto(l.at(1)));
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT C.CHAVE_COMPRA, C.NUMERO_DOC, C.TIPO_PGTO FROM COM_BASIC C WHERE COALESCE(C.TIPO, '') <> 'OC' AND "
             "((C.TIPO_PGTO = 'P' AND NOT EXISTS (SELECT 1 FROM DUP_PAG P WHERE P.NUMERO_COMPRA = C.CHAVE_COMPRA)) OR "
             "(C.TIPO_PGTO = 'C' AND NOT EXISTS (SELECT 1 FROM MOV_BANC M WHERE M.NUMERO_COMPRA = C.CHAVE_COMPRA))) "
             "ORDER BY C.CHAVE_COMPRA")))
        falhas << QStringLiteral("compra %1 (NF %2) paga \"%3\" sem %4")
                      .arg(texto(l.at(0)), texto(l.at(1)), texto(l.at(2)),
                          texto(l.at(2)) == QLatin1String("P") ? QStringLiteral("duplicatas a pagar")
                                                               : QStringLiteral("cheques no extrato"));
    return falhas;
}

// No amount paid is negative: not a payable's, not a payment form's; no discount above what was owed.
QStringList conferirSemPagamentoNegativo()
{
    QStringList falhas;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT P.NUMERO_DOC, P.VALOR, P.ACRESCIMOS, P.DESCONTOS, P.VALOR_PAGO FROM DUP_PAG P WHERE "
             "COALESCE(P.VALOR_PAGO, 0) < 0 OR COALESCE(P.DESCONTOS, 0) > COALESCE(P.VALOR, 0) + "
             "COALESCE(P.ACRESCIMOS, 0) OR EXISTS (SELECT 1 FROM DUP_PAG_TIPO_PGTO T WHERE T.CHAVE_DUP_PAG = "
             "P.CHAVE_DUP_PAG AND T.VALOR_PAGO < 0) ORDER BY P.CHAVE_DUP_PAG")))
        falhas << QStringLiteral("duplicata a pagar %1 de %2 (acréscimos %3, descontos %4) paga com %5")
                      .arg(texto(l.at(0)), reais(decimal(l.at(1))), reais(decimal(l.at(2))), reais(decimal(l.at(3))),
                          reais(decimal(l.at(4))));
    return falhas;
}

// A payment is what was owed (value + surcharges - discounts), and its forms add up to it; an open payable has
// no payment and no forms.
QStringList conferirFormasDoPagamento()
{
    QStringList falhas;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT P.NUMERO_DOC, P.SITUACAO, P.VALOR, P.ACRESCIMOS, P.DESCONTOS, P.VALOR_PAGO, (SELECT "
             "SUM(T.VALOR_PAGO) "
             "FROM DUP_PAG_TIPO_PGTO T WHERE T.CHAVE_DUP_PAG = P.CHAVE_DUP_PAG), (SELECT COUNT(*) FROM "
             "DUP_PAG_TIPO_PGTO T WHERE T.CHAVE_DUP_PAG = P.CHAVE_DUP_PAG), P.DATA_PAGAMENTO FROM DUP_PAG P ORDER BY "
             "P.CHAVE_DUP_PAG"))) {
        const QString numero = texto(l.at(0));
        const Decimal pago = decimal(l.at(5));
        if (texto(l.at(1)) != QLatin1String("Q")) {
            if (l.at(7).toInt() > 0 || !pago.isZero() || !l.at(8).isNull())
                falhas << QStringLiteral("duplicata a pagar %1 aberta com pagamento de %2 em %3 forma(s)")
                              .arg(numero, reais(pago), texto(l.at(7)));
            continue;
        }
        const Decimal devido = decimal(l.at(2)) + decimal(l.at(3)) - decimal(l.at(4));
        if (pago != devido)
            falhas << QStringLiteral("duplicata a pagar %1: pago %2, devido %3 + acréscimos %4 - descontos %5 = %6")
                          .arg(numero, reais(pago), reais(decimal(l.at(2))), reais(decimal(l.at(3))),
                              reais(decimal(l.at(4))), reais(devido));
        if (decimal(l.at(6)) != pago)
            falhas << QStringLiteral("duplicata a pagar %1: pago %2, as formas de pagamento somam %3")
                          .arg(numero, reais(pago), reais(decimal(l.at(6))));
    }
    return falhas;
}

// What a bank movement of payments paid is what the payables it paid say (a batch's debit, named by the row of its form
// in every payable of the batch): the debit of their sum.
QStringList conferirDebitosDasFormas()
{
    QStringList falhas;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT F.CHAVE_MOV_BANC, SUM(F.VALOR_PAGO), LIST(TRIM(P.NUMERO_DOC), ', '), MAX(M.DEBITO_CREDITO), "
             "MAX(M.VALOR), COUNT(M.CHAVE_MOV_BANC) FROM DUP_PAG_TIPO_PGTO F JOIN DUP_PAG P ON P.CHAVE_DUP_PAG = "
             "F.CHAVE_DUP_PAG LEFT JOIN MOV_BANC M ON M.CHAVE_MOV_BANC = F.CHAVE_MOV_BANC WHERE F.CHAVE_MOV_BANC > 0 "
             "GROUP BY F.CHAVE_MOV_BANC ORDER BY F.CHAVE_MOV_BANC"))) {
        // One gone from the ledger is banco.movimento_das_baixas's.
        if (l.at(5).toInt() > 0 && (texto(l.at(3)) != QLatin1String("D") || decimal(l.at(4)) != decimal(l.at(1))))
            falhas << QStringLiteral("débito bancário %1 é %2 %3; o pagamento de %4 soma %5")
                          .arg(texto(l.at(0)), texto(l.at(3)), reais(decimal(l.at(4))), texto(l.at(2)),
                              reais(decimal(l.at(1))));
    }
    return falhas;
}

// What a client's post-dated cheque passed on to a supplier paid is what the payables it paid say: the whole cheque,
// given to their supplier (settled "B"), worth the sum of their rows of it.
QStringList conferirChequesDasFormas()
{
    QStringList falhas;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT F.CHAVE_CHEQ_PRE, SUM(F.VALOR_PAGO), LIST(TRIM(P.NUMERO_DOC), ', '), MAX(C.VALOR_CHEQ), "
             "MAX(C.SITUACAO), MAX(C.CODIGO_FORNEC), MIN(P.CODIGO_FORNECEDOR), MAX(P.CODIGO_FORNECEDOR), "
             "COUNT(C.CHAVE_CHEQ_PRE) FROM DUP_PAG_TIPO_PGTO F JOIN DUP_PAG P ON P.CHAVE_DUP_PAG = F.CHAVE_DUP_PAG "
             "LEFT JOIN CHEQ_PRE C ON C.CHAVE_CHEQ_PRE = F.CHAVE_CHEQ_PRE WHERE F.CHAVE_CHEQ_PRE > 0 GROUP BY "
             "F.CHAVE_CHEQ_PRE ORDER BY F.CHAVE_CHEQ_PRE"))) {
        const QString cheque = texto(l.at(0));
        const QString pagas = texto(l.at(2));
        if (l.at(8).toInt() == 0) {
            falhas << QStringLiteral("cheque de cliente %1 do pagamento de %2 não existe").arg(cheque, pagas);
            continue;
        }
        if (decimal(l.at(3)) != decimal(l.at(1)))
            falhas << QStringLiteral("cheque de cliente %1 de %2; o pagamento de %3 soma %4")
                          .arg(cheque, reais(decimal(l.at(3))), pagas, reais(decimal(l.at(1))));
        if (texto(l.at(4)) != QLatin1String("B") || l.at(5).toInt() != l.at(6).toInt()
            || l.at(6).toInt() != l.at(7).toInt())
            falhas << QStringLiteral("cheque de cliente %1 que pagou %2 está na situação \"%3\" com o fornecedor %4")
                          .arg(cheque, pagas, texto(l.at(4)), texto(l.at(5)));
    }
    return falhas;
}

} // namespace

QList<Verdade> verdadesDoPagar()
{
    return {
        { QStringLiteral("pagar.das_compras"), {}, [](const ContextoVerdades&) { return conferirPagarDasCompras(); } },
        { QStringLiteral("pagar.sem_negativo"), {},
            [](const ContextoVerdades&) { return conferirSemPagamentoNegativo(); } },
        { QStringLiteral("pagar.formas_somam"), {},
            [](const ContextoVerdades&) { return conferirFormasDoPagamento(); } },
        { QStringLiteral("pagar.debito_das_formas"), {},
            [](const ContextoVerdades&) { return conferirDebitosDasFormas(); } },
        { QStringLiteral("pagar.cheque_das_formas"), {},
            [](const ContextoVerdades&) { return conferirChequesDasFormas(); } },
    };
}

} // namespace pellurix::passeio
