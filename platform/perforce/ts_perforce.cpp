/*
 * Keeps the state of a client connection and passes its commands to the store, and holds the
 * process-wide settings and the program launcher. Init works out store, root, user and client from
 * the settings and prepares the store folder; SetArgv then fills the arguments, Run uses them up
 * for one command, and Final closes the connection with the error count. Run gives the store a
 * context made of copies plus the user object that receives the messages. The default settings and
 * the launcher are shared by the threads of the process under one mutex.
 */
#include "platform/perforce/ts_perforce.h"

#include "platform/perforce/ts_perforcestore.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char ** environ;

namespace perforce
{
    namespace
    {
        std::mutex & SettingsMutex()
        {
            static std::mutex s_Mutex;
            return s_Mutex;
        }
        std::map<std::string, std::string> & DefaultSettings()
        {
            static std::map<std::string, std::string> s_mapSettings;
            return s_mapSettings;
        }
        FProcessLauncher & CurrentLauncher()
        {
            static FProcessLauncher s_fnLauncher;
            return s_fnLauncher;
        }
    } // namespace

    void Error::Set(int a_iSeverity, int a_iCode, std::string a_strText)
    {
        m_iSeverity = a_iSeverity;
        m_iCode     = a_iCode;
        m_strText   = std::move(a_strText);
    }

    void StrDict::SetVar(std::string a_strKey, std::string a_strValue)
    {
        // Appends without looking for the key. After a second SetVar with the same key, lookup by
        // name still finds the first value, and the second is reached by index.
        m_arrVars.emplace_back(std::move(a_strKey), std::move(a_strValue));
    }

    bool StrDict::GetVar(int a_iIndex, std::string & a_strKey, std::string & a_strValue) const
    {
        if (a_iIndex < 0 || a_iIndex >= GetCount())
            return false;
        a_strKey   = m_arrVars[static_cast<size_t>(a_iIndex)].first;
        a_strValue = m_arrVars[static_cast<size_t>(a_iIndex)].second;
        return true;
    }

    std::string StrDict::GetVar(std::string const & a_strKey) const
    {
        for (auto const & Var : m_arrVars)
            if (Var.first == a_strKey)
                return Var.second;
        // A missing key and a key with an empty value look the same here; the indexed GetVar tells
        // them apart.
        return std::string();
    }

    ClientUser::~ClientUser() = default;
    void ClientUser::HandleError(Error * a_pError)
    {
        if (a_pError)
            OutputError(a_pError->GetText().c_str());
    }
    void ClientUser::OutputError(char const *) {}
    void ClientUser::OutputInfo(char, char const *) {}
    void ClientUser::OutputBinary(char const *, int) {}
    void ClientUser::OutputText(char const *, int) {}
    void ClientUser::OutputStat(StrDict *) {}
    void ClientUser::Prompt(std::string const &, std::string & a_strResponse, bool, Error *)
    {
        // The resolve prompts take an empty answer as "skip", so a command run with this default
        // does not keep asking.
        a_strResponse.clear();
    }
    void ClientUser::Edit(std::string const &, Error *) {}
    void ClientUser::Merge(std::string const &, std::string const &, std::string const &, std::string const &,
                           Error * a_pError)
    {
        // Severity 3 makes Test() true, so the store reports this text and does not read the
        // result file.
        if (a_pError)
            a_pError->Set(ESeverity_Failed, 0x30000000, "no merge tool");
    }
    void ClientUser::Finished() {}

    KeepAlive::~KeepAlive() = default;

    ClientApi::ClientApi()  = default;
    ClientApi::~ClientApi() = default;

    void ClientApi::SetProtocol(char const * a_pcVar, char const * a_pcValue)
    {
        if (a_pcVar)
            m_mapProtocol[a_pcVar] = a_pcValue ? a_pcValue : "";
    }

    std::string ClientApi::GetProtocol(char const * a_pcVar) const
    {
        auto It = m_mapProtocol.find(a_pcVar ? a_pcVar : "");
        return It == m_mapProtocol.end() ? std::string() : It->second;
    }

    void ClientApi::SetSetting(char const * a_pcName, char const * a_pcValue)
    {
        if (a_pcName)
            m_mapSettings[a_pcName] = a_pcValue ? a_pcValue : "";
    }

    std::string ClientApi::GetSetting(char const * a_pcName) const
    {
        auto It = m_mapSettings.find(a_pcName ? a_pcName : "");
        if (It != m_mapSettings.end())
            return It->second;
        // Reached when the connection has no entry of that name. An entry set to an empty value
        // still hides the process-wide one.
        return GetDefaultSetting(a_pcName);
    }

    void ClientApi::Init(Error * a_pError)
    {
        Error   Local;
        Error & Result = a_pError ? *a_pError : Local;
        Result.Clear();
        m_arrLog.clear();
        m_iErrors  = 0;
        m_strStore = GetSetting("store");
        m_strRoot  = GetSetting("root");
        if (m_strRoot.empty())
        {
            char acCwd[4096];
            if (getcwd(acCwd, sizeof(acCwd)))
                m_strRoot = acCwd;
        }
        // Paths are built as root + "/" + relative path, and arguments are matched against that
        // prefix. "/work//" becomes "/work"; the size test keeps a root of "/" from becoming
        // empty.
        while (m_strRoot.size() > 1 && m_strRoot.back() == '/')
            m_strRoot.pop_back();
        // A name given by SetUser wins over the settings. A name found by an earlier Init also
        // stays, because the field is not cleared between connections.
        if (m_strUser.empty())
        {
            m_strUser = GetSetting("user");
            if (m_strUser.empty())
                m_strUser = "kalder";
        }
        if (m_strClient.empty())
        {
            m_strClient = GetSetting("client");
            if (m_strClient.empty())
                m_strClient = "kalder";
        }
        std::string strReason;
        if (!store::PrepareStore(m_strStore, strReason))
        {
            Result.Set(ESeverity_Failed, 0x30000000, "Connect to server failed; " + strReason);
            m_bConnected = false;
            return;
        }
        m_bConnected = true;
    }

    int ClientApi::Final(Error * a_pError)
    {
        if (a_pError)
            a_pError->Clear();
        m_bConnected = false;
        // The keep-alive object is not owned here; after Final it has to be set again with
        // SetBreak.
        m_pKeepAlive = nullptr;
        return m_iErrors;
    }

    void ClientApi::SetArgv(int a_iCount, char const * const * a_ppcArgs)
    {
        m_arrArgs.clear();
        // A null entry becomes an empty string, so the later arguments keep their positions.
        for (int i = 0; i < a_iCount && a_ppcArgs; ++i)
            m_arrArgs.emplace_back(a_ppcArgs[i] ? a_ppcArgs[i] : "");
    }

    void ClientApi::Run(char const * a_pcCommand, ClientUser * a_pUser)
    {
        ClientUser   Silent;
        ClientUser * pUser      = a_pUser ? a_pUser : &Silent;
        std::string  strCommand = a_pcCommand ? a_pcCommand : "";
        // Logged before the checks below, so a refused command appears in the log as well.
        m_arrLog.push_back(SCommandRecord{strCommand, m_arrArgs});
        m_CommandError.Clear();
        // The command works on copies: a callback may change the connection's.
        std::vector<std::string> const arrArgs   = std::move(m_arrArgs);
        std::string const              strStore  = m_strStore;
        std::string const              strRoot   = m_strRoot;
        std::string const              strUser   = m_strUser;
        std::string const              strClient = m_strClient;
        // A moved-from vector has no guaranteed content; clearing it makes sure the next Run
        // starts without arguments.
        m_arrArgs.clear();
        store::SContext Context{strStore, strRoot,      strUser,         strClient, arrArgs,
                                pUser,    m_pKeepAlive, &m_CommandError, 0};
        // A callback that starts another command would wait on the store
        // its own command holds.
        thread_local int s_iRunning = 0;
        // The counter belongs to the thread, not the connection, so a callback is refused even
        // when it uses another ClientApi. Commands of other threads are not refused; they wait for
        // the store.
        if (s_iRunning)
        {
            Error Nested;
            Nested.Set(ESeverity_Failed, 0x30000000, "A command is already running.");
            m_CommandError = Nested;
            pUser->HandleError(&Nested);
            ++m_iErrors;
        }
        else if (!m_bConnected)
        {
            Error Missing;
            Missing.Set(ESeverity_Failed, 0x30000000, "Not connected to the server.");
            m_CommandError = Missing;
            pUser->HandleError(&Missing);
            ++m_iErrors;
        }
        else
        {
            ++s_iRunning;
            store::RunCommand(Context, strCommand);
            --s_iRunning;
            m_iErrors += Context.m_iErrors;
        }
        // Also called after a refused command, so the user object can rely on it as the end of a
        // Run.
        pUser->Finished();
    }

    void SetDefaultSetting(char const * a_pcName, char const * a_pcValue)
    {
        std::lock_guard<std::mutex> Guard(SettingsMutex());
        if (a_pcName)
            DefaultSettings()[a_pcName] = a_pcValue ? a_pcValue : "";
    }

    std::string GetDefaultSetting(char const * a_pcName)
    {
        std::lock_guard<std::mutex> Guard(SettingsMutex());
        auto                        It = DefaultSettings().find(a_pcName ? a_pcName : "");
        return It == DefaultSettings().end() ? std::string() : It->second;
    }

    void ClearDefaultSettings()
    {
        std::lock_guard<std::mutex> Guard(SettingsMutex());
        DefaultSettings().clear();
    }

    int LaunchProcess(std::string const & a_strProgram, std::vector<std::string> const & a_arrArgs)
    {
        FProcessLauncher fnLauncher;
        {
            std::lock_guard<std::mutex> Guard(SettingsMutex());
            // The launcher is copied under the lock and called after its release. It may therefore
            // use the settings functions itself without waiting on the mutex this thread holds.
            fnLauncher = CurrentLauncher();
        }
        if (fnLauncher)
            return fnLauncher(a_strProgram, a_arrArgs);
        if (a_strProgram.empty())
            return -1;
        std::vector<char *> arrArgv;
        // By convention the first entry is the program name. The pointers refer to the caller's
        // strings, which outlive the spawn call; the null entry added below ends the list.
        arrArgv.push_back(const_cast<char *>(a_strProgram.c_str()));
        for (auto const & strArg : a_arrArgs)
            arrArgv.push_back(const_cast<char *>(strArg.c_str()));
        arrArgv.push_back(nullptr);
        pid_t iPid = 0;
        if (posix_spawnp(&iPid, a_strProgram.c_str(), nullptr, nullptr, arrArgv.data(), environ) != 0)
            return -1;
        int iStatus = 0;
        while (waitpid(iPid, &iStatus, 0) < 0)
        {
            // A signal may interrupt the wait while the child still runs, so EINTR waits again.
            if (errno != EINTR)
                return -1;
        }
        if (WIFEXITED(iStatus))
            return WEXITSTATUS(iStatus);
        // A program ended by a signal has no exit code and gives -1, the same as one that did not
        // start.
        return -1;
    }

    void SetProcessLauncher(FProcessLauncher a_fnLauncher)
    {
        std::lock_guard<std::mutex> Guard(SettingsMutex());
        CurrentLauncher() = std::move(a_fnLauncher);
    }
} // namespace perforce
