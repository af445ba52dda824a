// What an actor instance computes: the hierarchy, sampling and blending,
// controllers, skin attachments, CPU skinning with morph deltas, bounds and
// ray tests.
#include "ts_emfxtesting.h"

using namespace emfxtest;

namespace
{
    float const g_fHalfPi = 1.57079633f;

    class EmfxInstance : public KitTest
    {
    protected:
        // One quad (two triangles) in the XY plane around (0..20, -5..5), skinned: vertices at x = 0 on
        // node 0, at x = 20 on node 1, the middle ones half and half.
        Actor * SkinnedBar()
        {
            // Node n0 lies at the origin and n1 at (10, 0, 0), which makes n1 the joint in the
            // middle of the bar.
            Actor *    pActor       = Chain(2, 10.0f);
            Mesh *     pMesh        = New<Mesh>(MemoryCategory_Default);
            Vec3 const aPositions[] = {Vec3(0, -5, 0), Vec3(0, 5, 0), Vec3(20, -5, 0), Vec3(20, 5, 0), Vec3(10, 0, 0)};
            for (std::uint32_t v = 0; v < 5; ++v)
            {
                pMesh->m_arrPositions.push_back(aPositions[v]);
                // Each render vertex is its own original vertex, so the influences added below
                // line up with the positions by number.
                pMesh->m_arrOrgVertices.push_back(v);
            }
            pMesh->m_u32NumOrgVertices = 5;
            // The triangles are (0, 2, 1) and (1, 2, 3), the second starting at index 3. Vertex 4
            // belongs to neither; it is there for the skinning and morph tests and has no effect
            // on ray tests.
            pMesh->m_arrIndices        = {0, 2, 1, 1, 2, 3};
            SubMesh Sub;
            Sub.m_u32NumVertices = 5;
            Sub.m_u32NumIndices  = 6;
            Sub.m_arrBones       = {0, 1};
            pMesh->m_arrSubMeshes.push_back(Sub);
            SkinInfluence const aRoot[]  = {{1.0f, 0}};
            SkinInfluence const aTip[]   = {{1.0f, 1}};
            SkinInfluence const aMixed[] = {{0.5f, 0}, {0.5f, 1}};
            // One call per vertex, in vertex order: 0 and 1 follow n0, 2 and 3 follow n1, 4 is
            // split between them. Another order would give the weights to the wrong vertices.
            pMesh->AddInfluences(aRoot, 1);
            pMesh->AddInfluences(aRoot, 1);
            pMesh->AddInfluences(aTip, 1);
            pMesh->AddInfluences(aTip, 1);
            pMesh->AddInfluences(aMixed, 2);
            EXPECT_TRUE(pActor->SetMesh(0, 0, pMesh));
            return pActor;
        }
    };
} // namespace

// Matrices multiply from the left, the child's local one first. With the middle node turned, the
// tip lands at (110, 10, 0); if the parent's rotation were ignored it would be (120, 0, 0).
TEST_F(EmfxInstance, AWorldMatrixIsLocalTimesParentWorldTimesThePlacement)
{
    Actor * pActor = Chain(3, 10.0f);
    // n1 turned a quarter about Z: its child's offset (10, 0, 0) points along +Y then.
    pActor->AccessNode(1).m_BindRotation = FromAxisAngle(Vec3(0, 0, 1), g_fHalfPi);
    ActorInstance * pInstance            = Instance(pActor);
    pInstance->SetPosition(Vec3(100, 0, 0));
    pInstance->UpdateTransformations(0.0f);
    Mat44 const * pWorld = pInstance->GetWorldMatrices();
    ExpectNear(Translation(pWorld[0]), Vec3(100, 0, 0));
    ExpectNear(Translation(pWorld[1]), Vec3(110, 0, 0));
    ExpectNear(Translation(pWorld[2]), Vec3(110, 10, 0));
    // A point one unit along the tip's X axis lies one unit further along +Y in the world.
    ExpectNear(TransformPoint(Vec3(1, 0, 0), pWorld[2]), Vec3(110, 11, 0));
    // In the bind pose without placement every skinning matrix is the identity.
    pInstance->SetPosition(Vec3());
    // The placement is part of the world matrices, so it had to be reset before this update;
    // otherwise each skinning matrix would still shift points by 100 along X.
    pInstance->UpdateTransformations(0.0f);
    for (std::uint32_t n = 0; n < 3; ++n)
    {
        // The inverse bind matrix comes first and takes a point from the bind pose into the node's
        // space; the world matrix then carries it to the present pose.
        Mat44 const Skin = Mul(pInstance->GetInverseBindMatrices()[n], pInstance->GetWorldMatrices()[n]);
        ExpectNear(TransformPoint(Vec3(3, 4, 5), Skin), Vec3(3, 4, 5));
    }
}

TEST_F(EmfxInstance, KeysInterpolateLinearlyAndBySlerpAndClampAtTheEnds)
{
    SkeletalMotion *    pMotion = Keep(New<SkeletalMotion>(MemoryCategory_Default));
    SkeletalSubMotion & Sub     = pMotion->AddSubMotion("n0");
    // The first key lies at 1 rather than 0, so that a time before it can be tested for clamping
    // too.
    Sub.m_arrPosKeys            = {{1.0f, Vec3(0, 0, 0)}, {3.0f, Vec3(10, 20, 0)}};
    Sub.m_arrRotKeys            = {{1.0f, Quat()}, {3.0f, FromAxisAngle(Vec3(0, 0, 1), g_fHalfPi)}};
    ASSERT_TRUE(pMotion->Finalize());
    EXPECT_FLOAT_EQ(pMotion->GetMaxTime(), 3.0f);
    struct Case
    {
        float time;
        Vec3  pos;
        // Between the keys the fraction is (time - 1) / 2: time 2.5 gives 0.75, hence (7.5, 15, 0)
        // and three quarters of the angle. Times 0 and 9 lie outside and must give the first and
        // the last key.
        float angle;
    } const aCases[] = {{0.0f, Vec3(0, 0, 0), 0.0f},
                        {1.0f, Vec3(0, 0, 0), 0.0f},
                        {2.0f, Vec3(5, 10, 0), g_fHalfPi / 2},
                        {2.5f, Vec3(7.5f, 15, 0), g_fHalfPi * 0.75f},
                        {9.0f, Vec3(10, 20, 0), g_fHalfPi}};
    for (Case const & c : aCases)
    {
        Vec3 Pos;
        Quat Rot;
        ASSERT_TRUE(Sub.SamplePosition(c.time, Pos));
        ASSERT_TRUE(Sub.SampleRotation(c.time, Rot));
        ExpectNear(Pos, c.pos);
        ExpectSameRotation(Rot, FromAxisAngle(Vec3(0, 0, 1), c.angle));
    }
}

// The two motions name nodes that differ only in case. If "N1" were matched to n1, its much larger
// slide could show up in the result.
TEST_F(EmfxInstance, ASubMotionDrivesOnlyTheNodeOfExactlyItsName)
{
    Actor *          pActor    = Chain(2);
    ActorInstance *  pInstance = Instance(pActor);
    SkeletalMotion * pMotion   = Slide("n1", 1.0f, 8.0f);
    SkeletalMotion * pWrong    = Slide("N1", 1.0f, 50.0f, "other case");
    PlayBackInfo     Info;
    // Without a blend-in time the motion counts fully from the first update; a fade would mix the
    // bind pose into the expected values.
    Info.m_fBlendInTime = 0.0f;
    pInstance->GetMotionSystem().PlayMotion(pWrong, &Info);
    pInstance->GetMotionSystem().PlayMotion(pMotion, &Info);
    pInstance->UpdateTransformations(0.5f);
    {
        SCOPED_TRACE("n1 keys replace its bind position");
        // The slide reaches y 8 after 1.0, so 4 at half that time. X is 0 because the keys replace
        // the bind offset and are not added to it.
        ExpectNear(Translation(pInstance->GetWorldMatrices()[1]), Vec3(0, 4, 0));
    }
    // The root has no sub-motion of its own and stays in its bind pose.
    ExpectNear(Translation(pInstance->GetWorldMatrices()[0]), Vec3(0, 0, 0));
}

TEST_F(EmfxInstance, InstancesBlendInAscendingPriorityNormalByLerpAdditiveOnTop)
{
    Actor *         pActor    = Chain(1);
    ActorInstance * pInstance = Instance(pActor);
    // Three constant poses for n0 (bind position 0).
    auto Pose = [&](float a_fY)
    {
        SkeletalMotion * pMotion                 = Keep(New<SkeletalMotion>(MemoryCategory_Default));
        // Two equal keys hold the pose from 0 to 10, so the result depends only on the blending
        // and not on the time sampled.
        pMotion->AddSubMotion("n0").m_arrPosKeys = {{0.0f, Vec3(0, a_fY, 0)}, {10.0f, Vec3(0, a_fY, 0)}};
        EXPECT_TRUE(pMotion->Finalize());
        return pMotion;
    };
    auto Play = [&](SkeletalMotion * a_pMotion, std::uint32_t a_u32Priority, float a_fWeight, BlendMode a_enuMode)
    {
        PlayBackInfo Info;
        Info.m_fBlendInTime  = 0.0f;
        Info.m_u32Priority   = a_u32Priority;
        Info.m_fTargetWeight = a_fWeight;
        Info.m_enuBlendMode  = a_enuMode;
        return pInstance->GetMotionSystem().PlayMotion(a_pMotion, &Info);
    };
    // Played out of order: priority 2 (half toward 100) goes after priority 1 (fully 10), then additive +5 at 3.
    Play(Pose(100.0f), 2, 0.5f, BlendMode_Normal);
    Play(Pose(5.0f), 3, 1.0f, BlendMode_Additive);
    // Played last, but with the lowest priority, so it has to be applied first. In the order of
    // the calls the values would run 50, 55 and then 10, because this motion at full weight
    // replaces what came before.
    Play(Pose(10.0f), 1, 1.0f, BlendMode_Normal);
    pInstance->UpdateTransformations(0.1f);
    // 10 -> lerp toward 100 by 0.5 = 55 -> + 1.0 * (5 - 0) = 60.
    ExpectNear(Translation(pInstance->GetWorldMatrices()[0]), Vec3(0, 60, 0));
}

TEST_F(EmfxInstance, AdditiveRotationAddsTheDifferenceToTheBindPose)
{
    Actor * pActor                           = Chain(1);
    // A bind rotation other than zero is needed to tell the two readings of additive apart: adding
    // half of the whole key would give 0.5 + 0.4 = 0.9, not 0.65.
    pActor->AccessNode(0).m_BindRotation     = FromAxisAngle(Vec3(0, 0, 1), 0.5f);
    ActorInstance *  pInstance               = Instance(pActor);
    SkeletalMotion * pMotion                 = Keep(New<SkeletalMotion>(MemoryCategory_Default));
    // A single key holds for every time, so an update with no time step is enough.
    pMotion->AddSubMotion("n0").m_arrRotKeys = {{0.0f, FromAxisAngle(Vec3(0, 0, 1), 0.8f)}};
    ASSERT_TRUE(pMotion->Finalize());
    PlayBackInfo Info;
    Info.m_fBlendInTime  = 0.0f;
    Info.m_enuBlendMode  = BlendMode_Additive;
    Info.m_fTargetWeight = 0.5f;
    pInstance->GetMotionSystem().PlayMotion(pMotion, &Info);
    pInstance->UpdateTransformations(0.0f);
    // Bind 0.5 plus half of (0.8 - 0.5).
    ExpectSameRotation(QuatFromMatrix(pInstance->GetWorldMatrices()[0]), FromAxisAngle(Vec3(0, 0, 1), 0.65f));
}

namespace
{
    // Puts its node at a fixed world position, as the rag-doll does.
    class PinController : public WorldSpaceController
    {
    public:
        PinController(ActorInstance * a_pInstance, std::uint32_t a_u32Node, Vec3 const & a_Where)
            : WorldSpaceController(a_pInstance, a_u32Node), m_Where(a_Where)
        {
        }
        std::uint32_t GetType() const override { return 1; }
        char const *  GetTypeName() const override { return "Pin"; }
        // Writes an absolute matrix and ignores both the time step and the controller's weight.
        // The fading test therefore looks at GetWeight and not at where the node ends up.
        void Update(float) override { m_pInstance->SetWorldMatrix(m_u32Node, FromTRS(m_Where, Quat(), Vec3(1, 1, 1))); }
        Vec3 m_Where;
    };
} // namespace

TEST_F(EmfxInstance, AControllerWritesWorldMatricesAfterTheWorldPassAndTheChildrenFollow)
{
    ActorInstance * pInstance = Instance(Chain(3, 10.0f));
    auto *          pPin      = New<PinController>(MemoryCategory_Default, pInstance, 1u, Vec3(0, 0, 50));
    pInstance->AddController(pPin);
    // Adding a controller does not start it. This update runs before Activate to show that the
    // node keeps its normal place until then.
    pInstance->UpdateTransformations(0.1f);
    {
        SCOPED_TRACE("inactive: no effect");
        ExpectNear(Translation(pInstance->GetWorldMatrices()[1]), Vec3(10, 0, 0));
    }
    // An activation time of zero gives the full effect at the next update.
    pPin->Activate(0.0f);
    pInstance->UpdateTransformations(0.1f);
    ExpectNear(Translation(pInstance->GetWorldMatrices()[0]), Vec3(0, 0, 0));
    ExpectNear(Translation(pInstance->GetWorldMatrices()[1]), Vec3(0, 0, 50));
    // The child keeps its offset of (10, 0, 0) from the pinned parent, so its world matrix has to
    // be worked out again after the controller has written.
    ExpectNear(Translation(pInstance->GetWorldMatrices()[2]), Vec3(10, 0, 50));
    // Removing hands the controller back undeleted: the second call finds nothing, and the test
    // then has to free it. It must not be deleted while the instance still lists it.
    EXPECT_TRUE(pInstance->RemoveController(pPin));
    EXPECT_FALSE(pInstance->RemoveController(pPin));
    Delete(pPin);
}

TEST_F(EmfxInstance, ControllerWeightFadesLinearlyOverTheActivationAndDeactivationTimes)
{
    ActorInstance * pInstance = Instance(Chain(1));
    auto *          pPin      = New<PinController>(MemoryCategory_Default, pInstance, 0u, Vec3());
    pInstance->AddController(pPin);
    pPin->Activate(0.4f);
    // Each step of 0.1 is a quarter of the 0.4 activation time. The fifth value checks that the
    // weight stops at 1.
    float const aExpected[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (float fExpected : aExpected)
    {
        pInstance->UpdateTransformations(0.1f);
        EXPECT_NEAR(pPin->GetWeight(), fExpected, 1e-5f);
    }
    // Fading out takes 0.2, so one step leaves half. The next reaches zero, and the controller
    // then turns itself inactive without a further call.
    pPin->Deactivate(0.2f);
    pInstance->UpdateTransformations(0.1f);
    EXPECT_NEAR(pPin->GetWeight(), 0.5f, 1e-5f);
    pInstance->UpdateTransformations(0.1f);
    EXPECT_FALSE(pPin->IsActive());
}

TEST_F(EmfxInstance, LookAtTurnsItsNodeTowardTheGoalBySpeedTimesDeltaTimesSix)
{
    ActorInstance * pInstance = Instance(Chain(2, 10.0f));
    // World matrices have to exist before the controller is made, because it takes its starting
    // rotation from the node's present one.
    pInstance->UpdateTransformations(0.0f);
    auto * pLookAt = New<LookAtController>(MemoryCategory_Default, pInstance, 1u);
    {
        SCOPED_TRACE("starts at the node's present rotation");
        ExpectSameRotation(pLookAt->GetCurrentRotation(), Quat());
    }
    pInstance->AddController(pLookAt);
    pLookAt->SetGoal(Vec3(110, 0, 0)); // along +X from the node at (10, 0, 0)
    pLookAt->SetInterpolationSpeed(1.0f);
    pLookAt->Activate(0.0f);
    // speed 1 * dt 0.1 * 6 = 0.6 of the way, then 0.6 of the rest.
    pInstance->UpdateTransformations(0.1f);
    Quat const Aim = FromAxisAngle(Vec3(0, 1, 0), g_fHalfPi); // +Z onto +X
    // The reached rotation is kept between updates. The second step covers 0.6 of the remaining
    // 0.4, and 0.6 + 0.24 = 0.84 as checked below.
    ExpectSameRotation(pLookAt->GetCurrentRotation(), Slerp(Quat(), Aim, 0.6f));
    pInstance->UpdateTransformations(0.1f);
    ExpectSameRotation(pLookAt->GetCurrentRotation(), Slerp(Quat(), Aim, 0.84f));
    // A large step is limited to the whole way.
    pInstance->UpdateTransformations(10.0f);
    // The last step came to 1 * 10 * 6 = 60 and was cut to 1. Without that limit the interpolation
    // would run far past the goal.
    Mat44 const & World = pInstance->GetWorldMatrices()[1];
    {
        SCOPED_TRACE("+Z points at the goal");
        // The third row of the matrix is the node's Z axis in the world, the axis this controller
        // aims.
        ExpectNear(Vec3(World.m[2][0], World.m[2][1], World.m[2][2]), Vec3(1, 0, 0));
    }
    {
        SCOPED_TRACE("the node stays where it is");
        ExpectNear(Translation(World), Vec3(10, 0, 0));
    }
}

TEST_F(EmfxInstance, LookAtKeepsTheTurnInsideItsEulerLimits)
{
    ActorInstance * pInstance = Instance(Chain(2, 10.0f));
    pInstance->UpdateTransformations(0.0f);
    auto * pLookAt = New<LookAtController>(MemoryCategory_Default, pInstance, 1u);
    pInstance->AddController(pLookAt);
    pLookAt->SetGoal(Vec3(110, 0, 0)); // a quarter turn about Y
    // 100 * 0.1 * 6 is far above 1, so a single update covers the whole way and only the limits
    // can hold the node back.
    pLookAt->SetInterpolationSpeed(100.0f);
    pLookAt->SetEulerLimits(Vec3(-0.2f, -0.3f, -0.1f), Vec3(0.2f, 0.3f, 0.1f));
    // The range -0.3 to 0.3 is also available as a middle of 0 and a half range of 0.3. The goal
    // needs about 1.57 about Y, so the turn stops at 0.3.
    EXPECT_NEAR(pLookAt->GetSwingHalfRange().y, 0.3f, 1e-6f);
    EXPECT_NEAR(pLookAt->GetSwingMiddle().y, 0.0f, 1e-6f);
    pLookAt->SetLimitType(LookAtController::LimitType_Euler);
    pLookAt->Activate(0.0f);
    pInstance->UpdateTransformations(0.1f);
    ExpectSameRotation(QuatFromMatrix(pInstance->GetWorldMatrices()[1]), FromAxisAngle(Vec3(0, 1, 0), 0.3f));
    // The limit values stay set but no longer apply once the type is None. The same goal then
    // gives the full quarter turn, which shows that the limit alone had stopped it.
    pLookAt->SetLimitType(LookAtController::LimitType_None);
    pInstance->UpdateTransformations(0.1f);
    ExpectSameRotation(QuatFromMatrix(pInstance->GetWorldMatrices()[1]), FromAxisAngle(Vec3(0, 1, 0), g_fHalfPi));
}

TEST_F(EmfxInstance, ASkinAttachmentFollowsTheOwnersNodesOfTheSameName)
{
    ActorInstance * pOwner = Instance(Chain(3, 10.0f));
    Actor *         pHead  = Keep(New<Actor>(MemoryCategory_Default));
    // The attachment's root shares its name with the owner's third node, while "hat" has no
    // counterpart. This gives the node map {2, -1}, in which -1 means no match.
    pHead->AddNode("n2", -1, Vec3());
    pHead->AddNode("hat", 0, Vec3(0, 0, 3));
    ActorInstance * pAttached = Instance(pHead);
    // An instance may not be attached to itself, nor, as checked below, to something that is
    // already attached to it; updates passed from owner to attachment would otherwise never end.
    EXPECT_FALSE(pOwner->AddAttachment(pOwner));
    ASSERT_TRUE(pOwner->AddAttachment(pAttached));
    EXPECT_FALSE(pAttached->AddAttachment(pOwner)) << "no cycle";
    ASSERT_EQ(pOwner->GetNumAttachments(), 1u);
    EXPECT_EQ(pOwner->AccessAttachment(0).m_arrNodeMap, (Array<std::int32_t>{2, -1}));
    pOwner->SetPosition(Vec3(0, 100, 0));
    // The attachment is updated before the owner on purpose: the values read afterwards are right
    // only if the owner's update brings its attachments along.
    pAttached->UpdateTransformations(0.0f);
    pOwner->UpdateTransformations(0.0f);
    ExpectNear(Translation(pAttached->GetWorldMatrices()[0]), Vec3(20, 100, 0));
    // "hat" has no partner in the owner, so it follows its own parent: (20, 100, 0) plus its
    // offset of 3 along Z.
    ExpectNear(Translation(pAttached->GetWorldMatrices()[1]), Vec3(20, 100, 3));
    pOwner->AccessAttachment(0).m_bActive = false;
    pOwner->SetPosition(Vec3(0, 0, 0));
    pOwner->UpdateTransformations(0.0f);
    // Now the attachment is updated last and by itself. Still following, its root would be at (20,
    // 0, 0), the owner's n2; on its own it is at the origin.
    pAttached->UpdateTransformations(0.0f);
    {
        SCOPED_TRACE("inactive: its own skeleton");
        ExpectNear(Translation(pAttached->GetWorldMatrices()[0]), Vec3(0, 0, 0));
    }
    // Destroying the owner must clear the link in the attachment, which lives on and would
    // otherwise point at a destroyed instance.
    GetActorManager()->DestroyActorInstance(pOwner);
    EXPECT_EQ(pAttached->GetAttachedTo(), nullptr);
}

TEST_F(EmfxInstance, SkinnedPositionsAreTheWeightedSumOfThePointThroughEachSkinningMatrix)
{
    Actor *         pActor    = SkinnedBar();
    ActorInstance * pInstance = Instance(pActor);
    // Bend n1 a quarter about Z at its joint (10, 0, 0).
    SkeletalMotion * pMotion                 = Keep(New<SkeletalMotion>(MemoryCategory_Default));
    // Only rotation keys are given, so n1 keeps its bind position and the bar bends exactly at the
    // joint.
    pMotion->AddSubMotion("n1").m_arrRotKeys = {{0.0f, FromAxisAngle(Vec3(0, 0, 1), g_fHalfPi)}};
    ASSERT_TRUE(pMotion->Finalize());
    PlayBackInfo Info;
    Info.m_fBlendInTime = 0.0f;
    pInstance->GetMotionSystem().PlayMotion(pMotion, &Info);
    pInstance->UpdateTransformations(0.0f);
    // Skinning reads the world matrices, so UpdateTransformations has to run first; the other way
    // round it would use the earlier pose.
    pInstance->UpdateMeshDeformers(0.0f);
    Array<Vec3> const & arrSkinned = pInstance->GetDeformedPositions(0);
    ASSERT_EQ(arrSkinned.size(), 5u);
    // Vertex 0 hangs fully on n0, which does not move.
    ExpectNear(arrSkinned[0], Vec3(0, -5, 0));
    ExpectNear(arrSkinned[2], Vec3(15, 10, 0)); // (20, -5) about (10, 0) by a quarter
    // Relative to the joint, (20, 5) is (10, 5). A quarter turn makes that (-5, 10), which is (5,
    // 10) in the world.
    ExpectNear(arrSkinned[3], Vec3(5, 10, 0));
    // (10, 0) lies on the joint: both matrices give it unchanged.
    ExpectNear(arrSkinned[4], Vec3(10, 0, 0));
}

TEST_F(EmfxInstance, MorphDeltasMoveTheVerticesByTheTargetWeights)
{
    Actor *     pActor = SkinnedBar();
    MorphTarget Blink;
    Blink.m_strName = "BS_Blink";
    Blink.m_fMin    = -10.0f;
    Blink.m_fMax    = 10.0f;
    MorphDelta Delta;
    // Vertex 4 is the one split between both nodes. In the bind pose skinning leaves it alone, so
    // what moves it here is the morph delta.
    Delta.m_u32Vertex       = 4;
    // The range is 20 wide, so this value means -10 + 20 * 32767 / 65535 = -10 / 65535. No 16-bit
    // step hits zero exactly, which is why the expected X carries a tiny correction.
    Delta.m_au16Position[0] = 32767; // ~0
    Delta.m_au16Position[1] = 65535; // +10
    Delta.m_au16Position[2] = 0;     // -10
    Blink.m_arrDeltas.push_back(Delta);
    pActor->AccessMorphTargets().push_back(Blink);
    ActorInstance *      pInstance = Instance(pActor);
    MorphSetupInstance & Morph     = pInstance->GetMorphSetup();
    ASSERT_EQ(Morph.FindTarget("BS_Blink"), 0);
    // Target names are matched by case, and -1 means not found.
    EXPECT_EQ(Morph.FindTarget("bs_blink"), -1);
    Morph.SetWeight(0, 0.5f);
    pInstance->UpdateTransformations(0.0f);
    pInstance->UpdateMeshDeformers(0.0f);
    ExpectNear(pInstance->GetDeformedPositions(0)[4], Vec3(10.0f - 0.5f * 10.0f / 65535.0f, 5, -5), 1e-3f);
    // A morph motion drives the weight unless the target is under manual control.
    ProgressiveMorphMotion * pMorph        = Keep(New<ProgressiveMorphMotion>(MemoryCategory_Default));
    pMorph->AddTrack("BS_Blink").m_arrKeys = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    ASSERT_TRUE(pMorph->Finalize());
    PlayBackInfo Info;
    Info.m_fBlendInTime = 0.0f;
    pInstance->GetMotionSystem().PlayMotion(pMorph, &Info);
    // The track rises from 0 to 1 over 1.0, so a step of 0.25 gives a weight of 0.25 and
    // overwrites the 0.5 set by hand.
    pInstance->UpdateTransformations(0.25f);
    EXPECT_NEAR(Morph.GetWeight(0), 0.25f, 1e-5f);
    // Manual mode must be on before the next update. The motion runs on to 0.5 and would set that
    // weight, but the 0.9 has to survive.
    Morph.SetManualMode(0, true);
    Morph.SetWeight(0, 0.9f);
    pInstance->UpdateTransformations(0.25f);
    EXPECT_NEAR(Morph.GetWeight(0), 0.9f, 1e-5f);
}

TEST_F(EmfxInstance, BoundsComeFromIncludedNodesOrFromTheDeformedVertices)
{
    Actor * pActor = SkinnedBar();
    pActor->AddNode("excluded", 1, Vec3(0, 0, 99));
    // If this node counted, the upper Z bound would be 3 + 99 = 102 and not 3.
    pActor->AccessNode(2).m_bIncludeInBounds = false;
    ActorInstance * pInstance                = Instance(pActor);
    pInstance->SetPosition(Vec3(1, 2, 3));
    pInstance->UpdateTransformations(0.0f);
    pInstance->UpdateBounds(-1, ActorInstance::Bounds_Nodes);
    ASSERT_TRUE(pInstance->GetBounds().valid);
    ExpectNear(pInstance->GetBounds().min, Vec3(1, 2, 3));
    // Node bounds cover only the joints: n0 at the placement (1, 2, 3) and n1 ten units further
    // along X. The width of the mesh plays no part.
    ExpectNear(pInstance->GetBounds().max, Vec3(11, 2, 3));
    // The mesh spans x 0 to 20 and y -5 to 5, moved by (1, 2, 3). No UpdateMeshDeformers call
    // comes before this one, so the bounds have to be right without it.
    pInstance->UpdateBounds(0, ActorInstance::Bounds_Mesh);
    ExpectNear(pInstance->GetBounds().min, Vec3(1, -3, 3));
    ExpectNear(pInstance->GetBounds().max, Vec3(21, 7, 3));
}

TEST_F(EmfxInstance, ARayTestAnswersTheNearestHitsNodePointAndFirstIndex)
{
    Actor *         pActor    = SkinnedBar();
    CollisionMesh & Box       = pActor->AccessCollisionMesh(0);
    // The collision positions are in the space of n1, so in the world the triangle starts at x 10
    // and not at 0.
    Box.m_iNode               = 1;
    Box.m_arrPositions        = {Vec3(0, -1, 5), Vec3(0, 1, 5), Vec3(2, 0, 5)};
    Box.m_arrIndices          = {0, 1, 2};
    ActorInstance * pInstance = Instance(pActor);
    pInstance->UpdateTransformations(0.0f);
    pInstance->UpdateMeshDeformers(0.0f);
    // The starting values -2 and 99 match no result expected below, so an output that a hit leaves
    // unwritten shows up.
    std::int32_t  iNode = -2;
    Vec3          Point;
    std::uint32_t u32First = 99;
    // Down through the second triangle (x 15, y 3).
    ASSERT_TRUE(pInstance->IntersectsMesh(0, Vec3(15, 3, 10), Vec3(15, 3, -10), false, iNode, Point, u32First));
    // The mesh was set on node 0, and that is the node reported, although these vertices are
    // skinned to n1.
    EXPECT_EQ(iNode, 0);
    ExpectNear(Point, Vec3(15, 3, 0));
    // This is the place in the index list where the triangle begins, not the triangle's number:
    // the second triangle gives 3.
    EXPECT_EQ(u32First, 3u);
    // The test covers the segment between the two points, not an endless ray: it stops at z 1
    // while the mesh lies at z 0.
    EXPECT_FALSE(pInstance->IntersectsMesh(0, Vec3(15, 3, 10), Vec3(15, 3, 1), false, iNode, Point, u32First))
        << "the segment ends above the mesh";
    EXPECT_FALSE(pInstance->IntersectsMesh(0, Vec3(15, 3, 10), Vec3(15, 3, 10), false, iNode, Point, u32First))
        << "an empty segment";
    // The collision triangle sits on n1 (10, 0, 0): from above it hits first at z 5.
    ASSERT_TRUE(pInstance->IntersectsMesh(0, Vec3(10.5f, 0, 10), Vec3(10.5f, 0, -10), true, iNode, Point, u32First));
    EXPECT_EQ(iNode, 1);
    // In the space of n1 the hit is (0.5, 0, 5), inside the triangle. The bar at z 0 lies further
    // along the same segment and must not be the answer.
    ExpectNear(Point, Vec3(10.5f, 0, 5));
    EXPECT_EQ(u32First, 0u);
}
