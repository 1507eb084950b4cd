#include "registry/people_fiscal_finance/Funcionarios.h"

#include "registry/people_fiscal_finance/forms/TF_Funcionarios.h"
#include "shared/data/SqlGenerico.h"
#include "shared/seguranca/Senhas.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/AmbienteTeste.h"

#include <QTableWidget>

namespace pellurix {
namespace {

class Funcionarios : public BancoTeste {
protected:
    static QString valor(const char* sql) { return Consulta_Valor_SQL(QString::fromUtf8(sql)).toString(); }
    static RegistroCadastro ficha()
    {
        RegistroCadastro r;
        for (const CampoCadastro& c : Cadastro_Funcionarios().campos)
            r.insert(
                c.coluna, c.tipo == TipoCampo::SimNao || c.tipo == TipoCampo::Marca ? QStringLiteral("N") : QString());
        r.insert(QStringLiteral("CODIGO"), QString());
        r.insert(QStringLiteral("NOME"), QStringLiteral("MARIA"));
        r.insert(QStringLiteral("CPF"), QStringLiteral("529.982.247-25"));
        r.insert(QStringLiteral("FILIAL"), QStringLiteral("1"));
        r.insert(QStringLiteral("DATA_NASCIMENTO"), QStringLiteral("  /  /    "));
        return r;
    }
    static Decimal d(const char* texto) { return Decimal::fromString(QString::fromLatin1(texto)); }
};

TEST_F(Funcionarios, ChecagensDaGravacao)
{
    executarSql({ "update FUNCIONA set CNPJ_MEI = '11.222.333/0001-81' where CODIGO = 1" });
    const QList<LinhaComissao> comComissao { { 1, "A VISTA", d("2"), {}, {}, {} } };
    struct Caso {
        std::initializer_list<std::pair<const char*, const char*>> campos;
        bool comissao;
        const char* foco; // nullptr: accepted
    };
    const Caso casos[] = {
        { { { "NOME", " " } }, false, "C_Nome" },
        { { { "CPF", "" } }, false, "C_Cpf" },
        { { { "CPF", "529.982.247-26" } }, false, "C_Cpf" },
        { { { "DATA_ADMISSAO", "31/02/2020" } }, false, "C_DataAdmis" },
        { { { "PARCEIRO", "S" } }, true, "C_CNPJMei" },
        { { { "PARCEIRO", "S" }, { "CNPJ_MEI", "45.723.174/0001-10" } }, true, "edCFDF" },
        { { { "CNPJ_MEI", "11222333000181" } }, false, "C_CNPJMei" }, // another employee's
        { { { "PARCEIRO", "S" }, { "CNPJ_MEI", "45.723.174/0001-10" }, { "IM", "123" } }, false, "#COMISSAO" },
        { { { "FILIAL", "7" } }, false, "C_Filial" },
        { { { "PARCEIRO", "S" }, { "CNPJ_MEI", "45.723.174/0001-10" }, { "IM", "123" } }, true, nullptr },
        { { { "DATA_NASCIMENTO", "01/02/1990" } }, false, nullptr },
    };
    for (const Caso& c : casos) {
        RegistroCadastro r = ficha();
        for (const auto& [coluna, texto] : c.campos)
            r.insert(QString::fromLatin1(coluna), QString::fromUtf8(texto));
        const auto aviso = Valida_Funcionario(r, true, c.comissao ? comComissao : QList<LinhaComissao>());
        EXPECT_EQ(aviso ? aviso->foco : QString(), c.foco ? QString::fromLatin1(c.foco) : QString())
            << (aviso ? aviso->texto.toStdString() : std::string());
    }
}

// A new user: his code as a salted first password, to be changed at the first logon, and the logon
// right of his branch; a delivery person stored as -1; rows of a deleted plan dropped.
TEST_F(Funcionarios, NovoUsuarioComissaoESenha)
{
    RegistroCadastro r = ficha();
    r.insert(QStringLiteral("ENTREGADOR"), QStringLiteral("S"));
    r.insert(QStringLiteral("DATA_NASCIMENTO"), QStringLiteral("01/02/1990"));
    const QList<LinhaComissao> comissao { { 1, {}, d("2.5"), {}, d("5"), {} },
        { 1, {}, d("1"), d("5.0001"), d("10"), {} }, { 99, {}, d("3"), {}, {}, {} } };
    Grava_Funcionario(r, true, true, comissao);
    const QString codigo = r.value(QStringLiteral("CODIGO"));
    ASSERT_FALSE(codigo.isEmpty());
    const int n = codigo.toInt();
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select ENTREGADOR || '|' || DATA_NASCIMENTO || '|' || "
                                                "coalesce(STATUS_USUARIO, '-') from FUNCIONA where CODIGO = ?"),
                  { n })
                  .toString(),
        QStringLiteral("-1|1990-02-01|-"));
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select list(CODIGO_ACESSO || ':' || FILIAL) from ACESSOS where "
                                                "CODIGO_USUARIO = ?"),
                  { n })
                  .toString(),
        QStringLiteral("FUN_LOGF1:1"));
    EXPECT_TRUE(E_Hash_Senha(
        Consulta_Valor_SQL(QStringLiteral("select SENHA from FUNCIONA where CODIGO = ?"), { n }).toString()));
    EXPECT_EQ(Localiza_Usuario_Por_Senha(codigo), n);
    EXPECT_TRUE(Senha_Deve_Ser_Trocada(n));
    const QList<LinhaComissao> lidas = Carrega_Comissao_Funcionario(n);
    ASSERT_EQ(lidas.size(), 2);
    EXPECT_EQ(lidas[1].descontoDe, d("5.0001"));
    EXPECT_EQ(lidas[0].nomePlano, QStringLiteral("A VISTA"));
    EXPECT_EQ(Texto_Campo_Tela(Cadastro_Funcionarios().campos[22], QStringLiteral("-1")), QStringLiteral("S"));

    // Without the logon answer no right is written.
    RegistroCadastro outro = ficha();
    Grava_Funcionario(outro, true, false, {});
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select count(*) from ACESSOS where CODIGO_USUARIO = ?"),
                  { outro.value(QStringLiteral("CODIGO")).toInt() })
                  .toString(),
        QStringLiteral("0"));
}

// Bands for every plan at once (two bands of a plan stay), the next band's lower bound, the export.
TEST_F(Funcionarios, PlanoDeComissaoEExportacao)
{
    EXPECT_EQ(Proximo_Desconto_De({ { {}, d("5"), d("1") } }), d("5.0001"));
    const QList<LinhaComissao> todas
        = Aplica_Plano_Comissao({ { {}, d("5"), d("2") }, { d("5.0001"), d("10"), d("1") } });
    const int planos = valor("select count(*) from PLANOS_PG").toInt();
    EXPECT_EQ(todas.size(), 2 * planos);
    EXPECT_EQ(Conta_Plano_Comissao(todas, 1), 2);

    RegistroCadastro r = ficha();
    Grava_Funcionario(r, true, false, {});
    const QList<LinhaComissao> tres { { 1, {}, d("1"), {}, {}, {} }, { 2, {}, d("2"), {}, {}, {} },
        { 3, {}, d("3"), {}, {}, {} } };
    Exporta_Plano_Comissao(1, QStringLiteral("ADM"), tres);
    EXPECT_EQ(Consulta_Valor_SQL(QStringLiteral("select list(ORDEM || '-' || CODIGO_PLANO_PG, ',') from (select * "
                                                "from FUNCIONA_COMISSAO where CODIGO_FUNCIONA = ? order by ORDEM)"),
                  { r.value(QStringLiteral("CODIGO")).toInt() })
                  .toString(),
        QStringLiteral("1-1,2-2,3-3"));
    EXPECT_EQ(valor("select count(*) from FUNCIONA_COMISSAO where CODIGO_FUNCIONA = 1"), QStringLiteral("0"));
}

// On the screen a plan typed a second time is removed with its message; the F11 fill keeps every band.
TEST_F(Funcionarios, PlanoRepetidoNaGrade)
{
    TF_Funcionarios form;
    form.mostrarComissao({ { 1, "A VISTA", {}, {}, {}, {} }, { 0, {}, {}, {}, {}, {} } });
    mensagens().responder(RespOK);
    form.DBGrid_SubProduto->item(1, 0)->setText(QStringLiteral("1"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Plano de pagamento código [1] já foi lançado.")));
    EXPECT_EQ(form.DBGrid_SubProduto->rowCount(), 1);
    form.aplicarPlanoComissao({ { {}, d("5"), d("2") }, { d("5.0001"), d("10"), d("1") } });
    EXPECT_EQ(Conta_Plano_Comissao(form.comissao(), 2), 2);
}

} // namespace
} // namespace pellurix
