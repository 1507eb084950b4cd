/*
 * Builds the two printouts of a cash closing. The graphic one fills a RelatorioBandas with page
 * size, margins, title and callbacks that draw the header, detail and summary bands. The roll one
 * writes ready-made text lines to a RelatorioTexto, which must be opened before the first line and
 * is returned already closed.
 */
#include "finance/cash/forms/ImpressaoFechamento.h"

#include "shared/impressoras/Impressoras.h"
#include "shared/numeros/FormatoNumero.h"

namespace pellurix {

namespace {
QFont fonte(int pontos, bool negrito = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(pontos);
    f.setBold(negrito);
    return f;
}
} // namespace

QString Titulo_Fechamento_Caixa(const PeriodoFechamento& periodo)
{
    return QStringLiteral("FECHAMENTO DE CAIXA [") + periodo.inicio.toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral("] ATÉ [") + periodo.fim.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("] ")
        + (periodo.aberto ? QStringLiteral("ABERTO") : QStringLiteral("FECHADO"));
}

RelatorioBandas Relatorio_Fechamento_Grafico(const DemonstrativoCaixa& demonstrativo, const PeriodoFechamento& periodo)
{
    RelatorioBandas r;
    r.tamanhoPagina = QPageSize(QSizeF(80, 297), QPageSize::Millimeter, QStringLiteral("Bobina 80 mm"));
    r.margens = QRectF(2, 2, 2, 6.35);
    r.titulo = Titulo_Fechamento_Caixa(periodo);
    // Taken once page size and margins are set; the bands below derive their positions from this
    // one width.
    const qreal largura = r.larguraUtil();
    const QString titulo = r.titulo;
    r.cabecalhoPagina = [titulo, largura](const ContextoPagina&) {
        Banda b;
        b.altura = 10;
        b.texto(QRectF(0, 0, largura, 8), titulo, fonte(7, true), Qt::AlignCenter, true);
        b.linha(0, 9, largura, 9);
        return b;
    };
    // The callbacks outlive this call, so they capture copies by value; a reference to
    // demonstrativo could dangle by the time a band is drawn.
    const QList<LinhaCaixa> linhas = demonstrativo.linhas;
    r.linhas = static_cast<int>(linhas.size());
    r.detalhe = [linhas, largura](int i) {
        const LinhaCaixa& l = linhas[i];
        Banda b;
        b.altura = 3.6;
        // Subtotal and summary lines get a bold description; their amounts stay in normal weight.
        const bool destaque = l.tipoLinha == QLatin1String("LN_SUBTOT") || l.tipoLinha == QLatin1String("LN_RESUMO");
        // The three amount columns are 12 wide each and sit flush right, the description taking
        // the rest. With a usable width of 76 the description gets 76 - 36 = 40, and the columns
        // start at 40, 52 and 64.
        const qreal valor = 12;
        b.texto(QRectF(0, 0, largura - 3 * valor, 3.6), l.descricao, fonte(5, destaque));
        b.texto(QRectF(largura - 3 * valor, 0, valor, 3.6), l.movimento, fonte(5), Qt::AlignRight | Qt::AlignVCenter);
        b.texto(QRectF(largura - 2 * valor, 0, valor, 3.6), l.entrada, fonte(5), Qt::AlignRight | Qt::AlignVCenter);
        b.texto(QRectF(largura - valor, 0, valor, 3.6), l.saida, fonte(5), Qt::AlignRight | Qt::AlignVCenter);
        return b;
    };
    const Decimal entradas = demonstrativo.entradas;
    const Decimal saidas = demonstrativo.saidas;
    r.sumario = [entradas, saidas, largura] {
        const Decimal saldo = entradas - saidas;
        Banda b;
        b.altura = 22;
        b.linha(0, 1, largura, 1);
        b.texto(QRectF(0, 2, largura / 2, 5), QStringLiteral("Total Entradas"), fonte(7, true));
        b.texto(QRectF(largura / 2, 2, largura / 2, 5),
            QStringLiteral("R$ ") + formatarComMascara(entradas, QStringLiteral("#,##0.00")), fonte(7, true),
            Qt::AlignRight | Qt::AlignVCenter);
        b.texto(QRectF(0, 7, largura / 2, 5), QStringLiteral("Total Saídas"), fonte(7, true));
        b.texto(QRectF(largura / 2, 7, largura / 2, 5),
            QStringLiteral("R$ ") + formatarComMascara(saidas, QStringLiteral("#,##0.00")), fonte(7, true),
            Qt::AlignRight | Qt::AlignVCenter);
        const QRectF caixa(0, 13, largura, 7);
        // Entries of 500 and exits of 620 give -120 and a red box, the reverse a green one. A
        // balance of exactly zero gets no fill, only the outline.
        if (saldo > Decimal())
            b.preenchido(caixa, kVerdeCaixa);
        else if (saldo.negativo())
            b.preenchido(caixa, kVermelhoCaixa);
        b.retangulo(caixa);
        b.texto(caixa,
            QStringLiteral("SALDO DE CAIXA (DIN, CHQ, TIK): R$ ")
                + formatarComMascara(saldo, QStringLiteral("#,##0.00")),
            fonte(7, true), Qt::AlignCenter);
        return b;
    };
    return r;
}

RelatorioTexto Relatorio_Bobina_Fechamento(const QStringList& linhas)
{
    ConfiguracaoTexto configuracao;
    configuracao.colunas = kColunasBobina + 2; // the longest description lines pass the 40 columns
    // The page is as long as the roll, so 120 lines make one page of 120 and no break falls inside
    // the closing. The minimum of 1 keeps an empty list from giving a page of zero lines.
    configuracao.linhasPorPagina = std::max(static_cast<int>(linhas.size()), 1);
    configuracao.fontePadrao = TamanhoPadrao::S10cpp;
    RelatorioTexto relatorio(configuracao);
    relatorio.titulo = QStringLiteral("FECHAMENTO DE CAIXA");
    relatorio.impressora = Retorna_Impressora_Matricial();
    relatorio.abrir();
    for (int i = 0; i < linhas.size(); ++i) {
        // Rows count from 1 while the list counts from 0. An empty line is not printed but still
        // uses up its row: "A", "", "B" go to rows 1 and 3, which keeps the blank line between
        // them.
        if (!linhas[i].isEmpty())
            relatorio.imprimir(i + 1, 1, linhas[i]);
    }
    relatorio.fechar();
    return relatorio;
}

} // namespace pellurix
