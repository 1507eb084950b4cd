/*
 * Exercises the listing screens TF_DI_Servico and TF_DI_AndamentoOS from their default ranges to
 * the recorded output. The fixture replaces the printers and the graphic output, so Visualizar()
 * and Imprimir() leave their text in saidasListagem. Answers to messages and look-ups are given
 * before the action that needs them, and what was shown is read back from their records.
 */
#include "platform/Relogio.h"
#include "reports/services/forms/LayoutsOrdensServico.h"
#include "reports/services/forms/TF_DI_ListagemServico.h"
#include "shared/consultas/Consultas.h"
#include "shared/core/Sessao.h"
#include "shared/impressao/RotinasRelatorioTexto.h"
#include "shared/impressoras/Impressoras.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/Literais.h"
#include "testsupport/janelas/SaidaRelatorioGravada.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace pellurix::relatorios {
namespace {

using ::pellurix::teste::t;

class ListagensServicos : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // A fatal assertion in the base SetUp ends that function alone, so the failure has to be
        // asked for here before going on.
        if (HasFatalFailure())
            return;
        sessao().sPastaSistema = pasta() + QLatin1Char('/');
        registrarLayoutsOrdensServico();
        definirFonteImpressoras(std::make_unique<::pellurix::teste::ImpressoraHpLaser>());
        impressorasEmUso() = {};
        definirSaidaRelatorioGrafico(std::make_unique<::pellurix::teste::SaidaRelatorioGravadaComVia>(saidasListagem));
        identificacaoRelatorios().sRodapeDesenvolvedor = QStringLiteral("FEITO POR PELLURIX");
        // Code 2 becomes the last one, which the final code of TF_DI_AndamentoOS is expected to
        // show by default.
        executarSql(
            { "insert into ANDAMENTO_OS (CODIGO, NOME, ABREVIATURA) values (2, 'AGUARDANDO PECA', 'AG PECA')" });
    }
    void TearDown() override
    {
        identificacaoRelatorios().sRodapeDesenvolvedor.clear();
        // The recorder writes into saidasListagem, so it is dropped while the fixture still
        // exists.
        definirSaidaRelatorioGrafico(nullptr);
        definirFonteImpressoras(nullptr);
        impressorasEmUso() = {};
        BancoTeste::TearDown();
    }
    QStringList saidasListagem;
    // The look-up forms opened, in order.
    QStringList consultasAbertas()
    {
        // The list grows over the whole test: a later check sees the earlier look-ups too.
        QStringList f;
        for (const auto& r : consultas().registros())
            f << r.pedido.formulario;
        return f;
    }
};

TEST_F(ListagensServicos, ConfereAntesDaVisualizacaoEDaExportacaoNaoDaImpressao)
{
    TF_DI_Servico tela;
    EXPECT_EQ(tela.codigoInicial->text(), QStringLiteral("1"));
    EXPECT_EQ(tela.codigoFinal->text(), QStringLiteral("2"));
    EXPECT_EQ(tela.nomeFinal->text(), QStringLiteral("PRODUTO GENERICO"));
    tela.codigoInicial->clear();
    tela.codigoFinal->clear();
    // The answer is queued first, because the box appears inside the call on the next line.
    mensagens().responder(RespOK);
    tela.Visualizar();
    EXPECT_TRUE(mensagens().exibiu(t("Preencha o código inicial do Serviço. Campo obrigatário!")));
    // Both codes are blank, yet the check stops at the first, so the final code is not mentioned.
    EXPECT_FALSE(mensagens().exibiu(t("Preencha o código final")));
    tela.codigoInicial->setText(QStringLiteral("1"));
    mensagens().responder(RespOK);
    tela.Exportar(FormatoExportacao::PDF);
    EXPECT_TRUE(mensagens().exibiu(t("Preencha o código final do Serviço. Campo obrigatário!")));
    // The print has no checks of its own; the blank code is still refused before any query.
    const qsizetype antes = mensagens().registros().size();
    mensagens().responder(RespOK);
    tela.Imprimir();
    // Exactly one more box: the refusal is shown once and not repeated per field.
    ASSERT_EQ(mensagens().registros().size(), antes + 1);
    EXPECT_EQ(mensagens().registros().last().titulo, t("ERRO CÓDIGO"));
    EXPECT_TRUE(saidasListagem.isEmpty());

    tela.codigoFinal->setText(QStringLiteral("2"));
    tela.Visualizar();
    tela.Imprimir();
    ASSERT_EQ(saidasListagem.size(), 2);
    // The preview puts two spaces on each side of the dash and the print one, so the two texts are
    // checked apart.
    EXPECT_TRUE(
        saidasListagem[0].contains(t("Serviço inicial : 1  -  SERVIÇO|Serviço final    : 2  -  PRODUTO GENERICO")))
        << saidasListagem[0].toStdString();
    EXPECT_TRUE(saidasListagem[1].contains(t("Serviço inicial : 1 - SERVIÇO|Serviço final    : 2 - PRODUTO GENERICO")));
    EXPECT_TRUE(saidasListagem[0].contains(QStringLiteral("FEITO POR PELLURIX")));
}

TEST_F(ListagensServicos, AndamentosTitulosEConsultaAoSair)
{
    TF_DI_AndamentoOS tela;
    tela.show();
    tela.Visualizar();
    tela.Imprimir();
    ASSERT_EQ(saidasListagem.size(), 2);
    EXPECT_TRUE(saidasListagem[0].contains(t("Andamento final    : 2  -  AGUARDANDO PECA")));
    EXPECT_TRUE(saidasListagem[1].contains(t("Andamento final   : 2 - AGUARDANDO PECA")));
    EXPECT_TRUE(saidasListagem[0].contains(QStringLiteral("AG PECA")));

    // Leaving an empty code opens the look-up here; on the services listing only "0" does.
    tela.codigoInicial->clear();
    tela.codigoInicial->setFocus();
    // Cancelling the look-up leaves the field without a choice, and the test needs no selection
    // window.
    consultas().cancelar();
    Q_EMIT tela.codigoInicial->editingFinished();
    EXPECT_EQ(consultasAbertas(), QStringList({ QStringLiteral("TF_Cons_AndaOS") }));
    TF_DI_Servico servicos;
    servicos.codigoInicial->clear();
    // No cancellation is queued here, as an empty code on this screen is expected to open nothing.
    Q_EMIT servicos.codigoInicial->editingFinished();
    // The spaces around the 0 show that the code is still recognised when padded.
    servicos.codigoFinal->setText(QStringLiteral(" 0 "));
    consultas().cancelar();
    Q_EMIT servicos.codigoFinal->editingFinished();
    EXPECT_EQ(
        consultasAbertas(), QStringList({ QStringLiteral("TF_Cons_AndaOS"), QStringLiteral("TF_Cons_Servicos") }));
}

} // namespace
} // namespace pellurix::relatorios
