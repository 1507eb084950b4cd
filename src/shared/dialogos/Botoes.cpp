/*
 * Finds a button's optional picture by name under the system folder and loads it when the file
 * exists.
 */
#include "shared/dialogos/Botoes.h"

#include "platform/Caminhos.h"
#include "shared/core/Sessao.h"
#include "shared/forms/Controles.h"

#include <QFile>

namespace pellurix {

void Glifo_Se_Existir(QAbstractButton* botao, const QString& nome)
{
    const QString arquivo = sessao().sPastaSistema + QStringLiteral("Imagens\\") + nome + QStringLiteral(".bmp");
    // The test uses the path translated by caminhoLocal; the loader receives it untranslated.
    if (!QFile::exists(plataforma::caminhoLocal(arquivo)))
        return;
    try {
        Carrega_Glifo_Botao(botao, arquivo);
    } catch (const std::exception&) {
        // an unreadable picture leaves the caption alone
    }
}

} // namespace pellurix
