// Reads a compiled combat species (the optional object record that
// gCCombatSpecies::LoadBinary takes) from arbitrary bytes. The reader must
// stay inside them and refuse what it cannot read: a list count beyond the
// bytes or above the cap, an object of an unknown class or of a class that
// does not belong in its list. What it does read must write and read back
// to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/combat/ts_combatspecies.h"

namespace
{
    std::string WriteCombatSpecies(gCCombatSpecies & a_Species)
    {
        bCMemoryStream Out;
        bCAccessorPropertyObject(static_cast<bCObjectBase *>(&a_Species)).Write(Out);
        return g_FuzzStreamBytes(Out);
    }

    gCCombatSpecies * ReadCombatSpecies(void const * a_pData, std::size_t a_Size)
    {
        bCMemoryStream In;
        In.Write(a_pData, static_cast<TSU32>(a_Size));
        In.SetPosition(0, bEStreamSeekMode_Begin);
        return gCCombatSpecies::LoadBinary(In);
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzScene();
    gCCombatSpecies * pSpecies = ReadCombatSpecies(a_pData, a_Size);
    if (!pSpecies)
        return 0;
    std::string const strFirst = WriteCombatSpecies(*pSpecies);
    pSpecies->ReleaseReference();
    gCCombatSpecies * pAgain = ReadCombatSpecies(strFirst.data(), strFirst.size());
    if (!pAgain)
        std::abort();
    std::string const strSecond = WriteCombatSpecies(*pAgain);
    pAgain->ReleaseReference();
    if (strSecond != strFirst)
        std::abort();
    return 0;
}
