#ifndef TS_PORTALBSP_H_INCLUDED
#define TS_PORTALBSP_H_INCLUDED

// eCPortalBSP: the hull of a portal room as a binary space partition of
// convex polygons in world space. Hull polygons face into the room (the
// inside is on the non-negative side of their planes). It answers whether a
// point lies in the room (points on the hull count as inside), which parts of
// the hull lie inside a convex volume, and which rectangle of the hull a
// portal volume cuts out.
//
// Polygons are fixed records of at most nine corners, as the stream stores
// them. A cut that would leave a part with more corners keeps it within the
// limit by splitting it into a fan of polygons that cover the same area;
// degenerate hull triangles (collinear or coincident corners) have no plane
// and are skipped.
//
// Reading checks what it is given: a node magic or the older layout without
// it (which needs a stream that can step back), a corner count from 0 to 9,
// a tree no deeper than 256 levels and no record past the end of the stream;
// anything else fails the read and leaves the tree empty.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_vector.h"
#include "engine_export.h"

class bCBox;
class bCFrustum;
class bCIStream;
class bCOStream;
class eCPortalRoom_PS;

class ENGINE_EXPORT eCPortalBSP
{
public:
    static constexpr TSI32 ms_iMaxVertices   = 9;
    static constexpr TSU32 ms_u32NodeMagic   = 0x4E505342; // "BSPN"
    static constexpr TSU16 ms_u16NodeVersion = 1;
    static constexpr TSI32 ms_iMaxDepth      = 256;

    struct eSPolygon
    {
        bCPlane  m_Plane;
        bCVector m_arrVertices[ms_iMaxVertices];
        TSI32    m_iCount = 0; // 0: empty
    };

    struct eSPortalRect
    {
        bCVector m_arrCorners[4]; // in cycle order
        bCVector m_vecNormal;     // of the hull polygon the rectangle lies in
    };

    struct eSNode
    {
        eSNode();
        ~eSNode();
        eSNode(eSNode const &)             = delete;
        eSNode & operator=(eSNode const &) = delete;

        eSNode *              m_pBack;
        eSNode *              m_pFront;
        bCPlane               m_Plane;
        TSBool                m_bLeaf;
        bCSphere              m_Sphere;
        bTObjArray<eSPolygon> m_arrPolygons;
    };

public:
    eCPortalBSP();
    ~eCPortalBSP();
    eCPortalBSP(eCPortalBSP const &)             = delete;
    eCPortalBSP & operator=(eCPortalBSP const &) = delete;

public:
    // Replaces the tree by one built from the triangles of the index list
    // (leftover indices ignored); true. Indices beyond a_iPositionCount skip
    // their triangle.
    TSBool Build(bCVector const * a_pPositions, TSI32 a_iPositionCount, bTValArray<TSU32> const & a_arrIndices);
    void   Clear();

    TSBool Contains(bCVector const & a_vecPoint) const;
    void   CollectPolygons(bCFrustum const & a_Volume, bTObjArray<eSPolygon> & a_arrOut) const;
    TSBool Intersects(bCFrustum const & a_Volume) const;
    TSBool ComputePortalRect(bCFrustum const & a_Volume, eSPortalRect & a_Rect) const;
    TSBool IntersectsSphere(bCBox const & a_Box) const;

    void   Write(bCOStream & a_Stream) const;
    TSBool Read(bCIStream & a_Stream);

    eSNode const *    GetRoot() const { return m_pRoot; }
    eCPortalRoom_PS * GetOwner() const { return m_pOwner; }
    void              SetOwner(eCPortalRoom_PS * a_pOwner) { m_pOwner = a_pOwner; }

public:
    enum EClass : TSI32
    {
        EClass_Front    = 0,
        EClass_Back     = 1,
        EClass_Spanning = 2
    };
    static constexpr TSF32 ms_fTolerance = 1.0f;

    // The polygon against the plane with the build's tolerance.
    static EClass Classify(eSPolygon const & a_Polygon, bCPlane const & a_Plane);
    // The parts in front of and behind the plane; each part keeps at most
    // nine corners, a larger one goes on as a fan (see above). A part with
    // fewer than three corners is not appended.
    static void Split(eSPolygon const & a_Polygon, bCPlane const & a_Plane, bTObjArray<eSPolygon> & a_arrFront,
                      bTObjArray<eSPolygon> & a_arrBack);

private:
    eSNode *          m_pRoot;
    eCPortalRoom_PS * m_pOwner;
};

#endif
