/*
 * Keeps the link between a component and its entity and supplies the default behaviour that
 * component classes override. SetEntity stores the plain back-pointer together with a bit telling
 * whether the entity is a template, and GetGeometryEntity and GetTemplateEntity rely on that bit.
 * A change of the pointer raises the global g_u32PropertySetChanges, so code that stores m_pEntity
 * must keep counting. Destroy detaches through SetEntity before it resets the rest. The stream
 * helpers let a derived class put its own version word ahead of the base's data.
 */
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_propertysetchanges.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCEntityPropertySet, bCObjectRefBase)

namespace
{
    constexpr TSU16 g_u16Version = 2;
} // namespace

eCEntityPropertySet::eCEntityPropertySet()
    : m_pEntity(nullptr), m_bRenderingEnabled(1), m_u32DecayState(eEDecayState_None), m_bTemplateAttached(0)
{
}

eCEntityPropertySet::eCEntityPropertySet(eCEntityPropertySet const & a_Source)
    : bCObjectRefBase(a_Source), m_pEntity(nullptr), m_bRenderingEnabled(1), m_u32DecayState(eEDecayState_None),
      m_bTemplateAttached(0)
{
    // Rendering and decay do not follow the source: they are no declared properties and OnCopyFrom
    // copies nothing. A copy of a set with rendering switched off has it on.
    CopyFrom(a_Source, TSFalse);
}

eCEntityPropertySet & eCEntityPropertySet::operator=(eCEntityPropertySet const & a_Source)
{
    if (this == &a_Source)
        return *this;
    bCObjectRefBase::operator=(a_Source);
    // The entity a set belongs to is part of what the count of set changes
    // tells (a kept answer of the set's entity).
    if (m_pEntity != a_Source.m_pEntity)
        ++g_u32PropertySetChanges;
    // Copies only the pointer; nothing here enters this set in the entity's component array.
    m_pEntity           = a_Source.m_pEntity;
    m_bRenderingEnabled = a_Source.m_bRenderingEnabled;
    m_u32DecayState     = a_Source.m_u32DecayState;
    m_bTemplateAttached = a_Source.m_bTemplateAttached;
    return *this;
}

// The set holds no reference to its entity, so there is none to give back.
eCEntityPropertySet::~eCEntityPropertySet() = default;

TSU16 eCEntityPropertySet::GetVersion() const
{
    return g_u16Version;
}

TSBool eCEntityPropertySet::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // Must return before the bool is read: older data ends after the version word, and a further
    // read would take bytes that belong to whatever follows.
    if (u16Version < 2)
    {
        m_bRenderingEnabled = 1;
        return !a_Stream.IsFailed();
    }
    // Read through a local, since a bit-field cannot be bound to a reference.
    bool bRendering = true;
    a_Stream.Read(bRendering);
    m_bRenderingEnabled = bRendering ? 1 : 0;
    return !a_Stream.IsFailed();
}

TSBool eCEntityPropertySet::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16Version);
    // The comparison turns the bit into a bool, the type OnRead reads back.
    a_Stream.Write(m_bRenderingEnabled != 0);
    return !a_Stream.IsWriteFailed();
}

TSBool eCEntityPropertySet::ReadOwnVersionAndBase(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // The class name in the call is essential. A plain OnRead would be dispatched to the derived
    // override, which calls this helper again without end.
    eCEntityPropertySet::OnRead(a_Stream);
    return TSTrue;
}

TSBool eCEntityPropertySet::WriteOwnVersionAndBase(bCOStream & a_Stream, TSU16 a_u16Version)
{
    // The order must match ReadOwnVersionAndBase. For eCEditorEntityPropertySet the stream gets 1,
    // then the base's 2, then the rendering bool.
    a_Stream.Write(a_u16Version);
    eCEntityPropertySet::OnWrite(a_Stream);
    return TSTrue;
}

bEResult eCEntityPropertySet::Create()
{
    return bCObjectRefBase::Create();
}

void eCEntityPropertySet::Destroy()
{
    // Goes through the virtual SetEntity, so that overriders can react to the detachment. It
    // clears the pointer, so the Invalidate that follows does not count the same change a second
    // time.
    SetEntity(nullptr);
    // Not virtual: this is the base's own Invalidate, even for a class such as
    // eCEditorEntityPropertySet that declares another of the same name.
    Invalidate();
    bCObjectRefBase::Destroy();
}

TSBool eCEntityPropertySet::OnCopyFrom(bCObjectBase const &)
{
    // True with nothing copied: entity, rendering, decay and template bit stay as they are in a
    // property copy. Only the assignment operator carries them over.
    return TSTrue;
}

eEPropertySetType eCEntityPropertySet::GetPropertySetType() const
{
    // Also the number of eEPropertySetType_PortalCell, so the number alone does not identify a
    // class.
    return eEPropertySetType_EntityPropertySet;
}

bCString const & eCEntityPropertySet::GetPropertySetClassName() const
{
    return GetClassName();
}

eCEntity * eCEntityPropertySet::GetEntity()
{
    return m_pEntity;
}

eCEntity const * eCEntityPropertySet::GetEntity() const
{
    return m_pEntity;
}

TSBool eCEntityPropertySet::CanBePaused() const
{
    return TSTrue;
}

TSBool eCEntityPropertySet::IsReferencedByTemplate() const
{
    return TSTrue;
}

TSBool eCEntityPropertySet::IsPersistable() const
{
    return TSTrue;
}

TSBool eCEntityPropertySet::IsCopyable() const
{
    return TSTrue;
}

TSBool eCEntityPropertySet::IsVisual() const
{
    return TSFalse;
}

TSBool eCEntityPropertySet::IsEntityListener() const
{
    return TSFalse;
}

TSBool eCEntityPropertySet::IsPhysicRelevant() const
{
    return TSFalse;
}

TSBool eCEntityPropertySet::IsEditorRelevant() const
{
    return TSTrue;
}

TSBool eCEntityPropertySet::IsTriggerable() const
{
    return TSFalse;
}

eCRenderContext * eCEntityPropertySet::CreateRenderContext()
{
    return nullptr;
}

TSBool eCEntityPropertySet::SupportsRenderDebugOutput() const
{
    return TSFalse;
}

bEResult eCEntityPropertySet::ReadSaveGame(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    // The word is consumed although its value is not used, to leave the stream behind what
    // WriteSaveGame wrote.
    a_Stream.Read(u16Version);
    return bEResult_Ok;
}

bEResult eCEntityPropertySet::WriteSaveGame(bCOStream & a_Stream)
{
    // GetVersion is virtual, so the word is the version of the actual class: 1 for
    // eCEditorEntityPropertySet, 2 for the base.
    a_Stream.Write(GetVersion());
    return bEResult_Ok;
}

eCEntityPropertySet::eEPSSaveGameRelevance eCEntityPropertySet::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_None;
}

void eCEntityPropertySet::OnSaveGameEntityPostRead() {}

void eCEntityPropertySet::GetDependencies(bTObjArray<bCString> &, bTObjArray<bCString> &,
                                          bTObjArray<eCTemplateEntityProxy> &)
{
}

eCEntityPropertySet * eCEntityPropertySet::Clone(eCEntity *) const
{
    // A new object of the same class with every declared property copied; it
    // comes with its creation reference, which is the caller's.
    bCObjectBase * pCopy = bCObjectBase::Clone();
    if (!pCopy)
        return nullptr;
    // Checked before the cast; on a mismatch the creation reference is released here, because the
    // caller gets null and could not do it.
    if (!pCopy->IsKindOf(&eCEntityPropertySet::GetThisType()))
    {
        pCopy->ReleaseReference();
        return nullptr;
    }
    return static_cast<eCEntityPropertySet *>(pCopy);
}

void eCEntityPropertySet::SetEntity(eCEntity * a_pEntity)
{
    // Setting the same entity again does not count as a change, but the template bit below is
    // still worked out anew.
    if (m_pEntity != a_pEntity)
        ++g_u32PropertySetChanges;
    m_pEntity           = a_pEntity;
    m_bTemplateAttached = (a_pEntity && a_pEntity->QueryTemplateEntity()) ? 1 : 0;
}

void eCEntityPropertySet::OnTrigger(eCEntity *, eCEntity *) {}

void eCEntityPropertySet::OnUntrigger(eCEntity *, eCEntity *) {}

void eCEntityPropertySet::OnTouch(eCEntity *, eCContactIterator &) {}

void eCEntityPropertySet::OnIntersect(eCEntity *, eCContactIterator &) {}

void eCEntityPropertySet::OnUntouch(eCEntity *, eCContactIterator &) {}

void eCEntityPropertySet::OnDamage(eCEntity *, eCEntity *, TSI32, TSI32, eCContactIterator &) {}

TSBool eCEntityPropertySet::IsClassProcessible() const
{
    return TSFalse;
}

TSBool eCEntityPropertySet::IsClassProcessingEnabled() const
{
    return TSFalse;
}

void eCEntityPropertySet::EnableClassProcessing(TSBool) {}

void eCEntityPropertySet::EnterProcessingRange()
{
    OnEnterProcessingRange();
}

void eCEntityPropertySet::ExitProcessingRange()
{
    OnExitProcessingRange();
}

void eCEntityPropertySet::OnEnterProcessingRange() {}

void eCEntityPropertySet::OnExitProcessingRange() {}

TSBool eCEntityPropertySet::IsAutoKillEnabled() const
{
    return TSFalse;
}

eEDecayState eCEntityPropertySet::GetDecayState()
{
    // The field is three bits wide and unsigned, and SetDecayState masks with 7, so the states 0
    // to 2 come back unchanged.
    return static_cast<eEDecayState>(m_u32DecayState);
}

void eCEntityPropertySet::Decay()
{
    SetDecayState(eEDecayState_Decayed);
}

void eCEntityPropertySet::OnRenderDebug() {}

void eCEntityPropertySet::RenderGizmo(eCCameraBase *, TSI32) {}

void eCEntityPropertySet::RenderAlphaGizmo(eCCameraBase *, TSI32) {}

TSBool eCEntityPropertySet::PickGizmo(eSRayIntersectionDesc &, eSGizmoPickInfo *, TSI32)
{
    return TSFalse;
}

TSBool eCEntityPropertySet::OnMoveGizmo(eSGizmoPickInfo const *, eCCameraBase *, bCPoint const &, TSF32, TSI32)
{
    return TSFalse;
}

void eCEntityPropertySet::GetBoundary(bCBox & a_Box, TSBool)
{
    // An invalid box says that the set has no extent, which differs from a valid box of zero
    // volume.
    a_Box.Invalidate();
}

void eCEntityPropertySet::OnProcess() {}

void eCEntityPropertySet::OnPostRead() {}

void eCEntityPropertySet::OnPostCopy(eCEntityPropertySet const &) {}

TSBool eCEntityPropertySet::IntersectsRay(eSRayIntersectionDesc &, bCMatrix const &,
                                          eCCollisionDesc ** a_ppCollision) const
{
    // The output is optional. Clearing it keeps a caller from taking an old pointer for the result
    // of this miss.
    if (a_ppCollision)
        *a_ppCollision = nullptr;
    return TSFalse;
}

TSBool eCEntityPropertySet::IntersectsVolume(bCVolume &, bCMatrix const &, bTValArray<bCTriangle> *, TSBool) const
{
    return TSFalse;
}

void eCEntityPropertySet::OnUpdateInternals() {}

void eCEntityPropertySet::OnUpdatedWorldMatrix(bCMatrix const &, bCMatrix const &) {}

void eCEntityPropertySet::OnUpdatedLocalMatrix() {}

void eCEntityPropertySet::OnUpdatedWorldTreeBoundary() {}

TSBool eCEntityPropertySet::OnListenEntityEvent(eSEntityListenerEvent const &)
{
    // False reports the event as not handled. A class that wants events overrides this together
    // with IsEntityListener, as eCArea_StringProperty_PS does.
    return TSFalse;
}

void eCEntityPropertySet::OnCacheIn() {}

void eCEntityPropertySet::OnCacheOut() {}

void eCEntityPropertySet::OnPrefetch(bCVector const &) {}

eCGeometryEntity * eCEntityPropertySet::GetGeometryEntity()
{
    // Checked: a set on an entity of another kind gets null, never a
    // reinterpreted pointer.
    if (m_bTemplateAttached || !m_pEntity)
        return nullptr;
    return m_pEntity->QueryGeometryEntity();
}

eCGeometryEntity const * eCEntityPropertySet::GetGeometryEntity() const
{
    // The cast only serves to share one implementation; the non-const version changes no member.
    return const_cast<eCEntityPropertySet *>(this)->GetGeometryEntity();
}

eCTemplateEntity * eCEntityPropertySet::GetTemplateEntity()
{
    // The opposite test to the one in GetGeometryEntity: for any state of the bit, at least one of
    // the two getters returns null.
    if (!m_bTemplateAttached || !m_pEntity)
        return nullptr;
    return m_pEntity->QueryTemplateEntity();
}

eCTemplateEntity const * eCEntityPropertySet::GetTemplateEntity() const
{
    return const_cast<eCEntityPropertySet *>(this)->GetTemplateEntity();
}

void eCEntityPropertySet::Invalidate()
{
    // Writes the fields directly instead of calling SetEntity, so overriders are not told, and the
    // change has to be counted here. A set that is already detached counts nothing.
    if (m_pEntity)
        ++g_u32PropertySetChanges;
    m_pEntity           = nullptr;
    m_u32DecayState     = eEDecayState_None;
    m_bTemplateAttached = 0;
    m_bRenderingEnabled = 1;
}
