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

QString raizWindows()
{
    if (!raizDefinida().isEmpty())
        return raizDefinida();
    const QString ambiente = qEnvironmentVariable("PELLURIX_RAIZ_WINDOWS");
    return ambiente.isEmpty() ? pastaInstalacao() + QStringLiteral("Windows") : ambiente;
}

// Finds the entry of pasta whose name equals nome without regard to case; the given name when none.
QString entradaSemCaixa(const QString& pasta, const QString& nome)
{
    if (nome == QLatin1String(".") || nome == QLatin1String("..") || QFileInfo::exists(pasta + nome))
        return nome;
    const QStringList entradas = QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entrada : entradas) {
        if (entrada.compare(nome, Qt::CaseInsensitive) == 0)
            return entrada;
    }
    return nome;
}

QString resolverSemCaixa(const QString& base, const QString& resto)
{
    QString atual = base;
    const QStringList partes = resto.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < partes.size(); ++i) {
        if (!atual.endsWith(QLatin1Char('/')))
            atual += QLatin1Char('/');
        atual += entradaSemCaixa(atual, partes[i]);
    }
    if (resto.endsWith(QLatin1Char('/')) && !atual.endsWith(QLatin1Char('/')))
        atual += QLatin1Char('/');
    return atual;
}
} // namespace

QString caminhoLocal(const QString& caminho)
{
    QString texto = caminho;
    texto.replace(QLatin1Char('\\'), QLatin1Char('/'));
    static const QRegularExpression unidade(QStringLiteral("^([A-Za-z]):/?"));
    const auto achado = unidade.match(texto);
    if (achado.hasMatch()) {
        const QString raiz = QDir(raizWindows()).absolutePath() + QLatin1Char('/') + achado.captured(1).toUpper();
        return resolverSemCaixa(raiz, texto.mid(achado.capturedLength()));
    }
    if (texto.startsWith(QLatin1Char('/')))
        return resolverSemCaixa(QStringLiteral("/"), texto);
    return resolverSemCaixa(pastaInstalacao(), texto);
}

void definirRaizWindows(const QString& raiz) { raizDefinida() = raiz; }

bool criarPastas(const QString& pasta)
{
    const QString local = caminhoLocal(pasta);
    return QDir().mkpath(local) && QFileInfo(local).isDir();
}

} // namespace pellurix::plataforma
