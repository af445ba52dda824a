/*
 * Declares one class that holds a server connection and is also the object the connection calls
 * back while a command runs. Each operation is an ordinary call with a direct result, while
 * details arrive through the callbacks and stay in shared members: the status text, the success
 * flag and the list of tags. The three const Parse methods take nothing but a structure to fill,
 * so what they report comes from that held state. SetCommand, AddTag and ClearTags change the same
 * state directly, which lets the parsing be driven without a server.
 */
#ifndef TS_DEPOTLINK_PERFORCE_H_INCLUDED
#define TS_DEPOTLINK_PERFORCE_H_INCLUDED

// The version-control client behind the depot module: one connection of the
// client interface, one server command (or a short sequence) per operation,
// and the user interface the commands call back, which decides success, the
// status text and the records handed back.

#include "depotlink/ts_depotlinktypes.h"
#include "platform/perforce/ts_perforce.h"

class DEPOTLINK_EXPORT TSCPerforce : public perforce::KeepAlive, public perforce::ClientUser
{
public:
    TSCPerforce();
    ~TSCPerforce() override;
    // A copy would duplicate the connection together with the results that belong to it, so the
    // object can only be handed on by reference or pointer.
    TSCPerforce(TSCPerforce const &)             = delete;
    TSCPerforce & operator=(TSCPerforce const &) = delete;

    TSBool Connect();
    void   Disconnect();

    bCString             GetUser() const;
    bCString             GetClient() const;
    TSBool               SetUser(bCString const & a_strUser);
    TSBool               SetClient(bCString const & a_strClient);
    // The reference is to the member itself, so a later change of the status shows through it.
    // Copy the string to keep the outcome of one operation.
    bCString const &     GetStatus() const { return m_strStatus; }
    TSBool               GetSuccess() const { return m_bSuccess; }
    TSIDepotlinkClient * GetListener() const { return m_pListener; }
    // Stores the bare pointer and takes no reference here. The listener has to outlive its use or
    // be replaced by null, which is also the initial value.
    void                 SetListener(TSIDepotlinkClient * a_pListener) { m_pListener = a_pListener; }
    // Not const, unlike GetUser and GetClient, so it cannot be called through a const reference.
    bCString             GetRootPath();

    TSBool AddFile(bCString const & a_strFile, TSI32 a_iChange);
    TSBool EditFile(bCString const & a_strFile, TSI32 a_iChange);
    TSBool DelFile(bCString const & a_strFile, TSI32 a_iChange);
    TSBool RenameFile(bCString const & a_strFrom, bCString const & a_strTo, TSI32 a_iChange);
    TSBool RevertFile(bCString const & a_strFile);
    TSBool SyncFile(bCString const & a_strFile, TSI32 a_iRevision, TSBool a_bForce);
    TSBool ResolveFile(bCString const & a_strFile, TSEDepotlinkResolveMode a_eMode);
    TSBool MoveFileToChange(bCString const & a_strFile, TSI32 a_iChange);
    // The result is a number like the change arguments of the other operations, not a success
    // flag, so it must not be compared with TSTrue.
    TSI32  CreateChange(bCString const & a_strDescription);
    TSBool DeleteChange(TSI32 a_iChange);
    TSBool RevertChange(TSI32 a_iChange, TSBool a_bUnchangedOnly);
    TSBool SubmitChange(TSI32 a_iChange, TSBool a_bReopen);
    TSBool GetChanges(bCString const & a_strUser, bCString const & a_strClient, TSI32 a_iMaximum,
                      TSBool a_bLongDescriptions, TSEDepotlinkChangeStatus a_eStatus, TSSDepotlinkChangesInfo & a_Info);
    TSBool GetFileInfo(bCString const & a_strFile, TSSDepotlinkFileInfo & a_Info);
    TSBool GetOpenedFiles(TSI32 a_iChange, TSSDepotlinkOpenedInfo & a_Info);
    // The type of the first argument selects the overload: a number asks by change, a string by
    // file.
    TSBool GetOpenedFiles(bCString const & a_strFile, TSSDepotlinkOpenedInfo & a_Info);

    // The connection, for its settings and its command log.
    perforce::ClientApi &               GetApi() { return m_Api; }
    perforce::ClientApi const &         GetApi() const { return m_Api; }
    // This is the live list. AddTag and ClearTags alter it, so do not keep references to its
    // elements across those calls or across another command.
    bTObjArray<TSSDepotlinkTag> const & GetTags() const { return m_arrTags; }

    // The client interface's callbacks.
    void OutputError(char const * a_pcText) override;
    void OutputInfo(char a_cLevel, char const * a_pcText) override;
    // Binary data may contain zero bytes, so the length and not a terminator marks the end.
    void OutputBinary(char const * a_pcData, int a_iLength) override;
    void OutputText(char const * a_pcData, int a_iLength) override;
    // Tagged output arrives as one dictionary per call, so a command that lists several records
    // calls this several times.
    void OutputStat(perforce::StrDict * a_pDict) override;
    void Prompt(std::string const & a_strMessage, std::string & a_strResponse, bool a_bNoEcho,
                perforce::Error * a_pError) override;
    void Edit(std::string const & a_strFile, perforce::Error * a_pError) override;
    void Merge(std::string const & a_strBase, std::string const & a_strFirst, std::string const & a_strSecond,
               std::string const & a_strResult, perforce::Error * a_pError) override;
    void Finished() override;
    int  IsAlive() override;

    // The pieces the callbacks are made of, open to tests and fuzzing.
    static void     ParseFileType(bCString const & a_strText, TSSDepotlinkFileType & a_Type);
    // Static, so it has no access to the connection; the client and user names must be passed in.
    static bCString MakeChangeForm(bCString const & a_strClient, bCString const & a_strUser,
                                   bCString const & a_strDescription);
    void            ParseFileInfo(TSSDepotlinkFileInfo & a_Info) const;
    void            ParseOpened(TSSDepotlinkOpenedInfo & a_Info) const;
    void            ParseChanges(TSSDepotlinkChangesInfo & a_Info) const;
    // Only records which command counts as current; nothing is sent to the server.
    void            SetCommand(TSEDepotlinkCommand a_eCommand) { m_eCommand = a_eCommand; }
    void            AddTag(bCString const & a_strKey, bCString const & a_strValue);
    // Empties the tags alone. The status, the success flag and the current command stay as they
    // were.
    void            ClearTags() { m_arrTags.RemoveAll(); }

private:
    void   StartCommand();
    // The arguments come by value, so the method may change or move from them without touching the
    // caller's list.
    void   RunCommand(char const * a_pcCommand, std::vector<std::string> a_arrArgs);
    TSBool RejectEmpty(bCString const & a_strFile);
    void   RunMergeTool(std::string const & a_strBase, std::string const & a_strFirst, std::string const & a_strSecond,
                        std::string const & a_strResult);

    // Declared first, so it is constructed first and destroyed last. When its destructor runs, the
    // members below are already gone, and no callback that uses them may arrive by then.
    perforce::ClientApi         m_Api;
    perforce::Error             m_ConnectError;
    bCString                    m_strStatus = "OK";
    bTObjArray<TSSDepotlinkTag> m_arrTags;
    // Starts true, with the status "OK", so a fresh object reports success before any command has
    // run.
    TSBool                      m_bSuccess      = TSTrue;
    TSBool                      m_bMergePending = TSTrue;
    TSBool                      m_bMerged       = TSFalse;
    bCString                    m_strResolveTarget;
    TSEDepotlinkCommand         m_eCommand = TSEDepotlinkCommand_None;
    TSSDepotlinkChange          m_PendingChange;
    TSIDepotlinkClient *        m_pListener = nullptr;
};

#endif
