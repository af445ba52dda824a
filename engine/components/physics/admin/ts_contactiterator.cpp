/*
 * Presents a collision as a walk over shape pairs, their patches and their points, whether it
 * comes from an SDK contact pair, a single known shape or just a position. The GoNext methods move
 * a walk that is made on demand over the pair's stream; the queries go through WalkTo, which takes
 * the first steps itself while nobody has stepped yet. The GetOther methods build on
 * GetOtherProprietaryShape, which picks the shape that does not belong to the given entity. The
 * SDK pair is merely pointed at, so it must stay alive while the iterator reads from it.
 */
#include "engine/components/physics/admin/ts_contactiterator.h"

#include "platform/physx/ts_physx.h"

// Default constructed and therefore not valid: it has no pair, no shape and bone index -1.
eCContactIterator const g_InvalidContact;

namespace
{
    // Factor from SDK lengths to world lengths; 1.5 in the SDK is 150 in the world. The force sums
    // take it too, while normals, being directions, are converted with 1.
    constexpr TSF32 s_fSDKToWorld = 100.0f;

    bCVector ToWorld(NxVec3 const & a_vecSDK, TSF32 a_fScale)
    {
        return bCVector(a_vecSDK.x * a_fScale, a_vecSDK.y * a_fScale, a_vecSDK.z * a_fScale);
    }
} // namespace

// The SDK's walker and how deep it stands: 0 before the first pair, then on
// a pair, a patch or a point. Fresh until the first explicit step, so that
// the queries may start the walk themselves. A rewound walk is idle: it
// stands for no walk at all (a patch or point step is refused as without
// one) until something makes the walk again, which then finds it rewound.
struct eCContactIterator::SWalk
{
    explicit SWalk(NxU32 const * a_pStream) : m_Stream(a_pStream) {}
    NxContactStreamIterator m_Stream;
    TSI32                   m_iLevel = 0;
    TSBool                  m_bFresh = TSTrue;
    TSBool                  m_bIdle  = TSFalse;

    TSBool StepPair()
    {
        // After the last pair the level falls to 0, which makes the patch and point steps refuse
        // until a pair is reached again.
        m_iLevel = m_Stream.goNextPair() ? EWalkLevel_Pair : 0;
        return m_iLevel != 0;
    }
    TSBool StepPatch()
    {
        if (m_iLevel < EWalkLevel_Pair)
            return TSFalse;
        TSBool const bOk = m_Stream.goNextPatch();
        // A failed step falls back to the enclosing level. From a point, a patch step that finds
        // nothing leaves the walk on its pair, so a point step after it is refused instead of
        // reading a patch that is not there.
        m_iLevel         = bOk ? EWalkLevel_Patch : EWalkLevel_Pair;
        return bOk;
    }
    TSBool StepPoint()
    {
        if (m_iLevel < EWalkLevel_Patch)
            return TSFalse;
        TSBool const bOk = m_Stream.goNextPoint();
        m_iLevel         = bOk ? EWalkLevel_Point : EWalkLevel_Patch;
        return bOk;
    }
};

eCContactIterator::eCContactIterator(NxContactPair & a_Pair) : eCContactIterator()
{
    // The position stays unknown here; GetAvgCollisionPosition works it out from the stream when
    // first asked. The walk, too, is made no earlier than needed.
    m_pPair               = &a_Pair;
    m_enuType             = eEPropertySetType_CollisionShape;
    m_bValid              = TSTrue;
    m_vecSumNormalForce   = ToWorld(a_Pair.sumNormalForce, s_fSDKToWorld);
    m_vecSumFrictionForce = ToWorld(a_Pair.sumFrictionForce, s_fSDKToWorld);
}

// The other constructors delegate to this one, directly or through another, and then set just what
// differs, so a new field needs its start value here.
eCContactIterator::eCContactIterator()
    : m_pWalk(nullptr), m_pPair(nullptr), m_pShape(nullptr), m_vecSumNormalForce(0.0f), m_vecSumFrictionForce(0.0f),
      m_vecCollisionPosition(0.0f), m_bValid(TSFalse), m_bShapeVisited(TSFalse), m_bPositionKnown(TSFalse),
      m_bPointVisited(TSFalse), m_enuType(static_cast<eEPropertySetType>(0)), m_iBoneIndex(-1)
{
}

eCContactIterator::eCContactIterator(eEPropertySetType a_enuType) : eCContactIterator()
{
    m_enuType = a_enuType;
    m_bValid  = TSTrue;
}

eCContactIterator::eCContactIterator(eEPropertySetType a_enuType, bCVector const & a_vecPosition)
    : eCContactIterator(a_enuType)
{
    m_vecCollisionPosition = a_vecPosition;
    m_bPositionKnown       = TSTrue;
}

eCContactIterator::eCContactIterator(eEPropertySetType a_enuType, bCVector const & a_vecPosition,
                                     eCCollisionShape * a_pShape)
    : eCContactIterator(a_enuType, a_vecPosition)
{
    // With a shape and no pair, GoNextShape succeeds once and then fails until ResetIterator.
    m_pShape = a_pShape;
}

eCContactIterator::eCContactIterator(eEPropertySetType a_enuType, bCVector const & a_vecPosition, bCString & a_strBone,
                                     TSI32 a_iBoneIndex)
    : eCContactIterator(a_enuType, a_vecPosition)
{
    m_strBone    = a_strBone;
    m_iBoneIndex = a_iBoneIndex;
}

eCContactIterator::eCContactIterator(eCContactIterator const & a_Source) : eCContactIterator()
{
    // The delegated constructor has left m_pWalk null. Each iterator deletes its own walk, so
    // sharing the source's would free it twice.
    CopyValues(a_Source);
}

eCContactIterator & eCContactIterator::operator=(eCContactIterator const & a_Source)
{
    // Assigning an iterator to itself keeps its walk and the place it has reached.
    if (this != &a_Source)
    {
        // The walk belongs to the old pair: it goes, and the next step
        // makes one on the new pair's stream.
        delete m_pWalk;
        m_pWalk = nullptr;
        CopyValues(a_Source);
    }
    return *this;
}

eCContactIterator::~eCContactIterator()
{
    delete m_pWalk;
}

void eCContactIterator::CopyValues(eCContactIterator const & a_Source)
{
    // Everything but the walk: the copy starts rewound.
    m_pPair                = a_Source.m_pPair;
    m_pShape               = a_Source.m_pShape;
    m_vecSumNormalForce    = a_Source.m_vecSumNormalForce;
    m_vecSumFrictionForce  = a_Source.m_vecSumFrictionForce;
    m_vecCollisionPosition = a_Source.m_vecCollisionPosition;
    m_bValid               = a_Source.m_bValid;
    // Cleared rather than copied, so that a copy of a single-shape iterator hands out its shape
    // again.
    m_bShapeVisited        = TSFalse;
    m_bPositionKnown       = a_Source.m_bPositionKnown;
    m_bPointVisited        = a_Source.m_bPointVisited;
    m_enuType              = a_Source.m_enuType;
    m_strBone              = a_Source.m_strBone;
    m_iBoneIndex           = a_Source.m_iBoneIndex;
}

void eCContactIterator::CreateIterator()
{
    if (!IsPairBased())
        return;
    // An existing walk is just woken. Its position is left alone, so calling this in the middle of
    // a walk does no harm, and a rewound walk is reused without a new allocation.
    if (!m_pWalk)
        m_pWalk = new SWalk(m_pPair->stream);
    else
        m_pWalk->m_bIdle = TSFalse;
}

// Gives the walk if it stands at least as deep as a_enuLevel, else null. Only a fresh walk is
// moved: asked for a patch, it steps to the first pair and its first patch. Afterwards the caller
// has to step. If GetPairFlags started the walk, it stands on a pair, and GetPatchNormal answers
// zero until GoNextPatch succeeds.
eCContactIterator::SWalk * eCContactIterator::WalkTo(EWalkLevel a_enuLevel)
{
    if (!IsPairBased())
        return nullptr;
    CreateIterator();
    if (m_pWalk->m_bFresh)
    {
        // Cleared before the steps, so a stream without pairs is tried once and not again by each
        // later query.
        m_pWalk->m_bFresh = TSFalse;
        if (m_pWalk->m_iLevel < EWalkLevel_Pair && !m_pWalk->StepPair())
            return nullptr;
        if (a_enuLevel >= EWalkLevel_Patch && !m_pWalk->StepPatch())
            return nullptr;
        if (a_enuLevel >= EWalkLevel_Point && !m_pWalk->StepPoint())
            return nullptr;
    }
    return m_pWalk->m_iLevel >= a_enuLevel ? m_pWalk : nullptr;
}

TSBool eCContactIterator::GoNextShape()
{
    if (m_enuType != eEPropertySetType_CollisionShape)
        return TSFalse;
    if (m_pShape)
    {
        if (m_bShapeVisited)
            return TSFalse;
        m_bShapeVisited = TSTrue;
        return TSTrue;
    }
    if (!m_pPair)
        return TSFalse;
    // A walk that was never made or has been rewound begins here; one under way simply goes on to
    // its next pair.
    if (!m_pWalk || m_pWalk->m_bIdle)
        CreateIterator();
    // From the first explicit step on the caller leads the walk, and WalkTo no longer moves it.
    m_pWalk->m_bFresh = TSFalse;
    return m_pWalk->StepPair();
}

TSBool eCContactIterator::GoNextPatch()
{
    // Unlike GoNextShape, the patch and point steps never make or wake a walk, so something else
    // has to begin it first. A nested loop calls GoNextShape, then GoNextPatch, then GoNextPoint.
    if (!IsPairBased() || !m_pWalk || m_pWalk->m_bIdle)
        return TSFalse;
    m_pWalk->m_bFresh = TSFalse;
    return m_pWalk->StepPatch();
}

TSBool eCContactIterator::GoNextPoint()
{
    if (!IsPairBased() || !m_pWalk || m_pWalk->m_bIdle)
        return TSFalse;
    m_pWalk->m_bFresh = TSFalse;
    return m_pWalk->StepPoint();
}

void eCContactIterator::ResetIterator()
{
    m_bShapeVisited = TSFalse;
    // The walk is rewound where it stands rather than freed: a filter
    // rewinds once per walk, and a rewound walk behaves as a new one.
    if (m_pWalk)
    {
        *m_pWalk         = SWalk(m_pPair->stream);
        // Set after the assignment, because the new SWalk comes with the flag cleared. A known
        // collision position is kept, as rewinding does not change the pair.
        m_pWalk->m_bIdle = TSTrue;
    }
}

bCString const & eCContactIterator::GetBone() const
{
    // The method returns a reference, so the empty answer needs an object that outlives the call.
    static bCString const s_strEmpty;
    return m_enuType == eEPropertySetType_Animation ? m_strBone : s_strEmpty;
}

TSI32 eCContactIterator::GetBoneIndex() const
{
    return m_enuType == eEPropertySetType_Animation ? m_iBoneIndex : -1;
}

TSU32 eCContactIterator::GetNumShapes()
{
    if (!IsPairBased())
        return 0;
    // Counting makes or wakes the walk but does not step it. It stays fresh if it was, so a later
    // query can still begin at the first pair.
    CreateIterator();
    return m_pWalk->m_Stream.getNumPairs();
}

eECollisionPairFlags eCContactIterator::GetPairFlags()
{
    SWalk * pWalk = WalkTo(EWalkLevel_Pair);
    // With no pair to ask the answer is 2, not 0, so an empty mask is no sign of a missing pair.
    return static_cast<eECollisionPairFlags>(pWalk ? pWalk->m_Stream.getShapeFlags() : 2u);
}

TSU32 eCContactIterator::GetNumPatches()
{
    SWalk * pWalk = WalkTo(EWalkLevel_Pair);
    return pWalk ? pWalk->m_Stream.getNumPatches() : 0;
}

TSU32 eCContactIterator::GetNumPatchesRemaining()
{
    SWalk * pWalk = WalkTo(EWalkLevel_Pair);
    return pWalk ? pWalk->m_Stream.getNumPatchesRemaining() : 0;
}

bCVector eCContactIterator::GetPatchNormal()
{
    SWalk * pWalk = WalkTo(EWalkLevel_Patch);
    return pWalk ? ToWorld(pWalk->m_Stream.getPatchNormal(), 1.0f) : bCVector(0.0f);
}

TSU32 eCContactIterator::GetNumPoints()
{
    SWalk * pWalk = WalkTo(EWalkLevel_Patch);
    return pWalk ? pWalk->m_Stream.getNumPoints() : 0;
}

TSU32 eCContactIterator::GetNumPointsRemaining()
{
    SWalk * pWalk = WalkTo(EWalkLevel_Patch);
    return pWalk ? pWalk->m_Stream.getNumPointsRemaining() : 0;
}

bCVector eCContactIterator::GetPoint()
{
    if (m_enuType != eEPropertySetType_CollisionShape)
        return bCVector(0.0f);
    // Without a pair, a single shape has one point to offer: the collision position.
    if (!m_pPair)
    {
        if (!m_pShape)
            return bCVector(0.0f);
        m_bPointVisited = TSTrue;
        return GetAvgCollisionPosition();
    }
    SWalk * pWalk = WalkTo(EWalkLevel_Point);
    return pWalk ? ToWorld(pWalk->m_Stream.getPoint(), s_fSDKToWorld) : bCVector(0.0f);
}

TSF32 eCContactIterator::GetSeparation()
{
    SWalk * pWalk = WalkTo(EWalkLevel_Point);
    return pWalk ? pWalk->m_Stream.getSeparation() * s_fSDKToWorld : 0.0f;
}

bCVector & eCContactIterator::GetAvgCollisionPosition()
{
    if (m_enuType != eEPropertySetType_CollisionShape || m_bPositionKnown)
        return m_vecCollisionPosition;
    if (!m_pPair)
    {
        // The caller gets a reference it may write to, so the shared zero is set anew on each
        // call.
        static bCVector s_vecZero;
        s_vecZero = bCVector(0.0f);
        return s_vecZero;
    }
    // A walk of its own, so that the caller's walk does not move.
    NxContactStreamIterator Walk(m_pPair->stream);
    NxVec3                  vecSum(0.0f);
    TSU32                   u32Count = 0;
    while (Walk.goNextPair())
        while (Walk.goNextPatch())
            while (Walk.goNextPoint())
            {
                vecSum += Walk.getPoint();
                ++u32Count;
            }
    m_vecCollisionPosition = bCVector(0.0f);
    // Averaging and scaling are one factor. Four points whose x values add up to 8 give 8 * (100 /
    // 4) = 200, which is the mean 2 in world units. Without points the division is skipped and the
    // position is zero.
    if (u32Count)
        m_vecCollisionPosition = ToWorld(vecSum, s_fSDKToWorld / static_cast<TSF32>(u32Count));
    // Set even when there were no points, so the stream is walked just once per pair.
    m_bPositionKnown = TSTrue;
    return m_vecCollisionPosition;
}

TSBool eCContactIterator::IsPointShape() const
{
    return m_pShape && m_pShape->GetShapeType() == eECollisionShapeType_Point;
}

NxShape * eCContactIterator::GetOtherProprietaryShape(eCEntity const * a_pSelf)
{
    if (m_enuType != eEPropertySetType_CollisionShape)
        return nullptr;
    if (m_pShape)
        return m_pShape->GetProprietaryShape();
    if (!m_pPair)
        return nullptr;
    // Not walked yet (a count may have made the walker): start at the first pair.
    if ((!m_pWalk || m_pWalk->m_bFresh) && !GoNextShape())
        return nullptr;
    // No longer fresh and yet on no pair: the walk has run past its last one.
    if (m_pWalk->m_iLevel < EWalkLevel_Pair)
        return nullptr;
    // An actor's userData is compared with the entity to tell the sides apart. For a pair of A's
    // and B's shapes, asking as A gives B's shape and asking as B gives A's. If the first shape is
    // not a_pSelf's, it is the answer, without a look at the second.
    NxShape * pFirst = m_pWalk->m_Stream.getShape(0);
    if (pFirst && pFirst->getActor().userData == a_pSelf)
        return m_pWalk->m_Stream.getShape(1);
    return pFirst;
}

// Looks through the other side's shapes for a group and a material in a single walk. The two flags
// are only ever raised, so the caller sets them beforehand, and one that is already true is not
// tested. Different shapes may satisfy the two. Any walk in progress is lost, as it is rewound
// first.
void eCContactIterator::MatchOtherShapes(eCEntity const * a_pSelf, eEShapeGroup a_enuGroup, TSBool & a_bGroup,
                                         eEShapeMaterial a_enuMaterial, TSBool & a_bMaterial)
{
    auto const Match = [&](NxShape * a_pShape)
    {
        // A null shape counts as the undefined group and as no material, so asking for either of
        // these can match it.
        if (!a_bGroup &&
            (a_pShape ? static_cast<eEShapeGroup>(a_pShape->getGroup()) : eEShapeGroup_Undefined) == a_enuGroup)
            a_bGroup = TSTrue;
        // The SDK's material index is one above the enum value: index 3 is compared as 2.
        // GetOtherShapeMaterial converts the same way.
        if (!a_bMaterial && (a_pShape ? static_cast<eEShapeMaterial>(static_cast<TSI32>(a_pShape->getMaterial()) - 1)
                                      : eEShapeMaterial_None) == a_enuMaterial)
            a_bMaterial = TSTrue;
    };
    ResetIterator();
    if (!IsPairBased() || m_pShape)
    {
        // A single shape or no walk at all: the general steps.
        while (GoNextShape())
            Match(GetOtherProprietaryShape(a_pSelf));
        return;
    }
    // What GoNextShape and GetOtherProprietaryShape do on a pair. The
    // stream's walker is a local copy for the walk, so that its state stays
    // in registers across the shapes' calls, and is stored back at the end,
    // where the failed step leaves the walk on no level. A touch's pairs
    // mostly repeat one shape of a_pSelf's: the last shape found to be its,
    // and the last found not to be, are known without asking for their
    // actor again (nothing in the walk moves a shape to another actor).
    CreateIterator();
    m_pWalk->m_bFresh                = TSFalse;
    NxContactStreamIterator Stream   = m_pWalk->m_Stream;
    NxShape *               pOwn     = nullptr;
    NxShape *               pForeign = nullptr;
    while (Stream.goNextPair())
    {
        // Once both are found the remaining pairs are stepped over without a look at their shapes.
        // Leaving the loop instead would store a stream that still stands on a pair, against the
        // level 0 set below.
        if (a_bGroup && a_bMaterial)
            continue;
        NxShape * pFirst = Stream.getShape(0);
        // Only a shape that is neither of the two remembered ones is asked for its actor; the
        // answer then replaces the matching one.
        if (pFirst && pFirst != pOwn && pFirst != pForeign)
        {
            if (pFirst->getActor().userData == a_pSelf)
                pOwn = pFirst;
            else
                pForeign = pFirst;
        }
        Match(pFirst && pFirst == pOwn ? Stream.getShape(1) : pFirst);
    }
    m_pWalk->m_Stream = Stream;
    m_pWalk->m_iLevel = 0;
}

eCCollisionShape * eCContactIterator::GetOtherShape(eCEntity const * a_pSelf)
{
    NxShape * pShape = GetOtherProprietaryShape(a_pSelf);
    // The SDK shape's userData is taken to be its eCCollisionShape, so it must have been set to
    // exactly that type or to null.
    return pShape ? static_cast<eCCollisionShape *>(pShape->userData) : nullptr;
}

eEShapeMaterial eCContactIterator::GetOtherShapeMaterial(eCEntity const * a_pSelf)
{
    NxShape * pShape = GetOtherProprietaryShape(a_pSelf);
    return pShape ? static_cast<eEShapeMaterial>(static_cast<TSI32>(pShape->getMaterial()) - 1) : eEShapeMaterial_None;
}

eECollisionShapeType eCContactIterator::GetOtherShapeType(eCEntity const * a_pSelf)
{
    NxShape * pShape = GetOtherProprietaryShape(a_pSelf);
    if (!pShape)
        return eECollisionShapeType_None;
    switch (pShape->getType())
    {
    case NX_SHAPE_SPHERE:
        return eECollisionShapeType_Sphere;
    case NX_SHAPE_BOX:
        return eECollisionShapeType_Box;
    case NX_SHAPE_CAPSULE:
        return eECollisionShapeType_Capsule;
    case NX_SHAPE_CONVEX:
        return eECollisionShapeType_ConvexHull;
    case NX_SHAPE_MESH:
        return eECollisionShapeType_TriMesh;
    // An SDK type without a case here, such as a plane, gives the same answer as no shape at all.
    default:
        return eECollisionShapeType_None;
    }
}

eEShapeGroup eCContactIterator::GetOtherShapeGroup(eCEntity const * a_pSelf)
{
    NxShape * pShape = GetOtherProprietaryShape(a_pSelf);
    return pShape ? static_cast<eEShapeGroup>(pShape->getGroup()) : eEShapeGroup_Undefined;
}

bCVector eCContactIterator::GetOtherShapeCenter(eCEntity const * a_pSelf)
{
    NxShape * pShape = GetOtherProprietaryShape(a_pSelf);
    // The position is relative to the shape's actor: scaled to world units, but not moved into
    // world space.
    return pShape ? ToWorld(pShape->getLocalPosition(), s_fSDKToWorld) : bCVector(0.0f);
}

bCMatrix3 eCContactIterator::GetOtherShapeOrientation(eCEntity const * a_pSelf)
{
    bCMatrix3 matResult;
    matResult.SetIdentity();
    NxShape * pShape = GetOtherProprietaryShape(a_pSelf);
    if (!pShape)
        return matResult;
    NxMat33 const matLocal = pShape->getLocalPose().M;
    // The indices change places: the SDK's m[0][2] goes to AccessElement(2, 0). With the same
    // order on both sides the result would be the transpose, which for a rotation is its inverse.
    for (TSI32 r = 0; r < 3; ++r)
        for (TSI32 c = 0; c < 3; ++c)
            matResult.AccessElement(c, r) = matLocal.m[r][c];
    return matResult;
}

namespace
{
    // Measures the world-aligned bounding box, not the shape's own size, so the result changes as
    // the shape turns. A cube of side 1 gives 100 when aligned, but about 141 along x after a turn
    // of 45 degrees around y.
    TSF32 BoundsExtent(NxShape * a_pShape, TSI32 a_iAxis)
    {
        if (!a_pShape)
            return 0.0f;
        NxBounds3 Bounds;
        a_pShape->getWorldBounds(Bounds);
        // Empty bounds have no meaningful minimum and maximum to subtract, so they count as size
        // 0.
        if (Bounds.isEmpty())
            return 0.0f;
        TSF32 const fMin = a_iAxis == 0 ? Bounds.min.x : a_iAxis == 1 ? Bounds.min.y : Bounds.min.z;
        TSF32 const fMax = a_iAxis == 0 ? Bounds.max.x : a_iAxis == 1 ? Bounds.max.y : Bounds.max.z;
        return (fMax - fMin) * s_fSDKToWorld;
    }
} // namespace

TSF32 eCContactIterator::GetOtherShapeHeight(eCEntity const * a_pSelf)
{
    // Height is the extent along y (axis 1); width below takes x (axis 0) and depth z (axis 2).
    return BoundsExtent(GetOtherProprietaryShape(a_pSelf), 1);
}

TSF32 eCContactIterator::GetOtherShapeWidth(eCEntity const * a_pSelf)
{
    return BoundsExtent(GetOtherProprietaryShape(a_pSelf), 0);
}

TSF32 eCContactIterator::GetOtherShapeDepth(eCEntity const * a_pSelf)
{
    return BoundsExtent(GetOtherProprietaryShape(a_pSelf), 2);
}
