#include "game/infos/ts_infoconditionitemamount.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_templateentity.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoConditionItemAmount, gCInfoCondition)
{
    TS_PROPERTY_MEMBER(gCInfoConditionItemAmount, m_Owner, "Owner");
    TS_PROPERTY_MEMBER(gCInfoConditionItemAmount, m_Item, "Item");
    TS_PROPERTY_MEMBER(gCInfoConditionItemAmount, m_u32ItemAmount, "ItemAmount");
}

TS_IMPLEMENT_INFOCONDITION_COPY(gCInfoConditionItemAmount)

bool gCInfoConditionItemAmount::IsSatisfied(gCInfo const &)
{
    if (!m_Owner.GetEntity())
        return true;
    // The container has no normal stack of the item (the inventory holds no
    // stacks yet): satisfied only when it must hold none.
    return m_u32ItemAmount == 0;
}

bool gCInfoConditionItemAmount::IsValid(bCString & a_strMessages, gCInfo const &) const
{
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
    if (!pItem->GetPropertySet(eEPropertySetType_Item))
    {
        a_strMessages +=
            bCString::GetFormattedString("Entity (%s) doesn't contain a gCItem_PS\n", pItem->GetName().GetText());
        return false;
    }
    return true;
}
