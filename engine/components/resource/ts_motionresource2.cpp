#include "engine/components/resource/ts_motionresource2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "platform/emfx/ts_emfxfile.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCMotionResource2, eCResource2)

eCMotionResource2::~eCMotionResource2()
{
    OnUnloadData();
}

bool eCMotionResource2::OnLoadData(eCResourceInputStream2 & a_Data)
{
    OnUnloadData();
    TSU32 const        u32Size = a_Data.GetDataSize();
    AnimKit::ByteArray arrBytes(u32Size);
    if (u32Size != 0 && a_Data.Read(arrBytes.data(), u32Size) != u32Size)
        return false;
    AnimKit::String strError;
    m_pMotion = AnimKit::LoadMotion(arrBytes.data(), arrBytes.size(), &strError);
    if (!m_pMotion)
    {
        g_RKReportDataFault(bCString::GetFormattedString("eCMotionResource2: the motion of \"%s\" is corrupt: %s",
                                                         GetFileName().GetText(), strError.c_str()),
                            "engine/components/resource/ts_motionresource2", __LINE__);
        return false;
    }
    m_pMotion->SetCustomData(this);
    return true;
}

void eCMotionResource2::OnSaveData(eCResourceOutputStream2 & a_Out)
{
    if (!m_pMotion)
        return;
    AnimKit::ByteArray arrBytes;
    if (m_pMotion->GetType() == AnimKit::Motion::Type_Skeletal)
        AnimKit::WriteSkeletalMotion(static_cast<AnimKit::SkeletalMotion const &>(*m_pMotion), arrBytes);
    else
        AnimKit::WriteMorphMotion(static_cast<AnimKit::ProgressiveMorphMotion const &>(*m_pMotion), arrBytes);
    a_Out.Write(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
}

void eCMotionResource2::OnUnloadData()
{
    AnimKit::Delete(m_pMotion);
    m_pMotion = nullptr;
}

AnimKit::SkeletalMotion * eCMotionResource2::GetSkeletalMotion() const
{
    return m_pMotion && m_pMotion->GetType() == AnimKit::Motion::Type_Skeletal
               ? static_cast<AnimKit::SkeletalMotion *>(m_pMotion)
               : nullptr;
}
