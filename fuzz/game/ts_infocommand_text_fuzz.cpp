// Reads arbitrary text into every registered info command class through
// its one-line form (FromString), as the info editor does with a typed
// line. Nothing may fail or read outside the text: words a property's type
// does not take leave it unchanged, and the command then writes its line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_infocommandsay.h"

namespace
{
    std::vector<bCPropertyObjectTypeBase *> const & CommandClasses()
    {
        static std::vector<bCPropertyObjectTypeBase *> const s_arrClasses = []
        {
            std::vector<bCPropertyObjectTypeBase *> arrClasses;
            gCInfoCommandSay::GetThisType();
            for (bCPropertyObjectTypeBase * pType = bCPropertyObjectTypeBase::GetListHead(); pType;
                 pType                            = pType->GetListNext())
                if (pType->IsDerivedFrom(&gCInfoCommand::GetThisType()) && pType->GetFactory())
                    arrClasses.push_back(pType);
            return arrClasses;
        }();
        return s_arrClasses;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzScene();
    std::string const strText(reinterpret_cast<char const *>(a_pData), a_Size);
    bCString const    strLine(strText.c_str());
    for (bCPropertyObjectTypeBase * pType : CommandClasses())
    {
        auto * pCommand = static_cast<gCInfoCommand *>(pType->CreateNewObject());
        if (!pCommand)
            continue;
        pCommand->FromString(strLine);
        (void)pCommand->ToString();
        pCommand->ReleaseReference();
    }
    return 0;
}
