/*
 * Builds four dialogs that collect one answer each: a table with its waiter, two open tables to
 * join, a date period, or a fraction of an item. Each constructor lays out the widgets and
 * connects the buttons, and each keyPressEvent gives the keyboard the same outcomes as the
 * buttons. The caller runs a dialog and reads the answer afterwards, through accessors that look
 * at the dialog result or straight from the public widgets and fields. Two small helpers serve
 * several dialogs: one makes the OK and Cancel row, the other turns a typed waiter code into a
 * name. Nothing is stored here; saving the answer is left to the caller.
 */
#include "sales/tables/forms/DialogosMesa.h"

#include "platform/Caminhos.h"
#include "sales/orders/FracaoItem.h"
#include "sales/tables/Mesas.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// Hands both buttons back through the reference parameters. Cancel is already tied to reject,
// while OK is left unconnected because the dialogs differ: the join dialog must check its tables
// before accepting, and the others accept at once.
QHBoxLayout* botoesOkCancelar(QDialog* d, QPushButton*& ok, QPushButton*& cancelar)
{
    auto* h = new QHBoxLayout;
    ok = new QPushButton(QStringLiteral("&OK - F12"), d);
    ok->setObjectName(QStringLiteral("btnBtnOK"));
    cancelar = new QPushButton(QStringLiteral("Cance&lar ESC"), d);
    cancelar->setObjectName(QStringLiteral("btnBtnCancelar"));
    h->addStretch();
    h->addWidget(ok);
    h->addWidget(cancelar);
    QObject::connect(cancelar, &QPushButton::clicked, d, &QDialog::reject);
    return h;
}

// Leading zeros do not matter, so "007" looks up employee 7. Text that is not a whole number, or
// does not fit an int, gives an empty name without any lookup.
QString nomeGarcon(const QString& codigo)
{
    bool ok = false;
    const int n = codigo.toInt(&ok);
    return ok ? Nome_Funcionario(n) : QString();
}
} // namespace

// --- Opening ---------------------------------------------------------------------------------------

TF_Ped030_AbreMesa::TF_Ped030_AbreMesa(const QStringList& mesasLivres, const QString& escolhida, QWidget* pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("F_Ped030_AbreMesa"));
    setWindowTitle(QStringLiteral("Abertura de MESA"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    cmbMesas = new QComboBox(this);
    cmbMesas->setObjectName(QStringLiteral("cmbMesas"));
    cmbMesas->setEditable(true);
    cmbMesas->addItem(kNovaMesa);
    cmbMesas->addItems(mesasLivres);
    // indexOf gives -1 for a table that is not in the list, and the added 1 turns that into row 0,
    // the new table entry. A table at position 2 of mesasLivres is at row 3 here, because that
    // entry comes first.
    cmbMesas->setCurrentIndex(std::max(0, int(mesasLivres.indexOf(escolhida)) + 1));
    f->addRow(QStringLiteral("Mesa"), cmbMesas);
    auto* g = new QHBoxLayout;
    C_CodigoGarcon = new QLineEdit(this);
    C_CodigoGarcon->setObjectName(QStringLiteral("C_CodigoGarcon"));
    auto* consulta = new QPushButton(QStringLiteral("..."), this);
    consulta->setObjectName(QStringLiteral("BtnConsultaGarcon"));
    C_NomeGarcon = new QLineEdit(this);
    C_NomeGarcon->setObjectName(QStringLiteral("C_NomeGarcon"));
    C_NomeGarcon->setReadOnly(true);
    g->addWidget(C_CodigoGarcon, 1);
    g->addWidget(consulta);
    g->addWidget(C_NomeGarcon, 3);
    f->addRow(QStringLiteral("Garçon"), g);
    v->addLayout(f);
    QPushButton* ok = nullptr;
    QPushButton* cancelar = nullptr;
    v->addLayout(botoesOkCancelar(this, ok, cancelar));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // This runs as a second slot after the reject connected in botoesOkCancelar. Both finish
    // within the same click, so the flag is set by the time exec() returns.
    connect(cancelar, &QPushButton::clicked, this, [this] { m_cancelado = true; });
    connect(consulta, &QPushButton::clicked, this, &TF_Ped030_AbreMesa::BtnConsultaGarconClick);
    connect(C_CodigoGarcon, &QLineEdit::editingFinished, this, &TF_Ped030_AbreMesa::C_CodigoGarconExit);
}

QString TF_Ped030_AbreMesa::mesa() const
{
    // The combo is editable, so this can be text that is not in the list. It is returned whatever
    // the outcome of the dialog; only garcon() tells a cancelled dialog apart.
    return cmbMesas->currentText().trimmed();
}

QString TF_Ped030_AbreMesa::garcon() const
{
    // Closing the window by its frame does not set m_cancelado, so the dialog result is tested
    // too. An accepted dialog with no code typed also yields an empty string.
    return m_cancelado || result() != QDialog::Accepted ? QString() : C_CodigoGarcon->text().trimmed();
}

// Keeps only the digits of the typed code, pads them and shows the waiter's name. It can run twice
// for one Enter, from editingFinished and from keyPressEvent, with the same result, because a
// padded code comes out unchanged.
void TF_Ped030_AbreMesa::C_CodigoGarconExit()
{
    QString digitos;
    for (const QChar c : C_CodigoGarcon->text())
        if (c.isDigit())
            digitos += c;
    if (digitos.isEmpty())
        return;
    // Pads to at least three digits without cutting longer codes: "7" becomes "007", "1234" stays
    // as it is.
    C_CodigoGarcon->setText(digitos.rightJustified(3, QLatin1Char('0')));
    C_NomeGarcon->setText(nomeGarcon(digitos));
}

void TF_Ped030_AbreMesa::BtnConsultaGarconClick()
{
    const int codigo = Consulta_Vendedor(false);
    // A negative code means no waiter was chosen. Both fields are emptied, so an earlier code is
    // not left standing as if it had been picked.
    if (codigo < 0) {
        C_CodigoGarcon->clear();
        C_NomeGarcon->clear();
        return;
    }
    C_CodigoGarcon->setText(QString::number(codigo).rightJustified(3, QLatin1Char('0')));
    C_NomeGarcon->setText(Nome_Funcionario(codigo));
    C_CodigoGarcon->setFocus();
}

// Enter has two roles. In the waiter field it accepts when the code has a name and opens the
// search when it has none; anywhere else it moves to the next field. It is not passed on to
// QDialog, which would press the default button.
void TF_Ped030_AbreMesa::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F12) {
        // With F12 the focus is still in the field and editingFinished has not fired, so the code
        // is padded and looked up here before accepting.
        C_CodigoGarconExit();
        accept();
    } else if (e->key() == Qt::Key_Escape) {
        m_cancelado = true;
        reject();
    } else if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && C_CodigoGarcon->hasFocus()) {
        C_CodigoGarconExit();
        if (!C_NomeGarcon->text().isEmpty())
            accept();
        else
            BtnConsultaGarconClick();
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
    } else {
        QDialog::keyPressEvent(e);
    }
}

// --- Joining ---------------------------------------------------------------------------------------

TF_Ped050_Mesa_Juntar::TF_Ped050_Mesa_Juntar(const QStringList& abertas, QWidget* pai)
    : QDialog(pai)
    , m_abertas(abertas)
{
    setObjectName(QStringLiteral("F_Ped050_Mesa_Juntar"));
    setWindowTitle(QStringLiteral("Selecione as mesas que deseja juntar"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    cmbMesaA = new QComboBox(this);
    cmbMesaA->setObjectName(QStringLiteral("cmbMesaA"));
    cmbMesaB = new QComboBox(this);
    cmbMesaB->setObjectName(QStringLiteral("cmbMesaB"));
    // Both combos start with no selection, so the user has to pick each table. The change signals
    // are connected further down, which keeps this filling from triggering manterDiferentes.
    for (QComboBox* c : { cmbMesaA, cmbMesaB }) {
        c->setEditable(true);
        c->addItems(abertas);
        c->setCurrentIndex(-1);
    }
    f->addRow(QStringLiteral("Mesa Destino"), cmbMesaA);
    f->addRow(QStringLiteral("Mesa Origem"), cmbMesaB);
    v->addLayout(f);
    QPushButton* ok = nullptr;
    QPushButton* cancelar = nullptr;
    v->addLayout(botoesOkCancelar(this, ok, cancelar));
    connect(ok, &QPushButton::clicked, this, &TF_Ped050_Mesa_Juntar::btnBtnOKClick);
    connect(cmbMesaA, &QComboBox::currentTextChanged, this, [this] { manterDiferentes(cmbMesaA, cmbMesaB); });
    connect(cmbMesaB, &QComboBox::currentTextChanged, this, [this] { manterDiferentes(cmbMesaB, cmbMesaA); });
}

// Keeps the two choices apart: when both hold the same text, the one just changed wins and the
// other is emptied. Two empty combos are not a clash, which is what the first test lets through.
void TF_Ped050_Mesa_Juntar::manterDiferentes(QComboBox* mudou, QComboBox* outro)
{
    if (mudou->currentText().trimmed().isEmpty() || mudou->currentText().trimmed() != outro->currentText().trimmed())
        return;
    ExibeMsg(QStringLiteral("Para juntar mesas, selecione mesas diferentes. Por exemplo: Mesa 1 -> Mesa 2"),
        kTituloMesas, MsgInformacao);
    // Emptying the other combo would fire its own change signal and enter this method again with
    // the roles swapped.
    const QSignalBlocker bloqueio(outro);
    outro->setCurrentIndex(-1);
    outro->setEditText(QString());
}

void TF_Ped050_Mesa_Juntar::btnBtnOKClick()
{
    const auto aberta = [this](const QString& texto) {
        // The typed text is compared by number: "5" is turned into the label Numero_Mesa(5) and
        // searched among the open tables. Text that is not a number counts as 0.
        const QString t = texto.trimmed();
        return !t.isEmpty() && m_abertas.contains(Numero_Mesa(t.toInt()));
    };
    if (!aberta(cmbMesaA->currentText())) {
        ExibeMsg(QStringLiteral("A primeira mesa selecionada não está aberta. Verifique a mesa selecionada"),
            kTituloMesas, MsgInformacao);
        return;
    }
    if (!aberta(cmbMesaB->currentText())) {
        ExibeMsg(QStringLiteral("A segunda mesa selecionada não está aberta. Verifique a mesa selecionada"),
            kTituloMesas, MsgInformacao);
        return;
    }
    accept();
}

void TF_Ped050_Mesa_Juntar::keyPressEvent(QKeyEvent* e)
{
    // F12 goes through the same check as the OK button, so it cannot accept a table that is not
    // open. Enter and Esc keep their usual QDialog behaviour.
    if (e->key() == Qt::Key_F12)
        btnBtnOKClick();
    else
        QDialog::keyPressEvent(e);
}

// --- Period ----------------------------------------------------------------------------------------

TF_Ped040_Mesa_Periodo::TF_Ped040_Mesa_Periodo(QWidget* pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("F_Ped040_Mesa_Periodo"));
    setWindowTitle(QStringLiteral("Informe o Período para Mesas Quitadas"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    C_DataInicio = new QLineEdit(this);
    C_DataInicio->setObjectName(QStringLiteral("C_DataInicio"));
    C_DataFim = new QLineEdit(this);
    C_DataFim->setObjectName(QStringLiteral("C_DataFim"));
    for (QLineEdit* c : { C_DataInicio, C_DataFim })
        Definir_Mascara(c, QStringLiteral("99/99/9999;_"));
    f->addRow(QStringLiteral("Data Inicial"), C_DataInicio);
    f->addRow(QStringLiteral("Data Final"), C_DataFim);
    v->addLayout(f);
    QPushButton* ok = nullptr;
    QPushButton* cancelar = nullptr;
    v->addLayout(botoesOkCancelar(this, ok, cancelar));
    // No date is checked on OK. An incomplete or impossible one simply reaches the caller as no
    // date.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

namespace {
// Gives no date for a blank, partly filled or impossible entry; 31/02/2024, for example, does not
// parse.
std::optional<QDate> dataDe(const QLineEdit* campo)
{
    const QDate d = QDate::fromString(campo->text(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}
} // namespace

std::optional<QDate> TF_Ped040_Mesa_Periodo::inicio() const
{
    // A cancelled dialog and an unusable date both give nullopt, so the caller cannot tell them
    // apart from this value alone.
    return result() == QDialog::Accepted ? dataDe(C_DataInicio) : std::nullopt;
}

std::optional<QDate> TF_Ped040_Mesa_Periodo::fim() const
{
    return result() == QDialog::Accepted ? dataDe(C_DataFim) : std::nullopt;
}

void TF_Ped040_Mesa_Periodo::keyPressEvent(QKeyEvent* e)
{
    // Enter accepts from either field instead of moving from the start date to the end date.
    if (e->key() == Qt::Key_F12 || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        accept();
    else
        QDialog::keyPressEvent(e);
}

// --- Fractions -------------------------------------------------------------------------------------

TFFracaoProduto::TFFracaoProduto(
    const QStringList& fracoes, const QString& produto, const QString& arquivo, QWidget* pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("FFracaoProduto"));
    setWindowTitle(QStringLiteral("Fração de Itens"));
    auto* v = new QVBoxLayout(this);
    auto* painel = new QLabel(produto, this);
    painel->setObjectName(QStringLiteral("pnlProduto"));
    v->addWidget(painel);
    GridItens = new QTableWidget(int(fracoes.size()), 1, this);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    GridItens->setHorizontalHeaderLabels({ QStringLiteral("Fração") });
    GridItens->horizontalHeader()->setStretchLastSection(true);
    GridItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int i = 0; i < fracoes.size(); ++i)
        GridItens->setItem(i, 0, new QTableWidgetItem(fracoes[i]));
    // The first fraction is preselected, so Enter takes it without any movement. With an empty
    // list there is no current item, and prosseguir() has to cope with that.
    if (!fracoes.isEmpty())
        GridItens->setCurrentCell(0, 0);
    v->addWidget(GridItens);
    lbSemFracoes = new QLabel(QStringLiteral("Nenhuma fração cadastrada.\nAs frações ficam no arquivo %1, seção "
                                             "[PIZZARIA], chave Fracao (por exemplo: Fracao=2 - MEIA|3 - TERÇO).")
                                  .arg(plataforma::caminhoExibido(arquivo)),
        this);
    lbSemFracoes->setObjectName(QStringLiteral("lbSemFracoes"));
    lbSemFracoes->setWordWrap(true);
    lbSemFracoes->setVisible(fracoes.isEmpty());
    v->addWidget(lbSemFracoes);
    auto* h = new QHBoxLayout;
    auto* prosseguir = new QPushButton(QStringLiteral("CONTINUAR [ENTER]"), this);
    prosseguir->setToolTip(QStringLiteral("Prosseguir F12"));
    auto* cancelar = new QPushButton(QStringLiteral("CANCELAR [ESC]"), this);
    h->addWidget(prosseguir);
    h->addWidget(cancelar);
    v->addLayout(h);
    connect(prosseguir, &QPushButton::clicked, this, &TFFracaoProduto::prosseguir);
    // Zero is the value that marks a cancelled dialog, so it is set here and on Esc before
    // rejecting.
    connect(cancelar, &QPushButton::clicked, this, [this] {
        Qtde_Fracoes = 0;
        reject();
    });
    GridItens->setFocus();
}

void TFFracaoProduto::prosseguir()
{
    // Without fractions there is no current item, and an empty text goes to Qtde_Da_Fracao, which
    // then decides the count. The result is stored before accept(), so it is ready when exec()
    // returns.
    const QTableWidgetItem* item = GridItens->currentItem();
    Qtde_Fracoes = Qtde_Da_Fracao(item ? item->text() : QString());
    accept();
}

void TFFracaoProduto::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_F12)
        prosseguir();
    else if (e->key() == Qt::Key_Escape) {
        Qtde_Fracoes = 0;
        reject();
    } else
        QDialog::keyPressEvent(e);
}

} // namespace pellurix
