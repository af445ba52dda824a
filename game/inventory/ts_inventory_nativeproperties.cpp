// The inventory's editor view (its native properties, never streamed):
//   0 "Items", 1 "TradeItems", 2 "HiddenItems" ("Stacks"): the stacks of one
//     type as a list, "Stacks[%i]", elements "Element %02i" whose text is the
//     template's text form, ";" and the amount; an element set from text
//     takes the template before the first ";" and the amount after it ("%d",
//     1 when missing); adding an element appends a stack of the list's type;
//   4 "Head", 6 "Body", 7 "Helmet" ("DefaultSlots"): the default item's
//     template reference, set through SetDefaultItem;
//   3 and 5: empty converters.

#include <cstdio>

#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "game/inventory/ts_inventory_ps.h"

namespace
{
    // Both the stack elements and the default slots convert templates through this one type, so a
    // template reads the same in either place.
    typedef bTPropertyTypeConverter<eCTemplateEntityProxy> CInventoryTemplateText;

    // A text value read and written through a view of the inventory.
    template <typename ACCESS>
    class CInventoryNativeText : public bTPropertyConverter<bCString, bTPropertyTypeConverter<bCString>>
    {
    public:
        // The view is copied, but it holds a raw inventory pointer, so the converter must not
        // outlive the inventory. Category and description are kept as bare pointers too and need
        // storage that lasts, such as the string literals passed in this code.
        CInventoryNativeText(ACCESS const & a_Access, bCString const & a_strName, char const * a_pcCategory,
                             char const * a_pcDescription)
            : m_Access(a_Access), m_strName(a_strName), m_pcCategory(a_pcCategory), m_pcDescription(a_pcDescription)
        {
        }
        bCString GetPropertyName() const override { return m_strName; }
        void     GetPropertyCategory(bCString & a_strCategory) const override { a_strCategory = m_pcCategory; }
        void     GetPropertyDescription(bCString & a_strText) const override { a_strText = m_pcDescription; }
        // Writability is a compile-time constant of the view: elements and default slots can be
        // written, the lists cannot.
        TSBool   IsReadOnly() const override { return !ACCESS::ms_bWritable; }
        TSBool   IsPatchable() const override { return TSFalse; }
        TSBool   SetValueFromString(bCString const & a_strText) override
        {
            return ACCESS::ms_bWritable && m_Access.Set(a_strText);
        }
        // The result points to a buffer in this converter that is refilled from the inventory on
        // each call. Writing through the pointer does not reach the inventory; SetTypedValue does.
        bCString * AccessTypedValue() override
        {
            m_strValue = m_Access.Get();
            return &m_strValue;
        }
        // The view's result is dropped here; a caller that must know whether the text was accepted
        // uses SetValueFromString.
        void   SetTypedValue(bCString const & a_strText) override { m_Access.Set(a_strText); }
        TSBool IsValueEqual(bCPropertyConverter & a_Other) override
        {
            // The cast succeeds only for a converter over the same kind of view, so a list never
            // equals an element or a default slot.
            auto * pOther = dynamic_cast<CInventoryNativeText *>(&a_Other);
            return pOther && m_Access.IsEqual(pOther->m_Access);
        }
        TSI32                  GetChildCount() override { return m_Access.GetElementCount(); }
        bCPropertyConverterPtr GetChild(TSI32 a_iIndex) override { return m_Access.GetElement(a_iIndex); }
        TSBool AddElement(bCPropertyConverter * a_pOther) override { return m_Access.AddElement(a_pOther); }
        // Elements cannot be removed through this view, whatever its kind.
        TSBool RemoveElement(bCPropertyConverter *) override { return TSFalse; }

    private:
        ACCESS       m_Access;
        bCString     m_strName;
        char const * m_pcCategory;
        char const * m_pcDescription;
        bCString     m_strValue;
    };

    // The k-th stack of a type, or (past the end) a shared default stack.
    class CInventoryElementAccess
    {
    public:
        static constexpr bool ms_bWritable = true;
        CInventoryElementAccess(gCInventory_PS * a_pInventory, gEStackType a_enuType, TSI32 a_iElement)
            : m_pInventory(a_pInventory), m_enuType(a_enuType), m_iElement(a_iElement)
        {
        }
        // Searches anew on each call, so the view stands for a position among the stacks of its
        // type, not for a fixed stack. The result is never null, which lets the callers use it
        // unchecked.
        gCInventoryStack * Stack() const
        {
            // k advances only on a stack of the right type, because && stops before k++ otherwise.
            // With types Normal, Trade, Normal and element 1 of Normal, k becomes 1 at i = 0, i =
            // 1 is skipped, and i = 2 is returned.
            for (TSI32 i = 0, k = 0; i < m_pInventory->GetStackCount(); ++i)
                if (m_pInventory->GetStack(i)->GetType() == m_enuType && k++ == m_iElement)
                    return m_pInventory->GetStack(i);
            static gCInventoryStack * s_pDefault = new gCInventoryStack;
            return s_pDefault;
        }
        bCString Get() const
        {
            gCInventoryStack const * pStack = Stack();
            bCString                 strTemplate;
            CInventoryTemplateText::ValueToText(pStack->GetTemplate(), strTemplate);
            return strTemplate + ";" + bCString::GetFormattedString("%d", pStack->GetAmount());
        }
        TSBool Set(bCString const & a_strText) const
        {
            gCInventoryStack *    pStack = Stack();
            TSI32 const           iSplit = a_strText.Find(';');
            eCTemplateEntityProxy Template;
            // The template is converted before the stack is touched, so text that fails here
            // leaves both template and amount as they were. Without a ";" the whole text is the
            // template.
            if (!CInventoryTemplateText::TextToValue(iSplit < 0 ? a_strText : a_strText.Left(iSplit), Template))
                return TSFalse;
            TSI32 iAmount = 1;
            // The + 1 steps over the ";". After it, "5" gives 5 and "4;9" gives 4, while an empty
            // rest or "abc" converts nothing and falls back to 1.
            if (iSplit >= 0 && std::sscanf(a_strText.GetText() + iSplit + 1, "%d", &iAmount) != 1)
                iAmount = 1;
            pStack->SetTemplate(Template);
            pStack->SetAmount(iAmount);
            return TSTrue;
        }
        // The stack type is not compared, so an element of "Items" can equal one of "TradeItems".
        TSBool IsEqual(CInventoryElementAccess const & a_Other) const
        {
            return Stack()->GetTemplate() == a_Other.Stack()->GetTemplate() &&
                   Stack()->GetAmount() == a_Other.Stack()->GetAmount();
        }
        // Elements are leaves: they have no children and accept none.
        TSI32                  GetElementCount() const { return 0; }
        bCPropertyConverterPtr GetElement(TSI32) const { return bCPropertyConverterPtr(); }
        TSBool                 AddElement(bCPropertyConverter *) const { return TSFalse; }

    private:
        gCInventory_PS * m_pInventory;
        gEStackType      m_enuType;
        TSI32            m_iElement;
    };

    // The stacks of one type.
    class CInventoryListAccess
    {
    public:
        static constexpr bool ms_bWritable = false;
        CInventoryListAccess(gCInventory_PS * a_pInventory, gEStackType a_enuType)
            : m_pInventory(a_pInventory), m_enuType(a_enuType)
        {
        }
        // Three stacks of the type give "Stacks[3]". The contents show only through the child
        // elements.
        bCString Get() const { return bCString::GetFormattedString("Stacks[%i]", GetElementCount()); }
        TSBool   Set(bCString const &) const { return TSFalse; }
        TSBool   IsEqual(CInventoryListAccess const & a_Other) const
        {
            // The counts must agree before the loop, because an element index past the end of the
            // other list would be compared with the shared default stack.
            if (GetElementCount() != a_Other.GetElementCount())
                return TSFalse;
            // Comparison goes by position, so the same stacks in another order make the lists
            // unequal.
            for (TSI32 k = 0; k < GetElementCount(); ++k)
                if (!CInventoryElementAccess(m_pInventory, m_enuType, k)
                         .IsEqual(CInventoryElementAccess(a_Other.m_pInventory, a_Other.m_enuType, k)))
                    return TSFalse;
            return TSTrue;
        }
        // Filters by type in the same inventory order as CInventoryElementAccess::Stack(), so 0 to
        // count - 1 are exactly the element numbers that find a real stack.
        TSI32 GetElementCount() const
        {
            TSI32 iCount = 0;
            for (TSI32 i = 0; i < m_pInventory->GetStackCount(); ++i)
                if (m_pInventory->GetStack(i)->GetType() == m_enuType)
                    ++iCount;
            return iCount;
        }
        // The index is not checked: one past the end still gives a converter, showing the shared
        // default stack. Names count from zero with at least two digits, so index 3 is "Element
        // 03".
        bCPropertyConverterPtr GetElement(TSI32 a_iElement) const
        {
            return bCPropertyConverterPtr(new CInventoryNativeText<CInventoryElementAccess>(
                CInventoryElementAccess(m_pInventory, m_enuType, a_iElement),
                bCString::GetFormattedString("Element %02i", a_iElement), "", ""));
        }
        // A new stack of the list's type, from a template reference (then the
        // stacks are merged) or from the element text form.
        TSBool AddElement(bCPropertyConverter * a_pOther) const
        {
            if (!a_pOther)
                return TSFalse;
            gCInventoryStack Stack;
            Stack.PostInitializeProperties();
            // The type has to be set before the stack is appended, since the lists find their
            // elements by it.
            Stack.SetType(m_enuType);
            // A template reference is tried first; any other converter is taken by its text form
            // below.
            if (auto * pTemplate = bTPropertyConverterTyped<eCTemplateEntityProxy>::CastFrom(a_pOther))
            {
                if (eCTemplateEntityProxy const * pValue = pTemplate->AccessTypedValue())
                    Stack.SetTemplate(*pValue);
                m_pInventory->AddEditorStack(Stack);
                // Merging can follow at once here because the index of the new stack is not needed
                // again. The text branch below does need it, and does not merge.
                m_pInventory->MergeStacks();
                return TSTrue;
            }
            bCString strText;
            // The text is fetched before the stack is appended, so a source without a text form
            // leaves the inventory unchanged.
            if (!a_pOther->GetValueAsString(strText))
                return TSFalse;
            TSI32 const iIndex   = m_pInventory->AddEditorStack(Stack);
            // Turns the inventory index into an element number within the type. Starting at -1
            // makes the first match 0: if the new Normal stack lands at index 2 after a Normal and
            // a Trade stack, iElement goes 0, 0, 1, and element 1 is the new one.
            TSI32       iElement = -1;
            for (TSI32 i = 0; i <= iIndex; ++i)
                if (m_pInventory->GetStack(i)->GetType() == m_enuType)
                    ++iElement;
            // Reuses the element's own parser, so added text follows the same template and amount
            // rules as edited text.
            return CInventoryElementAccess(m_pInventory, m_enuType, iElement).Set(strText);
        }

    private:
        gCInventory_PS * m_pInventory;
        gEStackType      m_enuType;
    };

    // A default item's template reference.
    class CInventoryDefaultAccess
    {
    public:
        static constexpr bool ms_bWritable = true;
        CInventoryDefaultAccess(gCInventory_PS * a_pInventory, gESlot a_enuSlot)
            : m_pInventory(a_pInventory), m_enuSlot(a_enuSlot)
        {
        }
        bCString Get() const
        {
            bCString strText;
            CInventoryTemplateText::ValueToText(m_pInventory->GetDefaultSlot(m_enuSlot).GetTemplate(), strText);
            return strText;
        }
        TSBool Set(bCString const & a_strText) const
        {
            eCTemplateEntityProxy Template;
            // Text that does not convert leaves the default item as it is.
            if (!CInventoryTemplateText::TextToValue(a_strText, Template))
                return TSFalse;
            // The change goes through the inventory by the template's entity ID rather than into
            // the slot object directly.
            m_pInventory->SetDefaultItem(m_enuSlot, Template.GetEntityID());
            return TSTrue;
        }
        // The slot has to match as well as the template, so head and helmet views differ even with
        // the same template. The inventories may be different ones.
        TSBool IsEqual(CInventoryDefaultAccess const & a_Other) const
        {
            return m_enuSlot == a_Other.m_enuSlot && m_pInventory->GetDefaultSlot(m_enuSlot).GetTemplate() ==
                                                         a_Other.m_pInventory->GetDefaultSlot(m_enuSlot).GetTemplate();
        }
        TSI32                  GetElementCount() const { return 0; }
        bCPropertyConverterPtr GetElement(TSI32) const { return bCPropertyConverterPtr(); }
        TSBool                 AddElement(bCPropertyConverter *) const { return TSFalse; }

    private:
        gCInventory_PS * m_pInventory;
        gESlot           m_enuSlot;
    };
} // namespace

TSI32 gCInventory_PS::GetNativePropertyCount() const
{
    // One more than the highest index, 7. It includes 3 and 5, so a caller walking all the indices
    // must expect empty pointers among them.
    return 8;
}

// Builds a new converter on each call; nothing is cached, and the state lives in the inventory it
// points to.
bCPropertyConverterPtr gCInventory_PS::GetNativePropertyAt(TSI32 a_iIndex)
{
    typedef CInventoryNativeText<CInventoryListAccess>    CList;
    typedef CInventoryNativeText<CInventoryDefaultAccess> CDefault;
    switch (a_iIndex)
    {
    case 0:
        return bCPropertyConverterPtr(
            new CList(CInventoryListAccess(this, gEStackType_Normal), bCString("Items"), "Stacks", "Normal Items"));
    case 1:
        return bCPropertyConverterPtr(
            new CList(CInventoryListAccess(this, gEStackType_Trade), bCString("TradeItems"), "Stacks", "Trade Items"));
    case 2:
        return bCPropertyConverterPtr(new CList(CInventoryListAccess(this, gEStackType_Hidden), bCString("HiddenItems"),
                                                "Stacks", "Hidden Items"));
    case 4:
        return bCPropertyConverterPtr(new CDefault(CInventoryDefaultAccess(this, gESlot_Head), bCString("Head"),
                                                   "DefaultSlots", "Default head slot"));
    case 6:
        return bCPropertyConverterPtr(new CDefault(CInventoryDefaultAccess(this, gESlot_Body), bCString("Body"),
                                                   "DefaultSlots", "Default body slot"));
    case 7:
        return bCPropertyConverterPtr(new CDefault(CInventoryDefaultAccess(this, gESlot_Helmet), bCString("Helmet"),
                                                   "DefaultSlots", "Default helmet slot"));
    // Covers the gaps 3 and 5 as well as an index outside 0 to 7.
    default:
        return bCPropertyConverterPtr();
    }
}

// The stack must be appended before it is reported, because the report needs its index. The
// returned index counts stacks of every type, so AddElement converts it before use.
TSI32 gCInventory_PS::AddEditorStack(gCInventoryStack const & a_Stack)
{
    TSI32 const iIndex = AppendStack(a_Stack);
    ReportCreated(iIndex);
    return iIndex;
}
