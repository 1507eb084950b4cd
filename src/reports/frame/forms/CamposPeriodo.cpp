/*
 * Builds the period group on one grid row, fills in its default dates and passes each edit to the
 * screen's own validation hook. The widgets belong to their Qt parents; the returned struct only
 * points at them.
 */
#include "reports/frame/forms/CamposPeriodo.h"

#include "platform/Relogio.h"
#include "shared/datas/Datas.h"

#include <QLabel>

namespace pellurix::relatorios {

CamposPeriodo Cria_Campos_Periodo(QWidget* pai, const QString& formato,
    const std::function<void(QWidget*, std::function<bool()>)>& valida)
{
    CamposPeriodo c;
    c.grupo = new QGroupBox(QStringLiteral(" Intervalo "), pai);
    auto* grade = new QGridLayout(c.grupo);
    c.C_DataIni = new QLineEdit(c.grupo);
    c.C_DataIni->setObjectName(QStringLiteral("C_DataIni"));
    c.C_DataFim = new QLineEdit(c.grupo);
    c.C_DataFim->setObjectName(QStringLiteral("C_DataFim"));
    grade->addWidget(new QLabel(QStringLiteral("Data inicial"), c.grupo), 0, 0);
    grade->addWidget(c.C_DataIni, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Data final"), c.grupo), 0, 2);
    grade->addWidget(c.C_DataFim, 0, 3);
    // Read once, so both defaults count from the same day: on 31/07 the period starts on 01/07.
    const QDate hoje = plataforma::hoje();
    c.C_DataIni->setText(hoje.addDays(-30).toString(formato));
    c.C_DataFim->setText(hoje.toString(formato));
    // The pointer is captured by value because the loop variable is gone by the time the check
    // runs.
    for (QLineEdit* data : { c.C_DataIni, c.C_DataFim })
        valida(data, [data] { return Valida_Data(data->text(), false); });
    return c;
}

} // namespace pellurix::relatorios
