/*
 * Keeps a character's dialog, trade, teaching and party settings together with two pieces of
 * conversation state: the entity being talked to and a list of entities that have talked to this
 * one. The settings are registered with the property system and changed through setters generated
 * by a macro, which announce each change before and after it. The conversation state is held in
 * entity proxies outside the registered properties, so it has its own methods. Adding to and
 * removing from the list both go through FindTalkedToBy, which decides what counts as the same
 * entity.
 */
#include "game/interaction/ts_dialog_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCDialog_PS, eCEntityPropertySet)
{
    // Passed for the end timestamp, the talked-to flag and the picked-pocket flag, which are
    // marked read-only; the trade, teach and party entries pass 0 instead.
    TSU8 const u8ReadOnly = bCPropertyTypeBase::ms_u8AttributeReadOnly;
    TS_PROPERTY_MEMBER(gCDialog_PS, m_fEndDialogTimestamp, "EndDialogTimestamp", "", "", bEPropertyType_Default,
                       u8ReadOnly);
    TS_PROPERTY_MEMBER(gCDialog_PS, m_fSaleModifier, "SaleModifier", "Trade",
                       "Sets a modification value for selling trade items", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCDialog_PS, m_fPurchaseModifier, "PurchaseModifier", "Trade",
                       "Sets a modification value for buying trade items", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCDialog_PS, m_bTradeEnabled, "TradeEnabled", "Trade",
                       "Determines weather trading is enabled for this nps or not", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCDialog_PS, m_bTeachEnabled, "TeachEnabled", "Teach",
                       "Determines weather teaching is enabled for this nps or not", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCDialog_PS, m_arrTeachSkills, "TeachSkills", "Teach",
                       "The skills and there max values to teach", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCDialog_PS, m_bTalkedToPlayer, "TalkedToPlayer", "", "", bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCDialog_PS, m_bPartyEnabled, "PartyEnabled", "Party",
                       "Determines weather this npc joins the player's party or not", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCDialog_PS, m_bMobEnabled, "MobEnabled", "Party",
                       "Determines weather this npc joins the player's party or not", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCDialog_PS, m_bSlaveryEnabled, "SlaveryEnabled", "Party",
                       "Determines weather this npc could be slaved by the player or not", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCDialog_PS, m_bPickedPocket, "PickedPocket", "", "", bEPropertyType_Default, u8ReadOnly);
}

namespace
{
    constexpr TSU16 g_u16DialogVersion = 1;
} // namespace

gCDialog_PS::gCDialog_PS()
{
    // As the class registry's binding leaves a new object.
    gCDialog_PS::PostInitializeProperties();
}

// The properties only: a copy talks to nobody and has been talked to by
// nobody.
gCDialog_PS::gCDialog_PS(gCDialog_PS const & a_Source) : eCEntityPropertySet()
{
    // CopyFrom works on the registered properties. m_TalkingTo and m_arrTalkedToBy are not among
    // them, so the copy starts without either.
    CopyFrom(a_Source, TSFalse);
}

gCDialog_PS & gCDialog_PS::operator=(gCDialog_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
    m_fEndDialogTimestamp = a_Source.m_fEndDialogTimestamp;
    m_fSaleModifier       = a_Source.m_fSaleModifier;
    m_fPurchaseModifier   = a_Source.m_fPurchaseModifier;
    m_bTradeEnabled       = a_Source.m_bTradeEnabled;
    m_bTeachEnabled       = a_Source.m_bTeachEnabled;
    m_bTalkedToPlayer     = a_Source.m_bTalkedToPlayer;
    m_bPartyEnabled       = a_Source.m_bPartyEnabled;
    m_bMobEnabled         = a_Source.m_bMobEnabled;
    m_bSlaveryEnabled     = a_Source.m_bSlaveryEnabled;
    m_bPickedPocket       = a_Source.m_bPickedPocket;
    // Unlike the copy constructor, assignment takes over the conversation state too, so afterwards
    // both objects name the same partner and the same list of entities. The members are written
    // directly, without the notifications the setters send.
    m_TalkingTo           = a_Source.m_TalkingTo;
    m_arrTalkedToBy       = a_Source.m_arrTalkedToBy;
    return *this;
}

gCDialog_PS::~gCDialog_PS() = default;

TSU16 gCDialog_PS::GetVersion() const
{
    return g_u16DialogVersion;
}

TSBool gCDialog_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    // Read to move the stream past the word that OnWrite put there; the value itself decides
    // nothing.
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool gCDialog_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16DialogVersion);
    return TSTrue;
}

bEResult gCDialog_PS::Create()
{
    // Creating a set that is already valid skips the base call and still reports success.
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCDialog_PS::Destroy()
{
    eCEntityPropertySet::Destroy();
}

bEResult gCDialog_PS::PostInitializeProperties()
{
    m_fEndDialogTimestamp = 0.0f;
    // Both trade modifiers start at 1, while the timestamp starts at 0 and the flags start out
    // false.
    m_fSaleModifier       = 1.0f;
    m_fPurchaseModifier   = 1.0f;
    m_bTradeEnabled       = false;
    m_bTeachEnabled       = false;
    m_bTalkedToPlayer     = false;
    m_bPartyEnabled       = false;
    m_bMobEnabled         = false;
    m_bSlaveryEnabled     = false;
    m_bPickedPocket       = false;
    // The conversation state is reset along with the settings, so calling this on a set in use
    // also forgets its partner and its list.
    m_arrTalkedToBy.RemoveAll();
    m_TalkingTo.Clear();
    return bEResult_Ok;
}

eCEntityPropertySet::eEPSSaveGameRelevance gCDialog_PS::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_Object;
}

eCEntity * gCDialog_PS::GetTalkingTo() const
{
    return m_TalkingTo.GetEntity();
}

void gCDialog_PS::SetTalkingTo(eCEntity * a_pEntity)
{
    // Null is a valid argument and ends the conversation: the proxy is emptied instead of being
    // pointed at nothing through SetEntity.
    if (a_pEntity)
        m_TalkingTo.SetEntity(a_pEntity);
    else
        m_TalkingTo.Clear();
}

TSI32 gCDialog_PS::FindTalkedToBy(eCEntity * a_pEntity) const
{
    // The list holds proxies, so the entity is wrapped in one to compare like with like. For null
    // the probe stays as constructed and is compared in that state.
    eCEntityProxy Probe;
    if (a_pEntity)
        Probe.SetEntity(a_pEntity);
    // Runs from the last entry to the first. The test sees the value before the decrement, so
    // three entries are visited as 2, 1, 0 and an empty list is not entered at all. If several
    // entries matched, the one with the highest index would be returned.
    for (TSI32 i = m_arrTalkedToBy.GetCount(); i-- > 0;)
        if (m_arrTalkedToBy[i] == Probe)
            return i;
    return -1;
}

TSI32 gCDialog_PS::AddTalkedToBy(eCEntity * a_pEntity)
{
    // Looking first keeps an entity from being listed twice: adding it again returns the index it
    // already has and leaves the list unchanged.
    TSI32 const iFound = FindTalkedToBy(a_pEntity);
    if (iFound >= 0)
        return iFound;
    // The new entry is filled in place through the reference, before anything else can change the
    // array. With null it is still added, but left empty.
    eCEntityProxy & Entry = m_arrTalkedToBy.AddNew();
    if (a_pEntity)
        Entry.SetEntity(a_pEntity);
    // The index of the entry just added: with three entries before the call, the count is now 4
    // and the result is 3.
    return m_arrTalkedToBy.GetCount() - 1;
}

TSBool gCDialog_PS::RemoveTalkedToBy(eCEntity * a_pEntity)
{
    TSI32 const iFound = FindTalkedToBy(a_pEntity);
    if (iFound < 0)
        return TSFalse;
    // Removal lowers the count, so an index obtained earlier from AddTalkedToBy may no longer fit
    // and should be looked up again.
    m_arrTalkedToBy.RemoveAt(iFound);
    return TSTrue;
}

eCEntity * gCDialog_PS::GetTalkedToBy(TSI32 a_iIndex) const
{
    // Callers can therefore step upwards from 0 until they run past the end without reading
    // outside the array; with three entries, 0 to 2 are accepted. An empty list turns down every
    // index.
    if (a_iIndex < 0 || a_iIndex >= m_arrTalkedToBy.GetCount())
        return nullptr;
    return m_arrTalkedToBy[a_iIndex].GetEntity();
}

// Generates one setter per use. NAME serves twice: pasted into the method name and, as text, as
// the property name in both notifications, so it has to be spelled like the registered name.
// SaleModifier, for instance, becomes SetSaleModifier and announces "SaleModifier". The assignment
// stands between the two calls, so a handler of the exit notification already finds the new value.
#define TS_DIALOG_SETTER(NAME, TYPE, MEMBER)                                                                           \
    void gCDialog_PS::Set##NAME(TYPE const & a_Value)                                                                  \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

// TYPE and the method name must agree with the declarations in the class. The macro ends with the
// function's closing brace, so the uses take no semicolon. A type with a comma between its
// template arguments would be split into two macro arguments; the array type used below has none.
TS_DIALOG_SETTER(EndDialogTimestamp, TSF32, m_fEndDialogTimestamp)
TS_DIALOG_SETTER(SaleModifier, TSF32, m_fSaleModifier)
TS_DIALOG_SETTER(PurchaseModifier, TSF32, m_fPurchaseModifier)
TS_DIALOG_SETTER(TradeEnabled, bool, m_bTradeEnabled)
TS_DIALOG_SETTER(TeachEnabled, bool, m_bTeachEnabled)
TS_DIALOG_SETTER(TeachSkills, bTObjArray<gCSkillRange>, m_arrTeachSkills)
TS_DIALOG_SETTER(TalkedToPlayer, bool, m_bTalkedToPlayer)
TS_DIALOG_SETTER(PartyEnabled, bool, m_bPartyEnabled)
TS_DIALOG_SETTER(MobEnabled, bool, m_bMobEnabled)
TS_DIALOG_SETTER(SlaveryEnabled, bool, m_bSlaveryEnabled)
TS_DIALOG_SETTER(PickedPocket, bool, m_bPickedPocket)

#undef TS_DIALOG_SETTER
