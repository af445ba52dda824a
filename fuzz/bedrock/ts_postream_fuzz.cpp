// Reads the property-object file form from arbitrary bytes, then the object
// records in its body with strings resolved through the file's table.
#include <cstddef>
#include <cstdint>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_postream.h"
#include "ts_fuzzclasses.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzRun();
    bCMemoryStream File;
    File.Write(a_pData, static_cast<TSU32>(a_Size));
    File.SetPosition(0, bEStreamSeekMode_Begin);

    bCPOStream Main;
    if (Main.IsMain() && Main.ReadFile(File))
    {
        for (int i = 0; i < 64 && !Main.IsFailed() && Main.GetRemainingSize() > 0; ++i)
        {
            bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(Main);
            if (pObject)
            {
                bCPOStream Out; // shares the table: strings go out as indices
                bCPropertyObjectTypeBase::WriteObject(Out, pObject);
            }
            g_ReleaseFuzzObject(pObject);
        }
    }
    return 0;
}
