#pragma once
// Owning list of the document model: it creates, holds and frees its items.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace dfe {

template <class T>
class TOwnedList {
public:
    TOwnedList() = default;
    TOwnedList(const TOwnedList&) = delete;
    TOwnedList& operator=(const TOwnedList&) = delete;
    TOwnedList(TOwnedList&&) = default;
    TOwnedList& operator=(TOwnedList&&) = default;

    // Creates an empty item with its own sub-objects, appends and returns it.
    // A list that gets an item gets room for a few at once: a document's
    // lists hold one to a few dozen items.
    T& New()
    {
        if (m_items.capacity() == 0)
            m_items.reserve(kFirstRoom);
        m_items.push_back(std::make_unique<T>());
        return *m_items.back();
    }
    T& Add() { return New(); }

    // 0-based; an index outside 0..Count()-1 throws std::out_of_range.
    T& GetItem(int index) const
    {
        if (index < 0 || index >= Count())
            throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
        return *m_items[size_t(index)];
    }
    T& Items(int index) const { return GetItem(index); }
    T& operator[](int index) const { return GetItem(index); }

    int Count() const { return int(m_items.size()); }
    bool empty() const { return m_items.empty(); }
    void Clear() { m_items.clear(); }
    void Delete(int index)
    {
        GetItem(index);
        m_items.erase(m_items.begin() + index);
    }

    class iterator {
    public:
        using Base = typename std::vector<std::unique_ptr<T>>::const_iterator;
        explicit iterator(Base b) : m_it(b) {}
        T& operator*() const { return **m_it; }
        T* operator->() const { return m_it->get(); }
        iterator& operator++() { ++m_it; return *this; }
        bool operator!=(const iterator& o) const { return m_it != o.m_it; }
        bool operator==(const iterator& o) const { return m_it == o.m_it; }

    private:
        Base m_it;
    };
    iterator begin() const { return iterator(m_items.begin()); }
    iterator end() const { return iterator(m_items.end()); }

private:
    static constexpr size_t kFirstRoom = 16;
    std::vector<std::unique_ptr<T>> m_items;
};

// A group of the model that few documents give, made only when one is
// written into: a read of one never given reads an empty group, and the
// items that leave it out neither build nor free its fields.
template <class T>
class TRareGroup {
public:
    TRareGroup() = default;
    TRareGroup(const TRareGroup&) = delete;
    TRareGroup& operator=(const TRareGroup&) = delete;
    TRareGroup(TRareGroup&&) = default;
    TRareGroup& operator=(TRareGroup&&) = default;

    // The group to be filled: made empty on the first use.
    T& operator*()
    {
        if (!m_group)
            m_group = std::make_unique<T>();
        return *m_group;
    }
    T* operator->() { return &**this; }
    // The group as given, or an empty one.
    const T& operator*() const { return m_group ? *m_group : empty(); }
    // Whether the group was ever filled (else it is the empty one).
    bool given() const { return m_group != nullptr; }
    const T* operator->() const { return &**this; }

private:
    static const T& empty()
    {
        static const T group{};
        return group;
    }
    std::unique_ptr<T> m_group;
};

} // namespace dfe
