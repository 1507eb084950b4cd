/*
 * Appends lines to the text log of one NF-e send, picking a fresh file when the caller gives no
 * path. The chosen folder and file name are kept in EstadoLogs, from where the writer reads them
 * back to build the path.
 */
#include "shared/logs/LogEnvioNFe.h"

#include "platform/Caminhos.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/logs/LogDiversos.h"
#include "shared/logs/PastasLog.h"
#include "shared/logs/EstadoLogs.h"

#include <QFile>
#include <QFileInfo>

namespace pellurix {

bool Prepara_Arquivo_Log_Envio_NFe(const QString& base)
{
    const QString pasta = logs::prepararPastaDoDia(QStringLiteral("Envio_NFe"));
    EstadoLogs& estado = estadoLogs();
    estado.sPastaLogEnvioNFe = pasta;
    // With base "1520" this gives "1520A.txt", or "1520B.txt" when the first exists.
    estado.sNomeLogEnvioNFe = logs::primeiroNomeLivre(pasta, base, QStringLiteral(".txt"));
    return true;
}

int Grava_Log_Envio_NFe(const QString& caminho, const QString& identificador, const QString& texto)
{
    QString arquivo = caminho;
    // Each call with an empty path starts another file, so a caller continuing a log must pass
    // that log's path.
    if (arquivo.isEmpty()) {
        QString numero;
        try {
            numero = MostraCampo_Txt(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"),
                QString::number(estadoLogs()._iChaveVenda_NFe), QStringLiteral("NR_PED_ORC_OS"));
        } catch (const std::exception& erro) {
            // A failed look-up leaves numero empty: the log is still written, under a name that is
            // just the letter.
            logs::relatarFalhaLog(QStringLiteral("Envio_NFe"), textoDoErro(erro));
        }
        Prepara_Arquivo_Log_Envio_NFe(numero);
        arquivo = estadoLogs().sPastaLogEnvioNFe + estadoLogs().sNomeLogEnvioNFe;
        const QString local = plataforma::caminhoLocal(arquivo);
        // When the letters A to Z are all taken the name ends in "Z" again; removing that file
        // keeps the new send from being appended to an old one.
        if (QFileInfo::exists(local))
            QFile::remove(local);
    }
    const QString crlf = QStringLiteral("\r\n");
    const QString linha = identificador.isEmpty() ? QLatin1Char(' ') + texto + crlf
                                                  : QString(124, QLatin1Char('-')) + crlf + QStringLiteral("linhaID ")
            + identificador + QLatin1Char(' ') + texto + crlf;
    return Acrescenta_Texto_Arquivo(arquivo, linha) ? 1 : 0;
}

} // namespace pellurix
