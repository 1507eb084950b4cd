/*
 * Edits the sender accounts, one tab each, behind a technician check. The first show runs
 * Abertura, which locks the screen, asks for the authorisation and then either loads the accounts
 * or queues the closing. Loading goes through mostrar and every save reads back through
 * contaNaTela, both on the same `abas` entries, while checking and storing belong to the email
 * namespace. Account numbers run from 1 and array and tab indexes from 0, so each crossing
 * subtracts one. Leaving the screen empties the text fields.
 */
#include "email/forms/TF_Config_Emails.h"

#include "shared/dialogos/EditRegras.h"
#include "shared/forms/AbasSkin.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/AutorizacaoTecnica.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// Shared by the text fields of a tab except the port, which has a mask instead.
constexpr int kLimiteCampo = 137;
const QString kMascaraPorta = QStringLiteral("999999;1; ");

// Keeps object names distinct between tabs: account 3 gives "_3", so its host field is
// "C_EndDNS_3".
QString sufixo(int conta)
{
    return QLatin1Char('_') + QString::number(conta);
}
} // namespace

TF_Config_Emails::TF_Config_Emails(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Config_Emails"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Configurar Emails (F_Config_Emails)"));
    auto* raiz = new QVBoxLayout(this);
    for (const char* linha : { "Você agora pode ter 5 opções de e-mails remetente diferentes. Caso seja necessário "
                               "mudar de remetente quando",
             "um e-mail de pedido / NF ou outro documento não chegar ao destinatário ou der algum erro inesperado." }) {
        auto* rotulo = new QLabel(QString::fromUtf8(linha), this);
        QFont fonte = rotulo->font();
        fonte.setBold(true);
        rotulo->setFont(fonte);
        rotulo->setWordWrap(true); // a narrow screen shows the whole lines
        raiz->addWidget(rotulo);
    }
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Tabs are added in account order, so account n sits at tab index n - 1; b_gravarClick relies
    // on this to bring an account forward.
    for (int n = 1; n <= email::kContasEmail; ++n)
        PageControl->addTab(criarAba(n), QStringLiteral("Editar configuração do Email ") + QString::number(n));
    Desenha_Abas_Skin(PageControl);
    PageControl->setCurrentIndex(0); // the first account, the one every sending uses by default
    raiz->addWidget(PageControl, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    b_gravar = new QPushButton(QStringLiteral("&Gravar"), this);
    b_gravar->setToolTip(QStringLiteral("Gravar Email´s"));
    b_cancelar = new QPushButton(QStringLiteral("Cance&lar"), this);
    b_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    for (QPushButton* b : { b_gravar, b_cancelar, b_fechar }) {
        // Without this, Enter in a text field could press one of the dialog's buttons.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    raiz->addLayout(botoes);
    connect(b_gravar, &QPushButton::clicked, this, &TF_Config_Emails::b_gravarClick);
    connect(b_cancelar, &QPushButton::clicked, this, &TF_Config_Emails::b_cancelarClick);
    connect(b_fechar, &QPushButton::clicked, this, &TF_Config_Emails::b_fecharClick);
}

// Builds the page of one account and stores its widgets in `abas`. The pointers there do not own
// anything: the widgets belong to their Qt parents. `conta` must be from 1 to kContasEmail, as it
// indexes the array directly.
QWidget* TF_Config_Emails::criarAba(int conta)
{
    Aba& a = abas[size_t(conta - 1)];
    auto* pagina = new QWidget(this);
    auto* layout = new QVBoxLayout(pagina);
    auto* origem = new QFormLayout;
    const auto nomear
        = [conta](QWidget* w, const char* nome) { w->setObjectName(QString::fromLatin1(nome) + sufixo(conta)); };
    a.C_EmailEmpresa = new TEditRegras(pagina);
    a.C_EmailEmpresa->definirCaixa(CaixaEdit::Minusculas);
    nomear(a.C_EmailEmpresa, "C_EmailEmpresa");
    a.C_NomeExibicao = new QLineEdit(pagina);
    a.C_NomeExibicao->setToolTip(QStringLiteral("Exemplo: SUA EMPRESA TESTE LTDA"));
    nomear(a.C_NomeExibicao, "C_NomeExibicao");
    origem->addRow(QStringLiteral("Conta de Email (profissional) de Origem"), a.C_EmailEmpresa);
    origem->addRow(QStringLiteral("Nome de exibição da conta de origem"), a.C_NomeExibicao);
    layout->addLayout(origem);

    auto* grupo = new QGroupBox(
        QStringLiteral("Servidor SMTP da conta de origem (IMPORTANTE: Usado para envio de emails)"), pagina);
    auto* smtp = new QFormLayout(grupo);
    a.C_EndDNS = new TEditRegras(grupo);
    a.C_EndDNS->definirCaixa(CaixaEdit::Minusculas);
    nomear(a.C_EndDNS, "C_EndDNS");
    a.C_NomeContaSMPT = new QLineEdit(grupo);
    nomear(a.C_NomeContaSMPT, "C_NomeContaSMPT");
    a.C_SenhaContaSMPT = new QLineEdit(grupo);
    a.C_SenhaContaSMPT->setEchoMode(QLineEdit::Password);
    nomear(a.C_SenhaContaSMPT, "C_SenhaContaSMPT");
    a.C_PortaSMPT = new TEditRegras(grupo);
    a.C_PortaSMPT->definirMascara(kMascaraPorta);
    a.C_PortaSMPT->setToolTip(QStringLiteral("Padrão da porta é 587"));
    nomear(a.C_PortaSMPT, "C_PortaSMPT");
    // The casts give the braced list a single element type; without them it would mix TEditRegras
    // and QLineEdit pointers and not compile.
    for (QLineEdit* e : { static_cast<QLineEdit*>(a.C_EmailEmpresa), a.C_NomeExibicao,
             static_cast<QLineEdit*>(a.C_EndDNS), a.C_NomeContaSMPT, a.C_SenhaContaSMPT })
        e->setMaxLength(kLimiteCampo);
    a.chkUsaTLSSSL = new QCheckBox(QStringLiteral("Usa TLS/SSL?"), grupo);
    nomear(a.chkUsaTLSSSL, "chkUsaTLSSSL");
    smtp->addRow(QStringLiteral("Endereço SMTP (Host) da conta de origem"), a.C_EndDNS);
    smtp->addRow(QStringLiteral("Nome de Usuário SMTP da conta de origem"), a.C_NomeContaSMPT);
    smtp->addRow(QStringLiteral("Senha STMP da conta de origem"), a.C_SenhaContaSMPT);
    smtp->addRow(QStringLiteral("Porta SMTP da conta de origem (Ex: 587)"), a.C_PortaSMPT);
    smtp->addRow(a.chkUsaTLSSSL);
    layout->addWidget(grupo);

    a.b_TodasFiliais = new QPushButton(QStringLiteral("P/ Todas Filiais"), pagina);
    a.b_TodasFiliais->setToolTip(QStringLiteral("Aplica essas configurações deste email para todas filiais"));
    a.b_TodasFiliais->setAutoDefault(false);
    nomear(a.b_TodasFiliais, "b_TodasFiliais");
    // `conta` is captured by value because the click comes long after this method has returned.
    connect(a.b_TodasFiliais, &QPushButton::clicked, this,
        [this, conta] { Grava_Conta_Todas_Filiais(QString::number(conta)); });
    layout->addWidget(a.b_TodasFiliais, 0, Qt::AlignRight);
    layout->addStretch();
    return pagina;
}

// Runs on the first show and again after a confirmed cancel, so it resets both flags rather than
// counting on their initial values.
void TF_Config_Emails::Abertura()
{
    m_desbloqueada = false;
    m_fecharPendente = false;
    // Locked before the warning and the authorisation, so nothing can be edited or saved while
    // those are open.
    PageControl->setEnabled(false);
    b_gravar->setEnabled(false);
    b_cancelar->setEnabled(false);
    ExibeMsg(QStringLiteral("Esta tela é para inserir emails do fabricante deste Software.|Nunca insira email próprio "
                            "do usuário do sistema.|Não nos responsabilizamos nem damos suporte a problemas de emails "
                            "quando o email não for próprio nosso."),
        QStringLiteral("E-MAIL"), MsgAviso);
    // Exactly one of the two flags ends up set: the screen is either unlocked or due to close.
    if (Pede_Autorizacao_Tecnica(QStringLiteral("CONFIGURAÇÃO DE REMETENTE DE EMAIL")))
        m_desbloqueada = true;
    else
        m_fecharPendente = true;
    PageControl->setEnabled(m_desbloqueada);
    b_gravar->setEnabled(m_desbloqueada);
    b_cancelar->setEnabled(m_desbloqueada);
    // A refusal also empties the fields, which matters when the screen was loaded earlier and a
    // cancel brought it back here.
    if (m_desbloqueada)
        Carrega_Contas();
    else
        limparCampos();
    // Closed once the event loop runs again, as the screen's own posted message did.
    QMetaObject::invokeMethod(this, &TF_Config_Emails::fecharSePendente, Qt::QueuedConnection);
}

// Abertura queues this call in both cases, and the flag decides when it runs. The delay lets a
// refusal during the first show finish that event before the dialog is rejected.
void TF_Config_Emails::fecharSePendente()
{
    if (m_fecharPendente)
        b_fecharClick();
}

// Fills one tab from stored data, overwriting whatever was typed there.
void TF_Config_Emails::mostrar(int conta, const email::ContaEmail& c)
{
    Aba& a = abas[size_t(conta - 1)];
    a.C_EmailEmpresa->setText(c.endereco);
    a.C_NomeExibicao->setText(c.nomeExibicao);
    a.C_EndDNS->setText(c.host);
    a.C_NomeContaSMPT->setText(c.usuario);
    // The password itself is not put on screen; the placeholder tells that one is stored, and
    // `senhaGuardada` keeps that fact for contaNaTela.
    a.C_SenhaContaSMPT->clear();
    a.senhaGuardada = c.senhaGuardada;
    a.C_SenhaContaSMPT->setPlaceholderText(
        c.senhaGuardada ? QStringLiteral("senha gravada (em branco: mantém a atual)") : QString());
    a.C_PortaSMPT->setText(c.porta);
    a.chkUsaTLSSSL->setChecked(c.tls);
}

void TF_Config_Emails::Carrega_Contas()
{
    const email::ContasEmail contas = email::Carrega_Contas();
    for (int n = 1; n <= email::kContasEmail; ++n)
        mostrar(n, contas[size_t(n - 1)]);
}

// Collects the tab as it stands, saved or not. `senhaGuardada` goes along with the typed password,
// so an empty `senha` can be told apart from an account that has no password stored.
email::ContaEmail TF_Config_Emails::contaNaTela(int conta) const
{
    const Aba& a = abas[size_t(conta - 1)];
    email::ContaEmail c;
    c.endereco = a.C_EmailEmpresa->text();
    c.nomeExibicao = a.C_NomeExibicao->text();
    c.host = a.C_EndDNS->text();
    c.usuario = a.C_NomeContaSMPT->text();
    c.senha = a.C_SenhaContaSMPT->text();
    // The port field is masked, so its value is read through textoSistema() and not text() as in
    // the others.
    c.porta = a.C_PortaSMPT->textoSistema();
    c.tls = a.chkUsaTLSSSL->isChecked();
    c.senhaGuardada = a.senhaGuardada;
    return c;
}

// `conta` is the account number as text: "3" becomes 3 and reads abas[2]. It must be a number from
// 1 to 5, since text that is not a number converts to 0 and would index outside the array.
bool TF_Config_Emails::Conta_Preenchida(const QString& conta) const
{
    return email::Conta_Preenchida(contaNaTela(conta.toInt()));
}

void TF_Config_Emails::b_gravarClick()
{
    // F12 gets here without passing through the disabled button, so the lock is checked again.
    if (!m_desbloqueada)
        return;
    if (ExibeMsg(QStringLiteral("Deseja Gravar Alterações?"), QStringLiteral("CONFIGURAÇÃO DO EMAIL´S"), MsgPergunta)
        != RespSim)
        return;
    email::ContasEmail contas;
    // All the accounts are collected, not just the one on the visible tab.
    for (int n = 1; n <= email::kContasEmail; ++n)
        contas[size_t(n - 1)] = contaNaTela(n);
    // The callback receives an account number and shows its tab: account 4 selects index 3.
    email::Grava_Contas(contas, [this](int conta) { PageControl->setCurrentIndex(conta - 1); });
}

// Takes what is on the tab now, including changes not yet saved with the save button. Does nothing
// while the screen is locked.
void TF_Config_Emails::Grava_Conta_Todas_Filiais(const QString& conta)
{
    if (m_desbloqueada)
        email::Grava_Conta_Todas_Filiais(conta, contaNaTela(conta.toInt()));
}

// A yes goes through the whole opening again, authorisation included, and the reload then replaces
// the typed changes with the stored values.
void TF_Config_Emails::b_cancelarClick()
{
    if (ExibeMsg(QStringLiteral("Deseja cancelar possíveis alterações dos Email´s?"), QStringLiteral("CANCELAR EDIÇÃO"),
            MsgPergunta)
        == RespSim)
        Abertura();
}

// Empties the text fields of every tab, typed passwords among them. The TLS box, the placeholder
// and `senhaGuardada` stay as they were until mostrar sets them again.
void TF_Config_Emails::limparCampos()
{
    for (Aba& a : abas) {
        for (QLineEdit* e :
            { static_cast<QLineEdit*>(a.C_EmailEmpresa), a.C_NomeExibicao, static_cast<QLineEdit*>(a.C_EndDNS),
                a.C_NomeContaSMPT, a.C_SenhaContaSMPT, static_cast<QLineEdit*>(a.C_PortaSMPT) })
            e->clear();
    }
}

// Emptied before the dialog is rejected, so no typed password stays in the widgets of a closed
// screen.
void TF_Config_Emails::b_fecharClick()
{
    limparCampos();
    reject();
}

// Returns true for the two keys handled here. Escape takes the same path as the close button, so
// the fields are emptied, and F12 takes that of the save button with its question.
bool TF_Config_Emails::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        b_fecharClick();
        return true;
    }
    if (evento->key() == Qt::Key_F12) {
        b_gravarClick();
        return true;
    }
    return false;
}

void TF_Config_Emails::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    // A dialog can be shown more than once, but the opening belongs to the first show. The flag is
    // set before the call so that another show event during its messages does not start it again.
    if (!m_aberta) {
        m_aberta = true;
        Abertura();
    }
}

// Closing the window from its title bar does not pass through b_fecharClick, so the fields are
// emptied here as well.
void TF_Config_Emails::closeEvent(QCloseEvent* evento)
{
    limparCampos();
    FormularioBase::closeEvent(evento);
}

// Each call builds a new screen, so the authorisation is asked for at every opening.
void Abre_Config_Emails()
{
    TF_Config_Emails tela;
    tela.exec();
}

} // namespace pellurix
