#pragma once

#include "shared/firebird/Referencia.h"

#include <QByteArray>
#include <firebird/Interface.h>
#include <memory>

namespace pellurix::firebird {

// Interest in one database event (POST_EVENT, delivered when the posting transaction commits), so that a
// workstation waiting for something another one finishes wakes when it is finished instead of at its next look.
// The server answers on a channel of its own: the client library calls back from a thread of its own, which only
// notes the answer; the interest is queued again by the connection's own thread, in esperar().
class EsperaDeEvento {
public:
    // Raises ErroFirebird when the server does not deliver events to this client (e.g. its channel blocked).
    EsperaDeEvento(Firebird::IAttachment* anexo, const QByteArray& nome);
    // The library's thread may still be inside the callback of an answer when a cancel returns, and the library
    // drops its own hold on the callback at the detach without waiting for it; the detach waits for that thread.
    // So the interest is cancelled (cancelar) before the attachment is detached, and the object destroyed after.
    ~EsperaDeEvento();
    EsperaDeEvento(const EsperaDeEvento&) = delete;
    EsperaDeEvento& operator=(const EsperaDeEvento&) = delete;

    // Cancels the interest (a second call does nothing); armar and esperar must not follow.
    void cancelar();
    // Forgets what was posted so far: the next esperar() wakes only for a post made from now on.
    void armar();
    // Waits at most `milissegundos` for a post since armar() or the last esperar() that saw one; true when one came.
    bool esperar(int milissegundos);

private:
    class Retorno;
    // Takes the counts the server answered with as the new base and queues the interest again. True when the
    // answer counted a post beyond the base.
    bool adotarResposta(const QByteArray& resposta);
    void enfileirar();

    Firebird::IAttachment* m_anexo;
    QByteArray m_pedido; // the event block: the name and the count last seen
    Retorno* m_retorno; // reference-counted by itself and the client library
    Referencia<Firebird::IEvents> m_eventos;
    bool m_primeira = true; // the first answer may carry only the count the server already had
};

} // namespace pellurix::firebird
