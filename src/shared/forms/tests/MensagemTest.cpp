/*
 * Tests a message box at three depths: the functions that turn a call's text, shortcuts and
 * colours into values, the real window shown without blocking, and ExibeMsg with a scripted or a
 * real modal box. For the window tests a PedidoMensagem is filled, CaixaAberta prepares and shows
 * the box, a key or click is sent, and visibility and answer are read. The ExibeMsg tests share
 * process-wide state: the installed presenter, the wait window and the input block. A test that
 * changes these without the fixture has to put them back itself, or later tests would start from
 * the wrong state.
 */
#include "platform/BloqueioEntrada.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/mensagens/PreparoMensagem.h"
#include "shared/forms/CorVcl.h"
#include "shared/forms/Espera.h"
#include "shared/forms/PainelBotao.h"
#include "shared/forms/TF_MsgTEF_Personalizada.h"
#include "shared/forms/TF_TEFAguarde.h"
#include "testsupport/AmbienteTeste.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/mensagens/EstadoInterface.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace pellurix {
namespace {

// ---- the text and the descriptions, without a window ----

TEST(MensagemPreparo, LinhasDoMemo)
{
    // Each piece after a line break: the memo starts with an empty line; a final "|" adds nothing.
    const struct {
        // "A||" splits into "A", "" and "". Dropping the last empty piece leaves two, and a line
        // break before each gives "\nA\n". Blank text is a case apart: it gives no leading line at
        // all.
        const char* texto;
        const char* memo;
    } casos[] = {
        { "A|B||C", "\nA\nB\n\nC" },
        { "A|", "\nA" },
        { "A||", "\nA\n" },
        { "Uma linha", "\nUma linha" },
        { "", "" },
        { "   ", "" },
    };
    for (const auto& c : casos)
        EXPECT_EQ(Texto_Do_Memo(QString::fromUtf8(c.texto)), QString::fromUtf8(c.memo)) << c.texto;
}

// Covers what is taken out of the raw text before it is shown: the default-answer marker becomes
// the padrao and rotuloPadrao fields, and the remaining text may be decoded and trimmed.
TEST(MensagemPreparo, MarcadoresDeRespostaPadraoEUtf8)
{
    auto p = Prepara_Texto_Mensagem(QStringLiteral("Deseja ver o Andamento ? |MSG-08112016170423#*DEFAULT=NAO*#"));
    EXPECT_EQ(p.padrao, QStringLiteral("NAO"));
    EXPECT_EQ(p.rotuloPadrao, QStringLiteral("(ENTER para NAO)"));
    EXPECT_EQ(p.texto, QStringLiteral("Deseja ver o Andamento ? |MSG-08112016170423"));

    // The same marker at the start and at the end: both copies have to go, not just the first one
    // found.
    p = Prepara_Texto_Mensagem(QStringLiteral("#*DEFAULT=SIM*#Gravar?#*DEFAULT=SIM*#"));
    EXPECT_EQ(p.padrao, QStringLiteral("SIM"));
    EXPECT_EQ(p.texto, QStringLiteral("Gravar?"));

    // Both markers: "NAO" wins and only its marker goes.
    p = Prepara_Texto_Mensagem(QStringLiteral("X#*DEFAULT=SIM*##*DEFAULT=NAO*#"));
    EXPECT_EQ(p.padrao, QStringLiteral("NAO"));
    EXPECT_EQ(p.texto, QStringLiteral("X#*DEFAULT=SIM*#"));

    // UTF-8 bytes that reached us as 8-bit characters are decoded and trimmed; a real Windows-1252 text
    // is not valid UTF-8 and stays exactly as it came, blanks included.
    const QString utf8 = QString::fromLatin1(QStringLiteral("Atenção").toUtf8());
    // Seven letters arrive as nine characters here, because "ç" and "ã" take two bytes each in
    // UTF-8. The blanks and the line break around them are removed in the same step as the
    // decoding.
    EXPECT_EQ(
        Prepara_Texto_Mensagem(QStringLiteral("  ") + utf8 + QStringLiteral("\r\n")).texto, QStringLiteral("Atenção"));
    EXPECT_EQ(Prepara_Texto_Mensagem(QStringLiteral("  Atenção  ")).texto, QStringLiteral("  Atenção  "));
    // Plain ASCII is also valid UTF-8, so this text takes the decoding path and loses its blanks,
    // unlike the accented one above.
    EXPECT_EQ(Prepara_Texto_Mensagem(QStringLiteral("  ok \t")).texto, QStringLiteral("ok"));
    EXPECT_TRUE(Prepara_Texto_Mensagem(QStringLiteral("   ")).padrao.isEmpty());
}

TEST(MensagemPreparo, TeclasDeAtalhoEAceleradores)
{
    // Function keys map to 111 plus their number, so F1 is 112 and F12 is 123. In the # form the
    // number stands before the dash and the label after it. Blanks around the name are ignored but
    // case is not: "esc" is no shortcut.
    const struct {
        const char* atalho;
        int codigo;
        const char* rotulo;
    } casos[] = {
        { "ENTER", 13, "ENTER" },
        { "ESC", 27, "ESC" },
        { "F1", 112, "F1" },
        { " F12 ", 123, "F12" },
        { "#13-Enter", 13, "Enter" },
        { "#46-Del", 46, "Del" },
        { "esc", 0, "" },
        { "", 0, "" },
        { "X", 0, "" },
    };
    for (const auto& c : casos) {
        // Code 0 with an empty label means "no shortcut". Unknown names such as "X" end there
        // quietly, while the malformed F and # forms further down throw.
        EXPECT_EQ(Codigo_Tecla_Atalho(QString::fromUtf8(c.atalho)), c.codigo) << c.atalho;
        EXPECT_EQ(Texto_Tecla_Atalho(QString::fromUtf8(c.atalho)), QString::fromUtf8(c.rotulo)) << c.atalho;
    }
    // An F or # form that does not hold a number is a conversion error, reported by the box.
    EXPECT_THROW(Codigo_Tecla_Atalho(QStringLiteral("Fim")), Erro);
    // The dash belongs to the form: "#13-Enter" gives 13, but "#13" alone throws although its
    // digits are a number.
    EXPECT_THROW(Codigo_Tecla_Atalho(QStringLiteral("#13")), Erro);

    // The letter comes back in the case the caption uses, so whoever compares it with a key has to
    // ignore case. With no ampersand, or with one at the very end and no letter after it, the
    // result is a null character.
    EXPECT_EQ(Letra_Acelerador(QStringLiteral("&Voltar")), QLatin1Char('V'));
    EXPECT_EQ(Letra_Acelerador(QStringLiteral("Pro&sseguir")), QLatin1Char('s'));
    EXPECT_TRUE(Letra_Acelerador(QStringLiteral("Voltar&")).isNull());
    EXPECT_TRUE(Letra_Acelerador(QStringLiteral("Voltar")).isNull());

    // The hint starts at the sixth field. Each field that is not blank adds its text and a line
    // break, and the blank one between the two lines is skipped.
    EXPECT_EQ(Hint_Da_Especificacao(QStringLiteral("a|b|1|c|ESC|linha 1| |linha 2").split(QLatin1Char('|'))),
        QStringLiteral("linha 1\nlinha 2\n"));
    // A blank sixth field means there is no hint, even when a later field holds text.
    EXPECT_TRUE(Hint_Da_Especificacao(QStringLiteral("a|b|1|c|ESC| |linha 2").split(QLatin1Char('|'))).isEmpty());
}

TEST(MensagemPreparo, CoresDasEspecificacoes)
{
    // This value reads the same in both byte orders, so it can't show which end holds red. The
    // case "255" below does: the low byte is red, giving (255, 0, 0).
    EXPECT_EQ(Texto_Para_Cor(QStringLiteral("$00C1FFC1")), QColor(0xC1, 0xFF, 0xC1));
    EXPECT_EQ(Texto_Para_Cor(QStringLiteral("clRed")), QColor(255, 0, 0));
    // Colour names are matched without regard to case, unlike the shortcut names.
    EXPECT_EQ(Texto_Para_Cor(QStringLiteral("CLNAVY")), QColor(0, 0, 128));
    EXPECT_EQ(Texto_Para_Cor(QStringLiteral("255")), QColor(255, 0, 0));
    EXPECT_EQ(Texto_Para_Cor(QStringLiteral("clBtnFace")), QColor(240, 240, 240));
    EXPECT_EQ(Texto_Para_Cor(QStringLiteral("-16777201")), QColor(240, 240, 240)); // clBtnFace as a number
    // A try block rather than EXPECT_THROW, because the wording is checked too: the box shows this
    // message to the user. FAIL covers the path where nothing is thrown.
    try {
        Texto_Para_Cor(QStringLiteral("verde"));
        FAIL() << "cor inválida aceita";
    } catch (const Erro& erro) {
        EXPECT_EQ(erro.mensagem(), QStringLiteral("'verde' não é um valor inteiro válido"));
    }
}

// ---- the box itself, shown without blocking and driven by keys and clicks ----

// Opens the box for a call and sends keys where the user's keys go: to the control with the focus.
class CaixaAberta {
public:
    // The box is prepared before it is shown, so the first thing on screen is the finished layout.
    // The wait matters because Qt reports no focus widget until a window of the application is
    // active. Its result is dropped, since tecla can do without a focused control.
    explicit CaixaAberta(const PedidoMensagem& pedidoDaMensagem)
        : m_caixa(std::make_unique<TF_MsgTEF_Personalizada>())
    {
        m_caixa->preparar(pedidoDaMensagem);
        m_caixa->show();
        m_caixa->activateWindow();
        (void)QTest::qWaitForWindowActive(m_caixa.get());
    }
    ~CaixaAberta() = default;

    void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // With no focused control the key goes to the box itself. Normally the target is a child
        // such as the memo, so a passing test also shows that the box gets its keys while a child
        // holds the focus.
        QWidget* alvo = QApplication::focusWidget();
        QTest::keyClick(alvo ? alvo : m_caixa.get(), k, m);
    }
    bool aberta() const { return m_caixa->isVisible(); }
    int resposta() const { return m_caixa->resposta(); }
    TF_MsgTEF_Personalizada& operator*() { return *m_caixa; }
    TF_MsgTEF_Personalizada* operator->() { return m_caixa.get(); }

private:
    // Destroying the box is what takes it off the screen when a case leaves it open, since it
    // refuses close() and reject(). Each CaixaAberta owns its own box, so no answer carries over
    // to the next case.
    std::unique_ptr<TF_MsgTEF_Personalizada> m_caixa;
};

// Builds the request the window tests start from. QStringList::value gives an empty string past
// the end of the list, so a test passes as many captions or specifications as it needs, and the
// rest count as not given.
PedidoMensagem pedidoDaMensagem(int tipo, const QString& texto = QStringLiteral("Mensagem de teste MSG-010101010101"),
    const QStringList& botoes = {})
{
    PedidoMensagem p;
    p.tipo = tipo;
    p.titulo = QStringLiteral("Título");
    p.texto = texto;
    p.botao0 = botoes.value(0);
    p.botao1 = botoes.value(1);
    p.botao2 = botoes.value(2);
    p.botao3 = botoes.value(3);
    return p;
}

constexpr int fica = -1; // the key does nothing: the box stays open

// One row for each kind of box, text and key. The same key can mean different things: F12 answers
// RespSim to a question but RespNao in the box with caller's captions, where it belongs to the
// second button. Letters without Alt work for errors and questions, not for warnings.
TEST(MensagemCaixa, TeclasPorTipo)
{
    const QString semMarca = QStringLiteral("Confirma?");
    const QString marcaNao = QStringLiteral("Deseja ver o Andamento ? |MSG-08112016170423#*DEFAULT=NAO*#");
    const QString marcaSim = QStringLiteral("Gravar? #*DEFAULT=SIM*#");
    const QStringList captions { QStringLiteral("Imprimir"), QStringLiteral("E-Mail (&F12)") };
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    // Qt adds KeypadModifier to keys of the numeric pad, so Alt with the pad's zero arrives with
    // two flags. Comparing the modifiers with Alt alone would miss it. The pad's Enter likewise is
    // Key_Enter, a different key from Key_Return.
    const Qt::KeyboardModifiers altTeclado = Qt::AltModifier | Qt::KeypadModifier;
    const struct {
        int tipo;
        QString texto;
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        // Either the answer the key has to give or fica. The value fica is tested first in the
        // loop and is never compared with resposta().
        int esperado;
    } casos[] = {
        { MsgAviso, semMarca, Qt::Key_Return, {}, RespOK },
        { MsgAviso, semMarca, Qt::Key_Enter, Qt::KeypadModifier, RespOK },
        { MsgAviso, semMarca, Qt::Key_Escape, {}, RespOK },
        { MsgAviso, semMarca, Qt::Key_F12, {}, RespOK },
        { MsgAviso, semMarca, Qt::Key_O, alt, RespOK },
        { MsgAviso, semMarca, Qt::Key_0, altTeclado, RespOK },
        { MsgAviso, semMarca, Qt::Key_O, {}, fica },
        { MsgAviso, semMarca, Qt::Key_Space, {}, fica }, // the focus is on the message, not on a button
        { MsgInformacao, semMarca, Qt::Key_Escape, {}, RespOK },
        { MsgInformacao, semMarca, Qt::Key_Return, {}, RespOK },
        { MsgErro, semMarca, Qt::Key_Escape, {}, fica },
        { MsgErro, semMarca, Qt::Key_Return, {}, RespOK },
        { MsgErro, semMarca, Qt::Key_O, {}, RespOK },
        { MsgErro, semMarca, Qt::Key_O, Qt::ShiftModifier, RespOK },
        { MsgErro, semMarca, Qt::Key_O, alt, RespOK },
        { MsgErro, semMarca, Qt::Key_0, altTeclado, RespOK },
        { MsgErro, semMarca, Qt::Key_F12, {}, RespOK },
        { MsgPergunta, semMarca, Qt::Key_Return, {}, fica },
        { MsgPergunta, semMarca, Qt::Key_S, {}, RespSim },
        { MsgPergunta, semMarca, Qt::Key_S, Qt::ShiftModifier, RespSim },
        { MsgPergunta, semMarca, Qt::Key_N, {}, RespNao },
        { MsgPergunta, semMarca, Qt::Key_F12, {}, RespSim },
        { MsgPergunta, semMarca, Qt::Key_F9, {}, RespNao },
        { MsgPergunta, semMarca, Qt::Key_Escape, {}, fica },
        { MsgPergunta, marcaNao, Qt::Key_Return, {}, RespNao },
        { MsgPergunta, marcaSim, Qt::Key_Return, {}, RespSim },
        { MsgBotoesTexto, marcaNao, Qt::Key_Return, {}, fica },
        { MsgBotoesTexto, semMarca, Qt::Key_F12, {}, RespNao },
        { MsgBotoesTexto, semMarca, Qt::Key_Escape, {}, RespCancelado },
        { MsgBotoesTexto, semMarca, Qt::Key_S, {}, fica },
        { MsgSimNaoTodos, semMarca, Qt::Key_F5, {}, RespSimTodos },
        { MsgSimNaoTodos, semMarca, Qt::Key_F8, {}, RespNaoTodos },
        { MsgSimNaoTodos, semMarca, Qt::Key_T, {}, RespSimTodos },
        { MsgSimNaoTodos, semMarca, Qt::Key_O, {}, RespNaoTodos },
        { MsgSimNaoTodos, semMarca, Qt::Key_F9, {}, RespNao },
        { MsgSimNaoTodos, semMarca, Qt::Key_F12, {}, RespSim },
        { MsgSimNaoTodos, semMarca, Qt::Key_S, {}, RespSim },
        { MsgSimNaoTodos, semMarca, Qt::Key_N, {}, RespNao },
        { MsgSimNaoTodos, semMarca, Qt::Key_Return, {}, fica },
        { MsgSimNaoTodos, marcaSim, Qt::Key_Return, {}, RespSim },
        { MsgSimNaoTodos, semMarca, Qt::Key_Escape, {}, fica },
    };
    for (const auto& c : casos) {
        // A new box for each row, because an answer closes the box. The captions go just to the
        // kind that shows them.
        CaixaAberta caixa(pedidoDaMensagem(c.tipo, c.texto, c.tipo == MsgBotoesTexto ? captions : QStringList {}));
        caixa.tecla(c.tecla, c.mods);
        const QString caso = QStringLiteral("tipo %1, tecla %2 %3, texto %4")
                                 .arg(c.tipo)
                                 .arg(QKeySequence(c.tecla).toString())
                                 .arg(int(c.mods))
                                 .arg(c.texto);
        if (c.esperado == fica) {
            EXPECT_TRUE(caixa.aberta()) << caso.toStdString();
        } else {
            // Visibility has to be checked besides the answer. An untouched box already reports
            // RespCancelado, so for Esc in MsgBotoesTexto the answer alone could not tell a
            // cancelled box from one that ignored the key.
            EXPECT_FALSE(caixa.aberta()) << caso.toStdString();
            EXPECT_EQ(caixa.resposta(), c.esperado) << caso.toStdString();
        }
    }
}

// Tries the ways a dialog can normally be dismissed without a choice. If one of them worked, the
// caller would get an answer the user never gave.
TEST(MensagemCaixa, SoFechaPorBotoesETeclas)
{
    // The loop relies on the kinds being consecutive numbers from MsgAviso to MsgPersonalizada. A
    // kind added after the last one is not covered until the upper bound moves.
    for (int tipo = MsgAviso; tipo <= MsgPersonalizada; ++tipo) {
        CaixaAberta caixa(pedidoDaMensagem(tipo, QStringLiteral("Texto"), { QStringLiteral("&Ok|Arial|12|clWhite|ENTER|") }));
        caixa.tecla(Qt::Key_F4, Qt::AltModifier);
        // close() returns false when the window turns the request down. reject(), tried next, is a
        // separate path: QDialog uses it for Esc and it would hide the window without asking for a
        // close.
        EXPECT_FALSE(caixa->close()) << tipo;
        caixa->reject();
        EXPECT_TRUE(caixa.aberta()) << tipo;
        // RespCancelado is what the box holds from the start, so the refused attempts must leave
        // it as it was.
        EXPECT_EQ(caixa.resposta(), RespCancelado) << tipo;
    }
}

TEST(MensagemCaixa, CliquesNosBotoes)
{
    const struct {
        int tipo;
        // Index into Botao. The index alone does not fix the answer: button 3 is RespCancelado
        // with the caller's captions and RespNaoTodos in the box with the "all" choices.
        int botao;
        int esperado;
    } casos[] = {
        { MsgAviso, 1, RespOK },
        { MsgErro, 1, RespOK },
        { MsgPergunta, 1, RespSim },
        { MsgPergunta, 2, RespNao },
        { MsgBotoesTexto, 1, RespSim },
        { MsgBotoesTexto, 2, RespNao },
        { MsgBotoesTexto, 3, RespCancelado },
        { MsgSimNaoTodos, 0, RespSimTodos },
        { MsgSimNaoTodos, 1, RespSim },
        { MsgSimNaoTodos, 2, RespNao },
        { MsgSimNaoTodos, 3, RespNaoTodos },
    };
    for (const auto& c : casos) {
        CaixaAberta caixa(
            pedidoDaMensagem(c.tipo, QStringLiteral("Texto"), { QStringLiteral("Imprimir"), QStringLiteral("E-Mail (&F12)") }));
        QPushButton* botao = caixa->Botao[size_t(c.botao)];
        // A hidden button would make the click below meaningless, so the test stops here instead
        // of reporting a wrong answer.
        ASSERT_TRUE(botao->isVisible()) << c.tipo << " " << c.botao;
        QTest::mouseClick(botao, Qt::LeftButton);
        EXPECT_FALSE(caixa.aberta());
        EXPECT_EQ(caixa.resposta(), c.esperado) << c.tipo << " " << c.botao;
    }
}

// Checks what each kind shows and where. The single button of an error stands at 378, but the same
// Botao[1] moves to 123 when three buttons share the row, so positions belong to the kind and not
// to the button.
TEST(MensagemCaixa, DisposicaoPorTipo)
{
    {
        CaixaAberta caixa(pedidoDaMensagem(MsgErro));
        EXPECT_EQ(caixa->icone(), QStringLiteral("ExibeMsg_Error.bmp"));
        EXPECT_EQ(caixa->Botao[1]->x(), 378);
        EXPECT_FALSE(caixa->Botao[2]->isVisible());
        // The red is read from the palette's text role, so a colour applied by some other means
        // would not be seen here.
        EXPECT_EQ(caixa->C_Mensagem_Usuario_Personalizada->palette().color(QPalette::Text), QColor(Qt::red));
    }
    {
        CaixaAberta caixa(pedidoDaMensagem(MsgBotoesTexto, QStringLiteral("Como enviar?"),
            { QStringLiteral("Imprimir"), QStringLiteral("E-Mail (&F12)") }));
        EXPECT_EQ(caixa->Botao[1]->text(), QStringLiteral("Imprimir"));
        EXPECT_EQ(caixa->Botao[2]->text(), QStringLiteral("E-Mail (&F12)"));
        // The caller gives two captions; the third button and its text come from the box itself.
        EXPECT_EQ(caixa->Botao[3]->text(), QStringLiteral("Cancelar (ESC)"));
        EXPECT_EQ(caixa->Botao[1]->x(), 123);
        EXPECT_EQ(caixa->Botao[2]->x(), 356);
        EXPECT_EQ(caixa->Botao[3]->x(), 592);
        EXPECT_FALSE(caixa->Botao[0]->isVisible());
    }
    {
        CaixaAberta caixa(pedidoDaMensagem(MsgSimNaoTodos));
        for (QPushButton* b : caixa->Botao)
            EXPECT_TRUE(b->isVisible());
    }
    {
        // The title band is upper case; the window keeps the caller's spelling.
        CaixaAberta caixa(pedidoDaMensagem(MsgPergunta, QStringLiteral("Gravar? #*DEFAULT=SIM*#")));
        EXPECT_EQ(caixa->Panel_Titulo->text(), QStringLiteral("TÍTULO"));
        EXPECT_EQ(caixa->windowTitle(), QStringLiteral("Título"));
        EXPECT_TRUE(caixa->LB_SIM_NAO->isVisible());
        EXPECT_EQ(caixa->LB_SIM_NAO->text(), QStringLiteral("(ENTER para SIM)"));
        // The marker has to leave the visible text once it has become the label checked above;
        // otherwise the user would read its raw form.
        EXPECT_FALSE(caixa->C_Mensagem_Usuario_Personalizada->toPlainText().contains(QLatin1String("DEFAULT")));
    }
    {
        // A title is one line: the bars some callers put in it are not shown.
        PedidoMensagem comBarras = pedidoDaMensagem(MsgPergunta);
        // The same bars that break lines in a message are dropped from a title, both in the band
        // and in the window caption.
        comBarras.titulo = QStringLiteral("ALÍQUOTA ZERADA||");
        CaixaAberta caixa(comBarras);
        EXPECT_EQ(caixa->Panel_Titulo->text(), QStringLiteral("ALÍQUOTA ZERADA"));
        EXPECT_EQ(caixa->windowTitle(), QStringLiteral("ALÍQUOTA ZERADA"));
    }
    {
        CaixaAberta caixa(pedidoDaMensagem(MsgPergunta, QStringLiteral("   ")));
        // Blank text leaves the memo empty, without the leading line other messages get, which
        // agrees with Texto_Do_Memo returning an empty string.
        EXPECT_TRUE(caixa->C_Mensagem_Usuario_Personalizada->toPlainText().isEmpty());
        EXPECT_FALSE(caixa->LB_SIM_NAO->isVisible());
    }
}

// Follows the details through a full turn: hidden, shown, hidden again. The second click has to
// bring back the same text and height, so showing the details may not lose the original message.
TEST(MensagemCaixa, TextoEmLinhasEDetalhes)
{
    PedidoMensagem p = pedidoDaMensagem(MsgInformacao, QStringLiteral("A|B||C"));
    p.detalhes = QStringLiteral("primeira linha do erro|segunda linha");
    CaixaAberta caixa(p);
    QPlainTextEdit* memo = caixa->C_Mensagem_Usuario_Personalizada;
    // The text "\nA\nB\n\nC" makes five blocks: an empty one, A, B, an empty one and C.
    EXPECT_EQ(memo->document()->blockCount(), 5);
    const QString original = memo->toPlainText();
    EXPECT_EQ(original, QStringLiteral("\nA\nB\n\nC"));
    const int alturaSemDetalhes = memo->height();

    ASSERT_TRUE(caixa->lbDetalhes->isVisible());
    EXPECT_EQ(caixa->lbDetalhes->text(), QStringLiteral("Ver Detalhes"));
    QTest::mouseClick(caixa->lbDetalhes, Qt::LeftButton);
    EXPECT_EQ(caixa->lbDetalhes->text(), QStringLiteral("Ocultar Detalhes"));
    // The details follow the message after one empty line, and their bars become line breaks as in
    // the message.
    EXPECT_EQ(memo->toPlainText(), original + QStringLiteral("\n\nprimeira linha do erro\nsegunda linha"));
    EXPECT_GT(memo->height(), alturaSemDetalhes);
    // The message is 7 characters long and the separator 2, so the cursor stands at 9, on the
    // first letter of the details. Placing it there lets the memo scroll to them.
    EXPECT_EQ(memo->textCursor().position(), original.size() + 2);

    QTest::mouseClick(caixa->lbDetalhes, Qt::LeftButton);
    EXPECT_EQ(caixa->lbDetalhes->text(), QStringLiteral("Ver Detalhes"));
    EXPECT_EQ(memo->toPlainText(), original);
    EXPECT_EQ(memo->height(), alturaSemDetalhes);
    // A click on the label only changes the view and may not count as an answer.
    EXPECT_TRUE(caixa.aberta());

    // A long text scrolls inside the memo; the memo never covers the buttons.
    CaixaAberta longa(pedidoDaMensagem(MsgAviso, QStringLiteral("linha|").repeated(40)));
    // Forty lines and the leading empty one reach the height limit of 237. Text beyond that is
    // read by scrolling.
    EXPECT_EQ(longa->C_Mensagem_Usuario_Personalizada->height(), 237);
}

TEST(MensagemCaixa, TabESetasMovemOFocoSemRolarOTexto)
{
    // The text must be longer than the memo. With a short one the scroll position could not
    // change, and the check below would pass whatever the arrow keys did.
    CaixaAberta caixa(pedidoDaMensagem(MsgPergunta, QStringLiteral("linha|").repeated(40)));
    QPlainTextEdit* memo = caixa->C_Mensagem_Usuario_Personalizada;
    // The focus starts on the memo, which would normally take the arrows for its own cursor and
    // Tab as a character. The box has to catch these keys before the memo does.
    ASSERT_EQ(QApplication::focusWidget(), memo);
    const int rolagem = memo->verticalScrollBar()->value();
    caixa.tecla(Qt::Key_Down);
    EXPECT_EQ(memo->verticalScrollBar()->value(), rolagem);
    EXPECT_EQ(QApplication::focusWidget(), caixa->Botao[1]);
    caixa.tecla(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), caixa->Botao[2]);
    // Up goes back one button, so the arrows walk the same ring as Tab.
    caixa.tecla(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), caixa->Botao[1]);
    // Enter on a focused button is still only the default answer: none here.
    caixa.tecla(Qt::Key_Return);
    // A focused push button in a dialog is normally clicked by Enter. Here the text has no marker,
    // so an Enter pressed by habit must not choose the button that happens to hold the focus.
    EXPECT_TRUE(caixa.aberta());
}

// ---- custom buttons ----

const QString verde = QStringLiteral("$00C1FFC1");

TEST(MensagemPersonalizada, DoisBotoesComAtalhosEAceleradores)
{
    // A specification is caption, font name, font size, colour, shortcut and hint, split by bars.
    // The ampersand marks the letter that works with Alt.
    const QStringList especs { QStringLiteral("&Voltar|Arial|14|") + verde + QStringLiteral("|ESC|Voltar"),
        QStringLiteral("&Prosseguir|Arial|14|") + verde + QStringLiteral("|F12|Prosseguir mesmo assim") };
    const struct {
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        // The answer tells the button's place, not its meaning: "Voltar" is first and so gives
        // RespSim. A caller that reads it as a yes would take the wrong branch.
        int esperado;
    } casos[] = {
        { Qt::Key_Escape, {}, RespSim },
        { Qt::Key_F12, {}, RespNao },
        { Qt::Key_V, Qt::AltModifier, RespSim },
        { Qt::Key_P, Qt::AltModifier, RespNao },
        { Qt::Key_V, {}, fica },
        { Qt::Key_Return, {}, fica },
        { Qt::Key_F4, Qt::AltModifier, fica },
    };
    for (const auto& c : casos) {
        CaixaAberta caixa(pedidoDaMensagem(MsgPersonalizada, QStringLiteral("CFOP incompatível"), especs));
        EXPECT_EQ(caixa->pBotao[0]->x(), 258);
        EXPECT_EQ(caixa->pBotao[1]->x(), 491);
        // A panel without a specification stays hidden, and the two in use take the places of a
        // two-button row.
        EXPECT_FALSE(caixa->pBotao[2]->isVisible());
        // The label holds the hint without a line break at its end, although Hint_Da_Especificacao
        // ends each line with one.
        EXPECT_EQ(caixa->lbHint[0]->text(), QStringLiteral("Voltar"));
        EXPECT_EQ(caixa->lbHint[1]->text(), QStringLiteral("Prosseguir mesmo assim"));
        EXPECT_EQ(caixa->lbHint[1]->x(), 491);
        EXPECT_EQ(caixa->lblAtalho[0]->text(), QStringLiteral("ESC"));
        EXPECT_EQ(caixa->lblAtalho[1]->text(), QStringLiteral("F12"));
        // The fourth field colours the background of the panel, not the letters of its caption.
        EXPECT_EQ(caixa->pBotao[0]->palette().color(QPalette::Window), QColor(0xC1, 0xFF, 0xC1));
        EXPECT_EQ(caixa->pBotao[1]->captionVisivel(), QStringLiteral("Prosseguir"));
        EXPECT_EQ(caixa->icone(), QStringLiteral("ExibeMsg_Question.bmp"));
        caixa.tecla(c.tecla, c.mods);
        if (c.esperado == fica) {
            EXPECT_TRUE(caixa.aberta()) << QKeySequence(c.tecla).toString().toStdString();
        } else {
            EXPECT_EQ(caixa.resposta(), c.esperado) << QKeySequence(c.tecla).toString().toStdString();
            EXPECT_FALSE(caixa.aberta());
        }
    }
}

// Runs one to four buttons through the layout, then answers each by its shortcut and by a click.
// Both routes have to agree on the answer for a given place.
TEST(MensagemPersonalizada, DisposicaoDeUmAQuatroBotoesECliques)
{
    const auto espec = [](const char* caption, const char* atalho) {
        return QString::fromUtf8(caption) + QStringLiteral("|Arial|12|clWhite|") + QString::fromUtf8(atalho)
            + QStringLiteral("|dica");
    };
    const QList<QStringList> especs = {
        { espec("&Um", "F1") },
        { espec("&Um", "F1"), espec("&Dois", "F2") },
        { espec("&Um", "F1"), espec("&Dois", "F2"), espec("&Tres", "F3") },
        { espec("&Um", "F1"), espec("&Dois", "F2"), espec("&Tres", "F3"), espec("&Quatro", "F4") },
    };
    // Row n holds the left edges for n + 1 buttons. The first panel moves from 379 when alone to
    // 258, 139 and 21 as others join it, so adding a button shifts the ones already there.
    const QList<QList<int>> esquerdas = { { 379 }, { 258, 491 }, { 139, 370, 603 }, { 21, 252, 485, 721 } };
    // Answers by place from left to right. This order is what callers depend on, whatever the
    // captions say.
    const int respostas[] = { RespSim, RespNao, RespSimTodos, RespNaoTodos };
    const Qt::Key teclas[] = { Qt::Key_F1, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4 };
    for (int n = 0; n < 4; ++n) {
        {
            CaixaAberta caixa(pedidoDaMensagem(MsgPersonalizada, QStringLiteral("Escolha"), especs[n]));
            for (int i = 0; i <= n; ++i) {
                EXPECT_EQ(caixa->pBotao[size_t(i)]->x(), esquerdas[n][i]) << n << " " << i;
                EXPECT_EQ(caixa->lbHint[size_t(i)]->x(), esquerdas[n][i]);
            }
            // A single button leaves nothing to choose, so the picture is the information one;
            // from two buttons on it is the question.
            EXPECT_EQ(caixa->icone(),
                n == 0 ? QStringLiteral("ExibeMsg_Information.bmp") : QStringLiteral("ExibeMsg_Question.bmp"));
        }
        for (int i = 0; i <= n; ++i) {
            // Key and click each get a box of their own, since the first answer closes it.
            CaixaAberta porTecla(pedidoDaMensagem(MsgPersonalizada, QStringLiteral("Escolha"), especs[n]));
            porTecla.tecla(teclas[i]);
            EXPECT_EQ(porTecla.resposta(), respostas[i]) << n << " " << i;
            CaixaAberta porClique(pedidoDaMensagem(MsgPersonalizada, QStringLiteral("Escolha"), especs[n]));
            QTest::mouseClick(porClique->pBotao[size_t(i)], Qt::LeftButton);
            EXPECT_EQ(porClique.resposta(), respostas[i]) << n << " " << i;
            EXPECT_FALSE(porClique.aberta());
        }
    }
}

TEST(MensagemPersonalizada, AtalhoNaFormaCerquilhaEAceleradorMinusculo)
{
    CaixaAberta caixa(pedidoDaMensagem(MsgPersonalizada, QStringLiteral("Confirmar?"),
        { QStringLiteral("&gravar|Arial|12|clWhite|#13-Enter|Grava e sai") }));
    // The code before the dash is what the keys are compared with, while the label shows the word
    // after it. Since 13 is Enter, Return answers below even without a default marker.
    EXPECT_EQ(caixa->teclaAtalho(0), 13);
    EXPECT_EQ(caixa->lblAtalho[0]->text(), QStringLiteral("Enter"));
    caixa.tecla(Qt::Key_Return);
    EXPECT_EQ(caixa.resposta(), RespSim);

    // The underlined letter works whether the caption wrote it in upper or lower case.
    CaixaAberta minuscula(
        pedidoDaMensagem(MsgPersonalizada, QStringLiteral("Confirmar?"), { QStringLiteral("&gravar|Arial|12|clWhite|ESC|") }));
    // Qt has one code for the G key in either case, so the caption's "g" has to be matched without
    // regard to case.
    minuscula.tecla(Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(minuscula.resposta(), RespSim);
    // The sixth field is empty here, and an empty hint may not leave a stray line break in its
    // label.
    EXPECT_FALSE(minuscula->lbHint[0]->text().contains(QLatin1Char('\n')));
}

// A wrong specification comes from the calling code, so the box shows the expected pattern in
// place of the message instead of throwing. Each block breaks a different field and checks how
// much of the box still works.
TEST(MensagemPersonalizada, EspecificacaoMalFormadaViraErroDeLogica)
{
    const QString erro = QStringLiteral("\nERRO DE LÓGICA\n\nCONFIGURE FUNÇÃO DE ACORDO COM PADRÃO ESPERADO:\n\n"
                                        "Caption|FontName|FontSize|FontColor|ATALHO|Hint ");
    {
        // Three fields: the pattern is shown; the panel can still be clicked.
        CaixaAberta caixa(
            pedidoDaMensagem(MsgPersonalizada, QStringLiteral("Mensagem do chamador"), { QStringLiteral("&Ok|Arial|14") }));
        // The expected text starts with one line break more than the memo holds, so one is put in
        // front before comparing.
        EXPECT_EQ(QLatin1Char('\n') + caixa->C_Mensagem_Usuario_Personalizada->toPlainText(), erro);
        ASSERT_TRUE(caixa->pBotao[0]->isVisible());
        // The specification ends before the shortcut field, so no key is bound and the click is
        // the way out.
        caixa.tecla(Qt::Key_Escape);
        EXPECT_TRUE(caixa.aberta());
        QTest::mouseClick(caixa->pBotao[0], Qt::LeftButton);
        EXPECT_EQ(caixa.resposta(), RespSim);
    }
    {
        // The first button is set up before the second one fails; the layout step is skipped.
        CaixaAberta caixa(pedidoDaMensagem(MsgPersonalizada, QStringLiteral("Mensagem"),
            { QStringLiteral("&Sim|Arial|14|clWhite|F5|"), QStringLiteral("&Não|Arial") }));
        EXPECT_EQ(caixa->lblAtalho[0]->text(), QStringLiteral("F5"));
        // The panel stays at 21, where the first of four stands. Had the layout step run, two
        // buttons would have put it at 258.
        EXPECT_EQ(caixa->pBotao[0]->x(), 21);
        caixa.tecla(Qt::Key_F5);
        EXPECT_EQ(caixa.resposta(), RespSim);
    }
    {
        CaixaAberta caixa(
            pedidoDaMensagem(MsgPersonalizada, QStringLiteral("Mensagem"), { QStringLiteral("&Ok|Arial|A|clWhite|ESC|") }));
        // The conversion error follows the pattern after an empty line, so the reader sees which
        // value was refused.
        EXPECT_EQ(QLatin1Char('\n') + caixa->C_Mensagem_Usuario_Personalizada->toPlainText(),
            erro + QStringLiteral("\n\n'A' não é um valor inteiro válido"));
    }
    {
        CaixaAberta caixa(
            pedidoDaMensagem(MsgPersonalizada, QStringLiteral("Mensagem"), { QStringLiteral("&Ok|Arial|12|azulzinho|ESC|") }));
        EXPECT_TRUE(caixa->C_Mensagem_Usuario_Personalizada->toPlainText().endsWith(
            QStringLiteral("'azulzinho' não é um valor inteiro válido")));
    }
    {
        // No button described at all: the caller's text stays and the box can still be closed.
        CaixaAberta caixa(pedidoDaMensagem(MsgPersonalizada, QStringLiteral("Sem botões"), {}));
        // Having no specification is not a malformed one: the caller's message is kept and the
        // pattern is not shown.
        EXPECT_EQ(caixa->C_Mensagem_Usuario_Personalizada->toPlainText(), QStringLiteral("\nSem botões"));
        // An ordinary button stands in for the missing custom ones. Without it the box would have
        // no way out for the mouse.
        EXPECT_TRUE(caixa->Botao[1]->isVisible());
        caixa.tecla(Qt::Key_Escape);
        EXPECT_FALSE(caixa.aberta());
        EXPECT_EQ(caixa.resposta(), RespCancelado);
    }
}

// ---- pictures of the installation ----

class MensagemImagens : public AmbienteTeste { };

TEST_F(MensagemImagens, UsaAsFigurasDaPastaImagensQuandoExistem)
{
    {
        // This box lives in its own block and is gone before the pictures are written, so it shows
        // the face used without them: a text caption and an icon that is still not null.
        CaixaAberta semFiguras(pedidoDaMensagem(MsgPergunta));
        EXPECT_EQ(semFiguras->Botao[1]->text(), QStringLiteral("Sim  (F12)"));
        EXPECT_FALSE(semFiguras->Image1->pixmap().isNull());
    }
    ASSERT_TRUE(QDir().mkpath(pasta(QStringLiteral("imagens"))));
    QImage botao(200, 60, QImage::Format_RGB32);
    botao.fill(Qt::magenta);
    // One pixel of another colour, so the picture is not made of its background colour alone.
    botao.setPixel(100, 30, qRgb(0, 0, 255));
    ASSERT_TRUE(botao.save(pasta(QStringLiteral("imagens/ExibeMsg_SIM_Btn.bmp")), "BMP"));
    QImage icone(75, 72, QImage::Format_RGB32);
    icone.fill(Qt::yellow);
    ASSERT_TRUE(icone.save(pasta(QStringLiteral("imagens/ExibeMsg_Question.bmp")), "BMP"));

    // The pictures saved since the first box take effect in this one, within the same run.
    CaixaAberta comFiguras(pedidoDaMensagem(MsgPergunta));
    QPushButton* sim = comFiguras->Botao[1];
    EXPECT_TRUE(sim->text().isEmpty()); // the picture is the only face
    // The picture is 60 high but is shown at 58, with its width unchanged.
    EXPECT_EQ(sim->iconSize(), QSize(200, 58));
    // Each button falls back to its text on its own, so an incomplete set of pictures still gives
    // a usable box.
    EXPECT_EQ(comFiguras->Botao[2]->text(), QStringLiteral("Não  (F9)")); // its picture is missing
    // The lower-left colour is the bitmap's background and becomes transparent.
    const QImage mostrado = comFiguras->Image1->pixmap().toImage();
    EXPECT_EQ(mostrado.size(), QSize(75, 72));
    // The whole icon is yellow, so its lower-left pixel has the colour of every other one, and the
    // pixel at (10, 10) must come out fully transparent.
    EXPECT_EQ(qAlpha(mostrado.pixel(10, 10)), 0);
}

// ---- ExibeMsg: its duties around the box, and the scripted mode ----

class MensagemExibeMsg : public AmbienteTeste { };

// Its own presenter spies on the state at the moment the box is shown (no fixture: it replaces the box).
TEST(MensagemDeveres, FechaAEsperaELiberaOTecladoAntesDaMensagem)
{
    Mostra_TEFAguarde(QStringLiteral("Enviando NF-e ..."));
    Bloqueia_Teclado_e_Mouse(true);
    // Both conditions are confirmed first. If the wait window or the block had not been set up,
    // the checks after the message would pass without proving anything.
    ASSERT_NE(F_TEFAguarde(), nullptr);
    ASSERT_TRUE(plataforma::entradaBloqueada());

    // The scripted box looks at the state at the moment it is shown.
    struct Espiao : MensagensRoteirizadas {
        // Both flags start at true, the failing value, so the test also fails if the box is never
        // asked to show.
        bool esperaAberta = true;
        bool bloqueada = true;
        int exibir(const PedidoMensagem& p) override
        {
            esperaAberta = F_TEFAguarde() != nullptr;
            // The block is recorded in two places, the platform and the interface state. Either
            // one still set counts as blocked.
            bloqueada = plataforma::entradaBloqueada() || estadoInterface().bEntradaBloqueada;
            // After looking, the base class does its usual work: it records the request and takes
            // the next scripted answer.
            return MensagensRoteirizadas::exibir(p);
        }
    };
    auto espiao = std::make_unique<Espiao>();
    // The presenter takes ownership in the move below, so this plain pointer is kept for reading
    // the results. It may be used only while that presenter stays installed.
    Espiao* visto = espiao.get();
    visto->responder({ RespOK, RespOK });
    definirApresentadorMensagens(std::move(espiao));
    ExibeMsg(QStringLiteral("Falha na comunicação"), QStringLiteral("NF-e"), MsgErro);
    EXPECT_FALSE(visto->esperaAberta);
    EXPECT_FALSE(visto->bloqueada);
    EXPECT_FALSE(plataforma::entradaBloqueada());

    // After "Impressao nao responde." the printing routine goes on with input blocked.
    ExibeMsg(QStringLiteral("Impressao nao responde.|Verifique a impressora"), QStringLiteral("IMPRESSÃO"), MsgAviso);
    // The first message left input free; this one has to block it again once answered. The text of
    // the message decides, so changing its wording can change what happens after it.
    EXPECT_TRUE(plataforma::entradaBloqueada());
    EXPECT_TRUE(estadoInterface().bEntradaBloqueada);
    // Released by hand, since there is no fixture here and a block left on would reach the tests
    // that follow.
    Bloqueia_Teclado_e_Mouse(false);
    EXPECT_TRUE(visto->inesperadas().isEmpty());
    // Removes the spy from the process-wide slot. It comes after the last use of visto, which the
    // spy's owner may destroy.
    definirApresentadorMensagens(nullptr);
}

TEST_F(MensagemExibeMsg, RoteiroRegistraDetalhesBotoesERecusaRespostaImpossivel)
{
    // The answers are used in the order given, one for each message: RespNao for the first call
    // and RespSimTodos for the second.
    mensagens().responder({ RespNao, RespSimTodos });
    EXPECT_EQ(ExibeMsg(QStringLiteral("Como enviar?"), QStringLiteral("ENVIO"), MsgBotoesTexto, 16,
                  QStringLiteral("Imprimir"), QStringLiteral("E-Mail (&F12)"), {}, {}, QStringLiteral("Arial"),
                  QStringLiteral("linha 1|linha 2")),
        RespNao);
    EXPECT_EQ(ExibeMsg(QStringLiteral("Substituir?"), QStringLiteral("ARQUIVOS"), MsgSimNaoTodos), RespSimTodos);
    ASSERT_EQ(mensagens().registros().size(), 2);
    const auto& r = mensagens().registros()[0];
    // The record keeps the details as the caller wrote them, bars included; turning the bars into
    // line breaks is left to the real box.
    EXPECT_EQ(r.detalhes, QStringLiteral("linha 1|linha 2"));
    EXPECT_EQ(r.botoes.value(1), QStringLiteral("E-Mail (&F12)"));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());

    // "OK" to a yes/no question, or a custom button that was not described, cannot come from the box.
    mensagens().responder({ RespOK, RespSimTodos });
    ExibeMsg(QStringLiteral("Gravar?"), QStringLiteral("GRAVAR"), MsgPergunta);
    ExibeMsg(QStringLiteral("Escolha"), QStringLiteral("CFOP"), MsgPersonalizada, 16,
        QStringLiteral("&Voltar|Arial|14|clWhite|ESC|"), QStringLiteral("&Seguir|Arial|14|clWhite|F12|"));
    EXPECT_EQ(mensagens().inesperadas().size(), 2);

    // The progress report box and the plain dialog are recorded and take an answer like the box.
    mensagens().limpar();
    mensagens().responder({ RespOK });
    // With RespOK as the scripted answer the progress box returns false.
    EXPECT_FALSE(Exibe_Msg_MostraAndamento(
        QStringLiteral("PED_ORC"), QStringLiteral("passo 1|passo 2"), QStringLiteral("Log do pedidoDaMensagem")));
    ASSERT_EQ(mensagens().registros().size(), 1);
    EXPECT_EQ(mensagens().registros()[0].tipo, MensagensRoteirizadas::TipoAndamento);
    EXPECT_EQ(mensagens().registros()[0].texto, QStringLiteral("passo 1|passo 2"));
    EXPECT_TRUE(mensagens().inesperadas().isEmpty());
}

// The real box, modal, as the program shows it: answered by a key, the focus goes back where it was.
TEST(MensagemModal, ExibeMsgMostraACaixaEDevolveOFoco)
{
    // Without a presenter ExibeMsg shows the real window, which is what this test needs.
    definirApresentadorMensagens(nullptr);
    QWidget janela;
    auto* campo = new QLineEdit(&janela);
    campo->setObjectName(QStringLiteral("C_Campo"));
    janela.show();
    janela.activateWindow();
    // The window must be active before the field asks for the focus, or there would be no focused
    // control to return to afterwards.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    campo->setFocus();

    bool vista = false;
    // ExibeMsg does not return until the box is answered, so the key has to be arranged
    // beforehand. The timer fires once the box runs its event loop; started after the call, it
    // would never get the chance.
    QTimer::singleShot(0, [&vista] {
        TF_MsgTEF_Personalizada* caixa = F_MsgTEF_Personalizada();
        // Being modal is checked from inside, while the box is up; after the call the pointer is
        // null.
        vista = caixa && caixa->isVisible() && caixa->isModal();
        if (caixa) {
            (void)QTest::qWaitForWindowActive(caixa);
            QWidget* alvo = QApplication::focusWidget();
            QTest::keyClick(alvo ? alvo : caixa, Qt::Key_N);
        }
    });
    EXPECT_EQ(
        ExibeMsg(QStringLiteral("Deseja continuar assim mesmo ? "), QStringLiteral("ERRO"), MsgPergunta), RespNao);
    EXPECT_TRUE(vista);
    EXPECT_EQ(F_MsgTEF_Personalizada(), nullptr);
    // The focus comes back only after the first window is active again, so it is waited for before
    // the field is checked.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&janela));
    EXPECT_EQ(QApplication::focusWidget(), campo);
}

} // namespace
} // namespace pellurix

namespace pellurix {
namespace {

// Every text of the box fits where it is shown; with PELLURIX_CAPTURAS set, each kind is also saved
// there as a picture for a person to look at.
void verificarQueCabe(TF_MsgTEF_Personalizada& caixa, const QString& nome)
{
    // For text on one line the preferred width is compared with the real one. Hidden controls are
    // skipped because the user never sees their text.
    for (QPushButton* b : caixa.Botao) {
        if (b->isVisible()) {
            EXPECT_LE(b->sizeHint().width(), b->width()) << nome.toStdString() << " " << b->text().toStdString();
        }
    }
    for (QLabel* l : { caixa.Panel_Titulo, caixa.LB_SIM_NAO, caixa.lbDetalhes }) {
        if (l->isVisible()) {
            EXPECT_LE(l->sizeHint().width(), l->width()) << nome.toStdString() << " " << l->text().toStdString();
        }
    }
    for (size_t i = 0; i < 4; ++i) {
        PainelBotao* p = caixa.pBotao[i];
        if (!p->isVisible())
            continue;
        QLabel* caption = p->rotulo();
        // Captions may wrap, so the width is taken as given and the height the text needs at that
        // width is what has to fit.
        EXPECT_LE(caption->heightForWidth(caption->width()), caption->height()) << nome.toStdString();
        if (caixa.lblAtalho[i]->isVisible()) {
            EXPECT_LE(caixa.lblAtalho[i]->sizeHint().width(), caixa.lblAtalho[i]->width()) << nome.toStdString();
        }
        if (caixa.lbHint[i]->isVisible()) {
            // The hint gets 12 pixels of leeway that the caption does not.
            EXPECT_LE(caixa.lbHint[i]->heightForWidth(caixa.lbHint[i]->width()), caixa.lbHint[i]->height() + 12)
                << nome.toStdString();
        }
    }
    // The variable reads as empty when it is not set, and then the function only checks.
    const QString pastaCapturas = qEnvironmentVariable("PELLURIX_CAPTURAS");
    if (!pastaCapturas.isEmpty()) {
        QDir().mkpath(pastaCapturas);
        // The file name is made from nome, so each case needs its own name or a later picture
        // replaces an earlier one.
        caixa.grab().save(pastaCapturas + QStringLiteral("/msg-") + nome + QStringLiteral(".png"));
    }
}

TEST(MensagemCapturas, TextosCabemEmCadaTipo)
{
    versaoPrograma().sVersaoSistema = QStringLiteral("1.0.001.001");
    const QString verde = QStringLiteral("$00C1FFC1");
    const struct {
        const char* nome;
        int tipo;
        const char* texto;
        // "#113-F2" is the long form of "F2", since 111 + 2 is 113. "C&ancelar" marks its second
        // letter because "&Cadastro" already uses C; two buttons with one letter would make Alt+C
        // unclear.
        QStringList botoes;
        const char* detalhes;
    } casos[] = {
        { "0-aviso", MsgAviso,
            "Atenção: o cliente possui títulos vencidos.|Verifique antes de concluir a venda. MSG-201503181632", {},
            "" },
        { "1-pergunta", MsgPergunta, "Deseja ver o Andamento ? |MSG-08112016170423#*DEFAULT=NAO*#", {}, "" },
        { "2-informacao", MsgInformacao,
            "E-Mail enviado para joão@exemplo.com.br|O e-mail pode demorar até 15 minutos para chegar.", {},
            "servidor: smtp.exemplo.com.br|porta: 587" },
        { "3-erro", MsgErro, "Erro ao gravar o pedidoDaMensagem nº 1234.|A Transaçao será cancelada", {}, "" },
        { "4-botoes-texto", MsgBotoesTexto, "Como deseja enviar o orçamento?",
            { QStringLiteral("Imprimir"), QStringLiteral("E-Mail (&F12)") }, "" },
        { "5-sim-nao-todos", MsgSimNaoTodos, "O arquivo já existe. Substituir?", {}, "" },
        { "6-personalizada", MsgPersonalizada, "CFOP/CSOSN incompatível com a operação.",
            { QStringLiteral("&Voltar|Arial|14|") + verde + QStringLiteral("|ESC|Volte e escolha outro CFOP/CSOSN"),
                QStringLiteral("&Prosseguir|Arial|14|") + verde
                    + QStringLiteral("|F12|Prosseguir sem Inscrição Estadual"),
                QStringLiteral("&Cadastro|Arial|14|clWhite|#113-F2|Abrir o cadastro do cliente"),
                QStringLiteral("C&ancelar|Arial|14|clSilver|#46-Del|Cancelar a nota") },
            "" },
        { "6-erro-logica", MsgPersonalizada, "Mensagem", { QStringLiteral("&Ok|Arial|14") }, "" },
    };
    for (const auto& c : casos) {
        PedidoMensagem p = pedidoDaMensagem(c.tipo, QString::fromUtf8(c.texto), c.botoes);
        p.titulo = QStringLiteral("Atenção - Pedido de Venda");
        // Empty for most kinds; the information case gives two lines, so the details label is
        // measured as well.
        p.detalhes = QString::fromUtf8(c.detalhes);
        CaixaAberta caixa(p);
        // The box is measured after it is shown, when its controls have their final sizes and
        // visibility.
        verificarQueCabe(*caixa, QString::fromUtf8(c.nome));
    }
}

} // namespace
} // namespace pellurix
