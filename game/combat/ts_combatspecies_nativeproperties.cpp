// The species' editor view (its native properties, never streamed): one
// entry per style ("%02i: Style", group "Styles"), move ("%02i: Move",
// "Moves") and fight AI ("%02i: FightAI", "FightAIs"), numbered from 1, each
// showing the element's name and its properties; then three "New:" entries
// that show no text and, given the name of a choice, add a new element of
// that class. An element entry set from text renames the element. A "New:"
// entry of styles or moves also takes an element another view hands it
// (moving it into this species) and gives one back (taking it out).

#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "game/combat/ts_combatai.h"
#include "game/combat/ts_combatmove.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatstyle.h"

namespace
{
    // The order is shared by three places: the rows of g_arrCombatSpeciesLists, the counts in
    // GetNativePropertyAt, and that method's casts from a plain number to this enum. Moving or
    // inserting a value means changing all three together, or entries get the texts and elements
    // of another list.
    enum ECombatSpeciesList : TSI32
    {
        ECombatSpeciesList_Styles = 0,
        ECombatSpeciesList_Moves,
        ECombatSpeciesList_FightAIs
    };

    // The texts of one list. The category comes from the same row for elements and for the "New:"
    // entry, so both stand in one group; the description and the value type depend on which of the
    // two the entry is.
    struct SCombatSpeciesListText
    {
        char const * m_pcSuffix; // after the element's two-digit number
        char const * m_pcGroup;
        char const * m_pcElement;
        char const * m_pcNew;
        char const * m_pcNewType; // the value type of the "New:" entry
    };
    // Indexed directly by ECombatSpeciesList with no range check, so it needs one row per value,
    // in the order of the enum.
    SCombatSpeciesListText const g_arrCombatSpeciesLists[] = {
        {": Style", "Styles", "A combat style of this combat species", "Insert a new combat style",
         "struct gSNewCombatStyleProperty"},
        {": Move", "Moves", "A combat move of this combat species", "Insert a new combat move",
         "struct gSNewCombatMoveProperty"},
        {": FightAI", "FightAIs", "A combat AI of this combat species", "Insert a new fight AI",
         "struct gSNewCombatAIProperty"},
    };

    // The base class of a list serves twice: it selects the classes a "New:" entry can make, and
    // it is the type test an object has to pass before the entry casts it to a style or a move.
    bCPropertyObjectTypeBase const & CombatListBase(ECombatSpeciesList a_enuList)
    {
        switch (a_enuList)
        {
        case ECombatSpeciesList_Styles:
            return gCCombatStyle::GetThisType();
        case ECombatSpeciesList_Moves:
            return gCCombatMove::GetThisType();
        default:
            return gCCombatAI::GetThisType();
        }
    }

    // One entry of the view: an element of a list, or (without an index)
    // the list's "New:" entry.
    class CCombatSpeciesEntry : public bTPropertyConverter<bCString, bTPropertyTypeConverter<bCString>>
    {
    public:
        // The species is kept as a plain pointer and no reference is taken here, so an entry must
        // not outlive it. The element is kept as an index and looked up again on each use: after a
        // removal in front of it, the same entry shows the element that moved up. An index of -1
        // marks the "New:" entry.
        CCombatSpeciesEntry(gCCombatSpecies * a_pSpecies, ECombatSpeciesList a_enuList, TSI32 a_iElement)
            : m_pSpecies(a_pSpecies), m_enuList(a_enuList), m_iElement(a_iElement)
        {
        }

        bCString GetPropertyName() const override
        {
            if (m_iElement < 0)
                return bCString("New:");
            // The stored index counts from 0 and the label from 1: index 0 of the styles gives
            // "01: Style", index 11 gives "12: Style". The two digits are a minimum, so index 99
            // gives "100: Style".
            return bCString::GetFormattedString("%02i%s", m_iElement + 1,
                                                g_arrCombatSpeciesLists[m_enuList].m_pcSuffix);
        }
        void GetPropertyCategory(bCString & a_strCategory) const override
        {
            a_strCategory = g_arrCombatSpeciesLists[m_enuList].m_pcGroup;
        }
        void GetPropertyDescription(bCString & a_strText) const override
        {
            SCombatSpeciesListText const & Text = g_arrCombatSpeciesLists[m_enuList];
            a_strText                           = m_iElement < 0 ? Text.m_pcNew : Text.m_pcElement;
        }
        // A "New:" entry holds the species a new element joins, shown as no
        // text; an element entry the element's name.
        bCString GetValueTypeName() const override
        {
            if (m_iElement < 0)
                return bCString(g_arrCombatSpeciesLists[m_enuList].m_pcNewType);
            return bTPropertyConverter::GetValueTypeName();
        }
        TSBool IsReadOnly() const override { return TSFalse; }
        TSBool IsPatchable() const override { return TSFalse; }

        TSBool SetValueFromString(bCString const & a_strText) override
        {
            // The same call means two things. On an element entry the text becomes the element's
            // name, and the call fails when the index no longer reaches an element; on a "New:"
            // entry the text is a class choice and the call can lengthen the list.
            if (m_iElement >= 0)
            {
                gCCombatObject * pElement = Element();
                if (!pElement)
                    return TSFalse;
                pElement->SetName(a_strText);
                return TSTrue;
            }
            return m_pSpecies->AddNewElement(CombatListBase(m_enuList), a_strText);
        }
        bCString * AccessTypedValue() override
        {
            // The result points at a copy held by the entry, which the next call overwrites.
            // Writing through the pointer does not rename the element; that goes through
            // SetTypedValue. A "New:" entry finds no element at index -1 and so yields empty text.
            gCCombatObject * pElement = Element();
            m_strText                 = pElement ? pElement->GetName() : bCString();
            return &m_strText;
        }
        // The success flag of SetValueFromString is dropped here; a caller that must know whether
        // a choice was accepted has to call that method itself.
        void   SetTypedValue(bCString const & a_strText) override { SetValueFromString(a_strText); }
        // Two entries are equal when they stand for the same place in the same species, whatever
        // text they show. An entry of another converter class fails the cast and counts as
        // unequal.
        TSBool IsValueEqual(bCPropertyConverter & a_Other) override
        {
            auto * pOther = dynamic_cast<CCombatSpeciesEntry *>(&a_Other);
            return pOther && pOther->m_pSpecies == m_pSpecies && pOther->m_enuList == m_enuList &&
                   pOther->m_iElement == m_iElement;
        }
        bCObjectBase *         GetValueObject() override { return Element(); }
        TSI32                  GetChildCount() override { return GetObjectChildCount(Element()); }
        bCPropertyConverterPtr GetChild(TSI32 a_iIndex) override { return GetObjectChild(Element(), a_iIndex); }
        TSBool                 AddElement(bCPropertyConverter * a_pOther) override
        {
            // MovableElement has already refused element entries and the fight AI list and has
            // tested the class. That is why the else branch can mean moves and why both static
            // casts hold.
            bCObjectBase * pObject = MovableElement(a_pOther);
            if (!pObject)
                return TSFalse;
            if (m_enuList == ECombatSpeciesList_Styles)
                m_pSpecies->AddStyle(static_cast<gCCombatStyle *>(pObject));
            else
                m_pSpecies->AddMove(static_cast<gCCombatMove *>(pObject));
            return TSTrue;
        }
        TSBool RemoveElement(bCPropertyConverter * a_pOther) override
        {
            // The same filter as for adding, so a fight AI or an object of the wrong class is
            // refused before the species is asked to remove it.
            bCObjectBase * pObject = MovableElement(a_pOther);
            if (!pObject)
                return TSFalse;
            if (m_enuList == ECombatSpeciesList_Styles)
                m_pSpecies->RemoveStyle(static_cast<gCCombatStyle *>(pObject));
            else
                m_pSpecies->RemoveMove(static_cast<gCCombatMove *>(pObject));
            return TSTrue;
        }

    private:
        // Relies on the species' getters answering null outside their lists: -1 from a "New:"
        // entry and an index made stale by a removal both end as null, which callers have to
        // expect.
        gCCombatObject * Element() const
        {
            switch (m_enuList)
            {
            case ECombatSpeciesList_Styles:
                return m_pSpecies->GetStyleAt(m_iElement);
            case ECombatSpeciesList_Moves:
                return m_pSpecies->GetMoveAt(m_iElement);
            default:
                return m_pSpecies->GetFightAIAt(m_iElement);
            }
        }
        // A style or move handed to the styles' or moves' "New:" entry.
        bCObjectBase * MovableElement(bCPropertyConverter * a_pOther) const
        {
            if (m_iElement >= 0 || m_enuList == ECombatSpeciesList_FightAIs || !a_pOther)
                return nullptr;
            bCObjectBase * pObject = a_pOther->GetValueObject();
            return pObject && pObject->IsKindOf(&CombatListBase(m_enuList)) ? pObject : nullptr;
        }

        gCCombatSpecies *  m_pSpecies;
        ECombatSpeciesList m_enuList;
        TSI32              m_iElement;
        bCString           m_strText;
    };
} // namespace

TSI32 gCCombatSpecies::GetNativePropertyCount() const
{
    // The 3 stands for the "New:" entries, one per list, which exist even when the lists are
    // empty.
    return GetStyleCount() + GetMoveCount() + GetFightAICount() + 3;
}

bCPropertyConverterPtr gCCombatSpecies::GetNativePropertyAt(TSI32 a_iIndex)
{
    if (a_iIndex < 0 || a_iIndex >= GetNativePropertyCount())
        return bCPropertyConverterPtr();
    TSI32 const arrCounts[] = {GetStyleCount(), GetMoveCount(), GetFightAICount()};
    // Walks the lists in order and takes each list's count off the index until it falls inside
    // one. With 2 styles, 3 moves and 1 fight AI, index 4 passes the styles as 2 and lands on the
    // third move, "03: Move".
    for (TSI32 iList = 0; iList < 3; ++iList)
    {
        if (a_iIndex < arrCounts[iList])
            return bCPropertyConverterPtr(
                new CCombatSpeciesEntry(this, static_cast<ECombatSpeciesList>(iList), a_iIndex));
        a_iIndex -= arrCounts[iList];
    }
    // What is left after all three counts is 0, 1 or 2 and names the list itself. With the same 2,
    // 3 and 1 elements, index 7 leaves 1, the "New:" entry of the moves.
    return bCPropertyConverterPtr(new CCombatSpeciesEntry(this, static_cast<ECombatSpeciesList>(a_iIndex), -1));
}

void gCCombatSpecies::GetNewElementChoices(bCPropertyObjectTypeBase const & a_Base, bTObjArray<bCString> & a_arrChoices)
{
    a_arrChoices.RemoveAll();
    bCString const & strBase = a_Base.GetClassName();
    for (bCPropertyObjectTypeBase const * pType = bCPropertyObjectTypeBase::GetListHead(); pType;
         pType                                  = pType->GetListNext())
    {
        if (!pType->IsDerivedFrom(&a_Base))
            continue;
        bCString const & strClass = pType->GetClassName();
        // The length has to be strictly greater, so that cutting off the base name cannot leave an
        // empty choice. "gCCombatStyleRanged" starts with the 13 letters of "gCCombatStyle" and
        // becomes "Ranged".
        if (strClass.GetLength() > strBase.GetLength() && strClass.Left(strBase.GetLength()) == strBase)
            a_arrChoices.Add(strClass.Mid(strBase.GetLength()));
        else
            a_arrChoices.Add(strClass);
    }
}

TSBool gCCombatSpecies::AddNewElement(bCPropertyObjectTypeBase const & a_Base, bCString const & a_strChoice)
{
    bTObjArray<bCString> arrChoices;
    GetNewElementChoices(a_Base, arrChoices);
    // Points into arrChoices, so that array must stay unchanged until the class name has been
    // built.
    bCString const * pChoice = nullptr;
    for (TSI32 i = 0; i < arrChoices.GetCount(); ++i)
        if (arrChoices[i].CompareNoCaseFast(a_strChoice))
            pChoice = &arrChoices[i];
    if (!pChoice)
        return TSFalse;
    // Built from the spelling of the registered choice and not from the text typed in, so "melee"
    // still asks for "gCCombatStyleMelee".
    bCString const strClass = a_Base.GetClassName() + *pChoice;
    bCObjectBase * pObject  = bCPropertyObjectTypeBase::QueryNewObject(strClass.GetText());
    if (!pObject)
        return TSFalse;
    // The object was made by name alone, so its class is tested before the cast below. On a
    // mismatch it has not been handed to anyone yet and is discarded here.
    if (!pObject->IsKindOf(&a_Base))
    {
        bCObjectBase::DiscardObject(pObject);
        return TSFalse;
    }
    // The new object's reference passes to AdoptElement, which lists or releases it; releasing it
    // here as well would be one release too many.
    AdoptElement(static_cast<gCCombatObject *>(pObject));
    return TSTrue;
}
