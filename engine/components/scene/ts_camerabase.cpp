#include "engine/components/scene/ts_camerabase.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCCameraBase, bCObjectRefBase)

eCCameraBase::eCCameraBase()
{
    m_matView.SetIdentity();
    m_matView.AccessElement(0, 0) = -1.0f;
    m_matView.AccessElement(1, 1) = -1.0f;
}

eCCameraBase::~eCCameraBase() = default;

TSU16 eCCameraBase::GetVersion() const
{
    return 1;
}

TSBool eCCameraBase::IsValid() const
{
    return TSTrue;
}
