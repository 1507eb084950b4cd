/*
 * Passes file requests to the one dialog function installed, and turns the system's filter text
 * into the dialog's form.
 */
#include "shared/sistema/EscolhaArquivo.h"

#include <QStringList>
#include <mutex>

namespace pellurix {

namespace {
std::mutex g_trava;
EscolhaArquivo g_escolha;
} // namespace

void definirEscolhaArquivo(EscolhaArquivo escolha)
{
    const std::lock_guard trava(g_trava);
    g_escolha = std::move(escolha);
}

QString Escolhe_Arquivo(const PedidoEscolhaArquivo& pedido)
{
    EscolhaArquivo escolha;
    {
        // The function is copied under the lock and called after it is released, so an open dialog
        // never blocks `definirEscolhaArquivo`.
        const std::lock_guard trava(g_trava);
        escolha = g_escolha;
    }
    return escolha ? escolha(pedido) : QString();
}

QString Filtro_Dialogo_Arquivo(const QString& filtro)
{
    const QStringList partes = filtro.split(QLatin1Char('|'));
    QStringList nomes;
    for (int i = 0; i + 1 < partes.size(); i += 2)
        nomes << partes[i];
    return nomes.join(QStringLiteral(";;"));
}

} // namespace pellurix
