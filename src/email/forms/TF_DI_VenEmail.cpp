/*
 * Exports a sales document or a band report to a file and mails it from a dialog. The constructors
 * only lay out the widgets; the first showing prepares the document, fills in the client's
 * addresses and makes the attachment. From then on BtnGerarAnexoClick is the one place that renews
 * the number, the file, the subject and the body, and both preview and send take the path it
 * leaves in C_Anexo. Sending makes the attachment again first, so the format selected at that
 * moment is the one that goes. The dialog is accepted only when the sending call returns true.
 */
#include "email/forms/TF_DI_VenEmail.h"

#include "email/AnexosEmail.h"
#include "email/EnvioEmail.h"
#include "email/RemetenteEmail.h"
#include "email/forms/AnexoDocumentoEmail.h"
#include "email/forms/ControlesEmail.h"
#include "platform/Relogio.h"
#include "shared/core/Erros.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Acentos.h"
#include "shared/forms/Espera.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// Holds the opener shared by every instance of the screen, returned by reference so that
// definirAberturaArquivo can replace it. While it is empty, the desktop opens the file.
std::function<void(const QString&)>& aberturaArquivo()
{
    static std::function<void(const QString&)> abrir;
    return abrir;
}

// A height of 0 sets no limit, which lets the message box grow with the window. Tab moves to the
// next field instead of typing a tab into the text.
QPlainTextEdit* memo(QWidget* pai, const char* nome, int altura)
{
    auto* m = new QPlainTextEdit(pai);
    m->setObjectName(QString::fromLatin1(nome));
    m->setTabChangesFocus(true);
    if (altura > 0)
        m->setMaximumHeight(altura);
    return m;
}
} // namespace

// Leaves m_relatorio empty; the export then receives a null report and works from the document
// alone.
TF_DI_VenEmail::TF_DI_VenEmail(const TIDDocVenda& documento, const QString& cabecalho, QWidget* pai)
    : FormularioBase(QStringLiteral("F_DI_VenEmail"), QStringLiteral("DIALOGO_IMPRESSAO"), pai)
    , m_documento(documento)
    , m_cabecalho(cabecalho)
{
    montar();
}

// Leaves m_documento at its default and identifies the report by its heading: a title of "  Vendas
// do mês " becomes "Relatório: Vendas do mês".
TF_DI_VenEmail::TF_DI_VenEmail(RelatorioBandas relatorio, const QString& titulo, QWidget* pai)
    : FormularioBase(QStringLiteral("F_DI_VenEmail"), QStringLiteral("DIALOGO_IMPRESSAO"), pai)
    , m_cabecalho(QStringLiteral("Relatório: ") + titulo.trimmed())
    , m_relatorio(std::move(relatorio))
{
    montar();
}

// The opener outlives the screen that uses it, so whoever sets one must pass an empty function
// afterwards to return to the desktop's program.
void TF_DI_VenEmail::definirAberturaArquivo(std::function<void(const QString&)> abrir)
{
    aberturaArquivo() = std::move(abrir);
}

void TF_DI_VenEmail::montar()
{
    setWindowTitle(QStringLiteral("Enviar e-mail (F_DI_VenEmail)"));
    email::Pasta_Enviados_Local();
    auto* raiz = new QVBoxLayout(this);
    P_Pedido = new QLabel(m_cabecalho, this);
    P_Pedido->setObjectName(QStringLiteral("P_Pedido"));
    P_Pedido->setFrameShape(QFrame::Panel);
    QFont negrito = P_Pedido->font();
    negrito.setBold(true);
    P_Pedido->setFont(negrito);
    raiz->addWidget(P_Pedido);

    auto* grade = new QGridLayout;
    int linha = 0;
    // Puts the label in column 0 of the current row. The row number is captured by reference and
    // advances only when the field is added (linha++), so each label has to be placed before its
    // field.
    const auto rotulo = [&](const QString& texto) { grade->addWidget(new QLabel(texto, this), linha, 0); };
    rotulo(QStringLiteral("Tipo do arquivo"));
    // The formats by name only: which program opens them is the recipient's business.
    C_TipoArquivo = new QComboBox(this);
    C_TipoArquivo->setObjectName(QStringLiteral("C_TipoArquivo"));
    C_TipoArquivo->addItems(email::Formatos_Anexo_Email());
    grade->addWidget(C_TipoArquivo, linha++, 1);
    rotulo(QStringLiteral("Email do(s)\ndestinatário(s)"));
    C_Destinatario = memo(this, "C_Destinatario", 60);
    grade->addWidget(C_Destinatario, linha++, 1);
    rotulo(QStringLiteral("Email remetente"));
    remetente = new PainelRemetenteEmail(QStringLiteral("&Rementente"),
        QStringLiteral("Permite alterar, excluir ou incluir\nnovos emails do REMETENTE."), this);
    grade->addWidget(remetente, linha++, 1);
    rotulo(QStringLiteral("Anexo(s)"));
    // The screen sends the file it made, and only that one.
    C_Anexo = memo(this, "C_Anexo", 45);
    C_Anexo->setReadOnly(true);
    grade->addWidget(C_Anexo, linha++, 1);
    rotulo(QStringLiteral("Assunto"));
    C_Assunto = new QLineEdit(this);
    C_Assunto->setObjectName(QStringLiteral("C_Assunto"));
    grade->addWidget(C_Assunto, linha++, 1);
    rotulo(QStringLiteral("Mensagem"));
    C_MensagemEmail = memo(this, "C_MensagemEmail", 0);
    grade->addWidget(C_MensagemEmail, linha++, 1);
    rotulo(QStringLiteral("Enviar como:"));
    auto* enviarComo = new QHBoxLayout;
    C_Enviar = new QComboBox(this);
    C_Enviar->setObjectName(QStringLiteral("C_Enviar"));
    C_Enviar->addItems({ QStringLiteral("Enviar como anexo"), QStringLiteral("Enviar como link") });
    // Stays on its first item, "Enviar como anexo"; BtnEnviarClick hands over the file path
    // without reading this box.
    C_Enviar->setEnabled(false);
    enviarComo->addWidget(C_Enviar);
    enviarComo->addWidget(new QLabel(QStringLiteral("Para anexos grandes, é recomendável enviar como link."), this));
    grade->addLayout(enviarComo, linha++, 1);
    raiz->addLayout(grade, 1);

    auto* importante = new QLabel(QStringLiteral("Importante!"), this);
    importante->setFont(negrito);
    raiz->addWidget(importante);
    raiz->addWidget(new QLabel(QStringLiteral("Termos de uso:"), this));
    raiz->addWidget(new QLabel(QStringLiteral("(Utilize da barra de rolagem para ler até o final)"), this));
    Memo = Cria_Memo_Termos(this);
    Memo->setMaximumHeight(90);
    raiz->addWidget(Memo);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnVisualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    BtnVisualizar->setToolTip(QStringLiteral("Visualizar Anexo - F8"));
    BtnEnviar = new QPushButton(QStringLiteral("Env&iar"), this);
    BtnEnviar->setToolTip(QStringLiteral("Enviar Email - F9"));
    BtnCancelar = new QPushButton(QStringLiteral("Cance&lar"), this);
    BtnCancelar->setToolTip(QStringLiteral("Cancelar operação - Esc"));
    for (QPushButton* b : { BtnVisualizar, BtnEnviar, BtnCancelar })
        botoes->addWidget(b);
    raiz->addLayout(botoes);
    connect(BtnVisualizar, &QPushButton::clicked, this, &TF_DI_VenEmail::BtnVisualizarClick);
    connect(BtnEnviar, &QPushButton::clicked, this, &TF_DI_VenEmail::BtnEnviarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The activated signal comes only from the user's choice, not from setCurrentIndex. That is
    // why preparar can reset the format without making the file twice, and why code that sets the
    // index must call BtnGerarAnexoClick itself.
    connect(C_TipoArquivo, &QComboBox::activated, this, [this] { BtnGerarAnexoClick(); });
    resize(640, 640);
}

// A dialog can be shown more than once, but the preparation runs only the first time, so a later
// showing keeps what the user typed. The flag is set before preparar, so a show event arriving
// during that work cannot start it again.
void TF_DI_VenEmail::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    if (!m_preparado) {
        m_preparado = true;
        preparar();
    }
}

// m_doc must be filled first: the window title, the client's addresses and the attachment are all
// derived from it.
void TF_DI_VenEmail::preparar()
{
    m_doc = email::Prepara_Documento_Email(m_documento, m_cabecalho);
    m_numero = m_doc.numero;
    setWindowTitle(m_doc.tituloJanela);
    C_TipoArquivo->setCurrentIndex(0);
    C_Destinatario->setPlainText(email::Destinatarios_Cliente(m_doc.cliente).join(QLatin1Char('\n')));
    BtnGerarAnexoClick();
}

// Gives the path, not proof of a file: it is filled in even when the export failed, so callers
// check that the file exists. It is empty until the first attachment has been attempted.
QString TF_DI_VenEmail::anexo() const
{
    const QStringList linhas = C_Anexo->toPlainText().split(QLatin1Char('\n'));
    return linhas.isEmpty() ? QString() : linhas.first().trimmed();
}

// Takes the number from the document and the current time, so a report can get a new file name on
// each run. Whatever stood in the subject, attachment and body boxes is replaced.
void TF_DI_VenEmail::BtnGerarAnexoClick()
{
    Mostra_TEFAguarde(QStringLiteral("Aguarde, gerando anexo..."));
    // The destructor closes the waiting window however the method ends, even if something other
    // than a std::exception passes through.
    struct Fecha {
        ~Fecha() { Fecha_TEFAguarde(); }
    } fecha;
    m_numero = email::Numero_Anexo_Email(m_doc, plataforma::agora());
    const QString formato = C_TipoArquivo->currentText();
    const QString destino = email::Arquivo_Anexo_Email(m_doc, m_numero, formato);
    try {
        // A null report tells the export that this is a sales document; otherwise it gets a
        // pointer into m_relatorio, valid as long as the screen lives.
        Gera_Arquivo_Anexo(m_doc, formato, m_relatorio ? &*m_relatorio : nullptr, destino);
    } catch (const std::exception& erro) {
        // What stopped the export is told; the missing file is told when it is wanted.
        ExibeMsg(textoDoErro(erro), QStringLiteral("ERRO ANEXO DO EMAIL"), MsgErro);
    }
    C_Assunto->setText(email::Assunto_Documento_Email(m_doc, m_numero));
    C_Anexo->setPlainText(destino);
    C_MensagemEmail->setPlainText(email::Corpo_Documento_Email(m_doc).join(QLatin1Char('\n')));
}

void TF_DI_VenEmail::BtnVisualizarClick()
{
    const QString arquivo = anexo();
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo)) {
        email::Avisa_Anexo_Nao_Gerado(m_doc, m_numero, false);
        return;
    }
    if (aberturaArquivo())
        aberturaArquivo()(arquivo);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
}

void TF_DI_VenEmail::BtnEnviarClick()
{
    // Read before BtnGerarAnexoClick, which rewrites the message box; read later, the text the
    // user added would be lost.
    QString corpo = C_MensagemEmail->toPlainText();
    // The sender is remembered before the attempt, so the choice is kept even when the send fails.
    email::Lembra_Remetente(remetente->item());
    const QString destinatarios = email::Junta_Destinatarios(C_Destinatario->toPlainText().split(QLatin1Char('\n')));
    const bool semAcentos = email::Pergunta_Remover_Acentos(destinatarios);
    BtnGerarAnexoClick();
    QString assunto = C_Assunto->text();
    const QString arquivo = anexo();
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo)) {
        email::Avisa_Anexo_Nao_Gerado(m_doc, m_numero, true);
        return;
    }
    // Accents are taken out of the subject and the body only; the attachment and its name stay as
    // they are.
    if (semAcentos) {
        assunto = Retira_Acentos(assunto);
        corpo = Retira_Acentos(corpo);
    }
    // The bar is the separator of the attachment list. Empty pieces are dropped when the list is
    // split, so the trailing one adds no second attachment.
    if (!email::Envia_Email_Pela_Conta(destinatarios, corpo, assunto, arquivo + QLatin1Char('|'), remetente->conta())) {
        email::Avisa_Email_Nao_Enviado(m_doc, m_numero);
        // Returning without accept keeps the screen open, so the user can choose another sender
        // and try again.
        return;
    }
    accept();
}

// True means the key was used here. F7 has no button on the screen, so this is its only way in
// besides the format box.
bool TF_DI_VenEmail::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F7:
        BtnGerarAnexoClick();
        return true;
    case Qt::Key_F8:
        BtnVisualizarClick();
        return true;
    case Qt::Key_F9:
        BtnEnviarClick();
        return true;
    default:
        return false;
    }
}

} // namespace pellurix
