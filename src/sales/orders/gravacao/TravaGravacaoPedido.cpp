#include "sales/orders/gravacao/TravaGravacaoPedido.h"

#include "platform/Esperas.h"
#include "sales/orders/gravacao/ComandosGravacao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/TransacaoAvulsa.h"
#include "shared/firebird/DriverFirebird.h"

#include <QElapsedTimer>
#include <QThread>
#include <optional>

namespace pellurix {

namespace {
const QString kColuna = QStringLiteral("ANDA_GRAVACAO_PEDORC_HIST");
const QString kLivre = QStringLiteral(" COALESCE(TRIM(ANDA_GRAVACAO_PEDORC_HIST), '') IN ('', 'LIBERADO')");
const QByteArray kEventoLiberada(kEventoTravaLiberada);
const QString kAvisarLiberada
    = QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT '%1'; END").arg(QLatin1String(kEventoTravaLiberada));
// (": NAME": the block's variables keep their colon apart, which the query layer would otherwise take for a
// placeholder.)
const QString kLiberarNaUnidade
    = QStringLiteral("EXECUTE BLOCK (L TYPE OF COLUMN FLAGS.%1 = ?, D TYPE OF COLUMN FLAGS.%1 = ?, "
                     "E TYPE OF COLUMN FLAGS.ESTACAO_GRAVACAO_PEDORC = ?) AS BEGIN "
                     "UPDATE FLAGS SET %1 = : L, ESTACAO_GRAVACAO_PEDORC = NULL WHERE ORDEM = 1 AND TRIM(%1) = : D "
                     "AND ESTACAO_GRAVACAO_PEDORC = : E; IF (ROW_COUNT = 1) THEN POST_EVENT '%2'; END")
          .arg(kColuna, QLatin1String(kEventoTravaLiberada));

struct EstacaoDaTrava {
    int estacao = 0;
    int tomadas = 0; // locks this program holds right now (one, while it saves)
};

// A short transaction of the lock: it never asks the user (a failure raises), it restores the transaction
// the program's statements were running in, and it is rolled back unless committed.
using TransacaoDaTrava = TransacaoAvulsa;

struct EstadoTrava {
    QString texto;
    int estacao = 0; // 0: none named (a free lock, or a holder that names no row)
    bool livre() const { return texto.isEmpty() || texto == QLatin1String(kTravaLiberada); }
    bool operator==(const EstadoTrava&) const = default;
};

// The lock row as committed; nothing when FLAGS has no row 1.
std::optional<EstadoTrava> lerTrava()
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT TRIM(%1), ESTACAO_GRAVACAO_PEDORC FROM FLAGS WHERE ORDEM = 1").arg(kColuna));
    if (!q.next())
        return std::nullopt;
    return EstadoTrava { q.value(0).toString(), q.value(1).toInt() };
}

// A database without the lock row would leave every save waiting for it: it is created, free.
void criarLinhaTrava()
{
    TransacaoDaTrava t;
    t.executar(QStringLiteral("UPDATE OR INSERT INTO FLAGS (ORDEM, %1) VALUES (1, ?) MATCHING (ORDEM)").arg(kColuna),
        { QString::fromLatin1(kTravaLiberada) });
    t.commit();
}

// A row of FLAGS_ESTACOES that no live transaction holds: its program's connection is gone (or it does not
// hold the lock any more). A row that does not exist has nobody behind it either.
bool estacaoViva(int estacao)
{
    TransacaoDaTrava sonda(0);
    try {
        sonda.executar(QStringLiteral("UPDATE FLAGS_ESTACOES SET MOMENTO = MOMENTO WHERE ESTACAO = ?"), { estacao });
        return false;
    } catch (const ErroBanco& erro) {
        if (conflitoDeConcorrencia(erro))
            return true;
        throw;
    }
}

firebird::ConexaoFirebird* conexaoDaSessao()
{
    const firebird::DriverFirebird* driver = firebird::driverFirebird(banco());
    return driver ? driver->conexao() : nullptr;
}

// One pause between two looks at the lock: it ends early when a holder's release is committed. The time it took.
int pausaAteLiberar(int milissegundos)
{
    QElapsedTimer relogio;
    relogio.start();
    if (firebird::ConexaoFirebird* conexao = conexaoDaSessao()) {
        if (conexao->esperarEvento(kEventoLiberada, milissegundos))
            return int(relogio.elapsed());
    } else {
        QThread::msleep(milissegundos);
    }
    return milissegundos;
}

int novaEstacao(const QString& detentor)
{
    const int estacao = MostraCampo_Gen(QStringLiteral("GEN_FLAGS_ESTACOES")).toInt();
    TransacaoDaTrava t;
    t.executar(
        QStringLiteral("INSERT INTO FLAGS_ESTACOES (ESTACAO, DETENTOR, MOMENTO) VALUES (?, ?, CURRENT_TIMESTAMP)"),
        { estacao, detentor.left(100) });
    t.commit();
    return estacao;
}
} // namespace

// The lock's own holding transaction, for a holder without a unit of work of its own (no wait on a row:
// a busy row of this program is another lock of it, and a new row is drawn at once).
class TravaGravacaoPedido::TransacaoPropria : public TransacaoDaTrava {
public:
    TransacaoPropria()
        : TransacaoDaTrava(0)
    {
    }
};

QString TextoDetentorTrava(int codigoUsuario)
{
    return TextoDetentorTrava(codigoUsuario,
        MostraCampo_Txt(QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), QString::number(codigoUsuario),
            QStringLiteral("NOME")));
}

QString TextoDetentorTrava(int codigoUsuario, const QString& nome)
{
    return nome.left(30) + QLatin1Char('(') + QStringLiteral("%1").arg(codigoUsuario, 3, 10, QLatin1Char('0'))
        + QStringLiteral(") ESTÁ INCLUINDO NA SUA FRENTE");
}

int TravaGravacaoPedido::estacao()
{
    return estadoDaSessao<EstacaoDaTrava>().estacao;
}

TravaGravacaoPedido::TravaGravacaoPedido(QString detentor, Tempos tempos, Aviso aviso, Continuar continuar)
    : m_detentor(std::move(detentor))
    , m_tempos(tempos)
    , m_aviso(std::move(aviso))
    , m_continuar(std::move(continuar))
{
}

TravaGravacaoPedido::~TravaGravacaoPedido()
{
    try {
        if (m_tomada)
            liberar();
    } catch (const std::exception&) {
        // The connection is gone: so is the hold on this workstation's row, and the next saver takes the
        // lock over after its wait.
    }
    m_propria.reset();
}

// This workstation's row, locked by the unit of work; a row that went (another database, or removed as a
// dead holder's) or that another lock of this program holds gives way to a new one.
bool TravaGravacaoPedido::segurarEstacao(TDescTransacao& unidade)
{
    EstacaoDaTrava& propria = estadoDaSessao<EstacaoDaTrava>();
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        if (propria.estacao == 0)
            propria.estacao = novaEstacao(m_detentor);
        try {
            if (executaContando(QStringLiteral("UPDATE FLAGS_ESTACOES SET DETENTOR = ?, MOMENTO = CURRENT_TIMESTAMP "
                                               "WHERE ESTACAO = ?"),
                    unidade, { m_detentor.left(100), propria.estacao })
                == 1) {
                m_estacaoSegura = propria.estacao;
                return true;
            }
        } catch (const ErroBanco& erro) {
            if (!conflitoDeConcorrencia(erro))
                throw;
        }
        propria.estacao = 0;
    }
    throw ErroBanco(QStringLiteral("Não foi possível registrar esta estação em FLAGS_ESTACOES."));
}

void TravaGravacaoPedido::marcarTomada(bool tomada)
{
    if (tomada != m_tomada)
        estadoDaSessao<EstacaoDaTrava>().tomadas += tomada ? 1 : -1;
    m_tomada = tomada;
}

bool TravaGravacaoPedido::aguardarVez()
{
    const plataforma::Esperando espera(plataforma::Espera::Trava);
    m_tomadaDeOutro = false;
    std::optional<EstadoTrava> visto;
    int esperaDoDetentor = 0; // how long the holder in sight has been seen holding the lock
    // A pause counts its whole step unless a release ended it sooner: then the time it really took.
    int passo = m_tempos.passoMs;
    if (firebird::ConexaoFirebird* conexao = conexaoDaSessao())
        conexao->armarEvento(kEventoLiberada);
    for (int volta = 0;; ++volta) {
        if (volta > 0)
            passo = pausaAteLiberar(m_tempos.passoMs);
        const std::optional<EstadoTrava> atual = lerTrava();
        if (!atual) {
            criarLinhaTrava();
            continue;
        }
        if (atual->livre()) {
            m_alvo = Alvo {};
            return true;
        }
        // This program's own row while it holds nothing: a release that its lost connection cut short.
        if (atual->estacao != 0 && atual->estacao == estacao() && estadoDaSessao<EstacaoDaTrava>().tomadas == 0) {
            m_alvo = Alvo { atual->texto, atual->estacao, false };
            return true;
        }
        if (atual != visto) {
            visto = atual;
            esperaDoDetentor = 0;
        }
        esperaDoDetentor += passo;
        // The question counts from the start of this save's wait, whoever holds the lock meanwhile: a lock
        // passed from one workstation to the next must not keep the user waiting unasked.
        m_esperaMs += passo;
        if (atual->estacao == 0) {
            // A holder that names no row of its own cannot be asked: after a whole wait of its own it counts
            // as dead.
            if (esperaDoDetentor >= m_tempos.limiteMs) {
                m_alvo = Alvo { atual->texto, atual->estacao, false };
                m_esperaMs = 0;
                return true;
            }
        } else if (m_esperaMs >= m_tempos.limiteMs) {
            m_esperaMs = 0;
            if (!estacaoViva(atual->estacao)) {
                m_alvo = Alvo { atual->texto, atual->estacao, false };
                return true;
            }
            // Without anyone to ask, the wait ends here.
            if (!m_continuar || !m_continuar(atual->texto))
                return false;
            continue;
        }
        if (m_aviso)
            m_aviso(atual->texto + QStringLiteral(" (Tem que ter FB neste PC) - MSG-22042017102610"));
    }
}

// The row is changed only from exactly what was seen; this workstation's row is held before the change is
// committed, so there is no moment when the lock names a row nobody holds. The compare-and-set comes first: a
// take lost to another workstation has then written nothing in the caller's unit, whose rollback has nothing
// to undo.
bool TravaGravacaoPedido::tomarNa(TDescTransacao& unidade)
{
    EstacaoDaTrava& propria = estadoDaSessao<EstacaoDaTrava>();
    if (propria.estacao == 0)
        propria.estacao = novaEstacao(m_detentor);
    const int nomeada = propria.estacao;
    QString condicao = QStringLiteral(" WHERE ORDEM = 1 AND");
    QVariantList valores { m_detentor, nomeada };
    if (m_alvo.livre) {
        condicao += kLivre;
    } else {
        condicao += QStringLiteral(" TRIM(%1) = ? AND COALESCE(ESTACAO_GRAVACAO_PEDORC, 0) = ?").arg(kColuna);
        valores << m_alvo.texto << m_alvo.estacao;
    }
    try {
        TransacaoDaTrava t;
        if (t.executar(
                QStringLiteral("UPDATE FLAGS SET %1 = ?, ESTACAO_GRAVACAO_PEDORC = ?").arg(kColuna) + condicao, valores)
            != 1)
            return false;
        segurarEstacao(unidade);
        // The row named was gone or held by another lock of this program: the one held now is named instead.
        if (m_estacaoSegura != nomeada)
            t.executar(
                QStringLiteral("UPDATE FLAGS SET ESTACAO_GRAVACAO_PEDORC = ? WHERE ORDEM = 1"), { m_estacaoSegura });
        if (!m_alvo.livre && m_alvo.estacao != 0 && m_alvo.estacao != m_estacaoSegura)
            t.executar(QStringLiteral("DELETE FROM FLAGS_ESTACOES WHERE ESTACAO = ?"), { m_alvo.estacao });
        t.commit();
    } catch (const ErroBanco& erro) {
        // Another workstation changing the row at this very moment has taken it: not ours this time.
        if (conflitoDeConcorrencia(erro))
            return false;
        throw;
    }
    marcarTomada(true);
    m_tomadaDeOutro = !m_alvo.livre;
    m_esperaMs = 0;
    return true;
}

bool TravaGravacaoPedido::manterNa(TDescTransacao& unidade)
{
    if (!m_tomada)
        return false;
    const int antes = m_estacaoSegura;
    segurarEstacao(unidade);
    const TransacaoEmUso emUso(unidade);
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT TRIM(%1), ESTACAO_GRAVACAO_PEDORC FROM FLAGS WHERE ORDEM = 1").arg(kColuna));
    const bool nossa
        = q.next() && q.value(0).toString() == m_detentor && q.value(1).toInt() == antes && antes == m_estacaoSegura;
    if (!nossa)
        marcarTomada(false); // taken over while this workstation's row was let go: wait again
    return nossa;
}

bool TravaGravacaoPedido::tomar()
{
    for (;;) {
        if (!aguardarVez())
            return false;
        auto propria = std::make_unique<TransacaoPropria>();
        if (tomarNa(propria->transacao())) {
            m_propria = std::move(propria);
            return true;
        }
    }
}

void TravaGravacaoPedido::liberarNa(TDescTransacao& transacao)
{
    if (!m_tomada)
        return;
    // The release and its notice in one round trip, as this save holds the lock until its commit: the notice
    // only when the row was still this workstation's.
    executaContando(kLiberarNaUnidade, transacao, { QString::fromLatin1(kTravaLiberada), m_detentor, m_estacaoSegura });
}

void TravaGravacaoPedido::liberada()
{
    marcarTomada(false);
    m_propria.reset();
}

bool TravaGravacaoPedido::liberar()
{
    if (!m_tomada)
        return false;
    // Whatever happens below, this object holds the lock no more and lets its row go.
    struct Fim {
        TravaGravacaoPedido& trava;
        ~Fim()
        {
            trava.marcarTomada(false);
            trava.m_propria.reset();
        }
    } fim { *this };
    // Nobody else writes the row while this workstation holds it and lives: one try, no conflict to wait for.
    TransacaoDaTrava t;
    const int linhas
        = t.executar(QStringLiteral("UPDATE FLAGS SET %1 = ?, ESTACAO_GRAVACAO_PEDORC = NULL WHERE "
                                    "ORDEM = 1 AND TRIM(%1) = ? AND COALESCE(ESTACAO_GRAVACAO_PEDORC, 0) = ?")
                         .arg(kColuna),
            { QString::fromLatin1(kTravaLiberada), m_detentor, m_estacaoSegura });
    if (linhas == 1)
        t.executar(kAvisarLiberada, {});
    t.commit();
    return linhas == 1;
}

} // namespace pellurix
