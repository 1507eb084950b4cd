#pragma once

#include "shared/core/Decimal.h"
#include "shared/estoque/Custos.h"

#include <QString>
#include <optional>
#include <vector>

// A product as the product form edits it: the row of PRODUTOS, the tax row of the logged branch, the
// price grid and the sub-product grid. Combo boxes keep their item texts ("000 - Tributada ...",
// "UN     - UNIDADE"), CFOPs their typed text ("5,102"), as the checks and the save read them.
namespace pellurix {

struct LinhaPrecoProduto {
    QString grupo; // GR_PRECO.CODIGO as typed; blank is refused
    Decimal preco;
    Decimal margem;
    QString nomeGrupo = {};
    std::optional<int> filial = {}; // none: a general price
    QString filialDescricao = {}; // "001 - LOJA" or "PREÇO GERAL"
    QString chave = {}; // PCO_PROD.CHAVE of a stored row; the save gives new keys
};

struct LinhaSubProduto {
    QString codigo;
    Decimal quantidade;
    QString nome = {}; // SUB_PRODUTO.NOME, shown beside the code
};

struct RegistroProduto {
    QString codigo;
    QString nome;
    QString pesquisa1;
    QString pesquisa2; // also the ANP code
    QString ncm;
    QString grupo;
    QString subGrupo;
    QString fornecedor;
    QString grupoComissao;
    QString classeFiscal;
    QString codigoBarra;
    QString codigoFabricante;
    Decimal custo;
    Decimal custoMedio;
    Decimal precoCompra;
    Decimal precoCompraDolar;
    Decimal estoqueMinimo;
    Decimal estoqueMaximo;
    Decimal peso;
    Decimal estoque; // the logged branch's stock
    Decimal estoqueCarregado; // the stock as loaded: the save adds the difference to the stored value
    QString obs1;
    QString obs2; // also the ANP description
    QString sugestao;
    QString tipo; // "PRODUTO", "SERVICO" or blank
    QString unidade; // item of the unit combo: the unit padded to 6, " - " and its name
    QString tamanho; // item of the size combo: the size in its first 5 characters; blank takes the first size
    bool desativado = false;
    QString endereco;
    QString produtoBaixa;
    QString nomeProdutoBaixa;
    Decimal quantidadeBaixa;
    QString imagem;
    QString cstDentro;
    QString cstFora;
    QString csosnDentro;
    QString csosnFora;
    QString cfopDentro;
    QString cfopFora;
    QString cfopExterior;
    bool fracionarQuantidade = false;
    bool enviarCodigoBarraSefaz = true;
    bool taxaDeServico = false;
    bool nuncaAtualizarNcm = false;
    bool monofasico = false;
    QString beneficioFiscal; // blank when its group box is hidden
    QString aliquotaIcmsInterna; // as typed: the checks refuse a text that is no number
    Decimal aliquotaIpi;
    Decimal reducaoBaseIcms;
    Decimal aliquotaFcp;
    bool incideFcp = true;
    std::vector<LinhaPrecoProduto> precos;
    std::vector<LinhaSubProduto> subProdutos;
    // The final-cost list confirmed in the sale-price calculator; empty: the stored one stays.
    QList<ItemCusto> custosFinais;
    // Stock field: enabled for a new product / unlocked on an existing one by the product tools.
    bool estoqueLiberado = false;
};

inline const QString kModoInsercao = QStringLiteral("INSERCAO");
inline const QString kModoEdicao = QStringLiteral("EDICAO");

} // namespace pellurix
