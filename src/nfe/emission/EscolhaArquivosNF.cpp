/*
 * Lets the NF code choose a file, open one and wait through replaceable functions, held in globals
 * that share one mutex. Each use copies its function under the lock and calls the copy after
 * release, so a long call blocks no other thread and may itself install a replacement without
 * deadlock. Two helpers beside them read XML text and check a key, touching no shared state.
 */
#include "nfe/emission/EscolhaArquivosNF.h"

#include "platform/Caminhos.h"

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <mutex>

namespace pellurix::nfe {

namespace {
std::mutex g_trava;
SeletorArquivoNF g_seletor;
AbridorArquivoNF g_abridor;
std::function<void(int)> g_espera;
} // namespace

void definirSeletorArquivoNF(SeletorArquivoNF seletor)
{
    const std::lock_guard trava(g_trava);
    g_seletor = std::move(seletor);
}

QString Escolhe_Arquivo_NF(const PedidoArquivoNF& pedido)
{
    SeletorArquivoNF seletor;
    {
        const std::lock_guard trava(g_trava);
        seletor = g_seletor;
    }
    return seletor ? seletor(pedido) : QString();
}

void definirAbridorArquivoNF(AbridorArquivoNF abridor)
{
    const std::lock_guard trava(g_trava);
    g_abridor = std::move(abridor);
}

void Abre_Arquivo_NF(const QString& caminho)
{
    AbridorArquivoNF abridor;
    {
        const std::lock_guard trava(g_trava);
        abridor = g_abridor;
    }
    if (abridor)
        abridor(caminho);
}

QString Le_XML_Escolhido(const QString& caminho)
{
    QFile arquivo(plataforma::caminhoLocal(caminho));
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    const QString texto = QString::fromUtf8(arquivo.readAll());
    // A document type or entity declaration, in either case, rejects the whole text; the caller
    // gets the same empty result as for an unreadable file.
    if (texto.contains(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive)
        || texto.contains(QLatin1String("<!ENTITY"), Qt::CaseInsensitive))
        return {};
    return texto;
}

void definirEsperaNF(std::function<void(int)> espera)
{
    const std::lock_guard trava(g_trava);
    g_espera = std::move(espera);
}

void Espera_NF(int milissegundos)
{
    std::function<void(int)> espera;
    {
        const std::lock_guard trava(g_trava);
        espera = g_espera;
    }
    if (espera) {
        espera(milissegundos);
        return;
    }
    // The local loop keeps handling events during the wait, so slots can run and change state
    // before this returns.
    QEventLoop laco;
    QTimer::singleShot(milissegundos, &laco, &QEventLoop::quit);
    laco.exec();
}

QString Chave_Acesso_Valida(const QString& texto)
{
    const QString k = texto.trimmed();
    if (k.size() != 44)
        return {};
    // The explicit range admits ASCII digits only, where QChar::isDigit would also accept those of
    // other scripts.
    for (const QChar c : k)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    return k;
}

} // namespace pellurix::nfe
