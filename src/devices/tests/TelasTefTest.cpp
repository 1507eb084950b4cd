/*
 * Drives the cancellation dialog and the message window through the fixture's test manager. Two
 * tests fill TF_TEFCancela from a DadosCancelamentoTef, call its confirm handler directly and look
 * at the messages shown, the cancellation state and the requests. The last one installs a callback
 * through definirTelasTef and checks which lines TEF_ExibeMensagem passes to it.
 */
#include "devices/tef/TelasTef.h"

#include "devices/forms/TelasTefJanelas.h"
#include "devices/tef/ArquivosTef.h"
#include "devices/tef/MensagemTef.h"
#include "devices/tests/GerenciadorTefTeste.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

class TelasTef : public ComGerenciadorTef { };

TEST_F(TelasTef, CancelamentoPelaRedeVisanetVaiAoGerenciadorDaTecban)
{
    // A response wait of 0 lets the unanswered activation check give up early instead of holding
    // up the test.
    ASSERT_TRUE(ConfigGrava(QStringLiteral("TEF-TempoEsperaRespostaGP"), QStringLiteral("0"), QString()));
    TF_TEFCancela dialogo;
    tef::DadosCancelamentoTef dados;
    // Fifteen digits go in and the field keeps the first twelve, 123456789012. The cut number is
    // also what later reaches cancelamento.nsu.
    dados.transacao = QStringLiteral("123456789012345");
    dados.tipoGerenciador = 1; // the item "Visanet"
    dados.data = QDate(2026, 12, 14);
    dados.hora = QTime(10, 15, 0);
    dados.valor = Decimal::fromString(u"20.75");
    dialogo.preencher(dados);
    EXPECT_EQ(dialogo.C_Transacao->text(), QStringLiteral("123456789012"));
    EXPECT_EQ(dialogo.CB_Rede->currentText(), QStringLiteral("Visanet"));
    EXPECT_EQ(dialogo.C_Data->text(), QStringLiteral("14/12/2026"));
    EXPECT_EQ(dialogo.C_ValorVenda->text(), QStringLiteral("20,75"));
    // No TECBAN manager runs here: its activation check finds none, its program cannot be started, and the
    // cancellation is refused with the dialog still open.
    mensagens().responder({ RespOK, RespOK, RespOK, RespOK });
    dialogo.BtnConfirmaClick();
    EXPECT_NE(dialogo.result(), QDialog::Accepted);
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Não foi possível cancelar transação de TEF.")));
    // The file left in the TECBAN request folder is still the ATV check, so no CNC was written
    // over it.
    const QStringList pedido = tef::lerLinhas(tef::local(QStringLiteral("C:\\TEF_DISC\\REQ\\IntPos.001")));
    ASSERT_FALSE(pedido.isEmpty());
    EXPECT_EQ(pedido.first(), QStringLiteral("000-000 = ATV"));
    // The list shows Visanet, yet the network kept is RedeTecban: the choice counts as manager
    // type 1, which belongs to TECBAN, and not as a network index.
    EXPECT_EQ(tef::estadoTef().cancelamento.rede, tef::RedeTecban);
    EXPECT_EQ(tef::estadoTef().cancelamento.nsu, QStringLiteral("123456789012"));
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Gerenciador Padrão não foi ativado...")));
}

TEST_F(TelasTef, CancelamentoSemValorFicaNoValor)
{
    TF_TEFCancela dialogo;
    // The amount is left unset on purpose, while number, date and time are filled, so the amount
    // is the only field that can stop the confirmation.
    tef::DadosCancelamentoTef dados;
    dados.transacao = QStringLiteral("1");
    dados.data = QDate(2026, 12, 14);
    dados.hora = QTime(10, 15, 0);
    dialogo.preencher(dados);
    mensagens().responder(RespOK);
    dialogo.BtnConfirmaClick();
    EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Valor deve ser informado.")));
    EXPECT_FALSE(headers().contains(QStringLiteral("CNC")));
}

TEST_F(TelasTef, JanelaDeMensagemComStatusMostraSoAPrimeiraLinha)
{
    QStringList mostradas;
    tef::TelasTef telas;
    telas.exibirMensagem = [&mostradas](const QStringList& linhas, int) { mostradas = linhas; };
    tef::definirTelasTef(telas);
    tef::TEF_ExibeMensagem(
        QStringLiteral("Status..: APROVADA"), QStringLiteral("Rede"), QStringLiteral("Doc"), QStringLiteral("Valor"));
    // With the status text first, the other three lines arrive empty, but the list still has four
    // entries. With "****" first, the second line is passed on unchanged.
    EXPECT_EQ(mostradas, (QStringList { QStringLiteral("Status..: APROVADA"), QString(), QString(), QString() }));
    tef::TEF_ExibeMensagem(
        QStringLiteral("****"), QStringLiteral("1ª Via"), QStringLiteral("Aguarde"), QStringLiteral("****"));
    EXPECT_EQ(mostradas.at(1), QStringLiteral("1ª Via"));
}

} // namespace
} // namespace pellurix
