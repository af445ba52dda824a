/*
 * Manages what an inventory stack holds and the item entity that stands for it on its owner.
 * LinkToSlot spawns that entity from the slot's template, or reuses the present one, and ties it
 * to a skeleton; UnLinkFromSlot takes it off again and Drop puts it into the world. Attaching,
 * detaching and showing an item all ask GetBone how it is tied, so they agree on the link. A stack
 * adds an amount, a select limit and a selection, packed into one 64-bit number, and split, merge
 * and sorting build on these and on the template's components.
 */
#include "game/inventory/propertyobjects/ts_inventoryslot.h"

#include <iterator>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/ts_bodypart_ps.h"
#include "engine/components/environment/ts_strip_ps.h"
#include "engine/components/illumination/ts_dynamiclight_ps.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/physics/ts_rigidbody_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_locstring.h"
#include "game/combat/ts_damage_ps.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/world/ts_world.h"

template class bTPropertyContainer<gEStackType>;
template class bTPropertyContainer<gEEquipSlot>;

namespace
{
    constexpr TSU16 g_u16InventorySlotVersion = 1;
    // Where each counter starts inside m_u64Counters. The starts lie 21 bits apart, so a value
    // above 2097151 would run into the counter above it.
    constexpr TSI32 g_iAmountShift            = 0;
    constexpr TSI32 g_iSelectLimitShift       = 21;
    constexpr TSI32 g_iSelectionShift         = 42;

    // Indexed directly by gESlot, so a name's position must equal its slot's number.
    char const * const g_arrInventorySlotNames[gESlot_Count] = {
        "None",  "RightHand", "LeftHand", "MeleeWeapon", "MeleeShield", "RangedWeapon", "RangedAmmo", "Amulet",
        "Ring1", "Ring2",     "Head",     "Body",        "Helmet",      "Cast",         "Magic"};
} // namespace

char const * g_GetInventorySlotName(TSI32 a_iSlot)
{
    return a_iSlot >= 0 && a_iSlot < gESlot_Count ? g_arrInventorySlotNames[a_iSlot] : "<invalid>";
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInventorySlot, bCObjectBase)
{
    TS_PROPERTY_MEMBER(gCInventorySlot, m_Template, "Template", "Template", "", bEPropertyType_Default, 0);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInventoryStack, gCInventorySlot)
{
    TSU8 const u8ReadOnly = bCPropertyTypeBase::ms_u8AttributeReadOnly;
    // Amount, Selection and SelectLimit are registered through functions because they are bit
    // ranges of m_u64Counters and have no members of their own to bind.
    TS_PROPERTY_FUNC(gCInventoryStack, GetAmountValue, SetAmountValue, "Amount", "Instance", "", bEPropertyType_Default,
                     0);
    TS_PROPERTY_FUNC(gCInventoryStack, GetSelectionValue, SetSelectionValue, "Selection", "Instance", "",
                     bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(gCInventoryStack, GetSelectLimitValue, SetSelectLimitValue, "SelectLimit", "Instance", "",
                     bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInventoryStack, m_iQuickSlot, "QuickSlot", "Instance", "", bEPropertyType_Default, u8ReadOnly);
    bTPropertyContainer<gEStackType>::SetDefault(gEStackType_Normal);
    TS_PROPERTY_MEMBER(gCInventoryStack, m_enuType, "Type", "Display", "", bEPropertyType_Default, u8ReadOnly)
        .AddEnumValue("gEStackType_Normal", gEStackType_Normal)
        .AddEnumValue("gEStackType_Trade", gEStackType_Trade)
        .AddEnumValue("gEStackType_Hidden", gEStackType_Hidden);
    bTPropertyContainer<gEEquipSlot>::SetDefault(gEEquipSlot_None);
    // Values 10 to 12 have no name of their own.
    TS_PROPERTY_MEMBER(gCInventoryStack, m_enuEquipSlot, "EquipSlot", "Instance", "", bEPropertyType_Default,
                       u8ReadOnly)
        .AddEnumValue("gEEquipSlot_None", gEEquipSlot_None)
        .AddEnumValue("gEEquipSlot_MeleeWeapon", gEEquipSlot_MeleeWeapon)
        .AddEnumValue("gEEquipSlot_MeleeShield", gEEquipSlot_MeleeShield)
        .AddEnumValue("gEEquipSlot_RangedWeapon", gEEquipSlot_RangedWeapon)
        .AddEnumValue("gEEquipSlot_RangedAmmo", gEEquipSlot_RangedAmmo)
        .AddEnumValue("gEEquipSlot_Amulet", gEEquipSlot_Amulet)
        .AddEnumValue("gEEquipSlot_Ring1", gEEquipSlot_Ring1)
        .AddEnumValue("gEEquipSlot_Ring2", gEEquipSlot_Ring2)
        .AddEnumValue("gEEquipSlot_Armor", gEEquipSlot_Armor)
        .AddEnumValue("gEEquipSlot_Helmet", gEEquipSlot_Helmet);
}

// --- gCInventorySlot ----------------------------------------------------------------------------------

gCInventorySlot::gCInventorySlot() = default;

// The copy names the same item entity and place as its source. No second entity is spawned and
// nothing is attached for it.
gCInventorySlot::gCInventorySlot(gCInventorySlot const & a_Source)
    : bCObjectBase(a_Source), m_Template(a_Source.m_Template), m_Item(a_Source.m_Item), m_enuSlot(a_Source.m_enuSlot)
{
}

gCInventorySlot & gCInventorySlot::operator=(gCInventorySlot const & a_Source)
{
    if (this != &a_Source)
    {
        bCObjectBase::operator=(a_Source);
        m_Template = a_Source.m_Template;
        m_Item     = a_Source.m_Item;
        m_enuSlot  = a_Source.m_enuSlot;
    }
    return *this;
}

gCInventorySlot::~gCInventorySlot() = default;

// The version is read only to move the stream past the number OnWrite put there; its value changes
// nothing.
TSBool gCInventorySlot::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool gCInventorySlot::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16InventorySlotVersion);
    return TSTrue;
}

// Leaves the linked item entity alone. Taking it off the owner needs the owner, and is the work of
// UnLinkFromSlot.
void gCInventorySlot::Destroy() {}

bEResult gCInventorySlot::PostInitializeProperties()
{
    ApplyDefaults();
    return bEResult_Ok;
}

// The change is bracketed by two notifications: during the first the old template is still in
// place, during the second the new one.
void gCInventorySlot::SetTemplate(eCTemplateEntityProxy const & a_Template)
{
    NotifyPropertyValueChangedEnterEx("Template", TSFalse);
    m_Template = a_Template;
    NotifyPropertyValueChangedExitEx("Template", TSFalse);
}

// The component comes from the template, not from the linked entity, so the queries built on it
// also work while nothing is linked. They treat null as an item without category, use type or
// value.
gCItem_PS * gCInventorySlot::GetItemComponent() const
{
    eCTemplateEntity * pTemplate = m_Template.GetEntity();
    return g_GetInventoryComponent<gCItem_PS>(pTemplate);
}

TSBool gCInventorySlot::IsPermanent() const
{
    gCItem_PS const * pItem = GetItemComponent();
    return pItem && pItem->GetPermanent();
}

gEItemCategory gCInventorySlot::GetCategory() const
{
    gCItem_PS const * pItem = GetItemComponent();
    return pItem ? pItem->GetCategory().GetValue() : gEItemCategory_None;
}

gEItemUseType gCInventorySlot::GetUseType() const
{
    gCItem_PS const * pItem = GetItemComponent();
    return pItem ? pItem->GetUseType().GetValue() : gEItemUseType_None;
}

// Both results are set to none before the component is looked up, so GetPrimaryEquipSlot and
// GetAlternativeEquipSlot can ignore the return value and still give none for a slot without an
// item.
TSBool gCInventorySlot::GetEquipSlots(gEEquipSlot & a_enuPrimary, gEEquipSlot & a_enuAlternative) const
{
    a_enuPrimary            = gEEquipSlot_None;
    a_enuAlternative        = gEEquipSlot_None;
    gCItem_PS const * pItem = GetItemComponent();
    if (!pItem)
        return TSFalse;
    a_enuPrimary     = GetEquipSlot(pItem->GetUseType().GetValue());
    a_enuAlternative = GetAltEquipSlot(pItem->GetUseType().GetValue());
    return TSTrue;
}

gEEquipSlot gCInventorySlot::GetPrimaryEquipSlot() const
{
    gEEquipSlot enuPrimary = gEEquipSlot_None, enuAlternative = gEEquipSlot_None;
    GetEquipSlots(enuPrimary, enuAlternative);
    return enuPrimary;
}

gEEquipSlot gCInventorySlot::GetAlternativeEquipSlot() const
{
    gEEquipSlot enuPrimary = gEEquipSlot_None, enuAlternative = gEEquipSlot_None;
    GetEquipSlots(enuPrimary, enuAlternative);
    return enuAlternative;
}

// Several use types share one equip slot: bow and crossbow both give RangedWeapon, arrow and bolt
// both RangedAmmo. A ring gives Ring1 here and has its second choice in GetAltEquipSlot. Use types
// that are not listed, such as torch and rune, give none.
gEEquipSlot gCInventorySlot::GetEquipSlot(gEItemUseType a_enuUseType)
{
    switch (a_enuUseType)
    {
    case gEItemUseType_1H:
    case gEItemUseType_2H:
    case gEItemUseType_BS:
    case gEItemUseType_Fist:
    case gEItemUseType_Staff:
    case gEItemUseType_Axe:
        return gEEquipSlot_MeleeWeapon;
    case gEItemUseType_Arrow:
    case gEItemUseType_Bolt:
        return gEEquipSlot_RangedAmmo;
    case gEItemUseType_Bow:
    case gEItemUseType_CrossBow:
        return gEEquipSlot_RangedWeapon;
    case gEItemUseType_Shield:
        return gEEquipSlot_MeleeShield;
    case gEItemUseType_Armor:
        return gEEquipSlot_Armor;
    case gEItemUseType_Helmet:
        return gEEquipSlot_Helmet;
    case gEItemUseType_Amulet:
        return gEEquipSlot_Amulet;
    case gEItemUseType_Ring:
        return gEEquipSlot_Ring1;
    case gEItemUseType_Cast:
    case gEItemUseType_FocusCast:
        return gEEquipSlot_Cast;
    case gEItemUseType_MagicMissile:
    case gEItemUseType_MagicFireball:
    case gEItemUseType_MagicFrost:
        return gEEquipSlot_Magic;
    case gEItemUseType_Head:
        return gEEquipSlot_Head;
    default:
        return gEEquipSlot_None;
    }
}

// Rings alone have a second equip slot. MustSplitBeforeLinking and IsEquippedInAlternative rest on
// this.
gEEquipSlot gCInventorySlot::GetAltEquipSlot(gEItemUseType a_enuUseType)
{
    return a_enuUseType == gEItemUseType_Ring ? gEEquipSlot_Ring2 : gEEquipSlot_None;
}

gESlot gCInventorySlot::GetSlot(gEEquipSlot a_enuEquipSlot)
{
    // Indexed by the number of the equip slot, so the entries must stay in the order of
    // gEEquipSlot. The two enumerations differ: index 8 is the body place, index 12 the head.
    static gESlot const s_arrSlots[] = {gESlot_None,       gESlot_MeleeWeapon, gESlot_MeleeShield, gESlot_RangedWeapon,
                                        gESlot_RangedAmmo, gESlot_Amulet,      gESlot_Ring1,       gESlot_Ring2,
                                        gESlot_Body,       gESlot_Helmet,      gESlot_Cast,        gESlot_Magic,
                                        gESlot_Head};
    // A stored equip slot beyond the table names no place.
    TSU32 const u32Index = static_cast<TSU32>(a_enuEquipSlot);
    // The cast to unsigned lets one comparison cover both ends: -1 turns into 4294967295 and fails
    // it just as 13 does.
    return u32Index < std::size(s_arrSlots) ? s_arrSlots[u32Index] : gESlot_None;
}

// Finds how an item of the given use type is tied at a place. True with ELink_None means the place
// is known but shows nothing there; false is kept for a slot number that is not known. A parent
// slot other than none means the bone belongs to the item held in that slot, not to the owner.
TSBool gCInventorySlot::GetBone(gESlot a_enuSlot, gEItemUseType a_enuUseType, bCString & a_strBone, ELink & a_enuLink,
                                gESlot & a_enuParentSlot)
{
    a_enuLink       = ELink_Attachment;
    a_enuParentSlot = gESlot_None;
    a_strBone       = bCString();
    auto const Set  = [&](char const * a_pcBone, ELink a_enuNewLink)
    {
        a_strBone = bCString(a_pcBone);
        a_enuLink = a_enuNewLink;
    };
    switch (a_enuSlot)
    {
    case gESlot_RightHand:
        // An arrow or bolt in the right hand hangs on the weapon in the left hand, so the parent
        // slot is set and InventorySlotAnimation looks for the bone there. Magic ammunition uses a
        // bone of the same name but keeps the owner as its carrier.
        if (a_enuUseType == gEItemUseType_Arrow || a_enuUseType == gEItemUseType_Bolt)
        {
            Set("Slot_Ammo", ELink_Attachment);
            a_enuParentSlot = gESlot_LeftHand;
        }
        else if (a_enuUseType == gEItemUseType_MagicAmmo)
            Set("Slot_Ammo", ELink_Attachment);
        else if (a_enuUseType == gEItemUseType_Fist)
            Set("", ELink_None);
        else
            Set("Slot_RightHand_Weapon", ELink_Attachment);
        return TSTrue;
    case gESlot_LeftHand:
        // For fists the link is none although a bone is named: AttachItemToSekelton returns before
        // it would use the name.
        if (a_enuUseType == gEItemUseType_Shield)
            Set("Slot_LeftHand_Shield", ELink_Attachment);
        else if (a_enuUseType == gEItemUseType_Fist)
            Set("Slot_LeftHand_Shield", ELink_None);
        else
            Set("Slot_LeftHand_Weapon", ELink_Attachment);
        return TSTrue;
    // Here the use type picks the bone on the back. Any other use type may still occupy the place,
    // but with no link it stays hidden.
    case gESlot_MeleeWeapon:
        if (a_enuUseType == gEItemUseType_1H || a_enuUseType == gEItemUseType_2H || a_enuUseType == gEItemUseType_BS)
            Set("Slot_MeleeBackRight", ELink_Attachment);
        else if (a_enuUseType == gEItemUseType_Staff)
            Set("Slot_StaffBack", ELink_Attachment);
        else if (a_enuUseType == gEItemUseType_Axe)
            Set("Slot_AxeBack", ELink_Attachment);
        else
            Set("", ELink_None);
        return TSTrue;
    case gESlot_MeleeShield:
        Set(a_enuUseType == gEItemUseType_Shield ? "Slot_ShieldBack" : "",
            a_enuUseType == gEItemUseType_Shield ? ELink_Attachment : ELink_None);
        return TSTrue;
    case gESlot_RangedWeapon:
        if (a_enuUseType == gEItemUseType_Bow)
            Set("Slot_Bow", ELink_Attachment);
        else if (a_enuUseType == gEItemUseType_CrossBow)
            Set("Slot_CrossBow", ELink_Attachment);
        else
            Set("", ELink_None);
        return TSTrue;
    case gESlot_Head:
        Set("Slot_Head", ELink_BodyPart);
        return TSTrue;
    case gESlot_Body:
        Set("Slot_Body", ELink_BodyPart);
        return TSTrue;
    case gESlot_Helmet:
        Set("Slot_Helmet", ELink_Attachment);
        return TSTrue;
    // Items in these places count as linked, but are neither attached to a bone nor drawn.
    case gESlot_None:
    case gESlot_RangedAmmo:
    case gESlot_Amulet:
    case gESlot_Ring1:
    case gESlot_Ring2:
    case gESlot_Cast:
    case gESlot_Magic:
        Set("", ELink_None);
        return TSTrue;
    default:
        // Reachable from stored data: reported, never fatal.
        a_enuLink = ELink_None;
        bCErrorAdmin::GetInstance().CallFaultError("Detected invalid value for gESlot", "ts_inventoryslot", __LINE__);
        return TSFalse;
    }
}

// --- gCInventoryStack ---------------------------------------------------------------------------------

TSU32 & gCInventoryStack::AccessNextRuntimeID()
{
    static TSU32 s_u32NextRuntimeID = 0;
    return s_u32NextRuntimeID;
}

// Copying a stack copies its serial too, so a copy that must be told apart from its source needs
// this call.
void gCInventoryStack::RenewSerial()
{
    m_u32Serial = TakeSerial();
}

// Incremented before it is returned, so the first serial is 1.
TSU32 gCInventoryStack::TakeSerial()
{
    static TSU32 s_u32NextSerial = 0;
    return ++s_u32NextSerial;
}

gCInventoryStack::gCInventoryStack()
    : m_enuType(gEStackType_Normal), m_enuEquipSlot(gEEquipSlot_None), m_u32Serial(TakeSerial())
{
    // As the class registry's binding leaves a new object.
    gCInventoryStack::PostInitializeProperties();
}

// Runtime ID and serial are taken over as well: the copy has the same identity as its source, not
// one of its own.
gCInventoryStack::gCInventoryStack(gCInventoryStack const & a_Source)
    : gCInventorySlot(a_Source), m_iQuickSlot(a_Source.m_iQuickSlot), m_enuType(a_Source.m_enuType),
      m_enuEquipSlot(a_Source.m_enuEquipSlot), m_u32RuntimeID(a_Source.m_u32RuntimeID),
      m_u64Counters(a_Source.m_u64Counters), m_u32Serial(a_Source.m_u32Serial)
{
}

gCInventoryStack & gCInventoryStack::operator=(gCInventoryStack const & a_Source)
{
    if (this != &a_Source)
    {
        gCInventorySlot::operator=(a_Source);
        m_iQuickSlot   = a_Source.m_iQuickSlot;
        m_enuType      = a_Source.m_enuType;
        m_enuEquipSlot = a_Source.m_enuEquipSlot;
        m_u32RuntimeID = a_Source.m_u32RuntimeID;
        m_u64Counters  = a_Source.m_u64Counters;
        m_u32Serial    = a_Source.m_u32Serial;
    }
    return *this;
}

gCInventoryStack::~gCInventoryStack() = default;

void gCInventoryStack::Destroy() {}

bEResult gCInventoryStack::PostInitializeProperties()
{
    ApplyDefaults();
    // With the whole word cleared first, the new stack has amount 1, select limit 0 and selection
    // 0. Nothing can be selected until the limit is raised.
    m_u64Counters = 0;
    SetAmount(1);
    m_iQuickSlot   = -1;
    m_enuType      = gEStackType_Normal;
    // No number is used up here; GetRuntimeID draws one when it is first asked.
    m_u32RuntimeID = ms_u32NoRuntimeID;
    return bEResult_Ok;
}

void gCInventoryStack::SetQuickSlot(TSI32 const & a_iQuickSlot)
{
    NotifyPropertyValueChangedEnterEx("QuickSlot", TSFalse);
    m_iQuickSlot = a_iQuickSlot;
    NotifyPropertyValueChangedExitEx("QuickSlot", TSFalse);
}

void gCInventoryStack::SetType(bTPropertyContainer<gEStackType> const & a_enuType)
{
    NotifyPropertyValueChangedEnterEx("Type", TSFalse);
    m_enuType = a_enuType;
    NotifyPropertyValueChangedExitEx("Type", TSFalse);
}

void gCInventoryStack::SetEquipSlot(bTPropertyContainer<gEEquipSlot> const & a_enuEquipSlot)
{
    NotifyPropertyValueChangedEnterEx("EquipSlot", TSFalse);
    m_enuEquipSlot = a_enuEquipSlot;
    NotifyPropertyValueChangedExitEx("EquipSlot", TSFalse);
}

// Shifts the wanted counter down to bit 0 and masks off the ones above it. For amount 5 and limit
// 3 the word is 3 * 2097152 + 5 = 6291461; shifted by 21 it gives 3, and unshifted with the mask
// it gives 5.
TSU32 gCInventoryStack::GetCounter(TSI32 a_iShift) const
{
    return static_cast<TSU32>((m_u64Counters >> a_iShift) & ms_u32MaxCounter);
}

void gCInventoryStack::SetCounter(TSI32 a_iShift, TSI32 a_iValue)
{
    // Negative values become 0 and large ones the cap. Without the cap, surplus bits would be
    // written into the next counter.
    TSU64 const u64Value =
        a_iValue < 0 ? 0 : (static_cast<TSU32>(a_iValue) > ms_u32MaxCounter ? ms_u32MaxCounter : a_iValue);
    // Clears the counter's own bits before putting the new value in, so the other two counters
    // keep theirs.
    m_u64Counters = (m_u64Counters & ~(static_cast<TSU64>(ms_u32MaxCounter) << a_iShift)) | (u64Value << a_iShift);
}

TSI32 gCInventoryStack::GetAmount() const
{
    return static_cast<TSI32>(GetCounter(g_iAmountShift));
}

// Limit and selection stay as they are. A caller that wants the limit to follow a new amount must
// call SetMaxSelectLimit afterwards.
void gCInventoryStack::SetAmount(TSI32 const & a_iAmount)
{
    SetCounter(g_iAmountShift, a_iAmount);
}

TSI32 gCInventoryStack::GetSelectLimit() const
{
    return static_cast<TSI32>(GetCounter(g_iSelectLimitShift));
}

// Keeps the selection within the limit: with 8 selected, a new limit of 5 cuts the selection to 5.
// Raising the limit leaves the selection alone.
void gCInventoryStack::SetSelectLimit(TSI32 const & a_iLimit)
{
    SetCounter(g_iSelectLimitShift, a_iLimit);
    if (GetSelection() > GetSelectLimit())
        SetCounter(g_iSelectionShift, GetSelectLimit());
}

TSI32 gCInventoryStack::GetSelection() const
{
    return static_cast<TSI32>(GetCounter(g_iSelectionShift));
}

void gCInventoryStack::SetSelection(TSI32 const & a_iSelection)
{
    // Compared as unsigned 64-bit numbers: a negative value selects the
    // whole limit.
    TSU64 const u64Wanted = static_cast<TSU64>(static_cast<TSI64>(a_iSelection));
    TSU64 const u64Limit  = static_cast<TSU64>(GetSelectLimit());
    // With a limit of 5, a wish of 3 gives 3, 9 gives 5, and -1, widened to the largest 64-bit
    // number, also gives 5. The smaller value is at most the limit, so the cast back to 32 bits
    // loses nothing.
    SetCounter(g_iSelectionShift, static_cast<TSI32>(u64Wanted < u64Limit ? u64Wanted : u64Limit));
}

void gCInventoryStack::SetMinSelectLimit()
{
    SetSelectLimit(0);
}

void gCInventoryStack::SetMaxSelectLimit()
{
    SetSelectLimit(GetAmount());
}

void gCInventoryStack::SetMinSelection()
{
    SetSelection(0);
}

// Selects what the limit allows. To select a whole stack, call SetMaxSelectLimit first, because a
// new stack's limit is 0.
void gCInventoryStack::SetMaxSelection()
{
    SetSelection(GetSelectLimit());
}

// True for rings, the use type with an alternative equip slot. A stack has one place and one item
// entity, so two worn rings have to be two stacks.
TSBool gCInventoryStack::MustSplitBeforeLinking(gESlot a_enuSlot, eCEntity *) const
{
    gEEquipSlot enuPrimary = gEEquipSlot_None, enuAlternative = gEEquipSlot_None;
    GetEquipSlots(enuPrimary, enuAlternative);
    return enuAlternative != gEEquipSlot_None || (enuPrimary == gEEquipSlot_Ring1 && a_enuSlot == gESlot_RightHand);
}

// The number is drawn at the first call and kept from then on. A stack copied before that call
// gets a number of its own later; one copied after it shares the number.
TSU32 gCInventoryStack::GetRuntimeID()
{
    if (m_u32RuntimeID == ms_u32NoRuntimeID)
        m_u32RuntimeID = AccessNextRuntimeID()++;
    return m_u32RuntimeID;
}

// Both parts must keep at least one item, so 0 and the full amount are refused and nothing
// changes. Splitting 3 off 10 leaves 7 here and 3 in the other stack. That stack receives the
// template and the amount only; its type, quick slot and equip slot remain what they were.
TSBool gCInventoryStack::Split(TSI32 a_iAmount, gCInventoryStack & a_Out)
{
    if (a_iAmount < 1 || a_iAmount >= GetAmount())
        return TSFalse;
    a_Out.AccessTemplate() = GetTemplate();
    a_Out.SetAmount(a_iAmount);
    SetAmount(GetAmount() - a_iAmount);
    return TSTrue;
}

// A linked stack is left out because it has an entity on the owner that merging would not account
// for. Quick slot and type must match because the merged stack can keep only one of each.
TSBool gCInventoryStack::CanMerge(gCInventoryStack const & a_Other) const
{
    return !IsLinked() && !a_Other.IsLinked() && GetTemplate() == a_Other.GetTemplate() &&
           m_iQuickSlot == a_Other.m_iQuickSlot && m_enuType == a_Other.m_enuType;
}

// With room for 5 here and 8 in the other stack, 5 move and 3 stay. True means the stacks were
// allowed to merge, even if this one was full and nothing moved, so look at the other's amount
// before discarding it.
TSBool gCInventoryStack::Merge(gCInventoryStack & a_Other)
{
    if (!CanMerge(a_Other))
        return TSFalse;
    // Only what fits under the counter's cap moves; the rest stays in the
    // other stack, so a merge neither creates nor loses an item.
    TSU32 const u32Here  = static_cast<TSU32>(GetAmount());
    TSU32 const u32There = static_cast<TSU32>(a_Other.GetAmount());
    // Cannot go below zero, because SetCounter never stores an amount above the cap.
    TSU32 const u32Room  = ms_u32MaxCounter - u32Here;
    TSU32 const u32Moved = u32There < u32Room ? u32There : u32Room;
    SetAmount(static_cast<TSI32>(u32Here + u32Moved));
    a_Other.SetAmount(static_cast<TSI32>(u32There - u32Moved));
    return TSTrue;
}

TSBool gCInventoryStack::IsEquippedToSlot(gEEquipSlot a_enuEquipSlot) const
{
    return m_enuEquipSlot != gEEquipSlot_None && m_enuEquipSlot == a_enuEquipSlot;
}

TSBool gCInventoryStack::IsEquippedInPrimary() const
{
    // The test against none matters for items that cannot be equipped: their primary slot is none
    // too, and the comparison alone would report them as equipped.
    return m_enuEquipSlot != gEEquipSlot_None && m_enuEquipSlot == GetPrimaryEquipSlot();
}

TSBool gCInventoryStack::IsEquippedInAlternative() const
{
    return m_enuEquipSlot != gEEquipSlot_None && m_enuEquipSlot == GetAlternativeEquipSlot();
}

TSBool gCInventoryStack::IsEquipped() const
{
    return IsEquippedInPrimary() || IsEquippedInAlternative();
}

TSI32 gCInventoryStack::GetItemGoldValue() const
{
    gCItem_PS const * pItem = GetItemComponent();
    return pItem ? pItem->GetGoldValue() : 0;
}

TSI32 gCInventoryStack::GetStackGoldValue() const
{
    // 32-bit product, wrapping as the original did.
    return static_cast<TSI32>(static_cast<TSU32>(GetAmount()) * static_cast<TSU32>(GetItemGoldValue()));
}

namespace
{
    // Ranks use types for sorting; Compare puts the higher rank first. A two-handed weapon (19)
    // comes before a one-handed one (17), and every type not listed shares rank 0 at the end.
    TSI32 InventoryUseTypeKey(gEItemUseType a_enuUseType)
    {
        switch (a_enuUseType)
        {
        case gEItemUseType_2H:
            return 19;
        case gEItemUseType_BS:
            return 18;
        case gEItemUseType_1H:
            return 17;
        case gEItemUseType_Staff:
            return 16;
        case gEItemUseType_Axe:
            return 15;
        case gEItemUseType_Bow:
            return 14;
        case gEItemUseType_Arrow:
            return 13;
        case gEItemUseType_CrossBow:
            return 12;
        case gEItemUseType_Bolt:
            return 11;
        case gEItemUseType_Shield:
            return 10;
        case gEItemUseType_Ring:
            return 9;
        case gEItemUseType_Amulet:
            return 8;
        case gEItemUseType_Helmet:
            return 7;
        case gEItemUseType_Armor:
            return 6;
        case gEItemUseType_MagicFireball:
            return 5;
        case gEItemUseType_MagicFrost:
            return 4;
        case gEItemUseType_MagicMissile:
            return 3;
        case gEItemUseType_Rune:
            return 2;
        case gEItemUseType_Torch:
            return 1;
        default:
            return 0;
        }
    }

    // An item without a damage component counts as 0, so it sorts after those that do damage.
    TSI32 InventoryDamageAmount(gCInventorySlot const & a_Slot)
    {
        eCTemplateEntity * pTemplate = a_Slot.GetTemplate().GetEntity();
        auto const *       pDamage   = g_GetInventoryComponent<gCDamage_PS>(pTemplate);
        return pDamage ? pDamage->GetDamageAmount() : 0;
    }

    bCString InventoryTemplateName(gCInventorySlot const & a_Slot)
    {
        eCTemplateEntity * pTemplate = a_Slot.GetTemplate().GetEntity();
        return pTemplate ? pTemplate->GetName() : bCString();
    }

    // Reduces a text comparison's result, of which only the sign matters, to -1, 0 or 1.
    TSI32 InventorySign(TSI32 a_iValue)
    {
        return a_iValue < 0 ? -1 : (a_iValue > 0 ? 1 : 0);
    }
} // namespace

// Negative means this stack comes first. The keys are tried in order until one differs: category
// and sort value ascending, then use type rank and damage descending, then the localized texts. Of
// two items equal in category and sort value, a two-handed weapon beats a one-handed one whatever
// their damage, since the rank is compared earlier. A missing item component counts as 0 in the
// first three keys.
TSI32 gCInventoryStack::Compare(gCInventoryStack const & a_Other) const
{
    // Each side's item component once; the later keys only when needed.
    gCItem_PS const * pThis      = GetItemComponent();
    gCItem_PS const * pOther     = a_Other.GetItemComponent();
    TSI32 const       iCategoryA = pThis ? pThis->GetCategory().GetValue() : 0;
    TSI32 const       iCategoryB = pOther ? pOther->GetCategory().GetValue() : 0;
    if (iCategoryA != iCategoryB)
        return iCategoryA < iCategoryB ? -1 : 1;
    TSI32 const iSortA = pThis ? pThis->GetSortValue() : 0;
    TSI32 const iSortB = pOther ? pOther->GetSortValue() : 0;
    if (iSortA != iSortB)
        return iSortA < iSortB ? -1 : 1;
    TSI32 const iKeyA = InventoryUseTypeKey(pThis ? pThis->GetUseType().GetValue() : gEItemUseType_None);
    TSI32 const iKeyB = InventoryUseTypeKey(pOther ? pOther->GetUseType().GetValue() : gEItemUseType_None);
    if (iKeyA != iKeyB)
        return iKeyA > iKeyB ? -1 : 1;
    TSI32 const iDamageA = InventoryDamageAmount(*this);
    TSI32 const iDamageB = InventoryDamageAmount(a_Other);
    if (iDamageA != iDamageB)
        return iDamageA > iDamageB ? -1 : 1;
    return CompareFocusName(a_Other);
}

// Gives callers that sort by precomputed keys the same rank Compare uses, so both orders can
// agree.
TSI32 gCInventoryStack::GetUseTypeSortKey(gEItemUseType a_enuUseType)
{
    return InventoryUseTypeKey(a_enuUseType);
}

// Collects the last keys of Compare for one stack, so a sort can fetch them once instead of at
// each comparison. The description is left out here and looked up when CompareSortTails first
// needs it.
gCInventoryStack::SSortTail gCInventoryStack::GetSortTail() const
{
    // The template resolved once for the name and the damage.
    SSortTail                Tail;
    eCTemplateEntity * const pTemplate = GetTemplate().GetEntity();
    if (pTemplate)
        Tail.m_strName = pTemplate->GetName();
    auto const * pDamage = g_GetInventoryComponent<gCDamage_PS>(pTemplate);
    Tail.m_iDamage       = pDamage ? pDamage->GetDamageAmount() : 0;
    // The focus text is localized under the template's name with a prefix: a template named Sword
    // is looked up as FO_Sword.
    Tail.m_strFocus      = eCLocString("FO_" + Tail.m_strName).GetText();
    return Tail;
}

// Although const, the first call looks the text up and stores it in the tail; later calls return
// the stored one. The reference is good only as long as the tail lives.
bCUnicodeString const & gCInventoryStack::SSortTail::GetDescription() const
{
    if (!m_bHasDescription)
    {
        m_strDescription  = eCLocString("ITEMDESC_" + m_strName).GetText();
        m_bHasDescription = true;
    }
    return m_strDescription;
}

// Must follow the same order as the end of Compare: higher damage first, then focus text, then
// description. Descriptions are touched only when the first two keys tie.
TSI32 gCInventoryStack::CompareSortTails(SSortTail const & a_Left, SSortTail const & a_Right)
{
    if (a_Left.m_iDamage != a_Right.m_iDamage)
        return a_Left.m_iDamage > a_Right.m_iDamage ? -1 : 1;
    TSI32 const iFocus = a_Left.m_strFocus.Compare(a_Right.m_strFocus);
    if (iFocus != 0)
        return InventorySign(iFocus);
    return InventorySign(a_Left.GetDescription().Compare(a_Right.GetDescription()));
}

// Does the text part of CompareSortTails without stored keys. The descriptions are localized only
// after the focus texts have turned out equal, which saves two lookups in the other cases.
TSI32 gCInventoryStack::CompareFocusName(gCInventoryStack const & a_Other) const
{
    bCString const strThis  = InventoryTemplateName(*this);
    bCString const strOther = InventoryTemplateName(a_Other);
    TSI32 const    iFocus   = eCLocString("FO_" + strThis).GetText().Compare(eCLocString("FO_" + strOther).GetText());
    if (iFocus != 0)
        return InventorySign(iFocus);
    return InventorySign(
        eCLocString("ITEMDESC_" + strThis).GetText().Compare(eCLocString("ITEMDESC_" + strOther).GetText()));
}

// --- the item entity on the owner ----------------------------------------------------------------------

namespace
{
    // The failure traces go to the debug output, the names as arguments.
    void InventoryTrace(char const * a_pcFormat, bCString const & a_strFirst = bCString(),
                        bCString const & a_strSecond = bCString())
    {
        // Each "%s" of the text takes the next name, in turn.
        bCString         strLine;
        bCString const * arrNames[] = {&a_strFirst, &a_strSecond};
        TSI32            iName      = 0;
        for (char const * pc = a_pcFormat; *pc; ++pc)
        {
            // Only the first two places are filled; a third would be printed as it stands. The
            // names are appended as plain text, so a percent sign inside a name is not taken for a
            // format.
            if (pc[0] == '%' && pc[1] == 's' && iName < 2)
            {
                strLine += *arrNames[iName++];
                ++pc;
            }
            else
                strLine += *pc;
        }
        strLine += "\n";
        g_OutputDebugString(strLine.GetText());
    }

    // Accepts null and gives an empty name, so a trace can be written without checking the entity
    // first.
    bCString InventoryEntityName(eCEntity const * a_pEntity)
    {
        return a_pEntity ? a_pEntity->GetName() : bCString();
    }

    // The item entity's interactions belong to the owner that spawned or
    // dropped it.
    void InventoryGiveOwner(eCEntity * a_pItem, eCEntity * a_pOwner)
    {
        if (auto * pInteraction = g_GetInventoryComponent<gCInteraction_PS>(a_pItem))
        {
            eCEntityProxy Owner;
            Owner.SetEntity(a_pOwner);
            pInteraction->SetOwner(Owner);
        }
    }

    // The animation component that carries a place: the owner's, or that of
    // the item held in the parent place (a bow's for its arrow).
    eCAnimation_PS * InventorySlotAnimation(eCEntity * a_pOwner, gESlot a_enuParentSlot)
    {
        // Without an item in the parent place, or without an inventory on the owner, the search
        // falls through to the owner's own animation component. If the parent item is there, its
        // component is the answer, even when it has none.
        if (a_enuParentSlot != gESlot_None)
            if (auto const * pInventory = g_GetInventoryComponent<gCInventory_PS>(a_pOwner))
                if (eCGeometryEntity * pParentItem = pInventory->GetStackFromSlot(a_enuParentSlot))
                    return g_GetInventoryComponent<eCAnimation_PS>(pParentItem);
        return g_GetInventoryComponent<eCAnimation_PS>(a_pOwner);
    }

    // Switches collision, response and trace rays together, so a carried item neither pushes
    // anything nor gets hit by a ray. Attaching turns them off and detaching turns them on again.
    void InventorySetCollision(eCEntity * a_pItem, bool a_bOff)
    {
        if (auto * pShape = g_GetInventoryComponent<eCCollisionShape_PS>(a_pItem))
        {
            pShape->SetDisableCollision(a_bOff);
            pShape->SetDisableResponse(a_bOff);
            pShape->SetIgnoredByTraceRay(a_bOff);
        }
    }

    // An item's light (a point light, under that number) shines exactly
    // while the item is drawn.
    void InventorySetLight(eCEntity * a_pItem, TSBool a_bOn)
    {
        // The set found under this number may be of another class, so its type is checked before
        // the cast.
        eCEntityPropertySet * pSet = a_pItem->GetPropertySet(eEPropertySetType_PointLight);
        if (pSet && pSet->IsKindOf(&eCDynamicLight_PS::GetThisType()))
            static_cast<eCDynamicLight_PS *>(pSet)->SetEnabled(a_bOn);
    }

    // The item component of an item entity to tie to or untie from a place
    // of the owner; null (with the trace) when it cannot be.
    gCItem_PS * InventoryTiedItem(eCEntity * a_pOwner, eCEntity * a_pItem, gESlot a_enuSlot,
                                  char const * a_pcNoInteraction, char const * a_pcNoItem)
    {
        // Missing arguments and the none place end quietly; only an item that lacks a needed
        // component is worth a trace.
        if (!a_pOwner || !a_pItem || a_enuSlot == gESlot_None)
            return nullptr;
        if (!a_pItem->GetPropertySet(eEPropertySetType_Interaction))
        {
            InventoryTrace(a_pcNoInteraction, InventoryEntityName(a_pItem));
            return nullptr;
        }
        auto * pItem = g_GetInventoryComponent<gCItem_PS>(a_pItem);
        if (!pItem)
            InventoryTrace(a_pcNoItem, InventoryEntityName(a_pItem));
        return pItem;
    }

    // Where an item of a place is tied: the bone, the link, the parent
    // place and the animation component that carries it.
    struct SInventoryPlace
    {
        bCString               m_strBone;
        gCInventorySlot::ELink m_enuLink    = gCInventorySlot::ELink_None;
        gESlot                 m_enuParent  = gESlot_None;
        // False when GetBone did not know the slot number; the link then says nothing about how
        // the item is tied.
        TSBool                 m_bKnown     = TSFalse;
        // Borrowed from the owner or from the item in the parent place; null when there is no
        // animation component to carry the item.
        eCAnimation_PS *       m_pAnimation = nullptr;
    };

    // Works the place out anew for each attach and each detach. An arrow must therefore be taken
    // off while the bow it hangs on is still in the left hand, or the search ends at the owner's
    // skeleton instead.
    SInventoryPlace InventoryPlaceOf(eCEntity * a_pOwner, gCItem_PS const & a_Item, gESlot a_enuSlot)
    {
        SInventoryPlace Place;
        Place.m_bKnown     = gCInventorySlot::GetBone(a_enuSlot, a_Item.GetUseType().GetValue(), Place.m_strBone,
                                                      Place.m_enuLink, Place.m_enuParent);
        // Needs the parent place that GetBone has just filled in, so it cannot be moved above that
        // call.
        Place.m_pAnimation = InventorySlotAnimation(a_pOwner, Place.m_enuParent);
        return Place;
    }
} // namespace

// Ties the item by bone or as a body part, as the place and use type demand. A place with no link
// succeeds too, with the item merely hidden. Missing components, a missing skeleton and an unknown
// place are found before the item is changed; a missing body part component is noticed only after
// collision and visibility have been set.
TSBool gCInventorySlot::AttachItemToSekelton(eCEntity * a_pOwner, eCEntity * a_pItem, gESlot a_enuSlot)
{
    gCItem_PS * pItem =
        InventoryTiedItem(a_pOwner, a_pItem, a_enuSlot,
                          "gCInventorySlot::AttachItemToSekelton -> Item does contain gCInteraction_PS: %s.",
                          "gCInventorySlot::AttachItemToSekelton -> Item does not contain gCItem_PS: %s.");
    if (!pItem)
        return TSFalse;
    SInventoryPlace const Place      = InventoryPlaceOf(a_pOwner, *pItem, a_enuSlot);
    eCAnimation_PS *      pAnimation = Place.m_pAnimation;
    bCString const &      strBone    = Place.m_strBone;
    ELink const           enuLink    = Place.m_enuLink;
    if (!pAnimation)
    {
        InventoryTrace("gCInventorySlot::AttachItemToSekelton - can't attach item: %s to slot of: %s",
                       InventoryEntityName(a_pItem), InventoryEntityName(a_pOwner));
        return TSFalse;
    }
    if (!Place.m_bKnown)
        return TSFalse;
    // From here on the skeleton moves the item, so it must not collide, and a rigid body is made
    // kinematic to keep the simulation from moving it.
    InventorySetCollision(a_pItem, true);
    if (auto * pBody = g_GetInventoryComponent<eCRigidBody_PS>(a_pItem))
        pBody->AddBodyFlag(eERigidbody_Flag_Kinematic);
    // Only an item hung on a bone is drawn as an entity of its own. A body part is handed to the
    // animation component, and an item without a link is not shown.
    TSBool const bShown = enuLink == ELink_Attachment;
    a_pItem->EnableRendering(bShown);
    pItem->SetVisible(bShown);
    InventorySetLight(a_pItem, bShown);
    switch (enuLink)
    {
    case ELink_None:
        return TSTrue;
    case ELink_Attachment:
    {
        bCVector const & vecOffset = pItem->GetHoldOffset();
        // Only a hold offset that is not zero needs a matrix; otherwise null is passed.
        if (vecOffset.GetSquareMagnitude() > 0.0f)
        {
            bCMatrix matOffset;
            matOffset.SetToTranslation(vecOffset);
            return pAnimation->AddAttachment(a_pItem, strBone, &matOffset, 0, TSFalse);
        }
        return pAnimation->AddAttachment(a_pItem, strBone, nullptr, 0, TSFalse);
    }
    case ELink_BodyPart:
        if (auto * pPart = g_GetInventoryComponent<eCBodyPart_PS>(a_pItem))
            return pAnimation->AddBodyPart(pPart);
        InventoryTrace("gCInventorySlot::AttachItemToSekelton -> Item does not contain eCBodyPart_PS: %s.",
                       InventoryEntityName(a_pItem));
        return TSFalse;
    }
    bCErrorAdmin::GetInstance().CallFaultError("Detected invalid value for type ELink", "ts_inventoryslot", __LINE__);
    return TSFalse;
}

// Works out the same place as the attach did and reverses the link. An unknown place fails before
// anything is changed. The slot's own record of place and entity is not touched; that is left to
// the callers.
TSBool gCInventorySlot::DetachItemFromSkeleton(eCEntity * a_pOwner, eCEntity * a_pItem, gESlot a_enuSlot)
{
    gCItem_PS * pItem =
        InventoryTiedItem(a_pOwner, a_pItem, a_enuSlot,
                          "gCInventorySlot::DetachItemFromSkeleton -> Item does contain gCInteraction_PS: %s.",
                          "gCInventorySlot::DetachItemFromSkeleton -> Item does not contain gCItem_PS: %s.");
    if (!pItem)
        return TSFalse;
    SInventoryPlace const Place      = InventoryPlaceOf(a_pOwner, *pItem, a_enuSlot);
    eCAnimation_PS *      pAnimation = Place.m_pAnimation;
    ELink const           enuLink    = Place.m_enuLink;
    if (!Place.m_bKnown)
        return TSFalse;
    // An owner without a skeleton never had the item attached (linking
    // goes on without it), so there is nothing to take off: the hand can
    // be emptied as it was filled.
    if (!pAnimation)
        return TSTrue;
    // Collision and light come back here, but the kinematic flag from attaching stays set. Drop
    // resets the body flags itself, and an item moved to another place has to remain kinematic
    // anyway.
    InventorySetCollision(a_pItem, false);
    InventorySetLight(a_pItem, TSTrue);
    if (enuLink == ELink_Attachment)
        pAnimation->RemoveAttachment(a_pItem);
    else if (enuLink == ELink_BodyPart)
    {
        auto * pPart = g_GetInventoryComponent<eCBodyPart_PS>(a_pItem);
        if (!pPart)
        {
            InventoryTrace("gCInventorySlot::DetachItemFromSkeleton -> Item does not contain eCBodyPart_PS: %s.",
                           InventoryEntityName(a_pItem));
            return TSFalse;
        }
        pAnimation->RemoveBodyPart(pPart);
    }
    return TSTrue;
}

// Creates the item as a child of the given entity and checks that it can serve as one. With
// a_bPickUp the template's world form is used when it names one, otherwise the template itself.
// Null means no entity is left behind.
eCDynamicEntity * gCInventorySlot::SpawnItem(eCEntity * a_pOwner, eCTemplateEntity const * a_pTemplate,
                                             TSBool a_bPickUp)
{
    if (!a_pOwner || !a_pTemplate)
        return nullptr;
    gCWorld * pWorld = gCWorld::GetCurrentWorld();
    if (!pWorld)
    {
        InventoryTrace("gCInventorySlot::SpawnItem -> Wold is invalid (null).");
        return nullptr;
    }
    if (a_bPickUp)
    {
        auto const * pItem = g_GetInventoryComponent<gCItem_PS>(a_pTemplate);
        if (!pItem)
        {
            InventoryTrace("gCInventorySlot::SpawnItem -> Template does not contain gCItem_PS.");
            return nullptr;
        }
        if (eCTemplateEntity const * pWorldForm = pItem->GetItemWorld().GetEntity())
            a_pTemplate = pWorldForm;
    }
    eCDynamicEntity * pEntity = pWorld->CreateChildEntityFromTemplate(a_pOwner, a_pTemplate);
    if (!pEntity)
    {
        InventoryTrace("gCInventorySlot::SpawnItem -> Could not spawn instance of template: %s",
                       a_pTemplate->GetName());
        return nullptr;
    }
    // Marks the entity as temporary while it only stands for a stack; Drop clears the mark when
    // the item becomes part of the world.
    pEntity->SetTemporary();
    pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32Highlighted,
                                  a_pOwner->GetEntityFlags().Has(eSEntityFlags::ms_u32Highlighted));
    // The components can be checked only on the finished entity. A rejected one must be killed,
    // since it already hangs under the owner.
    auto * pItem = g_GetInventoryComponent<gCItem_PS>(pEntity);
    if (!pItem || !pEntity->GetPropertySet(eEPropertySetType_Interaction))
    {
        InventoryTrace(pItem ? "gCInventorySlot::SpawnItem -> Item does not contain gCInteraction_PS."
                             : "gCInventorySlot::SpawnItem -> Item does not contain gCItem_PS.");
        pEntity->Kill();
        return nullptr;
    }
    InventoryGiveOwner(pEntity, a_pOwner);
    // The entity stands for a single item, however large the stack is; the stack keeps its amount
    // itself.
    pItem->SetAmount(1);
    pItem->SetDropped(false);
    if (auto * pStrip = g_GetInventoryComponent<eCStrip_PS>(pEntity))
        pStrip->SetEnabled(TSFalse);
    return pEntity;
}

// A null template stands for the slot's own, which is how LinkToSlot calls it.
eCDynamicEntity * gCInventorySlot::SpawnItem(eCEntity * a_pOwner, eCTemplateEntity const * a_pTemplate) const
{
    return SpawnItem(a_pOwner, a_pTemplate ? a_pTemplate : m_Template.GetEntity(), TSFalse);
}

// The parent passed in also becomes the owner of the item's interaction. Drop passes the owner's
// parent node here and sets the real owner afterwards.
eCDynamicEntity * gCInventorySlot::SpawnPickUp(eCEntity * a_pParent) const
{
    return SpawnItem(a_pParent, m_Template.GetEntity(), TSTrue);
}

// Brings the slot's item to a place on the owner. An entity that is already linked is moved and
// kept; only a slot without one spawns a new one. Asking for the present place succeeds at once,
// judged by m_enuSlot alone and without looking at the entity.
TSBool gCInventorySlot::LinkToSlot(eCEntity * a_pOwner, gESlot a_enuSlot)
{
    if (!a_pOwner)
        return TSFalse;
    if (a_enuSlot == gESlot_None)
    {
        InventoryTrace("gCInventorySlot::LinkToSlot -> Trying to link to gESlot_None.");
        return TSFalse;
    }
    if (a_enuSlot == m_enuSlot)
        return TSTrue;
    eCEntity * pEntity = m_Item.GetEntity();
    // Must run while m_enuSlot still names the old place, because the bone and the carrier are
    // worked out from it.
    if (pEntity)
        DetachItemFromSkeleton(a_pOwner, pEntity, m_enuSlot);
    else
    {
        pEntity = SpawnItem(a_pOwner, nullptr);
        if (!pEntity)
        {
            InventoryTrace("gCInventorySlot::LinkToSlot -> Could not spawn item.");
            return TSFalse;
        }
    }
    // Clears the local matrix left over from the previous place, so that it does not shift the
    // item in the new one.
    if (auto * pGeometry = pEntity->QueryGeometryEntity())
        pGeometry->SetLocalMatrix(bCMatrix::GetIdentity());
    // The result is not used: an owner without a skeleton still gets the item linked, just not
    // attached to a bone.
    AttachItemToSekelton(a_pOwner, pEntity, a_enuSlot);
    m_Item.SetEntity(pEntity);
    m_enuSlot = a_enuSlot;
    // The item remembers its place as well. ReBuildSlot later finds the entity among the owner's
    // children by this value.
    if (auto * pItem = g_GetInventoryComponent<gCItem_PS>(pEntity))
        pItem->SetSlot(a_enuSlot);
    return TSTrue;
}

// Takes the item off the owner and lets its entity decay. If detaching fails, place and entity are
// kept, so the slot still refers to what hangs on the owner and the call can be repeated.
TSBool gCInventorySlot::UnLinkFromSlot(eCEntity * a_pOwner)
{
    if (!a_pOwner)
        return TSFalse;
    eCEntity * pEntity = m_Item.GetEntity();
    // An entity that no longer exists needs no detaching; forgetting the place is enough and
    // counts as success.
    if (!pEntity)
    {
        m_enuSlot = gESlot_None;
        return TSTrue;
    }
    if (!DetachItemFromSkeleton(a_pOwner, pEntity, m_enuSlot))
    {
        InventoryTrace("gCInventorySlot::UnLinkFromSlot -> Could not detach item from skeleton: %s",
                       InventoryEntityName(pEntity));
        return TSFalse;
    }
    // The slot lets go of place and entity before the decay starts, so it never refers to a
    // decaying item. The local pointer still reaches it for the last two steps.
    m_enuSlot = gESlot_None;
    m_Item.SetEntity(static_cast<eCEntity *>(nullptr));
    if (auto * pItem = g_GetInventoryComponent<gCItem_PS>(pEntity))
        pItem->SetSlot(gESlot_None);
    pEntity->Decay();
    return TSTrue;
}

// Finds the entity again for a slot that knows its place but not its item. The owner's direct
// children are searched for an item that remembers the same place, and the first match wins. If
// there is none, the slot becomes unlinked and false is returned, so a later LinkToSlot can spawn
// a new item.
TSBool gCInventorySlot::ReBuildSlot(eCEntity * a_pOwner)
{
    if (!a_pOwner)
        return TSFalse;
    if (m_enuSlot == gESlot_None)
        return TSTrue;
    for (eCNode * pNode = a_pOwner->GetFirstChild(); pNode; pNode = pNode->GetNextNeighbour())
    {
        eCEntity * pChild = pNode->QueryEntity();
        // A killed child may still be in the list; taking it would tie the slot to an entity on
        // its way out.
        if (!pChild || pChild->IsKilled())
            continue;
        auto const * pItem = g_GetInventoryComponent<gCItem_PS>(pChild);
        if (pItem && pItem->GetSlot() == m_enuSlot)
        {
            m_Item.SetEntity(pChild);
            return TSTrue;
        }
    }
    InventoryTrace("gCInventorySlot::ReBuildSlot -> Could not find item to attach to. Forcing detach. Slot: %s. "
                   "Entity: %s.",
                   bCString(g_GetInventorySlotName(m_enuSlot)), InventoryEntityName(a_pOwner));
    m_enuSlot = gESlot_None;
    m_Item.SetEntity(static_cast<eCEntity *>(nullptr));
    return TSFalse;
}

// Stores the wish in the item's visible flag and applies it to rendering and light together. The
// owner needs an animation component, even if the item hangs on another item.
TSBool gCInventorySlot::EnableItemRendering(eCEntity * a_pOwner, eCEntity * a_pItem, gESlot a_enuSlot, TSBool a_bShow)
{
    if (!a_pOwner || a_enuSlot == gESlot_None || !a_pItem)
        return TSFalse;
    auto * pItem = g_GetInventoryComponent<gCItem_PS>(a_pItem);
    if (!pItem)
    {
        InventoryTrace("gCInventorySlot::EnableItemRendering -> Item does contain gCItem_PS: %s.",
                       InventoryEntityName(a_pItem));
        return TSFalse;
    }
    if (!g_GetInventoryComponent<eCAnimation_PS>(a_pOwner))
        return TSFalse;
    if (!a_pItem->GetPropertySet(eEPropertySetType_Interaction))
    {
        InventoryTrace("gCInventorySlot::EnableItemRendering -> Item does contain gCInteraction_PS: %s.",
                       InventoryEntityName(a_pItem));
        return TSFalse;
    }
    bCString strBone;
    ELink    enuLink   = ELink_None;
    gESlot   enuParent = gESlot_None;
    if (!GetBone(a_enuSlot, pItem->GetUseType().GetValue(), strBone, enuLink, enuParent))
        return TSFalse;
    // Items without a link, such as rings or equipped ammunition, stay hidden whatever was asked,
    // and the call still succeeds.
    if (enuLink != ELink_None)
    {
        pItem->SetVisible(a_bShow);
        a_pItem->EnableRendering(a_bShow);
        InventorySetLight(a_pItem, a_bShow);
    }
    return TSTrue;
}

// The other direction of EnableItemRendering: reads the item's visible flag and applies it to the
// entity without changing it. The result tells whether the owner has an animation component, but
// rendering and light are set either way.
TSBool gCInventorySlot::UpdateItemVisibility(eCEntity * a_pOwner, eCEntity * a_pItem, gESlot a_enuSlot)
{
    if (!a_pOwner || a_enuSlot == gESlot_None || !a_pItem)
        return TSFalse;
    auto const * pItem = g_GetInventoryComponent<gCItem_PS>(a_pItem);
    if (!pItem)
        return TSFalse;
    a_pItem->EnableRendering(pItem->IsVisible());
    InventorySetLight(a_pItem, pItem->IsVisible());
    return g_GetInventoryComponent<eCAnimation_PS>(a_pOwner) != nullptr;
}

// With nothing linked the item is null, and the call returns false without doing anything.
TSBool gCInventorySlot::EnableRendering(TSBool a_bShow, eCEntity * a_pOwner)
{
    return EnableItemRendering(a_pOwner, m_Item.GetEntity(), m_enuSlot, a_bShow);
}

TSBool gCInventorySlot::UpdateVisibility(eCEntity * a_pOwner)
{
    return UpdateItemVisibility(a_pOwner, m_Item.GetEntity(), m_enuSlot);
}

// Puts one item of the stack into the world beside the owner, under the owner's parent node, and
// returns its entity. The held entity is used if there is one and its template names no world
// form; otherwise a pick-up is spawned. The stack's amount does not change, so the caller has to
// take the dropped item off it.
eCEntity * gCInventoryStack::Drop(eCEntity * a_pOwner)
{
    eCGeometryEntity * pOwner = a_pOwner ? a_pOwner->QueryGeometryEntity() : nullptr;
    if (!pOwner)
        return nullptr;
    eCGeometryEntity * pParent = pOwner->GetParent() ? pOwner->GetParent()->QueryGeometryEntity() : nullptr;
    if (!pParent)
        return nullptr;
    // The owner's position serves when nothing is held; a held item with a world form supplies its
    // own position further down.
    bCMatrix   matDrop = pOwner->GetWorldMatrix();
    bCVector   vecVelocity(0.0f, 0.0f, 0.0f);
    eCEntity * pDropped = nullptr;
    eCEntity * pHeld    = GetItem().GetEntity();
    if (pHeld)
    {
        // Read before the item is detached, so the dropped one can go on with the motion it had in
        // the hand.
        if (auto const * pBody = g_GetInventoryComponent<eCRigidBody_PS>(pHeld))
            vecVelocity = pBody->GetPivotVelocity();
        DetachItemFromSkeleton(a_pOwner, pHeld, GetSlot());
        eCGeometryEntity * pHeldGeometry = pHeld->QueryGeometryEntity();
        // Hung under the owner's parent first, so the item no longer follows the owner once it is
        // dropped.
        if (pHeldGeometry)
            pHeldGeometry->MoveToWorldNode(pParent);
        auto const * pItem = g_GetInventoryComponent<gCItem_PS>(pHeld);
        // An item with a world form only lends its position to the entity that replaces it.
        // Without one, the held entity itself becomes the dropped item.
        if (pItem && pItem->GetItemWorld().GetEntity() && pHeldGeometry)
            matDrop = pHeldGeometry->GetWorldMatrix();
        else
            pDropped = pHeld;
    }
    if (!pDropped)
    {
        // The world form first: the held entity goes only once its
        // replacement exists, so a failed spawn loses nothing.
        auto * pSpawned = SpawnPickUp(pParent);
        if (!pSpawned)
            return nullptr;
        pSpawned->SetToWorldMatrix(matDrop);
        if (pHeld)
            pHeld->Kill();
        pDropped = pSpawned;
    }
    // SpawnItem marked the entity as temporary; dropped, it has to last on its own.
    pDropped->GetEntityFlags().Set(eSEntityFlags::ms_u32Temporary, TSFalse);
    if (auto * pItem = g_GetInventoryComponent<gCItem_PS>(pDropped))
    {
        pItem->SetDropped(true);
        pItem->SetVisible(TSTrue);
        pItem->SetSlot(gESlot_None);
    }
    // A freshly spawned pick-up has the parent node as its owner at this point; this names the one
    // who dropped it.
    InventoryGiveOwner(pDropped, a_pOwner);
    if (auto * pBody = g_GetInventoryComponent<eCRigidBody_PS>(pDropped))
    {
        // Ends the kinematic state set while the item was carried. It comes first so that the
        // velocity and force below can move the body. With nothing held the velocity is zero, and
        // both then add no motion.
        pBody->SetBodyFlag(eERigidbody_Flag_NONE);
        pBody->SetLinearVelocity(vecVelocity);
        eCGeometryEntity const * pGeometry = pDropped->QueryGeometryEntity();
        pBody->AddForceAtPos(vecVelocity * 150.0f,
                             pGeometry ? pGeometry->GetWorldMatrix().GetTranslation() : bCVector(0.0f, 0.0f, 0.0f),
                             eEForceMode_Force);
    }
    // Cleared last, because detaching needed the old place. From here the dropped entity is no
    // longer the stack's item, and a later link spawns a new one.
    SetSlot(gESlot_None);
    SetEquipSlot(gEEquipSlot_None);
    SetItem(eCEntityProxy());
    return pDropped;
}
