/*
 * Hands out consecutive registers of one block by moving a cursor upward, and uploads them through
 * the base class. Create sets the block and puts the cursor at the start, AllocRegisters advances
 * it, and a full Execute takes it as the end of what it sends.
 */
#include "engine/components/shadermaterial/admin/ts_shaderconstantpool.h"

eCShaderConstantPool::eCShaderConstantPool(TSU32 a_u32Kind) : eCShaderConstantRegisters(a_u32Kind) {}

eCShaderConstantPool::eCShaderConstantPool(eCShaderConstantPool const & a_Source)
    : eCShaderConstantRegisters(a_Source.m_u32Kind)
{
    *this = a_Source;
}

eCShaderConstantPool & eCShaderConstantPool::operator=(eCShaderConstantPool const & a_Source)
{
    // Init frees this object's storage, so a self-assignment would lose the values before they
    // were copied.
    if (this == &a_Source)
        return *this;
    Init(a_Source.m_u32Kind, a_Source.m_u8First, a_Source.m_u8Count);
    if (m_pRegisters && a_Source.m_pRegisters)
        for (TSU32 i = 0; i < m_u8Count; ++i)
            m_pRegisters[i] = a_Source.m_pRegisters[i];
    // Copied after Init, which empties the changed range.
    m_u32ChangedFrom = a_Source.m_u32ChangedFrom;
    m_u32ChangedTo   = a_Source.m_u32ChangedTo;
    m_strName        = a_Source.m_strName;
    m_u8Start        = a_Source.m_u8Start;
    m_u8Cursor       = a_Source.m_u8Cursor;
    return *this;
}

void eCShaderConstantPool::Create(bCString const & a_strName, TSU8 a_u8First, TSU8 a_u8Count, TSU8 a_u8Start)
{
    eCShaderConstantRegisters::Create(a_u8First, a_u8Count);
    m_strName  = a_strName;
    m_u8Start  = a_u8Start;
    m_u8Cursor = a_u8Start;
}

TSI32 eCShaderConstantPool::AllocRegisters(TSU32 a_u32Count)
{
    // With count 8 and cursor 5, two registers fit (7 is below 8); one more then gives -1 and the
    // cursor stays at 7.
    if (m_u8Cursor + a_u32Count >= m_u8Count)
        return -1;
    TSI32 const iRegister = m_u8First + m_u8Cursor;
    m_u8Cursor            = static_cast<TSU8>(m_u8Cursor + a_u32Count);
    return iRegister;
}

bCString eCShaderConstantPool::GetRegisterName(TSI32 a_iRegister) const
{
    bCString strName;
    strName.Format("%s[%i]", m_strName.GetText(), a_iRegister - m_u8First);
    return strName;
}

bool eCShaderConstantPool::Execute(bool a_bAll)
{
    if (a_bAll)
    {
        // Index 0, not the start, so registers below the start are sent too.
        m_u32ChangedFrom = 0;
        m_u32ChangedTo   = m_u8Cursor;
    }
    Upload(m_u32ChangedFrom, m_u32ChangedTo);
    return true;
}
