#pragma once

#include <QString>

// What a sale document's print layout asks for, read from its file name ("6-MEIA_PAGINA.LAY",
// "d-nota_promissoria.lay"): the name is upper-cased and searched for fragments. It answers four separate
// questions below, each with its own order of precedence when the name holds two of its fragments; which
// question comes first is the calling routine's own decision (the order's conclusion and the print
// dispatch differ there on purpose).
namespace pellurix {

// The graphic page: "PAGINA_INTEIRA_A4" before "6-MEIA_PAGINA", "MEIA_PAGINA_2_VIAS" and "F-RECIBO".
enum class PaginaLayout { Nenhuma, Inteira, Meia };

// The text pages, the roll and the NFC-e, in this order of precedence: "PAGINA_INTEIRA_MATRIC",
// "MEIA_PAGINA_MATRICIAL", "COMANDA", "RECIBO_MATRICIAL", "CUPOM_ELETRONICO".
enum class SaidaLayout {
    Nenhuma,
    PaginaInteiraMatricial,
    MeiaPaginaMatricial,
    Comanda,
    ReciboMatricial,
    CupomEletronico
};

// The sale's credit documents: "NOTA_PROMISSORIA" before "CARNE".
enum class CreditoLayout { Nenhum, NotasPromissorias, Carne };

struct LayoutVenda {
    PaginaLayout pagina = PaginaLayout::Nenhuma;
    bool cupomFiscal = false; // "CUPOM_FISCAL"
    SaidaLayout saida = SaidaLayout::Nenhuma;
    CreditoLayout credito = CreditoLayout::Nenhum;
};

LayoutVenda Le_Layout_Venda(const QString& arquivoLayout);

// The document's label in e-mail headings: "Pedido" (PED), "Orçamento" (ORC), "Cupom Fiscal" (ECF), else
// "Documento". The type is compared as given.
QString Rotulo_Documento_Venda(const QString& tipoDoc);

// Kind of the text page: coupon copies and quotes keep theirs; every other document prints as an order.
// The type is trimmed first.
QString Tipo_Modo_Texto(const QString& tipoDoc);

} // namespace pellurix
