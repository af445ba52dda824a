/*
 * Manages the property sets of an entity: an array sorted by type, with one counted reference per
 * set and a pointer from each set back to the entity. Lookups by type use an index map of array
 * positions, so a change of the types present has to end in a new map or none. Set changes also
 * send listener events, and several of them take a cached-in entity out of the cache first and put
 * it back afterwards. Kills, most flags and updates travel down through the child entities, while
 * boundaries are passed up to the parents.
 */
#include "engine/components/scene/entity/ts_entity.h"

#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/array/ts_refptrarray.h"
#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/editor/ts_gizmobase.h"
#include "engine/components/scene/entity/ts_gizmopickinfo.h"
#include "engine/components/scene/entity/ts_propertysetchanges.h"
#include "engine/components/scene/entity/ts_psmap.h"
#include "engine/components/scene/ts_sceneadmin.h"

namespace
{
    char const * const g_pcSource = "engine/components/scene/entity/ts_entity";

    // Gives null while there is no scene admin. Callers test for that and then carry on without
    // telling anyone, so entities can be killed and destroyed without a scene.
    eCEntityAdmin * GetEntityAdmin()
    {
        eCSceneAdmin * const pAdmin = eCSceneAdmin::GetInstance();
        return pAdmin ? &pAdmin->GetAccessToEntityAdmin() : nullptr;
    }

    // The property-set type each class reports, asked once per class: the
    // answer of a class never changes, and asking means making an instance.
    // -1 for a class that makes no property set.
    TSI32 GetClassPropertySetType(bCString const & a_strClassName)
    {
        // Made on first use and never destroyed, like the class registry it
        // indexes: an entity may ask during any library's shut-down.
        static auto * const              s_pTypes = new std::unordered_map<bCPropertyObjectTypeBase const *, TSI32>;
        auto &                           mapTypes = *s_pTypes;
        bCPropertyObjectTypeBase * const pType    = bCPropertyObjectTypeBase::FromName(a_strClassName);
        // An unknown name is not remembered, so a class that is registered later is still found by
        // the next call.
        if (!pType)
            return -1;
        auto const itFound = mapTypes.find(pType);
        if (itFound != mapTypes.end())
            return itFound->second;
        TSI32                iSetType = -1;
        // The type is a property of the instance, so one has to be made to ask it. It never leaves
        // this function and is discarded as soon as it has answered.
        bCObjectBase * const pObject  = pType->CreateNewObject();
        if (pObject)
        {
            if (pObject->IsKindOf(&eCEntityPropertySet::GetThisType()))
                iSetType = static_cast<eCEntityPropertySet *>(pObject)->GetPropertySetType();
            bCObjectBase::DiscardObject(pObject);
        }
        // The -1 of a class that makes no property set is stored too. Otherwise each lookup of
        // such a name would create and discard another object.
        mapTypes.emplace(pType, iSetType);
        return iSetType;
    }

    // Calls the function on every child that is an entity.
    template <typename FUNC> void ForEachChildEntity(eCNode & a_Node, FUNC && a_Func)
    {
        // The next neighbour is fetched after the function has run, so the function must not
        // unlink or free the child it is given. Child nodes that are not entities are skipped
        // together with everything below them.
        for (eCNode * pChild = a_Node.GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
            if (eCEntity * pEntity = pChild->QueryEntity())
                a_Func(*pEntity);
    }
} // namespace

// ---------------------------------------------------------------------------
// Construction and life
// ---------------------------------------------------------------------------

TSU32 g_u32PropertySetChanges = 0;

eCEntity::eCEntity() : m_pIndexMap(nullptr)
{
    m_DataChangedTimeStamp.Update();
}

// The node base is built by its default constructor and the source's content comes in through
// CopyFrom, as in the assignment. The map must be null before that call, because null stands for
// an entity without sets. During construction, virtual calls made by CopyFrom reach the versions
// of eCEntity and not those of a subclass.
eCEntity::eCEntity(eCEntity const & a_Source) : eCNode(), m_pIndexMap(nullptr)
{
    m_DataChangedTimeStamp.Update();
    CopyFrom(a_Source, TSFalse);
}

eCEntity & eCEntity::operator=(eCEntity const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

// After a Destroy the array is normally empty and the loop has nothing to do. No events are sent
// here. The pointer to the entity is cleared before the reference goes, because the release may
// free the set, and a set that others still hold must not point to a dead entity.
eCEntity::~eCEntity()
{
    // An entity freed without its Destroy still lets its sets go.
    for (TSI32 i = 0; i < m_arrPropertySets.GetCount(); ++i)
    {
        m_arrPropertySets[i]->SetEntity(nullptr);
        m_arrPropertySets[i]->ReleaseReference();
    }
    m_arrPropertySets.RemoveAll();
    ++g_u32PropertySetChanges;
}

TSU16 eCEntity::GetVersion() const
{
    return ms_u16Version;
}

bEResult eCEntity::Create()
{
    eCNode::Create();
    return bEResult_Ok;
}

// Tells the admin first, while the entity still has its sets and its place in the tree, and leaves
// the node part for last. The two state checks only report: if the error call returns, the
// destruction goes on.
void eCEntity::Destroy()
{
    if (eCEntityAdmin * pAdmin = GetEntityAdmin())
        pAdmin->NotifyDeleteEntities(this);
    char acText[512];
    if (IsCachedIn())
    {
        std::snprintf(acText, sizeof(acText), "eCEntity::DestroyEntity: %s is still cached in ! ", GetName().GetText());
        bCErrorAdmin::GetInstance().CallFatalError(acText, g_pcSource, __LINE__);
    }
    if (IsInProcessingRange())
    {
        std::snprintf(acText, sizeof(acText), "eCEntity::DestroyEntity: %s is still in processing range.",
                      GetName().GetText());
        bCErrorAdmin::GetInstance().CallFatalError(acText, g_pcSource, __LINE__);
    }
    // Has to run before Invalidate, which drops the index map without looking at the array and
    // would leave attached sets that no lookup by type finds.
    RemoveAllPropertySets();
    Invalidate();
    eCNode::Destroy();
}

// Puts the entity's own state back to its defaults. It does not release sets, so the array should
// be empty by now.
void eCEntity::Invalidate()
{
    // Only bits inside the defined mask are reset; all others survive. With a mask of 0x0F and a
    // default of 0x03, for example, 0xA8 would become 0xA3.
    m_Flags.m_u32Bits = (m_Flags.m_u32Bits & ~eSEntityFlags::ms_u32DefinedMask) | eSEntityFlags::ms_u32Default;
    m_pIndexMap       = nullptr;
    ++g_u32PropertySetChanges;
    m_DataChangedTimeStamp.Update();
}

// Only the entity it is called on is handed to the admin; its descendants are merely flagged. A
// second call does nothing, so an entity is not listed twice.
void eCEntity::Kill()
{
    if (IsKilled())
        return;
    // Must come before KillIntern, which sets the flag. KillIntern takes an entity that is already
    // flagged for one killed earlier and has it removed from the admin's list.
    if (eCEntityAdmin * pAdmin = GetEntityAdmin())
        pAdmin->AddKilledEntity(this);
    KillIntern();
}

// Flags the whole tree and leaves one entry for it. If a child was killed first and its parent
// later, the child's flag is already set, so its own entry is removed and the parent's stands for
// both. Entities below that child were flagged but not added by Kill, and the removal is called
// for them as well.
void eCEntity::KillIntern()
{
    // A descendant killed on its own earlier now goes with this tree.
    if (IsKilled())
        if (eCEntityAdmin * pAdmin = GetEntityAdmin())
            pAdmin->RemoveEarlyKilledEntity(this);
    m_Flags.Set(eSEntityFlags::ms_u32Killed, TSTrue);
    ForEachChildEntity(*this, [](eCEntity & a_Child) { a_Child.KillIntern(); });
}

// ---------------------------------------------------------------------------
// Identity and defaults
// ---------------------------------------------------------------------------

bCPropertyID const & eCEntity::GetID() const
{
    // A static object, because the method returns a reference that has to outlive the call. All
    // entities that keep this version share it.
    static bCPropertyID const s_InvalidID;
    return s_InvalidID;
}

bCString const & eCEntity::GetName() const
{
    // This class stores no name. Error texts in this file call GetName, so they show the shared
    // default unless a subclass supplies a name.
    return g_strDefault;
}

TSBool eCEntity::IsDummy() const
{
    return TSFalse;
}

void eCEntity::SetCreator(eCTemplateEntity *) {}

eCTemplateEntity const * eCEntity::GetCreator() const
{
    return nullptr;
}

TSBool eCEntity::IsAutoKillEnabled() const
{
    return TSFalse;
}

// The tree walks use this to tell entities from other nodes: they call it on each eCNode and skip
// those that answer null.
eCEntity * eCEntity::QueryEntity()
{
    return this;
}

// ---------------------------------------------------------------------------
// Flags
// ---------------------------------------------------------------------------

void eCEntity::Enable(TSBool a_bEnable)
{
    // The children's former state is not kept. Disabling a parent and enabling it again also
    // enables a child that had been disabled on its own before.
    m_Flags.Set(eSEntityFlags::ms_u32Enabled, a_bEnable);
    ForEachChildEntity(*this, [a_bEnable](eCEntity & a_Child) { a_Child.Enable(a_bEnable); });
}

void eCEntity::EnableRendering(TSBool a_bEnable)
{
    m_Flags.Set(eSEntityFlags::ms_u32RenderingEnabled, a_bEnable);
    ForEachChildEntity(*this, [a_bEnable](eCEntity & a_Child) { a_Child.EnableRendering(a_bEnable); });
}

void eCEntity::EnablePicking(TSBool a_bEnable, TSBool a_bRecursive)
{
    // Unlike Enable and EnableRendering, this reaches the children only on request. Once it does,
    // the whole tree below follows, as the recursion passes TSTrue.
    m_Flags.Set(eSEntityFlags::ms_u32PickingEnabled, a_bEnable);
    if (a_bRecursive)
        ForEachChildEntity(*this, [a_bEnable](eCEntity & a_Child) { a_Child.EnablePicking(a_bEnable, TSTrue); });
}

void eCEntity::Lock(TSBool a_bLock)
{
    // Applies to this entity alone; children keep their own lock.
    m_Flags.Set(eSEntityFlags::ms_u32Locked, a_bLock);
}

void eCEntity::SetTemporary()
{
    // There is no parameter to take the mark back, and children present at the time of the call
    // get it too. A child attached later does not get it from here.
    m_Flags.Set(eSEntityFlags::ms_u32Temporary, TSTrue);
    ForEachChildEntity(*this, [](eCEntity & a_Child) { a_Child.SetTemporary(); });
}

eCEntity::eEInsertType eCEntity::GetInsertType() const
{
    return static_cast<eEInsertType>((m_Flags.m_u32Bits & eSEntityFlags::ms_u32InsertTypeMask) >>
                                     eSEntityFlags::ms_u32InsertTypeShift);
}

// The type shares the flag word with the single-bit flags. The old value is cleared first, and the
// new one is masked after the shift so that a value too wide cannot spill into neighbouring flags.
// With a shift of 4 and a mask of 0x30, for example, 5 would become 0x50, be cut to 0x10 and read
// back as 1.
void eCEntity::SetInsertType(eEInsertType a_enuType)
{
    m_Flags.m_u32Bits =
        (m_Flags.m_u32Bits & ~eSEntityFlags::ms_u32InsertTypeMask) |
        ((static_cast<TSU32>(a_enuType) << eSEntityFlags::ms_u32InsertTypeShift) & eSEntityFlags::ms_u32InsertTypeMask);
}

// ---------------------------------------------------------------------------
// Property sets: lookups
// ---------------------------------------------------------------------------

eCEntityPropertySet * eCEntity::GetPropertySetAt(TSI32 a_iIndex)
{
    // Runs before the index is tested because it may change the array, and an index judged earlier
    // could then be wrong.
    OnReadContent();
    return IsValidPropertySetIndex(a_iIndex) ? m_arrPropertySets[a_iIndex] : nullptr;
}

eCEntityPropertySet const * eCEntity::GetPropertySetAt(TSI32 a_iIndex) const
{
    // The const versions share the code of the others. The cast is needed since OnReadContent is
    // not const, so even a lookup on a const entity may alter its content.
    return const_cast<eCEntity *>(this)->GetPropertySetAt(a_iIndex);
}

TSBool eCEntity::IsValidPropertySetIndex(TSI32 a_iIndex) const
{
    // Judges the index against the array as it stands and does not call OnReadContent. A caller
    // that needs the content has to ask for it first.
    return a_iIndex >= 0 && a_iIndex < m_arrPropertySets.GetCount();
}

eCEntityPropertySet * eCEntity::GetPropertySet(eEPropertySetType a_enuType)
{
    OnReadContent();
    return FindPropertySet(a_enuType);
}

eCEntityPropertySet const * eCEntity::GetPropertySet(eEPropertySetType a_enuType) const
{
    return const_cast<eCEntity *>(this)->GetPropertySet(a_enuType);
}

// Translates the class name into a type and returns the set of that type, whatever its class. If
// two classes report the same type, either name finds the attached set. RemovePropertySet by name,
// in contrast, compares the class names themselves.
eCEntityPropertySet * eCEntity::GetPropertySet(bCString const & a_strClassName)
{
    TSI32 const iType = GetClassPropertySetType(a_strClassName);
    return g_IsValidPropertySetType(iType) ? GetPropertySet(static_cast<eEPropertySetType>(iType)) : nullptr;
}

eCEntityPropertySet const * eCEntity::GetPropertySet(bCString const & a_strClassName) const
{
    return const_cast<eCEntity *>(this)->GetPropertySet(a_strClassName);
}

TSBool eCEntity::HasPropertySet(eEPropertySetType a_enuType) const
{
    const_cast<eCEntity *>(this)->OnReadContent();
    // A null map means there are no sets. The range is tested before the map is asked, so that
    // GetIndex is not called with a type it has no entry for.
    return m_pIndexMap && g_IsValidPropertySetType(a_enuType) &&
           m_pIndexMap->GetIndex(a_enuType) != eSPSIndexMap::ms_u8None;
}

TSBool eCEntity::HasPropertySet(bCString const & a_strClassName) const
{
    return GetPropertySet(a_strClassName) != nullptr;
}

// Answers for the type, not for the object: a set that is not attached gets the index of the
// attached set of its type. Callers that mean exactly this set have to compare the pointer, as
// RemovePropertySet does.
TSI32 eCEntity::GetPropertySetIndex(eCEntityPropertySet const * a_pSet) const
{
    const_cast<eCEntity *>(this)->OnReadContent();
    if (!a_pSet || !m_pIndexMap)
        return -1;
    TSI32 const iType = a_pSet->GetPropertySetType();
    if (!g_IsValidPropertySetType(iType))
        return -1;
    TSU8 const u8Index = m_pIndexMap->GetIndex(iType);
    // The map keeps positions as bytes and marks an absent type with a reserved value, which must
    // not escape as if it were an index.
    return u8Index == eSPSIndexMap::ms_u8None ? -1 : u8Index;
}

// One matching set is enough, and the search stops there. Without sets the answer is TSFalse.
// IsPhysicRelevant and IsTriggerable follow the same pattern with another question to each set.
TSBool eCEntity::HasVisual() const
{
    for (TSI32 i = GetPropertySetCount() - 1; i >= 0; --i)
        if (GetPropertySetAt(i) && GetPropertySetAt(i)->IsVisual())
            return TSTrue;
    return TSFalse;
}

TSBool eCEntity::IsPhysicRelevant() const
{
    for (TSI32 i = GetPropertySetCount() - 1; i >= 0; --i)
        if (GetPropertySetAt(i) && GetPropertySetAt(i)->IsPhysicRelevant())
            return TSTrue;
    return TSFalse;
}

TSBool eCEntity::IsTriggerable() const
{
    for (TSI32 i = GetPropertySetCount() - 1; i >= 0; --i)
        if (GetPropertySetAt(i) && GetPropertySetAt(i)->IsTriggerable())
            return TSTrue;
    return TSFalse;
}

// ---------------------------------------------------------------------------
// Property sets: changes
// ---------------------------------------------------------------------------

TSBool eCEntity::CheckPropertySetType(eCEntityPropertySet const & a_Set) const
{
    // The type serves as an index into the map and into the tables of SetPropertySets, so it has
    // to be tested before a set is attached.
    if (g_IsValidPropertySetType(a_Set.GetPropertySetType()))
        return TSTrue;
    char acText[512];
    std::snprintf(acText, sizeof(acText),
                  "eCEntity - propertyset %.200s reports the type %d, which lies outside 0 to %d: it is not attached "
                  "to entity %.200s",
                  a_Set.GetClassName().GetText(), static_cast<int>(a_Set.GetPropertySetType()),
                  static_cast<int>(eEPropertySetType_Count - 1), GetName().GetText());
    bCErrorAdmin::GetInstance().CallFaultError(acText, g_pcSource, __LINE__);
    return TSFalse;
}

// Also refuses a set that is attached to this very entity. Callers therefore deal with that case
// first: AddPropertySet stops at the taken type, SetPropertySet returns early for the same set,
// and SetPropertySets detaches the old sets beforehand.
TSBool eCEntity::CheckNotAttachedElsewhere(eCEntityPropertySet const & a_Set) const
{
    eCEntity const * const pOther = a_Set.GetEntity();
    if (!pOther)
        return TSTrue;
    char acText[1024];
    std::snprintf(acText, sizeof(acText),
                  "Propertyset: %s has already an entity attached: %s. Can't be added to entity: %s. Please remove "
                  "from other entity first.",
                  a_Set.GetClassName().GetText(), pOther->GetName().GetText(), GetName().GetText());
    bCErrorAdmin::GetInstance().CallFatalError(acText, g_pcSource, __LINE__);
    return TSFalse;
}

// Call it once the array is complete and sorted, since the map holds positions. The map belongs to
// eCPSMap: this class only points to it and drops the pointer without freeing it.
void eCEntity::UpdateIndexMap()
{
    m_pIndexMap = eCPSMap::GetInstance().GetIndexMap(m_arrPropertySets, GetName());
    ++g_u32PropertySetChanges;
}

void eCEntity::InsertSorted(eCEntityPropertySet * a_pSet)
{
    // The array is sorted: the set goes behind every set of a lower or the
    // same type, which is where a stable sort after appending puts it.
    TSI32 const iType  = a_pSet->GetPropertySetType();
    // Walks from the end towards the front. With types 2, 5 and 9 attached, a set of type 4 passes
    // 9 and 5 and lands at index 1.
    TSI32       iIndex = m_arrPropertySets.GetCount();
    while (iIndex > 0 && m_arrPropertySets[iIndex - 1]->GetPropertySetType() > iType)
        --iIndex;
    m_arrPropertySets.InsertAt(iIndex, a_pSet);
    // The array holds plain pointers and does not count by itself, so each insertion takes a
    // reference here and each removal gives one back.
    a_pSet->AddReference();
    UpdateIndexMap();
}

// TakeSet only ever sets the bit, so it has to be worked out anew after a removal. A bit left set
// merely costs a walk, as SendListenerEvent still asks each set; a missing bit would lose events.
void eCEntity::RecomputeListenerBit()
{
    TSBool bListener = TSFalse;
    for (TSI32 i = 0; i < m_arrPropertySets.GetCount() && !bListener; ++i)
        bListener = m_arrPropertySets[i]->IsEntityListener();
    m_Flags.Set(eSEntityFlags::ms_u32HasListeners, bListener);
}

// Does the part that is independent of the array. AttachNewSet calls it before the set is inserted
// and SetPropertySets after, so a set's SetEntity cannot count on finding itself through the
// entity.
void eCEntity::TakeSet(eCEntityPropertySet * a_pSet)
{
    if (a_pSet->IsEntityListener())
        m_Flags.Set(eSEntityFlags::ms_u32HasListeners, TSTrue);
    a_pSet->SetEntity(this);
}

void eCEntity::AttachNewSet(eCEntityPropertySet * a_pSet)
{
    TakeSet(a_pSet);
    InsertSorted(a_pSet);
    // Sent once the set is in the array and the map is up to date, so the new set hears of its own
    // arrival and listeners can already look it up.
    SendListenerEvent(eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_PropertySetAdded, a_pSet), TSTrue);
}

// Adds only where the type is still free; use SetPropertySet to replace. TSFalse means that no set
// was attached: null, a type out of range, a type already present, or a set that belongs to an
// entity.
TSBool eCEntity::AddPropertySet(eCEntityPropertySet * a_pSet)
{
    if (!a_pSet)
        return TSFalse;
    eEPropertySetType const enuType = a_pSet->GetPropertySetType();
    OnReadContent();
    if (!CheckPropertySetType(*a_pSet) || HasPropertySet(enuType))
        return TSFalse;
    if (!CheckNotAttachedElsewhere(*a_pSet))
        return TSFalse;
    // Remembered before OnCacheOut, which may change the answer. An entity that was not cached in
    // must not be cached in by the addition.
    TSBool const bCachedIn = IsCachedIn();
    if (bCachedIn)
        OnCacheOut();
    AttachNewSet(a_pSet);
    if (bCachedIn)
        OnCacheIn();
    return TSTrue;
}

// A shorter way in for a plain object: the class, the type range and a taken type are tested, and
// a failure is not returned. Whether the set belongs to another entity is not tested and the cache
// state is left alone, so both are up to the caller.
void eCEntity::AddPropertySetUnchecked(bCObjectBase * a_pObject)
{
    if (!a_pObject || !a_pObject->IsKindOf(&eCEntityPropertySet::GetThisType()))
        return;
    eCEntityPropertySet * const pSet = static_cast<eCEntityPropertySet *>(a_pObject);
    if (!CheckPropertySetType(*pSet) || HasPropertySet(pSet->GetPropertySetType()))
        return;
    AttachNewSet(pSet);
}

TSBool eCEntity::SetPropertySet(eCEntityPropertySet * a_pSet)
{
    if (!a_pSet || !CheckPropertySetType(*a_pSet))
        return TSFalse;
    eCEntityPropertySet * const pOld = GetPropertySet(a_pSet->GetPropertySetType());
    // Setting the attached set again succeeds without events and without a trip through the cache.
    if (pOld == a_pSet)
        return TSTrue;
    if (!CheckNotAttachedElsewhere(*a_pSet))
        return TSFalse;
    TSBool const bCachedIn = IsCachedIn();
    if (bCachedIn)
        OnCacheOut();
    // The new set gets its entity while the old one is still attached. The old set stays in the
    // array during the removal event, so it hears of its own removal.
    TakeSet(a_pSet);
    if (pOld)
    {
        SendListenerEvent(eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_PropertySetRemoved, pOld), TSTrue);
        pOld->SetEntity(nullptr);
        // The type is the same: the order and the index map stay. (A
        // listener that took the old set out already released it.)
        TSI32 const iIndex = m_arrPropertySets.Find(pOld);
        if (iIndex >= 0)
        {
            // The new reference is taken before the pointer enters the slot, and the old one is
            // given back only after the slot has been overwritten. The release may free the old
            // set, and the array must not point to it then.
            a_pSet->AddReference();
            m_arrPropertySets[iIndex] = a_pSet;
            // UpdateIndexMap is not needed for an exchange of the same type, so the counter it
            // would have raised is raised here by hand.
            ++g_u32PropertySetChanges;
            pOld->ReleaseReference();
        }
        else
            InsertSorted(a_pSet);
    }
    else
        InsertSorted(a_pSet);
    SendListenerEvent(eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_PropertySetAdded, a_pSet), TSTrue);
    if (bCachedIn)
        OnCacheIn();
    return TSTrue;
}

// Replaces all sets at once. Null entries, types out of range, sets attached elsewhere and second
// sets of a type are left out, yet the result is still TSTrue. An empty input leaves the entity
// without sets.
TSBool eCEntity::SetPropertySets(bTRefPtrArray<eCEntityPropertySet *> const & a_arrSets)
{
    TSBool const bCachedIn = IsCachedIn();
    if (bCachedIn)
        OnCacheOut();
    // Has to precede the checks below: a set in the input that this entity already held is
    // detached by it and can then be attached again.
    if (m_pIndexMap || m_arrPropertySets.GetCount())
        RemoveAllPropertySets();

    // The sets that can be attached, in input order: one per type, so the
    // list fits a type's worth of slots.
    eCEntityPropertySet * arrTaken[eEPropertySetType_Count];
    TSI32                 iTaken                                = 0;
    TSBool                arrTypeTaken[eEPropertySetType_Count] = {};
    // Sets given in the order of their types need no sort.
    TSI32  iLastType = -1;
    TSBool bInOrder  = TSTrue;
    for (TSI32 i = 0; i < a_arrSets.GetCount(); ++i)
    {
        eCEntityPropertySet * const pSet = a_arrSets[i];
        if (!pSet || !CheckPropertySetType(*pSet) || !CheckNotAttachedElsewhere(*pSet))
            continue;
        TSI32 const iType = pSet->GetPropertySetType();
        // The first set of a type wins. This test also keeps iTaken within arrTaken, which has one
        // slot per type.
        if (arrTypeTaken[iType])
        {
            char acText[512];
            std::snprintf(acText, sizeof(acText),
                          "eCEntity::SetPropertySets - a second propertyset of type %d (%.200s) is left out of "
                          "entity %.200s",
                          static_cast<int>(iType), pSet->GetClassName().GetText(), GetName().GetText());
            bCErrorAdmin::GetInstance().CallFaultError(acText, g_pcSource, __LINE__);
            continue;
        }
        arrTypeTaken[iType] = TSTrue;
        arrTaken[iTaken++]  = pSet;
        // Types 3, 5, 9 keep the flag. With 3, 9, 5 it falls at the 5 and cannot rise again. The
        // start value of -1 lets a first set of type 0 pass.
        bInOrder            = bInOrder && iType > iLastType;
        iLastType           = iType;
    }

    m_arrPropertySets.SetCountExact(iTaken);
    for (TSI32 i = 0; i < iTaken; ++i)
    {
        arrTaken[i]->AddReference();
        m_arrPropertySets[i] = arrTaken[i];
    }
    // Must happen before the map is fetched, because the map records the positions in the sorted
    // array.
    if (!bInOrder)
        SortPropertySets();
    UpdateIndexMap();
    // Events of earlier sets reach later ones before their SetEntity.
    for (TSI32 i = 0; i < iTaken; ++i)
    {
        eCEntityPropertySet * const pSet = arrTaken[i];
        // The events go out in input order, which need not be the order of the array. All the sets
        // taken are in place and in the map before the first of them.
        TakeSet(pSet);
        SendListenerEvent(eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_PropertySetAdded, pSet), TSTrue);
    }
    if (bCachedIn)
        OnCacheIn();
    return TSTrue;
}

TSBool eCEntity::RemovePropertySetAt(TSI32 a_iIndex)
{
    if (!IsValidPropertySetIndex(a_iIndex))
        return TSFalse;
    OnReadContent();
    // Tested again because OnReadContent may have changed the array since the first test.
    if (!IsValidPropertySetIndex(a_iIndex))
        return TSFalse;
    eCEntityPropertySet * const pSet      = m_arrPropertySets[a_iIndex];
    TSBool const                bCachedIn = IsCachedIn();
    if (bCachedIn)
        OnCacheOut();
    // The set is still attached and in the array during this event, so it is told too and can
    // still reach its entity.
    SendListenerEvent(eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_PropertySetRemoved, pSet), TSTrue);
    pSet->SetEntity(nullptr);
    // A listener may have changed the array: the set is looked up again.
    TSI32 const iIndex = m_arrPropertySets.Find(pSet);
    // If a listener removed the set already, its reference was released there and must not be
    // released a second time. The result is TSTrue in that case as well, since the set is gone.
    if (iIndex >= 0)
    {
        m_arrPropertySets.RemoveAt(iIndex);
        UpdateIndexMap();
        // The release comes last because it may free the set, by which time neither the array nor
        // the map refers to it.
        pSet->ReleaseReference();
    }
    if (bCachedIn)
        OnCacheIn();
    return TSTrue;
}

TSBool eCEntity::RemovePropertySet(eCEntityPropertySet * a_pSet)
{
    // Exactly this set: another object of an attached type, or a set that is
    // not attached, removes nothing.
    TSI32 const iIndex = GetPropertySetIndex(a_pSet);
    if (iIndex < 0 || m_arrPropertySets[iIndex] != a_pSet)
        return TSFalse;
    if (!RemovePropertySetAt(iIndex))
        return TSFalse;
    // RemovePropertySetAt does not do this itself, so a direct call to it can leave the listener
    // bit set.
    RecomputeListenerBit();
    return TSTrue;
}

TSBool eCEntity::RemovePropertySet(bCString const & a_strClassName)
{
    if (a_strClassName.IsEmpty())
        return TSFalse;
    // Goes from the back, so that of several sets with this class name the one with the highest
    // type is removed. The call removes one set at most.
    for (TSI32 i = GetPropertySetCount() - 1; i >= 0; --i)
    {
        eCEntityPropertySet * const pSet = GetPropertySetAt(i);
        if (pSet && pSet->GetClassName() == a_strClassName)
            return RemovePropertySet(pSet);
    }
    return TSFalse;
}

// Unlike the removal of a single set, this does not cache the entity back in afterwards. A caller
// that wants that, such as SetPropertySets, does it on its own.
void eCEntity::RemoveAllPropertySets()
{
    if (IsCachedIn())
        CacheOut();
    // Every set hears of every removal while all are still attached.
    for (TSI32 i = 0; i < m_arrPropertySets.GetCount(); ++i)
        SendListenerEvent(
            eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_PropertySetRemoved, m_arrPropertySets[i]), TSTrue);
    // The array is emptied in one step before any set is let go. Code that runs from SetEntity or
    // from a release then finds an entity without sets, not one that is half taken apart, and a
    // set it adds goes into a fresh array.
    eCEntityPropertySetArray arrSets;
    arrSets.Swap(m_arrPropertySets);
    m_Flags.Set(eSEntityFlags::ms_u32HasListeners, TSFalse);
    m_pIndexMap = nullptr;
    ++g_u32PropertySetChanges;
    for (TSI32 i = 0; i < arrSets.GetCount(); ++i)
    {
        arrSets[i]->SetEntity(nullptr);
        arrSets[i]->ReleaseReference();
    }
    // The block stays the entity's for the sets that follow (a record read
    // into the entity replaces them all), unless a set was added meanwhile.
    if (m_arrPropertySets.GetCapacity() == 0)
    {
        // The pointers in the block have been released, so the count must be 0 before the block
        // goes back to the entity.
        arrSets.SetCount(0);
        arrSets.Swap(m_arrPropertySets);
    }
}

// The sort passes the addresses of array slots, which hold pointers, hence the double indirection.
// A negative result puts the first set in front. Attached types lie in a checked range from 0 up,
// so the difference cannot overflow.
int eCEntity::ComparePropertySets(void const * a_pA, void const * a_pB)
{
    eCEntityPropertySet const * const pA = *static_cast<eCEntityPropertySet * const *>(a_pA);
    eCEntityPropertySet const * const pB = *static_cast<eCEntityPropertySet * const *>(a_pB);
    return static_cast<int>(pA->GetPropertySetType()) - static_cast<int>(pB->GetPropertySetType());
}

void eCEntity::SortPropertySets()
{
    g_ArrayInsertionSort(m_arrPropertySets.GetArray(), static_cast<unsigned int>(m_arrPropertySets.GetCount()),
                         sizeof(eCEntityPropertySet *), &eCEntity::ComparePropertySets, true);
}

// ---------------------------------------------------------------------------
// Listener events
// ---------------------------------------------------------------------------

void eCEntity::SendListenerEvent(eSEntityListenerEvent const & a_Event, TSBool a_bToAll)
{
    // The bit spares an entity without listeners the walk. Additions and removals of sets are sent
    // with a_bToAll and pass this test whatever the bit says.
    if (!a_bToAll && !m_Flags.Has(eSEntityFlags::ms_u32HasListeners))
        return;
    // By index, with the count read anew: a listener may change the array.
    for (TSI32 i = 0; i < m_arrPropertySets.GetCount(); ++i)
    {
        eCEntityPropertySet * const pSet = m_arrPropertySets[i];
        if (a_bToAll || pSet->IsEntityListener())
            pSet->OnListenEntityEvent(a_Event);
    }
}

void eCEntity::OnParentChanged(eCNode * a_pNewParent)
{
    // Changes in the tree interest only sets that declare themselves listeners, hence TSFalse here
    // and in the two methods that follow.
    SendListenerEvent(eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_ParentChanged, a_pNewParent), TSFalse);
}

void eCEntity::OnAttachChild(eCNode * a_pChild)
{
    SendListenerEvent(eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_ChildAttached, a_pChild), TSFalse);
}

void eCEntity::OnDetachChild(eCNode * a_pChild)
{
    SendListenerEvent(eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_ChildDetached, a_pChild), TSFalse);
}

// ---------------------------------------------------------------------------
// Updates and hooks of the subclasses
// ---------------------------------------------------------------------------

void eCEntity::PostRead(TSBool a_bRecursive)
{
    // An entity's own sets are finished before those of its children, so a child's hook may rely
    // on the parent's sets being done.
    for (TSI32 i = 0; i < m_arrPropertySets.GetCount(); ++i)
        m_arrPropertySets[i]->OnPostRead();
    if (a_bRecursive)
        ForEachChildEntity(*this, [](eCEntity & a_Child) { a_Child.PostRead(TSTrue); });
}

void eCEntity::UpdateAll(TSBool a_bRecursive)
{
    // The list is complete before the first update runs, so an update that changes the tree does
    // not disturb the walk. The entities in the list must stay alive until the end, because it
    // takes no references itself.
    bTPtrArray<eCEntity *> arrEntities;
    arrEntities.Add(this);
    if (a_bRecursive)
    {
        bTPtrArray<eCNode *> arrNodes;
        CollectChildrenRecursive(arrNodes);
        for (TSI32 i = 0; i < arrNodes.GetCount(); ++i)
            if (eCEntity * pEntity = arrNodes[i]->QueryEntity())
                arrEntities.Add(pEntity);
    }
    for (TSI32 i = 0; i < arrEntities.GetCount(); ++i)
    {
        eCEntity & Entity = *arrEntities[i];
        for (TSI32 j = 0; j < Entity.GetPropertySetCount(); ++j)
            if (eCEntityPropertySet * pSet = Entity.GetPropertySetAt(j))
                pSet->OnUpdateInternals();
        // Follows the updates of the entity's own sets, so that the boundary is worked out from
        // their new state.
        Entity.OnUpdateBoundary();
    }
    // The dependencies and the parents are handled once, after all the entities in the list. Doing
    // it per entity would climb the same chain of parents again and again.
    UpdateChildDependencies();
    if (HasParent())
        UpdateParentBoundaries();
}

// The small form of UpdateAll: the sets and children are not updated, only this entity's boundary
// and then those of its parents.
void eCEntity::UpdateBoundary()
{
    OnUpdateBoundary();
    if (HasParent())
        UpdateParentBoundaries();
}

void eCEntity::OnUpdateBoundary() {}

void eCEntity::Decay() {}

// Counterpart of OnCacheOut. Set changes on a cached-in entity call the two as a pair around the
// change, so a subclass has to be able to undo in one what it does in the other.
void eCEntity::OnCacheIn() {}

void eCEntity::OnCacheOut() {}

// Empty in this class, so the call in RemoveAllPropertySets has an effect only where a subclass
// does the work.
void eCEntity::CacheOut() {}

void eCEntity::EnterProcessingRange() {}

void eCEntity::ExitProcessingRange() {}

// Each child gets the same position, not one relative to its parent. The lambda may hold it by
// reference, as it runs only within this call.
void eCEntity::Prefetch(bCVector const & a_Position, TSBool a_bRecursive)
{
    for (TSI32 i = GetPropertySetCount() - 1; i >= 0; --i)
        if (eCEntityPropertySet * pSet = GetPropertySetAt(i))
            pSet->OnPrefetch(a_Position);
    if (a_bRecursive)
        ForEachChildEntity(*this, [&a_Position](eCEntity & a_Child) { a_Child.Prefetch(a_Position, TSTrue); });
}

// ---------------------------------------------------------------------------
// Gizmos
// ---------------------------------------------------------------------------

void eCEntity::RenderGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass)
{
    for (TSI32 i = 0; i < GetPropertySetCount(); ++i)
    {
        eCEntityPropertySet * const pSet = GetPropertySetAt(i);
        // The switch is kept per property-set type and asked before each call, so turning a gizmo
        // off hides it for all sets of that type. Drawing, picking and moving use the same test
        // and therefore agree.
        if (pSet && eCGizmoBase::IsGizmoForPropertySetEnabled(pSet->GetPropertySetType()))
            pSet->RenderGizmo(a_pCamera, a_iPass);
    }
}

void eCEntity::RenderAlphaGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass)
{
    for (TSI32 i = 0; i < GetPropertySetCount(); ++i)
    {
        eCEntityPropertySet * const pSet = GetPropertySetAt(i);
        if (pSet && eCGizmoBase::IsGizmoForPropertySetEnabled(pSet->GetPropertySetType()))
            pSet->RenderAlphaGizmo(a_pCamera, a_iPass);
    }
}

TSBool eCEntity::PickGizmo(eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo, TSI32 a_iPass)
{
    if (!a_pInfo)
        return TSFalse;
    TSBool bPicked = TSFalse;
    // Does not stop at the first hit: each further set works with a_Desc and a_pInfo as the sets
    // before it left them. The result tells whether at least one was hit.
    for (TSI32 i = 0; i < GetPropertySetCount(); ++i)
    {
        eCEntityPropertySet * const pSet = GetPropertySetAt(i);
        if (pSet && eCGizmoBase::IsGizmoForPropertySetEnabled(pSet->GetPropertySetType()) &&
            pSet->PickGizmo(a_Desc, a_pInfo, a_iPass))
            bPicked = TSTrue;
    }
    return bPicked;
}

TSBool eCEntity::OnMoveGizmo(eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera, bCPoint const & a_Mouse,
                             TSF32 a_fDelta, TSI32 a_iPass)
{
    // Only the entity named by the pick reacts, so the call may be offered to others without
    // effect. A type of 0 is refused before any lookup.
    if (!a_pInfo || a_pInfo->m_Entity.GetEntity() != this || a_pInfo->m_enuPropertySetType == 0)
        return TSFalse;
    eCEntityPropertySet * const pSet = GetPropertySet(a_pInfo->m_enuPropertySetType);
    // The set may have been removed, or its gizmo switched off, between the picking and the move,
    // so both are tested again.
    if (!pSet || !eCGizmoBase::IsGizmoForPropertySetEnabled(pSet->GetPropertySetType()))
        return TSFalse;
    return pSet->OnMoveGizmo(a_pInfo, a_pCamera, a_Mouse, a_fDelta, a_iPass);
}
