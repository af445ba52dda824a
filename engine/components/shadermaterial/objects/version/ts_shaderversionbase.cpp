#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"

#include "bedrock/kernel/ts_stream.h"
#include "engine/components/shadermaterial/admin/ts_shaderconstants_base.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"

namespace
{
    TSU16 const g_u16FrameVersion            = 1;
    TSU16 const g_u16VersionBaseClassVersion = 1;
} // namespace

eCShaderConstantsBase * eCShaderVersionBase::ms_pLastConstants = nullptr;

eCShaderVersionBase::eCShaderVersionBase() = default;

eCShaderVersionBase::~eCShaderVersionBase() = default;

void eCShaderVersionBase::Create(eCShaderBase * a_pShader)
{
    Destroy();
    m_pShader = a_pShader;
    m_pAdmin  = eCShaderMaterialAdmin::GetInstance();
    for (bool & bEnabled : m_arrSpecialPassEnabled)
        bEnabled = true;
}

void eCShaderVersionBase::Destroy()
{
    m_pShader = nullptr;
}

bool eCShaderVersionBase::ExecuteSpecialPass(bool)
{
    return false;
}

bool eCShaderVersionBase::ExecuteRadiosityPass(eERadiosityLightmapType)
{
    return false;
}

bool eCShaderVersionBase::CompileSpecialPass(eEShaderMaterialSpecialPassType   a_enuType,
                                             eEShaderMaterialSpecialPassOption a_enuOption, bool)
{
    return IsSpecialPassEnabled(GetSpecialPassSlot(a_enuType, a_enuOption));
}

eCShaderConstantsBase * eCShaderVersionBase::GetShaderConstants()
{
    return nullptr;
}

bool eCShaderVersionBase::Read(bCIStream & a_Stream)
{
    TSU16 u16Class = 0;
    TSU16 u16Frame = 0;
    a_Stream.Read(u16Class);
    a_Stream.Read(u16Frame);
    return true;
}

bool eCShaderVersionBase::Write(bCOStream & a_Stream)
{
    a_Stream.Write(GetClassVersion());
    a_Stream.Write(g_u16FrameVersion);
    return true;
}

TSU16 eCShaderVersionBase::GetClassVersion() const
{
    return g_u16VersionBaseClassVersion;
}

void eCShaderVersionBase::ResetConstantCache()
{
    ms_pLastConstants = nullptr;
}

bool eCShaderVersionBase::IsSpecialPassEnabled(TSI32 a_iSlot) const
{
    return a_iSlot >= 0 && a_iSlot < ms_iSpecialPassSlotCount && m_arrSpecialPassEnabled[a_iSlot];
}

TSI32 eCShaderVersionBase::GetSpecialPassSlot(eEShaderMaterialSpecialPassType   a_enuType,
                                              eEShaderMaterialSpecialPassOption a_enuOption)
{
    return static_cast<TSI32>(a_enuType) * 2 + static_cast<TSI32>(a_enuOption);
}

void eCShaderVersionBase::DisableSpecialPass(TSI32 a_iSlot)
{
    if (a_iSlot >= 0 && a_iSlot < ms_iSpecialPassSlotCount)
        m_arrSpecialPassEnabled[a_iSlot] = false;
}

void eCShaderVersionBase::ExecuteShaders(TSU16 a_u16SamplerMask)
{
    if (m_pShader)
        m_pShader->ExecuteShaderConstants(a_u16SamplerMask);
    eCShaderConstantsBase * pConstants = GetShaderConstants();
    if (pConstants)
        pConstants->Execute(pConstants != ms_pLastConstants);
    ms_pLastConstants = pConstants;
}
