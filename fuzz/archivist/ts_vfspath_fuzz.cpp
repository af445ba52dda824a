// Virtual paths and directory-change notifications from arbitrary bytes. The
// first byte picks the reader: path checks, or the watcher's parsing of a
// notification buffer. Whatever the input, nothing may fault; a path the
// checks accept never holds a component that could leave its folder, and
// every parsed record names only bytes of the buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "archivist/ts_dirwatch.h"
#include "archivist/ts_node.h"
#include "archivist/ts_vfspath.h"

namespace
{
    class CCountingReader : public CRKDirectoryChangeReader
    {
    public:
        std::size_t Bytes = 0;

    protected:
        void OnDirectoryChange(const SRKFileChange & a_Change) override
        {
            Bytes += static_cast<std::size_t>(a_Change.Name.GetLength() + a_Change.NewName.GetLength());
        }
    };

    // True when a component of the path (one trailing separator allowed) is
    // empty, "." or "..", or holds NUL or ':'.
    bool HasBadComponent(std::string a_strPath)
    {
        if (a_strPath.size() > 1 && (a_strPath.back() == '/' || a_strPath.back() == '\\'))
            a_strPath.pop_back();
        std::size_t uStart = 0;
        for (std::size_t i = 0; i <= a_strPath.size(); ++i)
        {
            if (i < a_strPath.size() && a_strPath[i] != '/' && a_strPath[i] != '\\')
                continue;
            std::string strPart = a_strPath.substr(uStart, i - uStart);
            if (strPart.empty() || strPart == "." || strPart == ".." || strPart.find('\0') != std::string::npos ||
                strPart.find(':') != std::string::npos)
                return true;
            uStart = i + 1;
        }
        return false;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * a_pData, std::size_t a_Size)
{
    if (a_Size == 0)
        return 0;
    const char * pcText  = reinterpret_cast<const char *>(a_pData + 1);
    TSI32        iLength = static_cast<TSI32>(a_Size - 1);
    if (a_pData[0] & 1)
    {
        CCountingReader Reader;
        Reader.ProcessNotifications(a_pData + 1, static_cast<TSU32>(a_Size - 1));
        if (Reader.Bytes > a_Size * 2)
            std::abort();
        return 0;
    }
    bCString    strPath(pcText, iLength);
    bool        bPattern = (a_pData[0] & 2) != 0;
    std::string strText(pcText, static_cast<std::size_t>(iLength));
    if (g_RKIsSafeRelativePath(strPath, bPattern) && !strText.empty() && HasBadComponent(strText))
        std::abort();
    bCString strJoined;
    if (g_RKJoinPhysicalPath("\\base\\", strPath, strJoined, bPattern))
    {
        std::string strOut(strJoined.GetText(), static_cast<std::size_t>(strJoined.GetLength()));
        if (strOut.compare(0, 6, "\\base\\") != 0 || (strOut.size() > 6 && HasBadComponent(strOut.substr(6))))
            std::abort();
    }
    if (g_RKIsSafeVirtualPath(strPath, bPattern))
    {
        std::size_t uColon = strText.find(':');
        if (strText[0] != '#' || uColon == std::string::npos)
            std::abort();
        if (uColon + 1 < strText.size() && strText[uColon + 1] != '/')
            std::abort();
        if (uColon + 2 < strText.size() && HasBadComponent(strText.substr(uColon + 2)))
            std::abort();
    }
    bCString strName = g_RKReduceVariantName(strPath);
    if (strName.GetLength() > strPath.GetLength())
        std::abort();
    return 0;
}
