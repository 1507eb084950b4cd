/*
 * Declares the product registry's look-ups and hands them to the shared look-up routines under the
 * names those routines open. A look-up without a window class of its own is a filled-in
 * DefinicaoConsultaCadastro: statement, grid columns, field prefix and search rule. Plain
 * code-and-name tables get theirs from codigoENome, and the commission groups start there and then
 * change the columns. Units and services fill the declaration by hand because their key or search
 * differs, while NCM is registered as a window of its own.
 */
#include "registry/products/forms/ConsultasProdutos.h"

#include "registry/products/forms/TF_Cons_NCM.h"
#include "registry/products/forms/TF_Cons_Produtos_PC.h"
#include "registry/products/forms/TF_SubProduto.h"
#include "shared/forms/TF_ConsultaCadastro.h"
#include "shared/forms/TF_ConsultaPadrao.h"

namespace pellurix {

namespace {
// A look-up of code and name searched by rule A.
DefinicaoConsultaCadastro codigoENome(const char* nome, const char* titulo, const char* sql, const char* prefixo,
    const char* tituloCodigo, const char* colunaNome = "NOME")
{
    DefinicaoConsultaCadastro d;
    d.nome = QString::fromUtf8(nome);
    d.titulo = QString::fromUtf8(titulo);
    d.sql = QString::fromUtf8(sql);
    d.prefixo = QString::fromUtf8(prefixo);
    // colunaNome serves twice, as the second grid column here and as the searched column below, so
    // the statement must return it as well as CODIGO.
    d.colunas = colunasConsulta({ { "CODIGO", tituloCodigo }, { colunaNome, "Nome" } });
    d.busca.regra = RegraBusca::CodigoOuNome;
    d.busca.colunaCodigo = QStringLiteral("CODIGO");
    d.busca.colunaNome = QString::fromUtf8(colunaNome);
    return d;
}
} // namespace

DefinicaoConsultaCadastro Consulta_GrDeComissao()
{
    DefinicaoConsultaCadastro comissao
        = codigoENome("F_Cons_GrDeComissao", "Consultar Grupo de Comissão de Produtos (F_Cons_GrDeComissao)",
            "select * from GR_COMISSAO s where s.codigo is not null order by COMISSAO", "TabGrComiss", "Código",
            "DESCRICAO");
    // The two columns set by codigoENome are replaced as a whole to add the rate and retitle
    // DESCRICAO. The search set there stays, so it still runs on CODIGO and DESCRICAO.
    comissao.colunas
        = colunasConsulta({ { "CODIGO", "Código" }, { "DESCRICAO", "Descrição" }, { "COMISSAO", "Comissão %" } });
    // Counts on COMISSAO being the last column of the list above; a column added after it would
    // take the two places instead.
    comissao.colunas.last().casas = 2;
    return comissao;
}

void registrarConsultasProdutos()
{
    registrarConsultaProdutos();
    registrarConsultaSubProduto();

    Registra_Consulta_Cadastro(QStringLiteral("TF_Cons_GruposDeProdutos"),
        codigoENome("F_Cons_GruposDeProdutos", "Consultar grupo de produtos (F_Cons_GruposDeProdutos)",
            "select  GR_PROD.*\nfrom     GR_PROD GR_PROD\nwhere  GR_PROD.CODIGO is not null\nOrder By NOME",
            "TabGr_ProdCons", "Código grupo"));
    Registra_Consulta_Cadastro(QStringLiteral("TF_Cons_SubGruposDeProd"),
        codigoENome("F_Cons_SubGruposDeProd", "Consultar sub-grupos de produtos (F_Cons_SubGruposDeProd)",
            "select  SUBG_PR.*\nfrom     SUBG_PR SUBG_PR\nwhere  SUBG_PR.CODIGO  is not null\nOrder By NOME",
            "TabSubG_PrCons", "Código sub-grupo"));
    Registra_Consulta_Cadastro(QStringLiteral("TF_Cons_GruposDePreco"),
        codigoENome("F_Cons_GruposDePreco", "Consultar grupo de clientes (F_ConsGruposDePreco)",
            "select  GR_PRECO.*\nfrom     GR_PRECO GR_PRECO\nwhere  GR_PRECO.CODIGO is not null\nOrder By NOME",
            "TabGr_PcoCons", "Código grupo"));

    Registra_Consulta_Cadastro(QStringLiteral("TF_Cons_GrDeComissao"), Consulta_GrDeComissao());

    // Units are keyed by MEDIDA and have no CODIGO column here, so codigoENome does not fit and
    // the search is given a name column alone.
    DefinicaoConsultaCadastro medidas;
    medidas.nome = QStringLiteral("F_Cons_Medidas");
    medidas.titulo = QStringLiteral("Consultar medidas (F_Cons_Medidas)");
    medidas.sql = QStringLiteral(
        "select  MEDIDAS.*\nfrom     MEDIDAS MEDIDAS\nwhere  MEDIDAS.MEDIDA  is not null\nOrder By NOME");
    medidas.prefixo = QStringLiteral("TabMedidasCons");
    medidas.colunas = colunasConsulta({ { "MEDIDA", "Unidade de Medida" }, { "NOME", "Nome da medida" },
        { "MEDIDA_SEFAZ", "Nome na SEFAZ" }, { "ATIVO", "Ativo" } });
    medidas.busca.regra = RegraBusca::PrefixoNome;
    medidas.busca.colunaNome = QStringLiteral("NOME");
    Registra_Consulta_Cadastro(QStringLiteral("TF_Cons_Medidas"), medidas);

    DefinicaoConsultaCadastro servicos;
    servicos.nome = QStringLiteral("F_Cons_Servicos");
    servicos.titulo = QStringLiteral("Consultar serviços (F_Cons_Servicos)");
    // The join drops a service whose CODIGO_GRUPO matches no row of GR_SERV. The text stops inside
    // the where clause, with the order kept apart, so a further condition can go between the two.
    servicos.busca.sqlBase = QStringLiteral("select SE.*, GP.NOME as Nome_Grupo_Servico  from  SERVICOS SE,  GR_SERV "
                                            "GP   where  SE.CODIGO is not null  and    SE.CODIGO_GRUPO = GP.CODIGO  ");
    servicos.busca.ordem = QStringLiteral(" Order By DESCRICAO");
    servicos.sql = servicos.busca.sqlBase + servicos.busca.ordem;
    servicos.prefixo = QStringLiteral("TabServicosCons");
    servicos.colunas = colunasConsulta(
        { { "CODIGO", "Código" }, { "DESCRICAO", "Nome" }, { "VALOR", "Valor" }, { "ALIQ_ISSQN", "Alíq. ISS(%)" },
            { "NOME_GRUPO_SERVICO", "Nome grupo de serviço" }, { "CODIGO_TRIBUTO", "Tributo" } });
    servicos.busca.regra = RegraBusca::CodigoOuDescricaoNoBanco;
    // Both tables of the join have a CODIGO, so the searched columns carry the SE alias; the grid
    // columns above use the bare result names.
    servicos.busca.colunaCodigo = QStringLiteral("SE.CODIGO");
    servicos.busca.colunaNome = QStringLiteral("SE.DESCRICAO");
    Registra_Consulta_Cadastro(QStringLiteral("TF_Cons_Servicos"), servicos);

    // NCM searches in its own way, so a factory is registered instead of a declaration, and each
    // call of it builds a new window.
    registrarFormularioConsulta(QStringLiteral("TF_Cons_NCM"), [] { return std::make_unique<TF_Cons_NCM>(); });
}

} // namespace pellurix
