#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace pellurix {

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

    // Configures and opens the connection from a section of an INI file ("ConfigIB.ini"), with the
    // database of the given key (Database, Database1...). Raises ErroBanco on failure.
    void abrir(const QString& arquivoIni, const QString& caminhoBanco);
    void fechar();

    // Transaction state of the connection (the driver does not tell it).
    bool emTransacao() const { return m_idTransacao != 0 || m_transacaoSemId; }
    quint32 idTransacaoAberta() const { return m_idTransacao; }
    void marcarTransacao(quint32 id)
    {
        m_idTransacao = id;
        m_transacaoSemId = (id == 0);
    }
    void limparTransacao()
    {
        m_idTransacao = 0;
        m_transacaoSemId = false;
    }

    // True while a connection check runs or the reconnection window is shown.
    bool EmReconexao = false;

private:
    QString m_nomeConexao;
    quint32 m_idTransacao = 0;
    bool m_transacaoSemId = false;
};

// The running data module; nullptr before it is created.
TF_DadosCad* F_DadosCad();

// The open connection of the running data module (raises ErroBanco when there is none).
QSqlDatabase banco();

// Sets a QIBASE connection from a section ibConnection of an INI file (user, password kept encrypted,
// character set, role) and the database path; used by the main connection and by the reconnection
// window's test connection. Raises ErroBanco when the file is missing or the password unreadable.
void configurarConexaoFirebird(QSqlDatabase& db, const QString& arquivoIni, const QString& caminhoBanco);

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
};
ConfigMySQL Le_ConfigMySQL();

} // namespace pellurix
