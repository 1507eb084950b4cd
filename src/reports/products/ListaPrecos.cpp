/*
 * Builds the price list in three steps: a statement made from the filled filter ranges, its rows
 * read and audited, and a text page composed from them. Consulta_Lista_Precos adds each condition
 * together with its bound values, AtualizalistadePreco runs the result and hands back rows only
 * when there are some and the audit line was written, and Compoe_Lista_Precos_Texto prints such
 * rows through PaginaLista. The composer opens a group heading whenever GRUPO changes between
 * neighbouring rows, so it depends on the group-first order the statement asks for.
 */
#include "reports/products/ListaPrecos.h"

#include "reports/frame/EmissaoRelatorio.h"
#include "shared/core/Erros.h"
#include "shared/estoque/Estoque.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Acentos.h"

namespace pellurix::relatorios {
namespace {

constexpr int kColunasLista = 80;
constexpr int kLinhasLista = 64;
// After a product printed on this line the list goes on on the next page.
constexpr int kUltimaLinhaProduto = 63;

// The result tells refusal from absence: an unfilled range adds nothing and gives true, a refused
// one gives false, and the caller must then drop the whole statement.
bool acrescentaFaixaInteira(ConsultaRelatorio& c, const FaixaTexto& faixa, const QString& coluna, const char* rotulo)
{
    if (!faixa.preenchida())
        return true;
    const QString nome = QString::fromUtf8(rotulo);
    const auto codigos
        = Confere_Faixa_Inteira(faixa, nome + QStringLiteral(" inicial"), nome + QStringLiteral(" final"));
    if (codigos)
        Acrescenta_Entre(c, coluna, codigos->inicial, codigos->final);
    return codigos.has_value();
}

// There is no check that could refuse a text range, hence no result to test; the ends are bound as
// trimmed text.
void acrescentaFaixaTexto(ConsultaRelatorio& c, const FaixaTexto& faixa, const QString& coluna)
{
    if (faixa.preenchida())
        Acrescenta_Entre(c, coluna, faixa.inicial.trimmed(), faixa.final.trimmed());
}

// The list's text page under composition: the line it is on, and the pieces with the accents removed.
class PaginaLista {
public:
    // The column heading is chosen once, so the first page and the later ones show the same
    // columns.
    explicit PaginaLista(bool comEstoque)
        : m_cabecalhoColunas(comEstoque
                ? QStringLiteral("Código       Nome                                       Estoque            Preço")
                : QStringLiteral("Código       Nome                                                          Preço"))
    {
        Configura_RDprint(r, kLinhasLista, 9999, kColunasLista, TamanhoPadrao::S10cpp);
    }

    // Prints on the current line without leaving it, so several pieces can share a line; the
    // caller advances linha after the last one.
    void texto(int coluna, const QString& conteudo, bool negrito = false)
    {
        FonteTexto fonte;
        fonte.negrito = negrito;
        r.imprimir(linha, coluna, Retira_Acentos(conteudo), fonte);
    }
    void numero(int coluna, const Decimal& valor, const QString& mascara)
    {
        r.imprimirNumero(linha, coluna, valor, mascara);
    }
    // Unlike texto and numero, this moves on to the next line itself.
    void regra()
    {
        texto(1, QString(kColunasLista, QLatin1Char('=')));
        ++linha;
    }
    // Takes three lines, which linhasDoGrupo in Compoe_Lista_Precos_Texto counts; a change here
    // must be made there too.
    void cabecalhoColunas()
    {
        regra();
        texto(1, m_cabecalhoColunas);
        ++linha;
        regra();
    }
    // linha has to go back to 1 together with the page, since texto and numero take their position
    // from it.
    void novaPagina()
    {
        r.novaPagina();
        linha = 1;
    }

    RelatorioTexto r;
    int linha = 1;

private:
    QString m_cabecalhoColunas;
};

} // namespace

std::optional<ConsultaRelatorio> Consulta_Lista_Precos(const FiltroListaPrecos& f, int filial)
{
    // A column name cannot be bound to a ? mark, so it is joined into the text, in the select and
    // again in the group by, where both must name the same column.
    const QString estoque = colunaEstoqueDaFilial(filial);
    ConsultaRelatorio c;
    // The joins are inner ones: a product without its group or without a row in PCO_PROD is not
    // listed. The text ends inside the where, so that later conditions can follow with "and".
    c.sql = QStringLiteral("select P.NOME as NOME_PRODUTO, P.CODIGO as CODIGO_PRODUTO, P.CODIGO_FABRICANTE, "
                           "P.CODIGO_BARRA, PC.PRECO_VENDA, P.")
        + estoque
        + QStringLiteral(" as ESTOQUE_ATUAL, G.NOME as GRUPO, G.CODIGO as CODIGO_GR "
                         "from PRODUTOS P, GR_PROD G, PCO_PROD PC "
                         "where G.CODIGO = P.CODIGO_GRUPO and PC.CODIGO_PRODUTO = P.CODIGO");
    acrescentaFaixaTexto(c, f.endereco, QStringLiteral("P.ENDERECO"));
    // The chain stops at the first refused range; the ones after it are not checked.
    if (!acrescentaFaixaInteira(c, f.fornecedor, QStringLiteral("P.CODIGO_FORNECEDOR"), "Fornecedor")
        || !acrescentaFaixaInteira(c, f.subGrupo, QStringLiteral("P.CODIGO_SUB_GRUPO"), "Sub-Grupo")
        || !acrescentaFaixaInteira(c, f.grupo, QStringLiteral("P.CODIGO_GRUPO"), "Grupo"))
        return std::nullopt;
    acrescentaFaixaTexto(c, f.pesquisa1, QStringLiteral("P.PESQUISA1"));
    acrescentaFaixaTexto(c, f.pesquisa2, QStringLiteral("P.PESQUISA2"));
    acrescentaFaixaTexto(c, f.produto, QStringLiteral("P.CODIGO"));
    if (!acrescentaFaixaInteira(c, f.grupoPreco, QStringLiteral("PC.GRUPO_DE_PRECO"), "Grupo preço"))
        return std::nullopt;
    // Any other value, such as the default 2, adds no condition on TIPO.
    if (f.somente == 0 || f.somente == 1) {
        c.sql += QStringLiteral(" and P.TIPO = ?");
        c.valores << (f.somente == 0 ? QStringLiteral("P") : QStringLiteral("S"));
    }
    if (!f.desativados)
        c.sql += QStringLiteral(" and P.DESATIVADO = 'N'");
    // Identical rows merge: a product shows once per distinct price among its price groups in range.
    c.sql += QStringLiteral(" group by P.NOME, P.CODIGO, P.CODIGO_FABRICANTE, P.CODIGO_BARRA, PC.PRECO_VENDA, P.")
        + estoque + QStringLiteral(", G.NOME, G.CODIGO order by G.NOME, P.NOME, P.CODIGO, PC.PRECO_VENDA");
    // A product priced 10.00, 10.00 and 12.00 in three price groups comes out as two rows, 10.00
    // before 12.00.
    return c;
}

std::optional<LinhasRelatorio> AtualizalistadePreco(const FiltroListaPrecos& filtro, int filial)
{
    const auto consulta = Consulta_Lista_Precos(filtro, filial);
    if (!consulta)
        return std::nullopt;
    LinhasRelatorio linhas;
    try {
        // When the read throws, the assignment does not happen and linhas stays empty, so the
        // empty test below ends that path too. Errors other than ErroBanco go on to the caller.
        linhas = Le_Linhas(*consulta);
    } catch (const ErroBanco& e) {
        ExibeMsg(e.mensagem() + QStringLiteral("|\"Erro no filtro da Lista de Preços\""),
            QStringLiteral("ERRO NO FILTRO"), MsgErro);
    }
    if (linhas.vazia()) {
        ExibeMsg(QStringLiteral("Nenhum produto foi encontrado."), QStringLiteral("LISTA DE PREÇOS"), MsgErro);
        return std::nullopt;
    }
    // Comes after the empty test, so a list without products leaves no audit line; when the audit
    // line fails, no rows are handed out.
    if (!Audita_Emissao_Relatorio(QStringLiteral("EMITIU LISTA DE PRODUTOS")))
        return std::nullopt;
    return linhas;
}

QList<LinhaFiltroLista> Filtros_Da_Lista(const FiltroListaPrecos& f)
{
    struct Rotulo {
        const FaixaTexto* faixa;
        const char* inicio;
        const char* fim;
    };
    // The entries point into f, which outlives the table. Their position here is the order of the
    // lines in the title.
    const Rotulo rotulos[] = {
        { &f.endereco, "Endereço inicial ....: ", "Endereço final ......: " },
        { &f.fornecedor, "Fornecedor inicial ..: ", "Fornecedor final ....: " },
        { &f.grupo, "Grupo inicial .......: ", "Grupo final .........: " },
        { &f.subGrupo, "Sub-Grupo inicial ...: ", "Sub-Grupo final .....: " },
        { &f.pesquisa1, "Pesquisa 1 inicial ..: ", "Pesquisa 1 final ....: " },
        { &f.pesquisa2, "Pesquisa 2 inicial ..: ", "Pesquisa 2 final ....: " },
        { &f.grupoPreco, "Grupo Preço inicial .: ", "Grupo Preço final ...: " },
        { &f.produto, "Produto inicial .....: ", "Produto final .......: " },
    };
    QList<LinhaFiltroLista> linhas;
    // Each label has 23 characters and the start value is cut or padded to 13, so the first part
    // is always 36 wide and the end labels line up. The end value is not cut.
    for (const Rotulo& r : rotulos)
        if (r.faixa->preenchida())
            linhas << LinhaFiltroLista { QString::fromUtf8(r.inicio)
                    + r.faixa->inicial.leftJustified(13, QLatin1Char(' '), true),
                QString::fromUtf8(r.fim) + r.faixa->final };
    return linhas;
}

QString Filial_Filtrada(int filial)
{
    return QStringLiteral("Filial Filtrada .....: ") + QString::number(filial) + QStringLiteral(" - ")
        + Nome_Filial(filial);
}

RelatorioTexto Compoe_Lista_Precos_Texto(
    const LinhasRelatorio& produtos, const QList<LinhaFiltroLista>& filtros, bool comEstoque)
{
    PaginaLista p(comEstoque);
    p.regra();
    p.texto(33, QStringLiteral(" Lista de Preço"), true);
    ++p.linha;
    for (const LinhaFiltroLista& f : filtros) {
        p.texto(4, f.inicio + QStringLiteral(" - ") + f.fim, true);
        ++p.linha;
    }
    constexpr int linhasDoGrupo = 5; // rule, group, rule, heading, rule
    QString grupoAnterior;
    for (int i = 0; i < produtos.quantidade(); ++i) {
        const QString grupo = produtos.texto(i, QStringLiteral("GRUPO"));
        if (i == 0 || grupo != grupoAnterior) {
            // A group's heading never ends a page without its first product.
            if (p.linha + linhasDoGrupo > kUltimaLinhaProduto)
                p.novaPagina();
            p.regra();
            p.texto(1, QStringLiteral("Grupo : "));
            p.texto(10, grupo);
            ++p.linha;
            p.cabecalhoColunas();
            grupoAnterior = grupo;
        }
        p.texto(1, produtos.texto(i, QStringLiteral("CODIGO_PRODUTO")));
        // Forty characters from column 14 end at 53, just before the stock at 54.
        p.texto(14, produtos.texto(i, QStringLiteral("NOME_PRODUTO")).left(40));
        if (comEstoque)
            p.numero(54, produtos.decimal(i, QStringLiteral("ESTOQUE_ATUAL")), QStringLiteral("#####00000"));
        // The mask is ten characters wide: from column 71 it ends at 80, the page's last column.
        p.numero(71, produtos.decimal(i, QStringLiteral("PRECO_VENDA")), QStringLiteral("###,##0.00"));
        ++p.linha;
        if (p.linha > kUltimaLinhaProduto && i + 1 < produtos.quantidade()) {
            p.novaPagina();
            // The next product's group heading, when it starts one, takes the place of the column heading.
            if (produtos.texto(i + 1, QStringLiteral("GRUPO")) == grupo)
                p.cabecalhoColunas();
        }
    }
    p.regra();
    // The report is closed before it is copied out; p and its own r end with this call.
    p.r.fechar();
    return p.r;
}

} // namespace pellurix::relatorios
