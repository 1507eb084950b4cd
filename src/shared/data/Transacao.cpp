/*
 * Starts, commits and rolls back transactions on the main connection, each one known by the number
 * kept in a caller's TDescTransacao. Which of them are open, and which one the statements run in,
 * is state of the TF_DadosCad that F_DadosCad() returns. ConfigTransa or ConfigTransaNovo must
 * succeed before anything is written, and exigirTransacaoAberta enforces that. UnidadeDeTrabalho
 * ties start, commit and rollback to a scope, and Executa_Unidade_De_Trabalho adds the conflict
 * retry and the error box around it.
 */
#include "shared/data/Transacao.h"

#include "platform/Relogio.h"
#include "platform/Sistema.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/RepeteSeConflito.h"
#include "shared/logs/LogDiversos.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QRandomGenerator>
#include <QThread>

namespace pellurix {

namespace {
QString ajustado(const QString& valor, int largura)
{
    // The last argument also cuts longer values, so the log columns keep their width: 45 in a
    // width of 11 gains nine spaces, while 123 in a width of 2 becomes "12".
    return valor.leftJustified(largura, QLatin1Char(' '), true);
}

TF_DadosCad& dadosCriados()
{
    TF_DadosCad* dados = F_DadosCad();
    if (!dados)
        throw ErroBanco(QStringLiteral("Módulo de dados não criado."));
    return *dados;
}

// A new identifier for the record: one no open transaction of the connection has (0 is left to the
// caller, which may treat it as ConfigTransaNovo does).
quint32 novoIdentificador()
{
    const TF_DadosCad* dados = F_DadosCad();
    quint32 id = Gera_ID_Transacao();
    // Generated numbers can repeat, so a number already open is drawn again. A zero ends the loop,
    // and without a data module there is nothing to compare with.
    while (dados && id != 0 && dados->transacaoAberta(id))
        id = Gera_ID_Transacao();
    return id;
}

// Starts the record's own transaction on the connection; raises ErroBanco with the driver's text.
void iniciar(TDescTransacao& transacao)
{
    // The nullopt leaves the lock wait to the connection's own setting. Any isolation level other
    // than kInstantanea starts as read committed.
    dadosCriados().iniciarTransacao(transacao.IdTransacao, std::nullopt, transacao.NivelIsolamento == kInstantanea);
}

bool perguntarNovaTentativa(const TDescTransacao& transacao, const std::exception& erro)
{
    const int resposta
        = ExibeMsg(QStringLiteral("Deseja tentar novamente ? (RECOMENDADO=SIM)|Ocorreu erro ao iniciar uma transaçao. "
                                  "MSG-09112017233219|Transaçao de nr ")
                + QString::number(transacao.IdTransacao) + QStringLiteral("||") + textoDoErro(erro),
            QStringLiteral("NOVA TRANSAÇAO"), MsgPergunta);
    // Only "Não" ends the tries; any other answer counts as yes.
    return resposta != RespNao;
}

// Tries to start a transaction before the start gives up without asking: a server that does not come
// back within them is told to the user as a failed save, not retried forever.
constexpr int kTentativasInicio = 5;
constexpr int kPausaEntreTentativasMs = 500;

// After a failed start: the connection let go when lost, a pause, and the question; false ends the tries
// (the user said no, or the tries ran out).
bool tentarDeNovo(TDescTransacao& transacao, const std::exception& erro, int tentativa)
{
    // Done before the limit is tested, so a lost connection is let go even after the last try.
    Largar_Conexao_Perdida(erro);
    // Failures 1 to 4 pause for half a second and ask; the fifth returns false at once, with
    // neither pause nor question.
    if (tentativa >= kTentativasInicio)
        return false;
    QThread::msleep(kPausaEntreTentativasMs);
    return perguntarNovaTentativa(transacao, erro);
}

bool transacaoAbertaDoRegistro(const TDescTransacao& transacao)
{
    const TF_DadosCad* dados = F_DadosCad();
    // The number alone proves nothing: it stays in the record after a commit or rollback, so the
    // connection is asked whether it is still open.
    return dados && transacao.IdTransacao != 0 && dados->transacaoAberta(transacao.IdTransacao);
}
} // namespace

// Joins digits as text: up to two from the end of the IP, the milliseconds, and a sum of three
// draws from 0 to 2999. A last octet of 137, 45 ms and a sum of 4210 give "37" + "45" + "4210" =
// 37454210. The largest result, 999998997, fits a quint32. Text that is not a number gives 0, and
// uniqueness is left to the caller to check.
quint32 Gera_ID_Transacao()
{
    QString ip = plataforma::ipLocal().trimmed();
    ip = ip.mid(ip.lastIndexOf(QLatin1Char('.')) + 1).right(2);
    const QString ms = QString::number(plataforma::agora().time().msec()).right(3);
    auto* gerador = QRandomGenerator::global();
    const int soma = int(gerador->bounded(3000)) + int(gerador->bounded(3000)) + int(gerador->bounded(3000));
    return (ip + ms + QString::number(soma)).toUInt();
}

// Leaves the record with a newly started transaction, or with identifier 0 and a false answer. A
// transaction the record still holds is rolled back first, so its uncommitted writes are lost.
bool ConfigTransa(TDescTransacao& transacao)
{
    TF_DadosCad* dados = F_DadosCad();
    if (transacaoAbertaDoRegistro(transacao)) {
        try {
            RoolBack(transacao);
        } catch (const std::exception&) {
            // A failed rollback does not stop the new start. The close acts on the whole
            // connection, so it also reaches transactions other records opened there.
            if (dados) {
                dados->fechar();
                dados->SQLConnection1();
            }
        }
    }
    for (int tentativa = 1;; ++tentativa) {
        // Each try draws a new number, and zero is refused before the start because it means "no
        // transaction" everywhere else.
        do
            transacao.IdTransacao = novoIdentificador();
        while (transacao.IdTransacao == 0);
        try {
            iniciar(transacao);
            return true;
        } catch (const std::exception& erro) {
            try {
                RoolBack(transacao);
            } catch (const std::exception&) {
                // nothing was open: the start itself failed
            }
            if (!tentarDeNovo(transacao, erro, tentativa)) {
                // Zero makes exigirTransacaoAberta refuse any write a caller attempts despite the
                // false answer.
                transacao.IdTransacao = 0;
                return false;
            }
        }
    }
}

bool ConfigTransaNovo(TDescTransacao& transacao, const QString& origem)
{
    if (transacaoAbertaDoRegistro(transacao)) {
        Grava_Log_Transacao(transacao,
            QStringLiteral("ConfigTransaNovo(), vai excecutar RoolBak pois ja estava em transacao "
                           "ID 04012018223319, assim poderá abrir outra")
                + origem);
        // This runs outside the try below, so a rollback that fails here raises to the caller,
        // whereas ConfigTransa swallows it and goes on.
        RoolBack_Log(transacao,
            QStringLiteral("ConfigTransaNovo(), roolBak agora pois ja estava em transacao ID 04012018225710"));
        Grava_Log_Transacao(transacao,
            QStringLiteral("ConfigTransaNovo(), executou RoolBak pois ja estava em transacao "
                           "04012018225717, ")
                + origem);
    }
    for (int tentativa = 1;; ++tentativa) {
        try {
            // Assigned before the log call so that the line already carries the new number.
            transacao.IdTransacao = novoIdentificador();
            Grava_Log_Transacao(transacao, QStringLiteral("ConfigTransaNovo() vai criar uma transacao | ") + origem);
            iniciar(transacao);
            Grava_Log_Transacao(transacao, QStringLiteral("ConfigTransaNovo() criou uma transacao | ") + origem);
            // A round that drew zero also advances the try counter, leaving fewer failures before
            // the start gives up.
            if (transacao.IdTransacao != 0)
                return true;
            // A zero identifier would read as "no transaction": start again with a new one.
            RoolBack(transacao);
            QThread::msleep(500);
            Grava_Log_Transacao(transacao,
                QStringLiteral("Loop na funcao ConfigTransaNovo() para re-crirar a transacao "
                               "pois foi criado como ZERO ID 04012018224104"));
        } catch (const std::exception& erro) {
            Grava_Log_Transacao(
                transacao, QStringLiteral("Va dar um RoolBack pois deu erro na criacao da transacao , ") + origem);
            try {
                RoolBack_Log(transacao, origem);
            } catch (const std::exception&) {
                // nothing was open
            }
            if (!tentarDeNovo(transacao, erro, tentativa)) {
                transacao.IdTransacao = 0;
                return false;
            }
        }
    }
}

bool CommitTransa(TDescTransacao& transacao)
{
    // A commit that fails leaves the transaction open: the caller rolls it back.
    dadosCriados().confirmarTransacao(transacao.IdTransacao);
    // Reached only when the commit succeeded. After a failed one the deferred messages wait for
    // the rollback, so no box stays open while this transaction still holds its rows.
    Exibe_Mensagens_Adiadas();
    return true;
}

// Writes one line before and one after the commit; a first line without the second marks a commit
// that raised. The record keeps its number, so both lines show the same one.
bool CommitTransa_Log(TDescTransacao& transacao, const QString& origem)
{
    Grava_Log_Transacao(transacao, QStringLiteral("Vai dar um Commit , ") + origem);
    CommitTransa(transacao);
    Grava_Log_Transacao(transacao, QStringLiteral("Deu Commit , ") + origem);
    return true;
}

bool RoolBack(TDescTransacao& transacao)
{
    // Only the transaction this record started is rolled back, never another save's.
    dadosCriados().desfazerTransacao(transacao.IdTransacao);
    Exibe_Mensagens_Adiadas();
    return true;
}

// Logs the same text twice: two equal lines mean the rollback went through, a single one that it
// raised.
bool RoolBack_Log(TDescTransacao& transacao, const QString& origem)
{
    Grava_Log_Transacao(transacao, origem);
    RoolBack(transacao);
    Grava_Log_Transacao(transacao, origem);
    return true;
}

bool Grava_Log_Transacao(const TDescTransacao& transacao, const QString& texto)
{
    // With the switch off the answer is still true, so true does not prove that a line was
    // written.
    if (!opcoesTransacao().bSalvarLogsTransacoes)
        return true;
    const Sessao& s = sessao();
    const QDateTime agora = plataforma::agora();
    const QString usuarioSistema = plataforma::usuarioSistema();
    // The folder is joined directly, so sPastaSistema must end with its own separator. The name
    // combines day and system user, giving each user a separate file per day.
    const QString arquivo = s.sPastaSistema + QStringLiteral("LogPellu\\Transacoes\\") + Pasta_Dia(agora.date())
        + QLatin1Char('_') + usuarioSistema + QStringLiteral(".txt");
    QString linha = agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss:zzz"));
    // These two marker texts replace the whole line, time included, with a rule of 253 dashes.
    if (texto == QLatin1String("INIX_INIX") || texto == QLatin1String("FIMX_FIMX")) {
        linha = QString(253, QLatin1Char('-'));
    } else {
        const QString sep = QStringLiteral(" | ");
        // The free text comes last because it is the one field without a fixed width.
        linha += sep + QStringLiteral("NR_TRANSACAO=") + ajustado(QString::number(transacao.IdTransacao), 11) + sep
            + QStringLiteral("USUARIO_OPERADOR=") + ajustado(QString::number(s.iCodigoUsuario), 3) + sep
            + QStringLiteral("IP_OPERADOR=") + ajustado(plataforma::ipLocal(), 17) + sep
            + QStringLiteral("NOME_MAQUINA=") + ajustado(plataforma::nomeComputador(), 30) + sep
            + QStringLiteral("NOME_USUARIO_WINDOWS=") + ajustado(usuarioSistema, 25) + sep
            + QStringLiteral("FILIAL_LOGADA=") + ajustado(QString::number(s.iCodigoFilial), 2) + sep
            + QStringLiteral("HIST= ") + texto;
    }
    return Acrescenta_Texto_Arquivo(arquivo, linha + QStringLiteral("\r\n"));
}

void exigirTransacaoAberta(const TDescTransacao& transacao)
{
    const TF_DadosCad* dados = F_DadosCad();
    if (!dados || transacao.IdTransacao == 0 || !dados->transacaoAberta(transacao.IdTransacao))
        throw Erro(QStringLiteral("ERRO de Lógica: gravação sem transação aberta (transação ")
            + QString::number(transacao.IdTransacao) + QStringLiteral(")."));
}

TransacaoEmUso::TransacaoEmUso(const TDescTransacao& transacao)
{
    exigirTransacaoAberta(transacao);
    // F_DadosCad() needs no null test here, since the check above raises when there is no module.
    // The call returns the number that was in use, kept for the destructor.
    m_anterior = F_DadosCad()->usarTransacao(transacao.IdTransacao);
}

TransacaoEmUso::~TransacaoEmUso()
{
    // The earlier transaction may have ended inside the scope. In that case, or when none was in
    // use (0), the current choice is left alone.
    if (TF_DadosCad* dados = F_DadosCad(); dados && m_anterior != 0 && dados->transacaoAberta(m_anterior))
        dados->usarTransacao(m_anterior);
}

UnidadeDeTrabalho::UnidadeDeTrabalho(const QString& origem, Instantanea)
    : m_origem(origem)
{
    // Must be set before the start, which reads the level from the record.
    m_transacao.NivelIsolamento = kInstantanea;
    const bool iniciada = origem.isEmpty() ? ConfigTransa(m_transacao) : ConfigTransaNovo(m_transacao, origem);
    // A constructor that throws never runs its destructor, so no rollback follows; the failed
    // start has already cleaned up and zeroed the identifier.
    if (!iniciada)
        throw AbortoSilencioso();
}

UnidadeDeTrabalho::UnidadeDeTrabalho(const QString& origem)
    : m_origem(origem)
{
    // An empty origin selects the start, commit and rollback that write no transaction log.
    const bool iniciada = origem.isEmpty() ? ConfigTransa(m_transacao) : ConfigTransaNovo(m_transacao, origem);
    if (!iniciada)
        throw AbortoSilencioso();
}

UnidadeDeTrabalho::~UnidadeDeTrabalho()
{
    if (m_concluida)
        return;
    // The destructor may run while another exception is unwinding, where a second one escaping
    // would end the program.
    try {
        if (m_origem.isEmpty())
            RoolBack(m_transacao);
        else
            RoolBack_Log(m_transacao, m_origem);
    } catch (const std::exception&) {
        // The connection dropped: the server discards the transaction with it.
    }
}

void UnidadeDeTrabalho::commit()
{
    if (m_origem.isEmpty())
        CommitTransa(m_transacao);
    else
        CommitTransa_Log(m_transacao, m_origem);
    // Set only after the commit returned: if it raises, the flag stays false and the destructor
    // rolls back.
    m_concluida = true;
}

void UnidadeDeTrabalho::commit(const QString& origemDoCommit)
{
    // Logged even when the unit was started without an origin.
    CommitTransa_Log(m_transacao, origemDoCommit);
    m_concluida = true;
}

bool Executa_Unidade_De_Trabalho(const QString& titulo, const std::function<void(TDescTransacao&)>& trabalho)
{
    try {
        // The unit lives inside the lambda, so each run gets a new transaction, and a failed one
        // is rolled back before the exception leaves it. Anything `trabalho` changes outside the
        // database is repeated with every run.
        Repete_Se_Conflito([&] {
            UnidadeDeTrabalho unidade;
            trabalho(unidade);
            unidade.commit();
        });
        return true;
    } catch (const AbortoSilencioso&) {
        // Caught ahead of the general handler so that no error box appears.
        return false;
    } catch (const std::exception& erro) {
        // The unit is rolled back by now: the box holds no row.
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|A Transação será cancelada"), titulo, MsgErro);
        return false;
    }
}

} // namespace pellurix
