#include "engine/components/imagefilter/ts_imagefilterscene.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/core/ts_runtimestate.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCImageFilterScene, eCImageFilterBase)

eCImageFilterScene::~eCImageFilterScene() = default;

TSI32 eCImageFilterScene::GetOutputCount() const
{
    return 2;
}

TSBool eCImageFilterScene::GetOutputAt(TSI32 a_iIndex, eSOutput & a_Output) const
{
    if (a_iIndex == 0)
        a_Output.m_strName = "ColorOut";
    else if (a_iIndex == 1)
        a_Output.m_strName = "DepthOut";
    else
        return TSFalse;
    return TSTrue;
}

TSBool eCImageFilterScene::AddJobs(TSI32, eCJobArray & a_arrJobs)
{
    return eCImageFilterBase::AddJobs(0, a_arrJobs);
}

TSBool eCImageFilterScene::OnUpdateOutput(TSI32 a_iIndex)
{
    if (!eCImageFilterBase::OnUpdateOutput(a_iIndex))
        return TSFalse;
    eCCameraBase * const pCamera = eCRuntimeState::sGetCurrentCamera();
    if (!pCamera)
        return TSFalse;
    pCamera->Render(nullptr);
    return TSTrue;
}
