#include "shared/data/RepeteSeConflito.h"

#include "shared/core/Erros.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/TransacaoAvulsa.h"
#include "shared/data/ValoresSql.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>

namespace pellurix::conflito {

namespace {

thread_local int t_rodadas = 0;

// "concurrent transaction number is 1234": the server names the transaction that holds the row.
std::optional<qint64> transacaoQueSegura(const std::exception& conflito)
{
    static const QRegularExpression numero(QStringLiteral("concurrent transaction number is (\\d+)"));
    const QRegularExpressionMatch achado = numero.match(textoDoErro(conflito));
    if (!achado.hasMatch())
        return std::nullopt;
    return achado.captured(1).toLongLong();
}

// The workstation of that transaction as the server knows it: " (estação 192.168.0.7, programa pellurix, processo
// 4321, gravação iniciada em 18/12/2026 14:05:12)"; empty when the server does not say (no such transaction now,
// monitoring not allowed).
QString estacaoQueSegura(const std::exception& conflito)
{
    const std::optional<qint64> transacao = transacaoQueSegura(conflito);
    if (!transacao)
        return {};
    QStringList partes;
    try {
        // A transaction of its own: the monitoring tables are read as they stand now, not as an older read saw them.
        TransacaoAvulsa leitura(0);
        leitura.emUso([&] {
            QSqlQuery q = Executa_Select(
                QStringLiteral(
                    "SELECT A.MON$REMOTE_ADDRESS, A.MON$REMOTE_PROCESS, A.MON$REMOTE_PID, T.MON$TIMESTAMP FROM "
                    "MON$TRANSACTIONS T JOIN MON$ATTACHMENTS A ON A.MON$ATTACHMENT_ID = T.MON$ATTACHMENT_ID "
                    "WHERE T.MON$TRANSACTION_ID = ?"),
                { *transacao });
            if (!q.next())
                return;
            const QString endereco = textoDoCampo(q, 0).trimmed();
            const QString programa
                = textoDoCampo(q, 1).trimmed().section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
            if (!endereco.isEmpty())
                partes << QStringLiteral("estação ") + endereco;
            if (!programa.isEmpty())
                partes << QStringLiteral("programa ") + programa;
            if (!q.isNull(2))
                partes << QStringLiteral("processo ") + QString::number(q.value(2).toLongLong());
            // A local connection has no address: when its save began still tells a forgotten one from a busy one.
            if (const QDateTime inicio = q.value(3).toDateTime(); inicio.isValid())
                partes << QStringLiteral("gravação iniciada em ")
                        + inicio.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        });
    } catch (const std::exception&) {
        return {};
    }
    return partes.isEmpty() ? QString() : QStringLiteral(" (") + partes.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

Rodada::Rodada()
    : m_profundidade(++t_rodadas)
{
}

Rodada::~Rodada()
{
    --t_rodadas;
}

qint64 Limite_Espera_Ms()
{
    const TF_DadosCad* dados = F_DadosCad();
    const int segundos = dados ? dados->esperaBloqueio() : 0;
    return qint64(std::max(segundos, 1)) * 1000;
}

bool Transacao_Do_Programa_Aberta()
{
    const TF_DadosCad* dados = F_DadosCad();
    return dados && dados->emTransacao();
}

bool Continua_Esperando(const std::exception& conflito, qint64 esperaMs)
{
    const qint64 segundos = esperaMs / 1000;
    return ExibeMsg(QStringLiteral("A gravação está esperando há %1 por um registro que outra estação mantém em uso%2.|"
                                   "Deseja continuar esperando? Respondendo \"Não\", nada será gravado.")
                        .arg(segundos == 1 ? QStringLiteral("1 segundo") : QStringLiteral("%1 segundos").arg(segundos),
                            estacaoQueSegura(conflito)),
               QStringLiteral("REGISTRO EM USO"), MsgPergunta)
        == RespSim;
}

QString Motivo_Espera_Interrompida()
{
    return QStringLiteral("A gravação foi interrompida enquanto esperava por outra estação.");
}

} // namespace pellurix::conflito
