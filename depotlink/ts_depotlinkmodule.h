#ifndef TS_DEPOTLINKMODULE_H_INCLUDED
#define TS_DEPOTLINKMODULE_H_INCLUDED

// The one object through which editor tools work on files under version
// control. Every operation is synchronous and forwards to the client; the
// text of the last server message stays readable through GetStatus.

#include "depotlink/ts_depotlinktypes.h"

class TSCPerforce;

class DEPOTLINK_EXPORT TSCDepotlinkModule
{
public:
    // Built on the first call (which connects) and destroyed at exit.
    static TSCDepotlinkModule & GetInstance();

    // Connects anew (after Destroy, or to pick up new settings).
    TSBool Create();
    // Disconnects and drops the client; a tool calls it before it ends so
    // that nothing is left for the exit-time teardown. Operations answer
    // false until the next Create.
    void Destroy();

    TSBool               Login();
    bCString             GetUser() const;
    bCString             GetClient() const;
    TSBool               SetUser(bCString const & a_strUser);
    TSBool               SetClient(bCString const & a_strClient);
    bCString             GetStatus() const;
    bCString             GetRootPath();
    TSIDepotlinkClient * GetListener() const;
    void                 SetListener(TSIDepotlinkClient * a_pListener);

    TSBool AddFile(bCString const & a_strFile, TSI32 a_iChange);
    TSBool EditFile(bCString const & a_strFile, TSI32 a_iChange);
    TSBool DelFile(bCString const & a_strFile, TSI32 a_iChange);
    TSBool RenameFile(bCString const & a_strFrom, bCString const & a_strTo, TSI32 a_iChange);
    TSBool RevertFile(bCString const & a_strFile);
    TSBool SyncFile(bCString const & a_strFile, TSI32 a_iRevision, TSBool a_bForce);
    TSBool ResolveFile(bCString const & a_strFile, TSEDepotlinkResolveMode a_eMode);
    TSBool MoveFileToChange(bCString const & a_strFile, TSI32 a_iChange);

    TSI32  CreateChange(bCString const & a_strDescription);
    TSBool DeleteChange(TSI32 a_iChange);
    TSBool RevertChange(TSI32 a_iChange, TSBool a_bUnchangedOnly);
    TSBool SubmitChange(TSI32 a_iChange, TSBool a_bReopen);
    TSBool GetChanges(bCString const & a_strUser, bCString const & a_strClient, TSI32 a_iMaximum,
                      TSBool a_bLongDescriptions, TSEDepotlinkChangeStatus a_eStatus, TSSDepotlinkChangesInfo & a_Info);

    TSBool GetFileInfo(bCString const & a_strFile, TSSDepotlinkFileInfo & a_Info);
    TSBool GetOpenedFiles(TSI32 a_iChange, TSSDepotlinkOpenedInfo & a_Info);
    TSBool GetOpenedFiles(bCString const & a_strFile, TSSDepotlinkOpenedInfo & a_Info);

    // The client (null after Destroy).
    TSCPerforce * GetDepotlink() { return m_pClient; }

protected:
    TSCDepotlinkModule();
    virtual ~TSCDepotlinkModule();
    TSCDepotlinkModule(TSCDepotlinkModule const &)             = delete;
    TSCDepotlinkModule & operator=(TSCDepotlinkModule const &) = delete;

    virtual TSBool OnCreate();
    virtual void   OnDestroy();

private:
    TSCPerforce * m_pClient = nullptr;
    // Kept for the time without a client: every operation then fails so.
    bCString m_strNoClient = "Could not connect to server!";
};

#endif
