#include "bedrock/math/ts_sphericalrotation.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_floatblock.h"

bCIStream & bCSphericalRotation::operator<<(bCIStream & a_Stream)
{
    TSF32 arrValues[3];
    if (bNFloatBlock::Read(a_Stream, arrValues, 3))
        *this = bCSphericalRotation(arrValues[0], arrValues[1], arrValues[2]);
    return a_Stream;
}

bCOStream & bCSphericalRotation::operator>>(bCOStream & a_Stream) const
{
    TSF32 const arrValues[3] = {m_fLatitude, m_fLongitude, m_fAzimuth};
    bNFloatBlock::Write(a_Stream, arrValues, 3);
    return a_Stream;
}
