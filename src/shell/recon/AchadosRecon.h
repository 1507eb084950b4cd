#pragma once

#include <QString>

namespace pellurix {

// What a connection check found out. Every failing step is a finding, never an error.
struct AchadosRecon {
    bool conexaoOk = false;
    bool configuracaoAusente = false;
    bool consultaFalhou = false;
    bool conexaoTesteOk = false;
    bool configuracaoLegivel = false;
    bool arquivoGravado = false;
    bool logPingExiste = false;
    bool pingRespondeu = false;
    QString caminhoLogPing;
};

// Diagnostic switches (GERAL-RECON_LER_INI, _GRAVAR_ARQUIVO, _PING of branch 1).
struct TestesRecon {
    bool leitura = false;
    bool gravacao = false;
    bool ping = true;
};

// Server part of a database path: "srv/3050:path" and "srv:path" give "srv"; a bare path gives "".
QString ExtraiServidor(const QString& caminho);

// Folder of the local network logs ("C:\Quorvane_Logs_Local\" under the platform's Windows root).
QString pastaLogsRede();

// The details and the message of the reconnection window for these findings; writes the daily
// network log entry ("LogRede_A<yyyy>_M<m>_D<d>.txt"). `cancelado` leaves the details out of the message.
struct MensagemRecon {
    QString titulo; // headline
    int tamanhoTitulo = 28;
    QString detalhes;
    QString mensagem;
};
MensagemRecon MontaMensagem(const AchadosRecon& achados, const TestesRecon& testes, bool servidorLocal, bool cancelado);

// A separate connection built from the configuration file (its own, never the main one) opens.
bool testaConexaoConfigurada(const QString& arquivoConfigIB);

// The diagnostics of a failed check, each with its errors ignored: read and write tests, the server
// name (of the database in use, else of the configuration) and the ping, by argument vector.
void diagnosticarFalha(AchadosRecon& achados, const QString& arquivoConfigIB, const QString& pastaSistema,
    const TestesRecon& testes, const QString& databaseAtual);

// Both of the above off the main thread's state: configuration file, test connection, diagnostics.
AchadosRecon diagnosticarConexao(const QString& arquivoConfigIB, const QString& pastaSistema, const TestesRecon& testes,
    const QString& databaseAtual);

} // namespace pellurix
