#ifndef TS_DEPOTLINKTYPES_H_INCLUDED
#define TS_DEPOTLINKTYPES_H_INCLUDED

// The records the depot access hands out, its enums and the listener a tool
// registers to see every server message and to decide merges.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"
#include "depotlink_export.h"

enum TSEDepotlinkFileBaseType : TSI32
{
    TSEDepotlinkFileBaseType_Unknown  = -1,
    TSEDepotlinkFileBaseType_Text     = 0,
    TSEDepotlinkFileBaseType_Binary   = 1,
    TSEDepotlinkFileBaseType_Symlink  = 2,
    TSEDepotlinkFileBaseType_Resource = 3,
    TSEDepotlinkFileBaseType_Apple    = 4,
    TSEDepotlinkFileBaseType_Unicode  = 5
};

enum TSEDepotlinkFileAction : TSI32
{
    TSEDepotlinkFileAction_None      = -1,
    TSEDepotlinkFileAction_Add       = 0,
    TSEDepotlinkFileAction_Edit      = 1,
    TSEDepotlinkFileAction_Delete    = 2,
    TSEDepotlinkFileAction_Integrate = 3,
    TSEDepotlinkFileAction_Branch    = 4
};

enum TSEDepotlinkChangeStatus : TSI32
{
    TSEDepotlinkChangeStatus_Any       = -1,
    TSEDepotlinkChangeStatus_Pending   = 0,
    TSEDepotlinkChangeStatus_Submitted = 1
};

// 1 accepts the merged result, 2 the own version, 3 the other version; any
// other value resolves through the prompts.
enum TSEDepotlinkResolveMode : TSI32
{
    TSEDepotlinkResolveMode_Interactive = 0,
    TSEDepotlinkResolveMode_Merged      = 1,
    TSEDepotlinkResolveMode_Yours       = 2,
    TSEDepotlinkResolveMode_Theirs      = 3
};

// Which operation is running; the client's callbacks read it.
enum TSEDepotlinkCommand : TSI32
{
    TSEDepotlinkCommand_None             = 0,
    TSEDepotlinkCommand_AddFile          = 1,
    TSEDepotlinkCommand_EditFile         = 2,
    TSEDepotlinkCommand_RenameFile       = 3,
    TSEDepotlinkCommand_DelFile          = 4,
    TSEDepotlinkCommand_RevertFile       = 5,
    TSEDepotlinkCommand_ResolveFile      = 6,
    TSEDepotlinkCommand_SyncFile         = 7,
    TSEDepotlinkCommand_MoveFileToChange = 8,
    TSEDepotlinkCommand_GetFileInfo      = 9,
    TSEDepotlinkCommand_CreateChange     = 10,
    TSEDepotlinkCommand_DeleteChange     = 11,
    TSEDepotlinkCommand_RevertChange     = 12,
    TSEDepotlinkCommand_SubmitChange     = 13,
    TSEDepotlinkCommand_GetChanges       = 15,
    TSEDepotlinkCommand_GetOpenedFiles   = 16
};

// Change numbers: the default change, and one never filled in.
enum
{
    TSDepotlinkChange_Default = -1,
    TSDepotlinkChange_Unknown = -3
};

struct DEPOTLINK_EXPORT TSSDepotlinkFileType
{
    bCString                 m_strText;
    TSEDepotlinkFileBaseType m_eBaseType        = TSEDepotlinkFileBaseType_Unknown;
    TSI32                    m_iStorage         = -1;      // 1 for modifier D, 2 for C or F
    TSBool                   m_bExecutable      = TSFalse; // x
    TSBool                   m_bWritable        = TSFalse; // w
    TSBool                   m_bKeywords        = TSFalse; // k
    TSBool                   m_bModTime         = TSFalse; // m
    TSBool                   m_bExclusive       = TSFalse; // l
    TSBool                   m_bSingleRevisions = TSFalse; // S
};

struct DEPOTLINK_EXPORT TSSDepotlinkOpenRecord
{
    bCString               m_strUser;
    bCString               m_strClient;
    TSI32                  m_iChange = TSDepotlinkChange_Unknown;
    TSBool                 m_bLocked = TSFalse;
    TSEDepotlinkFileAction m_eAction = TSEDepotlinkFileAction_None;
    TSSDepotlinkFileType   m_Type;
};

struct DEPOTLINK_EXPORT TSSDepotlinkFileInfo
{
    bCString                           m_strDepotFile;
    bCString                           m_strClientFile;
    bCString                           m_strLocalPath;
    TSI32                              m_iHeadRevision = -1;
    TSI32                              m_iHeadChange   = TSDepotlinkChange_Unknown;
    TSI32                              m_iHaveRevision = -1;
    TSU32                              m_uHeadTime     = 0;
    TSBool                             m_bResolved     = TSFalse;
    TSBool                             m_bUnresolved   = TSFalse;
    TSBool                             m_bOtherOpened  = TSFalse;
    TSBool                             m_bOtherLocked  = TSFalse;
    TSEDepotlinkFileAction             m_eHeadAction   = TSEDepotlinkFileAction_None;
    TSSDepotlinkFileType               m_HeadType;
    TSSDepotlinkOpenRecord             m_OwnOpen;
    bTObjArray<TSSDepotlinkOpenRecord> m_arrOtherOpens;
    bCString                           m_strResolveBaseFile;
    bCString                           m_strResolveSourceFile;

    // The values a query starts from: local path, head time and the
    // resolve files keep theirs.
    void Reset();
};

struct DEPOTLINK_EXPORT TSSDepotlinkOpenedFile
{
    bCString               m_strDepotFile;
    bCString               m_strClientFile;
    TSI32                  m_iRevision = 0;
    TSI32                  m_iChange   = TSDepotlinkChange_Unknown;
    TSEDepotlinkFileAction m_eAction   = TSEDepotlinkFileAction_None;
    TSSDepotlinkFileType   m_Type;
    bCString               m_strUser;
    bCString               m_strClient;
};

struct DEPOTLINK_EXPORT TSSDepotlinkOpenedInfo
{
    bTObjArray<TSSDepotlinkOpenedFile> m_arrFiles;
};

struct DEPOTLINK_EXPORT TSSDepotlinkChange
{
    TSI32                    m_iNumber = TSDepotlinkChange_Unknown;
    TSU32                    m_uTime   = 0;
    bCString                 m_strUser;
    bCString                 m_strClient;
    bCString                 m_strDescription;
    TSEDepotlinkChangeStatus m_eStatus = TSEDepotlinkChangeStatus_Any;
};

struct DEPOTLINK_EXPORT TSSDepotlinkChangesInfo
{
    bTObjArray<TSSDepotlinkChange> m_arrChanges;
};

// One tagged output variable; kind 2 for keys that begin with "other".
struct DEPOTLINK_EXPORT TSSDepotlinkTag
{
    bCString m_strKey;
    bCString m_strValue;
    TSI32    m_iKind = 1;
};

class DEPOTLINK_EXPORT TSIDepotlinkClient
{
public:
    virtual ~TSIDepotlinkClient();
    virtual void OnInfo(char a_cLevel, bCString const & a_strMessage) = 0;
    virtual void OnError(bCString const & a_strMessage)               = 0;
    // The four merge files (base, the second and the first input, the
    // result) and the file being resolved: 0 runs the external merge tool,
    // 1 reports the merge done, 2 not done.
    virtual TSI32 OnMerge(bCString const & a_strBase, bCString const & a_strSecond, bCString const & a_strFirst,
                          bCString const & a_strResult, bCString const & a_strTarget) = 0;
};

#endif
