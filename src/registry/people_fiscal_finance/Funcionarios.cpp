/*
 * Describes the FUNCIONA register as a DefinicaoCadastro and adds the rules that go beyond a plain
 * register. Valida_Funcionario stops at the first check that fails and answers its Aviso.
 * Grava_Funcionario does not call it, so the caller must validate first. The save itself runs in
 * Grava_Cadastro: the commission table and a new user's password and logon right hang on the
 * definition's callbacks and are written with the transaction these receive. The warning lines and
 * the title of the commission tab are only computed, nothing is written for them.
 */
#include "registry/people_fiscal_finance/Funcionarios.h"

#include "shared/cadastro/CampoDeclarado.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/documentos/CpfCnpj.h"
#include "shared/seguranca/Senhas.h"
#include "shared/texto/Texto.h"

namespace pellurix {

namespace {
using cadastro::campo;

// Shared by the partner checks and by the check digits of a typed CNPJ MEI, so an employee who is
// no partner can get this title too.
const QString kTituloParceiro = QStringLiteral("INFORMAR CNPJ MEI");
} // namespace

// Builds a new definition at each call. Grava_Funcionario relies on this: it attaches callbacks
// bound to its own arguments to its copy, and no other user of the definition sees them.
DefinicaoCadastro Cadastro_Funcionarios()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_Funcionarios");
    d.formulario = QStringLiteral("F_Funcionarios");
    d.titulo = QStringLiteral("Cadastro de funcionários, vendedores e usuários (F_Funcionarios)");
    d.tabela = QStringLiteral("FUNCIONA");
    d.colunaChave = QStringLiteral("CODIGO");
    d.chave = campo("CODIGO", "C_Cod", "Código", TipoCampo::Inteiro, 10);
    const auto M = TipoCampo::Maiusculo;
    const auto D = TipoCampo::Data;
    // The first text of a field is the key under which the functions below read it from the
    // record, the second the control that an Aviso names for the focus. Renaming either here means
    // changing it there as well. The sizes count punctuation: a CNPJ has 14 digits and 4 marks,
    // hence 18, and a CPF 11 digits and 3 marks, hence 14.
    d.campos = { campo("NOME", "C_Nome", "Nome", M, 50), campo("ENDERECO", "C_Endereco", "Endereço", M, 50),
        campo("BAIRRO", "C_Bairro", "Bairro", M, 30), campo("CIDADE", "C_Cidade", "Cidade", M, 40),
        campo("ESTADO", "C_UF", "UF", M, 2), campo("CEP", "C_Cep", "CEP", M, 9), campo("FONE", "C_Fone", "Fone", M, 14),
        campo("CELULAR", "C_Celular", "Celular", M, 14), campo("CPF", "C_Cpf", "CPF", M, 14),
        campo("IDENTIDADE", "C_Identidade", "RG", M, 15), campo("EXPEDIDOR", "C_Expedidor", "Orgão Exped.", M, 7),
        campo("DATA_NASCIMENTO", "C_DataNasc", "Data nascimento", D, 10),
        campo("DATA_ADMISSAO", "C_DataAdmis", "Data admissão", D, 10),
        campo("DATA_ULTIMA_FERIAS", "C_Dataultferias", "Últimas férias", D, 10),
        campo("DATA_DEMISSAO", "C_Datademissao", "Data demissão", D, 10),
        campo("LIMITE_VALE", "C_Limite", "Limite de vales", TipoCampo::Decimal, 18),
        campo("SALARIO", "C_Salario", "Salário", TipoCampo::Decimal, 18),
        campo("FILIAL", "C_Filial", "Filial", TipoCampo::Inteiro, 5),
        campo("EMAIL1", "C_Email1", "E-mail 1", TipoCampo::Texto, 50),
        campo("EMAIL2", "C_Email2", "E-mail 2", TipoCampo::Texto, 50),
        campo("VENDEDOR", "C_Vendedor", "Vendedor", TipoCampo::SimNao, 1),
        campo("GERENTE", "CB_Gerente", "Gerente do estabelecimento", TipoCampo::SimNao, 1),
        campo("ENTREGADOR", "C_entregador", "Entregador", TipoCampo::Marca, 1),
        campo("TECNICO", "C_Tecnico", "Profissional", TipoCampo::SimNao, 1),
        campo("PARCEIRO", "c_parceiro", "    Parceiro", TipoCampo::SimNao, 1),
        campo("CNPJ_MEI", "C_CNPJMei", "CNPJ MEI:", M, 18), campo("IM", "edCFDF", "IM ou CF/DF:", M, 15),
        campo("RAZAO", "edRazaoSocial", "Razão Social:", M, 150) };
    d.colunaNome = QStringLiteral("NOME");
    d.chavePadrao = QStringLiteral("1");
    d.prefixoDireitos = QStringLiteral("FUN");
    d.consulta = QStringLiteral("TF_Cons_Funcionarios");
    d.prefixoConsulta = QStringLiteral("TabFuncionaCons");
    d.entidadeAuditoria = QStringLiteral("FUNCIONÁRIO");
    // The texts go by position, so the empty second one must stay to keep the name, save and
    // delete texts in their places. Valida_Funcionario takes the texts for an empty name from
    // here.
    d.textos = { QStringLiteral("O funcionario de código \"1\" é default (padrão) do sistema e não pode ser excluido / "
                                "alterado"),
        {}, QStringLiteral("O nome deve ser preenchido."), QStringLiteral("ERRO NOME FUNCIONÁRIO"),
        QStringLiteral("ERRO AO GRAVAR FUNCIONÁRIO"), QStringLiteral("Deseja realmente excluir o funcionário(a) "),
        QStringLiteral("EXCLUIR FUNCIONÁRIO"), QStringLiteral("ERRO AO EXCLUIR FUNCIONÁRIO") };
    return d;
}

// An employee without a MEI CNPJ never counts as a duplicate, otherwise all those who leave it
// blank would collide with each other.
bool CNPJ_Mei_Duplicado(const QString& cnpjMei, const QString& funcionario)
{
    if (Somente_Digitos(cnpjMei).isEmpty())
        return false;
    // The typed number is brought to the punctuated form before comparing, so typing bare digits
    // finds the same row. The employee's own code is excluded to let him be saved again; an empty
    // code converts to 0, which leaves the search open to the other codes.
    return !Consulta_Valor_SQL(QStringLiteral("select first 1 CODIGO from FUNCIONA where CNPJ_MEI = ? and CODIGO <> ?"),
        { Formata_CNPJ_CPF_Modo(cnpjMei, 1), funcionario.trimmed().toLongLong() })
                .toString()
                .isEmpty();
}

// The order of the checks decides which message the user sees first. Name and CPF come before the
// general checks of Valida_Cadastro, and the queries on other rows come after the checks on the
// typed text.
std::optional<Aviso> Valida_Funcionario(const RegistroCadastro& r, bool inserindo, const QList<LinhaComissao>& comissao)
{
    const DefinicaoCadastro d = Cadastro_Funcionarios();
    if (r.value(QStringLiteral("NOME")).trimmed().isEmpty())
        return Aviso { d.textos.nomeVazio, d.textos.tituloNomeVazio, 3, QStringLiteral("C_Nome") };
    // Only the digits count: a CPF field holding nothing but dots and a dash is treated as not
    // filled in, and gets the message for a missing CPF rather than for an invalid one.
    const QString cpf = Somente_Digitos(r.value(QStringLiteral("CPF")));
    if (cpf.isEmpty())
        return Aviso { QStringLiteral("Digite o CPF do funcionário."), QStringLiteral("ERRO CPF"), 3,
            QStringLiteral("C_Cpf") };
    if (!cpfValido(cpf))
        return Aviso { QStringLiteral("CPF inválido: ") + r.value(QStringLiteral("CPF")), QStringLiteral("ERRO CPF"), 3,
            QStringLiteral("C_Cpf") };
    if (auto aviso = Valida_Cadastro(d, r, inserindo))
        return aviso;
    // Both numbers are mandatory only for a partner. For the CNPJ MEI only presence is tested
    // here, its digits are checked below.
    if (r.value(QStringLiteral("PARCEIRO")) == QLatin1String("S")) {
        if (Somente_Digitos(r.value(QStringLiteral("CNPJ_MEI"))).isEmpty())
            return Aviso { QStringLiteral("Para profissional parceiro é preciso informar o CNPJ MEI."), kTituloParceiro,
                3, QStringLiteral("C_CNPJMei") };
        if (r.value(QStringLiteral("IM")).trimmed().isEmpty())
            return Aviso { QStringLiteral("Para profissional parceiro é preciso informar a Inscrição Municipal (CF/DF "
                                          "para Brasília)."),
                kTituloParceiro, 3, QStringLiteral("edCFDF") };
    }
    // Applies to every employee: the number may be left out by one who is no partner, but once
    // typed it must be valid.
    const QString mei = Somente_Digitos(r.value(QStringLiteral("CNPJ_MEI")));
    if (!mei.isEmpty() && !cnpjValido(mei))
        return Aviso { QStringLiteral("CNPJ inválido: ") + r.value(QStringLiteral("CNPJ_MEI")), kTituloParceiro, 3,
            QStringLiteral("C_CNPJMei") };
    if (CNPJ_Mei_Duplicado(r.value(QStringLiteral("CNPJ_MEI")), r.value(QStringLiteral("CODIGO"))))
        return Aviso { QStringLiteral("Este CNPJ-MEI já está relacionado a um funcionário. Por favor verifique as "
                                      "informações digitadas."),
            QStringLiteral("VALIDAÇÃO DE CNPJ-MEI"), 2, QStringLiteral("C_CNPJMei") };
    // One row with a commission above zero is enough. An empty list is refused too, because
    // none_of is true for an empty range.
    if (r.value(QStringLiteral("PARCEIRO")) == QLatin1String("S")
        && std::none_of(
            comissao.begin(), comissao.end(), [](const LinhaComissao& l) { return l.comissao > Decimal(0); }))
        return Aviso { QStringLiteral("Para profissional parceiro é preciso informar o valor da comissão."),
            QStringLiteral("INFORMAR COMISSÃO PARCEIRO"), 3, QStringLiteral("#COMISSAO") };
    // The branch must exist in FILIAIS, not just be filled in. Text that is no number converts to
    // 0 and is then looked up as branch 0.
    const QString filial = r.value(QStringLiteral("FILIAL")).trimmed();
    if (filial.isEmpty()
        || Consulta_Valor_SQL(QStringLiteral("select CODIGO from FILIAIS where CODIGO = ?"), { filial.toLongLong() })
               .toString()
               .isEmpty())
        return Aviso { QStringLiteral("Filial do funcionário deve ser informada."),
            QStringLiteral("ERRO FILIAL INVÁLIDA"), 3, QStringLiteral("C_Filial") };
    return std::nullopt;
}

// The callbacks capture the arguments and senhaProvisoria by reference, so they may only run while
// this function is active, that is, within the call of Grava_Cadastro.
QString Grava_Funcionario(
    RegistroCadastro& registro, bool inserindo, bool usuario, const QList<LinhaComissao>& comissao)
{
    // Filled by the callback below and stays empty when an employee is altered or is not made a
    // user.
    QString senhaProvisoria;
    DefinicaoCadastro d = Cadastro_Funcionarios();
    // The code is read from the record handed to the callback, because the password, access and
    // commission rows all need the code under which the employee is inserted.
    d.aoIncluir = [&](const RegistroCadastro& r, TDescTransacao& transacao) -> std::optional<Aviso> {
        const int codigo = r.value(QStringLiteral("CODIGO")).toInt();
        if (usuario) {
            // A user's first password is a random one, stored as a salted hash and marked to be changed at the
            // first logon: nobody who only knows his code can log on as him. An employee who is no user gets none
            // (nobody can log on as him).
            senhaProvisoria = Gera_Senha_Provisoria();
            Grava_Senha_Provisoria(codigo, senhaProvisoria, transacao);
            // The right carries the branch in its name as well as in its own column: for branch 3
            // the row has CODIGO_ACESSO FUN_LOGF3 and FILIAL 3.
            const qint64 filial = r.value(QStringLiteral("FILIAL")).toLongLong();
            RodaSqlGenerico(QStringLiteral("insert into ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) values "
                                           "(?, ?, ?, ?)"),
                transacao,
                { Proxima_Chave_Generator(
                      QStringLiteral("GEN_ACESSOS_ORDEM"), QStringLiteral("ACESSOS"), QStringLiteral("ORDEM")),
                    codigo, QStringLiteral("FUN_LOGF") + QString::number(filial), filial });
        }
        // Stands outside the test for a user, since salespeople and other employees without a
        // logon have commissions too.
        Grava_Comissao_Funcionario(codigo, comissao, transacao);
        return std::nullopt;
    };
    // On an alteration only the commission table goes along. The argument `usuario` has no effect
    // here, so saving an existing employee neither creates a password nor adds a logon right.
    d.aoAlterar = [&](const RegistroCadastro& r, TDescTransacao& transacao) {
        Grava_Comissao_Funcionario(r.value(QStringLiteral("CODIGO")).toInt(), comissao, transacao);
    };
    Grava_Cadastro(d, registro, inserindo);
    return senhaProvisoria;
}

QStringList Aviso_Limites_Desconto(const QString& funcionario)
{
    // Starts with four empty strings, so the caller can read positions 0 to 3 whatever the
    // outcome, even for an employee not yet saved, who has no code.
    QStringList linhas(4);
    const QString codigo = funcionario.trimmed();
    if (codigo.isEmpty())
        return linhas;
    const QVariant usuario = codigo.toLongLong();
    // The query does not filter by branch: the right in a single one is enough for the warning.
    if (!Consulta_Valor_SQL(QStringLiteral("select first 1 CODIGO_USUARIO from ACESSOS where CODIGO_USUARIO = ? and "
                                           "CODIGO_ACESSO = 'DESC_MAIOR'"),
            { usuario })
             .toString()
             .isEmpty()) {
        linhas[0]
            = QStringLiteral("ATENÇÃO: OS LIMITES DE DESCONTOS ABAIXO NÃO SERÃO OBEDECIDOS PELO SISTEMA POIS ESTE "
                             "FUNCIONÁRIO ");
        linhas[1] = QStringLiteral("POSSUI ACESSO EM ALGUMA FILIAL PARA: ");
        linhas[2] = QStringLiteral("Dar desconto acima do permitido para o plano ***");
    }
    // Tested apart from the right above, so the fourth line can appear alone when the employee is
    // a principal user without DESC_MAIOR.
    if (Consulta_Valor_SQL(QStringLiteral("select STATUS_USUARIO from FUNCIONA where CODIGO = ?"), { usuario })
            .toString()
            .trimmed()
        == QLatin1String("P"))
        linhas[3] = QStringLiteral("E TAMBÊM POR ESTAR CADASTRADO COMO USUÁRIO PRINCIPAL");
    return linhas;
}

// Manager is tested before salesperson: with both marked S the title starts with "Gerente: ".
QString Titulo_Comissao(const RegistroCadastro& r)
{
    const QString nome = r.value(QStringLiteral("NOME"));
    if (r.value(QStringLiteral("GERENTE")) == QLatin1String("S"))
        return QStringLiteral("Gerente: ") + nome + QLatin1Char(' ');
    if (r.value(QStringLiteral("VENDEDOR")) == QLatin1String("S"))
        return QStringLiteral("Vendedor: ") + nome + QLatin1Char(' ');
    return QStringLiteral("Funcionário: ") + nome + QLatin1Char(' ');
}

} // namespace pellurix
