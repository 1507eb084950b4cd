/*
 * Turns the status that Firebird's client library fills in into C++ exceptions. A call writes to a
 * Status; verificar() or erro() then reads its text and codes into an ErroFirebird, which answers
 * questions about conflicts or a lost server by searching those codes. The master and utility
 * interfaces are fetched once and shared.
 */
#include "shared/firebird/ClienteFirebird.h"

#include "shared/core/Win1252.h"

#include <algorithm>
#include <ibase.h>

namespace pellurix::firebird {

ErroFirebird::ErroFirebird(const QString& texto, std::vector<intptr_t> codigos)
    : ErroBanco(texto)
    , m_codigos(std::move(codigos))
{
}

bool ErroFirebird::tem(intptr_t codigo) const
{
    return std::find(m_codigos.begin(), m_codigos.end(), codigo) != m_codigos.end();
}

bool ErroFirebird::conflitoDeBloqueio() const
{
    return tem(isc_lock_conflict) || tem(isc_lock_timeout) || tem(isc_update_conflict) || tem(isc_deadlock);
}

bool ErroFirebird::semResposta() const
{
    for (const intptr_t c : { isc_network_error, isc_net_connect_err, isc_net_connect_listen_err, isc_net_read_err,
             isc_net_write_err, isc_net_lookup_err, isc_net_init_error, isc_conn_lost, isc_lost_db_connection,
             isc_connect_reject, isc_unavailable, isc_shutdown, isc_att_shutdown, isc_net_server_shutdown,
             isc_net_event_connect_timeout }) {
        if (tem(c))
            return true;
    }
    return false;
}

bool ErroFirebird::bancoDesligado() const
{
    return tem(isc_shutdown);
}

Firebird::IMaster* mestre()
{
    static Firebird::IMaster* const m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util()
{
    static Firebird::IUtil* const u = mestre()->getUtilInterface();
    return u;
}

Status::Status()
    : Firebird::CheckStatusWrapper(mestre()->getStatus())
{
}

Status::~Status()
{
    dispose(); // the status this wraps
}

bool Status::falhou() const
{
    return (getState() & Firebird::IStatus::STATE_ERRORS) != 0;
}

void Status::verificar()
{
    if (falhou())
        throw erro();
}

ErroFirebird Status::erro()
{
    char texto[2048] = {};
    // The buffer starts zeroed and its last byte is held back, so the text is terminated even when
    // it is cut.
    util()->formatStatus(texto, sizeof texto - 1, this);
    std::vector<intptr_t> codigos;
    const intptr_t* v = getErrors();
    while (v && *v != isc_arg_end) {
        if (v[0] == isc_arg_gds)
            codigos.push_back(v[1]);
        // An entry is a tag and one value, except a counted string, which is a tag, a length and a
        // pointer; stepping by 2 there would read the pointer as a tag.
        v += v[0] == isc_arg_cstring ? 3 : 2;
    }
    // Cleared only now, because the text and the codes are both read from this status.
    clearException();
    // The server writes its texts (names, values) in the connection's character set.
    return ErroFirebird(deWin1252(QByteArray(texto)).trimmed(), std::move(codigos));
}

} // namespace pellurix::firebird
