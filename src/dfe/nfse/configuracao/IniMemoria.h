#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <utility>

// An INI text held in memory (the services parameters, the service table): sections and keys matched
// without regard to case, the first of a repeated key wins.
namespace pellurix::dfe::nfse {

class TIniMemoria {
public:
    TIniMemoria() = default;
    explicit TIniMemoria(const QString& texto) { Carregar(texto); }

    void Carregar(const QString& texto);
    bool SectionExists(const QString& secao) const;
    QString ReadString(const QString& secao, const QString& chave, const QString& padrao = {}) const;

private:
    using Secao = QList<std::pair<QString, QString>>; // keys upper-cased
    QHash<QString, Secao> m_secoes; // names upper-cased
};

// The name and the state of the municipality from its section of the services INI; both empty
// without the INI or the section.
QString NomeMunicipioNFSe(const TIniMemoria* ini, int codigoIBGE, QString& uf);

} // namespace pellurix::dfe::nfse
