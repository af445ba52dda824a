/*
 * Change events travel from the file system to the single listener, which asks each registered
 * interface for a matching pattern and queues the change there until the owner collects it. Two
 * kinds of lock are involved: the listener holds its own while it calls into an interface, which
 * then takes the interface's lock. Interface methods therefore never call the listener while
 * holding their own lock, as the reverse order could deadlock.
 */
#include "engine/io/physical/ts_filechangeinterface.h"

#include "corekit/ts_rkfile.h"
#include "engine/io/physical/ts_virtualfilesystem.h"

// --- the interface ------------------------------------------------------------------------

eCFileChangeInterface::eCFileChangeInterface() = default;

// Each Initialize call adds one registration and each unregister call removes one, so the loop
// runs until none is left.
eCFileChangeInterface::~eCFileChangeInterface()
{
    // The listener must not call an interface that is gone.
    while (eCFileChangeListener::GetInstance().UnregisterInterface(this))
    {
    }
}

void eCFileChangeInterface::AddSpec(bCString const & a_strSpec)
{
    bCLockSystem Lock(m_Lock);
    m_arrSpecs.Add(a_strSpec);
}

void eCFileChangeInterface::RemoveSpec(bCString const & a_strSpec)
{
    bCLockSystem Lock(m_Lock);
    m_arrSpecs.Remove(a_strSpec);
}

void eCFileChangeInterface::ClearSpecs()
{
    bCLockSystem Lock(m_Lock);
    m_arrSpecs.RemoveAll();
}

// The lowest matching index wins: with "*.ini" at 0 and "video.*" at 1, video.ini gives 0. After
// RemoveSpec or ClearSpecs, an index obtained earlier may no longer denote the same pattern.
TSI32 eCFileChangeInterface::GetSpecIndex(bCString const & a_strPath) const
{
    bCLockSystem Lock(m_Lock);
    for (TSI32 i = 0; i < m_arrSpecs.GetCount(); ++i)
        if (g_RKPathMatchSpec(a_strPath.GetText(), m_arrSpecs[i].GetText()))
            return i;
    return -1;
}

void eCFileChangeInterface::Initialize()
{
    eCFileChangeListener::GetInstance().RegisterInterface(this);
}

// Takes back one Initialize call; an interface initialized twice needs two calls before it stops
// being notified.
void eCFileChangeInterface::Shutdown()
{
    eCFileChangeListener::GetInstance().UnregisterInterface(this);
}

// The folder is dropped, so a/x.ini and b/x.ini share one entry, which keeps the pattern index of
// whichever came first.
void eCFileChangeInterface::OnFileChanged(bCString const & a_strPath, TSI32 a_iSpecIndex)
{
    bCString strTitle, strExtension;
    g_RKSplitPathString(a_strPath, nullptr, nullptr, &strTitle, &strExtension);
    bCLockSystem Lock(m_Lock);
    for (eCFileChangeEntry const & Entry : m_arrPending)
        if (Entry.m_strTitle == strTitle && Entry.m_strExtension == strExtension)
            return;
    eCFileChangeEntry & Entry = m_arrPending.AddNew();
    Entry.m_strTitle          = strTitle;
    Entry.m_strExtension      = strExtension;
    Entry.m_iSpecIndex        = a_iSpecIndex;
}

void eCFileChangeInterface::GetPendingChanges(bTObjArray<eCFileChangeEntry> & a_arrChanges)
{
    bCLockSystem Lock(m_Lock);
    // Clearing first matters because of the swap: old content of the caller's array would
    // otherwise land in the pending list and be reported next time.
    a_arrChanges.RemoveAll();
    a_arrChanges.Swap(m_arrPending);
}

// --- the listener -------------------------------------------------------------------------

eCFileChangeListener & eCFileChangeListener::GetInstance()
{
    // Watcher threads may still deliver while the process ends: the
    // listener is never destroyed by a static destructor.
    static eCFileChangeListener * const s_pInstance = new eCFileChangeListener();
    return *s_pInstance;
}

eCFileChangeListener::eCFileChangeListener() : m_bRegistered(TSFalse) {}

eCFileChangeListener::~eCFileChangeListener() = default;

void eCFileChangeListener::RegisterInterface(eCFileChangeInterface * a_pInterface)
{
    if (!a_pInterface)
        return;
    TSBool bFirst;
    {
        bCLockSystem Lock(m_Lock);
        m_arrInterfaces.Add(a_pInterface);
        // The flag is tested and set under one lock, so of several threads registering at once
        // just one goes on to call the file system.
        bFirst        = !m_bRegistered;
        m_bRegistered = TSTrue;
    }
    // The file system is called outside the lock: its watcher thread may be
    // waiting for the lock inside OnFileChanged meanwhile.
    if (bFirst && !eCVirtualFileSystem::GetInstance().RegisterFileChangeListener(this))
    {
        // The interface stays in the list when the file system refuses; clearing the flag lets the
        // next RegisterInterface call try again.
        bCLockSystem Lock(m_Lock);
        m_bRegistered = TSFalse;
    }
}

TSBool eCFileChangeListener::UnregisterInterface(eCFileChangeInterface * a_pInterface)
{
    TSBool bLast = TSFalse;
    {
        bCLockSystem Lock(m_Lock);
        if (!m_arrInterfaces.Remove(a_pInterface))
            return TSFalse;
        // The flag is tested as well, so that a listener the file system never accepted is not
        // unregistered there.
        if (m_arrInterfaces.GetCount() == 0 && m_bRegistered)
        {
            bLast         = TSTrue;
            m_bRegistered = TSFalse;
        }
    }
    if (bLast)
        eCVirtualFileSystem::GetInstance().UnregisterFileChangeListener(this);
    return TSTrue;
}

TSI32 eCFileChangeListener::GetInterfaceCount() const
{
    bCLockSystem Lock(m_Lock);
    return m_arrInterfaces.GetCount();
}

TSBool eCFileChangeListener::IsRegistered() const
{
    bCLockSystem Lock(m_Lock);
    return m_bRegistered;
}

void eCFileChangeListener::OnFileChanged(SRKFileChangeEx const & a_Change)
{
    if (a_Change.Action != 1 && a_Change.Action != 3)
        return;
    // The lock is held while the interfaces are called, so that an
    // interface that unregisters is not called once that has returned.
    bCLockSystem Lock(m_Lock);
    for (eCFileChangeInterface * pInterface : m_arrInterfaces)
    {
        // The path is matched against the patterns as they are now, and the index found is stored
        // with the change.
        TSI32 const iSpec = pInterface->GetSpecIndex(a_Change.Name);
        if (iSpec >= 0)
            pInterface->OnFileChanged(a_Change.Name, iSpec);
    }
}
