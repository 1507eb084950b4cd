#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <utility>

// An INI text held in memory (the web-services parameters, the NFS-e service table): sections and keys
// matched without regard to case, the first of a repeated key wins.
namespace pellurix::dfe {

class TIniMemoria {
public:
    using Secao = QList<std::pair<QString, QString>>; // keys upper-cased, in file order

    TIniMemoria() = default;
    explicit TIniMemoria(const QString& texto) { Carregar(texto); }

    void Carregar(const QString& texto);
    bool SectionExists(const QString& secao) const;
    QString ReadString(const QString& secao, const QString& chave, const QString& padrao = {}) const;
    // The section's entries; null without the section.
    const Secao* FindSection(const QString& secao) const;

private:
    QHash<QString, Secao> m_secoes; // names upper-cased
};

} // namespace pellurix::dfe
