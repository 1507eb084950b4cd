/*
 * Looks up municipalities by code or by name in a text table held in memory. The free functions
 * share one component: ObterComponenteIBGE points its CacheArquivo at a folder, and the next
 * search calls carregar, which reads the file again only when the path is not the one already
 * loaded. Asking for another folder therefore redirects the component for later users too and
 * costs a reload.
 */
#include "dfe/core/texto/MunicipiosIBGE.h"

#include "dfe/core/tabelas/Estados.h"
#include "dfe/core/texto/DFeExcecao.h"
#include "dfe/core/texto/TextoXML.h"
#include "dfe/core/texto/ValidacoesDFe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace pellurix::dfe {

namespace {
QString chaveDeNome(const QString& nome)
{
    return RemoverAcentos(nome).trimmed().toUpper();
}
} // namespace

void TDfxIBGE::carregar()
{
    // A table without rows does not count as loaded, so such a file is read again at the next
    // search.
    if (m_carregado == CacheArquivo && !m_municipios.empty())
        return;
    QFile arquivo(CacheArquivo);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw EDfxDFeException(QStringLiteral("Tabela de municípios do IBGE não encontrada: %1").arg(CacheArquivo));
    std::vector<MunicipioIBGE> lidos;
    while (!arquivo.atEnd()) {
        const QStringList campos = QString::fromUtf8(arquivo.readLine()).trimmed().split(QLatin1Char(','));
        bool ok = false;
        const int codigo = campos.value(0).toInt(&ok);
        // Six fields are needed because the state code is taken from the last of them, index 5.
        if (!ok || campos.size() < 6) // the header line, or a line that is not a municipality
            continue;
        lidos.push_back({ codigo, CUFtoUF(campos.value(5).toInt()), campos.value(1).trimmed() });
    }
    // Rows and path change only after the whole read, so a file that cannot be opened leaves the
    // previous table in place.
    m_municipios = std::move(lidos);
    m_carregado = CacheArquivo;
}

std::vector<MunicipioIBGE> TDfxIBGE::BuscarPorCodigo(int codigo)
{
    carregar();
    std::vector<MunicipioIBGE> r;
    for (const MunicipioIBGE& m : m_municipios)
        if (m.codigo == codigo)
            r.push_back(m);
    return r;
}

std::vector<MunicipioIBGE> TDfxIBGE::BuscarPorNome(const QString& nome, const QString& uf)
{
    carregar();
    const QString procurado = chaveDeNome(nome);
    std::vector<MunicipioIBGE> r;
    for (const MunicipioIBGE& m : m_municipios)
        if ((uf.isEmpty() || m.uf.compare(uf, Qt::CaseInsensitive) == 0) && chaveDeNome(m.nome) == procurado)
            r.push_back(m);
    return r;
}

TDfxIBGE& ObterComponenteIBGE(const QString& pasta)
{
    static const std::unique_ptr<TDfxIBGE> componente = std::make_unique<TDfxIBGE>();
    // A file name already set on the component is kept and only its folder changes.
    const QString nomeArquivo = componente->CacheArquivo.isEmpty() ? QStringLiteral("DfxIBGE.txt")
                                                                   : QFileInfo(componente->CacheArquivo).fileName();
    const QString base = pasta.isEmpty() ? QCoreApplication::applicationDirPath() : pasta;
    componente->CacheArquivo = QDir(base).filePath(nomeArquivo);
    return *componente;
}

void ObterNomeMunicipioIBGE(int codigo, const QString& pasta, bool gerarErro, QString& uf, QString& nome)
{
    uf.clear();
    nome.clear();
    // The first two of seven digits are the state (3550308 / 100000 = 35); an unknown state ends
    // here without touching the file.
    if (!ValidarCodigoUF(codigo / 100000))
        return;
    try {
        const std::vector<MunicipioIBGE> achados = ObterComponenteIBGE(pasta).BuscarPorCodigo(codigo);
        if (!achados.empty()) {
            uf = achados.front().uf;
            nome = achados.front().nome;
        }
    } catch (const EDfxDFeException&) {
        if (gerarErro)
            throw;
    }
}

int ObterCodigoMunicipioIBGE(const QString& nome, const QString& uf, const QString& pasta)
{
    const std::vector<MunicipioIBGE> achados = ObterComponenteIBGE(pasta).BuscarPorNome(nome, uf);
    // Without a state, the first row of that name in file order wins; 0 means not found. Load
    // errors reach the caller.
    return achados.empty() ? 0 : achados.front().codigo;
}

} // namespace pellurix::dfe
