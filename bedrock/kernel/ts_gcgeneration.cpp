/*
 * Hands out memory blocks through descriptors and makes room by copying the live blocks into fresh
 * generations. A caller keeps the descriptor, whose address survives a collection, while m_pMemory
 * inside it changes; a descriptor with a null m_pMemory counts as released. GCNew allocates from
 * generation 0 and collects when that is too full. A collection walks all generations, moves the
 * survivors into generations 1 and up, and leaves generation 0 empty. Each generation owns the
 * descriptors in its list and destroys them with itself.
 */
#include "bedrock/kernel/ts_gcgeneration.h"

#include <cstring>
#include <new>
#include <utility>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_erroradmin.h"

namespace
{
    char const * const s_pcSourceFile = "bedrock/kernel/ts_gcgeneration";

    // Returns null when the memory admin has no memory. Objects made here must go back through
    // DeleteObject, not delete, because their memory comes from bCMemoryAdmin.
    template <typename T, typename... Args> T * NewObject(char const * a_pcName, Args &&... a_Args)
    {
        void * pMemory = bCMemoryAdmin::GetInstance().Malloc(sizeof(T), a_pcName, "bCGCMem", __FILE__, __LINE__);
        if (!pMemory)
            return nullptr;
        return ::new (pMemory) T(std::forward<Args>(a_Args)...);
    }

    template <typename T> void DeleteObject(T * a_pObject)
    {
        if (!a_pObject)
            return;
        // Free gets raw memory only, so the destructor has to be run by hand first.
        a_pObject->~T();
        bCMemoryAdmin::GetInstance().Free(a_pObject);
    }
} // namespace

// ---------------------------------------------------------------------------
// bCGCMemGeneration

bCGCMemGeneration::bCGCMemGeneration(TSU16 a_u16Number)
    : m_u16Number(a_u16Number), m_pHeapStart(m_arrHeap), m_pHeapTop(m_arrHeap)
{
}

bCGCMemGeneration::~bCGCMemGeneration()
{
    for (TSI32 i = 0; i < m_arrDescriptors.GetCount(); ++i)
        DeleteObject(m_arrDescriptors[i]);
    m_arrDescriptors.RemoveAll();
}

// Takes the block from the top of the heap by moving the top up. Blocks lie back to back without
// padding: after a block of 5 bytes the next starts 5 bytes further on. Single blocks are never
// given back; space returns only when the whole generation is deleted.
bCGCMemGeneration::bSGCRootDesc * bCGCMemGeneration::Allocate(TSU16 a_u16Size)
{
    if (GetRemainingMemory() < a_u16Size)
    {
        bCErrorAdmin::GetInstance().CallFatalError(
            "bCGCMemGeneration::Allocate: Heap of this generation is full or size exceeds", s_pcSourceFile, 153);
        return nullptr;
    }
    bSGCRootDesc * pDescriptor = NewObject<bSGCRootDesc>("bSGCRootDesc");
    if (!pDescriptor)
        return nullptr;
    pDescriptor->m_pMemory       = m_pHeapTop;
    pDescriptor->m_u16Generation = m_u16Number;
    pDescriptor->m_u16Size       = a_u16Size;
    m_pHeapTop += a_u16Size;
    m_arrDescriptors.Add(pDescriptor);
    pDescriptor->m_u16Index = static_cast<TSU16>(m_arrDescriptors.GetCount() - 1);
    return pDescriptor;
}

// Moves a block into this generation while its descriptor keeps its address. The parameter must
// refer to the slot in the old generation's list, since that slot is rewritten.
void bCGCMemGeneration::CopyBuffer(bSGCRootDesc *& a_rpDescriptor)
{
    bSGCRootDesc * pOld = a_rpDescriptor;
    if (GetRemainingMemory() < pOld->m_u16Size)
    {
        bCErrorAdmin::GetInstance().CallFatalError("bCGCMemGeneration::CopyBuffer: Heap of this generation is full",
                                                   s_pcSourceFile, 185);
        return;
    }
    bSGCRootDesc * pNew = Allocate(pOld->m_u16Size);
    if (!pNew)
        return;
    if (pOld->m_u16Size > 0)
        std::memcpy(pNew->m_pMemory, pOld->m_pMemory, pOld->m_u16Size);
    // Cleared before the swap so that the null ends up in pNew, the object left behind in the old
    // list. After the swap pOld holds the new memory, generation number and index.
    pOld->m_pMemory = nullptr;
    std::swap(*pOld, *pNew);
    // The caller's descriptor now names the new block and is listed here;
    // the released one takes its old slot and dies with the old generation.
    m_arrDescriptors[m_arrDescriptors.GetCount() - 1] = pOld;
    a_rpDescriptor                                    = pNew;
}

// ---------------------------------------------------------------------------
// bCGCMem

bCGCMem & bCGCMem::GetInstance()
{
    static bCGCMem s_Instance;
    return s_Instance;
}

bCGCMem::bCGCMem() : m_u32TotalBytes(0) {}

bCGCMem::~bCGCMem()
{
    DeleteGenerations();
}

void bCGCMem::DeleteGenerations()
{
    for (TSI32 i = 0; i < m_arrGenerations.GetCount(); ++i)
        DeleteObject(m_arrGenerations[i]);
    m_arrGenerations.RemoveAll();
}

bCGCMem::bSGCRootDesc * bCGCMem::GCNew(TSU32 a_u32Size)
{
    // Tested on the full 32-bit size, ahead of the cast below: cut to 16 bits first, 0x10004 would
    // look like 4.
    if (a_u32Size > bCGCMemGeneration::HeapSize)
    {
        // No collection can make room for it; asking again would never end.
        bCErrorAdmin::GetInstance().CallFaultError("bCGCMem::GCNew: the block is larger than a generation",
                                                   s_pcSourceFile, __LINE__);
        return nullptr;
    }
    // Sums up the requested sizes; nothing is subtracted when blocks are released or collected.
    m_u32TotalBytes += a_u32Size;
    TSU16 const u16Size = static_cast<TSU16>(a_u32Size);
    if (m_arrGenerations.GetCount() == 0)
    {
        bCGCMemGeneration * pFirst = NewObject<bCGCMemGeneration>("bCGCMemGeneration", TSU16(0));
        if (!pFirst)
            return nullptr;
        m_arrGenerations.Add(pFirst);
        return pFirst->Allocate(u16Size);
    }
    if (m_arrGenerations[0]->GetRemainingMemory() < u16Size)
    {
        // After a collection generation 0 is empty, and the size fits.
        Collect();
        if (m_arrGenerations.GetCount() == 0)
            return nullptr;
    }
    return m_arrGenerations[0]->Allocate(u16Size);
}

void bCGCMem::Collect()
{
    if (m_arrGenerations.GetCount() == 0)
        return;
    // Made before anything is moved, so a failure here leaves the existing generations as they
    // were.
    bCGCMemGeneration * pFirst = NewObject<bCGCMemGeneration>("bCGCMemGeneration", TSU16(0));
    if (!pFirst)
        return;
    bTPtrArray<bCGCMemGeneration *> arrNew;
    arrNew.Add(pFirst);
    Collect(arrNew);
    m_arrGenerations.RemoveAll();
    for (TSI32 i = 0; i < arrNew.GetCount(); ++i)
        m_arrGenerations.Add(arrNew[i]);
}

void bCGCMem::Collect(bTPtrArray<bCGCMemGeneration *> & a_arrGenerations)
{
    // The number is the index the target will get in the list. The empty generation 0 is already
    // there, so the first target becomes 1.
    bCGCMemGeneration * pTarget =
        NewObject<bCGCMemGeneration>("bCGCMemGeneration", static_cast<TSU16>(a_arrGenerations.GetCount()));
    if (!pTarget)
        return;
    for (TSI32 iGeneration = 0; iGeneration < m_arrGenerations.GetCount(); ++iGeneration)
    {
        bCGCMemGeneration * pOld = m_arrGenerations[iGeneration];
        for (TSI32 i = 0; i < pOld->m_arrDescriptors.GetCount(); ++i)
        {
            bSGCRootDesc *& rpDescriptor = pOld->m_arrDescriptors[i];
            // A released block is not copied, and its descriptor is destroyed with the old
            // generation below; a caller must not use it after a collection.
            if (!rpDescriptor->m_pMemory)
                continue;
            // Only the current target is tried. With 100 bytes left and a block of 120, the target
            // is closed and its 100 bytes stay unused, even if a later block would fit.
            if (pTarget->GetRemainingMemory() < rpDescriptor->m_u16Size)
            {
                a_arrGenerations.Add(pTarget);
                pTarget =
                    NewObject<bCGCMemGeneration>("bCGCMemGeneration", static_cast<TSU16>(a_arrGenerations.GetCount()));
                if (!pTarget)
                    return;
            }
            pTarget->CopyBuffer(rpDescriptor);
        }
        // Only now may the old heap go, as CopyBuffer has read all live blocks out of it. The
        // descriptors still in its list are the released ones and those swapped out.
        DeleteObject(pOld);
        m_arrGenerations[iGeneration] = nullptr;
    }
    m_arrGenerations.RemoveAll();
    // With no survivors the target is dropped, and generation 0 is the only one left.
    if (pTarget->GetDescriptorCount() > 0)
        a_arrGenerations.Add(pTarget);
    else
        DeleteObject(pTarget);
}

// Relies on the list being in ascending order of number, so the last entry has the highest.
// Returns 0 both without generations and with generation 0 alone.
TSU16 bCGCMem::GetMaxGeneration() const
{
    TSI32 const iCount = m_arrGenerations.GetCount();
    return iCount == 0 ? 0 : m_arrGenerations[iCount - 1]->GetGenerationNumber();
}
