#include "shared/logs/LogDiversos.h"

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "platform/Sistema.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/logs/ArquivosTexto.h"
#include "shared/logs/EstadoLogs.h"
#include "shared/logs/PastasLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pellurix {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString arquivoDiversosDoDia()
{
    const Sessao& s = sessao();
    QString nome = s.sNomeArquivoIniLocal;
    if (nome.isEmpty()) {
        nome = s.iCodigoUsuario > 0 ? QStringLiteral("Local_User_%1.ini").arg(s.iCodigoUsuario, 4, 10, QLatin1Char('0'))
                                    : QStringLiteral("Local_User_%1.ini").arg(plataforma::nomeComputador());
    }
    return logs::prepararPastaDoDia(QStringLiteral("Diversos")) + nome;
}

bool eLogDiversos(const QString& caminho)
{
    QString texto = caminho.toUpper();
    texto.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return texto.contains(QStringLiteral("\\LOGPELLU\\DIVERSOS\\"));
}

// The order-save switch; a switch that cannot be read keeps the line, so a database outage does not
// also erase the trace of what the save was doing.
bool logPedidoLigado()
{
    // A switch that cannot be read (or a line written while it is being read) counts as off: nothing
    // goes into an order log that may be switched off.
    static bool lendo = false;
    if (lendo)
        return false;
    lendo = true;
    bool ligado = false;
    try {
        // Read without the missing-key box: a log line is written inside units of work and after failures,
        // where no box may be shown.
        ligado
            = Le_Config_Silencioso(QStringLiteral("TXT"), QStringLiteral("PEDIDO-SALVAR_LOG_GRAVACAO_PED_ORC"), false)
            == QLatin1String("S");
    } catch (const std::exception&) {
        ligado = false;
    }
    lendo = false;
    return ligado;
}
} // namespace

namespace logs {

QString prepararPastaDoDia(const QString& categoria)
{
    const QString logPellu = sessao().sPastaSistema + QStringLiteral("LogPellu\\");
    const QString pastaCategoria = logPellu + categoria + QLatin1Char('\\');
    const QString pastaDia = pastaCategoria + Pasta_Dia(plataforma::hoje()) + QLatin1Char('\\');
    for (const QString& pasta : { logPellu, pastaCategoria, pastaDia }) {
        if (!QFileInfo(plataforma::caminhoLocal(pasta)).isDir())
            plataforma::criarPasta(pasta);
    }
    return pastaDia;
}

QString primeiroNomeLivre(const QString& pasta, const QString& antes, const QString& depois)
{
    QString nome;
    for (int n = 1; n <= 26; ++n) {
        nome = antes + Letra_Por_Numero(n) + depois;
        if (!QFileInfo::exists(plataforma::caminhoLocal(pasta + nome)))
            break;
    }
    return nome;
}

QString linhaComHora(const QString& identificador, const QString& texto)
{
    if (identificador.isEmpty())
        return QLatin1Char(' ') + texto + kCrLf;
    return QString(124, QLatin1Char('-')) + kCrLf
        + plataforma::agora().toString(QStringLiteral("dd/MM/yy hh:mm:ss:zzz")) + QStringLiteral(" linhaID ")
        + identificador + QLatin1Char(' ') + texto + kCrLf;
}

void relatarFalhaLog(const QString& caminho, const QString& motivo)
{
    qWarning("Não foi possível gravar o log %s: %s", qPrintable(caminho), qPrintable(motivo));
}

} // namespace logs

QString Pasta_Dia(const QDate& dia)
{
    return QStringLiteral("Ano%1_Mes%2_Dia%3")
        .arg(dia.year(), 4, 10, QLatin1Char('0'))
        .arg(dia.month(), 2, 10, QLatin1Char('0'))
        .arg(dia.day(), 2, 10, QLatin1Char('0'));
}

bool Acrescenta_Texto_Arquivo(const QString& caminho, const QString& texto)
{
    const QString local = plataforma::caminhoLocal(caminho);
    QDir().mkpath(QFileInfo(local).absolutePath());
    QFile arquivo(local);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append)) {
        logs::relatarFalhaLog(local, arquivo.errorString());
        return false;
    }
    const QByteArray bytes = paraWin1252(texto);
    if (arquivo.write(bytes) != bytes.size() || !arquivo.flush()) {
        logs::relatarFalhaLog(local, arquivo.errorString());
        return false;
    }
    return true;
}

bool Grava_Cabecalho_Log(const QString& caminho)
{
    const QString vazias = kCrLf.repeated(10);
    return Acrescenta_Texto_Arquivo(caminho,
        vazias + QString(59, QLatin1Char('-')) + QStringLiteral("LOG") + QString(62, QLatin1Char('-')) + kCrLf
            + vazias);
}

bool Log_Pedido_Aberto(const QString& caminho)
{
    const QString nome
        = caminho.mid(std::max(caminho.lastIndexOf(QLatin1Char('\\')), caminho.lastIndexOf(QLatin1Char('/'))) + 1);
    return nome.startsWith(QLatin1String("PED_")) || nome.startsWith(QLatin1String("ORC_"));
}

int Grava_Log_Diversos(const QString& identificador, const QString& texto)
{
    QString id = identificador;
    id.remove(QStringLiteral("|ID_ZIDODAD1|"));
    EstadoLogs& estado = estadoLogs();
    if (Log_Pedido_Aberto(estado.sArquivoLogAtual) && !logPedidoLigado())
        return 0;
    if (estado.sArquivoLogAtual.isEmpty() || eLogDiversos(estado.sArquivoLogAtual))
        estado.sArquivoLogAtual = arquivoDiversosDoDia();
    if (!QFileInfo::exists(plataforma::caminhoLocal(estado.sArquivoLogAtual))
        && !Grava_Cabecalho_Log(estado.sArquivoLogAtual))
        return 0;
    return Acrescenta_Texto_Arquivo(estado.sArquivoLogAtual, logs::linhaComHora(id, texto)) ? 1 : 0;
}

} // namespace pellurix
