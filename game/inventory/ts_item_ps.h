#ifndef TS_ITEM_PS_H_INCLUDED
#define TS_ITEM_PS_H_INCLUDED

// gCItem_PS: the component (type 39) that makes an entity an item. Item
// templates carry it; inventories keep stacks of item templates and read it
// there, and the instances they spawn for a skeleton slot carry a copy on
// which the inventory keeps the linked slot and the visibility.
//
// Properties in stream order (category; every one patchable but Dropped):
//   Amount u32 1, GoldValue, MissionItem, Permanent, SortValue  "General"
//   Category (Misc), IconImage, HoldOffset                      "Display"
//   Dropped, ItemWorld, ItemInventory                           "Transform"
//   Spell                                                       "Behaviour"
//   RequiredSkills "Requirements", ModifySkills "Modifiers"
//   UseType                                                     "Behaviour"
//   CanEquipScript, EquipScript, UnEquipScript                  "Script"
//   EffectMaterial, HoldType                                    "Behaviour"
//   IsDangerousWeapon "General", CombatHitRangeOffset "Combat"
// After the property block its own trailer: u16 57, u32 linked slot, u8
// visible. A record older than 57 takes HoldType from UseType's number.
// The native property "Description" is the localised item description
// under "item:ITEMDESC_" + the entity's name.

#include <type_traits>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/npc/ts_componentproperty.h"
#include "game/npc/ts_skillvalue.h"
#include "game_export.h"

class bCUnicodeString;
class gCInventory_PS;
struct gSMissingSkill;

// The places on an owner an item can be linked to (ts_inventoryslot.h).
enum gESlot : TSI32;

enum gEItemCategory : TSI32
{
    gEItemCategory_None       = 0,
    gEItemCategory_Weapon     = 1,
    gEItemCategory_Armor      = 2,
    gEItemCategory_Consumable = 3,
    gEItemCategory_Empty_D    = 4,
    gEItemCategory_Magic      = 5,
    gEItemCategory_Misc       = 6,
    gEItemCategory_Written    = 7,
    gEItemCategory_Empty_B    = 8,
    gEItemCategory_Empty_E    = 9,
    gEItemCategory_Empty_F    = 10,
    gEItemCategory_Count      = 11
};

enum gEItemUseType : TSI32
{
    gEItemUseType_None          = 0,
    gEItemUseType_1H            = 1,
    gEItemUseType_2H            = 2,
    gEItemUseType_BS            = 3,
    gEItemUseType_Arrow         = 4,
    gEItemUseType_Bow           = 5,
    gEItemUseType_CrossBow      = 6,
    gEItemUseType_Bolt          = 7,
    gEItemUseType_Fist          = 8,
    gEItemUseType_Shield        = 9,
    gEItemUseType_Armor         = 10,
    gEItemUseType_Helmet        = 11,
    gEItemUseType_Staff         = 12,
    gEItemUseType_Amulet        = 13,
    gEItemUseType_Ring          = 14,
    gEItemUseType_Rune          = 15,
    gEItemUseType_Torch         = 16,
    gEItemUseType_CarryFront    = 17,
    gEItemUseType_Axe           = 18,
    gEItemUseType_Cast          = 19,
    gEItemUseType_FocusCast     = 20,
    gEItemUseType_MagicMissile  = 21,
    gEItemUseType_MagicFireball = 22,
    gEItemUseType_MagicIcelance = 23,
    gEItemUseType_MagicAmmo     = 24,
    gEItemUseType_MagicFrost    = 25,
    gEItemUseType_Head          = 26
};

// The use types' names by value ("None" ... "Head"), as the HUD's text keys
// use them.
constexpr TSI32                       g_iItemUseTypeCount = 27;
GAME_EXPORT extern char const * const g_ppszItemUseTypes[g_iItemUseTypeCount];

enum gEItemHoldType : TSI32
{
    gEItemHoldType_None          = 0,
    gEItemHoldType_1H            = 1,
    gEItemHoldType_2H            = 2,
    gEItemHoldType_BS            = 3,
    gEItemHoldType_Arrow         = 4,
    gEItemHoldType_Bow           = 5,
    gEItemHoldType_CrossBow      = 6,
    gEItemHoldType_Bolt          = 7,
    gEItemHoldType_Fist          = 8,
    gEItemHoldType_Shield        = 9,
    gEItemHoldType_Armor         = 10,
    gEItemHoldType_Helmet        = 11,
    gEItemHoldType_Staff         = 12,
    gEItemHoldType_Amulet        = 13,
    gEItemHoldType_Ring          = 14,
    gEItemHoldType_Rune          = 15,
    gEItemHoldType_Torch         = 16,
    gEItemHoldType_CarryFront    = 17,
    gEItemHoldType_Axe           = 18,
    gEItemHoldType_Apple         = 19,
    gEItemHoldType_Bread         = 20,
    gEItemHoldType_Jar           = 21,
    gEItemHoldType_Joint         = 22,
    gEItemHoldType_Meat          = 23,
    gEItemHoldType_Potion        = 24,
    gEItemHoldType_Saringda      = 25,
    gEItemHoldType_Saw           = 26,
    gEItemHoldType_Scoop         = 27,
    gEItemHoldType_Stew          = 28,
    gEItemHoldType_Cast          = 29,
    gEItemHoldType_Magic         = 30,
    gEItemHoldType_FocusCast     = 31,
    gEItemHoldType_MagicMissile  = 32,
    gEItemHoldType_MagicFireball = 33,
    gEItemHoldType_MagicIcelance = 34,
    gEItemHoldType_Flute         = 35
};

TS_DECLARE_PROPERTY_ENUM(gEItemCategory)
TS_DECLARE_PROPERTY_ENUM(gEItemUseType)
TS_DECLARE_PROPERTY_ENUM(gEItemHoldType)

extern template class GAME_EXPORT bTPropertyContainer<gEItemCategory>;
extern template class GAME_EXPORT bTPropertyContainer<gEItemUseType>;
extern template class GAME_EXPORT bTPropertyContainer<gEItemHoldType>;

// The text of a skill value in a property list: "<skill name>;<amount>"
// (a modification adds ";<modifier name>").
class GAME_EXPORT gCItemSkillListConverter
{
public:
    class GAME_EXPORT bCElementConverter
    {
    public:
        static constexpr bool ms_bHasTextForm = true;
        static void           ValueToText(gCSkillValue const & a_Value, bCString & a_strText);
        static TSBool         TextToValue(bCString const & a_strText, gCSkillValue & a_Value);
        static void           ValueToText(gCModifySkill const & a_Value, bCString & a_strText);
        static TSBool         TextToValue(bCString const & a_strText, gCModifySkill & a_Value);
    };
    static constexpr bool               ms_bHasTextForm = false;
    template <typename T> static void   ValueToText(T const &, bCString & a_strText) { a_strText.Clear(); }
    template <typename T> static TSBool TextToValue(bCString const &, T &) { return TSFalse; }
};

// The component of class T (or of a class derived from it) that an entity
// or template holds under T's number; null without an entity, without a
// component there or with one of another class. Const for a const entity.
template <typename T, typename ENTITY>
std::conditional_t<std::is_const_v<ENTITY>, T const *, T *> g_GetInventoryComponent(ENTITY * a_pEntity)
{
    auto * pSet = a_pEntity ? a_pEntity->GetPropertySet(T::ms_enuPropertySetType) : nullptr;
    if (!pSet || !pSet->IsKindOf(&T::GetThisType()))
        return nullptr;
    return static_cast<std::conditional_t<std::is_const_v<ENTITY>, T const *, T *>>(pSet);
}

class GAME_EXPORT gCItem_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCItem_PS, eCEntityPropertySet, eEPropertySetType_Item)

public:
    gCItem_PS();
    // A full property copy; the copy starts visible.
    gCItem_PS(gCItem_PS const & a_Source);
    gCItem_PS & operator=(gCItem_PS const & a_Source);
    ~gCItem_PS() override;

public:
    TSU16                  GetVersion() const override; // 57
    TSBool                 OnRead(bCIStream & a_Stream) override;
    TSBool                 OnWrite(bCOStream & a_Stream) override;
    bEResult               Create() override;
    void                   Destroy() override;
    TSBool                 OnCopyFrom(bCObjectBase const & a_Source) override;
    bEResult               PostInitializeProperties() override;
    TSI32                  GetNativePropertyCount() const override; // 1
    bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex) override;
    TSBool                 IsReferencedByTemplate() const override; // false
    eEPSSaveGameRelevance  GetSaveGameRelevance() override;         // the whole object
    void                   GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                           bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;

public:
    // "item:ITEMDESC_" + the entity's name: its text ("N/A: " + key when
    // missing), its plain text (empty when missing); empty without entity.
    bCUnicodeString GetDescription() const;
    bCUnicodeString GetPlainDescription() const;
    void            SetDescription(bCUnicodeString const & a_strText);

    // Whether the entity hangs under an entity with an inventory, and that
    // entity.
    TSBool     IsEquipped() const;
    eCEntity * GetEquipOwner() const;

    gESlot GetSlot() const { return m_enuSlot; }
    void   SetSlot(gESlot a_enuSlot) { m_enuSlot = a_enuSlot; }
    TSBool IsVisible() const { return m_bVisible; }
    void   SetVisible(TSBool a_bVisible) { m_bVisible = a_bVisible; }

    TSBool HasRequiredSkills(eCEntity * a_pWearer, bTObjArray<gSMissingSkill> & a_arrMissing) const;
    TSI32  GetModValue(gESkill a_enuSkill) const;
    void   ApplyModSkills(eCEntity * a_pWearer) const;
    void   UnApplyModSkills(eCEntity * a_pWearer) const;
    // By category alone: -1, 0 or 1.
    TSI32 Compare(gCItem_PS const & a_Other, gCInventory_PS const & a_Inventory) const;

    TS_COMPONENT_PROPERTY(TSU32, Amount, m_u32Amount)
    TS_COMPONENT_PROPERTY(TSI32, GoldValue, m_iGoldValue)
    TS_COMPONENT_PROPERTY(bool, MissionItem, m_bMissionItem)
    TS_COMPONENT_PROPERTY(bool, Permanent, m_bPermanent)
    TS_COMPONENT_PROPERTY(TSI32, SortValue, m_iSortValue)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEItemCategory>, Category, m_enuCategory)
    TS_COMPONENT_PROPERTY(eCGuiBitmapProxy2, IconImage, m_IconImage)
    TS_COMPONENT_PROPERTY(bCVector, HoldOffset, m_vecHoldOffset)
    TS_COMPONENT_PROPERTY(bool, Dropped, m_bDropped)
    TS_COMPONENT_PROPERTY(eCTemplateEntityProxy, ItemWorld, m_ItemWorld)
    TS_COMPONENT_PROPERTY(eCTemplateEntityProxy, ItemInventory, m_ItemInventory)
    TS_COMPONENT_PROPERTY(eCTemplateEntityProxy, Spell, m_Spell)
    TS_COMPONENT_PROPERTY(bTObjArray<gCSkillValue>, RequiredSkills, m_arrRequiredSkills)
    TS_COMPONENT_PROPERTY(bTObjArray<gCModifySkill>, ModifySkills, m_arrModifySkills)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEItemUseType>, UseType, m_enuUseType)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, CanEquipScript, m_CanEquipScript)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, EquipScript, m_EquipScript)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, UnEquipScript, m_UnEquipScript)
    TS_COMPONENT_PROPERTY(bCString, EffectMaterial, m_strEffectMaterial)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEItemHoldType>, HoldType, m_enuHoldType)
    TS_COMPONENT_PROPERTY(bool, IsDangerousWeapon, m_bIsDangerousWeapon)
    TS_COMPONENT_PROPERTY(TSF32, CombatHitRangeOffset, m_fCombatHitRangeOffset)

protected:
    void Invalidate() { m_enuSlot = static_cast<gESlot>(0); }

private:
    TSU32                               m_u32Amount    = 0;
    TSI32                               m_iGoldValue   = 0;
    bool                                m_bMissionItem = false;
    bool                                m_bPermanent   = false;
    TSI32                               m_iSortValue   = 0;
    bTPropertyContainer<gEItemCategory> m_enuCategory;
    eCGuiBitmapProxy2                   m_IconImage;
    bCVector                            m_vecHoldOffset = bCVector(0.0f, 0.0f, 0.0f);
    bool                                m_bDropped      = false;
    eCTemplateEntityProxy               m_ItemWorld;
    eCTemplateEntityProxy               m_ItemInventory;
    eCTemplateEntityProxy               m_Spell;
    bTObjArray<gCSkillValue>            m_arrRequiredSkills;
    bTObjArray<gCModifySkill>           m_arrModifySkills;
    bTPropertyContainer<gEItemUseType>  m_enuUseType;
    eCScriptProxyScript                 m_CanEquipScript;
    eCScriptProxyScript                 m_EquipScript;
    eCScriptProxyScript                 m_UnEquipScript;
    bCString                            m_strEffectMaterial;
    bTPropertyContainer<gEItemHoldType> m_enuHoldType;
    bool                                m_bIsDangerousWeapon    = false;
    TSF32                               m_fCombatHitRangeOffset = 0.0f;
    gESlot                              m_enuSlot               = static_cast<gESlot>(0);
    TSBool                              m_bVisible              = TSTrue;
};

#endif
