#include "shared/data/DadosCad.h"

#include "platform/Caminhos.h"
#include "platform/Encerramento.h"
#include "platform/Sistema.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/seguranca/Cifra.h"
#include "shared/ui/ExibeMsg.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace pellurix {

namespace {
TF_DadosCad*& instancia()
{
    static TF_DadosCad* atual = nullptr;
    return atual;
}

std::function<bool()>& verificadorConexao()
{
    static std::function<bool()> verificador;
    return verificador;
}

const QString kSecao = QStringLiteral("ibConnection");
const QString kNomeConexao = QStringLiteral("SQLConnection1");

// A Windows local path ("C:\Dados\BASE.FDB") names a file of this machine; "host:path" and
// "host/port:path" name a server, which the client library reaches as written.
QString caminhoParaCliente(const QString& caminho)
{
    static const QRegularExpression unidadeWindows(QStringLiteral(R"(^[A-Za-z]:[\\/])"));
    if (unidadeWindows.match(caminho).hasMatch() || !caminho.contains(QLatin1Char(':')))
        return plataforma::caminhoLocal(caminho);
    return caminho;
}
} // namespace

TF_DadosCad::TF_DadosCad()
    : m_nomeConexao(kNomeConexao)
{
    instancia() = this;
    Sessao& s = sessao();
    s.bVerificandoConexao = false;
    if (!QSqlDatabase::contains(m_nomeConexao)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_nomeConexao);
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    }
}

TF_DadosCad::~TF_DadosCad()
{
    fechar();
    if (instancia() == this)
        instancia() = nullptr;
    QSqlDatabase::removeDatabase(m_nomeConexao);
}

TF_DadosCad* F_DadosCad()
{
    return instancia();
}

QSqlDatabase TF_DadosCad::SQLConnection1()
{
    QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
    if (!db.isOpen()) {
        if (db.databaseName().isEmpty())
            throw ErroBanco(QStringLiteral("Banco de dados não conectado."));
        if (!db.open())
            throw ErroBanco(db.lastError().text());
        limparTransacao();
    }
    return db;
}

bool TF_DadosCad::conectado() const
{
    return QSqlDatabase::database(m_nomeConexao, false).isOpen();
}

void configurarConexaoFirebird(QSqlDatabase& db, const QString& arquivoIni, const QString& caminhoBanco)
{
    const ArquivoIni ini(arquivoIni);
    if (!ini.existe())
        throw ErroBanco(QStringLiteral("Arquivo não encontrado: ") + ini.caminhoLocal());
    db.setDatabaseName(caminhoParaCliente(caminhoBanco));
    db.setUserName(ini.valor(kSecao, QStringLiteral("User_Name"), QString()));
    const auto senha = Decifra_Segredo(ini.valor(kSecao, QStringLiteral("Password"), QString()));
    if (!senha)
        throw ErroBanco(QStringLiteral(
            "A senha do banco de dados em ConfigIB.ini não pôde ser lida com a chave desta instalação."));
    db.setPassword(*senha);
    QString opcoes = QStringLiteral("ISC_DPB_LC_CTYPE=WIN1252");
    const QString papel = ini.valor(kSecao, QStringLiteral("RoleName"), QString()).trimmed();
    if (!papel.isEmpty() && papel.compare(QStringLiteral("RoleName"), Qt::CaseInsensitive) != 0)
        opcoes += QStringLiteral(";ISC_DPB_SQL_ROLE_NAME=") + papel;
    db.setConnectOptions(opcoes);
}

void TF_DadosCad::abrir(const QString& arquivoIni, const QString& caminhoBanco)
{
    fechar();
    QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
    configurarConexaoFirebird(db, arquivoIni, caminhoBanco);
    if (!db.open())
        throw ErroBanco(db.lastError().text());
    limparTransacao();
}

void TF_DadosCad::fechar()
{
    QSqlDatabase db = QSqlDatabase::database(m_nomeConexao, false);
    if (db.isOpen())
        db.close();
    limparTransacao();
}

QSqlDatabase banco()
{
    TF_DadosCad* dados = F_DadosCad();
    if (!dados)
        throw ErroBanco(QStringLiteral("Módulo de dados não criado."));
    return dados->SQLConnection1();
}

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
    return Le_Valor_Ini(arquivoConfigIB(), kSecao, chave);
}

QString Le_ConfigIBa()
{
    return Le_Valor_Ini(arquivoConfigIBa(), kSecao, QStringLiteral("Database"));
}

bool Conecta_Banco_Dados(const QString& chave, bool exibirErros)
{
    TF_DadosCad* dados = F_DadosCad();
    if (!dados)
        return false;
    try {
        const QString caminho = Le_ConfigIB(chave).trimmed();
        dados->abrir(arquivoConfigIB(), caminho);
        if (caminho.toUpper().contains(QStringLiteral("MORTO"))) {
            ExibeMsg(
                QStringLiteral("ATENÇAO!!!||Voce optou por conectar em um banco de dados do tipo ARQUIVO MORTO.||"
                               "Use-o apenas para consultas e relatórios, pois qualquer informaçao nova lançada será "
                               "perdida já que não será gravada no banco de dados principal de trabalho. Após suas "
                               "consultas, feche o sistema ou faça novo login."),
                QStringLiteral("BANCO DE DADOS [ARQUIVO MORTO]"), MsgErro);
        }
        return true;
    } catch (const std::exception& erro) {
        if (!exibirErros)
            return false;
        const QString ip = plataforma::ipLocal();
        ExibeMsg(
            QStringLiteral("Erro tentando fazer conexao com banco de dados que está definido em ConfigIB.ini ->| |")
                + chave + QLatin1Char('=') + Le_ConfigIB(chave) + QStringLiteral("| |OBS: IP deste computador = ") + ip
                + QStringLiteral("| |") + textoDoErro(erro) + QStringLiteral("\r|"),
            QStringLiteral("ERRO DE CONEXAO COM BANCO DE DADOS"), MsgErro);
        const QString alternativo = Le_ConfigIBa();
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
            dados->abrir(arquivoConfigIBa(), alternativo);
        } catch (const std::exception& erroLocal) {
            ExibeMsg(QStringLiteral("Erro na conexao com banco de dados ALTERNATIVO LOCAL|O Sistema nao será aberto !|"
                                    "Database = ")
                    + alternativo + QStringLiteral("|OBS: IP deste computador = ") + ip + QStringLiteral("\r|")
                    + textoDoErro(erroLocal) + QStringLiteral("\r|"),
                QStringLiteral("ERRO DE CONEXAO COM BANCO DE DADOS LOCAL"), MsgErro);
            plataforma::encerrarPrograma(0);
        }
        return false;
    }
}

void definirVerificadorConexao(std::function<bool()> verificador)
{
    verificadorConexao() = std::move(verificador);
}

void Verifica_Reconexao()
{
    Sessao& s = sessao();
    TF_DadosCad* dados = F_DadosCad();
    if (!dados || s.bGerenciadorContingencia || s.bConexaoRecemTestada || dados->EmReconexao || s.bVerificandoConexao)
        return;
    if (!verificadorConexao())
        return;
    dados->EmReconexao = true;
    s.bVerificandoConexao = true;
    try {
        verificadorConexao()();
    } catch (...) {
        // The check logs its own failures; the caller goes on as with a failed check.
    }
    dados->EmReconexao = false;
    s.bVerificandoConexao = false;
}

void Verifica_Conexao_Form()
{
    Verifica_Reconexao();
}

bool Servidor_Banco_Local()
{
    const QString valor = Le_ConfigIB(QStringLiteral("Database")).trimmed().toUpper();
    if (valor.contains(QStringLiteral("LOCALHOST")) || valor.contains(QStringLiteral("127.0.0.1")))
        return true;
    if (valor.size() >= 2 && valor[0].isLetter() && valor[1] == QLatin1Char(':'))
        return true;
    // A plain path of this machine's file system is the embedded engine: the database is local.
    return !valor.isEmpty() && !valor.contains(QLatin1Char(':'));
}

QString getCaminhoBancoBancoDadosUsadoPellurix()
{
    const QString valor = Le_ConfigIB(QStringLiteral("Database"));
    QString caminho;
    if (!valor.toUpper().contains(QStringLiteral("LOCALHOST:"))) {
        const int primeiro = valor.indexOf(QLatin1Char(':'));
        const int segundo = primeiro >= 0 ? valor.indexOf(QLatin1Char(':'), primeiro + 1) : -1;
        const QString letra = segundo > primeiro ? valor.mid(primeiro + 1, segundo - primeiro - 1) : QString();
        QString resto = valor;
        resto.remove(QLatin1Char(':') + letra + QLatin1Char(':'));
        caminho = QStringLiteral("\\\\") + resto;
    } else {
        caminho = valor.toUpper().remove(QStringLiteral("LOCALHOST:"));
    }
    if (caminho.trimmed().isEmpty() || caminho == QStringLiteral("\\\\")) {
        ShowMessage(
            QStringLiteral("ERRO DE LÓGICA\rna funçao getCaminhoBancoBancoDadosUsadoPellurix()\rMSG-28112016122218\r"
                           "nao conseguiu encontrar o caminho do banco de dados"));
        return {};
    }
    caminho = caminho.toUpper();
    return caminho.left(caminho.lastIndexOf(QLatin1Char('\\')) + 1);
}

QString Nome_Arquivo_Banco_Dados()
{
    const QString valor = Le_ConfigIB(QStringLiteral("Database"));
    const int barra = std::max(valor.lastIndexOf(QLatin1Char('\\')), valor.lastIndexOf(QLatin1Char('/')));
    return valor.mid(barra + 1);
}

QDateTime DataHora_Servidor()
{
    QSqlQuery consulta = Executa_Select(QStringLiteral("SELECT CAST ( 'NOW' AS TIMESTAMP) as DATA FROM RDB$DATABASE"));
    consulta.next();
    return consulta.value(0).toDateTime();
}

bool Testa_Conexao_Banco()
{
    QSqlQuery consulta = Executa_Select(QStringLiteral("select * from ANDAMENTO_OS "));
    return consulta.isActive();
}

QString Versao_Arquivo(const QString& arquivo)
{
    const QString versao = plataforma::versaoArquivo(arquivo);
    if (versao.isEmpty())
        ShowMessage(QStringLiteral("Erro ao obter o tamanho da informação da versão."));
    return versao;
}

ConfigMySQL Le_ConfigMySQL()
{
    // Defaults are those an installation writes into the file; no account or password lives in the code.
    const ArquivoIni ini(arquivoConfigMySQL());
    const QString secao = QStringLiteral("OpenMySQL50");
    ConfigMySQL c;
    c.hostName = ini.valor(secao, QStringLiteral("HostName"), QStringLiteral("localhost"));
    c.database = ini.valor(secao, QStringLiteral("Database"), QStringLiteral("pellurix"));
    c.userName = ini.valor(secao, QStringLiteral("User_Name"), QString());
    c.password = Decifra_Segredo(ini.valor(secao, QStringLiteral("Password"), QString())).value_or(QString());
    const QString auto_ = ini.valor(secao, QStringLiteral("AutoCommit"), QStringLiteral("True")).trimmed().toUpper();
    c.autoCommit = !(auto_ == QStringLiteral("FALSE") || auto_ == QStringLiteral("0") || auto_ == QStringLiteral("N"));
    return c;
}

} // namespace pellurix
