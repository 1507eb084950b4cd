/*
 * Builds the printed stock documents: the voucher of one transfer and the listings of stock
 * position, transfers, adjustments and inventory. Each builder fills a RelatorioBandas with a row
 * count and functions that make its bands on demand; these hold copies of the data and of the
 * usable width, so they stay valid after the builder returns. One column list feeds both the title
 * band and the detail band, which keeps titles and values aligned. Registra_Layouts_Estoque enters
 * the listings in the layout catalogue by name.
 */
#include "stock/forms/LayoutsEstoque.h"

#include "platform/Relogio.h"
#include "reports/frame/forms/CatalogoLayouts.h"
#include "shared/numeros/FormatoNumero.h"

#include <QImage>

namespace pellurix::estoque {
namespace {

QFont fonte(qreal pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

const Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kCentro = Qt::AlignCenter;

// Fixed at two decimals by its mask, whereas quantidade leaves the format to FormatNumAuto under
// the "QTDE" key.
QString dinheiro(const Decimal& v)
{
    return formatarComMascara(v, QStringLiteral(",##0.00"));
}
QString quantidade(const Decimal& v)
{
    return FormatNumAuto(QStringLiteral("QTDE"), v);
}

// One column of a listing: where it starts, how wide, its title lines and its alignment.
struct Coluna {
    // x counts from the left edge of the band. A title of one line leaves titulo2 empty, and a
    // column without an explicit alignment is left-aligned.
    qreal x, largura;
    QString titulo1, titulo2;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
};

// Both title lines are placed for every column, at 0 and at 4, each 4 high. They end at 8, so the
// rule at 8.6 clears them and still fits in the band's height of 9.
Banda titulosColunas(const QList<Coluna>& colunas, qreal largura)
{
    Banda b;
    b.altura = 9;
    for (const Coluna& c : colunas) {
        b.texto(QRectF(c.x, 0, c.largura, 4), c.titulo1, fonte(8, true), c.alinhamento);
        b.texto(QRectF(c.x, 4, c.largura, 4), c.titulo2, fonte(8, true), c.alinhamento);
    }
    b.linha(0, 8.6, largura, 8.6);
    return b;
}

// Values are matched to columns by position alone, so a builder must list them in the order of its
// columns.
Banda linhaDeValores(const QList<Coluna>& colunas, const QStringList& valores, qreal altura = 4.5)
{
    Banda b;
    b.altura = altura;
    // Stops at the shorter of the two lists. Surplus values are dropped without notice, which
    // posicaoEstoque relies on when it leaves out its value columns; missing values leave their
    // columns blank.
    for (int i = 0; i < colunas.size() && i < valores.size(); ++i)
        b.texto(QRectF(colunas[i].x, 0, colunas[i].largura, altura), valores[i], fonte(8), colunas[i].alinhamento);
    return b;
}

// The page header of the listings: the title on the left, date and page on the right, filter lines under it.
std::function<Banda(const ContextoPagina&)> cabecalhoListagem(
    const QString& titulo, const QStringList& filtros, qreal largura)
{
    // Read once, when the report is built, so the pages all carry the same time however late they
    // are drawn.
    const QString emissao = plataforma::agora().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    return [=](const ContextoPagina& c) {
        Banda b;
        b.texto(QRectF(0, 0, largura - 45, 7), titulo, fonte(13, true));
        b.texto(QRectF(largura - 45, 0, 45, 4), emissao, fonte(7), kDireita);
        b.texto(QRectF(largura - 45, 4, 45, 4), QStringLiteral("Página %1 de %2").arg(c.pagina).arg(c.totalPaginas),
            fonte(7), kDireita);
        // The header grows with the filters, and an empty filter still takes its line. With two
        // filters y goes from 8 to 17, the rule falls at 18 and the band is 19 high.
        qreal y = 8;
        for (const QString& f : filtros) {
            b.texto(QRectF(0, y, largura, 4.5), f, fonte(9));
            y += 4.5;
        }
        b.linha(0, y + 1, largura, y + 1, 0.4);
        b.altura = y + 2;
        return b;
    };
}

} // namespace

// The voucher of a single transfer. Its heading is a title band laid out from top to bottom by a
// running y, its products are the detail rows, and its totals arrive already computed in d.
RelatorioBandas Comprovante_Transferencia(const DadosComprovante& d)
{
    RelatorioBandas r;
    r.titulo = QStringLiteral("Transferência %1").arg(d.cab.chave);
    r.margens = QRectF(6.35, 6.35, 6.35, 6.35);
    // Read after the margins are set and then copied into the band functions, so a later change of
    // the margins would not reach them.
    const qreal largura = r.larguraUtil();
    r.bandaTitulo = [d, largura] {
        Banda b;
        qreal y = 0;
        if (!d.logo.isEmpty()) {
            const QImage logo(d.logo);
            // A logo file that cannot be read gives a null image, and the voucher is then printed
            // without it.
            if (!logo.isNull()) {
                b.imagem(QRectF(0, 0, 40, 20), logo);
                y = 0;
            }
        }
        // With a logo the company lines start at 45, which leaves 5 free beside the image's width
        // of 40.
        const qreal x = d.logo.isEmpty() ? 0 : 45;
        b.texto(QRectF(x, y, largura - x, 8), d.empresa1, fonte(16, true));
        b.texto(QRectF(x, y + 8, largura - x, 8), d.empresa2, fonte(16));
        // Moves below both the logo, 20 high, and the two company lines, which end at 16.
        y += 22;
        b.texto(QRectF(0, y, 70, 7), QStringLiteral("Transferencia Nº: %1").arg(d.cab.chave), fonte(14, true));
        b.texto(QRectF(75, y, 60, 7), QStringLiteral("Data: ") + d.cab.data.toString(QStringLiteral("dd/MM/yyyy")),
            fonte(14));
        // Only "C", once trimmed, prints CANCELADA. An empty status, as older rows have, prints
        // ATIVA.
        const bool cancelada = d.cab.status.trimmed() == QLatin1String("C");
        b.texto(QRectF(140, y, largura - 140, 7), cancelada ? QStringLiteral("CANCELADA") : QStringLiteral("ATIVA"),
            fonte(14, true), kDireita);
        // Colours the text added just before, so no other element may be placed between the two
        // statements.
        b.ultimo().cor = cancelada ? QColor(Qt::red) : QColor(0, 213, 0);
        y += 9;
        // Writes one line and moves y past it through the reference capture, so the order of the
        // calls is the order on paper. An empty code prints the label alone, without the dash and
        // the name.
        const auto linha = [&](const QString& rotulo, const QString& codigo, const QString& nome) {
            b.texto(QRectF(0, y, largura, 5.5),
                rotulo + QLatin1Char(' ') + codigo + (codigo.isEmpty() ? QString() : QStringLiteral(" - ") + nome),
                fonte(12));
            y += 5.5;
        };
        linha(QStringLiteral("Filial Origem :"), QString::number(d.cab.origem), d.cab.apelidoOrigem);
        linha(QStringLiteral("Filial Destino:"), QString::number(d.cab.destino), d.cab.apelidoDestino);
        linha(QStringLiteral("Solicitado por:"), QString::number(d.cab.solicitadoPor), d.nomeSolicitadoPor);
        linha(QStringLiteral("Executado  por:"), QString::number(d.cab.executadoPor), d.nomeExecutadoPor);
        // canceladaPor is 0 while nobody has cancelled. It is turned into an empty code here,
        // since "0" would otherwise print as if it were a person's code.
        linha(QStringLiteral("Cancelado  por:"), d.cab.canceladaPor ? QString::number(d.cab.canceladaPor) : QString(),
            d.cab.canceladaPor ? d.nomeCanceladoPor : QString());
        b.texto(QRectF(0, y, largura, 5), QStringLiteral("OBS: ") + d.cab.obs, fonte(10));
        y += 7;
        b.texto(QRectF(0, y, largura, 6), QStringLiteral("P r o d u t o s    d a  T r a n s f e r ê n c i a"),
            fonte(11, true), kCentro);
        y += 7;
        // The height is whatever the running y reached: 22 + 9 + 5 lines of 5.5 + 7 + 7 = 72.5. A
        // line added above enlarges the band by itself, provided it advances y.
        b.altura = y;
        return b;
    };
    // The last column has no fixed width: it takes what remains after 171, so its values end at
    // the right edge of the usable width. The listings below do the same with their last columns.
    const QList<Coluna> colunas { { 0, 28, QStringLiteral("Código "), {} },
        { 30, 20, QStringLiteral("Qtde"), {}, kDireita }, { 53, 90, QStringLiteral("Descrição"), {} },
        { 145, 25, QStringLiteral("Pc Custo"), {}, kDireita },
        { 171, largura - 171, QStringLiteral("Pc Venda"), {}, kDireita } };
    r.cabecalhoColunas = [colunas, largura] { return titulosColunas(colunas, largura); };
    r.linhas = int(d.linhas.size());
    r.detalhe = [d, colunas](int i) {
        const LinhaComprovante& l = d.linhas[i];
        // A quantity of 0 has no unit value: blank rather than a division.
        const auto unitario = [](const std::optional<Decimal>& v) {
            return v ? FormatNumAuto(QStringLiteral("MONET"), *v) : QString();
        };
        return linhaDeValores(
            colunas, { l.codigo, quantidade(l.qtde), l.nome, unitario(l.pcCusto), unitario(l.pcVenda) });
    };
    // The page context is ignored: the totals are those of the whole voucher, the same on
    // whichever page the footer is drawn, not sums of the rows on that page.
    r.rodapePagina = [d, largura](const ContextoPagina&) {
        Banda b;
        b.altura = 12;
        b.linha(0, 0.5, largura, 0.5);
        b.texto(QRectF(0, 1, 60, 5), QStringLiteral("Total Qtde : ") + quantidade(d.totalQtde), fonte(9, true));
        b.texto(QRectF(62, 1, 60, 5),
            QStringLiteral("Total Custo : ") + FormatNumAuto(QStringLiteral("MONET"), d.totalCusto), fonte(9, true));
        b.texto(QRectF(124, 1, largura - 124, 5),
            QStringLiteral("Total Venda : ") + FormatNumAuto(QStringLiteral("MONET"), d.totalVenda), fonte(9, true),
            kDireita);
        b.texto(QRectF(0, 7, largura, 4), QStringLiteral("Pellurix - gestão comercial"), fonte(7), kDireita);
        return b;
    };
    return r;
}

namespace {

// Shared by the product and the sub-product listings, which differ only in the title and in
// porGrupo. The titles in t decide whether the stock column is headed as fiscal balance or current
// stock, and whether values are shown at all.
RelatorioBandas posicaoEstoque(
    const QList<LinhaPosicaoEstoque>& linhas, const TitulosPosicao& t, const QString& titulo, bool porGrupo)
{
    RelatorioBandas r;
    r.titulo = titulo;
    const qreal largura = r.larguraUtil();
    r.cabecalhoPagina = cabecalhoListagem(titulo, { t.selecao, t.filial }, largura);
    QList<Coluna> colunas { { 0, 24, QStringLiteral("Código"), {} }, { 25, 12, QStringLiteral("Forn."), {}, kDireita },
        { 39, 66, QStringLiteral("Nome"), {} },
        { 106, 18, t.saldoFiscal ? QStringLiteral("Saldo") : QStringLiteral("Estoque"),
            t.saldoFiscal ? QStringLiteral("Fiscal") : QStringLiteral("Atual"), kDireita },
        { 125, 14, QStringLiteral("Estoque"), QStringLiteral("Mínimo"), kDireita },
        { 140, 14, QStringLiteral("Estoque"), QStringLiteral("Máximo"), kDireita } };
    // The value columns are appended last so that the first six keep their positions. Placing a
    // column after them, or between them and the others, would break the match with the value list
    // in detalhe.
    if (!t.semValor)
        colunas << Coluna { 155, 16, t.valor1, t.valor2, kDireita }
                << Coluna { 172, largura - 172, QStringLiteral("Valor"), QStringLiteral("Estoque"), kDireita };
    r.cabecalhoColunas = [colunas, largura] { return titulosColunas(colunas, largura); };
    r.linhas = int(linhas.size());
    r.detalhe = [linhas, colunas](int i) {
        const LinhaPosicaoEstoque& l = linhas[i];
        // Always eight values. When semValor left only six columns, linhaDeValores stops there and
        // the unit value and the stock value are not printed.
        return linhaDeValores(colunas,
            { l.codigo, QString::number(l.fornecedor), l.nome, formatarComMascara(l.atual, QStringLiteral(",##0.00")),
                formatarComMascara(l.minimo, QStringLiteral(",##0.00")),
                formatarComMascara(l.maximo, QStringLiteral(",##0.00")),
                formatarComMascara(l.valorUnitario, Mascara_Moeda()), dinheiro(l.valorEstoque) });
    };
    // The group is recognised by its name, and nothing here sorts the rows: they are used in the
    // order the caller gives, so the rows of one group should arrive together.
    if (porGrupo)
        r.grupos << GrupoBandas { [linhas](int i) { return linhas[i].nomeGrupo; },
            [linhas, largura](int i) {
                Banda b;
                b.altura = 6;
                b.texto(QRectF(0, 1, largura, 5), QStringLiteral("Grupo : ") + linhas[i].nomeGrupo, fonte(9, true));
                return b;
            },
            {} };
    // The total is summed when the band is made, over all the rows and not per group. It is added
    // up even with semValor, which merely keeps it off the paper; the item count keeps its place
    // in both cases.
    r.sumario = [linhas, largura, t] {
        Decimal total;
        for (const LinhaPosicaoEstoque& l : linhas)
            total += l.valorEstoque;
        Banda b;
        b.altura = 12;
        b.linha(0, 1, largura, 1);
        if (!t.semValor)
            b.texto(
                QRectF(0, 2, largura, 5), QStringLiteral("Total geral: ") + dinheiro(total), fonte(9, true), kDireita);
        b.texto(QRectF(0, 7, largura, 5), QStringLiteral("Nr de itens listados: %1").arg(linhas.size()), fonte(9));
        return b;
    };
    return r;
}

} // namespace

RelatorioBandas Posicao_Estoque_Atual_Prod(const QList<LinhaPosicaoEstoque>& linhas, const TitulosPosicao& titulos)
{
    return posicaoEstoque(linhas, titulos, QStringLiteral("Posição de estoque atual de produtos"), true);
}

RelatorioBandas Posicao_Estoque_Atual_SubProd(const QList<LinhaPosicaoEstoque>& linhas, const TitulosPosicao& titulos)
{
    return posicaoEstoque(linhas, titulos, QStringLiteral("Posição de estoque atual de sub-produtos"), false);
}

// Lists the items of many transfers, grouped by the transfer's key. Each row repeats the header
// data of its transfer, and the group band reads them from the row it is given, so rows of one
// transfer must agree on them and arrive together.
RelatorioBandas Transf_Estoque(
    const QList<LinhaRelatorioTransferencia>& linhas, const QString& filtroFiliais, const QString& periodo)
{
    RelatorioBandas r;
    r.titulo = QStringLiteral("Transferências de estoque entre filiais");
    const qreal largura = r.larguraUtil();
    r.cabecalhoPagina = cabecalhoListagem(r.titulo, { filtroFiliais, periodo }, largura);
    const QList<Coluna> colunas { { 0, 26, QStringLiteral("Cod. Prod."), {} },
        { 27, 10, QStringLiteral("Ord."), {}, kDireita }, { 40, 90, QStringLiteral("Produto"), {} },
        { 131, 18, QStringLiteral("Qtde"), {}, kDireita }, { 150, 19, QStringLiteral("VrTot(Cust)"), {}, kDireita },
        { 170, largura - 170, QStringLiteral("VrTot(Ven)"), {}, kDireita } };
    r.cabecalhoColunas = [colunas, largura] { return titulosColunas(colunas, largura); };
    r.linhas = int(linhas.size());
    // Negative totals in parentheses, as the layout's format "#,0.00;(#,0.00)".
    const auto valor = [](const Decimal& v) {
        return v.negativo() ? QLatin1Char('(') + dinheiro(-v) + QLatin1Char(')') : dinheiro(v);
    };
    r.detalhe = [linhas, colunas, valor](int i) {
        const LinhaRelatorioTransferencia& l = linhas[i];
        return linhaDeValores(colunas,
            { l.codigo, QString::number(l.ordem), l.nomeProduto, quantidade(l.qtde), valor(l.vrTotCusto),
                valor(l.vrTotVenda) });
    };
    r.grupos << GrupoBandas { [linhas](int i) { return QString::number(linhas[i].chave); },
        [linhas, largura](int i) {
            const LinhaRelatorioTransferencia& l = linhas[i];
            Banda b;
            b.altura = 15;
            b.texto(QRectF(0, 1, 60, 5), QStringLiteral("Transferência: %1   NF: %2").arg(l.chave).arg(l.numeroNF),
                fonte(9, true));
            b.texto(QRectF(62, 1, 60, 5),
                QStringLiteral("Transferido em: ") + l.data.toString(QStringLiteral("dd/MM/yyyy")), fonte(9));
            // Each arg call fills the lowest-numbered marker still left, so the calls must follow
            // the numbering. The last one fills %4 and %5 together.
            b.texto(QRectF(0, 6, largura, 4.5),
                QStringLiteral("Origem: %1-%2   Destino: %3-%4   Solicitado por: %5")
                    .arg(l.origem)
                    .arg(l.nomeFilialOrigem)
                    .arg(l.destino)
                    .arg(l.nomeFilialDestino, l.nomeSolicitadoPor),
                fonte(8));
            b.texto(QRectF(0, 10.5, largura, 4.5), QStringLiteral("Obs: ") + l.obs, fonte(8));
            return b;
        },
        {} };
    r.sumario = [linhas, largura, valor] {
        Decimal custo, venda;
        for (const LinhaRelatorioTransferencia& l : linhas) {
            custo += l.vrTotCusto;
            venda += l.vrTotVenda;
        }
        Banda b;
        b.altura = 7;
        b.linha(0, 1, largura, 1);
        // The box ends at 100 + 69 = 169, the right edge of the cost column (150 + 19), so the
        // total stands under the costs with room for its label on the left. The sale total uses
        // the position of the last column in the same way.
        b.texto(QRectF(100, 2, 69, 5), QStringLiteral("Total custo: ") + valor(custo), fonte(9, true), kDireita);
        b.texto(QRectF(170, 2, largura - 170, 5), valor(venda), fonte(9, true), kDireita);
        return b;
    };
    return r;
}

// One row per product with what left and what entered by adjustment, closed by a row of totals in
// the same columns.
RelatorioBandas Posicao_De_Ajustes_Estoque(const QList<LinhaPosicaoAjuste>& linhas, const QString& periodo)
{
    RelatorioBandas r;
    r.titulo = QStringLiteral("Posição de ajustes no estoque ");
    const qreal largura = r.larguraUtil();
    r.cabecalhoPagina = cabecalhoListagem(r.titulo, { periodo }, largura);
    const QList<Coluna> colunas { { 0, 24, QStringLiteral("Código"), {} }, { 25, 62, QStringLiteral("Nome"), {} },
        { 88, 19, QStringLiteral("Qtde"), QStringLiteral("Saída"), kDireita },
        { 108, 20, QStringLiteral("Valor"), QStringLiteral("Saída"), kDireita },
        { 129, 20, QStringLiteral("Valor"), QStringLiteral("Entrada"), kDireita },
        { 150, 19, QStringLiteral("Qtde"), QStringLiteral("Entrada"), kDireita },
        { 170, largura - 170, QStringLiteral("Estoque"), {}, kDireita } };
    r.cabecalhoColunas = [colunas, largura] { return titulosColunas(colunas, largura); };
    r.linhas = int(linhas.size());
    r.detalhe = [linhas, colunas](int i) {
        const LinhaPosicaoAjuste& l = linhas[i];
        // The columns mirror each other: quantity then value for what left, value then quantity
        // for what entered. The totals row below repeats this order and must change with it.
        return linhaDeValores(colunas,
            { l.codigo, l.nome, quantidade(l.qtdeSaida), dinheiro(l.totalSaida), dinheiro(l.totalEntrada),
                quantidade(l.qtdeEntrada), quantidade(l.estoque) });
    };
    r.sumario = [linhas, colunas, largura] {
        LinhaPosicaoAjuste total;
        for (const LinhaPosicaoAjuste& l : linhas) {
            total.qtdeSaida += l.qtdeSaida;
            total.totalSaida += l.totalSaida;
            total.totalEntrada += l.totalEntrada;
            total.qtdeEntrada += l.qtdeEntrada;
            total.estoque += l.estoque;
        }
        // The totals go through linhaDeValores as one more row, 6 high instead of 4.5, so they
        // line up with their columns. The empty second value holds the place of the name; without
        // it each total would move one column to the left.
        Banda b = linhaDeValores(colunas,
            { QStringLiteral("Total ... "), {}, quantidade(total.qtdeSaida), dinheiro(total.totalSaida),
                dinheiro(total.totalEntrada), quantidade(total.qtdeEntrada), quantidade(total.estoque) },
            6);
        b.linha(0, 0.3, largura, 0.3);
        return b;
    };
    return r;
}

// Unlike the other listings, it does not add up its own total: Total_Inventario computes it from
// the same rows when the summary band is made.
RelatorioBandas Inventario(const QList<LinhaInventario>& linhas, const QString& periodo)
{
    RelatorioBandas r;
    r.titulo = QStringLiteral("Inventário de Estoque");
    const qreal largura = r.larguraUtil();
    r.cabecalhoPagina = cabecalhoListagem(r.titulo, { periodo }, largura);
    const QList<Coluna> colunas { { 0, 24, QStringLiteral("Cód."), {} },
        { 25, 88, QStringLiteral("D e s c r i ç ã o   d o   p r o d u t o"), {} }, { 114, 16, QStringLiteral("NCM"), {} },
        { 131, 18, QStringLiteral("Saldo de"), QStringLiteral("Estoque"), kDireita },
        { 150, 19, QStringLiteral("Custo"), QStringLiteral("Unitário"), kDireita },
        { 170, largura - 170, QStringLiteral("Valor do"), QStringLiteral("Estoque"), kDireita } };
    r.cabecalhoColunas = [colunas, largura] { return titulosColunas(colunas, largura); };
    r.linhas = int(linhas.size());
    // "#,0.00;(#,0.00)": a negative amount in parentheses.
    const auto valor = [](const Decimal& v) {
        return v.negativo() ? QLatin1Char('(') + dinheiro(-v) + QLatin1Char(')') : dinheiro(v);
    };
    r.detalhe = [linhas, colunas, valor](int i) {
        const LinhaInventario& l = linhas[i];
        return linhaDeValores(colunas,
            { l.codigo, l.nome, l.ncm, quantidade(l.saldoNaData), valor(l.custo), valor(l.valor) });
    };
    r.sumario = [linhas, largura, valor] {
        Banda b;
        b.altura = 12;
        b.linha(0, 1, largura, 1);
        // The label ends at 60 + 109 = 169, the right edge of the unit cost column, and the total
        // follows in the last column.
        b.texto(QRectF(60, 2, 109, 5), QStringLiteral("Total geral do \"Valor do Estoque\""), fonte(9, true), kDireita);
        b.texto(QRectF(170, 2, largura - 170, 5), valor(Total_Inventario(linhas)), fonte(9, true), kDireita);
        b.texto(QRectF(0, 7, 100, 5), QStringLiteral("Nr de Itens listados: %1").arg(linhas.size()), fonte(9));
        return b;
    };
    return r;
}

// May be called repeatedly: the static local runs the registration once, on the first call, and
// C++ guarantees this even when threads arrive together. The voucher is not among the layouts
// entered.
void Registra_Layouts_Estoque()
{
    static const bool registrados = [] {
        using relatorios::Registra_Layout_Documento;
        // The builders take different parameters, so whoever asks for a layout by name must match
        // the signature of the function registered under it.
        Registra_Layout_Documento(QStringLiteral("Posicao_estoque_atual_prod"), &Posicao_Estoque_Atual_Prod);
        Registra_Layout_Documento(QStringLiteral("Posicao_estoque_atual_SubProd"), &Posicao_Estoque_Atual_SubProd);
        Registra_Layout_Documento(QStringLiteral("Transf_Estoque"), &Transf_Estoque);
        Registra_Layout_Documento(QStringLiteral("posicao_de_ajustes_estoque"), &Posicao_De_Ajustes_Estoque);
        Registra_Layout_Documento(QStringLiteral("Inventario"), &Inventario);
        return true;
    }();
    (void)registrados;
}

} // namespace pellurix::estoque
