/*
 * Tests the wait windows, their cursors, the pause that keeps events flowing and the blocking of
 * user input. A Mostra_ call opens a window or updates the one already open, the matching F_
 * function gives access to it, and after Fecha_ that function answers null although the widget is
 * deleted later. A cancel is just a request: it is noted in Cancelado or in iStatusTarefa, and the
 * running task has to notice it and close the window. The cursor cases write their own .ani files,
 * and which files exist decides the cursor.
 */
#include "shared/forms/Espera.h"

#include "platform/BloqueioEntrada.h"
#include "platform/ui/CursorTela.h"
#include "shared/core/Sessao.h"
#include "shared/forms/PainelBotao.h"
#include "shared/forms/TF_Msg_MostraAndamento.h"
#include "shared/forms/TF_TEFAguarde.h"
#include "testsupport/AmbienteTeste.h"
#include "shared/mensagens/EstadoInterface.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QtEndian>

namespace pellurix {
namespace {

using plataforma::crDefault;
using plataforma::crHourGlass;
using plataforma::crSlotAnimado;

// Deletes the windows the routines closed (they go at the next turn of the event loop).
void concluirExclusoes()
{
    // A null receiver flushes the pending deletes of all objects. The tests do this by hand
    // because they do not return to an event loop between steps.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// An animated cursor file as Windows writes it: RIFF "ACON" with one "icon" (a .cur file) per frame.
QByteArray cursorAnimado(int quadros)
{
    // The list's type comes first and the frame chunks follow it.
    QByteArray lista = "fram";
    for (int i = 0; i < quadros; ++i) {
        QImage imagem(32, 32, QImage::Format_ARGB32);
        imagem.fill(QColor(40 * i, 0, 200));
        QByteArray ico;
        QBuffer buffer(&ico);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(QImageWriter(&buffer, "ico").write(imagem));
        // Icon and cursor files share one layout and differ in the type word at byte 2. Qt writes
        // an icon, so the word is changed to 2.
        qToLittleEndian<quint16>(2, ico.data() + 2); // a cursor
        // The first directory entry starts at byte 6. Its bytes 4 to 7 hold planes and bit depth
        // in an icon, but the hot spot in a cursor. The cursor test expects this same point (5,
        // 7).
        qToLittleEndian<quint16>(5, ico.data() + 6 + 4); // hot spot x
        qToLittleEndian<quint16>(7, ico.data() + 6 + 6); // hot spot y
        QByteArray pedaco = "icon";
        // Room for the chunk's length, filled in just below. The length counts the data alone,
        // without the eight bytes of name and length.
        pedaco += QByteArray(4, '\0');
        qToLittleEndian<quint32>(quint32(ico.size()), pedaco.data() + 4);
        pedaco += ico;
        // RIFF chunks start at even offsets, so odd data gets a filler byte that the length leaves
        // out. Without it a reader would look for the next frame one byte too early.
        if (ico.size() & 1)
            pedaco += '\0';
        lista += pedaco;
    }
    // Nine 32-bit fields make the 36 bytes, and the first field repeats that size. Frames and
    // steps are both set to quadros, so a file with 3 frames is expected to report 3 steps.
    QByteArray cabecalho(36, '\0');
    const quint32 campos[] = { 36, quint32(quadros), quint32(quadros), 32, 32, 32, 1, 6, 1 };
    for (int i = 0; i < 9; ++i)
        qToLittleEndian<quint32>(campos[i], cabecalho.data() + 4 * i);
    // Wraps a body in its name and length. No filler is needed here: the header has 36 bytes, and
    // the list is 4 bytes plus chunks already padded to even sizes.
    const auto pedaco = [](const QByteArray& id, const QByteArray& corpo) {
        QByteArray p = id + QByteArray(4, '\0');
        qToLittleEndian<quint32>(quint32(corpo.size()), p.data() + 4);
        return p + corpo;
    };
    const QByteArray corpo = "ACON" + pedaco("anih", cabecalho) + pedaco("LIST", lista);
    return pedaco("RIFF", corpo);
}

class EsperaJanelas : public AmbienteTeste {
protected:
    // The windows are reached through global functions and would outlive a case that leaves them
    // open, so they are closed and deleted before the environment is taken down. Closing one that
    // is not open does no harm.
    void TearDown() override
    {
        Fecha_TEFAguarde();
        Fecha_TEFAguardeProgres();
        Fecha_AguardeEncer();
        concluirExclusoes();
        AmbienteTeste::TearDown();
    }

    // Puts a cursor file where the routines look for it. The file is closed as f goes out of
    // scope, so it is complete when the caller goes on. The function returns void because the
    // ASSERT macros need that.
    void gravarCursor(const QString& nome, const QByteArray& dados)
    {
        ASSERT_TRUE(QDir().mkpath(pasta(QStringLiteral("Imagens"))));
        QFile f(pasta(QStringLiteral("Imagens/") + nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    }
};

// Follows one window through opening, updating, cancelling and release, then checks that the next
// one starts afresh.
TEST_F(EsperaJanelas, AguardeAbreReusaEFecha)
{
    // The hourglass is set by hand so that the return to the default cursor can be credited to the
    // closing call.
    plataforma::definirCursorTela(crHourGlass);
    EXPECT_TRUE(Fecha_TEFAguarde()); // nothing open: only the cursor
    EXPECT_EQ(plataforma::cursorTela(), crDefault);

    Mostra_TEFAguarde(QStringLiteral("Gerando número do cupom fiscal"));
    TF_TEFAguarde* janela = F_TEFAguarde();
    ASSERT_NE(janela, nullptr);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(janela->lbTarefa->text(), QStringLiteral("Gerando número do cupom fiscal"));
    EXPECT_FALSE(janela->bCancelar->isVisible());
    // The height without details; the window must come back to it at the end of the case, when a
    // call brings none.
    EXPECT_EQ(janela->height(), 138);

    EXPECT_EQ(janela->Painel_Mensagem->height(), 56);

    // Re-opening updates the open window: buttons and three detail lines make it grow.
    Mostra_TEFAguarde(
        QStringLiteral("Cancelando sua NFC-e....."), true, QStringLiteral("linha 1\r\nlinha 2\r\nlinha 3"));
    // The same pointer shows that the second call updated the open window instead of creating
    // another.
    EXPECT_EQ(F_TEFAguarde(), janela);
    EXPECT_TRUE(janela->bCancelar->isVisible());
    EXPECT_TRUE(janela->bMinimizar->isVisible());
    EXPECT_TRUE(janela->memoDetalhes->isVisible());
    // The text went in with CR LF; the edit gives its lines back separated by LF alone.
    EXPECT_EQ(janela->memoDetalhes->toPlainText(), QStringLiteral("linha 1\nlinha 2\nlinha 3"));
    // QRect::bottom() is the last row inside the label, so + 1 reaches the first row below it, and
    // 7 is the gap.
    EXPECT_EQ(janela->memoDetalhes->y(), janela->lbTarefa->geometry().bottom() + 1 + 7);
    // Checked after two calls, because growth must not add up. The details take the window from
    // 138 to 218 and the panel from 56 to 130, and a further call with details must leave both
    // there.
    const auto medidas = [&] {
        EXPECT_EQ(janela->memoDetalhes->height(), 71);
        EXPECT_EQ(janela->height(), 218);
        EXPECT_EQ(janela->Painel_Mensagem->height(), 130);
    };
    medidas();
    // Another call while the details show keeps the first ones, and the sizes.
    Mostra_TEFAguarde(QStringLiteral("Cancelando sua NFC-e....."), true, QStringLiteral("outra"));
    EXPECT_EQ(janela->memoDetalhes->toPlainText(), QStringLiteral("linha 1\nlinha 2\nlinha 3"));
    medidas();

    // The click raises the flag and changes the text; the window stays open for the task to
    // finish.
    QTest::mouseClick(janela->bCancelar, Qt::LeftButton);
    EXPECT_TRUE(janela->Cancelado);
    EXPECT_EQ(janela->Panel1->text(), QStringLiteral("Cancelando, aguarde...          "));
    QTest::keyClick(janela, Qt::Key_Escape);
    EXPECT_TRUE(janela->isVisible()); // only the task closes it

    // janela can still be read after the release because the widget waits for its deferred delete.
    // After concluirExclusoes() the pointer must not be used again.
    EXPECT_TRUE(Libera_TEFAguarde());
    EXPECT_EQ(F_TEFAguarde(), nullptr);
    EXPECT_FALSE(janela->isVisible());
    concluirExclusoes();

    // A new window, so the cancel requested in the previous one must not carry over.
    Mostra_TEFAguarde_Simples(QStringLiteral("Inserindo o produto: 000000001.91 - CANETA"));
    ASSERT_NE(F_TEFAguarde(), nullptr);
    EXPECT_FALSE(F_TEFAguarde()->Cancelado);
    EXPECT_EQ(F_TEFAguarde()->Painel_Mensagem->text(), QStringLiteral("Inserindo o produto: 000000001.91 - CANETA"));
    EXPECT_EQ(F_TEFAguarde()->Panel1->text(), QStringLiteral("Aguarde..."));
    EXPECT_FALSE(F_TEFAguarde()->Timer->isActive());

    // Opened with details, it keeps itself above the screens the task opens.
    Fecha_TEFAguarde();
    Mostra_TEFAguarde(QStringLiteral("Consultando NF-e"), false, QStringLiteral("chave 5301..."));
    EXPECT_TRUE(F_TEFAguarde()->Timer->isActive());
    // A call without details hides those on show and shrinks the window back.
    Mostra_TEFAguarde(QStringLiteral("Consultando NF-e"));
    EXPECT_FALSE(F_TEFAguarde()->memoDetalhes->isVisible());
    EXPECT_EQ(F_TEFAguarde()->height(), 138);
}

// The cursor is chosen on each call from the task and from the files present, so the same text
// gives the hourglass at first and the printing cursor once its file exists.
TEST_F(EsperaJanelas, CursorDaEsperaSegueATarefa)
{
    // Without the cursor files every rule ends in the hourglass.
    Mostra_TEFAguarde(QStringLiteral("Imprimindo pedido"));
    EXPECT_EQ(plataforma::cursorTela(), crHourGlass);

    gravarCursor(QStringLiteral("AniPrint.ani"), cursorAnimado(2));
    gravarCursor(QStringLiteral("AniAnpuletaPadr.ani"), cursorAnimado(3));
    Mostra_TEFAguarde(QStringLiteral("Imprimindo pedido"));
    EXPECT_EQ(plataforma::cursorTela(), crSlotAnimado);
    EXPECT_TRUE(plataforma::arquivoCursorAnimado().endsWith(QLatin1String("AniPrint.ani")));
    // This call gets the plain hourglass although both cursor files are there.
    Mostra_TEFAguarde(QStringLiteral("Aguardando o TEF"), true);
    EXPECT_EQ(plataforma::cursorTela(), crHourGlass);
    // A text with no cursor of its own takes the default wait file.
    Mostra_TEFAguarde(QStringLiteral("Gravando"));
    EXPECT_EQ(plataforma::cursorTela(), crSlotAnimado);
    EXPECT_TRUE(plataforma::arquivoCursorAnimado().endsWith(QLatin1String("AniAnpuletaPadr.ani")));
    Fecha_TEFAguarde();
    EXPECT_EQ(plataforma::cursorTela(), crDefault);
}

// Covers the gauge and the cancel request, made first with Esc and later with the button.
TEST_F(EsperaJanelas, ProgressoComCancelamento)
{
    Atualiza_TEFAguardeProgres(QStringLiteral("sem janela"), 3); // callers never do this; it must be harmless
    EXPECT_EQ(F_TEFAguardeProgres(), nullptr);

    Mostra_TEFAguardeProgres(QStringLiteral("Verificando estrutura do banco de dados \"PELLURIX.FDB\""), 66);
    TF_TEFAguardeProgres* janela = F_TEFAguardeProgres();
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->GaugeProgressAguarde->maximum(), 66);
    EXPECT_EQ(janela->GaugeProgressAguarde->value(), 0);
    EXPECT_FALSE(janela->Cancelado);

    Atualiza_TEFAguardeProgres(QStringLiteral("Tabela VEN_BASIC"), 10);
    EXPECT_EQ(janela->Painel_Mensagem->text(), QStringLiteral("Tabela VEN_BASIC"));
    EXPECT_EQ(janela->GaugeProgressAguarde->value(), 10);

    QTest::keyClick(janela, Qt::Key_Escape);
    EXPECT_TRUE(janela->Cancelado);
    // Showing the window again sets the gauge back to 0 with the new maximum but keeps Cancelado.
    // A task that shows it once per stage would otherwise lose a cancel made in between.
    Mostra_TEFAguardeProgres(QStringLiteral("de novo"), 5); // the open window keeps the request
    EXPECT_EQ(F_TEFAguardeProgres(), janela);
    EXPECT_TRUE(janela->Cancelado);
    EXPECT_EQ(janela->GaugeProgressAguarde->value(), 0);

    Fecha_TEFAguardeProgres();
    EXPECT_EQ(F_TEFAguardeProgres(), nullptr);
    concluirExclusoes();
    // The request ends with its window: after a close, the new one starts with Cancelado false.
    Mostra_TEFAguardeProgres(QStringLiteral("nova"), 5);
    ASSERT_NE(F_TEFAguardeProgres(), nullptr);
    EXPECT_FALSE(F_TEFAguardeProgres()->Cancelado);
    QTest::mouseClick(F_TEFAguardeProgres()->SpeedButton1, Qt::LeftButton);
    EXPECT_TRUE(F_TEFAguardeProgres()->Cancelado);
}

// iStatusTarefa is shared by the window and the task: 0 with no task, 1 while it runs, 3 once the
// user has asked to stop. Here it goes from 0 to 1, stays at 1 after No, becomes 3 after Yes and
// returns to 0 on closing.
TEST_F(EsperaJanelas, CicloDoStatusDaTarefaEncerravel)
{
    EXPECT_EQ(estadoInterface().iStatusTarefa, 0);
    Mostra_AguardeEncer(QStringLiteral("Gerando SPED Fiscal: registro C100"));
    TF_AguardeEncer* janela = F_AguardeEncer();
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(estadoInterface().iStatusTarefa, 1);

    // Both answers are queued at once and used in order: No for the first click, Yes for the
    // second.
    mensagens().responder({ RespNao, RespSim });
    QTest::mouseClick(janela->BotaoEncerrar, Qt::LeftButton);
    EXPECT_EQ(estadoInterface().iStatusTarefa, 1);
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].titulo, QStringLiteral("ENCERRAR TAREFA"));
    EXPECT_EQ(mensagens().registros()[0].texto,
        QStringLiteral("Deseja realmente encerrar a tarefa que está sendo executada?"));
    EXPECT_EQ(mensagens().registros()[0].tipo, MsgPergunta);

    QTest::mouseClick(janela->BotaoEncerrar, Qt::LeftButton);
    EXPECT_EQ(estadoInterface().iStatusTarefa, 3);
    EXPECT_TRUE(janela->isVisible()); // the task closes it when it sees the request

    // The next step of the task updates the text but must leave the 3 alone, or the request would
    // be lost before the task looks at it.
    Mostra_AguardeEncer(QStringLiteral("Gerando SPED Fiscal: registro C170"));
    EXPECT_EQ(F_AguardeEncer(), janela);
    EXPECT_EQ(janela->Painel_Mensagem->text(), QStringLiteral("Gerando SPED Fiscal: registro C170"));
    EXPECT_EQ(estadoInterface().iStatusTarefa, 3);

    Fecha_AguardeEncer();
    EXPECT_EQ(estadoInterface().iStatusTarefa, 0);
    EXPECT_EQ(F_AguardeEncer(), nullptr);
}

TEST_F(EsperaJanelas, TarefaLongaParaQuandoOUsuarioEncerra)
{
    // A task that shows its step, lets the messages through and polls the status, as the SPED file does;
    // the user presses "Encerrar" at its third step, whatever the machine's load.
    mensagens().responder(RespSim);
    Mostra_AguardeEncer(QStringLiteral("passo 0"));
    int passos = 0;
    // The limit of 10000 steps turns a click that does not arrive into a failed check instead of
    // an endless loop.
    while (estadoInterface().iStatusTarefa != 3 && passos < 10000) {
        Mostra_AguardeEncer(QStringLiteral("passo %1").arg(++passos));
        if (passos == 3) {
            // The click is queued and reaches the button while Espera_Processando handles events.
            // The Yes queued above answers the question, the status becomes 3 and the loop ends at
            // its next test. The window is looked up again when the timer fires, as it may be
            // closed by then.
            QTimer::singleShot(0, [] {
                if (F_AguardeEncer())
                    QTest::mouseClick(F_AguardeEncer()->BotaoEncerrar, Qt::LeftButton);
            });
        }
        Espera_Processando(2);
    }
    Fecha_AguardeEncer();
    EXPECT_GE(passos, 3);
    EXPECT_LT(passos, 10000) << "the click reached the task";
    EXPECT_EQ(estadoInterface().iStatusTarefa, 0);
    // No answer is left over, so the question was really asked.
    EXPECT_EQ(mensagens().respostasPendentes(), 0);
}

TEST_F(EsperaJanelas, EsperaProcessandoDeixaPassarAsMensagens)
{
    bool rodou = false;
    QTimer::singleShot(0, [&rodou] { rodou = true; });
    // Even a wait of 0 ms has to handle the events already due.
    Espera_Processando(0);
    EXPECT_TRUE(rodou);

    bool meio = false;
    // Due inside the 40 ms wait, so it shows that events are handled during the pause. The elapsed
    // time is checked just from below, because a busy machine may take longer.
    QTimer::singleShot(5, [&meio] { meio = true; });
    QElapsedTimer relogio;
    relogio.start();
    Espera_Processando(40);
    EXPECT_GE(relogio.elapsed(), 40);
    EXPECT_TRUE(meio);
}

TEST_F(EsperaJanelas, RelatorioDeAndamento)
{
    // Through ExibeMsg's seam: closes the wait window, recorded with its "|" as they are.
    Mostra_TEFAguarde(QStringLiteral("Gravando pedido"));
    mensagens().responder(RespOK);
    // Answers false even though the user pressed OK.
    EXPECT_FALSE(Exibe_Msg_MostraAndamento(QStringLiteral("PED_ORC"), QStringLiteral("a|b"), QStringLiteral("Log")));
    EXPECT_EQ(F_TEFAguarde(), nullptr);
    EXPECT_EQ(mensagens().registros().value(0).texto, QStringLiteral("a|b"));

    // The box itself: "|" is no line break there, and four keys close it.
    const struct {
        // The last two rows are the counterproof: O without Alt, and F9, must leave the box open.
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        bool fecha;
    } casos[] = {
        { Qt::Key_Return, {}, true },
        { Qt::Key_Escape, {}, true },
        { Qt::Key_F12, {}, true },
        { Qt::Key_O, Qt::AltModifier, true },
        { Qt::Key_O, {}, false },
        { Qt::Key_F9, {}, false },
    };
    // A new box for each key, since one that has closed could not try the next.
    for (const auto& c : casos) {
        TF_Msg_MostraAndamento caixa;
        caixa.preparar(QStringLiteral("Log do pedido"), QStringLiteral("passo 1|passo 2"));
        EXPECT_EQ(caixa.Panel_Titulo->text(), QStringLiteral("LOG DO PEDIDO"));
        EXPECT_EQ(caixa.C_Mensagem_Usuario_AndamentoPedido->toPlainText(), QStringLiteral("passo 1|passo 2"));
        caixa.show();
        // The key goes to the text field and not to the box, so it must work while the field has
        // the focus.
        QTest::keyClick(caixa.C_Mensagem_Usuario_AndamentoPedido, c.tecla, c.mods);
        EXPECT_EQ(!caixa.isVisible(), c.fecha) << QKeySequence(c.tecla).toString().toStdString();
    }
}

// Builds the set of files up step by step, as each index prefers its own file, then the default
// wait file, then the hourglass.
TEST_F(EsperaJanelas, CursoresAnimados)
{
    // No file exists yet, so both routines fall back to the hourglass.
    EXPECT_EQ(Carrega_Cursor_Animado(0), crHourGlass);
    EXPECT_EQ(Cursor_Espera(), crHourGlass);

    // Only the default wait cursor: every index falls back to it.
    gravarCursor(QStringLiteral("AniAnpuletaPadr.ani"), cursorAnimado(3));
    EXPECT_EQ(Carrega_Cursor_Animado(0), crSlotAnimado);
    EXPECT_TRUE(plataforma::arquivoCursorAnimado().endsWith(QLatin1String("AniAnpuletaPadr.ani")));
    EXPECT_EQ(plataforma::passosCursorAnimado(), 3);

    // With its own file present, index 0 stops using the default one; the 2 steps instead of 3
    // confirm which file was loaded.
    gravarCursor(QStringLiteral("AniPrint.ani"), cursorAnimado(2));
    EXPECT_TRUE(Ativa_Cursor_Animado(0));
    EXPECT_TRUE(plataforma::arquivoCursorAnimado().endsWith(QLatin1String("AniPrint.ani")));
    EXPECT_EQ(plataforma::passosCursorAnimado(), 2);
    EXPECT_EQ(plataforma::cursorTela(), crSlotAnimado);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    // The point written into the frames by cursorAnimado, so the hot spot is read from the file.
    EXPECT_EQ(QGuiApplication::overrideCursor()->hotSpot(), QPoint(5, 7));
    EXPECT_TRUE(Restaura_Cursor());
    EXPECT_EQ(plataforma::cursorTela(), crDefault);
    // Restoring must remove Qt's override cursor altogether; one left behind would keep hiding the
    // cursors of the widgets.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // A file that is there but unreadable still answers the slot, which then shows the arrow.
    gravarCursor(QStringLiteral("AniCalc.ani"), QByteArray("não é um cursor"));
    EXPECT_EQ(Carrega_Cursor_Animado(5), crSlotAnimado);
    plataforma::definirCursorTela(crSlotAnimado);
    EXPECT_EQ(plataforma::cursorTela(), crDefault);

    // The wait cursor of Cursor_Espera is looked for in the Windows cursors folder, which the test
    // environment keeps under its own directory.
    ASSERT_TRUE(QDir().mkpath(pasta(QStringLiteral("Windows/C/windows/cursors"))));
    QFile globo(pasta(QStringLiteral("Windows/C/windows/cursors/Globe.ani")));
    ASSERT_TRUE(globo.open(QIODevice::WriteOnly));
    globo.write(cursorAnimado(1));
    globo.close();
    EXPECT_EQ(Cursor_Espera(), crSlotAnimado);
}

// The block must stop what the user types and clicks, yet let the program go on working its own
// controls.
TEST_F(EsperaJanelas, BloqueioDeTecladoEMouse)
{
    QWidget janela;
    auto* campo = new QLineEdit(&janela);
    auto* botao = new QPushButton(QStringLiteral("OK"), &janela);
    // Moved below the field; both would otherwise sit at the window's origin and overlap.
    botao->move(0, 40);
    int cliques = 0;
    QObject::connect(botao, &QPushButton::clicked, [&cliques] { ++cliques; });
    janela.show();
    janela.activateWindow();
    // Keyboard focus needs an active window, so the test waits for it before setting the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    campo->setFocus();

    EXPECT_TRUE(Bloqueia_Teclado_e_Mouse(true));
    EXPECT_TRUE(estadoInterface().bEntradaBloqueada);
    QTest::keyClicks(campo, QStringLiteral("abc"));
    QTest::mouseClick(botao, Qt::LeftButton);
    EXPECT_TRUE(campo->text().isEmpty());
    EXPECT_EQ(cliques, 0);
    // click() emits the signal without a mouse event, so it gets past the block and the count
    // becomes 1.
    botao->click(); // the program itself still acts
    EXPECT_EQ(cliques, 1);

    EXPECT_TRUE(Bloqueia_Teclado_e_Mouse(false));
    EXPECT_FALSE(estadoInterface().bEntradaBloqueada);
    // The same input again, now let through. A single "abc" and a count of 2 show that the blocked
    // input was dropped and not kept for later.
    QTest::keyClicks(campo, QStringLiteral("abc"));
    QTest::mouseClick(botao, Qt::LeftButton);
    EXPECT_EQ(campo->text(), QStringLiteral("abc"));
    EXPECT_EQ(cliques, 2);
}

// The wait windows show their texts whole; with PELLURIX_CAPTURAS set they are saved for a person to see.
TEST_F(EsperaJanelas, TextosCabemNasJanelas)
{
    const QString pastaCapturas = qEnvironmentVariable("PELLURIX_CAPTURAS");
    const auto capturar = [&pastaCapturas](QWidget& janela, const QString& nome) {
        // A wrapped label must have the height its text needs at its width, and a label on one
        // line the width. Hidden and empty labels are skipped because they show nothing that could
        // be cut off.
        for (QLabel* l : janela.findChildren<QLabel*>()) {
            if (!l->isVisible() || l->text().isEmpty())
                continue;
            if (l->wordWrap()) {
                EXPECT_LE(l->heightForWidth(l->contentsRect().width()), l->contentsRect().height())
                    << nome.toStdString() << ": " << l->text().toStdString();
            } else {
                EXPECT_LE(l->sizeHint().width(), l->width()) << nome.toStdString() << ": " << l->text().toStdString();
            }
        }
        // For a button the size hint already includes the margins around its text.
        for (QPushButton* b : janela.findChildren<QPushButton*>()) {
            if (b->isVisible()) {
                EXPECT_LE(b->sizeHint().width(), b->width()) << nome.toStdString() << ": " << b->text().toStdString();
            }
        }
        if (!pastaCapturas.isEmpty()) {
            QDir().mkpath(pastaCapturas);
            janela.grab().save(pastaCapturas + QStringLiteral("/espera-") + nome + QStringLiteral(".png"));
        }
    };
    Mostra_TEFAguarde(QStringLiteral("Transmitindo NFC-e nº 1234 para a SEFAZ, não desligue o computador"), true,
        QStringLiteral("Chave: 53240112345678000190650010000012341000012345\nTentativa 2 de 3"));
    capturar(*F_TEFAguarde(), QStringLiteral("tefaguarde"));
    Mostra_TEFAguardeProgres(QStringLiteral("Verificando estrutura do banco de dados \"PELLURIX.FDB\""), 66);
    // Moves the gauge to 40 of 66, so the saved picture shows it partly filled.
    Atualiza_TEFAguardeProgres(QStringLiteral("Verificando estrutura do banco de dados \"PELLURIX.FDB\""), 40);
    capturar(*F_TEFAguardeProgres(), QStringLiteral("progresso"));
    Mostra_AguardeEncer(QStringLiteral("Gerando SPED Fiscal: registro C170 do mês de março"));
    capturar(*F_AguardeEncer(), QStringLiteral("encerravel"));
    // This window is built here directly, without a Mostra_ call, and goes away with the test's
    // scope.
    TF_Aguarde aguarde;
    aguarde.show();
    capturar(aguarde, QStringLiteral("aguarde"));
    TF_Msg_MostraAndamento andamento;
    // One long line with a "|" and three short ones, to show the text as the box lays it out.
    andamento.preparar(QStringLiteral("Andamento da gravação do pedido"),
        QStringLiteral("10:31:02 Início da gravação|pedido 1234\n10:31:03 Itens gravados\n"
                       "10:31:03 Plano de pagamento gravado\n10:31:04 Concluído"));
    andamento.show();
    capturar(andamento, QStringLiteral("andamento"));
}

} // namespace
} // namespace pellurix
