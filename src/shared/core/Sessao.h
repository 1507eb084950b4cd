#pragma once

#include <QString>

namespace pellurix {

// The session globals of the system, kept together so that a test can set and reset them.
// Names are the system's own; every subsystem reads them through sessao().
struct Sessao {
    // Logged branch (0 before the logon), user and the user who authorised the current operation.
    int iCodigoFilial = 0;
    int iCodigoUsuario = 0;
    int iCodigoAutorizador = 0;

    // Connection watch: a check or the reconnection window is active / a check passed moments ago.
    bool bVerificandoConexao = false;
    bool bConexaoRecemTestada = false;

    // Transaction log switch, set after the logon from GERAL-SALVAR_LOGS_TRANSACOES.
    bool bSalvarLogsTransacoes = false;

    // Program folder, with a final separator.
    QString sPastaSistema;

    // Current operation log (an order-save log once an order was saved in this run).
    QString sArquivoLogAtual;
    // Name of the user's local INI file ("Local_User_0001.ini"), known after the logon.
    QString sNomeArquivoIniLocal;

    // Version text of the running program, built at start-up.
    QString sVersaoSistema;

    // True while this copy runs as the NFC-e contingency manager.
    bool bGerenciadorContingencia = false;
};

Sessao& sessao();

// Back to the state of a fresh start; the program folder is taken again from the platform.
void reiniciarSessao();

} // namespace pellurix
