#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace pellurix {
namespace {

// The program speaks of its own visual theme, never of the third-party skin component the old system used:
// no source outside the tests names it (the activation's failure report did).
TEST(TextosPrograma, NenhumNomeiaOComponenteDeTemaDeTerceiros)
{
    const QString componente = QStringLiteral("alpha") + QStringLiteral("skin");
    QStringList nomeiam;
    QDirIterator it(QStringLiteral(PELLURIX_FONTES), { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
        QDirIterator::Subdirectories);
    int lidos = 0;
    while (it.hasNext()) {
        const QString caminho = it.next();
        if (caminho.contains(QLatin1String("/tests/")))
            continue;
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        ++lidos;
        if (QString::fromUtf8(f.readAll()).contains(componente, Qt::CaseInsensitive))
            nomeiam << caminho;
    }
    EXPECT_GT(lidos, 500);
    EXPECT_TRUE(nomeiam.isEmpty()) << nomeiam.join(QLatin1Char('\n')).toStdString();
}

// Misspellings a user read on the screens ("corjeta", "extornado", "cadatro") stay out of every text the program
// shows: the string literals of the sources outside the tests (routine names such as ExtornaItensPed are no text).
TEST(TextosPrograma, SemErrosDeGrafiaConhecidos)
{
    static const QRegularExpression literal(QStringLiteral(R"("(?:[^"\\\n]|\\.)*")"));
    static const QRegularExpression erro(
        QStringLiteral(R"(corjeta|extornad|extorno\b|cadatro)"), QRegularExpression::CaseInsensitiveOption);
    QStringList achados;
    QDirIterator it(QStringLiteral(PELLURIX_FONTES), { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        if (caminho.contains(QLatin1String("/tests/")))
            continue;
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        const QString fonte = QString::fromUtf8(f.readAll());
        for (auto m = literal.globalMatch(fonte); m.hasNext();) {
            const QString texto = m.next().captured(0);
            if (erro.match(texto).hasMatch())
                achados << caminho + QStringLiteral(": ") + texto;
        }
    }
    EXPECT_TRUE(achados.isEmpty()) << achados.join(QLatin1Char('\n')).toStdString();
}

// A box the user reads names no routine of the program ("OBS para suporte: ... função : Alimenta_DataSet()"): the
// support code stays in the text, the routine goes to the log.
TEST(TextosPrograma, NenhumaMensagemNomeiaRotinaDoPrograma)
{
    static const QRegularExpression literal(QStringLiteral(R"("(?:[^"\\\n]|\\.)*")"));
    static const QRegularExpression rotina(
        QStringLiteral(R"(OBS para suporte|(?:Erro|ocorrido) na fun[cç][aã]o|ERRO FUN[CÇ][AÃ]O )"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList achados;
    QDirIterator it(QStringLiteral(PELLURIX_FONTES), { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        if (caminho.contains(QLatin1String("/tests/")))
            continue;
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
        const QString fonte = QString::fromUtf8(f.readAll());
        for (auto m = literal.globalMatch(fonte); m.hasNext();) {
            const QString texto = m.next().captured(0);
            if (rotina.match(texto).hasMatch())
                achados << caminho + QStringLiteral(": ") + texto;
        }
    }
    EXPECT_TRUE(achados.isEmpty()) << achados.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace pellurix
