#include "testsupport/passeio/verdades/ConsultasVerdades.h"
#include "testsupport/passeio/verdades/Donas.h"
#include "testsupport/passeio/verdades/GruposVerdades.h"

#include <QMap>
#include <QSet>
#include <algorithm>

namespace pellurix::passeio {

using namespace verdades;

namespace {

// The payment natures whose plan lines an order, an NF-e or an NFS-e turns into receivables; a service order's
// closing turns every nature but cash and cheques into one.
const QString kNaturezasDeTitulo = QStringLiteral("'BOLETO', 'ACUMULATIVO', 'PROMISSORIA', 'CARNE'");
const QString kNaturezasSemTituloNaOS = QStringLiteral("'DINHEIRO', 'CHEQ VISTA', 'CHEQ PRE'");

// A sale's own receivables (alias D): a balance a partial settlement left, and a client's credit from a return,
// are receivables of the settlement and of the return, not of the plan.
QString titulosDoPlano()
{
    return QStringLiteral("D.VALOR >= 0 AND D.NUMERO_DUPLIC NOT STARTING WITH 'DIF' AND NOT EXISTS (SELECT 1 FROM "
                          "DUP_REC O WHERE O.ORDEM_DIF_GERADA = D.ORDEM)");
}

struct Venda {
    qint64 chave = 0;
    QString numero;
    QString tipo;
    Decimal titulos; // what its plan lines of receivable natures add up to
    Decimal cheques; // ... of the nature "CHEQ PRE"
    bool semTitulos = false; // its receivables went to the NF-e made from it
    bool deNFeCancelada = false; // an NF-e made from it was cancelled (and none lives)
    // A coupon's NF-e (CFOP 5,929/6,929), or an order only such NF-e were made of: the NF-e bills nothing the sale
    // billed already, so the order keeps its receivables and the NF-e holds none.
    bool deNFeDeCupom = false;
};

// The sales a check of the plan's receivables reads.
enum class GrupoDoPlano { Proprias, DeNFeCancelada, DeNFeDeCupom };

// An NF-e (alias N, its VEN_NF row F) that covers a coupon's goods.
const QString kNFeDeCupom = QStringLiteral(
    "(COALESCE(F.NATUREZA_OP, 0) IN (5.929, 6.929) OR EXISTS (SELECT 1 FROM VEN_ITENS I WHERE I.CHAVE_TABELA = "
    "N.CHAVE_TABELA AND I.CFOP_ITENS IN ('5,929', '6,929', '5.929', '6.929')))");

// The documents whose plan creates receivables: live orders, closed service orders, live NF-e and NFS-e (those
// of a branch that never creates receivables left out).
QList<Venda> vendasComPlano()
{
    QList<Venda> vendas;
    for (const Linha& l :
        linhas(QStringLiteral(
            "SELECT B.CHAVE_TABELA, B.NR_PED_ORC_OS, B.TIPO_DOC, (SELECT SUM(ROUND(P.VALOR, 2)) FROM VEN_PLANO P JOIN "
            "PLANOS_PG G ON G.CODIGO_PLANO = P.CODIGO_PLANO WHERE P.CHAVE_TABELA = B.CHAVE_TABELA AND IIF(B.TIPO_DOC "
            "= 'OS', TRIM(G.NATUREZA) NOT IN (%1), TRIM(G.NATUREZA) IN (%2))), (SELECT SUM(ROUND(P.VALOR, 2)) FROM "
            "VEN_PLANO P JOIN PLANOS_PG G ON G.CODIGO_PLANO = P.CODIGO_PLANO WHERE P.CHAVE_TABELA = B.CHAVE_TABELA "
            "AND TRIM(G.NATUREZA) = 'CHEQ PRE'), (SELECT COUNT(*) FROM VEN_BASIC N JOIN VEN_NF F ON F.CHAVE_TABELA = "
            "N.CHAVE_TABELA WHERE N.TIPO_DOC = 'NF' AND COALESCE(N.CANCELADO, 'N') <> 'S' AND "
            "COALESCE(TRIM(F.STATUS_NF), '') NOT IN ('101', '135', '151', '155', '102', '206', '256', '563', '110', "
            "'205', '301', '302', '303') AND (N.ORIGEM_DOC = B.NR_PED_ORC_OS OR F.PEDIDO_RECUPERADO = "
            "B.CHAVE_TABELA) AND NOT %3), "
            "(SELECT COUNT(*) FROM VEN_BASIC N JOIN VEN_NF F ON F.CHAVE_TABELA = N.CHAVE_TABELA WHERE N.TIPO_DOC = "
            "'NF' "
            "AND (COALESCE(N.CANCELADO, 'N') = 'S' OR COALESCE(TRIM(F.STATUS_NF), '') IN ('101', '135', '151', '155')) "
            "AND (N.ORIGEM_DOC = B.NR_PED_ORC_OS OR F.PEDIDO_RECUPERADO = B.CHAVE_TABELA)), "
            "(SELECT COUNT(*) FROM VEN_BASIC N JOIN VEN_NF F ON F.CHAVE_TABELA = N.CHAVE_TABELA WHERE N.TIPO_DOC = "
            "'NF' AND COALESCE(N.CANCELADO, 'N') <> 'S' AND COALESCE(TRIM(F.STATUS_NF), '') NOT IN ('101', '135', "
            "'151', '155', '102', '206', '256', '563', '110', '205', '301', '302', '303') AND (N.CHAVE_TABELA = "
            "B.CHAVE_TABELA OR N.ORIGEM_DOC = B.NR_PED_ORC_OS OR F.PEDIDO_RECUPERADO = B.CHAVE_TABELA) AND %3) "
            "FROM VEN_BASIC B WHERE "
            "COALESCE(B.CANCELADO, 'N') <> 'S' AND B.NR_PED_ORC_OS NOT STARTING WITH "
            "'INUTILIZAR' AND ((B.TIPO_DOC = 'PED' AND B.VENDA = 'S') OR (B.TIPO_DOC = 'OS' AND B.STATUS IN ('F', "
            "'Q')) OR (B.TIPO_DOC = 'NF' AND EXISTS (SELECT 1 FROM VEN_NF F WHERE F.CHAVE_TABELA = B.CHAVE_TABELA "
            "AND COALESCE(TRIM(F.STATUS_NF), '') NOT IN ('101', '135', '151', '155', '102', '206', '256', '563', "
            "'110', '205', '301', '302', '303'))) OR (B.TIPO_DOC = 'NFS' AND NOT EXISTS (SELECT 1 FROM VEN_NFS_T1 T "
            "WHERE T.CHAVE_TABELA_T1C1 = B.CHAVE_TABELA AND T.STATUS_T1C44 = 'C'))) AND NOT EXISTS (SELECT 1 FROM "
            "DUP_REC_PED R WHERE R.NUMERO_PED = B.CHAVE_TABELA) ORDER BY B.CHAVE_TABELA")
                   .arg(kNaturezasSemTituloNaOS, kNaturezasDeTitulo, kNFeDeCupom))) {
        Venda v;
        v.chave = l.at(0).toLongLong();
        v.numero = texto(l.at(1));
        v.tipo = texto(l.at(2));
        v.titulos = decimal(l.at(3));
        v.cheques = decimal(l.at(4));
        const bool nota = v.tipo == QLatin1String("NF");
        v.semTitulos = !nota && l.at(5).toInt() > 0;
        v.deNFeDeCupom = !v.semTitulos && l.at(7).toInt() > 0;
        v.deNFeCancelada = !nota && !v.semTitulos && !v.deNFeDeCupom && l.at(6).toInt() > 0;
        vendas << v;
    }
    return vendas;
}

QMap<qint64, Decimal> somaPorVenda(const QString& sql)
{
    QMap<qint64, Decimal> somas;
    for (const Linha& l : linhas(sql))
        somas.insert(l.at(0).toLongLong(), decimal(l.at(1)));
    return somas;
}

// The receivables of each saved order, closed service order, NF-e and NFS-e add up to its plan lines whose nature
// creates them (an order taken over by an NF-e keeps none: the NF-e holds them); no sale holds more pre-dated
// cheques than its plan's lines of that nature (the cheques are typed when the till or the closing takes them).
// `grupo`: the orders an NF-e was made of and cancelled (they owe through their own receivables again), the coupons'
// NF-e and the orders they were made of, or every other sale.
QStringList conferirTitulosDoPlano(GrupoDoPlano grupo)
{
    QSet<int> semTitulos; // branches that never create receivables
    for (const int filial : filiais()) {
        if (configuracao(QStringLiteral("Geral-NuncaGerarContasReceber"), filial) == QLatin1String("S"))
            semTitulos.insert(filial);
    }
    const QMap<qint64, Decimal> titulos = somaPorVenda(QStringLiteral(
        "SELECT D.CHAVE_TABELA_VENDA, SUM(D.VALOR) FROM DUP_REC D WHERE %1 GROUP BY D.CHAVE_TABELA_VENDA")
                                                           .arg(titulosDoPlano()));
    const QMap<qint64, Decimal> cheques = somaPorVenda(
        QStringLiteral("SELECT CHAVE_TABELA_VENDA, SUM(VALOR_CHEQ) FROM CHEQ_PRE GROUP BY CHAVE_TABELA_VENDA"));
    QMap<qint64, int> filialDa;
    for (const Linha& l : linhas(QStringLiteral("SELECT CHAVE_TABELA, FILIAL FROM VEN_BASIC")))
        filialDa.insert(l.at(0).toLongLong(), l.at(1).toInt());
    QStringList falhas;
    for (const Venda& v : vendasComPlano()) {
        const GrupoDoPlano dela = v.deNFeDeCupom ? GrupoDoPlano::DeNFeDeCupom
            : v.deNFeCancelada                   ? GrupoDoPlano::DeNFeCancelada
                                                 : GrupoDoPlano::Proprias;
        if (semTitulos.contains(filialDa.value(v.chave)) || dela != grupo)
            continue;
        const bool notaDeCupom = v.deNFeDeCupom && v.tipo == QLatin1String("NF");
        const Decimal esperado = v.semTitulos || notaDeCupom ? Decimal() : v.titulos;
        if (titulos.value(v.chave) != esperado)
            falhas << QStringLiteral("%1: contas a receber somam %2, o plano dá %3%4")
                          .arg(v.numero, reais(titulos.value(v.chave)), reais(esperado),
                              v.semTitulos      ? QStringLiteral(" (a NF-e feita dele as guarda)")
                                  : notaDeCupom ? QStringLiteral(" (NF-e de cupom: a venda as guarda)")
                                                : QString());
        const Decimal emCheques = cheques.value(v.chave);
        if (emCheques > v.cheques)
            falhas << QStringLiteral("%1: cheques pré-datados somam %2, o plano dá %3")
                          .arg(v.numero, reais(emCheques), reais(v.cheques));
    }
    return falhas;
}

// Nothing of a cancelled sale is open or settled: no receivable, no pre-dated cheque; nor of a service order
// whose closing was undone. A receipt booked into a register day that is closed stays there (a closed day never
// changes; its money went back through a later day).
// `documentos`: which documents (alias B) are looked at.
QStringList conferirNadaDoCancelado(const QString& documentos)
{
    QStringList falhas;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT B.NR_PED_ORC_OS, IIF(COALESCE(B.CANCELADO, 'N') = 'S', 'cancelada', 'aberta'), D.NUMERO_DUPLIC, "
             "D.SITUACAO, D.VALOR FROM DUP_REC D JOIN VEN_BASIC B ON B.CHAVE_TABELA = D.CHAVE_TABELA_VENDA WHERE "
             "(COALESCE(B.CANCELADO, 'N') = 'S' OR (B.TIPO_DOC = 'OS' AND B.STATUS = 'A')) AND NOT (D.SITUACAO = 'Q' "
             "AND EXISTS (SELECT 1 FROM AB_CAIX A WHERE A.SITUACAO = 'F' AND A.DATA = D.DATA_PAGAMENTO AND A.TURNO = "
             "COALESCE(D.TURNO_CAIXA, '01') AND A.DEPARTAMENTO = COALESCE(D.DEPARTAMENTO_CAIXA, 'LOJA') AND "
             "(D.OPERADOR_CAIXA IS NULL OR A.OPERADOR = D.OPERADOR_CAIXA))) AND (%1) ORDER BY D.ORDEM")
                                     .arg(documentos)))
        falhas << QStringLiteral("%1 %2 tem a conta a receber %3 (%4) de %5")
                      .arg(texto(l.at(0)), texto(l.at(1)), texto(l.at(2)),
                          texto(l.at(3)) == QLatin1String("Q") ? QStringLiteral("baixada") : QStringLiteral("aberta"),
                          reais(decimal(l.at(4))));
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT B.NR_PED_ORC_OS, IIF(COALESCE(B.CANCELADO, 'N') = 'S', 'cancelada', 'aberta'), C.NUMERO_CHEQ, "
             "C.VALOR_CHEQ FROM CHEQ_PRE C JOIN VEN_BASIC B ON B.CHAVE_TABELA = C.CHAVE_TABELA_VENDA WHERE "
             "(COALESCE(B.CANCELADO, 'N') = 'S' OR (B.TIPO_DOC = 'OS' AND B.STATUS = 'A')) AND (%1) ORDER BY "
             "C.CHAVE_CHEQ_PRE")
                                     .arg(documentos)))
        falhas << QStringLiteral("%1 %2 tem o cheque pré-datado %3 de %4")
                      .arg(texto(l.at(0)), texto(l.at(1)), texto(l.at(2)), reais(decimal(l.at(3))));
    return falhas;
}

// A bank's credit of a paid slip: the bank pays what it pays, which is not the receivable's arithmetic.
QString pagoPeloRetorno(const QString& d)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM MOV_BANC M WHERE M.CHAVE_MOV_BANC = %1.NUMERO_LCTO_BANC AND "
                          "M.HISTORICO STARTING WITH 'BOLETA COMPENSADA')")
        .arg(d);
}

// A settlement as its rows stored it: the receivables settled alone (one) or in one batch (several), what they say they
// received, gave and charged, and the balance receivables they left.
struct Baixa {
    QStringList numeros;
    Decimal valor, recebido, desconto, acrescimo, saldo;
    QList<qint64> saldosFaltando; // balances named that are not among the receivables
    // Its sums can be told: no balance of an older settlement (named by number only), none gone with a sale cancelled
    // since (its open receivables went with it; its settled ones stay where their closed register day counted them).
    bool contavel = true;
    bool alemDoDevido = false; // a row received beyond what it owed
    bool deVendaDevolvida = false; // a row of a sale something came back from
    QList<Linha> linhas; // NUMERO_DUPLIC, VALOR, VALOR_RECEBIDO, DESCONTOS, ACRESCIMOS
    Decimal conta() const { return recebido + desconto - acrescimo + saldo; }
    // More accounted for than the receivables hold as stored: the settlement was decided on the value its screen
    // showed, before a return lowered it (recebiveis.baixa_da_tela tells it).
    bool daTela() const { return conta() > valor && (alemDoDevido || deVendaDevolvida); }
};

// A receivable a client owed (a positive value) settled for more than its value + surcharges - discounts: what it
// received beyond that no row accounts for.
bool recebeuAlemDoDevido(
    const Decimal& valor, const Decimal& recebido, const Decimal& descontos, const Decimal& acrescimos)
{
    return valor > Decimal() && recebido > valor + acrescimos - descontos;
}

// Every settlement of the shop by hand (a bank's credit of a paid slip is the bank's arithmetic), in ORDEM order of its
// first row.
QList<Baixa> baixasPorMao()
{
    QMap<QString, Baixa> baixas;
    QStringList ordem;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT D.NUMERO_DUPLIC, D.LOTE_BAIXA, D.VALOR, D.VALOR_RECEBIDO, D.DESCONTOS, D.ACRESCIMOS, "
             "D.ORDEM_DIF_GERADA, D.DIF_GERADA, (SELECT B.CANCELADO FROM VEN_BASIC B WHERE B.CHAVE_TABELA "
             "= D.CHAVE_TABELA_VENDA), (SELECT COUNT(*) FROM TROCA_PEDIDO T WHERE T.CHAVE_VENBASIC = "
             "D.CHAVE_TABELA_VENDA) FROM DUP_REC D WHERE D.SITUACAO = 'Q' AND NOT %1 ORDER BY D.ORDEM")
                                     .arg(pagoPeloRetorno(QStringLiteral("D"))))) {
        const QString chave
            = l.at(1).isNull() ? QStringLiteral("D ") + texto(l.at(0)) : QStringLiteral("L ") + texto(l.at(1));
        if (!baixas.contains(chave))
            ordem << chave;
        Baixa& b = baixas[chave];
        const Decimal valor = decimal(l.at(2)), recebido = decimal(l.at(3)), desconto = decimal(l.at(4)),
                      acrescimo = decimal(l.at(5));
        b.numeros << texto(l.at(0));
        b.valor += valor;
        b.recebido += recebido;
        b.desconto += desconto;
        b.acrescimo += acrescimo;
        b.alemDoDevido = b.alemDoDevido || recebeuAlemDoDevido(valor, recebido, desconto, acrescimo);
        b.deVendaDevolvida = b.deVendaDevolvida || l.at(9).toInt() > 0;
        b.linhas << Linha { l.at(0), l.at(2), l.at(3), l.at(4), l.at(5), l.at(6), l.at(8) };
        if (l.at(6).isNull() && !texto(l.at(7)).isEmpty())
            b.contavel = false;
    }
    const QMap<qint64, Decimal> saldos
        = somaPorVenda(QStringLiteral("SELECT ORDEM, VALOR FROM DUP_REC WHERE ORDEM IN (SELECT ORDEM_DIF_GERADA FROM "
                                      "DUP_REC WHERE ORDEM_DIF_GERADA IS NOT NULL)"));
    QList<Baixa> lista;
    for (const QString& chave : ordem) {
        Baixa b = baixas.value(chave);
        for (Linha& l : b.linhas) {
            const QVariant ordemDoSaldo = l.takeAt(5);
            const bool deCancelada = texto(l.takeAt(5)) == QLatin1String("S");
            if (ordemDoSaldo.isNull())
                continue;
            const qint64 saldo = ordemDoSaldo.toLongLong();
            if (saldos.contains(saldo))
                b.saldo += saldos.value(saldo);
            else if (deCancelada)
                b.contavel = false;
            else
                b.saldosFaltando << saldo;
        }
        lista << b;
    }
    return lista;
}

// Every settlement adds up: received + discount - surcharge + the balance left in a new receivable = the value
// of what it settled, for a receivable settled alone and for a batch as a whole; and every receivable of a
// settlement that left no balance adds up by itself. A balance named by a receivable of a sale cancelled since went
// with that sale's open receivables (its settled ones stay where their closed register day counted them): such a
// settlement no longer holds what it left owed.
QStringList conferirBaixas()
{
    QStringList falhas;
    for (const Baixa& b : baixasPorMao()) {
        if (!b.contavel || b.daTela())
            continue;
        const QString numeros = b.numeros.join(QStringLiteral(", "));
        for (const qint64 ordem : b.saldosFaltando)
            falhas << QStringLiteral("baixa de %1: o saldo de ordem %2 não está em contas a receber")
                          .arg(numeros)
                          .arg(ordem);
        if (b.conta() != b.valor)
            falhas << QStringLiteral("baixa de %1: recebido %2 + descontos %3 - acréscimos %4 + saldo %5 = %6, o "
                                     "valor é %7")
                          .arg(numeros, reais(b.recebido), reais(b.desconto), reais(b.acrescimo), reais(b.saldo),
                              reais(b.conta()), reais(b.valor));
        else if (b.saldo.isZero() && b.saldosFaltando.isEmpty() && b.linhas.size() > 1) {
            for (const Linha& l : b.linhas) {
                const Decimal soma = decimal(l.at(2)) + decimal(l.at(3)) - decimal(l.at(4));
                if (soma != decimal(l.at(1)))
                    falhas << QStringLiteral("baixa em lote de %1: recebido %2 + descontos %3 - acréscimos %4 = %5, "
                                             "o valor é %6")
                                  .arg(texto(l.at(0)), reais(decimal(l.at(2))), reais(decimal(l.at(3))),
                                      reais(decimal(l.at(4))), reais(soma), reais(decimal(l.at(1))));
            }
        }
    }
    return falhas;
}

// A settlement is decided on the receivable as it is stored: none received more than its value + surcharges -
// discounts, nor accounts (received, discount, balance) for more than the value a return of its sale left (a screen
// that loaded the value before the return lowered it would).
QStringList conferirBaixaDaTela()
{
    QStringList falhas;
    for (const Linha& l :
        linhas(QStringLiteral("SELECT NUMERO_DUPLIC, VALOR, VALOR_RECEBIDO, DESCONTOS, ACRESCIMOS FROM "
                              "DUP_REC WHERE SITUACAO = 'Q' ORDER BY ORDEM"))) {
        if (recebeuAlemDoDevido(decimal(l.at(1)), decimal(l.at(2)), decimal(l.at(3)), decimal(l.at(4))))
            falhas << QStringLiteral("%1 de %2 (acréscimos %3, descontos %4) baixada com %5 recebido")
                          .arg(texto(l.at(0)), reais(decimal(l.at(1))), reais(decimal(l.at(4))),
                              reais(decimal(l.at(3))), reais(decimal(l.at(2))));
    }
    for (const Baixa& b : baixasPorMao()) {
        if (b.contavel && b.daTela() && !b.alemDoDevido)
            falhas << QStringLiteral("baixa de %1 conta %2 (recebido %3 + descontos %4 - acréscimos %5 + saldo %6), "
                                     "mais que o valor %7 que a devolução da venda deixou")
                          .arg(b.numeros.join(QStringLiteral(", ")), reais(b.conta()), reais(b.recebido),
                              reais(b.desconto), reais(b.acrescimo), reais(b.saldo), reais(b.valor));
    }
    return falhas;
}

// A client's credit (a negative receivable) settled in a batch is used whole: its value received, no share of the
// discount or of the surcharge (those are shared over the rows that owe).
QStringList conferirHaverInteiro()
{
    QStringList falhas;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT NUMERO_DUPLIC, VALOR, VALOR_RECEBIDO, DESCONTOS, ACRESCIMOS FROM DUP_REC WHERE SITUACAO = 'Q' AND "
             "VALOR < 0 AND LOTE_BAIXA IS NOT NULL AND (VALOR_RECEBIDO IS DISTINCT FROM VALOR OR COALESCE(DESCONTOS, "
             "0) <> 0 OR COALESCE(ACRESCIMOS, 0) <> 0) ORDER BY ORDEM")))
        falhas << QStringLiteral("haver %1 de %2 baixado em lote com recebido %3, descontos %4, acréscimos %5")
                      .arg(texto(l.at(0)), reais(decimal(l.at(1))), reais(decimal(l.at(2))), reais(decimal(l.at(3))),
                          reais(decimal(l.at(4))));
    return falhas;
}

// What a post-dated cheque paid is what the receivables it settled say they received: the cheques a settlement took
// (the one its rows name, and those typed after it with it: the same client, entry and note, named by no row) add up
// to the sum received by the rows that name it.
QStringList conferirChequesDasBaixas()
{
    QStringList falhas;
    struct Cheque {
        qint64 chave;
        int cliente;
        QDate entrada;
        QString obs;
        Decimal valor;
    };
    QMap<qint64, Cheque> cheques;
    for (const Linha& l : linhas(QStringLiteral("SELECT CHAVE_CHEQ_PRE, CODIGO_CLIENTE, DATA_ENTRADA, OBS, VALOR_CHEQ "
                                                "FROM CHEQ_PRE ORDER BY CHAVE_CHEQ_PRE")))
        cheques.insert(l.at(0).toLongLong(),
            { l.at(0).toLongLong(), l.at(1).toInt(), l.at(2).toDate(), texto(l.at(3)), decimal(l.at(4)) });
    QMap<qint64, std::pair<Decimal, QStringList>> pagos; // cheque named -> received by its rows, their numbers
    for (const Linha& l :
        linhas(QStringLiteral("SELECT NUMERO_LCTO_CHEQ_PRE, VALOR_RECEBIDO, NUMERO_DUPLIC FROM DUP_REC "
                              "WHERE SITUACAO = 'Q' AND COALESCE(TRIM(NUMERO_LCTO_CHEQ_PRE), '') NOT "
                              "IN ('', '0') ORDER BY ORDEM"))) {
        auto& pago = pagos[texto(l.at(0)).toLongLong()];
        pago.first += decimal(l.at(1));
        pago.second << texto(l.at(2));
    }
    for (auto it = pagos.cbegin(); it != pagos.cend(); ++it) {
        const auto primeiro = cheques.constFind(it.key());
        if (primeiro == cheques.cend()) {
            falhas << QStringLiteral("cheque pré-datado %1 das baixas de %2 não existe")
                          .arg(it.key())
                          .arg(it.value().second.join(QStringLiteral(", ")));
            continue;
        }
        Decimal valor = primeiro->valor;
        for (auto c = std::next(primeiro); c != cheques.cend(); ++c) {
            if (pagos.contains(c.key()) || c->cliente != primeiro->cliente || c->entrada != primeiro->entrada
                || c->obs != primeiro->obs)
                break;
            valor += c->valor;
        }
        if (valor != it.value().first)
            falhas << QStringLiteral("cheque(s) pré-datado(s) a partir do %1 somam %2; as baixas que o nomeiam (%3) "
                                     "receberam %4")
                          .arg(it.key())
                          .arg(reais(valor), it.value().second.join(QStringLiteral(", ")), reais(it.value().first));
    }
    return falhas;
}

// Each bank credit of settlements is the sum of what the settlements that name it received (a deposited
// cheque's credit, of the cheques that name it); a settlement by bank credit names its credit; a paid slip's
// credit names a settled receivable.
QStringList conferirCreditosBancarios()
{
    QStringList falhas;
    const struct {
        const char* sql;
        const char* doque;
    } creditos[] = {
        { "SELECT NUMERO_LCTO_BANC, SUM(VALOR_RECEBIDO), LIST(NUMERO_DUPLIC, ', ') FROM DUP_REC WHERE "
          "NUMERO_LCTO_BANC > 0 AND SITUACAO = 'Q' GROUP BY NUMERO_LCTO_BANC",
            "recebido nas baixas" },
        { "SELECT CHAVE_MOV_BANC, SUM(VALOR_CHEQ), LIST(NUMERO_CHEQ, ', ') FROM CHEQ_PRE WHERE CHAVE_MOV_BANC > 0 "
          "GROUP BY CHAVE_MOV_BANC",
            "dos cheques depositados" },
    };
    for (const auto& c : creditos) {
        for (const Linha& l : linhas(QString::fromUtf8(c.sql))) {
            const QList<Linha> m = linhas(
                QStringLiteral("SELECT DEBITO_CREDITO, VALOR FROM MOV_BANC WHERE CHAVE_MOV_BANC = ?"), { l.at(0) });
            // One gone from the ledger is banco.movimento_das_baixas's.
            if (!m.isEmpty()
                && (texto(m.first().at(0)) != QLatin1String("C") || decimal(m.first().at(1)) != decimal(l.at(1))))
                falhas << QStringLiteral("crédito bancário %1 é %2 %3; %4 (%5) soma %6")
                              .arg(texto(l.at(0)), texto(m.first().at(0)), reais(decimal(m.first().at(1))),
                                  QString::fromUtf8(c.doque), texto(l.at(2)), reais(decimal(l.at(1))));
        }
    }
    // Money received by a bank form is in the ledger; a receivable closed with nothing received (an exchange took it
    // back whole) brought no money in.
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT D.NUMERO_DUPLIC, D.FILIAL, D.VALOR_RECEBIDO FROM DUP_REC D WHERE D.SITUACAO = 'Q' AND D.FORMA_PG "
             "IN (4, 5, 6) AND D.VALOR_RECEBIDO > 0 AND COALESCE(D.NUMERO_LCTO_BANC, 0) = 0 ORDER BY D.ORDEM"))) {
        if (configuracao(QStringLiteral("EXIBIR_FORMA_PAGTO_CARTEIRA"), l.at(1).toInt()) == QLatin1String("N"))
            falhas << QStringLiteral("%1 baixada por crédito bancário (%2) sem o crédito no extrato")
                          .arg(texto(l.at(0)), reais(decimal(l.at(2))));
    }
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT M.CHAVE_MOV_BANC, M.NUMERO_DOC, M.VALOR FROM MOV_BANC M WHERE M.HISTORICO STARTING WITH 'BOLETA "
             "COMPENSADA' AND NOT EXISTS (SELECT 1 FROM DUP_REC D WHERE D.NUMERO_LCTO_BANC = M.CHAVE_MOV_BANC AND "
             "D.SITUACAO = 'Q') ORDER BY M.CHAVE_MOV_BANC")))
        falhas << QStringLiteral("crédito bancário %1 (documento %2, %3) sem documento baixado")
                      .arg(texto(l.at(0)), texto(l.at(1)), reais(decimal(l.at(2))));
    return falhas;
}

// Every bank movement a settlement booked and names (a receivable's credit, a deposited cheque's credit, the debit of a
// payable's payment) is in the ledger: a movement that paid documents goes with their settlement, never alone.
QStringList conferirMovimentosDasBaixas()
{
    QStringList falhas;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT X.CHAVE, LIST(X.DOCUMENTO, ', ') FROM (SELECT NUMERO_LCTO_BANC AS CHAVE, TRIM(NUMERO_DUPLIC) AS "
             "DOCUMENTO FROM DUP_REC WHERE NUMERO_LCTO_BANC > 0 AND SITUACAO = 'Q' UNION ALL SELECT CHAVE_MOV_BANC, "
             "'cheque ' || TRIM(NUMERO_CHEQ) FROM CHEQ_PRE WHERE CHAVE_MOV_BANC > 0 UNION ALL SELECT F.CHAVE_MOV_BANC, "
             "'a pagar ' || TRIM(P.NUMERO_DOC) FROM DUP_PAG_TIPO_PGTO F JOIN DUP_PAG P ON P.CHAVE_DUP_PAG = "
             "F.CHAVE_DUP_PAG WHERE F.CHAVE_MOV_BANC > 0) X WHERE NOT EXISTS (SELECT 1 FROM MOV_BANC M WHERE "
             "M.CHAVE_MOV_BANC = X.CHAVE) GROUP BY X.CHAVE ORDER BY X.CHAVE")))
        falhas << QStringLiteral("movimento bancário %1 de %2 não está no extrato").arg(texto(l.at(0)), texto(l.at(1)));
    return falhas;
}

// Each account's ledger carries in every row the running sum of its movements, in date and key order, from 0:
// a credit adds, anything else subtracts.
QStringList conferirRazao()
{
    QStringList falhas;
    QString conta;
    Decimal saldo;
    for (const Linha& l :
        linhas(QStringLiteral("SELECT NUMERO_CONTA, CHAVE_MOV_BANC, DATA_LCTO, DEBITO_CREDITO, VALOR, "
                              "SALDO FROM MOV_BANC ORDER BY NUMERO_CONTA, DATA_LCTO, CHAVE_MOV_BANC"))) {
        if (texto(l.at(0)) != conta) {
            conta = texto(l.at(0));
            saldo = Decimal();
        }
        const Decimal v = decimal(l.at(4));
        saldo += texto(l.at(3)) == QLatin1String("C") ? v : -v;
        if (decimal(l.at(5)) != saldo) {
            falhas << QStringLiteral("conta %1: movimento %2 de %3 com saldo %4, a soma corrente é %5")
                          .arg(conta, texto(l.at(1)), dia(l.at(2).toDate()), reais(decimal(l.at(5))), reais(saldo));
            saldo = decimal(l.at(5)); // one fault told once, not again in every row after it
        }
    }
    return falhas;
}

} // namespace

QList<Verdade> verdadesDosRecebiveis()
{
    return {
        { QStringLiteral("recebiveis.do_plano"), {},
            [](const ContextoVerdades&) { return conferirTitulosDoPlano(GrupoDoPlano::Proprias); } },
        // The same for a coupon's NF-e made of an order: the order keeps its receivables, the NF-e holds none.
        { QStringLiteral("recebiveis.do_plano_nfe_de_cupom"), {},
            [](const ContextoVerdades&) { return conferirTitulosDoPlano(GrupoDoPlano::DeNFeDeCupom); } },
        { QStringLiteral("recebiveis.nada_do_cancelado"), {},
            [](const ContextoVerdades&) { return conferirNadaDoCancelado(QStringLiteral("B.TIPO_DOC <> 'NF'")); } },
        // The same for a cancelled NF-e and the orders it was made of: cancelled from the order consultation too, the
        // NF-e gives back the receivables it took over from them.
        { QStringLiteral("recebiveis.da_nfe_cancelada"), {},
            [](const ContextoVerdades&) {
                return conferirNadaDoCancelado(QStringLiteral("B.TIPO_DOC = 'NF'"))
                    + conferirTitulosDoPlano(GrupoDoPlano::DeNFeCancelada);
            } },
        { QStringLiteral("recebiveis.baixa_soma"), {}, [](const ContextoVerdades&) { return conferirBaixas(); } },
        { QStringLiteral("recebiveis.baixa_da_tela"), {},
            [](const ContextoVerdades&) { return conferirBaixaDaTela(); } },
        { QStringLiteral("recebiveis.haver_inteiro"), {},
            [](const ContextoVerdades&) { return conferirHaverInteiro(); } },
        { QStringLiteral("recebiveis.cheque_das_baixas"), {},
            [](const ContextoVerdades&) { return conferirChequesDasBaixas(); } },
        { QStringLiteral("banco.creditos_das_baixas"), {},
            [](const ContextoVerdades&) { return conferirCreditosBancarios(); } },
        { QStringLiteral("banco.razao"), {}, [](const ContextoVerdades&) { return conferirRazao(); } },
        { QStringLiteral("banco.movimento_das_baixas"), {},
            [](const ContextoVerdades&) { return conferirMovimentosDasBaixas(); } },
    };
}

} // namespace pellurix::passeio
