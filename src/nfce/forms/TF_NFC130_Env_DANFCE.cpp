/*
 * A dialog that prints, previews or e-mails the DANFC-e of one XML file. The buttons and their
 * shortcut keys end up in executar, which gathers the current file, sender, recipients and subject
 * and passes them with an action word to Imprimir_Enviar_DFX. Choosing another XML only replaces
 * the stored path, so the next action works on the new file. The registration function at the end
 * connects the dialog to the printing code, which opens it through a callback.
 */
#include "nfce/forms/TF_NFC130_Env_DANFCE.h"

#include "email/RemetenteEmail.h"
#include "email/forms/ControlesEmail.h"
#include "nfce/ImpressaoEnvioDANFCe.h"
#include "platform/Caminhos.h"
#include "shared/core/Sessao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/forms/Espera.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// One picker is shared by all instances of the screen and created on first use. It is returned by
// reference so that definirEscolhaArquivo can replace it. The default picker returns an empty text
// when the user cancels, and a replacement should do the same.
std::function<QString(const QString&)>& escolhaArquivo()
{
    static std::function<QString(const QString&)> escolha = [](const QString& pasta) {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), QStringLiteral("Selecione a NFE"),
            plataforma::caminhoLocal(pasta),
            QStringLiteral("Arquivos NFE (*-nfe.XML);;Arquivos XML (*.XML);;Todos os Arquivos (*.*)"));
    };
    return escolha;
}

QLabel* vermelho(const QString& texto, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

QPushButton* botao(const QString& texto, const QString& dica, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setToolTip(dica);
    b->setObjectName(QLatin1String(nome));
    return b;
}

} // namespace

void TF_NFC130_Env_DANFCE::definirEscolhaArquivo(std::function<QString(const QString&)> escolha)
{
    // The replacement stays for the rest of the program, not just for one screen. It must hold a
    // callable, since invoking an empty std::function throws.
    escolhaArquivo() = std::move(escolha);
}

// The file path and the caller's status are copied, while recipients and subject only give the
// edit fields their starting text. The widgets have this dialog as parent, so Qt deletes them with
// it.
TF_NFC130_Env_DANFCE::TF_NFC130_Env_DANFCE(const TelaImpressaoNFCe& dados, QWidget* pai)
    : FormularioBase(QStringLiteral("F_NFC130_Env_DANFCE"), QStringLiteral("DIALOGO_IMPRESSAO"), pai)
    , m_arquivo(dados.arquivoXml)
    , m_statusChamador(dados.statusChamador)
{
    setWindowTitle(QStringLiteral("F_NFC130_Env_DANFCE(Imprime ou envia email do DANFCE)"));
    // 16770790: the light blue of the screen (a Windows colour value, blue in its high byte).
    setStyleSheet(QStringLiteral("TF_NFC130_Env_DANFCE { background-color: #E6E6FF; }"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(vermelho(QStringLiteral("Importante!"), this));
    layout->addWidget(vermelho(QStringLiteral("Termos de uso:"), this));
    layout->addWidget(vermelho(QStringLiteral("(Utilize da barra de rolagem para ler até o final)"), this));
    layout->addWidget(Cria_Memo_Termos(this));
    layout->addWidget(new QLabel(QStringLiteral("Email remetente"), this));
    remetente = new PainelRemetenteEmail(QStringLiteral("&Rementente"), QStringLiteral("Editar Email"), this);
    layout->addWidget(remetente);
    for (const char* linha : { "Opcionalmente, informe aqui o endereço de email seu ou de seu cliente para enviar os",
             "arquivos XML e PDF para uma nova impressão posterior. Você tambêm pode estar ",
             "enviando estes arquivos para seu contador. ex: EndereçoEmail1 ; EndereçoEmail2 ; ..." }) {
        // These literals contain accented letters in UTF-8; reading them as Latin-1 would garble
        // "endereço" and "também".
        auto* l = new QLabel(QString::fromUtf8(linha), this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        layout->addWidget(l);
    }
    layout->addWidget(new QLabel(QStringLiteral("Email destinatário(s)"), this));
    C_Enderecos_Email = new QPlainTextEdit(dados.destinatario, this);
    C_Enderecos_Email->setObjectName(QStringLiteral("C_Enderecos_Email"));
    C_Enderecos_Email->setMaximumHeight(60);
    layout->addWidget(C_Enderecos_Email);
    layout->addWidget(new QLabel(QStringLiteral("Assunto"), this));
    C_Assunto = new QLineEdit(dados.assunto, this);
    C_Assunto->setObjectName(QStringLiteral("C_Assunto"));
    layout->addWidget(C_Assunto);

    auto* botoes = new QHBoxLayout;
    auto* imprimir
        = botao(QStringLiteral("Im&primir - F12"), QStringLiteral("Imprimir - F12"), "Btn_So_Imprimir_DANFE", this);
    auto* visualizar
        = botao(QStringLiteral("Visualizar - F8"), QStringLiteral("Imprimir - F12"), "btnVisualizar", this);
    auto* enviar = botao(QStringLiteral("En&viar"), QStringLiteral("Enviar Email"), "Btn_So_Enviar_XML_PDF", this);
    auto* outro
        = botao(QStringLiteral("Abrir &XML"), QStringLiteral("Escolher Outro XML"), "Btn_Escolher_Outro_XML", this);
    auto* fechar = botao(QStringLiteral("&Fechar - ESC"), QStringLiteral("Fechar - ESC"), "Btn_Fechar", this);
    for (QPushButton* b : { imprimir, visualizar, enviar, outro, fechar })
        botoes->addWidget(b);
    layout->addLayout(botoes);
    connect(imprimir, &QPushButton::clicked, this, &TF_NFC130_Env_DANFCE::Btn_So_Imprimir_DANFEClick);
    connect(visualizar, &QPushButton::clicked, this, &TF_NFC130_Env_DANFCE::btnVisualizarClick);
    connect(enviar, &QPushButton::clicked, this, &TF_NFC130_Env_DANFCE::Btn_So_Enviar_XML_PDFClick);
    connect(outro, &QPushButton::clicked, this, &TF_NFC130_Env_DANFCE::Btn_Escolher_Outro_XMLClick);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
}

bool TF_NFC130_Env_DANFCE::executar(const QString& acao)
{
    // The fields are read at the moment of the action, so what the user typed or chose since the
    // screen opened is what gets used.
    return Imprimir_Enviar_DFX(
        acao, { m_arquivo, m_statusChamador, remetente->item(), C_Enderecos_Email->toPlainText(), C_Assunto->text() });
}

void TF_NFC130_Env_DANFCE::Btn_So_Imprimir_DANFEClick()
{
    // The screen closes after printing whatever executar returns. An exception would skip accept()
    // and leave it open.
    executar(QStringLiteral("IMPRIMIR"));
    accept();
}

void TF_NFC130_Env_DANFCE::btnVisualizarClick()
{
    // A preview leaves the screen open, so the user can still print or send afterwards.
    executar(QStringLiteral("VISUALIZAR"));
}

void TF_NFC130_Env_DANFCE::Btn_So_Enviar_XML_PDFClick()
{
    // The sender is remembered before the attempt, so the choice is kept even when sending fails.
    email::Lembra_Remetente(remetente->item());
    Mostra_TEFAguarde_Simples(QStringLiteral("Enviando email"));
    try {
        executar(QStringLiteral("ENVIAR"));
    } catch (...) {
        Fecha_TEFAguarde();
        throw;
    }
    Fecha_TEFAguarde();
    accept();
}

void TF_NFC130_Env_DANFCE::Btn_Escolher_Outro_XMLClick()
{
    // The branch number is padded to two digits: branch 3 opens "XmlDestinatario_Filial03", while
    // a branch of three digits keeps them all.
    const QString pasta = sessao().sPastaSistema + QStringLiteral("NFe\\Log20\\XmlDestinatario_Filial")
        + QString::number(sessao().iCodigoFilial).rightJustified(2, QLatin1Char('0'));
    const QString escolhido = escolhaArquivo()(pasta);
    // An empty answer means the user cancelled, and the file chosen earlier stays in use.
    if (escolhido.isEmpty())
        return;
    m_arquivo = escolhido;
    ShowMessage(escolhido);
}

bool TF_NFC130_Env_DANFCE::teclasProprias(QKeyEvent* evento)
{
    // The keys call the same handlers as the buttons, so both ways behave alike. True marks the
    // key as handled; false leaves other keys, such as ordinary typing, unclaimed.
    switch (evento->key()) {
    case Qt::Key_F12:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Btn_So_Imprimir_DANFEClick();
        return true;
    case Qt::Key_F8:
        btnVisualizarClick();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

void registrarTelaImpressaoNFCe()
{
    // Until this has run, the printing code does not know this screen. The dialog lives on the
    // stack and exec() blocks until it closes, so it is destroyed before control returns to the
    // code that asked for it.
    definirTelaImpressaoNFCe([](const TelaImpressaoNFCe& dados) {
        TF_NFC130_Env_DANFCE tela(dados, QApplication::activeWindow());
        tela.exec();
    });
}

} // namespace pellurix
