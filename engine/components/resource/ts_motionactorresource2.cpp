#include "engine/components/resource/ts_motionactorresource2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "platform/emfx/ts_emfxfile.h"
#include "platform/physx/ts_nxu.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCMotionActorResource2, eCResource2)

namespace
{
    eCMotionActorResource2::eFCreateRenderHook  g_pfnCreateRenderHook  = nullptr;
    eCMotionActorResource2::eFDestroyRenderHook g_pfnDestroyRenderHook = nullptr;
} // namespace

void eCMotionActorResource2::SetRenderHookMaker(eFCreateRenderHook a_pfnCreate, eFDestroyRenderHook a_pfnDestroy)
{
    g_pfnCreateRenderHook  = a_pfnCreate;
    g_pfnDestroyRenderHook = a_pfnDestroy;
}

bool eCMotionActorResource2::CreateRenderHook()
{
    DestroyRenderHook();
    if (m_pActor && g_pfnCreateRenderHook)
        m_pRenderHook = g_pfnCreateRenderHook(*this);
    return m_pRenderHook != nullptr;
}

void eCMotionActorResource2::DestroyRenderHook()
{
    if (m_pRenderHook && g_pfnDestroyRenderHook)
        g_pfnDestroyRenderHook(m_pRenderHook);
    m_pRenderHook = nullptr;
}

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
    CreateRenderHook();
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

void eCMotionActorResource2::SetPhysicsCollection(NXU::NxuPhysicsCollection * a_pCollection, TSU32 a_u32Bodies)
{
    if (m_pRagDolls != a_pCollection)
        NXU::releaseCollection(m_pRagDolls);
    m_pRagDolls        = a_pCollection;
    m_u32RagDollActors = a_pCollection ? a_u32Bodies : 0;
}

void eCMotionActorResource2::OnUnloadData()
{
    DestroyRenderHook();
    SetPhysicsCollection(nullptr, 0);
    // A master actor leaves the kit's actor list with the actor.
    if (AnimKit::ActorManager * pManager = m_pActor ? AnimKit::GetActorManager() : nullptr)
        pManager->UnregisterActor(m_pActor);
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

eCMaterialResource2 * eCMotionActorResource2::EnsureMaterial(TSU32 a_u32Material, TSU16 a_u16Level)
{
    if (!m_pActor || a_u16Level >= m_pActor->GetNumLods() || a_u32Material >= m_pActor->GetMaterials().size())
        return nullptr;
    AnimKit::Material const & Material = m_pActor->GetMaterials()[a_u32Material];
    // Only the kit's standard material becomes an engine material.
    if (Material.m_u32Type != 1)
        return nullptr;
    eCMaterialResource2 * pMaterial =
        eCResource2::GetMaterial(bCString::GetFormattedString("%s._xmat", Material.m_strName.c_str()));
    return pMaterial && pMaterial->GetResourceState() != eEResourceState_Failed ? pMaterial : nullptr;
}

TSU32 eCMotionActorResource2::GetNumMorphTargets(TSU16 a_u16Level) const
{
    return m_pActor && a_u16Level == 0 ? static_cast<TSU32>(m_pActor->GetMorphTargets().size()) : 0;
}
