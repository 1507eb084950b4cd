/*
 * Lays out the A4 page as a set of bands: page heading, client block, column titles, item rows,
 * summary and page footer. The public function fills a report object with callbacks, which the
 * band layer calls when it needs a band; the private functions build one band each. Positions are
 * in millimetres from the left margin and from the top of the band, so moving a field down may
 * also require a greater band height. The item rows and their titles share one table of column
 * edges. The registration function makes the layout available by name in the catalogue.
 */
#include "services/forms/RelatorioGraficoOS.h"

#include "reports/frame/forms/CatalogoLayouts.h"
#include "services/GraficoOS.h"
#include "shared/impressao/ui/RelatorioBandas.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"

#include <array>

namespace pellurix {

namespace {

// An A4 sheet is 210 mm wide; the side margins of 10 mm set in the report leave 190.
constexpr qreal kLargura = 190.0;
constexpr qreal kAlturaItem = 4.4;
const Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kCentro = Qt::AlignHCenter | Qt::AlignVCenter;

// Item columns: T/V, code, quantity, unit, description, unit value, total (mm from the left margin).
constexpr std::array<qreal, 8> kColunas = { 0, 10, 32, 48, 58, 150, 170, 190 };

QFont arial(qreal pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

QString dinheiro(const Decimal& v)
{
    // "#,0.00;(#,0.00)"
    return v < Decimal() ? QLatin1Char('(') + formatarComMascara(-v, QStringLiteral(",0.00")) + QLatin1Char(')')
                         : formatarComMascara(v, QStringLiteral(",0.00"));
}

QString dataCurta(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

QString codigoNome(const QString& codigo, const QString& nome)
{
    // One of the two is enough to print the pair: code "7" with an empty name gives "7 - ".
    return aparar(codigo).isEmpty() && aparar(nome).isEmpty() ? QString() : codigo + QStringLiteral(" - ") + nome;
}

void celula(
    Banda& b, int coluna, const QString& texto, const QFont& f, Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter)
{
    // The text keeps 0.8 mm clear of the separator on both sides, hence 1.6 off the width: column
    // 0, 10 mm wide, has 8.4 mm for text. The column must be 0 to 6, since the next edge is read
    // too.
    const qreal x = kColunas.at(coluna);
    b.texto(QRectF(x + 0.8, 0, kColunas.at(coluna + 1) - x - 1.6, kAlturaItem), texto, f, a);
}

// An item row, or a blank row of the area with the configured separators.
Banda linhaItem(const LinhaGraficaOS* l, const ConfigGraficoOS& c)
{
    Banda b;
    b.altura = kAlturaItem;
    // The separators are drawn before the test for a missing line, so blank rows carry the same
    // ruling as filled ones.
    if (c.separadorColunas)
        for (qreal x : kColunas)
            b.linha(x, 0, x, kAlturaItem, 0.1);
    if (c.separadorLinhas)
        b.linha(0, kAlturaItem, kLargura, kAlturaItem, 0.1);
    if (!l)
        return b;
    const QFont f = arial(8);
    // Technician 7 prints as "007"; zero means none and leaves the cell blank.
    if (l->tecnico > 0)
        celula(b, 0, Completa_Zeros_Esquerda(QString::number(l->tecnico), 3), f, kCentro);
    celula(b, 1, l->codigo, f);
    celula(b, 2, l->qtde, f, kDireita);
    celula(b, 3, l->medida, f, kCentro);
    celula(b, 4, l->descricao, f);
    // Lines not flagged to show values keep both amount cells empty, which differs from printing a
    // zero.
    if (l->comValores) {
        celula(b, 5, dinheiro(l->unitario), f, kDireita);
        celula(b, 6, dinheiro(l->total), f, kDireita);
    }
    return b;
}

Banda cabecalho(const ConteudoGraficoOS& g, const ConfigGraficoOS& c, const QImage& logo, const ContextoPagina& pg)
{
    const DadosImpressaoOS& d = g.dados;
    Banda b;
    // The band is 1 mm taller than its frame, which leaves a gap before what follows.
    b.altura = 34;
    b.retangulo(QRectF(0, 0, kLargura, 33));
    // The company texts start at 38 mm whether or not there is a logo, so the heading does not
    // shift without one.
    if (!logo.isNull())
        b.imagem(QRectF(1.5, 1.5, 34, 24), logo);
    b.texto(QRectF(38, 1, 104, 7), c.nomeEmpresa, arial(14, true), kCentro);
    b.texto(QRectF(38, 8, 104, 4.5), c.subNomeEmpresa1, arial(9), kCentro);
    b.texto(QRectF(38, 12.5, 104, 4.5), c.subNomeEmpresa2, arial(9), kCentro);
    b.texto(QRectF(38, 17, 104, 4.5), c.endereco, arial(8), kCentro);
    b.texto(QRectF(38, 21.5, 104, 4.5), c.observacao, arial(8), kCentro);
    b.texto(QRectF(38, 27, 104, 5), QStringLiteral("***  SEM EFEITO FISCAL  ***"), arial(9, true), kCentro);
    b.linha(143, 0, 143, 33);
    b.texto(QRectF(144, 1, 45, 7), g.titulo, arial(12, true), kCentro);
    b.texto(QRectF(144, 9, 45, 4.5),
        (d.emissao.isValid() ? d.emissao.toString(QStringLiteral("dd/MM/yy")) : QString()) + QStringLiteral("   ")
            + d.hora.toString(QStringLiteral("HH:mm:ss")),
        arial(9), kCentro);
    b.texto(QRectF(144, 14, 45, 4.5), QStringLiteral("Página %1").arg(pg.pagina), arial(9), kCentro);
    b.texto(QRectF(144, 19, 45, 4.5), QStringLiteral("Fechamento: ") + dataCurta(d.fechamento), arial(8));
    b.texto(QRectF(144, 23.5, 45, 4.5), QStringLiteral("Quitação: ") + dataCurta(d.quitacao), arial(8));
    // A code other than "I" or "E" prints nothing here.
    const QString local = d.localOS == QLatin1String("I") ? QStringLiteral("Interna")
        : d.localOS == QLatin1String("E")                 ? QStringLiteral("Externa")
                                                          : QString();
    b.texto(QRectF(144, 28, 45, 4.5), local, arial(8, true), kCentro);
    return b;
}

Banda blocoCliente(const ConteudoGraficoOS& g, const ConfigGraficoOS& c, const VendedorOS& v)
{
    const DadosImpressaoOS& d = g.dados;
    Banda b;
    // The last field starts at 39.5 and is 4.5 high, which gives exactly 44.
    b.altura = 44;
    const QFont r = arial(7);
    const QFont f = arial(9);
    const auto campo = [&](qreal x, qreal y, qreal w, const QString& rotulo, const QString& valor) {
        // The value starts right after its label, whose width is measured in the label's own font
        // plus a gap of 1.5. In a field of 95 with a label measuring 20, the value starts 21.5 in
        // and has 73.5 left.
        const qreal lr = Largura_Texto(rotulo, r) + 1.5;
        b.texto(QRectF(x, y, lr, 4.5), rotulo, r);
        b.texto(QRectF(x + lr, y, w - lr, 4.5), valor, f);
    };
    campo(0, 0, 95, QStringLiteral("Vendedor:"), codigoNome(v.codigoVendedor, v.nomeVendedor));
    campo(95, 0, 95, QStringLiteral("Profissinal:"), codigoNome(v.codigoTecnico, v.nomeTecnico));
    campo(0, 4.5, 120, QStringLiteral("Serviço solicitado por:"), d.solicitante);
    b.texto(QRectF(120, 4.5, 70, 4.5), QStringLiteral("Conserto(  )   Contrato(  )   Garantia(  )"), r, kDireita);
    b.retangulo(QRectF(0, 9.5, kLargura, 25));
    campo(1, 10, 188, QStringLiteral("Nome / Razão Social :"),
        Completa_Zeros_Esquerda(QString::number(d.codigoCliente), 6) + QStringLiteral(" - ") + d.cliente);
    campo(1, 14.5, 188, QStringLiteral("Endereço :"), d.enderecoCompleto());
    campo(1, 19, 94, QStringLiteral("Bairro : "), d.bairro);
    campo(95, 19, 94, QStringLiteral("Cidade / UF :"), d.cidade + QStringLiteral(" / ") + d.estado);
    campo(1, 23.5, 94, QStringLiteral("CPF / CNPJ :"), d.cgcCpf);
    campo(95, 23.5, 94, QStringLiteral("Insc. Est. / Rg :"), d.inscEstRg);
    campo(1, 28, 94, QStringLiteral("Fone 1:"), d.fone1);
    campo(95, 28, 94, QStringLiteral("Fone 2 :"), d.fone2);
    // The client frame ends at 34.5 (9.5 + 25), so the two remark lines lie below it.
    campo(1, 35, 188, c.tituloObs1, d.observ1);
    campo(1, 39.5, 188, c.tituloObs2, d.observ2);
    return b;
}

Banda colunas()
{
    Banda b;
    b.altura = 11;
    b.texto(
        QRectF(0, 0, kLargura, 5), QStringLiteral("P r o d u t o s    e    S e r v i ç o s"), arial(9, true), kCentro);
    b.preenchido(QRectF(0, 5.5, kLargura, 5), QColor(225, 225, 225));
    const QStringList nomes = { QStringLiteral("T/V"), QStringLiteral("Código "), QStringLiteral("Qtde"),
        QStringLiteral("Und"), QStringLiteral("Descrição"), QStringLiteral("Vr. Unit."), QStringLiteral("Vr. Total") };
    // The positions repeat the padding used for the item cells, so titles line up with their data.
    // From index 5 on the titles are right-aligned like the amounts under them.
    for (int i = 0; i < nomes.size(); ++i) {
        const qreal x = kColunas.at(i);
        b.texto(QRectF(x + 0.8, 5.5, kColunas.at(i + 1) - x - 1.6, 5), nomes.at(i), arial(8, true),
            i >= 5 ? kDireita : Qt::AlignLeft | Qt::AlignVCenter);
    }
    b.retangulo(QRectF(0, 5.5, kLargura, 5));
    return b;
}

Banda sumario(const ConteudoGraficoOS& g, const ConfigGraficoOS& c)
{
    const DadosImpressaoOS& d = g.dados;
    Banda b;
    b.altura = 52;
    b.linha(0, 0, kLargura, 0);
    b.texto(QRectF(0, 1, 128, 4.5), QStringLiteral("*** TERMOS DE GARANTIA DOS SERVIÇOS ***"), arial(8, true), kCentro);
    // Exactly four lines are read, at 5.5, 9.5, 13.5 and 17.5, so the configuration must supply at
    // least four entries, empty ones included.
    for (int i = 0; i < 4; ++i)
        b.texto(QRectF(0, 5.5 + i * 4, 128, 4), c.termos.at(i), arial(7));
    b.retangulo(QRectF(130, 1, 60, 22));
    b.texto(QRectF(131, 1.5, 58, 4), QStringLiteral("O.S. Nº: ") + d.numero, arial(8, true));
    const auto total = [&b](qreal y, const QString& rotulo, const QString& valor, bool negrito = false) {
        b.texto(QRectF(131, y, 28, 4.2), rotulo, arial(9, negrito));
        b.texto(QRectF(159, y, 30, 4.2), valor, arial(9, negrito), kDireita);
    };
    // Parts and services stay blank unless above zero, whereas the discount is printed even when
    // it is zero. The amount to pay depends on a flag in the content, not on its value.
    total(5.8, QStringLiteral("Produtos +"), g.totalPecas > Decimal() ? dinheiro(g.totalPecas) : QString());
    total(10, c.tituloMaoObra, g.totalServicos > Decimal() ? dinheiro(g.totalServicos) : QString());
    total(14.2, QStringLiteral("Desconto -"), dinheiro(d.descontoTotal));
    total(18.4, QStringLiteral("A pagar ="), g.mostraAPagar ? dinheiro(d.totalLiquido) : QString(), true);
    b.texto(QRectF(0, 24, 40, 4.5), QStringLiteral("Formas de Pagamento :"), arial(8, true));
    // Fills two columns by two rows, left to right: entry 0 is at 40 and 24, entry 1 at 115 and
    // 24, entry 3 at 115 and 28.5. Four entries must be present.
    for (int i = 0; i < 4; ++i)
        b.texto(QRectF(40 + (i % 2) * 75, 24 + (i / 2) * 4.5, 75, 4.5), g.planos.at(i), arial(8));
    b.texto(QRectF(0, 35, kLargura, 5), QStringLiteral("Serviço executado por : ") + QString(60, QLatin1Char('_')),
        arial(8));
    b.texto(QRectF(0, 41, kLargura, 5),
        QStringLiteral("Aceite Cliente : Data ____/____/________     Ass : ") + QString(60, QLatin1Char('_')),
        arial(8));
    b.texto(QRectF(0, 47, kLargura, 4.5), c.rodape, arial(7), kCentro);
    return b;
}

} // namespace

RelatorioBandas Relatorio_Grafico_OS(
    const ConteudoGraficoOS& conteudo, const ConfigGraficoOS& config, const VendedorOS& vendedor, const QImage& logo)
{
    RelatorioBandas r;
    r.titulo = conteudo.titulo;
    r.margens = QRectF(10, 8, 10, 8);
    // The callbacks hold copies of the content, configuration and logo because they can be called
    // after this function has returned, when references to its arguments might no longer be valid.
    r.cabecalhoPagina
        = [conteudo, config, logo](const ContextoPagina& pg) { return cabecalho(conteudo, config, logo, pg); };
    r.bandaTitulo = [conteudo, config, vendedor] { return blocoCliente(conteudo, config, vendedor); };
    r.cabecalhoColunas = [] { return colunas(); };
    // Blank rows count as detail rows after the real ones: 12 lines with 18 blanks give 30 calls,
    // and those from index 12 on get a null line and draw only the separators.
    r.linhas = static_cast<int>(conteudo.linhas.size()) + conteudo.linhasBranco;
    r.detalhe = [conteudo, config](
                    int i) { return linhaItem(i < conteudo.linhas.size() ? &conteudo.linhas.at(i) : nullptr, config); };
    r.sumario = [conteudo, config] { return sumario(conteudo, config); };
    r.rodapePagina = [config](const ContextoPagina&) {
        Banda b;
        b.altura = 4;
        b.texto(QRectF(0, 0, kLargura, 4), config.rodapeSistema, arial(6), kCentro);
        return b;
    };
    return r;
}

void Registra_Layout_Grafico_OS()
{
    // The initialiser of a static local runs only on the first call, so later calls register
    // nothing again.
    static const bool registrado = [] {
        relatorios::Registra_Layout_Documento(kLayoutGraficoOS, &Relatorio_Grafico_OS);
        return true;
    }();
    (void)registrado;
}

} // namespace pellurix
