#ifndef TS_PERFORCE_H_INCLUDED
#define TS_PERFORCE_H_INCLUDED

// The version-control client interface the depot access library talks to: a
// client connection with protocol variables, an argument list and commands
// run by name with a user-interface object that is called back with every
// message, tagged record, prompt, form edit and merge; an error record with
// severities; and a keep-alive poll.
//
// Behind it sits a server of our own over a store folder (the setting
// "store"): depot revisions, a change table, per-client opened files and have
// lists, all plain text files (ts_perforcestore.cpp). One command at a time
// runs per store (a lock file). Settings are read when the connection opens:
// first the connection's own (SetSetting), then the process-wide ones
// (SetDefaultSetting): "store", "root" (the workspace folder), "client",
// "user", "mergetool".

#include "perforce_export.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace perforce
{
    // Severities of an error record.
    enum ESeverity
    {
        ESeverity_Empty  = 0,
        ESeverity_Info   = 1,
        ESeverity_Warn   = 2,
        ESeverity_Failed = 3,
        ESeverity_Fatal  = 4
    };

    class PERFORCE_EXPORT Error
    {
    public:
        void Clear()
        {
            m_iSeverity = ESeverity_Empty;
            m_iCode     = 0;
            m_strText.clear();
        }
        void                Set(int a_iSeverity, int a_iCode, std::string a_strText);
        int                 GetSeverity() const { return m_iSeverity; }
        int                 GetCode() const { return m_iCode; }
        std::string const & GetText() const { return m_strText; }
        // True when the record holds more than information.
        bool Test() const { return m_iSeverity > ESeverity_Info; }

    private:
        int         m_iSeverity = ESeverity_Empty;
        int         m_iCode     = 0;
        std::string m_strText;
    };

    // One tagged output record: variables in the order the server wrote them.
    class PERFORCE_EXPORT StrDict
    {
    public:
        void SetVar(std::string a_strKey, std::string a_strValue);
        // Variable number a_iIndex; false past the last one.
        bool        GetVar(int a_iIndex, std::string & a_strKey, std::string & a_strValue) const;
        std::string GetVar(std::string const & a_strKey) const;
        int         GetCount() const { return static_cast<int>(m_arrVars.size()); }

    private:
        std::vector<std::pair<std::string, std::string>> m_arrVars;
    };

    // The user interface of a command. The defaults: errors and messages go
    // nowhere, a prompt is answered empty, a form is left as the server wrote
    // it, a merge is refused (no merge tool is known to the default).
    class PERFORCE_EXPORT ClientUser
    {
    public:
        virtual ~ClientUser();
        virtual void HandleError(Error * a_pError);
        virtual void OutputError(char const * a_pcText);
        virtual void OutputInfo(char a_cLevel, char const * a_pcText);
        virtual void OutputBinary(char const * a_pcData, int a_iLength);
        virtual void OutputText(char const * a_pcData, int a_iLength);
        virtual void OutputStat(StrDict * a_pDict);
        virtual void Prompt(std::string const & a_strMessage, std::string & a_strResponse, bool a_bNoEcho,
                            Error * a_pError);
        virtual void Edit(std::string const & a_strFile, Error * a_pError);
        // base, first (the depot's side), second (the workspace's side) and
        // the result file the merge is to write.
        virtual void Merge(std::string const & a_strBase, std::string const & a_strFirst,
                           std::string const & a_strSecond, std::string const & a_strResult, Error * a_pError);
        virtual void Finished();
    };

    class PERFORCE_EXPORT KeepAlive
    {
    public:
        virtual ~KeepAlive();
        // 0 cancels the running command.
        virtual int IsAlive() = 0;
    };

    // One command as the connection ran it, for tests and tools.
    struct SCommandRecord
    {
        std::string              m_strCommand;
        std::vector<std::string> m_arrArgs;
    };

    class PERFORCE_EXPORT ClientApi
    {
    public:
        ClientApi();
        ~ClientApi();
        ClientApi(ClientApi const &)             = delete;
        ClientApi & operator=(ClientApi const &) = delete;

        void                SetProtocol(char const * a_pcVar, char const * a_pcValue);
        std::string         GetProtocol(char const * a_pcVar) const;
        void                SetProg(char const * a_pcProg) { m_strProg = a_pcProg ? a_pcProg : ""; }
        std::string const & GetProg() const { return m_strProg; }

        // A setting of this connection; overrides the process-wide one.
        void        SetSetting(char const * a_pcName, char const * a_pcValue);
        std::string GetSetting(char const * a_pcName) const;

        // Opens the connection: the store folder must exist (it is made
        // ready); a failure sets a_pError to severity 3 or more.
        void Init(Error * a_pError);
        // Closes it; the number of errors seen since Init.
        int  Final(Error * a_pError);
        bool IsConnected() const { return m_bConnected; }

        void        SetArgv(int a_iCount, char const * const * a_ppcArgs);
        void        SetArgv(std::vector<std::string> a_arrArgs) { m_arrArgs = std::move(a_arrArgs); }
        void        Run(char const * a_pcCommand, ClientUser * a_pUser);
        void        SetBreak(KeepAlive * a_pKeepAlive) { m_pKeepAlive = a_pKeepAlive; }
        KeepAlive * GetBreak() const { return m_pKeepAlive; }

        std::string const & GetUser() const { return m_strUser; }
        std::string const & GetClient() const { return m_strClient; }
        void                SetUser(std::string a_strUser) { m_strUser = std::move(a_strUser); }
        void                SetClient(std::string a_strClient) { m_strClient = std::move(a_strClient); }
        std::string const & GetRoot() const { return m_strRoot; }

        // Every command run since Init, with its arguments.
        std::vector<SCommandRecord> const & GetLog() const { return m_arrLog; }
        void                                ClearLog() { m_arrLog.clear(); }
        // The worst error of the last command (severity 0 when none).
        Error const & GetCommandError() const { return m_CommandError; }

    private:
        std::map<std::string, std::string> m_mapProtocol;
        std::map<std::string, std::string> m_mapSettings;
        std::vector<std::string>           m_arrArgs;
        std::vector<SCommandRecord>        m_arrLog;
        std::string                        m_strProg;
        std::string                        m_strStore;
        std::string                        m_strRoot;
        std::string                        m_strUser;
        std::string                        m_strClient;
        Error                              m_CommandError;
        KeepAlive *                        m_pKeepAlive = nullptr;
        int                                m_iErrors    = 0;
        bool                               m_bConnected = false;
    };

    // Process-wide settings, read by every connection when it opens.
    PERFORCE_EXPORT void SetDefaultSetting(char const * a_pcName, char const * a_pcValue);
    PERFORCE_EXPORT std::string GetDefaultSetting(char const * a_pcName);
    PERFORCE_EXPORT void        ClearDefaultSettings();

    // Starts a program with one argument per entry (no shell) and waits for
    // it: its exit code, or -1 when it could not be started.
    using FProcessLauncher =
        std::function<int(std::string const & a_strProgram, std::vector<std::string> const & a_arrArgs)>;
    PERFORCE_EXPORT int LaunchProcess(std::string const & a_strProgram, std::vector<std::string> const & a_arrArgs);
    // Replaces the launcher (tests); an empty one restores the default.
    PERFORCE_EXPORT void SetProcessLauncher(FProcessLauncher a_fnLauncher);
} // namespace perforce

#endif
