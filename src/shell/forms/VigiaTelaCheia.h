#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QWidget;

// Which windows take the whole display from the main window (the order, cash, NF-e ... screens, named by the
// program, since the shell knows no subsystem) and what follows: while one of them is shown and not minimised, the
// main window gives up its menu bar, toolbar and shortcuts; when none is, it has them back. Decided from the windows
// as they stand at each change, never from who opened or kept what (a screen kept hidden for the next sale holds
// nothing).
namespace pellurix {

class VigiaTelaCheia : public QObject {
public:
    // `aplicar` receives whether a document holds the display.
    VigiaTelaCheia(QObject* pai, std::function<void(bool ocupada)> aplicar);
    ~VigiaTelaCheia() override;

    void definirDocumentos(QList<const QMetaObject*> documentos);
    // True when a document is shown now (not minimised).
    bool ocupada() const;
    // The main window as the documents leave it now.
    void atualizar();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool documento(const QWidget& janela) const;

    QList<const QMetaObject*> m_documentos;
    std::function<void(bool)> m_aplicar;
};

} // namespace pellurix
