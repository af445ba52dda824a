// Reads arbitrary bytes as an Ogg Vorbis sound created from memory, as a
// sample and as a stream (the seeds are Ogg files the tests make). Bad input
// must answer an error code, never crash, hang or allocate without bound; an
// accepted sound must have the same length both ways, play with a seek back
// and release cleanly.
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
                pSystem->init(4, FMOD_INIT_VOL0_BECOMES_VIRTUAL, nullptr) != FMOD_OK)
                std::abort();
            return pSystem;
        }();
        return s_pSystem;
    }

    FMOD_RESULT Create(uint8_t const * a_pData, std::size_t a_Size, FMOD_MODE a_Mode, FMOD::Sound ** a_ppSound)
    {
        FMOD_CREATESOUNDEXINFO Info{};
        Info.cbsize = sizeof Info;
        Info.length = static_cast<unsigned int>(a_Size);
        static unsigned char s_Empty[1];
        const char * pData = a_Size ? reinterpret_cast<const char *>(a_pData) : reinterpret_cast<const char *>(s_Empty);
        FMOD_RESULT  Result = System()->createSound(pData, a_Mode, &Info, a_ppSound);
        if (Result != FMOD_OK && *a_ppSound)
            std::abort();
        return Result;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    FMOD::Sound * pSample = nullptr;
    FMOD::Sound * pStream = nullptr;
    FMOD_RESULT   Sample  = Create(a_pData, a_Size, FMOD_OPENMEMORY | FMOD_CREATESAMPLE | FMOD_LOOP_NORMAL, &pSample);
    FMOD_RESULT   Stream =
        Create(a_pData, a_Size, FMOD_OPENMEMORY_POINT | FMOD_CREATESTREAM | FMOD_LOOP_NORMAL, &pStream);
    if (Sample != Stream)
        std::abort();
    if (Sample != FMOD_OK)
        return 0;
    unsigned int uSample = 0, uStream = 1;
    pSample->getLength(&uSample, FMOD_TIMEUNIT_PCM);
    pStream->getLength(&uStream, FMOD_TIMEUNIT_PCM);
    if (uSample != uStream)
        std::abort();
    FMOD::Channel * pChannel = nullptr;
    if (System()->playSound(FMOD_CHANNEL_FREE, pStream, false, &pChannel) != FMOD_OK)
        std::abort();
    FMODTest_Advance(System(), 5);
    System()->update();
    pChannel->setPosition(uStream / 2, FMOD_TIMEUNIT_PCM);
    FMODTest_Advance(System(), 5);
    System()->update();
    pChannel->setPosition(0, FMOD_TIMEUNIT_PCM);
    FMODTest_Advance(System(), 5);
    System()->update();
    pStream->release();
    pSample->release();
    return 0;
}
