/*
 * Implements one place on a usable object that can hold an item: it creates the item from a
 * template, puts it at a stored offset from the owner and lets it go again. Attaching first passes
 * the admission test, which refuses an occupied slot. The item reference is the only record of
 * occupancy. The text helpers and the property registration let offset and item be written as text
 * and read back.
 */
#include "game/interaction/ts_interactionslot.h"

#include <cstring>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_numbertext.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/propertysets/ts_naventityproxyconverter.h"
#include "game/world/ts_world.h"

namespace
{
    // The offset's text: its sixteen numbers.
    class gCInteractionSlotMatrixText
    {
    public:
        static constexpr bool ms_bHasTextForm = true;

        static void ValueToText(gCInteractionSlotOffset const & a_matValue, bCString & a_strText)
        {
            TSF32 arrNumbers[16];
            for (TSI32 i = 0; i < 16; ++i)
                arrNumbers[i] = a_matValue[i];
            g_NumbersToText(arrNumbers, 16, a_strText);
        }
        static TSBool TextToValue(bCString const & a_strText, gCInteractionSlotOffset & a_matValue)
        {
            // Parsed into a buffer first, so text that fails leaves the caller's matrix as it was.
            TSF32 arrNumbers[16];
            if (!g_TextToNumbers(a_strText, arrNumbers, 16))
                return TSFalse;
            for (TSI32 i = 0; i < 16; ++i)
                a_matValue[i] = arrNumbers[i];
            return TSTrue;
        }
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInteractionSlot, bCObjectBase)
{
    TS_PROPERTY_MEMBER_CONV(gCInteractionSlot, m_matOffset, gCInteractionSlotMatrixText, "Offset", "Slot",
                            "The local offset where the item should be positioned if it would be attached to",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCInteractionSlot, m_Item, gCNavEntityProxyConverter, "Item", "Slot", "The attached item",
                            bEPropertyType_Default, 0);
}

void gCInteractionSlotText::ValueToText(gCInteractionSlot const & a_Slot, bCString & a_strText)
{
    gCInteractionSlotMatrixText::ValueToText(a_Slot.m_matOffset, a_strText);
    bCString strItem;
    gCNavEntityProxyConverter::ValueToText(a_Slot.m_Item, strItem);
    if (!strItem.IsEmpty())
        a_strText += bCString("|") + strItem;
}

TSBool gCInteractionSlotText::TextToValue(bCString const & a_strText, gCInteractionSlot & a_Slot)
{
    // Without a bar the whole text is the offset and the item text is empty. With the bar at index
    // 40, the offset is the first 40 characters and the item text starts at 41.
    TSI32 const             iBar = a_strText.Find('|');
    bCString const          strOffset(a_strText.GetText(), iBar < 0 ? a_strText.GetLength() : iBar);
    bCString const          strItem(iBar < 0 ? "" : a_strText.GetText() + iBar + 1);
    // Both parts are parsed into locals and stored together, so a failure in either leaves the
    // slot unchanged.
    gCInteractionSlotOffset matOffset;
    eCEntityProxy           Item;
    if (!gCInteractionSlotMatrixText::TextToValue(strOffset, matOffset) ||
        !gCNavEntityProxyConverter::TextToValue(strItem, Item))
        return TSFalse;
    a_Slot.m_matOffset = matOffset;
    a_Slot.m_Item      = Item;
    return TSTrue;
}

gCInteractionSlot::gCInteractionSlot() = default;

// The copy refers to the source's item; no second entity is created for it.
gCInteractionSlot::gCInteractionSlot(gCInteractionSlot const & a_Source)
    : bCObjectBase(), m_matOffset(a_Source.m_matOffset), m_Item(a_Source.m_Item)
{
}

gCInteractionSlot & gCInteractionSlot::operator=(gCInteractionSlot const & a_Source)
{
    m_matOffset = a_Source.m_matOffset;
    m_Item      = a_Source.m_Item;
    return *this;
}

gCInteractionSlot::~gCInteractionSlot() = default;

TSBool gCInteractionSlot::IsFree() const
{
    return m_Item.GetEntity() == nullptr;
}

TSBool gCInteractionSlot::CanAttach(gCInteraction_PS * a_pOwner, eCTemplateEntity * a_pTemplate) const
{
    if (!IsFree() || !a_pOwner || a_pOwner->GetTemplateEntity() || !a_pTemplate)
        return TSFalse;
    return a_pTemplate->GetPropertySet(eEPropertySetType_Interaction) != nullptr;
}

eCEntity * gCInteractionSlot::Attach(gCInteraction_PS * a_pOwner, eCTemplateEntity * a_pTemplate)
{
    if (!CanAttach(a_pOwner, a_pTemplate))
        return nullptr;
    // World and owner geometry are checked before the item is created, so a failure here leaves no
    // stray entity behind.
    gCWorld *          pWorld = gCWorld::GetCurrentWorld();
    eCGeometryEntity * pOwner = a_pOwner->GetGeometryEntity();
    if (!pWorld || !pOwner)
        return nullptr;
    eCDynamicEntity * pItem = pWorld->CreateDynamicEntity();
    if (!pItem)
        return nullptr;
    pItem->CreateFromTemplate(*a_pTemplate);
    // The offset applies in the owner's frame.
    bCMatrix matWorld = pOwner->GetWorldMatrix();
    matWorld *= m_matOffset;
    pItem->SetToWorldMatrix(matWorld);
    pItem->MoveToWorldNode(pOwner);
    // Stored last; from here on the slot counts as occupied. The member is set directly, so the
    // change notifications of SetItem are not sent.
    m_Item.SetEntity(pItem);
    return pItem;
}

TSBool gCInteractionSlot::Detach(gCInteraction_PS * a_pOwner, eCEntity * a_pEntity)
{
    eCEntity * pItem = m_Item.GetEntity();
    // Null stands for whatever the slot holds. An empty slot, or an entity other than the held
    // one, gives false and changes nothing.
    if (!a_pEntity)
        a_pEntity = pItem;
    if (!a_pEntity || a_pEntity != pItem)
        return TSFalse;
    m_Item.Clear();
    eCGeometryEntity * pGeometry = a_pEntity->QueryGeometryEntity();
    eCEntity const *   pOwner    = a_pOwner ? a_pOwner->GetEntity() : nullptr;
    // The item moves to the root only while it is still a child of the owner. If it has another
    // parent by now, or no owner was given, it stays where it is and the call still succeeds. The
    // entity is not destroyed here.
    if (pGeometry && pOwner && pGeometry->GetParent() == pOwner)
        if (eCNode * pRoot = pGeometry->GetRoot())
            pGeometry->MoveToWorldNode(pRoot->QueryGeometryEntity());
    return TSTrue;
}

TSBool gCInteractionSlot::operator==(gCInteractionSlot const & a_Other) const
{
    // The offset is compared bit for bit, with no tolerance, so 0.0 and -0.0 count as different.
    return std::memcmp(&m_matOffset, &a_Other.m_matOffset, sizeof(bCMatrix)) == 0 && m_Item == a_Other.m_Item;
}

void gCInteractionSlot::SetOffset(bCMatrix const & a_matValue)
{
    // The name must be the one the property is registered under. The member changes between the
    // enter and exit calls, so the new value is in place when the exit call runs.
    NotifyPropertyValueChangedEnterEx("Offset", TSFalse);
    m_matOffset = a_matValue;
    NotifyPropertyValueChangedExitEx("Offset", TSFalse);
}

void gCInteractionSlot::SetItem(eCEntityProxy const & a_Value)
{
    NotifyPropertyValueChangedEnterEx("Item", TSFalse);
    m_Item = a_Value;
    NotifyPropertyValueChangedExitEx("Item", TSFalse);
}
