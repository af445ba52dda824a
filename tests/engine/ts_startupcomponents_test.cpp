// The program's start-up components: the real application started with the
// engine's list, its modules in level order under their GUIDs; ten frames on
// the recording device; and the whole start-up, 100 frames and the shut-down
// twice in one process.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_guid.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/app/ts_startupcomponents.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_debugmodule.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/core/ts_timer.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "ts_applicationtesting.h"
#include "winframe/ts_locstring.h"

namespace
{
    using d3d9::ECall;

    struct SModule
    {
        std::string m_strClass;
        TSI32       m_iLevel;
        std::string m_strGuid;

        bool operator==(SModule const & a_Other) const
        {
            return m_strClass == a_Other.m_strClass && m_iLevel == a_Other.m_iLevel && m_strGuid == a_Other.m_strGuid;
        }
    };

    std::ostream & operator<<(std::ostream & a_Out, SModule const & a_Module)
    {
        return a_Out << a_Module.m_strClass << " " << a_Module.m_iLevel << " " << a_Module.m_strGuid;
    }

    // What the program starts with, in the order the registry initialises
    // it: ascending level, the list's order within a level.
    std::vector<SModule> const & ProgramModules()
    {
        static std::vector<SModule> const s_arrModules = {
            {"eCProfilerAdmin", 20, "{D991CE89-6997-420B-B20B-95A740A2C441}"},
            {"eCAudioModule", 20, "{0A9210CE-54FE-4D6F-B838-48E4B8B750DB}"},
            {"eCGfxAdmin", 20, "{9B07FA54-5B84-453F-AC0D-E34F4459FB40}"},
            {"eCAnimation2Admin", 20, "{5320A8E7-2B97-4FF0-A8D8-860D97C266D3}"},
            {"eCPhysicsScene", 20, "{726DC6AB-C029-445D-8E41-6195F31594F0}"},
            {"eCInputAdmin", 20, "{6389899C-5DCE-48FC-80FE-1EC6C1D4D0D2}"},
            {"eCResourceModule2", 22, "{899E7A00-00AB-40BE-B91D-C2A2CD71EAE4}"},
            {"eCDebugModule", 30, "{6E87C6C4-9221-4CCA-B4EC-CD913C57B27C}"},
            {"eCParticleModule", 30, "{23794263-0157-4643-B2ED-082A58173BFC}"},
            {"eCRenderSystemAdmin", 30, "{574DB8E9-9224-4BFC-8D21-16D1EBF3F5D3}"},
            {"eCPortalAdmin", 30, "{FFF5BDD3-96CA-46A1-B19E-D8CFB7C0FBB2}"},
            {"eCShaderMaterialAdmin", 30, "{EB69F142-1B15-4C00-A5C0-7491D83CFBAB}"},
            {"eCVegetationAdmin", 30, "{1D40417D-0632-4829-89F4-484040F0642A}"},
            {"eCWeatherAdmin", 30, "{5FE3F973-A484-40F1-AAEA-C769A2B544ED}"},
            {"eCBillboardAdmin", 30, "{052B81A1-E1F1-41C0-AB6B-0B1AD73FE4B8}"},
            {"eCGuiModule2", 30, "{23B5163C-5A1A-48AC-AA19-977941C8D766}"},
            {"eCAreaAdmin", 30, "{BB50E2FB-81D4-416B-AC41-4D7B258C3C2C}"},
            {"eCImageFilterAdmin", 30, "{DF120B5D-A6EE-4FCF-99D6-E3FA29F12564}"},
            {"eCSpeedTreeAdmin", 30, "{6CCDDA89-397E-42D6-A264-FA78AE05458C}"},
            {"eCDecalAdmin", 31, "{D46016E4-C988-4EE9-B975-DD87D715AEFE}"},
            {"eCIlluminationAdmin", 31, "{E2A3A506-F2D1-4113-91B6-21B59C1D83B5}"},
            {"eCSceneAdmin", 35, "{73664A01-0219-472E-9B33-0136EAE8B7FF}"},
        };
        return s_arrModules;
    }

    std::vector<SModule> RegisteredModules()
    {
        eCModuleAdmin const & Registry = eCModuleAdmin::GetInstance();
        std::vector<SModule>  arrModules;
        for (TSI32 i = 0; i < Registry.GetModuleCount(); ++i)
        {
            eCEngineComponentBase const * pModule = Registry.GetModule(i);
            arrModules.push_back({pModule->GetClassName().GetText(), pModule->GetModuleLevel(),
                                  Registry.GetGuid(pModule).GetText().GetText()});
        }
        return arrModules;
    }

    TSU32 s_u32Now = 1000;
    TSU32 TestClock(void *)
    {
        return s_u32Now;
    }

    // The calls that shape a frame, one string per frame (split at each
    // present).
    std::vector<std::string> FramesInTheCallLog()
    {
        std::vector<std::string> arrFrames(1);
        for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
        {
            d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
            switch (Record.m_enuCall)
            {
            case ECall::Clear:
            case ECall::BeginScene:
            case ECall::EndScene:
                arrFrames.back() += std::string(d3d9::GetCallName(Record.m_enuCall)) +
                                    (Record.m_Result == D3DERR_INVALIDCALL ? "(refused)" : "") + " ";
                break;
            case ECall::Present:
                arrFrames.back() += "Present";
                arrFrames.emplace_back();
                break;
            default:
                break;
            }
        }
        if (arrFrames.back().empty())
            arrFrames.pop_back();
        return arrFrames;
    }

    class StartupComponents : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            d3d9::ResetSystem();
            eCTimer::GetInstance().SetClock(&TestClock, nullptr);
            m_Sandbox.WriteDefaults();
        }
        void TearDown() override
        {
            if (eCApplication::IsInitialised())
                m_App.Destroy();
            eCTimer::GetInstance().SetClock(nullptr, nullptr);
            EXPECT_EQ(d3d9::GetLiveObjectCount(), 0u) << "the shut-down gave every device object back";
        }
        void Frames(TSI32 a_iCount)
        {
            for (TSI32 i = 0; i < a_iCount; ++i)
            {
                s_u32Now += 10;
                m_App.OnIdle(0, 0);
            }
        }

        CApplicationSandbox  m_Sandbox;
        eCStartupApplication m_App;
    };
} // namespace

TEST_F(StartupComponents, TheProgramsComponentsStartInLevelOrderWithTheirGuids)
{
    // Nothing is made before the application starts.
    EXPECT_EQ(eCModuleAdmin::GetInstance().GetModuleCount(), 0);
    ASSERT_EQ(m_App.Create(CApplicationSandbox::Instance(), bCString("Config"), bCString("")), bEResult_Ok);
    EXPECT_EQ(RegisteredModules(), ProgramModules());
    // Each is the one of its class, made by this application, and its row of
    // the component table says the same.
    EXPECT_EQ(m_App.GetStartupComponents().GetCount(), static_cast<TSI32>(ProgramModules().size()));
    for (SModule const & Module : ProgramModules())
    {
        eSEngineComponentEntry const * pRow = g_FindEngineComponentEntry(Module.m_strClass.c_str());
        ASSERT_NE(pRow, nullptr) << Module;
        EXPECT_EQ(pRow->m_iLevel, Module.m_iLevel) << Module;
        EXPECT_EQ(bCGuid(bCString(pRow->m_pcGuid)).GetText(), bCString(Module.m_strGuid.c_str())) << Module;
    }
    // The components are up: the graphics module has its device, the scene
    // admin takes registrations.
    ASSERT_NE(eCGfxAdmin::GetInstance(), nullptr);
    EXPECT_TRUE(eCGfxAdmin::GetInstance()->IsValid());
    EXPECT_NE(d3d9::GetLiveDevice(), nullptr);
    ASSERT_NE(eCRenderSystemAdmin::GetInstance(), nullptr);
    EXPECT_TRUE(eCRenderSystemAdmin::GetInstance()->IsValid());
    EXPECT_TRUE(eCSceneAdmin::IsInitialised());

    // The shut-down gives them back: the registry is empty and the accessors
    // find nothing.
    m_App.Destroy();
    EXPECT_EQ(eCModuleAdmin::GetInstance().GetModuleCount(), 0);
    EXPECT_EQ(m_App.GetStartupComponents().GetCount(), 0);
    EXPECT_EQ(eCGfxAdmin::GetInstance(), nullptr);
}

// A component of the test's own stays the one of its class: the start-up
// neither makes a second one nor gives the test's away.
TEST_F(StartupComponents, AClassAlreadyRegisteredGetsNoSecondComponent)
{
    eCDebugModule Own;
    ASSERT_EQ(m_App.Create(CApplicationSandbox::Instance(), bCString("Config"), bCString("")), bEResult_Ok);
    EXPECT_EQ(m_App.GetStartupComponents().GetCount(), static_cast<TSI32>(ProgramModules().size()) - 1);
    EXPECT_EQ(eCDebugModule::GetInstance(), &Own);
    EXPECT_EQ(RegisteredModules().size(), ProgramModules().size());
    m_App.Destroy();
    // The registry forgot it, but it lives on (this test deletes it).
    EXPECT_EQ(eCModuleAdmin::GetInstance().FindModule(bCString("eCDebugModule")), nullptr);
    EXPECT_TRUE(Own.IsEnabled());
}

TEST(StartupComponentList, ARowThatMakesNoEngineComponentIsReportedAndSkipped)
{
    eSStartupComponent const arrRows[] = {
        {"bCObjectRefBase", &bCObjectRefBase::CreateObject}, // not a component
        {"eCNoFactory", nullptr},
        {"eCDebugModule", &eCDebugModule::CreateObject},
    };
    eCStartupComponents Components;
    FaultCapture        Capture;
    EXPECT_EQ(Components.Create(arrRows, 3), 1);
    EXPECT_TRUE(Capture.Reported("\"bCObjectRefBase\" cannot be made as an engine component"));
    EXPECT_TRUE(Capture.Reported("\"eCNoFactory\" cannot be made as an engine component"));
    ASSERT_EQ(Components.GetCount(), 1);
    EXPECT_EQ(eCModuleAdmin::GetInstance().FindModule(bCString("eCDebugModule")), Components.GetAt(0));
    EXPECT_EQ(Components.GetAt(1), nullptr);
    Components.Destroy();
    EXPECT_EQ(eCModuleAdmin::GetInstance().GetModuleCount(), 0);
}

// Per frame: the view cleared, the camera's passes each in a scene of their
// own (Z pass; solid and alpha), the GUI's scene, one present; nothing the
// device refuses.
TEST_F(StartupComponents, TenFramesEachDrawTheCamerasScenesAndTheGuisAndPresentOnce)
{
    ASSERT_EQ(m_App.Create(CApplicationSandbox::Instance(), bCString("Config"), bCString("")), bEResult_Ok);
    Frames(1);
    d3d9::ClearCalls();
    Frames(10);
    std::string const        strFrame = "Clear BeginScene EndScene BeginScene EndScene BeginScene EndScene Present";
    std::vector<std::string> arrExpected(10, strFrame);
    EXPECT_EQ(FramesInTheCallLog(), arrExpected);
    EXPECT_EQ(d3d9::GetCallCount(ECall::Present), 10u);
    EXPECT_EQ(d3d9::GetInvalidCallCount(), 0u);
}

TEST_F(StartupComponents, TheWholeStartUpHundredFramesAndShutDownRunTwiceInOneProcess)
{
    for (int iRun = 0; iRun < 2; ++iRun)
    {
        SCOPED_TRACE(iRun == 0 ? "first run" : "second run");
        // Each start reads the string tables there are then: the second
        // run's table offers another language.
        std::string const strTable = "ini/loc/run" + std::to_string(iRun);
        m_Sandbox.WriteConfig("loc.ini", "[strings]\r\nprefix=doc\r\ncsv=#K4:/" + strTable + ".csv\r\nbin=#K4:/" +
                                             strTable + ".bin\r\n");
        m_Sandbox.Files().Write("data/" + strTable + ".csv",
                                iRun == 0 ? "ID|English_Text\r\nHello|Hi\r\n" : "ID|French_Text\r\nHello|Salut\r\n");
        testing::internal::CaptureStderr();
        bEResult const    enuStart = m_App.Create(CApplicationSandbox::Instance(), bCString("Config"), bCString(""));
        std::string const strError = testing::internal::GetCapturedStderr();
        ASSERT_EQ(enuStart, bEResult_Ok) << strError;
        EXPECT_EQ(RegisteredModules(), ProgramModules());
        EXPECT_STREQ(eCLocAdmin2::GetInstance().FindLanguage(0).GetText(), iRun == 0 ? "English" : "French");
        d3d9::ClearCalls();
        Frames(100);
        EXPECT_EQ(d3d9::GetCallCount(ECall::Present), 100u);
        m_App.Destroy();
        EXPECT_EQ(eCModuleAdmin::GetInstance().GetModuleCount(), 0);
        EXPECT_FALSE(eCApplication::IsInitialised());
        EXPECT_EQ(d3d9::GetLiveObjectCount(), 0u);
        EXPECT_EQ(CFXLocTable::GetInstance().GetTableCount(), 0) << "the string tables left with the volume";
    }
}
