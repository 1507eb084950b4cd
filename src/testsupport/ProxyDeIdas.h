#pragma once

#include <atomic>
#include <thread>

namespace pellurix::teste {

// A relay on 127.0.0.1 between a client and a server port that counts round trips: each time the client
// speaks again after the server answered (or first) is one trip, however the bytes are cut into packets.
// What a road costs in waits for the server, which no count of statements shows.
class ProxyDeIdas {
public:
    explicit ProxyDeIdas(int portaDoServidor);
    ~ProxyDeIdas();
    ProxyDeIdas(const ProxyDeIdas&) = delete;
    ProxyDeIdas& operator=(const ProxyDeIdas&) = delete;

    int porta() const { return m_porta; } // 0 when it could not listen
    // Trips of every client so far. A call that waits for its answer has been counted when it returns.
    unsigned long long idas() const { return m_idas.load(); }
    // Bytes every client sent so far: requests that travel together in one trip still count here.
    unsigned long long bytesDosClientes() const { return m_bytesDosClientes.load(); }

private:
    void rodar();

    int m_escuta = -1;
    int m_porta = 0;
    int m_portaDoServidor = 0;
    int m_parar[2] = { -1, -1 };
    std::atomic<unsigned long long> m_idas { 0 };
    std::atomic<unsigned long long> m_bytesDosClientes { 0 };
    std::thread m_fio;
};

} // namespace pellurix::teste
