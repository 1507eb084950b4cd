/*
 * Registers the look-up forms for people, banks, accounts, branches and similar registers. Most
 * have no class of their own: a Membro row and a column list become a definition through membro,
 * registrar lets an optional function adjust it, and the result is stored under the class name.
 * Clients and the fiscal look-ups have their own form classes and are registered at the end.
 */
#include "registry/people_fiscal_finance/forms/ConsultasPessoas.h"

#include "registry/people_fiscal_finance/forms/ConsultasFiscais.h"
#include "registry/people_fiscal_finance/forms/TF_Cons_Clientes.h"
#include "shared/core/Sessao.h"
#include "shared/forms/TF_ConsultaCadastro.h"

namespace pellurix {

namespace {
// Filled by position in the calls below. The last three fields are all bool, so swapping two of
// them compiles without a warning and changes how the form behaves.
struct Membro {
    const char* classe;
    const char* titulo;
    const char* sql;
    const char* prefixo;
    RegraBusca regra;
    bool buscaVazio;
    bool enterSimples;
    bool abreAoMostrar;
};

// Builds the definition with the defaults shared by these look-ups; whatever differs is set
// afterwards by the ajuste function passed to registrar.
DefinicaoConsultaCadastro membro(const Membro& m, QList<ColunaConsulta> grade)
{
    DefinicaoConsultaCadastro d;
    d.nome = QString::fromUtf8(m.classe).mid(1); // "TF_Cons_X" -> "F_Cons_X"
    d.titulo = QString::fromUtf8(m.titulo);
    d.sql = QString::fromUtf8(m.sql);
    d.prefixo = QString::fromUtf8(m.prefixo);
    d.colunas = std::move(grade);
    d.busca.regra = m.regra;
    d.busca.buscaVazio = m.buscaVazio;
    // The first grid column is taken as the code column, so the order of a column list matters
    // beyond its looks: bank accounts get NUMERO_CONTA, payment plans CODIGO_PLANO. It is read
    // from d.colunas because grade has already been moved from.
    d.busca.colunaCodigo = d.colunas.value(0).campo;
    // A default that does not fit every select; cities and the chart of accounts replace it.
    d.busca.colunaNome = QStringLiteral("NOME");
    d.enterSimples = m.enterSimples;
    d.abreAoMostrar = m.abreAoMostrar;
    return d;
}

void registrar(
    const Membro& m, QList<ColunaConsulta> grade, const std::function<void(DefinicaoConsultaCadastro&)>& ajuste = {})
{
    DefinicaoConsultaCadastro d = membro(m, std::move(grade));
    // ajuste runs after all defaults are set, so it can override them or build on them. An empty
    // function is skipped, as calling it would throw.
    if (ajuste)
        ajuste(d);
    // The key keeps the leading "T" ("TF_Cons_Bancos"), while d.nome has lost it
    // ("F_Cons_Bancos").
    Registra_Consulta_Cadastro(QString::fromUtf8(m.classe), d);
}

// A function rather than a list, so each registration gets its own copy to move into its
// definition.
const auto codigoNome = [] { return colunasConsulta({ { "CODIGO", "Código" }, { "NOME", "Nome" } }); };
// Short form for the rows below, where it stands just before the three flags.
constexpr auto A = RegraBusca::CodigoOuNome;
} // namespace

// One call registers everything, including the fiscal look-ups, so registrarConsultasFiscais need
// not be called separately.
void registrarConsultasPessoas()
{
    // Sellers have no table of their own: they are the FUNCIONA rows with VENDEDOR = 'S'. The
    // flags read buscaVazio true, enterSimples false, abreAoMostrar false.
    registrar(
        { "TF_Cons_Vendedor", "Consultar vendedores (F_Cons_Vendedor)",
            "Select * From FUNCIONA Where VENDEDOR = 'S'\nOrder By NOME", "TabVendedores", A, true, false, false },
        codigoNome(), [](DefinicaoConsultaCadastro& d) { d.pacote = 0; });
    // Banks whose ORDEM is null do not appear in this list.
    registrar({ "TF_Cons_Bancos", "Consultar bancos (F_Cons_Bancos)",
                  "select BANCOS.*\nfrom    BANCOS BANCOS\nwhere BANCOS.ORDEM is not null\nOrder By NOME",
                  "TabBancosCons", RegraBusca::NomeDepoisCodigo, true, false, false },
        colunasConsulta({ { "CODIGO", "Nr Banco" }, { "NOME", "Nome do banco" } }),
        [](DefinicaoConsultaCadastro& d) { d.pacote = 70; });
    registrar({ "TF_Cons_Cidades", "0", "select * \nfrom CIDADE\norder by NOME_MUNICIPIO", "CdsCidades",
                  RegraBusca::ContemNaLista, false, true, true },
        colunasConsulta({ { "NOME_MUNICIPIO", "Municipio (Cidade)" }, { "NOME_UF", "Estado" }, { "UF_SIGLA", "UF" },
            { "CODIGO_MUNICIPIO_NFE", "Cód Municipio" } }),
        [](DefinicaoConsultaCadastro& d) {
            // This grid has no NOME column, so the default name column is replaced. NOME_MUNICIPIO
            // is also the first column and therefore the code column as well.
            d.busca.colunaNome = QStringLiteral("NOME_MUNICIPIO");
            d.rotuloBusca = QStringLiteral("Pesquisar Nome do Município (Cidade):");
            d.semCtrlF = true;
            d.pacote = 0;
        });
    // The select of this row is left empty; the statement is given in busca.sqlBase below.
    registrar({ "TF_Cons_ContasCaixa", "Consultar plano de contas (F_Cons_ContasCaixa)", "", "TabContasCons",
                  RegraBusca::PalavrasNoBanco, true, true, true },
        colunasConsulta({ { "CONTA", "Conta" }, { "NOME", "Nome" }, { "TIPO", "Tipo" }, { "RECEITA", "Receita" },
            { "DESPESA", "Despesa" }, { "NOMEGRUPODECONTAS", "Grupo" }, { "NOMESUBGRUPODECONTAS", "Sub Grupo" },
            { "NOMEGRSUBGRCONTAS", "Grupo de Sub Grupo" } }),
        [](DefinicaoConsultaCadastro& d) {
            // Qualified with the table because the joined group tables have a NOME too, and a bare
            // NOME would be ambiguous in a condition.
            d.busca.colunaNome = QStringLiteral("CONTAS.NOME");
            // The left joins keep accounts that have no group, sub-group or group of sub-groups;
            // those names are then null. The text ends inside its where clause with a blank, and
            // the order is held apart in ordem, so further conditions can go between the two.
            d.busca.sqlBase = QStringLiteral(
                "select CONTAS.*, GR_CTA.NOME          NomeGrupoDeContas, SUBG_CTA.NOME     NomeSubGrupoDeContas, "
                "GR_SG_CT.NOME     NomeGrSubGrContas from CONTAS left outer join GR_CTA GR_CTA on (CONTAS.GRUPO = "
                "GR_CTA.CODIGO) left outer join SUBG_CTA SUBG_CTA on (CONTAS.SUB_GRUPO = SUBG_CTA.CODIGO) left outer "
                "join GR_SG_CT GR_SG_CT on (CONTAS.GRUPO_DO_SUB_GRUPO = GR_SG_CT.CODIGO) where   CONTAS.CONTA <> 0 ");
            d.busca.ordem = QStringLiteral(" Order By GR_CTA.NOME ");
        });
    registrar({ "TF_Cons_Fornece", "Consultar fornecedores (F_Cons_Fornece)",
                  "select   FORNECE.*\nfrom     FORNECE FORNECE\nwhere  FORNECE.CODIGO  is not null\nOrder By NOME",
                  "TabForneceCons", RegraBusca::CampoEscolhido, true, false, true },
        colunasConsulta({ { "CODIGO", "Código" }, { "CGC_CPF", "CNPJ / CPF" }, { "NOME", "Nome" },
            { "FANTASIA", "Nome fantasia" }, { "TELEFONE1", "Telefone 1" }, { "TELEFONE2", "Telefone 2" },
            { "FAX", "Fax" }, { "INSC_ESTADUAL_RG", "Insc. Est / RG" }, { "CONTATO", "Contato" } }),
        [](DefinicaoConsultaCadastro& d) {
            // The same select as above without its Order By, which leaves the end of the where
            // clause open for a condition.
            d.busca.sqlBase
                = QStringLiteral("select   FORNECE.*\nfrom     FORNECE FORNECE\nwhere  FORNECE.CODIGO  is not null");
            d.rotuloOpcoes = QStringLiteral(" Consultar por ");
            // Each pair is a field and its caption. The "&" makes the next character the shortcut,
            // so "0&1 - Nome" is shown as "01 - Nome" and answers to Alt+1.
            d.opcoes = colunasConsulta(
                { { "NOME", "0&1 - Nome" }, { "FANTASIA", "0&2 - Nome Fantasia" }, { "CGC_CPF", "0&3 - CNPJ/CPF" } });
            d.legendaOk = QStringLiteral("OK");
        });
    // The left join keeps accounts whose bank is not found. The unquoted alias NomeBanco is the
    // NOMEBANCO of the column list.
    registrar(
        { "TF_Cons_ContasBancarias", "Consultar Contas Bancárias (F_Cons_ContasBancarias)",
            "select  CTA_BAN.*, BANCOS.NOME NomeBanco\nfrom     CTA_BAN CTA_BAN\nleft outer join BANCOS BANCOS on "
            "(CTA_BAN.CODIGO_BANCO = BANCOS.CODIGO)\nwhere  CTA_BAN.NUMERO_CONTA is not null\nOrder By NOME",
            "TabCta_BanCons", RegraBusca::PrefixoNumero, true, true, false },
        colunasConsulta({ { "NUMERO_CONTA", "Nr Conta" }, { "NOMEBANCO", "Nome Banco" }, { "LIMITE", "Limite" },
            { "SALDO", "Saldo" } }));
    registrar({ "TF_Cons_PlanosDePagamentos", "Consultar planos de pagamento (F_Cons_PlanosDePagamentos)",
                  " select * from PLANOS_PG  order by NOME ", "TabPlanos_PgCons", A, false, false, true },
        colunasConsulta({ { "CODIGO_PLANO", "Código" }, { "NOME", "Nome plano de pagamento" } }),
        [](DefinicaoConsultaCadastro& d) { d.legendaOk = QStringLiteral("&OK - ENTER"); });
    // Reads the same FUNCIONA table as the sellers, filtered by tecnico = 'S'.
    registrar({ "TF_Cons_Tecnico", "Consultar Profissional (F_Cons_Profissional)",
                  "Select * From FUNCIONA Where tecnico = 'S'\nOrder By NOME", "TabTecnico", A, true, false, false },
        codigoNome(), [](DefinicaoConsultaCadastro& d) { d.pacote = 0; });
    registrar({ "TF_Cons_Transportadora", "Consultar transportadora (F_Cons_Transportadora)",
                  "select   T.*\nfrom     TRANSP T\nwhere  T.CODIGO  is not null", "TabTranspCons",
                  RegraBusca::CampoEscolhidoNoBanco, false, false, false },
        colunasConsulta({ { "CODIGO", "Código" }, { "NOME", "Razão Social" }, { "NOME_FANTASIA", "Nome de Fantasia" },
            { "CGC_CPF", "CNPJ - CPF" }, { "FONE1", "Telefone 1" }, { "FONE2", "Telefone 2" }, { "PLACA", "Placa" },
            { "INSC_ESTADUAL_RG", "Insc. Est. / RG" }, { "RNTC", "RNTC" } }),
        [](DefinicaoConsultaCadastro& d) {
            // membro has already filled d.sql, so it can be reused here. It has no Order By, and
            // the added blank keeps an appended word apart from the final "null".
            d.busca.sqlBase = d.sql + QLatin1Char(' ');
            d.rotuloOpcoes = QStringLiteral("Consultar pelo campo:");
            d.opcoes = colunasConsulta({ { "NOME", "&1 - Razão Social" }, { "NOME_FANTASIA", "&2 - Nome de Fantasia" },
                { "CGC_CPF", "&3 - CPF / CNPJ" } });
        });
    // This look-up and the two after it list GR_CTA, SUBG_CTA and GR_SG_CT, the tables that the
    // chart of accounts joins for its group names.
    registrar({ "TF_Cons_GruposDeContasCaixa", "Consultar grupo de contas (F_Cons_GruposDeContasCaixa)",
                  "select GR_CTA.*\nfrom    GR_CTA GR_CTA\nwhere GR_CTA.CODIGO  is not null\nOrder By NOME",
                  "TabGr_CtaCons", A, false, false, false },
        codigoNome());
    registrar({ "TF_Cons_SubGruposDeContasCaixa", "Consultar sub-grupo de contas (F_Cons_SubGruposDeContasCaixa)",
                  "select SUBG_CTA.*\nfrom    SUBG_CTA SUBG_CTA\nwhere SUBG_CTA.CODIGO  is not null\nOrder By NOME",
                  "TabSubG_CtaCons", A, false, false, false },
        codigoNome());
    registrar({ "TF_Cons_GruposDeSGdeContasCaixa", "Consultar grupo de sub-grupos (F_Cons_GruposDeSGdeContasCaixa)",
                  "select GR_SG_CT.*\nfrom    GR_SG_CT GR_SG_CT\nwhere GR_SG_CT.CODIGO  is not null\nOrder By NOME",
                  "TabGr_SG_CTCons", A, false, false, false },
        codigoNome());
    registrar({ "TF_Cons_Filiais", "Consultar filiais (F_Cons_Filiais)",
                  "select   F.*\nfrom      FILIAIS F\nwhere   F.CODIGO  is not null\nOrder By F.NOME", "TabFiliaisCons",
                  A, true, true, false },
        colunasConsulta(
            { { "CODIGO", "Código" }, { "NOME", "Nome" }, { "GERENTE", "Gerente" }, { "APELIDO", "Apelido" } }));
    // The two tables are joined by the where clause, so an employee whose branch is not in FILIAIS
    // is not listed.
    registrar(
        { "TF_Cons_Funcionarios", "Consultar funcionários, vendedores e usuários (F_Cons_Funcionarios)",
            "select F.*, FI.NOME as NomeFilial\nfrom\n   FUNCIONA F,\n   FILIAIS FI\nwhere F.CODIGO  is not null\nAnd "
            "F.filial = FI.codigo\nOrder By NOME",
            "TabFuncionaCons", A, false, true, false },
        colunasConsulta({ { "CODIGO", "Código" }, { "NOME", "Nome" }, { "LIMITE_VALE", "Limite Vale" },
            { "NOMEFILIAL", "Nome filial" } }));
    registrar({ "TF_Cons_GruposDeClientes", "Consultar grupo de Clientes (F_Cons_GruposDeClientes)",
                  "select  GR_CLI.*\nfrom     GR_CLI GR_CLI\nwhere  GR_CLI.CODIGO is not null\nOrder By NOME",
                  "TabGr_CliCons", A, false, false, false },
        colunasConsulta({ { "CODIGO", "Código grupo" }, { "NOME", "Nome" } }));
    // Here the flag is the number -1, not the 'S' that marks sellers and technicians in the same
    // table.
    registrar(
        { "TF_Cons_Entregador", "Consultar Entregadores", "Select * From FUNCIONA Where entregador = -1\nOrder By NOME",
            "TabEntregador", A, true, false, false },
        codigoNome(), [](DefinicaoConsultaCadastro& d) {
            d.pacote = 0;
            d.semCtrlF = true;
        });
    registrar({ "TF_Cons_CentroDeCustos", "Consultar Centro de custos (F_Cons_CentroDeCustos)",
                  "select  CCUSTOS.*\nfrom    CCUSTOS CCUSTOS\nwhere CCUSTOS.CODIGO is not null\nOrder By NOME",
                  "TabCCustosCons", A, true, false, false },
        codigoNome());
    registrar({ "TF_Cons_Tributos", "Consultar tributos (F_Cons_Tributos)",
                  "Select * From Tributos where CODIGO_FILIAL = ? order by codigo_filial, codigo ", "TabTributosCons",
                  RegraBusca::CodigoDepoisTaxa, true, false, true },
        colunasConsulta({ { "CODIGO", "Código" }, { "IMPOSTO", "Imposto %" } }), [](DefinicaoConsultaCadastro& d) {
            // Supplies the one value for the "?" in the select, so the two must change together.
            // The branch is read at each call, not at registration.
            d.valores = [] { return QVariantList { sessao().iCodigoFilial }; };
            // Names the rate column for the CodigoDepoisTaxa rule; membro sets no default for it.
            d.busca.colunaTaxa = QStringLiteral("IMPOSTO");
            d.pacote = 70;
        });

    // This form is a class of its own, so a factory is registered instead of a definition.
    registrarFormularioConsulta(
        QStringLiteral("TF_Cons_Clientes"), [] { return std::make_unique<TF_Cons_Clientes>(); });
    registrarConsultasFiscais();
}

} // namespace pellurix
