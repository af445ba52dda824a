#include "engine/components/shadermaterial/admin/ts_shaderconstants_base.h"

eCShaderConstantsBase::eCShaderConstantsBase()
    : m_PixelRegisters(eCShaderConstantRegisters::EKind_Pixel),
      m_VertexRegisters(eCShaderConstantRegisters::EKind_Vertex)
{
}

eCShaderConstantsBase::~eCShaderConstantsBase() = default;

void eCShaderConstantsBase::Free()
{
    m_PixelRegisters.Free();
    m_VertexRegisters.Free();
}

bool eCShaderConstantsBase::Execute(bool a_bAll)
{
    m_PixelRegisters.Execute(a_bAll);
    m_VertexRegisters.Execute(a_bAll);
    return true;
}

TSU32 eCShaderConstantsBase::Release()
{
    if (m_u32References == 0)
        return 0;
    TSU32 const u32Count = --m_u32References;
    if (u32Count == 0)
    {
        Free();
        delete this;
    }
    return u32Count;
}
