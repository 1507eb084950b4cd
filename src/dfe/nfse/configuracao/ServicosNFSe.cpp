/*
 * Reads the services INI as text, from a file on disk or from the copy in the Qt resources, and
 * looks up municipality names in the parsed result.
 */
#include "dfe/nfse/configuracao/ServicosNFSe.h"

#include "platform/Caminhos.h"
#include "shared/core/Sessao.h"
#include "shared/core/Win1252.h"

#include <QFile>
#include <QStringDecoder>

namespace pellurix::dfe::nfse {

QString LerTextoArquivoNFSe(const QString& arquivo)
{
    // A leading ":" marks a Qt resource, which is no disk path and skips the local mapping.
    QFile f(arquivo.startsWith(QLatin1Char(':')) ? arquivo : plataforma::caminhoLocal(arquivo));
    if (arquivo.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8(bytes);
    // One invalid UTF-8 sequence makes the whole content be decoded again as Windows-1252.
    return utf8.hasError() ? deWin1252(bytes) : texto;
}

QString TextoServicosNFSe()
{
    return TextoServicosNFSe(sessao().sPastaSistema + kArquivoServicosNFSe);
}

QString TextoServicosNFSe(const QString& arquivo)
{
    const QString texto = LerTextoArquivoNFSe(arquivo);
    // A file holding nothing but blanks falls back just like a missing one.
    if (!texto.trimmed().isEmpty())
        return texto;
    return LerTextoArquivoNFSe(QStringLiteral(":/") + kArquivoServicosNFSe);
}

QString NomeMunicipioNFSe(const TIniMemoria* ini, int codigoIBGE, QString& uf)
{
    const QString secao = QString::number(codigoIBGE);
    uf = ini ? ini->ReadString(secao, QStringLiteral("UF")) : QString();
    return ini ? ini->ReadString(secao, QStringLiteral("Nome")) : QString();
}

} // namespace pellurix::dfe::nfse
