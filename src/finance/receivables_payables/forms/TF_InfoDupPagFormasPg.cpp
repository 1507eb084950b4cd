/*
 * Shows how one payable was paid, each payment method with its amount, and the total. The
 * constructor reads the rows through Formas_Pagas_DupPag and fills the grid once, with no later
 * refresh. registrarJanelaFormasPagar opens nothing itself: it hands over a callback that opens
 * the window for a given key.
 */
#include "finance/receivables_payables/forms/TF_InfoDupPagFormasPg.h"

#include "finance/receivables_payables/FormasPagamentoPagar.h"
#include "shared/financeiro/Duplicatas.h"
#include "shared/numeros/FormatoNumero.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

TF_InfoDupPagFormasPg::TF_InfoDupPagFormasPg(qint64 chaveDupPag, QWidget* pai)
    : FormularioBase(QStringLiteral("F_InfoDupPagFormasPg"), QStringLiteral("CONSULTA"), pai)
{
    setWindowTitle(QStringLiteral("F_InfoDupPagFormasPg"));
    const QList<FormaPaga> formas = Formas_Pagas_DupPag(chaveDupPag);
    DBGridEstoque = new QTableWidget(static_cast<int>(formas.size()), 2, this);
    DBGridEstoque->setObjectName(QStringLiteral("DBGridEstoque"));
    DBGridEstoque->setHorizontalHeaderLabels({ QStringLiteral("Forma de Pagamento"), QStringLiteral("Valor Pago") });
    DBGridEstoque->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEstoque->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEstoque->verticalHeader()->hide();
    DBGridEstoque->setColumnWidth(0, 260);
    DBGridEstoque->horizontalHeader()->setStretchLastSection(true);
    // Summed from the amounts themselves, not from their formatted texts: 100.00 and 50.25 give
    // 150.25. With no rows the total stays at its initial Decimal.
    Decimal total;
    for (int i = 0; i < formas.size(); ++i) {
        DBGridEstoque->setItem(i, 0, new QTableWidgetItem(formas[i].descricao));
        auto* valor = new QTableWidgetItem(formatarComMascara(formas[i].valor, QStringLiteral(",##0.00")));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        DBGridEstoque->setItem(i, 1, valor);
        total += formas[i].valor;
    }
    Panel_VrTotalPg = new QLabel(
        QStringLiteral("Valor Total Pago ...: ") + formatarComMascara(total, QStringLiteral(",##0.00")), this);
    Panel_VrTotalPg->setObjectName(QStringLiteral("Panel_VrTotalPg"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEstoque, 1);
    layout->addWidget(Panel_VrTotalPg);
    layout->addWidget(new QLabel(QStringLiteral(">>> ESC para ocultar as Formas de Pagamento <<<"), this));
    resize(440, 300);
    // Puts the keyboard on the grid, so the arrow keys move through the rows at once.
    DBGridEstoque->setFocus();
}

bool TF_InfoDupPagFormasPg::teclasProprias(QKeyEvent* evento)
{
    // The window only displays, so closing with accept() carries no decision, and the callback
    // below ignores the result.
    return teclasDeDialogo(evento, [this] { accept(); });
}

void registrarJanelaFormasPagar()
{
    // The callback captures nothing, so it can outlive this function. It builds a new window per
    // call, which reads the payments again, and returns only after that window is closed.
    registrarJanelaFormasPagamentoDupPag([](qint64 chave) {
        TF_InfoDupPagFormasPg janela(chave);
        janela.exec();
    });
}

} // namespace pellurix
