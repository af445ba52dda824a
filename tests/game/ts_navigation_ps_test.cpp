// The characters' navigation component: the class and its properties, the
// routines (the first of a shared name, the answers for an invalid index,
// roam and patrol through an interaction's anchor point, "StartRoutine"),
// the goto status and its deadlock mark, the stored class data of every
// version with the retired properties that belong to the object being read,
// the record arrays and the save block of versions 38 to 40 built field by
// field with the counts they must refuse, the zone change with its contacts
// and scripts, the entity events, the processing range and the debug lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/editor/ts_debugdraw.h"
#include "engine/components/physics/admin/ts_contactiterator.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_anchor_ps.h"
#include "game/navigation/propertysets/ts_collisioncircle_ps.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptprocessingunit.h"
#include "game/script/ts_scriptregistry.h"
#include "ts_gametesting.h"
#include "ts_navtesting.h"
#include "ts_testmovement.h"

namespace
{
    // Counts the teleports to the navigation area.
    class CNavComponent : public gCNavigation_PS
    {
    public:
        // The argument is noted before the call goes on to the base class, so the component
        // behaves as a plain one and a test can still read which net each teleport asked for. In
        // these tests the recorded value is -1.
        TSBool RunNPCTeleportToNavArea(TSI32 a_iNet) override
        {
            m_arrTeleports.push_back(a_iNet);
            return gCNavigation_PS::RunNPCTeleportToNavArea(a_iNet);
        }
        // One entry per call in call order; an empty list therefore proves that no teleport was
        // asked for at all.
        std::vector<TSI32> m_arrTeleports;
    };

    // An entity that records the contacts it is told of.
    class CNavContactEntity : public eCDynamicEntity
    {
    public:
        // The record is text, so that one comparison checks the order, the partner and the
        // collision type together: "touch Walker 5" means that this entity was told of Walker with
        // type 5.
        void OnTouch(eCEntity * a_pOther, eCContactIterator & a_Contacts) override
        {
            m_arrContacts.push_back("touch " + Name(a_pOther) + " " + std::to_string(a_Contacts.GetCollisionType()));
        }
        void OnUntouch(eCEntity * a_pOther, eCContactIterator & a_Contacts) override
        {
            m_arrContacts.push_back("untouch " + Name(a_pOther) + " " + std::to_string(a_Contacts.GetCollisionType()));
        }
        // A null entity becomes "-", so a missing partner shows up in the compared text instead of
        // ending the test with a null access.
        static std::string       Name(eCEntity * a_pEntity) { return a_pEntity ? a_pEntity->GetName().GetText() : "-"; }
        std::vector<std::string> m_arrContacts;
    };

    class CNavRecordingSink : public eIDebugDrawSink
    {
    public:
        // The sink installs itself for its own lifetime and puts the previous one back in the
        // destructor. Sinks of this kind must therefore end in the reverse order of their
        // creation, which scoped objects do by themselves.
        CNavRecordingSink() { m_pPrevious = g_SetDebugDrawSink(this); }
        ~CNavRecordingSink() { g_SetDebugDrawSink(m_pPrevious); }
        // Kept apart from the lines, because the matrix is set even when no line follows; the
        // debug test relies on that difference.
        void     SetWorldMatrix(bCMatrix const & a_matWorld) override { m_arrMatrices.push_back(a_matWorld); }
        // Cones are accepted and dropped: the tests here look at lines and matrices, and the Ok
        // result lets the caller carry on.
        bEResult DrawCone(bCVector const &, TSF32, TSF32, bCVector const &, TSU32, bCMatrix const &, TSBool, TSBool,
                          TSBool) override
        {
            return bEResult_Ok;
        }
        bEResult DrawLineList(bTValArray<bCVector> const & a_arrPoints, TSU32 a_u32Colour, TSBool, TSBool) override
        {
            // The points are copied into a vector of the sink's own, since the array belongs to
            // the caller and need not outlive this call.
            std::vector<bCVector> arrPoints;
            for (TSI32 i = 0; i < a_arrPoints.GetCount(); ++i)
                arrPoints.push_back(a_arrPoints[i]);
            m_arrLines.push_back({a_u32Colour, arrPoints});
            return bEResult_Ok;
        }
        struct SLine
        {
            TSU32                 u32Colour;
            std::vector<bCVector> arrPoints;
        };
        std::vector<bCMatrix> m_arrMatrices;
        std::vector<SLine>    m_arrLines;

    private:
        // Not owned; it is held just to be installed again at the end.
        eIDebugDrawSink * m_pPrevious;
    };

    // The calls of the area scripts: "name self other param".
    std::vector<std::string> g_arrNavScriptCalls;

    // Common body of the two area scripts. The text is built from the unit's self and other
    // entity, with "-" for either when there is no unit, so a test compares whole calls such as
    // "OnEnterArea Walker Meadow 0".
    TSI32 NavAreaScript(char const * a_pcName, gCScriptProcessingUnit * a_pUnit, std::intptr_t a_iParam)
    {
        g_arrNavScriptCalls.push_back(
            std::string(a_pcName) + " " + CNavContactEntity::Name(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr) + " " +
            CNavContactEntity::Name(a_pUnit ? a_pUnit->GetOtherEntity() : nullptr) + " " + std::to_string(a_iParam));
        return 0;
    }
    // Each script needs a function of its own, because the unit does not tell the shared body
    // under which name it was called; the name is fixed here.
    std::intptr_t NavOnEnterArea(gCScriptProcessingUnit * a_pUnit, void *, void *, std::intptr_t a_iParam)
    {
        return NavAreaScript("OnEnterArea", a_pUnit, a_iParam);
    }
    std::intptr_t NavOnLeaveArea(gCScriptProcessingUnit * a_pUnit, void *, void *, std::intptr_t a_iParam)
    {
        return NavAreaScript("OnLeaveArea", a_pUnit, a_iParam);
    }

    // Builds one registry entry for a function of any signature. The cast to the registry's common
    // function type removes the compiler's check, so the function given must have the parameters
    // with which the engine calls a script of that name.
    template <typename F> gSScriptRegistryEntry NavScriptEntry(char const * a_pcName, F a_pfnFunction)
    {
        gSScriptRegistryEntry Result;
        Result.m_strName       = a_pcName;
        Result.m_strSourcePath = __FILE__;
        Result.m_pfnFunction   = reinterpret_cast<gFScriptRegistryFunction>(a_pfnFunction);
        return Result;
    }

    // Returns the complete stored form of an object. The component's class data stands at its very
    // end, which lets a test look at the last two bytes for the version.
    std::string NavBody(bCObjectBase & a_Object)
    {
        bCMemoryStream Stream;
        a_Object.Write(Stream);
        return g_NavContents(Stream);
    }

    // The identifier is written by its own stream operator, so the expected bytes follow that
    // format without repeating it here.
    std::string NavID(bCPropertyID const & a_ID)
    {
        bCMemoryStream Stream;
        Stream << a_ID;
        return g_NavContents(Stream);
    }

    // An entity reference in its stored form: none, or the identifier.
    std::string NavProxy(bCPropertyID const * a_pID)
    {
        // The u16 1 is the version and the byte after it says whether an identifier follows. An
        // empty reference thus takes 2 + 1 = 3 bytes, a number on which the smallest routine size
        // further down depends.
        return a_pID ? CNavBytes().U16(1).U8(1).Bytes(NavID(*a_pID)).Get() : CNavBytes().U16(1).U8(0).Get();
    }

    std::string NavString(char const * a_pcText)
    {
        // A u16 length and then the characters without a terminator: "Start" takes 2 + 5 = 7
        // bytes.
        return CNavBytes().U16(static_cast<TSU16>(std::string(a_pcText).size())).Bytes(a_pcText).Get();
    }

    // A stored pose is a position and a rotation of four floats, here 0, 0, 0, 1 for no rotation:
    // 7 floats of 4 bytes make 28 bytes. The tests tell poses apart by the x position alone.
    std::string NavPose(TSF32 a_fX)
    {
        return CNavBytes().Vec(a_fX, 0, 0).F32(0).F32(0).F32(0).F32(1).Get();
    }

    // The caller owns the reference that comes with the new entity and has to give it back through
    // NavDrop.
    eCDynamicEntity * NavEntity(char const * a_pcName, TSF32 a_fX = 0.0f)
    {
        eCDynamicEntity * const pEntity = new eCDynamicEntity;
        pEntity->Create();
        pEntity->SetName(bCString(a_pcName));
        pEntity->SetWorldMatrix(g_NavTranslation(a_fX, 0.0f, 0.0f));
        return pEntity;
    }

    // Destroy comes first, while the reference still keeps the object alive; after the release the
    // pointer must not be used again.
    void NavDrop(eCDynamicEntity * a_pEntity)
    {
        a_pEntity->Destroy();
        a_pEntity->ReleaseReference();
    }

    // Puts the bytes into a fresh stream and returns the component's own result, so a test sees
    // refusal as bEResult_False and can inspect the component afterwards.
    bEResult NavReadSave(gCNavigation_PS & a_Navigation, std::string const & a_strBytes)
    {
        bCMemoryStream Stream;
        g_NavFill(Stream, a_strBytes);
        return a_Navigation.ReadSaveGame(Stream);
    }
} // namespace

TEST(Navigation, TheClassItsPropertiesAndANewComponent)
{
    // The table below is compared by index, so it fixes the order of the properties as well as
    // their names. In its last column bit 1 stands for read-only and bit 2 for patchable: the
    // water entries with 2 are patchable and can be written, those with 0 are neither.
    bCPropertyObjectTypeBase const & Type = gCNavigation_PS::GetThisType();
    struct SProperty
    {
        char const * pcName;
        char const * pcCategory;
        TSU8         u8Attributes;
    };
    SProperty const arrProperties[] = {
        {"OnEnterWater", "Water", 2},
        {"OnLeaveWater", "Water", 2},
        {"OnWater", "Water", 2},
        {"StartPosition", "Intern", 1},
        {"CurrentRoutine", "Intern", 1},
        {"Routines", "Routine", 0},
        {"CurrentDestinationPointProxy", "Intern", 1},
        {"CurrentZoneEntityProxy", "Intern", 1},
        {"LastZoneEntityProxy", "Intern", 1},
        {"LastUseableNavigationPosition", "Intern", 1},
        {"LastUseableNavigationZoneProxy", "Intern", 1},
        {"LastUseableNavigationZoneIsPath", "Intern", 1},
        {"VisitedNavClusters", "Intern", 1},
        {"BackTrail", "Intern", 1},
        {"GuideWalkMode", "Intern", 1},
    };
    // An assertion rather than an expectation: the loop and the later accesses to the entries 5
    // and 14 index by these 15 positions.
    ASSERT_EQ(Type.GetPropertyTypeCount(), 15);
    for (TSI32 i = 0; i < 15; ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        EXPECT_STREQ(Property.GetPropertyName().GetText(), arrProperties[i].pcName);
        EXPECT_STREQ(Property.GetPropertyCategory().GetText(), arrProperties[i].pcCategory) << arrProperties[i].pcName;
        EXPECT_EQ(Property.GetPropertyType(), bEPropertyType_Category) << arrProperties[i].pcName;
        EXPECT_EQ(bool(Property.IsReadOnly()), (arrProperties[i].u8Attributes & 1) != 0) << arrProperties[i].pcName;
        EXPECT_EQ(bool(Property.IsPatchable()), (arrProperties[i].u8Attributes & 2) != 0) << arrProperties[i].pcName;
    }
    EXPECT_STREQ(Type.GetPropertyType(5).GetPropertyDescription().GetText(), "The routine points for this entity!");
    EXPECT_NE(std::string(Type.GetPropertyType(5).GetValueTypeName().GetText())
                  .find("bTObjArray<struct gCNavigation_PS::gSRoutine>"),
              std::string::npos);
    // Entry 14 is GuideWalkMode. Its enum entries come in a listed order that is not the order of
    // their values: Run stands first with 2, Sneak second with 0. Code that takes the entry index
    // for the value would read Run as 0.
    bCPropertyTypeBase const & WalkMode = Type.GetPropertyType(14);
    ASSERT_EQ(WalkMode.GetEnumCount(), 4);
    char const * const arrModes[]  = {"gEWalkMode_Run", "gEWalkMode_Sneak", "gEWalkMode_Walk", "gEWalkMode_Sprint"};
    TSI32 const        arrValues[] = {2, 0, 1, 3};
    for (TSI32 i = 0; i < 4; ++i)
    {
        ASSERT_NE(WalkMode.GetEnumEntry(i), nullptr);
        EXPECT_STREQ(WalkMode.GetEnumEntry(i)->m_strName.GetText(), arrModes[i]);
        EXPECT_EQ(WalkMode.GetEnumEntry(i)->m_iValue, arrValues[i]);
    }

    // The object is made by its class name, as a loader would do it, and comes with a reference
    // that the end of the test releases.
    bCObjectBase * const pObject = bCPropertyObjectTypeBase::QueryNewObject("gCNavigation_PS");
    ASSERT_NE(pObject, nullptr);
    gCNavigation_PS * const pNew = static_cast<gCNavigation_PS *>(pObject);
    EXPECT_EQ(pNew->GetPropertySetType(), 5);
    EXPECT_EQ(pNew->GetVersion(), 40);
    EXPECT_EQ(pNew->GetSaveGameRelevance(), eCEntityPropertySet::eEPSSaveGameRelevance_Data);
    EXPECT_FALSE(pNew->IsReferencedByTemplate());
    EXPECT_TRUE(pNew->IsEntityListener());
    EXPECT_TRUE(pNew->SupportsRenderDebugOutput());
    EXPECT_TRUE(pNew->IsClassProcessible());
    EXPECT_EQ(pNew->GetNativePropertyCount(), 1);
    // The box must stay invalid after the call: a navigation component has no extent of its own to
    // report.
    bCBox Box;
    pNew->GetBoundary(Box, TSTrue);
    EXPECT_FALSE(Box.IsValid());
    // A component made by name already has its one routine "Start" and index 0, so its current
    // routine is valid before anything was loaded.
    ASSERT_EQ(pNew->GetRoutines().GetCount(), 1);
    EXPECT_EQ(pNew->GetRoutine(), bCString("Start"));
    EXPECT_EQ(pNew->GetCurrentRoutine(), 0);
    EXPECT_EQ(pNew->GetGuideWalkMode().GetValue(), gEWalkMode_Run);
    // The run-time state of a new component.
    EXPECT_EQ(pNew->GetWishedMovementMode(), gECharMovementMode_Run);
    EXPECT_EQ(pNew->GetGotoStatus(), gEGotoStatus_GotoIdle);
    EXPECT_EQ(pNew->GetWantedNetIndex(), -1);
    EXPECT_EQ(pNew->GetLastNegZoneStake(), -1);
    EXPECT_TRUE(pNew->GetZoneEntryPending());
    EXPECT_TRUE(pNew->GetEnabled());
    EXPECT_EQ(pNew->GetCurrentAniDirection(), gEDirection_Forward);
    EXPECT_EQ(pNew->GetNextAniDirection(), gEDirection_Forward);
    EXPECT_FALSE(pNew->GetLastObstacleID().IsValid());
    // Its class data is the u16 40 alone at the end.
    std::string const strBody = NavBody(*pNew);
    EXPECT_EQ(strBody.substr(strBody.size() - 2), CNavBytes().U16(40).Get());
    pObject->ReleaseReference();
}

TEST(Navigation, RoutinesAnswerByIndexAndByTheFirstOfAName)
{
    // After the loop the list reads Start, Work, Party, Work with the indices 0 to 3. The two
    // entries named "Work" show which of them a lookup by name picks.
    CNavComponent Navigation;
    Navigation.PostInitializeProperties();
    for (char const * pcName : {"Work", "Party", "Work"})
    {
        gCNavigation_PS::gSRoutine Routine;
        Routine.m_strName = pcName;
        Navigation.AccessRoutines().Add(Routine);
    }
    // The search runs from the front and stops at index 1; the second "Work" at index 3 can be
    // reached by index but not by name.
    EXPECT_TRUE(Navigation.SetRoutine("Work"));
    EXPECT_EQ(Navigation.GetCurrentRoutine(), 1) << "the first of the shared name";
    EXPECT_FALSE(Navigation.SetRoutine("Sleep"));
    EXPECT_EQ(Navigation.GetCurrentRoutine(), 1) << "an unknown name changes nothing";

    // "StartRoutine" reads the current name and sets by name.
    bCPropertyConverterPtr Start = Navigation.GetNativePropertyAt(0);
    ASSERT_TRUE(Start);
    EXPECT_STREQ(Start->GetPropertyName().GetText(), "StartRoutine");
    bCString strCategory;
    Start->GetPropertyCategory(strCategory);
    EXPECT_EQ(strCategory, bCString("Routine"));
    bCString strText;
    ASSERT_TRUE(Start->GetValueAsString(strText));
    EXPECT_EQ(strText, bCString("Work"));
    EXPECT_TRUE(Start->SetValueFromString("Party"));
    EXPECT_EQ(Navigation.GetCurrentRoutine(), 2);
    EXPECT_FALSE(Start->SetValueFromString("Nowhere"));
    EXPECT_EQ(Navigation.GetCurrentRoutine(), 2);

    // An invalid index: no name, no points, setters refused.
    for (TSI32 iIndex : {-1, 4, 100})
    {
        // The index is written directly, past the check in SetRoutine, because stored data could
        // bring in such a value too. With four routines 4 is the first index past the end, -1 lies
        // below the start, and each reader has to check both sides.
        Navigation.AccessCurrentRoutine() = iIndex;
        EXPECT_TRUE(Navigation.GetRoutine().IsEmpty()) << iIndex;
        EXPECT_EQ(Navigation.GetCurrentWorkingPoint(), nullptr) << iIndex;
        EXPECT_FALSE(Navigation.SetCurrentWorkingPoint(nullptr)) << iIndex;
        EXPECT_FALSE(Navigation.SetCurrentRelaxingPoint(nullptr)) << iIndex;
        EXPECT_FALSE(Navigation.SetCurrentSleepingPoint(nullptr)) << iIndex;
        EXPECT_FALSE(Navigation.HasRoutinePointRoamOrPatrol()) << iIndex;
        // The converter still succeeds for an invalid index and answers with a marker text, so an
        // editor or a log has something to show.
        ASSERT_TRUE(Start->GetValueAsString(strText));
        EXPECT_EQ(strText, bCString("<invalid>")) << iIndex;
    }
}

TEST(Navigation, ARoutinePointCountsAsRoamOrPatrolThroughItsAnchor)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    eCDynamicEntity * const pAnchorEntity = NavEntity("Anchor");
    gCAnchor_PS * const     pAnchor       = new gCAnchor_PS;
    ASSERT_TRUE(pAnchorEntity->AddPropertySet(pAnchor));
    // The entity holds its own reference to an added property set, so the one from the creation is
    // given back at once. The pointer stays usable for as long as the entity keeps the set; the
    // same pattern returns in the tests below.
    pAnchor->ReleaseReference();
    eCDynamicEntity * const  pBench       = NavEntity("Bench");
    gCInteraction_PS * const pInteraction = new gCInteraction_PS;
    ASSERT_TRUE(pBench->AddPropertySet(pInteraction));
    pInteraction->ReleaseReference();
    eCDynamicEntity * const pPlain = NavEntity("Plain");

    gCNavigation_PS Navigation;
    Navigation.PostInitializeProperties();
    // A point without an interaction or an anchor can be set like any other and simply does not
    // count as roam or patrol.
    EXPECT_TRUE(Navigation.SetCurrentSleepingPoint(pPlain));
    EXPECT_TRUE(Navigation.SetCurrentWorkingPoint(pBench));
    EXPECT_EQ(Navigation.GetCurrentWorkingPoint(), pBench);
    EXPECT_EQ(Navigation.GetCurrentSleepingPoint(), pPlain);
    EXPECT_FALSE(Navigation.HasRoutinePointRoamOrPatrol()) << "the interaction has no anchor point";
    // The interaction finds its anchor point through the parent of its entity. The bench has no
    // anchor component of its own, so the link from the working point to the anchor type runs from
    // the bench to its interaction and on to the parent.
    ASSERT_TRUE(pAnchorEntity->AttachChild(pBench));
    ASSERT_EQ(pInteraction->GetAnchorPoint(), pAnchorEntity);
    struct SCase
    {
        gEAnchorType enuType;
        bool         bRoam;
    };
    // The type is changed on the anchor while the routine stays the same: the answer has to be
    // worked out from the anchor at each call and not be remembered when the point is set.
    for (SCase const & Case : {SCase{gEAnchorType_Local, false}, SCase{gEAnchorType_Roam, true},
                               SCase{gEAnchorType_Patrol, true}, SCase{gEAnchorType_Event, false}})
    {
        pAnchor->SetAnchorType(Case.enuType);
        EXPECT_EQ(bool(Navigation.HasRoutinePointRoamOrPatrol()), Case.bRoam) << Case.enuType;
    }
    // The relaxing point's own anchor counts as well.
    EXPECT_TRUE(Navigation.SetCurrentWorkingPoint(nullptr));
    EXPECT_FALSE(Navigation.HasRoutinePointRoamOrPatrol());
    pAnchor->SetAnchorType(gEAnchorType_Patrol);
    EXPECT_TRUE(Navigation.SetCurrentRelaxingPoint(pAnchorEntity));
    EXPECT_TRUE(Navigation.HasRoutinePointRoamOrPatrol());

    // The bench is taken off its parent before the entities are dropped one by one, so destroying
    // one of them does not touch another.
    pAnchorEntity->DetachChild(pBench);
    for (eCDynamicEntity * pEntity : {pBench, pPlain, pAnchorEntity})
        NavDrop(pEntity);
}

// The mark is separate from the status: setting the deadlock status raises it, setting any of the
// later statuses tried here leaves it up. SetKilledByDeadlock, Invalidate and GameReset take it
// down, Reset does not.
TEST(Navigation, StatusFifteenMarksTheDeadlockUntilItIsCleared)
{
    gCNavigation_PS Navigation;
    Navigation.SetGotoStatus(gEGotoStatus_GotoRunning);
    EXPECT_FALSE(Navigation.GetKilledByDeadlock());
    Navigation.SetGotoStatus(gEGotoStatus_GotoKilledByDeadlock);
    EXPECT_TRUE(Navigation.GetKilledByDeadlock());
    for (gEGotoStatus enuLater : {gEGotoStatus_GotoIdle, gEGotoStatus_GotoNoWay, gEGotoStatus_GotoRunning})
    {
        Navigation.SetGotoStatus(enuLater);
        EXPECT_TRUE(Navigation.GetKilledByDeadlock()) << enuLater;
    }
    // Reset leaves its own status, GotoReset, behind, whereas Invalidate below goes back to
    // GotoIdle; code that waits for one must not expect the other.
    Navigation.Reset(TSTrue, TSFalse, TSTrue);
    EXPECT_TRUE(Navigation.GetKilledByDeadlock()) << "a reset keeps it";
    EXPECT_EQ(Navigation.GetGotoStatus(), gEGotoStatus_GotoReset);
    Navigation.SetKilledByDeadlock(TSFalse);
    EXPECT_FALSE(Navigation.GetKilledByDeadlock());
    Navigation.SetGotoStatus(gEGotoStatus_GotoKilledByDeadlock);
    Navigation.Invalidate();
    EXPECT_FALSE(Navigation.GetKilledByDeadlock());
    EXPECT_EQ(Navigation.GetGotoStatus(), gEGotoStatus_GotoIdle);
    // The mark is raised again before each way of clearing it, since otherwise the previous one
    // would already have taken it down and the check would prove nothing.
    Navigation.SetGotoStatus(gEGotoStatus_GotoKilledByDeadlock);
    Navigation.GameReset();
    EXPECT_FALSE(Navigation.GetKilledByDeadlock());
    EXPECT_TRUE(Navigation.GetIsOnDestination()) << "a game reset stands the character on its destination";
}

TEST(Navigation, ResetInvalidateAndGameResetKeepWhatTheyShould)
{
    // Each of the fields set here differs from its value in a new component, so that every check
    // below shows whether a call touched the field or left it alone.
    gCNavigation_PS Navigation;
    bCMotion        Pose;
    Navigation.AccessDestination().Add(Pose);
    Navigation.AccessPassed().Add(bCVector(1, 2, 3));
    Navigation.SetLastNegZoneStake(4);
    Navigation.SetResetWanted(TSTrue);
    Navigation.SetEnabled(TSFalse);
    gCNavigation_PS::gSVisitedNavCluster Net;
    Net.m_iNetIndex = 3;
    Navigation.AccessVisitedNavClusters().Add(Net);
    // Setting a goal pose makes the goal pending. The simple movement time grows only in that
    // state: from 0 with a step of 0.5 it reaches 0.5.
    Navigation.SetGoalPose(Pose, TSFalse);
    Navigation.UpdateSimpleMovementTime(0.5f, TSFalse);
    EXPECT_FLOAT_EQ(Navigation.GetSimpleMovementTime(), 0.5f);
    EXPECT_FALSE(Navigation.GetGoalReached());

    // With all three arguments false the reset still clears the destinations, the negative zone
    // stake and the pending goal. The passed points go only when the first argument is true, as
    // the second call shows.
    Navigation.Reset(TSFalse, TSFalse, TSFalse);
    EXPECT_EQ(Navigation.GetDestination().GetCount(), 0);
    EXPECT_EQ(Navigation.GetPassed().GetCount(), 1) << "kept unless asked";
    EXPECT_EQ(Navigation.GetLastNegZoneStake(), -1);
    EXPECT_TRUE(Navigation.GetGoalReached()) << "the goal is no longer pending";
    // The same step of 0.5 now gives 0, not 1.0: without a pending goal the time is put back
    // instead of added to.
    Navigation.UpdateSimpleMovementTime(0.5f, TSFalse);
    EXPECT_FLOAT_EQ(Navigation.GetSimpleMovementTime(), 0.0f);
    Navigation.Reset(TSTrue, TSFalse, TSFalse);
    EXPECT_EQ(Navigation.GetPassed().GetCount(), 0);

    // GameReset keeps the wanted reset, the disabled state and the visited clusters; Invalidate is
    // the stronger call and returns all three to what a new component has.
    Navigation.GameReset();
    EXPECT_TRUE(Navigation.GetResetWanted()) << "a game reset leaves it";
    EXPECT_FALSE(Navigation.GetEnabled());
    EXPECT_EQ(Navigation.GetVisitedNavClusters().GetCount(), 1);
    Navigation.Invalidate();
    EXPECT_FALSE(Navigation.GetResetWanted());
    EXPECT_TRUE(Navigation.GetEnabled());
    EXPECT_EQ(Navigation.GetVisitedNavClusters().GetCount(), 0);
}

namespace
{
    // A component that writes the class data the test gives.
    class CNavWriter : public gCNavigation_PS
    {
    public:
        // The base class is left out on purpose: it would add its own version, and the stream must
        // hold exactly the given bytes after the properties.
        TSBool OnWrite(bCOStream & a_Stream) override
        {
            a_Stream.Write(m_strClassData.data(), static_cast<TSU32>(m_strClassData.size()));
            return TSTrue;
        }
        std::string m_strClassData;
    };
} // namespace

TEST(Navigation, ACopyKeepsTheSourcesPropertiesAndStartsUnbound)
{
    gCNavigation_PS Source;
    Source.PostInitializeProperties();
    Source.AccessStartPosition() = bCVector(1, 2, 3);
    gCNavigation_PS::gSVisitedNavCluster Net;
    Net.m_iNetIndex = 5;
    Source.AccessVisitedNavClusters().Add(Net);
    Source.SetGotoStatus(gEGotoStatus_GotoKilledByDeadlock);
    // The copy carries the properties, including the arrays with their elements, but begins with
    // the run-time state of a new component. The deadlock status set on the source would otherwise
    // make the copy count as killed.
    gCNavigation_PS const Copy(Source);
    EXPECT_EQ(Copy.GetStartPosition(), bCVector(1, 2, 3));
    ASSERT_EQ(Copy.GetVisitedNavClusters().GetCount(), 1);
    EXPECT_EQ(Copy.GetVisitedNavClusters()[0].m_iNetIndex, 5);
    ASSERT_EQ(Copy.GetRoutines().GetCount(), 1);
    EXPECT_EQ(Copy.GetRoutine(), bCString("Start"));
    EXPECT_EQ(Copy.GetGotoStatus(), gEGotoStatus_GotoIdle) << "run-time state is not copied";
    EXPECT_FALSE(Copy.GetKilledByDeadlock());
}

TEST(Navigation, AComponentReadWithoutRoutinesGetsStart)
{
    // A new component holds "Start" already: the written one and the one
    // read have none, so that the read must bring it back.
    CNavWriter Writer;
    Writer.m_strClassData = CNavBytes().U16(40).Get();
    // Both lists are emptied by hand; if either kept "Start", the last checks would pass without
    // OnPostRead having done anything.
    Writer.AccessRoutines().RemoveAll();
    gCNavigation_PS Navigation;
    Navigation.AccessRoutines().RemoveAll();
    bCMemoryStream Stream;
    g_NavFill(Stream, NavBody(Writer));
    ASSERT_EQ(Navigation.Read(Stream), bEDoNotOverwriteMethod_True);
    // The read itself leaves the list empty. The default routine is added in OnPostRead, so a
    // caller that reads a component has to run that step before it relies on a valid current
    // routine.
    EXPECT_EQ(Navigation.GetRoutines().GetCount(), 0);
    Navigation.OnPostRead();
    ASSERT_EQ(Navigation.GetRoutines().GetCount(), 1);
    EXPECT_EQ(Navigation.GetRoutines()[0].m_strName, bCString("Start"));
    EXPECT_EQ(Navigation.GetCurrentRoutine(), 0);
}

TEST(Navigation, AStoredTrailOrRoutineCountTheBytesCannotHoldIsRefusedAndReported)
{
    // A trail of three elements whose count is then raised past the bytes.
    gCNavigation_PS Writer;
    Writer.PostInitializeProperties();
    // The count 3 and the positions 1, 2 and 3 make the trail's header easy to find again among
    // the written bytes.
    for (TSF32 fX : {1.0f, 2.0f, 3.0f})
    {
        gCNavigation_PS::gSTrailElement Element;
        Element.m_Pose.AccessPosition() = bCVector(fX, 0, 0);
        Writer.AccessBackTrail().Add(Element);
    }
    std::string const strBody  = NavBody(Writer);
    // A stored array begins with a byte 1 and a u32 count, and each element with its own u16
    // version. Without the 28 bytes of the pose the search text is 1 + 4 + 2 = 7 bytes long, and
    // the count stands one byte after its start.
    std::string const strTrail = CNavBytes().U8(1).U32(3).U16(1).Bytes(NavPose(1)).Get();
    std::size_t const uAt      = strBody.find(strTrail.substr(0, strTrail.size() - 28));
    ASSERT_NE(uAt, std::string::npos);
    // The same layout for the routines: 7 bytes of header and then the 7 bytes of the name
    // "Start".
    std::string const strRoutine = CNavBytes().U8(1).U32(1).U16(1).Bytes(NavString("Start")).Get();
    std::size_t const uRoutineAt = strBody.find(strRoutine);
    ASSERT_NE(uRoutineAt, std::string::npos);
    {
        // The unchanged bytes are read first, so that a refusal further down can be laid to the
        // raised count and not to the way the body was written.
        gCNavigation_PS Copy;
        bCMemoryStream  Stream;
        g_NavFill(Stream, strBody);
        ASSERT_EQ(Copy.Read(Stream), bEDoNotOverwriteMethod_True);
        EXPECT_EQ(Copy.GetBackTrail().GetCount(), 3);
    }
    // Both counts are raised in turn, each to one value near the real one and two far above it.
    // The trail really has 3 elements and the routines 1, so 4 is too many in both cases.
    for (std::size_t uCount : {uAt + 1, uRoutineAt + 1})
        for (TSU32 u32Count : {4u, 2000u, 0x7FFFFFFFu})
        {
            std::string strBad = strBody;
            // Four bytes replace four bytes, so the length of the property and the place of
            // whatever follows do not change.
            strBad.replace(uCount, 4, CNavBytes().U32(u32Count).Get());
            // Made anew for each round, so a report from an earlier count cannot satisfy the check
            // of a later one.
            FaultCapture    Capture;
            gCNavigation_PS Copy;
            // Without the new component's own "Start": a refused list then
            // shows as empty.
            Copy.AccessRoutines().RemoveAll();
            bCMemoryStream Stream;
            g_NavFill(Stream, strBad);
            // The property's frame keeps the object's read in step; the value
            // is refused and reported.
            Copy.Read(Stream);
            // A count of 4 may pass the first comparison with the bytes that are left and be
            // noticed only when the elements have taken more than the property holds, hence the
            // two accepted reports.
            EXPECT_TRUE(Capture.Reported("a stored array counts") || Capture.Reported("took")) << u32Count;
            if (u32Count != 4u)
            {
                // Just the damaged array ends up empty; the other one arrives whole. With the
                // trail's count raised the result is 0 trail elements and 1 routine, with the
                // routines' count raised 3 and 0.
                EXPECT_EQ(Copy.GetBackTrail().GetCount(), uCount == uAt + 1 ? 0 : 3) << u32Count;
                EXPECT_EQ(Copy.GetRoutines().GetCount(), uCount == uAt + 1 ? 1 : 0) << u32Count;
                EXPECT_TRUE(Capture.Reported("a stored array counts")) << u32Count;
            }
        }
}

TEST(Navigation, OldClassDataRebuildsTheRoutinesFromItsOwnRetiredProperties)
{
    CGameSandbox Game; // entity references need the scene
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    bCPropertyID const Work0 = g_NavRandomID(), Work1 = g_NavRandomID(), Sleep1 = g_NavRandomID();
    bCPropertyID const Zone = g_NavRandomID();

    // Hands the component one value of a property that no longer exists, as the property reader
    // does when it meets an unknown name. It must be accepted and its bytes must be readable; what
    // it is used for shows only after OnRead.
    auto Retire = [](gCNavigation_PS & a_Navigation, char const * a_pcName, std::string const & a_strValue)
    {
        bCMemoryStream Value;
        g_NavFill(Value, a_strValue);
        EXPECT_TRUE(a_Navigation.HandleDeprecatedProperty(a_pcName, "", Value)) << a_pcName;
        EXPECT_FALSE(Value.IsFailed()) << a_pcName;
    };
    // The stored form of an identifier list: a byte 1, a u32 count and the bare identifiers,
    // without a version for each element.
    auto IDs = [](std::vector<bCPropertyID> const & a_arrIDs)
    {
        CNavBytes Bytes;
        Bytes.U8(1).U32(static_cast<TSU32>(a_arrIDs.size()));
        for (bCPropertyID const & ID : a_arrIDs)
            Bytes.Bytes(NavID(ID));
        return Bytes.Get();
    };

    struct SCase
    {
        TSU16       u16Version;
        std::string strClassData;
        bool        bRebuilt;
    };
    // Class data of version 36 holds four arrays after the version, in the order destination,
    // evade, next and passed. Their elements have no version of their own: 5 + 28, 5, 5 + 56 and 5
    // + 12 bytes make 116. The empty second array shows that a count of 0 still takes its five
    // bytes.
    std::string const strOldArrays = CNavBytes()
                                         .U8(1)
                                         .U32(1)
                                         .Bytes(NavPose(5))
                                         .U8(1)
                                         .U32(0)
                                         .U8(1)
                                         .U32(2)
                                         .Bytes(NavPose(6))
                                         .Bytes(NavPose(7))
                                         .U8(1)
                                         .U32(1)
                                         .Vec(8, 9, 10)
                                         .Get();
    // The versions 36 and 37 rebuild the routines from the retired values, and only 36 also brings
    // the arrays. The versions 38 and 1 stand for those on either side that must ignore the
    // retired values and read nothing after the version.
    SCase const arrCases[] = {{36, CNavBytes().U16(36).Bytes(strOldArrays).Get(), true},
                              {37, CNavBytes().U16(37).Get(), true},
                              {38, CNavBytes().U16(38).Get(), false},
                              {1, CNavBytes().U16(1).Get(), false}};
    for (SCase const & Case : arrCases)
    {
        gCNavigation_PS Navigation;
        Navigation.PostInitializeProperties();
        // An earlier object's retired names must not reach this one.
        Retire(Navigation, "RoutineNames", CNavBytes().U8(1).U32(1).Bytes(NavString("Stale")).Get());
        bCMemoryStream Empty;
        // There is nothing to load from the empty stream; the call marks the start of another
        // object. Retired values handed over before it are dropped, those after it count for the
        // coming OnRead.
        Navigation.Read(Empty);
        Retire(
            Navigation, "RoutineNames",
            CNavBytes().U8(1).U32(3).Bytes(NavString("Day")).Bytes(NavString("Night")).Bytes(NavString("Feast")).Get());
        // The old form stored the points of routine 0 as single values and all the points as lists
        // beside them, so the rebuild has two sources to merge.
        Retire(Navigation, "WorkingPoint", NavID(Work0));
        Retire(Navigation, "WorkingPoints", IDs({Work0, Work1}));
        // The list starts with an empty identifier and no single sleeping point is given, so
        // routine 0 must end without one while routines 1 and 2 take theirs from the list.
        Retire(Navigation, "SleepingPoints", IDs({bCPropertyID(), Sleep1, Sleep1}));
        // The old form named the current routine instead of numbering it. The index can be found
        // only once all the names are known, so the work has to wait for OnRead whatever order the
        // properties come in.
        Retire(Navigation, "Routine", NavString("Night"));
        Retire(Navigation, "LastUseableNavigationZoneID", NavID(Zone));
        bCMemoryStream Stream;
        g_NavFill(Stream, Case.strClassData);
        ASSERT_TRUE(Navigation.OnRead(Stream)) << Case.u16Version;
        // The whole record has to be consumed: bytes left over would mean that the wrong layout
        // was chosen for this version.
        EXPECT_EQ(Stream.GetRemainingSize(), 0) << Case.u16Version;
        if (!Case.bRebuilt)
        {
            // The retired values were taken in without complaint but not applied, so the component
            // still has the single routine it began with.
            ASSERT_EQ(Navigation.GetRoutines().GetCount(), 1) << Case.u16Version;
            EXPECT_EQ(Navigation.GetRoutines()[0].m_strName, bCString("Start")) << Case.u16Version;
            continue;
        }
        auto const & arrRoutines = Navigation.GetRoutines();
        ASSERT_EQ(arrRoutines.GetCount(), 3) << Case.u16Version;
        EXPECT_EQ(arrRoutines[0].m_strName, bCString("Day"));
        EXPECT_EQ(arrRoutines[2].m_strName, bCString("Feast"));
        // Routine 0 takes the single working point, routine 1 element 1 of
        // the list; routine 2 lies beyond the working list.
        EXPECT_EQ(arrRoutines[0].m_WorkingPoint.GetEntityID(), Work0);
        EXPECT_EQ(arrRoutines[1].m_WorkingPoint.GetEntityID(), Work1);
        EXPECT_FALSE(arrRoutines[2].m_WorkingPoint.IsEntityIDValid());
        EXPECT_FALSE(arrRoutines[0].m_SleepingPoint.IsEntityIDValid()) << "no single sleeping point was stored";
        EXPECT_EQ(arrRoutines[1].m_SleepingPoint.GetEntityID(), Sleep1);
        EXPECT_EQ(arrRoutines[2].m_SleepingPoint.GetEntityID(), Sleep1);
        EXPECT_FALSE(arrRoutines[1].m_RelaxingPoint.IsEntityIDValid());
        EXPECT_EQ(Navigation.GetCurrentRoutine(), 1) << "the index of \"Night\"";
        EXPECT_EQ(Navigation.GetLastUseableNavigationZoneProxy().GetEntityID(), Zone);
        // The values 5 to 10 differ from array to array, so two arrays read in the wrong order
        // would show here.
        if (Case.u16Version == 36)
        {
            ASSERT_EQ(Navigation.GetDestination().GetCount(), 1);
            EXPECT_EQ(Navigation.GetDestination()[0].GetPosition(), bCVector(5, 0, 0));
            EXPECT_EQ(Navigation.GetEvade().GetCount(), 0);
            ASSERT_EQ(Navigation.GetNext().GetCount(), 2);
            EXPECT_EQ(Navigation.GetNext()[1].GetPosition(), bCVector(7, 0, 0));
            ASSERT_EQ(Navigation.GetPassed().GetCount(), 1);
            EXPECT_EQ(Navigation.GetPassed()[0], bCVector(8, 9, 10));
        }
    }

    // A record of version 37 without retired names has no routines (Start
    // comes after the read) and an unknown routine name gives index 0.
    gCNavigation_PS Plain;
    bCMemoryStream  Empty;
    // A new component starts with "Start" in its list, yet the list is empty at the end: the
    // rebuild replaces the routines by the retired names, and here there are none.
    Plain.Read(Empty);
    Retire(Plain, "Routine", NavString("Gone"));
    bCMemoryStream Stream;
    g_NavFill(Stream, CNavBytes().U16(37).Get());
    ASSERT_TRUE(Plain.OnRead(Stream));
    EXPECT_EQ(Plain.GetRoutines().GetCount(), 0);
    EXPECT_EQ(Plain.GetCurrentRoutine(), 0);
    gCNavigation_PS Other;
    bCMemoryStream  Unknown;
    // Only known retired names are claimed. For any other the answer is false, which leaves the
    // value to the caller.
    EXPECT_FALSE(Other.HandleDeprecatedProperty("ZoneEntityID", "", Unknown));

    // Old arrays whose counts the bytes cannot hold fail the read.
    for (std::string const & strBad :
         {CNavBytes().U16(36).U8(1).U32(1000).Get(), CNavBytes().U16(36).U8(1).U32(0).U8(1).U32(0xFFFFFFFF).Get(),
          CNavBytes().U16(36).U8(1).U32(0).U8(1).U32(0).U8(1).U32(0).Get(), std::string()})
    {
        // In turn: a first array of 1,000 poses without any bytes behind it, a second array with
        // the largest possible count, a record that ends before its fourth array, and a stream
        // without even a version. OnRead must answer false and leave the stream failed in each
        // case.
        gCNavigation_PS Navigation;
        bCMemoryStream  Bad;
        g_NavFill(Bad, strBad);
        EXPECT_FALSE(Navigation.OnRead(Bad));
        EXPECT_TRUE(Bad.IsFailed());
    }
}

namespace
{
    // The fields of a save block after the version, as the test fills them.
    struct SNavSave
    {
        bCPropertyID Work;
        bCPropertyID Zone;
        bCPropertyID Last;
        bCPropertyID Point;

        // This part is the same in all three versions apart from the version number. It holds the
        // start position, current routine 1, two routines, the references to the destination
        // point, the current and the last zone, the last useable position with its zone, and two
        // flag bytes that are both set.
        std::string Head(TSU16 a_u16Version) const
        {
            return CNavBytes()
                .U16(a_u16Version)
                .Vec(10, 20, 30)
                .U32(1)
                .U8(1)
                .U32(2)
                .U16(1)
                .Bytes(NavString("Start"))
                .Bytes(NavProxy(nullptr))
                .Bytes(NavProxy(nullptr))
                .Bytes(NavProxy(nullptr))
                .U16(1)
                .Bytes(NavString("Work"))
                .Bytes(NavProxy(&Work))
                .Bytes(NavProxy(nullptr))
                .Bytes(NavProxy(nullptr))
                .Bytes(NavProxy(&Point))
                .Bytes(NavProxy(&Zone))
                .Bytes(NavProxy(&Last))
                .Vec(1, 2, 3)
                .Bytes(NavProxy(&Zone))
                .U8(1)
                .U8(1)
                .Get();
        }
        // One visited cluster is a u16 version, the net index 7 and a position: 2 + 4 + 12 = 18
        // bytes for each element.
        static std::string Clusters() { return CNavBytes().U8(1).U32(1).U16(1).U32(7).Vec(4, 5, 6).Get(); }
        // A trail element is a u16 version, a pose, a u32 movement mode and a flag byte: 2 + 28 +
        // 4 + 1 = 35 bytes. The mode 6 is read back as Jump.
        static std::string Trail() { return CNavBytes().U8(1).U32(1).U16(1).Bytes(NavPose(9)).U32(6).U8(1).Get(); }
        // Version 38 stored bare poses of 28 bytes without version, mode or flag; the reader has
        // to fill in None and false for them.
        static std::string OldTrail() { return CNavBytes().U8(1).U32(2).Bytes(NavPose(11)).Bytes(NavPose(12)).Get(); }
    };
} // namespace

TEST(Navigation, SaveBlocksOfVersions38To40ReadAndTheNewestIsWrittenBack)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    SNavSave Save{g_NavRandomID(), g_NavRandomID(), g_NavRandomID(), g_NavRandomID()};
    struct SCase
    {
        TSU16       u16Version;
        std::string strTail;
        TSI32       iClusters;
        TSF32       fFirstTrailX;
        TSI32       iTrail;
    };
    // What follows the head depends on the version: 38 has the old trail, 39 the trail with
    // versioned elements, and 40 puts the visited clusters in front of that.
    SCase const arrCases[] = {
        {38, SNavSave::OldTrail(), 0, 11.0f, 2},
        {39, SNavSave::Trail(), 0, 9.0f, 1},
        {40, SNavSave::Clusters() + SNavSave::Trail(), 1, 9.0f, 1},
    };
    for (SCase const & Case : arrCases)
    {
        gCNavigation_PS                      Navigation;
        gCNavigation_PS::gSVisitedNavCluster Stale;
        // The versions 38 and 39 say nothing about clusters, so the stale entry shows whether the
        // read clears the list in that case. Without the clearing, a load into a used component
        // would keep clusters from before.
        Navigation.AccessVisitedNavClusters().Add(Stale);
        ASSERT_EQ(NavReadSave(Navigation, Save.Head(Case.u16Version) + Case.strTail), bEResult_Ok) << Case.u16Version;
        EXPECT_TRUE(Navigation.GetRestoredFromSaveGame());
        EXPECT_EQ(Navigation.GetStartPosition(), bCVector(10, 20, 30));
        EXPECT_EQ(Navigation.GetCurrentRoutine(), 1);
        ASSERT_EQ(Navigation.GetRoutines().GetCount(), 2);
        EXPECT_EQ(Navigation.GetRoutine(), bCString("Work"));
        EXPECT_EQ(Navigation.GetRoutines()[1].m_WorkingPoint.GetEntityID(), Save.Work);
        EXPECT_EQ(Navigation.GetCurrentDestinationPointProxy().GetEntityID(), Save.Point);
        EXPECT_EQ(Navigation.GetCurrentZoneEntityProxy().GetEntityID(), Save.Zone);
        EXPECT_EQ(Navigation.GetLastZoneEntityProxy().GetEntityID(), Save.Last);
        EXPECT_EQ(Navigation.GetLastUseableNavigationPosition(), bCVector(1, 2, 3));
        // Fetched through an out parameter with a success flag, so a missing zone can be told
        // apart from an empty identifier.
        bCPropertyID Useable;
        EXPECT_TRUE(Navigation.GetLastUseableNavZoneID(Useable));
        EXPECT_EQ(Useable, Save.Zone);
        EXPECT_TRUE(Navigation.GetHasWaterContact());
        ASSERT_EQ(Navigation.GetVisitedNavClusters().GetCount(), Case.iClusters) << Case.u16Version;
        if (Case.iClusters)
        {
            EXPECT_EQ(Navigation.GetVisitedNavClusters()[0].m_iNetIndex, 7);
            EXPECT_EQ(Navigation.GetVisitedNavClusters()[0].m_vecPosition, bCVector(4, 5, 6));
        }
        auto const & arrTrail = Navigation.GetBackTrail();
        ASSERT_EQ(arrTrail.GetCount(), Case.iTrail) << Case.u16Version;
        EXPECT_EQ(arrTrail[0].m_Pose.GetPosition(), bCVector(Case.fFirstTrailX, 0, 0));
        EXPECT_EQ(arrTrail[0].m_enuMovementMode,
                  Case.u16Version == 38 ? gECharMovementMode_None : gECharMovementMode_Jump);
        EXPECT_EQ(bool(arrTrail[0].m_bFlag), Case.u16Version != 38);

        // Written back, the block is the version-40 form of what was read.
        bCMemoryStream Out;
        // Writing always uses the newest layout, whatever version was read. Comparing all the
        // bytes checks the order and width of every field and not just the values that have an
        // accessor.
        ASSERT_EQ(Navigation.WriteSaveGame(Out), bEResult_Ok);
        // A block that had no clusters is written with an empty array of five bytes, since version
        // 40 has to have the array in any case.
        std::string strExpected =
            Save.Head(40) + (Case.iClusters ? SNavSave::Clusters() : CNavBytes().U8(1).U32(0).Get());
        if (Case.u16Version == 38)
            strExpected += CNavBytes()
                               .U8(1)
                               .U32(2)
                               .U16(1)
                               .Bytes(NavPose(11))
                               .U32(0)
                               .U8(0)
                               .U16(1)
                               .Bytes(NavPose(12))
                               .U32(0)
                               .U8(0)
                               .Get();
        else
            strExpected += SNavSave::Trail();
        EXPECT_EQ(g_NavContents(Out), strExpected) << Case.u16Version;
    }
}

TEST(Navigation, ASaveBlockThatIsCutShortOrCountsTooMuchFails)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    SNavSave          Save{g_NavRandomID(), g_NavRandomID(), g_NavRandomID(), g_NavRandomID()};
    std::string const strWhole = Save.Head(40) + SNavSave::Clusters() + SNavSave::Trail();
    // The cuts fall at different places: no version at all, half of it, inside the start position,
    // one byte before the end of routine 0, and the trail's last flag byte. The first routine
    // starts at 2 + 12 + 4 + 5 = 23 and takes 18 bytes, so it ends at 41 and a cut at 40 splits
    // its last reference.
    for (std::size_t uCut : {std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(40), strWhole.size() - 1})
    {
        // A capture for each cut, so that every one of them has to raise a report of its own.
        FaultCapture    Capture;
        gCNavigation_PS Navigation;
        EXPECT_EQ(NavReadSave(Navigation, strWhole.substr(0, uCut)), bEResult_False) << uCut;
        EXPECT_TRUE(Capture.Reported("is cut short or corrupt")) << uCut;
    }
    FaultCapture Capture;
    // Routine counts: above the bytes left, above the cap.
    std::string const strStart = CNavBytes().U16(40).Vec(0, 0, 0).U32(0).Get();
    for (TSU32 u32Count : {2u, 1025u, 0xFFFFFFFFu})
    {
        gCNavigation_PS Navigation;
        std::string     strBytes = strStart + CNavBytes().U8(1).U32(u32Count).Get();
        // Enough bytes for 1,025 of the least routines, so the cap decides.
        strBytes += std::string(u32Count == 1025u ? 1025 * 13 : 13, '\0');
        EXPECT_EQ(NavReadSave(Navigation, strBytes), bEResult_False) << u32Count;
        EXPECT_TRUE(Capture.Reported("a stored array counts")) << u32Count;
    }
    // Cluster and trail counts above the bytes left or the cap.
    std::string const strBeforeNets = Save.Head(40);
    {
        gCNavigation_PS Navigation;
        // 4,097 clusters of 18 bytes are really there, followed by an empty trail, so a lack of
        // bytes cannot be the ground for the refusal; the count itself is too high.
        std::string     strBytes = strBeforeNets + CNavBytes().U8(1).U32(4097).Get() + std::string(4097 * 18, '\0');
        EXPECT_EQ(NavReadSave(Navigation, strBytes + CNavBytes().U8(1).U32(0).Get()), bEResult_False);
    }
    {
        gCNavigation_PS Navigation;
        // Three trail elements need 105 bytes and 104 are given: one missing byte is enough to
        // fail the whole block.
        EXPECT_EQ(NavReadSave(Navigation, strBeforeNets + CNavBytes().U8(1).U32(0).Get() +
                                              CNavBytes().U8(1).U32(3).Get() + std::string(3 * 35 - 1, '\0')),
                  bEResult_False);
    }
    {
        gCNavigation_PS Navigation;
        // The old trail stands right after the head, counts two poses and brings just one.
        EXPECT_EQ(NavReadSave(Navigation, Save.Head(38) + CNavBytes().U8(1).U32(2).Bytes(NavPose(1)).Get()),
                  bEResult_False)
            << "an old trail cut short";
    }
    // A trail of 601 elements keeps its newest 600.
    CNavBytes Trail;
    // A trail that is too long is treated differently from a count that is too high: it is read in
    // full and shortened from the front. The x positions run from 0 to 600, so after the oldest
    // element is dropped the list begins with 1 and ends with 600.
    Trail.U8(1).U32(601);
    for (TSI32 i = 0; i < 601; ++i)
        Trail.U16(1).Bytes(NavPose(static_cast<TSF32>(i))).U32(0).U8(0);
    gCNavigation_PS Navigation;
    ASSERT_EQ(NavReadSave(Navigation, strBeforeNets + CNavBytes().U8(1).U32(0).Get() + Trail.Get()), bEResult_Ok);
    ASSERT_EQ(Navigation.GetBackTrail().GetCount(), 600);
    EXPECT_EQ(Navigation.GetBackTrail()[0].m_Pose.GetPosition(), bCVector(1, 0, 0));
    EXPECT_EQ(Navigation.GetBackTrail()[599].m_Pose.GetPosition(), bCVector(600, 0, 0));
}

TEST(Navigation, TheFirstRangeEntryAfterALoadKeepsThePlaceAndTheNextTeleports)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    eCDynamicEntity * const pEntity     = NavEntity("Walker", 250.0f);
    // The recording component is used because the teleports are the only sign that tells the first
    // entry after a load from later ones.
    CNavComponent * const   pNavigation = new CNavComponent;
    ASSERT_TRUE(pEntity->AddPropertySet(pNavigation));
    pNavigation->ReleaseReference();
    // Adding the set to a live entity registers the component with the admin and takes the
    // entity's place as the last useable position, here x = 250.
    ASSERT_EQ(pAdmin->GetNavigationPSList().GetCount(), 1);
    EXPECT_EQ(pNavigation->GetLastUseableNavigationPosition(), bCVector(250, 0, 0));

    SNavSave Save{g_NavRandomID(), g_NavRandomID(), g_NavRandomID(), g_NavRandomID()};
    // The load sets a mark that the next entry into the range uses up. Without it the entry would
    // teleport the character and the restored place would be lost.
    ASSERT_EQ(NavReadSave(*pNavigation, Save.Head(40) + SNavSave::Clusters() + SNavSave::Trail()), bEResult_Ok);
    pNavigation->OnEnterProcessingRange();
    EXPECT_TRUE(pNavigation->m_arrTeleports.empty()) << "the save game's place is kept";
    EXPECT_TRUE(pNavigation->GetIsInProcessingRange());
    EXPECT_TRUE(pNavigation->GetIsFloorDetectionFailed());
    ASSERT_EQ(pAdmin->GetNavigationPSInROIList().GetCount(), 1);
    // Entering twice without leaving must neither list the component a second time nor teleport;
    // the single teleport counted after the exit confirms the latter.
    pNavigation->OnEnterProcessingRange();
    EXPECT_EQ(pAdmin->GetNavigationPSInROIList().GetCount(), 1);
    pNavigation->OnExitProcessingRange();
    EXPECT_EQ(pNavigation->m_arrTeleports, std::vector<TSI32>{-1}) << "leaving teleports";
    EXPECT_EQ(pAdmin->GetNavigationPSInROIList().GetCount(), 0);
    pNavigation->OnEnterProcessingRange();
    EXPECT_EQ(pNavigation->m_arrTeleports, (std::vector<TSI32>{-1, -1})) << "the next entry teleports";

    // The processor is attached in range only.
    pNavigation->EnterProcessingRange();
    EXPECT_TRUE(pNavigation->IsProcessorAttached());
    pNavigation->ExitProcessingRange();
    EXPECT_FALSE(pNavigation->IsProcessorAttached());
    EXPECT_EQ(pAdmin->GetNavigationPSInROIList().GetCount(), 0);

    // A template's component registers nowhere.
    eCTemplateEntity * const pTemplate = eCTemplateEntity::CreateNewEntity();
    ASSERT_NE(pTemplate, nullptr);
    // The count of the admin's list must stay at 1. A template is a pattern for entities and not a
    // character in the scene, so its component must not be updated with the others.
    gCNavigation_PS * const pOnTemplate = new gCNavigation_PS;
    ASSERT_TRUE(pTemplate->AddPropertySet(pOnTemplate));
    pOnTemplate->ReleaseReference();
    EXPECT_EQ(pAdmin->GetNavigationPSList().GetCount(), 1);
    pTemplate->ReleaseReference();

    // The component is put in range again so that it stands on both of the admin's lists when it
    // is removed. The extra reference keeps it alive past the removal, in which the entity gives
    // up its own.
    pNavigation->OnEnterProcessingRange();
    pNavigation->AddReference();
    ASSERT_TRUE(pEntity->RemovePropertySet(pNavigation));
    EXPECT_EQ(pAdmin->GetNavigationPSList().GetCount(), 0);
    EXPECT_EQ(pAdmin->GetNavigationPSInROIList().GetCount(), 0);
    pNavigation->ReleaseReference();
    NavDrop(pEntity);
}

// On leaving, the component asks the movement whether it reached its latest goal and keeps that
// answer. A goal not yet reached stays pending, and the movement is told to stop exactly once in
// both rounds.
TEST(Navigation, LeavingTheRangeInAGameStopsTheMovementAndKeepsTheGoalPending)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    Game.App().SetMode(gCTestGameApp::EMode::Game);
    for (bool bReached : {false, true})
    {
        eCDynamicEntity * const    pEntity   = NavEntity("Walker");
        CRecordingMovement * const pMovement = new CRecordingMovement;
        // The movement is added before the navigation component, so it is already there when the
        // range events look for it.
        ASSERT_TRUE(pEntity->AddPropertySet(pMovement));
        pMovement->ReleaseReference();
        pMovement->m_bGoalReachedLatest   = bReached;
        CNavComponent * const pNavigation = new CNavComponent;
        ASSERT_TRUE(pEntity->AddPropertySet(pNavigation));
        pNavigation->ReleaseReference();
        pNavigation->OnEnterProcessingRange();
        pNavigation->OnExitProcessingRange();
        EXPECT_EQ(bool(pNavigation->GetGoalReached()), bReached);
        EXPECT_EQ(pMovement->Commands("StopMovement").size(), 1u);
        EXPECT_FALSE(pNavigation->GetIsInProcessingRange());
        NavDrop(pEntity);
    }
}

namespace
{
    // Gives each test a running game, a character with movement, collision circle and navigation,
    // and two areas with a zone each. The area and the zone of the same index belong together.
    class NavigationZoneChange : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The list of script calls is global and would otherwise still hold the calls of the
            // test before.
            g_arrNavScriptCalls.clear();
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            gCScriptAdmin * const pAdmin = gCScriptAdmin::GetInstance();
            ASSERT_NE(pAdmin, nullptr);
            m_Own.m_arrScripts.Add(NavScriptEntry("OnEnterArea", &NavOnEnterArea));
            m_Own.m_arrScripts.Add(NavScriptEntry("OnLeaveArea", &NavOnLeaveArea));
            // Registering creates script records in m_OwnDLL from the entries in m_Own. Both have
            // to live until TearDown has taken the records out again, which is why they are
            // members.
            ASSERT_TRUE(pAdmin->RegisterScriptDLL(m_OwnDLL, m_Own));

            m_pCharacter = new CNavContactEntity;
            m_pCharacter->Create();
            m_pCharacter->SetName(bCString("Walker"));
            m_pMovement = new CRecordingMovement;
            ASSERT_TRUE(m_pCharacter->AddPropertySet(m_pMovement));
            m_pMovement->ReleaseReference();
            m_pCircle = new gCDynamicCollisionCircle_PS;
            ASSERT_TRUE(m_pCharacter->AddPropertySet(m_pCircle));
            m_pCircle->ReleaseReference();
            m_pNavigation = new gCNavigation_PS;
            ASSERT_TRUE(m_pCharacter->AddPropertySet(m_pNavigation));
            m_pNavigation->ReleaseReference();
            for (char const * pcName : {"Meadow", "Square"})
            {
                CNavContactEntity * const pArea = new CNavContactEntity;
                pArea->Create();
                pArea->SetName(bCString(pcName));
                gCNavZone_PS * const pZone = new gCNavZone_PS;
                ASSERT_TRUE(pArea->AddPropertySet(pZone));
                pZone->ReleaseReference();
                m_arrAreas.push_back(pArea);
                m_arrZones.push_back(pZone);
            }
        }
        void TearDown() override
        {
            // The entities go first, while the game and the scripts still exist, because
            // destroying a character inside a zone may still call on either.
            for (CNavContactEntity * pArea : m_arrAreas)
                NavDrop(pArea);
            NavDrop(m_pCharacter);
            for (TSI32 i = 0; i < m_OwnDLL.m_arrScripts.GetCount(); ++i)
            {
                eSScriptBase * pRecord   = m_OwnDLL.m_arrScripts[i];
                // The record is cut off from the function and the module before it leaves the
                // global map, so nothing found through it can lead back into this fixture. The
                // game is stopped last.
                pRecord->m_pfnFunction   = nullptr;
                pRecord->m_pScriptModule = nullptr;
                eCScriptFunctionMap::GetInstance().UnRegisterScript(pRecord);
            }
            m_OwnDLL.m_arrScripts.RemoveAll();
            m_Own.Destroy();
            m_Game.Stop();
        }
        // The way the per-frame zone update moves a character on.
        void MoveTo(eCEntity * a_pArea)
        {
            // The last zone has to be taken before the current one is overwritten. With both set
            // in this order a move within the same zone leaves them equal, and a real move leaves
            // the pair from which leaving and entering follow.
            m_pNavigation->AccessLastZoneEntityProxy() = m_pNavigation->GetCurrentZoneEntityProxy();
            m_pNavigation->SetCurrentZoneEntityProxy(eCEntityProxy(a_pArea));
        }

        CGameSandbox                     m_Game;
        gSScriptRegistry                 m_Own{};
        gSScriptDLL                      m_OwnDLL;
        CNavContactEntity *              m_pCharacter  = nullptr;
        CRecordingMovement *             m_pMovement   = nullptr;
        gCDynamicCollisionCircle_PS *    m_pCircle     = nullptr;
        gCNavigation_PS *                m_pNavigation = nullptr;
        std::vector<CNavContactEntity *> m_arrAreas;
        std::vector<gCNavZone_PS *>      m_arrZones;
    };
} // namespace

TEST_F(NavigationZoneChange, InTheGameTheCircleMovesAndContactsAndScriptsAreTold)
{
    m_Game.App().SetMode(gCTestGameApp::EMode::Game);
    // Only the side whose entity asks for contacts is told.
    m_arrAreas[0]->GetEntityFlags().Set(0x20000, TSTrue);
    m_pCharacter->GetEntityFlags().Set(0x20000, TSTrue);
    m_arrAreas[1]->GetEntityFlags().Set(0x20000, TSFalse);

    MoveTo(m_arrAreas[0]);
    // The circle is listed at the zone that the character stands in. The zone holds the circle,
    // and through the circle the navigation and the movement can be reached.
    ASSERT_EQ(m_arrZones[0]->GetDCCPSs().GetCount(), 1);
    EXPECT_EQ(m_arrZones[0]->GetDCCPSs()[0], m_pCircle);
    EXPECT_EQ(m_pCircle->GetNavigation(), m_pNavigation);
    EXPECT_EQ(m_pCircle->GetCharacterMovement(), m_pMovement);
    // The two sides see different collision types: the area gets 5 for the character, the
    // character gets 8 for the zone. There was no zone before, so there is neither an untouch nor
    // a leave call.
    EXPECT_EQ(m_arrAreas[0]->m_arrContacts, std::vector<std::string>{"touch Walker 5"});
    EXPECT_EQ(m_pCharacter->m_arrContacts, std::vector<std::string>{"touch Meadow 8"});
    EXPECT_EQ(g_arrNavScriptCalls, std::vector<std::string>{"OnEnterArea Walker Meadow 0"});

    // The same zone again sends nothing.
    MoveTo(m_arrAreas[0]);
    EXPECT_EQ(m_arrAreas[0]->m_arrContacts.size(), 1u);
    EXPECT_EQ(g_arrNavScriptCalls.size(), 1u);

    // The old zone is left completely before the new one is entered, both for the contacts and for
    // the scripts. A script that tracks the current area by enter and leave depends on this order.
    MoveTo(m_arrAreas[1]);
    EXPECT_EQ(m_arrZones[0]->GetDCCPSs().GetCount(), 0);
    EXPECT_EQ(m_arrZones[1]->GetDCCPSs().GetCount(), 1);
    EXPECT_EQ(m_arrAreas[0]->m_arrContacts, (std::vector<std::string>{"touch Walker 5", "untouch Walker 5"}));
    EXPECT_TRUE(m_arrAreas[1]->m_arrContacts.empty()) << "its entity asks for no contacts";
    EXPECT_EQ(m_pCharacter->m_arrContacts,
              (std::vector<std::string>{"touch Meadow 8", "untouch Meadow 8", "touch Square 8"}));
    EXPECT_EQ(g_arrNavScriptCalls,
              (std::vector<std::string>{"OnEnterArea Walker Meadow 0", "OnLeaveArea Walker Meadow 0",
                                        "OnEnterArea Walker Square 0"}));

    // A path is told apart from a zone on the character's side (10).
    CNavContactEntity * const pTrail = new CNavContactEntity;
    pTrail->Create();
    pTrail->SetName(bCString("Trail"));
    gCNavPath_PS * const pPath = new gCNavPath_PS;
    ASSERT_TRUE(pTrail->AddPropertySet(pPath));
    pPath->ReleaseReference();
    // Added to the list so that TearDown destroys it with the others. It has no partner in
    // m_arrZones, since it carries a path component instead of a zone.
    m_arrAreas.push_back(pTrail);
    pTrail->GetEntityFlags().Set(0x20000, TSTrue);
    m_pCharacter->m_arrContacts.clear();
    MoveTo(pTrail);
    EXPECT_EQ(m_arrZones[1]->GetDCCPSs().GetCount(), 0);
    // A path keeps its own list of circles. Moving between a zone and a path has to take the
    // circle off one kind of list and put it on the other, which the move back checks in the other
    // direction.
    ASSERT_EQ(pPath->GetDCCPSs().GetCount(), 1);
    EXPECT_EQ(pTrail->m_arrContacts, std::vector<std::string>{"touch Walker 5"});
    EXPECT_EQ(m_pCharacter->m_arrContacts, (std::vector<std::string>{"untouch Square 8", "touch Trail 10"}));
    MoveTo(m_arrAreas[1]);
    EXPECT_EQ(pPath->GetDCCPSs().GetCount(), 0);
    EXPECT_EQ(m_pCharacter->m_arrContacts.back(), "touch Square 8");

    // Removing the circle's component makes the character forget it.
    m_pNavigation->DeregisterDCC();
    EXPECT_EQ(m_arrZones[1]->GetDCCPSs().GetCount(), 0);
}

TEST_F(NavigationZoneChange, TheSpeciesDecidesOnLimitedPathsAndTheCircleFollowsTheEnabledFlag)
{
    EXPECT_FALSE(m_pNavigation->GetDontUseLimitedNavPaths()) << "no NPC component";
    gCNPC_PS * const pNPC = new gCNPC_PS;
    ASSERT_TRUE(m_pCharacter->AddPropertySet(pNPC));
    pNPC->ReleaseReference();
    for (gESpecies enuSpecies : {gESpecies_Human, gESpecies_Zezarodizev, gESpecies_Wolf_Tame})
    {
        // The species is changed on the component directly and without any notice to the
        // navigation, so the answer must be looked up at each call. Of the three species tried
        // here just the middle one gives true.
        pNPC->AccessSpecies() = enuSpecies;
        EXPECT_EQ(bool(m_pNavigation->GetDontUseLimitedNavPaths()), enuSpecies == gESpecies_Zezarodizev) << enuSpecies;
    }
    ASSERT_EQ(m_pNavigation->GetDCC(), m_pCircle);
    // The flag is passed on to the circle in both directions: a character whose navigation is off
    // also has its circle disabled.
    m_pNavigation->SetEnabled(TSFalse);
    EXPECT_FALSE(m_pCircle->GetEnabled());
    m_pNavigation->SetEnabled(TSTrue);
    EXPECT_TRUE(m_pCircle->GetEnabled());
}

TEST_F(NavigationZoneChange, InTheEditorOnlyTheCircleMoves)
{
    m_Game.App().SetMode(gCTestGameApp::EMode::Edit);
    // The contact flags are set on purpose, so the silence checked below comes from the editor
    // mode and not from entities that ask for no contacts.
    m_arrAreas[0]->GetEntityFlags().Set(0x20000, TSTrue);
    m_pCharacter->GetEntityFlags().Set(0x20000, TSTrue);
    MoveTo(m_arrAreas[0]);
    MoveTo(m_arrAreas[1]);
    EXPECT_EQ(m_arrZones[0]->GetDCCPSs().GetCount(), 0);
    EXPECT_EQ(m_arrZones[1]->GetDCCPSs().GetCount(), 1);
    EXPECT_TRUE(m_arrAreas[0]->m_arrContacts.empty());
    EXPECT_TRUE(m_pCharacter->m_arrContacts.empty());
    EXPECT_TRUE(g_arrNavScriptCalls.empty());
}

TEST_F(NavigationZoneChange, TheInteractObjectIsTheDestinationWithAnInteractionAndACircleWhileOnIt)
{
    eCDynamicEntity * const  pChair       = NavEntity("Chair");
    gCInteraction_PS * const pInteraction = new gCInteraction_PS;
    ASSERT_TRUE(pChair->AddPropertySet(pInteraction));
    pInteraction->ReleaseReference();
    m_pNavigation->SetCurrentDestinationPointProxy(eCEntityProxy(pChair));
    // Three things are needed for an answer: the character stands on its destination, the
    // destination has an interaction, and it has a collision circle. The last is still missing
    // here.
    m_pNavigation->SetIsOnDestination(TSTrue);
    EXPECT_EQ(m_pNavigation->GetInteractObject(), nullptr) << "no collision circle yet";
    gCCollisionCircle_PS * const pCircle = new gCCollisionCircle_PS;
    ASSERT_TRUE(pChair->AddPropertySet(pCircle));
    pCircle->ReleaseReference();
    // The arrival is reported again after the circle was added, so the check does not depend on a
    // change to the destination being noticed later.
    m_pNavigation->SetIsOnDestination(TSTrue);
    EXPECT_EQ(m_pNavigation->GetInteractObject(), pChair);
    // Held by identifier: gone with its entity.
    NavDrop(pChair);
    EXPECT_EQ(m_pNavigation->GetInteractObject(), nullptr);
    m_pNavigation->SetIsOnDestination(TSFalse);
    EXPECT_EQ(m_pNavigation->GetInteractObject(), nullptr);
}

TEST(Navigation, DebugLinesGoToTheRoutinePointsOnlyWithTheCamerasDebugFlag)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    eCDynamicEntity * const pEntity     = NavEntity("Walker", 10.0f);
    gCNavigation_PS * const pNavigation = new gCNavigation_PS;
    pNavigation->PostInitializeProperties();
    ASSERT_TRUE(pEntity->AddPropertySet(pNavigation));
    pNavigation->ReleaseReference();
    eCDynamicEntity * const pBed  = NavEntity("Bed", 100.0f);
    eCDynamicEntity * const pDesk = NavEntity("Desk", 200.0f);
    EXPECT_TRUE(pNavigation->SetCurrentSleepingPoint(pBed));
    EXPECT_TRUE(pNavigation->SetCurrentWorkingPoint(pDesk));

    // Stands for the debug output until the end of the test and records what the component draws.
    CNavRecordingSink    Sink;
    eCCameraBase * const pCamera = new eCCameraBase;
    // Off, whatever the application's camera template gave the new camera.
    pCamera->GetFrustumDatabase().GetCaps().EnableRenderDebug = false;
    Game.App().SetCurrentCamera(pCamera);
    // The world matrix is set to identity before the flag is looked at, so one matrix but no line
    // is recorded. The line points are given in world coordinates and need that identity.
    pNavigation->OnRenderDebug();
    ASSERT_EQ(Sink.m_arrMatrices.size(), 1u);
    EXPECT_EQ(Sink.m_arrMatrices[0], bCMatrix::GetIdentity());
    EXPECT_TRUE(Sink.m_arrLines.empty()) << "the debug flag is off";

    pCamera->GetFrustumDatabase().GetCaps().EnableRenderDebug = true;
    pNavigation->OnRenderDebug();
    // Two groups with the same targets: first sleeping and working point with the alpha 0x80, then
    // both again with 0xFF. Even indices therefore end at the bed at x = 100 and odd ones at the
    // desk at x = 200, and each line starts at the entity at x = 10.
    TSU32 const arrColours[] = {0x800000FF, 0x80FF0000, 0xFF0000FF, 0xFFFF0000};
    ASSERT_EQ(Sink.m_arrLines.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(Sink.m_arrLines[i].u32Colour, arrColours[i]) << i;
        ASSERT_EQ(Sink.m_arrLines[i].arrPoints.size(), 2u);
        EXPECT_EQ(Sink.m_arrLines[i].arrPoints[0], bCVector(10, 0, 0));
        EXPECT_EQ(Sink.m_arrLines[i].arrPoints[1], bCVector(i % 2 ? 200.0f : 100.0f, 0, 0));
    }
    Sink.m_arrLines.clear();
    // A relaxing point adds a third line to each group, so there are 2 x 3 = 6 lines and its own
    // are at the indices 2 and 5. Points that are not set get no line, which is why there were
    // four before.
    EXPECT_TRUE(pNavigation->SetCurrentRelaxingPoint(pBed));
    pNavigation->OnRenderDebug();
    ASSERT_EQ(Sink.m_arrLines.size(), 6u);
    EXPECT_EQ(Sink.m_arrLines[2].u32Colour, 0x80FFFF00u);
    EXPECT_EQ(Sink.m_arrLines[5].u32Colour, 0xFFFFFF00u);

    // The application lets go of the camera before the test gives up its own reference, so it
    // cannot be left with a pointer to a destroyed camera.
    Game.App().SetCurrentCamera(nullptr);
    pCamera->ReleaseReference();
    for (eCDynamicEntity * pDrop : {pBed, pDesk, pEntity})
        NavDrop(pDrop);
}
