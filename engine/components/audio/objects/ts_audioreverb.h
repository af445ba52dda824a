#ifndef TS_AUDIOREVERB_H_INCLUDED
#define TS_AUDIOREVERB_H_INCLUDED

// eCAudioReverb: holds one reverb object of the audio library and releases
// it with Destroy. The audio module keeps its own reverb as a bare library
// handle; this wrapper is for callers that want the object's lifetime tied
// to a reference. Main thread only.

#include <cstddef>

#include "bedrock/kernel/ts_objectbase.h"
#include "engine/components/audio/objects/ts_audiotypes.h"
#include "engine_export.h"

class ENGINE_EXPORT eCAudioReverb : public bCObjectRefBase
{
public:
    eCAudioReverb();
    eCAudioReverb(eCAudioReverb const & a_Source);
    eCAudioReverb & operator=(eCAudioReverb const & a_Source);
    ~eCAudioReverb() override;

public:
    void Destroy() override;

    FMOD::Reverb * GetHandle() const { return m_pHandle; }
    // Takes the reverb over; the wrapper releases it from now on.
    void Attach(FMOD::Reverb * a_pHandle) { m_pHandle = a_pHandle; }

protected:
    void Invalidate() { m_pHandle = nullptr; }

private:
    FMOD::Reverb * m_pHandle;
};

#endif
