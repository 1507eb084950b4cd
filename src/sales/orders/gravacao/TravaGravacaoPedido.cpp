#include "sales/orders/gravacao/TravaGravacaoPedido.h"

#include "sales/orders/gravacao/ComandosGravacao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"

#include <QThread>

namespace pellurix {

namespace {
const QString kColuna = QStringLiteral("ANDA_GRAVACAO_PEDORC_HIST");
} // namespace

QString TextoDetentorTrava(int codigoUsuario)
{
    const QString nome = MostraCampo_Txt(
        QStringLiteral("FUNCIONA"), QStringLiteral("CODIGO"), QString::number(codigoUsuario), QStringLiteral("NOME"));
    return nome.left(30) + QLatin1Char('(') + QStringLiteral("%1").arg(codigoUsuario, 3, 10, QLatin1Char('0'))
        + QStringLiteral(") ESTÁ INCLUINDO NA SUA FRENTE");
}

TravaGravacaoPedido::TravaGravacaoPedido(QString detentor, Tempos tempos, Aviso aviso)
    : m_detentor(std::move(detentor))
    , m_tempos(tempos)
    , m_aviso(std::move(aviso))
{
}

TravaGravacaoPedido::~TravaGravacaoPedido()
{
    if (!m_tomada)
        return;
    try {
        liberar();
    } catch (const std::exception&) {
        // The connection is gone; the next saver takes the lock over after its wait.
    }
}

QString TravaGravacaoPedido::detentorAtual()
{
    return MostraCampo_Txt(QStringLiteral("FLAGS"), QStringLiteral("ORDEM"), QStringLiteral("1"), kColuna).trimmed();
}

// One statement in a transaction of its own, committed at once so every workstation sees it.
bool TravaGravacaoPedido::trocar(const QString& de, const QString& para)
{
    const QString condicao = de.isEmpty()
        ? QStringLiteral(" WHERE ORDEM = 1 AND COALESCE(TRIM(%1), '') IN ('', 'LIBERADO')").arg(kColuna)
        : QStringLiteral(" WHERE ORDEM = 1 AND TRIM(%1) = ?").arg(kColuna);
    QVariantList valores { para };
    if (!de.isEmpty())
        valores << de;
    UnidadeDeTrabalho unidade(QStringLiteral("InserePed_Master() / REF alteracao de FLAGS ID 22042017102203"));
    const int linhas
        = executaContando(QStringLiteral("UPDATE FLAGS SET %1 = ?").arg(kColuna) + condicao, unidade, valores);
    unidade.commit();
    return linhas == 1;
}

// Another workstation changing the row at this very moment has taken it: not ours this time.
bool TravaGravacaoPedido::tomarSemConflito(const QString& de)
{
    try {
        return trocar(de, m_detentor);
    } catch (const ErroBanco& erro) {
        if (conflitoDeConcorrencia(erro))
            return false;
        throw;
    }
}

void TravaGravacaoPedido::tomar()
{
    m_tomadaDeOutro = false;
    QString visto;
    int contador = 0;
    for (;;) {
        if (tomarSemConflito({})) {
            m_tomada = true;
            return;
        }
        const QString atual = detentorAtual();
        if (atual.isEmpty() || atual == QLatin1String(kTravaLiberada))
            continue; // freed since: try again at once
        if (atual != visto) { // a new holder: its wait starts now
            visto = atual;
            contador = 0;
        }
        contador += m_tempos.passoMs;
        if (contador >= m_tempos.limiteMs) {
            // The same holder all this time: a save that died or hangs. Take over that holder only.
            m_tomada = m_tomadaDeOutro = tomarSemConflito(visto);
            if (m_tomada)
                return;
            contador = 0;
            continue;
        }
        if (m_aviso)
            m_aviso(visto + QStringLiteral(" (Tem que ter FB neste PC) - MSG-22042017102610"));
        QThread::msleep(m_tempos.passoMs);
    }
}

bool TravaGravacaoPedido::liberar()
{
    if (!m_tomada)
        return false;
    // A conflicting writer can only be another saver's take-over attempt: try again a few times.
    for (int tentativa = 0;; ++tentativa) {
        try {
            const bool liberou = trocar(m_detentor, QString::fromLatin1(kTravaLiberada));
            m_tomada = false;
            return liberou;
        } catch (const ErroBanco& erro) {
            if (!conflitoDeConcorrencia(erro) || tentativa >= 5)
                throw;
            QThread::msleep(20);
        }
    }
}

} // namespace pellurix
