/*
 * Tests the database connection and, when it is lost, holds the user in a modal window until it is
 * back or the program is closed. verificaConexao runs checar, which moves the connection test and
 * the diagnosis to a worker thread, and passes the findings to ResultadoVerificacao. From the
 * window, a retry makes up to five passes in which IniciaReconModoLoop and ResultadoTentativa call
 * each other. m_achados carries the latest findings to MontaMensagem, while m_serie and
 * m_cancelado decide whether an attempt's findings still count. Flags shared with the rest of the
 * program go up in showEvent and come down in fecharRestaurada.
 */
#include "shell/forms/TF_Recon.h"

#include "platform/Caminhos.h"
#include "platform/Encerramento.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/logs/LogDiversos.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace pellurix {

namespace {
const QString kAguardeRede = QStringLiteral("Aguarde, tentando reconectar à rede local...");

QPushButton* botaoPainel(const QString& texto, const QString& cor, const QString& dica, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setToolTip(dica);
    b->setMinimumHeight(44);
    b->setStyleSheet(QStringLiteral("QPushButton{background:%1;font:bold 13pt;border:1px solid #334;}").arg(cor));
    return b;
}

// The trivial query on the main connection (main thread only).
bool consultaSimples()
{
    // An exception from the query counts as a lost connection, so callers only ever handle true or
    // false for database errors. rdb$database holds one row in Firebird, so a working connection
    // makes next() return true.
    try {
        QSqlQuery consulta = Executa_Select(QStringLiteral("select 1 from rdb$database"));
        return consulta.next();
    } catch (const std::exception&) {
        return false;
    }
}

// Runs a step on a worker thread and waits for it while the window's events go on (the watchdog, the
// buttons). The step never touches the main connection.
template <class Passo> void emSegundoPlano(Passo passo)
{
    QEventLoop espera;
    std::unique_ptr<QThread> trabalho(QThread::create(std::move(passo)));
    // The loop belongs to the calling thread, so the quit arrives as a queued event. A step that
    // ends before exec() starts therefore still ends the wait.
    QObject::connect(trabalho.get(), &QThread::finished, &espera, &QEventLoop::quit);
    trabalho->start();
    espera.exec();
    // finished is emitted shortly before the thread has really ended, and destroying a running
    // QThread aborts the program. The wait also guarantees that the step's results are complete
    // when the caller reads them.
    trabalho->wait();
}

// The database the main connection names now (empty when none was configured).
QString databaseEmUso()
{
    // The false argument keeps Qt from opening the connection just to read its name.
    const QSqlDatabase db = QSqlDatabase::database(QStringLiteral("SQLConnection1"), false);
    return db.isValid() ? db.databaseName() : QString();
}
} // namespace

// One set of delays shared by all instances; it is returned by reference, so a change applies to
// the next wait that reads it.
TF_Recon::Pausas& TF_Recon::pausas()
{
    static Pausas p;
    return p;
}

TF_Recon::TF_Recon(bool servidorLocal, QWidget* pai)
    : QDialog(pai)
    , m_servidorLocal(servidorLocal)
{
    setObjectName(QStringLiteral("F_Recon"));
    setWindowTitle(QStringLiteral("Reconexão de Rede"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Shown by the watchdog too: the rest of the program waits for the connection either way.
    setWindowModality(Qt::ApplicationModal);
    // The selector uses the object name set above, so the navy border is drawn on the dialog and
    // not on its child widgets.
    setStyleSheet(QStringLiteral("QDialog#F_Recon{background:white;border:5px solid navy;}"));
    resize(760, 520);

    m_titulo = new QLabel(this);
    m_titulo->setAlignment(Qt::AlignCenter);
    m_titulo->setWordWrap(true);
    m_memo = new QPlainTextEdit(this);
    m_memo->setReadOnly(true);
    m_memo->setFrameShape(QFrame::NoFrame);
    m_tentar = botaoPainel(QStringLiteral("Tentar Reconectar"), QStringLiteral("#b9f5b0"),
        QStringLiteral("Clique para tentar reconectar por 5 vezes"), this);
    m_fechar = botaoPainel(QStringLiteral("Fechar Sistema"), QStringLiteral("#ffd3a6"),
        QStringLiteral("Clique para fechar o sistema"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(m_tentar);
    botoes->addWidget(m_fechar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_titulo);
    layout->addWidget(m_memo, 1);
    layout->addLayout(botoes);

    // This panel is left out of the layout on purpose: it covers the other widgets, and
    // MostraAguarde sets its position and size.
    m_painelAguarde = new QWidget(this);
    m_painelAguarde->setAutoFillBackground(true);
    m_painelAguarde->setStyleSheet(QStringLiteral("background:white;"));
    m_tituloAguarde = new QLabel(m_painelAguarde);
    m_tituloAguarde->setStyleSheet(QStringLiteral("color:red;font:bold 20pt;"));
    m_tituloAguarde->setAlignment(Qt::AlignCenter);
    m_tituloAguarde->setWordWrap(true); // the 28 and 32 point headlines take two lines
    m_aguarde = new QLabel(m_painelAguarde);
    m_aguarde->setStyleSheet(QStringLiteral("color:navy;font:bold 14pt;"));
    m_aguarde->setAlignment(Qt::AlignCenter);
    m_aguarde->setWordWrap(true);
    m_tentativa = new QLabel(QStringLiteral("( Tentativa 1 de 5 )"), m_painelAguarde);
    m_tentativa->setStyleSheet(QStringLiteral("color:navy;font:bold 14pt;"));
    m_tentativa->setAlignment(Qt::AlignCenter);
    m_cancelar = botaoPainel(QStringLiteral("Cancelar"), QStringLiteral("#e0e0e0"),
        QStringLiteral("Clique para Cancelar Reconexão"), m_painelAguarde);
    auto* painel = new QVBoxLayout(m_painelAguarde);
    painel->addWidget(m_tituloAguarde);
    painel->addStretch();
    painel->addWidget(m_aguarde);
    painel->addWidget(m_tentativa);
    painel->addStretch();
    painel->addWidget(m_cancelar, 0, Qt::AlignHCenter);
    m_painelAguarde->hide();

    // While this timer runs, bConexaoRecemTestada stays true after a good check; starting it again
    // restarts the full period.
    m_timerDoTeste = new QTimer(this);
    m_timerDoTeste->setSingleShot(true);
    connect(m_timerDoTeste, &QTimer::timeout, this, [] { vigiaConexao().bConexaoRecemTestada = false; });
    connect(m_tentar, &QPushButton::clicked, this, &TF_Recon::btTentarReconClick);
    connect(m_fechar, &QPushButton::clicked, this, &TF_Recon::btFecharSistemaClick);
    connect(m_cancelar, &QPushButton::clicked, this, &TF_Recon::btCancelarAguardeClick);
}

TF_Recon::~TF_Recon() = default;

QString TF_Recon::mensagemAtual() const
{
    return m_memo->toPlainText();
}
QString TF_Recon::tituloAtual() const
{
    return m_titulo->text();
}
// isVisible is true only when the window itself is shown too, so a panel prepared in a hidden
// window reports false.
bool TF_Recon::aguardeVisivel() const
{
    return m_painelAguarde->isVisible();
}

// Tries the cheap query first and returns at once when it works. Otherwise it tests with a
// separate connection, reopens the main one, and runs the diagnosis only if that fails too.
// Without the configuration file no connection is tried at all. It runs event loops while waiting,
// so button clicks can be handled before it returns.
AchadosRecon TF_Recon::checar()
{
    AchadosRecon a;
    const QString arquivo = arquivoConfigIB();
    a.configuracaoAusente = !QFileInfo::exists(plataforma::caminhoLocal(arquivo));
    if (!a.configuracaoAusente) {
        if (consultaSimples()) {
            a.conexaoOk = true;
            return a;
        }
        auto testeOk = std::make_shared<bool>(false);
        emSegundoPlano([arquivo, testeOk] { *testeOk = testaConexaoConfigurada(arquivo); });
        a.conexaoTesteOk = *testeOk;
        // The database answers a connection of its own: the main connection is opened again here, on
        // the main thread, and only a query that then works counts as a working connection.
        a.consultaFalhou = true;
        if (a.conexaoTesteOk && Conecta_Banco_Dados(QStringLiteral("Database"), false))
            a.consultaFalhou = !consultaSimples();
    }
    a.conexaoOk = !a.configuracaoAusente && !a.consultaFalhou;
    if (a.conexaoOk)
        return a;
    // The worker gets copies of everything it needs, including testes and the database name read
    // here on the main thread, so it touches neither this object nor the main connection.
    auto achados = std::make_shared<AchadosRecon>(a);
    const QString pasta = sessao().sPastaSistema;
    const QString database = databaseEmUso();
    const TestesRecon t = testes;
    emSegundoPlano([=] { diagnosticarFalha(*achados, arquivo, pasta, t, database); });
    return *achados;
}

// Returns the result of the first check. When that fails, the call blocks inside
// ResultadoVerificacao while the window is open, and it still returns false if a later retry
// restores the connection.
bool TF_Recon::verificaConexao()
{
    Grava_Log_Diversos(QString(), QStringLiteral("Iniciou verificaConexao "));
    bool primeiraOk = false;
    // A new check starts a new story: a series cancelled before does not hide this one's details.
    m_cancelado = false;
    try {
        // A check slower than the watchdog shows the waiting panel while it goes on; the window then
        // holds the screen as it does for a failed check.
        QTimer vigia(this);
        vigia.setSingleShot(true);
        connect(&vigia, &QTimer::timeout, this, [this] {
            if (!isVisible()) {
                MostraAguarde(true, kAguardeRede, QString());
                show();
            }
        });
        // The timeout is delivered by the event loops that checar runs while its worker is busy. A
        // check that ends sooner stops the timer, so no window flashes up.
        vigia.start(pausas().vigiaMs);
        const AchadosRecon achados = checar();
        vigia.stop();
        primeiraOk = achados.conexaoOk;
        ResultadoVerificacao(achados);
        if (primeiraOk) {
            vigiaConexao().bConexaoRecemTestada = true;
            m_timerDoTeste->start(pausas().suspensaoMs);
        }
    } catch (const std::exception& erro) {
        Grava_Log_Diversos(
            QString(), QStringLiteral("Erro no TF_Recon.verificaConexao : ") + QString::fromUtf8(erro.what()));
        return false;
    }
    return primeiraOk;
}

void TF_Recon::ResultadoVerificacao(const AchadosRecon& achados)
{
    m_achados = achados;
    if (achados.conexaoOk) {
        // The window is open here only if the watchdog showed it; a quick success leaves nothing
        // to close.
        if (isVisible()) {
            m_podeFechar = true;
            accept();
        }
        return;
    }
    if (!m_cancelado)
        MontaMensagem();
    // The waiting panel goes away and a window opened by the watchdog is hidden first, so that
    // exec() shows it anew as a blocking dialog with the message and both buttons.
    MostraAguarde(false, QString(), QString());
    if (isVisible())
        hide();
    // The window holds the screen until an attempt succeeds or the user closes the system.
    m_podeFechar = false;
    exec();
}

void TF_Recon::showEvent(QShowEvent* evento)
{
    m_aguarde->setText(
        m_servidorLocal ? QStringLiteral("Aguarde, tentando reconectar ao Banco de Dados...") : kAguardeRede);
    m_tituloAguarde->setText(m_servidorLocal ? QStringLiteral("Conexão Perdida - Banco de Dados (FireBird)")
                                             : QStringLiteral("Conexão Perdida - Rede Local"));
    m_cancelar->setVisible(true);
    vigiaConexao().bVerificandoConexao = true;
    if (F_DadosCad())
        F_DadosCad()->EmReconexao = true;
    // Only an empty message gets the default text, so the details MontaMensagem wrote before
    // exec() survive the show.
    if (m_mensagem.isEmpty()) {
        m_mensagem
            = QStringLiteral(
                  "Prezado Usuário,\r\nDeseja tentar reconectar por 5 vezes?\r\n\r\nA conexão com o SERVIDOR foi "
                  "perdida.\r\nNão foi possível acessar o arquivo de configuração principal no caminho:\r\n")
            + sessao().sPastaSistema;
        m_memo->setPlainText(m_mensagem);
    }
    TrazParaFrente();
    QDialog::showEvent(evento);
}

// QDialog answers Esc with reject(), which finishes through done() without reaching closeEvent, so
// the m_podeFechar check there would not stop it.
void TF_Recon::keyPressEvent(QKeyEvent* evento)
{
    // Esc must not dismiss the window: only a working connection or "Fechar Sistema" leave it.
    if (evento->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(evento);
}

void TF_Recon::closeEvent(QCloseEvent* evento)
{
    if (!m_podeFechar) {
        evento->ignore();
        return;
    }
    m_mensagem.clear();
    QDialog::closeEvent(evento);
}

void TF_Recon::done(int resultado)
{
    // However the window closes, the next incident starts from the default message.
    m_mensagem.clear();
    QDialog::done(resultado);
}

void TF_Recon::MostraAguarde(bool mostrar, const QString& texto, const QString& textoTentativa)
{
    QString t = texto;
    if (m_servidorLocal) {
        const int posicao = t.indexOf(QStringLiteral("à rede local"), 0, Qt::CaseInsensitive);
        // The 12 characters of "à rede local" are swapped, so "reconectar à rede local..." becomes
        // "reconectar ao Banco de Dados...". Texts without that phrase, such as the success
        // message, pass unchanged.
        if (t.toUpper().contains(QStringLiteral("REDE LOCAL")) && posicao >= 0)
            t.replace(posicao, 12, QStringLiteral("ao Banco de Dados"));
        m_tituloAguarde->setText(QStringLiteral("Conexão Perdida - Banco de Dados (FireBird)"));
    } else {
        m_tituloAguarde->setText(QStringLiteral("Conexão Perdida - Rede Local"));
    }
    m_aguarde->setText(mostrar ? t : QString());
    m_tentativa->setText(mostrar ? textoTentativa : QString());
    // Leaves the 5 pixel border of the dialog visible: a 760 x 520 window gives a panel of 750 x
    // 510. It is computed on each call, so it follows the current window size.
    m_painelAguarde->setGeometry(5, 5, width() - 10, height() - 10);
    TrazParaFrente();
    m_painelAguarde->setVisible(mostrar);
    m_painelAguarde->raise();
    m_painelAguarde->repaint();
}

void TF_Recon::MontaMensagem()
{
    // The namespace is needed because this method hides the free function of the same name.
    const MensagemRecon m = pellurix::MontaMensagem(m_achados, testes, m_servidorLocal, m_cancelado);
    m_titulo->setText(m.titulo);
    m_titulo->setStyleSheet(QStringLiteral("color:red;font:bold %1pt;").arg(m.tamanhoTitulo));
    m_tituloAguarde->setText(m_servidorLocal ? QStringLiteral("Conexão Perdida - Banco de Dados (FireBird)")
                                             : QStringLiteral("Conexão Perdida - Rede Local"));
    m_tituloAguarde->setStyleSheet(QStringLiteral("color:red;font:bold %1pt;").arg(m.tamanhoTitulo));
    m_mensagem = m.mensagem;
    m_memo->setPlainText(m_mensagem);
}

void TF_Recon::TrazParaFrente()
{
    raise();
    activateWindow();
}

// Waits in an event loop instead of sleeping, so the window keeps painting and Cancelar still
// responds.
void TF_Recon::pausar(int ms)
{
    QEventLoop espera;
    QTimer::singleShot(ms, &espera, &QEventLoop::quit);
    espera.exec();
}

void TF_Recon::btTentarReconClick()
{
    m_tentativas = 0;
    m_cancelado = false;
    m_tentativaOk = false;
    // Clears these earlier findings so that a cancel before the first attempt reports does not
    // build its message from them.
    m_achados.configuracaoAusente = false;
    m_achados.consultaFalhou = false;
    IniciaReconModoLoop();
}

// One pass of the series. A failed check comes back here through ResultadoTentativa, one call
// deeper each time: passes 1 to 5 test the connection, and the sixth finds m_tentativas at 6 and
// shows the final message. After a success the next entry takes the first branch and closes the
// window.
void TF_Recon::IniciaReconModoLoop()
{
    try {
        QApplication::restoreOverrideCursor();
        if (m_tentativaOk) {
            // Nothing is left to cancel; showEvent makes the button visible again for the next
            // incident.
            m_cancelar->setVisible(false);
            TrazParaFrente();
            MostraAguarde(true, QStringLiteral("Conexão Reestabelecida com Sucesso!"), QString());
            pausar(pausas().sucessoMs);
            fecharRestaurada();
            return;
        }
        ++m_tentativas;
        if (m_tentativas > 5) {
            MontaMensagem();
            MostraAguarde(false, QString(), QString());
            return;
        }
        MostraAguarde(true, kAguardeRede, QStringLiteral("( Tentativa %1 de 5 )").arg(m_tentativas));
        pausar(pausas().antesTentativaMs);
        // Findings count only if the number is unchanged: an attempt that took 3 is dropped once a
        // cancel raises m_serie to 4, even if a new series has reset m_cancelado by then.
        // m_cancelado covers a cancel pressed during the pause, before the number is taken.
        const int serie = ++m_serie;
        const AchadosRecon achados = checar();
        if (serie == m_serie && !m_cancelado)
            ResultadoTentativa(achados);
    } catch (...) {
        // the retry loop swallows its errors: the user still has both buttons
    }
}

void TF_Recon::ResultadoTentativa(const AchadosRecon& achados)
{
    m_tentativaOk = achados.conexaoOk;
    m_achados = achados;
    IniciaReconModoLoop();
}

void TF_Recon::fecharRestaurada()
{
    MostraAguarde(false, QString(), QString());
    vigiaConexao().bVerificandoConexao = false;
    if (F_DadosCad())
        F_DadosCad()->EmReconexao = false;
    // Must come before accept(), which ends the exec() started in ResultadoVerificacao.
    m_podeFechar = true;
    accept();
}

// Does not interrupt a worker already running: its step goes on to the end and only the findings
// are ignored. The user returns at once to the message, built with m_cancelado set, and to both
// buttons.
void TF_Recon::btCancelarAguardeClick()
{
    m_cancelado = true;
    ++m_serie; // the running attempt's findings are dropped
    MontaMensagem();
    MostraAguarde(false, QString(), QString());
}

void TF_Recon::btFecharSistemaClick()
{
    plataforma::encerrarPrograma(0);
}

} // namespace pellurix
