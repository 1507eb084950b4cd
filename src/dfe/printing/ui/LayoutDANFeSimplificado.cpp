/*
 * Builds the narrow, receipt-like DANFE as a set of bands for the report engine. The layout
 * function turns the note into a title band (key plus issuer), a column-heading band, one detail
 * band per item and a summary band, and adds a thin page footer. Each band is drawn through a
 * Pincel in layout pixels, with escala converting to millimetres. Blocks of variable height return
 * how much they used, and the following blocks start from there. Title, headings and summary are
 * built at once and stored by value, while item bands are built on request from the caller's own
 * objects.
 */
#include "dfe/printing/ui/LayoutDANFeSimplificado.h"

#include "dfe/core/tabelas/Conversao.h"
#include "dfe/core/texto/ChaveAcesso.h"
#include "dfe/nfe/modelo/NFe.h"
#include "dfe/printing/FormatacaoDANFE.h"
#include "dfe/printing/ui/BlocosDANFe.h"
#include "dfe/printing/ui/DANFeRL.h"

namespace pellurix::dfe::printing {

namespace {

using nfe::TNFe;

constexpr auto kEsq = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto kDir = Qt::AlignRight | Qt::AlignVCenter;
constexpr auto kCentroLayoutDANFeSimplificado = Qt::AlignCenter;
// Width of a band in layout pixels. The column offsets below are worked out against it: the last
// item column starts at 194 and is 70 wide, which ends exactly at 264.
constexpr qreal W = 264;

// Sizes are in points and are not multiplied by escala here, unlike the coordinates given to
// Pincel. Changing a size therefore means checking the fixed row heights around it.
QFont times(qreal pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// The mask pads the number with zeros to nine digits in groups of three. The page heading and the
// report title both use it, so the number reads alike in both.
QString milhares9(int numero)
{
    return FormatarValor(Decimal(numero), QStringLiteral("000,000,000"));
}

// Joins the address into one line, leaving out a blank or "0" number and a blank complement or
// district together with their commas. Street "Rua A", number "0", district "Centro", city
// "Recife", UF "PE" gives "Rua A, Centro, Recife/ PE". City and state are added untested, so their
// separators appear even when those fields are empty.
QString enderecoLinha(const nfe::TEndereco& e)
{
    QString r = e.xLgr.trimmed();
    if (e.nro.trimmed() != QLatin1String("0") && !e.nro.trimmed().isEmpty())
        r += QStringLiteral(", ") + e.nro.trimmed();
    if (!e.xCpl.trimmed().isEmpty())
        r += QStringLiteral(", ") + e.xCpl.trimmed();
    if (!e.xBairro.trimmed().isEmpty())
        r += QStringLiteral(", ") + e.xBairro.trimmed();
    return r + QStringLiteral(", ") + e.xMun + QStringLiteral("/ ") + e.UF;
}

Banda chave(const TDfxNFeDANFeRL& d, const TNFe& n, qreal escala)
{
    Banda b;
    Pincel p(b, escala);
    p.texto(0, 0, W, 14, QStringLiteral("DANFE Simplificado da NF-e"), times(9, true), kCentroLayoutDANFeSimplificado);
    // The barcode and the printed key both come from this one digit string, so they cannot differ;
    // letters in the ID are dropped first.
    const QString digitos = SomenteDigitos(n.infNFe.ID);
    p.barras(4, 16, W - 8, 34, digitos);
    p.texto(0, 52, W, 10, QStringLiteral("CHAVE DE ACESSO"), times(6, true), kCentroLayoutDANFeSimplificado);
    p.texto(0, 62, W, 11, FormatarChaveAcesso(digitos), times(6.5), kCentroLayoutDANFeSimplificado);
    QString descricao = QStringLiteral("Protocolo de Autorização:");
    const int tpEmis = CodigoEmissao(n);
    // The caption follows the status only for emission types 1 and 3. Other types, and statuses
    // not listed here, keep the default caption with its colon.
    if (tpEmis == 1 || tpEmis == 3) {
        const int cStat = n.procNFe.cStat;
        if (cStat == 100)
            descricao = QStringLiteral("Protocolo de Autorização");
        else if (cStat == 101 || cStat == 151 || cStat == 155)
            descricao = QStringLiteral("Protocolo de Homologação de Cancelamento");
        else if (cStat == 110)
            descricao = QStringLiteral("Protocolo de Denegação de Uso");
    }
    // A protocol set on the DANFE object replaces the one in the note. Otherwise number and
    // receipt time are joined, and the trim removes the space left over when either part is empty.
    const QString protocolo = d.Protocolo.trimmed().isEmpty()
        ? (n.procNFe.nProt + u' ' + FormatarDataHora(n.procNFe.dhRecbto)).trimmed()
        : d.Protocolo;
    p.texto(0, 74, W, 10, descricao, times(6.5, true), kCentroLayoutDANFeSimplificado);
    p.texto(0, 84, W, 10, protocolo, times(6.5), kCentroLayoutDANFeSimplificado);
    p.altura(96);
    return b;
}

Banda emitente(const TDfxNFeDANFeRL& d, const TNFe& n, const QImage& logo, qreal escala)
{
    Banda b;
    Pincel p(b, escala);
    // Top of the issuer text, which depends on the logo: 0 without one, 124 under the expanded
    // logo (13 + 108 + 3) and 70 under the small one (2 + 65 + 3).
    qreal yMemo = 0;
    if (d.ExpandeLogoMarca && !logo.isNull()) {
        // With W at 264 the condition yields 260, which leaves a margin of 2 on both sides.
        p.imagem(2, 13, 284 > W ? W - 4 : 284, 108, logo);
        yMemo = 13 + 108 + 3;
    } else if (!logo.isNull()) {
        p.imagem((W - 88) / 2, 2, 88, 65, logo);
        yMemo = 70;
    }
    const QString memo = d.TextoNomeEmitente(n.Emit.xNome, n.Emit.xFant) + u'\n' + enderecoLinha(n.Emit.EnderEmit)
        + QStringLiteral("\nCNPJ: ") + FormatarCNPJouCPF(n.Emit.CNPJCPF) + QStringLiteral(" IE: ") + n.Emit.IE;
    // The text height is known only after drawing, so the closing rule and the band height are
    // derived from h. A long name or address pushes both down.
    const qreal h = p.memo(0, yMemo, W, 10, memo, times(6.5), Qt::AlignHCenter | Qt::AlignTop);
    p.linha(0, yMemo + h + 2, W, yMemo + h + 2);
    p.altura(yMemo + h + 4);
    return b;
}

// Picks the single notice shown above the recipient. The tests run from weakest to strongest and
// later ones overwrite earlier ones, so their order is the priority: test environment, then note
// status, then contingency. An authorised production note with normal emission yields an empty
// string.
QString mensagem(const TDfxNFeDANFeRL& d, const TNFe& n)
{
    QString m;
    if (n.Ide.tpAmb == TdfxTipoAmbiente::taHomologacao)
        m = QStringLiteral("HOMOLOGAÇÂO - SEM VALOR FISCAL");
    const int cStat = n.procNFe.cStat;
    // A status of zero means no answer is recorded, and then even the Cancelada flag is not looked
    // at. Status 100 leaves the earlier text alone; a status with no branch of its own prints the
    // reason held in the note.
    if (cStat > 0) {
        if (d.Cancelada || cStat == 101 || cStat == 151 || cStat == 155)
            m = QStringLiteral("NF-e CANCELADA");
        else if (cStat == 110)
            m = QStringLiteral("NF-e DENEGADA");
        else if (cStat != 100)
            m = n.procNFe.xMotivo;
    }
    const int tpEmis = CodigoEmissao(n);
    if (tpEmis == 2 || tpEmis == 5)
        m = QStringLiteral("DANFE em Contingencia - impresso em decorrencia de problemas tecnicos");
    return m;
}

Banda cabecalhoLayoutDANFeSimplificado(const TDfxNFeDANFeRL& d, const TNFe& n, qreal escala)
{
    Banda b;
    Pincel p(b, escala);
    const int tpEmis = CodigoEmissao(n);
    p.texto(0, 0, 150, 12,
        tpEmis == 2 || tpEmis == 5 ? QStringLiteral("CONTINGENCIA FS-DA") : QStringLiteral("EMISSÃO NORMAL"),
        times(7, true), kEsq);
    p.texto(150, 0, 90, 12, QStringLiteral("0 - ENTRADA / 1 - SAÍDA"), times(5.5), kEsq);
    p.caixa(W - 20, 1, 16, 12);
    p.texto(W - 20, 1, 16, 12, tpNFToStr(n.Ide.tpNF), times(7, true), kCentroLayoutDANFeSimplificado);
    p.texto(0, 14, W, 11,
        QStringLiteral("Número: ") + milhares9(n.Ide.nNF) + QStringLiteral(" - Série: ")
            + FormatarValor(Decimal(n.Ide.serie), QStringLiteral("000")),
        times(7), kEsq);
    p.texto(0, 25, W, 11, QStringLiteral("Emissão: ") + FormatarDataHora(n.Ide.dEmi), times(7), kEsq);
    p.linha(0, 37, W, 37);
    qreal y = 38;
    p.texto(0, y, W, 11, QStringLiteral("DESTINATÁRIO"), times(7, true), kEsq);
    y += 11;
    // The notice takes space only when there is one. From here on positions are relative to y,
    // because notice and recipient both vary in height.
    const QString msg = mensagem(d, n);
    if (!msg.isEmpty())
        y += p.memo(0, y, W, 11, msg, times(7, true), Qt::AlignHCenter | Qt::AlignTop);
    const QString dest = n.Dest.xNome + u'\n' + enderecoLinha(n.Dest.EnderDest) + QStringLiteral("\nCPF/CNPJ: ")
        + FormatarCNPJouCPF(n.Dest.CNPJCPF) + QStringLiteral(" IE: ") + n.Dest.IE;
    y += p.memo(0, y, W, 11, dest, times(6.5));
    p.linha(0, y + 1, W, y + 1);
    y += 2;
    // Decides between the Csosn/Cst and Cst captions. The item band makes the same test to choose
    // the code it prints, so the two must change together.
    const bool simples = n.Emit.CRT == TdfxCRT::crtSimplesNacional;
    const QFont fc = times(6, true);
    // Headings for the two-line item. Offsets and widths are repeated in the item band, and moving
    // a column in one place only would put values out of line with their captions.
    p.texto(0, y, 24, 10, QStringLiteral("Item"), fc, kEsq);
    p.texto(24, y, d.LarguraCodProd, 10, QStringLiteral("Codigo"), fc, kEsq);
    p.texto(26 + d.LarguraCodProd, y, W - 26 - d.LarguraCodProd, 10, QStringLiteral("Descrição do Produto"), fc, kEsq);
    y += 10;
    p.texto(0, y, 30, 10, QStringLiteral("Cfop"), fc, kEsq);
    p.texto(30, y, 34, 10, simples ? QStringLiteral("Csosn/Cst") : QStringLiteral("Cst"), fc, kEsq);
    p.texto(64, y, 44, 10, QStringLiteral("Qtd"), fc, kDir);
    p.texto(110, y, 24, 10, QStringLiteral("Und"), fc, kEsq);
    p.texto(134, y, 60, 10, QStringLiteral("V.Unit. (R$)"), fc, kDir);
    p.texto(194, y, 70, 10, QStringLiteral("V.Item (R$)"), fc, kDir);
    y += 10;
    p.linha(0, y + 1, W, y + 1);
    p.altura(y + 2);
    return b;
}

// Draws one item in two lines: number, code and description first, then fiscal code, tax code,
// quantity, unit and values. It runs when the report asks for row i, which counts from zero and
// must be below the item count.
Banda itemLayoutDANFeSimplificado(const TDfxNFeDANFeRL& d, const TNFe& n, int i, qreal escala)
{
    Banda b;
    Pincel p(b, escala);
    const auto& det = n.Det[i];
    const auto& prod = det.Prod;
    const QFont fi = times(6.5);
    QString descricao = prod.xProd;
    // The additional information joins the description rather than getting a block of its own, so
    // it wraps in the same column and counts towards the height h.
    if (!det.infAdProd.isEmpty() && d.ExibeInforAdicProduto != TExibeInforAdicProduto::infNenhum)
        descricao += QStringLiteral("\n\n InfAd: ") + det.infAdProd;
    // Rows count from zero but print from one: i = 0 shows as 001.
    p.texto(0, 0, 24, 10, ZerosEsquerda(i + 1, 3), fi, Qt::AlignLeft | Qt::AlignTop);
    p.texto(24, 0, d.LarguraCodProd, 10, d.TextoCodigoProduto(prod.cEAN, prod.cProd), fi, Qt::AlignLeft | Qt::AlignTop);
    const qreal h = p.memo(26 + d.LarguraCodProd, 0, W - 26 - d.LarguraCodProd, 10, descricao, fi);
    const auto& icms = det.Imposto.ICMS;
    const bool simples = n.Emit.CRT == TdfxCRT::crtSimplesNacional;
    // The second line starts where the description ends, so a description that wraps moves the
    // values down instead of running into them.
    const qreal y = h;
    p.texto(0, y, 30, 10, prod.CFOP, fi, kEsq);
    // The origin is put directly before the tax code, so origin 0 with CST 60 reads 060.
    p.texto(30, y, 34, 10, OrigToStr(icms.orig) + (simples ? CSOSNIcmsToStr(icms.CSOSN) : CSTICMSToStr(icms.CST)), fi,
        kEsq);
    p.texto(64, y, 44, 10, d.FormatarQuantidade(prod.qCom.valor()), fi, kDir);
    p.texto(110, y, 24, 10, prod.uCom, fi, kEsq);
    p.texto(134, y, 60, 10, d.FormatarValorUnitario(prod.vUnCom.valor()), fi, kDir);
    p.texto(194, y, 70, 10, FormatarValor(prod.vProd.valor()), fi, kDir);
    p.altura(y + 11);
    return b;
}

Banda sumarioDANFeSimplificado(const TDfxNFeDANFeRL& d, const TNFe& n, qreal escala)
{
    Banda b;
    Pincel p(b, escala);
    const auto& tot = n.Total.ICMSTot;
    p.linha(0, 1, W, 1);
    p.texto(0, 2, W / 2, 11, QStringLiteral("Qtde Total de Itens"), times(7, true), kEsq);
    // Counts the item lines of the note; it does not add up their quantities.
    p.texto(0, 13, W / 2, 11, QString::number(n.Det.Count()), times(7), kEsq);
    p.texto(W / 2, 2, W / 2, 11, QStringLiteral("Valor Total"), times(7, true), kDir);
    p.texto(W / 2, 13, W / 2, 11, FormatarValor(tot.vNF.valor()), times(7), kDir);
    qreal y = 26;

    // Invoice.
    const auto& fat = n.Cobr.Fat;
    const bool temFatura = !fat.nFat.trimmed().isEmpty();
    QString primeiro;
    bool mostra = d.ExibeCampoFatura;
    // From version 4 on, the block needs an invoice number. Earlier versions also show it without
    // one when payment is marked as cash or term, since the payment wording is then worth
    // printing; other payment kinds again need the number. ExibeCampoFatura switches the block off
    // in every case.
    if (n.infNFe.GetVersao() >= 4) {
        primeiro = QStringLiteral("Fatura");
        mostra = mostra && temFatura;
    } else if (n.Ide.indPag == TdfxIndPag::ipVista) {
        primeiro = QStringLiteral("PAGAMENTO A VISTA");
    } else if (n.Ide.indPag == TdfxIndPag::ipPrazo) {
        primeiro = QStringLiteral("PAGAMENTO A PRAZO");
    } else {
        primeiro = QStringLiteral("OUTROS");
        mostra = mostra && temFatura;
    }
    const QFont f7 = times(6.5), f7n = times(6.5, true);
    if (mostra) {
        p.linha(0, y, W, y);
        p.texto(0, y + 1, W, 10, QStringLiteral("FATURA"), f7n, kEsq);
        // Five equal columns of 52.8. Without an invoice number only the first, the payment
        // wording, is filled, which avoids a row of meaningless zero amounts.
        const qreal wc = W / 5;
        const QString rotulos[] = { QStringLiteral("PAGAMENTO"), QStringLiteral("NÚMERO"), QStringLiteral("Valor"),
            QStringLiteral("Desconto"), QStringLiteral("Valor Liquido") };
        const QString valores[] = { primeiro, fat.nFat, FormatarValor(fat.vOrig.valor()),
            FormatarValor(fat.vDesc.valor()), FormatarValor(fat.vLiq.valor()) };
        for (int c = 0; c < 5; ++c) {
            p.texto(c * wc, y + 11, wc, 10, c == 0 || temFatura ? rotulos[c] : QString(), f7n, kEsq);
            p.texto(c * wc, y + 21, wc, 10, c == 0 || temFatura ? valores[c] : QString(), f7, kEsq);
        }
        y += 33;
    }
    // Duplicates: up to 15 rows; the band grows to hold them all.
    if (n.Cobr.Dup.Count() > 0) {
        p.linha(0, y, W, y);
        p.texto(0, y + 1, W, 10, QStringLiteral("DUPLICATAS"), f7n, kEsq);
        p.texto(0, y + 13, 100, 10, QStringLiteral("Nº DUPLICATA"), f7n, kEsq);
        p.texto(100, y + 13, 80, 10, QStringLiteral("VENC."), f7n, kEsq);
        p.texto(180, y + 13, 84, 10, QStringLiteral("VALOR"), f7n, kDir);
        // Duplicates past the fifteenth are not printed. With 20 of them, linhas is 15 and y moves
        // on by 26 + 13 * 15 + 2 = 223.
        const int linhas = std::min(15, int(n.Cobr.Dup.Count()));
        for (int i = 0; i < linhas; ++i) {
            const auto& dup = n.Cobr.Dup[i];
            const qreal yl = y + 26 + 13 * i;
            p.texto(0, yl, 100, 12, dup.nDup, f7, kEsq);
            p.texto(100, yl, 80, 12, FormatarData(dup.dVenc), f7, kEsq);
            p.texto(180, yl, 84, 12, FormatarValor(dup.vDup.valor()), f7, kDir);
        }
        y += 26 + 13 * linhas + 2;
    }
    // Approximate taxes.
    const Decimal vNF = tot.vNF.valor();
    // Share of the taxes in the note's total, as a percentage: 50.00 of tax on 200.00 gives 5000 /
    // 200 = 25. A total of zero is caught first, because it would be the divisor.
    const Decimal percentual = vNF.isZero()
        ? Decimal(0)
        : (tot.vTotTrib.valor() * Decimal(100)).dividido(vNF, 2, Arredondamento::MeioParaCima);
    p.linha(0, y, W, y);
    y += 1
        + p.memo(0, y + 1, W, 11,
            QStringLiteral("Valor aprox. dos tributos: ") + FormatarValor(tot.vTotTrib.valor()) + QStringLiteral("(")
                + FormatarValor(percentual) + QStringLiteral("%)(Fonte: IBPT)"),
            f7);
    p.altura(y + 2);
    return b;
}

} // namespace

RelatorioBandas Layout_DANFe_Simplificado(const TDfxNFeDANFeRL& danfe, const nfe::TNFe& nfe, const QImage& logo)
{
    const qreal escala = MmPorPx(danfe);
    RelatorioBandas r;
    // The width follows escala while the height is a fixed 297 mm. ExactMatch keeps Qt from
    // swapping in a standard paper size that is merely close.
    r.tamanhoPagina = QPageSize(
        QSizeF(340 * escala, 297), QPageSize::Millimeter, QStringLiteral("DANFE simplificado"), QPageSize::ExactMatch);
    // Side margins are capped at 8 mm to save room on the narrow page: 10 becomes 8, 5 stays 5.
    // Top and bottom margins are used as configured.
    r.margens = QRectF(std::min(danfe.MargemEsquerda, 8.0), danfe.MargemSuperior, std::min(danfe.MargemDireita, 8.0),
        danfe.MargemInferior);
    r.titulo = QStringLiteral("NF-e: ") + milhares9(nfe.Ide.nNF);
    Banda titulo = chave(danfe, nfe, escala);
    const Banda emissor = emitente(danfe, nfe, logo, escala);
    // Merges the issuer into the title band by moving a copy of each element down by the key
    // block's height. That height must stay unchanged until the loop ends, so the issuer's height
    // is added only afterwards.
    for (ElementoBanda e : emissor.elementos) {
        e.area.translate(0, titulo.altura);
        titulo.elementos.append(e);
    }
    titulo.altura += emissor.altura;
    r.bandaTitulo = [titulo] { return titulo; };
    const Banda colunas = cabecalhoLayoutDANFeSimplificado(danfe, nfe, escala);
    r.cabecalhoColunas = [colunas] { return colunas; };
    // The row count is fixed now, but rows are drawn later through references to danfe and nfe.
    // Removing items in between would make the report ask for rows that no longer exist.
    r.linhas = int(nfe.Det.Count());
    r.detalhe = [&danfe, &nfe, escala](int i) { return itemLayoutDANFeSimplificado(danfe, nfe, i, escala); };
    const Banda resumo = sumarioDANFeSimplificado(danfe, nfe, escala);
    r.sumario = [resumo] { return resumo; };
    r.rodapePagina = [escala](const ContextoPagina&) {
        Banda b;
        Pincel p(b, escala);
        p.linha(0, 1, W, 1);
        p.altura(3);
        return b;
    };
    return r;
}

} // namespace pellurix::dfe::printing
