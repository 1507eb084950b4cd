/*
 * Shows a modal message box whose icon, buttons and keys depend on the message type, and returns
 * the user's answer as a Resp code. ApresentadorJanelas::exibir drives it: preparar copies the
 * request into the controls, then executar runs the modal loop, and the first show triggers
 * FormShow, which sets the button faces and sizes. preparar must come first, because FormShow
 * reads the type and button descriptions it stores. Key presses pass through an event filter
 * before the focused control gets them. fechar records the answer in m_resposta and sets
 * m_podeFechar, which reject and closeEvent check before letting the box go.
 */
#include "shared/forms/TF_MsgTEF_Personalizada.h"

#include "platform/ui/TeclasVirtuais.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/forms/AplicaAparencia.h"
#include "shared/forms/CorVcl.h"
#include "shared/forms/FontePixels.h"
#include "shared/forms/Imagens.h"
#include "shared/forms/PainelBotao.h"
#include "shared/forms/TF_Msg_MostraAndamento.h"
#include "shared/mensagens/PreparoMensagem.h"
#include "shared/numeros/Numeros.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>
#include <QWindow>

namespace pellurix {

namespace {

using namespace plataforma;

const QColor corFundo(230, 230, 255);
const QColor corMemo(240, 228, 183);
const QColor marinho(0, 0, 128);
const QColor corTituloAtivo(153, 180, 209); // the active caption colour behind the title band
// Upper limit of the memo's height; ajustarAlturaMemo shrinks it to the text and longer text
// scrolls. From its top at 83 it ends at 320 at most, above the separator at 390.
constexpr int alturaMaximaMemo = 237;
constexpr int alturaLinhaMemo = 22;
constexpr int topoBotoes = 414;
constexpr int larguraBotao = 208;
constexpr int alturaBotao = 66;
// Each button starts 6 pixels right of the panel with the same index (27 and 21, 258 and 252), so
// the two sets overlap and a message type must not show both in one place.
constexpr std::array<int, 4> esquerdaBotao = { 27, 258, 491, 727 };
constexpr std::array<int, 4> esquerdaPainel = { 21, 252, 485, 721 };

// The QPointer becomes null by itself if the box is destroyed, so the accessor below cannot hand
// out a dangling pointer.
QPointer<TF_MsgTEF_Personalizada>& caixaAtual()
{
    static QPointer<TF_MsgTEF_Personalizada> caixa;
    return caixa;
}

// Only the text colour is changed in the palette; a caller that wants a background, as
// Panel_Titulo does, sets it afterwards. The parent owns the label.
QLabel* rotulo(QWidget* pai, const QString& nome, const QFont& fonte, const QColor& cor = Qt::black)
{
    auto* l = new QLabel(pai);
    l->setObjectName(nome);
    l->setFont(fonte);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, cor);
    l->setPalette(p);
    return l;
}

// Built-in faces of the pictures, for an installation without its "Imagens" folder.
struct RostoPadrao {
    QString texto;
    QStyle::StandardPixmap icone;
};

// The keys named in these captions must agree with the ones FormKeyDown tests for the same
// buttons. A file name not listed gets the OK face.
RostoPadrao rostoPadrao(const QString& arquivo)
{
    if (arquivo == QLatin1String("ExibeMsg_SIM_Btn.bmp"))
        return { QStringLiteral("Sim  (F12)"), QStyle::SP_DialogYesButton };
    if (arquivo == QLatin1String("ExibeMsg_NAO_Btn.bmp"))
        return { QStringLiteral("Não  (F9)"), QStyle::SP_DialogNoButton };
    if (arquivo == QLatin1String("ExibeMsg_SIM_Todos_Btn.bmp"))
        return { QStringLiteral("Sim p/ Todos (F5)"), QStyle::SP_DialogYesButton };
    if (arquivo == QLatin1String("ExibeMsg_NAO_Todos_Btn.bmp"))
        return { QStringLiteral("Não p/ Todos (F8)"), QStyle::SP_DialogNoButton };
    return { QStringLiteral("OK"), QStyle::SP_DialogOkButton };
}

// A name not listed gets the question icon, which is how ExibeMsg_Question.bmp is served.
QStyle::StandardPixmap iconePadrao(const QString& arquivo)
{
    if (arquivo == QLatin1String("ExibeMsg_Warning.bmp"))
        return QStyle::SP_MessageBoxWarning;
    if (arquivo == QLatin1String("ExibeMsg_Error.bmp"))
        return QStyle::SP_MessageBoxCritical;
    if (arquivo == QLatin1String("ExibeMsg_Information.bmp"))
        return QStyle::SP_MessageBoxInformation;
    return QStyle::SP_MessageBoxQuestion;
}

// Lines the memo shows for its text at its width: wrapped lines count one each, as the memo counts them.
int linhasVisiveis(const QPlainTextEdit& memo)
{
    const QTextDocument* doc = memo.document();
    // The viewport leaves out the scroll bar; the document margin is taken off on both sides.
    const qreal largura = memo.viewport()->width() - 2 * doc->documentMargin();
    int linhas = 0;
    for (QTextBlock bloco = doc->begin(); bloco.isValid(); bloco = bloco.next()) {
        QTextLayout layout(bloco.text(), memo.font());
        QTextOption opcao;
        opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opcao);
        layout.beginLayout();
        int nesta = 0;
        for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
            linha.setLineWidth(largura);
            ++nesta;
        }
        layout.endLayout();
        // A blank paragraph still takes up one line.
        linhas += qMax(nesta, 1);
    }
    // An empty document still has one block, which the loop counts as a line, so empty text is
    // answered separately with 0.
    return memo.toPlainText().isEmpty() ? 0 : linhas;
}

// The keypad flag is ignored so that keypad keys compare like the others; the remaining modifiers
// must match exactly.
bool so(const QKeyEvent& e, Qt::KeyboardModifiers m)
{
    return (e.modifiers() & ~Qt::KeypadModifier) == m;
}

// A letter key "whatever the Shift state": with Shift or without it, and with no other modifier.
bool letra(const QKeyEvent& e, int vk, char letraTecla)
{
    // With 'S', both s and Shift+S match, while Ctrl+S and Alt+S do not.
    return vk == letraTecla && (so(e, Qt::NoModifier) || so(e, Qt::ShiftModifier));
}
} // namespace

// Gives the box that exibir has registered, or null when none is registered.
TF_MsgTEF_Personalizada* F_MsgTEF_Personalizada()
{
    return caixaAtual().data();
}

// Builds the controls for all message types at fixed positions; preparar and FormShow then show,
// hide and move the ones a type needs. The window has no frame, so paintEvent draws the border.
TF_MsgTEF_Personalizada::TF_MsgTEF_Personalizada(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_MsgTEF_Personalizada"));
    setFixedSize(970, 555);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, corFundo);
    setPalette(paleta);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(9, 9, 75, 72);
    Image1->setAlignment(Qt::AlignCenter);

    Panel_Titulo
        = rotulo(this, QStringLiteral("Panel_Titulo"), fontePixels(QStringLiteral("Arial"), 23, true), marinho);
    Panel_Titulo->setGeometry(91, 27, 856, 30);
    Panel_Titulo->setAlignment(Qt::AlignCenter);
    Panel_Titulo->setAutoFillBackground(true);
    QPalette pt = Panel_Titulo->palette();
    pt.setColor(QPalette::Window, corTituloAtivo);
    Panel_Titulo->setPalette(pt);

    lbVersao = rotulo(this, QStringLiteral("lbVersao"), fontePixels(QStringLiteral("Arial"), 11, true), marinho);
    lbVersao->move(863, 70);

    C_Mensagem_Usuario_Personalizada = new QPlainTextEdit(this);
    auto* memo = C_Mensagem_Usuario_Personalizada;
    memo->setObjectName(QStringLiteral("C_Mensagem_Usuario_Personalizada"));
    memo->setGeometry(8, 83, 939, alturaMaximaMemo);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    // An always visible scroll bar keeps the viewport width constant, so the line count does not
    // change with the memo's height.
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo->setFont(fontePixels(QStringLiteral("Courier New"), 19, true));
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette pm = memo->palette();
    pm.setColor(QPalette::Base, corMemo);
    pm.setColor(QPalette::Text, Qt::black);
    memo->setPalette(pm);

    Separador = new QFrame(this);
    Separador->setObjectName(QStringLiteral("Separador"));
    Separador->setFrameShape(QFrame::HLine);
    Separador->setFrameShadow(QFrame::Sunken);
    Separador->setGeometry(8, 390, 954, 2);

    QFont fonteDetalhes = fontePixels(QStringLiteral("Arial"), 13, true);
    fonteDetalhes.setUnderline(true);
    lbDetalhes = rotulo(this, QStringLiteral("lbDetalhes"), fonteDetalhes, QColor(0, 0, 255));
    lbDetalhes->setText(QStringLiteral("Ver Detalhes"));
    lbDetalhes->move(6, 395);
    lbDetalhes->adjustSize();
    lbDetalhes->setCursor(Qt::PointingHandCursor);
    lbDetalhes->hide();

    const QFont fonteBotao = fontePixels(QStringLiteral("Arial"), 19, true);
    // Each of the four positions gets a plain button, a coloured panel for MsgPersonalizada, a
    // shortcut label inside the panel and a hint below it. Button and panel pass the same index to
    // botaoClick, which tells them apart by the message type.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Botao_%1").arg(i));
        b->setGeometry(esquerdaBotao[size_t(i)], topoBotoes, larguraBotao, alturaBotao);
        b->setFont(fonteBotao);
        // Enter must be decided by FormKeyDown, so no button may become the dialog's default.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setIconSize(QSize(32, 32));
        QPalette pb = b->palette();
        pb.setColor(QPalette::ButtonText, marinho);
        b->setPalette(pb);
        connect(b, &QPushButton::clicked, this, [this, i] { botaoClick(i); });
        Botao[size_t(i)] = b;

        auto* p = new PainelBotao(this);
        p->setObjectName(QStringLiteral("pBotao_%1").arg(i));
        p->setGeometry(esquerdaPainel[size_t(i)], topoBotoes, larguraBotao, alturaBotao);
        connect(p, &PainelBotao::clicado, this, [this, i] { botaoClick(i); });
        p->hide();
        pBotao[size_t(i)] = p;

        auto* atalho = rotulo(p, QStringLiteral("lblAtalho%1").arg(i), fontePixels(QStringLiteral("Arial"), 11));
        // Puts the label in the panel's lower right corner: 208 - 49 - 4 = 155 across and 66 - 14
        // - 3 = 49 down.
        atalho->setGeometry(larguraBotao - 49 - 4, alturaBotao - 14 - 3, 49, 14);
        atalho->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Clicks on the shortcut text fall through to the panel under it.
        atalho->setAttribute(Qt::WA_TransparentForMouseEvents);
        atalho->hide();
        lblAtalho[size_t(i)] = atalho;

        auto* hint = rotulo(this, QStringLiteral("lbHint%1").arg(i), fontePixels(QStringLiteral("Arial"), 11));
        // The button band ends at 414 + 66 = 480, so the hint begins two pixels below it.
        hint->setGeometry(esquerdaPainel[size_t(i)], 482, larguraBotao, 25);
        hint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        hint->setWordWrap(true);
        hint->hide();
        lbHint[size_t(i)] = hint;
    }
    // The two middle buttons serve most types; preparar shows the outer ones when the type needs
    // them.
    Botao[0]->hide();
    Botao[3]->hide();

    LB_SIM_NAO = rotulo(this, QStringLiteral("LB_SIM_NAO"), fontePixels(QStringLiteral("Arial"), 16, true), marinho);
    LB_SIM_NAO->setGeometry(104, 480, 755, 20);
    LB_SIM_NAO->setAlignment(Qt::AlignCenter);
    LB_SIM_NAO->hide();

    setTabOrder(memo, Botao[0]);
    setTabOrder(Botao[0], Botao[1]);
    setTabOrder(Botao[1], Botao[2]);
    setTabOrder(Botao[2], Botao[3]);

    // Every key passes through the form first, whichever control has the focus.
    installEventFilter(this);
    // This has to come after the last control is created: a widget added later would not have its
    // keys filtered.
    const auto filhos = findChildren<QWidget*>();
    for (QWidget* filho : filhos)
        filho->installEventFilter(this);
}

TF_MsgTEF_Personalizada::~TF_MsgTEF_Personalizada() = default;

// Copies the request into the controls and sets what can be decided before the box is shown. Call
// it once on a new box, before executar: it shows controls that a type needs but does not restore
// the starting layout for another type.
void TF_MsgTEF_Personalizada::preparar(const PedidoMensagem& pedido)
{
    // An unknown type becomes a warning, which also keeps the index into the icon table within
    // bounds.
    m_tipo = pedido.tipo >= MsgAviso && pedido.tipo <= MsgPersonalizada ? pedido.tipo : MsgAviso;
    // A title is one line: the line breaks some callers put in it ("|") are not shown as bars.
    const QString titulo = QString(pedido.titulo).replace(QLatin1Char('|'), QLatin1Char(' ')).simplified();
    Panel_Titulo->setText(titulo.toUpper());
    setWindowTitle(titulo);

    // The type is the index, so the entries must follow the order of the message type values.
    static const char* const icones[] = { "ExibeMsg_Warning.bmp", "ExibeMsg_Question.bmp", "ExibeMsg_Information.bmp",
        "ExibeMsg_Error.bmp", "ExibeMsg_Question.bmp", "ExibeMsg_Question.bmp", "ExibeMsg_Question.bmp" };
    definirIcone(QString::fromLatin1(icones[m_tipo]));
    QColor corTexto = Qt::black;
    if (m_tipo == MsgAviso)
        corTexto = corVcl(0xFF00001A); // the system's hot-track colour
    else if (m_tipo == MsgErro)
        corTexto = Qt::red;
    QPalette pm = C_Mensagem_Usuario_Personalizada->palette();
    pm.setColor(QPalette::Text, corTexto);
    C_Mensagem_Usuario_Personalizada->setPalette(pm);

    // The four descriptions are used by type: MsgBotoesTexto takes the first two as captions,
    // MsgPersonalizada parses each one as a panel, and the other types ignore them.
    m_especBotao = QStringList { pedido.botao0, pedido.botao1, pedido.botao2, pedido.botao3 };
    if (m_tipo == MsgBotoesTexto) {
        QFont fm = C_Mensagem_Usuario_Personalizada->font();
        fm.setFamily(pedido.nomeFonte);
        C_Mensagem_Usuario_Personalizada->setFont(fm);
        for (int i : { 1, 2 }) {
            QFont fb = Botao[size_t(i)]->font();
            fb.setFamily(QStringLiteral("Arial"));
            // A size of zero or less means 16 points.
            fb.setPointSize(pedido.tamanhoFonte > 0 ? pedido.tamanhoFonte : 16);
            Botao[size_t(i)]->setFont(fb);
        }
        LB_SIM_NAO->clear();
        QFont fl = LB_SIM_NAO->font();
        fl.setPointSize(12);
        LB_SIM_NAO->setFont(fl);
        LB_SIM_NAO->hide();
        Botao[3]->setText(QStringLiteral("Cancelar (ESC)"));
        Botao[3]->show();
        // Three buttons are in use here, so they leave their four-button positions to sit closer
        // to the centre.
        Botao[1]->move(123, topoBotoes);
        Botao[2]->move(356, topoBotoes);
        Botao[3]->move(592, topoBotoes);
    } else if (m_tipo == MsgSimNaoTodos) {
        Botao[0]->show();
        Botao[3]->show();
    } else if (m_tipo == MsgPersonalizada) {
        for (int i = 0; i < 4; ++i) {
            Botao[size_t(i)]->hide();
            // A blank description means the panel is not used. This flag, and not the widget's
            // visibility, is what the configuration and the key handling consult later.
            m_painelVisivel[size_t(i)] = !m_especBotao[i].trimmed().isEmpty();
            pBotao[size_t(i)]->setVisible(m_painelVisivel[size_t(i)]);
        }
        // With no description at all, FormShow offers an OK button, and Esc or that button
        // cancels.
        m_semBotoes = std::none_of(m_painelVisivel.begin(), m_painelVisivel.end(), [](bool v) { return v; });
    }

    // Blank details leave the link hidden, as the constructor set it.
    if (!pedido.detalhes.trimmed().isEmpty()) {
        m_detalhes = pedido.detalhes;
        lbDetalhes->show();
    }

    if (!pedido.texto.trimmed().isEmpty()) {
        const TextoPreparado preparado = Prepara_Texto_Mensagem(pedido.texto);
        // A default found in the text decides what Enter does in the yes/no types, where
        // enterPadrao compares it with "SIM" and "NAO"; the label tells the user about it.
        if (!preparado.padrao.isEmpty()) {
            LB_DEFAULT = preparado.padrao;
            LB_SIM_NAO->setText(preparado.rotuloPadrao);
            LB_SIM_NAO->show();
        } else if (m_tipo != MsgBotoesTexto) {
            LB_DEFAULT.clear();
            LB_SIM_NAO->clear();
        }
        C_Mensagem_Usuario_Personalizada->setPlainText(Texto_Do_Memo(preparado.texto));
    }
}

// Runs the modal loop and returns the answer stored by fechar. The result of exec() is not used,
// since accepted or rejected cannot tell the several answers apart.
int TF_MsgTEF_Personalizada::executar()
{
    // Centred over the main window when it is on the screen, otherwise on the screen.
    QWidget* principal = nullptr;
    const auto janelas = QApplication::topLevelWidgets();
    for (QWidget* w : janelas) {
        // The main window is found by its class name as text, so renaming that class or its
        // namespace would silently move the box to the centre of the screen.
        if (w->inherits("pellurix::TF_Menu_Pellurix") && w->isVisible())
            principal = w;
    }
    const QRect area = principal
        ? principal->frameGeometry()
        : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                            : QRect(0, 0, width(), height()));
    // On a 1920 x 1040 area at the origin the centres are (959, 519) and (484, 277), which puts
    // the box at (475, 242).
    move(area.center() - rect().center());
    setWindowModality(Qt::ApplicationModal);
    exec();
    return m_resposta;
}

void TF_MsgTEF_Personalizada::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // FormShow runs on the first show only; showing the box again must not replace faces,
    // positions or text.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

// Gives the buttons their faces, sizes the memo and sets the focus, using what preparar stored.
// The button widths are checked after the switch because they depend on the captions set in it.
void TF_MsgTEF_Personalizada::FormShow()
{
    lbVersao->setText(versaoPrograma().sVersaoSistema);
    lbVersao->adjustSize();
    ajustarAlturaMemo();
    switch (m_tipo) {
    case MsgAviso:
    case MsgInformacao:
    case MsgErro:
        rostoBotao(1, QStringLiteral("ExibeMsg_OK_Btn.bmp"));
        // A single button goes to the middle: 378 + 104 = 482, in a box 970 wide.
        Botao[1]->move(378, topoBotoes);
        Botao[2]->hide();
        break;
    case MsgPergunta:
        rostoBotao(1, QStringLiteral("ExibeMsg_SIM_Btn.bmp"));
        rostoBotao(2, QStringLiteral("ExibeMsg_NAO_Btn.bmp"));
        break;
    case MsgBotoesTexto:
        Botao[1]->setText(m_especBotao[0]);
        Botao[2]->setText(m_especBotao[1]);
        break;
    case MsgSimNaoTodos:
        rostoBotao(1, QStringLiteral("ExibeMsg_SIM_Btn.bmp"));
        rostoBotao(2, QStringLiteral("ExibeMsg_NAO_Btn.bmp"));
        rostoBotao(0, QStringLiteral("ExibeMsg_SIM_Todos_Btn.bmp"));
        rostoBotao(3, QStringLiteral("ExibeMsg_NAO_Todos_Btn.bmp"));
        break;
    case MsgPersonalizada:
        if (m_semBotoes) {
            // No button was described: an OK that closes the box keeps the user from being trapped.
            rostoBotao(1, QStringLiteral("ExibeMsg_OK_Btn.bmp"));
            Botao[1]->move(378, topoBotoes);
            Botao[1]->show();
            break;
        }
        try {
            Configura_Botoes_Personalizados();
        } catch (const Erro& erro) {
            C_Mensagem_Usuario_Personalizada->setPlainText(Texto_Erro_Especificacao(erro.mensagem()));
            ajustarAlturaMemo();
        }
        break;
    }
    ajustarBotoesAoTexto();
    C_Mensagem_Usuario_Personalizada->setFocus();
    trazerParaFrente();
}

// The layout gives each button room for its caption in the fonts the installation brings; a font that
// draws wider (another machine, another font set) widens the button about its centre instead of cutting
// the caption.
void TF_MsgTEF_Personalizada::ajustarBotoesAoTexto()
{
    for (QPushButton* b : Botao) {
        // For a button at 258 with width 208 the centre is 361; a caption that needs 250 gives a
        // left edge of 361 - 125 = 236 and a width of 250. The result is kept inside the box on
        // both sides. Hidden buttons are skipped.
        const int largura = b->sizeHint().width();
        if (b->isHidden() || largura <= b->width())
            continue;
        QRect g = b->geometry();
        const int centro = g.center().x();
        g.setLeft(qMax(0, centro - largura / 2));
        g.setWidth(qMin(largura, width() - g.left()));
        b->setGeometry(g);
    }
}

// Splits each description at "|" into caption, font family, point size, colour and shortcut key,
// with the hint worked out from the whole list. The panels are then placed according to how many
// were configured.
void TF_MsgTEF_Personalizada::Configura_Botoes_Personalizados()
{
    int configurados = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t n = size_t(i);
        const QStringList campos = m_especBotao[i].split(QLatin1Char('|'));
        if (!m_painelVisivel[n])
            continue;
        // Fewer than five fields replaces the message with the error text and stops, so the panels
        // after this one stay unconfigured and none is moved.
        if (campos.size() < 5) {
            C_Mensagem_Usuario_Personalizada->setPlainText(Texto_Erro_Especificacao());
            ajustarAlturaMemo();
            return;
        }
        PainelBotao* painel = pBotao[n];
        painel->definirCaption(campos[0]);
        QFont fonte = painel->rotulo()->font();
        fonte.setFamily(campos[1]);
        fonte.setPointSize(int(Texto_Para_Inteiro(campos[2])));
        painel->rotulo()->setFont(fonte);
        painel->definirCor(Texto_Para_Cor(campos[3]));
        // Two keys can press a panel: the shortcut given in the fifth field and, together with
        // Alt, the accelerator letter taken from the caption. FormKeyDown checks both.
        m_teclaAtalho[n] = Codigo_Tecla_Atalho(campos[4]);
        m_teclaAcelerador[n] = Letra_Acelerador(campos[0]);
        QString hint = Hint_Da_Especificacao(campos);
        painel->setToolTip(hint.trimmed());
        lbHint[n]->setText(hint.trimmed());
        lbHint[n]->show();
        const QString rotuloAtalho = Texto_Tecla_Atalho(campos[4]);
        if (!rotuloAtalho.isEmpty()) {
            lblAtalho[n]->setText(rotuloAtalho);
            lblAtalho[n]->show();
            // Raised so that the panel's other children do not cover it.
            lblAtalho[n]->raise();
        }
        ++configurados;
    }
    // The positions go to the first panels by count, so descriptions are expected to be filled in
    // from panel 0 on. Four panels keep the positions set by the constructor.
    switch (configurados) {
    case 1:
        pBotao[0]->move(379, topoBotoes);
        definirIcone(QStringLiteral("ExibeMsg_Information.bmp"));
        break;
    case 2:
        pBotao[0]->move(258, topoBotoes);
        pBotao[1]->move(491, topoBotoes);
        break;
    case 3:
        pBotao[0]->move(139, topoBotoes);
        pBotao[1]->move(370, topoBotoes);
        pBotao[2]->move(603, topoBotoes);
        break;
    default:
        break;
    }
    // Hints are children of the box and not of the panels, so they have to follow the panels' new
    // positions.
    for (size_t i = 0; i < 4; ++i)
        lbHint[i]->move(pBotao[i]->x(), lbHint[i]->y());
}

bool TF_MsgTEF_Personalizada::event(QEvent* evento)
{
    if (evento->type() == QEvent::WindowActivate)
        FormActivate();
    return QDialog::event(evento);
}

// Runs at each activation of the window, not only the first, so the appearance is applied again
// and types up to MsgErro beep each time the box regains activation.
void TF_MsgTEF_Personalizada::FormActivate()
{
    // The box is shown whatever happens to the appearance: an exception must not leave an event handler.
    try {
        Aplica_Aparencia(*this, QStringLiteral("CADASTRO"));
    } catch (const std::exception& erro) {
        qWarning("Aparência da caixa de mensagem: %s", erro.what());
    }
    if (m_tipo <= MsgErro)
        QApplication::beep();
    elevarJanela(*this);
}

void TF_MsgTEF_Personalizada::trazerParaFrente()
{
    // No message processing here: a key handled while the box is still being shown would close it
    // before its modal loop starts, and that loop would then wait for a box nobody sees.
    elevarJanela(*this);
    activateWindow();
}

// Sees the events of the box and of its controls first. Returning true for a key stops it there;
// false lets the focused control handle it as usual.
bool TF_MsgTEF_Personalizada::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress)
        return FormKeyDown(*static_cast<QKeyEvent*>(evento));
    // A QLabel has no click signal, so releasing the left button on it counts as the click.
    if (objeto == lbDetalhes && evento->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        lbDetalhesClick();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// Decides what a key does for the current type and returns true when the key is used up. Focus
// keys come first and work the same in all types, so the arrows move the focus instead of
// scrolling the memo.
bool TF_MsgTEF_Personalizada::FormKeyDown(const QKeyEvent& e)
{
    const int vk = codigoTeclaVirtual(e);
    const bool alt = so(e, Qt::AltModifier);
    switch (vk) {
    case VK_TAB:
        // Qt usually reports Shift+Tab as Key_Backtab, so both that key and the Shift flag mean
        // going backwards.
        focusNextPrevChild(!(e.modifiers() & Qt::ShiftModifier) && e.key() != Qt::Key_Backtab);
        return true;
    case VK_LEFT:
    case VK_DOWN:
        focusNextPrevChild(true);
        return true;
    case VK_UP:
    case VK_RIGHT:
        focusNextPrevChild(false);
        return true;
    default:
        break;
    }
    // Alt+F4 is swallowed and the close permission withdrawn, so it cannot dismiss the box without
    // an answer.
    if (vk == VK_F4 && e.modifiers().testFlag(Qt::AltModifier)) {
        m_podeFechar = false;
        return true;
    }
    // Without a "SIM" or "NAO" default Enter presses nothing, but the callers still report it as
    // used, so it does not reach the focused button.
    const auto enterPadrao = [this] {
        if (LB_DEFAULT == QLatin1String("SIM"))
            Botao_1Click();
        else if (LB_DEFAULT == QLatin1String("NAO"))
            Botao_2Click();
    };
    switch (m_tipo) {
    case MsgAviso:
    case MsgInformacao:
    case MsgErro: {
        // Esc closes a warning or an information box but not an error, which in turn also accepts
        // the bare letter O.
        const bool ok = vk == VK_RETURN || vk == VK_F12 || (vk == 'O' && alt) || (vk == VK_NUMPAD0 && alt)
            || (vk == VK_ESCAPE && m_tipo != MsgErro) || (m_tipo == MsgErro && letra(e, vk, 'O'));
        if (!ok)
            return false;
        Botao_1Click();
        return true;
    }
    case MsgPergunta:
        if (vk == VK_F12 || letra(e, vk, 'S'))
            Botao_1Click();
        else if (vk == VK_F9 || letra(e, vk, 'N'))
            Botao_2Click();
        else if (vk == VK_RETURN)
            enterPadrao();
        else
            return false;
        return true;
    case MsgBotoesTexto:
        if (vk == VK_ESCAPE)
            Botao_3Click();
        else if (vk == VK_F12)
            Botao_2Click();
        else
            return vk == VK_RETURN; // Enter does nothing here, whatever has the focus
        return true;
    case MsgSimNaoTodos:
        if (vk == VK_F5 || letra(e, vk, 'T'))
            Botao_0Click();
        else if (vk == VK_F8 || letra(e, vk, 'O'))
            Botao_3Click();
        else if (vk == VK_F9 || letra(e, vk, 'N'))
            Botao_2Click();
        else if (vk == VK_F12 || letra(e, vk, 'S'))
            Botao_1Click();
        else if (vk == VK_RETURN)
            enterPadrao();
        else
            return false;
        return true;
    case MsgPersonalizada:
        // All panels are hidden in this case, so the loop below would find no match and Esc needs
        // its own way out.
        if (m_semBotoes && vk == VK_ESCAPE) {
            fechar(RespCancelado);
            return true;
        }
        for (int i = 0; i < 4; ++i) {
            const size_t n = size_t(i);
            if (!m_painelVisivel[n])
                continue;
            // With Alt held only the accelerator letter is compared, otherwise only the shortcut
            // code. A null letter or a code of 0 means that the panel has none.
            const bool casa = e.modifiers().testFlag(Qt::AltModifier)
                ? !m_teclaAcelerador[n].isNull() && vk == m_teclaAcelerador[n].toUpper().unicode()
                : m_teclaAtalho[n] != 0 && vk == m_teclaAtalho[n];
            if (casa) {
                botaoClick(i);
                return true;
            }
        }
        // Enter is used up even when no panel claims it; a panel that has Enter as its shortcut
        // was already matched in the loop.
        return vk == VK_RETURN;
    }
    return false;
}

void TF_MsgTEF_Personalizada::keyPressEvent(QKeyEvent* evento)
{
    // The dialog's own Enter and Esc handling would close the box past the rules above.
    evento->accept();
}

// Translates a button or panel index into the answer for the current type and closes the box.
void TF_MsgTEF_Personalizada::botaoClick(int i)
{
    if (m_tipo == MsgPersonalizada) {
        if (m_semBotoes) {
            fechar(RespCancelado);
            return;
        }
        // Panels count differently from the plain buttons: panel 0 answers RespSim, whereas button
        // 0 is "yes to all" and button 1 gives RespSim.
        static const int porPainel[4] = { RespSim, RespNao, RespSimTodos, RespNaoTodos };
        fechar(porPainel[i]);
        return;
    }
    const bool ok = m_tipo == MsgAviso || m_tipo == MsgInformacao || m_tipo == MsgErro;
    switch (i) {
    case 0:
        fechar(m_tipo == MsgSimNaoTodos ? RespSimTodos : RespCancelado);
        break;
    case 1:
        // In the one-button types button 1 is OK; elsewhere, including MsgBotoesTexto, it answers
        // RespSim whatever its caption says.
        fechar(ok ? RespOK : RespSim);
        break;
    case 2:
        fechar(ok ? RespCancelado : RespNao);
        break;
    default:
        fechar(m_tipo == MsgSimNaoTodos ? RespNaoTodos : RespCancelado);
        break;
    }
}

// The permission and the answer are set before done(), so that the closing it starts is not
// refused and executar finds the answer when the loop ends.
void TF_MsgTEF_Personalizada::fechar(int resposta)
{
    m_podeFechar = true;
    m_resposta = resposta;
    done(resposta == RespCancelado ? QDialog::Rejected : QDialog::Accepted);
}

// Refuses a rejection until fechar has given permission, so the box does not end without a chosen
// answer.
void TF_MsgTEF_Personalizada::reject()
{
    if (m_podeFechar)
        QDialog::reject();
}

void TF_MsgTEF_Personalizada::closeEvent(QCloseEvent* evento)
{
    if (m_podeFechar)
        evento->accept();
    else
        evento->ignore();
}

void TF_MsgTEF_Personalizada::paintEvent(QPaintEvent* evento)
{
    QDialog::paintEvent(evento);
    QPainter pintor(this);
    pintor.setPen(QPen(Qt::black, 4));
    pintor.setBrush(Qt::NoBrush);
    // A 4-pixel pen is centred on its path, so an inset of 2 keeps the whole border inside the
    // window.
    pintor.drawRect(rect().adjusted(2, 2, -2, -2));
}

// Switches between the message alone and the message with its details. The link's caption is the
// only record of which state the box is in, so the texts compared and set here must stay
// identical.
void TF_MsgTEF_Personalizada::lbDetalhesClick()
{
    QPlainTextEdit* memo = C_Mensagem_Usuario_Personalizada;
    QTextCursor cursor = memo->textCursor();
    if (lbDetalhes->text() == QLatin1String("Ver Detalhes")) {
        lbDetalhes->setText(QStringLiteral("Ocultar Detalhes"));
        // The text is taken from the memo and not from the request, since FormShow may have
        // replaced it with an error about the buttons.
        m_textoSemDetalhes = memo->toPlainText();
        const QString detalhes = QString(m_detalhes).replace(QLatin1Char('|'), QLatin1Char('\n'));
        // One more line: a line break and the details (a blank message has no line of its own to end).
        memo->setPlainText(m_textoSemDetalhes.isEmpty() ? QStringLiteral("\n") + detalhes
                                                        : m_textoSemDetalhes + QStringLiteral("\n\n") + detalhes);
        ajustarAlturaMemo();
        cursor = memo->textCursor();
        // Looks for the start of the details from the end of the message on, so the same words
        // inside the message are not matched. With "ABC" and details "Erro 1", the text is "ABC",
        // two line breaks and "Erro 1", and the cursor goes to 5. If nothing is found it goes to
        // 0.
        const qsizetype onde = memo->toPlainText().indexOf(detalhes.left(10), m_textoSemDetalhes.size());
        cursor.setPosition(int(qMax<qsizetype>(onde, 0)));
    } else {
        memo->setPlainText(m_textoSemDetalhes);
        lbDetalhes->setText(QStringLiteral("Ver Detalhes"));
        ajustarAlturaMemo();
        cursor = memo->textCursor();
        // An empty document has a character count of 1, so the limit gives position 0 there and 1
        // otherwise.
        cursor.setPosition(qMin(1, memo->document()->characterCount() - 1));
    }
    lbDetalhes->adjustSize();
    memo->setTextCursor(cursor);
    memo->ensureCursorVisible();
}

void TF_MsgTEF_Personalizada::ajustarAlturaMemo()
{
    QPlainTextEdit* memo = C_Mensagem_Usuario_Personalizada;
    const int linhas = linhasVisiveis(*memo);
    // The row height is at least 22 pixels, more if the font needs it. With a document margin of
    // 4, three lines take 66 + 8 = 74 pixels, while eleven would take 250 and are cut to 237.
    // Empty text gives a height of 0.
    const int porLinha = qMax(alturaLinhaMemo, QFontMetrics(memo->font()).lineSpacing());
    const int margens = linhas ? int(2 * memo->document()->documentMargin()) : 0;
    memo->resize(memo->width(), qMin(porLinha * linhas + margens, alturaMaximaMemo));
}

void TF_MsgTEF_Personalizada::definirIcone(const QString& arquivo)
{
    m_icone = arquivo;
    // The installation's picture comes first, and the style's own icon replaces it when it cannot
    // be loaded.
    QPixmap imagem = Imagem_Instalacao(arquivo);
    if (imagem.isNull())
        imagem = style()
                     ->standardIcon(iconePadrao(arquivo))
                     .pixmap(QSize(64, 64))
                     .scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Only a picture larger than the 75 x 72 label is scaled, keeping its proportions: 150 x 100
    // becomes 75 x 50. Smaller ones keep their size.
    Image1->setPixmap(imagem.size().width() > 75 || imagem.size().height() > 72
            ? imagem.scaled(75, 72, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : imagem);
}

void TF_MsgTEF_Personalizada::rostoBotao(int i, const QString& arquivo)
{
    QPushButton* b = Botao[size_t(i)];
    const QPixmap imagem = Imagem_Instalacao(arquivo);
    if (!imagem.isNull()) {
        // The picture is the button's only face.
        b->setText(QString());
        b->setIcon(QIcon(imagem));
        // The icon is limited to the button less 8 pixels each way, 200 x 58 at the normal size,
        // so a picture as large as the button does not spill over its edge.
        b->setIconSize(imagem.size().boundedTo(b->size() - QSize(8, 8)));
        return;
    }
    const RostoPadrao rosto = rostoPadrao(arquivo);
    b->setText(rosto.texto);
    b->setIcon(style()->standardIcon(rosto.icone));
    b->setIconSize(QSize(24, 24));
}

// The presenter of the running program.
namespace {
class ApresentadorJanelas : public ApresentadorMensagens {
public:
    int exibir(const PedidoMensagem& pedido) override
    {
        // The focused widget may be destroyed while the box is open; the QPointer then turns null
        // and the focus is not restored.
        const QPointer<QWidget> foco = QApplication::focusWidget();
        int resposta = RespCancelado;
        {
            TF_MsgTEF_Personalizada caixa;
            // Registered before preparar so that F_MsgTEF_Personalizada() finds the box for as
            // long as it is being prepared and shown. The inner block destroys the box before the
            // focus goes back.
            caixaAtual() = &caixa;
            caixa.preparar(pedido);
            resposta = caixa.executar();
            caixaAtual() = nullptr;
        }
        // Focus returns only to a widget that still exists, has an object name and is visible; its
        // window is activated first so that it can receive the keys.
        if (foco && !foco->objectName().isEmpty() && foco->isVisible()) {
            foco->window()->activateWindow();
            foco->setFocus();
        }
        // Handles the pending events, such as repainting what the box covered, before the caller
        // goes on with its work.
        QCoreApplication::processEvents();
        return resposta;
    }

    void exibirSimples(const QString& texto) override
    {
        QMessageBox caixa(QMessageBox::NoIcon, QCoreApplication::applicationName(), texto, QMessageBox::Ok);
        caixa.exec();
    }

    // The call returns only when the progress box has closed, because exec() runs its own loop.
    void exibirAndamento(const QString& titulo, const QString& texto) override
    {
        TF_Msg_MostraAndamento caixa;
        caixa.preparar(titulo, texto);
        caixa.exec();
    }
};
} // namespace

// The caller owns the presenter; it keeps no state between messages, as each call builds its own
// box.
std::unique_ptr<ApresentadorMensagens> criarApresentadorJanelas()
{
    return std::make_unique<ApresentadorJanelas>();
}

} // namespace pellurix
