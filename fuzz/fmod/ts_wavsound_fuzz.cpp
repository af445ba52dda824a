// Reads arbitrary bytes as a sound created from memory. Bad input must answer
// an error code, never crash, hang or allocate without bound; an accepted
// sound must play, report its sync points and release cleanly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
                pSystem->init(4, FMOD_INIT_VOL0_BECOMES_VIRTUAL | FMOD_INIT_SOFTWARE_HRTF_LOWPASS, nullptr) != FMOD_OK)
                std::abort();
            return pSystem;
        }();
        return s_pSystem;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    FMOD::System *         pSystem = System();
    FMOD_CREATESOUNDEXINFO Info{};
    Info.cbsize          = sizeof Info;
    Info.length          = static_cast<unsigned int>(a_Size);
    FMOD::Sound * pSound = nullptr;
    // An empty input still hands over a pointer: a null one is a different error.
    static unsigned char s_Empty[1];
    const char * pData  = a_Size ? reinterpret_cast<const char *>(a_pData) : reinterpret_cast<const char *>(s_Empty);
    FMOD_RESULT  Result = pSystem->createSound(pData, FMOD_OPENMEMORY | FMOD_LOOP_NORMAL | FMOD_3D, &Info, &pSound);
    if (Result != FMOD_OK)
    {
        if (pSound || Result == 0)
            std::abort();
        return 0;
    }
    int iCount = 0;
    pSound->getNumSyncPoints(&iCount);
    for (int i = 0; i < iCount; ++i)
    {
        FMOD_SYNCPOINT * pPoint = nullptr;
        char             Name[256];
        unsigned int     uOffset = 0;
        if (pSound->getSyncPoint(i, &pPoint) != FMOD_OK ||
            pSound->getSyncPointInfo(pPoint, Name, sizeof Name, &uOffset, FMOD_TIMEUNIT_MS) != FMOD_OK)
            std::abort();
    }
    FMOD::Channel * pChannel = nullptr;
    if (pSystem->playSound(FMOD_CHANNEL_FREE, pSound, false, &pChannel) != FMOD_OK)
        std::abort();
    pChannel->setLoopCount(2);
    pChannel->set3DOcclusion(0.5f, 0.0f);
    FMODTest_Advance(pSystem, 5);
    pSystem->update();
    float Wave[64];
    pChannel->getWaveData(Wave, 64, 0);
    pSound->release();
    return 0;
}
