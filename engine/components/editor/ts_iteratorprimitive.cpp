/*
 * Draws small lists of lines and triangles and billboard icons, placed by a caller's matrix, and
 * tests them against rays and volumes. List drawing goes through the mixer, whose world matrix is
 * swapped for the call. The ray tests of the lists walk their elements, keep the smallest distance
 * and pass it once to RecordHit, which fills the caller's description and, in nearest-hit mode,
 * narrows the query for the next test. The indexed list reuses the plain list's volume test
 * through virtual triangle access. Two file-wide pointers, installed from outside, serve the line
 * pick and the billboards; until they are set, neither reports a hit.
 */
#include "engine/components/editor/ts_iteratorprimitive.h"

#include <cmath>
#include <initializer_list>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_triangle.h"
#include "bedrock/math/ts_volume.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/gfx/ts_gfxmixer.h"

namespace
{
    // Has to match the nearest-hit value of m_HitMode. The other modes are not told apart here: a
    // list is still searched to its end and its best distance appended.
    constexpr TSU32 g_u32NearestHit = 2;

    // Stays null until SetCameraMatrixQuery is called, and the line pick answers no hit while it
    // is null.
    eCIteratorPrimitiveLineList::eFCameraMatrices g_pfnCameraMatrices = nullptr;
    // Kept as a pointer, not a copy, so the table has to outlive its installation and also the
    // billboards made with it, which go on calling it through m_pMadeBy.
    eSBillboardPrimitiveHooks const *             g_pBillboardHooks   = nullptr;

    // Plane dot product of (AX, AY) and (BX, BY). Passing the same vector twice gives its squared
    // length, which spares the pick a square root in its distance check.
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

// The derived CopyFrom methods take their own type, so they overload this one instead of
// overriding it. A copy made through a base reference therefore lands here, copies nothing and
// still reports bEResult_Ok.
bEResult eCIteratorPrimitive::CopyFrom(eCIteratorPrimitive const &)
{
    return bEResult_Ok;
}

// Called once per test, after the search, and only when something was hit. Example in nearest-hit
// mode: a first primitive hit at 12 sets the query's maximum to 12, a second one hit at 7 replaces
// it, and the array ends as {7}. In the other modes the same two tests leave {12, 7}.
void eCIteratorPrimitive::RecordHit(eSRayIntersectionDesc & a_Desc, TSF32 a_fBest,
                                    eCPrimitiveCollisionDesc ** a_ppCollision)
{
    // Without a place for a description the caller learns only yes or no, and the query's maximum
    // distance stays as it was.
    if (!a_ppCollision)
        return;
    // A description left by an earlier test is reused, which lets distances of several primitives
    // gather in it. A new one is handed to the caller through the pointer.
    if (!*a_ppCollision)
    {
        *a_ppCollision = new eCPrimitiveCollisionDesc;
        (*a_ppCollision)->Create();
    }
    bTValArray<TSF32> & arrDistances = (*a_ppCollision)->GetIntersectionDistances();
    if (a_Desc.m_HitMode == g_u32NearestHit)
    {
        // The next primitive's search starts from this value, so only a strictly nearer hit can
        // replace the one recorded here.
        a_Desc.m_fMaxDistance = a_fBest;
        // Drops whatever earlier tests had stored, so exactly one entry remains.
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

// The base is default-constructed and the data then comes from CopyFrom. A virtual call inside a
// constructor resolves to this class's version, so a derived class has to copy its own members
// itself.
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

// Back to the state of a new list: no vertices and the default colour. Not virtual, so a derived
// class with more data needs its own version and has to call it from its own Destroy.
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

// A list with fewer than two vertices has no whole line and is skipped before the mixer is
// touched.
void eCIteratorPrimitiveLineList::Render(bCMatrix const * a_pMatrix, eCGfxShared::eECmpFunc a_enuZFunc, bool a_bZWrite,
                                         TSU8 a_u8Alpha)
{
    eCGfxMixerAdmin * const pMixer = eCGfxMixerAdmin::GetInstance();
    if (!pMixer || GetLineCount() == 0)
        return;
    // The alpha byte replaces the top byte of the stored colour: alpha 0x80 with colour 0xFFFF0000
    // gives 0x80FF0000.
    TSU32 const u32Colour = (static_cast<TSU32>(a_u8Alpha) << 24) | (m_u32Colour & 0x00FFFFFFu);
    if (!a_pMatrix)
    {
        pMixer->DrawLineList(m_arrVertices, u32Colour, a_enuZFunc, a_bZWrite);
        return;
    }
    // The world matrix is shared mixer state. It is saved before the swap and put back after the
    // draw, otherwise whatever is drawn next would inherit this primitive's placement.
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

// Works in screen pixels: both ends of a line are projected, the pick point's distance to the line
// is measured there, and the depth at that spot is turned back into camera space for comparing
// hits. The query's rays are not read.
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
    // Joined once before the loop, so that a vertex goes from the list's own space to the screen
    // in a single multiplication.
    bCMatrix const matToScreen = matWorldToScreen * a_Matrix;
    // The query delivers the projection itself; despite the variable's name it becomes the inverse
    // only here, and it has to be inverted before the loop uses it.
    matInvProjection.Invert();
    // Nearest-hit mode starts from the best distance so far, so a line farther away than an
    // earlier hit is no hit at all. The other modes ignore the query's maximum.
    TSF32  fBest = a_Desc.m_HitMode == g_u32NearestHit ? a_Desc.m_fMaxDistance : g_fPosInfinity;
    TSBool bHit  = TSFalse;
    for (TSI32 k = 0; k < iLines; ++k)
    {
        // Copied, since the multiplication below changes the vector in place and the stored
        // vertices must stay in local space.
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
        // D runs from the first end to the second, W from the first end to the pick. Example: ends
        // (0, 0) and (100, 0) with the pick at (40, 1) give D = (100, 0), W = (40, 1), fDD = 10000
        // and fWW = 1601.
        TSF32 const fDX = fBX - fAX, fDY = fBY - fAY;
        TSF32 const fWX = fPickX - fAX, fWY = fPickY - fAY;
        TSF32 const fDD = Dot(fDX, fDY, fDX, fDY);
        TSF32 const fWW = Dot(fWX, fWY, fWX, fWY);
        // A line too short on screen, or a pick on its first end, never
        // counts.
        if (!(fDD > g_fEpsilon) || !(fWW > g_fEpsilon))
            continue;
        // Position of the perpendicular foot along the line, 0 at the first end and 1 at the
        // second; 4000 / 10000 = 0.4 in the example. The check above keeps fDD from being zero.
        // The value is not clamped, so past the ends it is the box test that limits the reach.
        TSF32 const fAlong = Dot(fWX, fWY, fDX, fDY) / fDD;
        // Vector from the pick to the foot, (0, -1) in the example. Its squared length 1 is within
        // the limit of 3, while a pick at (40, 2) gives 4 and misses, although it passes the box
        // test.
        TSF32 const fFX    = fDX * fAlong - fWX;
        TSF32 const fFY    = fDY * fAlong - fWY;
        if (Dot(fFX, fFY, fFX, fFY) > ms_fPickDistanceSquared)
            continue;
        // The share of the line's screen length that lies between its first end and the pick, here
        // about 40.01 / 100 = 0.4. It weights the depths of the two ends.
        TSF32 const fRatio = std::sqrt(fWW) / std::sqrt(fDD);
        TSF32 const fZ     = vecA.GetZ() + (vecB.GetZ() - vecA.GetZ()) * fRatio;
        // Only the Z of the back-projected point is used: it is the distance that is compared and
        // recorded.
        bCVector    vecQ(fPickX, fPickY, fZ);
        vecQ *= matInvProjection;
        // Strictly nearer, so of two lines at the same depth the earlier one stays.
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

// The lines are moved into the volume's space one by one; the volume itself is not transformed. An
// empty list touches nothing.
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
        // The direction is the full difference of the ends and the extension is None, which limits
        // the ray to the stretch between the two vertices.
        if (a_Volume.Intersects(bCUnitedRay(vecStart, vecEnd - vecStart, bCUnitedRay::bERayExtension_None)))
        {
            bHit = TSTrue;
            // The flag only saves work here: the answer is the same whether the loop stops at the
            // first touch or runs on.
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
    // Create leaves the list as it is, and RemoveAll below clears only vertices, so the colour set
    // here survives the filling.
    Create();
    SetColor(a_u32Colour);
    // The corners of a face in order around it, at z = -1 and z = 1.
    static constexpr TSF32 s_arrCorners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    // A reference to the base's own array, so the edges are written straight into the list that is
    // drawn and picked.
    bTValArray<bCVector> & arrVertices        = GetLineList();
    arrVertices.RemoveAll();
    for (TSF32 const fZ : {-1.0f, 1.0f})
        for (TSI32 i = 0; i < 4; ++i)
        {
            TSF32 const(&arrFrom)[2] = s_arrCorners[i];
            // The modulo closes the loop: for i = 3 the edge runs from corner 3 back to corner 0.
            // Two faces of 4 edges give 16 vertices.
            TSF32 const(&arrTo)[2]   = s_arrCorners[(i + 1) % 4];
            arrVertices.Add(bCVector(arrFrom[0], arrFrom[1], fZ));
            arrVertices.Add(bCVector(arrTo[0], arrTo[1], fZ));
        }
    // One edge per corner joins the two faces, adding 8 vertices for a total of 24, or 12 lines.
    for (auto const & arrCorner : s_arrCorners)
    {
        arrVertices.Add(bCVector(arrCorner[0], arrCorner[1], -1.0f));
        arrVertices.Add(bCVector(arrCorner[0], arrCorner[1], 1.0f));
    }
}

eCPrimitiveWeatherZoneBox::~eCPrimitiveWeatherZoneBox()
{
    // In a destructor the virtual call does not reach further-derived classes; it runs the line
    // list's Destroy while that base is still intact.
    Destroy();
}

// ---------------------------------------------------------------------------
// eCIteratorPrimitiveTriangleList
// ---------------------------------------------------------------------------

eCIteratorPrimitiveTriangleList::eCIteratorPrimitiveTriangleList() = default;

// The qualified call names this class's copy on purpose-free terms of dispatch: only vertices and
// colour are taken over, and the indexed list adds its indices in its own constructor.
eCIteratorPrimitiveTriangleList::eCIteratorPrimitiveTriangleList(eCIteratorPrimitiveTriangleList const & a_Source)
    : eCIteratorPrimitive()
{
    eCIteratorPrimitiveTriangleList::CopyFrom(a_Source);
}

eCIteratorPrimitiveTriangleList &
eCIteratorPrimitiveTriangleList::operator=(eCIteratorPrimitiveTriangleList const & a_Source)
{
    if (this != &a_Source)
        eCIteratorPrimitiveTriangleList::CopyFrom(a_Source);
    return *this;
}

eCIteratorPrimitiveTriangleList::~eCIteratorPrimitiveTriangleList() = default;

void eCIteratorPrimitiveTriangleList::Invalidate()
{
    m_arrVertices.RemoveAll();
    m_u32Colour = ms_u32DefaultColour;
}

void eCIteratorPrimitiveTriangleList::Destroy()
{
    // Clears only this class's members. The indexed list empties its indices before it comes here.
    eCIteratorPrimitiveTriangleList::Invalidate();
    eCIteratorPrimitive::Destroy();
}

bEResult eCIteratorPrimitiveTriangleList::Create()
{
    return bEResult_Ok;
}

bEResult eCIteratorPrimitiveTriangleList::CopyFrom(eCIteratorPrimitiveTriangleList const & a_Source)
{
    m_arrVertices = a_Source.m_arrVertices;
    m_u32Colour   = a_Source.m_u32Colour;
    return bEResult_Ok;
}

void eCIteratorPrimitiveTriangleList::SetTriangleList(bTValArray<bCVector> const & a_arrVertices)
{
    m_arrVertices = a_arrVertices;
}

TSU32 eCIteratorPrimitiveTriangleList::RenderColour(TSU8 a_u8Alpha) const
{
    return (static_cast<TSU32>(a_u8Alpha) << 24) | (m_u32Colour & 0x00FFFFFFu);
}

// The caller has to keep a_k below GetTriangleCount(), as there is no range check. It cannot fail
// for a plain list; the result exists for the indexed override.
bool eCIteratorPrimitiveTriangleList::GetTriangle(TSI32 a_k, bCVector (&a_arrCorners)[3]) const
{
    for (TSI32 i = 0; i < 3; ++i)
        a_arrCorners[i] = m_arrVertices[3 * a_k + i];
    return true;
}

void eCIteratorPrimitiveTriangleList::Render(bCMatrix const * a_pMatrix, eCGfxShared::eECmpFunc a_enuZFunc,
                                             bool a_bZWrite, TSU8 a_u8Alpha)
{
    eCGfxMixerAdmin * const pMixer = eCGfxMixerAdmin::GetInstance();
    if (!pMixer || GetTriangleCount() == 0)
        return;
    TSU32 const u32Colour = RenderColour(a_u8Alpha);
    if (!a_pMatrix)
    {
        pMixer->DrawTriangleList(m_arrVertices, u32Colour, a_enuZFunc, a_bZWrite);
        return;
    }
    bCMatrix matSaved;
    pMixer->GetWorldMatrix(matSaved);
    pMixer->SetWorldMatrix(*a_pMatrix);
    pMixer->DrawTriangleList(m_arrVertices, u32Colour, a_enuZFunc, a_bZWrite);
    pMixer->SetWorldMatrix(matSaved);
}

// The world ray is brought into the list's space once, which is cheaper than transforming the
// triangles. It reads the vertex array directly, three in a row per triangle, so the indexed list
// needs its own version.
TSBool eCIteratorPrimitiveTriangleList::IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                                                      eCPrimitiveCollisionDesc ** a_ppCollision) const
{
    TSI32 const iTriangles = GetTriangleCount();
    if (iTriangles == 0)
        return TSFalse;
    TSF32             fBest     = a_Desc.m_HitMode == g_u32NearestHit ? a_Desc.m_fMaxDistance : g_fPosInfinity;
    bCUnitedRay const Ray       = a_Desc.m_WorldRay.GetInvTransformed(a_Matrix);
    TSBool            bHit      = TSFalse;
    bCVector const *  pVertices = m_arrVertices.GetArray();
    for (TSI32 k = 0; k < iTriangles; ++k)
    {
        TSF32 fDistance = 0.0f;
        if (Ray.Intersects(pVertices + 3 * k, fDistance) && fBest > fDistance)
        {
            bHit  = TSTrue;
            fBest = fDistance;
        }
    }
    if (bHit)
        RecordHit(a_Desc, fBest, a_ppCollision);
    return bHit;
}

// Serves the indexed list too, because both the count and the corners come from virtual methods.
TSBool eCIteratorPrimitiveTriangleList::IntersectsVolume(bCVolume & a_Volume, bCMatrix const & a_Matrix,
                                                         TSBool a_bFirstOnly) const
{
    TSBool      bHit       = TSFalse;
    TSI32 const iTriangles = GetTriangleCount();
    for (TSI32 k = 0; k < iTriangles; ++k)
    {
        bCVector arrCorners[3];
        // For an indexed list, a bad index ends the test with no hit even if an earlier triangle
        // touched. With a_bFirstOnly set, such an earlier touch has already returned true.
        if (!GetTriangle(k, arrCorners))
            return TSFalse;
        // Built from copied corners, so the transform leaves the stored vertices untouched.
        bCTriangle Triangle(arrCorners[0], arrCorners[1], arrCorners[2]);
        Triangle.Transform(a_Matrix);
        if (a_Volume.Intersects(Triangle))
        {
            bHit = TSTrue;
            if (a_bFirstOnly)
                return TSTrue;
        }
    }
    return bHit;
}

// ---------------------------------------------------------------------------
// eCIteratorPrimitiveIndexedTriangleList
// ---------------------------------------------------------------------------

eCIteratorPrimitiveIndexedTriangleList::eCIteratorPrimitiveIndexedTriangleList() = default;

eCIteratorPrimitiveIndexedTriangleList::eCIteratorPrimitiveIndexedTriangleList(
    eCIteratorPrimitiveIndexedTriangleList const & a_Source)
    : eCIteratorPrimitiveTriangleList()
{
    eCIteratorPrimitiveIndexedTriangleList::CopyFrom(a_Source);
}

// Both the indices and the vertices are replaced. Assigning through the plain list's type would
// change vertices and colour only and leave the old indices in place.
eCIteratorPrimitiveIndexedTriangleList &
eCIteratorPrimitiveIndexedTriangleList::operator=(eCIteratorPrimitiveIndexedTriangleList const & a_Source)
{
    if (this != &a_Source)
        eCIteratorPrimitiveIndexedTriangleList::CopyFrom(a_Source);
    return *this;
}

eCIteratorPrimitiveIndexedTriangleList::~eCIteratorPrimitiveIndexedTriangleList() = default;

void eCIteratorPrimitiveIndexedTriangleList::Invalidate()
{
    m_arrIndices.RemoveAll();
    eCIteratorPrimitiveTriangleList::Invalidate();
}

// The indices are cleared here because the base's Destroy calls its own non-virtual Invalidate,
// which knows nothing of them.
void eCIteratorPrimitiveIndexedTriangleList::Destroy()
{
    m_arrIndices.RemoveAll();
    eCIteratorPrimitiveTriangleList::Destroy();
}

bEResult eCIteratorPrimitiveIndexedTriangleList::Create()
{
    return bEResult_Ok;
}

bEResult eCIteratorPrimitiveIndexedTriangleList::CopyFrom(eCIteratorPrimitiveIndexedTriangleList const & a_Source)
{
    m_arrIndices = a_Source.m_arrIndices;
    return eCIteratorPrimitiveTriangleList::CopyFrom(a_Source);
}

void eCIteratorPrimitiveIndexedTriangleList::SetIndexList(bTValArray<TSU16> const & a_arrIndices)
{
    m_arrIndices = a_arrIndices;
}

// Indices are checked as they are read, so a_arrCorners may be partly filled when the result is
// false. With 4 vertices, index 3 is the last one accepted.
bool eCIteratorPrimitiveIndexedTriangleList::GetTriangle(TSI32 a_k, bCVector (&a_arrCorners)[3]) const
{
    bTValArray<bCVector> const & arrVertices = GetTriangleList();
    for (TSI32 i = 0; i < 3; ++i)
    {
        TSI32 const iIndex = m_arrIndices[3 * a_k + i];
        if (iIndex >= arrVertices.GetCount())
            return false;
        a_arrCorners[i] = arrVertices[iIndex];
    }
    return true;
}

TSBool eCIteratorPrimitiveIndexedTriangleList::IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                                                             eCPrimitiveCollisionDesc ** a_ppCollision) const
{
    TSI32 const iTriangles = GetTriangleCount();
    if (iTriangles == 0)
        return TSFalse;
    TSF32             fBest = a_Desc.m_HitMode == g_u32NearestHit ? a_Desc.m_fMaxDistance : g_fPosInfinity;
    bCUnitedRay const Ray   = a_Desc.m_WorldRay.GetInvTransformed(a_Matrix);
    TSBool            bHit  = TSFalse;
    for (TSI32 k = 0; k < iTriangles; ++k)
    {
        // An index past the vertices ends the test, also after hits.
        bCVector arrCorners[3];
        if (!GetTriangle(k, arrCorners))
            return TSFalse;
        TSF32 fDistance = 0.0f;
        if (Ray.Intersects(arrCorners, fDistance) && fBest > fDistance)
        {
            bHit  = TSTrue;
            fBest = fDistance;
        }
    }
    // Reached only when the whole list had valid indices, so a list with a bad one leaves the
    // description and the query unchanged.
    if (bHit)
        RecordHit(a_Desc, fBest, a_ppCollision);
    return bHit;
}

void eCIteratorPrimitiveIndexedTriangleList::Render(bCMatrix const * a_pMatrix, eCGfxShared::eECmpFunc a_enuZFunc,
                                                    bool a_bZWrite, TSU8 a_u8Alpha)
{
    eCGfxMixerAdmin * const pMixer     = eCGfxMixerAdmin::GetInstance();
    TSI32 const             iTriangles = GetTriangleCount();
    if (!pMixer || iTriangles == 0)
        return;
    // The device would read past the vertices: such a list is not drawn.
    TSI32 const iVertices = GetTriangleList().GetCount();
    // Checked before the world matrix is touched, so leaving early needs no restoring. With no
    // vertices, index 0 already fails.
    for (TSI32 i = 0; i < 3 * iTriangles; ++i)
        if (m_arrIndices[i] >= iVertices)
            return;
    TSU32 const u32Colour = RenderColour(a_u8Alpha);
    if (!a_pMatrix)
    {
        pMixer->DrawIndexedTriangleList(GetTriangleList(), m_arrIndices, u32Colour, a_enuZFunc, a_bZWrite);
        return;
    }
    bCMatrix matSaved;
    pMixer->GetWorldMatrix(matSaved);
    pMixer->SetWorldMatrix(*a_pMatrix);
    pMixer->DrawIndexedTriangleList(GetTriangleList(), m_arrIndices, u32Colour, a_enuZFunc, a_bZWrite);
    pMixer->SetWorldMatrix(matSaved);
}

// ---------------------------------------------------------------------------
// eCIteratorPrimitiveBillboard
// ---------------------------------------------------------------------------

void eCIteratorPrimitiveBillboard::SetBillboardHooks(eSBillboardPrimitiveHooks const * a_pHooks)
{
    g_pBillboardHooks = a_pHooks;
}

eSBillboardPrimitiveHooks const * eCIteratorPrimitiveBillboard::GetBillboardHooks()
{
    return g_pBillboardHooks;
}

eCIteratorPrimitiveBillboard::eCIteratorPrimitiveBillboard()
{
    Invalidate();
}

// Only the name is stored; the billboard is made and its texture loaded on later use.
eCIteratorPrimitiveBillboard::eCIteratorPrimitiveBillboard(bCString const & a_strTexture) : m_strTexture(a_strTexture)
{
    Invalidate();
}

// The texture name starts empty and the blend mode at its default; neither is taken from the
// source.
eCIteratorPrimitiveBillboard::eCIteratorPrimitiveBillboard(eCIteratorPrimitiveBillboard const & a_Source)
    : eCIteratorPrimitive()
{
    Invalidate();
    eCIteratorPrimitiveBillboard::CopyFrom(a_Source);
}

eCIteratorPrimitiveBillboard & eCIteratorPrimitiveBillboard::operator=(eCIteratorPrimitiveBillboard const & a_Source)
{
    if (this != &a_Source)
        eCIteratorPrimitiveBillboard::CopyFrom(a_Source);
    return *this;
}

eCIteratorPrimitiveBillboard::~eCIteratorPrimitiveBillboard()
{
    // Deleted through the table that created it, even if other hooks have been installed since.
    if (m_pBillboard && m_pMadeBy && m_pMadeBy->m_pfnDelete)
        m_pMadeBy->m_pfnDelete(m_pBillboard);
    m_pBillboard = nullptr;
}

// Makes the billboard on first need and keeps it. If creation yields null, the next call tries
// again. A non-null result guarantees that m_pMadeBy is set, which is why callers use it unchecked
// after testing the billboard; the single hooks in it can still be null.
eCBillboard * eCIteratorPrimitiveBillboard::Billboard() const
{
    if (!m_pBillboard && g_pBillboardHooks && g_pBillboardHooks->m_pfnCreate)
    {
        m_pBillboard = g_pBillboardHooks->m_pfnCreate();
        m_pMadeBy    = g_pBillboardHooks;
        if (m_pBillboard && m_pMadeBy->m_pfnReset)
            m_pMadeBy->m_pfnReset(*m_pBillboard, ms_fDefaultSize, ms_fDefaultSize);
    }
    return m_pBillboard;
}

eCBillboard * eCIteratorPrimitiveBillboard::GetBillboard()
{
    return Billboard();
}

eCBillboard const * eCIteratorPrimitiveBillboard::GetBillboard() const
{
    return Billboard();
}

// Resets an existing billboard but does not make one, so constructors can call it before any hooks
// are installed. The texture name is kept.
void eCIteratorPrimitiveBillboard::Invalidate()
{
    if (m_pBillboard && m_pMadeBy && m_pMadeBy->m_pfnReset)
        m_pMadeBy->m_pfnReset(*m_pBillboard, ms_fDefaultSize, ms_fDefaultSize);
    m_enuBlendMode = ms_enuDefaultBlend;
}

// The billboard is reset, not deleted; that is left to the destructor, so the primitive can be
// used again afterwards.
void eCIteratorPrimitiveBillboard::Destroy()
{
    Invalidate();
    eCIteratorPrimitive::Destroy();
}

bEResult eCIteratorPrimitiveBillboard::Create()
{
    Invalidate();
    return bEResult_Ok;
}

bEResult eCIteratorPrimitiveBillboard::CopyFrom(eCIteratorPrimitiveBillboard const & a_Source)
{
    // Both sides make their billboard if they have none yet, the const source included. Without
    // hooks nothing is copied, and the result is still bEResult_Ok.
    eCBillboard * const       pTarget = Billboard();
    eCBillboard const * const pSource = a_Source.Billboard();
    if (pTarget && pSource && m_pMadeBy->m_pfnAssign)
        m_pMadeBy->m_pfnAssign(*pTarget, *pSource);
    return bEResult_Ok;
}

void eCIteratorPrimitiveBillboard::SetTexture(bCString const & a_strTexture)
{
    m_strTexture = a_strTexture;
    if (eCBillboard * const pBillboard = Billboard())
        if (m_pMadeBy->m_pfnClearTexture)
            m_pMadeBy->m_pfnClearTexture(*pBillboard);
}

void eCIteratorPrimitiveBillboard::Render(bCMatrix const * a_pMatrix, eCGfxShared::eECmpFunc, bool, TSU8)
{
    eCBillboard * const pBillboard = Billboard();
    if (!pBillboard)
        return;
    eSBillboardPrimitiveHooks const & Hooks = *m_pMadeBy;
    if (a_pMatrix && Hooks.m_pfnSetPosition)
        Hooks.m_pfnSetPosition(*pBillboard, a_pMatrix->GetTranslation());
    // Loads by name only while the billboard has no texture, so later renders skip it until
    // SetTexture clears the old one.
    if (Hooks.m_pfnHasTexture && !Hooks.m_pfnHasTexture(*pBillboard) && Hooks.m_pfnLoad)
        Hooks.m_pfnLoad(*pBillboard, m_strTexture);
    if (Hooks.m_pfnRender)
        Hooks.m_pfnRender(*pBillboard, m_enuBlendMode);
}

TSBool eCIteratorPrimitiveBillboard::IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                                                   eCPrimitiveCollisionDesc ** a_ppCollision) const
{
    eCBillboard * const pBillboard = Billboard();
    if (!pBillboard || !m_pMadeBy->m_pfnIntersectsRay)
        return TSFalse;
    // The quad is moved before the test because the last render or test may have left it at
    // another place; only the matrix's translation counts.
    if (m_pMadeBy->m_pfnSetPosition)
        m_pMadeBy->m_pfnSetPosition(*pBillboard, a_Matrix.GetTranslation());
    // The hook works with the base description type, so the pointer passes through a local of that
    // type and is cast back afterwards. The cast relies on the hook handing back a primitive
    // description or null.
    eCCollisionDesc * pCollision = a_ppCollision ? *a_ppCollision : nullptr;
    TSBool const      bHit       = m_pMadeBy->m_pfnIntersectsRay(*pBillboard, a_Desc, &pCollision);
    if (a_ppCollision)
        *a_ppCollision = static_cast<eCPrimitiveCollisionDesc *>(pCollision);
    else if (pCollision)
        pCollision->ReleaseReference();
    return bHit;
}

TSBool eCIteratorPrimitiveBillboard::IntersectsVolume(bCVolume &, bCMatrix const &, TSBool) const
{
    return TSFalse;
}
