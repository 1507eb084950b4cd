#pragma once

#include "shared/mensagens/Dialogos.h"

#include <QDate>
#include <QStringList>
#include <optional>

// What a road types in the program's input dialogs (a closing date, a settlement date): the texts in order, each
// typed and confirmed; a dialog that finds nothing left to type is cancelled, as a user who gives up. And, when the
// road names them, the passwords another user types in the authorisation dialog, each confirmed as its F12 does (the
// program's own check of the password, its rights and its discount limit), a refused one leaving the dialog open for
// the next. The dialogs the workstation had are back when the road's typing ends.
namespace pellurix::passeio {

// A date as the screens show it and a user types it ("dd/mm/aaaa").
QString dataNaTela(const QDate& data);

class Digitacao {
public:
    // `senhas`: none, the workstation's own authorisation dialog; an empty list, a dialog the user cancels.
    explicit Digitacao(QStringList textos, std::optional<QStringList> senhas = std::nullopt);
    ~Digitacao();
    Digitacao(const Digitacao&) = delete;
    Digitacao& operator=(const Digitacao&) = delete;

private:
    JanelasDialogos m_anteriores;
    QStringList m_textos;
    QStringList m_senhas;
};

} // namespace pellurix::passeio
