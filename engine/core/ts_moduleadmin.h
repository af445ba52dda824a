#ifndef TS_MODULEADMIN_H_INCLUDED
#define TS_MODULEADMIN_H_INCLUDED

// eCModuleAdmin: the module registry. Every engine and game component
// registers with it from its constructor under a level and a GUID; the
// registry finds components by class name or GUID, broadcasts engine
// messages to all of them, starts them up in ascending and shuts them down in
// descending level order, calls their render hooks, resets and restores their
// device resources, and writes and reads one chunk per component in save
// games and preload data.
//
// The module list keeps registration order until the first broadcast by
// level; every such broadcast sorts the list in place, stably, so components
// of one level keep their registration order, and the list keeps the last
// order for later messages and for the chunk writers.
//
// Chunk block (save games and preload data), little-endian:
//   u32 count, then per chunk: the component's GUID (20 bytes: 16 bytes, a
//   validity byte, 3 zero bytes), u32 size, size bytes of the component's data.
// Writers patch each chunk's header after the component wrote its data, so
// they need a stream that can seek. Readers continue at each chunk's end
// whatever the component read, skip chunks of components this build lacks,
// and stop with failure on a block that does not fit the stream.
//
// The process-wide registry is made on first use and never destroyed, so a
// component of any library may register during static start-up and may be
// reached until the process ends. Further registries can be made (tests).
// Main thread only.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_guid.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "engine_export.h"

class bCIOStream;
class bCIStream;
class bCOStream;
class eCEngineComponentBase;
struct eSEngineMessage;

class ENGINE_EXPORT eCModuleAdmin : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(eCModuleAdmin, bCObjectRefBase)

public:
    static eCModuleAdmin & GetInstance();

    eCModuleAdmin();
    ~eCModuleAdmin() override;
    eCModuleAdmin(eCModuleAdmin const &)             = delete;
    eCModuleAdmin & operator=(eCModuleAdmin const &) = delete;

public:
    TSU16 GetVersion() const override; // 1
    // Makes the list ready; the components that a Destroy set aside and
    // that still live come back in their order, so an application shut down
    // and started again in one process (a game back at its menu) finds the
    // components made outside the start-up list (which makes its own afresh
    // at every start), a test's own among them.
    bEResult Create() override;
    // Empties the list (the components stay; they are only forgotten until
    // the next Create, or until they register elsewhere or go).
    void Destroy() override;
    // Every component's ResetResources in list order (a failure does not stop
    // the walk); 1.
    virtual bEResult ResetResources(TSBool a_bFull);
    // 0 without calling anybody while the graphics device still needs a
    // reset; else every component's RestoreResources in list order; 1.
    virtual bEResult RestoreResources(TSBool a_bFull);
    // The graphics layer's answer to "must the device still be reset?",
    // which RestoreResources asks first. The graphics admin installs it
    // (the registry sits below the graphics layer and cannot ask it);
    // without one the answer is no.
    typedef TSBool (*eFDeviceResetPending)();
    static void SetDeviceResetQuery(eFDeviceResetPending a_pfnQuery);

public:
    // A component already in the list stays as it is (true). Otherwise it is
    // appended with its GUID, and its level is stored in it; true.
    TSBool RegisterModule(eCEngineComponentBase & a_Component, TSI32 a_iLevel, bCGuid const & a_Guid);
    // Does nothing: components stay registered while they live.
    TSBool UnregisterModule(eCEngineComponentBase & a_Component);

    TSI32                   GetModuleCount() const;
    eCEngineComponentBase * GetModule(TSI32 a_iIndex) const; // null outside the list
    static TSBool           IsEngineComponent(bCObjectBase const & a_Object);
    // The first component in list order whose class name is exactly the
    // name; null for "" and for an unknown name.
    eCEngineComponentBase * FindModule(bCString const & a_strClassName) const;
    // The first component in list order registered under the GUID; null for
    // an invalid GUID.
    eCEngineComponentBase * FindModule(bCGuid const & a_Guid) const;
    // The registered GUID; the null GUID for a component not registered here.
    bCGuid GetGuid(eCEngineComponentBase const * a_pComponent) const;

    // To every component in present list order.
    void SendEngineMessage(eSEngineMessage & a_Message);
    // Ascending level order, types 18 and 19; always 1.
    bEResult DoInitializeModules();
    bEResult DoPostInitializeModules();
    // 2 while the application is not initialised; else ascending, type 20; 1.
    bEResult DoOnAppInitializeModules();
    // 2 while the application is not initialised; else descending, types 21
    // and 22; 1.
    bEResult DoPreShutdownModules();
    bEResult DoShutdownModules();
    // The render hooks of every enabled component, in list order.
    void DoBeginRenderSolid();
    void DoEndRenderSolid();
    void DoBeginRenderAlpha();
    void DoEndRenderAlpha();
    void DoPostRender();

    // The chunk block of the save game or preload data (see above).
    bEResult WriteSaveGame(bCIOStream & a_Stream);
    bEResult WritePreLoadData(bCIOStream & a_Stream);
    bEResult ReadSaveGame(bCIOStream & a_Stream);
    bEResult ReadPreLoadData(bCIOStream & a_Stream);

private:
    friend class eCEngineComponentBase;

    struct eSModule
    {
        eCEngineComponentBase * m_pComponent;
        bCGuid                  m_Guid;
    };
    typedef bEResult (eCEngineComponentBase::*eFWriteChunk)(bCOStream &);
    typedef bEResult (eCEngineComponentBase::*eFReadChunk)(bCIStream &);

    TSI32    Find(eCEngineComponentBase const * a_pComponent) const;
    TSI32    FindSetAside(eCEngineComponentBase const * a_pComponent) const;
    void     SortByLevel(TSBool a_bAscending);
    void     Broadcast(TSU32 a_u32Type);
    bEResult WriteChunks(bCIOStream & a_Stream, eFWriteChunk a_pfnWrite);
    bEResult ReadChunks(bCIOStream & a_Stream, eFReadChunk a_pfnRead, char const * a_pcWhat);
    // A dying component leaves the list.
    void Forget(eCEngineComponentBase & a_Component);

public:
    // How many components have left a registry of the process so far: module
    // accessors drop their cached component when it changes.
    static TSU32 GetDepartureCount();
    // How many components have joined a registry of the process so far:
    // module accessors that found none ask again only when it changes.
    static TSU32 GetArrivalCount();

    bTObjArray<eSModule> m_arrModules;
    bTObjArray<eSModule> m_arrSetAside; // forgotten by Destroy, back at Create
};

#endif
