/*
 * Exercises eCGeometryEntity through a thin subclass, using googletest and the scene helpers from
 * ts_geometrytesting.h. A typical test creates entities with NewPlain, hangs probe property sets
 * on them, drives one call and then compares the entity's state or the shared scene log, which is
 * cleared just before the step under test. Physics tests go through one recording scene that
 * outlives a single test, so they clear its lists and put its switches back. Record tests build
 * the expected bytes by hand and feed them to OnWrite and OnRead. Entities are reference counted,
 * so a test ends by releasing what it created.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/physics/ts_physicobject.h"
#include "engine/components/scene/core/ts_contextbase.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/components/visibility/ts_portalroom_ps.h"
#include "ts_geometrytesting.h"

namespace
{
    // A geometry entity as it is: one matrix, one box.
    class eCPlainGeometry : public eCGeometryEntity
    {
    public:
        // Adds no behaviour of its own, so what the tests observe is the base class at work. The
        // using-declaration below makes CopyEntityPrivateData callable from outside the class,
        // which the copying test needs in order to pass its "all" argument directly.
        eCPlainGeometry() = default;
        using eCGeometryEntity::CopyEntityPrivateData;
    };

    using GeometryTest = DynamicTest;

    // The caller owns the reference that comes with the new entity and must end with
    // ReleaseReference. Create runs before anything else touches the entity. When an entity is
    // handed to a parent with AttachChild, the parent holds it too, so the caller may release its
    // own reference early and go on using the pointer while the parent lives.
    eCPlainGeometry * NewPlain()
    {
        eCPlainGeometry * const pEntity = new eCPlainGeometry;
        pEntity->Create();
        return pEntity;
    }

    // The three validity bits are tested as one mask because a single box stands behind all three
    // boundaries: they are expected to be either all set or all clear.
    TSU32 const g_u32BoundaryBits = eSEntityFlags::ms_u32LocalNodeBoundaryValid |
                                    eSEntityFlags::ms_u32WorldNodeBoundaryValid |
                                    eSEntityFlags::ms_u32WorldTreeBoundaryValid;

    // Masks away the unrelated entity flags, so a comparison with 0 or with g_u32BoundaryBits
    // doesn't depend on defaults such as the enabled flag.
    TSU32 BoundaryBits(eCEntity const & a_Entity)
    {
        return a_Entity.GetEntityFlags().m_u32Bits & g_u32BoundaryBits;
    }

    std::string Bytes(bCMemoryStream & a_Stream)
    {
        return g_StreamBytes(a_Stream);
    }

    // Serialises a value with its own stream operator. Record tests built on it therefore check
    // where a matrix, box or sphere stands in the record, not how that type encodes itself.
    template <typename T> std::string Raw(T const & a_Value)
    {
        bCMemoryStream Stream;
        a_Value >> Stream;
        return g_StreamBytes(Stream);
    }

    std::string Text(bCPropertyConverterPtr const & a_pConverter)
    {
        bCString strText;
        a_pConverter->GetValueAsString(strText);
        return strText.GetText();
    }

    // Returns the first child whose name matches, or an empty pointer if there is none, so callers
    // check IsValid before they use the result.
    bCPropertyConverterPtr ChildNamed(bCPropertyConverterPtr const & a_pConverter, char const * a_pcName)
    {
        for (TSI32 i = 0; i < a_pConverter->GetChildCount(); ++i)
        {
            bCPropertyConverterPtr pChild = a_pConverter->GetChild(i);
            if (pChild->GetPropertyName() == a_pcName)
                return pChild;
        }
        return bCPropertyConverterPtr();
    }
} // namespace

// ---------------------------------------------------------------------------
// Place and boundary
// ---------------------------------------------------------------------------

TEST_F(GeometryTest, ANewGeometryEntityHasTheDefaultPlaceAndValues)
{
    eCPlainGeometry * pEntity = NewPlain();
    EXPECT_TRUE(pEntity->GetWorldMatrix().IsIdentity());
    EXPECT_FALSE(pEntity->GetWorldTreeBoundary().IsValid());
    // The radius is the lowest finite float, the mark of an invalid sphere, and not 0, which would
    // describe a point.
    EXPECT_EQ(pEntity->GetWorldTreeSphere().GetRadius(), -3.4028235e38f);
    EXPECT_EQ(pEntity->GetRenderAlphaValue(), 1.0f);
    EXPECT_EQ(pEntity->GetViewRange(), 0.0f);
    EXPECT_EQ(pEntity->GetCacheInRange(), 0.0f);
    EXPECT_EQ(pEntity->GetPrefetchSphere(), 0xFFFFFFFFu);
    EXPECT_EQ(pEntity->GetPhysicObject(), nullptr);
    EXPECT_FALSE(pEntity->IsInContext());
    EXPECT_EQ(pEntity->GetVersion(), 214);
    EXPECT_EQ(pEntity->QueryGeometryEntity(), pEntity);
    EXPECT_EQ(pEntity->GetFrustumElementItem().GetEntity(), pEntity);
    // A plain geometry entity cannot be cloned and has no name of its own.
    EXPECT_EQ(pEntity->Clone(), nullptr);
    // Addresses are compared, not text: GetName must hand out the shared default string itself.
    EXPECT_EQ(&pEntity->GetName(), &g_strDefault);
    EXPECT_FALSE(pEntity->HasCreator());

    // A valid box goes in first so that the validity bits are set once. The invalid boxes that
    // follow must then clear them; starting from a fresh entity, the zero checked below would
    // prove nothing.
    pEntity->SetWorldTreeBoundary(g_Box(0, 0, 0, 1, 1, 1));
    pEntity->SetWorldTreeBoundary(bCBox(bCVector(0.0f), -1.0f));
    bCBox Invalid;
    Invalid.Invalidate();
    pEntity->SetWorldTreeBoundary(Invalid);
    EXPECT_EQ(BoundaryBits(*pEntity), 0u);
    EXPECT_FALSE(pEntity->GetWorldTreeSphere().IsValid());
    pEntity->ReleaseReference();
}

TEST_F(GeometryTest, TheOneBoxServesAllThreeBoundariesWithItsSphereAndTheSetsHearOfIt)
{
    // The two probes are attached in the order a, b, and the log is cleared afterwards so that
    // only the boundary notification is left in it.
    eCPlainGeometry * pEntity = NewPlain();
    AttachProbe<gCProbe_PS>(*pEntity, "a");
    AttachProbe<gCProbeItem_PS>(*pEntity, "b");
    g_SceneLog().clear();

    pEntity->SetWorldTreeBoundary(g_Box(0, 0, 0, 2, 2, 2));
    EXPECT_EQ(BoundaryBits(*pEntity), g_u32BoundaryBits);
    bCSphere const & Sphere = pEntity->GetWorldTreeSphere();
    // The sphere is derived from the box: for corners 0 and 2 the centre is 1 on each axis, and
    // the radius is half the diagonal, sqrt(4 + 4 + 4) / 2 = 1.732.
    EXPECT_EQ(Sphere.GetPosition(), bCVector(1.0f, 1.0f, 1.0f));
    EXPECT_NEAR(Sphere.GetRadius(), std::sqrt(12.0f) / 2.0f, 1e-6f);
    EXPECT_NEAR(Sphere.GetRadius(), 1.732f, 1e-3f);
    // Comparing addresses shows that the local, world node and world tree getters return the same
    // object. A change to one boundary is thus a change to the others, with no copies to keep in
    // step.
    EXPECT_EQ(&pEntity->GetWorldNodeBoundary(), &pEntity->GetWorldTreeBoundary());
    EXPECT_EQ(&pEntity->GetLocalNodeBoundary(), &pEntity->GetWorldTreeBoundary());
    EXPECT_EQ(&pEntity->GetWorldNodeSphere(), &pEntity->GetWorldTreeSphere());
    // From the last set to the first.
    EXPECT_EQ(g_SceneLog(), (std::vector<std::string>{"b:OnUpdatedWorldTreeBoundary", "a:OnUpdatedWorldTreeBoundary"}));
    pEntity->ReleaseReference();
}

TEST_F(GeometryTest, WorldMatricesArePlacedUnderTheParentAndMovedByTheirPosition)
{
    eCPlainGeometry * pParent = NewPlain();
    eCPlainGeometry * pChild  = NewPlain();
    pParent->AttachChild(pChild);
    pChild->ReleaseReference();
    // The parent carries both an offset and a scale, so the child's local matrix has to undo both.
    // With an identity parent, simply storing the wanted matrix as the local one would pass as
    // well.
    bCMatrix matParent = g_Translation(10, 0, 0);
    matParent.Scale(2.0f);
    pParent->SetWorldMatrix(matParent);

    // The local matrix that gives the world matrix under the parent.
    bCMatrix const matWanted = g_Translation(0, 4, 0);
    pChild->SetToWorldMatrix(matWanted);
    // Parent world times child local, in this order, must give the wanted matrix again. The
    // tolerance allows for rounding when the parent's matrix is inverted.
    bCMatrix matResult = pParent->GetWorldMatrix();
    matResult *= pChild->GetLocalMatrix();
    for (TSI32 i = 0; i < 16; ++i)
        EXPECT_NEAR(matResult.GetElement(i), matWanted.GetElement(i), 1e-5f) << i;

    // A root's local matrix is its world matrix; SetWorldPosition moves by
    // the difference and keeps the rest of the matrix.
    bCMatrix matRotated;
    matRotated.SetToRotationAxisY(0.5f);
    matRotated.ModifyTranslation(bCVector(1, 2, 3));
    pParent->SetLocalMatrix(matRotated);
    // The root stands at (1, 2, 3), so the move is (4, 3, 2). The x axis is compared exactly below
    // because a pure move has no reason to touch the rotation.
    pParent->SetWorldPosition(bCVector(5, 5, 5));
    EXPECT_EQ(pParent->GetWorldPosition(), bCVector(5, 5, 5));
    EXPECT_EQ(pParent->GetWorldMatrix().GetXAxis(), matRotated.GetXAxis());
    pParent->ReleaseReference();
}

TEST_F(GeometryTest, UniformScalingIsTheXAxisLengthAndExactlyOneNearOne)
{
    // Lengths are traced from the x axis alone: (0.6, 0.8, 0) gives sqrt(0.36 + 0.64) = 1. The
    // entry 1.000001 lies about eight float steps above 1, while EXPECT_FLOAT_EQ allows four, so
    // it passes only if the result is really snapped to 1.
    struct SCase
    {
        bCVector m_vecXAxis;
        TSF32    m_fExpected;
    } const arrCases[] = {
        {bCVector(2, 0, 0), 2.0f},         {bCVector(0, 0, 3), 3.0f},    {bCVector(0.6f, 0.8f, 0), 1.0f},
        {bCVector(1.000001f, 0, 0), 1.0f}, {bCVector(0.5f, 0, 0), 0.5f},
    };
    eCPlainGeometry * pEntity = NewPlain();
    for (SCase const & Case : arrCases)
    {
        bCMatrix matWorld = bCMatrix::GetIdentity();
        // Only the x axis is replaced; y and z keep length 1. A method that averaged the axes
        // would fail on the entry with length 2.
        matWorld.ModifyXAxis(Case.m_vecXAxis);
        pEntity->SetWorldMatrix(matWorld);
        EXPECT_FLOAT_EQ(pEntity->GetUniformScaling(), Case.m_fExpected);
    }
    bCMatrix matRotation;
    matRotation.SetToRotationAxisZ(0.7f);
    pEntity->SetWorldMatrix(matRotation);
    // Compared exactly: the rotated axis may come out a rounding step away from length 1, and the
    // snap to 1 has to absorb that.
    EXPECT_EQ(pEntity->GetUniformScaling(), 1.0f);
    pEntity->ReleaseReference();
}

TEST_F(GeometryTest, AzimuthAndElevationAreRelativeToTheFacingInDegrees)
{
    // With an identity matrix the entity faces along +z and +x is to its right, so azimuth grows
    // to the right and is negative to the left.
    struct SCase
    {
        bCVector m_vecPoint;
        TSF32    m_fAzimuth;
        TSF32    m_fElevation;
    } const arrCases[] = {
        {bCVector(0, 0, 10), 0.0f, 0.0f},  // straight ahead
        {bCVector(10, 0, 0), 90.0f, 0.0f}, // to the right
        {bCVector(-10, 0, 0), -90.0f, 0.0f},
    };
    eCPlainGeometry * pEntity = NewPlain();
    for (SCase const & Case : arrCases)
    {
        // 1234 is no possible angle, so an output that GetAziElev left unwritten would show up as
        // a failure.
        TSF32 fAzimuth   = 1234.0f;
        TSF32 fElevation = 1234.0f;
        pEntity->GetAziElev(Case.m_vecPoint, fAzimuth, fElevation);
        EXPECT_NEAR(fAzimuth, Case.m_fAzimuth, 0.2f) << Case.m_vecPoint.GetX() << " " << Case.m_vecPoint.GetY();
        EXPECT_NEAR(fElevation, Case.m_fElevation, 0.2f) << Case.m_vecPoint.GetX() << " " << Case.m_vecPoint.GetY();
    }
    TSF32 fAzimuth   = 0.0f;
    TSF32 fElevation = 0.0f;
    pEntity->GetAziElev(bCVector(0, 0, -10), fAzimuth, fElevation);
    // Straight behind, +180 and -180 are the same direction, and rounding decides which one comes
    // out; hence the absolute value.
    EXPECT_NEAR(std::fabs(fAzimuth), 180.0f, 0.2f);
    // Straight up and down: the approximate normalisation (relative error up
    // to 0.18%) leaves the direction a little short, which costs about 3
    // degrees here; the angle is a number all the same.
    pEntity->GetAziElev(bCVector(0, 10, 0), fAzimuth, fElevation);
    // The arcsine is very steep near 1: for a direction short by 0.18%, asin(0.9982) is about 86.6
    // degrees, 3.4 below 90. That is why the tolerance here is 3.5 and not the 0.2 used near the
    // horizon.
    EXPECT_NEAR(fElevation, 90.0f, 3.5f);
    pEntity->GetAziElev(bCVector(0, -10, 0), fAzimuth, fElevation);
    EXPECT_NEAR(fElevation, -90.0f, 3.5f);

    // Turned a quarter to the left, the point straight ahead lies to the
    // left; a box's centre is the origin of the direction.
    bCMatrix matTurned;
    matTurned.SetToRotationAxisY(-g_fPIDiv2);
    pEntity->SetWorldMatrix(matTurned);
    // The box's centre is (1, 1, 1), so the point (1, 1, 11) lies exactly along +z from it.
    // Measured from the entity's position at the origin, the elevation would be about 5 degrees
    // and fail the last check.
    pEntity->SetWorldTreeBoundary(g_Box(0, 0, 0, 2, 2, 2));
    pEntity->GetAziElev(bCVector(1, 1, 11), fAzimuth, fElevation);
    // Taking the entity's own heading into account can push an angle past half a turn, so the
    // result must still lie within -180 to 180.
    EXPECT_LE(fAzimuth, 180.0f);
    EXPECT_GE(fAzimuth, -180.0f);
    EXPECT_NEAR(std::fabs(fAzimuth), 90.0f, 0.2f);
    EXPECT_NEAR(fElevation, 0.0f, 0.2f);
    pEntity->ReleaseReference();
}

TEST_F(GeometryTest, CopyingTakesPlaceBoxAndRangesButNeverAPhysicObject)
{
    // Called only for its effect: a physics scene has to exist, or EnterProcessingRange would make
    // no physic object and the assertions below would stop the test.
    g_PhysicsScene();
    eCPlainGeometry * pSource                         = NewPlain();
    // m_bPhysic makes the probe ask for physics, which is what leads the entity to create a physic
    // object on entering the range.
    AttachProbe<gCProbe_PS>(*pSource, "s")->m_bPhysic = TSTrue;
    pSource->SetWorldMatrix(g_Translation(1, 2, 3));
    pSource->SetWorldTreeBoundary(g_Box(0, 0, 0, 4, 4, 4));
    pSource->SetRenderAlphaValue(0.5f);
    pSource->SetViewRange(100.0f);
    pSource->SetCacheInRange(200.0f);
    pSource->EnterProcessingRange();
    ASSERT_NE(pSource->GetPhysicObject(), nullptr);

    // The target gets a physic object of its own before the copy. The null expected afterwards
    // therefore shows two things: the source's object isn't shared, and the target's old one is
    // dropped.
    eCPlainGeometry * pCopy                         = NewPlain();
    AttachProbe<gCProbe_PS>(*pCopy, "c")->m_bPhysic = TSTrue;
    pCopy->EnterProcessingRange();
    ASSERT_NE(pCopy->GetPhysicObject(), nullptr);
    pCopy->CopyFrom(*pSource, TSFalse);
    EXPECT_EQ(pCopy->GetWorldMatrix(), pSource->GetWorldMatrix());
    EXPECT_EQ(pCopy->GetWorldTreeBoundary(), pSource->GetWorldTreeBoundary());
    EXPECT_EQ(pCopy->GetWorldTreeSphere(), pSource->GetWorldTreeSphere());
    EXPECT_EQ(pCopy->GetRenderAlphaValue(), 0.5f);
    EXPECT_EQ(pCopy->GetViewRange(), 100.0f);
    EXPECT_EQ(pCopy->GetCacheInRange(), 200.0f);
    EXPECT_EQ(BoundaryBits(*pCopy), g_u32BoundaryBits);
    EXPECT_EQ(pCopy->GetPhysicObject(), nullptr);

    // Without "all" only the entity's flags are taken.
    eCPlainGeometry * pPartial = NewPlain();
    // The source has a moved matrix and a view range of 100, so the identity and the 0 below show
    // that neither came across.
    pPartial->CopyEntityPrivateData(*pSource, TSFalse);
    EXPECT_TRUE(pPartial->GetWorldMatrix().IsIdentity());
    EXPECT_EQ(pPartial->GetViewRange(), 0.0f);

    // Both entities leave the processing range before they are released, which keeps their state
    // in the shared physics scene from reaching later tests.
    pSource->ExitProcessingRange();
    pCopy->ExitProcessingRange();
    pSource->ReleaseReference();
    pCopy->ReleaseReference();
    pPartial->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Processing range, physics, caching, collision, context
// ---------------------------------------------------------------------------

TEST_F(GeometryTest, WithoutAPhysicsSceneNoPhysicObjectIsMadeAndEveryLineOfSightIsFree)
{
    eCPlainGeometry * pEntity                         = NewPlain();
    eCPlainGeometry * pOther                          = NewPlain();
    AttachProbe<gCProbe_PS>(*pEntity, "p")->m_bPhysic = TSTrue;
    // The process may hold a physics scene from another test: while the
    // application is not initialised no module is reachable.
    g_PhysicsScene().m_arrRays.clear();
    eCTestApplication::SetInitialised(TSFalse);
    ASSERT_EQ(eCPhysicsScene::GetInstance(), nullptr);
    pEntity->EnterProcessingRange();
    EXPECT_TRUE(pEntity->IsInProcessingRange());
    EXPECT_EQ(pEntity->GetPhysicObject(), nullptr);
    // With no scene to ask, nothing can block the line, so the answer is free. A null target is
    // refused even then, which means the target is checked apart from the scene.
    EXPECT_TRUE(pEntity->IsFreeLOS(pOther, TSTrue));
    EXPECT_FALSE(pEntity->IsFreeLOS(nullptr, TSTrue));
    pEntity->ExitProcessingRange();
    EXPECT_FALSE(pEntity->IsInProcessingRange());
    // The flag is shared by the whole process. Without this line the tests that follow would find
    // no physics scene.
    eCTestApplication::SetInitialised(TSTrue);
    EXPECT_TRUE(g_PhysicsScene().m_arrRays.empty());
    pEntity->ReleaseReference();
    pOther->ReleaseReference();
}

TEST_F(GeometryTest, LeavingTheProcessingRangeKeepsThePhysicObjectOnlyForAShapeRangeOtherThanProcessingRange)
{
    eCRecordingPhysicsScene & Scene = g_PhysicsScene();
    // m_iRange has no effect in the first case, since no shape is added there. In the others the
    // range alone decides: leaving the processing range destroys the object only if the shape is
    // bound to that very range.
    struct SCase
    {
        char const * m_pcName;
        TSBool       m_bShape;
        TSI32        m_iRange;
        TSBool       m_bKept;
    } const arrCases[] = {
        {"no collision shape", TSFalse, 0, TSFalse},
        {"World", TSTrue, eEPhysicRangeType_World, TSTrue},
        {"ProcessingRange", TSTrue, eEPhysicRangeType_ProcessingRange, TSFalse},
        {"VisibilityRange", TSTrue, eEPhysicRangeType_VisibilityRange, TSTrue},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        eCPlainGeometry * pEntity = NewPlain();
        gCProbe_PS *      pProbe  = AttachProbe<gCProbe_PS>(*pEntity, "p");
        // Exactly one party asks for physics in a case, either the probe or the collision shape,
        // so the outcome can be put down to that one.
        pProbe->m_bPhysic         = !Case.m_bShape;
        if (Case.m_bShape)
        {
            eCCollisionShape_PS * pShape = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
            // The range is chosen before the shape joins the entity, so it is in place by the time
            // the physic object is made.
            pShape->AccessRange()        = static_cast<eEPhysicRangeType>(Case.m_iRange);
            pEntity->AddPropertySet(pShape);
            pShape->ReleaseReference();
        }
        Scene.m_arrAdded.clear();
        g_SceneLog().clear();
        pEntity->EnterProcessingRange();
        eCPhysicObject * pObject = pEntity->GetPhysicObject();
        ASSERT_NE(pObject, nullptr);
        EXPECT_EQ(&pObject->GetEntity(), pEntity);
        // The scene is told of the new object exactly once, which also proves that the entity
        // registers it and doesn't merely hold it.
        EXPECT_EQ(Scene.m_arrAdded, std::vector<eCPhysicObject *>{pObject});
        // Entering again makes no second object.
        pEntity->EnterProcessingRange();
        EXPECT_EQ(pEntity->GetPhysicObject(), pObject);
        pEntity->ExitProcessingRange();
        EXPECT_EQ(pEntity->GetPhysicObject() != nullptr, Case.m_bKept);
        EXPECT_FALSE(pEntity->IsInProcessingRange());
        pEntity->ReleaseReference();
    }
}

TEST_F(GeometryTest, TheWorldMatrixReachesThePhysicObjectUnlessTheSceneIsPlacingEntities)
{
    eCRecordingPhysicsScene & Scene                   = g_PhysicsScene();
    eCPlainGeometry *         pEntity                 = NewPlain();
    AttachProbe<gCProbe_PS>(*pEntity, "p")->m_bPhysic = TSTrue;
    pEntity->EnterProcessingRange();
    eCPhysicObject * pObject = pEntity->GetPhysicObject();
    ASSERT_NE(pObject, nullptr);
    pEntity->SetWorldMatrix(g_Translation(1, 0, 0));
    EXPECT_EQ(pObject->GetWorldMatrix(), g_Translation(1, 0, 0));
    // While this switch is on, the entity's matrix isn't passed on to the physic object. The
    // object is checked after the switch is off again and still stands at x = 1, so the skipped
    // matrix isn't delivered later either.
    Scene.SetPlacingEntities(TSTrue);
    pEntity->SetWorldMatrix(g_Translation(2, 0, 0));
    Scene.SetPlacingEntities(TSFalse);
    EXPECT_EQ(pObject->GetWorldMatrix(), g_Translation(1, 0, 0));
    pEntity->ExitProcessingRange();
    pEntity->ReleaseReference();
}

TEST_F(GeometryTest, EnteringAndLeavingTheRangeAndCachingVisitTheSetsFromTheLast)
{
    eCPlainGeometry * pEntity = NewPlain();
    AttachProbe<gCProbe_PS>(*pEntity, "a");
    AttachProbe<gCProbeItem_PS>(*pEntity, "b");
    // Attaching comes before this point, so the log below holds just the four notifications, each
    // one running from b, the last set, to a.
    g_SceneLog().clear();
    pEntity->EnterProcessingRange();
    pEntity->OnCacheIn();
    EXPECT_TRUE(pEntity->IsCachedIn());
    // The prefetch admin caches the entity out at once.
    pEntity->CacheOut();
    EXPECT_FALSE(pEntity->IsCachedIn());
    pEntity->ExitProcessingRange();
    EXPECT_EQ(g_SceneLog(), (std::vector<std::string>{"b:EnterProcessingRange", "a:EnterProcessingRange", "b:OnCacheIn",
                                                      "a:OnCacheIn", "b:OnCacheOut", "a:OnCacheOut",
                                                      "b:ExitProcessingRange", "a:ExitProcessingRange"}));
    pEntity->ReleaseReference();
}

TEST_F(GeometryTest, EnablingCollisionReachesTheCollisionShapeAndEveryChild)
{
    eCPlainGeometry *     pParent = NewPlain();
    eCPlainGeometry *     pChild  = NewPlain();
    // The shape sits on the child while the calls go to the parent, so the test passes only if
    // EnableCollision walks down the tree. The shape's own property is the inverse of the entity
    // flag: switching collision off sets it to true.
    eCCollisionShape_PS * pShape  = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
    pChild->AddPropertySet(pShape);
    pShape->ReleaseReference();
    pParent->AttachChild(pChild);
    pChild->ReleaseReference();

    pParent->EnableCollision(TSFalse);
    EXPECT_FALSE(pParent->GetEntityFlags().Has(eSEntityFlags::ms_u32CollisionEnabled));
    EXPECT_FALSE(pChild->GetEntityFlags().Has(eSEntityFlags::ms_u32CollisionEnabled));
    EXPECT_TRUE(pShape->GetDisableCollision());
    pParent->EnableCollision(TSTrue);
    EXPECT_TRUE(pChild->GetEntityFlags().Has(eSEntityFlags::ms_u32CollisionEnabled));
    EXPECT_FALSE(pShape->GetDisableCollision());
    pParent->ReleaseReference();
}

TEST_F(GeometryTest, LineOfSightRunsBetweenTheEyePointsWithBothEntitiesIgnored)
{
    eCRecordingPhysicsScene & Scene = g_PhysicsScene();
    eCPlainGeometry *         pA    = NewPlain();
    eCPlainGeometry *         pB    = NewPlain();
    pA->SetWorldMatrix(g_Translation(0, 10, 0));
    pB->SetWorldMatrix(g_Translation(100, 10, 0));

    // Without boxes: the positions a little higher; flag true: flags 15.
    Scene.m_arrRays.clear();
    Scene.m_bHit = TSFalse;
    EXPECT_TRUE(pA->IsFreeLOS(pB, TSTrue));
    ASSERT_EQ(Scene.m_arrRays.size(), 1u);
    EXPECT_EQ(Scene.m_arrRays[0].m_vecOrigin.GetX(), 0.0f);
    EXPECT_FLOAT_EQ(Scene.m_arrRays[0].m_vecOrigin.GetY(), 10.005f);
    // The ray is the full vector from eye to eye, not a unit direction. Both ends are raised by
    // the same 0.005, so its y stays 0.
    EXPECT_EQ(Scene.m_arrRays[0].m_vecRay, bCVector(100, 0, 0));
    EXPECT_EQ(Scene.m_arrRays[0].m_u32Flags, 15u);
    // Both entities are left out of the cast; otherwise the ray, which starts and ends within
    // them, could be blocked by their own shapes.
    EXPECT_EQ(Scene.m_arrRays[0].m_iIgnored, 2);

    // A low box: its centre raised by a quarter of its height; a high box:
    // its centre. A hit blocks the line; flag false: flags 31.
    pA->SetWorldTreeBoundary(g_Box(-1, 0, -1, 1, 100, 1));
    pB->SetWorldTreeBoundary(g_Box(99, 0, -1, 101, 400, 1));
    Scene.m_bHit = TSTrue;
    EXPECT_FALSE(pA->IsFreeLOS(pB, TSFalse));
    ASSERT_EQ(Scene.m_arrRays.size(), 2u);
    EXPECT_EQ(Scene.m_arrRays[1].m_vecOrigin, bCVector(0, 75, 0));
    EXPECT_EQ(Scene.m_arrRays[1].m_vecRay, bCVector(100, 125, 0));
    // Passing false adds the bit 16 to the 15 seen above; the other bits stay.
    EXPECT_EQ(Scene.m_arrRays[1].m_u32Flags, 31u);
    // The recording scene is shared between tests, so the forced hit must not stay behind.
    Scene.m_bHit = TSFalse;
    pA->ReleaseReference();
    pB->ReleaseReference();
}

TEST_F(GeometryTest, AChildTakesItsParentsContextAndLosesItWhenDetached)
{
    eCContextBase * const pContext    = static_cast<eCContextBase *>(eCContextBase::CreateObject());
    eCPlainGeometry *     pRoot       = NewPlain();
    eCPlainGeometry *     pChild      = NewPlain();
    eCPlainGeometry *     pGrandChild = NewPlain();
    // The grandchild is attached before its parent has any context. It can get one only if
    // AttachChild on the root passes the context down through the whole subtree, and loses it in
    // the same way on detaching.
    pChild->AttachChild(pGrandChild);
    pGrandChild->ReleaseReference();
    pRoot->SetContext(pContext);
    pRoot->AttachChild(pChild);
    EXPECT_EQ(pChild->GetContext(), pContext);
    EXPECT_EQ(pGrandChild->GetContext(), pContext);
    // The creation reference keeps the child once it is detached.
    pRoot->DetachChild(pChild);
    EXPECT_FALSE(pChild->IsInContext());
    EXPECT_FALSE(pGrandChild->IsInContext());
    pRoot->SetContext(nullptr);
    pChild->ReleaseReference();
    pRoot->ReleaseReference();
    pContext->ReleaseReference();
}

TEST_F(GeometryTest, APortalRoomChangeReachesTheListeningSetsAsEventSix)
{
    eCPlainGeometry * pEntity   = NewPlain();
    eCPlainGeometry * pRoom     = NewPlain();
    gCProbe_PS *      pListener = static_cast<gCProbe_PS *>(gCProbe_PS::CreateObject());
    // The label and the listener switch are set before the set joins the entity. The second probe,
    // n, isn't a listener and must stay silent, though it hangs on the same entity.
    pListener->m_strLabel       = "l";
    pListener->m_bListener      = TSTrue;
    pEntity->AddPropertySet(pListener);
    pListener->ReleaseReference();
    AttachProbe<gCProbeItem_PS>(*pEntity, "n");
    eCPortalRoom_PS * pRoomSet = static_cast<eCPortalRoom_PS *>(eCPortalRoom_PS::CreateObject());
    pRoom->AddPropertySet(pRoomSet);
    pRoomSet->ReleaseReference();
    g_SceneLog().clear();
    pEntity->GetFrustumElementItem().SetPortalRoom(pRoomSet);
    // Setting the same room again is no change, so the log holds one event and not two.
    pEntity->GetFrustumElementItem().SetPortalRoom(pRoomSet);
    EXPECT_EQ(g_SceneLog(), std::vector<std::string>{"l:event 6"});
    EXPECT_EQ(pEntity->QueryLightSet(), nullptr);
    pEntity->ReleaseReference();
    pRoom->ReleaseReference();
}

// ---------------------------------------------------------------------------
// Native properties
// ---------------------------------------------------------------------------

TEST_F(GeometryTest, TheGeometryEntityAnswersItsNativePropertiesAndLeavesTheOthersToTheEntity)
{
    // The first five entries are answered by the geometry entity. Index 4 isn't one of its own and
    // has to reach the base entity, whose category and description come back unchanged.
    struct SCase
    {
        TSI32        m_iIndex;
        char const * m_pcName;
        char const * m_pcCategory;
        char const * m_pcDescription;
    } const arrCases[] = {
        {1, "Name", "General", "Entity's name"},
        {2, "World", "Transform", "Entity's world transformation"},
        {9, "AlphaValue", "Rendering", "Entity's alpha value"},
        {14, "ViewRange", "Culling", "Entity's view range"},
        {15, "CacheInRange", "Rendering", "Entity's cache in range"},
        {4, "Enabled", "Flags", "Determines whether the entity is enabled"},
    };
    eCPlainGeometry * pEntity = NewPlain();
    for (SCase const & Case : arrCases)
    {
        bCPropertyConverterPtr pConverter = pEntity->GetNativePropertyAt(Case.m_iIndex);
        ASSERT_TRUE(pConverter.IsValid()) << Case.m_iIndex;
        bCString strCategory;
        bCString strDescription;
        pConverter->GetPropertyCategory(strCategory);
        pConverter->GetPropertyDescription(strDescription);
        EXPECT_EQ(pConverter->GetPropertyName(), Case.m_pcName);
        EXPECT_EQ(strCategory, Case.m_pcCategory);
        EXPECT_EQ(strDescription, Case.m_pcDescription);
    }
    // An index without a property gives an empty pointer and no fault, so callers have to test
    // IsValid before use.
    EXPECT_FALSE(pEntity->GetNativePropertyAt(3).IsValid());

    pEntity->SetWorldMatrix(g_Translation(0, 0, 0));
    // Lengths are stored in units of which 100 make a metre, so "1.5m" becomes 150. The alpha
    // value further down is a bare number and is stored as it is written.
    EXPECT_TRUE(pEntity->GetNativePropertyAt(14)->SetValueFromString(bCString("1.5m")));
    EXPECT_EQ(pEntity->GetViewRange(), 150.0f);
    EXPECT_EQ(Text(pEntity->GetNativePropertyAt(15)), "0m");
    EXPECT_TRUE(pEntity->GetNativePropertyAt(9)->SetValueFromString(bCString("0.25")));
    EXPECT_EQ(pEntity->GetRenderAlphaValue(), 0.25f);
    pEntity->ReleaseReference();
}

TEST_F(GeometryTest, TheMatrixShowsPositionRotationAndScaleAndIsSetThroughItsParts)
{
    eCPlainGeometry * pEntity = NewPlain();
    bCMatrix          matWorld;
    // Rotation, scale and translation are all non-trivial here, so each part of the text has to be
    // separated from the others. The translation goes in last and is set directly, which keeps it
    // free of the scale.
    matWorld.SetToRotationAxisY(g_fPIDiv2);
    matWorld.Scale(bCVector(2.0f, 1.0f, 1.0f));
    matWorld.ModifyTranslation(bCVector(150.0f, 0.0f, -50.0f));
    pEntity->SetWorldMatrix(matWorld);

    bCPropertyConverterPtr pWorld  = pEntity->GetNativePropertyAt(2);
    std::string const      strText = Text(pWorld);
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // test. 150 units are shown as 1.5m and -50 as -50cm: lengths under a metre switch to
    // centimetres.
    EXPECT_EQ(strText.rfind("Pos:1.5m; 0m; -50cm; Rot:", 0), 0u) << strText;
    EXPECT_NE(strText.find("; Scale:200%; 100%; 100%"), std::string::npos) << strText;
    // A matrix is not read from text.
    EXPECT_FALSE(pWorld->SetValueFromString(bCString(strText.c_str())));
    EXPECT_EQ(pEntity->GetWorldMatrix(), matWorld);

    ASSERT_EQ(pWorld->GetChildCount(), 3);
    bCPropertyConverterPtr pPos   = ChildNamed(pWorld, "Pos");
    bCPropertyConverterPtr pScale = ChildNamed(pWorld, "Scale");
    ASSERT_TRUE(pPos.IsValid() && pScale.IsValid() && ChildNamed(pWorld, "Rot").IsValid());
    // The child converter writes through to the live entity: the new position is visible at once
    // in GetWorldPosition, with no call to store it back.
    EXPECT_TRUE(pPos->SetValueFromString(bCString("1m; 2m; 3m")));
    EXPECT_EQ(pEntity->GetWorldPosition(), bCVector(100.0f, 200.0f, 300.0f));
    // Exactly three values, in percent.
    EXPECT_FALSE(pScale->SetValueFromString(bCString("50%; 50%")));
    EXPECT_TRUE(pScale->SetValueFromString(bCString("50%; 300%; 100%")));
    // The scale is worked out again from a rotated matrix, hence the tolerance. The position must
    // survive the change untouched, although all three parts share one matrix.
    bCVector const vecScaling = pEntity->GetWorldMatrix().GetPureScaling();
    EXPECT_NEAR(vecScaling.GetX(), 0.5f, 1e-5f);
    EXPECT_NEAR(vecScaling.GetY(), 3.0f, 1e-5f);
    EXPECT_EQ(pEntity->GetWorldPosition(), bCVector(100.0f, 200.0f, 300.0f));
    bCPropertyConverterPtr pScaleY = ChildNamed(pScale, "Y");
    ASSERT_TRUE(pScaleY.IsValid());
    EXPECT_EQ(Text(pScaleY), "300%");
    // Setting a single component rebuilds the matrix too: 150% on Y takes its scale from 3 to 1.5.
    EXPECT_TRUE(pScaleY->SetValueFromString(bCString("150%")));
    EXPECT_NEAR(pEntity->GetWorldMatrix().GetPureScaling().GetY(), 1.5f, 1e-5f);
    pEntity->ReleaseReference();
}

// ---------------------------------------------------------------------------
// The geometry part of the entity record
// ---------------------------------------------------------------------------

TEST_F(GeometryTest, TheWriterPutsTheGeometryFieldsAheadOfTheEntityPart)
{
    eCPlainGeometry * pEntity = NewPlain();
    pEntity->SetWorldMatrix(g_Translation(1, 2, 3));
    pEntity->SetWorldTreeBoundary(g_Box(0, 0, 0, 2, 2, 2));
    pEntity->SetRenderAlphaValue(0.5f);
    pEntity->SetViewRange(7.0f);
    pEntity->SetCacheInRange(9.0f);
    bCMemoryStream Stream;
    EXPECT_TRUE(pEntity->OnWrite(Stream));
    // The order of these calls is the record's layout: version, matrix, box, sphere, then alpha
    // value, view range and cache-in range. A field added to the writer needs its place here and a
    // new version number.
    ByteBuilder Expected;
    Expected.U16(214)
        .Raw(Raw(pEntity->GetWorldMatrix()))
        .Raw(Raw(pEntity->GetWorldTreeBoundary()))
        .Raw(Raw(pEntity->GetWorldTreeSphere()));
    TSF32 const arrValues[3] = {0.5f, 7.0f, 9.0f};
    for (TSF32 fValue : arrValues)
    {
        TSU32 u32Bits = 0;
        // memcpy yields the float's bit pattern without breaking the aliasing rules, so the values
        // can be appended as plain 32-bit integers.
        std::memcpy(&u32Bits, &fValue, 4);
        Expected.U32(u32Bits);
    }
    std::string const strBytes = Bytes(Stream);
    // The record must go on after the geometry fields, as the entity part follows; this also keeps
    // the substr calls below within range. That part opens with a version number of its own, 217,
    // independent of the 214 in front.
    ASSERT_GT(strBytes.size(), Expected.Size());
    EXPECT_EQ(strBytes.substr(0, Expected.Size()), Expected.Get());
    EXPECT_EQ(strBytes.substr(Expected.Size(), 2), ByteBuilder().U16(217).Get());

    eCPlainGeometry * pRead = NewPlain();
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(pRead->OnRead(Stream));
    // Nothing may be left over: the reader has to consume exactly what the writer produced, or
    // whatever follows in a larger stream would be read from the wrong place.
    EXPECT_EQ(Stream.GetRemainingSize(), 0);
    EXPECT_EQ(pRead->GetWorldMatrix(), pEntity->GetWorldMatrix());
    EXPECT_EQ(pRead->GetWorldTreeBoundary(), pEntity->GetWorldTreeBoundary());
    EXPECT_EQ(pRead->GetRenderAlphaValue(), 0.5f);
    EXPECT_EQ(pRead->GetViewRange(), 7.0f);
    EXPECT_EQ(pRead->GetCacheInRange(), 9.0f);
    EXPECT_EQ(BoundaryBits(*pRead), g_u32BoundaryBits);
    pEntity->ReleaseReference();
    pRead->ReleaseReference();
}

TEST_F(GeometryTest, OlderRecordsSkipTheirLegacyFieldsAndTakeTheBitsFromTheBox)
{
    // An entity part of version 210, which has no boundary bits of its own.
    ByteBuilder EntityPart;
    // The sequence and widths of these values are the format itself. One value too many or too few
    // would shift the rest and show up as a failed read or as bytes left in the stream.
    EntityPart.U16(210).U16(210).Bool(true).Bool(true).Bool(false);
    EntityPart.Bool(false).Bool(false).Bool(true).Bool(true).U16(0).Bool(false);
    EntityPart.Bool(false).Bool(false).Bool(false).U64(0).Bool(false).Bool(false).U32(0);
    std::string const strEntityPart = EntityPart.Get();
    bCMatrix const    matWorld      = g_Translation(4, 5, 6);
    bCBox const       Box           = g_Box(0, 0, 0, 2, 2, 2);
    bCSphere          Sphere;
    g_SphereAroundBox(Box, Sphere);

    struct SCase
    {
        TSU16  m_u16Version;
        TSBool m_bBitsFromBox;
    } const arrCases[] = {{213, TSFalse}, {211, TSFalse}, {210, TSTrue}};
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_u16Version);
        ByteBuilder Record;
        // Up to version 213 a 32-bit field stands between the version and the matrix; the current
        // format has none. Its value is arbitrary and has only to be skipped.
        Record.U16(Case.m_u16Version).U32(0x12345678).Raw(Raw(matWorld)).Raw(Raw(Box)).Raw(Raw(Sphere));
        // Below 212 there are 16 bytes in this place that the reader must pass over. The filler
        // 0x7F would read as a huge float, about 3.39e38, so taking it for an alpha value or a
        // range couldn't go unnoticed.
        if (Case.m_u16Version < 212)
            Record.Raw(std::string(16, '\x7F'));
        else
            Record.U32(0x3F000000).U32(0x41000000); // 0.5, 8
        if (Case.m_u16Version >= 213)
            Record.U32(0x41100000); // 9
        Record.Raw(strEntityPart);
        bCMemoryStream Stream;
        g_FillStream(Stream, Record.Get());
        eCPlainGeometry * pRead = NewPlain();
        EXPECT_TRUE(pRead->OnRead(Stream));
        EXPECT_EQ(Stream.GetRemainingSize(), 0);
        EXPECT_EQ(pRead->GetWorldMatrix(), matWorld);
        // Fields that a version lacks keep the defaults of a new entity: alpha 1, ranges 0. So 213
        // yields 0.5, 8 and 9, while 211 and 210 yield 1, 0 and 0.
        EXPECT_EQ(pRead->GetRenderAlphaValue(), Case.m_u16Version >= 212 ? 0.5f : 1.0f);
        EXPECT_EQ(pRead->GetViewRange(), Case.m_u16Version >= 212 ? 8.0f : 0.0f);
        EXPECT_EQ(pRead->GetCacheInRange(), Case.m_u16Version >= 213 ? 9.0f : 0.0f);
        // Only a geometry part below 211 takes the bits from its box.
        EXPECT_EQ(BoundaryBits(*pRead), Case.m_bBitsFromBox ? g_u32BoundaryBits : 0u);
        pRead->ReleaseReference();
    }
}

TEST_F(GeometryTest, ANonFiniteBoxIsReadAsInvalidAndAShortRecordFails)
{
    eCPlainGeometry * pSource = NewPlain();
    pSource->SetWorldTreeBoundary(g_Box(0, 0, 0, 2, 2, 2));
    bCMemoryStream Stream;
    pSource->OnWrite(Stream);
    std::string strBytes = Bytes(Stream);
    pSource->ReleaseReference();

    // The box's max x (after version and matrix) becomes NaN, a matrix
    // element infinite.
    std::string strBad = strBytes;
    // The offset is 2 bytes of version, 64 of matrix and 12 for the box's minimum corner, 78 in
    // all. The pattern written there is a NaN; the next line puts infinity into the matrix's
    // second element, at offset 6.
    strBad.replace(2 + 64 + 12, 4, ByteBuilder().U32(0x7FC00000).Get());
    strBad.replace(2 + 4, 4, ByteBuilder().U32(0x7F800000).Get());
    {
        FaultCapture   Capture;
        bCMemoryStream Bad;
        g_FillStream(Bad, strBad);
        eCPlainGeometry * pRead = NewPlain();
        // Bad values don't fail the read. They have the same size as good ones, so the stream
        // stays aligned; the box is left invalid, the matrix falls back to identity and a fault is
        // reported.
        EXPECT_TRUE(pRead->OnRead(Bad));
        EXPECT_FALSE(pRead->GetWorldTreeBoundary().IsValid());
        EXPECT_TRUE(pRead->GetWorldMatrix().IsIdentity());
        EXPECT_TRUE(Capture.Reported("not finite"));
        pRead->ReleaseReference();
    }
    // The cuts fall in different places: 1 inside the version, 40 inside the matrix, 100 beyond
    // the box's maximum x, and the last one a single byte before the end, within the entity part.
    for (std::size_t uLength : {std::size_t(1), std::size_t(40), std::size_t(100), strBytes.size() - 1})
    {
        FaultCapture   Capture;
        bCMemoryStream Short;
        g_FillStream(Short, strBytes.substr(0, uLength));
        eCPlainGeometry * pRead = NewPlain();
        EXPECT_FALSE(pRead->OnRead(Short)) << uLength;
        // A short record must fail in both places, the return value and the stream's own state, so
        // that a caller that goes on reading from the stream can notice it as well.
        EXPECT_TRUE(Short.IsFailed());
        EXPECT_FALSE(g_strReport.empty());
        pRead->ReleaseReference();
    }
}
