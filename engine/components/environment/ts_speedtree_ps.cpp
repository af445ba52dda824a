/*
 * Connects an entity to a tree resource named by a file path and keeps a tree instance of its own
 * for it. OnCacheIn finds and locks the resource, requests its data and copies the resource's
 * master wrapper into the instance; OnCacheOut unlocks the resource again. Ray and volume tests,
 * level-of-detail updates and queries work on that copy and give an empty result while it is
 * missing or not valid. GetInstanceImmediate also serves callers before caching, through one spare
 * instance shared by all components.
 */
#include "engine/components/environment/ts_speedtree_ps.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/environment/ts_rendercontextspeedtree.h"
#include "engine/components/environment/ts_speedtreecollisiondesc.h"
#include "engine/components/environment/ts_wraper_speedtreert.h"
#include "engine/components/resource/ts_speedtreeresource2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"

// The names registered here are the ones OnNotifyPropertyValueChangedExitEx compares against, so
// renaming a level-of-detail property means changing both places. LoDFactor is the one property
// registered without the patchable attribute.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCSpeedTree_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER_CONV(eCSpeedTree_PS, m_strResourceFilePath, bCPropertyTypeConverterSpeedTreeResource,
                            "ResourceFilePath", "Tree", "", bEPropertyType_Default,
                            bCPropertyTypeBase::ms_u8AttributePatchable);
    TS_PROPERTY_MEMBER(eCSpeedTree_PS, m_bEnableWind, "EnableWind", "Tree", "", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributePatchable);
    TS_PROPERTY_MEMBER(eCSpeedTree_PS, m_bInfluenceGlobalAmbientOcclusion, "InfluenceGlobalAmbientOcclusion", "Tree",
                       "", bEPropertyType_Default, bCPropertyTypeBase::ms_u8AttributePatchable);
    TS_PROPERTY_MEMBER_CONV(eCSpeedTree_PS, m_fLoDNearDistance, bCPropertyTypeConverterUnit, "LoDNearDistance", "LoD",
                            "", bEPropertyType_Default, bCPropertyTypeBase::ms_u8AttributePatchable);
    TS_PROPERTY_MEMBER_CONV(eCSpeedTree_PS, m_fLoDFarDistance, bCPropertyTypeConverterUnit, "LoDFarDistance", "LoD", "",
                            bEPropertyType_Default, bCPropertyTypeBase::ms_u8AttributePatchable);
    TS_PROPERTY_MEMBER_CONV(eCSpeedTree_PS, m_fLoDFactor, bCPropertyTypeConverterPercent, "LoDFactor", "LoD", "",
                            bEPropertyType_Default, 0);
}

TS_PROPERTYSET_SETTER(eCSpeedTree_PS, bCSpeedTreeResourceString, ResourceFilePath, m_strResourceFilePath)
TS_PROPERTYSET_SETTER(eCSpeedTree_PS, bool, EnableWind, m_bEnableWind)
TS_PROPERTYSET_SETTER(eCSpeedTree_PS, bool, InfluenceGlobalAmbientOcclusion, m_bInfluenceGlobalAmbientOcclusion)
TS_PROPERTYSET_SETTER(eCSpeedTree_PS, TSF32, LoDNearDistance, m_fLoDNearDistance)
TS_PROPERTYSET_SETTER(eCSpeedTree_PS, TSF32, LoDFarDistance, m_fLoDFarDistance)
TS_PROPERTYSET_SETTER(eCSpeedTree_PS, TSF32, LoDFactor, m_fLoDFactor)

namespace
{
    constexpr TSU16 g_u16SpeedTreeVersion = 1;

    // While this is null, diagnostic texts are dropped.
    eCSpeedTree_PS::FDiagnostic s_pfnTreeDiagnostic = nullptr;
    // The shared spare of GetInstanceImmediate; the tree module's Shutdown destroys it.
    eCWraper_SpeedTreeRT * s_pSpareTreeInstance = nullptr;

    // The diagnostic output discards; a test may capture.
    void TreeDiagnostic(bCString const & a_strText)
    {
        if (s_pfnTreeDiagnostic)
            s_pfnTreeDiagnostic(a_strText.GetText());
    }

    // The tree resource of the path, when the path names one whose file
    // exists (the cache answers an entry in the failed state for a missing
    // file; it counts as not found).
    eCSpeedTreeResource2 * FindTreeResource(bCString const & a_strPath)
    {
        // An empty path never reaches the resource cache.
        eCSpeedTreeResource2 * const pResource = a_strPath.IsEmpty() ? nullptr : eCResource2::GetSpeedTree(a_strPath);
        return pResource && pResource->GetResourceState() != eEResourceState_Failed ? pResource : nullptr;
    }
} // namespace

void eCSpeedTree_PS::SetDiagnosticCapture(FDiagnostic a_pfnCapture)
{
    s_pfnTreeDiagnostic = a_pfnCapture;
}

void eCSpeedTree_PS::DestroySpareInstance()
{
    // Pointers handed out earlier by GetInstanceImmediate are dead after this. Resetting the
    // static lets a later call create a new spare, and a second call here deletes null, which does
    // nothing.
    delete s_pSpareTreeInstance;
    s_pSpareTreeInstance = nullptr;
}

eCSpeedTree_PS::eCSpeedTree_PS() = default;

eCSpeedTree_PS::~eCSpeedTree_PS()
{
    // The instance belongs to this component alone; OnCacheIn creates it and nothing before the
    // destructor deletes it.
    delete m_pInstance;
}

TSU16 eCSpeedTree_PS::GetVersion() const
{
    return g_u16SpeedTreeVersion;
}

TSBool eCSpeedTree_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool eCSpeedTree_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16SpeedTreeVersion);
}

bEResult eCSpeedTree_PS::Create()
{
    return eCEntityPropertySet::Create();
}

void eCSpeedTree_PS::Destroy()
{
    // Just the link to the resource is dropped, so the next GetBoundary or OnCacheIn looks it up
    // by path again. The instance object stays until the destructor.
    m_pResource = nullptr;
    eCEntityPropertySet::Destroy();
}

bEResult eCSpeedTree_PS::PostInitializeProperties()
{
    // These defaults give a near distance of 5000, a far distance of 20000 and a factor of 1; they
    // reach an instance through ApplyLoDValues or GetInstanceImmediate.
    m_bEnableWind                      = true;
    m_bInfluenceGlobalAmbientOcclusion = true;
    m_fLoDNearDistance                 = 5000.0f;
    m_fLoDFarDistance                  = 20000.0f;
    m_fLoDFactor                       = 1.0f;
    return eCEntityPropertySet::PostInitializeProperties();
}

TSBool eCSpeedTree_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Values read from a stream are not applied one by one, since OnCacheIn applies all three
    // together once the instance is filled. The null test comes before the string is built from
    // the name.
    if (!a_bFromStream && a_pcName)
    {
        bCString const strName(a_pcName);
        if (strName == "LoDNearDistance" || strName == "LoDFarDistance" || strName == "LoDFactor")
            ApplyLoDValues();
    }
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

TSBool eCSpeedTree_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

TSBool eCSpeedTree_PS::IsVisual() const
{
    return TSTrue;
}

eCRenderContext * eCSpeedTree_PS::CreateRenderContext()
{
    auto * pContext = new eCRenderContextSpeedTree;
    pContext->Create(GetGeometryEntity(), this);
    return pContext;
}

void eCSpeedTree_PS::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                     bTObjArray<eCTemplateEntityProxy> &)
{
    // The path is added even when it is empty, and the other two lists are left untouched.
    a_arrResources.Add(m_strResourceFilePath);
}

void eCSpeedTree_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    // The boundary may be asked for before OnCacheIn, so the resource is looked up here on demand
    // and remembered. This neither locks it nor requests its data; OnCacheIn still does both and
    // merely skips its own lookup.
    if (!m_pResource && !m_strResourceFilePath.IsEmpty())
        m_pResource = FindTreeResource(m_strResourceFilePath);
    // The lookup already refuses a failed resource, but one remembered from earlier may have
    // failed since. In that case, as with no resource at all, the caller gets an invalidated box.
    if (m_pResource && m_pResource->GetResourceState() != eEResourceState_Failed)
        a_Box = m_pResource->GetBoundary();
    else
        a_Box.Invalidate();
}

TSBool eCSpeedTree_PS::IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                                     eCCollisionDesc ** a_ppCollision) const
{
    eCWraper_SpeedTreeRT const * const pInstance = GetSpeedTreeInstance();
    eCCollisionDesc *                  pHit      = nullptr;
    // The test order matters: without a place to store the hit, the ray is not tested at all. On a
    // miss the caller's pointer keeps its old value.
    if (!pInstance || !a_ppCollision || !pInstance->IntersectsRay(a_Desc, &pHit))
        return TSFalse;
    // The cast relies on the wrapper reporting its hits as eCSpeedTreeCollisionDesc. The wrapper
    // gets no matrix for the ray test, so the world matrix and the resource are added to the hit
    // here.
    auto * pDesc = static_cast<eCSpeedTreeCollisionDesc *>(pHit);
    pDesc->SetLocalToWorldMatrix(a_Matrix);
    pDesc->SetResourceSpeedTree(m_pResource);
    *a_ppCollision = pDesc;
    return TSTrue;
}

TSBool eCSpeedTree_PS::IntersectsVolume(bCVolume & a_Volume, bCMatrix const & a_Matrix,
                                        bTValArray<bCTriangle> * a_pTriangles, TSBool a_bFirst) const
{
    // Unlike the ray test, this one passes the matrix on to the wrapper.
    eCWraper_SpeedTreeRT const * const pInstance = GetSpeedTreeInstance();
    return pInstance && pInstance->IntersectsVolume(a_Volume, a_Matrix, a_pTriangles, a_bFirst != TSFalse) ? TSTrue
                                                                                                           : TSFalse;
}

eCWraper_SpeedTreeRT * eCSpeedTree_PS::GetSpeedTreeInstance() const
{
    // An instance that exists but is not valid counts as none, so callers need to test just for
    // null.
    return m_pInstance && m_pInstance->IsValid() ? m_pInstance : nullptr;
}

// Returns the component's own instance if it is valid, otherwise the shared spare filled from the
// resource. The spare is overwritten by the next call that needs it, from whichever component, so
// a caller must neither keep nor delete the result. The component's own resource link and instance
// are not changed.
eCWraper_SpeedTreeRT * eCSpeedTree_PS::GetInstanceImmediate()
{
    if (eCWraper_SpeedTreeRT * pInstance = GetSpeedTreeInstance())
        return pInstance;
    eCSpeedTreeResource2 * const pResource = FindTreeResource(m_strResourceFilePath);
    if (!pResource || pResource->GetResourceState() == eEResourceState_Failed)
    {
        TreeDiagnostic(bCString::GetFormattedString(
            "eCSpeedTree_PS::GetInstanceImmediate - could not find resource '%s'", m_strResourceFilePath.GetText()));
        return nullptr;
    }
    // The wrapper is needed on the next line, so the data is requested in direct mode and not in
    // the lazy mode that OnPrefetch uses.
    pResource->RequestData(eEResourceLoadMode_Direct);
    eCWraper_SpeedTreeRT * const pMaster = pResource->GetSpeedTreeWrapper();
    if (!pMaster)
    {
        TreeDiagnostic(bCString::GetFormattedString(
            "eCSpeedTree_PS::GetInstanceImmediate - could not load resource '%s'", m_strResourceFilePath.GetText()));
        return nullptr;
    }
    if (!s_pSpareTreeInstance)
        s_pSpareTreeInstance = new eCWraper_SpeedTreeRT;
    // The level-of-detail values are set after the copy, so this component's settings stand
    // whatever the master held.
    s_pSpareTreeInstance->CopyFrom(*pMaster);
    s_pSpareTreeInstance->SetLoDLimits(m_fLoDNearDistance, m_fLoDFarDistance);
    s_pSpareTreeInstance->SetLoDFactor(m_fLoDFactor);
    return s_pSpareTreeInstance;
}

void eCSpeedTree_PS::ApplyLoDValues()
{
    // Without a valid instance the values just stay in the properties until OnCacheIn calls this
    // again.
    if (!GetSpeedTreeInstance())
        return;
    m_pInstance->SetLoDLimits(m_fLoDNearDistance, m_fLoDFarDistance);
    m_pInstance->SetLoDFactor(m_fLoDFactor);
}

void eCSpeedTree_PS::UpdateLoD()
{
    eCGeometryEntity const * const pEntity = GetGeometryEntity();
    // All three conditions are needed: a valid instance can outlast its resource link, because
    // Destroy clears the link alone, and the position comes from the geometry entity.
    if (!IsResourceLoaded() || !GetSpeedTreeInstance() || !pEntity)
        return;
    m_pInstance->UpdateLoD(pEntity->GetWorldMatrix().GetTranslation());
}

TSF32 eCSpeedTree_PS::GetLodLevel() const
{
    // 0 also stands for "no tree loaded", so the result alone does not tell the two cases apart.
    return IsResourceLoaded() && GetSpeedTreeInstance() ? m_pInstance->GetLodLevel() : 0.0f;
}

void eCSpeedTree_PS::OnCacheIn()
{
    // GetBoundary may have found the resource already, in which case neither the path nor the
    // cache is consulted again.
    if (!m_pResource)
    {
        if (m_strResourceFilePath.IsEmpty())
        {
            eCEntity const * const pEntity = GetEntity();
            TreeDiagnostic(bCString::GetFormattedString(
                "eCSpeedTree_PS::OnCacheIn - SpeedTreePS in entity '%s has empty resource file path.",
                pEntity ? pEntity->GetName().GetText() : ""));
            return;
        }
        m_pResource = FindTreeResource(m_strResourceFilePath);
    }
    if (!m_pResource)
    {
        TreeDiagnostic(bCString::GetFormattedString("eCSpeedTree_PS::OnCacheIn - SpeedTree resource '%s' not found!",
                                                    m_strResourceFilePath.GetText()));
        return;
    }
    // The lock is taken before the data is requested and is given back by OnCacheOut. The two
    // early returns above leave without locking.
    m_pResource->Lock();
    m_pResource->RequestData(eEResourceLoadMode_Direct);
    // The instance is created once and then reused, so each later OnCacheIn copies into the same
    // object.
    if (!m_pInstance)
        m_pInstance = new eCWraper_SpeedTreeRT;
    // If the resource has no wrapper after the request, the instance is cleared and does not go on
    // showing a tree from an earlier copy.
    if (eCWraper_SpeedTreeRT * pMaster = m_pResource->GetSpeedTreeWrapper())
        m_pInstance->CopyFrom(*pMaster);
    else
        m_pInstance->Destroy();
    // Comes after the copy for the same reason as in GetInstanceImmediate, and does nothing if the
    // instance is not valid.
    ApplyLoDValues();
}

void eCSpeedTree_PS::OnCacheOut()
{
    // Just the lock is given back. The resource link and the instance remain, ready for the next
    // OnCacheIn.
    if (m_pResource)
        m_pResource->Unlock();
}

void eCSpeedTree_PS::OnPrefetch(bCVector const &)
{
    // Starts a lazy load through the cache without remembering the resource here; OnCacheIn looks
    // it up later.
    if (!m_strResourceFilePath.IsEmpty())
        eCResource2::PrefetchResource(m_strResourceFilePath, 0, eEResourceLoadMode_Lazy, nullptr);
}

TSBool eCSpeedTree_PS::IsResourceLoaded() const
{
    // Stricter than the checks for a failed state elsewhere: a resource that is known but not yet
    // loaded gives false.
    return m_pResource && m_pResource->GetResourceState() == eEResourceState_Loaded;
}

bool eCSpeedTree_PS::ConvertFrom(eCSpeedTree_PS const &)
{
    return false;
}
