/*
 * Loads a dialog module on demand and forwards calls to the functions looked up in it. One shared,
 * reference-counted handle owns the module and its entry points; bCEngineDialogs objects take a
 * reference, create the three dialogs through it, and later destroy them and give the reference
 * back. When the module or a function is absent, the forwards return fixed fallback values, so
 * callers need no null checks of their own. Loading, freeing and the count are guarded by one
 * lock, the forwarded calls are not.
 */
#include "bedrock/kernel/ts_enginedialogs.h"

#include <mutex>

#include "bedrock/kernel/ts_wrappers.h"

namespace
{
    // Loading and freeing are serialised; the users themselves (the error
    // report) hold their own lock around a whole report.
    // Never destroyed: dialog users may still run during static destruction.
    std::recursive_mutex & HandleLock()
    {
        // Recursive, so a thread already inside a locked section can enter another one without
        // blocking itself.
        static std::recursive_mutex & s_Lock = *new std::recursive_mutex;
        return s_Lock;
    }

    template <typename T> T Lookup(void * a_hModule, char const * a_pcName)
    {
        // The cast checks nothing: T has to match the signature of the function exported under
        // that name.
        return reinterpret_cast<T>(g_GetProcAddress(a_hModule, a_pcName));
    }
} // namespace

// ---------------------------------------------------------------------------
// bCDialogHandle
// ---------------------------------------------------------------------------

bCEngineDialogs::bCDialogHandle::bCDialogHandle() : m_hModule(nullptr), m_u16ReferenceCount(0)
{
    // Null pointers select the fallbacks, so the forwards can be called before the first
    // AddReference.
    ClearEntryPoints();
}

bCEngineDialogs::bCDialogHandle::~bCDialogHandle()
{
    // Unloads whatever the count says, so a module still referenced when the handle dies is freed
    // here.
    if (m_hModule)
        g_UnloadModule(m_hModule);
    m_hModule           = nullptr;
    m_u16ReferenceCount = 0;
    ClearEntryPoints();
}

// Has to cover every entry point. One left out would still point into the module after it is
// unloaded, and its forward would call through it. A new entry point needs a line here and one in
// AddReference.
void bCEngineDialogs::bCDialogHandle::ClearEntryPoints()
{
    m_pfnCreateErrorDialog            = nullptr;
    m_pfnDestroyErrorDialog           = nullptr;
    m_pfnShowModalErrorDialog         = nullptr;
    m_pfnAddText                      = nullptr;
    m_pfnGetErrorDialogState          = nullptr;
    m_pfnCreateMemoryDialog           = nullptr;
    m_pfnDestroyMemoryDialog          = nullptr;
    m_pfnShowModalMemoryDialog        = nullptr;
    m_pfnAddItemToMemoryOverview      = nullptr;
    m_pfnCreateFileNotUniqueDialog    = nullptr;
    m_pfnDestroyFileNotUniqueDialog   = nullptr;
    m_pfnShowModalFileNotUniqueDialog = nullptr;
}

TSU16 bCEngineDialogs::bCDialogHandle::AddReference()
{
    std::lock_guard<std::recursive_mutex> Guard(HandleLock());
    // Only the step from 0 to 1 loads; later references share the module and its pointers.
    if (m_u16ReferenceCount == 0)
    {
        m_hModule = g_LoadModule("dialogs.dll");
        if (m_hModule)
        {
            m_pfnCreateErrorDialog            = Lookup<bFCreateErrorDialog>(m_hModule, "CreateErrorDialog");
            m_pfnDestroyErrorDialog           = Lookup<bFBoolFunc>(m_hModule, "DestroyErrorDialog");
            m_pfnShowModalErrorDialog         = Lookup<bFBoolFunc>(m_hModule, "ShowModalErrorDialog");
            m_pfnAddText                      = Lookup<bFAddText>(m_hModule, "AddText");
            m_pfnGetErrorDialogState          = Lookup<bFGetErrorDialogState>(m_hModule, "GetErrorDialogState");
            m_pfnCreateMemoryDialog           = Lookup<bFBoolFunc>(m_hModule, "CreateMemoryDialog");
            m_pfnDestroyMemoryDialog          = Lookup<bFBoolFunc>(m_hModule, "DestroyMemoryDialog");
            m_pfnShowModalMemoryDialog        = Lookup<bFBoolFunc>(m_hModule, "ShowModalMemoryDialog");
            m_pfnAddItemToMemoryOverview      = Lookup<bFAddItemToMemoryOverview>(m_hModule, "AddItemToMemoryOverview");
            m_pfnCreateFileNotUniqueDialog    = Lookup<bFBoolFunc>(m_hModule, "CreateFileNotUniqueDialog");
            m_pfnDestroyFileNotUniqueDialog   = Lookup<bFBoolFunc>(m_hModule, "DestroyFileNotUniqueDialog");
            m_pfnShowModalFileNotUniqueDialog = Lookup<bFBoolFunc>(m_hModule, "ShowModalFileNotUniqueDialog");
        }
        else
        {
            // The message keeps its wording; the process goes on without the
            // dialogs (the error admin decides what an error then means).
            g_MessageBox(nullptr, "Fatal error detected, can\xB4t load ts3dialog resource dll, terminating process !",
                         "Fatal error", MB_OK);
        }
    }
    // Counts even when loading failed, so each AddReference still pairs with one ReleaseReference.
    // While that count stays above 0, no further load is tried; it has to fall back to 0 first.
    return ++m_u16ReferenceCount;
}

TSU16 bCEngineDialogs::bCDialogHandle::ReleaseReference()
{
    std::lock_guard<std::recursive_mutex> Guard(HandleLock());
    // A surplus release is harmless: the unsigned count stays at 0 instead of wrapping to 65535.
    if (m_u16ReferenceCount == 0)
        return 0;
    // With two references, the first release returns 1 and keeps the module; the second goes on to
    // unload it.
    if (m_u16ReferenceCount > 1)
        return --m_u16ReferenceCount;
    // Null here when the load failed but the reference was counted.
    if (m_hModule)
        g_UnloadModule(m_hModule);
    m_hModule           = nullptr;
    m_u16ReferenceCount = 0;
    ClearEntryPoints();
    return 0;
}

TSU16 bCEngineDialogs::bCDialogHandle::GetReferenceCount() const
{
    std::lock_guard<std::recursive_mutex> Guard(HandleLock());
    return m_u16ReferenceCount;
}

// Forgets the module without unloading it. A later ReleaseReference then returns 0 and does
// nothing, the destructor has nothing to free, and the next AddReference loads afresh.
void bCEngineDialogs::bCDialogHandle::Invalidate()
{
    std::lock_guard<std::recursive_mutex> Guard(HandleLock());
    m_hModule           = nullptr;
    m_u16ReferenceCount = 0;
    ClearEntryPoints();
}

void * bCEngineDialogs::bCDialogHandle::GetModule() const
{
    std::lock_guard<std::recursive_mutex> Guard(HandleLock());
    return m_hModule;
}

TSBool bCEngineDialogs::bCDialogHandle::CreateErrorDialog(TSBool a_bFatal)
{
    // Like the other forwards, this takes no lock, so the caller must hold a reference for the
    // length of the call. Otherwise a release on another thread could clear the pointer between
    // the test and the call.
    return m_pfnCreateErrorDialog ? m_pfnCreateErrorDialog(a_bFatal) : TSFalse;
}

TSBool bCEngineDialogs::bCDialogHandle::DestroyErrorDialog()
{
    return m_pfnDestroyErrorDialog ? m_pfnDestroyErrorDialog() : TSFalse;
}

TSBool bCEngineDialogs::bCDialogHandle::ShowModalErrorDialog()
{
    // The fallback differs by kind: creating and destroying report TSFalse without an entry point,
    // while showing a dialog and adding text report TSTrue.
    return m_pfnShowModalErrorDialog ? m_pfnShowModalErrorDialog() : TSTrue;
}

TSBool bCEngineDialogs::bCDialogHandle::AddText(bETS3DialogsLogMessageType a_eType, char const * a_pcText)
{
    return m_pfnAddText ? m_pfnAddText(a_eType, a_pcText) : TSTrue;
}

void bCEngineDialogs::bCDialogHandle::GetErrorDialogState(TSBool & a_bContinue, TSBool & a_bDebug)
{
    // Without the entry point both arguments keep their values, so the caller should set them to
    // sensible defaults first.
    if (m_pfnGetErrorDialogState)
        m_pfnGetErrorDialogState(&a_bContinue, &a_bDebug);
}

TSBool bCEngineDialogs::bCDialogHandle::CreateMemoryDialog()
{
    return m_pfnCreateMemoryDialog ? m_pfnCreateMemoryDialog() : TSFalse;
}

TSBool bCEngineDialogs::bCDialogHandle::DestroyMemoryDialog()
{
    return m_pfnDestroyMemoryDialog ? m_pfnDestroyMemoryDialog() : TSFalse;
}

TSBool bCEngineDialogs::bCDialogHandle::ShowModalMemoryDialog()
{
    return m_pfnShowModalMemoryDialog ? m_pfnShowModalMemoryDialog() : TSTrue;
}

void bCEngineDialogs::bCDialogHandle::AddItemToMemoryOverview(bSAllocationItem const * a_pItem, TSBool a_bValid)
{
    if (m_pfnAddItemToMemoryOverview)
        m_pfnAddItemToMemoryOverview(a_pItem, a_bValid);
}

TSBool bCEngineDialogs::bCDialogHandle::CreateFileNotUniqueDialog()
{
    return m_pfnCreateFileNotUniqueDialog ? m_pfnCreateFileNotUniqueDialog() : TSFalse;
}

TSBool bCEngineDialogs::bCDialogHandle::DestroyFileNotUniqueDialog()
{
    return m_pfnDestroyFileNotUniqueDialog ? m_pfnDestroyFileNotUniqueDialog() : TSFalse;
}

TSBool bCEngineDialogs::bCDialogHandle::ShowModalFileNotUniqueDialog()
{
    return m_pfnShowModalFileNotUniqueDialog ? m_pfnShowModalFileNotUniqueDialog() : TSTrue;
}

// ---------------------------------------------------------------------------
// bCEngineDialogs
// ---------------------------------------------------------------------------

bCEngineDialogs::bCEngineDialogs() : m_bHoldsReference(TSFalse) {}

bCEngineDialogs::~bCEngineDialogs()
{
    // The count is checked as well as the flag because Invalidate may have reset the handle,
    // leaving no reference to return.
    if (m_bHoldsReference && GetDialogHandle().GetReferenceCount() > 0)
        UnloadTS3DialogLib();
}

TSBool bCEngineDialogs::LoadTS3DialogLib(TSBool a_bFatal)
{
    bCDialogHandle & Handle = GetDialogHandle();
    // The reference is taken before the dialogs are created, since this fills the entry points. It
    // is kept even when the function returns TSFalse, so a failed load must be unloaded as well.
    // Two calls on one object take two references, but the flag makes the destructor return only
    // one.
    Handle.AddReference();
    m_bHoldsReference = TSTrue;
    // All three are created even when one fails, so that the unload that
    // follows destroys what was made.
    TSBool const bError         = Handle.CreateErrorDialog(a_bFatal);
    TSBool const bMemory        = Handle.CreateMemoryDialog();
    TSBool const bFileNotUnique = Handle.CreateFileNotUniqueDialog();
    // A module that could not be loaded shows up here too, as the create fallbacks are all
    // TSFalse.
    return bError && bMemory && bFileNotUnique;
}

void bCEngineDialogs::UnloadTS3DialogLib()
{
    bCDialogHandle & Handle = GetDialogHandle();
    // The dialogs go before the reference: releasing the last one clears the entry points, and the
    // destroy calls would then do nothing.
    Handle.DestroyMemoryDialog();
    Handle.DestroyErrorDialog();
    Handle.DestroyFileNotUniqueDialog();
    Handle.ReleaseReference();
    m_bHoldsReference = TSFalse;
}

TSBool bCEngineDialogs::IsLoaded()
{
    // Tells whether references are held, not whether the module is there: after a failed load this
    // is still true while GetModule returns null.
    return GetDialogHandle().GetReferenceCount() > 0;
}

bCEngineDialogs::bCDialogHandle & bCEngineDialogs::GetDialogHandle()
{
    // Built on first use and shared by all bCEngineDialogs objects, so its count adds up the
    // references of all of them.
    static bCDialogHandle s_Handle;
    return s_Handle;
}
