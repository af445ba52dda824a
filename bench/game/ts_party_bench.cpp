// Finding a party by name.
//
// BM_PartyAdmin_QueryParty1000: QueryParty of each of 1,000 parties by name
// (each with one member, who is already in it) through the party admin's
// walk of its list in creation order. Baseline:
// std::unordered_map<std::string, ...>::find of the same names.

#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "engine/app/ts_startupcomponents.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/admin/ts_gameapp.h"
#include "game/npc/ts_partyadmin.h"

namespace
{
    constexpr int s_iParties = 1000;

    std::vector<bCString> PartyNames()
    {
        std::vector<bCString> arrNames;
        for (int i = 0; i < s_iParties; ++i)
            arrNames.push_back(bCString::GetFormattedString("Party_%d", i));
        return arrNames;
    }

    // The game application as the running game sees it.
    class gCPartyBenchApp : public gCGameApp
    {
    public:
        gCPartyBenchApp() { ms_bInitialised = TSTrue; }
    };

    // The engine's components (entity identifiers live in the scene) and
    // 1,000 entities, made once.
    struct SPartySetup
    {
        SPartySetup()
        {
            Components.CreateEngineComponents();
            for (int i = 0; i < s_iParties; ++i)
            {
                auto * pEntity = new eCDynamicEntity;
                pEntity->Create();
                arrEntities.push_back(pEntity);
            }
        }
        gCPartyBenchApp                App;
        eCStartupComponents            Components;
        std::vector<eCDynamicEntity *> arrEntities;
    };

    SPartySetup & PartySetup()
    {
        static SPartySetup * s_pSetup = new SPartySetup;
        return *s_pSetup;
    }

    void BM_PartyAdmin_QueryParty1000(benchmark::State & a_State)
    {
        SPartySetup &               Setup    = PartySetup();
        auto *                      pAdmin   = static_cast<gCPartyAdmin *>(gCPartyAdmin::CreateObject());
        std::vector<bCString> const arrNames = PartyNames();
        std::vector<eCEntityProxy>  arrMembers;
        for (int i = 0; i < s_iParties; ++i)
        {
            arrMembers.emplace_back(Setup.arrEntities[i]);
            pAdmin->QueryParty(arrNames[i], arrMembers[i]);
        }
        if (pAdmin->GetParties().GetCount() != s_iParties)
            a_State.SkipWithError("the parties were not made");
        for (auto _ : a_State)
            for (int i = 0; i < s_iParties; ++i)
                benchmark::DoNotOptimize(pAdmin->QueryParty(arrNames[i], arrMembers[i]));
        a_State.SetItemsProcessed(a_State.iterations() * s_iParties);
        pAdmin->Destroy();
        pAdmin->ReleaseReference();
    }
    BENCHMARK(BM_PartyAdmin_QueryParty1000);

    void BM_Baseline_UnorderedMapParty1000(benchmark::State & a_State)
    {
        std::unordered_map<std::string, int> mapParties;
        std::vector<std::string>             arrNames;
        for (int i = 0; i < s_iParties; ++i)
        {
            arrNames.push_back("Party_" + std::to_string(i));
            mapParties.emplace(arrNames.back(), i);
        }
        for (auto _ : a_State)
            for (int i = 0; i < s_iParties; ++i)
                benchmark::DoNotOptimize(mapParties.find(arrNames[i]));
        a_State.SetItemsProcessed(a_State.iterations() * s_iParties);
    }
    BENCHMARK(BM_Baseline_UnorderedMapParty1000);
} // namespace
