// Round trip of property objects through the property-object stream:
// 100k objects of 20 properties written as object records into a main
// stream out of legacy mode, written in the file form with the string
// table, read back from it and read into the objects again. The baseline
// copies the same field bytes out of the objects and back with memcpy.

#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_postream.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

template <typename T> struct bTBenchConverter
{
    static void   ValueToText(T const &, bCString & a_strText) { a_strText.Clear(); }
    static TSBool TextToValue(bCString const &, T &) { return TSFalse; }
};

// Twelve integers, four floats and four strings.
class gCBenchRecord : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCBenchRecord, bCObjectRefBase)
public:
    TSI32    m_iHealth, m_iMana, m_iLevel, m_iStrength, m_iDexterity, m_iGold;
    TSI32    m_iFlags, m_iGroup, m_iTeam, m_iFaction, m_iReward, m_iSeed;
    TSF32    m_fSpeed, m_fScale, m_fRange, m_fWeight;
    bCString m_strName, m_strMesh, m_strMaterial, m_strScript;
};

#define TS_BENCH_PROPERTY(MEMBER, TYPE, NAME)                                                                          \
    TS_PROPERTY_MEMBER_CONV(gCBenchRecord, MEMBER, bTBenchConverter<TYPE>, NAME)

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCBenchRecord, bCObjectRefBase)
{
    TS_BENCH_PROPERTY(m_iHealth, TSI32, "Health");
    TS_BENCH_PROPERTY(m_iMana, TSI32, "Mana");
    TS_BENCH_PROPERTY(m_iLevel, TSI32, "Level");
    TS_BENCH_PROPERTY(m_iStrength, TSI32, "Strength");
    TS_BENCH_PROPERTY(m_iDexterity, TSI32, "Dexterity");
    TS_BENCH_PROPERTY(m_iGold, TSI32, "Gold");
    TS_BENCH_PROPERTY(m_iFlags, TSI32, "Flags");
    TS_BENCH_PROPERTY(m_iGroup, TSI32, "Group");
    TS_BENCH_PROPERTY(m_iTeam, TSI32, "Team");
    TS_BENCH_PROPERTY(m_iFaction, TSI32, "Faction");
    TS_BENCH_PROPERTY(m_iReward, TSI32, "Reward");
    TS_BENCH_PROPERTY(m_iSeed, TSI32, "Seed");
    TS_BENCH_PROPERTY(m_fSpeed, TSF32, "Speed");
    TS_BENCH_PROPERTY(m_fScale, TSF32, "Scale");
    TS_BENCH_PROPERTY(m_fRange, TSF32, "Range");
    TS_BENCH_PROPERTY(m_fWeight, TSF32, "Weight");
    TS_BENCH_PROPERTY(m_strName, bCString, "Name");
    TS_BENCH_PROPERTY(m_strMesh, bCString, "Mesh");
    TS_BENCH_PROPERTY(m_strMaterial, bCString, "Material");
    TS_BENCH_PROPERTY(m_strScript, bCString, "Script");
}

namespace
{
    constexpr int c_iObjectCount = 100000;
    // The strings hold 16 characters each.
    constexpr std::size_t c_FieldBytes = 12 * 4 + 4 * 4 + 4 * 16;

    std::vector<gCBenchRecord *> & GetObjects()
    {
        static std::vector<gCBenchRecord *> * s_pObjects = []
        {
            auto * pObjects = new std::vector<gCBenchRecord *>;
            for (int i = 0; i < c_iObjectCount; ++i)
            {
                auto * pObject         = static_cast<gCBenchRecord *>(gCBenchRecord::CreateObject());
                pObject->m_iHealth     = i;
                pObject->m_iGold       = i * 3;
                pObject->m_iSeed       = i ^ 0x5A5A;
                pObject->m_fSpeed      = static_cast<TSF32>(i) * 0.5f;
                pObject->m_strName     = bCString::GetFormattedString("Creature_%08d", i % 1000);
                pObject->m_strMesh     = "Creature_Wolf.msh";
                pObject->m_strMaterial = "Creature_Fur.mat";
                pObject->m_strScript   = bCString::GetFormattedString("Script_%09d", i % 50);
                pObjects->push_back(pObject);
            }
            return pObjects;
        }();
        return *s_pObjects;
    }

    void BM_POStream_RoundTrip(benchmark::State & a_State)
    {
        std::vector<gCBenchRecord *> & arrObjects = GetObjects();
        for (auto _ : a_State)
        {
            bCMemoryStream File;
            {
                bCPOStream Writer;
                bCPOStream::DisableLegacyMode();
                for (gCBenchRecord * pObject : arrObjects)
                    bCPropertyObjectTypeBase::WriteObject(Writer, pObject);
                Writer.WriteFile(File);
            }
            File.Seek(0, bEStreamSeekMode_Begin);
            bCPOStream Reader;
            if (!Reader.ReadFile(File))
            {
                a_State.SkipWithError("the file form did not read back");
                break;
            }
            for (gCBenchRecord * pObject : arrObjects)
                if (!bCPropertyObjectTypeBase::ReadObject(Reader, *pObject))
                {
                    a_State.SkipWithError("an object did not read back");
                    break;
                }
            benchmark::DoNotOptimize(Reader.GetPosition());
            a_State.counters["FileBytes"] = static_cast<double>(File.GetSize());
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iObjectCount);
        a_State.SetBytesProcessed(a_State.iterations() * c_iObjectCount * static_cast<std::int64_t>(c_FieldBytes));
    }
    BENCHMARK(BM_POStream_RoundTrip)->Unit(benchmark::kMillisecond);

    // The same field bytes: copied out of each object into one buffer and
    // back in.
    void BM_Baseline_MemcpyFieldRoundTrip(benchmark::State & a_State)
    {
        std::vector<gCBenchRecord *> & arrObjects = GetObjects();
        std::vector<unsigned char>     arrBuffer(c_FieldBytes * arrObjects.size());
        for (auto _ : a_State)
        {
            unsigned char * p = arrBuffer.data();
            for (gCBenchRecord * pObject : arrObjects)
            {
                std::memcpy(p, &pObject->m_iHealth, 12 * 4);
                std::memcpy(p + 48, &pObject->m_fSpeed, 4 * 4);
                std::memcpy(p + 64, pObject->m_strName.GetText(), 16);
                std::memcpy(p + 80, pObject->m_strMesh.GetText(), 16);
                std::memcpy(p + 96, pObject->m_strMaterial.GetText(), 16);
                std::memcpy(p + 112, pObject->m_strScript.GetText(), 16);
                p += c_FieldBytes;
            }
            benchmark::ClobberMemory();
            p = arrBuffer.data();
            for (gCBenchRecord * pObject : arrObjects)
            {
                std::memcpy(&pObject->m_iHealth, p, 12 * 4);
                std::memcpy(&pObject->m_fSpeed, p + 48, 4 * 4);
                std::memcpy(const_cast<char *>(pObject->m_strName.GetText()), p + 64, 16);
                std::memcpy(const_cast<char *>(pObject->m_strMesh.GetText()), p + 80, 16);
                std::memcpy(const_cast<char *>(pObject->m_strMaterial.GetText()), p + 96, 16);
                std::memcpy(const_cast<char *>(pObject->m_strScript.GetText()), p + 112, 16);
                p += c_FieldBytes;
            }
            benchmark::ClobberMemory();
        }
        a_State.SetItemsProcessed(a_State.iterations() * c_iObjectCount);
        a_State.SetBytesProcessed(a_State.iterations() * c_iObjectCount * static_cast<std::int64_t>(c_FieldBytes));
    }
    BENCHMARK(BM_Baseline_MemcpyFieldRoundTrip)->Unit(benchmark::kMillisecond);
} // namespace
