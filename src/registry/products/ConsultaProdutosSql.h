#pragma once

#include <QString>
#include <QVariantList>
#include <optional>

// The statements of the product look-up, without its window: the list of the logged branch's products
// searched by one of the seven options, the price list of a product, and the rules that decide when
// the list is filled. Every typed text travels bound.
namespace pellurix {

enum class OpcaoConsultaProduto { Dinamico = 0, Nome, Codigo, Fabricante, Pesquisa1, Pesquisa2, CodigoBarras };

enum class FiltroEstoque { SemEstoque = 0, ComEstoque = 1, Todos = 2 };

// A click on a grid column's title: the list in that column's order, then in the companion column of
// the option chosen at the click.
struct OrdemConsultaProdutos {
    QString campo; // the grid's field ("PRECO_VENDA", "ESTOQUE_ATUAL_FILIAL3" ...)
    OpcaoConsultaProduto opcao = OpcaoConsultaProduto::Dinamico;
};

struct PedidoConsultaProdutos {
    OpcaoConsultaProduto opcao = OpcaoConsultaProduto::Dinamico;
    QString texto;
    bool iniciais = false; // names by their first words, not by words anywhere in order
    bool mostrarDesativados = false;
    FiltroEstoque estoque = FiltroEstoque::Todos;
    bool qualquerTamanho = false; // Filtrar: no least length, the code by "contains"
    std::optional<OrdemConsultaProdutos> ordem; // none: by name
};

struct ConsultaSql {
    bool vazia = false; // the text is too short to search: the list shows nothing
    QString sql;
    QVariantList valores;
};

// Least length of the typed text before the typing search runs.
int Tamanho_Minimo_Consulta(OpcaoConsultaProduto opcao);
// Column of the option, and the column a title click sorts by after its own.
QString Coluna_Consulta(OpcaoConsultaProduto opcao);
QString Coluna_Ordem_Consulta(OpcaoConsultaProduto opcao);

// " order by " the column of the grid field (none for a field the list cannot sort by), then the option's
// companion column.
QString Clausula_Ordem_Consulta(const OrdemConsultaProdutos& ordem);

QString Sql_Base_Consulta_Produtos();
ConsultaSql Monta_Consulta_Produtos(const PedidoConsultaProdutos& pedido);

// The window lists the whole branch at once only up to this many active products.
inline constexpr int kLimiteListagemAutomatica = 200;
bool Lista_Produtos_Ao_Abrir();

// Price rows of the product (every branch) with their group's name.
ConsultaSql Consulta_Precos_Produto(const QString& codigoProduto);

// Order mode: the chosen product must have its tax row for the logged branch.
QString Mensagem_Produto_Sem_Tributacao();
QString Titulo_Produto_Sem_Tributacao();

// The "initials" option, kept per workstation.
bool Le_Consulta_Iniciais();
void Grava_Consulta_Iniciais(bool iniciais);

} // namespace pellurix
