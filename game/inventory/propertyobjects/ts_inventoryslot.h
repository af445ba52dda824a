#ifndef TS_INVENTORYSLOT_H_INCLUDED
#define TS_INVENTORYSLOT_H_INCLUDED

// The slot and the stack of an inventory.
//
// gCInventorySlot names an item template that can be spawned as an item
// entity and linked to a place on the owner (a bone of its skeleton, or its
// body mesh). The inventory's fifteen default slots are plain slots.
// gCInventoryStack is a slot with counters: one kind of item of an
// inventory, its amount, the part of it selected for a trade, its hot key,
// its kind of stack and the equip slot it is equipped to.
//
// Stream form of both: the property block (Template; a stack adds Amount,
// Selection, SelectLimit, QuickSlot, Type and EquipSlot), then u16 1. The
// item entity and the place it is linked to are not stored.
//
// The counters are 21-bit fields of one 64-bit word: a negative value is
// stored as 0 and a value above 2,097,151 as 2,097,151 (so that a full gold
// stack plus one never wraps to an empty stack).

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/propertysystem/types/ts_propertyint.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/inventory/ts_item_ps.h"
#include "game_export.h"

class bCMatrix;
class eCDynamicEntity;
class eCEntity;
class eCTemplateEntity;

enum gEStackType : TSI32
{
    gEStackType_Normal = 0,
    gEStackType_Trade  = 1,
    gEStackType_Hidden = 2
};

enum gEEquipSlot : TSI32
{
    gEEquipSlot_None         = 0,
    gEEquipSlot_MeleeWeapon  = 1,
    gEEquipSlot_MeleeShield  = 2,
    gEEquipSlot_RangedWeapon = 3,
    gEEquipSlot_RangedAmmo   = 4,
    gEEquipSlot_Amulet       = 5,
    gEEquipSlot_Ring1        = 6,
    gEEquipSlot_Ring2        = 7,
    gEEquipSlot_Armor        = 8,
    gEEquipSlot_Helmet       = 9,
    gEEquipSlot_Cast         = 10,
    gEEquipSlot_Magic        = 11,
    gEEquipSlot_Head         = 12
};

// A place on the owner where an item entity can be linked.
enum gESlot : TSI32
{
    gESlot_None         = 0,
    gESlot_RightHand    = 1,
    gESlot_LeftHand     = 2,
    gESlot_MeleeWeapon  = 3,
    gESlot_MeleeShield  = 4,
    gESlot_RangedWeapon = 5,
    gESlot_RangedAmmo   = 6,
    gESlot_Amulet       = 7,
    gESlot_Ring1        = 8,
    gESlot_Ring2        = 9,
    gESlot_Head         = 10,
    gESlot_Body         = 11,
    gESlot_Helmet       = 12,
    gESlot_Cast         = 13,
    gESlot_Magic        = 14,
    gESlot_Count        = 15
};

TS_DECLARE_PROPERTY_ENUM(gEStackType)
TS_DECLARE_PROPERTY_ENUM(gEEquipSlot)

extern template class GAME_EXPORT bTPropertyContainer<gEStackType>;
extern template class GAME_EXPORT bTPropertyContainer<gEEquipSlot>;

// The slot's name in diagnostics; "<invalid>" outside 0 to 14.
GAME_EXPORT char const * g_GetInventorySlotName(TSI32 a_iSlot);

class GAME_EXPORT gCInventorySlot : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(gCInventorySlot, bCObjectBase)

public:
    // How an item entity is tied to the owner.
    enum ELink : TSI32
    {
        ELink_None       = 0, // not tied: the entity exists but is hidden
        ELink_Attachment = 1, // attached to a named bone
        ELink_BodyPart   = 2  // merged into the animated body
    };

public:
    gCInventorySlot();
    gCInventorySlot(gCInventorySlot const & a_Source);
    gCInventorySlot & operator=(gCInventorySlot const & a_Source);
    ~gCInventorySlot() override;

public:
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    void     Destroy() override;
    bEResult PostInitializeProperties() override;

public:
    eCTemplateEntityProxy const & GetTemplate() const { return m_Template; }
    eCTemplateEntityProxy &       AccessTemplate() { return m_Template; }
    void                          SetTemplate(eCTemplateEntityProxy const & a_Template);

    eCEntityProxy const & GetItem() const { return m_Item; }
    void                  SetItem(eCEntityProxy const & a_Item) { m_Item = a_Item; }
    gESlot                GetSlot() const { return m_enuSlot; }
    void                  SetSlot(gESlot a_enuSlot) { m_enuSlot = a_enuSlot; }
    TSBool                IsLinked() const { return m_enuSlot != gESlot_None; }

    // The item component of the template, or null.
    gCItem_PS *    GetItemComponent() const;
    TSBool         IsPermanent() const;
    gEItemCategory GetCategory() const;
    gEItemUseType  GetUseType() const;
    TSBool         GetEquipSlots(gEEquipSlot & a_enuPrimary, gEEquipSlot & a_enuAlternative) const;
    gEEquipSlot    GetPrimaryEquipSlot() const;
    gEEquipSlot    GetAlternativeEquipSlot() const;

    static gEEquipSlot GetEquipSlot(gEItemUseType a_enuUseType);
    static gEEquipSlot GetAltEquipSlot(gEItemUseType a_enuUseType);
    static gESlot      GetSlot(gEEquipSlot a_enuEquipSlot);
    // The bone, link and parent slot of a place for an item of that use
    // type; a place beyond 14 is a fault report and false.
    static TSBool GetBone(gESlot a_enuSlot, gEItemUseType a_enuUseType, bCString & a_strBone, ELink & a_enuLink,
                          gESlot & a_enuParentSlot);

    // Spawns the item entity when there is none and ties it to the place
    // (true at once when already linked there).
    TSBool LinkToSlot(eCEntity * a_pOwner, gESlot a_enuSlot);
    // Detaches the item entity, which decays; the slot is then unlinked.
    TSBool UnLinkFromSlot(eCEntity * a_pOwner);
    // Finds the item entity again among the owner's children after loading.
    TSBool ReBuildSlot(eCEntity * a_pOwner);
    TSBool EnableRendering(TSBool a_bShow, eCEntity * a_pOwner);
    TSBool UpdateVisibility(eCEntity * a_pOwner);

    void ApplyDefaults() { m_enuSlot = gESlot_None; }
    void Invalidate() { m_enuSlot = gESlot_None; }

protected:
    // An empty template means the slot's own.
    eCDynamicEntity *        SpawnItem(eCEntity * a_pOwner, eCTemplateEntity const * a_pTemplate) const;
    eCDynamicEntity *        SpawnPickUp(eCEntity * a_pParent) const;
    static eCDynamicEntity * SpawnItem(eCEntity * a_pOwner, eCTemplateEntity const * a_pTemplate, TSBool a_bPickUp);
    static TSBool            AttachItemToSekelton(eCEntity * a_pOwner, eCEntity * a_pItem, gESlot a_enuSlot);
    static TSBool            DetachItemFromSkeleton(eCEntity * a_pOwner, eCEntity * a_pItem, gESlot a_enuSlot);
    static TSBool EnableItemRendering(eCEntity * a_pOwner, eCEntity * a_pItem, gESlot a_enuSlot, TSBool a_bShow);
    static TSBool UpdateItemVisibility(eCEntity * a_pOwner, eCEntity * a_pItem, gESlot a_enuSlot);

private:
    eCTemplateEntityProxy m_Template;
    eCEntityProxy         m_Item;
    gESlot                m_enuSlot = gESlot_None;
};

class GAME_EXPORT gCInventoryStack : public gCInventorySlot
{
    TS_DECLARE_PROPERTYOBJECT(gCInventoryStack, gCInventorySlot)

public:
    static constexpr TSU32 ms_u32MaxCounter  = 0x1FFFFF;
    static constexpr TSU32 ms_u32NoRuntimeID = 0xFFFFFFFF;

public:
    // A new stack as PostInitializeProperties (which the class registry's
    // factory runs) leaves it: Amount 1, QuickSlot -1, type Normal, the
    // other properties at their empty values.
    gCInventoryStack();
    gCInventoryStack(gCInventoryStack const & a_Source);
    gCInventoryStack & operator=(gCInventoryStack const & a_Source);
    ~gCInventoryStack() override;

public:
    void     Destroy() override;
    bEResult PostInitializeProperties() override;

public:
    TSI32 const &                            GetQuickSlot() const { return m_iQuickSlot; }
    TSI32 &                                  AccessQuickSlot() { return m_iQuickSlot; }
    void                                     SetQuickSlot(TSI32 const & a_iQuickSlot);
    bTPropertyContainer<gEStackType> const & GetType() const { return m_enuType; }
    bTPropertyContainer<gEStackType> &       AccessType() { return m_enuType; }
    void                                     SetType(bTPropertyContainer<gEStackType> const & a_enuType);
    bTPropertyContainer<gEEquipSlot> const & GetEquipSlot() const { return m_enuEquipSlot; }
    bTPropertyContainer<gEEquipSlot> &       AccessEquipSlot() { return m_enuEquipSlot; }
    void                                     SetEquipSlot(bTPropertyContainer<gEEquipSlot> const & a_enuEquipSlot);
    using gCInventorySlot::GetEquipSlot;

    TSI32 GetAmount() const;
    void  SetAmount(TSI32 const & a_iAmount);
    TSI32 GetSelectLimit() const;
    void  SetSelectLimit(TSI32 const & a_iLimit);
    TSI32 GetSelection() const;
    void  SetSelection(TSI32 const & a_iSelection);
    TSI32 GetSelectRemain() const { return GetSelectLimit() - GetSelection(); }
    void  SetMinSelectLimit();
    void  SetMaxSelectLimit();
    void  SetMinSelection();
    void  SetMaxSelection();

    TSBool IsEmpty() const { return GetAmount() == 0; }
    TSBool IsDisposable() const { return !IsLinked(); }
    TSBool IsMergable() const { return !IsLinked(); }
    TSBool MustSplitBeforeLinking(gESlot a_enuSlot, eCEntity * a_pOwner) const;
    // Assigned from the shared counter on first use.
    TSU32  GetRuntimeID();
    TSBool Split(TSI32 a_iAmount, gCInventoryStack & a_Out);
    // Moves the other stack's items into this one, as many as fit under
    // the counter's cap (the rest stays there); false, and nothing moves,
    // when the two cannot merge (CanMerge).
    TSBool Merge(gCInventoryStack & a_Other);
    TSBool CanMerge(gCInventoryStack const & a_Other) const;

    TSBool IsEquipped() const;
    TSBool IsEquippedToSlot(gEEquipSlot a_enuEquipSlot) const;
    TSBool IsEquippedInPrimary() const;
    TSBool IsEquippedInAlternative() const;

    // Places the stack's item in the world beside the owner: the held
    // entity, or a new world form; null when nothing could be placed (the
    // stack then keeps its items).
    eCEntity * Drop(eCEntity * a_pOwner);

    TSI32 GetItemGoldValue() const;
    TSI32 GetStackGoldValue() const;

    // The display order: category, sort value, use-type key (higher
    // first), damage (higher first), then the localised names.
    TSI32 Compare(gCInventoryStack const & a_Other) const;
    // The use-type key of that order, for a sort that reads each stack's
    // leading keys once and leaves only their ties to Compare.
    static TSI32 GetUseTypeSortKey(gEItemUseType a_enuUseType);
    // The keys of that order after the use type's, read once for a sort
    // that compares one stack many times: CompareSortTails orders two of
    // them as Compare orders their stacks when the leading keys tie.
    // The description is looked up only when two focus names tie, which
    // few do: the tail keeps the template's name for it.
    struct GAME_EXPORT SSortTail
    {
        TSI32           m_iDamage = 0;
        bCUnicodeString m_strFocus;
        bCString        m_strName;

        bCUnicodeString const & GetDescription() const;

    private:
        mutable bool            m_bHasDescription = false;
        mutable bCUnicodeString m_strDescription;
    };
    SSortTail    GetSortTail() const;
    static TSI32 CompareSortTails(SSortTail const & a_Left, SSortTail const & a_Right);

    // The identifier the next stack that asks gets; tests reset it.
    static TSU32 & AccessNextRuntimeID();

    // An identifier of this stack that nothing streams and that asking
    // never changes (unlike GetRuntimeID): inventory operations that call
    // scripts or listeners find their stack again by it. Copies and moves
    // carry it; an inventory renews it for every stack it takes in.
    TSU32 GetSerial() const { return m_u32Serial; }
    void  RenewSerial();

protected:
    TSI32 CompareFocusName(gCInventoryStack const & a_Other) const;

private:
    // The counters as the property system sees them: stored as "int", the
    // amount with its declared default 1.
    bTPropertyInt<1> GetAmountValue() const { return GetAmount(); }
    void             SetAmountValue(bTPropertyInt<1> const & a_Value) { SetAmount(a_Value.GetValue()); }
    bTPropertyInt<0> GetSelectionValue() const { return GetSelection(); }
    void             SetSelectionValue(bTPropertyInt<0> const & a_Value) { SetSelection(a_Value.GetValue()); }
    bTPropertyInt<0> GetSelectLimitValue() const { return GetSelectLimit(); }
    void             SetSelectLimitValue(bTPropertyInt<0> const & a_Value) { SetSelectLimit(a_Value.GetValue()); }

    static TSU32 TakeSerial();
    void         SetCounter(TSI32 a_iShift, TSI32 a_iValue);
    TSU32        GetCounter(TSI32 a_iShift) const;

    TSI32                            m_iQuickSlot = 0;
    bTPropertyContainer<gEStackType> m_enuType;
    bTPropertyContainer<gEEquipSlot> m_enuEquipSlot;
    TSU32                            m_u32RuntimeID = ms_u32NoRuntimeID;
    TSU64                            m_u64Counters  = 1; // Amount 1
    TSU32                            m_u32Serial    = 0;
};

#endif
