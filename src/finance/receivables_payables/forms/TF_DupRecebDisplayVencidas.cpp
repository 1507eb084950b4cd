/*
 * Builds a read-only modal list of a client's overdue receivables and turns the way it is closed
 * into a yes or no. The constructor puts the whole ExibicaoVencidas into widgets, so later changes
 * to that structure would not show. The OK button and the action given to teclasDeDialogo both end
 * in accept(), Cancelar in reject(), and exibir translates that result for its caller.
 */
#include "finance/receivables_payables/forms/TF_DupRecebDisplayVencidas.h"

#include "shared/numeros/FormatoNumero.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

TF_DupRecebDisplayVencidas::TF_DupRecebDisplayVencidas(const ExibicaoVencidas& e, QWidget* pai)
    : FormularioBase(QStringLiteral("F_DupRecebDisplayVencidas"), QStringLiteral("DIALOGO_IMPRESSAO"), pai)
{
    setWindowTitle(QStringLiteral("Duplicatas a Receber - Vencida(s)"));
    Texto_Display = new QLabel(e.cliente, this);
    Texto_Display->setObjectName(QStringLiteral("Texto_Display"));
    Texto_Display->setFrameShape(QFrame::Panel);
    Texto_Display->setStyleSheet(QStringLiteral("font-weight: bold"));
    // The row count is fixed here, so the loop below only fills cells. An empty list leaves the
    // headers and the total line with no rows between them.
    Grid = new QTableWidget(static_cast<int>(e.linhas.size()), 5, this);
    Grid->setHorizontalHeaderLabels({ QStringLiteral("Duplicata"), QStringLiteral("Emissão"),
        QStringLiteral("Histórico"), QStringLiteral("Vencimento"), QStringLiteral("Valor") });
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->verticalHeader()->hide();
    for (int i = 0; i < e.linhas.size(); ++i) {
        const DuplicataVencida& v = e.linhas[i];
        // The order must match the header labels above, and the amount must stay at index 4, the
        // column aligned right below. A due date of 5 March 2024 reads "05/03/24".
        const QStringList textos { v.numero, v.emissao.toString(QStringLiteral("dd/MM/yy")), v.historico,
            v.vencimento.toString(QStringLiteral("dd/MM/yy")), formatarComMascara(v.valor, QStringLiteral(",##0.00")) };
        for (int c = 0; c < textos.size(); ++c) {
            auto* item = new QTableWidgetItem(textos[c]);
            if (c == 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The grid takes ownership of the item, so it is not deleted here.
            Grid->setItem(i, c, item);
        }
    }
    // Measures the cell texts, so it has to come after the rows are filled; column 2 then takes
    // whatever width is left.
    Grid->resizeColumnsToContents();
    Grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    Painel_Valor_Total = new QLabel(e.linhaTotal, this);
    Painel_Valor_Total->setObjectName(QStringLiteral("Painel_Valor_Total"));
    Painel_Valor_Total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Painel_Valor_Total->setStyleSheet(QStringLiteral("font-weight: bold"));

    auto* ok = new QPushButton(QStringLiteral("OK F12"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Texto_Display);
    layout->addWidget(Grid, 1);
    layout->addWidget(Painel_Valor_Total);
    layout->addLayout(botoes);
    resize(640, 360);
}

bool TF_DupRecebDisplayVencidas::teclasProprias(QKeyEvent* evento)
{
    return teclasDeDialogo(evento, [this] { accept(); });
}

bool TF_DupRecebDisplayVencidas::exibir(const ExibicaoVencidas& exibicao)
{
    TF_DupRecebDisplayVencidas tela(exibicao);
    // Any result other than Accepted counts as a refusal.
    return tela.exec() == QDialog::Accepted;
}

} // namespace pellurix
