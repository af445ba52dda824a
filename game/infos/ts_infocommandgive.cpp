/*
 * Moves a number of items of one template from a giver's inventory to a receiver, stack by stack.
 * Execute starts the script state, resolves the giver, has the runtime info assure the items, and
 * then repeats a search for a matching stack and a transfer from it until the amount is used up or
 * no stack is left. Both entities are found through proxies kept in the command, and the
 * receiver's lookup depends on the giver's. If a precondition fails, the command ends without
 * giving anything and still reports itself finished.
 */
#include "game/infos/ts_infocommandgive.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandproxies.h"
#include "game/infos/ts_runtimeinfo.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/quests/ts_questentityid.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommandGive, gCInfoCommand)
{
    // Only these four members are bound as properties; the two proxies are not. The names must
    // match the literals in the Set functions.
    TS_PROPERTY_MEMBER(gCInfoCommandGive, m_strEntity1, "Entity1", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandGive, m_strEntity2, "Entity2", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandGive, m_Item, "Item", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfoCommandGive, m_u32Amount, "Amount", "", "", bEPropertyType_Default, 0);
}

gCInfoCommandGive::gCInfoCommandGive() = default;

gCInfoCommandGive::gCInfoCommandGive(gCInfoCommandGive const & a_Source) : gCInfoCommand()
{
    CopyFrom(a_Source, TSFalse);
    // The proxies are not among the bound properties, so they are copied by hand next to CopyFrom.
    // The assignment operator has to do the same, and a new unbound member would need a line in
    // both.
    m_Proxy1 = a_Source.m_Proxy1;
    m_Proxy2 = a_Source.m_Proxy2;
}

gCInfoCommandGive & gCInfoCommandGive::operator=(gCInfoCommandGive const & a_Source)
{
    if (this != &a_Source)
    {
        CopyFrom(a_Source, TSFalse);
        m_Proxy1 = a_Source.m_Proxy1;
        m_Proxy2 = a_Source.m_Proxy2;
    }
    return *this;
}

gCInfoCommandGive::~gCInfoCommandGive() = default;

gEInfoCommand gCInfoCommandGive::GetCommandType()
{
    return gEInfoCommand_Give;
}

eCEntityProxy & gCInfoCommandGive::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)
{
    return g_ResolveInfoCommandProxy(m_Proxy1, m_strEntity1, a_RuntimeInfo);
}

eCEntityProxy & gCInfoCommandGive::GetEntityProxy2(gCRuntimeInfo & a_RuntimeInfo)
{
    // A receiver that is already resolved is returned at once, which also saves resolving the
    // giver. Otherwise the giver comes first, because the partner lookup takes its entity as an
    // argument.
    if (m_Proxy2.GetEntity())
        return m_Proxy2;
    return g_ResolveInfoCommandPartnerProxy(m_Proxy2, m_strEntity2, GetEntityProxy1(a_RuntimeInfo).GetEntity(),
                                            a_RuntimeInfo);
}

void gCInfoCommandGive::ResetProxies()
{
    Invalidate();
}

// Both are cleared together since the second was found relative to the first. Clearing only the
// giver would leave a receiver that belongs to the previous one.
void gCInfoCommandGive::Invalidate()
{
    m_Proxy1.Clear();
    m_Proxy2.Clear();
}

bool gCInfoCommandGive::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)
{
    if (!a_bResumed && !StartScriptState(bCString("IS_2_Running_ProcessInfo")))
        return true;
    eCEntity * pGiver = GetEntityProxy1(a_RuntimeInfo).GetEntity();
    if (!pGiver)
        return true;
    bCPropertyID const ID     = g_GetTemplateEntityID(m_Item.GetEntity());
    TSI32 const        iCount = static_cast<TSI32>(m_u32Amount);
    // A result of -1 ends the command before anything is moved. The call comes ahead of the stack
    // search so that the indices found below refer to the inventory as it stands afterwards.
    if (a_RuntimeInfo.AssureItems(pGiver, ID, iCount, gEStackType_Normal) == -1)
        return true;
    // The cast relies on the inventory slot holding a gCInventory_PS. A null pointer stays null
    // through it, so testing afterwards is enough.
    auto * pInventory = static_cast<gCInventory_PS *>(pGiver->GetPropertySet(eEPropertySetType_Inventory));
    if (!pInventory)
        return true;
    eCEntity * pReceiver  = GetEntityProxy2(a_RuntimeInfo).GetEntity();
    TSI32      iRemaining = iCount;
    // An index of -1 starts the search at the beginning; passing a stack's own index continues
    // behind it.
    TSI32      iStack     = pInventory->FindStackIndex(ID, gEStackType_Normal, -1);
    while (pInventory->IsValidIndex(iStack) && iRemaining > 0)
    {
        gCInventoryStack const * pStack = pInventory->GetStack(iStack);
        if (!pStack || pStack->GetAmount() <= 0)
        {
            // The search must go on from the current index here. Starting again at -1 would find
            // the same empty stack each time and the loop would not end.
            iStack = pInventory->FindStackIndex(ID, gEStackType_Normal, iStack);
            continue;
        }
        // Takes the smaller of what is still owed and what the stack holds. With Amount 5 and
        // stacks of 3 and 4, the first pass moves 3 and the second moves 2, leaving 2 behind. Both
        // operands are above zero here, so each transfer lowers iRemaining by at least 1.
        TSI32 const iMove = iRemaining < pStack->GetAmount() ? iRemaining : pStack->GetAmount();
        // A failed transfer counts too: the loop ends after at most Amount
        // attempts whatever the receiver can take.
        a_RuntimeInfo.Give(pGiver, pReceiver, iStack, iMove);
        iRemaining -= iMove;
        // Starts over from the beginning because a transfer may change the stacks, after which the
        // old index and pStack can no longer be relied on.
        iStack = pInventory->FindStackIndex(ID, gEStackType_Normal, -1);
    }
    return true;
}

bool gCInfoCommandGive::IsValid(bCString & a_strMessages, gCInfo const &) const
{
    // The flag lets the check run on after a template problem, so a command with no template and
    // an amount of 0 reports both in one pass.
    bool               bValid    = true;
    eCTemplateEntity * pTemplate = m_Item.GetEntity();
    if (!pTemplate)
    {
        a_strMessages += "Item Template not found for 'Give' command\n";
        bValid = false;
    }
    else if (!pTemplate->GetPropertySet(eEPropertySetType_Item))
    {
        a_strMessages += bCString::GetFormattedString("Template '%s' doesn't contain a gCItem_PS for 'Give' command\n",
                                                      pTemplate->GetName().GetText());
        bValid = false;
    }
    if (m_u32Amount == 0)
    {
        a_strMessages += "Command 'Give' requires an amount greater than zero\n";
        return false;
    }
    return bValid;
}

void gCInfoCommandGive::Destroy() {}

void gCInfoCommandGive::SetEntity1(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Entity1", TSFalse);
    m_strEntity1 = a_strValue;
    NotifyPropertyValueChangedExitEx("Entity1", TSFalse);
}

void gCInfoCommandGive::SetEntity2(bCString const & a_strValue)
{
    NotifyPropertyValueChangedEnterEx("Entity2", TSFalse);
    m_strEntity2 = a_strValue;
    NotifyPropertyValueChangedExitEx("Entity2", TSFalse);
}

void gCInfoCommandGive::SetItem(eCTemplateEntityProxy const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("Item", TSFalse);
    m_Item = a_Value;
    NotifyPropertyValueChangedExitEx("Item", TSFalse);
}

// Stores any value, 0 included; rejecting 0 is left to IsValid. In Execute an amount of 0 would
// simply keep the loop from running.
void gCInfoCommandGive::SetAmount(TSU32 const & a_u32Value)
{
    NotifyPropertyValueChangedEnterEx("Amount", TSFalse);
    m_u32Amount = a_u32Value;
    NotifyPropertyValueChangedExitEx("Amount", TSFalse);
}
