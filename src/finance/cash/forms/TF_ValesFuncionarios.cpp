/*
 * Registers employee vouchers and settles them through a modal dialog. The main window keeps the
 * number of the stored voucher in m_numero, 0 when there is none, and carregar is the single place
 * where a stored record reaches the fields, the state and the buttons. Saving, settling and
 * undoing a settlement end in a fresh carregar, so the screen follows what is stored. The dialog
 * receives copies of the displayed values, lets the user settle one voucher or an employee's whole
 * open debt, and closes as accepted only when the settlement succeeds.
 */
#include "finance/cash/forms/TF_ValesFuncionarios.h"

#include "finance/cash/forms/ConsultasCartoesVales.h"
#include "platform/Relogio.h"
#include "shared/cadastro/CampoDeclarado.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/seguranca/Acesso.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace pellurix {

namespace {

using cadastro::campo;

DefinicaoCadastro definicaoVale()
{
    DefinicaoCadastro d;
    d.classe = QStringLiteral("TF_ValesFuncionarios");
    d.formulario = QStringLiteral("F_ValesFuncionarios");
    d.titulo = QStringLiteral("Vales de funcionários (F_ValesFuncionarios)");
    d.tabela = QStringLiteral("VALES_FUN");
    d.colunaChave = QStringLiteral("NUMERO_VALE");
    // The number is not typed by the user: HabilitaEdit keeps C_NrVale read-only, and
    // BtnGravarClick sends m_numero, which is 0 for a new voucher.
    d.regraChave = RegraChave::Gerador;
    d.chave = campo("NUMERO_VALE", "C_NrVale", "Número do vale", TipoCampo::Inteiro, 10);
    d.campos = {
        campo("DATA_EMISSAO", "C_Emissao", "Emissão do vale", TipoCampo::Data, 10),
        campo("CODIGO_FUNCIONARIO", "C_CodFunc", "Código funcionário", TipoCampo::Inteiro, 7),
        campo("HISTORICO", "C_Historico", "Histórico", TipoCampo::Maiusculo, 50),
        campo("VALOR", "C_Valor", "Valor do vale", TipoCampo::Decimal, 15),
        campo("DATA_BAIXA", "C_DataBaixa", "Data baixa", TipoCampo::Data, 10),
        campo("SITUACAO", "C_NomeStatus", "Status", TipoCampo::Maiusculo, 1),
    };
    d.prefixoDireitos = QStringLiteral("VAL");
    return d;
}

// An invalid QDate formats as an empty string, so a voucher with no settlement date shows a blank
// field.
QString textoDataValesFuncionarios(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TF_ValesFuncionarios::TF_ValesFuncionarios(QWidget* pai)
    : TF_CadastroPadrao(definicaoVale(), pai)
{
    BtnBaixarVale = botaoProprio("BtnBaixarVale", "Bai&xar Vale", [this] { BtnBaixarValeClick(); });
    BtnCanc_Bx = botaoProprio("BtnCanc_Bx", "Ca&ncel Baixa", [this] { BtnCanc_BxClick(); });
    c_NomeFunc = new QLabel(this);
    c_NomeFunc->setObjectName(QStringLiteral("c_NomeFunc"));
    aoLadoDoCampo(QStringLiteral("C_CodFunc"), c_NomeFunc);
    if (auto* codigo = qobject_cast<QLineEdit*>(controle(QStringLiteral("C_CodFunc")))) {
        // editingFinished comes both on Enter and on loss of focus, so the name beside the code is
        // refreshed however the user leaves the field.
        connect(codigo, &QLineEdit::editingFinished, this, &TF_ValesFuncionarios::C_CodFuncExit);
        aoEnterNoCampo(codigo, [this] { C_CodFuncEnter(); });
    }
    // A virtual call made while the base constructor runs does not reach this class's override, so
    // the read-only rule for the three fields is applied here. botoes comes last because it needs
    // both buttons to exist.
    HabilitaEdit(QStringLiteral("D"));
    botoes();
}

// Runs the base version first and then locks the number, settlement date and status again, so
// whatever the mode opens, these three stay read-only. They are filled by carregar and not sent by
// BtnGravarClick.
void TF_ValesFuncionarios::HabilitaEdit(const QString& modo)
{
    TF_CadastroPadrao::HabilitaEdit(modo);
    for (const char* c : { "C_NrVale", "C_DataBaixa", "C_NomeStatus" }) {
        if (auto* edit = qobject_cast<QLineEdit*>(controle(QString::fromLatin1(c))))
            edit->setReadOnly(true);
    }
}

// Settling and undoing need a stored voucher that is being viewed. With m_numero 15 and the state
// Navegando both buttons are on; in Editando, or with m_numero 0, both are off. Call it after
// either value changes.
void TF_ValesFuncionarios::botoes()
{
    const bool mostrado = m_numero > 0 && estado() == EstadoCadastro::Navegando;
    BtnBaixarVale->setEnabled(mostrado);
    BtnCanc_Bx->setEnabled(mostrado);
}

void TF_ValesFuncionarios::C_CodFuncExit()
{
    const QString codigo = texto(QStringLiteral("C_CodFunc")).trimmed();
    // An empty code clears the name without a query.
    QString nome = codigo.isEmpty()
        ? QString()
        : MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), codigo, QStringLiteral("NOME"));
    c_NomeFunc->setText(nome);
}

// Tries the typed code first and opens the employee lookup only if that gave no name and the
// window is in edit, so a known code is not interrupted by a dialog.
void TF_ValesFuncionarios::C_CodFuncEnter()
{
    C_CodFuncExit();
    if (!c_NomeFunc->text().isEmpty() || estado() != EstadoCadastro::Editando)
        return;
    // Temporary receiver for the chosen name: the lookup fills a line edit, while the window shows
    // the name in a label.
    QLineEdit nome;
    if (Consulta_Funcionario(qobject_cast<QLineEdit*>(controle(QStringLiteral("C_CodFunc"))), &nome) > 0)
        c_NomeFunc->setText(nome.text());
}

void TF_ValesFuncionarios::carregar(qint64 numero)
{
    LimpaCampos();
    c_NomeFunc->clear();
    const std::optional<ValeFuncionario> v = numero > 0 ? Le_Vale(numero) : std::nullopt;
    // Set from the result and not from the argument, so a number that was not found leaves 0 and
    // the commands that test m_numero do nothing.
    m_numero = v ? numero : 0;
    if (v) {
        definirTexto(QStringLiteral("C_NrVale"), QString::number(numero));
        definirTexto(QStringLiteral("C_Emissao"), textoDataValesFuncionarios(v->emissao));
        definirTexto(QStringLiteral("C_CodFunc"), v->funcionario);
        definirTexto(QStringLiteral("C_Historico"), v->historico);
        definirTexto(QStringLiteral("C_Valor"), v->valor);
        definirTexto(QStringLiteral("C_DataBaixa"), textoDataValesFuncionarios(v->baixa));
        definirTexto(QStringLiteral("C_NomeStatus"), v->situacao);
        c_NomeFunc->setText(v->nomeFuncionario);
    } else {
        definirTexto(QStringLiteral("C_Valor"), QStringLiteral("0,00"));
    }
    // The state has to be set before botoes, which reads it together with m_numero.
    definirEstado(v ? EstadoCadastro::Navegando : EstadoCadastro::Ocioso);
    HabilitaEdit(QStringLiteral("D"));
    botoes();
}

void TF_ValesFuncionarios::BtnNovoClick()
{
    if (!direito(ComandoCadastro::Novo))
        return;
    // Cleared before the entry starts; otherwise the save would carry the number of the voucher
    // shown before.
    m_numero = 0;
    TF_CadastroPadrao::BtnNovoClick();
    c_NomeFunc->clear();
    definirTexto(QStringLiteral("C_Valor"), QStringLiteral("0,00"));
    botoes();
    focarNoInicio(QStringLiteral("C_Emissao"));
}

void TF_ValesFuncionarios::BtnEditarClick()
{
    if (m_numero <= 0)
        return;
    // "Q" marks a settled voucher, which may not be changed. The test reads the status field,
    // which is read-only and so still holds what carregar put there.
    if (texto(QStringLiteral("C_NomeStatus")) == QLatin1String("Q")) {
        ExibeMsg(QStringLiteral("Vale baixada não pode ser alterado."), QStringLiteral("ERRO VALE BAIXADO"), MsgErro);
        return;
    }
    TF_CadastroPadrao::BtnEditarClick();
    HabilitaEdit(QStringLiteral("A"));
    botoes();
    focarNoInicio(QStringLiteral("C_Emissao"));
}

void TF_ValesFuncionarios::BtnGravarClick()
{
    if (estado() != EstadoCadastro::Editando)
        return;
    ValeFuncionario v;
    v.numero = m_numero;
    v.funcionario = texto(QStringLiteral("C_CodFunc"));
    // Text that is not a date becomes an invalid QDate and is passed on as such; there is no check
    // here, and a refusal can come back as EMISSAO in r.campo.
    v.emissao = lerData(texto(QStringLiteral("C_Emissao"))).value_or(QDate());
    v.valor = texto(QStringLiteral("C_Valor"));
    v.historico = texto(QStringLiteral("C_Historico"));
    const ResultadoVale r = Grava_Vale(v);
    // A number of 0 or less means the voucher was not saved. The focus moves only for a field
    // known to the map, and the typed text stays for correction.
    if (r.numero <= 0) {
        static const QHash<QString, QString> controles { { QStringLiteral("FUNCIONARIO"), QStringLiteral("C_CodFunc") },
            { QStringLiteral("VALOR"), QStringLiteral("C_Valor") },
            { QStringLiteral("EMISSAO"), QStringLiteral("C_Emissao") } };
        if (controles.contains(r.campo))
            focarNoInicio(controles.value(r.campo));
        return;
    }
    carregar(r.numero);
}

void TF_ValesFuncionarios::BtnCancelarClick()
{
    // Reads the stored voucher again, or empties the fields when a new one is abandoned.
    carregar(m_numero);
    // carregar has just enabled both buttons if a stored voucher came back, so these lines must
    // come after it to leave them off.
    BtnBaixarVale->setEnabled(false);
    BtnCanc_Bx->setEnabled(false);
}

void TF_ValesFuncionarios::BtnExcluirClick()
{
    // The order matters: the deletion runs only after a voucher is known to be shown and the right
    // has been granted.
    if (m_numero > 0 && direito(ComandoCadastro::Excluir) && Exclui_Vale(m_numero))
        carregar(0);
}

void TF_ValesFuncionarios::BtnConsultarClick()
{
    if (!direito(ComandoCadastro::Consultar))
        return;
    TF_Cons_ValesFun consulta(this);
    if (consulta.exec() == QDialog::Accepted)
        carregar(consulta.chaveEscolhida());
}

void TF_ValesFuncionarios::BtnBaixarValeClick()
{
    if (m_numero <= 0 || !Verifica_Acesso(QStringLiteral("VAL_BX"), true))
        return;
    // Code, name and value are passed as displayed, so the dialog can preset its fields without
    // reading the voucher again.
    TF_ValeFuncBaixa dialogo(
        m_numero, texto(QStringLiteral("C_CodFunc")), c_NomeFunc->text(), texto(QStringLiteral("C_Valor")), this);
    dialogo.exec();
    // Whatever was settled, the voucher on display shows what is stored.
    carregar(m_numero);
}

void TF_ValesFuncionarios::BtnCanc_BxClick()
{
    if (m_numero <= 0 || !Verifica_Acesso(QStringLiteral("VAL_CAN_BX"), true))
        return;
    // Reloads only on success, which brings the new status and settlement date to the screen.
    if (Cancela_Baixa_Vale(m_numero))
        carregar(m_numero);
}

TF_ValeFuncBaixa::TF_ValeFuncBaixa(
    qint64 numero, const QString& funcionario, const QString& nome, const QString& valor, QWidget* pai)
    : QDialog(pai)
    , m_numero(numero)
    , m_funcionario(funcionario)
    , m_nome(nome)
    , m_valor(valor)
{
    setObjectName(QStringLiteral("F_ValeFuncBaixa"));
    setWindowTitle(QStringLiteral("Baixa Vale de Funcionário"));
    RB_EsteVale = new QRadioButton(QStringLiteral("F3 - Este Vale"), this);
    RB_TotalDebito = new QRadioButton(QStringLiteral("F4 - Total Débito"), this);
    RB_NumeroVale = new QRadioButton(QStringLiteral("F5 - Número Vale"), this);
    RB_EsteVale->setChecked(true);
    // clicked is emitted by the user's click but not by setChecked. The initial choice above
    // therefore triggers nothing, and the fields are filled by the direct call at the end of the
    // constructor.
    for (QRadioButton* rb : { RB_EsteVale, RB_TotalDebito, RB_NumeroVale })
        connect(rb, &QRadioButton::clicked, this, &TF_ValeFuncBaixa::RG_BaixaValePorClick);
    L_DadoBaixa = new QLabel(QStringLiteral("Código Vale"), this);
    C_DadoBaixa = new QLineEdit(this);
    connect(C_DadoBaixa, &QLineEdit::editingFinished, this, &TF_ValeFuncBaixa::C_DadoBaixaExit);
    L_NomeFunc = new QLabel(this);
    const QString data = Data_Caixa();
    // The cash date is preferred; today's date is used only when Data_Caixa gives an empty text.
    C_DataBaixa
        = new QLineEdit(data.isEmpty() ? plataforma::hoje().toString(QStringLiteral("dd/MM/yyyy")) : data, this);
    C_CCaixa = new QLineEdit(MostraCampo_Min(QStringLiteral("CONTAS"), QStringLiteral("CONTA")), this);
    connect(C_CCaixa, &QLineEdit::editingFinished, this, &TF_ValeFuncBaixa::C_CCaixaExit);
    L_NomeConta = new QLabel(this);
    auto* f6 = new QPushButton(QStringLiteral("F6"), this);
    connect(f6, &QPushButton::clicked, this, &TF_ValeFuncBaixa::SBCCaixaClick);
    L_Total = new QLabel(QStringLiteral("Valor do Vale"), this);
    C_ValorTotalVale = new QLineEdit(this);
    C_ValorTotalVale->setReadOnly(true);
    auto* baixar = new QPushButton(QStringLiteral("Baixar"), this);
    connect(baixar, &QPushButton::clicked, this, &TF_ValeFuncBaixa::btnBaixaValeClick);
    auto* voltar = new QPushButton(QStringLiteral("Voltar"), this);
    connect(voltar, &QPushButton::clicked, this, &QDialog::reject);
    auto* opcoes = new QHBoxLayout;
    for (QRadioButton* rb : { RB_EsteVale, RB_TotalDebito, RB_NumeroVale })
        opcoes->addWidget(rb);
    auto* conta = new QHBoxLayout;
    conta->addWidget(C_CCaixa);
    conta->addWidget(f6);
    conta->addWidget(L_NomeConta);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral(" Baixar vale por : "), opcoes);
    form->addRow(L_DadoBaixa, C_DadoBaixa);
    form->addRow(QString(), L_NomeFunc);
    form->addRow(QStringLiteral("Data da baixa"), C_DataBaixa);
    form->addRow(QStringLiteral("Conta Caixa"), conta);
    form->addRow(L_Total, C_ValorTotalVale);
    form->addRow(baixar, voltar);
    // Both calls need the widgets above to exist. The first presets the fields for the checked
    // option; the second looks up the name of the preset account, since text set by code does not
    // emit editingFinished.
    RG_BaixaValePorClick();
    C_CCaixaExit();
}

// Presets code, labels and amount for the chosen option, overwriting what was typed in
// C_DadoBaixa. The total option starts from the employee and the sum of the open vouchers; the
// other two start from the voucher that opened the dialog. The label text matters beyond display,
// as btnBaixaValeClick builds its message from it.
void TF_ValeFuncBaixa::RG_BaixaValePorClick()
{
    if (RB_TotalDebito->isChecked()) {
        L_DadoBaixa->setText(QStringLiteral("Cód. Funcionário"));
        C_DadoBaixa->setText(m_funcionario);
        L_NomeFunc->setText(m_nome);
        L_Total->setText(QStringLiteral("Total do(s) Vale(s)"));
        // A code that is not a number converts to 0, and the sum is then asked for employee 0.
        C_ValorTotalVale->setText(
            formatarComMascara(Soma_Vales_Abertos(m_funcionario.trimmed().toInt()), QStringLiteral(",##0.00")));
        return;
    }
    L_DadoBaixa->setText(QStringLiteral("Número Vale"));
    C_DadoBaixa->setText(QString::number(m_numero));
    L_NomeFunc->setText(m_nome);
    L_Total->setText(QStringLiteral("Valor do Vale"));
    C_ValorTotalVale->setText(m_valor);
}

// Applies only to the total option, where the field holds an employee code. A code with no name,
// an empty one included, is refused and gets the focus back; a valid one refreshes both the name
// and the sum of open vouchers.
void TF_ValeFuncBaixa::C_DadoBaixaExit()
{
    if (!RB_TotalDebito->isChecked())
        return;
    const QString codigo = C_DadoBaixa->text().trimmed();
    const QString nome = codigo.isEmpty()
        ? QString()
        : MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), codigo, QStringLiteral("NOME"));
    if (nome.isEmpty()) {
        ExibeMsg(QStringLiteral("deve ser informado um código de funcionário válido."),
            QStringLiteral("ERRO CÓD. FUNCIONÁRIO"), MsgErro);
        C_DadoBaixa->setFocus();
        return;
    }
    L_NomeFunc->setText(nome);
    C_ValorTotalVale->setText(formatarComMascara(Soma_Vales_Abertos(codigo.toInt()), QStringLiteral(",##0.00")));
}

void TF_ValeFuncBaixa::C_CCaixaExit()
{
    const QString conta = C_CCaixa->text().trimmed();
    const QString nome = conta.isEmpty()
        ? QString()
        : MostraCampo_Txt(QStringLiteral("CONTAS"), QStringLiteral("CONTA"), conta, QStringLiteral("NOME"));
    L_NomeConta->setText(nome);
}

// The account is cleared before the lookup, so leaving without a choice (0) leaves it blank, and
// the settlement asks for an account. The explicit C_CCaixaExit is needed because setText does not
// emit editingFinished.
void TF_ValeFuncBaixa::SBCCaixaClick()
{
    C_CCaixa->clear();
    const int conta = Consulta_Conta_Caixa(0);
    if (conta != 0)
        C_CCaixa->setText(QString::number(conta));
    C_CCaixaExit();
}

// Checks in turn the code or number, the cash account and the date, stopping at the first one that
// fails, and only then settles.
void TF_ValeFuncBaixa::btnBaixaValeClick()
{
    if (C_DadoBaixa->text().trimmed().isEmpty()) {
        // The message follows the chosen option: with the label "Número Vale" it reads "O Número
        // Vale deve ser informado."
        ExibeMsg(QStringLiteral("O ") + L_DadoBaixa->text() + QStringLiteral(" deve ser informado."),
            QStringLiteral("ERRO BAIXA VALE"), MsgErro);
        C_DadoBaixa->setFocus();
        return;
    }
    if (C_CCaixa->text().trimmed().isEmpty()) {
        ExibeMsg(QStringLiteral("A \"Conta Caixa\" deve ser informado."), QStringLiteral("ERRO CONTA CAIXA"), MsgErro);
        return;
    }
    const std::optional<QDate> data = lerData(C_DataBaixa->text());
    if (!data) {
        ExibeMsg(QStringLiteral("Informe a \"data da baixa\" correta."), QStringLiteral("ERRO DATA BAIXA"), MsgErro);
        C_DataBaixa->setFocus();
        return;
    }
    const int conta = C_CCaixa->text().trimmed().toInt();
    // The same field is read as an employee code or as a voucher number, depending on the option.
    // For the voucher, text that is not a number converts to 0.
    const bool baixou = RB_TotalDebito->isChecked()
        ? Baixa_Vales_Total_Debito(C_DadoBaixa->text(), *data, conta)
        : Baixa_Vale(C_DadoBaixa->text().trimmed().toLongLong(), *data, conta);
    // On failure the dialog stays open with its fields as they were, so the user can correct and
    // try again.
    if (baixou)
        accept();
}

// Gives the F3 to F5 captions their keys, F6 the account lookup and F7 the settlement. The options
// call RG_BaixaValePorClick themselves because setChecked does not emit clicked.
void TF_ValeFuncBaixa::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F3:
        RB_EsteVale->setChecked(true);
        RG_BaixaValePorClick();
        return;
    case Qt::Key_F4:
        RB_TotalDebito->setChecked(true);
        RG_BaixaValePorClick();
        return;
    case Qt::Key_F5:
        RB_NumeroVale->setChecked(true);
        RG_BaixaValePorClick();
        return;
    case Qt::Key_F6:
        SBCCaixaClick();
        return;
    case Qt::Key_F7:
        btnBaixaValeClick();
        return;
    default:
        // Leaves the remaining keys to QDialog, which is what keeps Esc closing the dialog.
        QDialog::keyPressEvent(evento);
    }
}

} // namespace pellurix
