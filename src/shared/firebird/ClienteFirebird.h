#pragma once

#include "shared/core/Erros.h"

#include <firebird/Interface.h>
#include <vector>

namespace pellurix::firebird {

// A failure reported by Firebird's client library: its text and the error codes of its status.
class ErroFirebird : public ErroBanco {
public:
    ErroFirebird(const QString& texto, std::vector<intptr_t> codigos);
    const std::vector<intptr_t>& codigos() const { return m_codigos; }
    bool tem(intptr_t codigo) const;
    // The row is held by another transaction (no wait, or the lock time-out ran out).
    bool conflitoDeBloqueio() const;
    // The server or the network did not answer (as opposed to a refusal: wrong path, file or password).
    bool semResposta() const;
    // The database itself is shut down (by its administrator, or a restore not yet brought online).
    bool bancoDesligado() const;

private:
    std::vector<intptr_t> m_codigos;
};

Firebird::IMaster* mestre();
Firebird::IUtil* util();

// The status of a sequence of calls into the client library (passed as &status to each call).
// verificar() raises ErroFirebird when the last call failed, and clears the status for the next one.
class Status : public Firebird::CheckStatusWrapper {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    bool falhou() const;
    void verificar();
    // The error of the last call as an exception (the status is cleared).
    ErroFirebird erro();
};

} // namespace pellurix::firebird
