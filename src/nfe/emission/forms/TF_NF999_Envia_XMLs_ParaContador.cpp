/*
 * Collects a period, recipients and a sender, then either prints the DANFEs of that period or
 * hands the XML files over for mailing. The constructor builds the window, with radio groups whose
 * button ids carry the choices. BtnOKClick validates the input, gathers period, folders and
 * company data, and branches on the selected mode. Failed checks leave the window open with its
 * input; printing closes it afterwards, and mailing closes it only on success.
 */
#include "nfe/emission/forms/TF_NF999_Envia_XMLs_ParaContador.h"

#include "config/ConfigNFE_DFX.h"
#include "dfe/nfe/componente/DfxNFe.h"
#include "email/AjustesEmail.h"
#include "email/RemetenteEmail.h"
#include "email/forms/ComboContasEmail.h"
#include "email/forms/TF_Config_Emails.h"
#include "nfe/emission/EntregaXmlContador.h"
#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/texto/Texto.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace pellurix {

namespace {

const QString kTituloContador = QStringLiteral("Envio de email para o contador");

// Lays the options out row by row and gives each button its list index as id. With three columns,
// option 3 goes to row 3 / 3 = 1, column 3 % 3 = 0. BtnOKClick depends on these ids, so reordering
// the texts changes what a choice means. marcada is the index checked at the start.
QButtonGroup* grupo(QGroupBox* caixa, const QStringList& opcoes, int colunas, int marcada)
{
    auto* grade = new QGridLayout(caixa);
    auto* g = new QButtonGroup(caixa);
    for (int i = 0; i < opcoes.size(); ++i) {
        auto* b = new QRadioButton(opcoes.at(i), caixa);
        b->setChecked(i == marcada);
        g->addButton(b, i);
        grade->addWidget(b, i / colunas, i % colunas);
    }
    return g;
}

QLineEdit* campoData(const QString& nome, QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    Definir_Mascara(e, QStringLiteral("99/99/9999;_"));
    e->setMaximumWidth(120);
    return e;
}

} // namespace

TF_NF999_Envia_XMLs_ParaContador::TF_NF999_Envia_XMLs_ParaContador(QWidget* pai)
    : FormularioBase(QStringLiteral("F_ImprimirEnviar_Varias_NFs"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("(F_ImprimirEnviar_Varias_NFs) - Imprime várias NFs / Envia vários XMLs de NFs"));
    auto* v = new QVBoxLayout(this);
    auto* modo = new QGroupBox(QStringLiteral("Selecione"), this);
    // Id 0 prints and id 1 mails; the last argument makes mailing the initial choice.
    RG_Imprimir_ou_Enviar = grupo(
        modo, { QStringLiteral("Imprimir DANFE das NFs"), QStringLiteral("Enviar XML das NFs por email") }, 2, 1);
    v->addWidget(modo);
    auto* escolha = new QGroupBox(QStringLiteral("Enviar xmls"), this);
    // The selected id, 0 to 3, is passed unchanged into the delivery request, so the order of
    // these texts must match what Entrega_XMLs_Contador expects.
    GB_Escolha = grupo(escolha,
        { QStringLiteral("Enviar Todos XMLs"), QStringLiteral("Enviar XMLs das NFe"),
            QStringLiteral("Enviar XMLs das NFCe"), QStringLiteral("Enviar XMLs das NFSe") },
        3, 0);
    v->addWidget(escolha);

    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Período de datas:"), this));
    Edit_Data_Inicial = campoData(QStringLiteral("Edit_Data_Inicial"), this);
    Edit_Data_Final = campoData(QStringLiteral("Edit_Data_Final"), this);
    periodo->addWidget(Edit_Data_Inicial);
    periodo->addWidget(new QLabel(QStringLiteral("até"), this));
    periodo->addWidget(Edit_Data_Final);
    periodo->addStretch();
    v->addLayout(periodo);
    auto* numeros
        = new QGroupBox(QStringLiteral("Preencha Nr inicial e final de NF ou Deixe em branco para imprimir todos "
                                       "números de NF do período de datas"),
            this);
    auto* hn = new QHBoxLayout(numeros);
    for (const char* nome : { "C_Nr_NF_Inicial", "C_Nr_NF_Final" }) {
        auto* e = new QLineEdit(QStringLiteral("0"), numeros);
        e->setObjectName(QString::fromLatin1(nome));
        hn->addWidget(e);
    }
    numeros->setEnabled(false);
    v->addWidget(numeros);

    auto* remetente = new QHBoxLayout;
    remetente->addWidget(new QLabel(QStringLiteral("Email Remetente:"), this));
    C_Remetente = new QComboBox(this);
    C_Remetente->setObjectName(QStringLiteral("C_Remetente"));
    remetente->addWidget(C_Remetente, 1);
    auto* editar = new QPushButton(QStringLiteral("&Remetentes"), this);
    editar->setToolTip(QStringLiteral("Editar Email´s"));
    // The accounts may have changed in the configuration window, so the combo is loaded again once
    // it returns.
    connect(editar, &QPushButton::clicked, this, [this] {
        Abre_Config_Emails();
        Carrega_Contas_Email_Combo(C_Remetente);
    });
    auto* excluir = new QPushButton(QStringLiteral("Excluir"), this);
    excluir->setToolTip(QStringLiteral("Excluir remetente elecionado\n(Só pode ser feito por um técnico)"));
    // The list is reloaded only when Exclui_Remetente reports success; otherwise the combo and its
    // selection stay as they are.
    connect(excluir, &QPushButton::clicked, this, [this] {
        if (email::Exclui_Remetente(C_Remetente->currentText()))
            Carrega_Contas_Email_Combo(C_Remetente);
    });
    remetente->addWidget(editar);
    remetente->addWidget(excluir);
    v->addLayout(remetente);
    v->addWidget(new QLabel(QStringLiteral("Email do(s)\ndestinatário(s):"), this));
    Edit_Enderecos_Email = new QPlainTextEdit(this);
    Edit_Enderecos_Email->setObjectName(QStringLiteral("Edit_Enderecos_Email"));
    Edit_Enderecos_Email->setMaximumHeight(60);
    v->addWidget(Edit_Enderecos_Email);
    auto* enviar = new QHBoxLayout;
    enviar->addWidget(new QLabel(QStringLiteral("Enviar como:"), this));
    auto* como = new QComboBox(this);
    como->addItems({ QStringLiteral("Enviar como anexo"), QStringLiteral("Enviar como link") });
    como->setEnabled(false);
    enviar->addWidget(como);
    auto* nota = new QLabel(QStringLiteral("Para anexos grandes, é recomendável enviar como link."), this);
    nota->setStyleSheet(QStringLiteral("color: red;"));
    enviar->addWidget(nota, 1);
    v->addLayout(enviar);
    v->addWidget(new QLabel(QStringLiteral("Importante!  Termos de uso:  (Utilize da barra de rolagem para ler até o "
                                           "final)"),
        this));
    auto* termos = new QPlainTextEdit(email::Termos_Uso_Email().trimmed(), this);
    termos->setReadOnly(true);
    termos->setStyleSheet(QStringLiteral("color: red;"));
    termos->setMaximumHeight(90);
    v->addWidget(termos);
    auto* botoes = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setToolTip(QStringLiteral("Confirmar"));
    auto* cancelar = new QPushButton(QStringLiteral("Cance&lar"), this);
    cancelar->setToolTip(QStringLiteral("Cancelar"));
    connect(ok, &QPushButton::clicked, this, &TF_NF999_Envia_XMLs_ParaContador::BtnOKClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    v->addLayout(botoes);
    Carrega_Contas_Email_Combo(C_Remetente);
}

// Runs the checks in sequence and stops at the first that fails, with one message and the window
// still open. Only when all pass are the configuration and folders read and the chosen mode
// carried out.
void TF_NF999_Envia_XMLs_ParaContador::BtnOKClick()
{
    // Comes before the checks, so the sender is passed on even when a check below ends the click.
    email::Lembra_Remetente(C_Remetente->currentText());
    // Removes blanks, tabs and line breaks anywhere in the box, so a list spread over lines
    // becomes one string and a box holding only whitespace counts as empty.
    const QString destinatarios = Edit_Enderecos_Email->toPlainText().remove(QRegularExpression(QStringLiteral("\\s")));
    if (destinatarios.isEmpty()) {
        ExibeMsg(QStringLiteral("Não existem email de destino informado!|Verifique para envio do email."),
            kTituloContador, MsgInformacao);
        Edit_Enderecos_Email->setFocus(Qt::OtherFocusReason);
        return;
    }
    const auto lerData
        = [](const QLineEdit* campo) { return QDate::fromString(campo->text(), QStringLiteral("dd/MM/yyyy")); };
    // An untouched masked date reads as its separators, so the slashes are removed before testing:
    // "//" becomes empty, while a half-typed "12//" leaves "12" and is not empty.
    const auto vazia
        = [](const QLineEdit* campo) { return campo->text().remove(QLatin1Char('/')).trimmed().isEmpty(); };
    // Picks the first problem, with missing dates ahead of invalid ones. A start of "//" asks for
    // the date, whereas "31/02/2024" is filled in but is no calendar day, so it is reported as
    // invalid. An empty result means both dates can be used.
    const QString falta = vazia(Edit_Data_Inicial) ? QStringLiteral("Informe a data inicial.")
        : vazia(Edit_Data_Final)                   ? QStringLiteral("Informe a data final.")
        : !lerData(Edit_Data_Inicial).isValid()    ? QStringLiteral("Data inicial inválida.")
        : !lerData(Edit_Data_Final).isValid()      ? QStringLiteral("Data final inválida.")
                                                   : QString();
    if (!falta.isEmpty()) {
        ExibeMsg(falta, kTituloContador, MsgInformacao);
        return;
    }
    const QString cnpjConfig = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("EMPRESA-CGC"), false);
    // The fields are filled by position: first day, last day, today, and the company number
    // reduced to digits. The value as configured is kept in cnpjConfig, because loading the XML
    // for printing uses it in that form.
    const nfe::PeriodoEntrega periodo { lerData(Edit_Data_Inicial), lerData(Edit_Data_Final), plataforma::hoje(),
        Somente_Digitos(cnpjConfig) };
    // Both modes work on the folders of the branch held in the session.
    const nfe::PastasEntrega pastas = nfe::Pastas_Entrega(sessao().iCodigoFilial);
    if (RG_Imprimir_ou_Enviar->checkedId() == 0) {
        // The printer is chosen once; cancelling keeps the current one.
        QPrinter impressora;
        // The dialog opens on the current printer. Accepting stores the new one, and it has to be
        // stored before the run starts because the callback asks Impressora_Atual() for each
        // document.
        impressora.setPrinterName(Impressora_Atual());
        QPrintDialog dialogo(&impressora, this);
        if (dialogo.exec() == QDialog::Accepted)
            Define_Impressora_Atual(impressora.printerName());
        // The configured value is trimmed and compared before the choice is made: " 0 " gives "1",
        // and everything else, an empty setting included, gives "2".
        const QString ambiente
            = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("NOTA_FISCAL_ELETRONICA_AMBIENTE"), false)
                    .trimmed()
                == QLatin1String("0")
            ? QStringLiteral("1")
            : QStringLiteral("2");
        // The callback handles one XML at a time: it loads the document and prints it, and a file
        // that yields no component is skipped without ending the run. cnpjConfig is captured by
        // reference, so the callback must not be kept beyond this method.
        nfe::Imprime_DANFEs_Periodo(pastas, periodo, ambiente, [&cnpjConfig](const QString& xml) {
            std::unique_ptr<dfe::nfe::TDfxNFe> componente = TConfigNFE_DFX::CarregarXMLNFe(xml, cnpjConfig);
            if (componente)
                TConfigNFE_DFX::ImprimirDANFeImpressora(componente, Impressora_Atual());
        });
        accept();
        return;
    }
    // Filled by position as well: the choice id, the cleaned recipients, the account behind the
    // selected sender, and the company name.
    const nfe::PedidoEntrega pedido { GB_Escolha->checkedId(), destinatarios,
        email::Conta_Do_Remetente(C_Remetente->currentText()),
        Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("EMPRESA-NOME"), false).trimmed() };
    // On failure the window stays open with everything entered, so the user can correct it and
    // press OK again.
    if (nfe::Entrega_XMLs_Contador(pedido, pastas, periodo))
        accept();
}

// Escape closes at once, without a question; all other keys are left to the usual handling.
bool TF_NF999_Envia_XMLs_ParaContador::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

// The form lives on the stack, and exec() returns only when it is closed. Its result is dropped,
// so callers don't learn whether anything was printed or sent.
void Abre_Envia_XMLs_ParaContador()
{
    TF_NF999_Envia_XMLs_ParaContador tela(QApplication::activeWindow());
    tela.exec();
}

} // namespace pellurix
