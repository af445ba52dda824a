/*
 * Runs the picture and subtitle info commands against a HUD whose image loading is replaced by a
 * recording stub. The fixture mounts a one-row text table and then creates the HUD, which the
 * commands reach through the HUD system's instance, since Execute is given only the runtime info
 * and a flag. Each effect is read back from the HUD as its picture text, its visibility and the
 * last name it was asked to load. Further tests cover the commands without a HUD, as items of an
 * info's command sequence, and as holders of a localized text key.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "engine/ts_loctesting.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandshowpicture.h"
#include "game/infos/ts_infocommandshowsubtitle.h"
#include "game/infos/ts_runtimeinfo.h"
#include "tests/engine/ts_guicontroltesting.h"
#include "ts_infotesting.h"

namespace
{
    // The header names the columns and the second row gives INFO_Sub the text "Far away" with an
    // empty stage direction. Every "Far away" expected below is this row looked up by its ID.
    char const * const g_pcPictureInfoTable = "ID|English_Text|English_StageDir\r\n"
                                              "INFO_Sub|Far away|\r\n";

    // A HUD whose picture window loads only the image "Map_World"; it
    // records every name it is asked to load.
    class CPictureTestHud : public gCHudSystem2
    {
    public:
        // Grows with each request and is not cleared between steps, so its last entry stays the
        // same when a command loads nothing.
        std::vector<std::string> m_arrLoaded;

    protected:
        bool LoadPicture(bCString const & a_strFileName) override
        {
            // The name is recorded before the result is decided, so failed loads are listed too. A
            // null text becomes "", because a std::string must not be built from a null pointer.
            m_arrLoaded.emplace_back(a_strFileName.GetText() ? a_strFileName.GetText() : "");
            return a_strFileName == "Map_World";
        }
    };

    // The HUD's own picture window, live on the GUI module's device.
    class InfoCommandPicture : public GuiControlTest
    {
    protected:
        void SetUp() override
        {
            // The base comes first because the HUD needs the GUI module it sets up. A failed
            // ASSERT here makes gtest skip the test body but still run TearDown.
            GuiControlTest::SetUp();
            ASSERT_TRUE(g_MountLocSandbox(m_Sandbox, g_LocIni("info"), g_pcPictureInfoTable));
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
            m_pHud = std::make_unique<CPictureTestHud>();
            ASSERT_TRUE(m_pHud->CreateFromArchive(m_Library));
            // The commands find the HUD through this instance; if it were another object,
            // m_arrLoaded would record nothing.
            ASSERT_EQ(gCHudSystem2::GetInstance(), m_pHud.get());
            ASSERT_NE(m_pHud->GetPictureWindow(), nullptr);
        }
        void TearDown() override
        {
            // Reset by hand, since the member would otherwise live until the fixture is destroyed,
            // after the localization and the GUI are already down. It also leaves no instance
            // behind for the test that requires there to be none.
            m_pHud.reset();
            eCLocAdmin2::Shutdown();
            GuiControlTest::TearDown();
        }
        // Gives "" both when nothing was requested and when the last request had an empty name.
        std::string LastLoaded() const { return m_pHud->m_arrLoaded.empty() ? "" : m_pHud->m_arrLoaded.back(); }

        CEngineFileSandbox               m_Sandbox;
        eCDocArchive                     m_Library;
        std::unique_ptr<CPictureTestHud> m_pHud;
        gCRuntimeInfo                    m_RuntimeInfo;
    };
} // namespace

TEST_F(InfoCommandPicture, ThePictureShowsOnlyWhenLoadedAndTheSubtitleNeverChangesVisibility)
{
    // Both objects start with a reference owned by this test, released at its end. The steps
    // between build on each other: each starts from the visibility and text the previous one left.
    auto * pPicture  = NewObject<gCInfoCommandShowPicture>();
    auto * pSubtitle = NewObject<gCInfoCommandShowSubtitle>();
    pSubtitle->AccessText().SetID(bCString("INFO_Sub"));

    // A subtitle while no picture shows: the text is set, nothing shows.
    EXPECT_TRUE(pSubtitle->Execute(m_RuntimeInfo, true));
    EXPECT_EQ(g_Narrow(m_pHud->GetPictureText()), "Far away");
    EXPECT_FALSE(m_pHud->IsPictureVisible());

    // A picture that loads clears the text and shows; one that does not
    // leaves the window hidden.
    pPicture->SetFileName(bCString("Map_World"));
    EXPECT_TRUE(pPicture->Execute(m_RuntimeInfo, true));
    EXPECT_TRUE(m_pHud->IsPictureVisible());
    EXPECT_EQ(LastLoaded(), "Map_World");
    EXPECT_EQ(g_Narrow(m_pHud->GetPictureText()), "");
    EXPECT_TRUE(pSubtitle->Execute(m_RuntimeInfo, true));
    EXPECT_EQ(g_Narrow(m_pHud->GetPictureText()), "Far away");
    EXPECT_TRUE(m_pHud->IsPictureVisible()) << "the subtitle shows over the picture";

    pPicture->SetFileName(bCString("Map_Missing"));
    // Execute still returns true when the image does not load, so the result says that the command
    // is finished, not that a picture is showing.
    EXPECT_TRUE(pPicture->Execute(m_RuntimeInfo, true));
    EXPECT_FALSE(m_pHud->IsPictureVisible());
    EXPECT_EQ(LastLoaded(), "Map_Missing");

    // An empty name hides the window.
    pPicture->SetFileName(bCString("Map_World"));
    // Shows the picture again first. The failed load above had already hidden the window, so
    // without this step the hiding below would prove nothing.
    pPicture->Execute(m_RuntimeInfo, true);
    pPicture->SetFileName(bCString());
    EXPECT_TRUE(pPicture->Execute(m_RuntimeInfo, true));
    EXPECT_FALSE(m_pHud->IsPictureVisible());
    // A request with the empty name would have made the last entry "".
    EXPECT_EQ(LastLoaded(), "Map_World") << "hiding loads nothing";

    // Without an info system the common start fails: nothing changes, the
    // command still completes.
    pPicture->SetFileName(bCString("Map_World"));
    // The window is hidden at this point and Map_World is a name that loads, so a command that ran
    // in spite of the false flag would show up as a visible window.
    EXPECT_TRUE(pPicture->Execute(m_RuntimeInfo, false));
    EXPECT_FALSE(m_pHud->IsPictureVisible());
    pPicture->ReleaseReference();
    pSubtitle->ReleaseReference();
}

TEST(InfoCommandPictureNoHud, WithoutAHudBothCommandsCompleteDoingNothing)
{
    // Precondition of the whole test: a HUD left over from an earlier test would make the commands
    // act on it.
    ASSERT_EQ(gCHudSystem2::GetInstance(), nullptr);
    auto * pPicture  = NewObject<gCInfoCommandShowPicture>();
    auto * pSubtitle = NewObject<gCInfoCommandShowSubtitle>();
    pPicture->SetFileName(bCString("Map_World"));
    gCRuntimeInfo RuntimeInfo;
    // The flag is true, as in the working case above, which leaves the absent HUD as the condition
    // under test.
    EXPECT_TRUE(pPicture->Execute(RuntimeInfo, true));
    EXPECT_TRUE(pSubtitle->Execute(RuntimeInfo, true));
    pPicture->ReleaseReference();
    pSubtitle->ReleaseReference();
}

TEST_F(InfoCommandPicture, BothAreMadeByTypeIdValidateEverythingAndUseTheGenericLine)
{
    gCInfo * pInfo = NewInfo();
    // One command is inserted by type id and the other by script name, to cover both overloads;
    // each returns the position of the new item.
    ASSERT_EQ(pInfo->InsertComSeqItem(gEInfoCommand_ShowPicture), 0);
    ASSERT_EQ(pInfo->InsertComSeqItem(bCString("ShowSubtitle")), 1);
    // These pointers are borrowed from the info. Only pInfo is released at the end, and neither
    // may be used after that.
    gCInfoCommand * pPicture  = pInfo->GetComSeqItem(0);
    gCInfoCommand * pSubtitle = pInfo->GetComSeqItem(1);
    ASSERT_NE(pPicture, nullptr);
    ASSERT_NE(pSubtitle, nullptr);
    EXPECT_TRUE(pPicture->IsKindOf(&gCInfoCommandShowPicture::GetThisType()));
    EXPECT_TRUE(pSubtitle->IsKindOf(&gCInfoCommandShowSubtitle::GetThisType()));
    EXPECT_EQ(pPicture->GetCommandType(), gEInfoCommand_ShowPicture);
    EXPECT_EQ(pSubtitle->GetCommandType(), gEInfoCommand_ShowSubtitle);
    EXPECT_EQ(pPicture->GetCommandTypeForScript(), gEInfoCommand_None);
    EXPECT_EQ(pSubtitle->GetCommandTypeForScript(), gEInfoCommand_None);

    bCString strMessages;
    // Neither command has been given a file name or text yet, and both still count as valid. They
    // share one message string, so its being empty shows that neither wrote to it.
    EXPECT_TRUE(pPicture->IsValid(strMessages, *pInfo));
    EXPECT_TRUE(pSubtitle->IsValid(strMessages, *pInfo));
    EXPECT_TRUE(strMessages.IsEmpty());

    // ShowPicture: the name and one blank. ShowSubtitle: the quoted text
    // and no blank after it; read back, the first word without its quotes.
    pPicture->FromString(bCString("Map_World"));
    EXPECT_STREQ(pPicture->ToString().GetText(), "Map_World ");
    auto * pSub = static_cast<gCInfoCommandShowSubtitle *>(pSubtitle);
    pSub->AccessText().SetID(bCString("INFO_Sub"));
    // The line holds the text found for INFO_Sub, not the ID itself, which is why this test needs
    // the mounted table.
    EXPECT_STREQ(pSub->ToString().GetText(), "\"Far away\"");
    // Only the quoted word is kept: "more" is dropped, and "Gone" replaces the text that came from
    // the table.
    pSub->FromString(bCString("\"Gone\" more"));
    EXPECT_EQ(g_Narrow(pSub->GetText().GetPlainText()), "Gone");
    EXPECT_EQ(g_Narrow(pSubtitle->GetText().GetPlainText()), "Gone") << "the generic text is the subtitle";
    EXPECT_TRUE(pPicture->GetEntity1().IsEmpty());
    EXPECT_TRUE(pSubtitle->GetEntity2().IsEmpty());
    pInfo->ReleaseReference();
}

TEST_F(InfoCommandPicture, TheSubtitleGivesItsKeyGeneratingOneWhenMissingAndReadsTheOlderForm)
{
    auto *               pSub = NewObject<gCInfoCommandShowSubtitle>();
    bTObjArray<bCString> arrKeys;
    // Asking for the keys changes the command: the generated key is also stored as the ID of its
    // text, as the comparison below shows.
    pSub->GetTableKeys(arrKeys);
    ASSERT_EQ(arrKeys.GetCount(), 1);
    EXPECT_FALSE(arrKeys[0].IsEmpty()) << "a new key was generated";
    EXPECT_STREQ(arrKeys[0].GetText(), pSub->GetText().GetID().GetText());
    pSub->AccessText().SetID(bCString("INFO_Sub"));
    // Emptied so that the count of one below can only come from the second call.
    arrKeys.RemoveAll();
    pSub->GetTableKeys(arrKeys);
    ASSERT_EQ(arrKeys.GetCount(), 1);
    EXPECT_STREQ(arrKeys[0].GetText(), "INFO_Sub") << "an existing key is kept";

    auto * pRead = NewObject<gCInfoCommandShowSubtitle>();
    EXPECT_TRUE(ReadAsOlderLocString(*pSub, *pRead));
    EXPECT_STREQ(pRead->GetText().GetID().GetText(), "INFO_Sub");
    EXPECT_EQ(g_Narrow(pRead->GetText().GetPlainText()), "Far away");
    bCMemoryStream Empty;
    EXPECT_FALSE(pRead->HandleDeprecatedProperty(bCString("Line"), bCString("eCLocString"), Empty));
    pRead->ReleaseReference();
    pSub->ReleaseReference();
}
