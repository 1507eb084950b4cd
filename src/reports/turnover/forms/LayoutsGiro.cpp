/*
 * Turns the rows and labels of a sales-turnover report into printable bands. registrarLayoutsGiro
 * puts builders in the catalogue by model name. Each one takes title, label lines and orientation
 * from modeloGiro, adds its columns and, where needed, a group, then hands the model to
 * Monta_Listagem. Products, sellers and NFS-e have their own builders, while the remaining kinds
 * here are entries of kLayoutsSimplesGiro drawn by layoutSimples. Columns are bound to the rows by
 * name, and group sums rely on rows of one key standing together.
 */
#include "reports/turnover/forms/LayoutsGiro.h"

#include "reports/frame/forms/ModeloListagem.h"
#include "reports/turnover/SaidaGiro.h"

#include <vector>

namespace pellurix::relatorios {
namespace {

constexpr auto kDireitaGiro = Qt::AlignRight | Qt::AlignVCenter;

// How a column is aligned and formatted. Dinheiro and Total both go through colunaDinheiro and
// differ only in its last argument. "Margem %" and "Aliq. %" take Dinheiro, since percentages of
// separate rows do not add up to a meaningful total.
enum class FormaGiro { Texto, Numero, Dinheiro, Total };

// One column as written in the tables below. The pointers are not owned and refer to string
// literals; colunaGiro copies them into QStrings. An entry with only three values, such as {
// "Produto", 75, "NOME" }, is Texto.
struct ColunaGiro {
    const char* titulo;
    qreal largura;
    const char* coluna;
    FormaGiro forma = FormaGiro::Texto;
};

ColunaListagem colunaGiro(const ColunaGiro& c)
{
    // The heading may carry accents, so it is read as UTF-8; the column name is plain ASCII and
    // must match the name in the rows.
    const QString titulo = QString::fromUtf8(c.titulo);
    const QString coluna = QString::fromLatin1(c.coluna);
    // There is no default branch, so a compiler can warn when a new FormaGiro value is left
    // unhandled. Texto leaves the switch for the plain return below.
    switch (c.forma) {
    case FormaGiro::Numero:
        return colunaDoCampo(titulo, c.largura, coluna, kDireitaGiro);
    case FormaGiro::Dinheiro:
        return colunaDinheiro(titulo, c.largura, coluna, false);
    case FormaGiro::Total:
        return colunaDinheiro(titulo, c.largura, coluna, true);
    case FormaGiro::Texto:
        break;
    }
    return colunaDoCampo(titulo, c.largura, coluna);
}

QList<ColunaListagem> colunasGiro(const std::vector<ColunaGiro>& colunas)
{
    QList<ColunaListagem> r;
    for (const ColunaGiro& c : colunas)
        r << colunaGiro(c);
    return r;
}

// The frame every kind shares: the title label's text, the period, filter and generic-product lines under it,
// the footer at the foot of each page.
ModeloListagem modeloGiro(TipoGiro tipo, const DadosLayout& d, bool paisagem)
{
    // The title is resolved to its text here: the label's own text wins, and the kind's built-in
    // title stands in when that comes back empty.
    const SaidaDoTipoGiro* s = Saida_Do_Tipo_Giro(tipo);
    ModeloListagem m;
    m.titulo = d.rotulo(QLatin1String(s->rotuloTitulo));
    if (m.titulo.isEmpty())
        m.titulo = QString::fromUtf8(s->titulo);
    // Unlike the title, these lines and the footer are stored as label names, not as text. A null
    // name means the kind has no such line. The order of the appends is the order of the list:
    // period, filters, generic product.
    if (s->rotuloPeriodo)
        m.rotulos << QLatin1String(s->rotuloPeriodo);
    for (const auto& filtro : Rotulos_Filtro_Giro(tipo))
        m.rotulos << filtro.second;
    if (s->rotuloGenerico)
        m.rotulos << QLatin1String(s->rotuloGenerico);
    if (s->rotuloRodape)
        m.rodape = QLatin1String(s->rotuloRodape);
    m.paisagem = paisagem;
    return m;
}

// Builds a function that fills "%1", "%2" and so on from the named columns of a row. QString::arg
// replaces the lowest-numbered marker still left, so the columns must be listed in marker order:
// "Vendedor: %1 - %2" with CODFUNCIONA and VENDEDOR gives the code first, then the name.
ValorDaLinha textoComCampos(const QString& formato, const QStringList& colunas)
{
    // Format and columns are captured by value because the function runs later, when the builder's
    // locals are gone.
    return [formato, colunas](const LinhasRelatorio& l, int linha) {
        QString texto = formato;
        for (const QString& c : colunas)
            texto = texto.arg(l.texto(linha, c));
        return texto;
    };
}

// Splits the listing into groups by the column `chave`. The header and footer functions each
// receive the rows and a row number; the footers here treat that number as the last row of the
// group.
void agrupa(ModeloListagem& m, const char* chave, ValorDaLinha titulo, ValorDaLinha rodape)
{
    m.chaveGrupo = campo(QString::fromLatin1(chave));
    m.tituloGrupo = std::move(titulo);
    m.rodapeGrupo = std::move(rodape);
}

// Σ of a column over the rows of the group that ends at `ultima` (rows of one key follow each other).
Decimal somaDoGrupo(const LinhasRelatorio& l, int ultima, const QString& chave, const QString& coluna)
{
    Decimal total;
    const QString valor = l.texto(ultima, chave);
    // Walks backwards until the key changes or the first row is passed. With keys 7, 7, 9, 9, 9
    // and `ultima` 4 it adds rows 4, 3 and 2 and stops at row 1. Rows of the same key further up,
    // past another key, would not be counted.
    for (int i = ultima; i >= 0 && l.texto(i, chave) == valor; --i)
        total += l.decimal(i, coluna);
    return total;
}

Decimal somaDaColuna(const LinhasRelatorio& l, const QString& coluna)
{
    Decimal total;
    for (int i = 0; i < l.quantidade(); ++i)
        total += l.decimal(i, coluna);
    return total;
}

// Serves both product models; `agrupado` only adds the group header and footer. The five fixed
// columns take 163 of width and the four optional ones 94 more, 257 in all, on a landscape page.
RelatorioBandas layoutProduto(const DadosLayout& d, bool agrupado)
{
    ModeloListagem m = modeloGiro(TipoGiro::Produto, d, true);
    // A missing option reads as an empty map and a missing member as false, so an optional column
    // appears only when the caller explicitly allows it.
    const QVariantMap colunas = d.opcoes.value(QStringLiteral("colunas")).toMap();
    const auto mostra = [&](const char* membro) { return colunas.value(QLatin1String(membro)).toBool(); };
    m.colunas = colunasGiro({ { "Código", 22, "CODIGO" }, { "Produto", 75, "NOME" },
        { "Qtde", 18, "QTDE", FormaGiro::Numero }, { "Total venda", 26, "TOTAL_VENDA", FormaGiro::Total },
        { "Desconto", 22, "DESCONTO", FormaGiro::Total } });
    // The heading follows the cost type chosen on the screen: 1 gives "Custo médio", any other
    // value "Custo". The column read is TOTAL_CUSTO either way.
    if (mostra("ColTotalCusto"))
        m.colunas << colunaGiro({ d.opcoes.value(QStringLiteral("tipoCusto")).toInt() == 1 ? "Custo médio" : "Custo",
            26, "TOTAL_CUSTO", FormaGiro::Total });
    if (mostra("ColMargemLucro"))
        m.colunas << colunaGiro({ "Margem %", 20, "MARGEM_LUCRO", FormaGiro::Dinheiro });
    if (mostra("ColLucro"))
        m.colunas << colunaGiro({ "Lucro", 26, "LUCRO", FormaGiro::Total });
    if (mostra("ColEstoqueAtual"))
        m.colunas << colunaGiro({ "Estoque Atual", 22, "ESTOQUE_ATUAL", FormaGiro::Numero });
    // The margins of the totals go with the cost column: both tell what the products cost.
    const bool margem = mostra("ColTotalCusto");
    const LinhasRelatorio* linhas = d.linhas;
    // The overall margin is worked out from the summed sales and summed cost, not from the
    // MARGEM_LUCRO of the rows, which would give small and large sales the same weight. Without
    // rows the label keeps its default.
    if (margem && linhas)
        m.rotuloTotais = QStringLiteral("Totais    Margem: ")
            + Margem_Sobre_Custo(somaDaColuna(*linhas, QStringLiteral("TOTAL_VENDA")),
                somaDaColuna(*linhas, QStringLiteral("TOTAL_CUSTO")));
    // Groups are told apart by CODIGO_GRUPO while GRUPO is only the text shown, so two groups with
    // the same name stay separate. `margem` is captured by value because the footer runs after
    // this function has returned.
    if (agrupado)
        agrupa(m, "CODIGO_GRUPO", textoComCampos(QStringLiteral("Grupo: %1"), { QStringLiteral("GRUPO") }),
            [margem](const LinhasRelatorio& l, int ultima) {
                QString texto = QStringLiteral("Total do grupo ") + l.texto(ultima, QStringLiteral("GRUPO"));
                if (margem)
                    texto += QStringLiteral("    Margem: ")
                        + Margem_Sobre_Custo(somaDoGrupo(l, ultima, QStringLiteral("CODIGO_GRUPO"),
                                                 QStringLiteral("TOTAL_VENDA")),
                            somaDoGrupo(l, ultima, QStringLiteral("CODIGO_GRUPO"), QStringLiteral("TOTAL_CUSTO")));
                return texto;
            });
    RelatorioBandas r = Monta_Listagem(m, d);
    // The pointer form of any_cast gives null, instead of throwing, when the document is empty or
    // holds another type. The type must match exactly, so the caller has to store a pointer to
    // const. The section is added only if that pointer is set and has rows.
    const LinhasRelatorio* const* naoVendidos = std::any_cast<const LinhasRelatorio*>(&d.documento);
    if (naoVendidos && *naoVendidos && !(*naoVendidos)->vazia()) {
        ModeloListagem n;
        n.colunas = colunasGiro({ { "Código", 22, "CODIGO" }, { "Produto", 100, "NOME" },
            { "Estoque", 22, "ESTOQUE", FormaGiro::Numero } });
        DadosLayout dn;
        // The second listing gets a fresh DadosLayout holding only its rows, so none of the main
        // report's labels or options reach it.
        dn.linhas = *naoVendidos;
        SecaoBandas secao = Monta_Listagem(n, dn);
        const qreal largura = r.larguraUtil();
        // The width is taken from the main report beforehand and captured by value, so the heading
        // does not depend on `r`, which is gone by the time the band is drawn.
        secao.bandaTitulo = [largura] {
            Banda b;
            QFont f(QStringLiteral("Arial"));
            f.setPointSizeF(10);
            f.setBold(true);
            b.texto(QRectF(0, 3, largura, 6), QStringLiteral("Produtos não vendidos no período"), f);
            b.altura = 10;
            return b;
        };
        r.secoes << secao;
    }
    return r;
}

RelatorioBandas layoutVendedor(const DadosLayout& d)
{
    ModeloListagem m = modeloGiro(TipoGiro::Vendedor, d, false);
    m.colunas = colunasGiro({ { "Plano de pagamento", 80, "PLANO" },
        { "Valor líquido", 32, "VALORLIQUIDO", FormaGiro::Total }, { "Aliq. %", 20, "ALIQ_COMIS", FormaGiro::Dinheiro },
        { "Comissão", 30, "COMISSAO", FormaGiro::Total } });
    // FRETE_VENDEDOR is not a column of the query: acrescentaFreteDosVendedores adds it to the
    // rows before the layout is built. The total below likewise needs the label "FreteVendedores"
    // set by the screen.
    agrupa(m, "CODFUNCIONA",
        textoComCampos(QStringLiteral("Vendedor: %1 - %2"), { QStringLiteral("CODFUNCIONA"), QStringLiteral("VENDEDOR") }),
        textoComCampos(QStringLiteral("Total do vendedor    Frete: %1"), { QStringLiteral("FRETE_VENDEDOR") }));
    m.rotuloTotais = QStringLiteral("Totais    Frete: ") + d.rotulo(QStringLiteral("FreteVendedores"));
    return Monta_Listagem(m, d);
}

RelatorioBandas layoutNFSe(const DadosLayout& d)
{
    ModeloListagem m = modeloGiro(TipoGiro::NFSe, d, true);
    m.colunas = colunasGiro({ { "Data", 20, "DT_EMI" }, { "NF", 15, "NR_NF", FormaGiro::Numero },
        { "Vendedor", 40, "VENDEDOR" }, { "Cliente", 45, "CLIENTE" }, { "Status", 22, "STATUS" },
        { "Serviço", 45, "SERV_DESC" }, { "Vr. Serviço", 22, "VALOR_SERV", FormaGiro::Total },
        { "Desc.", 20, "VALOR_DESC", FormaGiro::Total }, { "Ret.", 20, "VALOR_RET", FormaGiro::Total },
        { "Vr. NF", 22, "VALOR_NF", FormaGiro::Total } });
    // The label, when filled, replaces the heading of the first column, so the date column must
    // stay at index 0.
    if (const QString data = d.rotulo(QStringLiteral("ppLabel191")); !data.isEmpty())
        m.colunas[0].titulo = data;
    return Monta_Listagem(m, d);
}

// The kinds that are one table of columns, some grouped.
struct LayoutSimplesGiro {
    TipoGiro tipo;
    bool paisagem;
    std::vector<ColunaGiro> colunas;
    // Null means no grouping, and the three members after it are then not read. When it is set,
    // the title needs as many markers as camposTitulo has names.
    const char* chaveGrupo = nullptr;
    const char* tituloGrupo = nullptr; // "%1" .. with the columns below
    std::vector<const char*> camposTitulo = {};
    const char* rodapeGrupo = nullptr;
};

RelatorioBandas layoutSimples(const LayoutSimplesGiro& l, const DadosLayout& d)
{
    ModeloListagem m = modeloGiro(l.tipo, d, l.paisagem);
    m.colunas = colunasGiro(l.colunas);
    if (l.chaveGrupo) {
        QStringList campos;
        for (const char* c : l.camposTitulo)
            campos << QString::fromLatin1(c);
        // Converted once here and captured by value: the footer is the same fixed text for every
        // group, whatever its rows.
        const QString rodape = QString::fromUtf8(l.rodapeGrupo);
        agrupa(m, l.chaveGrupo, textoComCampos(QString::fromUtf8(l.tituloGrupo), campos),
            [rodape](const LinhasRelatorio&, int) { return rodape; });
    }
    return Monta_Listagem(m, d);
}

// The widths of the portrait entries add up to at most 185 (VenBxCusto) and those of the landscape
// ones to at most 242 (CliRank); a column added to an entry has to keep the page width in mind.
const LayoutSimplesGiro kLayoutsSimplesGiro[] = {
    { TipoGiro::Documento, true,
        { { "Documento", 25, "CHAVE_VENDA_COMP" }, { "Emissão", 18, "DATA_EMISSAO" }, { "Quitação", 18, "DATA_QUITACAO" },
            { "Cliente", 60, "CLIENTE" }, { "Vendedor", 35, "NOME_VENDEDOR" },
            { "Frete", 20, "VR_FRETE", FormaGiro::Total }, { "Desconto", 20, "DESC_VALOR_TOTAL", FormaGiro::Total },
            { "Comissão", 20, "VALOR_COMISSAO", FormaGiro::Total },
            { "Líquido", 25, "VR_TOTAL_LIQUIDO", FormaGiro::Total } } },
    { TipoGiro::Detalhada, true,
        { { "Nr.", 25, "NUMERO" }, { "Data", 18, "DATA" }, { "Produto", 85, "PRODUTO" },
            { "Qtde", 18, "QTDE", FormaGiro::Numero }, { "Unitário", 28, "VALOR_UNITARIO", FormaGiro::Numero },
            { "Desconto", 22, "DESCONTO", FormaGiro::Total }, { "Total", 26, "VALORTOTAL", FormaGiro::Total } },
        "CODIGO_CLIENTE", "Cliente: %1 - %2", { "CODIGO_CLIENTE", "NOMECLIENTE" }, "Total do cliente" },
    { TipoGiro::Plano, false,
        { { "Código", 18, "CODIGO_PLANO" }, { "Plano de pagamento", 90, "PLANO" },
            { "Valor", 32, "VALOR_VENDA", FormaGiro::Total } } },
    { TipoGiro::Fornecedor, false,
        { { "Código", 18, "CODIGO" }, { "Fornecedor", 100, "NOME_FORNECEDOR" },
            { "Valor", 32, "VALOR", FormaGiro::Total } } },
    { TipoGiro::Grupo, false,
        { { "Código", 18, "CODIGO" }, { "Grupo", 80, "NOME_GRUPO" }, { "Qtde", 20, "QTDE", FormaGiro::Numero },
            { "Lucro", 30, "LUCRO", FormaGiro::Total }, { "Valor", 32, "VALOR", FormaGiro::Total } } },
    { TipoGiro::GrupoCli, false,
        { { "Código", 18, "CODIGO" }, { "Grupo de clientes", 90, "NOME_GRUPO" },
            { "Lucro", 30, "LUCRO", FormaGiro::Total }, { "Valor", 32, "VALOR", FormaGiro::Total } } },
    { TipoGiro::SubGrupo, false,
        { { "Código", 18, "CODIGO" }, { "Sub-grupo", 90, "NOME_SUBGRUPO" }, { "Qtde", 20, "QTDE", FormaGiro::Numero },
            { "Valor", 32, "VALOR", FormaGiro::Total } } },
    { TipoGiro::Espelho, false,
        { { "Produto", 85, "NOME_PRODUTO" }, { "Qtde", 18, "QTDE", FormaGiro::Numero },
            { "Unitário", 26, "VALOR_UNITARIO", FormaGiro::Dinheiro }, { "Desconto", 24, "DESCONTO", FormaGiro::Total },
            { "Total", 26, "VALOR_TOTAL", FormaGiro::Total } },
        "NUMERO", "Pedido %1 - %2 - %3 - Vendedor: %4", { "NUMERO", "DATA", "NOME_CLIENTE", "NOME_VENDEDOR" },
        "Total do pedido" },
    { TipoGiro::VenBxCusto, false,
        { { "Código", 22, "COD_PRODUTO" }, { "Produto", 70, "NOME_PRODUTO" },
            { "Qtde", 15, "QUANTIDADE", FormaGiro::Numero }, { "Pr. Vendido", 26, "PR_VENDIDO_UNIT", FormaGiro::Dinheiro },
            { "Pr. Custo", 26, "PR_CUSTO_UNIT", FormaGiro::Dinheiro },
            { "Diferença", 26, "VALOR_DIFERENCA", FormaGiro::Total } } },
    { TipoGiro::CliRank, true,
        { { "Código", 15, "CODIGO_CLIENTE" }, { "Cliente", 70, "CLIENTE" }, { "CPF/CNPJ", 35, "CGC_CPF" },
            { "Fone", 28, "FONE1" }, { "Desconto", 22, "DESC_VALOR_TOTAL", FormaGiro::Total },
            { "Frete", 22, "VR_FRETE", FormaGiro::Total }, { "Acréscimo", 22, "ACRESCIMO", FormaGiro::Total },
            { "Líquido", 28, "VR_TOTAL_LIQUIDO", FormaGiro::Total } } },
};

// The model name is the kind's prefix, so the names registered here and the prefix the screen
// lists by come from the same table.
QString nomeDoModelo(TipoGiro tipo)
{
    return QLatin1String(Saida_Do_Tipo_Giro(tipo)->prefixoModelo);
}

} // namespace

void registrarLayoutsGiro()
{
    Registra_Layout(nomeDoModelo(TipoGiro::Produto), [](const DadosLayout& d) { return layoutProduto(d, false); });
    // The suffix keeps the prefix intact, so the grouped variant is listed under the same kind as
    // the plain one.
    Registra_Layout(nomeDoModelo(TipoGiro::Produto) + QStringLiteral("_grupo"),
        [](const DadosLayout& d) { return layoutProduto(d, true); });
    Registra_Layout(nomeDoModelo(TipoGiro::Vendedor), &layoutVendedor);
    Registra_Layout(nomeDoModelo(TipoGiro::NFSe), &layoutNFSe);
    // Capturing `l` by reference is valid because it names an element of a namespace-level array,
    // which outlives this loop. Over a local or temporary list the registered builders would be
    // left with dangling references.
    for (const LayoutSimplesGiro& l : kLayoutsSimplesGiro)
        Registra_Layout(nomeDoModelo(l.tipo), [&l](const DadosLayout& d) { return layoutSimples(l, d); });
}

} // namespace pellurix::relatorios
