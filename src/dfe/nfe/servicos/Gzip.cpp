/*
 * Packs a byte array into a single gzip stream in memory and raises EDfxNFeException when zlib
 * cannot complete it.
 */
#include "dfe/nfe/servicos/Gzip.h"

#include "dfe/nfe/componente/NFeExcecao.h"

#include <zlib.h>

namespace pellurix::dfe::nfe {

QByteArray CompactarGzip(const QByteArray& dados)
{
    z_stream z {};
    // 15 + 16: the deflate window with a gzip header.
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EDfxNFeException(QStringLiteral("Falha ao compactar o lote"));
    QByteArray saida(qsizetype(deflateBound(&z, uLong(dados.size()))) + 32, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = uInt(saida.size());
    // The buffer was sized from deflateBound, so one call can finish the stream; any result but
    // Z_STREAM_END is a failure.
    const int r = deflate(&z, Z_FINISH);
    const qsizetype tamanho = qsizetype(z.total_out);
    // Freed before the result is checked, so the exception below does not leak zlib's state.
    deflateEnd(&z);
    if (r != Z_STREAM_END)
        throw EDfxNFeException(QStringLiteral("Falha ao compactar o lote"));
    saida.truncate(tamanho);
    return saida;
}

} // namespace pellurix::dfe::nfe
