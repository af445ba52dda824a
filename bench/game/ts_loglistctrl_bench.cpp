// The log list's refill.
//
// BM_LogList_Refill: one refill of a live log list from 300 quests and 100
// notes about characters, each subject passed through three filter scripts
// (the type filter takes the notes of important people out, the status
// filter lets everything through, the location filter takes the harbour
// out), the rows made (icon, caption and topic texts, kind) and set into
// the list with their icons.
// BM_Baseline_VectorFilter400: the same 400 subjects as plain records
// through three filter functions called through pointers, each row that
// passes copied (icon and both texts) into a vector.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/game/ts_benchgameenv.h"
#include "bench/ts_benchscale.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/hud/controls/ts_loglistctrl.h"
#include "game/hud/ts_hudrecords.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/infos/ts_npcinfo.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptregistry.h"
#include "panelkit/ts_guimodule.h"
#include "winframe/ts_gui.h"

namespace
{
    // Both counts are divided by the size scale in whole numbers, so the sizes in the file's
    // heading hold only at a scale of 1.
    constexpr int s_iLogBenchQuests = 300 / c_iSizeScale;
    constexpr int s_iLogBenchNotes  = 100 / c_iSizeScale;

    // The three filters by name; each reads the pair it is given.
    std::intptr_t Log_Type(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iParam)
    {
        // The script parameter carries the address of a subject pair as an integer, so a filter
        // can only be called with a live gSLogSubject behind it.
        auto const * pPair = reinterpret_cast<gSLogSubject const *>(a_iParam);
        // -1 takes the subject out and 0 keeps it. A quest's pair without an info passes here,
        // since only notes have a type to test.
        return pPair->info && pPair->info->m_enuType == gEInfoNPCType_VIP ? -1 : 0;
    }
    std::intptr_t Log_Status(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 0;
    }
    std::intptr_t Log_Location(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iParam)
    {
        auto const *         pPair = reinterpret_cast<gSLogSubject const *>(a_iParam);
        // The quest's location wins when the pair has a quest. Otherwise the info is read without
        // a test, so a pair must carry at least one of the two.
        gEInfoLocation const enuLocation =
            pPair->quest ? pPair->quest->GetLocationInfo().GetValue() : pPair->info->m_enuLocation;
        return enuLocation == gEInfoLocation_Harbor ? -1 : 0;
    }

    // The world the refill reads: registered filters, quests, notes and the list itself. The
    // constructor fills the managers before it makes the list, and it does not populate the list;
    // the first OnPopulate comes from the benchmark. Any setup step that fails aborts the run, so
    // no time is reported for a half-built list.
    struct SLogBench
    {
        SLogBench()
        {
            g_BenchGameEnvironment();
            pModule = RKPanelkit_QueryModule();
            if (!pModule)
                std::abort();
            // The filters join the script admin the game has (another
            // benchmark of the run may have made it), or one made for them;
            // scripts run while entities are processed, as in a game.
            if (eCSceneAdmin * pScene = eCSceneAdmin::GetInstance())
                pScene->GetAccessToEntityAdmin().EnableProcessing(TSTrue);
            gCScriptAdmin * pAdmin = gCScriptAdmin::GetInstance() ? gCScriptAdmin::GetInstance() : new gCScriptAdmin;
            struct SFilter
            {
                char const * m_pcName;
                std::intptr_t (*m_pfnFilter)(gCScriptProcessingUnit *, void *, void *, std::intptr_t);
            };
            // The names given here are the ones the list's filter proxies use further down; the
            // two sets must stay equal. All three entries are in the registry before it is handed
            // to the script admin.
            for (SFilter const & Filter : {SFilter{"Log_Type", &Log_Type}, SFilter{"Log_Status", &Log_Status},
                                           SFilter{"Log_Location", &Log_Location}})
            {
                gSScriptRegistryEntry Entry;
                Entry.m_strName     = Filter.m_pcName;
                // The cast only stores the pointer in the registry's type; the function must still
                // be called with the four-parameter signature it was defined with.
                Entry.m_pfnFunction = reinterpret_cast<gFScriptRegistryFunction>(Filter.m_pfnFilter);
                Registry.m_arrScripts.Add(Entry);
            }
            DLL.m_strFileName = "bench_loglistctrl";
            if (!pAdmin->RegisterScriptDLL(DLL, Registry))
                std::abort();
            // Other benchmarks of the run may have made the quest manager
            // and the info module already: those are the ones the list reads.
            pQuests = gCQuestManager::GetInstance() ? gCQuestManager::GetInstance() : new gCQuestManager;
            for (int i = 0; i < s_iLogBenchQuests; ++i)
            {
                auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
                pQuest->SetFileTitleA(bCString::GetFormattedString("Quest_%05d", i));
                pQuest->AccessLogTopic().SetID(bCString::GetFormattedString("TOPIC_%05d", i));
                // The remainder spreads the quests evenly over four location values: 300 quests
                // give 75 of each, so the location filter has both something to drop and something
                // to keep.
                pQuest->AccessLocationInfo() = static_cast<gEInfoLocation>(i % 4);
                pQuests->AddQuest(pQuest);
                // Gives up the reference held since CreateObject, and only after the manager has
                // been handed the quest.
                pQuest->ReleaseReference();
            }
            pInfos = gCInfoModule::GetInstance();
            // Initialize runs only for a module made here; one that already exists is used as it
            // is.
            if (!pInfos)
            {
                pInfos = new gCInfoModule;
                pInfos->Initialize();
            }
            for (int i = 0; i < s_iLogBenchNotes; ++i)
            {
                auto * pEntity = new eCDynamicEntity;
                pEntity->Create();
                pEntity->SetName(bCString::GetFormattedString("Npc_%05d", i));
                arrEntities.push_back(pEntity);
                gSNPCInfo Info;
                Info.m_Entity      = eCEntityProxy(pEntity);
                Info.m_enuLocation = static_cast<gEInfoLocation>(i % 4);
                // Types cycle by three and locations by four, so the two filters overlap on some
                // notes only; the pairing repeats every twelve notes.
                Info.m_enuType     = static_cast<gEInfoNPCType>(i % 3);
                Info.m_Description.SetID(bCString::GetFormattedString("NOTE_%05d", i));
                pInfos->GetSystem()->AddNPCInfo(Info);
            }
            // A manager made above must also be the one GetInstance returns, or the subjects would
            // sit where the list does not look.
            if (gCQuestManager::GetInstance() != pQuests || gCInfoModule::GetInstance() != pInfos)
                std::abort();
            pList = new gCLogListCtrl;
            pList->PostInitializeProperties();
            pList->SetIconSizeLarge(bCPoint(32, 32));
            if (!pList->Create("bench", bCPoint(0, 0), nullptr))
                std::abort();
            pList->AccessTypeFilter()     = eCScriptProxyScript(bCString("Log_Type"));
            pList->AccessStatusFilter()   = eCScriptProxyScript(bCString("Log_Status"));
            pList->AccessLocationFilter() = eCScriptProxyScript(bCString("Log_Location"));
        }
        IRKModulePanelkit *            pModule = nullptr;
        gSScriptRegistry               Registry{};
        gSScriptDLL                    DLL;
        gCQuestManager *               pQuests = nullptr;
        gCInfoModule *                 pInfos  = nullptr;
        std::vector<eCDynamicEntity *> arrEntities;
        gCLogListCtrl *                pList = nullptr;
    };

    SLogBench & LogBench()
    {
        // Built at the first call and kept for the whole run. The library may enter a benchmark
        // function several times to settle its iteration count, and a fresh setup each time would
        // add the quests and notes again. The object is never deleted, so nothing is torn down at
        // exit.
        static SLogBench * s_pBench = new SLogBench;
        return *s_pBench;
    }

    void BM_LogList_Refill(benchmark::State & a_State)
    {
        SLogBench & Bench = LogBench();
        for (auto _ : a_State)
        {
            Bench.pList->OnPopulate();
            benchmark::DoNotOptimize(Bench.pList->GetItemCount());
        }
        // Harbour subjects and the important people are filtered out.
        TSI32 const iSubjects =
            Bench.pQuests->GetQuestCount() + static_cast<TSI32>(Bench.pInfos->GetSystem()->GetNPCInfoCount());
        // The total comes from the live managers, which may also hold subjects from other
        // benchmarks, so the test asks only for a row count strictly between none and all.
        if (Bench.pList->GetItemCount() <= 0 || Bench.pList->GetItemCount() >= iSubjects)
            a_State.SkipWithError("the filters did not filter");
        // Counts subjects offered by this setup, not rows that passed: 400 per refill at a scale
        // of 1.
        a_State.SetItemsProcessed(a_State.iterations() * (s_iLogBenchQuests + s_iLogBenchNotes));
    }
    BENCHMARK(BM_LogList_Refill)->Unit(benchmark::kMicrosecond);

    struct SLogBenchSubject
    {
        // 0 for a quest, 1 to 3 for a note; the type filter drops 3.
        int            m_iKind;
        int            m_iLocation;
        std::string    m_strIcon;
        std::u16string m_strFirst;
        std::u16string m_strSecond;
    };
    struct SLogBenchRow
    {
        int            m_iKind;
        std::string    m_strIcon;
        std::u16string m_strFirst;
        std::u16string m_strSecond;
        // Points into the subject vector, which must not grow or move while rows are in use.
        void const *   m_pObject;
    };
    typedef std::intptr_t (*FLogBenchFilter)(SLogBenchSubject const &);

    std::intptr_t LogBenchTypeFilter(SLogBenchSubject const & a_Subject)
    {
        return a_Subject.m_iKind == 3 ? -1 : 0;
    }
    std::intptr_t LogBenchStatusFilter(SLogBenchSubject const &)
    {
        return 0;
    }
    std::intptr_t LogBenchLocationFilter(SLogBenchSubject const & a_Subject)
    {
        return a_Subject.m_iLocation == 1 ? -1 : 0;
    }

    void BM_Baseline_VectorFilter400(benchmark::State & a_State)
    {
        std::vector<SLogBenchSubject> arrSubjects;
        for (int i = 0; i < s_iLogBenchQuests + s_iLogBenchNotes; ++i)
        {
            std::string const strTopic = bCString::GetFormattedString("Topic of %05d", i).GetText();
            // Subject 302 is a note of kind 1 + 302 % 3 = 3 and is dropped by type; subject 305
            // has kind 3 and location 1, so both filters would drop it. At a scale of 1, location
            // drops 100 and type 33, with 8 in common, which leaves 275 rows.
            arrSubjects.push_back({i < s_iLogBenchQuests ? 0 : 1 + i % 3, i % 4, "gui_location_Main",
                                   std::u16string(u"Main island"), std::u16string(strTopic.begin(), strTopic.end())});
        }
        // The volatile pointers are read again at each use, which keeps the compiler from inlining
        // the filters and folding their constant answers.
        FLogBenchFilter volatile pfnType     = &LogBenchTypeFilter;
        FLogBenchFilter volatile pfnStatus   = &LogBenchStatusFilter;
        FLogBenchFilter volatile pfnLocation = &LogBenchLocationFilter;
        std::vector<SLogBenchRow> arrRows;
        for (auto _ : a_State)
        {
            // Clearing keeps the vector's capacity, so later passes pay for copying the strings
            // but not for growing the vector.
            arrRows.clear();
            for (SLogBenchSubject const & Subject : arrSubjects)
            {
                // The first -1 ends the test, so a subject dropped by type never reaches the other
                // two filters.
                if (pfnType(Subject) == -1 || pfnStatus(Subject) == -1 || pfnLocation(Subject) == -1)
                    continue;
                arrRows.push_back(
                    {Subject.m_iKind, Subject.m_strIcon, Subject.m_strFirst, Subject.m_strSecond, &Subject});
            }
            benchmark::DoNotOptimize(arrRows.data());
        }
        a_State.SetItemsProcessed(a_State.iterations() * static_cast<std::int64_t>(arrSubjects.size()));
    }
    BENCHMARK(BM_Baseline_VectorFilter400)->Unit(benchmark::kMicrosecond);
} // namespace
