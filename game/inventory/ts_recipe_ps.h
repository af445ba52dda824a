#ifndef TS_RECIPE_PS_H_INCLUDED
#define TS_RECIPE_PS_H_INCLUDED

// gCRecipe_PS: the recipe component (type 90, version 1) of a recipe item:
// the kind of crafting station ("Craft"), the ingredients and required
// skills, the result item and how many of it one crafting yields. The
// crafting itself is the script side's; this component is data with an
// order (CompareTo: the category as a signed number, then results without
// a spell before results with one) and the station's localised heading
// (GetDescription: "HUD2_Recipe_" and the station's name).
//
// Properties in stream order (group): Craft ("General", -1 after creation),
// CraftIngredients, RequiredSkills ("Requirements"), ResultItem,
// ResultAmount ("Result"); none patchable or read-only. Its own stream part
// is u16 1; the base component's own part is not written.
//
// gCCraftIngredient: an item template and how many of it one crafting
// takes ("ItemTemplate", "ItemAmount", both "UserConfig"); the object
// base's own part (u16 201). Two are equal with the same template reference
// and amount.
//
// A category outside 0 to 9 (the fresh -1 included) has no station: its
// heading is the empty text.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game/npc/ts_componentproperty.h"
#include "game/npc/ts_skillvalue.h"
#include "game_export.h"

enum gERecipeCategory : TSI32
{
    gERecipeCategory_Alchemy          = 0,
    gERecipeCategory_Cooking          = 1,
    gERecipeCategory_Frying           = 3,
    gERecipeCategory_Goldsmith        = 4,
    gERecipeCategory_WriteScroll      = 5,
    gERecipeCategory_Smith_Forge      = 6,
    gERecipeCategory_Smith_Anvil      = 7,
    gERecipeCategory_Smith_CoolWeapon = 8,
    gERecipeCategory_Smith_GrindStone = 9
};

TS_DECLARE_PROPERTY_ENUM(gERecipeCategory)
extern template class GAME_EXPORT bTPropertyContainer<gERecipeCategory>;

class GAME_EXPORT gCCraftIngredient : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCraftIngredient, bCObjectBase)

public:
    gCCraftIngredient();
    gCCraftIngredient(gCCraftIngredient const & a_Source);
    gCCraftIngredient & operator=(gCCraftIngredient const & a_Source);
    ~gCCraftIngredient() override;

    bool operator==(gCCraftIngredient const & a_Other) const;

public:
    TS_COMPONENT_PROPERTY(eCTemplateEntityProxy, ItemTemplate, m_ItemTemplate)
    TS_COMPONENT_PROPERTY(TSU32, ItemAmount, m_u32ItemAmount)

private:
    eCTemplateEntityProxy m_ItemTemplate;
    TSU32                 m_u32ItemAmount = 0;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCraftIngredient)

class GAME_EXPORT gCRecipe_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCRecipe_PS, eCEntityPropertySet, eEPropertySetType_Recipe)

public:
    // The station names by category, "Alchemy" to "GrindStone" (2 is
    // "Smithing").
    static constexpr TSI32  ms_iStationCount = 10;
    static bCString const & GetStationName(TSI32 a_iCategory);

public:
    gCRecipe_PS();
    gCRecipe_PS(gCRecipe_PS const & a_Source);
    gCRecipe_PS & operator=(gCRecipe_PS const & a_Source);
    ~gCRecipe_PS() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    bEResult PostInitializeProperties() override;
    TSBool   IsEditorRelevant() const override; // true

    // -1, 0 or 1 (see the header).
    TSI32 CompareTo(gCRecipe_PS const & a_Other) const;
    // The plain text of "HUD2_Recipe_" + the station's name.
    bCUnicodeString GetDescription() const;

    TS_COMPONENT_PROPERTY(bTPropertyContainer<gERecipeCategory>, Craft, m_enuCraft)
    TS_COMPONENT_PROPERTY(bTObjArray<gCCraftIngredient>, CraftIngredients, m_arrCraftIngredients)
    TS_COMPONENT_PROPERTY(bTObjArray<gCSkillValue>, RequiredSkills, m_arrRequiredSkills)
    TS_COMPONENT_PROPERTY(eCTemplateEntityProxy, ResultItem, m_ResultItem)
    TS_COMPONENT_PROPERTY(TSU32, ResultAmount, m_u32ResultAmount)

protected:
    void Invalidate() {}

private:
    bTPropertyContainer<gERecipeCategory> m_enuCraft;
    bTObjArray<gCCraftIngredient>         m_arrCraftIngredients;
    bTObjArray<gCSkillValue>              m_arrRequiredSkills;
    eCTemplateEntityProxy                 m_ResultItem;
    TSU32                                 m_u32ResultAmount = 0;
};

#endif
