/*
 * Describes the chart of cash accounts to the generic register and holds the rules that go with
 * it. Cadastro_ContasCaixa returns a definition made of columns, texts and a validation hook; the
 * hook walks kGrupos and looks the codes up through Nome_Grupo_Conta, so a code missing from its
 * table is refused with a message and the control to focus. The other public functions judge or
 * adjust the values passed to them, without a query, and nothing is kept between calls.
 */
#include "registry/people_fiscal_finance/PlanoContas.h"

#include "shared/cadastro/CampoDeclarado.h"
#include "shared/data/SqlGenerico.h"

namespace pellurix {

namespace {

using cadastro::campo;

// One mandatory code of the account: the column that holds it, the table that must know it, the
// control to focus, and separate texts for a blank code and for an unknown one.
struct ChecagemGrupo {
    const char* coluna;
    const char* tabela;
    const char* controle;
    const char* vazio;
    const char* tituloVazio;
    const char* invalido;
    const char* tituloInvalido;
};

// The order here is the order of the checks, and the first failure is the one reported. The table
// names are spliced into the SQL text by Nome_Grupo_Conta, so they must stay fixed names and not
// come from input.
const ChecagemGrupo kGrupos[] = {
    { "GRUPO", "GR_CTA", "C_Grupo", "O Grupo do Plano de Contas não pode ser vazio. Digite um grupo.",
        "ERRO GRUPO PLANO DE CONTA",
        "O código do grupo é inválido ou não foi encontrado no cadastro de grupos. Digite um valor correto.",
        "ERRO GRUPO PLANO DE CONTA" },
    { "SUB_GRUPO", "SUBG_CTA", "C_SubGrupo", "O Sub Grupo do Plano de Contas deve ser preenchido. Digite um sub grupo.",
        "ERRO SUB-GRUPO PLANO DE CONTA",
        "O código do sub grupo é inválido ou não foi encontrado no cadastro de sub grupos. Digite um valor correto.",
        "ERRO SUB-CONTA PLANO DE CONTA" },
    { "GRUPO_DO_SUB_GRUPO", "GR_SG_CT", "C_GrupSubGrup",
        "O Grupo do Sub Grupo do Plano de Contas não pode ser vazio. Digite um grupo do sub grupo.",
        "ERRO SUB-GRUPO PLANO DE CONTA",
        "O código do grupo do sub grupo é inválido ou não foi encontrado no cadastro grupo de sub grupos. Digite um "
        "valor correto.",
        "ERRO GRUPO DO SUB-GRUPO PLANO DE CONTA" },
};

// Texts and titles carry accents and are read as UTF-8; the control name is plain ASCII, for which
// Latin-1 is enough.
Aviso erro(const char* texto, const char* titulo, const char* foco)
{
    return Aviso { QString::fromUtf8(texto), QString::fromUtf8(titulo), 3, QString::fromLatin1(foco) };
}

} // namespace

DefinicaoCadastro Cadastro_ContasCaixa()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_ContasCaixa");
    d.formulario = QStringLiteral("F_ContasCaixa");
    d.titulo = QStringLiteral("Cadastro de plano de contas (F_ContasCaixa)");
    d.tabela = QStringLiteral("CONTAS");
    d.colunaChave = QStringLiteral("CONTA");
    d.chave = campo("CONTA", "C_Conta", "Conta", TipoCampo::Inteiro, 10);
    // Built apart from the list below because its options have to be set first; it then takes its
    // place between the group codes and the flags.
    CampoCadastro tipo = campo("TIPO", "C_Tipo", "Tipo", TipoCampo::Lista, 1);
    tipo.opcoes = { QStringLiteral("E"), QStringLiteral("S") };
    // Insert order of the columns.
    d.campos = { campo("NOME", "C_Nome", "Nome", TipoCampo::Maiusculo, 50),
        campo("GRUPO", "C_Grupo", "Grupo", TipoCampo::Inteiro, 10),
        campo("SUB_GRUPO", "C_SubGrupo", "Sub grupo", TipoCampo::Inteiro, 10),
        campo("GRUPO_DO_SUB_GRUPO", "C_GrupSubGrup", "Grupo do sub grupo", TipoCampo::Inteiro, 10), tipo,
        campo("SO_GERENCIAL", "C_Gerencial", "Apenas gerencial", TipoCampo::SimNao, 1),
        campo("DESPESA", "C_Despesa", "Despesa", TipoCampo::SimNao, 1),
        campo("RECEITA", "C_Receita", "Receita", TipoCampo::SimNao, 1) };
    d.colunaNome = QStringLiteral("NOME");
    // The same account 1 that Conta_Do_Sistema refuses; the negative codes are covered by that
    // function.
    d.chavePadrao = QStringLiteral("1");
    d.prefixoDireitos = QStringLiteral("CT");
    d.consulta = QStringLiteral("TF_Cons_ContasCaixa");
    d.prefixoConsulta = QStringLiteral("TabContasCons");
    d.entidadeAuditoria = QStringLiteral("CONTA");
    // The texts are matched by position, so the empty second entry has to stay or the later ones
    // would shift.
    d.textos = { QStringLiteral("A conta de código \"1\" é default (padrão) do sistema e não pode ser excluida / "
                                "alterada"),
        {}, QStringLiteral("O nome do plano de contas deve \nser preenchido. Digite um nome."),
        QStringLiteral("ERRO NOME PLANO DE CONTA"), QStringLiteral("ERRO AO GRAVAR PLANO DE CONTA"),
        QStringLiteral("Deseja realmente excluir o plano de contas "), QStringLiteral("EXCLUIR PLANO DE CONTA"),
        QStringLiteral("ERRO AO EXCLUIR PLANO DE CONTA") };
    d.auditoriaAposExcluir = true;
    // The flag for insertion is ignored: a new account and an altered one pass the same checks.
    d.validarDepoisDoNome = [](const RegistroCadastro& r, bool) -> std::optional<Aviso> {
        if (r.value(QStringLiteral("TIPO")).trimmed().isEmpty())
            return erro(
                "O Tipo do Plano de Contas não pode ser vazio. Digite um tipo.", "ERRO TIPO PLANO DE CONTA", "C_Tipo");
        for (const ChecagemGrupo& g : kGrupos) {
            const QString codigo = r.value(QString::fromLatin1(g.coluna)).trimmed();
            if (codigo.isEmpty())
                return erro(g.vazio, g.tituloVazio, g.controle);
            // An empty name stands for failure, so text that is not a number, such as "12A", gets
            // the same message as a number with no row.
            if (Nome_Grupo_Conta(QString::fromLatin1(g.tabela), codigo).isEmpty())
                return erro(g.invalido, g.tituloInvalido, g.controle);
        }
        return std::nullopt;
    };
    return d;
}

std::optional<Aviso> Conta_Do_Sistema(const QString& conta)
{
    bool numero = false;
    const qint64 codigo = conta.trimmed().toLongLong(&numero);
    // Text that is not a number, 0 and codes from 2 up pass; "1" and "-3" go on to the message.
    if (!numero || (codigo != 1 && codigo >= 0))
        return std::nullopt;
    const QString texto = codigo == 1
        ? QStringLiteral("A conta de código \"1\" é default (padrão) do sistema e não pode ser excluida / alterada")
        : QStringLiteral("A conta de código \"%1\" é default (padrão) do sistema e não pode ser excluida / alterada.")
              .arg(codigo);
    return Aviso { texto, QStringLiteral("ATENÇÃO"), 3, {} };
}

QString Nome_Grupo_Conta(const QString& tabela, const QString& codigo)
{
    bool numero = false;
    const qint64 valor = codigo.trimmed().toLongLong(&numero);
    if (!numero)
        return {};
    // The table name cannot be a bound value, so it goes in through arg; the code is bound as a
    // number.
    return Consulta_Valor_SQL(QStringLiteral("select NOME from %1 where CODIGO = ?").arg(tabela), { valor }).toString();
}

// Clears the flag that contradicts the direction and sets none: "E" with both flags on comes back
// with revenue alone, "S" with expense alone. A type that is neither leaves both as they were.
MarcasConta Marcas_Da_Direcao(const QString& tipo, MarcasConta marcas)
{
    if (tipo.trimmed() == QLatin1String("E"))
        marcas.despesa = false;
    else if (tipo.trimmed() == QLatin1String("S"))
        marcas.receita = false;
    return marcas;
}

QString Tipo_Por_Extenso(const QString& tipo)
{
    return tipo.trimmed() == QLatin1String("E") ? QStringLiteral("ENTRADA") : QStringLiteral("SAIDA");
}

} // namespace pellurix
