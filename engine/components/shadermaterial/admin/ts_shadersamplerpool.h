#ifndef TS_SHADERSAMPLERPOOL_H_INCLUDED
#define TS_SHADERSAMPLERPOOL_H_INCLUDED

// eCShaderSamplerPool: the seven sampler slots of a material, named as the
// shader source addresses them ("g_SamplerData"), with a mask of slots that
// must be bound again. A slot whose unit the current pixel shader does not
// use is not bound; it stays marked and is bound the next time a shader
// uses its unit.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/shadermaterial/admin/ts_shadersampler.h"

class ENGINE_EXPORT eCShaderSamplerPool
{
public:
    static constexpr TSU8 ms_u8SlotCount = 7;

public:
    eCShaderSamplerPool() = default;

public:
    // The count is capped at the seven slots.
    void Create(bCString const & a_strName, TSU8 a_u8FirstUnit, TSU8 a_u8Count);
    void ResetAllocation() { m_u8Allocated = 0; }
    // The slot index, or -1 when every slot is taken.
    TSI32             AllocSampler();
    bCString          GetSamplerName(TSI32 a_iIndex) const;
    eSShaderSampler * AccessSampler(TSI32 a_iIndex);
    // Bit u of a_u16Used: the pixel shader samples unit u. 0 does nothing.
    void Execute(bool a_bAll, TSU16 a_u16Used);

    bCString const &        GetName() const { return m_strName; }
    TSU8                    GetChangedMask() const { return m_u8ChangedMask; }
    TSU8                    GetFirstUnit() const { return m_u8FirstUnit; }
    TSU8                    GetCount() const { return m_u8Count; }
    TSU8                    GetAllocated() const { return m_u8Allocated; }
    eSShaderSampler const & GetSampler(TSI32 a_iIndex) const { return m_arrSlots[a_iIndex]; }

private:
    eSShaderSampler m_arrSlots[ms_u8SlotCount];
    bCString        m_strName;
    TSU8            m_u8ChangedMask = 0;
    TSU8            m_u8FirstUnit   = 0;
    TSU8            m_u8Count       = 0;
    TSU8            m_u8Allocated   = 0;
};

#endif
