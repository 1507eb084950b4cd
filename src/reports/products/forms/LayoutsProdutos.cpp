/*
 * Describes the printed layouts of the product reports as column models and registers each under a
 * name. Small builders make text, money and quantity columns that read a row by column name, so a
 * name here must match one in the report's statement. Most layouts are fixed models that
 * comoRotina wraps into a routine; the price list builds its model on each run, because its
 * columns depend on the options that come with the data. registrarLayoutsProdutos performs all the
 * registrations and has to run before a layout is asked for by name.
 */
#include "reports/products/forms/LayoutsProdutos.h"

#include "reports/frame/forms/ModeloListagem.h"
#include "reports/products/FiltrosProdutos.h"
#include "shared/numeros/FormatoNumero.h"

namespace pellurix::relatorios {
namespace {

// An alignment passed to colunaProd replaces the default as a whole, so both constants carry the
// vertical centring as well.
constexpr auto kEsquerdaProd = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto kDireitaProd = Qt::AlignRight | Qt::AlignVCenter;

// Sets no soma: a column made with this alone has no total function until the caller adds one.
ColunaListagem colunaProd(
    const char* titulo, qreal largura, ValorDaLinha valor, Qt::Alignment alinhamento = kEsquerdaProd)
{
    ColunaListagem c;
    c.titulo = QString::fromUtf8(titulo);
    c.largura = largura;
    c.valor = std::move(valor);
    c.alinhamento = alinhamento;
    return c;
}

// Money to the cent, totalled from the same cents the rows show.
ColunaListagem dinheiroProd(const char* titulo, qreal largura, const char* coluna)
{
    // Both lambdas keep their own copy of the name, as they are called after this function has
    // returned.
    const QString nome = QString::fromLatin1(coluna);
    ColunaListagem c = colunaProd(
        titulo, largura,
        [nome](const LinhasRelatorio& l, int linha) {
            // A null prints as an empty cell instead of a zero amount.
            return l.valor(linha, nome).isNull() ? QString() : Formata_Dinheiro(Centavos(l.decimal(linha, nome)));
        },
        kDireitaProd);
    // Rows of 1.004 and 1.004 show 1.00 each and total 2.00; adding the unrounded values would
    // give 2.008, which no longer agrees with the rows.
    c.soma = [nome](const LinhasRelatorio& l, int linha) { return Centavos(l.decimal(linha, nome)); };
    return c;
}

// comSinal puts a plus before positive amounts, and soma = false leaves the column without a
// total, for figures such as a stock level that are shown but not added up.
ColunaListagem quantidadeProd(
    const char* titulo, qreal largura, const char* coluna, bool comSinal = false, bool soma = true)
{
    const QString nome = QString::fromLatin1(coluna);
    ColunaListagem c = colunaProd(
        titulo, largura,
        [nome, comSinal](
            const LinhasRelatorio& l, int linha) { return Texto_Quantidade(l.decimal(linha, nome), comSinal); },
        kDireitaProd);
    if (soma) {
        c.soma = somaDe(nome);
        // The total goes through the same formatting as the cells, so sign and decimals follow one
        // rule.
        c.formataSoma = [comSinal](const Decimal& total) { return Texto_Quantidade(total, comSinal); };
    }
    return c;
}

// The model is captured by value: the callers build it as a local variable, which is gone by the
// time the routine runs.
RotinaLayout comoRotina(const ModeloListagem& m)
{
    return [m](const DadosLayout& d) { return Monta_Listagem(m, d); };
}

// Takes name and stock from the row it is given, so the rows must carry ESTOQUE_ATUAL beside the
// movements.
ValorDaLinha produtoEEstoque()
{
    return [](const LinhasRelatorio& l, int linha) {
        return QStringLiteral("Produto      : ") + l.texto(linha, QStringLiteral("NOME_PRODUTO"))
            + QStringLiteral("     Estoq Atual : ")
            + Texto_Quantidade(l.decimal(linha, QStringLiteral("ESTOQUE_ATUAL")));
    };
}

void registraGiroAnalitico()
{
    ModeloListagem resumido;
    resumido.titulo = QStringLiteral("Giro analítico de produtos");
    resumido.rotulos = { QStringLiteral("C_Periodo") };
    resumido.colunas = { colunaProd("Data", 20, campo(QStringLiteral("DATA"))),
        quantidadeProd("Compra Qtde", 21, "QTDE_COMPRA"), dinheiroProd("Compra Valor", 24, "TOTAL_COMPRA"),
        quantidadeProd("Vendas Qtde", 21, "QTDE_VENDA"), dinheiroProd("Vendas Valor", 24, "TOTAL_VENDA"),
        quantidadeProd("Ajustes Qtde", 21, "QTDE_AJUSTE", true), quantidadeProd("Transf", 21, "QTDE_TRF_ENTRADA", true),
        quantidadeProd("Transf. Saída", 21, "QTDE_TRF_SAIDA") };
    // The rows have to arrive with each product's movements together, since the group follows the
    // product's name.
    resumido.chaveGrupo = campo(QStringLiteral("NOME_PRODUTO"));
    resumido.tituloGrupo = produtoEEstoque();
    resumido.rodapeGrupo = [](const LinhasRelatorio&, int) { return QStringLiteral("Totais"); };
    resumido.manterGrupoJunto = true;
    resumido.rotuloTotais = QStringLiteral("Tot. Geral");
    resumido.contaRegistros = false;
    Registra_Layout(QStringLiteral("Giro_analitico_de_produtos"), comoRotina(resumido));

    // Copied once the summary model is complete, so the detailed layout takes over its title,
    // grouping and totals settings and replaces only labels and columns. A setting changed above
    // therefore changes both layouts.
    ModeloListagem detalhado = resumido;
    detalhado.rotulos = { QStringLiteral("C_Periodo"), QStringLiteral("C_Legenda") };
    detalhado.colunas = { colunaProd("Data", 17, campo(QStringLiteral("DATA"))),
        colunaProd("Filial/Vend./Usuário", 27, campo(QStringLiteral("FILIAL_VENDEDOR"))),
        colunaProd("Nr. Doc.", 24, campo(QStringLiteral("DOC"))), quantidadeProd("Compra Qtde", 20, "QTDE_COMPRA"),
        dinheiroProd("Compra Valor", 21, "TOTAL_COMPRA"), quantidadeProd("Vendas Qtde", 20, "QTDE_VENDA"),
        dinheiroProd("Vendas Valor", 21, "TOTAL_VENDA"), quantidadeProd("Ajustes Qtde", 21, "QTDE_AJUSTE", true),
        quantidadeProd("Transf", 18, "QTDE_TRF_ENTRADA", true) };
    Registra_Layout(QStringLiteral("Giro_analitico_de_produtos_Detalhado"), comoRotina(detalhado));
}

void registraGiroSintetico()
{
    // No group key is set: the rows already hold one product each, and only the general totals
    // follow them.
    ModeloListagem m;
    m.titulo = QStringLiteral("Giro sintético de produtos");
    m.rotulos = { QStringLiteral("C_Periodo") };
    // Two products may share a name: the code tells them apart.
    m.colunas = { colunaProd("Produto", 45,
                      [](const LinhasRelatorio& l, int linha) {
                          return l.texto(linha, QStringLiteral("CODIGO_PRODUTO")).trimmed() + QStringLiteral(" - ")
                              + l.texto(linha, QStringLiteral("NOME_PRODUTO"));
                      }),
        quantidadeProd("Compra Qtde", 20, "QTDE_COMPRA"), dinheiroProd("Compra Valor", 21, "TOTAL_COMPRA"),
        quantidadeProd("Venda Qtde", 19, "QTDE_VENDA"), dinheiroProd("Venda Valor", 20, "TOTAL_VENDA"),
        quantidadeProd("Ajuste Qtde", 19, "QTDE_AJUSTES"), quantidadeProd("Transf. Qtde", 20, "QTDE_TRANSF"),
        quantidadeProd("Saldo do Estoque", 26, "SALDO") };
    m.rotuloTotais = QStringLiteral("Totais geral");
    m.contaRegistros = false;
    Registra_Layout(QStringLiteral("Giro_sintetico_de_produtos"), comoRotina(m));
}

void registraListaPrecos()
{
    // The model is built inside the routine, not beforehand, so that each run uses its own options
    // and the money mask in force at that moment.
    Registra_Layout(QStringLiteral("Lista_de_precos"), [](const DadosLayout& d) {
        // The code column the screen chose: product code, bar code or maker's code.
        static const char* const colunasCodigo[] = { "CODIGO_PRODUTO", "CODIGO_BARRA", "CODIGO_FABRICANTE" };
        static const char* const titulosCodigo[] = { "Cód. Prod.", "Cód. Barra", "Cód. Fabr." };
        // Keeps the index inside the two tables of three entries: a missing option converts to 0
        // and gives the product code, while 5 becomes 2 and gives the maker's code.
        const int codigo = qBound(0, d.opcoes.value(QStringLiteral("exibirCodigo")).toInt(), 2);
        const QString mascaraPreco = Mascara_Moeda();
        ModeloListagem m;
        m.titulo = QStringLiteral("Lista de preços");
        // One label for the branch and eight for the ranges, L_Filtro1 to L_Filtro8, as many as
        // Filtros_Da_Lista can return; a ninth range would need another label here.
        m.rotulos = { QStringLiteral("C_Filial_Filtro") };
        for (int i = 1; i <= 8; ++i)
            m.rotulos << QStringLiteral("L_Filtro%1").arg(i);
        m.colunas = { colunaProd(titulosCodigo[codigo], 32, campo(QString::fromLatin1(colunasCodigo[codigo]))),
            colunaProd("Nome", 110, campo(QStringLiteral("NOME_PRODUTO"))) };
        // The column is added between name and price only on request, and without a total, since
        // stocks of different products are not summed here.
        if (d.opcoes.value(QStringLiteral("estoque")).toBool())
            m.colunas << quantidadeProd("Estoque", 22, "ESTOQUE_ATUAL", false, false);
        // Formatted with the money mask instead of going through dinheiroProd, so the price is not
        // first brought to cents and has no total.
        m.colunas << colunaProd(
            "Preço", 26,
            [mascaraPreco](const LinhasRelatorio& l, int linha) {
                return formatarComMascara(l.decimal(linha, QStringLiteral("PRECO_VENDA")), mascaraPreco);
            },
            kDireitaProd);
        // The statement sorts by G.NOME first, which keeps the products of a group under one
        // heading.
        m.chaveGrupo = campo(QStringLiteral("GRUPO"));
        m.tituloGrupo = [](const LinhasRelatorio& l, int linha) {
            return QStringLiteral("Grupo : ") + l.texto(linha, QStringLiteral("GRUPO"));
        };
        m.rotuloRegistros = QStringLiteral("Nr de Itens listados: ");
        return Monta_Listagem(m, d);
    });
}

void registraPosicaoCompras()
{
    ModeloListagem m;
    m.titulo = QStringLiteral("Posição das compras de produtos");
    m.rotulos = { QStringLiteral("C_Periodo") };
    // The names are those selected by Consulta_Posicao_Compras; renaming a column there means
    // renaming it here. "Despesas" has no soma and so gives nothing to the totals.
    m.colunas = { colunaProd("Data da Compra", 24, campo(QStringLiteral("DATA"))),
        colunaProd("Número NF", 18, campo(QStringLiteral("NUMERO_DOC"))),
        colunaProd("Série", 10, campo(QStringLiteral("SERIE_DOC"))),
        colunaProd("Fornecedor", 42, campo(QStringLiteral("NOME"))),
        colunaProd("Ajuste de Pagto.", 24, campo(QStringLiteral("TIPO_PGTO"))),
        dinheiroProd("Vr Total Produtos", 28, "VR_TOTAL_PRODUTOS"),
        colunaProd(
            "Despesas", 20,
            [](const LinhasRelatorio& l, int linha) {
                return Formata_Dinheiro(Centavos(l.decimal(linha, QStringLiteral("DESPESAS_ACESSORIAS"))));
            },
            kDireitaProd),
        dinheiroProd("Valor Nf", 22, "VALOR_TOTAL_NF") };
    m.rotuloTotais = QStringLiteral("Totais geral");
    m.contaRegistros = false;
    Registra_Layout(QStringLiteral("Compras"), comoRotina(m));
}

void registraVendasNF()
{
    ModeloListagem m;
    m.titulo = QStringLiteral("NF Emitidas");
    m.rotulos = { QStringLiteral("Titulo_Nf") };
    m.colunas = { colunaProd("Data Emissão", 20, campo(QStringLiteral("DATA_EMISSAO"))),
        colunaProd("Nr. NF", 16, campo(QStringLiteral("NR_NF")), kDireitaProd),
        colunaProd("Filial", 12, campo(QStringLiteral("FILIAL")), Qt::AlignCenter),
        colunaProd("Cliente", 62, campo(QStringLiteral("NOME_CLIENTE"))),
        colunaProd("Cancelada", 16, campo(QStringLiteral("CANCELADO"))), dinheiroProd("Vr ICMS", 20, "VR_ICMS"),
        dinheiroProd("Desconto", 20, "DESCONTO_VALOR"), dinheiroProd("Vr Total NF", 24, "VR_TOTAL_LIQUIDO") };
    // Consulta_Vendas_NF orders by branch before number, so the notes of a branch stand together
    // and get one heading and one footer.
    m.chaveGrupo = campo(QStringLiteral("FILIAL"));
    m.tituloGrupo = [](const LinhasRelatorio& l, int linha) {
        return QStringLiteral("Filial : ") + l.texto(linha, QStringLiteral("FILIAL"));
    };
    // Gives the same text whatever the group, so both parameters stay unnamed.
    m.rodapeGrupo = [](const LinhasRelatorio&, int) { return QStringLiteral("Total Geral..."); };
    m.rotuloTotais = QStringLiteral("Total Geral");
    m.contaRegistros = false;
    // The registered name differs from the printed title; a caller has to ask for this one.
    Registra_Layout(QStringLiteral("Giro_de_venda_nf_SIMPLIFICADO"), comoRotina(m));
}

} // namespace

void registrarLayoutsProdutos()
{
    registraGiroAnalitico();
    registraGiroSintetico();
    registraListaPrecos();
    registraPosicaoCompras();
    registraVendasNF();
}

QString Texto_Quantidade(const Decimal& quantidade, bool comSinal)
{
    // Normalising first drops trailing zeros, so the decimals shown depend on the value and not on
    // how it was stored: 2.1250 shows three, as 2.125.
    const Decimal normal = quantidade.normalizado();
    // Never fewer than two decimals: 1.5 has a scale of 1 and is shown as 1.50, and the mask below
    // gets two zeros.
    const int casas = qMax(2, normal.escala());
    QString texto = formatarComMascara(normal, QStringLiteral(",##0.") + QString(casas, QLatin1Char('0')));
    // Zero gets no plus, and a negative amount is left as the mask formats it; with comSinal, 3
    // becomes +3.00.
    if (comSinal && !normal.isZero() && !normal.negativo())
        texto.prepend(QLatin1Char('+'));
    return texto;
}

} // namespace pellurix::relatorios
