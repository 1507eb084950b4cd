#pragma once

#include "shared/forms/FormularioBase.h"

#include <QHash>
#include <QString>

class QLineEdit;
class QPushButton;

// "Intervalo de datas": asks for a start and an end date in the compact form the fiscal-printer routines
// take, digits only (ddmmyy, or ddmmyyyy for the printer types that want four-digit years).
namespace pellurix::relatorios {

class TF_DI_DataRel : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_DI_DataRel(int tipoImpressoraFiscal, QWidget* pai = nullptr);

    // The typed digits of an edit ("" when untouched).
    static QString digitos(const QLineEdit* edit);
    // "start|end" after OK.
    QString intervalo() const;

    QLineEdit* C_DataIni = nullptr;
    QLineEdit* C_DataFim = nullptr;
    QPushButton* B_Ok = nullptr;
    QPushButton* B_Cancel = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    // The date check on leaving an edit: false keeps the focus there.
    bool dataAceita(const QLineEdit* edit);
    bool m_anoComQuatro = false;
    QHash<const QLineEdit*, QString> m_conferido; // the text each edit last passed the check with
};

// Shows the dialog modally: "start|end" on OK (both empty: "|"), "" when cancelled.
QString Pergunta_Intervalo_Datas();

} // namespace pellurix::relatorios
