/*
 * Carries out the two dialogue commands that put items into an entity's inventory or take them
 * out. One macro writes both classes, so they share every step and differ in class name, command
 * type and a create flag. Execute starts the script state, resolves the entity through the cached
 * proxy, turns the template into a property ID, looks up the inventory component and hands all of
 * it to one helper that does the change. The command finishes on each path, so a caller can't tell
 * from the return value whether the inventory changed.
 */
#include "game/infos/ts_infocommandcreateitem.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/infos/ts_infocommandproxies.h"
#include "game/infos/ts_infocommandtarget.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/quests/ts_questentityid.h"

namespace
{
    // Serves both commands, with a_bCreate choosing the direction. The inventory comes in as a
    // reference, so the caller has to check its component pointer for null first, as Execute does.
    // The amount goes on exactly as the command holds it: nothing here clamps it or treats 0, the
    // default of m_u32Amount, as a special case. What the inventory makes of the request isn't
    // reported back, which is why this returns nothing.
    void InfoCommandCreateItemChange(gCInventory_PS & a_Inventory, bCPropertyID const & a_ID, TSU32 a_u32Amount,
                                     bool a_bCreate)
    {
        // The flag is a literal in each macro expansion, so one class takes this branch on each
        // call and the other never does.
        if (a_bCreate)
        {
            // Creating needs no stack lookup, since the request names the template by ID and not
            // by stack index. The return that follows is essential: without it a command with an
            // amount of 3 would add 3 items and then go on to ask for 3 to be deleted from the
            // stack it finds.
            a_Inventory.CreateItems(a_ID, a_u32Amount, gEStackType_Normal);
            return;
        }
        // Deleting works on a stack index, so the ID has to be translated first. The index is
        // looked up afresh on each call and used at once, never stored in the command, because the
        // inventory can change between two runs of the same command. The stack type is the same
        // one the create branch uses, so items created by one command can be found by the other.
        TSI32 const iStack = a_Inventory.FindStackIndex(a_ID, gEStackType_Normal, -1);
        // An index of -1 means there is no such stack, and the request is dropped quietly. Only
        // the one stack found is tried, with the full amount and no loop over further stacks. With
        // stacks of 3 and 4 items and an amount of 5, the request goes to the stack of 3, which is
        // too small and keeps its items, and the stack of 4 isn't touched although 7 items are
        // there in total.
        if (iStack != -1)
            a_Inventory.DeleteItems(iStack, a_u32Amount);
    }
} // namespace

// Each line of the body but the last ends in a backslash, which joins them into one; a // comment
// inside would swallow everything after it. Copying goes through CopyFrom, and the proxy is
// assigned by hand because it isn't among the registered properties. In Execute the script state
// comes first, so a refused start leaves the inventory alone; a resumed call skips that start. The
// entity is checked before its inventory is looked up. Setters wrap the assignment in an enter and
// an exit notification whose string must equal the registered name. SetEntity1 changes the keyword
// alone; ResetProxies clears the cached entity.
#define TS_IMPLEMENT_INFOCOMMAND_ITEMCHANGE(NAME, TYPE, CREATE)                                                        \
    TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfoCommand##NAME, gCInfoCommand)                                         \
    {                                                                                                                  \
        TS_PROPERTY_MEMBER(gCInfoCommand##NAME, m_strEntity1, "Entity1", "", "", bEPropertyType_Default, 0);           \
        TS_PROPERTY_MEMBER(gCInfoCommand##NAME, m_Item, "Item", "", "", bEPropertyType_Default, 0);                    \
        TS_PROPERTY_MEMBER(gCInfoCommand##NAME, m_u32Amount, "Amount", "", "", bEPropertyType_Default, 0);             \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommand##NAME::gCInfoCommand##NAME() = default;                                                              \
                                                                                                                       \
    gCInfoCommand##NAME::gCInfoCommand##NAME(gCInfoCommand##NAME const & a_Source) : gCInfoCommand()                   \
    {                                                                                                                  \
        CopyFrom(a_Source, TSFalse);                                                                                   \
        m_Proxy1 = a_Source.m_Proxy1;                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommand##NAME & gCInfoCommand##NAME::operator=(gCInfoCommand##NAME const & a_Source)                         \
    {                                                                                                                  \
        if (this != &a_Source)                                                                                         \
        {                                                                                                              \
            CopyFrom(a_Source, TSFalse);                                                                               \
            m_Proxy1 = a_Source.m_Proxy1;                                                                              \
        }                                                                                                              \
        return *this;                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    gCInfoCommand##NAME::~gCInfoCommand##NAME() = default;                                                             \
                                                                                                                       \
    void gCInfoCommand##NAME::Destroy() {}                                                                             \
                                                                                                                       \
    gEInfoCommand gCInfoCommand##NAME::GetCommandType()                                                                \
    {                                                                                                                  \
        return TYPE;                                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    eCEntityProxy & gCInfoCommand##NAME::GetEntityProxy1(gCRuntimeInfo & a_RuntimeInfo)                                \
    {                                                                                                                  \
        return g_ResolveInfoCommandProxy(m_Proxy1, m_strEntity1, a_RuntimeInfo);                                       \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommand##NAME::ResetProxies()                                                                           \
    {                                                                                                                  \
        Invalidate();                                                                                                  \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommand##NAME::Invalidate()                                                                             \
    {                                                                                                                  \
        m_Proxy1.Clear();                                                                                              \
    }                                                                                                                  \
                                                                                                                       \
    bool gCInfoCommand##NAME::Execute(gCRuntimeInfo & a_RuntimeInfo, bool a_bResumed)                                  \
    {                                                                                                                  \
        if (!a_bResumed && !StartScriptState(bCString("IS_2_Running_ProcessInfo")))                                    \
            return true;                                                                                               \
        eCEntity * pEntity = GetEntityProxy1(a_RuntimeInfo).GetEntity();                                               \
        if (!pEntity)                                                                                                  \
            return true;                                                                                               \
        bCPropertyID const ID         = g_GetTemplateEntityID(m_Item.GetEntity());                                     \
        auto *             pInventory = g_InfoCommandComponentOf<gCInventory_PS>(pEntity);                             \
        if (pInventory)                                                                                                \
            InfoCommandCreateItemChange(*pInventory, ID, m_u32Amount, CREATE);                                         \
        return true;                                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    bool gCInfoCommand##NAME::IsValid(bCString &, gCInfo const &) const                                                \
    {                                                                                                                  \
        return true;                                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommand##NAME::SetEntity1(bCString const & a_strValue)                                                  \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx("Entity1", TSFalse);                                                         \
        m_strEntity1 = a_strValue;                                                                                     \
        NotifyPropertyValueChangedExitEx("Entity1", TSFalse);                                                          \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommand##NAME::SetItem(eCTemplateEntityProxy const & a_Value)                                           \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx("Item", TSFalse);                                                            \
        m_Item = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx("Item", TSFalse);                                                             \
    }                                                                                                                  \
                                                                                                                       \
    void gCInfoCommand##NAME::SetAmount(TSU32 const & a_u32Value)                                                      \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx("Amount", TSFalse);                                                          \
        m_u32Amount = a_u32Value;                                                                                      \
        NotifyPropertyValueChangedExitEx("Amount", TSFalse);                                                           \
    }

// The first argument is pasted onto gCInfoCommand, so CreateItem yields the members of
// gCInfoCommandCreateItem, and the class must have been declared under the same name by the
// matching macro in the header. The second is what GetCommandType answers and the third is the
// flag Execute passes to the helper. The compiler doesn't check that the three fit together: a
// command named for creating but given false would build and remove items. A further command of
// this kind needs one line here, one in the header and its own enum value.
TS_IMPLEMENT_INFOCOMMAND_ITEMCHANGE(CreateItem, gEInfoCommand_CreateItem, true)
TS_IMPLEMENT_INFOCOMMAND_ITEMCHANGE(DestroyItem, gEInfoCommand_DestroyItem, false)

#undef TS_IMPLEMENT_INFOCOMMAND_ITEMCHANGE
