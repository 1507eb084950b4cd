#pragma once

#include "shared/core/Sessao.h"
#include "shared/forms/FormularioBase.h"
#include "shell/acessos/EditorAcessos.h"

#include <QList>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace pellurix {

// Code of the user whose rights the rights editor shows; its opener sets it.
struct AlvoAcessos {
    QString sUsuarioAcessos;
};
inline AlvoAcessos& alvoAcessos()
{
    return estadoDaSessao<AlvoAcessos>();
}

// The rights editor (F_Acessos): the grants of the user named by sUsuarioAcessos, ticked in 51 lists
// over five pages, his status, the import of another user's ticks and the enable toggle. Nothing is
// written before "Confirmar F12".
class TF_Acessos : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Acessos(QWidget* pai = nullptr);

    // Builds the lists from the catalogue and loads the ticks of the edited user.
    void Gera_Acessos();
    // Loads the ticks of a user into the lists (the edited user stays the same). True.
    bool Carrega_Acessos(int usuario);
    // The toggle: unticks everything when the caption says "Desabilitar", otherwise ticks everything.
    bool Marca_Tudo();
    void Habilita_Controles(bool habilitar);
    void BtnOKClick();
    void BtnImportarClick();

    int usuario() const { return m_usuario; }
    // The lists as ticked on the screen.
    QList<ListaAcessos> listas() const;
    QListWidget* lista(const QString& nome) const;

    QLabel* P_NomeUsuario = nullptr;
    QComboBox* RgStatus = nullptr;
    QTabWidget* PaginaControle1 = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancelar = nullptr;
    QPushButton* BtnImportar = nullptr;
    QPushButton* BtnHabilitar = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void mostrar(const QList<ListaAcessos>& listas);

    int m_usuario = 0;
    bool m_gerado = false;
    QList<ListaAcessos> m_modelo;
    QList<QListWidget*> m_widgets;
};

} // namespace pellurix
