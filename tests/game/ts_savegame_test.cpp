/*
 * Drives saving and loading end to end in a sandboxed game: saves are written under data/save,
 * read back, damaged on purpose and loaded into a running or a freshly started world. The fixture
 * starts the game on the sample world and begins a new game before a test runs; its helpers write
 * a save, compose one in memory or fetch a file's bytes. Writing is deferred, so a save made
 * through the manager has to be completed before its file is looked at. A direct load goes in two
 * steps, the manager's Load and then the session's start in load mode. Later tests take the same
 * path through the front end's posted events and the processor's frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_processor.h"
#include "game/camera/ts_cameratypebase.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/session/ts_savegame.h"
#include "game/session/ts_savegamemanager.h"
#include "game/session/ts_session.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gamecamera.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"
#include "ts_savegameblocks.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // A new game in the sample project's start world.
    class SaveGame : public ::testing::Test
    {
    protected:
        // A failed ASSERT leaves SetUp at once, and GoogleTest then skips the test body but still
        // runs TearDown. m_pSession is therefore null there when the game or the world did not
        // start.
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            m_pSession = gCSession::GetInstance();
            ASSERT_NE(m_pSession, nullptr);
            ASSERT_TRUE(m_pSession->Start(gESession_StartMode_NewGame));
        }
        void TearDown() override
        {
            // The manager is a singleton and no member of the fixture, so a write still under way
            // here would reach into the next test. It is finished while the sandbox and its folder
            // still exist.
            Manager().CompleteDeferredWrite(TSTrue);
            if (m_pSession)
                m_pSession->Stop();
        }
        static gCSaveGameManager & Manager() { return gCSaveGameManager::GetInstance(); }
        // Null when the scene has no entity of that name. The tests ask again after a load instead
        // of keeping the pointer, because loading brings the world's entities back anew.
        eCDynamicEntity *          Entity(char const * a_pcName)
        {
            eCEntity * pEntity = eCSceneAdmin::GetInstance()->GetEntityByName(bCString(a_pcName));
            return pEntity ? pEntity->QueryDynamicEntity() : nullptr;
        }
        // Saves and waits for the file; whether it was written.
        bool SaveNow(char const * a_pcFile, char const * a_pcDisplay, gCSaveGame & a_Info)
        {
            // The order matters: Save has to accept the request before there is a write to
            // complete, and the last write's result speaks of this save once the write is
            // complete. The first false ends the chain. Overwrite is on, so a test may use one
            // name repeatedly.
            return Manager().Save(bCString(a_pcFile), bCString(a_pcDisplay), TSTrue, a_Info) &&
                   Manager().CompleteDeferredWrite(TSTrue) && Manager().GetLastWriteResult();
        }
        // Takes the file name with its extension, unlike the manager's calls: what is saved as
        // "First" is read here as "First.save".
        std::string FileBytes(char const * a_pcFile)
        {
            return m_Game.Files().Read(std::string("data/save/") + a_pcFile);
        }
        // Builds a save's bytes in memory without writing a file, so a test can compare the
        // present state with a save on disk. An empty string means that composing failed.
        std::string Composed(char const * a_pcDisplay)
        {
            gCSaveGame       Info;
            bTObjArray<TSU8> arrBytes;
            if (!Manager().Compose(bCString(a_pcDisplay), Info, arrBytes) || arrBytes.GetCount() == 0)
                return std::string();
            // Index 0 exists here because the empty array was turned away above. The length is
            // passed along since the bytes hold zeros, at which a plain C string would end.
            return std::string(reinterpret_cast<char const *>(&arrBytes[0]), static_cast<size_t>(arrBytes.GetCount()));
        }

        // Members are destroyed in reverse order, so the script recorder goes before the sandbox
        // does.
        CGameSandbox           m_Game;
        gCRecordingScriptAdmin m_Scripts;
        // Borrowed, not owned. A test that stops and restarts the game has to fetch it again, or
        // TearDown would stop a session through an outdated pointer.
        gCSession *            m_pSession = nullptr;
    };
} // namespace

// The loop has one name for each of the eight forbidden characters and the empty name. A refusal
// must come before a write begins, with a report that lists the characters.
TEST_F(SaveGame, NamesThatAreEmptyOrHoldAForbiddenCharacterAndExistingSavesWithoutOverwriteAreRefused)
{
    for (char const * pcName : {"", "a#b", "a?b", "a\\b", "a/b", "a:b", "a<b", "a>b", "a\"b"})
    {
        // Made anew for each name, so a report about an earlier name cannot stand in for this
        // one's.
        FaultCapture Capture;
        gCSaveGame   Info;
        EXPECT_FALSE(Manager().Save(bCString(pcName), bCString("Shown"), TSTrue, Info)) << pcName;
        EXPECT_FALSE(Manager().IsWriteOutstanding()) << pcName;
        EXPECT_TRUE(Capture.Reported("# ? \\ / : < > \"")) << pcName << ": " << g_strReport;
    }
    gCSaveGame Info;
    ASSERT_TRUE(SaveNow("First", "First save", Info));
    std::string const strBefore = FileBytes("First.save");
    ASSERT_FALSE(strBefore.empty());
    // Without overwrite the call itself fails, so there is no write to wait for, and the file must
    // keep its bytes.
    EXPECT_FALSE(Manager().Save(bCString("First"), bCString("Again"), TSFalse, Info));
    EXPECT_EQ(FileBytes("First.save"), strBefore);
    // With overwrite it is replaced.
    ASSERT_TRUE(SaveNow("First", "Again", Info));
    // Both saves use the same file name, so the display name read from the file tells which of the
    // two is there.
    gCSaveGame Read;
    ASSERT_TRUE(Manager().GetInfo(bCString("First"), Read));
    EXPECT_STREQ(Read.GetName().GetText(), "Again");
    // A save is written to a .tmp file and then renamed. One left behind would mean that the last
    // step did not happen.
    EXPECT_FALSE(m_Game.Files().Exists("data/save/First.save.tmp"));
}

// Death is read from the player's character component, which in turn asks the routine component
// for its mode. The test builds that chain up piece by piece: no character component, then a new
// one, then a routine that is put through five modes.
TEST_F(SaveGame, NoGameIsSavedWhileThePlayerIsDead)
{
    eCDynamicEntity * pPlayer = m_pSession->GetPlayer();
    ASSERT_NE(pPlayer, nullptr);
    gCSaveGame Info;
    // The player's template gives it a character component; without one
    // the player is not dead.
    eCEntityPropertySet * pOwn = pPlayer->GetPropertySet(eEPropertySetType_NPC);
    ASSERT_NE(pOwn, nullptr);
    ASSERT_TRUE(pPlayer->RemovePropertySet(pOwn));
    ASSERT_EQ(pPlayer->GetPropertySet(eEPropertySetType_NPC), nullptr);
    EXPECT_FALSE(m_pSession->IsPlayerDead());
    // The entity takes its own reference of each component.
    auto * pNPC = new gCNPC_PS;
    ASSERT_TRUE(pPlayer->AddPropertySet(pNPC));
    // Gives back the creator's reference; from here the player's own reference keeps the component
    // alive while the test goes on using the pointer.
    pNPC->ReleaseReference();
    EXPECT_FALSE(pNPC->IsDead()) << "no routine component: not dead";
    auto * pRoutine = static_cast<gCScriptRoutine_PS *>(pPlayer->GetPropertySet(eEPropertySetType_ScriptRoutine));
    // The player's template may already have given him a routine component. That one is used then,
    // so that he does not end up with two.
    if (!pRoutine)
    {
        pRoutine = new gCScriptRoutine_PS;
        ASSERT_TRUE(pPlayer->AddPropertySet(pRoutine));
        pRoutine->ReleaseReference();
    }
    // Dead and down are separate answers: Down reads as down but not dead, and the game can be
    // saved in it. Of the five modes, Dead alone blocks the save.
    struct
    {
        gEAIMode m_enuMode;
        bool     m_bDead;
        bool     m_bDown;
    } const arrCases[] = {
        {gEAIMode_None, false, false}, {gEAIMode_Routine, false, false}, {gEAIMode_Attack, false, false},
        {gEAIMode_Down, false, true},  {gEAIMode_Dead, true, false},
    };
    for (auto const & Case : arrCases)
    {
        pRoutine->SetAIMode(Case.m_enuMode);
        EXPECT_EQ(pNPC->IsDead(), Case.m_bDead) << Case.m_enuMode;
        EXPECT_EQ(pNPC->IsDown(), Case.m_bDown) << Case.m_enuMode;
        EXPECT_EQ(static_cast<bool>(m_pSession->IsPlayerDead()), Case.m_bDead) << Case.m_enuMode;
        bool const bSaved = SaveNow("Mode", "Mode", Info);
        EXPECT_EQ(bSaved, !Case.m_bDead) << Case.m_enuMode;
        EXPECT_EQ(m_Game.Files().Exists("data/save/Mode.save"), !Case.m_bDead) << Case.m_enuMode;
        // Clears the way for the next mode: a file left from this one would satisfy the check for
        // existence even if the next save were refused. After the Dead case there is nothing to
        // delete, so the result is not looked at.
        Manager().Delete(bCString("Mode"));
    }
    // A quick save of a dead player keeps the save there was.
    pRoutine->SetAIMode(gEAIMode_None);
    // A save made while he lives comes first, so that there is something the refused quick save
    // could damage.
    ASSERT_TRUE(SaveNow("Quick", "Quick", Info));
    std::string const strBefore = FileBytes("Quick.save");
    pRoutine->SetAIMode(gEAIMode_Dead);
    EXPECT_FALSE(Manager().QuickSave(bCString("Quick"), Info));
    EXPECT_EQ(FileBytes("Quick.save"), strBefore);
    // The refusal must not leave the old save moved aside under its backup name.
    EXPECT_FALSE(m_Game.Files().Exists("data/save/Quick.save.bak"));
    // Control of another character: its death is the one that counts.
    pRoutine->SetAIMode(gEAIMode_None);
    eCDynamicEntity * pOther = Entity("Sample_Well");
    ASSERT_NE(pOther, nullptr);
    m_pSession->OnControlEntity(pOther);
    EXPECT_FALSE(m_pSession->IsPlayerDead());
}

// The state is set to known values, saved, changed to others and loaded, so a value that was
// merely left standing cannot pass for one that was read back.
TEST_F(SaveGame, ASaveWritesItsHeaderAndLoadingItBringsTheWorldBack)
{
    eCDynamicEntity * pWell = Entity("Sample_Well");
    ASSERT_NE(pWell, nullptr);
    bCMatrix matMoved;
    matMoved.SetToTranslation(bCVector(123.0f, 4.0f, -56.0f));
    pWell->SetWorldMatrix(matMoved);
    // The header holds whole seconds, so 7265.0 comes back as exactly 7265 from GetInfo further
    // down.
    m_pSession->SetSecondsPlayed(7265.0);
    bCString const strPlayerName = m_pSession->GetPlayer()->GetName();

    gCSaveGame Info;
    ASSERT_TRUE(Manager().Save(bCString("Round"), bCString("Round trip"), TSFalse, Info));
    // Written by the file system's thread; renamed into place here.
    ASSERT_TRUE(Manager().CompleteDeferredWrite(TSTrue));
    EXPECT_TRUE(Manager().GetLastWriteResult());
    // Completing through the manager must also leave nothing pending in the file system below it.
    EXPECT_FALSE(CFXVirtualFileSystem::GetInstance().IsDeferredWritePending());
    EXPECT_TRUE(Manager().Exists(bCString("Round")));
    EXPECT_STREQ(Info.GetName().GetText(), "Round trip");
    EXPECT_STREQ(Info.GetWorldName().GetText(), "K4_Startup");
    // The fixture's game runs without a graphics device, so there is no screen to take a picture
    // from.
    EXPECT_EQ(Info.GetThumbnail(), nullptr);

    gCSaveGame Read;
    ASSERT_TRUE(Manager().GetInfo(bCString("Round"), Read));
    EXPECT_STREQ(Read.GetName().GetText(), "Round trip");
    EXPECT_STREQ(Read.GetWorldName().GetText(), "K4_Startup");
    EXPECT_EQ(Read.GetDateTime(), Info.GetDateTime());
    // The chapter starts at 9 because 0 is the expected answer: a call that left the variable
    // alone would otherwise look right.
    TSU32 u32Seconds = 0, u32Days = 0, u32Chapter = 9;
    Read.GetAdvanceData(u32Seconds, u32Days, u32Chapter);
    EXPECT_EQ(u32Seconds, 7265u);
    EXPECT_EQ(u32Chapter, 0u);
    bTObjArray<bCString> arrNames;
    ASSERT_TRUE(Manager().GetSaveGameNames(arrNames));
    ASSERT_EQ(arrNames.GetCount(), 1);
    EXPECT_STREQ(arrNames[0].GetText(), "Round");
    EXPECT_TRUE(Manager().CanLoad(bCString("Round")));

    // The world goes on, then the save comes back.
    matMoved.SetToTranslation(bCVector(1.0f, 1.0f, 1.0f));
    // Moves the well from x 123 to x 1, and the next line sets the time played to 1 second.
    // Finding 123 and 7265 again later can then be the work of the load alone.
    pWell->SetWorldMatrix(matMoved);
    m_pSession->SetSecondsPlayed(1.0);
    m_pSession->Stop();
    // Takes the player away from the session, so the one found after the load has to come from the
    // save.
    m_pSession->SetPlayer(eCEntityProxy());
    ASSERT_TRUE(Manager().Load(bCString("Round")));
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_LoadGame));
    // The pointer from before the load may belong to an entity that is gone, so the well is looked
    // up again by name.
    pWell = Entity("Sample_Well");
    ASSERT_NE(pWell, nullptr);
    EXPECT_FLOAT_EQ(pWell->GetWorldPosition().GetX(), 123.0f);
    EXPECT_FLOAT_EQ(pWell->GetWorldPosition().GetZ(), -56.0f);
    // Compared within a second because the clock belongs to a started game, unlike the stored
    // number in the header, which has to match exactly.
    EXPECT_NEAR(gCSession::GetWorldClock()->GetSecondsPlayed(), 7265.0, 1.0);
    eCDynamicEntity * pPlayer = m_pSession->GetPlayer();
    ASSERT_NE(pPlayer, nullptr);
    EXPECT_EQ(pPlayer->GetName(), strPlayerName);
    EXPECT_TRUE(m_pSession->GotoLoadedPosition());
}

// A program that starts and loads a save has loaded no template but the
// player's: the save's preload chunk names the others the game spawned
// from, so the entities made from them come back from them.
TEST_F(SaveGame, AFreshStartLoadsTheSavesTemplatesBeforeItsEntities)
{
    {
        // Puts a template file on disk and lets the object go. The spawn below names the template,
        // and the block keeps the released pointer from being used later.
        eCTemplateEntity * pCrate = eCTemplateEntity::CreateNewEntity();
        ASSERT_NE(pCrate, nullptr);
        ASSERT_EQ(pCrate->Save(bCString("#K4:/Data/common/templates/Crate.tple")), bEResult_Ok);
        pCrate->ReleaseReference();
    }
    bCMatrix matAt;
    matAt.SetToTranslation(bCVector(40.0f, 2.0f, 77.0f));
    // The last argument says that the entity is not temporary; a temporary one would be left out
    // of the save.
    eCDynamicEntity * pSpawned = m_pSession->SpawnEntity(bCString("Crate"), &matAt, TSFalse);
    ASSERT_NE(pSpawned, nullptr);
    // A spawned entity's save block holds no name: it is found by its
    // identifier.
    bCPropertyID const ID = pSpawned->GetID();
    gCSaveGame         Info;
    ASSERT_TRUE(SaveNow("Fresh", "Fresh", Info));

    m_pSession->Stop();
    // Stopping the session alone would leave the loaded templates in memory. The whole game is
    // restarted, while the files in the sandbox stay, the save and the template among them.
    m_Game.Stop();
    ASSERT_EQ(m_Game.Start(), bEResult_Ok);
    ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
    // The session fetched in SetUp belonged to the stopped game.
    m_pSession = gCSession::GetInstance();
    ASSERT_NE(m_pSession, nullptr);
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    // Neither the template nor the entity may be there yet. Without these two checks the test
    // could pass on something left over from before the restart.
    ASSERT_EQ(pScene->GetTemplateEntityByName(bCString("Crate"), TSTrue, TSTrue, TSFalse), nullptr);
    ASSERT_EQ(pScene->GetEntity(ID, eEEntityType_Dynamic), nullptr);

    // What follows is checked before the session starts, so it is Load itself that has to bring in
    // the template and the entity.
    ASSERT_TRUE(Manager().Load(bCString("Fresh")));
    eCTemplateEntity * pTemplate = pScene->GetTemplateEntityByName(bCString("Crate"), TSTrue, TSTrue, TSFalse);
    ASSERT_NE(pTemplate, nullptr);
    eCNode * pNode = pScene->GetEntity(ID, eEEntityType_Dynamic);
    ASSERT_NE(pNode, nullptr);
    eCDynamicEntity * pLoaded = pNode->QueryDynamicEntity();
    ASSERT_NE(pLoaded, nullptr);
    // The entity must point at the very template object the scene now holds, which shows that the
    // template was there when the entity was read.
    EXPECT_EQ(pLoaded->GetCreator(), pTemplate);
    EXPECT_FLOAT_EQ(pLoaded->GetWorldPosition().GetX(), 40.0f);
    EXPECT_FLOAT_EQ(pLoaded->GetWorldPosition().GetZ(), 77.0f);
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_LoadGame));
}

// Two entities are spawned from one template at opposite places, and the last argument of the
// spawn marks the second as temporary. After a restart and a load the first must be back and the
// second must not.
TEST_F(SaveGame, SpawneesShareTheirTemplatesNameAndATemporaryOneStaysOutOfTheSave)
{
    {
        eCTemplateEntity * pCrate = eCTemplateEntity::CreateNewEntity();
        ASSERT_NE(pCrate, nullptr);
        pCrate->SetName(bCString("Crate"));
        ASSERT_EQ(pCrate->Save(bCString("#K4:/Data/common/templates/Crate.tple")), bEResult_Ok);
        pCrate->ReleaseReference();
    }
    bCMatrix matKept, matTemporary;
    matKept.SetToTranslation(bCVector(10.0f, 0.0f, 10.0f));
    matTemporary.SetToTranslation(bCVector(-10.0f, 0.0f, -10.0f));
    eCDynamicEntity * pKept      = m_pSession->SpawnEntity(bCString("Crate"), &matKept, TSFalse);
    eCDynamicEntity * pTemporary = m_pSession->SpawnEntity(bCString("Crate"), &matTemporary, TSTrue);
    ASSERT_NE(pKept, nullptr);
    ASSERT_NE(pTemporary, nullptr);
    ASSERT_NE(pKept, pTemporary);
    // Both are named after their template: names need not be unique.
    EXPECT_STREQ(pKept->GetName().GetText(), "Crate");
    EXPECT_STREQ(pTemporary->GetName().GetText(), "Crate");
    // Copied as values before the restart, since the entities go with the old game. The shared
    // name could not tell the two apart afterwards, but the identifiers can.
    bCPropertyID const KeptID = pKept->GetID(), TemporaryID = pTemporary->GetID();
    gCSaveGame         Info;
    ASSERT_TRUE(SaveNow("Spawnees", "Spawnees", Info));

    m_pSession->Stop();
    m_Game.Stop();
    ASSERT_EQ(m_Game.Start(), bEResult_Ok);
    ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
    m_pSession = gCSession::GetInstance();
    ASSERT_NE(m_pSession, nullptr);
    ASSERT_TRUE(Manager().Load(bCString("Spawnees")));
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    eCNode *       pNode  = pScene->GetEntity(KeptID, eEEntityType_Dynamic);
    ASSERT_NE(pNode, nullptr);
    ASSERT_NE(pNode->QueryDynamicEntity(), nullptr);
    // The kept entity stood at x 10 and the temporary one at x -10, so the position also shows
    // that the right one came back.
    EXPECT_FLOAT_EQ(pNode->QueryDynamicEntity()->GetWorldPosition().GetX(), 10.0f);
    EXPECT_EQ(pScene->GetEntity(TemporaryID, eEEntityType_Dynamic), nullptr);
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_LoadGame));
}

// Feeds handmade chunks to the session's reader, then reads the session's own chunk field by field
// and hands it to the reader as well, so that writer and reader are held to the same layout.
TEST_F(SaveGame, ThePreloadChunkRefusesCountsItCannotHoldAndNamesThatAreNoFileNames)
{
    // Lays a chunk out as a 16-bit version, a 32-bit count and then the names. The count is
    // written as given and not taken from the list, so a case can claim more names than it holds.
    auto const Chunk = [](TSU16 a_u16Version, TSU32 a_u32Count, std::vector<std::string> const & a_arrNames)
    {
        bCMemoryStream Stream;
        Stream.Write(a_u16Version);
        Stream.Write(a_u32Count);
        for (std::string const & strName : a_arrNames)
            Stream.Write(bCString(strName.c_str()));
        // Writing leaves the position at the end; the reader has to begin at the version.
        Stream.Seek(0, bEStreamSeekMode_Begin);
        return Stream;
    };
    // A count of 0x40000000 claims 1073741824 names in a chunk that holds one, and must be
    // refused. A name has to be a bare one: if it is empty, has a slash or a backslash, or starts
    // with a volume, the whole chunk fails. A well-formed name that no template has is skipped,
    // and the chunk still counts as read.
    struct
    {
        char const *             m_pcCase;
        TSU16                    m_u16Version;
        TSU32                    m_u32Count;
        std::vector<std::string> m_arrNames;
        bool                     m_bRead;
    } const arrCases[] = {
        {"the player's template", 1, 1, {"PC_Hero"}, true},
        {"none", 1, 0, {}, true},
        {"an unknown template is passed over", 1, 1, {"NoSuchTemplate"}, true},
        {"another version", 2, 1, {"PC_Hero"}, false},
        {"a count the chunk cannot hold", 1, 0x40000000, {"PC_Hero"}, false},
        {"fewer names than counted", 1, 2, {"PC_Hero"}, false},
        {"an empty name", 1, 1, {""}, false},
        {"a folder", 1, 1, {"../PC_Hero"}, false},
        {"a back-slashed folder", 1, 1, {"x\\PC_Hero"}, false},
        {"a volume", 1, 1, {"#K4:PC_Hero"}, false},
    };
    for (auto const & Case : arrCases)
    {
        // A new stream for each case, as reading moves the position.
        bCMemoryStream Stream = Chunk(Case.m_u16Version, Case.m_u32Count, Case.m_arrNames);
        EXPECT_EQ(m_pSession->OnReadPreLoadData(Stream) == bEResult_Ok, Case.m_bRead) << Case.m_pcCase;
    }
    // Not even the version can be read from it.
    bCMemoryStream Empty;
    EXPECT_NE(m_pSession->OnReadPreLoadData(Empty), bEResult_Ok);

    // What the session writes reads back.
    bCMemoryStream Written;
    ASSERT_EQ(m_pSession->OnWritePreLoadData(Written), bEResult_Ok);
    Written.Seek(0, bEStreamSeekMode_Begin);
    TSU16 u16Version = 0;
    TSU32 u32Count   = 0;
    Written.Read(u16Version);
    Written.Read(u32Count);
    EXPECT_EQ(u16Version, 1);
    ASSERT_EQ(u32Count, 1u) << "the player's template of the new game";
    bCString strName;
    Written.Read(strName);
    EXPECT_STREQ(strName.GetText(), "PC_Hero");
    // Nothing may follow the last name: the count and the names account for the whole chunk.
    EXPECT_EQ(Written.GetRemainingSize(), 0);
    // The reads above used the chunk up, so it is rewound before the session reads it.
    Written.Seek(0, bEStreamSeekMode_Begin);
    EXPECT_EQ(m_pSession->OnReadPreLoadData(Written), bEResult_Ok);
}

namespace
{
    // The thumbnail's pixels, row by row (A8R8G8B8); empty when it does not
    // lock.
    std::vector<TSU32> Pixels(eCGfxImageData & a_Image)
    {
        std::vector<TSU32>                   arrPixels;
        eCGfxShared::eSGfxLayersDesc const & Desc = a_Image.GetLayersDescription();
        eCGfxShared::eSGfxLockedRect         Locked;
        // The null rectangle asks for the whole picture at level 0. On failure nothing is locked,
        // so returning here skips no unlock.
        if (a_Image.LockRect(eCGfxShared::eECubeMapFace_None, 0, &Locked, nullptr, 0) != bEResult_Ok)
            return arrPixels;
        for (TSU32 y = 0; y < Desc.m_u32Height; ++y)
            for (TSU32 x = 0; x < Desc.m_u32Width; ++x)
            {
                TSU32 u32Pixel = 0;
                // Rows are m_iPitch bytes apart, which may be more than the width times 4. With a
                // pitch of 512, the pixel at x 3 in row 2 lies at 2 * 512 + 3 * 4 = 1036. Stepping
                // by the width would drift into the padding on such an image.
                std::memcpy(&u32Pixel, static_cast<TSU8 const *>(Locked.m_pBits) + y * Locked.m_iPitch + x * 4, 4);
                arrPixels.push_back(u32Pixel);
            }
        a_Image.UnlockRect(eCGfxShared::eECubeMapFace_None, 0);
        return arrPixels;
    }
} // namespace

// With a graphics device the thumbnail is the screen, stretched, and the
// save carries it; headless there is none (the save's header says so).
TEST(SaveGameHeader, ACopyHoldsItsOwnReferenceToTheThumbnail)
{
    // A new image starts with one reference, the test's own, which is given back on the last line.
    // The count then goes to 2 with Original, 3 with Copy and 4 with Assigned, and back down as
    // they let go.
    auto * pThumbnail = new eCGfxImageData;
    ASSERT_EQ(pThumbnail->GetReferenceCount(), 1u);
    {
        // The blocks decide when the headers are destroyed, so the count can be checked after each
        // level has gone.
        gCSaveGame Original;
        Original.SetThumbnail(pThumbnail);
        Original.SetAdvanceData(10, 2, 3);
        EXPECT_EQ(pThumbnail->GetReferenceCount(), 2u);
        {
            gCSaveGame Copy(Original);
            EXPECT_EQ(Copy.GetThumbnail(), pThumbnail);
            EXPECT_EQ(pThumbnail->GetReferenceCount(), 3u);
            TSU32 u32Seconds = 0, u32Days = 0, u32Chapter = 0;
            Copy.GetAdvanceData(u32Seconds, u32Days, u32Chapter);
            EXPECT_EQ(u32Seconds, 10u);
            EXPECT_EQ(u32Days, 2u);
            EXPECT_EQ(u32Chapter, 3u);
            gCSaveGame Assigned;
            Assigned                = Copy;
            gCSaveGame const & Self = Assigned;
            Assigned                = Self; // itself: nothing changes
            // Assigning a header to itself must neither drop nor add a reference: the four holders
            // are still the test, Original, Copy and Assigned.
            EXPECT_EQ(pThumbnail->GetReferenceCount(), 4u);
            Assigned = gCSaveGame(); // a header without a thumbnail lets it go
            EXPECT_EQ(Assigned.GetThumbnail(), nullptr);
            EXPECT_EQ(pThumbnail->GetReferenceCount(), 3u);
        }
        // The copies went; the original's reference stays.
        EXPECT_EQ(pThumbnail->GetReferenceCount(), 2u);
        EXPECT_EQ(Original.GetThumbnail(), pThumbnail);
    }
    // The last header has gone and released its share, so the test's reference is the one that
    // remains, and the release below frees the image.
    EXPECT_EQ(pThumbnail->GetReferenceCount(), 1u);
    pThumbnail->ReleaseReference();
}

TEST(SaveGameThumbnail, IsTheScreenStretchedAndReadsBackFromTheSave)
{
    CGameSandbox Game;
    // Set before Start, because the game decides there whether to bring up the graphics module;
    // the second half of the test flips it between Stop and Start for the same reason.
    Game.App().m_bHeadless = TSFalse;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    ASSERT_NE(pGfx, nullptr);
    ASSERT_TRUE(g_WriteSampleWorld());
    ASSERT_NE(Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
    gCSession * pSession = gCSession::GetInstance();
    ASSERT_NE(pSession, nullptr);
    ASSERT_TRUE(pSession->Start(gESession_StartMode_NewGame));
    gCSaveGameManager & Manager = gCSaveGameManager::GetInstance();

    // Two passes, so a picture left over from the first colour fails the second. The first colour
    // has three different channels: with red and blue swapped, 0xFF336699 would come out as
    // 0xFF996633.
    for (TSU32 u32Colour : {0xFF336699u, 0xFF00FF00u})
    {
        // A screen of one colour stays one colour however it is stretched, so below every pixel of
        // the thumbnail can be compared with the colour exactly.
        ASSERT_EQ(pGfx->GetAccessToMixer().ClearViewport(eCGfxShared::eEViewportClear_Target, u32Colour, 1.0f, 0),
                  bEResult_Ok);
        Manager.UpdateThumbnail();
        eCGfxImageData * pShot = Manager.GetThumbnail();
        ASSERT_NE(pShot, nullptr);
        // The picture is the manager's; the test borrows the pointer and does not release it.
        EXPECT_EQ(pShot->GetLayersDescription().m_u32Width, gCSaveGameManager::ms_u32ThumbnailWidth);
        EXPECT_EQ(pShot->GetLayersDescription().m_u32Height, gCSaveGameManager::ms_u32ThumbnailHeight);
        EXPECT_EQ(pShot->GetLayersDescription().m_enuFormat, eCGfxShared::eEColorFormat_A8R8G8B8);
        std::vector<TSU32> const arrShot = Pixels(*pShot);
        ASSERT_EQ(arrShot.size(),
                  size_t{gCSaveGameManager::ms_u32ThumbnailWidth} * gCSaveGameManager::ms_u32ThumbnailHeight);
        EXPECT_EQ(std::count(arrShot.begin(), arrShot.end(), u32Colour), static_cast<long>(arrShot.size()))
            << std::hex << u32Colour;

        gCSaveGame Info;
        ASSERT_TRUE(Manager.Save(bCString("Shot"), bCString("Shot"), TSTrue, Info));
        ASSERT_TRUE(Manager.CompleteDeferredWrite(TSTrue));
        ASSERT_TRUE(Manager.GetLastWriteResult());
        // The save takes the picture that UpdateThumbnail made and does not take one of its own. A
        // caller therefore has to update the thumbnail while the wanted picture is still on the
        // screen.
        EXPECT_EQ(Info.GetThumbnail(), pShot);
        gCSaveGame Read;
        ASSERT_TRUE(Manager.GetInfo(bCString("Shot"), Read));
        ASSERT_NE(Read.GetThumbnail(), nullptr);
        // The header read from the file has an image object of its own, so pixels are compared and
        // not pointers. They must match exactly: the save stores the picture without loss.
        EXPECT_EQ(Pixels(*Read.GetThumbnail()), arrShot);
    }
    pSession->Stop();
    Game.Stop();
    // Without the graphics module the next save has none, and a save's
    // thumbnail is passed over without a report.
    Game.App().m_bHeadless = TSTrue;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    ASSERT_EQ(eCGfxAdmin::GetInstance(), nullptr);
    // Must end with no thumbnail, not with the picture from before the restart.
    Manager.UpdateThumbnail();
    EXPECT_EQ(Manager.GetThumbnail(), nullptr);
    // In place before the read, as the point is that GetInfo reports nothing about a thumbnail it
    // cannot show. The rest of the header still has to read.
    FaultCapture Capture;
    gCSaveGame   Read;
    ASSERT_TRUE(Manager.GetInfo(bCString("Shot"), Read));
    EXPECT_STREQ(Read.GetName().GetText(), "Shot");
    EXPECT_EQ(Read.GetThumbnail(), nullptr);
    EXPECT_FALSE(Capture.Reported("thumbnail")) << g_strReport;
}

// Saving, loading and composing again must arrive at the same bytes, which holds if nothing is
// lost, added or put in another order on the way. The well is moved first, so the world block has
// a change to carry.
TEST_F(SaveGame, LoadThenSaveGivesTheSameWorldBlockAndTwoSavesDifferOnlyInTheirTime)
{
    eCDynamicEntity * pWell = Entity("Sample_Well");
    ASSERT_NE(pWell, nullptr);
    bCMatrix matMoved;
    matMoved.SetToTranslation(bCVector(-7.0f, 0.0f, 9.0f));
    pWell->SetWorldMatrix(matMoved);
    gCSaveGame Info;
    ASSERT_TRUE(SaveNow("Twice", "Twice", Info));
    SSaveGameBlocks Saved;
    ASSERT_TRUE(Saved.Split(FileBytes("Twice.save")));

    // Composed again at once: only the info block (its time) may differ.
    SSaveGameBlocks Again;
    // Composed under the same display name, as the name is part of the save and would make a
    // difference of its own.
    ASSERT_TRUE(Again.Split(Composed("Twice")));
    EXPECT_EQ(Again.strHeader, Saved.strHeader);
    EXPECT_EQ(Again.strPreload, Saved.strPreload);
    EXPECT_EQ(Again.strWorld, Saved.strWorld);
    EXPECT_EQ(Again.strModules, Saved.strModules);

    m_pSession->Stop();
    ASSERT_TRUE(Manager().Load(bCString("Twice")));
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_LoadGame));
    SSaveGameBlocks Loaded;
    ASSERT_TRUE(Loaded.Split(Composed("Twice")));
    // Composed from the loaded world and compared with the file from before. The info block is
    // left out because of its time.
    EXPECT_EQ(Loaded.strWorld, Saved.strWorld);
    EXPECT_EQ(Loaded.strTable, Saved.strTable);
}

// Each damaged file comes from one good save with a single value replaced, so a failure can be put
// down to that value. A second loop then cuts the good save off at many lengths.
TEST_F(SaveGame, DamagedSavesFailWithAReportAndLeaveTheProgramRunning)
{
    gCSaveGame Info;
    ASSERT_TRUE(SaveNow("Good", "Good", Info));
    std::string const strGood = FileBytes("Good.save");
    SSaveGameBlocks   Blocks;
    ASSERT_TRUE(Blocks.Split(strGood));
    // The world block follows the header, the info and the preload block, so their sizes add up to
    // its offset.
    size_t const uWorldAt = Blocks.strHeader.size() + Blocks.strInfo.size() + Blocks.strPreload.size();

    // Works on a new copy, so damages do not add up from case to case. Four bytes are replaced in
    // place and the file keeps its length, which is why a false size has to be noticed from the
    // contents.
    auto With = [&](size_t a_uAt, std::uint32_t a_u32Value)
    {
        std::string strBytes = strGood;
        std::memcpy(strBytes.data() + a_uAt, &a_u32Value, 4);
        return strBytes;
    };
    struct SCase
    {
        char const * pcName;
        std::string  strBytes;
        // Whether GetInfo still succeeds. It reads no further than the info block, so damage
        // behind that leaves the header readable although Load has to fail.
        bool         bHeaderReads;
    };
    // The first four damages lie in the header or at the start of the info block, so neither
    // GetInfo nor Load accepts them. The other four lie behind the info block. The last one lowers
    // the world block's stored size by 5, so that its contents run past the end it claims.
    std::vector<SCase> const arrCases = {
        {"other magic", With(14, 0x12345678), false},
        {"other tag", With(18, 0x12345678), false},
        {"info larger than the file", With(24, 0x7FFFFFF0), false},
        {"info too small for its fields", With(24, 3), false},
        {"preload count beyond the file", With(24 + Blocks.strInfo.size(), 0x00FFFFFF), true},
        {"world block larger than the file", With(uWorldAt, 0x7FFFFFF0), true},
        {"sector count beyond the block", With(uWorldAt + 6, 0x00FFFFFF), true},
        {"world block cut short", With(uWorldAt, Blocks.U32(Blocks.strWorld, 0) - 5), true},
    };
    for (SCase const & Case : arrCases)
    {
        m_Game.Files().Write("data/save/Bad.save", Case.strBytes);
        FaultCapture Capture;
        gCSaveGame   Read;
        EXPECT_EQ(Manager().GetInfo(bCString("Bad"), Read), Case.bHeaderReads) << Case.pcName << ": " << g_strReport;
        EXPECT_FALSE(Manager().Load(bCString("Bad"))) << Case.pcName;
        // The report has to name the file, so that a player with several saves can tell which one
        // is damaged.
        EXPECT_TRUE(Capture.Reported("Bad.save")) << Case.pcName << ": " << g_strReport;
        // The world is there to play on.
        EXPECT_NE(gCWorld::GetCurrentWorld(), nullptr) << Case.pcName;
    }
    // Every cut of the file fails or loads; none ends the program.
    for (size_t uCut = 0; uCut < strGood.size(); uCut += 7)
    {
        // Cuts at 0, 7, 14 and so on. As 7 is odd, the ends fall at every offset within a 4-byte
        // field (0, 3, 2, 1) and not just between fields. The longest cut still lacks between 1
        // and 7 bytes, so each load is expected to fail.
        m_Game.Files().Write("data/save/Cut.save", strGood.substr(0, uCut));
        FaultCapture Capture;
        EXPECT_FALSE(Manager().Load(bCString("Cut"))) << uCut;
    }
    bTObjArray<bCString> arrNames;
    // Bad.save and Cut.save are still on disk. Bad.save is from a case whose header GetInfo reads,
    // so the list has to ask more of a file than a readable header.
    Manager().GetSaveGameNames(arrNames);
    ASSERT_EQ(arrNames.GetCount(), 1); // "Good" only: the damaged ones do not read
    EXPECT_STREQ(arrNames[0].GetText(), "Good");
}

// A first quick save has nothing to back up; a second is made to fail and must leave the first as
// it was; a third succeeds once the obstacle is gone.
TEST_F(SaveGame, QuickSaveKeepsABackupAndRestoresItWhenTheNewWriteFails)
{
    gCSaveGame Info;
    ASSERT_TRUE(Manager().QuickSave(bCString("Quick"), Info));
    // The display name is a fixed text and does not come from the file name passed in.
    EXPECT_STREQ(Info.GetName().GetText(), "HUD2_Savegame_Quick");
    EXPECT_FALSE(m_Game.Files().Exists("data/save/Quick.save.bak"));
    // Read with no wait in between: unlike Save, QuickSave has finished its write when it returns,
    // which is also how it can report a failed one.
    std::string const strFirst = FileBytes("Quick.save");
    ASSERT_FALSE(strFirst.empty());

    // A folder where the write's temporary file would go makes it fail.
    m_Game.Files().MakeFolder("data/save/Quick.save.tmp");
    {
        FaultCapture Capture;
        EXPECT_FALSE(Manager().QuickSave(bCString("Quick"), Info));
    }
    // Both halves count: the old bytes are back under the save's name, and the backup is not left
    // lying beside it.
    EXPECT_EQ(FileBytes("Quick.save"), strFirst);
    EXPECT_FALSE(m_Game.Files().Exists("data/save/Quick.save.bak"));
    // Removes the folder that stood in the way; it is empty, which std::filesystem::remove
    // requires of a folder.
    std::filesystem::remove(m_Game.Files().Path("data/save/Quick.save.tmp"));

    // Writes again once the way is free.
    m_pSession->SetSecondsPlayed(99.0);
    ASSERT_TRUE(Manager().QuickSave(bCString("Quick"), Info));
    // The time played was set to 99 seconds just before, so a new save cannot equal the first.
    EXPECT_NE(FileBytes("Quick.save"), strFirst);
    EXPECT_TRUE(Manager().Delete(bCString("Quick")));
    EXPECT_FALSE(Manager().Exists(bCString("Quick")));
    EXPECT_FALSE(Manager().Delete(bCString("Quick")));
}

// The front end takes display names and chooses the file names itself, numbered from
// Kalder_Save_0000. Posting merely notes an event; the work is done in OnProcessEvent.
TEST_F(SaveGame, TheFrontEndSavesUnderADisplayNameAndLoadsItBack)
{
    gCHUDFileManager & FrontEnd = gCHUDFileManager::GetInstance();
    FrontEnd.PostSave(bCString("My save"));
    FrontEnd.OnProcessEvent();
    EXPECT_EQ(FrontEnd.GetPendingEvent(), gCHUDFileManager::gEEventID_None);
    ASSERT_TRUE(Manager().Exists(bCString("Kalder_Save_0000")));
    EXPECT_STREQ(FrontEnd.GetLatestSaveGame().GetText(), "Kalder_Save_0000");
    // The same display name again overwrites that save.
    FrontEnd.PostSave(bCString("My save"));
    FrontEnd.OnProcessEvent();
    // The list is brought up to date before it is counted. One entry and no Kalder_Save_0001 show
    // that the second save went into the first one's file.
    FrontEnd.UpdateSaveGameList();
    EXPECT_EQ(FrontEnd.GetSaveGameCount(), 1);
    EXPECT_FALSE(Manager().Exists(bCString("Kalder_Save_0001")));

    // Forgets the script calls of the new game begun in SetUp, so the counts below are those of
    // the load.
    m_Scripts.m_arrCalls.clear();
    FrontEnd.PostLoad(bCString("My save"));
    FrontEnd.OnProcessEvent();
    EXPECT_EQ(FrontEnd.GetLastEvent(), gCHUDFileManager::gEEventID_Load);
    EXPECT_TRUE(m_pSession->IsGameRunning());
    EXPECT_NE(m_pSession->GetPlayer(), nullptr);
    EXPECT_EQ(m_Game.App().GetRequestedAppState(), 2u);
    // A loaded game runs its init script, not its start script.
    FrontEnd.OnAppStateChanged(16, 2);
    EXPECT_EQ(m_Scripts.Calls("OnGameInit").size(), 1u);
    EXPECT_TRUE(m_Scripts.Calls("OnGameStart").empty());

    // A display name nobody saved under loads nothing.
    FrontEnd.PostLoad(bCString("Nobody's"));
    FrontEnd.OnProcessEvent();
    EXPECT_EQ(FrontEnd.GetLastEvent(), gCHUDFileManager::gEEventID_Load);
}

namespace
{
    // A module that writes a save chunk of its own and is gone when the save
    // is read back.
    class CChunkWriter : public eCEngineComponentBase
    {
    public:
        // Registers under the name of a game module, which makes the save code ask it for a chunk
        // as it would ask that module.
        CChunkWriter() { g_RegisterGameComponent(*this, "gCPartyAdmin"); }
        bEResult WriteSaveGame(bCOStream & a_Stream) override
        {
            // Four words from 0xC0FFEE00 to 0xC0FFEE03, 16 bytes in all; the test searches the
            // file for the first of them.
            for (TSU32 i = 0; i < 4; ++i)
                a_Stream.Write(0xC0FFEE00u + i);
            return bEResult_Ok;
        }
    };
} // namespace

namespace
{
    // A camera that saves a chunk and notes, in order, when it is read back,
    // reset and asked for its camera entity, and whether the game ran then.
    class COrderCamera : public CTestCameraAdmin
    {
    public:
        bEResult WriteSaveGame(bCOStream & a_Stream) override
        {
            a_Stream.Write(0x5EC0CA3Eu);
            return bEResult_Ok;
        }
        // Reads back exactly what WriteSaveGame wrote. Another value means that the stream was not
        // at this module's chunk, and it is logged as "read-bad" so that the comparison of the log
        // shows it.
        bEResult ReadSaveGame(bCIStream & a_Stream) override
        {
            TSU32 u32Value = 0;
            a_Stream.Read(u32Value);
            Note(u32Value == 0x5EC0CA3Eu ? "read" : "read-bad");
            return bEResult_Ok;
        }
        // This and the next override note the call and do nothing else, so the log shows the
        // session's order and not a camera's own work.
        void ResetCameraEntity() override { Note("reset"); }
        void CreateCameraEntity() override { Note("create"); }

        std::vector<std::string> m_arrLog;

    private:
        // Adds "+running" when the session's game is running at that moment. An entry without it
        // therefore proves that the step came before the start. Without a session the entry stays
        // bare.
        void Note(char const * a_pcWhat)
        {
            gCSession const * pSession = gCSession::GetInstance();
            m_arrLog.push_back(std::string(a_pcWhat) + (pSession && pSession->IsGameRunning() ? "+running" : ""));
        }
    };
} // namespace

// The expected entries are all bare, so the two resets, the read and the lookup must all happen
// before the game runs.
TEST_F(SaveGame, ModuleChunksAreReadAndTheCameraResetBeforeTheLoadedGameStarts)
{
    // Has to exist before the save is made, or the save would hold no chunk for it to read back.
    COrderCamera       Camera;
    gCHUDFileManager & FrontEnd = gCHUDFileManager::GetInstance();
    FrontEnd.PostSave(bCString("Ordered"));
    FrontEnd.OnProcessEvent();
    ASSERT_TRUE(Manager().Exists(bCString("Kalder_Save_0000")));
    // Drops what starting and saving may have logged, so that the log begins with the load.
    Camera.m_arrLog.clear();
    FrontEnd.PostLoad(bCString("Ordered"));
    FrontEnd.OnProcessEvent();
    ASSERT_EQ(FrontEnd.GetLastEvent(), gCHUDFileManager::gEEventID_Load);
    EXPECT_TRUE(m_pSession->IsGameRunning());
    // The progress's start forgets the old game's entity; once the chunks
    // are read the camera looks its entity up in the loaded world.
    EXPECT_EQ(Camera.m_arrLog, (std::vector<std::string>{"reset", "read", "reset", "create"}));

    // A new game forgets it too, before the new game runs.
    Camera.m_arrLog.clear();
    FrontEnd.PostNewGame();
    FrontEnd.OnProcessEvent();
    ASSERT_EQ(FrontEnd.GetLastEvent(), gCHUDFileManager::gEEventID_NewGame);
    EXPECT_TRUE(m_pSession->IsGameRunning());
    ASSERT_FALSE(Camera.m_arrLog.empty());
    // The first entry alone is pinned: the reset comes first and, having no "+running", before the
    // new game runs.
    EXPECT_EQ(Camera.m_arrLog[0], "reset");
}

TEST_F(SaveGame, AQuickSaveIsTheSaveNamedQuickSaveAndAQuickLoadBringsItBack)
{
    eCDynamicEntity * pWell = Entity("Sample_Well");
    ASSERT_NE(pWell, nullptr);
    bCMatrix matSaved;
    matSaved.SetToTranslation(bCVector(12.0f, 0.0f, 34.0f));
    pWell->SetWorldMatrix(matSaved);
    gCHUDFileManager & FrontEnd = gCHUDFileManager::GetInstance();
    FrontEnd.PostQuickSave();
    FrontEnd.OnProcessEvent();
    ASSERT_TRUE(Manager().CompleteDeferredWrite(TSTrue));
    ASSERT_TRUE(Manager().Exists(bCString("QuickSave")));
    EXPECT_TRUE(m_Game.Files().Exists("data/save/QuickSave.save"));
    EXPECT_STREQ(FrontEnd.GetLatestSaveGame().GetText(), "QuickSave");

    bCMatrix matMoved;
    matMoved.SetToTranslation(bCVector(-50.0f, 0.0f, -60.0f));
    // Moves the well away from the saved place, so that finding it at 12 and 34 again shows the
    // load at work.
    pWell->SetWorldMatrix(matMoved);
    FrontEnd.PostQuickLoad();
    // The test neither stops nor starts the session: handling the event has to load the save and
    // leave the game running.
    FrontEnd.OnProcessEvent();
    EXPECT_EQ(FrontEnd.GetLastEvent(), gCHUDFileManager::gEEventID_QuickLoad);
    EXPECT_TRUE(m_pSession->IsGameRunning());
    pWell = Entity("Sample_Well");
    ASSERT_NE(pWell, nullptr);
    EXPECT_FLOAT_EQ(pWell->GetWorldPosition().GetX(), 12.0f);
    EXPECT_FLOAT_EQ(pWell->GetWorldPosition().GetZ(), 34.0f);
}

TEST_F(SaveGame, AScriptsAutoSaveIsMadeAtTheEndOfTheFrameOverAnExistingSave)
{
    // A bad name is refused when it is asked for, not at the end of the frame, and it leaves
    // nothing waiting.
    for (char const * pcBad : {"", "a/b", "a:b", "Auto?"})
        EXPECT_FALSE(m_pSession->RequestAutoSave(bCString(pcBad))) << pcBad;
    EXPECT_TRUE(m_pSession->GetPendingAutoSave().IsEmpty());

    // A processible in the middle of the frame still sees the request
    // waiting; after the frame it is made.
    struct CMidFrame : public eCProcessible
    {
        gCSession * m_pSession = nullptr;
        std::string m_strSeen;
        TSU8        GetProcessingPriority() const override { return 0x80; }
        // The session's own mask, so that one Process call runs both this object and the session's
        // auto save.
        TSU32       GetProcessingMask() const override { return gCSession::ms_u32ProcessingMask; }
        // Copies the waiting name at this object's turn; by the time the test looks, the request
        // has been dealt with.
        void        OnProcess() override { m_strSeen = m_pSession->GetPendingAutoSave().GetText(); }
    } MidFrame;
    MidFrame.m_pSession = m_pSession;
    eCProcessor::GetInstance().Register(&MidFrame);
    // There is room for one request. The next call replaces this name, so no Early.save may
    // appear.
    ASSERT_TRUE(m_pSession->RequestAutoSave(bCString("Early")));
    ASSERT_TRUE(m_pSession->RequestAutoSave(bCString("Auto_Bridge"))); // the later one in the frame wins
    // Stands for one frame: the request is still there at the middle priority and gone when the
    // call returns, with the write under way.
    eCProcessor::GetInstance().Process(gCSession::ms_u32ProcessingMask);
    EXPECT_EQ(MidFrame.m_strSeen, "Auto_Bridge");
    EXPECT_TRUE(m_pSession->GetPendingAutoSave().IsEmpty());
    ASSERT_TRUE(Manager().CompleteDeferredWrite(TSTrue));
    EXPECT_TRUE(Manager().GetLastWriteResult());
    EXPECT_TRUE(m_Game.Files().Exists("data/save/Auto_Bridge.save"));
    EXPECT_FALSE(m_Game.Files().Exists("data/save/Early.save"));
    std::string const strFirst = FileBytes("Auto_Bridge.save");

    // The same name again writes over it.
    m_pSession->SetSecondsPlayed(1234.0);
    ASSERT_TRUE(m_pSession->RequestAutoSave(bCString("Auto_Bridge")));
    eCProcessor::GetInstance().Process(gCSession::ms_u32ProcessingMask);
    ASSERT_TRUE(Manager().CompleteDeferredWrite(TSTrue));
    EXPECT_TRUE(Manager().GetLastWriteResult());
    // The time played differs between the two saves, so equal bytes would mean that the second was
    // not written.
    EXPECT_NE(FileBytes("Auto_Bridge.save"), strFirst);
    // The processor was given the address of a local object, so it has to be taken out before the
    // function ends.
    eCProcessor::GetInstance().Unregister(&MidFrame);
}

TEST_F(SaveGame, AModuleChunkTheReaderDoesNotKnowIsPassedOver)
{
    eCDynamicEntity * pWell = Entity("Sample_Well");
    ASSERT_NE(pWell, nullptr);
    bCMatrix matMoved;
    matMoved.SetToTranslation(bCVector(5.0f, 6.0f, 7.0f));
    pWell->SetWorldMatrix(matMoved);
    gCSaveGame Info;
    {
        // The writer lives just long enough for the save, so on loading no module answers to its
        // chunk.
        CChunkWriter Writer;
        ASSERT_TRUE(SaveNow("Chunk", "Chunk", Info));
    }
    // First makes sure that the chunk is in the file, or passing over it would prove nothing.
    // 0xC0FFEE00 is stored low byte first as 00 EE FF C0. The length 4 is given because the
    // pattern begins with a zero byte and would count as empty without it.
    EXPECT_NE(FileBytes("Chunk.save").find("\x00\xEE\xFF\xC0", 0, 4), std::string::npos);
    m_pSession->Stop();
    ASSERT_TRUE(Manager().Load(bCString("Chunk")));
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_LoadGame));
    pWell = Entity("Sample_Well");
    ASSERT_NE(pWell, nullptr);
    // Checked after the unknown chunk was skipped: a wrong skip would upset what is read behind
    // it.
    EXPECT_FLOAT_EQ(pWell->GetWorldPosition().GetY(), 6.0f);
    // The session's own chunk still came through: the player is back.
    EXPECT_NE(m_pSession->GetPlayer(), nullptr);
}

TEST_F(SaveGame, ALoadedGamesCameraStartsFromTheSavedTargetSpace)
{
    // The real camera admin: its chunk is read before the loaded game starts
    // the camera, so the camera takes the saved target space, not the new
    // game's place behind the player.
    gCCameraAdmin::ResetProcessValues();
    gCCameraAdmin      Camera;
    gCCameraTypeBase * pType = static_cast<gCCameraTypeBase *>(gCCameraTypeBase::CreateObject());
    pType->SetFileTitleA(bCString("cam_normal"));
    Camera.GetCameraTypes().Add(pType);
    // The list of camera types holds the type from here on; the test gives back the reference it
    // got from CreateObject.
    pType->ReleaseReference();
    // Finds the type by the file title set above, so the type has to be in the list first.
    Camera.SetCurrentCameraByName(bCString("cam_normal"), true, false);
    bCMatrix matSaved;
    // A turn as well as a move, so that the comparison at the end covers the rotation part and not
    // just the position.
    matSaved.SetToRotationAxisY(0.5f);
    matSaved.ModifyTranslation(bCVector(120.0f, 250.0f, -340.0f));
    Camera.SetCameraTargetSpace(matSaved);
    // A processed frame carries the target space over into the saved target space, the one the
    // next line checks.
    Camera.Process();
    ASSERT_TRUE(Camera.GetSavedTargetSpace() == matSaved);

    gCHUDFileManager & FrontEnd = gCHUDFileManager::GetInstance();
    FrontEnd.PostSave(bCString("Camera"));
    FrontEnd.OnProcessEvent();
    ASSERT_TRUE(Manager().Exists(bCString("Kalder_Save_0000")));
    bCMatrix matElsewhere;
    matElsewhere.SetToTranslation(bCVector(-900.0f, 10.0f, 900.0f));
    Camera.SetCameraTargetSpace(matElsewhere);
    // The camera now has another target space, so the matrix found after the load cannot be left
    // over from the first one.
    Camera.Process();

    FrontEnd.PostLoad(bCString("Camera"));
    FrontEnd.OnProcessEvent();
    ASSERT_EQ(FrontEnd.GetLastEvent(), gCHUDFileManager::gEEventID_Load);
    ASSERT_TRUE(m_pSession->IsGameRunning());
    bCMatrix const & matLoaded = Camera.GetCameraTargetSpace();
    // All 16 elements are compared, with a small tolerance as the matrix may have been computed
    // with on the way.
    for (TSI32 i = 0; i < 16; ++i)
        EXPECT_NEAR(matLoaded.GetElement(i), matSaved.GetElement(i), 1e-4f) << i;
    EXPECT_EQ(Camera.GetTarget(), nullptr);
}

// The player is made anew from his template when a save loads (he is no
// entity of the world's files), and his place comes from the save: a frame
// (the cache walk and the processing range about him) caches him in and
// takes him into the processing range, so his routine is processed again,
// as in the game that was saved.
TEST_F(SaveGame, ALoadedPlayerEntersTheProcessingRangeAndHisRoutineRuns)
{
    // The scene's prefetch admin decides which entities are cached in and which lie in the
    // processing range.
    eCPrefetchAdmin & Prefetch = eCSceneAdmin::GetInstance()->GetPrefetchAdmin();
    // Does the two steps of a frame that matter here, both about the player's own place: he is
    // cached in first, then the range is updated.
    auto const        Frame    = [&Prefetch](eCDynamicEntity & a_Player)
    {
        Prefetch.CacheEntities(a_Player.GetWorldPosition(), 0, TSTrue, TSTrue);
        Prefetch.UpdateProcessingRange(a_Player.GetWorldPosition());
    };
    eCDynamicEntity * pPlayer = m_pSession->GetPlayer();
    ASSERT_NE(pPlayer, nullptr);
    bCMatrix matWalked;
    matWalked.SetToTranslation(bCVector(300.0f, 0.0f, 1200.0f));
    pPlayer->SetWorldMatrix(matWalked);
    Frame(*pPlayer);
    // Shows first that such a frame takes the new game's player into the range, so a failure after
    // the load is down to the load.
    ASSERT_TRUE(pPlayer->IsInProcessingRange()) << "the new game's player";
    gCSaveGame Info;
    ASSERT_TRUE(SaveNow("Range", "Range", Info));
    m_pSession->Stop();
    m_pSession->SetPlayer(eCEntityProxy());
    ASSERT_TRUE(Manager().Load(bCString("Range")));
    ASSERT_TRUE(m_pSession->Start(gESession_StartMode_LoadGame));
    pPlayer = m_pSession->GetPlayer();
    ASSERT_NE(pPlayer, nullptr);
    // Checked before the frame runs, because the frame works about this place; at a wrong one the
    // range would be built elsewhere.
    EXPECT_FLOAT_EQ(pPlayer->GetWorldPosition().GetZ(), 1200.0f);
    Frame(*pPlayer);
    EXPECT_TRUE(pPlayer->IsCachedIn());
    EXPECT_TRUE(pPlayer->IsInProcessingRange());
    auto * pRoutine = static_cast<gCScriptRoutine_PS *>(pPlayer->GetPropertySet(eEPropertySetType_ScriptRoutine));
    ASSERT_NE(pRoutine, nullptr);
    // Processed, the routine hands its unit the player.
    pRoutine->GetSPU().SetSelfEntity(nullptr);
    // Runs the routines' processor by its own mask. It reaches routines of entities in the
    // processing range, which is why the frame has to come before it.
    eCProcessor::GetInstance().Process(gCScriptRoutine_PS::CProcessor::ms_u32Mask);
    EXPECT_EQ(pRoutine->GetSPU().GetSelfEntity(), pPlayer) << "the loaded player's routine was not processed";
}
