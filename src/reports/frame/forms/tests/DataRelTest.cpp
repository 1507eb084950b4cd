/*
 * Opens the date-interval dialog, drives it with simulated keys and clicks, and compares the
 * string the call returns. The helper stores the printer type in the session, hands over the
 * actions, and only then asks the question. Session and recorded messages are shared state, so
 * scripted answers must be queued before the key that raises a box.
 */
#include "reports/frame/forms/TF_DI_DataRel.h"
#include "shared/core/Sessao.h"
#include "testsupport/AmbienteTeste.h"
#include "testsupport/janelas/JanelaAtiva.h"
#include "testsupport/janelas/TelaModalTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace pellurix::relatorios {
namespace {

using DataRel = AmbienteTeste;

// The dialog as the fiscal-memory reading shows it: `acao` types and closes; the answer is what it returns.
QString dataRelPergunta(int tipoImpressora, std::function<void(TF_DI_DataRel&)> acao)
{
    sessao().ConfigLocalMaq.iTipoImpressoraFiscal = tipoImpressora;
    // Must come before the question: that call returns only when the dialog has closed, too late
    // to type into it.
    naTelaModal<TF_DI_DataRel>(std::move(acao));
    return Pergunta_Intervalo_Datas();
}

void dataRelDigita(QLineEdit* edit, const char* digitos)
{
    edit->setFocus();
    // Typing starts at the cursor, so it goes to the first position before the digits are sent.
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, QString::fromLatin1(digitos));
}

TEST_F(DataRel, RespostaPorTeclaEBotao)
{
    struct Caso {
        const char* inicial;
        const char* final;
        int fecha; // 0 F12, 1 Esc, 2 OK button, 3 Cancel button, 4 close box
        const char* esperado;
    };
    // Confirming returns both dates joined by "|", so two blank dates give "|"; cancelling or
    // closing gives an empty string. A caller can thus tell "no dates" from "given up".
    const Caso casos[] = {
        { "010325", "310325", 0, "010325|310325" },
        { "", "", 0, "|" },
        { "010325", "310325", 1, "" },
        { "010325", "310325", 2, "010325|310325" },
        { "010325", "", 3, "" },
        { "010325", "", 4, "" },
    };
    for (const Caso& c : casos) {
        const QString resposta = dataRelPergunta(0, [&](TF_DI_DataRel& d) {
            dataRelDigita(d.C_DataIni, c.inicial);
            dataRelDigita(d.C_DataFim, c.final);
            switch (c.fecha) {
            case 0:
                QTest::keyClick(d.C_DataFim, Qt::Key_F12);
                break;
            case 1:
                QTest::keyClick(d.C_DataFim, Qt::Key_Escape);
                break;
            case 2:
                d.B_Ok->click();
                break;
            case 3:
                d.B_Cancel->click();
                break;
            default:
                d.close();
                break;
            }
        });
        EXPECT_EQ(resposta, QString::fromLatin1(c.esperado)) << c.inicial << " " << c.fecha;
    }
    EXPECT_TRUE(mensagens().registros().isEmpty());
}

// Printer type 6 takes four-digit years; the date is checked on leaving the edit, an old one asked about.
TEST_F(DataRel, AnoComQuatroDigitosEDatasRecusadas)
{
    const QString resposta = dataRelPergunta(6, [&](TF_DI_DataRel& d) {
        // The focus checks need an active window; without one, focusWidget() can be null.
        ASSERT_TRUE(mostrarAtiva(d));
        // 2025 is no leap year, so 29 February is refused; the same day in 2024 is accepted below.
        dataRelDigita(d.C_DataIni, "29022025");
        mensagens().responder(RespOK);
        QTest::keyClick(d.C_DataIni, Qt::Key_Return);
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Data incorreta.")));
        EXPECT_EQ(QApplication::focusWidget(), d.C_DataIni);

        d.C_DataIni->clear();
        dataRelDigita(d.C_DataIni, "01011975");
        mensagens().responder(RespNao);
        QTest::keyClick(d.C_DataIni, Qt::Key_Return);
        EXPECT_TRUE(mensagens().exibiu(QStringLiteral("Deseja prosseguir o processo em andamento com essa data ?")));
        EXPECT_EQ(QApplication::focusWidget(), d.C_DataIni);

        d.C_DataIni->clear();
        // No answer is queued here, because a valid recent date should move the focus on without a
        // box.
        dataRelDigita(d.C_DataIni, "29022024");
        QTest::keyClick(d.C_DataIni, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d.C_DataFim);
        dataRelDigita(d.C_DataFim, "31032024");
        QTest::keyClick(d.C_DataFim, Qt::Key_F12);
    });
    EXPECT_EQ(resposta, QStringLiteral("29022024|31032024"));
    // Zero left means that both queued answers, the OK and the No, were used up.
    EXPECT_EQ(mensagens().respostasPendentes(), 0);
    sessao().ConfigLocalMaq.iTipoImpressoraFiscal = 0;
}

} // namespace
} // namespace pellurix::relatorios
