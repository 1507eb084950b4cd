// The own bank slips on a new installation, from the menus: a sale on a slip, its slip issued at Bradesco with the
// remittance file, and the bank's return settling it into the demo shop's account.
#include "app/caminhos/tests/CaminhoInstalacaoNova.h"
#include "config/forms/TF_Lista_Impressora.h"
#include "finance/receivables_payables/boletos/forms/TF_DupRecebEmitirBoletaGraf.h"
#include "finance/receivables_payables/forms/TF_Cons_DupReceb.h"
#include "finance/receivables_payables/forms/TF_DupReceb.h"
#include "finance/receivables_payables/retorno/tests/ArquivoRetornoTeste.h"
#include "platform/Relogio.h"
#include "sales/orders/forms/TF_Ped010_AbaFechamento.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "shared/dialogos/EntradasRoteirizadas.h"
#include "shared/sistema/EscolhaArquivo.h"
#include "shell/menu/forms/ComandosMenu.h"
#include "testsupport/janelas/JanelaAtiva.h"

#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace pellurix {
namespace {

class BoletoBradesco : public CaminhoInstalacaoNova {
protected:
    void desfazer() override
    {
        definirEscolhaArquivo({});
    }
};

TEST_F(BoletoBradesco, BoletoRemetidoEBaixadoPeloRetorno)
{
    if (HasFatalFailure())
        return;
    const QDate vencimento = plataforma::hoje().addDays(30);
    const QString cliente = cadastrarCliente();
    if (HasFatalFailure())
        return;

    // Two notebooks, 43,80, on one bank slip due in 30 days.
    {
        TF_Ped010_Dados_Entra tela;
        ASSERT_TRUE(mostrarAtiva(tela));
        item(tela, QStringLiteral("000000003.52"), QStringLiteral("2"));
        fechamento(tela, QStringLiteral("52998224725"));
        if (HasFatalFailure())
            return;
        tecla(tela.focusWidget(), Qt::Key_F5);
        tecla(tela.focusWidget(), Qt::Key_F11); // the automatic cash line goes
        linhaPagamento(tela, 8, vencimento, QStringLiteral("43,80"));
        aoAbrir<TF_Lista_Impressora>(
            [](TF_Lista_Impressora& escolha) { QTest::mouseClick(escolha.PnBotaoCancelar, Qt::LeftButton); });
        tecla(tela.focusWidget(), Qt::Key_F12);
    }
    const QString duplicata = linhas(QStringLiteral("select NUMERO_DUPLIC from DUP_REC"));
    ASSERT_FALSE(duplicata.isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();

    // "Receber" of the toolbar, "Consultar-F8": the receivable marked, "Imp Boleto", bank 237 chosen, the
    // remittance made on the slip screen.
    QString remessa;
    QStringList bancos;
    ASSERT_TRUE(Executa_Comando_Menu(QStringLiteral("Btn_Receber")));
    TF_DupReceb* cadastro = janelaAberta<TF_DupReceb>();
    ASSERT_NE(cadastro, nullptr);
    {
        aoAbrir<TF_Cons_DupReceb>([&](TF_Cons_DupReceb& consulta) {
            // The open slip is named by its plan, not by the settlement form it was given by default.
            ASSERT_EQ(consulta.Grid->rowCount(), 1);
            EXPECT_EQ(consulta.Grid->item(0, 12)->text().toStdString(), "BOLETO BANCÁRIO");
            capturar(consulta, QStringLiteral("consulta_boleto_aberto"));
            consulta.MarcarTodos();
            entradas().escolher(1); // "237 - Banco Bradesco"
            aoAbrir<TF_DupRecebEmitirBoletaGraf>([&](TF_DupRecebEmitirBoletaGraf& boletas) {
                mensagens().responder(RespOK);
                QTest::mouseClick(boletas.BtnGerarRemessa, Qt::LeftButton);
                capturar(boletas, QStringLiteral("boleto_bradesco"));
                mensagens().responder(RespNao); // the slips are not printed here
                boletas.reject();
            });
            QPushButton* imprimir = botao(consulta, QStringLiteral("Imp Boleto"));
            ASSERT_NE(imprimir, nullptr);
            QTest::mouseClick(imprimir, Qt::LeftButton);
            for (const auto& e : entradas().registros())
                bancos << e.pedido.opcoes;
            remessa = QDir(pasta(QStringLiteral("Remessa/Bradesco"))).entryList(QDir::Files).join(QLatin1Char(' '));

            // The bank's return: the slip paid on its due date, credited to the shop's account.
            const QString nossoNumero
                = linhas(QStringLiteral("select NOSSO_NUMERO from DUP_REC where NUMERO_DUPLIC = '%1'").arg(duplicata));
            teste::BoletaRetorno paga { QStringLiteral("06"), duplicata, nossoNumero.left(11), nossoNumero.mid(11, 1),
                4380, vencimento.toString(QStringLiteral("ddMMyy")) };
            paga.valor = 4380;
            const QString retorno = pasta(QStringLiteral("CB010101.RET"));
            teste::gravaRetorno(retorno, { teste::cabecalho237(), teste::detalhe237(paga), teste::trailer237({}) });
            definirEscolhaArquivo([retorno](const PedidoEscolhaArquivo&) { return retorno; });
            entradas().escolher(0); // branch 1
            mensagens().responder({ RespSim, RespOK });
            QPushButton* baixar = botao(consulta, QStringLiteral("Bx Cod Barra"));
            ASSERT_NE(baixar, nullptr);
            QTest::mouseClick(baixar, Qt::LeftButton);
            consulta.reject();
        });
        QTest::mouseClick(cadastro->BtnConsultar, Qt::LeftButton);
        cadastro->close();
    }

    EXPECT_TRUE(bancos.contains(QStringLiteral("237 - Banco Bradesco"))) << bancos.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(remessa.endsWith(QStringLiteral(".REM"))) << remessa.toStdString();
    EXPECT_EQ(linhas(QStringLiteral("select CODIGO_PORTADOR, FATURADO from DUP_REC")), QStringLiteral("237;S"))
        << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhas(QStringLiteral("select D.SITUACAO, D.VALOR_RECEBIDO, M.NUMERO_CONTA, M.CONTA_PLANO, M.VALOR from "
                                    "DUP_REC D join MOV_BANC M on M.CHAVE_MOV_BANC = D.NUMERO_LCTO_BANC")),
        QStringLiteral("Q;43,8;0012345678;4;43,8"))
        << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhas(QStringLiteral("select CODIGO_CLIENTE from DUP_REC")), cliente);
    EXPECT_TRUE(mensagens().inesperadas().isEmpty()) << mensagens().inesperadas().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace pellurix
