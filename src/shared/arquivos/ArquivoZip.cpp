/*
 * Builds a zip through libzip, from opening to closing, and turns its failures into Erro.
 * adicionar only registers a source: libzip reads the files in fechar, so they must still exist
 * then.
 */
#include "shared/arquivos/ArquivoZip.h"

#include "shared/core/Erros.h"

#include <QFileInfo>
#include <zip.h>

namespace pellurix {

struct ArquivoZip::Zip {
    zip_t* arquivo = nullptr;
};

namespace {

QString textoErro(zip_t* z)
{
    return QString::fromLocal8Bit(zip_strerror(z));
}

} // namespace

ArquivoZip::ArquivoZip(const QString& caminho)
    : m_zip(std::make_unique<Zip>())
    , m_caminho(caminho)
{
    int erro = 0;
    m_zip->arquivo = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!m_zip->arquivo) {
        // With no archive opened there is no zip_t to ask for the error, so the text comes from
        // the code alone.
        zip_error_t e;
        zip_error_init_with_code(&e, erro);
        const QString texto = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        throw Erro(QStringLiteral("Não foi possível criar o arquivo zip ") + caminho + QStringLiteral(": ") + texto);
    }
}

ArquivoZip::~ArquivoZip()
{
    if (m_zip->arquivo)
        zip_discard(m_zip->arquivo);
}

void ArquivoZip::adicionar(const QString& origem, const QString& nome)
{
    zip_source_t* fonte = zip_source_file(m_zip->arquivo, QFile::encodeName(origem).constData(), 0, -1);
    if (!fonte)
        throw Erro(QStringLiteral("Não foi possível ler ") + origem + QStringLiteral(": ") + textoErro(m_zip->arquivo));
    const QByteArray entrada = (nome.isEmpty() ? QFileInfo(origem).fileName() : nome).toUtf8();
    // From here a successful call owns the source; it is freed by hand only on failure.
    if (zip_file_add(m_zip->arquivo, entrada.constData(), fonte, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(fonte);
        throw Erro(QStringLiteral("Não foi possível incluir ") + origem + QStringLiteral(" no zip: ")
            + textoErro(m_zip->arquivo));
    }
    ++m_quantidade;
}

void ArquivoZip::fechar()
{
    if (!m_zip->arquivo)
        return;
    zip_t* z = m_zip->arquivo;
    // A failed zip_close leaves the archive open, so it is discarded here. The pointer is then
    // cleared, or the destructor would discard it again.
    if (zip_close(z) < 0) {
        const QString texto = textoErro(z);
        zip_discard(z);
        m_zip->arquivo = nullptr;
        throw Erro(QStringLiteral("Não foi possível gravar o arquivo zip ") + m_caminho + QStringLiteral(": ") + texto);
    }
    m_zip->arquivo = nullptr;
}

} // namespace pellurix
