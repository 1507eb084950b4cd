/*
 * Composes the sale and cancellation receipts of a paper roll as bands of positioned elements.
 * Both entry points set up the page, read its usable width and store lambdas in the report, so
 * nothing is laid out until the report calls them. The sale uses a title, one detail per item and
 * a summary, while the cancellation puts everything in the summary. Helpers add elements to a band
 * and move its altura down, so the order of calls is the order on paper. The lambdas hold the
 * DANFC-e object and the document by reference, and both must outlive the report.
 */
#include "dfe/printing/ui/LayoutDANFCeBobina.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/nfe/modelo/NFe.h"
#include "dfe/printing/DANFCEClass.h"
#include "dfe/printing/FormatacaoDANFE.h"
#include "dfe/printing/TextosDANFCe.h"
#include "dfe/printing/ui/ComumLayout.h"

namespace pellurix::dfe::printing {

namespace {

const QColor kCinza(0xC0, 0xC0, 0xC0);
constexpr auto kCentro = Qt::AlignHCenter | Qt::AlignTop;

// The texts of the consumer, number and protocol block (below the key, or beside the QR code).
struct BlocoConsumidor {
    QString consumidor, nome, endereco, numeroSerie, protocolo, dataAutorizacao;
    // Kept as lists so that both placements can join them with line breaks; an empty list joins to
    // an empty string, which is then skipped.
    QStringList contingencia, mensagemFiscal;
};

// Collects the texts once, so that blocoAbaixo and blocoLateral show the same data. Optional
// fields stay empty when their source is missing. The lateral flag matters only to
// LinhaNumeroSerie.
BlocoConsumidor blocoConsumidor(const TDfxNFeDANFCEClass& d, const nfe::TNFe& nfe, bool lateral)
{
    BlocoConsumidor b;
    b.consumidor = ConsumidorVenda(nfe);
    // The name is taken only when the consumer has a foreign id or a CNPJ/CPF; a name without
    // either is not printed.
    if (!nfe.Dest.idEstrangeiro.isEmpty() || !nfe.Dest.CNPJCPF.isEmpty())
        b.nome = nfe.Dest.xNome.trimmed();
    b.endereco = EnderecoConsumidor(nfe).trimmed();
    b.numeroSerie = LinhaNumeroSerie(d, nfe, lateral);
    // The authorization date depends on the protocol: without a number, even a valid receipt date
    // is left out.
    if (!nfe.procNFe.nProt.trimmed().isEmpty()) {
        b.protocolo = QStringLiteral("Protocolo de Autorização: ") + nfe.procNFe.nProt;
        if (nfe.procNFe.dhRecbto.isValid())
            b.dataAutorizacao = QStringLiteral("Data de Autorização ") + FormatarDataHora(nfe.procNFe.dhRecbto);
    }
    b.contingencia = LinhasContingencia(nfe);
    b.mensagemFiscal = LinhasMensagemFiscal(nfe);
    return b;
}

// Skips blank text without touching altura, so a missing field leaves no gap. The test trims, but
// the text is stacked as it came.
void empilhaSeHouver(
    Banda& banda, qreal largura, const QString& texto, const QFont& fonte, Qt::Alignment alinhamento = kCentro)
{
    if (!texto.trimmed().isEmpty())
        Empilha(banda, largura, texto, fonte, alinhamento);
}

// Builds the title band from top to bottom: issuer, document title, the grey notice when there is
// one, and the legend of the item columns unless the receipt is the summary form.
Banda cabecalho(const TDfxNFeDANFCEClass& d, const nfe::TNFe& nfe, bool resumido, const EstiloBobina& estilo, qreal w)
{
    Banda b;
    // Issuer, with the logo above the texts or beside them.
    qreal xTextos = 0;
    // Without a logo, xTextos and altura keep their zeros and the issuer's texts get the full
    // width from the top of the band.
    if (!estilo.logo.isNull()) {
        if (d.ImprimeLogoLateral) {
            b.imagem(QRectF(0, 0, px(estilo.larguraLogoPx), px(estilo.alturaLogoPx)), estilo.logo);
            xTextos = px(estilo.larguraLogoPx) + 1;
        } else {
            const qreal lw = px(estilo.larguraLogoPx);
            b.imagem(QRectF((w - lw) / 2, 0, lw, px(estilo.alturaLogoPx)), estilo.logo);
            b.altura = px(estilo.alturaLogoPx) + 1;
        }
    }
    const Qt::Alignment alinhamentoEmitente = d.ImprimeLogoLateral ? Qt::AlignLeft | Qt::AlignTop : kCentro;
    // The issuer's texts are stacked in a band of their own, with coordinates from zero and the
    // width left beside the logo. Stacking them straight into b would start them at the left edge.
    Banda emitente;
    const qreal we = w - xTextos;
    if (d.ImprimeNomeFantasia)
        empilhaSeHouver(emitente, we, nfe.Emit.xFant, FonteArial(12, true), alinhamentoEmitente);
    Empilha(emitente, we, QStringLiteral("CNPJ: ") + FormatarCNPJouCPF(nfe.Emit.CNPJCPF) + u' ' + nfe.Emit.xNome,
        FonteArial(9), alinhamentoEmitente);
    Empilha(emitente, we, EnderecoEmitenteBobina(nfe), FonteArial(9), alinhamentoEmitente);
    const qreal y0 = d.ImprimeLogoLateral ? 0 : b.altura;
    // Copies each element and shifts it to its final place. With a side logo 77 px wide the shift
    // is px(77) + 1 to the right and 0 down; with the logo above, it is 0 to the right and the
    // logo's height plus 1 down.
    for (ElementoBanda e : emitente.elementos) {
        e.area.translate(xTextos, y0);
        b.elementos.append(e);
    }
    b.altura = std::max(b.altura, y0 + emitente.altura);

    b.altura += 1;
    Empilha(b, w, QStringLiteral("DOCUMENTO AUXILIAR DA NOTA FISCAL DE CONSUMIDOR ELETRÔNICA"), FonteArial(7, true));

    const QStringList msg = LinhasMsgContingencia(nfe);
    if (nfe.Ide.tpEmis != TdfxTipoEmissao::teNormal || nfe.Ide.tpAmb == TdfxTipoAmbiente::taHomologacao) {
        b.altura += 1;
        // The fill and the text share one rectangle, at least 12 px high and taller when the
        // message needs it. The fill is added first so that the text lies over it.
        const qreal y = b.altura;
        const QString texto = msg.join(u'\n');
        const qreal h = std::max(px(12), Altura_Texto(texto, FonteArial(9, true), w));
        b.preenchido(QRectF(0, y, w, h), kCinza);
        b.texto(QRectF(0, y, w, h), texto, FonteArial(9, true), Qt::AlignCenter, true);
        b.altura = y + h;
    }
    if (!resumido) {
        b.altura += 1;
        const QFont legenda = FonteArial(9, true);
        // The bars mark the column breaks for EspalharTexto, which spreads the captions over 10 px
        // less than the roll's width.
        Empilha(b, w, EspalharTexto(QStringLiteral("#|Cód|Descrição|Qtd|Un|Vl Unit.|Vl Total"), legenda, w - px(10)),
            legenda, Qt::AlignRight | Qt::AlignTop);
    }
    return b;
}

// Builds one item: its text in one of three layouts, then the optional lines for discount, freight
// and additions. The index i also goes to the object's per-item calculations, so it must be a
// valid position in nfe.Det.
Banda item(const TDfxNFeDANFCEClass& d, const nfe::TNFe& nfe, int i, const EstiloBobina& estilo, qreal w)
{
    const auto& det = nfe.Det[i];
    const auto& prod = det.Prod;
    const QFont& f = estilo.fonteLinhaItem;
    // An item without its own number takes its position: index 0 prints as 001.
    const QString numero = ZerosEsquerda(prod.nItem > 0 ? prod.nItem : i + 1, 3);
    const QString codigo = d.TextoCodigoProduto(prod.cEAN, prod.cProd);
    const QString descricao = prod.xProd.trimmed();
    const QString quantidade = d.FormatarQuantidade(prod.qCom, false);
    const QString unidade = prod.uCom.trimmed();
    const QString unitario = d.FormatarValorUnitario(prod.vUnCom);
    const QString total = FormatarValor(prod.vProd);
    // A control character that product text would not normally hold. It marks where the
    // description goes, so AjustarDescricao can find the spot after the rest of the line is known.
    const QString marcador = QStringLiteral("\x01");

    Banda b;
    if (d.ImprimeEmUmaLinha()) {
        const QString linha = numero + u' ' + codigo + u' ' + marcador + u' ' + quantidade + u' ' + unidade
            + QStringLiteral(" X ") + unitario + u' ' + total;
        // The whole line is passed with the marker in it, so the description is fitted into what
        // the number, code, quantity and prices leave of the width less 40 px.
        Empilha(b, w, AjustarDescricao(linha, marcador, descricao, f, w - px(40)), f, Qt::AlignLeft | Qt::AlignTop);
    } else {
        QString primeira;
        if (d.ImprimeEmDuasLinhas()) {
            primeira = AjustarDescricao(numero + u' ' + codigo + u' ' + marcador, marcador, descricao, f, w - px(40));
        } else {
            // In this layout the description is not fitted to one line, and the item's additional
            // information follows it directly, with no separator added here.
            primeira = numero + u' ' + codigo + u' ' + descricao;
            const QString inf = d.TextoInfAdProd(nfe, i);
            if (!inf.trimmed().isEmpty())
                primeira += inf;
        }
        Empilha(b, w, primeira, f, Qt::AlignLeft | Qt::AlignTop);
        // The total's width plus 1 is set aside on the right. The quantity and unit price are
        // spread over the rest, less 10 px, so they end before the total.
        const qreal wTotal = Largura_Texto(total, f) + 1;
        const QString segunda = EspalharTexto(
            QStringLiteral("| ") + quantidade + u'|' + unidade + QStringLiteral(" X ") + unitario + u'|', f,
            w - wTotal - px(10));
        // Both texts are placed at the same y, and altura moves once after them; stacking them
        // would put the total on a line of its own.
        const qreal y = b.altura;
        const qreal h = Altura_Texto(segunda, f, w);
        b.texto(QRectF(0, y, w - wTotal, h), segunda, f, Qt::AlignLeft | Qt::AlignTop);
        b.texto(QRectF(0, y, w, h), total, f, Qt::AlignRight | Qt::AlignTop);
        b.altura = y + h;
    }

    if (!d.ImprimeDescAcrescItem)
        return b;
    const Decimal zero(0);
    const Decimal desconto = d.DescontoItem(nfe, i);
    const Decimal seguroOutro = prod.vSeg.valor() + prod.vOutro.valor();
    // Known before any adjustment is printed, because Valor Líquido must appear once, after the
    // last adjustment. With a discount of 2,00, freight of 5,00 and no insurance or other charges,
    // the lines are -2,00, +5,00 and then one net value computed with pvDesconto | pvFrete.
    const bool temFreteSeguroOutro = prod.vFrete.positivo() || seguroOutro > zero;
    if (desconto > zero) {
        LinhaRotuloValor(b, w, QStringLiteral("Desconto"), u'-' + FormatarValor(desconto), f);
        if (!temFreteSeguroOutro)
            LinhaRotuloValor(
                b, w, QStringLiteral("Valor Líquido"), FormatarValor(d.ValorLiquidoItem(nfe, i, pvDesconto)), f);
    }
    if (prod.vFrete.positivo()) {
        const QFont fr = FonteArial(9);
        LinhaRotuloValor(b, w, QStringLiteral("Frete"), u'+' + FormatarValor(prod.vFrete), fr);
        if (!(seguroOutro > zero))
            LinhaRotuloValor(b, w, QStringLiteral("Valor Líquido"),
                FormatarValor(d.ValorLiquidoItem(nfe, i, pvDesconto | pvFrete)), fr);
    }
    // Insurance and other charges print as one sum. They come last, so their net value carries all
    // three flags.
    if (seguroOutro > zero) {
        LinhaRotuloValor(b, w, QStringLiteral("Acréscimo"), u'+' + FormatarValor(seguroOutro), f);
        LinhaRotuloValor(b, w, QStringLiteral("Valor Líquido"),
            FormatarValor(d.ValorLiquidoItem(nfe, i, pvDesconto | pvFrete | pvOutro)), f);
    }
    return b;
}

// Prints the totals, the payments and the change. Lines for discount, freight, additions and
// change appear only when their amount is above zero.
void totaisEPagamentos(Banda& b, const TDfxNFeDANFCEClass& d, const nfe::TNFe& nfe, bool resumido, qreal w)
{
    const auto& tot = nfe.Total.ICMSTot;
    const Decimal zero(0);
    if (!resumido)
        b.altura += px(2);
    const QFont negrito = FonteArial(13 * 0.75, true);
    const QFont normal = FonteArial(9);
    LinhaRotuloValor(b, w, QStringLiteral("QTD. TOTAL DE ITENS"), ZerosEsquerda(nfe.Det.Count(), 3), negrito);
    // Goods and services before any discount: products of 90,00 and services of 10,00 print
    // 100,00.
    LinhaRotuloValor(b, w, QStringLiteral("VALOR TOTAL R$"),
        FormatarValor(tot.vProd.valor() + nfe.Total.ISSQNtot.vServ.valor()), negrito);
    const Decimal desconto = d.DescontoTotal(nfe);
    if (desconto > zero)
        LinhaRotuloValor(b, w, QStringLiteral("Descontos R$"), u'-' + FormatarValor(desconto), normal);
    if (tot.vFrete.positivo())
        LinhaRotuloValor(b, w, QStringLiteral("Frete R$"), u'+' + FormatarValor(tot.vFrete), normal);
    const Decimal acrescimos = tot.vSeg.valor() + tot.vOutro.valor();
    if (acrescimos > zero)
        LinhaRotuloValor(b, w, QStringLiteral("Acréscimos R$"), u'+' + FormatarValor(acrescimos), normal);
    // The amount payable is printed only when freight, additions or a total discount can set it
    // apart from the total above. It is the document's own vNF, not a sum made here.
    if (tot.vFrete.valor() + acrescimos > zero || tot.vDesc.positivo())
        LinhaRotuloValor(b, w, QStringLiteral("VALOR A PAGAR R$"), FormatarValor(tot.vNF), FonteArial(9, true));
    LinhaRotuloValor(b, w, QStringLiteral("FORMA DE PAGAMENTO"), QStringLiteral("Valor Pago"), normal);
    for (const auto& p : nfe.pag)
        LinhaRotuloValor(b, w, d.DescreverPagamento(p), FormatarValor(p.vPag), normal);
    const Decimal troco = TrocoDANFCe(d, nfe);
    if (troco > zero)
        LinhaRotuloValor(b, w, QStringLiteral("Troco R$"), FormatarValor(troco), normal);
}

void chaveEConsulta(Banda& b, const TDfxNFeDANFCEClass& d, const nfe::TNFe& nfe, qreal w)
{
    b.altura += 1;
    Empilha(b, w, QStringLiteral("Consulte pela Chave de Acesso em"), FonteArial(9, true));
    const QString url = URLConsulta(d, nfe);
    // The font starts at 13 * 0.75 = 9.75 and FonteQueCabe picks one that fits the address to the
    // roll's width.
    Empilha(b, w, url, FonteQueCabe(url, FonteArial(13 * 0.75), w));
    bool naoEnviada = false;
    // This call needs its own statement: it sets naoEnviada through the pointer, and the flag
    // chooses the colour below. Inside Empilha's arguments the order of evaluation would not be
    // guaranteed.
    const QString chave = ChaveOuNaoEnviada(nfe, false, &naoEnviada);
    Empilha(b, w, chave, FonteArial(9), kCentro, naoEnviada ? Qt::red : Qt::black);
}

// Stacks the block under the key. The fiscal message is left to sumarioVenda, which puts it after
// the cancellation notice.
void blocoAbaixo(Banda& b, const BlocoConsumidor& c, qreal w)
{
    b.altura += 1;
    Empilha(b, w, c.consumidor, FonteArial(9, true));
    empilhaSeHouver(b, w, c.nome, FonteArial(9));
    empilhaSeHouver(b, w, c.endereco, FonteArial(9));
    Empilha(b, w, c.numeroSerie, FonteArial(9, true));
    empilhaSeHouver(b, w, c.protocolo, FonteArial(9));
    empilhaSeHouver(b, w, c.dataAutorizacao, FonteArial(9));
    empilhaSeHouver(b, w, c.contingencia.join(u'\n'), FonteArial(9, true));
}

// Puts the QR code on the left and the texts in the remaining width. Unlike blocoAbaixo, it also
// prints the fiscal message, and it uses one font for all the texts.
void blocoLateral(Banda& b, const TDfxNFeDANFCEClass& d, const BlocoConsumidor& c, const QString& qr, qreal w)
{
    b.altura += 1;
    const qreal y = b.altura;
    const qreal wq = px(144);
    DesenhaQRCode(b, QRectF(0, y, wq, px(120)), qr);
    Banda lado;
    const qreal wl = w - wq;
    const QFont f = FonteArial(8);
    for (const QString& t : { c.consumidor, c.nome, c.endereco, c.numeroSerie, c.protocolo, c.dataAutorizacao,
             c.contingencia.join(u'\n'), c.mensagemFiscal.join(u'\n') })
        empilhaSeHouver(lado, wl, t, f);
    // The side texts were stacked from zero, so they are moved right by the QR cell's width and
    // down to the block's top.
    for (ElementoBanda e : lado.elementos) {
        e.area.translate(wq, y);
        b.elementos.append(e);
    }
    // The taller side decides the height: texts of 90 px still take 120 px, while texts of 150 px
    // take 150.
    b.altura = y + std::max(px(120), lado.altura);
}

// Builds everything after the items. The cancellation notice comes before the whole block in the
// side layout, but between the block and the fiscal message in the other.
Banda sumarioVenda(const TDfxNFeDANFCEClass& d, const nfe::TNFe& nfe, bool resumido, qreal w)
{
    Banda b;
    totaisEPagamentos(b, d, nfe, resumido, w);
    chaveEConsulta(b, d, nfe, w);
    const QString qr = TextoQRCode(d, nfe);
    const BlocoConsumidor c = blocoConsumidor(d, nfe, d.ImprimeQRCodeLateral);
    if (d.ImprimeQRCodeLateral) {
        if (d.Cancelada)
            Empilha(b, w, QStringLiteral("NFC-e CANCELADA"), FonteArial(9, true));
        blocoLateral(b, d, c, qr, w);
    } else {
        blocoAbaixo(b, c, w);
        if (d.Cancelada)
            Empilha(b, w, QStringLiteral("NFC-e CANCELADA"), FonteArial(9, true));
        empilhaSeHouver(b, w, c.mensagemFiscal.join(u'\n'), FonteArial(9));
        b.altura += 1;
        // The code is drawn in a fixed rectangle, so its 137 px are added to altura by hand;
        // without that the footer would start on top of it.
        DesenhaQRCode(b, QRectF(0, b.altura, w, px(137)), qr);
        b.altura += px(137);
    }
    // Footer: observations, taxes, the credit line, the blank end of the roll.
    b.altura += 1;
    empilhaSeHouver(b, w, Observacoes(d, nfe).join(u'\n'), FonteArial(9), Qt::AlignLeft | Qt::AlignTop);
    empilhaSeHouver(b, w, TextoTributosBobina(d, nfe), FonteArial(9));
    const QString sistema = d.TextoSistema();
    if (!sistema.isEmpty())
        Empilha(b, w, sistema + QString(8, u' '), FonteArial(8, true, true), Qt::AlignRight | Qt::AlignTop);
    b.altura += px(d.EspacoFinal);
    return b;
}

} // namespace

// Must run before larguraUtil is read, since the width of the bands depends on the page and
// margins set here.
void ConfiguraPaginaBobina(RelatorioBandas& r, const TDfxNFeDANFCEClass& d)
{
    // The 400 mm is a nominal length, as alturaPeloConteudo makes the content decide. ExactMatch
    // keeps Qt from replacing the custom size with a similar standard one.
    r.tamanhoPagina
        = QPageSize(QSizeF(d.LarguraBobinaMm(), 400), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    r.alturaPeloConteudo = true;
    // The rectangle serves as four margins in the order left, top, right, bottom, not as a
    // position and a size.
    r.margens = QRectF(d.MargemEsquerda, d.MargemSuperior, d.MargemDireita, d.MargemInferior);
}

RelatorioBandas Layout_DANFCe_Venda(
    const TDfxNFeDANFCEClass& d, const nfe::TNFe& nfe, bool resumido, const EstiloBobina& estilo)
{
    RelatorioBandas r;
    ConfiguraPaginaBobina(r, d);
    const qreal w = r.larguraUtil();
    // The style and width are captured by value, so the caller's EstiloBobina may go away; d and
    // nfe are references.
    r.bandaTitulo = [&d, &nfe, resumido, estilo, w] { return cabecalho(d, nfe, resumido, estilo, w); };
    // Zero rows is how the summary form drops the items; cabecalho drops their legend on the same
    // flag.
    r.linhas = resumido ? 0 : nfe.Det.Count();
    r.detalhe = [&d, &nfe, estilo, w](int i) { return item(d, nfe, i, estilo, w); };
    r.sumario = [&d, &nfe, resumido, w] { return sumarioVenda(d, nfe, resumido, w); };
    return r;
}

// Builds the cancellation receipt in the summary band alone, as it has no item lines. It follows
// the same reference rule as the sale.
RelatorioBandas Layout_DANFCe_Cancelamento(const TDfxNFeDANFCEClass& d, const nfe::TNFe& nfe)
{
    RelatorioBandas r;
    ConfiguraPaginaBobina(r, d);
    const qreal w = r.larguraUtil();
    r.sumario = [&d, &nfe, w] {
        Banda b;
        const QFont normal = FonteArial(9);
        empilhaSeHouver(b, w, nfe.Emit.xFant, FonteArial(15, true));
        Empilha(b, w, nfe.Emit.xNome, normal);
        Empilha(b, w, DocumentosEmitente(nfe), normal);
        Empilha(b, w, EnderecoEmitenteBobina(nfe), normal);
        // Draws a rule across the roll at the current height, with 0.5 of space before it and 1
        // after.
        const auto regua = [&b, w] {
            b.altura += 0.5;
            b.linha(0, b.altura, w, b.altura, px(2));
            b.altura += 1;
        };
        regua();
        Empilha(b, w, QStringLiteral("DANFE NFC-e - Documento Auxiliar"), FonteArial(9));
        Empilha(b, w, QStringLiteral("da Nota Fiscal Eletrônica para Consumidor Final"), FonteArial(9));
        Empilha(b, w, QStringLiteral("DOCUMENTO CANCELADO"), FonteArial(11, true));
        if (!nfe.InfAdic.infCpl.isEmpty()) {
            regua();
            Empilha(b, w, QStringLiteral("AREA DE MENSAGEM DE INTERESSE DO CONTRIBUINTE"), FonteArial(8, true));
            // QString::replace changes its object, so the text is copied first. Semicolons become
            // line breaks: A;B prints as two lines.
            QString cpl = nfe.InfAdic.infCpl;
            Empilha(b, w, cpl.replace(u';', u'\n'), normal);
        }
        regua();
        Empilha(b, w, QStringLiteral("CONSUMIDOR"), FonteArial(9, true));
        Empilha(b, w, ConsumidorCancelamento(nfe), normal);
        Empilha(b, w, EnderecoConsumidor(nfe), normal);
        regua();
        // One message at most: the test environment takes precedence, so a contingency document
        // issued there shows only the text about having no fiscal value.
        QString mensagem;
        if (nfe.Ide.tpAmb == TdfxTipoAmbiente::taHomologacao)
            mensagem = QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
        else if (nfe.Ide.tpEmis != TdfxTipoEmissao::teNormal)
            mensagem = QStringLiteral("EMITIDA EM CONTINGÊNCIA");
        empilhaSeHouver(b, w, mensagem, FonteArial(8, true));
        Empilha(b, w,
            QStringLiteral("Número ") + ZerosEsquerda(nfe.Ide.nNF, 9) + QStringLiteral(" - Série ")
                + ZerosEsquerda(nfe.Ide.serie, 3),
            normal);
        Empilha(b, w,
            QStringLiteral("Emissão ") + FormatarDataHora(nfe.Ide.dEmi) + QStringLiteral(" - Via ")
                + (d.ViaConsumidor ? QStringLiteral("Consumidor") : QStringLiteral("Estabelecimento")),
            normal);
        regua();
        const QString consulte = QStringLiteral("Consulte pela Chave de Acesso em ") + URLConsulta(d, nfe);
        // The sentence and the address are measured as one text, so the font is chosen for the
        // full line.
        Empilha(b, w, consulte, FonteQueCabe(consulte, normal, w));
        Empilha(b, w, QStringLiteral("CHAVE DE ACESSO"), FonteArial(9, true));
        bool naoEnviada = false;
        const QString chave = ChaveOuNaoEnviada(nfe, true, &naoEnviada);
        Empilha(b, w, chave, normal, kCentro, naoEnviada ? Qt::red : Qt::black);
        if (d.Cancelada)
            Empilha(b, w, QStringLiteral("NFC-e CANCELADA"), FonteArial(9, true), kCentro, Qt::red);
        empilhaSeHouver(b, w, nfe.procNFe.xMsg, normal);
        regua();
        Empilha(b, w, QStringLiteral("Consulta via leitor de QR Code"), normal);
        DesenhaQRCode(b, QRectF(0, b.altura, w, px(137)), TextoQRCode(d, nfe));
        b.altura += px(137);
        Empilha(b, w,
            QStringLiteral("Protocolo de Autorização: ") + nfe.procNFe.nProt + u' '
                + FormatarDataHora(nfe.procNFe.dhRecbto),
            FonteArial(8, true));
        const QString sistema = d.TextoSistema();
        if (!sistema.isEmpty())
            Empilha(b, w, sistema + QString(8, u' '), FonteArial(8, true, true), Qt::AlignRight | Qt::AlignTop);
        b.altura += px(d.EspacoFinal);
        return b;
    };
    return r;
}

} // namespace pellurix::dfe::printing
