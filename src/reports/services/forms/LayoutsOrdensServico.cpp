/*
 * Builds the printed layouts of the service-order report and of two code listings, and registers
 * them in the layout catalogue. Each builder fills a ModeloListagem with columns, title labels and
 * totals, has Monta_Listagem turn it into bands, then wraps or replaces band functions to add
 * observations, a document header and closing lines. Rows and label texts arrive ready in
 * DadosLayout. The band functions keep a pointer to the rows, so the rows must outlive the report
 * built from them.
 */
#include "reports/services/forms/LayoutsOrdensServico.h"

#include "reports/frame/forms/ModeloListagem.h"
#include "reports/services/forms/LinhasDoSumario.h"
#include "shared/numeros/FormatoNumero.h"

#include <QDate>
#include <QTime>

namespace pellurix::relatorios {
namespace {

// These two serve both as catalogue names and as prefixes: a layout whose name begins with one of
// them counts as that kind, whatever follows. Changing one changes how Layouts_Ordens_Servico
// sorts the names and which rows the screen hands to the layout.
const QString kResumidoOS = QStringLiteral("OS_Resumido");
const QString kDetalhadaOS = QStringLiteral("OS_Detalhada");
constexpr qreal kLinhaOS = 4.5;

QFont fonteOS(qreal pontos, bool negrito = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// A status other than these three, an empty one included, prints as blank.
QString statusAbreviado(const QString& status)
{
    if (status == QLatin1String("A"))
        return QStringLiteral("Abert.");
    if (status == QLatin1String("Q"))
        return QStringLiteral("Quit.");
    if (status == QLatin1String("F"))
        return QStringLiteral("Fech.");
    return {};
}

// A null or unreadable date prints as blank, so an order not yet closed or paid leaves its column
// empty.
QString dataCurta(const LinhasRelatorio& l, int linha, const char* coluna)
{
    const QDate data = l.valor(linha, QString::fromLatin1(coluna)).toDate();
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yy")) : QString();
}

// Joins the issue date and the hour, as in "05/03/24 8:07"; the hour has no leading zero and is
// left off, with its space, when HORA holds no valid time.
QString abertura(const LinhasRelatorio& l, int linha)
{
    const QTime hora = l.valor(linha, QStringLiteral("HORA")).toTime();
    return dataCurta(l, linha, "DATA_EMISSAO")
        + (hora.isValid() ? QLatin1Char(' ') + hora.toString(QStringLiteral("H:mm")) : QString());
}

// The name's column is a parameter because the summary rows call it NOME and the detailed rows
// NOME_CLIENTE; the code's column is the same in both.
QString clienteOS(const LinhasRelatorio& l, int linha, const char* colunaNome)
{
    return l.texto(linha, QString::fromLatin1(colunaNome)) + QStringLiteral(" - ")
        + l.texto(linha, QStringLiteral("CODIGO_CLIENTE"));
}

// The title is read as UTF-8 because the captions passed in hold accented letters, which Latin-1
// would print wrongly.
ColunaListagem colunaOS(const char* titulo, qreal largura, ValorDaLinha valor, bool direita = false)
{
    ColunaListagem c;
    c.titulo = QString::fromUtf8(titulo);
    c.largura = largura;
    c.valor = std::move(valor);
    c.alinhamento = (direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    return c;
}

// The column is summed from the same field it prints, so its totals follow the rows shown. A
// caller that wants no total must clear soma afterwards, as detalhadaOS does for the unit value.
ColunaListagem dinheiroOS(const char* titulo, qreal largura, const char* coluna)
{
    ColunaListagem c = colunaOS(titulo, largura, campoDinheiro(QString::fromLatin1(coluna)), true);
    c.soma = somaDe(QString::fromLatin1(coluna));
    return c;
}

// Adds as Decimal, so no cents are lost to binary rounding.
Decimal somaColunaOS(const LinhasRelatorio& l, const char* coluna)
{
    Decimal total;
    for (int i = 0; i < l.quantidade(); ++i)
        total += l.decimal(i, QString::fromLatin1(coluna));
    return total;
}

// With both texts empty the result is empty, which tells the callers to add no line. With just one
// filled, both captions still print.
QString observacoes(const LinhasRelatorio& l, int linha)
{
    const QString o1 = l.texto(linha, QStringLiteral("OBSERV1"));
    const QString o2 = l.texto(linha, QStringLiteral("OBSERV2"));
    if (o1.isEmpty() && o2.isEmpty())
        return {};
    return QStringLiteral("Observ. 1: ") + o1 + QStringLiteral("   Observ. 2: ") + o2;
}

// These names must match the keys the screen inserts in DadosLayout::rotulos.
QStringList titulosOS()
{
    return { QStringLiteral("LPeriodo"), QStringLiteral("Cliente"), QStringLiteral("Tecnico"),
        QStringLiteral("Andamento"), QStringLiteral("Local") };
}

// The title labels with their captions, as the layouts print them.
DadosLayout comLegendas(DadosLayout d)
{
    // The data came in by value, so the caller's labels stay as they were. Each caption is put in
    // front of the present text, so running this twice on the same data would print the captions
    // twice. LPeriodo is not in the list because its text already comes with its wording.
    const QList<std::pair<QString, QString>> legendas { { QStringLiteral("Cliente"), QStringLiteral("Cliente  : ") },
        { QStringLiteral("Tecnico"), QStringLiteral("Tecnico : ") },
        { QStringLiteral("Andamento"), QStringLiteral("Andam. OS : ") },
        { QStringLiteral("Local"), QStringLiteral("Local OS : ") } };
    for (const auto& [rotulo, legenda] : legendas)
        d.rotulos.insert(rotulo, legenda + d.rotulo(rotulo));
    return d;
}

RelatorioBandas resumoOS(const DadosLayout& dados)
{
    const DadosLayout d = comLegendas(dados);
    ModeloListagem m;
    m.titulo = QStringLiteral("Posição de O.S. Resumido");
    m.rotulos = titulosOS();
    // The ten widths add up to 204, which is the 216 mm page less the two side margins of 6 set
    // below. Widening one column means narrowing another.
    m.colunas = { colunaOS("Nr O.S", 22, campo(QStringLiteral("CHAVEPERS"))),
        colunaOS("Nr Doc.", 14, campo(QStringLiteral("NR_PED_ORC_OS_INFORMADO"))), colunaOS("Abertura", 20, abertura),
        colunaOS("Fecham.", 14, [](const LinhasRelatorio& l, int i) { return dataCurta(l, i, "DATA_FECHAMENTO"); }),
        colunaOS("Quitação", 14, [](const LinhasRelatorio& l, int i) { return dataCurta(l, i, "DATA_QUITACAO"); }),
        colunaOS("Cliente", 50, [](const LinhasRelatorio& l, int i) { return clienteOS(l, i, "NOME"); }),
        colunaOS("Status", 10,
            [](const LinhasRelatorio& l, int i) { return statusAbreviado(l.texto(i, QStringLiteral("STATUS"))); }),
        dinheiroOS("Vr. Prod.", 20, "TOTAL_PRODUTOS"), dinheiroOS("Vr. Serv.", 20, "TOTAL_SERVICOS"),
        dinheiroOS("Total Líq.", 20, "TOTAL") };
    m.rotuloTotais = QStringLiteral("Totais Gerais >>>");
    RelatorioBandas r = Monta_Listagem(m, d);
    r.margens = QRectF(6, 6, 6, 6);
    r.tamanhoPagina = QPageSize(QSizeF(216, 279), QPageSize::Millimeter);
    // Each document's observations on a line of their own under it.
    const LinhasRelatorio* linhas = d.linhas;
    // The original detail function is copied before r.detalhe is replaced, so the new one can call
    // it and draw below what it drew. Capturing r itself would make the function call itself
    // without end.
    const auto detalhe = r.detalhe;
    const qreal largura = r.larguraUtil();
    r.detalhe = [detalhe, linhas, largura](int linha) {
        Banda b = detalhe(linha);
        const QString obs = observacoes(*linhas, linha);
        if (!obs.isEmpty()) {
            // The text starts at the band's present height and the height then grows by the same
            // line. Without that growth the next row would print over the observations.
            b.texto(QRectF(22, b.altura, largura - 22, kLinhaOS), obs, fonteOS(7));
            b.altura += kLinhaOS;
        }
        return b;
    };
    // The totals line is worked out now, while the layout is built, and stored as finished text.
    // Texts that come empty, such as a generic-product line with nothing to say, are dropped by
    // Acrescenta_Linhas_Sumario.
    const LinhasRelatorio& l = *d.linhas;
    Acrescenta_Linhas_Sumario(r,
        { d.rotulo(QStringLiteral("ProdutoGenerico")),
            d.rotulo(QStringLiteral("RotuloProdutos")) + QLatin1Char(' ')
                + Formata_Dinheiro(somaColunaOS(l, "TOTAL_PRODUTOS")) + QStringLiteral("    ")
                + d.rotulo(QStringLiteral("RotuloServicos")) + QLatin1Char(' ')
                + Formata_Dinheiro(somaColunaOS(l, "TOTAL_SERVICOS")) + QStringLiteral("    Soma ..: ")
                + Formata_Dinheiro(somaColunaOS(l, "TOTAL")),
            QStringLiteral("Lucro dos produtos .......: ") + d.rotulo(QStringLiteral("Lucro")),
            d.rotulo(QStringLiteral("Rodape")) });
    return r;
}

RelatorioBandas detalhadaOS(const DadosLayout& dados)
{
    const DadosLayout d = comLegendas(dados);
    ModeloListagem m;
    m.titulo = QStringLiteral("Posição de O.S. - Detalhada");
    m.rotulos = titulosOS();
    m.colunas = { colunaOS("T/V.:", 14, campoComZeros(QStringLiteral("VTECNICOVENDEDOR"), 3)),
        colunaOS("Cód.:", 26, campo(QStringLiteral("VCODIGO_ITEM"))),
        colunaOS("Descr.:", 80, campo(QStringLiteral("VNOME_ITEM"))),
        colunaOS(
            "Qtde.:", 16,
            [](const LinhasRelatorio& l, int i) {
                return formatarComMascara(l.decimal(i, QStringLiteral("VQTDE_ITEM")), QStringLiteral("0.0"));
            },
            true),
        dinheiroOS("Vr. Unit.:", 24, "VR_ITEM_UNIT"), dinheiroOS("Vr. Total.:", 24, "VVALOR_TOTAL_ITEM") };
    // Index 4 is "Vr. Unit.:", counting from zero; a column put before it shifts the index.
    m.colunas[4].soma = nullptr; // unit values are not added up
    // Rows are grouped by document key, which relies on the detailed rows arriving ordered by that
    // key. The group footer then gives each document's item total.
    m.chaveGrupo = campo(QStringLiteral("CHAVE_TABELA"));
    m.rodapeGrupo = [](const LinhasRelatorio&, int) { return QStringLiteral("Total dos itens >>>"); };
    m.manterGrupoJunto = true;
    m.rotuloTotais = QStringLiteral("Total Geral >>>");
    m.contaRegistros = false;
    RelatorioBandas r = Monta_Listagem(m, d);
    r.margens = QRectF(6.35, 6.35, 6.35, 6.35);
    r.tamanhoPagina = QPageSize(QSizeF(216, 279), QPageSize::Millimeter);
    const LinhasRelatorio* linhas = d.linhas;
    const qreal largura = r.larguraUtil();
    // The document's header: number, dates, client and status, then its observations.
    r.grupos[0].cabecalho = [linhas, largura](int linha) {
        const LinhasRelatorio& l = *linhas;
        Banda b;
        const QString cabecalho = QStringLiteral("Nr O.S: ") + l.texto(linha, QStringLiteral("CHAVEPERS"))
            + QStringLiteral("   Nr Doc.: ") + l.texto(linha, QStringLiteral("NR_PED_ORC_OS_INFORMADO"))
            + QStringLiteral("   Abertura: ") + abertura(l, linha) + QStringLiteral("   Fecham.: ")
            + dataCurta(l, linha, "DATA_FECHAMENTO") + QStringLiteral("   Quitação: ")
            + dataCurta(l, linha, "DATA_QUITACAO") + QStringLiteral("   Cliente: ")
            + clienteOS(l, linha, "NOME_CLIENTE") + QStringLiteral("   Status: ")
            + statusAbreviado(l.texto(linha, QStringLiteral("STATUS")));
        b.texto(QRectF(0, 1, largura, kLinhaOS), cabecalho, fonteOS(8, true));
        // The height is 6 for the header alone (4.5 plus 1.5) and 10.5 when the observations take
        // a second line.
        b.altura = kLinhaOS + 1.5;
        const QString obs = observacoes(l, linha);
        if (!obs.isEmpty()) {
            b.texto(QRectF(0, b.altura, largura, kLinhaOS), obs, fonteOS(7));
            b.altura += kLinhaOS;
        }
        return b;
    };
    Acrescenta_Linhas_Sumario(r,
        { d.rotulo(QStringLiteral("ProdutoGenerico")),
            QStringLiteral("Lucro dos produtos .: ") + d.rotulo(QStringLiteral("Lucro")),
            d.rotulo(QStringLiteral("Rodape")) });
    return r;
}

// The two listings: their title lines, the rows and the maker's footer line.
RelatorioBandas listagemServicoOS(const DadosLayout& d, const char* titulo, QList<ColunaListagem> colunas)
{
    ModeloListagem m;
    m.titulo = QString::fromUtf8(titulo);
    // The listing screen inserts its two range titles under these same names.
    m.rotulos = { QStringLiteral("ppTitulo1"), QStringLiteral("ppTitulo2") };
    m.colunas = std::move(colunas);
    RelatorioBandas r = Monta_Listagem(m, d);
    Acrescenta_Linhas_Sumario(r, { d.rotulo(QStringLiteral("RodapeQuorvan")) });
    return r;
}

} // namespace

// Must run before Layouts_Ordens_Servico is asked for names, as the report screen's constructor
// does. The listing layouts reach their screens through the catalogue too, by name prefix.
void registrarLayoutsOrdensServico()
{
    Registra_Layout(kResumidoOS, &resumoOS);
    Registra_Layout(kDetalhadaOS, &detalhadaOS);
    Registra_Layout(QStringLiteral("Listagem_Servicos"), [](const DadosLayout& d) {
        return listagemServicoOS(d, "Listagem de Serviços",
            { colunaOS("Código", 20, campo(QStringLiteral("CODIGO"))),
                colunaOS("Descrição", 110, campo(QStringLiteral("DESCRICAO"))),
                colunaOS("Valor", 30, campoDinheiro(QStringLiteral("VALOR")), true) });
    });
    Registra_Layout(QStringLiteral("Listagem_AndamentoOS"), [](const DadosLayout& d) {
        return listagemServicoOS(d, "Listagem de Andamentos de O.S.",
            { colunaOS("Código", 20, campo(QStringLiteral("CODIGO"))),
                colunaOS("Nome", 110, campo(QStringLiteral("NOME"))),
                colunaOS("Abreviatura", 40, campo(QStringLiteral("ABREVIATURA"))) });
    });
}

// The summary style offers the detailed layouts as well, so the style alone doesn't tell which
// rows a layout needs; Layout_Detalhado_OS does.
QStringList Layouts_Ordens_Servico(bool detalhado)
{
    if (detalhado)
        return Layouts_Do_Prefixo(kDetalhadaOS);
    // The "OS" prefix also names the order's own print, which lays out one document and not these rows. The
    // summary's own layouts come first, so that the style's first choice is one of them.
    QStringList resumos, detalhadas;
    // A name that begins with "OS" but with neither of the two prefixes falls through both tests
    // and is left out.
    for (const QString& nome : Layouts_Do_Prefixo(QStringLiteral("OS")))
        if (nome.startsWith(kResumidoOS, Qt::CaseInsensitive))
            resumos << nome;
        else if (Layout_Detalhado_OS(nome))
            detalhadas << nome;
    return resumos + detalhadas;
}

// The screen uses this to choose between summary and detailed rows. Letter case is ignored, and so
// is whatever follows the prefix.
bool Layout_Detalhado_OS(const QString& nome)
{
    return nome.startsWith(kDetalhadaOS, Qt::CaseInsensitive);
}

} // namespace pellurix::relatorios
