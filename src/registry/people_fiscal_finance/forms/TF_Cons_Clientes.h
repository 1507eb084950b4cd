#pragma once

#include "shared/core/Decimal.h"
#include "shared/forms/TF_ConsultaCadastro.h"

#include <QHash>

class QCheckBox;
class QLabel;

// The client look-up: every change of the search text (from 3 characters) asks the database for the
// clients whose chosen column contains it; Filtrar narrows to names or documents beginning with it and to
// active clients. The current client's overdue amount and state are shown under the list, and clients
// that are deactivated or owe are drawn in red.
namespace pellurix {

class TF_Cons_Clientes : public TF_ConsultaCadastro {
    Q_OBJECT
public:
    explicit TF_Cons_Clientes(QWidget* pai = nullptr);
    ~TF_Cons_Clientes() override;

    void BtnFiltrarClick();
    // The overdue amount of a client, read once per client while the look-up is open.
    Decimal atraso(const QString& codigo);

    QCheckBox* C_Parcial = nullptr;
    QCheckBox* C_Desativado = nullptr;
    QLabel* lbStatusDividaCli = nullptr;
    QLabel* lbClienteBloqueado = nullptr;

protected:
    void buscar(bool forcar) override;
    void aoMoverLinha() override;
    bool teclasProprias(QKeyEvent* evento) override;
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    int coluna() const;

    QString m_ordem;
    QHash<QString, Decimal> m_atrasos;
    bool m_mostrada = false;
};

} // namespace pellurix
