#include "shared/dialogos/Logon.h"

#include "shared/core/Sessao.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/dialogos/JanelasAcesso.h"
#include "shared/forms/Acesso.h"
#include "shared/forms/Controles.h"
#include "shared/seguranca/Senhas.h"
#include "shared/ui/ExibeMsg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {
const QString kTitulo = QStringLiteral("EFETUAR LOGON");

std::function<bool(int, int)>& conclusaoLogon()
{
    static std::function<bool(int, int)> conclusao;
    return conclusao;
}
} // namespace

void definirConclusaoLogon(std::function<bool(int usuario, int filial)> conclusao)
{
    conclusaoLogon() = std::move(conclusao);
}

std::optional<int> Confere_Logon(const QString& senha, int filial, bool somentePrincipal)
{
    if (senha.isEmpty()) {
        ExibeMsg(QStringLiteral("A senha do operador deve ser informada."), kTitulo, MsgErro);
        return std::nullopt;
    }
    const std::optional<int> usuario = Localiza_Usuario_Por_Senha(senha);
    if (!usuario) {
        ExibeMsg(QStringLiteral("Senha inválida."), kTitulo, MsgErro);
        return std::nullopt;
    }
    if (Usuario_Desativado(*usuario))
        return std::nullopt;
    const QString direito = QStringLiteral("FUN_LOGF") + QString::number(filial);
    if (Le_Acesso_Usuario(QString::number(*usuario), direito).isEmpty()) {
        ExibeMsg(QStringLiteral("Acesso negado.") + QStringLiteral("|") + QStringLiteral("Usuário ")
                + QString::number(*usuario) + QStringLiteral(" não tem acesso para :") + QStringLiteral("|") + direito,
            kTitulo, MsgErro);
        return std::nullopt;
    }
    if (somentePrincipal && !Verifica_Usuario_Principal(*usuario)) {
        ExibeMsg(QStringLiteral("Acesso negado.") + QStringLiteral("|") + QStringLiteral("|")
                + QStringLiteral("Acesso restrito apenas ao gerente de sistema !"),
            QStringLiteral("ACESSO NEGADO"), MsgErro);
        return std::nullopt;
    }
    return usuario;
}

TF_SenhaLogon::TF_SenhaLogon(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Senha"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Efetuar logon"));
    L_Senha = new QLabel(this);
    L_Senha->setObjectName(QStringLiteral("L_Senha"));
    C_Senha = new TEditRegras(this);
    C_Senha->setObjectName(QStringLiteral("C_Senha"));
    C_Senha->definirCaixa(CaixaEdit::Maiusculas);
    C_Senha->setEchoMode(QLineEdit::Password);
    C_Senha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    Lista_De_Filiais = new QComboBox(this);
    Lista_De_Filiais->setObjectName(QStringLiteral("Lista_De_Filiais"));
    BtnOK = new QPushButton(QStringLiteral("F12 - &OK"), this);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    BtnOK->setAutoDefault(false);
    BtnCancelar->setAutoDefault(false);
    connect(BtnOK, &QPushButton::clicked, this, &TF_SenhaLogon::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(L_Senha);
    layout->addWidget(C_Senha);
    layout->addWidget(Lista_De_Filiais);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
}

void TF_SenhaLogon::configurar(const QString& prompt, bool somentePrincipal, bool listaFiliais)
{
    L_Senha->setText(prompt);
    m_somentePrincipal = somentePrincipal;
    const Sessao& s = sessao();
    Preenche_Combo_Filiais(
        s.iCodigoFilial > 0 ? s.iCodigoFilial : s.ConfigLocalMaq.iUltimaFilialLogada, Lista_De_Filiais, false);
    Lista_De_Filiais->setEnabled(listaFiliais);
}

PedidoEntrada TF_SenhaLogon::pedido() const
{
    PedidoEntrada p;
    p.tipo = TipoEntrada::Logon;
    p.formulario = objectName();
    p.titulo = windowTitle();
    p.rotulo = L_Senha->text();
    for (int i = 0; i < Lista_De_Filiais->count(); ++i)
        p.opcoes << Lista_De_Filiais->itemText(i);
    p.indice = Lista_De_Filiais->currentIndex();
    return p;
}

QWidget* TF_SenhaLogon::campoDigitacao()
{
    return C_Senha;
}

void TF_SenhaLogon::escolherOpcao(int indice)
{
    if (Lista_De_Filiais->isEnabled())
        Lista_De_Filiais->setCurrentIndex(indice);
}

void TF_SenhaLogon::accept()
{
    const int filial = Lista_De_Filiais->currentText().left(3).toInt();
    const std::optional<int> usuario = Confere_Logon(C_Senha->text(), filial, m_somentePrincipal);
    if (!usuario) {
        C_Senha->clear();
        C_Senha->setFocus(Qt::OtherFocusReason);
        return;
    }
    Sessao& s = sessao();
    if (m_somentePrincipal) {
        s.iCodigoAutorizador = *usuario;
    } else {
        s.iCodigoAutorizador = 0;
        s.iCodigoFilial = filial;
    }
    s.iCodigoUsuario = *usuario;
    if (conclusaoLogon() && !conclusaoLogon()(*usuario, filial))
        return;
    FormularioBase::accept();
}

bool TF_SenhaLogon::teclasProprias(QKeyEvent* evento)
{
    return teclasDeDialogo(evento, C_Senha);
}

void TF_SenhaLogon::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    C_Senha->setFocus(Qt::OtherFocusReason);
}

bool Efetuar_Logon(const QString& prompt, bool somentePrincipal, bool listaFiliais)
{
    if (janelaLogon())
        return janelaLogon()(prompt, somentePrincipal, listaFiliais);
    TF_SenhaLogon dialogo;
    dialogo.configurar(prompt, somentePrincipal, listaFiliais);
    return Executa_Dialogo(dialogo) == QDialog::Accepted;
}

} // namespace pellurix
