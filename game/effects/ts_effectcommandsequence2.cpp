/*
 * Loads, copies, edits and orders the timed command list of one effect document. Loading has two
 * stages: the property system fills the list, then OnRead or OnDeserialize counts what could not
 * be made and sorts the rest. That count waits in m_iUnreadCommands until the document has a
 * title, so the fault report can name the effect. Copies go through CopyCommands, which gives the
 * receiving sequence its own clones. InsertItem leaves the order open, so SortItems has to run
 * before GetEndTime is meaningful.
 */
#include "game/effects/ts_effectcommandsequence2.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"

namespace
{
    // The command list has no text form of its own (its XML form is the
    // sequence's OnSerialize).
    struct gSEffectCommandArrayText
    {
        static void   ValueToText(gCEffectCommandArray const &, bCString & a_strText) { a_strText.Clear(); }
        static TSBool TextToValue(bCString const &, gCEffectCommandArray &) { return TSFalse; }
    };

    // OnDeserialize finds the list element by this name, so it must stay equal to the name
    // m_arrCommands is registered under below.
    char const c_pcCommands[]  = "Commands";
    char const c_pcFaultFile[] = "game/effects/ts_effectcommandsequence2";
} // namespace

// The setters pass these same names to their change notifications, so a property renamed here has
// to be renamed there too.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCEffectCommandSequence2, eCDocObject)
{
    TS_PROPERTY_MEMBER_CONV(gCEffectCommandSequence2, m_arrCommands, gSEffectCommandArrayText, "Commands");
    TS_PROPERTY_MEMBER(gCEffectCommandSequence2, m_bPlayerOnly, "PlayerOnly");
    TS_PROPERTY_MEMBER(gCEffectCommandSequence2, m_fDistToPlayer, "DistToPlayer");
}

gCEffectCommandSequence2::gCEffectCommandSequence2() = default;

// The base is default-constructed rather than copied, so the source's title does not come along.
// CopyFrom brings the properties, and OnCopyFrom replaces the shared commands with clones.
gCEffectCommandSequence2::gCEffectCommandSequence2(gCEffectCommandSequence2 const & a_Source) : eCDocObject()
{
    CopyFrom(a_Source, TSFalse);
}

gCEffectCommandSequence2 & gCEffectCommandSequence2::operator=(gCEffectCommandSequence2 const & a_Source)
{
    if (this == &a_Source)
        return *this;
    SetFileTitleA(a_Source.GetFileTitleA());
    // From here the members are written directly, without the change notifications the setters
    // send. The source's count of unread commands stays behind, as it describes that document's
    // read.
    CopyCommands(a_Source.m_arrCommands);
    m_bPlayerOnly   = a_Source.m_bPlayerOnly;
    m_fDistToPlayer = a_Source.m_fDistToPlayer;
    return *this;
}

gCEffectCommandSequence2::~gCEffectCommandSequence2()
{
    m_arrCommands.RemoveAll();
}

// --- the document ---------------------------------------------------------------------

bCString gCEffectCommandSequence2::GetClassRawExt()
{
    return bCString(".xeff");
}

bCString gCEffectCommandSequence2::GetClassRawPath()
{
    return bCString("#K4:/data/raw/effects/");
}

bCString gCEffectCommandSequence2::GetRawExt() const
{
    return GetClassRawExt();
}

bCString gCEffectCommandSequence2::GetRawPath() const
{
    return GetClassRawPath();
}

namespace
{
    // Takes over the reference the base loader returned: a sequence passes it on to the caller, a
    // document of another class gives it up here. Null passes through, so a null result does not
    // tell a failed load from a wrong class.
    gCEffectCommandSequence2 * SequenceOnly(eCDocObject * a_pDocument)
    {
        if (a_pDocument && !a_pDocument->IsKindOf(&gCEffectCommandSequence2::GetThisType()))
        {
            a_pDocument->ReleaseReference();
            return nullptr;
        }
        return static_cast<gCEffectCommandSequence2 *>(a_pDocument);
    }
} // namespace

gCEffectCommandSequence2 * gCEffectCommandSequence2::LoadRaw(bCString const & a_strPath)
{
    return SequenceOnly(eCDocObject::LoadRaw(a_strPath));
}

gCEffectCommandSequence2 * gCEffectCommandSequence2::LoadBinary(bCIStream & a_Stream)
{
    return SequenceOnly(eCDocObject::LoadBinary(a_Stream));
}

bEResult gCEffectCommandSequence2::PostInitializeProperties()
{
    m_bPlayerOnly   = TSFalse;
    m_fDistToPlayer = -1.0f;
    return bEResult_Ok;
}

void gCEffectCommandSequence2::Destroy()
{
    RemoveAllItems();
}

void gCEffectCommandSequence2::Invalidate() {}

TSBool gCEffectCommandSequence2::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(static_cast<TSU16>(1));
    return TSTrue;
}

TSBool gCEffectCommandSequence2::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    // The value is not compared with anything; reading it makes the stream fail when the record
    // stops short, and the return value passes that on.
    a_Stream.Read(u16Version);
    TSI32 iUnread = 0;
    for (gCEffectCommand * pCommand : m_arrCommands)
        if (!pCommand)
            ++iUnread;
    DropUnreadCommands(iUnread);
    SortItems();
    // A record cut before its own block is damaged, whatever came before.
    return !a_Stream.IsFailed();
}

void gCEffectCommandSequence2::DropUnreadCommands(TSI32 a_iUnread)
{
    if (a_iUnread <= 0)
        return;
    // Walking down from the last index keeps a removal from shifting an entry not yet visited.
    // With nulls at 1 and 2 of four entries, 2 goes first and 1 still names the other null.
    for (TSI32 i = m_arrCommands.GetCount(); i-- > 0;)
        if (!m_arrCommands[i])
            m_arrCommands.RemoveAt(i);
    NoteUnreadCommands(a_iUnread);
}

void gCEffectCommandSequence2::NoteUnreadCommands(TSI32 a_iUnread)
{
    // With an empty title, two dropped commands leave the counter at 2 until SetFileTitleA
    // receives a name; with a title already set they are reported at once.
    m_iUnreadCommands += a_iUnread;
    // The file title comes after the read (from the file or the library's
    // header): the report waits for it.
    if (!GetFileTitleA().IsEmpty())
        ReportUnreadCommands();
}

void gCEffectCommandSequence2::ReportUnreadCommands()
{
    if (m_iUnreadCommands <= 0)
        return;
    TSI32 const iUnread = m_iUnreadCommands;
    // Cleared before the report goes out, so setting a title again later does not report the same
    // commands twice.
    m_iUnreadCommands   = 0;
    g_RKReportDataFault(bCString::GetFormattedString("gCEffectCommandSequence2: the effect \"%s\" holds %d command(s) "
                                                     "that cannot be made; they are left out",
                                                     GetFileTitleA().GetText(), iUnread),
                        c_pcFaultFile, __LINE__);
}

void gCEffectCommandSequence2::SetFileTitleA(bCString const & a_strTitle)
{
    // The base stores the title first because the report reads it back through GetFileTitleA.
    eCDocObject::SetFileTitleA(a_strTitle);
    if (!a_strTitle.IsEmpty())
        ReportUnreadCommands();
}

TSBool gCEffectCommandSequence2::OnDeserialize(bCXMLParserNode * a_pNode)
{
    // The property read made every item it could; count those it left out.
    bCXMLParserNode * pList  = a_pNode ? a_pNode->GetChild(bCString(c_pcCommands)) : nullptr;
    // Five item nodes and three commands in the list mean two were left out. The gap shows only in
    // the counts here, whereas OnRead looks for null entries.
    TSI32             iItems = 0;
    for (bCXMLParserNode * pItem = bCPropertyTemplateSupport::NextArrayObjectItem(pList, nullptr); pItem;
         pItem                   = bCPropertyTemplateSupport::NextArrayObjectItem(pList, pItem))
        ++iItems;
    if (pList && iItems > m_arrCommands.GetCount())
        NoteUnreadCommands(iItems - m_arrCommands.GetCount());
    SortItems();
    return TSTrue;
}

TSBool gCEffectCommandSequence2::OnCopyFrom(bCObjectBase const & a_Source)
{
    // The property copy shares the source's commands: clone them.
    if (a_Source.IsKindOf(&GetThisType()))
    {
        // A separate array is needed: given m_arrCommands itself, CopyCommands would return at its
        // self check and the commands would stay shared.
        gCEffectCommandArray const arrShared = m_arrCommands;
        CopyCommands(arrShared);
    }
    return eCDocObject::OnCopyFrom(a_Source);
}

// --- properties -----------------------------------------------------------------------

void gCEffectCommandSequence2::CopyCommands(gCEffectCommandArray const & a_arrSource)
{
    if (&a_arrSource == &m_arrCommands)
        return;
    // The clones are gathered in a local array and swapped in at the end, so the old list stays
    // whole until then and is let go with arrCopy on return.
    gCEffectCommandArray arrCopy;
    arrCopy.SetCountExact(a_arrSource.GetCount());
    for (TSI32 i = 0; i < a_arrSource.GetCount(); ++i)
    {
        gCEffectCommand * pSource = a_arrSource[i];
        if (!pSource)
            continue;
        auto * pClone = static_cast<gCEffectCommand *>(pSource->Clone());
        arrCopy.SetAt(i, pClone);
        // Clone hands over one reference and SetAt takes another; giving up the first leaves the
        // list as the clone's only holder.
        if (pClone)
            pClone->ReleaseReference();
    }
    m_arrCommands.Swap(arrCopy);
}

void gCEffectCommandSequence2::SetCommands(gCEffectCommandArray const & a_arrCommands)
{
    NotifyPropertyValueChangedEnterEx("Commands", TSFalse);
    CopyCommands(a_arrCommands);
    NotifyPropertyValueChangedExitEx("Commands", TSFalse);
}

void gCEffectCommandSequence2::SetPlayerOnly(TSBool const & a_bPlayerOnly)
{
    NotifyPropertyValueChangedEnterEx("PlayerOnly", TSFalse);
    m_bPlayerOnly = a_bPlayerOnly;
    NotifyPropertyValueChangedExitEx("PlayerOnly", TSFalse);
}

void gCEffectCommandSequence2::SetDistToPlayer(TSF32 const & a_fDistToPlayer)
{
    NotifyPropertyValueChangedEnterEx("DistToPlayer", TSFalse);
    m_fDistToPlayer = a_fDistToPlayer;
    NotifyPropertyValueChangedExitEx("DistToPlayer", TSFalse);
}

// --- the list -------------------------------------------------------------------------

TSI32 gCEffectCommandSequence2::InsertItem(gCEffectCommand * a_pCommand)
{
    if (!a_pCommand)
        return -1;
    m_arrCommands.Add(a_pCommand);
    return m_arrCommands.GetCount() - 1;
}

TSBool gCEffectCommandSequence2::RemoveItem(TSI32 a_iIndex)
{
    // A negative index fails too: -1 taken as unsigned is 4294967295, above any count the list can
    // have.
    if (!IsValidIndex(a_iIndex))
        return TSFalse;
    m_arrCommands.RemoveAt(a_iIndex);
    return TSTrue;
}

// Removes one entry per call, so a command listed twice stays listed once.
TSBool gCEffectCommandSequence2::RemoveItem(gCEffectCommand * a_pCommand)
{
    for (TSI32 i = m_arrCommands.GetCount(); i-- > 0;)
        if (m_arrCommands[i] == a_pCommand)
            return RemoveItem(i);
    return TSFalse;
}

void gCEffectCommandSequence2::RemoveAllItems()
{
    m_arrCommands.RemoveAll();
}

TSI32 gCEffectCommandSequence2::CompareItems(void const * a_pFirst, void const * a_pSecond)
{
    gCEffectCommand const * pFirst  = *static_cast<gCEffectCommand * const *>(a_pFirst);
    gCEffectCommand const * pSecond = *static_cast<gCEffectCommand * const *>(a_pSecond);
    TSF32 const             fFirst = pFirst->GetTimeOffset(), fSecond = pSecond->GetTimeOffset();
    // An offset that is no number (a damaged document) comes after every
    // number: compared as neither less nor more it would make the order no
    // strict one, and a sequence sorted again would change its order.
    bool const bFirstNaN = std::isnan(fFirst), bSecondNaN = std::isnan(fSecond);
    if (bFirstNaN != bSecondNaN)
        return bFirstNaN ? 1 : -1;
    if (fFirst < fSecond)
        return -1;
    if (fFirst > fSecond)
        return 1;
    // Reached at equal offsets, or when both are no number. Priorities 1000 and 10 give 10 - 1000
    // = -990, so the command with 1000 comes first.
    return pSecond->GetCommandPriority() - pFirst->GetCommandPriority();
}

void gCEffectCommandSequence2::SortItems()
{
    TSI32 const iCount = m_arrCommands.GetCount();
    if (iCount < 2)
        return;
    // A stable sort, so runs are reproducible; nulls go last.
    std::vector<gCEffectCommand *> arrSorted(m_arrCommands.begin(), m_arrCommands.end());
    // Nulls are settled before CompareItems, which dereferences both entries. A command counts as
    // less than a null, and two nulls count as equal.
    std::stable_sort(arrSorted.begin(), arrSorted.end(),
                     [](gCEffectCommand * a_pFirst, gCEffectCommand * a_pSecond)
                     {
                         if (!a_pFirst || !a_pSecond)
                             return a_pFirst && !a_pSecond;
                         return CompareItems(&a_pFirst, &a_pSecond) < 0;
                     });
    // The sorted copy holds its own references while the slots are
    // rewritten, so no command loses its last one in between.
    gCEffectCommandArray arrHold = m_arrCommands;
    for (TSI32 i = 0; i < iCount; ++i)
        m_arrCommands.SetAt(i, arrSorted[static_cast<std::size_t>(i)]);
}

// Looks at the last entry alone, so the list must be sorted: with offsets 1.0 and 3.0, an
// InsertItem at 2.0 makes this return 2.0 until SortItems runs. A null in last place also gives 0.
TSF32 gCEffectCommandSequence2::GetEndTime() const
{
    TSI32 const iCount = m_arrCommands.GetCount();
    if (iCount == 0 || !m_arrCommands[iCount - 1])
        return 0.0f;
    return m_arrCommands[iCount - 1]->GetTimeOffset();
}
