/*
 * Compares the amount of one item in a container with a required amount, and checks that the item
 * template is usable. IsSatisfied reads the live inventory on each call and reports nothing, while
 * IsValid explains problems in the message string.
 */
#include "game/infos/ts_infoconditionitemamount.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/inventory/ts_inventory_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoConditionItemAmount, gCInfoCondition)
{
    TS_PROPERTY_MEMBER(gCInfoConditionItemAmount, m_Owner, "Owner");
    TS_PROPERTY_MEMBER(gCInfoConditionItemAmount, m_Item, "Item");
    TS_PROPERTY_MEMBER(gCInfoConditionItemAmount, m_u32ItemAmount, "ItemAmount");
}

TS_IMPLEMENT_INFOCONDITION_COPY(gCInfoConditionItemAmount)

bool gCInfoConditionItemAmount::IsSatisfied(gCInfo const &)
{
    eCEntity * pContainer = m_Owner.GetEntity();
    if (!pContainer)
        return true;
    // Only the first normal stack of the item counts; a container without
    // an inventory holds no stack.
    auto * pInventory = static_cast<gCInventory_PS *>(pContainer->GetPropertySet(eEPropertySetType_Inventory));
    eCTemplateEntity const * pItem = m_Item.GetEntity();
    // An item that cannot be resolved is never searched for and counts as none held.
    gCInventoryStack const * pStack =
        pInventory && pItem ? pInventory->FindStack(pItem, gEStackType_Normal, -1) : nullptr;
    TSI64 const iHeld = pStack ? pStack->GetAmount() : 0;
    // Zero needs its own branch, because "at least 0" would be true for every stack. With 5 held,
    // an amount of 0 fails, 5 passes and 6 fails.
    if (m_u32ItemAmount == 0)
        return iHeld == 0;
    return pStack && iHeld >= static_cast<TSI64>(m_u32ItemAmount);
}

bool gCInfoConditionItemAmount::IsValid(bCString & a_strMessages, gCInfo const &) const
{
    // A missing inventory only adds a message; the result depends on the item alone.
    if (eCEntity * pContainer = m_Owner.GetEntity())
        if (!pContainer->GetPropertySet(eEPropertySetType_Inventory))
            a_strMessages +=
                "Entity '" + pContainer->GetName() + "' for condition ItemContainer doesn't contain a gCInventory_PS\n";
    eCTemplateEntity * pItem = m_Item.GetEntity();
    if (!pItem)
    {
        a_strMessages += "Item couldn't be found\n";
        return false;
    }
    // The template must carry an item component, not merely exist.
    if (!pItem->GetPropertySet(eEPropertySetType_Item))
    {
        a_strMessages +=
            bCString::GetFormattedString("Entity (%s) doesn't contain a gCItem_PS\n", pItem->GetName().GetText());
        return false;
    }
    return true;
}
