/*
 * Implements the growable arrays in which a script library's entries are collected, and the checks
 * on their shape. Add moves a full array into larger storage before appending, and relies on
 * Destroy to tear down the old one. Both keep every slot below the capacity constructed.
 */
#include "game/script/ts_scriptregistry.h"

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "bedrock/kernel/ts_basemem.h"

TSBool gSScriptRegistryEntry::IsUsable() const
{
    return m_pfnFunction != nullptr && !m_strName.IsEmpty();
}

TSI64 gSScriptRegistryArray::GetGrownCapacity(TSI32 a_iCapacity)
{
    // At capacity 100 the extra is 100 / 8 = 12, giving 113. The sum is 64-bit so that it cannot
    // overflow near the top of the 32-bit range.
    TSI64 const i64Grow = std::clamp<TSI64>(a_iCapacity / 8, 4, 1024);
    return static_cast<TSI64>(a_iCapacity) + 1 + i64Grow;
}

TSBool gSScriptRegistryArray::Add(gSScriptRegistryEntry const & a_Entry)
{
    // IsReadable accepts a null pointer when the count is 0, so a capacity without storage needs
    // its own test before a slot is written.
    if (!IsReadable() || (m_iCapacity > 0 && !m_pData))
        return TSFalse;
    if (m_iCount == m_iCapacity)
    {
        TSI64 const i64Capacity = GetGrownCapacity(m_iCapacity);
        TSI64 const i64Bytes    = i64Capacity * static_cast<TSI64>(sizeof(gSScriptRegistryEntry));
        // Must precede the narrowing casts below, which would otherwise cut off the byte size or
        // the capacity.
        if (i64Capacity > std::numeric_limits<TSI32>::max() || i64Bytes > std::numeric_limits<TSU32>::max())
            return TSFalse;
        void * pBlock = bCMemoryAdmin::GetInstance().Malloc(static_cast<TSU32>(i64Bytes), "gSScriptRegistryEntry",
                                                            "gSScriptRegistryArray::Add", __FILE__, __LINE__);
        if (!pBlock)
            return TSFalse;
        // The entries hold strings: they move into the new storage as
        // objects, and every slot beyond them is constructed empty.
        auto * pData = static_cast<gSScriptRegistryEntry *>(pBlock);
        for (TSI32 i = 0; i < m_iCapacity; ++i)
            new (pData + i) gSScriptRegistryEntry(std::move(m_pData[i]));
        for (TSI64 i = m_iCapacity; i < i64Capacity; ++i)
            new (pData + i) gSScriptRegistryEntry();
        // Destroy zeroes the count, so it is saved first; the moved-from entries are still objects
        // and get their destructors there.
        TSI32 const iCount = m_iCount;
        Destroy();
        m_pData     = pData;
        m_iCount    = iCount;
        m_iCapacity = static_cast<TSI32>(i64Capacity);
    }
    m_pData[m_iCount] = a_Entry;
    ++m_iCount;
    return TSTrue;
}

void gSScriptRegistryArray::Destroy()
{
    // Runs to the capacity, not the count, because spare slots hold constructed entries too.
    for (TSI32 i = 0; i < m_iCapacity && m_pData; ++i)
        m_pData[i].~gSScriptRegistryEntry();
    if (m_pData)
        bCMemoryAdmin::GetInstance().Free(m_pData);
    m_pData     = nullptr;
    m_iCount    = 0;
    m_iCapacity = 0;
}

TSBool gSScriptRegistryArray::IsReadable() const
{
    if (m_iCount < 0 || m_iCount > m_iCapacity)
        return TSFalse;
    return m_iCount == 0 || m_pData != nullptr;
}

void gSScriptRegistry::Destroy()
{
    m_arrScripts.Destroy();
    m_arrAICallbacks.Destroy();
    m_arrAIFunctions.Destroy();
    m_arrAIStates.Destroy();
}

TSBool gSScriptRegistry::IsReadable() const
{
    return m_arrAIStates.IsReadable() && m_arrAIFunctions.IsReadable() && m_arrAICallbacks.IsReadable() &&
           m_arrScripts.IsReadable();
}
