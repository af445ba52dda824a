#ifndef TS_INTERACTIONSLOT_H_INCLUDED
#define TS_INTERACTIONSLOT_H_INCLUDED

// gCInteractionSlot: a place on an interactive object where an item can be
// attached: "Offset", a matrix relative to the object's entity (identity
// when new), and "Item", the entity made and attached through this slot.
// Both of category "Slot", neither read-only nor patchable. Held by value
// in the component's "Slots"; streams through its properties alone.
//
// Attach makes a dynamic entity from a template in the current world,
// places it at the owner's world matrix with the offset applied in the
// owner's frame and hangs it under the owner's entity; Detach forgets the
// item and hangs it under its tree's root when it still hangs under the
// owner (an item moved elsewhere stays where it is). The slot never
// destroys its item.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game_export.h"

class eCEntity;
class eCTemplateEntity;
class gCInteraction_PS;

// The slot's offset: a matrix whose reset (binding, a new slot) is the
// identity. Stored as "class bCMatrix".
class gCInteractionSlotOffset : public bCMatrix
{
public:
    gCInteractionSlotOffset() { SetIdentity(); }
    gCInteractionSlotOffset(bCMatrix const & a_matSource) : bCMatrix(a_matSource) {}
    void Clear() { SetIdentity(); }
};
TS_DECLARE_PROPERTY_TYPENAME(gCInteractionSlotOffset, "class bCMatrix")

class GAME_EXPORT gCInteractionSlot : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(gCInteractionSlot, bCObjectBase)

public:
    gCInteractionSlot();
    gCInteractionSlot(gCInteractionSlot const & a_Source);
    gCInteractionSlot & operator=(gCInteractionSlot const & a_Source);
    ~gCInteractionSlot() override;

public:
    // "Item" names no existing entity.
    TSBool IsFree() const;
    // Free, the owner placed (not on a template), and a template that has an
    // interaction component.
    TSBool     CanAttach(gCInteraction_PS * a_pOwner, eCTemplateEntity * a_pTemplate) const;
    eCEntity * Attach(gCInteraction_PS * a_pOwner, eCTemplateEntity * a_pTemplate);
    // Null takes the slot's own item; false for an empty slot or another
    // entity.
    TSBool Detach(gCInteraction_PS * a_pOwner, eCEntity * a_pEntity);
    // The whole stored representation, bit for bit.
    TSBool operator==(gCInteractionSlot const & a_Other) const;

public:
    bCMatrix const &      GetOffset() const { return m_matOffset; }
    bCMatrix &            AccessOffset() { return m_matOffset; }
    void                  SetOffset(bCMatrix const & a_matValue);
    eCEntityProxy const & GetItem() const { return m_Item; }
    eCEntityProxy &       AccessItem() { return m_Item; }
    void                  SetItem(eCEntityProxy const & a_Value);

private:
    friend class gCInteractionSlotText;
    gCInteractionSlotOffset m_matOffset;
    eCEntityProxy           m_Item;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCInteractionSlot)

// The text of a slot in the editor and the XML form: the offset's sixteen
// numbers, then "|" and the item's identifier when it has one.
class GAME_EXPORT gCInteractionSlotText
{
public:
    static constexpr bool ms_bHasTextForm = true;
    static void           ValueToText(gCInteractionSlot const & a_Slot, bCString & a_strText);
    static TSBool         TextToValue(bCString const & a_strText, gCInteractionSlot & a_Slot);
};

// The "Slots" property: its items have the text above, the list none.
class gCInteractionSlotListText
{
public:
    typedef gCInteractionSlotText bCElementConverter;
    static void   ValueToText(bTObjArray<gCInteractionSlot> const &, bCString & a_strText) { a_strText.Clear(); }
    static TSBool TextToValue(bCString const &, bTObjArray<gCInteractionSlot> &) { return TSFalse; }
};

#endif
