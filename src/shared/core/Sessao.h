#pragma once

#include <QHash>
#include <QString>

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

    // Working folders of the electronic invoices (computed by Inicializa_Variaveis_Globais, created by
    // the routines that write into them); the XML folders follow the logged branch ("...Filial01").
    QString sPastaNFeLog20;
    QString sPastaNFSeLog20;
    QString sPastaNFCeLog20;
    QString sPastaXmlNFe;
    QString sPastaXmlNFCe;
    QString sPastaXmlNFSe;
    // Button images: name ("Cad_Gravar") -> path of "Imagens\<name>.bmp".
    QHash<QString, QString> sImagensBotoes;
    // Background colours of forms and lists, as Windows colours 0x00BBGGRR (red F2, green F8, blue FF).
    quint32 iCorPadraoFormulario = 0x00FFF8F2;
    quint32 iCorPadraoListas = 0x00FFF8F2;
    // This run prints for the remote installation ("QUOPRINT" as first parameter).
    bool bImpressaoRemota = false;
    // Set by the client look-up while its search edit has the focus.
    bool bSuprimeEnterComoTab = false;
    // "OK" on a remote installation.
    QString sInstalacaoRemota;
    // Code of the user whose rights the rights editor shows; its opener sets it.
    QString sUsuarioAcessos;

    // Current operation log (an order-save log once an order was saved in this run).
    QString sArquivoLogAtual;
    // Day folder and file name of the order-save log being prepared by the order entry.
    QString sPastaLogPedOrc;
    QString sNomeLogPedOrc;
    // Day folder and file name of the NF-e send log; key of the sales document being sent as NF-e.
    QString sPastaLogEnvioNFe;
    QString sNomeLogEnvioNFe;
    int _iChaveVenda_NFe = 0;
    // Name and full path of the user's local INI file ("Local_User_0001.ini" in "Matriz"), set at logon.
    QString sNomeArquivoIniLocal;
    QString sCaminhoIniLocal;
    // Terminal settings loaded from that file.
    TConfigLocalMaq ConfigLocalMaq;

    // Version text of the running program, built at start-up; the product line and the caption made of
    // both ("Pellurix Liberação : 2024.001.005").
    QString sVersaoSistema;
    // UTC offset of the day for the company's state, found at start-up (empty until then).
    QString sFusoHorario;
    QString sRegistroVersao;
    QString sTituloVersao;

    // True while this copy runs as the NFC-e contingency manager.
    bool bGerenciadorContingencia = false;

    // Keyboard and mouse input is blocked (Bloqueia_Teclado_e_Mouse) while the program talks to a device.
    bool bEntradaBloqueada = false;
    // Task of the closable wait window: 0 none, 1 running, 3 the user asked to end it.
    quint8 iStatusTarefa = 0;

    // Field checks: the control a failed client check wants focused ("C_CPF_CGC", "C_InscEst" ...), the
    // kind of date edit the next date check looks at ("MASKEDIT" or "DBEDIT"), and the character sets of
    // the field cleaning before electronic invoices (set by the main form when it is shown).
    QString sCampoFoco;
    QString _sTipoDeValidacao;
    QString sCaracteresPermitidos;
    QString sCaracteresIndesejaveis;

    // Forms and dialogs: the mouse is over an interposer combo box (arrow keys then stay in it); the
    // last text dialog was cancelled; "S" when the workstation uses the visual skin; index of the parallel
    // field-name and field-value arrays that the order saving fills before it builds an INSERT.
    bool bMouseSobreCombo = false;
    bool bDialogoCancelado = false;
    QString sUsaSkin;
    int iIndiceArraysCampos = 0;

    // Shared with the order consultation: the kind of documents it opens with ("PED", "ORC", "PED_E_ORC",
    // "NFC", "NFE", "INU", "OS", "ECF", "ALL"; any other text presets none), and whether the user
    // confirmed a row of a non-empty list.
    QString sTipoDocConsulta;
    bool bDocumentoEscolhido = false;
};

Sessao& sessao();

// Back to the state of a fresh start; the program folder is taken again from the platform.
void reiniciarSessao();

} // namespace pellurix
