// Dialogs the item entry asks of the order screen: the price-table panel and the authorisation of lines
// sold at a price other than the table's.
#include "sales/orders/forms/TF_Ped010_Dados_Entra.h"
#include "shared/numeros/FormatoNumero.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace pellurix {

namespace {

// The function-local static is handed out by reference, so definirAutorizacaoValores writes the
// same object that autorizarValoresAlterados reads. It is created on first use and stays empty
// until a dialog is installed.
std::function<bool(const QList<ItemValorAlterado>&)>& autorizacaoValores()
{
    static std::function<bool(const QList<ItemValorAlterado>&)> dialogo;
    return dialogo;
}

// "Selecione a tabela de preço": the product's price groups; Enter takes the row, Esc cancels.
class PainelTabelaPreco : public FormularioBase {
public:
    // Builds one row per price group, in list order, and starts on the row of grupoAtual. With
    // groups 1, 2 and 5 and a current group of 5, row 2 is selected. When no group matches, the
    // first row is; when several match, the last one is.
    PainelTabelaPreco(const QList<PrecoGrupo>& tabelas, int grupoAtual, QWidget* pai)
        : FormularioBase(QStringLiteral("pnlTabelaPreco"), QStringLiteral("CADASTRO"), pai)
        , m_tabelas(tabelas)
    {
        setWindowTitle(QStringLiteral("Selecione a tabela de preço"));
        DBGridPreco = new QTableWidget(int(tabelas.size()), 2, this);
        DBGridPreco->setObjectName(QStringLiteral("DBGridPreco"));
        DBGridPreco->setHorizontalHeaderLabels({ QStringLiteral("Grupo de Preço"), QStringLiteral("Preço de Venda") });
        DBGridPreco->setSelectionBehavior(QAbstractItemView::SelectRows);
        DBGridPreco->setSelectionMode(QAbstractItemView::SingleSelection);
        DBGridPreco->setEditTriggers(QAbstractItemView::NoEditTriggers);
        DBGridPreco->verticalHeader()->hide();
        DBGridPreco->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        int linhaAtual = 0;
        for (int i = 0; i < tabelas.size(); ++i) {
            DBGridPreco->setItem(i, 0, new QTableWidgetItem(tabelas[i].NOME.trimmed()));
            auto* preco = new QTableWidgetItem(formatarComMascara(tabelas[i].PRECO_VENDA, QStringLiteral("#,##0.00")));
            preco->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DBGridPreco->setItem(i, 1, preco);
            if (tabelas[i].GRUPO_DE_PRECO == grupoAtual)
                linhaAtual = i;
        }
        DBGridPreco->selectRow(linhaAtual);
        auto* ok = new QPushButton(QStringLiteral("&OK - ENTER"), this);
        ok->setObjectName(QStringLiteral("btnSelecionarTabPreco"));
        auto* cancelar = new QPushButton(QStringLiteral("Cance&lar - ESC"), this);
        cancelar->setObjectName(QStringLiteral("btnCancelarEscolhaTabPreco"));
        for (QPushButton* b : { ok, cancelar }) {
            // Without auto-default and focus, the buttons can't draw Enter or the keyboard away
            // from the grid. The keys are handled in teclasProprias.
            b->setAutoDefault(false);
            b->setFocusPolicy(Qt::NoFocus);
        }
        auto* botoes = new QHBoxLayout;
        botoes->addStretch();
        botoes->addWidget(ok);
        botoes->addWidget(cancelar);
        auto* v = new QVBoxLayout(this);
        v->addWidget(DBGridPreco);
        v->addLayout(botoes);
        resize(420, 260);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
        // The first press of the double click has already made that row current, so accept needs
        // no row number.
        connect(DBGridPreco, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
        DBGridPreco->setFocus(Qt::OtherFocusReason);
    }

    // Meant to be read after the dialog was accepted. An empty list has no current row (-1), and
    // the result is then empty, as on a cancel.
    std::optional<int> grupoEscolhido() const
    {
        const int linha = DBGridPreco->currentRow();
        if (linha < 0 || linha >= m_tabelas.size())
            return std::nullopt;
        // The row number serves directly as the list index. This holds because the grid is filled
        // in list order and sorting is never switched on; a sorted grid would return another row's
        // group.
        return m_tabelas[linha].GRUPO_DE_PRECO;
    }

    QTableWidget* DBGridPreco = nullptr;

protected:
    // True marks the key as handled here. Any other key returns false and is left to the base
    // form.
    bool teclasProprias(QKeyEvent* e) override
    {
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            accept();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default:
            return false;
        }
    }

private:
    QList<PrecoGrupo> m_tabelas;
};

// A click in one of the screen's short fields selects its whole text, ready to be typed over.
class SelecionaAoClicar : public QObject {
public:
    using QObject::QObject;

protected:
    // The selection is put off until the event loop runs again, so the field's own handling of the
    // mouse release can't undo it. The field is the timer's context object, so the call is dropped
    // if it is destroyed first. Returning false lets the click go on to the field.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::MouseButtonRelease)
            if (auto* edit = qobject_cast<QLineEdit*>(objeto))
                QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        return false;
    }
};

} // namespace

// One filter, owned by the form, serves all the listed fields. Run it only after the items, client
// and tax fields have been created, since their pointers start as null and are used here
// unchecked.
void TF_Ped010_Dados_Entra::instalaSelecaoAoClicar()
{
    auto* filtro = new SelecionaAoClicar(this);
    for (QLineEdit* e : { C_quantidade_Item, C_Valor_Unitario_Item, C_CodigoVen, C_CodigoEnt, C_CodigoClienteB,
             C_Data_Ped, C_DataEntrega, C_CST_Item, C_CFOP_Item, C_CST_PisCofins, C_Aliquota_Pis, C_Aliquota_Cofins,
             C_ReducaoBC_Percent_ou_Vr, C_Aliquota_ICMS_Item, C_NCM, C_Codigo_Barra })
        e->installEventFilter(filtro);
}

// Replaces whatever was installed before. The handler is shared by the whole program, not kept per
// form.
void TF_Ped010_Dados_Entra::definirAutorizacaoValores(std::function<bool(const QList<ItemValorAlterado>&)> dialogo)
{
    autorizacaoValores() = std::move(dialogo);
}

std::optional<int> TF_Ped010_Dados_Entra::escolherTabelaPreco(const QList<PrecoGrupo>& tabelas, int grupoAtual)
{
    PainelTabelaPreco painel(tabelas, grupoAtual, this);
    if (painel.exec() != QDialog::Accepted)
        return std::nullopt;
    return painel.grupoEscolhido();
}

// The test comes before the call because calling an empty std::function throws. With none
// installed the answer is false and the altered prices are refused.
bool TF_Ped010_Dados_Entra::autorizarValoresAlterados(const QList<ItemValorAlterado>& itens)
{
    return autorizacaoValores() && autorizacaoValores()(itens);
}

} // namespace pellurix
