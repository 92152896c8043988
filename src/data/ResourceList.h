#pragma once
// CResourceList: one list per resource kind, indexed by resource number. Slots may be empty;
// indices never shift when a resource is deleted.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velto {

template <class T>
class CResourceList {
public:
    // newPrefix forms the names of resources added at run time ("__newsprite" + index);
    // missingName is what Name() gives for an index that names no resource.
    explicit CResourceList(std::string newPrefix = {}, std::string missingName = "<undefined>")
        : m_newPrefix(std::move(newPrefix)), m_missingName(std::move(missingName)) {}

    int Count() const { return static_cast<int>(m_objects.size()); }
    bool Exists(int i) const { return i >= 0 && i < Count() && m_objects[static_cast<std::size_t>(i)]; }
    T* Get(int i) { return Exists(i) ? m_objects[static_cast<std::size_t>(i)].get() : nullptr; }
    const T* Get(int i) const { return Exists(i) ? m_objects[static_cast<std::size_t>(i)].get() : nullptr; }

    // The slot's name when it exists, otherwise the missing name ("<undefined>").
    std::string Name(int i) const { return Exists(i) ? m_names[static_cast<std::size_t>(i)] : m_missingName; }
    // The stored name of a slot (empty for an empty slot or an index out of range).
    const std::string& SlotName(int i) const {
        static const std::string kEmpty;
        return i >= 0 && i < Count() ? m_names[static_cast<std::size_t>(i)] : kEmpty;
    }

    // Lowest existing index whose name equals name exactly, or -1.
    int Find(std::string_view name) const {
        for (int i = 0; i < Count(); ++i)
            if (m_objects[static_cast<std::size_t>(i)] && m_names[static_cast<std::size_t>(i)] == name) return i;
        return -1;
    }

    // Run-time creation: a new slot at the end named prefix + index, filled by fill. When
    // fill fails the slot is removed again and -1 is returned.
    int Add(const std::function<bool(T&)>& fill) {
        const int index = Count();
        auto object = std::make_unique<T>();
        if (fill && !fill(*object)) return -1;
        m_objects.push_back(std::move(object));
        m_names.push_back(m_newPrefix + std::to_string(index));
        return index;
    }

    bool Delete(int i) {
        if (!Exists(i)) return false;
        m_objects[static_cast<std::size_t>(i)].reset();
        m_names[static_cast<std::size_t>(i)].clear();
        return true;
    }

    void Clear() {
        m_objects.clear();
        m_names.clear();
    }

    // Section readers: size to count empty slots, then fill them one by one.
    void Resize(int count) {
        m_objects.resize(static_cast<std::size_t>(count));
        m_names.resize(static_cast<std::size_t>(count));
    }
    void Set(int i, std::string name, std::unique_ptr<T> object) {
        m_names[static_cast<std::size_t>(i)] = std::move(name);
        m_objects[static_cast<std::size_t>(i)] = std::move(object);
    }
    // Appends a slot (the builder uses this); an empty object makes an empty slot.
    int Append(std::string name, std::unique_ptr<T> object) {
        m_objects.push_back(std::move(object));
        m_names.push_back(std::move(name));
        return Count() - 1;
    }

private:
    std::vector<std::unique_ptr<T>> m_objects;
    std::vector<std::string> m_names;
    std::string m_newPrefix;
    std::string m_missingName;
};

} // namespace velto
