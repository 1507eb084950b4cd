/*
 * Ties each report kind to its menu text, in both directions through one table, and builds the
 * filter record a kind starts with.
 */
#include "reports/turnover/FiltroGiro.h"

#include <array>
#include <utility>

namespace pellurix {

namespace {

const std::array<std::pair<TipoGiro, const char*>, 13> kTextosGiro { {
    { TipoGiro::Produto, "PRODUTO" },
    { TipoGiro::Documento, "DOCUMENTO" },
    { TipoGiro::Vendedor, "VENDEDOR" },
    { TipoGiro::Detalhada, "DETALHADA" },
    { TipoGiro::Plano, "PLANO" },
    { TipoGiro::Fornecedor, "FORNECEDOR" },
    { TipoGiro::Grupo, "GRUPO" },
    { TipoGiro::GrupoCli, "GRUPOCLI" },
    { TipoGiro::SubGrupo, "SUB-GRUPO" },
    { TipoGiro::Espelho, "ESPELHO" },
    { TipoGiro::VenBxCusto, "VEN_BX_CUSTO" },
    { TipoGiro::NFSe, "NFSE" },
    { TipoGiro::CliRank, "CLI_RANK" },
} };

} // namespace

TipoGiro tipoGiroDoTexto(const QString& texto)
{
    // The comparison is exact, case included: "produto" gives Desconhecido.
    for (const auto& [tipo, nome] : kTextosGiro)
        if (texto == QLatin1String(nome))
            return tipo;
    return TipoGiro::Desconhecido;
}

QString textoDoTipoGiro(TipoGiro tipo)
{
    for (const auto& [t, nome] : kTextosGiro)
        if (t == tipo)
            return QString::fromLatin1(nome);
    // Reached for Desconhecido, which has no entry in the table.
    return {};
}

FiltroGiroDeVendas filtroGiroInicial(TipoGiro tipo, int filial, const QString& nomeFilial)
{
    FiltroGiroDeVendas f;
    // The same branch at both ends limits the range to that branch until the user changes it.
    f.FilialIni = f.FilialFim = QString::number(filial);
    f.NomeFilialIni = f.NomeFilialFim = nomeFilial;
    f.TipoDocNFSe = tipo == TipoGiro::Vendedor;
    f.NFSeValidadas = f.NFSePendentes = tipo == TipoGiro::NFSe;
    // Only the ranking starts at 1, descending; the other kinds keep 0.
    f.TipoOrdem = tipo == TipoGiro::CliRank ? 1 : 0;
    return f;
}

} // namespace pellurix
