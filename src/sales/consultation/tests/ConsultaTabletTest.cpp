/*
 * Runs the tablet windows for documents, salespeople and instalments on a seeded local database,
 * with the clock fixed. The document tests open the window, call its handlers directly and read
 * the result from its list, its labels and the current row's fields. Two global objects take part:
 * sessao(), whose user can narrow the rows shown, and escolhaDocumento(), which carries the marked
 * keys out of the window. The look-ups are opened by registered name, so registration has to come
 * before they are used.
 */
#include "finance/receivables_payables/forms/TF_GeraParcelasVen_Tablet.h"
#include "platform/Relogio.h"
#include "sales/consultation/ConsultaTabletVendas.h"
#include "sales/consultation/forms/ConsultasTablet.h"
#include "sales/consultation/forms/ModeloConsultaVendas.h"
#include "sales/consultation/forms/TF_Cons_VenOrca_Tablet.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Sessao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/vendas/SelecaoDocumento.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/janelas/ConsultasTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

// The window's initial period is measured from this day through the fixed clock, while the seeded
// dates are literals; a change here needs a change there.
const QDate kHojeTablet(2026, 12, 13);

// Orders of branch 1 this week: PED01-123 (salesperson 1), PED01-1234 and PED01-50 (salesperson 7, the
// second came from a quote and is cancelled); an old one PED01-9123 out of the period.
class ConsultaTablet : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        if (HasFatalFailure())
            return;
        plataforma::fixarRelogio(QDateTime(kHojeTablet, QTime(10, 0)));
        // The salespeople are chosen to confuse a careless search: code 12 has "12" in its name as
        // well, and code 120 has a name beginning with "12A". User 7 receives one right in
        // ACESSOS, which the test on own documents depends on.
        executarSql({
            "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, VENDEDOR) VALUES (7, 'MARIA APARECIDA', 1, 'S')",
            "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, VENDEDOR) VALUES (12, 'JOSE 12', 1, 'S')",
            "INSERT INTO FUNCIONA (CODIGO, NOME, FILIAL, VENDEDOR) VALUES (120, '12A VENDAS', 1, 'S')",
            "INSERT INTO ACESSOS (ORDEM, CODIGO_USUARIO, CODIGO_ACESSO, FILIAL) VALUES (9001, 7, 'PED_CONS_PED_P', 1)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, HORA, "
            "CODIGO_VENDEDOR, VR_TOTAL_LIQUIDO) VALUES (1, 'PED', 'PED01-123', 1, '2026-12-11', '09:00:00', 1, 10)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, HORA, "
            "CODIGO_VENDEDOR, VR_TOTAL_LIQUIDO) VALUES (2, 'PED', 'PED01-1234', 1, '2026-12-12', '09:00:00', 7, 20)",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, HORA, "
            "CODIGO_VENDEDOR, VR_TOTAL_LIQUIDO, CANCELADO, ORIGEM_DOC, ORIGEM_TIPO_DOC) VALUES (3, 'PED', "
            "'PED01-50', 1, '2026-12-13', '09:00:00', 7, 30, 'S', 'ORC01-4', 'ORC')",
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, DATA_EMISSAO, HORA, "
            "CODIGO_VENDEDOR, VR_TOTAL_LIQUIDO) VALUES (4, 'PED', 'PED01-9123', 1, '2026-01-02', '09:00:00', 1, 40)",
            "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA) VALUES (901, 'DINHEIRO', 'DINHEIRO')",
            "INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VALOR) VALUES (3, 1, 901, 30)",
        });
        // This object outlives a test, so keys marked by one would otherwise still be there for
        // the next.
        escolhaDocumento() = {};
    }
    // Reads the window's own list in display order, so it shows what a search or a filter left on
    // the screen.
    static QStringList numeros(const TF_Cons_VenOrca_Tablet& tela)
    {
        QStringList n;
        for (int i = 0; i < tela.lista().quantidade(); ++i)
            n << tela.lista().linha(i).numero;
        return n;
    }
    static QString numeroAtual(const TF_Cons_VenOrca_Tablet& tela)
    {
        return tela.campo(QStringLiteral("TabVen_BasicConsNR_PED_ORC_OS")).toString();
    }
};

// Every look-up opens on the schema (its SELECT runs) and closes with Cancel on Esc.
TEST_F(ConsultaTablet, AbremNoEsquemaEFechamComEsc)
{
    registrarConsultasTablet();
    esperarConsultasAbremEFecham({ "TF_Cons_Vendedor_Tablet", "TF_Cons_Entregador_Tablet" });
}

TEST_F(ConsultaTablet, PesquisaDoNumeroLocalizaOuFiltra)
{
    TF_Cons_VenOrca_Tablet tela;
    tela.show();
    EXPECT_EQ(numeros(tela), (QStringList { "PED01-123", "PED01-1234", "PED01-50" }));
    EXPECT_EQ(numeroAtual(tela), QStringLiteral("PED01-50")) << "the last row is current";
    // Row 3 is the seeded order with both an origin and the cancelled mark, so the two labels show
    // that they follow the current row.
    EXPECT_EQ(tela.C_OrigemDoc->text(), QStringLiteral("Orçamento Nr: ORC01-4"));
    EXPECT_EQ(tela.C_Barra2BxGrid->text(), QStringLiteral("Cancelado."));

    // 123 on branch 1: the first number beginning with PED01-123, in the list.
    tela.Edit_Consultar_Grid->setText(QStringLiteral("123"));
    tela.Edit_Consultar_GridChange();
    // PED01-1234 begins with the same text, so the result depends on the list order. The current
    // row was the last one, which means that the search moved it back.
    EXPECT_EQ(numeroAtual(tela), QStringLiteral("PED01-123"));
    EXPECT_EQ(tela.lista().quantidade(), 3);

    // 9123 is not listed: the list becomes the numbers containing it, whatever their date.
    tela.Edit_Consultar_Grid->setText(QStringLiteral("9123"));
    tela.Edit_Consultar_GridChange();
    EXPECT_EQ(numeros(tela), QStringList { "PED01-9123" });
    tela.close();
}

TEST_F(ConsultaTablet, SoOsPropriosEFechamentoSemMarcaEscolheAtual)
{
    sessao().iCodigoUsuario = 7; // holds one of the two rights
    // Zeros are empty places, not marks, so closing the window still counts as closing without a
    // mark.
    escolhaDocumento().aChavesMarcadas = { 0, 0 };
    TF_Cons_VenOrca_Tablet tela;
    tela.show();
    // PED01-123 belongs to salesperson 1 and drops out, though it lies within the period.
    EXPECT_EQ(numeros(tela), (QStringList { "PED01-1234", "PED01-50" }));
    // With nothing marked, accepting takes the current row, which is the last one, key 3, and adds
    // it to the marked keys.
    tela.accept();
    EXPECT_EQ(tela.iChaveDocVendaAtual(), 3);
    EXPECT_TRUE(escolhaDocumento().aChavesMarcadas.contains(3));
}

TEST_F(ConsultaTablet, MarcaSomaEPlanosDaLinha)
{
    TF_Cons_VenOrca_Tablet tela;
    tela.show();
    // The plans are those of the current row: VEN_PLANO has one line, for key 3.
    tela.Mostra_Planos_Pedido();
    ASSERT_EQ(tela.DBGridPlano->rowCount(), 1);
    // The same button marks and unmarks: the total goes from 0 to 30,00 and back to 0,00. The row
    // is cancelled, and its value counts all the same.
    tela.BotMarcarClick();
    EXPECT_EQ(tela.vTotalMarcado->text(), QStringLiteral("30,00"));
    tela.BotMarcarClick();
    EXPECT_EQ(tela.vTotalMarcado->text(), QStringLiteral("0,00"));
    tela.close();
}

// "12A" is no number: the name; "12" is the code.
TEST_F(ConsultaTablet, VendedorPorCodigoOuNome)
{
    registrarConsultasTablet();
    const auto escolhido = [](const char* texto) {
        // The look-up is modal and blocks its caller, so the typing is queued beforehand and runs
        // once the window's event loop has started. Capturing the bare pointer works because the
        // texts passed are string literals.
        QTimer::singleShot(0, [texto] {
            auto* janela = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(janela, nullptr);
            janela->findChild<QLineEdit*>(QStringLiteral("Edit_Consultar_Grid"))->setText(QString::fromLatin1(texto));
            janela->accept();
        });
        const QString campo = QStringLiteral("TabVendedoresCODIGO");
        // The last list names the fields wanted back from the chosen row; a field that is not
        // returned becomes 0 through toInt().
        return Abre_Consulta_Registrada({ QStringLiteral("TF_Cons_Vendedor_Tablet"), {}, { campo } })
            .campos.value(campo)
            .toInt();
    };
    EXPECT_EQ(escolhido("12A"), 120);
    // The name of salesperson 120 also begins with "12", so a search by name could stop at the
    // wrong person.
    EXPECT_EQ(escolhido("12"), 12);
}

TEST_F(ConsultaTablet, ParcelasDoTablet)
{
    executarSql({ "INSERT INTO PLANOS_PG (CODIGO_PLANO, NOME, NATUREZA) VALUES (55, 'CARNE', 'CARNE')" });
    TF_GeraParcelasVen_Tablet dialogo;
    dialogo.show();
    dialogo.C_Nro_parc->setText(QStringLiteral("0"));
    dialogo.C_Plano->setText(QStringLiteral("55"));
    // The answer is queued before confirmar(), because the warning is answered while that call is
    // still running.
    mensagens().responder(RespOK);
    dialogo.confirmar();
    EXPECT_EQ(mensagens().registros().last().texto, QStringLiteral("O Nr. de parcelas deve ser maior que zero."));
    EXPECT_EQ(mensagens().registros().last().tipo, int(MsgAviso));
    EXPECT_EQ(dialogo.focusWidget(), dialogo.C_Nro_parc);
    // The refused confirmation leaves no answer behind, and the focus is back in the field to be
    // corrected.
    EXPECT_TRUE(dialogo.respostaParcelas().isEmpty());

    // "Com entrada" is a down payment ("S"), as in the ordinary dialog.
    dialogo.C_Nro_parc->setText(QStringLiteral("3"));
    dialogo.C_ComEntrada->setCurrentIndex(1);
    dialogo.confirmar();
    // The S is the down payment, 3 the number of instalments, and plan 55 is padded to six digits,
    // 000055. The test enters nothing for the "+30", so that part comes from the dialog itself.
    EXPECT_EQ(dialogo.respostaParcelas(), QStringLiteral("CS|3|000055+30"));
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
}

} // namespace
} // namespace pellurix
