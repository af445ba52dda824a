#ifndef TS_INVENTORY_PS_H_INCLUDED
#define TS_INVENTORY_PS_H_INCLUDED

// gCInventory_PS: the component (type 31) that gives an entity something to
// carry: its stacks in insertion order (indices 0-based, -1 for none;
// removing a stack moves the later ones down), fifteen default slots (the
// body, head and helmet shown while no stack occupies their place) and the
// listeners that hear of every stack created, changed, deleted or sorted.
//
// Items arrive by merging into a stack of the same template and type or as
// a new stack, leave by deletion or transfer, and are equipped to an equip
// slot whose resting place on the owner shows them. The player's inventory
// (owner named "PC_Hero") reports amount changes to the script
// "OnPlayer_Change_ItemAmount" with the address of a record {i32 stack
// index, i32 change}, valid only during the call.
//
// An operation that calls a script or tells listeners and then goes on with
// a stack finds it again by its serial (gCInventoryStack::GetSerial) and
// stops with its failure answer when the stack is gone: scripts and
// listeners may add, delete and move stacks.
//
// Own stream part: u16 212; the stack list (u16 2, u8 1, u32 count, the
// stacks as objects); the default slots (u16 3, u32 count, per record with a
// template: u32 index, the slot as object). Older lists (v1) and default
// slots (v1, v2) are read too; every count is checked against the bytes
// left and a cap of 65,536 before anything is made.
//
// Listeners are held as plain pointers: a listener removes itself before it
// dies. Main thread only.

#include "bedrock/container/array/ts_objarray.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game_export.h"

class bCMatrix;
class bCVector;
class eCGeometryEntity;
class eCTemplateEntity;

// What an inventory tells the entities that watch it.
class GAME_EXPORT gCInventoryListener
{
public:
    gCInventoryListener() = default;
    gCInventoryListener(gCInventoryListener const &) {}
    gCInventoryListener & operator=(gCInventoryListener const &) { return *this; }
    virtual ~gCInventoryListener() = default;

public:
    virtual void OnStackCreate(TSI32 a_iIndex, gCInventoryStack const * a_pStack) = 0;
    virtual void OnStackChange(TSI32 a_iIndex, gCInventoryStack const * a_pStack) = 0;
    virtual void OnStackDelete(TSI32 a_iIndex, gCInventoryStack const * a_pStack) = 0;
    virtual void OnSortInventory()                                                = 0;
    virtual void OnDestroyInventory()                                             = 0;
};

class GAME_EXPORT gCInventory_PS : public eCEntityPropertySet, public gCInventoryListener
{
    TS_DECLARE_PROPERTYSET(gCInventory_PS, eCEntityPropertySet, eEPropertySetType_Inventory)

public:
    enum EEvent : TSI32
    {
        EEvent_StackCreate      = 0,
        EEvent_StackChange      = 1,
        EEvent_StackDelete      = 2,
        EEvent_SortInventory    = 3,
        EEvent_DestroyInventory = 4
    };

    // The most stacks, default entries and objects a stream may announce.
    static constexpr TSU32 ms_u32MaxStreamCount = 65536;

public:
    gCInventory_PS();
    // Copies stacks and default records unlinked; listeners are not copied.
    gCInventory_PS(gCInventory_PS const & a_Source);
    gCInventory_PS & operator=(gCInventory_PS const & a_Source);
    ~gCInventory_PS() override;

public:
    TSU16    GetVersion() const override; // 212
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    TSBool   OnCopyFrom(bCObjectBase const & a_Source) override;
    TSBool   OnCopyPatchableOnly(bCObjectBase const & a_Source) override;
    // The editor's view (ts_inventory_nativeproperties.cpp): the three stack
    // lists and the head, body and helmet default items.
    TSI32                  GetNativePropertyCount() const override; // 8
    bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex) override;
    TSBool                 IsReferencedByTemplate() const override; // false
    bEResult               ReadSaveGame(bCIStream & a_Stream) override;
    bEResult               WriteSaveGame(bCOStream & a_Stream) override;
    eEPSSaveGameRelevance  GetSaveGameRelevance() override; // the whole object
    void                   GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                           bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    void                   OnPrefetch(bCVector const & a_Position) override;
    void                   OnCacheIn() override;
    void                   OnCacheOut() override;

public:
    // --- listeners ---
    virtual void AddListener(gCInventoryListener * a_pListener);
    virtual void RemoveListener(gCInventoryListener * a_pListener);
    void         OnStackCreate(TSI32 a_iIndex, gCInventoryStack const * a_pStack) override;
    void         OnStackChange(TSI32 a_iIndex, gCInventoryStack const * a_pStack) override;
    void         OnStackDelete(TSI32 a_iIndex, gCInventoryStack const * a_pStack) override;
    void         OnSortInventory() override;
    void         OnDestroyInventory() override;

    // --- stacks ---
    TSI32                    GetStackCount() const { return m_arrStacks.GetCount(); }
    TSBool                   IsValidIndex(TSI32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < GetStackCount(); }
    TSBool                   IsDisplayStack(TSI32 a_iIndex) const { return IsValidIndex(a_iIndex); }
    gCInventoryStack *       GetStack(TSI32 a_iIndex);
    gCInventoryStack const * GetStack(TSI32 a_iIndex) const;
    gEItemCategory           GetStackCategory(TSI32 a_iIndex) const;
    gEItemUseType            GetStackUseType(TSI32 a_iIndex) const;
    TSU32                    GetStackID(TSI32 a_iIndex) const;
    TSI32                    GetAmount(TSI32 a_iIndex) const;
    void                     SetAmount(TSI32 a_iIndex, TSI32 const & a_iAmount, TSBool a_bNotify);
    TSBool                   IsDisplaySlot(gESlot a_enuSlot) const;
    eCGeometryEntity *       GetWeapon(TSBool a_bRightHand);
    // The item entity of the stack linked in that place, or null.
    virtual eCGeometryEntity * GetStackFromSlot(gESlot a_enuSlot) const;

    // --- look-up (-1 / null for none; the search begins after a_iStart) ---
    TSI32 FindStackIndex(gEEquipSlot a_enuEquipSlot) const;
    TSI32 FindStackIndex(gESlot a_enuSlot) const;
    TSI32 FindStackIndex(gEItemUseType a_enuUseType, gEStackType a_enuType, TSI32 a_iStart) const;
    TSI32 FindStackIndex(gEItemUseType a_enuUseType, TSI32 a_iStart) const;
    TSI32 FindStackIndex(eCTemplateEntity const * a_pTemplate, gEStackType a_enuType, TSI32 a_iStart) const;
    TSI32 FindStackIndex(eCTemplateEntity const * a_pTemplate, TSI32 a_iStart) const;
    TSI32 FindStackIndex(bCPropertyID const & a_ID, gEStackType a_enuType, TSI32 a_iStart) const;
    TSI32 FindStackIndex(bCPropertyID const & a_ID, TSI32 a_iStart) const;
    TSI32 FindStackIndex(bCString const & a_strName, gEStackType a_enuType, TSI32 a_iStart) const;
    TSI32 FindStackIndex(bCString const & a_strName, TSI32 a_iStart) const;
    // The first stack on the quick slot; -1 when none holds it, also for a
    // negative slot.
    TSI32              FindStackIndexByHotKey(TSI32 a_iKey) const;
    TSI32              FindStackIndexByID(TSU32 a_u32ID);
    gCInventoryStack * FindStack(gEEquipSlot a_enuEquipSlot);
    gCInventoryStack * FindStack(gESlot a_enuSlot);
    gCInventoryStack * FindStack(gEItemUseType a_enuUseType, gEStackType a_enuType, TSI32 a_iStart);
    gCInventoryStack * FindStack(gEItemUseType a_enuUseType, TSI32 a_iStart);
    gCInventoryStack * FindStack(eCTemplateEntity const * a_pTemplate, gEStackType a_enuType, TSI32 a_iStart);
    gCInventoryStack * FindStack(eCTemplateEntity const * a_pTemplate, TSI32 a_iStart);
    gCInventoryStack * FindStack(bCPropertyID const & a_ID, gEStackType a_enuType, TSI32 a_iStart);
    gCInventoryStack * FindStack(bCPropertyID const & a_ID, TSI32 a_iStart);
    gCInventoryStack * FindStack(bCString const & a_strName, gEStackType a_enuType, TSI32 a_iStart);
    gCInventoryStack * FindStack(bCString const & a_strName, TSI32 a_iStart);

    // --- creation and removal ---
    TSI32 CreateItems(eCTemplateEntity const * a_pTemplate, TSU32 a_u32Amount, gEStackType a_enuType);
    TSI32 CreateItems(bCPropertyID const & a_ID, TSU32 a_u32Amount, gEStackType a_enuType);
    TSI32 AssureItems(bCPropertyID const & a_ID, TSU32 a_u32Amount, gEStackType a_enuType);
    TSI32 CreateStack();
    // Appends the stack as CreateStack does, without its editor check (the
    // editor's stack lists add their elements through it); its index.
    TSI32  AddEditorStack(gCInventoryStack const & a_Stack);
    TSI32  InsertStack(eCEntity * a_pEntity);
    TSBool DeleteStack(TSI32 a_iIndex);
    TSBool DeleteItems(TSI32 a_iIndex, TSU32 a_u32Amount);
    TSBool ConsumeItems(TSI32 a_iIndex, TSU32 a_u32Amount);
    TSBool SplitStack(TSI32 a_iIndex, TSU32 a_u32Amount, TSI32 & a_iNewIndex);
    void   MergeStacks();
    void   SortStacks() {}
    void   SetStackHotKey(TSI32 a_iIndex, TSU32 a_u32Key);
    void   Dump() const {}
    // Into the world, placed at the matrix when one is given; the dropped
    // entity, or null (a stack whose world form cannot be made keeps its
    // items).
    eCEntity * DropStack(TSI32 a_iIndex, bCMatrix const * a_pMatrix);
    eCEntity * DropSlot(gESlot a_enuSlot, bCMatrix const * a_pMatrix);
    eCEntity * DropItemsFromStack(TSI32 a_iIndex, TSI32 a_iAmount, bCMatrix const * a_pMatrix);
    eCEntity * DropItemsFromSlot(gESlot a_enuSlot, TSI32 a_iAmount, bCMatrix const * a_pMatrix);

    // --- equipment ---
    TSBool CanEquipStackToSlot(TSI32 a_iIndex, gEEquipSlot a_enuEquipSlot);
    TSBool EquipStackToSlot(TSI32 a_iIndex, gEEquipSlot a_enuEquipSlot);
    TSBool EquipStack(TSI32 a_iIndex);
    TSBool UnEquipStack(TSI32 a_iIndex, TSBool a_bUnlink);
    TSI32  UnEquipStackFromSlot(gEEquipSlot a_enuEquipSlot);
    TSBool HoldStackLeftHand(TSI32 a_iIndex);
    TSBool HoldStackRightHand(TSI32 a_iIndex);
    TSBool HoldStacks(TSI32 a_iLeftIndex, TSI32 a_iRightIndex);
    TSBool LinkStackToSlot(TSI32 a_iIndex, gESlot a_enuSlot);
    TSI32  UnlinkStackFromSlot(gESlot a_enuSlot);
    TSBool ShowSlot(TSBool a_bShow, gESlot a_enuSlot);
    TSBool UpdateVisibility();

    // --- default items ---
    gCInventorySlot &       GetDefaultSlot(gESlot a_enuSlot);
    gCInventorySlot const & GetDefaultSlot(gESlot a_enuSlot) const;
    void                    GetDefaultItem(gESlot a_enuSlot, bCPropertyID & a_ID) const;
    void                    SetDefaultItem(gESlot a_enuSlot, bCPropertyID const & a_ID);

    // --- selections, trade and money ---
    TSI32  GetSelectLimit(TSI32 a_iIndex) const;
    void   SetSelectLimit(TSI32 a_iIndex, TSI32 const & a_iValue, TSBool a_bNotify);
    TSI32  GetSelection(TSI32 a_iIndex) const;
    void   SetSelection(TSI32 a_iIndex, TSI32 const & a_iValue, TSBool a_bNotify);
    TSI32  GetSelectRemain(TSI32 a_iIndex) const;
    void   SetMinSelectLimit();
    void   SetMaxSelectLimit();
    void   SetMinSelection();
    void   SetMaxSelection();
    TSBool TransferItemsTo(gCInventory_PS * a_pTarget, TSI32 a_iIndex, TSI32 a_iAmount, gEStackType a_enuType);
    TSBool TransferStackTo(gCInventory_PS * a_pTarget, TSI32 a_iIndex, gEStackType a_enuType);
    TSBool TransferAllTo(gCInventory_PS * a_pTarget, gEStackType a_enuType);
    TSBool TradeSelections(gCInventory_PS * a_pTrader);
    TSBool LootSelections(gCInventory_PS * a_pSource);
    // Whether TradeSelections would keep every selected item: a stack that
    // items merge into holds at most a stack counter's maximum, and the
    // items beyond it would be lost (bought and paid for, never received).
    TSBool       CanTradeSelections(gCInventory_PS const * a_pTrader) const;
    TSF32        GetSaleAmount(eCEntity const * a_pTrader) const;
    static TSF32 GetPurchaseAmount(eCEntity const * a_pTrader);
    TSF32        GetMoneyAmount() const;
    void         SetMoneyAmount(TSI32 a_iAmount);

    // --- properties ---
    bool const & GetGeneratedPlunder() const { return m_bGeneratedPlunder; }
    bool &       AccessGeneratedPlunder() { return m_bGeneratedPlunder; }
    void         SetGeneratedPlunder(bool const & a_bValue);
    bool const & GetGeneratedTrade() const { return m_bGeneratedTrade; }
    bool &       AccessGeneratedTrade() { return m_bGeneratedTrade; }
    void         SetGeneratedTrade(bool const & a_bValue);

protected:
    TSBool ReadV212(bCIStream & a_Stream);
    TSI32  FindListenerIndex(gCInventoryListener * a_pListener) const;
    void   PurgeListeners();
    void   NotifyListeners(EEvent a_enuEvent, TSI32 a_iIndex, gCInventoryStack const * a_pStack);
    TSBool UnEqupiInvalidStacks();
    TSBool ClearDefaultItems() { return TSTrue; }
    TSBool LinkDefaultItemToSlot(gESlot a_enuSlot);
    TSBool UnlinkDefaultItemFromSlot(gESlot a_enuSlot);
    TSBool LinkDefaultItems();
    TSBool UnlinkDefaultItems();

private:
    struct SListener
    {
        gCInventoryListener * m_pListener = nullptr;
        TSBool                m_bActive   = TSFalse;
    };

    // The stack array's own reports, to its listener while one is set.
    void ReportCreated(TSI32 a_iIndex);
    void ReportChanged(TSI32 a_iIndex);
    void ReportDeleted(TSI32 a_iIndex);
    // The stack array's core operations.
    TSI32 AddItems(eCTemplateEntity const * a_pTemplate, TSU32 a_u32Amount, gEStackType a_enuType);
    // The stack AddItems would merge such items into, -1 for a new stack.
    TSI32 FindMergeStack(eCTemplateEntity const * a_pTemplate, gEStackType a_enuType) const;
    // Whether this inventory's selected items all fit into the target as
    // items of that type.
    TSBool     SelectionFits(gCInventory_PS const & a_Target, gEStackType a_enuType) const;
    TSI32      AppendStack(gCInventoryStack const & a_Stack);
    void       EraseStack(TSI32 a_iIndex);
    TSBool     RemoveStack(TSI32 a_iIndex, TSBool a_bUnequip);
    eCEntity * ArrayDropStack(TSI32 a_iIndex);
    eCEntity * ArrayDropItems(TSI32 a_iIndex, TSI32 a_iAmount);
    void       RemoveAllStacks();
    void       RemoveInvalidStacks();
    TSI32      FindStackIndexBySerial(TSU32 a_u32Serial) const;
    TSI32      FindTemplateIndex(eCTemplateEntity const * a_pTemplate, TSBool a_bAnyType, gEStackType a_enuType,
                                 TSI32 a_iStart) const;
    TSBool     ArrayLinkStack(TSI32 a_iIndex, gESlot a_enuSlot);
    TSBool     ArrayUnlinkStack(TSI32 a_iIndex);
    TSBool     LinkDefaultRecord(gESlot a_enuSlot);
    TSBool     UnlinkDefaultRecord(gESlot a_enuSlot);
    TSBool     IsTemplateOwner() const;
    TSI32      CallEquipScript(eCScriptProxyScript const & a_Script, TSI32 a_iIndex);
    void       ReportPlayerChange(TSI32 a_iIndex, TSI32 a_iChange);
    void       CopyStacksUnlinked(gCInventory_PS const & a_Source);
    void       CopyDefaultsUnlinked(gCInventory_PS const & a_Source);
    TSBool     ReadStackList(bCIStream & a_Stream);
    TSBool     ReadDefaultSlots(bCIStream & a_Stream);

    bool                         m_bGeneratedPlunder = false;
    bool                         m_bGeneratedTrade   = false;
    bTObjArray<gCInventoryStack> m_arrStacks;
    gCInventoryListener *        m_pArrayListener = nullptr;
    gCInventorySlot              m_arrDefaultSlots[gESlot_Count];
    bTObjArray<SListener>        m_arrListeners;
};

#endif
