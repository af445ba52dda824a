#ifndef TS_APPLICATIONTESTING_H_INCLUDED
#define TS_APPLICATIONTESTING_H_INCLUDED

// The application started on a private data tree: a sandbox whose "data/ini"
// folder holds the configuration files a test writes, the lock folder
// ($XDG_RUNTIME_DIR) inside it, and an application whose platform seams
// (adapter, parental check, message box, workspace) the test sets. The
// application starts with the program's components; a test that asks for a
// headless engine gets them without the graphics module.

#include <cstdlib>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_messageadmin.h"
#include "engine/app/ts_application.h"
#include "engine/app/ts_startupcomponents.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_moduleadmin.h"
#include "platform/winsys/ts_winsys.h"
#include "support/ts_headlessmountlist.h"
#include "support/ts_scopedenv.h"
#include "ts_filesandbox.h"

class eCStartupApplication : public eCApplication
{
public:
    ~eCStartupApplication() override
    {
        if (IsInitialised())
            Destroy();
    }

    TSU32  m_u32PixelShaderVersion = 0xFFFF0300;
    TSBool m_bParentalAllowed      = TSTrue;
    // The workspace's answer.
    bEResult                 m_enuWorkspace        = bEResult_Ok;
    TSI32                    m_iWorkspaceDestroyed = 0;
    std::vector<std::string> m_arrMessageBoxes; // "caption: text"
    // Set before Create: the start-up makes every component but the
    // graphics module, so the engine runs headless.
    TSBool m_bHeadless = TSFalse;

    using eCApplication::DoRender;
    using eCApplication::LoadConfiguration;

    bEResult CreateWorkspace() override { return m_enuWorkspace; }
    void     OnCreateComponents(eCStartupComponents & a_Components) override
    {
        if (!m_bHeadless)
        {
            eCApplication::OnCreateComponents(a_Components);
            return;
        }
        std::vector<eSStartupComponent> arrList;
        for (TSI32 i = 0; i < eCStartupComponents::GetEngineListCount(); ++i)
            if (std::string(eCStartupComponents::GetEngineList()[i].m_pcClassName) != "eCGfxAdmin")
                arrList.push_back(eCStartupComponents::GetEngineList()[i]);
        a_Components.Create(arrList.data(), static_cast<TSI32>(arrList.size()));
    }
    void OnDestroyWorkspace() override { ++m_iWorkspaceDestroyed; }

protected:
    TSU32  QueryPixelShaderVersion(TSI32) override { return m_u32PixelShaderVersion; }
    TSBool IsAllowedByParentalControls() override { return m_bParentalAllowed; }
    void   ShowMessageBox(bCString const & a_strText, bCString const & a_strCaption) override
    {
        m_arrMessageBoxes.push_back(std::string(a_strCaption.GetText()) + ": " + a_strText.GetText());
    }
};

class CApplicationSandbox
{
public:
    CApplicationSandbox()
    {
        winsys::Reset();
        m_Sandbox.MakeFolder("run");
        m_Sandbox.MakeFolder("data/ini");
        ::setenv("XDG_RUNTIME_DIR", m_Sandbox.Path("run").c_str(), 1);
        m_Sandbox.Write("bin/mountlist.ini", g_HeadlessMountList("..", {"ini=data/ini", "snapshots=data/snapshots"}));
    }
    // Made before the application, so gone after it: the process is left as
    // it started. The application's shut-down set the registry's components
    // aside (the engine's own render system admin among them); they come
    // back. The configuration layers a test made without starting an
    // application go, and the log's filter, which the start-up sets from the
    // configured level, is put back.
    ~CApplicationSandbox()
    {
        eCModuleAdmin::GetInstance().Create();
        eCConfigAdmin::GetInstance().DropLayers();
        bCMessageAdmin::GetInstance().SetFilterType(m_enuLogFilter);
    }
    CApplicationSandbox(CApplicationSandbox const &)             = delete;
    CApplicationSandbox & operator=(CApplicationSandbox const &) = delete;

    // Writes data/ini/<name>; the root element names the layer.
    void WriteConfig(std::string const & a_strName, std::string const & a_strContent) const
    {
        m_Sandbox.Write("data/ini/" + a_strName, a_strContent);
    }
    // A ConfigDefault.xml with the engine settings given inside <Engine>.
    void WriteDefaults(std::string const & a_strEngine = "") const
    {
        WriteConfig("ConfigDefault.xml", "<global><Engine><Window Name=\"Kalder\" Right=\"1024\" Bottom=\"768\"/>" +
                                             a_strEngine + "</Engine></global>");
    }
    CEngineFileSandbox const & Files() const { return m_Sandbox; }

    static HINSTANCE Instance()
    {
        static int s_iInstance = 0;
        return reinterpret_cast<HINSTANCE>(&s_iInstance);
    }

private:
    bEMessageFilterTypes const m_enuLogFilter = bCMessageAdmin::GetInstance().GetFilterType();
    // The process's runtime folder again once the sandbox's has gone.
    CScopedEnvironment const m_Environment{"XDG_RUNTIME_DIR"};
    CEngineFileSandbox       m_Sandbox;
};

#endif
