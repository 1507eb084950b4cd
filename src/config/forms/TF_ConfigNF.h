#pragma once

#include "config/LayoutNotaFiscal.h"
#include "shared/forms/FormularioBase.h"

#include <QHash>

class QCheckBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace pellurix {

// "Configurar Nota Fiscal": the printed invoice's 105 fields (print, line, column) on three pages and the
// product code's printed size. "Confirmar F12" saves every key at once; "Cancelar ESC" writes nothing.
class TF_ConfigNF : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_ConfigNF(QWidget* pai = nullptr);

    // The controls of a field ("Numero_NF").
    QCheckBox* imprime(const QString& campo) const { return m_imprime.value(campo); }
    QLineEdit* linha(const QString& campo) const { return m_linha.value(campo); }
    QLineEdit* coluna(const QString& campo) const { return m_coluna.value(campo); }

    // The layout as the screen shows it.
    LayoutNF layout() const;
    // "Confirmar F12": saves and closes; a failed save says so once and keeps the screen open.
    void sSpeedButton2Click();

    QTabWidget* Pagina = nullptr;
    QSpinBox* SE_TamanhoCodigo = nullptr;
    QCheckBox* C_ServicosAgrupProdutos = nullptr;

private:
    void mostrar(const LayoutNF& layout);

    QHash<QString, QCheckBox*> m_imprime;
    QHash<QString, QLineEdit*> m_linha;
    QHash<QString, QLineEdit*> m_coluna;
};

} // namespace pellurix
