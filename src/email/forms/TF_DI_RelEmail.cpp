/*
 * Asks for the sender and the recipients of a report and sends it as an attachment. The request is
 * kept from construction until OK, which remembers the sender, sends under a waiting window and
 * closes the screen; Cancel closes it without doing either. The sender panel supplies both the
 * text to remember and the account to send from, and the email namespace does the sending.
 */
#include "email/forms/TF_DI_RelEmail.h"

#include "email/DocumentoEmail.h"
#include "email/RemetenteEmail.h"
#include "email/forms/ControlesEmail.h"
#include "shared/forms/Espera.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

// The request is taken by value and moved into the member, so the screen holds its own copy for
// the later click on OK.
TF_DI_RelEmail::TF_DI_RelEmail(email::PedidoEmailRelatorio pedido, QWidget* pai)
    : FormularioBase(QStringLiteral("F_DI_RelEmail"), QStringLiteral("CADASTRO"), pai)
    , m_pedido(std::move(pedido))
{
    setWindowTitle(QStringLiteral("Enviar relatório por e-mail (F_DI_RelEmail)"));
    auto* raiz = new QVBoxLayout(this);

    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Emal Remetente"), this), 0, 0);
    remetente = new PainelRemetenteEmail(QStringLiteral("&Rement."), QStringLiteral("Editar Email´s"), this);
    grade->addWidget(remetente, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Email do(s)\ndestinatário(s)"), this), 1, 0);
    Edit_Enderecos_Email = new QPlainTextEdit(this);
    Edit_Enderecos_Email->setObjectName(QStringLiteral("Edit_Enderecos_Email"));
    // Tab goes to the next control instead of entering a tab character among the addresses.
    Edit_Enderecos_Email->setTabChangesFocus(true);
    Edit_Enderecos_Email->setMaximumHeight(70);
    grade->addWidget(Edit_Enderecos_Email, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Enviar como:"), this), 2, 0);
    // The file always goes attached: the link entry cannot be chosen.
    C_Enviar = new QComboBox(this);
    C_Enviar->setObjectName(QStringLiteral("C_Enviar"));
    C_Enviar->addItems({ QStringLiteral("Enviar como anexo"), QStringLiteral("Enviar como link") });
    C_Enviar->setEnabled(false);
    grade->addWidget(C_Enviar, 2, 1);
    raiz->addLayout(grade);

    auto* importante = new QLabel(QStringLiteral("Importante!"), this);
    QFont negrito = importante->font();
    negrito.setBold(true);
    importante->setFont(negrito);
    raiz->addWidget(importante);
    raiz->addWidget(new QLabel(QStringLiteral("Termos de uso:"), this));
    raiz->addWidget(new QLabel(QStringLiteral("(Utilize da barra de rolagem para ler até o final)"), this));
    Memo = Cria_Memo_Termos(this);
    raiz->addWidget(Memo, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setToolTip(QStringLiteral("Confirmar"));
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancelar);
    raiz->addLayout(botoes);
    connect(BtnOk, &QPushButton::clicked, this, &TF_DI_RelEmail::BtnOkClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 460);
}

// The sender is remembered before the send, so the choice is recorded whatever comes of it. The
// screen then closes with accept, and sending again means opening it anew.
void TF_DI_RelEmail::BtnOkClick()
{
    email::Lembra_Remetente(remetente->item());
    Envia_Arquivo_Anexo();
    accept();
}

void TF_DI_RelEmail::Envia_Arquivo_Anexo()
{
    Mostra_TEFAguardeProgres(QStringLiteral("Aguarde, enviando email!"), 14);
    // The destructor takes the waiting window down at the end of the method, even if the send
    // leaves by an exception.
    struct Fecha {
        ~Fecha() { Fecha_TEFAguardeProgres(); }
    } fecha;
    // Each line of the box becomes one entry for Junta_Destinatarios, blank lines included: "a",
    // an empty line and "b" give three entries, the middle one empty.
    email::Envia_Email_Relatorio_Pela_Conta(m_pedido,
        email::Junta_Destinatarios(Edit_Enderecos_Email->toPlainText().split(QLatin1Char('\n'))), remetente->conta());
}

// Opens over the active window and returns after the screen closes. The caller's request is not
// changed, as the constructor gets a copy.
void Abre_Email_Relatorio(const email::PedidoEmailRelatorio& pedido)
{
    TF_DI_RelEmail tela(pedido, QApplication::activeWindow());
    tela.exec();
}

} // namespace pellurix
