#pragma once

#include "purchases/DocumentoCompra.h"

#include <optional>

// The rules of the item panel of the purchase screen: the final unit cost, markup and sale price, the
// quantity's four places, the checks before a line is stored, the entry CFOP as "1,102" and the guard of
// the amount fields against a scanned barcode.
namespace pellurix::compras {

// The fields of the panel the rules name (the focus after a failure, the barcode guard of each field).
enum class CampoItem {
    Codigo,
    Unidade,
    Qtde,
    Unitario,
    PcoCompraInformado,
    ValorTotal,
    Ncm,
    CodigoBarra,
    Cfop,
    IcmsSubst,
    Ipi,
    Frete,
    Seguro,
    OutrasDesp,
    IcmsDif,
    CustoUnitario,
    UltimaCompra,
    Markup,
    PrecoVenda,
    CustoMedio,
};

// The panel's final unit cost: purchase price + ICMS ST + IPI + freight FOB + other expenses + ICMS DIF +
// insurance, the line's values as they stand (not divided by the quantity).
struct ComponentesCusto {
    Decimal pcoCompra, icmsSubst, ipi, frete, outrasDesp, icmsDif, seguro;
    Decimal desconto; // the line's discount share of one unit: the goods cost what was paid for them
};
Decimal Calcula_Custo_Final(const ComponentesCusto& c);
// The share of one unit in the discount of a line of `qtde` units (eight places, the per-unit columns'); 0 for no
// quantity.
Decimal Desconto_Por_Unidade(const Decimal& descontoDaLinha, const Decimal& qtde);

// Sale price by the markup over the final cost (markup / 100 x cost + cost, four places); nothing unless
// both are positive.
std::optional<Decimal> Preco_Pelo_Markup(const Decimal& custo, const Decimal& markup);
// Markup of a sale price over the final cost (price x 100 / cost - 100), without its sign, four places;
// nothing unless both are positive.
std::optional<Decimal> Markup_Pelo_Preco(const Decimal& preco, const Decimal& custo);
// The markup field never shows a minus sign.
QString Markup_Sem_Sinal(const QString& texto);

// The quantity as typed, kept to four places: a text with more than four characters after its comma (or,
// without a comma, more than four characters) is rewritten with four places, rounded, and `avisar` set.
QString Limita_Quantidade(const QString& texto, bool* avisar);
QString Mensagem_Limite_Quantidade();
QString Titulo_Limite_Quantidade();

// The entry CFOP as stored: blanks and commas out, then its first digit, a comma and the next three
// ("1102" -> "1,102"); empty stays empty.
QString Normaliza_CFOP(const QString& texto);

// Share of a line's value in the document's total, in % (0 unless both are positive), and its label
// "(12,50 %)".
Decimal Percentual_Sobre(const Decimal& valor, const Decimal& total);
QString Rotulo_Percentual(const Decimal& percentual);

// A check of the panel that failed: what to tell (nothing for the silent ones) and where to put the focus.
struct FalhaItem {
    QString mensagem;
    QString titulo;
    CampoItem campo = CampoItem::Codigo;
};

// Runs the checks of a line before it is stored, in the order of the screen, showing each message; a barcode
// that is no GTIN is asked about and passes on "Sim". True when the line may be stored; otherwise the field
// to focus.
bool Valida_Item(const ItemCompra& item, const QString& tipoRegistro, CampoItem* foco);

// The line as the panel stores it: the CFOP normalised, the tax situation "000", the average cost the final
// cost when it is 0.
ItemCompra Prepara_Item_Gravacao(ItemCompra item);

// True when the panel's line differs from the stored one in what the panel edits.
bool Item_Alterado(const ItemCompra& painel, const ItemCompra& gravado);

// What a field does with a barcode read into it: the end of its message, the title and the text it is reset
// to.
struct GuardaBarras {
    QString cauda;
    QString titulo;
    QString reposicao;
};
GuardaBarras Guarda_Barras(CampoItem campo);
// The digits before the decimal comma, thousands points out: what the barcode guard looks at, so that an
// amount the field itself formatted ("789.123.456,00") is not taken for a scanned code when the field is left
// again.
QString Parte_Inteira_Digitada(const QString& digitado);
// The full message for a barcode typed into the field; empty when the text is no barcode.
QString Mensagem_Barras_Campo(const QString& digitado, CampoItem campo);

} // namespace pellurix::compras
