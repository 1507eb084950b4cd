#pragma once

#include <QString>
#include <vector>

// Look-up of the IBGE municipality table, kept in a cache file beside the program ("DfxIBGE.txt"): the
// rows an installation loads, one municipality per line as "code,name,latitude,longitude,capital,state code"
// (UTF-8, an optional header line).
namespace pellurix::dfe {

struct MunicipioIBGE {
    int codigo = 0;
    QString uf;
    QString nome;
};

class TDfxIBGE {
public:
    QString CacheArquivo; // full path of the cache file
    // Raise EDfxDFeException when the cache file cannot be read.
    std::vector<MunicipioIBGE> BuscarPorCodigo(int codigo);
    // Names compared without regard to case and accents; an empty state matches any.
    std::vector<MunicipioIBGE> BuscarPorNome(const QString& nome, const QString& uf);

private:
    void carregar();

    QString m_carregado; // the file the rows came from
    std::vector<MunicipioIBGE> m_municipios;
};

// The program's one look-up component, created on first use; its cache file is the folder (the
// executable's when empty) joined with the cache file name.
TDfxIBGE& ObterComponenteIBGE(const QString& pasta = {});
// Both outputs empty when not found; a look-up error is raised again only when gerarErro is set.
void ObterNomeMunicipioIBGE(int codigo, const QString& pasta, bool gerarErro, QString& uf, QString& nome);
int ObterCodigoMunicipioIBGE(const QString& nome, const QString& uf, const QString& pasta = {});

} // namespace pellurix::dfe
