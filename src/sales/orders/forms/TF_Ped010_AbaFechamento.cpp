/*
 * Builds the closing tab of the order screen and keeps its widgets in step with the order
 * document. Input goes one way round: typing or leaving a field changes m_doc through the closing
 * functions, and mostra() then writes the document's values back into the fields, the grid and the
 * labels. Two members steer this: m_digitando marks the field whose text is still the operator's,
 * so a redraw leaves it alone, and m_tratando mutes the focus handling while a step is running.
 * Buttons and teclas() share the same handlers, and concluir() hands the document over for saving,
 * then either asks the screen for a blank document or puts the focus where the refusal points.
 */
#include "sales/orders/forms/TF_Ped010_AbaFechamento.h"

#include "platform/Relogio.h"
#include "sales/orders/DocumentoPedido.h"
#include "sales/orders/conclusao/ConcluiPedido.h"
#include "sales/orders/fechamento/PagamentosPedido.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "shared/forms/MascaraCampo.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/forms/Espera.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <tuple>

namespace pellurix {

namespace {
// The format of the amounts this tab writes: grouped thousands and two decimals, zero included.
// mostraTroco() picks its font size by the length of this text, so a longer mask would shift that
// limit.
QString textoValor(const Decimal& valor)
{
    return formatarComMascara(valor, QStringLiteral(",##0.00"));
}

// The object name is more than a label here: focarPorNome() and the saving of a payment line look
// fields up by the names that the document functions return. A field that isn't editable also
// refuses focus, which keeps the calculated amounts out of the path that the keys walk.
QLineEdit* campoValor(const char* nome, QWidget* pai, bool editavel = true)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // As many figures as a stored amount holds ("9.999.999.999.999,99"): more would overflow the sums.
    e->setMaxLength(20);
    QFont f = e->font();
    f.setPointSize(14);
    e->setFont(f);
    e->setReadOnly(!editavel);
    if (!editavel)
        e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Because the button refuses focus, a click leaves the cursor in the field and fires no exit for
// it. The handlers therefore can't count on saidaCampo() having run: they clear m_digitando
// themselves, and concluir() runs the missing exit first. With autoDefault off, Enter in a field
// doesn't press the button when the tab sits in a dialog.
QPushButton* botao(const char* nome, const QString& legenda, const QString& dica, QWidget* pai)
{
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(dica);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

// Qt gives the main key and the keypad key different codes; both count as Enter.
bool enter(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}
} // namespace

// The cria... functions must run before the tab order is set and the filters are installed,
// because they create the fields those steps use. The caller fills in the actions: voltar and
// novoDocumento are called without a check, so both must be set, while focarCampoTela may stay
// empty.
TF_Ped010_AbaFechamento::TF_Ped010_AbaFechamento(
    DocumentoPedido& documento, RecuperacaoPedido& recuperacao, QWidget* titulos, Acoes acoes, QWidget* pai)
    : QWidget(pai)
    , m_doc(documento)
    , m_recuperacao(recuperacao)
    , m_acoes(std::move(acoes))
{
    setObjectName(QStringLiteral("TabSheet_Fechamento"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(titulos);
    auto* meio = new QHBoxLayout;
    meio->addWidget(criaTotais(), 3);
    meio->addWidget(criaPagamentos(), 3);
    meio->addWidget(criaBotoesPagamento(), 2);
    v->addLayout(meio);
    v->addWidget(criaPlanos(), 1);
    v->addWidget(criaConclusao());
    // The order the keys walk: totals, payment values, then the payment-line editor.
    const QList<QWidget*> ordem { C_DescPerc, C_DescVr, C_AcresVr, C_VrFrete, C_VrPrazo, C_VrCheque, C_VrCartao_Cred,
        C_VrCartao_Deb, C_VrPIX, C_VrDinheiro, C_CodigoPlano, C_VencimentoPlano, C_ValorLiqPlano };
    // Each call links one field to the next, so the pairs together make a single chain. The
    // calculated fields are left out, as they take no focus.
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    // The search goes down through all descendants, so a line edit inside titulos, which the
    // layout has made a child of this tab, is watched too. The signal is textEdited because
    // setText() doesn't raise it: mostra() can rewrite the fields without being taken for typing.
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, [this, e] { digitacao(e); });
    }
    // Comes last because it enables, hides and fills widgets made by each of the functions above.
    AcionaTipoPlano();
}

// Three of the amounts are results and read-only; the other four are typed and reach the document
// as a CampoTotal, in digitacao() and saidaCampo().
QWidget* TF_Ped010_AbaFechamento::criaTotais()
{
    auto* g = new QGroupBox(QStringLiteral("Totais"), this);
    g->setObjectName(QStringLiteral("GBoxFocarTotais"));
    auto* grade = new QGridLayout(g);
    C_TotalProd = campoValor("C_TotalProd", g, false);
    C_DescPerc = campoValor("C_DescPerc", g);
    C_DescVr = campoValor("C_DescVr", g);
    C_AcresVr = campoValor("C_AcresVr", g);
    C_SubTotal = campoValor("C_SubTotal", g, false);
    C_VrFrete = campoValor("C_VrFrete", g);
    C_TotalLiq = campoValor("C_TotalLiq", g, false);
    QFont forte = C_TotalLiq->font();
    forte.setBold(true);
    forte.setPointSize(18);
    C_TotalLiq->setFont(forte);
    C_TotalLiq->setStyleSheet(QStringLiteral("color: navy"));
    const QList<std::tuple<const char*, const char*, QLineEdit*>> linhas {
        { "Total Produtos...", "R$ (+)", C_TotalProd },
        { "&Desconto(%)........", "(-)", C_DescPerc },
        { "Desconto(Vr.).......", "R$ (-)", C_DescVr },
        { "Acréscimo(Vr.).....", "R$ (+)", C_AcresVr },
        { "Sub-Total..........", "R$ (=)", C_SubTotal },
        { "Frete Valor........", "R$ (+)", C_VrFrete },
        { "Total Líquido...", "R$ (=)", C_TotalLiq },
    };
    int i = 0;
    for (const auto& [rotulo, sinal, campo] : linhas) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), g);
        // The buddy makes the "&" in a caption work: Alt+D puts the focus in C_DescPerc.
        l->setBuddy(campo);
        grade->addWidget(l, i, 0);
        grade->addWidget(new QLabel(QString::fromLatin1(sinal), g), i, 1);
        grade->addWidget(campo, i++, 2);
    }
    grade->setRowStretch(i, 1); // the fields stay together at the top when the payment lines are hidden
    return g;
}

QWidget* TF_Ped010_AbaFechamento::criaPagamentos()
{
    auto* g = new QGroupBox(QStringLiteral("Pagamento"), this);
    g->setObjectName(QStringLiteral("GBoxPagamentos"));
    auto* grade = new QGridLayout(g);
    C_VrPrazo = campoValor("C_VrPrazo", g);
    C_VrCheque = campoValor("C_VrCheque", g);
    C_VrCartao_Cred = campoValor("C_VrCartao_Cred", g);
    C_VrCartao_Deb = campoValor("C_VrCartao_Deb", g);
    C_VrPIX = campoValor("C_VrPIX", g);
    C_VrDinheiro = campoValor("C_VrDinheiro", g);
    C_VrTroco = campoValor("C_VrTroco", g, false);
    C_VrTroco->setStyleSheet(QStringLiteral("color: red"));
    const QList<std::tuple<const char*, const char*, QLineEdit*>> linhas {
        { "Label_VrPrazo", "A Prazo............", C_VrPrazo },
        { "Label_VrCheque", "Cheque............", C_VrCheque },
        { "Label_VrCartao_Cred", "Cartão Crédito..", C_VrCartao_Cred },
        { "Label_VrCartao_Deb", "Cartão Débito...", C_VrCartao_Deb },
        { "lbPix", "PIX..................", C_VrPIX },
        { "Label_VrDinheiro", "Dinheiro ..........", C_VrDinheiro },
        { "LabelTroco", "Troco..........................", C_VrTroco },
    };
    int i = 0;
    for (const auto& [nome, rotulo, campo] : linhas) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), g);
        // AcionaTipoPlano() finds these labels by name and uses the result directly, so a name
        // changed here must change in its list as well.
        l->setObjectName(QString::fromLatin1(nome));
        l->setBuddy(campo);
        grade->addWidget(l, i, 0);
        grade->addWidget(campo, i++, 1);
    }
    lbAvisoTroco = new QLabel(g);
    lbAvisoTroco->setObjectName(QStringLiteral("lbAvisoTroco"));
    lbAvisoTroco->setWordWrap(true);
    lbAvisoTroco->setStyleSheet(QStringLiteral("color: red"));
    // After the seven rows i is 7, so the notice spans both columns of row 7 and the stretch goes
    // to row 8, below it.
    grade->addWidget(lbAvisoTroco, i, 0, 1, 2);
    grade->setRowStretch(i + 1, 1);
    return g;
}

// The one-click buttons record a payment and go straight on to the conclusion; the two below them
// only switch the payment mode.
QWidget* TF_Ped010_AbaFechamento::criaBotoesPagamento()
{
    auto* g = new QGroupBox(QStringLiteral("Pagamento com um clique"), this);
    auto* v = new QVBoxLayout(g);
    const QString dica = QStringLiteral("Inclui novo plano de pagamento");
    Btn_Dinheiro = botao("Btn_Dinheiro", QStringLiteral("Dinheiro"), dica, g);
    Btn_CheqVista = botao("Btn_CheqVista", QStringLiteral("Cheque à Vista"), dica, g);
    Btn_Prazo = botao("Btn_Prazo", QStringLiteral("A Prazo"), dica, g);
    Btn_CartCred = botao("Btn_CartCred", QStringLiteral("Cartão Crédito"), dica, g);
    Btn_CartDeb = botao("Btn_CartDeb", QStringLiteral("Cartão Débito"), dica, g);
    Btn_PIX = botao("Btn_PIX", QStringLiteral("PIX"), dica, g);
    const QList<std::pair<QPushButton*, TipoPagamento>> umClique { { Btn_Dinheiro, TipoPagamento::Dinheiro },
        { Btn_CheqVista, TipoPagamento::Cheque }, { Btn_Prazo, TipoPagamento::Prazo },
        { Btn_CartCred, TipoPagamento::CartaoCred }, { Btn_CartDeb, TipoPagamento::CartaoDeb },
        { Btn_PIX, TipoPagamento::Pix } };
    for (const auto& [b, tipo] : umClique) {
        b->setMinimumHeight(32);
        v->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, tipo] { PagamentoUmClique(tipo); });
    }
    btnExpresso = botao(
        "btnExpresso", QStringLiteral("Pagamento Expresso"), QStringLiteral("Pagamento Expresso\r\n(Ctrl + E)"), g);
    btnDetalhado = botao("btnDetalhado", QStringLiteral("Pagamento Detalhado"),
        QStringLiteral("Lançar Pagamento Detalhado\r\n(CTRL + D)"), g);
    connect(btnExpresso, &QPushButton::clicked, this, &TF_Ped010_AbaFechamento::btnExpressoClick);
    connect(btnDetalhado, &QPushButton::clicked, this, &TF_Ped010_AbaFechamento::btnDetalhadoClick);
    v->addSpacing(8);
    v->addWidget(btnExpresso);
    v->addWidget(btnDetalhado);
    CB_GP_TecBan = new QComboBox(g);
    CB_GP_TecBan->setObjectName(QStringLiteral("CB_GP_TecBan"));
    CB_GP_TecBan->addItems({ QStringLiteral("REDECARD"), QStringLiteral("TECBAN"), QStringLiteral("HCARD") });
    // Connected after the items are added on purpose: filling an empty combo box moves its index
    // from -1 to 0, and that change would overwrite the choice held by the document. When mostra()
    // sets the index later, the same value is written back.
    connect(CB_GP_TecBan, &QComboBox::currentIndexChanged, this,
        [this](int indice) { m_doc.fechamento.CB_GP_TecBan = indice; });
    v->addWidget(new QLabel(QStringLiteral("Administradora TEF (F6)"), g));
    v->addWidget(CB_GP_TecBan);
    v->addStretch();
    return g;
}

// The editor holds one payment line at a time and the grid lists the recorded ones. The group is
// visible only in the detailed mode, which also keeps focar() from sending the cursor here in the
// other modes.
QWidget* TF_Ped010_AbaFechamento::criaPlanos()
{
    GBox_PlanosPagamento = new QGroupBox(QStringLiteral("Planos de pagamento"), this);
    GBox_PlanosPagamento->setObjectName(QStringLiteral("GBox_PlanosPagamento"));
    auto* v = new QVBoxLayout(GBox_PlanosPagamento);
    auto* editor = new QGridLayout;
    C_CodigoPlano = new QLineEdit(GBox_PlanosPagamento);
    C_CodigoPlano->setObjectName(QStringLiteral("C_CodigoPlano"));
    C_CodigoPlano->setMaximumWidth(90);
    LbNomePlano = new QLabel(GBox_PlanosPagamento);
    LbNomePlano->setObjectName(QStringLiteral("LbNomePlano"));
    C_VencimentoPlano = new QLineEdit(GBox_PlanosPagamento);
    C_VencimentoPlano->setObjectName(QStringLiteral("C_VencimentoPlano"));
    Definir_Mascara(C_VencimentoPlano, QStringLiteral("99/99/9999;_"));
    C_VencimentoPlano->setMaximumWidth(120);
    C_ValorLiqPlano = campoValor("C_ValorLiqPlano", GBox_PlanosPagamento);
    C_ValorLiqPlano->setMaximumWidth(160);
    OperacaoPlano = new QLabel(GBox_PlanosPagamento);
    OperacaoPlano->setObjectName(QStringLiteral("OperacaoPlano"));
    lbSeq = new QLabel(GBox_PlanosPagamento);
    lbSeq->setObjectName(QStringLiteral("lbSeq"));
    const QList<std::pair<const char*, const char*>> rotulos { { "Label_CodigoPlano", "Plano (F5 novo)" },
        { "Label_VctoPlano", "Vencimento" }, { "Label_ValorPlano", "Valor" } };
    for (int i = 0; i < rotulos.size(); ++i) {
        auto* l = new QLabel(QString::fromUtf8(rotulos[i].second), GBox_PlanosPagamento);
        l->setObjectName(QString::fromLatin1(rotulos[i].first));
        // Column 1 belongs to the plan's name, which has no heading, so the three headings land in
        // columns 0, 2 and 3, above their fields.
        editor->addWidget(l, 0, i == 0 ? 0 : i + 1);
    }
    editor->addWidget(C_CodigoPlano, 1, 0);
    editor->addWidget(LbNomePlano, 1, 1);
    editor->addWidget(C_VencimentoPlano, 1, 2);
    editor->addWidget(C_ValorLiqPlano, 1, 3);
    editor->addWidget(OperacaoPlano, 1, 4);
    editor->addWidget(lbSeq, 1, 5);
    editor->setColumnStretch(1, 1);
    v->addLayout(editor);
    auto* botoes = new QHBoxLayout;
    // The handlers share one signature, so a row of this table is enough to add a button; the keys
    // named in the captions are handled apart, in teclas().
    const QList<std::tuple<const char*, QString, QString, void (TF_Ped010_AbaFechamento::*)()>> acoes {
        { "BtnNovoPlano", QStringLiteral("Novo F5"), QStringLiteral("Incluir novo pagamento"),
            &TF_Ped010_AbaFechamento::BtnNovoPlanoClick },
        { "btnBtn_Gavar_Plano", QStringLiteral("Gravar"), QStringLiteral("Grava o pagamento"),
            &TF_Ped010_AbaFechamento::btnBtn_Gavar_PlanoClick },
        { "btnBtn_Cancela_GavacaoPlano", QStringLiteral("Cancelar"), QStringLiteral("Cancela o pagamento"),
            &TF_Ped010_AbaFechamento::btnBtn_Cancela_GavacaoPlanoClick },
        { "BtnAlterarPlano", QStringLiteral("Alterar F7"), QStringLiteral("Altera o pagamento selecionado"),
            &TF_Ped010_AbaFechamento::EditarPlanoLancado },
        { "BtnExcluirPlano", QStringLiteral("Excluir F9"), QStringLiteral("Exclui o pagamento selecionado"),
            &TF_Ped010_AbaFechamento::BtnExcluirPlanoClick },
        { "BtnGerar_Parcelas", QStringLiteral("Gerar Parcelas F8"),
            QStringLiteral("Gerar, de uma só vez, várias parcelas de pagamento"),
            &TF_Ped010_AbaFechamento::BtnGerar_ParcelasClick },
        { "BtnExcluir_Parcelas", QStringLiteral("Excluir Todas F11"), QStringLiteral("Exclui todas as parcelas"),
            &TF_Ped010_AbaFechamento::BtnExcluir_ParcelasClick },
        { "Btn_Consultar_Plano", QStringLiteral("Consultar"), QStringLiteral("Consulta os planos de pagamento"),
            &TF_Ped010_AbaFechamento::Btn_Consultar_PlanoClick },
    };
    for (const auto& [nome, legenda, dica, acao] : acoes) {
        auto* b = botao(nome, legenda, dica, GBox_PlanosPagamento);
        connect(b, &QPushButton::clicked, this, acao);
        botoes->addWidget(b);
    }
    v->addLayout(botoes);
    GridPlanos = new QTableWidget(0, 5, GBox_PlanosPagamento);
    GridPlanos->setObjectName(QStringLiteral("GridPlanos"));
    GridPlanos->setHorizontalHeaderLabels({ QStringLiteral("Seq"), QStringLiteral("Plano"), QStringLiteral("Nome"),
        QStringLiteral("Vencimento"), QStringLiteral("Valor") });
    GridPlanos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridPlanos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridPlanos->setSelectionMode(QAbstractItemView::SingleSelection);
    // Without focus a click on the grid doesn't pull the cursor out of the editor. The arrow keys
    // therefore never reach the grid itself: teclas() and teclaNoCampo() move planoSelecionado and
    // mostra() selects the row.
    GridPlanos->setFocusPolicy(Qt::NoFocus);
    GridPlanos->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    GridPlanos->verticalHeader()->hide();
    // A click chooses the row and readies the editor for a new line; it doesn't open the clicked
    // line for changes.
    connect(GridPlanos, &QTableWidget::cellClicked, this, [this](int linha) {
        m_doc.fechamento.planoSelecionado = linha;
        BtnNovoPlanoClick();
    });
    // The first click of a double click has already run the handler above, so the row is set again
    // before the line is opened.
    connect(GridPlanos, &QTableWidget::cellDoubleClicked, this, [this](int linha) {
        m_doc.fechamento.planoSelecionado = linha;
        EditarPlanoLancado();
    });
    v->addWidget(GridPlanos, 1);
    auto* total = new QHBoxLayout;
    lbPgtos = new QLabel(GBox_PlanosPagamento);
    lbPgtos->setObjectName(QStringLiteral("lbPgtos"));
    Panel_TotalPlanosPagto = new QLabel(GBox_PlanosPagamento);
    Panel_TotalPlanosPagto->setObjectName(QStringLiteral("Panel_TotalPlanosPagto"));
    QFont f = Panel_TotalPlanosPagto->font();
    f.setBold(true);
    f.setPointSize(14);
    Panel_TotalPlanosPagto->setFont(f);
    total->addStretch();
    total->addWidget(lbPgtos);
    total->addWidget(Panel_TotalPlanosPagto);
    v->addLayout(total);
    return GBox_PlanosPagamento;
}

// The two conclusion buttons run the same path and differ in one flag. While it runs, concluir()
// disables BtnConcluir and B_Cancelar.
QWidget* TF_Ped010_AbaFechamento::criaConclusao()
{
    auto* painel = new QWidget(this);
    auto* h = new QHBoxLayout(painel);
    B_Cancelar = botao("B_Cancelar", QStringLiteral("Voltar (Esc)"), QStringLiteral("Volta ao cliente"), painel);
    btnConcluirPasso = botao("btnConcluirPasso", QStringLiteral("Passo a Passo"),
        QStringLiteral("Conclui gravando\r\npasso a passo\r\nCtrl + F12"), painel);
    BtnConcluir = botao("BtnConcluir", QStringLiteral("Concluir (F12)"), QStringLiteral("Conclui gravando"), painel);
    QFont f = BtnConcluir->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    BtnConcluir->setFont(f);
    BtnConcluir->setMinimumHeight(44);
    BtnConcluir->setStyleSheet(QStringLiteral("background: #C1FFC1"));
    connect(B_Cancelar, &QPushButton::clicked, this, [this] { m_acoes.voltar(); });
    connect(btnConcluirPasso, &QPushButton::clicked, this, &TF_Ped010_AbaFechamento::btnConcluirPassoClick);
    connect(BtnConcluir, &QPushButton::clicked, this, &TF_Ped010_AbaFechamento::BtnConcluirClick);
    h->addWidget(B_Cancelar);
    h->addStretch();
    h->addWidget(btnConcluirPasso);
    h->addWidget(BtnConcluir, 1);
    return painel;
}

// --- Showing the document ---------------------------------------------------------------------------

void TF_Ped010_AbaFechamento::mostra()
{
    // Copies the document to the widgets and can be called after any change. The field in
    // m_digitando is skipped: otherwise a half-typed "12," would be reformatted under the cursor
    // before the cents were entered. A handler that wants its own field redrawn must clear
    // m_digitando first.
    const FechamentoPedido& f = m_doc.fechamento;
    const QList<std::pair<QLineEdit*, const Decimal*>> valores { { C_TotalProd, &f.C_TotalProd },
        { C_DescPerc, &f.C_DescPerc }, { C_DescVr, &f.C_DescVr }, { C_AcresVr, &f.C_AcresVr },
        { C_SubTotal, &f.C_SubTotal }, { C_VrFrete, &f.C_VrFrete }, { C_TotalLiq, &f.C_TotalLiq },
        { C_VrPrazo, &f.C_VrPrazo }, { C_VrCheque, &f.C_VrCheque }, { C_VrCartao_Cred, &f.C_VrCartao_Cred },
        { C_VrCartao_Deb, &f.C_VrCartao_Deb }, { C_VrPIX, &f.C_VrPIX }, { C_VrDinheiro, &f.C_VrDinheiro },
        { C_VrTroco, &f.C_VrTroco }, { C_ValorLiqPlano, &f.C_ValorLiqPlano } };
    for (const auto& [campo, valor] : valores) {
        if (campo != m_digitando)
            campo->setText(textoValor(*valor));
    }
    if (C_CodigoPlano != m_digitando)
        C_CodigoPlano->setText(f.C_CodigoPlano);
    if (C_VencimentoPlano != m_digitando)
        C_VencimentoPlano->setText(f.C_VencimentoPlano);
    // The name is looked up only when there is a code; text that isn't a number is looked up as 0,
    // which is what toInt() gives.
    LbNomePlano->setText(f.C_CodigoPlano.isEmpty() ? QString() : nomePlano(f.C_CodigoPlano.toInt()));
    OperacaoPlano->setText(textoOperacaoPlano(m_doc.operacaoPlano));
    OperacaoPlano->setStyleSheet(m_doc.operacaoPlano == pellurix::OperacaoPlano::Alterando
            ? QStringLiteral("color: green")
            : QStringLiteral("color: navy"));
    const bool comEntrada = m_doc.tagPlanos == 1;
    const int n = int(m_doc.TabPlanos.size());
    // Rows are refilled on each redraw. setItem() takes ownership of the new cell and deletes the
    // one it replaces, so nothing piles up.
    GridPlanos->setRowCount(n);
    for (int i = 0; i < n; ++i) {
        const PlanoPedido& p = m_doc.TabPlanos[i];
        const QStringList colunas { textoSeqPlano(p, n, comEntrada), QString::number(p.CODIGO), p.NOME,
            p.VCTO.toString(QStringLiteral("dd/MM/yyyy")), textoValor(p.VR_LIQ) };
        for (int c = 0; c < colunas.size(); ++c) {
            auto* celula = new QTableWidgetItem(colunas[c]);
            if (c == 4)
                celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            GridPlanos->setItem(i, c, celula);
        }
    }
    // The index may be -1 or point past the end after a line is removed: with two lines left, an
    // index of 2 gives null here, and neither the selection nor the sequence label uses it.
    const PlanoPedido* atual
        = f.planoSelecionado >= 0 && f.planoSelecionado < n ? &m_doc.TabPlanos[f.planoSelecionado] : nullptr;
    if (atual)
        GridPlanos->selectRow(f.planoSelecionado);
    lbSeq->setText(m_doc.operacaoPlano == pellurix::OperacaoPlano::Alterando && atual
            ? textoSeqPlano(*atual, n, comEntrada)
            : QString());
    // The grid is browsed only while no line is being typed.
    GridPlanos->setEnabled(
        m_doc.operacaoPlano == pellurix::OperacaoPlano::Nenhuma && f.sModoPagamento != QLatin1String("EXPRESSA"));
    // Summed from the recorded lines, so an amount still being typed in the editor doesn't count
    // yet.
    Panel_TotalPlanosPagto->setText(textoValor(TotalPlanos(m_doc)));
    lbPgtos->setText(textoQuantidadePgtos(n));
    CB_GP_TecBan->setCurrentIndex(f.CB_GP_TecBan);
    mostraTroco();
}

void TF_Ped010_AbaFechamento::mostraTroco()
{
    // Kept apart from mostra() so that typing cash can refresh the change without rewriting the
    // other fields.
    const Decimal troco = m_doc.fechamento.C_VrTroco;
    if (C_VrTroco != m_digitando)
        C_VrTroco->setText(textoValor(troco));
    lbAvisoTroco->setText(troco > Decimal()
            ? QStringLiteral("Se seu ECF for matricial ou sem MFD, você tem que fazer um SUPRIMENTO no inicio do dia, "
                             "evitando assim erro na impressão de TROCO")
            : QString());
    // The font shrinks to fit by counting characters, separators included: 1234.56 takes 8 and
    // keeps the large size, 12345.67 takes 9 and drops to 12 points. It reads the text on show, so
    // mostra() fills the fields before calling this.
    for (QLineEdit* e : { C_TotalLiq, C_VrDinheiro }) {
        QFont fonte = e->font();
        fonte.setPointSize(e->text().size() < 9 ? (e == C_TotalLiq ? 18 : 14) : 12);
        e->setFont(fonte);
    }
}

void TF_Ped010_AbaFechamento::AcionaTipoPlano()
{
    // The mode decides which half of the tab accepts input: "DETALHADA" opens the payment lines
    // and closes the single values, and any other text does the reverse. It ends in mostra(), so
    // callers need no redraw of their own. Clear m_digitando before calling it, since disabling or
    // hiding the focused field makes it lose focus and so runs its exit.
    const bool detalhada = m_doc.fechamento.sModoPagamento == QLatin1String("DETALHADA");
    for (QLineEdit* e : { C_VrPrazo, C_VrCheque, C_VrCartao_Cred, C_VrCartao_Deb, C_VrPIX, C_VrDinheiro, C_VrTroco })
        e->setEnabled(!detalhada);
    for (const char* nome : { "Label_VrPrazo", "Label_VrCheque", "Label_VrCartao_Cred", "Label_VrCartao_Deb", "lbPix",
             "Label_VrDinheiro", "LabelTroco" })
        findChild<QLabel*>(QString::fromLatin1(nome))->setEnabled(!detalhada);
    // A reopened order with a settled receivable keeps its payment lines as saved.
    for (QWidget* w : std::initializer_list<QWidget*> { C_CodigoPlano, C_VencimentoPlano, C_ValorLiqPlano })
        w->setEnabled(detalhada && !m_doc.bPlanosBloqueados);
    GBox_PlanosPagamento->setVisible(detalhada);
    mostra();
}

// --- Keys -------------------------------------------------------------------------------------------

bool TF_Ped010_AbaFechamento::teclas(QKeyEvent* e)
{
    // Returns true when the key was used here and false when it should go on to its normal
    // handling.
    const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
    auto* campo = qobject_cast<QLineEdit*>(focusWidget());
    if (campo && !isAncestorOf(campo))
        campo = nullptr;
    switch (e->key()) {
    case Qt::Key_F12:
        if (ctrl) {
            btnConcluirPassoClick();
            return true;
        }
        // F12 in the cash field goes through teclaNoCampo(), which checks the amount before it
        // concludes.
        if (campo == C_VrDinheiro)
            return teclaNoCampo(campo, e);
        BtnConcluirClick();
        return true;
    case Qt::Key_F5:
        if (ctrl)
            return false;
        BtnNovoPlanoClick();
        return true;
    case Qt::Key_F6:
        focar(CB_GP_TecBan);
        return true;
    case Qt::Key_F7:
        if (ctrl)
            return false;
        EditarPlanoLancado();
        return true;
    case Qt::Key_F8:
        BtnGerar_ParcelasClick();
        return true;
    case Qt::Key_F9:
        BtnExcluirPlanoClick();
        return true;
    case Qt::Key_Delete:
        // Plain Delete must stay an editing key inside the fields; only with Ctrl does it remove a
        // payment line. The letters E and D below are guarded for the same reason.
        if (!ctrl)
            return false;
        BtnExcluirPlanoClick();
        return true;
    case Qt::Key_F11:
        BtnExcluir_ParcelasClick();
        return true;
    case Qt::Key_Escape:
        m_acoes.voltar();
        return true;
    case Qt::Key_E:
        if (!ctrl)
            return false;
        btnExpressoClick();
        return true;
    case Qt::Key_D:
        if (!ctrl)
            return false;
        btnDetalhadoClick();
        return true;
    default:
        break;
    }
    if (!campo) {
        // The grid is browsed with Up and Down while no line is being typed.
        const int n = int(m_doc.TabPlanos.size());
        if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && n > 0) {
            int& i = m_doc.fechamento.planoSelecionado;
            // The clamp stops at both ends: with three lines, Down from -1 gives 0 and Down from 2
            // stays at 2. The test for n > 0 is needed because an empty list would put the upper
            // bound, -1, below the lower one.
            i = std::clamp(i + (e->key() == Qt::Key_Up ? -1 : 1), 0, n - 1);
            mostra();
            return true;
        }
        return false;
    }
    return teclaNoCampo(campo, e);
}

bool TF_Ped010_AbaFechamento::teclaNoCampo(QLineEdit* campo, QKeyEvent* e)
{
    const int tecla = e->key();
    // A typed "." is the decimal comma in the value fields (the plan code and due date aside).
    if (tecla == Qt::Key_Period && campo != C_CodigoPlano && campo != C_VencimentoPlano) {
        // The comma replaces any selected text, so "." on a freshly focused field starts a new
        // value. digitacao() then reads the text with the comma in it.
        campo->insert(QStringLiteral(","));
        digitacao(campo);
        return true;
    }
    const bool editor = campo == C_CodigoPlano || campo == C_VencimentoPlano || campo == C_ValorLiqPlano;
    if (editor) {
        if (enter(e)) {
            if (campo == C_CodigoPlano) {
                // The code goes into the document before EnterCodigoPlano() judges it, and
                // m_digitando is cleared so that mostra() can show the code it settled on. The
                // name returned says whether the cursor stays on the code; any other answer moves
                // on to the next field.
                lerEditor();
                m_digitando = nullptr;
                const QString foco = pellurix::EnterCodigoPlano(m_doc);
                mostra();
                if (foco == QLatin1String("C_CodigoPlano"))
                    focar(C_CodigoPlano);
                else
                    proximo(true);
            } else if (campo == C_VencimentoPlano) {
                focar(C_ValorLiqPlano);
            } else {
                // Enter in the last editor field records the line, so code, due date and value can
                // be entered without the mouse.
                btnBtn_Gavar_PlanoClick();
            }
            return true;
        }
        if (tecla == Qt::Key_Up || tecla == Qt::Key_Down) {
            // The arrows have two uses: with no line in progress they browse the recorded lines,
            // and otherwise they move between the fields. Up on the code field is swallowed, so it
            // doesn't jump back out of the editor.
            if (m_doc.operacaoPlano == pellurix::OperacaoPlano::Nenhuma && !m_doc.TabPlanos.isEmpty()) {
                int& i = m_doc.fechamento.planoSelecionado;
                i = std::clamp(i + (tecla == Qt::Key_Up ? -1 : 1), 0, int(m_doc.TabPlanos.size()) - 1);
                mostra();
            } else if (!(campo == C_CodigoPlano && tecla == Qt::Key_Up)) {
                proximo(tecla == Qt::Key_Down);
            }
            return true;
        }
        return false;
    }
    if (campo == C_VrDinheiro && (enter(e) || tecla == Qt::Key_F12)) {
        if (C_CodigoPlano->isEnabled()) {
            focar(C_CodigoPlano);
            return true;
        }
        // The same checks as leaving the field: a refused cash value concludes nothing.
        m_tratando = true;
        const bool aceito
            = SaidaCampoPagamento(m_doc, TipoPagamento::Dinheiro, Valor_Texto_Para_Float(C_VrDinheiro->text()));
        // Cleared once the check is over. While it was set, a focus change during the check, such
        // as one caused by a message box, wasn't handled as another exit.
        m_tratando = false;
        m_digitando = nullptr;
        mostra();
        if (!aceito) {
            focar(C_VrDinheiro);
            return true;
        }
        // m_digitando is already null here, so concluir() doesn't check the same cash value a
        // second time.
        BtnConcluirClick();
        return true;
    }
    // Down from the cash field wraps round to the discount percentage, and Up from there wraps
    // back. In the detailed mode the cash field is disabled, so Up stays where it is.
    if (campo == C_VrDinheiro && tecla == Qt::Key_Down) {
        focar(C_DescPerc);
        return true;
    }
    if (campo == C_DescPerc && tecla == Qt::Key_Up) {
        focar(C_VrDinheiro->isEnabled() ? C_VrDinheiro : C_DescPerc);
        return true;
    }
    if (enter(e) || tecla == Qt::Key_Down || tecla == Qt::Key_Up) {
        proximo(tecla != Qt::Key_Up);
        return true;
    }
    return false;
}

void TF_Ped010_AbaFechamento::proximo(bool frente)
{
    // Follows the chain set in the constructor; disabled, hidden and no-focus widgets are passed
    // over, so the step adapts to the mode by itself.
    focusNextPrevChild(frente);
}

void TF_Ped010_AbaFechamento::focar(QWidget* campo)
{
    // A null, disabled or hidden target is ignored and the focus stays put. Handlers rely on this:
    // they can pass a findChild() result unchecked, or ask for C_CodigoPlano while its group is
    // hidden.
    if (!campo || !campo->isEnabled() || !campo->isVisible())
        return;
    campo->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(campo))
        e->selectAll();
}

void TF_Ped010_AbaFechamento::focarPorNome(const QString& nome)
{
    // Fields of this tab come first; a name not found here is passed to the screen, which may have
    // to change tabs to reach it.
    if (auto* w = findChild<QWidget*>(nome))
        focar(w);
    else if (m_acoes.focarCampoTela)
        m_acoes.focarCampoTela(nome);
}

// --- Fields -----------------------------------------------------------------------------------------

std::optional<TipoPagamento> TF_Ped010_AbaFechamento::tipoDoCampo(const QLineEdit* campo) const
{
    // Empty for the totals, the editor fields and the change, which is a result and not a payment.
    // Callers use that to tell payment fields from the rest.
    if (campo == C_VrDinheiro)
        return TipoPagamento::Dinheiro;
    if (campo == C_VrCheque)
        return TipoPagamento::Cheque;
    if (campo == C_VrPrazo)
        return TipoPagamento::Prazo;
    if (campo == C_VrCartao_Cred)
        return TipoPagamento::CartaoCred;
    if (campo == C_VrCartao_Deb)
        return TipoPagamento::CartaoDeb;
    if (campo == C_VrPIX)
        return TipoPagamento::Pix;
    return std::nullopt;
}

bool TF_Ped010_AbaFechamento::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* campo = qobject_cast<QLineEdit*>(objeto);
    // While m_tratando is set the focus events still reach the field but start nothing here, which
    // keeps an exit from running inside another step. The filter swallows no event itself. On
    // focus-in the selection is queued because the mouse press that gave the focus would otherwise
    // clear it again.
    if (campo && !m_tratando) {
        if (evento->type() == QEvent::FocusOut)
            saidaCampo(campo);
        else if (evento->type() == QEvent::MouseButtonPress && tipoDoCampo(campo))
            m_doc.bSugerirPagamento = true; // a payment field clicked: the totals write the payments back
        else if (evento->type() == QEvent::FocusIn)
            QMetaObject::invokeMethod(campo, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(objeto, evento);
}

void TF_Ped010_AbaFechamento::lerEditor()
{
    // Buttons and shortcuts don't leave the field, so the handlers that need the editor's latest
    // text call this first. The totals and payments aren't read here; digitacao() and saidaCampo()
    // pass those on.
    FechamentoPedido& f = m_doc.fechamento;
    f.C_CodigoPlano = C_CodigoPlano->text().trimmed();
    const QString data = C_VencimentoPlano->text();
    // An untouched masked date still holds its two slashes, and "//" must count as no date. A
    // partly typed date is passed on as it stands.
    f.C_VencimentoPlano = data.trimmed() == QLatin1String("//") ? QString() : data;
    f.C_ValorLiqPlano = Valor_Texto_Para_Float(C_ValorLiqPlano->text());
}

void TF_Ped010_AbaFechamento::digitacao(QLineEdit* campo)
{
    // From here until the field is left or a command clears the mark, mostra() won't touch this
    // field's text.
    m_digitando = campo;
    const Decimal valor = Valor_Texto_Para_Float(campo->text());
    const QList<std::pair<QLineEdit*, CampoTotal>> totais { { C_DescPerc, CampoTotal::DescPerc },
        { C_DescVr, CampoTotal::DescVr }, { C_AcresVr, CampoTotal::AcresVr }, { C_VrFrete, CampoTotal::VrFrete } };
    for (const auto& [c, total] : totais) {
        if (c == campo) {
            // A total is applied at each keystroke, and the redraw shows the other amounts that
            // changed with it. The payment fields other than cash, and the editor fields, wait
            // until they are left.
            DigitaCampoTotal(m_doc, total, valor);
            mostra();
            return;
        }
    }
    if (campo == C_VrDinheiro) {
        // The change follows the cash typed.
        m_doc.fechamento.C_VrDinheiro = valor;
        CalculaTotaisFechamento(m_doc, true);
        mostraTroco();
    }
}

bool TF_Ped010_AbaFechamento::saidaCampo(QLineEdit* campo)
{
    m_tratando = true;
    // Read before the mark is cleared: the payment check below needs to know whether anything was
    // typed, and mostra() needs the mark gone so that it can reformat this field.
    const bool digitado = m_digitando == campo;
    m_digitando = nullptr;
    QWidget* voltar = nullptr;
    const QList<std::pair<QLineEdit*, CampoTotal>> totais { { C_DescPerc, CampoTotal::DescPerc },
        { C_DescVr, CampoTotal::DescVr }, { C_AcresVr, CampoTotal::AcresVr }, { C_VrFrete, CampoTotal::VrFrete } };
    for (const auto& [c, total] : totais) {
        if (c == campo && !SaidaCampoTotal(m_doc, total))
            voltar = campo;
    }
    // A payment counts only when it was typed. Merely tabbing through the field must not enter its
    // amount again, whereas the totals above are checked on each exit.
    if (const auto tipo = tipoDoCampo(campo); tipo && digitado) {
        if (!SaidaCampoPagamento(m_doc, *tipo, Valor_Texto_Para_Float(campo->text())))
            voltar = campo;
    }
    if (campo == C_CodigoPlano) {
        lerEditor();
        SaidaCodigoPlano(m_doc);
    } else if (campo == C_VencimentoPlano || campo == C_ValorLiqPlano) {
        lerEditor();
        SaidaVencimentoOuValorPlano(m_doc);
    }
    mostra();
    m_tratando = false;
    // The focus is still moving to the next field at this moment, so a direct setFocus() would be
    // overridden. Queued, the return happens after the move, and by then m_tratando is false
    // again.
    if (voltar)
        QMetaObject::invokeMethod(
            this, [this, voltar] { focar(voltar); }, Qt::QueuedConnection);
    // The event filter ignores this result; concluir() uses it to stop when the value is refused.
    return !voltar;
}

// --- Payment lines ----------------------------------------------------------------------------------

void TF_Ped010_AbaFechamento::BtnNovoPlanoClick()
{
    m_digitando = nullptr; // an action, not typing: every field is shown again
    PreparaParaNovoPlanoPgto(m_doc);
    // The redraw must come before the focus moves. Leaving a due date or value field runs its
    // exit, which reads the editor back into the document; with the old text still on show, the
    // line just reset would return.
    mostra();
    focar(C_CodigoPlano);
}

void TF_Ped010_AbaFechamento::btnBtn_Gavar_PlanoClick()
{
    // The button leaves the cursor in the editor, so the fields are read here instead of on exit.
    // An empty answer means the line was taken and the cursor goes to the code for the next one;
    // otherwise the answer names the field to correct.
    m_digitando = nullptr;
    m_tratando = true;
    lerEditor();
    const QString foco = InsereAlteraPlano(m_doc);
    m_tratando = false;
    mostra();
    focar(foco.isEmpty() ? C_CodigoPlano : findChild<QWidget*>(foco));
}

void TF_Ped010_AbaFechamento::btnBtn_Cancela_GavacaoPlanoClick()
{
    // Cancelling takes the same steps as starting a new line, and the editor's text isn't read
    // first.
    m_digitando = nullptr;
    PreparaParaNovoPlanoPgto(m_doc);
    mostra();
    focar(C_CodigoPlano);
}

void TF_Ped010_AbaFechamento::EditarPlanoLancado()
{
    m_digitando = nullptr;
    // The qualified name calls the document's function; without it the method would call itself.
    // When it returns false, nothing is redrawn and the focus stays.
    if (pellurix::EditarPlanoLancado(m_doc)) {
        mostra();
        focar(C_CodigoPlano);
    }
}

void TF_Ped010_AbaFechamento::BtnExcluirPlanoClick()
{
    m_digitando = nullptr;
    m_tratando = true;
    FuncaoExcluirPlano(m_doc);
    m_tratando = false;
    // The selected index may now lie past the last line; mostra() checks the range before using
    // it.
    mostra();
}

void TF_Ped010_AbaFechamento::BtnGerar_ParcelasClick()
{
    // The focus ends on the code field, ready for another line, whatever the generation did.
    m_digitando = nullptr;
    m_tratando = true;
    pellurix::BtnGerar_ParcelasClick(m_doc);
    m_tratando = false;
    mostra();
    focar(C_CodigoPlano);
}

void TF_Ped010_AbaFechamento::BtnExcluir_ParcelasClick()
{
    m_digitando = nullptr;
    pellurix::BtnExcluir_ParcelasClick(m_doc);
    mostra();
}

void TF_Ped010_AbaFechamento::Btn_Consultar_PlanoClick()
{
    m_digitando = nullptr;
    const int codigo = Consulta_Plano_Pagamento(QString());
    // Zero or less means no plan was chosen: the document keeps its code and the cursor goes back
    // to the field.
    if (codigo <= 0) {
        focar(C_CodigoPlano);
        return;
    }
    // Stored and shown before the focus moves, so that if the cursor was in the code field, its
    // exit reads the new code and passes it to SaidaCodigoPlano() just as if it had been typed.
    m_doc.fechamento.C_CodigoPlano = QString::number(codigo);
    mostra();
    focar(C_VencimentoPlano);
}

// --- Modes and one-click payments -------------------------------------------------------------------

void TF_Ped010_AbaFechamento::btnExpressoClick()
{
    // Cleared first because the mode change can take the focus away from the current field, and
    // its exit must not treat the old text as a typed payment.
    m_digitando = nullptr;
    pellurix::btnExpressoClick(m_doc);
    AcionaTipoPlano();
    focar(C_VrCartao_Cred);
}

void TF_Ped010_AbaFechamento::btnDetalhadoClick()
{
    m_digitando = nullptr;
    pellurix::btnDetalhadoClick(m_doc);
    AcionaTipoPlano();
    focar(C_CodigoPlano);
}

void TF_Ped010_AbaFechamento::PagamentoUmClique(TipoPagamento tipo)
{
    m_digitando = nullptr;
    m_tratando = true;
    const bool feito = pellurix::PagamentoUmClique(m_doc, tipo, plataforma::hoje());
    m_tratando = false;
    // Without a default plan for this type nothing is concluded; the operator only gets the
    // message.
    if (!feito) {
        ExibeMsg(mensagemPlanoPadraoAusente(tipo), QStringLiteral("Plano Padrão Não Cadastrado"), MsgErro);
        return;
    }
    m_doc.fechamento.planoSelecionado = 0;
    mostra();
    // No confirmation is asked for here: a recorded payment leads straight into the normal
    // conclusion, which can still refuse the order and name a field.
    BtnConcluirClick();
}

void TF_Ped010_AbaFechamento::TabSheet_FechamentoEnter()
{
    // Runs when the tab is entered. The document is prepared first, because the mode and the lines
    // it holds decide what AcionaTipoPlano() enables and shows. With lines present and none
    // selected, the first is taken, so the edit and delete keys have a target.
    pellurix::TabSheet_FechamentoEnter(m_doc);
    if (m_doc.fechamento.planoSelecionado < 0 && !m_doc.TabPlanos.isEmpty())
        m_doc.fechamento.planoSelecionado = 0;
    AcionaTipoPlano();
    focar(C_DescPerc);
}

// --- Conclusion -------------------------------------------------------------------------------------

void TF_Ped010_AbaFechamento::BtnConcluirClick()
{
    concluir(false);
}

void TF_Ped010_AbaFechamento::btnConcluirPassoClick()
{
    concluir(true);
}

void TF_Ped010_AbaFechamento::concluir(bool passoAPasso)
{
    // F12 and the one-click payments come here without pressing the button, so its enabled state
    // serves as the lock for them too.
    if (!BtnConcluir->isEnabled())
        return;
    // A field typed but not left yet counts as left.
    if (m_digitando && !saidaCampo(m_digitando))
        return;
    // No second conclusion while this one runs (message boxes included).
    BtnConcluir->setEnabled(false);
    B_Cancelar->setEnabled(false);
    // Set for the whole run, because message boxes take the focus and each would otherwise trigger
    // an exit that changes the document being saved.
    m_tratando = true;
    lerEditor();
    m_doc.bConcluirPassoAPasso = passoAPasso;
    QStringList andamento;
    OpcoesGravacaoPedido opcoes;
    // The collector writes into a local list by reference, so it is valid only during the call
    // below. Without step by step no collector is set.
    if (passoAPasso)
        opcoes.andamento = [&andamento](const QString& linha) { andamento << linha; };
    const ResultadoConclusao r = pellurix::BtnConcluirClick(m_doc, opcoes, &m_recuperacao);
    // Released before the result is examined, so both outcomes leave the buttons usable.
    BtnConcluir->setEnabled(true);
    B_Cancelar->setEnabled(true);
    // A positive key means the order was saved. The progress text is shown only now, all at once,
    // with a line for each message collected.
    if (r.chave > 0) {
        if (passoAPasso)
            Exibe_Msg_MostraAndamento(
                QStringLiteral("PED_ORC"), andamento.join(QLatin1Char('\n')), QStringLiteral("ANDAMENTO DA GRAVAÇÃO"));
        // The fields of this tab are left for a blank document: their exits have nothing to do.
        m_acoes.novoDocumento(!r.enviadaAoCaixaRemoto);
        m_tratando = false;
        return;
    }
    // Not concluded: the document stays on screen, the step-by-step flag is taken back so that it
    // doesn't carry over to the next attempt, and the cursor goes to the field named by the
    // result, which may be on another tab.
    m_tratando = false;
    m_doc.bConcluirPassoAPasso = false;
    mostra();
    if (!r.foco.isEmpty())
        focarPorNome(r.foco);
}

} // namespace pellurix

// --- The order screen's side ------------------------------------------------------------------------

namespace pellurix {

// Connects the tab to the screen through three callbacks, so the tab can go back, start a new
// order or reach another tab's field without knowing the screen's class. The screen becomes its
// parent and with that its owner.
QWidget* TF_Ped010_Dados_Entra::criaAbaFechamento()
{
    TF_Ped010_AbaFechamento::Acoes acoes;
    acoes.voltar = [this] { B_CancelarClick(); };
    // focar is false when the order was sent to the remote till: the new order is prepared just
    // the same, but FocoPedido() isn't called.
    acoes.novoDocumento = [this](bool focar) {
        PreparaParaNovoPed();
        ExibeEstadoPronto();
        if (focar)
            FocoPedido();
    };
    // The salesperson and the delivery person live on the client tab.
    acoes.focarCampoTela = [this](const QString& campo) { mudaAba(AbaPedido::Cliente, campoPorNome(campo)); };
    m_abaFechamento = new TF_Ped010_AbaFechamento(m_doc, m_recuperacao, criaTitulos(3), std::move(acoes), this);
    return m_abaFechamento;
}

} // namespace pellurix
