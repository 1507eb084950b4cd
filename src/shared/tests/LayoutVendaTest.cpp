/*
 * Checks, with tables of cases and no database, how a sale's layout is read from its file name and
 * how a document type becomes a label and a text page type. Le_Layout_Venda yields four separate
 * readings from one name: page, fiscal coupon, output and credit. The other two functions take the
 * same type string but differ in how strictly they match it.
 */
#include "shared/impressao/LayoutVenda.h"

#include <gtest/gtest.h>

namespace pellurix {
namespace {

using P = PaginaLayout;
using S = SaidaLayout;
using C = CreditoLayout;

TEST(LayoutVenda, CadaFragmentoEmQualquerCaixaEAPrecedenciaDentroDeCadaLeitura)
{
    // Each row states all four readings, so a fragment that leaks into another one fails too. The
    // digit matters for the half page: "6-MEIA_PAGINA_MATRICIAL" gives both Meia and
    // MeiaPaginaMatricial, while "9-Meia_Pagina_Matricial" gives only the latter. The precedence
    // rows chain the outputs in pairs: full page, half page, comanda, recibo, cupom eletrônico.
    // Place in the name does not count, as COMANDA_MEIA_PAGINA_MATRICIAL still reads as the half
    // page.
    const struct {
        const char* arquivo;
        P pagina;
        bool cupomFiscal;
        S saida;
        C credito;
    } casos[] = {
        // Every fragment, as the layout list names its files (mixed case) or in lower case.
        { "A-Pagina_Inteira_A4.lay", P::Inteira, false, S::Nenhuma, C::Nenhum },
        { "6-meia_pagina.lay", P::Meia, false, S::Nenhuma, C::Nenhum },
        { "7-Meia_Pagina_2_Vias.lay", P::Meia, false, S::Nenhuma, C::Nenhum },
        { "f-recibo.lay", P::Meia, false, S::Nenhuma, C::Nenhum },
        { "C-Cupom_Fiscal.lay", P::Nenhuma, true, S::Nenhuma, C::Nenhum },
        { "b-pagina_inteira_matric.lay", P::Nenhuma, false, S::PaginaInteiraMatricial, C::Nenhum },
        { "9-Meia_Pagina_Matricial.lay", P::Nenhuma, false, S::MeiaPaginaMatricial, C::Nenhum },
        { "8-comanda.lay", P::Nenhuma, false, S::Comanda, C::Nenhum },
        { "X-Recibo_Matricial.LAY", P::Nenhuma, false, S::ReciboMatricial, C::Nenhum },
        { "5-cupom_eletronico.lay", P::Nenhuma, false, S::CupomEletronico, C::Nenhum },
        { "D-Nota_Promissoria.lay", P::Nenhuma, false, S::Nenhuma, C::NotasPromissorias },
        { "e-carne.lay", P::Nenhuma, false, S::Nenhuma, C::Carne },
        // Two fragments of one reading: the earlier in its list decides.
        { "PAGINA_INTEIRA_A4-6-MEIA_PAGINA.LAY", P::Inteira, false, S::Nenhuma, C::Nenhum },
        { "PAGINA_INTEIRA_MATRIC_MEIA_PAGINA_MATRICIAL.LAY", P::Nenhuma, false, S::PaginaInteiraMatricial, C::Nenhum },
        { "COMANDA_MEIA_PAGINA_MATRICIAL.LAY", P::Nenhuma, false, S::MeiaPaginaMatricial, C::Nenhum },
        { "RECIBO_MATRICIAL_COMANDA.LAY", P::Nenhuma, false, S::Comanda, C::Nenhum },
        { "CUPOM_ELETRONICO_RECIBO_MATRICIAL.LAY", P::Nenhuma, false, S::ReciboMatricial, C::Nenhum },
        { "CARNE_NOTA_PROMISSORIA.LAY", P::Nenhuma, false, S::Nenhuma, C::NotasPromissorias },
        // Fragments of different readings are all read; which goes first is the caller's.
        { "6-MEIA_PAGINA_MATRICIAL.LAY", P::Meia, false, S::MeiaPaginaMatricial, C::Nenhum },
        { "CUPOM_FISCAL_COMANDA_CARNE.LAY", P::Nenhuma, true, S::Comanda, C::Carne },
        // "9-MEIA_PAGINA..." is not "6-MEIA_PAGINA".
        { "9-MEIA_PAGINA.LAY", P::Nenhuma, false, S::Nenhuma, C::Nenhum },
        { "RELATORIO.LAY", P::Nenhuma, false, S::Nenhuma, C::Nenhum },
        { "", P::Nenhuma, false, S::Nenhuma, C::Nenhum },
    };
    for (const auto& c : casos) {
        // The file name is added to each failure, since the loop alone would not tell which row
        // broke.
        const LayoutVenda l = Le_Layout_Venda(QString::fromUtf8(c.arquivo));
        EXPECT_EQ(l.pagina, c.pagina) << c.arquivo;
        EXPECT_EQ(l.cupomFiscal, c.cupomFiscal) << c.arquivo;
        EXPECT_EQ(l.saida, c.saida) << c.arquivo;
        EXPECT_EQ(l.credito, c.credito) << c.arquivo;
    }
}

TEST(LayoutVenda, RotuloDoDocumentoETipoDaPaginaDeTexto)
{
    // Unknown and empty types fall back to "Documento" and PED. Trimming turns "ORC " into ORC for
    // the text page, but neither function ignores case, so "ecf" gets both fallbacks.
    const struct {
        const char* tipoDoc;
        const char* rotulo;
        const char* tipoTexto;
    } casos[] = {
        { "PED", "Pedido", "PED" },
        { "ORC", "Orçamento", "ORC" },
        { "ECF", "Cupom Fiscal", "ECF" },
        { "OS", "Documento", "PED" },
        { "", "Documento", "PED" },
        // The label compares the type as given; the text page trims it.
        { "ORC ", "Documento", "ORC" },
        { "ecf", "Documento", "PED" },
    };
    for (const auto& c : casos) {
        // The expected label is decoded as UTF-8 because "Orçamento" is not plain ASCII.
        EXPECT_EQ(Rotulo_Documento_Venda(QString::fromUtf8(c.tipoDoc)), QString::fromUtf8(c.rotulo)) << c.tipoDoc;
        EXPECT_EQ(Tipo_Modo_Texto(QString::fromUtf8(c.tipoDoc)), QString::fromUtf8(c.tipoTexto)) << c.tipoDoc;
    }
}

} // namespace
} // namespace pellurix
