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
    const QStringList instaladas = QFontDatabase::families();
    for (const auto& p : pares) {
        const QString original = QString::fromLatin1(p.original);
        const QString compativel = QString::fromLatin1(p.compativel);
        if (!instaladas.contains(original) && instaladas.contains(compativel))
            QFont::insertSubstitution(original, compativel);
    }
}

} // namespace pellurix::plataforma
