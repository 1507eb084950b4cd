/*
 * Picks the export routine by the document's kind, lets it write the file, and makes sure the
 * result ends up under the requested name. The path a routine reports back in `gerado` decides
 * what happens next: an empty or nonexistent path counts as failure, and a different path is
 * renamed.
 */
#include "email/forms/AnexoDocumentoEmail.h"

#include "email/ExportacaoDocumentoEmail.h"
#include "shared/impressao/ui/DocumentosCredito.h"
#include "shared/impressao/ui/ExportaRelatorio.h"

#include <QFile>
#include <QFileInfo>

namespace pellurix {

using email::TipoDocumentoEmail;

namespace {
bool exportar(const email::DocumentoEmail& d, const QString& formato, const RelatorioBandas* relatorio,
    const QString& destino, QString& gerado)
{
    switch (d.tipo) {
    case TipoDocumentoEmail::Pedido:
        return email::Exporta_Pedido_Email(d.chave, formato, &gerado);
    case TipoDocumentoEmail::OrdemServico:
        return email::Exporta_Ordem_Servico_Email(d.chave, formato, &gerado);
    case TipoDocumentoEmail::NotaPromissoria:
        return Emite_Notas_Promissorias(d.documento, d.numero, formato, &gerado);
    case TipoDocumentoEmail::NotasPedido:
        return Emite_Notas_Promissorias(d.documento, {}, formato, &gerado);
    case TipoDocumentoEmail::Carne:
        return Emite_Carne(d.documento, d.numero, formato, &gerado);
    case TipoDocumentoEmail::CarnePedido:
        return Emite_Carne(d.documento, {}, formato, &gerado);
    // Unlike the other kinds, a report is written straight to `destino`, and it fails when no
    // report was handed over or the format text is not recognised.
    case TipoDocumentoEmail::Relatorio: {
        const std::optional<FormatoExportacao> f = Formato_Exportacao(formato);
        gerado = destino;
        return relatorio && f && Exporta_Relatorio(*relatorio, *f, destino);
    }
    }
    return false;
}
} // namespace

bool Gera_Arquivo_Anexo(
    const email::DocumentoEmail& d, const QString& formato, const RelatorioBandas* relatorio, const QString& destino)
{
    // An older file of that name must go first, or it could pass for the new attachment.
    QFile::remove(destino);
    QString gerado;
    if (!exportar(d, formato, relatorio, destino, gerado) || gerado.isEmpty() || !QFileInfo::exists(gerado))
        return false;
    // The print forms name their files themselves; the screen sends it under its own name.
    if (QFileInfo(gerado) == QFileInfo(destino))
        return true;
    // QFile::rename does not overwrite, so the name has to be free at this point.
    QFile::remove(destino);
    return QFile::rename(gerado, destino);
}

} // namespace pellurix
