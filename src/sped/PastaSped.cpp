/*
 * Locates, clears and appends to the SPED problem list kept under the session's system folder.
 * Inicia_Erros_Pellu belongs before the first Anota_Erro_Pellu of a run, since it deletes whatever
 * the list holds.
 */
#include "sped/PastaSped.h"

#include "platform/Caminhos.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"

#include <QFile>

namespace pellurix::sped {

QString pastaSped()
{
    return sessao().sPastaSistema + QStringLiteral("SPED");
}

QString Arquivo_Erros_Pellu()
{
    return pastaSped() + QStringLiteral("\\Erro_pellu.txt");
}

void Inicia_Erros_Pellu()
{
    const QString arquivo = plataforma::caminhoLocal(Arquivo_Erros_Pellu());
    // Removing a missing file fails, so existence is tested first; a list that stayed would mix
    // two runs, hence the Erro.
    if (QFile::exists(arquivo) && !QFile::remove(arquivo))
        throw Erro(QStringLiteral("Não foi possível apagar a lista de erros do SPED anterior %1.").arg(arquivo));
}

void Anota_Erro_Pellu(const QStringList& linhas)
{
    plataforma::criarPastas(pastaSped());
    QFile f(plataforma::caminhoLocal(Arquivo_Erros_Pellu()));
    if (!f.open(QIODevice::Append))
        throw Erro(QStringLiteral("Não foi possível gravar a lista de erros do SPED %1: %2")
                       .arg(f.fileName(), f.errorString()));
    for (const QString& linha : linhas)
        f.write(paraWin1252(linha) + QByteArrayLiteral("\r\n"));
}

} // namespace pellurix::sped
