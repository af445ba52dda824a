#ifndef TS_FILECHANGEINTERFACE_H_INCLUDED
#define TS_FILECHANGEINTERFACE_H_INCLUDED

// File-change notifications for components that reload data when a file on
// disk changes. A component owns an eCFileChangeInterface: it lists
// file patterns (wildcards such as "*.xfoccol"), starts watching with
// Initialize and, on its own thread, collects what changed meanwhile with
// GetPendingChanges. Only added and modified files are reported, each as its
// title, its extension (with the dot) and the index of the first
// file pattern it matched, and each file once until it is collected.
//
// All interfaces share eCFileChangeListener, the engine's one listener at
// the file system, registered there exactly while at least one interface is
// registered with it. Notifications arrive on the file system's watcher
// thread. The listener's interfaces, each interface's file patterns and
// its pending changes are guarded by locks, so an interface may change its
// file patterns and register or unregister at any time; once Shutdown (or
// the destructor) has returned, no notification reaches the interface.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_criticalsection.h"
#include "bedrock/kernel/ts_string.h"
#include "engine_export.h"

#include "archivist/ts_node.h"

class ENGINE_EXPORT eCFileChangeInterface
{
public:
    struct eCFileChangeEntry
    {
        bCString m_strTitle;     // the file name without extension
        bCString m_strExtension; // with its dot
        TSI32    m_iSpecIndex = -1;
    };

public:
    eCFileChangeInterface();
    // Unregisters when still registered.
    ~eCFileChangeInterface();
    eCFileChangeInterface(eCFileChangeInterface const &)             = delete;
    eCFileChangeInterface & operator=(eCFileChangeInterface const &) = delete;

public:
    void AddSpec(bCString const & a_strSpec);
    // Removes the last equal file pattern (exact comparison).
    void RemoveSpec(bCString const & a_strSpec);
    void ClearSpecs();
    // The first file pattern the path matches, -1 when none does.
    TSI32 GetSpecIndex(bCString const & a_strPath) const;

    void Initialize();
    void Shutdown();

    // Queues the change unless an entry of the same title and extension is
    // pending (the file pattern index is not compared).
    void OnFileChanged(bCString const & a_strPath, TSI32 a_iSpecIndex);
    // Replaces the content of the array by the pending changes and empties
    // the pending list.
    void GetPendingChanges(bTObjArray<eCFileChangeEntry> & a_arrChanges);

private:
    bTObjArray<bCString>          m_arrSpecs;
    bTObjArray<eCFileChangeEntry> m_arrPending;
    mutable bCCriticalSection     m_Lock;
};

class ENGINE_EXPORT eCFileChangeListener : public IRKFileChangeListener2
{
public:
    static eCFileChangeListener & GetInstance();

    eCFileChangeListener(eCFileChangeListener const &)             = delete;
    eCFileChangeListener & operator=(eCFileChangeListener const &) = delete;

public:
    // The first interface registers the listener with the file system. An
    // interface registered twice is called twice.
    void RegisterInterface(eCFileChangeInterface * a_pInterface);
    // Removes one registration (false when there is none); the last one
    // unregisters the listener.
    TSBool UnregisterInterface(eCFileChangeInterface * a_pInterface);
    TSI32  GetInterfaceCount() const;
    // Whether the listener is registered with the file system.
    TSBool IsRegistered() const;

    // Kinds 1 (added) and 3 (modified) reach every interface whose
    // file patterns match the path; removals and renames are ignored.
    void OnFileChanged(SRKFileChangeEx const & a_Change) override;

private:
    eCFileChangeListener();
    ~eCFileChangeListener();

    bTObjArray<eCFileChangeInterface *> m_arrInterfaces;
    mutable bCCriticalSection           m_Lock;
    TSBool                              m_bRegistered;
};

#endif
