/*
 * Groups independent helpers: a yes/no question, a percentage worked out from typed texts, and a
 * file listing filtered by date. The last two share the parsers at the top, which differ on bad
 * input: an unreadable number yields an empty optional, and so a zero result, while an unreadable
 * date throws Erro.
 */
#include "shared/dialogos/Perguntas.h"

#include "platform/Caminhos.h"
#include "shared/core/Erros.h"
#include "shared/mensagens/ExibeMsg.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace pellurix {

namespace {
std::optional<Decimal> valorDigitado(const QString& texto)
{
    QString t = texto.trimmed();
    // Thousands points must go before the comma becomes a point: "1.234,56" turns into "1234,56"
    // and then "1234.56". In the other order the decimal separator would be removed too.
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(t);
}

QDate dataDigitada(const QString& texto)
{
    const QString t = texto.trimmed();
    QDate data = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid()) {
        data = QDate::fromString(t, QStringLiteral("dd/MM/yy"));
        // Qt reads a two-digit year as 19yy, so years before 1950 move up a century: "15/03/24"
        // parses as 1924 and becomes 2024, while "15/03/75" stays 1975.
        if (data.isValid() && data.year() < 1950)
            data = data.addYears(100);
    }
    if (!data.isValid())
        throw Erro(QStringLiteral("'") + texto + QStringLiteral("' não é uma data válida"));
    return data;
}

QString dataHora(const QDateTime& momento)
{
    return momento.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}
} // namespace

bool Pergunta_Incluir_Novo(const QString& titulo)
{
    return ExibeMsg(QStringLiteral("Dados gravados com sucesso !") + QStringLiteral("|")
                   + QStringLiteral("Deseja incluir novo registro ?"),
               titulo, MsgPergunta)
        == RespSim;
}

Decimal Calcula_Percentual(const QString& valor, const QString& percentual)
{
    if (valor.trimmed().isEmpty() || percentual.trimmed().isEmpty())
        return Decimal();
    const auto v = valorDigitado(valor);
    const auto p = valorDigitado(percentual);
    if (!v || !p)
        return Decimal();
    const Decimal produto = *v * *p;
    // Dividing by 100 needs at most two more decimal places than the product, so rounding matters
    // only when EscalaMaxima caps the scale. For "1.234,56" and "10", 12345.6 becomes 123.456.
    return produto.dividido(
        Decimal(100), qMin(produto.escala() + 2, Decimal::EscalaMaxima), Arredondamento::MeioParaCima);
}

QStringList Lista_Arquivos_Memo(const QString& dataInicial, const QString& dataFinal, const QString& mascara)
{
    // Both dates must be "00/00/00"; if just one is, dataDigitada rejects it as invalid and
    // throws.
    const bool soNomes = dataInicial == QLatin1String("00/00/00") && dataFinal == QLatin1String("00/00/00");
    QDate inicio;
    QDate fim;
    if (!soNomes) {
        inicio = dataDigitada(dataInicial);
        fim = dataDigitada(dataFinal);
    }
    const QString caminho = plataforma::caminhoLocal(mascara);
    const QFileInfo info(caminho);
    QDir pasta = info.dir();
    // Wildcards work in the last part of the path only, since the folder is taken literally.
    pasta.setNameFilters({ info.fileName() });
    pasta.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    pasta.setSorting(QDir::Unsorted);
    QStringList linhas;
    for (const QFileInfo& arquivo : pasta.entryInfoList()) {
        if (arquivo.fileName().startsWith(QLatin1Char('.')))
            continue;
        if (soNomes) {
            linhas << arquivo.fileName();
            continue;
        }
        const QDate escrita = arquivo.lastModified().date();
        // Only the dates are compared, so a file written at 23:59 on the last day is still listed.
        if (escrita < inicio || escrita > fim)
            continue;
        // Where the file system gives no creation time, the time of the last metadata change
        // stands in for it.
        linhas << QStringLiteral("BYTES:") + QStringLiteral("%1").arg(arquivo.size(), 13, 10, QLatin1Char('0'))
                + QStringLiteral(" DT_ULTIMA_ALT:") + dataHora(arquivo.lastModified()) + QStringLiteral(" DT_CRIACAO:")
                + dataHora(arquivo.birthTime().isValid() ? arquivo.birthTime() : arquivo.metadataChangeTime())
                + QStringLiteral(" DT_ACESSO:") + dataHora(arquivo.lastRead()) + QStringLiteral(" NOME:")
                + arquivo.fileName();
    }
    return linhas;
}

} // namespace pellurix
