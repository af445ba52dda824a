/*
 * Builds, moves, merges, fits and streams a box held as a centre, three half lengths and three
 * unit axes in the orientation rows. The in-place operations do the arithmetic, and the copying
 * forms run them on a copy. Corner positions come from GetVertex, which merging, the edges and the
 * enclosing axis-aligned box build on, so the sign and edge tables fix the numbering for them too.
 * The two fits share the covariance helpers, which must run in the order sum, fill, solve, read
 * columns. IsValid is not consulted by the operations here, so a caller that may hold an invalid
 * box has to ask first.
 */
#include "bedrock/math/ts_orientedbox.h"

#include <bit>
#include <cmath>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_eigenvectors.h"
#include "bedrock/math/ts_line.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_rawblock.h"
#include "bedrock/math/ts_sphere.h"

namespace
{
    // The lowest finite float, bits 0xFF7FFFFF.
    TSF32 const c_fInvalidExtent = std::bit_cast<TSF32>(0xFF7FFFFFu);

    // Vertex signs and the edge table of the numbering in the header.
    constexpr TSF32 c_arrVertexSigns[8][3] = {{1, 1, 1},  {1, -1, 1},  {-1, -1, 1},  {-1, 1, 1},
                                              {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}};
    // The two ends of a pair differ in one sign only, so an edge runs along one axis: 0-1 flips s1
    // and goes 2 e1 against A1. Entries 0 to 3 go round the +A2 face, 4 to 7 round the -A2 face,
    // and 8 to 11 join the two. GetEdge and GetEdges both read this table, which keeps their
    // numbering and direction the same.
    constexpr TSI32 c_arrEdges[12][2]      = {{0, 1}, {3, 0}, {2, 3}, {1, 2}, {5, 4}, {4, 7},
                                              {7, 6}, {6, 5}, {3, 7}, {6, 2}, {4, 0}, {1, 5}};

    // The six covariance sums of the points about a_vecMean, in double
    // precision: xx, xy, xz, yy, yz, zz.
    void SumCovariance(bCVector const * a_pPoints, TSI32 a_iCount, bCVector const & a_vecMean, TSF64 (&a_arrSums)[6])
    {
        // Both callers pass an uninitialised array, so the sums have to be cleared here.
        for (TSF64 & dSum : a_arrSums)
            dSum = 0.0;
        for (TSI32 i = 0; i < a_iCount; ++i)
        {
            // The difference is formed in vector precision; the double precision starts with the
            // products below. Subtracting the mean first keeps the squares small for points far
            // from the origin.
            bCVector const vecD = a_pPoints[i] - a_vecMean;
            TSF64 const    dX   = vecD.GetX();
            TSF64 const    dY   = vecD.GetY();
            TSF64 const    dZ   = vecD.GetZ();
            a_arrSums[0] += dX * dX;
            a_arrSums[1] += dX * dY;
            a_arrSums[2] += dX * dZ;
            a_arrSums[3] += dY * dY;
            a_arrSums[4] += dY * dZ;
            a_arrSums[5] += dZ * dZ;
        }
    }

    // Spreads the six sums over the symmetric 3x3 matrix. The off-diagonal sums 1, 2 and 4 are
    // written twice, mirrored across the diagonal, so a change to the order in SumCovariance has
    // to be repeated here.
    void FillCovariance(bCEigenVector & a_Solver, TSF64 const (&a_arrCov)[6])
    {
        a_Solver.Matrix(0, 0) = a_arrCov[0];
        a_Solver.Matrix(0, 1) = a_arrCov[1];
        a_Solver.Matrix(0, 2) = a_arrCov[2];
        a_Solver.Matrix(1, 0) = a_arrCov[1];
        a_Solver.Matrix(1, 1) = a_arrCov[3];
        a_Solver.Matrix(1, 2) = a_arrCov[4];
        a_Solver.Matrix(2, 0) = a_arrCov[2];
        a_Solver.Matrix(2, 1) = a_arrCov[4];
        a_Solver.Matrix(2, 2) = a_arrCov[5];
    }

    // Eigenvectors are the columns of the solver's result, so this is meaningful only after one of
    // its EigenStuff3 calls has run on the filled matrix.
    bCVector EigenColumn(bCEigenVector const & a_Solver, TSI32 a_iColumn)
    {
        bCVector vecResult;
        a_Solver.Eigenvector(a_iColumn, vecResult);
        return vecResult;
    }
} // namespace

void bCOrientedBox::Create(bCBox const & a_Box, bCMatrix3 const & a_matOrientation)
{
    // A box from (0, 0, 0) to (2, 4, 6) gives the centre (1, 2, 3) and the half lengths (1, 2, 3).
    m_vecCenter      = (a_Box.GetMin() + a_Box.GetMax()) * 0.5f;
    m_vecExtent      = (a_Box.GetMax() - a_Box.GetMin()) * 0.5f;
    m_matOrientation = a_matOrientation;
    // The centre so far is in the box's own frame and has to be turned along with the axes. The
    // extents are measured along those axes and need no turning.
    m_vecCenter.Transform(a_matOrientation);
}

void bCOrientedBox::Invalidate()
{
    m_vecExtent.SetVector(c_fInvalidExtent);
}

TSBool bCOrientedBox::IsValid() const
{
    // An extent of exactly 0 is valid, so flat boxes and single points pass. One negative extent
    // is enough to fail, not just the marker that Invalidate writes.
    return !(m_vecExtent.GetX() < 0.0f || m_vecExtent.GetY() < 0.0f || m_vecExtent.GetZ() < 0.0f);
}

TSBool bCOrientedBox::IsEqual(bCOrientedBox const & a_Other) const
{
    // Compares the stored form, not the space covered: the same box described with two axes
    // swapped or one axis negated has a different orientation matrix.
    return m_vecCenter == a_Other.m_vecCenter && m_vecExtent == a_Other.m_vecExtent &&
           m_matOrientation.IsEqual(a_Other.m_matOrientation);
}

// --- arithmetic ------------------------------------------------------------

bCOrientedBox & bCOrientedBox::Scale(TSF32 a_fFactor)
{
    // A negative factor turns the extents of a box negative, and IsValid then reports it as
    // invalid.
    m_vecExtent.Scale(a_fFactor);
    return *this;
}

bCOrientedBox & bCOrientedBox::Scale(bCVector const & a_vecFactors)
{
    m_vecExtent.Scale(a_vecFactors);
    return *this;
}

bCOrientedBox & bCOrientedBox::InvScale(TSF32 a_fDivisor)
{
    // The divisor is not checked; 0 gives an infinite factor.
    m_vecExtent.Scale(1.0f / a_fDivisor);
    return *this;
}

bCOrientedBox & bCOrientedBox::InvScale(bCVector const & a_vecDivisors)
{
    m_vecExtent.InvScale(a_vecDivisors);
    return *this;
}

bCOrientedBox & bCOrientedBox::Translate(TSF32 a_fOffset)
{
    m_vecCenter.Translate(a_fOffset);
    return *this;
}

bCOrientedBox & bCOrientedBox::Translate(bCVector const & a_vecOffset)
{
    m_vecCenter.Translate(a_vecOffset);
    return *this;
}

bCOrientedBox & bCOrientedBox::InvTranslate(TSF32 a_fOffset)
{
    m_vecCenter.InvTranslate(a_fOffset);
    return *this;
}

bCOrientedBox & bCOrientedBox::InvTranslate(bCVector const & a_vecOffset)
{
    m_vecCenter.InvTranslate(a_vecOffset);
    return *this;
}

bCOrientedBox & bCOrientedBox::Transform(bCMatrix3 const & a_matTransform)
{
    bCMatrix3   matNormalized(a_matTransform);
    // Each call returns the row's old length and leaves the row normalised, so the lengths must be
    // kept here for the extents. With M twice the identity they are 2, 2, 2: the centre stays
    // where it is and extents (1, 2, 3) become (2, 4, 6).
    TSF32 const arrLengths[3] = {matNormalized.AccessRow(0).GetMagnitudeNormalize(),
                                 matNormalized.AccessRow(1).GetMagnitudeNormalize(),
                                 matNormalized.AccessRow(2).GetMagnitudeNormalize()};
    m_vecCenter *= matNormalized;
    // O·M': every axis row turns exactly as the centre does.
    m_matOrientation.SetToProduct(matNormalized, m_matOrientation);
    m_vecExtent.Scale(bCVector(arrLengths[0], arrLengths[1], arrLengths[2]));
    return *this;
}

bCOrientedBox & bCOrientedBox::Transform(bCMatrix const & a_matTransform)
{
    bCMatrix    matNormalized(a_matTransform);
    TSF32 const arrLengths[3] = {matNormalized.AccessXAxis().GetMagnitudeNormalize(),
                                 matNormalized.AccessYAxis().GetMagnitudeNormalize(),
                                 matNormalized.AccessZAxis().GetMagnitudeNormalize()};
    m_vecCenter *= matNormalized;
    // Only the 3x3 part applies to the axes, since directions do not take the translation that the
    // centre takes above.
    m_matOrientation.SetToProduct(bCMatrix3(matNormalized), m_matOrientation);
    m_vecExtent.Scale(bCVector(arrLengths[0], arrLengths[1], arrLengths[2]));
    return *this;
}

bCOrientedBox & bCOrientedBox::InvTransform(bCMatrix3 const & a_matTransform)
{
    bCMatrix3 matInverse;
    // Inverting before Transform normalises the rows turns the lengths round as well: a uniform
    // scale of 2 has an inverse with rows of length 0.5, so the extents are halved.
    matInverse.SetToInverse(a_matTransform);
    return Transform(matInverse);
}

bCOrientedBox & bCOrientedBox::InvTransform(bCMatrix const & a_matTransform)
{
    return Transform(a_matTransform.GetInverted());
}

bCOrientedBox & bCOrientedBox::Merge(bCOrientedBox const & a_Other)
{
    // The fields start unset, and GetMerged fills all three.
    bCOrientedBox Merged;
    GetMerged(Merged, a_Other);
    *this = Merged;
    return *this;
}

void bCOrientedBox::GetMerged(bCOrientedBox & a_Out, bCOrientedBox const & a_Other) const
{
    // A provisional centre, midway between the two. The spans below are measured from it, and it
    // moves to its final place only once they are complete.
    bCVector     vecCenter = (m_vecCenter + a_Other.m_vecCenter) * 0.5f;
    bCQuaternion quatA;
    bCQuaternion quatB;
    quatA.SetQuaternion(m_matOrientation);
    quatB.SetQuaternion(a_Other.m_matOrientation);
    // q and -q are the same rotation: average the two on the same side.
    if (quatA.GetDotProduct(quatB) < 0.0f)
        quatB.Negate();
    // The sum needs no halving, as it is normalised next. For unit quaternions with a dot product
    // d of at least 0 its squared length is 2 + 2d, so at least 2, and the division below stays
    // clear of zero.
    bCQuaternion quatMean = quatA + quatB;
    TSF32 const  fInverse = 1.0f / quatMean.GetMagnitude();
    quatMean.SetQuaternion(quatMean.GetX() * fInverse, quatMean.GetY() * fInverse, quatMean.GetZ() * fInverse,
                           quatMean.GetW() * fInverse);
    bCMatrix3 const matOrientation = quatMean.GetMatrix3();

    // Starting at 0 stands for the provisional centre itself. It lies midway between the two box
    // centres and so within the span of the vertices, which means that it does not enlarge the
    // result.
    TSF32                 arrMin[3]   = {0.0f, 0.0f, 0.0f};
    TSF32                 arrMax[3]   = {0.0f, 0.0f, 0.0f};
    bCOrientedBox const * arrBoxes[2] = {this, &a_Other};
    for (bCOrientedBox const * pBox : arrBoxes)
        for (TSI32 k = 0; k < 8; ++k)
        {
            bCVector const vecD = pBox->GetVertex(k) - vecCenter;
            for (TSI32 j = 0; j < 3; ++j)
            {
                TSF32 const fS = vecD.GetDotProduct(matOrientation.GetRow(j));
                // The minimum never rises above 0 and the maximum never falls below it, so one
                // value can extend only one side and the else is enough.
                if (fS > arrMax[j])
                    arrMax[j] = fS;
                else if (fS < arrMin[j])
                    arrMin[j] = fS;
            }
        }
    bCVector vecExtent;
    for (TSI32 j = 0; j < 3; ++j)
    {
        // Moves the centre to the middle of the span: from -3 to 5 along an axis, it shifts by 1
        // and the extent becomes 4.
        vecCenter += matOrientation.GetRow(j) * ((arrMin[j] + arrMax[j]) * 0.5f);
        vecExtent[j] = (arrMax[j] - arrMin[j]) * 0.5f;
    }
    // Written only after both boxes have been read, so a_Out may be either of them.
    a_Out.m_vecCenter      = vecCenter;
    a_Out.m_vecExtent      = vecExtent;
    a_Out.m_matOrientation = matOrientation;
}

// The copying forms: copy the whole box, then apply the in-place operation.
#define TS_ORIENTEDBOX_COPY_FORMS(NAME, OPERATION, ARGTYPE)                                                            \
    void bCOrientedBox::NAME(bCOrientedBox & a_Out, ARGTYPE a_Arg) const                                               \
    {                                                                                                                  \
        a_Out = *this;                                                                                                 \
        a_Out.OPERATION(a_Arg);                                                                                        \
    }                                                                                                                  \
    bCOrientedBox bCOrientedBox::NAME(ARGTYPE a_Arg) const                                                             \
    {                                                                                                                  \
        bCOrientedBox Result(*this);                                                                                   \
        Result.OPERATION(a_Arg);                                                                                       \
        return Result;                                                                                                 \
    }

// a_Out may be this box itself. The argument must not refer to a field of a different a_Out,
// because the copy overwrites that field before the operation reads it.
TS_ORIENTEDBOX_COPY_FORMS(GetScaled, Scale, TSF32)
TS_ORIENTEDBOX_COPY_FORMS(GetScaled, Scale, bCVector const &)
TS_ORIENTEDBOX_COPY_FORMS(GetInvScaled, InvScale, TSF32)
TS_ORIENTEDBOX_COPY_FORMS(GetInvScaled, InvScale, bCVector const &)
TS_ORIENTEDBOX_COPY_FORMS(GetTranslated, Translate, TSF32)
TS_ORIENTEDBOX_COPY_FORMS(GetTranslated, Translate, bCVector const &)
TS_ORIENTEDBOX_COPY_FORMS(GetInvTranslated, InvTranslate, TSF32)
TS_ORIENTEDBOX_COPY_FORMS(GetInvTranslated, InvTranslate, bCVector const &)
TS_ORIENTEDBOX_COPY_FORMS(GetTransformed, Transform, bCMatrix3 const &)
TS_ORIENTEDBOX_COPY_FORMS(GetTransformed, Transform, bCMatrix const &)
TS_ORIENTEDBOX_COPY_FORMS(GetInvTransformed, InvTransform, bCMatrix3 const &)
TS_ORIENTEDBOX_COPY_FORMS(GetInvTransformed, InvTransform, bCMatrix const &)

#undef TS_ORIENTEDBOX_COPY_FORMS

bCOrientedBox bCOrientedBox::GetMerged(bCOrientedBox const & a_Other) const
{
    bCOrientedBox Result;
    GetMerged(Result, a_Other);
    return Result;
}

// --- fitting ---------------------------------------------------------------

void bCOrientedBox::SetOuterBoxFromPoints(bCVector const * a_pPoints, TSI32 a_iCount)
{
    // Has to come before the first point is read and before the division by the count.
    if (a_iCount <= 0 || !a_pPoints)
    {
        Invalidate();
        return;
    }
    bCVector vecMean = a_pPoints[0];
    for (TSI32 i = 1; i < a_iCount; ++i)
        vecMean += a_pPoints[i];
    vecMean *= 1.0f / static_cast<TSF32>(a_iCount);
    m_vecCenter = vecMean;

    TSF64 arrCov[6];
    SumCovariance(a_pPoints, a_iCount, vecMean, arrCov);
    // Dividing by the count scales the eigenvalues but leaves the directions, which are what the
    // fit uses, unchanged.
    TSF64 const dInvCount = 1.0 / static_cast<TSF64>(a_iCount);
    for (TSF64 & dValue : arrCov)
        dValue *= dInvCount;
    bCEigenVector Solver(3);
    FillCovariance(Solver, arrCov);
    // Sorts by increasing eigenvalue, so column 0 has the least spread and column 2 the largest.
    // The row assignment below depends on that order.
    Solver.IncrSortEigenStuff3();

    // Largest spread along A1, the middle along A0, the least along A2.
    m_matOrientation.SetRow(0, EigenColumn(Solver, 1));
    // The two negations cancel out in the determinant and the column order 1, 2, 0 is cyclic, so
    // the rows keep the handedness of the solver's columns.
    m_matOrientation.SetRow(1, -EigenColumn(Solver, 2));
    m_matOrientation.SetRow(2, -EigenColumn(Solver, 0));
    // The dot products below are lengths along the axes only if the rows are of unit length, so
    // this must precede them.
    m_matOrientation.Orthonormalize();

    // These refer to the stored rows, so the orientation must not change until the centre has been
    // computed.
    bCVector const & vecA0    = m_matOrientation.GetRow(0);
    bCVector const & vecA1    = m_matOrientation.GetRow(1);
    bCVector const & vecA2    = m_matOrientation.GetRow(2);
    bCVector const   vecFirst = a_pPoints[0] - vecMean;
    // Seeded from a real point, so minimum and maximum are ordered from the start and the else-if
    // below misses nothing.
    TSF32 arrMin[3] = {vecFirst.GetDotProduct(vecA0), vecFirst.GetDotProduct(vecA1), vecFirst.GetDotProduct(vecA2)};
    TSF32 arrMax[3] = {arrMin[0], arrMin[1], arrMin[2]};
    for (TSI32 i = 1; i < a_iCount; ++i)
    {
        bCVector const vecD    = a_pPoints[i] - vecMean;
        TSF32 const    arrS[3] = {vecD.GetDotProduct(vecA0), vecD.GetDotProduct(vecA1), vecD.GetDotProduct(vecA2)};
        for (TSI32 j = 0; j < 3; ++j)
        {
            if (arrS[j] < arrMin[j])
                arrMin[j] = arrS[j];
            else if (arrS[j] > arrMax[j])
                arrMax[j] = arrS[j];
        }
    }
    // The mean is seldom the middle of the span. Points at 0, 0 and 3 along an axis have the mean
    // 1 and offsets from -1 to 2, so the centre moves by 0.5 to 1.5 and the extent is 1.5.
    m_vecCenter = vecMean + ((vecA0 * ((arrMin[0] + arrMax[0]) * 0.5f) + vecA1 * ((arrMin[1] + arrMax[1]) * 0.5f)) +
                             vecA2 * ((arrMin[2] + arrMax[2]) * 0.5f));
    m_vecExtent.SetVector((arrMax[0] - arrMin[0]) * 0.5f, (arrMax[1] - arrMin[1]) * 0.5f,
                          (arrMax[2] - arrMin[2]) * 0.5f);
}

void bCOrientedBox::SetInnerBoxFromPoints(bCVector const * a_pPoints, TSI32 a_iCount)
{
    if (a_iCount <= 0 || !a_pPoints)
    {
        Invalidate();
        return;
    }
    bCVector vecMean(0.0f, 0.0f, 0.0f);
    for (TSI32 i = 0; i < a_iCount; ++i)
        vecMean += a_pPoints[i];
    vecMean *= 1.0f / static_cast<TSF32>(a_iCount);
    // This remains the centre; unlike in the outer fit it is not moved to the middle of the span.
    m_vecCenter = vecMean;

    TSF64 arrCov[6];
    SumCovariance(a_pPoints, a_iCount, vecMean, arrCov);
    for (TSF64 & dValue : arrCov)
        dValue /= static_cast<TSF64>(a_iCount);
    bCEigenVector Solver(3);
    FillCovariance(Solver, arrCov);
    Solver.EigenStuff3();

    bCVector arrAxes[3];
    for (TSI32 j = 0; j < 3; ++j)
    {
        arrAxes[j]          = EigenColumn(Solver, j);
        TSF32 const fLength = arrAxes[j].GetMagnitude();
        // A zero vector is left as it is instead of being divided by 0; its reach and extent then
        // come out as 0.
        if (fLength > 0.0f)
            arrAxes[j] /= fLength;
    }
    TSF32 arrReach[3] = {0.0f, 0.0f, 0.0f};
    for (TSI32 i = 0; i < a_iCount; ++i)
    {
        bCVector const vecD = a_pPoints[i] - vecMean;
        for (TSI32 j = 0; j < 3; ++j)
        {
            // The absolute value makes the box symmetric about the mean. Points at 0, 0 and 3 have
            // the mean 1 and a reach of 2, so the box covers -1 to 3 along that axis.
            TSF32 const fS = std::fabs(vecD.GetDotProduct(arrAxes[j]));
            if (fS > arrReach[j])
                arrReach[j] = fS;
        }
    }
    TSF32 arrExtents[3];
    for (TSI32 j = 0; j < 3; ++j)
        arrExtents[j] = (arrAxes[j] * arrReach[j]).GetMagnitude();

    // One cyclic turn towards the largest extent first; not a full sort.
    TSI32 arrOrder[3] = {0, 1, 2};
    // Both turns are cyclic, so the handedness of the axes is kept. Extents (1, 3, 2) take the
    // order 1, 2, 0 and become (3, 2, 1).
    if (arrExtents[1] > arrExtents[0] || arrExtents[2] > arrExtents[1])
    {
        if (arrExtents[1] >= arrExtents[2])
        {
            arrOrder[0] = 1;
            arrOrder[1] = 2;
            arrOrder[2] = 0;
        }
        else
        {
            arrOrder[0] = 2;
            arrOrder[1] = 0;
            arrOrder[2] = 1;
        }
    }
    for (TSI32 j = 0; j < 3; ++j)
    {
        // Extent and axis are picked with the same index, so each half length stays with its own
        // direction.
        m_vecExtent[j] = arrExtents[arrOrder[j]];
        m_matOrientation.SetRow(j, arrAxes[arrOrder[j]]);
    }
}

// --- derived shapes --------------------------------------------------------

void bCOrientedBox::GetVertex(TSI32 a_iIndex, bCVector & a_vecOut) const
{
    if (a_iIndex < 0 || a_iIndex > 7)
        return;
    TSF32 const(&arrSigns)[3] = c_arrVertexSigns[a_iIndex];
    bCVector vecResult        = m_vecCenter;
    for (TSI32 j = 0; j < 3; ++j)
    {
        // With the centre at the origin, unturned axes and extents (1, 2, 3), vertex 5 has the
        // signs +, -, - and lands at (1, -2, -3).
        bCVector const vecStep = GetAxis(j) * m_vecExtent[j];
        if (arrSigns[j] > 0.0f)
            vecResult += vecStep;
        else
            vecResult -= vecStep;
    }
    a_vecOut = vecResult;
}

bCVector bCOrientedBox::GetVertex(TSI32 a_iIndex) const
{
    // This start value is what the caller receives for an index out of range, since the other form
    // then writes nothing. The returning forms of GetEdge and GetPlane rely on the same
    // arrangement.
    bCVector vecResult(0.0f, 0.0f, 0.0f);
    GetVertex(a_iIndex, vecResult);
    return vecResult;
}

void bCOrientedBox::GetVertices(bCVector * const a_pOut) const
{
    for (TSI32 k = 0; k < 8; ++k)
        GetVertex(k, a_pOut[k]);
}

void bCOrientedBox::GetEdge(TSI32 a_iIndex, bCStretch & a_Out) const
{
    if (a_iIndex < 0 || a_iIndex > 11)
        return;
    a_Out.SetStretch(GetVertex(c_arrEdges[a_iIndex][0]), GetVertex(c_arrEdges[a_iIndex][1]));
}

bCStretch bCOrientedBox::GetEdge(TSI32 a_iIndex) const
{
    bCStretch Result(bCVector(0.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 0.0f));
    GetEdge(a_iIndex, Result);
    return Result;
}

void bCOrientedBox::GetEdges(bCStretch * const a_pOut) const
{
    // Computes the eight corners once; calling GetEdge for the twelve edges would compute
    // twenty-four.
    bCVector arrVertices[8];
    GetVertices(arrVertices);
    for (TSI32 i = 0; i < 12; ++i)
        a_pOut[i].SetStretch(arrVertices[c_arrEdges[i][0]], arrVertices[c_arrEdges[i][1]]);
}

void bCOrientedBox::GetPlane(TSI32 a_iFace, bCPlane & a_Out) const
{
    if (a_iFace < 0 || a_iFace > 5)
        return;
    TSI32 const    k         = a_iFace / 2;
    // Even faces look along +Ak, odd ones along -Ak: face 5 gives k = 2 and the normal -A2.
    bCVector const vecNormal = (a_iFace % 2 == 0) ? GetAxis(k) : -GetAxis(k);
    bCVector const vecPoint  = m_vecCenter + vecNormal * m_vecExtent[k];
    a_Out.SetNormal(vecNormal);
    // Chosen so that normal · p + distance is 0 on the face and negative inside. With unturned
    // axes, centre (10, 0, 0) and e0 = 2, face 0 passes through x = 12 and gets -12, while face 1
    // passes through x = 8 and gets 8.
    a_Out.SetDistance(-vecNormal.GetDotProduct(vecPoint));
}

bCPlane bCOrientedBox::GetPlane(TSI32 a_iFace) const
{
    bCPlane Result(0.0f, 0.0f, 0.0f, 0.0f);
    GetPlane(a_iFace, Result);
    return Result;
}

void bCOrientedBox::GetPlanes(bCPlane * const a_pOut) const
{
    for (TSI32 f = 0; f < 6; ++f)
        GetPlane(f, a_pOut[f]);
}

void bCOrientedBox::GetInSphere(bCSphere & a_Out) const
{
    // The smallest half length is the distance from the centre to the nearest pair of faces, so a
    // larger radius would break through them.
    TSF32 fRadius = m_vecExtent.GetX();
    if (m_vecExtent.GetY() < fRadius)
        fRadius = m_vecExtent.GetY();
    if (m_vecExtent.GetZ() < fRadius)
        fRadius = m_vecExtent.GetZ();
    a_Out.SetSphere(m_vecCenter, fRadius);
}

bCSphere bCOrientedBox::GetInSphere() const
{
    bCSphere Result;
    GetInSphere(Result);
    return Result;
}

void bCOrientedBox::GetCircumSphere(bCSphere & a_Out) const
{
    // The radius is half the space diagonal, the distance to every vertex: extents (1, 2, 2) give
    // 3.
    a_Out.SetSphere(m_vecCenter, m_vecExtent.GetMagnitude());
}

bCSphere bCOrientedBox::GetCircumSphere() const
{
    bCSphere Result;
    GetCircumSphere(Result);
    return Result;
}

void bCOrientedBox::GetCircumAxisBox(bCBox & a_Out) const
{
    bCBox Result;
    // Starting invalid rather than at some point is meant to leave the eight vertices alone to
    // decide the result.
    Result.Invalidate();
    for (TSI32 k = 0; k < 8; ++k)
        Result.Merge(GetVertex(k));
    a_Out = Result;
}

bCBox bCOrientedBox::GetCircumAxisBox() const
{
    bCBox Result;
    GetCircumAxisBox(Result);
    return Result;
}

// --- stream form -----------------------------------------------------------

bCIStream & bCOrientedBox::operator<<(bCIStream & a_Stream)
{
    TSF32 arrValues[15];
    // The values go to a local array first, and the fields are assigned only when the whole block
    // has been read.
    if (g_ReadRawBlock(a_Stream, arrValues))
    {
        // Slots 0 to 2 hold the centre, 3 to 5 the extents and 6 to 14 the orientation. The
        // writing operator below must use the same layout.
        m_vecCenter.SetCoordinates(&arrValues[0]);
        m_vecExtent.SetCoordinates(&arrValues[3]);
        m_matOrientation.SetMatrix(&arrValues[6]);
    }
    return a_Stream;
}

bCOStream & bCOrientedBox::operator>>(bCOStream & a_Stream) const
{
    TSF32 arrValues[15];
    m_vecCenter.GetCoordinates(&arrValues[0]);
    m_vecExtent.GetCoordinates(&arrValues[3]);
    // The nine elements go out as stored, with no check for validity, so an invalid box keeps its
    // marker in the stream.
    for (TSI32 i = 0; i < 9; ++i)
        arrValues[6 + i] = m_matOrientation.GetElement(i);
    g_WriteRawBlock(a_Stream, arrValues);
    return a_Stream;
}
