/*
 * Shows a dialog in which discount bands and their commission are typed into a three-column grid.
 * The grid itself holds the data: buttons and function keys add or remove rows, and faixas() reads
 * them back as numbers in row order. The caller runs the dialog and calls faixas() after it is
 * accepted; nothing is stored here.
 */
#include "registry/people_fiscal_finance/forms/TF_FuncioComissao.h"

#include "shared/numeros/Numeros.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// Reads a cell as a number, taking either comma or point as the decimal mark: "2,5" becomes 2.5. A
// missing cell or text that does not parse counts as 0, so a typing slip raises no error here.
Decimal numero(const QTableWidget* grade, int linha, int coluna)
{
    const QTableWidgetItem* item = grade->item(linha, coluna);
    QString texto = item ? item->text().trimmed() : QString();
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(texto).value_or(Decimal(0));
}

QString texto(const Decimal& valor)
{
    return valor.toString(4);
}
} // namespace

TF_FuncioComissao::TF_FuncioComissao(QWidget* pai)
    : FormularioBase(QStringLiteral("F_FuncioComissao"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Plano de Comissão (F_FuncioComissao)"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Atenção: O plano de comissão digitado abaixo será aplicado para todos os planos de pagamento."),
        this));
    DBGridPC = new QTableWidget(0, 3, this);
    DBGridPC->setObjectName(QStringLiteral("DBGridPC"));
    DBGridPC->setHorizontalHeaderLabels(
        { QStringLiteral("Desconto de"), QStringLiteral("Desconto até"), QStringLiteral("Comissão %") });
    DBGridPC->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(DBGridPC);
    auto* botoes = new QHBoxLayout;
    // Builds one button per action; autoDefault is off so that Enter in the dialog does not press
    // one of them.
    const auto botao = [this, botoes](const char* legenda, void (TF_FuncioComissao::*acao)()) {
        auto* b = new QPushButton(QString::fromUtf8(legenda), this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, acao] { (this->*acao)(); });
        botoes->addWidget(b);
    };
    botao("F3 - Incluir ítem", &TF_FuncioComissao::Btn_Incluir_ItemClick);
    botao("F6 - Excluir ítem", &TF_FuncioComissao::Btn_Excluir_ItensClick);
    botao("F7 - Excluir todos ítens", &TF_FuncioComissao::Btn_Excluir_TodosItensClick);
    botao("OK F12", &TF_FuncioComissao::OKBtnClick);
    botao("Cancelar ESC", &TF_FuncioComissao::reject);
    layout->addLayout(botoes);
    resize(520, 320);
}

QList<FaixaComissao> TF_FuncioComissao::faixas() const
{
    QList<FaixaComissao> lista;
    for (int i = 0; i < DBGridPC->rowCount(); ++i)
        lista << FaixaComissao { numero(DBGridPC, i, 0), numero(DBGridPC, i, 1), numero(DBGridPC, i, 2) };
    return lista;
}

void TF_FuncioComissao::Btn_Incluir_ItemClick()
{
    // Worked out before the row is inserted, so the empty new band does not count among those it
    // follows.
    const Decimal de = Proximo_Desconto_De(faixas());
    const int linha = DBGridPC->rowCount();
    DBGridPC->insertRow(linha);
    DBGridPC->setItem(linha, 0, new QTableWidgetItem(texto(de)));
    DBGridPC->setItem(linha, 1, new QTableWidgetItem(texto(Decimal(0))));
    DBGridPC->setItem(linha, 2, new QTableWidgetItem(texto(Decimal(0))));
    DBGridPC->setCurrentCell(linha, 0);
    DBGridPC->setFocus(Qt::OtherFocusReason);
}

void TF_FuncioComissao::Btn_Excluir_ItensClick()
{
    // currentRow() is -1 when no cell is current.
    if (DBGridPC->currentRow() >= 0)
        DBGridPC->removeRow(DBGridPC->currentRow());
}

void TF_FuncioComissao::Btn_Excluir_TodosItensClick()
{
    DBGridPC->setRowCount(0);
}

void TF_FuncioComissao::OKBtnClick()
{
    // Tests the current row alone. A row from 5 with upper bound 0 and commission 0 is dropped;
    // with commission 2 it stays, as both must be zero.
    const int linha = DBGridPC->currentRow();
    if (linha >= 0 && numero(DBGridPC, linha, 1) == Decimal(0) && numero(DBGridPC, linha, 2) == Decimal(0))
        DBGridPC->removeRow(linha);
    accept();
}

// True means the key was handled. Each key calls the same method as its button, so both ways keep
// the same behaviour.
bool TF_FuncioComissao::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F3:
        Btn_Incluir_ItemClick();
        return true;
    case Qt::Key_F6: // the key its button names
        Btn_Excluir_ItensClick();
        return true;
    case Qt::Key_F7:
        Btn_Excluir_TodosItensClick();
        return true;
    case Qt::Key_F12:
        OKBtnClick();
        return true;
    default:
        return false;
    }
}

} // namespace pellurix
