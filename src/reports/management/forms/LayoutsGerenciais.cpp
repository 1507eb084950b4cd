/*
 * Turns the figures of the management reports into page bands, which are texts and rules placed at
 * coordinates plus a height. Registration files a builder under each layout name; a builder takes
 * a DadosLayout and returns a RelatorioBandas whose lambdas draw later, once the page or row is
 * known. The balance sections and the analytic movement go through the column model of
 * Monta_Listagem, while the cash flow and the forecast place their texts by hand. Documents arrive
 * as raw pointers and some lambdas keep pointers into them, so the figures must stay alive and
 * unchanged until the output is done.
 */
#include "reports/management/forms/LayoutsGerenciais.h"

#include "platform/Relogio.h"
#include "reports/frame/forms/ModeloListagem.h"
#include "shared/numeros/FormatoNumero.h"

namespace pellurix::relatorios {
namespace {

constexpr qreal kLinhaGerencial = 4.5;
constexpr auto kDireitaGerencial = Qt::AlignRight | Qt::AlignVCenter;

// The family name is read as Latin-1. Sizes are in points and independent of the rectangles the
// texts go into, so a larger font needs a taller rectangle as well.
QFont fonteGerencial(qreal pontos, bool negrito = false, const char* familia = "Arial")
{
    QFont f(QString::fromLatin1(familia));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// Title centred, the period under it, the printing time and page at the right.
Banda cabecalhoGerencial(
    const QString& titulo, const QString& subtitulo, qreal largura, const QString& emissao, const ContextoPagina& c)
{
    // The height grows with the parts: 8 for the title, 6 more for a subtitle, 2.5 for the rule
    // and its gap. That makes 16.5 with a subtitle and 10.5 without, so a caller drawing below the
    // header must start from b.altura and not from a fixed position.
    Banda b;
    b.texto(QRectF(0, 0, largura, 7), titulo, fonteGerencial(14, true), Qt::AlignCenter);
    b.texto(QRectF(largura - 45, 0, 45, 4), emissao, fonteGerencial(7), kDireitaGerencial);
    b.texto(QRectF(largura - 45, 4, 45, 4), QStringLiteral("Página %1 de %2").arg(c.pagina).arg(c.totalPaginas),
        fonteGerencial(7), kDireitaGerencial);
    b.altura = 8;
    if (!subtitulo.isEmpty()) {
        b.texto(QRectF(0, b.altura, largura, 6), subtitulo, fonteGerencial(12, true), Qt::AlignCenter);
        b.altura += 6;
    }
    b.linha(0, b.altura + 1, largura, b.altura + 1, 0.4);
    b.altura += 2.5;
    return b;
}

// The builders call this once and capture the text, so the pages of one report carry the same time
// even if the clock moves on while they are drawn.
QString emissaoGerencial()
{
    return plataforma::agora().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

// ---- Synthetic balance: each section a dataset, "Crédito" and "Débito" columns, the totals at the end.

ColunaListagem colunaGerencial(const QString& titulo, qreal largura, ValorDaLinha valor, bool direita = false)
{
    ColunaListagem c;
    c.titulo = titulo;
    c.largura = largura;
    c.valor = std::move(valor);
    if (direita)
        c.alinhamento = kDireitaGerencial;
    return c;
}

// The column name is captured by value because the returned function runs after the caller's
// string may be gone.
ValorDaLinha valorGerencial(const QString& coluna)
{
    return [coluna](const LinhasRelatorio& l, int linha) { return Formata_Valor_Gerencial(l.decimal(linha, coluna)); };
}

// The side on which a section prints its amounts; the opposite column is filled with zeros.
enum class LadoBalancete { Credito, Debito };

// Builds a whole listing from a column model and keeps only its heading, row and total bands, so
// that several listings can follow one another in one report, each under its own title. The contas
// flag marks the account sections: it allows the account column to show and asks for the sum.
SecaoBandas secaoBalancete(
    const QString& titulo, const LinhasRelatorio& linhas, LadoBalancete lado, const QString& colunaValor, bool contas)
{
    const ValorDaLinha zero = [](const LinhasRelatorio&, int) { return Formata_Valor_Gerencial(Decimal()); };
    ModeloListagem m;
    m.contaRegistros = false;
    m.rotuloTotais = QStringLiteral("Total ") + titulo;
    m.colunas << colunaGerencial(QStringLiteral("Descrição"), 95, campo(QStringLiteral("NOME")));
    // The placeholder row's account ("000") is not shown: the column is left out.
    const bool mostraConta = contas && !linhas.vazia() && Texto_Conta_Balancete(linhas, 0) != QLatin1String("000");
    // The column stays in the model even when the account is hidden, with a blank heading and
    // blank cells. The widths are then 95 + 20 + 37 + 37 = 189 in each section, and the amounts
    // line up down the page. Row 0 decides for the whole section.
    m.colunas << colunaGerencial(mostraConta ? QStringLiteral("Conta") : QString(), 20,
        mostraConta ? ValorDaLinha(&Texto_Conta_Balancete)
                    : ValorDaLinha([](const LinhasRelatorio&, int) { return QString(); }));
    ColunaListagem valor
        = colunaGerencial(lado == LadoBalancete::Credito ? QStringLiteral("Crédito") : QStringLiteral("Débito"), 37,
            valorGerencial(colunaValor), true);
    // Only the account sections sum their amounts here; the product and service groups set no sum
    // on this column.
    if (contas)
        valor.soma = somaDe(colunaValor);
    ColunaListagem outro = colunaGerencial(
        lado == LadoBalancete::Credito ? QStringLiteral("Débito") : QStringLiteral("Crédito"), 37, zero, true);
    // Crédito is on the left whichever side holds the amounts: a credit section places its values
    // first, a debit section places the zeros first.
    if (lado == LadoBalancete::Credito)
        m.colunas << valor << outro;
    else
        m.colunas << outro << valor;
    DadosLayout d;
    // This points at the document's own rows, not at a copy, which is one reason the document must
    // outlive the report.
    d.linhas = &linhas;
    const RelatorioBandas base = Monta_Listagem(m, d);
    SecaoBandas s;
    s.bandaTitulo = [titulo] {
        Banda b;
        b.altura = 8;
        b.texto(QRectF(0, 2, 150, 6), titulo, fonteGerencial(10, true));
        return b;
    };
    // The title and page header of the listing are not taken over, since the enclosing report has
    // its own.
    s.cabecalhoColunas = base.cabecalhoColunas;
    s.linhas = base.linhas;
    s.detalhe = base.detalhe;
    s.sumario = base.sumario;
    return s;
}

RelatorioBandas balanceteSintetico(const DadosLayout& d)
{
    // The cast needs exactly the pointer-to-const type of DocumentoBalancete; a document stored as
    // any other type, even a non-const pointer to the same class, throws std::bad_any_cast.
    const BalanceteGerencial& b = *std::any_cast<DocumentoBalancete>(d.documento);
    RelatorioBandas r;
    r.titulo = QStringLiteral("BALANCETE GERENCIAL SINTÉTICO");
    const qreal largura = r.larguraUtil();
    const QString subtitulo = d.rotulo(QStringLiteral("C_Titulo"));
    const QString emissao = emissaoGerencial();
    // The texts and the width are captured by value because the header is drawn after this
    // function has returned.
    r.cabecalhoPagina = [=](const ContextoPagina& c) {
        return cabecalhoGerencial(QStringLiteral("BALANCETE GERENCIAL SINTÉTICO"), subtitulo, largura, emissao, c);
    };
    const QString vendas = QStringLiteral("VENDAS");
    const QString total = QStringLiteral("TOTAL");
    // The credit column prints what the credit total adds: the products' stored profit; services keep no profit, so
    // their sales.
    r.secoes << secaoBalancete(QStringLiteral("Lucro por Grupo de Produtos"), b.grupoProdutos, LadoBalancete::Credito,
        QStringLiteral("LUCRO"), false);
    r.secoes << secaoBalancete(
        QStringLiteral("Lucro por Grupo de Serviços"), b.grupoServicos, LadoBalancete::Credito, vendas, false);
    // From here on the sections carry accounts, so they show the account column where there is one
    // and sum TOTAL.
    r.secoes << secaoBalancete(QStringLiteral("Outras Receitas"), b.receitasCaixa, LadoBalancete::Credito, total, true);
    r.secoes << secaoBalancete(
        QStringLiteral("Outras receitas via bancaria"), b.receitasBanco, LadoBalancete::Credito, total, true);
    r.secoes << secaoBalancete(
        QStringLiteral("Outras despesas via duplicata"), b.duplicatasPagas, LadoBalancete::Debito, total, true);
    r.secoes << secaoBalancete(
        QStringLiteral("Outras despesas via bancaria"), b.despesasBanco, LadoBalancete::Debito, total, true);
    r.secoes << secaoBalancete(QStringLiteral("Outras despesas"), b.despesasCaixa, LadoBalancete::Debito, total, true);
    // A section with a summary only: it has no rows or headings and serves to print the closing
    // figures after the last debit section.
    SecaoBandas totais;
    // The totals are computed now and captured as values, so drawing this band does not go back to
    // the document.
    totais.sumario = [largura, despesas = b.totalDespesasCaixa, credito = b.credito(), debito = b.debito(),
                         resultado = b.resultado()] {
        Banda s;
        qreal y = 3;
        // Each call prints one line and moves y down by 6. The four lines start at 3, 9, 15 and
        // 21, y ends at 27 and the band is 28 high; a further line makes the band grow by itself.
        const auto linha = [&](const QString& rotulo, const Decimal& valor) {
            s.texto(QRectF(0, y, 60, 6), rotulo, fonteGerencial(12, true));
            s.texto(QRectF(60, y, 50, 6), Formata_Dinheiro(valor), fonteGerencial(12, true), kDireitaGerencial);
            y += 6;
        };
        s.linha(0, 1, largura, 1, 0.4);
        linha(QStringLiteral("Total Despesas."), despesas);
        linha(QStringLiteral("Total Crédito = "), credito);
        linha(QStringLiteral("Total Débito  ="), debito);
        linha(QStringLiteral("Resultado     ="), resultado);
        s.altura = y + 1;
        return s;
    };
    r.secoes << totais;
    return r;
}

// ---- Analytic movement: a line per entry, the amounts summed.

ModeloListagem modeloMovimento()
{
    ModeloListagem m;
    m.titulo = QStringLiteral("Movimento Gerencial Analítico");
    // These names must match the keys the screen inserts into its labels, because the texts for
    // the period and the account are found by them.
    m.rotulos = { QStringLiteral("C_Periodo"), QStringLiteral("C_Conta") };
    m.contaRegistros = false;
    m.rotuloTotais = QStringLiteral("Totais");
    // The cells and the total read the same column, VALOR, so the printed sum is that of the
    // printed amounts.
    ColunaListagem saldo = colunaGerencial(QStringLiteral("Saldo"), 35, valorGerencial(QStringLiteral("VALOR")), true);
    saldo.soma = somaDe(QStringLiteral("VALOR"));
    m.colunas << colunaGerencial(QStringLiteral("Lcto."), 20, campoComZeros(QStringLiteral("CODIGO"), 6))
              << colunaGerencial(QStringLiteral("Data"), 25, campo(QStringLiteral("DATA")))
              << colunaGerencial(QStringLiteral("Historico"), 110, campo(QStringLiteral("HISTORICO"))) << saldo;
    return m;
}

// ---- Cash flow: a description and fourteen whole values a line, six datasets one after the other.

constexpr qreal kDescricaoFluxo = 53;
// Width of one value. A line takes 53 + 14 × 16 = 277, which has to fit the usable width of the
// 297 wide page.
constexpr qreal kValorFluxo = 16;

// An absent value leaves the cell blank, while a zero is a value and goes through the mask.
QString inteiroFluxo(const std::optional<Decimal>& valor, const char* mascara)
{
    return valor ? formatarComMascara(*valor, QString::fromLatin1(mascara)) : QString();
}

Banda bandaFluxo(const LinhaFluxo& l, bool negrito)
{
    Banda b;
    b.altura = 4;
    const QFont f = fonteGerencial(8, negrito, "Courier New");
    b.texto(QRectF(0, 0, kDescricaoFluxo - 1, 4), l.descricao, f);
    qreal x = kDescricaoFluxo;
    // Each month takes a forecast cell and a realised cell, 32 together: the first month starts at
    // 53 and 69, the second at 85 and 101. After the loop x stands where the pair of totals
    // begins.
    for (int k = 0; k < kMesesFluxo; ++k) {
        b.texto(QRectF(x, 0, kValorFluxo - 1, 4), inteiroFluxo(l.previsto[k], "####0"), f, kDireitaGerencial);
        b.texto(QRectF(x + kValorFluxo, 0, kValorFluxo - 1, 4),
            inteiroFluxo(l.realizado[k], k == kMesesFluxo - 1 ? "#######0" : "####0"), f, kDireitaGerencial);
        x += 2 * kValorFluxo;
    }
    b.texto(QRectF(x, 0, kValorFluxo - 1, 4), inteiroFluxo(l.previstoTotal, "########0"), f, kDireitaGerencial);
    b.texto(QRectF(x + kValorFluxo, 0, kValorFluxo - 1, 4), inteiroFluxo(l.realizadoTotal, "########0"), f,
        kDireitaGerencial);
    return b;
}

// The row count is taken now but the rows are read through the pointer when drawn. The list must
// therefore neither go away nor shrink in between, or at(i) would run past its end.
SecaoBandas secaoFluxo(const QList<LinhaFluxo>* linhas, bool totais)
{
    SecaoBandas s;
    s.linhas = int(linhas->size());
    s.detalhe = [linhas, totais](int i) { return bandaFluxo(linhas->at(i), totais); };
    // Total sections print in bold and close with an empty band 2 high, which separates one block
    // from the next.
    if (totais)
        s.sumario = [] {
            Banda b;
            b.altura = 2;
            return b;
        };
    return s;
}

RelatorioBandas fluxoDeCaixa(const DadosLayout& d)
{
    const FluxoCaixa& f = *std::any_cast<DocumentoFluxo>(d.documento);
    RelatorioBandas r;
    // Landscape A4. Keep this ahead of larguraUtil(), which is asked of the same report and sets
    // the width of the header.
    r.tamanhoPagina = QPageSize(QSizeF(297, 210), QPageSize::Millimeter);
    r.titulo = QStringLiteral("Relatorio_FluxoCx");
    const qreal largura = r.larguraUtil();
    const QString emissao = emissaoGerencial();
    const QStringList meses = f.titulosMeses();
    r.cabecalhoPagina = [=](const ContextoPagina& c) {
        // Without a subtitle the common header is 10.5 high, so the month titles start at 10.5,
        // PREV. and REAL. at 14.5, the rule is at 19 and the whole band is 20 high.
        Banda b = cabecalhoGerencial(QStringLiteral("Fluxo de Caixa"), {}, largura, emissao, c);
        const qreal y = b.altura;
        const QFont negrito = fonteGerencial(8, true);
        b.texto(QRectF(0, y, kDescricaoFluxo - 1, 8), QStringLiteral("Mês / Ano"), negrito);
        qreal x = kDescricaoFluxo;
        // Moves x by the same 32 per pair as bandaFluxo does. The two must change together, or the
        // headings no longer stand above their values.
        const auto coluna = [&](const QString& titulo) {
            b.texto(QRectF(x, y, 2 * kValorFluxo - 1, 4), titulo, negrito, Qt::AlignCenter);
            b.texto(QRectF(x, y + 4, kValorFluxo - 1, 4), QStringLiteral("PREV."), negrito, kDireitaGerencial);
            b.texto(QRectF(x + kValorFluxo, y + 4, kValorFluxo - 1, 4), QStringLiteral("REAL."), negrito,
                kDireitaGerencial);
            x += 2 * kValorFluxo;
        };
        // TOTAL lands over the total cells only if there are as many titles as kMesesFluxo.
        for (const QString& mes : meses)
            coluna(mes);
        coluna(QStringLiteral("TOTAL"));
        b.linha(0, y + 8.5, largura, y + 8.5, 0.3);
        b.altura = y + 9.5;
        return b;
    };
    // Each block is followed at once by its own total section. The addresses point into the
    // document, not into local copies.
    r.secoes << secaoFluxo(&f.vendas, false) << secaoFluxo(&f.totalVendas, true) << secaoFluxo(&f.receitas, false)
             << secaoFluxo(&f.totalReceitas, true) << secaoFluxo(&f.despesas, false)
             << secaoFluxo(&f.totalDespesas, true);
    return r;
}

// ---- Budget forecast: one page of labelled figures.

RelatorioBandas previsaoOrcamentaria(const DadosLayout& d)
{
    const PrevisaoOrcamentaria& p = *std::any_cast<DocumentoPrevisao>(d.documento);
    RelatorioBandas r;
    // The margins come before larguraUtil() for the same reason as the page size in the cash flow.
    r.margens = QRectF(6.35, 6.35, 6.35, 6.35);
    r.titulo = QStringLiteral("PREVISÃO ORÇAMENTÁRIA");
    const qreal largura = r.larguraUtil();
    const QString periodo = d.rotulo(QStringLiteral("C_Titulo"));
    // The whole page is a single summary band, with no sections. Since p is a reference, capturing
    // by value copies the object it refers to, so the band keeps its own figures.
    r.sumario = [=] {
        Banda b;
        qreal y = 0;
        b.texto(QRectF(0, y, largura, 9), QStringLiteral("PREVISÃO ORÇAMENTÁRIA"), fonteGerencial(18), Qt::AlignCenter);
        y += 9;
        b.texto(QRectF(0, y, largura, 9), periodo, fonteGerencial(18), Qt::AlignCenter);
        y += 12;
        const auto titulo = [&](const QString& texto) {
            y += 2;
            b.texto(QRectF(0, y, 150, 7), texto, fonteGerencial(14, true));
            y += 8;
        };
        // Prints one figure and steps down by its height plus 1: 7 for a plain line, 8 for a
        // highlighted one. The first figure under ATIVO is at 31 and the next at 38.
        const auto figura = [&](const QString& texto, const Decimal& valor, bool destaque = false) {
            const qreal altura = destaque ? 7 : 6;
            b.texto(QRectF(0, y, 140, altura), texto, destaque ? fonteGerencial(14, true) : fonteGerencial(11));
            b.texto(QRectF(140, y, largura - 140, altura), Formata_Dinheiro(valor), fonteGerencial(11, destaque),
                kDireitaGerencial);
            y += altura + 1;
        };
        titulo(QStringLiteral("ATIVO"));
        figura(QStringLiteral("Saldo bancário atual (Todas as contas)"), p.saldoBancario);
        figura(QStringLiteral("Total de cheques pré-datados a receber no período"), p.cheques);
        figura(QStringLiteral("Vendas a prazo a receber"), p.vendasPrazo);
        figura(QStringLiteral("Dinheiro (Valor informado) caixa"), p.dinheiro);
        figura(QStringLiteral("Cartão de crédito a receber"), p.cartoes);
        figura(QStringLiteral("Vales de funcionários a receber"), p.vales);
        figura(QStringLiteral("SUB - TOTAL"), p.subTotalAtivo, true);
        figura(QStringLiteral("Previsão de vendas para o período (Valor informado)"), p.previsaoVendas);
        figura(QStringLiteral("TOTAL DO ATIVO"), p.totalAtivo, true);
        titulo(QStringLiteral("PASSIVO"));
        figura(QStringLiteral("Contas a pagar no período"), p.contasPagar);
        figura(QStringLiteral("Despesas diversas (Valor informado)"), p.despesas);
        figura(QStringLiteral("Alugueis ( Valor informado)"), p.alugueis);
        figura(QStringLiteral("Folha de pagamento (Valor informado)"), p.folha);
        figura(QStringLiteral("TOTAL DO PASSIVO"), p.totalPassivo, true);
        y += 3;
        figura(QStringLiteral("SALDO (ATIVO - PASSIVO)"), p.saldoFinal, true);
        // The helpers have advanced y through all the lines, so it is the height: 153 with the
        // present ones.
        b.altura = y;
        return b;
    };
    return r;
}

} // namespace

// The sign is removed before formatting and the parentheses take its place. The closing totals of
// the balance call Formata_Dinheiro directly and do not get this form.
QString Formata_Valor_Gerencial(const Decimal& valor)
{
    return valor.negativo() ? QLatin1Char('(') + Formata_Dinheiro(valor.abs()) + QLatin1Char(')')
                            : Formata_Dinheiro(valor);
}

// The names must equal those the screens pass to listaLayouts.
void registrarLayoutsGerenciais()
{
    Registra_Layout(QStringLiteral("Balancete_Gerencial_Sintetico"), &balanceteSintetico);
    // The column model is built once, at registration, and captured; each report reuses it with
    // its own data, while the other layouts are rebuilt on each call.
    Registra_Layout(QStringLiteral("Balancete_Gerencial_Analitico"),
        [m = modeloMovimento()](const DadosLayout& d) { return Monta_Listagem(m, d); });
    Registra_Layout(QStringLiteral("Fluxo_de_Caixa"), &fluxoDeCaixa);
    Registra_Layout(QStringLiteral("Previsao_orcamentaria"), &previsaoOrcamentaria);
}

} // namespace pellurix::relatorios
