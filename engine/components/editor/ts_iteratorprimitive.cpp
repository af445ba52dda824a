#include "engine/components/editor/ts_iteratorprimitive.h"

#include <cmath>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_volume.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/gfx/ts_gfxmixer.h"

namespace
{
    constexpr TSU32 g_u32NearestHit = 2;

    eCIteratorPrimitiveLineList::eFCameraMatrices g_pfnCameraMatrices = nullptr;

    TSF32 Dot(TSF32 a_fAX, TSF32 a_fAY, TSF32 a_fBX, TSF32 a_fBY)
    {
        return a_fAX * a_fBX + a_fAY * a_fBY;
    }
} // namespace

// ---------------------------------------------------------------------------
// eCIteratorPrimitive
// ---------------------------------------------------------------------------

eCIteratorPrimitive::~eCIteratorPrimitive() = default;

void eCIteratorPrimitive::Destroy() {}

bEResult eCIteratorPrimitive::Create()
{
    return bEResult_Ok;
}

bEResult eCIteratorPrimitive::CopyFrom(eCIteratorPrimitive const &)
{
    return bEResult_Ok;
}

void eCIteratorPrimitive::RecordHit(eSRayIntersectionDesc & a_Desc, TSF32 a_fBest,
                                    eCPrimitiveCollisionDesc ** a_ppCollision)
{
    if (!a_ppCollision)
        return;
    if (!*a_ppCollision)
    {
        *a_ppCollision = new eCPrimitiveCollisionDesc;
        (*a_ppCollision)->Create();
    }
    bTValArray<TSF32> & arrDistances = (*a_ppCollision)->GetIntersectionDistances();
    if (a_Desc.m_HitMode == g_u32NearestHit)
    {
        a_Desc.m_fMaxDistance = a_fBest;
        arrDistances.SetCount(1);
        arrDistances[0] = a_fBest;
    }
    else
        arrDistances.Add(a_fBest);
}

// ---------------------------------------------------------------------------
// eCIteratorPrimitiveLineList
// ---------------------------------------------------------------------------

eCIteratorPrimitiveLineList::eCIteratorPrimitiveLineList() = default;

eCIteratorPrimitiveLineList::eCIteratorPrimitiveLineList(eCIteratorPrimitiveLineList const & a_Source)
    : eCIteratorPrimitive()
{
    CopyFrom(a_Source);
}

eCIteratorPrimitiveLineList & eCIteratorPrimitiveLineList::operator=(eCIteratorPrimitiveLineList const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source);
    return *this;
}

eCIteratorPrimitiveLineList::~eCIteratorPrimitiveLineList() = default;

void eCIteratorPrimitiveLineList::Invalidate()
{
    m_arrVertices.RemoveAll();
    m_u32Colour = ms_u32DefaultColour;
}

void eCIteratorPrimitiveLineList::Destroy()
{
    Invalidate();
    eCIteratorPrimitive::Destroy();
}

bEResult eCIteratorPrimitiveLineList::Create()
{
    return bEResult_Ok;
}

bEResult eCIteratorPrimitiveLineList::CopyFrom(eCIteratorPrimitiveLineList const & a_Source)
{
    m_arrVertices = a_Source.m_arrVertices;
    m_u32Colour   = a_Source.m_u32Colour;
    return bEResult_Ok;
}

void eCIteratorPrimitiveLineList::SetLineList(bTValArray<bCVector> const & a_arrVertices)
{
    m_arrVertices = a_arrVertices;
}

void eCIteratorPrimitiveLineList::Render(bCMatrix const * a_pMatrix, eCGfxShared::eECmpFunc a_enuZFunc, bool a_bZWrite,
                                         TSU8 a_u8Alpha)
{
    eCGfxMixerAdmin * const pMixer = eCGfxMixerAdmin::GetInstance();
    if (!pMixer || GetLineCount() == 0)
        return;
    TSU32 const u32Colour = (static_cast<TSU32>(a_u8Alpha) << 24) | (m_u32Colour & 0x00FFFFFFu);
    if (!a_pMatrix)
    {
        pMixer->DrawLineList(m_arrVertices, u32Colour, a_enuZFunc, a_bZWrite);
        return;
    }
    bCMatrix matSaved;
    pMixer->GetWorldMatrix(matSaved);
    pMixer->SetWorldMatrix(*a_pMatrix);
    pMixer->DrawLineList(m_arrVertices, u32Colour, a_enuZFunc, a_bZWrite);
    pMixer->SetWorldMatrix(matSaved);
}

void eCIteratorPrimitiveLineList::SetCameraMatrixQuery(eFCameraMatrices a_pfnQuery)
{
    g_pfnCameraMatrices = a_pfnQuery;
}

TSBool eCIteratorPrimitiveLineList::IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                                                  eCPrimitiveCollisionDesc ** a_ppCollision) const
{
    // Only a screen pick carries the camera the lines are measured on.
    eCCameraBase const * const pCamera = a_Desc.m_pCamera;
    TSI32 const                iLines  = GetLineCount();
    if (iLines == 0 || !pCamera || !g_pfnCameraMatrices)
        return TSFalse;
    bCMatrix matWorldToScreen;
    bCMatrix matInvProjection;
    g_pfnCameraMatrices(*pCamera, matWorldToScreen, matInvProjection);
    TSF32 const    fPickX      = static_cast<TSF32>(a_Desc.m_ScreenPoint.GetX());
    TSF32 const    fPickY      = static_cast<TSF32>(a_Desc.m_ScreenPoint.GetY());
    bCMatrix const matToScreen = matWorldToScreen * a_Matrix;
    matInvProjection.Invert();
    TSF32  fBest = a_Desc.m_HitMode == g_u32NearestHit ? a_Desc.m_fMaxDistance : g_fPosInfinity;
    TSBool bHit  = TSFalse;
    for (TSI32 k = 0; k < iLines; ++k)
    {
        bCVector vecA = m_arrVertices[2 * k];
        bCVector vecB = m_arrVertices[2 * k + 1];
        vecA *= matToScreen;
        vecB *= matToScreen;
        TSF32 const fAX = vecA.GetX(), fAY = vecA.GetY();
        TSF32 const fBX = vecB.GetX(), fBY = vecB.GetY();
        // Both ends beyond the box around the pick point on one side.
        if ((fAX - ms_fPickBox > fPickX && fBX - ms_fPickBox > fPickX) ||
            (fPickX > fAX + ms_fPickBox && fPickX > fBX + ms_fPickBox) ||
            (fAY - ms_fPickBox > fPickY && fBY - ms_fPickBox > fPickY) ||
            (fPickY > fAY + ms_fPickBox && fPickY > fBY + ms_fPickBox))
            continue;
        TSF32 const fDX = fBX - fAX, fDY = fBY - fAY;
        TSF32 const fWX = fPickX - fAX, fWY = fPickY - fAY;
        TSF32 const fDD = Dot(fDX, fDY, fDX, fDY);
        TSF32 const fWW = Dot(fWX, fWY, fWX, fWY);
        // A line too short on screen, or a pick on its first end, never
        // counts.
        if (!(fDD > g_fEpsilon) || !(fWW > g_fEpsilon))
            continue;
        TSF32 const fAlong = Dot(fWX, fWY, fDX, fDY) / fDD;
        TSF32 const fFX    = fDX * fAlong - fWX;
        TSF32 const fFY    = fDY * fAlong - fWY;
        if (Dot(fFX, fFY, fFX, fFY) > ms_fPickDistanceSquared)
            continue;
        TSF32 const fRatio = std::sqrt(fWW) / std::sqrt(fDD);
        TSF32 const fZ     = vecA.GetZ() + (vecB.GetZ() - vecA.GetZ()) * fRatio;
        bCVector    vecQ(fPickX, fPickY, fZ);
        vecQ *= matInvProjection;
        if (fBest > vecQ.GetZ())
        {
            bHit  = TSTrue;
            fBest = vecQ.GetZ();
        }
    }
    if (bHit)
        RecordHit(a_Desc, fBest, a_ppCollision);
    return bHit;
}

TSBool eCIteratorPrimitiveLineList::IntersectsVolume(bCVolume & a_Volume, bCMatrix const & a_Matrix,
                                                     TSBool a_bFirstOnly) const
{
    TSBool      bHit   = TSFalse;
    TSI32 const iLines = GetLineCount();
    for (TSI32 k = 0; k < iLines; ++k)
    {
        bCVector vecStart = m_arrVertices[2 * k];
        bCVector vecEnd   = m_arrVertices[2 * k + 1];
        vecStart *= a_Matrix;
        vecEnd *= a_Matrix;
        if (a_Volume.Intersects(bCUnitedRay(vecStart, vecEnd - vecStart, bCUnitedRay::bERayExtension_None)))
        {
            bHit = TSTrue;
            if (a_bFirstOnly)
                return TSTrue;
        }
    }
    return bHit;
}

// ---------------------------------------------------------------------------
// eCPrimitiveWeatherZoneBox
// ---------------------------------------------------------------------------

eCPrimitiveWeatherZoneBox::eCPrimitiveWeatherZoneBox(TSU32 a_u32Colour)
{
    Create();
    SetColor(a_u32Colour);
    // The corners of a face in order around it, at z = -1 and z = 1.
    static constexpr TSF32 s_arrCorners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    bTValArray<bCVector> & arrVertices        = GetLineList();
    arrVertices.RemoveAll();
    for (TSF32 const fZ : {-1.0f, 1.0f})
        for (TSI32 i = 0; i < 4; ++i)
        {
            TSF32 const(&arrFrom)[2] = s_arrCorners[i];
            TSF32 const(&arrTo)[2]   = s_arrCorners[(i + 1) % 4];
            arrVertices.Add(bCVector(arrFrom[0], arrFrom[1], fZ));
            arrVertices.Add(bCVector(arrTo[0], arrTo[1], fZ));
        }
    for (auto const & arrCorner : s_arrCorners)
    {
        arrVertices.Add(bCVector(arrCorner[0], arrCorner[1], -1.0f));
        arrVertices.Add(bCVector(arrCorner[0], arrCorner[1], 1.0f));
    }
}

eCPrimitiveWeatherZoneBox::~eCPrimitiveWeatherZoneBox()
{
    Destroy();
}
