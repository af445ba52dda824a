/*
 * Registers the common settings of a camera effect as named properties and loads effect documents
 * from a raw file or a binary stream. Both loaders leave the reading to eCDocObject and then check
 * the class of the result, so a caller gets either an effect or null. The path and extension
 * getters of an instance forward to the static ones, so both give the same values. The base
 * RunEffect touches neither of its arguments.
 */
#include "game/camera/ts_cameraeffectbase.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCameraEffectBase, gCCameraObject)
{
    TS_PROPERTY_MEMBER(gCCameraEffectBase, m_bActive, "Active", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraEffectBase, m_bUpdateCameraData, "UpdateCameraData", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraEffectBase, m_fDuration, "Duration", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraEffectBase, m_fWarmUpTime, "WarmUpTime", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraEffectBase, m_fCoolDownTime, "CoolDownTime", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraEffectBase, m_fInnerRadius, "InnerRadius", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCameraEffectBase, m_fOuterRadius, "OuterRadius", "", "", bEPropertyType_Default, 0);
}

gCCameraEffectBase::gCCameraEffectBase() = default;

gCCameraEffectBase::~gCCameraEffectBase() = default;

bCString gCCameraEffectBase::GetClassRawExt()
{
    return ".xcae";
}

bCString gCCameraEffectBase::GetClassRawPath()
{
    return "#K4:/data/raw/library/cameratypes/";
}

bCString gCCameraEffectBase::GetRawExt() const
{
    return GetClassRawExt();
}

bCString gCCameraEffectBase::GetRawPath() const
{
    return GetClassRawPath();
}

gCCameraEffectBase * gCCameraEffectBase::LoadRaw(bCString const & a_strPath)
{
    eCDocObject * const pDocument = eCDocObject::LoadRaw(a_strPath);
    // The type test must come before the static_cast, which checks nothing at run time. The
    // reference is released here because the caller only sees null and could not do it.
    if (pDocument && !pDocument->IsKindOf(&gCCameraEffectBase::GetThisType()))
    {
        pDocument->ReleaseReference();
        return nullptr;
    }
    return static_cast<gCCameraEffectBase *>(pDocument);
}

gCCameraEffectBase * gCCameraEffectBase::LoadBinary(bCIStream & a_Stream)
{
    eCDocObject * const pDocument = eCDocObject::LoadBinary(a_Stream);
    if (pDocument && !pDocument->IsKindOf(&gCCameraEffectBase::GetThisType()))
    {
        pDocument->ReleaseReference();
        return nullptr;
    }
    return static_cast<gCCameraEffectBase *>(pDocument);
}

TSBool gCCameraEffectBase::RunEffect(gSCameraState &, gSRunningCameraEffect &)
{
    return TSFalse;
}
