/*
 * Keeps an entity's item stacks in one array, plus one default item record per slot that is shown
 * while no stack is linked there. Operations such as AddItems, RemoveStack and TransferItemsTo
 * change the array and then call a Report method, which goes through m_pArrayListener back to this
 * object's own OnStack methods and on to NotifyListeners. Listeners and item scripts may change
 * the array while they are called, so an index held across such a call can be stale; much of the
 * code keeps the stack's serial and looks the index up again. Equipping sets a stack's equip slot,
 * while linking attaches its item to a slot of the entity, and OnCacheIn rebuilds the links from
 * the equip slots and default templates.
 */
#include "game/inventory/ts_inventory_ps.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_skills_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInventory_PS, eCEntityPropertySet)
{
    TSU8 const u8ReadOnly = bCPropertyTypeBase::ms_u8AttributeReadOnly;
    TS_PROPERTY_MEMBER(gCInventory_PS, m_bGeneratedPlunder, "GeneratedPlunder", "Intern", "", bEPropertyType_Default,
                       u8ReadOnly);
    TS_PROPERTY_MEMBER(gCInventory_PS, m_bGeneratedTrade, "GeneratedTrade", "Intern", "", bEPropertyType_Default,
                       u8ReadOnly);
}

namespace
{
    // These are the versions OnWrite puts out. Reading demands exactly this inventory version, but
    // ReadStackList also understands list version 1 and ReadDefaultSlots versions 1 and 2, so a
    // new layout needs its own number and its own branch there.
    constexpr TSU16    g_u16InventoryVersion    = 212;
    constexpr TSU16    g_u16StackListVersion    = 2;
    constexpr TSU16    g_u16DefaultSlotsVersion = 3;
    char const * const g_pcInventorySource      = "ts_inventory_ps";
    // The least bytes of one object in its object form (version and size
    // frame) and in the accessor form (class name and the object).
    constexpr TSI64 g_i64MinObjectBytes   = 6;
    constexpr TSI64 g_i64MinAccessorBytes = 8;

    // The record the player's script receives the address of.
    struct SInventoryAmountChange
    {
        TSI32 m_iIndex;
        // Signed: TransferItemsTo passes the amount moved, and SetMoneyAmount passes the new sum
        // less the old one, which is negative when money goes.
        TSI32 m_iChange;
    };

    // The stream is marked failed before the error is reported. The read loops test IsFailed in
    // their conditions and ReadV212 returns its opposite, so the mark is what ends the reading and
    // makes OnRead return false.
    void InventoryFault(bCIStream & a_Stream, bCString const & a_strText, TSI32 a_iLine)
    {
        a_Stream.SetFailed();
        bCErrorAdmin::GetInstance().CallFaultError(a_strText.GetText(), g_pcInventorySource, a_iLine);
    }

    // Whether a count read from the stream fits the bytes left (each entry
    // at least a_i64MinBytes) and the cap; a failure is reported.
    TSBool InventoryCountFits(bCIStream & a_Stream, TSI64 a_i64Count, TSI64 a_i64MinBytes, char const * a_pcWhat,
                              TSI32 a_iLine)
    {
        // A negative remaining size is taken as unknown, and then only the cap limits the count.
        // Otherwise the smallest possible entry size gives a lower bound: 100 entries of at least
        // 6 bytes need 600 bytes, so with 599 left the count is refused before anything is
        // allocated for it. The cap is tested before the multiplication, which keeps the product
        // small.
        TSI64 const i64Left = a_Stream.GetRemainingSize();
        if (a_i64Count >= 0 && a_i64Count <= gCInventory_PS::ms_u32MaxStreamCount &&
            (i64Left < 0 || a_i64Count * a_i64MinBytes <= i64Left) && !a_Stream.IsFailed())
            return TSTrue;
        // The count is cut to INT32_MAX for the message because it is printed as an int while the
        // newer layouts store it unsigned: 4000000000 is shown as 2147483647.
        InventoryFault(
            a_Stream,
            "gCInventory_PS::OnRead -> " + bCString(a_pcWhat) + " count " +
                bCString::GetFormattedString("%d", static_cast<int>(a_i64Count > INT32_MAX ? INT32_MAX : a_i64Count)) +
                " does not fit the stream.",
            a_iLine);
        return TSFalse;
    }

    // One object in the accessor form (u16 1, bool present, the object
    // record naming its class); the caller's, or null when absent or bad.
    bCObjectBase * InventoryReadAccessorObject(bCIStream & a_Stream)
    {
        TSU16 u16Version = 0;
        bool  bPresent   = false;
        a_Stream.Read(u16Version);
        a_Stream.Read(bPresent);
        // When the object is marked absent, nothing more is read, so the stream stands at the next
        // entry. The caller still has to count the entry, since in the old default slot layout the
        // position is the slot.
        if (a_Stream.IsFailed() || !bPresent)
            return nullptr;
        return bCPropertyObjectTypeBase::ReadObject(a_Stream);
    }

    // Takes 64 bits so that callers can add to a stack's amount without wrapping before the cap is
    // applied. What exceeds the cap is dropped, not carried over into another stack.
    TSI32 InventoryClampAmount(TSU64 a_u64Amount)
    {
        return a_u64Amount > gCInventoryStack::ms_u32MaxCounter ? static_cast<TSI32>(gCInventoryStack::ms_u32MaxCounter)
                                                                : static_cast<TSI32>(a_u64Amount);
    }

    // For example 12.349 becomes 1234.9, is cut to 1234 and gives 12.34, while -1.239 gives -1.23.
    TSF32 InventoryHundredths(TSF32 a_fSum)
    {
        // Whole hundredths, truncated toward zero in double precision.
        return static_cast<TSF32>(std::trunc(static_cast<TSF64>(a_fSum) * 100.0) * 0.01);
    }

    // The summed values of the selected items of an inventory.
    TSF32 InventorySelectedValue(gCInventory_PS const & a_Inventory)
    {
        TSF32 fSum = 0.0f;
        for (TSI32 i = 0; i < a_Inventory.GetStackCount(); ++i)
        {
            gCInventoryStack const * pStack = a_Inventory.GetStack(i);
            if (pStack->GetSelection() == 0)
                continue;
            // Multiplied as unsigned, because an overflow then wraps in a defined way, which
            // signed arithmetic does not promise. A selection of 3 items worth 25 each adds 75 to
            // the sum.
            TSU32 const u32Product =
                static_cast<TSU32>(pStack->GetSelection()) * static_cast<TSU32>(pStack->GetItemGoldValue());
            fSum += static_cast<TSF32>(static_cast<TSI32>(u32Product));
        }
        return fSum;
    }

    gCDialog_PS const * InventoryDialog(eCEntity const * a_pEntity)
    {
        return g_GetInventoryComponent<gCDialog_PS>(a_pEntity);
    }

    // The proxy is a local that ends with the call, so the caller gets a bare pointer that this
    // look-up does not hold on to. Null comes back when the reference resolves to nothing.
    eCTemplateEntity * InventoryResolve(bCPropertyID const & a_ID)
    {
        eCTemplateEntityProxy Proxy;
        Proxy.SetEntity(a_ID);
        return Proxy.GetEntity();
    }

    eCTemplateEntity * InventoryResolve(bCString const & a_strName)
    {
        eCTemplateEntityProxy Proxy;
        Proxy.SetEntity(a_strName);
        return Proxy.GetEntity();
    }

    // Whether a stack's template resolves to a given template, without
    // resolving every stack: a reference resolves to the template when it
    // holds the template's own registry entry, or that of the helper parent
    // that stands for it (a single template's root), so comparing with
    // those two entries gives the answer the resolution would. The entries
    // are looked up once, without taking a reference, unless the scene admin
    // does not have the template's own entry: then a reference finds it by
    // the identifier, as the stacks' references did.
    class CInventoryTemplateMatch
    {
    public:
        explicit CInventoryTemplateMatch(eCTemplateEntity const * a_pTemplate) : m_pTemplate(a_pTemplate)
        {
            // Both entries stay null here. Find then treats the two cases apart: with no template
            // it looks for stacks that resolve to nothing, and with a multi template it finds no
            // stack.
            if (!a_pTemplate || a_pTemplate->IsMultiTemplate())
                return;
            eCSceneAdmin const * pAdmin = eCSceneAdmin::GetInstance();
            // A template that is itself such a helper root stands for its child. A reference
            // holding its entry resolves to the child and not to it, so its own entry must not
            // count as a match.
            TSBool const         bStandsIn =
                a_pTemplate->IsHelperParent() && a_pTemplate->IsRoot() && a_pTemplate->IsSingleTemplate();
            if (!bStandsIn)
                m_pOwn = EntryOf(pAdmin, a_pTemplate, m_Own);
            eCNode *                 pParentNode = const_cast<eCNode *>(a_pTemplate->GetParent());
            eCTemplateEntity const * pParent     = pParentNode ? pParentNode->QueryTemplateEntity() : nullptr;
            // The helper parent stands for its first child alone. For a later child the parent's
            // entry would resolve to a different template, so it is not taken.
            if (pParent && pParent->IsHelperParent() && pParent->IsRoot() && pParent->IsSingleTemplate() &&
                pParent->GetFirstChild() == a_pTemplate)
                m_pParent = EntryOf(pAdmin, pParent, m_Parent);
            // Either entry stands for both when only one is known, so that
            // the scan compares with two entries that are never null.
            if (!m_pOwn)
                m_pOwn = m_pParent;
            if (!m_pParent)
                m_pParent = m_pOwn;
        }
        // The first stack from the index on whose template matches and whose
        // type is the wanted one (any type when told so); -1 when none does.
        // Inventories hold many stacks and creation scans them all, so the
        // scan reads no more of a stack than its template's entry until that
        // matches.
        TSI32 Find(bTObjArray<gCInventoryStack> const & a_arrStacks, TSI32 a_iFrom, TSBool a_bAnyType,
                   gEStackType a_enuType) const
        {
            gCInventoryStack const * const pStacks = a_arrStacks.GetArray();
            TSI32 const                    iCount  = a_arrStacks.GetCount();
            if (!m_pTemplate)
            {
                // No template: the stacks whose template resolves to nothing.
                for (TSI32 i = a_iFrom; i < iCount; ++i)
                    if ((a_bAnyType || pStacks[i].GetType() == a_enuType) && !pStacks[i].GetTemplate().GetEntity())
                        return i;
                return -1;
            }
            eSEntityID const * const pOwn    = m_pOwn;
            eSEntityID const * const pParent = m_pParent;
            // The constructor fills one entry from the other, so either both are null or neither
            // is, and testing one is enough.
            if (!pOwn)
                return -1;
            for (TSI32 i = a_iFrom; i < iCount; ++i)
            {
                // Comparing entries by address spares resolving the template of each stack. The
                // type is looked at after the entry has matched.
                eSEntityID const * const pEntry = pStacks[i].GetTemplate().GetEntry();
                if ((pEntry == pOwn || pEntry == pParent) && (a_bAnyType || pStacks[i].GetType() == a_enuType))
                    return i;
            }
            return -1;
        }

    private:
        // The proxy is built only when the admin does not know the entry. It is kept in the
        // matcher because the returned entry was obtained through it and has to stay usable for as
        // long as Find is called.
        static eSEntityID const * EntryOf(eCSceneAdmin const * a_pAdmin, eCTemplateEntity const * a_pTemplate,
                                          std::optional<eCTemplateEntityProxy> & a_Held)
        {
            eSEntityID const * pEntry = a_pTemplate->GetEntityID();
            if (a_pAdmin && a_pAdmin->IsRegisteredEntry(pEntry))
                return pEntry;
            a_Held.emplace(a_pTemplate);
            return a_Held->GetEntry();
        }

        eCTemplateEntity const *             m_pTemplate;
        eSEntityID const *                   m_pOwn    = nullptr;
        eSEntityID const *                   m_pParent = nullptr;
        std::optional<eCTemplateEntityProxy> m_Own;
        std::optional<eCTemplateEntityProxy> m_Parent;
    };
} // namespace

// --- construction and copies ----------------------------------------------------------------------------

gCInventory_PS::gCInventory_PS() = default;

gCInventory_PS::gCInventory_PS(gCInventory_PS const & a_Source) : eCEntityPropertySet(), gCInventoryListener()
{
    CopyFrom(a_Source, TSFalse);
}

// The listener registry is not copied. Listeners registered on this object stay and hear the old
// stacks being deleted through RemoveAllStacks, but the stacks copied in afterwards are not
// reported as created.
gCInventory_PS & gCInventory_PS::operator=(gCInventory_PS const & a_Source)
{
    // Without this test a self-assignment would lose its stacks, since CopyStacksUnlinked empties
    // the target before it reads the source.
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
    m_bGeneratedPlunder = a_Source.m_bGeneratedPlunder;
    m_bGeneratedTrade   = a_Source.m_bGeneratedTrade;
    CopyStacksUnlinked(a_Source);
    CopyDefaultsUnlinked(a_Source);
    return *this;
}

gCInventory_PS::~gCInventory_PS() = default;

void gCInventory_PS::CopyStacksUnlinked(gCInventory_PS const & a_Source)
{
    RemoveAllStacks();
    // Item entities belong to the source's owner: the copy's stacks are
    // unlinked, and its next cache-in links the equipped ones.
    for (TSI32 i = 0; i < a_Source.GetStackCount(); ++i)
    {
        gCInventoryStack & Stack = m_arrStacks.Add(a_Source.m_arrStacks[i]);
        // Item and slot are cleared, but the equip slot is kept: it is what OnCacheIn looks at to
        // decide which stacks to link. The new serial is needed because look-ups by serial return
        // the first match, and a serial has to name one stack.
        Stack.SetItem(eCEntityProxy());
        Stack.SetSlot(gESlot_None);
        Stack.RenewSerial();
    }
}

// Takes over only the templates. The records come out unlinked, and OnCacheIn links those whose
// template identifier is valid once the owner is cached in.
void gCInventory_PS::CopyDefaultsUnlinked(gCInventory_PS const & a_Source)
{
    for (TSI32 i = 0; i < gESlot_Count; ++i)
    {
        m_arrDefaultSlots[i].AccessTemplate() = a_Source.m_arrDefaultSlots[i].GetTemplate();
        m_arrDefaultSlots[i].SetItem(eCEntityProxy());
        m_arrDefaultSlots[i].SetSlot(gESlot_None);
    }
}

// Refuses a source of another class with TSFalse, and accepts itself without doing anything,
// because copying would first remove the stacks it is about to read.
TSBool gCInventory_PS::OnCopyFrom(bCObjectBase const & a_Source)
{
    if (!a_Source.IsKindOf(&gCInventory_PS::GetThisType()))
        return TSFalse;
    auto const * pSource = static_cast<gCInventory_PS const *>(&a_Source);
    if (pSource != this)
    {
        CopyStacksUnlinked(*pSource);
        CopyDefaultsUnlinked(*pSource);
    }
    return TSTrue;
}

// Takes the default items from the source and leaves the stacks as they are, so what this
// inventory has gathered survives the copy.
TSBool gCInventory_PS::OnCopyPatchableOnly(bCObjectBase const & a_Source)
{
    if (!a_Source.IsKindOf(&gCInventory_PS::GetThisType()))
        return TSFalse;
    auto const * pSource = static_cast<gCInventory_PS const *>(&a_Source);
    if (pSource != this)
        CopyDefaultsUnlinked(*pSource);
    return TSTrue;
}

// --- component life ----------------------------------------------------------------------------------

TSU16 gCInventory_PS::GetVersion() const
{
    return g_u16InventoryVersion;
}

// Can be called again on a valid set: the base is then left alone and the result is still
// bEResult_Ok.
bEResult gCInventory_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

// The order matters. Listeners are told first, while the stacks are still there to be looked at.
// Then the registry and m_pArrayListener are cleared, so the unlinking and removal below go
// unreported. The stacks are unlinked before they are removed because RemoveAllStacks does not
// detach items from the entity.
void gCInventory_PS::Destroy()
{
    NotifyListeners(EEvent_DestroyInventory, -1, nullptr);
    m_arrListeners.RemoveAll();
    m_pArrayListener = nullptr;
    if (GetEntity())
        for (TSI32 i = gESlot_RightHand; i < gESlot_Count; ++i)
        {
            TSI32 const iIndex = FindStackIndex(static_cast<gESlot>(i));
            if (iIndex >= 0)
                ArrayUnlinkStack(iIndex);
        }
    RemoveAllStacks();
    eCEntityPropertySet::Destroy();
}

TSBool gCInventory_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

eCEntityPropertySet::eEPSSaveGameRelevance gCInventory_PS::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_Object;
}

bEResult gCInventory_PS::ReadSaveGame(bCIStream & a_Stream)
{
    // The two flags have to be read in the order in which WriteSaveGame writes them, since nothing
    // in the stream marks which is which. The stacks do not pass through here but through OnRead
    // and OnWrite.
    a_Stream.Read(m_bGeneratedPlunder);
    a_Stream.Read(m_bGeneratedTrade);
    return bEResult_Ok;
}

bEResult gCInventory_PS::WriteSaveGame(bCOStream & a_Stream)
{
    a_Stream.Write(m_bGeneratedPlunder);
    a_Stream.Write(m_bGeneratedTrade);
    return bEResult_Ok;
}

// Collects references without resolving or filtering them, so the list may hold empty and repeated
// entries.
void gCInventory_PS::GetDependencies(bTObjArray<bCString> &, bTObjArray<bCString> &,
                                     bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    for (TSI32 i = 0; i < GetStackCount(); ++i)
        a_arrTemplates.Add(m_arrStacks[i].GetTemplate());
    for (gCInventorySlot const & Slot : m_arrDefaultSlots)
        a_arrTemplates.Add(Slot.GetTemplate());
}

void gCInventory_PS::OnPrefetch(bCVector const & a_Position)
{
    for (TSI32 i = 0; i < GetStackCount(); ++i)
    {
        gESlot const enuSlot = m_arrStacks[i].GetSlot();
        // Stacks that are not linked, and linked amulets and rings, are not prefetched. The
        // default items below are prefetched without regard to their slot.
        if (enuSlot == gESlot_None || enuSlot == gESlot_Amulet || enuSlot == gESlot_Ring1 || enuSlot == gESlot_Ring2)
            continue;
        if (eCTemplateEntity * pTemplate = m_arrStacks[i].GetTemplate().GetEntity())
            pTemplate->Prefetch(a_Position, TSTrue);
    }
    for (gCInventorySlot const & Slot : m_arrDefaultSlots)
        if (eCTemplateEntity * pTemplate = Slot.GetTemplate().GetEntity())
            pTemplate->Prefetch(a_Position, TSTrue);
}

// Works in three steps: left-over default links are undone, default items are linked again, then
// the equipped stacks are linked. The last step goes through LinkStackToSlot, which takes the
// default item out of a slot before the stack goes in, so a body slot with both a default and an
// equipped stack ends up with the stack.
void gCInventory_PS::OnCacheIn()
{
    for (TSI32 i = 0; i < gESlot_Count; ++i)
        if (m_arrDefaultSlots[i].IsLinked())
            UnlinkDefaultRecord(static_cast<gESlot>(i));
    // The entity of a template shows no items, so after clearing old links there is nothing more
    // to do.
    if (IsTemplateOwner())
        return;
    for (TSI32 i = 0; i < gESlot_Count; ++i)
        if (m_arrDefaultSlots[i].GetTemplate().IsEntityIDValid())
            LinkDefaultRecord(static_cast<gESlot>(i));
    // The serials are collected first because each link reports a change, and a listener may then
    // move or remove stacks. A stack gone by its turn is skipped.
    bTObjArray<TSU32> arrSerials;
    for (TSI32 i = 0; i < GetStackCount(); ++i)
        if (m_arrStacks[i].GetEquipSlot() != gEEquipSlot_None)
            arrSerials.Add(m_arrStacks[i].GetSerial());
    for (TSI32 k = 0; k < arrSerials.GetCount(); ++k)
    {
        TSI32 const iIndex = FindStackIndexBySerial(arrSerials[k]);
        if (iIndex >= 0)
            LinkStackToSlot(iIndex, gCInventorySlot::GetSlot(m_arrStacks[iIndex].GetEquipSlot().GetValue()));
    }
}

// Unlinks directly and not through ArrayUnlinkStack, so listeners hear nothing. The equip slots
// are untouched, which lets the next OnCacheIn put the same stacks back.
void gCInventory_PS::OnCacheOut()
{
    if (IsTemplateOwner())
        return;
    eCEntity * pOwner = GetEntity();
    for (gCInventorySlot & Slot : m_arrDefaultSlots)
        if (Slot.IsLinked())
            Slot.UnLinkFromSlot(pOwner);
    for (TSI32 i = 0; i < GetStackCount(); ++i)
        m_arrStacks[i].UnLinkFromSlot(pOwner);
}

// An inventory without an entity counts as not belonging to a template. SetDefaultItem works only
// when this is true, while linking at cache-in and the functions for the default items as a group
// do so only when it is false.
TSBool gCInventory_PS::IsTemplateOwner() const
{
    eCEntity * pEntity = const_cast<eCEntity *>(GetEntity());
    return pEntity && pEntity->QueryTemplateEntity();
}

// --- stream -----------------------------------------------------------------------------------------

TSBool gCInventory_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16InventoryVersion);
    a_Stream.Write(g_u16StackListVersion);
    // ReadStackList reads this byte to get past it and does not use its value, but it has to be
    // there for the count to be found.
    a_Stream.Write(static_cast<TSU8>(1));
    a_Stream.Write(static_cast<TSU32>(GetStackCount()));
    for (TSI32 i = 0; i < GetStackCount(); ++i)
        m_arrStacks[i].Write(a_Stream);
    a_Stream.Write(g_u16DefaultSlotsVersion);
    // Only records 1 to 14 are read back; the record without a slot
    // (gESlot_None) holds no default item and is not written.
    TSU32 u32Count = 0;
    // The count comes before the records, so this loop and the writing loop must use the same
    // test. If they differed, the reader would take too few or too many records and lose its place
    // in the stream.
    for (TSU32 i = 1; i < static_cast<TSU32>(gESlot_Count); ++i)
        if (m_arrDefaultSlots[i].GetTemplate().GetEntityID().IsValid())
            ++u32Count;
    a_Stream.Write(u32Count);
    for (TSU32 i = 1; i < static_cast<TSU32>(gESlot_Count); ++i)
        if (m_arrDefaultSlots[i].GetTemplate().GetEntityID().IsValid())
        {
            // The slot number goes ahead of each record, so empty slots can be left out. With only
            // slots 3 and 9 filled, the count is 2 and the numbers 3 and 9 tell the reader where
            // they belong.
            a_Stream.Write(i);
            m_arrDefaultSlots[i].Write(a_Stream);
        }
    return TSTrue;
}

TSBool gCInventory_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // Another version is turned down without marking the stream as failed. The stacks and default
    // slots are untouched at this point.
    if (u16Version != g_u16InventoryVersion)
        return TSFalse;
    return ReadV212(a_Stream);
}

TSBool gCInventory_PS::ReadV212(bCIStream & a_Stream)
{
    // ReadStackList also returns false for an unknown list version, but without failing the
    // stream. The result is then TSTrue, with no stacks and the default slots unread. A failed
    // stream gives TSFalse.
    if (!ReadStackList(a_Stream))
        return !a_Stream.IsFailed();
    // Stacks without items, without a valid template identifier or with a deleted template are
    // dropped here, so code after the reading does not meet them.
    RemoveInvalidStacks();
    if (!ReadDefaultSlots(a_Stream))
        return !a_Stream.IsFailed();
    return TSTrue;
}

TSBool gCInventory_PS::ReadStackList(bCIStream & a_Stream)
{
    // The old stacks go first, and listeners hear of it. The stacks read below are added without a
    // report.
    RemoveAllStacks();
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (u16Version == 1)
    {
        // The count is signed in this layout, and a negative one is refused by InventoryCountFits.
        TSI32 iCount = 0;
        a_Stream.Read(iCount);
        if (!InventoryCountFits(a_Stream, iCount, g_i64MinAccessorBytes, "stack", __LINE__))
            return TSFalse;
        for (TSI32 i = 0; i < iCount && !a_Stream.IsFailed(); ++i)
        {
            // Each object names its class; only stacks are kept.
            bCObjectBase * pObject = InventoryReadAccessorObject(a_Stream);
            // An object that came out of a stream which failed on the way may be half read, so it
            // is not kept even if its class is right. The list gets its own stack, after which the
            // object is given back in either case.
            if (pObject && pObject->IsKindOf(&gCInventoryStack::GetThisType()) && !a_Stream.IsFailed())
                m_arrStacks.Add(*static_cast<gCInventoryStack *>(pObject)).RenewSerial();
            bCObjectBase::DiscardObject(pObject);
        }
        return !a_Stream.IsFailed();
    }
    if (u16Version == 2)
    {
        TSU8  u8Header = 0;
        TSU32 u32Count = 0;
        a_Stream.Read(u8Header);
        a_Stream.Read(u32Count);
        if (!InventoryCountFits(a_Stream, u32Count, g_i64MinObjectBytes, "stack", __LINE__))
            return TSFalse;
        for (TSU32 i = 0; i < u32Count && !a_Stream.IsFailed(); ++i)
        {
            gCInventoryStack & Stack = m_arrStacks.AddNew();
            // The stack is set up before Read so that properties the stream does not contain still
            // have their initial values. It also gets its serial now, as each stack that enters
            // the array does.
            Stack.PostInitializeProperties();
            Stack.RenewSerial();
            Stack.Read(a_Stream);
        }
        return !a_Stream.IsFailed();
    }
    // Nothing after an unknown list can be found: the default slots are not
    // read from bytes that are not theirs.
    bCErrorAdmin::GetInstance().CallFaultError(
        bCString::GetFormattedString("gCInventory_PS::OnRead -> unknown stack list version %u; the rest is skipped.",
                                     static_cast<unsigned>(u16Version))
            .GetText(),
        g_pcInventorySource, __LINE__);
    return TSFalse;
}

TSBool gCInventory_PS::ReadDefaultSlots(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // Used by the two older layouts, in which a record's position in the list is its slot: the
    // object at k = 2 goes to record 2. The slot is set from the position, whatever the object
    // itself had stored, and positions outside 1 to gESlot_Count - 1 are dropped.
    auto const TakeOver = [this](TSI32 a_iRecord, gCInventorySlot const & a_Read)
    {
        // Record 0 stays empty as in the current version, which skips it:
        // a default item taken there would be lost by the next save.
        if (a_iRecord < 1 || a_iRecord >= gESlot_Count || !a_Read.GetTemplate().GetEntityID().IsValid())
            return;
        m_arrDefaultSlots[a_iRecord] = a_Read;
        m_arrDefaultSlots[a_iRecord].SetSlot(static_cast<gESlot>(a_iRecord));
    };
    if (u16Version == 1)
    {
        TSI32 iCount = 0;
        a_Stream.Read(iCount);
        if (!InventoryCountFits(a_Stream, iCount, g_i64MinAccessorBytes, "default slot", __LINE__))
            return TSFalse;
        // k also counts objects that are absent or of another class. Skipping them in the count
        // would shift all later default items to the wrong slot.
        for (TSI32 k = 0; k < iCount && !a_Stream.IsFailed(); ++k)
        {
            bCObjectBase * pObject = InventoryReadAccessorObject(a_Stream);
            if (pObject && pObject->IsKindOf(&gCInventorySlot::GetThisType()) && !a_Stream.IsFailed())
                TakeOver(k, *static_cast<gCInventorySlot const *>(pObject));
            bCObjectBase::DiscardObject(pObject);
        }
    }
    else if (u16Version == 2)
    {
        TSU8  u8Header = 0;
        TSU32 u32Count = 0;
        a_Stream.Read(u8Header);
        a_Stream.Read(u32Count);
        if (!InventoryCountFits(a_Stream, u32Count, g_i64MinObjectBytes, "default slot", __LINE__))
            return TSFalse;
        for (TSU32 k = 0; k < u32Count && !a_Stream.IsFailed(); ++k)
        {
            gCInventorySlot Scratch;
            Scratch.Read(a_Stream);
            TakeOver(static_cast<TSI32>(k), Scratch);
        }
    }
    else if (u16Version == 3)
    {
        TSU32 u32Count = 0;
        a_Stream.Read(u32Count);
        // Each entry is a slot number of 4 bytes and a record of at least 6, so 10 bytes are
        // needed for one.
        if (!InventoryCountFits(a_Stream, u32Count, 4 + g_i64MinObjectBytes, "default slot", __LINE__))
            return TSFalse;
        for (TSU32 k = 0; k < u32Count && !a_Stream.IsFailed(); ++k)
        {
            TSU32 u32Index = 0;
            a_Stream.Read(u32Index);
            if (u32Index >= 1 && u32Index < static_cast<TSU32>(gESlot_Count))
            {
                m_arrDefaultSlots[u32Index].Read(a_Stream);
                m_arrDefaultSlots[u32Index].SetSlot(static_cast<gESlot>(u32Index));
            }
            else
            {
                // A record with a slot number out of range still has to be read to bring the
                // stream to the next entry. The scratch record takes it and is thrown away.
                gCInventorySlot Scratch;
                Scratch.Read(a_Stream);
            }
        }
    }
    // A version that none of the branches knows leaves the records as they were, and the result
    // depends only on whether the stream has failed.
    return !a_Stream.IsFailed();
}

// --- listeners ---------------------------------------------------------------------------------------

void gCInventory_PS::AddListener(gCInventoryListener * a_pListener)
{
    if (!a_pListener)
        return;
    // A listener is held at most once. Adding it again after RemoveListener turns its old entry
    // active if that has not been purged yet, so it is not called twice for one event.
    TSI32 const iIndex = FindListenerIndex(a_pListener);
    if (iIndex >= 0)
        m_arrListeners[iIndex].m_bActive = TSTrue;
    else
        m_arrListeners.Add(SListener{a_pListener, TSTrue});
    // The Report methods do nothing while m_pArrayListener is null, which spares the work when
    // nobody listens. PurgeListeners and Destroy clear the pointer when the registry becomes
    // empty, so the next listener added makes the count 1 and sets it again.
    if (m_arrListeners.GetCount() == 1)
        m_pArrayListener = this;
}

void gCInventory_PS::RemoveListener(gCInventoryListener * a_pListener)
{
    if (!a_pListener)
        return;
    TSI32 const iIndex = FindListenerIndex(a_pListener);
    // The entry is only marked. This may be called by a listener from inside NotifyListeners,
    // whose loop runs by index, and taking an entry out there would make the loop miss the one
    // after it. The purge after the loop removes it.
    if (iIndex >= 0)
        m_arrListeners[iIndex].m_bActive = TSFalse;
}

TSI32 gCInventory_PS::FindListenerIndex(gCInventoryListener * a_pListener) const
{
    for (TSI32 i = 0; i < m_arrListeners.GetCount(); ++i)
        if (m_arrListeners[i].m_pListener == a_pListener)
            return i;
    return -1;
}

void gCInventory_PS::PurgeListeners()
{
    // Runs backwards so that removing an entry shifts only entries that have been looked at
    // already.
    for (TSI32 i = m_arrListeners.GetCount() - 1; i >= 0; --i)
        if (!m_arrListeners[i].m_bActive)
            m_arrListeners.RemoveAt(i);
    if (m_arrListeners.IsEmpty())
        m_pArrayListener = nullptr;
}

void gCInventory_PS::NotifyListeners(EEvent a_enuEvent, TSI32 a_iIndex, gCInventoryStack const * a_pStack)
{
    // By index over the entries present at the start, re-read each step:
    // listeners may append to the registry while they are called.
    TSI32 const iCount = m_arrListeners.GetCount();
    // The count is tested again at each step because a listener can cause a nested notification,
    // which ends with its own purge and may shorten the registry.
    for (TSI32 i = 0; i < iCount && i < m_arrListeners.GetCount(); ++i)
    {
        // A copy and not a reference, since a listener that adds another may make the array move
        // its entries while this one is in use.
        SListener const Entry = m_arrListeners[i];
        if (!Entry.m_pListener || !Entry.m_bActive)
            continue;
        switch (a_enuEvent)
        {
        case EEvent_StackCreate:
            Entry.m_pListener->OnStackCreate(a_iIndex, a_pStack);
            break;
        case EEvent_StackChange:
            Entry.m_pListener->OnStackChange(a_iIndex, a_pStack);
            break;
        case EEvent_StackDelete:
            Entry.m_pListener->OnStackDelete(a_iIndex, a_pStack);
            break;
        case EEvent_SortInventory:
            Entry.m_pListener->OnSortInventory();
            break;
        case EEvent_DestroyInventory:
            Entry.m_pListener->OnDestroyInventory();
            break;
        }
    }
    PurgeListeners();
}

// The inventory is a listener itself: ReportCreated calls this method through m_pArrayListener,
// and it passes the event on to the registry. OnStackChange, OnStackDelete and OnSortInventory do
// the same for their events.
void gCInventory_PS::OnStackCreate(TSI32 a_iIndex, gCInventoryStack const * a_pStack)
{
    NotifyListeners(EEvent_StackCreate, a_iIndex, a_pStack);
}

void gCInventory_PS::OnStackChange(TSI32 a_iIndex, gCInventoryStack const * a_pStack)
{
    NotifyListeners(EEvent_StackChange, a_iIndex, a_pStack);
}

void gCInventory_PS::OnStackDelete(TSI32 a_iIndex, gCInventoryStack const * a_pStack)
{
    NotifyListeners(EEvent_StackDelete, a_iIndex, a_pStack);
}

void gCInventory_PS::OnSortInventory()
{
    NotifyListeners(EEvent_SortInventory, -1, nullptr);
}

// Stays empty because Destroy notifies the registry directly.
void gCInventory_PS::OnDestroyInventory() {}

// An index that is not valid is ignored. Callers can therefore pass the result of
// FindStackIndexBySerial as it is, even when a listener has removed the stack and the result is
// -1.
void gCInventory_PS::ReportCreated(TSI32 a_iIndex)
{
    if (m_pArrayListener && IsValidIndex(a_iIndex))
        m_pArrayListener->OnStackCreate(a_iIndex, &m_arrStacks[a_iIndex]);
}

void gCInventory_PS::ReportChanged(TSI32 a_iIndex)
{
    if (m_pArrayListener && IsValidIndex(a_iIndex))
        m_pArrayListener->OnStackChange(a_iIndex, &m_arrStacks[a_iIndex]);
}

void gCInventory_PS::ReportDeleted(TSI32 a_iIndex)
{
    if (m_pArrayListener && IsValidIndex(a_iIndex))
        m_pArrayListener->OnStackDelete(a_iIndex, &m_arrStacks[a_iIndex]);
}

// --- stack access ------------------------------------------------------------------------------------

gCInventoryStack * gCInventory_PS::GetStack(TSI32 a_iIndex)
{
    // The pointer leads into the array and holds only until stacks are added, removed or moved.
    // Across a listener or script call keep the serial, not the pointer.
    return IsValidIndex(a_iIndex) ? &m_arrStacks[a_iIndex] : nullptr;
}

gCInventoryStack const * gCInventory_PS::GetStack(TSI32 a_iIndex) const
{
    return IsValidIndex(a_iIndex) ? &m_arrStacks[a_iIndex] : nullptr;
}

gEItemCategory gCInventory_PS::GetStackCategory(TSI32 a_iIndex) const
{
    return IsValidIndex(a_iIndex) ? m_arrStacks[a_iIndex].GetCategory() : gEItemCategory_None;
}

gEItemUseType gCInventory_PS::GetStackUseType(TSI32 a_iIndex) const
{
    return IsValidIndex(a_iIndex) ? m_arrStacks[a_iIndex].GetUseType() : gEItemUseType_None;
}

TSU32 gCInventory_PS::GetStackID(TSI32 a_iIndex) const
{
    return IsValidIndex(a_iIndex) ? const_cast<gCInventoryStack &>(m_arrStacks[a_iIndex]).GetRuntimeID()
                                  : gCInventoryStack::ms_u32NoRuntimeID;
}

TSI32 gCInventory_PS::GetAmount(TSI32 a_iIndex) const
{
    return IsValidIndex(a_iIndex) ? m_arrStacks[a_iIndex].GetAmount() : 0;
}

// An unchanged amount does nothing and notifies nobody. Zero or less deletes the stack through
// DeleteStack, which refuses a stack that is not disposable, and that stack then keeps its old
// amount. a_bNotify governs the report of a change, while a deletion is reported regardless.
void gCInventory_PS::SetAmount(TSI32 a_iIndex, TSI32 const & a_iAmount, TSBool a_bNotify)
{
    if (!IsValidIndex(a_iIndex) || m_arrStacks[a_iIndex].GetAmount() == a_iAmount)
        return;
    if (a_iAmount <= 0)
    {
        DeleteStack(a_iIndex);
        return;
    }
    m_arrStacks[a_iIndex].SetAmount(a_iAmount);
    if (a_bNotify)
        NotifyListeners(EEvent_StackChange, a_iIndex, &m_arrStacks[a_iIndex]);
}

TSBool gCInventory_PS::IsDisplaySlot(gESlot a_enuSlot) const
{
    switch (a_enuSlot)
    {
    case gESlot_MeleeWeapon:
    case gESlot_MeleeShield:
    case gESlot_RangedWeapon:
    case gESlot_RangedAmmo:
    case gESlot_Amulet:
    case gESlot_Ring1:
    case gESlot_Ring2:
    case gESlot_Head:
    case gESlot_Body:
    case gESlot_Cast:
    case gESlot_Magic:
        return TSTrue;
    default:
        return TSFalse;
    }
}

// Gives what is linked in the hand and only for an entity with an NPC property set. A weapon that
// is equipped but linked at its resting place is not found here.
eCGeometryEntity * gCInventory_PS::GetWeapon(TSBool a_bRightHand)
{
    eCEntity * pOwner = GetEntity();
    if (!pOwner || !pOwner->GetPropertySet(eEPropertySetType_NPC))
        return nullptr;
    return GetStackFromSlot(a_bRightHand ? gESlot_RightHand : gESlot_LeftHand);
}

eCGeometryEntity * gCInventory_PS::GetStackFromSlot(gESlot a_enuSlot) const
{
    TSI32 const iIndex = FindStackIndex(a_enuSlot);
    return iIndex >= 0 ? m_arrStacks[iIndex].GetItem().GetGeometryEntity() : nullptr;
}

// --- look-up -----------------------------------------------------------------------------------------

TSI32 gCInventory_PS::FindStackIndexBySerial(TSU32 a_u32Serial) const
{
    // The index of a stack shifts when an earlier one is erased, while its serial stays. This
    // search is how the methods find a stack again after a call that may have changed the array;
    // -1 means that it is gone.
    for (TSI32 i = 0; i < GetStackCount(); ++i)
        if (m_arrStacks[i].GetSerial() == a_u32Serial)
            return i;
    return -1;
}

// Looks at where a stack is equipped, which can differ from where it is linked: a weapon held in
// the hand keeps its equip slot while its slot is the hand. Asking for gEEquipSlot_None finds
// nothing, since it would otherwise hit the first stack that is not equipped.
TSI32 gCInventory_PS::FindStackIndex(gEEquipSlot a_enuEquipSlot) const
{
    if (a_enuEquipSlot == gEEquipSlot_None)
        return -1;
    for (TSI32 i = 0; i < GetStackCount(); ++i)
        if (m_arrStacks[i].GetEquipSlot() == a_enuEquipSlot)
            return i;
    return -1;
}

TSI32 gCInventory_PS::FindStackIndex(gESlot a_enuSlot) const
{
    if (a_enuSlot == gESlot_None)
        return -1;
    for (TSI32 i = 0; i < GetStackCount(); ++i)
        if (m_arrStacks[i].GetSlot() == a_enuSlot)
            return i;
    return -1;
}

// a_iStart is the index after which the search begins, so the last result can be passed to find
// the next one. With matches at 2 and 5, a start of -1 gives 2, a start of 2 gives 5 and a start
// of 5 gives -1.
TSI32 gCInventory_PS::FindStackIndex(gEItemUseType a_enuUseType, gEStackType a_enuType, TSI32 a_iStart) const
{
    for (TSI32 i = a_iStart < 0 ? 0 : a_iStart + 1; i < GetStackCount(); ++i)
        if (m_arrStacks[i].GetUseType() == a_enuUseType && m_arrStacks[i].GetType() == a_enuType)
            return i;
    return -1;
}

TSI32 gCInventory_PS::FindStackIndex(gEItemUseType a_enuUseType, TSI32 a_iStart) const
{
    for (TSI32 i = a_iStart < 0 ? 0 : a_iStart + 1; i < GetStackCount(); ++i)
        if (m_arrStacks[i].GetUseType() == a_enuUseType)
            return i;
    return -1;
}

// Turns the public start, which is exclusive, into the inclusive one that Find expects: a start of
// 2 becomes 3, and a negative one becomes 0.
TSI32 gCInventory_PS::FindTemplateIndex(eCTemplateEntity const * a_pTemplate, TSBool a_bAnyType, gEStackType a_enuType,
                                        TSI32 a_iStart) const
{
    return CInventoryTemplateMatch(a_pTemplate)
        .Find(m_arrStacks, a_iStart < 0 ? 0 : a_iStart + 1, a_bAnyType, a_enuType);
}

// A null template is passed on here and finds the stacks whose own template does not resolve. The
// look-ups by identifier and by name below return -1 in that case.
TSI32 gCInventory_PS::FindStackIndex(eCTemplateEntity const * a_pTemplate, gEStackType a_enuType, TSI32 a_iStart) const
{
    return FindTemplateIndex(a_pTemplate, TSFalse, a_enuType, a_iStart);
}

TSI32 gCInventory_PS::FindStackIndex(eCTemplateEntity const * a_pTemplate, TSI32 a_iStart) const
{
    // The stack type passed here is a filler: with TSTrue before it, the type is not compared.
    return FindTemplateIndex(a_pTemplate, TSTrue, gEStackType_Normal, a_iStart);
}

// A reference that resolves to nothing finds nothing: it must not match an
// unrelated stack whose own template does not resolve either.
TSI32 gCInventory_PS::FindStackIndex(bCPropertyID const & a_ID, gEStackType a_enuType, TSI32 a_iStart) const
{
    eCTemplateEntity const * pTemplate = InventoryResolve(a_ID);
    return pTemplate ? FindTemplateIndex(pTemplate, TSFalse, a_enuType, a_iStart) : -1;
}

TSI32 gCInventory_PS::FindStackIndex(bCPropertyID const & a_ID, TSI32 a_iStart) const
{
    eCTemplateEntity const * pTemplate = InventoryResolve(a_ID);
    return pTemplate ? FindTemplateIndex(pTemplate, TSTrue, gEStackType_Normal, a_iStart) : -1;
}

TSI32 gCInventory_PS::FindStackIndex(bCString const & a_strName, gEStackType a_enuType, TSI32 a_iStart) const
{
    eCTemplateEntity const * pTemplate = InventoryResolve(a_strName);
    return pTemplate ? FindTemplateIndex(pTemplate, TSFalse, a_enuType, a_iStart) : -1;
}

TSI32 gCInventory_PS::FindStackIndex(bCString const & a_strName, TSI32 a_iStart) const
{
    eCTemplateEntity const * pTemplate = InventoryResolve(a_strName);
    return pTemplate ? FindTemplateIndex(pTemplate, TSTrue, gEStackType_Normal, a_iStart) : -1;
}

TSI32 gCInventory_PS::FindStackIndexByHotKey(TSI32 a_iKey) const
{
    // A stack without a key holds -1, so a negative key must not be searched for: it would match
    // the first stack that has no key.
    if (a_iKey < 0)
        return -1;
    for (TSI32 i = 0; i < GetStackCount(); ++i)
        if (m_arrStacks[i].GetQuickSlot() == a_iKey)
            return i;
    return -1;
}

TSI32 gCInventory_PS::FindStackIndexByID(TSU32 a_u32ID)
{
    for (TSI32 i = 0; i < GetStackCount(); ++i)
        if (m_arrStacks[i].GetRuntimeID() == a_u32ID)
            return i;
    return -1;
}

gCInventoryStack * gCInventory_PS::FindStack(gEEquipSlot a_enuEquipSlot)
{
    // The FindStack overloads rely on GetStack to turn an index of -1 into null, so a failed
    // search needs no test of its own.
    return GetStack(FindStackIndex(a_enuEquipSlot));
}

gCInventoryStack * gCInventory_PS::FindStack(gESlot a_enuSlot)
{
    return GetStack(FindStackIndex(a_enuSlot));
}

gCInventoryStack * gCInventory_PS::FindStack(gEItemUseType a_enuUseType, gEStackType a_enuType, TSI32 a_iStart)
{
    return GetStack(FindStackIndex(a_enuUseType, a_enuType, a_iStart));
}

gCInventoryStack * gCInventory_PS::FindStack(gEItemUseType a_enuUseType, TSI32 a_iStart)
{
    return GetStack(FindStackIndex(a_enuUseType, a_iStart));
}

gCInventoryStack * gCInventory_PS::FindStack(eCTemplateEntity const * a_pTemplate, gEStackType a_enuType,
                                             TSI32 a_iStart)
{
    return GetStack(FindStackIndex(a_pTemplate, a_enuType, a_iStart));
}

gCInventoryStack * gCInventory_PS::FindStack(eCTemplateEntity const * a_pTemplate, TSI32 a_iStart)
{
    return GetStack(FindStackIndex(a_pTemplate, a_iStart));
}

gCInventoryStack * gCInventory_PS::FindStack(bCPropertyID const & a_ID, gEStackType a_enuType, TSI32 a_iStart)
{
    return GetStack(FindStackIndex(a_ID, a_enuType, a_iStart));
}

gCInventoryStack * gCInventory_PS::FindStack(bCPropertyID const & a_ID, TSI32 a_iStart)
{
    return GetStack(FindStackIndex(a_ID, a_iStart));
}

gCInventoryStack * gCInventory_PS::FindStack(bCString const & a_strName, gEStackType a_enuType, TSI32 a_iStart)
{
    return GetStack(FindStackIndex(a_strName, a_enuType, a_iStart));
}

gCInventoryStack * gCInventory_PS::FindStack(bCString const & a_strName, TSI32 a_iStart)
{
    return GetStack(FindStackIndex(a_strName, a_iStart));
}

// --- the stack array's core ----------------------------------------------------------------------------

TSI32 gCInventory_PS::AppendStack(gCInventoryStack const & a_Stack)
{
    // The stack added may be a copy of one that exists, so it gets a new serial. Nothing is
    // reported here; the caller does that once it is ready for listeners to act.
    m_arrStacks.Add(a_Stack).RenewSerial();
    return GetStackCount() - 1;
}

// Erases without a report and without unlinking the item. An invalid index is ignored, which
// RemoveAllStacks relies on when a listener has removed the stack already.
void gCInventory_PS::EraseStack(TSI32 a_iIndex)
{
    if (IsValidIndex(a_iIndex))
        m_arrStacks.RemoveAt(a_iIndex);
}

// Finds the stack that AddItems puts new items on. A linked stack that would have to be split for
// its slot is passed over and the search goes on behind it. Whether the items fit under the cap is
// not considered here: AddItems clamps the amount, and SelectionFits uses this same choice to test
// it beforehand.
TSI32 gCInventory_PS::FindMergeStack(eCTemplateEntity const * a_pTemplate, gEStackType a_enuType) const
{
    if (!a_pTemplate)
        return -1;
    CInventoryTemplateMatch const Match(a_pTemplate);
    for (TSI32 i = Match.Find(m_arrStacks, 0, TSFalse, a_enuType); i >= 0;
         i       = Match.Find(m_arrStacks, i + 1, TSFalse, a_enuType))
    {
        gCInventoryStack const & Stack = m_arrStacks[i];
        // The split test only reads the owner.
        if (Stack.IsLinked() && Stack.MustSplitBeforeLinking(Stack.GetSlot(), const_cast<eCEntity *>(GetEntity())))
            continue;
        return i;
    }
    return -1;
}

// Returns the index of the stack that took the items, or -1 for a null template or an amount of 0.
// An existing stack that may be merged with is raised first; only when there is none is a new one
// appended. The sum is made in 64 bits so that it can be clamped properly.
TSI32 gCInventory_PS::AddItems(eCTemplateEntity const * a_pTemplate, TSU32 a_u32Amount, gEStackType a_enuType)
{
    if (!a_pTemplate || a_u32Amount < 1)
        return -1;
    TSI32 const i = FindMergeStack(a_pTemplate, a_enuType);
    if (i >= 0)
    {
        gCInventoryStack & Stack = m_arrStacks[i];
        Stack.SetAmount(InventoryClampAmount(static_cast<TSU64>(Stack.GetAmount()) + a_u32Amount));
        ReportChanged(i);
        return i;
    }
    // The stack is filled in completely before it is appended, so listeners hear of a creation
    // with template, type and amount in place.
    gCInventoryStack Stack;
    Stack.PostInitializeProperties();
    Stack.AccessTemplate().SetEntity(a_pTemplate);
    Stack.SetType(a_enuType);
    Stack.SetAmount(InventoryClampAmount(a_u32Amount));
    TSI32 const iIndex = AppendStack(Stack);
    ReportCreated(iIndex);
    return iIndex;
}

// Listeners are told before the stack is erased, so the index and pointer they receive are still
// good. After the unequipping and after the report the stack is looked up again by its serial, and
// the result is TSFalse if someone else has removed it by then.
TSBool gCInventory_PS::RemoveStack(TSI32 a_iIndex, TSBool a_bUnequip)
{
    if (!IsValidIndex(a_iIndex))
        return TSFalse;
    TSU32 const u32Serial = m_arrStacks[a_iIndex].GetSerial();
    if (a_bUnequip && m_arrStacks[a_iIndex].IsEquipped())
    {
        UnEquipStack(a_iIndex, TSTrue);
        a_iIndex = FindStackIndexBySerial(u32Serial);
        if (a_iIndex < 0)
            return TSFalse;
    }
    ReportDeleted(a_iIndex);
    a_iIndex = FindStackIndexBySerial(u32Serial);
    if (a_iIndex < 0)
        return TSFalse;
    EraseStack(a_iIndex);
    return TSTrue;
}

void gCInventory_PS::RemoveAllStacks()
{
    for (TSI32 i = GetStackCount() - 1; i >= 0; --i)
    {
        // A listener may have removed several stacks during the last report, so the index can lie
        // beyond the new end.
        if (i >= GetStackCount())
            continue;
        TSU32 const u32Serial = m_arrStacks[i].GetSerial();
        ReportDeleted(i);
        // Where the listeners left the stack; it is almost always still at
        // the end, and a search from the front would make this loop
        // quadratic.
        EraseStack(IsValidIndex(i) && m_arrStacks[i].GetSerial() == u32Serial ? i : FindStackIndexBySerial(u32Serial));
    }
}

// The index moves on only past a stack that stays. When stack 1 of four is removed, the former
// stack 2 stands at 1 and has to be looked at next. Without a scene admin the test for deleted
// templates is left out. The stacks are not unequipped on the way.
void gCInventory_PS::RemoveInvalidStacks()
{
    eCSceneAdmin const * pScene = eCSceneAdmin::GetInstance();
    for (TSI32 i = 0; i < GetStackCount();)
    {
        gCInventoryStack const & Stack = m_arrStacks[i];
        bCPropertyID const &     ID    = Stack.GetTemplate().GetEntityID();
        if (Stack.GetAmount() > 0 && ID.IsValid() && !(pScene && pScene->IsDeletedTemplate(ID)))
        {
            ++i;
            continue;
        }
        RemoveStack(i, TSFalse);
    }
}

// --- creation and removal -------------------------------------------------------------------------------

TSI32 gCInventory_PS::CreateItems(eCTemplateEntity const * a_pTemplate, TSU32 a_u32Amount, gEStackType a_enuType)
{
    return AddItems(a_pTemplate, a_u32Amount, a_enuType);
}

TSI32 gCInventory_PS::CreateItems(bCPropertyID const & a_ID, TSU32 a_u32Amount, gEStackType a_enuType)
{
    return AddItems(InventoryResolve(a_ID), a_u32Amount, a_enuType);
}

// Sees to it that at least this many items exist over all matching stacks and creates only the
// difference: with stacks of 30 and 20 and 80 wanted, 30 are added. If there are enough, it
// returns the last matching stack that is not linked, or the first match when all are linked. With
// nothing wanted and nothing there it returns -1.
TSI32 gCInventory_PS::AssureItems(bCPropertyID const & a_ID, TSU32 a_u32Amount, gEStackType a_enuType)
{
    if (!a_ID.IsValid())
        return -1;
    eCTemplateEntity const *      pTemplate  = InventoryResolve(a_ID);
    TSU64                         u64Total   = 0;
    TSI32                         iCandidate = -1;
    CInventoryTemplateMatch const Match(pTemplate);
    for (TSI32 i = pTemplate ? Match.Find(m_arrStacks, 0, TSFalse, a_enuType) : -1; i >= 0;
         i       = Match.Find(m_arrStacks, i + 1, TSFalse, a_enuType))
    {
        gCInventoryStack const & Stack = m_arrStacks[i];
        u64Total += static_cast<TSU32>(Stack.GetAmount());
        if (iCandidate < 0 || !Stack.IsLinked())
            iCandidate = i;
    }
    if (u64Total < a_u32Amount)
        return CreateItems(a_ID, static_cast<TSU32>(a_u32Amount - u64Total), a_enuType);
    return iCandidate;
}

TSI32 gCInventory_PS::CreateStack()
{
    // An empty stack has no template, so it is of use only while it is being edited; outside the
    // editor none is made.
    if (!eCRuntimeState::sIsEditorRunning())
        return -1;
    gCInventoryStack Empty;
    Empty.PostInitializeProperties();
    return AddEditorStack(Empty);
}

// Takes an entity from the world into the inventory. All refusals come before the entity is
// touched, so on -1 it is still in the world. It is killed only after its items have arrived in a
// stack.
TSI32 gCInventory_PS::InsertStack(eCEntity * a_pEntity)
{
    if (!a_pEntity)
        return -1;
    eCTemplateEntity const * pTemplate = a_pEntity->GetCreator();
    auto const *             pItem     = g_GetInventoryComponent<gCItem_PS>(a_pEntity);
    if (!pItem)
        return -1;
    // An item may name another template to be kept as. That one must resolve and have an item
    // property set, otherwise nothing is inserted; there is no falling back to the entity's own
    // template.
    if (pItem->GetItemInventory().IsEntityIDValid())
    {
        eCTemplateEntity const * pInventoryForm = pItem->GetItemInventory().GetEntity();
        if (!pInventoryForm || !pInventoryForm->GetPropertySet(eEPropertySetType_Item))
            return -1;
        pTemplate = pInventoryForm;
    }
    TSI32 const iIndex = AddItems(pTemplate, pItem->GetAmount(), gEStackType_Normal);
    if (iIndex < 0)
        return -1;
    // An entity that hangs below another node is first moved under the root of its tree, so it is
    // no longer attached to its former parent when it is killed.
    if (eCGeometryEntity * pGeometry = a_pEntity->QueryGeometryEntity())
        if (eCGeometryEntity * pRoot = pGeometry->GetRoot() ? pGeometry->GetRoot()->QueryGeometryEntity() : nullptr)
            if (pRoot != pGeometry)
                pGeometry->MoveToWorldNode(pRoot);
    a_pEntity->Kill();
    ReportPlayerChange(iIndex, 1);
    return iIndex;
}

// TSFalse means that the index was invalid or the stack may not be disposed of. Otherwise the
// answer is TSTrue without regard to what RemoveStack returned. The stack is unequipped on the way
// only if there is an entity to unlink the item from.
TSBool gCInventory_PS::DeleteStack(TSI32 a_iIndex)
{
    if (!IsValidIndex(a_iIndex) || !m_arrStacks[a_iIndex].IsDisposable())
        return TSFalse;
    RemoveStack(a_iIndex, GetEntity() != nullptr);
    return TSTrue;
}

// A permanent stack gives its items without losing any, so the answer is TSTrue and the amount
// stays. A linked stack cannot lose its last items: taking 5 of 5 is refused, taking 4 of 5 leaves
// 1.
TSBool gCInventory_PS::DeleteItems(TSI32 a_iIndex, TSU32 a_u32Amount)
{
    if (!IsValidIndex(a_iIndex) || a_u32Amount == 0 ||
        static_cast<TSU32>(m_arrStacks[a_iIndex].GetAmount()) < a_u32Amount)
        return TSFalse;
    gCInventoryStack & Stack = m_arrStacks[a_iIndex];
    if (Stack.IsPermanent())
        return TSTrue;
    if (static_cast<TSU32>(Stack.GetAmount()) == a_u32Amount)
    {
        if (Stack.IsLinked())
            return TSFalse;
        RemoveStack(a_iIndex, GetEntity() != nullptr);
        return TSTrue;
    }
    Stack.SetAmount(Stack.GetAmount() - static_cast<TSI32>(a_u32Amount));
    ReportChanged(a_iIndex);
    return TSTrue;
}

TSBool gCInventory_PS::ConsumeItems(TSI32 a_iIndex, TSU32 a_u32Amount)
{
    gCInventoryStack const * pStack = GetStack(a_iIndex);
    eCEntity *               pOwner = GetEntity();
    if (!pStack || static_cast<TSU32>(pStack->GetAmount()) < a_u32Amount || !pOwner)
        return TSFalse;
    auto *            pSkills = g_GetInventoryComponent<gCSkills_PS>(pOwner);
    gCItem_PS const * pItem   = pStack->GetItemComponent();
    if (!pSkills || !pItem)
        return TSFalse;
    // The effect is granted only for items that can be taken: a linked
    // stack cannot lose its last items, and nothing is no consumption.
    TSBool const bDeletable =
        a_u32Amount > 0 &&
        (pStack->IsPermanent() || static_cast<TSU32>(pStack->GetAmount()) > a_u32Amount || !pStack->IsLinked());
    if (!bDeletable)
        return TSFalse;
    // Changing the skills can lead to code that alters this inventory, so the stack is looked up
    // again before the items are taken. If it has gone, DeleteItems gets -1 and returns TSFalse,
    // although the skills have been changed.
    TSU32 const u32Serial = pStack->GetSerial();
    pSkills->ModifySkillValues(pItem->GetModifySkills(), true);
    return DeleteItems(FindStackIndexBySerial(u32Serial), a_u32Amount);
}

// The split-off part becomes a new stack at the end of the array. The amount is compared with the
// cap while still unsigned, so a huge value cannot turn negative in the cast. Both stacks are
// reported, and the new one is looked up once more, because a listener may have moved or removed
// it; then a_iNewIndex is -1 and the result TSFalse.
TSBool gCInventory_PS::SplitStack(TSI32 a_iIndex, TSU32 a_u32Amount, TSI32 & a_iNewIndex)
{
    a_iNewIndex = -1;
    gCInventoryStack Part;
    Part.PostInitializeProperties();
    if (!IsValidIndex(a_iIndex) || a_u32Amount > gCInventoryStack::ms_u32MaxCounter ||
        !m_arrStacks[a_iIndex].Split(static_cast<TSI32>(a_u32Amount), Part))
        return TSFalse;
    TSU32 const u32Serial = m_arrStacks[a_iIndex].GetSerial();
    TSI32 const iNew      = AppendStack(Part);
    TSU32 const u32New    = m_arrStacks[iNew].GetSerial();
    ReportChanged(FindStackIndexBySerial(u32Serial));
    ReportCreated(FindStackIndexBySerial(u32New));
    a_iNewIndex = FindStackIndexBySerial(u32New);
    return a_iNewIndex >= 0;
}

namespace
{
    // What decides whether two unlinked stacks merge: the template's
    // registry entry, the quick slot and the type.
    struct SInventoryMergeKey
    {
        // The entry is compared by its address, so no template is resolved to build or compare a
        // key.
        void const * m_pTemplate;
        TSI32        m_iQuickSlot;
        TSI32        m_iType;

        bool operator==(SInventoryMergeKey const & a_Other) const = default;
    };

    struct SInventoryMergeKeyHash
    {
        // Takes in the same three fields that the comparison uses. Keys that are equal must give
        // equal hashes, so a field added to the key may be added here, but a field the comparison
        // ignores may not.
        std::size_t operator()(SInventoryMergeKey const & a_Key) const
        {
            std::size_t uHash = std::hash<void const *>()(a_Key.m_pTemplate);
            for (TSI32 const iPart : {a_Key.m_iQuickSlot, a_Key.m_iType})
                uHash ^= std::hash<TSI32>()(iPart) + 0x9E3779B9u + (uHash << 6) + (uHash >> 2);
            return uHash;
        }
    };

    // How many marked positions lie below a position (a Fenwick tree): the
    // index a stack had while earlier stacks were being erased one by one.
    class CInventoryErasedBelow
    {
    public:
        // One element more than there are positions, because position p is kept at node p + 1 and
        // node 0 is unused: the loops step by the lowest set bit, which 0 does not have.
        explicit CInventoryErasedBelow(TSI32 a_iCount) : m_arrTree(static_cast<std::size_t>(a_iCount) + 1, 0) {}
        void Mark(TSI32 a_iPosition)
        {
            // i & (~i + 1) is the lowest set bit of i. With 8 positions, marking position 2 raises
            // nodes 3, 4 and 8.
            for (std::size_t i = static_cast<std::size_t>(a_iPosition) + 1; i < m_arrTree.size(); i += i & (~i + 1))
                ++m_arrTree[i];
        }
        TSI32 Below(TSI32 a_iPosition) const
        {
            TSI32 iCount = 0;
            // Going down from a_iPosition leaves the position itself out of the sum. After
            // position 2 is marked, Below(5) adds nodes 5 and 4 and gives 1, while Below(2) reads
            // node 2 and gives 0.
            for (std::size_t i = static_cast<std::size_t>(a_iPosition); i > 0; i -= i & (~i + 1))
                iCount += m_arrTree[i];
            return iCount;
        }

    private:
        std::vector<TSI32> m_arrTree;
    };
} // namespace

void gCInventory_PS::MergeStacks()
{
    // One pass in index order, as a merge of every stack j with each later
    // stack would go: a group's first stack takes every empty stack of the
    // group; otherwise a stack goes into the group's open stack (the first
    // that can still take items), and what does not fit under the cap stays
    // and makes it the open one. A stack emptied so is erased.
    TSI32 const iCount = GetStackCount();
    if (iCount < 2)
        return;
    struct SGroup
    {
        TSI32 m_iFirst;
        // The stack that takes the next items. It moves forward when it is full or when a later
        // stack could not be emptied into it.
        TSI32 m_iOpen;
    };
    struct SEvent
    {
        TSI32 m_iFrom;
        // Links the events of one taker into a list by index, with -1 at its end. arrFirstEvent
        // and arrLastEvent hold the two ends for each taker, so events can be appended quickly and
        // reported taker by taker later.
        TSI32 m_iNext;
        bool  m_bErased;
    };
    std::unordered_map<SInventoryMergeKey, SGroup, SInventoryMergeKeyHash> mapGroups;
    mapGroups.reserve(static_cast<std::size_t>(iCount));
    std::vector<SEvent> arrEvents;
    std::vector<TSI32>  arrFirstEvent(static_cast<std::size_t>(iCount), -1);
    std::vector<TSI32>  arrLastEvent(static_cast<std::size_t>(iCount), -1);
    std::vector<bool>   arrErased(static_cast<std::size_t>(iCount), false);
    auto const          AddEvent = [&](TSI32 a_iInto, TSI32 a_iFrom, bool a_bErased)
    {
        TSI32 const iEvent = static_cast<TSI32>(arrEvents.size());
        arrEvents.push_back(SEvent{a_iFrom, -1, a_bErased});
        std::size_t const uInto = static_cast<std::size_t>(a_iInto);
        if (arrLastEvent[uInto] < 0)
            arrFirstEvent[uInto] = iEvent;
        else
            arrEvents[static_cast<std::size_t>(arrLastEvent[uInto])].m_iNext = iEvent;
        arrLastEvent[uInto] = iEvent;
        if (a_bErased)
            arrErased[static_cast<std::size_t>(a_iFrom)] = true;
    };
    for (TSI32 k = 0; k < iCount; ++k)
    {
        gCInventoryStack & Stack = m_arrStacks[k];
        // A linked stack neither gives nor takes, so an item attached to the entity keeps its
        // stack and amount.
        if (Stack.IsLinked())
            continue;
        SInventoryMergeKey const Key{Stack.GetTemplate().GetEntry(), Stack.GetQuickSlot(),
                                     static_cast<TSI32>(Stack.GetType().GetValue())};
        // The first stack with a key starts the group and is at once its first and its open stack,
        // so there is nothing to merge yet.
        auto const               itGroup = mapGroups.try_emplace(Key, SGroup{k, k});
        if (itGroup.second)
            continue;
        SGroup & Group = itGroup.first->second;
        if (Stack.IsEmpty())
        {
            AddEvent(Group.m_iFirst, k, true);
            continue;
        }
        gCInventoryStack & Open = m_arrStacks[Group.m_iOpen];
        // A full open stack can take nothing, so this one becomes the open stack without an event,
        // since no amount has changed.
        if (static_cast<TSU32>(Open.GetAmount()) >= gCInventoryStack::ms_u32MaxCounter)
        {
            Group.m_iOpen = k;
            continue;
        }
        // Suppose a cap of 100 and one group of 70, 50, 0 and 30. The second stack fills the first
        // to 100 and keeps 20, becoming the open one. The empty third is given to the first stack.
        // The fourth goes into the second, which then holds 50. What remains is 100 and 50.
        Open.Merge(Stack);
        if (Stack.IsEmpty())
            AddEvent(Group.m_iOpen, k, true);
        else
        {
            AddEvent(Group.m_iOpen, k, false);
            Group.m_iOpen = k;
        }
    }
    if (arrEvents.empty())
        return;

    // The erased stacks leave in one move; what a listener hears of them
    // is kept aside.
    TSBool const                  bReport = m_pArrayListener != nullptr;
    // Copies of the erased stacks, made only if someone listens. OnStackDelete passes a pointer to
    // the stack, and by then it is no longer in the array.
    std::vector<gCInventoryStack> arrGone;
    std::vector<TSI32>            arrGoneAt(static_cast<std::size_t>(iCount), -1);
    std::vector<TSI32>            arrFinal(static_cast<std::size_t>(iCount), -1);
    std::vector<TSU32>            arrSerials(static_cast<std::size_t>(iCount), 0);
    TSI32                         iKept = 0;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        std::size_t const u = static_cast<std::size_t>(i);
        arrSerials[u]       = m_arrStacks[i].GetSerial();
        if (arrErased[u])
        {
            if (bReport)
            {
                arrGoneAt[u] = static_cast<TSI32>(arrGone.size());
                arrGone.push_back(m_arrStacks[i]);
            }
            continue;
        }
        // iKept never runs ahead of i, so a move overwrites only a stack that has been moved or
        // erased already, and the order of those that stay is preserved. Each serial is noted
        // above before its stack moves.
        if (iKept != i)
            m_arrStacks[iKept] = std::move(m_arrStacks[i]);
        arrFinal[u] = iKept++;
    }
    m_arrStacks.SetCount(iKept);
    if (!bReport)
        return;

    // The reports in the order and with the indices of a merge that erases
    // stack by stack: for each stack that took items, in index order, each
    // stack it took from: changed for the taker, then erased or changed for
    // the giver. A listener that changes the inventory meanwhile is allowed:
    // the stacks are found again by their serials.
    CInventoryErasedBelow ErasedBelow(iCount);
    // Tries the position the stack was moved to and checks it by the serial. Only if a listener
    // has shifted things does it search the array. Null means that the stack has been removed
    // since, and its report is left out.
    auto const            Kept = [&](TSI32 a_iOriginal) -> gCInventoryStack const *
    {
        TSI32       iIndex    = arrFinal[static_cast<std::size_t>(a_iOriginal)];
        TSU32 const u32Serial = arrSerials[static_cast<std::size_t>(a_iOriginal)];
        if (!IsValidIndex(iIndex) || m_arrStacks[iIndex].GetSerial() != u32Serial)
            iIndex = FindStackIndexBySerial(u32Serial);
        return iIndex >= 0 ? &m_arrStacks[iIndex] : nullptr;
    };
    // In the example of 70, 50, 0 and 30 the reports are: 0 and 1 changed, 0 changed and 2
    // deleted, 1 changed and 2 deleted. The last index is 2 and not 3, because one erased stack
    // lay below it by then. The stacks passed show their final amounts, since the merging is
    // complete.
    for (TSI32 j = 0; j < iCount; ++j)
        for (TSI32 e = arrFirstEvent[static_cast<std::size_t>(j)]; e >= 0;
             e       = arrEvents[static_cast<std::size_t>(e)].m_iNext)
        {
            SEvent const &           Event = arrEvents[static_cast<std::size_t>(e)];
            gCInventoryStack const * pInto = Kept(j);
            // The listener pointer is tested before each call: when the last listener signs off
            // during a report, the purge sets it to null.
            if (m_pArrayListener && pInto)
                m_pArrayListener->OnStackChange(j - ErasedBelow.Below(j), pInto);
            TSI32 const iFrom = Event.m_iFrom - ErasedBelow.Below(Event.m_iFrom);
            if (Event.m_bErased)
            {
                // Marked whether or not someone still listens, so that the indices of later
                // reports count this erasure.
                ErasedBelow.Mark(Event.m_iFrom);
                if (m_pArrayListener)
                    m_pArrayListener->OnStackDelete(
                        iFrom, &arrGone[static_cast<std::size_t>(arrGoneAt[static_cast<std::size_t>(Event.m_iFrom)])]);
            }
            else if (gCInventoryStack const * pFrom = Kept(Event.m_iFrom); m_pArrayListener && pFrom)
                m_pArrayListener->OnStackChange(iFrom, pFrom);
        }
}

// A key belongs to one stack at most: the present holder loses it and is reported before the new
// one gets it. That report may move the stacks, hence the second look-up. A key above INT32_MAX
// turns negative in the conversion, finds no holder and is stored as such, so 0xFFFFFFFF leaves
// the stack with -1, which is no key.
void gCInventory_PS::SetStackHotKey(TSI32 a_iIndex, TSU32 a_u32Key)
{
    if (!IsValidIndex(a_iIndex))
        return;
    TSU32 const u32Serial = m_arrStacks[a_iIndex].GetSerial();
    TSI32 const iHolder   = FindStackIndexByHotKey(a_u32Key);
    if (iHolder >= 0)
    {
        m_arrStacks[iHolder].SetQuickSlot(-1);
        ReportChanged(iHolder);
    }
    a_iIndex = FindStackIndexBySerial(u32Serial);
    if (a_iIndex < 0)
        return;
    m_arrStacks[a_iIndex].SetQuickSlot(static_cast<TSI32>(a_u32Key));
    ReportChanged(a_iIndex);
}

eCEntity * gCInventory_PS::ArrayDropStack(TSI32 a_iIndex)
{
    if (!IsValidIndex(a_iIndex))
        return nullptr;
    TSU32 const u32Serial = m_arrStacks[a_iIndex].GetSerial();
    if (m_arrStacks[a_iIndex].IsEquipped())
    {
        // A held item stays attached until the drop detaches it.
        gESlot const enuSlot = m_arrStacks[a_iIndex].GetSlot();
        UnEquipStack(a_iIndex, enuSlot != gESlot_RightHand && enuSlot != gESlot_LeftHand);
        a_iIndex = FindStackIndexBySerial(u32Serial);
        if (a_iIndex < 0)
            return nullptr;
    }
    // The stack is removed only after Drop has produced an entity, so a failed drop loses no
    // items. RemoveStack is told not to unequip, since that has been done above.
    eCEntity * pDropped = m_arrStacks[a_iIndex].Drop(GetEntity());
    if (!pDropped)
        return nullptr;
    RemoveStack(FindStackIndexBySerial(u32Serial), TSFalse);
    return pDropped;
}

eCEntity * gCInventory_PS::ArrayDropItems(TSI32 a_iIndex, TSI32 a_iAmount)
{
    if (!IsValidIndex(a_iIndex) || a_iAmount <= 0 || m_arrStacks[a_iIndex].GetAmount() < a_iAmount)
        return nullptr;
    // Dropping the whole amount goes the way of the full stack, which unequips and removes it.
    // DeleteItems below could not do this, as it refuses to take the last items of a linked stack.
    if (m_arrStacks[a_iIndex].GetAmount() == a_iAmount)
        return ArrayDropStack(a_iIndex);
    TSU32 const u32Serial = m_arrStacks[a_iIndex].GetSerial();
    eCEntity *  pDropped  = m_arrStacks[a_iIndex].Drop(GetEntity());
    if (!pDropped)
        return nullptr;
    DeleteItems(FindStackIndexBySerial(u32Serial), static_cast<TSU32>(a_iAmount));
    return pDropped;
}

namespace
{
    // Passes the entity through, null included, so the drop functions can wrap their result in it.
    // Without a matrix the entity stays where the drop has put it.
    eCEntity * InventoryPlace(eCEntity * a_pDropped, bCMatrix const * a_pMatrix)
    {
        if (a_pDropped && a_pMatrix)
            if (eCGeometryEntity * pGeometry = a_pDropped->QueryGeometryEntity())
                pGeometry->SetToWorldMatrix(*a_pMatrix);
        return a_pDropped;
    }
} // namespace

eCEntity * gCInventory_PS::DropStack(TSI32 a_iIndex, bCMatrix const * a_pMatrix)
{
    if (!IsValidIndex(a_iIndex))
        return nullptr;
    return InventoryPlace(ArrayDropStack(a_iIndex), a_pMatrix);
}

eCEntity * gCInventory_PS::DropSlot(gESlot a_enuSlot, bCMatrix const * a_pMatrix)
{
    return DropStack(FindStackIndex(a_enuSlot), a_pMatrix);
}

eCEntity * gCInventory_PS::DropItemsFromStack(TSI32 a_iIndex, TSI32 a_iAmount, bCMatrix const * a_pMatrix)
{
    return InventoryPlace(ArrayDropItems(a_iIndex, a_iAmount), a_pMatrix);
}

eCEntity * gCInventory_PS::DropItemsFromSlot(gESlot a_enuSlot, TSI32 a_iAmount, bCMatrix const * a_pMatrix)
{
    // The default record is touched only where a stack is linked, the one
    // case in which the drop does anything: a shown default item is never
    // orphaned on the skeleton.
    TSI32 const iIndex = FindStackIndex(a_enuSlot);
    if (iIndex < 0)
        return nullptr;
    GetDefaultSlot(a_enuSlot).SetItem(eCEntityProxy());
    GetDefaultSlot(a_enuSlot).SetSlot(gESlot_None);
    return InventoryPlace(ArrayDropItems(iIndex, a_iAmount), a_pMatrix);
}

// Only the entity named PC_Hero has its changes reported to the script, so callers can use this
// for any inventory. TransferItemsTo calls it on the target for that reason.
void gCInventory_PS::ReportPlayerChange(TSI32 a_iIndex, TSI32 a_iChange)
{
    eCEntity * pOwner = GetEntity();
    if (!pOwner || !(pOwner->GetName() == "PC_Hero"))
        return;
    // The record is a local whose address is handed over as an integer. It is gone when this
    // method returns, so the script may read it during the call but must not keep the address.
    SInventoryAmountChange    Change{a_iIndex, a_iChange};
    eCScriptProxyScript const Script(bCString("OnPlayer_Change_ItemAmount"));
    Script.CallScript(pOwner, nullptr, reinterpret_cast<std::intptr_t>(&Change));
}

// --- equipment -------------------------------------------------------------------------------------------

TSI32 gCInventory_PS::CallEquipScript(eCScriptProxyScript const & a_Script, TSI32 a_iIndex)
{
    // The script gets the owner, the stack's template and the stack's index. It can change the
    // inventory, so callers that go on with the stack afterwards look it up again by its serial.
    eCTemplateEntity * pTemplate = IsValidIndex(a_iIndex) ? m_arrStacks[a_iIndex].GetTemplate().GetEntity() : nullptr;
    return a_Script.CallScript(GetEntity(), pTemplate, a_iIndex);
}

TSBool gCInventory_PS::CanEquipStackToSlot(TSI32 a_iIndex, gEEquipSlot a_enuEquipSlot)
{
    if (!IsValidIndex(a_iIndex))
        return TSFalse;
    gCInventoryStack const & Stack = m_arrStacks[a_iIndex];
    if (Stack.GetUseType() == gEItemUseType_None || Stack.IsEquippedToSlot(a_enuEquipSlot))
        return TSFalse;
    // A stack goes only to its primary or its alternative equip slot. An item without a script for
    // this test is then allowed, and with one a result other than 0 allows it.
    if (a_enuEquipSlot != Stack.GetPrimaryEquipSlot() && a_enuEquipSlot != Stack.GetAlternativeEquipSlot())
        return TSFalse;
    gCItem_PS const * pItem = Stack.GetItemComponent();
    if (!pItem || !pItem->GetCanEquipScript().IsScriptValid())
        return TSTrue;
    // A copy: the script may change the stacks and with them the item.
    eCScriptProxyScript const Script(pItem->GetCanEquipScript());
    return CallEquipScript(Script, a_iIndex) != 0;
}

// The slot wanted is emptied first, then the stack is taken out of the slot it is equipped to now,
// and only then is it equipped and linked. Each of these steps can run scripts and listeners, so
// the stack is looked up again after each, and TSFalse is returned as soon as it is gone.
TSBool gCInventory_PS::EquipStackToSlot(TSI32 a_iIndex, gEEquipSlot a_enuEquipSlot)
{
    if (!IsValidIndex(a_iIndex))
        return TSFalse;
    TSU32 const u32Serial = m_arrStacks[a_iIndex].GetSerial();
    // Updates a_iIndex itself and returns it, so one call both refreshes the index and tells by a
    // negative value that the stack is gone.
    auto const  Refind    = [&]() { return a_iIndex = FindStackIndexBySerial(u32Serial); };
    if (!CanEquipStackToSlot(a_iIndex, a_enuEquipSlot) || Refind() < 0)
        return TSFalse;
    UnEquipStack(FindStackIndex(a_enuEquipSlot), TSTrue);
    if (Refind() < 0)
        return TSFalse;
    // This finds the stack itself if it is equipped elsewhere, such as a ring moving from one
    // place to the other. If it is not equipped, its slot is gEEquipSlot_None, the search gives -1
    // and UnEquipStack does nothing.
    UnEquipStack(FindStackIndex(m_arrStacks[a_iIndex].GetEquipSlot().GetValue()), TSTrue);
    if (Refind() < 0)
        return TSFalse;
    m_arrStacks[a_iIndex].SetEquipSlot(a_enuEquipSlot);
    LinkStackToSlot(a_iIndex, gCInventorySlot::GetSlot(a_enuEquipSlot));
    if (Refind() < 0)
        return TSFalse;
    if (gCItem_PS const * pItem = m_arrStacks[a_iIndex].GetItemComponent())
        if (pItem->GetEquipScript().IsScriptValid())
        {
            eCScriptProxyScript const Script(pItem->GetEquipScript());
            CallEquipScript(Script, a_iIndex);
        }
    // A change of equipment can alter what the test scripts of other equipped items answer, so all
    // of them are asked again.
    UnEqupiInvalidStacks();
    return TSTrue;
}

TSBool gCInventory_PS::EquipStack(TSI32 a_iIndex)
{
    if (!IsValidIndex(a_iIndex) || m_arrStacks[a_iIndex].GetUseType() == gEItemUseType_None)
        return TSFalse;
    gCInventoryStack const & Stack = m_arrStacks[a_iIndex];
    if (Stack.IsEquipped())
        return TSTrue;
    gEEquipSlot const enuPrimary     = Stack.GetPrimaryEquipSlot();
    gEEquipSlot const enuAlternative = Stack.GetAlternativeEquipSlot();
    // An item with no place to be equipped to counts as done: the answer is TSTrue and nothing
    // changes.
    if (enuPrimary == gEEquipSlot_None)
        return TSTrue;
    gEEquipSlot enuTarget = enuPrimary;
    // The alternative slot is chosen only when the primary one is taken and the alternative is
    // free. With both taken the primary is used, and EquipStackToSlot replaces what is there; a
    // first ring therefore goes to the primary place, a second to the other, and a third replaces
    // the first.
    if (FindStackIndex(enuPrimary) >= 0 && enuAlternative != gEEquipSlot_None && FindStackIndex(enuAlternative) < 0)
        enuTarget = enuAlternative;
    return EquipStackToSlot(a_iIndex, enuTarget);
}

TSBool gCInventory_PS::UnEquipStack(TSI32 a_iIndex, TSBool a_bUnlink)
{
    if (!IsValidIndex(a_iIndex) || !m_arrStacks[a_iIndex].IsEquipped())
        return TSFalse;
    TSU32 const u32Serial = m_arrStacks[a_iIndex].GetSerial();
    // Cleared before the unlinking, so that listeners and scripts called from here on see the
    // stack as no longer equipped.
    m_arrStacks[a_iIndex].SetEquipSlot(gEEquipSlot_None);
    // Without unlinking, the item stays attached to the entity. ArrayDropStack uses this for items
    // held in a hand.
    if (a_bUnlink)
    {
        UnlinkStackFromSlot(m_arrStacks[a_iIndex].GetSlot());
        a_iIndex = FindStackIndexBySerial(u32Serial);
        if (a_iIndex < 0)
            return TSFalse;
    }
    if (gCItem_PS const * pItem = m_arrStacks[a_iIndex].GetItemComponent())
        if (pItem->GetUnEquipScript().IsScriptValid())
        {
            eCScriptProxyScript const Script(pItem->GetUnEquipScript());
            CallEquipScript(Script, a_iIndex);
        }
    UnEqupiInvalidStacks();
    return TSTrue;
}

TSI32 gCInventory_PS::UnEquipStackFromSlot(gEEquipSlot a_enuEquipSlot)
{
    TSI32 const iIndex = FindStackIndex(a_enuEquipSlot);
    UnEquipStack(iIndex, TSTrue);
    // This is the index found before the unequipping, or -1 if nothing was equipped there; the
    // scripts and listeners called in between may have changed the array.
    return iIndex;
}

TSBool gCInventory_PS::UnEqupiInvalidStacks()
{
    // Works on a snapshot of the serials, since each script call may reorder the array.
    // UnEquipStack calls this method again, but with that stack no longer equipped, so the nesting
    // gets shorter by one item each time unless a script equips something new.
    bTObjArray<TSU32> arrSerials;
    for (TSI32 i = 0; i < GetStackCount(); ++i)
        arrSerials.Add(m_arrStacks[i].GetSerial());
    for (TSI32 k = 0; k < arrSerials.GetCount(); ++k)
    {
        TSI32 const iIndex = FindStackIndexBySerial(arrSerials[k]);
        if (iIndex < 0 || !m_arrStacks[iIndex].IsEquipped())
            continue;
        gCItem_PS const * pItem = m_arrStacks[iIndex].GetItemComponent();
        if (!pItem || !pItem->GetCanEquipScript().IsScriptValid())
            continue;
        eCScriptProxyScript const Script(pItem->GetCanEquipScript());
        if (CallEquipScript(Script, iIndex) != 0)
            continue;
        TSI32 const iNow = FindStackIndexBySerial(arrSerials[k]);
        if (iNow >= 0)
            UnEquipStack(iNow, TSTrue);
    }
    return TSTrue;
}

TSBool gCInventory_PS::ArrayLinkStack(TSI32 a_iIndex, gESlot a_enuSlot)
{
    // A slot holds one stack. If another one is linked there, it has to be unlinked by the caller
    // first. The index must be valid, which LinkStackToSlot checks before it calls this.
    TSI32 const iHolder = FindStackIndex(a_enuSlot);
    if (iHolder >= 0 && iHolder != a_iIndex)
        return TSFalse;
    // No place is no link: an unlinked stack is not "already linked" there,
    // and the slot refuses it.
    if (a_enuSlot != gESlot_None && m_arrStacks[a_iIndex].GetSlot() == a_enuSlot)
        return TSTrue;
    if (!m_arrStacks[a_iIndex].LinkToSlot(GetEntity(), a_enuSlot))
        return TSFalse;
    ReportChanged(a_iIndex);
    return TSTrue;
}

TSBool gCInventory_PS::ArrayUnlinkStack(TSI32 a_iIndex)
{
    // A stack that is not linked is a success without a report. The index is used unchecked, and
    // the callers pass one that FindStackIndex has just found.
    if (!m_arrStacks[a_iIndex].IsLinked())
        return TSTrue;
    if (!m_arrStacks[a_iIndex].UnLinkFromSlot(GetEntity()))
        return TSFalse;
    ReportChanged(a_iIndex);
    return TSTrue;
}

// The default item gives way before the stack is linked, and comes back if the linking fails and
// the slot is still without a stack. With an invalid index this amounts to showing the default
// item, which the hold functions use to empty a hand.
TSBool gCInventory_PS::LinkStackToSlot(TSI32 a_iIndex, gESlot a_enuSlot)
{
    if (FindStackIndex(a_enuSlot) < 0)
        UnlinkDefaultRecord(a_enuSlot);
    if (IsValidIndex(a_iIndex) && ArrayLinkStack(a_iIndex, a_enuSlot))
        return TSTrue;
    if (FindStackIndex(a_enuSlot) < 0)
        LinkDefaultRecord(a_enuSlot);
    return TSFalse;
}

TSI32 gCInventory_PS::UnlinkStackFromSlot(gESlot a_enuSlot)
{
    TSI32 const iIndex = FindStackIndex(a_enuSlot);
    if (iIndex < 0 || !ArrayUnlinkStack(iIndex))
        return -1;
    // Unlinking reports a change, and a listener may have linked another stack here in answer. The
    // default item is shown only if the slot is really free.
    if (FindStackIndex(a_enuSlot) < 0)
        LinkDefaultRecord(a_enuSlot);
    return iIndex;
}

TSBool gCInventory_PS::HoldStackLeftHand(TSI32 a_iIndex)
{
    TSI32 const iHeld = FindStackIndex(gESlot_LeftHand);
    if (iHeld >= 0 && iHeld == a_iIndex)
        return TSTrue;
    TSU32 const u32Serial = IsValidIndex(a_iIndex) ? m_arrStacks[a_iIndex].GetSerial() : 0;
    if (iHeld >= 0)
    {
        TSU32 const  u32Held = m_arrStacks[iHeld].GetSerial();
        // The held stack goes back to the place that belongs to its equip slot. Whatever is linked
        // there is unlinked first, since ArrayLinkStack refuses a slot that another stack holds.
        gESlot const enuRest = gCInventorySlot::GetSlot(m_arrStacks[iHeld].GetEquipSlot().GetValue());
        UnlinkStackFromSlot(gESlot_LeftHand);
        UnlinkStackFromSlot(enuRest);
        LinkStackToSlot(FindStackIndexBySerial(u32Held), enuRest);
    }
    // A valid index is refreshed through the serial, because putting the old item away may have
    // moved the stacks. An invalid one is passed on as it is, and the hand then ends up without a
    // stack.
    LinkStackToSlot(IsValidIndex(a_iIndex) ? FindStackIndexBySerial(u32Serial) : a_iIndex, gESlot_LeftHand);
    return TSTrue;
}

TSBool gCInventory_PS::HoldStackRightHand(TSI32 a_iIndex)
{
    // No early return: a stack already in the right hand goes to its resting
    // place and back into the hand.
    TSI32 const iHeld     = FindStackIndex(gESlot_RightHand);
    TSU32 const u32Serial = IsValidIndex(a_iIndex) ? m_arrStacks[a_iIndex].GetSerial() : 0;
    if (iHeld >= 0)
    {
        TSU32 const  u32Held = m_arrStacks[iHeld].GetSerial();
        gESlot const enuRest = gCInventorySlot::GetSlot(m_arrStacks[iHeld].GetEquipSlot().GetValue());
        UnlinkStackFromSlot(gESlot_RightHand);
        UnlinkStackFromSlot(enuRest);
        LinkStackToSlot(FindStackIndexBySerial(u32Held), enuRest);
    }
    LinkStackToSlot(IsValidIndex(a_iIndex) ? FindStackIndexBySerial(u32Serial) : a_iIndex, gESlot_RightHand);
    return TSTrue;
}

TSBool gCInventory_PS::HoldStacks(TSI32 a_iLeftIndex, TSI32 a_iRightIndex)
{
    // The serial of the left stack is noted because filling the right hand can shift the indices.
    // An invalid left index stays invalid and so empties the left hand.
    TSU32 const u32Left = IsValidIndex(a_iLeftIndex) ? m_arrStacks[a_iLeftIndex].GetSerial() : 0;
    HoldStackRightHand(a_iRightIndex);
    HoldStackLeftHand(IsValidIndex(a_iLeftIndex) ? FindStackIndexBySerial(u32Left) : a_iLeftIndex);
    return TSTrue;
}

TSBool gCInventory_PS::ShowSlot(TSBool a_bShow, gESlot a_enuSlot)
{
    TSI32 const iIndex = FindStackIndex(a_enuSlot);
    // A linked stack decides alone. The default record is addressed only when no stack is linked
    // in the slot, and a slot out of range is refused before the array is touched.
    if (iIndex >= 0)
        return m_arrStacks[iIndex].EnableRendering(a_bShow, GetEntity());
    if (a_enuSlot <= gESlot_None || a_enuSlot >= gESlot_Count)
        return TSFalse;
    return m_arrDefaultSlots[a_enuSlot].EnableRendering(a_bShow, GetEntity());
}

TSBool gCInventory_PS::UpdateVisibility()
{
    for (TSI32 i = 0; i < gESlot_Count; ++i)
    {
        // A slot shows either its default item or a stack, so once the default is found linked
        // there is no need to search the stacks.
        if (m_arrDefaultSlots[i].IsLinked())
        {
            m_arrDefaultSlots[i].UpdateVisibility(GetEntity());
            continue;
        }
        TSI32 const iIndex = FindStackIndex(static_cast<gESlot>(i));
        if (iIndex >= 0)
            m_arrStacks[iIndex].UpdateVisibility(GetEntity());
    }
    return TSTrue;
}

// --- default items ---------------------------------------------------------------------------------------

gCInventorySlot & gCInventory_PS::GetDefaultSlot(gESlot a_enuSlot)
{
    // A slot out of range leads to record 0, so the caller has a usable reference in every case,
    // but what it writes then lands in that record.
    return m_arrDefaultSlots[a_enuSlot >= 0 && a_enuSlot < gESlot_Count ? a_enuSlot : 0];
}

gCInventorySlot const & gCInventory_PS::GetDefaultSlot(gESlot a_enuSlot) const
{
    return m_arrDefaultSlots[a_enuSlot >= 0 && a_enuSlot < gESlot_Count ? a_enuSlot : 0];
}

void gCInventory_PS::GetDefaultItem(gESlot a_enuSlot, bCPropertyID & a_ID) const
{
    a_ID = GetDefaultSlot(a_enuSlot).GetTemplate().GetEntityID();
}

// Default items can be set only in the inventory of a template; on other entities the call does
// nothing. An identifier that is not valid sets an empty reference and so takes the default item
// away.
void gCInventory_PS::SetDefaultItem(gESlot a_enuSlot, bCPropertyID const & a_ID)
{
    if (!IsTemplateOwner() || a_enuSlot < 0 || a_enuSlot >= gESlot_Count)
        return;
    gCInventorySlot & Record = m_arrDefaultSlots[a_enuSlot];
    if (Record.GetTemplate().GetEntityID() == a_ID)
        return;
    eCTemplateEntityProxy Template;
    if (a_ID.IsValid())
        Template.SetEntity(a_ID);
    Record.SetTemplate(Template);
}

// The result tells whether the record was linked before the call, not whether a link was made: a
// record linked just now gives TSFalse, and a second call gives TSTrue.
TSBool gCInventory_PS::LinkDefaultRecord(gESlot a_enuSlot)
{
    if (a_enuSlot <= gESlot_None || a_enuSlot >= gESlot_Count)
        return TSFalse;
    gCInventorySlot & Record = m_arrDefaultSlots[a_enuSlot];
    if (Record.IsLinked())
        return TSTrue;
    if (Record.GetTemplate().IsEntityIDValid())
        Record.LinkToSlot(GetEntity(), a_enuSlot);
    return TSFalse;
}

// As with LinkDefaultRecord, the result describes the state before the call: TSTrue if there was
// nothing to unlink or no such slot, TSFalse if the record was linked and has been taken off.
TSBool gCInventory_PS::UnlinkDefaultRecord(gESlot a_enuSlot)
{
    if (a_enuSlot <= gESlot_None || a_enuSlot >= gESlot_Count)
        return TSTrue;
    gCInventorySlot & Record = m_arrDefaultSlots[a_enuSlot];
    if (!Record.IsLinked())
        return TSTrue;
    Record.UnLinkFromSlot(GetEntity());
    return TSFalse;
}

TSBool gCInventory_PS::LinkDefaultItemToSlot(gESlot a_enuSlot)
{
    // A slot with a stack is left alone, because the stack has precedence over the default item.
    // Otherwise the result is that of LinkDefaultRecord.
    return FindStackIndex(a_enuSlot) < 0 && LinkDefaultRecord(a_enuSlot);
}

TSBool gCInventory_PS::UnlinkDefaultItemFromSlot(gESlot a_enuSlot)
{
    return FindStackIndex(a_enuSlot) < 0 && UnlinkDefaultRecord(a_enuSlot);
}

TSBool gCInventory_PS::LinkDefaultItems()
{
    if (IsTemplateOwner())
        return TSTrue;
    for (TSI32 i = 0; i < gESlot_Count; ++i)
        if (FindStackIndex(static_cast<gESlot>(i)) < 0)
            LinkDefaultRecord(static_cast<gESlot>(i));
    return TSTrue;
}

TSBool gCInventory_PS::UnlinkDefaultItems()
{
    if (IsTemplateOwner())
        return TSTrue;
    for (TSI32 i = 0; i < gESlot_Count; ++i)
        if (FindStackIndex(static_cast<gESlot>(i)) < 0)
            UnlinkDefaultRecord(static_cast<gESlot>(i));
    return TSTrue;
}

// --- selections, trade and money --------------------------------------------------------------------------

TSI32 gCInventory_PS::GetSelectLimit(TSI32 a_iIndex) const
{
    return IsValidIndex(a_iIndex) ? m_arrStacks[a_iIndex].GetSelectLimit() : 0;
}

void gCInventory_PS::SetSelectLimit(TSI32 a_iIndex, TSI32 const & a_iValue, TSBool a_bNotify)
{
    // An equal value ends the call without a notification, so the functions that go over all
    // stacks inform listeners only of the stacks that really change.
    if (!IsValidIndex(a_iIndex) || m_arrStacks[a_iIndex].GetSelectLimit() == a_iValue)
        return;
    m_arrStacks[a_iIndex].SetSelectLimit(a_iValue);
    if (a_bNotify)
        NotifyListeners(EEvent_StackChange, a_iIndex, &m_arrStacks[a_iIndex]);
}

TSI32 gCInventory_PS::GetSelection(TSI32 a_iIndex) const
{
    return IsValidIndex(a_iIndex) ? m_arrStacks[a_iIndex].GetSelection() : 0;
}

void gCInventory_PS::SetSelection(TSI32 a_iIndex, TSI32 const & a_iValue, TSBool a_bNotify)
{
    if (!IsValidIndex(a_iIndex) || m_arrStacks[a_iIndex].GetSelection() == a_iValue)
        return;
    m_arrStacks[a_iIndex].SetSelection(a_iValue);
    if (a_bNotify)
        NotifyListeners(EEvent_StackChange, a_iIndex, &m_arrStacks[a_iIndex]);
}

TSI32 gCInventory_PS::GetSelectRemain(TSI32 a_iIndex) const
{
    return IsValidIndex(a_iIndex) ? m_arrStacks[a_iIndex].GetSelectRemain() : 0;
}

void gCInventory_PS::SetMinSelectLimit()
{
    for (TSI32 i = 0; i < GetStackCount(); ++i)
        SetSelectLimit(i, 0, TSTrue);
}

void gCInventory_PS::SetMaxSelectLimit()
{
    for (TSI32 i = 0; i < GetStackCount(); ++i)
        SetSelectLimit(i, m_arrStacks[i].GetAmount(), TSTrue);
}

void gCInventory_PS::SetMinSelection()
{
    for (TSI32 i = 0; i < GetStackCount(); ++i)
        SetSelection(i, 0, TSTrue);
}

void gCInventory_PS::SetMaxSelection()
{
    // Selects up to the limit of each stack and not up to its amount. To select everything,
    // SetMaxSelectLimit has to be called first.
    for (TSI32 i = 0; i < GetStackCount(); ++i)
        SetSelection(i, m_arrStacks[i].GetSelectLimit(), TSTrue);
}

// Moves items by adding them to the target and then taking them from this inventory. The new items
// get the type passed in, whatever type the source stack has. Adding can call listeners of both
// sides, so the source stack is looked up again before its amount is lowered.
TSBool gCInventory_PS::TransferItemsTo(gCInventory_PS * a_pTarget, TSI32 a_iIndex, TSI32 a_iAmount,
                                       gEStackType a_enuType)
{
    if (!a_pTarget || a_iAmount <= 0 || !IsValidIndex(a_iIndex) || m_arrStacks[a_iIndex].GetAmount() < a_iAmount)
        return TSFalse;
    TSU32 const u32Serial = m_arrStacks[a_iIndex].GetSerial();
    // A linked stack that gives all its items is taken off its slot first. One that keeps some
    // stays linked.
    if (m_arrStacks[a_iIndex].GetAmount() == a_iAmount && m_arrStacks[a_iIndex].IsLinked())
    {
        UnlinkStackFromSlot(m_arrStacks[a_iIndex].GetSlot());
        a_iIndex = FindStackIndexBySerial(u32Serial);
        if (a_iIndex < 0 || m_arrStacks[a_iIndex].IsLinked())
            return TSFalse;
    }
    TSI32 const iTarget =
        a_pTarget->AddItems(m_arrStacks[a_iIndex].GetTemplate().GetEntity(), static_cast<TSU32>(a_iAmount), a_enuType);
    if (iTarget < 0)
        return TSFalse;
    a_pTarget->ReportPlayerChange(iTarget, a_iAmount);
    a_iIndex = FindStackIndexBySerial(u32Serial);
    if (a_iIndex < 0)
        return TSFalse;
    gCInventoryStack & Stack = m_arrStacks[a_iIndex];
    // A listener may have lowered the amount since it was tested, so the result is held at 0
    // instead of going negative. A stack emptied this way is removed.
    Stack.SetAmount(Stack.GetAmount() > a_iAmount ? Stack.GetAmount() - a_iAmount : 0);
    if (Stack.IsEmpty())
        RemoveStack(a_iIndex, GetEntity() != nullptr);
    else
        ReportChanged(a_iIndex);
    return TSTrue;
}

TSBool gCInventory_PS::TransferStackTo(gCInventory_PS * a_pTarget, TSI32 a_iIndex, gEStackType a_enuType)
{
    if (!IsValidIndex(a_iIndex))
        return TSFalse;
    return TransferItemsTo(a_pTarget, a_iIndex, m_arrStacks[a_iIndex].GetAmount(), a_enuType);
}

// The index stays where it is when a transfer has removed the stack, because the next one has
// moved into its place. It advances past a stack that could not be transferred, which stays and
// makes the result TSFalse, and also when the count has not dropped, so the loop does not stand
// still.
TSBool gCInventory_PS::TransferAllTo(gCInventory_PS * a_pTarget, gEStackType a_enuType)
{
    if (!a_pTarget)
        return TSFalse;
    TSBool bAll = TSTrue;
    for (TSI32 i = 0; i < GetStackCount();)
    {
        TSI32 const iCount = GetStackCount();
        if (!TransferStackTo(a_pTarget, i, a_enuType))
        {
            bAll = TSFalse;
            ++i;
        }
        else if (GetStackCount() >= iCount)
            ++i;
    }
    return bAll;
}

// What is selected here goes to the trader as trade goods, then the trader's selection comes here
// as normal stacks. A transfer that fails is counted and the rest goes on, with nothing moved
// back; CanTradeSelections is there to ask beforehand.
TSBool gCInventory_PS::TradeSelections(gCInventory_PS * a_pTrader)
{
    if (!a_pTrader)
        return TSFalse;
    TSI32      iFailures = 0;
    auto const Move      = [&iFailures](gCInventory_PS & a_From, gCInventory_PS & a_To, gEStackType a_enuType)
    {
        for (TSI32 j = 0; j < a_From.GetStackCount();)
        {
            TSI32 const iSelected = a_From.GetSelection(j);
            if (iSelected == 0)
            {
                ++j;
                continue;
            }
            // The selection is cleared before the transfer. If the transfer fails, the same stack
            // is met again with a selection of 0 and is stepped over, so the loop ends. If the
            // stack has been emptied, its successor stands at j and is next.
            a_From.SetSelection(j, 0, TSTrue);
            if (!a_From.TransferItemsTo(&a_To, j, iSelected, a_enuType))
                ++iFailures;
        }
    };
    Move(*this, *a_pTrader, gEStackType_Trade);
    Move(*a_pTrader, *this, gEStackType_Normal);
    return iFailures == 0;
}

TSBool gCInventory_PS::LootSelections(gCInventory_PS * a_pSource)
{
    if (!a_pSource)
        return TSFalse;
    TSBool bAll = TSTrue;
    for (TSI32 j = 0; j < a_pSource->GetStackCount();)
    {
        TSI32 const iSelected = a_pSource->GetSelection(j);
        if (iSelected == 0)
        {
            ++j;
            continue;
        }
        // Cleared first for the same reason as in TradeSelections: a stack that cannot be moved
        // must not be tried forever.
        a_pSource->SetSelection(j, 0, TSTrue);
        if (!a_pSource->TransferItemsTo(this, j, iSelected, gEStackType_Normal))
            bAll = TSFalse;
    }
    return bAll;
}

TSBool gCInventory_PS::SelectionFits(gCInventory_PS const & a_Target, gEStackType a_enuType) const
{
    // The selected items per template (several stacks of one template
    // merge into one stack of the target), in the order first selected.
    std::unordered_map<eCTemplateEntity const *, size_t>    mapIndex;
    std::vector<std::pair<eCTemplateEntity const *, TSU64>> arrSums;
    for (TSI32 j = 0; j < GetStackCount(); ++j)
    {
        gCInventoryStack const & Stack = m_arrStacks[j];
        if (Stack.GetSelection() < 1)
            continue;
        eCTemplateEntity const * pTemplate = Stack.GetTemplate().GetEntity();
        // Such a stack could not be moved, as AddItems refuses a null template, so the selection
        // as a whole does not fit.
        if (!pTemplate)
            return TSFalse;
        auto const [It, bNew] = mapIndex.emplace(pTemplate, arrSums.size());
        if (bNew)
            arrSums.emplace_back(pTemplate, 0);
        // Selections are summed per template because they land on one stack. With a cap of 100,
        // selections of 60 and 50 from two stacks each fit alone, but together make 110 and are
        // refused.
        arrSums[It->second].second += static_cast<TSU64>(Stack.GetSelection());
    }
    for (auto const & [pTemplate, u64Sum] : arrSums)
    {
        // Asks for the same stack that AddItems would choose. If there is none, a new stack would
        // be made and the sum alone has to stay under the cap.
        TSI32 const i    = a_Target.FindMergeStack(pTemplate, a_enuType);
        TSU64 const uHas = i >= 0 ? static_cast<TSU64>(a_Target.m_arrStacks[i].GetAmount()) : 0;
        if (uHas + u64Sum > gCInventoryStack::ms_u32MaxCounter)
            return TSFalse;
    }
    return TSTrue;
}

TSBool gCInventory_PS::CanTradeSelections(gCInventory_PS const * a_pTrader) const
{
    if (!a_pTrader || a_pTrader == this)
        return TSFalse;
    // Each side is tested against the other's amounts as they are before the trade; what a side is
    // about to give away is not deducted.
    return SelectionFits(*a_pTrader, gEStackType_Trade) && a_pTrader->SelectionFits(*this, gEStackType_Normal);
}

TSF32 gCInventory_PS::GetSaleAmount(eCEntity const * a_pTrader) const
{
    // A trader without a dialog property set leaves the sum as it is. With a selection worth 75
    // and a modifier of 0.333 the product 24.975 is cut to 24.97.
    TSF32 fSum = InventorySelectedValue(*this);
    if (gCDialog_PS const * pDialog = InventoryDialog(a_pTrader))
        fSum *= pDialog->GetSaleModifier();
    return InventoryHundredths(fSum);
}

// Adds up what is selected in the trader's inventory, not in this one, and applies the trader's
// purchase modifier. Without a trader, or without an inventory on it, the amount is 0.
TSF32 gCInventory_PS::GetPurchaseAmount(eCEntity const * a_pTrader)
{
    if (!a_pTrader)
        return 0.0f;
    auto const * pInventory = g_GetInventoryComponent<gCInventory_PS>(a_pTrader);
    TSF32        fSum       = pInventory ? InventorySelectedValue(*pInventory) : 0.0f;
    if (gCDialog_PS const * pDialog = InventoryDialog(a_pTrader))
        fSum *= pDialog->GetPurchaseModifier();
    return InventoryHundredths(fSum);
}

TSF32 gCInventory_PS::GetMoneyAmount() const
{
    for (TSI32 i = 0; i < GetStackCount(); ++i)
    {
        eCTemplateEntity const * pTemplate = m_arrStacks[i].GetTemplate().GetEntity();
        // The first stack whose template is named It_Gold decides and the search ends there;
        // further gold stacks are not added.
        if (pTemplate && pTemplate->GetName() == "It_Gold")
            return static_cast<TSF32>(m_arrStacks[i].GetStackGoldValue());
    }
    return 0.0f;
}

void gCInventory_PS::SetMoneyAmount(TSI32 a_iAmount)
{
    // Read before anything is created, because the report at the end needs the difference from the
    // old sum.
    TSI32 const           iOld = g_TruncToI32(GetMoneyAmount());
    eCTemplateEntityProxy Gold;
    Gold.SetEntity(bCString("It_Gold"));
    // A negative amount creates nothing (taken as unsigned it would make
    // some four billion pieces); the gold stack then goes.
    TSI32 const iIndex =
        AssureItems(Gold.GetEntityID(), a_iAmount > 0 ? static_cast<TSU32>(a_iAmount) : 0, gEStackType_Normal);
    // AssureItems only ever adds, so this line brings the amount down where needed. Going from 100
    // to 250 creates 150, and the amount is then already right. Going from 100 to 40 creates
    // nothing and sets 40 here. With 0 or less SetAmount tries to delete the stack, and an index
    // of -1 is ignored.
    SetAmount(iIndex, a_iAmount, TSTrue);
    // Subtracted as unsigned so that extreme values wrap instead of overflowing a signed type: 40
    // less 100 still comes out as -60 after the cast.
    ReportPlayerChange(iIndex, static_cast<TSI32>(static_cast<TSU32>(a_iAmount) - static_cast<TSU32>(iOld)));
}

// --- properties ----------------------------------------------------------------------------------------------

void gCInventory_PS::SetGeneratedPlunder(bool const & a_bValue)
{
    // The two notifications enclose the assignment, so whoever follows the property sees it both
    // before and after the change. Reading a saved game and operator= write the flag directly and
    // send neither.
    NotifyPropertyValueChangedEnterEx("GeneratedPlunder", TSFalse);
    m_bGeneratedPlunder = a_bValue;
    NotifyPropertyValueChangedExitEx("GeneratedPlunder", TSFalse);
}

void gCInventory_PS::SetGeneratedTrade(bool const & a_bValue)
{
    // Must stay before the assignment with its counterpart after it, as in SetGeneratedPlunder,
    // and both have to carry the name under which the property is registered at the top.
    NotifyPropertyValueChangedEnterEx("GeneratedTrade", TSFalse);
    m_bGeneratedTrade = a_bValue;
    NotifyPropertyValueChangedExitEx("GeneratedTrade", TSFalse);
}
