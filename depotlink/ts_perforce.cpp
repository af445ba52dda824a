/*
 * Runs depot operations as Perforce client commands and turns what the server sends back into the
 * plain records of the types header. A public operation notes its command in m_eCommand, resets
 * the shared result state, builds an argument list and runs it; while it runs, the client library
 * calls back into the Output, Prompt, Edit and Merge methods of the same object. Those callbacks
 * leave their results in m_bSuccess, m_strStatus, m_arrTags and m_PendingChange, which the
 * operation reads once the run returns. Queries also empty the tag list beforehand and parse it
 * afterwards. One object therefore handles one command at a time.
 */
#include "depotlink/ts_perforce.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace
{
    // Other opens are indexed by the number in the server's key; a number
    // past this is ignored rather than grown into.
    TSI32 const g_iMaxOtherOpens = 4096;

    // The length is passed along, so the copy does not depend on finding a terminating zero.
    std::string ToStd(bCString const & a_strText)
    {
        return std::string(a_strText.GetText(), static_cast<size_t>(a_strText.GetLength()));
    }

    // The size is narrowed to TSI32, so a text has to stay below 2 GB.
    bCString FromStd(std::string const & a_strText)
    {
        return bCString(a_strText.c_str(), static_cast<TSI32>(a_strText.size()));
    }

    // Gives the word the -c option expects: -1 becomes "default", 1234 becomes "1234". Other
    // negative constants are printed as numbers, so callers that accept TSDepotlinkChange_Unknown
    // must sort it out first.
    bCString ChangeWordOf(TSI32 a_iChange)
    {
        if (a_iChange == TSDepotlinkChange_Default)
            return "default";
        return bCString::GetFormattedString("%d", a_iChange);
    }

    // A signed decimal as "%d" reads it (blanks, a sign, digits); a text
    // without digits or out of range leaves the value as it was.
    void ReadDecimal(bCString const & a_strText, TSI32 & a_iValue)
    {
        char const * pc = a_strText.GetText();
        while (*pc == ' ' || *pc == '\t' || *pc == '\n' || *pc == '\r' || *pc == '\f' || *pc == '\v')
            ++pc;
        // The sign is kept apart and applied after the digits, because the negative range reaches
        // one further than the positive one.
        bool bNegative = false;
        if (*pc == '+' || *pc == '-')
            bNegative = *pc++ == '-';
        if (*pc < '0' || *pc > '9')
            return;
        // The sum is 64 bits wide, so one more digit can be added before the range check without
        // overflowing.
        TSI64 iValue = 0;
        for (; *pc >= '0' && *pc <= '9'; ++pc)
        {
            iValue = iValue * 10 + (*pc - '0');
            // INT_MAX + 1 still passes here because it may turn out to be INT_MIN: "-2147483648"
            // collects 2147483648 and is then negated. Without the minus sign the same digits are
            // refused by the check after the loop.
            if (iValue > static_cast<TSI64>(INT_MAX) + 1)
                return;
        }
        if (bNegative)
            iValue = -iValue;
        if (iValue < INT_MIN || iValue > INT_MAX)
            return;
        // The target is written only here, so each earlier return keeps the caller's default, such
        // as -1 for a revision.
        a_iValue = static_cast<TSI32>(iValue);
    }

    // An unsigned decimal as "%u" reads it, with the same rules.
    void ReadUnsigned(bCString const & a_strText, TSU32 & a_uValue)
    {
        char const * pc = a_strText.GetText();
        while (*pc == ' ' || *pc == '\t')
            ++pc;
        // Only a plus sign is skipped; a minus fails the digit test below and leaves the value
        // alone.
        if (*pc == '+')
            ++pc;
        if (*pc < '0' || *pc > '9')
            return;
        TSU64 uValue = 0;
        for (; *pc >= '0' && *pc <= '9'; ++pc)
        {
            uValue = uValue * 10 + static_cast<unsigned>(*pc - '0');
            // Checked after each digit, so the 64-bit sum cannot wrap on a long text: "4294967295"
            // is accepted, "4294967296" is not.
            if (uValue > UINT_MAX)
                return;
        }
        a_uValue = static_cast<TSU32>(uValue);
    }

    // Counterpart of ChangeWordOf for values from the server: "default" gives -1, "1234" gives
    // 1234, and other text without a number leaves the caller's value.
    void ReadChange(bCString const & a_strText, TSI32 & a_iChange)
    {
        if (a_strText == "default")
            a_iChange = TSDepotlinkChange_Default;
        else
            ReadDecimal(a_strText, a_iChange);
    }

    // A word outside the table leaves the action as it was, so a fresh record stays at
    // TSEDepotlinkFileAction_None.
    void ReadAction(bCString const & a_strText, TSEDepotlinkFileAction & a_eAction)
    {
        // The position in this table is the enum value, "add" being 0 and "branch" 4. The order
        // must follow TSEDepotlinkFileAction, and the loop bound below must grow with the table.
        static char const * const s_apcWords[] = {"add", "edit", "delete", "integrate", "branch"};
        for (TSI32 i = 0; i < 5; ++i)
            if (a_strText == s_apcWords[i])
                a_eAction = static_cast<TSEDepotlinkFileAction>(i);
    }

    // The number after a key's stem ("otherOpen12" → 12); false when the
    // rest is not a plain number below the cap.
    bool IndexAfter(bCString const & a_strKey, char const * a_pcStem, TSI32 & a_iIndex)
    {
        TSI32 iStem = static_cast<TSI32>(std::strlen(a_pcStem));
        // A key equal to the stem has no number and is refused, which keeps the total "otherOpen"
        // apart from the entry "otherOpen0".
        if (a_strKey.GetLength() <= iStem || std::strncmp(a_strKey.GetText(), a_pcStem, iStem) != 0)
            return false;
        TSI32 iValue = 0;
        for (TSI32 i = iStem; i < a_strKey.GetLength(); ++i)
        {
            char c = a_strKey.GetText()[i];
            if (c < '0' || c > '9')
                return false;
            iValue = iValue * 10 + (c - '0');
            // Testing inside the loop keeps the number small however many digits follow: 4095 is
            // the largest index accepted, and "4096" stops at its last digit.
            if (iValue >= g_iMaxOtherOpens)
                return false;
        }
        a_iIndex = iValue;
        return true;
    }

    // Grows the array with default records until the index exists, so keys may arrive in any order
    // and with gaps. Index 2 on an empty array adds three records. The index must not be negative;
    // IndexAfter yields only 0 to 4095.
    TSSDepotlinkOpenRecord & OtherOpen(TSSDepotlinkFileInfo & a_Info, TSI32 a_iIndex)
    {
        while (a_Info.m_arrOtherOpens.GetCount() <= a_iIndex)
            a_Info.m_arrOtherOpens.AddNew();
        return a_Info.m_arrOtherOpens[a_iIndex];
    }
} // namespace

TSCPerforce::TSCPerforce()  = default;
TSCPerforce::~TSCPerforce() = default;

// Opens the connection and registers this object as the keep-alive callback. On failure the status
// text is set and the callback is not registered; m_ConnectError keeps the reason until Disconnect
// clears it.
TSBool TSCPerforce::Connect()
{
    // Protocol settings are exchanged when the connection opens, so this has to come before Init.
    // With "tag" the server sends results as key and value pairs, which reach OutputStat; the
    // parsers below depend on that.
    m_Api.SetProtocol("tag", "");
    m_Api.Init(&m_ConnectError);
    // Information does not count as a failure; anything more severe does, warnings included.
    if (m_ConnectError.GetSeverity() > perforce::ESeverity_Info)
    {
        m_strStatus = "Could not connect to server!";
        m_bSuccess  = TSFalse;
        return TSFalse;
    }
    m_Api.SetProg("Kalder");
    m_Api.SetBreak(this);
    return TSTrue;
}

// Closes the connection and puts the object back to its idle state. The listener is forgotten too,
// so it has to be registered again before the next session.
void TSCPerforce::Disconnect()
{
    // Unregistered before the connection closes, so the library no longer holds a pointer to this
    // object afterwards.
    m_Api.SetBreak(nullptr);
    m_Api.Final(&m_ConnectError);
    m_pListener = nullptr;
    m_ConnectError.Clear();
    m_strStatus     = "OK";
    m_bSuccess      = TSTrue;
    m_bMergePending = TSTrue;
    m_bMerged       = TSFalse;
    m_strResolveTarget.Clear();
}

bCString TSCPerforce::GetUser() const
{
    return FromStd(m_Api.GetUser());
}

bCString TSCPerforce::GetClient() const
{
    return FromStd(m_Api.GetClient());
}

// Hands the name to the client library and reports success without asking the server about it.
TSBool TSCPerforce::SetUser(bCString const & a_strUser)
{
    m_Api.SetUser(ToStd(a_strUser));
    return TSTrue;
}

TSBool TSCPerforce::SetClient(bCString const & a_strClient)
{
    m_Api.SetClient(ToStd(a_strClient));
    return TSTrue;
}

// Sets the state the callbacks change during a run. It assumes success, since the callbacks only
// report failures, and allows one merge. Call it before RunCommand and after any RejectEmpty
// check; a value that must survive into the run, such as the resolve target, is set after it.
void TSCPerforce::StartCommand()
{
    m_bSuccess      = TSTrue;
    m_strStatus     = "OK";
    m_bMergePending = TSTrue;
    m_bMerged       = TSFalse;
    m_strResolveTarget.Clear();
}

// Runs one command with this object as its user interface, so the callbacks have updated the
// result members by the time it returns. It does not reset them, which lets several runs share one
// outcome.
void TSCPerforce::RunCommand(char const * a_pcCommand, std::vector<std::string> a_arrArgs)
{
    // The arguments belong to the next Run, so they are set immediately before it.
    m_Api.SetArgv(std::move(a_arrArgs));
    m_Api.Run(a_pcCommand, this);
}

// Returns TSTrue when the name is empty and the caller must stop; status and success flag are then
// already set. Nothing is sent to the server in that case.
TSBool TSCPerforce::RejectEmpty(bCString const & a_strFile)
{
    if (!a_strFile.IsEmpty())
        return TSFalse;
    m_strStatus = "Invalid file name";
    m_bSuccess  = TSFalse;
    return TSTrue;
}

TSBool TSCPerforce::AddFile(bCString const & a_strFile, TSI32 a_iChange)
{
    m_eCommand = TSEDepotlinkCommand_AddFile;
    if (RejectEmpty(a_strFile))
        return TSFalse;
    StartCommand();
    // The change word follows -c as an argument of its own, and the file comes last because
    // options have to precede file names.
    RunCommand("add", {"-c", ToStd(ChangeWordOf(a_iChange)), ToStd(a_strFile)});
    return m_bSuccess;
}

TSBool TSCPerforce::EditFile(bCString const & a_strFile, TSI32 a_iChange)
{
    m_eCommand = TSEDepotlinkCommand_EditFile;
    if (RejectEmpty(a_strFile))
        return TSFalse;
    StartCommand();
    RunCommand("edit", {"-c", ToStd(ChangeWordOf(a_iChange)), ToStd(a_strFile)});
    return m_bSuccess;
}

// Perforce records this rename as a branch to the new name and a delete of the old one, all in the
// same change. StartCommand runs once for the three commands, so a failure in any of them remains
// in m_bSuccess.
TSBool TSCPerforce::RenameFile(bCString const & a_strFrom, bCString const & a_strTo, TSI32 a_iChange)
{
    m_eCommand = TSEDepotlinkCommand_RenameFile;
    if (RejectEmpty(a_strFrom) || RejectEmpty(a_strTo))
        return TSFalse;
    StartCommand();
    std::string strChange = ToStd(ChangeWordOf(a_iChange));
    // -f integrates even revisions that were integrated before, so renaming back to an earlier
    // name is not turned down as already done.
    RunCommand("integrate", {"-c", strChange, "-f", ToStd(a_strFrom), ToStd(a_strTo)});
    // Stopping here keeps the source from being opened for delete when the target was never
    // created.
    if (!m_bSuccess)
        return TSFalse;
    // Opens the freshly branched target for edit, so that its content can be changed before the
    // submit.
    RunCommand("edit", {"-c", strChange, ToStd(a_strTo)});
    RunCommand("delete", {"-c", strChange, ToStd(a_strFrom)});
    return m_bSuccess;
}

TSBool TSCPerforce::DelFile(bCString const & a_strFile, TSI32 a_iChange)
{
    m_eCommand = TSEDepotlinkCommand_DelFile;
    if (RejectEmpty(a_strFile))
        return TSFalse;
    StartCommand();
    RunCommand("delete", {"-c", ToStd(ChangeWordOf(a_iChange)), ToStd(a_strFile)});
    return m_bSuccess;
}

TSBool TSCPerforce::RevertFile(bCString const & a_strFile)
{
    m_eCommand = TSEDepotlinkCommand_RevertFile;
    if (RejectEmpty(a_strFile))
        return TSFalse;
    StartCommand();
    RunCommand("revert", {ToStd(a_strFile)});
    return m_bSuccess;
}

// Resolves one file, or each file waiting for it when the name is empty. The three accept modes
// are settled by an option on the server's side; the interactive mode passes none, and the work
// then goes through Prompt and Merge.
TSBool TSCPerforce::ResolveFile(bCString const & a_strFile, TSEDepotlinkResolveMode a_eMode)
{
    m_eCommand = TSEDepotlinkCommand_ResolveFile;
    StartCommand();
    // Assigned after StartCommand, which clears it. Merge hands it to the listener, so an empty
    // name given here arrives there empty as well.
    m_strResolveTarget = a_strFile;
    std::vector<std::string> arrArgs;
    // -am accepts the merged result, -ay keeps the own version and -at takes the other one.
    if (a_eMode == TSEDepotlinkResolveMode_Merged)
        arrArgs.push_back("-am");
    else if (a_eMode == TSEDepotlinkResolveMode_Yours)
        arrArgs.push_back("-ay");
    else if (a_eMode == TSEDepotlinkResolveMode_Theirs)
        arrArgs.push_back("-at");
    if (!a_strFile.IsEmpty())
        arrArgs.push_back(ToStd(a_strFile));
    RunCommand("resolve", std::move(arrArgs));
    return m_bSuccess;
}

// A negative revision means the newest one, and an empty name means the whole client. "a.c" with
// revision 3 is sent as "a.c#3"; with -1 it is sent as "a.c".
TSBool TSCPerforce::SyncFile(bCString const & a_strFile, TSI32 a_iRevision, TSBool a_bForce)
{
    m_eCommand = TSEDepotlinkCommand_SyncFile;
    StartCommand();
    std::vector<std::string> arrArgs;
    // -f fetches files again even when the server believes the client already has them.
    if (a_bForce)
        arrArgs.push_back("-f");
    // Revision 0 is a real request, "#0", which removes the file from the client, so the test is
    // for zero or more rather than for a positive number.
    if (!a_strFile.IsEmpty())
        arrArgs.push_back(
            ToStd(a_iRevision >= 0 ? a_strFile + bCString::GetFormattedString("#%d", a_iRevision) : a_strFile));
    else if (a_iRevision >= 0)
        arrArgs.push_back(ToStd(bCString::GetFormattedString("#%d", a_iRevision)));
    RunCommand("sync", std::move(arrArgs));
    return m_bSuccess;
}

// Moves an already opened file to another change; -1 moves it back to the default change.
TSBool TSCPerforce::MoveFileToChange(bCString const & a_strFile, TSI32 a_iChange)
{
    m_eCommand = TSEDepotlinkCommand_MoveFileToChange;
    if (RejectEmpty(a_strFile))
        return TSFalse;
    StartCommand();
    RunCommand("reopen", {"-c", ToStd(ChangeWordOf(a_iChange)), ToStd(a_strFile)});
    return m_bSuccess;
}

// Creates an empty numbered change and returns its number. The server answers "change" by having a
// form edited: Edit fills it from m_PendingChange, and OutputInfo then reads the number from the
// confirmation. If no confirmation arrives, the result is TSDepotlinkChange_Unknown.
TSI32 TSCPerforce::CreateChange(bCString const & a_strDescription)
{
    m_eCommand                       = TSEDepotlinkCommand_CreateChange;
    // A fresh record sets the number back to -3, so the number of an earlier change cannot be
    // returned after a failure.
    m_PendingChange                  = TSSDepotlinkChange();
    m_PendingChange.m_strDescription = a_strDescription;
    // Client and user are stored before the run because Edit needs them while the command is under
    // way.
    m_PendingChange.m_strClient      = GetClient();
    m_PendingChange.m_strUser        = GetUser();
    StartCommand();
    RunCommand("change", {});
    return m_PendingChange.m_iNumber;
}

TSBool TSCPerforce::DeleteChange(TSI32 a_iChange)
{
    m_eCommand = TSEDepotlinkCommand_DeleteChange;
    StartCommand();
    RunCommand("change", {"-d", ToStd(bCString::GetFormattedString("%d", a_iChange))});
    return m_bSuccess;
}

TSBool TSCPerforce::RevertChange(TSI32 a_iChange, TSBool a_bUnchangedOnly)
{
    m_eCommand = TSEDepotlinkCommand_RevertChange;
    StartCommand();
    std::vector<std::string> arrArgs = {"-c", ToStd(bCString::GetFormattedString("%d", a_iChange))};
    // -a limits the revert to files whose content was not changed.
    if (a_bUnchangedOnly)
        arrArgs.push_back("-a");
    RunCommand("revert", std::move(arrArgs));
    return m_bSuccess;
}

// A negative number leaves out -c, which submits the default change.
TSBool TSCPerforce::SubmitChange(TSI32 a_iChange, TSBool a_bReopen)
{
    m_eCommand = TSEDepotlinkCommand_SubmitChange;
    StartCommand();
    std::vector<std::string> arrArgs;
    // -r opens the files for edit again once they are submitted.
    if (a_bReopen)
        arrArgs.push_back("-r");
    if (a_iChange >= 0)
    {
        arrArgs.push_back("-c");
        arrArgs.push_back(ToStd(bCString::GetFormattedString("%d", a_iChange)));
    }
    RunCommand("submit", std::move(arrArgs));
    return m_bSuccess;
}

// Lists changes, each filter being optional: an empty user or client, a negative maximum and the
// status Any leave out their option. The record is filled only when the command succeeded.
TSBool TSCPerforce::GetChanges(bCString const & a_strUser, bCString const & a_strClient, TSI32 a_iMaximum,
                               TSBool a_bLongDescriptions, TSEDepotlinkChangeStatus a_eStatus,
                               TSSDepotlinkChangesInfo & a_Info)
{
    m_eCommand = TSEDepotlinkCommand_GetChanges;
    StartCommand();
    // OutputStat appends, so tags left by an earlier query would otherwise be parsed as part of
    // this answer.
    ClearTags();
    std::vector<std::string> arrArgs;
    if (!a_strUser.IsEmpty())
    {
        arrArgs.push_back("-u");
        arrArgs.push_back(ToStd(a_strUser));
    }
    if (!a_strClient.IsEmpty())
    {
        arrArgs.push_back("-c");
        arrArgs.push_back(ToStd(a_strClient));
    }
    if (a_iMaximum >= 0)
    {
        arrArgs.push_back("-m");
        arrArgs.push_back(ToStd(bCString::GetFormattedString("%d", a_iMaximum)));
    }
    if (a_eStatus != TSEDepotlinkChangeStatus_Any)
    {
        arrArgs.push_back("-s");
        arrArgs.push_back(a_eStatus == TSEDepotlinkChangeStatus_Pending     ? "pending"
                          : a_eStatus == TSEDepotlinkChangeStatus_Submitted ? "submitted"
                                                                            : "");
    }
    // -l asks for the full descriptions instead of shortened ones.
    if (a_bLongDescriptions)
        arrArgs.push_back("-l");
    RunCommand("changes", std::move(arrArgs));
    if (!m_bSuccess)
        return TSFalse;
    ParseChanges(a_Info);
    return TSTrue;
}

// The record is reset before the name is checked, so a refused or failed query leaves the defaults
// instead of the values of an earlier file.
TSBool TSCPerforce::GetFileInfo(bCString const & a_strFile, TSSDepotlinkFileInfo & a_Info)
{
    m_eCommand = TSEDepotlinkCommand_GetFileInfo;
    a_Info.Reset();
    ClearTags();
    if (RejectEmpty(a_strFile))
        return TSFalse;
    StartCommand();
    // The letters after -O add fields to the answer: p the local path, read from the tag "path",
    // and r the files of a pending resolve.
    RunCommand("fstat", {"-Opr", ToStd(a_strFile)});
    if (m_bSuccess)
        ParseFileInfo(a_Info);
    return m_bSuccess;
}

// Lists the opened files of one change. The default change and numbers from 0 on are passed with
// -c; a lower value such as TSDepotlinkChange_Unknown lists the files of all changes.
TSBool TSCPerforce::GetOpenedFiles(TSI32 a_iChange, TSSDepotlinkOpenedInfo & a_Info)
{
    m_eCommand = TSEDepotlinkCommand_GetOpenedFiles;
    a_Info.m_arrFiles.RemoveAll();
    ClearTags();
    StartCommand();
    std::vector<std::string> arrArgs;
    if (a_iChange >= TSDepotlinkChange_Default)
    {
        arrArgs.push_back("-c");
        arrArgs.push_back(ToStd(ChangeWordOf(a_iChange)));
    }
    RunCommand("opened", std::move(arrArgs));
    // Parsed even after an error, so files reported before it still reach the caller; the return
    // value tells whether the list is complete.
    ParseOpened(a_Info);
    return m_bSuccess;
}

// Asks by file instead of by change; -a includes opens in other clients, so one file can appear
// several times with different users.
TSBool TSCPerforce::GetOpenedFiles(bCString const & a_strFile, TSSDepotlinkOpenedInfo & a_Info)
{
    m_eCommand = TSEDepotlinkCommand_GetOpenedFiles;
    a_Info.m_arrFiles.RemoveAll();
    ClearTags();
    StartCommand();
    RunCommand("opened", {"-a", ToStd(a_strFile)});
    ParseOpened(a_Info);
    return m_bSuccess;
}

// Takes the client's root directory from the tagged answer to "info". The result is empty when the
// server sends no such tag, for instance after an error.
bCString TSCPerforce::GetRootPath()
{
    StartCommand();
    ClearTags();
    RunCommand("info", {});
    for (TSI32 i = 0; i < m_arrTags.GetCount(); ++i)
        if (m_arrTags[i].m_strKey == "clientRoot")
            return m_arrTags[i].m_strValue;
    return bCString();
}

// Stores one pair in arrival order, which the parsers rely on. Keys beginning with "other" become
// kind 2, so ParseFileInfo can treat what other users have open apart from the rest.
void TSCPerforce::AddTag(bCString const & a_strKey, bCString const & a_strValue)
{
    TSSDepotlinkTag & Tag = m_arrTags.AddNew();
    Tag.m_strKey          = a_strKey;
    Tag.m_strValue        = a_strValue;
    Tag.m_iKind           = std::strncmp(a_strKey.GetText(), "other", 5) == 0 ? 2 : 1;
}

// Splits a type such as "text+kx" into the base type Text and the flags keywords and executable.
// Flags are only switched on and missing parts keep their values, so the caller should pass a
// fresh record.
void TSCPerforce::ParseFileType(bCString const & a_strText, TSSDepotlinkFileType & a_Type)
{
    a_Type.m_strText = a_strText;
    static struct
    {
        char const *             m_pcWord;
        TSEDepotlinkFileBaseType m_eType;
    } const s_arrWords[] = {
        {"text", TSEDepotlinkFileBaseType_Text},         {"binary", TSEDepotlinkFileBaseType_Binary},
        {"symlink", TSEDepotlinkFileBaseType_Symlink},   {"apple", TSEDepotlinkFileBaseType_Apple},
        {"resource", TSEDepotlinkFileBaseType_Resource}, {"unicode", TSEDepotlinkFileBaseType_Unicode}};
    // The word may stand anywhere in the text, and the first match in table order wins. Without a
    // match the base type is left alone.
    for (auto const & Word : s_arrWords)
        if (a_strText.Contains(Word.m_pcWord))
        {
            a_Type.m_eBaseType = Word.m_eType;
            break;
        }
    // Modifiers follow the plus sign. Searching only behind it keeps letters of the base word,
    // such as the x in "text", from being read as flags.
    TSI32 iPlus = a_strText.Find('+');
    if (iPlus < 0)
        return;
    for (TSI32 i = iPlus + 1; i < a_strText.GetLength(); ++i)
    {
        switch (a_strText.GetText()[i])
        {
        case 'C':
        case 'F':
            a_Type.m_iStorage = 2;
            break;
        case 'D':
            a_Type.m_iStorage = 1;
            break;
        case 'x':
            a_Type.m_bExecutable = TSTrue;
            break;
        case 'w':
            a_Type.m_bWritable = TSTrue;
            break;
        case 'k':
            a_Type.m_bKeywords = TSTrue;
            break;
        case 'm':
            a_Type.m_bModTime = TSTrue;
            break;
        case 'l':
            a_Type.m_bExclusive = TSTrue;
            break;
        case 'S':
            a_Type.m_bSingleRevisions = TSTrue;
            break;
        // Unknown letters and digits are passed over: in "binary+S16" the S sets the flag and the
        // number is ignored.
        default:
            break;
        }
    }
}

// Copies the collected tags into the record. Keys that are not listed are ignored, and fields
// without a tag keep what the record held, which is why GetFileInfo resets it first.
void TSCPerforce::ParseFileInfo(TSSDepotlinkFileInfo & a_Info) const
{
    for (TSI32 i = 0; i < m_arrTags.GetCount(); ++i)
    {
        bCString const & strKey   = m_arrTags[i].m_strKey;
        bCString const & strValue = m_arrTags[i].m_strValue;
        if (m_arrTags[i].m_iKind == 2)
        {
            // The bare keys are totals for the file, while a number at the end selects one entry
            // of m_arrOtherOpens. Keys with the same number describe the same open, whichever of
            // them arrives first.
            TSI32 iIndex = 0;
            if (strKey == "otherOpen")
                a_Info.m_bOtherOpened = strValue != "0";
            else if (strKey == "otherLock")
                a_Info.m_bOtherLocked = strValue != "0";
            else if (IndexAfter(strKey, "otherOpen", iIndex))
            {
                TSSDepotlinkOpenRecord & Open = OtherOpen(a_Info, iIndex);
                TSI32                    iAt  = strValue.Find('@');
                if (iAt < 0)
                {
                    Open.m_strUser = strValue;
                    Open.m_strClient.Clear();
                }
                else
                {
                    // The value has the form user@client. For "u1@ws1" the sign is at 2, so the
                    // user takes 2 characters and the client the remaining 6 - 2 - 1 = 3.
                    Open.m_strUser   = bCString(strValue.GetText(), iAt);
                    Open.m_strClient = bCString(strValue.GetText() + iAt + 1, strValue.GetLength() - iAt - 1);
                }
            }
            else if (IndexAfter(strKey, "otherAction", iIndex))
                ReadAction(strValue, OtherOpen(a_Info, iIndex).m_eAction);
            else if (IndexAfter(strKey, "otherLock", iIndex))
                OtherOpen(a_Info, iIndex).m_bLocked = TSTrue;
            // An "other" key never reaches the comparisons below, even when no branch above
            // recognised it.
            continue;
        }
        if (strKey == "depotFile")
            a_Info.m_strDepotFile = strValue;
        else if (strKey == "path")
            a_Info.m_strLocalPath = strValue;
        else if (strKey == "clientFile")
            a_Info.m_strClientFile = strValue;
        else if (strKey == "headRev")
            ReadDecimal(strValue, a_Info.m_iHeadRevision);
        else if (strKey == "haveRev")
            ReadDecimal(strValue, a_Info.m_iHaveRevision);
        else if (strKey == "headChange")
            ReadChange(strValue, a_Info.m_iHeadChange);
        else if (strKey == "headTime")
            ReadUnsigned(strValue, a_Info.m_uHeadTime);
        else if (strKey == "headAction")
            ReadAction(strValue, a_Info.m_eHeadAction);
        else if (strKey == "action")
            ReadAction(strValue, a_Info.m_OwnOpen.m_eAction);
        else if (strKey == "headType")
            ParseFileType(strValue, a_Info.m_HeadType);
        else if (strKey == "type")
            ParseFileType(strValue, a_Info.m_OwnOpen.m_Type);
        else if (strKey == "change")
            ReadChange(strValue, a_Info.m_OwnOpen.m_iChange);
        else if (strKey == "actionOwner")
            a_Info.m_OwnOpen.m_strUser = strValue;
        else if (strKey == "resolved")
            a_Info.m_bResolved = TSTrue;
        else if (strKey == "unresolved")
            a_Info.m_bUnresolved = TSTrue;
        else if (strKey == "ourLock")
            a_Info.m_OwnOpen.m_bLocked = TSTrue;
        else if (strKey == "resolveBaseFile0")
            a_Info.m_strResolveBaseFile = strValue;
        else if (strKey == "resolveFromFile0")
            a_Info.m_strResolveSourceFile = strValue;
    }
}

// Rebuilds the file records from the flat tag list. Each "depotFile" starts a new record, and the
// tags after it belong to that record until the next one.
void TSCPerforce::ParseOpened(TSSDepotlinkOpenedInfo & a_Info) const
{
    TSSDepotlinkOpenedFile * pFile = nullptr;
    for (TSI32 i = 0; i < m_arrTags.GetCount(); ++i)
    {
        bCString const & strKey   = m_arrTags[i].m_strKey;
        bCString const & strValue = m_arrTags[i].m_strValue;
        if (strKey == "depotFile")
        {
            // The pointer is renewed with every AddNew, so it is not used after the array has
            // grown again.
            pFile                 = &a_Info.m_arrFiles.AddNew();
            pFile->m_strDepotFile = strValue;
            continue;
        }
        // Tags before the first "depotFile" have no record to go to and are dropped.
        if (!pFile)
            continue;
        if (strKey == "clientFile")
            pFile->m_strClientFile = strValue;
        else if (strKey == "rev")
            ReadDecimal(strValue, pFile->m_iRevision);
        else if (strKey == "change")
            ReadChange(strValue, pFile->m_iChange);
        else if (strKey == "user")
            pFile->m_strUser = strValue;
        else if (strKey == "client")
            pFile->m_strClient = strValue;
        else if (strKey == "action")
            ReadAction(strValue, pFile->m_eAction);
        else if (strKey == "type")
            ParseFileType(strValue, pFile->m_Type);
    }
}

// Works like ParseOpened, with "change" as the key that starts a record; its value is also the
// number of the change.
void TSCPerforce::ParseChanges(TSSDepotlinkChangesInfo & a_Info) const
{
    TSSDepotlinkChange * pChange = nullptr;
    for (TSI32 i = 0; i < m_arrTags.GetCount(); ++i)
    {
        bCString const & strKey   = m_arrTags[i].m_strKey;
        bCString const & strValue = m_arrTags[i].m_strValue;
        if (strKey == "change")
        {
            pChange = &a_Info.m_arrChanges.AddNew();
            ReadChange(strValue, pChange->m_iNumber);
            continue;
        }
        if (!pChange)
            continue;
        if (strKey == "time")
            ReadUnsigned(strValue, pChange->m_uTime);
        else if (strKey == "user")
            pChange->m_strUser = strValue;
        else if (strKey == "client")
            pChange->m_strClient = strValue;
        else if (strKey == "desc")
            pChange->m_strDescription = strValue;
        else if (strKey == "status")
        {
            // Another status word leaves TSEDepotlinkChangeStatus_Any in the record.
            if (strValue == "submitted")
                pChange->m_eStatus = TSEDepotlinkChangeStatus_Submitted;
            else if (strValue == "pending")
                pChange->m_eStatus = TSEDepotlinkChangeStatus_Pending;
        }
    }
}

// Builds the text form that the server parses to create a change. Field names start in the first
// column, and the lines of a value are indented by a tab.
bCString TSCPerforce::MakeChangeForm(bCString const & a_strClient, bCString const & a_strUser,
                                     bCString const & a_strDescription)
{
    bCString strDescription = a_strDescription;
    // Each further line of the description needs its own tab, or the server would take it for a
    // new field. "a\nb" becomes a, a line end, a tab and b; the first line gets its tab below.
    strDescription.Replace("\n", "\r\n\t");
    bCString strForm = "Change:\tnew\r\n\r\n";
    strForm += "Client:\t" + a_strClient + "\r\n\r\n";
    strForm += "User:\t" + a_strUser + "\r\n\r\n";
    strForm += "Status:\tnew\r\n\r\n";
    strForm += "Description:\r\n\t" + strDescription + "\r\n\r\n";
    // The file list is left empty, so no files move from the default change into the new one.
    strForm += "Files:\r\n\t\r\n\r\n";
    return strForm;
}

// Any text that arrives here fails the running command. The last message becomes the status, while
// the listener sees each of them; a null text is treated as empty.
void TSCPerforce::OutputError(char const * a_pcText)
{
    m_bSuccess  = TSFalse;
    m_strStatus = a_pcText ? a_pcText : "";
    if (m_pListener)
        m_pListener->OnError(m_strStatus);
}

// Receives the server's ordinary messages. Some refusals arrive this way rather than as errors, so
// for certain commands the wording decides. Success is only ever withdrawn here, never restored,
// so a later harmless message cannot hide a failure.
void TSCPerforce::OutputInfo(char a_cLevel, char const * a_pcText)
{
    bCString strText = a_pcText ? a_pcText : "";
    switch (m_eCommand)
    {
    case TSEDepotlinkCommand_AddFile:
        if (strText.Contains("can't add"))
            m_bSuccess = TSFalse;
        break;
    case TSEDepotlinkCommand_EditFile:
        if (strText.Contains("can't edit exclusive"))
            m_bSuccess = TSFalse;
        break;
    case TSEDepotlinkCommand_ResolveFile:
        // Appears when a file was left unresolved, for example after Prompt answered with s.
        if (strText.Contains("resolve skipped"))
            m_bSuccess = TSFalse;
        break;
    case TSEDepotlinkCommand_CreateChange:
    {
        int iNumber = 0;
        // "Change 1234 created." yields 1234, which CreateChange returns; other messages leave the
        // number alone.
        if (std::sscanf(strText.GetText(), "Change %d created.", &iNumber) == 1)
            m_PendingChange.m_iNumber = iNumber;
        break;
    }
    default:
        break;
    }
    m_strStatus = strText;
    if (m_pListener)
        m_pListener->OnInfo(a_cLevel, strText);
}

// File content is discarded, here and in OutputText; results are taken from the tags and messages.
void TSCPerforce::OutputBinary(char const *, int) {}

void TSCPerforce::OutputText(char const *, int) {}

// Called with a dictionary for each result record. The pairs of all records go into one list
// without a separator, so ParseOpened and ParseChanges recognise a new record by its leading key.
void TSCPerforce::OutputStat(perforce::StrDict * a_pDict)
{
    if (!a_pDict)
        return;
    std::string strKey, strValue;
    // GetVar returns false past the last pair, which ends the loop.
    for (int i = 0; a_pDict->GetVar(i, strKey, strValue); ++i)
        AddTag(FromStd(strKey), FromStd(strValue));
}

// Answers the questions of an interactive resolve without a user. For one file, the first question
// gets m, which leads to Merge; the next gets a to accept if the merge was done, or s to skip if
// not. A yes or no question is tested first and is answered with n.
void TSCPerforce::Prompt(std::string const & a_strMessage, std::string & a_strResponse, bool a_bNoEcho,
                         perforce::Error * a_pError)
{
    if (m_eCommand != TSEDepotlinkCommand_ResolveFile)
    {
        ClientUser::Prompt(a_strMessage, a_strResponse, a_bNoEcho, a_pError);
        return;
    }
    // One letter each (assign: gcc 12 misreads a text assignment here).
    if (a_strMessage.find("(y/n)") != std::string::npos)
        a_strResponse.assign(1, 'n');
    else if (m_bMerged)
        a_strResponse.assign(1, 'a');
    else if (m_bMergePending)
        a_strResponse.assign(1, 'm');
    else
        a_strResponse.assign(1, 's');
}

// Stands in for the text editor while a change is created: it replaces the content of the server's
// form file with the form built from m_PendingChange. Other commands keep the library's own
// editing.
void TSCPerforce::Edit(std::string const & a_strFile, perforce::Error * a_pError)
{
    if (m_eCommand != TSEDepotlinkCommand_CreateChange)
    {
        ClientUser::Edit(a_strFile, a_pError);
        return;
    }
    bCString strForm =
        MakeChangeForm(m_PendingChange.m_strClient, m_PendingChange.m_strUser, m_PendingChange.m_strDescription);
    // The form goes into the file the server made: it must exist.
    bool bWritten = false;
    // O_TRUNC removes the old form first, so nothing of it remains behind a shorter new one.
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    int  iFile    = open(a_strFile.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (iFile >= 0)
    {
        TSI32 iDone = 0;
        bWritten    = true;
        // write may accept only part of the data, so the loop goes on from the count already
        // written.
        while (iDone < strForm.GetLength())
        {
            ssize_t iWritten =
                write(iFile, strForm.GetText() + iDone, static_cast<size_t>(strForm.GetLength() - iDone));
            // A signal that interrupts the call before any byte is written is no failure; the same
            // part is tried again.
            if (iWritten < 0 && errno == EINTR)
                continue;
            if (iWritten <= 0)
            {
                bWritten = false;
                break;
            }
            iDone += static_cast<TSI32>(iWritten);
        }
        // Some file systems report a failed write only on close, so its result counts as well.
        if (close(iFile) != 0)
            bWritten = false;
    }
    if (!a_pError)
        return;
    if (bWritten)
        a_pError->Set(perforce::ESeverity_Info, 0x10000000, "response file successfully written");
    else
        a_pError->Set(perforce::ESeverity_Warn, 0x20000000, "could not write response file");
}

// Looks up the merge tool and runs it on the four files. The client setting "mergetool" comes
// first, and the environment variable KALDER_MERGE_TOOL is used when it is empty.
void TSCPerforce::RunMergeTool(std::string const & a_strBase, std::string const & a_strFirst,
                               std::string const & a_strSecond, std::string const & a_strResult)
{
    // Cleared first, so the early returns below mean the merge was not done.
    m_bMerged           = TSFalse;
    std::string strTool = m_Api.GetSetting("mergetool");
    if (strTool.empty())
        if (char const * pcTool = std::getenv("KALDER_MERGE_TOOL"))
            strTool = pcTool;
    if (strTool.empty())
    {
        // Merge compares the status with this exact text to choose its error message, so both
        // places must change together.
        m_strStatus = "no merge tool";
        return;
    }
    int iExit = perforce::LaunchProcess(strTool, {a_strBase, a_strFirst, a_strSecond, a_strResult});
    if (iExit < 0)
        return;
    // The merge counts as done when the tool does not end with 0.
    m_bMerged = iExit != 0;
}

// Lets the listener decide how a conflict is merged and leaves the outcome in m_bMerged, where the
// next Prompt reads it. Only the first call after StartCommand does anything.
void TSCPerforce::Merge(std::string const & a_strBase, std::string const & a_strFirst, std::string const & a_strSecond,
                        std::string const & a_strResult, perforce::Error * a_pError)
{
    if (!m_bMergePending)
        return;
    // Cleared before any merging starts, so the next Prompt answers a or s; with the flag still
    // set it would ask for the merge again.
    m_bMergePending = TSFalse;
    if (!m_pListener)
    {
        ClientUser::Merge(a_strBase, a_strFirst, a_strSecond, a_strResult, a_pError);
        return;
    }
    // The listener takes the second input before the first, unlike the parameters here and those
    // of RunMergeTool. An answer other than 0, 1 or 2 leaves m_bMerged unchanged.
    TSI32 iAnswer = m_pListener->OnMerge(FromStd(a_strBase), FromStd(a_strSecond), FromStd(a_strFirst),
                                         FromStd(a_strResult), m_strResolveTarget);
    bool  bNoTool = false;
    if (iAnswer == 0)
    {
        RunMergeTool(a_strBase, a_strFirst, a_strSecond, a_strResult);
        bNoTool = m_strStatus == "no merge tool";
    }
    else if (iAnswer == 1)
        m_bMerged = TSTrue;
    else if (iAnswer == 2)
        m_bMerged = TSFalse;
    if (!a_pError)
        return;
    // The error object tells the library the outcome; m_bMerged has been set by now, even if no
    // error object was passed.
    if (m_bMerged)
        a_pError->Set(perforce::ESeverity_Info, 0x10000000, "Merged.");
    else
        a_pError->Set(perforce::ESeverity_Failed, 0x30000000, bNoTool ? "no merge tool" : "Could not merge files.");
}

void TSCPerforce::Finished() {}

// The library polls this while a command runs. A return of 0 would break off the connection, so
// the constant 1 means commands are not cancelled from here.
int TSCPerforce::IsAlive()
{
    return 1;
}
