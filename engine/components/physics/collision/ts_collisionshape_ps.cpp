/*
 * Keeps an entity's list of collision shapes and carries changes to its physic object through the
 * entity's eCPhysicObjectStateBuffer. AppendShape and the removing methods pair a change of the
 * list with a buffer command, and property changes send theirs from the exit notification.
 * Switches changed outside the processing range are noted in m_u8SwitchesMissed and sent again on
 * entry. A second list holds the foreign shapes now touching: contact callbacks fill and empty it,
 * with OnPreTouch adding before OnPostTouch may remove. Point shapes stay out of the physics scene
 * and are swept as rays whenever the world matrix changes.
 */
#include "engine/components/physics/collision/ts_collisionshape_ps.h"

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_capsule.h"
#include "bedrock/math/ts_orientedbox.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/physics/admin/ts_contactiterator.h"
#include "engine/components/physics/admin/ts_physicqueryreport.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/ts_physicobjectstatebuffer.h"
#include "engine/components/resource/ts_collisionmeshresource2.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/resource/ts_speedtreeresource2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_runtimestate.h"
#include "platform/physx/ts_physx.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCCollisionShape_PS, eCCollisionShapeBase_PS)
{
    // PostInitializeProperties assigns the same two values to an instance, so the two places have
    // to be changed together.
    bTPropertyContainer<eECollisionGroup>::SetDefault(eECollisionGroup_Static);
    bTPropertyContainer<eEPhysicRangeType>::SetDefault(eEPhysicRangeType_ProcessingRange);
    // ReadSaveGame accepts the numbers from eECollisionGroup_Static to
    // eECollisionGroup_CharacterTrigger, the first and last entries listed here. A group added
    // behind the last one needs that check widened too, or it is not restored from a save.
    TS_PROPERTY_MEMBER(eCCollisionShape_PS, m_enuGroup, "Group", "Props",
                       "collisiongroups are setup, so that entities are allowed to collide and/or sending "
                       "touch/intersect messages",
                       bEPropertyType_Default, 0)
        .AddEnumValue("eECollisionGroup_Static", eECollisionGroup_Static)
        .AddEnumValue("eECollisionGroup_Dynamic", eECollisionGroup_Dynamic)
        .AddEnumValue("eECollisionGroup_Player", eECollisionGroup_Player)
        .AddEnumValue("eECollisionGroup_NPC", eECollisionGroup_NPC)
        .AddEnumValue("eECollisionGroup_Item_Equipped", eECollisionGroup_Item_Equipped)
        .AddEnumValue("eECollisionGroup_Item_World", eECollisionGroup_Item_World)
        .AddEnumValue("eECollisionGroup_Item_Attack", eECollisionGroup_Item_Attack)
        .AddEnumValue("eECollisionGroup_Interactable", eECollisionGroup_Interactable)
        .AddEnumValue("eECollisionGroup_Trigger", eECollisionGroup_Trigger)
        .AddEnumValue("eECollisionGroup_Zone", eECollisionGroup_Zone)
        .AddEnumValue("eECollisionGroup_Camera", eECollisionGroup_Camera)
        .AddEnumValue("eECollisionGroup_Tree", eECollisionGroup_Tree)
        .AddEnumValue("eECollisionGroup_DownCharacter", eECollisionGroup_DownCharacter)
        .AddEnumValue("eECollisionGroup_PlayerTrigger", eECollisionGroup_PlayerTrigger)
        .AddEnumValue("eECollisionGroup_ObjectTrigger", eECollisionGroup_ObjectTrigger)
        .AddEnumValue("eECollisionGroup_Ghost", eECollisionGroup_Ghost)
        .AddEnumValue("eECollisionGroup_Mover", eECollisionGroup_Mover)
        .AddEnumValue("eECollisionGroup_RagDoll", eECollisionGroup_RagDoll)
        .AddEnumValue("eECollisionGroup_CharacterTrigger", eECollisionGroup_CharacterTrigger);
    // The choice decides who creates the physic object: OnPostRead does it for the world range and
    // OnCacheIn for the visibility range.
    TS_PROPERTY_MEMBER(eCCollisionShape_PS, m_enuRange, "Range", "Props",
                       "determins if this shape exists always, in the processingrange (default), or in the "
                       "visibility range",
                       bEPropertyType_Default, 0)
        .AddEnumValue("eEPhysicRangeType_World", eEPhysicRangeType_World)
        .AddEnumValue("eEPhysicRangeType_ProcessingRange", eEPhysicRangeType_ProcessingRange)
        .AddEnumValue("eEPhysicRangeType_VisibilityRange", eEPhysicRangeType_VisibilityRange);
    // OnNotifyPropertyValueChangedExitEx compares these names as text, and the setters build the
    // same text from their own names. A name changed in one place alone would no longer send its
    // physics command.
    TS_PROPERTY_MEMBER(eCCollisionShape_PS, m_bDisableCollision, "DisableCollision");
    TS_PROPERTY_MEMBER(eCCollisionShape_PS, m_bDisableResponse, "DisableResponse");
    TS_PROPERTY_MEMBER(eCCollisionShape_PS, m_bIgnoredByTraceRay, "IgnoredByTraceRay");
    TS_PROPERTY_MEMBER(eCCollisionShape_PS, m_bIsUnique, "IsUnique");
    TS_PROPERTY_MEMBER(eCCollisionShape_PS, m_bIsClimbable, "IsClimbable");
    TS_PROPERTY_MEMBER(eCCollisionShape_PS, m_bHitByProjectile, "HitByProjectile");
}

namespace
{
    // The smallest shape record of the stream: an accessor of an absent
    // object (u16 version, u8 present flag).
    TSI64 const g_iMinShapeRecordSize = 3;

    // Trace flags and filters of the point-shape sweeps.
    TSU32 const g_u32SweepItemFlags  = 0x482; // dynamic shapes, impact, hit shape
    TSU32 const g_u32SweepWorldFlags = 0x493; // static and dynamic, no triggerable items, impact, hit shape
    // How far behind its last position a sweep starts (centimetres).
    TSF32 const g_fSweepBackOff = 100.0f;

    // The new shape carries one reference that belongs to the caller. The adding methods give it
    // back with ReleaseReference once m_arrShapes holds its own.
    eCCollisionShape * NewShape()
    {
        return static_cast<eCCollisionShape *>(eCCollisionShape::CreateObject());
    }

    // Null for a null entity, for one without a collision set, and for a set of another class; the
    // class test is what makes the cast valid.
    eCCollisionShape_PS * CollisionShapeOf(eCEntity * a_pEntity)
    {
        if (!a_pEntity)
            return nullptr;
        eCEntityPropertySet * const pSet = a_pEntity->GetPropertySet(eEPropertySetType_CollisionShape);
        return pSet && pSet->IsKindOf(&eCCollisionShape_PS::GetThisType()) ? static_cast<eCCollisionShape_PS *>(pSet)
                                                                           : nullptr;
    }

    eCDynamicEntity * AsDynamic(eCEntity * a_pEntity)
    {
        return a_pEntity ? a_pEntity->QueryDynamicEntity() : nullptr;
    }

    // The entity flag that lets an entity be triggered by touches (the
    // flag of dynamic entities).
    TSBool HasTriggerableFlag(eCEntity const & a_Entity)
    {
        return a_Entity.GetEntityFlags().Has(eSEntityFlags::ms_u32Dynamic);
    }

    // The two kinds whose geometry is a resource name. Test this before treating
    // GetMeshResourceName as a mesh to look up.
    TSBool IsMeshKind(eECollisionShapeType a_enuType)
    {
        return a_enuType == eECollisionShapeType_TriMesh || a_enuType == eECollisionShapeType_ConvexHull;
    }

    // The collision mesh of that name when it is known and not failed.
    eCCollisionMeshResource2 * UsableCollisionMesh(bCString const & a_strName)
    {
        eCCollisionMeshResource2 * const pMesh = eCResource2::GetCollisionMesh(a_strName);
        return pMesh && pMesh->GetResourceState() != eEResourceState_Failed ? pMesh : nullptr;
    }
} // namespace

eCCollisionShape_PS::eCCollisionShape_PS() = default;

eCCollisionShape_PS::eCCollisionShape_PS(eCCollisionShape_PS const & a_Source) : eCCollisionShapeBase_PS()
{
    CopyFrom(a_Source, TSFalse);
}

eCCollisionShape_PS & eCCollisionShape_PS::operator=(eCCollisionShape_PS const & a_Source)
{
    if (this != &a_Source)
        CopyMembers(a_Source);
    return *this;
}

eCCollisionShape_PS::~eCCollisionShape_PS()
{
    m_strTouchingBone.Clear();
    m_arrTouchingShapes.RemoveAll();
    m_arrShapes.RemoveAll();
}

// The shape pointers are copied, not the shapes, so both sets refer to the same objects
// afterwards; OnCopyFrom makes clones instead. m_pLockedMesh and m_u8SwitchesMissed stay out: the
// lock belongs to the set that took it, and the missed switches to that set's physic object.
void eCCollisionShape_PS::CopyMembers(eCCollisionShape_PS const & a_Source)
{
    m_enuGroup             = a_Source.m_enuGroup;
    m_enuRange             = a_Source.m_enuRange;
    m_bDisableCollision    = a_Source.m_bDisableCollision;
    m_bDisableResponse     = a_Source.m_bDisableResponse;
    m_bIgnoredByTraceRay   = a_Source.m_bIgnoredByTraceRay;
    m_bIsUnique            = a_Source.m_bIsUnique;
    m_bIsClimbable         = a_Source.m_bIsClimbable;
    m_bHitByProjectile     = a_Source.m_bHitByProjectile;
    m_arrShapes            = a_Source.m_arrShapes;
    m_arrTouchingShapes    = a_Source.m_arrTouchingShapes;
    m_bTouchingShapesDirty = a_Source.m_bTouchingShapesDirty;
    m_enuTouchType         = a_Source.m_enuTouchType;
    m_strTouchingBone      = a_Source.m_strTouchingBone;
}

// Empties both lists and the touch state. Group, range and the switches other than m_bIsClimbable
// keep their values.
void eCCollisionShape_PS::ClearMembers()
{
    m_arrShapes.RemoveAll();
    ClearTouchingShapes();
    m_enuTouchType = static_cast<eEPropertySetType>(0);
    m_strTouchingBone.Clear();
    m_bIsClimbable = false;
}

TSU16 eCCollisionShape_PS::GetVersion() const
{
    return ms_u16Version;
}

bEResult eCCollisionShape_PS::Create()
{
    eCCollisionShapeBase_PS::Create();
    return bEResult_Ok;
}

void eCCollisionShape_PS::Destroy()
{
    // Shapes can outlive this set, for example in the touching list of another entity. Their links
    // to the SDK shape and to this set are cut while the list still names them, so this has to
    // come before ClearMembers.
    for (eCCollisionShape * pShape : m_arrShapes)
        if (pShape)
        {
            pShape->SetProprietaryShape(nullptr);
            pShape->SetSourceShapePS(nullptr);
        }
    ClearMembers();
    // Covers a set that is destroyed while cached in; after a cache-out there is no lock left and
    // the call does nothing.
    UnlockCachedMesh();
    eCCollisionShapeBase_PS::Destroy();
}

void eCCollisionShape_PS::Invalidate()
{
    ClearMembers();
}

// The members are written directly and not through the setters, so no change notification and no
// physics command goes out for the defaults.
bEResult eCCollisionShape_PS::PostInitializeProperties()
{
    bEResult const enuResult = eCCollisionShapeBase_PS::PostInitializeProperties();
    m_enuGroup               = eECollisionGroup_Static;
    m_enuRange               = eEPhysicRangeType_ProcessingRange;
    m_bDisableCollision = m_bDisableResponse = m_bIgnoredByTraceRay = false;
    m_bIsUnique = m_bIsClimbable = m_bHitByProjectile = false;
    return enuResult;
}

// ---------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------

#define TS_COLLISIONSHAPEPS_SETTER(TYPE, NAME, MEMBER)                                                                 \
    void eCCollisionShape_PS::Set##NAME(TYPE const & a_Value)                                                          \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }
// Each setter writes its member between the enter and exit notifications, because the exit handler
// below reads the new value from the member. SetDisableCollision(true), for instance, passes the
// text "DisableCollision" to both.
TS_COLLISIONSHAPEPS_SETTER(bTPropertyContainer<eECollisionGroup>, Group, m_enuGroup)
TS_COLLISIONSHAPEPS_SETTER(bTPropertyContainer<eEPhysicRangeType>, Range, m_enuRange)
TS_COLLISIONSHAPEPS_SETTER(bool, DisableCollision, m_bDisableCollision)
TS_COLLISIONSHAPEPS_SETTER(bool, DisableResponse, m_bDisableResponse)
TS_COLLISIONSHAPEPS_SETTER(bool, IgnoredByTraceRay, m_bIgnoredByTraceRay)
TS_COLLISIONSHAPEPS_SETTER(bool, IsUnique, m_bIsUnique)
TS_COLLISIONSHAPEPS_SETTER(bool, IsClimbable, m_bIsClimbable)
TS_COLLISIONSHAPEPS_SETTER(bool, HitByProjectile, m_bHitByProjectile)
#undef TS_COLLISIONSHAPEPS_SETTER

namespace
{
    // Switches the collision of an animated skeleton. While it is null, the DisableCollision
    // branch leaves that step out.
    eCCollisionShape_PS::FEnableSkeletonCollision s_pEnableSkeletonCollision = nullptr;

    // The switches whose commands an entity outside the processing range
    // loses to the default buffer.
    enum : TSU8
    {
        // One bit per switch, so several can wait together in m_u8SwitchesMissed: a missed
        // collision switch and a missed group give 1 | 8 = 9.
        Switch_Collision = 1,
        Switch_Response  = 2,
        Switch_TraceRay  = 4,
        Switch_Group     = 8
    };
} // namespace

void eCCollisionShape_PS::SetEnableSkeletonCollisionHook(FEnableSkeletonCollision a_pHook)
{
    s_pEnableSkeletonCollision = a_pHook;
}

// Turns a changed property into a command for the physic object. Values from a stream, and changes
// made without an entity, return early and reach neither the buffer nor the base class.
TSBool eCCollisionShape_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    if (a_bFromStream || !pEntity || !a_pcName)
        return TSTrue;
    bCString const              strName(a_pcName);
    eCPhysicObjectStateBuffer & Buffer = eCPhysicObjectStateBuffer::GetBuffer(*pEntity);
    // Outside the processing range the buffer drops the command; a physic
    // object kept there (world or visibility range) is not built anew when
    // the entity comes near, so the switch waits for the entering.
    TSBool const bMissed = pEntity->GetPhysicObject() && !pEntity->IsInProcessingRange();
    // Notes which switch was missed, not its value. SendSwitches reads the member later, so a
    // switch turned on and off again outside the range costs one bit and sends the final state.
    auto const   Miss    = [&](TSU8 a_u8Switch)
    {
        if (bMissed)
            m_u8SwitchesMissed |= a_u8Switch;
    };
    if (strName == "IgnoredByTraceRay")
    {
        if (m_bIgnoredByTraceRay)
            Buffer.AddActorFlag(eEPhysicObjectFlag_IgnoredByTraceRay);
        else
            Buffer.RemoveActorFlag(eEPhysicObjectFlag_IgnoredByTraceRay);
        Miss(Switch_TraceRay);
    }
    else if (strName == "DisableCollision")
    {
        eCEntityPropertySet * const pAnimation = pEntity->GetPropertySet(eEPropertySetType_Animation);
        // The property says "disable" while the hook and the buffer say "enable", hence the
        // negation in both calls.
        if (pAnimation && s_pEnableSkeletonCollision)
            s_pEnableSkeletonCollision(*pAnimation, !m_bDisableCollision);
        Buffer.EnableCollisionDetection(!m_bDisableCollision);
        Miss(Switch_Collision);
        // Runs for enabling as well as disabling. The list starts empty again and OnPreTouch fills
        // it from the contacts that follow.
        ClearTouchingShapes();
    }
    else if (strName == "DisableResponse")
    {
        Buffer.EnableCollisionResponse(!m_bDisableResponse);
        Miss(Switch_Response);
    }
    else if (strName == "Group")
    {
        // Without a physic object there is nothing to regroup, so the command is held back; the
        // member already has the new group.
        if (pEntity->GetPhysicObject())
            Buffer.SetCollisionGroup(m_enuGroup);
        Miss(Switch_Group);
    }
    else if (strName == "Range")
    {
        // Changing the range never destroys a physic object.
        TSBool const bWanted =
            m_enuRange == eEPhysicRangeType_World || (m_enuRange == eEPhysicRangeType_VisibilityRange &&
                                                      pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32CachedIn));
        // World range wants an object at any time and visibility range only while the entity is
        // cached in. Switching to the processing range creates nothing here.
        if (!pEntity->GetPhysicObject() && bWanted)
            pEntity->CreatePhysicObject();
    }
    return eCCollisionShapeBase_PS::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

// ---------------------------------------------------------------------------
// The entity component
// ---------------------------------------------------------------------------

TSBool eCCollisionShape_PS::IsReferencedByTemplate() const
{
    // A unique set counts as the entity's own and not as one shared with its template.
    return !m_bIsUnique;
}

TSBool eCCollisionShape_PS::IsPhysicRelevant() const
{
    return TSTrue;
}

TSBool eCCollisionShape_PS::IsEditorRelevant() const
{
    return TSTrue;
}

TSBool eCCollisionShape_PS::IsTriggerable() const
{
    eCEntity const * const pEntity = GetEntity();
    return pEntity && HasTriggerableFlag(*pEntity);
}

eCEntityPropertySet::eEPSSaveGameRelevance eCCollisionShape_PS::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_Data;
}

// The order of the five fields is the format: ReadSaveGame reads them back in the same order. The
// group is cut to 16 bits. Range, IsUnique, IsClimbable and HitByProjectile are not part of a
// save.
bEResult eCCollisionShape_PS::WriteSaveGame(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u16Version);
    a_Stream.Write(static_cast<TSU16>(static_cast<TSI32>(m_enuGroup.GetValue()) & 0xFFFF));
    a_Stream.Write(m_bDisableCollision);
    a_Stream.Write(m_bDisableResponse);
    a_Stream.Write(m_bIgnoredByTraceRay);
    return bEResult_Ok;
}

// Everything is read into locals first, so a stream that ends early leaves the set as it was. The
// version is read to move past it; no branch depends on it.
bEResult eCCollisionShape_PS::ReadSaveGame(bCIStream & a_Stream)
{
    TSU16 u16Version        = 0;
    TSU16 u16Group          = 0;
    bool  bDisableCollision = false, bDisableResponse = false, bIgnored = false;
    a_Stream.Read(u16Version);
    a_Stream.Read(u16Group);
    a_Stream.Read(bDisableCollision);
    a_Stream.Read(bDisableResponse);
    a_Stream.Read(bIgnored);
    if (a_Stream.IsFailed())
        return bEResult_False;
    // A group the property does not offer keeps the current one.
    if (u16Group >= eECollisionGroup_Static && u16Group <= eECollisionGroup_CharacterTrigger)
        SetGroup(static_cast<eECollisionGroup>(u16Group));
    // A physic object built before the save was read (a world-range shape
    // is built with the world) still has the world's switches.
    TSU8 const u8Changed = (m_bDisableCollision != bDisableCollision ? Switch_Collision : 0) |
                           (m_bDisableResponse != bDisableResponse ? Switch_Response : 0) |
                           (m_bIgnoredByTraceRay != bIgnored ? Switch_TraceRay : 0);
    // Assigned directly, so no notification is sent; that is why the differences had to be
    // collected beforehand. If the collision and trace-ray switches differ, u8Changed is 1 | 4 = 5
    // and just those two are sent.
    m_bDisableCollision  = bDisableCollision;
    m_bDisableResponse   = bDisableResponse;
    m_bIgnoredByTraceRay = bIgnored;
    // Needs the new members in place, since it sends their values. Out of the processing range it
    // keeps the bits for the next entry.
    SendSwitches(u8Changed);
    return bEResult_Ok;
}

void eCCollisionShape_PS::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                          bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    for (eCCollisionShape * pShape : m_arrShapes)
        if (pShape)
            pShape->GetDependencies(a_arrResources, a_arrFiles, a_arrTemplates);
}

void eCCollisionShape_PS::OnTrigger(eCEntity *, eCEntity *) {}

void eCCollisionShape_PS::OnUntrigger(eCEntity *, eCEntity *) {}

// Works in two ways. An entity with a visual keeps the box it was given, widened by the shapes
// that ask to override it. One without a visual gets a box made from its shapes alone.
void eCCollisionShape_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    if (!pEntity || pEntity->HasVisual())
    {
        for (eCCollisionShape * pShape : m_arrShapes)
            if (pShape && pShape->GetOverrideEntityAABB())
                a_Box.Merge(pShape->GetOuterAABBLocal());
        return;
    }
    // Drops the incoming box so that it does not take part in the merge. With no shapes in the
    // list nothing is merged into it afterwards.
    a_Box.Invalidate();
    for (eCCollisionShape * pShape : m_arrShapes)
        if (pShape)
            a_Box.Merge(pShape->GetOuterAABBLocal());
    // The shape boxes are merged unscaled, so the entity's uniform scaling is applied once, to the
    // finished box.
    TSF32 const fScaling = pEntity->GetUniformScaling();
    if (fScaling != 1.0f)
        a_Box.Scale(fScaling);
}

void eCCollisionShape_PS::OnPostRead()
{
    eCCollisionShapeBase_PS::OnPostRead();
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    // A world-range object does not wait for the entity to be cached in or to enter the processing
    // range.
    if (m_enuRange == eEPhysicRangeType_World && pEntity)
        pEntity->CreatePhysicObject();
    eCEntity * const pOwner = GetEntity();
    if (!pOwner || !pOwner->GetPropertySet(eEPropertySetType_RigidBody) ||
        !pOwner->GetPropertySet(eEPropertySetType_Item))
        return;
    // An item that a rigid body moves collides as a dynamic body.
    for (TSI32 i = m_arrShapes.GetCount() - 1; i >= 0; --i)
    {
        eCCollisionShape * const pShape = m_arrShapes[i];
        if (!pShape)
            continue;
        // Only the unset choices are replaced: static becomes dynamic and no material becomes
        // wood. A shape with another group or material keeps it.
        if (pShape->GetGroup() == eEShapeGroup_Static)
            pShape->SetGroup(eEShapeGroup_Dynamic);
        if (pShape->GetMaterial() == eEShapeMaterial_None)
            pShape->SetMaterial(eEShapeMaterial_Wood);
        pShape->SetAdaptToAABB(false);
    }
}

// Refits the shapes that follow the entity's bounds whenever these change. The new size goes out
// as a buffer command and the shape object is not resized here.
void eCCollisionShape_PS::OnUpdatedWorldTreeBoundary()
{
    eCCollisionShapeBase_PS::OnUpdatedWorldTreeBoundary();
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    if (!pEntity)
        return;
    eCPhysicObjectStateBuffer & Buffer = eCPhysicObjectStateBuffer::GetBuffer(*pEntity);
    for (eCCollisionShape * pShape : m_arrShapes)
    {
        // A shape without an SDK shape has nothing to resize yet, and one with collision disabled
        // is left as it is.
        if (!pShape || pShape->GetShapeAABBAdaptMode() == eEShapeAABBAdapt_None || pShape->GetDisableCollision() ||
            !pShape->GetProprietaryShape())
            continue;
        bCBox Box;
        // The buffer takes a box in the entity's own space. The node boundary is already local,
        // while the tree boundary is in world space and has to go through the inverse world matrix
        // first.
        if (pShape->GetShapeAABBAdaptMode() == eEShapeAABBAdapt_LocalNode)
            Box = pEntity->GetLocalNodeBoundary();
        else
            Box = pEntity->GetWorldTreeBoundary().GetTransformed(pEntity->GetWorldMatrix().GetInverted());
        if (pShape->GetAdaptScale() != 1.0f)
            Box.Scale(pShape->GetAdaptScale());
        Buffer.SetShapeByLocalAABB(pShape, Box);
    }
}

// Looks at the first shape alone. AddShape gives all parts of one resource the same mesh name, so
// the first one stands for them.
eCCollisionMeshResource2 * eCCollisionShape_PS::FindFirstMesh() const
{
    if (m_arrShapes.GetCount() == 0 || !m_arrShapes[0] || !IsMeshKind(m_arrShapes[0]->GetShapeType()))
        return nullptr;
    return UsableCollisionMesh(m_arrShapes[0]->GetMeshResourceName());
}

// Clearing the pointer makes a second call do nothing, so Destroy after a cache-out cannot unlock
// the mesh twice.
void eCCollisionShape_PS::UnlockCachedMesh()
{
    if (m_pLockedMesh)
        m_pLockedMesh->Unlock();
    m_pLockedMesh = nullptr;
}

void eCCollisionShape_PS::OnCacheIn()
{
    eCCollisionShapeBase_PS::OnCacheIn();
    eCCollisionMeshResource2 * const pMesh = FindFirstMesh();
    if (m_arrShapes.GetCount() > 0 && m_arrShapes[0] && IsMeshKind(m_arrShapes[0]->GetShapeType()))
    {
        // Leaves the whole method: a mesh shape without a usable mesh also skips the creation of
        // the physic object below. Shapes of other kinds pass this block and get there.
        if (!pMesh)
            return;
        pMesh->RequestData(eEResourceLoadMode_Lazy);
        // One lock per cache-in, given back by the matching cache-out.
        if (!m_pLockedMesh)
        {
            // The locked mesh is remembered because the first shape may be another one by the time
            // of the cache-out. A repeated cache-in finds the pointer set and takes no second
            // lock.
            pMesh->Lock();
            m_pLockedMesh = pMesh;
        }
    }
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    if (m_enuRange == eEPhysicRangeType_VisibilityRange && pEntity)
        pEntity->CreatePhysicObject();
}

void eCCollisionShape_PS::OnCacheOut()
{
    eCCollisionShapeBase_PS::OnCacheOut();
    // Exactly the lock the cache-in took, whatever the list holds now.
    UnlockCachedMesh();
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    // The object is destroyed only if the processing range does not need it either. World-range
    // objects stay.
    if (pEntity && m_enuRange == eEPhysicRangeType_VisibilityRange && !pEntity->IsInProcessingRange())
        pEntity->DestroyPhysicObject();
}

void eCCollisionShape_PS::OnPrefetch(bCVector const & a_Position)
{
    eCCollisionShapeBase_PS::OnPrefetch(a_Position);
    // Goes through all mesh shapes, unlike OnCacheIn, which asks for the first one's mesh. The
    // load is lazy and takes no lock.
    for (eCCollisionShape * pShape : m_arrShapes)
        if (pShape && IsMeshKind(pShape->GetShapeType()))
            if (eCCollisionMeshResource2 * pMesh = UsableCollisionMesh(pShape->GetMeshResourceName()))
                pMesh->PrefetchData(0, nullptr, eEResourceLoadMode_Lazy);
}

// ---------------------------------------------------------------------------
// Adding shapes
// ---------------------------------------------------------------------------

eCPhysicObjectStateBuffer * eCCollisionShape_PS::GetBuffer()
{
    // Null when the set has no geometry entity. The callers then change the list alone and send no
    // command.
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    return pEntity ? &eCPhysicObjectStateBuffer::GetBuffer(*pEntity) : nullptr;
}

// The one place that joins the list and the buffer for a new shape. Callers set geometry, group
// and material beforehand, so that the shape is complete when the command goes out.
void eCCollisionShape_PS::AppendShape(eCCollisionShape * a_pShape)
{
    m_arrShapes.Add(a_pShape);
    if (eCPhysicObjectStateBuffer * pBuffer = GetBuffer())
        pBuffer->AddShape(a_pShape);
}

// The list takes a reference of its own, so the caller keeps the one it came with and has to
// release it itself.
bEResult eCCollisionShape_PS::AddShape(eCCollisionShape * a_pShape)
{
    if (!a_pShape)
        return bEResult_False;
    a_pShape->SetSourceShapePS(this);
    AppendShape(a_pShape);
    return bEResult_Ok;
}

bEResult eCCollisionShape_PS::SetShape(eCCollisionShape * a_pShape)
{
    // The old shapes go first, even if a_pShape is null and the call then fails. A caller passing
    // a shape taken from this list must hold its own reference, since the list may have the last
    // one.
    RemoveShapes();
    return AddShape(a_pShape);
}

bEResult eCCollisionShape_PS::SetShape(bCString const & a_strName, bool a_bConvex)
{
    // The old shapes are not brought back when the resource turns out to be missing; the list is
    // then empty and the result is False.
    RemoveShapes();
    return AddShape(a_strName, a_bConvex);
}

// a_vecSize is read according to the type: extent on all axes for a box, X as radius and Y as
// height for a capsule, X as radius for a sphere. So (10, 40, 0) makes a capsule of radius 10 and
// height 40. Mesh types ignore both size and centre.
bEResult eCCollisionShape_PS::AddShape(eECollisionShapeType a_enuType, eEShapeGroup a_enuGroup,
                                       bCVector const & a_vecCenter, bCVector const & a_vecSize)
{
    if (a_enuType == eECollisionShapeType_Point)
        return AddPointShape(a_enuGroup, a_vecCenter);
    // Refused before a shape is created, so there is nothing to release.
    if (a_enuType == eECollisionShapeType_Plane)
        return bEResult_False;
    eCCollisionShape * const pShape = NewShape();
    switch (a_enuType)
    {
    case eECollisionShapeType_TriMesh:
    case eECollisionShapeType_ConvexHull:
        // Starts with an empty mesh name and part 0; the mesh itself has to be named later.
        pShape->SetShape(bCString(), 0, a_enuType == eECollisionShapeType_ConvexHull);
        break;
    case eECollisionShapeType_Box:
    {
        bCMatrix3 matIdentity;
        matIdentity.SetIdentity();
        bCOrientedBox Box;
        // The geometry is built around the origin and the shape is then moved by SetCenter. The
        // capsule and the sphere are handled the same way.
        Box.SetCenter(bCVector(0.0f));
        Box.SetExtent(a_vecSize);
        Box.SetOrientation(matIdentity);
        pShape->SetShape(Box);
        pShape->SetCenter(a_vecCenter);
        break;
    }
    case eECollisionShapeType_Capsule:
    {
        bCCapsule Capsule;
        Capsule.SetHeight(a_vecSize.GetY());
        Capsule.SetRadius(a_vecSize.GetX());
        pShape->SetShape(Capsule);
        pShape->SetCenter(a_vecCenter);
        break;
    }
    case eECollisionShapeType_Sphere:
        pShape->SetShape(bCSphere(bCVector(0.0f), a_vecSize.GetX()));
        pShape->SetCenter(a_vecCenter);
        break;
    default:
        break;
    }
    pShape->SetGroup(a_enuGroup);
    AppendShape(pShape);
    // Gives back the reference from NewShape. From here on the list keeps the shape alive.
    pShape->ReleaseReference();
    return bEResult_Ok;
}

// The geometry of size 10 is a start value: with an adapt mode other than None,
// OnUpdatedWorldTreeBoundary fits the shape to the entity's bounds, times a_fAdaptScale. Mesh,
// plane and point types are refused before anything is created.
bEResult eCCollisionShape_PS::AddDynamicShape(eECollisionShapeType a_enuType, eEShapeGroup a_enuGroup,
                                              eEShapeAABBAdapt a_enuAdapt, TSF32 a_fAdaptScale)
{
    eCCollisionShape * pShape = nullptr;
    switch (a_enuType)
    {
    case eECollisionShapeType_Box:
    {
        bCMatrix3 matIdentity;
        matIdentity.SetIdentity();
        pShape = NewShape();
        pShape->SetShape(bCOrientedBox(bCBox(bCVector(0.0f), 10.0f), matIdentity));
        break;
    }
    case eECollisionShapeType_Capsule:
    {
        bCCapsule Capsule;
        Capsule.SetHeight(10.0f);
        Capsule.SetRadius(10.0f);
        pShape = NewShape();
        pShape->SetShape(Capsule);
        break;
    }
    case eECollisionShapeType_Sphere:
        pShape = NewShape();
        pShape->SetShape(bCSphere(bCVector(0.0f), 10.0f));
        break;
    // A shape without geometry is allowed here; it gets its group and adapt settings like the
    // others.
    case eECollisionShapeType_None:
        pShape = NewShape();
        break;
    default:
        return bEResult_False;
    }
    pShape->SetGroup(a_enuGroup);
    pShape->SetShapeAABBAdaptMode(a_enuAdapt);
    pShape->SetAdaptScale(a_fAdaptScale);
    AppendShape(pShape);
    pShape->ReleaseReference();
    return bEResult_Ok;
}

bEResult eCCollisionShape_PS::AddPointShape(eEShapeGroup a_enuGroup, bCVector const & a_vecPoint)
{
    eCCollisionShape * const pShape = NewShape();
    pShape->SetShape(a_vecPoint);
    pShape->SetGroup(a_enuGroup);
    // SweepPointShapes takes the position from the centre and not from the point geometry, so the
    // point is stored in both.
    pShape->SetCenter(a_vecPoint);
    // Point shapes never reach the physics scene: no buffer command.
    m_arrShapes.Add(pShape);
    // Gives the first sweep a start at the entity instead of whatever position a new shape holds.
    if (eCGeometryEntity * pEntity = GetGeometryEntity())
        pShape->SetLastPosition(pEntity->GetWorldPosition());
    pShape->ReleaseReference();
    return bEResult_Ok;
}

// Takes two kinds of resource: a tree hands out its own collision objects, a collision mesh gives
// one shape per part. Any other kind, or a missing or failed resource, adds nothing and returns
// False.
bEResult eCCollisionShape_PS::AddShape(bCString const & a_strResource, bool a_bConvex)
{
    eCResource2 * const pResource = eCResource2::GetResource(a_strResource);
    if (!pResource || pResource->GetResourceState() == eEResourceState_Failed)
        return bEResult_False;
    if (eCSpeedTreeResource2 * pTree = pResource->QuerySpeedTree())
    {
        pTree->RequestData(eEResourceLoadMode_Direct);
        return AddShapesFromSpeedTreeResource(pTree) ? bEResult_Ok : bEResult_False;
    }
    eCCollisionMeshResource2 * const pMesh = pResource->QueryCollisionMesh();
    if (!pMesh)
        return bEResult_False;
    // The load has to be a direct one, because the number of parts and their boxes are read in the
    // very next steps.
    pMesh->RequestData(eEResourceLoadMode_Direct);
    // One shape per indexed part of the mesh (its sub-boundary).
    TSI32 const iParts = pMesh->GetSubBoundaries().GetCount();
    // A part index is stored in 16 bits. The bound stops after part 65535; without it part 65536
    // would wrap to 0 and repeat the first one. A mesh with no parts adds nothing and still
    // returns Ok.
    for (TSI32 i = 0; i < iParts && i <= 0xFFFF; ++i)
    {
        TSU16 const        u16Index = static_cast<TSU16>(i);
        eCCollisionShape * pShape   = NewShape();
        pShape->SetShape(a_strResource, u16Index, a_bConvex);
        pShape->SetSourceShapePS(this);
        // Filled with the shape's own box first, so there is a value to store if the mesh leaves
        // it untouched for this part.
        bCBox Box = pShape->GetOuterAABBLocal();
        pMesh->GetIndexedBoundary(Box, u16Index);
        pShape->SetShapeAABBLocal(Box);
        pShape->SetSkinWidth(0.0001f);
        pShape->SetGroup(eEShapeGroup_Static);
        eSPhysicMaterialInfos Material{};
        // Material and switches come from the mesh only where it has an entry for the part.
        // Otherwise the shape keeps the values it was created with.
        if (pMesh->GetIndexedMaterial(Material, u16Index))
        {
            pShape->SetMaterial(static_cast<eEShapeMaterial>(Material.GetMaterial()));
            pShape->SetDisableCollision(Material.IsCollisionDisabled());
            pShape->SetDisableResponse(Material.IsResponseDisabled());
            pShape->SetIgnoredByTraceRay(Material.IsIgnoredByTraceRay());
        }
        AppendShape(pShape);
        pShape->ReleaseReference();
    }
    return bEResult_Ok;
}

// False means there is no entity or no tree set on it. Once a tree set is found the result is
// True, even if no shape could be added.
TSBool eCCollisionShape_PS::AddShapesFromSpeedTreePS()
{
    eCEntity * const pEntity = GetEntity();
    if (!pEntity)
        return TSFalse;
    eCEntityPropertySet * const pTreeSet = pEntity->GetPropertySet(eEPropertySetType_SpeedTree);
    if (!pTreeSet)
        return TSFalse;
    bCString                         strPath;
    // The path is read by property name and as text, so this code does not depend on the class of
    // the tree set.
    bCPropertyTypeBase const * const pTemplate =
        pTreeSet->GetObjectType()->FindPropertyTemplate(bCString("ResourceFilePath"));
    if (pTemplate)
        pTemplate->GetValueAsText(pTreeSet, strPath);
    // A missing resource, or one that is no tree, adds nothing.
    eCSpeedTreeResource2 * const pTree = strPath.IsEmpty() ? nullptr : eCResource2::GetSpeedTree(strPath);
    if (!pTree)
        return TSTrue;
    if (pTree->GetResourceState() != eEResourceState_Failed)
        pTree->RequestData(eEResourceLoadMode_Direct);
    AddShapesFromSpeedTreeResource(pTree);
    return TSTrue;
}

TSBool eCCollisionShape_PS::AddShapesFromSpeedTreeResource(eCSpeedTreeResource2 * a_pTree)
{
    // One shape per collision object the tree kit keeps with the model; an
    // object whose dimensions make no shape is passed over.
    if (!a_pTree || !a_pTree->GetSpeedTreeWrapper())
        return TSFalse;
    TSI32 const iCount = a_pTree->GetCollisionShapeCount();
    for (TSI32 i = 0; i < iCount; ++i)
    {
        // Comes with a reference for the caller, released below after the list has taken its own.
        eCCollisionShape * const pShape = a_pTree->CreateCollisionShape(i);
        if (!pShape)
            continue;
        pShape->SetSourceShapePS(this);
        AppendShape(pShape);
        pShape->ReleaseReference();
    }
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Removing shapes, groups
// ---------------------------------------------------------------------------

void eCCollisionShape_PS::UnlinkShape(eCCollisionShape & a_Shape)
{
    // The link runs both ways. The SDK shape can live on until the buffer command is carried out,
    // and its userData must not lead back to a shape that has already left the list.
    if (NxShape * pSDKShape = a_Shape.GetProprietaryShape())
        pSDKShape->userData = nullptr;
    a_Shape.SetProprietaryShape(nullptr);
}

void eCCollisionShape_PS::RemoveShapes()
{
    // Unlinked while the list still holds them; after RemoveAll some of the shapes may no longer
    // exist.
    for (eCCollisionShape * pShape : m_arrShapes)
        if (pShape)
            UnlinkShape(*pShape);
    m_arrShapes.RemoveAll();
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    // With no physic object there are no SDK shapes to remove, so the buffer is not asked for at
    // all.
    if (pEntity && pEntity->GetPhysicObject())
        eCPhysicObjectStateBuffer::GetBuffer(*pEntity).RemoveShapes();
}

void eCCollisionShape_PS::RemoveShapes(eEShapeGroup a_enuGroup)
{
    // Undefined stands for no group here and removes nothing; the overload without an argument is
    // the one that empties the list.
    if (a_enuGroup == eEShapeGroup_Undefined)
        return;
    // Runs from the end because RemoveAt closes the gap. Taking out index 2 of 4 moves index 3
    // down to 2, which has been visited already.
    for (TSI32 i = m_arrShapes.GetCount() - 1; i >= 0; --i)
    {
        eCCollisionShape * const pShape = m_arrShapes[i];
        if (!pShape || pShape->GetGroup() != a_enuGroup)
            continue;
        UnlinkShape(*pShape);
        m_arrShapes.RemoveAt(i);
    }
    if (eCPhysicObjectStateBuffer * pBuffer = GetBuffer())
        pBuffer->RemoveShapes(a_enuGroup);
}

void eCCollisionShape_PS::RemoveShapes(eECollisionShapeType a_enuType)
{
    // None is refused like the undefined group above, so shapes made without geometry are not
    // removed by type.
    if (a_enuType == eECollisionShapeType_None)
        return;
    for (TSI32 i = m_arrShapes.GetCount() - 1; i >= 0; --i)
    {
        eCCollisionShape * const pShape = m_arrShapes[i];
        if (!pShape || pShape->GetShapeType() != a_enuType)
            continue;
        UnlinkShape(*pShape);
        m_arrShapes.RemoveAt(i);
    }
    if (eCPhysicObjectStateBuffer * pBuffer = GetBuffer())
        pBuffer->RemoveShapes(a_enuType);
}

void eCCollisionShape_PS::RemoveShape(eCCollisionShape * a_pShape)
{
    if (!a_pShape || m_arrShapes.GetCount() == 0)
        return;
    // The buffer finds the shape by its SDK pointer, which is cleared further down, so it has to
    // be saved before that.
    NxShape * pSDKShape = nullptr;
    for (TSI32 i = m_arrShapes.GetCount() - 1; i >= 0; --i)
        if (m_arrShapes[i] == a_pShape)
        {
            pSDKShape = a_pShape->GetProprietaryShape();
            if (pSDKShape)
                pSDKShape->userData = nullptr;
            break;
        }
    if (eCPhysicObjectStateBuffer * pBuffer = GetBuffer())
        pBuffer->RemoveShape(pSDKShape);
    // Held for the removal: the list may hold the last reference.
    a_pShape->AddReference();
    a_pShape->SetProprietaryShape(nullptr);
    // Takes out every entry of this shape, while the search above could stop at the first, as all
    // entries share one SDK shape.
    for (TSI32 i = m_arrShapes.GetCount() - 1; i >= 0; --i)
        if (m_arrShapes[i] == a_pShape)
            m_arrShapes.RemoveAt(i);
    a_pShape->ReleaseReference();
}

void eCCollisionShape_PS::RemoveShapeAt(int a_iIndex)
{
    if (a_iIndex < 0 || a_iIndex >= m_arrShapes.GetCount())
        return;
    eCCollisionShape * const pShape    = m_arrShapes[a_iIndex];
    // Read before RemoveAt, which may drop the last reference to the shape.
    NxShape * const          pSDKShape = pShape ? pShape->GetProprietaryShape() : nullptr;
    if (pSDKShape)
        pSDKShape->userData = nullptr;
    m_arrShapes.RemoveAt(a_iIndex);
    if (eCPhysicObjectStateBuffer * pBuffer = GetBuffer())
        pBuffer->RemoveShape(pSDKShape);
}

// Replaces the list and nothing else: no buffer command goes out and the shapes' source set stays
// as it is.
void eCCollisionShape_PS::SetShapes(bTRefPtrArray<eCCollisionShape *> const & a_arrShapes)
{
    m_arrShapes = a_arrShapes;
}

// Changes the groups kept in the shapes at once and sends the same change to the SDK shapes
// through the buffer. SetShapeGroupInternal is the direct counterpart for those.
void eCCollisionShape_PS::SetShapeGroup(eEShapeGroup a_enuFrom, eEShapeGroup a_enuTo)
{
    if (m_arrShapes.GetCount() == 0)
        return;
    for (eCCollisionShape * pShape : m_arrShapes)
        if (pShape && pShape->GetGroup() == a_enuFrom)
            pShape->SetGroup(a_enuTo);
    if (eCPhysicObjectStateBuffer * pBuffer = GetBuffer())
        pBuffer->SetShapeGroup(a_enuFrom, a_enuTo);
}

// Sets the flag on the shapes themselves and has the buffer do the same for the SDK side. a_iExtra
// is handed on untouched.
void eCCollisionShape_PS::EnableShapeGroupCollision(eEShapeGroup a_enuGroup, bool a_bEnable, TSI32 a_iExtra)
{
    for (eCCollisionShape * pShape : m_arrShapes)
        if (pShape && pShape->GetGroup() == a_enuGroup)
            pShape->SetDisableCollision(!a_bEnable);
    if (eCPhysicObjectStateBuffer * pBuffer = GetBuffer())
        pBuffer->EnableShapeCollision(a_enuGroup, a_bEnable, a_iExtra);
}

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

TSU32 eCCollisionShape_PS::GetNumShapes() const
{
    return static_cast<TSU32>(m_arrShapes.GetCount());
}

eCCollisionShape * eCCollisionShape_PS::GetShapeAtIndex(int a_iIndex) const
{
    // The cast also catches negative indices: -1 becomes 4294967295 and fails the comparison,
    // giving null.
    return static_cast<TSU32>(a_iIndex) < GetNumShapes() ? m_arrShapes[a_iIndex] : nullptr;
}

TSBool eCCollisionShape_PS::HasTriangleMesh() const
{
    for (TSI32 i = m_arrShapes.GetCount() - 1; i >= 0; --i)
        if (m_arrShapes[i] && m_arrShapes[i]->GetShapeType() == eECollisionShapeType_TriMesh)
            return TSTrue;
    return TSFalse;
}

TSBool eCCollisionShape_PS::HasConvexMesh() const
{
    for (TSI32 i = m_arrShapes.GetCount() - 1; i >= 0; --i)
        if (m_arrShapes[i] && m_arrShapes[i]->GetShapeType() == eECollisionShapeType_ConvexHull)
            return TSTrue;
    return TSFalse;
}

TSBool eCCollisionShape_PS::HasScalableMesh() const
{
    for (TSI32 i = m_arrShapes.GetCount() - 1; i >= 0; --i)
        if (m_arrShapes[i] && IsMeshKind(m_arrShapes[i]->GetShapeType()))
            return TSTrue;
    return TSFalse;
}

TSBool eCCollisionShape_PS::HasGroup(eEShapeGroup a_enuGroup) const
{
    for (TSI32 i = m_arrShapes.GetCount() - 1; i >= 0; --i)
        if (m_arrShapes[i] && m_arrShapes[i]->GetGroup() == a_enuGroup)
            return TSTrue;
    return TSFalse;
}

// An entity without a creator counts as climbable whatever the property says. The flag decides for
// the others, and when there is no entity.
TSBool eCCollisionShape_PS::IsClimbable() const
{
    eCEntity const * const pEntity = GetEntity();
    if (pEntity && !pEntity->GetCreator())
        return TSTrue;
    return m_bIsClimbable;
}

// Acts on the SDK shapes directly and leaves the shapes' own flags alone. Shapes that have no SDK
// shape yet are passed over.
void eCCollisionShape_PS::EnableShapeGroupCollisionInternal(eEShapeGroup a_enuGroup, bool a_bEnable, TSI32)
{
    for (eCCollisionShape * pShape : m_arrShapes)
        if (pShape && pShape->GetGroup() == a_enuGroup && pShape->GetProprietaryShape())
            pShape->GetProprietaryShape()->setFlag(NX_SF_DISABLE_COLLISION, !a_bEnable);
}

void eCCollisionShape_PS::SetShapeGroupInternal(eEShapeGroup a_enuFrom, eEShapeGroup a_enuTo)
{
    for (eCCollisionShape * pShape : m_arrShapes)
    {
        NxShape * const pSDK = pShape ? pShape->GetProprietaryShape() : nullptr;
        // The SDK shape's group is compared and not the shape's own: SetShapeGroup has already
        // given the shape its new group, so a test on that one would find no match.
        if (pSDK && pSDK->getGroup() == static_cast<NxCollisionGroup>(a_enuFrom))
            pSDK->setGroup(static_cast<NxCollisionGroup>(a_enuTo));
    }
}

// Tests boxes and spheres; shapes of other kinds are passed over. In the editor a routine of its
// own takes over, and it runs before the IgnoredByTraceRay test, so that switch does not reach
// this far there.
TSBool eCCollisionShape_PS::IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const &,
                                          eCCollisionDesc **      a_ppCollision) const
{
    if (!a_ppCollision)
        return TSFalse;
    *a_ppCollision = nullptr;
    if (eCRuntimeState::sIsEditorRunning())
        return IntersectsRayInEditor(a_Desc, a_ppCollision);
    if (m_bIgnoredByTraceRay)
        return TSFalse;
    constexpr TSU32            u32NearestHit = 2;
    eCPrimitiveCollisionDesc * pLast         = nullptr;
    for (eCCollisionShape const * pShape : m_arrShapes)
    {
        if (!pShape)
            continue;
        TSF32  fDistance = 0.0f;
        TSBool bHit      = TSFalse;
        if (pShape->GetShapeType() == eECollisionShapeType_Box)
        {
            // Into the box's own frame about its centre, where it spans
            // -extent to +extent (a rotation keeps distances along the ray).
            bCOrientedBox const & Box = pShape->GetBox();
            // Works on a copy, as the other shapes need the ray unchanged. For a box centred at
            // (100, 0, 0) with extent 10, a ray from the origin along X starts at (-100, 0, 0) in
            // the box's frame and meets it at distance 90.
            bCUnitedRay           Ray = a_Desc.m_LocalRay;
            Ray.SetOrigin(Ray.GetOrigin() - Box.GetCenter());
            Ray.InvTransform(Box.GetOrientation());
            bHit = bCBox(-Box.GetExtent(), Box.GetExtent()).Intersects(Ray, fDistance);
        }
        else if (pShape->GetShapeType() == eECollisionShapeType_Sphere)
            bHit = pShape->GetSphere().Intersects(a_Desc.m_LocalRay, fDistance);
        if (!bHit)
            continue;
        eCPrimitiveCollisionDesc * const pCollision = new eCPrimitiveCollisionDesc;
        pCollision->Create();
        bTValArray<TSF32> & arrDistances = pCollision->GetIntersectionDistances();
        if (a_Desc.m_HitMode == u32NearestHit)
            a_Desc.m_fMaxDistance = fDistance;
        arrDistances.Add(fDistance);
        // One description is handed out, so the one from an earlier shape is released when another
        // shape is hit. The caller receives the remaining reference and has to release it.
        if (pLast)
            pLast->ReleaseReference();
        pLast = pCollision;
    }
    *a_ppCollision = pLast;
    return pLast != nullptr;
}

// Stops at the first shape in list order that is hit, which need not be the nearest. It answers
// whether anything is hit at all.
TSBool eCCollisionShape_PS::TraceRayFirstHit(bCRay & a_Ray)
{
    for (eCCollisionShape * pShape : m_arrShapes)
        if (pShape && pShape->IntersectsRay(a_Ray))
            return TSTrue;
    return TSFalse;
}

// ---------------------------------------------------------------------------
// Copying and streaming
// ---------------------------------------------------------------------------

TSBool eCCollisionShape_PS::OnCopyFrom(bCObjectBase const & a_Source)
{
    // A source of another class has no shapes to give; that counts as success with nothing copied.
    if (!a_Source.IsKindOf(&eCCollisionShape_PS::GetThisType()))
        return TSTrue;
    auto const & Source = static_cast<eCCollisionShape_PS const &>(a_Source);
    for (eCCollisionShape const * pShape : Source.m_arrShapes)
    {
        if (!pShape)
            continue;
        // Clones each shape so that the two sets do not share objects, and points the clone at
        // this set. The clones are added behind whatever the list already holds, without a buffer
        // command.
        bCAccessorPropertyObject Clone   = bCAccessorPropertyObject(pShape).Clone();
        bCObjectBase * const     pObject = Clone.GetPropertyObject();
        if (!pObject || !pObject->IsKindOf(&eCCollisionShape::GetThisType()))
            continue;
        auto * const pCopy = static_cast<eCCollisionShape *>(pObject);
        pCopy->SetSourceShapePS(this);
        m_arrShapes.Add(pCopy);
    }
    return TSTrue;
}

// The number of records is written before the records, so both loops must use the same test. With
// five entries, one null and one lazily generated, the count is 3 and three records follow.
TSBool eCCollisionShape_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u16Version);
    TSU32 u32Count = 0;
    for (eCCollisionShape * pShape : m_arrShapes)
        if (pShape && !pShape->GetIsLazyGenerated())
            ++u32Count;
    a_Stream.Write(u32Count);
    for (eCCollisionShape * pShape : m_arrShapes)
        if (pShape && !pShape->GetIsLazyGenerated())
            bCAccessorPropertyObject(static_cast<bCObjectBase *>(pShape)).Write(a_Stream);
    return TSTrue;
}

namespace
{
    // Reads a count of records that the rest of the stream must be able to
    // hold; false when it cannot.
    TSBool ReadRecordCount(bCIStream & a_Stream, TSU32 & a_u32Count)
    {
        a_u32Count = 0;
        a_Stream.Read(a_u32Count);
        TSI64 const iRemaining = a_Stream.GetRemainingSize();
        // Guards against a damaged count before any record is read. With 30 bytes left at most 30
        // / 3 = 10 records can follow, so a count of 11 is refused. A negative remaining size
        // turns this limit off.
        return !a_Stream.IsFailed() && !(iRemaining >= 0 && a_u32Count > iRemaining / g_iMinShapeRecordSize);
    }
} // namespace

// Reads what OnWrite wrote, and older layouts too. A failure part way returns False and leaves the
// shapes read so far in the list.
TSBool eCCollisionShape_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    TSU32 u32Count = 0;
    if (a_Stream.IsFailed() || !ReadRecordCount(a_Stream, u32Count))
        return TSFalse;
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        bCAccessorPropertyObject Accessor;
        if (!Accessor.Read(a_Stream) || a_Stream.IsFailed())
            return TSFalse;
        bCObjectBase * const pObject = Accessor.GetPropertyObject();
        // Objects of other classes are skipped.
        if (!pObject || !pObject->IsKindOf(&eCCollisionShape::GetThisType()))
            continue;
        auto * const pShape = static_cast<eCCollisionShape *>(pObject);
        pShape->SetIsCachedIn(TSFalse);
        pShape->SetSourceShapePS(this);
        // Shapes from files before version 30 are dropped unless they are triangle meshes: a box
        // of version 29 goes, a triangle mesh of version 29 stays.
        TSBool const bOutdated =
            pShape->GetFileVersion() < 30 && pShape->GetShapeType() != eECollisionShapeType_TriMesh;
        if (bOutdated || pShape->GetIsLazyGenerated() || pShape->GetGroup() == eEShapeGroup_WeaponTrigger)
        {
            // The shape was linked to this set a few lines up. As it does not join the list, the
            // link is taken back.
            pShape->SetSourceShapePS(nullptr);
            continue;
        }
        m_arrShapes.Add(pShape);
    }
    // Versions up to 40 and from 63 on end here. For 41 to 62 the old list still has to be read
    // through, or whatever is read next from the stream would start in the middle of it.
    if (u16Version >= 63 || u16Version < 41)
        return TSTrue;
    // Versions 41 to 62 carry a list that is no longer used, and 62 a flag.
    TSU32 u32Legacy = 0;
    if (!ReadRecordCount(a_Stream, u32Legacy))
        return TSFalse;
    for (TSU32 i = 0; i < u32Legacy; ++i)
    {
        bCAccessorPropertyObject Discarded;
        if (!Discarded.Read(a_Stream) || a_Stream.IsFailed())
            return TSFalse;
    }
    if (u16Version == 62)
    {
        bool bDiscarded = false;
        a_Stream.Read(bDiscarded);
    }
    return !a_Stream.IsFailed();
}

// ---------------------------------------------------------------------------
// Touching
// ---------------------------------------------------------------------------

TSBool eCCollisionShape_PS::AddTouchingShape(eCCollisionShape * a_pShape)
{
    if (!a_pShape)
        return TSFalse;
    // A shape is listed once however often it is added; finding it there already is a success too.
    for (eCCollisionShape * pShape : m_arrTouchingShapes)
        if (pShape == a_pShape)
            return TSTrue;
    m_arrTouchingShapes.Add(a_pShape);
    return TSTrue;
}

void eCCollisionShape_PS::RemoveTouchingShape(eCCollisionShape * a_pShape)
{
    if (!a_pShape)
        return;
    ShrinkTouchingShapes();
    for (TSI32 i = m_arrTouchingShapes.GetCount() - 1; i >= 0; --i)
        if (m_arrTouchingShapes[i] == a_pShape)
            m_arrTouchingShapes.RemoveAt(i);
}

void eCCollisionShape_PS::ShrinkTouchingShapes()
{
    // The flag is set when OnPreTouch adds a shape, so calls without new touches in between skip
    // the scan. Shapes whose SDK shape is gone can no longer touch and are taken out.
    if (!m_bTouchingShapesDirty)
        return;
    for (TSI32 i = m_arrTouchingShapes.GetCount() - 1; i >= 0; --i)
        if (!m_arrTouchingShapes[i] || !m_arrTouchingShapes[i]->GetProprietaryShape())
            m_arrTouchingShapes.RemoveAt(i);
    m_bTouchingShapesDirty = TSFalse;
}

// Tidies the list before counting, which is why the const is cast away. GetTouchingShapeAtIndex
// does not tidy, so ask for the count first and then walk the indices.
TSU32 eCCollisionShape_PS::GetNumTouchingShapes() const
{
    const_cast<eCCollisionShape_PS *>(this)->ShrinkTouchingShapes();
    return static_cast<TSU32>(m_arrTouchingShapes.GetCount());
}

eCCollisionShape * eCCollisionShape_PS::GetTouchingShapeAtIndex(TSU32 a_uIndex) const
{
    return a_uIndex < static_cast<TSU32>(m_arrTouchingShapes.GetCount())
               ? m_arrTouchingShapes[static_cast<TSI32>(a_uIndex)]
               : nullptr;
}

NxShape * eCCollisionShape_PS::GetProprietaryTouchingShape(TSU32 a_uIndex) const
{
    eCCollisionShape * const pShape = GetTouchingShapeAtIndex(a_uIndex);
    return pShape ? pShape->GetProprietaryShape() : nullptr;
}

void eCCollisionShape_PS::ClearTouchingShapes()
{
    // An empty list has nothing to tidy, so the flag goes down with it.
    m_bTouchingShapesDirty = TSFalse;
    m_arrTouchingShapes.RemoveAll();
}

void eCCollisionShape_PS::OnPreTouch(eCEntity *, eCContactIterator & a_Contacts)
{
    // Kept for contacts of every type, though only those between collision shapes are listed
    // below.
    m_enuTouchType = a_Contacts.GetCollisionType();
    if (m_enuTouchType != eEPropertySetType_CollisionShape)
        return;
    eCEntity const * const pSelf = GetEntity();
    while (a_Contacts.GoNextShape())
    {
        eCCollisionShape * const pOther = a_Contacts.GetOtherShape(pSelf);
        if (pOther)
        {
            TSBool bListed = TSFalse;
            for (TSI32 i = m_arrTouchingShapes.GetCount() - 1; i >= 0 && !bListed; --i)
                bListed = m_arrTouchingShapes[i] == pOther;
            if (!bListed)
            {
                // Added once per shape even when several contacts name it. The flag makes the next
                // count or removal check the list for shapes that have left the physics scene.
                m_arrTouchingShapes.Add(pOther);
                m_bTouchingShapesDirty = TSTrue;
            }
        }
        // The loops have no body because the contact points are not needed here; they just move
        // the iterator on to the end of this shape pair.
        while (a_Contacts.GoNextPatch())
            while (a_Contacts.GoNextPoint())
            {
            }
    }
}

void eCCollisionShape_PS::OnPostTouch(eCEntity * a_pOther, eCContactIterator & a_Contacts)
{
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    if (a_Contacts.GetCollisionType() != eEPropertySetType_CollisionShape || !pEntity || !pEntity->GetPhysicObject())
        return;
    // A point shape is not part of the physics scene, so no end of touch will come from there. Its
    // touch skips the test and is ended below straight away.
    if (!a_Contacts.IsPointShape())
    {
        eCCollisionShape_PS const * const pOtherShapes = CollisionShapeOf(a_pOther);
        eECollisionGroup const            enuOther     = pOtherShapes
                                                             ? static_cast<eECollisionGroup>(pOtherShapes->GetGroup().GetValue())
                                                             : eECollisionGroup_Undefined;
        eECollisionGroup const            enuOwn       = static_cast<eECollisionGroup>(m_enuGroup.GetValue());
        eCPhysicsScene * const            pScene       = eCPhysicsScene::GetInstance();
        // Without a scene the flags are 0, and the touch is ended at once like one whose end is
        // not reported.
        TSU32 const u32Flag = pScene ? pScene->GetCollisionGroupsNotifyFlags(enuOwn, enuOther) : 0;
        // The scene reports the end of this touch later.
        if (u32Flag & ms_u32NotifyOnEndTouch)
            return;
    }
    OnPreUntouch(a_pOther, a_Contacts);
    // Rewound so that whoever gets the iterator next starts from the first contact again.
    a_Contacts.ResetIterator();
}

void eCCollisionShape_PS::OnPreUntouch(eCEntity * a_pOther, eCContactIterator & a_Contacts)
{
    if (a_Contacts.GetCollisionType() != eEPropertySetType_CollisionShape)
        return;
    // Removes all shapes of the other entity at once, not just the one in contact, and clears out
    // null entries on the way.
    for (TSI32 i = m_arrTouchingShapes.GetCount() - 1; i >= 0; --i)
    {
        eCCollisionShape * const pShape = m_arrTouchingShapes[i];
        if (!pShape || pShape->GetEntity() == a_pOther)
            m_arrTouchingShapes.RemoveAt(i);
    }
}

void eCCollisionShape_PS::OnEnterProcessingRange()
{
    eCCollisionShapeBase_PS::OnEnterProcessingRange();
    // The bits are taken and cleared before sending, because SendSwitches sets them again if the
    // entity turns out not to be in range.
    TSU8 const u8Missed = m_u8SwitchesMissed;
    m_u8SwitchesMissed  = 0;
    SendSwitches(u8Missed);
}

// Sends the current member values for the switches named by the bits. Without a physic object the
// bits are dropped; with one outside the processing range they are kept for the next entry.
void eCCollisionShape_PS::SendSwitches(TSU8 a_u8Switches)
{
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    if (!a_u8Switches || !pEntity || !pEntity->GetPhysicObject())
        return;
    if (!pEntity->IsInProcessingRange())
    {
        m_u8SwitchesMissed |= a_u8Switches;
        return;
    }
    eCPhysicObjectStateBuffer & Buffer = eCPhysicObjectStateBuffer::GetBuffer(*pEntity);
    if (a_u8Switches & Switch_Collision)
        Buffer.EnableCollisionDetection(!m_bDisableCollision);
    if (a_u8Switches & Switch_Response)
        Buffer.EnableCollisionResponse(!m_bDisableResponse);
    if (a_u8Switches & Switch_TraceRay)
    {
        if (m_bIgnoredByTraceRay)
            Buffer.AddActorFlag(eEPhysicObjectFlag_IgnoredByTraceRay);
        else
            Buffer.RemoveActorFlag(eEPhysicObjectFlag_IgnoredByTraceRay);
    }
    if (a_u8Switches & Switch_Group)
        Buffer.SetCollisionGroup(m_enuGroup);
}

void eCCollisionShape_PS::OnExitProcessingRange()
{
    eCCollisionShapeBase_PS::OnExitProcessingRange();
    eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
    if (!pScene || !pScene->GetIsPhysicsEnabled())
        return;
    eCEntity * const                  pSelf = GetEntity();
    // Walks a copy holding its own references: an OnUntouch handler may change the touching list
    // or let go of a shape while the loop is running.
    bTRefPtrArray<eCCollisionShape *> arrTouching(m_arrTouchingShapes);
    for (eCCollisionShape * pShape : arrTouching)
    {
        eCDynamicEntity * const pOther = AsDynamic(pShape ? pShape->GetEntity() : nullptr);
        if (!pOther)
            continue;
        // Each handler gets an iterator of its own: one may rewind or walk it.
        eCContactIterator Invalid(g_InvalidContact);
        pOther->OnUntouch(pSelf, Invalid);
    }
    ClearTouchingShapes();
}

// ---------------------------------------------------------------------------
// Point-shape sweeps
// ---------------------------------------------------------------------------

void eCCollisionShape_PS::OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old)
{
    eCCollisionShapeBase_PS::OnUpdatedWorldMatrix(a_New, a_Old);
    // Entities in this group do no sweeping of their own. Their points' last positions are not
    // moved on either while they stay in it.
    if (m_enuGroup == eECollisionGroup_Item_World)
        return;
    // Sweeping can add touching shapes through the handlers, so the tidying comes after it.
    SweepPointShapes();
    ShrinkTouchingShapes();
}

void eCCollisionShape_PS::SendPointTouch(eCEntity * a_pHit, bCVector const & a_vecImpact)
{
    eCEntity * const       pSelf     = GetEntity();
    eCCollisionShape *     pHitShape = nullptr;
    eCPhysicsScene * const pScene    = eCPhysicsScene::GetInstance();
    // The hit shape is taken from the scene's query report, which holds the last trace. This has
    // to run right after the trace that found a_pHit, before another query replaces the report.
    if (pScene && pScene->GetQueryReport())
        pHitShape = pScene->GetQueryReport()->m_pShape;
    eCContactIterator Contacts(eEPropertySetType_CollisionShape, a_vecImpact, pHitShape);
    if (eCDynamicEntity * pOwn = AsDynamic(pSelf))
        if (HasTriggerableFlag(*pOwn))
            pOwn->OnTouch(a_pHit, Contacts);
    // The first handler may have walked the iterator to its end, so the second one needs it
    // rewound.
    Contacts.ResetIterator();
    if (eCDynamicEntity * pOther = AsDynamic(a_pHit))
        if (HasTriggerableFlag(*pOther))
            pOther->OnTouch(pSelf, Contacts);
}

// Finds what a moving point has passed through since the last update by tracing a ray from its old
// position to the new one. At most one entity is touched per point and update, with items tried
// before everything else.
void eCCollisionShape_PS::SweepPointShapes()
{
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    eCPhysicsScene * const   pScene  = eCPhysicsScene::GetInstance();
    if (!pEntity)
        return;
    // The count is read anew on each round because SendPointTouch runs handlers of other entities
    // in between.
    for (TSI32 i = 0; i < m_arrShapes.GetCount(); ++i)
    {
        eCCollisionShape * const pShape = m_arrShapes[i];
        if (!pShape || pShape->GetShapeType() != eECollisionShapeType_Point)
            continue;
        bCVector const & vecCenter = pShape->GetCenter();
        // A centre at zero is simply the entity's position, so the matrix product is saved.
        bCVector const   vecNow =
            vecCenter == bCVector(0.0f) ? pEntity->GetWorldPosition() : vecCenter * pEntity->GetWorldMatrix();
        bCVector       vecLast = pShape->GetLastPosition();
        bCVector const vecMove = vecNow - vecLast;
        // No movement means no ray, and GetNormalized below needs a vector with a length.
        if (vecMove == bCVector(0.0f))
            continue;
        // A weapon's point starts where it was; others start a little behind
        // so that a thin surface they already stand in is found.
        if (pShape->GetGroup() != eEShapeGroup_MeleeWeapon)
            vecLast -= vecMove.GetNormalized() * g_fSweepBackOff;
        if (pScene)
        {
            eCPhysicQueryReport const * const pReport = pScene->GetQueryReport();
            bCVector const                    vecRay  = vecNow - vecLast;
            eCGeometryEntity *                pHit    = nullptr;
            // Items are accepted only if their parent differs from this entity's, so things held
            // by the same owner do not touch each other. If this trace finds nothing acceptable,
            // the wider one runs, and it leaves out entities that have an NPC set.
            if (pScene->TraceRayNearestHit(vecLast, vecRay, pEntity, g_u32SweepItemFlags, pEntity,
                                           eEPropertySetType_Item, eEShapeGroup_Undefined) &&
                pReport && pReport->m_pEntity && pReport->m_pEntity->GetParent() != pEntity->GetParent())
                pHit = pReport->m_pEntity;
            else if (pScene->TraceRayNearestHit(vecLast, vecRay, pEntity, g_u32SweepWorldFlags, pEntity,
                                                static_cast<eEPropertySetType>(0), eEShapeGroup_Undefined) &&
                     pReport && pReport->m_pEntity && !pReport->m_pEntity->GetPropertySet(eEPropertySetType_NPC))
                pHit = pReport->m_pEntity;
            if (pHit)
                SendPointTouch(pHit, pReport->m_vecImpact);
        }
        // Moved on even when nothing was hit or no scene exists, so that the next sweep covers
        // only the new stretch.
        pShape->SetLastPosition(vecNow);
    }
}
