/*
 * Turns the branch's configured send mode into the emission type of the NF-e, and an emission type
 * into the name the user reads. The state matters only for the SCAN setting, where it picks one of
 * the two virtual authorities.
 */
#include "config/FormaEmissaoNFe.h"

#include <QStringList>

namespace pellurix {

namespace {
// The states whose contingency authority is the Rio Grande do Sul's; every other state's is the national one.
bool contingenciaNoRS(const QString& uf)
{
    static const QStringList estados = QStringLiteral("AM BA GO MA MS MT PE PR").split(QLatin1Char(' '));
    return estados.contains(uf.trimmed().toUpper());
}
} // namespace

dfe::TdfxTipoEmissao formaEmissaoNFe(const QString& configurada, const QString& uf)
{
    // Only spaces at the ends and letter case are forgiven: a blank setting or an accented
    // "CONTINGÊNCIA SCAN" matches neither name and ends in the off-line mode.
    const QString forma = configurada.trimmed().toUpper();
    if (forma == QLatin1String("NORMAL ON-LINE"))
        return dfe::TdfxTipoEmissao::teNormal;
    if (forma == QLatin1String("CONTINGENCIA SCAN"))
        return contingenciaNoRS(uf) ? dfe::TdfxTipoEmissao::teSVCRS : dfe::TdfxTipoEmissao::teSVCAN;
    return dfe::TdfxTipoEmissao::teContingencia;
}

QString nomeFormaEmissaoNFe(dfe::TdfxTipoEmissao forma)
{
    switch (forma) {
    case dfe::TdfxTipoEmissao::teNormal:
        return QStringLiteral("Normal");
    case dfe::TdfxTipoEmissao::teSVCAN:
        return QString::fromUtf8("SVC-AN - SEFAZ Virtual de Contingência do Ambiente Nacional");
    case dfe::TdfxTipoEmissao::teSVCRS:
        return QString::fromUtf8("SVC-RS - SEFAZ Virtual de Contingência do RS");
    default:
        return QStringLiteral("Contingencia off-line");
    }
}

} // namespace pellurix
