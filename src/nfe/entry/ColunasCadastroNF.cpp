/*
 * Reads single register columns as trimmed text for the tax rules, and splits the code lists some
 * of those columns hold. The column name goes to MostraCampo_Txt as given, so it must exist in
 * that table.
 */
#include "nfe/entry/ColunasCadastroNF.h"

#include "shared/data/SqlGenerico.h"
#include "shared/fiscal/RegrasFiscais.h"

namespace pellurix::nfe {

QString Coluna_Produto(const QString& codigo, const char* coluna)
{
    return MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), codigo, QString::fromLatin1(coluna))
        .trimmed();
}

QString Coluna_Natureza(const QString& cfop, const char* coluna)
{
    // The CFOP is first brought to its stored form, since that is the key of NAT_OPER.
    const QString chave = Cfop_Armazenado(cfop);
    if (chave.isEmpty())
        return {};
    return MostraCampo_Txt(
        QStringLiteral("NAT_OPER"), QStringLiteral("CODIGO_NATUREZA"), chave, QString::fromLatin1(coluna))
        .trimmed();
}

QString Coluna_CSOSN_CST(const QString& codigo, const char* coluna)
{
    return MostraCampo_Txt(QStringLiteral("CSOSN_CST"), QStringLiteral("CODIGO"), codigo, QString::fromLatin1(coluna))
        .trimmed();
}

QStringList Codigos_Da_Lista(const QString& lista)
{
    QString normal = lista;
    // Both separators become one, so "¦00¦10¦" gives 00 and 10; the empty ends are dropped.
    normal.replace(QChar(0xA6), QLatin1Char('|'));
    QStringList codigos;
    for (const QString& c : normal.split(QLatin1Char('|')))
        if (!c.trimmed().isEmpty())
            codigos << c.trimmed();
    return codigos;
}

} // namespace pellurix::nfe
