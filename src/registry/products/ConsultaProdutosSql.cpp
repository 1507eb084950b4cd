#include "registry/products/ConsultaProdutosSql.h"

#include "registry/products/GravacaoProduto.h"
#include "shared/consultas/BuscaConsulta.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/texto/Texto.h"

#include <QRegularExpression>

namespace pellurix {

namespace {

struct Opcao {
    const char* coluna;
    int minimo;
    const char* ordem;
};

const Opcao& opcao(OpcaoConsultaProduto o)
{
    static const Opcao opcoes[] = {
        { "", 3, "NOME" },
        { "P.NOME", 3, "NOME" },
        { "P.CODIGO", 2, "CODIGO" },
        { "P.CODIGO_FABRICANTE", 2, "CODIGO_FABRICANTE" },
        { "P.PESQUISA1", 2, "PESQUISA1" },
        { "P.PESQUISA2", 2, "PESQUISA2" },
        { "P.CODIGO_BARRA", 13, "CODIGO_BARRA" },
    };
    return opcoes[static_cast<int>(o)];
}

// A bound text: one longer than the column finds nothing, as the data access casts it wide.
const QString kTexto = QStringLiteral("?");

const QString kOrdem = QStringLiteral(" order by  P.NOME ");

QString arquivoIni()
{
    return QStringLiteral("C:\\Pellu_ConfigLocal\\Config_Pellurix_MaqLocal.ini");
}

// Branch and price scope of every search: the logged branch's tax row and prices.
QString escopoFilial(QVariantList& valores)
{
    const int filial = sessao().iCodigoFilial;
    valores << filial;
    QString sql = QStringLiteral(" and f.codigo = ? ");
    if (Preco_Por_Filial()) {
        sql += QStringLiteral(" AND pco.FILIAL = ? ");
        valores << filial;
    } else {
        sql += QStringLiteral(" AND pco.FILIAL IS NULL ");
    }
    return sql;
}

// The condition on the option's column, the text bound; "%" and "_" typed are taken literally.
QString condicao(const PedidoConsultaProdutos& p, QVariantList& valores)
{
    const QString texto = p.texto;
    if (p.opcao == OpcaoConsultaProduto::Dinamico) {
        QString padrao = Escapa_Like(texto);
        if (p.iniciais)
            padrao += QLatin1Char('%');
        else
            padrao = QLatin1Char('%') + padrao.replace(QLatin1Char(' '), QLatin1Char('%')) + QLatin1Char('%');
        valores << texto << texto << texto << padrao;
        return QStringLiteral(" ( (P.CODIGO = %1 ) OR (P.CODIGO_BARRA = %1 ) OR (P.CODIGO_FABRICANTE = %1 ) "
                              "OR (P.NOME LIKE %1 ESCAPE '\\') ))")
            .arg(kTexto);
    }
    const QString coluna = QString::fromLatin1(opcao(p.opcao).coluna);
    if (p.opcao == OpcaoConsultaProduto::Codigo) {
        // Typing asks for the code itself; Filtrar for codes containing the text.
        if (p.qualquerTamanho) {
            valores << QLatin1Char('%') + texto + QLatin1Char('%');
            return coluna + QStringLiteral(" like ") + kTexto + QStringLiteral(") ");
        }
        valores << texto;
        return coluna + QStringLiteral(" = ") + kTexto + QStringLiteral(") ");
    }
    static const QRegularExpression separadores(QStringLiteral("[ ,]+"));
    const QStringList palavras = texto.split(separadores, Qt::SkipEmptyParts);
    QString padrao;
    if (palavras.isEmpty())
        padrao = QStringLiteral("%%");
    else if (palavras.size() == 1)
        padrao = p.iniciais ? Escapa_Like(palavras.front()) + QLatin1Char('%')
                            : QLatin1Char('%') + Escapa_Like(palavras.front()) + QLatin1Char('%');
    else if (p.iniciais)
        padrao = Escapa_Like(texto) + QLatin1Char('%');
    else {
        padrao = QStringLiteral("%");
        for (const QString& palavra : palavras)
            padrao += Escapa_Like(palavra) + QLatin1Char('%');
    }
    // A search by the initials names the text its matches start with, which the column's index finds.
    const QString prefixo = Prefixo_Like(padrao, true);
    QString sql;
    if (!prefixo.isEmpty()) {
        sql = coluna + QStringLiteral(" STARTING WITH ") + kTexto + QStringLiteral(" AND ");
        valores << prefixo;
    }
    valores << padrao;
    return sql + coluna + QStringLiteral(" LIKE ") + kTexto + QStringLiteral(" ESCAPE '\\')");
}

// The statement's column of a grid field the list may be ordered by; empty for any other name.
QString colunaOrdenavel(const QString& campo)
{
    static const QStringList doProduto { QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("MEDIDA"),
        QStringLiteral("PESQUISA1"), QStringLiteral("PESQUISA2"), QStringLiteral("CODIGO_BARRA"),
        QStringLiteral("CODIGO_FABRICANTE"), QStringLiteral("ENDERECO") };
    const QString nome = campo.toUpper();
    if (doProduto.contains(nome))
        return QStringLiteral("P.") + nome;
    if (nome == QLatin1String("PRECO_VENDA"))
        return QStringLiteral("PCO.PRECO_VENDA");
    for (int filial = 1; filial <= 20; ++filial)
        if (nome == QStringLiteral("ESTOQUE_ATUAL_FILIAL%1").arg(filial))
            return QStringLiteral("P.") + nome;
    return {};
}

QString extras(const PedidoConsultaProdutos& p)
{
    QString sql = p.mostrarDesativados ? QString() : QStringLiteral(" and (P.Desativado = 'N') ");
    const QString estoque = QStringLiteral(" AND P.") + Campo_Estoque_Filial();
    if (p.estoque == FiltroEstoque::ComEstoque)
        sql += estoque + QStringLiteral(" > 0 ");
    else if (p.estoque == FiltroEstoque::SemEstoque)
        sql += estoque + QStringLiteral(" = 0 ");
    return sql;
}

} // namespace

int Tamanho_Minimo_Consulta(OpcaoConsultaProduto o)
{
    return opcao(o).minimo;
}

QString Coluna_Consulta(OpcaoConsultaProduto o)
{
    return QString::fromLatin1(opcao(o).coluna);
}

QString Coluna_Ordem_Consulta(OpcaoConsultaProduto o)
{
    return QString::fromLatin1(opcao(o).ordem);
}

QString Clausula_Ordem_Consulta(const OrdemConsultaProdutos& ordem)
{
    const QString companheira = QStringLiteral("P.") + Coluna_Ordem_Consulta(ordem.opcao);
    const QString coluna = colunaOrdenavel(ordem.campo);
    if (coluna.isEmpty() || coluna == companheira)
        return QStringLiteral(" order by ") + companheira;
    return QStringLiteral(" order by ") + coluna + QStringLiteral(", ") + companheira;
}

namespace {
QString colunasConsulta()
{
    QString estoques;
    for (int i = 1; i <= 20; ++i)
        estoques += QStringLiteral("p.ESTOQUE_ATUAL_FILIAL%1, ").arg(i);
    return QStringLiteral("select p.CODIGO, p.NOME, p.MEDIDA, ") + estoques
        + QStringLiteral(
            "' ' as Separa_Coluna_Grid, p.PESQUISA1, p.PESQUISA2, p.TIPO, p.CODIGO_GRUPO, p.CODIGO_BARRA, "
            "p.CODIGO_FABRICANTE, p.ENDERECO, p.PCO_VENDA, p.PCO_CUSTO, p.CUSTO_MEDIO, p.IMAGEM_PRODUTO, "
            "pco.preco_venda, "
            "pt.codigo_filial, pt.aliq_icms_interna, pt.aliq_ipi_interna, pt.percent_reduc_bc_icms, "
            "p.CODIGO_FORNECEDOR, "
            "p.PRODUTO_BAIXA, p.QTDE_BAIXA_PROD, p.CODIGO_SUB_GRUPO, p.CODIGO_GRUPO_COMISSAO, p.CST_PARA_DENTRO, "
            "p.CST_PARA_FORA, p.CSOSN_PARA_DENTRO, p.CSOSN_PARA_FORA, p.CFOP_PADRAO_PARA_DENTRO, "
            "p.CFOP_PADRAO_PARA_FORA, "
            "p.CFOP_PADRAO_PARA_EXTERIOR, p.CLASS_FISCAL, p.PESO, p.PCO_COMPRA, p.PCO_COMPRA_DOLAR, p.ESTOQUE_MINIMO, "
            "p.ESTOQUE_MAXIMO, p.DESATIVADO, p.CODIGO_MERCOSUL, p.OBS1, p.OBS2, p.SUGESTAO, p.FRACIONAR_QTDE, "
            "p.ENVIAR_COD_BAR_SEFAZ, p.POSSUI_TAXA_DE_SERV, p.NUNCA_ATUALIZAR_NCM_COMPRAS, T.TAMANHO, P.COD_TAMANHO, "
            "P.BENEFICIO_FISC\r\n");
}

// The whole list of the branch, as the base statement lists it. The engine sorts the rows of an inner
// join whole, with their ~70 columns (100,000 products spill to disk before the first row comes); the
// product as the first stream of outer joins is read in the order of its index instead, and the first
// rows come at once. The branch and the size, outer joined, are required by the where clause (f.codigo
// equal to the branch, t.codigo present): the same rows. A search that filters keeps the inner joins:
// its few rows sort in memory faster than a walk over the whole index.
QString sqlListaInteira(QVariantList& valores)
{
    valores << sessao().iCodigoFilial;
    return colunasConsulta()
        + QStringLiteral("from\r\n"
                         "   produtos p\r\n"
                         "left join filiais f\r\n"
                         "   on f.codigo = ?\r\n"
                         "left join pco_prod pco\r\n"
                         "   on p.codigo = pco.codigo_produto\r\n"
                         "left join produtos_trib pt\r\n"
                         "   on (P.CODIGO = PT.CODIGO_PRODUTO AND PT.CODIGO_FILIAL = F.CODIGO)\r\n"
                         "left join tamanhos t\r\n"
                         "   on t.codigo = p.cod_tamanho\r\n"
                         "where\r\n"
                         "   (COALESCE(PCO.GRUPO_DE_PRECO,0) IN (0,1)) and t.codigo is not null ");
}

// A text that restricts nothing: every product of the branch (the typed code alone asks for equality).
bool listaInteira(const PedidoConsultaProdutos& p)
{
    return aparar(p.texto).isEmpty() && (p.opcao != OpcaoConsultaProduto::Codigo || p.qualquerTamanho);
}
} // namespace

QString Sql_Base_Consulta_Produtos()
{
    return colunasConsulta()
        + QStringLiteral("from\r\n"
                         "   produtos p\r\n"
                         "cross join filiais f\r\n"
                         "left join pco_prod pco\r\n"
                         "   on p.codigo = pco.codigo_produto\r\n"
                         "left join produtos_trib pt\r\n"
                         "   on (P.CODIGO = PT.CODIGO_PRODUTO AND PT.CODIGO_FILIAL = F.CODIGO)\r\n"
                         "inner join tamanhos t\r\n"
                         "   on t.codigo = p.cod_tamanho\r\n"
                         "where\r\n"
                         "   (COALESCE(PCO.GRUPO_DE_PRECO,0) IN (0,1)) ");
}

ConsultaSql Monta_Consulta_Produtos(const PedidoConsultaProdutos& pedido)
{
    ConsultaSql consulta;
    if (!pedido.qualquerTamanho && pedido.texto.size() < Tamanho_Minimo_Consulta(pedido.opcao)) {
        consulta.vazia = true;
        return consulta;
    }
    QString sql = listaInteira(pedido) ? sqlListaInteira(consulta.valores) : Sql_Base_Consulta_Produtos();
    sql += escopoFilial(consulta.valores) + QStringLiteral(" and (");
    sql += condicao(pedido, consulta.valores);
    sql += extras(pedido) + (pedido.ordem ? Clausula_Ordem_Consulta(*pedido.ordem) : kOrdem);
    consulta.sql = sql;
    return consulta;
}

bool Lista_Produtos_Ao_Abrir()
{
    // Only "more than the limit or not" matters: the count stops one past it instead of reading every
    // active product each time the window opens.
    const int ativos = Consulta_Valor_SQL(
        QStringLiteral("select count(*) from (select first %1 1 as UM from PRODUTOS where DESATIVADO = 'N')")
            .arg(kLimiteListagemAutomatica + 1))
                           .toInt();
    return ativos <= kLimiteListagemAutomatica;
}

ConsultaSql Consulta_Precos_Produto(const QString& codigoProduto)
{
    return { false,
        QStringLiteral(" Select P.*, G.NOME From PCO_PROD P, GR_PRECO G Where G.CODIGO = P.GRUPO_DE_PRECO And "
                       "P.CODIGO_PRODUTO = ?"),
        { codigoProduto } };
}

QString Mensagem_Produto_Sem_Tributacao()
{
    return QStringLiteral("Este produto está sem os dados de TRIBUTAÇÃO para esta filial.||É preciso ir no Cadastro de "
                          "Produtos (nesta filial),|alterar o produto e informar os dados de tributação do mesmo.");
}

QString Titulo_Produto_Sem_Tributacao()
{
    return QStringLiteral("PRODUTO SEM TRIBUTAÇÃO");
}

bool Le_Consulta_Iniciais()
{
    return Le_Config_Ini(arquivoIni(), QStringLiteral("GERAL"), QStringLiteral("CONSULTA_PROD_CONSULTAR_INICIAIS"))
        == QLatin1String("S");
}

void Grava_Consulta_Iniciais(bool iniciais)
{
    Grava_Config_Ini(arquivoIni(), QStringLiteral("GERAL"), QStringLiteral("CONSULTA_PROD_CONSULTAR_INICIAIS"),
        iniciais ? QStringLiteral("S") : QStringLiteral("N"));
}

} // namespace pellurix
