#pragma once

#include "shared/forms/FormularioBase.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

// The small windows of the shell: the splash shown while the program starts, the about window, the exit
// choice and the logoff window of remote installations.
namespace pellurix {

// ---- splash ----

// How long the splash stays, from the marker files in the program folder: none (-1) with
// "nao_chamar_tela_abertura.sim", 6000 ms with "pausar_tela_abertura.sim", else 1000 ms.
int Tempo_Tela_Abertura();
// "Imagens\Pell_Spl.png" of the program folder.
QString Arquivo_Imagem_Splash();
// Waits while the window messages go on being handled (the splash never freezes the screen).
void Espera_Sem_Bloquear(int milissegundos);

class TF_Splash : public QWidget {
    Q_OBJECT
public:
    // Loads the picture; without it the splash draws a built-in one.
    explicit TF_Splash(QWidget* pai = nullptr);
    bool temImagem() const { return m_temImagem; }
    // Esc on the splash asks the program to end.
    bool terminoPedido() const { return m_terminoPedido; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QLabel* m_imagem = nullptr;
    bool m_temImagem = false;
    bool m_terminoPedido = false;
};

// ---- about ----

// Free space of a drive in bytes; nothing when the drive does not exist.
using EspacoUnidade = std::function<std::optional<qint64>(QChar unidade)>;
// "(Drive C) 120 MB (Drive D) 40 MB ": drive C first (0 MB when missing), then D, E and F while they
// exist.
QString Texto_Espaco_Livre(const EspacoUnidade& espaco);
// Free space of a drive as this workstation maps it (the folder standing for the drive).
std::optional<qint64> Espaco_Livre_Unidade(QChar unidade);
// The lines of the "Info" page.
QStringList Linhas_Info_Sobre();

class TF_Sobre : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Sobre(QWidget* pai = nullptr);

    QTabWidget* Pagina = nullptr;
    QListWidget* ListaDados = nullptr;
    QListWidget* ListaInfo = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* BtnOK = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
};

// ---- exit choice ----

// 0 leave the program, 1 log on again, -1 cancelled.
int Escolhe_Saida_Sistema();

// ---- logoff ----

enum class RespostaLogoff {
    Seguro, // blank password: the safe close (the caller logs the session off)
    Tecnico, // the technician's or the reseller's password: the program ends without the logoff
    Invalida, // any other password (told)
};
RespostaLogoff Confere_Senha_Logoff(const QString& digitada);

class TF_Logoff : public FormularioBase {
    Q_OBJECT
public:
    explicit TF_Logoff(QWidget* pai = nullptr);
    void btnOKClick();

    QLineEdit* edSenha = nullptr;
    QPushButton* btnOK = nullptr;

protected:
    bool teclasProprias(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
};

} // namespace pellurix
