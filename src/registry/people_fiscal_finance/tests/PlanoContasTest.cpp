/*
 * Checks the account plan at two levels: the rules behind the register (validation, code
 * assignment, protected accounts, direction marks) and the screen that uses them. The rule tests
 * start from one valid record and alter it; the screen test fills the form, cancels and then tries
 * to delete a system account.
 */
#include "registry/people_fiscal_finance/PlanoContas.h"

#include "registry/people_fiscal_finance/forms/TF_ContasCaixa.h"
#include "shared/data/SqlGenerico.h"
#include "testsupport/AmbienteTeste.h"

#include <QDir>
#include <QLineEdit>

namespace pellurix {
namespace {

class PlanoContas : public BancoTeste {
protected:
    // Builds an account that passes validation when the three groups exist. CONTA stays empty for
    // the save to fill in, and DESPESA "S" with RECEITA "N" agrees with the default TIPO "S".
    static RegistroCadastro conta(const char* grupo, const char* sub, const char* grSub, const char* tipo = "S")
    {
        return { { QStringLiteral("CONTA"), QString() }, { QStringLiteral("NOME"), QStringLiteral("ALUGUEL") },
            { QStringLiteral("GRUPO"), QString::fromLatin1(grupo) },
            { QStringLiteral("SUB_GRUPO"), QString::fromLatin1(sub) },
            { QStringLiteral("GRUPO_DO_SUB_GRUPO"), QString::fromLatin1(grSub) },
            { QStringLiteral("TIPO"), QString::fromLatin1(tipo) },
            { QStringLiteral("SO_GERENCIAL"), QStringLiteral("N") }, { QStringLiteral("DESPESA"), QStringLiteral("S") },
            { QStringLiteral("RECEITA"), QStringLiteral("N") } };
    }
};

TEST_F(PlanoContas, ValidacoesNaOrdemDaTela)
{
    const DefinicaoCadastro d = Cadastro_ContasCaixa();
    struct Caso {
        RegistroCadastro registro;
        const char *titulo, *foco;
    };
    RegistroCadastro semNome = conta("1", "1", "1");
    semNome.insert(QStringLiteral("NOME"), QStringLiteral(" "));
    // One field is wrong per row. An empty group and the unknown group 9 share a title, while for
    // the sub-group and the group of the sub-group the empty and the unknown value have different
    // titles.
    const Caso casos[] = {
        { semNome, "ERRO NOME PLANO DE CONTA", "C_Nome" },
        { conta("1", "1", "1", ""), "ERRO TIPO PLANO DE CONTA", "C_Tipo" },
        { conta("", "1", "1"), "ERRO GRUPO PLANO DE CONTA", "C_Grupo" },
        { conta("9", "1", "1"), "ERRO GRUPO PLANO DE CONTA", "C_Grupo" },
        { conta("1", "", "1"), "ERRO SUB-GRUPO PLANO DE CONTA", "C_SubGrupo" },
        { conta("1", "9", "1"), "ERRO SUB-CONTA PLANO DE CONTA", "C_SubGrupo" },
        { conta("1", "1", ""), "ERRO SUB-GRUPO PLANO DE CONTA", "C_GrupSubGrup" },
        { conta("1", "1", "x"), "ERRO GRUPO DO SUB-GRUPO PLANO DE CONTA", "C_GrupSubGrup" },
    };
    for (const Caso& c : casos) {
        const auto aviso = Valida_Cadastro(d, c.registro, true);
        ASSERT_TRUE(aviso) << c.titulo;
        EXPECT_EQ(aviso->titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(aviso->foco, QString::fromLatin1(c.foco));
    }
    // The unaltered record passes, so the refusals above come from the one field changed in each
    // row.
    EXPECT_FALSE(Valida_Cadastro(d, conta("1", "1", "1"), true));
}

// A new account takes the highest code plus one; system accounts are refused, others pass.
TEST_F(PlanoContas, CodigoNovoEContasDoSistema)
{
    const DefinicaoCadastro d = Cadastro_ContasCaixa();
    // Read before the save, so the expected code does not depend on which accounts the new
    // database holds.
    const qint64 maior = Consulta_Valor_SQL(QStringLiteral("select max(CONTA) from CONTAS")).toLongLong();
    RegistroCadastro r = conta("1", "1", "1");
    Grava_Cadastro(d, r, true);
    EXPECT_EQ(r.value(QStringLiteral("CONTA")).toLongLong(), maior + 1);

    // A returned notice means a system account: 1 and -3 are refused, while 2 and an empty code
    // give none.
    EXPECT_TRUE(Conta_Do_Sistema(QStringLiteral("1")));
    const auto negativa = Conta_Do_Sistema(QStringLiteral("-3"));
    ASSERT_TRUE(negativa);
    EXPECT_EQ(negativa->texto,
        QStringLiteral("A conta de código \"-3\" é default (padrão) do sistema e não pode ser excluida / alterada."));
    EXPECT_FALSE(Conta_Do_Sistema(QStringLiteral("2")));
    EXPECT_FALSE(Conta_Do_Sistema(QString()));

    // Direction S drops RECEITA and keeps DESPESA; E drops DESPESA. Both marks go in set, so a
    // cleared one is the function's doing.
    EXPECT_FALSE(Marcas_Da_Direcao(QStringLiteral("S"), { true, true }).receita);
    EXPECT_TRUE(Marcas_Da_Direcao(QStringLiteral("S"), { true, true }).despesa);
    EXPECT_FALSE(Marcas_Da_Direcao(QStringLiteral("E"), { true, true }).despesa);
}

TEST_F(PlanoContas, TelaDirecaoDesmarcaEGrupoPorEnter)
{
    TF_ContasCaixa tela;
    tela.show();
    tela.BtnNovoClick();
    tela.definirTexto(QStringLiteral("C_Nome"), QStringLiteral("VENDAS"));
    // Marked before the type is chosen, so that choosing S has a mark to clear.
    tela.definirTexto(QStringLiteral("C_Receita"), QStringLiteral("S"));
    tela.definirTexto(QStringLiteral("C_Tipo"), QStringLiteral("S"));
    EXPECT_EQ(tela.texto(QStringLiteral("C_Receita")), QStringLiteral("N"));
    EXPECT_EQ(tela.C_TipoExtenso->text(), QStringLiteral("SAIDA"));
    tela.definirTexto(QStringLiteral("C_Grupo"), QStringLiteral("1"));
    tela.grupoEnter(QStringLiteral("C_Grupo"));
    EXPECT_EQ(tela.C_NomeGrupoDeContas->text(), QStringLiteral("GERAL"));
    const QString pasta = qEnvironmentVariable("PELLURIX_CAPTURAS");
    // The picture is written only when the variable names a folder; it is taken while the form is
    // still filled, before Cancelar.
    if (!pasta.isEmpty()) {
        QDir().mkpath(pasta);
        tela.grab().save(pasta + QStringLiteral("/plano-contas.png"));
    }
    // Drops the unsaved VENDAS record before code -3 is entered for deletion.
    tela.BtnCancelarClick();
    tela.definirTexto(QStringLiteral("C_Conta"), QStringLiteral("-3"));
    mensagens().responder(RespOK);
    tela.BtnExcluirClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("\"-3\" é default")));
    EXPECT_EQ(mensagens().inesperadas(), QStringList());
}

} // namespace
} // namespace pellurix
