/*
 * Builds the grid and its model for the order consultations and handles the two things their forms
 * do with it, finding the current row and moving to another. A row number here is a position in
 * the shown order, valid until the model is sorted or filled again. It also reads the typed
 * period, giving both dates or nothing.
 */
#include "sales/consultation/forms/ControlesConsultaVendas.h"

#include "sales/consultation/forms/ModeloConsultaVendas.h"
#include "shared/core/Sessao.h"
#include "shared/datas/Datas.h"
#include "shared/forms/Componentes.h"

#include <QHeaderView>
#include <QLineEdit>

namespace pellurix {

GradeConsultaVendas criarGradeConsultaVendas(QWidget* dono, std::function<bool(int chave)> marcada, int alturaLinha)
{
    GradeConsultaVendas g;
    g.modelo = new ModeloConsultaVendas(dono);
    g.modelo->definirMarcacao(std::move(marcada));
    g.modelo->definirFilialLogada(sessao().iCodigoFilial);
    g.grade = new TGrade3D(dono);
    g.grade->setObjectName(QStringLiteral("DBGridConsultar"));
    g.grade->setModel(g.modelo);
    g.grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g.grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    g.grade->setSelectionMode(QAbstractItemView::SingleSelection);
    g.grade->verticalHeader()->setDefaultSectionSize(alturaLinha);
    g.grade->verticalHeader()->hide();
    return g;
}

int linhaAtual(const GradeConsultaVendas& g)
{
    const QModelIndex atual = g.grade->currentIndex();
    return atual.isValid() && atual.row() < g.modelo->quantidade() ? atual.row() : -1;
}

void irParaLinha(const GradeConsultaVendas& g, int linha)
{
    // Callers may pass quantidade() - 1 without testing for an empty list: 0 - 1 is -1 and returns
    // here.
    if (linha < 0 || linha >= g.modelo->quantidade())
        return;
    const QModelIndex indice = g.modelo->index(linha, 1);
    g.grade->setCurrentIndex(indice);
    g.grade->scrollTo(indice);
}

std::optional<PeriodoDigitado> periodoDigitado(QLineEdit* inicial, const QLineEdit* final)
{
    // Both fields are read before either is judged, so one bad date discards the pair.
    const std::optional<QDate> inicio = lerData(inicial->text().trimmed());
    const std::optional<QDate> fim = lerData(final->text().trimmed());
    if (!inicio || !fim) {
        inicial->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    return PeriodoDigitado { *inicio, *fim };
}

} // namespace pellurix
