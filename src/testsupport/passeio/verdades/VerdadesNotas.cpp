#include "shared/vendas/NotasDaVenda.h"
#include "testsupport/passeio/verdades/ConsultasVerdades.h"
#include "testsupport/passeio/verdades/GruposVerdades.h"
#include "testsupport/passeio/verdades/VerdadesNotasFiscais.h"

#include <QMap>
#include <QSet>
#include <algorithm>

namespace pellurix::passeio {

using namespace verdades;

namespace verdades {

QString condicaoNotaViva()
{
    return QStringLiteral(
        "(N.TIPO_DOC = 'ECF' AND COALESCE(N.CANCELADO, 'N') <> 'S') OR (N.TIPO_DOC IN ('NF', 'NFC') "
        "AND COALESCE(N.CANCELADO, 'N') <> 'S' AND N.NR_PED_ORC_OS NOT STARTING WITH 'INUTILIZAR' AND "
        "COALESCE(TRIM(F.STATUS_NF), '') NOT IN (%1, %2, %3) AND NOT (COALESCE(F.NFE_ENVIADA, '') IN "
        "('A', 'X') AND COALESCE(TRIM(F.STATUS_NF), '') NOT IN (%4)))")
        .arg(kStatusCancelada, kStatusInutilizada, kStatusDenegada, kStatusAutorizada);
}

QString condicaoNotaDeCupom()
{
    return QStringLiteral(
        "N.TIPO_DOC = 'NF' AND (COALESCE(F.NATUREZA_OP, 0) IN (5.929, 6.929) OR EXISTS (SELECT 1 FROM VEN_ITENS I "
        "WHERE I.CHAVE_TABELA = N.CHAVE_TABELA AND I.CFOP_ITENS IN ('5,929', '6,929', '5.929', '6.929')))");
}

QString notasEVendas()
{
    return QStringLiteral(
        "(SELECT S.CHAVE_TABELA AS VENDA, N.CHAVE_TABELA AS NOTA FROM VEN_BASIC S JOIN VEN_BASIC N ON N.ORIGEM_DOC = "
        "S.NR_PED_ORC_OS WHERE S.TIPO_DOC IN ('PED', 'OS') AND N.TIPO_DOC IN ('NF', 'NFC', 'ECF') UNION SELECT "
        "S.CHAVE_TABELA, N.CHAVE_TABELA FROM VEN_NF F JOIN VEN_BASIC N ON N.CHAVE_TABELA = F.CHAVE_TABELA JOIN "
        "VEN_BASIC S ON S.CHAVE_TABELA = F.PEDIDO_RECUPERADO WHERE N.TIPO_DOC = 'NF' AND S.TIPO_DOC IN ('PED', 'OS')) "
        "P JOIN VEN_BASIC S ON S.CHAVE_TABELA = P.VENDA JOIN VEN_BASIC N ON N.CHAVE_TABELA = P.NOTA LEFT JOIN VEN_NF F "
        "ON F.CHAVE_TABELA = N.CHAVE_TABELA");
}

} // namespace verdades

namespace {

// The fiscal notes made from a sale (notasEVendas) but the NF-e of CFOP 5.929 / 6.929, which covers goods a coupon
// already covered: no second note of the sale's goods (that it is still a note of its sale, notasDeCupom checks).
QString notasDasVendas()
{
    return QStringLiteral("FROM %1 WHERE NOT (%2)").arg(notasEVendas(), condicaoNotaDeCupom());
}

struct NotaViva {
    qint64 chave = 0;
    QString tipo;
    QString numero; // NR_PED_ORC_OS
    QString vinculo; // what the sale's link must read: NFC01-12, NF01-7, the coupon's number
};

// A sale with its live notes, as it stands.
struct VendaComNotas {
    QString numero;
    bool cancelada = false;
    QString tipoVinculo, vinculo; // VINCULO_TIPO_DOC, VINCULO_DOC
    QString recebido; // RECEBIDO: "P" while a till receives it with its coupon
    QString conexaoRecebimento; // CONEXAO_RECEBIMENTO: that till's connection
    QList<NotaViva> notas;
};

// The sales that have live notes. Which notes a sale has and which of them is live is the program's one rule
// (Notas_Da_Venda), the same every road that makes a note asks; the sales are found here apart from it: those a note
// names as its origin or took over, and those whose link names a note.
QList<VendaComNotas> vendasComNotasVivas()
{
    QList<VendaComNotas> vendas;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT S.CHAVE_TABELA, S.NR_PED_ORC_OS, COALESCE(S.CANCELADO, 'N'), S.VINCULO_TIPO_DOC, S.VINCULO_DOC, "
             "S.RECEBIDO, S.CONEXAO_RECEBIMENTO FROM VEN_BASIC S WHERE S.TIPO_DOC IN ('PED', 'OS') AND "
             "(S.VINCULO_TIPO_DOC IN ('NF', 'NFC', 'ECF') OR "
             "S.CHAVE_TABELA IN (SELECT P.VENDA %1)) ORDER BY S.CHAVE_TABELA")
                                     .arg(notasDasVendas()))) {
        VendaComNotas v;
        v.numero = texto(l.at(1));
        v.cancelada = texto(l.at(2)) == QLatin1String("S");
        v.tipoVinculo = texto(l.at(3));
        v.vinculo = texto(l.at(4));
        v.recebido = texto(l.at(5));
        v.conexaoRecebimento = texto(l.at(6));
        for (const NotaDaVenda& n :
            Notas_Da_Venda(l.at(0).toLongLong(), v.numero, v.tipoVinculo, v.vinculo, FamiliaNota::Mercadorias)) {
            // The NF-e covering the coupon stands beside it: notas.uma_viva_por_venda_com_cupom looks at it.
            if (n.viva && !n.deCupom)
                v.notas << NotaViva { n.chave, n.tipo, n.identificacao, n.vinculo() };
        }
        if (!v.notas.isEmpty())
            vendas << v;
    }
    return vendas;
}

// The coupon of a sale a till is receiving: its document names the till's connection that claimed the sale, and the
// till links it only once the coupon is out of its printer and the receipt recorded. A till that died there leaves it
// so until it is started again and takes its claim over (recording the receipt with the coupon its printer went past,
// or cancelling the document when none came out): what came out is known to that printer alone.
bool cupomEmRecebimento(const VendaComNotas& v, const NotaViva& cupom)
{
    return cupom.tipo == QLatin1String("ECF") && v.recebido == QLatin1String("P") && !v.conexaoRecebimento.isEmpty()
        && texto(valor(
               QStringLiteral("SELECT CONEXAO_RECEBIMENTO FROM VEN_BASIC WHERE CHAVE_TABELA = ?"), { cupom.chave }))
        == v.conexaoRecebimento;
}

// The sale's notes as its link must name them: a coupon in receipt is not among them yet, alone or beside the earlier
// coupon it is to replace (a re-print); beside another kind of note it is one note too many.
QList<NotaViva> notasDoVinculo(const VendaComNotas& v)
{
    QList<NotaViva> notas = v.notas;
    const bool soCupons
        = std::all_of(notas.cbegin(), notas.cend(), [](const NotaViva& n) { return n.tipo == QLatin1String("ECF"); });
    if (soCupons)
        notas.removeIf([&](const NotaViva& n) { return cupomEmRecebimento(v, n); });
    return notas;
}

// A sale has at most one live fiscal note of any kind, and names the one it has.
QStringList conferirUmaNotaVivaPorVenda()
{
    QStringList falhas;
    for (const VendaComNotas& v : vendasComNotasVivas()) {
        const QList<NotaViva> notas = notasDoVinculo(v);
        if (notas.size() > 1) {
            QStringList nomes;
            for (const NotaViva& n : notas)
                nomes << n.numero;
            falhas << QStringLiteral("venda %1 com %2 notas vivas: %3")
                          .arg(v.numero)
                          .arg(notas.size())
                          .arg(nomes.join(QStringLiteral(", ")));
            continue;
        }
        if (notas.isEmpty())
            continue;
        const NotaViva& viva = notas.first();
        if (v.tipoVinculo != viva.tipo || v.vinculo != viva.vinculo)
            falhas << QStringLiteral("venda %1 aponta %2 %3, mas sua nota viva é %4")
                          .arg(v.numero, v.tipoVinculo, v.vinculo, viva.numero);
    }
    return falhas;
}

// A sale and its note stand or fall together: a cancelled sale has no live note, and a sale whose NFC-e was
// cancelled (with no other note of it alive) is cancelled too.
QStringList conferirVendaENotaJuntas()
{
    QStringList falhas;
    QSet<QString> comNotaViva;
    for (const VendaComNotas& v : vendasComNotasVivas()) {
        comNotaViva.insert(v.numero);
        if (v.cancelada)
            falhas << QStringLiteral("venda %1 cancelada com a nota %2 viva").arg(v.numero, v.notas.first().numero);
    }
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT DISTINCT S.NR_PED_ORC_OS, S.VINCULO_DOC %1 AND COALESCE(S.CANCELADO, 'N') <> 'S' AND "
             "S.VINCULO_TIPO_DOC = 'NFC' AND N.TIPO_DOC = 'NFC' AND S.VINCULO_DOC = 'NFC' || "
             "LPAD(N.FILIAL, 2, '0') || '-' || N.NR_NF AND NOT (%2)")
                                     .arg(notasDasVendas(), condicaoNotaViva()))) {
        if (!comNotaViva.contains(texto(l.at(0))))
            falhas << QStringLiteral("venda %1 viva com a NFC-e %2 cancelada").arg(texto(l.at(0)), texto(l.at(1)));
    }
    return falhas;
}

// A service document has at most one live NFS-e: made from it, not cancelled.
QStringList conferirUmaNFSePorOS()
{
    QStringList falhas;
    for (const Linha& l :
        linhas(QStringLiteral(
            "SELECT S.NR_PED_ORC_OS, LIST(N.NR_PED_ORC_OS, ', '), COUNT(*) FROM VEN_BASIC S JOIN VEN_BASIC N ON "
            "N.ORIGEM_DOC = S.NR_PED_ORC_OS AND N.TIPO_DOC = 'NFS' JOIN VEN_NFS_T1 T ON T.CHAVE_TABELA_T1C1 = "
            "N.CHAVE_TABELA WHERE S.TIPO_DOC = 'OS' AND COALESCE(N.CANCELADO, 'N') <> 'S' AND COALESCE(T.STATUS_T1C44, "
            "'') <> 'C' GROUP BY S.NR_PED_ORC_OS HAVING COUNT(*) > 1")))
        falhas << QStringLiteral("O.S. %1 com %2 NFS-e vivas: %3").arg(texto(l.at(0)), texto(l.at(2)), texto(l.at(1)));
    return falhas;
}

// A fiscal note lists what it covers: every NF-e or NFC-e document that got an access key (signed, sent or kept in
// contingency) has a product or service line.
QStringList conferirNotasComItens()
{
    QStringList falhas;
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT N.NR_PED_ORC_OS, F.CHAVE_NFE, F.STATUS_NF FROM VEN_BASIC N JOIN VEN_NF F ON F.CHAVE_TABELA = "
             "N.CHAVE_TABELA WHERE N.TIPO_DOC IN ('NF', 'NFC') AND TRIM(COALESCE(F.CHAVE_NFE, '')) <> '' AND NOT "
             "EXISTS (SELECT 1 FROM VEN_ITENS I WHERE I.CHAVE_TABELA = N.CHAVE_TABELA) AND NOT EXISTS (SELECT 1 FROM "
             "VEN_SERV S WHERE S.CHAVE_TABELA = N.CHAVE_TABELA) ORDER BY N.CHAVE_TABELA")))
        falhas << QStringLiteral("nota %1 (chave %2, status \"%3\") sem itens")
                      .arg(texto(l.at(0)), texto(l.at(1)), texto(l.at(2)));
    return falhas;
}

// What the authority's double holds for a key, and what the database stores for it, as one of four words.
enum class Situacao { Autorizada, Cancelada, Denegada, Outra };

Situacao situacaoDoCodigo(const QString& codigo)
{
    const auto em
        = [&](const QString& lista) { return lista.contains(QLatin1Char('\'') + codigo + QLatin1Char('\'')); };
    if (em(kStatusAutorizada))
        return Situacao::Autorizada;
    if (em(kStatusCancelada))
        return Situacao::Cancelada;
    if (em(kStatusDenegada))
        return Situacao::Denegada;
    return Situacao::Outra;
}

QString nomeDaSituacao(Situacao s)
{
    switch (s) {
    case Situacao::Autorizada:
        return QStringLiteral("autorizada");
    case Situacao::Cancelada:
        return QStringLiteral("cancelada");
    case Situacao::Denegada:
        return QStringLiteral("denegada");
    case Situacao::Outra:
        break;
    }
    return QStringLiteral("sem situação final");
}

// A note as the database stores it: its document, its status, whether the document is marked cancelled.
struct NotaNoBanco {
    QString documento;
    QString status;
    bool documentoCancelado = false;
};

// The stored fiscal status of every key is the authority's: each key it holds is stored once with the same
// status (a document marked cancelled is cancelled, whatever its status says), and each note stored authorised,
// cancelled or denied is one it holds. One exception: a note the authority cancelled whose sale could not follow it
// yet (no register open for the refund) is kept as it was, marked as a cancellation sent, beside its live sale; both
// are stored cancelled by a consultation once a register is open. The numbers voided follow the authority's too.
// `deCupom`: the NF-e that cover a coupon's goods alone (their order is cancelled beside them while one lives, as it
// does not count them as its notes), or every other note.
QStringList conferirSituacaoNaSefaz(const ContextoVerdades& c, bool deCupom)
{
    QSet<QString> notasDeCupom; // keys of the NF-e that cover a coupon's goods
    for (const Linha& l : linhas(QStringLiteral("SELECT F.CHAVE_NFE FROM VEN_NF F JOIN VEN_BASIC N ON N.CHAVE_TABELA = "
                                                "F.CHAVE_TABELA WHERE TRIM(COALESCE(F.CHAVE_NFE, '')) <> '' AND %1")
                                     .arg(condicaoNotaDeCupom())))
        notasDeCupom.insert(texto(l.at(0)));
    const auto doGrupo = [&](const QString& chave) { return notasDeCupom.contains(chave) == deCupom; };
    QStringList falhas;
    QMap<QString, NotaNoBanco> banco; // key -> the note
    QSet<QString> esperamAVenda; // keys of notes marked as a cancellation sent whose sale is live
    for (const Linha& l : linhas(QStringLiteral(
             "SELECT F.CHAVE_NFE, N.NR_PED_ORC_OS, F.STATUS_NF, IIF(F.CANCELAMENTO_ENVIADO IS NOT NULL AND EXISTS "
             "(SELECT 1 FROM VEN_BASIC S WHERE S.NR_PED_ORC_OS = N.ORIGEM_DOC AND COALESCE(S.CANCELADO, 'N') <> "
             "'S'), 'S', 'N'), COALESCE(N.CANCELADO, 'N') FROM VEN_NF F JOIN VEN_BASIC N ON N.CHAVE_TABELA = "
             "F.CHAVE_TABELA WHERE TRIM(COALESCE(F.CHAVE_NFE, '')) <> '' ORDER BY F.CHAVE_TABELA"))) {
        const QString chave = texto(l.at(0));
        if (texto(l.at(3)) == QLatin1String("S"))
            esperamAVenda.insert(chave);
        if (banco.contains(chave) && doGrupo(chave))
            falhas << QStringLiteral("chave %1 em dois documentos: %2 e %3")
                          .arg(chave, banco.value(chave).documento, texto(l.at(1)));
        banco.insert(chave, { texto(l.at(1)), texto(l.at(2)), texto(l.at(4)) == QLatin1String("S") });
    }
    for (auto s = c.sefaz.cbegin(); s != c.sefaz.cend(); ++s) {
        const Situacao naSefaz = situacaoDoCodigo(QString::number(s.value()));
        if (naSefaz == Situacao::Outra || !doGrupo(s.key()))
            continue;
        const auto nota = banco.constFind(s.key());
        if (nota == banco.cend()) {
            falhas << QStringLiteral("chave %1 %2 na SEFAZ e ausente do banco").arg(s.key(), nomeDaSituacao(naSefaz));
            continue;
        }
        const Situacao noBanco = situacaoDoCodigo(nota->status);
        // Before the program's consultations a note of unknown outcome may differ; after them one left so fails the
        // walk by itself.
        if (!c.consultasFeitas
            && kStatusDesconhecida.contains(QLatin1Char('\'') + nota->status.trimmed() + QLatin1Char('\'')))
            continue;
        if (naSefaz == Situacao::Cancelada && noBanco == Situacao::Autorizada && esperamAVenda.contains(s.key()))
            continue;
        if (noBanco != naSefaz)
            falhas << QStringLiteral("nota %1 (chave %2) %3 na SEFAZ e com status \"%4\" no banco")
                          .arg(nota->documento, s.key(), nomeDaSituacao(naSefaz), nota->status);
        else if (naSefaz == Situacao::Autorizada && nota->documentoCancelado)
            falhas << QStringLiteral("nota %1 (chave %2) autorizada na SEFAZ e com o documento cancelado no banco")
                          .arg(nota->documento, s.key());
    }
    for (auto n = banco.cbegin(); n != banco.cend(); ++n) {
        const Situacao noBanco = situacaoDoCodigo(n->status);
        if (noBanco != Situacao::Outra && doGrupo(n.key()) && !c.sefaz.contains(n.key()))
            falhas << QStringLiteral("nota %1 (chave %2) %3 no banco e desconhecida da SEFAZ")
                          .arg(n->documento, n.key(), nomeDaSituacao(noBanco));
    }
    return deCupom ? falhas : falhas + conferirInutilizacoes(c);
}

} // namespace

QList<Verdade> verdadesDasNotas()
{
    return {
        { QStringLiteral("notas.uma_viva_por_venda"), {},
            [](const ContextoVerdades&) { return conferirUmaNotaVivaPorVenda(); } },
        // The same, counting the NF-e that covers a coupon's or an NFC-e's goods as a note of its sale.
        { QStringLiteral("notas.uma_viva_por_venda_com_cupom"), {},
            [](const ContextoVerdades&) { return conferirNotasDeCupom(); } },
        { QStringLiteral("notas.venda_e_nota_juntas"), {},
            [](const ContextoVerdades&) { return conferirVendaENotaJuntas(); } },
        { QStringLiteral("notas.uma_nfse_por_os"), {}, [](const ContextoVerdades&) { return conferirUmaNFSePorOS(); } },
        { QStringLiteral("notas.situacao_na_sefaz"), {},
            [](const ContextoVerdades& c) { return conferirSituacaoNaSefaz(c, false); } },
        // The same for the NF-e that cover a coupon's goods (a note of their order's sale, which cannot be cancelled
        // while one lives).
        { QStringLiteral("notas.situacao_na_sefaz_nfe_de_cupom"), {},
            [](const ContextoVerdades& c) { return conferirSituacaoNaSefaz(c, true); } },
        { QStringLiteral("notas.com_itens"), {}, [](const ContextoVerdades&) { return conferirNotasComItens(); } },
    };
}

} // namespace pellurix::passeio
