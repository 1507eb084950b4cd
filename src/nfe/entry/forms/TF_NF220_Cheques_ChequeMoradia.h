#pragma once

#include "shared/forms/FormularioBase.h"

#include <QList>

class QLineEdit;

// The housing-programme cheques of an NF ("Cheque Moradia"): twenty number fields; "Gravar" keeps the
// filled ones as one list, "Cancelar" (confirmed) leaves the NF's list as it was. Both NF-e screens open it
// when the nature of operation asks for the cheques.
namespace pellurix {

class TF_NF220_Cheques_ChequeMoradia : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_NF220_Cheques_ChequeMoradia(QWidget* pai = nullptr);

    // The NF's list into the fields; false when it held more numbers than fields (the first ones shown).
    bool Carrega_Cheques(const QString& lista);
    // The list after "Gravar" ("123|456").
    QString sCheques;

    // Opens the dialog over the NF's list; the new list after "Gravar", the old one otherwise.
    static QString Pede_Cheques(const QString& lista, QWidget* pai);

protected:
    bool teclasProprias(QKeyEvent* evento) override;

private:
    void gravar();
    void cancelar();
    QList<QLineEdit*> m_cheques;
};

} // namespace pellurix
