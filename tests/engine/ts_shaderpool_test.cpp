// The admin's compiled-shader pools: the three lookup levels seen through
// the stand-in's preprocess and compile counts, failed sources, sharing by
// element key, the pool file byte for byte and its damaged forms, and the
// counted handles.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bedrock/container/map/ts_objmap.h"
#include "bedrock/container/map/ts_valmap.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/gfx/ts_gfxhlslshader.h"
#include "engine/components/gfx/ts_gfxshadersource.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/admin/ts_shaderpoolellement.h"
#include "engine/components/shadermaterial/admin/ts_shaderpoolellementproxy.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "tests/engine/ts_filesandbox.h"
#include "tests/engine/ts_gfxadmintesting.h"

namespace
{
    using d3d9::ECall;
    typedef eCShaderMaterialAdmin A;

    // Two samplers (units 0 and 2); XFX_DETAIL changes the code, any other
    // definition is unused.
    char const s_acEffect[] = "float4 tint : register(c6);\n"
                              "sampler2D base : register(s0);\n"
                              "sampler2D detail : register(s2);\n"
                              "float4 PS_Main(float2 uv : TEXCOORD0) : COLOR0\n"
                              "{\n"
                              "#ifdef XFX_DETAIL\n"
                              "    return tex2D(base, uv) * tex2D(detail, uv) * tint * 0.5f;\n"
                              "#else\n"
                              "    return tex2D(base, uv) * tex2D(detail, uv) * tint;\n"
                              "#endif\n"
                              "}\n";

    // Every source built here carries this same profile index, so two keys in these tests can
    // differ through the macros or the file, not through the profile.
    TSU32 const s_u32PS20 = 4;

    // Macro names and values. A single pair in braces is spelt with this
    // name: bare, {{"A", "1"}} also reads as two character pointers taken
    // for an iterator range, and the call is ambiguous.
    using SMacroTexts = std::vector<std::pair<std::string, std::string>>;

    // A source record with its own macro storage.
    struct SSource
    {
        // The record is a chain of pointers into its own members: m_Src points at m_arrMacros,
        // whose entries point at the strings in m_arrTexts. The object must therefore stay in
        // place and outlive the call that uses it. A temporary passed straight to Compile lives
        // until the end of that full expression, which is long enough.
        explicit SSource(SMacroTexts a_arrMacros = {}, char const * a_pcFile = "pooltest.fx")
            : m_arrTexts(std::move(a_arrMacros))
        {
            // The pointers are taken from the member strings, not from the parameter, which has
            // been moved from by now.
            for (auto const & Macro : m_arrTexts)
                m_arrMacros.push_back({Macro.first.c_str(), Macro.second.c_str()});
            // The macro list has no count, so a pair of null pointers marks its end. Without
            // macros the list is this one entry, and m_pMacros is still not null.
            m_arrMacros.push_back({nullptr, nullptr});
            m_Src.m_strSource       = a_pcFile;
            m_Src.m_strEntryPoint   = "PS_Main";
            m_Src.m_u32ProfileIndex = s_u32PS20;
            m_Src.m_bFromFile       = true;
            // Taken after the last push_back, because a growing vector moves its storage and would
            // leave this pointer behind.
            m_Src.m_pMacros         = m_arrMacros.data();
        }
        std::vector<std::pair<std::string, std::string>> m_arrTexts;
        std::vector<eCGfxShared::eSGfxMacro>             m_arrMacros;
        eCGfxShared::eSGfxHLSLShaderSrc                  m_Src;
    };

    // A running total that also counts what earlier steps did, so the tests read it before a step
    // and compare the difference.
    TSU64 Compiles()
    {
        return d3d9::GetCallCount(ECall::D3DXCompileShader);
    }
    TSU64 Preprocesses()
    {
        return d3d9::GetCallCount(ECall::D3DXPreprocessShader);
    }

    // Little-endian field readers over a byte string.
    struct SCursor
    {
        // Held by reference, so the string must outlive the cursor; a cursor over a temporary
        // string would dangle.
        std::string const & m_strBytes;
        std::size_t         m_uAt = 0;
        TSU32               U32()
        {
            // The bytes are copied in the machine's own order, which matches the file on a
            // little-endian host, and memcpy allows a field at an odd offset. At least four bytes
            // must be left.
            TSU32 u = 0;
            std::memcpy(&u, m_strBytes.data() + m_uAt, 4);
            m_uAt += 4;
            return u;
        }
        TSU16 U16()
        {
            TSU16 u = 0;
            std::memcpy(&u, m_strBytes.data() + m_uAt, 2);
            m_uAt += 2;
            return u;
        }
        std::string Bytes(std::size_t a_uCount)
        {
            // substr shortens the result at the end of the string, while the position still moves
            // by the full count. A file that is too short therefore shows up as a failed
            // comparison of text or of end position.
            std::string str = m_strBytes.substr(m_uAt, a_uCount);
            m_uAt += a_uCount;
            return str;
        }
    };

    // An id takes 20 bytes in the pool file: the 16 bytes of its core followed by four zero bytes.
    // Building the expected bytes here checks those last four as well.
    std::string IdBytes(bCPropertyID const & a_Id)
    {
        return std::string(reinterpret_cast<char const *>(a_Id.GetCore().m_arrBytes), 16) + std::string(4, '\0');
    }

    std::string StreamBytes(bCMemoryStream & a_Stream)
    {
        // The stream has just been written and stands behind its last byte, so it is rewound
        // before the whole content is fetched in one piece.
        TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = a_Stream.GetBuffer(u32Size);
        return std::string(reinterpret_cast<char const *>(pBytes), u32Size);
    }

    // The counterpart of SCursor::U32: it appends four bytes in the same order, so counts put into
    // hand-built files read back unchanged.
    void Put32(std::string & a_str, TSU32 a_u)
    {
        a_str.append(reinterpret_cast<char const *>(&a_u), 4);
    }

    class ShaderPoolTest : public GfxAdminTest
    {
    protected:
        // The order matters. The effect files must exist and be mounted before anything compiles
        // from them, and the device and the assistant must stand before the tested admin is
        // created. That admin is an instance of its own beside the one Admin() returns.
        void SetUp() override
        {
            m_Sandbox.Write("data/shaders/pooltest.fx", s_acEffect);
            m_Sandbox.Write("data/shaders/broken.fx", "float4 PS_Main() : COLOR0 { return undeclared; }\n");
            // HELPER appears only in the function that PS_Main never calls, SHADE only in PS_Main.
            // A test can thus change the preprocessed text with or without changing the compiled
            // entry. A source using this file has to define SHADE, or the entry does not compile.
            m_Sandbox.Write("data/shaders/helpers.fx",
                            "float4 tint : register(c6);\n"
                            "float4 Unused() { return tint * HELPER; }\n"
                            "float4 PS_Main(float2 uv : TEXCOORD0) : COLOR0 { return tint * SHADE; }\n");
            ASSERT_TRUE(m_Sandbox.Mount(CEngineFileSandbox::DataMountList()));
            GfxAdminTest::SetUp();
            CreateDevice();
            // The code key's preprocessor runs through the assistant.
            ASSERT_EQ(Admin().GetAccessToAssistant().Create(), bEResult_Ok);
            m_pAdmin = new eCShaderMaterialAdmin;
            ASSERT_EQ(m_pAdmin->Create(), bEResult_Ok);
            // Quality 2 and version 2_0 decide which pool entries a read accepts. In the
            // dependency bits they are bit 8 + 2 = 10 and bit 2, together the 0x404 that most
            // tests compile with.
            m_pAdmin->SetQuality(2);
            m_pAdmin->SetCurrentShaderVersion(eEShaderMaterialVersion_2_0);
        }
        void TearDown() override
        {
            // The admin goes before the base class takes its part down, because its elements hold
            // device shaders. Clearing the pointer keeps a later use from reaching the deleted
            // object.
            delete m_pAdmin;
            m_pAdmin = nullptr;
            GfxAdminTest::TearDown();
        }

        // Takes the overload that searches by the keys before it compiles and that adds the given
        // bits to the element it returns, found or new. The result is null when the compile fails.
        // The caller gets a plain pointer without a reference of its own.
        eCShaderPoolEllement * Compile(SSource const & a_Source, TSU32 a_u32Dependencies = 0)
        {
            return m_pAdmin->CompileShaderPoolEllement(a_Source.m_Src, eEShaderMaterialVersion_2_0, a_u32Dependencies);
        }
        A::eCEllementMap & User() { return m_pAdmin->AccessShaderPoolEllements(A::eEShaderPool_User); }
        A::eCKeyMap &      UserSources() { return m_pAdmin->AccessShaderPoolSources(A::eEShaderPool_User); }

        // The user pool written to a byte string.
        std::string WrittenPool()
        {
            bCMemoryStream Stream;
            // EXPECT instead of ASSERT, because a fatal assertion needs a function returning void
            // and this one returns the bytes.
            EXPECT_EQ(m_pAdmin->WriteShaderPool(Stream, User(), UserSources()), bEResult_Ok);
            return StreamBytes(Stream);
        }

        // A pool file read into fresh maps.
        bEResult ReadPool(std::string const & a_strBytes, A::eCEllementMap & a_Ellements, A::eCKeyMap & a_Sources)
        {
            // An empty string skips the write, so the empty-file case reads from a stream that
            // never received a byte. Elements that were loaded stay in the caller's map even when
            // the result reports damage, so the caller has to pass that map to Free in either
            // case.
            bCMemoryStream Stream;
            if (!a_strBytes.empty())
                Stream.Write(a_strBytes.data(), static_cast<TSU32>(a_strBytes.size()));
            Stream.Seek(0, bEStreamSeekMode_Begin);
            return m_pAdmin->ReadShaderPool(Stream, a_Ellements, a_Sources, true);
        }

        static void Free(A::eCEllementMap & a_Map)
        {
            // The map holds plain pointers, and each loaded element carries one reference for it.
            // The references are dropped while the pointers can still be reached; emptying the map
            // first would leak the elements.
            for (auto & Node : a_Map)
                Node.GetValue()->Release();
            a_Map.RemoveAll();
        }

        CEngineFileSandbox      m_Sandbox;
        eCShaderMaterialAdmin * m_pAdmin = nullptr;
    };
} // namespace

TEST_F(ShaderPoolTest, SourceKeyThenCodeKeyThenElementKeyShareOneCompiledShader)
{
    SSource const                Plain;
    TSU64 const                  u64Compiles = Compiles(), u64Preprocesses = Preprocesses();
    eCShaderPoolEllement * const pFirst = Compile(Plain, 0x4);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(Compiles(), u64Compiles + 1);
    EXPECT_EQ(Preprocesses(), u64Preprocesses + 1) << "one run for the code key";
    EXPECT_EQ(pFirst->GetSamplerMask(), 0x5) << "units 0 and 2";
    EXPECT_EQ(pFirst->GetFileName(), bCString("pooltest.fx"));

    struct SCase
    {
        char const *                                     m_pcName;
        std::vector<std::pair<std::string, std::string>> m_arrMacros;
        TSU32                                            m_u32Preprocesses; // added by the lookup
        TSU32                                            m_u32Compiles;
        bool                                             m_bShared;
    };
    // The rows build on each other. The second finds the element by its code key and thereby
    // records the new source key, which is what lets the third row succeed with no preprocessing
    // at all. Reordering them changes the expected counts.
    SCase const arrCases[] = {
        {"the same source: by source key, no file touched", {}, 0, 0, true},
        {"an unused definition: by code key", {{"XFX_UNUSED", "1"}}, 1, 0, true},
        {"the same again: now by source key", {{"XFX_UNUSED", "1"}}, 0, 0, true},
        {"different code: an element of its own", {{"XFX_DETAIL", "1"}}, 1, 1, false},
    };
    // Each row asks with a bit of its own, 0x10, 0x20, 0x40 and then 0x80, so a bit found on the
    // element afterwards comes from that row's lookup and not from an earlier one.
    TSU32 u32Bit = 0x10;
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        SSource const                Source(Case.m_arrMacros);
        TSU64 const                  u64C = Compiles(), u64P = Preprocesses();
        eCShaderPoolEllement * const pFound = Compile(Source, u32Bit);
        ASSERT_NE(pFound, nullptr);
        EXPECT_EQ(Preprocesses() - u64P, Case.m_u32Preprocesses);
        EXPECT_EQ(Compiles() - u64C, Case.m_u32Compiles);
        EXPECT_EQ(pFound == pFirst, Case.m_bShared);
        EXPECT_NE(pFound->GetDependencies() & u32Bit, 0u) << "the asked bits are added";
        u32Bit <<= 1;
    }
    EXPECT_EQ(pFirst->GetDependencies() & 0x4, 0x4u);
    // The plain source and the one with XFX_DETAIL each have an element. The source with
    // XFX_UNUSED added a source key but shares the first element, which makes two elements and
    // three sources.
    EXPECT_EQ(User().GetCount(), 2);
    EXPECT_EQ(UserSources().GetCount(), 3) << "three distinct sources";

    // The same byte code from one file is one element: a second compile
    // into the map gives the element already there.
    TSU64 const u64Compiles2 = Compiles();
    // This overload takes a map instead of a version and goes straight to the compiler, so the
    // compile count rises although the source key is known. The duplicate is noticed only
    // afterwards, by the element key, and the element already in the map is returned.
    EXPECT_EQ(m_pAdmin->CompileShaderPoolEllement(Plain.m_Src, User()), pFirst);
    EXPECT_EQ(Compiles(), u64Compiles2 + 1);
    EXPECT_EQ(User().GetCount(), 2);
    EXPECT_TRUE(m_pAdmin->IsShaderPoolChanged());
    EXPECT_EQ(m_pAdmin->GetShaderPoolEllement(pFirst->GetKey(), eEShaderMaterialVersion_2_0), pFirst);
}

TEST_F(ShaderPoolTest, AnAdminCopyKeepsTheKeysAndCompilesItsOwnElementsAgain)
{
    SSource const                Plain;
    eCShaderPoolEllement * const pSourceEllement = Compile(Plain, 0x4);
    ASSERT_NE(pSourceEllement, nullptr);
    // Noted before the copy exists. It is compared while the copy lives and again after its
    // destruction, so both a reference taken and one dropped too often would show.
    TSU32 const u32References = pSourceEllement->GetReferenceCount();
    ASSERT_EQ(User().GetBucketCount(), 257);
    ASSERT_EQ(UserSources().GetCount(), 1);
    {
        // The inner scope ends the copy's life before the last checks, which then see what its
        // destructor did to the source's element.
        eCShaderMaterialAdmin Copy(*m_pAdmin);
        EXPECT_EQ(pSourceEllement->GetReferenceCount(), u32References) << "the copy holds no compiled element";
        struct SCase
        {
            char const * m_pcName;
            TSI32        m_iBuckets;
            TSI32        m_iCount;
            TSI32        m_iExpected;
        };
        // The counts are read while this table is built, before the copy compiles anything. The
        // source map is expected to hold 1 entry and the element map 0, so the copy starts with
        // keys whose elements it does not have.
        SCase const arrCases[] = {
            {"elements", Copy.AccessShaderPoolEllements(A::eEShaderPool_User).GetBucketCount(),
             Copy.AccessShaderPoolEllements(A::eEShaderPool_User).GetCount(), 0},
            {"sources", Copy.AccessShaderPoolSources(A::eEShaderPool_User).GetBucketCount(),
             Copy.AccessShaderPoolSources(A::eEShaderPool_User).GetCount(), UserSources().GetCount()},
            {"codes", Copy.AccessShaderPoolCodes(A::eEShaderPool_User).GetBucketCount(),
             Copy.AccessShaderPoolCodes(A::eEShaderPool_User).GetCount(),
             m_pAdmin->AccessShaderPoolCodes(A::eEShaderPool_User).GetCount()},
        };
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_pcName);
            EXPECT_EQ(Case.m_iBuckets, 43) << "copied maps have the default buckets";
            EXPECT_EQ(Case.m_iCount, Case.m_iExpected);
        }
        EXPECT_EQ(Copy.GetShaderPoolEllement(pSourceEllement->GetKey(), eEShaderMaterialVersion_2_0), nullptr);

        // The copied keys lead nowhere, so the copy compiles the source
        // once more into its own pool; the source's element is untouched.
        TSU64 const                  u64Compiles = Compiles();
        // The copied source key gives an element key that is missing from the copy's element map,
        // and the lookup has to fall through to a compile instead of returning null. Bit 0x8 is
        // asked of the copy alone, so its absence on the source's element shows that the two pools
        // share no element.
        eCShaderPoolEllement * const pOwn =
            Copy.CompileShaderPoolEllement(Plain.m_Src, eEShaderMaterialVersion_2_0, 0x8);
        ASSERT_NE(pOwn, nullptr);
        EXPECT_NE(pOwn, pSourceEllement);
        EXPECT_EQ(Compiles(), u64Compiles + 1);
        EXPECT_EQ(pOwn->GetKey(), pSourceEllement->GetKey()) << "the same code has the same key";
        EXPECT_EQ(Copy.GetShaderPoolEllement(pOwn->GetKey(), eEShaderMaterialVersion_2_0), pOwn);
        EXPECT_EQ(pSourceEllement->GetDependencies() & 0x8, 0u);

        // Assigned back over a copy with elements: its own ones are let go.
        Copy = *m_pAdmin;
        // The assignment follows the same rule as the copy constructor: elements are not taken
        // over, keys are. The element the copy compiled for itself is gone from its map, while the
        // source key is there again.
        EXPECT_EQ(Copy.AccessShaderPoolEllements(A::eEShaderPool_User).GetCount(), 0);
        EXPECT_EQ(Copy.AccessShaderPoolSources(A::eEShaderPool_User).GetCount(), UserSources().GetCount());
    }
    EXPECT_EQ(pSourceEllement->GetReferenceCount(), u32References);
    EXPECT_EQ(m_pAdmin->GetShaderPoolEllement(pSourceEllement->GetKey(), eEShaderMaterialVersion_2_0), pSourceEllement);
}

TEST_F(ShaderPoolTest, SourcesDifferingOnlyInUnreachedCodeShareOneElement)
{
    // HELPER changes only a function the entry never calls: the
    // preprocessed texts differ (no source or code key in common), the
    // compiled functions do not, so the second compile finds the first
    // element by its element key.
    struct SCase
    {
        char const * m_pcHelper;
        char const * m_pcShade;
        bool         m_bShared;
    };
    // The first source has HELPER and SHADE both at 1.0f. The first two rows change HELPER alone
    // and end at the same element; the third changes SHADE, which PS_Main uses, and must get a new
    // one.
    SCase const                  arrCases[] = {{"2.0f", "1.0f", true}, {"3.0f", "1.0f", true}, {"2.0f", "0.5f", false}};
    SSource const                First({{"HELPER", "1.0f"}, {"SHADE", "1.0f"}}, "helpers.fx");
    eCShaderPoolEllement * const pFirst = Compile(First);
    ASSERT_NE(pFirst, nullptr);
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::string("HELPER ") + Case.m_pcHelper + ", SHADE " + Case.m_pcShade);
        SSource const                Source({{"HELPER", Case.m_pcHelper}, {"SHADE", Case.m_pcShade}}, "helpers.fx");
        TSU64 const                  u64Compiles = Compiles();
        eCShaderPoolEllement * const pFound      = Compile(Source);
        ASSERT_NE(pFound, nullptr);
        EXPECT_EQ(Compiles() - u64Compiles, 1u) << "neither the source nor the code key was known";
        EXPECT_EQ(pFound == pFirst, Case.m_bShared);
    }
    EXPECT_EQ(User().GetCount(), 2) << "one element for the shared code, one for the changed";
    // The first source and the three rows give four source keys, and their four preprocessed texts
    // give four code keys. Both maps lead to just two elements, so several keys may name one
    // element.
    EXPECT_EQ(UserSources().GetCount(), 4);
    EXPECT_EQ(m_pAdmin->AccessShaderPoolCodes(A::eEShaderPool_User).GetCount(), 4);
}

TEST_F(ShaderPoolTest, AFailedSourceIsRememberedOnlyWhileErrorHandlingIsOn)
{
    SSource const Broken({}, "broken.fx");
    for (bool bErrorHandling : {true, false})
    {
        SCOPED_TRACE(bErrorHandling ? "error handling on" : "error handling off");
        m_pAdmin->EnableErrorHandling(bErrorHandling);
        // XFX_RUN has a different value in each pass, which makes a different source key.
        // Otherwise the second pass would ask for a source that the first had already recorded as
        // failed.
        SSource const Other({{"XFX_RUN", bErrorHandling ? "1" : "0"}}, "broken.fx");
        TSU64 const   u64Compiles = Compiles();
        TSI32 const   iFailed     = m_pAdmin->GetFailedCompileCount();
        TSI32 const   iSources    = m_pAdmin->GetFailedSourceCount();
        // The same source is asked for twice on purpose. With error handling on, the first call
        // compiles and records the failure and the second is answered from that record, one
        // compile in all. With it off, both calls reach the compiler and no source is recorded.
        EXPECT_EQ(Compile(Other), nullptr);
        EXPECT_EQ(Compile(Other), nullptr);
        EXPECT_EQ(Compiles() - u64Compiles, bErrorHandling ? 1u : 2u);
        EXPECT_EQ(m_pAdmin->GetFailedCompileCount() - iFailed, bErrorHandling ? 1 : 2);
        EXPECT_EQ(m_pAdmin->GetFailedSourceCount() - iSources, bErrorHandling ? 1 : 0);
    }
    // The failed function is traced with its definitions.
    static std::vector<std::string> s_arrTrace;
    // The sink is a plain function pointer, so the lambda cannot capture and the lines go to a
    // static vector. It outlives the test and is cleared first, in case the test runs more than
    // once in a process.
    s_arrTrace.clear();
    eCShaderMaterialAdmin::eFTraceLine const pfnOld =
        m_pAdmin->SetTraceSink([](bCString const & a_strLine) { s_arrTrace.push_back(a_strLine.GetText()); });
    EXPECT_EQ(Compile(SSource({{"XFX_A", "1"}, {"XFX_B", "two"}}, "broken.fx")), nullptr);
    m_pAdmin->SetTraceSink(pfnOld);
    EXPECT_EQ(s_arrTrace, (std::vector<std::string>{"eCShaderPoolEllement::Create - Could not compile function: "
                                                    "PS_Main in shader:broken.fx! With following definitions!",
                                                    "Macro1: XFX_A 1", "Macro2: XFX_B two"}));
    // A device failure is a failure too; the pool holds nothing for it.
    m_pAdmin->EnableErrorHandling(true);
    // This source compiles in the other tests, so the null result comes from the forced failure of
    // the next compile call alone.
    d3d9::FailNext(ECall::D3DXCompileShader, E_FAIL);
    EXPECT_EQ(Compile(SSource(SMacroTexts{{"XFX_DETAIL", "1"}})), nullptr);
    EXPECT_EQ(User().GetCount(), 0);
}

TEST_F(ShaderPoolTest, PoolFileIsWrittenFieldByFieldAndReadBack)
{
    eCShaderPoolEllement * const pEllement = Compile(SSource(), 0x404);
    ASSERT_NE(pEllement, nullptr);
    // The key is made from a second SSource with the same content but other addresses. It matches
    // the stored one only if the key depends on the texts and not on where they lie.
    bCPropertyID const SourceKey = A::MakeSourceKey(SSource().m_Src);

    std::string const strBytes = WrittenPool();
    SCursor           At{strBytes};
    EXPECT_EQ(At.Bytes(4), "SMPL");
    // The file head is 18 bytes: the four characters, this 16-bit version, the adapter's SubSysId
    // and Revision, and the number of entries.
    EXPECT_EQ(At.U16(), 2);
    D3DADAPTER_IDENTIFIER9 const Identifier = d3d9::DefaultIdentifier();
    EXPECT_EQ(At.U32(), Identifier.SubSysId);
    EXPECT_EQ(At.U32(), Identifier.Revision);
    EXPECT_EQ(At.U32(), 1u);
    // Each entry starts with eight bytes outside its body, the dependency bits and the body size.
    // A reader can judge from these whether to take the entry or step over it.
    EXPECT_EQ(At.U32(), 0x404u);
    TSU32 const       u32Size = At.U32();
    // Marks the start of the body, since the stored size counts from here and leaves out the eight
    // bytes before it.
    std::size_t const uBodyAt = At.m_uAt;
    EXPECT_EQ(At.U16(), 2) << "body version";
    EXPECT_EQ(At.Bytes(20), IdBytes(pEllement->GetKey()));
    // The name is stored as a 16-bit length and its characters without a terminator: 8 for
    // pooltest and 3 for .fx.
    EXPECT_EQ(At.U16(), 11u);
    EXPECT_EQ(At.Bytes(11), "pooltest.fx");
    TSU64 u64Time = 0;
    std::memcpy(&u64Time, At.Bytes(8).data(), 8);
    EXPECT_EQ(u64Time, pEllement->GetFileTime().GetDateTime());
    EXPECT_NE(u64Time, 0u) << "the effect file's time";
    // The device shader's record: size, code, type (pixel).
    TSU32 const u32Code = At.U32();
    void *      pCode   = nullptr;
    TSU32       u32Have = 0;
    ASSERT_EQ(pEllement->GetShader()->GetFunctionData(&pCode, u32Have), bEResult_Ok);
    EXPECT_EQ(u32Code, u32Have);
    EXPECT_EQ(At.Bytes(u32Code), std::string(static_cast<char const *>(pCode), u32Have));
    // Only moves the cursor past the shader type, so that the next read starts at the sampler
    // mask.
    At.U32();
    EXPECT_EQ(At.U16(), 0x5) << "sampler mask";
    EXPECT_EQ(At.m_uAt - uBodyAt, u32Size) << "the patched size is the body's length";
    // After the entries come the number of pairs and then 40 bytes for each, the source key
    // followed by the element key.
    EXPECT_EQ(At.U32(), 1u);
    EXPECT_EQ(At.Bytes(20), IdBytes(SourceKey));
    EXPECT_EQ(At.Bytes(20), IdBytes(pEllement->GetKey()));
    EXPECT_EQ(At.m_uAt, strBytes.size());

    // Read back: the element, its mask and bits, and the pair.
    A::eCEllementMap Ellements;
    A::eCKeyMap      Sources;
    EXPECT_EQ(ReadPool(strBytes, Ellements, Sources), bEResult_Ok);
    ASSERT_EQ(Ellements.GetCount(), 1);
    eCShaderPoolEllement * pRead = nullptr;
    ASSERT_TRUE(Ellements.Lookup(pEllement->GetKey(), pRead));
    EXPECT_EQ(pRead->GetDependencies(), 0x404u);
    EXPECT_EQ(pRead->GetSamplerMask(), 0x5);
    bCPropertyID Mapped;
    ASSERT_TRUE(Sources.Lookup(SourceKey, Mapped));
    EXPECT_EQ(Mapped, pEllement->GetKey());
    // Written again, the same bytes.
    bCMemoryStream Again;
    // Writing the maps that were read, instead of the admin's own, shows that the read lost
    // nothing the file format carries.
    ASSERT_EQ(m_pAdmin->WriteShaderPool(Again, Ellements, Sources), bEResult_Ok);
    EXPECT_EQ(StreamBytes(Again), strBytes);
    Free(Ellements);
}

TEST_F(ShaderPoolTest, EntriesOfOtherVersionsAreSkippedBySizeAndDamageIsReported)
{
    // Three elements serving quality 2 and version 2_0, the middle one
    // something else.
    eCShaderPoolEllement * const p1 = Compile(SSource(), 0x404);
    eCShaderPoolEllement * const p2 = Compile(SSource(SMacroTexts{{"XFX_DETAIL", "1"}}), 0x404);
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    // The file is cut into its parts here and put together again in damaged forms below. The parts
    // are the 18-byte head, the two entries, and the pairs with their count in front.
    std::string const strGood = WrittenPool();
    // Entry offsets from the written sizes.
    std::size_t const uFirst       = 18;
    TSU32             u32FirstSize = 0, u32SecondSize = 0;
    std::memcpy(&u32FirstSize, strGood.data() + uFirst + 4, 4);
    // The second entry begins after the eight leading bytes of the first and its body. The same
    // step from the second entry gives the start of the pairs.
    std::size_t const uSecond = uFirst + 8 + u32FirstSize;
    std::memcpy(&u32SecondSize, strGood.data() + uSecond + 4, 4);
    std::size_t const uPairs    = uSecond + 8 + u32SecondSize;
    std::string const strEntry1 = strGood.substr(uFirst, 8 + u32FirstSize);
    std::string const strEntry2 = strGood.substr(uSecond, 8 + u32SecondSize);
    std::string const strPairs  = strGood.substr(uPairs);
    bCPropertyID      Key1, Key2;
    // The key lies ten bytes into an entry, after the bits (4), the size (4) and the body version
    // (2). Taking it from the bytes makes Key1 the first entry in the file, whichever element was
    // written first.
    Key1.SetCore(*reinterpret_cast<bCPropertyID::bSCore const *>(strEntry1.data() + 10));
    Key2.SetCore(*reinterpret_cast<bCPropertyID::bSCore const *>(strEntry2.data() + 10));

    // Keeps the first 14 bytes, which are 4 + 2 + 4 + 4 for the characters, the version and the
    // two adapter values, and puts a new entry count behind them.
    auto const Head = [&](TSU32 a_u32Count)
    {
        std::string str = strGood.substr(0, 14);
        Put32(str, a_u32Count);
        return str;
    };
    auto const WithDeps = [](std::string a_strEntry, TSU32 a_u32Deps)
    {
        std::memcpy(a_strEntry.data(), &a_u32Deps, 4);
        return a_strEntry;
    };
    // An entry whose body is garbage of the same size: only a skip by size
    // gets past it.
    std::string strForeign = WithDeps(strEntry1, 0x201);
    // Starts at 8, so the bits and the size stay readable and only the body is spoilt. The bits
    // 0x201 are bits 0 and 9, while the admin asks for bits 2 and 10, so the entry is not wanted
    // and its body must not be parsed.
    for (std::size_t i = 8; i < strForeign.size(); ++i)
        strForeign[i] = static_cast<char>(0xEE);
    // Keeps the dependency bits and replaces size and body independently of each other, so the
    // size may agree with the body or claim far more than is there.
    auto const WithSize = [](std::string a_strEntry, TSU32 a_u32Size, std::string const & a_strBody)
    {
        std::memcpy(a_strEntry.data() + 4, &a_u32Size, 4);
        return a_strEntry.substr(0, 8) + a_strBody;
    };
    std::string const strBody1 = strEntry1.substr(8);
    // The first entry with its file time set to 0: older than the file.
    std::string strStale = strEntry1;
    // The offset adds up the entry's eight leading bytes, the body version (2), the key (20), the
    // name length (2) and the name (11). That is 43, where the eight bytes of the file time begin.
    std::memset(strStale.data() + 8 + 2 + 20 + 2 + 11, 0, 8);

    struct SCase
    {
        char const * m_pcName;
        std::string  m_strFile;
        bEResult     m_enuResult;
        bool         m_bHas1;
        bool         m_bHas2;
    };
    std::string const strFlipped = [&]
    {
        std::string str = Head(2) + strEntry1 + strEntry2 + strPairs;
        str[0]          = 'X';
        return str;
    }();
    std::string const strVersion3 = [&]
    {
        std::string str = Head(2) + strEntry1 + strEntry2 + strPairs;
        // Byte 4 is the low byte of the 16-bit version, so the stored 2 becomes 3 and the high
        // byte stays zero.
        str[4]          = 3;
        return str;
    }();
    std::string const strNoPairs = Head(2) + strEntry1 + strEntry2;
    // A bad body inside a sound size costs that entry alone, because the next one is found by the
    // size. The 20-byte body, for example, ends within the key, yet the second entry still loads.
    // A size or count that the file cannot hold ends the reading, and with the huge count not even
    // the complete first entry is kept. Damage in the pairs leaves the loaded elements in place.
    SCase const       arrCases[] = {
              {"intact", Head(2) + strEntry1 + strEntry2 + strPairs, bEResult_Ok, true, true},
              {"another version skipped by size", Head(3) + strEntry1 + strForeign + strEntry2 + strPairs, bEResult_Ok, true,
               true},
              {"stale first entry dropped, the next read", Head(2) + strStale + strEntry2 + strPairs, A::ms_enuPoolDamaged,
               false, true},
              {"a body cut short inside its size",
               Head(2) + WithSize(strEntry1, 20, strBody1.substr(0, 20)) + strEntry2 + strPairs, A::ms_enuPoolDamaged, false,
               true},
              {"a body with bytes left over",
               Head(2) + WithSize(strEntry1, u32FirstSize + 3, strBody1 + "xyz") + strEntry2 + strPairs, A::ms_enuPoolDamaged,
               false, true},
              {"a duplicate key: the second freed", Head(3) + strEntry1 + strEntry1 + strEntry2 + strPairs, bEResult_Ok, true,
               true},
              {"an entry size beyond the file", Head(2) + strEntry1 + WithSize(strEntry2, 1u << 30, strEntry2.substr(8)),
               A::ms_enuPoolDamaged, true, false},
              {"a count beyond the bytes", Head(0x7FFFFFFF) + strEntry1, A::ms_enuPoolDamaged, false, false},
              {"truncated in the pairs", strNoPairs + strPairs.substr(0, 10), A::ms_enuPoolDamaged, true, true},
              {"bad magic", strFlipped, A::ms_enuPoolBadMagic, false, false},
              {"version 3", strVersion3, A::ms_enuPoolBadVersion, false, false},
              {"empty", std::string(), A::ms_enuPoolBadMagic, false, false},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        A::eCEllementMap Ellements;
        A::eCKeyMap      Sources;
        EXPECT_EQ(ReadPool(Case.m_strFile, Ellements, Sources), Case.m_enuResult);
        EXPECT_EQ(Ellements.Contains(Key1), Case.m_bHas1);
        EXPECT_EQ(Ellements.Contains(Key2), Case.m_bHas2);
        // Together with the two key checks this rules out extra elements, such as one made from
        // the foreign entry.
        EXPECT_EQ(Ellements.GetCount(), (Case.m_bHas1 ? 1 : 0) + (Case.m_bHas2 ? 1 : 0));
        // Pairs naming an element that was not loaded are left out.
        for (auto & Pair : Sources)
            EXPECT_TRUE(Ellements.Contains(Pair.GetValue()));
        Free(Ellements);
    }
}

TEST_F(ShaderPoolTest, OnlyEntriesServingTheCurrentQualityAndVersionAreLoaded)
{
    // Compiled under quality 0 and 2 (bits 8 and 10) for version 2_0.
    ASSERT_NE(Compile(SSource(), 0x100 | 0x400 | 0x4), nullptr);
    // Taken before the loop, because a quality change reloads the pools from their files. This
    // pool was never saved, so the element would be gone from the admin by then.
    std::string const strFile = WrittenPool();
    struct SCase
    {
        TSI32 m_iQuality;
        TSI32 m_iVersion;
        bool  m_bLoaded;
    };
    // Both the quality bit and the version bit must be set. The entry has bits 2, 8 and 10:
    // quality 1 needs bit 9 and version 3 needs bit 3, so those rows load nothing. Skipping is no
    // damage, so the result is still Ok, and the pair of the skipped element is left out too.
    for (SCase const & Case : {SCase{2, 2, true}, SCase{0, 2, true}, SCase{1, 2, false}, SCase{2, 3, false}})
    {
        SCOPED_TRACE("quality " + std::to_string(Case.m_iQuality) + " version " + std::to_string(Case.m_iVersion));
        m_pAdmin->SetQuality(Case.m_iQuality);
        m_pAdmin->SetCurrentShaderVersion(Case.m_iVersion);
        A::eCEllementMap Ellements;
        A::eCKeyMap      Sources;
        EXPECT_EQ(ReadPool(strFile, Ellements, Sources), bEResult_Ok);
        EXPECT_EQ(Ellements.GetCount(), Case.m_bLoaded ? 1 : 0);
        EXPECT_EQ(Sources.GetCount(), Case.m_bLoaded ? 1 : 0);
        Free(Ellements);
    }
}

TEST_F(ShaderPoolTest, SavedPoolIsLoadedOnReloadAndFoundWithoutCompiling)
{
    ASSERT_NE(Compile(SSource(), 0x404), nullptr);
    ASSERT_EQ(m_pAdmin->SaveShaderPool(), bEResult_Ok);
    EXPECT_FALSE(m_pAdmin->IsShaderPoolChanged());
    eCArchiveFile File;
    ASSERT_TRUE(eCArchiveManager::GetInstance().GetFile(bCString("ShaderMaterialPool_User.smp"), File));
    EXPECT_NE(std::string(File.GetFilePath().GetText()).find("Compiled/Materials/"), std::string::npos)
        << File.GetFilePath().GetText();

    // A quality change reloads the pools from the files.
    m_pAdmin->SetQuality(1);
    // The saved entry has quality bit 10, and quality 1 asks for bit 9. The file itself is
    // untouched, which lets the return to quality 2 below bring the element back.
    EXPECT_EQ(User().GetCount(), 0) << "quality 1 is not served";
    static std::vector<std::string> s_arrTrace;
    s_arrTrace.clear();
    eCShaderMaterialAdmin::eFTraceLine const pfnOld =
        m_pAdmin->SetTraceSink([](bCString const & a_strLine) { s_arrTrace.push_back(a_strLine.GetText()); });
    // The sink is installed around this one call, so the trace holds the lines of this load and
    // not those of the load for quality 1.
    m_pAdmin->SetQuality(2);
    m_pAdmin->SetTraceSink(pfnOld);
    ASSERT_EQ(User().GetCount(), 1);
    // Only the user pool has a file; its load is traced.
    EXPECT_EQ(s_arrTrace, (std::vector<std::string>{
                              "eCShaderMaterialAdmin::ReadShaderPool - Begin load shader pool for sm: 2_0 !",
                              "eCShaderMaterialAdmin::ReadShaderPool - Shader pool: User loaded 1 shaders!"}));
    TSU64 const                  u64Compiles = Compiles(), u64Preprocesses = Preprocesses();
    // Asks with no dependency bits, and the element is found through the source key that came back
    // with the pairs of the file. Loading the elements without their pairs would cost a
    // preprocessor run here.
    eCShaderPoolEllement * const pFound = Compile(SSource());
    ASSERT_NE(pFound, nullptr);
    EXPECT_EQ(Compiles(), u64Compiles);
    EXPECT_EQ(Preprocesses(), u64Preprocesses) << "found by its source key";
    // Saving with nothing new leaves the whole pool in its file.
    ASSERT_EQ(m_pAdmin->SaveShaderPool(), bEResult_Ok);
    // Going to quality 1 and back empties the pool and fills it from the file again. The element
    // returns only if the save before it did not replace the file with an empty or partial pool.
    m_pAdmin->SetQuality(1);
    m_pAdmin->SetQuality(2);
    EXPECT_EQ(User().GetCount(), 1);
}

TEST_F(ShaderPoolTest, APoolFileThatHoldsThePoolsBytesIsNotWrittenAgain)
{
    ASSERT_NE(Compile(SSource(), 0x404), nullptr);
    ASSERT_EQ(m_pAdmin->SaveShaderPool(), bEResult_Ok);
    eCArchiveFile File;
    ASSERT_TRUE(eCArchiveManager::GetInstance().GetFile(bCString("ShaderMaterialPool_User.smp"), File));
    // The test reads, changes and removes the file with the standard library, past the archive
    // manager, and needs its path on disk for that.
    std::string const strPath  = File.GetPhysicalFilePath().GetText();
    auto const        ReadFile = [&]()
    {
        std::ifstream In(strPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    };
    std::string const strFirst = ReadFile();
    ASSERT_EQ(strFirst, WrittenPool());

    // The temporary beside the file blocked by a folder: a save that writes
    // fails, so a save that succeeds wrote nothing.
    std::filesystem::create_directory(strPath + ".new");
    EXPECT_EQ(m_pAdmin->SaveShaderPool(), bEResult_Ok) << "nothing new";
    // A dependency added to the kept variant changes its entry: written.
    ASSERT_NE(Compile(SSource(), 0x808), nullptr);
    // The element had 0x404 and now has 0xC0C. No element was added, but the bits are part of the
    // entry, so the file no longer matches the pool.
    EXPECT_NE(WrittenPool(), strFirst);
    EXPECT_NE(m_pAdmin->SaveShaderPool(), bEResult_Ok);
    // The new content goes to the temporary first, so a save that fails there leaves the previous
    // file whole.
    EXPECT_EQ(ReadFile(), strFirst);
    std::filesystem::remove(strPath + ".new");
    // The failed save must not count as done: with the folder gone and nothing compiled since, the
    // same call has to write the pending change.
    ASSERT_EQ(m_pAdmin->SaveShaderPool(), bEResult_Ok);
    EXPECT_EQ(ReadFile(), WrittenPool());

    // A file changed or removed behind the admin's back is written again.
    for (bool bRemove : {false, true})
    {
        if (bRemove)
            std::filesystem::remove(strPath);
        else
            std::ofstream(strPath, std::ios::binary | std::ios::trunc) << "x";
        // The pool has not changed since the last save, so the admin can only notice the
        // difference by looking at the file itself. The first pass leaves a single character in
        // it, the second no file at all.
        ASSERT_EQ(m_pAdmin->SaveShaderPool(), bEResult_Ok) << bRemove;
        EXPECT_EQ(ReadFile(), WrittenPool()) << bRemove;
    }
}

TEST_F(ShaderPoolTest, MasterIsSearchedFirstAndHandlesKeepElementsAcrossAReload)
{
    // The active pool is where Compile puts a new element. It is set back to User below, so the
    // handle later finds Master's element although Master is not the active pool.
    m_pAdmin->SetActiveShaderPool(A::eEShaderPool_Master);
    eCShaderPoolEllement * const pMaster = Compile(SSource(), 0x404);
    ASSERT_NE(pMaster, nullptr);
    // The same key in User as well: Master's wins.
    m_pAdmin->SetActiveShaderPool(A::eEShaderPool_User);
    // The overload with a map does not search Master, which is how a second element with the same
    // key comes to exist in User.
    eCShaderPoolEllement * const pUser = m_pAdmin->CompileShaderPoolEllement(SSource().m_Src, User());
    ASSERT_NE(pUser, nullptr);
    ASSERT_NE(pUser, pMaster);
    EXPECT_EQ(m_pAdmin->GetShaderPoolEllement(pMaster->GetKey(), eEShaderMaterialVersion_2_0), pMaster);

    eCShaderPoolEllementProxy Proxy;
    ASSERT_TRUE(Proxy.Compile(nullptr, SSource().m_Src, eEShaderMaterialVersion_2_0, 0));
    EXPECT_EQ(Proxy.Get(), pMaster);
    // One reference belongs to the pool and one to the handle; pMaster itself does not count.
    EXPECT_EQ(pMaster->GetReferenceCount(), 2);
    // The handle asked with no bits of its own, and 0x404 already has bit 2. Bit 3 is the one
    // added here, for the version above 2_0.
    EXPECT_EQ(pMaster->GetDependencies() & 0xC, 0xCu) << "the versions above serve too";
    // A reload lets go of the pool's hold; the handle keeps the element.
    m_pAdmin->SetQuality(1);
    EXPECT_EQ(m_pAdmin->GetShaderPoolEllement(pMaster->GetKey(), eEShaderMaterialVersion_2_0), nullptr);
    ASSERT_TRUE(Proxy.IsValid());
    // The handle's reference is the last one left. That is why pMaster could still be used for its
    // key after the reload, and why it must not be used once the handle lets go.
    EXPECT_EQ(Proxy.Get()->GetReferenceCount(), 1);
    EXPECT_TRUE(Proxy.Execute());
    Proxy.Release();
    EXPECT_FALSE(Proxy.IsValid());
    EXPECT_FALSE(Proxy.Execute());
}

TEST_F(ShaderPoolTest, ExecuteBindsOnlyWhatIsNotAlreadyBoundUntilTheCachesAreReset)
{
    eCShaderPoolEllement * const pA = Compile(SSource(), 0x404);
    eCShaderPoolEllement * const pB = Compile(SSource(SMacroTexts{{"XFX_DETAIL", "1"}}), 0x404);
    ASSERT_NE(pA, nullptr);
    ASSERT_NE(pB, nullptr);
    // The checks below are sums on this start value. Each step either adds one device call or
    // none, which tells a real bind from a skipped one.
    TSU64 const u64Sets = d3d9::GetCallCount(ECall::SetPixelShader);
    EXPECT_TRUE(pA->Execute());
    EXPECT_TRUE(pB->Execute());
    EXPECT_EQ(d3d9::GetCallCount(ECall::SetPixelShader), u64Sets + 2);
    // A bound behind the pool's back: the pool still takes B as set last.
    ASSERT_EQ(pA->GetShader()->Execute(), bEResult_Ok);
    EXPECT_EQ(d3d9::GetCallCount(ECall::SetPixelShader), u64Sets + 3);
    // True means that the shader counts as bound, not that a device call was made. Code that sets
    // a shader past the pool has to reset the caches, or the pool skips a bind that the device
    // needs.
    EXPECT_TRUE(pB->Execute()) << "B counts as bound already";
    EXPECT_EQ(d3d9::GetCallCount(ECall::SetPixelShader), u64Sets + 3);
    ASSERT_TRUE(m_pAdmin->BeginMaterial());
    EXPECT_TRUE(pB->Execute()) << "the bracket forgot the last shaders";
    EXPECT_EQ(d3d9::GetCallCount(ECall::SetPixelShader), u64Sets + 4);
    EXPECT_TRUE(m_pAdmin->EndMaterial());

    // Device loss: the device shader goes and comes back.
    EXPECT_EQ(m_pAdmin->ResetResources(TSTrue), bEResult_Ok);
    // Without its device shader the element cannot bind and answers false. The element stays in
    // the pool, and the same pointer works again after the restore.
    EXPECT_FALSE(pA->Execute());
    EXPECT_EQ(m_pAdmin->RestoreResources(TSTrue), bEResult_Ok);
    EXPECT_TRUE(pA->Execute());
}

// Needs no fixture, since the function under test is static and works on its arguments alone.
TEST(ShaderPoolEllementProxy, VersionBitsFollowTheMaterialsOwnSlots)
{
    bool const arrNone[4] = {false, false, false, false};
    bool const arrAt2[4]  = {false, false, true, false};
    bool const arrAt3[4]  = {false, false, false, true};
    struct SCase
    {
        TSI32        m_iVersion;
        TSI32        m_iMax;
        bool const * m_pbSlots;
        TSU32        m_u32Mask;
    };
    // The mask begins at the bit of the given version and runs up to the next higher version with
    // a slot of its own. From version 1 with a slot at 3, bits 1 and 2 give 0x6. A slot above the
    // highest version does not stop it, so from version 0 with highest 1 the slot at 2 is ignored
    // and the mask is 0xF. Version 9 becomes 3, and null slots are allowed there.
    SCase const arrCases[] = {
        {0, 3, arrNone, 0xF}, // no higher slot: serves every version
        {0, 3, arrAt2, 0x3},  // 2_0 has its own: 1_4 only
        {0, 1, arrAt2, 0xF},  // above the highest version always
        {1, 3, arrAt3, 0x6},  // 3_0 has its own
        {3, 3, arrNone, 0x8}, // nothing above
        {9, 3, nullptr, 0x8}, // clamped
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::to_string(Case.m_iVersion) + "/" + std::to_string(Case.m_iMax));
        EXPECT_EQ(eCShaderPoolEllementProxy::GetVersionDependencies(Case.m_iVersion, Case.m_iMax, Case.m_pbSlots),
                  Case.m_u32Mask);
    }
}

TEST_F(ShaderPoolTest, ThePoolsGenerationHoldsWhileCompilesAddAndIsNewAfterAReadOrInACopy)
{
    // Someone who keeps a pointer found in the pools can compare this number later: while it is
    // the same, elements have only been added.
    TSU64 const u64First = m_pAdmin->GetShaderPoolGeneration();
    ASSERT_NE(Compile(SSource(), 0x404), nullptr);
    ASSERT_NE(Compile(SSource({{"XFX_DETAIL", "1"}}), 0x404), nullptr);
    EXPECT_EQ(User().GetCount(), 2);
    EXPECT_EQ(m_pAdmin->GetShaderPoolGeneration(), u64First) << "compiles only add";
    ASSERT_EQ(m_pAdmin->SaveShaderPool(), bEResult_Ok);
    EXPECT_EQ(m_pAdmin->GetShaderPoolGeneration(), u64First) << "a save changes nothing";

    // Read again (a quality change), the pools are another generation, even
    // when they read back what they held.
    m_pAdmin->SetQuality(1);
    TSU64 const u64Read = m_pAdmin->GetShaderPoolGeneration();
    // Compared for being different, not for being larger; the order of the numbers is not part of
    // what is checked.
    EXPECT_NE(u64Read, u64First);
    m_pAdmin->SetQuality(2);
    EXPECT_EQ(User().GetCount(), 2);
    EXPECT_NE(m_pAdmin->GetShaderPoolGeneration(), u64Read);
    // The pool again holds what it held at the start, but in newly loaded elements. The first
    // number must not come back, or a pointer kept from that time would seem valid.
    EXPECT_NE(m_pAdmin->GetShaderPoolGeneration(), u64First);

    // A copy's pools hold the keys, not the elements: a generation of their own.
    eCShaderMaterialAdmin Copy(*m_pAdmin);
    // A number shared with the copy would make elements found in one admin seem to belong to the
    // other, whose element maps start empty.
    EXPECT_NE(Copy.GetShaderPoolGeneration(), m_pAdmin->GetShaderPoolGeneration());
    EXPECT_NE(Copy.GetShaderPoolGeneration(), u64First);
}
