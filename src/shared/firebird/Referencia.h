#pragma once

#include <utility>

namespace pellurix::firebird {

// Owns one reference to an interface of the client library and releases it once.
template <class T> class Referencia {
public:
    Referencia() = default;
    explicit Referencia(T* objeto)
        : m_objeto(objeto)
    {
    }
    ~Referencia() { liberar(); }
    Referencia(const Referencia&) = delete;
    Referencia& operator=(const Referencia&) = delete;
    Referencia(Referencia&& outra) noexcept
        : m_objeto(std::exchange(outra.m_objeto, nullptr))
    {
    }
    Referencia& operator=(Referencia&& outra) noexcept
    {
        if (this != &outra) {
            liberar();
            m_objeto = std::exchange(outra.m_objeto, nullptr);
        }
        return *this;
    }

    T* get() const { return m_objeto; }
    T* operator->() const { return m_objeto; }
    explicit operator bool() const { return m_objeto != nullptr; }
    // Gives the reference up without releasing it (the library released it, e.g. a commit).
    T* soltar() { return std::exchange(m_objeto, nullptr); }
    void liberar()
    {
        T* objeto = std::exchange(m_objeto, nullptr);
        if (!objeto)
            return;
        if constexpr (requires { objeto->release(); })
            objeto->release();
        else
            objeto->dispose(); // the builders are not reference-counted
    }

private:
    T* m_objeto = nullptr;
};

} // namespace pellurix::firebird
