#ifndef TS_ENGINEDIALOGS_H_INCLUDED
#define TS_ENGINEDIALOGS_H_INCLUDED

// Access to the optional dialog library ("dialogs.dll", libdialogs.so in the
// program's folder) that holds the error, memory and file-not-unique dialogs.
// The library is loaded when the first user needs it and freed when the last
// one lets it go; every entry point is looked up by name and may be missing,
// in which case its wrapper returns a fixed default.

#include "bedrock/kernel/ts_types.h"

// The memory tracking's record of one allocation; the dialogs only pass it on.
struct bSAllocationItem;

class BEDROCK_EXPORT bCEngineDialogs
{
public:
    // The kind of a line of the error dialog.
    enum bETS3DialogsLogMessageType : TSI32
    {
        bETS3DialogsLogMessageType_Error            = 1, // the error's own lines
        bETS3DialogsLogMessageType_History          = 2, // history lines
        bETS3DialogsLogMessageType_MemoryStatistics = 3  // memory statistics
    };

    // The one process-wide handle on the library. It counts its users; the
    // first loads the library, the last frees it.
    class BEDROCK_EXPORT bCDialogHandle
    {
    public:
        bCDialogHandle();
        ~bCDialogHandle();
        bCDialogHandle(bCDialogHandle const &)             = delete;
        bCDialogHandle & operator=(bCDialogHandle const &) = delete;

        // At count 0 loads the library and looks its entry points up; when it
        // cannot be loaded, says so in a message box and goes on without it.
        // Returns the raised count.
        TSU16 AddReference();
        // At count 1 frees the library and clears every entry point; returns
        // the lowered count (0 stays 0).
        TSU16 ReleaseReference();
        TSU16 GetReferenceCount() const;
        // Forgets the library without freeing it.
        void Invalidate();
        // The loaded library (for tests), or null.
        void * GetModule() const;

        // The entry points; the comment gives the result without the export.
        TSBool CreateErrorDialog(TSBool a_bFatal);                                         // false
        TSBool DestroyErrorDialog();                                                       // false
        TSBool ShowModalErrorDialog();                                                     // true
        TSBool AddText(bETS3DialogsLogMessageType a_eType, char const * a_pcText);         // true
        void   GetErrorDialogState(TSBool & a_bContinue, TSBool & a_bDebug);               // writes nothing
        TSBool CreateMemoryDialog();                                                       // false
        TSBool DestroyMemoryDialog();                                                      // false
        TSBool ShowModalMemoryDialog();                                                    // true
        void   AddItemToMemoryOverview(bSAllocationItem const * a_pItem, TSBool a_bValid); // nothing
        TSBool CreateFileNotUniqueDialog();                                                // false
        TSBool DestroyFileNotUniqueDialog();                                               // false
        TSBool ShowModalFileNotUniqueDialog();                                             // true

    private:
        void ClearEntryPoints();

        typedef bool (*bFBoolFunc)();
        typedef bool (*bFCreateErrorDialog)(bool);
        typedef bool (*bFAddText)(int, char const *);
        typedef void (*bFGetErrorDialogState)(bool *, bool *);
        typedef void (*bFAddItemToMemoryOverview)(void const *, bool);

        void *                    m_hModule;
        TSU16                     m_u16ReferenceCount;
        bFCreateErrorDialog       m_pfnCreateErrorDialog;
        bFBoolFunc                m_pfnDestroyErrorDialog;
        bFBoolFunc                m_pfnShowModalErrorDialog;
        bFAddText                 m_pfnAddText;
        bFGetErrorDialogState     m_pfnGetErrorDialogState;
        bFBoolFunc                m_pfnCreateMemoryDialog;
        bFBoolFunc                m_pfnDestroyMemoryDialog;
        bFBoolFunc                m_pfnShowModalMemoryDialog;
        bFAddItemToMemoryOverview m_pfnAddItemToMemoryOverview;
        bFBoolFunc                m_pfnCreateFileNotUniqueDialog;
        bFBoolFunc                m_pfnDestroyFileNotUniqueDialog;
        bFBoolFunc                m_pfnShowModalFileNotUniqueDialog;
    };

public:
    bCEngineDialogs();
    ~bCEngineDialogs();
    bCEngineDialogs(bCEngineDialogs const &)             = delete;
    bCEngineDialogs & operator=(bCEngineDialogs const &) = delete;

    // Takes a reference on the library and creates the three dialogs; true
    // only when all three were created.
    TSBool LoadTS3DialogLib(TSBool a_bFatal);
    // Destroys the three dialogs and lets the reference go.
    void UnloadTS3DialogLib();
    // True while anyone holds a reference.
    static TSBool           IsLoaded();
    static bCDialogHandle & GetDialogHandle();

private:
    TSBool m_bHoldsReference;
};

#endif
