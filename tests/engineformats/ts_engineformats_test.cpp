// The format readers as a tool links them: this executable links the
// readers' object library and the libraries below the engine, and nothing of
// the application, graphics or scene. A reader that starts to need them
// breaks this link before it breaks a tool.

#include <gtest/gtest.h>

#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/io/physical/ts_configfile.h"

namespace
{
    std::string Written(eCConfigFile const & a_File)
    {
        bCMemoryStream Stream;
        a_File.WriteContent(Stream);
        TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
        Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pData = u32Size ? Stream.GetBuffer(u32Size) : nullptr;
        return pData ? std::string(reinterpret_cast<char const *>(pData), u32Size) : std::string();
    }
} // namespace

TEST(EngineFormats, AnIniFileReadsAndWritesWithoutTheApplication)
{
    struct SCase
    {
        char const * m_pcText;
        char const * m_pcValue;
        char const * m_pcWritten;
    };
    SCase const arrCases[] = {
        {"[Video]\nWidth = 800\n", "800", "[Video]\r\nWidth=800\r\n"},
        {"[video]\nwidth=a=b\n", "a=b", "[video]\r\nwidth=a=b\r\n"},
        {"[Video]\n", nullptr, "[Video]\r\n"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcText);
        bCMemoryStream    Stream;
        std::string const strText(Case.m_pcText);
        Stream.Write(strText.data(), static_cast<TSU32>(strText.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        eCConfigFile File;
        ASSERT_TRUE(File.ReadFile(Stream));
        bCString const * pValue = File.FindValue(bCString("VIDEO"), bCString("Width"));
        if (Case.m_pcValue)
        {
            ASSERT_NE(pValue, nullptr);
            EXPECT_STREQ(pValue->GetText(), Case.m_pcValue);
        }
        else
            EXPECT_EQ(pValue, nullptr);
        EXPECT_EQ(Written(File), Case.m_pcWritten);
    }
    // Without an application nothing runs: the runtime state answers no.
    EXPECT_EQ(eCRuntimeState::GetInstance(), nullptr);
    EXPECT_FALSE(eCRuntimeState::IsInitialised());
}

TEST(EngineFormats, TheSettingsStoreKeepsValuesWithoutTheApplication)
{
    eCConfigAdmin & Admin = eCConfigAdmin::GetInstance();
    ASSERT_TRUE(Admin.CreateConfig(eECfgLayer_Global));
    ASSERT_TRUE(Admin.SetValue<TSI32>(bCString("global:/Tool/Pass"), 3));
    TSI32 iValue = 0;
    EXPECT_TRUE(Admin.GetValue<TSI32>(bCString("/Tool/Pass"), iValue, 0));
    EXPECT_EQ(iValue, 3);
    EXPECT_FALSE(Admin.GetValue<TSI32>(bCString("/Tool/Missing"), iValue, 7));
    EXPECT_EQ(iValue, 7);
}
