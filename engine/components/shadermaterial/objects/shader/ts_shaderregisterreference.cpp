/*
 * Ties a shader element to a range of registers in a material's constant pool and forwards its
 * values there. Take has to succeed first: until then the writes do nothing and GetName gives an
 * empty string.
 */
#include "engine/components/shadermaterial/objects/shader/ts_shaderregisterreference.h"

#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/math/ts_vector4.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstantpool.h"

void eSShaderRegisterReference::Take(eCShaderConstantPool & a_Pool, TSU32 a_u32Count)
{
    m_pPool     = &a_Pool;
    // A negative result leaves the pool set but IsSet false. An earlier range is simply forgotten
    // here, not handed back.
    m_iRegister = a_Pool.AllocRegisters(a_u32Count);
}

void eSShaderRegisterReference::Write(bCVector4 const & a_vecValue) const
{
    if (IsSet())
        m_pPool->SetRegister(static_cast<TSU32>(m_iRegister), a_vecValue);
}

void eSShaderRegisterReference::Write(bCVector2 const & a_vecValue) const
{
    if (IsSet())
        m_pPool->SetVector2(static_cast<TSU32>(m_iRegister), a_vecValue);
}

void eSShaderRegisterReference::Write(bCVector const & a_vecValue) const
{
    if (IsSet())
        m_pPool->SetRegister(static_cast<TSU32>(m_iRegister), a_vecValue);
}

void eSShaderRegisterReference::WriteX(TSF32 a_fValue) const
{
    if (IsSet())
        (*m_pPool->AccessRegister(static_cast<TSU32>(m_iRegister)))[0] = a_fValue;
}

void eSShaderRegisterReference::Write(bCMatrix3 const & a_matValue) const
{
    // Fills three registers, so Take must have been asked for at least three.
    if (IsSet())
        m_pPool->SetMatrix3x3Transposed(static_cast<TSU32>(m_iRegister), a_matValue);
}

bCString eSShaderRegisterReference::GetName(TSI32 a_iOffset) const
{
    return IsSet() ? m_pPool->GetRegisterName(m_iRegister + a_iOffset) : bCString();
}
