// The log list over the game's quests and notes: its own properties, the
// rows of quests and notes with kinds, icons, texts and group ids, the
// three filter slots, the selection scripts with the subject pair, the
// selection kept across refills and the hidden page, and the filter
// messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/gui/resources/ts_guibitmaplist2.h"
#include "game/hud/controls/ts_loglistctrl.h"
#include "panelkit/ts_listctrl.h"
#include "platform/wintypes/ts_listviewdefs.h"
#include "tests/engine/ts_guicontroltesting.h"
#include "tests/game/hud/ts_hudlogtesting.h"
#include "winframe/ts_controls.h"

namespace
{
    // Tests fill the world first and build a list afterwards, because the list first reads its
    // subjects when it gets the show message. With AddSubjects alone, an unfiltered list has six
    // rows: the quests at 0 and 1, then Bob, Ann, Cyrus and the note without a character at 2 to
    // 5. Row numbers written into the tests rest on that order, so a subject put in between shifts
    // them.
    class LogList : public CHudLogWorld
    {
    protected:
        // Quests "Q_Wolves" (Harbor) and "Q_Herbs" (Main) and the notes of
        // the vendor Bob, the teacher Ann, the important Cyrus and one of a
        // character that is gone.
        void AddSubjects()
        {
            m_pWolves = AddQuest("Q_Wolves", "TOPIC_Wolves", gEInfoLocation_Harbor);
            m_pHerbs  = AddQuest("Q_Herbs", "TOPIC_Herbs", gEInfoLocation_Main);
            AddNote(AddEntity("Trader_Bob"), gEInfoLocation_Harbor, gEInfoNPCType_Vendor, "NOTE_Bob");
            AddNote(AddEntity("Teacher_Ann"), gEInfoLocation_Monastery, gEInfoNPCType_Teacher, "NOTE_Ann");
            AddNote(AddEntity("Vip_Cyrus"), gEInfoLocation_Don, gEInfoNPCType_VIP, "NOTE_Cyrus");
            // The null entity makes a note whose character does not resolve. It still takes a row
            // of its own and is still put to the filters, so it counts in the expected row totals.
            AddNote(nullptr, gEInfoLocation_Main, gEInfoNPCType_Vendor, "NOTE_Gone");
        }
        // Each row as "group|icon|first|second".
        static std::vector<std::string> Rows(gCLogListCtrl * a_pList)
        {
            std::vector<std::string> arrRows;
            for (TSI32 r = 0; r < a_pList->GetItemCount(); ++r)
            {
                std::string strRow;
                for (TSI32 iSub = 0; iSub < 2; ++iSub)
                {
                    // Zeroed for each cell, so that a cell without text reads as an empty string
                    // and not as the text of the cell before. The length given in cchTextMax has
                    // to match this buffer.
                    TSWChar       acText[128] = {};
                    tagUI_LVITEMW Item{};
                    // The 0x100 bit asks for the group id along with the text; without it the
                    // iGroupId read below would stay at its initial 0, which is also the group of
                    // the quests.
                    Item.mask       = LVIF_TEXT | 0x100;
                    Item.iItem      = r;
                    Item.iSubItem   = iSub;
                    Item.pszText    = acText;
                    Item.cchTextMax = 128;
                    EXPECT_TRUE(a_pList->GetItem(Item));
                    if (iSub == 0)
                    {
                        eCGuiBitmapList2 * pImages = a_pList->GetNormalImageList();
                        std::string        strIcon = pImages && r < pImages->GetBitmaps().GetCount()
                                                         ? pImages->GetBitmaps()[r].GetName().GetText()
                                                         : "<none>";
                        // The first cell starts the row's text with group and icon; the second
                        // pass of the loop then just appends its own text.
                        strRow                     = std::to_string(Item.iGroupId) + "|" + strIcon;
                    }
                    strRow += '|';
                    strRow += Narrow(bCUnicodeString(acText));
                }
                arrRows.push_back(strRow);
            }
            return arrRows;
        }
        // Gives the subject pointer stored with the row. A failed read gives -1, which keeps it
        // apart from 0, the value of a row that has no subject.
        static LPARAM ItemData(gCLogListCtrl * a_pList, TSI32 a_iRow)
        {
            tagUI_LVITEMW Item{};
            Item.mask  = LVIF_PARAM;
            Item.iItem = a_iRow;
            return a_pList->GetItem(Item) ? Item.lParam : -1;
        }
        // The row whose first text is that; -1 when none.
        static TSI32 RowOf(gCLogListCtrl * a_pList, char const * a_pcFirst)
        {
            // The first match wins, which matters for captions shared by several quests. A missing
            // row gives -1, and SetSelectionIndex takes that as "select nothing", so a misspelt
            // name shows up as a lost selection and not as an error here.
            for (TSI32 r = 0; r < a_pList->GetItemCount(); ++r)
            {
                bCUnicodeString strText;
                a_pList->GetItemText(r, strText);
                if (Narrow(strText) == a_pcFirst)
                    return r;
            }
            return -1;
        }
        // Records the pair each named script receives as "quest name" or
        // "note:entity name" or "none".
        void RecordPairs(char const * a_pcName)
        {
            // The name is copied into a string that the bound script captures by value, so the
            // recording does not depend on how long the caller's pointer lives.
            std::string const strName = a_pcName;
            Bind(a_pcName,
                 [this, strName](std::intptr_t a_iParam) -> std::intptr_t
                 {
                     auto const * pPair      = reinterpret_cast<gSLogSubject const *>(a_iParam);
                     std::string  strSubject = "none";
                     // A pair carries either a quest or a note. The quest is looked at first, and
                     // a null pair or one with both pointers null is noted as "none".
                     if (pPair && pPair->quest)
                         strSubject = pPair->quest->GetName().GetText();
                     else if (pPair && pPair->info)
                     {
                         eCEntity * pEntity = pPair->info->m_Entity.GetEntity();
                         strSubject         = std::string("note:") + (pEntity ? pEntity->GetName().GetText() : "");
                     }
                     m_arrCalls.push_back(strName + " " + strSubject);
                     return 0;
                 });
        }
        gCLogListCtrl * ShownList()
        {
            // The list is live but empty until the 0x8039 message fills it. The message comes back
            // unanswered although the list acts on it, which is why the result is expected to be
            // false. Scripts and filters set on the returned list come after this first fill.
            gCLogListCtrl * pList = MakeLive<gCLogListCtrl>();
            pList->SetIconSizeLarge(bCPoint(32, 32));
            EXPECT_FALSE(pList->OnGameMessage(0x8039, 0, 0));
            return pList;
        }

        gCQuest *                m_pWolves = nullptr;
        gCQuest *                m_pHerbs  = nullptr;
        std::vector<std::string> m_arrCalls;
    };
    typedef std::vector<std::string> CRows;

    // A log list whose own procedure notes the row of every cell set that
    // reaches it, and hands every message on.
    class CNotingLogList : public gCLogListCtrl
    {
    public:
        LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override
        {
            // The row is noted before the message is handed on. Since the row alone is kept and
            // not the column, setting both cells of row 2 leaves the entry 2 twice.
            if (a_u32Message == LVM_SETITEMW && a_lParam)
                m_arrSetRows.push_back(reinterpret_cast<tagUI_LVITEMW const *>(a_lParam)->iItem);
            return gCLogListCtrl::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
        }
        std::vector<TSI32> m_arrSetRows;
    };
} // namespace

TEST_F(LogList, ItsPropertiesAreTheFiveScriptsAndTheFiltersStartEmpty)
{
    ExpectPropertyTable(gCLogListCtrl::GetThisType(),
                        {{"TypeFilter", "FilterScripts", "eCScriptProxyScript", bEPropertyType_Default, {}},
                         {"StatusFilter", "FilterScripts", "eCScriptProxyScript", bEPropertyType_Default, {}},
                         {"LocationFilter", "FilterScripts", "eCScriptProxyScript", bEPropertyType_Default, {}},
                         {"OnItemSelect", "EventScripts", "eCScriptProxyScript", bEPropertyType_Default, {}},
                         {"OnItemDeselect", "EventScripts", "eCScriptProxyScript", bEPropertyType_Default, {}}});
    gCLogListCtrl * pList = MakeLive<gCLogListCtrl>();
    EXPECT_TRUE(pList->AccessTypeFilter().GetScriptName().IsEmpty());
    EXPECT_TRUE(pList->AccessStatusFilter().GetScriptName().IsEmpty());
    EXPECT_TRUE(pList->AccessLocationFilter().GetScriptName().IsEmpty());
    EXPECT_EQ(pList->GetSelectedRow().m_iKind, -1);
}

TEST_F(LogList, WithoutFiltersEveryQuestAndNoteIsARowOfItsKind)
{
    AddSubjects();
    // The two added quests share one topic, so their second texts agree while their regions
    // differ. They also push the notes down by two: Bob's note now stands in row 4 and the note
    // without a character in row 7.
    AddQuest("Q_Ghost", "TOPIC_Ghost", gEInfoLocation_Monastery);
    AddQuest("Q_Harbor_Ghost", "TOPIC_Ghost", gEInfoLocation_Harbor);
    gCLogListCtrl * pList = ShownList();
    // Quests in the manager's order, then the notes; a region whose caption
    // has no text gives an empty first text, a note whose character is gone
    // an empty row of group -1. A region's quests all show its caption,
    // after quests of other regions too.
    EXPECT_EQ(
        Rows(pList),
        (CRows{"0|gui_location_Harbor|Harbor|Wolves at the farm",
               "0|gui_location_Main|Main island|Herbs for the healer", "0|gui_location_Monastery||A ghost",
               "0|gui_location_Harbor|Harbor|A ghost", "2|gui_location_Harbor|Bob|Sells weapons",
               "1|gui_location_Monastery|Ann|Teaches archery", "3|gui_location_Don|Cyrus|Knows the way", "-1|||"}));
    EXPECT_EQ(ItemData(pList, 0), reinterpret_cast<LPARAM>(m_pWolves));
    // A note's row stores the address of the manager's own entry. Row 4 belongs to entry 0 because
    // four quests come before it.
    EXPECT_EQ(ItemData(pList, 4), reinterpret_cast<LPARAM>(&m_pInfos->GetNPCInfo(0)));
    EXPECT_EQ(ItemData(pList, 7), 0) << "the empty row has no subject";
    EXPECT_EQ(pList->GetSelectionIndex(), -1);
}

TEST_F(LogList, EachFilterSlotRejectsWhatItsScriptAnswersMinusOneFor)
{
    AddSubjects();
    // Rejects the quests; 0 and other answers let a subject through.
    Bind("Filter_NoQuests",
         [](std::intptr_t a_iParam) -> std::intptr_t
         { return reinterpret_cast<gSLogSubject const *>(a_iParam)->quest ? -1 : 0; });
    // Answers 1 instead of 0 for the subjects it lets through, to show that a passing answer need
    // not be 0. It leaves two rows, so the note without a character reaches the filter with its
    // info pointer set as well.
    Bind("Filter_NoNotes",
         [](std::intptr_t a_iParam) -> std::intptr_t
         { return reinterpret_cast<gSLogSubject const *>(a_iParam)->info ? -1 : 1; });
    struct SCase
    {
        TSI32        m_iType;
        char const * m_pcScript;
        std::size_t  m_uRows;
    };
    for (SCase const & Case : {SCase{5, "Filter_NoQuests", 4}, SCase{1, "Filter_NoQuests", 4},
                               SCase{3, "Filter_NoQuests", 4}, SCase{3, "Filter_NoNotes", 2}})
    {
        // A new list for each case keeps the filter of the case before out of the count.
        gCLogListCtrl * pList = ShownList();
        bCString        strName(Case.m_pcScript);
        // The rows are read straight after this message with no refill in between, so setting a
        // filter by message has to fill the list again by itself. The string carries the script's
        // name and the last argument picks the slot.
        EXPECT_TRUE(pList->OnGameMessage(0x801A, reinterpret_cast<std::intptr_t>(&strName), Case.m_iType));
        EXPECT_EQ(Rows(pList).size(), Case.m_uRows) << Case.m_iType << " " << Case.m_pcScript;
        bCString strRead;
        EXPECT_TRUE(pList->OnGameMessage(0x8019, reinterpret_cast<std::intptr_t>(&strRead), Case.m_iType));
        EXPECT_STREQ(strRead.GetText(), Case.m_pcScript);
    }
    // Two filters: both must let the subject through.
    gCLogListCtrl * pList       = ShownList();
    // These filters are set through the properties and not by message, so the test asks for the
    // refill itself. One filter rejects the two quests and the other the four notes, which leaves
    // no row.
    pList->AccessTypeFilter()   = eCScriptProxyScript(bCString("Filter_NoQuests"));
    pList->AccessStatusFilter() = eCScriptProxyScript(bCString("Filter_NoNotes"));
    pList->Populate();
    EXPECT_TRUE(Rows(pList).empty());
}

TEST_F(LogList, TheFilterMessagesAnswerOnlyForTheirThreeTypes)
{
    gCLogListCtrl * pList         = ShownList();
    // Three different names, so that a slot mixed up with another shows in the name read back.
    pList->AccessTypeFilter()     = eCScriptProxyScript(bCString("F_Type"));
    pList->AccessStatusFilter()   = eCScriptProxyScript(bCString("F_Status"));
    pList->AccessLocationFilter() = eCScriptProxyScript(bCString("F_Location"));
    struct SCase
    {
        TSI32       m_iType;
        bool        m_bAnswered;
        std::string m_strName;
    };
    for (SCase const & Case :
         {SCase{1, true, "F_Status"}, SCase{2, false, "-"}, SCase{3, true, "F_Location"}, SCase{4, false, "-"},
          SCase{5, true, "F_Type"}, SCase{6, false, "-"}, SCase{0, false, "-"}})
    {
        // The dash stands for "not written": a type that is not answered must leave the caller's
        // string as it was.
        bCString strRead("-");
        EXPECT_EQ(pList->OnGameMessage(0x8019, reinterpret_cast<std::intptr_t>(&strRead), Case.m_iType) != TSFalse,
                  Case.m_bAnswered)
            << Case.m_iType;
        EXPECT_EQ(strRead.GetText(), Case.m_strName) << Case.m_iType;
        // Each slot is read before it gets the new name. If setting type 1 wrote into the slot of
        // type 5, the later read for 5 would find "F_New" where "F_Type" is expected.
        bCString strNew("F_New");
        EXPECT_EQ(pList->OnGameMessage(0x801A, reinterpret_cast<std::intptr_t>(&strNew), Case.m_iType) != TSFalse,
                  Case.m_bAnswered)
            << Case.m_iType;
    }
    EXPECT_STREQ(pList->AccessStatusFilter().GetScriptName().GetText(), "F_New");
    EXPECT_STREQ(pList->AccessTypeFilter().GetScriptName().GetText(), "F_New");
    // Unlisted messages are not answered.
    EXPECT_FALSE(pList->OnGameMessage(0x8049, 0, 1));
}

TEST_F(LogList, SelectingAndDeselectingCallTheirScriptsWithTheSubjectPair)
{
    AddSubjects();
    RecordPairs("Log_Select");
    RecordPairs("Log_Deselect");
    gCLogListCtrl * pList         = ShownList();
    pList->AccessOnItemSelect()   = eCScriptProxyScript(bCString("Log_Select"));
    pList->AccessOnItemDeselect() = eCScriptProxyScript(bCString("Log_Deselect"));
    // Row 0 is the row found, as Bob's note shows his name and not his region. Moving on to Ann
    // must report the old subject's deselection before the new subject's selection, and -1 then
    // deselects without selecting anything. That makes four calls for three steps.
    pList->SetSelectionIndex(RowOf(pList, "Harbor"));
    pList->SetSelectionIndex(RowOf(pList, "Ann"));
    pList->SetSelectionIndex(-1);
    EXPECT_EQ(m_arrCalls, (CRows{"Log_Select Q_Wolves", "Log_Deselect Q_Wolves", "Log_Select note:Teacher_Ann",
                                 "Log_Deselect note:Teacher_Ann"}));
    EXPECT_EQ(pList->GetSelectedRow().m_iKind, -1) << "nothing selected";
}

TEST_F(LogList, TheSelectionOutlivesRefillsAndTheHiddenPageWhileItsRowStillExists)
{
    AddSubjects();
    RecordPairs("Log_Select");
    gCLogListCtrl * pList       = ShownList();
    pList->AccessOnItemSelect() = eCScriptProxyScript(bCString("Log_Select"));
    // Ann stands in row 3 here, behind two quests and Bob.
    pList->SetSelectionIndex(RowOf(pList, "Ann"));
    ASSERT_EQ(pList->GetSelectedRow().m_iKind, 1);

    // Hidden: empty, the selection remembered; shown: selected again.
    EXPECT_FALSE(pList->OnGameMessage(0x803A, 0, 0));
    EXPECT_EQ(pList->GetItemCount(), 0);
    // The kind 1 is the group of the teacher's note. It has to survive the emptied list, as the
    // row is searched for again from what was remembered.
    EXPECT_EQ(pList->GetSelectedRow().m_iKind, 1);
    // Added while the list is hidden, this quest goes before the notes and moves Ann from row 3 to
    // row 4. A selection restored by its old index would land on Bob.
    AddQuest("Q_Ghost", "TOPIC_Ghost", gEInfoLocation_Monastery);
    pList->OnGameMessage(0x8039, 0, 0);
    EXPECT_EQ(pList->GetSelectionIndex(), RowOf(pList, "Ann")) << "found by kind and texts, not by place";
    // The fixed number guards the comparison above, which would also hold if the row were missing
    // and both sides were -1.
    EXPECT_EQ(pList->GetSelectionIndex(), 4);

    // A refill by a new filter keeps it too.
    Bind("Filter_NoQuests",
         [](std::intptr_t a_iParam) -> std::intptr_t
         { return reinterpret_cast<gSLogSubject const *>(a_iParam)->quest ? -1 : 0; });
    bCString strName("Filter_NoQuests");
    pList->OnGameMessage(0x801A, reinterpret_cast<std::intptr_t>(&strName), 5);
    // With the three quests rejected the notes start at row 0: Bob is 0 and Ann is 1.
    EXPECT_EQ(pList->GetSelectionIndex(), 1);

    // A filter that takes the row away leaves nothing selected.
    Bind("Filter_NoNotes",
         [](std::intptr_t a_iParam) -> std::intptr_t
         { return reinterpret_cast<gSLogSubject const *>(a_iParam)->info ? -1 : 0; });
    strName = bCString("Filter_NoNotes");
    // The same slot 5 is used again, so this filter replaces the one before: the quests come back
    // and the notes go, Ann's among them.
    pList->OnGameMessage(0x801A, reinterpret_cast<std::intptr_t>(&strName), 5);
    EXPECT_EQ(pList->GetSelectionIndex(), -1);
}

TEST_F(LogList, ARefillSetsOnlyTheCellsThatDifferFromWhatTheListHolds)
{
    AddSubjects();
    // Built by hand because ShownList makes the plain control, whose cell sets are not recorded.
    auto * pList = MakeLive<CNotingLogList>();
    pList->SetIconSizeLarge(bCPoint(32, 32));
    pList->OnGameMessage(0x8039, 0, 0);
    CRows const arrShown = Rows(pList);
    ASSERT_EQ(arrShown.size(), 6u);
    // The first fill sets both cells of every row; a refill of the same
    // subjects sets none and leaves the rows as they were.
    EXPECT_EQ(pList->m_arrSetRows, (std::vector<TSI32>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}));
    pList->m_arrSetRows.clear();
    // Fills again without any message, so what is recorded from here on comes from the comparison
    // with the rows already held.
    pList->OnPopulate();
    EXPECT_TRUE(pList->m_arrSetRows.empty());
    EXPECT_EQ(Rows(pList), arrShown);

    // A quest's topic changed and a cell changed in the list itself (as a
    // script may): only those rows are set, and the list then holds what a
    // new list's fill holds, texts, kinds, icons and subjects alike.
    m_pHerbs->AccessLogTopic().SetID("TOPIC_Ghost");
    tagUI_LVITEMW Item{};
    Item.mask     = LVIF_TEXT;
    Item.iItem    = 3;
    Item.iSubItem = 1;
    Item.pszText  = const_cast<TSWChar *>(u"Changed here");
    ASSERT_TRUE(pList->SetItem(Item));
    // Drops what the direct change to row 3 may have recorded, so that the refill's own sets are
    // counted alone.
    pList->m_arrSetRows.clear();
    pList->OnPopulate();
    // One entry per row, where the first fill left two: the unchanged first cell of rows 1 and 3
    // must not be set again.
    EXPECT_EQ(pList->m_arrSetRows, (std::vector<TSI32>{1, 3}));
    // A list filled from nothing serves as the reference for the updated one. Both read the same
    // quests and notes, so even the stored subject pointers must agree row by row.
    auto * pFresh = MakeLive<CNotingLogList>();
    pFresh->SetIconSizeLarge(bCPoint(32, 32));
    pFresh->OnGameMessage(0x8039, 0, 0);
    EXPECT_EQ(Rows(pList), Rows(pFresh));
    EXPECT_EQ(Rows(pList)[1], "0|gui_location_Main|Main island|A ghost");
    for (TSI32 r = 0; r < pFresh->GetItemCount(); ++r)
        EXPECT_EQ(ItemData(pList, r), ItemData(pFresh, r)) << r;
    EXPECT_EQ(pList->GetSelectionIndex(), pFresh->GetSelectionIndex());
}

TEST_F(LogList, TheColumnsShareTheWidthAndASizeWidensTheFirst)
{
    // Created step by step, because the size has to be in place before Create: the columns take
    // their widths from the client area at that moment.
    gCLogListCtrl * pList = new gCLogListCtrl;
    m_arrOwned.push_back(pList);
    pList->PostInitializeProperties();
    pList->SetSize(bCPoint(301, 100));
    ASSERT_TRUE(pList->Create("", bCPoint(0, 0), m_pParent->GetHandle()));
    CFXListCtrl * pControl = pList->GetWndAs<CFXListCtrl>();
    ASSERT_NE(pControl, nullptr);
    TSI32 const iWidth = pList->GetClientRect().GetWidth();
    // With a client width of 0 the halves below would be 0 too and prove nothing.
    ASSERT_GT(iWidth, 0);
    // Gives name and width of a column as one text. The mask has to include both, or the buffer
    // and cx would keep their initial zeros.
    auto const Column = [pControl](TSI32 a_iColumn)
    {
        tagUI_LVCOLUMNW Read{};
        TSWChar         acName[32] = {};
        Read.mask                  = 0x0F;
        Read.pszText               = acName;
        Read.cchTextMax            = 32;
        EXPECT_TRUE(pControl->GetColumn(a_iColumn, &Read));
        return Narrow(bCUnicodeString(acName)) + " " + std::to_string(Read.cx);
    };
    // The halves are whole numbers, so an odd width loses a pixel: a client width of 301 would
    // give 150 for each column.
    EXPECT_EQ(Column(0), "Name " + std::to_string(iWidth / 2));
    EXPECT_EQ(Column(1), "Description " + std::to_string(iWidth / 2));
    pList->SetSize(bCPoint(500, 100));
    TSI32 const iWider = pList->GetClientRect().GetWidth();
    // After a resize the first column takes the whole client width, no longer half of it, and the
    // tile width follows.
    EXPECT_EQ(Column(0), "Name " + std::to_string(iWider));
    EXPECT_EQ(pList->GetTileSize().GetX(), iWider);
}
