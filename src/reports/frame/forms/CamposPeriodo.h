#pragma once

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <functional>

// The " Intervalo " group of the report screens that ask for a period: start and end date edits, each checked on
// leaving it.
namespace pellurix::relatorios {

struct CamposPeriodo {
    QGroupBox* grupo = nullptr;
    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
};

// `formato`: how the defaults are written ("dd/MM/yy" or "dd/MM/yyyy"); today minus 30 days and today.
// `valida`: how the screen checks a date edit (the form's validarAoEnter).
CamposPeriodo Cria_Campos_Periodo(QWidget* pai, const QString& formato,
    const std::function<void(QWidget*, std::function<bool()>)>& valida);

} // namespace pellurix::relatorios
