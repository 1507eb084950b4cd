/*
 * Finds the fiscal notes tied to a sale and decides whether one of them stands in the way of
 * another. Notas_Da_Venda reads the rows, Situacao_Nota turns their stored columns into one state,
 * and Nota_Viva says whether a note in that state still counts. Trava_Venda_Para_Nota runs this
 * chain inside the caller's transaction and throws VendaRecusada with one of the texts built here.
 * The status lists are shared with Sql_Situacao_Nota_Encerrada, so a code moved between lists
 * changes both the refusals and the reports' condition.
 */
#include "shared/vendas/NotasDaVenda.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"

#include <QSqlQuery>
#include <optional>

namespace pellurix {

namespace {

// The stored statuses that settle a note of goods, read by Situacao_Nota and by the reports' condition alike.
constexpr std::initializer_list<const char*> kStatusCancelada { "101", "135", "151", "155" };
constexpr std::initializer_list<const char*> kStatusInutilizada { "102", "206", "256", "563" };
constexpr std::initializer_list<const char*> kStatusDenegada { "110", "205", "301", "302", "303" };
// No code stands in two lists, so the order in which Situacao_Nota tests them does not matter. A
// code put in two of them would make that order decide.
constexpr std::initializer_list<const char*> kStatusAutorizada { "100", "150" };

// The comparison is exact, so the status must come already trimmed.
bool umDos(const QString& status, std::initializer_list<const char*> lista)
{
    for (const char* s : lista) {
        if (status == QLatin1String(s))
            return true;
    }
    return false;
}

// Quotes each code and escapes nothing, so it suits only literals such as the lists above: {
// "100", "150" } gives '100', '150'.
QString listaSql(std::initializer_list<std::initializer_list<const char*>> listas)
{
    QStringList itens;
    for (const auto& lista : listas) {
        for (const char* s : lista)
            itens << QLatin1Char('\'') + QLatin1String(s) + QLatin1Char('\'');
    }
    return itens.join(QStringLiteral(", "));
}

// The note the sale's link names by branch and number ("NF01-7", "NFC01-12"); a coupon's is found by its origin.
struct NotaDoVinculo {
    QString tipo;
    int filial = 0;
    qint64 numero = 0;
};

// Splits the link after its type: "NF01-7" leaves "01-7", hence branch 1 and number 7. Type "NF"
// with link "NFC01-12" passes the prefix test but leaves "C01-12", whose branch "C01" is no
// integer, so the result is empty. A missing hyphen or an empty branch also gives the empty
// result, with no type and zeros.
NotaDoVinculo notaDoVinculo(const QString& tipo, const QString& vinculo)
{
    const QString t = tipo.trimmed();
    const QString v = vinculo.trimmed();
    if ((t != QLatin1String("NF") && t != QLatin1String("NFC")) || !v.startsWith(t))
        return {};
    const QString resto = v.mid(t.size());
    const int hifen = int(resto.indexOf(QLatin1Char('-')));
    bool filialOk = false, numeroOk = false;
    NotaDoVinculo n { t, resto.left(hifen).toInt(&filialOk), resto.mid(hifen + 1).toLongLong(&numeroOk) };
    return hifen > 0 && filialOk && numeroOk ? n : NotaDoVinculo {};
}

// The note's state as the refusals tell it: its status where it has one.
QString situacaoEmPalavras(const NotaDaVenda& n)
{
    // A service note's status is a letter, not a code worth showing, so its wording comes from the
    // state alone and this branch must come before the switch.
    if (n.tipo == QLatin1String("NFS"))
        return n.situacao == SituacaoNota::Autorizada ? QStringLiteral("autorizada")
            : n.situacao == SituacaoNota::Cancelada   ? QStringLiteral("cancelada")
            : n.situacao == SituacaoNota::Incerta     ? QStringLiteral("pendente")
                                                      : QStringLiteral("ainda não enviada");
    switch (n.situacao) {
    case SituacaoNota::NaoEnviada:
        return QStringLiteral("ainda não enviada");
    case SituacaoNota::Contingencia:
        return QStringLiteral("em contingência, a transmitir");
    // Only an empty status or 103 is worded as a sending without answer; another uncertain one,
    // such as 204, falls through and is shown as "status 204".
    case SituacaoNota::Incerta:
        if (n.status.isEmpty() || n.status == QLatin1String("103"))
            return QStringLiteral("de envio sem resposta, a consultar no gerenciador");
        break;
    // A coupon is authorised whatever its status, so the status may be empty here and "status "
    // would end in nothing.
    case SituacaoNota::Autorizada:
        if (n.status.isEmpty())
            return QStringLiteral("autorizada");
        break;
    case SituacaoNota::Abandonada:
        return QStringLiteral("abandonada");
    case SituacaoNota::Rejeitada:
    case SituacaoNota::Cancelada:
    case SituacaoNota::Inutilizada:
    case SituacaoNota::Denegada:
        break;
    }
    return QStringLiteral("status ") + n.status;
}

} // namespace

// The first test that matches wins, so the order is part of the rule: the cancelled flag beats any
// status, coupons and service notes leave before the numeric codes are read, and what no test
// claims ends as rejected.
SituacaoNota Situacao_Nota(const QString& tipo, const QString& cancelado, const QString& identificacao,
    const QString& status, const QString& enviada)
{
    const QString t = tipo.trimmed();
    const QString s = status.trimmed();
    const QString e = enviada.trimmed().toUpper();
    if (cancelado.trimmed() == QLatin1String("S"))
        return SituacaoNota::Cancelada;
    if (t == QLatin1String("ECF"))
        return SituacaoNota::Autorizada;
    // Only "C" and "A" settle a service note. Any other text is uncertain, and an empty one means
    // not sent.
    if (t == QLatin1String("NFS")) {
        if (s == QLatin1String("C"))
            return SituacaoNota::Cancelada;
        if (s == QLatin1String("A"))
            return SituacaoNota::Autorizada;
        return s.isEmpty() ? SituacaoNota::NaoEnviada : SituacaoNota::Incerta;
    }
    if (identificacao.trimmed().startsWith(QLatin1String("INUTILIZAR")))
        return SituacaoNota::Inutilizada;
    if (umDos(s, kStatusCancelada))
        return SituacaoNota::Cancelada;
    if (umDos(s, kStatusInutilizada))
        return SituacaoNota::Inutilizada;
    if (umDos(s, kStatusDenegada))
        return SituacaoNota::Denegada;
    if (umDos(s, kStatusAutorizada))
        return SituacaoNota::Autorizada;
    // Tested after the lists, so an abandonment mark does not undo a settled status: "100" with
    // "X" stays authorised, while "204" with "X" is abandoned.
    if (e == QLatin1String("A") || e == QLatin1String("X"))
        return SituacaoNota::Abandonada;
    // -50 parses as an integer, so without this test it would reach the last line and count as
    // rejected.
    if (s == QLatin1String("-50"))
        return SituacaoNota::Contingencia;
    // With no status, the sent flag decides: "S" means the outcome is unknown, anything else that
    // nothing was sent.
    if (s.isEmpty())
        return e == QLatin1String("S") ? SituacaoNota::Incerta : SituacaoNota::NaoEnviada;
    bool numero = false;
    s.toInt(&numero);
    // Text that is no integer and the codes named here do not prove a refusal, so the note stays
    // uncertain and therefore live. Any other number left, such as 778, is a rejection.
    if (!numero || umDos(s, { "103", "105", "204", "539", "573" }))
        return SituacaoNota::Incerta;
    return SituacaoNota::Rejeitada;
}

// The SQL counterpart of the cancelled, voided, denied and abandoned states, judged from the
// VEN_NF columns alone; CANCELADO and the record's number are not looked at. The alias is spliced
// into the text because a name cannot be bound, so its check must stay ahead of the arg call.
QString Sql_Situacao_Nota_Encerrada(const QString& nf)
{
    exigirNomeSql(nf);
    // Null columns become empty text first; otherwise NOT IN would yield null and an abandoned
    // note without status would be missed.
    return QStringLiteral("(COALESCE(TRIM(%1.STATUS_NF), '') IN (%2) OR (UPPER(TRIM(COALESCE(%1.NFE_ENVIADA, ''))) "
                          "IN ('A', 'X') AND COALESCE(TRIM(%1.STATUS_NF), '') NOT IN (%3)))")
        .arg(nf, listaSql({ kStatusCancelada, kStatusInutilizada, kStatusDenegada }), listaSql({ kStatusAutorizada }));
}

// An uncertain note counts as live, since it may turn out authorised. A rejected one is live only
// for type "NF"; a rejected "NFC" does not hold the sale. The switch has no default, so a compiler
// can warn about a new state, which would otherwise answer false.
bool Nota_Viva(const QString& tipo, SituacaoNota situacao)
{
    switch (situacao) {
    case SituacaoNota::NaoEnviada:
    case SituacaoNota::Autorizada:
    case SituacaoNota::Contingencia:
    case SituacaoNota::Incerta:
        return true;
    case SituacaoNota::Rejeitada:
        return tipo.trimmed() == QLatin1String("NF");
    case SituacaoNota::Cancelada:
    case SituacaoNota::Inutilizada:
    case SituacaoNota::Denegada:
    case SituacaoNota::Abandonada:
        break;
    }
    return false;
}

// For "NF" and "NFC" this writes the form that notaDoVinculo reads: branch 1 and number 7 give
// "NF01-7". The two must change together.
QString NotaDaVenda::vinculo() const
{
    if (tipo == QLatin1String("NF") || tipo == QLatin1String("NFC"))
        return QStringLiteral("%1%2-%3").arg(tipo).arg(filial, 2, 10, QLatin1Char('0')).arg(numero);
    if (tipo == QLatin1String("ECF"))
        return cupom.trimmed();
    return identificacao;
}

QList<NotaDaVenda> Notas_Da_Venda(qint64 chaveVenda, const QString& numeroVenda, const QString& vinculoTipo,
    const QString& vinculo, FamiliaNota familia, TDescTransacao* transacao)
{
    // Declared outside the if so that it lives until the function returns and covers the reads
    // below. Without a transaction it stays empty.
    std::optional<TransacaoEmUso> emUso;
    if (transacao)
        emUso.emplace(*transacao);
    QSqlQuery q;
    // Both queries return the same ten columns in the same order, since one loop reads them by
    // position. Service notes have no sent flag or coupon mark here, so constants fill the last
    // two places.
    if (familia == FamiliaNota::Servicos) {
        q = Executa_Select(QStringLiteral("SELECT N.CHAVE_TABELA, N.TIPO_DOC, N.NR_PED_ORC_OS, N.FILIAL, N.NR_NF, "
                                          "N.NR_CUPOM_FISCAL, N.CANCELADO, T.STATUS_T1C44, '', 'N' FROM VEN_BASIC N LEFT "
                                          "JOIN VEN_NFS_T1 T ON T.CHAVE_TABELA_T1C1 = N.CHAVE_TABELA WHERE N.TIPO_DOC "
                                          "= 'NFS' AND N.ORIGEM_DOC = ? ORDER BY N.CHAVE_TABELA"),
            { numeroVenda.trimmed() });
    } else {
        // An unreadable link gives an empty type, and the outer filter on TIPO_DOC then lets
        // nothing through from that arm. UNION drops repeated keys, so a note tied to the sale in
        // two ways is listed once. The bound values must follow the order of the placeholders:
        // origin, key, then number, type and branch.
        const NotaDoVinculo v = notaDoVinculo(vinculoTipo, vinculo);
        // Each way a note is tied to the sale read by its own index: made from its number, taken over by an NF-e,
        // named by its link.
        q = Executa_Select(
            QStringLiteral(
                "SELECT N.CHAVE_TABELA, N.TIPO_DOC, N.NR_PED_ORC_OS, N.FILIAL, N.NR_NF, N.NR_CUPOM_FISCAL, "
                "N.CANCELADO, F.STATUS_NF, F.NFE_ENVIADA, IIF(N.TIPO_DOC = 'NF' AND (COALESCE(F.NATUREZA_OP, 0) "
                "IN (5.929, 6.929) OR EXISTS (SELECT 1 FROM VEN_ITENS I WHERE I.CHAVE_TABELA = N.CHAVE_TABELA "
                "AND I.CFOP_ITENS IN ('5,929', '6,929', '5.929', '6.929'))), 'S', 'N') FROM (SELECT "
                "CHAVE_TABELA AS NOTA FROM VEN_BASIC WHERE ORIGEM_DOC = ? UNION SELECT CHAVE_TABELA FROM "
                "VEN_NF WHERE PEDIDO_RECUPERADO = ? UNION SELECT CHAVE_TABELA FROM VEN_BASIC WHERE NR_NF = ? "
                "AND TIPO_DOC = ? AND FILIAL = ?) L JOIN VEN_BASIC N ON N.CHAVE_TABELA = L.NOTA LEFT JOIN "
                "VEN_NF F ON F.CHAVE_TABELA = N.CHAVE_TABELA WHERE N.TIPO_DOC IN ('NF', 'NFC', 'ECF') ORDER "
                "BY N.CHAVE_TABELA"),
            { numeroVenda.trimmed(), chaveVenda, v.numero, v.tipo, v.filial });
    }
    QList<NotaDaVenda> notas;
    while (q.next()) {
        NotaDaVenda n;
        n.chave = q.value(0).toLongLong();
        n.tipo = textoDoCampo(q, 1).trimmed();
        n.identificacao = textoDoCampo(q, 2).trimmed();
        n.filial = q.value(3).toInt();
        n.numero = q.value(4).toLongLong();
        n.cupom = textoDoCampo(q, 5).trimmed();
        n.status = textoDoCampo(q, 7).trimmed();
        n.situacao = Situacao_Nota(n.tipo, textoDoCampo(q, 6), n.identificacao, n.status, textoDoCampo(q, 8));
        n.viva = Nota_Viva(n.tipo, n.situacao);
        // The mark is "S" only for an "NF" whose operation, or at least one item, carries 5.929 or
        // 6.929; the item codes are text and are matched with comma or point.
        n.deCupom = textoDoCampo(q, 9) == QLatin1String("S");
        notas << n;
    }
    return notas;
}

// Fetches the number and link that the longer form needs, and passes no transaction. An unknown
// key gives an empty list, which looks the same as a sale without notes.
QList<NotaDaVenda> Notas_Da_Venda(qint64 chaveVenda, FamiliaNota familia)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT NR_PED_ORC_OS, VINCULO_TIPO_DOC, VINCULO_DOC FROM VEN_BASIC WHERE CHAVE_TABELA = ?"),
        { chaveVenda });
    if (!q.next())
        return {};
    return Notas_Da_Venda(chaveVenda, textoDoCampo(q, 0), textoDoCampo(q, 1), textoDoCampo(q, 2), familia);
}

// Notes come ordered by key, so the first live one is that with the lowest key. The note with key
// `exceto` and the types in `outrasAceitas` are passed over.
std::optional<NotaDaVenda> Primeira_Viva(
    const QList<NotaDaVenda>& notas, qint64 exceto, const QStringList& outrasAceitas)
{
    for (const NotaDaVenda& n : notas) {
        if (n.viva && n.chave != exceto && !outrasAceitas.contains(n.tipo))
            return n;
    }
    return std::nullopt;
}

// A type other than the three tested is worded as a service note.
QString Texto_Venda_Ja_Tem_Nota(const NotaDaVenda& nota)
{
    if (nota.tipo == QLatin1String("NF"))
        return QStringLiteral(
            "Já foi emitido NF Nº %1 através da recuperação deste pedido (%2).|Não é permitido emitir "
            "mais de uma nota fiscal do mesmo pedido.")
            .arg(nota.vinculo(), situacaoEmPalavras(nota));
    if (nota.tipo == QLatin1String("NFC"))
        return QStringLiteral("Esta venda já tem a NFC-e número %1 (%2): não será emitida outra nota fiscal para ela.")
            .arg(nota.numero)
            .arg(situacaoEmPalavras(nota));
    if (nota.tipo == QLatin1String("ECF"))
        return QStringLiteral(
            "Esta venda já tem o cupom fiscal número %1: não será emitida outra nota fiscal para ela.")
            .arg(nota.cupom);
    return QStringLiteral("Esta O.S. já tem a NFS-e %1 (%2): não será emitida outra para ela.")
        .arg(nota.identificacao, situacaoEmPalavras(nota));
}

QString Texto_Venda_Com_Nota_Viva(const QString& numeroVenda, const NotaDaVenda& nota)
{
    // Anything that is neither "NFC" nor "ECF" is worded as an NF-e, so a service note belongs in
    // Texto_OS_Com_NFSe_Viva instead.
    const QString qual = nota.tipo == QLatin1String("NFC") ? QStringLiteral("a NFC-e número %1").arg(nota.numero)
        : nota.tipo == QLatin1String("ECF")                ? QStringLiteral("o cupom fiscal número %1").arg(nota.cupom)
                                                           : QStringLiteral("a NF-e %1").arg(nota.vinculo());
    return QStringLiteral("O pedido %1 tem %2 (%3): cancele a nota fiscal, e com ela o pedido. Nada foi cancelado.")
        .arg(numeroVenda, qual, situacaoEmPalavras(nota));
}

QString Texto_OS_Com_NFSe_Viva(const QString& numeroOS, const NotaDaVenda& nota)
{
    return QStringLiteral("A O.S. %1 tem a NFS-e %2 (%3): cancele a NFS-e (ou exclua o RPS pendente no gerenciador) "
                          "antes de re-abrir, alterar, excluir ou cancelar a O.S. Nada foi gravado.")
        .arg(numeroOS, nota.identificacao, situacaoEmPalavras(nota));
}

// One matching row is enough: a coupon split over several plans counts as paid by card when the
// NATUREZA of just one begins with CARTAO.
bool Cupom_Pago_Com_Cartao(qint64 chaveCupom, TDescTransacao* transacao)
{
    std::optional<TransacaoEmUso> emUso;
    if (transacao)
        emUso.emplace(*transacao);
    return Executa_Select(QStringLiteral("SELECT FIRST 1 1 FROM VEN_PLANO P JOIN PLANOS_PG G ON G.CODIGO_PLANO = "
                                         "P.CODIGO_PLANO WHERE P.CHAVE_TABELA = ? AND TRIM(G.NATUREZA) STARTING WITH "
                                         "'CARTAO'"),
        { chaveCupom })
        .next();
}

namespace {
// A live coupon the new one would replace whose payment took a card.
std::optional<NotaDaVenda> cupomPagoComCartao(
    const QList<NotaDaVenda>& notas, const NotaAFazer& nota, TDescTransacao& transacao)
{
    // When coupons are not among the types to replace, Primeira_Viva has already refused a live
    // one, so there is nothing left to look for.
    if (!nota.substitui.contains(QLatin1String("ECF")))
        return std::nullopt;
    // The card query comes last in the condition, so it runs only for live coupons other than the
    // note being made.
    for (const NotaDaVenda& n : notas) {
        if (n.viva && n.tipo == QLatin1String("ECF") && n.chave != nota.propria
            && Cupom_Pago_Com_Cartao(n.chave, &transacao))
            return n;
    }
    return std::nullopt;
}
} // namespace

// The sale is taken first because its stored number and link feed the search for notes, and both
// steps use the caller's transaction. A live note of a type not being replaced is refused before
// the card check, which deals with the coupons that the first check let pass. On success the
// caller gets the sale as it was read here.
VendaGuardada Trava_Venda_Para_Nota(TDescTransacao& transacao, qint64 chaveVenda, const NotaAFazer& nota)
{
    const VendaGuardada venda = Trava_Venda_Guardada(transacao, chaveVenda, MudancaVenda::EmitirNota);
    const QList<NotaDaVenda> notas
        = Notas_Da_Venda(venda.chave, venda.numero, venda.vinculoTipo, venda.vinculo, nota.familia, &transacao);
    if (const std::optional<NotaDaVenda> outra = Primeira_Viva(notas, nota.propria, nota.substitui))
        throw VendaRecusada(Texto_Venda_Ja_Tem_Nota(*outra));
    // A coupon replaced is cancelled as a document only: the card that paid it would stay charged, and the new coupon
    // charge it again.
    if (const std::optional<NotaDaVenda> comCartao = cupomPagoComCartao(notas, nota, transacao))
        throw VendaRecusada(QStringLiteral("Esta venda já tem o cupom fiscal número %1, pago com cartão: outro cupom "
                                           "cobraria o cartão de novo, e a cobrança daquele ficaria num cupom "
                                           "cancelado.|Cancele aquele cupom, com o seu cartão, no caixa que o emitiu "
                                           "(F6), antes de emitir outro.")
                                .arg(comCartao->cupom));
    return venda;
}

} // namespace pellurix
