#pragma once

#include "shared/mensagens/Dialogos.h"

#include <QDate>
#include <QStringList>

// What a road types in the program's input dialogs (a closing date, a settlement date): the texts in order, each
// typed and confirmed; a dialog that finds nothing left to type is cancelled, as a user who gives up. The dialogs
// the workstation had are back when the road's typing ends.
namespace pellurix::passeio {

// A date as the screens show it and a user types it ("dd/mm/aaaa").
QString dataNaTela(const QDate& data);

class Digitacao {
public:
    explicit Digitacao(QStringList textos);
    ~Digitacao();
    Digitacao(const Digitacao&) = delete;
    Digitacao& operator=(const Digitacao&) = delete;

private:
    JanelasDialogos m_anteriores;
    QStringList m_textos;
};

} // namespace pellurix::passeio
