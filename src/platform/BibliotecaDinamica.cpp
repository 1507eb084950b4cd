#include "platform/BibliotecaDinamica.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace pellurix::plataforma {

BibliotecaDinamica::~BibliotecaDinamica()
{
    fechar();
}

bool BibliotecaDinamica::abrir(const QString& caminho)
{
    fechar();
    m_erro.clear();
    m_arquivo = QFileInfo(caminho).absoluteFilePath();
#if defined(_WIN32)
    // A full path with the altered search order: the file itself, its own dependencies beside it.
    m_biblioteca = LoadLibraryExW(
        reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(m_arquivo).utf16()), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!m_biblioteca)
        m_erro = QStringLiteral("Erro do sistema %1").arg(GetLastError());
#else
    // A name with a "/" is opened as that path alone: the loader searches nothing.
    m_biblioteca = dlopen(QFile::encodeName(m_arquivo).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_biblioteca)
        m_erro = QString::fromLocal8Bit(dlerror());
#endif
    return m_biblioteca != nullptr;
}

void BibliotecaDinamica::fechar()
{
    if (!m_biblioteca)
        return;
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(m_biblioteca));
#else
    dlclose(m_biblioteca);
#endif
    m_biblioteca = nullptr;
}

void* BibliotecaDinamica::simbolo(const char* nome) const
{
    if (!m_biblioteca)
        return nullptr;
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_biblioteca), nome));
#else
    return dlsym(m_biblioteca, nome);
#endif
}

} // namespace pellurix::plataforma
