/*
 * Implements the key index as a standard hash map hidden behind a pointer. Windows are stored as
 * plain pointers, so clearing or deleting the index leaves them alone.
 */
#include "game/hud/ts_windowcache2.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// Looked up by a view of the caller's lower-cased buffer: no string is made
// for a look-up.
struct gCWindowKeyIndex::SMap
{
    struct SKeyHash
    {
        using is_transparent = void;
        // Strings and views of equal text hash alike, which the mixed look-up in Find needs.
        std::size_t operator()(std::string_view a_strKey) const { return std::hash<std::string_view>()(a_strKey); }
    };
    std::unordered_map<std::string, void *, SKeyHash, std::equal_to<>> m_mapKeys;
};

gCWindowKeyIndex::gCWindowKeyIndex() : m_pMap(new SMap) {}

gCWindowKeyIndex::~gCWindowKeyIndex()
{
    delete m_pMap;
}

void gCWindowKeyIndex::Clear()
{
    m_pMap->m_mapKeys.clear();
}

void gCWindowKeyIndex::Add(char const * a_pcKey, void * a_pWindow)
{
    // emplace leaves an existing entry unchanged, so the first window wins.
    m_pMap->m_mapKeys.emplace(a_pcKey, a_pWindow);
}

void * gCWindowKeyIndex::Find(char const * a_pcKey, std::size_t a_uLength) const
{
    auto const it = m_pMap->m_mapKeys.find(std::string_view(a_pcKey, a_uLength));
    return it == m_pMap->m_mapKeys.end() ? nullptr : it->second;
}
