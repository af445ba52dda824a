#include "corekit/posix/ts_posix.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "bedrock/kernel/ts_codec.h"
#include "corekit/ts_rkthread.h"

namespace
{
    // The non-empty parts of a path between its slashes.
    std::vector<std::string> SplitAtSlashes(const std::string & a_strPath)
    {
        std::vector<std::string> arrParts;
        std::size_t              uPos = 0;
        while (uPos <= a_strPath.size())
        {
            std::size_t uNext = a_strPath.find('/', uPos);
            if (uNext == std::string::npos)
                uNext = a_strPath.size();
            if (uNext > uPos)
                arrParts.push_back(a_strPath.substr(uPos, uNext - uPos));
            uPos = uNext + 1;
        }
        return arrParts;
    }

    std::string Join(const std::string & a_strDir, const std::string & a_strName)
    {
        if (a_strDir.empty())
            return a_strName;
        if (a_strDir.back() == '/')
            return a_strDir + a_strName;
        return a_strDir + "/" + a_strName;
    }

    // A folder as the kept listings know it: without closing slashes, so
    // that a look-up made through "Dir/" and a change noted in "Dir" find
    // the same listing (a find's folder keeps its slash, a changed file's
    // folder has none).
    std::string FolderKey(const std::string & a_strDir)
    {
        if (a_strDir.empty())
            return std::string(".");
        std::string::size_type uEnd = a_strDir.size();
        while (uEnd > 1 && a_strDir[uEnd - 1] == '/')
            --uEnd;
        return a_strDir.substr(0, uEnd);
    }

    std::string FoldedName(const std::string & a_strName)
    {
        std::string strFolded = a_strName;
        for (char & c : strFolded)
            c = g_AsciiToLower(c);
        return strFolded;
    }

    // A folder's names by folded name, with what identifies the folder and
    // its state when it was listed or last changed by this process.
    struct SListing
    {
        dev_t           Device = 0;
        ino_t           Inode  = 0;
        struct timespec Changed
        {
        };
        // Listed when the folder had settled, and not changed by this
        // process since: the folder's time alone tells whether it changed.
        bool Settled = false;
        // The process's own creations, renames and removals were entered.
        bool OwnChanges = false;
        // When the folder was last read from the disk.
        std::chrono::steady_clock::time_point                     Listed;
        std::unordered_map<std::string, std::vector<std::string>> Names;
    };

    struct SListingCache
    {
        std::mutex                                Lock;
        std::unordered_map<std::string, SListing> Listings;
    };

    // Never destroyed: look-ups may come from any thread until the end.
    SListingCache & Listings()
    {
        static SListingCache * s_pCache = new SListingCache;
        return *s_pCache;
    }

    constexpr std::size_t s_uMaxListings = 256;

    std::atomic<TSU64> s_u64FolderListings{0};

    // How long a listing kept up to date with the process's own changes is
    // trusted without reading the folder again.
    constexpr std::chrono::milliseconds s_FreshListing{200};

    bool SameState(const SListing & a_Listing, const struct stat & a_Stat)
    {
        return a_Listing.Device == a_Stat.st_dev && a_Listing.Inode == a_Stat.st_ino &&
               a_Listing.Changed.tv_sec == a_Stat.st_mtim.tv_sec && a_Listing.Changed.tv_nsec == a_Stat.st_mtim.tv_nsec;
    }

    // A change of the folder within the same tick of the file system's clock
    // would keep its time: only a listing made well after the folder's last
    // change is kept.
    bool IsSettled(const struct stat & a_Stat)
    {
        struct timespec Now;
        ::clock_gettime(CLOCK_REALTIME, &Now);
        TSI64 const i64Age = (static_cast<TSI64>(Now.tv_sec) - a_Stat.st_mtim.tv_sec) * 1000000000LL +
                             (static_cast<TSI64>(Now.tv_nsec) - a_Stat.st_mtim.tv_nsec);
        return i64Age > 200000000LL; // 0.2 s
    }

    // Whether a kept listing answers for the folder in the state a_Stat. A
    // settled listing does while the folder's time is unchanged. One that
    // holds the process's own changes was brought to the folder's state
    // after each of them, but another writer's change in the same tick of
    // the file system's clock, or between the change and that state, keeps
    // the time: such a listing answers only for a moment after the folder
    // was last read, then the folder is read again.
    bool Answers(const SListing & a_Listing, const struct stat & a_Stat)
    {
        if (!SameState(a_Listing, a_Stat))
            return false;
        if (a_Listing.Settled)
            return true;
        return a_Listing.OwnChanges && std::chrono::steady_clock::now() - a_Listing.Listed < s_FreshListing;
    }

    constexpr TSU64 s_u64EpochDifference = 11644473600ULL; // seconds from 1601 to 1970
    constexpr TSU64 s_u64TicksPerSecond  = 10000000ULL;
} // namespace

std::string g_RKNativePath(const char * a_pcPath)
{
    std::string strPath = a_pcPath ? a_pcPath : "";
    std::replace(strPath.begin(), strPath.end(), '\\', '/');
    return strPath;
}

namespace
{
    // The look-up in a folder whose stat was taken before anything is
    // listed: a change during the listing then shows as a newer time at the
    // next look-up.
    // a_strFolder is the folder's key (FolderKey). a_Names is cleared or
    // assigned, never cleared first and then filled: a caller that looks up
    // part after part with one vector keeps its strings' room.
    bool FindSpellingsIn(const std::string & a_strFolder, const struct stat & Stat, const std::string & a_strName,
                         std::vector<std::string> & a_Names, bool & a_bFromCache)
    {
        const std::string strKey = FoldedName(a_strName);
        SListingCache &   Cache  = Listings();
        {
            std::lock_guard<std::mutex> Guard(Cache.Lock);
            auto                        it = Cache.Listings.find(a_strFolder);
            if (it != Cache.Listings.end() && Answers(it->second, Stat))
            {
                auto itNames = it->second.Names.find(strKey);
                if (itNames != it->second.Names.end())
                    a_Names = itNames->second;
                else
                    a_Names.clear();
                a_bFromCache = true;
                return true;
            }
        }
        a_Names.clear();
        DIR * pDir = ::opendir(a_strFolder.c_str());
        if (!pDir)
            return false;
        s_u64FolderListings.fetch_add(1, std::memory_order_relaxed);
        SListing Listing;
        Listing.Device  = Stat.st_dev;
        Listing.Inode   = Stat.st_ino;
        Listing.Changed = Stat.st_mtim;
        Listing.Settled = IsSettled(Stat);
        Listing.Listed  = std::chrono::steady_clock::now();
        while (struct dirent * pEntry = ::readdir(pDir))
            Listing.Names[FoldedName(pEntry->d_name)].push_back(pEntry->d_name);
        ::closedir(pDir);
        auto itNames = Listing.Names.find(strKey);
        if (itNames != Listing.Names.end())
            a_Names = itNames->second;
        // A listing of a folder that has not settled is kept too, but
        // answers only once the process's own changes have been entered.
        std::lock_guard<std::mutex> Guard(Cache.Lock);
        if (Cache.Listings.size() >= s_uMaxListings)
            Cache.Listings.clear();
        Cache.Listings[a_strFolder] = std::move(Listing);
        return true;
    }

    // The folder (as the look-ups spell it: the parts before the last one
    // joined by single slashes, "/" first for an absolute path, "." for
    // none) and the last part of a path. Read in place: every creation,
    // rename and removal asks this.
    bool SplitFolderAndName(const std::string & a_strPath, std::string & a_strFolder, std::string & a_strName)
    {
        std::size_t uEnd = a_strPath.size();
        while (uEnd > 0 && a_strPath[uEnd - 1] == '/')
            --uEnd;
        std::size_t uStart = a_strPath.rfind('/', uEnd == 0 ? 0 : uEnd - 1);
        uStart             = uStart == std::string::npos || uEnd == 0 ? 0 : uStart + 1;
        if (uEnd == uStart)
            return false;
        a_strName.assign(a_strPath, uStart, uEnd - uStart);
        if (a_strName == "." || a_strName == "..")
            return false;
        // Single characters, not literals: GCC's overlap warning misreads a
        // literal assigned to a string once the call is inlined.
        a_strFolder.clear();
        a_strFolder.reserve(uStart + 1);
        if (!a_strPath.empty() && a_strPath[0] == '/')
            a_strFolder.push_back('/');
        for (std::size_t i = 0; i < uStart; ++i)
        {
            if (a_strPath[i] != '/')
            {
                // A part after another gets its slash first.
                if (!a_strFolder.empty() && a_strFolder.back() != '/' && i > 0 && a_strPath[i - 1] == '/')
                    a_strFolder.push_back('/');
                a_strFolder.push_back(a_strPath[i]);
            }
        }
        if (a_strFolder.empty())
            a_strFolder.push_back('.');
        return true;
    }
} // namespace

void g_RKNoteOwnChange(const std::string & a_strPath, bool a_bPresent)
{
    std::string strFolder, strName;
    if (!SplitFolderAndName(a_strPath, strFolder, strName))
        return;
    SListingCache & Cache = Listings();
    {
        std::lock_guard<std::mutex> Guard(Cache.Lock);
        if (Cache.Listings.find(strFolder) == Cache.Listings.end())
            return;
    }
    struct stat                 Stat;
    bool const                  bStat = ::stat(strFolder.c_str(), &Stat) == 0;
    std::lock_guard<std::mutex> Guard(Cache.Lock);
    auto                        it = Cache.Listings.find(strFolder);
    if (it == Cache.Listings.end())
        return;
    SListing & Listing = it->second;
    if (!bStat || Listing.Device != Stat.st_dev || Listing.Inode != Stat.st_ino)
    {
        Cache.Listings.erase(it); // another folder now answers to that path
        return;
    }
    const std::string          strKey    = FoldedName(strName);
    std::vector<std::string> & Spellings = Listing.Names[strKey];
    auto                       itName    = std::find(Spellings.begin(), Spellings.end(), strName);
    if (a_bPresent && itName == Spellings.end())
        Spellings.push_back(strName);
    else if (!a_bPresent && itName != Spellings.end())
        Spellings.erase(itName);
    if (Spellings.empty())
        Listing.Names.erase(strKey);
    Listing.Changed    = Stat.st_mtim;
    Listing.Settled    = false;
    Listing.OwnChanges = true;
}

TSU64 g_RKFolderListingCount()
{
    return s_u64FolderListings.load(std::memory_order_relaxed);
}

bool g_RKFindSpellings(const std::string & a_strDir, const std::string & a_strName, std::vector<std::string> & a_Names,
                       bool & a_bFromCache, bool a_bList)
{
    a_bFromCache                = false;
    const std::string strFolder = FolderKey(a_strDir);
    SListingCache &   Cache     = Listings();
    if (!a_bList)
    {
        // Without a kept listing there is nothing to check.
        std::lock_guard<std::mutex> Guard(Cache.Lock);
        auto                        it = Cache.Listings.find(strFolder);
        if (it == Cache.Listings.end())
        {
            a_Names.clear();
            return false;
        }
    }
    struct stat Stat;
    if (::stat(strFolder.c_str(), &Stat) != 0)
    {
        a_Names.clear();
        return false;
    }
    if (!a_bList)
    {
        std::lock_guard<std::mutex> Guard(Cache.Lock);
        auto                        it = Cache.Listings.find(strFolder);
        if (it == Cache.Listings.end() || !Answers(it->second, Stat))
        {
            a_Names.clear();
            return false;
        }
    }
    return FindSpellingsIn(strFolder, Stat, a_strName, a_Names, a_bFromCache);
}

bool g_RKFindSpellings(const std::string & a_strDir, const struct stat & a_DirStat, const std::string & a_strName,
                       std::vector<std::string> & a_Names, bool & a_bFromCache)
{
    a_bFromCache = false;
    return FindSpellingsIn(FolderKey(a_strDir), a_DirStat, a_strName, a_Names, a_bFromCache);
}

std::string g_RKResolvePath(const char * a_pcPath)
{
    struct stat Stat;
    bool        bExact = false;
    return g_RKResolvePath(a_pcPath, Stat, bExact);
}

namespace
{
    // The parent (its parts joined by single slashes, "/" first for an
    // absolute path) and the last part of a path of two parts or more whose
    // last part is a name ("." and ".." are not): false for any other path.
    bool SplitParentAndName(const std::string & a_strPath, std::string & a_strParent, std::string & a_strName)
    {
        std::size_t uFirst = 0;
        while (uFirst < a_strPath.size() && a_strPath[uFirst] == '/')
            ++uFirst;
        std::size_t uEnd = a_strPath.size();
        while (uEnd > uFirst && a_strPath[uEnd - 1] == '/')
            --uEnd;
        std::size_t const uSlash = uEnd > uFirst ? a_strPath.rfind('/', uEnd - 1) : std::string::npos;
        if (uSlash == std::string::npos || uSlash < uFirst)
            return false; // one part or none
        return SplitFolderAndName(a_strPath, a_strParent, a_strName);
    }

    // One part of a path resolved in the folder a_strCurrent (as the disk
    // spells it), appended to it; a part not found is kept as given and
    // marks the rest of the path lost.
    void ResolvePart(std::string & a_strCurrent, const std::string & a_strComponent, bool & a_bLost,
                     std::vector<std::string> & a_Spellings, struct stat & Stat)
    {
        if (a_bLost || a_strComponent == "." || a_strComponent == "..")
        {
            a_strCurrent = Join(a_strCurrent, a_strComponent);
            return;
        }
        std::string strExact = Join(a_strCurrent, a_strComponent);
        // The folder's names: a kept listing of an unchanged folder answers
        // whether the exact spelling is there as the disk would; otherwise
        // the disk is asked first and listed only when it says no.
        bool bFromCache = false;
        bool bListed    = g_RKFindSpellings(a_strCurrent, a_strComponent, a_Spellings, bFromCache, false);
        if (bFromCache ? std::find(a_Spellings.begin(), a_Spellings.end(), a_strComponent) != a_Spellings.end()
                       : ::lstat(strExact.c_str(), &Stat) == 0)
        {
            a_strCurrent = std::move(strExact);
            return;
        }
        if (!bFromCache)
            bListed = g_RKFindSpellings(a_strCurrent, a_strComponent, a_Spellings, bFromCache, true);
        std::string strBest;
        if (bListed)
        {
            for (const std::string & strName : a_Spellings)
            {
                if (std::strchr(strName.c_str(), '\\'))
                {
                    // Such a name cannot be reached through a Windows-shaped
                    // path, whose backslashes are separators.
                    g_RKTraceF("Corekit: skipping \"%s\" in \"%s\": the name holds a backslash\n", strName.c_str(),
                               a_strCurrent.c_str());
                    continue;
                }
                if (strBest.empty() || std::strcmp(strName.c_str(), strBest.c_str()) < 0)
                    strBest = strName;
            }
        }
        if (strBest.empty())
        {
            a_bLost      = true;
            a_strCurrent = std::move(strExact);
        }
        else
        {
            a_strCurrent = Join(a_strCurrent, strBest);
        }
    }
} // namespace

std::string g_RKResolvePath(const char * a_pcPath, struct stat & Stat, bool & a_bExact)
{
    std::string strPath = g_RKNativePath(a_pcPath);
    a_bExact            = false;
    if (strPath.empty())
        return strPath;
    if (::lstat(strPath.c_str(), &Stat) == 0)
    {
        a_bExact = true;
        return strPath;
    }

    bool const               bTrailing = strPath.size() > 1 && strPath.back() == '/';
    bool                     bLost     = false; // a part was not found: the rest is kept as given
    std::vector<std::string> Spellings;
    std::string              strCurrent;
    // When the folder exists as spelled, every part of it resolves to
    // itself: only the last part is looked for (a file about to be made,
    // most often), and the path is not taken apart further.
    std::string strParent, strName;
    if (SplitParentAndName(strPath, strParent, strName) && ::lstat(strParent.c_str(), &Stat) == 0)
    {
        strCurrent = std::move(strParent);
        ResolvePart(strCurrent, strName, bLost, Spellings, Stat);
    }
    else
    {
        std::vector<std::string> const Components = SplitAtSlashes(strPath);
        strCurrent                                = strPath[0] == '/' ? "/" : "";
        std::size_t uFirst                        = 0;
        if (Components.size() > 1)
        {
            std::string strJoined = strCurrent;
            for (std::size_t i = 0; i + 1 < Components.size(); ++i)
                strJoined = Join(strJoined, Components[i]);
            if (::lstat(strJoined.c_str(), &Stat) == 0)
            {
                strCurrent = strJoined;
                uFirst     = Components.size() - 1;
            }
        }
        for (std::size_t uComponent = uFirst; uComponent < Components.size(); ++uComponent)
            ResolvePart(strCurrent, Components[uComponent], bLost, Spellings, Stat);
    }
    if (bTrailing && (strCurrent.empty() || strCurrent.back() != '/'))
        strCurrent += '/';
    return strCurrent;
}

bool g_RKCanonicalizeString(const std::string & a_strIn, std::string & a_strOut)
{
    a_strOut.clear();
    if (a_strIn.empty())
        return false;
    char        cSeparator = '\\';
    std::size_t uFirstSep  = a_strIn.find_first_of("\\/");
    if (uFirstSep != std::string::npos)
        cSeparator = a_strIn[uFirstSep];

    std::string strPrefix;
    std::size_t uPos = 0;
    if (a_strIn.size() >= 2 && a_strIn[1] == ':')
    {
        strPrefix = a_strIn.substr(0, 2);
        uPos      = 2;
    }
    bool bRooted = uPos < a_strIn.size() && (a_strIn[uPos] == '/' || a_strIn[uPos] == '\\');
    if (bRooted)
        strPrefix += cSeparator;
    bool bTrailing = a_strIn.size() > uPos && (a_strIn.back() == '/' || a_strIn.back() == '\\');

    std::vector<std::string> Parts;
    while (uPos <= a_strIn.size())
    {
        std::size_t uNext = a_strIn.find_first_of("\\/", uPos);
        if (uNext == std::string::npos)
            uNext = a_strIn.size();
        std::string strPart = a_strIn.substr(uPos, uNext - uPos);
        if (strPart == "..")
        {
            if (!Parts.empty())
                Parts.pop_back();
            // A ".." with nothing left to remove would climb above the start
            // of the path: it is dropped.
        }
        else if (!strPart.empty() && strPart != ".")
        {
            Parts.push_back(strPart);
        }
        uPos = uNext + 1;
    }
    a_strOut = strPrefix;
    for (std::size_t i = 0; i < Parts.size(); ++i)
    {
        if (i > 0)
            a_strOut += cSeparator;
        a_strOut += Parts[i];
    }
    if (bTrailing && !Parts.empty())
        a_strOut += cSeparator;
    return true;
}

bool g_RKMatchPattern(const char * a_pcName, const char * a_pcPattern, std::size_t a_PatternLength)
{
    if (a_PatternLength == 3 && std::memcmp(a_pcPattern, "*.*", 3) == 0)
        return true;
    // Iterative wildcard match with back-tracking to the last '*'.
    const char * pName        = a_pcName;
    std::size_t  uPattern     = 0;
    const char * pStarName    = nullptr;
    std::size_t  uStarPattern = 0;
    bool         bStar        = false;
    while (*pName)
    {
        // A '*' of the pattern is always a wildcard, also where the name
        // holds a '*' itself.
        if (uPattern < a_PatternLength && a_pcPattern[uPattern] == '*')
        {
            bStar        = true;
            uStarPattern = ++uPattern;
            pStarName    = pName;
        }
        else if (uPattern < a_PatternLength &&
                 (a_pcPattern[uPattern] == '?' || g_AsciiToLower(a_pcPattern[uPattern]) == g_AsciiToLower(*pName)))
        {
            ++pName;
            ++uPattern;
        }
        else if (bStar)
        {
            uPattern = uStarPattern;
            pName    = ++pStarName;
        }
        else
        {
            return false;
        }
    }
    while (uPattern < a_PatternLength && a_pcPattern[uPattern] == '*')
        ++uPattern;
    return uPattern == a_PatternLength;
}

bool g_RKMatchSpecList(const char * a_pcName, const char * a_pcSpec)
{
    const char * pStart = a_pcSpec;
    for (;;)
    {
        while (*pStart == ' ')
            ++pStart;
        const char * pEnd    = std::strchr(pStart, ';');
        std::size_t  uLength = pEnd ? static_cast<std::size_t>(pEnd - pStart) : std::strlen(pStart);
        while (uLength > 0 && pStart[uLength - 1] == ' ')
            --uLength;
        if (g_RKMatchPattern(a_pcName, pStart, uLength))
            return true;
        if (!pEnd)
            return false;
        pStart = pEnd + 1;
    }
}

int g_RKCompareNoCaseAscii(const char * a_pcLeft, const char * a_pcRight)
{
    for (;; ++a_pcLeft, ++a_pcRight)
    {
        unsigned char l = static_cast<unsigned char>(g_AsciiToLower(*a_pcLeft));
        unsigned char r = static_cast<unsigned char>(g_AsciiToLower(*a_pcRight));
        if (l != r || l == 0)
            return static_cast<int>(l) - static_cast<int>(r);
    }
}

bool g_RKGetCurrentDirectoryString(std::string & a_strOut)
{
    std::vector<char> Buffer(256);
    for (;;)
    {
        if (::getcwd(Buffer.data(), Buffer.size()))
        {
            a_strOut = Buffer.data();
            return true;
        }
        if (errno != ERANGE || Buffer.size() >= (1u << 20))
            return false;
        Buffer.resize(Buffer.size() * 2);
    }
}

SRKFileTime g_RKFileTimeFromTimespec(const struct timespec & a_Time)
{
    TSI64 i64Seconds = static_cast<TSI64>(a_Time.tv_sec) + static_cast<TSI64>(s_u64EpochDifference);
    if (i64Seconds < 0)
        return g_RKFileTimeFromU64(0);
    TSU64 u64Ticks = static_cast<TSU64>(i64Seconds) * s_u64TicksPerSecond + static_cast<TSU64>(a_Time.tv_nsec) / 100;
    return g_RKFileTimeFromU64(u64Ticks);
}

struct timespec g_RKTimespecFromFileTime(const SRKFileTime & a_Time)
{
    TSU64           u64Ticks = g_RKFileTimeToU64(a_Time);
    struct timespec Result;
    Result.tv_sec  = static_cast<time_t>(static_cast<TSI64>(u64Ticks / s_u64TicksPerSecond) -
                                        static_cast<TSI64>(s_u64EpochDifference));
    Result.tv_nsec = static_cast<decltype(Result.tv_nsec)>((u64Ticks % s_u64TicksPerSecond) * 100);
    return Result;
}

TSU32 g_RKAttributesFromStat(const struct stat & a_Stat, const char * a_pcName)
{
    TSU32 Attributes = S_ISDIR(a_Stat.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!(a_Stat.st_mode & S_IWUSR))
        Attributes |= FILE_ATTRIBUTE_READONLY;
    if (a_pcName && a_pcName[0] == '.' && std::strcmp(a_pcName, ".") != 0 && std::strcmp(a_pcName, "..") != 0)
        Attributes |= FILE_ATTRIBUTE_HIDDEN;
    return Attributes;
}

namespace
{
    bool FillFromStatx(int a_DirFd, const char * a_pcPath, int a_Flags, SRKFileData & a_Data, const char * a_pcName)
    {
        struct statx Statx;
        if (::statx(a_DirFd, a_pcPath, a_Flags, STATX_BASIC_STATS | STATX_BTIME, &Statx) != 0)
            return false;
        struct stat Stat = {};
        Stat.st_mode     = Statx.stx_mode;
        auto ToTimespec  = [](const struct statx_timestamp & a_Stamp)
        {
            struct timespec Time;
            Time.tv_sec  = static_cast<time_t>(a_Stamp.tv_sec);
            Time.tv_nsec = static_cast<decltype(Time.tv_nsec)>(a_Stamp.tv_nsec);
            return Time;
        };
        a_Data.CreationTime =
            g_RKFileTimeFromTimespec(ToTimespec((Statx.stx_mask & STATX_BTIME) ? Statx.stx_btime : Statx.stx_ctime));
        a_Data.LastAccessTime = g_RKFileTimeFromTimespec(ToTimespec(Statx.stx_atime));
        a_Data.LastWriteTime  = g_RKFileTimeFromTimespec(ToTimespec(Statx.stx_mtime));
        TSU64 u64Size         = S_ISDIR(Statx.stx_mode) ? 0 : Statx.stx_size;
        a_Data.FileSizeHigh   = static_cast<TSU32>(u64Size >> 32);
        a_Data.FileSizeLow    = static_cast<TSU32>(u64Size);
        a_Data.Attributes     = g_RKAttributesFromStat(Stat, a_pcName);
        return true;
    }
} // namespace

bool g_RKFillFileDataFromPath(const std::string & a_strPath, SRKFileData & a_Data, bool a_bKeepReserved)
{
    SRKFileData  Data   = a_Data;
    std::size_t  uSlash = a_strPath.find_last_of('/');
    const char * pcName = a_strPath.c_str() + (uSlash == std::string::npos ? 0 : uSlash + 1);
    if (!FillFromStatx(AT_FDCWD, a_strPath.c_str(), 0, Data, pcName))
        return false;
    if (!a_bKeepReserved)
    {
        Data.Reserved0 = 0;
        Data.Reserved1 = 0;
    }
    a_Data = Data;
    return true;
}

bool g_RKFillFileDataFromEntry(int a_DirFd, const char * a_pcName, SRKFileData & a_Data)
{
    a_Data = SRKFileData{};
    return FillFromStatx(a_DirFd, a_pcName, AT_NO_AUTOMOUNT, a_Data, a_pcName);
}

bool g_RKFillFileDataFromEntryPath(const std::string & a_strPath, const char * a_pcName, SRKFileData & a_Data)
{
    a_Data = SRKFileData{};
    return FillFromStatx(AT_FDCWD, a_strPath.c_str(), AT_NO_AUTOMOUNT, a_Data, a_pcName);
}

bool g_RKFillFileDataFromFd(int a_Fd, SRKFileData & a_Data)
{
    return FillFromStatx(a_Fd, "", AT_EMPTY_PATH, a_Data, nullptr);
}

int g_RKFdFromHandle(void * a_hFile)
{
    std::intptr_t iValue = reinterpret_cast<std::intptr_t>(a_hFile);
    if (iValue < 0 || iValue > INT_MAX)
        return -1;
    return static_cast<int>(iValue);
}
