/*
 * Reads a mount list, from an ini file or the built-in text, and mounts the folders and pack files
 * it names into one virtual volume of the framework's file system. Initialize sets the root prefix
 * first, then the root settings are read, since the mounts depend on them, and the file name cache
 * is switched on after the last mount. Later calls make a path absolute, by that prefix or through
 * the cache, and hand the work to CFXVirtualFileSystem. Shutdown clears the state so that
 * Initialize can run again. The physical twin at the end passes its paths on unchanged.
 */
#include "engine/io/physical/ts_virtualfilesystem.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_commandline.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "corekit/ts_rkfile.h"
#include "corekit/ts_rkthread.h"
#include "engine/io/physical/ts_configfile.h"
#include "winframe/ts_physicalfilesystem.h"
#include "winframe/ts_virtualfile.h"
#include "winframe/ts_virtualfilesystem.h"

#include "archivist/ts_node.h"

namespace
{
    char const * const g_pcSource = "engine/io/physical/ts_virtualfilesystem";

    // Lines end with a single line feed; the text has no final one.
    char const g_acDefaultMountList[] = "[Root]\n"
                                        "RootPath=..\n"
                                        "NoWatch=true\n"
                                        "NoPacked=false\n"
                                        "NoPhysical=true\n"
                                        "\n"
                                        "[Bin]\n"
                                        "scripts\n"
                                        "\n"
                                        "[Physical]\n"
                                        "ini=data/ini\n"
                                        "statistics=data/statistics\n"
                                        "appdata=$(localappdata)/Kalder\n"
                                        "snapshots=$(localappdata)/Kalder/ScreenShots\n"
                                        "save=$(savedgames)/Kalder/SaveGames\n"
                                        "data/extern/videos\n"
                                        "\n"
                                        "[Packed]\n"
                                        "data/raw/_intern\n"
                                        "data/raw/animations\n"
                                        "data/raw/brushpresets\n"
                                        "data/raw/effects\n"
                                        "data/raw/panelkit\n"
                                        "data/raw/images\n"
                                        "data/raw/infos\n"
                                        "data/raw/library\n"
                                        "data/raw/logicaleditor\n"
                                        "data/raw/meshes\n"
                                        "data/raw/quests\n"
                                        "data/raw/sounds\n"
                                        "data/raw/speech_*\n"
                                        "data/raw/speedtrees\n"
                                        "data/raw/strings\n"
                                        "data/common/brushes\n"
                                        "data/common/effects\n"
                                        "data/common/panelkit\n"
                                        "data/common/library\n"
                                        "data/common/materials\n"
                                        "data/common/meshes\n"
                                        "data/common/physics\n"
                                        "data/common/projects\n"
                                        "data/common/templates\n"
                                        "data/common/workspace\n"
                                        "data/compiled/animations\n"
                                        "data/compiled/effects\n"
                                        "data/compiled/images\n"
                                        "data/compiled/library\n"
                                        "data/compiled/materials\n"
                                        "data/compiled/navigation\n"
                                        "data/compiled/sounds\n"
                                        "data/compiled/speech_*\n"
                                        "data/compiled/speedtrees\n"
                                        "data/compiled/strings";

    // The path macros; each index is the special folder's number.
    char const * const g_arrMacros[] = {"$(user)",         "$(mydocuments)", "$(appdata)",
                                        "$(localappdata)", "$(savedgames)",  "$(system)"};

    // The engine's debug trace: to the debugger output, which is off unless
    // asked for.
    void Trace(char const * a_pcFormat, ...) __attribute__((format(printf, 1, 2)));
    // Text beyond 2047 characters is cut by vsnprintf, which still terminates it. The line feed is
    // sent on its own, so a cut line ends properly too.
    void Trace(char const * a_pcFormat, ...)
    {
        char    acText[2048];
        va_list Arguments;
        va_start(Arguments, a_pcFormat);
        std::vsnprintf(acText, sizeof(acText), a_pcFormat, Arguments);
        va_end(Arguments);
        g_OutputDebugString(acText);
        g_OutputDebugString("\n");
    }

    // The path's components with "." and ".." folded, without separators.
    // A ".." with nothing left to climb out of is dropped (a_bRefuseAbove
    // false) or makes the result false.
    bool FoldComponents(bCString const & a_strPath, std::vector<std::string> & a_arrParts, bool a_bRefuseAbove)
    {
        std::string const strPath(a_strPath.GetText(), static_cast<std::size_t>(a_strPath.GetLength()));
        std::size_t       uPos = 0;
        // The "<=" gives the text after the last separator its turn, even when it is empty; uNext
        // + 1 then lies past the size and ends the loop. For "a//b/../c" the parts are "a", "",
        // "b", "..", "c", which leaves "a" and "c".
        while (uPos <= strPath.size())
        {
            std::size_t uNext = strPath.find_first_of("/\\", uPos);
            if (uNext == std::string::npos)
                uNext = strPath.size();
            std::string const strPart = strPath.substr(uPos, uNext - uPos);
            if (strPart == "..")
            {
                // With a_bRefuseAbove, "a/../../b" fails at the second "..", because the first has
                // already taken "a" away. The list may be partly filled when the result is false.
                if (a_arrParts.empty() && a_bRefuseAbove)
                    return false;
                if (!a_arrParts.empty())
                    a_arrParts.pop_back();
            }
            else if (!strPart.empty() && strPart != ".")
            {
                a_arrParts.push_back(strPart);
            }
            uPos = uNext + 1;
        }
        return true;
    }

    // The result has no leading or trailing "/", and an empty list gives an empty text. Callers
    // add the root or the drive themselves.
    bCString JoinComponents(std::vector<std::string> const & a_arrParts)
    {
        std::string strJoined;
        for (std::string const & strPart : a_arrParts)
        {
            if (!strJoined.empty())
                strJoined += '/';
            strJoined += strPart;
        }
        return bCString(strJoined.c_str(), static_cast<TSI32>(strJoined.size()));
    }

    // A physical folder folded lexically (no link is resolved), with "/"
    // separators and a trailing "/".
    bCString CanonicalFolder(bCString const & a_strPath)
    {
        bCString strPrefix;
        bCString strRest = a_strPath;
        // The drive is set aside before folding, otherwise it would count as a component and a
        // ".." could remove it. "C:\games\bin\.." becomes the prefix "C:/" and the component
        // "games", so "C:/games/".
        if (strRest.GetLength() >= 2 && strRest[1] == ':')
        {
            strPrefix = strRest.Left(2);
            strRest   = strRest.Mid(2);
        }
        // Folding drops the leading separator with the empty part before it, so it is kept in the
        // prefix; without it an absolute path would come out relative.
        if (!strRest.IsEmpty() && (strRest[0] == '/' || strRest[0] == '\\'))
            strPrefix += "/";
        std::vector<std::string> arrParts;
        FoldComponents(strRest, arrParts, false);
        bCString strFolder = strPrefix + JoinComponents(arrParts);
        // Callers append names directly to the folder, so it has to end with "/". The test keeps a
        // bare root "/" from getting a second one.
        if (strFolder.IsEmpty() || strFolder[strFolder.GetLength() - 1] != '/')
            strFolder += "/";
        return strFolder;
    }

    // "\" becomes "/", and "//" is folded until none is left.
    void NormalizeSeparators(bCString & a_strPath)
    {
        a_strPath.Replace('\\', '/');
        // One replacement pass is not enough: "////" becomes "//" after the first and "/" after
        // the second.
        while (a_strPath.Find("//") >= 0)
            a_strPath.Replace("//", "/");
    }

    TSBool IsSeparator(char a_cChar)
    {
        return a_cChar == '/' || a_cChar == '\\';
    }

    // The process's current folder, ending with "/" so that names can be appended. If it cannot be
    // read, the result is just "/".
    bCString GetWorkingFolder()
    {
        // The first call asks only for the size, the second fills the buffer.
        TSU32 const u32Size = g_RKGetCurrentDirectory(nullptr, 0);
        bCString    strFolder;
        if (u32Size > 0)
        {
            char * pcBuffer = strFolder.GetBufferSetLength(static_cast<TSI32>(u32Size));
            TSU32  u32Got   = g_RKGetCurrentDirectory(pcBuffer, u32Size);
            // A count that reaches the buffer size means the text did not fit (the folder may have
            // changed between the two calls); the string is then released as empty instead of
            // keeping a partial path.
            strFolder.ReleaseBuffer(u32Got < u32Size ? static_cast<TSI32>(u32Got) : 0);
        }
        if (strFolder.IsEmpty() || strFolder[strFolder.GetLength() - 1] != '/')
            strFolder += "/";
        return strFolder;
    }

    // Only the failure value of the attributes is tested, so the answer does not tell a file from
    // a folder.
    TSBool PathExistsPhysically(bCString const & a_strPath)
    {
        return g_RKGetFileAttributes(a_strPath.GetText()) != 0xFFFFFFFFu;
    }

    // The built-in mount list as a stream.
    class eCMountListStream : public bCIStream
    {
    public:
        using bCIStream::Read;
        TSU32 Read(void * a_pDestination, TSU32 a_u32Count) override
        {
            // The position never passes the length, because the copy is limited to what is left;
            // the unsigned subtraction therefore cannot wrap. At the end the count left is 0 and
            // Read returns 0 without touching the destination.
            TSU32 const u32Left = eCVirtualFileSystem::GetDefaultMountListLength() - m_u32Position;
            TSU32 const u32Copy = a_u32Count < u32Left ? a_u32Count : u32Left;
            if (u32Copy)
                std::memcpy(a_pDestination, eCVirtualFileSystem::GetDefaultMountList() + m_u32Position, u32Copy);
            m_u32Position += u32Copy;
            return u32Copy;
        }
        TSI64 GetRemainingSize() const override
        {
            return eCVirtualFileSystem::GetDefaultMountListLength() - m_u32Position;
        }

    private:
        TSU32 m_u32Position = 0;
    };
} // namespace

eCVirtualFileSystem & eCVirtualFileSystem::GetInstance()
{
    // Made on first use and never deleted, so the reference stays usable while other static
    // objects are destroyed at process end. Only Shutdown gives up what it holds.
    static eCVirtualFileSystem * const s_pInstance = new eCVirtualFileSystem();
    return *s_pInstance;
}

char const * eCVirtualFileSystem::GetDefaultMountList()
{
    return g_acDefaultMountList;
}

TSU32 eCVirtualFileSystem::GetDefaultMountListLength()
{
    // The array's size counts the terminating zero, which must not reach the ini reader as text.
    return sizeof(g_acDefaultMountList) - 1;
}

eCVirtualFileSystem::eCVirtualFileSystem()
    : m_bCompiledProjectFolder(TSFalse), m_bNoWatch(TSFalse), m_bNoPacked(TSFalse), m_bNoPhysical(TSFalse)
{
}

// Shutdown is the explicit end: an object going away leaves the framework's
// file system to whoever uses it.
eCVirtualFileSystem::~eCVirtualFileSystem() = default;

// --- start-up -------------------------------------------------------------------------------

TSBool eCVirtualFileSystem::Initialize(bCCommandLine const & a_CommandLine)
{
    // The virtual root path doubles as the mark of a started system: a second Initialize without a
    // Shutdown between them changes nothing and returns false.
    if (!m_strVirtualRootPath.IsEmpty())
        return TSFalse;
    // Set before the mounting, since MountOne puts it in front of each virtual folder. It stays
    // set when the mount list cannot be read, so another try needs a Shutdown first.
    m_strVirtualRootPath = "#K4:/";
    // After a Shutdown in this process (a program back at its menu) the
    // framework's file system is bound again.
    CFXVirtualFileSystem::GetInstance().Startup();
    // Mounting would otherwise rebuild the cache for every mount.
    CFXVirtualFileSystem::GetInstance().EnableCache(false);
    // Only the presence of this option counts, its value is not read. For "mnt" below the value
    // matters: it is the mount list file that FindMountList tries first.
    m_bCompiledProjectFolder = a_CommandLine.GetOptions().Contains(bCString("compiledprojects"));
    bCString strFileName;
    a_CommandLine.GetOptions().Lookup(bCString("mnt"), strFileName);
    return ProcessMountList(strFileName);
}

void eCVirtualFileSystem::Shutdown()
{
    CFXVirtualFileSystem & System = CFXVirtualFileSystem::GetInstance();
    // The volume goes with the start-up that built it, also while another
    // holder keeps the module alive, so that the next Initialize builds it
    // from its own mount list alone.
    if (!m_strVirtualRootPath.IsEmpty())
        System.RemoveVolume(bCString("K4"));
    // The module is released so that its state (mounts, cache) goes with
    // this run, then bound afresh: the framework's file system is left as a
    // process start finds it, for whoever uses it next.
    System.Shutdown();
    System.Startup();
    // The members return to the state the constructor gives them. The virtual root path may be
    // cleared only after the test above, which uses it to tell whether there is a volume to
    // remove; cleared, it lets Initialize run again.
    m_strBinPath.Clear();
    m_strPhysicalRootPath.Clear();
    m_strVirtualRootPath.Clear();
    m_bCompiledProjectFolder = TSFalse;
    m_bNoWatch               = TSFalse;
    m_bNoPacked              = TSFalse;
    m_bNoPhysical            = TSFalse;
    m_arrMounts.RemoveAll();
}

// Tries the given name, then "mountlist.ini" and "ini/mountlist.ini" in the working folder; the
// first that exists wins. A given name that does not exist is no error, the search goes on with
// the other two. False with an empty path means that no file was found.
TSBool eCVirtualFileSystem::FindMountList(bCString const & a_strFileName, bCString & a_strPath)
{
    bCString const strWorking = GetWorkingFolder();
    a_strPath.Clear();
    if (!a_strFileName.IsEmpty())
    {
        bCString strName = a_strFileName;
        strName.Replace('\\', '/');
        // A relative name is taken from the working folder: in "/game/bin/", "lists\test.ini"
        // becomes "/game/bin/lists/test.ini". The separators are turned first because
        // IsAbsPhysical knows only "/" as the root.
        if (!IsAbsPhysical(strName))
            strName = strWorking + strName;
        if (PathExistsPhysically(strName))
            a_strPath = strName;
    }
    // The empty test in each round keeps an earlier hit from being replaced by a later candidate.
    for (char const * pcCandidate : {"mountlist.ini", "ini/mountlist.ini"})
        if (a_strPath.IsEmpty() && PathExistsPhysically(strWorking + pcCandidate))
            a_strPath = strWorking + pcCandidate;
    return !a_strPath.IsEmpty();
}

TSBool eCVirtualFileSystem::ProcessMountList(bCString const & a_strFileName)
{
    bCString const strWorking = GetWorkingFolder();
    bCString       strPath;
    // The return value is not needed: an empty strPath says the same and selects the built-in list
    // below.
    FindMountList(a_strFileName, strPath);

    eCConfigFile File;
    TSBool       bRead;
    if (!strPath.IsEmpty())
    {
        bCString strFolder, strName;
        g_RKSplitPathString(strPath, nullptr, &strFolder, &strName, nullptr);
        Trace("eCVirtualFileSystem::ProcessMountList -> Path: %s ...", strFolder.GetText());
        Trace("eCVirtualFileSystem::ProcessMountList -> File: %s ...", strName.GetText());
        bRead = File.ReadFile(strPath);
    }
    else
    {
        eCMountListStream Stream;
        // The built-in text goes through the same ini reader as a file, so both forms obey the
        // same rules from here on.
        bRead = File.ReadFile(Stream);
    }
    // A list that exists but cannot be read ends the start-up here; there is no fall back to the
    // built-in one.
    if (!bRead)
    {
        g_MessageBox(nullptr, "Could not open mountlist.ini", "eCVirtualFileSystem::ProcessMountList", 16);
        return TSFalse;
    }
    // Both paths must be set before the overload runs: ReadRootSection puts a relative RootPath
    // behind m_strBinPath and then replaces m_strPhysicalRootPath. The binary path keeps the
    // working folder for the lines of the "Bin" section.
    m_strBinPath          = strWorking;
    m_strPhysicalRootPath = strWorking;
    return ProcessMountList(File);
}

// The root section comes first because its folder and its three switches decide how the lines
// after it are mounted. The volume has to exist before the first line is mounted into it.
TSBool eCVirtualFileSystem::ProcessMountList(eCConfigFile & a_File)
{
    ReadRootSection(a_File);
    CFXVirtualFileSystem & System = CFXVirtualFileSystem::GetInstance();
    System.CreateVolume(bCString("K4"));
    Mount(a_File.GetSection(bCString("Bin")), EMount_Bin);
    Mount(a_File.GetSection(bCString("Physical")), EMount_Physical);
    Mount(a_File.GetSection(bCString("Packed")), EMount_Packed);

    Trace("eCVirtualFileSystem::ProcessMountList -> Building file name cache ...");
    // Switched on once all sections are mounted, so the cache is built a single time over the
    // whole volume. The conflict check walks the framework's file map and therefore comes last.
    System.EnableCache(true);
    Trace("eCVirtualFileSystem::ProcessMountList -> Building file name cache ... done");
    return DisplayCacheConflicts();
}

void eCVirtualFileSystem::ReadRootSection(eCConfigFile const & a_File)
{
    // The list is only read: looking a key up adds nothing to it.
    eCConfigFile_SectionObject const * pRoot   = a_File.GetSection(bCString("Root"));
    // Without a "Root" section the root is empty and the three switches are false; the physical
    // root is then the working folder itself.
    bCString const                     strRoot = pRoot ? pRoot->GetValue(bCString("RootPath")) : bCString();
    m_bNoWatch                                 = pRoot && pRoot->GetValue(bCString("NoWatch")).GetBool();
    m_bNoPacked                                = pRoot && pRoot->GetValue(bCString("NoPacked")).GetBool();
    m_bNoPhysical                              = pRoot && pRoot->GetValue(bCString("NoPhysical")).GetBool();

    // An absolute root replaces the working folder; any other is below it.
    TSBool const bAbsolute =
        (!strRoot.IsEmpty() && IsSeparator(strRoot[0])) || (strRoot.GetLength() >= 2 && strRoot[1] == ':');
    // With the working folder "/game/bin/" and RootPath "..", the text "/game/bin/.." folds to
    // "/game/". An absolute RootPath is folded the same way, but without the working folder in
    // front.
    m_strPhysicalRootPath = CanonicalFolder(bAbsolute ? strRoot : m_strBinPath + strRoot);
    Trace("eCVirtualFileSystem::ProcessMountList -> Root path : %s", m_strPhysicalRootPath.GetText());
    Trace("eCVirtualFileSystem::ProcessMountList -> NoWatch   : %s", m_bNoWatch ? "Yes" : "No");
    Trace("eCVirtualFileSystem::ProcessMountList -> NoPacked  : %s", m_bNoPacked ? "Yes" : "No");
    Trace("eCVirtualFileSystem::ProcessMountList -> NoPhysical: %s", m_bNoPhysical ? "Yes" : "No");
}

void eCVirtualFileSystem::Mount(eCConfigFile_SectionObject const * a_pSection, EMount a_enuKind)
{
    // A list need not have every section; one that is absent mounts nothing.
    if (!a_pSection)
        return;
    for (TSI32 i = 0; i < a_pSection->GetKeyCount(); ++i)
    {
        eCConfigFile_KeyObject const * pLine = a_pSection->GetKeyObject(i);
        // Comments and empty lines have no key.
        if (!pLine->GetKey().IsEmpty())
            MountLine(pLine->GetKey(), pLine->GetValue(), a_enuKind);
    }
}

TSBool eCVirtualFileSystem::ResolveMountLine(bCString const & a_strKey, bCString const & a_strValue, EMount a_enuKind,
                                             eSMountLine & a_Line) const
{
    // The key is the virtual folder and the value the physical one. A line without a value uses
    // its key for both: "data/raw/images" stands for itself, while "ini=data/ini" shows the
    // physical "data/ini" as "ini".
    bCString const strValue = a_strValue.IsEmpty() ? a_strKey : a_strValue;

    // The virtual folder stays inside the volume.
    std::vector<std::string> arrParts;
    // Keys such as "../x" climb out of the volume, and "." or "a/.." leave no component at all.
    // Both are reported and skipped, and the other lines are still mounted.
    if (!FoldComponents(a_strKey, arrParts, true) || arrParts.empty())
    {
        bCString strText;
        strText.Format("eCVirtualFileSystem::Mount - the mount list line '%s' names no folder inside the volume; it is "
                       "skipped",
                       a_strKey.GetText());
        g_RKReportDataFault(strText.GetText(), g_pcSource, __LINE__);
        return TSFalse;
    }
    a_Line.m_strVirtual = JoinComponents(arrParts);

    // A macro names a special folder: the value is then absolute.
    a_Line.m_bMacro = TSFalse;
    // The index is cast to the special folder's number, so the order of g_arrMacros and the 6 here
    // must change together with it. The loop ends at the first macro found, so a value has one
    // macro replaced. The "$(" in each name keeps "$(appdata)" from being found inside
    // "$(localappdata)".
    for (TSI32 iMacro = 0; iMacro < 6 && !a_Line.m_bMacro; ++iMacro)
    {
        TSI32 const iAt = strValue.FindNoCase(g_arrMacros[iMacro]);
        if (iAt < 0)
            continue;
        a_Line.m_bMacro     = TSTrue;
        char acFolder[4096] = {};
        // If the system cannot name the folder, the line is given up: the bare macro text would be
        // no usable path.
        if (!g_RKGetSpecialDirectory(static_cast<ERKSpecialFolder>(iMacro), acFolder, sizeof(acFolder)))
        {
            Trace("eCVirtualFileSystem::Mount -> Mount: [DIR] %-40s => [Fail] '%s'.", a_Line.m_strVirtual.GetText(),
                  strValue.GetText());
            return TSFalse;
        }
        // The text on both sides of the macro is kept. With "/home/u/saves" for "$(savedgames)",
        // the value "$(savedgames)/x/y" gives "/home/u/saves/x/y".
        a_Line.m_strPhysical =
            strValue.Left(iAt) + acFolder + strValue.Mid(iAt + static_cast<TSI32>(std::strlen(g_arrMacros[iMacro])));
    }
    // Without a macro the value is appended to one of two folders. For the working folder
    // "/game/bin/" and the root "/game/", "scripts" in "Bin" becomes "/game/bin/scripts" and
    // "data/ini" in "Physical" becomes "/game/data/ini".
    if (!a_Line.m_bMacro)
        a_Line.m_strPhysical = (a_enuKind == EMount_Bin ? m_strBinPath : m_strPhysicalRootPath) + strValue;
    a_Line.m_strPhysical.Replace('\\', '/');

    // A wildcard in the last component of the value: the key needs its own
    // '*' to take each match.
    a_Line.m_iStar    = a_Line.m_strPhysical.Find('*');
    a_Line.m_iKeyStar = a_Line.m_strVirtual.Find('*');
    if (a_Line.m_iStar >= 0 && (a_Line.m_iKeyStar < 0 || a_Line.m_iStar < a_Line.m_strPhysical.ReverseFind('/')))
    {
        Trace("eCVirtualFileSystem::Mount -> Virtual path is missing wildcard: %s", a_Line.m_strVirtual.GetText());
        return TSFalse;
    }
    return TSTrue;
}

// A line without a '*' gives one mount. With one, the matching names are collected first and each
// is then mounted under its own virtual folder.
void eCVirtualFileSystem::MountLine(bCString const & a_strKey, bCString const & a_strValue, EMount a_enuKind)
{
    eSMountLine Line;
    if (!ResolveMountLine(a_strKey, a_strValue, a_enuKind, Line))
        return;
    if (Line.m_iStar < 0)
    {
        MountOne(Line.m_strVirtual, Line.m_strPhysical, Line.m_bMacro, a_enuKind);
        return;
    }
    // The folder's names that match the last component (a '*' matches names
    // with and without a dot, as "*.*" does on the original platform):
    // folders, and files holding ".pak", whose match is taken without it.
    bCString const &     strPhysical = Line.m_strPhysical;
    // The position of the '*' within the last component: for "/game/data/raw/speech_*" it is 22 -
    // (14 + 1) = 7, the length of "speech_".
    TSI32 const          iStarInName = Line.m_iStar - (strPhysical.ReverseFind('/') + 1);
    bTObjArray<bCString> arrMatches;
    SRKFileFind          Find;
    void *               hFind = g_RKFindFirstFile(strPhysical.GetText(), Find);
    // The handle is tested before the first round, so a search without a match skips the loop and
    // leaves arrMatches empty; nothing is mounted then.
    for (TSBool bMore = g_RKIsValidFindHandle(hFind); bMore; bMore = g_RKFindNextFile(hFind, Find))
    {
        if (g_RKPathIsDots(Find.FileName))
            continue;
        TSBool const bFolder = (Find.Attributes & 0x10) != 0;
        if (!bFolder && Find.FileName.FindNoCase(".pak") < 0)
            continue;
        // With the position 7, the folder "speech_english" gives "english" and the file
        // "speech_english.pak" gives "english.pak", which is cut to "english" below.
        bCString strMatch = Find.FileName.Mid(iStarInName);
        if (!bFolder)
        {
            TSI32 const iPak = strMatch.FindNoCase(".pak");
            if (iPak >= 0)
                strMatch.Delete(iPak, 4);
        }
        // A folder and a pack file of the same name give the same match. It is kept once, because
        // MountOne looks for both forms by itself; a second entry would mount them twice.
        if (!arrMatches.Contains(strMatch))
            arrMatches.Add(strMatch);
    }
    if (g_RKIsValidFindHandle(hFind))
        g_RKFindClose(hFind);
    // The match takes the place of the '*' on both sides: "english" turns the key
    // "data/raw/speech_*" into "data/raw/speech_english", and the physical path in the same way.
    for (bCString const & strMatch : arrMatches)
        MountOne(Line.m_strVirtual.Left(Line.m_iKeyStar) + strMatch + Line.m_strVirtual.Mid(Line.m_iKeyStar + 1),
                 strPhysical.Left(Line.m_iStar) + strMatch + strPhysical.Mid(Line.m_iStar + 1), Line.m_bMacro,
                 a_enuKind);
}

// Makes the virtual folder, mounts the physical folder, the pack file or both into it, and records
// the mount. One form that fails is only traced; if none succeeds, the virtual folder is removed
// again.
void eCVirtualFileSystem::MountOne(bCString const & a_strVirtual, bCString a_strPhysical, TSBool a_bMacro,
                                   EMount a_enuKind)
{
    CFXVirtualFileSystem & System     = CFXVirtualFileSystem::GetInstance();
    bCString               strVirtual = m_strVirtualRootPath + a_strVirtual;
    // The path already starts with the volume's prefix, so this only puts its separators in order;
    // no cache lookup takes place.
    MakeAbsVirtualPath(strVirtual);
    // A folder below a special folder may not exist yet on a user's first run, so it is created
    // before it is mounted. Folders without a macro are mounted as they are found and never
    // created here.
    if (a_bMacro)
    {
        if (a_strPhysical.IsEmpty() || a_strPhysical[a_strPhysical.GetLength() - 1] != '/')
            a_strPhysical += "/";
        g_RKCreateDirectoryChain(a_strPhysical.GetText());
    }
    System.MakeDir(strVirtual);

    // NoPhysical holds back only the folders of "Packed" lines; "Bin" and "Physical" lines always
    // mount their folder and never a pack file. With the built-in list (NoPhysical true, NoPacked
    // false), a "Packed" line mounts its pack file alone. With both switches true, "Packed" lines
    // mount nothing.
    TSBool const bFolderWanted = a_enuKind != EMount_Packed || !m_bNoPhysical;
    TSBool const bPackedWanted = a_enuKind == EMount_Packed && !m_bNoPacked;
    TSBool       bFolder       = TSFalse;
    TSBool       bPacked       = TSFalse;
    if (bFolderWanted)
    {
        bFolder = System.MountDirectory(strVirtual, a_strPhysical, m_bNoWatch ? 4 : 0);
        if (!bFolder)
            Trace("eCVirtualFileSystem::Mount -> Mount: [DIR] %-40s => [Fail] '%s'.", strVirtual.GetText(),
                  a_strPhysical.GetText());
    }
    // The pack file lies beside the folder and bears its name: "/game/data/raw/images" belongs to
    // "/game/data/raw/images.pak".
    bCString const strVolume = a_strPhysical + ".pak";
    if (bPackedWanted)
    {
        bPacked = System.MountPackFileChain(strVirtual, strVolume, 1);
        if (!bPacked)
            Trace("eCVirtualFileSystem::Mount -> Mount: [PAK] %-40s => [Fail] '%s'.", strVirtual.GetText(),
                  strVolume.GetText());
    }
    // The virtual folder was made before anything was known to mount; left in place, it would show
    // as an empty folder. Such a line gets no entry in m_arrMounts.
    if (!bFolder && !bPacked)
    {
        System.RemoveDirectoryA(strVirtual);
        return;
    }
    eSMount & NewMount         = m_arrMounts.AddNew();
    NewMount.m_strVirtualPath  = strVirtual;
    // The pack file's path is recorded only if it is the sole form mounted; when both are, the
    // entry names the folder.
    NewMount.m_strPhysicalPath = bPacked && !bFolder ? strVolume : a_strPhysical;
}

// For mounts after the start-up. Unlike MountOne, it neither makes the virtual folder itself nor
// adds an entry to m_arrMounts.
TSBool eCVirtualFileSystem::MountDirectory(bCString const & a_strVirtualPath, bCString const & a_strPhysicalPath)
{
    bCString strVirtual = a_strVirtualPath;
    MakeAbsVirtualPath(strVirtual);
    return CFXVirtualFileSystem::GetInstance().MountDirectory(strVirtual, a_strPhysicalPath, m_bNoWatch ? 4 : 0);
}

// The path must lead to the same absolute form as the one mounted, so it goes through the same
// conversion. m_arrMounts is left as it is.
TSBool eCVirtualFileSystem::Unmount(bCString const & a_strVirtualPath)
{
    bCString strVirtual = a_strVirtualPath;
    MakeAbsVirtualPath(strVirtual);
    return CFXVirtualFileSystem::GetInstance().UnmountDirectory(strVirtual);
}

TSBool eCVirtualFileSystem::DisplayCacheConflicts()
{
    // The dialog that lets an editor user resolve the conflicts comes from
    // an editor library this system does not ship (and no library is loaded
    // by a guessed name): without it the check passes, and each file name
    // found more than once goes to the trace.
    CFXVirtualFileSystem & System    = CFXVirtualFileSystem::GetInstance();
    void *                 pPosition = System.GetFileMapStartPosition();
    while (pPosition)
    {
        // The call moves pPosition on before the test below, so the "continue" cannot keep the
        // loop on the same node.
        IRKFileSystemNode2 * pNode = System.GetNextFileMapNode(pPosition);
        if (!pNode || !pNode->GetNextSameName())
            continue;
        bCString strList = pNode->GetPhysicalPath();
        TSI32    iCount  = 1;
        for (IRKFileSystemNode2 * pOther = pNode->GetNextSameName(); pOther; pOther = pOther->GetNextSameName())
        {
            ++iCount;
            // A node with this attribute bit is counted but its path is left out, so the count in
            // the trace may be higher than the number of paths after it.
            if (!(pOther->GetAttributes() & 0x20000))
                strList += "|" + pOther->GetPhysicalPath();
        }
        Trace("eCVirtualFileSystem::DisplayCacheConflicts -> %03d x %s (%s)", iCount, pNode->GetName().GetText(),
              strList.GetText());
    }
    // Names found more than once do not make the start-up fail; Initialize returns this value.
    return TSTrue;
}

// --- paths ------------------------------------------------------------------------------------

TSBool eCVirtualFileSystem::IsAbsPhysical(bCString const & a_strPath)
{
    // The file-system root on this system, or a drive.
    if (!a_strPath.IsEmpty() && a_strPath[0] == '/')
        return TSTrue;
    // A leading "\" does not count as absolute here. A drive needs a letter before the colon, so
    // "c:data" passes and "1:/data" does not.
    if (a_strPath.GetLength() < 2 || a_strPath[1] != ':')
        return TSFalse;
    char const cDrive = a_strPath[0];
    return (cDrive >= 'a' && cDrive <= 'z') || (cDrive >= 'A' && cDrive <= 'Z');
}

TSBool eCVirtualFileSystem::IsAbsVirtual(bCString const & a_strPath)
{
    // Any volume counts, not only the engine's own: "#K4:/data" and "#Other:/data" both pass.
    return !a_strPath.IsEmpty() && a_strPath[0] == '#' && a_strPath.Find(':') >= 0;
}

// Changes the path in place and is false only for an empty one. "data\raw//images" becomes
// "#K4:/data/raw/images"; an absolute virtual path only has its separators put in order.
TSBool eCVirtualFileSystem::MakeAbsVirtualPath(bCString & a_strPath) const
{
    if (a_strPath.IsEmpty())
        return TSFalse;
    if (!IsAbsVirtual(a_strPath))
    {
        // The root already ends with "/", so one leading separator is dropped. It also makes
        // "/a.txt" a bare name for the lookup below; further leading separators are folded at the
        // end.
        if (IsSeparator(a_strPath[0]))
            a_strPath.Delete(0, 1);
        // A bare file name is found wherever it lies.
        bCString strCached;
        if (a_strPath.FindOneOf("/\\") < 0 &&
            CFXVirtualFileSystem::GetInstance().LookupCachedVirtualPath(a_strPath, strCached))
        {
            a_strPath = strCached;
            return TSTrue;
        }
        // Paths with a folder, and bare names the cache does not know, are placed below the
        // volume's root. This is also how a file not made yet gets its path.
        a_strPath = m_strVirtualRootPath + a_strPath;
    }
    NormalizeSeparators(a_strPath);
    return TSTrue;
}

// Tries, in this order, the path as it stands if it is absolute, the file name cache, the mapping
// of a virtual path, and the physical root. It does not check that the result exists.
TSBool eCVirtualFileSystem::MakeAbsPhysicalPath(bCString & a_strPath) const
{
    if (a_strPath.IsEmpty())
        return TSFalse;
    if (!IsAbsPhysical(a_strPath))
    {
        CFXVirtualFileSystem & System = CFXVirtualFileSystem::GetInstance();
        bCString               strName, strCached;
        // The lookup uses the file name alone: "x/a.xml" and "#K4:/y/a.xml" both ask for "a.xml".
        // When the name is cached, the folder in the given path has no influence on the result.
        System.PathGetFileName(a_strPath, strName);
        if (!strName.IsEmpty() && System.LookupCachedPhysicalPath(strName, strCached))
        {
            a_strPath = strCached;
            NormalizeSeparators(a_strPath);
            return TSTrue;
        }
        if (IsAbsVirtual(a_strPath))
        {
            bCString strPhysical;
            // The framework's mounts decide first, since a mount may lie outside the physical
            // root. If they give nothing, the prefix is exchanged by text: "#K4:/data/a.txt"
            // becomes "/game/data/a.txt". A path of another volume stays virtual, and the result
            // is still true.
            if (System.VirtualToPhysicalPath(a_strPath, strPhysical))
                a_strPath = strPhysical;
            else if (!m_strVirtualRootPath.IsEmpty() &&
                     a_strPath.Left(m_strVirtualRootPath.GetLength()).CompareNoCase(m_strVirtualRootPath) == 0)
                a_strPath = m_strPhysicalRootPath + a_strPath.Mid(m_strVirtualRootPath.GetLength());
        }
        else
        {
            TSI32 iSkip = 0;
            // A leading "/" was already taken as absolute, so a path that starts with a separator
            // here starts with "\": "\data" becomes "/game/data". Nothing but separators names no
            // file and gives false.
            while (iSkip < a_strPath.GetLength() && IsSeparator(a_strPath[iSkip]))
                ++iSkip;
            if (iSkip == a_strPath.GetLength())
                return TSFalse;
            a_strPath = m_strPhysicalRootPath + a_strPath.Mid(iSkip);
        }
    }
    NormalizeSeparators(a_strPath);
    return TSTrue;
}

TSBool eCVirtualFileSystem::SplitPath(bCString const & a_strPath, bCString & a_strDrive, bCString & a_strDir,
                                      bCString & a_strName, bCString & a_strExt) const
{
    return SplitPath(a_strPath, &a_strDrive, &a_strDir, &a_strName, &a_strExt);
}

TSBool eCVirtualFileSystem::SplitPath(bCString const & a_strPath, bCString * a_pDrive, bCString * a_pDir,
                                      bCString * a_pName, bCString * a_pExt) const
{
    return CFXVirtualFileSystem::GetInstance().SplitVirtualPath(a_strPath, a_pDrive, a_pDir, a_pName, a_pExt);
}

// --- files and folders --------------------------------------------------------------------------

TSBool eCVirtualFileSystem::MakeDir(bCString const & a_strPath)
{
    // MakeAbsVirtualPath changes its argument, so the file and folder calls work on a copy. Where
    // its result is tested with "&&", an empty path gives false before the framework is asked.
    bCString strPath = a_strPath;
    return MakeAbsVirtualPath(strPath) && CFXVirtualFileSystem::GetInstance().MakeDir(strPath);
}

TSBool eCVirtualFileSystem::DeleteDir(bCString const & a_strPath)
{
    bCString strPath = a_strPath;
    return MakeAbsVirtualPath(strPath) && CFXVirtualFileSystem::GetInstance().DeleteDir(strPath);
}

TSBool eCVirtualFileSystem::ExistsFile(bCString const & a_strPath) const
{
    bCString strPath = a_strPath;
    // A bare name is looked up in the cache first, so a file counts as existing wherever in the
    // volume it lies, not only at the root.
    return MakeAbsVirtualPath(strPath) &&
           CFXVirtualFileSystem::GetInstance().GetFileAttributesA(strPath) != 0xFFFFFFFFu;
}

TSBool eCVirtualFileSystem::DeleteFileA(bCString const & a_strPath)
{
    bCString strPath = a_strPath;
    // The cache applies here as well: a bare name deletes the file the cache finds under it, in
    // whatever folder. Give the folder to be sure which file is meant.
    return MakeAbsVirtualPath(strPath) && CFXVirtualFileSystem::GetInstance().DeleteFileA(strPath);
}

TSBool eCVirtualFileSystem::CopyFileA(bCString const & a_strSource, bCString const & a_strTarget)
{
    bCString strSource = a_strSource, strTarget = a_strTarget;
    // The target is resolved like the source. A bare target name the cache knows therefore means
    // that file's place; an unknown one lands in the root.
    return MakeAbsVirtualPath(strSource) && MakeAbsVirtualPath(strTarget) &&
           CFXVirtualFileSystem::GetInstance().CopyFileA(strSource, strTarget, false);
}

TSBool eCVirtualFileSystem::MoveFileA(bCString const & a_strSource, bCString const & a_strTarget)
{
    bCString strSource = a_strSource, strTarget = a_strTarget;
    return MakeAbsVirtualPath(strSource) && MakeAbsVirtualPath(strTarget) &&
           CFXVirtualFileSystem::GetInstance().MoveFileA(strSource, strTarget, true);
}

TSBool eCVirtualFileSystem::MoveDir(bCString const &, bCString const &)
{
    return TSFalse;
}

namespace
{
    // Calls the visitor with every entry of the folder but "." and "..".
    template <typename Visitor>
    void VisitFolder(bCString const & a_strFolder, bCString const & a_strMask, Visitor && a_Visit)
    {
        CFXVirtualFileFind Find;
        TSBool             bMore = Find.FindFile(a_strFolder, a_strMask);
        while (bMore)
        {
            // FindNext makes an entry current and tells whether another follows, so it has to run
            // before the entry is read. The last entry is visited after bMore has become false.
            bMore = Find.FindNext();
            if (!Find.IsDots())
                a_Visit(Find);
        }
    }
} // namespace

TSBool eCVirtualFileSystem::FindFiles(bCString const & a_strFolder, bCString const & a_strMask,
                                      bTObjArray<bCString> & a_arrNames) const
{
    bCString strFolder = a_strFolder;
    // An empty folder path adds nothing, and the result is true all the same; callers see an empty
    // search only from the list. Names are appended without their folder, and what the list held
    // before stays.
    if (MakeAbsVirtualPath(strFolder))
        VisitFolder(strFolder, a_strMask,
                    [&](CFXVirtualFileFind const & a_Find)
                    {
                        if (!a_Find.IsDirectory())
                            a_arrNames.Add(a_Find.GetFileNameA());
                    });
    return TSTrue;
}

TSBool eCVirtualFileSystem::FindFiles(bCString const & a_strFolder, bTObjArray<bCString> & a_arrNames) const
{
    return FindFiles(a_strFolder, bCString("*.*"), a_arrNames);
}

// Searches the folder and everything below it. The names are added without their folder, so files
// of the same name in different subfolders appear as equal entries.
TSBool eCVirtualFileSystem::FindFilesWithExt(bCString const & a_strFolder, bCString const & a_strExtension,
                                             bTObjArray<bCString> & a_arrNames) const
{
    bCString strFolder = a_strFolder;
    if (!MakeAbsVirtualPath(strFolder))
        return TSTrue;
    VisitFolder(strFolder, bCString("*.*"),
                [&](CFXVirtualFileFind const & a_Find)
                {
                    // The recursion goes on from the caller's path, not the resolved one; each
                    // level resolves its own path again. The extension is compared without regard
                    // to case and must have the form GetFileExtensionA returns.
                    if (a_Find.IsDirectory())
                        FindFilesWithExt(a_strFolder + "/" + a_Find.GetFileNameA(), a_strExtension, a_arrNames);
                    else if (a_Find.GetFileExtensionA().CompareNoCase(a_strExtension) == 0)
                        a_arrNames.Add(a_Find.GetFileNameA());
                });
    return TSTrue;
}

// Lists the direct subfolders only, unlike FindFilesWithExt, which descends. An empty path gives
// true and adds nothing.
TSBool eCVirtualFileSystem::FindDirectories(bCString const & a_strFolder, bTObjArray<bCString> & a_arrNames) const
{
    bCString strFolder = a_strFolder;
    if (MakeAbsVirtualPath(strFolder))
        VisitFolder(strFolder, bCString("*.*"),
                    [&](CFXVirtualFileFind const & a_Find)
                    {
                        if (a_Find.IsDirectory())
                            a_arrNames.Add(a_Find.GetFileNameA());
                    });
    return TSTrue;
}

TSBool eCVirtualFileSystem::RegisterFileChangeListener(IRKFileChangeListener2 * a_pListener)
{
    return CFXVirtualFileSystem::GetInstance().RegisterDirectoryListener(a_pListener);
}

TSBool eCVirtualFileSystem::UnregisterFileChangeListener(IRKFileChangeListener2 * a_pListener)
{
    return CFXVirtualFileSystem::GetInstance().UnregisterDirectoryListener(a_pListener);
}

// --- the physical file system -----------------------------------------------------------------------

eCPhysicalFileSystem & eCPhysicalFileSystem::GetInstance()
{
    // No start-up is needed here: the methods use neither the mount list nor the root paths of
    // eCVirtualFileSystem.
    static eCPhysicalFileSystem s_Instance;
    return s_Instance;
}

TSBool eCPhysicalFileSystem::MakeDir(bCString const & a_strPath)
{
    // The path goes on as it is. A relative one is not placed below the mount list's physical
    // root; a caller who wants that calls eCVirtualFileSystem::MakeAbsPhysicalPath first.
    return CFXPhysicalFileSystem::GetInstance().MakeDir(a_strPath);
}

TSBool eCPhysicalFileSystem::DeleteDir(bCString const & a_strPath)
{
    return CFXPhysicalFileSystem::GetInstance().DeleteDir(a_strPath);
}

TSBool eCPhysicalFileSystem::ExistsFile(bCString const & a_strPath)
{
    // Unlike the virtual ExistsFile, this searches no cache: the path itself must lead to the
    // file.
    return PathExistsPhysically(a_strPath);
}

TSBool eCPhysicalFileSystem::DeleteFileA(bCString const & a_strPath)
{
    return CFXPhysicalFileSystem::GetInstance().DeleteFileA(a_strPath);
}

TSBool eCPhysicalFileSystem::CopyFileA(bCString const & a_strSource, bCString const & a_strTarget)
{
    return CFXPhysicalFileSystem::GetInstance().CopyFileA(a_strSource, a_strTarget, true);
}

TSBool eCPhysicalFileSystem::SplitPath(bCString const & a_strPath, bCString & a_strDrive, bCString & a_strDir,
                                       bCString & a_strName, bCString & a_strExt)
{
    return SplitPath(a_strPath, &a_strDrive, &a_strDir, &a_strName, &a_strExt);
}

TSBool eCPhysicalFileSystem::SplitPath(bCString const & a_strPath, bCString * a_pDrive, bCString * a_pDir,
                                       bCString * a_pName, bCString * a_pExt)
{
    // A part that is not wanted may be null, as ProcessMountList uses the same function. The path
    // is only taken apart, and the result is true for any text.
    g_RKSplitPathString(a_strPath, a_pDrive, a_pDir, a_pName, a_pExt);
    return TSTrue;
}
