// Round trip of property objects through the property-object stream:
// objects of 20 properties written as object records into a main stream out
// of legacy mode, written in the file form with the string table, read back
// from it and read into the objects again; 100k objects, and 1k / 10k / 100k
// for the scaling. Two baselines:
//  - BM_Baseline_FieldByFieldRoundTrip writes the very same file bytes with
//    straight code that knows the class (each field in turn into a growing
//    vector, value strings indexed through an unordered_map, the names'
//    indices found once per file) and reads them back into the objects the
//    same way; its bytes are checked against the stream's first;
//  - BM_Baseline_MemcpyFieldRoundTrip copies only the field bytes out and
//    back with memcpy, a floor no stream form reaches.

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/ts_benchheap.h"
#include "bench/ts_benchscale.h"

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_postream.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

// A text conversion that carries nothing: a value becomes an empty string and no text is accepted.
// The round trips here move the values in binary form.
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
    // The baselines reach the twelve integers through a pointer to m_iHealth and the four floats
    // through one to m_fSpeed. Each group must therefore stay together, in this order, with
    // nothing declared in between.
    TSI32    m_iHealth, m_iMana, m_iLevel, m_iStrength, m_iDexterity, m_iGold;
    TSI32    m_iFlags, m_iGroup, m_iTeam, m_iFaction, m_iReward, m_iSeed;
    TSF32    m_fSpeed, m_fScale, m_fRange, m_fWeight;
    bCString m_strName, m_strMesh, m_strMaterial, m_strScript;
};

#define TS_BENCH_PROPERTY(MEMBER, TYPE, NAME)                                                                          \
    TS_PROPERTY_MEMBER_CONV(gCBenchRecord, MEMBER, bTBenchConverter<TYPE>, NAME)

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCBenchRecord, bCObjectRefBase)
{
    // The order of these lines has to match c_apcNames and the order of the members.
    // WriteFieldByField puts the properties out in that order, and its bytes are compared with the
    // stream's.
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
    constexpr int c_iObjectCount = 100000 / c_iSizeScale;
    // The strings hold 16 characters each.
    constexpr std::size_t c_FieldBytes = 12 * 4 + 4 * 4 + 4 * 16;

    // The objects are created once and not released, and all benchmarks share them. Each round
    // trip reads back the values it has just written, so the objects look the same to the next
    // benchmark.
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
                // The remainder limits the different strings: 1000 names and 50 scripts, next to
                // one mesh and one material. The string table thus stays small while the objects
                // grow in number, and most lookups find a string that is already there.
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

    // One round trip through the stream; false when something did not read
    // back.
    bool StreamRoundTrip(std::vector<gCBenchRecord *> const & a_arrObjects, std::size_t a_uCount,
                         bCMemoryStream & a_File)
    {
        {
            // The writer lives in its own block, so it is gone before the reading starts and the
            // reader has only the file to go by.
            bCPOStream Writer;
            // Comes before the first WriteObject, so that all records are written out of legacy
            // mode.
            bCPOStream::DisableLegacyMode();
            for (std::size_t i = 0; i < a_uCount; ++i)
                bCPropertyObjectTypeBase::WriteObject(Writer, a_arrObjects[i]);
            // Follows the last object because the file holds the string table ahead of the
            // records, and the table is complete only when all of them are written.
            Writer.WriteFile(a_File);
        }
        // Writing leaves the position at the end of the file; without the rewind ReadFile would
        // find nothing there.
        a_File.Seek(0, bEStreamSeekMode_Begin);
        bCPOStream Reader;
        if (!Reader.ReadFile(a_File))
            return false;
        // Records carry no key to an object, so they are read in the order they were written, each
        // into the object it came from.
        for (std::size_t i = 0; i < a_uCount; ++i)
            if (!bCPropertyObjectTypeBase::ReadObject(Reader, *a_arrObjects[i]))
                return false;
        return true;
    }

    void BM_POStream_RoundTrip(benchmark::State & a_State)
    {
        std::vector<gCBenchRecord *> & arrObjects = GetObjects();
        // An argument of 0 stands for all objects. Any other value takes the first so many and may
        // not exceed c_iObjectCount, since the round trip indexes the vector with it.
        std::size_t const              uCount =
            a_State.range(0) > 0 ? static_cast<std::size_t>(a_State.range(0)) : arrObjects.size();
        for (auto _ : a_State)
        {
            // A new file per iteration, so the growth of its memory is part of what is timed, as
            // it is for the vector of the field-by-field baseline.
            bCMemoryStream File;
            if (!StreamRoundTrip(arrObjects, uCount, File))
            {
                // After SkipWithError the loop has to be left by hand; the library does not end
                // the iteration itself.
                a_State.SkipWithError("an object did not read back");
                break;
            }
            a_State.counters["FileBytes"] = static_cast<double>(File.GetSize());
        }
        a_State.SetItemsProcessed(a_State.iterations() * static_cast<std::int64_t>(uCount));
        // Counts the 128 field bytes per object (48 + 16 + 64), not the larger file, so the byte
        // rates of the three round trips share one measure.
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<std::int64_t>(uCount * c_FieldBytes));
    }
    // Both sides grow blocks: they start from the one heap policy, or in a
    // fresh process the baseline's growing vector comes from mmap and pays
    // page faults on every iteration.
    BENCHMARK(BM_POStream_RoundTrip)->Arg(0)->Unit(benchmark::kMillisecond)->Setup(g_FixBenchHeap);
    // Each step has ten times the objects of the one before, so a time that grows by more than ten
    // shows a cost that is not linear.
    BENCHMARK(BM_POStream_RoundTrip)
        ->Arg(1000 / c_iSizeScale)
        ->Arg(10000 / c_iSizeScale)
        ->Arg(100000 / c_iSizeScale)
        ->Unit(benchmark::kMillisecond)
        ->Setup(g_FixBenchHeap);

    // --- the same file form, field by field -----------------------------------------

    struct bSByteWriter
    {
        std::vector<unsigned char> m_arrBytes;

        // Appends the value's bytes in the machine's own order. The type decides the width, so
        // callers name it: Put<TSU16>(1) writes two bytes, where a bare 1 would be an int and
        // write four.
        template <typename T> void Put(T a_Value)
        {
            // Kept as an offset, not a pointer, because resize may move the bytes. The copy by
            // memcpy also allows any alignment.
            std::size_t const uAt = m_arrBytes.size();
            m_arrBytes.resize(uAt + sizeof(T));
            std::memcpy(m_arrBytes.data() + uAt, &a_Value, sizeof(T));
        }
        // The source must lie outside m_arrBytes, as the insertion may move that storage.
        void PutBytes(void const * a_pBytes, std::size_t a_uCount)
        {
            unsigned char const * p = static_cast<unsigned char const *>(a_pBytes);
            m_arrBytes.insert(m_arrBytes.end(), p, p + a_uCount);
        }
        // Overwrites four bytes that are already there and appends nothing; a_uAt must come from
        // an earlier Put<TSU32>.
        void PatchU32(std::size_t a_uAt, TSU32 a_u32Value) { std::memcpy(m_arrBytes.data() + a_uAt, &a_u32Value, 4); }
    };

    struct bSStringTable
    {
        // Views into the callers' strings, not copies. Every string passed to Index has to stay
        // alive and unchanged until the table has been written to the file.
        std::vector<std::string_view>                       m_arrStrings;
        std::unordered_map<std::string_view, std::uint16_t> m_mapIndices;

        // Gives a string the number of its first appearance. The class name comes first and gets
        // 0, then "Health" 1, "long" 2 and "Mana" 3; the next "long" finds 2 again. Indices are 16
        // bits wide, so the table may hold 65536 strings; 1000 or more of these objects need 1076.
        std::uint16_t Index(bCString const & a_strText)
        {
            std::string_view const strView(a_strText.GetText(), static_cast<std::size_t>(a_strText.GetLength()));
            // One call does both search and insertion: emplace leaves an existing entry alone and
            // reports through second whether the string is new. The current size is the index the
            // string gets if it is.
            auto Result = m_mapIndices.emplace(strView, static_cast<std::uint16_t>(m_arrStrings.size()));
            if (Result.second)
                m_arrStrings.push_back(strView);
            return Result.first->second;
        }
    };

    // Positions 0 to 11 are the integers, 12 to 15 the floats and 16 to 19 the strings; the tests
    // for p < 12 and p < 16 in the writer and the reader depend on this split.
    constexpr char const * c_apcNames[20] = {"Health", "Mana",   "Level",   "Strength", "Dexterity", "Gold",  "Flags",
                                             "Group",  "Team",   "Faction", "Reward",   "Seed",      "Speed", "Scale",
                                             "Range",  "Weight", "Name",    "Mesh",     "Material",  "Script"};

    // The file form of the objects, written field by field.
    void WriteFieldByField(std::vector<gCBenchRecord *> const & a_arrObjects, std::size_t a_uCount,
                           std::vector<unsigned char> & a_arrFile)
    {
        // Static, so the type and class names are built once and their text outlasts each call's
        // table.
        static bCString const s_strClass("gCBenchRecord"), s_strLong("long"), s_strFloat("float"),
            s_strString("bCString");
        // Holds the text that the table's views of the property names point to, and is declared
        // ahead of the table so that it outlives it.
        bCString      arrNames[20];
        bSStringTable Table;
        bSByteWriter  Body;
        std::uint16_t u16Class = 0;
        std::uint16_t au16Names[20], au16Types[20];
        for (std::size_t i = 0; i < a_uCount; ++i)
        {
            gCBenchRecord const & Object = *a_arrObjects[i];
            // The fixed numbers of a record repeat what the stream writes. The byte comparison in
            // BM_Baseline_FieldByFieldRoundTrip holds them to it, so a change in the stream's form
            // has to be followed here.
            Body.Put<TSU16>(1);
            Body.Put<TSU8>(1);
            // Class, property and type names are looked up for the first object only, and the
            // later ones reuse the numbers. This must happen right here and not ahead of the loop,
            // because the order of first appearance sets the indices and with them the bytes.
            if (i == 0)
                u16Class = Table.Index(s_strClass);
            Body.Put<TSU16>(u16Class);
            Body.Put<TSU16>(1);
            Body.Put<TSU8>(0);
            Body.Put<TSU16>(1);
            Body.Put<TSU16>(201);
            // Remembers where the record's length goes; the 0 written next is a placeholder until
            // the record is complete.
            std::size_t const uDataSize = Body.m_arrBytes.size();
            Body.Put<TSU32>(0);
            Body.Put<TSU16>(201);
            Body.Put<TSU32>(20);
            TSI32 const *    piInts       = &Object.m_iHealth;
            TSF32 const *    pfFloats     = &Object.m_fSpeed;
            bCString const * apStrings[4] = {&Object.m_strName, &Object.m_strMesh, &Object.m_strMaterial,
                                             &Object.m_strScript};
            for (int p = 0; p < 20; ++p)
            {
                if (i == 0)
                {
                    arrNames[p]  = c_apcNames[p];
                    au16Names[p] = Table.Index(arrNames[p]);
                    // Looked up straight after the property's name, so a type's first appearance
                    // falls between two names, as in the stream's table.
                    au16Types[p] = Table.Index(p < 12 ? s_strLong : p < 16 ? s_strFloat : s_strString);
                }
                Body.Put<TSU16>(au16Names[p]);
                Body.Put<TSU16>(au16Types[p]);
                Body.Put<TSU16>(30);
                if (p < 12)
                {
                    // Each value is preceded by its size in bytes: 4 for an integer or a float.
                    Body.Put<TSU32>(4);
                    Body.Put<TSI32>(piInts[p]);
                }
                else if (p < 16)
                {
                    Body.Put<TSU32>(4);
                    Body.Put<TSF32>(pfFloats[p - 12]);
                }
                else
                {
                    // A string takes only 2 bytes here, the index of its text in the table, so a
                    // text shared by many objects is stored once.
                    Body.Put<TSU32>(2);
                    Body.Put<TSU16>(Table.Index(*apStrings[p - 16]));
                }
            }
            Body.Put<TSU16>(1);
            // The length leaves out its own four bytes. It covers 2 + 4 for the head of the
            // property list, 20 * 10 for the property heads, 16 * 4 + 4 * 2 for the values and 2
            // for the end: 280. With the 16 bytes up to and including the length, a record takes
            // 296.
            Body.PatchU32(uDataSize, static_cast<TSU32>(Body.m_arrBytes.size() - uDataSize - 4));
        }
        // The table stands ahead of the records in the file but is known only after them, so the
        // records went into a buffer of their own and are appended now.
        bSByteWriter File;
        File.Put<TSU16>(1);
        File.Put<TSU8>(1);
        File.Put<TSU32>(static_cast<TSU32>(Table.m_arrStrings.size()));
        for (std::string_view const strText : Table.m_arrStrings)
        {
            // Strings are stored with a 16-bit length and no terminator, so none may be longer
            // than 65535 characters.
            File.Put<TSU16>(static_cast<TSU16>(strText.size()));
            File.PutBytes(strText.data(), strText.size());
        }
        File.Put<TSU32>(static_cast<TSU32>(Body.m_arrBytes.size()));
        File.PutBytes(Body.m_arrBytes.data(), Body.m_arrBytes.size());
        // Hands the bytes over without copying them; what a_arrFile held before is freed along
        // with File.
        a_arrFile.swap(File.m_arrBytes);
    }

    struct bSByteReader
    {
        unsigned char const * m_p;
        unsigned char const * m_pEnd;

        // When fewer bytes are left than the type needs, the result is zero and the position still
        // moves on. An overrun thus leaves m_p beyond m_pEnd, which ReadFieldByField tests at its
        // end instead of after every field.
        template <typename T> T Get()
        {
            T Value{};
            if (m_pEnd - m_p >= static_cast<std::ptrdiff_t>(sizeof(T)))
                std::memcpy(&Value, m_p, sizeof(T));
            m_p += sizeof(T);
            return Value;
        }
    };

    // Reads the file form back into the objects; false on any surprise.
    bool ReadFieldByField(std::vector<unsigned char> const &   a_arrFile,
                          std::vector<gCBenchRecord *> const & a_arrObjects, std::size_t a_uCount)
    {
        bSByteReader In{a_arrFile.data(), a_arrFile.data() + a_arrFile.size()};
        if (In.Get<TSU16>() != 1)
            return false;
        // Results that are not used still have to be fetched, as each call moves the position past
        // its field.
        In.Get<TSU8>();
        TSU32 const           u32Strings = In.Get<TSU32>();
        std::vector<bCString> arrStrings(u32Strings);
        // Stops at the first overrun, so a wrong count does not keep the loop running to its end.
        for (TSU32 i = 0; i < u32Strings && In.m_p <= In.m_pEnd; ++i)
        {
            TSU16 const u16Length = In.Get<TSU16>();
            arrStrings[i]         = bCString(reinterpret_cast<char const *>(In.m_p), u16Length);
            In.m_p += u16Length;
        }
        // The size of all records together is passed over; a_uCount tells how many to read.
        In.Get<TSU32>();
        for (std::size_t i = 0; i < a_uCount; ++i)
        {
            gCBenchRecord & Object = *a_arrObjects[i];
            In.Get<TSU16>();
            // The operators evaluate from left to right, so the one-byte field is read before the
            // class index that follows it.
            if (In.Get<TSU8>() != 1 || arrStrings[In.Get<TSU16>()] != "gCBenchRecord")
                return false;
            In.Get<TSU16>();
            In.Get<TSU8>();
            In.Get<TSU16>();
            In.Get<TSU16>();
            In.Get<TSU32>();
            In.Get<TSU16>();
            // The property count is checked because the loop below relies on exactly twenty, in
            // the order of the members.
            if (In.Get<TSU32>() != 20)
                return false;
            TSI32 *    piInts       = &Object.m_iHealth;
            TSF32 *    pfFloats     = &Object.m_fSpeed;
            bCString * apStrings[4] = {&Object.m_strName, &Object.m_strMesh, &Object.m_strMaterial,
                                       &Object.m_strScript};
            for (int p = 0; p < 20; ++p)
            {
                // Name, type, a fixed number and size, 10 bytes in all, are skipped. The value's
                // place follows from p alone, which spares this baseline the search by name.
                In.Get<TSU16>();
                In.Get<TSU16>();
                In.Get<TSU16>();
                In.Get<TSU32>();
                if (p < 12)
                    piInts[p] = In.Get<TSI32>();
                else if (p < 16)
                    pfFloats[p - 12] = In.Get<TSF32>();
                else
                {
                    // The index is checked against the table before it is used, and the text is
                    // then assigned to the member.
                    TSU16 const u16Index = In.Get<TSU16>();
                    if (u16Index >= arrStrings.size())
                        return false;
                    *apStrings[p - 16] = arrStrings[u16Index];
                }
            }
            In.Get<TSU16>();
        }
        // Catches input that ended early at any point of the last records, where the values read
        // would be zeros.
        return In.m_p <= In.m_pEnd;
    }

    void BM_Baseline_FieldByFieldRoundTrip(benchmark::State & a_State)
    {
        std::vector<gCBenchRecord *> & arrObjects = GetObjects();
        std::size_t const              uCount =
            a_State.range(0) > 0 ? static_cast<std::size_t>(a_State.range(0)) : arrObjects.size();
        // The same bytes as the stream writes, or the comparison means nothing.
        {
            // This check runs once per call, ahead of the timed loop. It writes the same objects
            // through both paths, with the stream's file as the reference.
            bCMemoryStream File;
            StreamRoundTrip(arrObjects, uCount, File);
            std::vector<unsigned char> arrFile;
            WriteFieldByField(arrObjects, uCount, arrFile);
            // The round trip has read the file to its end, so it has to be rewound before its
            // bytes are fetched.
            File.Seek(0, bEStreamSeekMode_Begin);
            // The sizes are compared first, so memcmp runs only when both sides have the same
            // number of bytes.
            if (static_cast<std::size_t>(File.GetSize()) != arrFile.size() ||
                std::memcmp(File.GetBuffer(static_cast<TSU32>(arrFile.size())), arrFile.data(), arrFile.size()) != 0)
            {
                a_State.SkipWithError("the field-by-field bytes differ from the stream's");
                return;
            }
        }
        for (auto _ : a_State)
        {
            // Starts empty in each iteration, so building up the file's bytes is timed just as in
            // the stream's benchmark.
            std::vector<unsigned char> arrFile;
            WriteFieldByField(arrObjects, uCount, arrFile);
            if (!ReadFieldByField(arrFile, arrObjects, uCount))
            {
                a_State.SkipWithError("the objects did not read back");
                break;
            }
            benchmark::DoNotOptimize(arrFile.data());
        }
        a_State.SetItemsProcessed(a_State.iterations() * static_cast<std::int64_t>(uCount));
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<std::int64_t>(uCount * c_FieldBytes));
    }
    BENCHMARK(BM_Baseline_FieldByFieldRoundTrip)->Arg(0)->Unit(benchmark::kMillisecond)->Setup(g_FixBenchHeap);
    BENCHMARK(BM_Baseline_FieldByFieldRoundTrip)
        ->Arg(1000 / c_iSizeScale)
        ->Arg(10000 / c_iSizeScale)
        ->Arg(100000 / c_iSizeScale)
        ->Unit(benchmark::kMillisecond)
        ->Setup(g_FixBenchHeap);

    // The same field bytes: copied out of each object into one buffer and
    // back in.
    void BM_Baseline_MemcpyFieldRoundTrip(benchmark::State & a_State)
    {
        std::vector<gCBenchRecord *> & arrObjects = GetObjects();
        // Allocated once before the loop, so this floor contains no allocation and no growth.
        std::vector<unsigned char>     arrBuffer(c_FieldBytes * arrObjects.size());
        for (auto _ : a_State)
        {
            // Each object takes 128 bytes: integers at 0, floats at 48 and the first 16 bytes of
            // the four strings at 64, 80, 96 and 112. The way back has to use the same offsets.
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
            // Makes the compiler assume that buffer and objects may have changed. Otherwise it
            // could see that the second loop only puts back what the first one took, and leave it
            // out.
            benchmark::ClobberMemory();
            p = arrBuffer.data();
            for (gCBenchRecord * pObject : arrObjects)
            {
                std::memcpy(&pObject->m_iHealth, p, 12 * 4);
                std::memcpy(&pObject->m_fSpeed, p + 48, 4 * 4);
                // GetText gives a constant pointer, hence the cast. The bytes going in are the
                // ones taken out above, so the text stays the same and the string's length needs
                // no update.
                std::memcpy(const_cast<char *>(pObject->m_strName.GetText()), p + 64, 16);
                std::memcpy(const_cast<char *>(pObject->m_strMesh.GetText()), p + 80, 16);
                std::memcpy(const_cast<char *>(pObject->m_strMaterial.GetText()), p + 96, 16);
                std::memcpy(const_cast<char *>(pObject->m_strScript.GetText()), p + 112, 16);
                p += c_FieldBytes;
            }
            benchmark::ClobberMemory();
        }
        // This benchmark takes no argument and runs over all objects, so it compares with the
        // Arg(0) runs of the other two.
        a_State.SetItemsProcessed(a_State.iterations() * c_iObjectCount);
        a_State.SetBytesProcessed(a_State.iterations() * c_iObjectCount * static_cast<std::int64_t>(c_FieldBytes));
    }
    BENCHMARK(BM_Baseline_MemcpyFieldRoundTrip)->Unit(benchmark::kMillisecond)->Setup(g_FixBenchHeap);
} // namespace
