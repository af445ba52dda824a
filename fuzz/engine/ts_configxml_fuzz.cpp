// Loads arbitrary bytes as a configuration layer, replacing and merging.
// Whatever loads must read, walk, save and load back into the same layer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/core/ts_configadmin.h"
#include "fuzz/engine/ts_fuzzfolder.h"

namespace
{
    class eCFuzzConfigAdmin : public eCConfigAdmin
    {
    public:
        eCFuzzConfigAdmin() = default;
    };

    // A private folder for the layer file and its saved copy.
    std::string const & Folder()
    {
        return g_FuzzFolder("configxml");
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    bCString const strIn((Folder() + "/in.xml").c_str());
    bCString const strOut((Folder() + "/out.xml").c_str());
    std::FILE *    pFile = std::fopen(strIn.GetText(), "wb");
    if (!pFile)
        return 0;
    if (a_Size)
        std::fwrite(a_pData, 1, a_Size, pFile);
    std::fclose(pFile);

    eCFuzzConfigAdmin Admin;
    Admin.CreateConfig(eECfgLayer_Global);
    Admin.SetValue(eECfgLayer_Global, bCString("/Engine/Window/Left"), 3);
    TSBool const bMerge = a_Size > 0 && (a_pData[0] & 1);
    if (!Admin.LoadConfigXML(strIn, bCString("global:/"), bMerge))
        return 0;

    // Reads, walks and completion on whatever the file held.
    TSI32                         iValue = 0;
    TSF32                         fValue = 0.0f;
    bTObjArray<bCString>          arrKeys;
    bTObjArray<eSCfgKeyValuePair> arrPairs;
    Admin.GetValue(bCString("/Engine/Window/Left"), iValue, 0);
    Admin.GetValue(bCString("global:/Engine/Render/FoV"), fValue, 75.0f);
    Admin.GetKeysFromNode(arrKeys, bCString("/"));
    for (TSI32 i = 0; i < arrKeys.GetCount() && i < 16; ++i)
        Admin.GetAttributesFromNode(arrPairs, bCString("/") + arrKeys[i]);
    bCString strEntry("global:/");
    for (TSI32 i = 0; i < 8; ++i)
        strEntry = Admin.FindNextCfgEntry(strEntry);

    if (!Admin.SaveConfigXML(strOut, eECfgLayer_Global))
        __builtin_trap();
    eCFuzzConfigAdmin Again;
    if (!Again.LoadConfigXML(strOut, eECfgLayer_Global, TSFalse))
        __builtin_trap();
    return 0;
}
