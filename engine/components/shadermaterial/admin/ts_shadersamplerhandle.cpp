/*
 * Ties an element to one slot of a pool: Allocate records pool and index together, and Access and
 * GetName ask IsValid before they reach through the pool pointer.
 */
#include "engine/components/shadermaterial/admin/ts_shadersamplerhandle.h"

#include "engine/components/shadermaterial/admin/ts_shadersamplerpool.h"

void eSShaderSamplerHandle::Allocate(eCShaderSamplerPool & a_Pool)
{
    TSI32 const iIndex = a_Pool.AllocSampler();
    m_pPool            = iIndex < 0 ? nullptr : &a_Pool;
    m_i16Index         = static_cast<TSI16>(iIndex);
}

eSShaderSampler * eSShaderSamplerHandle::Access()
{
    return IsValid() ? m_pPool->AccessSampler(m_i16Index) : nullptr;
}

bCString eSShaderSamplerHandle::GetName() const
{
    return IsValid() ? m_pPool->GetSamplerName(m_i16Index) : bCString();
}
