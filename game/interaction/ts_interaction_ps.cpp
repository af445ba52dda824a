/*
 * Makes an entity usable by others and a user of others, with both roles in one component. As an
 * object it owns a list of interactions, item slots, a current user and a place at an anchor; as a
 * user it records its target, the interaction in use and a parameter. Entity events register it
 * with the navigation admin and the anchor, and the processing range puts it in the interaction
 * admin's lists. These hold raw pointers to it, so LeaveLists must run before it goes. Property
 * streams carry the interactions, while the save game carries a smaller block of its own.
 */
#include "game/interaction/ts_interaction_ps.h"

#include <algorithm>
#include <cstdint>

#include "bedrock/kernel/ts_guid.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/app/ts_application.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_locstring.h"
#include "game/hud/ts_guientityrenderer.h"
#include "game/interaction/ts_interactionadmin.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_anchor_ps.h"
#include "game/navigation/propertysets/ts_naventityproxyconverter.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInteraction_PS, eCEntityPropertySet)
{
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    TSU8 const u8ReadOnly  = bCPropertyTypeBase::ms_u8AttributeReadOnly;
    bTPropertyContainer<gEInteractionUseType>::SetDefault(gEInteractionUseType_None);
    {
        auto & Property =
            TS_PROPERTY_MEMBER(gCInteraction_PS, m_enuUseType, "UseType", "Misc", "The type of this interactive object",
                               bEPropertyType_Default, u8Patchable);
        // The position in this table is the enum value, so the order must match
        // gEInteractionUseType. A name put in the middle would shift the values of those behind
        // it, and a list that is too short would leave null pointers at its end.
        static char const * const s_arrNames[gEInteractionUseType_Count] = {
            "None",       "Item",          "NPC",           "Roam",          "CoolWeapon",    "Anvil",
            "Forge",      "GrindStone",    "Cauldron",      "Barbecue",      "Alchemy",       "LookAt",
            "Bookstand",  "TakeCarryable", "DropCarryable", "PickOre",       "PickGround",    "DigGround",
            "Fieldwork",  "WriteScroll",   "SawLog",        "PracticeStaff", "Bed",           "SleepGround",
            "SweepFloor", "Dance",         "Flute",         "Boss",          "Throne",        "Pace",
            "Bard",       "Stool",         "Bench",         "Waterpipe",     "Fountain",      "PirateTreasure",
            "Campfire",   "Stove",         "SitGround",     "Smalltalk",     "Preach",        "Spectator",
            "Stand",      "Guard",         "Trader",        "Listener",      "Cupboard",      "Pee",
            "Bathtub",    "Door",          "Chest",         "Flee",          "Lever",         "Button",
            "Winch",      "Destructable",  "Goldsmith",     "Altar",         "Sarcophagus",   "SecretRing",
            "MagicOrb",   "RedBarrier",    "BlueBarrier",   "LizardBook",    "PracticeSword", "PracticeMagic",
            "Plunder",    "Loo",           "Attack",        "Keyhole"};
        // Index 5, for example, registers "gEInteractionUseType_Anvil" with the value 5.
        for (TSI32 i = 0; i < gEInteractionUseType_Count; ++i)
            Property.AddEnumValue((bCString("gEInteractionUseType_") + s_arrNames[i]).GetText(), i);
    }
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_EnterROIScript, "EnterROIScript", "Script",
                       "The script to call on enter the processing range", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_ExitROIScript, "ExitROIScript", "Script",
                       "The script to call on exit the processing range", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_TouchScript, "TouchScript", "Script",
                       "The script to call on touching an other entity", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_IntersectScript, "IntersectScript", "Script",
                       "The script to call while intersectin an other entity", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_UntouchScript, "UntouchScript", "Script",
                       "The script to call on untouching an other entity", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_TriggerScript, "TriggerScript", "Script",
                       "The script to call on triggered by an other entity", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_UntriggerScript, "UntriggerScript", "Script",
                       "The script to call on untriggered by an other entity", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_DamageScript, "DamageScript", "Script",
                       "The script to call if damage would be resived", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_CanAttachSlotScript, "CanAttachSlotScript", "Script",
                       "The script to determine wheather the given entity could be attached to one of the "
                       "interaction slots",
                       bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_AttachedSlotScript, "AttachedSlotScript", "Script",
                       "The script to call if an item would be attached to one of the interaction slots",
                       bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_DetachedSlotScript, "DetachedSlotScript", "Script",
                       "The script to call if an item would be detached from one of the interaction slots",
                       bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_RoomChangedScript, "RoomChangedScript", "Script",
                       "The script to call if the portal room for this entity has changed", bEPropertyType_Default,
                       u8Patchable);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_RoutineTask, "RoutineTask", "Script",
                       "The task script of NPC's using this interact object as routine point", bEPropertyType_Default,
                       u8Patchable);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_bGroundBias, "GroundBias", "Interact",
                       "Determines if the ground bias must be enabled for this interact object", bEPropertyType_Default,
                       u8Patchable);
    bTPropertyContainer<gEFocusPriority>::SetDefault(gEFocusPriority_Normal);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_enuFocusPriority, "FocusPriority", "Focus", "The focus priority",
                       bEPropertyType_Default, u8Patchable)
        .AddEnumValue("gEFocusPriority_None", gEFocusPriority_None)
        .AddEnumValue("gEFocusPriority_Lowest", gEFocusPriority_Lowest)
        .AddEnumValue("gEFocusPriority_Low", gEFocusPriority_Low)
        .AddEnumValue("gEFocusPriority_Normal", gEFocusPriority_Normal)
        .AddEnumValue("gEFocusPriority_High", gEFocusPriority_High)
        .AddEnumValue("gEFocusPriority_Highest", gEFocusPriority_Highest);
    bTPropertyContainer<gEFocusNameType>::SetDefault(gEFocusNameType_Skeleton);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_enuFocusNameType, "FocusNameType", "Focus", "The focus name display type",
                       bEPropertyType_Default, u8Patchable)
        .AddEnumValue("gEFocusNameType_Skeleton", gEFocusNameType_Skeleton)
        .AddEnumValue("gEFocusNameType_Entity", gEFocusNameType_Entity)
        .AddEnumValue("gEFocusNameType_Bone", gEFocusNameType_Bone)
        .AddEnumValue("gEFocusNameType_Disable", gEFocusNameType_Disable)
        .AddEnumValue("gEFocusNameType_Center", gEFocusNameType_Center);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_strFocusNameBone, "FocusNameBone", "Focus",
                       "The focus name of the bone to display the focus at", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_vecFocusViewOffset, "FocusViewOffset", "Focus",
                       "The screen offset to display the focus name", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_vecFocusWorldOffset, "FocusWorldOffset", "Focus",
                       "The world offset to display the focus name", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_FocusPriorityScript, "FocusPriorityScript", "Focus",
                       "A script that is called to get custom focus priority", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER_CONV(gCInteraction_PS, m_arrSlots, gCInteractionSlotListText, "Slots", "Interact",
                            "Slots for attaching items to this interact object", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_iInteractionCounter, "InteractionCounter", "Intern", "",
                       bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER_CONV(gCInteraction_PS, m_Owner, gCNavEntityProxyConverter, "Owner", "Intern", "",
                            bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCInteraction_PS, m_Spell, "Spell", "Intern", "", bEPropertyType_Default, u8ReadOnly);
}

namespace
{
    // Written at the head of the property stream. OnRead compares the stored number with 86, 87
    // and 88 to tell which parts follow and which values need converting.
    constexpr TSU16 g_u16InteractionPSVersion = 88;
    constexpr TSU32 g_u32SaveMarker2          = 0x32435546; // "FUC2"
    constexpr TSU32 g_u32SaveMarker1          = 0x31435546; // "FUC1"
    constexpr TSU16 g_u16EnumVersion          = 201;
    // The least bytes of one stored interaction: the record head (u16,
    // bool, a class name's length) and the object header (u16, bool, u16).
    constexpr TSI64 g_iLeastInteractionBytes = 2 + 1 + 2 + 5;
    // The least bytes of one stored slot: its object data's version and
    // property count.
    constexpr TSI64 g_iLeastSlotBytes = 6;

    void InteractionPSFault(bCIStream & a_Stream, char const * a_pcText, TSU32 a_u32Count)
    {
        // The stream is marked as failed first, so callers that test IsFailed stop even if they
        // ignore the report.
        a_Stream.SetFailed();
        bCString strText;
        strText.Format("gCInteraction_PS: %s (%u records)", a_pcText, a_u32Count);
        g_RKReportDataFault(strText.GetText(), "game/interaction/ts_interaction_ps", __LINE__);
    }

    // The count fits the bytes left (when the stream can tell) and the cap.
    TSBool InteractionPSCountFits(bCIStream & a_Stream, TSU32 a_u32Count, TSU32 a_u32Cap, TSI64 a_iLeast,
                                  char const * a_pcWhat)
    {
        // A negative size means the stream cannot tell what is left, and then the cap alone limits
        // the count. The product is taken in 64 bits, so a large count cannot wrap round to a
        // small one: 3 interactions at 10 bytes need 30 bytes left.
        TSI64 const iLeft = a_Stream.GetRemainingSize();
        if (a_Stream.IsFailed() || a_u32Count > a_u32Cap ||
            (iLeft >= 0 && static_cast<TSI64>(a_u32Count) * a_iLeast > iLeft))
        {
            InteractionPSFault(a_Stream, a_pcWhat, a_u32Count);
            return TSFalse;
        }
        return TSTrue;
    }

    gCInteraction_PS * InteractionOf(eCEntity * a_pEntity)
    {
        return a_pEntity ? static_cast<gCInteraction_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_Interaction))
                         : nullptr;
    }

    TSBool InteractionGameRunning()
    {
        // Without an application object the game counts as not running, which keeps the range
        // scripts silent.
        eCApplication * pApp = eCApplication::GetInstance();
        return pApp && pApp->IsGameRunning();
    }

    // The localised text of the focus key, or null when neither key exists.
    TSBool FocusKey(eCEntity const * a_pEntity, eCLocString & a_Key)
    {
        if (!a_pEntity)
            return TSFalse;
        bCString const & strName = a_pEntity->GetName();
        // The text for one special entity wins over the common one. An entity named "Anvil" is
        // looked up as "focus_unique:FO_Anvil" and then as "focus:FO_Anvil". When neither exists
        // the key is left on the second form and the answer is false.
        a_Key.SetID(bCString("focus_unique:FO_") + strName);
        if (a_Key.ExistsID())
            return TSTrue;
        a_Key.SetID(bCString("focus:FO_") + strName);
        return a_Key.ExistsID();
    }
} // namespace

// --- life ------------------------------------------------------------------------------------------------------

// Construction alone keeps the property table's defaults (the skeleton's
// name, no scripts); the class registry's creation then names the entity and
// gives the three scripts (PostInitializeProperties). Templates, documents and
// the editor all create, so only code that news a bare component sees the
// difference.
gCInteraction_PS::gCInteraction_PS() = default;

// Copying goes through CopyFrom here and in the assignment, so both share the cloning of
// interactions in OnCopyFrom.
gCInteraction_PS::gCInteraction_PS(gCInteraction_PS const & a_Source) : eCEntityPropertySet()
{
    CopyFrom(a_Source, TSFalse);
}

gCInteraction_PS & gCInteraction_PS::operator=(gCInteraction_PS const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

gCInteraction_PS::~gCInteraction_PS()
{
    // The outside lists are left before the interactions go, while the component is still whole.
    LeaveLists();
    ClearInteractions();
}

TSU16 gCInteraction_PS::GetVersion() const
{
    return g_u16InteractionPSVersion;
}

bEResult gCInteraction_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCInteraction_PS::Destroy()
{
    // LeaveLists compares the target's user with GetEntity(), so it has to run before the base
    // class is torn down.
    LeaveLists();
    ClearInteractions();
    Invalidate();
    eCEntityPropertySet::Destroy();
}

// Drops the reference to the interaction in use and leaves the interaction admin's list. The
// anchor, the navigation admin and the target's current user are not touched here; LeaveLists
// deals with those.
void gCInteraction_PS::Invalidate()
{
    if (m_pCurrentTargetInteraction)
        m_pCurrentTargetInteraction->ReleaseReference();
    m_pCurrentTargetInteraction = nullptr;
    if (m_iListedUseType >= 0)
        gCInteractionAdmin::GetInstance().RemoveInteractionInROI(this);
    m_pPreviousListed       = nullptr;
    m_pNextListed           = nullptr;
    // -1 means not listed; a value from 0 up is the use type under which the admin has listed the
    // component.
    m_iListedUseType        = -1;
    m_bNavigationZoneIsPath = TSFalse;
}

// Withdraws the component from whatever points at it: the range list, the navigation admin, its
// anchor and the object it is using. Each step tests or clears its own mark, so a second call, as
// when the destructor follows Destroy, finds nothing left to do.
void gCInteraction_PS::LeaveLists()
{
    if (m_iListedUseType >= 0)
        gCInteractionAdmin::GetInstance().RemoveInteractionInROI(this);
    if (m_bNavigationRegistered)
    {
        m_bNavigationRegistered = TSFalse;
        if (gCNavigationAdmin * pNavigation = gCNavigationAdmin::GetInstance())
            pNavigation->DeregisterInteractionPS(this);
    }
    // A null anchor takes the component off its present anchor and sets no new one.
    SetAnchorPoint(nullptr);
    // The object in use loses this user.
    if (gCInteraction_PS * pTarget = InteractionOf(m_CurrentTarget.GetEntity()))
        if (pTarget != this && pTarget->GetCurrentUser() && pTarget->GetCurrentUser() == GetEntity())
            pTarget->SetCurrentUser(nullptr);
    // The use is dropped without its closing script; EndInteraction is the way that runs it.
    if (m_pCurrentTargetInteraction)
        m_pCurrentTargetInteraction->ReleaseReference();
    m_pCurrentTargetInteraction = nullptr;
    m_CurrentTarget.Clear();
    m_iCurrentIntParam = 0;
}

void gCInteraction_PS::ClearInteractions()
{
    for (TSI32 i = 0; i < m_arrInteractions.GetCount(); ++i)
    {
        // Someone else may still hold a reference, for example a user in the middle of a use.
        // Clearing the back pointer first lets that holder see that the object is gone instead of
        // following a dead pointer.
        m_arrInteractions[i]->SetInteractiveObject(nullptr);
        m_arrInteractions[i]->ReleaseReference();
    }
    m_arrInteractions.RemoveAll();
}

bEResult gCInteraction_PS::PostInitializeProperties()
{
    // Replaces the property table's default, the skeleton, so a created component places its focus
    // name by the entity's boundary.
    m_enuFocusNameType = gEFocusNameType_Entity;
    m_strFocusNameBone.Clear();
    m_vecFocusViewOffset  = bCVector(0.0f);
    m_vecFocusWorldOffset = bCVector(0.0f);
    // The range scripts and the focus priority script are bound by name; a script must be
    // registered under exactly this name to be found.
    m_EnterROIScript.SetScript(bCString("OnEnterProcessingRange"));
    m_ExitROIScript.SetScript(bCString("OnExitProcessingRange"));
    m_FocusPriorityScript.SetScript(bCString("GetFocusEntityPriority"));
    m_iInteractionCounter = 0;
    return eCEntityPropertySet::PostInitializeProperties();
}

TSBool gCInteraction_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bReading)
{
    // A listed component follows its new use type in the admin's list.
    if (m_iListedUseType >= 0 && a_pcName && bCString(a_pcName) == "UseType" &&
        m_iListedUseType != static_cast<TSI32>(m_enuUseType))
    {
        // Leaving comes before joining because the component has one pair of list links and can
        // stand in one list at a time. A change from Anvil (5) to Forge (6) takes it out of list 5
        // and enters it in list 6.
        gCInteractionAdmin & Admin = gCInteractionAdmin::GetInstance();
        Admin.RemoveInteractionInROI(this);
        Admin.AddInteractionInROI(this);
    }
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bReading);
}

// --- streams ---------------------------------------------------------------------------------------------------

TSBool gCInteraction_PS::OnWrite(bCOStream & a_Stream)
{
    // The layout is a u16 version, a u32 count and then one object record for each interaction in
    // list order. OnRead depends on this order.
    a_Stream.Write(g_u16InteractionPSVersion);
    a_Stream.Write(static_cast<TSU32>(m_arrInteractions.GetCount()));
    for (TSI32 i = 0; i < m_arrInteractions.GetCount(); ++i)
        bCPropertyObjectTypeBase::WriteObject(a_Stream, m_arrInteractions[i]);
    return TSTrue;
}

// Reads the component's own data by version: below 86 there is only the version word, from 86 on
// the interaction list follows. Versions below 87 also reset the counter, and those below 88 have
// their focus priority renumbered. A false answer can leave the interactions read so far in the
// list, where ClearInteractions later releases them.
TSBool gCInteraction_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (a_Stream.IsFailed())
        return TSFalse;
    if (u16Version < 88)
    {
        // The older numbering had three priorities; other values are kept.
        TSI32 const iOld = static_cast<TSI32>(m_enuFocusPriority);
        if (iOld == 1)
            m_enuFocusPriority = gEFocusPriority_Normal;
        else if (iOld == 2)
            m_enuFocusPriority = gEFocusPriority_High;
    }
    if (u16Version >= 86)
    {
        TSU32 u32Count = 0;
        a_Stream.Read(u32Count);
        // Checked before the loop, so a damaged count cannot make it run on through data that is
        // not there.
        if (!InteractionPSCountFits(a_Stream, u32Count, ms_u32MaxInteractions, g_iLeastInteractionBytes,
                                    "the interaction count does not fit the stream"))
            return TSFalse;
        for (TSU32 i = 0; i < u32Count; ++i)
        {
            bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(a_Stream);
            if (a_Stream.IsFailed())
            {
                // An object that was begun when the stream failed belongs to nobody yet and has to
                // be discarded here.
                bCObjectBase::DiscardObject(pObject);
                return TSFalse;
            }
            if (!pObject)
                continue;
            // The record names its own class, so the kind is tested before the cast. An object of
            // another class is dropped and reading goes on with the next record.
            if (pObject->IsKindOf(&gCInteraction::GetThisType()))
            {
                auto * pInteraction = static_cast<gCInteraction *>(pObject);
                pInteraction->SetInteractiveObject(this);
                m_arrInteractions.Add(pInteraction); // the reading's reference
            }
            else
                bCObjectBase::DiscardObject(pObject);
        }
    }
    // The counter came with version 87; the list reader above is newer.
    if (u16Version < 87)
        m_iInteractionCounter = 0;
    return TSTrue;
}

bEResult gCInteraction_PS::WriteSaveGame(bCOStream & a_Stream)
{
    // The marker comes first because ReadSaveGame tells the block's form by it. After it come two
    // pairs of u16 and enum value, then the counter and the slots.
    a_Stream.Write(g_u32SaveMarker2);
    a_Stream.Write(g_u16EnumVersion);
    a_Stream.Write(static_cast<TSI32>(m_enuFocusNameType));
    a_Stream.Write(g_u16EnumVersion);
    a_Stream.Write(static_cast<TSI32>(m_enuFocusPriority));
    a_Stream.Write(static_cast<TSI32>(m_iInteractionCounter));
    // The array writes a version byte and a u32 count ahead of its elements; ReadSaveGame takes
    // these apart by hand so that it can check the count.
    m_arrSlots.Write(a_Stream);
    // Failure is looked at once, after the whole block, so a write that failed earlier is reported
    // here too.
    return a_Stream.IsWriteFailed() ? bEResult_False : bEResult_Ok;
}

// Reads one of three forms, told apart by the first word: marker 2 with focus type and priority,
// marker 1 without them, or a bare counter. Values go into locals first and reach the members once
// the whole block has been read, so a damaged block leaves the component as it was.
bEResult gCInteraction_PS::ReadSaveGame(bCIStream & a_Stream)
{
    TSU32 u32Marker = 0;
    a_Stream.Read(u32Marker);
    if (a_Stream.IsFailed())
        return bEResult_False;
    if (u32Marker != g_u32SaveMarker2 && u32Marker != g_u32SaveMarker1)
    {
        // The oldest form: the counter alone.
        m_iInteractionCounter = static_cast<TSI32>(u32Marker);
        return bEResult_Ok;
    }
    TSI32 iNameType = static_cast<TSI32>(m_enuFocusNameType);
    TSI32 iPriority = static_cast<TSI32>(m_enuFocusPriority);
    if (u32Marker == g_u32SaveMarker2)
    {
        // The same variable takes both version words. They are read to move the stream on and are
        // not compared with anything.
        TSU16 u16Version = 0;
        a_Stream.Read(u16Version);
        a_Stream.Read(iNameType);
        a_Stream.Read(u16Version);
        a_Stream.Read(iPriority);
    }
    TSI32 iCounter  = 0;
    TSU8  u8Version = 0;
    TSU32 u32Count  = 0;
    a_Stream.Read(iCounter);
    a_Stream.Read(u8Version);
    a_Stream.Read(u32Count);
    // At 6 bytes a slot, a count of 4 needs 24 bytes left. The test stands before SetCount, so a
    // damaged count cannot cause a huge allocation.
    if (!InteractionPSCountFits(a_Stream, u32Count, ms_u32MaxSaveSlots, g_iLeastSlotBytes,
                                "the save block's slot count does not fit the stream"))
        return bEResult_False;
    // Applied only from a complete block.
    bTObjArray<gCInteractionSlot> arrSlots;
    arrSlots.SetCount(static_cast<TSI32>(u32Count));
    // Stops at the first slot that fails, since the stream holds nothing usable after it.
    for (TSI32 i = 0; i < arrSlots.GetCount() && !a_Stream.IsFailed(); ++i)
        arrSlots[i] << a_Stream;
    if (a_Stream.IsFailed())
    {
        InteractionPSFault(a_Stream, "the save block's slots are cut short", u32Count);
        return bEResult_False;
    }
    if (u32Marker == g_u32SaveMarker2)
    {
        // A block with marker 1 carries neither value, so the present ones stay.
        m_enuFocusNameType = static_cast<gEFocusNameType>(iNameType);
        m_enuFocusPriority = static_cast<gEFocusPriority>(iPriority);
    }
    m_iInteractionCounter = iCounter;
    // The swap hands over the new slots without copying them; the old ones go with the local array
    // at the return.
    m_arrSlots.Swap(arrSlots);
    return bEResult_Ok;
}

eCEntityPropertySet::eEPSSaveGameRelevance gCInteraction_PS::GetSaveGameRelevance()
{
    // The save game holds the block written by WriteSaveGame instead of the whole property object.
    return eEPSSaveGameRelevance_Data;
}

// Gives this component its own clones of the source's interactions. An interaction has one back
// pointer to its object, so two components cannot share it. A source of another class, or the
// component itself, skips this step and leaves the list alone.
TSBool gCInteraction_PS::OnCopyFrom(bCObjectBase const & a_Source)
{
    if (a_Source.IsKindOf(&gCInteraction_PS::GetThisType()) && &a_Source != this)
    {
        auto const & Source = static_cast<gCInteraction_PS const &>(a_Source);
        // The old interactions go first, so the copy replaces the list and does not add to it.
        ClearInteractions();
        for (TSI32 i = 0; i < Source.m_arrInteractions.GetCount(); ++i)
        {
            auto * pNew = static_cast<gCInteraction *>(gCInteraction::CreateObject());
            // A clone that cannot be created is left out, so the copy's list may be shorter than
            // the source's.
            if (!pNew)
                continue;
            pNew->SetInteractiveObject(this);
            pNew->CopyFrom(*Source.m_arrInteractions[i], TSFalse);
            // Set again after the copy, so the clone points at this component whatever CopyFrom
            // did to the pointer.
            pNew->SetInteractiveObject(this);
            // The list takes over the reference from the creation, so none is added or released
            // here.
            m_arrInteractions.Add(pNew);
        }
    }
    return eCEntityPropertySet::OnCopyFrom(a_Source);
}

TSBool gCInteraction_PS::IsReferencedByTemplate() const
{
    return TSTrue;
}

TSBool gCInteraction_PS::IsVisual() const
{
    return TSTrue;
}

TSBool gCInteraction_PS::IsEntityListener() const
{
    return TSTrue;
}

// --- editor entries --------------------------------------------------------------------------------------------

namespace
{
    // The text forms of the editor entries: a wide text byte for byte, an
    // interaction as its class name (not read from text), a name as itself.
    struct gCInteractionNativeText
    {
        static void ValueToText(bCUnicodeString const & a_strValue, bCString & a_strText)
        {
            a_strText = bCString(a_strValue);
        }
        static TSBool TextToValue(bCString const & a_strText, bCUnicodeString & a_strValue)
        {
            a_strValue = a_strText.GetUnicodeText();
            return TSTrue;
        }
        static void ValueToText(gCInteraction * const & a_pValue, bCString & a_strText)
        {
            // A null interaction gives an empty text.
            a_strText = a_pValue ? a_pValue->GetClassName() : bCString();
        }
        static TSBool TextToValue(bCString const &, gCInteraction *&) { return TSFalse; }
        static void   ValueToText(bCString const & a_strValue, bCString & a_strText) { a_strText = a_strValue; }
        static TSBool TextToValue(bCString const & a_strText, bCString & a_strValue)
        {
            a_strValue = a_strText;
            return TSTrue;
        }
    };

    // One editor entry of the component: fixed texts, the value read and
    // written through the component for the entry's index.
    template <typename T> class gTInteractionNativeEntry : public bTPropertyConverter<T, gCInteractionNativeText>
    {
    public:
        // These are plain function pointers, so the lambdas passed in must not capture anything;
        // what they need comes through the component and the index.
        typedef T (*gFGet)(gCInteraction_PS &, TSI32);
        typedef void (*gFSet)(gCInteraction_PS &, TSI32, T const &);

        gTInteractionNativeEntry(gCInteraction_PS & a_Owner, TSI32 a_iIndex, bCString const & a_strName,
                                 char const * a_pcCategory, char const * a_pcDescription, gFGet a_pfnGet,
                                 gFSet a_pfnSet)
            : m_Owner(a_Owner), m_iIndex(a_iIndex), m_strName(a_strName), m_pcCategory(a_pcCategory),
              m_pcDescription(a_pcDescription), m_pfnGet(a_pfnGet), m_pfnSet(a_pfnSet), m_Value()
        {
        }

        bCString GetPropertyName() const override { return m_strName; }
        void     GetPropertyCategory(bCString & a_strCategory) const override { a_strCategory = m_pcCategory; }
        void GetPropertyDescription(bCString & a_strDescription) const override { a_strDescription = m_pcDescription; }
        TSBool IsReadOnly() const override { return TSFalse; }
        TSBool IsPatchable() const override { return TSFalse; }
        // Fetches the value afresh on each call and returns the entry's own copy. Writing through
        // the pointer does not reach the component; SetTypedValue does that.
        T *    AccessTypedValue() override
        {
            m_Value = m_pfnGet(m_Owner, m_iIndex);
            return &m_Value;
        }
        void SetTypedValue(T const & a_Value) override { m_pfnSet(m_Owner, m_iIndex, a_Value); }

    private:
        // The entry keeps a reference to the component and must not outlive it.
        gCInteraction_PS & m_Owner;
        TSI32              m_iIndex;
        bCString           m_strName;
        // The two texts are kept as bare pointers and have to outlive the entry, as string
        // literals do. The name is often formatted on the spot and is therefore held by value.
        char const *       m_pcCategory;
        char const *       m_pcDescription;
        gFGet              m_pfnGet;
        gFSet              m_pfnSet;
        T                  m_Value;
    };
} // namespace

TSI32 gCInteraction_PS::GetNativePropertyCount() const
{
    // The two extra entries are the focus name at the front and "New:" at the end. With 3
    // interactions there are 5 entries: 0 is the focus name, 1 to 3 are the interactions and 4 is
    // "New:".
    return GetInteractionCount() + 2;
}

bCPropertyConverterPtr gCInteraction_PS::GetNativePropertyAt(TSI32 a_iIndex)
{
    TSI32 const iCount = GetInteractionCount();
    if (a_iIndex == 0)
        return bCPropertyConverterPtr(new gTInteractionNativeEntry<bCUnicodeString>(
            *this, 0, bCString("FocusName"), "", "",
            [](gCInteraction_PS & a_Owner, TSI32) { return a_Owner.GetPlainFocusName(); },
            [](gCInteraction_PS & a_Owner, TSI32, bCUnicodeString const & a_strText)
            { a_Owner.SetFocusName(a_strText); }));
    // Entry numbers start at 1 here while list positions start at 0, so entry 1 is labelled "01:
    // Interaction" and shows position 0.
    if (a_iIndex >= 1 && a_iIndex <= iCount)
        return bCPropertyConverterPtr(new gTInteractionNativeEntry<gCInteraction *>(
            *this, a_iIndex - 1, bCString::GetFormattedString("%02i: Interaction", a_iIndex), "Interactions",
            "An interaction", [](gCInteraction_PS & a_Owner, TSI32 a_iAt) { return a_Owner.GetInteractionAt(a_iAt); },
            [](gCInteraction_PS & a_Owner, TSI32 a_iAt, gCInteraction * const & a_pInteraction)
            {
                // Null and the interaction already shown change nothing. Another one goes to
                // AddInteraction, which also takes it away from its former owner.
                if (a_pInteraction && a_pInteraction != a_Owner.GetInteractionAt(a_iAt))
                    a_Owner.AddInteraction(a_pInteraction);
            }));
    // This entry reads as an empty text. Setting it creates an interaction whose interact script
    // has the given name and appends it, which moves this entry's own index up by one.
    if (a_iIndex == iCount + 1)
        return bCPropertyConverterPtr(new gTInteractionNativeEntry<bCString>(
            *this, a_iIndex, bCString("New:"), "Interactions", "Insert a new interaction",
            [](gCInteraction_PS &, TSI32) { return bCString(); },
            [](gCInteraction_PS & a_Owner, TSI32, bCString const & a_strName)
            {
                auto * pNew = static_cast<gCInteraction *>(gCInteraction::CreateObject());
                if (!pNew)
                    return;
                pNew->SetInteractScript(gCScriptProxyAIFunction(a_strName));
                a_Owner.AddInteraction(pNew);
                // AddInteraction took a reference of its own, so the one from the creation is
                // given back and the list is left as the holder.
                pNew->ReleaseReference();
            }));
    // An index outside the entries gives an empty pointer.
    return bCPropertyConverterPtr();
}

// --- the interaction list --------------------------------------------------------------------------------------

void gCInteraction_PS::AddInteraction(gCInteraction * a_pInteraction)
{
    // Null is ignored. An interaction already in this list is removed and added again, so it moves
    // to the end and does not appear twice.
    if (!a_pInteraction)
        return;
    // The new reference first, so the move never drops the last one.
    a_pInteraction->AddReference();
    if (gCInteraction_PS * pOld = a_pInteraction->GetInteractiveObject())
        pOld->RemoveInteraction(a_pInteraction);
    // Set after the removal, because RemoveInteraction clears the back pointer.
    a_pInteraction->SetInteractiveObject(this);
    m_arrInteractions.Add(a_pInteraction);
}

void gCInteraction_PS::RemoveInteraction(gCInteraction * a_pInteraction)
{
    // Runs from the last entry to the first: a count of 3 visits 2, 1 and 0, and an empty list is
    // not entered. An interaction that is not in the list is left untouched.
    for (TSI32 i = m_arrInteractions.GetCount(); i-- > 0;)
    {
        if (m_arrInteractions[i] != a_pInteraction)
            continue;
        a_pInteraction->SetInteractiveObject(nullptr);
        m_arrInteractions.RemoveAt(i);
        // The release comes last because it may destroy the interaction; by then neither the list
        // nor the back pointer refers to it.
        a_pInteraction->ReleaseReference();
        return;
    }
}

gCInteraction * gCInteraction_PS::GetInteractionAt(TSI32 a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < m_arrInteractions.GetCount() ? m_arrInteractions[a_iIndex] : nullptr;
}

TSI32 gCInteraction_PS::GetInteractionIndex(gCInteraction const * a_pInteraction) const
{
    for (TSI32 i = 0; i < m_arrInteractions.GetCount(); ++i)
        if (m_arrInteractions[i] == a_pInteraction)
            return i;
    return -1;
}

void gCInteraction_PS::SetCurrentUser(eCEntity * a_pUser)
{
    m_CurrentUser.SetEntity(a_pUser);
}

// Records what this component is using and holds a reference to the interaction for that time. A
// null interaction releases the one held; the target can stay set without one, as EndInteraction
// does for a vanished object.
void gCInteraction_PS::SetCurrentInteractionTarget(eCEntity * a_pTarget, gCInteraction * a_pInteraction,
                                                   TSI32 a_iParameter)
{
    m_CurrentTarget.SetEntity(a_pTarget);
    // The new reference is taken before the old one is released, so setting the same interaction
    // again cannot destroy it in between.
    if (a_pInteraction)
        a_pInteraction->AddReference();
    if (m_pCurrentTargetInteraction)
        m_pCurrentTargetInteraction->ReleaseReference();
    m_pCurrentTargetInteraction = a_pInteraction;
    m_iCurrentIntParam          = a_iParameter;
}

// --- events ----------------------------------------------------------------------------------------------------

void gCInteraction_PS::OnTrigger(eCEntity * a_pEntity, eCEntity * a_pOther)
{
    // The script gets the second entity when there is one and otherwise the first.
    if (m_TriggerScript.IsValid())
        m_TriggerScript.CallScript(GetEntity(), a_pOther ? a_pOther : a_pEntity, 0);
}

void gCInteraction_PS::OnUntrigger(eCEntity * a_pEntity, eCEntity * a_pOther)
{
    if (m_UntriggerScript.IsValid())
        m_UntriggerScript.CallScript(GetEntity(), a_pOther ? a_pOther : a_pEntity, 0);
}

void gCInteraction_PS::OnTouch(eCEntity * a_pEntity, eCContactIterator &)
{
    if (m_TouchScript.IsValid())
        m_TouchScript.CallScript(GetEntity(), a_pEntity, 0);
}

void gCInteraction_PS::OnIntersect(eCEntity * a_pEntity, eCContactIterator &)
{
    if (m_IntersectScript.IsValid())
        m_IntersectScript.CallScript(GetEntity(), a_pEntity, 0);
}

void gCInteraction_PS::OnUntouch(eCEntity * a_pEntity, eCContactIterator &)
{
    if (m_UntouchScript.IsValid())
        m_UntouchScript.CallScript(GetEntity(), a_pEntity, 0);
}

void gCInteraction_PS::OnDamage(eCEntity * a_pEntity, eCEntity *, TSI32 a_iDamage, TSI32, eCContactIterator &)
{
    // The amount of damage is passed as the script's integer parameter, where the touch scripts
    // pass 0.
    if (m_DamageScript.IsValid())
        m_DamageScript.CallScript(GetEntity(), a_pEntity, a_iDamage);
}

void gCInteraction_PS::OnEnterProcessingRange()
{
    // The component is listed before its script runs, and OnExitProcessingRange runs its script
    // before the listing ends, so both scripts find it listed. The listing itself does not depend
    // on the game running, while the scripts do.
    gCInteractionAdmin::GetInstance().AddInteractionInROI(this);
    // Called whether or not the handle names a script.
    if (GetEntity() && InteractionGameRunning())
        m_EnterROIScript.CallScript(GetEntity(), nullptr, 0);
}

void gCInteraction_PS::OnExitProcessingRange()
{
    if (GetEntity() && InteractionGameRunning())
        m_ExitROIScript.CallScript(GetEntity(), nullptr, 0);
    gCInteractionAdmin::GetInstance().RemoveInteractionInROI(this);
}

// Clearing the proxy also forgets an earlier finding that the entity stood outside the navigation
// area, so GetNavigationZone asks the admin again.
void gCInteraction_PS::OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old)
{
    // The entity moved: the next zone query looks it up again.
    m_NavigationZone.Clear();
    eCEntityPropertySet::OnUpdatedWorldMatrix(a_New, a_Old);
}

// Ties the component to its surroundings as it arrives at an entity and leaves it, and passes on
// detached children and room changes. The answer is false in one case, when the event concerns
// another component of the same entity.
TSBool gCInteraction_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    switch (a_Event.m_enuEvent)
    {
    case eSEntityListenerEvent::eEEvent_ChildDetached:
        // A child that leaves the entity may be an item in a slot; Detach frees that slot and does
        // nothing when no slot gives the child up.
        Detach(a_Event.GetParameter<eCEntity>());
        return TSTrue;
    case eSEntityListenerEvent::eEEvent_PropertySetAdded:
    case eSEntityListenerEvent::eEEvent_PropertySetRemoved:
    {
        eCGeometryEntity * pGeometry = GetGeometryEntity();
        // Without a geometry entity there is no place in the world to register, so nothing is
        // done.
        if (!pGeometry)
            return TSTrue;
        if (a_Event.GetParameter<eCEntityPropertySet>() != this)
            return TSFalse;
        if (a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetAdded)
        {
            if (gCNavigationAdmin * pNavigation = gCNavigationAdmin::GetInstance())
            {
                pNavigation->RegisterInteractionPS(this);
                // Set when there was an admin to register with, so LeaveLists deregisters what was
                // really registered.
                m_bNavigationRegistered = TSTrue;
            }
            // The anchor is looked for at the parent. A parent without an anchor component is
            // sorted out in SetAnchorPoint.
            if (eCNode * pParent = pGeometry->GetParent())
                SetAnchorPoint(pParent->QueryGeometryEntity());
        }
        else
            LeaveLists();
        return TSTrue;
    }
    case eSEntityListenerEvent::eEEvent_PortalRoomChanged:
        if (m_RoomChangedScript.IsValid())
            m_RoomChangedScript.CallScript(GetEntity(), a_Event.GetParameter<eCEntity>(), 0);
        return TSTrue;
    default:
        return TSTrue;
    }
}

void gCInteraction_PS::OnCacheIn()
{
    eCEntityPropertySet::OnCacheIn();
}

void gCInteraction_PS::OnCacheOut()
{
    eCEntityPropertySet::OnCacheOut();
}

// --- anchor and navigation zone --------------------------------------------------------------------------------

namespace
{
    // The anchor component of an anchor-point entity; null for none.
    gCAnchor_PS * InteractionAnchorOf(eCEntity * a_pEntity)
    {
        return a_pEntity ? static_cast<gCAnchor_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_Anchor)) : nullptr;
    }
} // namespace

// Moves the component from its old anchor to a new one. The proxy is filled when the entity has an
// anchor component, and then this component is among its interaction points; both are set and
// cleared together.
void gCInteraction_PS::SetAnchorPoint(eCEntity * a_pAnchor)
{
    // The old anchor is left first, so setting the same anchor again enters the component once and
    // not twice.
    if (gCAnchor_PS * pOld = InteractionAnchorOf(m_AnchorPoint.GetEntity()))
        pOld->RemoveInteractPoint(this);
    m_AnchorPoint.Clear();
    gCAnchor_PS * pAnchor = InteractionAnchorOf(a_pAnchor);
    if (!pAnchor)
        return;
    pAnchor->AddInteractPoint(this);
    m_AnchorPoint.SetEntity(a_pAnchor);
}

// Reports how full the anchor is for the test in gCInteraction::CanInteractWith. Without an anchor
// it answers false and leaves both outputs untouched. With "MaxUsers" 0 and 3 interaction points
// the limit is 3.
TSBool gCInteraction_PS::GetAnchorUse(eCEntity * a_pUser, TSI32 & a_iCount, TSI32 & a_iLimit) const
{
    gCAnchor_PS const * pAnchor = InteractionAnchorOf(m_AnchorPoint.GetEntity());
    if (!pAnchor)
        return TSFalse;
    // "MaxUsers" 0: as many users as the anchor has interaction points.
    TSU32 const u32Limit =
        pAnchor->GetMaxUsers() ? pAnchor->GetMaxUsers() : static_cast<TSU32>(pAnchor->GetInteractPoints().GetCount());
    // The limit is capped before the cast: 3000000000 would turn negative as a signed number and
    // refuse everyone, and becomes 2147483647 instead.
    a_iLimit = static_cast<TSI32>(std::min<TSU32>(u32Limit, INT32_MAX));
    a_iCount = static_cast<TSI32>(pAnchor->GetUserCount(a_pUser));
    return TSTrue;
}

// A marker in place of a zone's ID, meaning that the lookup was made and found no zone. It is
// built on the first call and then shared.
bCPropertyID const & gCInteraction_PS::GetOutOfNavAreaID()
{
    static bCPropertyID const s_ID(bCGuid(bCString("{16D3D9A3-0713-49d7-B566-13FEB4785801}")));
    return s_ID;
}

// Answers from a cached proxy with three states: an empty ID means not looked up yet, the marker
// ID means no zone here, and another ID names the zone. The cache is filled from this const
// method, so a mere query can change the component's state.
eCEntity * gCInteraction_PS::GetNavigationZone() const
{
    if (m_NavigationZone.IsEntityIDValid() && m_NavigationZone.GetEntityID() == GetOutOfNavAreaID())
        return nullptr;
    if (!m_NavigationZone.IsEntityIDValid())
    {
        gCNavigationAdmin * const pNavigation = gCNavigationAdmin::GetInstance();
        eCEntity const * const    pEntity     = GetEntity();
        // The admin takes a bool by reference and the member is a TSBool, so the value travels
        // through a local and is written back afterwards.
        bool                      bIsPath     = m_bNavigationZoneIsPath != 0;
        if (pNavigation && pEntity)
        {
            pNavigation->GetZone(*pEntity, m_NavigationZone, bIsPath, TSFalse);
            m_bNavigationZoneIsPath = bIsPath;
        }
        if (!m_NavigationZone.IsEntityIDValid())
        {
            // Remembering the failure spares later calls the search. It is also stored when there
            // was no admin or no entity to ask with, and it stays until the proxy is cleared or
            // set.
            m_NavigationZone.SetEntity(GetOutOfNavAreaID());
            return nullptr;
        }
    }
    return m_NavigationZone.GetEntity();
}

void gCInteraction_PS::SetNavigationZone(eCEntity * a_pZone)
{
    m_NavigationZone.SetEntity(a_pZone);
}

void gCInteraction_PS::SetNavigationZoneID(bCPropertyID const & a_ID)
{
    // The marker from GetOutOfNavAreaID is accepted too and puts the component outside the
    // navigation area.
    m_NavigationZone.SetEntity(a_ID);
}

TSBool gCInteraction_PS::GetNavigationZoneIsPath() const
{
    // Called for its effect: it fills the zone cache, and the flag with it, when they are still
    // empty.
    GetNavigationZone();
    return m_bNavigationZoneIsPath;
}

TSBool gCInteraction_PS::IsOutOfNavigationArea() const
{
    // Looks at the cache and does not start a search, so a component whose zone has not been asked
    // for yet answers false.
    return m_NavigationZone.IsEntityIDValid() && m_NavigationZone.GetEntityID() == GetOutOfNavAreaID();
}

// --- use -------------------------------------------------------------------------------------------------------

namespace
{
    // The target's interactions of the type in list order, until one of them
    // agrees to the step (admission or start).
    template <typename STEP>
    TSBool InteractionWalk(eCEntity * a_pTarget, gEInteractionType a_enuType, STEP const & a_Step)
    {
        gCInteraction_PS * pTarget = InteractionOf(a_pTarget);
        if (!pTarget)
            return TSFalse;
        // The count and the entry are read anew in each round, because a step may run scripts that
        // change the list. The pointer is not used again once its step has run.
        for (TSI32 i = 0; i < pTarget->GetInteractionCount(); ++i)
        {
            gCInteraction * pInteraction = pTarget->GetInteractionAt(i);
            // The type is compared first, so the step with its scripts runs on matching
            // interactions and no others.
            if (static_cast<TSI32>(pInteraction->GetType()) == a_enuType && a_Step(*pInteraction))
                return TSTrue;
        }
        return TSFalse;
    }
} // namespace

TSBool gCInteraction_PS::CanInteractWith(eCEntity * a_pTarget, gEInteractionType a_enuType, TSI32 a_iParameter)
{
    // This component's entity is the user and a_pTarget the object; one interaction of the type
    // that admits the user is enough.
    return InteractionWalk(a_pTarget, a_enuType,
                           [&](gCInteraction & a_Interaction)
                           { return a_Interaction.CanInteractWith(GetEntity(), a_iParameter); });
}

TSBool gCInteraction_PS::BeginInteraction(eCEntity * a_pTarget, gEInteractionType a_enuType, TSI32 a_iParameter)
{
    // The walk ends at the first interaction that starts, not at the first that admits the user.
    // If one admits but cannot start, the next one of the same type is tried.
    return InteractionWalk(a_pTarget, a_enuType,
                           [&](gCInteraction & a_Interaction)
                           { return a_Interaction.BeginInteraction(GetEntity(), a_iParameter); });
}

TSBool gCInteraction_PS::EndInteraction()
{
    // With no use recorded there is nothing to end, and this is the one case that answers false.
    if (!m_pCurrentTargetInteraction)
        return TSFalse;
    // The held reference keeps the interaction alive while it ends; one
    // whose object went is treated as a vanished target.
    gCInteraction * pInteraction = m_pCurrentTargetInteraction;
    pInteraction->AddReference();
    // The interaction's own answer is ignored because it is false in every case. For a vanished
    // object its closing script is not run; the held interaction is released while target and
    // parameter stay.
    if (m_CurrentTarget.GetEntity() && pInteraction->GetInteractiveObject())
        pInteraction->EndInteraction(GetEntity());
    else
        SetCurrentInteractionTarget(m_CurrentTarget.GetEntity(), nullptr, m_iCurrentIntParam);
    pInteraction->ReleaseReference();
    return TSTrue;
}

TSBool gCInteraction_PS::IsFreeDestination(eCEntity * a_pTarget)
{
    // A destination is free when this entity could start an NPC use there now, so the anchor limit
    // and the admission script count as well.
    return CanInteractWith(a_pTarget, gEInteractionType_Interact_NPC, 0);
}

// --- slots -----------------------------------------------------------------------------------------------------

TSBool gCInteraction_PS::IsAttached(eCEntity * a_pEntity) const
{
    // Without this test a null entity would match the first empty slot, whose item is null too.
    if (!a_pEntity)
        return TSFalse;
    for (TSI32 i = 0; i < m_arrSlots.GetCount(); ++i)
        if (m_arrSlots[i].GetItem().GetEntity() == a_pEntity)
            return TSTrue;
    return TSFalse;
}

TSBool gCInteraction_PS::CanAttach(eCTemplateEntity * a_pTemplate) const
{
    // The slot and the script expect a component that can be changed, hence the cast in this const
    // method.
    auto * pSelf = const_cast<gCInteraction_PS *>(this);
    for (TSI32 i = 0; i < m_arrSlots.GetCount(); ++i)
    {
        if (!m_arrSlots[i].CanAttach(pSelf, a_pTemplate))
            continue;
        if (!m_CanAttachSlotScript.IsValid())
            return TSTrue;
        // The first slot that accepts the template decides, and the script's answer for it is
        // final. If the script refuses slot 0, slot 1 is not asked about.
        return m_CanAttachSlotScript.CallScript(pSelf->GetEntity(), a_pTemplate, i) != 0;
    }
    return TSFalse;
}

eCEntity * gCInteraction_PS::Attach(eCTemplateEntity * a_pTemplate)
{
    // Asks the slots and the script before anything is created, so a refusal leaves the slots as
    // they were.
    if (!CanAttach(a_pTemplate))
        return nullptr;
    for (TSI32 i = 0; i < m_arrSlots.GetCount(); ++i)
    {
        eCEntity * pItem = m_arrSlots[i].Attach(this, a_pTemplate);
        if (!pItem)
            continue;
        // The script runs once the item is in its slot and gets the slot's index as parameter.
        if (m_AttachedSlotScript.IsValid())
            m_AttachedSlotScript.CallScript(GetEntity(), pItem, i);
        return pItem;
    }
    return nullptr;
}

TSBool gCInteraction_PS::Detach(eCEntity * a_pEntity)
{
    for (TSI32 i = 0; i < m_arrSlots.GetCount(); ++i)
    {
        // Fetched before the slot lets go, since the slot may no longer name its item afterwards
        // and the script needs it. A null argument means the item of whichever slot gives one up
        // first.
        eCEntity * pItem = a_pEntity ? a_pEntity : m_arrSlots[i].GetItem().GetEntity();
        if (!m_arrSlots[i].Detach(this, a_pEntity))
            continue;
        if (m_DetachedSlotScript.IsValid())
            m_DetachedSlotScript.CallScript(GetEntity(), pItem, i);
        return TSTrue;
    }
    return TSFalse;
}

// --- focus -----------------------------------------------------------------------------------------------------

bCUnicodeString gCInteraction_PS::GetFocusName() const
{
    eCLocString Key;
    // An entity that is missing, or whose name has no key, gives an empty text.
    return FocusKey(GetEntity(), Key) ? Key.GetText() : bCUnicodeString();
}

// The plain form serves the editor's "FocusName" entry, which hands edited text back to
// SetFocusName.
bCUnicodeString gCInteraction_PS::GetPlainFocusName() const
{
    eCLocString Key;
    return FocusKey(GetEntity(), Key) ? Key.GetPlainText() : bCUnicodeString();
}

void gCInteraction_PS::SetFocusName(bCUnicodeString const & a_strText)
{
    eCEntity const * pEntity = GetEntity();
    if (!pEntity)
        return;
    // The text is stored under the entity's name and not in the component, so entities of the same
    // name share it.
    eCLocString Key(bCString("focus:FO_") + pEntity->GetName());
    Key.InsertText(a_strText);
}

// Works out where the focus name is drawn: a world offset from the entity and a screen offset.
// Disable answers false before either output is written. The centre type, and a type whose
// animation or geometry is missing, start from a zero world offset.
TSBool gCInteraction_PS::GetFocusNameOffsets(bCVector & a_vecWorld, bCVector & a_vecScreen) const
{
    TSI32 const iType = static_cast<TSI32>(m_enuFocusNameType);
    if (iType == gEFocusNameType_Disable)
        return TSFalse;
    a_vecWorld     = bCVector(0.0f);
    auto * pEntity = const_cast<eCEntity *>(GetEntity());
    auto * pAnimation =
        pEntity ? static_cast<eCAnimation_PS *>(pEntity->GetPropertySet(eEPropertySetType_Animation)) : nullptr;
    eCGeometryEntity const * pGeometry = pEntity ? pEntity->QueryGeometryEntity() : nullptr;
    if (iType == gEFocusNameType_Skeleton && pAnimation)
    {
        bCBox Box;
        pAnimation->GetBoundary(Box, TSFalse);
        // The name goes to the top of the animated body. A height of 180 with a "FocusWorldOffset"
        // of (0, 20, 0) ends as (0, 200, 0).
        a_vecWorld = bCVector(0.0f, Box.GetHeight(), 0.0f);
    }
    else if (iType == gEFocusNameType_Entity && pGeometry)
        a_vecWorld.SetY(pGeometry->GetWorldNodeBoundary().GetHeight());
    else if (iType == gEFocusNameType_Bone && pAnimation && pGeometry)
    {
        bCMatrix matBone;
        // The property holds the bone's name without its prefix, so "Head" looks for "Bone_Head".
        // The entity's position is subtracted because the result is an offset from the entity; an
        // unknown bone leaves it at zero.
        if (pAnimation->GetBoneMatrix(bCString("Bone_") + m_strFocusNameBone, matBone))
            a_vecWorld = matBone.GetTranslation() - pGeometry->GetWorldMatrix().GetTranslation();
    }
    a_vecWorld += m_vecFocusWorldOffset;
    // The screen offset starts 10 units along y, and the property's value is added to that.
    a_vecScreen = bCVector(0.0f, 10.0f, 0.0f) + m_vecFocusViewOffset;
    return TSTrue;
}

void gCInteraction_PS::OnRenderDebug()
{
    // The focus name waits at the entity for the GUI's next frame.
    bCVector vecWorld, vecScreen;
    // The offsets are filled when GetFocusNameOffsets answers true, so a disabled name must leave
    // here before they are used.
    if (!GetGeometryEntity() || !GetFocusNameOffsets(vecWorld, vecScreen))
        return;
    gCGUIEntityRenderer::GetInstance()->AddScreenMessage(GetEntity(), vecWorld, vecScreen, GetFocusName(), TSFalse,
                                                         0xFFFFFFFFu, 1.0f);
}

// These explicit instantiations emit the containers' members in this source file.
template class bTPropertyContainer<gEFocusNameType>;
template class bTPropertyContainer<gEFocusPriority>;
template class bTPropertyContainer<gEInteractionUseType>;
