#ifndef TS_ENTITY_H_INCLUDED
#define TS_ENTITY_H_INCLUDED

// eCEntity: the thing of the world. An entity is a scene node that owns its
// components (property sets), sorted by property-set type, at most one per
// type, holding one reference on each; a set knows its entity by a plain
// back-pointer. A type is found through the entity's index map, shared by
// all entities with the same combination of types.
//
// Only subclasses are made (the geometry, dynamic and template entities).
// The entity class registers no class of its own: it reports the node's
// type and shows its flags, insert type, creator and components through 25
// indexed native properties.
//
// Changes of the set list reach every set as listener events (3 added, 4
// removed); changes of the tree reach the listening sets (0 parent changed,
// 1 child attached, 2 child detached). While the entity is cached in, every
// change of the set list is bracketed by OnCacheOut and OnCacheIn.
//
// The entity stream (OnWrite / OnRead), version 217, little-endian, bool one
// byte:
//   u16 217 | node part (u16 210) | bool enabled | bool rendering |
//   bool reserved (false) | bool local node boundary valid |
//   bool world node boundary valid | bool world tree boundary valid |
//   bool has listeners | bool picking | bool collision | u16 insert type |
//   bool locked | bool ignore processing range | u64 data-changed time |
//   bool force outdoor | bool save-game relevant | u32 count | records
// with one record per persistable set, in array order:
//   u16 set version | u16 1 | bool true | the set's object record | u32 0xDEADC0DE
// Versions 210 to 216 are read as well: 211 added the three boundary bools,
// 212 force outdoor, 216 save-game relevance, 217 gave the ignore-range bool
// its meaning; 210 to 213 carry a legacy bool after the boundaries, 210 to
// 212 one after locked, one after the ignore-range bool and two after the
// time. Flags an older stream lacks keep their values.
//
// Reading refuses data it cannot trust instead of guessing: a version
// outside 210 to 217, a count larger than the bytes left, a short stream or
// a record whose end marker is wrong fail with a fault report and the stream
// set failed; the caller drops the entity and goes on at its next size
// frame. Records of unknown classes are passed over, sets stored by a newer
// class version are dropped, and a second set of a type already read is
// dropped with a fault report.

#include <cstdint>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_datetime.h"
#include "engine/components/scene/core/ts_node.h"
#include "engine/components/scene/entity/ts_psmap.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"

class bCPropertyConverterPtr;
class bCPropertyID;
class bCVector;
class eCCameraBase;
class eCEmbeddedEntityNPAccess;
class eCTemplateEntity;
struct eSGizmoPickInfo;
struct eSPSIndexMap;
struct eSRayIntersectionDesc;
template <typename T> class bTRefPtrArray;
template <typename K, typename V> class bTValMap;

// The entity's flag word: bits 0 to 23 are defined; entity code never
// changes the others.
struct eSEntityFlags
{
    static constexpr TSU32 ms_u32Locked                 = 0x1;
    static constexpr TSU32 ms_u32RenderingEnabled       = 0x2;
    static constexpr TSU32 ms_u32Enabled                = 0x4;
    static constexpr TSU32 ms_u32Killed                 = 0x8;
    static constexpr TSU32 ms_u32InProcessingRange      = 0x10;
    static constexpr TSU32 ms_u32CachedIn               = 0x20;
    static constexpr TSU32 ms_u32HasListeners           = 0x40;
    static constexpr TSU32 ms_u32PickingEnabled         = 0x80;
    static constexpr TSU32 ms_u32CollisionEnabled       = 0x100;
    static constexpr TSU32 ms_u32IgnoreProcessingRange  = 0x200;
    static constexpr TSU32 ms_u32InsertTypeMask         = 0x3C00;
    static constexpr TSU32 ms_u32InsertTypeShift        = 10;
    static constexpr TSU32 ms_u32LocalNodeBoundaryValid = 0x4000;
    static constexpr TSU32 ms_u32WorldNodeBoundaryValid = 0x8000;
    static constexpr TSU32 ms_u32WorldTreeBoundaryValid = 0x10000;
    static constexpr TSU32 ms_u32Dynamic                = 0x20000;
    static constexpr TSU32 ms_u32ForceOutdoor           = 0x40000;
    static constexpr TSU32 ms_u32SaveGameRelevant       = 0x80000;
    static constexpr TSU32 ms_u32Temporary              = 0x100000;
    static constexpr TSU32 ms_u32Frozen                 = 0x200000;
    static constexpr TSU32 ms_u32Burned                 = 0x400000;
    static constexpr TSU32 ms_u32Highlighted            = 0x800000;
    // Bits 0 to 23.
    static constexpr TSU32 ms_u32DefinedMask = 0x00FFFFFF;
    // Enabled, picking, collision, save-game relevant.
    static constexpr TSU32 ms_u32Default = 0x00080184;

    TSU32 m_u32Bits = ms_u32Default;

    TSBool Has(TSU32 a_u32Mask) const { return (m_u32Bits & a_u32Mask) != 0; }
    void   Set(TSU32 a_u32Mask, TSBool a_bValue)
    {
        if (a_bValue)
            m_u32Bits |= a_u32Mask;
        else
            m_u32Bits &= ~a_u32Mask;
    }
};

// An event the entity sends to its property sets. The parameter is the
// node or set concerned (or 0); it holds a whole pointer.
struct eSEntityListenerEvent
{
    enum eEEvent : TSI32
    {
        eEEvent_ParentChanged      = 0,
        eEEvent_ChildAttached      = 1,
        eEEvent_ChildDetached      = 2,
        eEEvent_PropertySetAdded   = 3,
        eEEvent_PropertySetRemoved = 4,
        eEEvent_NameChanged        = 5,
        eEEvent_PortalRoomChanged  = 6
    };

    std::uintptr_t m_uParameter = 0;
    eEEvent        m_enuEvent   = eEEvent_ParentChanged;

    eSEntityListenerEvent() = default;
    eSEntityListenerEvent(eEEvent a_enuEvent, void const * a_pParameter)
        : m_uParameter(reinterpret_cast<std::uintptr_t>(a_pParameter)), m_enuEvent(a_enuEvent)
    {
    }
    template <typename T> T * GetParameter() const { return reinterpret_cast<T *>(m_uParameter); }
};

typedef bTValArray<eCEntityPropertySet *> eCEntityPropertySetArray;

class ENGINE_EXPORT eCEntity : public eCNode
{
public:
    // How an entity is placed in the editor; bits 10 to 13 of the flags.
    enum eEInsertType : TSI32
    {
        eEInsertType_None   = 0,
        eEInsertType_Floor  = 1,
        eEInsertType_Ground = 2,
        eEInsertType_Tree   = 3,
        eEInsertType_Wall   = 4,
        eEInsertType_Arrow  = 5,
        eEInsertType_Manual = 6
    };

    static constexpr TSU16 ms_u16Version           = 217;
    static constexpr TSU16 ms_u16OldestVersion     = 210;
    static constexpr TSU32 ms_u32EndMarker         = 0xDEADC0DE;
    static constexpr TSI32 ms_iNativePropertyCount = 25;

protected:
    // Default flags, no sets, no index map, the time now.
    eCEntity();
    // The same, then the source's data through CopyFrom (OnCopyFrom).
    eCEntity(eCEntity const & a_Source);
    eCEntity & operator=(eCEntity const & a_Source);

public:
    ~eCEntity() override;

public:
    TSU16 GetVersion() const override; // 217
    // The entity stream (see the top of this file). Both report whether they
    // succeeded.
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    // Tells the entity admin, checks that the entity is neither cached in
    // nor in processing range (fatal errors), removes every set, invalidates,
    // then the node's Destroy.
    void                   Destroy() override;
    TSBool                 OnCopyFrom(bCObjectBase const & a_Source) override;
    TSI32                  GetNativePropertyCount() const override; // 25
    bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex) override;

    eCEntity * QueryEntity() override;
    void       OnParentChanged(eCNode * a_pNewParent) override;
    void       OnAttachChild(eCNode * a_pChild) override;
    void       OnDetachChild(eCNode * a_pChild) override;

    // The shared invalid identifier / the shared default string here.
    virtual bCPropertyID const & GetID() const;
    // Bit 2, then Enable on every child entity.
    virtual void Enable(TSBool a_bEnable);
    // Bit 7; with a_bRecursive, EnablePicking(value, true) on every child.
    virtual void                     EnablePicking(TSBool a_bEnable, TSBool a_bRecursive);
    virtual TSBool                   IsDummy() const;                            // false
    virtual void                     SetCreator(eCTemplateEntity * a_pTemplate); // nothing here
    virtual eCTemplateEntity const * GetCreator() const;                         // null here
    virtual bCString const &         GetName() const;
    // False for null, for a type the entity has, and for a type outside the
    // index map; a set that belongs to another entity is a fatal error.
    virtual TSBool AddPropertySet(eCEntityPropertySet * a_pSet);
    // Replaces all sets at once, in input order; null elements, sets of a
    // type outside the index map and second sets of a type are left out.
    virtual TSBool SetPropertySets(bTRefPtrArray<eCEntityPropertySet *> const & a_arrSets);
    // Removes the last set (from the end of the array) of the class name;
    // false for an empty name and when no set has it.
    virtual TSBool                RemovePropertySet(bCString const & a_strClassName);
    virtual eCEntityPropertySet * GetPropertySet(eEPropertySetType a_enuType);
    virtual void                  Decay();
    virtual TSBool                IsAutoKillEnabled() const; // false
    virtual TSBool OnPatchWithTemplate(eCTemplateEntity const & a_Template, TSBool a_bForce, TSBool a_bFlag);
    virtual void   OnUpdateBoundary();
    virtual void   Prefetch(bCVector const & a_Position, TSBool a_bRecursive);
    virtual void   OnCacheIn();
    virtual void   OnCacheOut();
    virtual void   EnterProcessingRange();
    virtual void   ExitProcessingRange();
    virtual void   CacheOut();
    virtual void   RenderGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass);
    virtual void   RenderAlphaGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass);
    virtual TSBool PickGizmo(eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo, TSI32 a_iPass);
    virtual TSBool OnMoveGizmo(eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera, bCPoint const & a_Mouse,
                               TSF32 a_fDelta, TSI32 a_iPass);

public:
    // --- flags -----------------------------------------------------------------------------
    eSEntityFlags &       GetEntityFlags() { return m_Flags; }
    eSEntityFlags const & GetEntityFlags() const { return m_Flags; }
    bCDateTime const &    GetDataChangedTimeStamp() const { return m_DataChangedTimeStamp; }
    // Bit 1, then EnableRendering on every child entity.
    void EnableRendering(TSBool a_bEnable);
    // Bit 0 of this entity alone.
    void Lock(TSBool a_bLock);
    // Bit 20 on the entity and every descendant.
    void         SetTemporary();
    eEInsertType GetInsertType() const;
    void         SetInsertType(eEInsertType a_enuType);
    TSBool       IsSaveGameRelevant() const { return m_Flags.Has(eSEntityFlags::ms_u32SaveGameRelevant); }
    void   SetSaveGameRelevant(TSBool a_bRelevant) { m_Flags.Set(eSEntityFlags::ms_u32SaveGameRelevant, a_bRelevant); }
    TSBool IsEnabled() const { return m_Flags.Has(eSEntityFlags::ms_u32Enabled); }
    TSBool IsRenderingEnabled() const { return m_Flags.Has(eSEntityFlags::ms_u32RenderingEnabled); }
    TSBool IsPickingEnabled() const { return m_Flags.Has(eSEntityFlags::ms_u32PickingEnabled); }
    TSBool IsLocked() const { return m_Flags.Has(eSEntityFlags::ms_u32Locked); }
    TSBool IsKilled() const { return m_Flags.Has(eSEntityFlags::ms_u32Killed); }
    TSBool IsCachedIn() const { return m_Flags.Has(eSEntityFlags::ms_u32CachedIn); }
    TSBool IsInProcessingRange() const { return m_Flags.Has(eSEntityFlags::ms_u32InProcessingRange); }

    // --- property sets ---------------------------------------------------------------------
    TSI32 GetPropertySetCount() const { return m_arrPropertySets.GetCount(); }
    // Null outside 0 .. count - 1.
    eCEntityPropertySet *       GetPropertySetAt(TSI32 a_iIndex);
    eCEntityPropertySet const * GetPropertySetAt(TSI32 a_iIndex) const;
    TSBool                      IsValidPropertySetIndex(TSI32 a_iIndex) const;
    eCEntityPropertySet const * GetPropertySet(eEPropertySetType a_enuType) const;
    // The set of the type the named class reports; null for a class that is
    // unknown or makes no set. Two classes of one type are not told apart.
    eCEntityPropertySet *       GetPropertySet(bCString const & a_strClassName);
    eCEntityPropertySet const * GetPropertySet(bCString const & a_strClassName) const;
    TSBool                      HasPropertySet(eEPropertySetType a_enuType) const;
    TSBool                      HasPropertySet(bCString const & a_strClassName) const;
    // The array index of the entity's set of the argument's type, or -1.
    TSI32 GetPropertySetIndex(eCEntityPropertySet const * a_pSet) const;
    // Adds the set, or replaces the set of its type.
    TSBool SetPropertySet(eCEntityPropertySet * a_pSet);
    // False outside 0 .. count - 1.
    TSBool RemovePropertySetAt(TSI32 a_iIndex);
    // Removes exactly this set; false when it is not one of the entity's.
    TSBool RemovePropertySet(eCEntityPropertySet * a_pSet);
    // Full cache-out first when cached in (no cache-in follows).
    void RemoveAllPropertySets();
    // The editor set's add: a set of a type the entity lacks is attached
    // without the attached-elsewhere check and without the cache bracket.
    void AddPropertySetUnchecked(bCObjectBase * a_pObject);
    void SortPropertySets();
    // Orders two sets (pointers to eCEntityPropertySet *) by type.
    static int ComparePropertySets(void const * a_pA, void const * a_pB);
    // Any set answering true, asked from the last to the first.
    TSBool               HasVisual() const;
    TSBool               IsPhysicRelevant() const;
    TSBool               IsTriggerable() const;
    eSPSIndexMap const * GetIndexMap() const { return m_pIndexMap; }

    // --- streaming and updates -------------------------------------------------------------
    // OnPostRead on every set in array order; with a_bRecursive the same on
    // every child entity.
    void PostRead(TSBool a_bRecursive);
    void UpdateAll(TSBool a_bRecursive);
    void UpdateBoundary();

    // --- life ------------------------------------------------------------------------------
    // Marks the entity and its whole subtree killed and puts the subtree's
    // root on the entity admin's list (without an entity admin it is only
    // marked); a second Kill does nothing.
    void Kill();

    // --- templates, copying and references -------------------------------------------------
    TSBool CreateFromTemplate(eCTemplateEntity const & a_Template);
    TSBool CreateFromTemplate(bCPropertyID const & a_TemplateID);
    // With "/Engine/Scene/TemplateLoading" at 0 nothing is patched and the
    // answer is true; otherwise the answer is the patch's.
    TSBool PatchWithTemplate(eCTemplateEntity const & a_Template, TSBool a_bFlag);
    TSBool PatchWithTemplate(bCPropertyID const & a_TemplateID, TSBool a_bFlag);
    TSBool PatchWithTemplate(bCString const & a_strTemplateName, TSBool a_bFlag);
    // The creator's identifier, or the entity's own without a creator.
    bCPropertyID const & GetTemplateID() const;
    // After a group of entities was copied: references inside the copies
    // ("eCEntityProxy" values, and with a_bRemapIdentifiers "bCPropertyID"
    // values) that name an entity of the group are made to name its copy;
    // those naming an entity outside it are cleared with a_bClearOutside.
    static void RemapEntityProxies(bTValMap<eCEntity *, eCEntity *> const & a_mapOldToNew, TSBool a_bRemapIdentifiers,
                                   TSBool a_bClearOutside);
    static void RemapEntityProxiesRecursive(bCPropertyConverterPtr a_pSource, bCPropertyConverterPtr a_pTarget,
                                            bTValMap<eCEntity *, eCEntity *> const & a_mapOldToNew,
                                            TSBool a_bRemapIdentifiers, TSBool a_bClearOutside);

protected:
    // GetPropertySet's look-up once the content is read. Inline: a
    // character's scripts ask several sets of every entity they judge.
    eCEntityPropertySet * FindPropertySet(eEPropertySetType a_enuType)
    {
        if (!m_pIndexMap || !g_IsValidPropertySetType(a_enuType))
            return nullptr;
        TSU8 const u8Index = m_pIndexMap->GetIndex(a_enuType);
        return u8Index == eSPSIndexMap::ms_u8None ? nullptr : m_arrPropertySets[u8Index];
    }
    // Clears cached-in and copies the listener, picking, collision,
    // ignore-range, insert-type, force-outdoor, save-game, frozen, burned and
    // highlighted bits from the source; with a_bAll also the locked,
    // rendering, enabled, boundary and temporary bits, and killed is cleared.
    virtual void CopyEntityPrivateData(eCEntity const & a_Source, TSBool a_bAll);
    // Sends the event to the listening sets, or to every set with a_bToAll.
    void SendListenerEvent(eSEntityListenerEvent const & a_Event, TSBool a_bToAll);
    void KillIntern();
    // Flags to the default set, no index map, the time now.
    void Invalidate();
    void SetDataChangedTimeStamp(bCDateTime const & a_Time) { m_DataChangedTimeStamp = a_Time; }

private:
    friend class eCTemplateEntity;

    // Refuses a set of a type outside the index map (fault report).
    TSBool CheckPropertySetType(eCEntityPropertySet const & a_Set) const;
    // A set that still has an entity is a fatal error; false then.
    TSBool CheckNotAttachedElsewhere(eCEntityPropertySet const & a_Set) const;
    // Inserts the set at its place by type and takes the new index map.
    void InsertSorted(eCEntityPropertySet * a_pSet);
    // The set belongs to the entity now: its back-pointer, and the listener
    // bit when it listens.
    void TakeSet(eCEntityPropertySet * a_pSet);
    // TakeSet, InsertSorted and the added event to every set.
    void AttachNewSet(eCEntityPropertySet * a_pSet);
    void UpdateIndexMap();
    // Whether any remaining set is an entity listener.
    void   RecomputeListenerBit();
    TSBool ReadPropertySetRecords(bCIStream & a_Stream);

    eSEntityFlags            m_Flags;
    eSPSIndexMap *           m_pIndexMap;
    eCEntityPropertySetArray m_arrPropertySets;
    bCDateTime               m_DataChangedTimeStamp;
};

#endif
