/*
 * Supplies the plane vector's out-of-line members: a cross-product family that yields the zero
 * vector whatever its operands, and stream operators that move the object as one raw block and
 * return the caller's stream for chaining.
 */
#include "bedrock/math/ts_vector2.h"

#include "bedrock/math/ts_rawblock.h"

void bCVector2::SetCrossProduct(bCVector2 const &, bCVector2 const &)
{
    SetVector(0.0f, 0.0f);
}

bCVector2 bCVector2::CrossProduct(bCVector2 const &, bCVector2 const &)
{
    return bCVector2(0.0f, 0.0f);
}

bCVector2 bCVector2::GetCrossProduct(bCVector2 const & a_vecOther) const
{
    return CrossProduct(*this, a_vecOther);
}

void bCVector2::CrossProduct(bCVector2 const & a_vecOther)
{
    *this = CrossProduct(*this, a_vecOther);
}

bCIStream & bCVector2::operator<<(bCIStream & a_Stream)
{
    g_ReadRawBlock(a_Stream, *this);
    return a_Stream;
}

bCOStream & bCVector2::operator>>(bCOStream & a_Stream) const
{
    g_WriteRawBlock(a_Stream, *this);
    return a_Stream;
}
