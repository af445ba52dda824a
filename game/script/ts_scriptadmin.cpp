#include "game/script/ts_scriptadmin.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_runswitches.h"
#include "engine/core/ts_timer.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "game/admin/ts_gameapp.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/admin/ts_gameoptions.h"
#include "game/movement/ts_characteranimation.h"
#include "game/script/ts_scriptregistry.h"
#include "game/script/ts_scriptruntimesinglestate.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCScriptAdmin, eCScriptAdminBase)

char const * const gCScriptAdmin::ms_pcEntryName = "ScriptInit";

namespace
{
    TSBool g_bScriptErrorPrompt = TSTrue;

    // Names already reported while nobody answers prompts.
    std::set<std::string> & ReportedNames()
    {
        static std::set<std::string> s_setNames;
        return s_setNames;
    }

    void FaultLine(bCString const & a_strText)
    {
        bCErrorAdmin::GetInstance().CallFaultError(a_strText.GetText(), __FILE__, __LINE__);
    }

    // The library's file name without its folder.
    bCString FileNameOf(bCString const & a_strPath)
    {
        std::string const strPath(a_strPath.GetText());
        std::size_t const uSlash = strPath.find_last_of("/\\");
        return bCString(uSlash == std::string::npos ? strPath.c_str() : strPath.c_str() + uSlash + 1);
    }

    char const * const g_pcKindNames[] = {"AI state", "AI function", "AI callback", "script"};
} // namespace

constinit eTModuleAccessor<gCScriptAdmin> g_ScriptAdminAccessor("gCScriptAdmin");

TSBool gCScriptAdmin::IsScriptErrorPromptEnabled()
{
    return g_bScriptErrorPrompt;
}

void gCScriptAdmin::EnableScriptErrorPrompt(TSBool a_bEnable)
{
    g_bScriptErrorPrompt = a_bEnable;
    if (a_bEnable)
        ReportedNames().clear();
}

namespace
{
    // The run of calls that holds an admin's unit, with that admin (one at a
    // time; main thread only, as the scripts). Kept apart from the admin, so
    // that its members stay where every other call reads them.
    struct SHeldCallRun
    {
        gCScriptAdmin *   m_pAdmin = nullptr;
        gCScriptCallRun * m_pRun   = nullptr;
    } g_HeldCallRun;
} // namespace

gCScriptAdmin::gCScriptAdmin()
{
    g_RegisterGameComponent(*this, "gCScriptAdmin");
    m_Processor.SetOwner(this);
}

gCScriptAdmin::~gCScriptAdmin()
{
    // A run that holds the unit lets go with it: the run forgets the admin.
    if (g_HeldCallRun.m_pAdmin == this)
    {
        g_HeldCallRun.m_pRun->m_pAdmin = nullptr;
        g_HeldCallRun                  = {};
    }
    ClearDLLList();
}

bEResult gCScriptAdmin::Initialize()
{
    return eCEngineComponentBase::Initialize();
}

bEResult gCScriptAdmin::PostInitialize()
{
    LoadAllScriptDLLs();
    return bEResult_Ok;
}

bEResult gCScriptAdmin::Shutdown()
{
    gCCharacterAnimation::ClearCache();
    ClearDLLList();
    Invalidate();
    return bEResult_Ok;
}

void gCScriptAdmin::Process()
{
    gCScriptProcessingUnit::sSetNewFrame(eCTimer::GetInstance().GetGameTime());
    m_u32LastFrameTicks = m_u32FrameTicks;
    m_u32FrameTicks     = 0;
}

TSU32 gCScriptAdmin::GetProfileLastTicksFirst() const
{
    return m_u32LastFrameTicks;
}

// --- libraries -------------------------------------------------------------------------------------------

TSBool gCScriptAdmin::LoadAllScriptDLLs()
{
    gSGameOptions & Options = gSGameOptions::GetInstance();
    if (!Options.m_ScriptAutoLoading.Get())
        return TSTrue;
    bCString const       strFolder = Options.m_ScriptFolder.Get();
    bTObjArray<bCString> arrNames;
    eCVirtualFileSystem::GetInstance().FindFiles(strFolder, bCString("*.so"), arrNames);
    for (TSI32 i = 0; i < arrNames.GetCount(); ++i)
    {
        bCString strLower = arrNames[i];
        strLower.ToLower();
        if (strLower.Contains("script_"))
            LoadScriptDLL(strLower);
    }
    return TSTrue;
}

TSBool gCScriptAdmin::UnloadAllScriptDLLs()
{
    ClearDLLList();
    return TSTrue;
}

TSBool gCScriptAdmin::LoadScriptDLL(bCString const & a_strName)
{
    if (IsScriptDLLLoaded(a_strName))
        return TSTrue;
    bCString strPath = a_strName;
    bCString strFile = FileNameOf(a_strName);
    {
        // The engine file of the name; a name the file system does not know
        // is tried as it stands (an absolute path loads, nothing else does).
        eCArchiveFile File;
        if (eCArchiveManager::GetInstance().GetFile(a_strName, File))
        {
            bCString const strPhysical = File.GetPhysicalFilePath();
            if (!strPhysical.IsEmpty())
                strPath = strPhysical;
            strFile = File.GetFileName();
        }
    }
    void * hModule = g_LoadModuleFromPath(strPath.GetText());
    if (!hModule)
    {
        bCString strText;
        strText.Format("Could not load script module: %s.\nEnter debugger?", strPath.GetText());
        if (g_HasMessageBoxSink())
        {
            if (g_MessageBox(nullptr, strText.GetText(), "gCScriptAdmin::LoadScriptDLL",
                             MB_YESNO | MB_ICONINFORMATION) == IDYES)
                g_DebugBreak();
        }
        else
            FaultLine(strText);
        return TSFalse;
    }
    auto               pfnInit   = reinterpret_cast<gFScriptInit>(g_GetProcAddress(hModule, ms_pcEntryName));
    gSScriptRegistry * pRegistry = pfnInit ? pfnInit() : nullptr;
    gSScriptDLL *      pDLL      = new gSScriptDLL;
    pDLL->m_hModule              = hModule;
    pDLL->m_strFileName          = strFile;
    if (!pRegistry || !RegisterScriptDLL(*pDLL, *pRegistry))
    {
        g_UnloadModule(hModule);
        delete pDLL;
        return TSFalse;
    }
    m_arrModules.Add(pDLL);
    return TSTrue;
}

TSBool gCScriptAdmin::RegisterScriptDLL(gSScriptDLL & a_DLL, gSScriptRegistry const & a_Registry)
{
    if (!a_Registry.IsReadable())
    {
        FaultLine(bCString("gCScriptAdmin: the registration record of \"") + a_DLL.m_strFileName +
                  "\" cannot be read; nothing of it is registered");
        return TSFalse;
    }
    gSScriptRegistryArray const * const arrKinds[] = {&a_Registry.m_arrAIStates, &a_Registry.m_arrAIFunctions,
                                                      &a_Registry.m_arrAICallbacks, &a_Registry.m_arrScripts};
    bTPtrArray<eSScriptBase *> * const  arrLists[] = {&a_DLL.m_arrAIStates, &a_DLL.m_arrAIFunctions,
                                                      &a_DLL.m_arrAICallbacks, &a_DLL.m_arrScripts};
    for (TSI32 iKind = 0; iKind < 4; ++iKind)
    {
        gSScriptRegistryArray const & Array = *arrKinds[iKind];
        for (TSI32 i = 0; i < Array.m_iCount; ++i)
        {
            gSScriptRegistryEntry const & Entry = Array.m_pData[i];
            if (!Entry.IsUsable())
            {
                bCString strText;
                strText.Format("gCScriptAdmin: %s entry %d of \"%s\" has no %s; skipped", g_pcKindNames[iKind], i,
                               a_DLL.m_strFileName.GetText(), Entry.m_strName.IsEmpty() ? "name" : "function");
                FaultLine(strText);
                continue;
            }
            eSScriptBase * pRecord = RegisterOfKind(iKind, Entry.m_strName);
            if (!pRecord)
                continue;
            if (pRecord->m_pfnFunction)
            {
                // An earlier library keeps the name; this one holds no
                // reference on it.
                UnRegisterOfKind(iKind, pRecord);
                continue;
            }
            pRecord->m_pScriptModule = &a_DLL;
            pRecord->m_pfnFunction   = reinterpret_cast<eSScriptBase::eFScriptFunction>(Entry.m_pfnFunction);
            pRecord->m_strSourceFile = Entry.m_strSourcePath;
            pRecord->m_u64Calls      = 0;
            arrLists[iKind]->Add(pRecord);
        }
    }
    return TSTrue;
}

TSBool gCScriptAdmin::UnloadScriptDLL(bCString const & a_strName)
{
    for (TSI32 i = m_arrModules.GetCount() - 1; i >= 0; --i)
    {
        gSScriptDLL * pDLL = m_arrModules[i];
        if (pDLL->m_strFileName != a_strName)
            continue;
        bTPtrArray<eSScriptBase *> * const arrLists[] = {&pDLL->m_arrAIStates, &pDLL->m_arrAIFunctions,
                                                         &pDLL->m_arrAICallbacks, &pDLL->m_arrScripts};
        for (TSI32 iKind = 0; iKind < 4; ++iKind)
        {
            bTPtrArray<eSScriptBase *> & List = *arrLists[iKind];
            for (TSI32 j = 0; j < List.GetCount(); ++j)
            {
                eSScriptBase * pRecord   = List[j];
                pRecord->m_pScriptModule = nullptr;
                pRecord->m_pfnFunction   = nullptr;
                pRecord->m_strSourceFile.Clear();
                UnRegisterOfKind(iKind, pRecord);
            }
            List.RemoveAll();
        }
        if (pDLL->m_hModule)
            g_UnloadModule(pDLL->m_hModule);
        m_arrModules.RemoveAt(i);
        delete pDLL;
        return TSTrue;
    }
    return TSTrue;
}

void gCScriptAdmin::ClearDLLList()
{
    while (m_arrModules.GetCount() > 0)
    {
        TSI32 const iBefore = m_arrModules.GetCount();
        UnloadScriptDLL(m_arrModules[iBefore - 1]->m_strFileName);
        if (m_arrModules.GetCount() == iBefore)
            break;
    }
}

TSBool gCScriptAdmin::IsScriptDLLLoaded(bCString const & a_strName) const
{
    for (TSI32 i = 0; i < m_arrModules.GetCount(); ++i)
        if (m_arrModules[i]->m_strFileName == a_strName)
            return TSTrue;
    return TSFalse;
}

TSI32 gCScriptAdmin::GetScriptDLLCount() const
{
    return m_arrModules.GetCount();
}

gSScriptDLL const * gCScriptAdmin::GetScriptDLLAt(TSI32 a_iIndex) const
{
    if (a_iIndex < 0 || a_iIndex >= m_arrModules.GetCount())
        return nullptr;
    return m_arrModules[a_iIndex];
}

// --- registration ----------------------------------------------------------------------------------------

gSScript * gCScriptAdmin::RegisterScript(bCString const & a_strName)
{
    return eCScriptFunctionMap::GetInstance().RegisterScript(a_strName);
}

TSBool gCScriptAdmin::UnRegisterScript(gSScript * a_pScript)
{
    return eCScriptFunctionMap::GetInstance().UnRegisterScript(a_pScript);
}

gSScriptAIState * gCScriptAdmin::RegisterScriptAIState(bCString const & a_strName)
{
    return eCScriptFunctionMap::GetInstance().RegisterScriptAIState(a_strName);
}

gSScriptAIFunction * gCScriptAdmin::RegisterScriptAIFunction(bCString const & a_strName)
{
    return eCScriptFunctionMap::GetInstance().RegisterScriptAIFunction(a_strName);
}

gSScriptAICallback * gCScriptAdmin::RegisterScriptAICallback(bCString const & a_strName)
{
    return eCScriptFunctionMap::GetInstance().RegisterScriptAICallback(a_strName);
}

TSBool gCScriptAdmin::UnRegisterScriptAIState(gSScriptAIState * a_pState)
{
    return eCScriptFunctionMap::GetInstance().UnRegisterScriptAIState(a_pState);
}

TSBool gCScriptAdmin::UnRegisterScriptAIFunction(gSScriptAIFunction * a_pFunction)
{
    return eCScriptFunctionMap::GetInstance().UnRegisterScriptAIFunction(a_pFunction);
}

TSBool gCScriptAdmin::UnRegisterScriptAICallback(gSScriptAICallback * a_pCallback)
{
    return eCScriptFunctionMap::GetInstance().UnRegisterScriptAICallback(a_pCallback);
}

eSScriptBase * gCScriptAdmin::RegisterOfKind(TSI32 a_iKind, bCString const & a_strName)
{
    switch (a_iKind)
    {
    case 0:
        return RegisterScriptAIState(a_strName);
    case 1:
        return RegisterScriptAIFunction(a_strName);
    case 2:
        return RegisterScriptAICallback(a_strName);
    default:
        return RegisterScript(a_strName);
    }
}

void gCScriptAdmin::UnRegisterOfKind(TSI32 a_iKind, eSScriptBase * a_pRecord)
{
    switch (a_iKind)
    {
    case 0:
        UnRegisterScriptAIState(a_pRecord);
        break;
    case 1:
        UnRegisterScriptAIFunction(a_pRecord);
        break;
    case 2:
        UnRegisterScriptAICallback(a_pRecord);
        break;
    default:
        UnRegisterScript(a_pRecord);
        break;
    }
}

gSScriptAIState const * gCScriptAdmin::GetScriptAIState(bCString const & a_strName) const
{
    return eCScriptFunctionMap::GetInstance().GetScriptAIState(a_strName);
}

gSScriptAIFunction const * gCScriptAdmin::GetScriptAIFunction(bCString const & a_strName) const
{
    return eCScriptFunctionMap::GetInstance().GetScriptAIFunction(a_strName);
}

gSScriptAICallback const * gCScriptAdmin::GetScriptAICallback(bCString const & a_strName) const
{
    return eCScriptFunctionMap::GetInstance().GetScriptAICallback(a_strName);
}

gSScript const * gCScriptAdmin::GetScript(bCString const & a_strName) const
{
    return eCScriptFunctionMap::GetInstance().GetScript(a_strName);
}

// --- running code ----------------------------------------------------------------------------------------

namespace
{
    // Every call of a script asks both switches: inlined into the calls.
    inline bool EntityProcessingEnabled()
    {
        eCSceneAdmin * const pScene = eCSceneAdmin::GetInstance();
        return pScene && pScene->GetAccessToEntityAdmin().IsProcessingEnabled();
    }

    inline bool GameRunning()
    {
        gCGameApp * const pApp = gCGameApp::GetInstance();
        return pApp && pApp->IsGameRunning();
    }

    // An answer kept at the switches' count and the registries' departures
    // of its question; 0 while nothing is kept. Only a yes is kept: a no is
    // asked anew, so that an admin or a session that joins a registry needs
    // no count of its own.
    struct SKeptAnswer
    {
        TSU32 m_u32Changes    = 0;
        TSU32 m_u32Departures = 0;

        // The counts of now, taken before the questions: a write while they
        // are asked leaves the answer unkept.
        static SKeptAnswer Now()
        {
            return {g_u32RunSwitchChanges, __atomic_load_n(&g_u32ModuleDepartures, __ATOMIC_ACQUIRE)};
        }
        bool Stands() const
        {
            return m_u32Changes == g_u32RunSwitchChanges && eCRuntimeState::IsInitialised() &&
                   m_u32Departures == __atomic_load_n(&g_u32ModuleDepartures, __ATOMIC_ACQUIRE);
        }
    };

    // Both switches on, as the calls from a script and by name ask them
    // (game running, then entity processing).
    SKeptAnswer g_KeptGo;

    [[gnu::noinline]] bool AskGo()
    {
        SKeptAnswer const Counts = SKeptAnswer::Now();
        g_KeptGo.m_u32Changes    = 0;
        gCGameApp * const pApp   = gCGameApp::GetInstance();
        if (!pApp)
            return false;
        gCGameApp::ClearSessionAnswered();
        if (!pApp->IsGameRunning())
            return false;
        TSBool const bKeep = pApp->IsGameRunningAnswerKept();
        if (!EntityProcessingEnabled())
            return false;
        if (bKeep && eCRuntimeState::IsInitialised())
            g_KeptGo = Counts;
        return true;
    }

    inline bool GameRunningAndProcessing()
    {
        return g_KeptGo.Stands() || AskGo();
    }
} // namespace

TSBool gCScriptAdmin::IsEntityProcessingEnabled()
{
    return EntityProcessingEnabled();
}

TSBool gCScriptAdmin::IsGameRunning()
{
    return GameRunning();
}

void gCScriptAdmin::PromptNotRegistered(char const * a_pcPrefix, bCString const & a_strName, char const * a_pcCaption)
{
    if (!g_bScriptErrorPrompt)
        return;
    bCString const strText = bCString(a_pcPrefix) + a_strName + " !";
    if (!g_HasMessageBoxSink())
    {
        // Nobody answers: the fault goes to the log once per name and the
        // program goes on.
        if (ReportedNames().insert(std::string(a_pcCaption) + "|" + a_strName.GetText()).second)
            FaultLine(strText);
        return;
    }
    switch (g_MessageBox(nullptr, strText.GetText(), a_pcCaption, MB_ABORTRETRYIGNORE | MB_ICONERROR))
    {
    case IDABORT:
        bCErrorAdmin::GetInstance().CallFatalError(strText.GetText(), __FILE__, __LINE__);
        break;
    case IDIGNORE:
        g_bScriptErrorPrompt = TSFalse;
        break;
    default:
        break;
    }
}

namespace
{
    bCString NameOf(eSScriptBase const * a_pRecord)
    {
        return a_pRecord && a_pRecord->m_pName ? *a_pRecord->m_pName : bCString();
    }
} // namespace

TSBool gCScriptAdmin::RunScriptState(gSScriptAIState * a_pState, bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                     gCScriptProcessingUnit * a_pUnit)
{
    if (!EntityProcessingEnabled())
        return TSFalse;
    if (!a_pState)
        return TSTrue;
    if (!a_pState->m_pfnFunction)
    {
        PromptNotRegistered("gCScriptAdmin::RunScriptState - Scripted state is not registered: ", NameOf(a_pState),
                            "gCScriptAdmin::RunScript(..)");
        return TSTrue;
    }
    ++a_pState->m_u64Calls;
    return reinterpret_cast<gFScriptAIState>(a_pState->m_pfnFunction)(a_Stack, a_pUnit);
}

TSBool gCScriptAdmin::RunScriptState(bCString const & a_strName, bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                     gCScriptProcessingUnit * a_pUnit)
{
    eSScriptBase const * pRecord = GetScriptAIState(a_strName);
    if (pRecord && pRecord->m_pfnFunction)
        return RunScriptState(const_cast<eSScriptBase *>(pRecord), a_Stack, a_pUnit);
    if (!EntityProcessingEnabled())
        return TSFalse;
    PromptNotRegistered("gCScriptAdmin::RunScriptState - Scripted state is not registered: ", a_strName,
                        "gCScriptAdmin::RunScriptState(..)");
    return TSTrue;
}

namespace
{
    // The run of a function record that has its function: inlined into the
    // admin's call and into the unit's command call below, which every AI
    // command takes.
    inline TSBool RunAIFunctionFound(gSScriptAIFunction * a_pFunction, bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                     gCScriptProcessingUnit * a_pUnit)
    {
        if (!EntityProcessingEnabled())
            return TSFalse;
        ++a_pFunction->m_u64Calls;
        if (!reinterpret_cast<gFScriptAIFunction>(a_pFunction->m_pfnFunction)(a_Stack, a_pUnit))
            return TSFalse;
        if (a_pUnit)
            a_pUnit->ProcessExitScript();
        if (a_Stack.GetCount() > 1)
            a_Stack.Pop();
        return TSTrue;
    }
} // namespace

TSBool gCScriptAdmin::RunScriptFunction(gSScriptAIFunction *                    a_pFunction,
                                        bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                        gCScriptProcessingUnit *                a_pUnit)
{
    if (a_pFunction && a_pFunction->m_pfnFunction)
        return RunAIFunctionFound(a_pFunction, a_Stack, a_pUnit);
    if (!EntityProcessingEnabled())
        return TSFalse;
    if (a_pFunction)
        PromptNotRegistered("gCScriptAdmin::RunScriptFunction - Scripted ai function is not registered: ",
                            NameOf(a_pFunction), "gCScriptAdmin::RunScript(..)");
    return TSTrue;
}

namespace
{
    // The command's element names its function through the command's
    // reference while the command runs it; one still on the stack when the
    // call returns (a function that stays to be resumed, no admin, entity
    // processing off) takes a reference of its own then. It was pushed at
    // the count below: an element there now is it, or one whose name is
    // its own (every call settles its element before it returns).
    class CLentFunctionGuard
    {
    public:
        CLentFunctionGuard(bTObjStack<gScriptRunTimeSingleState> & a_Stack, TSI32 a_iBelow)
            : m_Stack(a_Stack), m_iBelow(a_iBelow)
        {
        }
        CLentFunctionGuard(CLentFunctionGuard const &)             = delete;
        CLentFunctionGuard & operator=(CLentFunctionGuard const &) = delete;
        ~CLentFunctionGuard()
        {
            if (!m_bPopped && m_Stack.GetCount() > m_iBelow)
                m_Stack[m_iBelow].KeepLentFunction();
        }
        // The call popped the element itself: the stack need not be read
        // again.
        void Popped() { m_bPopped = true; }

    private:
        bTObjStack<gScriptRunTimeSingleState> & m_Stack;
        TSI32                                   m_iBelow;
        bool                                    m_bPopped = false;
    };
} // namespace

namespace
{
    // What a command call may do: nothing without a script admin; with one
    // and entity processing off, only an unbound function's own answer.
    enum ECommandGo
    {
        ECommandGo_NoAdmin,
        ECommandGo_AdminOnly,
        ECommandGo_Go
    };

    // A go (the script admin there, entity processing on), kept as above.
    // The switches' count moves with every write of the processing switch
    // and the departures with an admin gone, so that one compare of each
    // answers both admins and the switch while they stand.
    SKeptAnswer g_KeptCommandGo;

    [[gnu::noinline]] ECommandGo AskCommandGo()
    {
        SKeptAnswer const Counts     = SKeptAnswer::Now();
        g_KeptCommandGo.m_u32Changes = 0;
        if (!gCScriptAdmin::GetInstance())
            return ECommandGo_NoAdmin;
        if (!EntityProcessingEnabled())
            return ECommandGo_AdminOnly;
        if (eCRuntimeState::IsInitialised())
            g_KeptCommandGo = Counts;
        return ECommandGo_Go;
    }

    // The end of a bound function's call that finished, but for the
    // steady state's (the element alone on top of the unit's own stack,
    // without an exit script): the exit script, then the element popped
    // when it is still on top at its place, else the top above the bottom.
    [[gnu::noinline]] void FinishBoundCommand(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                              gCScriptProcessingUnit * a_pUnit, gScriptRunTimeSingleState & a_Element,
                                              TSI32 a_iBelow)
    {
        if (a_pUnit)
            a_pUnit->ProcessExitScript();
        if (a_Stack.GetCount() == a_iBelow + 1 && a_iBelow > 0 && &a_Stack.Top() == &a_Element)
        {
            a_Stack.PopTop(a_Element);
            return;
        }
        if (a_Stack.GetCount() > 1)
            a_Stack.Pop();
        // As an unbound function's call (below).
        if (a_iBelow > 0 && a_Stack.GetCount() == a_iBelow + 1 && &a_Stack.Top() == &a_Element)
            a_Stack.Pop();
    }

    inline ECommandGo CommandGo()
    {
        return g_KeptCommandGo.Stands() ? ECommandGo_Go : AskCommandGo();
    }
} // namespace

// The unit's command call is defined here, beside the function's run, so
// that the run is inlined into it: every AI command takes it. It does what
// RunScriptFunction does with the element's function.
TSBool gCScriptProcessingUnit::CallAIFunction(gCScriptProxyAIFunction const &         a_Function,
                                              bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                              gCScriptProcessingUnit * a_pUnit, gSArgsForScriptBase * a_pArguments)
{
    // The command's function, read once: nothing below writes its proxy.
    auto * const                pFunction = const_cast<eSScriptBase *>(a_Function.GetScript());
    TSI32 const                 iBelow    = a_Stack.GetCount();
    gScriptRunTimeSingleState & Element   = a_Stack.PushNew();
    CLentFunctionGuard          Settle(a_Stack, iBelow);
    Element.LendFunction(a_Function);
    // A fresh element's callback is empty: only one to take is copied. The
    // element below is the one that was on top before the push.
    if (iBelow > 0)
        if (gCScriptProxyAICallback const & Below = a_Stack[iBelow - 1].m_LocalCallback; Below.IsValid())
            Element.m_LocalCallback.CopyFrom(Below);
    // A fresh element holds no record.
    Element.m_pArguments   = a_pArguments;
    ECommandGo const enuGo = CommandGo();
    if (enuGo == ECommandGo_NoAdmin)
        return TSFalse;
    if (!pFunction || !pFunction->m_pfnFunction)
    {
        gCScriptAdmin * const pAdmin = gCScriptAdmin::GetInstance();
        if (!pAdmin || !pAdmin->RunScriptFunction(pFunction, a_Stack, a_pUnit))
            return TSFalse;
    }
    else
    {
        if (enuGo != ECommandGo_Go)
            return TSFalse;
        ++pFunction->m_u64Calls;
        if (!reinterpret_cast<gFScriptAIFunction>(pFunction->m_pfnFunction)(a_Stack, a_pUnit))
            return TSFalse;
        // The unit's own stack (the usual caller's): one read of its top
        // answers both the exit script's question and whether the top is
        // the command's element, which is the one at the count before the
        // push when the count is one above it.
        if (a_pUnit && &a_pUnit->m_Stack == &a_Stack && iBelow > 0)
            if (a_Stack.GetCount() == iBelow + 1 && &a_Stack[iBelow] == &Element &&
                !Element.m_ExitScript.IsScriptValid())
            {
                a_Stack.PopTop(Element);
                Settle.Popped();
                return TSTrue;
            }
        FinishBoundCommand(a_Stack, a_pUnit, Element, iBelow);
        return TSTrue;
    }
    // An unbound function answers finished but leaves its element: the call
    // takes it back, so a caller that calls again every frame does not grow
    // the stack (the record goes with it).
    if (iBelow > 0 && a_Stack.GetCount() == iBelow + 1 && &a_Stack.Top() == &Element)
        a_Stack.Pop();
    return TSTrue;
}

TSBool gCScriptAdmin::RunScriptFunction(bCString const & a_strName, bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                        gCScriptProcessingUnit * a_pUnit)
{
    eSScriptBase const * pRecord = GetScriptAIFunction(a_strName);
    if (pRecord && pRecord->m_pfnFunction)
        return RunScriptFunction(const_cast<eSScriptBase *>(pRecord), a_Stack, a_pUnit);
    if (!EntityProcessingEnabled())
        return TSFalse;
    PromptNotRegistered("gCScriptAdmin::RunScriptFunction - Scripted ai function is not registered: ", a_strName,
                        "gCScriptAdmin::RunScript(..)");
    return TSTrue;
}

TSBool gCScriptAdmin::RunScriptCallback(gSScriptAICallback * a_pCallback, gCScriptProcessingUnit * a_pUnit)
{
    if (!EntityProcessingEnabled())
        return TSFalse;
    if (!a_pCallback)
        return TSTrue;
    if (!a_pCallback->m_pfnFunction)
    {
        PromptNotRegistered("gCScriptAdmin::RunScriptCallback - Scripted callback is not registered: ",
                            NameOf(a_pCallback), "gCScriptAdmin::RunScript(..)");
        return TSTrue;
    }
    ++a_pCallback->m_u64Calls;
    return reinterpret_cast<gFScriptAICallback>(a_pCallback->m_pfnFunction)(a_pUnit);
}

TSBool gCScriptAdmin::RunScriptCallback(bCString const & a_strName, gCScriptProcessingUnit * a_pUnit)
{
    eSScriptBase const * pRecord = GetScriptAICallback(a_strName);
    if (pRecord && pRecord->m_pfnFunction)
        return RunScriptCallback(const_cast<eSScriptBase *>(pRecord), a_pUnit);
    if (!EntityProcessingEnabled())
        return TSFalse;
    PromptNotRegistered("gCScriptAdmin::RunScriptCallback - Scripted callback is not registered: ", a_strName,
                        "gCScriptAdmin::RunScriptCallback(..)");
    return TSTrue;
}

TSI32 gCScriptAdmin::RunScript(gSScript * a_pScript, gCScriptProcessingUnit * a_pUnit)
{
    if (!EntityProcessingEnabled())
        return 0;
    return static_cast<TSI32>(RunScriptProcessing(a_pScript, a_pUnit));
}

std::intptr_t gCScriptAdmin::RunScriptProcessing(gSScript * a_pScript, gCScriptProcessingUnit * a_pUnit)
{
    if (!a_pScript)
        return 0;
    if (!a_pScript->m_pfnFunction)
    {
        PromptNotRegistered("gCScriptAdmin::RunScript - Script is not registered: ", NameOf(a_pScript),
                            "gCScriptAdmin::RunScript(..)");
        return 0;
    }
    std::intptr_t const iParam = a_pUnit ? a_pUnit->GetPointerParameter() : 0;
    ++a_pScript->m_u64Calls;
    return reinterpret_cast<gFScript>(a_pScript->m_pfnFunction)(a_pUnit, nullptr, nullptr, iParam);
}

TSI32 gCScriptAdmin::RunScript(bCString const & a_strName, gCScriptProcessingUnit * a_pUnit)
{
    eSScriptBase const * pRecord = GetScript(a_strName);
    if (pRecord && pRecord->m_pfnFunction)
        return RunScript(const_cast<eSScriptBase *>(pRecord), a_pUnit);
    if (!EntityProcessingEnabled())
        return 0;
    PromptNotRegistered(" - Script is not registered: ", a_strName, "gCScriptAdmin::RunScript(..)");
    return 0;
}

TSI32 gCScriptAdmin::RunScriptFromScript(gSScript * a_pScript, gCScriptProcessingUnit * a_pUnit, void * a_pSelf,
                                         void * a_pOther, std::intptr_t a_iParam)
{
    if (!EntityProcessingEnabled() || !a_pScript || !a_pScript->m_pfnFunction)
        return 0;
    ++a_pScript->m_u64Calls;
    return reinterpret_cast<gFScript>(a_pScript->m_pfnFunction)(a_pUnit, a_pSelf, a_pOther, a_iParam);
}

TSI32 gCScriptAdmin::RunScriptFromScript(bCString const & a_strName, gCScriptProcessingUnit * a_pUnit, void * a_pSelf,
                                         void * a_pOther, std::intptr_t a_iParam)
{
    eSScriptBase const * pRecord = GetScript(a_strName);
    if (pRecord && pRecord->m_pfnFunction)
        return RunScriptFromScript(const_cast<eSScriptBase *>(pRecord), a_pUnit, a_pSelf, a_pOther, a_iParam);
    if (!EntityProcessingEnabled())
        return 0;
    PromptNotRegistered(" - Script is not registered: ", a_strName, "gCScriptAdmin::RunScriptFromScript(..)");
    return 0;
}

namespace
{
    // The unit's integer of a call while it runs, given back after it.
    class CUnitParameterScope
    {
    public:
        CUnitParameterScope(gCScriptProcessingUnit & a_Unit, std::intptr_t a_iParam)
            : m_Unit(a_Unit), m_iParam(a_Unit.GetPointerParameter())
        {
            m_Unit.SetIntParameter(a_iParam);
        }
        ~CUnitParameterScope() { m_Unit.SetIntParameter(m_iParam); }
        CUnitParameterScope(CUnitParameterScope const &)             = delete;
        CUnitParameterScope & operator=(CUnitParameterScope const &) = delete;

    private:
        gCScriptProcessingUnit & m_Unit;
        std::intptr_t            m_iParam;
    };

    // A call's values in the admin's unit while it runs: its references
    // taken in the unit itself and let go after it (self first, whatever the
    // call set them to), the unit's integer given back.
    class CUnitCallScope
    {
    public:
        CUnitCallScope(gCScriptProcessingUnit & a_Unit, eCEntity * a_pSelf, eCEntity * a_pOther, std::intptr_t a_iParam)
            : m_Unit(a_Unit), m_iParam(a_Unit.GetPointerParameter())
        {
            m_Unit.BeginCallEntities(a_pSelf, a_pOther);
            m_Unit.SetIntParameter(a_iParam);
        }
        ~CUnitCallScope()
        {
            m_Unit.EndCallEntities();
            m_Unit.SetIntParameter(m_iParam);
        }
        CUnitCallScope(CUnitCallScope const &)             = delete;
        CUnitCallScope & operator=(CUnitCallScope const &) = delete;

    private:
        gCScriptProcessingUnit & m_Unit;
        std::intptr_t            m_iParam;
    };

    // An inner call's scope while an outer call's references are held: they
    // are moved aside and back, so that an outer entity the inner call
    // destroyed comes back as none, never as the address it had. Out of
    // line: the calls the game makes from outside a script hold none and
    // keep nothing aside.
    template <typename FRun>
    [[gnu::noinline]] std::intptr_t RunNested(gCScriptProcessingUnit & a_Unit, eCEntity * a_pSelf, eCEntity * a_pOther,
                                              std::intptr_t a_iParam, FRun const & a_Run)
    {
        eCEntityProxy Self;
        eCEntityProxy Other;
        a_Unit.SwapCallEntities(Self, Other);
        std::intptr_t iResult;
        {
            CUnitCallScope const Scope(a_Unit, a_pSelf, a_pOther, a_iParam);
            iResult = a_Run();
        }
        a_Unit.SwapCallEntities(Self, Other);
        return iResult;
    }

    template <typename FRun>
    inline std::intptr_t RunInUnit(gCScriptProcessingUnit & a_Unit, eCEntity * a_pSelf, eCEntity * a_pOther,
                                   std::intptr_t a_iParam, FRun const & a_Run)
    {
        if (a_Unit.HoldsCallEntities())
            return RunNested(a_Unit, a_pSelf, a_pOther, a_iParam, a_Run);
        CUnitCallScope const Scope(a_Unit, a_pSelf, a_pOther, a_iParam);
        return a_Run();
    }
} // namespace

std::intptr_t gCScriptAdmin::CallScript(gSScript * a_pScript, eCEntity * a_pSelf, eCEntity * a_pOther,
                                        std::intptr_t a_iParam)
{
    if (!EntityProcessingEnabled())
        return 0;
    return RunInUnit(m_Unit, a_pSelf, a_pOther, a_iParam,
                     [this, a_pScript]() { return RunScriptProcessing(a_pScript, &m_Unit); });
}

std::intptr_t gCScriptAdmin::CallScript(bCString const & a_strName, eCEntity * a_pSelf, eCEntity * a_pOther,
                                        std::intptr_t a_iParam)
{
    if (!GameRunningAndProcessing())
        return 0;
    return RunInUnit(m_Unit, a_pSelf, a_pOther, a_iParam,
                     [this, &a_strName]() -> std::intptr_t { return RunScript(a_strName, &m_Unit); });
}

std::intptr_t gCScriptAdmin::CallScriptFromScript(gSScript * a_pScript, void * a_pSelf, void * a_pOther,
                                                  std::intptr_t a_iParam)
{
    // The run's own check of the processing switch is the one just made.
    if (!a_pScript || !a_pScript->m_pfnFunction || !GameRunningAndProcessing())
        return 0;
    ++a_pScript->m_u64Calls;
    return reinterpret_cast<gFScript>(a_pScript->m_pfnFunction)(&m_Unit, a_pSelf, a_pOther, a_iParam);
}

std::intptr_t gCScriptAdmin::CallScriptFromScript(bCString const & a_strName, void * a_pSelf, void * a_pOther,
                                                  std::intptr_t a_iParam)
{
    if (!GameRunningAndProcessing())
        return 0;
    return RunScriptFromScript(a_strName, &m_Unit, a_pSelf, a_pOther, a_iParam);
}

namespace
{
    // A field of a report's line: its tabs and line ends as spaces, so that
    // no name splits the line.
    std::string ReportField(bCString const & a_strText)
    {
        std::string strField = a_strText.GetText();
        for (char & c : strField)
            if (c == '\t' || c == '\n' || c == '\r')
                c = ' ';
        return strField;
    }
} // namespace

TSBool gCScriptAdmin::WriteCallReport(char const * a_pcPath, bCString & a_strError) const
{
    std::FILE * pFile = a_pcPath && *a_pcPath ? std::fopen(a_pcPath, "wb") : nullptr;
    if (!pFile)
    {
        a_strError = a_pcPath && *a_pcPath ? std::strerror(errno) : "no file named";
        return TSFalse;
    }
    TSBool bWritten = std::fputs("# kalder script report\n", pFile) >= 0;
    for (gSScriptDLL const * pDLL : m_arrModules)
    {
        bTPtrArray<eSScriptBase *> const * const arrLists[] = {&pDLL->m_arrAIStates, &pDLL->m_arrAIFunctions,
                                                               &pDLL->m_arrAICallbacks, &pDLL->m_arrScripts};
        for (TSI32 iKind = 0; iKind < 4; ++iKind)
            for (eSScriptBase const * pRecord : *arrLists[iKind])
                if (bWritten && std::fprintf(pFile, "%" PRIu64 "\t%s\t%s\t%s\n", pRecord->m_u64Calls,
                                             g_pcKindNames[iKind], ReportField(NameOf(pRecord)).c_str(),
                                             ReportField(pRecord->m_strSourceFile).c_str()) < 0)
                    bWritten = TSFalse;
    }
    if (std::fclose(pFile) != 0 || !bWritten)
    {
        a_strError = "the file could not be written whole";
        return TSFalse;
    }
    return TSTrue;
}

// --- runs of calls for one self ------------------------------------------------------------------

std::intptr_t gCScriptAdmin::CallScriptInRun(gSScript * a_pScript, gCScriptCallRun const & a_Run,
                                             std::intptr_t a_iParam)
{
    if (!EntityProcessingEnabled())
        return 0;
    // A record without function prompts as an ordinary call does.
    if (!a_pScript || !a_pScript->m_pfnFunction)
        return CallScript(a_pScript, a_Run.m_pSelf, nullptr, a_iParam);
    // The run's first call, or its last script changed what the unit holds
    // (or the entity went): the unit takes the run's self as a call does.
    if (!m_Unit.HoldsSelfAlone(a_Run.m_pSelf))
    {
        m_Unit.EndCallEntities();
        m_Unit.BeginCallEntities(a_Run.m_pSelf, nullptr);
    }
    CUnitParameterScope const Scope(m_Unit, a_iParam);
    ++a_pScript->m_u64Calls;
    return reinterpret_cast<gFScript>(a_pScript->m_pfnFunction)(&m_Unit, nullptr, nullptr, a_iParam);
}

std::intptr_t gCScriptCallRun::CallAnew(gSScript * a_pScript, eCEntity * a_pSelf, std::intptr_t a_iParam)
{
    // A component left a registry since the run took its admin: the run
    // lets go and the admin is asked again.
    if (m_pAdmin && m_u32Departures != __atomic_load_n(&g_u32ModuleDepartures, __ATOMIC_ACQUIRE))
        End();
    if (m_pAdmin)
        return m_pAdmin->CallScript(a_pScript, a_pSelf, nullptr, a_iParam);
    gCScriptAdmin * const pAdmin = gCScriptAdmin::GetInstance();
    if (!pAdmin)
        return 0;
    if (a_pSelf != m_pSelf || g_HeldCallRun.m_pRun || pAdmin->m_Unit.HoldsCallEntities())
        return pAdmin->CallScript(a_pScript, a_pSelf, nullptr, a_iParam);
    // The accessor kept the admin at the present count.
    g_HeldCallRun   = {pAdmin, this};
    m_pAdmin        = pAdmin;
    m_u32Departures = __atomic_load_n(&g_u32ModuleDepartures, __ATOMIC_ACQUIRE);
    return pAdmin->CallScriptInRun(a_pScript, *this, a_iParam);
}

void gCScriptCallRun::End()
{
    gCScriptAdmin * const pAdmin = m_pAdmin;
    m_pAdmin                     = nullptr;
    if (g_HeldCallRun.m_pRun != this)
        return;
    g_HeldCallRun = {};
    pAdmin->m_Unit.EndCallEntities();
}
