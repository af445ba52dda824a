// The focus system's update and its handle look-up.
//
// BM_FocusSystem_UpdateFocus1000: UpdateFocus of a mode with one interact
// collector over 1,000 listed interaction components, each rated by three
// filters with the cost of an angle filter (an arc cosine of the view to
// the candidate), a distance filter (a square root) and a priority filter
// (the component's focus priority), then sorted by score. Baseline: a loop
// over a std::vector of the same positions and priorities computing the same
// three scores, then std::sort of the (score, index) pairs.
//
// BM_FocusHandles_GetDeferred1000: GetDeferred (and Release) of 1,000
// distinct names in mixed case from a table that holds them. Baseline: a
// std::unordered_map<std::string, int> look-up of the same names lowered
// first.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "bench/game/ts_benchgameenv.h"
#include "bench/ts_benchscale.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "game/focus/ts_focusinteractcollector2.h"
#include "game/focus/ts_focusmodule2.h"
#include "game/focus/ts_focussystem2.h"
#include "game/interaction/ts_interactionadmin.h"

namespace
{
    // Integer division by the bench scale, so the 1000 in the benchmark names is the real count
    // only at a scale of 1. Set-up, the baselines and the final count check all read these two
    // constants and so stay in step.
    constexpr int s_iFocusCandidates = 1000 / c_iSizeScale;
    constexpr int s_iFocusNames      = 1000 / c_iSizeScale;

    // The three kinds of work a real filter does, on the candidate's focus
    // position.
    class CFocusBenchAngleFilter : public gCFocusInteractFilter2
    {
    protected:
        // Maps the angle between the view axis and the candidate to a score from 1 to 0: straight
        // ahead acos(1) = 0 gives 1, a right angle gives 0.5, directly behind gives 0.
        bool OnFilter(eCGeometryEntity * a_pPosition, eCGeometryEntity * a_pDirection, eCGeometryEntity * a_pCandidate,
                      TSF32 * a_pScore, bCMatrix const *) override
        {
            bCVector vecTo = GetFocusPosition(a_pCandidate) - a_pPosition->GetWorldMatrix().GetTranslation();
            vecTo.Normalize();
            // Rounding can push the product of two unit vectors slightly past 1, where acos
            // returns NaN; the clamp keeps the score a number.
            TSF32 const fCos = std::clamp(vecTo.GetDotProduct(a_pDirection->GetWorldMatrix().GetZAxis()), -1.0f, 1.0f);
            *a_pScore        = 1.0f - std::acos(fCos) / 3.14159265f;
            return true;
        }
    };

    class CFocusBenchDistanceFilter : public gCFocusInteractFilter2
    {
    protected:
        // The score falls with distance: 1 at the source, 1 / 101 or about 0.0099 at 100 units. A
        // magnitude is not negative, so the divisor stays at 1 or more.
        bool OnFilter(eCGeometryEntity * a_pPosition, eCGeometryEntity *, eCGeometryEntity * a_pCandidate,
                      TSF32 * a_pScore, bCMatrix const *) override
        {
            TSF32 const fDistance =
                (GetFocusPosition(a_pCandidate) - a_pPosition->GetWorldMatrix().GetTranslation()).GetMagnitude();
            *a_pScore = 1.0f / (1.0f + fDistance);
            return true;
        }
    };

    class CFocusBenchPriorityFilter : public gCFocusInteractFilter2
    {
    protected:
        // Priorities 1 to 5 score 0.1 to 0.5, and a candidate without an interaction set scores 0.
        // Like the other two filters it returns true in every case; the count check after the
        // timed loop relies on no candidate being turned away.
        bool OnFilter(eCGeometryEntity *, eCGeometryEntity *, eCGeometryEntity * a_pCandidate, TSF32 * a_pScore,
                      bCMatrix const *) override
        {
            auto const * pInteraction =
                static_cast<gCInteraction_PS const *>(a_pCandidate->GetPropertySet(eEPropertySetType_Interaction));
            *a_pScore = pInteraction ? static_cast<TSF32>(pInteraction->GetFocusPriority().GetValue()) * 0.1f : 0.0f;
            return true;
        }
    };

    // Builds a document ready to be found by its title. The caller owns the new reference and
    // gives it up with ReleaseReference once the document has been added to its container.
    template <typename T> T * FocusBenchDocument(char const * a_pcTitle)
    {
        T * pDocument = new T;
        pDocument->BindPOType();
        pDocument->PostInitializeProperties();
        pDocument->SetFileTitleA(bCString(a_pcTitle));
        return pDocument;
    }

    // The scene both update benchmarks share. arrPositions and arrPriorities repeat, index for
    // index, what the entities were given, so the baseline scores the same data without touching
    // an entity.
    struct SFocusUpdateBench
    {
        SFocusUpdateBench()
        {
            g_BenchGameEnvironment();
            gCFocusModule2 & Module = gCFocusModule2::GetStaticInstance();
            // The module is handed the addresses of maps that live inside System, so this object
            // must neither move nor die while the module may use them.
            Module.SetMaps(&System.GetCollectorMap(), &System.GetIndicatorMap());
            pPlayer = NewEntity(bCVector(0.0f, 0.0f, 0.0f));
            for (int i = 0; i < s_iFocusCandidates; ++i)
            {
                // The candidates lie on a spiral around the player: number 0 is at (0, 0, 100),
                // and number 999 is at radius 1099 and about 6.09 rad, just short of a full turn.
                // The radius starts at 100, so no direction to normalise is a zero vector.
                TSF32 const       fAngle = static_cast<TSF32>(i) * 0.0061f;
                bCVector const    vecAt(std::sin(fAngle) * (100.0f + i), 0.0f, std::cos(fAngle) * (100.0f + i));
                eCDynamicEntity * pEntity           = NewEntity(vecAt);
                auto *            pInteraction      = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
                // Priorities cycle through 1 to 5, so i = 7 gets 3. The expression must match the
                // one stored in arrPriorities, or the baseline would add up different scores.
                pInteraction->AccessFocusPriority() = static_cast<gEFocusPriority>(1 + i % 5);
                pEntity->AddPropertySet(pInteraction);
                // The pointer is used again on the next line, so from here on it relies on the
                // entity keeping the set alive.
                pInteraction->ReleaseReference();
                gCInteractionAdmin::GetInstance().AddInteractionInROI(pInteraction);
                arrPositions.push_back(vecAt);
                arrPriorities.push_back(1 + i % 5);
            }
            auto * pCollector = FocusBenchDocument<gCFocusInteractCollector2>("interact");
            // The casts give the braced list one element type; three different pointer types would
            // not deduce.
            for (gCFocusInteractFilter2 * pFilter :
                 {static_cast<gCFocusInteractFilter2 *>(FocusBenchDocument<CFocusBenchAngleFilter>("a")),
                  static_cast<gCFocusInteractFilter2 *>(FocusBenchDocument<CFocusBenchDistanceFilter>("d")),
                  static_cast<gCFocusInteractFilter2 *>(FocusBenchDocument<CFocusBenchPriorityFilter>("p"))})
            {
                pCollector->AccessFilters().Add(pFilter);
                pFilter->ReleaseReference();
            }
            eCDocArchive Archive;
            Archive.GetDocuments().Add(pCollector);
            pCollector->ReleaseReference();
            auto * pMode = FocusBenchDocument<gCFocusMode2>("mode");
            // The mode refers to its collector by name, so this must equal the title given to
            // pCollector above.
            pMode->GetCollectors().AddNew().SetName(bCString("interact"));
            Archive.GetDocuments().Add(pMode);
            pMode->ReleaseReference();
            System.GetCollectorMap().ReadFromArchive(Archive);
            System.GetModeMap().ReadFromArchive(Archive);
            // The mode is chosen by title, so this comes after the mode map has read the archive.
            System.GetModeMap().SetFocusMode(bCString("mode"));
            // One entity serves as player and camera. It stands at the origin unrotated, which is
            // what lets the baseline use a fixed +Z view and plain positions.
            Context.Player = pPlayer;
            Context.Camera = pPlayer;
            Context.Matrix.SetIdentity();
        }
        static eCDynamicEntity * NewEntity(bCVector const & a_vecAt)
        {
            auto * pEntity = new eCDynamicEntity;
            pEntity->Create();
            bCMatrix matWorld;
            matWorld.SetToTranslation(a_vecAt);
            pEntity->SetWorldMatrix(matWorld);
            // The bits are ORed in, so flags already set on the entity stay.
            pEntity->GetEntityFlags().m_u32Bits |= 0x2 | 0x80;
            return pEntity;
        }
        gCFocusSystem2        System;
        gSFocusContext        Context;
        eCDynamicEntity *     pPlayer = nullptr;
        std::vector<bCVector> arrPositions;
        std::vector<int>      arrPriorities;
    };

    SFocusUpdateBench & FocusUpdateBench()
    {
        // Built on the first call and never deleted, so no destructor runs at exit and the
        // addresses given to the focus module stay valid.
        static SFocusUpdateBench * s_pBench = new SFocusUpdateBench;
        return *s_pBench;
    }

    void BM_FocusSystem_UpdateFocus1000(benchmark::State & a_State)
    {
        // Fetched before the loop, so building the scene is not part of the measured time.
        SFocusUpdateBench & Bench = FocusUpdateBench();
        for (auto _ : a_State)
        {
            Bench.System.UpdateFocus(Bench.Context);
            benchmark::DoNotOptimize(Bench.System.GetFocusCandidates().GetCount());
        }
        // Checks the result of the last update: a shorter list would mean less work was timed than
        // the name promises, so the run is marked as failed.
        if (Bench.System.GetFocusCandidates().GetCount() != s_iFocusCandidates)
            a_State.SkipWithError("not every candidate was rated");
    }

    void BM_Baseline_FocusRawLoop1000(benchmark::State & a_State)
    {
        SFocusUpdateBench &                Bench = FocusUpdateBench();
        bCVector const                     vecView(0.0f, 0.0f, 1.0f);
        std::vector<std::pair<float, int>> arrScores;
        for (auto _ : a_State)
        {
            // clear keeps the capacity, so after the first pass the vector no longer allocates.
            arrScores.clear();
            for (std::size_t i = 0; i < Bench.arrPositions.size(); ++i)
            {
                bCVector const vecTo     = Bench.arrPositions[i];
                TSF32 const    fDistance = vecTo.GetMagnitude();
                // A copy is normalised, as Normalize changes the vector in place. With the player
                // at the origin, the position itself is the vector to the candidate.
                bCVector       vecDir    = vecTo;
                vecDir.Normalize();
                TSF32 const fCos = std::clamp(vecDir.GetDotProduct(vecView), -1.0f, 1.0f);
                // For candidate 0, straight ahead at 100 units with priority 1, this is 1 + 0.0099
                // + 0.1, about 1.11.
                TSF32 const fSum = (1.0f - std::acos(fCos) / 3.14159265f) + 1.0f / (1.0f + fDistance) +
                                   static_cast<TSF32>(Bench.arrPriorities[i]) * 0.1f;
                arrScores.emplace_back(fSum, static_cast<int>(i));
            }
            // Highest score first; the order of equal scores is unspecified.
            std::sort(arrScores.begin(), arrScores.end(),
                      [](auto const & a_Left, auto const & a_Right) { return a_Left.first > a_Right.first; });
            benchmark::DoNotOptimize(arrScores.data());
        }
    }

    struct SFocusHandleBench
    {
        SFocusHandleBench()
        {
            for (int i = 0; i < s_iFocusNames; ++i)
            {
                // The factor spreads the numbers while keeping the names distinct: 0, 7919, 15838
                // and so on. The largest, 999 * 7919 = 7911081, fits an int.
                std::string const strName = "Focus_Collector_" + std::to_string(i * 7919);
                arrNames.push_back(bCString(strName.c_str()));
                arrStdNames.push_back(strName);
                std::string strLower = strName;
                std::transform(strLower.begin(), strLower.end(), strLower.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                // Keys are stored in lower case, so a look-up must lower its name in the same way
                // or it finds nothing.
                mapNames.emplace(strLower, i);
                // The table holds every name: one holder keeps each handle.
                arrHeld.push_back(Table.GetDeferred(arrNames.back()));
            }
        }
        gTFocusHandleTable<gCDeferredFocusCollector2> Table;
        std::vector<bCString>                         arrNames;
        std::vector<std::string>                      arrStdNames;
        std::vector<gCDeferredFocusCollector2 *>      arrHeld;
        std::unordered_map<std::string, int>          mapNames;
    };

    // One iteration is a pass over all the names, so the reported time covers s_iFocusNames pairs
    // of GetDeferred and Release. Each pair is balanced; otherwise the holders would grow with
    // every iteration.
    void BM_FocusHandles_GetDeferred1000(benchmark::State & a_State)
    {
        static SFocusHandleBench * s_pBench = new SFocusHandleBench;
        for (auto _ : a_State)
            for (bCString const & strName : s_pBench->arrNames)
            {
                gCDeferredFocusCollector2 * pHandle = s_pBench->Table.GetDeferred(strName);
                benchmark::DoNotOptimize(pHandle);
                // Back to the table's one holder, without a cache-out.
                pHandle->Release();
            }
    }

    void BM_Baseline_UnorderedMapHandles1000(benchmark::State & a_State)
    {
        // A separate instance from the one in the handle benchmark; only its standard strings and
        // map are read here.
        static SFocusHandleBench * s_pBench = new SFocusHandleBench;
        for (auto _ : a_State)
            for (std::string const & strName : s_pBench->arrStdNames)
            {
                // The copy and the lowering are inside the loop on purpose: they are part of the
                // cost of a look-up that ignores case.
                std::string strLower = strName;
                std::transform(strLower.begin(), strLower.end(), strLower.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                auto it = s_pBench->mapNames.find(strLower);
                benchmark::DoNotOptimize(it);
            }
    }
} // namespace

// Times are per whole pass: at 1000 entries, a reading of 1000 microseconds means 1 microsecond
// per entry.
BENCHMARK(BM_FocusSystem_UpdateFocus1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_FocusRawLoop1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FocusHandles_GetDeferred1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_UnorderedMapHandles1000)->Unit(benchmark::kMicrosecond);
