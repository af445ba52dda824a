#include "game/hud/ts_dropdatakind.h"

#include <mutex>
#include <unordered_map>

namespace
{
    struct SDropDataEntry
    {
        void *           m_pRoot;
        gEDropDataFamily m_enuFamily;
    };

    // Payloads are made and released on the main thread, but a release may
    // come from wherever the last reference is; the table is guarded anyway.
    struct SDropDataTable
    {
        std::mutex                                                    m_Lock;
        std::unordered_map<IRKGuiDataObject2 const *, SDropDataEntry> m_mapLive;
    };

    SDropDataTable & DropDataTable()
    {
        // Never destroyed: payloads released while the process ends still
        // leave it.
        static SDropDataTable * s_pTable = new SDropDataTable;
        return *s_pTable;
    }
} // namespace

void gCDropDataTable::Enter(IRKGuiDataObject2 const * a_pInterface, void * a_pRoot, gEDropDataFamily a_enuFamily)
{
    SDropDataTable &            Table = DropDataTable();
    std::lock_guard<std::mutex> Guard(Table.m_Lock);
    Table.m_mapLive[a_pInterface] = SDropDataEntry{a_pRoot, a_enuFamily};
}

void gCDropDataTable::Leave(IRKGuiDataObject2 const * a_pInterface)
{
    SDropDataTable &            Table = DropDataTable();
    std::lock_guard<std::mutex> Guard(Table.m_Lock);
    Table.m_mapLive.erase(a_pInterface);
}

void * gCDropDataTable::Find(IRKGuiDataObject2 const * a_pInterface, gEDropDataFamily a_enuFamily)
{
    if (!a_pInterface)
        return nullptr;
    SDropDataTable &            Table = DropDataTable();
    std::lock_guard<std::mutex> Guard(Table.m_Lock);
    auto const                  It = Table.m_mapLive.find(a_pInterface);
    if (It == Table.m_mapLive.end() || It->second.m_enuFamily != a_enuFamily)
        return nullptr;
    return It->second.m_pRoot;
}
