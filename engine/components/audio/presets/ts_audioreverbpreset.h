#ifndef TS_AUDIOREVERBPRESET_H_INCLUDED
#define TS_AUDIOREVERBPRESET_H_INCLUDED

// eCAudioReverbPreset: a designer's document with a full set of reverb
// parameters (".xaudrev" below "#K4:/data/raw/library/audio/"). Portal rooms
// name one in their "ReverbPreset"; the audio module hands its values to the
// library's reverb while the camera is in the room.
//
// The descriptions of the 25 properties give the editor the valid ranges;
// the preset itself keeps any value it is given. The audio stand-in clamps
// each value to its range when the values reach its reverb.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_vector.h"
#include "engine/io/archivesystem/ts_docobject.h"

class bCIStream;

class ENGINE_EXPORT eCAudioReverbPreset : public eCDocObject
{
    TS_DECLARE_PROPERTYOBJECT(eCAudioReverbPreset, eCDocObject)

public:
    static bCString GetClassRawExt();  // ".xaudrev"
    static bCString GetClassRawPath(); // "#K4:/data/raw/library/audio/"

    // The document of the path or stream, holding one reference for the
    // caller; null when nothing loads or the document is of another class
    // (which is released).
    static eCAudioReverbPreset * LoadRaw(bCString const & a_strPath);
    static eCAudioReverbPreset * LoadBinary(bCIStream & a_Stream);

public:
    eCAudioReverbPreset();
    eCAudioReverbPreset(eCAudioReverbPreset const & a_Source);
    eCAudioReverbPreset & operator=(eCAudioReverbPreset const & a_Source);
    ~eCAudioReverbPreset() override;

public:
    bEResult PostInitializeProperties() override;
    bCString GetRawExt() const override;
    bCString GetRawPath() const override;

#define TS_REVERB_ACCESSORS(TYPE, NAME, MEMBER)                                                                        \
    TYPE const & Get##NAME() const                                                                                     \
    {                                                                                                                  \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    TYPE & Access##NAME()                                                                                              \
    {                                                                                                                  \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    void Set##NAME(TYPE const & a_Value)                                                                               \
    {                                                                                                                  \
        MEMBER = a_Value;                                                                                              \
    }

    TS_REVERB_ACCESSORS(TSI32, Environment, m_iEnvironment)
    TS_REVERB_ACCESSORS(TSF32, EnvSize, m_fEnvSize)
    TS_REVERB_ACCESSORS(TSF32, EnvDiffusion, m_fEnvDiffusion)
    TS_REVERB_ACCESSORS(TSI32, Room, m_iRoom)
    TS_REVERB_ACCESSORS(TSI32, RoomHF, m_iRoomHF)
    TS_REVERB_ACCESSORS(TSI32, RoomLF, m_iRoomLF)
    TS_REVERB_ACCESSORS(TSF32, DecayTime, m_fDecayTime)
    TS_REVERB_ACCESSORS(TSF32, DecayHFRatio, m_fDecayHFRatio)
    TS_REVERB_ACCESSORS(TSF32, DecayLFRatio, m_fDecayLFRatio)
    TS_REVERB_ACCESSORS(TSI32, Reflections, m_iReflections)
    TS_REVERB_ACCESSORS(TSF32, ReflectionsDelay, m_fReflectionsDelay)
    TS_REVERB_ACCESSORS(bCVector, ReflectionsPan, m_vecReflectionsPan)
    TS_REVERB_ACCESSORS(TSI32, Reverb, m_iReverb)
    TS_REVERB_ACCESSORS(TSF32, ReverbDelay, m_fReverbDelay)
    TS_REVERB_ACCESSORS(bCVector, ReverbPan, m_vecReverbPan)
    TS_REVERB_ACCESSORS(TSF32, EchoTime, m_fEchoTime)
    TS_REVERB_ACCESSORS(TSF32, EchoDepth, m_fEchoDepth)
    TS_REVERB_ACCESSORS(TSF32, ModulationTime, m_fModulationTime)
    TS_REVERB_ACCESSORS(TSF32, ModulationDepth, m_fModulationDepth)
    TS_REVERB_ACCESSORS(TSF32, AirAbsorptionHF, m_fAirAbsorptionHF)
    TS_REVERB_ACCESSORS(TSF32, HFReference, m_fHFReference)
    TS_REVERB_ACCESSORS(TSF32, LFReference, m_fLFReference)
    TS_REVERB_ACCESSORS(TSF32, RoomRolloffFactor, m_fRoomRolloffFactor)
    TS_REVERB_ACCESSORS(TSF32, Diffusion, m_fDiffusion)
    TS_REVERB_ACCESSORS(TSF32, Density, m_fDensity)

#undef TS_REVERB_ACCESSORS

private:
    TSI32    m_iEnvironment;
    TSF32    m_fEnvSize;
    TSF32    m_fEnvDiffusion;
    TSI32    m_iRoom;
    TSI32    m_iRoomHF;
    TSI32    m_iRoomLF;
    TSF32    m_fDecayTime;
    TSF32    m_fDecayHFRatio;
    TSF32    m_fDecayLFRatio;
    TSI32    m_iReflections;
    TSF32    m_fReflectionsDelay;
    bCVector m_vecReflectionsPan;
    TSI32    m_iReverb;
    TSF32    m_fReverbDelay;
    bCVector m_vecReverbPan;
    TSF32    m_fEchoTime;
    TSF32    m_fEchoDepth;
    TSF32    m_fModulationTime;
    TSF32    m_fModulationDepth;
    TSF32    m_fAirAbsorptionHF;
    TSF32    m_fHFReference;
    TSF32    m_fLFReference;
    TSF32    m_fRoomRolloffFactor;
    TSF32    m_fDiffusion;
    TSF32    m_fDensity;
};

#endif
