// Handlers around the item line of the order screen: the price label that changes the typed product's
// price table, the quick search pre-filling quantity and price while it is browsed, the mouse wheel, the
// blinking instructions and the lock of the item controls.
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QWheelEvent>

namespace pellurix {

namespace {

const QString kInstrucoes = QStringLiteral(
    "Utilize Ctrl+Setinha para mudar de campo. Para navegar nos itens, utilize setinha para baixo ou para cima.");

// The quantity field as a number ("1,250" -> 1.25); 0 for anything else.
Decimal quantidadeDaLinha(const QString& texto)
{
    QString t = texto.trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(t).value_or(Decimal());
}

} // namespace

QWidget* TF_Ped010_Dados_Entra::criaBarraItem(QWidget* aba)
{
    auto* barra = new QWidget(aba);
    auto* h = new QHBoxLayout(barra);
    h->setContentsMargins(0, 0, 0, 0);
    lbPreco = new QPushButton(barra);
    lbPreco->setObjectName(QStringLiteral("lbPreco"));
    lbPreco->setToolTip(QStringLiteral("Alterar Tabela de Preço"));
    lbPreco->setFocusPolicy(Qt::NoFocus);
    lbPreco->setFlat(true);
    lbPreco->setCursor(Qt::PointingHandCursor);
    lbPreco->setStyleSheet(QStringLiteral("color: navy; font-weight: bold; text-decoration: underline"));
    lbPreco->hide();
    connect(lbPreco, &QPushButton::clicked, this, &TF_Ped010_Dados_Entra::lbPrecoClick);
    LB_Instrucoes_Itens = new QLabel(kInstrucoes, barra);
    LB_Instrucoes_Itens->setObjectName(QStringLiteral("LB_Instrucoes_Itens"));
    h->addWidget(LB_Instrucoes_Itens, 1);
    h->addWidget(criaManterConsulta(barra));
    h->addWidget(lbPreco);
    h->addWidget(Btn_Mostrar_Ocultar_Impostos);

    tLabel = new QTimer(this);
    tLabel->setSingleShot(true);
    connect(tLabel, &QTimer::timeout, this, &TF_Ped010_Dados_Entra::piscaInstrucoes);
    return barra;
}

void TF_Ped010_Dados_Entra::mostraPrecoLinha()
{
    const QString tabela = m_doc.linha.tabelaPreco.trimmed();
    lbPreco->setText(tabela);
    lbPreco->setVisible(!tabela.isEmpty() && !m_doc.linha.codigo.trimmed().isEmpty());
}

void TF_Ped010_Dados_Entra::lbPrecoClick()
{
    if (!C_CodigoItem->isEnabled())
        return;
    lerLinha();
    const FocoItem foco = m_itens.lbPrecoClick();
    mostraLinha();
    mostraPaineis();
    focoItem(foco);
}

void TF_Ped010_Dados_Entra::linhaConsultaMudou(bool manterValorDigitado)
{
    const int linha = pnConsulta->currentRow();
    if (linha < 0 || linha >= m_consulta.size())
        return;
    const ProdutoConsultado& p = m_consulta[linha];
    lerLinha();
    if (m_doc.linha.quantidade.trimmed().isEmpty())
        m_doc.linha.quantidade = QStringLiteral("1");
    Decimal preco = p.PRECO_VENDA;
    const Decimal digitado = m_doc.linha.valorUnitario;
    if (manterValorDigitado && digitado > Decimal() && !(digitado == p.PRECO_VENDA))
        preco = digitado;
    // A row taken back for alteration keeps its own price while the search stands on its product.
    const ItemPedido* item = m_doc.itemAtual();
    if (m_doc.operacaoItem == OperacaoItem::Alterando && item && item->CODIGO.trimmed() == p.CODIGO.trimmed()
        && !(item->valorUnitario == p.PRECO_VENDA))
        preco = item->valorUnitario;
    m_doc.linha.valorUnitario = preco;
    m_itens.DisplayItemEdicao(p.CODIGO.trimmed(), quantidadeDaLinha(m_doc.linha.quantidade), preco);
    // Only quantity and price are written: the code field keeps what the salesperson is typing.
    const QString codigo = C_CodigoItem->text();
    const int cursor = C_CodigoItem->cursorPosition();
    mostraLinha();
    C_CodigoItem->setText(codigo);
    C_CodigoItem->setCursorPosition(cursor);
    mostraPaineis();
}

bool TF_Ped010_Dados_Entra::rodaDoMouse(int passo)
{
    if (pnConsulta->isVisible() && !m_consulta.isEmpty()) {
        pnConsulta->selectRow(std::clamp(pnConsulta->currentRow() + passo, 0, int(m_consulta.size()) - 1));
        linhaConsultaMudou(false);
        return true;
    }
    if (abaAtual() != AbaPedido::Itens || !m_doc.temItens())
        return false;
    if (m_doc.operacaoItem == OperacaoItem::Alterando) {
        piscaInstrucoes();
        return true;
    }
    m_doc.itemSelecionado = std::clamp(m_doc.itemSelecionado + passo, 0, int(m_doc.TabItens.size() - 1));
    GridItens->selectRow(m_doc.itemSelecionado);
    m_itens.mostraItemSelecionado();
    mostraTributos();
    return true;
}

void TF_Ped010_Dados_Entra::wheelEvent(QWheelEvent* evento)
{
    const int delta = evento->angleDelta().y();
    if (delta != 0 && rodaDoMouse(delta > 0 ? -1 : 1)) {
        evento->accept();
        return;
    }
    FormularioBase::wheelEvent(evento);
}

// Six quick blinks of the instructions (with the alteration warning while a row is altered), then the
// usual text again about a second later.
void TF_Ped010_Dados_Entra::piscaInstrucoes()
{
    if (!tLabel->isActive() && m_piscadas == 0) {
        m_piscadas = 1;
        tLabel->start(250);
    }
    if (m_piscadas > 0 && m_piscadas <= 6 && sender() == tLabel) {
        if (m_doc.operacaoItem == OperacaoItem::Alterando)
            LB_Instrucoes_Itens->setText(QStringLiteral("Grave este item primeiro para depois navegar."));
        LB_Instrucoes_Itens->setStyleSheet(QStringLiteral("color: blue"));
        LB_Instrucoes_Itens->setVisible(!LB_Instrucoes_Itens->isVisible());
        ++m_piscadas;
        tLabel->start(m_piscadas > 6 ? 1200 : 250);
    } else if (m_piscadas > 6 && sender() == tLabel) {
        LB_Instrucoes_Itens->setText(kInstrucoes);
        LB_Instrucoes_Itens->setStyleSheet(QStringLiteral("color: black"));
        LB_Instrucoes_Itens->show();
        m_piscadas = 0;
    }
}

void TF_Ped010_Dados_Entra::Bloqueia_Edicao_Itens(bool bloquear)
{
    for (QWidget* w : { static_cast<QWidget*>(C_CodigoItem), static_cast<QWidget*>(C_quantidade_Item),
             static_cast<QWidget*>(C_Valor_Unitario_Item), static_cast<QWidget*>(lbPreco) })
        w->setEnabled(!bloquear);
}

} // namespace pellurix
