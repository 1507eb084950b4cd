/*
 * Lays out a consumer invoice on A4 as bands measured in millimetres. Layout_DANFCe_A4 fills a
 * RelatorioBandas with callbacks, and the report asks them for the receipt stub, title, column
 * headings, item rows and summary. Inside a band, altura serves as the writing cursor: Empilha and
 * valor add at the current bottom and move it down, so the order of calls is the order on paper.
 * Headings and rows take their column positions from the same colunas function, which keeps them
 * aligned.
 */
#include "dfe/printing/ui/LayoutDANFCeA4.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/nfe/modelo/NFe.h"
#include "dfe/printing/DANFCEClass.h"
#include "dfe/printing/FormatacaoDANFE.h"
#include "dfe/printing/TextosDANFCe.h"
#include "dfe/printing/ui/ComumLayout.h"

namespace pellurix::dfe::printing {

namespace {

constexpr auto kCentroLayoutDANFCeA4 = Qt::AlignHCenter | Qt::AlignTop;
constexpr auto kDireitaLayoutDANFCeA4 = Qt::AlignRight | Qt::AlignVCenter;
constexpr auto kEsquerda = Qt::AlignLeft | Qt::AlignVCenter;
const QColor kSombra(0xE5, 0xE5, 0xE5);

// The sign is placed after the currency mark, so the amount is formatted from its absolute value:
// minus 5 gives "R$ -" followed by the text of 5.
QString reais(const Decimal& v)
{
    return (v.negativo() ? QStringLiteral("R$ -") : QStringLiteral("R$ ")) + FormatarValor(v.abs());
}

// The item table's columns: (left, width) in mm.
struct Colunas {
    qreal produto, descricao, quantidade, unitario, desconto, acrescimo, total;
    qreal wProduto, wDescricao, wQuantidade, wUnitario, wDesconto, wAcrescimo, wTotal;
};

// The description takes what the fixed columns leave, and each left edge is the previous edge plus
// its width. With w = 190 the fixed columns use 96, leaving 94 for the description; with discount
// and surcharge they use 134, leaving 56, and the total starts at 166 and ends at 190. Hidden
// columns have width 0, so the total follows the unit price directly. A width at or below the
// fixed sum would leave no room for the description.
Colunas colunas(qreal w, bool descAcresc)
{
    Colunas c {};
    c.wProduto = 24;
    c.wQuantidade = 24;
    c.wUnitario = 24;
    c.wDesconto = descAcresc ? 18 : 0;
    c.wAcrescimo = descAcresc ? 20 : 0;
    c.wTotal = 24;
    c.wDescricao = w - c.wProduto - c.wQuantidade - c.wUnitario - c.wDesconto - c.wAcrescimo - c.wTotal;
    c.produto = 0;
    c.descricao = c.produto + c.wProduto;
    c.quantidade = c.descricao + c.wDescricao;
    c.unitario = c.quantidade + c.wQuantidade;
    c.desconto = c.unitario + c.wUnitario;
    c.acrescimo = c.desconto + c.wDesconto;
    c.total = c.acrescimo + c.wAcrescimo;
    return c;
}

// The stub has a fixed geometry: a 22 mm frame whose last 40 mm hold the document number, with the
// text area wt to its left (150 mm when w is 190). Rules at 8 and 16 mm divide that area, so these
// positions have to move together with the texts placed between them.
Banda canhoto(const nfe::TNFe& nfe, qreal w)
{
    Banda b;
    const QFont f = FonteArial(9);
    const qreal wCaixa = 40;
    const qreal wt = w - wCaixa;
    b.retangulo(QRectF(0, 0, w, 22));
    b.memo(QRectF(1, 0.5, wt - 2, 5),
        QStringLiteral("RECEBEMOS DE %1 OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO")
            .arg(nfe.Emit.xNome),
        f);
    b.linha(0, 8, wt, 8);
    b.texto(QRectF(1, 8.5, 45, 4), QStringLiteral("DATA DE RECEBIMENTO"), FonteArial(7));
    b.linha(48, 8, 48, 16);
    b.texto(QRectF(49, 8.5, wt - 50, 4), QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), FonteArial(7));
    b.linha(0, 16, wt, 16);
    b.texto(QRectF(1, 16.5, wt - 2, 5),
        QStringLiteral("EMISSÃO: ") + FormatarData(nfe.Ide.dEmi.date()) + QStringLiteral("  -  DEST. / REM.: ")
            + nfe.Dest.xNome + QStringLiteral("  -  VALOR TOTAL: R$ ") + FormatarValor(nfe.Total.ICMSTot.vNF),
        FonteArial(8), kEsquerda);
    b.linha(wt, 0, wt, 22);
    b.texto(QRectF(wt, 1, wCaixa, 6), QStringLiteral("NFC-e"), FonteArial(12, true), Qt::AlignCenter);
    b.texto(QRectF(wt, 8, wCaixa, 5), QStringLiteral("Nº ") + FormatarMilhares(nfe.Ide.nNF), f, Qt::AlignCenter);
    b.texto(QRectF(wt, 14, wCaixa, 5), QStringLiteral(" Série ") + ZerosEsquerda(nfe.Ide.serie, 3), f, Qt::AlignCenter);
    // The dotted cutting line.
    for (qreal x = 0; x < w; x += 2)
        b.linha(x, 25, std::min(w, x + 1), 25, 0.15);
    // Set explicitly so that the band covers the cutting line at 25 mm and 2 mm of space below it,
    // not just the frame.
    b.altura = 27;
    return b;
}

// The issuer's lines are stacked in a band of their own first, because the frame's height and the
// logo's vertical position depend on how tall they turn out. They are then moved into the real
// band, and the two fixed lines about the document go below the frame.
Banda titulo(const TDfxNFeDANFCEClass& d, const nfe::TNFe& nfe, const QImage& logo, qreal w)
{
    Banda emitente;
    // With a logo the text starts 3 mm past its width: 75 px is about 19.84 mm, so the text begins
    // near 22.84 mm. Without one it starts at 1 mm.
    const qreal xTexto = logo.isNull() ? 1 : px(75) + 3;
    const qreal wt = w - xTexto - 1;
    emitente.altura = 1;
    if (d.ImprimeNomeFantasia && !nfe.Emit.xFant.isEmpty())
        Empilha(emitente, wt, nfe.Emit.xFant, FonteArial(15, true));
    const QFont f = FonteArial(11);
    Empilha(emitente, wt, nfe.Emit.xNome, FonteArial(11, true));
    Empilha(emitente, wt, QStringLiteral("CNPJ: ") + FormatarCNPJouCPF(nfe.Emit.CNPJCPF), f);
    if (!nfe.Emit.IM.trimmed().isEmpty())
        Empilha(emitente, wt, QStringLiteral("Inscrição Municipal: ") + nfe.Emit.IM, f);
    if (!nfe.Emit.IE.trimmed().isEmpty())
        Empilha(emitente, wt, QStringLiteral("Inscrição Estadual: ") + nfe.Emit.IE, f);
    Empilha(emitente, wt, EnderecoEmitenteA4(nfe), f);

    Banda b;
    // Empilha takes a width but no left position, so the elements are shifted right here. The loop
    // variable is a copy, which leaves the original band untouched.
    for (ElementoBanda e : emitente.elementos) {
        e.area.translate(xTexto, 0);
        b.elementos.append(e);
    }
    // The frame is at least as tall as the logo with 1 mm above and below, about 20.52 mm, even
    // when the issuer has few lines or there is no logo.
    const qreal altura = std::max(emitente.altura + 1, px(70) + 2);
    if (!logo.isNull())
        b.imagem(QRectF(1, (altura - px(70)) / 2, px(75), px(70)), logo);
    b.retangulo(QRectF(0, 0, w, altura));
    // The cursor has to reach the frame's bottom before the next Empilha, or the document lines
    // would be stacked inside the frame.
    b.altura = altura;
    Empilha(b, w, QStringLiteral("DANFE NFC-e - Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica"),
        FonteArial(11));
    Empilha(b, w, QStringLiteral("Não permite aproveitamento de crédito de ICMS"), FonteArial(11, true));
    b.altura += 1;
    return b;
}

Banda cabecalhoColunas(const TDfxNFeDANFCEClass& d, qreal w)
{
    const Colunas c = colunas(w, d.ImprimeDescAcrescItem);
    const QFont f = FonteArial(9, true);
    Banda b;
    b.altura = 6;
    b.retangulo(QRectF(0, 0, w, 6));
    b.texto(QRectF(c.produto + 1, 0, c.wProduto, 6), QStringLiteral("Produto"), f, kEsquerda);
    b.texto(QRectF(c.descricao + 1, 0, c.wDescricao, 6), QStringLiteral("Descrição do Produto"), f, kEsquerda);
    // Right-aligned headings stop 1 mm short of the column's edge, the same inset that celula uses
    // for the values beneath them.
    b.texto(QRectF(c.quantidade, 0, c.wQuantidade - 1, 6), QStringLiteral("Quantidade"), f, kDireitaLayoutDANFCeA4);
    b.texto(QRectF(c.unitario, 0, c.wUnitario - 1, 6), QStringLiteral("Vlr.Unitário"), f, kDireitaLayoutDANFCeA4);
    if (d.ImprimeDescAcrescItem) {
        b.texto(QRectF(c.desconto, 0, c.wDesconto - 1, 6), QStringLiteral("Desconto"), f, kDireitaLayoutDANFCeA4);
        b.texto(QRectF(c.acrescimo, 0, c.wAcrescimo - 1, 6), QStringLiteral("Acrésc/Frete"), f, kDireitaLayoutDANFCeA4);
    }
    b.texto(QRectF(c.total, 0, c.wTotal - 1, 6), QStringLiteral("Valor Total"), f, kDireitaLayoutDANFCeA4);
    return b;
}

// The description is placed first because it is the text that can grow over several lines, and its
// height becomes the height of the row. Semicolons in infAdProd turn into line breaks, so each one
// makes the row taller.
Banda linhaItem(const TDfxNFeDANFCEClass& d, const nfe::TNFe& nfe, int i, qreal w)
{
    const Colunas c = colunas(w, d.ImprimeDescAcrescItem);
    const auto& det = nfe.Det[i];
    const auto& prod = det.Prod;
    const QFont f = FonteArial(9);
    QString descricao = prod.xProd;
    if (!det.infAdProd.isEmpty())
        descricao += QStringLiteral(" - ") + QString(det.infAdProd).replace(u';', u'\n');
    Banda b;
    b.memo(QRectF(c.descricao + 1, 0.5, c.wDescricao - 2, 4), descricao, f);
    const qreal h = b.altura + 0.5;
    // Rows count from 0, so the second, fourth and so on are shaded. The fill goes to the front of
    // the element list, ahead of the description already added, so that the text is painted over
    // it.
    if (i % 2 == 1)
        b.elementos.prepend([&] {
            ElementoBanda e;
            e.tipo = ElementoBanda::Tipo::Preenchido;
            e.area = QRectF(0, 0, w, h);
            e.cor = kSombra;
            return e;
        }());
    const auto celula = [&](qreal x, qreal largura, const QString& t) {
        b.texto(QRectF(x, 0.5, largura - 1, 4), t, f, Qt::AlignRight | Qt::AlignTop);
    };
    b.texto(QRectF(c.produto + 1, 0.5, c.wProduto - 1, 4), prod.cProd, f, Qt::AlignLeft | Qt::AlignTop);
    celula(c.quantidade, c.wQuantidade, d.FormatarQuantidade(prod.qCom) + u' ' + prod.uCom);
    celula(c.unitario, c.wUnitario, QStringLiteral("R$ ") + d.FormatarValorUnitario(prod.vUnCom));
    if (d.ImprimeDescAcrescItem) {
        celula(c.desconto, c.wDesconto, FormatarValor(prod.vDesc));
        // Freight, insurance and other charges share one column: 5, 2 and 1 are shown as 8.
        celula(c.acrescimo, c.wAcrescimo, FormatarValor(prod.vFrete.valor() + prod.vSeg.valor() + prod.vOutro.valor()));
    }
    celula(c.total, c.wTotal, reais(prod.vProd));
    // The row keeps the height measured from the description, the same one the shading was given.
    b.altura = h;
    return b;
}

// Writes a label and an amount on one 5 mm line and advances the cursor by that much. Positions
// count from the right edge: with w = 190 the label ends at 150 and the amount at 189.
void valor(Banda& b, qreal w, const QString& rotulo, const QString& texto, bool negrito = false)
{
    const QFont f = FonteArial(10, negrito);
    const qreal y = b.altura;
    b.texto(QRectF(w - 120, y, 80, 5), rotulo, f, kDireitaLayoutDANFCeA4);
    b.texto(QRectF(w - 40, y, 39, 5), texto, f, kDireitaLayoutDANFCeA4);
    b.altura = y + 5;
}

// Sections whose data is absent are skipped without leaving a gap, since the cursor only moves
// when something is written or space is added on purpose.
Banda sumarioDANFCeA4(const TDfxNFeDANFCEClass& d, const nfe::TNFe& nfe, qreal w)
{
    const auto& tot = nfe.Total.ICMSTot;
    const Decimal zero(0);
    Banda b;
    b.altura = 1;
    // This counts item lines, not units sold: two items of 10 units each give 2.
    valor(b, w, QStringLiteral("Quantidade Total de Itens:"),
        FormatarValor(Decimal(nfe.Det.Count()), QStringLiteral(",0")));
    valor(b, w, QStringLiteral("Subtotal :"), reais(tot.vProd), true);
    if (tot.vDesc.positivo())
        valor(b, w, QStringLiteral("Valor Desconto :"), reais(tot.vDesc));
    if (tot.vFrete.valor() + tot.vSeg.valor() + tot.vOutro.valor() > zero)
        valor(b, w, QStringLiteral("Valor Acréscimo :"), reais(tot.vSeg.valor() + tot.vOutro.valor()));
    if (tot.vFrete.positivo())
        valor(b, w, QStringLiteral("Valor Frete :"), reais(tot.vFrete));
    valor(b, w, QStringLiteral("VALOR TOTAL :"), reais(tot.vNF), true);

    b.altura += 1;
    valor(b, w, QStringLiteral("Forma de Pagamento"), QStringLiteral("Valor Pago"), true);
    // Payments are not merged, so two with the same type print two lines.
    for (const auto& p : nfe.pag)
        valor(b, w, FormaPagamentoToDescricao(p.tPag, p.xPag), reais(p.vPag));
    const Decimal troco = TrocoDANFCe(d, nfe);
    if (troco > zero)
        valor(b, w, QStringLiteral("Troco :"), reais(troco), true);

    // Taxes.
    b.altura += 1;
    if (d.ImprimeTributos != TImprimeTributos::trbNenhum)
        Empilha(b, w, TituloTributosA4(d), FonteArial(10), Qt::AlignLeft | Qt::AlignTop);
    if (d.ImprimeTributos == TImprimeTributos::trbSeparadamente) {
        // These three amounts are read from the report object d, not from the note, and are
        // subtracted again in the products line below.
        valor(b, w, QStringLiteral("Tributos Federais :"), reais(d.vTribFed));
        valor(b, w, QStringLiteral("Tributos Estaduais :"), reais(d.vTribEst));
        valor(b, w, QStringLiteral("Tributos Municipais :"), reais(d.vTribMun));
        valor(b, w, RotuloPelosProdutosA4(d),
            reais(tot.vProd.valor() - tot.vDesc.valor() + tot.vOutro.valor() + tot.vFrete.valor() - d.vTribFed
                - d.vTribEst - d.vTribMun));
    }
    const QString totalTributos = TotalTributosA4(d, nfe);
    if (!totalTributos.isEmpty())
        Empilha(b, w, totalTributos, FonteArial(10), Qt::AlignLeft | Qt::AlignTop);

    // Taxpayer's message.
    if (!nfe.InfAdic.infCpl.trimmed().isEmpty()) {
        b.altura += 2;
        Empilha(b, w, QStringLiteral("ÁREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE"), FonteArial(9, true));
        Empilha(b, w, Observacoes(d, nfe).join(u'\n'), FonteArial(9), Qt::AlignLeft | Qt::AlignTop);
    }

    // Fiscal area.
    b.altura += 2;
    // Remembered because the frame around this area can only be drawn once its last line is
    // placed.
    const qreal topoFiscal = b.altura;
    Empilha(b, w, TituloFiscalA4(nfe), FonteArial(10, true));
    Empilha(b, w,
        QStringLiteral("Número ") + FormatarMilhares(nfe.Ide.nNF) + QStringLiteral(" Série ")
            + ZerosEsquerda(nfe.Ide.serie, 3) + QStringLiteral(" Emissão ") + FormatarDataHora(nfe.Ide.dEmi),
        FonteArial(10));
    Empilha(b, w, QStringLiteral("Consulte pela Chave de Acesso em ") + URLConsulta(d, nfe), FonteArial(10));
    Empilha(b, w, QStringLiteral("CHAVE DE ACESSO"), FonteArial(10, true));
    bool naoEnviada = false;
    // The call also reports through naoEnviada whether the note is unsent, in which case the text
    // is printed in red instead of black.
    const QString chave = ChaveOuNaoEnviada(nfe, false, &naoEnviada);
    Empilha(b, w, chave, FonteArial(10), kCentroLayoutDANFCeA4, naoEnviada ? Qt::red : Qt::black);
    if (d.Cancelada)
        Empilha(b, w, QStringLiteral("NF-e CANCELADA"), FonteArial(12, true), kCentroLayoutDANFCeA4, Qt::red);
    if (!nfe.procNFe.xMsg.isEmpty())
        Empilha(b, w, nfe.procNFe.xMsg, FonteArial(10));
    // The frame reaches half a millimetre beyond the content on both sides: for content from 100
    // to 130 it runs from 99.5 to 130.5. The cursor then moves to 131.5, leaving 1 mm before the
    // consumer's data.
    b.retangulo(QRectF(0, topoFiscal - 0.5, w, b.altura - topoFiscal + 1));
    b.altura += 1.5;

    // Consumer.
    Empilha(b, w, QStringLiteral("CONSUMIDOR"), FonteArial(10, true));
    Empilha(b, w, ConsumidorA4(nfe), FonteArial(10));
    const QString endereco = EnderecoConsumidor(nfe);
    if (!endereco.trimmed().isEmpty())
        Empilha(b, w, endereco, FonteArial(10));

    // QR code and protocol.
    b.altura += 2;
    Empilha(b, w, QStringLiteral("Consulta via leitor de QR Code"), FonteArial(10));
    DesenhaQRCode(b, QRectF(0, b.altura + 1, w, px(133)), TextoQRCode(d, nfe));
    // The cursor is moved by hand past the code: px(133) is about 35.19 mm, and the extra 2 mm are
    // the 1 mm gap above it and 1 mm below.
    b.altura += px(133) + 2;
    // Either a protocol number or a valid receipt time is enough for this line to appear.
    if (!nfe.procNFe.nProt.isEmpty() || nfe.procNFe.dhRecbto.isValid())
        Empilha(b, w,
            QStringLiteral("Protocolo de Autorização: ") + nfe.procNFe.nProt + u' '
                + FormatarDataHora(nfe.procNFe.dhRecbto),
            FonteArial(10));
    const QString sistema = d.TextoSistema().trimmed();
    if (!sistema.isEmpty())
        Empilha(b, w, sistema, FonteArial(8, true, true), Qt::AlignRight | Qt::AlignTop);
    return b;
}

} // namespace

// The callbacks hold d and nfe by reference and run when the report is drawn, so both must outlive
// the returned object and their values are read at that time. The logo and the width are captured
// by value.
RelatorioBandas Layout_DANFCe_A4(const TDfxNFeDANFCEClass& d, const nfe::TNFe& nfe, const QImage& logo)
{
    RelatorioBandas r;
    r.tamanhoPagina = QPageSize(QPageSize::A4);
    // The QRectF only carries four numbers here, in the order left, top, right, bottom; its last
    // two are margins, not a width and a height. Page size and margins are set before larguraUtil
    // is asked for the usable width.
    r.margens = QRectF(d.MargemEsquerda, d.MargemSuperior, d.MargemDireita, d.MargemInferior);
    const qreal w = r.larguraUtil();
    const bool comCanhoto = !nfe.Dest.xNome.trimmed().isEmpty();
    r.cabecalhoPagina = [&nfe, comCanhoto, w](const ContextoPagina& c) {
        // The stub belongs to the first page alone, and only when the recipient has a name;
        // otherwise an empty band is returned.
        return comCanhoto && c.pagina == 1 ? canhoto(nfe, w) : Banda();
    };
    r.bandaTitulo = [&d, &nfe, logo, w] { return titulo(d, nfe, logo, w); };
    r.cabecalhoColunas = [&d, w] { return cabecalhoColunas(d, w); };
    // This count bounds the index passed to detalhe, which linhaItem uses directly on nfe.Det.
    r.linhas = nfe.Det.Count();
    r.detalhe = [&d, &nfe, w](int i) { return linhaItem(d, nfe, i, w); };
    r.sumario = [&d, &nfe, w] { return sumarioDANFCeA4(d, nfe, w); };
    return r;
}

} // namespace pellurix::dfe::printing
