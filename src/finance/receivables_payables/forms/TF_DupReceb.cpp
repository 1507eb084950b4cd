/*
 * Maintains one receivable at a time: creating, viewing, changing, deleting, settling and
 * splitting it into instalments. m_ordem identifies the receivable on screen, with 0 for none or a
 * new one, and m_estado decides which buttons work. Records reach the fields through
 * mostrarDuplicata and leave them through registro, which hands the typed values to
 * Grava_Duplicata_Receber. After a save the record is read again, so the screen shows what was
 * stored. Settlement actions refresh just the status row. Closing is refused while a record is
 * being typed, whichever way the window is closed.
 */
#include "finance/receivables_payables/forms/TF_DupReceb.h"

#include "finance/receivables_payables/CancelaBaixaDuplicata.h"
#include "finance/receivables_payables/ParcelamentoDuplicata.h"
#include "finance/receivables_payables/forms/BaixasDuplicatas.h"
#include "finance/receivables_payables/forms/TF_GeraParcelasDupRec.h"
#include "finance/receivables_payables/retorno/forms/BaixaViaRetorno.h"
#include "platform/Caminhos.h"
#include "shared/caixa/EstadoCaixa.h"
#include "shared/consultas/Consultas.h"
#include "shared/data/SqlGenerico.h"
#include "shared/datas/Datas.h"
#include "shared/dialogos/EditRegras.h"
#include "shared/financeiro/ConsultasFinanceiras.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Formularios.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/sistema/VariaveisGlobais.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// These texts are more than labels: BtnAlterarClick compares the status field with kQuitada to
// refuse a change, and BtnCancelBaixaClick passes the displayed status on.
const QString kAberta = QStringLiteral("Aberta");
const QString kQuitada = QStringLiteral("Quitada");
const QString kMascaraData = QStringLiteral("99/99/9999;_");

// Table and column names cannot be bound as SQL parameters, so they are concatenated and must be
// fixed names from the code, as in the calls here; the code value is bound. Callers take an empty
// result as an unknown code.
QString nomeDe(const QString& tabela, const QString& coluna, const QVariant& codigo)
{
    return Consulta_Valor_SQL(
        QStringLiteral("SELECT NOME FROM ") + tabela + QStringLiteral(" WHERE ") + coluna + QStringLiteral(" = ?"),
        { codigo })
        .toString()
        .trimmed();
}

// A masked date field still holds its slashes when nothing is typed, so isEmpty on the raw text
// would not detect it. For example "//" becomes "" and counts as blank, while "05//" becomes "05"
// and does not.
bool dataEmBranco(const QString& texto)
{
    QString digitos = texto;
    return digitos.remove(QLatin1Char('/')).trimmed().isEmpty();
}

} // namespace

TF_DupReceb::TF_DupReceb(QWidget* pai)
    : FormularioBase(QStringLiteral("F_DupReceb"), QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    setWindowTitle(QStringLiteral("Contas a receber (F_DupReceb)"));
    // The bank return files of Bradesco and Safra are read from these folders.
    plataforma::criarPastas(Pasta_Do_Executavel(QStringLiteral("Retorno\\Bradesco")));
    plataforma::criarPastas(Pasta_Do_Executavel(QStringLiteral("Retorno\\Safra")));

    auto* grupo = new QGroupBox(QStringLiteral(" Duplicatas "), this);
    // The object name matters beyond styling: BtnGravarClick finds the field to correct by that
    // name. A maximum of 0 leaves the line edit's default length.
    const auto edit = [grupo](const char* nome, int maximo = 0) {
        auto* e = new QLineEdit(grupo);
        e->setObjectName(QString::fromLatin1(nome));
        if (maximo > 0)
            e->setMaxLength(maximo);
        return e;
    };
    // Money fields use a rule-based edit whose filter is Ponto_Como_Virgula; the amounts stay text
    // with a decimal comma, such as "0,00", up to registro.
    const auto dinheiro = [grupo](const char* nome) {
        auto* e = new TEditRegras(grupo);
        e->setObjectName(QString::fromLatin1(nome));
        e->definirFiltro(&Ponto_Como_Virgula);
        return e;
    };
    C_NossoNro = edit("C_NossoNro");
    C_NrDoc = edit("C_NrDoc", 30);
    // textEdited is emitted for typing and not for setText, so rewriting the text here does not
    // call this handler again. The comparison leaves text that is already upper case untouched.
    connect(C_NrDoc, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper())
            C_NrDoc->setText(t.toUpper());
    });
    BtnGerarChave = new QPushButton(QStringLiteral("..."), grupo);
    BtnGerarChave->setToolTip(QStringLiteral("Clique aqui para gerar o nr. duplicata"));
    connect(BtnGerarChave, &QPushButton::clicked, this, &TF_DupReceb::BtnGerarChaveClick);
    C_Valor = dinheiro("C_Valor");
    C_CodCliente = edit("C_CodCliente", 7);
    C_NomeCli = edit("C_NomeCli");
    C_ValorNf = dinheiro("C_ValorNf");
    C_DtEmissao = edit("C_DtEmissao");
    C_Vencimento = edit("C_Vencimento");
    for (QLineEdit* d : { C_DtEmissao, C_Vencimento })
        Definir_Mascara(d, kMascaraData);
    C_NrNotaisFPed = edit("C_NrNotaisFPed", 12);
    C_Parcela = edit("C_Parcela", 5);
    C_Historico = edit("C_Historico", 40);
    cbMeioPgto = new QComboBox(grupo);
    cbMeioPgto->setObjectName(QStringLiteral("cbMeioPgto"));
    C_Impresso = new QCheckBox(QStringLiteral("Impresso"), grupo);
    CB_Faturado = new QCheckBox(QStringLiteral("Documento Faturado"), grupo);
    C_CodPort = edit("C_CodPort", 7);
    C_NomePortador = edit("C_NomePortador");
    C_CodFilial = edit("C_CodFilial", 7);
    C_NomeFilial = edit("C_NomeFilial");

    auto* status = new QGroupBox(QStringLiteral(" Status "), this);
    C_NomeStatus = new QLineEdit(status);
    C_DataPgto = new QLineEdit(status);
    C_ValorPago = new QLineEdit(status);
    C_NomeFormaPG = new QLineEdit(status);
    // These fields are derived or filled by the program. They stay read-only in each mode, since
    // Habilita_Campos does not list them, and without focus the Tab key skips them.
    for (QLineEdit* e : { C_NossoNro, C_NomeCli, C_NomePortador, C_NomeFilial, C_NomeStatus, C_DataPgto, C_ValorPago,
             C_NomeFormaPG }) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }

    // Only the plans a receivable is paid by; the code is the item's first two characters.
    QSqlQuery planos = Executa_Select(QStringLiteral("SELECT CODIGO_PLANO, NOME FROM PLANOS_PG P WHERE P.NATUREZA IN "
                                                     "('ACUMULATIVO', 'BOLETO', 'PROMISSORIA','CARNE') ORDER BY "
                                                     "CODIGO_PLANO"));
    // The code is padded to two digits so that its place in the text is fixed: plan 7 is listed as
    // "07 - " and its name, and registro and selecionarMeioPgto read left(2), "07", back as 7.
    // Changing this format means changing both of them.
    while (planos.next())
        cbMeioPgto->addItem(QStringLiteral("%1").arg(planos.value(0).toInt(), 2, 10, QLatin1Char('0'))
            + QStringLiteral(" - ") + planos.value(1).toString().trimmed());
    // No plan is preselected, so an untouched combo reads as -1 in registro rather than as the
    // first plan.
    cbMeioPgto->setCurrentIndex(-1);

    // Short fields keep their width; a name beside its code takes the rest of the line.
    const std::pair<QWidget*, int> larguras[] = { { C_NrDoc, 230 }, { C_Valor, 120 }, { C_CodCliente, 80 },
        { C_ValorNf, 120 }, { C_DtEmissao, 100 }, { C_Vencimento, 100 }, { C_NrNotaisFPed, 120 }, { C_Parcela, 60 },
        { C_Historico, 330 }, { cbMeioPgto, 280 }, { C_CodPort, 80 }, { C_CodFilial, 80 }, { C_NossoNro, 160 } };
    for (const auto& [campo, largura] : larguras)
        campo->setFixedWidth(largura);
    BtnGerarChave->setFixedWidth(30);
    auto* g = new QGridLayout(grupo);
    int linha = 0;
    const auto rotulo = [grupo](const char* texto) { return new QLabel(QString::fromUtf8(texto), grupo); };
    // Adds one labelled row and advances linha, so the order of the calls is the order on screen.
    // A second widget that is a line edit stretches over the remaining width; with a button, a
    // check box or nothing, a spacer takes it and keeps the widgets to the left.
    const auto par = [&](const char* texto, QWidget* a, QWidget* b = nullptr) {
        g->addWidget(rotulo(texto), linha, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(a);
        if (b)
            h->addWidget(b, qobject_cast<QLineEdit*>(b) ? 1 : 0);
        if (!b || !qobject_cast<QLineEdit*>(b))
            h->addStretch();
        g->addLayout(h, linha++, 1);
    };
    par("Nosso Número", C_NossoNro);
    par("Nr Documento", C_NrDoc, BtnGerarChave);
    par("Valor duplicata", C_Valor);
    par("Código Cliente", C_CodCliente, C_NomeCli);
    par("Valor Nf", C_ValorNf);
    par("Data de Emissão", C_DtEmissao);
    par("Data de Vencimento", C_Vencimento);
    par("Nr NF / Pedido", C_NrNotaisFPed);
    par("Parcela", C_Parcela);
    par("Histórico da Duplic.", C_Historico);
    par("Meio de Pagamento", cbMeioPgto);
    par("", C_Impresso, CB_Faturado);
    par("Código Portador", C_CodPort, C_NomePortador);
    par("Código Filial", C_CodFilial, C_NomeFilial);
    g->setColumnStretch(1, 1);
    auto* s = new QGridLayout(status);
    s->addWidget(new QLabel(QStringLiteral("Status"), status), 0, 0);
    s->addWidget(C_NomeStatus, 1, 0);
    s->addWidget(new QLabel(QStringLiteral("Data do pgto"), status), 0, 1);
    s->addWidget(C_DataPgto, 1, 1);
    s->addWidget(new QLabel(QStringLiteral("Valor pago"), status), 0, 2);
    s->addWidget(C_ValorPago, 1, 2);
    s->addWidget(new QLabel(QStringLiteral("Forma de Pgto"), status), 0, 3);
    s->addWidget(C_NomeFormaPG, 1, 3);

    auto* botoes = new QHBoxLayout;
    // Creates a button, connects it to a member function and appends it to the row, so call order
    // is display order. Auto-default is turned off because in a QDialog the Enter key would
    // otherwise click a button while the user is typing in a field.
    const auto botao = [this, botoes](const QString& texto, void (TF_DupReceb::*acao)()) {
        auto* b = new QPushButton(texto, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, acao);
        botoes->addWidget(b);
        return b;
    };
    BtnGravar = botao(QStringLiteral("&Gravar-F12"), &TF_DupReceb::BtnGravarClick);
    BtnCancelar = botao(QStringLiteral("Cance&lar-F7"), &TF_DupReceb::BtnCancelarClick);
    BtnNovo = botao(QStringLiteral("&Novo-F4"), &TF_DupReceb::BtnNovoClick);
    BtnExcluir = botao(QStringLiteral("&Excluir-F3"), &TF_DupReceb::BtnExcluirClick);
    BtnAlterar = botao(QStringLiteral("&Alterar-F6"), &TF_DupReceb::BtnAlterarClick);
    BtnConsultar = botao(QStringLiteral("&Consultar-F8"), &TF_DupReceb::BtnConsultarClick);
    BtnBaixar = botao(QStringLiteral("Bai&xar"), &TF_DupReceb::BtnBaixarClick);
    BtnCancelBaixa = botao(QStringLiteral("Cancel Ba&ixa"), &TF_DupReceb::BtnCancelBaixaClick);
    BtnGerarParcel = botao(QStringLiteral("Gerar Parcel"), &TF_DupReceb::BtnGerarParcelClick);
    B_DescAll = botao(QStringLiteral("Marcar"), &TF_DupReceb::B_DescAllClick);
    B_DescAll->setToolTip(QStringLiteral("Marca todas duplicatas com a marca de NÃO IMPRESSO"));
    BtnBaixaViaRetornoBco = botao(QStringLiteral("Baixar via retorno"), &TF_DupReceb::BtnBaixaViaRetornoBcoClick);
    BtnFechar = botao(QStringLiteral("&Fechar-Esc"), &TF_DupReceb::BtnFecharClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grupo);
    layout->addWidget(status);
    layout->addLayout(botoes);

    aoEnterNoCampo(C_CodCliente, [this] { C_CodClienteEnter(); });
    aoEnterNoCampo(C_CodPort, [this] { C_CodPortEnter(); });
    aoEnterNoCampo(C_CodFilial, [this] { C_CodFilialEnter(); });
    connect(C_CodCliente, &QLineEdit::editingFinished, this, &TF_DupReceb::C_CodClienteExit);
    connect(C_CodFilial, &QLineEdit::editingFinished, this, &TF_DupReceb::C_CodFilialExit);
    // The bank code is looked up as text, unlike customer and branch codes, which are converted to
    // numbers; leading zeros in it therefore reach the query.
    connect(C_CodPort, &QLineEdit::editingFinished, this, [this] {
        C_NomePortador->setText(nomeDe(QStringLiteral("BANCOS"), QStringLiteral("CODIGO"), C_CodPort->text().trimmed()));
    });
    // A date that fails validation takes the focus back, so the user cannot tab past it. Read-only
    // fields are skipped, otherwise a record merely being viewed could trap the focus.
    for (QLineEdit* d : { C_DtEmissao, C_Vencimento }) {
        connect(d, &QLineEdit::editingFinished, this, [d] {
            if (!d->isReadOnly() && !Valida_Data(d->text(), true))
                d->setFocus(Qt::OtherFocusReason);
        });
    }
    // An empty due date entered takes the issue date + 30 days.
    C_Vencimento->installEventFilter(this);

    // The form opens empty and locked. BtnNovo or BtnConsultar leads out of this state.
    Limpa_Campos();
    Habilita_Campos(QLatin1Char('D'));
    definirEstado(Estado::Vazio);
}

// Filling happens on focus-in, before the user types, and just when the field is editable and
// blank, so an existing due date is never replaced. With issue date 15/01/2024 the field becomes
// 14/02/2024. An issue date that cannot be read leaves the field blank. The event is passed on in
// each case, so the field still gets its normal focus handling.
bool TF_DupReceb::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == C_Vencimento && evento->type() == QEvent::FocusIn && !C_Vencimento->isReadOnly()
        && dataEmBranco(C_Vencimento->text())) {
        if (const std::optional<QDate> emissao = lerData(C_DtEmissao->text()))
            C_Vencimento->setText(emissao->addDays(30).toString(QStringLiteral("dd/MM/yyyy")));
    }
    return FormularioBase::eventFilter(objeto, evento);
}

// 'A' opens the fields for typing and any other value locks them; callers pass 'D' for that. Line
// edits become read-only rather than disabled, so their text can still be selected and copied.
// Buttons are not touched here: definirEstado must be called as well to keep both in step.
void TF_DupReceb::Habilita_Campos(QChar modo)
{
    const bool editavel = modo == QLatin1Char('A');
    for (QLineEdit* e : { C_NrDoc, C_Valor, C_CodCliente, C_ValorNf, C_DtEmissao, C_Vencimento, C_NrNotaisFPed,
             C_Parcela, C_Historico, C_CodPort, C_CodFilial })
        e->setReadOnly(!editavel);
    cbMeioPgto->setEnabled(editavel);
    // The flags are typed with the rest (the order-tied change lists them among its fields).
    C_Impresso->setEnabled(editavel);
    CB_Faturado->setEnabled(editavel);
}

// Amounts are reset to "0,00" instead of being emptied. m_ordem and m_estado are left alone, so
// the caller resets the key and then sets the state.
void TF_DupReceb::Limpa_Campos()
{
    for (QLineEdit* e : { C_NossoNro, C_NrDoc, C_CodCliente, C_NomeCli, C_DtEmissao, C_Vencimento, C_NrNotaisFPed,
             C_Parcela, C_Historico, C_CodPort, C_NomePortador, C_CodFilial, C_NomeFilial, C_NomeStatus, C_DataPgto,
             C_NomeFormaPG })
        e->clear();
    for (QLineEdit* e : { C_Valor, C_ValorNf, C_ValorPago })
        e->setText(QStringLiteral("0,00"));
    cbMeioPgto->setCurrentIndex(-1);
}

// Single place where the state is stored and turned into button availability. Other code relies on
// the result: teclasProprias runs a key's button just when it is enabled, and podeFechar and
// B_DescAllClick read BtnNovo as the sign that nothing is being typed. Changing when BtnNovo is
// enabled therefore also changes when the form may close.
void TF_DupReceb::definirEstado(Estado estado)
{
    m_estado = estado;
    const bool vazio = estado == Estado::Vazio;
    const bool digitando = estado == Estado::Inserindo || estado == Estado::Editando;
    const bool parado = !digitando;
    BtnGravar->setEnabled(digitando);
    BtnCancelar->setEnabled(digitando);
    BtnNovo->setEnabled(parado);
    BtnConsultar->setEnabled(parado);
    BtnFechar->setEnabled(parado);
    BtnBaixaViaRetornoBco->setEnabled(parado);
    BtnExcluir->setEnabled(estado == Estado::Mostrando);
    BtnAlterar->setEnabled(estado == Estado::Mostrando);
    BtnGerarChave->setEnabled(vazio || estado == Estado::Inserindo);
    // These are enabled in each state but Vazio, including while a new record is typed. The
    // settlement and instalment handlers then return at once because m_ordem is 0, and
    // B_DescAllClick explains its refusal.
    for (QPushButton* b : { BtnBaixar, BtnCancelBaixa, B_DescAll, BtnGerarParcel })
        b->setEnabled(!vazio);
}

// Collects the fields as typed, without validating or converting amounts and dates. The key is not
// part of the result; BtnGravarClick passes it separately.
RegistroDuplicataReceber TF_DupReceb::registro() const
{
    RegistroDuplicataReceber r;
    r.numero = C_NrDoc->text();
    r.valor = C_Valor->text();
    r.cliente = C_CodCliente->text();
    r.valorNf = C_ValorNf->text();
    r.emissao = C_DtEmissao->text();
    r.vencimento = C_Vencimento->text();
    r.nfOuPedido = C_NrNotaisFPed->text();
    r.parcela = C_Parcela->text();
    r.historico = C_Historico->text();
    // The plan code comes from the first two characters of the item, so "07 - " plus a name gives
    // 7. Without a selection the value is -1, which selecionarMeioPgto in turn shows as an empty
    // combo.
    r.meioPgto = cbMeioPgto->currentIndex() >= 0 ? cbMeioPgto->currentText().left(2).toInt() : -1;
    r.impresso = C_Impresso->isChecked();
    r.faturado = CB_Faturado->isChecked();
    r.portador = C_CodPort->text();
    r.filial = C_CodFilial->text();
    return r;
}

// Status "A" is open; each other value is shown as settled. For an open receivable the payment
// arguments are ignored, so no old payment data stays on screen.
void TF_DupReceb::mostrarStatus(
    const QString& situacao, const QString& pagamento, const QString& recebido, const QString& forma)
{
    const bool aberta = situacao == QLatin1String("A");
    C_NomeStatus->setText(aberta ? kAberta : kQuitada);
    C_DataPgto->setText(aberta ? QString() : pagamento);
    C_ValorPago->setText(aberta ? QStringLiteral("0,00") : recebido);
    C_NomeFormaPG->setText(aberta ? QString() : forma);
}

void TF_DupReceb::BtnBaixaViaRetornoBcoClick()
{
    Baixa_Via_Retorno_Banco();
    // The receivable on screen may be one the file settled.
    if (m_ordem > 0)
        lerStatus();
}

// Reads the record again but writes just the status row, so the other fields keep what they show,
// including text being typed. If the record can no longer be read, the row stays unchanged.
void TF_DupReceb::lerStatus()
{
    if (const std::optional<DuplicataCadastrada> d = Le_Duplicata_Cadastrada(m_ordem))
        mostrarStatus(d->situacao, d->pagamento, d->valorRecebido, d->nomeForma);
}

// Clearing the selection first means a negative plan, or one missing from the filtered list,
// leaves the combo empty instead of showing the previous record's plan.
void TF_DupReceb::selecionarMeioPgto(int plano)
{
    cbMeioPgto->setCurrentIndex(-1);
    for (int i = 0; plano >= 0 && i < cbMeioPgto->count(); ++i) {
        if (cbMeioPgto->itemText(i).left(2).toInt() == plano) {
            cbMeioPgto->setCurrentIndex(i);
            return;
        }
    }
}

// Loads a receivable and leaves the form locked in the Mostrando state. The key is looked up
// before any field is written: when it is not found, the method returns false with the screen and
// m_ordem unchanged, and BtnCancelarClick uses that to fall back to an empty form.
bool TF_DupReceb::mostrarDuplicata(qint64 ordem)
{
    const std::optional<DuplicataCadastrada> d = Le_Duplicata_Cadastrada(ordem);
    if (!d)
        return false;
    const RegistroDuplicataReceber& r = d->registro;
    m_ordem = ordem;
    m_chaveVenda = d->chaveVenda;
    C_NossoNro->setText(d->nossoNumero);
    C_NrDoc->setText(r.numero);
    C_Valor->setText(r.valor);
    C_CodCliente->setText(r.cliente);
    // Names are looked up here because setText does not emit editingFinished, so the exit handlers
    // that normally fill them do not run.
    C_NomeCli->setText(nomeDe(QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"), r.cliente.toLongLong()));
    C_ValorNf->setText(r.valorNf);
    C_DtEmissao->setText(r.emissao);
    C_Vencimento->setText(r.vencimento);
    C_NrNotaisFPed->setText(r.nfOuPedido);
    C_Parcela->setText(r.parcela);
    C_Historico->setText(r.historico);
    selecionarMeioPgto(r.meioPgto);
    C_Impresso->setChecked(r.impresso);
    CB_Faturado->setChecked(r.faturado);
    C_CodPort->setText(r.portador);
    C_NomePortador->setText(nomeDe(QStringLiteral("BANCOS"), QStringLiteral("CODIGO"), r.portador));
    C_CodFilial->setText(r.filial);
    C_NomeFilial->setText(nomeDe(QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), r.filial.toLongLong()));
    mostrarStatus(d->situacao, d->pagamento, d->valorRecebido, d->nomeForma);
    Habilita_Campos(QLatin1Char('D'));
    definirEstado(Estado::Mostrando);
    return true;
}

void TF_DupReceb::BtnNovoClick()
{
    if (!Verifica_Acesso(QStringLiteral("DPR_NOVO"), true))
        return;
    // The key is zeroed before typing starts. Otherwise BtnCancelarClick would bring back the
    // receivable shown before instead of clearing the form.
    m_ordem = 0;
    m_chaveVenda = 0;
    Limpa_Campos();
    Habilita_Campos(QLatin1Char('A'));
    C_DtEmissao->setText(Data_Caixa());
    definirEstado(Estado::Inserindo);
    C_NrDoc->setFocus(Qt::OtherFocusReason);
}

// Opens the receivable on screen for change. A settled one is refused; one tied to an order opens
// with restrictions.
void TF_DupReceb::BtnAlterarClick()
{
    if (m_ordem <= 0 || !Verifica_Acesso(QStringLiteral("DPR_EDIT"), true))
        return;
    if (C_NomeStatus->text() == kQuitada) {
        ExibeMsg(QStringLiteral("Duplicata baixada não pode ser alterada."), QStringLiteral("ERRO DUP. BAIXADA"),
            MsgErro);
        return;
    }
    const QString pedido = Pedido_Vinculado_Duplicata(m_chaveVenda);
    // Everything is unlocked first and the order-tied fields are locked again below; in the
    // reverse order this call would undo the restriction. NF/order number, history, bank, branch
    // and the two flags remain open.
    Habilita_Campos(QLatin1Char('A'));
    if (!pedido.isEmpty()) {
        ExibeMsg(QStringLiteral("Será liberado apenas algums campos para ser alterado. |Devido ao vínculo que este "
                                "documento tem com o Pedido Nr ")
                + pedido + QStringLiteral(" ."),
            QStringLiteral("ERRO EDITAR DOCUMENTO"), MsgInformacao);
        for (QLineEdit* e : { C_NrDoc, C_Valor, C_CodCliente, C_ValorNf, C_DtEmissao, C_Vencimento, C_Parcela })
            e->setReadOnly(true);
        cbMeioPgto->setEnabled(false);
    }
    definirEstado(Estado::Editando);
    // The focus goes to the first field of this list that can be typed in. That is C_NrDoc
    // normally, and C_NrNotaisFPed when an order has locked the document number.
    for (QLineEdit* e : { C_NrDoc, C_NrNotaisFPed, C_Historico }) {
        if (!e->isReadOnly()) {
            e->setFocus(Qt::OtherFocusReason);
            e->setCursorPosition(0);
            break;
        }
    }
}

// The state check matters because the method is public and can be called without the button. Key 0
// asks for a new record, m_ordem for a change of the existing one.
void TF_DupReceb::BtnGravarClick()
{
    if (m_estado != Estado::Inserindo && m_estado != Estado::Editando)
        return;
    const GravacaoDuplicata g = Grava_Duplicata_Receber(registro(), m_estado == Estado::Editando ? m_ordem : 0);
    // A returned key of 0 means nothing was saved. The reply carries the object name of the field
    // to correct, which gets the focus if found; the state does not change, so the user can go on
    // typing.
    if (g.ordem == 0) {
        if (auto* campo = findChild<QWidget*>(g.campo))
            campo->setFocus(Qt::OtherFocusReason);
        return;
    }
    mostrarDuplicata(g.ordem);
}

// A cancelled change reloads the stored record and discards the typed values. A cancelled new
// record has m_ordem 0 and goes straight to the clearing below, as does a record that can no
// longer be read.
void TF_DupReceb::BtnCancelarClick()
{
    if (m_ordem > 0 && mostrarDuplicata(m_ordem))
        return;
    m_ordem = 0;
    Limpa_Campos();
    Habilita_Campos(QLatin1Char('D'));
    // The argument is evaluated before definirEstado overwrites m_estado, so it still tells what
    // was cancelled. LimpoAposCancelar differs from Vazio in the buttons: settlement, instalment
    // and marking stay enabled, and BtnGerarChave does not.
    definirEstado(m_estado == Estado::Inserindo ? Estado::LimpoAposCancelar : Estado::Vazio);
}

// The screen is cleared just after the deletion succeeded; if it was refused, the receivable stays
// displayed. The fields need no locking, because the button works in the Mostrando state, where
// they are already locked.
void TF_DupReceb::BtnExcluirClick()
{
    if (m_ordem <= 0 || !Verifica_Acesso(QStringLiteral("DPR_EXC"), true))
        return;
    if (!Exclui_Duplicata_Receber(m_ordem))
        return;
    m_ordem = 0;
    Limpa_Campos();
    definirEstado(Estado::Vazio);
}

// The query returns the chosen key under the field name requested here, so both uses share one
// variable. A cancelled query, or a key that is missing or not numeric and so converts to 0,
// leaves the current record on screen.
void TF_DupReceb::BtnConsultarClick()
{
    const QString campo = QStringLiteral("TabDup_RecConsORDEM");
    const RespostaConsulta r = Abre_Consulta(PedidoConsulta { QStringLiteral("TF_Cons_DupReceb"), {}, { campo } });
    if (r.resultado != ResultadoOK)
        return;
    const qint64 ordem = r.campos.value(campo).toLongLong();
    if (ordem > 0)
        mostrarDuplicata(ordem);
}

void TF_DupReceb::BtnBaixarClick()
{
    if (m_ordem <= 0)
        return;
    BaixarDuplicataReceb(m_ordem, C_Valor->text());
    // The status is read again whether or not the settlement was completed, so the row follows the
    // database and not an assumed outcome.
    lerStatus();
}

void TF_DupReceb::BtnCancelBaixaClick()
{
    if (m_ordem <= 0)
        return;
    if (BaixarDocumento(C_NomeStatus->text(), C_DataPgto->text(), C_NrDoc->text().trimmed()))
        lerStatus();
}

void TF_DupReceb::BtnGerarParcelClick()
{
    if (m_ordem <= 0)
        return;
    // The customer code is padded to at least four digits for the dialog's heading: code 42 gives
    // "0042 - " followed by the name, while a longer code is shown in full.
    const qint64 cliente = C_CodCliente->text().trimmed().toLongLong();
    const std::optional<PedidoParcelamento> pedido
        = Dialogo_Parcelar_Duplicata(QStringLiteral("%1").arg(cliente, 4, 10, QLatin1Char('0')) + QStringLiteral(" - ")
                + C_NomeCli->text(),
            C_Valor->text(), C_NrDoc->text().trimmed());
    // Splitting needs both a confirmed dialog and a successful operation. The order of the test
    // matters: the request is dereferenced just after it is known to exist.
    if (!pedido || !Parcela_Duplicata_Receber(m_ordem, *pedido))
        return;
    // The receivable shown was replaced by its instalments.
    m_ordem = 0;
    Limpa_Campos();
    Habilita_Campos(QLatin1Char('D'));
    definirEstado(Estado::Vazio);
}

void TF_DupReceb::B_DescAllClick()
{
    // BtnNovo is disabled exactly while a record is being inserted or edited, so it stands in for
    // a check of m_estado.
    if (!BtnNovo->isEnabled()) {
        ExibeMsg(QStringLiteral("A duplicata está sendo editada.||Para que o sistema possa desmarcar todas as boletos "
                                "|automaticamente é preciso gravar a duplicata, |pressionando o botão correspondente."),
            QStringLiteral("ATENÇÃO"), MsgAviso);
        return;
    }
    Marca_Duplicatas_Impressas();
}

// The generated number replaces whatever the field holds. setText also works on a read-only field,
// so the button has an effect in the empty state too.
void TF_DupReceb::BtnGerarChaveClick()
{
    C_NrDoc->setText(Proximo_Numero_Duplicata());
}

// Shared guard of the close button, Esc and the window frame. It shows the message itself, so
// callers just act on the result.
bool TF_DupReceb::podeFechar()
{
    if (BtnNovo->isEnabled())
        return true;
    ExibeMsg(QStringLiteral("Existem dados não gravados, clique no botao gravar ou cancelar antes de fechar a janela"),
        QStringLiteral("ATENÇÃO"), MsgAviso);
    return false;
}

// The base version of reject is called by name. Calling this class's own reject here would come
// back to this method without end.
void TF_DupReceb::BtnFecharClick()
{
    if (podeFechar())
        FormularioBase::reject();
}

// Overridden so that a plain QDialog rejection also passes the unsaved-data check instead of
// closing directly.
void TF_DupReceb::reject()
{
    BtnFecharClick();
}

void TF_DupReceb::closeEvent(QCloseEvent* evento)
{
    // Ignoring the event is what keeps the window open; returning alone would not state a refusal.
    if (!podeFechar()) {
        evento->ignore();
        return;
    }
    FormularioBase::closeEvent(evento);
}

// A known code is left as it is; the customer lookup opens for an empty or unknown one. The empty
// test comes first and saves a query.
void TF_DupReceb::C_CodClienteEnter()
{
    const QString codigo = C_CodCliente->text().trimmed();
    if (!codigo.isEmpty() && !nomeDe(QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"), codigo.toLongLong())
                                  .isEmpty())
        return;
    Consulta_Cliente(C_CodCliente, C_NomeCli, 0);
}

// Refreshes the name, which becomes empty for an unknown code. Text that is not a number converts
// to 0 and is looked up as such.
void TF_DupReceb::C_CodClienteExit()
{
    const QString nome
        = nomeDe(QStringLiteral("CLIENTES"), QStringLiteral("CODIGO_CLIENTE"), C_CodCliente->text().trimmed().toLongLong());
    C_NomeCli->setText(nome);
    // The customer's name serves as default history, cut to the 40 characters that C_Historico
    // accepts. Text already typed is kept, and a read-only form is not altered.
    if (!C_Historico->isReadOnly() && C_Historico->text().trimmed().isEmpty())
        C_Historico->setText(nome.left(40));
}

// Works like the customer lookup, but Consulta_Banco returns the code and name instead of
// receiving the fields. The unknown code is cleared beforehand, so cancelling the lookup leaves
// the field empty.
void TF_DupReceb::C_CodPortEnter()
{
    const QString codigo = C_CodPort->text().trimmed();
    if (!codigo.isEmpty() && !nomeDe(QStringLiteral("BANCOS"), QStringLiteral("CODIGO"), codigo).isEmpty())
        return;
    C_CodPort->clear();
    const auto [escolhido, nome] = Consulta_Banco();
    if (escolhido.isEmpty())
        return;
    C_CodPort->setText(escolhido);
    C_NomePortador->setText(nome);
}

void TF_DupReceb::C_CodFilialEnter()
{
    const QString codigo = C_CodFilial->text().trimmed();
    if (codigo.isEmpty() || nomeDe(QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), codigo.toLongLong()).isEmpty())
        Consulta_Filial(C_CodFilial, C_NomeFilial);
}

// An unknown branch empties the name, so no name from an earlier code stays beside the new one.
void TF_DupReceb::C_CodFilialExit()
{
    C_NomeFilial->setText(
        nomeDe(QStringLiteral("FILIAIS"), QStringLiteral("CODIGO"), C_CodFilial->text().trimmed().toLongLong()));
}

// Maps function keys to the buttons whose captions show them. Combinations with Ctrl or Alt return
// false and are left to the normal handling, such as the buttons' own Alt shortcuts.
bool TF_DupReceb::teclasProprias(QKeyEvent* evento)
{
    if (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    QPushButton* botao = nullptr;
    switch (evento->key()) {
    case Qt::Key_F3:
        botao = BtnExcluir;
        break;
    case Qt::Key_F4:
        botao = BtnNovo;
        break;
    case Qt::Key_F6:
        botao = BtnAlterar;
        break;
    case Qt::Key_F7:
        botao = BtnCancelar;
        break;
    case Qt::Key_F8:
        botao = BtnConsultar;
        break;
    case Qt::Key_F12:
        botao = BtnGravar;
        break;
    case Qt::Key_Escape:
        // Closing tells why it is refused while a receivable is typed.
        BtnFecharClick();
        return true;
    default:
        return false;
    }
    // A key runs its button while the button is available in the form's state.
    if (botao->isEnabled())
        botao->click();
    return true;
}

// The static pointer remembers the open form between calls. QPointer becomes null when the form is
// destroyed, so it never dangles after a close that deletes it.
void Abre_Cadastro_Duplicatas_Receber()
{
    static QPointer<TF_DupReceb> aberto;
    Abre_Formulario(aberto, 1, false);
}

// Registers an opener under the form's name. The form is not created here but when the registered
// function is called.
void registrarCadastroDuplicatasReceber(const std::function<void(const QString&, std::function<void()>)>& registrar)
{
    registrar(QStringLiteral("TF_DupReceb"), [] { Abre_Cadastro_Duplicatas_Receber(); });
}

} // namespace pellurix
