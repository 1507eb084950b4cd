#include "shared/firebird/ResultadoFirebird.h"

#include "shared/firebird/ClienteFirebird.h"
#include "shared/firebird/DriverFirebird.h"
#include "shared/firebird/EscritasConfig.h"
#include "shared/firebird/ParametrosLargos.h"

#include <QSqlError>
#include <QSqlField>
#include <atomic>
#include <ibase.h>

namespace pellurix::firebird {

namespace {
std::atomic<quint64> g_comandosExecutados { 0 };
} // namespace

quint64 comandosExecutadosFirebird()
{
    return g_comandosExecutados.load();
}

namespace {
QSqlError erroDoComando(const std::exception& erro)
{
    return erroDoFirebird(erro, QSqlError::StatementError);
}

ErroFirebird semConexao()
{
    return ErroFirebird(QStringLiteral("Banco de dados não conectado."), {});
}

int linhasAfetadasDe(Firebird::IStatement* comando)
{
    Status st;
    const int linhas = int(comando->getAffectedRecords(&st));
    const bool falhou = st.falhou();
    st.erro();
    return falhou ? -1 : linhas;
}
} // namespace

ResultadoFirebird::ResultadoFirebird(DriverFirebird* driver)
    : QSqlResult(driver)
    , m_driver(driver)
{
}

ResultadoFirebird::~ResultadoFirebird()
{
    fecharCursor();
    devolverComando();
}

const std::vector<CampoMensagem>& ResultadoFirebird::camposDeSaida() const
{
    static const std::vector<CampoMensagem> nenhum;
    return m_comando ? m_comando->saida() : nenhum;
}

LeituraNumerica ResultadoFirebird::leituraNumerica() const
{
    return numericalPrecisionPolicy() == QSql::LowPrecisionDouble ? LeituraNumerica::Double : LeituraNumerica::Exata;
}

void ResultadoFirebird::devolverComando()
{
    if (!m_comando)
        return;
    if (m_driver && m_driver->conexao() && m_driver->geracao() == m_geracao)
        m_driver->conexao()->devolver(std::move(m_comando));
    m_comando.reset();
}

void ResultadoFirebird::encerrarPropria(bool confirmar)
{
    if (m_propria == 0)
        return;
    const quint64 id = std::exchange(m_propria, 0);
    if (!m_driver || !m_driver->conexao() || m_driver->geracao() != m_geracao)
        return;
    ConexaoFirebird* conexao = m_driver->conexao();
    if (!confirmar) {
        conexao->desfazer(id);
        return;
    }
    try {
        conexao->confirmar(id);
    } catch (...) {
        // A commit the server refused leaves the transaction open with what it wrote: rolled back here, it does not
        // hold those rows for the rest of the session.
        try {
            conexao->desfazer(id);
        } catch (const std::exception&) {
            // the commit's own error says more
        }
        throw;
    }
}

void ResultadoFirebird::fecharCursor()
{
    const bool vivo = m_driver && m_driver->conexao() && m_driver->geracao() == m_geracao;
    if (m_cursor) {
        Status st;
        if (vivo)
            m_cursor->close(&st);
        if (vivo && !st.falhou())
            m_cursor.soltar();
        else
            m_cursor.liberar();
    }
    m_linhaUnica = false;
    m_transacaoDaLeitura = nullptr;
    try {
        encerrarPropria(true);
    } catch (const std::exception&) {
        // A read that commits nothing of its own: its transaction ends with the connection.
    }
}

bool ResultadoFirebird::savePrepare(const QString& sql)
{
    // Qt rewrites the text of every statement it prepares, character by character, to turn ":name" into
    // "?" (a look-up of 70 columns spent a third of its time there). A text without ":" has nothing to
    // rewrite: Qt's bookkeeping of bound values is reset with an empty text (which prepares nothing), and
    // the statement is prepared as it stands.
    if (sql.contains(QLatin1Char(':')))
        return QSqlResult::savePrepare(sql);
    QSqlResult::savePrepare(QString());
    setQuery(sql);
    return prepare(sql);
}

bool ResultadoFirebird::prepare(const QString& sql)
{
    fecharCursor();
    devolverComando();
    m_registro.clear();
    m_linhas.clear();
    m_linhasAfetadas = -1;
    m_contarAoPedir = false;
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    if (sql.isEmpty())
        return false; // only savePrepare asks for it, to reset Qt's side
    try {
        if (!m_driver || !m_driver->conexao())
            throw semConexao();
        ConexaoFirebird* conexao = m_driver->conexao();
        m_geracao = m_driver->geracao();
        m_comando = conexao->preparar(sql, conexao->transacao(m_driver->transacaoEmUso()));
        descreverSaida();
        return true;
    } catch (const std::exception& erro) {
        setLastError(erroDoComando(erro));
        return false;
    }
}

void ResultadoFirebird::descreverSaida()
{
    m_registro = m_comando->registro(leituraNumerica());
    m_linha.assign(m_comando->tamanhoSaida(), 0);
}

void ResultadoFirebird::alargarTextosCurtos()
{
    const std::map<size_t, QString> largos = parametrosEstreitos(m_comando->entrada(), boundValues());
    if (largos.empty())
        return;
    const QString sql = sqlComParametrosLargos(m_comando->sql(), largos, m_comando->entrada().size());
    if (sql.isEmpty())
        return;
    ConexaoFirebird* conexao = m_driver->conexao();
    std::unique_ptr<ComandoPreparado> largo;
    try {
        largo = conexao->preparar(sql, conexao->transacao(m_driver->transacaoEmUso()));
    } catch (const std::exception&) {
        return; // a place where a cast cannot stand: the statement as written says what is wrong
    }
    conexao->devolver(std::exchange(m_comando, std::move(largo)));
    descreverSaida();
}

// Qt's own bookkeeping names every position (":0", ":1"...) and files the name in a hash at each bind: a save
// binds a couple of thousand values. A value by position, all this driver's statements take, goes straight into
// the list the statement is run with.
void ResultadoFirebird::bindValue(int posicao, const QVariant& valor, QSql::ParamType tipo)
{
    if (tipo != QSql::In || posicao < 0) {
        QSqlResult::bindValue(posicao, valor, tipo);
        return;
    }
    QVariantList& valores = boundValues();
    if (valores.size() <= posicao)
        valores.resize(posicao + 1);
    valores[posicao] = valor;
}

bool ResultadoFirebird::reset(const QString& sql)
{
    return prepare(sql) && exec();
}

Firebird::ITransaction* ResultadoFirebird::transacaoDoComando()
{
    ConexaoFirebird* conexao = m_driver->conexao();
    if (Firebird::ITransaction* emUso = conexao->transacao(m_driver->transacaoEmUso()))
        return emUso;
    if (m_comando->tipo() == isc_info_sql_stmt_select)
        return conexao->transacaoDeLeitura();
    // Outside the program's transactions a statement commits on its own, as soon as it ends.
    OpcoesTransacao opcoes;
    opcoes.esperaBloqueio = m_driver->esperaBloqueio();
    m_propria = conexao->iniciarTransacao(opcoes);
    return conexao->transacao(m_propria);
}

unsigned char* ResultadoFirebird::mensagemDeEntrada(
    Firebird::ITransaction* transacao, const ComandoPreparado::Formato*& formato)
{
    const std::vector<CampoMensagem>& destinos = m_comando->entrada();
    formato = nullptr;
    if (destinos.empty())
        return nullptr;
    QVariantList valores = boundValues();
    cortarAoMaisLargo(destinos, valores);
    if (valores.size() < qsizetype(destinos.size()))
        throw ErroFirebird(
            QStringLiteral("O comando espera %1 valores e recebeu %2.").arg(destinos.size()).arg(valores.size()), {});
    // The buffers of the last run serve the next: a save runs one statement per row. The values are read through a
    // const list: the copy shares them with the statement's, and a non-const look would copy every one of them.
    const QVariantList& lidos = valores;
    m_pedido.clear();
    for (size_t i = 0; i < destinos.size(); ++i)
        m_pedido.push_back(formatoDoValor(lidos[qsizetype(i)], destinos[i]));
    formato = &m_comando->formatoEntrada(m_pedido);
    m_entrada.assign(formato->tamanho, 0);
    for (size_t i = 0; i < destinos.size(); ++i)
        escreverCampo(
            lidos[qsizetype(i)], formato->campos[i], m_entrada.data(), m_driver->conexao()->anexo(), transacao);
    return m_entrada.data();
}

void ResultadoFirebird::executar()
{
    if (!m_comando)
        throw ErroFirebird(QStringLiteral("Comando não preparado."), {});
    if (!m_driver || !m_driver->conexao() || m_driver->geracao() != m_geracao)
        throw semConexao();
    ConexaoFirebird* conexao = m_driver->conexao();
    if (m_comando->tipo() == isc_info_sql_stmt_ddl)
        conexao->esvaziarCache();
    alargarTextosCurtos();
    ++g_comandosExecutados;
    Firebird::ITransaction* transacao = transacaoDoComando();
    if (m_comando->alteraConfig() && !Altera_So_Chave_Viva(m_comando->sql(), boundValues()))
        conexao->registrarAlteracaoConfig(transacao);
    try {
        const ComandoPreparado::Formato* formato = nullptr;
        unsigned char* entrada = mensagemDeEntrada(transacao, formato);
        Firebird::IMessageMetadata* metadadosEntrada = formato ? formato->metadados.get() : nullptr;
        unsigned char* bufferEntrada = formato && formato->tamanho > 0 ? entrada : nullptr;
        Status st;
        if (m_comando->comCursor()) {
            m_cursor = Referencia<Firebird::IResultSet>(m_comando->comando()->openCursor(
                &st, transacao, metadadosEntrada, bufferEntrada, m_comando->metadadosSaida(), 0));
            st.verificar();
            m_transacaoDaLeitura = transacao;
            buscarPrimeiraLinha();
            setSelect(true);
            return;
        }
        const bool comSaida = !m_comando->saida().empty();
        m_comando->comando()->execute(&st, transacao, metadadosEntrada, bufferEntrada,
            comSaida ? m_comando->metadadosSaida() : nullptr, comSaida ? m_linha.data() : nullptr);
        st.verificar();
        if (m_propria == 0)
            m_contarAoPedir = true;
        else
            m_linhasAfetadas = linhasAfetadasDe(m_comando->comando()); // its transaction ends now
        m_linhaUnica = comSaida;
        // A statement of its own commits at once; BLOBs of its returned row are then out of reach.
        m_transacaoDaLeitura = m_propria == 0 ? transacao : nullptr;
        setSelect(comSaida);
        encerrarPropria(true);
    } catch (...) {
        try {
            encerrarPropria(false);
        } catch (const std::exception&) {
            // the statement's own error says more
        }
        throw;
    }
}

bool ResultadoFirebird::exec()
{
    fecharCursor();
    m_linhas.clear();
    m_linhasAfetadas = -1;
    m_contarAoPedir = false;
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    try {
        executar();
    } catch (const std::exception& erro) {
        setLastError(erroDoComando(erro));
        return false;
    }
    setActive(true);
    return true;
}

void ResultadoFirebird::buscarPrimeiraLinha()
{
    // A row lock (WITH LOCK) is taken, and a value converted, when the row is fetched. Fetched here, a failure is the
    // statement's failure; fetched by next(), it would read as "no row", and a row another workstation holds would
    // pass for a row deleted.
    Status st;
    const int r = m_cursor->fetchNext(&st, m_linha.data());
    if (st.falhou()) {
        ErroFirebird erro = st.erro();
        fecharCursor();
        throw erro;
    }
    if (r == Firebird::IStatus::RESULT_OK)
        m_linhaUnica = true;
    else
        fecharCursor();
}

bool ResultadoFirebird::lerLinha()
{
    if (m_linhaUnica) {
        m_linhaUnica = false;
        return true;
    }
    if (!m_cursor)
        return false;
    Status st;
    const int r = m_cursor->fetchNext(&st, m_linha.data());
    if (st.falhou()) {
        setLastError(erroDoComando(st.erro()));
        fecharCursor();
        return false;
    }
    if (r != Firebird::IStatus::RESULT_OK) {
        fecharCursor();
        return false;
    }
    return true;
}

QVariant ResultadoFirebird::campoDaLinha(int campo)
{
    const CampoMensagem& c = m_comando->saida()[size_t(campo)];
    try {
        return lerCampo(c, m_linha.data(), leituraNumerica(),
            m_driver && m_driver->conexao() ? m_driver->conexao()->anexo() : nullptr, m_transacaoDaLeitura);
    } catch (const std::exception& erro) {
        setLastError(erroDoComando(erro));
        return QVariant(tipoQt(c, leituraNumerica()));
    }
}

bool ResultadoFirebird::fetchNext()
{
    if (!isSelect() || !m_comando)
        return false;
    if (!isForwardOnly() && at() + 1 < int(m_linhas.size())) {
        setAt(at() + 1);
        return true;
    }
    if (!lerLinha())
        return false;
    if (!isForwardOnly()) {
        std::vector<QVariant> linha;
        linha.reserve(m_comando->saida().size());
        for (int i = 0; i < int(m_comando->saida().size()); ++i)
            linha.push_back(campoDaLinha(i));
        m_linhas.push_back(std::move(linha));
        setAt(int(m_linhas.size()) - 1);
    } else {
        setAt(at() < 0 ? 0 : at() + 1);
    }
    return true;
}

bool ResultadoFirebird::fetch(int linha)
{
    if (linha < 0)
        return false;
    if (isForwardOnly()) {
        if (linha == at())
            return true;
        return linha == (at() < 0 ? 0 : at() + 1) && fetchNext();
    }
    while (linha >= int(m_linhas.size())) {
        setAt(int(m_linhas.size()) - 1);
        if (!fetchNext())
            return false;
    }
    setAt(linha);
    return true;
}

bool ResultadoFirebird::fetchFirst()
{
    if (at() == QSql::BeforeFirstRow)
        return fetchNext();
    return !isForwardOnly() && fetch(0);
}

bool ResultadoFirebird::fetchLast()
{
    if (isForwardOnly()) {
        bool algum = false;
        while (fetchNext())
            algum = true;
        return algum;
    }
    while (fetch(int(m_linhas.size()))) { }
    if (m_linhas.empty())
        return false;
    setAt(int(m_linhas.size()) - 1);
    return true;
}

QVariant ResultadoFirebird::data(int campo)
{
    if (!m_comando || campo < 0 || campo >= int(m_comando->saida().size()) || at() < 0)
        return {};
    if (!isForwardOnly())
        return at() < int(m_linhas.size()) ? m_linhas[size_t(at())][size_t(campo)] : QVariant();
    return campoDaLinha(campo);
}

bool ResultadoFirebird::isNull(int campo)
{
    if (!m_comando || campo < 0 || campo >= int(m_comando->saida().size()) || at() < 0)
        return true;
    if (!isForwardOnly())
        return at() >= int(m_linhas.size()) || m_linhas[size_t(at())][size_t(campo)].isNull();
    return campoNulo(m_comando->saida()[size_t(campo)], m_linha.data());
}

int ResultadoFirebird::numRowsAffected()
{
    if (m_contarAoPedir) {
        m_contarAoPedir = false;
        if (m_comando && m_driver && m_driver->conexao() && m_driver->geracao() == m_geracao)
            m_linhasAfetadas = linhasAfetadasDe(m_comando->comando());
    }
    return m_linhasAfetadas;
}

QSqlRecord ResultadoFirebird::record() const
{
    return m_registro;
}

QVariant ResultadoFirebird::handle() const
{
    return QVariant::fromValue<void*>(m_comando ? m_comando->comando() : nullptr);
}

void ResultadoFirebird::detachFromResultSet()
{
    fecharCursor();
}

} // namespace pellurix::firebird
