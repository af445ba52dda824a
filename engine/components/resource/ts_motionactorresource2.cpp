#include "engine/components/resource/ts_motionactorresource2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "platform/emfx/ts_emfxfile.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCMotionActorResource2, eCResource2)

eCMotionActorResource2::eCMotionActorResource2()
{
    m_Boundary.Invalidate();
}

eCMotionActorResource2::~eCMotionActorResource2()
{
    OnUnloadData();
}

bool eCMotionActorResource2::OnLoadData(eCResourceInputStream2 & a_Data)
{
    OnUnloadData();
    TSU32 const        u32Size = a_Data.GetDataSize();
    AnimKit::ByteArray arrBytes(u32Size);
    if (u32Size != 0 && a_Data.Read(arrBytes.data(), u32Size) != u32Size)
        return false;
    AnimKit::String strError;
    m_pActor = AnimKit::LoadActor(arrBytes.data(), arrBytes.size(), &strError);
    if (!m_pActor)
    {
        g_RKReportDataFault(bCString::GetFormattedString("eCMotionActorResource2: the actor of \"%s\" is corrupt: %s",
                                                         GetFileName().GetText(), strError.c_str()),
                            "engine/components/resource/ts_motionactorresource2", __LINE__);
        return false;
    }
    m_pActor->SetCustomData(this);
    // The boundary of the bind pose, from the node positions.
    m_Boundary.Invalidate();
    for (TSU32 i = 0; i < m_pActor->GetNumNodes(); ++i)
    {
        AnimKit::Vec3 const Point = AnimKit::Translation(m_pActor->GetBindWorldMatrix(i));
        bCVector const      vecPoint(Point.x, Point.y, Point.z);
        m_Boundary.Merge(vecPoint);
    }
    return true;
}

void eCMotionActorResource2::OnSaveData(eCResourceOutputStream2 & a_Out)
{
    if (!m_pActor)
        return;
    AnimKit::ByteArray arrBytes;
    AnimKit::WriteActor(*m_pActor, arrBytes);
    a_Out.Write(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
}

void eCMotionActorResource2::OnUnloadData()
{
    AnimKit::Delete(m_pActor);
    m_pActor = nullptr;
}

void eCMotionActorResource2::SetBoundary(bCBox const & a_Boundary)
{
    NotifyPropertyValueChangedEnterEx("Boundary", false);
    m_Boundary = a_Boundary;
    NotifyPropertyValueChangedExitEx("Boundary", false);
}

TSI32 eCMotionActorResource2::GetMeshNodeIndex() const
{
    return m_pActor ? m_pActor->GetLod(0).m_iMeshNode : -1;
}

eCMaterialResource2 * eCMotionActorResource2::EnsureMaterial(TSU32, TSU16)
{
    return nullptr;
}
