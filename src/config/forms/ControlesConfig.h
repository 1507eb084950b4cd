#pragma once

#include "config/CamposConfig.h"

#include <QHash>
#include <QString>

class QTabWidget;
class QWidget;

// The controls of the configuration screen, built from the declared fields: one page per tab, inner
// tabs or groups inside it, each control named as declared. The values travel as text (CamposConfig.h).
namespace pellurix {

class ControlesConfig {
public:
    // Builds the tabs in the given order into the page control; fields of other tabs get their own page.
    void construir(QTabWidget* pagina, const QStringList& abas, const QHash<QString, QStringList>& abasInternas);

    QWidget* controle(const QString& nome) const { return m_controles.value(nome); }
    template <class T> T* controle(const QString& nome) const { return qobject_cast<T*>(controle(nome)); }
    QWidget* pagina(const QString& aba) const { return m_paginas.value(aba); }

    // The shown values into the controls and back.
    void mostrar(const ValoresTela& tela);
    void ler(ValoresTela& tela) const;

    // The control's shown value.
    QString valor(const QString& nome) const;
    void definir(const QString& nome, const QString& valor);

private:
    QWidget* criar(const CampoConfig& campo, QWidget* pai);

    QHash<QString, QWidget*> m_controles;
    QHash<QString, QWidget*> m_paginas;
};

} // namespace pellurix
