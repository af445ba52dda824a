// The scene admin's identifier registry: GetEntity for each of 50,000
// registered identifiers, in a shuffled order, against the same look-ups in a
// std::unordered_map from the identifier's 16 bytes to the entity.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/engine/ts_benchapplication.h"
#include "bench/ts_benchscale.h"
#include "engine/app/ts_application.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_sceneadmin.h"

namespace
{
    // At full size there are 50 identifiers to an entity, since a thousand entities share them.
    constexpr int s_iEntities = 50000 / c_iSizeScale;

    // The admin with the identifiers registered, each to one of a thousand
    // entities, and the identifiers in a shuffled order.
    struct SRegistry
    {
        // Made first, so that it goes after the scene's entities.
        eCBenchEngine                  m_Engine;
        eCSceneAdmin *                 m_pAdmin = nullptr;
        std::vector<eCDynamicEntity *> m_arrEntities;
        std::vector<bCPropertyID>      m_arrIDs;
        std::vector<eCNode *>          m_arrNodes; // the node of each identifier

        // Fills the registry first and shuffles afterwards, so that look-ups do not follow the
        // order of registration.
        SRegistry()
        {
            m_pAdmin = &m_Engine.Scene();
            for (int i = 0; i < 1000; ++i)
            {
                m_arrEntities.push_back(new eCDynamicEntity);
                m_arrEntities.back()->Create();
            }
            for (int i = 0; i < s_iEntities; ++i)
            {
                bCPropertyID ID;
                ID.CreateRandom();
                // Identifiers are dealt out in turn: numbers 0, 1000 and 2000 all belong to entity
                // 0. Many identifiers therefore lead to the same node.
                eCNode * const     pNode  = m_arrEntities[static_cast<size_t>(i) % m_arrEntities.size()];
                eSEntityID * const pEntry = m_pAdmin->RegisterEntity(pNode, ID);
                // Taken back from the registry's entry, so the list holds the identifier as
                // registered.
                m_arrIDs.push_back(pEntry->GetID());
                m_arrNodes.push_back(pNode);
            }
            // The fixed seed gives both benchmarks the same look-up order, although the
            // identifiers themselves are random.
            std::mt19937        Random(7);
            std::vector<size_t> arrOrder(m_arrIDs.size());
            for (size_t i = 0; i < arrOrder.size(); ++i)
                arrOrder[i] = i;
            std::shuffle(arrOrder.begin(), arrOrder.end(), Random);
            std::vector<bCPropertyID> arrIDs;
            std::vector<eCNode *>     arrNodes;
            // Both lists are rearranged by one order, so the node at an index still belongs to the
            // identifier at that index. With the order 2, 0, 1 each list becomes its old elements
            // 2, 0, 1; shuffling them separately would break the check in the loops.
            for (size_t i : arrOrder)
            {
                arrIDs.push_back(m_arrIDs[i]);
                arrNodes.push_back(m_arrNodes[i]);
            }
            m_arrIDs.swap(arrIDs);
            m_arrNodes.swap(arrNodes);
        }
        // The body runs before any member is destroyed, so the engine is still there while the
        // entities are released.
        ~SRegistry()
        {
            for (eCDynamicEntity * pEntity : m_arrEntities)
                g_BenchReleaseEntity(pEntity);
        }
    };

    // The view copies nothing: it points at the identifier's own bytes, so that identifier must
    // stay in place as long as the view is used. The explicit length keeps zero bytes inside the
    // identifier part of the key.
    std::string_view Bytes(bCPropertyID const & a_ID)
    {
        return std::string_view(reinterpret_cast<char const *>(a_ID.GetCore().m_arrBytes),
                                sizeof(bCPropertyID::bSCore));
    }

    void BM_SceneAdmin_GetEntity(benchmark::State & a_State)
    {
        SRegistry            Registry;
        eCSceneAdmin const & Admin = *Registry.m_pAdmin;
        for (auto _ : a_State)
        {
            // Counts the look-ups that return the expected node, so a wrong entity counts as a
            // miss just like none at all. The sum also makes the results needed, which keeps the
            // look-ups from being optimised away.
            size_t uFound = 0;
            for (size_t i = 0; i < Registry.m_arrIDs.size(); ++i)
                uFound += Admin.GetEntity(Registry.m_arrIDs[i], eEEntityType_Node) == Registry.m_arrNodes[i];
            benchmark::DoNotOptimize(uFound);
            // Tested once per pass, outside the inner loop, so the check adds next to nothing to a
            // look-up.
            if (uFound != Registry.m_arrIDs.size())
                a_State.SkipWithError("an identifier was not found");
        }
        a_State.SetItemsProcessed(a_State.iterations() * static_cast<int64_t>(Registry.m_arrIDs.size()));
    }
    BENCHMARK(BM_SceneAdmin_GetEntity);

    void BM_Baseline_UnorderedMapGetEntity(benchmark::State & a_State)
    {
        // Declared before the map, so it is destroyed after it. The map's keys are views into
        // m_arrIDs, which must not change while the map is in use.
        SRegistry                                            Registry;
        std::unordered_map<std::string_view, eCNode const *> mapNodes;
        // Room for all keys at once, so filling the map needs no rehash.
        mapNodes.reserve(Registry.m_arrIDs.size());
        for (size_t i = 0; i < Registry.m_arrIDs.size(); ++i)
            mapNodes.emplace(Bytes(Registry.m_arrIDs[i]), Registry.m_arrNodes[i]);
        for (auto _ : a_State)
        {
            size_t uFound = 0;
            for (size_t i = 0; i < Registry.m_arrIDs.size(); ++i)
            {
                // The iterator is compared with end() before it is read, and the node is checked
                // as in the registry's benchmark, so both loops do the same work around the
                // look-up.
                auto const itFound = mapNodes.find(Bytes(Registry.m_arrIDs[i]));
                uFound += itFound != mapNodes.end() && itFound->second == Registry.m_arrNodes[i];
            }
            benchmark::DoNotOptimize(uFound);
            if (uFound != Registry.m_arrIDs.size())
                a_State.SkipWithError("an identifier was not found");
        }
        a_State.SetItemsProcessed(a_State.iterations() * static_cast<int64_t>(Registry.m_arrIDs.size()));
    }
    BENCHMARK(BM_Baseline_UnorderedMapGetEntity);
} // namespace
