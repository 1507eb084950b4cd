/*
 * Maps schema types to their names and recognises a type from a schema name, with or without the
 * "sch" prefix or a suffix after an underscore.
 */
#include "dfe/core/tabelas/SchemaDFe.h"

#include "dfe/core/texto/DFeExcecao.h"

#include <iterator>

namespace pellurix::dfe {

namespace {
// The index of a name is cast to and from TSchemaDFe, so the order must match the enumeration.
constexpr const char16_t* kNomes[] = { u"schresNFe", u"schresEvento", u"schprocNFe", u"schprocEventoNFe", u"schresCTe",
    u"schprocCTe", u"schprocCTeOS", u"schprocEventoCTe", u"schresMDFe", u"schprocMDFe", u"schprocEventoMDFe",
    u"schresBPe", u"schprocBPe", u"schprocEventoBPe", u"schprocGTVe" };
static_assert(std::size(kNomes) == static_cast<std::size_t>(TSchemaDFe::schprocGTVe) + 1);
} // namespace

QString SchemaDFeToNome(TSchemaDFe v)
{
    return QString::fromUtf16(kNomes[static_cast<std::size_t>(v)]);
}

TSchemaDFe StrToSchemaDFe(const QString& texto)
{
    // Cuts at the first underscore: "resNFe_v1.01.xsd" becomes "resNFe", then "schresNFe". Empty
    // text becomes "sch", matches nothing and throws.
    const qsizetype sublinhado = texto.indexOf(QLatin1Char('_'));
    QString nome = sublinhado < 0 ? texto : texto.left(sublinhado);
    if (!nome.startsWith(QLatin1String("sch"))) // case matters here: "SCHresNFe" gets another "sch"
        nome.prepend(QLatin1String("sch"));
    for (std::size_t i = 0; i < std::size(kNomes); ++i)
        if (nome.compare(QStringView(kNomes[i]), Qt::CaseInsensitive) == 0)
            return static_cast<TSchemaDFe>(i);
    throw EDfxDFeException(QStringLiteral("\"%1\" não é um valor TSchemaDFe válido.").arg(nome));
}

} // namespace pellurix::dfe
