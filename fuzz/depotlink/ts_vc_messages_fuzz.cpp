// Sends arbitrary texts through the client's message, error and prompt
// callbacks under every command code: the status is always the last text
// and a prompt's answer is one of the known words.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "depotlink/ts_perforce.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size < 2)
        return 0;
    char        cLevel = static_cast<char>(a_pData[0]);
    bool        bError = (a_pData[1] & 1) != 0;
    std::string strText(reinterpret_cast<char const *>(a_pData + 2), a_Size - 2);
    // The callbacks see C texts: they end at the first zero byte.
    strText = strText.c_str();
    for (int iCode = 0; iCode <= 17; ++iCode)
    {
        TSCPerforce Client;
        Client.SetCommand(static_cast<TSEDepotlinkCommand>(iCode));
        if (bError)
            Client.OutputError(strText.c_str());
        else
            Client.OutputInfo(cLevel, strText.c_str());
        if (strText != Client.GetStatus().GetText())
            std::abort();
        std::string strAnswer;
        Client.Prompt(strText, strAnswer, false, nullptr);
        if (iCode == TSEDepotlinkCommand_ResolveFile && strAnswer != "n" && strAnswer != "m")
            std::abort();
    }
    return 0;
}
