/*
 * Lists the PIS/COFINS codes with their descriptions and returns the code of the line chosen. The
 * constructor fills the list and decides the opening line from the current code and the
 * PosicaoCSTPisCofins rule. Escolhe_CST_PisCofins runs the dialog and falls back to the current
 * code when escolhido() gives nothing.
 */
#include "shared/dialogos/TF_NF999_PisCofins.h"

#include "shared/fiscal/TabelasFiscais.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pellurix {

TF_NF999_PisCofins::TF_NF999_PisCofins(const QString& atual, PosicaoCSTPisCofins posicao, QWidget* pai)
    : FormularioBase(QStringLiteral("F_NF999_PisCofins"), QStringLiteral("CONSULTA"), pai)
{
    setWindowTitle(QStringLiteral(u"Situação Tributária do PIS/COFINS"));
    resize(760, 520);
    ListaCST = new QListWidget(this);
    ListaCST->setObjectName(QStringLiteral("ListaCST"));
    const QString codigoAtual = atual.trimmed();
    const bool semCodigo = codigoAtual.isEmpty() && posicao == PosicaoCSTPisCofins::NenhumaOuIsenta;
    const QString procurado = semCodigo ? QStringLiteral("07") : codigoAtual;
    int linha = -1;
    for (const QString& codigo : Codigos_CST_PisCofins()) {
        QString descricao;
        Descricao_CST_PisCofins(codigo, descricao);
        ListaCST->addItem(codigo + QStringLiteral(" - ") + descricao);
        // The item was just appended, so its row is count() - 1; testing linha < 0 keeps the first
        // match.
        if (linha < 0 && !procurado.isEmpty() && codigo == procurado)
            linha = ListaCST->count() - 1;
    }
    if (linha < 0 && posicao == PosicaoCSTPisCofins::PrimeiraLinha)
        linha = 0;
    // An explicit "no line" also keeps the list from taking its first line with the focus.
    ListaCST->setCurrentRow(linha);
    connect(ListaCST, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    BtnOK = new QPushButton(QStringLiteral("&OK - F12"), this);
    BtnCancelar = new QPushButton(QStringLiteral("Cancelar ESC"), this);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListaCST);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
}

// An item can be current without being selected, so both are checked. The code is cut from the
// line text, "07 - ..." giving "07", which relies on two-character codes at the start of each
// line.
QString TF_NF999_PisCofins::escolhido() const
{
    const QListWidgetItem* item = ListaCST->currentItem();
    return item && item->isSelected() ? item->text().left(2) : QString();
}

PedidoEntrada TF_NF999_PisCofins::pedido() const
{
    PedidoEntrada p;
    p.tipo = TipoEntrada::Escolha;
    p.formulario = objectName();
    p.titulo = windowTitle();
    for (int i = 0; i < ListaCST->count(); ++i)
        p.opcoes << ListaCST->item(i)->text();
    p.indice = ListaCST->currentRow();
    return p;
}

void TF_NF999_PisCofins::escolherOpcao(int indice)
{
    ListaCST->setCurrentRow(indice);
}

// Returning true marks the key as handled. Enter and F12 accept even with no line selected;
// Escolhe_CST_PisCofins deals with that case.
bool TF_NF999_PisCofins::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F12:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return true;
    default:
        return false;
    }
}

// cst is not cleared first, so a caller may pass the same variable as atual and cst without losing
// the current code.
void Escolhe_CST_PisCofins(const QString& atual, QString& cst, PosicaoCSTPisCofins posicao)
{
    TF_NF999_PisCofins dialogo(atual, posicao);
    const QString escolhido = Executa_Dialogo(dialogo) == QDialog::Accepted ? dialogo.escolhido() : QString();
    // Confirming without a line chosen is no choice: the current code stays.
    cst = escolhido.isEmpty() ? atual : escolhido;
}

} // namespace pellurix
