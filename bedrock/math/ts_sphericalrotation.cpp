/*
 * Reads and writes a spherical rotation as three raw floats whose order must match in both
 * directions.
 */
#include "bedrock/math/ts_sphericalrotation.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_rawblock.h"

bCIStream & bCSphericalRotation::operator<<(bCIStream & a_Stream)
{
    // Buffered locally, so a failed read assigns no angle.
    TSF32 arrValues[3];
    if (g_ReadRawBlock(a_Stream, arrValues))
        *this = bCSphericalRotation(arrValues[0], arrValues[1], arrValues[2]);
    return a_Stream;
}

bCOStream & bCSphericalRotation::operator>>(bCOStream & a_Stream) const
{
    TSF32 const arrValues[3] = {m_fLatitude, m_fLongitude, m_fAzimuth};
    g_WriteRawBlock(a_Stream, arrValues);
    return a_Stream;
}
