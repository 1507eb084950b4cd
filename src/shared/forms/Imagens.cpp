/*
 * Loads a picture of the installation and gives it a transparent background where it has no alpha
 * channel of its own.
 */
#include "shared/forms/Imagens.h"

#include "platform/Caminhos.h"

#include <QBitmap>
#include <QFileInfo>
#include <QImage>

namespace pellurix {

QPixmap Imagem_Instalacao(const QString& nome)
{
    const QString caminho = plataforma::caminhoLocal(QStringLiteral("Imagens\\") + nome);
    if (!QFileInfo::exists(caminho))
        return {};
    QImage imagem(caminho);
    if (imagem.isNull())
        return {};
    QPixmap pixmap = QPixmap::fromImage(imagem);
    if (!imagem.hasAlphaChannel() && imagem.height() > 0) {
        // Row 0 is the top, so a picture 16 pixels high is sampled at (0, 15); pixels of exactly
        // that colour turn transparent, inside the drawing too.
        const QColor fundo = imagem.pixelColor(0, imagem.height() - 1);
        pixmap.setMask(pixmap.createMaskFromColor(fundo, Qt::MaskInColor));
    }
    return pixmap;
}

} // namespace pellurix
