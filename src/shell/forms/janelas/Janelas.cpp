/*
 * Backs the shell's start-up, information and closing windows with small free functions that can
 * be called without a window. Marker files and pictures are found by joining names to the
 * session's program folder, and the result goes through caminhoLocal before the disk is touched.
 * The splash records a request to end that its owner has to read while events are being handled.
 * The information page is text collected once, when its window is built. The logoff window turns
 * the answer of the password check into the dialog's accept or reject.
 */
#include "shell/forms/janelas/Janelas.h"

#include "platform/Caminhos.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/dialogos/TF_Escolha.h"
#include "shared/forms/AbasSkin.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Senhas.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shell/forms/janelas/Glifos.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStorageInfo>
#include <QSysInfo>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace pellurix {

namespace {
bool existeNaPasta(const QString& nome)
{
    // The name is appended with no separator between, so sPastaSistema has to end with one.
    return QFileInfo::exists(plataforma::caminhoLocal(sessao().sPastaSistema + nome));
}

void centralizar(QWidget* janela)
{
    // The window must have its final size by now, since half of it is subtracted. On a 1920x1040
    // area starting at 0,0 the centre is 959,519; a 560x313 window has its own centre at 279,156
    // and lands at 680,363.
    if (QScreen* tela = QGuiApplication::primaryScreen())
        janela->move(tela->availableGeometry().center() - janela->rect().center());
}

// Total memory and the share in use, as the system reports them (Linux: /proc/meminfo).
void memoria(qint64& totalBytes, int& cargaPercentual)
{
    // Both results are set before the file is opened, so a system without /proc/meminfo yields 0
    // and 0.
    totalBytes = 0;
    cargaPercentual = 0;
    QFile arquivo(QStringLiteral("/proc/meminfo"));
    if (!arquivo.open(QIODevice::ReadOnly))
        return;
    // Stays -1 when no MemAvailable line is found; the load is then left at 0 instead of being
    // computed as 100.
    qint64 disponivel = -1;
    // Files under /proc report a size of zero, so the content is read in one go instead of looping
    // on atEnd().
    for (const QByteArray& linha : arquivo.readAll().split('\n')) {
        // simplified() collapses the padding between label and figure, which puts the number at
        // index 1. The figure is in kB, hence the factor 1024 below.
        const QList<QByteArray> partes = linha.simplified().split(' ');
        if (partes.size() < 2)
            continue;
        if (partes[0] == "MemTotal:")
            totalBytes = partes[1].toLongLong() * 1024;
        else if (partes[0] == "MemAvailable:")
            disponivel = partes[1].toLongLong() * 1024;
    }
    // With 8 GB in total and 2 GB available this gives 100 - 25 = 75. The total is tested first
    // because it is the divisor.
    if (totalBytes > 0 && disponivel >= 0)
        cargaPercentual = int(100 - disponivel * 100 / totalBytes);
}
} // namespace

// ---- splash ----

int Tempo_Tela_Abertura()
{
    // Tested first, so this marker wins when both files are present.
    if (existeNaPasta(QStringLiteral("nao_chamar_tela_abertura.sim")))
        return -1;
    return existeNaPasta(QStringLiteral("pausar_tela_abertura.sim")) ? 6000 : 1000;
}

namespace {
QPixmap splashEmbutido(const QSize& tamanho)
{
    // A new QPixmap has undefined content; the gradient has to cover the whole rectangle before
    // the text is drawn.
    QPixmap imagem(tamanho);
    QPainter pintor(&imagem);
    QLinearGradient fundo(0, 0, 0, tamanho.height());
    fundo.setColorAt(0, QColor(0x1f, 0x3c, 0x88));
    fundo.setColorAt(1, QColor(0x0b, 0x1a, 0x40));
    pintor.fillRect(imagem.rect(), fundo);
    pintor.setPen(Qt::white);
    QFont titulo(QStringLiteral("Arial"), 40, QFont::Bold);
    pintor.setFont(titulo);
    // Taking 60 pixels off the bottom raises the centred title by 30. The second text loses 120 at
    // the top and so sits 60 below the middle.
    pintor.drawText(imagem.rect().adjusted(0, 0, 0, -60), Qt::AlignCenter, QStringLiteral("Pellurix"));
    pintor.setFont(QFont(QStringLiteral("Arial"), 12));
    pintor.drawText(imagem.rect().adjusted(0, 120, 0, 0), Qt::AlignCenter,
        QStringLiteral("Sistema de Gestão Comercial\nVersão ") + versaoPrograma().sVersaoSistema);
    return imagem;
}
} // namespace

QString Arquivo_Imagem_Splash()
{
    return sessao().sPastaSistema + QStringLiteral("Imagens\\Pell_Spl.png");
}

void Espera_Sem_Bloquear(int milissegundos)
{
    // Covers the -1 of Tempo_Tela_Abertura as well: no splash time means no wait.
    if (milissegundos <= 0)
        return;
    // The nested loop delivers user input and timers too, so other code of the program can run
    // before this call returns.
    QEventLoop espera;
    QTimer::singleShot(milissegundos, &espera, &QEventLoop::quit);
    espera.exec();
}

TF_Splash::TF_Splash(QWidget* pai)
    : QWidget(pai, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("F_Splash"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(560, 313);
    // Building the splash also resets this connection flag, which lives outside the window.
    vigiaConexao().bVerificandoConexao = false;
    m_imagem = new QLabel(this);
    m_imagem->setGeometry(rect());
    m_imagem->setScaledContents(true);
    const QString arquivo = Arquivo_Imagem_Splash();
    // A missing or unreadable file gives a null pixmap, not an exception, and isNull() picks the
    // built-in drawing.
    const QPixmap imagem(plataforma::caminhoLocal(arquivo));
    m_temImagem = !imagem.isNull();
    // Without the installation's picture the program draws its own, as with every picture of "Imagens\".
    m_imagem->setPixmap(m_temImagem ? imagem : splashEmbutido(size()));
    centralizar(this);
}

void TF_Splash::keyPressEvent(QKeyEvent* evento)
{
    // Esc neither closes the window nor ends the program; it sets a flag that the owner reads
    // through terminoPedido().
    if (evento->key() == Qt::Key_Escape) {
        m_terminoPedido = true;
        return;
    }
    QWidget::keyPressEvent(evento);
}

// ---- about ----

QString Texto_Espaco_Livre(const EspacoUnidade& espaco)
{
    QString texto;
    // The first missing drive after C ends the list, so E is not asked for when D is absent. The
    // division drops the remainder: 125829120 bytes print as 120 MB.
    for (char letra = 'C'; letra <= 'F'; ++letra) {
        const std::optional<qint64> livre = espaco(QLatin1Char(letra));
        if (!livre && letra != 'C')
            break;
        texto += QStringLiteral("(Drive %1) %2 MB ").arg(QLatin1Char(letra)).arg(livre.value_or(0) / 1048576);
    }
    return texto;
}

std::optional<qint64> Espaco_Livre_Unidade(QChar unidade)
{
    const QString pasta = plataforma::caminhoLocal(QString(unidade) + QStringLiteral(":\\"));
    if (!QFileInfo(pasta).isDir())
        return std::nullopt;
    const QStorageInfo info(pasta);
    // A folder that exists but whose volume can't be read counts as 0 bytes, not as a missing
    // drive, so Texto_Espaco_Livre goes on to the next letter.
    return info.isValid() ? std::optional<qint64>(info.bytesAvailable()) : std::optional<qint64>(0);
}

QStringList Linhas_Info_Sobre()
{
    const Sessao& s = sessao();
    const VersaoPrograma& programa = versaoPrograma();
    QStringList linhas;
    linhas << programa.sRegistroVersao << QStringLiteral("Liberação: ") + programa.sVersaoSistema << QString()
           << QString();
    linhas << QStringLiteral("    Sistema");
    // This program runs on systems of the NT kind: nothing follows "Microsoft ".
    linhas << QStringLiteral("               Microsoft ");
    // "5.15.0-91-generic" splits into 5, 15, 0, 91 and generic, of which the first three are used.
    // value() returns an empty text for an absent part, which toInt() turns into 0.
    const QStringList versao = QSysInfo::kernelVersion().split(QRegularExpression(QStringLiteral("[.-]")));
    const int maior = versao.value(0).toInt();
    const int menor = versao.value(1).toInt();
    const int build = versao.value(2).toInt() & 0xFFFF;
    linhas << QStringLiteral("               DOS : %1.%2 Ver(%3)").arg(maior).arg(menor).arg(build);
    linhas << QStringLiteral("               Pasta do sistema : ") + s.sPastaSistema;
    QString matriz = QDir::toNativeSeparators(s.sPastaSistema + QStringLiteral("Matriz"));
    // Drops the text up to the second separator: "C:\Pell\Matriz" becomes "Pell\Matriz" and then
    // "Matriz". Either slash counts, and a path with fewer separators ends the loop early.
    for (int barras = 0; barras < 2;) {
        const qsizetype i = matriz.indexOf(QRegularExpression(QStringLiteral("[\\\\/]")));
        if (i < 0)
            break;
        matriz = matriz.mid(i + 1);
        ++barras;
    }
    linhas << QStringLiteral("               Base de dados : ") + matriz << QString() << QString();
    linhas << QStringLiteral("    Computador");
    qint64 total = 0;
    int carga = 0;
    memoria(total, carga);
    // The grouping is Brazilian whatever the workstation's locale: 16384 is shown as 16.384.
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    linhas << QStringLiteral("               Mem. total : ") + brasil.toString(qRound64(double(total) / 1048576.0))
            + QStringLiteral(" MB");
    linhas << QStringLiteral("               Recursos do sistema : %1 % Livre").arg(100 - carga);
    linhas << QStringLiteral("               Esp. livre : ") + Texto_Espaco_Livre(Espaco_Livre_Unidade);
    return linhas;
}

TF_Sobre::TF_Sobre(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Sobre"), QStringLiteral("CADASTRO"), pai)
{
    Verifica_Conexao_Form();
    const QString titulo = QApplication::applicationName();
    setWindowTitle(QStringLiteral("Sobre o ") + titulo);
    Pagina = new QTabWidget(this);
    Pagina->setObjectName(QStringLiteral("Pagina"));
    ListaDados = new QListWidget(Pagina);
    ListaDados->setObjectName(QStringLiteral("ListaDados"));
    ListaDados->addItem(QStringLiteral("Produto : ") + titulo);
    ListaDados->setEnabled(false);
    ListaInfo = new QListWidget(Pagina);
    ListaInfo->setObjectName(QStringLiteral("ListaInfo"));
    // The lines are a snapshot from construction; showing the same window again doesn't refresh
    // memory or disk figures.
    ListaInfo->addItems(Linhas_Info_Sobre());
    ListaInfo->setEnabled(false);
    ListaInfo->setFont(QFont(QStringLiteral("Courier New"), 9));
    Pagina->addTab(ListaDados, QStringLiteral("Sobre"));
    Pagina->addTab(ListaInfo, QStringLiteral("Info"));
    Desenha_Abas_Skin(Pagina);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    BtnOK = new QPushButton(QStringLiteral("OK F12"), this);
    // Push buttons in a QDialog are auto-default, so without this Enter could press OK.
    BtnOK->setAutoDefault(false);
    Glifo_Opcional(BtnOK, QStringLiteral("Gen_OK_Confir_F12"));
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(Label1);
    rodape->addStretch();
    rodape->addWidget(BtnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pagina);
    layout->addLayout(rodape);
    resize(620, 420);
}

void TF_Sobre::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    Label1->setText(QStringLiteral("MSG-07032017113328"));
}

bool TF_Sobre::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // The modifier is tested as a bit, so Ctrl+Shift+F opens the product search too.
    if (evento->key() == Qt::Key_F && (evento->modifiers() & Qt::ControlModifier)) {
        Abre_Consulta_Produtos();
        return true;
    }
    return false;
}

// ---- exit choice ----

int Escolhe_Saida_Sistema()
{
    return Pergunta_Saida_Sistema();
}

// ---- logoff ----

RespostaLogoff Confere_Senha_Logoff(const QString& digitada)
{
    // Spaces around the text and letter case don't count: " abc " is looked up as "ABC", and a
    // field of spaces is blank.
    const QString senha = digitada.trimmed().toUpper();
    if (senha.isEmpty())
        return RespostaLogoff::Seguro;
    const std::optional<int> usuario = Localiza_Usuario_Por_Senha(senha);
    // A password belonging to another user gets the same answer as one that belongs to nobody.
    if (usuario && (*usuario == 1 || *usuario == -2))
        return RespostaLogoff::Tecnico;
    ExibeMsg(
        QStringLiteral("Senha técnica inválida, digite novamente."), QStringLiteral("Senha Técnica"), MsgInformacao);
    return RespostaLogoff::Invalida;
}

TF_Logoff::TF_Logoff(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Logoff"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Logoff"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Qt style sheets write the "::" of a namespace as "--", hence the second selector.
    setStyleSheet(QStringLiteral("TF_Logoff, pellurix--TF_Logoff { background: white; border: 6px solid navy; }"));
    auto* titulo = new QLabel(QStringLiteral("Logoff"), this);
    QFont fonte = titulo->font();
    fonte.setPointSize(fonte.pointSize() + 6);
    fonte.setBold(true);
    titulo->setFont(fonte);
    auto* texto = new QLabel(QStringLiteral("Clique OK para fechar com segurança"), this);
    texto->setAlignment(Qt::AlignCenter);
    texto->setWordWrap(true);
    edSenha = new QLineEdit(this);
    edSenha->setObjectName(QStringLiteral("edSenha"));
    edSenha->setEchoMode(QLineEdit::Password);
    edSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &TF_Logoff::btnOKClick);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(texto);
    layout->addWidget(new QLabel(QStringLiteral("ou senha técnica:"), this));
    layout->addWidget(edSenha);
    layout->addWidget(btnOK, 0, Qt::AlignHCenter);
}

void TF_Logoff::btnOKClick()
{
    switch (Confere_Senha_Logoff(edSenha->text())) {
    case RespostaLogoff::Seguro:
        accept();
        break;
    case RespostaLogoff::Tecnico:
        reject();
        break;
    case RespostaLogoff::Invalida:
        // Confere_Senha_Logoff has already shown the message; the window stays open for another
        // try.
        edSenha->clear();
        edSenha->setFocus(Qt::OtherFocusReason);
        break;
    }
}

bool TF_Logoff::teclasProprias(QKeyEvent* evento)
{
    // Enter is handled here because the button's auto-default is switched off.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        btnOKClick();
        return true;
    }
    return false;
}

void TF_Logoff::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    edSenha->setFocus(Qt::OtherFocusReason);
}

} // namespace pellurix
