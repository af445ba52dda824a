#ifndef TS_SPEEDTREEWIND_PS_H_INCLUDED
#define TS_SPEEDTREEWIND_PS_H_INCLUDED

// eCSpeedTreeWind_PS: one wind for the trees, a component of the world
// entity. It owns a kit wind carrying its parameters and registers itself
// with the tree module, which advances every registered wind once per
// rendered frame and blends them into the wind the tree shaders get.
//
// Properties (no category or description), with their defaults:
// "WindResponse" 0.5 and "WindResponseLimit" 0.01 (stored only),
// "WindStrength" 0.1 (the module multiplies it by its wind power),
// "MaxBendAngle" 20, "BranchExponent" 1, "LeafExponent" 1, "GustStrength"
// (0.1, 0.5), "GustFrequency" 30, "GustDuration" (0.1, 3), "BHWindAngle"
// (0.3, 4), "BHWindSpeed" (1, 2), "BVWindAngle" (0.1, 5), "BVWindSpeed"
// (2, 3), "LRockWindAngle" (2, 5), "LRockWindSpeed" (1, 5),
// "LRustleWindAngle" (7, 8), "LRustleWindSpeed" (3, 5). Any change applies
// all of them to the wind. Stream: u16 1 (any version read), then the base;
// reading applies the values read.

#include <memory>

#include "bedrock/math/ts_vector2.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"
#include "engine_export.h"

namespace TreeKit
{
    class SpeedWind;
}

class ENGINE_EXPORT eCSpeedTreeWind_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCSpeedTreeWind_PS, eCEntityPropertySet, eEPropertySetType_SpeedTreeWind)

public:
    eCSpeedTreeWind_PS();
    eCSpeedTreeWind_PS(eCSpeedTreeWind_PS const &)             = delete;
    eCSpeedTreeWind_PS & operator=(eCSpeedTreeWind_PS const &) = delete;
    ~eCSpeedTreeWind_PS() override;

public:
    TS_PROPERTYSET_ACCESSORS(TSF32, WindResponse, m_fWindResponse)
    TS_PROPERTYSET_ACCESSORS(TSF32, WindResponseLimit, m_fWindResponseLimit)
    TS_PROPERTYSET_ACCESSORS(TSF32, WindStrength, m_fWindStrength)
    TS_PROPERTYSET_ACCESSORS(TSF32, MaxBendAngle, m_fMaxBendAngle)
    TS_PROPERTYSET_ACCESSORS(TSF32, BranchExponent, m_fBranchExponent)
    TS_PROPERTYSET_ACCESSORS(TSF32, LeafExponent, m_fLeafExponent)
    TS_PROPERTYSET_ACCESSORS(bCVector2, GustStrength, m_vecGustStrength)
    TS_PROPERTYSET_ACCESSORS(TSF32, GustFrequency, m_fGustFrequency)
    TS_PROPERTYSET_ACCESSORS(bCVector2, GustDuration, m_vecGustDuration)
    TS_PROPERTYSET_ACCESSORS(bCVector2, BHWindAngle, m_vecBHWindAngle)
    TS_PROPERTYSET_ACCESSORS(bCVector2, BHWindSpeed, m_vecBHWindSpeed)
    TS_PROPERTYSET_ACCESSORS(bCVector2, BVWindAngle, m_vecBVWindAngle)
    TS_PROPERTYSET_ACCESSORS(bCVector2, BVWindSpeed, m_vecBVWindSpeed)
    TS_PROPERTYSET_ACCESSORS(bCVector2, LRockWindAngle, m_vecLRockWindAngle)
    TS_PROPERTYSET_ACCESSORS(bCVector2, LRockWindSpeed, m_vecLRockWindSpeed)
    TS_PROPERTYSET_ACCESSORS(bCVector2, LRustleWindAngle, m_vecLRustleWindAngle)
    TS_PROPERTYSET_ACCESSORS(bCVector2, LRustleWindSpeed, m_vecLRustleWindSpeed)

    TreeKit::SpeedWind * GetSpeedWind() const { return m_pWind.get(); }
    // The properties into the wind (nothing without one).
    void ApplyParameters();

public:
    TSU16        GetVersion() const override; // 1
    TSBool       OnRead(bCIStream & a_Stream) override;
    TSBool       OnWrite(bCOStream & a_Stream) override;
    bEResult     Create() override;
    void         Destroy() override;
    bEResult     PostInitializeProperties() override;
    TSBool       OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    void         GetBoundary(bCBox & a_Box, TSBool a_bWorld) override; // empty
    TSBool       IsResourceLoaded() const;                             // true
    virtual bool ConvertFrom(eCSpeedTreeWind_PS const & a_Source);     // false

private:
    void Unregister();

    TSF32                               m_fWindResponse       = 0.5f;
    TSF32                               m_fWindResponseLimit  = 0.01f;
    TSF32                               m_fWindStrength       = 0.1f;
    TSF32                               m_fMaxBendAngle       = 20.0f;
    TSF32                               m_fBranchExponent     = 1.0f;
    TSF32                               m_fLeafExponent       = 1.0f;
    bCVector2                           m_vecGustStrength     = bCVector2(0.1f, 0.5f);
    TSF32                               m_fGustFrequency      = 30.0f;
    bCVector2                           m_vecGustDuration     = bCVector2(0.1f, 3.0f);
    bCVector2                           m_vecBHWindAngle      = bCVector2(0.3f, 4.0f);
    bCVector2                           m_vecBHWindSpeed      = bCVector2(1.0f, 2.0f);
    bCVector2                           m_vecBVWindAngle      = bCVector2(0.1f, 5.0f);
    bCVector2                           m_vecBVWindSpeed      = bCVector2(2.0f, 3.0f);
    bCVector2                           m_vecLRockWindAngle   = bCVector2(2.0f, 5.0f);
    bCVector2                           m_vecLRockWindSpeed   = bCVector2(1.0f, 5.0f);
    bCVector2                           m_vecLRustleWindAngle = bCVector2(7.0f, 8.0f);
    bCVector2                           m_vecLRustleWindSpeed = bCVector2(3.0f, 5.0f);
    std::unique_ptr<TreeKit::SpeedWind> m_pWind;
};

#endif
