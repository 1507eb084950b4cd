#pragma once

#include <QString>

// A shared library opened from exactly the file named: no search path and no variant of the name (no
// prefix or suffix added, no processor-specific subfolder tried first), so what runs is the file the
// settings point at. Closed when the object goes.
namespace pellurix::plataforma {

class BibliotecaDinamica {
public:
    BibliotecaDinamica() = default;
    ~BibliotecaDinamica();
    BibliotecaDinamica(const BibliotecaDinamica&) = delete;
    BibliotecaDinamica& operator=(const BibliotecaDinamica&) = delete;

    // Opens the file at that path (made absolute), every symbol bound at once. False with the system's
    // reason in erro().
    bool abrir(const QString& caminho);
    bool aberta() const { return m_biblioteca != nullptr; }
    void fechar();
    // The exported function of that name; nullptr when the library lacks it.
    void* simbolo(const char* nome) const;
    const QString& arquivo() const { return m_arquivo; }
    const QString& erro() const { return m_erro; }

private:
    void* m_biblioteca = nullptr;
    QString m_arquivo;
    QString m_erro;
};

} // namespace pellurix::plataforma
