/*
 * Takes pre-dated and returned cheques through their screens: read from the magnetic band, typed,
 * received on behalf of a caller, marked for deposit and listed. The fixture adds client 10 to the
 * bank accounts of its base, and completar fills the fields that a cheque needs besides client and
 * value. Boxes and modal actions are prepared before the call that raises them. Results are
 * checked both on the widgets and in the tables, at times inside a transaction that is still open.
 */
#include "finance/cash/forms/TF_CheqDev.h"
#include "finance/cash/forms/TF_CheqPre.h"
#include "finance/cash/forms/TF_CheqPreBxMarcadas.h"
#include "finance/cash/forms/TF_Cons_CheqDev.h"
#include "finance/cash/forms/TF_Cons_CheqPre.h"
#include "finance/cash/tests/BancoTeste.h"
#include "shared/data/Transacao.h"
#include "shared/financeiro/ChequesPreDatados.h"
#include "testsupport/janelas/TelaModalTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace pellurix {
namespace {

class TelasChequesPre : public teste::BancoBase {
protected:
    // Client 10 is the one that the cheques of these tests belong to. The base runs first, and its
    // fatal failure has to be checked here because it does not stop this method by itself.
    void SetUp() override
    {
        BancoBase::SetUp();
        if (HasFatalFailure())
            return;
        executarSql({ "INSERT INTO CLIENTES (CODIGO_CLIENTE, NOME) VALUES (10, 'JOAO')" });
        registrarRegistroChequePreCaixa();
    }
    // A control that is missing or is no line edit is passed over, so a mistyped name shows up
    // only in a later assertion.
    static void digitar(TF_CadastroPadrao& tela, const char* controle, const QString& texto)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(tela.controle(QString::fromLatin1(controle))))
            edit->setText(texto);
    }
    // Leaves client, value and issuer to the caller: in the external mode the first two come from
    // the call that opened the screen. The number is a parameter so that one test can save several
    // distinct cheques.
    static void completar(TF_CheqPre& tela, const char* numero)
    {
        digitar(tela, "C_NrBanco", QStringLiteral("001"));
        digitar(tela, "C_NrAgencia", QStringLiteral("1234"));
        digitar(tela, "C_NrConta", QStringLiteral("777"));
        digitar(tela, "C_NumeroCheq", QString::fromLatin1(numero));
        digitar(tela, "C_Fone1", QStringLiteral("1133334444"));
    }
    // Acts on the register once it is shown modally.
    static void naTelaModal(std::function<void(TF_CheqPre&)> acao)
    {
        // Qualified because this member hides the namespace function of the same name. It also
        // fixes the screen type, which lets the tests pass a plain lambda.
        pellurix::naTelaModal<TF_CheqPre>(std::move(acao));
    }
};

TEST_F(TelasChequesPre, LidoPeloCMC7EGravadoELinhaJaGravadaVoltaSomenteLeitura)
{
    // The cheque number is digits 4 to 9 of the middle group, 0180004565 giving 000456. The
    // account is digits 3 to 10 of the last group, 123456789012 giving 34567890.
    const QString linha = QStringLiteral("<00112345<0180004565>123456789012<");
    TF_CheqPre tela;
    tela.ProcessaCMC7(linha);
    EXPECT_EQ(tela.texto(QStringLiteral("C_NumeroCheq")), QStringLiteral("000456"));
    EXPECT_EQ(tela.texto(QStringLiteral("C_NrConta")), QStringLiteral("34567890"));
    // Fields read from the band are locked, which leaves client, value and phone to be typed. No
    // BtnNovoClick comes first: ProcessaCMC7 starts the entry itself.
    EXPECT_FALSE(tela.controle(QStringLiteral("C_NrBanco"))->isEnabled());
    digitar(tela, "C_CodCliente", QStringLiteral("10"));
    digitar(tela, "C_VrCheque", QStringLiteral("45,00"));
    digitar(tela, "C_Fone1", QStringLiteral("1133334444"));
    tela.BtnGravarClick();
    ASSERT_GT(tela.chave(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT BARRA_CMC7 FROM CHEQ_PRE")), linha);
    EXPECT_TRUE(tela.BtnBaixar->isEnabled());

    // A second screen reads the same line and finds the stored cheque by it. It shows that row,
    // with the first screen's key, in browsing state instead of starting a new entry.
    TF_CheqPre outra;
    mensagens().responder(RespOK);
    outra.ProcessaCMC7(linha);
    EXPECT_EQ(outra.chave(), tela.chave());
    EXPECT_EQ(ultimaMensagem(), QStringLiteral("Este cheque pré-datado já foi lançado !"));
    EXPECT_EQ(outra.estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(outra.texto(QStringLiteral("C_VrCheque")), QStringLiteral("45,00"));
}

TEST_F(TelasChequesPre, ModoExternoNaUnidadeDoChamador)
{
    // Typed and checked before the caller's unit...
    naTelaModal([](TF_CheqPre& tela) {
        // The client comes from the caller as "10", so its field is locked.
        EXPECT_FALSE(tela.controle(QStringLiteral("C_CodCliente"))->isEnabled());
        completar(tela, "000900");
        tela.BtnGravarClick();
    });
    mensagens().responder(RespSim);
    // value_or turns a missing result into an empty list, so the size assertion below reports it
    // and no missing value is read.
    const QList<ChequePreDatado> cheques
        = Recebe_Cheques_PreDatados(QStringLiteral("10"), {}, false, Decimal(120), QStringLiteral("55"))
              .value_or(QList<ChequePreDatado> {});
    ASSERT_EQ(cheques.size(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CHEQ_PRE")), QStringLiteral("0")) << "nothing written yet";
    // ... written in it, and gone with its rollback.
    {
        // Never committed, so leaving the block undoes the insert, as the count after the block
        // confirms.
        UnidadeDeTrabalho chamador;
        const qint64 chave = Grava_Cheques_PreDatados(cheques, chamador);
        EXPECT_GT(chave, 0);
        // Makes the queries of this block run in the caller's transaction, the only one that can
        // see the uncommitted row. Declared after the unit, it is released before the unit ends.
        const TransacaoEmUso emUso(chamador);
        EXPECT_EQ(
            valor(QStringLiteral("SELECT VALOR_CHEQ || ' ' || OBS FROM CHEQ_PRE WHERE CHAVE_CHEQ_PRE = ?"), { chave }),
            QStringLiteral("120.00 CTA A REC DOC NR.:55"));
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM CHEQ_PRE")), QStringLiteral("0"));
    // Cancelled: no cheque.
    naTelaModal([](TF_CheqPre& tela) { tela.BtnCancelarClick(); });
    mensagens().responder(RespSim);
    // Cancelling still gives a result, one holding an empty list. value() is used on purpose here,
    // since a missing result would be a different outcome and must fail the test.
    EXPECT_TRUE(Recebe_Cheques_PreDatados(QStringLiteral("10"), {}, false, Decimal(120), QStringLiteral("55"))
                    .value()
                    .isEmpty());
}

TEST_F(TelasChequesPre, MarcadosNaConsultaDepositados)
{
    // Writes a cheque straight through the data function, without the screen. The int parameter
    // hides the fixture's valor() inside the lambda, and the assertion leaves the lambda only.
    const auto grava = [&](const char* numero, int valor) {
        ChequePre c;
        c.banco = QStringLiteral("001");
        c.agencia = QStringLiteral("1");
        c.conta = QStringLiteral("2");
        c.numero = QString::fromLatin1(numero);
        c.codigoCliente = QStringLiteral("10");
        c.fone1 = QStringLiteral("1");
        c.valor = Decimal(valor);
        c.entrada = dia(7);
        c.deposito = dia(8);
        ASSERT_GT(Grava_Cheque_Pre(c).chave, 0);
    };
    grava("000001", 100);
    grava("000002", 50);
    TF_Cons_CheqPre consulta;
    ASSERT_EQ(consulta.Grade->rowCount(), 2);
    // Marcar acts on the current row, so the cell is set before each call. Once a row is marked
    // the button offers the opposite action, and the total adds up: 100 + 50 = 150,00.
    consulta.Grade->setCurrentCell(0, 1);
    consulta.Marcar();
    EXPECT_EQ(consulta.BtnMarcar->text(), QStringLiteral("      &Desmarcar       F8"));
    consulta.Grade->setCurrentCell(1, 1);
    consulta.Marcar();
    EXPECT_EQ(consulta.L_TotalMarcado->text(), QStringLiteral("150,00"));

    // Keys 1 and 2 are those of the two cheques written above, the first in the table, and 150 is
    // their total.
    TF_CheqPreBxMarcadas baixa({ 1, 2 }, Decimal(150));
    baixa.C_Deposito->setEditText(QStringLiteral("100"));
    mensagens().responder(RespOK);
    baixa.Baixar();
    // One bank movement for each cheque, not a single one for the total of 150.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM MOV_BANC WHERE TIPO_LANCAMENTO = 'DC'")), QStringLiteral("2"));
    // The look-up still holds the rows it loaded earlier, so it has to filter again. The marked
    // total must fall to zero along with them.
    consulta.Filtrar();
    EXPECT_EQ(consulta.Grade->rowCount(), 0) << "open ones only";
    EXPECT_EQ(consulta.L_TotalMarcado->text(), QStringLiteral("0,00"));
}

TEST_F(TelasChequesPre, ChequeDevolvidoGravadoBaixadoEListado)
{
    TF_CheqDev tela;
    tela.BtnNovoClick();
    digitar(tela, "C_CodCliente", QStringLiteral("10"));
    digitar(tela, "C_NrBanco", QStringLiteral("001"));
    digitar(tela, "C_NrCheque", QStringLiteral("000321"));
    // A number with valid check digits: 111444777 gives 3 and then 5.
    digitar(tela, "C_CPF_CGC", QStringLiteral("11144477735"));
    digitar(tela, "C_Valor", QStringLiteral("75,50"));
    tela.BtnGravarClick();
    ASSERT_EQ(tela.ordem(), 1);
    EXPECT_EQ(tela.texto(QStringLiteral("C_Status")), QStringLiteral("A"));
    EXPECT_TRUE(tela.BtnBaixar->isEnabled());

    TF_Cons_CheqDev consulta;
    ASSERT_EQ(consulta.Grade->rowCount(), 1);
    EXPECT_EQ(consulta.Grade->item(0, 3)->text(), QStringLiteral("75,50"));
    EXPECT_EQ(consulta.ordemEscolhida(), 1);
    // Choosing the status alone is not relied on to reload the grid, so Pesquisar is called. The
    // cheque still has status A and must not appear among the settled ones.
    consulta.C_Status->setCurrentText(QStringLiteral("Quitados"));
    consulta.Pesquisar();
    EXPECT_EQ(consulta.Grade->rowCount(), 0);
}

TEST_F(TelasChequesPre, EmitentePeloClienteOuPeloUltimoCheque)
{
    // Gives the client the details from which the issuer fields are filled, with its CPF stored
    // punctuated.
    executarSql({ "UPDATE CLIENTES SET PESSOA = 'F', RG = '123', FONE1 = '555', CGC_CPF = '111.444.777-35', OBS = "
                  "'BOM PAGADOR' WHERE CODIGO_CLIENTE = 10" });
    TF_CheqPre tela;
    tela.BtnNovoClick();
    digitar(tela, "C_CodCliente", QStringLiteral("10"));
    tela.C_CodClienteExit();
    EXPECT_EQ(tela.texto(QStringLiteral("C_Emitente")), QStringLiteral("JOAO"));
    EXPECT_EQ(tela.texto(QStringLiteral("C_Insc_RG")), QStringLiteral("123"));
    completar(tela, "000001");
    // Replaces the JOAO proposed from the client, so that the last cheque's issuer and the client
    // have different names and the two sources can be told apart below.
    digitar(tela, "C_Emitente", QStringLiteral("MARIA"));
    digitar(tela, "C_VrCheque", QStringLiteral("10,00"));
    tela.BtnGravarClick();
    ASSERT_GT(tela.chave(), 0);

    TF_CheqPre outra;
    outra.BtnNovoClick();
    digitar(outra, "C_CodCliente", QStringLiteral("10"));
    completar(outra, "000002");
    // Yes takes the issuer from the last cheque. C_CodClienteExit is not called on this screen, so
    // the name can only come from C_CPF_CGCExit.
    mensagens().responder(RespSim);
    outra.C_CPF_CGCExit();
    EXPECT_EQ(outra.texto(QStringLiteral("C_Emitente")), QStringLiteral("MARIA")) << "the last cheque's issuer";
    // The same exit answered No overwrites MARIA with the client's own data, including the note
    // from its OBS column.
    mensagens().responder(RespNao);
    outra.C_CPF_CGCExit();
    EXPECT_EQ(outra.texto(QStringLiteral("C_Emitente")), QStringLiteral("JOAO"));
    EXPECT_EQ(outra.texto(QStringLiteral("C_Obs")), QStringLiteral("BOM PAGADOR"));
}

} // namespace
} // namespace pellurix
