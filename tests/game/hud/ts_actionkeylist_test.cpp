// The key-binding lists: the action list shows one row per action with the
// lowest key bound for each use, lock images for the actions that may not
// be rebound, and rebinds a key cell through the key-capture dialog (a new
// entry or a moved one), then rebuilds and saves; hiding empties it. The
// mapping list only has its three columns.

#include "tests/game/hud/ts_hudfixture.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "engine/components/gui/resources/ts_guibitmaplist2.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "engine/components/gui/resources/window/ts_scriptstatic.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_inputadmin.h"
#include "game/hud/controls/ts_actionkeylistctrl2.h"
#include "game/hud/controls/ts_dlgresultbutton2.h"
#include "game/hud/controls/ts_mappinglistctrl2.h"
#include "game/hud/controls/ts_spinbutton.h"
#include "game/hud/ts_hudrecords.h"
#include "game/input/ts_actionadmin.h"
#include "panelkit/ts_listctrl.h"
#include "platform/wintypes/ts_listviewdefs.h"
#include "winframe/ts_controls.h"

namespace
{
    // Message numbers the tests hand straight to OnGameMessage. On the action list the first fills
    // the rows, the second empties them and the third rebuilds them; the mapping list stays
    // without rows on all three.
    constexpr TSI32 s_iKeyTestShown  = 0x8039;
    constexpr TSI32 s_iKeyTestHidden = 0x803A;
    constexpr TSI32 s_iKeyTestReset  = 0x8048;
    // Key codes as the input admin takes them. Their numeric order matters: 0x11 is below 0x48, so
    // of those two keys bound to the same use, the first is the one a row shows.
    constexpr TSU32 s_u32KeyW        = 0x11;
    constexpr TSU32 s_u32KeyR        = 0x13;
    constexpr TSU32 s_u32KeyD        = 0x20;
    constexpr TSU32 s_u32KeyNum8     = 0x48;
    constexpr TSU32 s_u32KeyA        = 0x1E; // 30

    // The application whose configuration saves the test counts.
    class CSavingApplication : public eCTestApplication
    {
    public:
        // Counts the call and reports success without calling the base class, so a test can tell
        // from m_iSaves how often a rebind asked for a save.
        TSBool SaveConfiguration() override
        {
            ++m_iSaves;
            return TSTrue;
        }
        TSI32 m_iSaves = 0;
    };

    // Narrows the text so that checks compare and print plain strings. The std::string is built
    // before the temporary bCString dies, so nothing dangles.
    std::string KeyText(bCUnicodeString const & a_strText)
    {
        return bCString(a_strText).GetText();
    }

    // Runs the list on real input and action admins, with an application that counts saves. Tests
    // bind keys in m_pInput, drive the list with messages and notifications, and read back its
    // cells, the bindings and the options layer.
    class KeyLists : public HudFixture
    {
    protected:
        void SetUp() override
        {
            HudFixture::SetUp();
            // The fixture's application is destroyed before its replacement is constructed, so two
            // applications never exist side by side.
            m_pApplication.reset();
            auto pSaving   = std::make_unique<CSavingApplication>();
            m_pSaving      = pSaving.get();
            m_pApplication = std::move(pSaving);
            eCTestApplication::SetInitialised(TSTrue);
            // Rebinds are stored under "options:/", so this layer has to exist before Stored can
            // read anything back from it.
            ASSERT_TRUE(eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Options));
            // Both admins are found through GetInstance afterwards; the two checks below prove
            // that the objects made here are the ones the list will reach.
            m_pInput  = new eCInputAdmin;
            m_pAction = new gCActionAdmin;
            ASSERT_EQ(eCInputAdmin::GetInstance(), m_pInput);
            ASSERT_EQ(gCActionAdmin::GetInstance(), m_pAction);
        }
        void TearDown() override
        {
            // The admins are released by reference, not deleted, in the reverse order of their
            // creation and before the base fixture takes down the rest.
            m_pAction->ReleaseReference();
            m_pInput->ReleaseReference();
            HudFixture::TearDown();
        }
        // The HUD with the capture dialog; each opening of it answers the
        // code and the result set in m_u32Answer and m_iAnswer.
        void StartWithDialog()
        {
            AddStandardPages();
            AddDocument<gCHudDialog2>("MOD_ACTIONKEY");
            gCHudSystem2 * pHud      = StartHud();
            // The step reads m_u32Answer and m_iAnswer when it runs, not when it is installed, so
            // a test can set a new answer before each activation.
            m_pDevice->m_fnModalStep = [this, pHud]()
            {
                // The step may run while no dialog is open; it must then leave the recorded
                // requests alone.
                gCHudDialog2 * pRunning = pHud->GetModalDialog();
                if (!pRunning)
                    return;
                auto * pRequest = static_cast<gSActionKeyRequest *>(pRunning->GetUserData());
                // The request is copied before the answer is written into it, so the recorded
                // chosenCode is what the list sent, which the tests expect to be 0.
                m_arrRequests.push_back(*pRequest);
                // The code goes into the list's own request before the dialog ends, because the
                // list looks at it once the modal call returns. A result of 0 makes the list
                // ignore the code.
                pRequest->chosenCode = m_u32Answer;
                pRunning->EndModal(m_iAnswer);
            };
        }
        gCActionKeyListCtrl2 * MakeList()
        {
            auto * pList = MakeLive<gCActionKeyListCtrl2>();
            // EXPECT is used because an ASSERT needs a function returning void, and this one has
            // to hand back the list.
            EXPECT_EQ(pList->PostInitializeProperties(), bEResult_Ok);
            return pList;
        }
        static std::string Cell(eCGuiListCtrl2 * a_pList, TSI32 a_iRow, TSI32 a_iColumn)
        {
            TSWChar       acText[128] = {};
            tagUI_LVITEMW Item{};
            Item.mask       = 1;
            Item.iItem      = a_iRow;
            Item.iSubItem   = a_iColumn;
            Item.pszText    = acText;
            Item.cchTextMax = 128;
            if (!a_pList->GetWndAs<CFXListCtrl>()->GetItemText(a_iRow, &Item))
                return "<none>";
            return KeyText(bCUnicodeString(acText));
        }
        // Reads the image index and the lParam of a cell. The result of GetItem is not looked at,
        // and a zeroed item has image 0, the same index as the lock image, so assert the row count
        // before trusting what comes back.
        static tagUI_LVITEMW Row(eCGuiListCtrl2 * a_pList, TSI32 a_iRow, TSI32 a_iColumn)
        {
            tagUI_LVITEMW Item{};
            Item.mask     = 6;
            Item.iItem    = a_iRow;
            Item.iSubItem = a_iColumn;
            a_pList->GetWndAs<CFXListCtrl>()->GetItem(&Item);
            return Item;
        }
        // Returns the caption and writes the width through the pointer. On failure the width is
        // left untouched, so callers start it at a value no column can have.
        static std::string Column(eCGuiListCtrl2 * a_pList, TSI32 a_iColumn, TSI32 * a_piWidth)
        {
            char            acText[64] = {};
            tagUI_LVCOLUMNA Info{};
            Info.mask       = 0xF;
            Info.pszText    = acText;
            Info.cchTextMax = 64;
            if (!a_pList->GetWndAs<CFXListCtrl>()->GetColumn(a_iColumn, &Info))
                return "<none>";
            *a_piWidth = Info.cx;
            return acText;
        }
        // Imitates the control's own notification: the struct is filled as for an activated cell
        // and passed directly to OnWndNotify, so no mouse or keyboard input is needed. Row and
        // sub-item are not checked here, which lets a test pass ones that do not exist.
        static void Activate(gCActionKeyListCtrl2 * a_pList, TSI32 a_iRow, TSI32 a_iSubItem)
        {
            tagUI_NMLISTVIEW Notify{};
            Notify.hdr.hwndFrom = a_pList->GetHandle();
            Notify.hdr.code     = LVN_ITEMACTIVATE;
            Notify.iItem        = a_iRow;
            Notify.iSubItem     = a_iSubItem;
            LRESULT lResult     = 0;
            a_pList->OnWndNotify(&Notify.hdr, &lResult);
        }
        static std::string Description(TSU32 a_u32Code)
        {
            return KeyText(gCActionAdmin::GetScanCodeDescription(a_u32Code));
        }
        static std::string Stored(TSU32 a_u32Code)
        {
            bCString strValue;
            eCConfigAdmin::GetInstance().GetValue(bCString("options:/Game/Controls/Keys/Key_") +
                                                      gCActionAdmin::GetScanCodeName(a_u32Code),
                                                  strValue, bCString("<none>"));
            return strValue.GetText();
        }

        SDropConfigLayers               m_Layers;
        // Not owned: the object belongs to m_pApplication, and this pointer just keeps its real
        // type at hand for the save counter.
        CSavingApplication *            m_pSaving = nullptr;
        eCInputAdmin *                  m_pInput  = nullptr;
        gCActionAdmin *                 m_pAction = nullptr;
        std::vector<gSActionKeyRequest> m_arrRequests;
        TSU32                           m_u32Answer = 0;
        TSI32                           m_iAnswer   = 1;
    };
} // namespace

TEST_F(KeyLists, PropertiesColumnsAndDefaults)
{
    // The table must list the two image properties, and the mapping list must add none of its own.
    ExpectPropertyTable(gCActionKeyListCtrl2::GetThisType(),
                        {{"ImgKeyLocked", "Images", "eCGuiBitmapProxy2", bEPropertyType_Default, {}},
                         {"ImgKeyUnlocked", "Images", "eCGuiBitmapProxy2", bEPropertyType_Default, {}}});
    EXPECT_EQ(gCMappingListCtrl2::GetThisType().GetPropertyTypeCount(), 0);
    gCActionKeyListCtrl2 * pList = MakeList();
    EXPECT_EQ(std::string(pList->GetImgKeyLocked().GetName().GetText()), "img_keylocked");
    EXPECT_EQ(std::string(pList->GetImgKeyUnlocked().GetName().GetText()), "img_keyunlocked");
    EXPECT_TRUE(pList->GetWnd()->HasStyle(0x4001));
    // Creating the list adds no rows; they appear with the shown message.
    EXPECT_EQ(pList->GetItemCount(), 0);

    auto * pMapping = MakeLive<gCMappingListCtrl2>();
    // Both made 400 wide: a third is 133, the action column takes the rest.
    ASSERT_EQ(pList->GetSize().GetX(), 400);
    ASSERT_EQ(pMapping->GetSize().GetX(), 400);
    struct SColumnCase
    {
        eCGuiListCtrl2 * m_pList;
        TSI32            m_iColumn;
        std::string      m_strCaption;
        TSI32            m_iWidth;
    };
    // The action list makes all three columns 400 / 3 = 133 wide, 399 together. The mapping list
    // gives its first column the remainder, 400 - 2 * 133 = 134. Captions of the action list come
    // from localised strings, those of the mapping list are fixed English text.
    SColumnCase const arrCases[] = {
        {pList, 0, KeyText(eCLocString(bCString("HUD2_Caption_Action")).GetPlainText()), 133},
        {pList, 1, KeyText(eCLocString(bCString("HUD2_Caption_PrimaryKey")).GetPlainText()), 133},
        {pList, 2, KeyText(eCLocString(bCString("HUD2_Caption_SecondaryKey")).GetPlainText()), 133},
        {pMapping, 0, "Action", 134},
        {pMapping, 1, "Primary Key", 133},
        {pMapping, 2, "Alt Key", 133},
    };
    for (SColumnCase const & Case : arrCases)
    {
        // Starts at -1 so that a column that cannot be read fails the width check too, instead of
        // repeating the width of the case before.
        TSI32 iWidth = -1;
        EXPECT_EQ(Column(Case.m_pList, Case.m_iColumn, &iWidth), Case.m_strCaption) << Case.m_iColumn;
        EXPECT_EQ(iWidth, Case.m_iWidth) << Case.m_strCaption;
    }
    for (TSI32 iMessage : {s_iKeyTestShown, s_iKeyTestReset, s_iKeyTestHidden})
    {
        pMapping->OnGameMessage(iMessage, 0, 0);
        EXPECT_EQ(pMapping->GetItemCount(), 0) << iMessage;
    }
}

TEST_F(KeyLists, RowsShowTheLowestKeyOfEachUseAndTheLockImage)
{
    // The higher code is bound first and the lower one second, both for use 0. The row must show
    // the lower code, which proves that the code decides and not the order of binding.
    m_pInput->AddKeyAction(s_u32KeyNum8, gEActionKey_MoveForward, 0);
    m_pInput->AddKeyAction(s_u32KeyW, gEActionKey_MoveForward, 0);
    m_pInput->AddKeyAction(s_u32KeyR, gEActionKey_MoveForward, 1);
    // This action is locked against rebinding, yet it has a key: the row has to show both the key
    // and the lock image.
    m_pInput->AddKeyAction(s_u32KeyD, gEActionKey_QuickUse0 + 3, 0);
    gCActionKeyListCtrl2 * pList = MakeList();
    EXPECT_FALSE(pList->OnGameMessage(s_iKeyTestShown, 0, 0));
    ASSERT_EQ(pList->GetItemCount(), 35);

    for (TSI32 i = 0; i < 35; ++i)
    {
        // Rows follow the action numbers without gaps: row 0 is action 1 and row 34 is action 35.
        // Everywhere in these tests the row of an action is therefore its number minus one.
        TSI32 const             iAction = i + 1;
        gSActionKeyInfo const & Info    = gCActionAdmin::GetActionKeyInfo(static_cast<TSU32>(iAction));
        EXPECT_EQ(Cell(pList, i, 0), KeyText(Info.GetDisplayName().GetText())) << Info.m_pcName;
        for (TSI32 iColumn = 0; iColumn < 3; ++iColumn)
        {
            tagUI_LVITEMW const Item = Row(pList, i, iColumn);
            // Image 0 is the locked picture and image 1 the unlocked one, and all three cells of a
            // row carry the same.
            EXPECT_EQ(Item.iImage, Info.m_u8Lock ? 0 : 1) << Info.m_pcName;
            if (iColumn == 0)
            {
                // The action number is kept in the lParam of the first cell, so it is checked for
                // column 0 alone.
                EXPECT_EQ(Item.lParam, iAction) << Info.m_pcName;
            }
        }
    }
    struct SCase
    {
        TSI32       m_iAction;
        TSI32       m_iImage;
        std::string m_strPrimary;
        std::string m_strSecondary;
    };
    SCase const arrCases[] = {
        {gEActionKey_MoveForward, 1, Description(s_u32KeyW), Description(s_u32KeyR)},
        {gEActionKey_QuickUse0 + 3, 0, Description(s_u32KeyD), ""},
        {gEActionKey_LookBack, 1, "", ""},
        {gEActionKey_Escape, 0, "", ""},
        {gEActionKey_QuickLoad, 0, "", ""},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_iAction);
        EXPECT_EQ(Cell(pList, Case.m_iAction - 1, 1), Case.m_strPrimary);
        EXPECT_EQ(Cell(pList, Case.m_iAction - 1, 2), Case.m_strSecondary);
        EXPECT_EQ(Row(pList, Case.m_iAction - 1, 1).iImage, Case.m_iImage);
    }
    // Guards for the table above: were the descriptions empty or the same for both keys, the check
    // for the lowest key would pass whichever key the row showed.
    EXPECT_FALSE(Description(s_u32KeyW).empty());
    EXPECT_NE(Description(s_u32KeyW), Description(s_u32KeyNum8));
}

TEST_F(KeyLists, HidingEmptiesTheListAndShowingOrAResetRebuildsIt)
{
    m_pInput->AddKeyAction(s_u32KeyW, gEActionKey_MoveForward, 0);
    gCActionKeyListCtrl2 * pList = MakeList();
    // A small icon size is set before the list is shown so that it builds a small image list. The
    // normal size stays 0, which is the case checked further down.
    pList->SetIconSizeSmall(bCPoint(16, 16));
    struct SStep
    {
        TSI32       m_iMessage;
        TSI32       m_iRows;
        std::string m_strPrimary;
    };
    // The steps run in order on one list. Hiding takes the rows from 35 to 0, showing again gives
    // 35 with the binding back in place, and a message the list does not know leaves everything as
    // it was.
    SStep const arrSteps[] = {
        {s_iKeyTestShown, 35, Description(s_u32KeyW)},
        {s_iKeyTestHidden, 0, "<none>"},
        {s_iKeyTestShown, 35, Description(s_u32KeyW)},
        {0x1234, 35, Description(s_u32KeyW)},
    };
    for (SStep const & Step : arrSteps)
    {
        // The list returns false even for the messages it acts on.
        EXPECT_FALSE(pList->OnGameMessage(Step.m_iMessage, 0, 0));
        EXPECT_EQ(pList->GetItemCount(), Step.m_iRows) << Step.m_iMessage;
        EXPECT_EQ(Cell(pList, 0, 1), Step.m_strPrimary) << Step.m_iMessage;
    }
    // The lock bitmaps are the image list's two entries while shown.
    eCGuiBitmapList2 * pImages = pList->GetSmallImageList();
    ASSERT_NE(pImages, nullptr);
    // The order of the two bitmaps is what gives the rows' image indices their meaning: entry 0
    // must be the lock, entry 1 the open one.
    ASSERT_EQ(pImages->GetBitmaps().GetCount(), 2);
    EXPECT_EQ(std::string(pImages->GetBitmaps()[0].GetName().GetText()), "img_keylocked");
    EXPECT_EQ(std::string(pImages->GetBitmaps()[1].GetName().GetText()), "img_keyunlocked");
    EXPECT_EQ(pList->GetNormalImageList(), nullptr) << "icon size 0: no list, nothing written through";

    // A binding changed behind the list shows after the reset message only.
    m_pInput->ChangeKeyAction(s_u32KeyW, s_u32KeyD, gEActionKey_MoveForward);
    EXPECT_EQ(Cell(pList, 0, 1), Description(s_u32KeyW));
    pList->OnGameMessage(s_iKeyTestReset, 0, 0);
    EXPECT_EQ(Cell(pList, 0, 1), Description(s_u32KeyD));
    pList->OnGameMessage(s_iKeyTestHidden, 0, 0);
    // Hiding drops the image list along with the rows, so a caller must not hold on to the pointer
    // from before.
    EXPECT_EQ(pList->GetSmallImageList(), nullptr);
}

TEST_F(KeyLists, ActivatingAKeyCellRebindsThroughTheDialogAndSaves)
{
    // The HUD and its modal step have to be in place before the first activation, since that is
    // what opens the dialog.
    StartWithDialog();
    m_pInput->AddKeyAction(s_u32KeyW, gEActionKey_MoveForward, 0);
    gCActionKeyListCtrl2 * pList = MakeList();
    pList->OnGameMessage(s_iKeyTestShown, 0, 0);

    struct SCase
    {
        char const * m_pcName;
        TSI32        m_iAction;
        TSI32        m_iSubItem;
        TSU32        m_u32Answer;
        TSI32        m_iResult;
        // When this is false no request is recorded, and m_bPrimaryAsked of the same case is not
        // looked at.
        bool         m_bAsked;
        bool         m_bPrimaryAsked;
        TSU32        m_u32Freed; // a code that loses its action (0: none)
        TSU32        m_u32Bound; // the code that carries the action after
        TSU32        m_u32Use;   // with this use index
        char const * m_pcStored; // the user layer's entry of the new code
        TSI32        m_iSaves;   // saves so far
    };
    // The cases build on each other, so their order matters. The save counter goes 1, 2, 3, stays
    // at 3 for the three cases that must change nothing, and reaches 4 with the last. Those three
    // all offer the code that the last case binds, so it still has no entry while they run.
    SCase const arrCases[] = {
        {"the secondary cell of an unbound action creates use 1", gEActionKey_LookBack, 2, s_u32KeyA, 1, true, false, 0,
         s_u32KeyA, 1, "LookBack_1", 1},
        {"the primary cell of an unbound action creates use 0", gEActionKey_Walk, 1, s_u32KeyR, 1, true, true, 0,
         s_u32KeyR, 0, "Walk_0", 2},
        {"a bound primary cell moves its key", gEActionKey_MoveForward, 1, s_u32KeyD, 1, true, true, s_u32KeyW,
         s_u32KeyD, 0, "MoveForward_0", 3},
        {"a cancelled dialog changes nothing", gEActionKey_Map, 1, s_u32KeyNum8, 0, true, true, 0, 0, 0, "<none>", 3},
        {"the name cell opens no dialog", gEActionKey_Map, 0, s_u32KeyNum8, 1, false, true, 0, 0, 0, "<none>", 3},
        {"a locked action opens no dialog", gEActionKey_QuickUse0 + 3, 1, s_u32KeyNum8, 1, false, true, 0, 0, 0,
         "<none>", 3},
        {"another sub-item asks for the primary key", gEActionKey_Log, 5, s_u32KeyNum8, 1, true, true, 0, s_u32KeyNum8,
         0, "Log_0", 4},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        // Cleared for each case, so that the size check below counts the dialogs of this
        // activation alone.
        m_arrRequests.clear();
        m_u32Answer = Case.m_u32Answer;
        m_iAnswer   = Case.m_iResult;
        Activate(pList, Case.m_iAction - 1, Case.m_iSubItem);
        ASSERT_EQ(m_arrRequests.size(), Case.m_bAsked ? 1u : 0u);
        if (Case.m_bAsked)
        {
            // Only sub-item 2 asks for the secondary key. Sub-item 1 and the out-of-range 5 both
            // ask for the primary one.
            EXPECT_EQ(m_arrRequests[0].primary, Case.m_bPrimaryAsked);
            EXPECT_EQ(m_arrRequests[0].actionKey, Case.m_iAction);
            EXPECT_EQ(m_arrRequests[0].chosenCode, 0u);
        }
        if (Case.m_u32Freed)
        {
            // Action 0 means the code is free. Moving a key must release the old code, or the
            // action would answer to both.
            EXPECT_EQ(m_pInput->GetActionKey(static_cast<eEScanCode>(Case.m_u32Freed)), 0u);
        }
        if (Case.m_u32Bound)
        {
            EXPECT_EQ(m_pInput->GetActionKey(static_cast<eEScanCode>(Case.m_u32Bound)),
                      static_cast<TSU32>(Case.m_iAction));
            EXPECT_EQ(m_pInput->GetUseIndex(static_cast<eEScanCode>(Case.m_u32Bound)), Case.m_u32Use);
            // The use index picks the column: use 0 is shown in column 1 and use 1 in column 2.
            EXPECT_EQ(Cell(pList, Case.m_iAction - 1, 1 + static_cast<TSI32>(Case.m_u32Use)),
                      Description(Case.m_u32Bound))
                << "the rows were rebuilt";
        }
        // An entry is the action's name, an underscore and the use index, such as "LookBack_1".
        // Where nothing was bound, the offered code must still have no entry.
        EXPECT_EQ(Stored(Case.m_u32Answer), Case.m_pcStored);
        EXPECT_EQ(m_pSaving->m_iSaves, Case.m_iSaves);
        // The rebuild after a rebind replaces the rows; if it added to them, the count would reach
        // 70.
        EXPECT_EQ(pList->GetItemCount(), 35);
    }
    // Checked after the whole table: the third case moved the action off this code, and its entry
    // is overwritten as undefined instead of being removed.
    EXPECT_EQ(Stored(s_u32KeyW), "Undefined_0") << "the moved key's old code";
}

TEST_F(KeyLists, WithoutTheDialogACaptureFailsAndNothingChanges)
{
    // The HUD starts with the standard pages but without the capture dialog's document, so there
    // is nothing for the list to open.
    AddStandardPages();
    StartHud();
    gCActionKeyListCtrl2 * pList = MakeList();
    pList->OnGameMessage(s_iKeyTestShown, 0, 0);
    // An arbitrary start value that is no key of this test: a failed query must leave the caller's
    // variable as it was.
    TSU32 u32Key = 7;
    EXPECT_FALSE(pList->QueryActionKey(gEActionKey_Map, u32Key, TSTrue));
    EXPECT_EQ(u32Key, 7u);
    // The same failure reached through an activated cell: the list must stop there, without a
    // save.
    Activate(pList, gEActionKey_Map - 1, 1);
    EXPECT_EQ(m_pSaving->m_iSaves, 0);
    // An activation of a row that is not there changes nothing either.
    Activate(pList, 400, 1);
    EXPECT_EQ(m_pSaving->m_iSaves, 0);
}

namespace
{
    // A sample window document read into a live window of its root class;
    // the fixture releases it.
    template <class T> T * ReadSampleWindow(std::vector<eCGuiWindow2 *> & a_arrOwned, char const * a_pcName)
    {
        // Reads the whole document into memory; a wrong path or an empty file shows up as the
        // empty-text failure below.
        std::ifstream     In(std::string(KALDER_SAMPLE_DATA) + "/raw/panelkit/windows/" + a_pcName + ".xwnd");
        std::string const strText((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
        EXPECT_FALSE(strText.empty()) << a_pcName;
        bCXMLParser Parser;
        EXPECT_TRUE(Parser.Create(bCXMLParser::EEncoding_UTF8));
        bCXMLParserNode * pRoot = Parser.Parse(bCString(strText.c_str()));
        EXPECT_NE(pRoot, nullptr) << a_pcName;
        // Stops here because the rest needs the tree; the callers assert on the null they get
        // back.
        if (!pRoot)
            return nullptr;
        T * pWindow = new T;
        // Handed to the fixture before anything is read into it, so the window is released even
        // when the document turns out to be faulty.
        a_arrOwned.push_back(pWindow);
        // Defaults are set first, so that the values of the document are laid over them and
        // properties it leaves out still have a value.
        pWindow->PostInitializeProperties();
        EXPECT_TRUE(pWindow->Deserialize(pRoot, static_cast<eCGuiWindow2 *>(nullptr))) << a_pcName;
        // The parsed tree belongs to the caller and is not needed once the window has read it.
        delete pRoot;
        return pWindow;
    }

    // The direct child of the id.
    eCGuiWindow2 * SampleChild(eCGuiWindow2 * a_pWindow, TSU16 a_u16ID)
    {
        // Walks the native child windows of one level and returns the first whose wrapper has the
        // id. A child without a wrapper is skipped, and null comes back when none matches.
        for (CFXWnd * pChild = a_pWindow->GetWnd()->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
            if (eCGuiWindow2 * pFound = eCGuiWindow2::FromHandle(pChild->GetSafeHandle()))
                if (pFound->GetID() == a_u16ID)
                    return pFound;
        return nullptr;
    }
} // namespace

TEST_F(KeyLists, TheSampleOptionDocumentsHoldTheControlsAndScripts)
{
    m_pInput->AddKeyAction(s_u32KeyW, gEActionKey_MoveForward, 0);
    gCHudPage2 * pInput = ReadSampleWindow<gCHudPage2>(m_arrOwned, "Menu_Input");
    ASSERT_NE(pInput, nullptr);
    // The cast doubles as a check that reading the document created a control of the right class,
    // not just some window with that id.
    auto * pKeys = dynamic_cast<gCActionKeyListCtrl2 *>(SampleChild(pInput, 1));
    ASSERT_NE(pKeys, nullptr);
    pKeys->OnGameMessage(s_iKeyTestShown, 0, 0);
    EXPECT_EQ(pKeys->GetItemCount(), 35);
    EXPECT_EQ(Cell(pKeys, 0, 1), Description(s_u32KeyW));
    ASSERT_NE(pKeys->GetSmallImageList(), nullptr);
    EXPECT_EQ(std::string(pKeys->GetSmallImageList()->GetBitmaps()[0].GetName().GetText()), "img_keylocked");
    auto * pInvert = dynamic_cast<gCSpinButton *>(SampleChild(pInput, 10));
    ASSERT_NE(pInvert, nullptr);
    EXPECT_EQ(pInvert->GetOnSpin().GetScriptName(), bCString("OnSpin_InvertMouseY"));

    // The settings page: the difficulty's side buttons reach its centre.
    std::vector<std::string> arrSpins;
    // The handler keeps a reference to the local vector and records the kind it is given, so the
    // order of the calls can be compared later.
    m_pScripts->Bind("OnSpin_Difficulty",
                     [&arrSpins](std::intptr_t a_iArg) -> std::intptr_t
                     {
                         arrSpins.push_back("Difficulty:" +
                                            std::to_string(reinterpret_cast<gSSpinArgs *>(a_iArg)->kind));
                         return 0;
                     });
    gCHudPage2 * pSettings = ReadSampleWindow<gCHudPage2>(m_arrOwned, "Menu_Settings");
    ASSERT_NE(pSettings, nullptr);
    // The buttons are pressed out of order on purpose: ids 1, 3, 2 must report kinds 0, 2, 1, so
    // the kind depends on the button and not on how many presses came before.
    for (TSU16 u16ID : {1, 3, 2})
    {
        eCGuiWindow2 * pButton = SampleChild(pSettings, u16ID);
        ASSERT_NE(dynamic_cast<gCSpinButton *>(pButton), nullptr) << u16ID;
        // Sends WM_COMMAND with the id in the low word and 0, a click, in the high word, as a
        // pressed button would.
        pButton->SendMessageW(0x0111, u16ID, 0);
    }
    EXPECT_EQ(arrSpins, (std::vector<std::string>{"Difficulty:0", "Difficulty:2", "Difficulty:1"}));
    struct SCentre
    {
        TSU16        m_u16ID;
        char const * m_pcScript;
    };
    for (SCentre const & Centre : {SCentre{4, "OnSpin_ShowSubtitles"}, SCentre{5, "OnSpin_ShowFocusHighlights"},
                                   SCentre{6, "OnSpin_TutorialSystem"}})
    {
        auto * pButton = dynamic_cast<gCSpinButton *>(SampleChild(pSettings, Centre.m_u16ID));
        ASSERT_NE(pButton, nullptr) << Centre.m_pcScript;
        EXPECT_EQ(static_cast<gESpinButtonType>(pButton->GetSpinType()), gESpinButtonType_Cycle);
        EXPECT_EQ(pButton->GetOnSpin().GetScriptName(), bCString(Centre.m_pcScript));
    }

    // The capture dialog binds every key and button event to its script;
    // its start goes to the text in its box.
    gCHudDialog2 * pDialog = ReadSampleWindow<gCHudDialog2>(m_arrOwned, "MOD_ACTIONKEY");
    ASSERT_NE(pDialog, nullptr);
    struct SEvent
    {
        // A reference into the dialog, so the table is valid no longer than the dialog itself.
        eCScriptProxyScript const & m_Script;
        char const *                m_pcName;
    };
    // The dialog's own start event has no script; the start script sits on the text child, which
    // is checked below.
    SEvent const arrEvents[] = {
        {pDialog->GetOnInit(), ""},
        {pDialog->GetOnEscape(), "OnEscape_ActionKeyConfirm"},
        {pDialog->GetOnKeyDown(), "OnKeyDown_ActionKeyConfirm"},
        {pDialog->GetOnLButtonDown(), "OnLButtonDown_ActionKeyConfirm"},
        {pDialog->GetOnMButtonDown(), "OnMButtonDown_ActionKeyConfirm"},
        {pDialog->GetOnRButtonDown(), "OnRButtonDown_ActionKeyConfirm"},
        {pDialog->GetOnX1ButtonDown(), "OnX1ButtonDown_ActionKeyConfirm"},
        {pDialog->GetOnX2ButtonDown(), "OnX2ButtonDown_ActionKeyConfirm"},
        {pDialog->GetOnWheelDown(), "OnWheelDown_ActionKeyConfirm"},
        {pDialog->GetOnWheelUp(), "OnWheelUp_ActionKeyConfirm"},
    };
    for (SEvent const & Event : arrEvents)
        EXPECT_EQ(Event.m_Script.GetScriptName(), bCString(Event.m_pcName));

    // The dialog covers the screen without a caption: its question is the
    // text of its first child, inside the box of its backdrop, which the
    // start script writes from the dialog's request. The text lets the
    // mouse through, so a button pressed over it still reaches the
    // dialog's button scripts.
    EXPECT_FALSE(pDialog->GetCaption());
    auto * pText = dynamic_cast<eCScriptStatic *>(SampleChild(pDialog, 1));
    ASSERT_NE(pText, nullptr);
    EXPECT_EQ(pText->GetOnInit().GetScriptName(), bCString("OnInit_ActionKeyConfirm"));
    EXPECT_TRUE(pText->GetTransparent());
    // The backdrop is the last child, so the walk goes on until there is no next sibling. Without
    // children the pointer stays null and the assertion after the cast catches it.
    eCGuiWindow2 * pLast = pDialog->GetFirstChild();
    while (pLast && pLast->GetNextSibling())
        pLast = pLast->GetNextSibling();
    auto * pBackdrop = dynamic_cast<eCGuiStatic2 *>(pLast);
    ASSERT_NE(pBackdrop, nullptr);
    EXPECT_EQ(pBackdrop->GetImgBackground(), bCString("icon_stone"));
    bCRect const rectBox(pBackdrop->GetPosition(), pBackdrop->GetPosition() + pBackdrop->GetSize());
    EXPECT_TRUE(rectBox.Contains(bCRect(pText->GetPosition(), pText->GetPosition() + pText->GetSize())));
    // Its address travels as the message's parameter and must reach the script as its script data.
    // It may live on the stack because the script has already run when SendGameMessage returns, as
    // the next check shows.
    gSActionKeyRequest Request{false, gEActionKey_Map, 0};
    void *             pSeen = nullptr;
    m_pScripts->Bind("OnInit_ActionKeyConfirm",
                     [&pSeen](std::intptr_t a_iArg) -> std::intptr_t
                     {
                         auto * pArgs = reinterpret_cast<eCScriptEventArgs *>(a_iArg);
                         pSeen        = pArgs->GetScriptData();
                         pArgs->SetControlText(bCString("Press a key for the map").GetUnicodeText());
                         return 1;
                     });
    pDialog->SendGameMessage(gEHudMessage_DialogStart, reinterpret_cast<std::intptr_t>(&Request), 0);
    EXPECT_EQ(pSeen, &Request);
    EXPECT_EQ(KeyText(pText->GetText()), "Press a key for the map");

    // The game runs a copy of the dialog compiled from the document: there
    // too the text lets the mouse through.
    bCMemoryStream Stream;
    bCAccessorPropertyObject(pDialog).Write(Stream);
    // After writing, the position is at the end of the stream; loading has to start from the
    // beginning again.
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    gCHudDialog2 * pCompiled = gCHudDialog2::LoadBinary(Stream);
    ASSERT_NE(pCompiled, nullptr);
    m_arrOwned.push_back(pCompiled);
    // The check is made on a clone of the loaded dialog, so the text's transparency has to survive
    // writing, loading and cloning alike.
    eCGuiWindow2 * pRunning = pCompiled->Clone();
    ASSERT_NE(pRunning, nullptr);
    m_arrOwned.push_back(pRunning);
    eCGuiWindow2 * pRunningText = SampleChild(pRunning, 1);
    ASSERT_NE(pRunningText, nullptr);
    EXPECT_TRUE(pRunningText->GetTransparent());
}

// The video options' timed question after a new display mode: only its
// "yes" keeps the mode (a non-zero answer); "no" and a player who cannot
// answer (a mode his screen does not show) get the old one back when the
// count-down ends.
TEST_F(KeyLists, TheSampleTimedQuestionKeepsANewDisplayModeOnlyWhenAnswered)
{
    gCHudDialog2 * pDialog = ReadSampleWindow<gCHudDialog2>(m_arrOwned, "MOD_Timed");
    ASSERT_NE(pDialog, nullptr);
    EXPECT_EQ(pDialog->GetTimeOut(), 5000u);
    EXPECT_EQ(pDialog->GetTimeOutResult(), 0) << "a time-out restores the old mode";
    // The dialog names the child that shows the count-down by its id, so that id must belong to a
    // window that exists.
    ASSERT_NE(SampleChild(pDialog, pDialog->GetTimeOutStatic()), nullptr) << "the count-down is shown";
    struct SAnswer
    {
        TSU16 m_u16ID;
        TSI32 m_iResult;
    };
    // Button 3 answers 1 and keeps the mode. Button 4 answers 0, the same value as the time-out,
    // so refusing and not answering end alike.
    for (SAnswer const & Answer : {SAnswer{3, 1}, SAnswer{4, 0}})
    {
        auto * pButton = dynamic_cast<gCDlgResultButton2 *>(SampleChild(pDialog, Answer.m_u16ID));
        ASSERT_NE(pButton, nullptr) << Answer.m_u16ID;
        EXPECT_EQ(pButton->GetDlgResult(), Answer.m_iResult) << Answer.m_u16ID;
    }
}
