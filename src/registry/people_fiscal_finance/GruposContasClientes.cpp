/*
 * Builds the definitions of five small registers and leaves reading and writing to the code that
 * receives them. What they have in common is set in cadastroComCodigo. The four account registers
 * differ only in texts, sizes and a trimming flag, so each is a MembroConta row that membroConta
 * turns into a definition. Client groups have a second field and a check of their own, and are
 * therefore completed in their own function.
 */
#include "registry/people_fiscal_finance/GruposContasClientes.h"

namespace pellurix {

namespace {

// The tables hold plain char pointers, which QStringLiteral cannot take. Decoding as UTF-8 keeps
// accents such as those of "código", provided the source is compiled with UTF-8 literals.
QString u(const char* texto)
{
    return QString::fromUtf8(texto);
}

// What a member of the account family tells, in the order of its table of texts.
struct MembroConta {
    // The rows below are filled by position. Most neighbours have the same type, so two swapped
    // texts would compile and show up only as a wrong table, right or message; a new field must be
    // added at the same place in each row.
    const char* classe;
    const char* titulo;
    const char* tabela;
    // Differs between members: C_Codigo for cost centres, C_Cod for the other three.
    const char* controleCodigo;
    int tamanhoNome;
    const char* direitos;
    const char* consulta;
    const char* prefixoConsulta;
    const char* entidade;
    // False keeps the name as typed. The definition holds the opposite flag, so membroConta
    // negates it.
    bool aparaNome;
    const char* padrao;
    const char* nomeVazio;
    const char* tituloNomeVazio;
    const char* tituloGravar;
    const char* perguntaExcluir;
    const char* tituloExcluir;
    const char* tituloErroExcluir;
};

// Leaves key field, fields and texts unset: the caller must fill all three before handing the
// definition out.
DefinicaoCadastro cadastroComCodigo(const char* classe, const char* titulo, const char* tabela, const char* direitos,
    const char* consulta, const char* prefixoConsulta, const char* entidade)
{
    DefinicaoCadastro d;
    d.classe = u(classe);
    d.formulario = d.classe.mid(1); // "TF_X" -> "F_X"
    d.titulo = u(titulo);
    d.tabela = u(tabela);
    d.colunaChave = QStringLiteral("CODIGO");
    d.regraChave = RegraChave::MaiorMaisUm;
    // Must match a column declared in the fields, which is why both callers declare a field NOME.
    d.colunaNome = QStringLiteral("NOME");
    // Goes with the texts of the registers, which speak of code "1" as the system's default row.
    d.chavePadrao = QStringLiteral("1");
    d.prefixoDireitos = u(direitos);
    d.consulta = u(consulta);
    d.prefixoConsulta = u(prefixoConsulta);
    d.entidadeAuditoria = u(entidade);
    return d;
}

// Adds to the common part what an account register needs: a code of up to 10 digits and the name
// as its only field.
DefinicaoCadastro membroConta(const MembroConta& m)
{
    DefinicaoCadastro d
        = cadastroComCodigo(m.classe, m.titulo, m.tabela, m.direitos, m.consulta, m.prefixoConsulta, m.entidade);
    d.chave = { QStringLiteral("CODIGO"), u(m.controleCodigo), u("Código"), TipoCampo::Inteiro, 10, {} };
    d.campos
        = { { QStringLiteral("NOME"), QStringLiteral("C_Nome"), u("Nome"), TipoCampo::Maiusculo, m.tamanhoNome, {} } };
    // Account groups and sub-groups have aparaNome false and so get nomeSemAparar true; groups of
    // sub-groups and cost centres get false.
    d.nomeSemAparar = !m.aparaNome;
    const QString padrao = u(m.padrao);
    // The order of the list is fixed by position. The second text stays empty here, while client
    // groups fill it with a wording of their own.
    d.textos = { padrao, {}, u(m.nomeVazio), u(m.tituloNomeVazio), u(m.tituloGravar), u(m.perguntaExcluir),
        u(m.tituloExcluir), u(m.tituloErroExcluir) };
    return d;
}

// These rows hold only literals, numbers and flags, so they are initialised as constants and can
// be used even while other static objects are still being built.
const MembroConta kGruposDeContas { "TF_GruposDeContasCaixa", "Cadastro de grupo de contas (F_GruposDeContasCaixa)",
    "GR_CTA", "C_Cod", 50, "GCT", "TF_Cons_GruposDeContasCaixa", "TabGr_CtaCons", "GRUPO DE CONTAS", false,
    "O grupo de contas de código \"1\" é default (padrão) do sistema e não pode ser excluida / alterada",
    "O nome do grupo de contas deve ser preenchido.|Digite um nome.", "ERRO NOME DO GRUPO",
    "ERRO AO GRAVAR GRUPO DE CONTAS", "Deseja realmente excluir o grupo de contas ", "EXCLUIR GRUPO DE CONTA",
    "ERRO AO EXCLUIR GRUPO DE CONTAS" };

const MembroConta kSubGruposDeContas { "TF_SubGruposDeContasCaixa",
    "Cadastro de sub-grupo de contas (F_SubGruposDeContasCaixa)", "SUBG_CTA", "C_Cod", 50, "SGCT",
    "TF_Cons_SubGruposDeContasCaixa", "TabSubG_CtaCons", "SUB-GRUPO CONTA", false,
    "O sub-grupo de contas de código \"1\" é default (padrão) do sistema e não pode ser excluida / alterada",
    "O nome do sub-grupo de conta |deve ser preenchido.", "ERRO NOME DO SUB-GRUPO",
    "ERRO AO GRAVAR SUB-GRUPO DE CONTAS", "Deseja realmente excluir o sub-grupo de contas ",
    "EXCLUIR SUB-GRUPO DE CONTAS", "ERRO AO EXCLUIR SUB-GRUPO DE CONTAS" };

const MembroConta kGruposDeSubGrupos { "TF_GruposDeSGdeContasCaixa",
    "Cadastro de grupos de sub-grupo de contas (F_GruposDeSGdeContasCaixa)", "GR_SG_CT", "C_Cod", 50, "GSGCT",
    "TF_Cons_GruposDeSGdeContasCaixa", "TabGr_SG_CTCons", "GRUPO DO SUB-GRUPO DE CONTAS", true,
    "O grupo de sub-grupo de contas de código \"1\" é default (padrão) do sistema e não pode ser excluida / "
    "alterada",
    "O nome do sub grupo de contas deve ser preenchido", "ERRO NOME DO SUB-GRUPO",
    "ERRO AO GRAVAR GRUPO DO SUB-GRUPO DE CONTAS", "Deseja realmente excluir o grupo do sub-grupo de contas ",
    "EXCLUIR GRUPO DO SUB-GRUPO DE CONTAS", "ERRO AO EXCLUIR GRUPO DO SUB-GRUPO DE CONTAS" };

// The only member with a name of 40 characters instead of 50.
const MembroConta kCentroDeCustos { "TF_CentroDeCustos", "Centro de custos (F_CentroDeCustos)", "CCUSTOS", "C_Codigo",
    40, "CCUS", "TF_Cons_CentroDeCustos", "TabCCustosCons", "CENTRO DE CUSTOS", true,
    "O centro de custo de código \"1\" é default (padrão) do sistema e não pode ser excluido / alterado",
    "O nome do centro de custo deve ser preenchido. |Digite um nome.", "ERRO NOME CENTRO DE CUSTO",
    "ERRO GRAVAR CENTRO DE CUSTOS", "Deseja realmente excluir o centro de custo ", "EXCLUIR CENTRO DE CUSTOS",
    "ERRO EXCLUIR CENTRO DE CUSTOS" };

} // namespace

// Does not go through membroConta, which would give a code of 10 digits and a single field; here
// the code has 7 digits and a price group follows the name.
DefinicaoCadastro Cadastro_GruposDeClientes()
{
    DefinicaoCadastro d = cadastroComCodigo("TF_GruposDeClientes", "Cadastro de grupos de clientes (F_GrupCli)",
        "GR_CLI", "GRCLI", "TF_Cons_GruposDeClientes", "TabGr_CliCons", "GRUPO DE CLIENTE");
    d.chave = { QStringLiteral("CODIGO"), QStringLiteral("C_Cod"), u("Cód do Grupo"), TipoCampo::Inteiro, 7, {} };
    d.campos = { { QStringLiteral("NOME"), QStringLiteral("C_Nome"), u("Nome do Grupo"), TipoCampo::Maiusculo, 30, {} },
        { QStringLiteral("GRUPO_DE_PRECO"), QStringLiteral("C_Grupo"), u("Grupo de preço"), TipoCampo::Inteiro, 7,
            {} } };
    // The first two texts differ slightly in wording, so a change to the message about code "1"
    // has to be made in both.
    d.textos = { u("O grupo de clientes de código \"1\" é default (padrão) do sistema e não pode ser excluido / "
                   "alterado"),
        u("O grupo de cliente de código \"1\" é default (padrão) do sistema e não pode ser excluido / alterado"),
        u("O nome do grupo de clientes deve ser preenchido. |Digite um nome."), u("ERRO NOME DO GRUPO"),
        u("ERRO GRAVAR GRUPO DE CLIENTE"), u("Deseja realmente excluir o grupo de cliente "),
        u("EXCLUIR GRUPO DE CLIENTE"), u("ERRO EXCLUIR GRUPO DE CLIENTE") };
    // Every client's group carries a price group: the group is not saved without one. Its existence in
    // GR_PRECO is left to the look-up of the field.
    d.validarDepoisDoNome = [](const RegistroCadastro& r, bool) -> std::optional<Aviso> {
        // Blanks alone count as empty, while any other text passes, even 0. The check captures
        // nothing from this function, so it stays valid inside the returned definition.
        if (!r.value(QStringLiteral("GRUPO_DE_PRECO")).trimmed().isEmpty())
            return std::nullopt;
        // The focus goes to C_Grupo, the control declared above for GRUPO_DE_PRECO; the two names
        // must stay equal.
        return Aviso { u("O nome do grupo de preço deve ser preenchido. |Digite um nome."), u("ERRO NOME DO GRUPO"), 3,
            QStringLiteral("C_Grupo") };
    };
    return d;
}

DefinicaoCadastro Cadastro_GruposDeContasCaixa()
{
    return membroConta(kGruposDeContas);
}

DefinicaoCadastro Cadastro_SubGruposDeContasCaixa()
{
    return membroConta(kSubGruposDeContas);
}

DefinicaoCadastro Cadastro_GruposDeSGdeContasCaixa()
{
    return membroConta(kGruposDeSubGrupos);
}

DefinicaoCadastro Cadastro_CentroDeCustos()
{
    return membroConta(kCentroDeCustos);
}

} // namespace pellurix
