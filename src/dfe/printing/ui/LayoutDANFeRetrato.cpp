/*
 * Builds the printed A4 DANFE, portrait or landscape, as bands of drawing elements. One
 * MontadorDANFe draws both orientations, branching on paisagem. Positions are layout units, which
 * escala converts to the millimetres kept in a Banda. relatorio() composes the title and page 1's
 * foot once and leaves page headers, item rows and the continuation to callbacks. The text and
 * height set by montarDadosAdicionais() must be ready before rodape() and continuacao() read them.
 */
#include "dfe/printing/ui/LayoutDANFeRetrato.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/printing/ui/ComumLayout.h"
#include "dfe/printing/ui/MontadorDANFe.h"
#include "shared/config/Configuracao.h"

#include <QDateTime>
#include <QFileInfo>
#include <cmath>

namespace pellurix::dfe::printing {

namespace danfe {

// Draws the portrait stub in one of two forms. With continuo() on, frames, labels and the receipt
// sentence are left out, but number and series still print, as does the bar code in the bar form.
Banda MontadorDANFe::canhoto() const
{
    Banda b;
    Pincel p = pincel(b);
    const QString primeira
        = QStringLiteral("RECEBEMOS DE %1 OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO")
              .arg(n.Emit.xNome);
    // A configured summary replaces the built one entirely; otherwise issue date, recipient and
    // note total are joined.
    const QString resumo = !d.TextoResumoCanhoto.isEmpty()
        ? d.TextoResumoCanhoto
        : QStringLiteral("EMISSÃO: ") + FormatarData(n.Ide.dEmi.date()) + QStringLiteral("  -  DEST. / REM.: ")
            + n.Dest.xNome + QStringLiteral("  -  VALOR TOTAL: R$ ") + valor(n.Total.ICMSTot.vNF);
    if (d.PosCanhotoLayout == TPosReciboLayout::prlBarra) {
        // Bar form: the receipt boxes and, in the third, the key's bar code; "NF-e", number and series on
        // one line above it.
        const qreal h = resumoCanhoto() ? 85 : 65;
        // The summary line pushes the boxes down and the stub grows with it. The bar code height h
        // - yCaixas - 6 is therefore 43 with the summary (85 - 36 - 6) and 38 without it (65 - 21
        // - 6).
        const qreal yCaixas = resumoCanhoto() ? 36 : 21;
        const qreal xTerceira = 447;
        if (!continuo()) {
            p.caixa(0, 0, W, h);
            p.texto(2, 1, xTerceira - 4, 12, primeira, f.rotulo, kEsq);
            if (resumoCanhoto())
                p.texto(2, 16, xTerceira - 4, 12, resumo, f.rotulo, kEsq);
            p.linha(0, yCaixas, W, yCaixas);
            p.linha(120, yCaixas, 120, h);
            p.linha(xTerceira, yCaixas, xTerceira, h);
            p.texto(2, yCaixas + 1, 116, 9, QStringLiteral("DATA DE RECEBIMENTO"), f.rotulo, Qt::AlignTop);
            p.texto(122, yCaixas + 1, xTerceira - 124, 9, QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"),
                f.rotulo, Qt::AlignTop);
            p.texto(450, 0, 40, yCaixas, QStringLiteral("NF-e"), f.razao, kEsq);
        }
        p.barras(xTerceira + 3, yCaixas + 3, W - xTerceira - 6, h - yCaixas - 6, SomenteDigitos(n.infNFe.ID));
        p.texto(490, 0, 110, yCaixas, textoNumero(), f.valor, kEsq);
        p.texto(600, 0, W - 600, yCaixas, textoSerie(), f.valor, kEsq);
        p.altura(h);
        return b;
    }
    const qreal h = 50;
    const qreal wRecibo = 620;
    if (!continuo()) {
        p.caixa(0, 0, W, h);
        p.texto(2, 1, wRecibo - 4, 12, primeira, f.rotulo, kEsq);
        if (resumoCanhoto())
            p.texto(2, 14, wRecibo - 4, 10, resumo, f.rotulo, kEsq);
        // The height stays at 50 here, so the summary line takes its room from the signature
        // boxes: 22 units remain with it, 32 without.
        const qreal yCaixas = resumoCanhoto() ? 28 : 18;
        p.linha(0, yCaixas, wRecibo, yCaixas);
        p.linha(150, yCaixas, 150, h);
        p.texto(2, yCaixas + 1, 146, 9, QStringLiteral("DATA DE RECEBIMENTO"), f.rotulo, Qt::AlignTop);
        p.texto(152, yCaixas + 1, wRecibo - 154, 9, QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), f.rotulo,
            Qt::AlignTop);
        p.linha(wRecibo, 0, wRecibo, h);
        p.texto(wRecibo, 4, W - wRecibo, 14, QStringLiteral("NF-e"), f.razao, kCentro);
    }
    p.texto(wRecibo, 20, W - wRecibo, 12, textoNumero(), f.valor, kCentro);
    p.texto(wRecibo, 33, W - wRecibo, 12, textoSerie(), f.valor, kCentro);
    p.altura(h);
    return b;
}

// The landscape stub: a panel of turned texts at the page's left (or right) edge, on page 1 only.
Banda MontadorDANFe::canhotoVertical() const
{
    Banda b;
    // The panel sits outside the main drawing area, so the Pincel gets its own x origin instead of
    // the one pincel(b) supplies. On the right it starts 16 units past W.
    const qreal xPainel = d.PosCanhoto == TPosRecibo::prRodape ? W + 16 : 0;
    Pincel p(b, escala, xPainel, 0);
    const qreal h = 742;
    if (!continuo()) {
        // The last 120 units hold the NF-e number box. The other 622 are split at 330 into
        // signature (0 to 330) and date (330 to 622).
        p.caixa(0, 0, 57, h);
        p.girado(1, 0, 14, h - 120,
            QStringLiteral("RECEBEMOS DE %1 OS PRODUTOS / SERVIÇOS CONSTANTES DA NOTA FISCAL INDICADO AO LADO")
                .arg(n.Emit.xNome),
            f.rotulo);
        if (resumoCanhoto())
            p.girado(13, 0, 12, h - 120,
                QStringLiteral("EMISSÃO: ") + FormatarData(n.Ide.dEmi.date()) + QStringLiteral("  -  DEST. / REM.: ")
                    + n.Dest.xNome + QStringLiteral("  -  VALOR TOTAL: R$ ") + valor(n.Total.ICMSTot.vNF),
                f.rotulo);
        const qreal xCaixas = resumoCanhoto() ? 25 : 15;
        p.linha(xCaixas, 0, xCaixas, h - 120);
        p.linha(xCaixas, 330, 57, 330);
        p.girado(xCaixas + 3, 330, 12, h - 120 - 330, QStringLiteral("DATA DE RECEBIMENTO"), f.rotulo);
        p.girado(xCaixas + 3, 0, 12, 330, QStringLiteral("IDENTIFICAÇÃO E ASSINATURA DO RECEBEDOR"), f.rotulo);
        p.linha(0, h - 120, 57, h - 120);
        p.girado(2, h - 120, 16, 120, QStringLiteral("NF-e"), f.razao);
    }
    p.girado(20, h - 120, 16, 120, textoNumero(), f.valor);
    p.girado(38, h - 120, 16, 120, textoSerie(), f.valor);
    // Cut line: dashes of 3 units every 6. The min keeps the last dash from running past the panel
    // if h changes.
    for (qreal y = 0; y < h; y += 6)
        p.linha(57 + 8, y, 57 + 8, std::min(h, y + 3), 0.15);
    // No height is set on this band; relatorio() copies its elements and does not use its height,
    // so the panel takes no vertical room from the page content.
    return b;
}

// Draws the issuer, DANFE and key boxes with the operation and registration rows beneath. pagina
// and total affect nothing but the "FL." text, so the height is the same for every page;
// relatorio() relies on this when it calls emitente(1, 1) just to measure.
Banda MontadorDANFe::emitente(int pagina, int total) const
{
    Banda b;
    Pincel p = pincel(b);
    const qreal hCaixa = 117;
    // Three boxes side by side: in portrait the DANFE box starts at 290 and the key box at 410, in
    // landscape at 420 and 570. The key box takes what is left up to W.
    const qreal wEmit = paisagem ? 420 : 290;
    const qreal xDanfe = wEmit, wDanfe = paisagem ? 150 : 120;
    const qreal xChave = xDanfe + wDanfe, wChave = W - xChave;
    // One string with line breaks, so that the memo calls below can wrap and centre it as a block.
    // The fax line comes from the configuration and is added in portrait only; empty fax, site and
    // e-mail leave no blank line.
    const QString endereco = [&] {
        const auto& e = n.Emit.EnderEmit;
        QStringList linhas;
        linhas << EnderecoRua(e.xLgr, e.nro, e.xCpl, QStringLiteral(" ")) + QStringLiteral(" - ") + e.xBairro.trimmed()
                + (paisagem ? QStringLiteral(" CEP:") : QStringLiteral(" - CEP:")) + FormatarCEPDANFE(e.CEP)
                + QStringLiteral(" - ") + e.xMun + QStringLiteral(" - ") + e.UF;
        linhas << QStringLiteral("TEL: ") + FormatarTelefoneDANFE(e.fone);
        if (!paisagem) {
            const QString fax
                = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("EMPRESA-FAX"), false).trimmed();
            if (!fax.isEmpty())
                linhas << fax;
        }
        if (!d.Site.isEmpty())
            linhas << d.Site;
        if (!d.Email.isEmpty())
            linhas << d.Email;
        return linhas.join(u'\n');
    }();

    if (!continuo()) {
        p.caixa(0, 0, wEmit, hCaixa);
        p.texto(0, 1, wEmit, 9, QStringLiteral("IDENTIFICAÇAO DO EMITENTE"), f.rotulo, kCentro);
        const QString nome = d.TextoNomeEmitente(n.Emit.xNome, n.Emit.xFant);
        // In this mode the logo takes over the issuer box, and neither name nor address is
        // printed.
        if (d.ExpandeLogoMarca) {
            const auto& c = d.ExpandeLogoMarcaConfig;
            // One positive value among the four is enough to switch from the default area to the
            // configured one.
            const bool propria = c.Altura > 0 || c.Esquerda > 0 || c.Topo > 0 || c.Largura > 0;
            // Unless Esticar is set, the image is first scaled with its proportions kept. In
            // portrait with no configured size the limit is 286 x 101, so a 400 x 100 logo becomes
            // 286 x 71. A null logo skips the scaling.
            const QImage logo = c.Esticar || m_logo.isNull()
                ? m_logo
                : m_logo.scaled(QSize(c.Largura > 0 ? c.Largura : int(wEmit) - 4, c.Altura > 0 ? c.Altura : 101),
                    Qt::KeepAspectRatio, Qt::SmoothTransformation);
            if (propria)
                p.imagem(c.Esquerda, c.Topo, c.Largura, c.Altura, logo);
            else
                p.imagem(2, 14, wEmit - 4, 101, logo);
        } else if (d.LogoemCima) {
            p.imagem(8, 16, wEmit - 32, 42, m_logo);
            p.memo(8, 58, wEmit - 16, 22, nome, f.razao, Qt::AlignHCenter | Qt::AlignTop);
            p.memo(8, 80, wEmit - 16, 25, endereco, f.endereco, Qt::AlignHCenter | Qt::AlignTop);
        } else {
            // Without a logo the text starts at the box's left margin; with one it starts at 92,
            // just past the 84-wide image placed at 4.
            const qreal xTexto = m_logo.isNull() ? 4 : 92;
            p.imagem(4, 14, 84, 84, m_logo);
            // memo returns the height the name really used, so a name that wraps moves the address
            // down and shrinks its room instead of being overprinted.
            const qreal hNome
                = p.memo(xTexto, 14, wEmit - xTexto - 4, 14, nome, f.razao, Qt::AlignHCenter | Qt::AlignTop);
            p.memo(xTexto, 14 + hNome, wEmit - xTexto - 4, hCaixa - 14 - hNome - 2, endereco, f.endereco,
                Qt::AlignHCenter | Qt::AlignTop);
        }
        // DANFE box.
        p.caixa(xDanfe, 0, wDanfe, hCaixa);
        p.texto(xDanfe, 2, wDanfe, 18, QStringLiteral("DANFE"), FonteDANFe(d.Fonte, 12, true), kCentro);
        p.texto(xDanfe, 20, wDanfe, 9, QStringLiteral("DOCUMENTO AUXILIAR DA"), f.rotulo, kCentro);
        p.texto(xDanfe, 29, wDanfe, 9, QStringLiteral("NOTA FISCAL ELETRÔNICA"), f.rotulo, kCentro);
        p.texto(xDanfe + 8, 42, 60, 9, QStringLiteral("0 - ENTRADA"), f.rotulo, kEsq);
        p.texto(xDanfe + 8, 52, 60, 9, QStringLiteral("1 - SAÍDA"), f.rotulo, kEsq);
        p.caixa(xDanfe + wDanfe - 30, 42, 20, 20);
    }
    // From here on the page's own data is drawn even when continuo() has suppressed the frames and
    // labels around it.
    p.texto(xDanfe + wDanfe - 30, 42, 20, 20, tpNFToStr(n.Ide.tpNF), FonteDANFe(d.Fonte, 10, true), kCentro);
    // Courier New, wider, takes the number three points smaller.
    const bool courier = d.Fonte.Nome == TNomeFonte::nfCourierNew;
    p.texto(xDanfe, courier ? 67 : 66, wDanfe, 14, textoNumero(), FonteDANFe(d.Fonte, courier ? 6 : 9, true), kCentro);
    p.texto(xDanfe, 80, wDanfe, 12, textoSerie(), FonteDANFe(d.Fonte, 9, true), kCentro);
    p.texto(
        xDanfe, 94, wDanfe, 12, QStringLiteral("FL. %1/%2").arg(pagina).arg(total), FonteDANFe(d.Fonte, 8), kCentro);

    // Key box: the key's bar code, the key, and under them the status, the contingency key or the portal.
    const QString chave = SomenteDigitos(n.infNFe.ID);
    if (!continuo()) {
        p.caixa(xChave, 0, wChave, hCaixa);
        p.linha(xChave, 42, W, 42);
        p.linha(xChave, 66, W, 66);
        p.texto(xChave + 3, 43, wChave - 6, 9, QStringLiteral("CHAVE DE ACESSO"), f.rotulo, Qt::AlignTop);
    }
    p.barras(xChave + 10, 4, wChave - 20, 36, chave);
    QFont fChave = FonteDANFe(d.Fonte, 9 - (d.Fonte.Nome == TNomeFonte::nfCourierNew ? 1 : 0), true);
    const QString chaveTexto = FormatarChaveAcesso(chave);
    // The key must stay on one line. The size drops a point at a time until the text plus 10 units
    // of slack fits the box, and stops at 4 points even if it is still too wide.
    while (fChave.pointSizeF() > 4 && p.px(Largura_Texto(chaveTexto, fChave)) + 10 > wChave)
        fChave.setPointSizeF(fChave.pointSizeF() - 1);
    p.texto(xChave, 52, wChave, 13, chaveTexto, fChave, kCentro);
    // The space under the key holds one thing, by priority: the contingency key's bar code, then
    // the status text, then the portal notice. If none applies it stays blank.
    if (!sit.chaveContingencia.isEmpty()) {
        p.barras(xChave + 10, 70, wChave - 20, 36, sit.chaveContingencia);
    } else if (!sit.textoStatus.isEmpty()) {
        p.memo(xChave + 2, 72, wChave - 4, 40, sit.textoStatus, f.status, Qt::AlignHCenter | Qt::AlignTop);
    } else if (sit.portal) {
        p.texto(xChave, 72, wChave, 12, QStringLiteral("Consulta de autenticidade no portal nacional da NF-e"),
            f.rotulo, kCentro);
        if (paisagem) {
            p.texto(xChave, 86, wChave, 12,
                QStringLiteral("www.nfe.fazenda.gov.br/portal ou no site da Sefaz autorizadora"), f.rotulo, kCentro);
        } else {
            p.texto(xChave, 84, wChave, 12, QStringLiteral("www.nfe.fazenda.gov.br/portal"), f.rotulo, kCentro);
            p.texto(xChave, 96, wChave, 12, QStringLiteral("ou no site da Sefaz Autorizadora"), f.rotulo, kCentro);
        }
    }

    // Nature of operation and protocol; the issuer's registrations.
    qreal y = hCaixa;
    p.celula(0, y, xChave, A, QStringLiteral("NATUREZA DA OPERAÇÃO"), n.Ide.natOp, f);
    if (sit.mostraProtocolo)
        p.celula(xChave, y, wChave, A, sit.descricaoProtocolo, sit.valorProtocolo, f, Qt::AlignHCenter);
    else
        p.caixa(xChave, y, wChave, A);
    y += A;
    const qreal terco = W / 3;
    p.celula(0, y, terco, A, QStringLiteral("INSCRIÇÃO ESTADUAL"), n.Emit.IE, f);
    p.celula(terco, y, terco, A, QStringLiteral("INSCRIÇÃO ESTADUAL DO SUBST. TRIB."), n.Emit.IEST, f);
    // The last column takes the remainder rather than a third, so its right edge lands on W
    // whatever the rounding.
    p.celula(2 * terco, y, W - 2 * terco, A, paisagem ? QStringLiteral("CNPJ") : QStringLiteral("CNPJ / CPF"),
        FormatarCNPJouCPF(n.Emit.CNPJCPF), f);
    p.altura(y + A + 2);
    return b;
}

// Stacks the situation strip and the contingency lines, each followed by a gap of 2 units. With
// neither present the band has zero height, so callers can add it unconditionally.
Banda MontadorDANFe::banners() const
{
    Banda b;
    Pincel p = pincel(b);
    qreal y = 0;
    if (!sit.faixa.isEmpty()) {
        p.fundo(0, y, W, 24, kCinza);
        p.texto(0, y, W, 24, sit.faixa, f.faixa, kCentro);
        y += 26;
    }
    if (!sit.linhasContingencia.isEmpty()) {
        // The first line takes 20 units and each further one 12. Three lines give 44: the extra
        // ones start at 19 and 31, and the last ends at 43.
        const qreal h = 20 + 12 * (sit.linhasContingencia.size() - 1);
        p.fundo(0, y, W, h, kCinza);
        p.texto(0, y + 1, W, 18, sit.linhasContingencia.first(), f.faixa, kCentro);
        for (int i = 1; i < sit.linhasContingencia.size(); ++i)
            p.texto(0, y + 19 + 12 * (i - 1), W, 12, sit.linhasContingencia.at(i), f.valor, kCentro);
        y += h + 2;
    }
    p.altura(y);
    return b;
}

// Heading of the item table, preceded by the banners. titulo() uses it on page 1 and the page
// header on later pages. A note without items gets just the banners.
Banda MontadorDANFe::cabecalhoItens(bool continuacao) const
{
    Banda b = banners();
    if (n.Det.Count() == 0)
        return b;
    // The band's height is in millimetres and the Pincel's origin in layout units, hence the
    // division. It places the heading below the banners already in the band.
    Pincel p = pincel(b, b.altura / escala);
    p.texto(0, 0, W, 10,
        continuacao ? QStringLiteral("CONTINUAÇÃO DOS DADOS DO PRODUTO / SERVIÇOS")
                    : QStringLiteral("DADOS DO PRODUTO / SERVIÇOS"),
        f.titulo, Qt::AlignLeft | Qt::AlignBottom);
    const qreal y = 11, h = 26;
    p.fundo(0, y, W, h, kCinza);
    p.caixa(0, y, W, h);
    for (const ColunaDANFe& c : colunas.lista) {
        // A column at x 0 needs no separator, since the frame already draws that edge.
        if (c.x > 0)
            p.linha(c.x, y, c.x, y + h);
        if (c.cabecalho2.isEmpty()) {
            p.memo(c.x + 1, y + 2, c.w - 2, h - 4, c.cabecalho, c.fonteCabecalho.value_or(f.rotulo), kCentro);
        } else {
            p.texto(c.x + 1, y + 3, c.w - 2, 9, c.cabecalho, c.fonteCabecalho.value_or(f.rotulo), kCentro);
            p.texto(c.x + 1, y + 13, c.w - 2, 9, c.cabecalho2, c.fonteCabecalho.value_or(f.rotulo), kCentro);
        }
    }
    p.altura(y + h);
    return b;
}

// Draws one item row; i counts from zero. The row height is settled before anything is painted,
// because the background has to lie under the texts and the column lines need the final height.
Banda MontadorDANFe::item(int i) const
{
    Banda b;
    Pincel p = pincel(b);
    const QStringList valores = Valores_Item_DANFe(d, n, i, paisagem, colunas);
    const qreal base = paisagem ? (d.Fonte.Nome == TNomeFonte::nfCourierNew ? 10 : 11) : 12;
    // EspacoEntreProdutos acts as a minimum height, and small values are ignored. In landscape
    // with base 11, a setting of 13 still gives 11 while 14 gives 14; in portrait 12 is the floor
    // and 13 is the first value that counts.
    qreal h = paisagem ? (d.EspacoEntreProdutos > base + 2 ? d.EspacoEntreProdutos : base)
                       : (d.EspacoEntreProdutos >= 13 ? d.EspacoEntreProdutos : 12);
    for (int c = 0; c < colunas.lista.size(); ++c) {
        const ColunaDANFe& col = colunas.lista[c];
        // Measured at the same width, col.w - 3, that the text is drawn with below. If the two
        // differ, wrapped lines no longer match the row height. value(c) yields an empty string
        // when a column has no value.
        const qreal alto = p.px(AlturaDeMemo(valores.value(c), f.item, p.mm(col.w - 3)));
        h = std::max(h, alto + 1);
    }
    if (d.AlternaCoresProdutos && i % 2 == 1)
        p.fundo(0, 0, W, h, kDestaque);
    for (int c = 0; c < colunas.lista.size(); ++c) {
        const ColunaDANFe& col = colunas.lista[c];
        p.quebrado(col.x + 1.5, 0.5, col.w - 3, h - 1, valores.value(c), f.item, col.alinhamento | Qt::AlignTop);
        p.linha(col.x, 0, col.x, h);
    }
    p.linha(W, 0, W, h);
    p.linha(0, h, W, h);
    // Semicolons in the item's additional text become line breaks. Under infSeparadamente it gets
    // a full-width strip below the row, within the same band, so the returned height covers both.
    const QString infAd = TrocarPontoEVirgula(n.Det[i].infAdProd, QStringLiteral("\n"));
    if (!infAd.isEmpty() && d.ExibeInforAdicProduto == TExibeInforAdicProduto::infSeparadamente) {
        const qreal hInf = p.memo(2, h + 1, W - 4, 10, infAd, f.item);
        p.linha(0, h, 0, h + hInf + 2);
        p.linha(W, h, W, h + hInf + 2);
        p.linha(0, h + hInf + 2, W, h + hInf + 2);
        h += hInf + 2;
    }
    p.altura(h);
    return b;
}

// Builds the part of page 1 between issuer and items, block after block, each placed below the
// previous one. The call order is the printed order.
Banda MontadorDANFe::titulo()
{
    Banda b;
    destinatario(b);
    local(
        b, n.Retirada, QStringLiteral("INFORMAÇÕES DO LOCAL DE RETIRADA"), QStringLiteral("INFORMAÇÕES\nDE RETIRADA"));
    local(b, n.Entrega, QStringLiteral("INFORMAÇÕES DO LOCAL DE ENTREGA"), QStringLiteral("INFORMAÇÕES\nDE ENTREGA"));
    fatura(b);
    if (n.Cobr.Dup.Count() > 0) {
        QList<QStringList> dups;
        // Instalments past the limit are not printed: of 70, portrait shows the first 60 and
        // landscape the first 15. The payments below are cut in the same way.
        const int limite = paisagem ? 15 : 60;
        for (int i = 0; i < std::min(limite, int(n.Cobr.Dup.Count())); ++i) {
            const auto& dup = n.Cobr.Dup[i];
            dups << QStringList { dup.nDup, FormatarData(dup.dVenc), valor(dup.vDup.valor()) };
        }
        celulas(b, paisagem ? QStringLiteral("DUPLICATA") : QStringLiteral("DUPLICATAS"),
            paisagem ? QStringLiteral("DUPL") : QStringLiteral("DUPLICATAS"), dups,
            { QStringLiteral("Num."), QStringLiteral("Venc."), QStringLiteral("Valor") });
    }
    if (d.ExibeCampoDePagamento == TExibirCampoPagamento::eipQuadro && n.pag.Count() > 0) {
        QList<QStringList> pags;
        const int limite = paisagem ? 15 : 16;
        for (int i = 0; i < std::min(limite, int(n.pag.Count())); ++i) {
            const auto& pg = n.pag[i];
            // Landscape adds the free description xPag but cuts the result to 22 characters for
            // its narrower cells.
            const QString descricao
                = paisagem ? FormaPagamentoToDescricao(pg.tPag, pg.xPag).left(22) : FormaPagamentoToDescricao(pg.tPag);
            pags << QStringList { descricao, valor(pg.vPag.valor()) };
        }
        celulas(b, QStringLiteral("PAGAMENTO"), paisagem ? QStringLiteral("PAGT") : QStringLiteral("PAGAMENTO"), pags,
            { QStringLiteral("DESCRIÇÃO"), QStringLiteral("VALOR") });
    }
    imposto(b);
    transportador(b);
    // The item heading has to come last: the rows follow directly beneath it, and relatorio()
    // subtracts its height from this band's to find where the table starts.
    const Banda cab = cabecalhoItens(false);
    for (ElementoBanda e : cab.elementos) {
        e.area.translate(0, b.altura);
        b.elementos.append(e);
    }
    b.altura += cab.altura;
    return b;
}

// Prepares the additional information once, before any band is drawn: m_infCpl is the text for
// page 1's box, m_alturaInfCpl that box's text height and m_continuacao what did not fit.
void MontadorDANFe::montarDadosAdicionais()
{
    QString texto = d.MontarDadosAdicionais(n);
    if (!paisagem)
        texto.replace(u'|', u' ');
    // These widths equal wInf - 4 in rodape(), 687 and 462 less 4, and the font is chosen the same
    // way there. Change them together, or the text is cut for a box of another size.
    const qreal w = paisagem ? 683 : 458;
    m_alturaInfCpl = paisagem ? 92 : 120;
    const QFont fonte = paisagem ? FonteDANFe(d.Fonte, d.Fonte.TamanhoFonteInformacoesComplementares) : f.fixa;
    // In this mode the box grows with the text, never below 92 or 120 units, and nothing is left
    // for continuacao().
    if (d.ExpandirDadosAdicionaisAuto) {
        m_infCpl = texto;
        m_alturaInfCpl = std::max(m_alturaInfCpl, AlturaDeMemo(texto, fonte, w * escala) / escala);
        return;
    }
    // Cuts at a word boundary; the remainder goes into m_continuacao.
    m_infCpl = CortarNaPalavra(texto, fonte, w * escala, m_alturaInfCpl * escala, m_continuacao);
}

// Draws page 1's foot: ISSQN row, additional information, print line and, in portrait when so
// configured, the stub. Other pages get an empty band.
Banda MontadorDANFe::rodape(int pagina) const
{
    Banda b;
    if (pagina != 1)
        return b;
    Pincel p = pincel(b);
    qreal y = 0;
    const auto& iss = n.Total.ISSQNtot;
    // Without the option, the ISSQN row needs both a positive sum of services, base and tax and a
    // municipal registration. Services of 100 with a blank IM print no row.
    const bool issqn = d.ExibeDadosISSQN
        || ((iss.vServ.valor() + iss.vBC.valor() + iss.vISS.valor()) > Decimal(0) && !n.Emit.IM.trimmed().isEmpty());
    if (issqn) {
        const qreal x = tituloBloco(p, y, A, QStringLiteral("CÁLCULO DO ISSQN"), QStringLiteral("ISSQN"));
        const qreal wc = (W - x) / 4;
        p.celula(x, y, wc, A, QStringLiteral("INSCRIÇÃO MUNICIPAL"), n.Emit.IM, f);
        p.celula(
            x + wc, y, wc, A, QStringLiteral("VALOR TOTAL DOS SERVIÇOS"), valor(iss.vServ.valor()), f, Qt::AlignRight);
        p.celula(x + 2 * wc, y, wc, A, QStringLiteral("BASE DE CÁLCULO DO ISSQN"), valor(iss.vBC.valor()), f,
            Qt::AlignRight);
        p.celula(x + 3 * wc, y, W - x - 3 * wc, A, QStringLiteral("VALOR DO ISSQN"), valor(iss.vISS.valor()), f,
            Qt::AlignRight);
        y += A + 2;
    }
    // Room for the label line above the text (11 units) and 1 below it, so the default portrait
    // box is 132 high and the landscape one 104.
    const qreal hCaixa = m_alturaInfCpl + 12;
    const qreal x = tituloBloco(p, y, hCaixa, QStringLiteral("DADOS ADICIONAIS"),
        d.ExpandirDadosAdicionaisAuto ? QStringLiteral("DADOS\nADIC.") : QStringLiteral("DADOS\nADICIONAIS"));
    const qreal wInf = paisagem ? 687 : 462;
    p.caixa(x, y, W - x, hCaixa);
    p.linha(x + wInf, y, x + wInf, y + hCaixa);
    p.texto(x + 2, y + 1, wInf - 4, 9, QStringLiteral("INFORMAÇÕES COMPLEMENTARES"), f.rotulo, Qt::AlignTop);
    p.texto(x + wInf + 2, y + 1, W - x - wInf - 4, 9, QStringLiteral("RESERVADO AO FISCO"), f.rotulo, Qt::AlignTop);
    const QFont fonteInf = paisagem ? FonteDANFe(d.Fonte, d.Fonte.TamanhoFonteInformacoesComplementares) : f.fixa;
    p.memo(x + 2, y + 11, wInf - 4, m_alturaInfCpl, m_infCpl, fonteInf);
    p.memo(x + wInf + 2, y + 11, W - x - wInf - 4, m_alturaInfCpl, n.procNFe.xMsg,
        paisagem ? fonteInf : FonteDANFe(d.Fonte, 9 * 0.75));
    if (sit.homologacao) {
        const QString aviso = QStringLiteral("AMBIENTE DE HOMOLOGAÇÃO - NF-E SEM VALOR FISCAL");
        // The notice lies over the bottom of the complementary information, in a font reduced as
        // needed to fit the column.
        p.texto(x, y + hCaixa - 26, wInf, 24, aviso, FonteQueCabe(aviso, f.status, p.mm(wInf - 4)), kCentro);
    }
    y += hCaixa + 1;
    if (!d.Usuario.isEmpty())
        p.texto(0, y, W / 2, 10,
            QStringLiteral("DATA / HORA DA IMPRESSÃO: ") + FormatarHoraImpressao(n.Ide.cUF)
                + QStringLiteral(" - ") + d.Usuario,
            f.rotulo, kEsq);
    const QString sistema = d.TextoSistema();
    if (!sistema.isEmpty())
        p.texto(W / 2, y, W / 2, 10, sistema, f.rotulo, Qt::AlignRight | Qt::AlignVCenter);
    // The print line's room is reserved even when neither text is printed, so the foot's height
    // does not depend on them.
    y += 11;
    p.altura(y);
    if (!paisagem && d.PosCanhoto == TPosRecibo::prRodape) {
        const Banda stub = canhoto();
        // The stub sits 16 units below the print line, with the dashed cut line halfway, at 8.
        Pincel q = pincel(b, y);
        for (qreal xl = 0; xl < W; xl += 6)
            q.linha(xl, 8, std::min(W, xl + 3), 8, 0.15);
        for (ElementoBanda e : stub.elementos) {
            // Finished elements are in millimetres while y is in layout units, so the offset is
            // scaled before it is applied; the same holds for the band height set below.
            e.area.translate(0, (y + 16) * escala);
            b.elementos.append(e);
        }
        b.altura = (y + 16) * escala + stub.altura;
    }
    return b;
}

// Prints the remainder left by montarDadosAdicionais() after the last item. With no remainder the
// band is empty.
Banda MontadorDANFe::continuacao() const
{
    Banda b;
    if (m_continuacao.isEmpty())
        return b;
    // Unless the option allows page 1, the band asks for page 2 at the earliest, even if page 1
    // still has room.
    if (!d.ImprimeContinuacaoDadosAdicionaisPrimeiraPagina)
        b.paginaMinima = 2;
    Pincel p = pincel(b);
    p.texto(0, 2, W, 10, QStringLiteral("CONTINUAÇÃO DAS INFORMAÇÕES COMPLEMENTARES"), f.titulo, kEsq);
    const QFont fonte = paisagem ? FonteDANFe(d.Fonte, d.Fonte.TamanhoFonteInformacoesComplementares) : f.fixa;
    const qreal h = p.memo(4, 16, paisagem ? 900 : 673, 10, m_continuacao, fonte);
    p.caixa(0, 13, W, h + 6);
    // The frame leaves 3 units above and below the text, and 2 more follow it. Text 40 high gives
    // a frame from 13 to 59 and a band of 61.
    p.altura(13 + h + 8);
    return b;
}

// Assembles the report. The builder must already be owned by a shared_ptr, since
// shared_from_this() throws otherwise; both Layout functions below create it that way.
RelatorioBandas MontadorDANFe::relatorio()
{
    // The report's bands call back into this builder, so each keeps it alive.
    const std::shared_ptr<const MontadorDANFe> self = shared_from_this();
    RelatorioBandas r;
    r.tamanhoPagina = QPageSize(QPageSize::A4);
    // QPageSize::A4 is 210 x 297, so landscape needs its own size. alturaPagina below is read from
    // it and becomes 210.
    if (paisagem)
        r.tamanhoPagina
            = QPageSize(QSizeF(297, 210), QPageSize::Millimeter, QStringLiteral("A4 paisagem"), QPageSize::ExactMatch);
    // The rectangle merely carries four margins: x is left, y top, width right and height bottom.
    // That is why the watermark code adds y() and height() to get both vertical margins.
    r.margens = QRectF(d.MargemEsquerda, d.MargemSuperior, d.MargemDireita, d.MargemInferior);
    r.titulo = paisagem ? QStringLiteral("Danfe Paisagem") : SomenteDigitos(n.infNFe.ID);

    const Banda bandaTitulo = titulo();
    const qreal alturaPagina = r.tamanhoPagina.size(QPageSize::Millimeter).height();
    const Banda rodape1 = rodape(1);
    const qreal hRodape1 = rodape1.altura;
    const bool canhotoNoTopo = !paisagem && d.PosCanhoto != TPosRecibo::prRodape;
    const Banda stub = canhotoNoTopo ? canhoto() : Banda();
    // In millimetres: the stub plus the 16-unit gap that holds the cut line. It is zero when the
    // stub is at the foot or the page is landscape.
    const qreal hStub = canhotoNoTopo ? stub.altura + 16 * escala : 0;

    // Called for each page. The bands built above are captured by value, so they are not composed
    // again here.
    r.cabecalhoPagina
        = [this, self, stub, hStub, bandaTitulo, hRodape1, alturaPagina, margens = r.margens](const ContextoPagina& c) {
              Banda b;
              // The watermark first, so every band prints over it.
              if (!m_marca.isNull()) {
                  const qreal wM = 327 * escala, hM = 234 * escala;
                  qreal topo = 300 * escala;
                  if (c.pagina == 1 && paisagem) {
                      topo = 427 * escala; // the landscape keeps its designed place on page 1
                  } else if (c.pagina == 1) {
                      // Portrait page 1 centres the mark in the item area, between the table
                      // heading and the foot. If that area runs from 120 to 230 mm and the mark is
                      // 60 high, its top is 175 - 30 = 145 mm. The result is truncated to
                      // hundredths.
                      const qreal topoItens
                          = hStub + emitente(1, 1).altura + bandaTitulo.altura - cabecalhoItens(false).altura;
                      const qreal topoDados = alturaPagina - margens.y() - margens.height() - hRodape1;
                      topo = std::trunc(((topoItens + topoDados) / 2 - hM / 2) * 100) / 100;
                  }
                  b.imagem(QRectF(x0 * escala + (W * escala - wM) / 2, topo, wM, hM), m_marca);
              }
              if (c.pagina == 1) {
                  if (paisagem) {
                      const Banda painel = canhotoVertical();
                      b.elementos += painel.elementos;
                  } else {
                      b.elementos += stub.elementos;
                      Pincel p(b, escala, 0, stub.altura / escala);
                      for (qreal x = 0; x < W; x += 6)
                          p.linha(x, 8, std::min(W, x + 3), 8, 0.15);
                  }
              }
              const qreal y = c.pagina == 1 ? hStub : 0;
              // The total can be lower than the current page while pages are still being counted;
              // the max avoids a sheet marked 3/0 and gives 3/3.
              Banda emissor = emitente(c.pagina, std::max(c.totalPaginas, c.pagina));
              for (ElementoBanda e : emissor.elementos) {
                  e.area.translate(0, y);
                  b.elementos.append(e);
              }
              b.altura = y + emissor.altura;
              // Later pages repeat the item heading here, marked as a continuation. On page 1 it
              // already belongs to the title band.
              if (c.pagina > 1) {
                  const Banda cab = cabecalhoItens(true);
                  for (ElementoBanda e : cab.elementos) {
                      e.area.translate(0, b.altura);
                      b.elementos.append(e);
                  }
                  b.altura += cab.altura;
              }
              return b;
          };
    r.bandaTitulo = [bandaTitulo] { return bandaTitulo; };
    r.linhas = int(n.Det.Count());
    r.detalhe = [this, self](int i) { return item(i); };
    r.sumario = [this, self] { return continuacao(); };
    // Page 1's foot does not change from call to call; the pagination asks for it at every band.
    r.rodapePagina = [rodape1](const ContextoPagina& c) { return c.pagina == 1 ? rodape1 : Banda(); };
    return r;
}

} // namespace danfe

// The builder outlives this call because the report's callbacks share ownership of it. The last
// argument selects portrait.
RelatorioBandas Layout_DANFe_Retrato(const TDfxNFeDANFeRL& d, const nfe::TNFe& nfe, const QImage& logo)
{
    return std::make_shared<danfe::MontadorDANFe>(d, nfe, logo, false)->relatorio();
}

RelatorioBandas Layout_DANFe_Paisagem(const TDfxNFeDANFeRL& d, const nfe::TNFe& nfe, const QImage& logo)
{
    return std::make_shared<danfe::MontadorDANFe>(d, nfe, logo, true)->relatorio();
}

} // namespace pellurix::dfe::printing
