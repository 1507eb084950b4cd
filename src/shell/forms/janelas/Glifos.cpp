/*
 * Looks up an optional button picture, first in the interface state and then in the installation
 * folder, and loads it if the file exists.
 */
#include "shell/forms/janelas/Glifos.h"

#include "platform/Caminhos.h"
#include "shared/core/Sessao.h"
#include "shared/forms/Controles.h"
#include "shared/mensagens/EstadoInterface.h"

#include <QFileInfo>

namespace pellurix {

void Glifo_Opcional(QAbstractButton* botao, const QString& nomeImagem)
{
    // A path registered for this name takes precedence over the file in the installation folder.
    QString arquivo = estadoInterface().sImagensBotoes.value(nomeImagem);
    if (arquivo.isEmpty())
        arquivo = sessao().sPastaSistema + QStringLiteral("Imagens\\") + nomeImagem + QStringLiteral(".bmp");
    if (!QFileInfo::exists(plataforma::caminhoLocal(arquivo)))
        return;
    try {
        Carrega_Glifo_Botao(botao, arquivo);
    } catch (const std::exception&) {
        // an unreadable picture: the caption is enough
    }
}

} // namespace pellurix
