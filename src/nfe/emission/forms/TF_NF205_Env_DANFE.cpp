/*
 * Builds the DANFE window around a TelaDANFE and registers it, with the send-mode dialog, as
 * callbacks of the emission steps. Before printing, previewing or mailing, tela() copies the
 * controls into m_tela, so the nfe routines work on what the screen shows. The registered callback
 * takes the caller's state in, runs the window modally and writes the state back when it closes.
 */
#include "nfe/emission/forms/TF_NF205_Env_DANFE.h"

#include "email/forms/ControlesEmail.h"
#include "nfe/emission/GerenciadorNFeAcoes.h"
#include "nfe/emission/HospedeEmissaoNFe.h"
#include "nfe/emission/forms/TF_NF999_ModoOperacaoEnvio.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/VariaveisGlobais.h"
#include "shared/forms/Espera.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// The wait window closes whatever the action does.
struct Aguarde {
    explicit Aguarde(const QString& texto) { Mostra_TEFAguarde_Simples(texto); }
    ~Aguarde() { Fecha_TEFAguarde(); }
    // A copy would close the wait window a second time from its own destructor, so copying is
    // barred.
    Aguarde(const Aguarde&) = delete;
    Aguarde& operator=(const Aguarde&) = delete;
};
} // namespace

// Takes the state by value and keeps its own copy, so the caller's object is untouched while the
// window is open. A tag of 1 turns the window into the DANFCE one, with another title and without
// the layout choice.
TF_NF205_Env_DANFE::TF_NF205_Env_DANFE(nfe::TelaDANFE tela, QWidget* pai)
    : FormularioBase(QStringLiteral("F_NF205_Env_DANFE"), QStringLiteral("CADASTRO"), pai)
    , m_tela(std::move(tela))
{
    const bool danfce = m_tela.tag == 1;
    setWindowTitle(danfce ? QStringLiteral("F_Danfe (Imprime ou envia email do DANFCE)")
                          : QStringLiteral("NF205_Env_DANFE (Imprime ou envia email do DANFE)"));
    auto* raiz = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    // The row counter advances with the widget in column 1: a label in column 0 uses the current
    // value and the field beside it then increments it. A new row has to keep this order, or its
    // label and field end up on different rows.
    int linha = 0;
    grade->addWidget(new QLabel(QStringLiteral("Remetente"), this), linha, 0);
    remetente = new PainelRemetenteEmail(
        QStringLiteral("&Remetente"), QStringLiteral("Permite Editar / Incluir\ncontas de email remetente"), this);
    grade->addWidget(remetente, linha++, 1);
    grade->addWidget(
new QLabel(m_tela.politica.danfeRotuloDestinatarios, this), linha++, 1);
    C_Enderecos_Email = new QPlainTextEdit(m_tela.enderecos, this);
    C_Enderecos_Email->setObjectName(QStringLiteral("C_Enderecos_Email"));
    C_Enderecos_Email->setTabChangesFocus(true);
    C_Enderecos_Email->setMaximumHeight(60);
    grade->addWidget(C_Enderecos_Email, linha++, 1);
    grade->addWidget(new QLabel(QStringLiteral("Assunto"), this), linha, 0);
    C_Assunto = new QLineEdit(m_tela.assunto, this);
    C_Assunto->setObjectName(QStringLiteral("C_Assunto"));
    grade->addWidget(C_Assunto, linha++, 1);
    grade->addWidget(new QLabel(QStringLiteral("Enviar arquivo como:"), this), linha, 0);
    auto* enviar = new QHBoxLayout;
    C_Enviar = new QComboBox(this);
    C_Enviar->setObjectName(QStringLiteral("C_Enviar"));
    // The order matters: tela() takes index 1, the second entry, as sending by link.
    C_Enviar->addItems({ QStringLiteral("Enviar como anexo"), QStringLiteral("Enviar como link") });
    enviar->addWidget(C_Enviar);
    enviar->addWidget(new QLabel(QStringLiteral("Para anexos grandes, é recomendável enviar como link."), this));
    grade->addLayout(enviar, linha++, 1);
    raiz->addLayout(grade);
    raiz->addWidget(new QLabel(QStringLiteral("Termos de uso:"), this));
    Memo = Cria_Memo_Termos(this);
    Memo->setMaximumHeight(90);
    raiz->addWidget(Memo);
    cb_UsarRtmDanfeTradicional = new QCheckBox(QStringLiteral("Usar lay-out do DANFE tradicional"), this);
    cb_UsarRtmDanfeTradicional->setObjectName(QStringLiteral("cb_UsarRtmDanfeTradicional"));
    // For a DANFCE the box is hidden even if the policy allows the choice. tela() still reads it,
    // and it starts unchecked.
    cb_UsarRtmDanfeTradicional->setVisible(!danfce && m_tela.politica.danfeEscolheLayout);
    raiz->addWidget(cb_UsarRtmDanfeTradicional);

    auto* botoes = new QHBoxLayout;
    // b refers to the member pointer itself, so each call fills the member; the connections below
    // need that done first.
    const auto botao = [&](QPushButton*& b, const char* nome, const QString& texto, const QString& dica) {
        b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setToolTip(dica);
        botoes->addWidget(b);
    };
    botao(Btn_So_Imprimir_DANFE, "Btn_So_Imprimir_DANFE", QStringLiteral("Imprimir"), QStringLiteral("Imprimir - F12"));
    botao(SpeedButton1, "SpeedButton1", QStringLiteral("Visualizar"), QStringLiteral("Visualizar - F8"));
    botao(Btn_So_Enviar_XML_PDF, "Btn_So_Enviar_XML_PDF", QStringLiteral("En&viar"),
        QStringLiteral("Enviar Email da NFe (PDF e XML)"));
    botao(Btn_Escolher_Outro_XML, "Btn_Escolher_Outro_XML", QStringLiteral("Abrir &XML"),
        QStringLiteral("Escolher Outro XML"));
    botoes->addStretch();
    botao(Btn_Fechar, "Btn_Fechar", QStringLiteral("&Fechar"), QStringLiteral("Fechar - ESC"));
    raiz->addLayout(botoes);
    connect(Btn_So_Imprimir_DANFE, &QPushButton::clicked, this, &TF_NF205_Env_DANFE::Btn_So_Imprimir_DANFEClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TF_NF205_Env_DANFE::SpeedButton1Click);
    connect(Btn_So_Enviar_XML_PDF, &QPushButton::clicked, this, &TF_NF205_Env_DANFE::Btn_So_Enviar_XML_PDFClick);
    connect(Btn_Escolher_Outro_XML, &QPushButton::clicked, this, &TF_NF205_Env_DANFE::Btn_Escolher_Outro_XMLClick);
    connect(Btn_Fechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Refreshes the fields bound to controls and returns the member itself, not a copy. The others,
// such as sArquivoXML and sModoImpressao, keep their values. Call it again after the user may have
// edited something, since m_tela does not follow the controls by itself.
nfe::TelaDANFE& TF_NF205_Env_DANFE::tela()
{
    m_tela.remetente = remetente->item();
    m_tela.enderecos = C_Enderecos_Email->toPlainText();
    m_tela.assunto = C_Assunto->text();
    m_tela.enviarComoLink = C_Enviar->currentIndex() == 1;
    m_tela.layoutTradicional = cb_UsarRtmDanfeTradicional->isChecked();
    return m_tela;
}

// Shared by print and preview, which differ only in the action text. The mirror of a note outside
// the NFS-e mode gets a wait message and a disabled print button while it is made; other cases go
// straight to Botao_Imprimir.
void TF_NF205_Env_DANFE::imprimir(const QString& acao)
{
    nfe::TelaDANFE& t = tela();
    if (!t.bModoNFSe && t.sModoImpressao == QLatin1String("ESPELHO")) {
        // Lives to the end of this block, so the wait window closes after the button is enabled
        // again.
        const Aguarde aguarde(
            QStringLiteral("Gerando Espelho da NF-e para visualização/impressão. Aguarde por favor."));
        Btn_So_Imprimir_DANFE->setEnabled(false);
        nfe::Botao_Imprimir(t, acao);
        Btn_So_Imprimir_DANFE->setEnabled(true);
        return;
    }
    nfe::Botao_Imprimir(t, acao);
}

void TF_NF205_Env_DANFE::Btn_So_Imprimir_DANFEClick()
{
    imprimir(QStringLiteral("IMPRIMIR"));
}

void TF_NF205_Env_DANFE::SpeedButton1Click()
{
    imprimir(QStringLiteral("VISUALIZAR"));
}

void TF_NF205_Env_DANFE::Btn_So_Enviar_XML_PDFClick()
{
    nfe::TelaDANFE& t = tela();
    const Aguarde aguarde(t.sModoImpressao == QLatin1String("ESPELHO")
            ? QStringLiteral("Gerando Espelho da NF-e para envio por email. Aguarde por favor.")
            : QStringLiteral("Enviando email"));
    // A disabled button ignores clicks, so a second click during the sending does not start
    // another mailing.
    Btn_So_Enviar_XML_PDF->setEnabled(false);
    nfe::Botao_Enviar(t);
    Btn_So_Enviar_XML_PDF->setEnabled(true);
}

void TF_NF205_Env_DANFE::Btn_Escolher_Outro_XMLClick()
{
    // An empty answer means that no file was chosen, and the previous one stays in use.
    const QString arquivo = nfe::Escolhe_XML_NFe(pastasFiscais().sPastaXmlNFe);
    if (arquivo.isEmpty())
        return;
    // Written straight into m_tela: tela() does not overwrite this field, so the chosen file holds
    // for the next print or mailing.
    m_tela.sArquivoXML = arquivo;
    ShowMessage(arquivo);
}

// F12 and F8 call the same methods as the buttons whose tooltips name them; keys not listed go on
// to the base form.
bool TF_NF205_Env_DANFE::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F12:
        Btn_So_Imprimir_DANFEClick();
        return true;
    case Qt::Key_F8:
        SpeedButton1Click();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return FormularioBase::teclasProprias(evento);
    }
}

// The emission steps reach these windows only through the callbacks set here. The lambdas capture
// nothing, so they stay valid after this function returns.
void registrarTelasEmissaoNFe()
{
    // The state is copied back however the window was closed, so edits and a newly chosen XML
    // reach the caller even after Esc. activeWindow() may be null, and the dialog then opens
    // without a parent.
    nfe::definirTelaDANFE([](nfe::TelaDANFE& tela) {
        TF_NF205_Env_DANFE tela205(tela, QApplication::activeWindow());
        tela205.exec();
        tela = tela205.tela();
    });
    // The mode is read from the dialog after it closes; the result of exec is not looked at.
    nfe::definirDialogoModoOperacaoNFe([] {
        TF_NF999_ModoOperacaoEnvio dialogo(QApplication::activeWindow());
        dialogo.exec();
        return dialogo.modo();
    });
}

} // namespace pellurix
