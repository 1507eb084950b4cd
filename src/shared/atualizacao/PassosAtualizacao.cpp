/*
 * Loads the upgrade steps from the Qt resources built into the program, checks that their numbers
 * form an unbroken sequence and keeps them for the life of the process. The program's structure
 * version is derived from that same list.
 */
#include "shared/atualizacao/PassosAtualizacao.h"

#include "shared/core/Erros.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace pellurix {

namespace {
// Where the build puts db/upgrades (src/shared/CMakeLists.txt).
constexpr auto kPastaPassos = ":/atualizacao";

std::vector<PassoAtualizacao> lerPassos()
{
    static const QRegularExpression nome(QStringLiteral("^(\\d{4})_[a-z0-9_]+\\.sql$"));
    std::vector<PassoAtualizacao> passos;
    const QDir pasta(QString::fromLatin1(kPastaPassos));
    // Sorting by name is also sorting by version, since each accepted name starts with exactly
    // four digits.
    for (const QString& arquivo : pasta.entryList(QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch m = nome.match(arquivo);
        if (!m.hasMatch())
            continue; // the build let no other file in
        QFile f(pasta.filePath(arquivo));
        if (!f.open(QIODevice::ReadOnly))
            throw Erro(QStringLiteral("Passo de atualização ilegível: ") + arquivo);
        passos.push_back({ m.captured(1).toInt(), arquivo, QString::fromUtf8(f.readAll()) });
    }
    int anterior = 1;
    for (const PassoAtualizacao& p : passos) {
        // Starting from 1, the first step must be 2. A gap (2, 4) and a repeated number (2, 3, 3)
        // both stop here.
        if (p.versao != anterior + 1)
            throw Erro(QStringLiteral("Passos de atualização fora de sequência em ") + p.arquivo);
        anterior = p.versao;
    }
    return passos;
}
} // namespace

const std::vector<PassoAtualizacao>& Passos_Atualizacao()
{
    // Read on the first call only. If lerPassos raises, the static stays unset and the next call
    // reads again.
    static const std::vector<PassoAtualizacao> passos = lerPassos();
    return passos;
}

int Versao_Estrutura_Programa()
{
    const auto& passos = Passos_Atualizacao();
    return passos.empty() ? 1 : passos.back().versao;
}

} // namespace pellurix
