#ifndef TS_STRIP_PS_H_INCLUDED
#define TS_STRIP_PS_H_INCLUDED

// eCStrip_PS (type 72, "Strip"): the ribbon a moving entity leaves behind,
// the trail of a weapon. The game's melee moves switch a weapon's trail on
// and off and colour it while a blow is struck; an item spawned into a hand
// has its trail switched off.
//
// Its eighteen properties and their values for a new component:
//   Color      StartColor (1, 0, 0), StartAlpha 1, EndColor (1, 0, 0),
//              EndAlpha 1
//   Location   OffsetLeft (0, 0, -100), OffsetRight (0, 0, 100)
//   Spawning   SegmentsPerSecond 10, SegmentLifeTime 1, MaxSegmentCount 10,
//              SegmentLenght 20 (so spelled), SpawnMode Movement
//   Material   Material (the material's name) empty
//   Rendering  Enabled on, MaterialSwitch 0, FadeOutInSec 0, Opacity 1,
//              VelocityLeft 0, VelocityRight 0
// Every setter sends the change notifications of its property, also when
// the value stays; the Access forms change the value without them.
//
// For now the strip is data and switches only: it records and draws no
// segments (the segment chain, its processing and its drawing come with the
// environment's full build), so switching it changes only the value. The
// class-wide processing switch is shared by all strips. Every strip is
// registered with the particle module (when there is one) for its life, so
// that a device reset reaches it; it holds no device objects yet.
//
// Own data behind the properties: u16 version (1); any version is read.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/types/ts_propertyint.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"
#include "engine_export.h"

// When a strip adds a cross-section.
enum eEStripSpawning : TSI32
{
    eEStripSpawning_Continuous = 0,
    eEStripSpawning_Movement   = 1,
    eEStripSpawning_Timed      = 2
};
TS_DECLARE_PROPERTY_ENUM(eEStripSpawning)

class ENGINE_EXPORT eCStrip_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCStrip_PS, eCEntityPropertySet, eEPropertySetType_Strip)

public:
    eCStrip_PS();
    eCStrip_PS(eCStrip_PS const & a_Source);
    eCStrip_PS & operator=(eCStrip_PS const &) = default;
    ~eCStrip_PS() override;
    // Drops the strip's device buffers (it holds none yet).
    void     OnDeviceReset();
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    // Every property at its value for a new component (see above), then
    // the component base's.
    bEResult PostInitializeProperties() override;
    TSBool   IsVisual() const override;                 // true
    TSBool   IsClassProcessible() const override;       // true
    TSBool   IsClassProcessingEnabled() const override; // the switch shared by all strips
    void     EnableClassProcessing(TSBool a_bEnable) override;
    // The material's name, when there is one, is a resource of the strip.
    void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;

public:
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, StartColor, m_StartColor)
    TS_PROPERTYSET_ACCESSORS(TSF32, StartAlpha, m_fStartAlpha)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, EndColor, m_EndColor)
    TS_PROPERTYSET_ACCESSORS(TSF32, EndAlpha, m_fEndAlpha)
    TS_PROPERTYSET_ACCESSORS(bCVector, OffsetLeft, m_vecOffsetLeft)
    TS_PROPERTYSET_ACCESSORS(bCVector, OffsetRight, m_vecOffsetRight)
    TS_PROPERTYSET_ACCESSORS(TSF32, SegmentsPerSecond, m_fSegmentsPerSecond)
    TS_PROPERTYSET_ACCESSORS(TSF32, SegmentLifeTime, m_fSegmentLifeTime)
    TS_PROPERTYSET_ACCESSORS(bTPropertyInt<10>, MaxSegmentCount, m_iMaxSegmentCount)
    TS_PROPERTYSET_ACCESSORS(TSF32, SegmentLenght, m_fSegmentLenght)
    TS_PROPERTYSET_ACCESSORS(bTPropertyContainer<eEStripSpawning>, SpawnMode, m_enuSpawnMode)
    TS_PROPERTYSET_ACCESSORS(bCString, Material, m_strMaterial)
    TS_PROPERTYSET_ACCESSORS(TSBool, Enabled, m_bEnabled)
    TS_PROPERTYSET_ACCESSORS(bTPropertyInt<>, MaterialSwitch, m_iMaterialSwitch)
    TS_PROPERTYSET_ACCESSORS(TSF32, FadeOutInSec, m_fFadeOutInSec)
    TS_PROPERTYSET_ACCESSORS(TSF32, Opacity, m_fOpacity)
    TS_PROPERTYSET_ACCESSORS(TSF32, VelocityLeft, m_fVelocityLeft)
    TS_PROPERTYSET_ACCESSORS(TSF32, VelocityRight, m_fVelocityRight)

private:
    bCFloatColor                         m_StartColor;
    TSF32                                m_fStartAlpha = 0.0f;
    bCFloatColor                         m_EndColor;
    TSF32                                m_fEndAlpha          = 0.0f;
    bCVector                             m_vecOffsetLeft      = bCVector(0.0f);
    bCVector                             m_vecOffsetRight     = bCVector(0.0f);
    TSF32                                m_fSegmentsPerSecond = 0.0f;
    TSF32                                m_fSegmentLifeTime   = 0.0f;
    bTPropertyInt<10>                    m_iMaxSegmentCount;
    TSF32                                m_fSegmentLenght = 0.0f;
    bTPropertyContainer<eEStripSpawning> m_enuSpawnMode;
    bCString                             m_strMaterial;
    TSBool                               m_bEnabled = TSFalse;
    bTPropertyInt<>                      m_iMaterialSwitch;
    TSF32                                m_fFadeOutInSec  = 0.0f;
    TSF32                                m_fOpacity       = 0.0f;
    TSF32                                m_fVelocityLeft  = 0.0f;
    TSF32                                m_fVelocityRight = 0.0f;
};

#endif
