#ifndef TS_CONTACTITERATOR_H_INCLUDED
#define TS_CONTACTITERATOR_H_INCLUDED

// eCContactIterator: the one argument through which touch, untouch,
// intersect and damage messages describe a contact.
//
// Pair-based: built from an SDK contact pair (collision type 14); it walks
// the pair's contact stream shape pair by shape pair, patch by patch, point
// by point, and answers questions about the other shape. Positions come back
// in engine units (x 100). Queries called before any walking step down to
// the first pair, patch or point on their own.
//
// Descriptive: a collision type and, optionally, a position and one shape
// (visited once per walk) or a bone name and index (type 82 only).
//
// Every query answers its empty value (0, false, null, the zero vector, -1
// for the bone index, 2 for the pair flags) when the iterator is of the wrong
// type, has no pair, or does not stand where the query needs it: stepping to
// a patch or point before a shape pair is refused, not undefined.
//
// A copy takes every value but starts rewound: it owns no walking state of
// its own until it walks, so two iterators never share one.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/physics/collision/ts_collisionshape.h"

class NxShape;
struct NxContactPair;

// The SDK's flags of the current shape pair, passed through unchanged
// (among them 4: the points carry feature indices; 0x80: the points carry
// normal forces). 2 stands for "no pair".
enum eECollisionPairFlags : TSU32
{
};

class ENGINE_EXPORT eCContactIterator
{
public:
    // Pair-based: type 14, valid, the summed forces x 100, no walking yet.
    explicit eCContactIterator(NxContactPair & a_Pair);
    // Type 0, not valid.
    eCContactIterator();
    explicit eCContactIterator(eEPropertySetType a_enuType);
    eCContactIterator(eEPropertySetType a_enuType, bCVector const & a_vecPosition);
    eCContactIterator(eEPropertySetType a_enuType, bCVector const & a_vecPosition, eCCollisionShape * a_pShape);
    eCContactIterator(eEPropertySetType a_enuType, bCVector const & a_vecPosition, bCString & a_strBone,
                      TSI32 a_iBoneIndex);
    eCContactIterator(eCContactIterator const & a_Source);
    eCContactIterator & operator=(eCContactIterator const & a_Source);
    ~eCContactIterator();

public:
    // Type not 14: false. A single shape: true once per walk. A pair: the
    // next shape pair, false when none is left.
    TSBool GoNextShape();
    // False without a pair or without a current shape pair (patch).
    TSBool GoNextPatch();
    TSBool GoNextPoint();
    // Back to before the first shape pair; a computed position is kept.
    void ResetIterator();

    TSBool            IsValid() const { return m_bValid; }
    eEPropertySetType GetCollisionType() const { return m_enuType; }
    // Type 82 only; an empty string and -1 otherwise.
    bCString const & GetBone() const;
    TSI32            GetBoneIndex() const;
    bCVector const & GetSumNormalForce() const { return m_vecSumNormalForce; }
    bCVector const & GetSumFrictionForce() const { return m_vecSumFrictionForce; }

    TSU32                GetNumShapes();
    eECollisionPairFlags GetPairFlags();
    TSU32                GetNumPatches();
    TSU32                GetNumPatchesRemaining();
    bCVector             GetPatchNormal(); // unit, unscaled
    TSU32                GetNumPoints();
    TSU32                GetNumPointsRemaining();
    bCVector             GetPoint();      // x 100
    TSF32                GetSeparation(); // x 100, never positive
    // The mean of every contact point of the stream (x 100), computed once
    // without moving the walk; a given position for descriptive iterators.
    bCVector & GetAvgCollisionPosition();
    // A single shape whose type is Point.
    TSBool IsPointShape() const;

    // Of the current shape pair, the shape that does not belong to a_pSelf
    // (stepping to the first pair when the walk has not begun); the single
    // shape's SDK shape for a descriptive iterator.
    NxShape *            GetOtherProprietaryShape(eCEntity const * a_pSelf);
    eCCollisionShape *   GetOtherShape(eCEntity const * a_pSelf);
    eEShapeMaterial      GetOtherShapeMaterial(eCEntity const * a_pSelf);
    eECollisionShapeType GetOtherShapeType(eCEntity const * a_pSelf);
    eEShapeGroup         GetOtherShapeGroup(eCEntity const * a_pSelf);
    bCVector             GetOtherShapeCenter(eCEntity const * a_pSelf);      // relative to its actor, x 100
    bCMatrix3            GetOtherShapeOrientation(eCEntity const * a_pSelf); // relative to its actor
    TSF32                GetOtherShapeHeight(eCEntity const * a_pSelf);      // world bounds along y, x 100
    TSF32                GetOtherShapeWidth(eCEntity const * a_pSelf);       // along x
    TSF32                GetOtherShapeDepth(eCEntity const * a_pSelf);       // along z
    // Rewinds and walks every shape to the end, as ResetIterator and
    // GoNextShape until it fails would, asking of each shape's other shape
    // the tests whose flag is still false: a_bGroup becomes true when its
    // group is a_enuGroup, a_bMaterial when its material is a_enuMaterial.
    // A flag already true stays so and its test is not asked. The answers
    // are those of GetOtherShapeGroup and GetOtherShapeMaterial after each
    // step, in one call rather than three per shape.
    void MatchOtherShapes(eCEntity const * a_pSelf, eEShapeGroup a_enuGroup, TSBool & a_bGroup,
                          eEShapeMaterial a_enuMaterial, TSBool & a_bMaterial);

protected:
    // Creates the walking state of a pair-based iterator of type 14.
    void CreateIterator();

private:
    struct SWalk;
    enum EWalkLevel : TSI32
    {
        EWalkLevel_Pair  = 1,
        EWalkLevel_Patch = 2,
        EWalkLevel_Point = 3
    };
    TSBool IsPairBased() const { return m_enuType == eEPropertySetType_CollisionShape && m_pPair; }
    // The walking state standing at least on the level, stepping down from
    // a fresh start; null when it cannot.
    SWalk * WalkTo(EWalkLevel a_enuLevel);
    void    CopyValues(eCContactIterator const & a_Source);

    SWalk *            m_pWalk;
    NxContactPair *    m_pPair;
    eCCollisionShape * m_pShape;
    bCVector           m_vecSumNormalForce;
    bCVector           m_vecSumFrictionForce;
    bCVector           m_vecCollisionPosition;
    TSBool             m_bValid;
    TSBool             m_bShapeVisited;
    TSBool             m_bPositionKnown;
    TSBool             m_bPointVisited;
    eEPropertySetType  m_enuType;
    bCString           m_strBone;
    TSI32              m_iBoneIndex;
};

// The invalid contact handed to handlers that get no real one. Pass it by
// copy: receivers may reset or walk the iterator they are given.
ENGINE_EXPORT extern eCContactIterator const g_InvalidContact;

#endif
