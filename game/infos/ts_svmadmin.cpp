#include "game/infos/ts_svmadmin.h"

#include <string>
#include <unordered_map>
#include <vector>

struct gCSvmAdmin::SData
{
    std::vector<bCString>                  m_arrNames;
    std::unordered_map<std::string, TSI32> m_mapIndex; // lower-cased name
};

namespace
{
    std::string g_SvmKey(bCString const & a_strName)
    {
        bCString strLower = a_strName;
        strLower.MakeLower();
        return std::string(strLower.GetText());
    }
} // namespace

gCSvmAdmin & gCSvmAdmin::GetInstance()
{
    static gCSvmAdmin s_Admin;
    return s_Admin;
}

gCSvmAdmin::gCSvmAdmin() : m_pData(std::make_unique<SData>()) {}

gCSvmAdmin::~gCSvmAdmin() = default;

TSI32 gCSvmAdmin::GetSvmCount() const
{
    return static_cast<TSI32>(m_pData->m_arrNames.size());
}

bCString gCSvmAdmin::GetSvmName(TSI32 a_iIndex) const
{
    if (static_cast<TSU32>(a_iIndex) >= m_pData->m_arrNames.size())
        return bCString();
    return m_pData->m_arrNames[static_cast<std::size_t>(a_iIndex)];
}

TSI32 gCSvmAdmin::FindSvmIndex(bCString const & a_strName) const
{
    auto const itFound = m_pData->m_mapIndex.find(g_SvmKey(a_strName));
    return itFound == m_pData->m_mapIndex.end() ? -1 : itFound->second;
}

TSI32 gCSvmAdmin::AddSvm(bCString const & a_strName)
{
    if (a_strName.IsEmpty())
        return -1;
    TSI32 const iFound = FindSvmIndex(a_strName);
    if (iFound >= 0)
        return iFound;
    TSI32 const iIndex = GetSvmCount();
    m_pData->m_arrNames.push_back(a_strName);
    m_pData->m_mapIndex.emplace(g_SvmKey(a_strName), iIndex);
    return iIndex;
}

void gCSvmAdmin::DeleteAllSvms()
{
    m_pData->m_arrNames.clear();
    m_pData->m_mapIndex.clear();
}
