/*
 * Keeps layout routines in one map, ordered and looked up without regard to letter case.
 * Registration fills it, and screens then list names by prefix or fetch a routine by name.
 */
#include "reports/frame/forms/CatalogoLayouts.h"

#include <map>

namespace pellurix::relatorios {
namespace {

struct MenorSemCaixa {
    bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};

std::map<QString, RotinaLayout, MenorSemCaixa>& catalogo()
{
    // Built on first use, so a registration made during static initialisation finds the map ready.
    static std::map<QString, RotinaLayout, MenorSemCaixa> layouts;
    return layouts;
}

} // namespace

void Registra_Layout(const QString& nome, RotinaLayout rotina)
{
    catalogo()[nome] = std::move(rotina);
}

QStringList Layouts_Do_Prefixo(const QString& prefixo)
{
    QStringList nomes;
    // Every name starts with an empty prefix, so without this test the whole catalogue would be
    // listed.
    if (prefixo.isEmpty())
        return nomes;
    for (const auto& [nome, rotina] : catalogo())
        if (nome.startsWith(prefixo, Qt::CaseInsensitive))
            nomes << nome;
    return nomes;
}

const RotinaLayout* Layout_Registrado(const QString& nome)
{
    const auto it = catalogo().find(nome);
    return it == catalogo().end() ? nullptr : &it->second;
}

} // namespace pellurix::relatorios
