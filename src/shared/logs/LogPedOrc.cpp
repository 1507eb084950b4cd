#include "shared/logs/LogPedOrc.h"

#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/logs/EstadoLogs.h"
#include "shared/logs/LogDiversos.h"
#include "shared/logs/PastasLog.h"

namespace pellurix {

namespace {
bool chaveLigada(const QString& chave, bool seIlegivel)
{
    try {
        // No missing-key box: log and progress lines are written inside the save's unit of work and after
        // a lost connection, where a box would hold every lock (and a dead connection reads as "missing").
        return Le_Config_Silencioso(QStringLiteral("TXT"), chave, false) == QLatin1String("S");
    } catch (const std::exception&) {
        return seIlegivel;
    }
}
} // namespace

bool Prepara_Arquivo_Log_PedOrc(const QString& prefixo)
{
    const QString pasta = logs::prepararPastaDoDia(QStringLiteral("Grava_PedOrc"));
    // The time is taken once, so every candidate letter carries the same millisecond.
    const QString digitos = plataforma::agora().toString(QStringLiteral("hhmmsszzz"));
    const QString antes = prefixo + QStringLiteral("_Hora") + digitos.mid(0, 2) + QStringLiteral("_Min")
        + digitos.mid(2, 2) + QStringLiteral("_Seg") + digitos.mid(4, 2) + QStringLiteral("_Ms") + digitos.mid(6, 3);
    EstadoLogs& estado = estadoLogs();
    estado.sPastaLogPedOrc = pasta;
    estado.sNomeLogPedOrc = logs::primeiroNomeLivre(pasta, antes, QStringLiteral(".txt"));
    return true;
}

bool Grava_Log_PedOrc(const QString& prefixo, const QString& identificador, const QString& texto)
{
    const EstadoLogs& estado = estadoLogs();
    if (!Log_Pedido_Aberto(estado.sArquivoLogAtual))
        return true;
    // An unreadable switch counts as off (see Grava_Log_Diversos).
    if (!Log_Pedido_Ligado())
        return true;
    return logs::acrescentarAoLog(estado.sArquivoLogAtual, logs::linhaComHora(identificador, texto));
}

std::optional<QString> Linha_Andamento_Gravacao(const QString& texto)
{
    const QString forcado = QStringLiteral("|FORCADO|");
    if (!texto.contains(forcado)
        && !chaveLigada(QStringLiteral("PEDIDO-EXIBIR_MSG_DETALHADAS_DO_ANDAMENTO_GRAVACAO_PED_ORC"), false))
        return std::nullopt;
    QString linha = texto;
    linha.remove(forcado);
    if (linha.contains(QString(35, QLatin1Char('-'))))
        linha = plataforma::agora().toString(QStringLiteral("hh:mm:ss ")) + linha;
    return linha;
}

} // namespace pellurix
