/*
 * Implements the component that makes an entity an item: its registered properties, its own stream
 * part, its localized description and its effect on a wearer's skills. Most state sits in
 * registered properties; the slot and the visible flag are not registered, so the stream, copy and
 * assignment code moves them by hand. The description is not stored in the component but looked up
 * by a key built from the entity's name. Equipped state is not stored either: it is read from the
 * entity's parent at each call. The converters at the top turn skill lists and the description
 * into editable text and back.
 */
#include "game/inventory/ts_item_ps.h"

#include <cstdio>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entitynativeproperties.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_locstring.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/npc/ts_skills_ps.h"

// The same names in the same order as g_arrItemUseTypeNames, without the prefix. The size comes
// from g_iItemUseTypeCount, so if that count grows and no name is added here, the last entries
// become null pointers without a compile error.
char const * const g_ppszItemUseTypes[g_iItemUseTypeCount] = {
    "None",      "1H",         "2H",    "BS",     "Arrow",     "Bow",          "CrossBow",      "Bolt",
    "Fist",      "Shield",     "Armor", "Helmet", "Staff",     "Amulet",       "Ring",          "Rune",
    "Torch",     "CarryFront", "Axe",   "Cast",   "FocusCast", "MagicMissile", "MagicFireball", "MagicIcelance",
    "MagicAmmo", "MagicFrost", "Head"};

// Explicit instantiations: the container's members for these three enums are compiled into this
// translation unit.
template class bTPropertyContainer<gEItemCategory>;
template class bTPropertyContainer<gEItemUseType>;
template class bTPropertyContainer<gEItemHoldType>;

namespace
{
    // OnWrite stores this number and OnRead compares against it. Raising it also widens OnRead's
    // rule for older streams: items stored as 57 would then have their hold type replaced by their
    // use type, so that test needs its own fixed number first.
    constexpr TSU16 g_u16ItemVersion = 57;

    // Indexed by the enum's number, so the order must follow gEItemCategory. The registration loop
    // also reads the entry for gEItemCategory_Count, which makes the table one longer than the
    // list of real categories.
    char const * const g_arrItemCategoryNames[] = {
        "gEItemCategory_None",    "gEItemCategory_Weapon",  "gEItemCategory_Armor",   "gEItemCategory_Consumable",
        "gEItemCategory_Empty_D", "gEItemCategory_Magic",   "gEItemCategory_Misc",    "gEItemCategory_Written",
        "gEItemCategory_Empty_B", "gEItemCategory_Empty_E", "gEItemCategory_Empty_F", "gEItemCategory_Count"};

    // Indexed by the enum's number up to and including gEItemUseType_Head. A use type inserted in
    // the enum needs its name at the same place here, or the later names shift onto wrong values
    // and the loop reads past the end.
    char const * const g_arrItemUseTypeNames[] = {"gEItemUseType_None",
                                                  "gEItemUseType_1H",
                                                  "gEItemUseType_2H",
                                                  "gEItemUseType_BS",
                                                  "gEItemUseType_Arrow",
                                                  "gEItemUseType_Bow",
                                                  "gEItemUseType_CrossBow",
                                                  "gEItemUseType_Bolt",
                                                  "gEItemUseType_Fist",
                                                  "gEItemUseType_Shield",
                                                  "gEItemUseType_Armor",
                                                  "gEItemUseType_Helmet",
                                                  "gEItemUseType_Staff",
                                                  "gEItemUseType_Amulet",
                                                  "gEItemUseType_Ring",
                                                  "gEItemUseType_Rune",
                                                  "gEItemUseType_Torch",
                                                  "gEItemUseType_CarryFront",
                                                  "gEItemUseType_Axe",
                                                  "gEItemUseType_Cast",
                                                  "gEItemUseType_FocusCast",
                                                  "gEItemUseType_MagicMissile",
                                                  "gEItemUseType_MagicFireball",
                                                  "gEItemUseType_MagicIcelance",
                                                  "gEItemUseType_MagicAmmo",
                                                  "gEItemUseType_MagicFrost",
                                                  "gEItemUseType_Head"};

    // In the order the value names are registered, which is not the
    // numbers' order in the middle.
    struct SItemHoldTypeName
    {
        char const *   m_pcName;
        gEItemHoldType m_enuValue;
    };
    // Each name carries its value, so position here does not matter for correctness and the
    // registration loop needs no index. A hold type left out simply has no name.
    SItemHoldTypeName const g_arrItemHoldTypeNames[] = {{"gEItemHoldType_None", gEItemHoldType_None},
                                                        {"gEItemHoldType_1H", gEItemHoldType_1H},
                                                        {"gEItemHoldType_2H", gEItemHoldType_2H},
                                                        {"gEItemHoldType_BS", gEItemHoldType_BS},
                                                        {"gEItemHoldType_Arrow", gEItemHoldType_Arrow},
                                                        {"gEItemHoldType_Bow", gEItemHoldType_Bow},
                                                        {"gEItemHoldType_CrossBow", gEItemHoldType_CrossBow},
                                                        {"gEItemHoldType_Bolt", gEItemHoldType_Bolt},
                                                        {"gEItemHoldType_Fist", gEItemHoldType_Fist},
                                                        {"gEItemHoldType_Shield", gEItemHoldType_Shield},
                                                        {"gEItemHoldType_Armor", gEItemHoldType_Armor},
                                                        {"gEItemHoldType_Helmet", gEItemHoldType_Helmet},
                                                        {"gEItemHoldType_Staff", gEItemHoldType_Staff},
                                                        {"gEItemHoldType_Amulet", gEItemHoldType_Amulet},
                                                        {"gEItemHoldType_Ring", gEItemHoldType_Ring},
                                                        {"gEItemHoldType_Rune", gEItemHoldType_Rune},
                                                        {"gEItemHoldType_Torch", gEItemHoldType_Torch},
                                                        {"gEItemHoldType_CarryFront", gEItemHoldType_CarryFront},
                                                        {"gEItemHoldType_Axe", gEItemHoldType_Axe},
                                                        {"gEItemHoldType_Cast", gEItemHoldType_Cast},
                                                        {"gEItemHoldType_FocusCast", gEItemHoldType_FocusCast},
                                                        {"gEItemHoldType_Magic", gEItemHoldType_Magic},
                                                        {"gEItemHoldType_Apple", gEItemHoldType_Apple},
                                                        {"gEItemHoldType_Bread", gEItemHoldType_Bread},
                                                        {"gEItemHoldType_Jar", gEItemHoldType_Jar},
                                                        {"gEItemHoldType_Joint", gEItemHoldType_Joint},
                                                        {"gEItemHoldType_Meat", gEItemHoldType_Meat},
                                                        {"gEItemHoldType_Potion", gEItemHoldType_Potion},
                                                        {"gEItemHoldType_Saringda", gEItemHoldType_Saringda},
                                                        {"gEItemHoldType_Saw", gEItemHoldType_Saw},
                                                        {"gEItemHoldType_Scoop", gEItemHoldType_Scoop},
                                                        {"gEItemHoldType_Stew", gEItemHoldType_Stew},
                                                        {"gEItemHoldType_MagicMissile", gEItemHoldType_MagicMissile},
                                                        {"gEItemHoldType_MagicFireball", gEItemHoldType_MagicFireball},
                                                        {"gEItemHoldType_MagicIcelance", gEItemHoldType_MagicIcelance},
                                                        {"gEItemHoldType_Flute", gEItemHoldType_Flute}};

    // The wide description as the property grid shows it: narrowed byte for
    // byte, widened back the same way.
    class CItemDescriptionConverter
    {
    public:
        static void ValueToText(bCUnicodeString const & a_Value, bCString & a_strText)
        {
            a_strText = bCString(a_Value);
        }
        // Accepts whatever is typed: no text is refused, not even an empty one.
        static TSBool TextToValue(bCString const & a_strText, bCUnicodeString & a_Value)
        {
            a_Value = bCUnicodeString(a_strText.GetText());
            return TSTrue;
        }
    };

    // The view of an item component the native description property reads
    // and writes through.
    class CItemDescriptionAccess
    {
    public:
        // Keeps a plain pointer and owns nothing, so a view must not be used after its item is
        // gone.
        explicit CItemDescriptionAccess(gCItem_PS * a_pItem) : m_pItem(a_pItem) {}
        // Reads the plain form, while SetDescription writes through the item's only setter; both
        // go to the same text key.
        bCUnicodeString GetDescription() const { return m_pItem->GetPlainDescription(); }
        void            SetDescription(bCUnicodeString const & a_strText) { m_pItem->SetDescription(a_strText); }

    private:
        gCItem_PS * m_pItem;
    };

    // The skill names by value, for the property grid's text of skill lists.
    bCString ItemSkillName(TSI32 a_iSkill)
    {
        // The names come from the enum entries registered for the property "Skill", so there is no
        // second table to keep in step. With no such property the pointer is null and the loop is
        // skipped.
        bCPropertyTypeBase const * pType = gCSkillValueBase::GetThisType().FindPropertyTemplate(bCString("Skill"));
        for (TSI32 i = 0; pType && i < pType->GetEnumCount(); ++i)
            if (pType->GetEnumEntry(i)->m_iValue == a_iSkill)
                return pType->GetEnumEntry(i)->m_strName;
        // A value without a registered name is shown as its number, so 999 gives "999" and the
        // list entry still has a first part.
        return bCString::GetFormattedString("%d", a_iSkill);
    }
} // namespace

// Registers the editable and stored members under fixed names and groups. A member added to the
// class must be entered here and also in operator=, which copies field by field. The slot and the
// visible flag are absent because OnRead and OnWrite handle them.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCItem_PS, eCEntityPropertySet)
{
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    TS_PROPERTY_MEMBER(gCItem_PS, m_u32Amount, "Amount", "General", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCItem_PS, m_iGoldValue, "GoldValue", "General", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCItem_PS, m_bMissionItem, "MissionItem", "General", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCItem_PS, m_bPermanent, "Permanent", "General", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCItem_PS, m_iSortValue, "SortValue", "General", "", bEPropertyType_Default, u8Patchable);
    auto & Category =
        TS_PROPERTY_MEMBER(gCItem_PS, m_enuCategory, "Category", "Display", "", bEPropertyType_Default, u8Patchable);
    // Runs up to and including gEItemCategory_Count, so that value gets a name as well.
    for (TSI32 i = 0; i <= gEItemCategory_Count; ++i)
        Category.AddEnumValue(g_arrItemCategoryNames[i], static_cast<gEItemCategory>(i));
    TS_PROPERTY_MEMBER(gCItem_PS, m_IconImage, "IconImage", "Display", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCItem_PS, m_vecHoldOffset, "HoldOffset", "Display", "", bEPropertyType_Default, u8Patchable);
    // The one property here without the patchable attribute: it describes the single object's
    // state rather than its design.
    TS_PROPERTY_MEMBER(gCItem_PS, m_bDropped, "Dropped", "Transform", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCItem_PS, m_ItemWorld, "ItemWorld", "Transform", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCItem_PS, m_ItemInventory, "ItemInventory", "Transform", "", bEPropertyType_Default,
                       u8Patchable);
    TS_PROPERTY_MEMBER(gCItem_PS, m_Spell, "Spell", "Behaviour", "", bEPropertyType_Default, u8Patchable);
    // Both skill lists need a converter of their own, since an element is a small record and its
    // text has several parts joined by semicolons.
    TS_PROPERTY_MEMBER_CONV(gCItem_PS, m_arrRequiredSkills, gCItemSkillListConverter, "RequiredSkills", "Requirements",
                            "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER_CONV(gCItem_PS, m_arrModifySkills, gCItemSkillListConverter, "ModifySkills", "Modifiers", "",
                            bEPropertyType_Default, u8Patchable);
    auto & UseType =
        TS_PROPERTY_MEMBER(gCItem_PS, m_enuUseType, "UseType", "Behaviour", "", bEPropertyType_Default, u8Patchable);
    for (TSI32 i = 0; i <= gEItemUseType_Head; ++i)
        UseType.AddEnumValue(g_arrItemUseTypeNames[i], static_cast<gEItemUseType>(i));
    TS_PROPERTY_MEMBER(gCItem_PS, m_CanEquipScript, "CanEquipScript", "Script", "", bEPropertyType_Default,
                       u8Patchable);
    TS_PROPERTY_MEMBER(gCItem_PS, m_EquipScript, "EquipScript", "Script", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCItem_PS, m_UnEquipScript, "UnEquipScript", "Script", "", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCItem_PS, m_strEffectMaterial, "EffectMaterial", "Behaviour", "", bEPropertyType_Default,
                       u8Patchable);
    auto & HoldType =
        TS_PROPERTY_MEMBER(gCItem_PS, m_enuHoldType, "HoldType", "Behaviour", "", bEPropertyType_Default, u8Patchable);
    // Registers in table order, which differs from numeric order; sorting the table would change
    // the order of the registered entries.
    for (SItemHoldTypeName const & Name : g_arrItemHoldTypeNames)
        HoldType.AddEnumValue(Name.m_pcName, Name.m_enuValue);
    TS_PROPERTY_MEMBER(gCItem_PS, m_bIsDangerousWeapon, "IsDangerousWeapon", "General", "", bEPropertyType_Default,
                       u8Patchable);
    TS_PROPERTY_MEMBER(gCItem_PS, m_fCombatHitRangeOffset, "CombatHitRangeOffset", "Combat", "", bEPropertyType_Default,
                       u8Patchable);
}

// --- the skill lists' text ---------------------------------------------------------------------------

void gCItemSkillListConverter::bCElementConverter::ValueToText(gCSkillValue const & a_Value, bCString & a_strText)
{
    // Gives "name;amount": a skill named Foo with amount 20 becomes "Foo;20", and an unnamed skill
    // 999 with amount 5 becomes "999;5".
    a_strText = ItemSkillName(a_Value.GetSkill().GetValue()) + bCString::GetFormattedString(";%d", a_Value.GetAmount());
}

// Reads "name;amount" back. All work is done on a copy, so a_Value keeps its old content whenever
// the answer is TSFalse.
TSBool gCItemSkillListConverter::bCElementConverter::TextToValue(bCString const & a_strText, gCSkillValue & a_Value)
{
    bCPropertyTypeBase const * pType  = gCSkillValueBase::GetThisType().FindPropertyTemplate(bCString("Skill"));
    // The first semicolon divides the text. In "Foo;20" it is at 3, so the name is the 3
    // characters before it and the number starts at 4. Text without a semicolon is refused.
    TSI32 const                iSplit = a_strText.Find(';');
    if (!pType || iSplit < 0)
        return TSFalse;
    TSI32 iAmount = 0;
    // "Foo;" fails here because no number follows. Characters after the digits are ignored, so
    // "Foo;20x" gives 20.
    if (std::sscanf(a_strText.GetText() + iSplit + 1, "%d", &iAmount) != 1)
        return TSFalse;
    gCSkillValue Value(a_Value);
    if (!pType->SetValueFromText(&Value, a_strText.Left(iSplit)))
        return TSFalse;
    Value.AccessAmount() = iAmount;
    a_Value              = Value;
    return TSTrue;
}

void gCItemSkillListConverter::bCElementConverter::ValueToText(gCModifySkill const & a_Value, bCString & a_strText)
{
    // The cast selects the overload for the plain skill value; without it this function would call
    // itself without end.
    ValueToText(static_cast<gCSkillValue const &>(a_Value), a_strText);
    bCPropertyTypeBase const * pType = gCModifySkill::GetThisType().FindPropertyTemplate(bCString("Modifier"));
    bCString                   strModifier;
    // The modifier is added as a third part, as in "Foo;20;Bar". If it has no text, the result
    // stays in the two-part form, which TextToValue also takes.
    if (pType && pType->GetValueAsText(&a_Value, strModifier))
        a_strText += ";" + strModifier;
}

// Accepts two or three parts. With two, the modifier already in a_Value is kept; on failure
// a_Value is left unchanged.
TSBool gCItemSkillListConverter::bCElementConverter::TextToValue(bCString const & a_strText, gCModifySkill & a_Value)
{
    gCModifySkill  Value(a_Value);
    TSI32 const    iLast    = a_strText.ReverseFind(';');
    TSI32 const    iFirst   = a_strText.Find(';');
    // For "Foo;20;Bar" the first semicolon is at 3 and the last at 6, so "Foo;20" goes to the
    // skill parser and "Bar" to the modifier. With one semicolon both positions are equal and the
    // whole text is the skill part; with none both are -1 and the skill parser refuses it.
    bCString const strSkill = iLast > iFirst ? a_strText.Left(iLast) : a_strText;
    if (!TextToValue(strSkill, static_cast<gCSkillValue &>(Value)))
        return TSFalse;
    if (iLast > iFirst)
    {
        bCPropertyTypeBase const * pType = gCModifySkill::GetThisType().FindPropertyTemplate(bCString("Modifier"));
        if (!pType || !pType->SetValueFromText(&Value, a_strText.Mid(iLast + 1)))
            return TSFalse;
    }
    a_Value = Value;
    return TSTrue;
}

// --- gCItem_PS -----------------------------------------------------------------------------------------

gCItem_PS::gCItem_PS()
{
    // As the class registry's binding leaves a new object.
    gCItem_PS::PostInitializeProperties();
}

// The base is default-constructed rather than copied from the source; CopyFrom then does the
// copying.
gCItem_PS::gCItem_PS(gCItem_PS const & a_Source) : eCEntityPropertySet()
{
    CopyFrom(a_Source, TSFalse);
}

// Copies each member by name, so a new member is silently left behind until it is added to this
// list.
gCItem_PS & gCItem_PS::operator=(gCItem_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
    m_u32Amount             = a_Source.m_u32Amount;
    m_iGoldValue            = a_Source.m_iGoldValue;
    m_bMissionItem          = a_Source.m_bMissionItem;
    m_bPermanent            = a_Source.m_bPermanent;
    m_iSortValue            = a_Source.m_iSortValue;
    m_enuCategory           = a_Source.m_enuCategory;
    m_IconImage             = a_Source.m_IconImage;
    m_vecHoldOffset         = a_Source.m_vecHoldOffset;
    m_bDropped              = a_Source.m_bDropped;
    m_ItemWorld             = a_Source.m_ItemWorld;
    m_ItemInventory         = a_Source.m_ItemInventory;
    m_Spell                 = a_Source.m_Spell;
    m_arrRequiredSkills     = a_Source.m_arrRequiredSkills;
    m_arrModifySkills       = a_Source.m_arrModifySkills;
    m_enuUseType            = a_Source.m_enuUseType;
    m_CanEquipScript        = a_Source.m_CanEquipScript;
    m_EquipScript           = a_Source.m_EquipScript;
    m_UnEquipScript         = a_Source.m_UnEquipScript;
    m_strEffectMaterial     = a_Source.m_strEffectMaterial;
    m_enuHoldType           = a_Source.m_enuHoldType;
    m_bIsDangerousWeapon    = a_Source.m_bIsDangerousWeapon;
    m_fCombatHitRangeOffset = a_Source.m_fCombatHitRangeOffset;
    // The slot and the visible flag are copied too, so the result claims the same place as the
    // source although no link to an owner is made here.
    m_enuSlot               = a_Source.m_enuSlot;
    m_bVisible              = a_Source.m_bVisible;
    return *this;
}

gCItem_PS::~gCItem_PS() = default;

TSU16 gCItem_PS::GetVersion() const
{
    return g_u16ItemVersion;
}

// Reads the fields in the order and widths OnWrite uses: two bytes of version, four of slot, one
// of visibility. Any change of layout must be made in both.
TSBool gCItem_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    TSU32 u32Slot    = 0;
    TSU8  u8Visible  = 1;
    a_Stream.Read(u16Version);
    a_Stream.Read(u32Slot);
    a_Stream.Read(u8Visible);
    // A stored slot beyond the last place names none.
    m_enuSlot  = static_cast<gESlot>(u32Slot <= gESlot_Magic ? u32Slot : 0);
    m_bVisible = u8Visible != 0;
    // Streams before version 57 take the hold type from the use type with the same number,
    // replacing whatever hold type the object had. This needs m_enuUseType to hold its loaded
    // value already when OnRead runs.
    if (u16Version < g_u16ItemVersion)
        m_enuHoldType = static_cast<gEItemHoldType>(m_enuUseType.GetValue());
    return TSTrue;
}

TSBool gCItem_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16ItemVersion);
    a_Stream.Write(static_cast<TSU32>(m_enuSlot));
    a_Stream.Write(static_cast<TSU8>(m_bVisible ? 1 : 0));
    return TSTrue;
}

// May be called repeatedly: an object that is already valid skips the base's set-up and still gets
// bEResult_Ok.
bEResult gCItem_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

// The base is taken down first and the object marked invalid last, which lets a later Create pass
// its IsValid test and set the base up again.
void gCItem_PS::Destroy()
{
    eCEntityPropertySet::Destroy();
    Invalidate();
}

// Carries over the slot, which no registered property covers. The kind check must come before the
// cast; a source of another kind changes nothing and is still reported as success.
TSBool gCItem_PS::OnCopyFrom(bCObjectBase const & a_Source)
{
    if (a_Source.IsKindOf(&gCItem_PS::GetThisType()))
        m_enuSlot = static_cast<gCItem_PS const &>(a_Source).m_enuSlot;
    return TSTrue;
}

// Sets the defaults of a new item; the constructor relies on it. If the base fails, its result is
// returned and none of the values below are set. Calling it on an item in use resets these fields,
// the amount and the slot included.
bEResult gCItem_PS::PostInitializeProperties()
{
    bEResult const enuBase = eCEntityPropertySet::PostInitializeProperties();
    if (enuBase != bEResult_Ok)
        return enuBase;
    // One item, not zero, is the default amount.
    m_u32Amount   = 1;
    m_iGoldValue  = 0;
    m_enuCategory = gEItemCategory_Misc;
    m_bDropped    = false;
    m_bPermanent  = false;
    m_iSortValue  = 0;
    m_bVisible    = TSTrue;
    m_enuSlot     = gESlot_None;
    // Scripts are bound by name as plain strings. Nothing here checks that they exist, so a name
    // must be changed together with the script it refers to.
    m_CanEquipScript.SetScript(bCString("CanEquipHasRequieredStats"));
    m_EquipScript.SetScript(bCString("OnEquipApplayStats"));
    m_UnEquipScript.SetScript(bCString("OnUnEquipUnApplayStats"));
    m_vecHoldOffset         = bCVector(0.0f, 0.0f, 0.0f);
    m_fCombatHitRangeOffset = 0.0f;
    return bEResult_Ok;
}

// Must equal the number of indices GetNativePropertyAt answers with a converter, which is index 0
// alone.
TSI32 gCItem_PS::GetNativePropertyCount() const
{
    return 1;
}

bCPropertyConverterPtr gCItem_PS::GetNativePropertyAt(TSI32 a_iIndex)
{
    typedef eTNativeProperty<bCUnicodeString, CItemDescriptionConverter, CItemDescriptionAccess, gCItem_PS>
        CDescription;
    // Any other index, a negative one included, gives an empty pointer.
    if (a_iIndex != 0)
        return bCPropertyConverterPtr();
    // The converter is bound to this item, so it must not be used once the item is destroyed.
    return bCPropertyConverterPtr(new CDescription(this, "Description", "", "", &CItemDescriptionAccess::GetDescription,
                                                   &CItemDescriptionAccess::SetDescription));
}

TSBool gCItem_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

eCEntityPropertySet::eEPSSaveGameRelevance gCItem_PS::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_Object;
}

// Adds at most one entry, the creator of the template this component's entity yields, and leaves
// the resource and file lists alone. Nothing is added without an entity, a template or a creator.
// Entries already in the list are not looked for, so the caller may get duplicates.
void gCItem_PS::GetDependencies(bTObjArray<bCString> &, bTObjArray<bCString> &,
                                bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    eCEntity *               pEntity   = const_cast<eCEntity *>(GetEntity());
    eCTemplateEntity const * pTemplate = pEntity ? pEntity->QueryTemplateEntity() : nullptr;
    if (pTemplate && pTemplate->GetCreator())
        a_arrTemplates.Add(eCTemplateEntityProxy(pTemplate->GetCreator()));
}

namespace
{
    // An entity named Apple gives "item:ITEMDESC_Apple". Entities with the same name therefore
    // share one description, and renaming an entity points it at a different text.
    bCString ItemDescriptionKey(eCEntity const & a_Entity)
    {
        return "item:ITEMDESC_" + a_Entity.GetName();
    }
} // namespace

// Looks the text up on each call, so a changed text or a renamed entity shows at once. Without an
// entity there is no key and the answer is empty.
bCUnicodeString gCItem_PS::GetDescription() const
{
    eCEntity const * pEntity = GetEntity();
    if (!pEntity)
        return bCUnicodeString(u"");
    return eCLocString(ItemDescriptionKey(*pEntity)).GetText();
}

bCUnicodeString gCItem_PS::GetPlainDescription() const
{
    eCEntity const * pEntity = GetEntity();
    if (!pEntity)
        return bCUnicodeString(u"");
    return eCLocString(ItemDescriptionKey(*pEntity)).GetPlainText();
}

// Writes to the text behind the key, not to this component, so other items of the same name are
// affected too. Without an entity the text is dropped silently.
void gCItem_PS::SetDescription(bCUnicodeString const & a_strText)
{
    eCEntity const * pEntity = GetEntity();
    if (!pEntity)
        return;
    eCLocString(ItemDescriptionKey(*pEntity)).SetText(a_strText);
}

TSBool gCItem_PS::IsEquipped() const
{
    return GetEquipOwner() != nullptr;
}

// An item counts as equipped when its direct parent is an entity with an inventory component. Only
// the parent is examined: neither a grandparent nor the inventory's stacks are consulted, so an
// item held through a node in between has no equip owner.
eCEntity * gCItem_PS::GetEquipOwner() const
{
    eCEntity const * pEntity = GetEntity();
    if (!pEntity)
        return nullptr;
    eCNode *   pParentNode = const_cast<eCNode *>(pEntity->GetParent());
    // The parent may be missing or be a node that is no entity; either way the result is null.
    eCEntity * pParent     = pParentNode ? pParentNode->QueryEntity() : nullptr;
    return pParent && pParent->GetPropertySet(eEPropertySetType_Inventory) ? pParent : nullptr;
}

// A wearer without a skills component fails even when the item requires nothing, and a_arrMissing
// is then left as it was. TSFalse with no missing skills listed can therefore mean that there was
// nothing to check against.
TSBool gCItem_PS::HasRequiredSkills(eCEntity * a_pWearer, bTObjArray<gSMissingSkill> & a_arrMissing) const
{
    auto * pSkills = g_GetInventoryComponent<gCSkills_PS>(a_pWearer);
    if (!pSkills)
        return TSFalse;
    return pSkills->HasRequiredSkills(m_arrRequiredSkills, &a_arrMissing);
}

// Returns the amount of the first entry for the skill and ignores its modifier. Later entries are
// not summed: amounts 5 and 3 for one skill give 5, although ApplyModSkills applies both.
TSI32 gCItem_PS::GetModValue(gESkill a_enuSkill) const
{
    for (TSI32 i = 0; i < m_arrModifySkills.GetCount(); ++i)
        if (m_arrModifySkills[i].GetSkill().GetValue() == a_enuSkill)
            return m_arrModifySkills[i].GetAmount();
    return 0;
}

// Applies each entry in list order; a wearer without a skills component is left alone. Nothing
// records that this was done, so a second call applies the entries again.
void gCItem_PS::ApplyModSkills(eCEntity * a_pWearer) const
{
    auto * pSkills = g_GetInventoryComponent<gCSkills_PS>(a_pWearer);
    for (TSI32 i = 0; pSkills && i < m_arrModifySkills.GetCount(); ++i)
        pSkills->ApplySkillModifyValue(m_arrModifySkills[i]);
}

// Counterpart of ApplyModSkills, to be called once for each application and on the same wearer. It
// walks the list as it is now, so the list must not change in between, or what is taken back
// differs from what was given.
void gCItem_PS::UnApplyModSkills(eCEntity * a_pWearer) const
{
    auto * pSkills = g_GetInventoryComponent<gCSkills_PS>(a_pWearer);
    for (TSI32 i = 0; pSkills && i < m_arrModifySkills.GetCount(); ++i)
        pSkills->UnapplySkillModifyValue(m_arrModifySkills[i]);
}

// Orders by category number alone: -1 when this item comes first, 1 when the other does, 0 for the
// same category. A weapon (1) against armor (2) gives -1. Sort value, gold value and the inventory
// passed in play no part, so equal categories keep whatever order the caller's sort gives them.
TSI32 gCItem_PS::Compare(gCItem_PS const & a_Other, gCInventory_PS const &) const
{
    TSI32 const iThis  = m_enuCategory.GetValue();
    TSI32 const iOther = a_Other.m_enuCategory.GetValue();
    return iThis < iOther ? -1 : (iThis > iOther ? 1 : 0);
}
