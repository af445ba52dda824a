/*
 * Supplies the neutral behaviour that real search spaces and transformations override: the base
 * space finds no candidate, has no reset position, answers zero vectors and reports the kind None,
 * while the base transformation hands its argument back. A derived class can therefore override
 * just the parts it supports.
 */
#include "game/camera/ts_camerasearchspace.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCSSearchSpaceBase, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER(gCCSSearchSpaceBase, m_bActive, "Active", "", "", bEPropertyType_Default, 0);
}

gCCSSearchSpaceBase::gCCSSearchSpaceBase() = default;

gCCSSearchSpaceBase::~gCCSSearchSpaceBase() = default;

// The result candidate is left untouched, so callers must go by the answer and not read it after
// TSFalse.
TSBool gCCSSearchSpaceBase::FindBestPosition(gSCameraState &, bTRefPropertyArray<gCCSWeightedAddend *> &,
                                             gSCSCandidate &)
{
    return TSFalse;
}

TSBool gCCSSearchSpaceBase::GetResetPosition(gSCameraState &, gSCSCandidate &)
{
    return TSFalse;
}

bCVector gCCSSearchSpaceBase::GetCenter(gSCameraState const &)
{
    return bCVector(0.0f, 0.0f, 0.0f);
}

bCVector gCCSSearchSpaceBase::GetDirectionOffset(gSCameraState const &, TSI32, TSF32)
{
    return bCVector(0.0f, 0.0f, 0.0f);
}

TSI32 gCCSSearchSpaceBase::GetSpaceType() const
{
    return gECSSearchSpaceType_None;
}

void gCCSSearchSpaceBase::SetActive(bool const & a_bActive)
{
    // The two notifications must bracket the assignment.
    NotifyPropertyValueChangedEnterEx("Active", TSFalse);
    m_bActive = a_bActive;
    NotifyPropertyValueChangedExitEx("Active", TSFalse);
}

TS_IMPLEMENT_PROPERTYOBJECT(gCCSTransformationBase, bCObjectRefBase)

gCCSTransformationBase::gCCSTransformationBase() = default;

gCCSTransformationBase::~gCCSTransformationBase() = default;

TSF32 gCCSTransformationBase::Transform(TSF32 a_fValue)
{
    return a_fValue;
}
