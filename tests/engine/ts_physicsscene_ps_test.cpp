// The physics settings component: its names and look-ups, defaults, the old
// tables of its stream (with the caps on counts), and physics.ini: written
// from the built-in tables when missing (and equal to the shipped file),
// read back into the scene, case-blind values, bad pairs reported and kept,
// and gravity reaching the SDK at once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "engine/components/physics/admin/ts_collisionpairnotification.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/physics/ts_physicsscene_ps.h"
#include "platform/physx/ts_physx.h"
#include "platform/physx/ts_physxcontrol.h"
#include "support/ts_headlessmountlist.h"
#include "ts_filesandbox.h"
#include "ts_geometrytesting.h"

namespace
{
    eCPhysicsScene_PS * NewSettings()
    {
        return static_cast<eCPhysicsScene_PS *>(eCPhysicsScene_PS::CreateObject());
    }

    // Keeps the lines of the fault reports.
    class CPhysicsPSFaults
    {
    public:
        CPhysicsPSFaults()
        {
            ms_pActive = this;
            bCMessageAdmin::GetInstance().RegisterCallback(&CPhysicsPSFaults::Message, bEMessageCallbackPriority_Low,
                                                           0);
        }
        ~CPhysicsPSFaults()
        {
            bCMessageAdmin::GetInstance().UnregisterCallback(&CPhysicsPSFaults::Message);
            ms_pActive = nullptr;
        }
        static TSBool Message(bEMessageTypes a_enuType, char const * a_pcText, char const *, std::uintptr_t,
                              char const *, TSI32, TSI32)
        {
            if (ms_pActive && a_enuType == bEMessageTypes_FaultError)
                ms_pActive->m_arrLines.push_back(a_pcText ? a_pcText : "");
            return TSTrue;
        }
        std::vector<std::string>         m_arrLines;
        static inline CPhysicsPSFaults * ms_pActive = nullptr;
    };

    std::string ShippedPhysicsIni()
    {
        std::filesystem::path const Path =
            std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data" / "ini" / "Physics.ini";
        std::ifstream In(Path, std::ios::binary);
        if (!In)
            return "<missing: " + Path.string() + ">";
        return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }
} // namespace

TEST(PhysicsScenePS, GroupNamesAndTheirLookUps)
{
    EXPECT_STREQ(eCPhysicsScene_PS::GetShapeGroupStringByEnum(eEShapeGroup_Undefined).GetText(),
                 "Undefined_ShapeGroup");
    EXPECT_STREQ(eCPhysicsScene_PS::GetShapeGroupStringByEnum(eEShapeGroup_Door).GetText(), "Door_ShapeGroup");
    EXPECT_STREQ(eCPhysicsScene_PS::GetCollisionGroupStringByEnum(static_cast<eECollisionGroup>(19)).GetText(),
                 "CharacterTrigger_CollisionGroup");
    EXPECT_TRUE(eCPhysicsScene_PS::GetShapeGroupStringByEnum(static_cast<eEShapeGroup>(21)).IsEmpty());
    struct SCase
    {
        char const * m_pcText;
        TSI32        m_iShape;
        TSI32        m_iCollision;
    } const arrCases[] = {
        {"eEShapeGroup_Door_ShapeGroup", 20, 0},
        {"EESHAPEGROUP_tree_trunk_shapegroup", 9, 0},
        {"eECollisionGroup_Player_CollisionGroup", 0, 3},
        {"eECollisionGroup_charactertrigger_COLLISIONGROUP", 0, 19},
        {"eEShapeGroup_Door", 0, 0},
        {"", 0, 0},
    };
    for (SCase const & c : arrCases)
    {
        EXPECT_EQ(eCPhysicsScene_PS::GetShapeGroupEnumByString(bCString(c.m_pcText)), c.m_iShape) << c.m_pcText;
        EXPECT_EQ(eCPhysicsScene_PS::GetCollisionGroupEnumByString(bCString(c.m_pcText)), c.m_iCollision) << c.m_pcText;
    }
}

TEST(PhysicsScenePS, DefaultsAndTablesOfANewComponent)
{
    eCPhysicsScene_PS * pSet = NewSettings();
    EXPECT_EQ(pSet->GetVersion(), 211);
    EXPECT_EQ(pSet->GetPropertySetType(), 63);
    EXPECT_FALSE(pSet->IsEditorRelevant());
    EXPECT_TRUE(pSet->GetIsPhysicsEnabled());
    EXPECT_EQ(pSet->GetGravityVector(), bCVector(0.0f, -981.0f, 0.0f));
    EXPECT_FLOAT_EQ(pSet->GetDefaultSkinWidth(), 0.001f);
    EXPECT_FLOAT_EQ(pSet->GetDefaultSleepLinVeloSquared(), 0.0225f);
    EXPECT_FLOAT_EQ(pSet->GetDefaultSleepAngVeloSquared(), 0.0196f);
    EXPECT_FLOAT_EQ(pSet->GetBounceTreshold(), -2.0f);
    EXPECT_FLOAT_EQ(pSet->GetDynFrictionScaling(), 1.0f);
    EXPECT_FLOAT_EQ(pSet->GetStatFrictionScaling(), 1.0f);
    EXPECT_FLOAT_EQ(pSet->GetMaximumAngularVelocity(), 7.0f);
    EXPECT_FLOAT_EQ(pSet->GetSimulationFPS(), 60.0f);
    EXPECT_TRUE(pSet->GetGroupsCanCollide(eEShapeGroup_Door, eEShapeGroup_Static));
    EXPECT_EQ(pSet->GetCollisionGroupNotifications(static_cast<eECollisionGroup>(3), static_cast<eECollisionGroup>(4))
                  .GetFlags(),
              0x0Eu);
    // Outside the tables: nothing.
    EXPECT_FALSE(pSet->GetGroupsCanCollide(static_cast<eEShapeGroup>(21), eEShapeGroup_Static));
    pSet->ReleaseReference();
}

// The old tables: version 60 replaces the component's, version 40 reads and
// drops them, 211 carries none; counts beyond the tables or the bytes fail.
TEST(PhysicsScenePS, OldTablesOfTheStream)
{
    // Collision table: one row of two cells, (0,0) disabled only and (0,1)
    // start touch only; shape table: two rows, row 1 one cell (1,0) false.
    ByteBuilder Tables;
    Tables.U8(0).U32(1).U8(0).U32(2).Raw(std::string("\1\0\0\0\0\0\0", 7)).Raw(std::string("\0\1\0\0\0\0\0", 7));
    Tables.U8(0).U32(2).U8(0).U32(0).U8(0).U32(1).U8(0);
    struct SCase
    {
        TSU16 m_u16Version;
        bool  m_bTaken;
    } const arrCases[] = {{60, true}, {210, true}, {52, true}, {51, false}, {40, false}};
    for (SCase const & c : arrCases)
    {
        eCPhysicsScene_PS * pSet = NewSettings();
        bCMemoryStream      Stream;
        g_FillStream(Stream, ByteBuilder().U16(c.m_u16Version).Get() + Tables.Get());
        EXPECT_TRUE(pSet->OnRead(Stream)) << c.m_u16Version;
        EXPECT_EQ(Stream.GetRemainingSize(), 0) << c.m_u16Version;
        eECollisionGroup const g0 = static_cast<eECollisionGroup>(0), g1 = static_cast<eECollisionGroup>(1);
        EXPECT_EQ(pSet->GetCollisionGroupNotifications(g0, g0).m_bDisabled, c.m_bTaken) << c.m_u16Version;
        EXPECT_EQ(pSet->GetCollisionGroupNotifications(g0, g1).GetFlags(), c.m_bTaken ? 0x02u : 0x0Eu);
        EXPECT_EQ(bool(pSet->GetGroupsCanCollide(eEShapeGroup_Static, eEShapeGroup_Undefined)), !c.m_bTaken);
        // Short rows keep the rest of their cells.
        EXPECT_TRUE(pSet->GetGroupsCanCollide(eEShapeGroup_Static, eEShapeGroup_Dynamic));
        EXPECT_EQ(pSet->GetCollisionGroupNotifications(g1, g1).GetFlags(), 0x0Eu);
        pSet->ReleaseReference();
    }
    // Version 211: the version word only.
    eCPhysicsScene_PS * pSet = NewSettings();
    bCMemoryStream      Stream;
    g_FillStream(Stream, ByteBuilder().U16(211).Get() + Tables.Get());
    EXPECT_TRUE(pSet->OnRead(Stream));
    EXPECT_EQ(Stream.GetRemainingSize(), TSI64(Tables.Size()));
    bCMemoryStream Out;
    EXPECT_TRUE(pSet->OnWrite(Out));
    EXPECT_EQ(g_StreamBytes(Out), ByteBuilder().U16(211).Get());
    pSet->ReleaseReference();

    // Counts beyond the tables or the bytes left.
    std::string const arrBad[] = {
        ByteBuilder().U16(60).U8(0).U32(21).Get(),                         // 21 collision rows
        ByteBuilder().U16(60).U8(0).U32(1).U8(0).U32(21).Get(),            // 21 cells
        ByteBuilder().U16(60).U8(0).U32(1).U8(0).U32(2).Raw("\1\1").Get(), // 14 bytes promised
        ByteBuilder().U16(60).U8(0).U32(0).U8(0).U32(0xFFFFFFFFu).Get(),   // shape rows
        ByteBuilder().U16(40).U8(0).U32(0x7FFFFFFFu).Get(),
        ByteBuilder().U16(60).Get(),
    };
    for (std::string const & strBad : arrBad)
    {
        eCPhysicsScene_PS * pBad = NewSettings();
        bCMemoryStream      BadStream;
        g_FillStream(BadStream, strBad);
        EXPECT_FALSE(pBad->OnRead(BadStream)) << strBad.size();
        // A failed read leaves the tables as they were.
        EXPECT_TRUE(pBad->GetGroupsCanCollide(eEShapeGroup_Static, eEShapeGroup_Undefined));
        pBad->ReleaseReference();
    }
}

TEST(PhysicsScenePS, TheShippedPhysicsIniIsTheDefaultTablesAsWritten)
{
    std::string const strText = eCPhysicsScene_PS::GetDefaultINIText().GetText();
    // KALDER_WRITE_PHYSICS_INI=<path> writes the text there (to renew the
    // shipped file after a change of the tables).
    if (char const * pcOut = std::getenv("KALDER_WRITE_PHYSICS_INI"))
        std::ofstream(pcOut, std::ios::binary) << strText;
    EXPECT_EQ(ShippedPhysicsIni(), strText);
    // 19 collision sections of 19 keys, then 20 shape sections of 20 keys,
    // in group order, with the four texts only.
    std::istringstream         In(strText);
    std::string                strLine;
    std::vector<std::string>   arrSections;
    std::map<std::string, int> mapValues;
    int                        iKeys = 0;
    while (std::getline(In, strLine))
    {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        if (strLine.empty())
            continue;
        if (strLine.front() == '[')
            arrSections.push_back(strLine);
        else
        {
            ++iKeys;
            ++mapValues[strLine.substr(strLine.find('=') + 1)];
        }
    }
    ASSERT_EQ(arrSections.size(), 39u);
    EXPECT_EQ(arrSections.front(), "[Static_CollisionGroup]");
    EXPECT_EQ(arrSections[18], "[CharacterTrigger_CollisionGroup]");
    EXPECT_EQ(arrSections[19], "[Static_ShapeGroup]");
    EXPECT_EQ(arrSections.back(), "[Door_ShapeGroup]");
    EXPECT_EQ(iKeys, 19 * 19 + 20 * 20);
    EXPECT_EQ(mapValues.size(), 4u);
    // Symmetric pairs of the tables: full ones counted twice, the diagonal once.
    EXPECT_EQ(mapValues["full"] + mapValues["coll_no_notify"], 361);
    EXPECT_EQ(mapValues["on"] + mapValues["off"], 400);
    EXPECT_NE(strText.find("[Player_CollisionGroup]\r\nStatic_CollisionGroup=full\r\n"), std::string::npos);
    EXPECT_NE(strText.find("[Static_ShapeGroup]\r\nStatic_ShapeGroup=off\r\nDynamic_ShapeGroup=on\r\n"),
              std::string::npos);
    // Left as a new scene has them: Cloth and Door collide.
    EXPECT_NE(strText.find("Cloth_ShapeGroup=on\r\n"), std::string::npos);
}

// With the physics scene of the process started and a volume over the
// sandbox's data folder.
class PhysicsScenePSFile : public DynamicTest
{
protected:
    void SetUp() override
    {
        DynamicTest::SetUp();
        PhysXTest_Reset();
        m_Sandbox.MakeFolder("data/ini");
        eCPhysicsScene & Scene = g_PhysicsScene();
        Scene.Create();
        Scene.Initialize();
        ASSERT_NE(Scene.GetScene(), nullptr);
        ASSERT_EQ(eCPhysicsScene::GetInstance(), &Scene);
    }
    void TearDown() override
    {
        g_PhysicsScene().Shutdown();
        PhysXTest_Reset();
        DynamicTest::TearDown();
    }
    // The volume as the program has it: "ini" is the data's ini folder.
    // Files written before it is built are found by name.
    void Mount() { ASSERT_TRUE(m_Sandbox.Mount(g_HeadlessMountList("..", {"ini=data/ini", "data"}))); }
    // A component on an entity, read: OnPostRead.
    void ReadSettings(eCPhysicsScene_PS *& a_pSet, eCDynamicEntity *& a_pEntity)
    {
        a_pEntity = NewEntity("World");
        a_pSet    = NewSettings();
        ASSERT_TRUE(a_pEntity->AddPropertySet(a_pSet));
        a_pSet->ReleaseReference();
        a_pSet->OnPostRead();
    }
    std::string WrittenIni() const
    {
        return m_Sandbox.Exists("data/ini/Physics.ini") ? m_Sandbox.Read("data/ini/Physics.ini") : "<missing>";
    }
    static TSU32 Notify(eCPhysicsScene & a_Scene, TSI32 a, TSI32 b)
    {
        return a_Scene.GetCollisionGroupNotifications(C(a), C(b)).GetFlags();
    }
    static eECollisionGroup C(TSI32 i) { return static_cast<eECollisionGroup>(i); }
    static eEShapeGroup     S(TSI32 i) { return static_cast<eEShapeGroup>(i); }

    CEngineFileSandbox m_Sandbox;
};

TEST_F(PhysicsScenePSFile, WithoutTheFileTheDefaultsAreSetAndWrittenThenReadBack)
{
    Mount();
    eCPhysicsScene &    Scene   = g_PhysicsScene();
    eCPhysicsScene_PS * pSet    = nullptr;
    eCDynamicEntity *   pEntity = nullptr;
    ReadSettings(pSet, pEntity);
    EXPECT_EQ(WrittenIni(), std::string(eCPhysicsScene_PS::GetDefaultINIText().GetText()));
    // The defaults on the scene, the pairs left alone as they were.
    EXPECT_EQ(Notify(Scene, 3, 1), 0x0Eu);
    EXPECT_EQ(Notify(Scene, 3, 2), 0u);
    EXPECT_FALSE(Scene.GetGroupsCanCollide(S(1), S(1)));
    EXPECT_TRUE(Scene.GetGroupsCanCollide(S(1), S(2)));
    EXPECT_TRUE(Scene.GetGroupsCanCollide(S(14), S(20)));
    EXPECT_FALSE(pSet->GetGroupsCanCollide(S(1), S(1)));
    // Only the tables in that run: the SDK parameters were not applied.
    EXPECT_FLOAT_EQ(Scene.GetSDK()->getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED), 2.25f);
    pEntity->ReleaseReference();

    // A second run reads the file back: the same tables, and the settings.
    Scene.SetGroupsCanCollide(S(1), S(2), TSFalse);
    Scene.SetCollisionGroupNotifications(C(3), C(1), eCCollisionPairNotification::FromFlags(0));
    ReadSettings(pSet, pEntity);
    EXPECT_TRUE(Scene.GetGroupsCanCollide(S(1), S(2)));
    EXPECT_EQ(Notify(Scene, 3, 1), 0x0Eu);
    EXPECT_FLOAT_EQ(Scene.GetSDK()->getParameter(NX_MAX_ANGULAR_VELOCITY), 7.0f);
    EXPECT_FLOAT_EQ(Scene.GetSDK()->getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED), 0.0225f);
    EXPECT_NEAR(Scene.GetGravityVector().GetY(), -981.0f, 1e-3f);
    // Gravity changed at run time reaches the SDK at once.
    pSet->SetGravityVector(bCVector(0.0f, -500.0f, 0.0f));
    NxVec3 Gravity;
    Scene.GetScene()->getGravity(Gravity);
    EXPECT_NEAR(Gravity.y, -5.0f, 1e-6f);
    pEntity->ReleaseReference();
}

TEST_F(PhysicsScenePSFile, ValuesReadIgnoringCaseAndBadPairsAreReportedAndKept)
{
    std::string strText = eCPhysicsScene_PS::GetDefaultINIText().GetText();
    auto const  Replace = [&strText](std::string const & a_strFrom, std::string const & a_strTo)
    {
        size_t const i = strText.find(a_strFrom);
        ASSERT_NE(i, std::string::npos) << a_strFrom;
        strText.replace(i, a_strFrom.size(), a_strTo);
    };
    // Player-Static: "FULL" and "Full" read as full.
    Replace(
        "[Static_CollisionGroup]\r\nStatic_CollisionGroup=coll_no_notify\r\nDynamic_CollisionGroup=coll_no_notify\r\n"
        "Player_CollisionGroup=full",
        "[Static_CollisionGroup]\r\nStatic_CollisionGroup=coll_no_notify\r\nDynamic_CollisionGroup=coll_no_notify\r\n"
        "Player_CollisionGroup=FULL");
    // Player-NPC: mirrors differ; reported, kept at the component's value.
    Replace("[NPC_CollisionGroup]\r\nStatic_CollisionGroup=coll_no_notify\r\nDynamic_CollisionGroup=coll_no_notify\r\n"
            "Player_CollisionGroup=full",
            "[NPC_CollisionGroup]\r\nStatic_CollisionGroup=coll_no_notify\r\nDynamic_CollisionGroup=coll_no_notify\r\n"
            "Player_CollisionGroup=coll_no_notify");
    // Static-Static shape pair: "maybe" twice leaves the built-in value.
    Replace("[Static_ShapeGroup]\r\nStatic_ShapeGroup=off", "[Static_ShapeGroup]\r\nStatic_ShapeGroup=maybe");
    // Dynamic-Static shape pair: "On" reads as on; Shield-Static missing.
    Replace("[Shield_ShapeGroup]\r\nStatic_ShapeGroup=on\r\n", "[Shield_ShapeGroup]\r\n");
    m_Sandbox.Write("data/ini/Physics.ini", strText);
    Mount();
    CPhysicsPSFaults    Faults;
    eCPhysicsScene_PS * pSet    = nullptr;
    eCDynamicEntity *   pEntity = nullptr;
    ReadSettings(pSet, pEntity);
    EXPECT_EQ(pSet->GetCollisionGroupNotifications(C(1), C(3)).GetFlags(), 0x0Eu);
    EXPECT_EQ(pSet->GetCollisionGroupNotifications(C(3), C(4)).GetFlags(), 0x0Eu); // kept (built-in)
    EXPECT_TRUE(pSet->GetGroupsCanCollide(S(1), S(1)));                            // "maybe": built-in
    EXPECT_TRUE(pSet->GetGroupsCanCollide(S(3), S(1)));                            // missing: kept
    // Each bad pair is reported for both its orders, naming the pair and
    // its line.
    auto const Count = [&Faults](char const * a_pcText)
    {
        int iCount = 0;
        for (std::string const & strLine : Faults.m_arrLines)
            iCount += strLine.find(a_pcText) != std::string::npos;
        return iCount;
    };
    EXPECT_EQ(Count("ReadConfigFromINI()... see tracelog!"), 4);
    EXPECT_EQ(Count("[Player_CollisionGroup] NPC_CollisionGroup"), 1);
    EXPECT_EQ(Count("[NPC_CollisionGroup] Player_CollisionGroup"), 1);
    EXPECT_EQ(Count("Line:#732"), 2);
    EXPECT_EQ(Count("Line:#774"), 1);
    EXPECT_EQ(Count("Line:#768"), 1);
    // The file was not rewritten.
    EXPECT_EQ(m_Sandbox.Read("data/ini/Physics.ini"), strText);
    pEntity->ReleaseReference();
}

TEST_F(PhysicsScenePSFile, AGroupsSectionsAreReadInOrderTheFirstHoldingTheKeyAnswering)
{
    // The Static shape group's own pair moves to a second section of that
    // name (in other letter cases) at the end of the file, and a third one
    // holds Static-Dynamic again with another value: the second supplies
    // the pair the first lacks, the first answers the pair it holds.
    std::string       strText = eCPhysicsScene_PS::GetDefaultINIText().GetText();
    std::string const strFrom = "[Static_ShapeGroup]\r\nStatic_ShapeGroup=off\r\n";
    size_t const      i       = strText.find(strFrom);
    ASSERT_NE(i, std::string::npos);
    strText.replace(i, strFrom.size(), "[Static_ShapeGroup]\r\n");
    strText += "[static_SHAPEGROUP]\r\nStatic_ShapeGroup=on\r\n[STATIC_shapegroup]\r\nDynamic_ShapeGroup=off\r\n";
    m_Sandbox.Write("data/ini/Physics.ini", strText);
    Mount();
    CPhysicsPSFaults    Faults;
    eCPhysicsScene_PS * pSet    = nullptr;
    eCDynamicEntity *   pEntity = nullptr;
    ReadSettings(pSet, pEntity);
    EXPECT_TRUE(pSet->GetGroupsCanCollide(S(1), S(1))); // built in: off
    EXPECT_TRUE(pSet->GetGroupsCanCollide(S(1), S(2)));
    EXPECT_TRUE(pSet->GetGroupsCanCollide(S(2), S(1)));
    for (std::string const & strLine : Faults.m_arrLines)
        EXPECT_EQ(strLine.find("ReadConfigFromINI"), std::string::npos) << strLine;
    pEntity->ReleaseReference();
}

TEST_F(PhysicsScenePSFile, AKeyTwiceInASectionTheFirstAnswersAndTheOtherKindsNamesAreNoPairs)
{
    // Static-Dynamic shape pair: each side names it first in other letter
    // cases as "off", before the file's own "on"; the collision and shape
    // groups each name a group of the other kind, which makes no pair.
    std::string strText = eCPhysicsScene_PS::GetDefaultINIText().GetText();
    auto const  Insert  = [&strText](std::string const & a_strAfter, std::string const & a_strLines)
    {
        size_t const i = strText.find(a_strAfter);
        ASSERT_NE(i, std::string::npos) << a_strAfter;
        strText.insert(i + a_strAfter.size(), a_strLines);
    };
    Insert("[Static_ShapeGroup]\r\n", "DYNAMIC_shapegroup=OFF\r\nPlayer_CollisionGroup=nonsense\r\n");
    Insert("[Dynamic_ShapeGroup]\r\n", "static_SHAPEGROUP=off\r\n");
    Insert("[Player_CollisionGroup]\r\n", "Static_ShapeGroup=nonsense\r\n");
    ASSERT_NE(strText.find("[Static_ShapeGroup]\r\nDYNAMIC_shapegroup=OFF\r\nPlayer_CollisionGroup=nonsense\r\n"
                           "Static_ShapeGroup=off\r\nDynamic_ShapeGroup=on\r\n"),
              std::string::npos);
    m_Sandbox.Write("data/ini/Physics.ini", strText);
    Mount();
    CPhysicsPSFaults    Faults;
    eCPhysicsScene_PS * pSet    = nullptr;
    eCDynamicEntity *   pEntity = nullptr;
    ReadSettings(pSet, pEntity);
    EXPECT_FALSE(pSet->GetGroupsCanCollide(S(1), S(2)));
    EXPECT_FALSE(pSet->GetGroupsCanCollide(S(2), S(1)));
    EXPECT_FALSE(pSet->GetGroupsCanCollide(S(1), S(1))); // the file's own "off"
    EXPECT_EQ(pSet->GetCollisionGroupNotifications(C(3), C(1)).GetFlags(), 0x0Eu);
    for (std::string const & strLine : Faults.m_arrLines)
        EXPECT_EQ(strLine.find("ReadConfigFromINI"), std::string::npos) << strLine;
    pEntity->ReleaseReference();
}

TEST_F(PhysicsScenePSFile, WithPhysicsOffNothingIsReadOrWritten)
{
    Mount();
    g_PhysicsScene().SetIsPhysicsEnabled(TSFalse);
    eCPhysicsScene_PS * pSet    = nullptr;
    eCDynamicEntity *   pEntity = nullptr;
    ReadSettings(pSet, pEntity);
    EXPECT_EQ(WrittenIni(), "<missing>");
    pEntity->ReleaseReference();
}
