#ifndef TS_MOTION_H_INCLUDED
#define TS_MOTION_H_INCLUDED

#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"

// A pose: a position followed by a rotation (x, y, z, w). 28 bytes of floats
// with no padding, so arrays of poses can be moved as raw blocks. The
// default constructor leaves both parts unset; Clear (also the reset of a
// property of the type) gives the origin with the identity rotation.
class bCMotion
{
public:
    bCMotion() = default;
    bCMotion(bCVector const & a_vecPosition, bCQuaternion const & a_quatRotation)
        : m_vecPosition(a_vecPosition), m_quatRotation(a_quatRotation)
    {
    }
    bCMotion(bCMotion const &)             = default;
    ~bCMotion()                            = default;
    bCMotion & operator=(bCMotion const &) = default;

    bCVector &           AccessPosition() { return m_vecPosition; }
    bCQuaternion &       AccessRotation() { return m_quatRotation; }
    bCVector const &     GetPosition() const { return m_vecPosition; }
    bCQuaternion const & GetRotation() const { return m_quatRotation; }
    void                 SetPosition(bCVector const & a_vecPosition) { m_vecPosition = a_vecPosition; }
    void                 SetRotation(bCQuaternion const & a_quatRotation) { m_quatRotation = a_quatRotation; }

    void Clear()
    {
        m_vecPosition  = bCVector(0.0f, 0.0f, 0.0f);
        m_quatRotation = bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
    }

    // Stream form: 28 bytes, the position's and then the rotation's stream
    // forms (x, y, z; x, y, z, w), little-endian floats, no version.
    bCIStream & operator<<(bCIStream & a_Stream)
    {
        m_vecPosition << a_Stream;
        return m_quatRotation << a_Stream;
    }
    bCOStream & operator>>(bCOStream & a_Stream) const
    {
        m_vecPosition >> a_Stream;
        return m_quatRotation >> a_Stream;
    }

    // Exact comparison of both parts.
    TSBool operator==(bCMotion const & a_Other) const
    {
        return m_vecPosition == a_Other.m_vecPosition && m_quatRotation == a_Other.m_quatRotation;
    }
    TSBool operator!=(bCMotion const & a_Other) const { return !(*this == a_Other); }

private:
    bCVector     m_vecPosition;
    bCQuaternion m_quatRotation;
};

static_assert(sizeof(bCMotion) == 28, "a pose is seven floats");

#endif
