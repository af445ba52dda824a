// Entities: the lookup of a property set by type and by class name, the
// entity stream, and attaching children; each against its plain baseline.

#include <benchmark/benchmark.h>

#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bench/engine/ts_benchstreamcopy.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "winframe/ts_memorystream.h"

// Four kinds of set, each with a number and a text.
class gCBenchMesh_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCBenchMesh_PS, eCEntityPropertySet, eEPropertySetType_Mesh)
public:
    TSI32    m_iCount = 0;
    bCString m_strName;
};
// The three further sets derive from the mesh set and inherit its number and text, which lets
// NewEntity fill any of the four through one gCBenchMesh_PS pointer.
class gCBenchNpc_PS : public gCBenchMesh_PS
{
    TS_DECLARE_PROPERTYSET(gCBenchNpc_PS, gCBenchMesh_PS, eEPropertySetType_NPC)
};
class gCBenchItem_PS : public gCBenchMesh_PS
{
    TS_DECLARE_PROPERTYSET(gCBenchItem_PS, gCBenchMesh_PS, eEPropertySetType_Item)
};
class gCBenchParty_PS : public gCBenchMesh_PS
{
    TS_DECLARE_PROPERTYSET(gCBenchParty_PS, gCBenchMesh_PS, eEPropertySetType_Party)
};

// Both members are registered at the base class; the derived sets add no members of their own and
// so use the plain macro below.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCBenchMesh_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(gCBenchMesh_PS, m_iCount, "Count");
    TS_PROPERTY_MEMBER(gCBenchMesh_PS, m_strName, "Name");
}
TS_IMPLEMENT_PROPERTYOBJECT(gCBenchNpc_PS, gCBenchMesh_PS)
TS_IMPLEMENT_PROPERTYOBJECT(gCBenchItem_PS, gCBenchMesh_PS)
TS_IMPLEMENT_PROPERTYOBJECT(gCBenchParty_PS, gCBenchMesh_PS)

namespace
{
    // The public constructor lets the benches make entities with plain new, both filled ones in
    // NewEntity and empty ones to read into.
    class eCBenchEntity : public eCEntity
    {
    public:
        eCBenchEntity() = default;
    };

    // Runs parallel to g_arrClasses: index i must mean the same kind in both. The benches pick an
    // entry with i & 3, which fits a length of exactly four.
    eEPropertySetType const g_arrTypes[4]   = {eEPropertySetType_Mesh, eEPropertySetType_NPC, eEPropertySetType_Item,
                                               eEPropertySetType_Party};
    char const * const      g_arrClasses[4] = {"gCBenchMesh_PS", "gCBenchNpc_PS", "gCBenchItem_PS", "gCBenchParty_PS"};

    // Returns an entity with one set of each kind, the seed as the number in all four. The caller
    // owns one reference and gives it back with ReleaseReference.
    eCBenchEntity * NewEntity(TSI32 a_iSeed)
    {
        eCBenchEntity * pEntity = new eCBenchEntity;
        for (char const * pcClass : g_arrClasses)
        {
            // The cast holds for gCBenchMesh_PS and classes derived from it, so a name added to
            // g_arrClasses must be one of these and registered under that spelling.
            auto * pSet     = static_cast<gCBenchMesh_PS *>(bCPropertyObjectTypeBase::QueryNewObject(pcClass));
            pSet->m_iCount  = a_iSeed;
            pSet->m_strName = "a property set";
            pEntity->AddPropertySet(pSet);
            // Gives up the reference from creation, after the set was added; from here the entity
            // is what keeps the set.
            pSet->ReleaseReference();
        }
        return pEntity;
    }

    // Debug (sanitizer) trees run a tenth of the work.
#ifdef NDEBUG
    constexpr TSI32 g_iScale = 1;
#else
    // A divisor: 10 leaves 1,000,000 lookups by type, 100,000 by name and 2,000 stream entities.
    // The number of attached children is not scaled.
    constexpr TSI32 g_iScale = 10;
#endif

    constexpr TSI32 g_iLookups = 10000000 / g_iScale;

    // --- lookup by type --------------------------------------------------------------------

    void BM_Entity_GetPropertySetByType(benchmark::State & a_State)
    {
        eCBenchEntity * pEntity = NewEntity(1);
        for (auto _ : a_State)
            for (TSI32 i = 0; i < g_iLookups; ++i)
                benchmark::DoNotOptimize(pEntity->GetPropertySet(g_arrTypes[i & 3]));
        // Counts single lookups rather than passes of the inner loop, so the reported rate
        // compares directly with the baseline's.
        a_State.SetItemsProcessed(a_State.iterations() * g_iLookups);
        pEntity->ReleaseReference();
    }
    BENCHMARK(BM_Entity_GetPropertySetByType)->Unit(benchmark::kMillisecond);

    // The array walked from the front, asking each set its type.
    void BM_Baseline_LinearScanByType(benchmark::State & a_State)
    {
        eCBenchEntity *                    pEntity = NewEntity(1);
        // Holds borrowed pointers, collected before timing; the entity has to stay alive until the
        // timed loop is over.
        std::vector<eCEntityPropertySet *> arrSets;
        for (TSI32 i = 0; i < pEntity->GetPropertySetCount(); ++i)
            arrSets.push_back(pEntity->GetPropertySetAt(i));
        for (auto _ : a_State)
            for (TSI32 i = 0; i < g_iLookups; ++i)
            {
                // With the sets in the order of g_arrTypes, the four wanted types take 1, 2, 3 and
                // 4 comparisons, 2.5 on average. A type that is not there would leave the pointer
                // null.
                eCEntityPropertySet * pFound = nullptr;
                for (eCEntityPropertySet * pSet : arrSets)
                    if (pSet->GetPropertySetType() == g_arrTypes[i & 3])
                    {
                        pFound = pSet;
                        break;
                    }
                benchmark::DoNotOptimize(pFound);
            }
        a_State.SetItemsProcessed(a_State.iterations() * g_iLookups);
        pEntity->ReleaseReference();
    }
    BENCHMARK(BM_Baseline_LinearScanByType)->Unit(benchmark::kMillisecond);

    // --- lookup by class name --------------------------------------------------------------

    constexpr TSI32 g_iNameLookups = 1000000 / g_iScale;

    void BM_Entity_GetPropertySetByClassName(benchmark::State & a_State)
    {
        eCBenchEntity * pEntity     = NewEntity(1);
        // The strings are built before the timed loop, so that the lookup is measured without the
        // cost of making a bCString from a literal.
        bCString const  arrNames[4] = {bCString(g_arrClasses[0]), bCString(g_arrClasses[1]), bCString(g_arrClasses[2]),
                                       bCString(g_arrClasses[3])};
        for (auto _ : a_State)
            for (TSI32 i = 0; i < g_iNameLookups; ++i)
                benchmark::DoNotOptimize(pEntity->GetPropertySet(arrNames[i & 3]));
        a_State.SetItemsProcessed(a_State.iterations() * g_iNameLookups);
        pEntity->ReleaseReference();
    }
    BENCHMARK(BM_Entity_GetPropertySetByClassName)->Unit(benchmark::kMillisecond);

    // Repeats the lookup by type with the smaller count of the name benches, so that the times per
    // iteration stand side by side without conversion.
    void BM_Baseline_GetPropertySetByTypeForNames(benchmark::State & a_State)
    {
        eCBenchEntity * pEntity = NewEntity(1);
        for (auto _ : a_State)
            for (TSI32 i = 0; i < g_iNameLookups; ++i)
                benchmark::DoNotOptimize(pEntity->GetPropertySet(g_arrTypes[i & 3]));
        a_State.SetItemsProcessed(a_State.iterations() * g_iNameLookups);
        pEntity->ReleaseReference();
    }
    BENCHMARK(BM_Baseline_GetPropertySetByTypeForNames)->Unit(benchmark::kMillisecond);

    // For comparison: the lookup as it would be without the type cache, an
    // instance of the named class made and released per call.
    void BM_Reference_ClassNameByTemporaryInstance(benchmark::State & a_State)
    {
        eCBenchEntity * pEntity = NewEntity(1);
        for (auto _ : a_State)
            for (TSI32 i = 0; i < g_iNameLookups; ++i)
            {
                bCObjectBase *          pProbe  = bCPropertyObjectTypeBase::QueryNewObject(g_arrClasses[i & 3]);
                // The type is copied out before the probe is released, because the probe must not
                // be touched after its reference is gone.
                eEPropertySetType const enuType = static_cast<eCEntityPropertySet *>(pProbe)->GetPropertySetType();
                pProbe->ReleaseReference();
                benchmark::DoNotOptimize(pEntity->GetPropertySet(enuType));
            }
        a_State.SetItemsProcessed(a_State.iterations() * g_iNameLookups);
        pEntity->ReleaseReference();
    }
    BENCHMARK(BM_Reference_ClassNameByTemporaryInstance)->Unit(benchmark::kMillisecond);

    // --- the entity stream -----------------------------------------------------------------

    constexpr TSI32 g_iStreamEntities = 20000 / g_iScale;

    // Writes the entities into a new archive file (with its string table)
    // over the memory stream, which must be empty; false when the archive was
    // not written whole.
    bool WriteArchive(CFXMemoryStream & a_Stream, std::vector<eCBenchEntity *> const & a_arrEntities)
    {
        // The writer lives for this one call, while the bytes stay in the caller's stream and can
        // be opened for reading afterwards.
        eCArchiveFile Writer;
        if (!Writer.OpenFromStream(a_Stream, bEArchiveFileAccessMode_Write))
            return false;
        for (eCBenchEntity * pEntity : a_arrEntities)
            pEntity->OnWrite(Writer);
        // Closing is part of writing the archive, so its result becomes the result of the whole
        // function.
        return Writer.Close();
    }

    // Makes the entities once and writes them twice, to learn the archive's size and the plain
    // size. The archive's size later sets the reserve, the byte rate and the length of the memory
    // stream baseline.
    struct SStreamScene
    {
        SStreamScene()
        {
            // The index is the seed, so the numbers differ from entity to entity while the text
            // stays the same.
            for (TSI32 i = 0; i < g_iStreamEntities; ++i)
                arrEntities.push_back(NewEntity(i));
            CFXMemoryStream Archive;
            WriteArchive(Archive, arrEntities);
            u32Bytes = Archive.GetSize();
            // The same OnWrite calls without an archive around them; set against u32Bytes, this
            // shows what the archive format changes in size.
            bCMemoryStream Plain;
            for (eCBenchEntity * pEntity : arrEntities)
                pEntity->OnWrite(Plain);
            u32PlainBytes = static_cast<TSU32>(Plain.GetSize());
        }
        ~SStreamScene()
        {
            for (eCBenchEntity * pEntity : arrEntities)
                pEntity->ReleaseReference();
        }
        // Owns one reference to each entity, given back in the destructor.
        std::vector<eCBenchEntity *> arrEntities;
        TSU32                        u32Bytes      = 0; // the whole archive file
        TSU32                        u32PlainBytes = 0; // the same entities in a plain memory stream
    };

    // Built on the first call and shared by the stream bench and its baseline, also when the
    // library calls them repeatedly. Both call it ahead of their timed loops, so building is not
    // measured.
    SStreamScene & StreamScene()
    {
        static SStreamScene s_Scene;
        return s_Scene;
    }

    // 20,000 entities of four sets each written into an archive file over
    // memory (header, string table in the trailer), then the archive opened
    // again and read back into 20,000 entities.
    void BM_EntityStream_WriteRead20000(benchmark::State & a_State)
    {
        SStreamScene &               Scene = StreamScene();
        std::vector<eCBenchEntity *> arrRead;
        // The targets are made once and reused: the first iteration reads into empty entities,
        // later ones into entities that were read into before.
        for (TSI32 i = 0; i < g_iStreamEntities; ++i)
            arrRead.push_back(new eCBenchEntity);
        for (auto _ : a_State)
        {
            CFXMemoryStream Stream;
            // Asks for the known archive size up front, to keep regrowth of the buffer out of the
            // measurement.
            Stream.Reserve(Scene.u32Bytes);
            if (!WriteArchive(Stream, Scene.arrEntities))
                a_State.SkipWithError("the archive was not written");
            eCArchiveFile Reader;
            // An archive that opens in legacy mode counts as a failure too, since the bench is
            // meant to measure the current format.
            if (!Reader.OpenFromStream(Stream, bEArchiveFileAccessMode_Read) || Reader.IsInLegacyMode())
                a_State.SkipWithError("the archive did not open");
            // The entities lie one after another in the stream, so they are read in the order and
            // number in which they were written.
            for (eCBenchEntity * pEntity : arrRead)
                if (!pEntity->OnRead(Reader))
                    a_State.SkipWithError("an entity did not read back");
        }
        // Doubled because each iteration moves the archive's bytes twice, once writing and once
        // reading; widened to 64 bits before multiplying.
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<TSI64>(Scene.u32Bytes) * 2);
        a_State.counters["archive_bytes"] = Scene.u32Bytes;
        a_State.counters["plain_bytes"]   = Scene.u32PlainBytes;
        for (eCBenchEntity * pEntity : arrRead)
            pEntity->ReleaseReference();
    }
    BENCHMARK(BM_EntityStream_WriteRead20000)->Unit(benchmark::kMillisecond);

    // As many bytes as the archive file holds written into a memory stream
    // as 32-bit values, then read back.
    void BM_Baseline_MemoryStreamWriteRead(benchmark::State & a_State)
    {
        // Whole 32-bit values only: an archive of 1,003 bytes would give 250 values, leaving out
        // the last 3 bytes.
        TSU32 const u32Values = StreamScene().u32Bytes / 4;
        for (auto _ : a_State)
            benchmark::DoNotOptimize(g_CopyThroughMemoryStream(u32Values));
        // Eight bytes a value, four written and four read, which matches the doubled size in the
        // archive bench.
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<TSI64>(u32Values) * 8);
    }
    BENCHMARK(BM_Baseline_MemoryStreamWriteRead)->Unit(benchmark::kMillisecond);

    // --- attaching children ----------------------------------------------------------------

    constexpr TSI32 g_iChildren = 10000;

    class eCBenchNode : public eCNode
    {
    };

    void BM_Node_Attach10000Children(benchmark::State & a_State)
    {
        // The children are made once, and the bench's own reference carries them from one parent
        // to the next.
        std::vector<eCNode *> arrChildren;
        for (TSI32 i = 0; i < g_iChildren; ++i)
            arrChildren.push_back(new eCBenchNode);
        for (auto _ : a_State)
        {
            // A new parent each iteration, so that attaching starts from an empty list. Making the
            // parent is inside the timed part, releasing it is not.
            eCNode * pParent = new eCBenchNode;
            for (eCNode * pChild : arrChildren)
                pParent->AttachChild(pChild);
            a_State.PauseTiming();
            // Detached children keep the bench's reference.
            pParent->ReleaseReference();
            // By now the children have no parent again, as the next round of AttachChild needs
            // them.
            a_State.ResumeTiming();
        }
        for (eCNode * pChild : arrChildren)
            pChild->ReleaseReference();
        a_State.SetItemsProcessed(a_State.iterations() * g_iChildren);
    }
    BENCHMARK(BM_Node_Attach10000Children)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_VectorPushBack10000(benchmark::State & a_State)
    {
        std::vector<eCNode *> arrChildren;
        for (TSI32 i = 0; i < g_iChildren; ++i)
            arrChildren.push_back(new eCBenchNode);
        for (auto _ : a_State)
        {
            // Starts empty and without a reserve, so the growth of the list up to 10,000 entries
            // is part of the time.
            std::vector<eCNode *> arrList;
            for (eCNode * pChild : arrChildren)
                arrList.push_back(pChild);
            benchmark::DoNotOptimize(arrList.data());
        }
        for (eCNode * pChild : arrChildren)
            pChild->ReleaseReference();
        a_State.SetItemsProcessed(a_State.iterations() * g_iChildren);
    }
    BENCHMARK(BM_Baseline_VectorPushBack10000)->Unit(benchmark::kMicrosecond);
} // namespace
