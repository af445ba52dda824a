#ifndef TS_INTERACTION_PS_H_INCLUDED
#define TS_INTERACTION_PS_H_INCLUDED

// gCInteraction_PS: the component (type 40) that makes an entity usable
// (benches, beds, chests, doors, levers, but also NPCs and the player as
// targets and as users). As the used object it holds its use type, its
// event scripts, its focus presentation, its item slots and its ordered
// list of interactions (one reference each), and remembers its current
// user; as the user it remembers the object it uses, the interaction (a
// counted reference while it is current) and the parameter of that use.
//
// Properties in stream order: "UseType", the twelve event and slot scripts
// ("EnterROIScript" … "RoomChangedScript"), "RoutineTask", "GroundBias",
// "FocusPriority", "FocusNameType", "FocusNameBone", "FocusViewOffset",
// "FocusWorldOffset", "FocusPriorityScript", "Slots" (all patchable), then
// the read-only "Intern" ones "InteractionCounter", "Owner", "Spell".
// Made by the class registry it names the focus by the entity and has the
// three default scripts; merely constructed it has none.
//
// Its own stream data: u16 88, u32 count, the interactions as whole
// property objects (older data: below 88 the focus priority is renumbered,
// below 86 there is no list, below 87 the counter is 0). Reading appends.
// The save block: "FUC2", the focus name type and priority (u16 201 + i32
// each), the counter, u8 1, u32 slot count, the slots; "FUC1" lacks the two
// enumerations, and any other first word is the counter alone. Counts are
// checked against the bytes left and a cap (4,096 interactions, 1,024
// slots); a refused count or a short block fails the read with a fault
// report, and a save block is applied only when it was read whole.
//
// While its entity is in the processing range it is listed in the
// interaction admin under its use type; it leaves every list that points
// at it (the admin, the navigation admin, its anchor, a current target's
// user) before it goes away.
//
// Not here yet: the anchor's own list of interaction points and its user
// limit (no entity carries an anchor component yet, so the anchor point
// stays empty and the admission test knows no limit), and the debug
// drawing of the focus name (the game has no GUI entity renderer yet).

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "bedrock/propertysystem/types/ts_propertyint.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interactionslot.h"
#include "game/npc/ts_componentproperty.h"
#include "game/script/ts_scriptproxyaistate.h"
#include "game_export.h"

class eCTemplateEntity;
class gCInteractionAdmin;
class bCPropertyConverterPtr;

enum gEFocusPriority : TSI32
{
    gEFocusPriority_None    = 0,
    gEFocusPriority_Lowest  = 1,
    gEFocusPriority_Low     = 2,
    gEFocusPriority_Normal  = 3,
    gEFocusPriority_High    = 4,
    gEFocusPriority_Highest = 5
};
TS_DECLARE_PROPERTY_ENUM(gEFocusPriority)

enum gEFocusNameType : TSI32
{
    gEFocusNameType_Skeleton = 0,
    gEFocusNameType_Entity   = 1,
    gEFocusNameType_Bone     = 2,
    gEFocusNameType_Disable  = 3,
    gEFocusNameType_Center   = 4
};
TS_DECLARE_PROPERTY_ENUM(gEFocusNameType)

enum gEInteractionUseType : TSI32
{
    gEInteractionUseType_None           = 0,
    gEInteractionUseType_Item           = 1,
    gEInteractionUseType_NPC            = 2,
    gEInteractionUseType_Roam           = 3,
    gEInteractionUseType_CoolWeapon     = 4,
    gEInteractionUseType_Anvil          = 5,
    gEInteractionUseType_Forge          = 6,
    gEInteractionUseType_GrindStone     = 7,
    gEInteractionUseType_Cauldron       = 8,
    gEInteractionUseType_Barbecue       = 9,
    gEInteractionUseType_Alchemy        = 10,
    gEInteractionUseType_LookAt         = 11,
    gEInteractionUseType_Bookstand      = 12,
    gEInteractionUseType_TakeCarryable  = 13,
    gEInteractionUseType_DropCarryable  = 14,
    gEInteractionUseType_PickOre        = 15,
    gEInteractionUseType_PickGround     = 16,
    gEInteractionUseType_DigGround      = 17,
    gEInteractionUseType_Fieldwork      = 18,
    gEInteractionUseType_WriteScroll    = 19,
    gEInteractionUseType_SawLog         = 20,
    gEInteractionUseType_PracticeStaff  = 21,
    gEInteractionUseType_Bed            = 22,
    gEInteractionUseType_SleepGround    = 23,
    gEInteractionUseType_SweepFloor     = 24,
    gEInteractionUseType_Dance          = 25,
    gEInteractionUseType_Flute          = 26,
    gEInteractionUseType_Boss           = 27,
    gEInteractionUseType_Throne         = 28,
    gEInteractionUseType_Pace           = 29,
    gEInteractionUseType_Bard           = 30,
    gEInteractionUseType_Stool          = 31,
    gEInteractionUseType_Bench          = 32,
    gEInteractionUseType_Waterpipe      = 33,
    gEInteractionUseType_Fountain       = 34,
    gEInteractionUseType_PirateTreasure = 35,
    gEInteractionUseType_Campfire       = 36,
    gEInteractionUseType_Stove          = 37,
    gEInteractionUseType_SitGround      = 38,
    gEInteractionUseType_Smalltalk      = 39,
    gEInteractionUseType_Preach         = 40,
    gEInteractionUseType_Spectator      = 41,
    gEInteractionUseType_Stand          = 42,
    gEInteractionUseType_Guard          = 43,
    gEInteractionUseType_Trader         = 44,
    gEInteractionUseType_Listener       = 45,
    gEInteractionUseType_Cupboard       = 46,
    gEInteractionUseType_Pee            = 47,
    gEInteractionUseType_Bathtub        = 48,
    gEInteractionUseType_Door           = 49,
    gEInteractionUseType_Chest          = 50,
    gEInteractionUseType_Flee           = 51,
    gEInteractionUseType_Lever          = 52,
    gEInteractionUseType_Button         = 53,
    gEInteractionUseType_Winch          = 54,
    gEInteractionUseType_Destructable   = 55,
    gEInteractionUseType_Goldsmith      = 56,
    gEInteractionUseType_Altar          = 57,
    gEInteractionUseType_Sarcophagus    = 58,
    gEInteractionUseType_SecretRing     = 59,
    gEInteractionUseType_MagicOrb       = 60,
    gEInteractionUseType_RedBarrier     = 61,
    gEInteractionUseType_BlueBarrier    = 62,
    gEInteractionUseType_LizardBook     = 63,
    gEInteractionUseType_PracticeSword  = 64,
    gEInteractionUseType_PracticeMagic  = 65,
    gEInteractionUseType_Plunder        = 66,
    gEInteractionUseType_Loo            = 67,
    gEInteractionUseType_Attack         = 68,
    gEInteractionUseType_Keyhole        = 69,
    // One past the last: the admin's table size and the iterator's "all".
    gEInteractionUseType_Count = 70
};
TS_DECLARE_PROPERTY_ENUM(gEInteractionUseType)

// The component's enum properties are made once, in its own source, so
// that a source using them needs no template definitions of its own.
extern template class GAME_EXPORT bTPropertyContainer<gEFocusNameType>;
extern template class GAME_EXPORT bTPropertyContainer<gEFocusPriority>;
extern template class GAME_EXPORT bTPropertyContainer<gEInteractionUseType>;

class GAME_EXPORT gCInteraction_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCInteraction_PS, eCEntityPropertySet, eEPropertySetType_Interaction)

public:
    static constexpr TSU32 ms_u32MaxInteractions = 4096;
    static constexpr TSU32 ms_u32MaxSaveSlots    = 1024;

    gCInteraction_PS();
    // An empty component, then the source copied into it.
    gCInteraction_PS(gCInteraction_PS const & a_Source);
    gCInteraction_PS & operator=(gCInteraction_PS const & a_Source);
    ~gCInteraction_PS() override;

public:
    TSU16    GetVersion() const override; // 88
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    TSBool   OnCopyFrom(bCObjectBase const & a_Source) override;
    bEResult PostInitializeProperties() override;
    TSBool   OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bReading) override;
    // The editor's entries: 0 "FocusName", 1 … n "%02i: Interaction" (the
    // interactions; assigning one moves it here), n + 1 "New:" (a name makes
    // a new interaction with that "InteractScript"); any other index empty.
    TSI32                  GetNativePropertyCount() const override;
    bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex) override;
    TSBool                 IsReferencedByTemplate() const override; // true
    TSBool                 IsVisual() const override;               // true
    TSBool                 IsEntityListener() const override;       // true
    bEResult               ReadSaveGame(bCIStream & a_Stream) override;
    bEResult               WriteSaveGame(bCOStream & a_Stream) override;
    eEPSSaveGameRelevance  GetSaveGameRelevance() override; // its own block

    void   OnTrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override;
    void   OnUntrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override;
    void   OnTouch(eCEntity * a_pEntity, eCContactIterator & a_Contacts) override;
    void   OnIntersect(eCEntity * a_pEntity, eCContactIterator & a_Contacts) override;
    void   OnUntouch(eCEntity * a_pEntity, eCContactIterator & a_Contacts) override;
    void   OnDamage(eCEntity * a_pEntity, eCEntity * a_pOther, TSI32 a_iDamage, TSI32 a_iKind,
                    eCContactIterator & a_Contacts) override;
    void   OnEnterProcessingRange() override;
    void   OnExitProcessingRange() override;
    void   OnRenderDebug() override;
    void   OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old) override;
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;
    void   OnCacheIn() override;
    void   OnCacheOut() override;

public:
    eCEntity *      GetCurrentUser() const { return m_CurrentUser.GetEntity(); }
    eCEntity *      GetCurrentTarget() const { return m_CurrentTarget.GetEntity(); }
    gCInteraction * GetCurrentTargetInteraction() const { return m_pCurrentTargetInteraction; }
    TSI32           GetCurrentIntParam() const { return m_iCurrentIntParam; }

    // Moves the interaction here (out of the component that held it).
    void            AddInteraction(gCInteraction * a_pInteraction);
    void            RemoveInteraction(gCInteraction * a_pInteraction);
    TSI32           GetInteractionCount() const { return m_arrInteractions.GetCount(); }
    gCInteraction * GetInteractionAt(TSI32 a_iIndex) const;
    TSI32           GetInteractionIndex(gCInteraction const * a_pInteraction) const;

    // The use protocol, on the user's side. A null or unusable target is
    // refused.
    TSBool CanInteractWith(eCEntity * a_pTarget, gEInteractionType a_enuType, TSI32 a_iParameter);
    TSBool BeginInteraction(eCEntity * a_pTarget, gEInteractionType a_enuType, TSI32 a_iParameter);
    // False without a current use; true otherwise, also when the target went.
    TSBool EndInteraction();
    TSBool IsFreeDestination(eCEntity * a_pTarget);

    // The slots, walked in order.
    TSBool     IsAttached(eCEntity * a_pEntity) const;
    TSBool     CanAttach(eCTemplateEntity * a_pTemplate) const;
    eCEntity * Attach(eCTemplateEntity * a_pTemplate);
    TSBool     Detach(eCEntity * a_pEntity);

    // The focus name of the key "focus_unique:FO_<name>", else
    // "focus:FO_<name>"; empty without an entity or a key.
    bCUnicodeString GetFocusName() const;
    bCUnicodeString GetPlainFocusName() const;
    // Writes "focus:FO_<name>" only.
    void SetFocusName(bCUnicodeString const & a_strText);
    // False for the name type Disable (both vectors untouched).
    TSBool GetFocusNameOffsets(bCVector & a_vecWorld, bCVector & a_vecScreen) const;

    eCEntity * GetAnchorPoint() const { return m_AnchorPoint.GetEntity(); }
    void       SetAnchorPoint(eCEntity * a_pAnchor);

    // The navigation zone or path that holds the entity, looked up once and
    // cached; null outside every zone.
    eCEntity *           GetNavigationZone() const;
    bCPropertyID const & GetNavigationZoneID() const { return m_NavigationZone.GetEntityID(); }
    void                 SetNavigationZone(eCEntity * a_pZone);
    void                 SetNavigationZoneID(bCPropertyID const & a_ID);
    TSBool               GetNavigationZoneIsPath() const;
    void                 SetNavigationZoneIsPath(TSBool a_bIsPath) { m_bNavigationZoneIsPath = a_bIsPath; }
    TSBool               IsOutOfNavigationArea() const;
    // The identifier a failed zone look-up caches.
    static bCPropertyID const & GetOutOfNavAreaID();

    // Forgets the current target interaction, the admin links and the
    // zone-is-path flag; the interactions stay.
    void Invalidate();

    // The admin's list as its iterator walks it: the next listed component
    // and the use type this one is listed under (-1 while unlisted).
    gCInteraction_PS * GetNextListed() const { return m_pNextListed; }
    TSI32              GetListedUseType() const { return m_iListedUseType; }

public:
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEInteractionUseType>, UseType, m_enuUseType)

    TS_COMPONENT_PROPERTY(eCScriptProxyScript, EnterROIScript, m_EnterROIScript)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, ExitROIScript, m_ExitROIScript)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, TouchScript, m_TouchScript)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, IntersectScript, m_IntersectScript)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, UntouchScript, m_UntouchScript)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, TriggerScript, m_TriggerScript)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, UntriggerScript, m_UntriggerScript)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, DamageScript, m_DamageScript)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, CanAttachSlotScript, m_CanAttachSlotScript)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, AttachedSlotScript, m_AttachedSlotScript)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, DetachedSlotScript, m_DetachedSlotScript)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, RoomChangedScript, m_RoomChangedScript)
    TS_COMPONENT_PROPERTY(gCScriptProxyAIState, RoutineTask, m_RoutineTask)
    TS_COMPONENT_PROPERTY(bool, GroundBias, m_bGroundBias)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEFocusPriority>, FocusPriority, m_enuFocusPriority)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEFocusNameType>, FocusNameType, m_enuFocusNameType)
    TS_COMPONENT_PROPERTY(bCString, FocusNameBone, m_strFocusNameBone)
    TS_COMPONENT_PROPERTY(bCVector, FocusViewOffset, m_vecFocusViewOffset)
    TS_COMPONENT_PROPERTY(bCVector, FocusWorldOffset, m_vecFocusWorldOffset)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, FocusPriorityScript, m_FocusPriorityScript)
    TS_COMPONENT_PROPERTY(bTObjArray<gCInteractionSlot>, Slots, m_arrSlots)
    TS_COMPONENT_PROPERTY(bTPropertyInt<0>, InteractionCounter, m_iInteractionCounter)
    TS_COMPONENT_PROPERTY(eCEntityProxy, Owner, m_Owner)
    TS_COMPONENT_PROPERTY(eCTemplateEntityProxy, Spell, m_Spell)

protected:
    friend class gCInteraction;
    void SetCurrentUser(eCEntity * a_pUser);
    void SetCurrentInteractionTarget(eCEntity * a_pTarget, gCInteraction * a_pInteraction, TSI32 a_iParameter);

private:
    friend class gCInteractionAdmin;
    void ClearInteractions();
    void LeaveLists();
    // The anchor's user count for the admission test: the points of the
    // anchor this component belongs to that someone other than the user
    // uses, and the anchor's limit; false without an anchor.
    TSBool GetAnchorUse(eCEntity * a_pUser, TSI32 & a_iCount, TSI32 & a_iLimit) const;

private:
    bTPropertyContainer<gEInteractionUseType> m_enuUseType;
    eCScriptProxyScript                       m_EnterROIScript;
    eCScriptProxyScript                       m_ExitROIScript;
    eCScriptProxyScript                       m_TouchScript;
    eCScriptProxyScript                       m_IntersectScript;
    eCScriptProxyScript                       m_UntouchScript;
    eCScriptProxyScript                       m_TriggerScript;
    eCScriptProxyScript                       m_UntriggerScript;
    eCScriptProxyScript                       m_DamageScript;
    eCScriptProxyScript                       m_CanAttachSlotScript;
    eCScriptProxyScript                       m_AttachedSlotScript;
    eCScriptProxyScript                       m_DetachedSlotScript;
    eCScriptProxyScript                       m_RoomChangedScript;
    gCScriptProxyAIState                      m_RoutineTask;
    bool                                      m_bGroundBias = false;
    bTPropertyContainer<gEFocusPriority>      m_enuFocusPriority;
    bTPropertyContainer<gEFocusNameType>      m_enuFocusNameType;
    bCString                                  m_strFocusNameBone;
    bCVector                                  m_vecFocusViewOffset  = bCVector(0.0f);
    bCVector                                  m_vecFocusWorldOffset = bCVector(0.0f);
    eCScriptProxyScript                       m_FocusPriorityScript;
    bTObjArray<gCInteractionSlot>             m_arrSlots;
    bTPropertyInt<0>                          m_iInteractionCounter;
    eCEntityProxy                             m_Owner;
    eCTemplateEntityProxy                     m_Spell;

    // Run-time state, never streamed as properties.
    bTValArray<gCInteraction *> m_arrInteractions;
    eCEntityProxy               m_AnchorPoint;
    eCEntityProxy               m_CurrentUser;
    eCEntityProxy               m_CurrentTarget;
    gCInteraction *             m_pCurrentTargetInteraction = nullptr;
    TSI32                       m_iCurrentIntParam          = 0;
    gCInteraction_PS *          m_pPreviousListed           = nullptr;
    gCInteraction_PS *          m_pNextListed               = nullptr;
    // The use type it is listed under; -1 while unlisted.
    TSI32                 m_iListedUseType = -1;
    mutable eCEntityProxy m_NavigationZone;
    mutable TSBool        m_bNavigationZoneIsPath = TSFalse;
    TSBool                m_bNavigationRegistered = TSFalse;
};

#endif
