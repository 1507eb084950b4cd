// The quick product search of the order screen: a list under the code field, refreshed a moment after
// the salesperson stops typing (from three characters on), with the price and the stock of the selling
// branch; Up and Down move in it, Enter takes its row, Esc closes it.
#include "sales/orders/ConsultaRapida.h"
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "shared/config/Configuracao.h"
#include "shared/numeros/FormatoNumero.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>

namespace pellurix {

void TF_Ped010_Dados_Entra::criaConsultaRapida(QWidget* aba)
{
    pnConsulta = new QTableWidget(0, 4, aba);
    pnConsulta->setObjectName(QStringLiteral("pnConsulta"));
    pnConsulta->setHorizontalHeaderLabels(
        { QStringLiteral("Descrição"), QStringLiteral("Código"), QStringLiteral("Estoq F"), QStringLiteral("Preço") });
    pnConsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    pnConsulta->setSelectionMode(QAbstractItemView::SingleSelection);
    pnConsulta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With NoFocus the code field keeps the focus and goes on receiving the typed text;
    // Atualiza_Consulta_Produtos closes the list when another widget has the focus.
    pnConsulta->setFocusPolicy(Qt::NoFocus);
    pnConsulta->verticalHeader()->hide();
    pnConsulta->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    pnConsulta->setFrameShape(QFrame::Box);
    pnConsulta->hide();
    connect(pnConsulta, &QTableWidget::cellDoubleClicked, this, [this] {
        focar(C_CodigoItem);
        Aceita_Linha_Consulta_Rapida();
    });

    tConsulta = new QTimer(this);
    tConsulta->setSingleShot(true);
    tConsulta->setInterval(250);
    connect(tConsulta, &QTimer::timeout, this,
        [this] { Atualiza_Consulta_Produtos(Consulta_Rapida_Mostra(C_CodigoItem->text().trimmed())); });
    // Calling start() on a running timer begins the 250 ms again, so the search runs after the
    // last key and not once per key. setText does not emit textEdited, so a code written by the
    // program starts no search.
    connect(C_CodigoItem, &QLineEdit::textEdited, tConsulta, qOverload<>(&QTimer::start));
}

void TF_Ped010_Dados_Entra::Atualiza_Consulta_Produtos(bool mostrar)
{
    // A refresh still pending must not reopen the list after this call has closed it.
    tConsulta->stop();
    if (!mostrar || focusWidget() != C_CodigoItem) {
        pnConsulta->hide();
        m_consulta.clear();
        return;
    }
    // The code of the current row is saved before m_consulta is replaced, so the same product can
    // be selected again wherever the new result puts it; when it is gone, row 0 is taken.
    const int linhaAnterior = pnConsulta->currentRow();
    const QString codigoAnterior
        = linhaAnterior >= 0 && linhaAnterior < m_consulta.size() ? m_consulta[linhaAnterior].CODIGO : QString();
    m_consulta = Consulta_Rapida_Produtos(C_CodigoItem->text().trimmed(), m_doc.iFilialVenda);
    pnConsulta->setRowCount(int(m_consulta.size()));
    // Branch 3 gives "Estoq F03" and branch 12 gives "Estoq F12".
    pnConsulta->horizontalHeaderItem(2)->setText(
        QStringLiteral("Estoq F") + QStringLiteral("%1").arg(m_doc.iFilialVenda, 2, 10, QLatin1Char('0')));
    int linha = 0;
    bool achouAnterior = false;
    for (int i = 0; i < m_consulta.size(); ++i) {
        const ProdutoConsultado& p = m_consulta[i];
        const QStringList colunas { p.NOME, p.CODIGO.trimmed(),
            formatarComMascara(p.estoqueFilial, QStringLiteral("0.##")),
            formatarComMascara(p.PRECO_VENDA, QStringLiteral(",##0.00")) };
        for (int c = 0; c < colunas.size(); ++c) {
            auto* celula = new QTableWidgetItem(colunas[c]);
            if (c >= 2)
                celula->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == 2 && p.estoqueFilial <= Decimal())
                celula->setForeground(Qt::red);
            pnConsulta->setItem(i, c, celula);
        }
        if (!codigoAnterior.isEmpty() && p.CODIGO == codigoAnterior) {
            linha = i;
            achouAnterior = true;
        }
    }
    if (m_consulta.isEmpty()) {
        pnConsulta->hide();
        return;
    }
    pnConsulta->selectRow(linha);
    // The selected row fills in quantity and price. A different price already typed is kept when
    // the product is the same as before the refresh; when the selection falls on another product,
    // the list price replaces it, except for the product of a row being altered.
    linhaConsultaMudou(achouAnterior);
    // Under the code field, as wide as the item line.
    const QPoint canto = C_CodigoItem->mapTo(pnConsulta->parentWidget(), QPoint(0, C_CodigoItem->height() + 2));
    const int largura
        = C_Valor_Unitario_Item->mapTo(pnConsulta->parentWidget(), QPoint(C_Valor_Unitario_Item->width(), 0)).x()
        - canto.x();
    // Header, four pixels and one default row height per product, up to 320. With a 24 pixel
    // header and 30 pixel rows, 5 products take 24 + 4 + 150 = 178, while 12 would need 388 and
    // get 320, so the table scrolls.
    const int altura = std::min(320,
        pnConsulta->horizontalHeader()->height() + 4
            + int(m_consulta.size()) * pnConsulta->verticalHeader()->defaultSectionSize());
    pnConsulta->setGeometry(canto.x(), canto.y(), largura, altura);
    pnConsulta->setColumnWidth(1, 150);
    pnConsulta->setColumnWidth(2, 90);
    pnConsulta->setColumnWidth(3, 110);
    pnConsulta->show();
    pnConsulta->raise();
}

void TF_Ped010_Dados_Entra::Aceita_Linha_Consulta_Rapida()
{
    const int linha = pnConsulta->currentRow();
    if (!pnConsulta->isVisible() || linha < 0 || linha >= m_consulta.size())
        return;
    // A copy, so that p does not depend on m_consulta, which is cleared when the list is closed
    // further down.
    const ProdutoConsultado p = m_consulta[linha];
    lerLinha();
    m_doc.sTextoBuscaItem = C_CodigoItem->text().trimmed();
    tConsulta->stop();
    m_doc.linha.codigo = p.CODIGO.trimmed();
    m_doc.sUltimoCodigoItem = m_doc.linha.codigo;
    if (m_doc.linha.quantidade.trimmed().isEmpty())
        m_doc.linha.quantidade = QStringLiteral("1");
    // A price typed before the search stays, unless the branch always takes the product's price.
    const bool sempreAtualizar
        = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("PEDIDO-SEMPRE_ATUALIZAR_PRECO_PRODUTO"), false)
              .trimmed()
        == QLatin1String("S");
    const Decimal digitado = m_doc.linha.valorUnitario;
    // With a product price of 10.00, a typed 9.50 stays 9.50, but becomes 10.00 when the setting
    // is "S". An empty or zero price field takes 10.00 in both cases.
    if (!(digitado > Decimal() && !(digitado == p.PRECO_VENDA) && !sempreAtualizar))
        m_doc.linha.valorUnitario = p.PRECO_VENDA;
    m_itens.digitaCodigo(m_doc.linha.codigo);
    mostraLinha();
    Atualiza_Consulta_Produtos(false);
    const FocoItem foco = m_itens.Resolve_Codigo();
    mostraLinha();
    mostraPaineis();
    mostraItens();
    focoItem(foco);
}

bool TF_Ped010_Dados_Entra::teclasConsultaRapida(QKeyEvent* e)
{
    // Ctrl combinations are left to the other handlers even while the list is open.
    if (!pnConsulta->isVisible() || m_consulta.isEmpty() || e->modifiers().testFlag(Qt::ControlModifier))
        return false;
    switch (e->key()) {
    case Qt::Key_Escape:
        Atualiza_Consulta_Produtos(false);
        focar(C_CodigoItem);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int passo = e->key() == Qt::Key_Up ? -1 : 1;
        // The ends do not wrap: with 5 rows, Down on row 4 asks for 5 and is held at 4, and Up on
        // row 0 stays at 0.
        pnConsulta->selectRow(std::clamp(pnConsulta->currentRow() + passo, 0, int(m_consulta.size()) - 1));
        linhaConsultaMudou(false);
        C_CodigoItem->setCursorPosition(0);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With the focus on quantity or price, Enter belongs to that field, and teclasItens
        // handles it next.
        if (focusWidget() != C_CodigoItem)
            return false;
        Aceita_Linha_Consulta_Rapida();
        return true;
    default:
        return false;
    }
}

} // namespace pellurix
