#include "shared/logs/LogDiversos.h"

#include "platform/Caminhos.h"
#include "platform/Relogio.h"
#include "platform/Sistema.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"
#include "shared/logs/AcrescimoAoFim.h"
#include "shared/logs/ArquivosTexto.h"
#include "shared/logs/EstadoLogs.h"
#include "shared/logs/PastasLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace pellurix {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Local spelling of the log folders and files written in this run. Resolving a path without regard to case
// reads its levels, and a line is logged at each step of a save; so a folder is resolved once and kept (the next
// day is another folder), and so is a file once written. One removed meanwhile is made again by the write that
// finds it gone (see acrescentarAoLog).
struct PastasLocaisDosLogs {
    QHash<QString, QString> locais;
    QHash<QString, QString> arquivos;
};

// The local folder of pasta (given with a final separator), kept once found; empty when there is no such folder.
QString pastaLocalGuardada(const QString& pasta)
{
    QHash<QString, QString>& locais = estadoDaSessao<PastasLocaisDosLogs>().locais;
    if (const auto achada = locais.constFind(pasta); achada != locais.cend())
        return *achada;
    const QString local = plataforma::caminhoLocal(pasta);
    if (!QFileInfo(local).isDir())
        return {};
    locais.insert(pasta, local);
    return local;
}

QString textoCabecalhoLog()
{
    const QString vazias = kCrLf.repeated(10);
    return vazias + QString(59, QLatin1Char('-')) + QStringLiteral("LOG") + QString(62, QLatin1Char('-')) + kCrLf
        + vazias;
}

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

// The switch a save has fixed: -1 none, else 0 or 1.
int& logPedidoFixado()
{
    static int fixado = -1;
    return fixado;
}

bool lerLogPedidoLigado()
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
    if (!pastaLocalGuardada(pastaDia).isEmpty())
        return pastaDia;
    for (const QString& pasta : { logPellu, pastaCategoria, pastaDia }) {
        if (!QFileInfo(plataforma::caminhoLocal(pasta)).isDir())
            plataforma::criarPasta(pasta);
    }
    return pastaDia;
}

QString caminhoLocalDoLog(const QString& caminho)
{
    const qsizetype fimPasta
        = std::max(caminho.lastIndexOf(QLatin1Char('\\')), caminho.lastIndexOf(QLatin1Char('/'))) + 1;
    const QString pasta = fimPasta > 0 ? pastaLocalGuardada(caminho.left(fimPasta)) : QString();
    // The file as resolving the whole path finds it: its own spelling when it exists there; otherwise
    // (a new file, or one of another case) the whole path is resolved.
    const QString proprio = pasta + caminho.mid(fimPasta);
    if (pasta.isEmpty() || !QFileInfo::exists(proprio))
        return plataforma::caminhoLocal(caminho);
    return proprio;
}

bool acrescentarAoArquivoLocal(const QString& local, const QString& texto, const QString& cabecalhoSeNovo)
{
    const QByteArray bytes = paraWin1252(texto);
    const QByteArray cabecalho = paraWin1252(cabecalhoSeNovo);
    QString erro;
    Acrescimo feito = acrescentarAoFim(local, bytes, cabecalho, erro);
    // The folder is made only when the file cannot be opened in it: it is there for nearly every line.
    if (feito == Acrescimo::SemArquivo && QDir().mkpath(QFileInfo(local).absolutePath()))
        feito = acrescentarAoFim(local, bytes, cabecalho, erro);
    if (feito != Acrescimo::Gravado)
        relatarFalhaLog(local, erro);
    return feito == Acrescimo::Gravado;
}

bool acrescentarAoLog(const QString& caminho, const QString& texto, const QString& cabecalhoSeNovo)
{
    PastasLocaisDosLogs& guardados = estadoDaSessao<PastasLocaisDosLogs>();
    if (const auto achado = guardados.arquivos.constFind(caminho); achado != guardados.arquivos.cend()) {
        QString erro;
        const Acrescimo feito = acrescentarAoFim(*achado, paraWin1252(texto), paraWin1252(cabecalhoSeNovo), erro);
        if (feito == Acrescimo::Falhou)
            relatarFalhaLog(*achado, erro);
        if (feito != Acrescimo::SemArquivo)
            return feito == Acrescimo::Gravado;
        // Its folder was removed or renamed: found (or made) again as a new file would be.
        guardados.arquivos.remove(caminho);
        guardados.locais.clear();
    }
    const QString local = caminhoLocalDoLog(caminho);
    if (!acrescentarAoArquivoLocal(local, texto, cabecalhoSeNovo))
        return false;
    // Every order save opens a log of its own: the kept ones are let go now and then, not gathered for good.
    if (guardados.arquivos.size() >= 64)
        guardados.arquivos.clear();
    guardados.arquivos.insert(caminho, local);
    return true;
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
    return logs::acrescentarAoArquivoLocal(plataforma::caminhoLocal(caminho), texto);
}

bool Grava_Cabecalho_Log(const QString& caminho)
{
    return Acrescenta_Texto_Arquivo(caminho, textoCabecalhoLog());
}

bool Log_Pedido_Aberto(const QString& caminho)
{
    const QString nome
        = caminho.mid(std::max(caminho.lastIndexOf(QLatin1Char('\\')), caminho.lastIndexOf(QLatin1Char('/'))) + 1);
    return nome.startsWith(QLatin1String("PED_")) || nome.startsWith(QLatin1String("ORC_"));
}

bool Log_Pedido_Ligado()
{
    const int fixado = logPedidoFixado();
    return fixado >= 0 ? fixado == 1 : lerLogPedidoLigado();
}

Log_Pedido_Fixado::Log_Pedido_Fixado()
    : m_anterior(logPedidoFixado())
{
    logPedidoFixado() = lerLogPedidoLigado() ? 1 : 0;
}

Log_Pedido_Fixado::~Log_Pedido_Fixado()
{
    logPedidoFixado() = m_anterior;
}

bool Log_Pedido_Fixado::ligado() const
{
    return logPedidoFixado() == 1;
}

int Grava_Log_Diversos(const QString& identificador, const QString& texto)
{
    return Grava_Log_Diversos(QList<LinhaLog> { { identificador, texto } });
}

int Grava_Log_Diversos(const QList<LinhaLog>& linhas)
{
    EstadoLogs& estado = estadoLogs();
    if (Log_Pedido_Aberto(estado.sArquivoLogAtual) && !Log_Pedido_Ligado())
        return 0;
    if (estado.sArquivoLogAtual.isEmpty() || eLogDiversos(estado.sArquivoLogAtual))
        estado.sArquivoLogAtual = arquivoDiversosDoDia();
    QString texto;
    for (const LinhaLog& linha : linhas)
        texto += logs::linhaComHora(QString(linha.identificador).remove(QStringLiteral("|ID_ZIDODAD1|")), linha.texto);
    return logs::acrescentarAoLog(estado.sArquivoLogAtual, texto, textoCabecalhoLog()) ? 1 : 0;
}

} // namespace pellurix
