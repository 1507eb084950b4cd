#include "shared/logs/LogDiversos.h"

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "platform/Sistema.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"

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
        nome = s.iCodigoUsuario > 0
            ? QStringLiteral("Local_User_%1.ini").arg(s.iCodigoUsuario, 4, 10, QLatin1Char('0'))
            : QStringLiteral("Local_User_%1.ini").arg(plataforma::nomeComputador());
    }
    return s.sPastaSistema + QStringLiteral("LogPellu\\Diversos\\") + Pasta_Dia(plataforma::hoje()) + QLatin1Char('\\')
        + nome;
}

QString cabecalhoNovoLog()
{
    const QString vazias = QString(kCrLf).repeated(10);
    return vazias + QString(59, QLatin1Char('-')) + QStringLiteral("LOG") + QString(62, QLatin1Char('-')) + kCrLf + vazias;
}
} // namespace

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
        qWarning("Não foi possível gravar o log %s: %s", qPrintable(local), qPrintable(arquivo.errorString()));
        return false;
    }
    const QByteArray bytes = paraWin1252(texto);
    return arquivo.write(bytes) == bytes.size();
}

int Grava_Log_Diversos(const QString& identificador, const QString& texto)
{
    QString id = identificador;
    id.remove(QStringLiteral("|ID_ZIDODAD1|"));
    Sessao& s = sessao();
    if (s.sArquivoLogAtual.isEmpty() || s.sArquivoLogAtual.toUpper().replace(QLatin1Char('/'), QLatin1Char('\\')).contains(QStringLiteral("\\LOGPELLU\\DIVERSOS\\")))
        s.sArquivoLogAtual = arquivoDiversosDoDia();

    QString linha;
    if (!QFileInfo::exists(plataforma::caminhoLocal(s.sArquivoLogAtual)))
        linha += cabecalhoNovoLog();
    if (id.isEmpty()) {
        linha += QLatin1Char(' ') + texto + kCrLf;
    } else {
        const QDateTime agora = plataforma::agora();
        linha += QString(124, QLatin1Char('-')) + kCrLf + agora.toString(QStringLiteral("dd/MM/yy hh:mm:ss:zzz"))
            + QStringLiteral(" linhaID ") + id + QLatin1Char(' ') + texto + kCrLf;
    }
    return Acrescenta_Texto_Arquivo(s.sArquivoLogAtual, linha) ? 1 : 0;
}

} // namespace pellurix
