#pragma once

namespace pellurix {

// The reconnection watch of the start-up and of every screen: tests that the database answers,
// reconnects once when it does not, and otherwise lets the user retry or close the system.
class TF_Recon {
public:
    explicit TF_Recon(bool servidorLocal);

    // True when the connection test passed (now or after a retry).
    bool verificaConexao();

    // Switches read from CONFIG of branch 1 at start-up (each on unless it reads "N").
    bool iniExiste = true;
    bool lerIni = true;
    bool gravarArquivo = true;
    bool ping = true;

private:
    bool testar();

    bool m_servidorLocal;
};

} // namespace pellurix
