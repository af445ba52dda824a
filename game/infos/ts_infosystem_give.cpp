// The info system's item transfer: payments, rewards and the Give command
// hand items over through it, and the player sees each in the game log.

#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_locstring.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandtype.h"
#include "game/infos/ts_infosystem.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"

namespace
{
    // A null entity and an entity without an inventory both come out as null, so callers have a
    // single test to make.
    gCInventory_PS * InfoGiveInventory(eCEntity * a_pEntity)
    {
        return a_pEntity ? static_cast<gCInventory_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_Inventory))
                         : nullptr;
    }

    // The line the player reads for a transfer it takes part in; nothing
    // when the player neither gives nor receives, or without a HUD.
    void InfoGiveReport(eCEntity const * a_pFrom, eCEntity const * a_pTo, eCTemplateEntity & a_Template, TSI32 a_iCount,
                        bool a_bGold)
    {
        eCEntity const * pPlayer = gCInfo::GetPlayer();
        gCHudSystem2 *   pHud    = gCHudSystem2::GetInstance();
        // Should the player stand at both ends, bGiven wins: the text and the message type below
        // are both chosen by it.
        bool const       bGiven  = pPlayer && a_pFrom == pPlayer;
        bool const       bTaken  = pPlayer && a_pTo == pPlayer;
        if (!pHud || (!bGiven && !bTaken))
            return;
        auto const *    pItem = static_cast<gCItem_PS const *>(a_Template.GetPropertySet(eEPropertySetType_Item));
        // Without an item property set the line is still printed, with a null icon.
        auto *          pIcon = pItem ? static_cast<IRKGuiBitmap2 *>(pItem->GetIconImage().GetBitmap()) : nullptr;
        bCUnicodeString strText;
        if (a_bGold)
        {
            // Gold shows its count even for a single piece and carries no item name: 50 pieces
            // read "50 " followed by the gold text.
            strText = bCUnicodeString(a_iCount);
            strText += u" ";
            strText += eCLocString(bCString(bGiven ? "GO_GoldGiven" : "GO_GoldTaken")).GetPlainText();
        }
        else
        {
            // One item is named without a number, while three of them start with "3 X ".
            if (a_iCount > 1)
            {
                strText = bCUnicodeString(a_iCount);
                strText += u" X ";
            }
            strText += eCLocString(bCString("FO_") + a_Template.GetName()).GetPlainText();
            strText += u" ";
            strText += eCLocString(bCString(bGiven ? "GO_ItemGiven" : "GO_ItemTaken")).GetPlainText();
        }
        pHud->PrintGameLog(strText, static_cast<gELogMessageType>(bGiven ? 2 : 0), pIcon, false, nullptr);
    }

    eCEntity * InfoGiveSceneEntity(bCPropertyID const & a_ID)
    {
        // Searches dynamic entities only. An invalid identifier, no scene or no match gives null,
        // which Give then turns down for want of an inventory.
        eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
        eCNode *       pNode  = pScene && a_ID.IsValid() ? pScene->GetEntity(a_ID, eEEntityType_Dynamic) : nullptr;
        return pNode ? pNode->QueryEntity() : nullptr;
    }
} // namespace

bool gCInfoSystem::Give(eCEntity * a_pFrom, eCEntity * a_pTo, int a_iStackIndex, int a_iAmount)
{
    gCInventory_PS *         pFrom  = InfoGiveInventory(a_pFrom);
    gCInventory_PS *         pTo    = InfoGiveInventory(a_pTo);
    gCInventoryStack const * pStack = pFrom ? pFrom->GetStack(a_iStackIndex) : nullptr;
    // Both ends need an inventory, even for a gold payment that puts nothing into the receiver's.
    if (!pTo || !pStack)
        return false;
    // Held here: the stack may go when its last item leaves.
    eCTemplateEntity * pTemplate = pStack->GetTemplate().GetEntity();
    if (!pTemplate)
        return false;
    // Asking for more than the stack holds moves what there is: 5 asked of a stack of 3 gives 3.
    // The count is fixed before the move because the report needs it when the stack may be gone.
    TSI32 const iCount = a_iAmount < pStack->GetAmount() ? a_iAmount : pStack->GetAmount();
    if (iCount <= 0)
        return false;
    // Gold paid to a character is spent, not carried: only the player keeps
    // what it is given.
    bool const bGold     = pTemplate->GetName().CompareNoCase(g_pcInfoGoldItem) == 0;
    // a_pTo is not null here, since an inventory was found on it, so without a player this is
    // false and gold is deleted.
    bool const bToPlayer = a_pTo == static_cast<eCEntity *>(gCInfo::GetPlayer());
    bool const bMoved    = bGold && !bToPlayer ? pFrom->DeleteItems(a_iStackIndex, static_cast<TSU32>(iCount))
                                               : pFrom->TransferItemsTo(pTo, a_iStackIndex, iCount, gEStackType_Normal);
    if (!bMoved)
        return false;
    // Reported only once the move has succeeded; whether a line is printed has no bearing on the
    // result.
    InfoGiveReport(a_pFrom, a_pTo, *pTemplate, iCount, bGold);
    return true;
}

bool gCInfoSystem::Give(eCEntity * a_pFrom, eCEntity * a_pTo, eCTemplateEntity const * a_pItem, TSU32 a_u32Amount)
{
    gCInventory_PS * pFrom = InfoGiveInventory(a_pFrom);
    if (!pFrom || !a_pItem)
        return false;
    // Only normal stacks are searched. The index is passed on untested: the stack overload returns
    // false when it gets no stack for it.
    TSI32 const iStack  = pFrom->FindStackIndex(a_pItem, gEStackType_Normal, -1);
    // Capped because a plain cast would turn 0xFFFFFFFF into -1, which the stack overload rejects
    // as nothing to move.
    TSI32 const iAmount = a_u32Amount > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<TSI32>(a_u32Amount);
    return Give(a_pFrom, a_pTo, iStack, iAmount);
}

bool gCInfoSystem::Give(eCEntity * a_pFrom, eCEntity * a_pTo, bCPropertyID const & a_Item, TSU32 a_u32Amount)
{
    // The proxy turns the identifier into a template; a null result makes the next overload return
    // false.
    eCTemplateEntityProxy Item;
    Item.SetEntity(a_Item);
    return Give(a_pFrom, a_pTo, Item.GetEntity(), a_u32Amount);
}

bool gCInfoSystem::Give(bCPropertyID const & a_From, bCPropertyID const & a_To, bCPropertyID const & a_Item,
                        TSU32 const & a_u32Amount)
{
    // First link of the chain: identifiers become entities here, then the item becomes a template,
    // then a stack index, and the stack overload does the move.
    return Give(InfoGiveSceneEntity(a_From), InfoGiveSceneEntity(a_To), a_Item, a_u32Amount);
}
