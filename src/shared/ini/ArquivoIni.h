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
    // The reason an existing file could not be read, or the last write failed; empty otherwise.
    const QString& erro() const { return m_erro; }

    std::optional<QString> valor(const QString& secao, const QString& chave) const;
    QString valor(const QString& secao, const QString& chave, const QString& padrao) const;
    // Every key=value of the section, in file order.
    QList<std::pair<QString, QString>> secao(const QString& secao) const;

    void gravar(const QString& secao, const QString& chave, const QString& valor);
    // A gravar() since the file was read changed its text (a value written as it stood changes nothing).
    bool alterado() const { return m_alterado; }
    // Writes the file back, creating its folder; false when it cannot be written.
    bool salvar() const;

private:
    int linhaDaSecao(const QString& secao) const;
    int linhaDaChave(int linhaSecao, const QString& chave) const;

    QString m_caminho;
    QStringList m_linhas;
    bool m_existe = false;
    bool m_alterado = false;
    mutable QString m_erro;
};

// The system's one-line readers and writers.
// Le_Valor_Ini: the key's value, empty when the key is missing or the file cannot be read; when the
// file does not exist the caller's current value is given back unchanged.
QString Le_Valor_Ini(const QString& arquivo, const QString& secao, const QString& chave, const QString& atual = {});
// Writes the key, creating the file and its folders; on failure tells the user
// ("ARQUIVO DE PARAMETRIZAÇAO") and answers false.
bool Grava_Valor_Ini(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor);

// The workstation's own INI: printers, devices, NFC-e options.
QString Arquivo_Ini_Maquina_Local();

// Reads a key of a settings file. On a remote installation the machine-local INI is the copy in the
// program's "Matriz\" folder. The file's folder is created (one level) and a missing file is created
// with the key present and empty. Raises Erro when the folder or the file cannot be made.
QString Le_Config_Ini(const QString& arquivo, const QString& secao, const QString& chave);
// Writes a key with the same redirection and folder step; answers the value stored. Raises Erro on failure.
QString Grava_Config_Ini(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor);
// Reads a key that must be there: a missing file or an empty key is told to the user
// ("Parâmetros de Configuraçao") and reads empty. No redirection.
QString Le_Config_Ini_Obrigatorio(const QString& arquivo, const QString& secao, const QString& chave);

} // namespace pellurix
