/*
 * Holds the single contingency of the process; installing another destroys the previous one, so
 * pointers obtained earlier become invalid.
 */
#include "nfce/ContingenciaNFCe.h"

namespace pellurix {

namespace {
std::unique_ptr<ContingenciaNFCe>& instalada()
{
    static std::unique_ptr<ContingenciaNFCe> contingencia;
    return contingencia;
}
} // namespace

void definirContingenciaNFCe(std::unique_ptr<ContingenciaNFCe> contingencia)
{
    instalada() = std::move(contingencia);
}

ContingenciaNFCe* contingenciaNFCe()
{
    return instalada().get();
}

} // namespace pellurix
