#ifndef TS_SPHERICALROTATION_H_INCLUDED
#define TS_SPHERICALROTATION_H_INCLUDED

#include "bedrock/kernel/ts_types.h"

class bCIStream;
class bCOStream;
class bCQuaternion;

// A rotation as a turn (azimuth) about an axis on the unit sphere given by
// latitude and longitude, all in radians. The axis is
// (cos lat · sin lon, sin lat, cos lat · cos lon): latitude is the elevation
// above the X-Z plane, longitude is measured in that plane from +Z towards +X.
// Converting back gives the longitude in [0, 2π) and 0 for an axis within
// 0.00001 of vertical; a rotation by 0 gives three zeros. The default
// constructor leaves the fields unset.
class BEDROCK_EXPORT bCSphericalRotation
{
public:
    bCSphericalRotation() = default;
    bCSphericalRotation(TSF32 a_fLatitude, TSF32 a_fLongitude, TSF32 a_fAzimuth)
        : m_fLatitude(a_fLatitude), m_fLongitude(a_fLongitude), m_fAzimuth(a_fAzimuth)
    {
    }
    bCSphericalRotation(bCSphericalRotation const &)             = default;
    ~bCSphericalRotation()                                       = default;
    bCSphericalRotation & operator=(bCSphericalRotation const &) = default;

    TSF32 & AccessLatitude() { return m_fLatitude; }
    TSF32 & AccessLongitude() { return m_fLongitude; }
    TSF32 & AccessAzimuth() { return m_fAzimuth; }
    TSF32   GetLatitude() const { return m_fLatitude; }
    TSF32   GetLongitude() const { return m_fLongitude; }
    TSF32   GetAzimuth() const { return m_fAzimuth; }
    void    GetLatitude(TSF32 & a_fOut) const { a_fOut = m_fLatitude; }
    void    GetLongitude(TSF32 & a_fOut) const { a_fOut = m_fLongitude; }
    void    GetAzimuth(TSF32 & a_fOut) const { a_fOut = m_fAzimuth; }
    void    SetLatitude(TSF32 a_fValue) { m_fLatitude = a_fValue; }
    void    SetLongitude(TSF32 a_fValue) { m_fLongitude = a_fValue; }
    void    SetAzimuth(TSF32 a_fValue) { m_fAzimuth = a_fValue; }

    // The conversions live on bCQuaternion (SetQuaternion, GetSphericalRotation).

    // Stream form: 12 bytes, latitude, longitude, azimuth as little-endian IEEE singles, no tag or version. A stream
    // that ends early is marked failed and leaves this value unchanged.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

private:
    TSF32 m_fLatitude;
    TSF32 m_fLongitude;
    TSF32 m_fAzimuth;
};

static_assert(sizeof(bCSphericalRotation) == 12, "three floats, no padding");

#endif
