/*
 * Ties interactions to an anchor as their entities are attached to or detached from the anchor's
 * entity, and registers the anchor with the navigation admin while its property set is on a
 * geometry entity. Control runs in a circle: the event handler sets an interaction's anchor point,
 * and the interaction in turn enters or leaves the list kept here. User counting and the boundary
 * both walk that list. Reading still steps over the entity array of version 1 records.
 */
#include "game/navigation/propertysets/ts_anchor_ps.h"

#include <cinttypes>
#include <cstdio>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_runtimestate.h"
#include "game/hud/ts_guientityrenderer.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/admin/ts_navigationadmin.h"

// Counterpart of the extern template declaration in the header: the container's code is generated
// here once, and users of the header would fail to link without it.
template class bTPropertyContainer<gEAnchorType>;

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCAnchor_PS, eCEntityPropertySet)
{
    bTPropertyContainer<gEAnchorType>::SetDefault(gEAnchorType_Local);
    TS_PROPERTY_MEMBER(gCAnchor_PS, m_enuAnchorType, "AnchorType")
        .AddEnumValue("gEAnchorType_Local", gEAnchorType_Local)
        .AddEnumValue("gEAnchorType_Roam", gEAnchorType_Roam)
        .AddEnumValue("gEAnchorType_Patrol", gEAnchorType_Patrol)
        .AddEnumValue("gEAnchorType_Event", gEAnchorType_Event);
    TS_PROPERTY_MEMBER(gCAnchor_PS, m_u32MaxUsers, "MaxUsers");
    TS_PROPERTY_MEMBER(gCAnchor_PS, m_u32PatrolIndex, "PatrolIndex");
}

namespace
{
    // The cube spans -300 to 300 on each axis before any interact point widens it.
    constexpr TSF32 g_fAnchorHalfSize = 300.0f;
    // The least bytes of one stored entity reference: the u16 version and
    // the bool that says whether an identifier follows.
    constexpr TSI64 g_i64AnchorLeastReferenceBytes = 3;
} // namespace

gCAnchor_PS::gCAnchor_PS() = default;

gCAnchor_PS::gCAnchor_PS(gCAnchor_PS const & a_Source) : eCEntityPropertySet(a_Source) {}

gCAnchor_PS & gCAnchor_PS::operator=(gCAnchor_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
    m_enuAnchorType     = a_Source.m_enuAnchorType;
    m_u32MaxUsers       = a_Source.m_u32MaxUsers;
    m_u32PatrolIndex    = a_Source.m_u32PatrolIndex;
    m_arrInteractPoints = a_Source.m_arrInteractPoints;
    return *this;
}

gCAnchor_PS::~gCAnchor_PS() = default;

TSU16 gCAnchor_PS::GetVersion() const
{
    return 2;
}

TSBool gCAnchor_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // Only version 1 is followed by an array; with any other value the record ends after the u16.
    if (u16Version != 1)
        return TSTrue;
    // The entities of an old record are dropped: the interactions join the
    // anchor by themselves.
    TSU8  u8ArrayVersion = 0;
    TSU32 u32Count       = 0;
    a_Stream.Read(u8ArrayVersion);
    // Read returns the number of bytes it got. After a short read the count cannot be used, so the
    // stream is marked as failed as well as the call.
    if (a_Stream.Read(u32Count) != sizeof(u32Count))
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    // A negative size skips the byte check below, and only the fixed cap then limits the count.
    TSI64 const i64Left = a_Stream.GetRemainingSize();
    // Checked before the loop so that a corrupt count cannot drive it. With 1000 references at
    // least 3000 bytes must be left: 3000 passes, 2999 is refused. The product is formed in 64
    // bits, so it cannot wrap.
    if (u32Count > ms_u32OldReferenceCap ||
        (i64Left >= 0 && static_cast<TSI64>(u32Count) * g_i64AnchorLeastReferenceBytes > i64Left))
    {
        char acText[200];
        std::snprintf(acText, sizeof(acText),
                      "gCAnchor_PS::OnRead - an old anchor lists %u entities, more than its %" PRId64
                      " bytes left can hold: "
                      "the data is corrupt",
                      u32Count, i64Left);
        g_RKReportDataFault(acText, "game/navigation/propertysets/ts_anchor_ps", __LINE__);
        a_Stream.SetFailed();
        return TSFalse;
    }
    // The references have to be read although they are dropped, because that is what moves the
    // stream past them. The loop ends at the first failure.
    for (TSU32 i = 0; i < u32Count && !a_Stream.IsFailed(); ++i)
    {
        eCEntityProxy Reference;
        if (!Reference.Read(a_Stream))
            a_Stream.SetFailed();
    }
    return !a_Stream.IsFailed();
}

TSBool gCAnchor_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u16ClassDataVersion);
    return TSTrue;
}

bEResult gCAnchor_PS::Create()
{
    // Guards the base against a second Create on a set that is already valid.
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCAnchor_PS::Destroy()
{
    eCEntityPropertySet::Destroy();
}

TSBool gCAnchor_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

TSBool gCAnchor_PS::IsVisual() const
{
    eCRuntimeState * const pState = eCRuntimeState::GetInstance();
    return pState && pState->IsEditorRunning() && !pState->IsGameRunning();
}

TSBool gCAnchor_PS::IsEntityListener() const
{
    return TSTrue;
}

eCEntityPropertySet::eEPSSaveGameRelevance gCAnchor_PS::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_None;
}

void gCAnchor_PS::OnRenderDebug()
{
    eCEntity * const pEntity = GetEntity();
    if (!pEntity)
        return;
    gCGUIEntityRenderer::GetInstance()->AddScreenMessage(
        pEntity, bCVector(0.0f, 0.0f, 0.0f), bCVector(0.0f, 10.0f, 0.0f), bCUnicodeString(pEntity->GetName().GetText()),
        TSFalse, ms_u32NameColor, 1.0f);
}

void gCAnchor_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    a_Box.SetBox(bCVector(0.0f, 0.0f, 0.0f), g_fAnchorHalfSize);
    a_Box.Merge(bCVector(0.0f, 0.0f, 0.0f));
    // Null entries and interactions without a geometry entity add nothing. A point at world (1000,
    // 0, 0) stretches the x range from -300..300 to -300..1000, wherever the anchor itself stands.
    for (TSI32 i = 0; i < m_arrInteractPoints.GetCount(); ++i)
        if (gCInteraction_PS * const pPoint = m_arrInteractPoints[i])
            if (eCGeometryEntity * const pEntity = pPoint->GetGeometryEntity())
                a_Box.Merge(pEntity->GetWorldPosition());
}

TSBool gCAnchor_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    switch (a_Event.m_enuEvent)
    {
    case eSEntityListenerEvent::eEEvent_ChildAttached:
    case eSEntityListenerEvent::eEEvent_ChildDetached:
    {
        eCEntity * const pChild = a_Event.GetParameter<eCEntity>();
        // Without a geometry entity of its own the anchor takes no interact points, and the event
        // still counts as handled.
        if (!GetGeometryEntity() || !pChild)
            return TSTrue;
        // Children without an interaction set are ignored. Attaching names this entity as the
        // anchor point and detaching clears it; the list is not touched here, since the
        // interaction updates it through AddInteractPoint and RemoveInteractPoint.
        if (gCInteraction_PS * const pInteraction =
                static_cast<gCInteraction_PS *>(pChild->GetPropertySet(eEPropertySetType_Interaction)))
            pInteraction->SetAnchorPoint(
                a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_ChildAttached ? GetEntity() : nullptr);
        return TSTrue;
    }
    case eSEntityListenerEvent::eEEvent_PropertySetAdded:
    case eSEntityListenerEvent::eEEvent_PropertySetRemoved:
    {
        if (!GetGeometryEntity())
            return TSTrue;
        // The event also arrives for other property sets of the entity; only the coming or going
        // of this one may change the registration.
        if (a_Event.GetParameter<eCEntityPropertySet const>() != this)
            return TSFalse;
        gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
        if (a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetAdded)
        {
            if (pAdmin)
                pAdmin->RegisterAnchorPS(this);
            return TSTrue;
        }
        // The admin may be absent, but the interactions below are released in either case.
        if (pAdmin)
            pAdmin->DeregisterAnchorPS(this);
        // Each interaction leaves the list as its anchor point is cleared.
        for (TSI32 i = m_arrInteractPoints.GetCount() - 1; i >= 0; --i)
        {
            // SetAnchorPoint shrinks the list during the loop, hence the walk from the end and
            // this new check of the index. If a list of three drops to one entry after the first
            // call, index 1 is skipped and index 0 is still handled.
            if (i >= m_arrInteractPoints.GetCount())
                continue;
            if (gCInteraction_PS * const pPoint = m_arrInteractPoints[i])
                pPoint->SetAnchorPoint(nullptr);
        }
        return TSTrue;
    }
    default:
        return TSTrue;
    }
}

// Counts occupied points, not distinct users: someone recorded at two points counts twice. With
// three points used by X, by Y and by nobody, asking for X gives 1 and asking for null gives 2.
TSU32 gCAnchor_PS::GetUserCount(eCEntity * a_pEntity) const
{
    TSU32 u32Count = 0;
    for (TSI32 i = 0; i < m_arrInteractPoints.GetCount(); ++i)
    {
        gCInteraction_PS * const pPoint = m_arrInteractPoints[i];
        eCEntity * const         pUser  = pPoint ? pPoint->GetCurrentUser() : nullptr;
        if (pUser && pUser != a_pEntity)
            ++u32Count;
    }
    return u32Count;
}

void gCAnchor_PS::AddInteractPoint(gCInteraction_PS * a_pInteraction)
{
    // A repeated call for the same interaction is harmless: it keeps its first place, and
    // GetUserCount does not see it twice.
    for (TSI32 i = m_arrInteractPoints.GetCount() - 1; i >= 0; --i)
        if (m_arrInteractPoints[i] == a_pInteraction)
            return;
    m_arrInteractPoints.Add(a_pInteraction);
}

void gCAnchor_PS::RemoveInteractPoint(gCInteraction_PS * a_pInteraction)
{
    for (TSI32 i = m_arrInteractPoints.GetCount() - 1; i >= 0; --i)
        if (m_arrInteractPoints[i] == a_pInteraction)
        {
            // Returning at once matters, as the indices have shifted after the removal. An
            // interaction that is not listed leaves the list unchanged.
            m_arrInteractPoints.RemoveAt(i);
            return;
        }
}

// NAME serves as both the method suffix and, turned into a string, the property name: MaxUsers
// yields SetMaxUsers and notifies "MaxUsers". It must therefore match the name registered for the
// member at the top.
#define TS_ANCHOR_SETTER(NAME, TYPE, MEMBER)                                                                           \
    void gCAnchor_PS::Set##NAME(TYPE const & a_Value)                                                                  \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

TS_ANCHOR_SETTER(AnchorType, bTPropertyContainer<gEAnchorType>, m_enuAnchorType)
TS_ANCHOR_SETTER(MaxUsers, TSU32, m_u32MaxUsers)
TS_ANCHOR_SETTER(PatrolIndex, TSU32, m_u32PatrolIndex)
