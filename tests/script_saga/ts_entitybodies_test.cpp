// What the script facade's collision, tracing and movement operations change
// on the entity the handle names: the physics scene's entity pairs, the
// collision group of the shapes and of their actor, whether rays hit the
// shapes, the dynamic collision circle, the position, the movement goal and
// the pace of a running goto. An entity without the component the
// operation works on is left as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/physics/ts_physicobject.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_walkmode.h"
#include "platform/physx/ts_physx.h"
#include "script_saga/ts_scriptworld.h"

namespace
{
    class EntityBodies : public CScriptWorld
    {
    protected:
        EntityBodies() : CScriptWorld({}) {}

        static eCGeometryEntity & Geometry(Entity const & a_Entity)
        {
            return *a_Entity.GetInstance()->QueryGeometryEntity();
        }
        static eCCollisionShape_PS * AddShapes(Entity const & a_Entity)
        {
            auto * pShapes = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
            EXPECT_TRUE(a_Entity.GetInstance()->AddPropertySet(pShapes));
            pShapes->ReleaseReference();
            pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Dynamic, bCVector(0.0f),
                              bCVector(20.0f, 90.0f, 20.0f));
            return pShapes;
        }
        // A character that walks: its movement component and dynamic
        // collision circle beside routine, navigation and NPC.
        Entity Walker(char const * a_pcName, bCVector const & a_vecPosition = bCVector(0.0f))
        {
            Entity const Result = Character(a_pcName, gEAIMode_Routine, a_vecPosition);
            Add<gCCharacterMovement_PS>(Result);
            Add<gCDynamicCollisionCircle_PS>(Result);
            return Result;
        }
        static gCCharacterMovement_PS * Movement(Entity const & a_Entity)
        {
            return static_cast<gCCharacterMovement_PS *>(
                a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_CharacterMovement));
        }
        static gCNavigation_PS * Navigation(Entity const & a_Entity)
        {
            return static_cast<gCNavigation_PS *>(a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_Navigation));
        }
    };
} // namespace

// The pair is remembered by the physics scene both ways, and given back;
// a handle of none changes nothing.
TEST_F(EntityBodies, CollisionWithAnotherIsSwitchedAsAPairOfTheScene)
{
    eCPhysicsScene * pScene = eCPhysicsScene::GetInstance();
    ASSERT_NE(pScene, nullptr);
    Entity const Self = Walker("Self");
    Entity const Bench(Make("Bench", bCVector(100.0f, 0.0f, 0.0f)));
    Entity const Other(Make("Other", bCVector(-100.0f, 0.0f, 0.0f)));
    ASSERT_TRUE(pScene->GetEntityPairsCanCollide(Geometry(Self), Geometry(Bench)));

    Self.EnableCollisionWith(Bench, false);
    EXPECT_FALSE(pScene->GetEntityPairsCanCollide(Geometry(Self), Geometry(Bench)));
    EXPECT_FALSE(pScene->GetEntityPairsCanCollide(Geometry(Bench), Geometry(Self)));
    EXPECT_TRUE(pScene->GetEntityPairsCanCollide(Geometry(Self), Geometry(Other))) << "only that pair";

    Self.EnableCollisionWith(None, false);
    None.EnableCollisionWith(Bench, true);
    EXPECT_FALSE(pScene->GetEntityPairsCanCollide(Geometry(Self), Geometry(Bench))) << "none changes nothing";

    Self.EnableCollisionWith(Bench, true);
    EXPECT_TRUE(pScene->GetEntityPairsCanCollide(Geometry(Self), Geometry(Bench)));
    EXPECT_TRUE(pScene->GetEntityPairsCanCollide(Geometry(Bench), Geometry(Self)));
}

// The group goes to the shapes' component and, through the physic object,
// to the actor in the physics scene; a number that is no group, and an
// entity without shapes, change nothing.
TEST_F(EntityBodies, TheCollisionGroupReachesTheShapesAndTheirActor)
{
    Entity       Body(Make("Body"));
    auto * const pShapes = AddShapes(Body);
    pShapes->SetGroup(eECollisionGroup_Dynamic);
    Body.GetInstance()->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSTrue);
    Geometry(Body).CreatePhysicObject();
    eCPhysicObject * const pObject = Geometry(Body).GetPhysicObject();
    ASSERT_NE(pObject, nullptr);

    struct
    {
        int              iAsked;
        eECollisionGroup enuHeld;
    } const arrCases[] = {{eECollisionGroup_NPC, eECollisionGroup_NPC},
                          {eECollisionGroup_Player, eECollisionGroup_Player},
                          {-1, eECollisionGroup_Player},
                          {eECollisionGroup_CharacterTrigger + 1, eECollisionGroup_Player}};
    for (auto const & Case : arrCases)
    {
        Body.SetCollisionGroup(Case.iAsked);
        EXPECT_EQ(pShapes->GetGroup().GetValue(), Case.enuHeld) << Case.iAsked;
        pObject->Process();
        ASSERT_NE(pObject->GetActor(), nullptr);
        EXPECT_EQ(static_cast<int>(pObject->GetActor()->getGroup()), static_cast<int>(Case.enuHeld)) << Case.iAsked;
    }

    Geometry(Body).DestroyPhysicObject();
    Body.GetInstance()->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSFalse);

    Entity Bare(Make("Bare"));
    Bare.SetCollisionGroup(eECollisionGroup_NPC);
    EXPECT_EQ(Bare.GetInstance()->GetPropertySet(eEPropertySetType_CollisionShape), nullptr);
}

// Rays pass through the shapes while tracing is off: the shapes' own ray
// test finds nothing then.
TEST_F(EntityBodies, TracingOffLetsRaysPassTheShapes)
{
    Entity       Gate(Make("Gate", bCVector(0.0f, 0.0f, 500.0f)));
    auto * const pShapes = AddShapes(Gate);
    Gate.EnableTraceRay(false);
    EXPECT_TRUE(pShapes->GetIgnoredByTraceRay());
    Gate.EnableTraceRay(true);
    EXPECT_FALSE(pShapes->GetIgnoredByTraceRay());
    Gate.EnableTraceRay(false);
    Gate.EnableTraceRay(false);
    EXPECT_TRUE(pShapes->GetIgnoredByTraceRay()) << "twice off stays off";

    Entity Bare(Make("Bare"));
    Bare.EnableTraceRay(false);
    EXPECT_EQ(Bare.GetInstance()->GetPropertySet(eEPropertySetType_CollisionShape), nullptr);
}

// The dynamic collision circle of the character's navigation; a character
// without one, and an entity without navigation, are left alone.
TEST_F(EntityBodies, TheDynamicCollisionCircleIsSwitched)
{
    Entity                              Self    = Walker("Self");
    gCDynamicCollisionCircle_PS * const pCircle = Navigation(Self)->GetDCC();
    ASSERT_NE(pCircle, nullptr);
    Self.EnableDCC(false);
    EXPECT_FALSE(pCircle->GetDCCEnabled());
    Self.EnableDCC(true);
    EXPECT_TRUE(pCircle->GetDCCEnabled());

    Entity Standing = Character("Standing", gEAIMode_Routine);
    Add<gCCharacterMovement_PS>(Standing);
    Standing.EnableDCC(false);
    EXPECT_EQ(Navigation(Standing)->GetDCC(), nullptr);
    Entity(Make("Stone")).EnableDCC(false);
}

// Both forms put the entity where the target stands and keep its facing;
// without a target nothing moves.
TEST_F(EntityBodies, TeleportMovesTheEntityToTheTarget)
{
    Entity   Self = Walker("Self");
    bCMatrix matTurned;
    matTurned.SetToRotationAxisY(1.0f);
    matTurned.ModifyTranslation(bCVector(10.0f, 0.0f, 10.0f));
    static_cast<eCDynamicEntity *>(Self.GetInstance())->SetWorldMatrix(matTurned);
    Entity const Marker(Make("Marker", bCVector(500.0f, 20.0f, -300.0f)));
    Entity const Far(Make("Far", bCVector(-800.0f, 0.0f, 40.0f)));

    Entity const & Fixed = Self;
    Fixed.Teleport(Marker);
    EXPECT_EQ(Self.GetPosition(), bCVector(500.0f, 20.0f, -300.0f));
    EXPECT_EQ(Geometry(Self).GetWorldMatrix().GetZAxis(), matTurned.GetZAxis()) << "the facing is kept";
    Self.Teleport(Far);
    EXPECT_EQ(Self.GetPosition(), bCVector(-800.0f, 0.0f, 40.0f));
    Fixed.Teleport(None);
    Self.Teleport(None);
    EXPECT_EQ(Self.GetPosition(), bCVector(-800.0f, 0.0f, 40.0f));
}

// The goal becomes where the character stands and as it faces: a goal
// left from a walk no longer pulls it away.
TEST_F(EntityBodies, TheGoalBecomesTheCharactersOwnPose)
{
    Entity const                   Self      = Walker("Self", bCVector(40.0f, 0.0f, -70.0f));
    gCCharacterMovement_PS * const pMovement = Movement(Self);
    pMovement->SetGoalPose(bCMotion(bCVector(900.0f, 0.0f, 900.0f), bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f)), TSTrue,
                           TSTrue);
    ASSERT_FALSE(pMovement->GetGoalReached(TSTrue, TSTrue, TSFalse));

    PSCharacterMovement(Self).SetGoalToSelf();
    EXPECT_EQ(pMovement->GetGoalPosition(), bCVector(40.0f, 0.0f, -70.0f));
    EXPECT_EQ(pMovement->GetLatestGoalPosition(), bCVector(40.0f, 0.0f, -70.0f));
    EXPECT_TRUE(pMovement->GetGoalReached(TSFalse, TSFalse, TSTrue));
    EXPECT_TRUE(pMovement->GetGoalReached(TSTrue, TSFalse, TSTrue));

    Entity const Statue(Make("Statue"));
    PSCharacterMovement(Statue).SetGoalToSelf();
    EXPECT_EQ(Statue.GetInstance()->GetPropertySet(eEPropertySetType_CharacterMovement), nullptr);
}

// A running goto takes the new walk mode for the rest of its way, and a
// character on the move takes it at once; while no goto runs nothing
// changes.
TEST_F(EntityBodies, ARunningGotoTakesTheNewPace)
{
    Entity const                   Self      = Walker("Follower");
    gCNavigation_PS * const        pNav      = Navigation(Self);
    gCCharacterMovement_PS * const pMovement = Movement(Self);
    struct
    {
        int                iWalkMode;
        gECharMovementMode enuMode;
    } const arrCases[] = {{gEWalkMode_Sprint, gECharMovementMode_Sprint},
                          {gEWalkMode_Walk, gECharMovementMode_Walk},
                          {gEWalkMode_Sneak, gECharMovementMode_Walk},
                          {gEWalkMode_Run, gECharMovementMode_Run}};

    pNav->SetGotoStatus(gEGotoStatus_GotoIdle);
    pMovement->SetMovementMode(gECharMovementMode_Stand);
    PSNavigation(Self).UpdateGotoMovementMode(gEWalkMode_Sprint);
    EXPECT_EQ(pNav->GetWishedMovementMode(), gECharMovementMode_Run) << "no goto: the default pace stays";
    EXPECT_EQ(pMovement->GetMovementMode(), gECharMovementMode_Stand);

    pNav->SetGotoStatus(gEGotoStatus_GotoRunning);
    pMovement->SetMovementMode(gECharMovementMode_Run);
    for (auto const & Case : arrCases)
    {
        PSNavigation(Self).UpdateGotoMovementMode(Case.iWalkMode);
        EXPECT_EQ(pNav->GetWishedMovementMode(), Case.enuMode) << Case.iWalkMode;
        EXPECT_EQ(pMovement->GetMovementMode(), Case.enuMode) << Case.iWalkMode;
    }

    // Jumping on the way: the jump goes on, the pace waits for the ground.
    pMovement->SetMovementMode(gECharMovementMode_Jump);
    PSNavigation(Self).UpdateGotoMovementMode(gEWalkMode_Sprint);
    EXPECT_EQ(pNav->GetWishedMovementMode(), gECharMovementMode_Sprint);
    EXPECT_EQ(pMovement->GetMovementMode(), gECharMovementMode_Jump);

    PSNavigation(Entity(Make("Statue"))).UpdateGotoMovementMode(gEWalkMode_Sprint);
}
