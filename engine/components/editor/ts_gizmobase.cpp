#include "engine/components/editor/ts_gizmobase.h"

TSBool eCGizmoBase::s_bApplyToTemplateEnabled = TSFalse;
TSI32  eCGizmoBase::s_iLastHelperIndex        = -1;

namespace
{
    struct SGizmoSettings
    {
        eCGizmoBase *    m_arrInstances[eCGizmoBase::ms_iKindCount] = {};
        TSBool           m_bForEntity                               = TSTrue;
        TSBool           m_bForPropertySets                         = TSTrue;
        eETransformSpace m_enuTransformSpace                        = eETransformSpace_Local;
    };

    SGizmoSettings & Settings()
    {
        static SGizmoSettings s_Settings;
        return s_Settings;
    }

    TSBool IsKind(eEGizmoType a_enuType)
    {
        return a_enuType > eEGizmoType_None && a_enuType < eCGizmoBase::ms_iKindCount;
    }
} // namespace

eCGizmoBase::eCGizmoBase() = default;

eCGizmoBase::~eCGizmoBase()
{
    // An instance that goes away is no longer handed out.
    for (eCGizmoBase *& pInstance : Settings().m_arrInstances)
        if (pInstance == this)
            pInstance = nullptr;
}

TSBool eCGizmoBase::Pick(bCMatrix const &, eSRayIntersectionDesc &, eSGizmoPickInfo *)
{
    return TSFalse;
}

TSBool eCGizmoBase::PickShape(bCMatrix const &, eSRayIntersectionDesc &, eCPrimitiveCollisionDesc &)
{
    return TSFalse;
}

TSBool eCGizmoBase::OnMove(bCMatrix const &, eSGizmoPickInfo const *, eCCameraBase *, bCPoint const &, TSF32)
{
    return TSFalse;
}

void eCGizmoBase::Render(bCMatrix const &) {}

void eCGizmoBase::RenderAlpha(bCMatrix const &) {}

void eCGizmoBase::RenderShape(bCMatrix const &) {}

void eCGizmoBase::RenderShape(bCMatrix const & a_matGizmo, TSU32)
{
    RenderShape(a_matGizmo);
}

void eCGizmoBase::Destroy() {}

TSBool eCGizmoBase::Create()
{
    return TSTrue;
}

eCGizmoBase * eCGizmoBase::GetInstance(eEGizmoType a_enuType)
{
    return IsKind(a_enuType) ? Settings().m_arrInstances[a_enuType] : nullptr;
}

eCGizmoBase * eCGizmoBase::SetInstance(eEGizmoType a_enuType, eCGizmoBase * a_pGizmo)
{
    if (!IsKind(a_enuType))
        return nullptr;
    eCGizmoBase * const pOld             = Settings().m_arrInstances[a_enuType];
    Settings().m_arrInstances[a_enuType] = a_pGizmo;
    return pOld;
}

void eCGizmoBase::EnableGizmoForEntity(TSBool a_bEnable)
{
    Settings().m_bForEntity = a_bEnable;
}

TSBool eCGizmoBase::IsGizmoForEntityEnabled()
{
    return Settings().m_bForEntity;
}

void eCGizmoBase::EnableGizmoForPropertySets(TSBool a_bEnable)
{
    Settings().m_bForPropertySets = a_bEnable;
}

TSBool eCGizmoBase::IsGizmoForPropertySetsEnabled()
{
    return Settings().m_bForPropertySets;
}

TSBool eCGizmoBase::IsGizmoForPropertySetEnabled(eEPropertySetType)
{
    return Settings().m_bForPropertySets;
}

void eCGizmoBase::SetTransformSpace(eETransformSpace a_enuSpace)
{
    Settings().m_enuTransformSpace = a_enuSpace;
}

eETransformSpace eCGizmoBase::GetTransformSpace()
{
    return Settings().m_enuTransformSpace;
}

eCGizmoTranslateAndScale::eCGizmoTranslateAndScale()
{
    m_matLocal.SetIdentity();
}

eCGizmoTranslateAndScale::~eCGizmoTranslateAndScale() = default;

void eCGizmoTranslateAndScale::SetLocalData(bCMatrix const & a_matLocal)
{
    m_matLocal = a_matLocal;
}

void eCGizmoTranslateAndScale::GetLocalData(bCMatrix & a_matLocal)
{
    a_matLocal = m_matLocal;
}

eCGizmoTranslateAndScaleBox::eCGizmoTranslateAndScaleBox()
{
    m_Box.Invalidate();
}

eCGizmoTranslateAndScaleBox::~eCGizmoTranslateAndScaleBox() = default;

void eCGizmoTranslateAndScaleBox::RenderShape(bCMatrix const &, TSU32) {}

void eCGizmoTranslateAndScaleBox::SetBox(bCBox const & a_Box, TSF32 a_fScaling)
{
    m_Box      = a_Box;
    m_fScaling = a_fScaling;
}

eCGizmoTranslateAndScaleSphere::eCGizmoTranslateAndScaleSphere() = default;

eCGizmoTranslateAndScaleSphere::~eCGizmoTranslateAndScaleSphere() = default;

void eCGizmoTranslateAndScaleSphere::RenderShape(bCMatrix const &, TSU32) {}

void eCGizmoTranslateAndScaleSphere::SetSphere(bCSphere const & a_Sphere, TSF32 a_fScaling)
{
    m_Sphere   = a_Sphere;
    m_fScaling = a_fScaling;
}
