/*
 * Turns settings into the folders, program command lines and wait times the TEF code works with.
 * Most values come through leIni from the local INI, where a blank entry counts as missing and
 * gives way to a built-in default; configNum reads CONFIG instead. Folder functions return the
 * Windows spelling with a closing separator, so a file name can be appended directly, and local or
 * arquivoNaPasta maps the result before a file is opened.
 */
#include "devices/tef/ConfiguracaoTef.h"

#include "platform/Caminhos.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Sessao.h"
#include "shared/ini/ArquivoIni.h"
#include "shared/ini/IniLocal.h"

#include <QDir>
#include <QFileInfo>

namespace pellurix::tef {

namespace {
QString leIni(const QString& chave)
{
    return Le_Valor_Ini(Caminho_Ini_Local(), QStringLiteral("Imp_Fiscal"), chave).trimmed();
}

QString comBarra(QString pasta)
{
    if (!pasta.endsWith(QLatin1Char('\\')) && !pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('\\');
    return pasta;
}
} // namespace

QString nomeGerenciador(int tipo)
{
    static const QString nomes[]
        = { QStringLiteral("TEF_DIAL"), QStringLiteral("TEF_DISC"), QStringLiteral("HiperTEF") };
    // A kind outside 0 to 2 falls back to TEF_DIAL, which keeps the index inside the table.
    return nomes[(tipo >= 0 && tipo < QuantidadeGerenciadores) ? tipo : 0];
}

QString pastaGerenciador(int tipo)
{
    const QString nome = nomeGerenciador(tipo);
    const QString definida = leIni(QStringLiteral("TEF_Pasta_") + nome);
    return comBarra(definida.isEmpty() ? QStringLiteral("C:\\") + nome : definida);
}

QStringList programaGerenciador(int tipo)
{
    const QString nome = nomeGerenciador(tipo);
    const QString definido = leIni(QStringLiteral("TEF_Programa_") + nome);
    if (definido.isEmpty())
        return { QStringLiteral("C:\\") + nome + QLatin1Char('\\') + nome.toUpper() + QStringLiteral(".EXE") };
    // An empty part between two bars stays in the list as an empty argument.
    QStringList partes = definido.split(QLatin1Char('|'));
    for (QString& p : partes)
        p = p.trimmed();
    return partes;
}

QString tituloGerenciador(int tipo)
{
    static const QString titulos[]
        = { QStringLiteral("Tef_dial"), QStringLiteral("Tef_disc"), QStringLiteral("Hipertef") };
    return titulos[(tipo >= 0 && tipo < QuantidadeGerenciadores) ? tipo : 0];
}

QString TEF_PastaTrabalho()
{
    const QString definida = leIni(QStringLiteral("TEF_Pasta_Trabalho"));
    const QString pasta = comBarra(definida.isEmpty() ? sessao().sPastaSistema + QStringLiteral("TEF") : definida);
    plataforma::criarPastas(pasta);
    return pasta;
}

int configNum(const QString& chave)
{
    return Le_Config_Silencioso(QStringLiteral("NUM"), chave, false).trimmed().toInt();
}

int intervaloMs(const QString& chave, int padrao)
{
    const int valor = leIni(chave).toInt();
    // Text that is not a number converts to 0, so it takes the default, as a negative value does.
    return valor > 0 ? valor : padrao;
}

QString local(const QString& caminho)
{
    return plataforma::caminhoLocal(caminho);
}

QString arquivoNaPasta(const QString& pasta, const QString& nome)
{
    const QString dir = local(pasta);
    const QDir d(dir);
    if (d.exists()) {
        const QStringList nomes = d.entryList(QDir::Files | QDir::Hidden);
        // The first match in directory order wins; with none, the name is returned as asked, so
        // the path also serves to create the file.
        for (const QString& n : nomes) {
            if (n.compare(nome, Qt::CaseInsensitive) == 0)
                return d.filePath(n);
        }
    }
    return d.filePath(nome);
}

} // namespace pellurix::tef
