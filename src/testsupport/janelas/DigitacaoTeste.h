#pragma once

#include "shared/mensagens/MensagensRoteirizadas.h"

#include <QStringList>
#include <initializer_list>
#include <memory>

class QLineEdit;
class QWidget;

namespace pellurix {

// What a user may type into a search or code field that no column expects: longer than the columns,
// accented, with quotes, with the LIKE wildcards, a punctuated CNPJ.
const QStringList& textosDigitados();

// Types the text into the field as one edit of the user (the field's length limit and mask apply, as to
// keys), replacing what it held.
void editarComoUsuario(QLineEdit& campo, const QString& texto);

// Types the text into the field, then Enter, then leaves the field; a field the screen does not show gets
// the text and its exit.
void digitarNoCampo(QLineEdit& campo, const QString& texto);

// Clicks the window's filter buttons ("Filtrar"), which run the search of what was typed.
void acionarFiltros(QWidget& janela);

// Every field of the window that takes typing (enabled, not read-only), as they are now.
QList<QLineEdit*> camposDigitaveis(QWidget& janela);

// A message box that answers every box as its user would close it (a question "Não", else its first button)
// and records them: typing into a screen meets the screen's own complaints, which are not failures.
class MensagensLivres : public MensagensRoteirizadas {
public:
    int respostaPergunta = RespNao; // what a yes/no question gets
    int exibir(const PedidoMensagem& pedido) override;
    void exibirSimples(const QString& texto) override;
    void exibirAndamento(const QString& titulo, const QString& texto) override;
};

// The recorded messages that tell a failure of the database (a refused statement, a truncation).
QStringList falhasDeBanco(const MensagensRoteirizadas& mensagens);

// While it lives, any modal window other than `tela` that the typing opens is closed with Esc (Cancel).
class FechaDialogos {
public:
    explicit FechaDialogos(QWidget* tela);
    ~FechaDialogos();
    FechaDialogos(const FechaDialogos&) = delete;
    FechaDialogos& operator=(const FechaDialogos&) = delete;
    int fechados() const;

private:
    struct Dados;
    std::unique_ptr<Dados> m_dados;
};

// Opens each registered look-up for real and types every text into each of its fields, with each search
// option chosen in turn; closes it with Cancel. Nothing may raise or tell a database failure.
void esperarConsultasAceitamTextos(std::initializer_list<const char*> formularios, MensagensRoteirizadas& mensagens);

} // namespace pellurix
