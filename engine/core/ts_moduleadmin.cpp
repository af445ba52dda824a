/*
 * Keeps the list of engine components and passes engine messages, render hooks, resource resets
 * and save data on to them. Components enter through RegisterModule and leave through Forget;
 * Destroy parks them in a second list, from which Create brings them back. Two global counters
 * record arrivals and departures so that module accessors know when a kept pointer or a failed
 * search has expired. Start-up and shutdown steps sort the list by level before they broadcast,
 * and that order stays for later calls. Save data is a count followed by chunks, each with GUID
 * and size, matched to components by GUID on reading.
 */
#include "engine/core/ts_moduleadmin.h"

#include <algorithm>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_runswitches.h"
#include "engine/core/ts_runtimestate.h"

namespace
{
}

// Read by the module accessors' inline step (ts_moduleaccess.h), written
// here only, both with atomic operations.
TSU32 g_u32ModuleDepartures = 0;
// Both counters are only compared for equality by the accessors. It is enough to raise them once
// when a whole list moves, but a change of the list without a raise would leave accessors with
// outdated answers.
TSU32 g_u32ModuleArrivals   = 0;

// Raised where the switches are written (ts_runswitches.h).
TSU32 g_u32RunSwitchChanges = 1;

TS_IMPLEMENT_PROPERTYOBJECT(eCModuleAdmin, bCObjectRefBase)

namespace
{
    // Bytes of a chunk header: the GUID's stream form and the size.
    constexpr TSU32 g_u32ChunkHeaderSize = bCGuid::StreamSize + 4;

    // Only reports. The caller has to return by itself, and components whose chunks came earlier
    // keep what they have read.
    void ReportCorruptBlock(char const * a_pcWhat, char const * a_pcReason)
    {
        bCString strMessage;
        strMessage.Format("eCModuleAdmin::%s: the chunk block is corrupt (%s); reading stops", a_pcWhat, a_pcReason);
        bCErrorAdmin::GetInstance().CallFaultError(strMessage.GetText(), __FILE__, __LINE__);
    }

    // One query for the whole process, not one per registry. Null means that no reset is ever
    // pending.
    eCModuleAdmin::eFDeviceResetPending s_pfnDeviceResetPending = nullptr;
} // namespace

eCModuleAdmin & eCModuleAdmin::GetInstance()
{
    // Never destroyed: components of every library reach it up to the end.
    static eCModuleAdmin * const s_pInstance = new eCModuleAdmin;
    return *s_pInstance;
}

eCModuleAdmin::eCModuleAdmin() = default;

eCModuleAdmin::~eCModuleAdmin()
{
    // Components are not owned here and may outlive the registry. Clearing their back pointers
    // keeps them from reaching a registry that is gone; those set aside still point here too and
    // need the same.
    for (eSModule & Module : m_arrModules)
        Module.m_pComponent->m_pModuleAdmin = nullptr;
    for (eSModule & Module : m_arrSetAside)
        Module.m_pComponent->m_pModuleAdmin = nullptr;
}

TSU16 eCModuleAdmin::GetVersion() const
{
    return 1;
}

bEResult eCModuleAdmin::Create()
{
    bEResult const enuResult = bCObjectRefBase::Create();
    // Parked components are appended behind any that registered before this call, with the GUID
    // they had. Their level is stored in the component itself and needs no restoring.
    for (eSModule & Module : m_arrSetAside)
    {
        Module.m_pComponent->m_pModuleAdmin = this;
        m_arrModules.Add(Module);
    }
    // Must come before RemoveAll, which would make the count 0. Without the raise, an accessor
    // that missed while the components were parked would go on answering null.
    if (m_arrSetAside.GetCount() > 0)
        __atomic_fetch_add(&g_u32ModuleArrivals, 1u, __ATOMIC_ACQ_REL);
    m_arrSetAside.RemoveAll();
    return enuResult;
}

void eCModuleAdmin::Destroy()
{
    // The components still point here while set aside, so that one going
    // away leaves that list too.
    for (eSModule & Module : m_arrModules)
        m_arrSetAside.Add(Module);
    // The lookups search only m_arrModules, so parked components count as departed and accessors
    // drop their pointers. An empty registry changes nothing and leaves the kept pointers valid.
    if (m_arrModules.GetCount() > 0)
        __atomic_fetch_add(&g_u32ModuleDepartures, 1u, __ATOMIC_ACQ_REL);
    m_arrModules.RemoveAll();
    bCObjectRefBase::Destroy();
}

// --- the list -------------------------------------------------------------------------------

TSBool eCModuleAdmin::RegisterModule(eCEngineComponentBase & a_Component, TSI32 a_iLevel, bCGuid const & a_Guid)
{
    // Registering twice succeeds without effect: the level and GUID of the first call stay, even
    // if the second call brings others.
    if (Find(&a_Component) >= 0)
        return TSTrue;
    // A component set aside by a Destroy may register anew, here or
    // elsewhere; else a component belongs to one registry.
    if (eCModuleAdmin * pOwner = a_Component.m_pModuleAdmin)
    {
        // The owner may be this registry or another. If the component is not among the owner's
        // parked ones it is still active there, and the call is refused. Otherwise it has to leave
        // that list first, or a later Create of the owner would bring it back and two registries
        // would hold it.
        TSI32 const iSetAside = pOwner->FindSetAside(&a_Component);
        if (iSetAside < 0)
            return TSFalse;
        pOwner->m_arrSetAside.RemoveAt(iSetAside);
    }
    m_arrModules.Add(eSModule{&a_Component, a_Guid});
    a_Component.m_iModuleLevel = a_iLevel;
    a_Component.m_pModuleAdmin = this;
    __atomic_fetch_add(&g_u32ModuleArrivals, 1u, __ATOMIC_ACQ_REL);
    return TSTrue;
}

TSBool eCModuleAdmin::UnregisterModule(eCEngineComponentBase &)
{
    return TSTrue;
}

TSU32 eCModuleAdmin::GetDepartureCount()
{
    return __atomic_load_n(&g_u32ModuleDepartures, __ATOMIC_ACQUIRE);
}

TSU32 eCModuleAdmin::GetArrivalCount()
{
    return __atomic_load_n(&g_u32ModuleArrivals, __ATOMIC_ACQUIRE);
}

// Takes the component out of both lists, so that neither a broadcast nor a later Create can reach
// it. The departure is counted even if it was in neither list; that costs the accessors one more
// search and nothing else.
void eCModuleAdmin::Forget(eCEngineComponentBase & a_Component)
{
    TSI32 const iIndex = Find(&a_Component);
    if (iIndex >= 0)
        m_arrModules.RemoveAt(iIndex);
    TSI32 const iSetAside = FindSetAside(&a_Component);
    if (iSetAside >= 0)
        m_arrSetAside.RemoveAt(iSetAside);
    a_Component.m_pModuleAdmin = nullptr;
    __atomic_fetch_add(&g_u32ModuleDepartures, 1u, __ATOMIC_ACQ_REL);
}

TSI32 eCModuleAdmin::FindSetAside(eCEngineComponentBase const * a_pComponent) const
{
    for (TSI32 i = 0; i < m_arrSetAside.GetCount(); ++i)
        if (m_arrSetAside[i].m_pComponent == a_pComponent)
            return i;
    return -1;
}

TSI32 eCModuleAdmin::Find(eCEngineComponentBase const * a_pComponent) const
{
    for (TSI32 i = 0; i < m_arrModules.GetCount(); ++i)
        if (m_arrModules[i].m_pComponent == a_pComponent)
            return i;
    return -1;
}

TSI32 eCModuleAdmin::GetModuleCount() const
{
    return m_arrModules.GetCount();
}

// Indices are only good for the moment: SortByLevel and Forget move the entries. An index out of
// range gives null.
eCEngineComponentBase * eCModuleAdmin::GetModule(TSI32 a_iIndex) const
{
    if (a_iIndex < 0 || a_iIndex >= m_arrModules.GetCount())
        return nullptr;
    return m_arrModules[a_iIndex].m_pComponent;
}

TSBool eCModuleAdmin::IsEngineComponent(bCObjectBase const & a_Object)
{
    return a_Object.IsKindOf(&eCEngineComponentBase::GetThisType());
}

// Compares the component's own class name, so asking for a base class does not find a derived
// component. Of several with the same name the first in the current order is returned.
eCEngineComponentBase * eCModuleAdmin::FindModule(bCString const & a_strClassName) const
{
    if (a_strClassName.IsEmpty())
        return nullptr;
    for (eSModule const & Module : m_arrModules)
        if (Module.m_pComponent->GetClassName() == a_strClassName)
            return Module.m_pComponent;
    return nullptr;
}

// An invalid GUID finds nothing, even if a component was registered with one. ReadChunks relies on
// null for GUIDs it does not know and skips their chunks.
eCEngineComponentBase * eCModuleAdmin::FindModule(bCGuid const & a_Guid) const
{
    if (!a_Guid.IsValid())
        return nullptr;
    for (eSModule const & Module : m_arrModules)
        if (Module.m_Guid == a_Guid)
            return Module.m_pComponent;
    return nullptr;
}

bCGuid eCModuleAdmin::GetGuid(eCEngineComponentBase const * a_pComponent) const
{
    // Parked components and null are not in the active list and give the null GUID.
    TSI32 const iIndex = Find(a_pComponent);
    return iIndex >= 0 ? m_arrModules[iIndex].m_Guid : bCGuid::GetNullGuid();
}

// --- messages -------------------------------------------------------------------------------

void eCModuleAdmin::SendEngineMessage(eSEngineMessage & a_Message)
{
    // By index: a component may register another one while it is called.
    for (TSI32 i = 0; i < m_arrModules.GetCount(); ++i)
        m_arrModules[i].m_pComponent->EngineMessageProc(a_Message);
}

void eCModuleAdmin::SortByLevel(TSBool a_bAscending)
{
    // Reorders the list itself. Being stable, it keeps components of equal level in their present
    // order whichever way it sorts: A(10), B(20), C(10) becomes A, C, B ascending and from there
    // B, A, C descending. Shutdown thus reverses the levels, but not the order within one level.
    std::stable_sort(m_arrModules.begin(), m_arrModules.end(),
                     [a_bAscending](eSModule const & a, eSModule const & b)
                     {
                         TSI32 const iA = a.m_pComponent->GetModuleLevel();
                         TSI32 const iB = b.m_pComponent->GetModuleLevel();
                         return a_bAscending ? iA < iB : iA > iB;
                     });
}

void eCModuleAdmin::Broadcast(TSU32 a_u32Type)
{
    // One message object goes by reference through the whole list, so a change made by one
    // component is seen by those after it.
    eSEngineMessage Message{a_u32Type, 0};
    SendEngineMessage(Message);
}

bEResult eCModuleAdmin::DoInitializeModules()
{
    // Low levels come first, so a component can count on those below it having had the message.
    // One that registers during the broadcast is appended and gets the message last, whatever its
    // level.
    SortByLevel(TSTrue);
    Broadcast(eEEngineMessageType_Initialize);
    return bEResult_Ok;
}

bEResult eCModuleAdmin::DoPostInitializeModules()
{
    SortByLevel(TSTrue);
    Broadcast(eEEngineMessageType_PostInitialize);
    return bEResult_Ok;
}

bEResult eCModuleAdmin::DoOnAppInitializeModules()
{
    // Unlike the two steps before it, this one needs the initialised state. The test comes before
    // the sort, so a refused call leaves the order untouched.
    if (!eCRuntimeState::IsInitialised())
        return eEResult_NotInitialised;
    SortByLevel(TSTrue);
    Broadcast(eEEngineMessageType_AppInitialized);
    return bEResult_Ok;
}

bEResult eCModuleAdmin::DoPreShutdownModules()
{
    if (!eCRuntimeState::IsInitialised())
        return eEResult_NotInitialised;
    SortByLevel(TSFalse);
    Broadcast(eEEngineMessageType_PreShutdown);
    return bEResult_Ok;
}

bEResult eCModuleAdmin::DoShutdownModules()
{
    if (!eCRuntimeState::IsInitialised())
        return eEResult_NotInitialised;
    // Sorted again although DoPreShutdownModules used the same order, because a component may have
    // registered in between.
    SortByLevel(TSFalse);
    Broadcast(eEEngineMessageType_Shutdown);
    return bEResult_Ok;
}

// --- rendering and device resources ------------------------------------------------------------

#define TS_MODULEADMIN_RENDER_HOOK(NAME, HOOK)                                                                         \
    void eCModuleAdmin::NAME()                                                                                         \
    {                                                                                                                  \
        for (TSI32 i = 0; i < m_arrModules.GetCount(); ++i)                                                            \
            if (m_arrModules[i].m_pComponent->IsEnabled())                                                             \
                m_arrModules[i].m_pComponent->HOOK();                                                                  \
    }

// Disabled components are left out here, whereas messages and resource calls reach them as well.
// IsEnabled is asked just before each hook, so a component switched off by an earlier one is
// skipped in the same pass.
TS_MODULEADMIN_RENDER_HOOK(DoBeginRenderSolid, OnBeginRenderSolid)
TS_MODULEADMIN_RENDER_HOOK(DoEndRenderSolid, OnEndRenderSolid)
TS_MODULEADMIN_RENDER_HOOK(DoBeginRenderAlpha, OnBeginRenderAlpha)
TS_MODULEADMIN_RENDER_HOOK(DoEndRenderAlpha, OnEndRenderAlpha)
TS_MODULEADMIN_RENDER_HOOK(DoPostRender, OnPostRender)

#undef TS_MODULEADMIN_RENDER_HOOK

void eCModuleAdmin::SetDeviceResetQuery(eFDeviceResetPending a_pfnQuery)
{
    s_pfnDeviceResetPending = a_pfnQuery;
}

bEResult eCModuleAdmin::ResetResources(TSBool a_bFull)
{
    for (TSI32 i = 0; i < m_arrModules.GetCount(); ++i)
        m_arrModules[i].m_pComponent->ResetResources(a_bFull);
    return bEResult_Ok;
}

bEResult eCModuleAdmin::RestoreResources(TSBool a_bFull)
{
    // While a reset is pending no component is touched and the result is false, so the caller can
    // tell that nothing was restored and call again later.
    if (s_pfnDeviceResetPending && s_pfnDeviceResetPending())
        return bEResult_False;
    for (TSI32 i = 0; i < m_arrModules.GetCount(); ++i)
        m_arrModules[i].m_pComponent->RestoreResources(a_bFull);
    return bEResult_Ok;
}

// --- chunks ---------------------------------------------------------------------------------------

bEResult eCModuleAdmin::WriteChunks(bCIOStream & a_Stream, eFWriteChunk a_pfnWrite)
{
    a_Stream.Write(static_cast<TSU32>(m_arrModules.GetCount()));
    for (TSI32 i = 0; i < m_arrModules.GetCount(); ++i)
    {
        // A copy, not a reference: the component's write function runs before the GUID is used,
        // and a change of the list in between could move the entry.
        eSModule const Module  = m_arrModules[i];
        TSI64 const    i64Head = a_Stream.GetPosition();
        // Holds the place of the header, since the size is known only after the component has
        // written. The placeholder must have exactly the length of the real header, or filling it
        // in would run into the data.
        a_Stream.Write(bCGuid::GetNullGuid());
        a_Stream.Write(static_cast<TSU32>(0));
        TSI64 const i64Data = a_Stream.GetPosition();
        (Module.m_pComponent->*a_pfnWrite)(a_Stream);
        TSI64 const i64End  = a_Stream.GetPosition();
        TSI64 const i64Size = i64End - i64Data;
        // Data from position 120 to 150 gives size 30; a component that writes nothing gets a
        // chunk of size 0. The size field has 32 bits, so larger data is refused rather than cut.
        // Returning here leaves an incomplete block in the stream.
        if (i64Size < 0 || i64Size > UINT32_MAX || !a_Stream.Seek(i64Head, bEStreamSeekMode_Begin))
            return bEResult_False;
        a_Stream.Write(Module.m_Guid);
        a_Stream.Write(static_cast<TSU32>(i64Size));
        // Back behind the data, or the next chunk would overwrite what this component has just
        // written.
        if (!a_Stream.Seek(i64End, bEStreamSeekMode_Begin))
            return bEResult_False;
    }
    return a_Stream.IsWriteFailed() ? bEResult_False : bEResult_Ok;
}

bEResult eCModuleAdmin::ReadChunks(bCIOStream & a_Stream, eFReadChunk a_pfnRead, char const * a_pcWhat)
{
    char const * pcWhat   = a_pcWhat;
    TSU32        u32Count = 0;
    a_Stream.Read(u32Count);
    if (a_Stream.IsFailed())
    {
        ReportCorruptBlock(pcWhat, "no chunk count");
        return bEResult_False;
    }
    TSI64 const i64Left = a_Stream.GetRemainingSize();
    // Checks the count before any component is called. With room for three headers a count of 3
    // passes and 4 is refused. Dividing the rest avoids a product that could overflow. A negative
    // remaining size switches the test off.
    if (i64Left >= 0 && static_cast<TSI64>(u32Count) > i64Left / g_u32ChunkHeaderSize)
    {
        ReportCorruptBlock(pcWhat, "more chunks than the stream holds");
        return bEResult_False;
    }
    for (TSU32 u32Chunk = 0; u32Chunk < u32Count; ++u32Chunk)
    {
        bCGuid Guid;
        TSU32  u32Size = 0;
        a_Stream.Read(Guid);
        a_Stream.Read(u32Size);
        if (a_Stream.IsFailed())
        {
            ReportCorruptBlock(pcWhat, "a chunk header is cut short");
            return bEResult_False;
        }
        TSI64 const i64Start = a_Stream.GetPosition();
        TSI64 const i64Rest  = a_Stream.GetRemainingSize();
        // Tested before the component sees the stream, so a size that is too large cannot send it
        // into missing data.
        if (i64Rest >= 0 && static_cast<TSI64>(u32Size) > i64Rest)
        {
            ReportCorruptBlock(pcWhat, "a chunk reaches past the end of the stream");
            return bEResult_False;
        }
        // However much the component reads, the next chunk starts where the
        // size says.
        if (eCEngineComponentBase * pComponent = FindModule(Guid))
        {
            (pComponent->*a_pfnRead)(a_Stream);
            // A component that ran into a read error must not spoil the chunks after it: the
            // failed state would otherwise make the next header look cut short.
            a_Stream.ClearFailed();
        }
        // Also steps over chunks whose GUID belongs to no registered component, so data from a
        // component that is now absent does no harm. With start 120 and size 30 the next header is
        // read at 150, whether the component took 10 bytes or 40.
        if (!a_Stream.Seek(i64Start + u32Size, bEStreamSeekMode_Begin))
        {
            ReportCorruptBlock(pcWhat, "the end of a chunk cannot be reached");
            return bEResult_False;
        }
    }
    return bEResult_Ok;
}

bEResult eCModuleAdmin::WriteSaveGame(bCIOStream & a_Stream)
{
    // The member pointer is all that sets this apart from WritePreLoadData. The layout is the same
    // and carries no mark of its kind, so each block must be read back by its own counterpart.
    return WriteChunks(a_Stream, &eCEngineComponentBase::WriteSaveGame);
}

bEResult eCModuleAdmin::WritePreLoadData(bCIOStream & a_Stream)
{
    return WriteChunks(a_Stream, &eCEngineComponentBase::OnWritePreLoadData);
}

bEResult eCModuleAdmin::ReadSaveGame(bCIOStream & a_Stream)
{
    return ReadChunks(a_Stream, &eCEngineComponentBase::ReadSaveGame, "ReadSaveGame");
}

bEResult eCModuleAdmin::ReadPreLoadData(bCIOStream & a_Stream)
{
    return ReadChunks(a_Stream, &eCEngineComponentBase::OnReadPreLoadData, "ReadPreLoadData");
}
