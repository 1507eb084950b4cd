/*
 * Runs the dialog in which register days are entered, saved, reopened, looked up and deleted. A
 * new entry unlocks the fields and turns on Save; a successful save locks them again and shows the
 * state read back for that day. The handlers pass date, shift, department and operator to routines
 * outside the class and change the screen according to their results. The state code, the operator
 * code and the mode are kept in members beside the widgets, so they have to be updated together
 * with what is shown.
 */
#include "finance/cash/forms/TF_Ab_Caixa.h"

#include "finance/cash/DiaCaixa.h"
#include "finance/cash/forms/TF_Cons_Ab_Caixa.h"
#include "platform/Relogio.h"
#include "shared/caixa/AberturaCaixa.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/datas/Datas.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/seguranca/Acesso.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pellurix {

namespace {
// One notice shared by all instances of the screen; installing another replaces it, and an empty
// one is skipped when a day is deleted.
std::function<void(const QDate&)>& avisoExclusao()
{
    static std::function<void(const QDate&)> aviso;
    return aviso;
}
} // namespace

void TF_Ab_Caixa::definirAvisoExclusao(std::function<void(const QDate&)> aviso)
{
    avisoExclusao() = std::move(aviso);
}

TF_Ab_Caixa::TF_Ab_Caixa(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Ab_Caixa"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Abertura do caixa (F_Ab_Caixa)"));
    auto* grade = new QGridLayout(this);
    MEdDataCaixa = new QLineEdit(this);
    MEdDataCaixa->setObjectName(QStringLiteral("MEdDataCaixa"));
    Definir_Mascara(MEdDataCaixa, QStringLiteral("99/99/9999;_"));
    CbDepartamento = new QComboBox(this);
    CbDepartamento->setObjectName(QStringLiteral("CbDepartamento"));
    CbDepartamento->addItems({ QStringLiteral("LOJA"), QStringLiteral("TESOURARIA") });
    CbTurno = new QComboBox(this);
    CbTurno->setObjectName(QStringLiteral("CbTurno"));
    // The items run from "01" to "99", so the index is the shift number less one.
    // BtnConsultarClick computes the index that way, and the findText calls need the two-digit
    // form.
    for (int i = 1; i <= 99; ++i)
        CbTurno->addItem(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    EdSenhaOperador = new QLineEdit(this);
    EdSenhaOperador->setObjectName(QStringLiteral("EdSenhaOperador"));
    EdSenhaOperador->setEchoMode(QLineEdit::Password);
    EdNomeOperador = new QLineEdit(this);
    EdNomeOperador->setObjectName(QStringLiteral("EdNomeOperador"));
    EdNomeOperador->setReadOnly(true);
    auto* quadro = new QGroupBox(QStringLiteral(" Situação "), this);
    LbSituacao = new QLabel(QStringLiteral("-"), quadro);
    LbSituacao->setObjectName(QStringLiteral("LbSituacao"));
    (new QGridLayout(quadro))->addWidget(LbSituacao, 0, 0);

    grade->addWidget(new QLabel(QStringLiteral("Data de Caixa"), this), 0, 0);
    grade->addWidget(MEdDataCaixa, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Departamento"), this), 1, 0);
    grade->addWidget(CbDepartamento, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Turno"), this), 2, 0);
    grade->addWidget(CbTurno, 2, 1);
    grade->addWidget(new QLabel(QStringLiteral("Senha Operador:"), this), 3, 0);
    grade->addWidget(EdSenhaOperador, 3, 1);
    grade->addWidget(EdNomeOperador, 4, 1);
    grade->addWidget(quadro, 0, 2, 5, 1);

    // Places the buttons four to a row from grid row 5 on: position 5 lands in row 5 + 5 / 4 = 6,
    // column 5 % 4 = 1. A null action leaves the click unconnected here.
    auto botao = [this, grade](const QString& texto, const QString& nome, int coluna, void (TF_Ab_Caixa::*acao)()) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(nome);
        grade->addWidget(b, 5 + coluna / 4, coluna % 4);
        if (acao)
            connect(b, &QPushButton::clicked, this, acao);
        return b;
    };
    BtnNovo = botao(QStringLiteral("&Novo-F4"), QStringLiteral("BtnNovo"), 0, &TF_Ab_Caixa::BtnNovoClick);
    btnSalvar = botao(QStringLiteral("&Salvar-F12"), QStringLiteral("btnSalvar"), 1, &TF_Ab_Caixa::btnSalvarClick);
    BtnReabrir = botao(QStringLiteral("Re&abrir-F6"), QStringLiteral("BtnReabrir"), 2, &TF_Ab_Caixa::BtnReabrirClick);
    BtnConsultar
        = botao(QStringLiteral("&Consultar-F8"), QStringLiteral("BtnConsultar"), 3, &TF_Ab_Caixa::BtnConsultarClick);
    btnExcluir = botao(QStringLiteral("Excluir"), QStringLiteral("btnExcluir"), 4, &TF_Ab_Caixa::btnExcluirClick);
    btnCancelar = botao(QStringLiteral("Ca&ncelar"), QStringLiteral("btnCancelar"), 5, &TF_Ab_Caixa::btnCancelarClick);
    BtnFechar = botao(QStringLiteral("&Fechar-Esc"), QStringLiteral("BtnFechar"), 6, nullptr);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    botao(QStringLiteral("&Fechar Caixa"), QStringLiteral("BtnFecharCaixa"), 7, nullptr)->setEnabled(false);

    // Connected only now because filling the box already changes its index, and departamentoMudou
    // uses widgets that must exist by then.
    connect(CbDepartamento, &QComboBox::currentIndexChanged, this, &TF_Ab_Caixa::departamentoMudou);
    connect(MEdDataCaixa, &QLineEdit::editingFinished, this, [this] {
        // Leaving the field while it is locked must neither check the date nor change the shift of
        // the day shown.
        if (MEdDataCaixa->isReadOnly())
            return;
        if (!Valida_Data(MEdDataCaixa->text(), false))
            MEdDataCaixa->setFocus();
        else
            proporTurno(); // the shift that follows the closed ones of the day now chosen
    });
    navegacao(false);
    editavel(false);
}

// Text that is not a date gives an invalid QDate, which callers have to test with isValid before
// using it.
QDate TF_Ab_Caixa::data() const
{
    return lerData(MEdDataCaixa->text()).value_or(QDate());
}

// Keeps the raw code in m_situacao, which reopening and deleting read later, and shows its
// wording. A code other than "A", "F" or "-" leaves the label empty.
void TF_Ab_Caixa::mostrarSituacao(const QString& situacao)
{
    m_situacao = situacao;
    LbSituacao->setText(situacao == QLatin1String("A") ? QStringLiteral("ABERTO")
            : situacao == QLatin1String("F")           ? QStringLiteral("FECHADO")
            : situacao == QLatin1String("-")           ? QStringLiteral("-")
                                                       : QString());
}

// Sets the buttons for browsing. Save always goes off here and only BtnNovoClick turns it on;
// callers that want Delete left as it is pass its current state.
void TF_Ab_Caixa::navegacao(bool excluir)
{
    for (QPushButton* b : { BtnNovo, BtnReabrir, BtnConsultar, BtnFechar })
        b->setEnabled(true);
    btnExcluir->setEnabled(excluir);
    btnSalvar->setEnabled(false);
}

void TF_Ab_Caixa::editavel(bool sim)
{
    MEdDataCaixa->setReadOnly(!sim);
    CbDepartamento->setEnabled(sim);
    CbTurno->setEnabled(sim);
    EdSenhaOperador->setReadOnly(!sim);
}

// Department and shift keep their selection; the operator code and the state are reset along with
// the texts.
void TF_Ab_Caixa::limparCampos()
{
    MEdDataCaixa->clear();
    EdSenhaOperador->clear();
    EdNomeOperador->clear();
    m_operador.clear();
    mostrarSituacao(QStringLiteral("-"));
}

void TF_Ab_Caixa::BtnNovoClick()
{
    const std::optional<PropostaCaixa> proposta = Propoe_Novo_Caixa();
    // Without a proposal the screen stays exactly as it was, since nothing has been cleared yet.
    if (!proposta)
        return;
    limparCampos();
    // Setting the department from code raises the same signal as a choice by the user; the flag
    // keeps departamentoMudou from reacting to it.
    m_trocandoDepartamento = true;
    CbDepartamento->setCurrentText(proposta->departamento);
    m_trocandoDepartamento = false;
    MEdDataCaixa->setText(plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")));
    // No shift in the proposal leaves the selection alone, and an empty one selects nothing.
    // Otherwise the matching item is chosen, "02" giving index 1; a text not in the list also
    // selects nothing, as findText returns -1.
    if (proposta->turno)
        CbTurno->setCurrentIndex(proposta->turno->isEmpty() ? -1 : CbTurno->findText(*proposta->turno));
    for (QPushButton* b : { BtnNovo, BtnReabrir, BtnConsultar, BtnFechar, btnExcluir })
        b->setEnabled(false);
    btnSalvar->setEnabled(true);
    editavel(true);
    m_modo = QStringLiteral("INS");
    MEdDataCaixa->setFocus();
}

void TF_Ab_Caixa::departamentoMudou()
{
    if (m_trocandoDepartamento)
        return;
    const QString departamento = CbDepartamento->currentText();
    // A disabled BtnNovo means that an entry is in progress. If the chosen department is already
    // open, the box jumps to the other of its two items: picking TESOURARIA (1) goes back to LOJA
    // (0). The flag stops that jump from calling this method again.
    if (!BtnNovo->isEnabled() && Departamento_Ja_Aberto(departamento)) {
        m_trocandoDepartamento = true;
        CbDepartamento->setCurrentIndex(CbDepartamento->currentIndex() == 0 ? 1 : 0);
        m_trocandoDepartamento = false;
        return;
    }
    proporTurno();
}

void TF_Ab_Caixa::proporTurno()
{
    const QDate dia = data();
    if (!dia.isValid())
        return;
    // A day without a closed shift of the department starts at its first.
    const std::optional<QString> turno = Proximo_Turno_Caixa(dia, CbDepartamento->currentText());
    // No value selects index 0, shift "01"; an empty text selects nothing; "03" selects index 2.
    CbTurno->setCurrentIndex(!turno ? 0 : turno->isEmpty() ? -1 : CbTurno->findText(*turno));
}

void TF_Ab_Caixa::btnSalvarClick()
{
    // F12 calls this method directly, so the button's state is checked here as well; without that
    // the key could save outside an entry.
    if (!btnSalvar->isEnabled() || !Verifica_Acesso(QStringLiteral("CX_NOVO"), true))
        return;
    if (!Valida_Data(MEdDataCaixa->text(), false)) {
        MEdDataCaixa->setFocus();
        return;
    }
    const OperadorAbertura operador = Valida_Abertura_Caixa(data(), EdSenhaOperador->text());
    // Without an operator code nothing is opened, and campo tells which field to correct: a
    // refused password is emptied and gets the focus, anything else sends the user to the date.
    if (!operador.codigo) {
        if (operador.campo == QLatin1String("SENHA")) {
            EdSenhaOperador->clear();
            EdSenhaOperador->setFocus();
        } else
            MEdDataCaixa->setFocus();
        return;
    }
    const QString turno = CbTurno->currentText();
    const QString departamento = CbDepartamento->currentText();
    // A failed opening leaves the fields editable and Save enabled, so the user can correct the
    // entry and try again.
    if (!Abre_Caixa(turno, departamento, MEdDataCaixa->text(), *operador.codigo))
        return;
    m_operador = *operador.codigo;
    QString situacao;
    // The state is read back instead of assumed to be open, and the label shows that result.
    Situacao_Caixa_Data(MEdDataCaixa->text(), sessao().iCodigoFilial, turno, situacao, m_operador, departamento);
    mostrarSituacao(situacao);
    // With the date emptied, BtnReabrirClick and btnExcluirClick return early, as they need a
    // valid one.
    if (situacao != QLatin1String("A"))
        MEdDataCaixa->clear();
    EdNomeOperador->setText(m_operador.isEmpty() ? QString() : Nome_Funcionario(m_operador.toInt()));
    EdSenhaOperador->clear();
    navegacao(true);
    editavel(false);
    m_modo = QStringLiteral("NAV");
}

void TF_Ab_Caixa::BtnReabrirClick()
{
    // For a day already open the call is still made, but its result is ignored and neither label
    // nor buttons change.
    if (m_situacao == QLatin1String("A")) {
        Reabre_Caixa(data(), CbTurno->currentText(), CbDepartamento->currentText(), m_operador);
        return;
    }
    if (!data().isValid())
        return;
    if (Reabre_Caixa(data(), CbTurno->currentText(), CbDepartamento->currentText(), m_operador))
        mostrarSituacao(QStringLiteral("A"));
    // Passing Delete's own state keeps it as it was, while the other buttons return to browsing.
    navegacao(btnExcluir->isEnabled());
    editavel(false);
}

void TF_Ab_Caixa::BtnConsultarClick()
{
    TF_Cons_Ab_Caixa consulta(this);
    if (consulta.exec() == QDialog::Accepted) {
        if (const auto dia = consulta.escolhido()) {
            MEdDataCaixa->setText(dia->data.toString(QStringLiteral("dd/MM/yyyy")));
            // Relies on the list starting at "01": shift "03" becomes index 2. A text that is not
            // a number converts to 0 and gives -1, no selection.
            CbTurno->setCurrentIndex(dia->turno.toInt() - 1);
            // The day found must be shown as it is stored, so departamentoMudou is held off; it
            // would otherwise propose another shift over the one just set.
            m_trocandoDepartamento = true;
            CbDepartamento->setCurrentText(dia->departamento);
            m_trocandoDepartamento = false;
            mostrarSituacao(dia->situacao);
            m_operador = dia->operador;
            EdNomeOperador->setText(m_operador.isEmpty() ? QString() : Nome_Funcionario(m_operador.toInt()));
            navegacao(true);
        }
    }
    editavel(false);
}

void TF_Ab_Caixa::btnExcluirClick()
{
    if (m_modo == QLatin1String("INS") || !data().isValid())
        return;
    const QDate dia = data();
    // If the deletion does not go through, the fields stay as they are and no notice is sent.
    if (!Excluir_Dia_Caixa(dia, m_situacao, CbTurno->currentText(), CbDepartamento->currentText(), m_operador))
        return;
    // The notice goes out only after a successful deletion and gets the date read before
    // limparCampos empties the field.
    if (avisoExclusao())
        avisoExclusao()(dia);
    limparCampos();
    navegacao(false);
}

void TF_Ab_Caixa::btnCancelarClick()
{
    navegacao(btnExcluir->isEnabled());
    editavel(false);
    if (m_modo == QLatin1String("INS"))
        limparCampos();
}

// Returns true for the keys handled here and false for the rest, so the caller can tell whether
// the key was taken.
bool TF_Ab_Caixa::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F4:
        BtnNovoClick();
        return true;
    case Qt::Key_F12:
        btnSalvarClick();
        return true;
    case Qt::Key_F6:
        BtnReabrirClick();
        return true;
    case Qt::Key_F8:
        BtnConsultarClick();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

void Abre_Tela_Abertura_Caixa()
{
    // Runs before the screen is built; exec then blocks until the dialog closes, so the local
    // object lives long enough.
    Verifica_Reconexao();
    TF_Ab_Caixa tela;
    tela.exec();
}

} // namespace pellurix
