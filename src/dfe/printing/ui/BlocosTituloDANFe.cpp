/*
 * Draws boxed sections of the printed NF-e, each method adding one section to the band it is
 * given. They share a pattern: take a Pincel for the band, read the band's height as the starting
 * y, let tituloBloco draw the title and return the left edge x, fill the width from x to W with
 * cells, then set the band's height just past the box. That height carries the position from one
 * section to the next, so the order of the calls is the order on paper. A method that returns
 * early leaves the height alone and its section takes no room.
 */
#include "dfe/core/tabelas/Conversao.h"
#include "dfe/nfe/tabelas/ConversaoNFe.h"
#include "dfe/nfe/tabelas/DescricoesNFe.h"
#include "dfe/printing/ui/MontadorDANFe.h"

// The blocks printed once, on page 1 above the items: recipient, pickup and delivery, invoice, duplicates and
// payments, taxes, carrier and volumes.
namespace pellurix::dfe::printing::danfe {

// Three rows sharing a right-hand column, wData wide, for the dates and the exit time. The other
// fixed widths are counted back from the right edge and the first cell of a row takes the rest: in
// row 3, 110 + 30 + 150 = 290 plus wData leaves w - 380 for the town. Changing one width therefore
// means moving the cells to its left too.
void MontadorDANFe::destinatario(Banda& b)
{
    Pincel p = pincel(b);
    qreal y = p.px(b.altura);
    const qreal x = tituloBloco(
        p, y, 3 * A, QStringLiteral("DESTINATÁRIO / REMETENTE"), QStringLiteral("DESTINATÁRIO\n/ REMETENTE"));
    const qreal w = W - x;
    const auto& e = n.Dest.EnderDest;
    // A foreign identifier wins and prints as it stands; CNPJCPF is formatted only when there is
    // none.
    const QString documento = n.Dest.idEstrangeiro.isEmpty() ? FormatarCNPJouCPF(n.Dest.CNPJCPF) : n.Dest.idEstrangeiro;
    const bool v3 = n.infNFe.GetVersao() >= 3;
    const QString saida = n.Ide.dSaiEnt.isValid() ? FormatarData(n.Ide.dSaiEnt.date()) : QString();
    QString hora;
    // From version 3 on, the exit time is the time part of dSaiEnt; before that it comes from the
    // separate hSaiEnt. If the field that applies is not valid, the cell is still drawn, with no
    // text.
    if (v3 && n.Ide.dSaiEnt.isValid())
        hora = n.Ide.dSaiEnt.time().toString(QStringLiteral("hh:mm:ss"));
    else if (!v3 && n.Ide.hSaiEnt.isValid())
        hora = n.Ide.hSaiEnt.time().toString(QStringLiteral("hh:mm:ss"));
    const qreal wData = 90;
    p.celula(x, y, w - 140 - wData, A, QStringLiteral("NOME / RAZÃO SOCIAL"), n.Dest.xNome, f);
    p.celula(x + w - 140 - wData, y, 140, A, QStringLiteral("CNPJ / CPF"), documento, f);
    p.celula(x + w - wData, y, wData, A, QStringLiteral("DATA DA EMISSÃO"), FormatarData(n.Ide.dEmi.date()), f);
    y += A;
    p.celula(x, y, w - 230 - wData, A, QStringLiteral("ENDEREÇO"),
        EnderecoRua(e.xLgr, e.nro, e.xCpl, QStringLiteral(" ")), f);
    p.celula(x + w - 230 - wData, y, 150, A, QStringLiteral("BAIRRO / DISTRITO"), e.xBairro, f);
    p.celula(x + w - 80 - wData, y, 80, A, QStringLiteral("CEP"), FormatarCEPDANFE(e.CEP), f);
    p.celula(x + w - wData, y, wData, A, QStringLiteral("DATA SAÍDA / ENTRADA"), saida, f);
    y += A;
    p.celula(x, y, w - 290 - wData, A, QStringLiteral("MUNICÍPIO"), e.xMun, f);
    p.celula(x + w - 290 - wData, y, 110, A, QStringLiteral("FONE / FAX"), FormatarTelefoneDANFE(e.fone), f);
    p.celula(x + w - 180 - wData, y, 30, A, QStringLiteral("UF"), e.UF, f);
    p.celula(x + w - 150 - wData, y, 150, A, QStringLiteral("INSCRIÇÃO ESTADUAL"), n.Dest.IE, f);
    p.celula(x + w - wData, y, wData, A, QStringLiteral("HORA DA SAÍDA"), hora, f);
    p.altura(y + A + 2);
}

void MontadorDANFe::local(Banda& b, const nfe::TLocal& l, const QString& titulo, const QString& tituloPaisagem)
{
    // The street alone decides whether the section exists: when it is blank nothing is drawn and
    // the height stays put, even if other fields of l are filled.
    if (l.xLgr.trimmed().isEmpty())
        return;
    Pincel p = pincel(b);
    qreal y = p.px(b.altura);
    const qreal x = tituloBloco(p, y, 3 * A, titulo, tituloPaisagem);
    const qreal w = W - x;
    // The fixed widths must add up to the offset of the first cell that takes the rest: 140 + 150
    // = 290 here, 150 + 80 = 230 and 30 + 120 = 150 in the rows below.
    p.celula(x, y, w - 290, A, QStringLiteral("NOME / RAZÃO SOCIAL"), l.xNome, f);
    p.celula(x + w - 290, y, 140, A, QStringLiteral("CNPJ / CPF"), FormatarCNPJouCPF(l.CNPJCPF), f);
    p.celula(x + w - 150, y, 150, A, QStringLiteral("INSCRIÇÃO ESTADUAL"), l.IE, f);
    y += A;
    p.celula(
        x, y, w - 230, A, QStringLiteral("ENDEREÇO"), EnderecoRua(l.xLgr, l.nro, l.xCpl, QStringLiteral(" - ")), f);
    p.celula(x + w - 230, y, 150, A, QStringLiteral("BAIRRO / DISTRITO"), l.xBairro, f);
    p.celula(x + w - 80, y, 80, A, QStringLiteral("CEP"), FormatarCEPDANFE(l.CEP), f);
    y += A;
    p.celula(x, y, w - 150, A, QStringLiteral("MUNICÍPIO"), l.xMun, f);
    p.celula(x + w - 150, y, 30, A, QStringLiteral("UF"), l.UF, f);
    p.celula(x + w - 120, y, 120, A, QStringLiteral("TELEFONE / FAX"), FormatarTelefoneDANFE(l.fone), f);
    p.altura(y + A + 2);
}

void MontadorDANFe::fatura(Banda& b)
{
    const auto& fat = n.Cobr.Fat;
    const bool temFatura = !fat.nFat.trimmed().isEmpty();
    QString primeiro;
    // From version 4 on, the section needs an invoice number. In earlier versions indPag can be
    // reason enough, so a note marked ipVista or ipPrazo gets the box even without a number.
    if (n.infNFe.GetVersao() >= 4) {
        if (!temFatura || !d.ExibeCampoFatura)
            return;
        primeiro = QStringLiteral("DADOS DA FATURA");
    } else {
        if (!d.ExibeCampoFatura)
            return;
        switch (n.Ide.indPag) {
        case TdfxIndPag::ipVista:
            primeiro = paisagem ? QStringLiteral("PAGAMENTO À VISTA") : QStringLiteral("PAGAMENTO A VISTA");
            break;
        case TdfxIndPag::ipPrazo:
            primeiro = QStringLiteral("PAGAMENTO A PRAZO");
            break;
        default:
            // Another payment mode has no text of its own worth a box, so here the invoice number
            // is required again.
            if (!temFatura)
                return;
            primeiro = QStringLiteral("OUTROS");
        }
    }
    Pincel p = pincel(b);
    qreal y = p.px(b.altura);
    const qreal x = tituloBloco(p, y, A, QStringLiteral("FATURA"), QStringLiteral("FATURA"));
    const qreal w = W - x;
    p.fundo(x, y, w, 9, kCinza);
    p.caixa(x, y, w, A);
    p.texto(x + 3, y + A - 14, 250, 12, primeiro, f.valor, kEsq);
    // Without a number the box holds only the payment text in primeiro.
    if (temFatura) {
        // Offsets for a box 740 wide, scaled below to the real w: the second column starts at 439
        // when w is 740, and at 548.75 when w is 925.
        const qreal xs[] = { 264, 439, 541, 652 };
        const QString rotulos[] = { QStringLiteral("NÚMERO"), QStringLiteral("VALOR ORIGINAL"),
            QStringLiteral("VALOR DESCONTO"), QStringLiteral("VALOR LÍQUIDO") };
        const QString valores[]
            = { fat.nFat, valor(fat.vOrig.valor()), valor(fat.vDesc.valor()), valor(fat.vLiq.valor()) };
        for (int i = 0; i < 4; ++i) {
            const qreal xi = x + xs[i] * w / 740;
            p.texto(xi, y + 1, 100, 9, rotulos[i], f.rotulo, Qt::AlignTop);
            p.texto(xi, y + A - 14, 100, 12, valores[i], f.valor, kEsq);
        }
    }
    p.altura(y + A + 2);
}

// Duplicates and payments: cells in rows of four (five in landscape), each with its texts side by side.
void MontadorDANFe::celulas(Banda& b, const QString& titulo, const QString& tituloCurto,
    const QList<QStringList>& itens, const QStringList& rotulos)
{
    const int porLinha = paisagem ? 5 : 4;
    // Integer division rounded up: 9 items at four per row give (9 + 3) / 4 = 3 rows.
    const int linhas = int((itens.size() + porLinha - 1) / porLinha);
    const qreal passo = paisagem ? 12 : 13;
    // The 27 covers the caption strip and the first row; each further row adds one step. Three
    // portrait rows give 27 + 13 * 2 = 53, and as texts start 11 below the top, 3 units stay free
    // under the last row.
    const qreal hCaixa = 27 + passo * (linhas - 1);
    Pincel p = pincel(b);
    qreal y = p.px(b.altura);
    // The last argument is the landscape title. At five cells per row, fewer than six items means
    // a single row, so the short title goes with the lowest box.
    const qreal x = tituloBloco(p, y, hCaixa, titulo, itens.size() < 6 ? tituloCurto : titulo);
    const qreal w = W - x;
    const qreal wCel = w / porLinha;
    p.caixa(x, y, w, hCaixa);
    for (int c = 1; c < porLinha; ++c)
        p.linha(x + c * wCel, y, x + c * wCel, y + hCaixa);
    // Each cell keeps a margin of 3 on both sides and splits the rest evenly among the captions.
    // Item texts use the same wParte, so every entry of itens should have as many texts as rotulos
    // has captions.
    const qreal wParte = (wCel - 6) / rotulos.size();
    // Captions go into all cells of the first row, including those that no item fills.
    for (int c = 0; c < porLinha; ++c)
        for (int r = 0; r < rotulos.size(); ++r)
            p.texto(x + c * wCel + 3 + r * wParte, y + 1, wParte, 9, rotulos[r], f.rotulo,
                (r == rotulos.size() - 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    for (int i = 0; i < itens.size(); ++i) {
        // Items fill row by row: in portrait, item 5 falls in column 5 % 4 = 1 and row 5 / 4 = 1,
        // one step below the first row. The row must stay an integer division.
        const qreal xc = x + (i % porLinha) * wCel + 3;
        const qreal yc = y + 11 + (i / porLinha) * passo;
        for (int r = 0; r < itens[i].size(); ++r)
            p.texto(xc + r * wParte, yc, wParte, passo, itens[i][r], f.item,
                (r == itens[i].size() - 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    p.altura(y + hCaixa + (paisagem ? 1 : 2));
}

void MontadorDANFe::imposto(Banda& b)
{
    const auto& t = n.Total.ICMSTot;
    Pincel p = pincel(b);
    qreal y = p.px(b.altura);
    const qreal x
        = tituloBloco(p, y, 2 * A, QStringLiteral("CÁLCULO DO IMPOSTO"), QStringLiteral("CÁLCULO\nDO IMPOSTO"));
    const qreal w = W - x;
    // The approximate tax adds a column to row 1 only when it is above zero. In landscape the
    // ImprimeTributos setting must also be trbNormal; portrait does not consult it.
    const bool tributos
        = t.vTotTrib.valor() > Decimal(0) && (!paisagem || d.ImprimeTributos == TImprimeTributos::trbNormal);
    struct Campo {
        QString rotulo;
        Decimal v;
    };
    QList<Campo> linha1 { { QStringLiteral("BASE DE CÁLCULO DO ICMS"), t.vBC.valor() },
        { QStringLiteral("VALOR DO ICMS"), t.vICMS.valor() },
        { paisagem ? QStringLiteral("BASE CÁLC. ICMS SUBSTITUIÇÃO") : QStringLiteral("BASE CÁLC. ICMS SUBST."),
            t.vBCST.valor() },
        { paisagem ? QStringLiteral("VALOR DO ICMS SUBSTITUIÇÃO") : QStringLiteral("VALOR DO ICMS SUBST."),
            t.vST.valor() } };
    if (tributos)
        linha1.append(
            { paisagem ? QStringLiteral("VALOR APROXIMADO DOS TRIBUTOS") : QStringLiteral("VALOR APROX. DOS TRIBUTOS"),
                t.vTotTrib.valor() });
    linha1.append({ QStringLiteral("VALOR TOTAL DOS PRODUTOS"), t.vProd.valor() });
    const QList<Campo> linha2 { { QStringLiteral("VALOR DO FRETE"), t.vFrete.valor() },
        { QStringLiteral("VALOR DO SEGURO"), t.vSeg.valor() }, { QStringLiteral("DESCONTO"), t.vDesc.valor() },
        { paisagem ? QStringLiteral("OUTRAS DESPESAS ACESSÓRIAS") : QStringLiteral("OUTRAS DESP. ACESS."),
            t.vOutro.valor() },
        { QStringLiteral("VALOR DO IPI"), t.vIPI.valor() }, { QStringLiteral("VALOR TOTAL DA NOTA"), t.vNF.valor() } };
    // Row 1 from right to left: the products' column, then (with the approximate tax) columns one step
    // apart, wider steps without it; the first column takes what is left. Row 2: six equal columns.
    const qreal divisorProdutos = paisagem ? 790 : 576;
    const qreal passo = tributos ? (paisagem ? 152 : 116) : (paisagem ? 190 : 144);
    // Edges of row 1, one more than it has fields, since a cell spans bordas[i] to bordas[i + 1].
    // The inner ones are absolute positions, not offsets from x.
    QList<qreal> bordas1 { x };
    // Runs from right to left and inserts at index 1, which leaves the list in ascending order.
    // Portrait with the approximate tax has six fields, so i goes from 4 to 1 and yields 460, 344,
    // 228 and 112; without it, 432, 288 and 144.
    for (int i = int(linha1.size()) - 2; i >= 1; --i)
        bordas1.insert(1, divisorProdutos - passo * (linha1.size() - 1 - i));
    bordas1.append(divisorProdutos);
    bordas1.append(W);
    QList<qreal> bordas2;
    for (int i = 0; i <= linha2.size(); ++i)
        bordas2 << x + i * w / linha2.size();
    const auto linha = [&](const QList<Campo>& campos, const QList<qreal>& bordas, qreal yl, bool cinza) {
        for (int i = 0; i < campos.size(); ++i) {
            const qreal wc = bordas[i + 1] - bordas[i];
            // In the shaded row the last two cells, the IPI and the note's total, get a grey strip
            // behind their captions. It is laid before the cell so that the frame and texts come
            // after it.
            if (cinza && i >= campos.size() - 2)
                p.fundo(bordas[i], yl, wc, 9, kCinza);
            p.celula(bordas[i], yl, wc, A, campos[i].rotulo, valor(campos[i].v), f, Qt::AlignRight);
        }
    };
    linha(linha1, bordas1, y, false);
    linha(linha2, bordas2, y + A, true);
    p.altura(y + 2 * A + 2);
}

void MontadorDANFe::transportador(Banda& b)
{
    const auto& tr = n.Transp;
    // At least one line is reserved, so a note without volumes still gets the captions and an
    // empty box.
    const int volumes = std::max(1, int(tr.Vol.Count()));
    const qreal hLabel = 12;
    Pincel p = pincel(b);
    qreal y = p.px(b.altura);
    // Two plain rows plus the volumes row, whose height hVol is worked out again below. Both must
    // use the same formula or the title block and the cells would differ in height: with three
    // volumes each grows by 24.
    const qreal hCaixa = 3 * A + (volumes - 1) * hLabel;
    const qreal x = tituloBloco(p, y, hCaixa, QStringLiteral("TRANSPORTADOR / VOLUMES TRANSPORTADOS"),
        QStringLiteral("TRANSPORTADOR\nVOL. TRANSP."));
    const qreal w = W - x;
    bool ok = false;
    // The freight text is looked up by layout version, so the numeric version is first turned into
    // the enum.
    const nfe::TdfxVersaoDF versao = nfe::DblToVersaoDF(ok, n.infNFe.GetVersao());
    p.celula(x, y, w - 490, A, QStringLiteral("RAZÃO SOCIAL"), tr.Transporta.xNome, f);
    p.celula(x + w - 490, y, 130, A, QStringLiteral("FRETE POR CONTA"), nfe::modFreteToDesStr(tr.modFrete, versao), f);
    p.celula(x + w - 360, y, 80, A, QStringLiteral("CÓDIGO ANTT"), tr.veicTransp.RNTC, f);
    p.celula(x + w - 280, y, 80, A, QStringLiteral("PLACA DO VEÍCULO"), tr.veicTransp.placa, f);
    p.celula(x + w - 200, y, 30, A, QStringLiteral("UF"), tr.veicTransp.UF, f);
    p.celula(x + w - 170, y, 170, A, QStringLiteral("CNPJ / CPF"), FormatarCNPJouCPF(tr.Transporta.CNPJCPF), f);
    y += A;
    p.celula(x, y, w - 400, A, QStringLiteral("ENDEREÇO"), tr.Transporta.xEnder, f);
    p.celula(x + w - 400, y, 200, A, QStringLiteral("MUNICÍPIO"), tr.Transporta.xMun, f);
    p.celula(x + w - 200, y, 30, A, QStringLiteral("UF"), tr.Transporta.UF, f);
    p.celula(x + w - 170, y, 170, A, QStringLiteral("INSCRIÇÃO ESTADUAL"), tr.Transporta.IE, f);
    y += A;
    // One line per volume under one set of captions; the box grows by a label height per extra volume.
    const QString rotulos[] = { QStringLiteral("QUANTIDADE"), QStringLiteral("ESPÉCIE"), QStringLiteral("MARCA"),
        QStringLiteral("NUMERAÇÃO"), QStringLiteral("PESO BRUTO"), QStringLiteral("PESO LÍQUIDO") };
    // The second column, for the kind of volume, takes what the fixed ones leave, so the six
    // widths add up to w.
    const qreal larguras[] = { 90, w - 90 - 150 - 150 - 110 - 110, 150, 150, 110, 110 };
    const qreal hVol = A + (volumes - 1) * hLabel;
    qreal xc = x;
    for (int c = 0; c < 6; ++c) {
        p.caixa(xc, y, larguras[c], hVol);
        p.texto(xc + 2, y + 1, larguras[c] - 4, 9, rotulos[c], f.rotulo, Qt::AlignTop);
        for (int v = 0; v < tr.Vol.Count(); ++v) {
            const auto& vol = tr.Vol[v];
            QString t;
            switch (c) {
            case 0:
                // A zero count, like a zero weight below, prints as blank instead of as a figure.
                t = vol.qVol > 0 ? QString::number(vol.qVol) : QString();
                break;
            case 1:
                t = vol.esp;
                break;
            case 2:
                t = vol.marca;
                break;
            case 3:
                t = vol.nVol;
                break;
            case 4:
                t = vol.pesoB.valor() > Decimal(0) ? FormatarValor(vol.pesoB.valor(), QStringLiteral(",0.000"))
                                                   : QString();
                break;
            default:
                t = vol.pesoL.valor() > Decimal(0) ? FormatarValor(vol.pesoL.valor(), QStringLiteral(",0.000"))
                                                   : QString();
            }
            // The first line sits where a cell of height A has its value, and each further volume
            // goes hLabel lower. The last line ends at y + hVol - 1, just inside the box.
            p.texto(xc + 3, y + A - hLabel - 1 + v * hLabel, larguras[c] - 6, hLabel, t, f.valor,
                (c >= 4 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        xc += larguras[c];
    }
    p.altura(y + hVol + 2);
}

} // namespace pellurix::dfe::printing::danfe
