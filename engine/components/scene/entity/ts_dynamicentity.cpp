/*
 * Implements an entity with a changeable local transform, an identifier and name registered with
 * the scene admin, and components that receive its events. A change of the local matrix runs down
 * the children to recompute world matrices and boxes, then turns to the parents to correct their
 * tree boxes. Node boxes are merged from the components, tree boxes add those of the children, and
 * validity flags are kept beside them. Decay is started in the components and ends in the entity
 * being killed. The record functions handle identity, transform, boxes and creator ahead of the
 * base class part.
 */
#include "engine/components/scene/entity/ts_dynamicentity.h"

#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/editor/ts_gizmobase.h"
#include "engine/components/scene/core/ts_contextbase.h"
#include "engine/components/scene/entity/ts_geometrychecks.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/propertysets/ts_propertyvalues.h"
#include "engine/components/scene/ts_physicshooks.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/scene/ts_visibilityhooks.h"
#include "engine/io/archivesystem/ts_archivemanager.h"

namespace
{
    char const * const g_pcSource = "engine/components/scene/entity/ts_dynamicentity";

    // The result is false in every case, so a reader can report, fail the stream and leave in one
    // statement.
    TSBool Fail(bCIStream & a_Stream, char const * a_pcText, TSI32 a_iLine)
    {
        bCErrorAdmin::GetInstance().CallFaultError(a_pcText, g_pcSource, a_iLine);
        a_Stream.SetFailed();
        return TSFalse;
    }

    // The hook may be unset, in which case the contacts stay where the last reader left them.
    void ResetContacts(eCContactIterator & a_Contacts)
    {
        if (eSPhysicsHooks::Get().m_pfnResetContacts)
            eSPhysicsHooks::Get().m_pfnResetContacts(a_Contacts);
    }

    // Tells the entity's collision shape of the contact, then rewinds the
    // contacts; nothing without a shape.
    void TellCollisionShape(eCEntity & a_Entity, eSPhysicsHooks::eEShapeContact a_enuContact, eCEntity * a_pOther,
                            eCContactIterator & a_Contacts)
    {
        eSPhysicsHooks const & Hooks = eSPhysicsHooks::Get();
        if (Hooks.m_pfnShapeContact && Hooks.m_pfnShapeContact(a_Entity, a_enuContact, a_pOther, a_Contacts))
            ResetContacts(a_Contacts);
    }

    // Exact equality of one minimum or maximum coordinate is enough. A box that shares a face with
    // the box around it may be the one holding that face out, so its change can shrink the outer
    // box. A child ending at x = 5 in a parent ending at x = 5 counts; one ending at x = 4 does
    // not, unless another coordinate matches.
    TSBool HaveCommonFace(bCBox const & a_A, bCBox const & a_B)
    {
        for (TSI32 i = 0; i < 3; ++i)
            if (a_A.GetMin()[i] == a_B.GetMin()[i] || a_A.GetMax()[i] == a_B.GetMax()[i])
                return TSTrue;
        return TSFalse;
    }

    // Each set in array order; the count is read anew each step, and an
    // index is tested before its set is taken.
    template <typename FUNC> void ForEachSetForward(eCEntity & a_Entity, FUNC && a_Func)
    {
        for (TSI32 i = 0; i < a_Entity.GetPropertySetCount(); ++i)
            if (a_Entity.IsValidPropertySetIndex(i))
                if (eCEntityPropertySet * pSet = a_Entity.GetPropertySetAt(i))
                    a_Func(*pSet);
    }

    // The class named is made through the class registry and attached; the
    // creation reference goes.
    void AddSetOfClass(eCEntity & a_Entity, char const * a_pcClassName)
    {
        bCObjectBase * const pObject = bCPropertyObjectTypeBase::QueryNewObject(a_pcClassName);
        if (!pObject)
            return;
        // An object of another class is not attached, merely discarded, so a wrong name leaves the
        // entity as it was.
        if (pObject->IsKindOf(&eCEntityPropertySet::GetThisType()))
            a_Entity.AddPropertySet(static_cast<eCEntityPropertySet *>(pObject));
        bCObjectBase::DiscardObject(pObject);
    }
} // namespace

// ---------------------------------------------------------------------------
// Construction and life
// ---------------------------------------------------------------------------

void eCDynamicEntity::CProcessor::OnProcess()
{
    // StopProcessing clears the owner, so a call that arrives afterwards does nothing.
    if (m_pOwner)
        m_pOwner->OnProcess();
}

eCDynamicEntity::eCDynamicEntity()
    : eCGeometryEntity(), m_pNameInfo(nullptr), m_pEntityID(nullptr), m_u16DynamicFlags(0)
{
    // Invalidate gives flags, matrix and boxes their starting values. The entity is then
    // registered under a random identifier, provided that the scene admin exists.
    Invalidate();
    bCPropertyID ID;
    ID.CreateRandom();
    RegisterID(ID);
}

eCDynamicEntity::eCDynamicEntity(eCDynamicEntity const & a_Source)
    : eCGeometryEntity(), m_pNameInfo(nullptr), m_pEntityID(nullptr), m_u16DynamicFlags(0)
{
    Invalidate();
    // The source's identifier is not used: the copy registers under a random one of its own.
    CopyFrom(a_Source, TSFalse);
    bCPropertyID ID;
    ID.CreateRandom();
    RegisterID(ID);
}

eCDynamicEntity & eCDynamicEntity::operator=(eCDynamicEntity const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

eCDynamicEntity::~eCDynamicEntity()
{
    // The name entry, the identifier entry and the processor were each set up with a reference to
    // this entity, so all three are withdrawn before the object is gone.
    if (m_pNameInfo)
        if (eCSceneAdmin * pAdmin = eCSceneAdmin::GetInstance())
            pAdmin->UnregisterNameInfo(*this);
    m_pNameInfo = nullptr;
    UnregisterID();
    StopProcessing();
}

void eCDynamicEntity::RegisterID(bCPropertyID const & a_ID)
{
    eCSceneAdmin * const pAdmin = eCSceneAdmin::GetInstance();
    if (!pAdmin)
        return;
    // The old entry goes before the new one is made. The entity count does not change on such a
    // replacement, because m_bCounted is still set from the first registration.
    if (m_pEntityID)
        pAdmin->UnregisterEntity(m_pEntityID);
    m_pEntityID = pAdmin->RegisterEntity(this, a_ID);
    // Counted from the first registration to the destructor.
    if (m_pEntityID && !m_bCounted)
    {
        ++pAdmin->m_u32DynamicEntityCount;
        m_bCounted = TSTrue;
    }
}

void eCDynamicEntity::UnregisterID()
{
    eCSceneAdmin * const pAdmin = eCSceneAdmin::GetInstance();
    if (!pAdmin)
        return;
    // An entry the registry no longer holds (it was emptied) is not
    // counted any more either.
    TSBool const bRegistered = pAdmin->UnregisterEntity(m_pEntityID);
    if (bRegistered && m_bCounted && pAdmin->m_u32DynamicEntityCount > 0)
        --pAdmin->m_u32DynamicEntityCount;
    m_bCounted = TSFalse;
}

void eCDynamicEntity::Invalidate()
{
    GetEntityFlags().Set(
        eSEntityFlags::ms_u32RenderingEnabled | eSEntityFlags::ms_u32Enabled | eSEntityFlags::ms_u32Dynamic, TSTrue);
    // Bit 0x8000 is the only dynamic flag that survives; the others start again at zero.
    m_u16DynamicFlags &= 0x8000;
    // Only the pointer is dropped here. A caller that may hold a name entry has to unregister it
    // first, as Destroy and OnCopyFrom do, or the entry would stay behind with no way to reach it
    // from the entity.
    m_pNameInfo = nullptr;
    m_matLocal.SetIdentity();
    m_boxWorldNode.Invalidate();
    m_boxLocalNode.Invalidate();
    m_sphWorldNode.Invalidate();
    // This call goes with every write of the world node box and sphere in this class, including
    // those that assign the members without SetWorldNodeBoundary.
    LogNodeChanged(this);
    m_Creator.Clear();
}

TSU16 eCDynamicEntity::GetVersion() const
{
    return ms_u16Version;
}

void eCDynamicEntity::Destroy()
{
    if (eCPrefetchAdmin * pPrefetch = GetPrefetchAdmin())
        pPrefetch->RemoveEntity(this);
    // The name entry is released while m_pNameInfo still shows that there is one; Invalidate below
    // clears the pointer.
    if (m_pNameInfo)
        if (eCSceneAdmin * pAdmin = eCSceneAdmin::GetInstance())
            pAdmin->UnregisterNameInfo(*this);
    SetCreator(nullptr);
    Invalidate();
    eCGeometryEntity::Destroy();
}

eCNode * eCDynamicEntity::DoClone() const
{
    // Makes only a fresh entity with its own identifier; nothing of this one is copied here.
    return new eCDynamicEntity;
}

eCDynamicEntity * eCDynamicEntity::QueryDynamicEntity()
{
    return this;
}

// ---------------------------------------------------------------------------
// Identity, name and creator
// ---------------------------------------------------------------------------

eSEntityID * eCDynamicEntity::GetEntityID() const
{
    return m_pEntityID;
}

bCPropertyID const & eCDynamicEntity::GetID() const
{
    if (m_pEntityID)
        return m_pEntityID->GetID();
    // There may be no entry, for instance when no scene admin existed at registration. The fault
    // is reported and a static empty identifier returned, so that the reference stays valid after
    // the call.
    bCErrorAdmin::GetInstance().CallFaultError("eCDynamicEntity::GetID - no valid id found !", g_pcSource, __LINE__);
    static bCPropertyID const s_EmptyID;
    return s_EmptyID;
}

void eCDynamicEntity::SetID(bCPropertyID const & a_ID)
{
    // The argument may be the entity's own identifier, which goes with the
    // old entry.
    bCPropertyID const ID(a_ID);
    RegisterID(ID);
}

bCString const & eCDynamicEntity::GetName() const
{
    static bCString const s_strEmpty;
    // The text lives in the name entry, not in the entity. A reference obtained here must
    // therefore not be kept across SetName, which gives that entry up.
    return m_pNameInfo ? m_pNameInfo->GetName() : s_strEmpty;
}

void eCDynamicEntity::SetName(bCString const & a_strName)
{
    // The name may be the one the entity's own record holds, which goes when
    // the entity leaves it.
    bCString const       strName(a_strName);
    eCSceneAdmin * const pAdmin = eCSceneAdmin::GetInstance();
    if (m_pNameInfo && pAdmin)
        pAdmin->UnregisterNameInfo(*this);
    // With an empty name, or without a scene admin, the pointer stays null and GetName returns the
    // empty string.
    m_pNameInfo = nullptr;
    if (!strName.IsEmpty() && pAdmin)
        m_pNameInfo = pAdmin->RegisterNameInfo(*this, strName);
    // The event goes out on every call, whether or not the text differs from the old name.
    SendListenerEvent(eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_NameChanged, nullptr), TSFalse);
}

void eCDynamicEntity::SetCreator(eCTemplateEntity * a_pTemplate)
{
    m_Creator.SetEntity(a_pTemplate);
}

eCTemplateEntity const * eCDynamicEntity::GetCreator() const
{
    eCEntity * const pEntity = m_Creator.GetEntity();
    // The creator is looked up through its proxy each time; the result is null when the proxy
    // yields no entity or the entity is no template.
    return pEntity ? pEntity->QueryTemplateEntity() : nullptr;
}

TSBool eCDynamicEntity::HasCreator() const
{
    return GetCreator() != nullptr;
}

void eCDynamicEntity::SetNativeSaveGameEntity(TSBool a_bNative)
{
    if (a_bNative)
        m_u16DynamicFlags |= ms_u16NativeSaveGame;
    else
        m_u16DynamicFlags &= static_cast<TSU16>(~ms_u16NativeSaveGame);
}

TSBool eCDynamicEntity::IsDummy() const
{
    return HasPropertySet(eEPropertySetType_DummyVisualBase);
}

TSBool eCDynamicEntity::IsAutoKillEnabled() const
{
    // One component asking for it is enough; an entity without components answers false.
    for (TSI32 i = 0; i < GetPropertySetCount(); ++i)
        if (eCEntityPropertySet const * pSet = GetPropertySetAt(i); pSet && pSet->IsAutoKillEnabled())
            return TSTrue;
    return TSFalse;
}

// ---------------------------------------------------------------------------
// Transformation and boundaries
// ---------------------------------------------------------------------------

bCMatrix const & eCDynamicEntity::GetLocalMatrix() const
{
    return m_matLocal;
}

bCBox const & eCDynamicEntity::GetLocalNodeBoundary() const
{
    return m_boxLocalNode;
}

bCBox const & eCDynamicEntity::GetWorldNodeBoundary() const
{
    return m_boxWorldNode;
}

bCSphere const & eCDynamicEntity::GetWorldNodeSphere() const
{
    return m_sphWorldNode;
}

void eCDynamicEntity::SetLocalMatrix(bCMatrix const & a_matLocal)
{
    // An equal matrix ends here, which spares the components' notification and the walk over
    // children and parents.
    if (!(a_matLocal != m_matLocal))
        return;
    m_matLocal = a_matLocal;
    OnUpdatedLocalMatrix();
    // The world boxes of this entity and its children have to be current before the parents are
    // corrected, since UpdateParentBoundaries starts from the world node box stored here.
    UpdateChildDependencies();
    if (HasParent())
        UpdateParentBoundaries();
}

void eCDynamicEntity::OnUpdatedLocalMatrix()
{
    ForEachSetBackward([](eCEntityPropertySet & a_Set) { a_Set.OnUpdatedLocalMatrix(); });
}

// Recomputes the world matrix and, below a parent, the world node box. True means that a_Tree
// holds the box from which the tree box is to be built and that the children must be visited.
// False means that nothing changed: a_Tree is left alone and the caller skips the whole subtree.
TSBool eCDynamicEntity::UpdateOwnDependencies(bCBox & a_Tree)
{
    TSBool bChanged = TSTrue;
    bCBox  Box;
    if (!HasParent())
    {
        // A root counts as changed on every call. Its box starts invalid, so its own node box does
        // not enter the tree box built from it.
        SetWorldMatrix(m_matLocal);
        Box.Invalidate();
    }
    else
    {
        eCGeometryEntity const * const pParent  = GetParent()->QueryGeometryEntity();
        bCMatrix                       matWorld = pParent ? pParent->GetWorldMatrix() : bCMatrix::GetIdentity();
        // The local matrix is applied on top of the parent's world matrix: without rotation, a
        // parent moved by (10, 0, 0) and a child moved by (2, 0, 0) place the child at (12, 0, 0).
        // A parent that is no geometry entity counts as the identity.
        matWorld *= m_matLocal;
        if (matWorld == GetWorldMatrix())
            bChanged = TSFalse;
        else
            SetWorldMatrix(matWorld);
        // The local box may have changed while the matrix stayed equal, so the world box is
        // derived again and compared as well.
        Box = m_boxLocalNode;
        if (Box.IsValid())
            Box *= matWorld;
        if (!bChanged)
            bChanged = Box != m_boxWorldNode;
        eSEntityFlags const & Flags = GetEntityFlags();
        // Where the tree box flag and the local box flag disagree, the entity is treated as
        // changed, so that its boxes and flags are set anew even though matrix and box are equal.
        if (Flags.Has(eSEntityFlags::ms_u32WorldTreeBoundaryValid) !=
            Flags.Has(eSEntityFlags::ms_u32LocalNodeBoundaryValid))
            bChanged = TSTrue;
        if (!bChanged)
            return TSFalse;
        SetWorldNodeBoundary(Box);
        if (eCPrefetchAdmin * pPrefetch = GetPrefetchAdmin())
            pPrefetch->UpdateEntity(this);
    }
    a_Tree = Box;
    return TSTrue;
}

void eCDynamicEntity::UpdateChildDependencies()
{
    // Depth first in child order, as a recursion would go, but on a stack of
    // its own: a chain of entities may be far deeper than the thread's
    // stack. Each level keeps its tree box and the child it is at.
    struct SLevel
    {
        eCDynamicEntity * m_pEntity;
        eCNode *          m_pChild;
        bCBox             m_Tree;
    };
    SLevel First{this, nullptr, bCBox()};
    // False here means that the whole subtree is still right, so no child is looked at.
    if (!UpdateOwnDependencies(First.m_Tree))
        return;
    First.m_pChild = GetFirstChild();
    if (!First.m_pChild)
    {
        // No children, the common case (a projectile, an item): nothing to
        // walk, and no stack to allocate every time the entity moves.
        SetWorldTreeBoundary(First.m_Tree);
        return;
    }
    std::vector<SLevel> arrLevels;
    arrLevels.push_back(First);
    // If everything has changed, a root with the children A and C, and B below A, stores its tree
    // boxes in the order B, A, C, root.
    while (!arrLevels.empty())
    {
        SLevel & Level = arrLevels.back();
        if (!Level.m_pChild)
        {
            // The children are used up, so the tree box is complete. It is stored before the level
            // goes, because the parent level reads it back through GetWorldTreeBoundary.
            Level.m_pEntity->SetWorldTreeBoundary(Level.m_Tree);
            arrLevels.pop_back();
            if (!arrLevels.empty())
            {
                // The parent level still points at the entity just finished; it moves on to the
                // neighbour only after the merge.
                SLevel & Parent = arrLevels.back();
                if (eCGeometryEntity const * pGeometry = Parent.m_pChild->QueryGeometryEntity())
                    Parent.m_Tree.Merge(pGeometry->GetWorldTreeBoundary());
                Parent.m_pChild = Parent.m_pChild->GetNextNeighbour();
            }
            continue;
        }
        eCNode * const pChild = Level.m_pChild;
        if (eCDynamicEntity * const pDynamic = pChild->QueryDynamicEntity())
        {
            SLevel Next{pDynamic, nullptr, bCBox()};
            if (pDynamic->UpdateOwnDependencies(Next.m_Tree))
            {
                Next.m_pChild = pDynamic->GetFirstChild();
                arrLevels.push_back(Next); // Level is no longer valid
                continue;
            }
        }
        else
            pChild->UpdateChildDependencies();
        // An unchanged dynamic child arrives here too: its subtree is skipped, but its stored tree
        // box still belongs in the parent's.
        if (eCGeometryEntity const * pGeometry = pChild->QueryGeometryEntity())
            Level.m_Tree.Merge(pGeometry->GetWorldTreeBoundary());
        Level.m_pChild = pChild->GetNextNeighbour();
    }
}

// Derives the world node box from the local box and then stores the tree box. The world matrix is
// taken as it stands, so it must be current before the call.
void eCDynamicEntity::UpdateChildBoundaries()
{
    bCBox Box;
    if (HasParent())
    {
        Box = m_boxLocalNode;
        if (Box.IsValid())
            Box *= GetWorldMatrix();
        TSBool const          bChanged = Box != m_boxWorldNode;
        eSEntityFlags const & Flags    = GetEntityFlags();
        // The comparison binds tighter than the conjunction: the early return needs both flags to
        // agree and the box to be equal.
        if (Flags.Has(eSEntityFlags::ms_u32WorldTreeBoundaryValid) ==
                Flags.Has(eSEntityFlags::ms_u32LocalNodeBoundaryValid) &&
            !bChanged)
            return;
        SetWorldNodeBoundary(Box);
        if (eCPrefetchAdmin * pPrefetch = GetPrefetchAdmin())
            pPrefetch->UpdateEntity(this);
    }
    else
        Box.Invalidate();
    // The children's boxes as merging each in child order gives them, kept
    // by the union: a root losing its children one by one does not merge the
    // rest again each time.
    bCBox Tree = Box;
    Tree.Merge(GetChildTreeUnion());
    SetWorldTreeBoundary(Tree);
}

// Recomputes the tree box and lets the parent follow. A parent box that shares a face with the old
// box may have to shrink, which merging cannot do, so the parent is recomputed in its turn. With a
// parent from 0 to 10 on each axis, an old box from 8 to 10 on x leads to that. An old box from 4
// to 6 on all axes does not, and if the new one spans 5 to 7 the parent's box stays as it is.
void eCDynamicEntity::UpdateParentBoundaries()
{
    bCBox Tree = m_boxWorldNode;
    Tree.Merge(GetChildTreeUnion());
    // The box this entity has now: the callers have recomputed it before,
    // so a child that moved inside its parent leaves the parent's box as it
    // was.
    bCBox const              Old     = GetWorldTreeBoundary();
    eCGeometryEntity * const pParent = HasParent() ? GetParent()->QueryGeometryEntity() : nullptr;
    TSBool                   bMark   = TSFalse;
    if (pParent)
    {
        bCBox const & ParentBox = pParent->GetWorldTreeBoundary();
        if (HaveCommonFace(ParentBox, Old))
            bMark = TSTrue;
        else if (!ParentBox.Contains(Tree))
            pParent->SetWorldTreeBoundary(ParentBox.GetMerged(Tree));
    }
    else if (!HasParent())
        bMark = IsInContext();
    // Stored before the parent's turn below, which merges its children's tree boxes and has to
    // find the new one.
    SetWorldTreeBoundary(Tree);
    if (!bMark)
        return;
    // Without a geometry parent the mark can only come from a root inside a context, so the tree
    // box becomes the context's box.
    if (pParent)
        pParent->UpdateParentBoundaries();
    else if (eCContextBase * pContext = GetContext())
        pContext->SetContextBox(Tree);
}

void eCDynamicEntity::OnUpdateBoundary()
{
    bCBox Local;
    Local.Invalidate();
    ForEachSetBackward(
        [&Local](eCEntityPropertySet & a_Set)
        {
            // A fresh invalid box for each component: one that fills in nothing passes on no
            // leftover of the component before it.
            bCBox Box;
            Box.Invalidate();
            a_Set.GetBoundary(Box, TSFalse);
            Local.Merge(Box);
        });
    if (!Local.IsValid())
        Local.SetBox(m_matLocal.GetTranslation(), 1.0f);
    SetLocalNodeBoundary(Local);
}

void eCDynamicEntity::SetLocalNodeBoundary(bCBox const & a_Box)
{
    m_boxLocalNode = a_Box;
    // The flag has to be current before the call below, which compares it with the tree box flag
    // to decide whether there is work to do.
    GetEntityFlags().Set(eSEntityFlags::ms_u32LocalNodeBoundaryValid, m_boxLocalNode.IsValid());
    UpdateChildBoundaries();
}

void eCDynamicEntity::SetWorldNodeBoundary(bCBox const & a_Box)
{
    m_boxWorldNode = a_Box;
    GetEntityFlags().Set(eSEntityFlags::ms_u32WorldNodeBoundaryValid, m_boxWorldNode.IsValid());
    // The sphere is derived from the box at the moment the box is stored, so the two match after
    // each call.
    g_SphereAroundBox(m_boxWorldNode, m_sphWorldNode);
    LogNodeChanged(this);
}

void eCDynamicEntity::SetWorldTreeBoundary(bCBox const & a_Box)
{
    StoreWorldTreeBoundary(a_Box);
    // The flag is taken from the box as stored, and the handler below runs only when box and flag
    // are both set.
    GetEntityFlags().Set(eSEntityFlags::ms_u32WorldTreeBoundaryValid, GetWorldTreeBoundary().IsValid());
    OnUpdatedWorldTreeBoundary();
}

void eCDynamicEntity::OnUpdatedWorldMatrix(bCMatrix const & a_matNew, bCMatrix const & a_matOld)
{
    // Set for a new world matrix here and for a new tree box in OnUpdatedWorldTreeBoundary. OnRead
    // clears the bit at its end.
    m_u16DynamicFlags |= ms_u16TransformChanged;
    if (eSVisibilityHooks::Get().m_pfnUpdatePortalRoom)
        eSVisibilityHooks::Get().m_pfnUpdatePortalRoom(GetFrustumElementItem());
    eCGeometryEntity::OnUpdatedWorldMatrix(a_matNew, a_matOld);
}

void eCDynamicEntity::OnUpdatedWorldTreeBoundary()
{
    m_u16DynamicFlags |= ms_u16TransformChanged;
    eCGeometryEntity::OnUpdatedWorldTreeBoundary();
}

// ---------------------------------------------------------------------------
// Events
// ---------------------------------------------------------------------------

void eCDynamicEntity::OnTrigger(eCEntity * a_pEntity, eCEntity * a_pOther)
{
    // The bit blocks re-entry: a component that triggers this entity again during delivery,
    // directly or through a chain of other entities, meets this return instead of an endless
    // recursion. The nested trigger is dropped, not queued. OnUntrigger has a bit of its own, so
    // an untrigger raised during a trigger is still delivered.
    if (m_u16DynamicFlags & ms_u16TriggerDelivering)
        return;
    m_u16DynamicFlags |= ms_u16TriggerDelivering;
    ForEachSetBackward([&](eCEntityPropertySet & a_Set) { a_Set.OnTrigger(a_pEntity, a_pOther); });
    m_u16DynamicFlags &= static_cast<TSU16>(~ms_u16TriggerDelivering);
}

void eCDynamicEntity::OnUntrigger(eCEntity * a_pEntity, eCEntity * a_pOther)
{
    if (m_u16DynamicFlags & ms_u16UntriggerDelivering)
        return;
    m_u16DynamicFlags |= ms_u16UntriggerDelivering;
    ForEachSetBackward([&](eCEntityPropertySet & a_Set) { a_Set.OnUntrigger(a_pEntity, a_pOther); });
    m_u16DynamicFlags &= static_cast<TSU16>(~ms_u16UntriggerDelivering);
}

void eCDynamicEntity::OnDamage(eCEntity * a_pEntity, eCEntity * a_pOther, TSI32 a_iDamage, TSI32 a_iKind,
                               eCContactIterator & a_Contacts)
{
    ForEachSetBackward(
        [&](eCEntityPropertySet & a_Set)
        {
            a_Set.OnDamage(a_pEntity, a_pOther, a_iDamage, a_iKind, a_Contacts);
            // The component may have read the contacts to their end, so they are rewound for the
            // next one.
            ResetContacts(a_Contacts);
        });
}

void eCDynamicEntity::OnTouch(eCEntity * a_pOther, eCContactIterator & a_Contacts)
{
    // The collision shape is told before and after the components, which are visited in array
    // order here and not backwards as for damage. Without another entity the shape is left out,
    // while the components are still told.
    if (a_pOther)
        TellCollisionShape(*this, eSPhysicsHooks::eEShapeContact_PreTouch, a_pOther, a_Contacts);
    ForEachSetForward(*this,
                      [&](eCEntityPropertySet & a_Set)
                      {
                          a_Set.OnTouch(a_pOther, a_Contacts);
                          ResetContacts(a_Contacts);
                      });
    // Looked up again: a component may have gone meanwhile.
    if (a_pOther)
        TellCollisionShape(*this, eSPhysicsHooks::eEShapeContact_PostTouch, a_pOther, a_Contacts);
}

void eCDynamicEntity::OnUntouch(eCEntity * a_pOther, eCContactIterator & a_Contacts)
{
    // Unlike a touch, the end of a touch is told to the shape only once, ahead of the components.
    if (a_pOther)
        TellCollisionShape(*this, eSPhysicsHooks::eEShapeContact_PreUntouch, a_pOther, a_Contacts);
    ForEachSetForward(*this,
                      [&](eCEntityPropertySet & a_Set)
                      {
                          a_Set.OnUntouch(a_pOther, a_Contacts);
                          ResetContacts(a_Contacts);
                      });
}

void eCDynamicEntity::OnIntersect(eCEntity * a_pOther, eCContactIterator & a_Contacts)
{
    eSPhysicsHooks const & Hooks = eSPhysicsHooks::Get();
    // Each hook is tested before its call, since any of them may be unset. The touch is raised
    // only for an entity with a collision shape and a contact of that type. If there is no hook to
    // ask whether the shapes touch already, the contact counts as new and OnTouch is called.
    if (Hooks.m_pfnHasCollisionShape && Hooks.m_pfnHasCollisionShape(*this) && Hooks.m_pfnGetContactCollisionType &&
        Hooks.m_pfnGetContactCollisionType(a_Contacts) == eEPropertySetType_CollisionShape)
    {
        // A contact that was no touch yet becomes one.
        if (!(Hooks.m_pfnIsShapeTouching && Hooks.m_pfnIsShapeTouching(*this, a_pOther)))
            OnTouch(a_pOther, a_Contacts);
    }
    // The intersection itself is delivered in either case, after a touch that was raised from it.
    ForEachSetForward(*this,
                      [&](eCEntityPropertySet & a_Set)
                      {
                          a_Set.OnIntersect(a_pOther, a_Contacts);
                          ResetContacts(a_Contacts);
                      });
}

// ---------------------------------------------------------------------------
// Decay
// ---------------------------------------------------------------------------

void eCDynamicEntity::StartProcessing()
{
    // Stopping first withdraws an earlier registration, so a second start does not register the
    // processor twice.
    StopProcessing();
    // The owner is set before the registration, so that the first processing call already finds
    // it.
    m_Processor.SetOwner(this);
    eCProcessor::GetInstance().Register(&m_Processor);
}

void eCDynamicEntity::StopProcessing()
{
    if (m_Processor.IsRegistered())
        eCProcessor::GetInstance().Unregister(&m_Processor);
    m_Processor.SetOwner(nullptr);
}

TSBool eCDynamicEntity::AllSetsDecayed()
{
    // This relies on the order of the decay states: a value below eEDecayState_Decayed is not
    // finished yet. Without components the answer is true, so OnProcess tests the count
    // separately.
    for (TSI32 i = 0; i < GetPropertySetCount(); ++i)
        if (eCEntityPropertySet * pSet = GetPropertySetAt(i); pSet && pSet->GetDecayState() < eEDecayState_Decayed)
            return TSFalse;
    return TSTrue;
}

// Starts the decay of each component. If there are none, or all of them are finished by the time
// the call returns, the entity is killed at once. Otherwise it is registered for processing, and
// OnProcess kills it when the last component has decayed.
void eCDynamicEntity::Decay()
{
    ForEachSetForward(*this, [](eCEntityPropertySet & a_Set) { a_Set.Decay(); });
    if (GetPropertySetCount() == 0 || AllSetsDecayed())
    {
        Kill();
        return;
    }
    StartProcessing();
    SetTemporary();
}

void eCDynamicEntity::OnProcess()
{
    if (GetPropertySetCount() == 0 || !AllSetsDecayed())
        return;
    // The processor is withdrawn before Kill, so that no further processing call reaches an entity
    // that is being killed.
    StopProcessing();
    Kill();
}

void eCDynamicEntity::ExitProcessingRange()
{
    TSBool bDecaying = TSFalse;
    // A single component that is decaying or decayed is enough here, whereas OnProcess waits for
    // all of them: out of range, the entity does not wait for the rest of its decay.
    for (TSI32 i = 0; i < GetPropertySetCount() && !bDecaying; ++i)
        if (eCEntityPropertySet * pSet = GetPropertySetAt(i))
            bDecaying = pSet->GetDecayState() == eEDecayState_Decaying || pSet->GetDecayState() == eEDecayState_Decayed;
    if (bDecaying)
    {
        StopProcessing();
        Kill();
    }
    eCGeometryEntity::ExitProcessingRange();
}

// ---------------------------------------------------------------------------
// The debug view's axes and the mesh visual
// ---------------------------------------------------------------------------

TSU16 eCDynamicEntity::GetVisualizedTransAxes() const
{
    // The mask comes before the shift, so the caller gets the axis bits alone, moved down, without
    // the other flags that share the word.
    return static_cast<TSU16>((m_u16DynamicFlags & ms_u16TransAxesMask) >> ms_u16TransAxesShift);
}

void eCDynamicEntity::SetVisualizedTransAxes(TSU16 a_u16Axes)
{
    // Bits of the argument that fall outside the mask after the shift are dropped, so they cannot
    // spill into neighbouring flags.
    m_u16DynamicFlags = static_cast<TSU16>((m_u16DynamicFlags & ~ms_u16TransAxesMask) |
                                           ((a_u16Axes << ms_u16TransAxesShift) & ms_u16TransAxesMask));
}

TSU16 eCDynamicEntity::GetVisualizedRotAxes() const
{
    return static_cast<TSU16>((m_u16DynamicFlags & ms_u16RotAxesMask) >> ms_u16RotAxesShift);
}

void eCDynamicEntity::SetVisualizedRotAxes(TSU16 a_u16Axes)
{
    m_u16DynamicFlags = static_cast<TSU16>((m_u16DynamicFlags & ~ms_u16RotAxesMask) |
                                           ((a_u16Axes << ms_u16RotAxesShift) & ms_u16RotAxesMask));
}

void eCDynamicEntity::Render(TSI16)
{
    TSU16 const u16Trans = GetVisualizedTransAxes();
    TSU16 const u16Rot   = GetVisualizedRotAxes();
    // The bits are tested on the value the getter has already shifted down. A value of 6 passes
    // true, true and false; zero draws nothing.
    if (u16Trans)
        RenderTranslationAxes(70.0f, (u16Trans & 2) != 0, (u16Trans & 4) != 0, (u16Trans & 8) != 0);
    if (u16Rot)
        RenderCoordinateAxes(100.0f, (u16Rot & 0x10) != 0, (u16Rot & 0x20) != 0, (u16Rot & 0x40) != 0);
}

bEResult eCDynamicEntity::SetMeshVisual(bCString const & a_strFileName, TSBool a_bUpdate)
{
    if (a_strFileName.IsEmpty())
    {
        // An empty file name takes the mesh component away; an illumination component added by an
        // earlier call stays.
        RemovePropertySet(bCString("eCMesh_PS"));
        return ms_enuNoMeshFile;
    }
    // The components are added only where they are missing, so calling this again changes the file
    // name without attaching a second mesh component.
    if (!HasPropertySet(eEPropertySetType_Mesh))
        AddSetOfClass(*this, "eCMesh_PS");
    if (!HasPropertySet(eEPropertySetType_Illuminated))
        AddSetOfClass(*this, "eCIlluminated_PS");
    bCString strTitle;
    bCString strExtension;
    eCArchiveManager::GetInstance().SplitPath(a_strFileName, nullptr, &strTitle, &strExtension);
    // The component is asked for again, because AddSetOfClass attaches nothing if the class cannot
    // be made. Only title and extension go into the property; the file test below uses the full
    // name.
    if (eCEntityPropertySet * pMesh = GetPropertySet(eEPropertySetType_Mesh))
        g_SetPropertyValue<bCString>(*pMesh, "MeshFileName", strTitle + strExtension);
    eCArchiveFile File;
    // The property is already set at this point. A missing file shows only in the result, and the
    // update below is left out.
    if (!eCArchiveManager::GetInstance().GetFile(a_strFileName, File) || !File.IsValid())
        return ms_enuMeshFileNotFound;
    if (a_bUpdate)
        UpdateAll(TSFalse);
    return bEResult_Ok;
}

// ---------------------------------------------------------------------------
// Copying
// ---------------------------------------------------------------------------

void eCDynamicEntity::CopyEntityPrivateData(eCEntity const & a_Source, TSBool a_bAll)
{
    // The cast is for the Query calls; through the pointers they give, the source is only read.
    eCEntity & Source = const_cast<eCEntity &>(a_Source);
    if (eCDynamicEntity const * pSource = Source.QueryDynamicEntity())
    {
        // Placement, boxes and name are taken over only when everything is asked for. The members
        // are assigned directly, so neither the children nor the parent's box follow from this
        // step.
        if (a_bAll && pSource != this)
        {
            m_matLocal     = pSource->m_matLocal;
            m_boxLocalNode = pSource->m_boxLocalNode;
            m_boxWorldNode = pSource->m_boxWorldNode;
            m_sphWorldNode = pSource->m_sphWorldNode;
            LogNodeChanged(this);
            SetName(pSource->GetName());
        }
    }
    else if (eCTemplateEntity const * pTemplate = Source.QueryTemplateEntity())
    {
        SetRenderAlphaValue(pTemplate->GetRenderAlphaValue());
        SetViewRange(pTemplate->GetViewRange());
        if (a_bAll)
        {
            // The template's world matrix becomes the local matrix. It goes through
            // SetLocalMatrix, so that world boxes, children and parent are updated, unlike in the
            // direct assignment above.
            SetLocalMatrix(pTemplate->CalculateWorldMatrix());
            SetName(pTemplate->GetName());
        }
    }
    eCGeometryEntity::CopyEntityPrivateData(a_Source, a_bAll);
}

TSBool eCDynamicEntity::OnCopyFrom(bCObjectBase const & a_Source)
{
    eCGeometryEntity::OnCopyFrom(a_Source);
    // The cast to a node comes only after the class test. A source that is this entity itself or
    // no dynamic entity gives null, and the copy ends with the base part.
    eCDynamicEntity * const pSource =
        (&a_Source != this && a_Source.IsKindOf(&eCNode::GetThisType()))
            ? const_cast<eCNode &>(static_cast<eCNode const &>(a_Source)).QueryDynamicEntity()
            : nullptr;
    if (!pSource)
        return TSTrue;
    if (m_pNameInfo)
        if (eCSceneAdmin * pAdmin = eCSceneAdmin::GetInstance())
            pAdmin->UnregisterNameInfo(*this);
    // Invalidate resets the flags and drops the name pointer. The name entry therefore has to be
    // released before it, and the enabled state, creator and name taken from the source after it.
    Invalidate();
    GetEntityFlags().Set(eSEntityFlags::ms_u32Enabled, pSource->IsEnabled());
    SetCreator(const_cast<eCTemplateEntity *>(pSource->GetCreator()));
    SetName(pSource->GetName());
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Native properties
// ---------------------------------------------------------------------------

bCPropertyConverterPtr eCDynamicEntity::GetNativePropertyAt(TSI32 a_iIndex)
{
    // Index 3 is answered here with the local transformation; all other indices go to the base
    // class.
    if (a_iIndex == 3)
        return GetLocalMatrixNativeProperty("Local", "Transform", "Dynamic Entity's local transformation");
    return eCGeometryEntity::GetNativePropertyAt(a_iIndex);
}

// ---------------------------------------------------------------------------
// The dynamic part of the entity record
// ---------------------------------------------------------------------------

TSBool eCDynamicEntity::OnWrite(bCOStream & a_Stream)
{
    // The order is a contract with OnRead: version, identifier, name, local matrix, world node
    // box, its sphere, local node box, creator, then the base class part. A change of layout needs
    // a new version number and a branch for the older records there.
    a_Stream.Write(ms_u16Version);
    GetID().Write(a_Stream);
    a_Stream.Write(GetName());
    g_FiniteForWriting(m_matLocal) >> a_Stream;
    g_FiniteForWriting(m_boxWorldNode) >> a_Stream;
    g_FiniteForWriting(m_sphWorldNode) >> a_Stream;
    g_FiniteForWriting(m_boxLocalNode) >> a_Stream;
    m_Creator.Write(a_Stream);
    return eCGeometryEntity::OnWrite(a_Stream);
}

TSBool eCDynamicEntity::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // A first number below 211 is not used as the version; the number after it takes its place. A
    // record that starts with 100 and then 212 is read as version 212.
    if (u16Version < 211)
        a_Stream.Read(u16Version);
    // The values go into local variables first, so a record that ends inside this part leaves the
    // entity as it was.
    bCPropertyID ID;
    ID.Read(a_Stream);
    bCString strName;
    a_Stream.Read(strName);
    bCMatrix matLocal;
    matLocal.SetIdentity();
    bCBox WorldNode;
    WorldNode.Invalidate();
    bCSphere WorldNodeSphere;
    WorldNodeSphere.Invalidate();
    bCBox LocalNode;
    LocalNode.Invalidate();
    matLocal << a_Stream;
    WorldNode << a_Stream;
    WorldNodeSphere << a_Stream;
    LocalNode << a_Stream;
    eCEntityProxy Creator;
    // From version 213 on the proxy reads itself, as OnWrite writes it. Older records hold a truth
    // value and, only if it is true, the creator's identifier.
    if (u16Version >= 213)
        Creator.Read(a_Stream);
    else
    {
        bool bHasCreator = false;
        a_Stream.Read(bHasCreator);
        if (bHasCreator)
        {
            bCPropertyID CreatorID;
            CreatorID.Read(a_Stream);
            Creator.SetEntity(CreatorID);
        }
    }
    if (a_Stream.IsFailed())
        return Fail(a_Stream, "eCDynamicEntity::OnRead - the entity record ends inside its dynamic part", __LINE__);
    // A record with such values is reported but not refused: the replaced values are used and
    // reading goes on.
    TSBool const bFinite = g_MakeAllFinite(matLocal, WorldNode, WorldNodeSphere, LocalNode);
    if (!bFinite)
        bCErrorAdmin::GetInstance().CallFaultError(
            "eCDynamicEntity::OnRead - the entity record holds a matrix, box or sphere that is not finite: the box "
            "is read as invalid and the matrix as the identity",
            g_pcSource, __LINE__);

    // The record's identifier replaces the one registered so far, such as the random one from the
    // constructor.
    SetID(ID);
    SetName(strName);
    // Assigned directly instead of through the setters: no component, child or parent is told, and
    // the boxes stay as recorded.
    m_matLocal     = matLocal;
    m_boxWorldNode = WorldNode;
    m_sphWorldNode = WorldNodeSphere;
    LogNodeChanged(this);
    m_boxLocalNode = LocalNode;
    m_Creator      = Creator;
    m_u16DynamicFlags |= ms_u16NativeSaveGame;
    TSBool const bRead = eCGeometryEntity::OnRead(a_Stream);
    // For records before 212 the three flags are derived from the boxes. This has to follow the
    // base class part, because the world tree box is not among the values read above.
    if (u16Version < 212)
    {
        GetEntityFlags().Set(eSEntityFlags::ms_u32WorldTreeBoundaryValid, GetWorldTreeBoundary().IsValid());
        GetEntityFlags().Set(eSEntityFlags::ms_u32WorldNodeBoundaryValid, m_boxWorldNode.IsValid());
        GetEntityFlags().Set(eSEntityFlags::ms_u32LocalNodeBoundaryValid, m_boxLocalNode.IsValid());
    }
    if (eCPrefetchAdmin * pPrefetch = GetPrefetchAdmin())
        pPrefetch->UpdateEntity(this);
    // Cleared last, so that a change marked while reading does not count as a move of the loaded
    // entity.
    m_u16DynamicFlags &= static_cast<TSU16>(~ms_u16TransformChanged);
    // A record whose later parts are damaged is no success.
    return bRead;
}
