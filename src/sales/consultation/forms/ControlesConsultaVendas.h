#pragma once

// What the desktop and the tablet order consultations share: the grid over the rows, the typed period.
#include <QDate>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace pellurix {

class ModeloConsultaVendas;
class TGrade3D;

struct GradeConsultaVendas {
    ModeloConsultaVendas* modelo = nullptr;
    TGrade3D* grade = nullptr;
};

// A read-only grid of whole rows, one chosen at a time, over a new model that asks `marcada` whether a key is
// marked; both owned by `dono`.
GradeConsultaVendas criarGradeConsultaVendas(QWidget* dono, std::function<bool(int chave)> marcada, int alturaLinha);

// The grid's current row; -1 when none.
int linhaAtual(const GradeConsultaVendas& g);

// Makes a row current and shows it; a row out of the list is ignored.
void irParaLinha(const GradeConsultaVendas& g, int linha);

struct PeriodoDigitado {
    QDate inicio;
    QDate fim;
};

// The period typed in two date fields; none, and the focus on the first, when either is not a date.
std::optional<PeriodoDigitado> periodoDigitado(QLineEdit* inicial, const QLineEdit* final);

// The typed period into a filter of the order lists (local, tablet or remote); false as above.
template <typename Filtro> bool lerPeriodo(Filtro& filtro, QLineEdit* inicial, const QLineEdit* final)
{
    const std::optional<PeriodoDigitado> periodo = periodoDigitado(inicial, final);
    if (!periodo)
        return false;
    filtro.inicio = periodo->inicio;
    filtro.fim = periodo->fim;
    return true;
}

} // namespace pellurix
