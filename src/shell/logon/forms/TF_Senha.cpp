/*
 * Shows the branch list, the password field and the database choice, passes them to Confirma_Logon
 * and closes with OK only when a user code comes back. The constructor builds the widgets;
 * configurar must follow before the window is shown, since it sets the prompt, locks or frees the
 * branch controls and loads the branches. m_filiais runs parallel to the rows of Lista_De_Filiais,
 * so a row number leads to its branch code. A change of database goes through Conecta_BD, which
 * reloads the branches and the archive mode, because both depend on the open database.
 */
#include "shell/logon/forms/TF_Senha.h"

#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shell/forms/janelas/Glifos.h"
#include "shell/logon/forms/TF_MudarSenha.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {
const QString kCaption = QStringLiteral("Efetuar logon (F_Senha)");

// The version for the window title. With a branch in the session it comes from the stored
// VERSAO_PELLURIX text, cut to 30 characters from the word "Versao" on: "Pellurix Versao 7.1"
// gives "Versao 7.1". Without that word the cut starts at the beginning, and a blank result falls
// back to the program's own version.
QString versaoExibicao()
{
    if (sessao().iCodigoFilial > 0) {
        const QString valor = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("VERSAO_PELLURIX"), false);
        const qsizetype inicio = valor.indexOf(QStringLiteral("Versao"));
        const QString versao = valor.mid(inicio < 0 ? 0 : inicio, 30).trimmed();
        if (!versao.isEmpty())
            return versao;
    }
    return versaoPrograma().sVersaoSistema;
}
} // namespace

TF_Senha::TF_Senha(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Senha"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(kCaption);

    gb_filial = new QGroupBox(QStringLiteral(" Filial  (Unidade de Estoque)"), this);
    gb_filial->setObjectName(QStringLiteral("gb_filial"));
    Lista_De_Filiais = new QListWidget(gb_filial);
    Lista_De_Filiais->setObjectName(QStringLiteral("Lista_De_Filiais"));
    Lista_De_Filiais->setMinimumHeight(120);
    C_Filial = new QLineEdit(gb_filial);
    C_Filial->setObjectName(QStringLiteral("C_Filial"));
    btnProximo = new QPushButton(QStringLiteral("Próxima"), gb_filial);
    btnAnterior = new QPushButton(QStringLiteral("Anterior"), gb_filial);
    Glifo_Opcional(btnProximo, QStringLiteral("Naveg_Reg_Proximo"));
    Glifo_Opcional(btnAnterior, QStringLiteral("Naveg_Reg_Anterior"));
    auto* grupo = new QGridLayout(gb_filial);
    grupo->addWidget(new QLabel(QStringLiteral("Filtrar filial:"), gb_filial), 0, 0);
    grupo->addWidget(C_Filial, 0, 1);
    grupo->addWidget(btnAnterior, 0, 2);
    grupo->addWidget(btnProximo, 0, 3);
    grupo->addWidget(Lista_De_Filiais, 1, 0, 1, 4);

    L_Senha = new QLabel(this);
    L_Senha->setObjectName(QStringLiteral("L_Senha"));
    C_Senha = new TEditRegras(this);
    C_Senha->setObjectName(QStringLiteral("C_Senha"));
    C_Senha->definirCaixa(CaixaEdit::Maiusculas);
    C_Senha->setMaxLength(10);
    C_Senha->setEchoMode(QLineEdit::Password);
    C_Senha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));

    CB_Banco_De_Dados = new QComboBox(this);
    CB_Banco_De_Dados->setObjectName(QStringLiteral("CB_Banco_De_Dados"));
    // Locked until Habilitar_CB_Banco_De_DadosClick frees it, so the database is not changed by
    // accident.
    CB_Banco_De_Dados->setEnabled(false);
    Habilitar_CB_Banco_De_Dados = new QPushButton(QStringLiteral("<--Habilitar"), this);
    Habilitar_CB_Banco_De_Dados->setObjectName(QStringLiteral("Habilitar_CB_Banco_De_Dados"));
    Habilitar_CB_Banco_De_Dados->setFlat(true);
    Habilitar_CB_Banco_De_Dados->setToolTip(QStringLiteral("Habilita escolha de conexão com bancos diferentes"));

    BtnOK = new QPushButton(QStringLiteral("Confirmar"), this);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BtnAlterarSenha = new QPushButton(QStringLiteral("&Alt. Senha"), this);
    Glifo_Opcional(BtnOK, QStringLiteral("Gen_OK_Confir_F12"));
    Glifo_Opcional(BtnCancelar, QStringLiteral("Gen_Cancelar_ESC"));
    Glifo_Opcional(BtnAlterarSenha, QStringLiteral("Cad_Alterar"));
    for (QPushButton* b : { btnProximo, btnAnterior, Habilitar_CB_Banco_De_Dados, BtnOK, BtnCancelar, BtnAlterarSenha })
        b->setAutoDefault(false);

    connect(BtnOK, &QPushButton::clicked, this, &TF_Senha::BtnOKClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnAlterarSenha, &QPushButton::clicked, this, &TF_Senha::BtnAlterarSenhaClick);
    connect(btnProximo, &QPushButton::clicked, this, [this] { Move_Selecao(1); });
    connect(btnAnterior, &QPushButton::clicked, this, [this] { Move_Selecao(-1); });
    // Each typed or deleted character queries the branches again.
    connect(C_Filial, &QLineEdit::textChanged, this, [this] { Preenche_Filiais(); });
    // A mouse click on a branch sends the focus back to the password. itemClicked is used because
    // a selection made by code or by the arrow keys must not move the focus.
    connect(Lista_De_Filiais, &QListWidget::itemClicked, this, [this] { focoInicial(); });
    connect(Habilitar_CB_Banco_De_Dados, &QPushButton::clicked, this, &TF_Senha::Habilitar_CB_Banco_De_DadosClick);
    // activated comes only from a choice by the user; the setCurrentIndex in preencheBancos
    // therefore opens no connection.
    connect(CB_Banco_De_Dados, qOverload<int>(&QComboBox::activated), this, &TF_Senha::Troca_Banco);

    auto* banco = new QHBoxLayout;
    banco->addWidget(new QLabel(QStringLiteral("Banco de dados:"), this));
    banco->addWidget(CB_Banco_De_Dados, 1);
    banco->addWidget(Habilitar_CB_Banco_De_Dados);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnAlterarSenha);
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gb_filial);
    layout->addWidget(L_Senha);
    layout->addWidget(C_Senha);
    layout->addLayout(banco);
    layout->addLayout(botoes);
    resize(520, 380);
    preencheBancos();
}

// m_prompt has to be set before aplicaModoBanco, which copies it to the label. When listaFiliais
// is false the selected branch is still used for the logon, but the user cannot change it.
void TF_Senha::configurar(const QString& prompt, bool somentePrincipal, bool listaFiliais)
{
    m_prompt = prompt;
    m_somentePrincipal = somentePrincipal;
    m_setasMovemFilial = listaFiliais;
    Lista_De_Filiais->setEnabled(listaFiliais);
    C_Filial->setEnabled(listaFiliais);
    btnProximo->setEnabled(listaFiliais);
    btnAnterior->setEnabled(listaFiliais);
    setWindowTitle(kCaption + QStringLiteral(" - ") + versaoExibicao());
    Preenche_Filiais();
    aplicaModoBanco();
}

void TF_Senha::preencheBancos()
{
    int selecionado = 0;
    const QStringList itens = Itens_Bancos_Dados(Caminho_Banco_Em_Uso(), selecionado);
    CB_Banco_De_Dados->clear();
    CB_Banco_De_Dados->addItems(itens);
    CB_Banco_De_Dados->setCurrentIndex(selecionado);
}

// Run again after each reconnection: m_arquivoMorto goes into the logon request, and an archive
// database replaces the caller's prompt. Leaving the archive brings m_prompt back.
void TF_Senha::aplicaModoBanco()
{
    m_arquivoMorto = Banco_Arquivo_Morto(Caminho_Banco_Em_Uso());
    L_Senha->setText(
        m_arquivoMorto ? QStringLiteral("Arquivo Morto: senha de um usuário principal deste banco:") : m_prompt);
}

void TF_Senha::Preenche_Filiais()
{
    // Read before m_filiais and the list are replaced, since the code is found through both. The
    // current choice wins, then the session's branch, then the last one logged here. If branch 3
    // was selected and the filter leaves only branch 1, Indice_Filial_Logon falls back to the
    // first row.
    const int atual = filialSelecionada();
    // After a logoff the list starts on the branch last logged on this workstation.
    const int preferida = atual > 0  ? atual
        : sessao().iCodigoFilial > 0 ? sessao().iCodigoFilial
                                     : sessao().ConfigLocalMaq.iUltimaFilialLogada;
    try {
        m_filiais = Filiais_Logon(C_Filial->text());
    } catch (const std::exception&) {
        m_filiais.clear(); // no database yet: the user may choose one below
    }
    Lista_De_Filiais->clear();
    for (const FilialLogon& f : m_filiais)
        Lista_De_Filiais->addItem(f.texto);
    Lista_De_Filiais->setCurrentRow(Indice_Filial_Logon(m_filiais, preferida));
}

int TF_Senha::filialSelecionada() const
{
    const int linha = Lista_De_Filiais->currentRow();
    // 0 stands for no selection, which is also what PedidoLogon expects when the list has no
    // branch.
    return linha >= 0 && linha < m_filiais.size() ? m_filiais[linha].codigo : 0;
}

void TF_Senha::Move_Selecao(int passo)
{
    const int total = Lista_De_Filiais->count();
    if (total == 0)
        return;
    const int atual = Lista_De_Filiais->currentRow();
    // The selection stops at the ends instead of going round: with 5 rows, a step of 1 from row 4
    // stays on row 4. With nothing selected either direction starts at row 0.
    Lista_De_Filiais->setCurrentRow(atual < 0 ? 0 : std::clamp(atual + passo, 0, total - 1));
}

void TF_Senha::focoInicial()
{
    if (C_Senha->isVisible() && C_Senha->isEnabled())
        C_Senha->setFocus(Qt::OtherFocusReason);
    else
        Lista_De_Filiais->setFocus(Qt::OtherFocusReason);
}

void TF_Senha::showEvent(QShowEvent* evento)
{
    // focoInicial tests whether C_Senha is visible, which it is not before the window is shown;
    // called earlier, it would give the focus to the list.
    FormularioBase::showEvent(evento);
    focoInicial();
}

void TF_Senha::BtnOKClick()
{
    // Read before a reconnection, which refills the window for the database.
    const QString senha = C_Senha->text();
    // Without an open connection the selected database is opened first. This must come before the
    // request below is built, because Conecta_BD changes both the selected branch and
    // m_arquivoMorto.
    if (F_DadosCad() && !F_DadosCad()->conectado() && CB_Banco_De_Dados->count() > 0)
        Conecta_BD(CB_Banco_De_Dados->currentIndex());
    bool senhaInvalida = false;
    const std::optional<int> usuario = Confirma_Logon(
        PedidoLogon { senha, filialSelecionada(), m_somentePrincipal, m_arquivoMorto }, &senhaInvalida);
    if (!usuario) {
        // Only an unknown password empties the field; other refusals leave the window as it was.
        if (senhaInvalida)
            C_Senha->clear();
        focoInicial();
        return;
    }
    accept();
}

void TF_Senha::BtnAlterarSenhaClick()
{
    TF_MudarSenha mudar(this);
    Executa_Dialogo(mudar);
    // The outcome of the change does not matter here: the user still has to type a password to log
    // on.
    focoInicial();
}

void TF_Senha::Habilitar_CB_Banco_De_DadosClick()
{
    // "Database=" is found only in the single item offered when no list is configured; in
    // "Database1=..." the digit stands before the equals sign, so a configured list passes.
    if (CB_Banco_De_Dados->count() == 0 || CB_Banco_De_Dados->currentText().contains(QStringLiteral("Database="))) {
        ExibeMsg(QStringLiteral("Não há banco de dados configurado no ConfigIB.ini, no esquema Múltiplos Bancos, "
                                "ex:||Database1=|Database2=|Database3=||etc..."),
            QStringLiteral("Múltiplos Bancos"), MsgAviso);
        return;
    }
    CB_Banco_De_Dados->setEnabled(true);
    CB_Banco_De_Dados->setFocus(Qt::OtherFocusReason);
}

// The key is taken from the item and the old connection closed before the new one is opened. The
// branches and the archive mode are read last, as they must come from the new database.
void TF_Senha::Conecta_BD(int indice)
{
    const QString chave = Chave_Item_Banco(CB_Banco_De_Dados->itemText(indice));
    if (F_DadosCad())
        F_DadosCad()->fechar();
    Conecta_Banco_Dados(chave, true);
    Preenche_Filiais();
    aplicaModoBanco();
}

void TF_Senha::Troca_Banco(int indice)
{
    Conecta_BD(indice);
    // The password was typed for the previous database. It is emptied here and not in Conecta_BD,
    // which BtnOKClick also calls while confirming.
    C_Senha->clear();
    focoInicial();
}

// The options are listed in row order, so p.indice and the index given to escolherOpcao are both
// plain row numbers of the list.
PedidoEntrada TF_Senha::pedido() const
{
    PedidoEntrada p;
    p.tipo = TipoEntrada::Logon;
    p.formulario = objectName();
    p.titulo = windowTitle();
    p.rotulo = L_Senha->text();
    for (int i = 0; i < Lista_De_Filiais->count(); ++i)
        p.opcoes << Lista_De_Filiais->item(i)->text();
    p.indice = Lista_De_Filiais->currentRow();
    return p;
}

QWidget* TF_Senha::campoDigitacao()
{
    return C_Senha;
}

void TF_Senha::escolherOpcao(int indice)
{
    // A choice from outside obeys the same lock as the mouse: with listaFiliais false the branch
    // stays.
    if (Lista_De_Filiais->isEnabled())
        Lista_De_Filiais->setCurrentRow(indice);
}

int TF_Senha::teclaConfirmar() const
{
    return Qt::Key_Return;
}

// The common dialog keys go first; the second function tells them whether the focus is on the
// password, the filter or the list. Up and Down then move the branch while the user types in the
// filter, and in the password only if the branch may be chosen. With the focus on the list they
// are left to the list itself, which already moves its selection.
bool TF_Senha::teclasProprias(QKeyEvent* evento)
{
    QWidget* foco = focusWidget();
    if (teclasDeDialogo(
            evento, [this] { BtnOKClick(); },
            [foco, this] { return foco == C_Senha || foco == C_Filial || foco == Lista_De_Filiais; }))
        return true;
    switch (evento->key()) {
    case Qt::Key_F6:
        BtnAlterarSenhaClick();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (foco == C_Filial || (foco == C_Senha && m_setasMovemFilial)) {
            Move_Selecao(evento->key() == Qt::Key_Down ? 1 : -1);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool Mostra_Logon(const QString& prompt, bool somentePrincipal, bool listaFiliais)
{
    TF_Senha janela;
    janela.configurar(prompt, somentePrincipal, listaFiliais);
    return Executa_Dialogo(janela) == QDialog::Accepted;
}

} // namespace pellurix
