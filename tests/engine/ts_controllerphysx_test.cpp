// Rag-dolls: converting an exported collection to the engine's conventions,
// the controller that instantiates it for a skeleton, starts, watches and
// damps the bodies, spreads forces, and the animation component that
// switches it on and freezes the body once it rests.
#include "engine/components/animation2/ts_controllerphysx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/ts_physxconvert3dsmax.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/ts_physicobject.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_timer.h"
#include "platform/physx/ts_physxcontrol.h"

#include "ts_animationtesting.h"
#include "ts_scenetesting.h"

namespace
{
    class eCRagDollTestEntity : public eCGeometryEntity
    {
    };

    // Points at the running fixture's text list and is null between tests, when RagDollCaptureText
    // drops what it gets.
    std::vector<std::string> * g_pRagDollTexts = nullptr;
    void                       RagDollCaptureText(void *, char const * a_pcText)
    {
        if (g_pRagDollTexts)
            g_pRagDollTexts->push_back(a_pcText);
    }

    // Three boxes named after the nodes "b0", "b1" and "b2" of a chain 10 cm
    // apart along X (in metres, Y up), without gravity, and two joints; the
    // extra body "tail" has no node.
    std::string const g_strRagDoll = R"(<collection id="hero">
  <actor name="b0" pose="1 0 0 0 1 0 0 0 1 0 0 0"><body mass="1" flags="1"/><box dimensions="0.05 0.05 0.05"/></actor>
  <actor name="b1" pose="1 0 0 0 1 0 0 0 1 0.1 0 0"><body mass="1" flags="1"/><box dimensions="0.05 0.05 0.05"/></actor>
  <actor name="b2" pose="1 0 0 0 1 0 0 0 1 0.2 0 0"><body mass="1" flags="1"/><box dimensions="0.05 0.05 0.05"/></actor>
  <actor name="tail" pose="1 0 0 0 1 0 0 0 1 5 0 0"><body mass="1" flags="1"/><sphere radius="0.05"/></actor>
  <joint name="b1" actor0="0" actor1="1"/>
  <joint name="" actor0="1" actor1="2"/>
</collection>)";

    // Sets up a physics scene, an animation admin and a three-node motion actor "hero" whose node
    // names match the first three bodies of g_strRagDoll. Tests attach a collection to the
    // resource, add a character and switch its rag-doll on.
    class RagDollTest : public CAnimationTest
    {
    protected:
        void SetUp() override
        {
            CAnimationTest::SetUp();
            // A failed ASSERT inside the base SetUp leaves only that function, so this one has to
            // ask before it goes on.
            if (SetUpStopped())
                return;
            PhysXTest_Reset();
            PhysXTest_RunSynchronously(true);
            // The setting is written before Initialize, so that the scene comes up with physics
            // switched on.
            ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, bCString("/Engine/Physics/Disabled"),
                                                              bCString("false")));
            ASSERT_EQ(m_Physics.Initialize(), bEResult_Ok);
            ASSERT_NE(m_Physics.GetScene(), nullptr);
            // Code that reaches physics through GetInstance must meet the very scene the tests
            // inspect.
            ASSERT_EQ(eCPhysicsScene::GetInstance(), &m_Physics);
            ASSERT_EQ(bEResult_Ok, m_Admin.Initialize());
            g_pRagDollTexts = &m_arrTexts;
            // The former sink is kept so that TearDown can put it back; the list pointer is set
            // first so that no text is lost.
            m_OldSink       = g_SetDebugOutputSink(bSDebugOutputSink{&RagDollCaptureText, nullptr});
            // Three nodes 10 cm apart, which matches the 0.1 m spacing of the bodies b0, b1 and
            // b2.
            WriteActor("hero", *Chain(3, 10.0f));
            m_pResource = eCResource2::GetMotionActor(bCString("hero"));
            ASSERT_NE(m_pResource, nullptr);
            ASSERT_EQ(m_pResource->RequestData(eEResourceLoadMode_Direct), eEResourceState_Loaded);
            eCAnimationActorFactory::RegisterMasterActor(m_pResource->GetActor());
        }
        void TearDown() override
        {
            for (eCRagDollTestEntity * pEntity : m_arrEntities)
            {
                // A test may have taken its entity out of range already; only those still inside
                // are taken out here, and each is released afterwards.
                if (pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32InProcessingRange))
                    pEntity->ExitProcessingRange();
                pEntity->ReleaseReference();
            }
            // The sink is restored before the pointer is cleared; m_arrTexts dies with the
            // fixture, so neither may outlast it.
            g_SetDebugOutputSink(m_OldSink);
            g_pRagDollTexts = nullptr;
            CAnimationTest::TearDown();
            // Physics goes down after the entities, because their rag-doll bodies live in this
            // scene.
            m_Physics.Shutdown();
            // Tests change settings such as the force distribution; dropping the layers keeps
            // these values from reaching the next test.
            eCConfigAdmin::GetInstance().DropLayers();
            PhysXTest_Reset();
        }
        // Returns null when the text is refused. The caller either hands the collection to the
        // resource or gives it to releaseCollection.
        NXU::NxuPhysicsCollection * Load(std::string const & a_strText)
        {
            return NXU::loadCollection("test", NXU::FT_XML, a_strText.data(), a_strText.size());
        }
        // The entity is kept for TearDown and enters the processing range at once; the returned
        // set belongs to that entity, so a test must not delete it.
        eCAnimation_PS * AddCharacter(bCVector const & a_vecPosition)
        {
            eCRagDollTestEntity * pEntity = nullptr;
            eCAnimation_PS *      pSet    = g_NewAnimatedEntity("hero", a_vecPosition, pEntity);
            m_arrEntities.push_back(pEntity);
            pEntity->EnterProcessingRange();
            return pSet;
        }
        // Compares whole messages, so a test has to spell out the complete text, not a part of it.
        bool HasText(std::string const & a_strText) const
        {
            for (std::string const & strText : m_arrTexts)
                if (strText == a_strText)
                    return true;
            return false;
        }
        // Every body moved by a_fStep metres along X and kept awake.
        static void Shove(eCControllerPhysX & a_Controller, NxReal a_fStep)
        {
            for (NxActor * pBody : a_Controller.GetBodies())
            {
                pBody->setGlobalPosition(pBody->getGlobalPosition() + NxVec3(a_fStep, 0.0f, 0.0f));
                pBody->wakeUp();
            }
        }

        eCPhysicsScene                     m_Physics;
        eCMotionActorResource2 *           m_pResource = nullptr;
        std::vector<eCRagDollTestEntity *> m_arrEntities;
        std::vector<std::string>           m_arrTexts;
        bSDebugOutputSink                  m_OldSink{};
    };
} // namespace

// ---------------------------------------------------------------------------
// Conversion
// ---------------------------------------------------------------------------

TEST_F(RagDollTest, AnExportedCollectionComesOutYUpInMetresWithTheRagDollSettings)
{
    // The source is in centimetres with Z up, and many of its settings are chosen to differ from
    // the expected ones, so that a value merely copied through would show.
    std::string const           strRaw = R"(<collection id="raw">
  <mesh points="100 200 300 0 0 0 100 0 0" triangles="0 1 2"/>
  <actor name="pelvis" density="3" group="2" pose="0 1 0 0 0 1 1 0 0 100 200 300">
    <body mass="7" inertia="1 1 1" flags="2048" masspose="1 0 0 0 1 0 0 0 1 10 20 30" sleepdamping="1"/>
    <box dimensions="10 20 30" pose="1 0 0 0 1 0 0 0 1 1 2 3" group="3" material="1"/>
    <capsule radius="50" height="200"/>
  </actor>
  <actor name="spine" pose="1 0 0 0 1 0 0 0 1 0 0 100"><meshshape mesh="0"/></actor>
  <actor name="ghost"><body/><box dimensions="0 0 0"/></actor>
  <joint name="spine" actor0="0" actor1="1" anchor0="100 200 300" axis0="0 1 0" normal0="0 0 1"
         twistlow="-0.5 3 4" twisthigh="1.0 5 6" swing1="0.3 1 2" projection="0"/>
</collection>)";
    eCPhysXConvert3DSMax        Converter;
    TSU32                       u32Actors = 0;
    NXU::NxuPhysicsCollection * pResult   = Converter.Convert(strRaw.data(), strRaw.size(), u32Actors);
    ASSERT_NE(pResult, nullptr);
    // Three actors go in and two come out: "ghost" has a box of size 0 and is dropped from both
    // the count and the list.
    EXPECT_EQ(u32Actors, 2u);
    ASSERT_EQ(pResult->actors.size(), 2u);
    EXPECT_TRUE(pResult->hasScene);
    EXPECT_EQ(pResult->parameters.size(), static_cast<std::size_t>(NX_PARAMS_NUM_VALUES));

    NXU::NxuActor const & Pelvis = pResult->actors[0];
    // The position 100 200 300 is divided by 100 and has Y and Z exchanged: x = 1, y = 300 / 100 =
    // 3, z = 200 / 100 = 2.
    EXPECT_FLOAT_EQ(Pelvis.globalPose.t.x, 1.0f);
    EXPECT_FLOAT_EQ(Pelvis.globalPose.t.y, 3.0f);
    EXPECT_FLOAT_EQ(Pelvis.globalPose.t.z, 2.0f);
    // Rows and columns Y and Z exchanged: (0 1 0 / 0 0 1 / 1 0 0) becomes (0 0 1 / 1 0 0 / 0 1 0).
    NxF32 afRotation[9];
    Pelvis.globalPose.M.getRowMajor(afRotation);
    EXPECT_EQ(std::vector<float>(afRotation, afRotation + 9), (std::vector<float>{0, 0, 1, 1, 0, 0, 0, 1, 0}));
    // Density 3, group 2, mass 7 and inertia 1 1 1 from the text all give way to the rag-doll's
    // own 0, 18, 1 and 0.
    EXPECT_EQ(Pelvis.density, 0.0f);
    EXPECT_EQ(Pelvis.group, 18);
    ASSERT_TRUE(Pelvis.hasBody);
    EXPECT_FLOAT_EQ(Pelvis.body.mass, 1.0f);
    EXPECT_FLOAT_EQ(Pelvis.body.massSpaceInertia.x, 0.0f);
    // The mass position 10 20 30 goes the same way as the pose, so y comes from the 30 cm of z.
    EXPECT_FLOAT_EQ(Pelvis.body.massLocalPose.t.y, 0.3f);
    // The text's 2048 is bit 11 (0x800). The mask 0xC00 looks at bits 10 and 11 alone, so other
    // flags may be set without failing this.
    EXPECT_EQ(Pelvis.body.flags & 0xC00u, 0x400u) << "bit 11 cleared, bit 10 set";
    EXPECT_FLOAT_EQ(Pelvis.body.sleepLinearVelocity, 0.49f);
    EXPECT_FLOAT_EQ(Pelvis.body.sleepAngularVelocity, 0.49f);
    EXPECT_EQ(Pelvis.body.solverIterationCount, 12u);
    EXPECT_FLOAT_EQ(Pelvis.body.sleepDamping, 50.0f);
    ASSERT_EQ(Pelvis.shapes.size(), 2u);
    NXU::NxuShape const & Box = Pelvis.shapes[0];
    // Dimensions are exchanged like positions: 10 20 30 cm becomes 0.1 0.3 0.2 m. Without the
    // exchange the box would lie on its side relative to the turned pose.
    EXPECT_FLOAT_EQ(Box.dimensions.x, 0.1f);
    EXPECT_FLOAT_EQ(Box.dimensions.y, 0.3f);
    EXPECT_FLOAT_EQ(Box.dimensions.z, 0.2f);
    EXPECT_FLOAT_EQ(Box.localPose.t.y, 0.03f);
    EXPECT_EQ(Box.group, 15);
    EXPECT_EQ(Box.material, 8);
    EXPECT_FLOAT_EQ(Box.skinWidth, 0.01f);
    EXPECT_EQ(Box.density, 0.0f);
    // The continuous-collision skeleton: a box of a tenth of the shape.
    ASSERT_EQ(Box.ccdPoints.size(), 8u);
    // Twelve triangles, two for each of the six sides, with three indices each make 36.
    EXPECT_EQ(Box.ccdTriangles.size(), 36u);
    // The bounds start out empty and grow with each point, so max ends as the largest corner: a
    // tenth of 0.1, 0.3 and 0.2.
    NxBounds3 Skeleton;
    for (NxVec3 const & Point : Box.ccdPoints)
        Skeleton.include(Point);
    EXPECT_NEAR(Skeleton.max.x, 0.01f, 1e-6f);
    EXPECT_NEAR(Skeleton.max.y, 0.03f, 1e-6f);
    EXPECT_NEAR(Skeleton.max.z, 0.02f, 1e-6f);
    EXPECT_FLOAT_EQ(Pelvis.shapes[1].radius, 0.5f);
    EXPECT_FLOAT_EQ(Pelvis.shapes[1].height, 2.0f);

    // A box without size gets no skeleton, with the text (and the SDK makes no actor of it); the
    // mesh's points are converted.
    NXU::NxuActor const & Spine = pResult->actors[1];
    ASSERT_EQ(Spine.shapes.size(), 1u);
    EXPECT_TRUE(HasText("eCPhysXConvert3DSMax::NXU_preNotifyActor - Could not create CCD skeleton for a ragdoll box "
                        "shape"));
    // A shape without a mesh has a negative index, which the cast below would turn into a huge
    // one, so this has to stop the test first.
    ASSERT_GE(Spine.shapes[0].mesh, 0);
    NXU::NxuMesh const & Mesh = pResult->meshes[static_cast<std::size_t>(Spine.shapes[0].mesh)];
    EXPECT_FLOAT_EQ(Mesh.points[0].x, 1.0f);
    EXPECT_FLOAT_EQ(Mesh.points[0].y, 3.0f);
    EXPECT_FLOAT_EQ(Mesh.points[0].z, 2.0f);

    ASSERT_EQ(pResult->joints.size(), 1u);
    NXU::NxuJoint const & Joint = pResult->joints[0];
    // Exchanging two axes mirrors the space and turns the sense of rotation, so the limits change
    // sign and places: low is -(1.0) = -1.0 and high is -(-0.5) = 0.5. Keeping them in place would
    // leave low above high.
    EXPECT_FLOAT_EQ(Joint.twistLow.value, -1.0f);
    EXPECT_FLOAT_EQ(Joint.twistHigh.value, 0.5f);
    // The text gives each limit a spring and a damping (3 4, 5 6 and 1 2); the sum shows that the
    // four picked here are zeroed.
    EXPECT_EQ(Joint.twistLow.spring + Joint.twistHigh.damping + Joint.swing1.spring + Joint.swing1.damping, 0.0f);
    // The swing limit is the same to both sides, so the mirroring leaves it at 0.3.
    EXPECT_FLOAT_EQ(Joint.swing1.value, 0.3f);
    // The text asks for projection 0, yet the converter sets its own mode.
    EXPECT_EQ(Joint.projection, NX_JPM_POINT_MINDIST);
    EXPECT_FLOAT_EQ(Joint.anchor[0].y, 3.0f);
    EXPECT_FLOAT_EQ(Joint.axis[0].z, 1.0f) << "Y and Z exchanged";
    EXPECT_FLOAT_EQ(Joint.normal[0].y, 1.0f);
    EXPECT_EQ(Joint.actor[0], 0);
    EXPECT_EQ(Joint.actor[1], 1);

    // The binary form carries it whole.
    std::vector<unsigned char> arrBytes;
    // Saving, loading and saving again must give the same bytes, which compares the collections
    // without naming each field.
    NXU::saveCollection(*pResult, arrBytes);
    NXU::NxuPhysicsCollection * pBack = NXU::loadCollection("back", NXU::FT_BINARY, arrBytes.data(), arrBytes.size());
    ASSERT_NE(pBack, nullptr);
    std::vector<unsigned char> arrAgain;
    NXU::saveCollection(*pBack, arrAgain);
    EXPECT_EQ(arrAgain, arrBytes);
    // Both collections belong to the test: the one Convert returned and the one loaded from the
    // bytes.
    NXU::releaseCollection(pBack);
    NXU::releaseCollection(pResult);
}

TEST_F(RagDollTest, CollectionsThatBreakTheFormLoadAsNothing)
{
    struct SCase
    {
        char const * m_pcWhat;
        std::string  m_strText;
    };
    std::string strMany = "<collection>";
    // 4097 empty actors, each valid by itself, so that only their number can be the reason for the
    // refusal.
    for (int i = 0; i < 4097; ++i)
        strMany += "<actor/>";
    strMany += "</collection>";
    // Each text breaks one rule. A pose needs twelve numbers, nine for the rotation and three for
    // the position. Indices count from 0, so with one actor the joint's actor 3 does not exist,
    // and with one point the triangle's index 1 is past the end.
    SCase const aCases[] = {
        {"not XML", "<collection><actor>"},
        {"another root", "<scene/>"},
        {"an entity", "<!DOCTYPE c [<!ENTITY e \"x\">]><collection id=\"&e;\"/>"},
        {"an external entity", "<!DOCTYPE c [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><collection>&e;</collection>"},
        {"too many actors", strMany},
        {"a pose of eleven numbers", "<collection><actor pose=\"1 0 0 0 1 0 0 0 1 0 0\"/></collection>"},
        {"a joint to a missing actor", "<collection><actor/><joint actor0=\"0\" actor1=\"3\"/></collection>"},
        {"a mesh shape without its mesh", "<collection><actor><meshshape mesh=\"0\"/></actor></collection>"},
        {"a triangle past the points", "<collection><mesh points=\"0 0 0\" triangles=\"0 0 1\"/></collection>"},
        {"a number that is none", "<collection><actor density=\"nan\"/></collection>"},
        // -1 stands for no actor or mesh in the signed fields only.
        {"body flags of -1", "<collection><actor><body mass=\"1\" flags=\"-1\"/></actor></collection>"},
        {"actor flags of -1", "<collection><actor flags=\"-1\"/></collection>"},
        {"a solver count of -1", "<collection><actor><body solver=\"-1\"/></actor></collection>"},
        {"a shape group of -1", "<collection><actor><box group=\"-1\"/></actor></collection>"},
        {"empty", ""},
    };
    for (SCase const & Case : aCases)
    {
        NXU::NxuPhysicsCollection * pCollection = Load(Case.m_strText);
        EXPECT_EQ(pCollection, nullptr) << Case.m_pcWhat;
        // In the expected case this passes null, so releaseCollection has to accept it; a
        // collection loaded by mistake is still released.
        NXU::releaseCollection(pCollection);
        eCPhysXConvert3DSMax Converter;
        // The count starts at 7 to prove that a failed Convert sets it to 0 and does not just
        // leave it alone.
        TSU32                u32Actors = 7;
        EXPECT_EQ(Converter.Convert(Case.m_strText.data(), Case.m_strText.size(), u32Actors), nullptr) << Case.m_pcWhat;
        EXPECT_EQ(u32Actors, 0u) << Case.m_pcWhat;
    }
    // Damaged binary forms: every cut of a good one.
    NXU::NxuPhysicsCollection * pGood = Load(g_strRagDoll);
    ASSERT_NE(pGood, nullptr);
    std::vector<unsigned char> arrBytes;
    NXU::saveCollection(*pGood, arrBytes);
    NXU::releaseCollection(pGood);
    // The lengths tried are 0, 7, 14 and so on, all below the full size, so each buffer ends too
    // early and must be refused without reading past Cut.
    for (std::size_t Cut = 0; Cut < arrBytes.size(); Cut += 7)
        EXPECT_EQ(NXU::loadCollection("cut", NXU::FT_BINARY, arrBytes.data(), Cut), nullptr) << Cut;
}

// ---------------------------------------------------------------------------
// The controller
// ---------------------------------------------------------------------------

TEST_F(RagDollTest, SwitchingTheRagDollOnMapsBodiesToNodesAndStartsThemAtThePose)
{
    // The character stands 100 cm along X, so body positions show both the entity's offset and the
    // change to metres.
    eCAnimation_PS * pSet = AddCharacter(bCVector(100.0f, 0.0f, 0.0f));
    // No collection: dead, without physics.
    pSet->SetRagDollEnabled(TSTrue, TSFalse, nullptr);
    // Death does not depend on the rag-doll: the character is dead even though no controller could
    // be made, and AddForceAtPos reports false.
    EXPECT_TRUE(pSet->IsDead());
    EXPECT_FALSE(pSet->GetRagDollEnabled());
    EXPECT_FALSE(pSet->AddForceAtPos(bCVector(1.0f, 0.0f, 0.0f), bCVector(0.0f, 0.0f, 0.0f)));
    // Takes the character out of the dead state, so that the next attempt starts afresh.
    pSet->Reactivate();

    // A collection without bodies: still none (the mass per body would be infinite).
    m_pResource->SetPhysicsCollection(Load(g_strRagDoll), 0);
    pSet->SetRagDollEnabled(TSTrue, TSFalse, nullptr);
    EXPECT_FALSE(pSet->GetRagDollEnabled());
    pSet->Reactivate();

    m_pResource->SetPhysicsCollection(Load(g_strRagDoll), 4);
    // Forget texts of the earlier attempts, so that the one about "tail" below must come from this
    // switch.
    m_arrTexts.clear();
    pSet->SetRagDollEnabled(TSTrue, TSFalse, nullptr);
    pSet->SetRagDollEnabled(TSTrue, TSFalse, nullptr);
    ASSERT_TRUE(pSet->GetRagDollEnabled());
    eCControllerPhysX * pRagDoll = pSet->GetRagDollController();
    ASSERT_NE(pRagDoll, nullptr);
    EXPECT_EQ(pSet->GetActorWrapper().GetInstance()->GetNumControllers(), 1u) << "one controller, however often";
    EXPECT_EQ(pRagDoll->GetType(), 0x6666001u);
    EXPECT_STREQ(pRagDoll->GetTypeName(), "PhysXController");
    // The mass is shared by the body count given with the collection: four bodies of 5 make 20 in
    // all. The mass of 1 in the text is replaced.
    EXPECT_FLOAT_EQ(pRagDoll->GetMassPerBody(), 5.0f);
    ASSERT_EQ(pRagDoll->GetBodies().size(), 4u);
    EXPECT_FLOAT_EQ(pRagDoll->GetBodies()[0]->getMass(), 5.0f);
    // Indexed by node, with the body's index as value. Body 3, "tail", has no node and so appears
    // nowhere, though it is created and counted.
    EXPECT_EQ(pRagDoll->GetBodyOfNode(), (std::vector<TSI32>{0, 1, 2}));
    EXPECT_EQ(pRagDoll->GetJointOfNode(), (std::vector<TSI32>{-1, 0, -1})) << "the unnamed joint is unmapped";
    EXPECT_EQ(pRagDoll->GetRootNode(), 0);
    EXPECT_TRUE(pRagDoll->IsConsistent());
    EXPECT_TRUE(HasText("eCControllerPhysX::CreateRagDoll - Could not assign node to physics actor 'tail'."));
    // Jointed bodies never collide with each other.
    NxScene & Scene = *m_Physics.GetScene();
    // b0 and b1 share a joint and ignore each other; b0 and b2 are linked only through b1, so
    // their pair stays active.
    EXPECT_NE(Scene.getActorPairFlags(*pRagDoll->GetBodies()[0], *pRagDoll->GetBodies()[1]) & NX_IGNORE_PAIR, 0u);
    EXPECT_EQ(Scene.getActorPairFlags(*pRagDoll->GetBodies()[0], *pRagDoll->GetBodies()[2]) & NX_IGNORE_PAIR, 0u);
    // The start: the skeleton's pose in metres, damping 0.5 and 0.3, and no velocity after a frame of 0 s.
    EXPECT_FLOAT_EQ(pRagDoll->GetBodies()[1]->getGlobalPosition().x, 1.1f);
    EXPECT_FLOAT_EQ(pRagDoll->GetBodies()[2]->getLinearDamping(), 0.5f);
    EXPECT_FLOAT_EQ(pRagDoll->GetBodies()[2]->getAngularDamping(), 0.3f);
    EXPECT_FLOAT_EQ(pRagDoll->GetBodies()[2]->getLinearVelocity().magnitude(), 0.0f);
    EXPECT_FLOAT_EQ(pRagDoll->GetCurrentDamping(), 0.5f);

    // A clone for another instance: same mass, no velocity, the activation taken over, no bodies yet.
    eCControllerPhysX * pClone = pRagDoll->Clone(pSet->GetActorWrapper().GetInstance());
    EXPECT_FLOAT_EQ(pClone->GetMassPerBody(), 5.0f);
    EXPECT_TRUE(pClone->GetBodies().empty());
    EXPECT_FLOAT_EQ(pClone->GetInitialVelocity().GetMagnitude(), 0.0f);
    EXPECT_EQ(pClone->IsActive(), pRagDoll->IsActive());
    EXPECT_FLOAT_EQ(pClone->GetWeight(), pRagDoll->GetWeight());
    // The clone belongs to the caller and was never added to the instance, so the test deletes it
    // through the kit.
    AnimKit::Delete(pClone);
    NxActor * pAny = pRagDoll->GetBodies()[2];
    // The set must recognise a rag-doll body as its own, so that a hit on the actor leads back to
    // it.
    EXPECT_EQ(pSet->GetChildByActor(pAny), pSet);

    // Init on an active controller changes nothing.
    pRagDoll->GetBodies()[1]->setLinearDamping(7.0f);
    pRagDoll->Init(m_pResource->GetPhysicsCollection(), 0.0f);
    EXPECT_EQ(pRagDoll->GetBodies().size(), 4u);
    EXPECT_FLOAT_EQ(pRagDoll->GetBodies()[1]->getLinearDamping(), 7.0f);

    // The kit's update writes the bodies back into the skeleton and moves the entity with the root.
    pRagDoll->GetBodies()[0]->setGlobalPosition(NxVec3(2.0f, 0.5f, 0.0f));
    pSet->Process(0.01f, TSTrue);
    // Matrix 0 is that of node b0, whose body was just put at 2 m and 0.5 m: 200 and 50 cm on the
    // engine's side.
    bCMatrix const & matBone = pSet->GetActorWrapper().GetWorldMatrices()[0];
    EXPECT_NEAR(matBone.GetTranslation().GetX(), 200.0f, 1e-3f);
    EXPECT_NEAR(matBone.GetTranslation().GetY(), 50.0f, 1e-3f);
    EXPECT_NEAR(pSet->GetGeometryEntity()->GetWorldMatrix().GetTranslation().GetX(), 200.0f, 1e-3f);

    // Collisions switch on every body.
    pSet->EnableSkeletonCollision(TSFalse);
    for (NxActor * pBody : pRagDoll->GetBodies())
        EXPECT_TRUE(pBody->readActorFlag(NX_AF_DISABLE_COLLISION));
    pSet->EnableSkeletonCollision(TSTrue);
    // Body 3 is "tail", so the switch must run over the bodies and not over the nodes, or it would
    // miss this one.
    EXPECT_FALSE(pRagDoll->GetBodies()[3]->readActorFlag(NX_AF_DISABLE_COLLISION));

    // Switching off releases every body and joint.
    TSU32 const u32Before = Scene.getNbActors();
    // The controller is deleted here, so pRagDoll and the body pointers taken from it must not be
    // used any more.
    pSet->SetRagDollEnabled(TSFalse, TSFalse, nullptr);
    EXPECT_EQ(pSet->GetRagDollController(), nullptr);
    EXPECT_EQ(Scene.getNbActors(), u32Before - 4u);
    EXPECT_EQ(Scene.getNbJoints(), 0u);
}

// Applies the same upward force under two settings and reads from the speeds which bodies got a
// share.
TEST_F(RagDollTest, AForceSpreadsOverTheNearestBodies)
{
    eCAnimation_PS * pSet = AddCharacter(bCVector(0.0f, 0.0f, 0.0f));
    m_pResource->SetPhysicsCollection(Load(g_strRagDoll), 4);
    pSet->SetRagDollEnabled(TSTrue, TSFalse, nullptr);
    eCControllerPhysX * pRagDoll = pSet->GetRagDollController();
    ASSERT_NE(pRagDoll, nullptr);
    struct SCase
    {
        char const *      m_pcSpread;
        std::vector<bool> m_arrMoved;
    };
    // The default 5 takes all four bodies; 2 the two nearest the point (at b2).
    for (SCase const & Case : {SCase{"5", {true, true, true, true}}, SCase{"2", {false, true, true, false}}})
    {
        // The rag-doll exists already, so the setting has to take effect at the time of the force
        // and not just at creation.
        ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(
            eECfgLayer_Global, bCString("/Engine/Animation/RagDollForceDistribution"), bCString(Case.m_pcSpread)));
        // Clears the speed left by the previous case; otherwise b0 and "tail" would still count as
        // moved in the second.
        for (NxActor * pBody : pRagDoll->GetBodies())
            pBody->setLinearVelocity(NxVec3(0.0f, 0.0f, 0.0f));
        // The point is 15 cm along X, or 0.15 m. At the start pose b1 and b2 are 0.05 m from it,
        // b0 0.15 m and "tail" 4.85 m, so a spread of 2 picks b1 and b2.
        ASSERT_TRUE(pSet->AddForceAtPos(bCVector(0.0f, 12.0f, 0.0f), bCVector(15.0f, 0.0f, 0.0f)));
        NxScene & Scene = *m_Physics.GetScene();
        // A force turns into speed only in a step, and fetchResults waits until that step is done.
        Scene.simulate(0.1f);
        Scene.fetchResults(NX_RIGID_BODY_FINISHED, true);
        std::vector<float> arrSpeeds;
        for (std::size_t b = 0; b < pRagDoll->GetBodies().size(); ++b)
        {
            float const fSpeed = pRagDoll->GetBodies()[b]->getLinearVelocity().y;
            EXPECT_EQ(fSpeed > 1e-4f, Case.m_arrMoved[b]) << Case.m_pcSpread << " body " << b;
            if (Case.m_arrMoved[b])
                arrSpeeds.push_back(fSpeed);
        }
        // The bodies weigh the same, so equal shares of the force must give equal speeds.
        for (float fSpeed : arrSpeeds)
            EXPECT_NEAR(fSpeed, arrSpeeds[0], 1e-4f) << Case.m_pcSpread << ": an equal share each";
    }
}

TEST_F(RagDollTest, RestComesFromStillSamplesSleepOrFullDampingAndTheDeathPoseOnlyAfterThreeSeconds)
{
    eCAnimation_PS * pSet = AddCharacter(bCVector(0.0f, 0.0f, 0.0f));
    m_pResource->SetPhysicsCollection(Load(g_strRagDoll), 4);
    // The controllers below are built straight on this instance, without the component, which
    // would freeze the character as soon as one rests.
    AnimKit::ActorInstance * pInstance = pSet->GetActorWrapper().GetInstance();

    // Still bodies: the first samples at the first frame, rest at the first sample more than half a
    // second later, yet no death pose before 3 s.
    auto * pStill = AnimKit::New<eCControllerPhysX>(AnimKit::MemoryCategory_Default, pInstance, nullptr, 1.0f);
    pStill->Init(m_pResource->GetPhysicsCollection(), 0.0f);
    // Samples are taken at 0.1 s. At 0.6 s just half a second has passed, which is not more than
    // half, so rest comes at 0.7 s. The limit of ten frames ends the loop if it never does.
    for (int i = 0; i < 10 && !pStill->IsAtRest(); ++i)
    {
        Shove(*pStill, 0.0f);
        pStill->Update(0.1f);
    }
    EXPECT_TRUE(pStill->IsAtRest());
    EXPECT_NEAR(pStill->GetElapsedTime(), 0.7f, 1e-4f);
    EXPECT_FALSE(pStill->IsDeathPose());
    AnimKit::Delete(pStill);

    // Every body asleep: rest in the same frame.
    auto * pAsleep = AnimKit::New<eCControllerPhysX>(AnimKit::MemoryCategory_Default, pInstance, nullptr, 1.0f);
    pAsleep->Init(m_pResource->GetPhysicsCollection(), 0.0f);
    // One single frame of 0.01 s is too short for the still samples, so only the sleeping bodies
    // can explain the rest.
    for (NxActor * pBody : pAsleep->GetBodies())
        pBody->putToSleep();
    pAsleep->Update(0.01f);
    EXPECT_TRUE(pAsleep->IsAtRest());
    AnimKit::Delete(pAsleep);

    // Bodies that keep moving: damping from 20 s on, rest once it reaches 100, 9.95 s later.
    auto * pMoving = AnimKit::New<eCControllerPhysX>(AnimKit::MemoryCategory_Default, pInstance, nullptr, 1.0f);
    pMoving->Init(m_pResource->GetPhysicsCollection(), 0.0f);
    TSF32 fDampedFrom = -1.0f;
    // The limit of 40 s lies well past the expected 29.95 s and keeps the test from running
    // forever.
    while (!pMoving->IsAtRest() && pMoving->GetElapsedTime() < 40.0f)
    {
        // Positions are set directly, so growing damping cannot slow the bodies: no two samples
        // agree, and only the full damping can end it.
        Shove(*pMoving, 1.0f);
        pMoving->Update(0.05f);
        // The -1 stands for not seen yet, so just the first frame with the flag is recorded.
        if (fDampedFrom < 0.0f && (pMoving->GetState() & eCControllerPhysX::ms_u8DampingEnforced))
            fDampedFrom = pMoving->GetElapsedTime();
    }
    EXPECT_NEAR(fDampedFrom, 20.0f, 0.051f);
    EXPECT_TRUE(pMoving->IsAtRest());
    // Damping climbs from 0.5 to 100, that is by 99.5, in 9.95 s, or 10 per second. Added to the
    // 20 s this gives 29.95 s, with about two frames of tolerance.
    EXPECT_NEAR(pMoving->GetElapsedTime(), 29.95f, 0.11f);
    EXPECT_FLOAT_EQ(pMoving->GetCurrentDamping(), 100.0f);
    EXPECT_FLOAT_EQ(pMoving->GetBodies()[0]->getLinearDamping(), 100.0f);
    EXPECT_FALSE(pMoving->IsDeathPose()) << "moving bodies give no death pose";
    EXPECT_TRUE(HasText("eCControllerPhysX::Update - ragdoll didn't come to rest after 20.0 seconds, enforcing damping "
                        "now nevertheless"));
    AnimKit::Delete(pMoving);
}

// Follows one character through death pose, saving and freezing. The save has to come before
// Process, which deletes the controller.
TEST_F(RagDollTest, ABodyThatCameToRestIsFrozenInItsPoseAndSavedWithIt)
{
    eCAnimation_PS * pSet = AddCharacter(bCVector(0.0f, 0.0f, 0.0f));
    m_pResource->SetPhysicsCollection(Load(g_strRagDoll), 4);
    pSet->SetRagDollEnabled(TSTrue, TSFalse, nullptr);
    eCControllerPhysX * pRagDoll = pSet->GetRagDollController();
    ASSERT_NE(pRagDoll, nullptr);
    // Lying still past 3 s: a death pose.
    for (int i = 0; i < 40 && !pRagDoll->IsDeathPose(); ++i)
    {
        Shove(*pRagDoll, 0.0f);
        pRagDoll->Update(0.1f);
        // Rest would end the rag-doll at the next frame: keep it for the save game.
        pRagDoll->GetBodies()[0]->wakeUp();
    }
    ASSERT_TRUE(pRagDoll->IsDeathPose());

    // Saving a body in its death pose writes the node matrices.
    bCMemoryStream Stream;
    ASSERT_EQ(pSet->WriteSaveGame(Stream), bEResult_Ok);
    std::string const strBytes = g_StreamBytes(Stream);
    // Compares just the first 4 + 1 + 4 = 9 bytes; what follows them is left open.
    EXPECT_EQ(strBytes.substr(0, 9), ByteBuilder().U32(2).U8(1).U32(3).Get());

    // At rest, the next frame freezes it: pose kept, rag-doll gone, out of the kit's update.
    ASSERT_TRUE(pRagDoll->IsAtRest());
    // Here the component sees the resting controller and freezes the character. pRagDoll points to
    // a deleted object from now on, so the checks below ask the set alone.
    pSet->Process(0.1f, TSTrue);
    EXPECT_EQ(pSet->GetRagDollController(), nullptr);
    EXPECT_TRUE(pSet->IsFrozen());
    EXPECT_TRUE(pSet->IsDead());
    EXPECT_TRUE(pSet->HasStaticPose());
    EXPECT_FALSE(AnimKit::GetActorManager()->IsEnabledInUpdateList(pSet->GetActorWrapper().GetInstance()));
}

TEST_F(RagDollTest, LeavingTheRangeWhileTumblingMakesTheRagDollPending)
{
    eCAnimation_PS * pSet = AddCharacter(bCVector(0.0f, 0.0f, 0.0f));
    m_pResource->SetPhysicsCollection(Load(g_strRagDoll), 4);
    pSet->SetRagDollEnabled(TSTrue, TSFalse, nullptr);
    ASSERT_NE(pSet->GetRagDollController(), nullptr);
    // Counted with the rag-doll switched on, so the four bodies are part of the number and must be
    // missing after the exit.
    TSU32 const u32Bodies = m_Physics.GetScene()->getNbActors();
    pSet->GetGeometryEntity()->ExitProcessingRange();
    EXPECT_EQ(m_Physics.GetScene()->getNbActors(), u32Bodies - 4u) << "the bodies went with the actor";
    EXPECT_NE(pSet->GetStateFlags() & eCAnimation_PS::ms_u8RagDollPending, 0);
    // The bodies were still falling, so there is no final pose to keep, only the note that a
    // rag-doll is due.
    EXPECT_FALSE(pSet->HasStaticPose());
    // Back in range, it falls anew on the second processed frame.
    pSet->GetGeometryEntity()->EnterProcessingRange();
    // The first frame must not make the controller yet; a test of the second alone would miss one
    // that came too early.
    pSet->Process(0.01f, TSTrue);
    EXPECT_EQ(pSet->GetRagDollController(), nullptr);
    pSet->Process(0.01f, TSTrue);
    EXPECT_NE(pSet->GetRagDollController(), nullptr);
}

namespace
{
    // The time the timer sees, in milliseconds; it moves only when a test adds to it, so frame
    // lengths do not depend on the machine.
    TSU32 g_u32RagDollClock = 0;
    TSU32 RagDollClock(void *)
    {
        return g_u32RagDollClock;
    }
    // Does nothing, so a fixed frame time does not make the test wait.
    void RagDollNoSleep(TSU32, void *) {}
} // namespace

// A rag-doll switched on while a motion moves the skeleton starts each body
// with the speed its node had over one kit step of the last frame's length.
TEST_F(RagDollTest, TheBodiesStartWithTheSpeedTheMotionGaveTheirNodes)
{
    eCTimer & Timer = eCTimer::GetInstance();
    Timer.SetClock(&RagDollClock, nullptr);
    Timer.SetSleep(&RagDollNoSleep, nullptr);
    Timer.SetFixedFrameTime(50.0f);
    // Clock and fixed frame time both advance by 50 ms, and after three updates the last frame
    // measures 0.05 s, which the ASSERT below confirms before anything relies on it.
    for (int i = 0; i < 3; ++i)
    {
        g_u32RagDollClock += 50;
        Timer.Update(TSFalse);
    }
    ASSERT_FLOAT_EQ(Timer.GetLastFrameTimeInSeconds(), 0.05f);
    eCAnimation_PS * pSet = AddCharacter(bCVector(0.0f, 0.0f, 0.0f));
    // b1 (and b2 with it) moves up at 100 cm per second.
    WriteMotion("lift", *Slide("b1", 1.0f, 100.0f));
    pSet->SetMotion(eAnimShared::eEMotionType_Primary1, LoadedMotion("lift"));
    eAnimShared::eSMotionPlayBackDesc Desc;
    // No blend-in, so the motion moves the nodes at its full speed from the start and not at a
    // weighted part of it.
    Desc.m_fBlendInTime = 0.0f;
    pSet->PlayMotion(eAnimShared::eEMotionType_Primary1, &Desc, TSFalse);
    // Brings the skeleton into the middle of the motion. Over a step of 0.05 s b1 then moves 5 cm,
    // which is 100 cm per second.
    pSet->GetActorWrapper().UpdateTransformations(0.1f, TSTrue);
    m_pResource->SetPhysicsCollection(Load(g_strRagDoll), 4);
    pSet->SetRagDollEnabled(TSTrue, TSFalse, nullptr);
    eCControllerPhysX * pRagDoll = pSet->GetRagDollController();
    // The timer is shared by the whole program, so the fixed frame time is taken back before an
    // ASSERT below can leave the test.
    Timer.SetFixedFrameTime(-1.0f);
    Timer.Restart();
    ASSERT_NE(pRagDoll, nullptr);
    ASSERT_GE(pRagDoll->GetBodies().size(), 3u);
    // 100 cm/s is 1 m/s on the physics side.
    EXPECT_NEAR(pRagDoll->GetBodies()[0]->getLinearVelocity().magnitude(), 0.0f, 1e-4f) << "the root stands still";
    EXPECT_NEAR(pRagDoll->GetBodies()[1]->getLinearVelocity().y, 1.0f, 1e-3f);
    // b2 hangs below b1 in the chain and is carried along, so it starts with the same speed
    // although the motion moves b1 only.
    EXPECT_NEAR(pRagDoll->GetBodies()[2]->getLinearVelocity().y, 1.0f, 1e-3f);
    EXPECT_NEAR(pRagDoll->GetBodies()[1]->getLinearVelocity().x, 0.0f, 1e-4f);
}

// Switching the collision between a rag-doll and another entity's physics
// body sets or clears the ignore flag of every rag-doll body with it, asked
// directly or through the physics scene's entity pairs.
TEST_F(RagDollTest, CollisionWithAnotherEntitySwitchesTheIgnoreFlagOfEveryBody)
{
    eCAnimation_PS * pSet = AddCharacter(bCVector(0.0f, 0.0f, 0.0f));
    m_pResource->SetPhysicsCollection(Load(g_strRagDoll), 4);
    pSet->SetRagDollEnabled(TSTrue, TSFalse, nullptr);
    eCControllerPhysX * pRagDoll = pSet->GetRagDollController();
    ASSERT_NE(pRagDoll, nullptr);
    // Made by hand and not put in m_arrEntities, so the test itself has to destroy its physics
    // object and release it at the end.
    auto * pWall = new eCDynamicEntity;
    pWall->Create();
    pWall->CreatePhysicObject();
    ASSERT_NE(pWall->GetPhysicObject(), nullptr);
    NxActor * pWallActor = pWall->GetPhysicObject()->GetActor();
    ASSERT_NE(pWallActor, nullptr);
    NxScene & Scene   = *m_Physics.GetScene();
    // Asks the scene anew at each call and gives one value for each body, "tail" included, so a
    // body that was left out shows by its index.
    auto      Ignored = [&]
    {
        std::vector<bool> arrIgnored;
        for (NxActor * pBody : pRagDoll->GetBodies())
            arrIgnored.push_back((Scene.getActorPairFlags(*pWallActor, *pBody) & NX_IGNORE_PAIR) != 0);
        return arrIgnored;
    };
    std::vector<bool> const arrAll(pRagDoll->GetBodies().size(), true);
    std::vector<bool> const arrNone(pRagDoll->GetBodies().size(), false);
    // The pairs must start without the flag, or the first check after switching off would prove
    // nothing.
    ASSERT_EQ(Ignored(), arrNone);
    pSet->EnableSkeletonCollisionWith(pWall, TSFalse);
    EXPECT_EQ(Ignored(), arrAll);
    pSet->EnableSkeletonCollisionWith(pWall, TSTrue);
    EXPECT_EQ(Ignored(), arrNone);
    // The rag-doll's entity comes first here and second in the next call; the scene has to find
    // the skeleton on either side.
    m_Physics.SetEntitiesCanCollide(*pSet->GetGeometryEntity(), *pWall, TSFalse, TSTrue);
    EXPECT_EQ(Ignored(), arrAll) << "through the scene's entity pairs";
    m_Physics.SetEntitiesCanCollide(*pWall, *pSet->GetGeometryEntity(), TSTrue, TSTrue);
    EXPECT_EQ(Ignored(), arrNone);
    // An entity without a physics body changes nothing.
    auto * pGhost = new eCDynamicEntity;
    pGhost->Create();
    pSet->EnableSkeletonCollisionWith(pGhost, TSFalse);
    // Null is accepted as well and, like the entity without a body, leaves the pairs with the wall
    // as they were.
    pSet->EnableSkeletonCollisionWith(nullptr, TSFalse);
    EXPECT_EQ(Ignored(), arrNone);
    pGhost->ReleaseReference();
    // The wall's body leaves the physics scene before the test gives up its reference to the
    // entity.
    pWall->DestroyPhysicObject();
    pWall->ReleaseReference();
}
