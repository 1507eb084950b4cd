/*
 * Puts a question to the user before a receivable whose slip the bank holds is changed, and turns
 * the answer into a go or stop for the caller. The question looks up the receivables one by one,
 * describes the slips it finds and closes with what a later payment will do under the change at
 * hand. Nothing is written here: the stored rows are read and the box is shown.
 */
#include "finance/receivables_payables/BoletaRegistrada.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

QString emReais(const Decimal& valor)
{
    return QStringLiteral("R$ ") + formatarComMascara(valor, QStringLiteral(",0.00"));
}

// novoValor matters to AlterarValor alone; the other changes ignore it. A new enumerator needs its
// own case, or the question goes out with no consequence told, through the empty return at the
// end.
QString consequencia(MudancaBoleta mudanca, const Decimal& novoValor)
{
    switch (mudanca) {
    case MudancaBoleta::Parcelar:
        return QStringLiteral("Parcelado, o documento deixa de existir: um pagamento dessa boleta não baixa as "
                              "parcelas (o retorno do banco o mostra como boleta paga sem documento).");
    case MudancaBoleta::Excluir:
        return QStringLiteral("Excluído, um pagamento dessa boleta não baixa nenhum documento (o retorno do banco o "
                              "mostra como boleta paga sem documento).");
    case MudancaBoleta::Agrupar:
        return QStringLiteral("Agrupado num boleto/fatura, o documento deixa de existir: um pagamento dessa boleta "
                              "não baixa nenhum documento (o retorno do banco o mostra como boleta paga sem "
                              "documento).");
    case MudancaBoleta::AlterarValor:
        return QStringLiteral("Com o valor alterado para ") + emReais(novoValor)
            + QStringLiteral(", um pagamento dessa boleta pelo valor registrado baixa o documento só pelo que foi "
                             "pago.");
    }
    return {};
}

} // namespace

// A null, empty or blank NOSSO_NUMERO counts as no slip, as does a receivable not marked FATURADO.
// An ordem with no row gives nothing too, so the caller cannot tell these cases apart.
std::optional<BoletaRegistrada> Le_Boleta_Registrada(qint64 ordem)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NUMERO_DUPLIC, NOSSO_NUMERO, CODIGO_PORTADOR, VALOR FROM "
                                                "DUP_REC WHERE ORDEM = ? AND FATURADO = 'S' AND "
                                                "TRIM(COALESCE(NOSSO_NUMERO, '')) <> ''"),
        { ordem });
    if (!q.next())
        return std::nullopt;
    return BoletaRegistrada { textoDoCampo(q, 0).trimmed(), textoDoCampo(q, 1).trimmed(), textoDoCampo(q, 2).trimmed(),
        decimalDoCampo(q, 3) };
}

bool Confirma_Mudanca_Boleta_Registrada(const QList<qint64>& ordens, MudancaBoleta mudanca, const Decimal& novoValor)
{
    QStringList boletas;
    for (const qint64 ordem : ordens) {
        if (const std::optional<BoletaRegistrada> b = Le_Boleta_Registrada(ordem))
            boletas << b->numero + QStringLiteral(": banco ") + b->banco + QStringLiteral(", nosso número ")
                    + b->nossoNumero + QStringLiteral(", ") + emReais(b->valor);
    }
    // No slip found, or an empty list, goes on without a box, so callers need not look for slips
    // first.
    if (boletas.isEmpty())
        return true;
    return ExibeMsg((boletas.size() == 1 ? QStringLiteral("Boleta registrada no banco:|")
                                         : QStringLiteral("Boletas registradas no banco:|"))
                   + boletas.join(QLatin1Char('|'))
                   + QStringLiteral("||A boleta continua pagável no banco como foi registrada. ")
                   + consequencia(mudanca, novoValor)
                   + QStringLiteral("|Peça ao banco a baixa ou a alteração do título.||Deseja continuar?"),
               QStringLiteral("BOLETA REGISTRADA NO BANCO"), MsgPergunta)
        == RespSim;
}

} // namespace pellurix
