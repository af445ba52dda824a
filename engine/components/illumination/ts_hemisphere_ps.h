#ifndef TS_HEMISPHERE_PS_H_INCLUDED
#define TS_HEMISPHERE_PS_H_INCLUDED

// eCHemisphere_PS (type 19): the sky's ambient light, a dynamic light that
// reaches every illuminated object. It condenses a general ambient colour,
// a back light along an axis turned with its entity
// ("BackLightAxisDirectionOffset"), a ground light from below and a sun
// term (along the negated axis of "SunLightAxisDirectionOffset", skipped
// while black) into third-order spherical harmonics, each term times
// "Intensity", and writes them packed into its light sets' lists with the
// indoor ambient colour (not scaled). A new light: general (0.6, 0.6, 0.7),
// back light (0.7, 0.4, 0), intensity 1, the rest black. The harmonics are
// recomputed lazily, after a move or a property change. The weather writes
// its values every frame.
//
// Its own data behind the properties: u16 1; any version is read.

#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_eulerangles.h"
#include "bedrock/math/ts_sphericalharmonics.h"
#include "bedrock/math/ts_vector4.h"
#include "engine/components/illumination/ts_dynamiclight_ps.h"
#include "engine/components/scene/propertysets/ts_propertysetaccessors.h"
#include "engine_export.h"

class ENGINE_EXPORT eCHemisphere_PS : public eCDynamicLight_PS
{
    TS_DECLARE_PROPERTYSET(eCHemisphere_PS, eCDynamicLight_PS, eEPropertySetType_Hemisphere)

public:
    eCHemisphere_PS();

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    void     Destroy() override;
    bEResult PostInitializeProperties() override;
    TSBool   OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    void     OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old) override;
    void     GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    void     AddToLightList(eSShaderMaterialLightList & a_List) override;

    void                                     UpdateSHHemisphere();
    bTSphericalHarmonics3<bCVector4> const & GetSphericalHarmonics();

public:
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, GeneralAmbient, m_GeneralAmbient)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, BackLight, m_BackLight)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, GroundLight, m_GroundLight)
    TS_PROPERTYSET_ACCESSORS(bCEulerAngles, BackLightAxisDirectionOffset, m_eaBackLightAxisDirectionOffset)
    TS_PROPERTYSET_ACCESSORS(TSF32, Intensity, m_fIntensity)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, SunLight, m_SunLight)
    TS_PROPERTYSET_ACCESSORS(bCEulerAngles, SunLightAxisDirectionOffset, m_eaSunLightAxisDirectionOffset)
    TS_PROPERTYSET_ACCESSORS(bCFloatColor, IndoorAmbientColor, m_IndoorAmbientColor)

protected:
    void Invalidate();

private:
    bCFloatColor                     m_GeneralAmbient = bCFloatColor(0.6f, 0.6f, 0.7f);
    bCFloatColor                     m_BackLight      = bCFloatColor(0.7f, 0.4f, 0.0f);
    bCFloatColor                     m_GroundLight;
    bCEulerAngles                    m_eaBackLightAxisDirectionOffset = bCEulerAngles(0.0f, 0.0f, 0.0f);
    TSF32                            m_fIntensity                     = 1.0f;
    bCFloatColor                     m_SunLight;
    bCEulerAngles                    m_eaSunLightAxisDirectionOffset = bCEulerAngles(0.0f, 0.0f, 0.0f);
    bCFloatColor                     m_IndoorAmbientColor;
    TSBool                           m_bSHDirty = TSTrue;
    bTSphericalHarmonics3<bCVector4> m_SH;
};

#endif
