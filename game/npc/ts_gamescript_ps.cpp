/*
 * Runs a world entity's seven game scripts, each held as a script name in a property. Entering the
 * processing range registers a processible that points back at the component, and leaving the
 * range or destroying the component takes it out again. On a processing call, control goes from
 * the processible through the class switch to OnProcess, which runs one script while a game runs.
 * The other scripts run when their Run call is made; these calls and OnProcess share one helper
 * that skips empty names.
 */
#include "game/npc/ts_gamescript_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/admin/ts_gameapp.h"

// The property names equal the default script names that PostInitializeProperties sets, but the
// two lists are separate: renaming a property here leaves its default script as it was.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCGameScript_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(gCGameScript_PS, m_OnGameInit, "OnGameInit");
    TS_PROPERTY_MEMBER(gCGameScript_PS, m_OnGameStart, "OnGameStart");
    TS_PROPERTY_MEMBER(gCGameScript_PS, m_OnGameEnd, "OnGameEnd");
    TS_PROPERTY_MEMBER(gCGameScript_PS, m_OnGameProcess, "OnGameProcess");
    TS_PROPERTY_MEMBER(gCGameScript_PS, m_OnGamePauseStart, "OnGamePauseStart");
    TS_PROPERTY_MEMBER(gCGameScript_PS, m_OnGamePauseProcess, "OnGamePauseProcess");
    TS_PROPERTY_MEMBER(gCGameScript_PS, m_OnGamePauseEnd, "OnGamePauseEnd");
}

namespace
{
    constexpr TSU16 g_u16GamescriptpsVersion = 1;

    // One switch for the whole class: turning it off through any one component silences OnProcess
    // for all of them, while their processibles stay registered.
    TSBool g_bGameScriptClassProcessing = TSTrue;

    // A script named nothing is not asked for.
    TSI32 GameScriptRun(eCScriptProxyScript const & a_Script)
    {
        if (a_Script.GetScriptName().IsEmpty())
            return 0;
        return a_Script.CallScript(nullptr, nullptr, 0);
    }
} // namespace

gCGameScript_PS::CProcessor::~CProcessor()
{
    if (m_pOwner && IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
}

void gCGameScript_PS::CProcessor::OnProcess()
{
    if (g_bGameScriptClassProcessing && m_pOwner)
        m_pOwner->OnProcess();
}

gCGameScript_PS & gCGameScript_PS::operator=(gCGameScript_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
    m_OnGameInit         = a_Source.m_OnGameInit;
    m_OnGameStart        = a_Source.m_OnGameStart;
    m_OnGameEnd          = a_Source.m_OnGameEnd;
    m_OnGameProcess      = a_Source.m_OnGameProcess;
    m_OnGamePauseStart   = a_Source.m_OnGamePauseStart;
    m_OnGamePauseProcess = a_Source.m_OnGamePauseProcess;
    m_OnGamePauseEnd     = a_Source.m_OnGamePauseEnd;
    m_Processor.SetOwner(a_Source.m_Processor.GetOwner());
    return *this;
}

gCGameScript_PS::~gCGameScript_PS()
{
    // Unregistered first, so that the processor keeps no pointer to a member that is about to die.
    // With the owner cleared, the processible's own destructor then has nothing left to do.
    if (m_Processor.IsRegistered())
        eCProcessor::GetInstance().Unregister(&m_Processor);
    m_Processor.SetOwner(nullptr);
}

TSU16 gCGameScript_PS::GetVersion() const
{
    return g_u16GamescriptpsVersion;
}

TSBool gCGameScript_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool gCGameScript_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16GamescriptpsVersion);
}

bEResult gCGameScript_PS::Create()
{
    return eCEntityPropertySet::Create();
}

// A virtual call inside a constructor reaches no further than this class, and the qualified name
// says so.
gCGameScript_PS::gCGameScript_PS()
{
    // As the class registry's binding leaves a new object.
    gCGameScript_PS::PostInitializeProperties();
}

bEResult gCGameScript_PS::PostInitializeProperties()
{
    m_OnGameInit.SetScript(bCString("OnGameInit"));
    m_OnGameStart.SetScript(bCString("OnGameStart"));
    m_OnGameEnd.SetScript(bCString("OnGameEnd"));
    m_OnGameProcess.SetScript(bCString("OnGameProcess"));
    m_OnGamePauseStart.SetScript(bCString("OnGamePauseStart"));
    m_OnGamePauseProcess.SetScript(bCString("OnGamePauseProcess"));
    m_OnGamePauseEnd.SetScript(bCString("OnGamePauseEnd"));
    return eCEntityPropertySet::PostInitializeProperties();
}

bEResult gCGameScript_PS::ReadSaveGame(bCIStream &)
{
    // Takes nothing from the stream, just as WriteSaveGame puts nothing in; the two must change
    // together.
    return bEResult_Ok;
}

bEResult gCGameScript_PS::WriteSaveGame(bCOStream &)
{
    return bEResult_Ok;
}

eCEntityPropertySet::eEPSSaveGameRelevance gCGameScript_PS::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_Data;
}

TSBool gCGameScript_PS::IsClassProcessingEnabled() const
{
    return g_bGameScriptClassProcessing;
}

void gCGameScript_PS::EnableClassProcessing(TSBool a_bEnable)
{
    g_bGameScriptClassProcessing = a_bEnable;
}

void gCGameScript_PS::EnterProcessingRange()
{
    eCProcessor & Processor = eCProcessor::GetInstance();
    // Entering twice without an exit in between must not register the processible twice, so an old
    // registration goes first.
    if (m_Processor.IsRegistered())
        Processor.Unregister(&m_Processor);
    // The owner is set before registering, as the processible ignores calls while it has none.
    m_Processor.SetOwner(this);
    Processor.Register(&m_Processor);
    eCEntityPropertySet::EnterProcessingRange();
}

void gCGameScript_PS::ExitProcessingRange()
{
    if (m_Processor.IsRegistered())
        eCProcessor::GetInstance().Unregister(&m_Processor);
    m_Processor.SetOwner(nullptr);
    eCEntityPropertySet::ExitProcessingRange();
}

void gCGameScript_PS::OnProcess()
{
    gCGameApp * pApp = gCGameApp::GetInstance();
    // This check is made only on the per-frame path. RunOnGameProcessScript runs the same script
    // without asking whether a game runs.
    if (pApp && pApp->IsGameRunning())
        GameScriptRun(m_OnGameProcess);
}

TSI32 gCGameScript_PS::RunOnGameInitScript()
{
    return GameScriptRun(m_OnGameInit);
}

TSI32 gCGameScript_PS::RunOnGameStartScript()
{
    return GameScriptRun(m_OnGameStart);
}

TSI32 gCGameScript_PS::RunOnGameEndScript()
{
    return GameScriptRun(m_OnGameEnd);
}

TSI32 gCGameScript_PS::RunOnGameProcessScript()
{
    return GameScriptRun(m_OnGameProcess);
}

TSI32 gCGameScript_PS::RunOnGamePauseStartScript()
{
    return GameScriptRun(m_OnGamePauseStart);
}

TSI32 gCGameScript_PS::RunOnGamePauseProcessScript()
{
    return GameScriptRun(m_OnGamePauseProcess);
}

TSI32 gCGameScript_PS::RunOnGamePauseEndScript()
{
    return GameScriptRun(m_OnGamePauseEnd);
}
