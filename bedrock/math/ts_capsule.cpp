/*
 * Keeps a capsule's size, centre and orientation as plain values, compares them exactly, and moves
 * them through streams as one block of fourteen floats.
 */
#include "bedrock/math/ts_capsule.h"

#include <type_traits>

#include "bedrock/math/ts_rawblock.h"

// Two floats, nine for the matrix and three for the centre make 14 * 4 = 56 bytes; padding or a
// virtual method would break this.
static_assert(sizeof(bCCapsule) == 56 && std::is_standard_layout_v<bCCapsule> &&
              std::is_trivially_copyable_v<bCCapsule>);

void bCCapsule::SetCapsule(TSF32 a_fHeight, TSF32 a_fRadius, bCVector & a_vecCenter, bCMatrix3 & a_matOrientation)
{
    m_fHeight        = a_fHeight;
    m_fRadius        = a_fRadius;
    m_vecCenter      = a_vecCenter;
    m_matOrientation = a_matOrientation;
}

bEResult bCCapsule::Create()
{
    return bEResult_Ok;
}

void bCCapsule::Invalidate()
{
    m_matOrientation.SetIdentity();
    m_vecCenter.SetVector(0.0f);
}

TSBool bCCapsule::IsEqual(bCCapsule const & a_Other) const
{
    // Plain == on the floats, so a capsule with a NaN height or radius differs even from itself.
    return m_fRadius == a_Other.m_fRadius && m_fHeight == a_Other.m_fHeight &&
           m_matOrientation.IsEqual(a_Other.m_matOrientation) && m_vecCenter == a_Other.m_vecCenter;
}

bCIStream & bCCapsule::operator<<(bCIStream & a_Stream)
{
    // The index order must match operator>>: 0 height, 1 radius, 2 to 10 the matrix, 11 to 13 the
    // centre.
    TSF32 arrValues[14];
    if (g_ReadRawBlock(a_Stream, arrValues))
    {
        m_fHeight = arrValues[0];
        m_fRadius = arrValues[1];
        for (TSI32 i = 0; i < 9; ++i)
            m_matOrientation.SetElement(i, arrValues[2 + i]);
        m_vecCenter.SetVector(arrValues[11], arrValues[12], arrValues[13]);
    }
    return a_Stream;
}

bCOStream & bCCapsule::operator>>(bCOStream & a_Stream) const
{
    TSF32 arrValues[14];
    arrValues[0] = m_fHeight;
    arrValues[1] = m_fRadius;
    for (TSI32 i = 0; i < 9; ++i)
        arrValues[2 + i] = m_matOrientation.GetElement(i);
    arrValues[11] = m_vecCenter.GetX();
    arrValues[12] = m_vecCenter.GetY();
    arrValues[13] = m_vecCenter.GetZ();
    g_WriteRawBlock(a_Stream, arrValues);
    return a_Stream;
}
