/*
 * Keeps the register values in one heap array and records writes as a half-open range of block
 * indices, so that many small writes become one device call. A setter passes its device register
 * number through IndexOf, stores the values and calls Widen; Execute hands the range to Upload,
 * which sends it and empties it. Create or the three-argument Init has to allocate the block
 * first, because without storage IndexOf refuses every write.
 */
#include "engine/components/shadermaterial/admin/ts_shaderconstantregisters.h"

#include <cstring>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/gfx/ts_gfxmixer.h"

eCShaderConstantRegisters::eCShaderConstantRegisters() = default;

eCShaderConstantRegisters::eCShaderConstantRegisters(TSU32 a_u32Kind) : m_u32Kind(a_u32Kind) {}

eCShaderConstantRegisters::~eCShaderConstantRegisters()
{
    Free();
}

void eCShaderConstantRegisters::Init(TSU32 a_u32Kind)
{
    Free();
    m_u32Kind        = a_u32Kind;
    // A lower end above the upper one means empty, and 255 lets the first Widen set both ends:
    // writing index 3 turns 255..0 into 3..4.
    m_u32ChangedFrom = 255;
    m_u32ChangedTo   = 0;
}

void eCShaderConstantRegisters::Init(TSU32 a_u32Kind, TSU8 a_u8First, TSU8 a_u8Count)
{
    Init(a_u32Kind);
    Create(a_u8First, a_u8Count);
}

// The new zeros are not marked as changed, so they reach the device only through a full Execute or
// when the changed range happens to cover them.
void eCShaderConstantRegisters::Create(TSU8 a_u8First, TSU8 a_u8Count)
{
    Free();
    m_u8First = a_u8First;
    m_u8Count = a_u8Count;
    if (a_u8Count)
    {
        m_pRegisters = new bCVector4[a_u8Count];
        std::memset(static_cast<void *>(m_pRegisters), 0, sizeof(bCVector4) * a_u8Count);
    }
}

void eCShaderConstantRegisters::CopyFrom(eCShaderConstantRegisters const & a_Source)
{
    // Init would free the source's values if both were the same object.
    if (this == &a_Source)
        return;
    Init(a_Source.m_u32Kind);
    if (a_Source.m_pRegisters)
    {
        Create(a_Source.m_u8First, a_Source.m_u8Count);
        for (TSU32 i = 0; i < m_u8Count; ++i)
            m_pRegisters[i] = a_Source.m_pRegisters[i];
    }
    m_u32ChangedFrom = a_Source.m_u32ChangedFrom;
    m_u32ChangedTo   = a_Source.m_u32ChangedTo;
}

void eCShaderConstantRegisters::Free()
{
    delete[] m_pRegisters;
    m_pRegisters = nullptr;
    m_u8First    = 0;
    m_u8Count    = 0;
}

TSI32 eCShaderConstantRegisters::IndexOf(TSU32 a_u32Register, TSU32 a_u32Count)
{
    // With first 32 and count 16, register 40 gives index 8, and four registers from there end at
    // 12, which fits. Register 46 gives 14 and ends at 18, which is refused. Register 30 lies
    // below the block, wraps to 254 and is refused too.
    TSU32 const u32Index = (a_u32Register - m_u8First) & 0xFFu;
    if (!m_pRegisters || u32Index + a_u32Count > m_u8Count)
    {
        ++m_u32RefusedWrites;
        return -1;
    }
    return static_cast<TSI32>(u32Index);
}

// One range also covers what lies between two writes: indices 3 and 9 give 3..10, so seven
// registers are sent although two changed.
void eCShaderConstantRegisters::Widen(TSU32 a_u32From, TSU32 a_u32To)
{
    if (a_u32From < m_u32ChangedFrom)
        m_u32ChangedFrom = a_u32From;
    if (a_u32To > m_u32ChangedTo)
        m_u32ChangedTo = a_u32To;
}

// Marks registers for the next upload without storing a value. A refused range returns 0, which no
// accepted range of one or more registers can return.
TSU32 eCShaderConstantRegisters::MarkChanged(TSU32 a_u32Register, TSU32 a_u32Count)
{
    TSI32 const iIndex = IndexOf(a_u32Register, a_u32Count);
    if (iIndex < 0)
        return 0;
    Widen(static_cast<TSU32>(iIndex), static_cast<TSU32>(iIndex) + a_u32Count);
    return static_cast<TSU32>(iIndex) + a_u32Count;
}

TSU32 eCShaderConstantRegisters::SetRegister(TSU32 a_u32Register, bCVector4 const & a_vecValue)
{
    return SetRegisters(a_u32Register, 1, &a_vecValue);
}

TSU32 eCShaderConstantRegisters::SetRegisters(TSU32 a_u32Register, TSU32 a_u32Count, bCVector4 const * a_pValues)
{
    TSI32 const iIndex = IndexOf(a_u32Register, a_u32Count);
    // Null values also return 0, but only a range that does not fit raises the refused count.
    if (iIndex < 0 || !a_pValues)
        return 0;
    for (TSU32 i = 0; i < a_u32Count; ++i)
        m_pRegisters[iIndex + i] = a_pValues[i];
    Widen(static_cast<TSU32>(iIndex), static_cast<TSU32>(iIndex) + a_u32Count);
    return static_cast<TSU32>(iIndex) + a_u32Count;
}

TSU32 eCShaderConstantRegisters::SetRegister(TSU32 a_u32Register, bCVector const & a_vecValue)
{
    TSI32 const iIndex = IndexOf(a_u32Register, 1);
    if (iIndex < 0)
        return 0;
    bCVector4 & vecRegister = m_pRegisters[iIndex];
    vecRegister[0]          = a_vecValue[0];
    vecRegister[1]          = a_vecValue[1];
    vecRegister[2]          = a_vecValue[2];
    Widen(static_cast<TSU32>(iIndex), static_cast<TSU32>(iIndex) + 1);
    return static_cast<TSU32>(iIndex) + 1;
}

TSU32 eCShaderConstantRegisters::SetVector2(TSU32 a_u32Register, bCVector2 const & a_vecValue)
{
    TSI32 const iIndex = IndexOf(a_u32Register, 1);
    if (iIndex < 0)
        return 0;
    bCVector4 & vecRegister = m_pRegisters[iIndex];
    vecRegister[0]          = a_vecValue[0];
    vecRegister[1]          = a_vecValue[1];
    Widen(static_cast<TSU32>(iIndex), static_cast<TSU32>(iIndex) + 1);
    return static_cast<TSU32>(iIndex) + 1;
}

TSU32 eCShaderConstantRegisters::SetMatrix4x4Transposed(TSU32 a_u32Register, bCMatrix const & a_matValue)
{
    TSI32 const iIndex = IndexOf(a_u32Register, 4);
    if (iIndex < 0)
        return 0;
    for (TSI32 k = 0; k < 4; ++k)
        for (TSI32 iRow = 0; iRow < 4; ++iRow)
            m_pRegisters[iIndex + k][iRow] = a_matValue.GetElement(iRow, k);
    Widen(static_cast<TSU32>(iIndex), static_cast<TSU32>(iIndex) + 4);
    return static_cast<TSU32>(iIndex) + 4;
}

TSU32 eCShaderConstantRegisters::SetMatrix3x4Transposed(TSU32 a_u32Register, bCMatrix const & a_matValue)
{
    TSI32 const iIndex = IndexOf(a_u32Register, 3);
    if (iIndex < 0)
        return 0;
    for (TSI32 k = 0; k < 3; ++k)
        for (TSI32 iRow = 0; iRow < 4; ++iRow)
            m_pRegisters[iIndex + k][iRow] = a_matValue.GetElement(iRow, k);
    Widen(static_cast<TSU32>(iIndex), static_cast<TSU32>(iIndex) + 3);
    return static_cast<TSU32>(iIndex) + 3;
}

// Takes three registers, not four: row 3 and column 3 of the matrix are never read, and the layout
// equals that of SetMatrix3x3Transposed.
TSU32 eCShaderConstantRegisters::SetMatrix4x3Transposed(TSU32 a_u32Register, bCMatrix const & a_matValue)
{
    return SetColumns3(a_u32Register, a_matValue);
}

TSU32 eCShaderConstantRegisters::SetMatrix3x3Transposed(TSU32 a_u32Register, bCMatrix3 const & a_matValue)
{
    return SetColumns3(a_u32Register, a_matValue);
}

// M needs only GetElement(row, column), which lets both matrix classes share the loop.
template <typename M> TSU32 eCShaderConstantRegisters::SetColumns3(TSU32 a_u32Register, M const & a_matValue)
{
    TSI32 const iIndex = IndexOf(a_u32Register, 3);
    if (iIndex < 0)
        return 0;
    for (TSI32 k = 0; k < 3; ++k)
        for (TSI32 iRow = 0; iRow < 3; ++iRow)
            m_pRegisters[iIndex + k][iRow] = a_matValue.GetElement(iRow, k);
    Widen(static_cast<TSU32>(iIndex), static_cast<TSU32>(iIndex) + 3);
    return static_cast<TSU32>(iIndex) + 3;
}

bCVector4 * eCShaderConstantRegisters::AccessRegister(TSU32 a_u32Register)
{
    TSI32 const iIndex = IndexOf(a_u32Register, 1);
    if (iIndex < 0)
        return &m_vecScratch;
    // Marked before the caller writes, because a write through the pointer is not seen here. The
    // pointer has to be fetched again after an upload, which empties the range, and after Create,
    // Init or Free, which delete the storage.
    Widen(static_cast<TSU32>(iIndex), static_cast<TSU32>(iIndex) + 1);
    return &m_pRegisters[iIndex];
}

bCVector4 const * eCShaderConstantRegisters::GetRegister(TSU32 a_u32Register) const
{
    // The same index as in IndexOf, worked out here because that method counts refusals and so
    // cannot be const; a read outside the block is not counted.
    TSU32 const u32Index = (a_u32Register - m_u8First) & 0xFFu;
    if (!m_pRegisters || u32Index >= m_u8Count)
        return &m_vecScratch;
    return &m_pRegisters[u32Index];
}

void eCShaderConstantRegisters::Upload(TSU32 a_u32From, TSU32 a_u32To)
{
    // Trims a range that reaches past the block, such as one left from a larger block.
    if (a_u32To > m_u8Count)
        a_u32To = m_u8Count;
    if (a_u32From < a_u32To && m_pRegisters)
    {
        eCGfxMixerAdmin * pMixer   = eCGfxMixerAdmin::GetInstance();
        TSF32 const *     pfValues = &m_pRegisters[a_u32From][0];
        // With first 32 and range 3..10, seven registers go out from device register 35.
        TSU32 const       u32Start = m_u8First + a_u32From;
        TSU32 const       u32Count = a_u32To - a_u32From;
        if (pMixer && m_u32Kind == EKind_Vertex)
            pMixer->SetVertexProgramRegisterF(u32Start, pfValues, u32Count);
        else if (pMixer)
            pMixer->SetPixelProgramRegisterF(u32Start, pfValues, u32Count);
    }
    // Empty again, whether or not anything was sent. The count serves as the lower end because
    // every accepted index is below it.
    m_u32ChangedFrom = m_u8Count;
    m_u32ChangedTo   = 0;
}

bool eCShaderConstantRegisters::Execute(bool a_bAll)
{
    if (a_bAll)
    {
        m_u32ChangedFrom = 0;
        m_u32ChangedTo   = m_u8Count;
    }
    Upload(m_u32ChangedFrom, m_u32ChangedTo);
    return true;
}
