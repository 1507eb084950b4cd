/*
 * Builds the definitions of five registers: product groups, product sub-groups, units of measure,
 * commission groups and price groups. Each builder returns a DefinicaoCadastro that holds the
 * table, key, fields, message texts and, where needed, functions for extra checks and dependent
 * rows. Those functions capture nothing and read what they need from the record they are given, by
 * column name. Four builders start from comCodigo and then fill in or replace parts, while units
 * of measure are built from scratch. Product groups also keep the DESCONTOS_GR_PR table in step,
 * inside the transaction they are handed.
 */
#include "registry/products/CadastrosClassificacao.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Decimal.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
// Key field shared by the four registers with a numeric code; the label is the part that differs.
// The column name has to match colunaChave in comCodigo.
CampoCadastro codigo(const char* rotulo)
{
    return CampoCadastro { QStringLiteral("CODIGO"), QStringLiteral("C_Cod"), QString::fromUtf8(rotulo),
        TipoCampo::Inteiro, 10, {} };
}

// Upper-case name field of the given length, for tables whose name column is NOME. GR_COMISSAO has
// DESCRICAO instead and describes its field by hand.
CampoCadastro nome(const char* rotulo, int tamanho)
{
    return CampoCadastro { QStringLiteral("NOME"), QStringLiteral("C_Nome"), QString::fromUtf8(rotulo),
        TipoCampo::Maiusculo, tamanho, {} };
}

// The parts every register with a system-made integer code shares.
DefinicaoCadastro comCodigo(const char* classe, const char* titulo, const char* tabela, const char* prefixoDireitos,
    const char* consulta, const char* prefixoConsulta, const char* entidade)
{
    // Grupo, chave, campos and textos are not set here, so a builder has to supply the ones it
    // needs after this call. Anything set here can be replaced in the same way.
    DefinicaoCadastro d;
    d.classe = QString::fromUtf8(classe);
    d.formulario = d.classe.mid(1); // "TF_X" -> "F_X"
    d.titulo = QString::fromUtf8(titulo);
    d.tabela = QString::fromUtf8(tabela);
    d.colunaChave = QStringLiteral("CODIGO");
    d.colunaNome = QStringLiteral("NOME");
    // The row with code 1 is the system default that the texts of these registers say may not be
    // deleted or altered.
    d.chavePadrao = QStringLiteral("1");
    d.prefixoDireitos = QString::fromUtf8(prefixoDireitos);
    d.consulta = QString::fromUtf8(consulta);
    d.prefixoConsulta = QString::fromUtf8(prefixoConsulta);
    d.entidadeAuditoria = QString::fromUtf8(entidade);
    return d;
}

// Inside a save the key is read without the missing-key message: nothing is shown while it is open.
bool descontoPorGrupo(bool dentroDaGravacao)
{
    const QString chave = QStringLiteral("Pedido-DescontoClientePorGrupo");
    const QString valor = dentroDaGravacao ? Le_Config_Silencioso(QStringLiteral("TXT"), chave, false)
                                           : Le_Config(QStringLiteral("TXT"), chave);
    // Nothing but a capital S turns the option on; an empty or any other value counts as off.
    return valor == QLatin1String("S");
}
} // namespace

// Gives every client without a discount for this group a row at 0.00. With three clients, one of
// them already at 5% for the group, two rows are added and the 5% stays. A second call for the
// same group therefore adds nothing. The work is done in the caller's transaction, so these rows
// are kept or undone together with the rest of it. The group is passed twice, once for the new
// rows and once for the search for existing ones.
void LancarDescontosParaGrupo(qint64 grupo, TDescTransacao& transacao)
{
    // One statement for every client: a client that already has a row for the group keeps it.
    RodaSqlGenerico(QStringLiteral("insert into DESCONTOS_GR_PR (CODIGO_CLIENTE, CODIGO_GRUPO, DESCONTO_PERC) "
                                   "select C.CODIGO_CLIENTE, ?, 0.00 from CLIENTES C where not exists (select 1 "
                                   "from DESCONTOS_GR_PR D where D.CODIGO_CLIENTE = C.CODIGO_CLIENTE and "
                                   "D.CODIGO_GRUPO = ?) order by C.CODIGO_CLIENTE"),
        transacao, { grupo, grupo });
}

DefinicaoCadastro Cadastro_GruposDeProdutos()
{
    DefinicaoCadastro d = comCodigo("TF_GruposDeProdutos", "Cadastro de grupos de produtos (F_GruposDeProdutos)",
        "GR_PROD", "GPD", "TF_Cons_GruposDeProdutos", "TabGr_ProdCons", "GRUPO DE PRODUTO");
    d.grupo = QStringLiteral(" Grupo de produtos ");
    d.chave = codigo("Cod do Grupo de produtos");
    d.campos = { nome("Nome do Grupo de produtos", 50) };
    // The texts go in by position. The empty second entry has to stay, or every text after it
    // would move into the wrong place.
    d.textos = { QStringLiteral("O grupo de produtos de código \"1\" é default (padrão) do sistema e não pode ser "
                                "excluido / alterado"),
        {}, QStringLiteral("O nome do grupo de produtos deve ser preenchido. |Digite um nome."),
        QStringLiteral("ERRO NOME DO GRUPO DE PROD."), QStringLiteral("ERRO GRAVAR GRUPO DE PRODUTOS"),
        QStringLiteral("Deseja realmente excluir o grupo de produtos "), QStringLiteral("EXCLUIR GRUPO DE PROD."),
        QStringLiteral("ERRO AO EXCLUIR GRUPO DE PROD.") };
    // The discount message is told after the commit.
    d.aoIncluir = [](const RegistroCadastro& r, TDescTransacao& transacao) -> std::optional<Aviso> {
        // Passing true picks the silent read, because this function runs while the save's
        // transaction is open.
        if (!descontoPorGrupo(true))
            return std::nullopt;
        // The record must already carry its final code here: a missing value would convert to 0
        // and the discounts would be stored for group 0.
        LancarDescontosParaGrupo(r.value(QStringLiteral("CODIGO")).toLongLong(), transacao);
        return Aviso { QStringLiteral("Deve ser informado o percentual de desconto no cadastro de clientes para este "
                                      "grupo de produto que inicialmente ele foi lançado com percentual zerado."),
            QStringLiteral("DESCONTO - GRUPO DE PRODUTO"), 0, {} };
    };
    // Returns the question to put before a deletion, or nothing when there is nothing to ask. It
    // needs both a stored discount for the group and the option turned on.
    d.perguntaDependentes = [](const RegistroCadastro& r) -> std::optional<Aviso> {
        const QString existe = MostraCampo_Txt(QStringLiteral("DESCONTOS_GR_PR"), QStringLiteral("CODIGO_GRUPO"),
            r.value(QStringLiteral("CODIGO")).trimmed(), QStringLiteral("CODIGO_GRUPO"));
        // The discount is looked up first, so the option, whose ordinary read may show a message,
        // is not read for a group without discounts.
        if (existe.isEmpty() || !descontoPorGrupo(false))
            return std::nullopt;
        return Aviso { QStringLiteral("Existe desconto por cliente definido para este grupo de produto.|Confirma a "
                                      "exclusão deste desconto ?"),
            QStringLiteral("EXCLUSÃO GRUPO DE PRODUTO"), 1, {} };
    };
    // Removes the group's discounts for all clients at once, in the transaction it is given, so
    // they come back if that transaction is rolled back.
    d.excluirDependentes = [](const RegistroCadastro& r, TDescTransacao& transacao) {
        ExcluiRegistro(QStringLiteral("DESCONTOS_GR_PR"),
            Condicao(QStringLiteral("where CODIGO_GRUPO = ?"), { r.value(QStringLiteral("CODIGO")).toLongLong() }),
            transacao);
    };
    return d;
}

DefinicaoCadastro Cadastro_SubGruposDeProd()
{
    // Sub-groups have no functions of their own: no discounts are created with them and no
    // dependent rows are looked for.
    DefinicaoCadastro d = comCodigo("TF_SubGruposDeProd", "Cadastro de sub-grupo de produtos (F_SubGruposDeProd)",
        "SUBG_PR", "SGPD", "TF_Cons_SubGruposDeProd", "TabSubG_PrCons", "SUB-GRUPO DE PRODUTO");
    d.grupo = QStringLiteral(" Sub grupo de produtos ");
    d.chave = codigo("Código");
    d.campos = { nome("Sub-grupo", 50) };
    d.nomeSemAparar = true;
    // Same positions as in the product groups, with the second entry left empty.
    d.textos = { QStringLiteral("O sub-grupo de Produtos de código \"1\" é default (padrão) do sistema e não pode ser "
                                "excluido / alterado"),
        {}, QStringLiteral("O nome do grupo de produtos deve ser preenchido."),
        QStringLiteral("ERRO NOME DO SUB-GRUPO"), QStringLiteral("ERRO AO GRAVAR SUB-GRUPO PROD."),
        QStringLiteral("Deseja realmente excluir o grupo de produtos "), QStringLiteral("EXCLUIR SUB-GRUPO PROD."),
        QStringLiteral("ERRO AO EXCLUIR SUB-GRUPO PROD.") };
    return d;
}

DefinicaoCadastro Cadastro_Medidas()
{
    // Does not start from comCodigo, because the key is a text typed by the user and not a number
    // made by the system. Every part that comCodigo would set is therefore set here, and a part
    // added there has to be added here as well.
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_Medidas");
    d.formulario = QStringLiteral("F_Medidas");
    d.titulo = QStringLiteral("Cadastro de medidas (F_Medidas)");
    d.grupo = QStringLiteral(" Medidas ");
    d.tabela = QStringLiteral("MEDIDAS");
    d.colunaChave = QStringLiteral("MEDIDA");
    d.regraChave = RegraChave::Digitada;
    // The abbreviation is both the key and what the user types, up to 6 characters in upper case.
    d.chave = { QStringLiteral("MEDIDA"), QStringLiteral("C_Cod"), QStringLiteral("Medida abreviada"),
        TipoCampo::Maiusculo, 6, {} };
    // The name takes the column's 15 characters, so that a stored name is shown and saved back whole.
    d.campos = { { QStringLiteral("NOME"), QStringLiteral("C_Nome"), QStringLiteral("Nome da medida"),
                     TipoCampo::Maiusculo, 15, {} },
        { QStringLiteral("MEDIDA_SEFAZ"), QStringLiteral("C_Nome_NaSefaz"), QStringLiteral("Nome na SEFAZ"),
            TipoCampo::Maiusculo, 15, {} },
        { QStringLiteral("ATIVO"), QStringLiteral("CheckBox1"), QStringLiteral("Ativo"), TipoCampo::SimNao, 1, {} } };
    d.colunaNome = QStringLiteral("NOME");
    // UND is given twice for different purposes: here it is the key of the default unit, on the
    // next line the prefix of the access rights. Changing one does not call for changing the
    // other.
    d.chavePadrao = QStringLiteral("UND");
    d.prefixoDireitos = QStringLiteral("UND");
    d.consulta = QStringLiteral("TF_Cons_Medidas");
    d.prefixoConsulta = QStringLiteral("TabMedidasCons");
    d.entidadeAuditoria = QStringLiteral("UNIDADE DE MEDIDA");
    d.textos = { QStringLiteral("A medida  \"UND\" é default (padrão) do sistema e não pode ser excluida / alterada"),
        {}, QStringLiteral("O nome da medida deve ser preenchido.|Digite um nome."), QStringLiteral("ERRO NOME MEDIDA"),
        QStringLiteral("ERRO AO GRAVAR MEDIDA"), QStringLiteral("Deseja realmente excluir a unidade de medida "),
        QStringLiteral("EXCLUIR MEDIDA"), QStringLiteral("ERRO AO EXCLUIR MEDIDA") };
    // Checks the abbreviation. An empty one is refused both for a new row and for a change; the
    // search for a duplicate is made for new rows only, since a stored row would find itself.
    d.validarAntesDoNome = [](const RegistroCadastro& r, bool inserindo) -> std::optional<Aviso> {
        const QString medida = r.value(QStringLiteral("MEDIDA"));
        const QString titulo = QStringLiteral("ERRO MEDIDA ABREVIADA");
        if (medida.isEmpty())
            return Aviso { QStringLiteral("A medida abreviada deve ser preenchida."), titulo, 3,
                QStringLiteral("C_Cod") };
        if (!inserindo)
            return std::nullopt;
        try {
            // The key is stored in upper case, so the typed text is raised before the search: kg
            // finds a stored KG. The message shows the text as it was typed.
            if (!Consulta_Valor_SQL(
                    QStringLiteral("Select M.MEDIDA From MEDIDAS M Where M.MEDIDA = ?"), { medida.toUpper() })
                     .toString()
                     .isEmpty())
                return Aviso { QStringLiteral("(") + medida
                        + QStringLiteral(")||A medida abreviada foi duplicada,|já existe uma medida cadastrada igual a "
                                         "esta."),
                    titulo, 3, QStringLiteral("C_Cod") };
        } catch (const std::exception&) {
            // A failed search is turned into a notice that leads back to the key field, so the
            // error does not leave this function and the row is not accepted unchecked.
            return Aviso { QStringLiteral("O preenchimento da medida está incorreto."), QStringLiteral("ERRO MEDIDA"),
                3, QStringLiteral("C_Cod") };
        }
        return std::nullopt;
    };
    // Refuses to delete a unit that a product still uses. An empty result lets the deletion go on.
    d.impedirExclusao = [](const RegistroCadastro& r) -> std::optional<Aviso> {
        const QString medida = r.value(QStringLiteral("MEDIDA")).trimmed();
        const QString produto
            = MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("MEDIDA"), medida, QStringLiteral("CODIGO"));
        // One product is enough to refuse. The message names that one, even when others use the
        // same unit.
        if (produto.isEmpty())
            return std::nullopt;
        // A second lookup, by the product code just found, fetches the name for the message. For
        // unit CX on product 15 the text ends with "15 - " and the product's name.
        const QString nomeProduto
            = MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), produto, QStringLiteral("NOME"));
        return Aviso { QStringLiteral("A unidade de medida: ") + medida
                + QStringLiteral(" não poderá ser excluída pois está relacionada com o produto: ") + produto
                + QStringLiteral(" - ") + nomeProduto,
            QStringLiteral("VALIDAÇÃO DE REGISTRO"), 2, {} };
    };
    return d;
}

DefinicaoCadastro Cadastro_GrupoDeComissao()
{
    DefinicaoCadastro d = comCodigo("TF_GrupoDeComissao", "Grupo de Comissão de Produtos (F_GrupoDeComissao)",
        "GR_COMISSAO", "GRC", "TF_Cons_GrDeComissao", "TabGrComiss", "GRUPO DE COMISSÃO");
    d.chave = codigo("Codígo");
    // The description is plain text, so its letter case is kept, unlike the names in the other
    // registers.
    d.campos = { { QStringLiteral("DESCRICAO"), QStringLiteral("C_Descricao"), QStringLiteral("Descrição"),
                     TipoCampo::Texto, 20, {} },
        { QStringLiteral("COMISSAO"), QStringLiteral("C_Comissao"), QStringLiteral("Comissão"), TipoCampo::Decimal, 5,
            QStringLiteral("%") } };
    // Replaces the NOME set by comCodigo, since this table calls the column DESCRICAO. It has to
    // come after that call or it would be overwritten.
    d.colunaNome = QStringLiteral("DESCRICAO");
    d.auditoriaAposExcluir = true;
    d.textos = { QStringLiteral("O grupo de comissão de código \"1\" é default (padrão) do sistema e não pode ser "
                                "excluido / alterado"),
        {}, QStringLiteral("Descrição do Grupo de Comissão deve ser informado."),
        QStringLiteral("DESCRIÇÃO GRUPO DE COMISSÃO"), QStringLiteral("ERRO GRAVAR GRUPO DE COMISSÃO"),
        QStringLiteral("Deseja realmente excluir o grupo de comissão "), QStringLiteral("EXCLUIR GRUPO DE COMISSÃO"),
        QStringLiteral("ERRO EXCLUIR GRUPO DE COMISSÃO") };
    // One group per rate: a new group may not repeat a stored rate (a stored group may be changed to one).
    d.validarDepoisDoNome = [](const RegistroCadastro& r, bool inserindo) -> std::optional<Aviso> {
        if (!inserindo)
            return std::nullopt;
        // A bare field description without control or label, made just to tell Valor_Campo_Sql to
        // convert the typed rate as a decimal. Its column, type and size repeat those of the
        // COMISSAO field above and should change along with them.
        const CampoCadastro taxa { QStringLiteral("COMISSAO"), {}, {}, TipoCampo::Decimal, 5, {} };
        const QVariant existe = Consulta_Valor_SQL(QStringLiteral("select first 1 CODIGO from GR_COMISSAO where "
                                                                  "COMISSAO = ?"),
            { Valor_Campo_Sql(taxa, r.value(QStringLiteral("COMISSAO"))) });
        // No row found gives an empty value, which means the rate is free. The code itself is not
        // used, so the first match will do.
        if (existe.toString().isEmpty())
            return std::nullopt;
        return Aviso { QStringLiteral("Comissão já existe no cadastro.|Não pode haver duplicidade de comissão no "
                                      "cadastro."),
            QStringLiteral("ERRO COMISSÃO"), 3, QStringLiteral("C_Comissao") };
    };
    return d;
}

DefinicaoCadastro Cadastro_GrupoDePrecos()
{
    // Like the sub-groups, price groups have no functions of their own; the definition consists of
    // the shared parts, one name field of 30 characters and the texts.
    DefinicaoCadastro d = comCodigo("TF_GrupoDePrecos", "Cadastro de grupos de preço (F_GrupoDePrecos)", "GR_PRECO",
        "GPC", "TF_Cons_GruposDePreco", "TabGr_PcoCons", "GRUPO DE PRECO");
    d.grupo = QStringLiteral(" Grupo de preços");
    d.chave = codigo("Código");
    d.campos = { nome("Nome", 30) };
    // Here the second entry is filled: it is another wording of the default-row message, and the
    // other four registers leave that place empty.
    d.textos = { QStringLiteral("O grupo de preços de código \"1\" é default (padrão) do sistema e não pode ser "
                                "excluido / alterado"),
        QStringLiteral("O grupo de precos de código \"1\" é default (padrão) do sistema e não pode ser excluido / "
                       "alterado"),
        QStringLiteral("O nome do grupo de precos deve ser preenchido. |Digite um nome."),
        QStringLiteral("ERRO NOME GRUPO DE PREÇOS"), QStringLiteral("ERRO GRAVAR GRUPO DE PREÇOS"),
        QStringLiteral("Deseja realmente excluir o grupo de precos "), QStringLiteral("EXCLUIR GRUPO DE PREÇOS"),
        QStringLiteral("ERRO EXCLUIR GRUPO DE PREÇO") };
    return d;
}

} // namespace pellurix
