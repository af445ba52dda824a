// The save block of a character's navigation component.
//
// BM_Navigation_SaveBlockWriteRead: a component with 600 trail elements, 64
// nets and 8 routines (each with three named points) writes its save block
// into a memory stream and a second component reads it back. Baseline: two
// memcpy of the same bytes (one for the write, one for the read).

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "bench/game/ts_benchgameenv.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"

namespace
{
    constexpr int s_iNavigationTrail    = 600;
    constexpr int s_iNavigationNets     = 64;
    constexpr int s_iNavigationRoutines = 8;

    // The constructor fills Navigation and then writes it once, so strBlock holds a real save
    // block. Its size is the byte count both benchmarks report, and its bytes are the source of
    // the baseline's copies.
    struct SNavigationSetup
    {
        SNavigationSetup()
        {
            g_BenchGameEnvironment();
            for (int i = 0; i < s_iNavigationRoutines; ++i)
            {
                gCNavigation_PS::gSRoutine Routine;
                Routine.m_strName = bCString::GetFormattedString("Routine_%d", i);
                // Each of the three points gets an ID of its own, so a routine stores three
                // different entity references.
                for (eCEntityProxy * pPoint :
                     {&Routine.m_WorkingPoint, &Routine.m_RelaxingPoint, &Routine.m_SleepingPoint})
                {
                    bCPropertyID ID;
                    ID.CreateRandom();
                    pPoint->SetEntity(ID);
                }
                Navigation.AccessRoutines().Add(Routine);
            }
            for (int i = 0; i < s_iNavigationNets; ++i)
            {
                gCNavigation_PS::gSVisitedNavCluster Net;
                Net.m_iNetIndex   = i;
                // Net 0 lies at (0, 0, 5) and net 63 at (630, 0, 5), so no two nets share an index
                // or a position.
                Net.m_vecPosition = bCVector(10.0f * static_cast<float>(i), 0.0f, 5.0f);
                Navigation.AccessVisitedNavClusters().Add(Net);
            }
            for (int i = 0; i < s_iNavigationTrail; ++i)
            {
                gCNavigation_PS::gSTrailElement Element;
                Element.m_Pose.AccessPosition() = bCVector(static_cast<float>(i), 0.0f, 0.0f);
                Element.m_enuMovementMode       = gECharMovementMode_Walk;
                Navigation.AccessBackTrail().Add(Element);
            }
            bCMemoryStream Stream;
            Navigation.WriteSaveGame(Stream);
            // The string must have its full length before the read, because Read fills the memory
            // behind data() and doesn't grow the string.
            strBlock.resize(static_cast<std::size_t>(Stream.GetSize()));
            // Writing leaves the stream position behind the last byte, so it goes back to the
            // start before the same stream is read.
            Stream.Seek(0, bEStreamSeekMode_Begin);
            Stream.Read(strBlock.data(), static_cast<TSU32>(strBlock.size()));
        }
        gCNavigation_PS Navigation;
        std::string     strBlock;
    };

    SNavigationSetup & NavigationSetup()
    {
        // Built on the first call and shared by both benchmarks. The object is never deleted, so
        // no destructor runs at program exit.
        static SNavigationSetup * const s_pSetup = new SNavigationSetup;
        return *s_pSetup;
    }
} // namespace

static void BM_Navigation_SaveBlockWriteRead(benchmark::State & a_State)
{
    SNavigationSetup & Setup = NavigationSetup();
    for (auto _ : a_State)
    {
        bCMemoryStream Stream;
        Setup.Navigation.WriteSaveGame(Stream);
        Stream.Seek(0, bEStreamSeekMode_Begin);
        // A new component for each pass, so no read starts from the lists of the pass before. Its
        // construction and destruction are part of the measured time, as are those of the stream.
        gCNavigation_PS Copy;
        bEResult const  enuResult = Copy.ReadSaveGame(Stream);
        benchmark::DoNotOptimize(enuResult);
        benchmark::DoNotOptimize(Copy.GetBackTrail().GetCount());
    }
    // The block counts once per pass although it is both written and read. The baseline counts the
    // same way, so the two rates can be compared directly.
    a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations()) * static_cast<int64_t>(Setup.strBlock.size()));
}
BENCHMARK(BM_Navigation_SaveBlockWriteRead);

static void BM_Baseline_NavigationSaveBlockMemcpy(benchmark::State & a_State)
{
    SNavigationSetup & Setup = NavigationSetup();
    // Both buffers are allocated before the loop, so the baseline times the copying alone.
    std::vector<char>  arrWritten(Setup.strBlock.size());
    std::vector<char>  arrRead(Setup.strBlock.size());
    for (auto _ : a_State)
    {
        std::memcpy(arrWritten.data(), Setup.strBlock.data(), Setup.strBlock.size());
        benchmark::ClobberMemory();
        std::memcpy(arrRead.data(), arrWritten.data(), arrWritten.size());
        // This makes the destination pointer visible to the outside. Together with the clobber
        // after it, the copied bytes count as used and the memcpy can't be dropped.
        benchmark::DoNotOptimize(arrRead.data());
        benchmark::ClobberMemory();
    }
    a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations()) * static_cast<int64_t>(Setup.strBlock.size()));
}
BENCHMARK(BM_Baseline_NavigationSaveBlockMemcpy);
