#pragma once

#include "shared/core/Sessao.h"
#include "shared/data/ConfigConexao.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <map>
#include <optional>

namespace pellurix {

// Connection watch: a check or the reconnection window is active / a check passed moments ago.
struct VigiaConexao {
    bool bVerificandoConexao = false;
    bool bConexaoRecemTestada = false;
};
inline VigiaConexao& vigiaConexao()
{
    return estadoDaSessao<VigiaConexao>();
}

namespace firebird {
class DriverFirebird;
}

// Why the last opening of the main connection failed.
struct FalhaConexao {
    bool daConfiguracao = false; // the settings (file, section, key, path, password), not the network
    QString arquivo;
    QString chave;
    QString valor; // the key's value
    QString texto; // what went wrong, in the driver's words
};

// The main data module: it holds the one connection of the program to the Firebird database,
// "SQLConnection1". Main thread only. One instance lives for the run (F_DadosCad()).
class TF_DadosCad {
public:
    TF_DadosCad();
    ~TF_DadosCad();
    TF_DadosCad(const TF_DadosCad&) = delete;
    TF_DadosCad& operator=(const TF_DadosCad&) = delete;

    // The open connection; a closed one (after the data module's start, or dropped) is opened again
    // with the last parameters. Raises ErroBanco when it cannot be opened.
    QSqlDatabase SQLConnection1();
    bool conectado() const;

    // Configures and opens the connection with the database of the key (Database, Database1...) of
    // these settings. Raises ErroBanco on failure and keeps its cause (ultimaFalha).
    void abrir(const ConfigConexao& config, const QString& chave);
    void fechar();
    const FalhaConexao& ultimaFalha() const { return m_falha; }

    // The transactions of the program on the connection, several open at once, each known by the
    // identifier of its transaction record. Errors raise ErroBanco.
    bool emTransacao() const { return !m_transacoes.empty(); }
    bool transacaoAberta(quint32 idTransacao) const;
    // Seconds a write waits for a row another transaction holds (ConfigIB's LockTimeout); 0 when not connected.
    int esperaBloqueio() const;
    // With the connection's lock wait, or one of its own (0 fails at once on a row another transaction holds); read
    // committed, or a snapshot (`instantanea`).
    void iniciarTransacao(
        quint32 idTransacao, std::optional<int> esperaBloqueio = std::nullopt, bool instantanea = false);
    void confirmarTransacao(quint32 idTransacao);
    void desfazerTransacao(quint32 idTransacao);
    // Rolls back every transaction of the program still open (after a failure nobody handled).
    void desfazerTransacoes();
    // Statements run in the transaction of this record until another is chosen or it ends; answers
    // the record whose transaction was in use before.
    quint32 usarTransacao(quint32 idTransacao);

    // True while a connection check runs or the reconnection window is shown.
    bool EmReconexao = false;

private:
    firebird::DriverFirebird* driver() const;

    QString m_nomeConexao;
    std::map<quint32, quint64> m_transacoes; // record identifier -> the driver's transaction
    FalhaConexao m_falha;
};

// The running data module; nullptr before it is created.
TF_DadosCad* F_DadosCad();

// The failure says the server or the network stopped answering: the attachment is dead.
bool Conexao_Perdida(const std::exception& erro);
// After such a failure the dead attachment is let go (its transactions went with it), so that the next
// statement opens a new one instead of failing on the old one again. Other failures change nothing.
void Largar_Conexao_Perdida(const std::exception& erro);
// A failed unit of work told as what it was when the connection went: its own box ("CONEXÃO COM O BANCO DE
// DADOS PERDIDA", nothing written, check the network and the server, try again) and the attachment let go.
// False, telling nothing, for any other failure, which the caller tells under its own title.
bool Avisa_Conexao_Perdida(const std::exception& erro);

// The open connection of the running data module (raises ErroBanco when there is none).
QSqlDatabase banco();

// A connection on the project's Firebird driver (several transactions, exact numerics, WIN1252).
QSqlDatabase adicionarConexaoBanco(const QString& nomeConexao);
// Sets a connection from the settings of section ibConnection (user, password kept encrypted, role,
// lock time-out) and the database of the key; used by the main connection and by the reconnection
// window's test connection. Raises ErroBanco when the settings name no database.
void configurarConexaoFirebird(QSqlDatabase& db, const ConfigConexao& config, const QString& chave);

// "ConfigIB.ini" beside the program, as the system names it.
QString arquivoConfigIB();
QString arquivoConfigIBa();
QString arquivoConfigMySQL();

QString Le_ConfigIB(const QString& chave);
QString Le_ConfigIBa();

// Opens the database named by the key of section ibConnection of ConfigIB.ini. Without messages a
// failure just answers false; with messages it shows the error and offers the offline alternative
// database of ConfigIBa.Ini (refusing ends the program).
bool Conecta_Banco_Dados(const QString& chave, bool exibirErros);
// The error box of a failed connection: which file, which key and value, this machine's address and
// the driver's text; the failure is written to the miscellaneous log too.
void Exibe_Falha_Conexao(const FalhaConexao& falha);

// Checks the connection through the reconnection window (installed by the shell) unless a check runs,
// passed moments ago, or this copy is the contingency manager.
void Verifica_Reconexao();
void Verifica_Conexao_Form();
// The shell installs the reconnection window's check here.
void definirVerificadorConexao(std::function<bool()> verificador);

bool Servidor_Banco_Local();
QString getCaminhoBancoBancoDadosUsadoPellurix();
QString Nome_Arquivo_Banco_Dados();
QDateTime DataHora_Servidor();
bool Testa_Conexao_Banco();
// "a.b.c.d" of a file's version; the box of the system when it has none.
QString Versao_Arquivo(const QString& arquivo);

// MySQL settings of "ConfigMySQL.Ini" (used by the remote mode).
struct ConfigMySQL {
    QString hostName;
    QString database;
    QString userName;
    QString password;
    bool autoCommit = true;
    int port = 3306;
    // The CA that signed the server's certificate; the system's authorities when empty.
    QString sslCa;
    // Refuse a connection without TLS ("RequireTLS"; on unless the host is this machine).
    bool requireTLS = true;
    // Why these settings cannot be used (a password this installation cannot decrypt), naming the file;
    // empty when they can.
    QString problema;
};
ConfigMySQL Le_ConfigMySQL();
// The MySQL connection of that name opened afresh with the settings (one still open is closed first), on
// the program's own MySQL driver. With TLS required (or a CA set) the client library verifies the server's
// certificate, chain and host name, in the handshake of this very connection, before the login; with TLS
// required a server without it is refused. Answers it open or not; `erro` says why not in the user's words
// (settings, server down or unreachable, certificate and its precise fault, user or password refused).
QSqlDatabase Abre_Conexao_MySQL(const QString& conexao, const ConfigMySQL& config);
QSqlDatabase Abre_Conexao_MySQL(const QString& conexao, const ConfigMySQL& config, QString& erro);

} // namespace pellurix
