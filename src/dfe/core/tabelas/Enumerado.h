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

// The same look-ups over two parallel lists, codes and values, of equal length (as the document-model
// writers and readers keep them).
template <typename E>
E StrToEnumerado(bool& ok, QStringView texto, std::span<const QString> codigos, std::span<const E> valores)
{
    ok = false;
    E resultado = valores.front();
    for (std::size_t i = 0; i < codigos.size() && i < valores.size(); ++i) {
        if (texto.compare(codigos[i], Qt::CaseInsensitive) == 0) {
            resultado = valores[i];
            ok = true;
        }
    }
    return resultado;
}

template <typename E> QString EnumeradoToStr(E valor, std::span<const QString> codigos, std::span<const E> valores)
{
    QString codigo;
    for (std::size_t i = 0; i < codigos.size() && i < valores.size(); ++i)
        if (valores[i] == valor)
            codigo = codigos[i];
    return codigo;
}

} // namespace pellurix::dfe
