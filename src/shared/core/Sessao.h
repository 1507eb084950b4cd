#pragma once

#include <QString>
#include <functional>

namespace pellurix {

// Terminal settings of the workstation for the logged user, loaded at logon from the user's local INI
// ("Matriz\Local_User_<nnnn>.ini"). The values below are the ones the terminal works with when that
// file cannot be reached.
struct TConfigLocalMaq {
    bool bTEFHabilitado = false; // "Imp_Fiscal-ECFTEF" = "S"
    QString sPortaLeitor; // "Imp_Fiscal-Porta_Leitor"
    int iTipoLeitor = 0; // "Imp_Fiscal-Tipo_Leitor"
    int iFocoLeitor = 0; // "Imp_Fiscal-Foco_Leitor"
    int iTipoImpressoraFiscal = 0; // "Imp_Fiscal-Impressora"
    int iPortaImpressoraFiscal = 0; // "Imp_Fiscal-Porta": 1..8 COM1..COM8, 9 LPT1, 10 LPT2
    int iTermica = 0; // "Imp_Fiscal-Termica"
    QString sChecarPapelECF = QStringLiteral("N");
    QString sServidorBackup; // "BACKUP" / "Servidor"
    QString sEvXPStyle = QStringLiteral("S");
    int iUltimaFilialLogada = 1; // "Interface-UltimaFilialLogada"
    QString sFilialEcf = QStringLiteral("1"); // "FilialEcf" / "Filial": branch of the fiscal printer
    // "TEF_TEMPO_TEF_MS_VENDA_MYSQL" of "Imp_Fiscal", read with the other terminal timings by the main
    // menu: the pause between the attempts to reach the local INI's folder (10 ms when 0).
    int iTempoTefMsVendaMySQL = 0;
};

// Who is logged on where: the branch, the user and the authoriser, the program's folder, the
// workstation's settings for that user, and how this copy runs (remote printing, contingency manager).
// Kept together so that a test can set and reset them; every subsystem reads them through sessao().
// State that belongs to one subsystem (logs, interface flags, fiscal folders, the order save's scratch)
// lives with that subsystem, in an estadoDaSessao<T>() that a fresh start clears too.
struct Sessao {
    // Logged branch (0 before the logon), user and the user who authorised the current operation.
    int iCodigoFilial = 0;
    int iCodigoUsuario = 0;
    int iCodigoAutorizador = 0;

    // Program folder, with a final separator.
    QString sPastaSistema;

    // This run prints for the remote installation ("QUOPRINT" as first parameter).
    bool bImpressaoRemota = false;
    // "OK" on a remote installation.
    QString sInstalacaoRemota;
    // True while this copy runs as the NFC-e contingency manager.
    bool bGerenciadorContingencia = false;

    // Name and full path of the user's local INI file ("Local_User_0001.ini" in "Matriz"), set at logon.
    QString sNomeArquivoIniLocal;
    QString sCaminhoIniLocal;
    // Terminal settings loaded from that file.
    TConfigLocalMaq ConfigLocalMaq;
};

Sessao& sessao();

// Back to the state of a fresh start; the program folder is taken again from the platform, and every
// subsystem's estadoDaSessao<T>() is cleared.
void reiniciarSessao();

// Registers what reiniciarSessao() must also clear.
void aoReiniciarSessao(std::function<void()> limpar);

// A subsystem's own session state: one T per program, default-constructed again by reiniciarSessao().
template <class T> T& estadoDaSessao()
{
    static T estado;
    static const bool registrado = (aoReiniciarSessao([] { estado = T {}; }), true);
    (void)registrado;
    return estado;
}

} // namespace pellurix
