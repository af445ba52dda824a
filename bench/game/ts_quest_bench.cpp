// The quest manager's event walk, its save block and its library read.
//
// BM_QuestManager_OnNPCKilled2000: gCQuestManager::OnNPCKilled for one
// killed character against 2,000 quests of mixed types with 3 delivery
// entities each (one in ten names the killed one first; its amount is never
// reached). Baseline: a plain loop over 2,000 structures of three names
// comparing each with the killed one's name.
//
// BM_QuestManager_SaveBlock2000: the manager's save block of 2,000 quests
// written and read back. Baseline: memcpy of as many bytes.
//
// BM_QuestManager_ReadQuests2000: ReadQuests of a compiled library of 2,000
// quests (current against its raw folder). Baseline: eCDocArchive::ReadBinary
// of the same library alone, without the manager's map and type lists.

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bedrock/kernel/ts_commandline.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bench/game/ts_benchgameenv.h"
#include "bench/ts_benchscale.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "tests/support/ts_headlessmountlist.h"
#include "tests/support/ts_tempfolder.h"
#include "winframe/ts_virtualfilesystem.h"

namespace
{
    // The count shrinks with the size scale while the benchmark names keep their 2000. The check
    // after the kill loop looks up Quest_00050, so at least 51 quests are needed: a scale of 39
    // still gives 2000 / 39 = 51, a scale of 40 only 50.
    constexpr int s_iQuests = 2000 / c_iSizeScale;

    // Types repeat every twelve quests: index 50 gives 50 % 12 = 2, which is gEQuestType_Kill. The
    // order of this list therefore decides which quests the kill check can use.
    gEQuestType QuestBenchType(int a_iIndex)
    {
        gEQuestType const arrTypes[] = {gEQuestType_HasItems, gEQuestType_Report,    gEQuestType_Kill,
                                        gEQuestType_Defeat,   gEQuestType_DriveAway, gEQuestType_Arena,
                                        gEQuestType_BringNpc, gEQuestType_FollowNpc, gEQuestType_EnterArea,
                                        gEQuestType_Plunder,  gEQuestType_Sparring,  gEQuestType_Duel};
        return arrTypes[a_iIndex % static_cast<int>(std::size(arrTypes))];
    }

    // A quest of the bench's library: three delivery entities, the first
    // of every tenth the killed character.
    gCQuest * QuestBenchQuest(int a_iIndex)
    {
        // The caller owns the reference that comes with the new quest and has to release it, as
        // the fixture and the library builder both do.
        auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
        // Five digits with leading zeros turn index 50 into "Quest_00050", the spelling the kill
        // check looks up.
        pQuest->SetFileTitleA(bCString::GetFormattedString("Quest_%05d", a_iIndex));
        pQuest->SetType(QuestBenchType(a_iIndex));
        pQuest->SetDestinationEntity(bCString::GetFormattedString("Place_%05d", a_iIndex));
        for (int j = 0; j < 3; ++j)
        {
            gCQuest::gSDeliveryEntity Entity;
            Entity.m_strEntity = j == 0 && a_iIndex % 10 == 0
                                     ? bCString("Victim")
                                     : bCString::GetFormattedString("Npc_%05d_%d", a_iIndex, j);
            // The largest 32-bit amount. The counter grows with the timed kills, and an amount
            // within reach could let a quest be fulfilled in mid-run and change the work of the
            // later iterations.
            Entity.m_u32Amount = 0xFFFFFFFFu;
            pQuest->AccessDeliveryEntities().Add(Entity);
        }
        return pQuest;
    }

    // Reaches the manager's save block.
    struct CQuestBenchManager : gCQuestManager
    {
        bEResult WriteBlock(bCOStream & a_Stream) { return WriteSaveGame(a_Stream); }
        bEResult ReadBlock(bCIStream & a_Stream) { return ReadSaveGame(a_Stream); }
    };

    // Holds the manager and the victim shared by the kill benchmark, the save benchmark and its
    // memcpy baseline. What one run changes in the manager is still there for the next.
    struct SQuestBench
    {
        SQuestBench()
        {
            g_BenchGameEnvironment();
            pManager = new CQuestBenchManager;
            for (int i = 0; i < s_iQuests; ++i)
            {
                gCQuest * pQuest = QuestBenchQuest(i);
                // Every third quest is running and the others are open: of 2,000 quests 667 run
                // and 1,333 are open.
                pQuest->SetStatus(i % 3 == 0 ? gEQuestStatus_Running : gEQuestStatus_Open);
                pManager->AddQuest(pQuest);
                // Gives up the creation reference once the manager has the quest; from here on the
                // manager keeps it alive.
                pQuest->ReleaseReference();
            }
            pVictim = new eCDynamicEntity;
            pVictim->Create();
            // Has to equal the name QuestBenchQuest puts into every tenth quest, since a delivery
            // entity is given a name and not an entity pointer.
            pVictim->SetName(bCString("Victim"));
        }
        CQuestBenchManager * pManager = nullptr;
        eCDynamicEntity *    pVictim  = nullptr;
    };

    SQuestBench & QuestBench()
    {
        // Built on the first call, ahead of the timed loops, and reused when a benchmark function
        // is entered again with another iteration count. It is not deleted, so its engine objects
        // are not torn down during static destruction.
        static SQuestBench * s_pBench = new SQuestBench;
        return *s_pBench;
    }

    void BM_QuestManager_OnNPCKilled2000(benchmark::State & a_State)
    {
        SQuestBench & Bench = QuestBench();
        for (auto _ : a_State)
            benchmark::DoNotOptimize(Bench.pManager->OnNPCKilled(*Bench.pVictim));
        // 50 is the smallest index that fits: 50 % 10 = 0 puts the victim first and 50 % 12 = 2
        // makes it a kill quest. As 50 % 3 = 2 leaves it open, the check expects the kill to be
        // counted in an open quest.
        gCQuest const * pKill = Bench.pManager->GetQuest(bCString("Quest_00050"));
        if (!pKill || pKill->GetType().GetValue() != gEQuestType_Kill ||
            pKill->GetDeliveryEntities()[0].m_u32Counter == 0)
            a_State.SkipWithError("the kill was not counted");
    }
    BENCHMARK(BM_QuestManager_OnNPCKilled2000)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_CompareDeliveryNames2000(benchmark::State & a_State)
    {
        struct SNames
        {
            std::string arrNames[3];
        };
        std::vector<SNames> arrQuests(static_cast<std::size_t>(s_iQuests));
        // Names follow the pattern of the quests, so the share of matches is the same: 200 of
        // 6,000 at full size. The other names have 11 characters against the 6 of "Victim", so a
        // comparison can end at the length.
        for (int i = 0; i < s_iQuests; ++i)
            for (int j = 0; j < 3; ++j)
                arrQuests[static_cast<std::size_t>(i)].arrNames[j] =
                    j == 0 && i % 10 == 0 ? "Victim" : bCString::GetFormattedString("Npc_%05d_%d", i, j).GetText();
        std::string const strVictim = "Victim";
        for (auto _ : a_State)
        {
            int iFound = 0;
            for (SNames const & Quest : arrQuests)
                for (std::string const & strName : Quest.arrNames)
                    iFound += strName == strVictim ? 1 : 0;
            // Without this use of the count the compiler could drop the whole comparison loop.
            benchmark::DoNotOptimize(iFound);
        }
    }
    BENCHMARK(BM_Baseline_CompareDeliveryNames2000)->Unit(benchmark::kMicrosecond);

    void BM_QuestManager_SaveBlock2000(benchmark::State & a_State)
    {
        SQuestBench & Bench  = QuestBench();
        std::size_t   uBytes = 0;
        for (auto _ : a_State)
        {
            // A new stream for each iteration, so its growth from empty is part of the measured
            // time.
            bCMemoryStream Stream;
            Bench.pManager->WriteBlock(Stream);
            uBytes = static_cast<std::size_t>(Stream.GetSize());
            // Writing leaves the position at the end of the block; reading has to start at its
            // first byte.
            Stream.Seek(0, bEStreamSeekMode_Begin);
            // The block goes back into the manager that wrote it. Leftover bytes count as a
            // failure too, which catches a reader that takes less than the writer put out and
            // still reports success.
            if (Bench.pManager->ReadBlock(Stream) != bEResult_Ok || Stream.IsFailed() || Stream.GetRemainingSize() != 0)
                a_State.SkipWithError("the block did not read back");
        }
        // Counts the block once per iteration although it is both written and read, so the rate is
        // that of the round trip.
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<int64_t>(uBytes));
    }
    BENCHMARK(BM_QuestManager_SaveBlock2000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_QuestBlockBytesMemcpy(benchmark::State & a_State)
    {
        bCMemoryStream Stream;
        QuestBench().pManager->WriteBlock(Stream);
        // Only the size of the save block matters here; the contents are filler.
        std::vector<char> arrSource(static_cast<std::size_t>(Stream.GetSize()), 'x');
        std::vector<char> arrTarget(arrSource.size());
        for (auto _ : a_State)
        {
            std::memcpy(arrTarget.data(), arrSource.data(), arrSource.size());
            benchmark::DoNotOptimize(arrTarget.data());
            // Makes the compiler assume the copied bytes are read, so the memcpy is not removed as
            // a dead store.
            benchmark::ClobberMemory();
        }
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<int64_t>(arrSource.size()));
    }
    BENCHMARK(BM_Baseline_QuestBlockBytesMemcpy)->Unit(benchmark::kMillisecond);

    // --- the library read ---

    class eCQuestBenchFileSystem : public eCVirtualFileSystem
    {
    };

    // A data tree with the raw quests, mounted as the game mounts its data,
    // and the compiled library written from them by a first read.
    bool QuestBenchLibrary()
    {
        // Runs once and remembers the outcome, a failure included: both library benchmarks share
        // one tree, and a failed build is not tried again.
        static bool const s_bReady = []
        {
            g_BenchGameEnvironment();
            // Static because the benchmarks read from this folder after the lambda has returned.
            static CScopedTempFolder const s_Folder("bench_quests_");
            std::string const              strRoot = s_Folder.Path();
            std::filesystem::create_directories(strRoot + "/data/raw/quests");
            std::filesystem::create_directories(strRoot + "/data/compiled/library");
            // The temporary stream closes at the end of the statement, so the mount list is on
            // disk before Initialize is called.
            std::ofstream(strRoot + "/mountlist.ini") << g_HeadlessMountList(strRoot);
            bCCommandLine const CommandLine(bCString(("-mnt=" + strRoot + "/mountlist.ini").c_str()));
            // Volumes belong to a process-wide instance, so a K4 from an earlier setup is taken
            // away before the new mount.
            CFXVirtualFileSystem::GetInstance().RemoveVolume(bCString("K4"));
            eCQuestBenchFileSystem FileSystem;
            if (!FileSystem.Initialize(CommandLine))
                return false;
            for (int i = 0; i < s_iQuests; ++i)
            {
                gCQuest *  pQuest = QuestBenchQuest(i);
                // The result is kept so that the reference is released on success and on failure
                // alike.
                bool const bSaved = pQuest->SaveRawAs(pQuest->GetFileTitleA(), gCQuest::GetClassRawPath());
                pQuest->ReleaseReference();
                if (!bSaved)
                    return false;
            }
            auto *     pManager = new gCQuestManager;
            // Evaluated before the manager is released. The count is compared as well, since a
            // read that lost quests could still report success.
            bool const bRead    = pManager->ReadQuests() && pManager->GetQuestCount() == s_iQuests;
            pManager->ReleaseReference();
            return bRead;
        }();
        return s_bReady;
    }

    void BM_QuestManager_ReadQuests2000(benchmark::State & a_State)
    {
        if (!QuestBenchLibrary())
        {
            a_State.SkipWithError("the library was not built");
            return;
        }
        // One manager serves all iterations, so from the second on ReadQuests works on a manager
        // that is already filled. The count must stay at s_iQuests: quests that piled up would
        // give 4,000 after two full-size reads.
        auto * pManager = new gCQuestManager;
        for (auto _ : a_State)
            if (!pManager->ReadQuests() || pManager->GetQuestCount() != s_iQuests)
                a_State.SkipWithError("the library did not read");
        pManager->ReleaseReference();
    }
    BENCHMARK(BM_QuestManager_ReadQuests2000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_QuestArchiveReadBinary2000(benchmark::State & a_State)
    {
        if (!QuestBenchLibrary())
        {
            a_State.SkipWithError("the library was not built");
            return;
        }
        for (auto _ : a_State)
        {
            // Made anew for each iteration, so the archive's construction and destruction are
            // timed along with the read.
            eCDocArchive Archive;
            Archive.Create(gCQuestManager::GetLibraryConfig());
            if (!Archive.ReadBinary() || Archive.GetDocuments().GetCount() != s_iQuests)
                a_State.SkipWithError("the library did not read");
        }
    }
    BENCHMARK(BM_Baseline_QuestArchiveReadBinary2000)->Unit(benchmark::kMillisecond);
} // namespace
