#include "depotlink/tool/ts_depottool.h"

#include "depotlink/ts_depotlinkmodule.h"
#include "platform/perforce/ts_perforce.h"

#include <charconv>
#include <set>

namespace
{
    bool ReadNumber(std::string const & a_strText, int & a_iValue, int a_iMin)
    {
        int  iValue = 0;
        auto Result = std::from_chars(a_strText.data(), a_strText.data() + a_strText.size(), iValue);
        if (a_strText.empty() || Result.ec != std::errc() || Result.ptr != a_strText.data() + a_strText.size() ||
            iValue < a_iMin)
            return false;
        a_iValue = iValue;
        return true;
    }

    bool ReadChangeWord(std::string const & a_strText, int & a_iChange)
    {
        if (a_strText == "default")
        {
            a_iChange = -1;
            return true;
        }
        return ReadNumber(a_strText, a_iChange, 1);
    }

    // The tool's listener: every server message on its own line.
    class CDepotToolListener : public TSIDepotlinkClient
    {
    public:
        explicit CDepotToolListener(std::FILE * a_pOut) : m_pOut(a_pOut) {}
        void OnInfo(char, bCString const & a_strMessage) override
        {
            std::fprintf(m_pOut, "info: %s\n", a_strMessage.GetText());
        }
        void  OnError(bCString const &) override {}
        TSI32 OnMerge(bCString const &, bCString const &, bCString const &, bCString const &, bCString const &) override
        {
            return 0; // the external merge tool
        }

    private:
        std::FILE * m_pOut;
    };

    char const * ActionName(TSEDepotlinkFileAction a_eAction)
    {
        static char const * const s_apcNames[] = {"add", "edit", "delete", "integrate", "branch"};
        return a_eAction >= 0 && a_eAction <= 4 ? s_apcNames[a_eAction] : "none";
    }

    char const * g_pcUsage =
        "usage: kalder-depot --store <folder> --root <workspace> --client <name> --user <name> <command> [args]\n"
        "commands: add|edit|delete [-c change] <file>; revert <file>; sync [-f] [file][#rev];\n"
        "  opened [-c change]; changes [-s submitted|pending] [-l] [-m n]; fstat <file>;\n"
        "  change \"<description>\"; submit [change]; resolve [-am|-ay|-at] [file]\n";
} // namespace

bool ParseDepotToolArgs(std::vector<std::string> const & a_arrArgs, SDepotToolArgs & a_Args, std::string & a_strError)
{
    a_Args   = SDepotToolArgs();
    size_t i = 0;
    for (; i < a_arrArgs.size(); i += 2)
    {
        std::string const & strOption = a_arrArgs[i];
        std::string *       pTarget   = strOption == "--store"    ? &a_Args.m_strStore
                                        : strOption == "--root"   ? &a_Args.m_strRoot
                                        : strOption == "--client" ? &a_Args.m_strClient
                                        : strOption == "--user"   ? &a_Args.m_strUser
                                                                  : nullptr;
        if (!pTarget)
            break;
        if (i + 1 >= a_arrArgs.size() || a_arrArgs[i + 1].empty())
        {
            a_strError = strOption + " needs a value";
            return false;
        }
        *pTarget = a_arrArgs[i + 1];
    }
    if (a_Args.m_strStore.empty())
    {
        a_strError = "--store is missing";
        return false;
    }
    if (i >= a_arrArgs.size())
    {
        a_strError = "no command";
        return false;
    }
    a_Args.m_strCommand = a_arrArgs[i++];
    std::vector<std::string> arrRest(a_arrArgs.begin() + static_cast<std::ptrdiff_t>(i), a_arrArgs.end());
    std::string const &      strCommand = a_Args.m_strCommand;
    size_t                   k          = 0;
    auto                     More       = [&] { return k < arrRest.size(); };
    if (strCommand == "add" || strCommand == "edit" || strCommand == "delete")
    {
        if (More() && arrRest[k] == "-c")
        {
            if (k + 1 >= arrRest.size() || !ReadChangeWord(arrRest[k + 1], a_Args.m_iChange))
            {
                a_strError = "-c needs a change number";
                return false;
            }
            k += 2;
        }
        if (arrRest.size() - k != 1)
        {
            a_strError = strCommand + " needs one file";
            return false;
        }
        a_Args.m_strFile = arrRest[k];
        return true;
    }
    if (strCommand == "revert" || strCommand == "fstat")
    {
        if (arrRest.size() != 1)
        {
            a_strError = strCommand + " needs one file";
            return false;
        }
        a_Args.m_strFile = arrRest[0];
        return true;
    }
    if (strCommand == "sync")
    {
        if (More() && arrRest[k] == "-f")
        {
            a_Args.m_bForce = true;
            ++k;
        }
        if (arrRest.size() - k > 1)
        {
            a_strError = "sync takes one file at most";
            return false;
        }
        if (More())
        {
            std::string strFile = arrRest[k];
            size_t      uHash   = strFile.find_last_of('#');
            if (uHash != std::string::npos)
            {
                if (!ReadNumber(strFile.substr(uHash + 1), a_Args.m_iRevision, 0))
                {
                    a_strError = "bad revision in " + strFile;
                    return false;
                }
                strFile.resize(uHash);
            }
            a_Args.m_strFile = strFile;
        }
        return true;
    }
    if (strCommand == "opened")
    {
        a_Args.m_iChange = -2;
        if (More())
        {
            if (arrRest.size() != 2 || arrRest[0] != "-c" || !ReadChangeWord(arrRest[1], a_Args.m_iChange))
            {
                a_strError = "opened takes only -c <change>";
                return false;
            }
        }
        return true;
    }
    if (strCommand == "changes")
    {
        for (; k < arrRest.size(); ++k)
        {
            if (arrRest[k] == "-l")
                a_Args.m_bLong = true;
            else if (arrRest[k] == "-s" && k + 1 < arrRest.size() &&
                     (arrRest[k + 1] == "submitted" || arrRest[k + 1] == "pending"))
                a_Args.m_iStatus = arrRest[++k] == "submitted" ? 1 : 0;
            else if (arrRest[k] == "-m" && k + 1 < arrRest.size() && ReadNumber(arrRest[k + 1], a_Args.m_iMaximum, 0))
                ++k;
            else
            {
                a_strError = "changes: bad argument " + arrRest[k];
                return false;
            }
        }
        return true;
    }
    if (strCommand == "change")
    {
        if (arrRest.size() != 1 || arrRest[0].empty())
        {
            a_strError = "change needs one description";
            return false;
        }
        a_Args.m_strText = arrRest[0];
        return true;
    }
    if (strCommand == "submit")
    {
        if (arrRest.size() > 1 || (More() && !ReadNumber(arrRest[0], a_Args.m_iChange, 1)))
        {
            a_strError = "submit takes one change number at most";
            return false;
        }
        return true;
    }
    if (strCommand == "resolve")
    {
        if (More() && (arrRest[k] == "-am" || arrRest[k] == "-ay" || arrRest[k] == "-at"))
        {
            a_Args.m_iMode = arrRest[k] == "-am" ? 1 : arrRest[k] == "-ay" ? 2 : 3;
            ++k;
        }
        if (arrRest.size() - k > 1)
        {
            a_strError = "resolve takes one file at most";
            return false;
        }
        if (More())
            a_Args.m_strFile = arrRest[k];
        return true;
    }
    a_strError = "unknown command " + strCommand;
    return false;
}

int RunDepotTool(std::vector<std::string> const & a_arrArgs, std::FILE * a_pOut, std::FILE * a_pErr)
{
    SDepotToolArgs Args;
    std::string    strError;
    if (!ParseDepotToolArgs(a_arrArgs, Args, strError))
    {
        std::fprintf(a_pErr, "kalder-depot: %s\n%s", strError.c_str(), g_pcUsage);
        return 2;
    }
    perforce::SetDefaultSetting("store", Args.m_strStore.c_str());
    perforce::SetDefaultSetting("root", Args.m_strRoot.c_str());
    perforce::SetDefaultSetting("client", Args.m_strClient.c_str());
    perforce::SetDefaultSetting("user", Args.m_strUser.c_str());

    TSCDepotlinkModule & Module = TSCDepotlinkModule::GetInstance();
    // Settings given after an earlier use in this process are taken up.
    if (!Module.Create())
    {
        std::fprintf(a_pErr, "kalder-depot: %s\n", Module.GetStatus().GetText());
        Module.Destroy();
        return 1;
    }
    CDepotToolListener Listener(a_pOut);
    Module.SetListener(&Listener);

    bCString    strFile    = Args.m_strFile.c_str();
    std::string strCommand = Args.m_strCommand;
    TSBool      bResult    = TSFalse;
    if (strCommand == "add")
        bResult = Module.AddFile(strFile, Args.m_iChange);
    else if (strCommand == "edit")
        bResult = Module.EditFile(strFile, Args.m_iChange);
    else if (strCommand == "delete")
        bResult = Module.DelFile(strFile, Args.m_iChange);
    else if (strCommand == "revert")
        bResult = Module.RevertFile(strFile);
    else if (strCommand == "sync")
        bResult = Module.SyncFile(strFile, Args.m_iRevision, Args.m_bForce);
    else if (strCommand == "resolve")
        bResult = Module.ResolveFile(strFile, static_cast<TSEDepotlinkResolveMode>(Args.m_iMode));
    else if (strCommand == "submit")
        bResult = Module.SubmitChange(Args.m_iChange, TSFalse);
    else if (strCommand == "change")
    {
        TSI32 iChange = Module.CreateChange(Args.m_strText.c_str());
        bResult       = iChange != TSDepotlinkChange_Unknown;
        if (bResult)
            std::fprintf(a_pOut, "change: %d\n", iChange);
    }
    else if (strCommand == "opened")
    {
        TSSDepotlinkOpenedInfo Info;
        bResult = Module.GetOpenedFiles(Args.m_iChange, Info);
        for (TSI32 i = 0; i < Info.m_arrFiles.GetCount(); ++i)
        {
            TSSDepotlinkOpenedFile const & File = Info.m_arrFiles[i];
            std::fprintf(a_pOut, "opened: %s#%d %s change %d (%s) by %s@%s\n", File.m_strDepotFile.GetText(),
                         File.m_iRevision, ActionName(File.m_eAction), File.m_iChange, File.m_Type.m_strText.GetText(),
                         File.m_strUser.GetText(), File.m_strClient.GetText());
        }
    }
    else if (strCommand == "changes")
    {
        TSSDepotlinkChangesInfo Info;
        bResult = Module.GetChanges("", "", Args.m_iMaximum, Args.m_bLong,
                                    static_cast<TSEDepotlinkChangeStatus>(Args.m_iStatus), Info);
        for (TSI32 i = 0; i < Info.m_arrChanges.GetCount(); ++i)
        {
            TSSDepotlinkChange const & Change = Info.m_arrChanges[i];
            std::fprintf(a_pOut, "change: %d %s by %s@%s: %s\n", Change.m_iNumber,
                         Change.m_eStatus == TSEDepotlinkChangeStatus_Submitted ? "submitted" : "pending",
                         Change.m_strUser.GetText(), Change.m_strClient.GetText(), Change.m_strDescription.GetText());
        }
    }
    else if (strCommand == "fstat")
    {
        TSSDepotlinkFileInfo Info;
        bResult = Module.GetFileInfo(strFile, Info);
        if (bResult)
        {
            std::fprintf(a_pOut, "depotFile: %s\nclientFile: %s\nheadRev: %d\nhaveRev: %d\nheadAction: %s\n",
                         Info.m_strDepotFile.GetText(), Info.m_strClientFile.GetText(), Info.m_iHeadRevision,
                         Info.m_iHaveRevision, ActionName(Info.m_eHeadAction));
            std::fprintf(a_pOut, "headType: %s\naction: %s\nchange: %d\nunresolved: %d\notherOpen: %d\n",
                         Info.m_HeadType.m_strText.GetText(), ActionName(Info.m_OwnOpen.m_eAction),
                         Info.m_OwnOpen.m_iChange, Info.m_bUnresolved ? 1 : 0, Info.m_bOtherOpened ? 1 : 0);
            for (TSI32 i = 0; i < Info.m_arrOtherOpens.GetCount(); ++i)
                std::fprintf(a_pOut, "otherOpen%d: %s@%s %s\n", i, Info.m_arrOtherOpens[i].m_strUser.GetText(),
                             Info.m_arrOtherOpens[i].m_strClient.GetText(),
                             ActionName(Info.m_arrOtherOpens[i].m_eAction));
        }
    }
    bCString strStatus = Module.GetStatus();
    Module.SetListener(nullptr);
    Module.Destroy();
    if (!bResult)
    {
        std::fprintf(a_pErr, "kalder-depot: %s\n", strStatus.GetText());
        return 1;
    }
    std::fprintf(a_pOut, "status: %s\n", strStatus.GetText());
    return 0;
}
