/*
 * Describes a crafting recipe: its category, ingredients, required skills and result, with sorting
 * and a display text. The category needs special care because it may hold numbers that have no
 * name. CRecipeCategoryProperty therefore sends its text and XML forms through
 * gCRecipeCategoryText, which shares one name table with the property registration. CompareTo and
 * GetDescription work from the category's number, and CompareTo also looks at the result item.
 */
#include "game/inventory/ts_recipe_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_locstring.h"
#include "game/inventory/ts_item_ps.h"

// Explicit instantiation makes the compiler emit the container's members for this enum in this
// translation unit.
template class bTPropertyContainer<gERecipeCategory>;

namespace
{
    struct SRecipeCategoryName
    {
        char const *     m_pcName;
        gERecipeCategory m_enuValue;
    };

    // This table drives writing, reading and the editor's choices alike, so a new category needs
    // just one row here to appear in all three.
    SRecipeCategoryName const g_arrRecipeCategoryNames[] = {
        {"gERecipeCategory_Alchemy", gERecipeCategory_Alchemy},
        {"gERecipeCategory_Cooking", gERecipeCategory_Cooking},
        {"gERecipeCategory_Frying", gERecipeCategory_Frying},
        {"gERecipeCategory_Goldsmith", gERecipeCategory_Goldsmith},
        {"gERecipeCategory_WriteScroll", gERecipeCategory_WriteScroll},
        {"gERecipeCategory_Smith_Forge", gERecipeCategory_Smith_Forge},
        {"gERecipeCategory_Smith_Anvil", gERecipeCategory_Smith_Anvil},
        {"gERecipeCategory_Smith_CoolWeapon", gERecipeCategory_Smith_CoolWeapon},
        {"gERecipeCategory_Smith_GrindStone", gERecipeCategory_Smith_GrindStone}};

    // The category's text: its value name, or the type's name for a number
    // without one (a fresh recipe's -1, the station 2). That text names no
    // value, so reading it keeps the category: the number survives in the
    // binary form only, as every recipe document has it.
    class gCRecipeCategoryText
    {
    public:
        static constexpr bool ms_bHasTextForm = true;
        // The first row with the same number wins; -1 has no row and becomes "enum
        // gERecipeCategory".
        static void           ValueToText(bTPropertyContainer<gERecipeCategory> const & a_Value, bCString & a_strText)
        {
            for (SRecipeCategoryName const & Name : g_arrRecipeCategoryNames)
                if (Name.m_enuValue == a_Value.GetValue())
                {
                    a_strText = Name.m_pcName;
                    return;
                }
            a_strText = "enum gERecipeCategory";
        }
        // Case is ignored. Unknown text also returns TSTrue and leaves a_Value as it was, so the
        // caller must fill a_Value with the current category first.
        static TSBool TextToValue(bCString const & a_strText, bTPropertyContainer<gERecipeCategory> & a_Value)
        {
            for (SRecipeCategoryName const & Name : g_arrRecipeCategoryNames)
                if (a_strText.CompareNoCase(bCString(Name.m_pcName)) == 0)
                {
                    a_Value = Name.m_enuValue;
                    return TSTrue;
                }
            return TSTrue;
        }
    };

    // "Craft" names its nine values on the property, so the editor offers
    // them as its choices, while its texts go through the category's text
    // above: the numbers without a name (-1 and 2) are legal recipe data,
    // written as the type's name and read back as no change, not a fault of
    // the class's registration.
    typedef bTPropertyTypeMember<gCRecipe_PS, bTPropertyContainer<gERecipeCategory>, gCRecipeCategoryText>
        bCRecipeCategoryBase;

    class CRecipeCategoryProperty : public bCRecipeCategoryBase
    {
    public:
        using bCRecipeCategoryBase::bCRecipeCategoryBase;

        TSBool SetValueFromText(bCObjectBase * a_pObject, bCString const & a_strText) const override
        {
            if (!a_pObject)
                return TSFalse;
            // Starting from the current value is what makes unknown text a no-op: SetValue then
            // writes the same category back.
            bTPropertyContainer<gERecipeCategory> Value = ProperyGetter(a_pObject);
            gCRecipeCategoryText::TextToValue(a_strText, Value);
            SetValue(a_pObject, Value);
            return TSTrue;
        }
        TSBool GetValueAsText(bCObjectBase const * a_pObject, bCString & a_strText) const override
        {
            if (!a_pObject)
                return TSFalse;
            gCRecipeCategoryText::ValueToText(ProperyGetter(a_pObject), a_strText);
            return TSTrue;
        }
        // A missing attribute returns TSFalse and changes nothing. An attribute with unknown text
        // still assigns the old value and sends the change notification.
        TSBool ReadXML(bCObjectBase * a_pObject, bCXMLParserNode * a_pNode) const override
        {
            bCString strText;
            if (!a_pObject || !bCPropertyTemplateSupport::ReadAttribute(a_pNode, GetPropertyName(), strText))
                return TSFalse;
            bTPropertyContainer<gERecipeCategory> Value = ProperyGetter(a_pObject);
            gCRecipeCategoryText::TextToValue(strText, Value);
            AssignFromStream(a_pObject, Value);
            a_pObject->NotifyPropertyValueChangedExitEx(GetPropertyName().GetText(), TSTrue);
            return TSTrue;
        }
        // Station 2 is written as the type's name. Read into a fresh recipe, that text matches no
        // row, so the recipe keeps its -1 rather than getting 2 back.
        TSBool WriteXML(bCObjectBase const * a_pObject, bCXMLParserNode * a_pNode) const override
        {
            if (!a_pObject || !a_pNode)
                return TSFalse;
            bCString strText;
            gCRecipeCategoryText::ValueToText(ProperyGetter(a_pObject), strText);
            bCPropertyTemplateSupport::WriteAttribute(a_pNode, GetPropertyName(), strText);
            return TSTrue;
        }
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCraftIngredient, bCObjectBase)
{
    TS_PROPERTY_MEMBER(gCCraftIngredient, m_ItemTemplate, "ItemTemplate", "UserConfig", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCraftIngredient, m_u32ItemAmount, "ItemAmount", "UserConfig", "", bEPropertyType_Default, 0);
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCRecipe_PS, eCEntityPropertySet)
{
    bTPropertyContainer<gERecipeCategory>::SetDefault(gERecipeCategory_Alchemy);
    // The property object is static, so it outlives this call and is built only once. The names
    // are added below only while it does not yet count as an enum.
    static CRecipeCategoryProperty s_Craft(&gCRecipe_PS::m_enuCraft, bCString("Craft"), bCString("General"),
                                           bCString(""), bEPropertyType_Default, 0);
    if (!s_Craft.IsEnum())
        for (SRecipeCategoryName const & Name : g_arrRecipeCategoryNames)
            s_Craft.AddEnumValue(Name.m_pcName, Name.m_enuValue);
    TS_PROPERTY_MEMBER(gCRecipe_PS, m_arrCraftIngredients, "CraftIngredients", "Requirements", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCRecipe_PS, m_arrRequiredSkills, "RequiredSkills", "Requirements", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCRecipe_PS, m_ResultItem, "ResultItem", "Result", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCRecipe_PS, m_u32ResultAmount, "ResultAmount", "Result", "", bEPropertyType_Default, 0);
}

namespace
{
    constexpr TSU16 g_u16RecipeVersion = 1;

    // Whether the recipe's result is an item whose component names a spell;
    // false without a result template or item component (then "none").
    bool RecipeResultItem(gCRecipe_PS const & a_Recipe, bool & a_bSpell)
    {
        // a_bSpell is written only when the function returns true, so callers must check the
        // result before using it.
        eCTemplateEntity * pTemplate = a_Recipe.GetResultItem().GetEntity();
        gCItem_PS const *  pItem     = g_GetInventoryComponent<gCItem_PS>(static_cast<eCEntity const *>(pTemplate));
        if (!pItem)
            return false;
        a_bSpell = pItem->GetSpell().IsEntityIDValid() != 0;
        return true;
    }
} // namespace

// --- gCCraftIngredient -------------------------------------------------------------------------------------

gCCraftIngredient::gCCraftIngredient() = default;

gCCraftIngredient::gCCraftIngredient(gCCraftIngredient const & a_Source)
    : bCObjectBase(a_Source), m_ItemTemplate(a_Source.m_ItemTemplate), m_u32ItemAmount(a_Source.m_u32ItemAmount)
{
}

gCCraftIngredient & gCCraftIngredient::operator=(gCCraftIngredient const & a_Source)
{
    if (this != &a_Source)
    {
        bCObjectBase::operator=(a_Source);
        m_ItemTemplate  = a_Source.m_ItemTemplate;
        m_u32ItemAmount = a_Source.m_u32ItemAmount;
    }
    return *this;
}

gCCraftIngredient::~gCCraftIngredient() = default;

// The amount counts too: the same template with amounts 1 and 2 makes two different ingredients.
bool gCCraftIngredient::operator==(gCCraftIngredient const & a_Other) const
{
    return m_ItemTemplate == a_Other.m_ItemTemplate && m_u32ItemAmount == a_Other.m_u32ItemAmount;
}

// --- gCRecipe_PS -------------------------------------------------------------------------------------------

bCString const & gCRecipe_PS::GetStationName(TSI32 a_iCategory)
{
    // Built once and kept to the end: no static destructor touches it.
    static bCString const * const s_arrNames = new bCString[ms_iStationCount]{
        // The position in this list is the category number, so the order must not change: 1 gives
        // "Cooking" and 6 gives "Forge". Index 2, "Smithing", has a station name here but no row
        // in the category name table.
        bCString("Alchemy"),    bCString("Cooking"),     bCString("Smithing"), bCString("Frying"),
        bCString("Goldsmith"),  bCString("WriteScroll"), bCString("Forge"),    bCString("Anvil"),
        bCString("CoolWeapon"), bCString("GrindStone")};
    // The function returns a reference, so the empty answer needs a string that outlives the call.
    // Numbers outside the list, such as a fresh recipe's -1, get this one.
    static bCString const * const s_pNone = new bCString;
    if (a_iCategory < 0 || a_iCategory >= ms_iStationCount)
        return *s_pNone;
    return s_arrNames[a_iCategory];
}

// Alchemy is only the starting value. PostInitializeProperties replaces it with -1 when the base
// succeeds, and it stays if the base fails.
gCRecipe_PS::gCRecipe_PS() : m_enuCraft(gERecipeCategory_Alchemy)
{
    // As the class registry's binding leaves a new object.
    gCRecipe_PS::PostInitializeProperties();
}

// The category gets a definite value before CopyFrom runs. PostInitializeProperties is not called
// here.
gCRecipe_PS::gCRecipe_PS(gCRecipe_PS const & a_Source) : eCEntityPropertySet(), m_enuCraft(gERecipeCategory_Alchemy)
{
    CopyFrom(a_Source, TSFalse);
}

// Each property is assigned by hand, so a new one must be added here as well.
gCRecipe_PS & gCRecipe_PS::operator=(gCRecipe_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
    m_enuCraft            = a_Source.m_enuCraft;
    m_arrCraftIngredients = a_Source.m_arrCraftIngredients;
    m_arrRequiredSkills   = a_Source.m_arrRequiredSkills;
    m_ResultItem          = a_Source.m_ResultItem;
    m_u32ResultAmount     = a_Source.m_u32ResultAmount;
    return *this;
}

gCRecipe_PS::~gCRecipe_PS() = default;

TSU16 gCRecipe_PS::GetVersion() const
{
    return g_u16RecipeVersion;
}

// The version number is consumed but not examined, so any value is accepted.
TSBool gCRecipe_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool gCRecipe_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16RecipeVersion);
    return TSTrue;
}

// The base is created only when the set is not valid yet, so a repeated call does not create it
// twice.
bEResult gCRecipe_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCRecipe_PS::Destroy()
{
    eCEntityPropertySet::Destroy();
}

bEResult gCRecipe_PS::PostInitializeProperties()
{
    bEResult const enuResult = eCEntityPropertySet::PostInitializeProperties();
    if (enuResult == bEResult_Ok)
    {
        // No category has the number -1, so a recipe not yet assigned to one sorts before the
        // others in CompareTo and has an empty description. The ingredients, skills and result
        // item are not reset here.
        m_enuCraft        = static_cast<gERecipeCategory>(-1);
        m_u32ResultAmount = 0;
    }
    return enuResult;
}

TSBool gCRecipe_PS::IsEditorRelevant() const
{
    return TSTrue;
}

// Sorts by category number first, then puts recipes for ordinary items before those for spell
// items. Within one category, a spell result against an ordinary one gives 1, the reverse gives
// -1, and two of a kind give 0.
TSI32 gCRecipe_PS::CompareTo(gCRecipe_PS const & a_Other) const
{
    TSI32 const iThis  = m_enuCraft.GetValue();
    TSI32 const iOther = a_Other.m_enuCraft.GetValue();
    if (iThis < iOther)
        return -1;
    if (iThis > iOther)
        return 1;
    bool bThisSpell  = false;
    bool bOtherSpell = false;
    // If either recipe has no usable result item, there is nothing to compare and the two rank
    // alike. The 0 says nothing about their being equal.
    if (!RecipeResultItem(*this, bThisSpell) || !RecipeResultItem(a_Other, bOtherSpell))
        return 0;
    if (bThisSpell)
        return bOtherSpell ? 0 : 1;
    return bOtherSpell ? -1 : 0;
}

// Category 1 leads to the key "HUD2_Recipe_Cooking" and its localized text. Without the range
// check, -1 would look up the bare prefix "HUD2_Recipe_", because GetStationName answers with an
// empty name.
bCUnicodeString gCRecipe_PS::GetDescription() const
{
    TSI32 const iCategory = m_enuCraft.GetValue();
    // No station outside the table: nothing is looked up.
    if (iCategory < 0 || iCategory >= ms_iStationCount)
        return bCUnicodeString();
    return eCLocString(bCString("HUD2_Recipe_") + GetStationName(iCategory)).GetPlainText();
}
