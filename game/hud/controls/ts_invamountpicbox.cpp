/*
 * Shows a sum of money as text in a picture box and renews it at each paint message. MsgProcW
 * first calls OnPopulate, which finds the character's inventory, picks the sum by type and stores
 * the text FormatAmount makes. IsHidden then judges that fresh text, and a box it hides never
 * reaches the base class's painting.
 */
#include "game/hud/controls/ts_invamountpicbox.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/inventory/ts_inventory_ps.h"

namespace
{
    constexpr TSU32 s_u32AmountPaint = 15;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInvAmountPicbox, eCGuiPictureBox2)
{
    TS_PROPERTY_MEMBER(gCInvAmountPicbox, m_Character, "Character", "UserConfig", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInvAmountPicbox, m_bHideEmpty, "HideEmpty", "UserConfig", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInvAmountPicbox, m_enuType, "Type", "UserConfig", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEAmountType_Gold", gEAmountType_Gold)
        .AddEnumValue("gEAmountType_Sale", gEAmountType_Sale)
        .AddEnumValue("gEAmountType_Purchase", gEAmountType_Purchase);
}

gCInvAmountPicbox::gCInvAmountPicbox() : m_Character(bCString("PC_Hero"))
{
    m_enuType = gEAmountType_Gold;
}

gCInvAmountPicbox::~gCInvAmountPicbox() = default;

bEResult gCInvAmountPicbox::PostInitializeProperties()
{
    m_Character.SetEntity(bCString("PC_Hero"));
    m_bHideEmpty = TSFalse;
    m_enuType    = gEAmountType_Gold;
    return eCGuiPictureBox2::PostInitializeProperties();
}

gCInventory_PS * gCInvAmountPicbox::FindInventory() const
{
    eCEntity * pEntity = m_Character.GetEntity();
    return pEntity ? static_cast<gCInventory_PS *>(pEntity->GetPropertySet(eEPropertySetType_Inventory)) : nullptr;
}

// The fraction decides the form: 12.05 gives "12", as 0.05 is below a tenth, while 12.5 gives
// "12.5". Just one blank is put in, so 1234.5 gives "1 234.5" and 1234567 gives "1234 567".
bCUnicodeString gCInvAmountPicbox::FormatAmount(TSF32 a_fAmount)
{
    // Sums beyond the integer range (or not a number) show as 0 rather
    // than an undefined conversion.
    double const dAmount  = std::isfinite(a_fAmount) ? static_cast<double>(a_fAmount) : 0.0;
    bool const   bInRange = dAmount > -2147483648.0 && dAmount < 2147483648.0;
    TSI32 const  iWhole   = bInRange ? static_cast<TSI32>(dAmount) : 0;
    char         acText[64];
    std::size_t  uGroup = 0;
    if (bInRange && static_cast<TSF32>(a_fAmount - static_cast<TSF32>(iWhole)) >= 0.1f)
    {
        std::snprintf(acText, sizeof(acText), "%.1f", dAmount);
        std::size_t const uLength = std::char_traits<char>::length(acText);
        // Counts back over three digits, the point and the decimal: "1234.5" has six characters,
        // so the blank goes in at 6 - 5 = 1. The branch without a decimal counts back three digits
        // only.
        uGroup                    = uLength >= 5 ? uLength - 5 : 0;
    }
    else
    {
        std::snprintf(acText, sizeof(acText), "%i", iWhole);
        std::size_t const uLength = std::char_traits<char>::length(acText);
        uGroup                    = uLength >= 3 ? uLength - 3 : 0;
    }
    std::string strText = acText;
    if (iWhole > 999)
        strText.insert(uGroup, 1, ' ');
    return bCString(strText.c_str()).GetUnicodeText();
}

void gCInvAmountPicbox::OnPopulate()
{
    gCInventory_PS * pInventory = FindInventory();
    if (!pInventory)
    {
        // Clears the text so that no sum from an earlier paint stays on show. This applies to the
        // purchase sum too, although that one is not read from this inventory.
        SetText(bCUnicodeString());
        return;
    }
    TSF32 fAmount = 0.0f;
    switch (static_cast<TSI32>(m_enuType))
    {
    case gEAmountType_Gold:
        fAmount = pInventory->GetMoneyAmount();
        break;
    case gEAmountType_Sale:
        fAmount = pInventory->GetSaleAmount(g_GetSpecialEntity(gESpecialEntity_Trader).GetEntity());
        break;
    case gEAmountType_Purchase:
        fAmount = gCInventory_PS::GetPurchaseAmount(g_GetSpecialEntity(gESpecialEntity_Trader).GetEntity());
        break;
    default:
        // An unknown type leaves the previous text in place.
        return;
    }
    SetText(FormatAmount(fAmount));
}

bool gCInvAmountPicbox::IsHidden() const
{
    if (!m_bHideEmpty)
        return false;
    if (!FindInventory())
        return true;
    // Compares the formatted text, not the sum, so an amount such as 0.05, which formats as "0",
    // is hidden as well.
    return GetText() == u"0";
}

LRESULT gCInvAmountPicbox::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (a_u32Message == s_u32AmountPaint)
    {
        // Has to come before IsHidden, which reads the text set here. Returning 0 then leaves out
        // the base class's painting.
        OnPopulate();
        if (IsHidden())
            return 0;
    }
    return eCGuiPictureBox2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}
