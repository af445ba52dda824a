// Reads arbitrary bytes as tagged server records (lines of key=value) and
// parses them as file information, opened files and changes: never a crash,
// and the other opens never grow past their cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "depotlink/ts_perforce.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    TSCPerforce Client;
    std::string strText(reinterpret_cast<char const *>(a_pData), a_Size);
    size_t      uStart = 0;
    while (uStart < strText.size())
    {
        size_t uEnd = strText.find('\n', uStart);
        if (uEnd == std::string::npos)
            uEnd = strText.size();
        std::string strLine  = strText.substr(uStart, uEnd - uStart);
        size_t      uEqual   = strLine.find('=');
        std::string strKey   = strLine.substr(0, uEqual);
        std::string strValue = uEqual == std::string::npos ? std::string() : strLine.substr(uEqual + 1);
        Client.AddTag(bCString(strKey.c_str(), static_cast<TSI32>(strKey.size())),
                      bCString(strValue.c_str(), static_cast<TSI32>(strValue.size())));
        uStart = uEnd + 1;
    }
    TSSDepotlinkFileInfo Info;
    Info.Reset();
    Client.ParseFileInfo(Info);
    if (Info.m_arrOtherOpens.GetCount() > 4096)
        std::abort();
    TSSDepotlinkOpenedInfo Opened;
    Client.ParseOpened(Opened);
    TSSDepotlinkChangesInfo Changes;
    Client.ParseChanges(Changes);
    if (Opened.m_arrFiles.GetCount() > Client.GetTags().GetCount() ||
        Changes.m_arrChanges.GetCount() > Client.GetTags().GetCount())
        std::abort();
    return 0;
}
