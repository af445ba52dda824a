// Reads arbitrary bytes as an MPEG sound created from memory: the input
// follows one MPEG-1 layer III frame header, so every input reaches the MPEG
// reader (libmpg123 when the build has it). Bad input must answer an error
// code, never crash, hang or allocate without bound; an accepted sound must
// play and release cleanly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/fmod/ts_fmod.h"
#include "platform/fmod/ts_fmodcontrol.h"

namespace
{
    FMOD::System * System()
    {
        static FMOD::System * s_pSystem = []()
        {
            FMOD::System * pSystem = nullptr;
            if (FMOD_System_Create(&pSystem) != FMOD_OK ||
                pSystem->init(4, FMOD_INIT_VOL0_BECOMES_VIRTUAL, nullptr) != FMOD_OK)
                std::abort();
            return pSystem;
        }();
        return s_pSystem;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    std::vector<unsigned char> Bytes = {0xFF, 0xFB, 0x90, 0x64};
    Bytes.insert(Bytes.end(), a_pData, a_pData + a_Size);
    FMOD_CREATESOUNDEXINFO Info{};
    Info.cbsize          = sizeof Info;
    Info.length          = static_cast<unsigned int>(Bytes.size());
    FMOD::Sound * pSound = nullptr;
    FMOD_RESULT   Result = System()->createSound(reinterpret_cast<const char *>(Bytes.data()),
                                                 FMOD_OPENMEMORY | FMOD_CREATESAMPLE | FMOD_ACCURATETIME, &Info, &pSound);
    if (Result != FMOD_OK)
    {
        if (pSound)
            std::abort();
        return 0;
    }
    FMOD_SOUND_TYPE Type = 0;
    pSound->getFormat(&Type, nullptr, nullptr, nullptr);
    if (Type != FMOD_SOUND_TYPE_MPEG)
        std::abort();
    FMOD::Channel * pChannel = nullptr;
    if (System()->playSound(FMOD_CHANNEL_FREE, pSound, false, &pChannel) != FMOD_OK)
        std::abort();
    FMODTest_Advance(System(), 5);
    System()->update();
    pSound->release();
    return 0;
}
