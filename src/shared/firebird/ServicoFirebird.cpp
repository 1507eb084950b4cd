/*
 * Runs a Firebird backup or restore through the engine's service manager and returns the lines the
 * service printed. Each public call fills a start block and hands it to executar, which attaches,
 * starts the action, polls for output until the service has stopped and then detaches. Attaching
 * builds a block of its own with the user and password. Calls that take a Status are followed by
 * verificar, so a failure leaves as an exception instead of a partial list of lines.
 */
#include "shared/firebird/ServicoFirebird.h"

#include "shared/firebird/ClienteFirebird.h"
#include "shared/firebird/Referencia.h"

#include <QThread>
#include <firebird/Interface.h>
#include <ibase.h>

namespace pellurix::firebird {

namespace {

// Wraps the engine's parameter block builder; the insert methods return the object so that calls
// can be chained. The pointer dados gives belongs to the builder, so the object must outlive the
// engine call that reads it.
class Construtor {
public:
    explicit Construtor(unsigned tipo)
    {
        Status st;
        m_b = Referencia<Firebird::IXpbBuilder>(util()->getXpbBuilder(&st, tipo, nullptr, 0));
        st.verificar();
    }
    Construtor& texto(unsigned char marca, const QString& valor)
    {
        Status st;
        m_b->insertString(&st, marca, valor.toUtf8().constData());
        st.verificar();
        return *this;
    }
    Construtor& marca(unsigned char m)
    {
        Status st;
        m_b->insertTag(&st, m);
        st.verificar();
        return *this;
    }
    Construtor& inteiro(unsigned char marca, int valor)
    {
        Status st;
        m_b->insertInt(&st, marca, valor);
        st.verificar();
        return *this;
    }
    unsigned tamanho()
    {
        Status st;
        const unsigned n = m_b->getBufferLength(&st);
        st.verificar();
        return n;
    }
    const unsigned char* dados()
    {
        Status st;
        const unsigned char* d = m_b->getBuffer(&st);
        st.verificar();
        return d;
    }

private:
    Referencia<Firebird::IXpbBuilder> m_b;
};

// An empty user or password is left out of the block rather than sent as an empty text. With the
// server "host/3050" the name becomes "host/3050:service_mgr".
Referencia<Firebird::IService> anexarServico(const ParametrosServico& p)
{
    Construtor spb(Firebird::IXpbBuilder::SPB_ATTACH);
    if (!p.usuario.isEmpty())
        spb.texto(isc_spb_user_name, p.usuario);
    if (!p.senha.isEmpty())
        spb.texto(isc_spb_password, p.senha);
    const QString nome
        = p.servidor.isEmpty() ? QStringLiteral("service_mgr") : p.servidor + QStringLiteral(":service_mgr");
    Referencia<Firebird::IProvider> provedor(mestre()->getDispatcher());
    Status st;
    const unsigned tamanho = spb.tamanho();
    Referencia<Firebird::IService> servico(
        provedor->attachServiceManager(&st, nome.toUtf8().constData(), tamanho, spb.dados()));
    st.verificar();
    return servico;
}

// Whether the service still runs on the attachment.
bool emExecucao(Firebird::IService* servico)
{
    Status st;
    const unsigned char pedido[] = { isc_info_svc_running };
    unsigned char resposta[16] = {};
    servico->query(&st, 0, nullptr, sizeof pedido, pedido, sizeof resposta, resposta);
    st.verificar();
    // The reply is the item byte followed by a four-byte integer; joining the bytes with OR tests
    // it for non-zero without caring about byte order.
    return resposta[0] == isc_info_svc_running && (resposta[1] | resposta[2] | resposta[3] | resposta[4]) != 0;
}

// Starts the action and reads its output to the end; the engine answers the service's failure in the
// status of the query that would read past it. A busy engine may answer an empty line before the end:
// the output ends only once the service has stopped.
QStringList executar(const ParametrosServico& p, Construtor& acao)
{
    Referencia<Firebird::IService> servico = anexarServico(p);
    Status st;
    const unsigned tamanho = acao.tamanho();
    servico->start(&st, tamanho, acao.dados());
    st.verificar();
    QStringList linhas;
    const unsigned char pedido[] = { isc_info_svc_line };
    std::vector<unsigned char> resposta(16384);
    bool parado = false;
    for (;;) {
        servico->query(&st, 0, nullptr, sizeof pedido, pedido, unsigned(resposta.size()), resposta.data());
        st.verificar();
        const unsigned char* c = resposta.data();
        // A line comes as the item byte, a two-byte length with the low byte first, then the text
        // at c + 3. Length bytes 0x2C and 0x01 give 44 + 256 = 300. A reply that opens with
        // another item counts as empty.
        const int n = *c == isc_info_svc_line ? c[1] | (c[2] << 8) : 0;
        if (n == 0) {
            // Once stopped, what it wrote before stopping is still read.
            if (parado)
                break;
            // Once set, parado stays true: the loop goes on reading lines and ends at the next
            // empty answer.
            parado = !emExecucao(servico.get());
            if (!parado)
                QThread::msleep(20);
            continue;
        }
        linhas << QString::fromUtf8(reinterpret_cast<const char*>(c + 3), n).trimmed();
    }
    // A successful detach already releases the interface, so the holder must let go of it without
    // a second release; after a failure it keeps the pointer and verificar throws.
    servico->detach(&st);
    if (!st.falhou())
        servico.soltar();
    st.verificar();
    return linhas;
}

} // namespace

QStringList Backup_Servico(const ParametrosServico& servico, const QString& banco, const QString& arquivo)
{
    Construtor acao(Firebird::IXpbBuilder::SPB_START);
    // The action tag goes first because it decides how the engine reads the tags after it.
    acao.marca(isc_action_svc_backup)
        .texto(isc_spb_dbname, banco)
        .texto(isc_spb_bkp_file, arquivo)
        .marca(isc_spb_verbose);
    return executar(servico, acao);
}

QStringList Restore_Servico(const ParametrosServico& servico, const QString& arquivo, const QString& banco)
{
    Construtor acao(Firebird::IXpbBuilder::SPB_START);
    // With the create option the engine makes a new database and refuses to replace an existing
    // one.
    acao.marca(isc_action_svc_restore)
        .texto(isc_spb_bkp_file, arquivo)
        .texto(isc_spb_dbname, banco)
        .inteiro(isc_spb_options, isc_spb_res_create)
        .marca(isc_spb_verbose);
    return executar(servico, acao);
}

} // namespace pellurix::firebird
