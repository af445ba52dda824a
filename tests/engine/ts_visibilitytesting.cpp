/*
 * Builds inputs for visibility tests from plain numbers: a camera whose matrices, position and
 * clip depth agree, and cubes with their enclosing spheres.
 */
#include "ts_visibilitytesting.h"

#include <cmath>

eCCameraBase * g_NewViewCamera(bCVector const & a_vecPosition, TSF32 a_fNear, TSF32 a_fFar)
{
    eCCameraBase * pCamera = static_cast<eCCameraBase *>(eCCameraBase::CreateObject());
    bCMatrix       matView;
    matView.SetToTranslation(-a_vecPosition);
    bCMatrix matProjection;
    matProjection.SetIdentity();
    // Equal planes would divide by zero below. With near 1 and far 11 the terms are 1.1 and -1.1,
    // so depth 1 maps to 0 and depth 11 to 1.
    TSF32 const fRange = a_fFar - a_fNear;
    // Row vectors: clip = (x, y, z·f/(f-n) - n·f/(f-n), z).
    matProjection(2, 2) = fRange != 0.0f ? a_fFar / fRange : 1.0f;
    matProjection(3, 2) = fRange != 0.0f ? -a_fNear * a_fFar / fRange : 0.0f;
    matProjection(2, 3) = 1.0f;
    matProjection(3, 3) = 0.0f;
    pCamera->SetPosition(a_vecPosition);
    pCamera->SetViewMatrix(matView);
    pCamera->SetProjectionMatrix(matProjection);
    pCamera->SetClipDepth(bCVector2(a_fNear, a_fFar));
    return pCamera;
}

bCBox g_Cube(bCVector const & a_vecCenter, TSF32 a_fHalfSize)
{
    return bCBox(a_vecCenter - bCVector(a_fHalfSize), a_vecCenter + bCVector(a_fHalfSize));
}

bCSphere g_CubeSphere(bCVector const & a_vecCenter, TSF32 a_fHalfSize)
{
    // Half the cube's diagonal, so the sphere passes through the corners.
    return bCSphere(a_vecCenter, a_fHalfSize * std::sqrt(3.0f));
}
