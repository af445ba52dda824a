// Reads arbitrary bytes as the text of a combat move's frame and degree
// properties. A frame text that reads must write a text that reads back to
// the same value, negative and large counts included; a degree text that
// reads must write texts that read again; a text that does not read leaves
// the value untouched.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bedrock/kernel/ts_string.h"
#include "game/combat/moves/ts_combatmoveconverters.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size > 4096)
        return 0;
    bCString const strText(reinterpret_cast<char const *>(a_pData), static_cast<TSI32>(a_Size));
    TSF32          fFrames = 7.0f;
    if (gCPropertyTypeConverterAnimationFrames::TextToValue(strText, fFrames))
    {
        bCString strWritten;
        gCPropertyTypeConverterAnimationFrames::ValueToText(fFrames, strWritten);
        TSF32 fAgain = 0.0f;
        if (!gCPropertyTypeConverterAnimationFrames::TextToValue(strWritten, fAgain) || fAgain != fFrames)
            std::abort();
    }
    else if (fFrames != 7.0f)
        std::abort();
    TSF32 fRadians = 7.0f;
    if (gCPropertyTypeConverterRadiusEx::TextToValue(strText, fRadians))
    {
        bCString strShown;
        bCString strStored;
        gCPropertyTypeConverterRadiusEx::ValueToText(fRadians, strShown);
        gCPropertyTypeConverterRadiusEx::ValueToAttributeText(fRadians, strStored);
        TSF32 fShown  = 0.0f;
        TSF32 fStored = 0.0f;
        if (std::isfinite(fRadians) && (!gCPropertyTypeConverterRadiusEx::TextToValue(strShown, fShown) ||
                                        !gCPropertyTypeConverterRadiusEx::TextToValue(strStored, fStored)))
            std::abort();
    }
    else if (fRadians != 7.0f)
        std::abort();
    return 0;
}
