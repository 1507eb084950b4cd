/*
 * Small helpers for text files, plus two for plain text. Grava_Linha_Arquivo adds to a file
 * through the log routines, while Grava_Memo_Arquivo rewrites one by itself; both end lines with
 * CR LF and store Windows-1252.
 */
#include "shared/logs/ArquivosTexto.h"

#include "platform/Caminhos.h"
#include "platform/Sistema.h"
#include "shared/core/Win1252.h"
#include "shared/logs/LogDiversos.h"
#include "shared/logs/PastasLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pellurix {

QString Letra_Por_Numero(int numero)
{
    if (numero < 1 || numero > 26)
        return {};
    return QString(QChar(u'A' + (numero - 1)));
}

bool Arquivo_Existe(const QString& caminho)
{
    // Blank paths are refused before being resolved.
    return !caminho.trimmed().isEmpty() && QFileInfo::exists(plataforma::caminhoLocal(caminho));
}

bool Grava_Linha_Arquivo(const QString& nomeArquivo, const QString& texto)
{
    // The per-NF logs and the negative-stock files live in folders nobody creates at start-up: a line
    // must not be lost because its folder is new.
    return Acrescenta_Texto_Arquivo(plataforma::pastaInstalacao() + nomeArquivo, texto + QStringLiteral("\r\n"));
}

bool Grava_Memo_Arquivo(const QString& caminho, const QStringList& linhas, int maximo)
{
    const QString local = plataforma::caminhoLocal(caminho);
    if (QFileInfo::exists(local))
        QFile::remove(local);
    // Truncate still empties an old file that could not be removed above.
    QFile arquivo(local);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        logs::relatarFalhaLog(local, arquivo.errorString());
        return false;
    }
    QString texto;
    int gravadas = 0;
    for (const QString& linha : linhas) {
        // With maximo 2 and three lines, the first two are kept; 0 or less sets no limit.
        if (maximo > 0 && gravadas >= maximo)
            break;
        texto += linha + QStringLiteral("\r\n");
        ++gravadas;
    }
    const QByteArray bytes = paraWin1252(texto);
    // The count is compared in encoded bytes, and flushing brings out errors still held in the
    // buffer.
    if (arquivo.write(bytes) != bytes.size() || !arquivo.flush()) {
        logs::relatarFalhaLog(local, arquivo.errorString());
        return false;
    }
    return true;
}

bool E_Access_Violation(const QString& textoErro)
{
    // Order and distance do not matter: "violation of access" counts too.
    const QString texto = textoErro.toUpper();
    return texto.contains(QStringLiteral("ACCESS")) && texto.contains(QStringLiteral("VIOLATION"));
}

} // namespace pellurix
