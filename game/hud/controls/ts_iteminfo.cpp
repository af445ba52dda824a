/*
 * Shows one section of an item's details, such as its damage, price or required skills, in a
 * static control that fits its own height. A tooltip message names an inventory stack; its owner
 * and template are stored as properties and the layout pass then measures the chosen section,
 * hiding the control when there is nothing to show. The paint message later looks everything up
 * again from those stored properties, so no measurement is carried over. The layout and paint
 * switches therefore have to agree on the lines a section takes. Recipe sections read the stored
 * item itself, while most others read the template that ShownTemplate picks, which may be the
 * recipe's result.
 */
#include "game/hud/controls/ts_iteminfo.h"

#include <algorithm>
#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_locstring.h"
#include "game/combat/ts_damage_ps.h"
#include "game/hud/ts_basedropdata.h"
#include "game/interaction/ts_castinfo_ps.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/inventory/ts_recipe_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/npc/ts_skillvalue.h"
#include "game/session/ts_session.h"
#include "winframe/ts_gui.h"
#include "winframe/ts_wnd.h"

namespace
{
    constexpr TSU32 s_u32ItemInfoPaint       = 15;
    constexpr TSU32 s_u32ItemInfoTransparent = 0x20;
    // Resize only: no move, no z-order change, no activation.
    constexpr TSU32 s_u32ItemInfoSizeOnly  = 0x16;
    constexpr TSU32 s_u32ItemInfoIconFlags = 27;

    // The cast is unchecked, so PS has to be the class that belongs to a_enuType. A null entity
    // gives null, which lets lookups be chained without a test in between.
    template <class PS> PS * ItemInfoComponent(eCEntity * a_pEntity, eEPropertySetType a_enuType)
    {
        return a_pEntity ? static_cast<PS *>(a_pEntity->GetPropertySet(a_enuType)) : nullptr;
    }

    // A non-null result doubles as the test for whether a template is an item at all.
    gCItem_PS * ItemInfoItemOf(eCEntity * a_pTemplate)
    {
        return ItemInfoComponent<gCItem_PS>(a_pTemplate, eEPropertySetType_Item);
    }

    gCRecipe_PS * ItemInfoRecipeOf(eCEntity * a_pTemplate)
    {
        return ItemInfoComponent<gCRecipe_PS>(a_pTemplate, eEPropertySetType_Recipe);
    }

    bCUnicodeString ItemInfoText(bCString const & a_strKey)
    {
        return eCLocString(a_strKey).GetPlainText();
    }

    // The name the focus shows for the template, "unknown" without one.
    bCUnicodeString ItemInfoFocusName(eCEntity * a_pTemplate)
    {
        gCInteraction_PS const * pInteraction =
            ItemInfoComponent<gCInteraction_PS>(a_pTemplate, eEPropertySetType_Interaction);
        return pInteraction ? pInteraction->GetFocusName() : bCString("unknown").GetUnicodeText();
    }

    // The needed amount is padded to two places, so 3 of 5 reads "3 /  5" and 3 of 12 reads "3 /
    // 12", which keeps one- and two-digit needs aligned at the right edge.
    bCUnicodeString ItemInfoHaveNeed(TSI32 a_iHave, TSI32 a_iNeed)
    {
        return bCString::GetFormattedString("%i / %2i", a_iHave, a_iNeed).GetUnicodeText();
    }

    // A strip over the full width of the rectangle: top 100 and height 16 give a bottom of 116.
    // Label and value are both drawn into the same strip, one aligned left and one right.
    tagRECT ItemInfoLine(tagRECT const & a_Rect, TSI32 a_iTop, TSI32 a_iHeight)
    {
        return tagRECT{a_Rect.left, a_iTop, a_Rect.right, a_iTop + a_iHeight};
    }

    // A sorted copy of the array's entries, as pointers.
    template <class T, class LESS>
    std::vector<T const *> ItemInfoSorted(bTObjArray<T> const & a_arrEntries, LESS a_Less)
    {
        // The pointers lead into the caller's array, so it must outlive the result and must not
        // change meanwhile. Sorting pointers leaves the item's own order untouched; entries that
        // compare equal come out in no fixed order.
        std::vector<T const *> arrSorted;
        // A negative count would turn into a huge size in the cast, hence the lower bound of 0.
        arrSorted.reserve(static_cast<size_t>(std::max(a_arrEntries.GetCount(), 0)));
        for (TSI32 i = 0; i < a_arrEntries.GetCount(); ++i)
            arrSorted.push_back(&a_arrEntries[i]);
        std::sort(arrSorted.begin(), arrSorted.end(), a_Less);
        return arrSorted;
    }

    eCEntity * ItemInfoSpecial(gESpecialEntity a_enuWhich)
    {
        return g_GetSpecialEntity(a_enuWhich).GetEntity();
    }

    // Null without a trader entity or when it has no dialog set. UpdateLayout and Paint both use
    // this to decide whether the gold section has a second line.
    gCDialog_PS * ItemInfoTraderDialog()
    {
        return ItemInfoComponent<gCDialog_PS>(ItemInfoSpecial(gESpecialEntity_Trader), eEPropertySetType_Dialog);
    }
} // namespace

// The enum names are bound to the ESection values, the same numbers the switches in UpdateLayout
// and Paint test. A new section needs an entry here and a case in both switches.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCItemInfo, eCGuiStatic2)
{
    TS_PROPERTY_MEMBER(gCItemInfo, m_Character, "Character", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCItemInfo, m_Item, "Item", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCItemInfo, m_enuItemDetails, "ItemDetails", "", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEInfoView_Header", static_cast<gEInfoView>(ESection_Header))
        .AddEnumValue("gEInfoView_Description", static_cast<gEInfoView>(ESection_Description))
        .AddEnumValue("gEInfoView_Damage", static_cast<gEInfoView>(ESection_Damage))
        .AddEnumValue("gEInfoView_RequiredSkills", static_cast<gEInfoView>(ESection_RequiredSkills))
        .AddEnumValue("gEInfoView_ModifySkills", static_cast<gEInfoView>(ESection_ModifySkills))
        .AddEnumValue("gEInfoView_RequiredIngredients", static_cast<gEInfoView>(ESection_RequiredIngredients))
        .AddEnumValue("gEInfoView_GoldValue", static_cast<gEInfoView>(ESection_GoldValue))
        .AddEnumValue("gEInfoView_CraftRequiredSkills", static_cast<gEInfoView>(ESection_CraftRequiredSkills))
        .AddEnumValue("gEInfoView_RequiredMana", static_cast<gEInfoView>(ESection_RequiredMana));
    TS_PROPERTY_MEMBER(gCItemInfo, m_bShowResultItem, "ShowResultItem", "", "", bEPropertyType_Default, 0);
}

gCItemInfo::gCItemInfo()
{
    m_enuItemDetails = static_cast<gEInfoView>(ESection_Header);
}

gCItemInfo::~gCItemInfo() = default;

// The four properties get their defaults before the base runs, so whatever the base does with them
// already sees the reset values.
bEResult gCItemInfo::PostInitializeProperties()
{
    m_Character       = eCEntityStringProxy();
    m_Item            = eCTemplateEntityProxy();
    m_enuItemDetails  = static_cast<gEInfoView>(ESection_Header);
    m_bShowResultItem = false;
    return eCGuiStatic2::PostInitializeProperties();
}

TSBool gCItemInfo::PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record)
{
    eCGuiStatic2::PreCreateWindowW(a_Record);
    // Cleared after the base call, so a transparent bit set by the base does not survive.
    a_Record.dwExStyle &= ~s_u32ItemInfoTransparent;
    return TSTrue;
}

// The change is bracketed by the enter and exit notifications, whose name must match the one the
// property is registered under. Only the entity is taken over, because the member is a different
// kind of proxy than the argument.
void gCItemInfo::SetCharacter(eCEntityProxy const & a_Character)
{
    NotifyPropertyValueChangedEnterEx("Character", TSFalse);
    m_Character.SetEntity(a_Character.GetEntity());
    NotifyPropertyValueChangedExitEx("Character", TSFalse);
}

void gCItemInfo::SetItem(eCTemplateEntityProxy const & a_Item)
{
    NotifyPropertyValueChangedEnterEx("Item", TSFalse);
    m_Item = a_Item;
    NotifyPropertyValueChangedExitEx("Item", TSFalse);
}

// The number is not checked: one that matches no section makes UpdateLayout hide the control and
// Paint draw nothing. The size is not adjusted here, so UpdateLayout has to run afterwards for the
// new section to fit.
void gCItemInfo::SetItemDetails(TSI32 a_iSection)
{
    m_enuItemDetails = static_cast<gEInfoView>(a_iSection);
}

// Handles the tooltip data itself and passes any other message to the window base. The result is
// TSFalse even when the item was taken over, so the return value does not tell whether the display
// changed.
TSBool gCItemInfo::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID != gEHudMessage_ToolTipData)
        return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    gCBaseDropData * pData = gCBaseDropData::FromDataObject(reinterpret_cast<IRKGuiDataObject2 *>(a_iParamA));
    if (!pData)
        return TSFalse;
    eCEntityProxy const      Owner      = pData->GetStackOwner();
    eCEntity * const         pOwner     = Owner.GetEntity();
    gCInventory_PS * const   pInventory = ItemInfoComponent<gCInventory_PS>(pOwner, eEPropertySetType_Inventory);
    // The drop data carries an owner and an index rather than a stack, so the stack is looked up
    // in the owner's inventory now. A missing owner, inventory or stack leaves the current display
    // as it is.
    gCInventoryStack const * pStack     = pInventory ? pInventory->GetStack(pData->GetStackIndex()) : nullptr;
    if (!pStack)
        return TSFalse;
    eCTemplateEntity * const pTemplate = pStack->GetTemplate().GetEntity();
    // Tested before anything is stored, so a stack whose template is no item keeps the previous
    // item and character together. Both are set before the layout, which measures from the stored
    // item.
    if (ItemInfoItemOf(pTemplate))
    {
        SetCharacter(Owner);
        SetItem(pStack->GetTemplate());
        UpdateLayout();
    }
    return TSFalse;
}

eCTemplateEntity * gCItemInfo::ItemTemplate() const
{
    eCTemplateEntity * const pTemplate = m_Item.GetEntity();
    return ItemInfoItemOf(pTemplate) ? pTemplate : nullptr;
}

// With m_bShowResultItem set, a recipe is shown as the item it produces: a recipe for a sword
// gives the sword's damage. Without a recipe or a usable result it falls back to the item itself.
// The result is thus null only if ItemTemplate is null, and otherwise has an item set, which
// UpdateLayout and Paint rely on when they dereference it unchecked.
eCTemplateEntity * gCItemInfo::ShownTemplate() const
{
    eCTemplateEntity * const pTemplate = ItemTemplate();
    if (!pTemplate || !m_bShowResultItem)
        return pTemplate;
    gCRecipe_PS const *      pRecipe = ItemInfoRecipeOf(pTemplate);
    eCTemplateEntity * const pResult = pRecipe ? pRecipe->GetResultItem().GetEntity() : nullptr;
    return ItemInfoItemOf(pResult) ? pResult : pTemplate;
}

// Without a device the height is 0, which makes the line-based sections collapse instead of
// failing.
TSI32 gCItemInfo::LineHeight(eCGuiDevice2 * a_pDevice) const
{
    return a_pDevice ? a_pDevice->CalcFontHeight(GetResolvedFont(), 0) : 0;
}

// Reads the session's player, whoever m_Character names. A missing session, player or skill set
// gives -1, which is below even a requirement of 0 and so counts as unmet.
TSI32 gCItemInfo::GetPlayerSkillValue(TSI32 a_iSkill)
{
    gCSession const *   pSession = gCSession::GetInstance();
    eCEntity *          pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
    gCSkills_PS const * pSkills  = ItemInfoComponent<gCSkills_PS>(pPlayer, eEPropertySetType_Skills);
    return pSkills ? pSkills->GetSkillValue(static_cast<gESkill>(a_iSkill)) : -1;
}

// Counts only the one stack that FindStack returns for the normal stack type, not a sum over
// several. No player, inventory or stack counts as 0.
TSI32 gCItemInfo::GetPlayerItemAmount(eCTemplateEntityProxy const & a_Item)
{
    gCSession const *        pSession   = gCSession::GetInstance();
    eCEntity *               pPlayer    = pSession ? pSession->GetPlayer() : nullptr;
    gCInventory_PS *         pInventory = ItemInfoComponent<gCInventory_PS>(pPlayer, eEPropertySetType_Inventory);
    gCInventoryStack const * pStack =
        pInventory ? pInventory->FindStack(a_Item.GetEntity(), gEStackType_Normal, -1) : nullptr;
    return pStack ? pStack->GetAmount() : 0;
}

// Orders by the localized text that PaintSkillLines draws, ignoring case, so the rows are
// alphabetical in the current language and not in skill number order.
bool gCItemInfo::CompareSkillRequirements(gCSkillValue const * a_pA, gCSkillValue const * a_pB)
{
    bCUnicodeString const strA = gCSkills_PS::GetSkillRequDesc(a_pA->GetSkill()).GetPlainText();
    return strA.CompareNoCase(gCSkills_PS::GetSkillRequDesc(a_pB->GetSkill()).GetPlainText()) < 0;
}

// Uses the skill name, not the requirement text, because that is what the modifier rows display.
bool gCItemInfo::CompareSkillNames(gCModifySkill const * a_pA, gCModifySkill const * a_pB)
{
    bCUnicodeString const strA = gCSkills_PS::GetSkillName(a_pA->GetSkill()).GetPlainText();
    return strA.CompareNoCase(gCSkills_PS::GetSkillName(a_pB->GetSkill()).GetPlainText()) < 0;
}

// Ingredients without an interaction set sort under "unknown", the same text their row shows.
bool gCItemInfo::CompareIngredients(gCCraftIngredient const * a_pA, gCCraftIngredient const * a_pB)
{
    bCUnicodeString const strA = ItemInfoFocusName(a_pA->GetItemTemplate().GetEntity());
    return strA.CompareNoCase(ItemInfoFocusName(a_pB->GetItemTemplate().GetEntity())) < 0;
}

bCUnicodeString gCItemInfo::FormatPrice(TSF32 a_fPrice)
{
    TSI32 const iWhole = g_TruncToI32(a_fPrice);
    if (a_fPrice - static_cast<TSF32>(iWhole) >= 0.1f)
        return bCString::GetFormattedString("%.1f", static_cast<TSF64>(a_fPrice)).GetUnicodeText();
    return bCString::GetFormattedString("%i", iWhole).GetUnicodeText();
}

// Fits the control to the current section. It has to be called after the item or section changes,
// since Paint neither resizes nor hides anything.
void gCItemInfo::UpdateLayout()
{
    eCTemplateEntity * const pItem   = ItemTemplate();
    eCGuiDevice2 * const     pDevice = eCGuiModule2::GetDevice();
    CFXWnd * const           pWnd    = GetWnd();
    // Without auto size, an item or a window, both size and visibility stay as they were.
    if (!GetAutoSize() || !pItem || !pWnd)
        return;
    eCTemplateEntity * const  pShown     = ShownTemplate();
    gCItem_PS const * const   pShownItem = ItemInfoItemOf(pShown);
    gCRecipe_PS const * const pRecipe    = ItemInfoRecipeOf(pItem);
    TSI32 const               iLine      = LineHeight(pDevice);
    bCRect                    Client;
    pWnd->GetClientRect(Client);
    TSI32 const iWidth  = Client.GetWidth();
    // A negative height means the section has nothing to show and hides the control; 0 would still
    // count as shown.
    TSI32       iHeight = -1;
    // A wrapped text's height at the client width (0 without a device).
    auto const Wrapped = [&](bCUnicodeString const & a_strText) -> TSI32
    {
        if (!pDevice)
            return 0;
        // The width is fixed to the client area so the text wraps where Paint will wrap it; the
        // bottom is filled in by the measurement.
        tagRECT Rect{0, 0, iWidth, 0};
        pDevice->CalcTextRectW(GetResolvedFont(), a_strText.GetText(), -1, &Rect, ms_u32FormatWrapped, 0);
        return Rect.bottom - Rect.top;
    };
    switch (static_cast<TSI32>(m_enuItemDetails))
    {
    // One line for the name and one for the use type; the icon spans both.
    case ESection_Header:
        iHeight = 2 * iLine;
        break;
    case ESection_Description:
    {
        // The text key is built from the template's name and must be formed the same way in Paint.
        // An item without a description text hides the section.
        bCUnicodeString const strText = ItemInfoText(bCString("ITEMDESC_") + pShown->GetName());
        if (!strText.IsEmpty())
            iHeight = Wrapped(strText);
        break;
    }
    case ESection_Damage:
    {
        gCDamage_PS const * pDamage = ItemInfoComponent<gCDamage_PS>(pShown, eEPropertySetType_Damage);
        // Damage below 1 counts as no damage, so the section disappears instead of showing a zero.
        if (pDamage && pDamage->GetDamageAmount() >= 1)
            iHeight = iLine;
        break;
    }
    case ESection_RequiredSkills:
        if (pShownItem->GetRequiredSkills().GetCount() > 0)
            iHeight = pShownItem->GetRequiredSkills().GetCount() * iLine;
        break;
    case ESection_ModifySkills:
        if (pShownItem->GetModifySkills().GetCount() > 0)
            iHeight = pShownItem->GetModifySkills().GetCount() * iLine;
        break;
    case ESection_RequiredIngredients:
        // The ingredients belong to the stored item's recipe even when the result item is being
        // shown.
        if (pRecipe && pRecipe->GetCraftIngredients().GetCount() > 0)
        {
            bCUnicodeString const strHeading = pRecipe->GetDescription();
            // The wrapped heading plus one line per ingredient: a heading 32 high and three
            // ingredients at a line height of 16 give 32 + 48 = 80. An empty heading adds nothing.
            iHeight =
                (strHeading.IsEmpty() ? 0 : Wrapped(strHeading)) + pRecipe->GetCraftIngredients().GetCount() * iLine;
        }
        break;
    case ESection_GoldValue:
        // The second line holds the trade price or the notice that the item is not traded, both of
        // which Paint draws only with a trader dialog.
        iHeight = ItemInfoTraderDialog() ? 2 * iLine : iLine;
        break;
    case ESection_CraftRequiredSkills:
        if (pRecipe && pRecipe->GetRequiredSkills().GetCount() > 0)
            iHeight = pRecipe->GetRequiredSkills().GetCount() * iLine;
        break;
    case ESection_RequiredMana:
        if (ItemInfoComponent<gCCastInfo_PS>(pShown, eEPropertySetType_CastInfo))
            iHeight = iLine;
        break;
    default:
        break;
    }
    if (iHeight < 0)
    {
        SetVisible(TSFalse);
        return;
    }
    SetVisible(TSTrue);
    bCRect const Border = GetBorderExtent();
    // The measured height is for the client area, so the border is added on all sides to get the
    // window size: a client width of 200 with borders of 4 left and right gives 208. The position
    // of 0, 0 is ignored because of the size-only flags.
    pWnd->SetWindowPos(nullptr, 0, 0, iWidth + Border.GetLeft() + Border.GetRight(),
                       iHeight + Border.GetTop() + Border.GetBottom(), s_u32ItemInfoSizeOnly);
}

void gCItemInfo::PaintText(eCGuiDevice2 * a_pDevice, bCUnicodeString const & a_strText, tagRECT const & a_Rect,
                           TSU32 a_u32Colour, TSU32 a_u32Format)
{
    // DrawTextW takes a writable rectangle, so it gets a copy; callers reuse theirs for a second
    // text on the same line.
    tagRECT Rect = a_Rect;
    a_pDevice->DrawTextW(GetResolvedFont(), a_strText.GetText(), -1, &Rect, a_u32Colour, a_u32Format, 0);
}

void gCItemInfo::PaintIcon(eCGuiDevice2 * a_pDevice, IRKGuiBitmap2 * a_pBitmap, bCRect const & a_Rect)
{
    a_pDevice->DrawImage(a_pBitmap, a_Rect, 0xFFFFFFFF, s_u32ItemInfoIconFlags);
}

// The array arrives untyped and is cast back unchecked, so it must be a bTObjArray of
// gCSkillValue, as the required skills of both an item and a recipe are. An empty array draws
// nothing.
void gCItemInfo::PaintSkillLines(eCGuiDevice2 * a_pDevice, tagRECT const & a_Rect, TSI32 a_iLine, void const * a_pArray)
{
    auto const & arrSkills = *static_cast<bTObjArray<gCSkillValue> const *>(a_pArray);
    // The control's font colours for its pushed and hot states serve here as the colours for met
    // and unmet requirements.
    TSU32 const  u32Met    = GetFontColorPushed().GetColor_ARGB_8888();
    TSU32 const  u32Unmet  = GetFontColorHot().GetColor_ARGB_8888();
    TSI32        iTop      = a_Rect.top;
    for (gCSkillValue const * pEntry : ItemInfoSorted(arrSkills, &CompareSkillRequirements))
    {
        TSI32 const   iHave     = GetPlayerSkillValue(pEntry->GetSkill());
        TSI32 const   iNeed     = pEntry->GetAmount();
        // Having exactly the needed value counts as met: 30 of 30 takes the met colour, 29 of 30
        // the unmet one.
        TSU32 const   u32Colour = iHave < iNeed ? u32Unmet : u32Met;
        tagRECT const Line      = ItemInfoLine(a_Rect, iTop, a_iLine);
        PaintText(a_pDevice, gCSkills_PS::GetSkillRequDesc(pEntry->GetSkill()).GetPlainText(), Line, u32Colour,
                  ms_u32FormatMiddleLeft);
        PaintText(a_pDevice, ItemInfoHaveNeed(iHave, iNeed), Line, u32Colour, ms_u32FormatMiddleRight);
        // Advancing by one line per entry matches the count times line height that UpdateLayout
        // reserved.
        iTop += a_iLine;
    }
}

// Draws the section into the given rectangle, which MsgProcW supplies in screen coordinates. It
// changes no state and can run at any time; a missing device or item just draws nothing.
void gCItemInfo::Paint(eCGuiDevice2 * a_pDevice, tagRECT const & a_Rect)
{
    eCTemplateEntity * const pItem = ItemTemplate();
    if (!a_pDevice || !pItem)
        return;
    // A valid item guarantees a valid shown item, so neither pShownItem nor pOwnItem needs a null
    // test below. Only pRecipe may be null.
    eCTemplateEntity * const  pShown     = ShownTemplate();
    gCItem_PS const * const   pShownItem = ItemInfoItemOf(pShown);
    gCItem_PS const * const   pOwnItem   = ItemInfoItemOf(pItem);
    gCRecipe_PS const * const pRecipe    = ItemInfoRecipeOf(pItem);
    TSI32 const               iLine      = LineHeight(a_pDevice);
    TSU32 const               u32Normal  = GetFontColorNormal().GetColor_ARGB_8888();
    // The disabled font colour is used for ordinary body text here and says nothing about the
    // control being disabled.
    TSU32 const               u32Plain   = GetFontColorDisabled().GetColor_ARGB_8888();
    TSU32 const               u32Unmet   = GetFontColorHot().GetColor_ARGB_8888();
    TSU32 const               u32Met     = GetFontColorPushed().GetColor_ARGB_8888();
    switch (static_cast<TSI32>(m_enuItemDetails))
    {
    case ESection_Header:
    {
        tagRECT               Text  = a_Rect;
        IRKGuiBitmap2 * const pIcon = pShownItem->GetIconImage().GetBitmap();
        if (pIcon)
        {
            // The icon is two line heights wide and the text starts after three, leaving a gap of
            // one. With a line height of 16 and a left edge of 10, the icon covers 10 to 42 and
            // the text begins at 58. Without an icon the text keeps the full width.
            PaintIcon(a_pDevice, pIcon, bCRect(a_Rect.left, a_Rect.top, a_Rect.left + 2 * iLine, a_Rect.bottom));
            Text.left = a_Rect.left + 3 * iLine;
        }
        PaintText(a_pDevice, ItemInfoFocusName(pShown), Text, u32Normal, ms_u32FormatTopLeft);
        TSI32 const  iUse  = static_cast<TSI32>(pShownItem->GetUseType());
        // The range test keeps a use type outside the name table from reading past its ends; the
        // key is then the bare prefix.
        char const * pcUse = iUse >= 0 && iUse < g_iItemUseTypeCount ? g_ppszItemUseTypes[iUse] : "";
        PaintText(a_pDevice, ItemInfoText(bCString("HUD2_UseType_") + bCString(pcUse)), Text, u32Plain,
                  ms_u32FormatBottomLeft);
        break;
    }
    case ESection_Description:
        PaintText(a_pDevice, ItemInfoText(bCString("ITEMDESC_") + pShown->GetName()), a_Rect, u32Plain,
                  ms_u32FormatWrapped);
        break;
    case ESection_Damage:
        // The minimum of 1 is tested in UpdateLayout only, so a damage set is drawn here whatever
        // its amount. The amount is appended to the localized type name.
        if (gCDamage_PS const * pDamage = ItemInfoComponent<gCDamage_PS>(pShown, eEPropertySetType_Damage))
        {
            TSI32 const     iType   = static_cast<TSI32>(pDamage->GetDamageType());
            char const *    pcType  = iType >= 0 && iType < g_iDamageTypeCount ? g_ppszDamageTypes[iType] : "";
            bCUnicodeString strLine = ItemInfoText(bCString("HUD2_Damage_") + bCString(pcType));
            strLine += bCString::GetFormattedString(" %i", pDamage->GetDamageAmount()).GetUnicodeText();
            PaintText(a_pDevice, strLine, a_Rect, u32Plain, ms_u32FormatMiddleLeft);
        }
        break;
    case ESection_RequiredSkills:
        PaintSkillLines(a_pDevice, a_Rect, iLine, &pShownItem->GetRequiredSkills());
        break;
    case ESection_ModifySkills:
    {
        TSI32 iTop = a_Rect.top;
        for (gCModifySkill const * pEntry : ItemInfoSorted(pShownItem->GetModifySkills(), &CompareSkillNames))
        {
            // The sign picks the colour: a penalty takes the unmet colour, zero and bonuses the
            // met one. The amount is written with its sign, so 5 appears as "+5" and -3 as "-3".
            TSU32 const   u32Colour = pEntry->GetAmount() < 0 ? u32Unmet : u32Met;
            tagRECT const Line      = ItemInfoLine(a_Rect, iTop, iLine);
            PaintText(a_pDevice, gCSkills_PS::GetSkillName(pEntry->GetSkill()).GetPlainText(), Line, u32Colour,
                      ms_u32FormatMiddleLeft);
            PaintText(a_pDevice, bCString::GetFormattedString("%+i", pEntry->GetAmount()).GetUnicodeText(), Line,
                      u32Colour, ms_u32FormatMiddleRight);
            iTop += iLine;
        }
        break;
    }
    case ESection_RequiredIngredients:
    {
        if (!pRecipe)
            break;
        bCUnicodeString const strHeading = pRecipe->GetDescription();
        tagRECT               Heading    = a_Rect;
        // Measures how far down the wrapped heading reaches. The measurement may also change the
        // sides, so these are set back to the full width before drawing; the measured bottom is
        // kept as the top of the first ingredient.
        a_pDevice->CalcTextRectW(GetResolvedFont(), strHeading.GetText(), -1, &Heading, ms_u32FormatWrapped, 0);
        Heading.left  = a_Rect.left;
        Heading.right = a_Rect.right;
        PaintText(a_pDevice, strHeading, Heading, u32Plain, ms_u32FormatWrapped);
        TSI32 iTop = Heading.bottom;
        for (gCCraftIngredient const * pEntry : ItemInfoSorted(pRecipe->GetCraftIngredients(), &CompareIngredients))
        {
            // The stock compared is always the player's, even if the recipe lies in another
            // character's inventory.
            TSI32 const   iHave     = GetPlayerItemAmount(pEntry->GetItemTemplate());
            TSI32 const   iNeed     = static_cast<TSI32>(pEntry->GetItemAmount());
            TSU32 const   u32Colour = iHave < iNeed ? u32Unmet : u32Met;
            tagRECT const Line      = ItemInfoLine(a_Rect, iTop, iLine);
            PaintText(a_pDevice, ItemInfoFocusName(pEntry->GetItemTemplate().GetEntity()), Line, u32Colour,
                      ms_u32FormatMiddleLeft);
            PaintText(a_pDevice, ItemInfoHaveNeed(iHave, iNeed), Line, u32Colour, ms_u32FormatMiddleRight);
            iTop += iLine;
        }
        break;
    }
    case ESection_GoldValue:
    {
        // The section uses the four corners of its rectangle: gold label and value at the top,
        // trade label and price at the bottom. The bottom pair needs a trader dialog.
        PaintText(a_pDevice, ItemInfoText(bCString("HUD2_GoldValue")), a_Rect, u32Plain, ms_u32FormatTopLeft);
        TSI32 const iGold = pShownItem->GetGoldValue();
        PaintText(a_pDevice, bCString::GetFormattedString("%i", iGold).GetUnicodeText(), a_Rect, u32Plain,
                  ms_u32FormatTopRight);
        gCDialog_PS const * pTrader = ItemInfoTraderDialog();
        if (!pTrader)
            break;
        // The mission flag is read from the stored item, while the gold value above comes from the
        // shown one, so a recipe's own flag decides even when its result is displayed.
        if (pOwnItem->GetMissionItem())
        {
            PaintText(a_pDevice, ItemInfoText(bCString("HUD2_NoTrade")), a_Rect, u32Plain, ms_u32FormatBottomLeft);
            break;
        }
        // A character that is neither the player nor the trader gets a
        // line without label and a price of 0.
        eCEntity *      pCharacter = m_Character.GetEntity();
        TSF32           fPrice     = 0.0f;
        bCUnicodeString strLabel;
        // The stack's owner decides the direction of the trade: the player's items use the
        // trader's sale modifier, the trader's own use the purchase modifier. A gold value of 50
        // with a modifier of 0.25 gives 12.5, written as "12.5".
        if (pCharacter && pCharacter == ItemInfoSpecial(gESpecialEntity_Player))
        {
            strLabel = ItemInfoText(bCString("HUD2_SaleValue"));
            fPrice   = pTrader->GetSaleModifier() * static_cast<TSF32>(iGold);
        }
        else if (pCharacter && pCharacter == ItemInfoSpecial(gESpecialEntity_Trader))
        {
            strLabel = ItemInfoText(bCString("HUD2_PurchaseValue"));
            fPrice   = pTrader->GetPurchaseModifier() * static_cast<TSF32>(iGold);
        }
        if (!strLabel.IsEmpty())
            PaintText(a_pDevice, strLabel, a_Rect, u32Plain, ms_u32FormatBottomLeft);
        PaintText(a_pDevice, FormatPrice(fPrice), a_Rect, u32Plain, ms_u32FormatBottomRight);
        break;
    }
    case ESection_CraftRequiredSkills:
        if (pRecipe)
            PaintSkillLines(a_pDevice, a_Rect, iLine, &pRecipe->GetRequiredSkills());
        break;
    case ESection_RequiredMana:
        if (gCCastInfo_PS const * pCast = ItemInfoComponent<gCCastInfo_PS>(pShown, eEPropertySetType_CastInfo))
        {
            // The mana cost is held against the player's skill value for gESkill_Atrib_MP,
            // following the same have-and-need rule as the skill lines.
            TSI32 const iHave     = GetPlayerSkillValue(gESkill_Atrib_MP);
            TSI32 const iNeed     = pCast->GetManaCost();
            TSU32 const u32Colour = iHave < iNeed ? u32Unmet : u32Met;
            PaintText(a_pDevice, gCSkills_PS::GetSkillRequDesc(gESkill_Atrib_MP).GetPlainText(), a_Rect, u32Colour,
                      ms_u32FormatMiddleLeft);
            PaintText(a_pDevice, ItemInfoHaveNeed(iHave, iNeed), a_Rect, u32Colour, ms_u32FormatMiddleRight);
        }
        break;
    default:
        break;
    }
}

LRESULT gCItemInfo::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    // Painting is handled here completely and never reaches the base, so the base draws nothing
    // for this message; all other messages go to the window base.
    if (a_u32Message != s_u32ItemInfoPaint)
        return eCGuiWindow2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    IRKGuiWnd2 * pHandle = GetHandle();
    if (pHandle)
    {
        tagRECT Rect{0, 0, 0, 0};
        pHandle->GetClientRect(Rect);
        // Paint expects screen coordinates, so the client rectangle is converted first; left as it
        // is, the text would be placed relative to the window's own corner.
        pHandle->ClientToScreen(Rect);
        Paint(eCGuiModule2::GetDevice(), Rect);
    }
    return 0;
}
