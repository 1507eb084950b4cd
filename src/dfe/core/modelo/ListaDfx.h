/*
 * Keeps each item in its own heap allocation, so a reference returned by New or Items stays valid
 * while the vector grows, until that item is deleted or the list is cleared or destroyed. The list
 * can be moved but not copied, which leaves one owner per item. Indexed access goes through Items,
 * and range-for goes through Iterador, so callers see T and not the pointers.
 */
#pragma once

#include <memory>
#include <vector>

// The owning list of the document models (NF-e, NFS-e): items made by the list, freed with it.
namespace pellurix::dfe {

template <typename T> class TDfxObjectList {
public:
    TDfxObjectList() = default;
    TDfxObjectList(const TDfxObjectList&) = delete;
    TDfxObjectList& operator=(const TDfxObjectList&) = delete;
    TDfxObjectList(TDfxObjectList&&) noexcept = default;
    TDfxObjectList& operator=(TDfxObjectList&&) noexcept = default;

    // A new empty item at the end.
    T& New()
    {
        m_itens.push_back(std::make_unique<T>());
        return *m_itens.back();
    }
    T& Add() { return New(); }
    // A negative i becomes a huge size_t, so at() throws std::out_of_range for it just as for an i
    // past the end.
    T& Items(int i) { return *m_itens.at(std::size_t(i)); }
    const T& Items(int i) const { return *m_itens.at(std::size_t(i)); }
    T& GetItem(int i) { return Items(i); }
    const T& GetItem(int i) const { return Items(i); }
    T& operator[](int i) { return Items(i); }
    const T& operator[](int i) const { return Items(i); }
    int Count() const { return int(m_itens.size()); }
    bool isEmpty() const { return m_itens.empty(); }
    void Clear() { m_itens.clear(); }
    // Needs 0 <= i < Count(): unlike Items, erase checks nothing. Later items move down one index.
    void Delete(int i) { m_itens.erase(m_itens.begin() + i); }

    template <typename Base> class Iterador {
    public:
        explicit Iterador(Base it)
            : m_it(it)
        {
        }
        auto& operator*() const { return **m_it; }
        Iterador& operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator!=(const Iterador& o) const { return m_it != o.m_it; }

    private:
        Base m_it;
    };
    auto begin() { return Iterador(m_itens.begin()); }
    auto end() { return Iterador(m_itens.end()); }
    auto begin() const { return Iterador(m_itens.cbegin()); }
    auto end() const { return Iterador(m_itens.cend()); }

private:
    std::vector<std::unique_ptr<T>> m_itens;
};

} // namespace pellurix::dfe
