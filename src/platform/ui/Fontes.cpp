#include "platform/ui/Fontes.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace pellurix::plataforma {

void instalarSubstituicoesFontes()
{
    const struct {
        const char* original;
        const char* compativel;
    } pares[] = {
        { "Arial", "Liberation Sans" },
        { "Courier New", "Liberation Mono" },
        { "Times New Roman", "Liberation Serif" },
    };
    // Tahoma (notes, booklets, the fiscal documents' labels) has no metric-compatible family in fontconfig's
    // folders; Wine's, from the fonts-wine package, is loaded from where that package puts it.
    if (!QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
        for (const char* arquivo : { "/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf" })
            QFontDatabase::addApplicationFont(QString::fromLatin1(arquivo));
    }
    const QStringList instaladas = QFontDatabase::families();
    for (const auto& p : pares) {
        const QString original = QString::fromLatin1(p.original);
        const QString compativel = QString::fromLatin1(p.compativel);
        if (!instaladas.contains(original) && instaladas.contains(compativel))
            QFont::insertSubstitution(original, compativel);
    }
}

} // namespace pellurix::plataforma
