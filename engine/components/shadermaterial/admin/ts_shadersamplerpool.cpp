/*
 * Hands out a material's sampler slots in order and binds the marked ones. AccessSampler marks a
 * slot, Execute binds it and carries the mark over while its unit is unused.
 */
#include "engine/components/shadermaterial/admin/ts_shadersamplerpool.h"

void eCShaderSamplerPool::Create(bCString const & a_strName, TSU8 a_u8FirstUnit, TSU8 a_u8Count)
{
    m_strName     = a_strName;
    m_u8FirstUnit = a_u8FirstUnit;
    m_u8Count     = a_u8Count > ms_u8SlotCount ? ms_u8SlotCount : a_u8Count;
    m_u8Allocated = 0;
}

TSI32 eCShaderSamplerPool::AllocSampler()
{
    if (m_u8Allocated >= m_u8Count)
        return -1;
    return m_u8Allocated++;
}

bCString eCShaderSamplerPool::GetSamplerName(TSI32 a_iIndex) const
{
    bCString strName;
    strName.Format("%s[%i]", m_strName.GetText(), a_iIndex);
    return strName;
}

eSShaderSampler * eCShaderSamplerPool::AccessSampler(TSI32 a_iIndex)
{
    if (a_iIndex < 0 || a_iIndex >= ms_u8SlotCount)
        return nullptr;
    // Marked on every access, since the caller may write through the pointer later.
    m_u8ChangedMask = static_cast<TSU8>(m_u8ChangedMask | (1u << a_iIndex));
    return &m_arrSlots[a_iIndex];
}

void eCShaderSamplerPool::Execute(bool a_bAll, TSU16 a_u16Used)
{
    if (!a_u16Used)
        return;
    TSU8 u8NewMask = 0;
    for (TSU32 i = 0; i < m_u8Allocated; ++i)
    {
        TSU32 const u32Unit = m_u8FirstUnit + i;
        // With first unit 4, three slots and a_u16Used 0x50, slots 0 and 2 may bind; slot 1 (unit
        // 5) stays marked, mask 0x02. Testing 16 first keeps the shift in range.
        if (u32Unit >= 16 || !(a_u16Used & (1u << u32Unit)))
            u8NewMask = static_cast<TSU8>(u8NewMask | (1u << i));
        else if (a_bAll || (m_u8ChangedMask & (1u << i)))
            m_arrSlots[i].BindResource(u32Unit);
    }
    m_u8ChangedMask = u8NewMask;
}
