/*
 * Supplies the fixed texts from which a user picks an item's ICMS origin, situation or CSOSN, and
 * joins the two CST parts into one code. The lists are positional, so their order is part of their
 * meaning.
 */
#include "shared/fiscal/SituacaoTributaria.h"

namespace pellurix {

// Row n describes origin n, so an entry cannot be moved or left out without shifting the digits
// after it. The ampersand is the mark Qt widgets read as a keyboard mnemonic.
QStringList Itens_Origem_Mercadoria()
{
    return {
        QStringLiteral("&0 - Nacional"),
        QStringLiteral(u"&1 - Estrangeira - Importação direta"),
        QStringLiteral("&2 - Estrangeira - Adquirida no mercado interno"),
        QStringLiteral(u"&3 - Nacional, mercadoria ou bem com Conteúdo de Importação superior a 40% e inferior ou "
                       u"igual a 70%"),
        QStringLiteral(u"&4 - Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos "
                       u"básicos"),
        QStringLiteral(u"&5 - Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40%"),
        QStringLiteral(u"&6 - Estrangeira - Importação direta, sem similar nacional"),
        QStringLiteral("&7 - Estrangeira - Adquirida no mercado interno, sem similar nacional"),
        QStringLiteral(u"&8 - Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70%"),
    };
}

// The eleven rows must keep the order of kCstIcms, from which CST_ICMS_Por_Indice takes the code:
// row 8 is "60" in both. A row added to one table has to be added to the other at the same place.
QStringList Itens_Tributacao_ICMS()
{
    return {
        QStringLiteral("&00 - Tributada integralmente"),
        QStringLiteral(u"&10 - Tributada e com cobrança do ICMS por subst. tributária"),
        QStringLiteral(u"&20 - Com redução de base de cálculo"),
        QStringLiteral(u"&30 - Isento ou não tributada e com cobrança do ICMS por subst. tributária"),
        QStringLiteral("&40 - Isento"),
        QStringLiteral(u"&41 - Não tributada"),
        QStringLiteral(u"&50 - Com suspensão"),
        QStringLiteral("&51 - Com Diferimento"),
        QStringLiteral(u"&60 - ICMS cobrado anteriormente por subst. tributária"),
        QStringLiteral(u"&70 - Com Redução de Base Cálculo e Cobrança do icms por subst. Tributária"),
        QStringLiteral("&90 - Outras"),
    };
}

// Half a code is not returned, because "60" alone would read as a situation without an origin.
// Lengths and values are not checked here.
QString CST_Origem_Situacao(const QString& origem, const QString& situacao)
{
    if (origem.trimmed().isEmpty() || situacao.trimmed().isEmpty())
        return {};
    return origem.trimmed() + situacao.trimmed();
}

// Built on the first call and shared afterwards, so the returned reference stays valid until the
// program ends. The code is the first three characters of an item.
const QStringList& Itens_CSOSN()
{
    static const QStringList itens = {
        QStringLiteral(u"101 - TRIBUTADA PELO SIMPLES NACIONAL COM PERMISSÃO DE CRÉDITO"),
        QStringLiteral(u"102 - TRIBUTADA PELO SIMPLES NACIONAL SEM PERMISSÃO DE CRÉDITO"),
        QStringLiteral(u"103 - ISENÇÃO DO ICMS NO SIMPLES NACIONAL PARA FAIXA DE RECEITA BRUTA"),
        QStringLiteral(u"201 - TRIBUTADA PELO SIMPLES NACIONAL COM PERMISSÃO DE CRÉDITO E COM COBRANÇA DO ICMS POR "
                       u"SUBSTITUIÇÃO TRIBUTÁRIA"),
        QStringLiteral(u"202 - TRIBUTADA PELO SIMPLES NACIONAL SEM PERMISSÃO DE CRÉDITO E COM COBRANÇA DO ICMS POR "
                       u"SUBSTITUIÇÃO TRIBUTÁRIA"),
        QStringLiteral(u"203 - ISENÇÃO DO ICMS NO SIMPLES NACIONAL PARA FAIXA DE RECEITA BRUTA E COM COBRANÇA DO "
                       u"ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA"),
        QStringLiteral(u"300 - IMUNE"),
        QStringLiteral(u"400 - NÃO TRIBUTADA PELO SIMPLES NACIONAL"),
        QStringLiteral(u"500 - ICMS COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA (SUBSTITUÍDO) OU POR "
                       u"ANTECIPAÇÃO"),
        QStringLiteral(u"900 - OUTROS"),
    };
    return itens;
}

} // namespace pellurix
