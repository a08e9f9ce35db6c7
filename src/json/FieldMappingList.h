#pragma once

#include "json/DeDadosParaJSON.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace json {

// An unsorted list of key texts, each owning one mapping, in insertion order. Duplicate keys
// (empty ones too) are kept; a lookup by key finds the first entry, without regard to case,
// as the data layer matches column names.
class FieldMappingList
{
public:
    // Called with an entry just before its mapping is destroyed; may throw.
    using BeforeDestroy = std::function<void(const QString &key, const TDeDadosParaJSON &mapping)>;

    FieldMappingList() = default;
    FieldMappingList(const FieldMappingList &) = delete;
    FieldMappingList &operator=(const FieldMappingList &) = delete;

    void add(const QString &key, std::unique_ptr<TDeDadosParaJSON> mapping);

    int count() const { return static_cast<int>(m_entries.size()); }
    const QString &key(int index) const { return m_entries.at(index).key; }
    // Null only once releaseMappings() has run.
    const TDeDadosParaJSON *mapping(int index) const { return m_entries.at(index).mapping.get(); }

    // -1 when no entry has the key.
    int indexOf(const QString &key) const;
    const TDeDadosParaJSON *find(const QString &key) const;

    // Destroys the mapping of every entry, first to last. An error while destroying one entry is
    // swallowed so that the others are still destroyed; the keys stay.
    void releaseMappings(const BeforeDestroy &beforeDestroy = {});

private:
    struct Entry
    {
        QString key;
        std::unique_ptr<TDeDadosParaJSON> mapping;
    };
    std::vector<Entry> m_entries;
};

} // namespace json
