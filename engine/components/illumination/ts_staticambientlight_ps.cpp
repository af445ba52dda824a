#include "engine/components/illumination/ts_staticambientlight_ps.h"

#include <cmath>
#include <limits>
#include <strings.h>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/editor/ts_debugprimitives.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrctext.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colortypenames.h"

namespace
{
    constexpr TSU16 g_u16StaticAmbientLightVersion = 2;

    bCVector UnknownPosition()
    {
        TSF32 const fInfinity = std::numeric_limits<TSF32>::infinity();
        return bCVector(fInfinity, fInfinity, fInfinity);
    }

    TSBool IsFinitePosition(bCVector const & a_vecPosition)
    {
        return std::isfinite(a_vecPosition.GetX()) && std::isfinite(a_vecPosition.GetY()) &&
               std::isfinite(a_vecPosition.GetZ());
    }
} // namespace

eCPrimitivePointLightCenter & eCStaticAmbientLight_PS::ms_CenterPrimitive =
    eCDebugPrimitiveRegistry::GetEngineRegistry().Get<eCPrimitivePointLightCenter>("eCStaticAmbientLight_PS",
                                                                                   "ms_CenterPrimitive");
eCPrimitivePointLightRadius & eCStaticAmbientLight_PS::ms_RadiusPrimitive =
    eCDebugPrimitiveRegistry::GetEngineRegistry().Get<eCPrimitivePointLightRadius>("eCStaticAmbientLight_PS",
                                                                                   "ms_RadiusPrimitive");
eCIteratorPrimitiveBillboard & eCStaticAmbientLight_PS::ms_Billboard =
    eCDebugPrimitiveRegistry::GetEngineRegistry().Get<eCIteratorPrimitiveBillboard>("eCStaticAmbientLight_PS",
                                                                                    "ms_Billboard");

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCStaticAmbientLight_PS, eCStaticLight_PS)
{
    TS_PROPERTY_MEMBER_CONV(eCStaticAmbientLight_PS, m_Color, eCFloatColorText, "Color", "", "", bEPropertyType_Default,
                            0);
    TS_PROPERTY_MEMBER(eCStaticAmbientLight_PS, m_fIntensity, "Intensity", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCStaticAmbientLight_PS, m_fRange, "Range", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCStaticAmbientLight_PS, m_bCastShadows, "CastShadows", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCStaticAmbientLight_PS, m_vecOffset, "Offset", "", "", bEPropertyType_Default, 0);
}

eCStaticAmbientLight_PS::eCStaticAmbientLight_PS() : m_Color(0.0f, 0.0f, 0.0f), m_vecWorldPosition(UnknownPosition())
{
    // As the class registry's binding leaves a new object.
    eCStaticAmbientLight_PS::PostInitializeProperties();
}

eCStaticAmbientLight_PS::~eCStaticAmbientLight_PS() = default;

TSU16 eCStaticAmbientLight_PS::GetVersion() const
{
    return g_u16StaticAmbientLightVersion;
}

bEResult eCStaticAmbientLight_PS::PostInitializeProperties()
{
    m_fIntensity   = 1.0f;
    m_fRange       = 1000.0f;
    m_bCastShadows = TSFalse;
    return eCStaticLight_PS::PostInitializeProperties();
}

TSBool eCStaticAmbientLight_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (u16Version > 1)
    {
        bCVector vecStored(0.0f);
        for (TSI32 i = 0; i < 3; ++i)
            a_Stream.Read(vecStored[i]);
        // A short trailer or a position that is no place leaves the light
        // where it was; OnPostRead computes it.
        if (!a_Stream.IsFailed() && IsFinitePosition(vecStored))
        {
            m_vecWorldPosition = vecStored;
            eCStaticLight_PS::OnBoundingSphereChanged();
        }
    }
    return TSTrue;
}

TSBool eCStaticAmbientLight_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16StaticAmbientLightVersion);
    for (TSI32 i = 0; i < 3; ++i)
        a_Stream.Write(m_vecWorldPosition[i]);
    return TSTrue;
}

bEResult eCStaticAmbientLight_PS::Create()
{
    if (!IsValid())
        eCStaticLight_PS::Create();
    return bEResult_Ok;
}

void eCStaticAmbientLight_PS::Destroy()
{
    Invalidate();
    eCStaticLight_PS::Destroy();
}

void eCStaticAmbientLight_PS::Invalidate()
{
    m_vecWorldPosition = UnknownPosition();
}

TSBool eCStaticAmbientLight_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    if (!a_bFromStream && GetEntity() && a_pcName &&
        (strcasecmp(a_pcName, "Offset") == 0 || strcasecmp(a_pcName, "Range") == 0))
        OnBoundingSphereChanged();
    return eCStaticLight_PS::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

TSBool eCStaticAmbientLight_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

TSBool eCStaticAmbientLight_PS::SupportsRenderDebugOutput() const
{
    return TSTrue;
}

void eCStaticAmbientLight_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    bCVector const vecHalf(m_fRange, m_fRange, m_fRange);
    a_Box = bCBox(m_vecOffset - vecHalf, m_vecOffset + vecHalf);
}

void eCStaticAmbientLight_PS::OnPostRead()
{
    OnBoundingSphereChanged();
}

void eCStaticAmbientLight_PS::OnUpdatedWorldMatrix(bCMatrix const &, bCMatrix const &)
{
    OnBoundingSphereChanged();
}

void eCStaticAmbientLight_PS::OnBoundingSphereChanged()
{
    if (eCGeometryEntity const * const pEntity = GetGeometryEntity())
        m_vecWorldPosition = m_vecOffset.GetTransformed(pEntity->GetWorldMatrix());
    eCStaticLight_PS::OnBoundingSphereChanged();
}

void eCStaticAmbientLight_PS::GetBoundingSphere(bCSphere & a_Sphere) const
{
    a_Sphere = bCSphere(m_vecWorldPosition, m_fRange);
}

bCVector const & eCStaticAmbientLight_PS::GetPosition() const
{
    return m_vecWorldPosition;
}

TS_PROPERTYSET_SETTER(eCStaticAmbientLight_PS, bCFloatColor, Color, m_Color)
TS_PROPERTYSET_SETTER(eCStaticAmbientLight_PS, TSF32, Intensity, m_fIntensity)
TS_PROPERTYSET_SETTER(eCStaticAmbientLight_PS, TSF32, Range, m_fRange)
TS_PROPERTYSET_SETTER(eCStaticAmbientLight_PS, TSBool, CastShadows, m_bCastShadows)
TS_PROPERTYSET_SETTER(eCStaticAmbientLight_PS, bCVector, Offset, m_vecOffset)
