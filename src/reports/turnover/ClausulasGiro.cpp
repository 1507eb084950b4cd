/*
 * Turns the choices of the turnover filter into SQL conditions, each a piece of text with the
 * values of its placeholders beside it. DadosDoFiltro gathers the conditions on the sale itself,
 * while the range functions build one condition for a code column from the two bounds typed.
 * ComandoGiro then strings texts and conditions into one statement. Placeholders are matched by
 * position, so a condition's text and values have to travel together and in the same order. A
 * choice left blank mostly yields an empty condition, which restricts nothing.
 */
#include "reports/turnover/ClausulasGiro.h"

#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/vendas/DefinicaoVenda.h"

#include <QSqlQuery>

namespace pellurix {

ComandoGiro& ComandoGiro::operator<<(const QString& trecho)
{
    // The space after each piece keeps neighbours apart, so "SELECT X" followed by "FROM Y" cannot
    // run together.
    m_sql += trecho;
    m_sql += QLatin1Char(' ');
    return *this;
}

ComandoGiro& ComandoGiro::operator<<(const char* trecho)
{
    return *this << QString::fromUtf8(trecho);
}

ComandoGiro& ComandoGiro::operator<<(const Condicao& condicao)
{
    // Values are appended in the order the conditions are written, which is the order of their
    // question marks in the text. An empty condition adds a space and no value.
    m_valores += condicao.valores;
    return *this << condicao.sql;
}

namespace {

bool preenchido(const QString& texto)
{
    return !texto.trimmed().isEmpty();
}

Condicao condicaoStatus(const FiltroGiroDeVendas& f)
{
    // With both boxes ticked any filled status passes; with one, its letter is bound. With none
    // ticked the condition is empty, so sales with a null status pass as well.
    if (f.StatusFechadas && f.StatusQuitadas)
        return Condicao(QStringLiteral(" And ( VB.Status is not null ) "));
    if (f.StatusQuitadas || f.StatusFechadas)
        return Condicao(QStringLiteral(" And ( VB.Status = ? ) "),
            { f.StatusQuitadas ? QStringLiteral("Q") : QStringLiteral("F") });
    return {};
}

Condicao condicaoTipoDoc(const FiltroGiroDeVendas& f)
{
    const QString vb = QStringLiteral("VB");
    // A cancelled document, and a note whose number was voided, is no sale of any type.
    const QString naoCancelado = Sql_Documento_Nao_Cancelado(vb);
    const QString notaValida = Sql_Nota_Valida(vb);
    // Each ticked type adds one complete alternative, joined by OR at the end. The outer
    // parentheses there keep those ORs from loosening the conditions that follow with AND.
    QStringList tipos;
    // "Vendas Produtos" takes the closed service orders too, as the screen tells the user.
    if (f.TipoDocVendas)
        tipos << QStringLiteral("((VB.TIPO_DOC = 'PED') AND NOT ") + Sql_Mesa_Aberta(vb) + QStringLiteral(" AND ")
                + naoCancelado + QLatin1Char(')')
              << QStringLiteral("((VB.TIPO_DOC = 'OS') AND (VB.VENDA = 'S') AND ") + naoCancelado + QLatin1Char(')');
    if (f.TipoDocOrcamentos)
        tipos << QStringLiteral("((VB.TIPO_DOC = 'ORC') AND ") + naoCancelado + QLatin1Char(')');
    // An order or a service order and the note made from it are one sale: with "Vendas" ticked the order counts,
    // not its note again.
    const QString propria = f.TipoDocVendas ? QStringLiteral(" AND NOT ") + Sql_Nota_De_Pedido_Ou_OS(vb) : QString();
    if (f.TipoDocNFe)
        tipos << QStringLiteral("((VB.TIPO_DOC = 'NF') AND ") + notaValida + propria + QLatin1Char(')');
    if (f.TipoDocNFCe)
        tipos << QStringLiteral("((VB.TIPO_DOC = 'NFC') AND ") + notaValida + propria + QLatin1Char(')');
    // The state of a service note is read from its own record, found by the sale's key. EXISTS
    // keeps one row per sale however many records match, and leaves the VN alias free for the
    // statement around it.
    if (f.TipoDocNFSe)
        tipos << QStringLiteral("((VB.TIPO_DOC = 'NFS') AND EXISTS (SELECT 1 FROM VEN_NFS_T1 VNT WHERE "
                                "VNT.CHAVE_TABELA_T1C1 = VB.CHAVE_TABELA AND VNT.STATUS_T1C44 IN ('A','P'))")
                + propria + QLatin1Char(')');
    // No type chosen selects nothing, as the empty parentheses would have refused to run.
    if (tipos.isEmpty())
        return Condicao(QStringLiteral(" AND (1 = 0) "));
    return Condicao(QStringLiteral(" AND ( ") + tipos.join(QStringLiteral(" OR ")) + QStringLiteral(" ) "));
}

Condicao condicaoPeriodo(const FiltroGiroDeVendas& f, const QDate& primeiro, const QDate& ultimo)
{
    // Type 1 goes by settlement date and type 0 by issue date; another type sets no period at all.
    // BETWEEN includes both end days, and a sale with no settlement date falls outside a
    // settlement period.
    if (f.TipoData != 0 && f.TipoData != 1)
        return {};
    const QString coluna = f.TipoData == 1 ? QStringLiteral("VB.DATA_QUITACAO") : QStringLiteral("VB.DATA_EMISSAO");
    return Condicao(QStringLiteral(" And (") + coluna + QStringLiteral(" BetWeen ? and ?) "), { primeiro, ultimo });
}

Condicao condicaoAndamento(const FiltroGiroDeVendas& f)
{
    // 1 asks for dispatched sales and 2 for those not dispatched; other values leave the condition
    // out.
    if (f.Andamento == 1 || f.Andamento == 2)
        return Condicao(QStringLiteral(" And (VB.Despachado = ? ) "),
            { f.Andamento == 1 ? QStringLiteral("S") : QStringLiteral("N") });
    return {};
}

// A text that is no date becomes a null of date type. Comparing with NULL is not true in SQL, so a
// BETWEEN with such a bound selects no rows instead of dropping the period.
QVariant dataNFSe(const QString& texto)
{
    const auto d = lerData(texto.trimmed());
    return d ? QVariant(*d) : QVariant(QMetaType(QMetaType::QDate));
}

void condicoesNFSe(const FiltroGiroDeVendas& f, ClausulasGiro& c)
{
    // The period is assigned first and the later parts are appended to it, so its two dates stay
    // ahead of the service text among the values. With an unknown date type the condition starts
    // empty and the later parts still apply.
    const QVariantList periodo { dataNFSe(f.NFSeDataIni), dataNFSe(f.NFSeDataFim) };
    if (f.NFSeTipoData == QLatin1String("0"))
        c.nfse = Condicao(QStringLiteral(" AND (VN.DATA_RPS_T1C2 BETWEEN ? AND ? ) "), periodo);
    else if (f.NFSeTipoData == QLatin1String("1"))
        c.nfse = Condicao(QStringLiteral(" AND ( CAST(VN.DATA_HORA_NF_T1C4 AS DATE) BETWEEN ? AND ? ) "), periodo);
    else if (f.NFSeTipoData == QLatin1String("2"))
        c.nfse = Condicao(QStringLiteral(" AND ( VN.DATA_COMPETENCIA_T1C57 BETWEEN ? AND ? ) "), periodo);
    if (preenchido(f.NFSeDescServico)) {
        c.nfse.sql += QStringLiteral(" AND (VN.SERV_DESCRICAO_T1C10 LIKE ?) ");
        c.nfse.valores << QStringLiteral("%") + f.NFSeDescServico + QStringLiteral("%");
    }
    QStringList status;
    if (f.NFSeValidadas)
        status << QStringLiteral("'A'");
    if (f.NFSeCanceladas)
        status << QStringLiteral("'C'");
    if (f.NFSePendentes)
        status << QStringLiteral("'P'");
    // The letters are fixed in the code, so they go straight into the text and add no value. No
    // box ticked means no restriction by status.
    if (!status.isEmpty())
        c.nfse.sql
            += QStringLiteral(" AND (VN.STATUS_T1C44 IN (") + status.join(QLatin1Char(',')) + QStringLiteral(")) ");
    const QString dataNF = QStringLiteral("COALESCE(CAST(VN.DATA_HORA_NF_T1C4 AS DATE), VN.DATA_RPS_T1C2)");
    const QString rps = QStringLiteral(", VN.NR_RPS_T1C3 ");
    static const QStringList primeiraChave { QStringLiteral("VN.DATA_RPS_T1C2"),
        QStringLiteral("CAST(VN.DATA_HORA_NF_T1C4 AS DATE)"), QStringLiteral("VN.DATA_COMPETENCIA_T1C57"),
        QStringLiteral("VN.SERV_TEC_T1C54"), QStringLiteral("VN.TOMAD_RAZAO_T1C32"),
        QStringLiteral("VN.SERV_DESCRICAO_T1C10"), QStringLiteral("VN.STATUS_T1C44") };
    // The choice is an index into the list of first keys. "1" sorts by note date, then RPS number;
    // "4" sorts by TOMAD_RAZAO, then date, then RPS number. The date is added from 3 on because
    // the first three keys are dates themselves. Blank, non-numeric or out of range falls back to
    // date and RPS number, which also keeps the index within the list.
    bool ok = false;
    const int ordem = f.NFSeOrdenacao.toInt(&ok);
    if (!ok || ordem < 0 || ordem > 6)
        c.ordemNFSe = QStringLiteral(" ORDER BY ") + dataNF + rps;
    else if (ordem <= 2)
        c.ordemNFSe = QStringLiteral(" ORDER BY ") + primeiraChave[ordem] + rps;
    else
        c.ordemNFSe = QStringLiteral(" ORDER BY ") + primeiraChave[ordem] + QStringLiteral(", ") + dataNF + rps;
}

// The column as a range compares it. Every document of the history is of a branch: the branch's index would be walked
// whole beside the period's, so the branch is compared as a value and the period's date leads.
QString termoDaFaixa(const QString& coluna)
{
    // A column name cannot be a bound parameter and goes into the text itself, hence the check
    // before it is used.
    exigirNomeSql(coluna);
    return coluna.endsWith(QLatin1String(".FILIAL")) ? coluna + QStringLiteral(" + 0") : coluna;
}

} // namespace

ClausulasGiro DadosDoFiltro(const FiltroGiroDeVendas& f, TipoGiro tipo, const QDate& primeiro, const QDate& ultimo)
{
    ClausulasGiro c;
    c.status = condicaoStatus(f);
    c.periodo = condicaoPeriodo(f, primeiro, ultimo);
    c.tipoDoc = condicaoTipoDoc(f);
    c.andamento = condicaoAndamento(f);
    if (preenchido(f.Turno))
        c.turno = Condicao(QStringLiteral(" and VB.TURNO = ? "), { f.Turno.trimmed() });
    // For the other kinds nfse and ordemNFSe stay empty. The nfse conditions name the alias VN,
    // which the statement taking them has to supply.
    if (tipo == TipoGiro::NFSe)
        condicoesNFSe(f, c);
    return c;
}

int codigoInteiroGiro(const QString& codigo)
{
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    if (!ok)
        throw Erro(QStringLiteral(u"O código \"%1\" não é um número.").arg(codigo.trimmed()));
    return n;
}

QList<int> codigosDaListaGiro(const QString& lista)
{
    QList<int> codigos;
    // Empty parts are kept by the split and then refused as numbers, so "1,,3", "1," and an empty
    // list all raise the error.
    for (const QString& parte : lista.split(QLatin1Char(',')))
        codigos << codigoInteiroGiro(parte);
    return codigos;
}

int vendedorValidadoGiro(const QString& codigo)
{
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    // Unlike codigoInteiroGiro, a text that is no number raises no error here: it gives 0 without
    // a query, the same answer as a code not found in FUNCIONA.
    if (!ok)
        return 0;
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT CODIGO FROM FUNCIONA WHERE CODIGO = ?"), { n });
    return q.next() ? q.value(0).toInt() : 0;
}

Condicao faixaGiro(const QString& coluna, const QString& primeiro, const QString& ultimo, ChaveGiro chave)
{
    // One blank bound is enough to drop the whole range; there are no ranges open at one end.
    if (!preenchido(primeiro) || !preenchido(ultimo))
        return {};
    const QString sql = QStringLiteral(" And (") + termoDaFaixa(coluna) + QStringLiteral(" BetWeen ? and ?) ");
    // As integers "007" and "7" are the same bound. As text the bounds go exactly as typed, spaces
    // included, and compare in text order, where "10" comes before "9".
    if (chave == ChaveGiro::Inteiro)
        return Condicao(sql, { codigoInteiroGiro(primeiro), codigoInteiroGiro(ultimo) });
    return Condicao(sql, { primeiro, ultimo });
}

Condicao faixaVendedorGiro(const QString& coluna, const QString& primeiro, const QString& ultimo)
{
    if (!preenchido(primeiro) || !preenchido(ultimo))
        return {};
    exigirNomeSql(coluna);
    return Condicao(QStringLiteral(" And (") + coluna + QStringLiteral(" BetWeen ? and ?) "),
        { vendedorValidadoGiro(primeiro), vendedorValidadoGiro(ultimo) });
}

Condicao faixaOuListaGiro(const QString& coluna, const QString& primeiro, const QString& ultimo, bool vendedor)
{
    // The comma is looked for in the first bound alone, and once it is there the last bound is not
    // read. "1,3" gives IN (?,?) with the values 1 and 3, while "1" with a blank last bound gives
    // no condition.
    if (!primeiro.contains(QLatin1Char(',')))
        return vendedor ? faixaVendedorGiro(coluna, primeiro, ultimo)
                        : faixaGiro(coluna, primeiro, ultimo, ChaveGiro::Inteiro);
    const QString termo = termoDaFaixa(coluna);
    Condicao c;
    QStringList marcas;
    // Mark and value are added in the same step, so their counts agree. A bad code throws before
    // any condition is returned.
    for (int codigo : codigosDaListaGiro(primeiro)) {
        marcas << QStringLiteral("?");
        c.valores << codigo;
    }
    c.sql = QStringLiteral(" And (") + termo + QStringLiteral(" IN (") + marcas.join(QLatin1Char(','))
        + QStringLiteral(")) ");
    return c;
}

} // namespace pellurix
