#include "testsupport/mes/ConferenciasDoMes.h"

#include "shared/data/SqlGenerico.h"

#include <QSqlQuery>

namespace pellurix::mes {

namespace {

QString dataCurta(const QDate& dia)
{
    return dia.toString(QStringLiteral("dd/MM"));
}

QString dinheiro(const Decimal& valor)
{
    return valor.toString(2);
}

} // namespace

QStringList conferirNotasDasVendas(const ResultadoMes& mes, const teste::SefazTeste& sefaz)
{
    QStringList falhas;
    for (const DiaDoMes& dia : mes.dias) {
        for (const VendaFeita& venda : dia.vendas) {
            QSqlQuery q = Executa_Select(
                QStringLiteral("SELECT N.CHAVE_NFE FROM VEN_BASIC P JOIN VEN_BASIC B ON B.ORIGEM_DOC = P.NR_PED_ORC_OS "
                               "AND B.TIPO_DOC = 'NFC' JOIN VEN_NF N ON N.CHAVE_TABELA = B.CHAVE_TABELA WHERE "
                               "P.CHAVE_TABELA = ? AND N.STATUS_NF = '100'"),
                { venda.pedido });
            QStringList chaves;
            while (q.next())
                chaves << q.value(0).toString().trimmed();
            if (chaves.size() != 1) {
                falhas << QStringLiteral("pedido %1 de %2 (%3) tem %4 NFC-e autorizada(s)")
                              .arg(venda.pedido)
                              .arg(dataCurta(dia.dia), nomeForma(venda.forma))
                              .arg(chaves.size());
                continue;
            }
            if (sefaz.situacao(chaves.first()) != 100)
                falhas << QStringLiteral("a SEFAZ não tem a NFC-e %1 do pedido %2 como autorizada")
                              .arg(chaves.first())
                              .arg(venda.pedido);
        }
    }
    return falhas;
}

QStringList conferirNumeracaoNFCe()
{
    QStringList falhas;
    QSqlQuery q
        = Executa_Select(QStringLiteral("SELECT FILIAL, SERIE_NF, NR_NF, COUNT(*) FROM VEN_BASIC WHERE TIPO_DOC = "
                                        "'NFC' GROUP BY FILIAL, SERIE_NF, NR_NF HAVING COUNT(*) > 1"));
    while (q.next())
        falhas << QStringLiteral("NFC-e número %1 da série %2 (filial %3) usado %4 vezes")
                      .arg(q.value(2).toString(), q.value(1).toString(), q.value(0).toString(), q.value(3).toString());
    return falhas;
}

QStringList conferirCaixaDosDias(const ResultadoMes& mes)
{
    QStringList falhas;
    const DiaDoMes* anterior = nullptr;
    for (const DiaDoMes& dia : mes.dias) {
        Decimal porForma[kFormasPagamento];
        for (const VendaFeita& venda : dia.vendas)
            porForma[int(venda.forma)] += venda.total;
        // The till takes the cash and the post-dated cheques received (they stay in the drawer until deposited).
        const Decimal vendasEmDinheiro = porForma[int(FormaPagamento::Dinheiro)];
        const Decimal chequesPre = porForma[int(FormaPagamento::ChequePre)];
        const CaixaDoDia& c = dia.caixa;
        const Decimal esperado = c.saldoAnterior + c.suprimento + vendasEmDinheiro + chequesPre - c.sangria;
        if (esperado != c.saldoFechado)
            falhas << QStringLiteral(
                "caixa de %1 fechado com %2; saldo anterior %3 + suprimento %4 + vendas em dinheiro "
                "%5 + cheques pré %6 - sangria %7 = %8 (cartão %9, boleto %10)")
                          .arg(dataCurta(dia.dia), dinheiro(c.saldoFechado), dinheiro(c.saldoAnterior),
                              dinheiro(c.suprimento), dinheiro(vendasEmDinheiro), dinheiro(chequesPre),
                              dinheiro(c.sangria))
                          .arg(dinheiro(esperado), dinheiro(porForma[int(FormaPagamento::Cartao)]),
                              dinheiro(porForma[int(FormaPagamento::Boleto)]));
        if (anterior && anterior->caixa.saldoFechado != c.saldoAnterior)
            falhas << QStringLiteral("caixa de %1 abriu com %2, mas o dia anterior fechou com %3")
                          .arg(dataCurta(dia.dia), dinheiro(c.saldoAnterior), dinheiro(anterior->caixa.saldoFechado));
        anterior = &dia;
    }
    return falhas;
}

} // namespace pellurix::mes
