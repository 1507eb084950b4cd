#pragma once

#include <QString>
#include <QStringView>
#include <span>

// The generic look-ups behind every code table of the fiscal layouts: a table is a list of (code, value)
// pairs; codes are compared without regard to letter case.
namespace pellurix::dfe {

template <typename E> struct ParCodigo {
    const char16_t* codigo;
    E valor;
};

// Every pair is looked at and the last matching code wins; with no match `ok` is false and the result
// is the first value of the list (not necessarily the enumeration's value 0).
template <typename E> E StrToEnumerado(bool& ok, QStringView texto, std::span<const ParCodigo<E>> pares)
{
    ok = false;
    E resultado = pares.front().valor;
    for (const ParCodigo<E>& par : pares) {
        if (texto.compare(QStringView(par.codigo), Qt::CaseInsensitive) == 0) {
            resultado = par.valor;
            ok = true;
        }
    }
    return resultado;
}

// The code of the last pair holding the value; empty when none does.
template <typename E> QString EnumeradoToStr(E valor, std::span<const ParCodigo<E>> pares)
{
    const char16_t* codigo = u"";
    for (const ParCodigo<E>& par : pares)
        if (par.valor == valor)
            codigo = par.codigo;
    return QString::fromUtf16(codigo);
}

} // namespace pellurix::dfe
