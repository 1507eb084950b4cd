/*
 * Derives print decisions from a layout's file name and from a document's type code.
 * Le_Layout_Venda upper-cases the name once and runs it through three independent fragment tables
 * plus one direct test, so a single name can set several fields of the result. The two type
 * functions are plain lookups with a fallback value.
 */
#include "shared/impressao/LayoutVenda.h"

#include "shared/texto/Texto.h"

#include <cstddef>
#include <utility>

namespace pellurix {

namespace {

// The first fragment of the list found in the name decides.
template <typename Tipo, std::size_t N>
Tipo primeiro(const QString& nome, const std::pair<const char*, Tipo> (&fragmentos)[N], Tipo nenhum)
{
    // Table order decides, not the position in the name: if two fragments occur, the earlier row
    // wins. Without a match the caller's nenhum is returned.
    for (const auto& [fragmento, tipo] : fragmentos) {
        if (nome.contains(QLatin1String(fragmento)))
            return tipo;
    }
    return nenhum;
}

} // namespace

LayoutVenda Le_Layout_Venda(const QString& arquivoLayout)
{
    // Fragments must be written in upper case, because they are compared with the upper-cased
    // name; a lower-case entry would never match.
    static const std::pair<const char*, PaginaLayout> paginas[] = {
        { "PAGINA_INTEIRA_A4", PaginaLayout::Inteira },
        { "6-MEIA_PAGINA", PaginaLayout::Meia },
        { "MEIA_PAGINA_2_VIAS", PaginaLayout::Meia },
        { "F-RECIBO", PaginaLayout::Meia },
    };
    static const std::pair<const char*, SaidaLayout> saidas[] = {
        { "PAGINA_INTEIRA_MATRIC", SaidaLayout::PaginaInteiraMatricial },
        { "MEIA_PAGINA_MATRICIAL", SaidaLayout::MeiaPaginaMatricial },
        { "COMANDA", SaidaLayout::Comanda },
        { "RECIBO_MATRICIAL", SaidaLayout::ReciboMatricial },
        { "CUPOM_ELETRONICO", SaidaLayout::CupomEletronico },
    };
    static const std::pair<const char*, CreditoLayout> creditos[] = {
        { "NOTA_PROMISSORIA", CreditoLayout::NotasPromissorias },
        { "CARNE", CreditoLayout::Carne },
    };
    const QString nome = arquivoLayout.toUpper();
    // The values follow the field order of LayoutVenda: page, coupon flag, output, credit.
    // "6-meia_pagina.lay" gives Meia, false, Nenhuma and Nenhum. The whole string is searched, so
    // in a path the folder names count too.
    return { primeiro(nome, paginas, PaginaLayout::Nenhuma), nome.contains(QLatin1String("CUPOM_FISCAL")),
        primeiro(nome, saidas, SaidaLayout::Nenhuma), primeiro(nome, creditos, CreditoLayout::Nenhum) };
}

QString Rotulo_Documento_Venda(const QString& tipoDoc)
{
    // No trimming here: "PED " with a trailing blank gets the general label.
    if (tipoDoc == QLatin1String("PED"))
        return QStringLiteral("Pedido");
    if (tipoDoc == QLatin1String("ORC"))
        return QStringLiteral("Orçamento");
    if (tipoDoc == QLatin1String("ECF"))
        return QStringLiteral("Cupom Fiscal");
    return QStringLiteral("Documento");
}

QString Tipo_Modo_Texto(const QString& tipoDoc)
{
    const QString tipo = aparar(tipoDoc);
    // An empty or unknown type falls through to "PED", so the result is one of three codes.
    if (tipo == QLatin1String("ECF") || tipo == QLatin1String("ORC"))
        return tipo;
    return QStringLiteral("PED");
}

} // namespace pellurix
