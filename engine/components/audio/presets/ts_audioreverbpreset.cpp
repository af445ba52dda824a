/*
 * Implements the reverb preset document: its property table, its default values, copying and
 * loading. A new object first gets zeros and then the defaults of PostInitializeProperties; a copy
 * starts from that same state before CopyFrom takes over the source. Loading is left to
 * eCDocObject, and this class only checks that the result is of its own type. A further parameter
 * needs an entry in the property table, in the constructor's initialisers and in the defaults.
 */
#include "engine/components/audio/presets/ts_audioreverbpreset.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

// Fills in the arguments that are the same for every entry, so that the table shows only member,
// name and description. It is undefined again after the table.
#define TS_REVERB_PROPERTY(MEMBER, NAME, DESCRIPTION)                                                                  \
    TS_PROPERTY_MEMBER(eCAudioReverbPreset, MEMBER, NAME, "", DESCRIPTION, bEPropertyType_Default, 0)

// The ranges in brackets are part of the description text; nothing in this table reads them as
// numbers. A changed range therefore has to be edited here by hand.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCAudioReverbPreset, eCDocObject)
{
    TS_REVERB_PROPERTY(m_iEnvironment, "Environment", "(-1, 25) sets all listener properties. -1 = OFF.");
    TS_REVERB_PROPERTY(m_fEnvSize, "EnvSize", "(1.0, 100.0) environment size in meters");
    TS_REVERB_PROPERTY(m_fEnvDiffusion, "EnvDiffusion", "(0.0, 1.0) environment diffusion");
    TS_REVERB_PROPERTY(m_iRoom, "Room", "(-10000, 0) room effect level (at mid frequencies)");
    TS_REVERB_PROPERTY(m_iRoomHF, "RoomHF", "(-10000, 0) relative room effect level at high frequencies");
    TS_REVERB_PROPERTY(m_iRoomLF, "RoomLF", "(-10000, 0) relative room effect level at low frequencies ");
    TS_REVERB_PROPERTY(m_fDecayTime, "DecayTime", "(0.1, 20.0) reverberation decay time at mid frequencies ");
    TS_REVERB_PROPERTY(m_fDecayHFRatio, "DecayHFRatio", "(0.1, 2.0) high-frequency to mid-frequency decay time ratio ");
    TS_REVERB_PROPERTY(m_fDecayLFRatio, "DecayLFRatio", "(0.1, 2.0) low-frequency to mid-frequency decay time ratio ");
    TS_REVERB_PROPERTY(m_iReflections, "Reflections",
                       "(-10000, 1000) early reflections level relative to room effect ");
    TS_REVERB_PROPERTY(m_fReflectionsDelay, "ReflectionsDelay", "(0.0, 0.3) initial reflection delay time ");
    TS_REVERB_PROPERTY(m_vecReflectionsPan, "ReflectionsPan", "early reflections panning vector ");
    TS_REVERB_PROPERTY(m_iReverb, "Reverb", "(-10000, 2000) late reverberation level relative to room effect ");
    TS_REVERB_PROPERTY(m_fReverbDelay, "ReverbDelay",
                       "(0.0, 0.1) late reverberation delay time relative to initial reflection ");
    TS_REVERB_PROPERTY(m_vecReverbPan, "ReverbPan", "late reverberation panning vector ");
    TS_REVERB_PROPERTY(m_fEchoTime, "EchoTime", "(.075, 0.25) echo time ");
    TS_REVERB_PROPERTY(m_fEchoDepth, "EchoDepth", "(0.0, 1.0) echo depth ");
    TS_REVERB_PROPERTY(m_fModulationTime, "ModulationTime", "(0.04, 4.0) modulation time ");
    TS_REVERB_PROPERTY(m_fModulationDepth, "ModulationDepth", "(0.0, 1.0) modulation depth ");
    TS_REVERB_PROPERTY(m_fAirAbsorptionHF, "AirAbsorptionHF",
                       "(-100, 0.0) change in level per meter at high frequencies ");
    TS_REVERB_PROPERTY(m_fHFReference, "HFReference", "(1000.0, 20000) reference high frequency (hz) ");
    TS_REVERB_PROPERTY(m_fLFReference, "LFReference", "(20.0, 1000.0) reference low frequency (hz) ");
    TS_REVERB_PROPERTY(m_fRoomRolloffFactor, "RoomRolloffFactor",
                       "(0.0, 10.0) like rolloffscale but for reverb room size effect");
    TS_REVERB_PROPERTY(m_fDiffusion, "Diffusion",
                       "(0.0, 100.0) Value that controls the echo density in the late reverberation decay. ");
    TS_REVERB_PROPERTY(m_fDensity, "Density",
                       "(0.0, 100.0) Value that controls the modal density in the late reverberation decay ");
}

#undef TS_REVERB_PROPERTY

bCString eCAudioReverbPreset::GetClassRawExt()
{
    return bCString(".xaudrev");
}

// The roll-off presets return the same folder, and the audio library's configuration asks only
// this class for it. The two kinds are told apart by extension.
bCString eCAudioReverbPreset::GetClassRawPath()
{
    return bCString("#K4:/data/raw/library/audio/");
}

eCAudioReverbPreset * eCAudioReverbPreset::LoadRaw(bCString const & a_strPath)
{
    eCDocObject * pDoc = eCDocObject::LoadRaw(a_strPath);
    // Any document class may come back from the base loader. One of another class is released here
    // because the caller receives null and would have no pointer left to release it with. A null
    // from the loader skips the test and is returned as null.
    if (pDoc && !pDoc->IsKindOf(&GetThisType()))
    {
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<eCAudioReverbPreset *>(pDoc);
}

eCAudioReverbPreset * eCAudioReverbPreset::LoadBinary(bCIStream & a_Stream)
{
    eCDocObject * pDoc = eCDocObject::LoadBinary(a_Stream);
    // The class is known only after the document has been read, so a rejected document has already
    // used up its part of the stream.
    if (pDoc && !pDoc->IsKindOf(&GetThisType()))
    {
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<eCAudioReverbPreset *>(pDoc);
}

// The zeros give every member a defined value before the defaults are set. The qualified call runs
// this class's version, so an override in a derived class takes no part in the construction.
eCAudioReverbPreset::eCAudioReverbPreset()
    : m_iEnvironment(0), m_fEnvSize(0.0f), m_fEnvDiffusion(0.0f), m_iRoom(0), m_iRoomHF(0), m_iRoomLF(0),
      m_fDecayTime(0.0f), m_fDecayHFRatio(0.0f), m_fDecayLFRatio(0.0f), m_iReflections(0), m_fReflectionsDelay(0.0f),
      m_vecReflectionsPan(0.0f, 0.0f, 0.0f), m_iReverb(0), m_fReverbDelay(0.0f), m_vecReverbPan(0.0f, 0.0f, 0.0f),
      m_fEchoTime(0.0f), m_fEchoDepth(0.0f), m_fModulationTime(0.0f), m_fModulationDepth(0.0f),
      m_fAirAbsorptionHF(0.0f), m_fHFReference(0.0f), m_fLFReference(0.0f), m_fRoomRolloffFactor(0.0f),
      m_fDiffusion(0.0f), m_fDensity(0.0f)
{
    // As the class registry's binding leaves a new object.
    eCAudioReverbPreset::PostInitializeProperties();
}

// Delegates to the default constructor first, so CopyFrom works on a fully initialised object.
eCAudioReverbPreset::eCAudioReverbPreset(eCAudioReverbPreset const & a_Source) : eCAudioReverbPreset()
{
    CopyFrom(a_Source, TSFalse);
}

eCAudioReverbPreset & eCAudioReverbPreset::operator=(eCAudioReverbPreset const & a_Source)
{
    // Assigning an object to itself is skipped, so CopyFrom never has the same object as source
    // and target.
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

eCAudioReverbPreset::~eCAudioReverbPreset() = default;

// Overwrites all 25 values, so a call on a preset that is already filled discards its settings.
// Each default lies within the range its property description gives, where it gives one.
bEResult eCAudioReverbPreset::PostInitializeProperties()
{
    // By the property's description -1 means OFF, so a new preset starts switched off although the
    // other values below are filled in.
    m_iEnvironment       = -1;
    m_fEnvSize           = 7.5f;
    m_fEnvDiffusion      = 1.0f;
    m_iRoom              = -1000;
    m_iRoomHF            = -100;
    m_iRoomLF            = 0;
    m_fDecayTime         = 1.49f;
    m_fDecayHFRatio      = 0.83f;
    m_fDecayLFRatio      = 1.0f;
    m_iReflections       = -2602;
    m_fReflectionsDelay  = 0.007f;
    m_vecReflectionsPan  = bCVector(0.0f, 0.0f, 0.0f);
    m_iReverb            = 200;
    m_fReverbDelay       = 0.011f;
    m_vecReverbPan       = bCVector(0.0f, 0.0f, 0.0f);
    // The upper end of the described range of 0.075 to 0.25.
    m_fEchoTime          = 0.25f;
    m_fEchoDepth         = 0.0f;
    m_fModulationTime    = 0.25f;
    m_fModulationDepth   = 0.0f;
    m_fAirAbsorptionHF   = -5.0f;
    m_fHFReference       = 5000.0f;
    m_fLFReference       = 250.0f;
    m_fRoomRolloffFactor = 0.0f;
    // This value and the density run from 0 to 100, whereas m_fEnvDiffusion runs from 0 to 1; 100
    // here and 1.0 there are both the top of their range.
    m_fDiffusion         = 100.0f;
    m_fDensity           = 100.0f;
    // The base class comes last, when the defaults are already in place, and its result is the one
    // returned.
    return eCDocObject::PostInitializeProperties();
}

// The virtual form answers for an object known only by its base class; the static form serves code
// without an object, such as the audio library's configuration.
bCString eCAudioReverbPreset::GetRawExt() const
{
    return GetClassRawExt();
}

bCString eCAudioReverbPreset::GetRawPath() const
{
    return GetClassRawPath();
}
