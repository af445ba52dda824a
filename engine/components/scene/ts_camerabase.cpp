#include "engine/components/scene/ts_camerabase.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCCameraBase, bCObjectRefBase)

eCCameraBase::eCCameraBase() = default;

eCCameraBase::~eCCameraBase() = default;

TSU16 eCCameraBase::GetVersion() const
{
    return 1;
}

TSBool eCCameraBase::IsValid() const
{
    return TSTrue;
}
