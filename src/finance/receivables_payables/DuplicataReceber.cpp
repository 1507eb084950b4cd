/*
 * Reads, inserts, settles and deletes rows of DUP_REC, the receivables. A caller loads a
 * DuplicataReceber, and the later write carries that copy's key and value in its WHERE, so a row
 * that changed in between is refused by an exception rather than overwritten. For a partial
 * payment, the balance becomes a new open receivable whose number and key can be recorded on the
 * row being settled. The writes share the caller's TDescTransacao and nothing here commits or
 * undoes it, so the caller must let an exception end the unit. The sale is settled last, once none
 * of its receivables is open.
 */
#include "finance/receivables_payables/DuplicataReceber.h"

#include "platform/Relogio.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/cadastro/ChaveNova.h"
#include "shared/caixa/TomadaDiaCaixa.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/vendas/VendaGuardada.h"

#include <QSqlQuery>

namespace pellurix {

namespace {

// Total tries, not retries: a duplicate key on the fifth insert goes up to the caller.
constexpr int kTentativasNumero = 5;

// An invalid QDate becomes a null that still carries the date type, so the column receives NULL.
QVariant dataOuNula(const QDate& data)
{
    return data.isValid() ? QVariant(data) : QVariant(QMetaType(QMetaType::QDate));
}

// The last two characters read as a counter, plus one; 1 when they are no integer.
int contadorSeguinte(const QString& candidato)
{
    // "DUP123" gives 24 and "1500/" gives 1, because "0/" is no integer.
    bool ok = false;
    const int s = candidato.right(2).toInt(&ok);
    return ok ? s + 1 : 1;
}

} // namespace

// Built directly on Erro, not on DuplicataMudou: the refusal comes from what the document is, not
// from a change made since it was read, so a handler for DuplicataMudou does not take it.
FaturaComDocumentos::FaturaComDocumentos(const QString& numero)
    : Erro(QStringLiteral("Documento Nr: (") + numero.trimmed()
        + QStringLiteral(") é um Boleto/Fatura que junta outros documentos.|Ele não pode ser excluído, parcelado nem "
                         "juntado em outro Boleto/Fatura."))
{
}

// Raised by exigeComoLida when it finds no open row with another value to report. The text says
// nothing was settled, which holds only if the caller undoes the whole unit.
DuplicataJaBaixada::DuplicataJaBaixada(const QString& numero)
    : DuplicataMudou(QStringLiteral("O documento ") + numero.trimmed()
        + QStringLiteral(" já foi baixado (ou excluído) em outra estação.|Nenhum documento foi baixado."))
{
}

// Carries both amounts, the one read and the one now stored, so the user sees why the payment
// worked out on screen no longer applies.
DuplicataComOutroValor::DuplicataComOutroValor(const QString& numero, const Decimal& lido, const Decimal& guardado)
    : DuplicataMudou(QStringLiteral("O valor do documento ") + numero.trimmed() + QStringLiteral(" mudou de ")
        + formatarComMascara(lido, QStringLiteral(",##0.00")) + QStringLiteral(" para ")
        + formatarComMascara(guardado, QStringLiteral(",##0.00"))
        + QStringLiteral(" depois que a tela o leu (uma devolução da venda ou uma alteração em outra estação).|"
                         "Nenhum documento foi baixado: consulte o documento de novo."))
{
}

std::optional<DuplicataReceber> Le_Duplicata_Receber(qint64 ordem)
{
    // The fields below are read by position, so a column added or moved here must be matched
    // there.
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT NUMERO_DUPLIC, CODIGO_CLIENTE, NR_NF_OU_PEDIDO, PARCELA, "
                                                "HISTORICO, FORMA_PG, FILIAL, CODIGO_PORTADOR, VALOR, VR_NF, SITUACAO, "
                                                "CHAVE_TABELA_VENDA FROM DUP_REC WHERE ORDEM = ?"),
        { ordem });
    if (!q.next())
        return std::nullopt;
    DuplicataReceber d;
    d.ordem = ordem;
    d.numero = textoDoCampo(q, 0);
    d.cliente = q.value(1).toInt();
    d.nfOuPedido = textoDoCampo(q, 2);
    d.parcela = textoDoCampo(q, 3);
    d.historico = textoDoCampo(q, 4);
    d.formaPg = q.value(5).toInt();
    // A NULL branch reads as 0, which Insere_Documento_Diferenca writes back as NULL. In the same
    // way a NULL sale key becomes 0, which Quita_Venda_Da_Duplicata takes as no sale.
    d.filial = q.value(6).toInt();
    d.portador = textoDoCampo(q, 7);
    // This value is later compared with the stored one by exigeComoLida; changing it in the copy
    // makes the settlement or deletion fail.
    d.valor = decimalDoCampo(q, 8);
    d.vrNf = decimalDoCampo(q, 9);
    d.situacao = textoDoCampo(q, 10).trimmed();
    d.chaveVenda = q.value(11).toLongLong();
    return d;
}

bool Existe_Duplicata(const QString& numero)
{
    return Executa_Select(QStringLiteral("SELECT 1 FROM DUP_REC WHERE NUMERO_DUPLIC = ?"), { numero }).next();
}

QString Numero_Documento_Diferenca(const QString& n0, qint64 ordem, const std::function<bool(const QString&)>& existe)
{
    QString candidato = n0;
    std::optional<int> contador;
    // An empty number has no first character to read; it skips the prefix rule and gets its number
    // from the key further down.
    const QChar regra = n0.isEmpty() ? QChar() : n0.at(0);
    if (regra == QLatin1Char('D') || regra == QLatin1Char('P') || regra == QLatin1Char('O')
        || regra == QLatin1Char('T')) {
        // The prefix is always cut from n0 at one less than the last candidate's length, so it
        // grows when a candidate does. "DUP123" gives "DUP1224"; if that is taken, the next is
        // "DUP123" plus 25, "DUP12325".
        do {
            contador = contadorSeguinte(candidato);
            candidato = n0.left(candidato.size() - 1) + QString::number(*contador);
        } while (existe(candidato));
        // Three leading characters give way to DIF, two for an O number: "DUP1224" becomes
        // "DIF1224", "OS778" becomes "DIF778". The loop above tested the number before this
        // change, so the result is tested again below.
        candidato = QStringLiteral("DIF") + candidato.mid(regra == QLatin1Char('O') ? 2 : 3);
    }
    if (candidato.trimmed().isEmpty())
        candidato = QStringLiteral("DIF") + QString::number(ordem);
    // The number is stored with its "/": one taken in that form (the balance of another receivable of the same
    // root, in this unit too) is taken as well as the bare one.
    const auto comBarra = [](const QString& n) { return n.contains(QLatin1Char('/')) ? n : n + QLatin1Char('/'); };
    // Without a prefix rule the counter starts at 2: with "1500/2" and its repeat taken, "1500/3"
    // is returned. After the rule it continues from the counter already reached. A number without
    // a slash gets one at the end, as "DIF1224/".
    while (existe(candidato) || existe(comBarra(candidato))) {
        contador = contador ? *contador + 1 : 2;
        candidato = candidato.left(candidato.size() - 1) + QString::number(*contador);
    }
    return comBarra(candidato);
}

QString Insere_Documento_Diferenca(const DuplicataReceber& o, const DocumentoDiferenca& doc,
    const std::function<QString(qint64)>& numeroDe, TDescTransacao& t, qint64* ordemGerada)
{
    // The key is drawn once, before the loop, so every attempt uses the same ORDEM and only the
    // number changes.
    const qint64 ordem = Proxima_Chave_Generator(
        QStringLiteral("GEN_DUP_REC_ORDEM"), QStringLiteral("DUP_REC"), QStringLiteral("ORDEM"));
    // The values in the insert below follow this order one for one.
    const QStringList colunas { QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("NUMERO_DUPLIC"),
        QStringLiteral("VALOR"), QStringLiteral("DATA_EMISSAO"), QStringLiteral("DATA_VENCIMENTO"),
        QStringLiteral("NR_NF_OU_PEDIDO"), QStringLiteral("PARCELA"), QStringLiteral("HISTORICO"),
        QStringLiteral("FORMA_PG"), QStringLiteral("FILIAL"), QStringLiteral("CODIGO_PORTADOR"),
        QStringLiteral("IMPRESSO"), QStringLiteral("ORDEM"), QStringLiteral("SITUACAO"), QStringLiteral("VR_NF"),
        QStringLiteral("CHAVE_TABELA_VENDA"), QStringLiteral("FATURADO") };
    for (int tentativa = 1;; ++tentativa) {
        // Called again on each attempt, so numeroDe must look up the taken numbers afresh; one
        // that returned a fixed number would only use up the tries.
        const QString numero = numeroDe(ordem);
        try {
            // Another workstation's balance document of the same number makes this insert fail on the key
            // (after that one commits); the number is worked out again past it.
            InsereRegisto(QStringLiteral("DUP_REC"), colunas,
                { o.cliente, numero, QVariant::fromValue(doc.valor), plataforma::hoje(), dataOuNula(doc.vencimento),
                    o.nfOuPedido, o.parcela, o.historico, doc.formaPg,
                    o.filial > 0 ? QVariant(o.filial) : QVariant(QMetaType(QMetaType::Int)),
                    o.portador.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(o.portador),
                    QStringLiteral("N"), ordem, QStringLiteral("A"), QVariant::fromValue(o.vrNf), doc.chaveVenda,
                    QStringLiteral("N") },
                t);
        } catch (const ErroBanco& erro) {
            // Only a duplicate key is tried again; any other database error leaves at once.
            if (tentativa >= kTentativasNumero || !Erro_Chave_Duplicada(erro.mensagem()))
                throw;
            continue;
        }
        // Reached only after a successful insert and written with the same transaction, so failed
        // attempts leave no audit line.
        Auditoria_Sistema(QStringLiteral("I"),
            (QStringLiteral("LANCOU DUPL. A REC. REF. DIFERENCA. QUITACAO/ ") + numero + QStringLiteral(" - VALOR : ")
                + formatarComMascara(doc.valor, QStringLiteral(",##0.00")))
                .left(200),
            t);
        if (ordemGerada)
            *ordemGerada = ordem;
        return numero;
    }
}

DiferencaDaBaixa Gera_Diferenca_Da_Baixa(
    const DuplicataReceber& origem, const Decimal& saldo, const QDate& vencimento, TDescTransacao& t)
{
    DiferencaDaBaixa d;
    d.numero = Insere_Documento_Diferenca(
        origem, { saldo, vencimento, origem.formaPg, origem.chaveVenda },
        [&](qint64 ordem) { return Numero_Documento_Diferenca(origem.numero, ordem, Existe_Duplicata); }, t, &d.ordem);
    // The part before the slash, at most 10 characters: "1500/3" gives "1500". Several balances
    // can share that root, so the exact row is identified by d.ordem.
    d.difGerada = d.numero.section(QLatin1Char('/'), 0, 0).left(10);
    return d;
}

namespace {

// Runs `comando` ("UPDATE DUP_REC SET ..." or "DELETE FROM DUP_REC") on the row only while it is open and of the value
// it was read with (what the caller worked out from it), `condicao` added; otherwise raises, telling what changed.
void exigeComoLida(const DuplicataReceber& d, const QString& comando, QVariantList valores, TDescTransacao& t,
    const Condicao& condicao = {})
{
    // The placeholders are filled in order: first those of the command's SET, then key and value,
    // then those of the extra condition. A condition must therefore come with its values in its
    // own order.
    valores << d.ordem << QVariant::fromValue(d.valor) << condicao.valores;
    if (Altera_Se_Na_Situacao(comando
                + QStringLiteral(" WHERE ORDEM = ? AND COALESCE(SITUACAO, 'A') = 'A' AND COALESCE(VALOR, 0) = ?")
                + condicao.sql,
            valores, t)
        == 1)
        return;
    // The update matched nothing, so the row is read again within the unit only to choose the
    // message. Still open with another value, it reports both amounts; otherwise the row counts as
    // settled or deleted.
    const TransacaoEmUso emUso(t);
    QSqlQuery guardada = Executa_Select(
        QStringLiteral("SELECT COALESCE(VALOR, 0) FROM DUP_REC WHERE ORDEM = ? AND COALESCE(SITUACAO, 'A') = 'A'"),
        { d.ordem });
    if (guardada.next() && decimalDoCampo(guardada, 0) != d.valor)
        throw DuplicataComOutroValor(d.numero, d.valor, decimalDoCampo(guardada, 0));
    throw DuplicataJaBaixada(d.numero);
}

} // namespace

QString Recusa_Saldo_De_Baixa(const DuplicataReceber& d, const QString& inicio, const QString& acao)
{
    // S is the receivable settled in part and D the one asked about, its balance. An empty text
    // means no such settlement exists and the caller may go on; otherwise `acao` completes the
    // sentence after "antes de".
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT FIRST 1 S.NUMERO_DUPLIC FROM DUP_REC S JOIN DUP_REC D ON "
                                                "D.ORDEM = ? WHERE %1 ORDER BY S.ORDEM")
                                     .arg(Sql_Baixa_Com_Saldo(QStringLiteral("S"), QStringLiteral("D"))),
        { d.ordem });
    if (!q.next())
        return {};
    return inicio + QStringLiteral("|O documento ") + d.numero.trimmed()
        + QStringLiteral(" é o saldo da baixa parcial do documento ") + textoDoCampo(q, 0).trimmed()
        + QStringLiteral(".|Cancele essa baixa antes de ") + acao + QLatin1Char('.');
}

void Exclui_Duplicata_Aberta(const DuplicataReceber& d, TDescTransacao& t)
{
    // The bill's links are committed with it and never deleted, so the read needs no unit.
    if (Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM DUP_REC_PED WHERE NUMERO_TOT = ?"), { d.numero })
            .toInt()
        > 0)
        throw FaturaComDocumentos(d.numero);
    // Deletes only while the row is open and holds the value read, so a settled receivable raises
    // instead of disappearing.
    exigeComoLida(d, QStringLiteral("DELETE FROM DUP_REC"), {}, t);
}

void Quita_Duplicata(const DuplicataReceber& d, const QuitacaoDuplicata& q, TDescTransacao& t)
{
    // SITUACAO is a literal and takes no value; every other column here adds one placeholder and
    // one value, and the two lists must stay in step. An optional left unset keeps its column out
    // of the UPDATE, so what is stored there remains.
    QStringList colunas { QStringLiteral("SITUACAO = 'Q'"), QStringLiteral("DATA_PAGAMENTO = ?"),
        QStringLiteral("FORMA_PG = ?"), QStringLiteral("VALOR_RECEBIDO = ?") };
    QVariantList valores { q.pagamento, q.formaPg, QVariant::fromValue(q.recebido) };
    if (q.acrescimos) {
        colunas << QStringLiteral("ACRESCIMOS = ?");
        valores << QVariant::fromValue(*q.acrescimos);
    }
    if (q.descontos) {
        colunas << QStringLiteral("DESCONTOS = ?");
        valores << QVariant::fromValue(*q.descontos);
    }
    if (q.difGerada) {
        colunas << QStringLiteral("DIF_GERADA = ?");
        valores << *q.difGerada;
    }
    if (q.ordemDifGerada) {
        colunas << QStringLiteral("ORDEM_DIF_GERADA = ?");
        valores << *q.ordemDifGerada;
    }
    if (q.lote) {
        colunas << QStringLiteral("LOTE_BAIXA = ?");
        valores << *q.lote;
    }
    if (q.movimento) {
        colunas << QStringLiteral("NUMERO_LCTO_BANC = ?");
        valores << *q.movimento;
    }
    // Must come before exigeComoLida, which appends the WHERE values to the end of the same list.
    Colunas_Dia_Caixa(q.dia, colunas, valores);
    // What was received is worked out from the value read: a return that lowered it since would leave money no row
    // accounts for.
    const Condicao condicao
        = q.cliente ? Condicao(QStringLiteral(" AND CODIGO_CLIENTE = ?"), { *q.cliente }) : Condicao();
    exigeComoLida(d, QStringLiteral("UPDATE DUP_REC SET ") + colunas.join(QStringLiteral(", ")), valores, t, condicao);
}

void Quita_Venda_Da_Duplicata(qint64 chaveVenda, const QDate& pagamento, TDescTransacao& t)
{
    // Zero means the receivable belongs to no sale.
    if (chaveVenda == 0)
        return;
    // A sale with an instalment still open (another one, or the balance document just made) is not settled.
    {
        // The read must see this unit's own writes, so call this after Quita_Duplicata and after
        // inserting any balance document. Called earlier, it would find the receivable itself
        // still open and leave the sale unsettled. The block ends this use of the transaction
        // before the sale is written.
        const TransacaoEmUso emUso(t);
        if (Executa_Select(QStringLiteral("SELECT FIRST 1 1 FROM DUP_REC WHERE CHAVE_TABELA_VENDA = ? AND "
                                          "COALESCE(SITUACAO, 'A') <> 'Q'"),
                { chaveVenda })
                .next())
            return;
    }
    Quita_Venda_Guardada(t, chaveVenda, pagamento);
}

} // namespace pellurix
