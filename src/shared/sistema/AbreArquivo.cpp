/*
 * Hands a saved file to the program the system associates with it, through a replaceable opener,
 * after asking the user when the call comes from an export.
 */
#include "shared/sistema/AbreArquivo.h"

#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/ExecutaPrograma.h"

#include <QDir>
#include <QFileInfo>

namespace pellurix {

namespace {
std::function<bool(const QString&)>& abertura()
{
    // Starts empty, and empty means the system's own opener is used, so a default run needs no
    // set-up.
    static std::function<bool(const QString&)> abrir;
    return abrir;
}
} // namespace

void definirAberturaArquivo(std::function<bool(const QString&)> abrir)
{
    abertura() = std::move(abrir);
}

bool Abre_Arquivo_Sistema(const QString& arquivo)
{
    if (abertura())
        return abertura()(arquivo);
#ifdef Q_OS_WIN
    // Not waiting, the start answers 0 as soon as the opener is launched, so true says nothing
    // about whether the file was then displayed.
    return Executa_Programa_Espera(QStringLiteral("explorer.exe"), { QDir::toNativeSeparators(arquivo) }, {}, false) == 0;
#else
    return Executa_Programa_Espera(QStringLiteral("xdg-open"), { arquivo }, {}, false) == 0;
#endif
}

bool Pergunta_Abrir_Arquivo(const QString& arquivo)
{
    const QFileInfo info(arquivo);
    if (ExibeMsg(QStringLiteral("O arquivo:") + info.fileName() + QStringLiteral(" foi salvo na pasta:")
                + QDir::toNativeSeparators(info.absolutePath()) + QStringLiteral(". Deseja abrir o arquivo?"),
            QStringLiteral("Exportar"), MsgPergunta)
        != RespSim)
        return false;
    return Abre_Arquivo_Sistema(arquivo);
}

} // namespace pellurix
