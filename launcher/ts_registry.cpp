/*
 * Keeps named string values in a plain text ini file, grouped under one header line per key path.
 * Reading and writing share the same path lookup, line reader and header format, so a value is
 * found again only under the exact key path and name it was written with. Nothing is cached
 * between calls: each one reads the file again, and a write puts every line back out.
 */
#include "launcher/ts_registry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
    std::string Section(std::string const & a_strKeyPath)
    {
        return "[HKCU/" + a_strKeyPath + "]";
    }

    // A file that cannot be opened gives no lines, so the first write starts from an empty list.
    std::vector<std::string> ReadLines(std::string const & a_strFile)
    {
        std::vector<std::string> arrLines;
        std::ifstream            In(a_strFile);
        std::string              strLine;
        while (std::getline(In, strLine))
            arrLines.push_back(strLine);
        return arrLines;
    }
} // namespace

std::string g_GetRegistryFile()
{
    std::string strBase;
    // A variable that is set but empty counts as unset.
    if (char const * pcConfig = std::getenv("XDG_CONFIG_HOME"); pcConfig && *pcConfig)
        strBase = pcConfig;
    else if (char const * pcHome = std::getenv("HOME"); pcHome && *pcHome)
        strBase = std::string(pcHome) + "/.config";
    return strBase.empty() ? std::string() : strBase + "/Kalder/registry.ini";
}

bool g_SetRegistryValue(std::string const & a_strKeyPath, std::string const & a_strName, std::string const & a_strValue)
{
    std::string const strFile = g_GetRegistryFile();
    if (strFile.empty())
        return false;
    std::vector<std::string> arrLines   = ReadLines(strFile);
    std::string const        strSection = Section(a_strKeyPath);
    std::string const        strEntry   = a_strName + "=" + a_strValue;
    bool                     bIn = false, bDone = false;
    size_t                   uInsertAt = arrLines.size();
    for (size_t i = 0; i < arrLines.size() && !bDone; ++i)
    {
        std::string const & strLine = arrLines[i];
        if (!strLine.empty() && strLine[0] == '[')
        {
            if (bIn)
            {
                // The next header ends the wanted section, so a new entry goes just before it, as
                // the section's last line.
                uInsertAt = i;
                break;
            }
            bIn = strLine == strSection;
            continue;
        }
        // The "=" is part of the comparison: for the name "Vol", the line "Volume=3" offers "Volu"
        // against "Vol=" and does not match.
        if (bIn && strLine.compare(0, a_strName.size() + 1, a_strName + "=") == 0)
        {
            arrLines[i] = strEntry;
            bDone       = true;
        }
    }
    if (!bDone)
    {
        // If the wanted section is the file's last, bIn is still true here and the entry is simply
        // appended; only a section never met gets a new header.
        if (!bIn && uInsertAt == arrLines.size())
        {
            arrLines.push_back(strSection);
            uInsertAt = arrLines.size();
        }
        arrLines.insert(arrLines.begin() + static_cast<std::ptrdiff_t>(uInsertAt), strEntry);
    }
    std::error_code Error;
    // An error here is not checked, since without the folder the temporary fails to open and the
    // flush below reports it.
    std::filesystem::create_directories(std::filesystem::path(strFile).parent_path(), Error);
    // A temporary of this process's own: two programs writing at once (a
    // tool beside the game, two test runs) each rename a whole file over it.
    std::string const strTemporary = strFile + ".tmp." + std::to_string(::getpid());
    {
        std::ofstream Out(strTemporary, std::ios::trunc);
        for (std::string const & strLine : arrLines)
            Out << strLine << '\n';
        // Flushing before the test brings out buffered write errors while the old file is still
        // untouched.
        if (!Out.flush())
        {
            Out.close();
            std::filesystem::remove(strTemporary, Error);
            return false;
        }
    }
    std::filesystem::rename(strTemporary, strFile, Error);
    if (!Error)
        return true;
    std::error_code Ignored;
    std::filesystem::remove(strTemporary, Ignored);
    return false;
}

std::string g_GetRegistryValue(std::string const & a_strKeyPath, std::string const & a_strName)
{
    bool bIn = false;
    for (std::string const & strLine : ReadLines(g_GetRegistryFile()))
    {
        // Each header switches the match on or off, and the first matching entry wins.
        if (!strLine.empty() && strLine[0] == '[')
            bIn = strLine == Section(a_strKeyPath);
        else if (bIn && strLine.compare(0, a_strName.size() + 1, a_strName + "=") == 0)
            return strLine.substr(a_strName.size() + 1);
    }
    return std::string();
}
