// Path strings of the framework: separators, volume roots and the tests for
// absolute and relative forms. These work on the characters only and never
// ask the file system.

#include "corekit/ts_rkfile.h"

#include <cstring>
#include <string>
#include <string_view>

#include "bedrock/kernel/ts_codec.h"
#include "corekit/posix/ts_posix.h"

// Edits, classifies, splits and joins path strings, accepting both '/' and '\' when it reads them.
// The bCString functions change their argument in place through small shared helpers, while the
// buffer and string forms of split and join both rest on SplitParts and JoinParts. Functions that
// fill character buffers check the size, terminator included, before they copy. Full and canonical
// paths are worked out by helpers from ts_posix.h, and this code adds the argument and size checks
// around them.
const char         g_cVolumeNamePrefix             = '#';
// A const at namespace scope is normally private to its source file. The extern declarations in
// ts_rkfile.h give these external linkage, so that include must stay.
const char         g_cVolumeTerminator             = ':';
const char         g_cUnixDirTerminator            = '/';
const char         g_cWindowsDirTerminator         = '\\';
const char * const g_pcDirTerminators              = "\\/";
const char * const g_pcIllegalNameCharacters       = "\\/:*?\"<>|";
// Differs from the name set by leaving out ':', which ends a volume name; the filter set below
// leaves out '*' and '?', which are wildcards there.
const char * const g_pcIllegalVolumeCharacters     = "\\/*?\"<>|";
const char * const g_pcIllegalNameFilterCharacters = "\\/:\"<>|";
const char * const g_pszSelf                       = ".";
const char * const g_pszParent                     = "..";

namespace
{
    char LastChar(const bCString & a_strPath)
    {
        int iLength = a_strPath.GetLength();
        return iLength > 0 ? a_strPath[iLength - 1] : '\0';
    }

    // An empty path stays empty, because a separator alone would turn it into the root. Either
    // kind of separator at the end counts, so "dir\" gets no '/' added.
    void AddSeparator(bCString & a_strPath, char a_cSeparator)
    {
        if (a_strPath.IsEmpty())
            return;
        char cLast = LastChar(a_strPath);
        if (cLast != '/' && cLast != '\\')
            a_strPath += a_cSeparator;
    }

    // Removes one character at most, and only the separator asked for: with '/', "a//" becomes
    // "a/" and "a\" stays as it is.
    void RemoveSeparator(bCString & a_strPath, char a_cSeparator)
    {
        if (!a_strPath.IsEmpty() && LastChar(a_strPath) == a_cSeparator)
            a_strPath.Delete(a_strPath.GetLength() - 1, 1);
    }
} // namespace

void g_RKPathMakeUnix(bCString & a_strPath)
{
    a_strPath.Replace('\\', '/');
}

void g_RKPathMakeWindows(bCString & a_strPath)
{
    a_strPath.Replace('/', '\\');
}

void g_RKPathAddUnixDirSeparator(bCString & a_strPath)
{
    AddSeparator(a_strPath, '/');
}

void g_RKPathAddWindowsDirSeparator(bCString & a_strPath)
{
    AddSeparator(a_strPath, '\\');
}

void g_RKPathRemoveUnixDirSeparator(bCString & a_strPath)
{
    RemoveSeparator(a_strPath, '/');
}

void g_RKPathRemoveWindowsDirSeparator(bCString & a_strPath)
{
    RemoveSeparator(a_strPath, '\\');
}

void g_RKPathMakeUnixDir(bCString & a_strPath)
{
    g_RKPathMakeUnix(a_strPath);
    g_RKPathAddUnixDirSeparator(a_strPath);
}

void g_RKPathMakeWindowsDir(bCString & a_strPath)
{
    g_RKPathMakeWindows(a_strPath);
    g_RKPathAddWindowsDirSeparator(a_strPath);
}

void g_RKPathMakeUnixFile(bCString & a_strPath)
{
    // The conversion must come first, since the removal looks only for '/': "dir\" becomes "dir/"
    // and then "dir".
    g_RKPathMakeUnix(a_strPath);
    g_RKPathRemoveUnixDirSeparator(a_strPath);
}

void g_RKPathMakeWindowsFile(bCString & a_strPath)
{
    g_RKPathMakeWindows(a_strPath);
    g_RKPathRemoveWindowsDirSeparator(a_strPath);
}

// Reduces a path to the root of its volume in the virtual form. "data" gives "#data:/",
// "#data:/x/y" gives "#data:/" and "C:\x" gives "#C:/"; an empty path is left alone.
void g_RKPathMakeVolumeRoot(bCString & a_strPath)
{
    if (a_strPath.IsEmpty())
        return;
    std::string strInput(a_strPath.GetText(), static_cast<std::size_t>(a_strPath.GetLength()));
    std::string strRoot;
    if (strInput[0] != g_cVolumeNamePrefix)
        strRoot += g_cVolumeNamePrefix;
    std::size_t uColon = strInput.find(g_cVolumeTerminator);
    if (uColon == std::string::npos)
    {
        strRoot += strInput;
        strRoot += g_cVolumeTerminator;
    }
    else
    {
        // Keeps the text through the first ':' and drops whatever follows it.
        strRoot.append(strInput, 0, uColon + 1);
    }
    strRoot += g_cUnixDirTerminator;
    a_strPath = strRoot.c_str();
}

bool g_RKPathIsDots(const bCString & a_strPath)
{
    int iLength = a_strPath.GetLength();
    if (iLength == 1)
        return a_strPath[0] == '.';
    if (iLength == 2)
        return a_strPath[0] == '.' && a_strPath[1] == '.';
    return false;
}

// Needs a letter and a ':' but no separator after them, so "C:" and "C:x" count too.
bool g_RKPathIsAbsPhysical(const bCString & a_strPath)
{
    if (a_strPath.GetLength() < 2 || a_strPath[1] != g_cVolumeTerminator)
        return false;
    char c = a_strPath[0];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The ':' may stand anywhere after the '#': "#data:/x" is virtual, "#data" is not.
bool g_RKPathIsAbsVirtual(const bCString & a_strPath)
{
    if (a_strPath.IsEmpty() || a_strPath[0] != g_cVolumeNamePrefix)
        return false;
    return std::memchr(a_strPath.GetText(), g_cVolumeTerminator, static_cast<std::size_t>(a_strPath.GetLength())) !=
           nullptr;
}

// Whatever fits neither absolute form is relative, the empty string included.
bool g_RKPathIsRelative(const bCString & a_strPath)
{
    return !g_RKPathIsAbsPhysical(a_strPath) && !g_RKPathIsAbsVirtual(a_strPath);
}

int g_RKCompareNamesMatchCase(const bCString & a_strLeft, const bCString & a_strRight)
{
    return a_strLeft.Compare(a_strRight);
}

int g_RKCompareNamesNoCase(const bCString & a_strLeft, const bCString & a_strRight)
{
    return a_strLeft.CompareNoCase(a_strRight);
}

// g_RKIsEqualNamePart follows the same rule on raw characters; a change to one has to be made in
// the other.
bool g_RKIsEqualName(const bCString & a_strLeft, const bCString & a_strRight)
{
    return a_strLeft.GetLength() == a_strRight.GetLength() && a_strLeft.CompareNoCase(a_strRight) == 0;
}

// The part needs no terminator, as just a_iLength characters are read. The first 4 characters of
// "Data/x" equal the name "DATA".
bool g_RKIsEqualNamePart(const char * a_pcPart, TSI32 a_iLength, const bCString & a_strName)
{
    // As the comparison of two strings: the lengths agree, then the
    // characters with A-Z folded, up to the first NUL.
    if (a_iLength != a_strName.GetLength())
        return false;
    const char * pcName = a_strName.GetText();
    for (TSI32 i = 0; i < a_iLength; ++i)
    {
        char const cLeft = g_AsciiToLower(a_pcPart[i]);
        if (cLeft != g_AsciiToLower(pcName[i]))
            return false;
        // Both sides hold a NUL here, since the characters have just compared equal.
        if (cLeft == '\0')
            break;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Character buffers
// ---------------------------------------------------------------------------

namespace
{
    bool IsSeparator(char c)
    {
        return c == '/' || c == '\\';
    }

    // Copies a part into a caller's buffer of the given size; false when it
    // does not fit.
    bool CopyPart(char * a_pcOut, std::size_t a_Size, std::string_view a_Part)
    {
        // A null buffer means the caller does not want this part, which counts as success.
        if (!a_pcOut)
            return true;
        // The terminator needs room too: a drive buffer of 3 holds exactly "C:", and one of 256
        // holds up to 255 characters.
        if (a_Part.size() + 1 > a_Size)
            return false;
        if (!a_Part.empty()) // an empty view may have no data at all
            std::memcpy(a_pcOut, a_Part.data(), a_Part.size());
        a_pcOut[a_Part.size()] = '\0';
        return true;
    }
} // namespace

namespace
{
    // The parts of a path as the C runtime's splitter gives them: drive
    // ("X:"), directory through the last separator, name, extension from
    // the last '.' on. The parts are views of the path given: every look-up
    // of a file splits its path, and copies of the parts were most of that.
    struct SPathParts
    {
        std::string_view Drive, Dir, Name, Ext;
    };

    // The views point into a_pcPath, so that text must stay alive and unchanged while the parts
    // are in use. "C:\dir\file.tar.gz" gives "C:", "\dir\", "file.tar" and ".gz". The four parts
    // in order always make up the whole path.
    SPathParts SplitParts(const char * a_pcPath)
    {
        SPathParts             Parts;
        const std::string_view strPath(a_pcPath);
        std::size_t            uStart = 0;
        if (strPath.size() >= 2 && strPath[1] == ':')
        {
            Parts.Drive = strPath.substr(0, 2);
            uStart      = 2;
        }
        std::size_t uLastSep = std::string::npos;
        for (std::size_t i = uStart; i < strPath.size(); ++i)
            if (IsSeparator(strPath[i]))
                uLastSep = i;
        std::size_t uNameStart = uStart;
        if (uLastSep != std::string::npos)
        {
            Parts.Dir  = strPath.substr(uStart, uLastSep + 1 - uStart);
            uNameStart = uLastSep + 1;
        }
        // The dot is sought only after the last separator, so "a.b/c" has the name "c" and no
        // extension.
        std::string_view const strFile = strPath.substr(uNameStart);
        std::size_t const      uDot    = strFile.rfind('.');
        if (uDot != std::string::npos)
        {
            Parts.Name = strFile.substr(0, uDot);
            Parts.Ext  = strFile.substr(uDot);
        }
        else
        {
            Parts.Name = strFile;
        }
        return Parts;
    }

    // Null or empty parts are skipped and missing punctuation is supplied: "C", "dir", "file" and
    // "txt" give "C:dir\file.txt". No separator is put between drive and directory. Parts that
    // came from SplitParts already carry their punctuation and join back to the same path.
    std::string JoinParts(const char * a_pcDrive, const char * a_pcDir, const char * a_pcName, const char * a_pcExt)
    {
        std::string strPath;
        if (a_pcDrive && *a_pcDrive)
        {
            strPath += a_pcDrive;
            if (std::strlen(a_pcDrive) == 1)
                strPath += ':';
        }
        if (a_pcDir && *a_pcDir)
        {
            strPath += a_pcDir;
            if (!IsSeparator(strPath.back()))
                strPath += '\\';
        }
        if (a_pcName)
            strPath += a_pcName;
        if (a_pcExt && *a_pcExt)
        {
            if (a_pcExt[0] != '.')
                strPath += '.';
            strPath += a_pcExt;
        }
        return strPath;
    }
} // namespace

bool g_RKSplitPath(const char * a_pcPath, char * a_pcDrive, char * a_pcDir, char * a_pcName, char * a_pcExt)
{
    // The outputs are emptied before the path is read, so a_pcPath must not be one of these
    // buffers.
    for (char * pOut : {a_pcDrive, a_pcDir, a_pcName, a_pcExt})
        if (pOut)
            pOut[0] = '\0';
    if (!a_pcPath)
        return false;
    const SPathParts Parts = SplitParts(a_pcPath);
    if (!CopyPart(a_pcDrive, RK_SPLIT_DRIVE_SIZE, Parts.Drive) || !CopyPart(a_pcDir, RK_SPLIT_PART_SIZE, Parts.Dir) ||
        !CopyPart(a_pcName, RK_SPLIT_PART_SIZE, Parts.Name) || !CopyPart(a_pcExt, RK_SPLIT_PART_SIZE, Parts.Ext))
    {
        // Parts copied before the one that did not fit are cleared again, so a caller never sees
        // half a result.
        for (char * pOut : {a_pcDrive, a_pcDir, a_pcName, a_pcExt})
            if (pOut)
                pOut[0] = '\0';
        return false;
    }
    return true;
}

bool g_RKMakePath(char * a_pcPath, const char * a_pcDrive, const char * a_pcDir, const char * a_pcName,
                  const char * a_pcExt)
{
    if (!a_pcPath)
        return false;
    // The joined string is complete before the buffer is written, so an input may point into
    // a_pcPath. The temporary lives until CopyPart returns.
    if (!CopyPart(a_pcPath, RK_MAX_PATH, JoinParts(a_pcDrive, a_pcDir, a_pcName, a_pcExt)))
    {
        a_pcPath[0] = '\0';
        return false;
    }
    return true;
}

void g_RKSplitPathString(const bCString & a_strPath, bCString * a_pDrive, bCString * a_pDir, bCString * a_pName,
                         bCString * a_pExt)
{
    const SPathParts Parts = SplitParts(a_strPath.GetText());
    // A view has no terminator of its own, so each part goes through a std::string to get one. The
    // views read the text of a_strPath, so no output may be that same object.
    if (a_pDrive)
        *a_pDrive = std::string(Parts.Drive).c_str();
    if (a_pDir)
        *a_pDir = std::string(Parts.Dir).c_str();
    if (a_pName)
        *a_pName = std::string(Parts.Name).c_str();
    if (a_pExt)
        *a_pExt = std::string(Parts.Ext).c_str();
}

bCString g_RKMakePathString(const char * a_pcDrive, const char * a_pcDir, const char * a_pcName, const char * a_pcExt)
{
    return bCString(JoinParts(a_pcDrive, a_pcDir, a_pcName, a_pcExt).c_str());
}

// Returns a_pcAbs, or nullptr on failure with the buffer untouched. A relative path is put behind
// the current directory before it is made canonical: "a/b" in "/srv/data" becomes "/srv/data/a/b",
// which needs a buffer of 14.
char * g_RKFullPath(char * a_pcAbs, const char * a_pcRel, TSU32 a_Size)
{
    if (!a_pcAbs || !a_pcRel || a_Size == 0)
        return nullptr;
    std::string strRel = g_RKNativePath(a_pcRel);
    std::string strFull;
    if (!strRel.empty() && strRel[0] == '/')
    {
        strFull = strRel;
    }
    else
    {
        std::string strCurrent;
        if (!g_RKGetCurrentDirectoryString(strCurrent))
            return nullptr;
        strFull = strCurrent + "/" + strRel;
    }
    std::string strCanonical;
    if (!g_RKCanonicalizeString(strFull, strCanonical))
        return nullptr;
    if (strCanonical.size() + 1 > a_Size)
        return nullptr;
    std::memcpy(a_pcAbs, strCanonical.c_str(), strCanonical.size() + 1);
    return a_pcAbs;
}

bool g_RKPathMatchSpec(const char * a_pcFile, const char * a_pcSpec)
{
    // An empty file name matches nothing, whatever the pattern.
    if (!a_pcFile || !*a_pcFile || !a_pcSpec)
        return false;
    return g_RKMatchSpecList(a_pcFile, a_pcSpec);
}

bool g_RKPathCanonicalize(char * a_pcDst, const char * a_pcSrc)
{
    return g_RKPathCanonicalizeN(a_pcDst, RK_MAX_PATH, a_pcSrc);
}

bool g_RKPathCanonicalizeN(char * a_pcDst, TSU32 a_Size, const char * a_pcSrc)
{
    if (!a_pcDst || !a_pcSrc || a_Size == 0)
        return false;
    std::string strOut;
    // On failure the output is emptied, unlike in g_RKFullPath, which leaves its buffer as it was.
    if (!g_RKCanonicalizeString(a_pcSrc, strOut) || strOut.size() + 1 > a_Size)
    {
        a_pcDst[0] = '\0';
        return false;
    }
    std::memcpy(a_pcDst, strOut.c_str(), strOut.size() + 1);
    return true;
}
