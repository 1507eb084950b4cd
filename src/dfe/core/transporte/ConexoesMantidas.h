#pragma once

#include <QByteArray>
#include <chrono>
#include <memory>
#include <mutex>
#include <openssl/types.h>
#include <vector>

typedef void CURL;

namespace pellurix::dfe {

// A libcurl handle and the connections it keeps open.
class ManejoCurl {
public:
    ManejoCurl();
    ~ManejoCurl();
    ManejoCurl(const ManejoCurl&) = delete;
    ManejoCurl& operator=(const ManejoCurl&) = delete;
    CURL* h() const { return m_h; }

private:
    CURL* m_h;
};

// Everything that decides a TLS session: a kept connection serves only an exchange equal in all of it.
struct ChaveDaConexao {
    // Digest of the client certificate, its key and chain, the minimum TLS version, the proxy and its
    // credentials, scheme, host and port (a digest, so no key or password is kept in the clear for this).
    QByteArray identidade;
    // The trusted authorities the connection was checked against; read again when their bytes change, and
    // then a new store is a new key.
    std::shared_ptr<X509_STORE> autoridades;
    bool operator==(const ChaveDaConexao&) const = default;
};

// The process's handles with a connection kept after their exchange, so that consecutive exchanges with the
// same server and the same certificate skip a new TCP connection and TLS handshake. A handle serves one
// exchange at a time (taken, then given back); one idle longer than the idle age is closed, never reused.
class ConexoesMantidas {
public:
    // Under the shortest keep-alive of the usual servers (5 s), so a server closing an idle connection does not
    // meet a request on its way; consecutive sends of a busy moment still come well within it.
    static constexpr std::chrono::milliseconds kIdadeOciosaPadrao { 3000 };

    static ConexoesMantidas& doProcesso();

    // A handle whose connection was made under this key and used less than the idle age ago, or a new one.
    std::unique_ptr<ManejoCurl> tomar(const ChaveDaConexao& chave);
    // Kept for the next exchange under the same key (only after an exchange that ended well).
    void devolver(const ChaveDaConexao& chave, std::unique_ptr<ManejoCurl> manejo);
    std::chrono::milliseconds idadeOciosa() const;
    void definirIdadeOciosa(std::chrono::milliseconds idade);
    // Closes every kept connection.
    void esvaziar();

private:
    struct Guardado {
        ChaveDaConexao chave;
        std::unique_ptr<ManejoCurl> manejo;
        std::chrono::steady_clock::time_point devolvido;
    };
    static constexpr std::size_t kMaximoGuardados = 8;

    mutable std::mutex m_trava;
    std::vector<Guardado> m_guardados;
    std::chrono::milliseconds m_idadeOciosa = kIdadeOciosaPadrao;
};

} // namespace pellurix::dfe
