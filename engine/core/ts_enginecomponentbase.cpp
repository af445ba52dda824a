/*
 * Supplies the defaults a component inherits and keeps its small state: two flags, a level and a
 * pointer to its registry. Derived classes override the hooks they need, and EngineMessageProc
 * calls these virtually, so a message ends in the override. The pointer starts null and this class
 * gives it no other value; the friend eCModuleAdmin has to fill it in, and the destructor uses it
 * to leave the registry.
 */
#include "engine/core/ts_enginecomponentbase.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_moduleadmin.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCEngineComponentBase, bCObjectRefBase)

eCEngineComponentBase::eCEngineComponentBase()
    : m_bEnabled(TSTrue), m_bSecondFlag(TSTrue), m_iModuleLevel(0), m_pModuleAdmin(nullptr)
{
}

// The copy starts without a registry even when the source has one, so its destructor does not sign
// off a component that was not registered.
eCEngineComponentBase::eCEngineComponentBase(eCEngineComponentBase const & a_Source)
    : bCObjectRefBase(a_Source), m_bEnabled(a_Source.m_bEnabled), m_bSecondFlag(a_Source.m_bSecondFlag),
      m_iModuleLevel(a_Source.m_iModuleLevel), m_pModuleAdmin(nullptr)
{
}

eCEngineComponentBase & eCEngineComponentBase::operator=(eCEngineComponentBase const & a_Source)
{
    if (this == &a_Source)
        return *this;
    bCObjectRefBase::operator=(a_Source);
    // m_pModuleAdmin is not assigned: registration belongs to the object, not its value, so a
    // registered target stays with its own registry.
    m_bEnabled     = a_Source.m_bEnabled;
    m_bSecondFlag  = a_Source.m_bSecondFlag;
    m_iModuleLevel = a_Source.m_iModuleLevel;
    return *this;
}

eCEngineComponentBase::~eCEngineComponentBase()
{
    if (m_pModuleAdmin)
        m_pModuleAdmin->Forget(*this);
}

TSU16 eCEngineComponentBase::GetVersion() const
{
    return 1;
}

bEResult eCEngineComponentBase::Create()
{
    return bCObjectRefBase::Create();
}

void eCEngineComponentBase::Destroy()
{
    // Invalidate is not virtual, so this runs the base version even where a derived class declares
    // its own, as eCDebugModule does; the switch there keeps its value.
    Invalidate();
    bCObjectRefBase::Destroy();
}

void eCEngineComponentBase::Invalidate()
{
    m_bEnabled     = TSTrue;
    m_bSecondFlag  = TSTrue;
    m_iModuleLevel = 0;
}

bEResult eCEngineComponentBase::Initialize()
{
    return bEResult_Ok;
}

bEResult eCEngineComponentBase::PostInitialize()
{
    return bEResult_Ok;
}

bEResult eCEngineComponentBase::PreShutdown()
{
    return bEResult_Ok;
}

bEResult eCEngineComponentBase::Shutdown()
{
    return bEResult_Ok;
}

void eCEngineComponentBase::OnAppInitialized() {}

void eCEngineComponentBase::ApplyConfiguration() {}

bEResult eCEngineComponentBase::WorldActivate()
{
    return bEResult_Ok;
}

bEResult eCEngineComponentBase::WorldDeactivate()
{
    return bEResult_Ok;
}

bEResult eCEngineComponentBase::AfterWorldDeactivate()
{
    return bEResult_Ok;
}

void eCEngineComponentBase::EngineMessageProc(eSEngineMessage & a_Message)
{
    // The results of the calls are dropped. An override that handles further types must hand the
    // rest to this method, or type 19, for example, no longer leads to PostInitialize.
    switch (a_Message.m_u32Type)
    {
    case eEEngineMessageType_WorldActivated:
        WorldActivate();
        break;
    case eEEngineMessageType_WorldDeactivated:
        WorldDeactivate();
        break;
    case eEEngineMessageType_AfterWorldDeactivated:
        AfterWorldDeactivate();
        break;
    case eEEngineMessageType_Initialize:
        Initialize();
        break;
    case eEEngineMessageType_PostInitialize:
        PostInitialize();
        break;
    case eEEngineMessageType_AppInitialized:
        OnAppInitialized();
        break;
    case eEEngineMessageType_PreShutdown:
        PreShutdown();
        break;
    case eEEngineMessageType_Shutdown:
        Shutdown();
        break;
    default:
        break;
    }
}

bEResult eCEngineComponentBase::ResetResources(TSBool)
{
    return bEResult_Ok;
}

bEResult eCEngineComponentBase::RestoreResources(TSBool)
{
    return bEResult_Ok;
}

void eCEngineComponentBase::Process() {}

void eCEngineComponentBase::OnBeginRenderSolid() {}

void eCEngineComponentBase::OnEndRenderSolid() {}

void eCEngineComponentBase::OnBeginRenderAlpha() {}

void eCEngineComponentBase::OnEndRenderAlpha() {}

void eCEngineComponentBase::OnPostRender() {}

eCStatistic * eCEngineComponentBase::CreateStatistics()
{
    return nullptr;
}

// The stream is left untouched, matching the write side, which adds nothing. An override of one
// side needs its counterpart, so that reading consumes exactly what was written.
bEResult eCEngineComponentBase::OnReadPreLoadData(bCIStream &)
{
    return bEResult_Ok;
}

bEResult eCEngineComponentBase::OnWritePreLoadData(bCOStream &)
{
    return bEResult_Ok;
}

bEResult eCEngineComponentBase::ReadSaveGame(bCIStream &)
{
    return bEResult_Ok;
}

bEResult eCEngineComponentBase::WriteSaveGame(bCOStream &)
{
    return bEResult_Ok;
}
