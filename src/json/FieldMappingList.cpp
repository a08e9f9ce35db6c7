#include "json/FieldMappingList.h"

namespace json {

namespace {

// Taking the mapping by value frees it however the hook returns.
void destroyMapping(
    const QString &key, std::unique_ptr<TDeDadosParaJSON> mapping, const FieldMappingList::BeforeDestroy &beforeDestroy)
{
    if (mapping && beforeDestroy)
        beforeDestroy(key, *mapping);
}

} // namespace

void FieldMappingList::add(const QString &key, std::unique_ptr<TDeDadosParaJSON> mapping)
{
    m_entries.push_back(Entry{key, std::move(mapping)});
}

int FieldMappingList::indexOf(const QString &key) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_entries[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const TDeDadosParaJSON *FieldMappingList::find(const QString &key) const
{
    const int index = indexOf(key);
    return index < 0 ? nullptr : mapping(index);
}

void FieldMappingList::releaseMappings(const BeforeDestroy &beforeDestroy)
{
    for (Entry &entry : m_entries) {
        try {
            destroyMapping(entry.key, std::move(entry.mapping), beforeDestroy);
        } catch (...) {
            // Unloading must go on: the remaining entries still have to be freed.
        }
    }
}

} // namespace json
