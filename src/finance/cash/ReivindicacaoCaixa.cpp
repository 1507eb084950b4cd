/*
 * Tells whether a sale is claimed by a till, and whether that till is still there. The claim is a
 * mark and a connection number on the VEN_BASIC row; the caller writes it, while this code reads
 * it, waits on it and finds the coupon document made under it. A connection still attached to the
 * database stands for a living till, except for this program's own, where a session set of sales
 * in progress decides.
 */
#include "finance/cash/ReivindicacaoCaixa.h"

#include "platform/Esperas.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/ValoresSql.h"

#include <QSet>
#include <QSqlQuery>
#include <QThread>

namespace pellurix::caixa {

namespace {
// The sales this program is receiving right now.
struct RecebendoAgora {
    QSet<int> chaves;
};

TemposTrava& tempos()
{
    static TemposTrava t;
    return t;
}

qint64 conexaoAtual()
{
    return Consulta_Valor_SQL(QStringLiteral("select CURRENT_CONNECTION from RDB$DATABASE")).toLongLong();
}

// A till lives while its connection does; this program's own claim, while it is still receiving that sale.
bool tillVivo(int chave, qint64 conexao)
{
    if (conexao == 0)
        return false;
    // Our own connection is attached whenever this runs, so asking the database would make an
    // abandoned claim of ours look alive for good.
    if (conexao == conexaoAtual())
        return estadoDaSessao<RecebendoAgora>().chaves.contains(chave);
    return Executa_Select(
        QStringLiteral("select 1 from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ?"), { conexao })
        .next();
}
} // namespace

Reivindicacao Le_Reivindicacao(int chave)
{
    QSqlQuery q = Executa_Select(
        QStringLiteral("select RECEBIDO, CONEXAO_RECEBIMENTO from VEN_BASIC where CHAVE_TABELA = ?"), { chave });
    if (!q.next())
        return {};
    // A null connection reads as 0, matching the coalesce in the caller's compare-and-set.
    return { textoDoCampo(q, 0).trimmed(), q.value(1).toLongLong() };
}

Reivindicacao Aguarda_Reivindicacao(int chave, bool& viva)
{
    const TemposTrava t = tempos();
    // Reads before sleeping, so a free sale returns at once. With a step of 200 and a limit of
    // 1000 it reads six times and sleeps five.
    for (int espera = 0;; espera += t.passoMs) {
        const Reivindicacao r = Le_Reivindicacao(chave);
        if (r.recebido != kRecebendo) {
            viva = false;
            return r;
        }
        // A claim that names no till (an older version's) cannot be asked: after the whole wait it counts as gone.
        if (espera >= t.limiteMs) {
            viva = tillVivo(chave, r.conexao);
            return r;
        }
        const plataforma::Esperando passo(plataforma::Espera::Trava);
        QThread::msleep(t.passoMs);
    }
}

void definirTemposReivindicacao(TemposTrava t)
{
    tempos() = t;
}

ReivindicacaoEmCurso::ReivindicacaoEmCurso(int chave)
    : m_chave(chave)
    , m_conexao(conexaoAtual())
{
    estadoDaSessao<RecebendoAgora>().chaves.insert(chave);
}

// Runs on every exit, so a claim left unrecorded can be taken over by this same program.
ReivindicacaoEmCurso::~ReivindicacaoEmCurso()
{
    estadoDaSessao<RecebendoAgora>().chaves.remove(m_chave);
}

std::optional<CupomDaReivindicacao> Cupom_Da_Reivindicacao(int chavePedido, qint64 conexao)
{
    if (conexao == 0)
        return std::nullopt;
    // The order is linked to its coupon only after printing, hence the match by number, branch and
    // claiming connection, newest first.
    QSqlQuery q = Executa_Select(QStringLiteral("select first 1 C.CHAVE_TABELA, C.NR_CUPOM_FISCAL, C.SERIE_ECF from "
                                                "VEN_BASIC C join VEN_BASIC P on P.CHAVE_TABELA = ? where C.TIPO_DOC "
                                                "= 'ECF' and C.CANCELADO = 'N' and C.CONEXAO_RECEBIMENTO = ? and "
                                                "C.ORIGEM_DOC = P.NR_PED_ORC_OS and C.FILIAL = P.FILIAL order by "
                                                "C.CHAVE_TABELA desc"),
        { chavePedido, conexao });
    if (!q.next())
        return std::nullopt;
    return CupomDaReivindicacao { q.value(0).toInt(), textoDoCampo(q, 1).trimmed().toInt(),
        textoDoCampo(q, 2).trimmed() };
}

bool Recebido_Antes(int chavePedido)
{
    // The claim overwrote RECEBIDO, so an earlier receipt is inferred from the coupon link.
    return Consulta_Valor_SQL(
               QStringLiteral("select coalesce(VINCULO_TIPO_DOC, '') from VEN_BASIC where CHAVE_TABELA = ?"),
               { chavePedido })
               .toString()
               .trimmed()
        == QLatin1String("ECF");
}

} // namespace pellurix::caixa
