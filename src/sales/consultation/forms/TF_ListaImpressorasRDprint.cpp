/*
 * Asks for a layout and an action and leaves both in impressaoCorrente(), where they can be read
 * after the dialog ends. The output buttons first validate the marked layout, then store the
 * action, remember the layout's position and close; the two print buttons must also pass
 * concluiImpressao(). An empty sAcaoImpressao means that there is no answer yet, and closeEvent()
 * and reject() refuse to close in that state, so each refused choice must leave it empty.
 * Validating an NFC-e is the exception: it sends the document from here and then ends as a cancel.
 * The function keys call the same handlers as the buttons.
 */
#include "sales/consultation/forms/TF_ListaImpressorasRDprint.h"

#include "sales/consultation/impressao/RegrasEscolhaLayout.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/impressao/DespachoDocumentoVenda.h"
#include "shared/impressao/ImpressaoCorrente.h"
#include "shared/impressoras/Impressoras.h"
#include "shared/texto/Texto.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// Written by the cancel button and compared in fechar() to choose the dialog result.
const QString kCancelar = QStringLiteral("CANCELAR");
}

TF_ListaImpressorasRDprint::TF_ListaImpressorasRDprint(const PedidoEscolhaLayout& pedido, QWidget* pai)
    : FormularioBase(QStringLiteral("F_ListaImpressorasRDprint"), QStringLiteral("CADASTRO"), pai)
    , m_pedido(pedido)
{
    setWindowTitle(QStringLiteral("(F_ListaImpressorasRDprint) ") + pedido.sufixoTitulo);
    resize(1000, 395);
    auto* layout = new QVBoxLayout(this);
    ArquivosDeLayOut = new QListWidget(this);
    ArquivosDeLayOut->setFlow(QListView::TopToBottom);
    QFont fonte = ArquivosDeLayOut->font();
    fonte.setBold(true);
    fonte.setPixelSize(23);
    ArquivosDeLayOut->setFont(fonte);
    // Each item appends itself to the list, so row numbers follow the order of pedido.layouts.
    // layoutValido() passes row numbers together with that list and depends on the match.
    for (const QString& item : pedido.layouts) {
        auto* linha = new QListWidgetItem(item, ArquivosDeLayOut);
        linha->setFlags(linha->flags() | Qt::ItemIsUserCheckable);
        linha->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(ArquivosDeLayOut);

    TituloBotoes = new QGroupBox(
        pedido.tituloBotoes.isEmpty() ? QStringLiteral("O que deseja Fazer ?") : pedido.tituloBotoes, this);
    auto* botoes = new QGridLayout(TituloBotoes);
    // All buttons sit in row 0 at the column given. b_modotexto and btnValidarNFC share column 2,
    // so they must not be visible together.
    const auto botao = [this, botoes](const QString& legenda, const QString& dica, int coluna,
                           void (TF_ListaImpressorasRDprint::*acao)()) {
        auto* b = new QPushButton(legenda, this);
        b->setToolTip(dica);
        botoes->addWidget(b, 0, coluna);
        connect(b, &QPushButton::clicked, this, acao);
        return b;
    };
    b_visualizar = botao(pedido.legendaVisualizar.isEmpty() ? QStringLiteral("Visualizar") : pedido.legendaVisualizar,
        QStringLiteral("Visualizar - F8"), 0, &TF_ListaImpressorasRDprint::b_visualizarClick);
    b_modografico = botao(pedido.legendaImprimir.isEmpty() ? QStringLiteral("Imprimir") : pedido.legendaImprimir,
        QStringLiteral("Imprimir - F12"), 1, &TF_ListaImpressorasRDprint::b_modograficoClick);
    b_modotexto = botao(QStringLiteral("Imp. Remoto"), QStringLiteral("Imprimir Remoto (Texto) - 12"), 2,
        &TF_ListaImpressorasRDprint::b_modotextoClick);
    btnValidarNFC
        = botao(QStringLiteral("Validar NFC-e"), QStringLiteral("Valida (envia) NFC junto à SEFAZ e ja imprime."), 2,
            &TF_ListaImpressorasRDprint::btnValidarNFCClick);
    b_enviaremail = botao(QStringLiteral("Enviar e-Mail"), QStringLiteral("Enviar e-Mail - F9"), 3,
        &TF_ListaImpressorasRDprint::b_enviaremailClick);
    b_cancelar = botao(
        QStringLiteral("Cancelar"), QStringLiteral("Cancelar - Esc"), 4, &TF_ListaImpressorasRDprint::b_cancelarClick);
    layout->addWidget(TituloBotoes);
    b_modotexto->setVisible(pedido.remotoVisivel);
    b_cancelar->setEnabled(pedido.cancelarHabilitado);
    const bool os = pedido.tipoDocumento == QLatin1String("OS");
    // The negated flag keeps the shared cell to one button. For an OS without remote printing only
    // this one shows; with remote printing only b_modotexto shows; for other types without remote
    // printing the cell is empty.
    btnValidarNFC->setVisible(os && !pedido.remotoVisivel);
    btnValidarNFC->setEnabled(os && !pedido.documento.NR_PED_ORC_OS.isEmpty());

    C_EnviarCaixa = new QCheckBox(QStringLiteral("Enviar esta venda para o caixa(ECF) remotamente - F7"), this);
    chkEnviarNFCeRemotamente = new QCheckBox(QStringLiteral("Enviar esta NFCe caixa(ECF) remotamente - F10"), this);
    C_OmitirValor = new QCheckBox(QStringLiteral("Omitir valor dos Ítens (só Orçamentos Gráfico.lay)"), this);
    for (QCheckBox* c : { C_EnviarCaixa, chkEnviarNFCeRemotamente, C_OmitirValor })
        layout->addWidget(c);
    oMemoEnvioNFCe = new QPlainTextEdit(this);
    oMemoEnvioNFCe->setReadOnly(true);
    oMemoEnvioNFCe->hide();
    layout->addWidget(oMemoEnvioNFCe);

    // clicked reports only the user's action, not setChecked(), so the handler can clear its own
    // box without being called again.
    connect(C_EnviarCaixa, &QCheckBox::clicked, this, &TF_ListaImpressorasRDprint::C_EnviarCaixaClick);
    connect(chkEnviarNFCeRemotamente, &QCheckBox::clicked, this,
        &TF_ListaImpressorasRDprint::chkEnviarNFCeRemotamenteClick);
    // toggled also follows changes made by code, so the shared flag keeps step with the box
    // however it is changed.
    connect(C_OmitirValor, &QCheckBox::toggled, this,
        [](bool marcado) { impressaoCorrente().bOmitirValorItens = marcado; });
    // One mark at most: marking (mouse or space bar) or clicking an item leaves only that one marked.
    connect(ArquivosDeLayOut, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Marca_Somente_Layout() changes check states itself and would come back here through this
        // signal; m_marcando stops that. Unmarking is let through, so the space bar can leave no
        // layout marked, while a mouse click marks its item again through itemClicked.
        if (m_marcando || item->checkState() != Qt::Checked)
            return;
        Marca_Somente_Layout(item->text());
    });
    connect(ArquivosDeLayOut, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { Marca_Somente_Layout(item->text()); });

    // The state is shared between prints. An action left from an earlier one would count as an
    // answer and let the window close without a choice.
    impressaoCorrente().sAcaoImpressao.clear();
    impressaoCorrente().bOmitirValorItens = false;
}

// The key comes from the current print and not from m_pedido, so iChaveDocVendaAtual must be set
// before the dialog is shown.
int TF_ListaImpressorasRDprint::chaveDocumento() const
{
    return impressaoCorrente().iChaveDocVendaAtual;
}

// Row numbers in ascending order, empty when nothing is marked.
QList<int> TF_ListaImpressorasRDprint::marcados() const
{
    QList<int> lista;
    for (int i = 0; i < ArquivosDeLayOut->count(); ++i)
        if (ArquivosDeLayOut->item(i)->checkState() == Qt::Checked)
            lista << i;
    return lista;
}

// A name that is not in the list unmarks everything, which callers then notice through
// layoutValido(). The match also becomes the current row, because concluiImpressao() remembers the
// current row and not the mark.
void TF_ListaImpressorasRDprint::Marca_Somente_Layout(const QString& arquivo)
{
    m_marcando = true;
    for (int i = 0; i < ArquivosDeLayOut->count(); ++i) {
        QListWidgetItem* item = ArquivosDeLayOut->item(i);
        const bool este = item->text().compare(arquivo, Qt::CaseInsensitive) == 0;
        item->setCheckState(este ? Qt::Checked : Qt::Unchecked);
        if (este)
            ArquivosDeLayOut->setCurrentRow(i);
    }
    m_marcando = false;
}

void TF_ListaImpressorasRDprint::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    C_EnviarCaixa->setEnabled(true);
    QString tipo;
    Campo_VenBasic_Chave(QString::number(chaveDocumento()), QStringLiteral("TIPO_DOC"), tipo);
    // The type is read again at each showing; the box is usable only for ORC, and an empty type
    // leaves it disabled.
    C_OmitirValor->setEnabled(aparar(tipo) == QLatin1String("ORC"));
    // A single layout needs no choice and is marked at once. With several, the last one used is
    // marked if it still exists: a remembered position of 4 in a list of 3 marks nothing.
    if (ArquivosDeLayOut->count() == 1) {
        Marca_Somente_Layout(ArquivosDeLayOut->item(0)->text());
    } else if (ArquivosDeLayOut->count() > 1) {
        const int lembrado = Le_Ultimo_Layout_Impressao();
        if (lembrado >= 0 && lembrado < ArquivosDeLayOut->count())
            Marca_Somente_Layout(ArquivosDeLayOut->item(lembrado)->text());
    }
}

// Checks the marks and stores the result in the same step. When no layout is valid the stored file
// name is emptied, so a name from an earlier choice cannot remain.
std::optional<QString> TF_ListaImpressorasRDprint::layoutValido()
{
    std::optional<QString> arquivo = Valida_Layout_Marcado(m_pedido.layouts, marcados());
    impressaoCorrente().sArquivoLayoutImpressao = arquivo.value_or(QString());
    return arquivo;
}

bool TF_ListaImpressorasRDprint::guardasNFCe()
{
    const std::optional<QString> arquivo = layoutValido();
    // The layout is tested first because the other two checks read its name; evaluation stops at
    // the first failure. Clearing the action afterwards keeps the window open for another choice.
    if (!arquivo || NFCe_Do_Pedido_Cancelada(chaveDocumento(), *arquivo)
        || NFCe_De_Orcamento(chaveDocumento(), *arquivo)) {
        impressaoCorrente().sAcaoImpressao.clear();
        return false;
    }
    return true;
}

void TF_ListaImpressorasRDprint::lembrarPosicao()
{
    // With nothing marked, the position remembered earlier is kept.
    const QList<int> m = marcados();
    if (ArquivosDeLayOut->count() > 0 && !m.isEmpty())
        Grava_Ultimo_Layout_Impressao(m.first());
}

void TF_ListaImpressorasRDprint::fechar()
{
    // The result is derived from the action, so the action has to be stored before this call.
    done(impressaoCorrente().sAcaoImpressao == kCancelar ? QDialog::Rejected : QDialog::Accepted);
}

void TF_ListaImpressorasRDprint::b_visualizarClick()
{
    if (!guardasNFCe())
        return;
    impressaoCorrente().sAcaoImpressao = QStringLiteral("VISUALIZAR");
    // The flag lives outside this dialog and would otherwise keep the value of an earlier print.
    impressorasEmUso().bUsaImpressoraNFCe = false;
    lembrarPosicao();
    fechar();
}

void TF_ListaImpressorasRDprint::b_enviaremailClick()
{
    if (!guardasNFCe())
        return;
    impressaoCorrente().sAcaoImpressao = QStringLiteral("ENVIAR");
    impressaoCorrente().bEnviarVendaCaixaRemoto = C_EnviarCaixa->isChecked();
    lembrarPosicao();
    fechar();
}

void TF_ListaImpressorasRDprint::b_modograficoClick()
{
    // Printing adds a test that preview and e-mail do not make: a true answer from
    // Orcamento_Sem_Cupom() stops it before an action is stored.
    if (!guardasNFCe() || Orcamento_Sem_Cupom(chaveDocumento()))
        return;
    impressaoCorrente().sAcaoImpressao
        = C_EnviarCaixa->isChecked() ? QStringLiteral("ENVIAR_CF_REMOTO") : QStringLiteral("IMPRIMIR");
    // Runs before concluiImpressao(), so the position is remembered even if the print is then
    // refused.
    lembrarPosicao();
    impressorasEmUso().bUsaImpressoraNFCe = false;
    concluiImpressao();
}

void TF_ListaImpressorasRDprint::b_modotextoClick()
{
    if (!guardasNFCe() || Orcamento_Sem_Cupom(chaveDocumento()))
        return;
    impressaoCorrente().sAcaoImpressao = QStringLiteral("PRINT_REMOTO");
    lembrarPosicao();
    concluiImpressao();
}

void TF_ListaImpressorasRDprint::concluiImpressao()
{
    // The coupon is recognised by position, not by name: the second row, and only in a list of two
    // or more. With three layouts and row 1 marked this is true; with a single layout it is false.
    // Changing the order of the layouts changes what this test means.
    const bool cupomMarcado = ArquivosDeLayOut->count() > 1 && marcados().contains(1);
    if (!Conclui_Impressao_Permitida(chaveDocumento(), impressaoCorrente().sAcaoImpressao, cupomMarcado)) {
        // The action was stored before the check, so a refusal must take it back or the window
        // could be closed as if answered.
        impressaoCorrente().sAcaoImpressao.clear();
        return;
    }
    impressaoCorrente().bEnviarVendaCaixaRemoto = C_EnviarCaixa->isChecked();
    // currentRow() is -1 when no row is current, and that value must not be remembered as a
    // position.
    if (ArquivosDeLayOut->count() > 0 && ArquivosDeLayOut->currentRow() >= 0)
        Grava_Ultimo_Layout_Impressao(ArquivosDeLayOut->currentRow());
    fechar();
}

void TF_ListaImpressorasRDprint::b_cancelarClick()
{
    // Cancelling is an answer too: the stored word lets the window close without any layout being
    // checked.
    impressaoCorrente().sAcaoImpressao = kCancelar;
    done(QDialog::Rejected);
}

// Sending the sale to a remote cashier needs the web base of the remote installation, which this
// installation does not reach: the user is told and the box is cleared.
void TF_ListaImpressorasRDprint::C_EnviarCaixaClick()
{
    Marca_Somente_Layout(QStringLiteral("B-Pedido_Cupom_Fiscal.lay"));
    // Cleared before the layout is checked, so the box ends up unmarked on both ways out. The
    // message appears only if the coupon layout is in the list and passes validation.
    C_EnviarCaixa->setChecked(false);
    if (!layoutValido())
        return;
    ExibeMsg(QStringLiteral("O envio de pedidos para o caixa remoto não está disponível nesta instalação."),
        QStringLiteral("ENVIAR PEDIDO PARA CAIXA REMOTAMENTE"), MsgAviso);
}

void TF_ListaImpressorasRDprint::chkEnviarNFCeRemotamenteClick()
{
    Marca_Somente_Layout(QStringLiteral("A-NFC-E.LAY"));
    impressaoCorrente().bEnviarNFCeRemoto = chkEnviarNFCeRemotamente->isChecked();
    // Marking fails silently when the list has no such layout, so the result is checked before
    // printing goes on. The comparison in capitals accepts the name in either case.
    const std::optional<QString> arquivo = layoutValido();
    if (arquivo && arquivo->toUpper().contains(QLatin1String("NFC-E.LAY")))
        b_modograficoClick();
}

void TF_ListaImpressorasRDprint::btnValidarNFCClick()
{
    if (!btnValidarNFC->isEnabled() || m_pedido.documento.NR_PED_ORC_OS.isEmpty())
        return;
    // The question is put only when the branch's configured state is DF; elsewhere the second half
    // is not evaluated. Any answer but yes ends here and leaves the dialog open.
    if (Le_Config_Filial(QStringLiteral("TXT"), QStringLiteral("EMPRESA-UF"), QString::number(sessao().iCodigoFilial))
            == QLatin1String("DF")
        && ExibeMsg(QStringLiteral(
                        "IMPORTANTE !!!|Este modelo de NF foi proíbido no DF para PRESTAÇÃO DE SERVIÇOS.|Utilize o "
                        "modelo NFS-e específico para esta operação.||Deseja realmente continuar assim mesmo "
                        "?||Caso você continue mesmo assim, a NF não terá validade e ainda pode haver multa para "
                        "sua empresa.|Este item tem o CFOP 5,933/6,933 e é considerado como PRESTAÇÃO DE "
                        "SERVIÇOS pela SEFAZ/DF.|Você não pode mais utilizar NFe / NFCe para prestação de "
                        "serviços no DF."),
               QStringLiteral("ATENÇÃO!"), MsgPergunta)
            != RespSim)
        return;
    QStringList andamento;
    oMemoEnvioNFCe->show();
    Imprime_Documento_Venda(m_pedido.documento, &andamento);
    oMemoEnvioNFCe->setPlainText(andamento.join(QLatin1Char('\n')));
    oMemoEnvioNFCe->hide();
    // The document has already been handed over above, so the dialog ends as cancelled with
    // CANCELAR as its action. A rejected result therefore does not prove that nothing was sent.
    b_cancelarClick();
}

bool TF_ListaImpressorasRDprint::teclasProprias(QKeyEvent* evento)
{
    // Compares for equality, so only Ctrl on its own counts. Ctrl+F12 prints remotely, while
    // Ctrl+Shift+F12 takes the graphic branch like plain F12.
    const bool ctrl = evento->modifiers() == Qt::ControlModifier;
    switch (evento->key()) {
    case Qt::Key_F12:
        if (ctrl)
            b_modotextoClick();
        else
            b_modograficoClick();
        return true;
    case Qt::Key_F11:
        b_modograficoClick();
        return true;
    case Qt::Key_F8:
        b_visualizarClick();
        return true;
    case Qt::Key_F7:
        // setChecked() does not emit clicked, so the handler has to be called by hand here and for
        // F10.
        C_EnviarCaixa->setChecked(true);
        C_EnviarCaixaClick();
        return true;
    case Qt::Key_F9:
        b_enviaremailClick();
        return true;
    case Qt::Key_F10:
        chkEnviarNFCeRemotamente->setChecked(true);
        chkEnviarNFCeRemotamenteClick();
        return true;
    case Qt::Key_Escape:
        b_cancelarClick();
        return true;
    default:
        return false;
    }
}

// The window closes only with an answer.
void TF_ListaImpressorasRDprint::closeEvent(QCloseEvent* evento)
{
    // Ignoring the event keeps the window open while no action has been stored.
    if (impressaoCorrente().sAcaoImpressao.isEmpty())
        evento->ignore();
    else
        FormularioBase::closeEvent(evento);
}

void TF_ListaImpressorasRDprint::reject()
{
    // reject() is another way out of a dialog, so it follows the same rule as closeEvent().
    if (!impressaoCorrente().sAcaoImpressao.isEmpty())
        FormularioBase::reject();
}

} // namespace pellurix
