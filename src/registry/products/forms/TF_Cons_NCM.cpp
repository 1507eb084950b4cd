/*
 * Puts the NCM's own search in place of the shared look-up's and shows the full description of the
 * current code under the list. The search text and the ids of the two option groups go to
 * Passo_Busca_NCM, and the step it returns is run by the base class. After a search, and when the
 * row moves, aoMoverLinha refills the description. The function keys click the same radio buttons
 * as the mouse, so both take one path.
 */
#include "registry/products/forms/TF_Cons_NCM.h"

#include "registry/products/NCM.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pellurix {

namespace {
DefinicaoConsultaCadastro definicaoConsultaNCM()
{
    DefinicaoConsultaCadastro d;
    d.nome = QStringLiteral("F_Cons_NCM");
    d.titulo = QStringLiteral("Consultar NCM");
    // Nothing is listed until the first search.
    d.sql = QStringLiteral(" select n.* from NCM n where n.cod_ncm = '' ");
    d.colunas = { { QStringLiteral("COD_NCM"), QStringLiteral("COD_NCM") },
        { QStringLiteral("DESCRICAO"), QStringLiteral("Descrição Abreviada do NCM") } };
    d.prefixo = QStringLiteral("TabNCM_Codigos");
    d.busca.regra = RegraBusca::ContemNaLista; // unused: the search is the NCM's own
    d.abreAoMostrar = true;
    return d;
}

// Builds a titled box of radio buttons whose ids are their positions in the list, with the first
// one checked. Those ids are what buscar passes on and what the function keys name, so reordering
// the options changes the meaning of both.
QButtonGroup* grupoDeOpcoes(QWidget* pai, QHBoxLayout* linha, const QString& titulo, const QStringList& opcoes)
{
    auto* caixa = new QGroupBox(titulo, pai);
    auto* dentro = new QVBoxLayout(caixa);
    auto* grupo = new QButtonGroup(pai);
    for (int i = 0; i < opcoes.size(); ++i) {
        auto* opcao = new QRadioButton(opcoes[i], caixa);
        opcao->setChecked(i == 0);
        // The options take no focus, so typing stays in the search field after a click.
        opcao->setFocusPolicy(Qt::NoFocus);
        grupo->addButton(opcao, i);
        dentro->addWidget(opcao);
    }
    linha->addWidget(caixa);
    return grupo;
}
} // namespace

TF_Cons_NCM::TF_Cons_NCM(QWidget* pai)
    : TF_ConsultaCadastro(definicaoConsultaNCM(), pai)
{
    M_DescricaoCompleta_NCM = new QPlainTextEdit(this);
    M_DescricaoCompleta_NCM->setObjectName(QStringLiteral("M_DescricaoCompleta_NCM"));
    M_DescricaoCompleta_NCM->setReadOnly(true);
    M_DescricaoCompleta_NCM->setFont(QFont(QStringLiteral("Courier New"), 9));
    M_DescricaoCompleta_NCM->setFocusPolicy(Qt::NoFocus);
    M_DescricaoCompleta_NCM->setMaximumHeight(140);
    corpo()->addWidget(M_DescricaoCompleta_NCM);
    auto* linha = new QHBoxLayout;
    C_Ordenar = grupoDeOpcoes(this, linha, QStringLiteral(" Ordenar pelo seguinte campo "),
        { QStringLiteral("Descrição - F3"), QStringLiteral("Código NCM - F4") });
    C_Consultar = grupoDeOpcoes(this, linha, QStringLiteral(" Consultar pelo campo: "),
        { QStringLiteral("Dinâmico - F5"), QStringLiteral("Descrição - F6"), QStringLiteral("Código NCM - F8") });
    auto* filtrar = new QPushButton(QStringLiteral("Filtrar F7"), this);
    filtrar->setFocusPolicy(Qt::NoFocus);
    linha->addWidget(filtrar);
    corpo()->addLayout(linha);
    B_Ok->setText(QStringLiteral("OK Enter"));
    connect(filtrar, &QPushButton::clicked, this, &TF_Cons_NCM::Filtra);
    // A new order is applied at once by searching again, but with a blank field there is nothing
    // to reorder. idClicked comes from clicks, not from the setChecked call made while the group
    // is built.
    connect(C_Ordenar, &QButtonGroup::idClicked, this, [this] {
        if (!Edit_Consultar_Grid->text().trimmed().isEmpty())
            buscar(true);
        Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason);
    });
    connect(
        C_Consultar, &QButtonGroup::idClicked, this, [this] { Edit_Consultar_Grid->setFocus(Qt::OtherFocusReason); });
}

void TF_Cons_NCM::Filtra()
{
    buscar(true);
}

void TF_Cons_NCM::buscar(bool forcar)
{
    executarPasso(
        Passo_Busca_NCM(Edit_Consultar_Grid->text(), C_Consultar->checkedId(), C_Ordenar->checkedId(), forcar));
    // The current row may be a different code after the search, or there may be none, so the
    // description is refreshed here.
    aoMoverLinha();
}

void TF_Cons_NCM::aoMoverLinha()
{
    const int linha = linhaAtual();
    if (linha < 0) {
        M_DescricaoCompleta_NCM->clear();
        return;
    }
    M_DescricaoCompleta_NCM->setPlainText(Arvore_NCM(
        modelo().texto(linha, QStringLiteral("COD_NCM")), modelo().texto(linha, QStringLiteral("DESCRICAO"))));
}

bool TF_Cons_NCM::teclasProprias(QKeyEvent* evento)
{
    // click() is used instead of setChecked because the handlers connected to idClicked have to
    // run: F4 must reorder the list just as the mouse does.
    const auto escolher = [](QButtonGroup* grupo, int id) { grupo->button(id)->click(); };
    switch (evento->key()) {
    case Qt::Key_F3:
        escolher(C_Ordenar, 0);
        return true;
    case Qt::Key_F4:
        escolher(C_Ordenar, 1);
        return true;
    case Qt::Key_F5:
        escolher(C_Consultar, 0);
        return true;
    case Qt::Key_F6:
        escolher(C_Consultar, 1);
        return true;
    case Qt::Key_F8:
        escolher(C_Consultar, 2);
        return true;
    case Qt::Key_F7:
        Filtra();
        return true;
    default:
        return TF_ConsultaCadastro::teclasProprias(evento);
    }
}

} // namespace pellurix
