#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace pellurix {

// An INI file the Windows way: Windows-1252 text, sections and keys matched without regard to case,
// lines and comments kept as they were when the file is written back.
class ArquivoIni {
public:
    // Loads the file (mapped through the platform's paths); a missing file is an empty INI.
    explicit ArquivoIni(const QString& caminho);

    bool existe() const { return m_existe; }
    const QString& caminhoLocal() const { return m_caminho; }

    std::optional<QString> valor(const QString& secao, const QString& chave) const;
    QString valor(const QString& secao, const QString& chave, const QString& padrao) const;
    // Every key=value of the section, in file order.
    QList<std::pair<QString, QString>> secao(const QString& secao) const;

    void gravar(const QString& secao, const QString& chave, const QString& valor);
    // Writes the file back, creating its folder; false when it cannot be written.
    bool salvar() const;

private:
    int linhaDaSecao(const QString& secao) const;
    int linhaDaChave(int linhaSecao, const QString& chave) const;

    QString m_caminho;
    QStringList m_linhas;
    bool m_existe = false;
};

// The system's one-line readers and writer.
// Le_Valor_Ini: the key's value, empty when the key is missing; when the file does not exist the
// caller's current value is given back unchanged.
QString Le_Valor_Ini(const QString& arquivo, const QString& secao, const QString& chave, const QString& atual = {});
bool Grava_Valor_Ini(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor);

} // namespace pellurix
