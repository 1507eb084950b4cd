/*
 * Answers the session's reader settings and runs whichever reading dialog was installed, joining
 * its two fields into one text for the caller.
 */
#include "shared/produtos/LeituraCodigoBarras.h"

#include "shared/core/Sessao.h"

namespace pellurix {

namespace {
DialogoLeitor& dialogoAtual()
{
    static DialogoLeitor dialogo;
    return dialogo;
}
} // namespace

int Retorna_Tipo_Leitor()
{
    return sessao().ConfigLocalMaq.iTipoLeitor;
}

QString Retorna_Porta_Leitor()
{
    return sessao().ConfigLocalMaq.sPortaLeitor;
}

int Retorna_Foco_Leitor()
{
    return sessao().ConfigLocalMaq.iFocoLeitor;
}

void definirDialogoLeitor(DialogoLeitor dialogo)
{
    dialogoAtual() = std::move(dialogo);
}

QString Le_Codigo_Barras(const QString& /*finalidade*/, bool quantidadeHabilitada, int esquerda, int topo)
{
    const DialogoLeitor& dialogo = dialogoAtual();
    // Calling an empty std::function would throw, so a missing dialog reads like a cancelled one.
    if (!dialogo)
        return {};
    const std::optional<LeituraDoLeitor> leitura = dialogo(quantidadeHabilitada, esquerda, topo);
    if (!leitura)
        return {};
    // An empty quantity still leaves the bar in front, as in "|789".
    return leitura->quantidade + QLatin1Char('|') + leitura->codigoBarras;
}

} // namespace pellurix
