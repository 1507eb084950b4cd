#include "platform/Caminhos.h"

#include "platform/Sistema.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace pellurix::plataforma {

namespace {
QString& raizDefinida()
{
    static QString raiz;
    return raiz;
}

const QRegularExpression& unidade()
{
    static const QRegularExpression expressao(QStringLiteral("^([A-Za-z]):/?"));
    return expressao;
}

// Finds the entry of pasta whose name equals nome without regard to case; empty when there is none.
QString entradaSemCaixa(const QString& pasta, const QString& nome)
{
    if (nome == QLatin1String(".") || nome == QLatin1String("..") || QFileInfo::exists(pasta + nome))
        return nome;
    const QStringList entradas
        = QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& entrada : entradas) {
        if (entrada.compare(nome, Qt::CaseInsensitive) == 0)
            return entrada;
    }
    return {};
}

QString resolverSemCaixa(const QString& base, const QString& resto)
{
    QString atual = base;
    const QStringList partes = resto.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    bool existe = true;
    for (const QString& parte : partes) {
        if (!atual.endsWith(QLatin1Char('/')))
            atual += QLatin1Char('/');
        // Below a level that does not exist nothing exists either: the rest keeps its spelling.
        const QString achada = existe ? entradaSemCaixa(atual, parte) : QString();
        existe = !achada.isEmpty();
        atual += existe ? achada : parte;
    }
    if (resto.endsWith(QLatin1Char('/')) && !atual.endsWith(QLatin1Char('/')))
        atual += QLatin1Char('/');
    return atual;
}

bool raizNativa()
{
#ifdef Q_OS_WIN
    return raizDefinida().isEmpty() && qEnvironmentVariableIsEmpty("PELLURIX_RAIZ_WINDOWS");
#else
    return false;
#endif
}
} // namespace

QString raizWindows()
{
    if (!raizDefinida().isEmpty())
        return raizDefinida();
    if (raizNativa())
        return {};
    const QString ambiente = qEnvironmentVariable("PELLURIX_RAIZ_WINDOWS");
    return ambiente.isEmpty() ? pastaInstalacao() + QStringLiteral("Windows") : ambiente;
}

QString caminhoLocal(const QString& caminho)
{
    QString texto = caminho;
    texto.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const auto achado = unidade().match(texto);
    if (achado.hasMatch()) {
        if (raizNativa())
            return texto;
        const QString raiz = QDir(raizWindows()).absolutePath() + QLatin1Char('/') + achado.captured(1).toUpper();
        return resolverSemCaixa(raiz, texto.mid(achado.capturedLength()));
    }
    if (texto.startsWith(QLatin1Char('/')))
        return resolverSemCaixa(QStringLiteral("/"), texto);
    return resolverSemCaixa(pastaInstalacao(), texto);
}

void definirRaizWindows(const QString& raiz)
{
    raizDefinida() = raiz;
}

bool criarPastas(const QString& pasta)
{
    const QString local = caminhoLocal(pasta);
    return QDir().mkpath(local) && QFileInfo(local).isDir();
}

bool criarPasta(const QString& pasta)
{
    QString texto = pasta;
    texto.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const auto achado = unidade().match(texto);
    if (achado.hasMatch() && !raizNativa())
        QDir().mkpath(caminhoLocal(texto.left(2) + QLatin1Char('/')));
    const QString local = caminhoLocal(texto);
    if (QFileInfo(local).isDir())
        return true;
    return QDir().mkdir(local) && QFileInfo(local).isDir();
}

} // namespace pellurix::plataforma
