/*
 * Keeps the styles, moves and fight AIs of one species in three reference-counted lists and stores
 * them in binary and XML form. Elements that are read or cloned pass through AdoptElement, which
 * picks the list by class and hands the reference over to it. Styles and moves also point back to
 * the species that owns them, and adding one here takes it away from its former owner; fight AIs
 * have no such link. The species' own properties hold moves by name, and these names are looked up
 * in the move list at the time of use.
 */
#include "game/combat/ts_combatspecies.h"

#include <algorithm>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "game/combat/ts_combatai.h"
#include "game/combat/ts_combatmove.h"
#include "game/combat/ts_combatstyle.h"

// A property added here also needs a line in operator=, which copies the members one by one.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatSpecies, eCDocObject)
{
    TS_PROPERTY_MEMBER_CONV(gCCombatSpecies, m_fHitSufferRadius, bCPropertyTypeConverterUnit, "HitSufferRadius",
                            "Species", "The radius of this species where a hit doese damage", bEPropertyType_Default,
                            0);
    TS_PROPERTY_MEMBER_CONV(gCCombatSpecies, m_fMeleeDistanceRadius, bCPropertyTypeConverterUnit, "MeleeDistanceRadius",
                            "Species", "The radius of this species for melee moves", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatSpecies, m_bCanStrafe, "CanStrafe", "Species",
                       "Determines wheather this species can strafe or not", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatSpecies, m_LeftFistItem, "LeftFistItem", "Species",
                       "Defines the left fist item for this species", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatSpecies, m_RightFistItem, "RightFistItem", "Species",
                       "Defines the right fist item for this species", bEPropertyType_Default, 0);
    // This and the following strings hold names of moves, not pointers, so they can be loaded
    // before the moves exist. A name that no move bears shows up as null from GetMove.
    TS_PROPERTY_MEMBER(gCCombatSpecies, m_strStumble, "Stumble", "Moves", "The stumble move of this species",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatSpecies, m_strStumbleLight, "StumbleLight", "Moves", "The stumble move of this species",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatSpecies, m_strStumbleHeavy, "StumbleHeavy", "Moves", "The stumble move of this species",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatSpecies, m_strStumbleOverlay, "StumbleOverlay", "Moves",
                       "The stumble move of this species", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatSpecies, m_strStumbleOverlayLight, "StumbleOverlayLight", "Moves",
                       "The stumble move of this species", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatSpecies, m_strStumbleOverlayHeavy, "StumbleOverlayHeavy", "Moves",
                       "The stumble move of this species", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatSpecies, m_strStumbleBack, "StumbleBack", "Moves", "The stumble move of this species",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatSpecies, m_strStumbleDown, "StumbleDown", "Moves", "The stumble move of this species",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatSpecies, m_strStumbleDownBack, "StumbleDownBack", "Moves",
                       "The stumble move of this species", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatSpecies, m_strStumbleDead, "StumbleDead", "Moves", "The stumble move of this species",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatSpecies, m_strStumbleDeadBack, "StumbleDeadBack", "Moves",
                       "The stumble move of this species", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatSpecies, m_strJumpBack, "JumpBack", "Moves", "The jump back move",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatSpecies, m_strStrafeLeft, "StrafeLeft", "Moves", "The left strafe move",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatSpecies, m_strStrafeRight, "StrafeRight", "Moves", "The right strafe move",
                       bEPropertyType_Default, 0);
}

namespace
{
    constexpr TSU16 g_u16SpeciesVersion = 1;
    // The least bytes a stored list entry takes (an absent object record).
    constexpr TSI64 g_iLeastSpeciesEntry = 3;

    // Gives null for an index outside the list, -1 included. The lookups by name rely on this and
    // pass the result of a failed search straight in.
    template <typename T> T * ElementAt(std::vector<T *> const & a_arrList, TSI32 a_iIndex)
    {
        if (a_iIndex < 0 || static_cast<std::size_t>(a_iIndex) >= a_arrList.size())
            return nullptr;
        return a_arrList[static_cast<std::size_t>(a_iIndex)];
    }

    // Compares without regard to case and returns the first match, or -1. Of two elements with the
    // same name the later one can't be reached by name, just by index or pointer.
    template <typename T> TSI32 IndexByName(std::vector<T *> const & a_arrList, bCString const & a_strName)
    {
        for (std::size_t i = 0; i < a_arrList.size(); ++i)
            if (a_arrList[i]->GetName().CompareNoCaseFast(a_strName))
                return static_cast<TSI32>(i);
        return -1;
    }

    template <typename T> TSI32 IndexByPointer(std::vector<T *> const & a_arrList, T const * a_pElement)
    {
        // Runs from the last element to the first: with three elements i is 2, 1, 0, and the test
        // before the decrement ends the loop without the unsigned index wrapping. For an element
        // listed twice the last entry is the one found, and so the one removed.
        for (std::size_t i = a_arrList.size(); i-- > 0;)
            if (a_arrList[i] == a_pElement)
                return static_cast<TSI32>(i);
        return -1;
    }

    template <typename T> void WriteSpeciesList(bCOStream & a_Stream, std::vector<T *> const & a_arrList)
    {
        // The count goes ahead of the records as 32 bits; OnRead takes it back in the same width.
        a_Stream.Write(static_cast<TSU32>(a_arrList.size()));
        for (T * pElement : a_arrList)
            bCPropertyObjectTypeBase::WriteObject(a_Stream, pElement);
    }

    template <typename T>
    void SerializeSpeciesList(bCXMLParserNode * a_pRoot, std::vector<T *> const & a_arrList, char const * a_pcPrefix)
    {
        for (T * pElement : a_arrList)
        {
            // The child has to hang under the root before it is serialized, because
            // gCCombatObject::Serialize looks for the template among the children of its parent.
            // List order matters for the same reason: an element is reduced against a template
            // that was written before it.
            bCXMLParserNode * pChild = a_pRoot->InsertChild();
            if (!pChild)
                return;
            // A move named "Slash" gets the tag "M_Slash". The tag doesn't decide the kind on
            // reading; OnDeserialize goes by the ClassName attribute.
            pChild->SetTag(bCString(a_pcPrefix) + pElement->GetName());
            pElement->Serialize(pChild);
        }
    }

    // A new object of the named class when it is derived from the base (or
    // is it); nothing else is made.
    bCObjectBase * NewCombatElement(bCString const & a_strClassName, bCPropertyObjectTypeBase const & a_Base)
    {
        bCPropertyObjectTypeBase * pType = bCPropertyObjectTypeBase::FromName(a_strClassName.GetText());
        // The class name comes from the file, so it may be unknown or name a class of another
        // family. The callers cast the result to the base without a further check, which makes
        // this test a must.
        if (!pType || !pType->IsKindOf(&a_Base) || !pType->GetFactory())
            return nullptr;
        return pType->GetFactory()();
    }
} // namespace

gCCombatSpecies::gCCombatSpecies()
{
    // As the class registry's binding leaves a new object.
    gCCombatSpecies::PostInitializeProperties();
}

// The document base is built fresh instead of copied; the assignment then brings over the file
// title, the properties and the shared elements.
gCCombatSpecies::gCCombatSpecies(gCCombatSpecies const & a_Source) : eCDocObject()
{
    *this = a_Source;
}

gCCombatSpecies & gCCombatSpecies::operator=(gCCombatSpecies const & a_Source)
{
    if (this == &a_Source)
        return *this;
    // The file title belongs to the base class, whose own assignment isn't called here, so it is
    // carried over by hand.
    SetFileTitleA(a_Source.GetFileTitleA());
    m_fHitSufferRadius       = a_Source.m_fHitSufferRadius;
    m_fMeleeDistanceRadius   = a_Source.m_fMeleeDistanceRadius;
    m_bCanStrafe             = a_Source.m_bCanStrafe;
    m_LeftFistItem           = a_Source.m_LeftFistItem;
    m_RightFistItem          = a_Source.m_RightFistItem;
    m_strStumble             = a_Source.m_strStumble;
    m_strStumbleLight        = a_Source.m_strStumbleLight;
    m_strStumbleHeavy        = a_Source.m_strStumbleHeavy;
    m_strStumbleOverlay      = a_Source.m_strStumbleOverlay;
    m_strStumbleOverlayLight = a_Source.m_strStumbleOverlayLight;
    m_strStumbleOverlayHeavy = a_Source.m_strStumbleOverlayHeavy;
    m_strStumbleBack         = a_Source.m_strStumbleBack;
    m_strStumbleDown         = a_Source.m_strStumbleDown;
    m_strStumbleDownBack     = a_Source.m_strStumbleDownBack;
    m_strStumbleDead         = a_Source.m_strStumbleDead;
    m_strStumbleDeadBack     = a_Source.m_strStumbleDeadBack;
    m_strJumpBack            = a_Source.m_strJumpBack;
    m_strStrafeLeft          = a_Source.m_strStrafeLeft;
    m_strStrafeRight         = a_Source.m_strStrafeRight;
    // The old elements are released before the new ones are taken in; the self-assignment test
    // above keeps this from emptying the source.
    RemoveAllElements();
    ShareElementsOf(a_Source);
    return *this;
}

gCCombatSpecies::~gCCombatSpecies()
{
    RemoveAllElements();
}

TSU16 gCCombatSpecies::GetVersion() const
{
    return 1;
}

// Lists the source's elements here as well, with one more reference for each, but makes no copies:
// a change to a style shows in both species. The back pointers aren't touched, so styles and moves
// still name their former owner. OnCopyFrom is the way to get elements of one's own.
void gCCombatSpecies::ShareElementsOf(gCCombatSpecies const & a_Source)
{
    for (gCCombatStyle * pStyle : a_Source.m_arrStyles)
    {
        pStyle->AddReference();
        m_arrStyles.push_back(pStyle);
    }
    for (gCCombatMove * pMove : a_Source.m_arrMoves)
    {
        pMove->AddReference();
        m_arrMoves.push_back(pMove);
    }
    for (gCCombatAI * pFightAI : a_Source.m_arrFightAIs)
    {
        pFightAI->AddReference();
        m_arrFightAIs.push_back(pFightAI);
    }
}

// Leaves the species with empty lists and gives back the reference held for each entry. It may be
// called again at no cost, as happens when Destroy is followed by the destructor.
void gCCombatSpecies::RemoveAllElements()
{
    std::vector<gCCombatStyle *> arrStyles;
    std::vector<gCCombatMove *>  arrMoves;
    std::vector<gCCombatAI *>    arrFightAIs;
    // The lists are emptied into locals first, so that anything reaching back into this species
    // while an element is released finds them empty and not half torn down.
    arrStyles.swap(m_arrStyles);
    arrMoves.swap(m_arrMoves);
    arrFightAIs.swap(m_arrFightAIs);
    for (gCCombatMove * pMove : arrMoves)
    {
        // An element may live on through other references, so its pointer to this species is
        // cleared before the release. One that was merely shared names another owner, and that
        // link must stay.
        if (pMove->GetCombatSpecies() == this)
            pMove->SetCombatSpecies(nullptr);
        pMove->ReleaseReference();
    }
    for (gCCombatStyle * pStyle : arrStyles)
    {
        if (pStyle->GetCombatSpecies() == this)
            pStyle->SetCombatSpecies(nullptr);
        pStyle->ReleaseReference();
    }
    for (gCCombatAI * pFightAI : arrFightAIs)
        pFightAI->ReleaseReference();
}

// Lets go of the elements while the document is still whole, then leaves the rest to the base.
void gCCombatSpecies::Destroy()
{
    RemoveAllElements();
    eCDocObject::Destroy();
}

bEResult gCCombatSpecies::PostInitializeProperties()
{
    // The other members get no value here; this is the one default the method sets itself, ahead
    // of the base's own step.
    m_fHitSufferRadius = 100.0f;
    return eCDocObject::PostInitializeProperties();
}

// Makes a deep copy: the old elements go, and each style, move and fight AI of the source is
// cloned and adopted here. A source of another class has no such lists, so just the base's copy
// runs for it, after this species has been emptied.
TSBool gCCombatSpecies::OnCopyFrom(bCObjectBase const & a_Source)
{
    RemoveAllElements();
    if (!a_Source.IsKindOf(&GetThisType()))
        return eCDocObject::OnCopyFrom(a_Source);
    gCCombatSpecies const & Source    = static_cast<gCCombatSpecies const &>(a_Source);
    auto                    CloneInto = [this](bCObjectBase const * a_pElement)
    {
        // AdoptElement takes over the clone's reference, so nothing needs releasing here; an
        // element that yields no clone is left out.
        if (bCObjectBase * pClone = a_pElement->Clone())
            AdoptElement(static_cast<gCCombatObject *>(pClone));
    };
    for (gCCombatStyle * pStyle : Source.m_arrStyles)
        CloneInto(pStyle);
    for (gCCombatMove * pMove : Source.m_arrMoves)
        CloneInto(pMove);
    for (gCCombatAI * pFightAI : Source.m_arrFightAIs)
        CloneInto(pFightAI);
    return eCDocObject::OnCopyFrom(a_Source);
}

// Takes over the caller's reference. The matching Add method takes one for the list, and the
// caller's is dropped at the end, so the list's remains. An object of none of the three kinds gets
// into no list and just loses the caller's reference. Don't use the pointer after the call unless
// another reference is held.
void gCCombatSpecies::AdoptElement(gCCombatObject * a_pObject)
{
    if (!a_pObject)
        return;
    if (a_pObject->IsKindOf(&gCCombatStyle::GetThisType()))
        AddStyle(static_cast<gCCombatStyle *>(a_pObject));
    else if (a_pObject->IsKindOf(&gCCombatMove::GetThisType()))
        AddMove(static_cast<gCCombatMove *>(a_pObject));
    else if (a_pObject->IsKindOf(&gCCombatAI::GetThisType()))
        AddFightAI(static_cast<gCCombatAI *>(a_pObject));
    // The lists took their own references.
    a_pObject->ReleaseReference();
}

// --- stored forms -------------------------------------------------------------------

TSBool gCCombatSpecies::OnWrite(bCOStream & a_Stream)
{
    // The layout is the version, then styles, moves and fight AIs, each list as a count and its
    // records. OnRead depends on exactly this order.
    a_Stream.Write(g_u16SpeciesVersion);
    WriteSpeciesList(a_Stream, m_arrStyles);
    WriteSpeciesList(a_Stream, m_arrMoves);
    WriteSpeciesList(a_Stream, m_arrFightAIs);
    return TSTrue;
}

// Reads the lists that OnWrite stored and appends their elements to those already here. A failed
// stream or an impossible count ends the reading with false; what was adopted up to then stays in
// the lists. Single entries that are absent or of an unfit class are passed over without failing
// the rest.
TSBool gCCombatSpecies::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // Both tables are indexed by the list number, so they must keep the order in which the lists
    // are stored.
    bCPropertyObjectTypeBase const * const arrKinds[] = {&gCCombatStyle::GetThisType(), &gCCombatMove::GetThisType(),
                                                         &gCCombatAI::GetThisType()};
    char const * const                     arrNames[] = {"styles", "moves", "fight AIs"};
    for (std::size_t iList = 0; iList < 3; ++iList)
    {
        TSU32 u32Count = 0;
        a_Stream.Read(u32Count);
        if (a_Stream.IsFailed())
            return TSFalse;
        TSI64 const iRemaining = a_Stream.GetRemainingSize();
        // Tested before the loop so that a damaged count can't drive a huge number of reads. With
        // 30 bytes left at most 30 / 3 = 10 entries can follow, so a count of 11 is refused. A
        // negative remaining size switches this part off, and the fixed limit alone applies.
        if (u32Count > ms_u32MaxListCount ||
            (iRemaining >= 0 && static_cast<TSI64>(u32Count) > iRemaining / g_iLeastSpeciesEntry))
        {
            g_RKReportDataFault(bCString::GetFormattedString(
                                    "gCCombatSpecies: the stored species \"%s\" counts %u %s, more than its bytes "
                                    "or the limit of %u allow",
                                    GetFileTitleA().GetText(), u32Count, arrNames[iList], ms_u32MaxListCount),
                                "game/combat/ts_combatspecies", __LINE__);
            // Marks the stream itself as failed, so that whoever reads on from it notices too, not
            // just the caller that looks at the result.
            a_Stream.SetFailed();
            return TSFalse;
        }
        for (TSU32 i = 0; i < u32Count; ++i)
        {
            bCString strClassName;
            // False has two meanings here: with a failed stream the reading ends, otherwise the
            // entry simply holds no object and the next one follows.
            if (!bCPropertyObjectTypeBase::ReadRecordHead(a_Stream, strClassName))
            {
                if (a_Stream.IsFailed())
                    return TSFalse;
                continue;
            }
            bCPropertyObjectTypeBase * pType = bCPropertyObjectTypeBase::FromName(strClassName.GetText());
            // The class must fit the list being read, not just be any combat class: a move among
            // the styles is skipped. This also makes the cast to gCCombatObject below valid.
            if (!pType || !pType->IsKindOf(arrKinds[iList]) || !pType->GetFactory())
            {
                // Another class than the list's is passed over by its size.
                bCPropertyObjectTypeBase::ReadSkipObject(a_Stream);
                if (a_Stream.IsFailed())
                    return TSFalse;
                continue;
            }
            bCObjectBase * pObject = pType->ReadNewObject(a_Stream);
            if (a_Stream.IsFailed())
            {
                // A failed read may still have produced an object; it was never adopted, so it has
                // to be disposed of here.
                bCObjectBase::DiscardObject(pObject);
                return TSFalse;
            }
            AdoptElement(static_cast<gCCombatObject *>(pObject));
        }
    }
    return !a_Stream.IsFailed();
}

// Adds the elements as children of the species' node, in the order styles, moves, fight AIs. A
// null node counts as success with nothing written.
TSBool gCCombatSpecies::OnSerialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSTrue;
    SerializeSpeciesList(a_pNode, m_arrStyles, "S_");
    SerializeSpeciesList(a_pNode, m_arrMoves, "M_");
    SerializeSpeciesList(a_pNode, m_arrFightAIs, "AI_");
    return TSTrue;
}

// Builds an element from each child that names a combat class and adopts it. Children without a
// ClassName, of a foreign class or refused by their own Deserialize are skipped, and the result is
// true all the same. The lists aren't cleared first.
TSBool gCCombatSpecies::OnDeserialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSTrue;
    bCString const strClassNameAttribute("ClassName");
    for (bCXMLParserNode * pChild = a_pNode->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        bCString strClassName;
        if (!pChild->GetAttribute(strClassNameAttribute, strClassName))
            continue;
        // Any class derived from gCCombatObject is let through here; AdoptElement sorts it into
        // its list afterwards.
        bCObjectBase * pObject = NewCombatElement(strClassName, gCCombatObject::GetThisType());
        if (!pObject)
            continue;
        // Templates are resolved inside this call by searching the sibling elements of the file,
        // not the lists, so a template may also stand further down.
        if (!pObject->Deserialize(pChild))
        {
            bCObjectBase::DiscardObject(pObject);
            continue;
        }
        AdoptElement(static_cast<gCCombatObject *>(pObject));
    }
    return TSTrue;
}

// --- the document ---------------------------------------------------------------------

bCString gCCombatSpecies::GetClassRawExt()
{
    return GetRawFileExtension();
}

bCString gCCombatSpecies::GetClassRawPath()
{
    return bCString("#K4:/data/raw/library/combatspecies/");
}

bCString const & gCCombatSpecies::GetRawFileExtension()
{
    // One string made on first use and never deleted, so the returned reference stays valid to the
    // end of the program.
    static bCString const * s_pExtension = new bCString(".xcs");
    return *s_pExtension;
}

bCString gCCombatSpecies::GetRawExt() const
{
    return GetClassRawExt();
}

bCString gCCombatSpecies::GetRawPath() const
{
    return GetClassRawPath();
}

namespace
{
    // A loaded document when it is a species; any other is released.
    gCCombatSpecies * CombatSpeciesOnly(eCDocObject * a_pDocument)
    {
        // The cast below is valid just for a species, so a document of another class is released
        // here and reported as null. A null document passes through unchanged.
        if (a_pDocument && !a_pDocument->IsKindOf(&gCCombatSpecies::GetThisType()))
        {
            a_pDocument->ReleaseReference();
            return nullptr;
        }
        return static_cast<gCCombatSpecies *>(a_pDocument);
    }
} // namespace

gCCombatSpecies * gCCombatSpecies::LoadRaw(bCString const & a_strFile)
{
    return CombatSpeciesOnly(eCDocObject::LoadRaw(a_strFile));
}

gCCombatSpecies * gCCombatSpecies::LoadBinary(bCIStream & a_Stream)
{
    return CombatSpeciesOnly(eCDocObject::LoadBinary(a_Stream));
}

// Collected from the moves alone; styles and fight AIs aren't asked.
void gCCombatSpecies::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrNames,
                                      bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    for (gCCombatMove * pMove : m_arrMoves)
        pMove->GetDependencies(a_arrResources, a_arrNames, a_arrTemplates);
}

// --- the lists ------------------------------------------------------------------------

TSI32 gCCombatSpecies::GetMoveCount() const
{
    return static_cast<TSI32>(m_arrMoves.size());
}

TSI32 gCCombatSpecies::GetFightAICount() const
{
    return static_cast<TSI32>(m_arrFightAIs.size());
}

gCCombatMove * gCCombatSpecies::GetMoveAt(TSI32 a_iIndex) const
{
    return ElementAt(m_arrMoves, a_iIndex);
}

gCCombatAI * gCCombatSpecies::GetFightAIAt(TSI32 a_iIndex) const
{
    return ElementAt(m_arrFightAIs, a_iIndex);
}

gCCombatStyle * gCCombatSpecies::GetStyle(bCString const & a_strName) const
{
    return ElementAt(m_arrStyles, IndexByName(m_arrStyles, a_strName));
}

gCCombatMove * gCCombatSpecies::GetMove(bCString const & a_strName) const
{
    return ElementAt(m_arrMoves, IndexByName(m_arrMoves, a_strName));
}

gCCombatAI * gCCombatSpecies::GetFightAI(bCString const & a_strName) const
{
    return ElementAt(m_arrFightAIs, IndexByName(m_arrFightAIs, a_strName));
}

TSI32 gCCombatSpecies::GetStyleIndex(bCString const & a_strName) const
{
    return IndexByName(m_arrStyles, a_strName);
}

TSI32 gCCombatSpecies::GetMoveIndex(bCString const & a_strName) const
{
    return IndexByName(m_arrMoves, a_strName);
}

TSI32 gCCombatSpecies::GetFightAIIndex(bCString const & a_strName) const
{
    return IndexByName(m_arrFightAIs, a_strName);
}

TSI32 gCCombatSpecies::GetStyleIndex(gCCombatStyle const * a_pStyle) const
{
    return IndexByPointer(m_arrStyles, a_pStyle);
}

TSI32 gCCombatSpecies::GetMoveIndex(gCCombatMove const * a_pMove) const
{
    return IndexByPointer(m_arrMoves, a_pMove);
}

TSI32 gCCombatSpecies::GetFightAIIndex(gCCombatAI const * a_pFightAI) const
{
    return IndexByPointer(m_arrFightAIs, a_pFightAI);
}

// Maps the move kind to the property that names it and looks that name up anew on each call, so a
// changed property or list takes effect at once. Kinds without a property give null.
gCCombatMove * gCCombatSpecies::GetMove(gECombatMove a_enuMove) const
{
    bCString const * pName = nullptr;
    switch (a_enuMove)
    {
    case gECombatMove_JumpBack:
        pName = &m_strJumpBack;
        break;
    case gECombatMove_Stumble:
        pName = &m_strStumble;
        break;
    case gECombatMove_StumbleLight:
        pName = &m_strStumbleLight;
        break;
    case gECombatMove_StumbleHeavy:
        pName = &m_strStumbleHeavy;
        break;
    case gECombatMove_StumbleOverlay:
        pName = &m_strStumbleOverlay;
        break;
    case gECombatMove_StumbleOverlayLight:
        pName = &m_strStumbleOverlayLight;
        break;
    case gECombatMove_StumbleOverlayHeavy:
        pName = &m_strStumbleOverlayHeavy;
        break;
    case gECombatMove_StumbleBack:
        pName = &m_strStumbleBack;
        break;
    case gECombatMove_StumbleDown:
        pName = &m_strStumbleDown;
        break;
    case gECombatMove_StumbleDownBack:
        pName = &m_strStumbleDownBack;
        break;
    case gECombatMove_StumbleDead:
        pName = &m_strStumbleDead;
        break;
    case gECombatMove_StumbleDeadBack:
        pName = &m_strStumbleDeadBack;
        break;
    case gECombatMove_StrafeLeft:
        pName = &m_strStrafeLeft;
        break;
    case gECombatMove_StrafeRight:
        pName = &m_strStrafeRight;
        break;
    default:
        return nullptr;
    }
    // An empty name means that the species has no such move. Without this test the search could
    // hit a move whose own name is empty.
    return pName->IsEmpty() ? nullptr : GetMove(*pName);
}

// Makes this species the owner of the style and appends it. A style that already belongs to this
// species is taken out and put back at the end, so it isn't listed twice but its index changes.
void gCCombatSpecies::AddStyle(gCCombatStyle * a_pStyle)
{
    if (!a_pStyle)
        return;
    // Must come before the removal: the former owner releases its reference there, and if that was
    // the last one the style would be gone before it is listed here.
    a_pStyle->AddReference();
    // RemoveStyle clears the back pointer when it finds the style, which is why the new owner is
    // set after it and not before.
    if (gCCombatSpecies * pOwner = a_pStyle->GetCombatSpecies())
        pOwner->RemoveStyle(a_pStyle);
    a_pStyle->SetCombatSpecies(this);
    m_arrStyles.push_back(a_pStyle);
}

// Works like AddStyle, with the same need to take the reference before the former owner gives up
// its own.
void gCCombatSpecies::AddMove(gCCombatMove * a_pMove)
{
    if (!a_pMove)
        return;
    a_pMove->AddReference();
    if (gCCombatSpecies * pOwner = a_pMove->GetCombatSpecies())
        pOwner->RemoveMove(a_pMove);
    a_pMove->SetCombatSpecies(this);
    m_arrMoves.push_back(a_pMove);
}

// A fight AI isn't tied to one species, so nothing is taken from a former owner. Adding the same
// one twice gives two entries with a reference each.
void gCCombatSpecies::AddFightAI(gCCombatAI * a_pFightAI)
{
    if (!a_pFightAI)
        return;
    a_pFightAI->AddReference();
    m_arrFightAIs.push_back(a_pFightAI);
}

// Does nothing for a style that isn't listed here, so AddStyle may call it on an owner without
// checking first.
void gCCombatSpecies::RemoveStyle(gCCombatStyle * a_pStyle)
{
    TSI32 const iIndex = GetStyleIndex(a_pStyle);
    if (iIndex < 0)
        return;
    m_arrStyles.erase(m_arrStyles.begin() + iIndex);
    // Cleared while the list's reference still holds the style; after the release below it may no
    // longer exist. A shared style that names another owner keeps that link.
    if (a_pStyle->GetCombatSpecies() == this)
        a_pStyle->SetCombatSpecies(nullptr);
    a_pStyle->ReleaseReference();
}

// Follows RemoveStyle: entry out of the list first, then the back pointer, then the reference,
// which may be the move's last.
void gCCombatSpecies::RemoveMove(gCCombatMove * a_pMove)
{
    TSI32 const iIndex = GetMoveIndex(a_pMove);
    if (iIndex < 0)
        return;
    m_arrMoves.erase(m_arrMoves.begin() + iIndex);
    if (a_pMove->GetCombatSpecies() == this)
        a_pMove->SetCombatSpecies(nullptr);
    a_pMove->ReleaseReference();
}

// Takes out one entry per call, the last one when the fight AI is listed more than once, and gives
// back just that entry's reference.
void gCCombatSpecies::RemoveFightAI(gCCombatAI * a_pFightAI)
{
    TSI32 const iIndex = GetFightAIIndex(a_pFightAI);
    if (iIndex < 0)
        return;
    m_arrFightAIs.erase(m_arrFightAIs.begin() + iIndex);
    a_pFightAI->ReleaseReference();
}
