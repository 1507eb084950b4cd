/*
 * Builds the printed order as band reports, one for the full page and one for the half page. The
 * two report functions only set up page data and callbacks; the bands are drawn when the report
 * calls back with a row or a page context, from copies of the order and texts held by the
 * callbacks. Modo_Meia_Pagina turns the item count and the print-mode answer into the mode that
 * the half-page function expects. Title height, row height and summary position depend on one
 * another, so a change to one of them alters how many items fit above the summary.
 */
#include "sales/consultation/ui/RelatorioPedido.h"

#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"

#include <QFont>
#include <QFontMetricsF>
#include <algorithm>

namespace pellurix {

namespace {

// Both axes must be named in each constant, because the boxes made by texto() are taller than the
// glyphs and the text is centred vertically inside them.
constexpr Qt::Alignment kEsquerda = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentro = Qt::AlignHCenter | Qt::AlignVCenter;

// The size must be set in points: texto() derives the box height from pointSizeF(), which is -1
// for a font sized in pixels.
QFont arial(qreal pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

QFont courier(qreal pontos)
{
    QFont f(QStringLiteral("Courier New"));
    f.setPointSizeF(pontos);
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

// Height of a one-line text box of that size.
qreal alturaTexto(qreal pontos)
{
    // Gives millimetres from points. One point is about 0.353 mm, so the factor 0.45 leaves room
    // for line spacing and the 0.6 is a fixed margin: 10 pt gives 5.1 mm and 16 pt gives 7.8 mm.
    return pontos * 0.45 + 0.6;
}

// The caller gives only the left, top and width; the height follows from the font. It returns what
// Banda::texto returns, so that textoInteiro can pass it on.
Banda& texto(Banda& b, qreal x, qreal y, qreal largura, const QString& t, const QFont& f, Qt::Alignment a = kEsquerda)
{
    return b.texto(QRectF(x, y, largura, alturaTexto(f.pointSizeF())), t, f, a);
}

// A text that must be read whole (a product code): its font shrinks until it fits the column. Widths are
// measured at a pixel size, which does not depend on the screen's resolution, and scaled to points.
Banda& textoInteiro(Banda& b, qreal x, qreal y, qreal largura, const QString& t, const QFont& f)
{
    // The pixel-sized copy serves only for measuring. The font that is drawn comes from f, so that
    // it keeps a point size for texto().
    QFont medida = f;
    medida.setPixelSize(100);
    const qreal porPonto = QFontMetricsF(medida).horizontalAdvance(t) / 100.0 * 25.4 / 72.0; // mm per point
    QFont cabe = f;
    // The text is kept within 95% of the column. A code 700 px wide at 100 px takes about 2.47 mm
    // per point, so at 8 pt it needs 19.8 mm; in an 18.8 mm column the limit is 17.86 mm and the
    // font drops to about 7.2 pt. An empty text measures zero and skips the division. Below 4 pt
    // it shrinks no further, so a very long code can still be wider than its column.
    if (porPonto > 0 && porPonto * f.pointSizeF() > largura * 0.95)
        cabe.setPointSizeF(std::max<qreal>(4.0, largura * 0.95 / porPonto));
    return texto(b, x, y, largura, t, cabe);
}

QString dinheiro(const Decimal& v, const QString& mascara)
{
    return formatarComMascara(v, mascara);
}

// The positive part of a display format ("#,0.00;(#,0.00)" -> "#,0.00").
QString positivo(const QString& formato)
{
    return formato.section(QLatin1Char(';'), 0, 0);
}

// An invalid date prints as an empty text, so an order without a delivery date leaves the place
// blank.
QString data(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// ---- Full page -----------------------------------------------------------------------------------

constexpr qreal kColunasItens[] = { 0.5, 8.5, 28.3, 43.7, 52.1, 159.5, 177.0, 195.0 };

// The first-page heading: company, client box and the header of the item table. Every position is
// fixed, so a missing logo or an empty field leaves a gap and moves nothing else.
Banda tituloInteira(const PedidoImpressao& p, const TextosPedidoGrafico& t)
{
    Banda b;
    // Equals the y of the line that closes the table header, so the column rules of the first item
    // row, which start at 0 in their own band, continue those drawn here.
    b.altura = 94.7;
    if (!t.logo.isNull())
        b.imagem(QRectF(1.1, 1.9, 46.3, 30.0), t.logo);
    texto(b, 51.1, 1.3, 136.5, t.nomeEmpresa, arial(16, true));
    texto(b, 51.6, 8.2, 136.5, t.nomeEmpresa2, arial(16, true));
    texto(b, 51.1, 15.3, 136.5, t.nomeEmpresa3, arial(10, true));
    texto(b, 51.1, 20.1, 79.4, p.titulo, arial(14, true));
    texto(b, 134.1, 20.1, 32.0, data(p.dataEmissao), arial(14, true));
    texto(b, 170.1, 20.1, 23.0, p.hora.toString(QStringLiteral("HH:mm:ss")), arial(14, true));
    texto(b, 51.3, 26.7, 20.1, QStringLiteral("Filial Estoque:    "), arial(8, true));
    texto(b, 72.5, 26.7, 41.8, t.filialEstoque, arial(8, true));
    texto(b, 115.6, 26.7, 38.1, QStringLiteral("***  SEM EFEITO FISCAL  ***"), arial(8, true));
    texto(b, 106.6, 31.0, 86.0, p.textoVendedor, arial(10, true));
    texto(b, 49.2, 36.2, 143.9, t.endereco, arial(10));
    texto(b, 49.2, 40.7, 143.9, t.observacao, arial(10));
    b.retangulo(QRectF(0.5, 0.5, 194.5, 45.0));
    texto(b, 86.8, 46.0, 30.0, QStringLiteral("C l i e n t e"), arial(12, true));

    // Only "C" selects the billing label; any other value, an empty one included, is labelled as
    // the delivery address.
    const QString rotuloEndereco = p.tipoEndereco == QLatin1String("C") ? QStringLiteral("Endereço (End. Cobrança):")
                                                                        : QStringLiteral("Endereço (End. Entrega):");
    const QFont f8 = arial(8);
    // The label box ends where the value begins (xv - xr), so moving a value also changes the room
    // its label has.
    const auto campo = [&](qreal xr, qreal xv, qreal y, const QString& rotulo, const QString& valor, qreal largura) {
        texto(b, xr, y, xv - xr, rotulo, f8);
        texto(b, xv, y, largura, valor, f8);
    };
    // The code is padded to six digits, 123 becoming 000123. Its box is 11 mm wide and ends at
    // 49.1, just before the client name at 49.7.
    campo(1.1, 38.1, 52.1, QStringLiteral("Nome / Razão Social :"),
        Completa_Zeros_Esquerda(QString::number(p.codigoCliente), 6), 11.0);
    texto(b, 49.7, 52.1, 145.0, p.cliente, f8);
    campo(1.1, 38.1, 56.6, rotuloEndereco, p.endereco, 125.0);
    campo(164.0, 171.2, 56.6, QStringLiteral("Cep :"), p.cep, 23.0);
    campo(1.1, 38.1, 61.1, QStringLiteral("Bairro : "), p.bairro, 60.0);
    campo(99.7, 119.9, 61.1, QStringLiteral("Cidade / UF :"), p.cidade + QStringLiteral(" / ") + p.estado, 74.0);
    campo(1.1, 38.1, 65.6, QStringLiteral("CPF / CNPJ :"), p.cgcCpf, 60.0);
    campo(99.7, 119.9, 65.6, QStringLiteral("Insc. Est. / Rg :"), p.inscEstRg, 74.0);
    campo(1.1, 38.1, 70.1, QStringLiteral("Fone 1:"), p.fone1, 60.0);
    campo(99.7, 119.9, 70.1, QStringLiteral("Fone 2 :"), p.fone2, 74.0);
    campo(1.1, 38.1, 74.6, QStringLiteral("Observação 1:"), p.observ1, 155.0);
    campo(1.1, 38.1, 79.4, QStringLiteral("Observação 2:"), p.observ2, 155.0);
    // Draws eight lines, from 51.3 to 82.8 in steps of 4.5, around the seven rows of client data.
    // The 0.01 keeps accumulated rounding from deciding whether a line at the limit is drawn.
    for (qreal y = 51.3; y <= 83.3 + 0.01; y += 4.5)
        b.linha(0.5, y, 195.0, y);
    b.linha(0.5, 51.3, 0.5, 83.3);
    b.linha(195.0, 51.3, 195.0, 83.3);
    texto(b, 86.3, 84.1, 30.0, QStringLiteral("P r o d u t o s"), arial(12, true));

    const QFont f9 = arial(9, true);
    texto(b, 1.3, 90.2, 7.0, QStringLiteral("Ítem"), f9);
    texto(b, 13.5, 90.2, 14.0, QStringLiteral("Código "), f9);
    texto(b, 32.3, 90.2, 11.0, QStringLiteral("Qtde"), f9);
    texto(b, 44.5, 90.2, 8.0, QStringLiteral("Unid"), f9);
    texto(b, 99.7, 90.2, 30.0, QStringLiteral("Descrição"), f9);
    // Without values the price headings and the rule between them disappear together, and the rows
    // in itemInteira must follow the same condition or the table would not line up.
    if (!t.omitirValores) {
        texto(b, 160.0, 90.2, 16.5, QStringLiteral("Vr. Unit."), f9, kCentro);
        texto(b, 177.5, 90.2, 17.0, QStringLiteral("Vr. Total"), f9, kCentro);
    }
    b.linha(0.5, 89.5, 195.0, 89.5);
    for (qreal x : kColunasItens) {
        // The exact comparison of reals works because 177.0 is the same literal as in
        // kColunasItens; if the column moves, change it here and in itemInteira as well.
        if (t.omitirValores && (x == 177.0))
            continue;
        b.linha(x, 89.5, x, 94.7);
    }
    b.linha(0.5, 94.7, 195.0, 94.7);
    return b;
}

// One table row. It draws its own vertical rules and its bottom line, so the grid grows with the
// items and needs no closing band.
Banda itemInteira(const ItemPedidoImpressao& item, const TextosPedidoGrafico& t)
{
    Banda b;
    // The rules run from 0 to this height; a taller band without longer rules would leave breaks
    // in the grid.
    b.altura = 4.5;
    const QFont f8 = arial(8);
    texto(b, 2.1, 0.4, 5.3, Completa_Zeros_Esquerda(QString::number(item.ordem), 3), f8);
    // The code shrinks to fit because it has to be readable in full; the product name below is
    // drawn at its normal size whatever its length.
    textoInteiro(b, 9.0, 0.4, 18.8, item.codigoProduto, f8);
    texto(b, 28.8, 0.4, 14.6, formatarComMascara(item.qtde, positivo(t.formatoQtde)), f8, kDireita);
    texto(b, 44.5, 0.4, 7.1, item.medida, f8);
    texto(b, 53.4, 0.4, 105.3, item.nomeProduto, f8);
    if (!t.omitirValores) {
        texto(b, 160.1, 0.4, 16.1, dinheiro(item.valorUnitario, t.mascaraMoeda), f8, kDireita);
        texto(b, 177.8, 0.4, 16.4, dinheiro(item.valorTotal, t.mascaraMoeda), f8, kDireita);
    }
    for (qreal x : kColunasItens) {
        if (t.omitirValores && x == 177.0)
            continue;
        b.linha(x, 0, x, 4.5);
    }
    b.linha(0.5, 4.5, 195.0, 4.5);
    return b;
}

// An instalment slot that is not filled gives an empty text. The caller still draws it in its own
// cell, so the remaining slots keep their positions. The abbreviation is cut to nine characters to
// leave room for value and due date.
QString textoParcela(const ParcelaImpressao& p)
{
    if (!p.preenchida)
        return {};
    return p.abreviatura.left(9) + QStringLiteral(": ") + formatarComMascara(p.valor, QStringLiteral(",##0.00"))
        + QStringLiteral(" - ") + p.vencimento;
}

// Terms, totals, instalments and footers of the full page.
Banda rodapeInteira(const PedidoImpressao& p, const PlanoImpressao& plano, const TextosPedidoGrafico& t)
{
    Banda b;
    b.altura = 67.7;
    const QFont f10 = arial(10);
    const QFont f10n = arial(10, true);
    texto(b, 2.1, 0.5, 38.0, QStringLiteral("Prazo para entrega :"), f10);
    texto(b, 40.0, 0.5, 95.0, p.prazoEntrega, f10);
    texto(b, 2.1, 5.6, 38.0, QStringLiteral("Data de entrega :"), f10);
    texto(b, 40.0, 5.6, 95.0, data(p.dataEntrega), f10);
    texto(b, 2.1, 10.6, 38.0, QStringLiteral("Validade :"), f10);
    texto(b, 40.0, 10.6, 95.0, p.validade, f10);
    texto(b, 1.9, 15.6, 38.0, QStringLiteral("Período de entrega :"), f10);
    texto(b, 39.7, 15.6, 95.0, t.periodoEntrega, f10);
    // The label and its value share one y, so a total is moved by changing a single number. Values
    // are right-aligned in the same box to keep the decimals under one another.
    const auto total = [&](qreal y, const QString& rotulo, const Decimal& valor) {
        texto(b, 139.4, y, 29.0, rotulo, f10);
        texto(b, 169.1, y, 25.0, dinheiro(valor, t.mascaraMoeda), f10n, kDireita);
    };
    // The totals are outside the omitirValores check: a quote without item prices still shows its
    // subtotal, discount, freight and amount due.
    total(0.5, QStringLiteral("Sub - Total :"), p.somaItens());
    total(5.6, QStringLiteral("Desconto -"), p.totalDescontos);
    total(10.6, QStringLiteral("frete +"), p.frete);
    total(15.9, QStringLiteral("A pagar ="), p.totalLiquido);
    texto(b, 78.8, 21.7, 50.0, QStringLiteral("Formas de Pagamento :"), arial(10, true));
    if (!t.omitirValores) {
        constexpr qreal colunas[] = { 1.6, 50.0, 98.7, 147.6 };
        constexpr qreal linhas[] = { 28.0, 34.1, 40.0 };
        // Fills row by row, four slots to a row: slot 5 goes to column 1 (x 50.0) and row 1 (y
        // 34.1). The plan must hold at least twelve entries, since the index is not checked here.
        for (int i = 0; i < 12; ++i)
            texto(b, colunas[i % 4], linhas[i / 4], 46.8, textoParcela(plano[static_cast<size_t>(i)]), arial(8));
    }
    // Without a second footer line the first one moves down to its place.
    texto(b, 1.3, t.rodape2.isEmpty() ? 47.5 : 45.5, 193.1, t.rodape1, arial(10, true));
    texto(b, 1.3, 49.5, 193.1, t.rodape2, arial(10, true));
    texto(b, 1.1, 55.3, 193.1, t.rodapeSistema, courier(7));
    return b;
}

// ---- Half page -----------------------------------------------------------------------------------

constexpr qreal kAlturaTituloMeia = 46.8;
constexpr qreal kAlturaItemMeia = 4.5;

// The heading of a half-page copy, also used as the page header of the multi-page modes.
// segundaVia changes only the observation line: the second copy gives its full width to the
// observation and leaves out the delivery period, validity and delivery date.
Banda tituloMeia(const PedidoImpressao& p, const TextosPedidoGrafico& t, const ContextoPagina& c, bool segundaVia)
{
    Banda b;
    b.altura = kAlturaTituloMeia;
    if (!t.logo.isNull())
        b.imagem(QRectF(0.0, 1.9, 45.5, 14.0), t.logo);
    texto(b, 46.3, 1.6, 155.3, t.nomeEmpresa, arial(10, true));
    texto(b, 46.3, 6.3, 155.3, t.endereco, arial(10));
    texto(b, 46.3, 11.1, 55.0, p.titulo, arial(10, true));
    texto(b, 102.1, 11.1, 47.6, QStringLiteral("***  SEM EFEITO FISCAL  ***"), arial(10, true));
    texto(b, 159.0, 11.4, 28.0, data(p.dataEmissao), arial(10));
    texto(b, 187.9, 11.4, 17.0, p.hora.toString(QStringLiteral("HH:mm")), arial(10));
    const QFont f9 = arial(9);
    const QFont f9n = arial(9, true);
    texto(b, 47.6, 17.2, 14.0, QStringLiteral("Cliente:"), f9n);
    texto(b, 62.2, 17.2, 140.0,
        Completa_Zeros_Esquerda(QString::number(p.codigoCliente), 6) + QStringLiteral(" - ") + p.cliente, f9);
    texto(b, 47.6, 21.4, 153.7, p.enderecoCompleto, f9);
    texto(b, 47.6, 25.9, 17.0, QStringLiteral("CPF/CNPJ:"), f9n);
    texto(b, 64.8, 25.9, 30.0, p.cgcCpf, f9);
    texto(b, 95.0, 25.9, 19.6, QStringLiteral("Insc.Est./Rg:"), f9n);
    texto(b, 114.6, 25.9, 26.0, p.inscEstRg, f9);
    texto(b, 141.0, 25.9, 11.0, QStringLiteral("Fones:"), f9n);
    texto(b, 151.9, 25.9, 23.8, p.fone1, f9);
    texto(b, 175.7, 25.9, 27.0, p.fone2, f9);
    texto(b, 0.0, 31.0, 7.7, QStringLiteral("Obs:"), f9n);
    if (segundaVia) {
        texto(b, 7.9, 31.0, 193.4, p.obsAll1, f9);
    } else {
        // Outside the Federal District the observation takes the delivery period's place.
        if (t.periodoEntrega.isEmpty()) {
            texto(b, 7.7, 31.0, 133.3, p.obsAll1, f9);
        } else {
            texto(b, 7.7, 31.0, 65.0, t.periodoEntrega, f9);
            texto(b, 73.3, 31.0, 67.2, p.obsAll1, f9);
        }
        texto(b, 141.0, 31.0, 14.6, QStringLiteral("Validade:"), f9n);
        texto(b, 155.6, 31.0, 16.6, p.validade, f9);
        texto(b, 172.2, 31.0, 13.5, QStringLiteral("Entrega:"), f9n);
        // The first five characters of dd/MM/yyyy are the day and month; an invalid date stays
        // empty.
        texto(b, 185.7, 31.0, 18.0, data(p.dataEntrega).left(5), f9);
    }
    const QFont f10n = arial(10, true);
    texto(b, 0.0, 36.2, 20.4, QStringLiteral("Filial Estoq."), f10n);
    texto(b, 20.4, 36.2, 40.0, t.filialEstoque, arial(10));
    texto(b, 60.6, 36.2, 17.7, QStringLiteral("Vendedor:"), f10n);
    texto(b, 78.3, 36.2, 56.0, t.vendedorMeia, arial(10));
    texto(b, 134.4, 36.2, 49.0, p.titulo, f10n);
    // The page numbers come from the context, so this band has to be rebuilt for each page when it
    // serves as a page header.
    texto(b, 184.2, 36.2, 20.0, QStringLiteral("Pág %1 de %2").arg(c.pagina).arg(c.totalPaginas), arial(10));
    texto(b, 0.0, 41.4, 4.5, QStringLiteral("it"), f10n);
    texto(b, 4.8, 41.4, 20.0, QStringLiteral("Código "), f10n);
    texto(b, 31.8, 41.4, 9.0, QStringLiteral("Qtde"), f10n);
    texto(b, 41.5, 41.4, 7.0, QStringLiteral("Und"), f10n);
    texto(b, 83.3, 41.4, 80.0, QStringLiteral("D e s c r i ç ã o   P r o d u t o"), f10n);
    if (!t.omitirValores) {
        texto(b, 170.4, 41.4, 15.0, QStringLiteral("Vr. Unit."), f10n);
        texto(b, 187.9, 41.4, 17.0, QStringLiteral("Vr. Total"), f10n);
    }
    b.linha(0, 46.3, 204.0, 46.3);
    return b;
}

// The item rows and the "TOTAL QTDE:" row that ends them.
struct LinhaMeia {
    ItemPedidoImpressao item;
    bool total = false;
};

// The total row is appended even when the order has no items, so the list is never empty and the
// row count is always one more than the item count.
QList<LinhaMeia> linhasMeia(const PedidoImpressao& p)
{
    QList<LinhaMeia> linhas;
    Decimal soma;
    for (const ItemPedidoImpressao& i : p.itens) {
        linhas << LinhaMeia { i, false };
        soma += i.qtde;
    }
    // Only the code and the quantity of this row carry data. The flag set below tells itemMeia to
    // draw nothing else from it.
    ItemPedidoImpressao total;
    total.codigoProduto = QStringLiteral("TOTAL QTDE:");
    total.qtde = soma;
    linhas << LinhaMeia { total, true };
    return linhas;
}

Banda itemMeia(const LinhaMeia& l, const TextosPedidoGrafico& t)
{
    Banda b;
    b.altura = kAlturaItemMeia;
    const QFont f9 = arial(9);
    // The total has its own mask with up to three decimals, independent of the quantity format
    // chosen for the item rows.
    const QString qtde = formatarComMascara(l.item.qtde, l.total ? QStringLiteral("#,0.###") : positivo(t.formatoQtde));
    if (!l.total)
        texto(b, 0.0, 0.4, 4.5, Completa_Zeros_Esquerda(QString::number(l.item.ordem), 2), f9);
    textoInteiro(b, 4.5, 0.4, 21.4, l.item.codigoProduto, l.total ? arial(9, true) : f9);
    texto(b, 25.9, 0.4, 14.0, qtde, f9, kDireita);
    // Leaves before the unit, name and prices, which a total row does not have; they would print
    // as blanks and zeros.
    if (l.total)
        return b;
    texto(b, 41.5, 0.4, 7.7, l.item.medida, f9);
    texto(b, 49.2, 0.4, 120.4, l.item.nomeProduto, f9);
    if (!t.omitirValores) {
        texto(b, 170.4, 0.4, 14.5, dinheiro(l.item.valorUnitario, t.mascaraMoeda), f9, kDireita);
        texto(b, 185.2, 0.4, 18.0, dinheiro(l.item.valorTotal, t.mascaraMoeda), f9, kDireita);
    }
    return b;
}

// The totals, instalments, footers and, on the two-copy sheet, the cut line; drawn at `y0` of a band.
void sumarioMeia(
    Banda& b, qreal y0, const PedidoImpressao& p, const PlanoImpressao& plano, const TextosPedidoGrafico& t)
{
    // Everything below adds y0 to its own y, so the same summary serves a page footer (y0 of 0)
    // and a sheet drawn as a single band (y0 of 105.65).
    const QFont f8 = arial(8);
    if (!t.omitirValores) {
        constexpr qreal colunas[3][3] = { { 0.0, 16.9, 30.7 }, { 44.7, 61.6, 75.4 }, { 89.4, 106.4, 120.1 } };
        constexpr qreal linhas[] = { 1.3, 6.3, 11.1, 15.3 };
        // Fills row by row, three slots to a row: slot 7 goes to row 2 (y 11.1) and column 1 (x
        // 44.7). A skipped slot leaves its cell blank, and later ones do not move up.
        for (int i = 0; i < 12; ++i) {
            const ParcelaImpressao& parcela = plano[static_cast<size_t>(i)];
            if (!parcela.preenchida)
                continue;
            const qreal y = y0 + linhas[i / 3];
            const auto& c = colunas[i % 3];
            // The filled text is cut to 12 characters before the colon is added, so a label never
            // exceeds 13 characters whatever length the fill produces.
            texto(b, c[0], y, 16.9,
                Completa_Direita(QStringLiteral("."), parcela.abreviatura.left(8), 50).left(12) + QLatin1Char(':'), f8);
            texto(b, c[1], y, 12.8, formatarComMascara(parcela.valor, QStringLiteral(",##0.00")), f8, kDireita);
            texto(b, c[2], y, 14.0, parcela.vencimento, f8);
        }
    }
    const QFont f10 = arial(10);
    // xr, xs and xv are the left edges of label, sign and value. The label's width is the distance
    // to the sign, so it cannot be widened without moving the sign.
    const auto linhaTotal = [&](qreal xr, qreal xs, qreal xv, qreal y, const QString& rotulo, const QString& sinal,
                                const Decimal& valor, bool negrito) {
        texto(b, xr, y0 + y, xs - xr, rotulo, negrito ? arial(10, true) : f10);
        texto(b, xs, y0 + y, 3.0, sinal, f10);
        // The middle column's values end before the right column's labels.
        texto(b, xv, y0 + y, xv < 160.0 ? 14.0 : 18.5, dinheiro(valor, t.mascaraMoeda), negrito ? arial(10, true) : f10,
            kDireita);
    };
    linhaTotal(
        136.0, 181.8, 185.2, 0.8, QStringLiteral("Total Produtos ......"), QStringLiteral("="), p.somaItens(), false);
    linhaTotal(136.0, 148.7, 151.6, 7.7, QStringLiteral("Frete.........."), QStringLiteral("-"), p.frete, false);
    linhaTotal(165.9, 181.8, 185.2, 7.7, QStringLiteral("Desconto"), QStringLiteral("-"), p.totalDescontos, false);
    linhaTotal(136.0, 148.7, 151.6, 14.0, QStringLiteral("Acrésc."), QStringLiteral("="), p.acrescimo, false);
    linhaTotal(165.9, 181.8, 185.2, 14.0, QStringLiteral("A pagar..."), QStringLiteral("="), p.totalLiquido, true);
    texto(b, 0.0, y0 + 19.3, 90.0, t.rodape1, f8);
    texto(b, 90.5, y0 + 19.3, 110.9, t.cidadeAssinatura, f8);
    texto(b, 0.0, y0 + 22.8, 201.6, t.rodape2, f8);
    texto(b, 0.0, y0 + 25.9, 198.8, t.rodapeSistema, f8);
}

// A whole copy on one band (title, rows and summary at 112 mm): the two-copy sheet.
Banda copiaInteira(const PedidoImpressao& p, const PlanoImpressao& plano, const TextosPedidoGrafico& t, bool segundaVia)
{
    // The page context is a default one because the copy is part of a single detail row, where no
    // page header callback supplies the real page.
    Banda b = tituloMeia(p, t, ContextoPagina {}, segundaVia);
    qreal y = kAlturaTituloMeia;
    for (const LinhaMeia& l : linhasMeia(p)) {
        const Banda item = itemMeia(l, t);
        // The elements are copied by value so that their areas can be shifted from the row's own
        // origin to its place on the sheet.
        for (ElementoBanda e : item.elementos) {
            e.area.translate(0, y);
            b.elementos << e;
        }
        y += kAlturaItemMeia;
    }
    // The summary stands at a fixed height, not below the last row, so this function relies on the
    // 12-item limit to avoid an overlap.
    sumarioMeia(b, 112.0 - 6.35, p, plano, t);
    // 140.35 mm in all. The two-copy sheet replaces this height with its own after joining the
    // copies.
    b.altura = 112.0 - 6.35 + 34.7;
    return b;
}

// Copies the elements only and leaves the target's height alone; the caller sets the height that
// covers both.
void acrescenta(Banda& destino, const Banda& origem, qreal dy)
{
    for (ElementoBanda e : origem.elementos) {
        e.area.translate(0, dy);
        destino.elementos << e;
    }
}

} // namespace

RelatorioBandas Relatorio_Pedido_Pagina_Inteira(
    const PedidoImpressao& pedido, const PlanoImpressao& plano, const TextosPedidoGrafico& textos)
{
    // The callbacks below capture copies, not references, because they run after this function has
    // returned and its arguments may be gone.
    RelatorioBandas r;
    r.titulo = pedido.titulo;
    r.margens = QRectF(6.35, 6.35, 6.35, 6.35);
    r.linhas = static_cast<int>(pedido.itens.size());
    r.detalhe = [pedido, textos](int linha) { return itemInteira(pedido.itens.at(linha), textos); };
    // The title band prints once, before the first item.
    r.grupos << GrupoBandas { [](int) { return QStringLiteral("titulo"); },
        [pedido, textos](int) { return tituloInteira(pedido, textos); }, {} };
    // The page context is ignored, so the footer has the same content, totals included, on
    // whichever page it is drawn.
    r.rodapePagina = [pedido, plano, textos](const ContextoPagina&) { return rodapeInteira(pedido, plano, textos); };
    return r;
}

// The answer counts only above 12 items on the single-copy layout: 13 items give MeiaContinua for
// 1 and PaginaInteira for any other value. In the other cases it is ignored, so a caller need not
// ask first.
ModoMeiaPagina Modo_Meia_Pagina(bool duasVias, qsizetype itens, int respostaDialogo)
{
    if (duasVias)
        return itens <= 12 ? ModoMeiaPagina::DuasVias : ModoMeiaPagina::DuasViasA4;
    if (itens <= 12)
        return ModoMeiaPagina::Meia;
    return respostaDialogo == 1 ? ModoMeiaPagina::MeiaContinua : ModoMeiaPagina::PaginaInteira;
}

RelatorioBandas Relatorio_Pedido_Meia_Pagina(
    const PedidoImpressao& pedido, const PlanoImpressao& plano, const TextosPedidoGrafico& textos, ModoMeiaPagina modo)
{
    RelatorioBandas r;
    r.titulo = pedido.titulo;
    // The 6.35 at the top and bottom is repeated in the height calculations below and in
    // copiaInteira; changing it here alone would move the summary off its place.
    r.margens = QRectF(5.0, 6.35, 0.0, 6.35);
    const bool meiaFolha = modo == ModoMeiaPagina::Meia || modo == ModoMeiaPagina::MeiaContinua;
    r.tamanhoPagina = meiaFolha ? QPageSize(QSizeF(210, 148), QPageSize::Millimeter, QStringLiteral("Meia A4"))
                                : QPageSize(QPageSize::A4);
    const qreal alturaPagina = meiaFolha ? 148.0 : 297.0;
    if (modo == ModoMeiaPagina::DuasVias) {
        // Both copies on one sheet, the second below the dotted cut line.
        r.linhas = 1;
        // The whole sheet is one detail row, so this mode returns before any page header, footer
        // or item callback is set. The second copy starts at 105.65 + 30.2 = 135.85 mm, just under
        // the cut line at 135.55.
        r.detalhe = [pedido, plano, textos](int) {
            Banda folha = copiaInteira(pedido, plano, textos, false);
            const qreal topoSumario = 112.0 - 6.35;
            Banda corte;
            // Dashes of 1 mm every 2 mm. The last one starts at 202.3, and min() stops it at 202.4
            // instead of letting it run past the edge.
            for (qreal x = 0.3; x < 202.4; x += 2.0) // dotted
                corte.linha(x, topoSumario + 29.9, std::min(x + 1.0, 202.4), topoSumario + 29.9, 0.26);
            acrescenta(folha, corte, 0);
            acrescenta(folha, copiaInteira(pedido, plano, textos, true), topoSumario + 30.2);
            // The printable height of A4 (284.3 mm); the second copy ends at 276.2, inside it.
            folha.altura = 297.0 - 2 * 6.35;
            return folha;
        };
        return r;
    }
    // Both copies come from the same callbacks, so here the second repeats the first heading in
    // full, unlike the DuasVias sheet.
    if (modo == ModoMeiaPagina::DuasViasA4)
        r.copias = 2;
    const QList<LinhaMeia> linhas = linhasMeia(pedido);
    // Counts the total row too, so it can fall alone on the last page.
    r.linhas = static_cast<int>(linhas.size());
    r.detalhe = [linhas, textos](int i) { return itemMeia(linhas.at(i), textos); };
    r.cabecalhoPagina = [pedido, textos](const ContextoPagina& c) { return tituloMeia(pedido, textos, c, false); };
    // The footer reaches up to where the summary stands (112 mm, or 262 mm on a whole sheet): "Continua"
    // on every page but the last, the summary on the last.
    const qreal topoSumario = meiaFolha ? 112.0 : 262.0;
    const bool continua = modo == ModoMeiaPagina::MeiaContinua;
    // topoSumario is measured from the paper's top edge, so the footer is what remains above the
    // bottom margin: 29.65 mm on the half sheet and 28.65 mm on A4. The height is the same on
    // every page, even where the footer is blank, so rows stop at the same place and the last page
    // has room for the summary.
    r.rodapePagina = [=](const ContextoPagina& c) {
        Banda b;
        b.altura = alturaPagina - 6.35 - topoSumario;
        if (c.pagina < c.totalPaginas) {
            if (continua)
                texto(b, 155.0, 0.0, 45.0, QStringLiteral("C o n t i n u a...."), arial(8, true));
            return b;
        }
        sumarioMeia(b, 0.0, pedido, plano, textos);
        return b;
    };
    return r;
}

} // namespace pellurix
