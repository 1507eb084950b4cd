// The client, extras, closing and log tabs of the order screen.
#include "platform/Caminhos.h"
#include "registry/people_fiscal_finance/Clientes.h"
#include "sales/orders/ClienteDocumento.h"
#include "sales/orders/ClienteParaCadastro.h"
#include "sales/orders/ProsseguirCliente.h"
#include "sales/orders/VendedorPedido.h"
#include "sales/orders/forms/TF_Ped010_AbaFechamento.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "sales/orders/forms/TF_VenOrcCliente.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Controles.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/seguranca/Acesso.h"
#include "shared/texto/Texto.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// Holds one registration callback for the whole program, shared by each order window. The
// function-local static is built on the first call, so definirCadastroCliente can fill it at any
// point of start-up. Until then it is an empty std::function, which BtnCadClienteClick tests
// before calling.
std::function<void(const RegistroCliente&)>& cadastroCliente()
{
    static std::function<void(const RegistroCliente&)> cadastro;
    return cadastro;
}

using CampoCliente = QString ClientePedido::*;

// A text field of the client tab: its control, the document's value, its journal entry (empty: the field
// records nothing of its own) and whether it is a date.
struct LigacaoCampo {
    // A pointer to member names a slot of the form, not a widget, so one constant table serves
    // whichever window applies it with this->*. The slot has to be filled by criaAbaCliente before
    // the table is walked.
    QLineEdit* TF_Ped010_Dados_Entra::*controle;
    CampoCliente campo;
    const char* recuperacao;
    // True for the three masked date fields. It changes three things: no upper-case conversion is
    // attached, a mask without digits reads as empty, and an emptied value makes no journal entry.
    bool data = false;
};

// Four places walk this table: criaAbaCliente connects the controls, lerCliente and mostraCliente
// copy values in the two directions, and saidaCampoCliente looks up the journal entry. A new row
// needs its control created in criaAbaCliente before the connecting loop, because the pointers are
// used there without a null test. The code and name of the salesperson and delivery person have
// their own branch on exit, so their rows serve the copying.
const LigacaoCampo ligacoes[] = {
    { &TF_Ped010_Dados_Entra::C_CodigoClienteB, &ClientePedido::C_CodigoClienteB, "" },
    { &TF_Ped010_Dados_Entra::C_CPF_CGC, &ClientePedido::C_CPF_CGC, "" },
    { &TF_Ped010_Dados_Entra::C_NomeB, &ClientePedido::C_NomeB, "CLI_EDIT_NOME" },
    { &TF_Ped010_Dados_Entra::C_NomeFantasiaB, &ClientePedido::C_NomeFantasiaB, "CLI_EDIT_FANTASIA" },
    { &TF_Ped010_Dados_Entra::C_EnderecoB, &ClientePedido::C_EnderecoB, "CLI_EDIT_ENDERECO" },
    { &TF_Ped010_Dados_Entra::C_NumeroEndeB, &ClientePedido::C_NumeroEndeB, "CLI_EDIT_NUMERO" },
    { &TF_Ped010_Dados_Entra::C_CompleEndeB, &ClientePedido::C_CompleEndeB, "CLI_EDIT_COMPLEMENTO" },
    { &TF_Ped010_Dados_Entra::C_BairroB, &ClientePedido::C_BairroB, "CLI_EDIT_BAIRRO" },
    { &TF_Ped010_Dados_Entra::C_CodigoCidadeB, &ClientePedido::C_CodigoCidadeB, "CLI_EDIT_COD_CIDADE" },
    { &TF_Ped010_Dados_Entra::C_CidadeB, &ClientePedido::C_CidadeB, "CLI_EDIT_CIDADE" },
    { &TF_Ped010_Dados_Entra::C_EstadoB, &ClientePedido::C_EstadoB, "CLI_EDIT_ESTADO" },
    { &TF_Ped010_Dados_Entra::C_CepB, &ClientePedido::C_CepB, "CLI_EDIT_CEP" },
    { &TF_Ped010_Dados_Entra::C_InscEst, &ClientePedido::C_InscEst, "" },
    { &TF_Ped010_Dados_Entra::C_Fone1, &ClientePedido::C_Fone1, "CLI_EDIT_FONE1" },
    { &TF_Ped010_Dados_Entra::C_Fone2, &ClientePedido::C_Fone2, "CLI_EDIT_FONE2" },
    { &TF_Ped010_Dados_Entra::C_DataAniv, &ClientePedido::C_DataAniv, "CLI_EDIT_ANIV", true },
    { &TF_Ped010_Dados_Entra::C_Email1, &ClientePedido::C_Email1, "CLI_EDIT_EMAIL1" },
    { &TF_Ped010_Dados_Entra::C_Email2, &ClientePedido::C_Email2, "CLI_EDIT_EMAIL2" },
    { &TF_Ped010_Dados_Entra::C_Obs1, &ClientePedido::C_Obs1, "CLI_EDIT_OBS1" },
    { &TF_Ped010_Dados_Entra::C_Data_Ped, &ClientePedido::C_Data_Ped, "CLI_EDIT_DT_PEDIDO", true },
    { &TF_Ped010_Dados_Entra::C_PedidoInformado, &ClientePedido::C_PedidoInformado, "CLI_EDIT_NR_PED_INF" },
    { &TF_Ped010_Dados_Entra::C_PrazoEntrega, &ClientePedido::C_PrazoEntrega, "CLI_EDIT_PRAZO_ENT" },
    { &TF_Ped010_Dados_Entra::C_DataEntrega, &ClientePedido::C_DataEntrega, "CLI_EDIT_DT_ENTREGA", true },
    { &TF_Ped010_Dados_Entra::C_Validade, &ClientePedido::C_Validade, "CLI_EDIT_VALIDADE" },
    { &TF_Ped010_Dados_Entra::C_Obs2, &ClientePedido::C_Obs2, "CLI_EDIT_OBS2" },
    { &TF_Ped010_Dados_Entra::C_CodigoVen, &ClientePedido::C_CodigoVen, "" },
    { &TF_Ped010_Dados_Entra::C_NomeVendedor, &ClientePedido::C_NomeVendedor, "" },
    { &TF_Ped010_Dados_Entra::C_CodigoEnt, &ClientePedido::C_CodigoEnt, "CLI_EDIT_COD_ENT" },
    { &TF_Ped010_Dados_Entra::C_NomeEntregador, &ClientePedido::C_NomeEntregador, "" },
};

// A date mask edit reads "" when nothing was typed.
QString textoCampo(const QLineEdit* e, bool data)
{
    const QString t = e->text();
    // The condition groups as (data && no digits) ? empty : trimmed text. A date showing just "//"
    // becomes an empty string, while a half-typed "12/0" is kept for later checks. Other fields
    // take the trimmed branch even when they hold no digit.
    return data && Somente_Digitos(t).isEmpty() ? QString() : t.trimmed();
}

// The combo with its "<--Habilitar" button beside it: the combo stays disabled until the button (while
// `permitido` answers true) enables it and gives it the focus; leaving it disables it again.
QWidget* comHabilitar(QComboBox* combo, const char* nomeBotao, std::function<bool()> permitido)
{
    auto* caixa = new QWidget(combo->parentWidget());
    auto* linha = new QHBoxLayout(caixa);
    linha->setContentsMargins(0, 0, 0, 0);
    // The combo moves into the new box, so the caller must place the returned box in its grid, not
    // the combo. The helper does not disable the combo; the caller sets that starting state.
    combo->setParent(caixa);
    auto* botao = new QPushButton(QStringLiteral("<--Habilitar"), caixa);
    botao->setObjectName(QString::fromLatin1(nomeBotao));
    // Without focus of its own, the button leaves the current field alone when clicked. That field
    // is left when the combo takes the focus, and not at all if permission is refused.
    botao->setFocusPolicy(Qt::NoFocus);
    linha->addWidget(combo, 1);
    linha->addWidget(botao);
    // The combo is the context object, so the connection ends with it. The permission test is
    // asked at each click, not once at build time, and a refusal also disables a combo that was
    // open.
    QObject::connect(botao, &QPushButton::clicked, combo, [combo, permitido = std::move(permitido)] {
        combo->setEnabled(permitido());
        if (combo->isEnabled())
            combo->setFocus(Qt::OtherFocusReason);
    });
    return caixa;
}

QLineEdit* campo(QWidget* pai, const char* nome, int largura, const QString& mascara = {})
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // A width of 0 sets no limit here; the masked dates and the read-only names use it. The object
    // name matters beyond styling, since fields can be looked up by name when a check asks for the
    // focus.
    if (largura > 0)
        e->setMaxLength(largura);
    if (!mascara.isEmpty())
        Definir_Mascara(e, mascara);
    return e;
}

} // namespace

// Builds the three groups first and connects afterwards: the loop over the field table needs each
// control it names to exist already. Values are not loaded here; mostraCliente brings them from
// the document and preencheFiliais fills the branch combos.
QWidget* TF_Ped010_Dados_Entra::criaAbaCliente()
{
    auto* aba = new QWidget(this);
    aba->setObjectName(QStringLiteral("TabSheet_Cliente"));
    auto* v = new QVBoxLayout(aba);
    v->addWidget(criaTitulos(1));

    auto* grupoVenda = new QGroupBox(QStringLiteral("Venda"), aba);
    auto* gv = new QGridLayout(grupoVenda);
    C_Filial = new QComboBox(grupoVenda);
    C_Filial->setObjectName(QStringLiteral("C_Filial"));
    C_Filial_Estoq = new QComboBox(grupoVenda);
    C_Filial_Estoq->setObjectName(QStringLiteral("C_Filial_Estoq"));
    C_CodigoVen = campo(grupoVenda, "C_CodigoVen", 3, QStringLiteral("999; "));
    C_NomeVendedor = campo(grupoVenda, "C_NomeVendedor", 0);
    C_CodigoEnt = campo(grupoVenda, "C_CodigoEnt", 3, QStringLiteral("999; "));
    C_NomeEntregador = campo(grupoVenda, "C_NomeEntregador", 0);
    // Three-digit codes: the names take the room.
    for (QLineEdit* e : { C_CodigoVen, C_CodigoEnt })
        e->setMaximumWidth(70);
    // The names are not typed: they follow from the codes through Nome_Do_Funcionario. They still
    // belong to the field table, so lerCliente reads them back from the screen. A name changed in
    // the document must therefore be shown before the next read, or the old one returns.
    for (QLineEdit* e : { C_NomeVendedor, C_NomeEntregador }) {
        e->setReadOnly(true);
        e->setEnabled(false);
    }
    gv->addWidget(new QLabel(QStringLiteral("Filial venda"), grupoVenda), 0, 0);
    // Both branch combos open just while a document is being included. The state is read at the
    // click, so the same window locks them once it holds a document in another operation.
    const auto incluindo = [this] { return m_doc.Operacao == OperacaoDocumento::Incluindo; };
    gv->addWidget(comHabilitar(C_Filial, "Btn_Habilitar_ComboBox_FilialVenda", incluindo), 0, 1);
    gv->addWidget(new QLabel(QStringLiteral("Filial estoque"), grupoVenda), 0, 2);
    gv->addWidget(comHabilitar(C_Filial_Estoq, "Btn_Habilitar_ComboBox_FilialEstoque", incluindo), 0, 3);
    gv->addWidget(new QLabel(QStringLiteral("Vendedor"), grupoVenda), 1, 0);
    BtnVen = new QPushButton(QStringLiteral("..."), grupoVenda);
    BtnVen->setObjectName(QStringLiteral("BtnVen"));
    BtnVen->setToolTip(QStringLiteral("Consultar vendedor"));
    BtnEnt = new QPushButton(QStringLiteral("..."), grupoVenda);
    BtnEnt->setObjectName(QStringLiteral("BtnEnt"));
    BtnEnt->setToolTip(QStringLiteral("Consultar entregador"));
    for (QPushButton* b : { BtnVen, BtnEnt }) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setMaximumWidth(28);
    }
    connect(BtnVen, &QPushButton::clicked, this, &TF_Ped010_Dados_Entra::BtnVenClick);
    connect(BtnEnt, &QPushButton::clicked, this, &TF_Ped010_Dados_Entra::BtnEntClick);
    auto* linhaVendedor = new QHBoxLayout;
    linhaVendedor->addWidget(C_CodigoVen);
    linhaVendedor->addWidget(BtnVen);
    linhaVendedor->addStretch();
    auto* linhaEntregador = new QHBoxLayout;
    linhaEntregador->addWidget(C_CodigoEnt);
    linhaEntregador->addWidget(BtnEnt);
    linhaEntregador->addStretch();
    gv->addLayout(linhaVendedor, 1, 1);
    gv->addWidget(C_NomeVendedor, 1, 2, 1, 2);
    gv->addWidget(new QLabel(QStringLiteral("Entregador"), grupoVenda), 2, 0);
    gv->addLayout(linhaEntregador, 2, 1);
    gv->addWidget(C_NomeEntregador, 2, 2, 1, 2);
    v->addWidget(grupoVenda);

    auto* grupoCliente = new QGroupBox(QStringLiteral("Cliente"), aba);
    auto* gc = new QGridLayout(grupoCliente);
    C_CPF_CGC = campo(grupoCliente, "C_CPF_CGC", 18);
    C_CodigoClienteB = campo(grupoCliente, "C_CodigoClienteB", 10);
    C_NomeB = campo(grupoCliente, "C_NomeB", 50);
    C_NomeFantasiaB = campo(grupoCliente, "C_NomeFantasiaB", 40);
    C_SelecionaEnd_Impressao = new QComboBox(grupoCliente);
    C_SelecionaEnd_Impressao->setObjectName(QStringLiteral("C_SelecionaEnd_Impressao"));
    // The order of these items is a contract: the index is cast straight to TipoEnderecoCliente
    // when the user chooses, and mostraCliente casts the enum back to an index. Reordering the
    // texts alone would select the wrong address.
    C_SelecionaEnd_Impressao->addItems({ QStringLiteral("Cobrança - Principal"), QStringLiteral("Entrega") });
    C_EnderecoB = campo(grupoCliente, "C_EnderecoB", 50);
    C_NumeroEndeB = campo(grupoCliente, "C_NumeroEndeB", 10);
    C_CompleEndeB = campo(grupoCliente, "C_CompleEndeB", 50);
    C_BairroB = campo(grupoCliente, "C_BairroB", 30);
    C_CodigoCidadeB = campo(grupoCliente, "C_CodigoCidadeB", 7);
    C_CidadeB = campo(grupoCliente, "C_CidadeB", 40);
    C_EstadoB = campo(grupoCliente, "C_EstadoB", 2);
    C_CepB = campo(grupoCliente, "C_CepB", 9);
    C_InscEst = campo(grupoCliente, "C_InscEst", 25);
    C_Fone1 = campo(grupoCliente, "C_Fone1", 14);
    C_Fone2 = campo(grupoCliente, "C_Fone2", 14);
    C_DataAniv = campo(grupoCliente, "C_DataAniv", 0, QStringLiteral("99/99/9999;_"));
    C_Email1 = campo(grupoCliente, "C_Email1", 50);
    C_Email2 = campo(grupoCliente, "C_Email2", 50);
    C_Obs1 = campo(grupoCliente, "C_Obs1", 80);
    const QList<std::pair<const char*, QWidget*>> linhasCliente = {
        { "CPF / CNPJ", C_CPF_CGC },
        { "Código (F6)", C_CodigoClienteB },
        { "Nome", C_NomeB },
        { "Fantasia", C_NomeFantasiaB },
        { "Endereço impresso",
            comHabilitar(C_SelecionaEnd_Impressao, "Btn_Habilitar_ComboBox_TipoEnder", [] { return true; }) },
        { "Endereço", C_EnderecoB },
        { "Número", C_NumeroEndeB },
        { "Complemento", C_CompleEndeB },
        { "Bairro", C_BairroB },
        { "Cód. cidade (F7)", C_CodigoCidadeB },
        { "Cidade", C_CidadeB },
        { "UF", C_EstadoB },
        { "CEP", C_CepB },
        { "I.E. / RG", C_InscEst },
        { "Fone 1", C_Fone1 },
        { "Fone 2", C_Fone2 },
        { "Aniversário", C_DataAniv },
        { "E-mail 1", C_Email1 },
        { "E-mail 2", C_Email2 },
        { "Observação", C_Obs1 },
    };
    for (int i = 0; i < linhasCliente.size(); ++i) {
        // Two label and field pairs share a row. Entry 5, "Endereço", lands in row 2 with its
        // label in column 2 and its control in column 3.
        const int linha = i / 2;
        const int coluna = (i % 2) * 2;
        gc->addWidget(new QLabel(QString::fromUtf8(linhasCliente[i].first), grupoCliente), linha, coluna);
        gc->addWidget(linhasCliente[i].second, linha, coluna + 1);
    }
    // comHabilitar leaves the combo as it finds it, so it is locked here. The branch combos get
    // the same starting state in preencheFiliais.
    C_SelecionaEnd_Impressao->setEnabled(false);
    btnConsCEP = new QPushButton(QStringLiteral("CEP"), grupoCliente);
    btnConsCEP->setObjectName(QStringLiteral("btnConsCEP"));
    btnConsCEP->setToolTip(QStringLiteral("Consulta de CEP: preenche o endereço pelo CEP digitado"));
    btnConsCEP->setFocusPolicy(Qt::NoFocus);
    // Read once, before either button is added, so both share a row. The 20 entries above fill
    // rows 0 to 9, which makes this 10; asking again after the first button would give 11.
    const int linhaBotoes = gc->rowCount();
    gc->addWidget(btnConsCEP, linhaBotoes, 1, Qt::AlignLeft);
    connect(btnConsCEP, &QPushButton::clicked, this, &TF_Ped010_Dados_Entra::btnConsCEPClick);
    // A client not yet registered is registered from here and comes back to the order (F11 too).
    BtnCadCliente = new QPushButton(QStringLiteral("Cadastrar Cliente"), grupoCliente);
    BtnCadCliente->setObjectName(QStringLiteral("BtnCadCliente"));
    BtnCadCliente->setFocusPolicy(Qt::NoFocus);
    gc->addWidget(BtnCadCliente, linhaBotoes, 3, Qt::AlignLeft);
    connect(BtnCadCliente, &QPushButton::clicked, this, &TF_Ped010_Dados_Entra::BtnCadClienteClick);
    v->addWidget(grupoCliente);

    auto* grupoDoc = new QGroupBox(QStringLiteral("Dados Pedido / Orçamento"), aba);
    auto* gd = new QGridLayout(grupoDoc);
    C_Data_Ped = campo(grupoDoc, "C_Data_Ped", 0, QStringLiteral("99/99/9999;_"));
    C_PedidoInformado = campo(grupoDoc, "C_PedidoInformado", 7);
    C_PrazoEntrega = campo(grupoDoc, "C_PrazoEntrega", 20);
    C_DataEntrega = campo(grupoDoc, "C_DataEntrega", 0, QStringLiteral("99/99/9999;_"));
    C_Validade = campo(grupoDoc, "C_Validade", 20);
    C_Obs2 = campo(grupoDoc, "C_Obs2", 80);
    cmbPeriodoEntrega = new QComboBox(grupoDoc);
    cmbPeriodoEntrega->setObjectName(QStringLiteral("cmbPeriodoEntrega"));
    cmbPeriodoEntrega->addItems(Periodos_Entrega());
    const QList<std::pair<const char*, QWidget*>> linhasDoc = {
        { "Data", C_Data_Ped },
        { "Nr. informado", C_PedidoInformado },
        { "Prazo entrega", C_PrazoEntrega },
        { "Data entrega", C_DataEntrega },
        { "Validade", C_Validade },
        { "Período entrega", cmbPeriodoEntrega },
        { "Obs. documento", C_Obs2 },
    };
    for (int i = 0; i < linhasDoc.size(); ++i) {
        // Four pairs per row here. Entry 5, "Período entrega", goes to row 1 with its label in
        // column 2 and the combo in column 3.
        gd->addWidget(new QLabel(QString::fromUtf8(linhasDoc[i].first), grupoDoc), i / 4, (i % 4) * 2);
        gd->addWidget(linhasDoc[i].second, i / 4, (i % 4) * 2 + 1);
    }
    v->addWidget(grupoDoc);

    PanelLimiteCredIm = new QPlainTextEdit(aba);
    PanelLimiteCredIm->setObjectName(QStringLiteral("PanelLimiteCredIm"));
    PanelLimiteCredIm->setReadOnly(true);
    PanelLimiteCredIm->setFocusPolicy(Qt::NoFocus);
    PanelLimiteCredIm->setMaximumHeight(44);
    v->addWidget(PanelLimiteCredIm);
    v->addWidget(new QLabel(
        QStringLiteral(
            "F12 - Prosseguir    Esc - Voltar    F6 - Consulta cliente    F7 - Cidade    F11 - Cadastrar cliente"),
        aba));
    v->addStretch();
    // The returned panel is left out of the layout on purpose of use: it is a child of the tab
    // with a fixed position, shown over the other controls when a postal code is found.
    criaPainelEndereco(aba);

    for (const LigacaoCampo& l : ligacoes) {
        QLineEdit* e = this->*(l.controle);
        if (!l.data)
            Maiusculas_Ao_Digitar(e);
        // editingFinished comes on Enter as well as on loss of focus, so the exit routine may run
        // more than once for one visit to a field and has to accept an unchanged value. setText
        // does not emit it, which is why the look-up buttons call the routine themselves.
        connect(e, &QLineEdit::editingFinished, this, [this, e] { saidaCampoCliente(e); });
    }
    // A person (CPF of 11 digits) has no state registration: "ISENTO" goes while it is typed.
    connect(C_InscEst, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // The word disappears when its last letter completes it, or at once when pasted; a
        // 14-digit number leaves it in place. clear() emits textChanged but not textEdited, so
        // this handler does not call itself.
        if (Somente_Digitos(C_CPF_CGC->text()).size() == 11 && texto.trimmed().toUpper() == QLatin1String("ISENTO"))
            C_InscEst->clear();
    });
    connect(C_SelecionaEnd_Impressao, &QComboBox::activated, this, [this](int indice) {
        // The screen is read first because mostraCliente rewrites the fields from the document,
        // and text not yet stored would be lost. activated answers to the user's choice alone, so
        // the setCurrentIndex in mostraCliente does not come back here.
        lerCliente();
        m_cliente.C_SelecionaEnd_ImpressaoSelect(TipoEnderecoCliente(indice));
        C_SelecionaEnd_Impressao->setEnabled(false);
        mostraCliente();
    });
    connect(cmbPeriodoEntrega, &QComboBox::activated, this, [this](int indice) {
        m_doc.cliente.cmbPeriodoEntrega = indice;
        m_cliente.Registra_Recuperacao_Cliente(
            QStringLiteral("CLI_COMBO_PER_ENTREGA"), cmbPeriodoEntrega->currentText());
    });
    connect(C_Filial, &QComboBox::activated, this, [this] {
        // The branch number is taken from the first three characters of the item: a text starting
        // with "012" gives 12. A text without a number there gives 0, because toInt returns 0 when
        // it fails, so the item format must keep the number in front.
        m_doc.iFilialVenda = C_Filial->currentText().left(3).toInt();
        m_recuperacao.definirFilial(m_doc.iFilialVenda);
    });
    connect(C_Filial_Estoq, &QComboBox::activated, this, [this] {
        // The stock branch follows the same three-character rule but reaches the journal as a
        // named entry with the whole item text, whereas the sales branch goes through
        // definirFilial as a number. Neither combo is read by lerCliente, so these handlers are
        // what carries a choice into the document.
        m_doc.iFilialEstoque = C_Filial_Estoq->currentText().left(3).toInt();
        m_cliente.Registra_Recuperacao_Cliente(QStringLiteral("CLI_COMB_FILIAL_EST"), C_Filial_Estoq->currentText());
    });
    return aba;
}

QWidget* TF_Ped010_Dados_Entra::criaPainelEndereco(QWidget* pai)
{
    auto* painel = new QFrame(pai);
    painel->setObjectName(QStringLiteral("pnlEndereco"));
    painel->setFrameShape(QFrame::Box);
    painel->setAutoFillBackground(true);
    auto* g = new QGridLayout(painel);
    g->addWidget(new QLabel(QStringLiteral("Editar informações do Endereço"), painel), 0, 0, 1, 4);
    C_Endereco = campo(painel, "C_Endereco", 50);
    C_Bairro = campo(painel, "C_Bairro", 30);
    C_Cidade = campo(painel, "C_Cidade", 40);
    C_CEP = campo(painel, "C_CEP", 0, QStringLiteral("99999-999;_"));
    C_EstadoPnl = campo(painel, "C_EstadoPnl", 2);
    // The state is shown for checking but cannot be typed over; it comes from the postal code
    // look-up and travels back with the other panel fields in BtnOkClick.
    C_EstadoPnl->setReadOnly(true);
    C_Cod_CidadePnl = campo(painel, "C_Cod_CidadePnl", 7);
    const QList<std::pair<const char*, QLineEdit*>> linhas = { { "Endereço", C_Endereco }, { "Bairro", C_Bairro },
        { "Cidade", C_Cidade }, { "UF", C_EstadoPnl }, { "Cód. cidade", C_Cod_CidadePnl }, { "CEP", C_CEP } };
    for (int i = 0; i < linhas.size(); ++i) {
        g->addWidget(new QLabel(QString::fromUtf8(linhas[i].first), painel), 1 + i, 0);
        g->addWidget(linhas[i].second, 1 + i, 1, 1, 3);
        Maiusculas_Ao_Digitar(linhas[i].second);
    }
    auto* ok = new QPushButton(QStringLiteral("&OK - F12"), painel);
    ok->setObjectName(QStringLiteral("BtnOk"));
    auto* cancelar = new QPushButton(QStringLiteral("Cance&lar - ESC"), painel);
    cancelar->setObjectName(QStringLiteral("BtnCancelar"));
    g->addWidget(ok, 8, 2);
    g->addWidget(cancelar, 8, 3);
    connect(ok, &QPushButton::clicked, this, &TF_Ped010_Dados_Entra::BtnOkClick);
    connect(cancelar, &QPushButton::clicked, this, &TF_Ped010_Dados_Entra::BtnCancelarClick);
    // Coordinates are relative to the tab, since no layout manages the panel. It starts hidden,
    // and its visibility doubles as state: teclasCliente tests it to decide whether F12 and Esc
    // belong to the panel or to the tab.
    painel->setGeometry(182, 18, 560, 300);
    painel->hide();
    pnlEndereco = painel;
    return painel;
}

void TF_Ped010_Dados_Entra::btnConsCEPClick()
{
    // The look-up works on the document, so the typed postal code must be stored first. Its result
    // goes to the panel fields and not to the client; the address changes when BtnOkClick applies
    // it. When nothing is found the panel stays closed.
    lerCliente();
    const std::optional<EnderecoPesquisado> achado = m_cliente.btnConsCEPClick();
    mostraCliente();
    if (!achado)
        return;
    C_Endereco->setText(achado->endereco.toUpper());
    C_Bairro->setText(achado->bairro.toUpper());
    C_Cidade->setText(achado->cidade.toUpper());
    C_EstadoPnl->setText(achado->estado.toUpper());
    C_Cod_CidadePnl->setText(achado->codigoCidade);
    C_CEP->setText(achado->cep);
    pnlEndereco->show();
    // The panel overlaps sibling controls, so it is raised above them before its first field takes
    // the focus.
    pnlEndereco->raise();
    focar(C_Endereco);
}

void TF_Ped010_Dados_Entra::BtnOkClick()
{
    pnlEndereco->hide();
    // The panel's fields are not in the field table, so this read keeps what was typed in the tab
    // itself and the panel values are passed separately. Applying before reading would let the old
    // address on the screen overwrite the new one.
    lerCliente();
    m_cliente.Aplica_Endereco_Pesquisado({ C_Endereco->text(), C_Bairro->text(), C_Cidade->text(), C_EstadoPnl->text(),
        C_Cod_CidadePnl->text(), C_CEP->text() });
    mostraCliente();
    // The look-up result carries no house number, so the user is taken to the one part of the
    // address still to be typed.
    focar(C_NumeroEndeB);
}

void TF_Ped010_Dados_Entra::BtnCancelarClick()
{
    // Nothing has reached the document yet, so hiding is enough. Values left in the panel do no
    // harm: the next successful look-up overwrites all six fields before showing it.
    pnlEndereco->hide();
}

QWidget* TF_Ped010_Dados_Entra::criaAbaExtras()
{
    auto* aba = new QWidget(this);
    aba->setObjectName(QStringLiteral("TabSheet1"));
    auto* v = new QVBoxLayout(aba);
    auto* grade = new QGridLayout;
    M_TitulosCamposExtras_Memo_NaVenda = new QPlainTextEdit(aba);
    M_TitulosCamposExtras_Memo_NaVenda->setObjectName(QStringLiteral("M_TitulosCamposExtras_Memo_NaVenda"));
    M_TitulosCamposExtras_Memo_NaVenda->hide();
    for (int i = 0; i < QuantidadeCamposExtras; ++i) {
        auto* e = campo(aba, "", TamanhoCampoExtra);
        e->setObjectName(QStringLiteral("C_EditCampoExtra%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        Maiusculas_Ao_Digitar(e);
        C_EditCampoExtra[i] = e;
        auto* titulo = new QLabel(aba);
        // Numbers start at 1 and are padded to two digits, so index 0 becomes "LbCampoExtra01".
        // ProsseguirParaFechamentoClick finds the labels by this same pattern to set their titles;
        // change both together.
        titulo->setObjectName(QStringLiteral("LbCampoExtra%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        grade->addWidget(titulo, i, 0);
        grade->addWidget(e, i, 1);
        // Stores the text at each keystroke, so leaving the tab needs no exit routine. It is
        // upper-cased here too, which keeps the stored value independent of whether the field's
        // own conversion has already run. The index is captured by value because the loop variable
        // is gone by then.
        connect(e, &QLineEdit::textEdited, this,
            [this, i](const QString& texto) { m_doc.cliente.camposExtras[i] = texto.toUpper(); });
    }
    v->addLayout(grade);
    v->addWidget(new QLabel(QStringLiteral("F12 - Prosseguir    Esc - Voltar"), aba));
    return aba;
}

QWidget* TF_Ped010_Dados_Entra::criaAbaLog()
{
    auto* aba = new QWidget(this);
    aba->setObjectName(QStringLiteral("ts1"));
    auto* v = new QVBoxLayout(aba);
    auto* aguarde = new QLabel(QStringLiteral("Aguarde"), aba);
    aguarde->setObjectName(QStringLiteral("lblAguarde"));
    aguarde->setStyleSheet(QStringLiteral("color: green"));
    v->addWidget(aguarde);
    v->addStretch();
    return aba;
}

// --- Binding ----------------------------------------------------------------------------------------

void TF_Ped010_Dados_Entra::lerCliente()
{
    // While mostraCliente is filling the fields, the screen is half old and half new. Reading it
    // then would write old values over the document, so the call does nothing.
    if (m_mostrando)
        return;
    // Copies the whole tab rather than the field that changed. The printed address choice and the
    // two branches are absent: their combos write to the document when the user chooses.
    for (const LigacaoCampo& l : ligacoes)
        m_doc.cliente.*(l.campo) = textoCampo(this->*(l.controle), l.data);
    for (int i = 0; i < QuantidadeCamposExtras; ++i)
        m_doc.cliente.camposExtras[i] = C_EditCampoExtra[i]->text().trimmed();
    m_doc.cliente.cmbPeriodoEntrega = cmbPeriodoEntrega->currentIndex();
}

void TF_Ped010_Dados_Entra::mostraCliente()
{
    // The flag silences lerCliente and saidaCampoCliente during the fill. It is a plain flag, not
    // a counter, so a nested call would clear it too early. Callers that may have unsaved typing
    // run lerCliente before this, because each field is overwritten.
    m_mostrando = true;
    for (const LigacaoCampo& l : ligacoes)
        (this->*(l.controle))->setText(m_doc.cliente.*(l.campo));
    for (int i = 0; i < QuantidadeCamposExtras; ++i)
        C_EditCampoExtra[i]->setText(m_doc.cliente.camposExtras[i]);
    C_SelecionaEnd_Impressao->setCurrentIndex(int(m_doc.cliente.C_SelecionaEnd_Impressao));
    cmbPeriodoEntrega->setCurrentIndex(m_doc.cliente.cmbPeriodoEntrega);
    m_mostrando = false;
}

void TF_Ped010_Dados_Entra::mostraCredito()
{
    Painel_Informativo_Generico->setPlainText(m_doc.cliente.textoLimiteCredito);
    PanelLimiteCredIm->setPlainText(m_doc.cliente.textoLimiteCredito);
}

void TF_Ped010_Dados_Entra::preencheFiliais()
{
    // Both combos are filled from the session's branch and locked again, so a later change has to
    // pass through the enabling button and its permission test.
    for (QComboBox* c : { C_Filial, C_Filial_Estoq }) {
        Preenche_Combo_Filiais(sessao().iCodigoFilial, c, false);
        c->setEnabled(false);
    }
}

void TF_Ped010_Dados_Entra::saidaCampoCliente(QLineEdit* campo)
{
    if (m_mostrando)
        return;
    // The whole tab is stored first, because the routines below take their values from the
    // document and not from the control. They may change other client fields, so everything is
    // shown again at the end, along with the credit text and titles.
    lerCliente();
    QWidget* voltar = nullptr;
    ClientePedido& c = m_doc.cliente;
    if (campo == C_CodigoClienteB) {
        m_cliente.C_CodigoClienteBExit();
    } else if (campo == C_CPF_CGC) {
        // A true result asks for the focus to return to the field. It is honoured just while the
        // client tab is current: if the field was left by changing tabs, pulling the focus back
        // would fight that move.
        if (m_cliente.C_CPF_CGCExit() && abaAtual() == AbaPedido::Cliente)
            voltar = C_CPF_CGC;
    } else if (campo == C_InscEst) {
        m_cliente.C_InscEstExit();
    } else if (campo == C_CodigoVen || campo == C_CodigoEnt) {
        const bool vendedor = campo == C_CodigoVen;
        // A reference into the document, so the normalised code and the name found for it are
        // stored directly and appear when mostraCliente runs below.
        QString& codigo = vendedor ? c.C_CodigoVen : c.C_CodigoEnt;
        codigo = Normaliza_Codigo_Funcionario(codigo);
        (vendedor ? c.C_NomeVendedor : c.C_NomeEntregador) = Nome_Do_Funcionario(codigo);
        // The two codes are journaled differently. The salesperson goes through definirVendedor,
        // and an empty code records nothing; the delivery person is recorded as a text entry even
        // when emptied.
        if (vendedor && !codigo.trimmed().isEmpty())
            m_recuperacao.definirVendedor(codigo.toInt());
        else if (!vendedor)
            m_cliente.Registra_Recuperacao_Cliente(QStringLiteral("CLI_EDIT_COD_ENT"), codigo);
    } else {
        for (const LigacaoCampo& l : ligacoes) {
            // Each control appears once in the table, so at most one entry is recorded. Fields
            // with an empty entry name are skipped here.
            if (this->*(l.controle) != campo || QByteArray(l.recuperacao).isEmpty())
                continue;
            const QString valor = m_doc.cliente.*(l.campo);
            // Emptying a text field records the empty value, so clearing is journaled like any
            // other edit. Emptying a date records nothing.
            if (!l.data || !valor.isEmpty())
                m_cliente.Registra_Recuperacao_Cliente(QString::fromLatin1(l.recuperacao), valor);
        }
    }
    mostraCliente();
    mostraCredito();
    AtualizaPaineisDeTitulosComTimer();
    // The return waits until the fields are shown again, so the user lands on the value as the
    // routine left it.
    if (voltar)
        focar(voltar);
}

// The visible look-up buttons: a cancelled look-up leaves the code and the name as they are.
void TF_Ped010_Dados_Entra::BtnVenClick()
{
    const int escolhido = Consulta_Vendedor(false);
    if (escolhido == -1)
        return;
    // Setting the text by code triggers no field exit, so saidaCampoCliente is called by hand. It
    // finds the name, tells the journal and refreshes the screen, just as if the code had been
    // typed.
    C_CodigoVen->setText(Normaliza_Codigo_Funcionario(QString::number(escolhido)));
    saidaCampoCliente(C_CodigoVen);
}

void TF_Ped010_Dados_Entra::BtnEntClick()
{
    const int escolhido = Consulta_Entregador(false);
    if (escolhido == -1)
        return;
    // Takes the same route as BtnVenClick but ends in the delivery person's branch, which records
    // CLI_EDIT_COD_ENT.
    C_CodigoEnt->setText(Normaliza_Codigo_Funcionario(QString::number(escolhido)));
    saidaCampoCliente(C_CodigoEnt);
}

// --- Keys and moves of the client, extras and closing tabs ------------------------------------------

bool TF_Ped010_Dados_Entra::teclasCliente(QKeyEvent* e)
{
    // Answers true when the key has been used up and false when the caller should go on with it.
    // Enter on the two employee codes is settled before the switch because it does work and still
    // lets the key continue.
    const int tecla = e->key();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    QWidget* foco = focusWidget();
    if (enter && (foco == C_CodigoVen || foco == C_CodigoEnt)) {
        // A registered code is taken with its name; otherwise the salesperson look-up opens.
        auto* edit = static_cast<QLineEdit*>(foco);
        QLineEdit* nome = foco == C_CodigoVen ? C_NomeVendedor : C_NomeEntregador;
        if (const auto codigo = Funcionario_Registrado(edit->text())) {
            edit->setText(Normaliza_Codigo_Funcionario(*codigo));
            nome->setText(Nome_Do_Funcionario(*codigo));
        } else {
            // The delivery person is chosen among the delivery people, not the salespeople.
            const int escolhido = foco == C_CodigoVen ? Consulta_Vendedor(false) : Consulta_Entregador(false);
            // A cancelled look-up here empties the code and the name, since the typed code was not
            // a registered one. The look-up buttons differ: cancelling there keeps both.
            edit->setText(escolhido == -1 ? QString() : Normaliza_Codigo_Funcionario(QString::number(escolhido)));
            nome->setText(escolhido == -1 ? QString() : Nome_Do_Funcionario(QString::number(escolhido)));
        }
        // Just the controls were changed so far. The document receives the code when the focus
        // moves on and the exit routine reads the tab.
        return false; // Enter then moves on as Tab
    }
    switch (tecla) {
    case Qt::Key_F12:
        if (pnlEndereco->isVisible())
            BtnOkClick();
        else
            ProsseguirParaFechamentoClick();
        return true;
    case Qt::Key_Escape:
        if (pnlEndereco->isVisible())
            BtnCancelarClick();
        else
            BtnVoltarClick();
        return true;
    case Qt::Key_F4:
        // Consumed without any action, so F4 reaches no other handler.
        return true;
    case Qt::Key_F6:
        // The client look-up may replace the data, so typed text is stored before it and both the
        // fields and the credit text are refreshed after it.
        lerCliente();
        m_cliente.BtnClienteClick();
        mostraCliente();
        mostraCredito();
        return true;
    case Qt::Key_F7:
        BtnCodigoCidadeBClick();
        return true;
    case Qt::Key_F11:
        BtnCadClienteClick();
        return true;
    default:
        return false;
    }
}

void TF_Ped010_Dados_Entra::definirCadastroCliente(std::function<void(const RegistroCliente&)> cadastro)
{
    // Replaces the callback for all order windows at once. Passing an empty function makes the
    // register button and F11 do nothing.
    cadastroCliente() = std::move(cadastro);
}

void TF_Ped010_Dados_Entra::BtnCodigoCidadeBClick()
{
    if (const auto municipio = Consulta_Municipio()) {
        lerCliente();
        // The city on the screen was read just above, so the comparison uses what the user sees.
        // The message informs and does not ask: the name and code are applied after it in either
        // case. Cancelling the look-up changes nothing but the focus.
        if (m_cliente.Cidade_Difere(municipio->nome))
            ExibeMsg(QStringLiteral("Observe que o nome da cidade será alterado agora, |conforme o código de "
                                    "município escolhido"),
                QStringLiteral("NOME CIDADE / CÓD MUNICÍPIO"), MsgInformacao);
        m_cliente.Aplica_Municipio(municipio->nome, municipio->codigo);
        mostraCliente();
    }
    focar(C_CodigoCidadeB);
}

void TF_Ped010_Dados_Entra::BtnCadClienteClick()
{
    // The callback is tested first, so with none set the access check does not run at all.
    if (!cadastroCliente() || !Verifica_Acesso(QStringLiteral("CLI_CONS"), true))
        return;
    // The returned code lives in a shared place. Clearing it first keeps a code left by an earlier
    // use from being taken as this client when the register is closed without saving. The code is
    // read right after the call, so the callback must not return before the register is closed.
    Codigo_Cliente_Retorno().clear();
    lerCliente();
    cadastroCliente()(Cliente_Digitado_Para_Cadastro(m_doc.cliente));
    // The client the register saved and handed back (nothing when it was closed without one).
    const QString codigo = std::exchange(Codigo_Cliente_Retorno(), QString()).trimmed();
    bool ok = false;
    const qint64 numero = codigo.toLongLong(&ok);
    // Stops on an empty text, on one that is not a number and on zero or below, leaving the
    // order's client as it was.
    if (!ok || numero <= 0)
        return;
    lerCliente();
    // Must follow lerCliente, which would otherwise put the old code from the screen back over the
    // new one. The client's data is then loaded by number, and the entry routine of the tab runs
    // just when that load succeeds.
    m_doc.cliente.C_CodigoClienteB = codigo;
    if (m_cliente.CarregaDadosDoClienteParaFormularioPed(numero))
        m_cliente.TabSheet_ClienteEnter();
    mostraCliente();
    mostraCredito();
    AtualizaPaineisDeTitulosComTimer();
}

void TF_Ped010_Dados_Entra::ClienteDoc()
{
    lerCliente();
    TF_VenOrcCliente dialogo(this);
    dialogo.definir(Cliente_Dialogo_Do_Documento(m_doc, m_cliente.fxEnderecoSelecionado()));
    // The dialog works on a copy taken from the document, so cancelling leaves the client as it
    // was read from the tab. On acceptance the confirmed code is stored before the data is
    // applied.
    if (dialogo.exec() == QDialog::Accepted) {
        m_doc.sCodigoClienteConfirmado = dialogo.codigoConfirmado();
        Aplica_Cliente_Dialogo(m_doc, m_cliente, dialogo.dados());
    }
    mostraCliente();
    mostraCredito();
    AtualizaPaineisDeTitulosComTimer();
}

void TF_Ped010_Dados_Entra::ProsseguirParaFechamentoClick()
{
    lerCliente();
    // A result is the name of the field to correct, and the move stops there with the focus on it.
    // No result means the data passed, and just then is the client journaled as a whole.
    if (const std::optional<QString> foco = Valida_Dados_Cliente(m_doc)) {
        focar(campoPorNome(*foco));
        return;
    }
    m_cliente.Registra_Recuperacao_Dados_Cliente();
    if (Le_Config(QStringLiteral("TXT"), QStringLiteral("PEDIDO-USAR_CAMPOS_EXTRAS_NA_VENDA")) == QLatin1String("S")) {
        // The titles of the extra fields, one per line of the workstation's file.
        QFile titulos(
            plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Matriz\\TitulosCampos_ObsExtensa.txt")));
        QStringList linhas;
        // When the file cannot be opened the list stays empty and the move goes on with blank
        // titles.
        if (titulos.open(QIODevice::ReadOnly))
            linhas = deWin1252(titulos.readAll()).split(QLatin1Char('\n'));
        for (int i = 0; i < QuantidadeCamposExtras; ++i) {
            if (auto* l = findChild<QLabel*>(QStringLiteral("LbCampoExtra%1").arg(i + 1, 2, 10, QLatin1Char('0'))))
                l->setText(linhas.value(i).trimmed());
        }
        mudaAba(AbaPedido::Extras, C_EditCampoExtra[0]);
        return;
    }
    // Without the extra fields the closing tab follows directly, through the same routine that
    // checks the operation.
    PanelProsseguirObsClick();
}

void TF_Ped010_Dados_Entra::PanelProsseguirObsClick()
{
    // Closing makes sense just for a document being included or altered; in any other operation
    // the user stays on the current tab.
    if (m_doc.Operacao != OperacaoDocumento::Incluindo && m_doc.Operacao != OperacaoDocumento::Alterando)
        return;
    lerCliente();
    // The tab is made current before its entry routine runs, because that routine calculates the
    // totals and sets the focus inside it.
    mudaAba(AbaPedido::Fechamento);
    m_abaFechamento->TabSheet_FechamentoEnter();
}

void TF_Ped010_Dados_Entra::PanelVoltarObsClick()
{
    // No read is needed on the way back: each keystroke in the extra fields is already in the
    // document.
    mudaAba(AbaPedido::Cliente, C_CPF_CGC);
}

void TF_Ped010_Dados_Entra::BtnVoltarClick()
{
    // Stores the tab before leaving it, so text in a field that has not yet been exited goes along
    // to the items tab.
    lerCliente();
    mudaAba(AbaPedido::Itens, C_CodigoItem);
}

void TF_Ped010_Dados_Entra::B_CancelarClick()
{
    mudaAba(AbaPedido::Cliente, C_CPF_CGC);
}

} // namespace pellurix
