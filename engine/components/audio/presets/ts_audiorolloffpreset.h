#ifndef TS_AUDIOROLLOFFPRESET_H_INCLUDED
#define TS_AUDIOROLLOFFPRESET_H_INCLUDED

// eCAudioRollOffPreset: a designer's document with a volume, a distance
// range and a fall-off curve (".xaudroll" below
// "#K4:/data/raw/library/audio/"). A sound played in 3D may name one in
// place of its own values (eCAudioModule::GetRollOffPreset).
//
// The preset keeps whatever values its document holds; the module mends
// them when it hands them out (see eCAudioModule::GetRollOffPreset).
//
// Text form of Distance: "minimum; maximum".

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_range.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/audio/objects/ts_audiotypes.h"
#include "engine/io/archivesystem/ts_docobject.h"

class bCIStream;

class ENGINE_EXPORT eCAudioRollOffPreset : public eCDocObject
{
    TS_DECLARE_PROPERTYOBJECT(eCAudioRollOffPreset, eCDocObject)

public:
    static bCString GetClassRawExt();  // ".xaudroll"
    static bCString GetClassRawPath(); // "#K4:/data/raw/library/audio/"

    // As eCAudioReverbPreset::LoadRaw and LoadBinary.
    static eCAudioRollOffPreset * LoadRaw(bCString const & a_strPath);
    static eCAudioRollOffPreset * LoadBinary(bCIStream & a_Stream);

public:
    eCAudioRollOffPreset();
    eCAudioRollOffPreset(eCAudioRollOffPreset const & a_Source);
    eCAudioRollOffPreset & operator=(eCAudioRollOffPreset const & a_Source);
    ~eCAudioRollOffPreset() override;

public:
    bEResult PostInitializeProperties() override;
    bCString GetRawExt() const override;
    bCString GetRawPath() const override;

    bTPropertyContainer<eEAudioChannelFallOff> const & GetFallOff() const { return m_enuFallOff; }
    bTPropertyContainer<eEAudioChannelFallOff> &       AccessFallOff() { return m_enuFallOff; }
    void SetFallOff(bTPropertyContainer<eEAudioChannelFallOff> const & a_enuValue) { m_enuFallOff = a_enuValue; }
    bCRange1 const & GetDistance() const { return m_Distance; }
    bCRange1 &       AccessDistance() { return m_Distance; }
    void             SetDistance(bCRange1 const & a_Value) { m_Distance = a_Value; }
    TSF32 const &    GetVolume() const { return m_fVolume; }
    TSF32 &          AccessVolume() { return m_fVolume; }
    void             SetVolume(TSF32 const & a_fValue) { m_fVolume = a_fValue; }

private:
    bTPropertyContainer<eEAudioChannelFallOff> m_enuFallOff;
    bCRange1                                   m_Distance;
    TSF32                                      m_fVolume;
};

#endif
