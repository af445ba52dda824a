// What the script facade's speech and dialogue camera operations change: a
// line said at once plays its voice through the speaker's script routine
// (as a bystander's, the player's or a dialogue line), shows its subtitle
// on the HUD's talk page when asked, and in a conversation with the player
// gives the dialogue camera its speaker and listener; the dialogue camera
// started for the player shows its start-up shot. A speaker without a
// routine, and a partner that is no character, leave everything as it was.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/camera/ts_dialogcamerastate.h"
#include "game/hud/controls/ts_talkspeakerview.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/infos/ts_svmadmin.h"
#include "script_saga/ts_scriptworld.h"
#include "script_saga/ts_voicerecordings.h"
#include "tests/game/hud/ts_hudtestpages.h"

namespace
{
    class EntitySpeech : public CScriptWorld
    {
    protected:
        EntitySpeech() : CScriptWorld({})
        {
            m_Game.Files().Write("data/compiled/loc.ini", "[info]\r\nprefix=info\r\ncsv=#K4:/data/compiled/info.csv\r\n"
                                                          "bin=#K4:/data/compiled/info.bin\r\n");
            m_Game.Files().Write("data/compiled/info.csv", "ID|English_Text\r\nINFO_Comment|Nice weather today.\r\n");
        }
        void SetUp() override
        {
            CScriptWorld::SetUp();
            eCLocAdmin2::Shutdown();
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
            m_pHudModule = new gCHudModule2;
            ASSERT_EQ(m_pHudModule->Initialize(), bEResult_Ok);
            m_pHudPages                    = std::make_unique<CHudTestPages>(*m_pHudModule->GetSystem());
            eCResourceModule2 * pResources = eCResourceModule2::GetInstance();
            ASSERT_NE(pResources, nullptr);
            pResources->SetImmediateMode(true);
        }
        void TearDown() override
        {
            if (m_pHudModule)
            {
                m_pHudModule->Shutdown();
                m_pHudModule->ReleaseReference();
                m_pHudPages.reset();
            }
            eCLocAdmin2::Shutdown();
            CScriptWorld::TearDown();
        }

        void   Record(char const * a_pcVoice, char const * a_pcLine) { g_RecordVoiceLine(m_Game, a_pcVoice, a_pcLine); }
        void   RecordSound(std::string const & a_strTitle) { g_RecordSound(m_Game, a_strTitle); }
        Entity Speaker(char const * a_pcName, char const * a_pcVoice)
        {
            Entity const Result = Character(a_pcName, gEAIMode_Routine);
            Npc(Result)->SetVoice(bCString(a_pcVoice));
            return Result;
        }
        static gCScriptProcessingUnit & Unit(Entity const & a_Entity) { return Routine(a_Entity)->GetSPU(); }
        static gCTalkSpeakerView *      View() { return HudTalkView(*gCHudSystem2::GetInstance()); }
        // The talk page: "closed", or the speaker and key of its line.
        static std::string Shown()
        {
            if (!Panelkit::IsPageVisible(gEHudPage_Talk) || !View()->HasLine())
                return "closed";
            return std::string(View()->GetSpeaker().GetText()) + ":" + View()->GetTextKey().GetText();
        }

        gCHudModule2 *                 m_pHudModule = nullptr;
        std::unique_ptr<CHudTestPages> m_pHudPages;
    };
} // namespace

// The voice of the line plays through the speaker's routine, typed by who
// speaks and where: a bystander 0, the player 2, a dialogue line 3.
TEST_F(EntitySpeech, AVoiceLinePlaysThroughTheSpeakersRoutine)
{
    Record("Guard", "Halt");
    Record("Hero", "Halt");
    Entity const Hero  = Player();
    Entity const Guard = Speaker("Guard", "Guard");
    Npc(Hero)->SetVoice(bCString("Hero"));
    struct
    {
        char const * pcName;
        Entity       Speaker;
        Entity       Listener;
        bool         bInDialogue;
        int          iType;
    } const arrCases[] = {{"a bystander", Guard, Hero, false, 0},
                          {"the player to himself", Hero, Hero, false, 2},
                          {"in a conversation", Guard, Hero, true, 3}};
    for (auto const & Case : arrCases)
    {
        Unit(Case.Speaker).StopOutput();
        ASSERT_FALSE(Unit(Case.Speaker).IsOutputPlaying()) << Case.pcName;
        Case.Speaker.StartSaySVM(Case.Listener, bCString("Halt"), false, Case.bInDialogue);
        EXPECT_TRUE(Unit(Case.Speaker).IsOutputPlaying()) << Case.pcName;
        EXPECT_EQ(static_cast<int>(Unit(Case.Speaker).GetOutputSoundType()), Case.iType) << Case.pcName;
        EXPECT_EQ(Shown(), "closed") << Case.pcName << ": no subtitle asked for";
    }
}

// A speaker whose voice lacks the recording, or who has no voice, is heard
// in the common voice; without that either nothing plays.
TEST_F(EntitySpeech, AVoiceWithoutTheRecordingFallsBackToTheCommonVoice)
{
    Record("NPC", "Greet");
    Entity const Hero     = Player();
    Entity const Stranger = Speaker("Stranger", "Stranger");
    Entity const Nobody   = Speaker("Nobody", "");
    for (Entity const & Who : {Stranger, Nobody})
    {
        Who.StartSaySVM(Hero, bCString("Greet"), false, false);
        EXPECT_TRUE(Unit(Who).IsOutputPlaying()) << Who.GetName().GetText();
    }
    Unit(Stranger).StopOutput();
    Stranger.StartSaySVM(Hero, bCString("Shrug"), false, false);
    EXPECT_FALSE(Unit(Stranger).IsOutputPlaying()) << "no recording of any voice";

    // Marked missing, the speaker's own recording is passed over too.
    Record("Stranger", "Wave");
    bCString strFile;
    gCSvmAdmin::GetInstance().FormatSampleFileName(bCString("Stranger"), bCString("Wave"), strFile);
    Entity::SetResourceMissing(strFile, true);
    Unit(Stranger).StopOutput();
    Stranger.StartSaySVM(Hero, bCString("Wave"), false, false);
    EXPECT_FALSE(Unit(Stranger).IsOutputPlaying());
    Entity::SetResourceMissing(strFile, false);
    Stranger.StartSaySVM(Hero, bCString("Wave"), false, false);
    EXPECT_TRUE(Unit(Stranger).IsOutputPlaying());
}

// A line of text shows its subtitle when asked and plays the key's sample;
// a second line replaces the first.
TEST_F(EntitySpeech, ALineOfTextShowsItsSubtitleAndPlaysItsSample)
{
    RecordSound("INFO_Comment");
    Entity const Hero  = Player();
    Entity const Baker = Speaker("Baker", "Baker");
    Baker.StartSay(Hero, bCString("info:INFO_Comment"), false, false);
    EXPECT_EQ(Shown(), "closed");
    EXPECT_TRUE(Unit(Baker).IsOutputPlaying());

    Unit(Baker).StopOutput();
    Baker.StartSay(Hero, bCString("info:INFO_Comment"), true, false);
    EXPECT_EQ(Shown(), "Baker:info:INFO_Comment");
    EXPECT_TRUE(Unit(Baker).IsOutputPlaying());
    Hero.StartSay(Baker, bCString("info:INFO_Other"), true, false);
    EXPECT_EQ(Shown(), "PC_Hero:info:INFO_Other");

    Entity(Make("Statue")).StartSay(Hero, bCString("info:INFO_Comment"), false, false);
    Baker.StartSay(Hero, bCString(), true, false);
    EXPECT_EQ(Shown(), "PC_Hero:info:INFO_Other") << "an empty key says nothing";
    None.StartSaySVM(Hero, bCString("Halt"), true, true);
}

// Said in a conversation with the player, the line gives the dialogue
// camera its speaker and listener; between two others the camera is left
// alone.
TEST_F(EntitySpeech, ALineInAConversationTurnsTheDialogueCamera)
{
    gCCameraAdmin Camera;
    ASSERT_EQ(gCCameraAdmin::GetInstance(), &Camera);
    Entity const Hero   = Player();
    Entity const Baker  = Speaker("Baker", "Baker");
    Entity const Miller = Speaker("Miller", "Miller");

    Baker.StartSaySVM(Miller, bCString("Greet"), false, true);
    EXPECT_EQ(Camera.AccessDialogue().Speaker.GetEntity(), nullptr);
    Baker.StartSaySVM(Hero, bCString("Greet"), false, false);
    EXPECT_EQ(Camera.AccessDialogue().Speaker.GetEntity(), nullptr) << "not in a conversation";

    Baker.StartSaySVM(Hero, bCString("Greet"), false, true);
    EXPECT_EQ(Camera.AccessDialogue().Speaker.GetEntity(), Baker.GetInstance());
    EXPECT_EQ(Camera.AccessDialogue().Listener.GetEntity(), Hero.GetInstance());
    Hero.StartSay(Baker, bCString("info:INFO_Comment"), true, true);
    EXPECT_EQ(Camera.AccessDialogue().Speaker.GetEntity(), Hero.GetInstance());
    EXPECT_EQ(Camera.AccessDialogue().Listener.GetEntity(), Baker.GetInstance());
    Camera.AccessDialogue().Stop(&Camera);
}

// The player's dialogue camera with a character starts with the start-up
// shot, the character speaking; with something that is no character, or
// without a camera admin, nothing starts.
TEST_F(EntitySpeech, TheDialogueCameraStartsWithItsStartUpShot)
{
    Entity Hero = Player();
    Hero.StartDialogCamera(Character("Early", gEAIMode_Talk));
    gCCameraAdmin Camera;
    Entity const  Baker = Speaker("Baker", "Baker");
    Hero.StartDialogCamera(Entity(Make("Statue")));
    EXPECT_FALSE(Camera.IsDialogCameraActive());

    EXPECT_FALSE(Entity::IsDialogCameraActive());

    Hero.StartDialogCamera(Baker);
    EXPECT_TRUE(Camera.IsDialogCameraActive());
    EXPECT_TRUE(Camera.AccessDialogue().StartupShown);
    EXPECT_FALSE(Camera.AccessDialogue().Running);
    // The scripts' question sees the camera admin's dialogue camera, unless
    // a test decided it.
    EXPECT_TRUE(Entity::IsDialogCameraActive());
    Entity::SetDialogCameraActive(false);
    EXPECT_FALSE(Entity::IsDialogCameraActive());
    Entity::ResetTestControls();
    Camera.AccessDialogue().Stop(&Camera);
    EXPECT_FALSE(Camera.IsDialogCameraActive());
    EXPECT_FALSE(Entity::IsDialogCameraActive());
}
