#include "shared/vendas/DefinicaoVenda.h"

#include "shared/data/ValoresSql.h"
#include "shared/vendas/NotasDaVenda.h"

namespace pellurix {
namespace {

QString coluna(const QString& vb, const char* nome)
{
    exigirNomeSql(vb);
    return vb + QLatin1Char('.') + QLatin1String(nome);
}

// A note made from an order, a service order or a coupon carries that document's number and kind. Every term is
// true or false, never unknown, so that NOT turns it over (a null column would drop the row either way).
QString feitaDe(const QString& vb, const char* origens)
{
    return QStringLiteral("(COALESCE(%1, '') IN (%2) AND %3 IS NOT NULL)")
        .arg(coluna(vb, "ORIGEM_TIPO_DOC"), QLatin1String(origens), coluna(vb, "ORIGEM_DOC"));
}

QString feitaDeOutraVenda(const QString& vb)
{
    return feitaDe(vb, "'PED', 'OS', 'ECF'");
}

QString tipos(const QString& vb, const char* lista)
{
    return QStringLiteral("COALESCE(%1, '') IN (%2)").arg(coluna(vb, "TIPO_DOC"), QLatin1String(lista));
}

} // namespace

QString Sql_Documento_Cancelado(const QString& vb)
{
    return QStringLiteral("(%1 = 'S')").arg(coluna(vb, "CANCELADO"));
}

QString Sql_Documento_Nao_Cancelado(const QString& vb)
{
    return QStringLiteral("(%1 IS DISTINCT FROM 'S')").arg(coluna(vb, "CANCELADO"));
}

QString Sql_Numero_Inutilizado(const QString& vb)
{
    // Only a note's row is looked up in VEN_NF (the engine stops at the first false term).
    return QStringLiteral(
        "(COALESCE(%1, '') STARTING WITH 'INUTILIZAR-' OR (%2 AND EXISTS (SELECT 1 FROM VEN_NF INUT WHERE "
        "INUT.CHAVE_TABELA = %3 AND INUT.STATUS_NF = '102')))")
        .arg(coluna(vb, "VINCULO_DOC"), tipos(vb, "'NF', 'NFC'"), coluna(vb, "CHAVE_TABELA"));
}

QString Sql_Numero_Nao_Inutilizado(const QString& vb)
{
    return QStringLiteral("(NOT ") + Sql_Numero_Inutilizado(vb) + QLatin1Char(')');
}

QString Sql_Nota_Encerrada(const QString& vb)
{
    // Only a note's row is looked up in VEN_NF, as for a voided number.
    return QStringLiteral("(%1 AND EXISTS (SELECT 1 FROM VEN_NF SIT WHERE SIT.CHAVE_TABELA = %2 AND %3))")
        .arg(tipos(vb, "'NF', 'NFC'"), coluna(vb, "CHAVE_TABELA"), Sql_Situacao_Nota_Encerrada(QStringLiteral("SIT")));
}

QString Sql_Nota_Valida(const QString& vb)
{
    return QStringLiteral("(%1 AND %2 AND NOT %3)")
        .arg(Sql_Documento_Nao_Cancelado(vb), Sql_Numero_Nao_Inutilizado(vb), Sql_Nota_Encerrada(vb));
}

QString Sql_Mesa_Aberta(const QString& vb)
{
    // Every order the program closes carries its status ('F' closed, 'Q' paid); a table is opened without one and
    // gets it when it is closed.
    return QStringLiteral("(%1 AND %2 IS NULL AND COALESCE(TRIM(%3), '') <> '')")
        .arg(tipos(vb, "'PED'"), coluna(vb, "STATUS"), coluna(vb, "MESA"));
}

QString Sql_Nota_De_Pedido_Ou_OS(const QString& vb)
{
    return feitaDe(vb, "'PED', 'OS'");
}

QString Sql_Documento_Vendido(const QString& vb)
{
    // An order or a closed service order is sold when its row says VENDA 'S' (a quote says 'N', and so does a
    // cancelled order) and it is not a table still open; the notes and coupons are sales by their kind.
    return QStringLiteral("(((%1 AND %2 = 'S' AND NOT %3) OR %4) AND %5)")
        .arg(tipos(vb, "'PED', 'OS'"), coluna(vb, "VENDA"), Sql_Mesa_Aberta(vb), tipos(vb, "'NF', 'NFC', 'ECF', 'NFS'"),
            Sql_Nota_Valida(vb));
}

QString Sql_Venda_Unica(const QString& vb)
{
    return QStringLiteral("(%1 AND NOT %2)").arg(Sql_Documento_Vendido(vb), feitaDeOutraVenda(vb));
}

QString Sql_Venda_Unica_Produtos(const QString& vb)
{
    return QStringLiteral("(%1 AND %2)").arg(Sql_Venda_Unica(vb), tipos(vb, "'PED', 'NF', 'NFC', 'ECF'"));
}

QString Sql_Venda_Unica_Servicos(const QString& vb)
{
    return QStringLiteral("(%1 AND %2)").arg(Sql_Venda_Unica(vb), tipos(vb, "'OS', 'NFS'"));
}

} // namespace pellurix
