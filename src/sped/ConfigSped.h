#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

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
    // The keys the file's records require that hold nothing ("[SECTION] KEY"), in the file's order.
    QStringList chavesAPreencher() const;

private:
    QHash<QString, QString> m_valores; // "SECAO/CHAVE"
};

// Writes the file with every key present, each under the line that says what to fill in: empty, or with the
// values given by key (a new installation's demo company).
void gravaModeloConfigSped(const QString& caminho, const QHash<QString, QString>& valores = {});

// What the screen says when the file is missing (`criado`: the empty file was just written) or holds required keys
// empty: the file's name, its folder and the keys to fill.
QString Mensagem_Config_Sped(const QString& caminho, bool criado, const QStringList& chaves);

} // namespace pellurix::sped
