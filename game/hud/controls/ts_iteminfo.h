#ifndef TS_ITEMINFO_H_INCLUDED
#define TS_ITEMINFO_H_INCLUDED

// gCItemInfo: one section of the item tooltip (header, description,
// damage, required skills, modifiers, ingredients, gold value, a recipe's
// required skills or the mana cost). A stack's tooltip payload names the
// item and its owner; the panel then sizes itself to its section or hides
// when the section has nothing to show, and draws the section itself,
// each requirement in the colour of met or not met against the player's
// current values.

#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game_export.h"

class eCGuiDevice2;
class gCItem_PS;
class gCSkillValue;
class gCModifySkill;
class gCCraftIngredient;

class GAME_EXPORT gCItemInfo : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(gCItemInfo, eCGuiStatic2)

public:
    // The sections, "ItemDetails" numbers.
    enum ESection : TSI32
    {
        ESection_Header              = 0,
        ESection_Description         = 1,
        ESection_Damage              = 2,
        ESection_RequiredSkills      = 3,
        ESection_ModifySkills        = 4,
        ESection_RequiredIngredients = 5,
        ESection_GoldValue           = 6,
        ESection_CraftRequiredSkills = 7,
        ESection_RequiredMana        = 8
    };
    // The device's text formats the panel draws with.
    static constexpr TSU32 ms_u32FormatWrapped     = 16;
    static constexpr TSU32 ms_u32FormatTopLeft     = 32;
    static constexpr TSU32 ms_u32FormatTopRight    = 34;
    static constexpr TSU32 ms_u32FormatMiddleLeft  = 36;
    static constexpr TSU32 ms_u32FormatMiddleRight = 38;
    static constexpr TSU32 ms_u32FormatBottomLeft  = 40;
    static constexpr TSU32 ms_u32FormatBottomRight = 42;

    gCItemInfo();
    gCItemInfo(gCItemInfo const &)             = delete;
    gCItemInfo & operator=(gCItemInfo const &) = delete;
    ~gCItemInfo() override;

public:
    // No character, no item, the header, the item itself; then the
    // static's defaults.
    bEResult PostInitializeProperties() override;
    // A stack's tooltip payload takes its item and owner and sizes the
    // panel; false in every case, so that every panel of the pop-up sees
    // it. Anything else goes to the window.
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    void   OnPopulate() override {}
    // The paint message draws the section; not passed on.
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    void SetCharacter(eCEntityProxy const & a_Character);
    void SetItem(eCTemplateEntityProxy const & a_Item);
    // Sizes, shows or hides the panel for its section ("AutoSize" only).
    void UpdateLayout();
    // Draws the section into the screen rectangle.
    void Paint(eCGuiDevice2 * a_pDevice, tagRECT const & a_Rect);

    // The player's current value of the skill; -1 without a session, a
    // player or his skills.
    static TSI32 GetPlayerSkillValue(TSI32 a_iSkill);
    // The amount of the player's first normal stack of the template; 0
    // without one.
    static TSI32 GetPlayerItemAmount(eCTemplateEntityProxy const & a_Item);
    // Case-insensitive, ascending.
    static bool CompareSkillRequirements(gCSkillValue const * a_pA, gCSkillValue const * a_pB);
    static bool CompareSkillNames(gCModifySkill const * a_pA, gCModifySkill const * a_pB);
    static bool CompareIngredients(gCCraftIngredient const * a_pA, gCCraftIngredient const * a_pB);
    // A price as the gold panel writes it: one decimal when its fraction
    // is 0.1 or more, else the whole number.
    static bCUnicodeString FormatPrice(TSF32 a_fPrice);

    eCEntityStringProxy const &             GetCharacter() const { return m_Character; }
    eCTemplateEntityProxy const &           GetItem() const { return m_Item; }
    bTPropertyContainer<gEInfoView> const & GetItemDetails() const { return m_enuItemDetails; }
    void                                    SetItemDetails(TSI32 a_iSection);
    bool                                    GetShowResultItem() const { return m_bShowResultItem; }
    void                                    SetShowResultItem(bool a_bShow) { m_bShowResultItem = a_bShow; }

protected:
    TSBool PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record) override;
    // Every text and image of a paint goes through these two, so that a
    // caller can see what is drawn.
    virtual void PaintText(eCGuiDevice2 * a_pDevice, bCUnicodeString const & a_strText, tagRECT const & a_Rect,
                           TSU32 a_u32Colour, TSU32 a_u32Format);
    virtual void PaintIcon(eCGuiDevice2 * a_pDevice, IRKGuiBitmap2 * a_pBitmap, bCRect const & a_Rect);

private:
    eCTemplateEntity * ItemTemplate() const;
    eCTemplateEntity * ShownTemplate() const;
    TSI32              LineHeight(eCGuiDevice2 * a_pDevice) const;
    void PaintSkillLines(eCGuiDevice2 * a_pDevice, tagRECT const & a_Rect, TSI32 a_iLine, void const * a_pArray);

    // Held by name and identity, as the window documents name characters.
    eCEntityStringProxy             m_Character;
    eCTemplateEntityProxy           m_Item;
    bTPropertyContainer<gEInfoView> m_enuItemDetails;
    bool                            m_bShowResultItem = false;
};

#endif
