/*
 * Describes the bank and bank account registers as data: each builder fills a DefinicaoCadastro
 * with the table, fields, texts and a validation lambda for the generic register code to use. The
 * lambdas call the lookups defined above them, which query BANCOS and CTA_BAN with bound values,
 * and they return either a notice naming the control to go to or nothing when the record may go
 * on. An account refers to its bank by the typed bank number, not by the row key of the bank.
 */
#include "registry/people_fiscal_finance/Bancos.h"

#include "shared/cadastro/CampoDeclarado.h"
#include "shared/data/SqlGenerico.h"

namespace pellurix {

namespace {
using cadastro::campo;

// The query must select one column that is filled in every row, because a row whose value is empty
// looks the same as no row. The values are bound to the question marks in order.
bool existe(const char* sql, const QVariantList& valores)
{
    return !Consulta_Valor_SQL(QString::fromLatin1(sql), valores).toString().isEmpty();
}
} // namespace

bool Codigo_Banco_Duplicado(const QString& numero, const QString& modo, const QString& ordem)
{
    // Only the exact text EDICAO leaves out the bank's own row; any other mode is treated as an
    // insert. Editing the bank with ORDEM 5 under its own number passes, while the same number on
    // ORDEM 8 is a duplicate.
    if (modo == QLatin1String("EDICAO"))
        return existe("select first 1 B.CODIGO from BANCOS B where B.CODIGO = ? and B.ORDEM <> ?",
            { numero.toUpper(), ordem.trimmed().toLongLong() });
    return existe("select first 1 B.CODIGO from BANCOS B where B.CODIGO = ?", { numero.toUpper() });
}

// There is no way to leave out the account being edited, so this is meaningful for inserts only;
// an existing account would find itself.
bool Conta_Bancaria_Duplicada(const QString& numero)
{
    return existe("select first 1 C.CODIGO from CTA_BAN C where C.NUMERO_CONTA = ?", { numero.toUpper() });
}

QString Nome_Banco(const QString& numero)
{
    // A blank number answers without going to the database.
    if (numero.trimmed().isEmpty())
        return {};
    return Consulta_Valor_SQL(QStringLiteral("select B.NOME from BANCOS B where B.CODIGO = ?"), { numero.toUpper() })
        .toString();
}

DefinicaoCadastro Cadastro_Bancos()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_Bancos");
    d.formulario = QStringLiteral("F_Bancos");
    d.titulo = QStringLiteral("Cadastro de bancos (F_Bancos)");
    d.tabela = QStringLiteral("BANCOS");
    d.colunaChave = QStringLiteral("ORDEM");
    // The row key is ORDEM, separate from the bank number the user types into CODIGO. The key
    // therefore can't keep two banks from sharing a number, and the validation below has to look
    // for duplicates.
    d.chave = campo("ORDEM", "C_Ordem", "Ordem", TipoCampo::Inteiro, 10);
    d.chaveOculta = true;
    CampoCadastro numero = campo("CODIGO", "C_Numero", "Nr Banco", TipoCampo::Maiusculo, 3);
    // Set before the list of fields is built, since the list takes a copy of the field.
    numero.fixoAoAlterar = true;
    d.campos = { numero, campo("NOME", "C_Nome", "Nome Banco", TipoCampo::Maiusculo, 40) };
    d.colunaNome = QStringLiteral("NOME");
    d.chavePadrao = QStringLiteral("999");
    // The default bank is recognised by its number 999 in CODIGO, not by the value of the row key.
    d.colunaProtegida = QStringLiteral("CODIGO");
    d.prefixoDireitos = QStringLiteral("BAN");
    d.consulta = QStringLiteral("TF_Cons_Bancos");
    d.prefixoConsulta = QStringLiteral("TabBancosCons");
    d.entidadeAuditoria = QStringLiteral("BANCO");
    // The texts go by position. The second is left empty because the first already speaks of both
    // deleting and altering; the account register has one text for each.
    d.textos = { QStringLiteral("O Banco de código \"999\" é default (padrão) do sistema e não pode ser excluido / "
                                "alterado"),
        {}, QStringLiteral("O nome do banco deve ser preenchido.|Digite um nome."), QStringLiteral("ERRO NOME BANCO"),
        QStringLiteral("ERRO GRAVAR BANCO"), QStringLiteral("Deseja realmente excluir o Banco "),
        QStringLiteral("EXCLUIR BANCO"), QStringLiteral("ERRO AO EXCLUIR BANCO") };
    // The blank check comes first, so the duplicate query never runs with an empty number. ORDEM
    // is handed over so that a bank being edited is not reported as a duplicate of itself.
    d.validarAntesDoNome = [](const RegistroCadastro& r, bool inserindo) -> std::optional<Aviso> {
        const QString numero = r.value(QStringLiteral("CODIGO")).trimmed();
        if (numero.isEmpty())
            return Aviso { QStringLiteral("O número do banco deve ser preenchido."), QStringLiteral("ERRO NR. BANCO"),
                3, QStringLiteral("C_Numero") };
        if (Codigo_Banco_Duplicado(numero, inserindo ? QStringLiteral("INSERCAO") : QStringLiteral("EDICAO"),
                r.value(QStringLiteral("ORDEM"))))
            return Aviso { QStringLiteral("(") + numero
                    + QStringLiteral(
                        ")||O código do banco foi duplicado,|já existe um código cadastrado igual a este."),
                QStringLiteral("ERRO CÓDIGO DO BANCO"), 3, QStringLiteral("C_Numero") };
        return std::nullopt;
    };
    return d;
}

DefinicaoCadastro Cadastro_ContasBancarias()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_ContasBancarias");
    d.formulario = QStringLiteral("F_ContasBancarias");
    d.titulo = QStringLiteral("Cadastro de conta bancária (F_ContasBancarias)");
    d.tabela = QStringLiteral("CTA_BAN");
    d.colunaChave = QStringLiteral("CODIGO");
    d.chave = campo("CODIGO", "C_Codigo", "Código", TipoCampo::Inteiro, 10);
    d.chaveOculta = true;
    CampoCadastro conta = campo("NUMERO_CONTA", "C_NumConta", "Número da conta", TipoCampo::Maiusculo, 10);
    // Goes together with the validation below, which looks for a duplicate number on insert only.
    conta.fixoAoAlterar = true;
    // Insert order of the columns.
    d.campos = { conta, campo("LIMITE", "C_Limite", "Limite", TipoCampo::Decimal, 18),
        campo("SALDO", "C_Saldo", "Saldo", TipoCampo::Decimal, 18),
        campo("CODIGO_BANCO", "C_NumBanco", "Número do banco", TipoCampo::Maiusculo, 3) };
    // The account number plays the part of the name, so the third and fourth texts below, which
    // for a bank speak of its name, speak here of the account number.
    d.colunaNome = QStringLiteral("NUMERO_CONTA");
    d.chavePadrao = QStringLiteral("1");
    d.colunaProtegida = QStringLiteral("NUMERO_CONTA");
    d.prefixoDireitos = QStringLiteral("CTB");
    d.consulta = QStringLiteral("TF_Cons_ContasBancarias");
    d.prefixoConsulta = QStringLiteral("TabCta_BanCons");
    d.entidadeAuditoria = QStringLiteral("CONTA BANCÁRIA");
    d.textos = { QStringLiteral(
                     "A conta bancária de código \"1\" é default (padrão) do sistema e não pode ser alterada"),
        QStringLiteral("A conta bancária de código \"1\" é default (padrão) do sistema e não pode ser excluida"),
        QStringLiteral("A conta deve ser preenchida."), QStringLiteral("ERRO NR. CONTA"),
        QStringLiteral("ERRO AO GRAVAR CONTA BANC."), QStringLiteral("Deseja realmente excluir a conta bancaria "),
        QStringLiteral("EXCLUIR CONTA BANC."), QStringLiteral("ERRO AO EXCLUIR CONTA BANC.") };
    // Checks in order: the account is not a duplicate, a bank was given, and that bank exists. The
    // first failure is returned and the later queries are not run.
    d.validarDepoisDoNome = [](const RegistroCadastro& r, bool inserindo) -> std::optional<Aviso> {
        const QString numero = r.value(QStringLiteral("NUMERO_CONTA")).trimmed();
        const QString titulo = QStringLiteral("ERRO NR. DO BANCO");
        // Skipped on edit because the query would match the account's own row.
        if (inserindo && Conta_Bancaria_Duplicada(numero))
            return Aviso { QStringLiteral("(") + numero
                    + QStringLiteral(")||A conta foi duplicada,|já existe uma conta cadastrada igual a esta."),
                QStringLiteral("ERRO NR. CONTA"), 3, QStringLiteral("C_NumConta") };
        const QString banco = r.value(QStringLiteral("CODIGO_BANCO")).trimmed();
        if (banco.isEmpty())
            return Aviso { QStringLiteral("O código do banco deve ser preenchido."), titulo, 3,
                QStringLiteral("C_NumBanco") };
        // The bank is searched in upper case by CODIGO, the value the account stores, so an
        // account is not accepted for a number that no bank has.
        if (!existe("select first 1 B.CODIGO from BANCOS B where B.CODIGO = ?", { banco.toUpper() }))
            return Aviso { QStringLiteral("Impossível gravar. O número do banco(") + banco
                    + QStringLiteral(") não foi encontrado. tente digitar um número existente no cadastro de bancos."),
                titulo, 3, QStringLiteral("C_NumBanco") };
        return std::nullopt;
    };
    return d;
}

} // namespace pellurix
