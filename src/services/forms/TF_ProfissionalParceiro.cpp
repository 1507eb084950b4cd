/*
 * Lays out a modal summary of a service order from figures the caller has already worked out. The
 * constructor turns each amount into a caption and value pair in a two-column grid, then adds the
 * cash date and the two answers below it. confirmar runs the window and, once it is accepted,
 * copies the date back to the caller. Buttons and keys both end in accept or reject, so the dialog
 * result is the one answer the caller gets.
 */
#include "services/forms/TF_ProfissionalParceiro.h"

#include "shared/forms/MascaraCampo.h"
#include "shared/numeros/FormatoNumero.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pellurix {

namespace {
QString textoReaisOS(const Decimal& valor)
{
    return QStringLiteral("R$ ") + formatarComMascara(valor, QStringLiteral("#,##0.00"));
}

// Two labels of a summary line; a line without commission is painted dark red.
void linhaResumo(QGridLayout* grade, const QString& rotulo, const QString& valor, bool destaque, const QString& nome)
{
    // Using the present row count as the index appends below what is already laid, so the order of
    // the calls is the order on screen.
    const int linha = grade->rowCount();
    auto* esquerda = new QLabel(rotulo);
    auto* direita = new QLabel(valor);
    // The object name goes on the value label, so an amount can be found by name while its caption
    // stays anonymous.
    direita->setObjectName(nome);
    direita->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (destaque) {
        esquerda->setStyleSheet(QStringLiteral("color: #b70000;"));
        direita->setStyleSheet(QStringLiteral("color: #b70000;"));
    }
    grade->addWidget(esquerda, linha, 0);
    grade->addWidget(direita, linha, 1);
}
} // namespace

TF_ProfissionalParceiro::TF_ProfissionalParceiro(
    const ResumoParceiroOS& resumo, const TotaisOS& totais, bool dataEditavel, const QDate& data, QWidget* pai)
    : FormularioBase(QStringLiteral("F_ProfissionalParceiro"), QStringLiteral("CADASTRO"), pai)
{
    setWindowTitle(QStringLiteral("Profissional Parceiro (F_ProfissionalParceiro)"));
    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Resumo da OS ") + resumo.numero);
    titulo->setObjectName(QStringLiteral("lbOS"));
    layout->addWidget(titulo);
    auto* grade = new QGridLayout;
    linhaResumo(
        grade, QStringLiteral("Total de Produtos:"), textoReaisOS(totais.pecas), false, QStringLiteral("lbProdutos"));
    linhaResumo(grade, QStringLiteral("Total de Serviços:"), textoReaisOS(totais.servicos), false,
        QStringLiteral("lbServicos"));
    linhaResumo(grade, QStringLiteral("Total Serviços do Salão:"), textoReaisOS(resumo.totalSalao), false,
        QStringLiteral("lbTotalSalao"));
    // Numbering starts at 1 and follows the order of resumo.linhas: the first technician's value
    // is lbTotal1, the second's lbTotal2.
    int n = 1;
    for (const LinhaParceiroOS& linha : resumo.linhas)
        linhaResumo(
            grade, linha.rotulo, textoReaisOS(linha.valor), linha.semComissao, QStringLiteral("lbTotal%1").arg(n++));
    linhaResumo(
        grade, QStringLiteral("Total da OS:"), textoReaisOS(totais.liquido), false, QStringLiteral("lbTotalOS"));
    auto* conteudo = new QWidget;
    conteudo->setLayout(grade);
    auto* rolagem = new QScrollArea;
    rolagem->setWidget(conteudo);
    // Lets the content follow the width of the scroll area; otherwise the grid would keep its own
    // size hint and the amounts would not reach the right edge.
    rolagem->setWidgetResizable(true);
    layout->addWidget(rolagem);
    if (resumo.linhas.isEmpty())
        layout->addWidget(new QLabel(QStringLiteral("Atenção: Não há Profissionais Parceiros Informados nesta OS")));
    auto* caixa = new QHBoxLayout;
    caixa->addWidget(new QLabel(QStringLiteral("Data para o Caixa:")));
    edDtCaixa = new QLineEdit;
    edDtCaixa->setObjectName(QStringLiteral("edDtCaixa"));
    // The mask comes before the text, and the text uses the same dd/MM/yyyy pattern that confirmar
    // parses: 5 March 2024 is shown as 05/03/2024.
    Definir_Mascara(edDtCaixa, QStringLiteral("99/99/9999"));
    edDtCaixa->setText(data.toString(QStringLiteral("dd/MM/yyyy")));
    edDtCaixa->setReadOnly(!dataEditavel);
    caixa->addWidget(edDtCaixa);
    layout->addLayout(caixa);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(new QLabel(QStringLiteral("Confirmar?")));
    btnOK = new QPushButton(QStringLiteral("Sim (F12)"));
    btnNao = new QPushButton(QStringLiteral("Não (Esc)"));
    botoes->addWidget(btnOK);
    botoes->addWidget(btnNao);
    layout->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnNao, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns true for a key it has dealt with and false for the rest.
bool TF_ProfissionalParceiro::teclasProprias(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F12:
        accept();
        return true;
    case Qt::Key_Escape:
    case Qt::Key_F9:
        reject();
        return true;
    default:
        return false;
    }
}

bool TF_ProfissionalParceiro::confirmar(
    const ResumoParceiroOS& resumo, const TotaisOS& totais, bool dataEditavel, QDate& data)
{
    TF_ProfissionalParceiro janela(resumo, totais, dataEditavel, data);
    if (janela.exec() != QDialog::Accepted)
        return false;
    // When the date was locked the caller's variable is left untouched, and a refusal returns
    // before reaching this point.
    if (dataEditavel)
        data = QDate::fromString(janela.edDtCaixa->text(), QStringLiteral("dd/MM/yyyy"));
    return true;
}

} // namespace pellurix
