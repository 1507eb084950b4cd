/*
 * Lets the user pick a print layout and an action for one document, and hands both back to the
 * caller. definirDocumento has to run before the first show, because showEvent then runs FormShow,
 * which arranges the buttons, loads the totals and restores the last layout. Selection goes
 * through escolher, which sets m_escolhido and adapts the action buttons to it. Actions end in
 * concluir, which remembers the layout unless cancelled, stores the answer and closes the dialog.
 * Keys are routed to the same handlers as the buttons.
 */
#include "config/forms/TF_Lista_Impressora.h"

#include "config/DocumentoImpressao.h"
#include "config/LayoutsImpressao.h"
#include "config/forms/TF_ListaImpressao_MaisConfig.h"
#include "config/forms/TF_LstImpressaoConfig.h"
#include "shared/config/Configuracao.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/remoto/Remoto.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {

constexpr int kColunasListaImpressora = 3;
const QString kImprimir = QStringLiteral("IMPRIMIR");
const QString kVisualizar = QStringLiteral("VISUALIZAR");
const QString kEnviar = QStringLiteral("ENVIAR");
const QString kCancelar = QStringLiteral("CANCELAR");
// Position of the layout that enviaNFCe, escolher and the e-mail button treat apart from the
// others; it has to match the order of Layouts_Impressao().
constexpr int kCupomEletronico = 0;

// One callback shared by all instances of the dialog, created on first use so that
// definirImpressaoNFCe can be called at any point of the start-up. It stays empty until then, and
// emailNFCe checks for that.
ImpressaoNFCe& impressaoNFCe()
{
    static ImpressaoNFCe impressao;
    return impressao;
}

QLineEdit* campoValor(const QString& nome, QWidget* pai)
{
    auto* campo = new QLineEdit(pai);
    campo->setObjectName(nome);
    campo->setReadOnly(true);
    campo->setAlignment(Qt::AlignRight);
    // Keeps Tab and mouse clicks from putting the focus on a field that only displays a value.
    campo->setFocusPolicy(Qt::NoFocus);
    return campo;
}

// The keypad keys without Num Lock stand for the digits 1 to 4.
int digitoAcao(const QKeyEvent* evento)
{
    const int tecla = evento->key();
    if (tecla >= Qt::Key_1 && tecla <= Qt::Key_4)
        return tecla - Qt::Key_0;
    // Without this test the separate End, Down, Page Down and Left keys would trigger actions too;
    // only those of the keypad stand for digits.
    if (!(evento->modifiers() & Qt::KeypadModifier))
        return 0;
    switch (tecla) {
    case Qt::Key_End:
        return 1;
    case Qt::Key_Down:
        return 2;
    case Qt::Key_PageDown:
        return 3;
    case Qt::Key_Left:
        return 4;
    default:
        return 0;
    }
}

} // namespace

void definirImpressaoNFCe(ImpressaoNFCe impressao)
{
    impressaoNFCe() = std::move(impressao);
}

TF_Lista_Impressora::TF_Lista_Impressora(QWidget* pai)
    : FormularioBase(QStringLiteral("F_Lista_Impressora"), QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    setWindowTitle(QStringLiteral("Impressão"));
    auto* raiz = new QHBoxLayout(this);
    raiz->addWidget(criaTotais(), 0, Qt::AlignTop);

    auto* direita = new QVBoxLayout;
    raiz->addLayout(direita);
    m_grade = new QGridLayout;
    m_grade->setSpacing(4);
    direita->addLayout(m_grade);
    // A button is created for every layout, at the same index as in Layouts_Impressao(), and stays
    // hidden until arranjar places it. m_botoes can therefore be indexed directly by layout
    // position.
    for (int i = 0; i < Layouts_Impressao().size(); ++i) {
        QToolButton* botao = Cria_Botao_Layout(i, this);
        botao->hide();
        connect(botao, &QToolButton::clicked, this, [this, i] { escolher(i); });
        m_botoes << botao;
    }
    btnMaisOpcoes = new QToolButton(this);
    btnMaisOpcoes->setObjectName(QStringLiteral("btnMaisOpcoes"));
    btnMaisOpcoes->setText(QStringLiteral("Mais opções"));
    btnMaisOpcoes->setToolTip(QStringLiteral("Pressione 0 ou clique aqui."));
    btnMaisOpcoes->setFixedSize(220, 97);
    connect(btnMaisOpcoes, &QToolButton::clicked, this, &TF_Lista_Impressora::btnMaisOpcoesClick);

    auto* opcoes = new QHBoxLayout;
    C_OmitirValor = new QCheckBox(QStringLiteral("Omitir valor dos Ítens (só Orçamentos Gráfico.lay)"), this);
    C_OmitirValor->hide();
    // toggled also fires when the box is changed by code, so the shared option follows each change
    // of the box.
    connect(C_OmitirValor, &QCheckBox::toggled, this, [](bool marcado) { Omitir_Valor_Itens_Orcamento() = marcado; });
    C_EnviarNFCeRemoto = new QCheckBox(QStringLiteral("Enviar esta NFCe caixa(ECF) remotamente - F10"), this);
    C_EnviarCaixa = new QCheckBox(QStringLiteral("Enviar esta venda para o caixa(ECF) remotamente - F7"), this);
    C_EnviarCaixa->setObjectName(QStringLiteral("C_EnviarCaixa"));
    C_EnviarCaixa->setVisible(remoto::Instalacao_Remota());
    // clicked is not emitted by setChecked, so C_EnviarCaixaClick can untick the box without
    // calling itself again.
    connect(C_EnviarCaixa, &QCheckBox::clicked, this, &TF_Lista_Impressora::C_EnviarCaixaClick);
    auto* btnConfig = new QPushButton(QStringLiteral("Configurações"), this);
    btnConfig->setObjectName(QStringLiteral("btnConfig"));
    connect(btnConfig, &QPushButton::clicked, this, &TF_Lista_Impressora::btnConfigClick);
    opcoes->addWidget(C_OmitirValor);
    opcoes->addWidget(C_EnviarNFCeRemoto);
    opcoes->addWidget(C_EnviarCaixa);
    opcoes->addStretch();
    opcoes->addWidget(btnConfig);
    direita->addLayout(opcoes);

    auto* acoes = new QHBoxLayout;
    // Each row pairs the member that receives the button with its click handler, given as a
    // pointer to a member function.
    const struct {
        QPushButton** botao;
        const char *nome, *texto;
        void (TF_Lista_Impressora::*clique)();
    } paineis[] = {
        { &PnBotaoEnviarImprimir, "PnBotaoEnviarImprimir", "Impr&essão - F12",
            &TF_Lista_Impressora::PnBotaoEnviarImprimirClick },
        { &PnBotaoVisualizar, "PnBotaoVisualizar", "&Visualizar - F8", &TF_Lista_Impressora::PnBotaoVisualizarClick },
        { &PnBotaoTransmitirEmail, "PnBotaoTransmitirEmail", "&Transmitir eMail",
            &TF_Lista_Impressora::PnBotaoTransmitirEmailClick },
        { &PnBotaoCancelar, "PnBotaoCancelar", "Cancelar - Esc", &TF_Lista_Impressora::PnBotaoCancelarClick },
    };
    for (const auto& p : paineis) {
        *p.botao = new QPushButton(QString::fromUtf8(p.texto), this);
        (*p.botao)->setObjectName(QString::fromLatin1(p.nome));
        (*p.botao)->setMinimumHeight(48);
        (*p.botao)->setAutoDefault(false);
        connect(*p.botao, &QPushButton::clicked, this, p.clique);
        acoes->addWidget(*p.botao);
    }
    direita->addLayout(acoes);
}

// Builds the fixed part of the panel, seven captions with empty fields in rows 0 to 6. The object
// names are the link to preencherTotais, which finds the fields by them.
QWidget* TF_Lista_Impressora::criaTotais()
{
    auto* painel = new QWidget(this);
    m_totais = new QGridLayout(painel);
    const struct {
        const char *nome, *legenda;
    } campos[] = {
        { "C_TotalProd", "Total Produtos =" },
        { "C_DescPerc", "&Desconto (%) -" },
        { "C_DescVr", "Desconto (Vr.) -" },
        { "C_AcresVr", "Acréscimo (Vr.) +" },
        { "C_SubTotal", "Sub-Total =" },
        { "C_VrFrete", "Frete Valor +" },
        { "C_TotalLiq", "Total Líquido =" },
    };
    int linha = 0;
    for (const auto& c : campos) {
        auto* legenda = new QLabel(QString::fromUtf8(c.legenda), painel);
        QLineEdit* campo = campoValor(QString::fromLatin1(c.nome), painel);
        legenda->setBuddy(campo); // the caption's "&" marks its accelerator instead of showing as text
        m_totais->addWidget(legenda, linha, 0);
        // The value spans columns 1 to 3, the same columns that hold the instalment, form and
        // amount of each payment further down.
        m_totais->addWidget(campo, linha++, 1, 1, 3);
    }
    return painel;
}

// Can run again for the same dialog: the fixed fields are overwritten, while the payment lines are
// deleted and rebuilt, as their number depends on the document.
void TF_Lista_Impressora::preencherTotais()
{
    const TotaisDocumento t = Totais_Documento(m_chave);
    // The names must match those given in criaTotais; findChild returns null for an unknown name
    // and the result is used unchecked.
    const std::pair<const char*, Decimal> valores[] = { { "C_TotalProd", t.totalProdutos },
        { "C_DescPerc", t.descontoPercentual }, { "C_DescVr", t.descontoValor }, { "C_AcresVr", t.acrescimo },
        { "C_SubTotal", t.subTotal }, { "C_VrFrete", t.frete }, { "C_TotalLiq", t.totalLiquido } };
    for (const auto& [nome, valor] : valores)
        findChild<QLineEdit*>(QString::fromLatin1(nome))->setText(Formata_Valor_Duas_Casas(valor));

    // One line per payment, then the change line below the last one.
    qDeleteAll(m_linhasPagamento);
    // Emptied right after the deletion, or the next call would delete the same widgets twice. Qt
    // takes a deleted widget out of its layout by itself.
    m_linhasPagamento.clear();
    QWidget* painel = m_totais->parentWidget();
    // First row below the seven totals. With two payments they take rows 7 and 8, and the change
    // goes to row 9. A new total in criaTotais means raising this number too.
    int linha = 7;
    // Reads linha by reference, so it places widgets in the current row, and records each one for
    // deletion on the next call.
    const auto adiciona = [&](QWidget* w, int coluna, int largura = 1) {
        m_totais->addWidget(w, linha, coluna, 1, largura);
        m_linhasPagamento << w;
    };
    for (int i = 0; i < t.pagamentos.size(); ++i) {
        const PagamentoDocumento& p = t.pagamentos[i];
        const QString n = QString::number(i + 1);
        adiciona(new QLabel(i == 0 ? QStringLiteral("Forma Pgto a:") : QString(), painel), 0);
        QLineEdit* parcela = campoValor(QStringLiteral("C_Parcela") + n, painel);
        QLineEdit* forma = campoValor(QStringLiteral("C_FormaPgto") + n, painel);
        QLineEdit* valor = campoValor(QStringLiteral("C_VrPgto") + n, painel);
        parcela->setText(p.parcela);
        forma->setText(p.forma);
        forma->setAlignment(Qt::AlignLeft);
        valor->setText(Formata_Valor_Duas_Casas(p.valor));
        // The three fields share the width of one total: each keeps at least the room its text needs.
        for (QLineEdit* campo : { parcela, forma, valor })
            campo->setMinimumWidth(campo->fontMetrics().horizontalAdvance(campo->text()) + 14);
        adiciona(parcela, 1);
        adiciona(forma, 2);
        adiciona(valor, 3);
        ++linha;
    }
    adiciona(new QLabel(QStringLiteral("Troco :"), painel), 0);
    QLineEdit* troco = campoValor(QStringLiteral("C_VrTroco"), painel);
    troco->setText(Formata_Valor_Duas_Casas(t.troco));
    adiciona(troco, 1, 3);
}

void TF_Lista_Impressora::definirDocumento(int chave, bool fiscalEmitido, bool orcamento)
{
    m_chave = chave;
    m_fiscalEmitido = fiscalEmitido;
    m_orcamento = orcamento;
}

QString TF_Lista_Impressora::layout() const
{
    return m_escolhido < 0 ? QString() : Layouts_Impressao().at(m_escolhido).nomeDevolvido();
}

bool TF_Lista_Impressora::enviarNFCeRemotamente() const
{
    return C_EnviarNFCeRemoto->isChecked();
}

// isHidden reflects the box's own setting, not whether the dialog is on screen. The answer thus
// stays right when the caller asks after the dialog has closed, where isVisible would be false.
bool TF_Lista_Impressora::enviarVendaCaixaRemotamente() const
{
    return !C_EnviarCaixa->isHidden() && C_EnviarCaixa->isChecked();
}

// The code is checked only when the box has just been ticked; unticking needs no check.
void TF_Lista_Impressora::C_EnviarCaixaClick()
{
    if (C_EnviarCaixa->isChecked() && !remoto::Confere_Codigo_Cliente_Remoto())
        C_EnviarCaixa->setChecked(false);
}

void TF_Lista_Impressora::showEvent(QShowEvent* evento)
{
    // Runs once per instance, so showing the dialog again keeps the user's selection. It also
    // means a document set after the first show does not refresh the totals.
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
    FormularioBase::showEvent(evento);
}

void TF_Lista_Impressora::FormShow()
{
    arranjar();
    preencherTotais();
    const int ultimo = Le_Ultimo_Layout_Impressao();
    // The remembered position is used only if it is in range and its button was placed by
    // arranjar. Otherwise the selection made by arranjar stands.
    if (ultimo >= 0 && ultimo < m_botoes.size() && !m_botoes[ultimo]->isHidden())
        escolher(ultimo);
}

// Rebuilds the grid from scratch. Every button is taken out and hidden first, so a layout that is
// no longer offered does not linger. The selection is reset as well, so callers that want a
// certain layout must call escolher afterwards.
void TF_Lista_Impressora::arranjar(int solicitado)
{
    for (int i = 0; i < m_botoes.size(); ++i) {
        m_grade->removeWidget(m_botoes[i]);
        m_botoes[i]->hide();
        // On a quote, fiscal and booklet layouts can still be seen but not clicked.
        m_botoes[i]->setEnabled(!(m_orcamento && Layouts_Impressao()[i].fiscalOuCarne));
    }
    m_grade->removeWidget(btnMaisOpcoes);
    m_escolhido = -1;
    const ArranjoLayouts arranjo = Arranja_Layouts(Layouts_Oferecidos(), solicitado);
    for (int lugar = 0; lugar < arranjo.posicoes.size(); ++lugar) {
        const int layout = arranjo.posicoes[lugar];
        // Places fill row by row in three columns: place 4 is row 1, column 1.
        m_grade->addWidget(m_botoes[layout], lugar / kColunasListaImpressora, lugar % kColunasListaImpressora);
        m_botoes[layout]->show();
        // Selecting each layout as it is placed leaves the last one selected at the end of the
        // loop.
        escolher(layout);
    }
    m_grade->addWidget(btnMaisOpcoes, arranjo.maisOpcoes / kColunasListaImpressora, arranjo.maisOpcoes % kColunasListaImpressora);
    btnMaisOpcoes->show();
    // With no layout placed, escolher has not run yet; this call hides or disables the action
    // buttons that need a layout.
    if (m_escolhido < 0)
        escolher(-1);
    adjustSize();
}

// True while the first button would issue the NFC-e rather than print it. It reads m_escolhido, so
// escolher sets that field before asking.
bool TF_Lista_Impressora::enviaNFCe() const
{
    return m_escolhido == kCupomEletronico && !m_fiscalEmitido;
}

// Accepts -1 for no layout; l is then null and the tests on it hide the view and e-mail buttons
// and disable all three.
void TF_Lista_Impressora::escolher(int layout)
{
    m_escolhido = layout;
    for (int i = 0; i < m_botoes.size(); ++i)
        m_botoes[i]->setChecked(i == layout);
    const LayoutImpressao* l = layout < 0 ? nullptr : &Layouts_Impressao().at(layout);
    const bool cupom = layout == kCupomEletronico;
    PnBotaoEnviarImprimir->setText(
        enviaNFCe() ? QStringLiteral("&Enviar NFCe - F12") : QStringLiteral("Impr&essão - F12"));
    // For the layout at position 0 the buttons depend only on whether the fiscal document was
    // issued: before that both are hidden, afterwards both appear whatever its acoes flags say.
    // Other layouts show a button only if the matching flag is set.
    PnBotaoVisualizar->setVisible(l && !enviaNFCe() && (cupom || (l->acoes & AcaoVisualizar)));
    PnBotaoTransmitirEmail->setVisible(l && !enviaNFCe() && (cupom || (l->acoes & AcaoEmail)));
    // Fiscal documents, promissory notes and booklets are not made from a quote.
    const bool habilitado = l && !(m_orcamento && l->fiscalOuCarne);
    for (QPushButton* painel : { PnBotaoEnviarImprimir, PnBotaoVisualizar, PnBotaoTransmitirEmail })
        painel->setEnabled(habilitado);
    C_OmitirValor->setVisible(m_orcamento && l && QStringLiteral("A67F").contains(l->atalho()));
}

void TF_Lista_Impressora::concluir(const QString& acao)
{
    // A cancelled dialog must not replace the layout remembered from the last real use.
    if (acao != kCancelar)
        Grava_Ultimo_Layout_Impressao(m_escolhido);
    // Set before done, so code that reacts to the dialog finishing already reads the right answer.
    m_acao = acao;
    done(acao == kCancelar ? QDialog::Rejected : QDialog::Accepted);
}

void TF_Lista_Impressora::PnBotaoEnviarImprimirClick()
{
    // The function keys and digits call this handler directly, so a disabled button has to be
    // refused here.
    if (!PnBotaoEnviarImprimir->isEnabled())
        return;
    // Issuing an NFC-e needs the issuer's state registration.
    if (enviaNFCe()
        && Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("Empresa-insc_Estadual"), false)
               .trimmed()
               .isEmpty()) {
        ExibeMsg(QStringLiteral("A Inscrição Estadual do EMITENTE não foi configurada.||Acesse a tela de Configurações "
                                "e informe sua Inscrição Estadual para poder emitir uma NFC-e."),
            QStringLiteral("Inscrição Estadual do EMITENTE"), MsgAviso);
        // The dialog stays open, so another layout can still be chosen.
        return;
    }
    concluir(kImprimir);
}

void TF_Lista_Impressora::PnBotaoVisualizarClick()
{
    // The hidden state counts too: before the NFC-e is issued this button can be enabled yet
    // hidden, and F8 or 2 would still get here.
    if (PnBotaoVisualizar->isEnabled() && !PnBotaoVisualizar->isHidden())
        concluir(kVisualizar);
}

void TF_Lista_Impressora::PnBotaoTransmitirEmailClick()
{
    if (!PnBotaoTransmitirEmail->isEnabled() || PnBotaoTransmitirEmail->isHidden())
        return;
    if (m_escolhido == kCupomEletronico)
        emailNFCe();
    else
        concluir(kEnviar);
}

void TF_Lista_Impressora::emailNFCe()
{
    // Saved here because the method ends with CANCELAR, for which concluir saves nothing.
    Grava_Ultimo_Layout_Impressao(m_escolhido);
    const std::optional<NFCeDocumento> nfce = NFCe_Vinculada(m_chave);
    if (!nfce) {
        ExibeMsg(QStringLiteral("Este pedido ainda não gerou uma NFC-e."), QStringLiteral("Envio de E-mail NFC-e"),
            MsgAviso);
    } else if (impressaoNFCe()) {
        impressaoNFCe()(nfce->chave, nfce->cliente);
    } else {
        ExibeMsg(QStringLiteral("A tela de impressão e envio da NFC-e não está disponível nesta instalação."),
            QStringLiteral("Envio de E-mail NFC-e"), MsgAviso);
    }
    // The e-mail is dealt with inside this method, so in all three cases the caller gets CANCELAR
    // and has nothing left to do.
    concluir(kCancelar);
}

void TF_Lista_Impressora::PnBotaoCancelarClick()
{
    concluir(kCancelar);
}

void TF_Lista_Impressora::closeEvent(QCloseEvent* evento)
{
    // Closing the window does not pass through concluir, so the answer is set here.
    m_acao = kCancelar;
    FormularioBase::closeEvent(evento);
}

void TF_Lista_Impressora::btnMaisOpcoesClick()
{
    TF_ListaImpressao_MaisConfig mais(Layouts_Oferecidos(), this);
    if (mais.exec() != QDialog::Accepted || mais.escolhido() < 0)
        return;
    // Shows the chosen layout for this dialog only. The explicit escolher is needed because
    // arranjar leaves the last placed layout selected.
    arranjar(mais.escolhido());
    escolher(mais.escolhido());
}

void TF_Lista_Impressora::btnConfigClick()
{
    TF_LstImpressaoConfig configuracao(kSecaoLayoutsPedido, this);
    configuracao.exec();
    // Runs whether or not the settings were saved, and the selection moves to the last layout
    // placed.
    arranjar();
}

// The keys do not overlap: function keys, 0 and Escape come first, then 1 to 4 for the actions,
// then 5 to 9 and A to F for the layouts.
bool TF_Lista_Impressora::teclasProprias(QKeyEvent* evento)
{
    const int tecla = evento->key();
    switch (tecla) {
    case Qt::Key_F12:
        PnBotaoEnviarImprimirClick();
        return true;
    case Qt::Key_F8:
        PnBotaoVisualizarClick();
        return true;
    case Qt::Key_Escape:
        PnBotaoCancelarClick();
        return true;
    case Qt::Key_F10:
        C_EnviarNFCeRemoto->toggle();
        return true;
    case Qt::Key_F7:
        if (C_EnviarCaixa->isHidden())
            return false;
        C_EnviarCaixa->toggle();
        // toggle does not emit clicked, so the client code check has to be called by hand.
        C_EnviarCaixaClick();
        return true;
    case Qt::Key_0:
    // Insert is what the keypad 0 sends without Num Lock.
    case Qt::Key_Insert:
        btnMaisOpcoesClick();
        return true;
    default:
        break;
    }
    switch (digitoAcao(evento)) {
    case 1:
        PnBotaoEnviarImprimirClick();
        return true;
    case 2:
        PnBotaoVisualizarClick();
        return true;
    case 3:
        PnBotaoTransmitirEmailClick();
        return true;
    case 4:
        PnBotaoCancelarClick();
        return true;
    default:
        break;
    }
    const int layout = Layout_Da_Tecla(evento);
    if (layout < 0)
        return false;
    // The key of a layout that is not on the grid opens the extra options instead of selecting it.
    // For a visible one, click does nothing while the button is disabled, so a quote cannot reach
    // a fiscal layout this way.
    if (m_botoes[layout]->isHidden())
        btnMaisOpcoesClick();
    else
        m_botoes[layout]->click();
    return true;
}

} // namespace pellurix
