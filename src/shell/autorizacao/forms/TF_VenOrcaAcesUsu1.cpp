/*
 * Shows two lists side by side in one dialog, cancelled items and items whose unit price was
 * changed, and ends with accept or reject. Callers add items one at a time; an addition formats
 * the values as text, puts them in the last row of its grid and refreshes the headings. The grids
 * themselves hold the data: pedido() reads the cells back to describe the dialog as a
 * PedidoEntrada, and row counts decide between singular and plural headings. Row 0 of both grids
 * is a title row, so data begins at row 1.
 */
#include "shell/autorizacao/forms/TF_VenOrcaAcesUsu1.h"

#include "shared/forms/ConsultasCadastros.h"
#include "shared/forms/Controles.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/texto/Texto.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pellurix {

namespace {
// Both grids share this layout, so titulos must hold five entries: the loop indexes it and
// larguras together without a bounds check.
QTableWidget* novaGrade(QWidget* pai, const QString& nome, const QStringList& titulos)
{
    static const int larguras[] = { 4, 12, 54, 10, 12 };
    auto* grade = new QTableWidget(2, 5, pai); // the header row and one empty row, as the grid starts
    grade->setObjectName(nome);
    grade->setFont(QFont(QStringLiteral("Courier New"), 9));
    // Qt's own headers are hidden because the titles are ordinary cells in row 0.
    grade->horizontalHeader()->setVisible(false);
    grade->verticalHeader()->setVisible(false);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < 5; ++c)
        grade->setItem(0, c, new QTableWidgetItem(Centraliza_Espacos(titulos[c], larguras[c])));
    grade->resizeColumnsToContents();
    return grade;
}

void preencher(QTableWidget* grade, const QStringList& valores)
{
    // The row to fill is worked out after Grid_Nova_Linha, as the last one the grid then has, so
    // the two lines cannot change places.
    Grid_Nova_Linha(grade);
    const int linha = grade->rowCount() - 1;
    for (int c = 0; c < valores.size(); ++c)
        grade->setItem(linha, c, new QTableWidgetItem(valores[c]));
    grade->resizeColumnsToContents();
}

// Padding to 11 characters lines the prices up on the right in the fixed-width font; a longer text
// is kept whole, not cut.
QString valorTabela(const Decimal& valor)
{
    return Formata_Valor_Decimal(formatarComMascara(valor, Mascara_Moeda()), false).rightJustified(11);
}
} // namespace

TF_VenOrcaAcesUsu1::TF_VenOrcaAcesUsu1(QWidget* pai)
    : FormularioBase(QStringLiteral("F_VenOrcaAcesUsu1"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Autorização de acesso (F_VenOrcaAcesUsu1)"));
    Panel_SubTit = new QLabel(this);
    Panel_SubTit->setObjectName(QStringLiteral("Panel_SubTit"));
    SubTituloValorAlterado = new QLabel(this);
    SubTituloValorAlterado->setObjectName(QStringLiteral("SubTituloValorAlterado"));
    StringGrid_ItensCanc = novaGrade(this, QStringLiteral("StringGrid_ItensCanc"),
        { QStringLiteral("Ítem"), QStringLiteral("Cód. produto"), QStringLiteral("Descrição do produto"),
            QStringLiteral("Quantidade"), QStringLiteral("Vr. unitário") });
    StringGrid_ItensAltPco = novaGrade(this, QStringLiteral("StringGrid_ItensAltPco"),
        { QStringLiteral("Ítem"), QStringLiteral("Cód. produto"), QStringLiteral("Descrição do produto"),
            QStringLiteral("Vr. original"), QStringLiteral("Vr. alterado") });
    BtnAutorizar = new QPushButton(QStringLiteral("F12 - Autorizar"), this);
    BtnCancelar = new QPushButton(QStringLiteral("Esc - Cancelar"), this);
    // Without this, Enter in a QDialog could press one of these buttons; authorising takes F12 or
    // a deliberate press.
    BtnAutorizar->setAutoDefault(false);
    BtnCancelar->setAutoDefault(false);
    connect(BtnAutorizar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnAutorizar);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel_SubTit);
    layout->addWidget(StringGrid_ItensCanc);
    layout->addWidget(SubTituloValorAlterado);
    layout->addWidget(StringGrid_ItensAltPco);
    layout->addLayout(botoes);
    resize(860, 480);
    Atualiza_Titulos();
}

bool TF_VenOrcaAcesUsu1::Adiciona_Item_Cancelado(int item, const QString& codigoProduto, const Decimal& valorUnitario,
    const Decimal& quantidade, const QString& descricao)
{
    // The decimal point becomes a comma and the text is padded on the left: "2.5" turns into "2,5"
    // with seven blanks before it, ten characters in all.
    preencher(StringGrid_ItensCanc,
        { QString::number(item), codigoProduto, descricao,
            quantidade.normalizado().toString().replace(QLatin1Char('.'), QLatin1Char(',')).rightJustified(10),
            Formata_Valor_Decimal(valorUnitario.toString().replace(QLatin1Char('.'), QLatin1Char(',')), false)
                .rightJustified(11) });
    Atualiza_Titulos();
    return true;
}

bool TF_VenOrcaAcesUsu1::Adiciona_Item_Preco_Alterado(int item, const QString& codigoProduto,
    const Decimal& valorDigitado, const Decimal& valorTabelaProduto, const QString& descricao)
{
    // The table price goes before the typed one, the reverse of the parameter order, to match the
    // columns "Vr. original" and "Vr. alterado".
    preencher(StringGrid_ItensAltPco,
        { QString::number(item), codigoProduto, descricao, valorTabela(valorTabelaProduto),
            valorTabela(valorDigitado) });
    Atualiza_Titulos();
    return true;
}

void TF_VenOrcaAcesUsu1::Atualiza_Titulos()
{
    // The title row counts too: two rows mean one item or none yet (singular), three rows mean two
    // items (plural).
    Panel_SubTit->setText(StringGrid_ItensCanc->rowCount() < 3 ? QStringLiteral("Ítem do documento cancelado")
                                                               : QStringLiteral("Ítens do documento cancelados"));
    SubTituloValorAlterado->setText(StringGrid_ItensAltPco->rowCount() < 3
            ? QStringLiteral("Ítem do documento com valor unitário alterado")
            : QStringLiteral("Ítens do documento com valor unitário alterado"));
}

PedidoEntrada TF_VenOrcaAcesUsu1::pedido() const
{
    PedidoEntrada p;
    p.tipo = TipoEntrada::Autorizacao;
    p.formulario = objectName();
    p.titulo = windowTitle();
    p.rotulo = Panel_SubTit->text() + QLatin1Char('|') + SubTituloValorAlterado->text();
    for (QTableWidget* grade : { StringGrid_ItensCanc, StringGrid_ItensAltPco }) {
        // Starts at 1 to skip the titles. A cell without an item gives an empty text, so a row
        // keeps its five fields; a grid nobody filled still yields one row, "||||".
        for (int l = 1; l < grade->rowCount(); ++l) {
            QStringList celulas;
            for (int c = 0; c < grade->columnCount(); ++c)
                celulas << (grade->item(l, c) ? grade->item(l, c)->text() : QString());
            p.opcoes << celulas.join(QLatin1Char('|'));
        }
    }
    return p;
}

void TF_VenOrcaAcesUsu1::showEvent(QShowEvent* evento)
{
    FormularioBase::showEvent(evento);
    Atualiza_Titulos();
    // currentRow() is -1 with no selection and 0 on the titles; both become 1, the first data row.
    // If its first cell is empty, the focus goes to the price list instead.
    const int linha = std::max(1, StringGrid_ItensCanc->currentRow());
    const QTableWidgetItem* primeira = StringGrid_ItensCanc->item(linha, 0);
    if (primeira && !primeira->text().isEmpty())
        StringGrid_ItensCanc->setFocus(Qt::OtherFocusReason);
    else
        StringGrid_ItensAltPco->setFocus(Qt::OtherFocusReason);
}

// Answers true for a key dealt with here and false for the rest, which are left to the caller.
bool TF_VenOrcaAcesUsu1::teclasProprias(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F12) {
        accept();
        return true;
    }
    if (evento->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (evento->key() == Qt::Key_F && (evento->modifiers() & Qt::ControlModifier)) {
        Abre_Consulta_Produtos();
        return true;
    }
    return false;
}

} // namespace pellurix
