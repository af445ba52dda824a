#ifndef TS_AUDIOLIBRARY_H_INCLUDED
#define TS_AUDIOLIBRARY_H_INCLUDED

// The audio objects' sources only: the step from the library's types to
// the engine's and back.

#include "bedrock/math/ts_vector.h"
#include "engine/components/audio/objects/ts_audiotypes.h"
#include "platform/fmod/ts_fmod.h"

namespace audiolibrary
{
    inline eEAudioResult ToResult(FMOD_RESULT a_Result)
    {
        return static_cast<eEAudioResult>(a_Result);
    }

    inline FMOD_VECTOR ToLibrary(bCVector const & a_vecValue)
    {
        return FMOD_VECTOR{a_vecValue.GetX(), a_vecValue.GetY(), a_vecValue.GetZ()};
    }

    inline bCVector FromLibrary(FMOD_VECTOR const & a_Value)
    {
        return bCVector(a_Value.x, a_Value.y, a_Value.z);
    }
} // namespace audiolibrary

#endif
