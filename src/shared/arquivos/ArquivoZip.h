#pragma once

#include <QString>
#include <memory>

// A zip archive written with libzip: created (an existing file of the name is replaced when it closes),
// files added under their bare names, written on close. Errors raise Erro with libzip's words; an archive
// dropped without closing leaves no file behind.
namespace pellurix {

class ArquivoZip {
public:
    explicit ArquivoZip(const QString& caminho);
    ~ArquivoZip();
    ArquivoZip(const ArquivoZip&) = delete;
    ArquivoZip& operator=(const ArquivoZip&) = delete;

    // The file at `origem` stored as `nome` (its bare name when empty).
    void adicionar(const QString& origem, const QString& nome = {});
    int quantidade() const { return m_quantidade; }
    // Writes the archive; with no file added nothing is written.
    void fechar();

private:
    struct Zip;
    std::unique_ptr<Zip> m_zip;
    QString m_caminho;
    int m_quantidade = 0;
};

} // namespace pellurix
