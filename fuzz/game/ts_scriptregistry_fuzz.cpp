// Synthesises the four arrays of a script library's registration record
// from arbitrary bytes: counts and capacities of any sign and size, storage
// present or missing, entries with or without a name or a function. The
// storage given is always honest (as many constructed slots as the
// capacity claims); what the bytes choose is whether the count, the
// capacity and the pointer agree. Whatever they say, a record judged
// readable must be readable to its count, and appending to a readable array
// must keep its entries and follow the growth rule.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/script/ts_scriptregistry.h"

namespace
{
    void Code() {}

    struct SReader
    {
        std::uint8_t const * pData;
        std::size_t          uSize;
        std::uint8_t         Next()
        {
            if (!uSize)
                return 0;
            --uSize;
            return *pData++;
        }
    };

    void Check(bool a_bCondition)
    {
        if (!a_bCondition)
            std::abort();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    SReader                                         Reader{a_pData, a_uSize};
    std::vector<std::vector<gSScriptRegistryEntry>> vecStorage(4);
    gSScriptRegistry                                Registry{};
    gSScriptRegistryArray *                         arrArrays[4] = {&Registry.m_arrAIStates, &Registry.m_arrAIFunctions,
                                                                    &Registry.m_arrAICallbacks, &Registry.m_arrScripts};
    for (int iKind = 0; iKind < 4; ++iKind)
    {
        // Storage: up to 63 slots, each with or without name and function.
        std::size_t const uSlots = Reader.Next() % 64;
        vecStorage[iKind].resize(uSlots);
        for (gSScriptRegistryEntry & Entry : vecStorage[iKind])
        {
            std::uint8_t const u8Flags = Reader.Next();
            if (u8Flags & 1)
                Entry.m_strName = "N";
            if (u8Flags & 2)
                Entry.m_pfnFunction = &Code;
        }
        // The claimed shape, which may lie about everything but the storage.
        std::uint8_t const u8Shape = Reader.Next();
        TSI32 const        iCapacity =
            (u8Shape & 1) ? static_cast<TSI32>(uSlots) : static_cast<TSI32>(static_cast<std::int8_t>(Reader.Next()));
        TSI32 const             iCount = static_cast<TSI32>(static_cast<std::int8_t>(Reader.Next()));
        gSScriptRegistryEntry * pData  = (u8Shape & 2) || uSlots == 0 ? nullptr : vecStorage[iKind].data();
        *arrArrays[iKind]              = gSScriptRegistryArray{pData, iCount, iCapacity};
        // Storage is honest only up to its slots: a capacity beyond them is
        // a record no library makes, so the fuzzer keeps to what it has.
        if (pData && iCapacity > static_cast<TSI32>(uSlots))
            arrArrays[iKind]->m_iCapacity = static_cast<TSI32>(uSlots);
    }

    if (Registry.IsReadable())
        for (gSScriptRegistryArray const * pArray : arrArrays)
        {
            int iUsable = 0;
            for (TSI32 i = 0; i < pArray->m_iCount; ++i)
                iUsable += pArray->m_pData[i].IsUsable() ? 1 : 0;
            Check(iUsable <= pArray->m_iCount);
        }

    // Appending goes into a copy of its own storage: the record's arrays
    // point at the fuzzer's vectors, which Add must never free.
    for (gSScriptRegistryArray const * pArray : arrArrays)
    {
        if (!pArray->IsReadable())
            continue;
        gSScriptRegistryArray Own{};
        for (TSI32 i = 0; i < pArray->m_iCount; ++i)
            Check(Own.Add(pArray->m_pData[i]));
        Check(Own.m_iCount == pArray->m_iCount);
        TSI32 const iBefore = Own.m_iCapacity;
        Check(Own.Add(gSScriptRegistryEntry{}));
        Check(Own.m_iCapacity == iBefore ||
              (iBefore == Own.m_iCount - 1 && Own.m_iCapacity == gSScriptRegistryArray::GetGrownCapacity(iBefore)));
        for (TSI32 i = 0; i < pArray->m_iCount; ++i)
            Check(Own.m_pData[i].IsUsable() == pArray->m_pData[i].IsUsable());
        Own.Destroy();
    }
    return 0;
}
