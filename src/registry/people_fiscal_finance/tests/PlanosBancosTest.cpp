/*
 * Checks payment plans, banks and bank accounts, partly through the register functions and partly
 * through the screens. Records map a column to text as an operator would type it, with a comma for
 * decimals. Valida_Cadastro returns a notice to refuse a record; Grava_Cadastro inserts or updates
 * according to its last argument and writes the new code into the record, so one record can be
 * saved, changed and saved again. The expected codes, 9 for a plan and 5 for a bank, follow from
 * the rows a new database holds.
 */
#include "registry/people_fiscal_finance/Bancos.h"
#include "registry/people_fiscal_finance/PlanosPagamento.h"
#include "registry/people_fiscal_finance/forms/TF_Bancos.h"
#include "registry/people_fiscal_finance/forms/TF_PlanosDePagamentos.h"
#include "shared/data/SqlGenerico.h"
#include "shared/mensagens/ExibeMsg.h"
#include "testsupport/AmbienteTeste.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace pellurix {
namespace {

class PlanosBancos : public BancoTeste {
protected:
    static QString valor(const char* sql) { return Consulta_Valor_SQL(QString::fromUtf8(sql)).toString(); }
    // Builds a plan whose parameters are the fields that the tests combine: the name, the
    // abbreviation and the two payment marks, which may not both be "S". The code stays empty, so
    // the first save assigns it.
    static RegistroCadastro plano(const char* nome, const char* chPre, const char* duplic, const char* abrev)
    {
        return { { "CODIGO_PLANO", "" }, { "NOME", nome }, { "VALOR_MINIMO", "0,00" }, { "EXIGIR_CAD_CLIENTE", "N" },
            { "CHEQUES_PRE", chPre }, { "DUPLICATAS", duplic }, { "IMPRIMIR_PLANO", "S" }, { "NATUREZA", "PIX" },
            { "ABREVIATURA", abrev }, { "NOME_PLANO_JUNTO_AO_ECF", "Pix" }, { "INDICE_ECF", "1" }, { "OBS", "" } };
    }
    static void tecla(FormularioBase& form, int codigo)
    {
        QKeyEvent e(QEvent::KeyPress, codigo, Qt::NoModifier);
        form.previsualizarTecla(&e);
    }
};

// The plan's own checks, in order, each with its focus; either payment form alone passes.
TEST_F(PlanosBancos, ChecagensDoPlano)
{
    const DefinicaoCadastro d = Cadastro_PlanosDePagamentos();
    struct Caso {
        const char* coluna;
        const char* valor;
        const char* foco; // nullptr: accepted
    };
    // Each row overrides one column of a plan that has CHEQUES_PRE "N" and DUPLICATAS "S". The
    // last row therefore leaves both marks at "N" and is accepted: a plan needs neither, it just
    // may not have both.
    const Caso casos[] = {
        { "NOME", " ", "C_Nome" },
        { "VALOR_MINIMO", " ", "C_VrMinimo" },
        { "CHEQUES_PRE", "S", "C_Duplic" }, // with DUPLICATAS "S" below
        { "INDICE_ECF", "", "C_IndiceECF" },
        { "NOME_PLANO_JUNTO_AO_ECF", " ", "C_NomePlanoJuntoECF" },
        { "DUPLICATAS", "N", nullptr },
    };
    for (const Caso& c : casos) {
        RegistroCadastro r = plano("PIX LOJA", "N", "S", "");
        r.insert(QString::fromLatin1(c.coluna), QString::fromUtf8(c.valor));
        const auto aviso = Valida_Cadastro(d, r, true);
        if (!c.foco) {
            EXPECT_FALSE(aviso) << c.coluna;
            continue;
        }
        ASSERT_TRUE(aviso) << c.coluna;
        EXPECT_EQ(aviso->foco, QLatin1String(c.foco));
    }
    // With no index given, the message names the values to use: the code the new plan will get,
    // here 9, or zero.
    RegistroCadastro semIndice = plano("X", "N", "N", "");
    semIndice.insert(QStringLiteral("INDICE_ECF"), QString());
    EXPECT_TRUE(Valida_Cadastro(d, semIndice, true)->texto.contains(QStringLiteral("código do plano que é 9 ou zero")));
}

// An empty abbreviation becomes the code on insert and on update; a nature is stored without padding.
TEST_F(PlanosBancos, AbreviaturaVaziaENatureza)
{
    const DefinicaoCadastro d = Cadastro_PlanosDePagamentos();
    RegistroCadastro r = plano("PIX LOJA", "N", "N", "");
    r.insert(QStringLiteral("NATUREZA"), QStringLiteral("PIX   "));
    // The notice returned here is no refusal: the row is stored, as the query below shows.
    const auto aviso = Grava_Cadastro(d, r, true);
    ASSERT_TRUE(aviso);
    EXPECT_EQ(aviso->titulo, QStringLiteral("AVISO AO OPERADOR DO SISTEMA"));
    EXPECT_EQ(r.value(QStringLiteral("CODIGO_PLANO")), QStringLiteral("9"));
    EXPECT_EQ(valor("select ABREVIATURA || '|' || trim(NATUREZA) || '|' || VALOR_MINIMO from PLANOS_PG where "
                    "CODIGO_PLANO = 9"),
        QStringLiteral("9|PIX|0.00"));
    // PX is stored first, so the 9 read at the end proves that an emptied abbreviation is replaced
    // by the code on update and does not keep the old value.
    r.insert(QStringLiteral("ABREVIATURA"), QStringLiteral("PX"));
    Grava_Cadastro(d, r, false);
    r.insert(QStringLiteral("ABREVIATURA"), QString());
    // The dot groups thousands and the comma marks decimals, so "1.500,00" is stored as 1500.00.
    r.insert(QStringLiteral("VALOR_MINIMO"), QStringLiteral("1.500,00"));
    Grava_Cadastro(d, r, false);
    EXPECT_EQ(valor("select ABREVIATURA || '|' || VALOR_MINIMO from PLANOS_PG where CODIGO_PLANO = 9"),
        QStringLiteral("9|1500.00"));
}

TEST_F(PlanosBancos, PlanosPadrao)
{
    struct Caso {
        const char* codigo;
        const char* natureza;
        bool padrao;
    };
    // Plans 1, 5 and 7 are standard with the natures given here, 7 even with none. Plan 8 depends
    // on its nature: BOLETO is standard, with trailing blanks ignored, and CARNE is not. Plan 9 is
    // not standard even as BOLETO.
    const Caso casos[] = { { "1", "DINHEIRO", true }, { "5", "CHEQ PRE", true }, { "7", "", true },
        { "8", "BOLETO     ", true }, { "8", "CARNE", false }, { "9", "BOLETO", false } };
    for (const Caso& c : casos)
        EXPECT_EQ(Plano_Padrao(QLatin1String(c.codigo), QLatin1String(c.natureza)), c.padrao) << c.codigo;
}

// The screen: a standard plan is refused; another plan goes with its commission rows after the notice
// and the question; a stored nature padded with blanks selects its item.
TEST_F(PlanosBancos, ExclusaoPelaTela)
{
    // Plan 8 is turned into CARNE, which takes it out of the standard set so that it can be
    // deleted. The commission row gives the deletion a dependent row to remove.
    executarSql({ "update PLANOS_PG set NATUREZA = 'CARNE' where CODIGO_PLANO = 8",
        "insert into FUNCIONA_COMISSAO (CODIGO_FUNCIONA, CODIGO_PLANO_PG, ORDEM, COMISSAO) values (1, 8, 1, 2)" });
    TF_PlanosDePagamentos form;
    form.definirTexto(QStringLiteral("C_Natureza"), QStringLiteral("DINHEIRO   "));
    EXPECT_EQ(form.texto(QStringLiteral("C_Natureza")), QStringLiteral("DINHEIRO"));
    // XYZ matches no item, so the selection made before stays.
    form.definirTexto(QStringLiteral("C_Natureza"), QStringLiteral("XYZ"));
    EXPECT_EQ(form.texto(QStringLiteral("C_Natureza")), QStringLiteral("DINHEIRO"));

    form.definirTexto(QStringLiteral("C_Cod"), QStringLiteral("5"));
    mensagens().responder(RespOK);
    tecla(form, Qt::Key_F3);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Não é possível excluir Plano Padrão do Sistema.")));

    form.definirTexto(QStringLiteral("C_Cod"), QStringLiteral("8"));
    form.definirTexto(QStringLiteral("C_Natureza"), QStringLiteral("CARNE"));
    form.definirTexto(QStringLiteral("C_Nome"), QStringLiteral("BOLETO BANCÁRIO"));
    // Two boxes follow one key press, so both answers are queued in the order of the boxes: OK for
    // the notice, then Sim for the question.
    mensagens().responder(RespOK);
    mensagens().responder(RespSim);
    tecla(form, Qt::Key_F3);
    EXPECT_EQ(valor("select count(*) from PLANOS_PG where CODIGO_PLANO = 8"), QStringLiteral("0"));
    EXPECT_EQ(valor("select count(*) from FUNCIONA_COMISSAO"), QStringLiteral("0"));
}

// Bank numbers are unique (a bank keeps its own when edited); "999" and account "1" stay as they are.
TEST_F(PlanosBancos, BancosEContas)
{
    const DefinicaoCadastro bancos = Cadastro_Bancos();
    // The new installation holds banks 999, 001, 237 and 422 (orders 1 to 4).
    RegistroCadastro banco { { "ORDEM", "" }, { "CODIGO", "104" }, { "NOME", "CAIXA" } };
    EXPECT_FALSE(Valida_Cadastro(bancos, banco, true));
    Grava_Cadastro(bancos, banco, true);
    EXPECT_EQ(banco.value(QStringLiteral("ORDEM")), QStringLiteral("5"));
    // The record now has order 5 and is checked as an existing one, so finding 104 in the table is
    // no duplicate.
    EXPECT_FALSE(Valida_Cadastro(bancos, banco, false)); // its own number
    RegistroCadastro outro { { "ORDEM", "" }, { "CODIGO", "104" }, { "NOME", "OUTRO" } };
    const auto duplicado = Valida_Cadastro(bancos, outro, true);
    ASSERT_TRUE(duplicado);
    EXPECT_TRUE(duplicado->texto.startsWith(QStringLiteral("(104)||O código do banco foi duplicado")));
    EXPECT_TRUE(Registro_Protegido(bancos, { { "ORDEM", "1" }, { "CODIGO", "999" } }));

    const DefinicaoCadastro contas = Cadastro_ContasBancarias();
    struct Caso {
        const char* conta;
        const char* banco;
        const char* inicio; // nullptr: accepted
    };
    // Account 1 is already in a new database, hence the duplicate; 341 is refused because it is
    // not among the four stored banks or the 104 added above. The last row corrects both.
    const Caso casos[] = {
        { "", "237", "A conta deve ser preenchida." },
        { "1", "237", "(1)||A conta foi duplicada" },
        { "2020", "", "O código do banco deve ser preenchido." },
        { "2020", "341", "Impossível gravar. O número do banco(341) não foi encontrado." },
        { "2020", "237", nullptr },
    };
    for (const Caso& c : casos) {
        const RegistroCadastro r { { "CODIGO", "" }, { "NUMERO_CONTA", c.conta }, { "CODIGO_BANCO", c.banco },
            { "LIMITE", "1.500,00" }, { "SALDO", "0,00" } };
        const auto aviso = Valida_Cadastro(contas, r, true);
        // Compares both ways: a missing notice and an unwanted one each fail. The next condition
        // then guards the dereference, since EXPECT does not stop the test.
        EXPECT_EQ(bool(aviso), c.inicio != nullptr) << c.conta << c.banco;
        if (aviso && c.inicio) {
            EXPECT_TRUE(aviso->texto.startsWith(QString::fromUtf8(c.inicio))) << aviso->texto.toStdString();
        }
    }
    RegistroCadastro conta { { "CODIGO", "" }, { "NUMERO_CONTA", "2020" }, { "CODIGO_BANCO", "237" },
        { "LIMITE", "1.500,00" }, { "SALDO", "0,00" } };
    Grava_Cadastro(contas, conta, true);
    conta.insert(QStringLiteral("SALDO"), QStringLiteral("10,50"));
    Grava_Cadastro(contas, conta, false); // saved at once again: updated, not inserted twice
    // One row, not two, with the balance changed to 10.50 and the limit still 1500.00: the second
    // save found the row of the first.
    EXPECT_EQ(valor("select count(*) || '|' || max(LIMITE) || '|' || max(SALDO) from CTA_BAN where NUMERO_CONTA = "
                    "'2020'"),
        QStringLiteral("1|1500.00|10.50"));
    EXPECT_TRUE(Registro_Protegido(contas, { { "CODIGO", "1" }, { "NUMERO_CONTA", " 1 " } }));
    EXPECT_FALSE(Registro_Protegido(contas, conta));
}

// While editing, the bank number and the account number cannot be changed.
TEST_F(PlanosBancos, NumeroFixoAoAlterar)
{
    TF_Bancos form;
    form.definirTexto(QStringLiteral("C_Ordem"), QStringLiteral("1"));
    // Order 1 with number 999 is protected, as the test before this shows; with 001 on the screen
    // F6 is let through to editing.
    form.definirTexto(QStringLiteral("C_Numero"), QStringLiteral("001"));
    tecla(form, Qt::Key_F6);
    ASSERT_EQ(form.estado(), EstadoCadastro::Editando);
    EXPECT_TRUE(qobject_cast<QLineEdit*>(form.controle(QStringLiteral("C_Numero")))->isReadOnly());
    EXPECT_FALSE(qobject_cast<QLineEdit*>(form.controle(QStringLiteral("C_Nome")))->isReadOnly());
}

} // namespace
} // namespace pellurix
