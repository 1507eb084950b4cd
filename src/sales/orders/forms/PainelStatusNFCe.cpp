/*
 * Shows the NFC-e emission mode, the queue of notes issued in contingency and the state of the tax
 * authority's service. Two timers of 10 seconds refresh the mode labels and the queue on the
 * screen's thread. The service is asked on a worker thread, started by LCarregandoSefazClick; its
 * answer returns through the queued signal statusLido to aoLerStatus, which repaints the light.
 * m_consultando allows one poll at a time, and iStatusSefaz keeps the last status for the light.
 * While the database connection is being re-established, both refreshes and new polls are skipped.
 */
#include "sales/orders/forms/PainelStatusNFCe.h"

#include "platform/Relogio.h"
#include "sales/orders/StatusNFCe.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/DadosCad.h"
#include "shared/forms/Controles.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// The light: green when the service answered, yellow for a certificate problem, red for any other
// failure, grey before the first poll.
QPixmap semaforo(int status)
{
    QPixmap p(22, 22);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    const QColor cores[] = { Qt::gray, QColor(0, 170, 0), QColor(230, 190, 0), QColor(210, 0, 0) };
    // A status outside 1 to 3 takes the grey entry, so the index stays inside the array.
    pintor.setBrush(cores[status >= 1 && status <= 3 ? status : 0]);
    pintor.setPen(Qt::darkGray);
    pintor.drawEllipse(2, 2, 18, 18);
    return p;
}

bool reconectando()
{
    // The refreshes and the poll ask this first, so they do not go for data while the connection
    // is being checked.
    return vigiaConexao().bVerificandoConexao;
}

} // namespace

PainelStatusNFCe::PainelStatusNFCe(QWidget* pai)
    : QGroupBox(QStringLiteral("Forma de Emissão"), pai)
{
    setObjectName(QStringLiteral("GroupBox8"));
    auto* g = new QGridLayout(this);
    g->setContentsMargins(4, 2, 4, 2);
    lblContingencia1 = Rotulo_Nomeado(QStringLiteral("lblContingencia1"), QStringLiteral("Contingência OFF"), this);
    lblContingencia2 = Rotulo_Nomeado(QStringLiteral("lblContingencia2"), QStringLiteral("Contingência OFF"), this);
    for (QLabel* l : { lblContingencia1, lblContingencia2 }) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    LMsgContingencia = Rotulo_Nomeado(QStringLiteral("LMsgContingencia"), QString(), this);
    imgSemaforo = Rotulo_Nomeado(QStringLiteral("imgSemaforo"), QString(), this);
    imgSemaforo->setToolTip(
        QStringLiteral("Status dos Serviços da SEFAZ, tempo de atualização 1 minuto (Clique para atualizar)"));
    imgSemaforo->setPixmap(semaforo(0));
    LCarregandoSefaz
        = Rotulo_Nomeado(QStringLiteral("LCarregandoSefaz"), QStringLiteral("Consultar Status da SEFAZ"), this);
    LCarregandoSefaz->setToolTip(QStringLiteral("Clique para atualizar"));
    LCarregandoSefaz->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the click is caught in eventFilter; the contingency box
    // below is handled the same way.
    LCarregandoSefaz->installEventFilter(this);
    g->addWidget(lblContingencia1, 0, 0);
    g->addWidget(lblContingencia2, 0, 1);
    g->addWidget(imgSemaforo, 0, 2);
    g->addWidget(LCarregandoSefaz, 0, 3);
    g->addWidget(LMsgContingencia, 1, 0, 1, 4);

    // A child of the panel until the screen lays it out where its tax panel is.
    grpInfoContingencia = new QGroupBox(this);
    grpInfoContingencia->setObjectName(QStringLiteral("grpInfoContingencia"));
    auto* v = new QVBoxLayout(grpInfoContingencia);
    LEnvioContingencia = Rotulo_Nomeado(
        QStringLiteral("LEnvioContingencia"), QStringLiteral("Não existe NFC-e em Contingência"), grpInfoContingencia);
    LPrazoContingencia = Rotulo_Nomeado(
        QStringLiteral("LPrazoContingencia"), QStringLiteral("Não existe NFC-e em Contingência"), grpInfoContingencia);
    LProximaVerificacao = Rotulo_Nomeado(
        QStringLiteral("LProximaVerificacao"), QStringLiteral("Não existe NFC-e em Contingência"), grpInfoContingencia);
    auto* dica = Rotulo_Nomeado(
        QStringLiteral("Label25"), QStringLiteral("(Clique neste painel para atualizar)"), grpInfoContingencia);
    for (QLabel* l : { LEnvioContingencia, LPrazoContingencia, LProximaVerificacao, dica }) {
        l->setWordWrap(true);
        v->addWidget(l);
    }
    grpInfoContingencia->installEventFilter(this);
    // Starts hidden; the queue refresh shows it when there are notes to send.
    grpInfoContingencia->hide();

    // The answer of a poll arrives in this panel's thread, whatever thread emitted it.
    connect(this, &PainelStatusNFCe::statusLido, this, &PainelStatusNFCe::aoLerStatus, Qt::QueuedConnection);

    tmrContingencia = new QTimer(this);
    tmrContingencia->setInterval(10000);
    // The guard stands here and not in AtivaLabelContingencia, so a direct call to that method
    // reads the mode even during a reconnection.
    connect(tmrContingencia, &QTimer::timeout, this, [this] {
        if (!reconectando())
            AtivaLabelContingencia();
    });
    tmrLabelEnvioContingencia = new QTimer(this);
    tmrLabelEnvioContingencia->setInterval(10000);
    connect(tmrLabelEnvioContingencia, &QTimer::timeout, this, &PainelStatusNFCe::tmrLabelEnvioContingenciaTimer);
    // The first tick comes 10 seconds after construction; until then the labels keep their initial
    // texts.
    tmrContingencia->start();
    tmrLabelEnvioContingencia->start();
}

PainelStatusNFCe::~PainelStatusNFCe()
{
    // A poll still asking the tax authority ends before the panel it reports to goes.
    for (QThread* trabalho : findChildren<QThread*>(Qt::FindDirectChildrenOnly))
        trabalho->wait();
}

void PainelStatusNFCe::AtivaLabelContingencia()
{
    try {
        // The mode is read whole before a label is touched, so a failed read does not leave half
        // of them updated.
        const ModoEmissaoNFCe m = Modo_Emissao_NFCe(plataforma::agora());
        lblContingencia1->setText(m.texto1);
        lblContingencia2->setText(m.texto2);
        Cor_Do_Texto(lblContingencia1, m.contingencia ? "red" : "blue");
        Cor_Do_Texto(lblContingencia2, m.contingencia ? "red" : "blue");
        LProximaVerificacao->setText(m.proximaVerificacao);
    } catch (const std::exception&) {
        // A mode that cannot be read keeps the labels as they are until the next tick.
    }
}

// Runs on the timer and on a click on the contingency box. An unreadable queue leaves the labels
// as they are, an empty one hides the box, and pending notes fill it.
void PainelStatusNFCe::tmrLabelEnvioContingenciaTimer()
{
    if (reconectando())
        return;
    const std::optional<FilaContingenciaNFCe> fila = Fila_Contingencia_NFCe(plataforma::agora());
    if (!fila)
        return;
    if (fila->quantidade == 0) {
        grpInfoContingencia->hide();
        LMsgContingencia->setText(QStringLiteral("Não existe NFC-e de contingência para ser enviada"));
        Cor_Do_Texto(LMsgContingencia, "green");
        return;
    }
    // While the tax panel is visible the box is not brought up, but its texts are still updated
    // below.
    if (!bPainelImpostosVisivel)
        grpInfoContingencia->show();
    LEnvioContingencia->setText(fila->envio);
    LPrazoContingencia->setText(fila->prazo);
    LMsgContingencia->setText(QStringLiteral("Existe NFC-e em contingência com envio pendente"));
    Cor_Do_Texto(LMsgContingencia, "red");
}

// Starts one poll of the service and returns at once; the result is true when a poll was started,
// not when the service answered.
bool PainelStatusNFCe::LCarregandoSefazClick()
{
    if (m_consultando || reconectando())
        return false;
    QString cnpj;
    try {
        cnpj = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"), false);
    } catch (const std::exception&) {
        return false;
    }
    // The settings are read here, on the screen's thread; the worker only talks to the web service.
    TarefaStatusServico tarefa;
    try {
        tarefa = Prepara_Status_Servico_NFCe(cnpj);
    } catch (const std::exception&) {
        // A failure to prepare becomes a task that just reports StatusFalha, so it travels the
        // same path as a real answer and m_consultando is released there.
        tarefa = [] { return int(StatusFalha); };
    }
    // Set before the thread starts and cleared in aoLerStatus, both on the screen's thread, so the
    // flag needs no lock.
    m_consultando = true;
    LCarregandoSefaz->clear();
    // The worker asks the web service only; its answer travels back by the queued signal. The panel
    // outlives a poll: the screen waits for it when it closes.
    QThread* trabalho = QThread::create([this, tarefa] {
        int status = StatusFalha;
        QString erro;
        // An exception must not leave the thread's function, or the program would end; it becomes
        // status 0 with its text.
        try {
            status = tarefa();
        } catch (const std::exception& e) {
            status = 0;
            erro = textoDoErro(e);
        }
        emit statusLido(status, erro);
    });
    // The destructor finds running polls among the panel's direct children, so without this parent
    // it would not wait for them, and the worker could emit through a destroyed panel.
    trabalho->setParent(this);
    // A finished thread object deletes itself, so polls do not pile up under the panel.
    connect(trabalho, &QThread::finished, trabalho, &QObject::deleteLater);
    trabalho->start();
    return true;
}

void PainelStatusNFCe::aoLerStatus(int status, const QString& erro)
{
    // Released before a message may open, so a new poll can start while the user reads it.
    m_consultando = false;
    // Status 0 means the poll threw. The last known status is then kept, so the light does not
    // change, and a message appears only if Mensagem_Falha_Status gives one.
    if (status != 0) {
        iStatusSefaz = status;
    } else {
        const QString mensagem = Mensagem_Falha_Status(erro);
        if (!mensagem.isEmpty())
            ExibeMsg(mensagem, QStringLiteral("Erro ao tentar emitir sua NFCe"), MsgErro);
    }
    Mostra_Semaforo_Sefaz();
}

void PainelStatusNFCe::Mostra_Semaforo_Sefaz()
{
    imgSemaforo->setPixmap(semaforo(iStatusSefaz));
}

bool PainelStatusNFCe::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonRelease) {
        if (alvo == LCarregandoSefaz) {
            LCarregandoSefazClick();
            // Returning true ends the event here; other events and other objects go on to the base
            // class.
            return true;
        }
        if (alvo == grpInfoContingencia) {
            tmrLabelEnvioContingenciaTimer();
            return true;
        }
    }
    return QGroupBox::eventFilter(alvo, evento);
}

} // namespace pellurix
