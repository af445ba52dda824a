// The compiled read, the localisation export and the availability of the
// infos.
//
// BM_Info_LoadBinary5000: 5,000 infos, each with 4 Say commands and 2
// conditions, read one after another with gCInfo::LoadBinary from one
// memory stream (the property objects of the info and of each command and
// condition). Baseline: memcpy of the same bytes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bedrock/container/map/ts_objmap.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bench/ts_benchscale.h"
#include "engine/app/ts_startupcomponents.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/admin/ts_gameapp.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandsay.h"
#include "game/infos/ts_infocondition.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "winframe/ts_locstring.h"
#include "winframe/ts_table.h"

namespace
{
    // The sizes in the benchmark names hold for a c_iSizeScale of 1. A scale of 10 leaves 500
    // infos here, and the check in the loop follows because it uses this constant and not the
    // written number.
    constexpr int s_iInfos = 5000 / c_iSizeScale;

    // Both the read benchmark and its memcpy baseline take their bytes from here, so they work on
    // the same data. The static is filled by the lambda on the first call; both callers make that
    // call before their timed loop, which keeps the building out of the measurement.
    std::string const & Library()
    {
        static std::string const s_strBytes = []
        {
            bCMemoryStream Stream;
            for (int i = 0; i < s_iInfos; ++i)
            {
                auto *         pInfo   = static_cast<gCInfo *>(gCInfo::CreateObject());
                // The zero padding keeps the names equally long: i = 7 gives Info_00007, so the
                // records do not grow with the index.
                bCString const strName = bCString::GetFormattedString("Info_%05d", i);
                pInfo->SetName(strName);
                pInfo->SetOwner(bCString("Trader"));
                pInfo->SetQuest(bCString("Quest_Bench"));
                // Four commands an info is a number the read benchmark relies on: it expects 4 *
                // s_iInfos commands in total. Change both together.
                for (int j = 0; j < 4; ++j)
                    pInfo->InsertComSeqItem(gEInfoCommand_Say);
                for (int j = 0; j < 2; ++j)
                {
                    // A condition is created here and handed over, whereas the commands above are
                    // asked for by type. The reference from CreateObject is given up after the
                    // insertion, and the pointer is not used again.
                    auto * pCondition = static_cast<gCInfoCondition *>(gCInfoCondition::CreateObject());
                    pInfo->InsertCondSeqItem(pCondition);
                    pCondition->ReleaseReference();
                }
                // The infos follow one another in the stream with no count and no separator
                // written between them. A reader has to know s_iInfos and take them in order from
                // the start.
                bCAccessorPropertyObject(static_cast<bCObjectBase *>(pInfo)).Write(Stream);
                pInfo->ReleaseReference();
            }
            TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
            Stream.Seek(0, bEStreamSeekMode_Begin);
            TSU8 const * pBytes = Stream.GetBuffer(u32Size);
            // The length is passed explicitly because the bytes are binary: a string built from
            // the pointer alone would end at the first zero byte.
            return std::string(reinterpret_cast<char const *>(pBytes), u32Size);
        }();
        return s_strBytes;
    }

    // One stream is filled before the loop and read again in each iteration. The time covers
    // creating the infos with their commands and conditions, and also releasing them.
    void BM_Info_LoadBinary5000(benchmark::State & a_State)
    {
        std::string const & strBytes = Library();
        bCMemoryStream      Stream;
        Stream.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        for (auto _ : a_State)
        {
            // The previous iteration left the position behind the last info it read, so without
            // this step the second iteration would find nothing to load.
            Stream.Seek(0, bEStreamSeekMode_Begin);
            int iRead = 0;
            for (int i = 0; i < s_iInfos; ++i)
            {
                // The returned info belongs to the caller, who releases it below. A null result is
                // passed over here without a message; it shows up afterwards because its four
                // commands are lacking from the sum.
                gCInfo * pInfo = gCInfo::LoadBinary(Stream);
                if (!pInfo)
                    continue;
                iRead += pInfo->GetComSeqItemCount();
                pInfo->ReleaseReference();
            }
            // At full size the sum must be 20,000; a single info that fails to load leaves 19,996
            // and the run is reported as an error instead of a time. The conditions are not
            // counted.
            if (iRead != 4 * s_iInfos)
                a_State.SkipWithError("an info did not read back");
            benchmark::DoNotOptimize(iRead);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iInfos);
        // The byte total is computed as in the memcpy baseline, so the bytes per second of the two
        // can be set side by side.
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<int64_t>(strBytes.size()));
    }
    BENCHMARK(BM_Info_LoadBinary5000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_InfoBytesMemcpy(benchmark::State & a_State)
    {
        std::string const & strBytes = Library();
        // The target is allocated once, outside the loop, so that the baseline times the copy and
        // not the allocation.
        std::vector<char>   arrTarget(strBytes.size());
        for (auto _ : a_State)
        {
            std::memcpy(arrTarget.data(), strBytes.data(), strBytes.size());
            // The copied bytes are never read, so the compiler could drop the memcpy. Giving away
            // the pointer and then clobbering memory makes it treat the target as observed, and
            // the copy stays in each iteration.
            benchmark::DoNotOptimize(arrTarget.data());
            benchmark::ClobberMemory();
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iInfos);
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<int64_t>(strBytes.size()));
    }
    BENCHMARK(BM_Baseline_InfoBytesMemcpy)->Unit(benchmark::kMillisecond);
} // namespace

// The localisation export of the infos.
//
// BM_Info_UpdateTable2000: gCInfo::UpdateTable of 2,000 infos, each with 5
// Say commands, into the "info" table with the two languages the
// localisation admin offers without tables of its own: per key the row, the
// three language columns of each language and the ten appendix columns
// (values for Info, Info Type, Quest, Order, Serial Number, Info Folder,
// Parent and Owner; the speakers name no template, so there is no wave
// file, voice or role). Baseline: the same keys and the same eight values
// written directly with CFXTable::InsertKey and SetValue.
namespace
{
    // The scale is applied to the number of infos and not to the lines of each: at full size there
    // are 2,000 * 5 = 10,000 keys, at a scale of 10 there are 200 * 5 = 1,000.
    constexpr int s_iTableInfos    = 2000 / c_iSizeScale;
    constexpr int s_iLinesPerInfo  = 5;
    constexpr int s_iTableKeys     = s_iTableInfos * s_iLinesPerInfo;
    // This must match the number of column names in the baseline's array. A larger value would
    // leave null pointers at the end of that array, and a smaller one would not compile.
    constexpr int s_iAppendixCells = 8;

    // The table, the infos and the keys that the export and its baseline share. A null pTable is
    // the sign that the set-up stopped early; arrInfos and arrKeys are then empty, so both
    // benchmarks test pTable before they start.
    struct SInfoTableBench
    {
        SInfoTableBench()
        {
            // The result is not needed here. The call returns a reference, so the admin exists
            // from this point on, before the tables are set up and before the benchmark asks it
            // for its languages.
            eCLocAdmin2::GetInstance();
            CFXLocTable * pTables = &CFXLocTable::GetInstance();
            // The prefix has to be registered before the search below, which looks the table up by
            // the same "info".
            pTables->RegisterPrefixPath(bCString("info").GetUnicodeText(), bCString("#K4:/data/loc/bench_info.csv"),
                                        bCString("#K4:/data/loc/bench_info.bin"));
            pTable = pTables->FindTableByPrefix(bCString("info").GetUnicodeText());
            if (!pTable)
                return;
            pTable->AddColumn(bCString("ID").GetUnicodeText());
            for (int i = 0; i < s_iTableInfos; ++i)
            {
                auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
                pInfo->SetName(bCString::GetFormattedString("Info_%05d", i));
                pInfo->SetOwner(bCString("Trader"));
                pInfo->SetQuest(bCString("Quest_Bench"));
                for (int j = 0; j < s_iLinesPerInfo; ++j)
                {
                    // The command is built by hand, unlike in Library(), because it needs a text
                    // ID and a speaker of its own before it goes into the info.
                    auto *         pSay   = static_cast<gCInfoCommandSay *>(gCInfoCommandSay::CreateObject());
                    bCString const strKey = bCString::GetFormattedString("INFO_Bench_%05d_%d", i, j);
                    // The keys enter the table during the set-up, so the InsertKey calls of the
                    // baseline meet keys that are already there, whichever benchmark runs first.
                    pTable->InsertKey(strKey.GetUnicodeText());
                    pSay->AccessText().SetID(strKey);
                    pSay->SetSpeaker(bCString("npc"));
                    pInfo->InsertComSeqItem(pSay);
                    pSay->ReleaseReference();
                    arrKeys.push_back(strKey.GetUnicodeText());
                }
                // The reference from CreateObject is kept this time: arrInfos holds the infos for
                // the whole run.
                arrInfos.push_back(pInfo);
            }
        }
        CFXTable *                   pTable = nullptr;
        std::vector<gCInfo *>        arrInfos;
        std::vector<bCUnicodeString> arrKeys;
    };

    // The object is created on first use and never deleted. Its destructor therefore does not run
    // at program exit, when the singletons it worked with may already be gone.
    SInfoTableBench & InfoTableBench()
    {
        static SInfoTableBench * s_pBench = new SInfoTableBench;
        return *s_pBench;
    }

    void BM_Info_UpdateTable2000(benchmark::State & a_State)
    {
        SInfoTableBench & Bench = InfoTableBench();
        // The number of languages decides how many columns are written for each key: two languages
        // make 2 * 3 columns besides the ten of the appendix. With another number the time would
        // stand for a different amount of work. The table pointer is tested first, and the return
        // is needed because SkipWithError does not leave the function.
        if (!Bench.pTable || eCLocAdmin2::GetInstance().GetLanguageCount() != 2)
        {
            a_State.SkipWithError("no info table with two languages");
            return;
        }
        for (auto _ : a_State)
        {
            // The map and both counters start afresh in each iteration, then run on from info to
            // info within it, so that each UpdateTable call continues where the one before
            // stopped.
            bTObjMap<bCString, int> mapUnconfirmed;
            int                     iOrder  = 0;
            int                     iSerial = -1;
            for (gCInfo * pInfo : Bench.arrInfos)
                pInfo->UpdateTable(*Bench.pTable, mapUnconfirmed, iOrder, iSerial);
            // The order counter starts at 0 and must end at one step per key, 10,000 at full size.
            // A lower result means that some Say command was passed over.
            if (iOrder != s_iTableKeys)
                a_State.SkipWithError("a key was not written");
            benchmark::DoNotOptimize(iOrder);
        }
        // Items are keys here and not infos, as in the baseline, so the two rates compare
        // directly.
        a_State.SetItemsProcessed(a_State.iterations() * s_iTableKeys);
    }
    BENCHMARK(BM_Info_UpdateTable2000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_InfoTableInsertKeySetValue(benchmark::State & a_State)
    {
        SInfoTableBench & Bench = InfoTableBench();
        if (!Bench.pTable)
        {
            a_State.SkipWithError("no info table");
            return;
        }
        CFXTable &         Table                        = *Bench.pTable;
        // The array has a fixed size, so a name added here needs s_iAppendixCells raised as well.
        char const * const arrColumns[s_iAppendixCells] = {"Info",          "Info Type",   "Quest",  "Order",
                                                           "Serial Number", "Info Folder", "Parent", "Owner"};
        TSI32              arrColumn[s_iAppendixCells];
        // The columns are resolved once before the loop; the timed part then works with their
        // indices and does no look-up by column name.
        for (int i = 0; i < s_iAppendixCells; ++i)
            arrColumn[i] = Table.AddColumn(bCString(arrColumns[i]).GetUnicodeText());
        // One ready-made value goes into all the cells. Working out the real values is part of the
        // export's cost and is left out of the baseline.
        bCUnicodeString const strValue = bCString("Info_00000").GetUnicodeText();
        for (auto _ : a_State)
        {
            int iWritten = 0;
            for (bCUnicodeString const & strKey : Bench.arrKeys)
            {
                // The row returned for the key is used for its eight cells, which makes up to
                // 80,000 SetValue calls that count at full size.
                TSI32 const iRow = Table.InsertKey(strKey);
                for (TSI32 iColumn : arrColumn)
                    iWritten += Table.SetValue(iColumn, iRow, strValue) ? 1 : 0;
            }
            benchmark::DoNotOptimize(iWritten);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iTableKeys);
    }
    BENCHMARK(BM_Baseline_InfoTableInsertKeySetValue)->Unit(benchmark::kMillisecond);
} // namespace

// The availability of the infos.
//
// BM_Info_IsAvailable10000: IsAvailable of 10,000 General infos, each with
// two conditions that hold, owned by one dynamic entity of the scene: the
// given flag, the chapter range, the info system, the owner found by name
// as a geometry entity, the built-in test and both conditions. Baseline:
// 10,000 bare eCSceneAdmin::GetEntityByName calls of the owner's name, the
// first step of every availability test.
// A condition that holds.
class gCInfoConditionBenchHolds : public gCInfoCondition
{
    // The declaration here and TS_IMPLEMENT_PROPERTYOBJECT below belong together and must name the
    // same class and base. The objects are made through CreateObject in SInfoAvailabilityBench.
    TS_DECLARE_PROPERTYOBJECT(gCInfoConditionBenchHolds, gCInfoCondition)

public:
    // The constant answer keeps the availability test from ending early at a condition, so both
    // conditions of an info are asked, and the condition itself adds almost no time.
    bool IsSatisfied(gCInfo const &) override { return true; }
    bool IsValid(bCString &, gCInfo const &) const override { return true; }
};

TS_IMPLEMENT_PROPERTYOBJECT(gCInfoConditionBenchHolds, gCInfoCondition)

namespace
{
    constexpr int s_iAvailableInfos = 10000 / c_iSizeScale;

    // The game application as a running game sees it.
    class gCInfoBenchGameApp : public gCGameApp
    {
    public:
        // The static flag is set directly, so the application counts as initialised although no
        // real start-up has run.
        gCInfoBenchGameApp()
        {
            ms_bInitialised = TSTrue;
            // A constant answer: nothing to raise.
            KeepOwnGameRunningAnswer();
        }
        TSBool IsGameRunning() override { return TSTrue; }
    };

    // The set-up for the availability benchmark and its baseline, also used by the info system
    // benchmarks further down: they take the module's system and the entity pOwner from it.
    struct SInfoAvailabilityBench
    {
        SInfoAvailabilityBench()
        {
            // The order matters: the engine components come first, then the info module, then the
            // owner entity, and last the infos that name this owner.
            Components.CreateEngineComponents();
            pModule = new gCInfoModule;
            pModule->Initialize();
            pOwner = new eCDynamicEntity;
            pOwner->Create();
            // The name must equal the string given to SetOwner below and the one the baseline
            // searches for, since the owner is found by name.
            pOwner->SetName(bCString("Trader"));
            for (int i = 0; i < s_iAvailableInfos; ++i)
            {
                auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
                pInfo->SetName(bCString::GetFormattedString("Info_%05d", i));
                pInfo->SetOwner(bCString("Trader"));
                pInfo->SetConditionType(gEInfoCondType_General);
                for (int j = 0; j < 2; ++j)
                {
                    auto * pCondition = static_cast<gCInfoCondition *>(gCInfoConditionBenchHolds::CreateObject());
                    pInfo->InsertCondSeqItem(pCondition);
                    pCondition->ReleaseReference();
                }
                arrInfos.push_back(pInfo);
            }
        }
        // Members are constructed in the order of their declaration, so the application stands
        // before the components and before the constructor body calls CreateEngineComponents. Keep
        // App first.
        gCInfoBenchGameApp    App;
        eCStartupComponents   Components;
        gCInfoModule *        pModule = nullptr;
        eCDynamicEntity *     pOwner  = nullptr;
        std::vector<gCInfo *> arrInfos;
    };

    // As with InfoTableBench, the object is never deleted; the application, the components and the
    // scene entity stay alive for the benchmarks that run later.
    SInfoAvailabilityBench & InfoAvailabilityBench()
    {
        static SInfoAvailabilityBench * s_pBench = new SInfoAvailabilityBench;
        return *s_pBench;
    }

    void BM_Info_IsAvailable10000(benchmark::State & a_State)
    {
        SInfoAvailabilityBench & Bench = InfoAvailabilityBench();
        // One info is tried before the timing, so a faulty set-up gives an error and not the time
        // of a quick refusal. Reading front() needs at least one info, which holds as long as
        // c_iSizeScale is not above 10,000.
        if (!gCInfoModule::GetInstance() || !Bench.arrInfos.front()->IsAvailable())
        {
            a_State.SkipWithError("the infos are not available");
            return;
        }
        for (auto _ : a_State)
        {
            int iAvailable = 0;
            for (gCInfo * pInfo : Bench.arrInfos)
                iAvailable += pInfo->IsAvailable() ? 1 : 0;
            // An unavailable info could leave the test early and make the result look faster, so
            // the count must be complete: 10,000 at full size.
            if (iAvailable != s_iAvailableInfos)
                a_State.SkipWithError("an info was not available");
            benchmark::DoNotOptimize(iAvailable);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iAvailableInfos);
    }
    BENCHMARK(BM_Info_IsAvailable10000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_InfoOwnerByName10000(benchmark::State & a_State)
    {
        // The call is made for its effect: it creates the scene and the entity named Trader, so
        // that this baseline also works when it is run on its own.
        InfoAvailabilityBench();
        eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
        if (!pScene || !pScene->GetEntityByName(bCString("Trader")))
        {
            a_State.SkipWithError("the owner is not in the scene");
            return;
        }
        // The name is built once outside the loop, which leaves the bare look-up to be timed.
        bCString const strOwner("Trader");
        for (auto _ : a_State)
        {
            int iFound = 0;
            for (int i = 0; i < s_iAvailableInfos; ++i)
                iFound += pScene->GetEntityByName(strOwner) ? 1 : 0;
            benchmark::DoNotOptimize(iFound);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iAvailableInfos);
    }
    BENCHMARK(BM_Baseline_InfoOwnerByName10000)->Unit(benchmark::kMillisecond);
} // namespace

// The info system.
//
// BM_InfoSystem_StartInfoSystem500: StartInfoSystem for a character whose
// list by owner holds 200 infos of its own and 300 of the player's, all
// available, of mixed types and sort keys: the offer collected, sorted,
// rid of duplicates and given a running info each. Baseline:
// std::stable_sort of the same 500 pointers with the same order.
//
// BM_InfoSystem_GameVariables: 10,000 SetGameVariable, then 100,000
// GetGameVariable and GameVariableExists in turn. Baseline: the same on a
// std::map<std::string, int>.
//
// BM_InfoSystem_SaveBlock10000: the save block of 10,000 infos and 2,000
// variables written and read back. Baseline: memcpy of as many bytes.
namespace
{
    // The two parts are scaled separately, so their sum and not a scaled 500 is the size of the
    // offer. A scale of 7 gives 28 + 42 = 70, whereas 500 / 7 would be 71.
    constexpr int s_iOwnInfos    = 200 / c_iSizeScale;
    constexpr int s_iPlayerInfos = 300 / c_iSizeScale;

    // Deriving from gCInfoSystem gives access to its protected members. The member pointer is
    // formed through this class but applied to an ordinary gCInfoSystem, so no object of this type
    // is ever made.
    struct CInfoBenchSystemAccess : gCInfoSystem
    {
        static void BuildByOwners(gCInfoSystem & a_System)
        {
            (a_System.*(&CInfoBenchSystemAccess::BuildMapInfosByOwners))();
        }
    };

    struct SInfoStartBench
    {
        // InfoAvailabilityBench has to be built first, because the module's system and the entity
        // Trader come from it. The hero is created here, and its name is the owner of the second
        // part of the infos.
        SInfoStartBench()
        {
            SInfoAvailabilityBench & Base = InfoAvailabilityBench();
            pSystem                       = Base.pModule->GetSystem();
            pHero                         = new eCDynamicEntity;
            pHero->Create();
            pHero->SetName(bCString("PC_Hero"));
            // The type is picked by i % 5, so the indices 3, 8, 13 and so on become News and the
            // other four of each five Info: 100 News among 500.
            gEInfoType const arrTypes[] = {gEInfoType_Info, gEInfoType_Info, gEInfoType_Info, gEInfoType_News,
                                           gEInfoType_Info};
            for (int i = 0; i < s_iOwnInfos + s_iPlayerInfos; ++i)
            {
                auto *         pInfo   = static_cast<gCInfo *>(gCInfo::CreateObject());
                bCString const strName = bCString::GetFormattedString("Start_%05d", i);
                pInfo->SetName(strName);
                pInfo->SetFileTitleA(strName);
                // At full size the indices 0 to 199 belong to the trader and 200 to 499 to the
                // hero.
                pInfo->SetOwner(bCString(i < s_iOwnInfos ? "Trader" : "PC_Hero"));
                pInfo->SetType(arrTypes[i % 5]);
                pInfo->SetConditionType(gEInfoCondType_General);
                // The main keys jump about instead of rising with the index: 0, 62, 27, 89 for the
                // first four infos. Only 97 values are possible, so among 500 infos they repeat,
                // while the sort ID below differs for each info.
                pInfo->SetMainSortID((i * 7919) % 97);
                pInfo->SetSortID(static_cast<TSU32>(i + 1));
                pSystem->GetAllInfos().Add(pInfo);
                arrInfos.push_back(pInfo);
                // After this release arrInfos holds bare pointers without a reference of its own.
                // They are good only as long as the system's list keeps the infos.
                pInfo->ReleaseReference();
            }
            // The map by owners is built once, after the last info has its owner and is in the
            // list.
            CInfoBenchSystemAccess::BuildByOwners(*pSystem);
        }
        gCInfoSystem *        pSystem = nullptr;
        eCDynamicEntity *     pHero   = nullptr;
        std::vector<gCInfo *> arrInfos;
    };

    SInfoStartBench & InfoStartBench()
    {
        static SInfoStartBench * s_pBench = new SInfoStartBench;
        return *s_pBench;
    }

    void BM_InfoSystem_StartInfoSystem500(benchmark::State & a_State)
    {
        SInfoStartBench & Bench  = InfoStartBench();
        eCDynamicEntity & Trader = *InfoAvailabilityBench().pOwner;
        // This trial start checks that the whole offer comes back, 500 infos at full size, with
        // none refused and none dropped as a duplicate. It also takes the first start out of the
        // timing.
        if (!Bench.pSystem->StartInfoSystem(*Bench.pHero, Trader) ||
            Bench.pSystem->GetAvailableInfoCount() != s_iOwnInfos + s_iPlayerInfos)
        {
            a_State.SkipWithError("the offer is not whole");
            return;
        }
        for (auto _ : a_State)
        {
            // Nothing ends the system between iterations, so each timed start meets the offer left
            // by the one before it.
            Bench.pSystem->StartInfoSystem(*Bench.pHero, Trader);
            benchmark::DoNotOptimize(Bench.pSystem->GetAvailableInfoCount());
        }
        a_State.SetItemsProcessed(a_State.iterations() * (s_iOwnInfos + s_iPlayerInfos));
    }
    BENCHMARK(BM_InfoSystem_StartInfoSystem500)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_StableSortInfos500(benchmark::State & a_State)
    {
        SInfoStartBench &     Bench = InfoStartBench();
        std::vector<gCInfo *> arrSorted;
        for (auto _ : a_State)
        {
            // The unsorted order is restored in each iteration; otherwise the sort would find its
            // own sorted result from the second iteration on. The vector keeps its memory, so
            // after the first iteration this is a copy of pointers without an allocation.
            arrSorted = Bench.arrInfos;
            // CompareInfos gives a three-way result, and "< 0" turns it into the strict order that
            // std::stable_sort requires. With "<= 0" equal infos would each count as smaller than
            // the other, which the algorithm does not allow.
            std::stable_sort(arrSorted.begin(), arrSorted.end(),
                             [](gCInfo const * a_pLeft, gCInfo const * a_pRight)
                             { return gCInfoSystem::CompareInfos(a_pLeft, a_pRight) < 0; });
            benchmark::DoNotOptimize(arrSorted.data());
        }
        a_State.SetItemsProcessed(a_State.iterations() * (s_iOwnInfos + s_iPlayerInfos));
    }
    BENCHMARK(BM_Baseline_StableSortInfos500)->Unit(benchmark::kMicrosecond);

    constexpr int s_iVariables = 10000 / c_iSizeScale;
    // Ten queries for each variable at full size, 100,000 to 10,000.
    constexpr int s_iQueries   = 100000 / c_iSizeScale;

    std::vector<bCString> const & VariableNames()
    {
        static std::vector<bCString> const s_arrNames = []
        {
            std::vector<bCString> arrNames;
            // The names come in a scattered order: Var_00000, Var_07919, Var_05838, Var_03757.
            // Since 7919 is prime, each number below s_iVariables appears exactly once unless the
            // count is a multiple of 7919; the names then stay distinct, and no value overwrites
            // another.
            for (int i = 0; i < s_iVariables; ++i)
                arrNames.push_back(bCString::GetFormattedString("Var_%05d", (i * 7919) % s_iVariables));
            return arrNames;
        }();
        return s_arrNames;
    }

    void BM_InfoSystem_GameVariables(benchmark::State & a_State)
    {
        std::vector<bCString> const & arrNames = VariableNames();
        for (auto _ : a_State)
        {
            // A fresh system in each iteration makes each SetGameVariable a true insertion. Its
            // construction and destruction are therefore part of the time.
            gCInfoSystem System;
            for (int i = 0; i < s_iVariables; ++i)
                System.SetGameVariable(arrNames[static_cast<std::size_t>(i)], i);
            int iFound = 0;
            for (int i = 0; i < s_iQueries; ++i)
            {
                bCString const & strName = arrNames[static_cast<std::size_t>(i % s_iVariables)];
                int              iValue  = 0;
                // Odd queries read the value and even ones ask whether the name exists. With an
                // even number of variables a given name always gets the same kind of query, as i
                // and i % s_iVariables are then both odd or both even.
                iFound += (i & 1) ? (System.GetGameVariable(strName, iValue) ? 1 : 0)
                                  : (System.GameVariableExists(strName) ? 1 : 0);
            }
            if (iFound != s_iQueries)
                a_State.SkipWithError("a variable was not found");
            benchmark::DoNotOptimize(iFound);
        }
        a_State.SetItemsProcessed(a_State.iterations() * (s_iVariables + s_iQueries));
    }
    BENCHMARK(BM_InfoSystem_GameVariables)->Unit(benchmark::kMillisecond);

    void BM_Baseline_StdMapGameVariables(benchmark::State & a_State)
    {
        // The names are converted before the loop and keep their scattered order, so the map
        // receives the same keys in the same sequence as the info system.
        std::vector<std::string> arrNames;
        for (bCString const & strName : VariableNames())
            arrNames.emplace_back(strName.GetText());
        for (auto _ : a_State)
        {
            std::map<std::string, int> mapValues;
            for (int i = 0; i < s_iVariables; ++i)
                mapValues[arrNames[static_cast<std::size_t>(i)]] = i;
            int iFound = 0;
            for (int i = 0; i < s_iQueries; ++i)
            {
                std::string const & strName = arrNames[static_cast<std::size_t>(i % s_iVariables)];
                auto const          it      = mapValues.find(strName);
                // Both kinds of query come down to one find here, so there is no odd and even case
                // as in the benchmark above.
                iFound += it != mapValues.end() ? 1 : 0;
            }
            benchmark::DoNotOptimize(iFound);
        }
        a_State.SetItemsProcessed(a_State.iterations() * (s_iVariables + s_iQueries));
    }
    BENCHMARK(BM_Baseline_StdMapGameVariables)->Unit(benchmark::kMillisecond);

    constexpr int s_iBlockInfos     = 10000 / c_iSizeScale;
    constexpr int s_iBlockVariables = 2000 / c_iSizeScale;

    // A system of its own, separate from the one of the info module, so the saved block holds just
    // the infos and variables added here. It is built on the first call and kept for both save
    // benchmarks.
    gCInfoSystem & SaveBlockSystem()
    {
        static gCInfoSystem * const s_pSystem = []
        {
            auto * pSystem = new gCInfoSystem;
            for (int i = 0; i < s_iBlockInfos; ++i)
            {
                auto *         pInfo   = static_cast<gCInfo *>(gCInfo::CreateObject());
                bCString const strName = bCString::GetFormattedString("Saved_%05d", i);
                pInfo->SetName(strName);
                pInfo->SetFileTitleA(strName);
                // Each fourth info is marked as given, 2,500 of 10,000, so the block contains both
                // states.
                pInfo->SetInfoGiven((i & 3) == 0);
                pSystem->GetAllInfos().Add(pInfo);
                pInfo->ReleaseReference();
            }
            for (int i = 0; i < s_iBlockVariables; ++i)
                pSystem->SetGameVariable(bCString::GetFormattedString("Var_%05d", i), i);
            return pSystem;
        }();
        return *s_pSystem;
    }

    void BM_InfoSystem_SaveBlock10000(benchmark::State & a_State)
    {
        // The block is read back into the same system that wrote it, so each iteration writes the
        // state that the previous one has read.
        gCInfoSystem & System = SaveBlockSystem();
        std::size_t    uBytes = 0;
        for (auto _ : a_State)
        {
            bCMemoryStream Stream;
            System.WriteSaveGame(Stream);
            uBytes = static_cast<std::size_t>(Stream.GetSize());
            // Writing leaves the position at the end of the block; reading has to begin at its
            // start.
            Stream.Seek(0, bEStreamSeekMode_Begin);
            if (System.ReadSaveGame(Stream) != bEResult_Ok)
                a_State.SkipWithError("the block did not read back");
        }
        // The size of the last block stands for all iterations, and it is counted once although
        // the block is both written and read.
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<int64_t>(uBytes));
    }
    BENCHMARK(BM_InfoSystem_SaveBlock10000)->Unit(benchmark::kMillisecond);

    void BM_Baseline_SaveBlockBytesMemcpy(benchmark::State & a_State)
    {
        bCMemoryStream Stream;
        SaveBlockSystem().WriteSaveGame(Stream);
        // Only the size of the real block matters here. The source is filled with a plain
        // character, since the time of a memcpy depends on the number of bytes and not on their
        // values.
        std::vector<char> arrSource(static_cast<std::size_t>(Stream.GetSize()), 'x');
        std::vector<char> arrTarget(arrSource.size());
        for (auto _ : a_State)
        {
            std::memcpy(arrTarget.data(), arrSource.data(), arrSource.size());
            benchmark::DoNotOptimize(arrTarget.data());
            benchmark::ClobberMemory();
        }
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<int64_t>(arrSource.size()));
    }
    BENCHMARK(BM_Baseline_SaveBlockBytesMemcpy)->Unit(benchmark::kMillisecond);
} // namespace
