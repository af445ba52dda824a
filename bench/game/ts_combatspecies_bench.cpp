// The combat species: a move found by name, the compiled library read and a
// raw species read.
//
// BM_CombatSpecies_GetMoveByName200: GetMove(name) of every move of a species
// of 200 moves, each asked in another letter case than it is named. Baseline:
// a linear strcasecmp over a std::vector<std::string> of the same names.
//
// BM_CombatSpecies_LoadBinary50: 50 compiled species (10 styles, 60 moves and
// 4 fight AIs each) read one after another with gCCombatSpecies::LoadBinary
// from one memory stream. Baseline: memcpy of the same bytes.
//
// BM_CombatSpecies_Deserialize200: a raw species of 200 move elements, half of
// them naming the element before them as Template, parsed by the XML parser
// and read into a new species. Baseline: raw expat parsing the same text with
// empty handlers.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include <expat.h>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bench/ts_benchscale.h"
#include "game/combat/ts_combatai.h"
#include "game/combat/ts_combatmove.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatstyle.h"

namespace
{
    // Each measured species operation stands beside a baseline fed from the same source:
    // CombatMoveName and CombatAskedName for the look-up, CombatLibrary for the compiled bytes and
    // CombatRawSpecies for the text. The last two build their data once, on first use, and keep it
    // for the process, so the pair that shares it works on identical bytes and the building stays
    // outside the timed loops. The measured loops count the moves they get and report an error
    // when some are missing.
    constexpr int s_iLookUpMoves = 200;
    // The scale is capped at 5, so the library never shrinks below 10 species: a scale of 1 gives
    // 50, 2 gives 25 and 10 gives 10.
    constexpr int s_iLibrary     = 50 / (c_iSizeScale > 5 ? 5 : c_iSizeScale);
    constexpr int s_iRawMoves    = 200;

    // Makes an object, names it and hands it to the species through the Add method that fits T,
    // chosen at compile time; a T that is neither style nor move goes to AddFightAI. The creation
    // reference is released here, so the returned pointer is borrowed and good only while the
    // species holds the object.
    template <typename T> T * CombatBenchAdd(gCCombatSpecies & a_Species, bCString const & a_strName)
    {
        T * pObject = static_cast<T *>(T::CreateObject());
        pObject->SetName(a_strName);
        if constexpr (std::is_base_of_v<gCCombatStyle, T>)
            a_Species.AddStyle(pObject);
        else if constexpr (std::is_base_of_v<gCCombatMove, T>)
            a_Species.AddMove(pObject);
        else
            a_Species.AddFightAI(pObject);
        pObject->ReleaseReference();
        return pObject;
    }

    std::string CombatMoveName(int a_iIndex)
    {
        return "Human_Move_" + std::to_string(a_iIndex);
    }

    // The name as asked: every letter case turned over.
    std::string CombatAskedName(int a_iIndex)
    {
        std::string strName = CombatMoveName(a_iIndex);
        // Human_Move_7 becomes hUMAN_mOVE_7: 32 is the distance between the two cases in ASCII,
        // and digits and underscores stay. An exact comparison would thus find no move.
        for (char & c : strName)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : (c >= 'A' && c <= 'Z' ? c + 32 : c));
        return strName;
    }

    void BM_CombatSpecies_GetMoveByName200(benchmark::State & a_State)
    {
        auto * pSpecies = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
        for (int i = 0; i < s_iLookUpMoves; ++i)
            CombatBenchAdd<gCCombatMove>(*pSpecies, bCString(CombatMoveName(i).c_str()));
        // Built before the loop, so that making the strings is not part of the measured time.
        std::vector<bCString> arrAsked;
        for (int i = 0; i < s_iLookUpMoves; ++i)
            arrAsked.emplace_back(CombatAskedName(i).c_str());
        for (auto _ : a_State)
        {
            int iFound = 0;
            for (bCString const & strName : arrAsked)
                iFound += pSpecies->GetMove(strName) ? 1 : 0;
            if (iFound != s_iLookUpMoves)
                a_State.SkipWithError("a move was not found");
            benchmark::DoNotOptimize(iFound);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iLookUpMoves);
        pSpecies->ReleaseReference();
    }
    BENCHMARK(BM_CombatSpecies_GetMoveByName200)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_StrcasecmpMoveNames200(benchmark::State & a_State)
    {
        std::vector<std::string> arrNames;
        std::vector<std::string> arrAsked;
        for (int i = 0; i < s_iLookUpMoves; ++i)
        {
            arrNames.push_back(CombatMoveName(i));
            arrAsked.push_back(CombatAskedName(i));
        }
        for (auto _ : a_State)
        {
            int iFound = 0;
            // The move asked for at index i is met after i + 1 comparisons, which makes 200 * 201
            // / 2 = 20,100 comparisons in an iteration.
            for (std::string const & strName : arrAsked)
                for (std::string const & strMove : arrNames)
                    if (::strcasecmp(strMove.c_str(), strName.c_str()) == 0)
                    {
                        ++iFound;
                        break;
                    }
            if (iFound != s_iLookUpMoves)
                a_State.SkipWithError("a move was not found");
            benchmark::DoNotOptimize(iFound);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iLookUpMoves);
    }
    BENCHMARK(BM_Baseline_StrcasecmpMoveNames200)->Unit(benchmark::kMicrosecond);

    // The species are written one behind the other with nothing added between them, so they must
    // be read in order, and each read must end exactly where the next species begins.
    std::string const & CombatLibrary()
    {
        static std::string const s_strBytes = []
        {
            bCMemoryStream Stream;
            for (int i = 0; i < s_iLibrary; ++i)
            {
                auto * pSpecies = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
                pSpecies->SetFileTitleA(bCString::GetFormattedString("Species_%02d", i));
                for (int j = 0; j < 10; ++j)
                {
                    auto * pStyle =
                        CombatBenchAdd<gCCombatStyleMelee>(*pSpecies, bCString::GetFormattedString("Style_%02d", j));
                    pStyle->AccessWeaponConfigs().Add(gCCombatStyleWeaponConfig());
                    // Refers by name to a move that the species gets only in the next loop.
                    pStyle->SetAttack(bCString("Move_00"));
                }
                for (int j = 0; j < 60; ++j)
                    CombatBenchAdd<gCCombatMove>(*pSpecies, bCString::GetFormattedString("Move_%02d", j));
                for (int j = 0; j < 4; ++j)
                    CombatBenchAdd<gCCombatAI>(*pSpecies, bCString::GetFormattedString("AI_%02d", j));
                bCAccessorPropertyObject(static_cast<bCObjectBase *>(pSpecies)).Write(Stream);
                pSpecies->ReleaseReference();
            }
            TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
            // Writing leaves the stream at its end, so it goes back to the start before the bytes
            // are fetched. They are copied into the string with their length given, because binary
            // data may hold zeros, and before the stream is destroyed.
            Stream.Seek(0, bEStreamSeekMode_Begin);
            TSU8 const * pBytes = Stream.GetBuffer(u32Size);
            return std::string(reinterpret_cast<char const *>(pBytes), u32Size);
        }();
        return s_strBytes;
    }

    void BM_CombatSpecies_LoadBinary50(benchmark::State & a_State)
    {
        std::string const & strBytes = CombatLibrary();
        bCMemoryStream      Stream;
        Stream.Write(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        for (auto _ : a_State)
        {
            Stream.Seek(0, bEStreamSeekMode_Begin);
            int iMoves = 0;
            for (int i = 0; i < s_iLibrary; ++i)
            {
                gCCombatSpecies * pSpecies = gCCombatSpecies::LoadBinary(Stream);
                // A species that fails to read is passed over here and shows in the sum: a full
                // library of 50 must give 60 * 50 = 3000 moves.
                if (!pSpecies)
                    continue;
                iMoves += pSpecies->GetMoveCount();
                // The release lies inside the timed loop, so the time covers giving the species up
                // as well as reading it.
                pSpecies->ReleaseReference();
            }
            if (iMoves != 60 * s_iLibrary)
                a_State.SkipWithError("a species did not read back");
            benchmark::DoNotOptimize(iMoves);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iLibrary);
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<int64_t>(strBytes.size()));
    }
    BENCHMARK(BM_CombatSpecies_LoadBinary50)->Unit(benchmark::kMillisecond);

    void BM_Baseline_CombatSpeciesBytesMemcpy(benchmark::State & a_State)
    {
        std::string const & strBytes = CombatLibrary();
        std::vector<char>   arrTarget(strBytes.size());
        for (auto _ : a_State)
        {
            std::memcpy(arrTarget.data(), strBytes.data(), strBytes.size());
            benchmark::DoNotOptimize(arrTarget.data());
            // Makes the compiler treat the copied bytes as read, so that it cannot drop the
            // memcpy.
            benchmark::ClobberMemory();
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iLibrary);
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<int64_t>(strBytes.size()));
    }
    BENCHMARK(BM_Baseline_CombatSpeciesBytesMemcpy)->Unit(benchmark::kMillisecond);

    std::string const & CombatRawSpecies()
    {
        static std::string const s_strText = []
        {
            std::string strText = "<Document ClassName=\"gCCombatSpecies\" HitSufferRadius=\"80cm\">\n";
            for (int i = 0; i < s_iRawMoves; ++i)
            {
                std::string const strName = CombatMoveName(i);
                strText += "\t<M_" + strName + " ClassName=\"gCCombatMove\" Name=\"" + strName + "\"";
                // Odd moves name the one before them, so a template always stands earlier in the
                // text and has none itself: Human_Move_1 refers to Human_Move_0, Human_Move_3 to
                // Human_Move_2. The reference uses the Name, not the element's tag with its M_ in
                // front.
                if (i % 2 == 1)
                    strText += " Template=\"" + CombatMoveName(i - 1) + "\"";
                strText += "/>\n";
            }
            return strText + "</Document>\n";
        }();
        return s_strText;
    }

    void BM_CombatSpecies_Deserialize200(benchmark::State & a_State)
    {
        bCString const strText(CombatRawSpecies().c_str());
        bCXMLParser    Parser;
        Parser.Create(bCXMLParser::EEncoding_UTF8);
        for (auto _ : a_State)
        {
            bCXMLParserNode * pRoot    = Parser.Parse(strText);
            auto *            pSpecies = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
            // The order of the tests matters: a null root ends the condition before Deserialize
            // can get it. The count of 200 also shows that no element was dropped.
            if (!pRoot || !pSpecies->Deserialize(pRoot) || pSpecies->GetMoveCount() != s_iRawMoves)
                a_State.SkipWithError("the species did not read");
            pSpecies->ReleaseReference();
            // The tree is the caller's to free, here after the species has been released; deleting
            // a null root does nothing.
            delete pRoot;
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iRawMoves);
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<int64_t>(CombatRawSpecies().size()));
    }
    BENCHMARK(BM_CombatSpecies_Deserialize200)->Unit(benchmark::kMicrosecond);

    // Expat calls a handler only when one is set, so these empty ones keep the cost of its
    // callbacks in the measured time.
    void XMLCALL CombatEmptyStart(void *, XML_Char const *, XML_Char const **) {}
    void XMLCALL CombatEmptyEnd(void *, XML_Char const *) {}
    void XMLCALL CombatEmptyText(void *, XML_Char const *, int) {}

    void BM_Baseline_ExpatParseSpecies200(benchmark::State & a_State)
    {
        std::string const & strText = CombatRawSpecies();
        for (auto _ : a_State)
        {
            // An expat parser that has got its final buffer cannot take another document without a
            // reset, so each iteration makes and frees its own.
            XML_Parser Parser = XML_ParserCreate(nullptr);
            XML_SetElementHandler(Parser, &CombatEmptyStart, &CombatEmptyEnd);
            XML_SetCharacterDataHandler(Parser, &CombatEmptyText);
            if (XML_Parse(Parser, strText.data(), static_cast<int>(strText.size()), XML_TRUE) != XML_STATUS_OK)
                a_State.SkipWithError("expat refused the text");
            XML_ParserFree(Parser);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iRawMoves);
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<int64_t>(strText.size()));
    }
    BENCHMARK(BM_Baseline_ExpatParseSpecies200)->Unit(benchmark::kMicrosecond);
} // namespace
