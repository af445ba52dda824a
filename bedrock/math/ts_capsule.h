#ifndef TS_CAPSULE_H_INCLUDED
#define TS_CAPSULE_H_INCLUDED

#include "bedrock/kernel/ts_result.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_vector.h"

class bCIStream;
class bCOStream;

// The description of a capsule as collision shapes and gizmos use it: height,
// radius, orientation and centre. Storage, comparison and a stream form only;
// what the height measures and which axis of the orientation the capsule runs
// along belong to the code that builds shapes from it. The default
// constructor sets the orientation to the identity and the centre to zero and
// leaves height and radius unset.
class BEDROCK_EXPORT bCCapsule
{
public:
    bCCapsule() { Invalidate(); }
    bCCapsule(bCCapsule const &)             = default;
    bCCapsule & operator=(bCCapsule const &) = default;
    ~bCCapsule()                             = default;

public:
    TSF32             GetHeight() { return m_fHeight; }
    TSF32             GetHeight() const { return m_fHeight; }
    TSF32             GetRadius() { return m_fRadius; }
    TSF32             GetRadius() const { return m_fRadius; }
    bCVector &        GetCenter() { return m_vecCenter; }
    bCVector const &  GetCenter() const { return m_vecCenter; }
    bCMatrix3 &       GetOrientation() { return m_matOrientation; }
    bCMatrix3 const & GetOrientation() const { return m_matOrientation; }

    void SetHeight(TSF32 a_fHeight) { m_fHeight = a_fHeight; }
    void SetRadius(TSF32 a_fRadius) { m_fRadius = a_fRadius; }
    void SetCenter(bCVector const & a_vecCenter) { m_vecCenter = a_vecCenter; }
    void SetOrientation(bCMatrix3 const & a_matOrientation) { m_matOrientation = a_matOrientation; }
    void SetCapsule(TSF32 a_fHeight, TSF32 a_fRadius, bCVector & a_vecCenter, bCMatrix3 & a_matOrientation);
    void SetCapsule(bCCapsule const & a_Source) { *this = a_Source; }

    // Changes nothing; bEResult_Ok.
    bEResult Create();
    // Orientation back to the identity and centre to zero; height and radius
    // stay.
    void Destroy() { Invalidate(); }

    // Exact comparison of radius, then height, orientation and centre.
    TSBool IsEqual(bCCapsule const & a_Other) const;
    TSBool operator==(bCCapsule const & a_Other) const { return IsEqual(a_Other); }
    TSBool operator!=(bCCapsule const & a_Other) const { return !IsEqual(a_Other); }

public:
    // Stream form: 56 bytes, the fourteen floats height, radius, orientation
    // rows 0, 1, 2 (x, y, z each) and centre x, y, z as little-endian IEEE
    // singles. A short read leaves the capsule unchanged and marks the stream
    // failed.
    bCIStream & operator<<(bCIStream & a_Stream);
    bCOStream & operator>>(bCOStream & a_Stream) const;

protected:
    void Invalidate();

private:
    TSF32     m_fHeight;
    TSF32     m_fRadius;
    bCMatrix3 m_matOrientation;
    bCVector  m_vecCenter;
};

#endif
