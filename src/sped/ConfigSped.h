#pragma once

#include <QHash>
#include <QString>

// The taxpayer's and accountant's data of the file, kept by the accountant's instructions in an INI file of the
// program folder ("ConfigSPED_FISCAL_<CNPJ digits>.Ini"), sections [CONTRIBUINTE] and [CONTABILISTA].
namespace pellurix::sped {

class ConfigSped {
public:
    // The file of the logged branch's company.
    static QString caminho();
    // False when the file does not exist.
    bool carregar(const QString& caminho);
    // The key's value, empty when absent.
    QString valor(const QString& secao, const QString& chave) const;
    QString contribuinte(const QString& chave) const { return valor(QStringLiteral("CONTRIBUINTE"), chave); }
    QString contabilista(const QString& chave) const { return valor(QStringLiteral("CONTABILISTA"), chave); }

private:
    QHash<QString, QString> m_valores; // "SECAO/CHAVE"
};

// Writes the file with every key present and empty, each under the line that says what to fill in.
void gravaModeloConfigSped(const QString& caminho);

} // namespace pellurix::sped
