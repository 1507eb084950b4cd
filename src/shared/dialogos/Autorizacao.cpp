/*
 * Puts a password question on screen and answers whether the person who typed it may authorise the
 * request. Executa_Autorizacao fills a local dialog through configurar, which must come before the
 * dialog is shown because it stores the request that BtnOKClick checks. The button and the key
 * handler both lead to BtnOKClick, which accepts the dialog only when Confirma_Autorizacao_Acesso
 * returns a user. pedido describes the same dialog as data, taken from its widgets and the stored
 * request.
 */
#include "shared/dialogos/Autorizacao.h"

#include "shared/dialogos/EditRegras.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

QStringList Linhas_Mensagem_Autorizacao(const QString& mensagem)
{
    constexpr int kLargura = 55;
    const auto semBrancosIniciais = [](const QString& t) {
        qsizetype i = 0;
        while (i < t.size() && t[i] == QLatin1Char(' '))
            ++i;
        return t.mid(i);
    };
    // The added bar closes the last piece. Its blank counts towards the width, so a last piece
    // without its own bar stays on one line up to 54 characters.
    QString resto = semBrancosIniciais(mensagem + QStringLiteral(" |"));
    QStringList linhas;
    while (!resto.trimmed().isEmpty()) {
        const qsizetype barra = resto.indexOf(QLatin1Char('|'));
        const QString peca = barra < 0 ? resto : resto.left(barra);
        QString linha;
        if (peca.size() <= kLargura) {
            linha = peca;
            resto = barra < 0 ? QString() : resto.mid(barra + 1);
        } else {
            const qsizetype branco = peca.left(kLargura).lastIndexOf(QLatin1Char(' '));
            // Cuts after the blank, which stays on the finished line; a word longer than the line
            // is cut at 55. corte is at least 1, so resto shrinks on each pass and the loop ends.
            const qsizetype corte = branco >= 0 ? branco + 1 : kLargura;
            linha = peca.left(corte);
            resto = resto.mid(corte);
        }
        linhas << semBrancosIniciais(linha).leftJustified(kLargura, QLatin1Char(' '), true);
    }
    return linhas;
}

TF_AutorizaAcesso::TF_AutorizaAcesso(QWidget* pai)
    : FormularioBase(QStringLiteral("F_AutorizaAcesso"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Autorização de acesso (F_AutorizaAcesso)"));
    C_Mensagem_Usuario_Personalizada2 = new QPlainTextEdit(this);
    C_Mensagem_Usuario_Personalizada2->setObjectName(QStringLiteral("C_Mensagem_Usuario_Personalizada2"));
    C_Mensagem_Usuario_Personalizada2->setReadOnly(true);
    C_Mensagem_Usuario_Personalizada2->setFocusPolicy(Qt::NoFocus);
    // A fixed-width font keeps the 55-character lines even.
    C_Mensagem_Usuario_Personalizada2->setFont(QFont(QStringLiteral("Courier New"), 10));
    C_Mensagem_Usuario_Personalizada2->setMinimumWidth(480);
    Label_Senha = new QLabel(QStringLiteral("Senha para autorização"), this);
    Label_Senha->setObjectName(QStringLiteral("Label_Senha"));
    auto* senha = new TEditRegras(this);
    senha->definirCaixa(CaixaEdit::Maiusculas);
    C_Senha = senha;
    C_Senha->setObjectName(QStringLiteral("C_Senha"));
    C_Senha->setEchoMode(QLineEdit::Password);
    // Shows an asterisk, character 42, for each typed character.
    C_Senha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    C_Senha->clear();
    BtnOK = new QPushButton(QStringLiteral("F12 - &Confirma"), this);
    BtnCancelar = new QPushButton(QStringLiteral("Esc - C&ancela"), this);
    // Otherwise Enter in the password field could press a button; the dialog's keys are handled in
    // teclasProprias.
    for (QPushButton* b : { BtnOK, BtnCancelar })
        b->setAutoDefault(false);
    connect(BtnOK, &QPushButton::clicked, this, &TF_AutorizaAcesso::BtnOKClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(C_Mensagem_Usuario_Personalizada2);
    layout->addWidget(Label_Senha);
    layout->addWidget(C_Senha);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
}

void TF_AutorizaAcesso::configurar(const QString& rotulo, const PedidoAutorizacao& pedido, const QString& mensagem)
{
    m_pedido = pedido;
    Label_Senha->setText(rotulo);
    QStringList linhas;
    // The action code wins over mensagem, which is used only when acao is blank. With neither, the
    // message box is hidden.
    if (!pedido.acao.trimmed().isEmpty())
        linhas = Linhas_Acesso_Negado(pedido.acao);
    else if (!mensagem.isEmpty())
        linhas = Linhas_Mensagem_Autorizacao(mensagem);
    C_Mensagem_Usuario_Personalizada2->setPlainText(linhas.join(QLatin1Char('\n')));
    C_Mensagem_Usuario_Personalizada2->setVisible(!linhas.isEmpty());
}

QStringList TF_AutorizaAcesso::linhasMensagem() const
{
    const QString texto = C_Mensagem_Usuario_Personalizada2->toPlainText();
    // Splitting an empty text would give one empty line instead of none.
    return texto.isEmpty() ? QStringList() : texto.split(QLatin1Char('\n'));
}

void TF_AutorizaAcesso::BtnOKClick()
{
    if (const std::optional<int> usuario = Confirma_Autorizacao_Acesso(C_Senha->text(), m_pedido)) {
        // Stored before accept(), which ends the dialog, so autorizador() is already set when the
        // caller goes on.
        m_autorizador = *usuario;
        accept();
        return;
    }
    C_Senha->setFocus(Qt::OtherFocusReason);
}

PedidoEntrada TF_AutorizaAcesso::pedido() const
{
    PedidoEntrada p;
    p.tipo = TipoEntrada::Autorizacao;
    p.formulario = objectName();
    p.titulo = windowTitle();
    p.rotulo = Label_Senha->text();
    p.inicial = m_pedido.acao;
    p.opcoes = linhasMensagem();
    return p;
}

QWidget* TF_AutorizaAcesso::campoDigitacao()
{
    return C_Senha;
}

bool TF_AutorizaAcesso::teclasProprias(QKeyEvent* evento)
{
    // The second function holds only while the password field has the focus and a non-blank text.
    return teclasDeDialogo(
        evento, [this] { BtnOKClick(); },
        [this] { return focusWidget() == C_Senha && !C_Senha->text().trimmed().isEmpty(); });
}

void TF_AutorizaAcesso::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    // Comes after the base class, so that its handling cannot leave the focus elsewhere.
    C_Senha->setFocus(Qt::OtherFocusReason);
}

bool Executa_Autorizacao(const QString& rotulo, const QString& acao, const QString& mensagem, bool somenteGerente,
    const Decimal* desconto, int plano)
{
    TF_AutorizaAcesso dialogo;
    // A null desconto means no discount is involved; the separate flag keeps that apart from a
    // discount of 0.
    dialogo.configurar(rotulo,
        PedidoAutorizacao { acao, somenteGerente, desconto != nullptr, desconto ? *desconto : Decimal(), plano },
        mensagem);
    return Executa_Dialogo(dialogo) == QDialog::Accepted;
}

} // namespace pellurix
