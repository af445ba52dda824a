/*
 * Runs one named command on a store folder whose state is a set of text tables. RunCommand builds
 * a CRun; its Execute takes the store's lock file and then the process-wide cache mutex, gets the
 * tables through Load, and calls the method for the command. That method changes the tables in
 * memory and marks what it touched, and Save writes the marked tables and renews the cached file
 * stamps. If m_bFailed is set on the way, nothing is saved and the cached tables are dropped.
 * Messages reach the caller through Report and Info, and PrepareStore must have made the
 * subfolders before a command runs.
 */
#include "platform/perforce/ts_perforcestore.h"

#include "platform/perforce/ts_perforce.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Store layout, every table a text file written to "<name>.new" and renamed:
//   files.txt            <path> TAB <head> TAB <action> TAB <type> TAB <time> TAB <change>
//   changes.txt          "next" TAB <number>, then per change:
//                        <number> TAB pending|submitted TAB <user> TAB <client> TAB <time> TAB <description>
//   clients/<name>.txt   "user" TAB <user>
//                        "have" TAB <path> TAB <revision>
//                        "open" TAB <path> TAB <action> TAB <change> TAB <type> TAB <base revision>
//                               TAB <revision to resolve, 0 none> TAB <resolved 0|1> TAB <locked 0|1>
//   depot/<path>/<rev>   the bytes of a revision (none for a deleting revision)
//   lock                 held while a command runs
// Texts escape backslash, tab, line feed and carriage return with a backslash.
// A line that breaks these rules makes the command fail with severity 3.

namespace perforce::store
{
    namespace
    {
        // The newest revision of one depot path. Older revisions have no record of their own, just
        // their bytes below depot/. A deleted file keeps its record with the action "delete", so
        // its numbering goes on when the path is added again.
        struct SDepotFile
        {
            // 0 means no revision yet. Submit starts from such a default record for a new path, so
            // the first stored revision becomes 0 + 1 = 1.
            int           m_iHead = 0;
            std::string   m_strAction;
            std::string   m_strType;
            std::uint32_t m_uTime   = 0;
            int           m_iChange = 0;
        };

        // One changelist. The client is its owner: CheckChangeOpen refuses to let another client
        // open files in it, delete it or submit it.
        struct SChangeRec
        {
            bool          m_bSubmitted = false;
            std::string   m_strUser;
            std::string   m_strClient;
            std::uint32_t m_uTime = 0;
            std::string   m_strDesc;
        };

        // One file a client has opened. Add, Edit, Delete and Integrate create the record, SyncOne
        // and ResolveOne move its revisions forward, and Revert or Submit removes it.
        struct SOpenRec
        {
            std::string m_strAction;
            // -1 stands for the default change, which has no entry in the change table. 0 is not a
            // valid value, and LoadClient treats it as damage.
            int         m_iChange = -1;
            std::string m_strType;
            // The depot revision the work is based on, 0 for a path that has none. Submit demands
            // that it equals the head, so work based on an outdated revision cannot replace a
            // newer one.
            int         m_iBase        = 0;
            // Set by SyncOne when another revision has to be merged into an opened file and
            // cleared by ResolveOne. While it is not 0, Submit refuses the change.
            int         m_iResolveFrom = 0;
            bool        m_bResolved    = false;
            bool        m_bLocked      = false;
        };

        // What one client has and what it has opened, both keyed by the path without the depot
        // prefix. The two are independent: a newly added file is opened without a have entry until
        // it is submitted.
        struct SClientTable
        {
            std::string                     m_strUser;
            std::map<std::string, int>      m_mapHave;
            std::map<std::string, SOpenRec> m_mapOpened;
        };

        // The whole store in memory. The maps are ordered, so Save writes the lines sorted by key,
        // and Changes can walk the changelists from the highest number down.
        struct SStoreData
        {
            std::map<std::string, SDepotFile>   m_mapFiles;
            // Larger than the numbers in the change table; LoadChanges checks this. It only grows,
            // so the number of a deleted change is not handed out again.
            int                                 m_iNextChange = 1;
            std::map<int, SChangeRec>           m_mapChanges;
            std::map<std::string, SClientTable> m_mapClients;
        };

        // Identifies one state of a table file. WriteWhole puts a new file in place of the old one
        // by renaming; both exist until then, so the inode differs even if size and time should be
        // equal.
        struct SStamp
        {
            ino_t           m_uInode = 0;
            off_t           m_iSize  = 0;
            struct timespec m_Time   = {};
            bool            operator==(SStamp const & a_Other) const
            {
                return m_uInode == a_Other.m_uInode && m_iSize == a_Other.m_iSize &&
                       m_Time.tv_sec == a_Other.m_Time.tv_sec && m_Time.tv_nsec == a_Other.m_Time.tv_nsec;
            }
        };

        // The tables of a store as last read or written by this process,
        // with the file stamps they match.
        struct SCachedStore
        {
            SStoreData                    m_Data;
            std::map<std::string, SStamp> m_mapStamps;
        };

        // One mutex for the cache of all stores in the process. Execute holds it for the whole
        // command, callbacks included, because the command works directly in the cached tables.
        std::mutex & StoreCacheMutex()
        {
            static std::mutex s_Mutex;
            return s_Mutex;
        }
        // Keyed by the store path as the connection gave it, so two spellings of the same folder
        // get separate entries. The stamps keep both in step with the files.
        std::map<std::string, SCachedStore> & StoreCache()
        {
            static std::map<std::string, SCachedStore> s_mapCache;
            return s_mapCache;
        }

        std::string const g_strDepotPrefix = "//depot/";

        // --- Text helpers -------------------------------------------------

        std::string EscapeField(std::string const & a_strText)
        {
            std::string strOut;
            strOut.reserve(a_strText.size());
            for (char c : a_strText)
            {
                // Escaping keeps one record on one line with a fixed number of fields. A
                // description holding a line feed is stored with a backslash and an n instead, so
                // the loader still sees one line and SplitTabs still finds 6 fields.
                switch (c)
                {
                case '\\':
                    strOut += "\\\\";
                    break;
                case '\t':
                    strOut += "\\t";
                    break;
                case '\n':
                    strOut += "\\n";
                    break;
                case '\r':
                    strOut += "\\r";
                    break;
                default:
                    strOut += c;
                }
            }
            return strOut;
        }

        // Reverses EscapeField. False on an unknown escape or a backslash at the end of the text,
        // neither of which EscapeField can produce; the output may then hold the part read so far,
        // so callers must look at the result first.
        bool UnescapeField(std::string const & a_strText, std::string & a_strOut)
        {
            a_strOut.clear();
            for (size_t i = 0; i < a_strText.size(); ++i)
            {
                char c = a_strText[i];
                if (c != '\\')
                {
                    a_strOut += c;
                    continue;
                }
                if (++i >= a_strText.size())
                    return false;
                switch (a_strText[i])
                {
                case '\\':
                    a_strOut += '\\';
                    break;
                case 't':
                    a_strOut += '\t';
                    break;
                case 'n':
                    a_strOut += '\n';
                    break;
                case 'r':
                    a_strOut += '\r';
                    break;
                default:
                    return false;
                }
            }
            return true;
        }

        // Splits at tabs and keeps empty fields: one tab more gives one field more, and an empty
        // line gives a single empty field. With "a", tab, tab, "b" the result is "a", "" and "b".
        // The loaders depend on this to check the field count.
        std::vector<std::string> SplitTabs(std::string const & a_strLine)
        {
            std::vector<std::string> arrFields;
            size_t                   uStart = 0;
            for (;;)
            {
                size_t uTab = a_strLine.find('\t', uStart);
                arrFields.push_back(
                    a_strLine.substr(uStart, uTab == std::string::npos ? std::string::npos : uTab - uStart));
                if (uTab == std::string::npos)
                    break;
                uStart = uTab + 1;
            }
            return arrFields;
        }

        // Accepts the text only if the whole of it is a number in the range of int and at least
        // a_iMin. The output is untouched on failure, so a caller's default survives.
        bool ParseInt(std::string const & a_strText, int & a_iOut, int a_iMin)
        {
            if (a_strText.empty())
                return false;
            int  iValue = 0;
            auto Result = std::from_chars(a_strText.data(), a_strText.data() + a_strText.size(), iValue);
            // Three refusals: not a number or out of range, something left over, and too small.
            // "12x" converts to 12 but stops at the x, so it fails on the end pointer; "0" with a
            // minimum of 1 fails on the last test.
            if (Result.ec != std::errc() || Result.ptr != a_strText.data() + a_strText.size() || iValue < a_iMin)
                return false;
            a_iOut = iValue;
            return true;
        }

        // As ParseInt for unsigned values. A leading minus is refused, since from_chars accepts
        // one just for signed types.
        bool ParseU32(std::string const & a_strText, std::uint32_t & a_uOut)
        {
            if (a_strText.empty())
                return false;
            std::uint32_t uValue = 0;
            auto          Result = std::from_chars(a_strText.data(), a_strText.data() + a_strText.size(), uValue);
            if (Result.ec != std::errc() || Result.ptr != a_strText.data() + a_strText.size())
                return false;
            a_uOut = uValue;
            return true;
        }

        bool ParseFlag(std::string const & a_strText, bool & a_bOut)
        {
            if (a_strText != "0" && a_strText != "1")
                return false;
            a_bOut = a_strText == "1";
            return true;
        }

        std::uint32_t NowSeconds()
        {
            return static_cast<std::uint32_t>(std::time(nullptr));
        }

        // --- File helpers -------------------------------------------------

        bool ReadWhole(std::string const & a_strPath, std::string & a_strOut)
        {
            // Cleared before the file is opened, so a file that cannot be opened leaves an empty
            // text rather than what the caller had there before.
            a_strOut.clear();
            FILE * pFile = std::fopen(a_strPath.c_str(), "rb");
            if (!pFile)
                return false;
            char   acBuffer[65536];
            size_t uRead = 0;
            while ((uRead = std::fread(acBuffer, 1, sizeof(acBuffer), pFile)) > 0)
                a_strOut.append(acBuffer, uRead);
            // fread returns 0 both at the end of the file and on an error, so the error flag
            // decides. After an error the output may hold the first part of the file.
            bool bOk = !std::ferror(pFile);
            std::fclose(pFile);
            return bOk;
        }

        // Makes a folder with its missing parents. With "/s/depot" present and "/s/depot/a/b"
        // asked for, the call first recurses to make "a" and then makes "b". False if something
        // other than a folder stands in the way.
        bool MakeFolders(std::string const & a_strFolder)
        {
            if (a_strFolder.empty())
                return true;
            struct stat Info;
            if (stat(a_strFolder.c_str(), &Info) == 0)
                return S_ISDIR(Info.st_mode);
            size_t uSlash = a_strFolder.find_last_of('/');
            // uSlash > 0 ends the recursion at a folder directly below "/", where the parent text
            // would be empty.
            if (uSlash != std::string::npos && uSlash > 0 && !MakeFolders(a_strFolder.substr(0, uSlash)))
                return false;
            // EEXIST counts as success, because another process may have made the folder after the
            // stat above.
            return mkdir(a_strFolder.c_str(), 0755) == 0 || errno == EEXIST;
        }

        // Empty for a path without a slash. MakeFolders takes an empty folder as present, so such
        // a file is written to the current folder.
        std::string FolderOf(std::string const & a_strPath)
        {
            size_t uSlash = a_strPath.find_last_of('/');
            return uSlash == std::string::npos ? std::string() : a_strPath.substr(0, uSlash);
        }

        // Writes to a new file and renames it over the old one, so that a
        // failed write never leaves half a file behind.
        bool WriteWhole(std::string const & a_strPath, std::string const & a_strData, mode_t a_uMode = 0644)
        {
            if (!MakeFolders(FolderOf(a_strPath)))
                return false;
            std::string strTemp = a_strPath + ".new";
            // A file left from an interrupted run could be read-only, since workspace files are
            // written with 0444, and would then refuse to be opened for writing. Removing it first
            // also gives the new file its own mode.
            unlink(strTemp.c_str());
            int iFile = open(strTemp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, a_uMode);
            if (iFile < 0)
                return false;
            size_t uDone = 0;
            // write may take fewer bytes than offered, so the loop goes on from uDone until the
            // whole text is written. Empty data skips the loop and gives an empty file.
            while (uDone < a_strData.size())
            {
                ssize_t iWritten = write(iFile, a_strData.data() + uDone, a_strData.size() - uDone);
                if (iWritten < 0 && errno == EINTR)
                    continue;
                if (iWritten <= 0)
                {
                    close(iFile);
                    unlink(strTemp.c_str());
                    return false;
                }
                uDone += static_cast<size_t>(iWritten);
            }
            // close can still report a write error, so it is checked before the rename. Only a
            // completely written file takes the place of the old one, and a reader sees the old or
            // the new content.
            if (close(iFile) != 0 || rename(strTemp.c_str(), a_strPath.c_str()) != 0)
            {
                unlink(strTemp.c_str());
                return false;
            }
            // The mode given to open is reduced by the process's umask; this sets the exact bits,
            // which matter for read-only workspace files.
            chmod(a_strPath.c_str(), a_uMode);
            return true;
        }

        // True for regular files, not for folders. SyncOne uses it on revision files: a revision
        // without one counts as deleted.
        bool FileExists(std::string const & a_strPath)
        {
            struct stat Info;
            return stat(a_strPath.c_str(), &Info) == 0 && S_ISREG(Info.st_mode);
        }

        bool StampOf(std::string const & a_strPath, SStamp & a_Stamp)
        {
            struct stat Info;
            if (stat(a_strPath.c_str(), &Info) != 0)
                return false;
            a_Stamp.m_uInode = Info.st_ino;
            a_Stamp.m_iSize  = Info.st_size;
            a_Stamp.m_Time   = Info.st_mtim;
            return true;
        }

        // --- The command run ------------------------------------------------

        class CRun
        {
        public:
            explicit CRun(SContext & a_Context) : m_Ctx(a_Context) {}
            void Execute(std::string const & a_strCommand);

        private:
            // Messages.
            void Report(int a_iSeverity, std::string const & a_strText);
            // Goes straight to the user object without an error record, so it changes neither the
            // error count nor the command's worst error.
            void Info(std::string const & a_strText) { m_Ctx.m_pUser->OutputInfo('0', a_strText.c_str()); }
            void Damaged(std::string const & a_strFile, size_t a_uLine);
            bool Alive();

            // Tables.
            bool Load();
            bool LoadTables(std::map<std::string, SStamp> const & a_mapStamps);
            bool LoadFiles(std::string const & a_strText);
            bool LoadChanges(std::string const & a_strText);
            bool LoadClient(std::string const & a_strName, std::string const & a_strText);
            bool Save();
            bool CurrentStamps(std::map<std::string, SStamp> & a_mapStamps);

            // Paths.
            bool        ToDepotPath(std::string const & a_strArg, std::string & a_strRel);
            std::string DepotName(std::string const & a_strRel) const { return g_strDepotPrefix + a_strRel; }
            std::string ClientPath(std::string const & a_strRel) const { return m_Ctx.m_strRoot + "/" + a_strRel; }
            std::string RevisionPath(std::string const & a_strRel, int a_iRev) const
            {
                return m_Ctx.m_strStore + "/depot/" + a_strRel + "/" + std::to_string(a_iRev);
            }
            bool ReadRevision(std::string const & a_strRel, int a_iRev, std::string & a_strOut);
            bool WriteWorkspace(std::string const & a_strRel, std::string const & a_strData, bool a_bWritable);
            // Creates an empty table for a client the store has not seen. Execute calls it before
            // the command method, so the methods can rely on the entry, and references to it stay
            // valid while other clients are added.
            SClientTable &     Me() { return m_pData->m_mapClients[m_Ctx.m_strClient]; }
            // Has to follow each change to this client's table. Save writes just the clients named
            // in the set, so a change without this mark would not reach the disk.
            void               TouchMe() { m_setDirtyClients.insert(m_Ctx.m_strClient); }
            SDepotFile const * HeadOf(std::string const & a_strRel) const;
            bool               ChangeWord(std::string const & a_strWord, int & a_iChange);
            bool               CheckChangeOpen(int a_iChange);

            // Commands.
            void Add();
            void Edit();
            void Delete();
            void Integrate();
            void Revert();
            void Resolve();
            void Sync();
            void Reopen();
            void Fstat();
            void Change();
            void Submit();
            void Changes();
            void Opened();
            void InfoCommand();
            void Login();

            bool ResolveOne(std::string const & a_strRel, SOpenRec & a_Open, char a_cMode);
            bool MergeFiles(std::string const & a_strRel, std::string const & a_strBase,
                            std::string const & a_strTheirs, std::string const & a_strYours, std::string & a_strResult,
                            bool & a_bReported);
            bool SyncOne(std::string const & a_strRel, int a_iRev, bool a_bForce, bool a_bNamed);
            bool ParseChangeOption(size_t & a_uIndex, int & a_iChange);

            // m_Args below is initialised from this reference. Members are initialised in the
            // order of their declaration, so m_Ctx must stay above it.
            SContext &                       m_Ctx;
            // Points into the store cache: null until Load succeeds, and invalid once the cache
            // entry is erased. It may be used only while Execute holds the cache mutex.
            SStoreData *                     m_pData         = nullptr;
            std::vector<std::string> const & m_Args          = m_Ctx.m_arrArgs;
            // These marks tell Save which tables to write. A command that just reads leaves them
            // clear and causes no writing of its own.
            bool                             m_bFilesDirty   = false;
            bool                             m_bChangesDirty = false;
            std::set<std::string>            m_setDirtyClients;
            // Set when the store is damaged or cannot be read, on cancel, and when Submit cannot
            // store a revision. Ordinary errors sent through Report leave it alone, so files
            // handled before or after a refused one are still saved.
            bool                             m_bFailed = false;
        };

        void CRun::Report(int a_iSeverity, std::string const & a_strText)
        {
            Error Record;
            // The severity sits in the top four bits of the code: severity 3 gives 0x30000000, the
            // same code the connection uses for its own failures.
            Record.Set(a_iSeverity, a_iSeverity << 28, a_strText);
            // The comparison is strict, so among errors of equal severity the first one stays as
            // the command's worst error.
            if (a_iSeverity > m_Ctx.m_pWorst->GetSeverity())
                *m_Ctx.m_pWorst = Record;
            if (a_iSeverity > ESeverity_Info)
                ++m_Ctx.m_iErrors;
            m_Ctx.m_pUser->HandleError(&Record);
        }

        // The line number counts from 1; 0 is passed when the file as a whole could not be read.
        // Setting m_bFailed keeps a partly read store from being saved.
        void CRun::Damaged(std::string const & a_strFile, size_t a_uLine)
        {
            Report(ESeverity_Failed, "store damaged: " + a_strFile + ":" + std::to_string(a_uLine));
            m_bFailed = true;
        }

        // The commands that work file by file ask this before the next file. Without a keep-alive
        // object they run on. A cancel sets m_bFailed, so Execute drops what the command changed
        // in memory, including files it had already finished.
        bool CRun::Alive()
        {
            if (m_Ctx.m_pKeepAlive && !m_Ctx.m_pKeepAlive->IsAlive())
            {
                // If something has already failed, its message has been given, and repeated calls
                // after a cancel stay quiet too.
                if (!m_bFailed)
                    Report(ESeverity_Failed, "Command cancelled.");
                m_bFailed = true;
                return false;
            }
            return true;
        }

        // Fills m_mapFiles from the text of files.txt and stops at the first bad line. The records
        // read until then stay in memory, but Load throws the whole entry away on failure.
        bool CRun::LoadFiles(std::string const & a_strText)
        {
            size_t uLine = 0, uStart = 0;
            while (uStart < a_strText.size())
            {
                size_t uEnd = a_strText.find('\n', uStart);
                // The last line may lack its line feed; it then ends with the text. Since uStart
                // moves past the end, the loop stops after it.
                if (uEnd == std::string::npos)
                    uEnd = a_strText.size();
                std::string strLine = a_strText.substr(uStart, uEnd - uStart);
                uStart              = uEnd + 1;
                ++uLine;
                auto        arrFields = SplitTabs(strLine);
                SDepotFile  File;
                std::string strPath;
                // The checks run from left to right: the field count comes first, so the indexes
                // behind it are valid. The path must not be empty, and head and change start at 1,
                // because a record is written by Submit and so has at least one revision.
                if (arrFields.size() != 6 || !UnescapeField(arrFields[0], strPath) || strPath.empty() ||
                    !ParseInt(arrFields[1], File.m_iHead, 1) || !UnescapeField(arrFields[2], File.m_strAction) ||
                    !UnescapeField(arrFields[3], File.m_strType) || !ParseU32(arrFields[4], File.m_uTime) ||
                    !ParseInt(arrFields[5], File.m_iChange, 1))
                {
                    Damaged("files.txt", uLine);
                    return false;
                }
                m_pData->m_mapFiles[strPath] = File;
            }
            return true;
        }

        bool CRun::LoadChanges(std::string const & a_strText)
        {
            size_t uLine = 0, uStart = 0;
            while (uStart < a_strText.size())
            {
                size_t uEnd = a_strText.find('\n', uStart);
                if (uEnd == std::string::npos)
                    uEnd = a_strText.size();
                std::string strLine = a_strText.substr(uStart, uEnd - uStart);
                uStart              = uEnd + 1;
                ++uLine;
                auto arrFields = SplitTabs(strLine);
                // The first line sets the next change number, which the lines below are checked
                // against, so it has to come before them. An empty or absent file has no lines and
                // keeps the default of 1.
                if (uLine == 1)
                {
                    if (arrFields.size() != 2 || arrFields[0] != "next" ||
                        !ParseInt(arrFields[1], m_pData->m_iNextChange, 1))
                    {
                        Damaged("changes.txt", uLine);
                        return false;
                    }
                    continue;
                }
                SChangeRec Rec;
                int        iNumber = 0;
                // The number must lie below the next one. With "next" at 5, change 4 is accepted
                // and change 5 is damage, because Change or Submit would give out 5 again and
                // overwrite it.
                if (arrFields.size() != 6 || !ParseInt(arrFields[0], iNumber, 1) || iNumber >= m_pData->m_iNextChange ||
                    (arrFields[1] != "pending" && arrFields[1] != "submitted") ||
                    !UnescapeField(arrFields[2], Rec.m_strUser) || !UnescapeField(arrFields[3], Rec.m_strClient) ||
                    !ParseU32(arrFields[4], Rec.m_uTime) || !UnescapeField(arrFields[5], Rec.m_strDesc))
                {
                    Damaged("changes.txt", uLine);
                    return false;
                }
                Rec.m_bSubmitted               = arrFields[1] == "submitted";
                m_pData->m_mapChanges[iNumber] = Rec;
            }
            return true;
        }

        // Reads one client's table. The kind of a line follows from its field count together with
        // its first word: 2 for "user", 3 for "have", 9 for "open". Other lines leave bOk false
        // and count as damage.
        bool CRun::LoadClient(std::string const & a_strName, std::string const & a_strText)
        {
            // Creates the client even when its file is empty, so a client known by its file name
            // is in the map before a line is read.
            SClientTable & Table   = m_pData->m_mapClients[a_strName];
            std::string    strFile = "clients/" + a_strName + ".txt";
            size_t         uLine = 0, uStart = 0;
            while (uStart < a_strText.size())
            {
                size_t uEnd = a_strText.find('\n', uStart);
                if (uEnd == std::string::npos)
                    uEnd = a_strText.size();
                std::string strLine = a_strText.substr(uStart, uEnd - uStart);
                uStart              = uEnd + 1;
                ++uLine;
                auto        arrFields = SplitTabs(strLine);
                std::string strPath;
                bool        bOk = false;
                if (arrFields.size() == 2 && arrFields[0] == "user")
                    bOk = UnescapeField(arrFields[1], Table.m_strUser);
                else if (arrFields.size() == 3 && arrFields[0] == "have")
                {
                    int iRev = 0;
                    bOk = UnescapeField(arrFields[1], strPath) && !strPath.empty() && ParseInt(arrFields[2], iRev, 1);
                    if (bOk)
                        Table.m_mapHave[strPath] = iRev;
                }
                else if (arrFields.size() == 9 && arrFields[0] == "open")
                {
                    SOpenRec Open;
                    // ParseInt lets the change go down to -1 for the default change, and the extra
                    // test takes out 0. Base and resolve revision may be 0, meaning none.
                    bOk = UnescapeField(arrFields[1], strPath) && !strPath.empty() &&
                          UnescapeField(arrFields[2], Open.m_strAction) && !Open.m_strAction.empty() &&
                          ParseInt(arrFields[3], Open.m_iChange, -1) && Open.m_iChange != 0 &&
                          UnescapeField(arrFields[4], Open.m_strType) && ParseInt(arrFields[5], Open.m_iBase, 0) &&
                          ParseInt(arrFields[6], Open.m_iResolveFrom, 0) && ParseFlag(arrFields[7], Open.m_bResolved) &&
                          ParseFlag(arrFields[8], Open.m_bLocked);
                    if (bOk)
                        Table.m_mapOpened[strPath] = Open;
                }
                if (!bOk)
                {
                    Damaged(strFile, uLine);
                    return false;
                }
            }
            return true;
        }

        // Collects the stamps of the table files present now. A missing table file simply has no
        // entry, so its appearance or removal makes the map differ from the cached one. A clients
        // folder that cannot be opened is the one failure.
        bool CRun::CurrentStamps(std::map<std::string, SStamp> & a_mapStamps)
        {
            a_mapStamps.clear();
            SStamp Stamp;
            for (char const * pcTable : {"files.txt", "changes.txt"})
                if (StampOf(m_Ctx.m_strStore + "/" + pcTable, Stamp))
                    a_mapStamps[pcTable] = Stamp;
            DIR * pDir = opendir((m_Ctx.m_strStore + "/clients").c_str());
            if (!pDir)
                return false;
            while (dirent * pEntry = readdir(pDir))
            {
                std::string strName = pEntry->d_name;
                // More than 4 characters, so a file named just ".txt" is not taken for a client. A
                // temporary file such as "build.txt.new" does not end in ".txt" and is passed
                // over.
                if (strName.size() > 4 && strName.compare(strName.size() - 4, 4, ".txt") == 0 &&
                    StampOf(m_Ctx.m_strStore + "/clients/" + strName, Stamp))
                    a_mapStamps["clients/" + strName] = Stamp;
            }
            closedir(pDir);
            return true;
        }

        // Works on the cached tables in place (the caller holds the cache's
        // lock); they are read again when a file changed under them.
        bool CRun::Load()
        {
            // The stamps are taken before the tables are read, and the store lock is held by now,
            // so other commands cannot change the files between the two steps.
            std::map<std::string, SStamp> mapStamps;
            if (!CurrentStamps(mapStamps))
            {
                Report(ESeverity_Failed, "store cannot be read: " + m_Ctx.m_strStore);
                m_bFailed = true;
                return false;
            }
            auto It = StoreCache().find(m_Ctx.m_strStore);
            // The cache is used only if the set of files and their stamps are both the same. A
            // file changed by another process or by hand therefore leads to a full reload.
            if (It != StoreCache().end() && It->second.m_mapStamps == mapStamps)
            {
                m_pData = &It->second.m_Data;
                return true;
            }
            SCachedStore & Entry = StoreCache()[m_Ctx.m_strStore];
            // Starts from empty tables. Reading over the old ones would keep paths and clients
            // that are no longer in the files.
            Entry                = SCachedStore();
            Entry.m_mapStamps    = mapStamps;
            m_pData              = &Entry.m_Data;
            if (!LoadTables(mapStamps))
            {
                // The entry already carries the current stamps, so leaving it would make the next
                // command accept half-read tables as valid.
                StoreCache().erase(m_Ctx.m_strStore);
                m_pData = nullptr;
                return false;
            }
            return true;
        }

        // Reads the files named in the stamp map, so the content belongs to the stamps. An absent
        // files.txt or changes.txt is no error: a new store has neither, and the defaults apply.
        bool CRun::LoadTables(std::map<std::string, SStamp> const & a_mapStamps)
        {
            std::string strText;
            if (a_mapStamps.count("files.txt"))
            {
                if (!ReadWhole(m_Ctx.m_strStore + "/files.txt", strText))
                {
                    Damaged("files.txt", 0);
                    return false;
                }
                if (!LoadFiles(strText))
                    return false;
            }
            if (a_mapStamps.count("changes.txt"))
            {
                if (!ReadWhole(m_Ctx.m_strStore + "/changes.txt", strText))
                {
                    Damaged("changes.txt", 0);
                    return false;
                }
                if (!LoadChanges(strText))
                    return false;
            }
            for (auto const & Entry : a_mapStamps)
            {
                if (Entry.first.compare(0, 8, "clients/") != 0)
                    continue;
                // Takes off the 8 characters of "clients/" and the 4 of ".txt", 12 together. For
                // "clients/build.txt", 17 long, this takes 5 characters from position 8: "build".
                std::string strName = Entry.first.substr(8, Entry.first.size() - 12);
                if (!ReadWhole(m_Ctx.m_strStore + "/" + Entry.first, strText))
                {
                    Damaged(Entry.first, 0);
                    return false;
                }
                if (!LoadClient(strName, strText))
                    return false;
            }
            return true;
        }

        // Writes the marked tables and then brings the cache in line with the disk. The three
        // kinds of table are replaced one after the other, not as one step.
        bool CRun::Save()
        {
            bool bOk = true;
            if (m_bFilesDirty)
            {
                std::string strText;
                for (auto const & Entry : m_pData->m_mapFiles)
                    strText += EscapeField(Entry.first) + "\t" + std::to_string(Entry.second.m_iHead) + "\t" +
                               EscapeField(Entry.second.m_strAction) + "\t" + EscapeField(Entry.second.m_strType) +
                               "\t" + std::to_string(Entry.second.m_uTime) + "\t" +
                               std::to_string(Entry.second.m_iChange) + "\n";
                // The write stands before "&& bOk", so it is done even after an earlier failure,
                // while one failure is enough to make the result false.
                bOk = WriteWhole(m_Ctx.m_strStore + "/files.txt", strText) && bOk;
            }
            if (m_bChangesDirty)
            {
                std::string strText = "next\t" + std::to_string(m_pData->m_iNextChange) + "\n";
                for (auto const & Entry : m_pData->m_mapChanges)
                    strText +=
                        std::to_string(Entry.first) + "\t" + (Entry.second.m_bSubmitted ? "submitted" : "pending") +
                        "\t" + EscapeField(Entry.second.m_strUser) + "\t" + EscapeField(Entry.second.m_strClient) +
                        "\t" + std::to_string(Entry.second.m_uTime) + "\t" + EscapeField(Entry.second.m_strDesc) + "\n";
                bOk = WriteWhole(m_Ctx.m_strStore + "/changes.txt", strText) && bOk;
            }
            for (auto const & strName : m_setDirtyClients)
            {
                // The client name goes into the file name unescaped; ValidClientName has made sure
                // that it holds no slash.
                SClientTable const & Table   = m_pData->m_mapClients[strName];
                std::string          strText = "user\t" + EscapeField(Table.m_strUser) + "\n";
                for (auto const & Have : Table.m_mapHave)
                    strText += "have\t" + EscapeField(Have.first) + "\t" + std::to_string(Have.second) + "\n";
                for (auto const & Open : Table.m_mapOpened)
                    strText +=
                        "open\t" + EscapeField(Open.first) + "\t" + EscapeField(Open.second.m_strAction) + "\t" +
                        std::to_string(Open.second.m_iChange) + "\t" + EscapeField(Open.second.m_strType) + "\t" +
                        std::to_string(Open.second.m_iBase) + "\t" + std::to_string(Open.second.m_iResolveFrom) + "\t" +
                        (Open.second.m_bResolved ? "1" : "0") + "\t" + (Open.second.m_bLocked ? "1" : "0") + "\n";
                bOk = WriteWhole(m_Ctx.m_strStore + "/clients/" + strName + ".txt", strText) && bOk;
            }
            bool                          bWrote = m_bFilesDirty || m_bChangesDirty || !m_setDirtyClients.empty();
            std::map<std::string, SStamp> mapStamps;
            // Writing has changed the stamps, so the new ones are stored and the next command can
            // use the cache. After a failure memory and disk may differ, so the entry is dropped;
            // m_pData is then invalid and must not be used any more.
            if (!bOk || (bWrote && !CurrentStamps(mapStamps)))
                StoreCache().erase(m_Ctx.m_strStore);
            else if (bWrote)
                StoreCache()[m_Ctx.m_strStore].m_mapStamps = mapStamps;
            if (!bOk)
                Report(ESeverity_Failed, "store cannot be written: " + m_Ctx.m_strStore);
            return bOk;
        }

        // Turns an argument into the path used as key in the tables. With the root "/work", the
        // arguments "//depot/src/a.c", "/work/src/a.c" and "src/a.c" all give "src/a.c". On
        // failure the warning has been reported and a_strRel is unchanged.
        bool CRun::ToDepotPath(std::string const & a_strArg, std::string & a_strRel)
        {
            std::string strPath;
            // Tested before the absolute path, because a depot path also begins with a slash and
            // would be compared with the root there.
            if (a_strArg.compare(0, g_strDepotPrefix.size(), g_strDepotPrefix) == 0)
                strPath = a_strArg.substr(g_strDepotPrefix.size());
            else if (!a_strArg.empty() && a_strArg[0] == '/')
            {
                // The added slash makes the root match as a whole folder name: with the root
                // "/work", the path "/workshop/a.c" is outside.
                std::string strRoot = m_Ctx.m_strRoot + "/";
                if (a_strArg.compare(0, strRoot.size(), strRoot) != 0)
                {
                    Report(ESeverity_Warn, a_strArg + " - file(s) not in client view.");
                    return false;
                }
                strPath = a_strArg.substr(strRoot.size());
            }
            else
                strPath = a_strArg;
            // Every component must be a plain name: no way out of the root.
            size_t uStart = 0;
            bool   bOk    = !strPath.empty();
            // uStart may equal the size, so a trailing slash gives one more, empty, component.
            // "src/" yields "src" and "", and is refused.
            while (bOk && uStart <= strPath.size())
            {
                size_t      uSlash = strPath.find('/', uStart);
                std::string strPart =
                    strPath.substr(uStart, uSlash == std::string::npos ? std::string::npos : uSlash - uStart);
                if (strPart.empty() || strPart == "." || strPart == ".." || strPart.find('\0') != std::string::npos)
                    bOk = false;
                if (uSlash == std::string::npos)
                    break;
                uStart = uSlash + 1;
            }
            if (!bOk)
            {
                Report(ESeverity_Warn, a_strArg + " - file(s) not in client view.");
                return false;
            }
            a_strRel = strPath;
            return true;
        }

        bool CRun::ReadRevision(std::string const & a_strRel, int a_iRev, std::string & a_strOut)
        {
            a_strOut.clear();
            // Revision 0 means that there is no revision and reads as empty text. A path opened
            // without a depot revision thus has an empty base in a merge.
            if (a_iRev <= 0)
                return true;
            return ReadWhole(RevisionPath(a_strRel, a_iRev), a_strOut);
        }

        // Files the client has opened get 0644, synced ones 0444, so a user has to open a file
        // before changing it. Missing folders of the path are made by WriteWhole.
        bool CRun::WriteWorkspace(std::string const & a_strRel, std::string const & a_strData, bool a_bWritable)
        {
            std::string strPath = ClientPath(a_strRel);
            if (!WriteWhole(strPath, a_strData, a_bWritable ? 0644 : 0444))
            {
                Report(ESeverity_Failed, strPath + " - cannot write the workspace file.");
                return false;
            }
            return true;
        }

        // Null if the path has never been submitted. A deleted path still gives a record, so
        // callers that need a live file also check the action. The pointer goes into the table and
        // stays valid while other paths are added.
        SDepotFile const * CRun::HeadOf(std::string const & a_strRel) const
        {
            auto It = m_pData->m_mapFiles.find(a_strRel);
            return It == m_pData->m_mapFiles.end() ? nullptr : &It->second;
        }

        // "default" becomes -1, other words must be numbers from 1 up. Whether the change exists
        // is left to CheckChangeOpen.
        bool CRun::ChangeWord(std::string const & a_strWord, int & a_iChange)
        {
            if (a_strWord == "default")
            {
                a_iChange = -1;
                return true;
            }
            if (ParseInt(a_strWord, a_iChange, 1))
                return true;
            Report(ESeverity_Failed, "Invalid changelist number '" + a_strWord + "'.");
            return false;
        }

        // A numbered change must be pending and belong to this client.
        bool CRun::CheckChangeOpen(int a_iChange)
        {
            // The default change has no record to look up; Submit creates one when it is
            // submitted.
            if (a_iChange == -1)
                return true;
            auto It = m_pData->m_mapChanges.find(a_iChange);
            if (It == m_pData->m_mapChanges.end())
            {
                Report(ESeverity_Failed, "Change " + std::to_string(a_iChange) + " unknown.");
                return false;
            }
            if (It->second.m_bSubmitted)
            {
                Report(ESeverity_Failed, "Change " + std::to_string(a_iChange) + " is already committed.");
                return false;
            }
            if (It->second.m_strClient != m_Ctx.m_strClient)
            {
                Report(ESeverity_Failed,
                       "Change " + std::to_string(a_iChange) + " belongs to client " + It->second.m_strClient + ".");
                return false;
            }
            return true;
        }

        // Expects a_uIndex at the "-c" and moves it past the option and its value. For "-c 12
        // a.txt" the index goes from 0 to 2 and a_iChange becomes 12. On failure the index stays
        // and the error has been reported.
        bool CRun::ParseChangeOption(size_t & a_uIndex, int & a_iChange)
        {
            if (a_uIndex + 1 >= m_Args.size())
            {
                Report(ESeverity_Failed, "Missing changelist number.");
                return false;
            }
            if (!ChangeWord(m_Args[a_uIndex + 1], a_iChange))
                return false;
            a_uIndex += 2;
            return true;
        }

        // A zero byte makes the data "binary"; anything else, empty data included, is "text".
        std::string TypeOfData(std::string const & a_strData)
        {
            return a_strData.find('\0') == std::string::npos ? "text" : "binary";
        }

        // Opens workspace files that the depot does not have, or has as deleted. A refused file is
        // reported and skipped, and the others are still opened. The bytes are stored later by
        // Submit; here they serve to choose the type.
        void CRun::Add()
        {
            int    iChange = -1;
            size_t i       = 0;
            if (i < m_Args.size() && m_Args[i] == "-c" && !ParseChangeOption(i, iChange))
                return;
            if (!CheckChangeOpen(iChange))
                return;
            for (; i < m_Args.size() && Alive(); ++i)
            {
                std::string strRel;
                if (!ToDepotPath(m_Args[i], strRel))
                    continue;
                SDepotFile const * pHead = HeadOf(strRel);
                if (Me().m_mapOpened.count(strRel))
                {
                    Info(DepotName(strRel) + " - can't add (already opened for " +
                         Me().m_mapOpened[strRel].m_strAction + ")");
                    continue;
                }
                if (pHead && pHead->m_strAction != "delete")
                {
                    Info(DepotName(strRel) + " - can't add existing file");
                    continue;
                }
                std::string strData;
                if (!ReadWhole(ClientPath(strRel), strData))
                {
                    Report(ESeverity_Warn, ClientPath(strRel) + " - file(s) not found.");
                    continue;
                }
                SOpenRec Open;
                Open.m_strAction         = "add";
                Open.m_iChange           = iChange;
                Open.m_strType           = TypeOfData(strData);
                // For a deleted path the base is the deleting revision. With the head at 3 the
                // base is 3, the message names #4, and Submit finds base and head equal. A new
                // path has base 0 and becomes #1.
                Open.m_iBase             = pHead ? pHead->m_iHead : 0;
                Me().m_mapOpened[strRel] = Open;
                TouchMe();
                Info(DepotName(strRel) + "#" + std::to_string(Open.m_iBase + 1) + " - opened for add");
            }
        }

        // Opens files the client already has. The depot must have a live head and the client a
        // have entry; otherwise the file is reported as not on the client and the next one is
        // tried.
        void CRun::Edit()
        {
            int    iChange = -1;
            size_t i       = 0;
            if (i < m_Args.size() && m_Args[i] == "-c" && !ParseChangeOption(i, iChange))
                return;
            if (!CheckChangeOpen(iChange))
                return;
            for (; i < m_Args.size() && Alive(); ++i)
            {
                std::string strRel;
                if (!ToDepotPath(m_Args[i], strRel))
                    continue;
                if (Me().m_mapOpened.count(strRel))
                {
                    Info(DepotName(strRel) + " - currently opened for " + Me().m_mapOpened[strRel].m_strAction);
                    continue;
                }
                SDepotFile const * pHead = HeadOf(strRel);
                auto               Have  = Me().m_mapHave.find(strRel);
                if (!pHead || pHead->m_strAction == "delete" || Have == Me().m_mapHave.end())
                {
                    Report(ESeverity_Warn, m_Args[i] + " - file(s) not on client.");
                    continue;
                }
                // Modifiers follow a plus sign in the type, and an l among them means exclusive
                // opening. The second search starts at the plus, so "text+l" matches while the l
                // of a name such as "symlink" does not.
                if (pHead->m_strType.find('+') != std::string::npos &&
                    pHead->m_strType.find('l', pHead->m_strType.find('+')) != std::string::npos)
                {
                    bool bOther = false;
                    // An opening by another client counts whatever its action is. This client's
                    // own opening has been handled above.
                    for (auto const & Client : m_pData->m_mapClients)
                        if (Client.first != m_Ctx.m_strClient && Client.second.m_mapOpened.count(strRel))
                            bOther = true;
                    if (bOther)
                    {
                        Info(DepotName(strRel) + " - can't edit exclusive file already opened");
                        continue;
                    }
                }
                SOpenRec Open;
                Open.m_strAction         = "edit";
                Open.m_iChange           = iChange;
                Open.m_strType           = pHead->m_strType;
                // The base is the revision the client has, not the head. With have 2 and head 5
                // the base is 2, and Submit refuses until a sync and a resolve have brought it to
                // 5.
                Open.m_iBase             = Have->second;
                Me().m_mapOpened[strRel] = Open;
                TouchMe();
                // A synced file is read-only on disk; opening it makes it writable for the user.
                chmod(ClientPath(strRel).c_str(), 0644);
                Info(DepotName(strRel) + "#" + std::to_string(Have->second) + " - opened for edit");
            }
        }

        // Marks files for deletion under the same conditions as Edit. The depot is not changed
        // until Submit.
        void CRun::Delete()
        {
            int    iChange = -1;
            size_t i       = 0;
            if (i < m_Args.size() && m_Args[i] == "-c" && !ParseChangeOption(i, iChange))
                return;
            if (!CheckChangeOpen(iChange))
                return;
            for (; i < m_Args.size() && Alive(); ++i)
            {
                std::string strRel;
                if (!ToDepotPath(m_Args[i], strRel))
                    continue;
                SDepotFile const * pHead = HeadOf(strRel);
                auto               Have  = Me().m_mapHave.find(strRel);
                if (Me().m_mapOpened.count(strRel))
                {
                    Info(DepotName(strRel) + " - can't delete (already opened for " +
                         Me().m_mapOpened[strRel].m_strAction + ")");
                    continue;
                }
                if (!pHead || pHead->m_strAction == "delete" || Have == Me().m_mapHave.end())
                {
                    Report(ESeverity_Warn, m_Args[i] + " - file(s) not on client.");
                    continue;
                }
                SOpenRec Open;
                Open.m_strAction         = "delete";
                Open.m_iChange           = iChange;
                Open.m_strType           = pHead->m_strType;
                Open.m_iBase             = Have->second;
                Me().m_mapOpened[strRel] = Open;
                TouchMe();
                // The workspace file goes at once, but the have entry stays. Revert needs that
                // entry to know which revision to write back.
                unlink(ClientPath(strRel).c_str());
                Info(DepotName(strRel) + "#" + std::to_string(Have->second) + " - opened for delete");
            }
        }

        // Puts the head of one depot file into the workspace as the content of another path and
        // opens that path. The source must be live; the target may be new, deleted or live, but
        // not already opened.
        void CRun::Integrate()
        {
            int    iChange = -1;
            size_t i       = 0;
            // No step in the loop header: ParseChangeOption moves the index past "-c" and its
            // value by itself.
            for (; i < m_Args.size() && !m_Args[i].empty() && m_Args[i][0] == '-';)
            {
                if (m_Args[i] == "-c")
                {
                    if (!ParseChangeOption(i, iChange))
                        return;
                }
                else if (m_Args[i] == "-f")
                    ++i;
                else
                {
                    Report(ESeverity_Failed, "Invalid option: " + m_Args[i] + ".");
                    return;
                }
            }
            if (!CheckChangeOpen(iChange))
                return;
            // i is at most the number of arguments here, so the unsigned difference cannot wrap.
            if (m_Args.size() - i != 2)
            {
                Report(ESeverity_Failed, "Usage: integrate [-c change] [-f] from to");
                return;
            }
            std::string strFrom, strTo;
            if (!ToDepotPath(m_Args[i], strFrom) || !ToDepotPath(m_Args[i + 1], strTo))
                return;
            SDepotFile const * pFrom = HeadOf(strFrom);
            if (!pFrom || pFrom->m_strAction == "delete")
            {
                Report(ESeverity_Warn, m_Args[i] + " - no such file(s).");
                return;
            }
            if (Me().m_mapOpened.count(strTo))
            {
                Report(ESeverity_Warn, DepotName(strTo) + " - can't integrate (already opened for " +
                                           Me().m_mapOpened[strTo].m_strAction + ")");
                return;
            }
            std::string strData;
            if (!ReadRevision(strFrom, pFrom->m_iHead, strData))
            {
                Report(ESeverity_Failed, "store damaged: " + RevisionPath(strFrom, pFrom->m_iHead));
                return;
            }
            SDepotFile const * pTo = HeadOf(strTo);
            SOpenRec           Open;
            // A live target is "integrate", a new or deleted one "branch". Revert uses the
            // difference: a branched file without a have entry is removed from the workspace
            // again.
            Open.m_strAction = pTo && pTo->m_strAction != "delete" ? "integrate" : "branch";
            Open.m_iChange   = iChange;
            Open.m_strType   = pFrom->m_strType;
            // A target deleted at revision 4 gets base 4 and is announced as #5; a target new to
            // the depot gets base 0 and is announced as #1.
            Open.m_iBase     = pTo ? pTo->m_iHead : 0;
            // Written before the table is changed, so a failed write leaves the target unopened.
            // The file is writable because it counts as opened.
            if (!WriteWorkspace(strTo, strData, true))
                return;
            Me().m_mapOpened[strTo] = Open;
            TouchMe();
            Info(DepotName(strTo) + "#" + std::to_string(Open.m_iBase + 1) + " - " + Open.m_strAction + " from " +
                 DepotName(strFrom) + "#" + std::to_string(pFrom->m_iHead));
        }

        // Gives up opened files and restores the revision the client has. Without file arguments
        // it takes the client's opened files, limited by -c to one change; with -a it takes only
        // edits that changed nothing.
        void CRun::Revert()
        {
            bool   bUnchanged = false;
            int    iChange    = 0;
            bool   bByChange  = false;
            size_t i          = 0;
            while (i < m_Args.size() && !m_Args[i].empty() && m_Args[i][0] == '-')
            {
                if (m_Args[i] == "-a")
                {
                    bUnchanged = true;
                    ++i;
                }
                else if (m_Args[i] == "-c")
                {
                    if (!ParseChangeOption(i, iChange))
                        return;
                    bByChange = true;
                }
                else
                {
                    Report(ESeverity_Failed, "Invalid option: " + m_Args[i] + ".");
                    return;
                }
            }
            // The paths are copied first, because the loop below erases entries from the map they
            // come from.
            std::vector<std::string> arrFiles;
            if (i < m_Args.size())
            {
                for (; i < m_Args.size(); ++i)
                {
                    std::string strRel;
                    if (ToDepotPath(m_Args[i], strRel))
                        arrFiles.push_back(strRel);
                }
            }
            else
                for (auto const & Open : Me().m_mapOpened)
                    if (!bByChange || Open.second.m_iChange == iChange)
                        arrFiles.push_back(Open.first);
            bool bAny = false;
            for (auto const & strRel : arrFiles)
            {
                if (!Alive())
                    return;
                auto It = Me().m_mapOpened.find(strRel);
                // A named file that is not opened, or is in another change, is passed over without
                // a message of its own; the warning at the end comes if nothing was left to
                // revert.
                if (It == Me().m_mapOpened.end() || (bByChange && It->second.m_iChange != iChange))
                    continue;
                auto        Have = Me().m_mapHave.find(strRel);
                std::string strHave;
                // Read before the comparison and before any change, so a file whose revision
                // cannot be read stays opened as it is.
                if (Have != Me().m_mapHave.end() && !ReadRevision(strRel, Have->second, strHave))
                {
                    Report(ESeverity_Failed, "store damaged: " + RevisionPath(strRel, Have->second));
                    continue;
                }
                if (bUnchanged)
                {
                    std::string strMine;
                    // Compares bytes, not times. Other actions than "edit" are kept by -a even if
                    // the content is the same.
                    bool        bSame = It->second.m_strAction == "edit" && ReadWhole(ClientPath(strRel), strMine) &&
                                 strMine == strHave;
                    if (!bSame)
                        continue;
                }
                std::string strAction = It->second.m_strAction;
                bAny                  = true;
                // With a have entry its revision is written back read-only. Without one, a
                // branched file was created by Integrate and is removed, while an added file was
                // the user's own and stays on disk.
                if (Have != Me().m_mapHave.end())
                {
                    if (!WriteWorkspace(strRel, strHave, false))
                        continue;
                }
                else if (strAction == "branch")
                    unlink(ClientPath(strRel).c_str());
                // Erased only after the workspace is restored; if the write fails, the file stays
                // opened. The action was copied above because the message still needs it.
                Me().m_mapOpened.erase(It);
                TouchMe();
                Info(DepotName(strRel) + "#" + std::to_string(Have != Me().m_mapHave.end() ? Have->second : 0) +
                     " - was " + strAction + ", reverted");
            }
            // With -a it is normal that nothing qualifies, so there is no warning then.
            if (!bAny && !bUnchanged)
                Report(ESeverity_Warn, "file(s) not opened on this client.");
        }

        // Lets the user object merge through four temporary files and reads back the result. True
        // only if the callback reported no error and the result could be read; a_bReported tells
        // the caller that a message has been given.
        bool CRun::MergeFiles(std::string const & a_strRel, std::string const & a_strBase,
                              std::string const & a_strTheirs, std::string const & a_strYours,
                              std::string & a_strResult, bool & a_bReported)
        {
            // Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole path is the
            // name. "src/a.c" gives "a.c".
            std::string strName = a_strRel.substr(a_strRel.find_last_of('/') + 1);
            // The client name and the process number keep the files of different clients and
            // processes apart, and the original ending stays part of the name.
            std::string strStem =
                m_Ctx.m_strStore + "/tmp/" + m_Ctx.m_strClient + "-" + std::to_string(getpid()) + "-" + strName;
            std::string astrFiles[4] = {strStem + ".base", strStem + ".theirs", strStem + ".yours",
                                        strStem + ".result"};
            // The result file starts as a copy of yours, so a merge callback that succeeds without
            // writing keeps the workspace's side.
            bool        bWritten     = WriteWhole(astrFiles[0], a_strBase) && WriteWhole(astrFiles[1], a_strTheirs) &&
                            WriteWhole(astrFiles[2], a_strYours) && WriteWhole(astrFiles[3], a_strYours);
            bool bMerged = false;
            if (!bWritten)
            {
                Report(ESeverity_Failed, "cannot write the merge files of " + DepotName(a_strRel));
                a_bReported = true;
            }
            else
            {
                Error Result;
                m_Ctx.m_pUser->Merge(astrFiles[0], astrFiles[1], astrFiles[2], astrFiles[3], &Result);
                if (Result.Test())
                {
                    Report(Result.GetSeverity(), Result.GetText());
                    a_bReported = true;
                }
                else if (ReadWhole(astrFiles[3], a_strResult))
                    bMerged = true;
            }
            // Removed whatever the outcome, also when just some of them could be written. The
            // result has been read into memory before.
            for (auto const & strFile : astrFiles)
                unlink(strFile.c_str());
            return bMerged;
        }

        // Resolves one file: 'm' merge automatically (the merge callback
        // when both sides changed), 'y' keep yours, 't' take theirs, 0 ask
        // through the prompts.
        bool CRun::ResolveOne(std::string const & a_strRel, SOpenRec & a_Open, char a_cMode)
        {
            std::string strBase, strTheirs, strYours;
            if (!ReadRevision(a_strRel, a_Open.m_iBase, strBase) ||
                !ReadRevision(a_strRel, a_Open.m_iResolveFrom, strTheirs))
            {
                Report(ESeverity_Failed, "store damaged: " + RevisionPath(a_strRel, a_Open.m_iResolveFrom));
                return false;
            }
            ReadWhole(ClientPath(a_strRel), strYours);
            std::string strName = ClientPath(a_strRel) + " - merging " + DepotName(a_strRel) + "#" +
                                  std::to_string(a_Open.m_iResolveFrom);
            Info(strName);
            std::string strResult;
            bool        bHaveResult = false;
            bool        bReported   = false;
            char        cDecision   = 0;
            // Yours and theirs are decided without looking at the contents.
            if (a_cMode == 'y' || a_cMode == 't')
                cDecision = a_cMode;
            else if (a_cMode == 'm')
            {
                // If yours is still the base, just the depot changed: take theirs. If theirs is
                // the base, or both made the same change, keep yours. With base "x", yours "x" and
                // theirs "y" the result is "y"; with yours "z" as well, the merge callback has to
                // decide.
                if (strYours == strBase)
                    cDecision = 't';
                else if (strTheirs == strBase || strTheirs == strYours)
                    cDecision = 'y';
                else if (MergeFiles(a_strRel, strBase, strTheirs, strYours, strResult, bReported))
                    cDecision = 'a';
            }
            else
            {
                // At most a few rounds of questions: an answer that never
                // settles the file skips it.
                for (int iRound = 0; iRound < 8 && !cDecision; ++iRound)
                {
                    std::string strAnswer;
                    Error       Result;
                    m_Ctx.m_pUser->Prompt("Accept(a) Edit(e) Diff(d) Merge (m) Skip(s) Help(?) [am]: ", strAnswer,
                                          false, &Result);
                    // An empty answer means skip, so a user object that does not answer ends the
                    // questions in the first round.
                    char cAnswer = strAnswer.empty() ? 's' : strAnswer[0];
                    if (cAnswer == 'm')
                        bHaveResult = MergeFiles(a_strRel, strBase, strTheirs, strYours, strResult, bReported);
                    else if (cAnswer == 'a')
                    {
                        // Accept takes the merged text if an "m" in an earlier round produced one.
                        // Otherwise it settles the file when one side is unchanged; if both
                        // changed, nothing is decided and the question comes again.
                        if (bHaveResult)
                            cDecision = 'a';
                        else if (strYours == strBase)
                            cDecision = 't';
                        else if (strTheirs == strBase)
                            cDecision = 'y';
                    }
                    else if (cAnswer == 'y')
                        cDecision = 'y';
                    else if (cAnswer == 't')
                    {
                        // Taking theirs discards the user's changes, so it needs a second answer
                        // beginning with y. Another answer leads back to the first question.
                        m_Ctx.m_pUser->Prompt("This overrides your changes: confirm accept (y/n)? ", strAnswer, false,
                                              &Result);
                        if (!strAnswer.empty() && strAnswer[0] == 'y')
                            cDecision = 't';
                    }
                    else if (cAnswer == 's')
                        break;
                }
            }
            if (!cDecision)
            {
                // A failed merge has already said why.
                if (!bReported)
                    Info(ClientPath(a_strRel) + " - resolve skipped.");
                return false;
            }
            // The workspace is written before the record is changed, so after a failed write the
            // file is still waiting to be resolved. Keeping yours needs no write.
            if (cDecision == 't' && !WriteWorkspace(a_strRel, strTheirs, true))
                return false;
            if (cDecision == 'a' && !WriteWorkspace(a_strRel, strResult, true))
                return false;
            // The merged revision becomes the new base. With base 2 and revision 5 to resolve, the
            // record ends with base 5 and nothing to resolve, which lets Submit pass as long as
            // the head is still 5.
            a_Open.m_iBase        = a_Open.m_iResolveFrom;
            a_Open.m_iResolveFrom = 0;
            a_Open.m_bResolved    = true;
            TouchMe();
            char const * pcHow = cDecision == 'y' ? "ignored" : cDecision == 't' ? "copy from" : "merge from";
            Info(ClientPath(a_strRel) + " - " + pcHow + " " + DepotName(a_strRel));
            return true;
        }

        // Resolves the client's opened files that wait for it, with one mode for the run. If
        // several mode options are given, the last one counts; with none, the prompts decide.
        void CRun::Resolve()
        {
            char   cMode = 0;
            size_t i     = 0;
            while (i < m_Args.size() && !m_Args[i].empty() && m_Args[i][0] == '-')
            {
                if (m_Args[i] == "-am")
                    cMode = 'm';
                else if (m_Args[i] == "-ay")
                    cMode = 'y';
                else if (m_Args[i] == "-at")
                    cMode = 't';
                else
                {
                    Report(ESeverity_Failed, "Invalid option: " + m_Args[i] + ".");
                    return;
                }
                ++i;
            }
            std::set<std::string> setWanted;
            for (; i < m_Args.size(); ++i)
            {
                std::string strRel;
                // A bad path ends the command before the first file is touched. Going on could
                // leave the set empty, which below means "no restriction".
                if (!ToDepotPath(m_Args[i], strRel))
                    return;
                setWanted.insert(strRel);
            }
            bool bAny = false;
            // ResolveOne changes the records in place and neither adds nor removes entries, so the
            // loop over the map stays valid.
            for (auto & Open : Me().m_mapOpened)
            {
                if (Open.second.m_iResolveFrom == 0 || (!setWanted.empty() && !setWanted.count(Open.first)))
                    continue;
                if (!Alive())
                    return;
                bAny = true;
                // The result is not needed: a skipped or failed file has given its message and
                // keeps its resolve revision, and the loop goes on with the next one.
                ResolveOne(Open.first, Open.second, cMode);
            }
            if (!bAny)
                Report(ESeverity_Warn, "No file(s) to resolve.");
        }

        // Brings one path to a revision, -1 for the head. a_bNamed is set when the user named the
        // file; a sync of the whole depot stays quiet about files that need nothing. False if the
        // path is unknown or a file operation failed.
        bool CRun::SyncOne(std::string const & a_strRel, int a_iRev, bool a_bForce, bool a_bNamed)
        {
            SDepotFile const * pHead = HeadOf(a_strRel);
            if (!pHead)
            {
                if (a_bNamed)
                    Report(ESeverity_Warn, DepotName(a_strRel) + " - no such file(s).");
                return false;
            }
            // A revision above the head is cut down to it: #9 with head 4 gives 4. This lets a
            // single revision number serve a sync over files with shorter histories.
            int iRev = a_iRev < 0 ? pHead->m_iHead : std::min(a_iRev, pHead->m_iHead);
            // A revision without bytes is a deleting one (or none: #0).
            bool bGone = iRev == 0 || !FileExists(RevisionPath(a_strRel, iRev));
            auto Have  = Me().m_mapHave.find(a_strRel);
            int  iHave = Have == Me().m_mapHave.end() ? 0 : Have->second;
            auto Open  = Me().m_mapOpened.find(a_strRel);
            if (Open != Me().m_mapOpened.end())
            {
                // An opened file is not overwritten. If the wanted revision differs from its base,
                // it is only noted for resolving: with base 2 and head 5, the resolve revision and
                // the have revision become 5 and the workspace file stays. A deleted revision is
                // not noted.
                if (iRev != Open->second.m_iBase && !bGone)
                {
                    Open->second.m_iResolveFrom = iRev;
                    Open->second.m_bResolved    = false;
                    // The have entry moves on although the workspace still holds the old work. A
                    // later Revert therefore restores this newer revision.
                    Me().m_mapHave[a_strRel]    = iRev;
                    TouchMe();
                    Info(DepotName(a_strRel) + "#" + std::to_string(iRev) + " - is opened for " +
                         Open->second.m_strAction + " - must resolve before submitting");
                }
                else if (a_bNamed)
                    Info(DepotName(a_strRel) + " - is opened and not being changed");
                return true;
            }
            // -f passes this test, so a file with the right have revision is written again, for
            // instance after it was removed or changed outside.
            if (iRev == iHave && !a_bForce && (iHave != 0 || bGone))
            {
                if (a_bNamed)
                    Info(DepotName(a_strRel) + "#" + std::to_string(iRev) + " - file(s) up-to-date.");
                return true;
            }
            if (bGone)
            {
                // The client does not have the file and the wanted revision does not exist as
                // bytes, so there is nothing to remove.
                if (iHave == 0 && !a_bForce)
                    return true;
                unlink(ClientPath(a_strRel).c_str());
                Me().m_mapHave.erase(a_strRel);
                TouchMe();
                Info(DepotName(a_strRel) + "#" + std::to_string(iRev) + " - deleted as " + ClientPath(a_strRel));
                return true;
            }
            std::string strData;
            if (!ReadRevision(a_strRel, iRev, strData))
            {
                Report(ESeverity_Failed, "store damaged: " + RevisionPath(a_strRel, iRev));
                return false;
            }
            if (!WriteWorkspace(a_strRel, strData, false))
                return false;
            // Recorded after the file is written, so a failed write does not leave the client with
            // a revision it does not hold.
            Me().m_mapHave[a_strRel] = iRev;
            TouchMe();
            Info(DepotName(a_strRel) + "#" + std::to_string(iRev) + (iHave ? " - updating " : " - added as ") +
                 ClientPath(a_strRel));
            return true;
        }

        // Syncs one named file, or the files of the whole depot when no name is given. The
        // revision follows the last # and defaults to the head.
        void CRun::Sync()
        {
            bool   bForce = false;
            size_t i      = 0;
            if (i < m_Args.size() && m_Args[i] == "-f")
            {
                bForce = true;
                ++i;
            }
            if (i + 1 < m_Args.size())
            {
                Report(ESeverity_Failed, "Usage: sync [-f] [file][#rev]");
                return;
            }
            std::string strFile = i < m_Args.size() ? m_Args[i] : std::string();
            int         iRev    = -1;
            // The last # separates the revision, so a name may hold others: "a#b.c#3" is file
            // "a#b.c" at revision 3. A # in a name without a revision has to be followed by
            // "#head" or a number.
            size_t      uHash   = strFile.find_last_of('#');
            if (uHash != std::string::npos)
            {
                std::string strRev = strFile.substr(uHash + 1);
                if (strRev == "head")
                    iRev = -1;
                else if (!ParseInt(strRev, iRev, 0))
                {
                    Report(ESeverity_Failed, "Invalid revision '" + strRev + "'.");
                    return;
                }
                // An argument of just "#3" leaves an empty name here and so applies to the whole
                // depot. "#0" in the same way removes the client's unopened files from the
                // workspace.
                strFile.resize(uHash);
            }
            if (!strFile.empty())
            {
                std::string strRel;
                if (ToDepotPath(strFile, strRel))
                    SyncOne(strRel, iRev, bForce, true);
                return;
            }
            bool bAny = false;
            // SyncOne changes the client's table and the workspace, not m_mapFiles, so the loop
            // over it stays valid.
            for (auto const & File : m_pData->m_mapFiles)
            {
                if (!Alive())
                    return;
                bAny = true;
                SyncOne(File.first, iRev, bForce, false);
            }
            if (!bAny)
                Report(ESeverity_Warn, "File(s) up-to-date.");
        }

        // Moves opened files to another change, or to the default change without -c. Action, type
        // and revisions of the record stay as they are, and so does the workspace.
        void CRun::Reopen()
        {
            int    iChange = -1;
            size_t i       = 0;
            if (i < m_Args.size() && m_Args[i] == "-c" && !ParseChangeOption(i, iChange))
                return;
            if (!CheckChangeOpen(iChange))
                return;
            for (; i < m_Args.size(); ++i)
            {
                std::string strRel;
                if (!ToDepotPath(m_Args[i], strRel))
                    continue;
                auto It = Me().m_mapOpened.find(strRel);
                if (It == Me().m_mapOpened.end())
                {
                    Report(ESeverity_Warn, m_Args[i] + " - file(s) not opened on this client.");
                    continue;
                }
                It->second.m_iChange = iChange;
                TouchMe();
                Info(DepotName(strRel) + " - reopened; change " +
                     (iChange == -1 ? std::string("default") : std::to_string(iChange)));
            }
        }

        // The word "default" is what ChangeWord turns back into -1, so this output can be given to
        // -c again.
        std::string ChangeText(int a_iChange)
        {
            return a_iChange == -1 ? std::string("default") : std::to_string(a_iChange);
        }

        // Sends one tagged record per named file, put together from the head, this client's tables
        // and the openings of the other clients. A variable is left out where it does not apply,
        // so a reader has to test for its presence.
        void CRun::Fstat()
        {
            size_t i = 0;
            // Options are skipped without being looked at; the record has the same variables with
            // or without them.
            while (i < m_Args.size() && !m_Args[i].empty() && m_Args[i][0] == '-')
                ++i;
            if (i >= m_Args.size())
            {
                Report(ESeverity_Failed, "Usage: fstat [-Opr] file");
                return;
            }
            for (; i < m_Args.size(); ++i)
            {
                std::string strRel;
                if (!ToDepotPath(m_Args[i], strRel))
                    continue;
                SDepotFile const * pHead = HeadOf(strRel);
                auto               Open  = Me().m_mapOpened.find(strRel);
                // A file opened for add has no head yet but still gets a record, without the head
                // variables.
                if (!pHead && Open == Me().m_mapOpened.end())
                {
                    Report(ESeverity_Warn, m_Args[i] + " - no such file(s).");
                    continue;
                }
                StrDict Dict;
                Dict.SetVar("depotFile", DepotName(strRel));
                Dict.SetVar("clientFile", ClientPath(strRel));
                Dict.SetVar("path", ClientPath(strRel));
                if (pHead)
                {
                    Dict.SetVar("headAction", pHead->m_strAction);
                    Dict.SetVar("headType", pHead->m_strType);
                    Dict.SetVar("headTime", std::to_string(pHead->m_uTime));
                    Dict.SetVar("headRev", std::to_string(pHead->m_iHead));
                    Dict.SetVar("headChange", std::to_string(pHead->m_iChange));
                }
                auto Have = Me().m_mapHave.find(strRel);
                if (Have != Me().m_mapHave.end())
                    Dict.SetVar("haveRev", std::to_string(Have->second));
                if (Open != Me().m_mapOpened.end())
                {
                    Dict.SetVar("action", Open->second.m_strAction);
                    Dict.SetVar("change", ChangeText(Open->second.m_iChange));
                    Dict.SetVar("type", Open->second.m_strType);
                    Dict.SetVar("actionOwner", m_Ctx.m_strUser);
                    if (Open->second.m_bLocked)
                        Dict.SetVar("ourLock", "");
                    // The two states exclude each other: a file waiting for a resolve is
                    // "unresolved", even if an earlier resolve was done, because SyncOne clears
                    // the resolved mark.
                    if (Open->second.m_iResolveFrom)
                    {
                        Dict.SetVar("unresolved", "");
                        // Both names are the same depot path, because a pending resolve comes from
                        // a sync of the file itself and not from another path.
                        Dict.SetVar("resolveBaseFile0", DepotName(strRel));
                        Dict.SetVar("resolveFromFile0", DepotName(strRel));
                    }
                    else if (Open->second.m_bResolved)
                        Dict.SetVar("resolved", "");
                }
                int  iOthers    = 0;
                bool bOtherLock = false;
                for (auto const & Client : m_pData->m_mapClients)
                {
                    if (Client.first == m_Ctx.m_strClient)
                        continue;
                    auto Other = Client.second.m_mapOpened.find(strRel);
                    if (Other == Client.second.m_mapOpened.end())
                        continue;
                    // The other clients are numbered from 0 in the order of their names. Two of
                    // them give otherOpen0 and otherOpen1, and otherOpen without a number then
                    // holds the count, 2.
                    Dict.SetVar("otherOpen" + std::to_string(iOthers), Client.second.m_strUser + "@" + Client.first);
                    Dict.SetVar("otherAction" + std::to_string(iOthers), Other->second.m_strAction);
                    if (Other->second.m_bLocked)
                    {
                        Dict.SetVar("otherLock" + std::to_string(iOthers),
                                    Client.second.m_strUser + "@" + Client.first);
                        bOtherLock = true;
                    }
                    ++iOthers;
                }
                if (iOthers)
                    Dict.SetVar("otherOpen", std::to_string(iOthers));
                if (bOtherLock)
                    Dict.SetVar("otherLock", "1");
                m_Ctx.m_pUser->OutputStat(&Dict);
            }
        }

        // The change form: "Key:\tvalue" lines, a key alone on its line
        // followed by tab-indented lines for long values.
        void CRun::Change()
        {
            // Deleting a change. CheckChangeOpen lets through only pending changes of this client,
            // so a submitted one remains in the history.
            if (!m_Args.empty() && m_Args[0] == "-d")
            {
                int iChange = 0;
                if (m_Args.size() != 2 || !ParseInt(m_Args[1], iChange, 1))
                {
                    Report(ESeverity_Failed, "Usage: change -d changelist#");
                    return;
                }
                if (!CheckChangeOpen(iChange))
                    return;
                int iFiles = 0;
                // Files are counted over the tables of the clients in the store. Deleting a change
                // that still has files would leave their records with a number the change table
                // does not know.
                for (auto const & Client : m_pData->m_mapClients)
                    for (auto const & Open : Client.second.m_mapOpened)
                        iFiles += Open.second.m_iChange == iChange;
                if (iFiles)
                {
                    Report(ESeverity_Failed, "Change " + std::to_string(iChange) + " has " + std::to_string(iFiles) +
                                                 " open file(s) associated with it and can't be deleted.");
                    return;
                }
                m_pData->m_mapChanges.erase(iChange);
                m_bChangesDirty = true;
                Info("Change " + std::to_string(iChange) + " deleted.");
                return;
            }
            if (!m_Args.empty())
            {
                Report(ESeverity_Failed, "Usage: change [-d changelist#]");
                return;
            }
            std::string strForm = "Change:\tnew\n\nClient:\t" + m_Ctx.m_strClient + "\n\nUser:\t" + m_Ctx.m_strUser +
                                  "\n\nStatus:\tnew\n\nDescription:\n\t<enter description here>\n";
            // The client name and the process number keep forms of different clients and processes
            // apart.
            std::string strFile =
                m_Ctx.m_strStore + "/tmp/" + m_Ctx.m_strClient + "-" + std::to_string(getpid()) + ".change";
            if (!WriteWhole(strFile, strForm))
            {
                Report(ESeverity_Failed, "cannot write the change form.");
                return;
            }
            Error Result;
            m_Ctx.m_pUser->Edit(strFile, &Result);
            std::string strEdited;
            // Read and removed before the result of the edit is checked, so the temporary form is
            // gone on each way out from here.
            bool        bRead = ReadWhole(strFile, strEdited);
            unlink(strFile.c_str());
            if (Result.Test())
            {
                Report(Result.GetSeverity(), Result.GetText());
                return;
            }
            if (!bRead)
            {
                Report(ESeverity_Failed, "cannot read the change form.");
                return;
            }
            // Read the description: the tab-indented lines after "Description:".
            std::string strDesc;
            bool        bInDesc = false, bFirst = true;
            size_t      uStart = 0;
            while (uStart <= strEdited.size())
            {
                size_t      uEnd = strEdited.find('\n', uStart);
                std::string strLine =
                    strEdited.substr(uStart, uEnd == std::string::npos ? std::string::npos : uEnd - uStart);
                // An editor may have saved the form with CR LF line ends; the carriage return must
                // not become part of the description.
                if (!strLine.empty() && strLine.back() == '\r')
                    strLine.pop_back();
                if (strLine.compare(0, 12, "Description:") == 0)
                    bInDesc = true;
                else if (bInDesc && !strLine.empty() && strLine[0] == '\t')
                {
                    // Drops the indenting tab and joins the lines with line feeds but without one
                    // at the end. Two lines "fix" and "more" become "fix", line feed, "more".
                    strDesc += (bFirst ? "" : "\n") + strLine.substr(1);
                    bFirst = false;
                }
                else if (bInDesc && !strLine.empty())
                    bInDesc = false;
                if (uEnd == std::string::npos)
                    break;
                uStart = uEnd + 1;
            }
            // A form left as it was written still holds the placeholder and is refused. A user
            // object that keeps the default Edit therefore gets this error.
            if (strDesc.empty() || strDesc == "<enter description here>")
            {
                Report(ESeverity_Failed, "Error in change form.\nMissing required field 'Description'.");
                return;
            }
            // The number is taken after the checks, so a refused form uses none up. With the next
            // number at 7 the new change is 7 and the table then says 8.
            int        iNumber = m_pData->m_iNextChange++;
            SChangeRec Rec;
            Rec.m_strUser                  = m_Ctx.m_strUser;
            Rec.m_strClient                = m_Ctx.m_strClient;
            Rec.m_uTime                    = NowSeconds();
            Rec.m_strDesc                  = strDesc + "\n";
            m_pData->m_mapChanges[iNumber] = Rec;
            m_bChangesDirty                = true;
            Info("Change " + std::to_string(iNumber) + " created.");
        }

        // Turns the files of one change into new depot revisions. It works in two passes: the
        // first checks each file without writing, the second stores the revisions and updates the
        // tables. The change is marked as submitted at the end.
        void CRun::Submit()
        {
            bool   bReopen = false;
            int    iChange = -1;
            size_t i       = 0;
            while (i < m_Args.size())
            {
                if (m_Args[i] == "-r")
                    ++i;
                else if (m_Args[i] == "-c")
                {
                    if (!ParseChangeOption(i, iChange))
                        return;
                    // Inside this method -1 means that no -c was given, so the word "default" is
                    // refused as an explicit value.
                    if (iChange == -1)
                    {
                        Report(ESeverity_Failed, "Invalid changelist number 'default'.");
                        return;
                    }
                    // Skips the line at the end of the loop, which is meant for -r alone and would
                    // otherwise turn on reopening.
                    continue;
                }
                else
                {
                    Report(ESeverity_Failed, "Usage: submit [-r] [-c changelist#]");
                    return;
                }
                bReopen = true;
            }
            if (!CheckChangeOpen(iChange))
                return;
            // The names are copied because the second pass removes or replaces entries in the map
            // of opened files.
            std::vector<std::string> arrFiles;
            for (auto const & Open : Me().m_mapOpened)
                if (Open.second.m_iChange == iChange)
                    arrFiles.push_back(Open.first);
            if (arrFiles.empty())
            {
                Report(ESeverity_Failed, "No files to submit.");
                return;
            }
            // One file that fails here stops the command before anything is stored or a change
            // number is used.
            for (auto const & strRel : arrFiles)
            {
                SOpenRec const &   Open  = Me().m_mapOpened[strRel];
                SDepotFile const * pHead = HeadOf(strRel);
                if (Open.m_iResolveFrom)
                {
                    Report(ESeverity_Failed, "Merges still pending -- use 'resolve' to merge files.");
                    return;
                }
                // Somebody else's newer revision must be synced and resolved first. With base 2
                // and head 3 the submit is refused; with both at 3 the new revision is 4. A path
                // new to the depot has no head to compare.
                if (pHead && pHead->m_iHead != Open.m_iBase)
                {
                    Report(ESeverity_Failed, DepotName(strRel) + " - must sync/resolve #" +
                                                 std::to_string(pHead->m_iHead) + " before submitting.");
                    return;
                }
                if (Open.m_strAction != "delete" && !FileExists(ClientPath(strRel)))
                {
                    Report(ESeverity_Failed, ClientPath(strRel) + " - file(s) not found; submit failed.");
                    return;
                }
            }
            int iNumber = iChange;
            // The default change gets a number and a record now. It is created as pending, and the
            // steps at the end mark it as submitted.
            if (iNumber == -1)
            {
                iNumber = m_pData->m_iNextChange++;
                SChangeRec Rec;
                Rec.m_strUser                  = m_Ctx.m_strUser;
                Rec.m_strClient                = m_Ctx.m_strClient;
                m_pData->m_mapChanges[iNumber] = Rec;
            }
            std::uint32_t uNow = NowSeconds();
            for (auto const & strRel : arrFiles)
            {
                // A cancel between two files sets m_bFailed. The tables on disk then keep the old
                // heads and openings, although bytes of some new revisions may already lie in the
                // depot folder.
                if (!Alive())
                    return;
                // A copy, because the entry is replaced or erased below while its action and type
                // are still needed.
                SOpenRec    Open = Me().m_mapOpened[strRel];
                SDepotFile  File = HeadOf(strRel) ? *HeadOf(strRel) : SDepotFile();
                int         iNew = File.m_iHead + 1;
                std::string strData;
                if (Open.m_strAction != "delete")
                {
                    // The bytes are stored before the head is raised, so the table does not name a
                    // revision without content. A deletion stores no bytes, which is how SyncOne
                    // recognises it.
                    if (!ReadWhole(ClientPath(strRel), strData) || !WriteWhole(RevisionPath(strRel, iNew), strData))
                    {
                        Report(ESeverity_Failed, DepotName(strRel) + " - cannot store the revision; submit failed.");
                        // Makes Execute drop the changes made so far, so the files before this one
                        // are not submitted on their own.
                        m_bFailed = true;
                        return;
                    }
                }
                File.m_iHead                = iNew;
                File.m_strAction            = Open.m_strAction;
                File.m_strType              = Open.m_strType;
                File.m_uTime                = uNow;
                File.m_iChange              = iNumber;
                m_pData->m_mapFiles[strRel] = File;
                if (Open.m_strAction == "delete")
                    Me().m_mapHave.erase(strRel);
                else
                    Me().m_mapHave[strRel] = iNew;
                // With -r the file is opened again for edit with the new revision as base. It
                // lands in the default change, since the submitted one is closed, and stays
                // writable; a deleted file has nothing to reopen.
                if (bReopen && Open.m_strAction != "delete")
                {
                    SOpenRec Again;
                    Again.m_strAction        = "edit";
                    Again.m_strType          = Open.m_strType;
                    Again.m_iBase            = iNew;
                    Me().m_mapOpened[strRel] = Again;
                }
                else
                {
                    Me().m_mapOpened.erase(strRel);
                    // No longer opened, so the workspace file becomes read-only again like a
                    // synced one.
                    if (Open.m_strAction != "delete")
                        chmod(ClientPath(strRel).c_str(), 0444);
                }
                Info(DepotName(strRel) + "#" + std::to_string(iNew) + " - " + Open.m_strAction);
            }
            SChangeRec & Rec = m_pData->m_mapChanges[iNumber];
            Rec.m_bSubmitted = true;
            // The same time goes into the change and its files, taken once before the loop.
            Rec.m_uTime      = uNow;
            m_bFilesDirty    = true;
            m_bChangesDirty  = true;
            TouchMe();
            Info("Change " + std::to_string(iNumber) + " submitted.");
        }

        // Lists changes as tagged records, newest first, filtered by user, client and status and
        // limited by -m.
        void CRun::Changes()
        {
            std::string strUser, strClient;
            // -1 means not given for both. A limit of 0 is a real value and shows nothing.
            int         iMax = -1, iStatus = -1;
            bool        bLong = false;
            for (size_t i = 0; i < m_Args.size(); ++i)
            {
                std::string const & strArg = m_Args[i];
                // The presence of a value is checked once here, so the ++i in the branches below
                // stays within the arguments.
                bool                bValue = strArg == "-u" || strArg == "-c" || strArg == "-m" || strArg == "-s";
                if (bValue && i + 1 >= m_Args.size())
                {
                    Report(ESeverity_Failed, "Missing value for " + strArg + ".");
                    return;
                }
                if (strArg == "-u")
                    strUser = m_Args[++i];
                else if (strArg == "-c")
                    strClient = m_Args[++i];
                else if (strArg == "-m")
                {
                    if (!ParseInt(m_Args[++i], iMax, 0))
                    {
                        Report(ESeverity_Failed, "Invalid maximum '" + m_Args[i] + "'.");
                        return;
                    }
                }
                else if (strArg == "-s")
                {
                    std::string const & strStatus = m_Args[++i];
                    if (strStatus == "pending")
                        iStatus = 0;
                    else if (strStatus == "submitted")
                        iStatus = 1;
                    else
                    {
                        Report(ESeverity_Failed, "Invalid changelist status '" + strStatus + "'.");
                        return;
                    }
                }
                else if (strArg == "-l")
                    bLong = true;
                else
                {
                    Report(ESeverity_Failed, "Invalid option: " + strArg + ".");
                    return;
                }
            }
            int iShown = 0;
            // Change numbers grow over time, so walking the ordered map backwards gives the newest
            // first and lets the limit stop early.
            for (auto It = m_pData->m_mapChanges.rbegin(); It != m_pData->m_mapChanges.rend(); ++It)
            {
                if (iMax >= 0 && iShown >= iMax)
                    break;
                SChangeRec const & Rec = It->second;
                // An empty filter text and a negative status let everything through. Changes
                // filtered out here do not count towards the limit.
                if ((!strUser.empty() && Rec.m_strUser != strUser) ||
                    (!strClient.empty() && Rec.m_strClient != strClient) ||
                    (iStatus >= 0 && Rec.m_bSubmitted != (iStatus == 1)))
                    continue;
                StrDict Dict;
                Dict.SetVar("change", std::to_string(It->first));
                Dict.SetVar("time", std::to_string(Rec.m_uTime));
                Dict.SetVar("user", Rec.m_strUser);
                Dict.SetVar("client", Rec.m_strClient);
                Dict.SetVar("status", Rec.m_bSubmitted ? "submitted" : "pending");
                // Without -l the description is cut to 31 characters; one of 40 loses its last 9
                // and a shorter one is sent whole. The cut counts bytes, not letters.
                Dict.SetVar("desc", bLong ? Rec.m_strDesc : Rec.m_strDesc.substr(0, 31));
                m_Ctx.m_pUser->OutputStat(&Dict);
                ++iShown;
            }
        }

        // Lists opened files as tagged records: this client's, or with -a those of the clients in
        // the store, optionally limited to one change and one path. Finding none gives a warning.
        void CRun::Opened()
        {
            bool        bAll = false, bByChange = false;
            int         iChange = -1;
            std::string strRel;
            size_t      i = 0;
            // Options and the file may come in any order. A second file name falls through to the
            // usage error, since strRel is already set.
            while (i < m_Args.size())
            {
                if (m_Args[i] == "-a")
                {
                    bAll = true;
                    ++i;
                }
                else if (m_Args[i] == "-c")
                {
                    if (!ParseChangeOption(i, iChange))
                        return;
                    bByChange = true;
                }
                else if (strRel.empty() && m_Args[i][0] != '-')
                {
                    if (!ToDepotPath(m_Args[i], strRel))
                        return;
                    ++i;
                }
                else
                {
                    Report(ESeverity_Failed, "Usage: opened [-a] [-c changelist#] [file]");
                    return;
                }
            }
            bool bAny = false;
            for (auto const & Client : m_pData->m_mapClients)
            {
                if (!bAll && Client.first != m_Ctx.m_strClient)
                    continue;
                for (auto const & Open : Client.second.m_mapOpened)
                {
                    if ((!strRel.empty() && Open.first != strRel) || (bByChange && Open.second.m_iChange != iChange))
                        continue;
                    auto    Have = Client.second.m_mapHave.find(Open.first);
                    StrDict Dict;
                    Dict.SetVar("depotFile", DepotName(Open.first));
                    // The workspace root is known just for the running client, so for others a
                    // local path cannot be given.
                    if (Client.first == m_Ctx.m_strClient)
                        Dict.SetVar("clientFile", ClientPath(Open.first));
                    // The have revision if there is one. Otherwise the file is new to the client
                    // and shows the number it would get: base 0 gives 1.
                    Dict.SetVar("rev", std::to_string(Have == Client.second.m_mapHave.end() ? Open.second.m_iBase + 1
                                                                                            : Have->second));
                    Dict.SetVar("action", Open.second.m_strAction);
                    Dict.SetVar("change", ChangeText(Open.second.m_iChange));
                    Dict.SetVar("type", Open.second.m_strType);
                    Dict.SetVar("user", Client.second.m_strUser);
                    Dict.SetVar("client", Client.first);
                    m_Ctx.m_pUser->OutputStat(&Dict);
                    bAny = true;
                }
            }
            if (!bAny)
                Report(ESeverity_Warn, "File(s) not opened on this client.");
        }

        // Answers from the context alone, without looking at the tables.
        void CRun::InfoCommand()
        {
            StrDict Dict;
            Dict.SetVar("userName", m_Ctx.m_strUser);
            Dict.SetVar("clientName", m_Ctx.m_strClient);
            if (!m_Ctx.m_strRoot.empty())
                Dict.SetVar("clientRoot", m_Ctx.m_strRoot);
            Dict.SetVar("serverRoot", m_Ctx.m_strStore);
            m_Ctx.m_pUser->OutputStat(&Dict);
        }

        // Answers with a message; no table is changed and no credential is asked for.
        void CRun::Login()
        {
            Info("User " + m_Ctx.m_strUser + " logged in.");
        }

        // The name becomes part of file names below clients/ and tmp/. A slash would lead to
        // another folder and a control character would upset the names, so both are refused, as
        // are a leading dot and more than 255 characters.
        bool ValidClientName(std::string const & a_strName)
        {
            if (a_strName.empty() || a_strName[0] == '.' || a_strName.size() > 255)
                return false;
            for (char c : a_strName)
                if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32)
                    return false;
            return true;
        }

        // Frames a command: check name and client, lock, load, run, then save or drop. The command
        // name and the client are checked before the lock, so a wrong call does not wait for
        // another command.
        void CRun::Execute(std::string const & a_strCommand)
        {
            using FCommand                                             = void (CRun::*)();
            static std::map<std::string, FCommand> const s_mapCommands = {
                {"add", &CRun::Add},       {"edit", &CRun::Edit},
                {"delete", &CRun::Delete}, {"integrate", &CRun::Integrate},
                {"revert", &CRun::Revert}, {"resolve", &CRun::Resolve},
                {"sync", &CRun::Sync},     {"reopen", &CRun::Reopen},
                {"fstat", &CRun::Fstat},   {"change", &CRun::Change},
                {"submit", &CRun::Submit}, {"changes", &CRun::Changes},
                {"opened", &CRun::Opened}, {"info", &CRun::InfoCommand},
                {"login", &CRun::Login}};
            auto It = s_mapCommands.find(a_strCommand);
            if (It == s_mapCommands.end())
            {
                Report(ESeverity_Failed, "Unknown command: " + a_strCommand + ".");
                return;
            }
            if (!ValidClientName(m_Ctx.m_strClient))
            {
                Report(ESeverity_Failed, "Invalid client name '" + m_Ctx.m_strClient + "'.");
                return;
            }
            std::string strLock = m_Ctx.m_strStore + "/lock";
            // O_CLOEXEC keeps the descriptor out of programs started during the command, such as a
            // merge tool. An inherited one would keep the store locked as long as that program
            // runs.
            int         iLock   = open(strLock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
            // Waits until the running command on this store has finished. flock belongs to the
            // opened file, and each command opens its own, so threads of one process exclude each
            // other as well as processes do.
            if (iLock < 0 || flock(iLock, LOCK_EX) != 0)
            {
                if (iLock >= 0)
                    close(iLock);
                Report(ESeverity_Failed, "store cannot be locked: " + strLock);
                return;
            }
            // The cached tables are this command's until it ends.
            std::lock_guard<std::mutex> Guard(StoreCacheMutex());
            // If loading fails, Load or its helpers have reported why, and there is just the lock
            // to give back.
            if (Load())
            {
                SClientTable & Table = Me();
                // A new client, or one now used by another user, has its user name updated. This
                // marks the table, so even a command that just reads may write the client file
                // here.
                if (Table.m_strUser != m_Ctx.m_strUser)
                {
                    Table.m_strUser = m_Ctx.m_strUser;
                    TouchMe();
                }
                (this->*It->second)();
                // A command that stopped half-way leaves the tables on disk as
                // they were, and its changes in memory are dropped.
                if (!m_bFailed)
                    Save();
                else
                    StoreCache().erase(m_Ctx.m_strStore);
            }
            // Given back after Save, so the next command finds complete tables. The cache mutex is
            // released a little later, when Guard goes out of scope.
            flock(iLock, LOCK_UN);
            close(iLock);
        }
    } // namespace

    // Called when a connection opens. The store folder itself must exist and is not created, so a
    // mistyped path is an error rather than a new empty store; the subfolders are made if missing.
    // On false a_strReason holds the text for the user.
    bool PrepareStore(std::string const & a_strStore, std::string & a_strReason)
    {
        struct stat Info;
        if (a_strStore.empty())
        {
            a_strReason = "no store folder given";
            return false;
        }
        if (stat(a_strStore.c_str(), &Info) != 0 || !S_ISDIR(Info.st_mode))
        {
            a_strReason = "no store folder " + a_strStore;
            return false;
        }
        for (char const * pcSub : {"/depot", "/clients", "/tmp"})
        {
            std::string strSub = a_strStore + pcSub;
            // On a store that has been used before, the folders are already there and EEXIST is
            // the normal answer.
            if (mkdir(strSub.c_str(), 0755) != 0 && errno != EEXIST)
            {
                a_strReason = "cannot make " + strSub;
                return false;
            }
        }
        // Commands create the lock file and the table files directly in this folder, so it must be
        // writable even for commands that just read.
        if (access(a_strStore.c_str(), W_OK) != 0)
        {
            a_strReason = "store folder " + a_strStore + " is not writable";
            return false;
        }
        return true;
    }

    void RunCommand(SContext & a_Context, std::string const & a_strCommand)
    {
        // A new CRun for each command, so the dirty marks and m_bFailed start clear. The error
        // count and the worst error go back to the caller through the context.
        CRun Run(a_Context);
        Run.Execute(a_strCommand);
    }
} // namespace perforce::store
