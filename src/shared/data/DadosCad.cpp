/*
 * Owns the program's named Firebird connection and the map of transactions open on it, and offers
 * free functions to open, drop, check and describe that connection. Settings read by ConfigConexao
 * pass through abrir and configurarConexaoFirebird into the Qt connection; after that banco()
 * hands it out, reopening it when it was closed. The free functions find the module through a
 * pointer the constructor registers, so banco() throws until an instance exists. Transactions are
 * addressed by record identifier and translated to the driver's own number, and closing or
 * reopening the connection empties that map. Failures travel as exceptions, and abrir also keeps
 * the cause of its last one for the error box.
 */
#include "shared/data/DadosCad.h"

#include "platform/Caminhos.h"
#include "platform/Encerramento.h"
#include "platform/Sistema.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/firebird/DriverFirebird.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/logs/LogDiversos.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QSqlError>
#include <QSqlQuery>

namespace pellurix {

namespace {
// Returned by reference so that the constructor and destructor can write the pointer; null while
// no module is alive.
TF_DadosCad*& instancia()
{
    static TF_DadosCad* atual = nullptr;
    return atual;
}

// Holds an empty function until definirVerificadorConexao fills it; Verifica_Reconexao tests for
// that before calling.
std::function<bool()>& verificadorConexao()
{
    static std::function<bool()> verificador;
    return verificador;
}

const QString kSecaoDadosCad = QStringLiteral("ibConnection");
const QString kNomeConexao = QStringLiteral("SQLConnection1");

// The opening failed on the settings themselves (nothing was asked of the database).
class ErroConfiguracao : public ErroBanco {
public:
    using ErroBanco::ErroBanco;
};

// Sorts a failure into settings or network. Settings that failed before any contact count as
// configuration, and so does a Firebird error where the server did answer, since it was reached
// and refused. A server that gave no answer, or an exception of another type, leaves
// daConfiguracao false.
FalhaConexao falhaDe(const std::exception& erro, const ConfigConexao& config, const QString& chave)
{
    FalhaConexao f;
    f.arquivo = config.arquivo;
    f.chave = chave;
    f.valor = config.valor(chave);
    f.texto = textoDoErro(erro);
    if (dynamic_cast<const ErroConfiguracao*>(&erro))
        f.daConfiguracao = true;
    else if (const auto* fb = dynamic_cast<const firebird::ErroFirebird*>(&erro))
        f.daConfiguracao = !fb->semResposta();
    return f;
}
} // namespace

TF_DadosCad::TF_DadosCad()
    : m_nomeConexao(kNomeConexao)
{
    // The latest instance created is the one F_DadosCad() answers.
    instancia() = this;
    vigiaConexao().bVerificandoConexao = false;
    // A connection already registered under this name is reused; adding it again would make Qt
    // replace the existing one.
    if (!QSqlDatabase::contains(m_nomeConexao))
        adicionarConexaoBanco(m_nomeConexao);
}

TF_DadosCad::~TF_DadosCad()
{
    // Closing comes first, and the handle fechar() uses is gone when it returns: Qt wants no
    // handle or query left on a connection when removeDatabase runs.
    fechar();
    // Clears the pointer only if it still names this object, so a module registered later stays
    // reachable.
    if (instancia() == this)
        instancia() = nullptr;
    QSqlDatabase::removeDatabase(m_nomeConexao);
}

TF_DadosCad* F_DadosCad()
{
    return instancia();
}

firebird::DriverFirebird* TF_DadosCad::driver() const
{
    // The false argument fetches the connection without opening it; with Qt's default, merely
    // asking for the driver would open a closed one.
    return firebird::driverFirebird(QSqlDatabase::database(m_nomeConexao, false));
}

QSqlDatabase TF_DadosCad::SQLConnection1()
{
    QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
    if (!db.isOpen()) {
        m_transacoes.clear(); // they went with the connection
        // An empty name means no settings were ever applied, so there is nothing to reopen with. A
        // failure in this function leaves m_falha alone; only abrir() writes it.
        if (db.databaseName().isEmpty())
            throw ErroBanco(QStringLiteral("Banco de dados não conectado."));
        if (!db.open())
            throw firebird::erroFirebird(db.lastError());
    }
    return db;
}

bool TF_DadosCad::conectado() const
{
    return QSqlDatabase::database(m_nomeConexao, false).isOpen();
}

QSqlDatabase adicionarConexaoBanco(const QString& nomeConexao)
{
    return firebird::adicionarConexaoFirebird(nomeConexao);
}

void configurarConexaoFirebird(QSqlDatabase& db, const ConfigConexao& config, const QString& chave)
{
    // Checked before anything is set, so incomplete settings leave the parameters already in db as
    // they were. The special type lets falhaDe tell this case apart.
    if (const QString problema = config.problema(chave); !problema.isEmpty())
        throw ErroConfiguracao(problema);
    db.setDatabaseName(config.banco(chave).paraCliente());
    db.setUserName(config.usuario);
    db.setPassword(config.senha.value_or(QString()));
    // With a wait of 10 and a role VENDAS the options read
    // "ISC_DPB_LC_CTYPE=WIN1252;LOCK_TIMEOUT=10;ISC_DPB_SQL_ROLE_NAME=VENDAS"; with an empty role
    // the last part is left out.
    QString opcoes = QStringLiteral("ISC_DPB_LC_CTYPE=WIN1252;LOCK_TIMEOUT=") + QString::number(config.esperaBloqueio);
    if (!config.papel.isEmpty())
        opcoes += QStringLiteral(";ISC_DPB_SQL_ROLE_NAME=") + config.papel;
    db.setConnectOptions(opcoes);
}

void TF_DadosCad::abrir(const ConfigConexao& config, const QString& chave)
{
    // Qt applies name, user and options only when a connection opens, so the old one must go
    // first. It is therefore closed even when the new settings turn out to be unusable.
    fechar();
    try {
        QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
        configurarConexaoFirebird(db, config, chave);
        if (!db.open())
            throw firebird::erroFirebird(db.lastError());
    } catch (const std::exception& erro) {
        // Recorded before the rethrow, so a caller that catches the exception can already read
        // ultimaFalha(). The bare throw keeps the exception's real type, which Conexao_Perdida
        // depends on.
        m_falha = falhaDe(erro, config, chave);
        throw;
    }
    m_falha = {};
}

void TF_DadosCad::fechar()
{
    QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
    if (db.isOpen())
        db.close();
    // Emptied even when the connection was already closed: identifiers of a finished attachment
    // must not pass for open transactions.
    m_transacoes.clear();
}

bool TF_DadosCad::transacaoAberta(quint32 idTransacao) const
{
    const auto it = m_transacoes.find(idTransacao);
    const firebird::DriverFirebird* d = driver();
    // Both sides must agree, because an entry can remain here after the driver has lost the
    // transaction behind it.
    return it != m_transacoes.end() && d && d->transacaoAberta(it->second);
}

int TF_DadosCad::esperaBloqueio() const
{
    const firebird::DriverFirebird* d = driver();
    return d ? d->esperaBloqueio() : 0;
}

void TF_DadosCad::iniciarTransacao(quint32 idTransacao, std::optional<int> esperaBloqueio, bool instantanea)
{
    // Must run before the duplicate check: if the connection had dropped, this reopens it and
    // clears the map, so a stale entry does not block its identifier.
    SQLConnection1();
    firebird::DriverFirebird* d = driver();
    if (!d)
        throw ErroBanco(QStringLiteral("Banco de dados não conectado."));
    if (m_transacoes.count(idTransacao))
        throw ErroBanco(QStringLiteral("A transação %1 já está aberta.").arg(idTransacao));
    firebird::OpcoesTransacao opcoes;
    // An explicit 0 is kept as "fail at once"; only a missing value falls back to the connection's
    // wait.
    opcoes.esperaBloqueio = esperaBloqueio.value_or(d->esperaBloqueio());
    if (instantanea)
        opcoes.isolamento = firebird::Isolamento::Instantaneo;
    // The driver's call is evaluated first, so a transaction that fails to start leaves no entry
    // behind.
    m_transacoes.emplace(idTransacao, d->iniciarTransacao(opcoes));
}

void TF_DadosCad::confirmarTransacao(quint32 idTransacao)
{
    const auto it = m_transacoes.find(idTransacao);
    firebird::DriverFirebird* d = driver();
    if (it == m_transacoes.end() || !d)
        throw ErroBanco(QStringLiteral("Nenhuma transação aberta para confirmar."));
    // Committed before the entry is erased: if the commit throws, the record is still known and
    // desfazerTransacao can roll it back.
    d->confirmarTransacao(it->second);
    m_transacoes.erase(it);
}

void TF_DadosCad::desfazerTransacao(quint32 idTransacao)
{
    const auto it = m_transacoes.find(idTransacao);
    firebird::DriverFirebird* d = driver();
    // Only the transaction this record started is rolled back, never another save's.
    if (it == m_transacoes.end() || !d)
        throw ErroBanco(QStringLiteral("Nenhuma transação aberta para desfazer."));
    // The opposite order to the commit: the entry goes before the driver is called, so a rollback
    // that throws still removes it. The loop in desfazerTransacoes relies on this to end.
    const quint64 id = it->second;
    m_transacoes.erase(it);
    d->desfazerTransacao(id);
}

void TF_DadosCad::desfazerTransacoes()
{
    // Without a driver desfazerTransacao throws before erasing anything, and the loop below would
    // never finish.
    if (!driver()) {
        m_transacoes.clear();
        return;
    }
    while (!m_transacoes.empty()) {
        try {
            desfazerTransacao(m_transacoes.begin()->first);
        } catch (const std::exception&) {
            // Already gone with its connection; the entry was dropped all the same.
        }
    }
}

// Looks up which record owns the driver's current transaction, then switches. With 7->101 and
// 9->102 and 101 in use, usarTransacao(9) selects 102 and answers 7; passing that 7 back later
// restores the first. The answer is 0 when the current transaction belongs to no record here.
quint32 TF_DadosCad::usarTransacao(quint32 idTransacao)
{
    firebird::DriverFirebird* d = driver();
    if (!d)
        return 0;
    quint32 anterior = 0;
    for (const auto& [registro, id] : m_transacoes) {
        if (id == d->transacaoEmUso())
            anterior = registro;
    }
    const auto it = m_transacoes.find(idTransacao);
    // An unknown identifier, 0 included when no record bears it, hands the driver 0 instead of
    // raising an error.
    d->usarTransacao(it == m_transacoes.end() ? 0 : it->second);
    return anterior;
}

bool Conexao_Perdida(const std::exception& erro)
{
    const auto* fb = dynamic_cast<const firebird::ErroFirebird*>(&erro);
    return fb && fb->semResposta();
}

void Largar_Conexao_Perdida(const std::exception& erro)
{
    if (TF_DadosCad* dados = F_DadosCad(); dados && Conexao_Perdida(erro))
        dados->fechar();
}

bool Avisa_Conexao_Perdida(const std::exception& erro)
{
    if (!Conexao_Perdida(erro))
        return false;
    // Let go before the box is shown, so nothing that runs meanwhile finds the dead attachment
    // still open.
    Largar_Conexao_Perdida(erro);
    ExibeMsg(QStringLiteral("A conexão com o banco de dados foi perdida e nada foi gravado.|Verifique a rede e o "
                            "servidor do banco de dados e tente de novo.||")
            + textoDoErro(erro).trimmed(),
        QStringLiteral("CONEXÃO COM O BANCO DE DADOS PERDIDA"), MsgErro);
    return true;
}

QSqlDatabase banco()
{
    TF_DadosCad* dados = F_DadosCad();
    if (!dados)
        throw ErroBanco(QStringLiteral("Módulo de dados não criado."));
    return dados->SQLConnection1();
}

// The folder is joined without a separator, so sPastaSistema must already end in one; the same
// holds for the two functions below.
QString arquivoConfigIB()
{
    return sessao().sPastaSistema + QStringLiteral("ConfigIB.ini");
}
QString arquivoConfigIBa()
{
    return sessao().sPastaSistema + QStringLiteral("ConfigIBa.Ini");
}
QString arquivoConfigMySQL()
{
    return sessao().sPastaSistema + QStringLiteral("ConfigMySQL.Ini");
}

QString Le_ConfigIB(const QString& chave)
{
    return Le_Valor_Ini(arquivoConfigIB(), kSecaoDadosCad, chave);
}

QString Le_ConfigIBa()
{
    return Le_Valor_Ini(arquivoConfigIBa(), kSecaoDadosCad, QStringLiteral("Database"));
}

void Exibe_Falha_Conexao(const FalhaConexao& falha)
{
    const QString ip = plataforma::ipLocal();
    // Logged before the box, so the trace exists even if the program is ended while the message
    // waits.
    Grava_Log_Diversos(QStringLiteral("Erro de conexao com banco de dados"),
        falha.arquivo + QStringLiteral(" -> ") + falha.chave + QLatin1Char('=') + falha.valor + QStringLiteral("\r\n")
            + falha.texto);
    ExibeMsg(QStringLiteral("Erro tentando fazer conexao com banco de dados que está definido em ConfigIB.ini ->| |")
            + falha.chave + QLatin1Char('=') + falha.valor + QStringLiteral("| |OBS: IP deste computador = ") + ip
            + QStringLiteral("| |") + falha.texto + QStringLiteral("\r|"),
        QStringLiteral("ERRO DE CONEXAO COM BANCO DE DADOS"), MsgErro);
}

// True means that the configured database opened. False is also the answer after the offline
// alternative opened, so it does not by itself mean there is no connection; conectado() tells
// that.
bool Conecta_Banco_Dados(const QString& chave, bool exibirErros)
{
    TF_DadosCad* dados = F_DadosCad();
    if (!dados)
        return false;
    const ConfigConexao config = ConfigConexao::ler(arquivoConfigIB());
    try {
        dados->abrir(config, chave);
        // Looks for the word anywhere in the key's value, in any case, so "C:\Dados\morto.fdb"
        // brings the notice. It is reached only once the connection is open.
        if (config.valor(chave).toUpper().contains(QStringLiteral("MORTO"))) {
            ExibeMsg(
                QStringLiteral("ATENÇAO!!!||Voce optou por conectar em um banco de dados do tipo ARQUIVO MORTO.||"
                               "Use-o apenas para consultas e relatórios, pois qualquer informaçao nova lançada será "
                               "perdida já que não será gravada no banco de dados principal de trabalho. Após suas "
                               "consultas, feche o sistema ou faça novo login."),
                QStringLiteral("BANCO DE DADOS [ARQUIVO MORTO]"), MsgErro);
        }
        return true;
    } catch (const std::exception&) {
        if (!exibirErros)
            return false;
        // Must be shown before the second abrir() below, which overwrites the stored failure.
        Exibe_Falha_Conexao(dados->ultimaFalha());
        const ConfigConexao configAlternativo = ConfigConexao::ler(arquivoConfigIBa());
        const QString alternativo = configAlternativo.valor(QStringLiteral("Database"));
        const int resposta = ExibeMsg(
            QStringLiteral(
                "Deseja abrir de forma OFF-LINE o banco de dados alternativo |LOCAL que está defindo em "
                "ConfigIBa.ini ?| |Se a escolha for nao, entao o sistema nao será aberto. \r|\r|Se a escolha "
                "for sim, será aberto o banco de dados LOCAL ALTERNATIVO: ")
                + alternativo
                + QStringLiteral(
                    " ,  neste caso, nao esqueça de voltar a utilizar o sistema de forma ON-LINE assim que "
                    "possível."),
            QStringLiteral("ABRIR BANCO DE DADOS ALTERNATIVO (LOCAL)"), MsgPergunta);
        if (resposta != RespSim)
            plataforma::encerrarPrograma(0);
        try {
            dados->abrir(configAlternativo, QStringLiteral("Database"));
        } catch (const std::exception& erroLocal) {
            ExibeMsg(QStringLiteral("Erro na conexao com banco de dados ALTERNATIVO LOCAL|O Sistema nao será aberto !|"
                                    "Database = ")
                    + alternativo + QStringLiteral("|OBS: IP deste computador = ") + plataforma::ipLocal()
                    + QStringLiteral("\r|") + textoDoErro(erroLocal) + QStringLiteral("\r|"),
                QStringLiteral("ERRO DE CONEXAO COM BANCO DE DADOS LOCAL"), MsgErro);
            plataforma::encerrarPrograma(0);
        }
        // Reached with the alternative database open.
        return false;
    }
}

void definirVerificadorConexao(std::function<bool()> verificador)
{
    verificadorConexao() = std::move(verificador);
}

void Verifica_Reconexao()
{
    VigiaConexao& vigia = vigiaConexao();
    TF_DadosCad* dados = F_DadosCad();
    // The two running flags stop re-entry: the check may itself use code that calls this function,
    // which would otherwise start a second check inside the first.
    if (!dados || sessao().bGerenciadorContingencia || vigia.bConexaoRecemTestada || dados->EmReconexao
        || vigia.bVerificandoConexao)
        return;
    if (!verificadorConexao())
        return;
    dados->EmReconexao = true;
    vigia.bVerificandoConexao = true;
    try {
        verificadorConexao()();
    } catch (...) {
        // The check logs its own failures; the caller goes on as with a failed check.
    }
    // Reset after the catch-all, so a check that throws cannot leave the flags set and block later
    // checks.
    dados->EmReconexao = false;
    vigia.bVerificandoConexao = false;
}

void Verifica_Conexao_Form()
{
    Verifica_Reconexao();
}

namespace {
// Reads the file again at each call and looks only at the key "Database". The answers built on it
// describe that setting, not the connection in use, which may have been opened from another key or
// from the alternative file.
CaminhoBanco bancoConfigurado()
{
    return ConfigConexao::ler(arquivoConfigIB()).banco(QStringLiteral("Database"));
}
} // namespace

bool Servidor_Banco_Local()
{
    return bancoConfigurado().local();
}

QString getCaminhoBancoBancoDadosUsadoPellurix()
{
    const QString pasta = bancoConfigurado().pastaNaRede();
    // The user is told, but the empty string is still returned, so callers must cope with it.
    if (pasta.isEmpty()) {
        ShowMessage(
            QStringLiteral("ERRO DE LÓGICA\rna funçao getCaminhoBancoBancoDadosUsadoPellurix()\rMSG-28112016122218\r"
                           "nao conseguiu encontrar o caminho do banco de dados"));
    }
    return pasta;
}

QString Nome_Arquivo_Banco_Dados()
{
    return bancoConfigurado().nomeArquivo();
}

QDateTime DataHora_Servidor()
{
    // RDB$DATABASE has exactly one row, so the select yields one value, and 'NOW' is evaluated by
    // the database engine instead of by this program.
    QSqlQuery consulta = Executa_Select(QStringLiteral("SELECT CAST ( 'NOW' AS TIMESTAMP) as DATA FROM RDB$DATABASE"));
    // A query starts before its first row; without this step value(0) would be invalid.
    consulta.next();
    return consulta.value(0).toDateTime();
}

bool Testa_Conexao_Banco()
{
    QSqlQuery consulta = Executa_Select(QStringLiteral("select * from ANDAMENTO_OS "));
    // No row is fetched: an active query shows that the statement ran, so an empty table passes as
    // well.
    return consulta.isActive();
}

QString Versao_Arquivo(const QString& arquivo)
{
    const QString versao = plataforma::versaoArquivo(arquivo);
    if (versao.isEmpty())
        ShowMessage(QStringLiteral("Erro ao obter o tamanho da informação da versão."));
    return versao;
}

} // namespace pellurix
