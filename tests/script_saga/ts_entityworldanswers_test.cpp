// What the script facade's questions about where an entity stands and what
// it sees answer from the world when no test decided them: the areas the
// area admin keeps, the portal room the visibility finds, and the physics
// scene's ray between two entities. A test's decision still comes first.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/Script/ts_scriptentity.h"
#include "bedrock/math/ts_box.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/scene/propertysets/ts_area_stringproperty_ps.h"
#include "engine/components/scene/ts_areaadmin.h"
#include "engine/components/visibility/ts_portaladmin.h"
#include "engine/components/visibility/ts_portalcell_ps.h"
#include "engine/components/visibility/ts_portalroom_ps.h"
#include "script_saga/ts_scriptworld.h"

namespace
{
    // The one hull mesh the rooms of these tests read: a box of 0 ... 400
    // on every axis, its faces pointing out.
    TSBool ServeCellar(bCString const & a_strName, eSPortalMeshData & a_Data)
    {
        if (a_strName != bCString("cellar_hull"))
            return TSFalse;
        bCVector const L(0.0f), H(400.0f);
        auto           P = [&](int x, int y, int z)
        { return bCVector(x ? H.GetX() : L.GetX(), y ? H.GetY() : L.GetY(), z ? H.GetZ() : L.GetZ()); };
        bCVector const arrQuads[6][4] = {
            {P(1, 0, 0), P(1, 1, 0), P(1, 1, 1), P(1, 0, 1)}, {P(0, 0, 0), P(0, 0, 1), P(0, 1, 1), P(0, 1, 0)},
            {P(0, 1, 0), P(0, 1, 1), P(1, 1, 1), P(1, 1, 0)}, {P(0, 0, 0), P(1, 0, 0), P(1, 0, 1), P(0, 0, 1)},
            {P(0, 0, 1), P(1, 0, 1), P(1, 1, 1), P(0, 1, 1)}, {P(0, 0, 0), P(0, 1, 0), P(1, 1, 0), P(1, 0, 0)},
        };
        a_Data.m_Box.Invalidate();
        for (auto const & Quad : arrQuads)
            for (int iCorner : {0, 1, 2, 0, 2, 3})
            {
                a_Data.m_arrIndices.Add(static_cast<TSU32>(a_Data.m_arrPositions.GetCount()));
                a_Data.m_arrPositions.Add(Quad[iCorner]);
                a_Data.m_Box.Merge(Quad[iCorner]);
            }
        eSPortalMeshData::eSSubMesh Sub;
        Sub.m_u32IndexCount = static_cast<TSU32>(a_Data.m_arrIndices.GetCount());
        a_Data.m_arrSubMeshes.Add(Sub);
        return TSTrue;
    }

    class EntityWorldAnswers : public CScriptWorld
    {
    protected:
        EntityWorldAnswers() : CScriptWorld({}) {}

        // An area entity with the box of ±half about the position and the
        // names; it registers with the area admin as it gets the set.
        Entity Area(char const * a_pcName, bCVector const & a_vecCentre, float a_fHalf,
                    std::vector<char const *> const & a_arrNames)
        {
            Entity const Result(Make(a_pcName, a_vecCentre));
            auto * const pArea = static_cast<eCArea_StringProperty_PS *>(eCArea_StringProperty_PS::CreateObject());
            bCRange3     Box;
            Box.SetMinMax(bCVector(-a_fHalf), bCVector(a_fHalf));
            pArea->SetAreaBox(Box);
            bTObjArray<bCString> arrNames;
            for (char const * pcName : a_arrNames)
                arrNames.Add(bCString(pcName));
            pArea->SetPropertyNameList(arrNames);
            EXPECT_TRUE(Result.GetInstance()->AddPropertySet(pArea));
            pArea->ReleaseReference();
            return Result;
        }
        // A static wall of collision boxes in the physics scene.
        Entity Wall(char const * a_pcName, bCVector const & a_vecCentre, bCVector const & a_vecHalf)
        {
            eCDynamicEntity * const pWall   = Make(a_pcName, a_vecCentre);
            auto * const            pShapes = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
            pShapes->AccessGroup()          = eECollisionGroup_Static;
            pShapes->AddShape(eECollisionShapeType_Box, eEShapeGroup_Static, bCVector(0.0f), a_vecHalf);
            EXPECT_TRUE(pWall->AddPropertySet(pShapes));
            pShapes->ReleaseReference();
            pWall->GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSTrue);
            pWall->CreatePhysicObject();
            m_arrLiveBodies.push_back(pWall);
            if (eCPhysicObject * pObject = pWall->GetPhysicObject())
                pObject->Process();
            return Entity(pWall);
        }
    };
} // namespace

// An entity stands in the world's areas that hold it: the property names of
// every area around it, each once, and whether one holds a name; a point
// the same. A test's decision that it stands in an area still counts, and
// a test's list of names stands in for the world's.
TEST_F(EntityWorldAnswers, AreasOfTheWorldAnswerWhereAnEntityStands)
{
    ASSERT_NE(eCAreaAdmin::GetInstance(), nullptr);
    Area("Ring_Of_Stones", bCVector(0.0f), 500.0f, {"Antimagic", "Harbour"});
    Entity const Quay = Area("Quay", bCVector(600.0f, 0.0f, 0.0f), 300.0f, {"Harbour", "SL_Public"});
    Entity const Mage(Make("Mage", bCVector(100.0f, 0.0f, 0.0f)));
    Entity const Docker(Make("Docker", bCVector(450.0f, 0.0f, 0.0f)));
    Entity const Farmer(Make("Farmer", bCVector(0.0f, 0.0f, 2000.0f)));

    struct
    {
        Entity const *           pWho;
        std::vector<std::string> arrNames;
    } const arrCases[] = {
        {&Mage, {"Antimagic", "Harbour"}},
        {&Docker, {"Antimagic", "Harbour", "SL_Public"}},
        {&Farmer, {}},
    };
    for (auto const & Case : arrCases)
    {
        std::string const        strWho = Case.pWho->GetName().GetText();
        std::vector<std::string> arrHeld;
        for (bCString const & strName : Case.pWho->GetListOfPropertyNames())
            arrHeld.push_back(strName.GetText());
        EXPECT_EQ(arrHeld, Case.arrNames) << strWho;
        for (char const * pcName : {"Antimagic", "Harbour", "SL_Public"})
        {
            bool const bHeld = std::find(Case.arrNames.begin(), Case.arrNames.end(), pcName) != Case.arrNames.end();
            EXPECT_EQ(Case.pWho->IsInAreaWithProperty(bCString(pcName)), bHeld) << strWho << " " << pcName;
            EXPECT_EQ(Case.pWho->HasPropertyName(bCString(pcName)), bHeld) << strWho << " " << pcName;
            // The point form asks of the point alone, whoever asks.
            EXPECT_EQ(Farmer.IsInAreaWithProperty(bCString(pcName), Case.pWho->GetPosition()), bHeld)
                << strWho << " " << pcName;
        }
    }
    // The first of several names in their order, whatever the areas' order.
    bCString const arrAsked[] = {bCString("SL_Public"), bCString("Harbour"), bCString("Antimagic")};
    struct
    {
        Entity const * pWho;
        std::size_t    uFirst;
    } const arrFirsts[] = {{&Mage, 1}, {&Docker, 0}, {&Farmer, 3}, {&None, 3}};
    for (auto const & Case : arrFirsts)
        EXPECT_EQ(Case.pWho->FindFirstPropertyName(arrAsked, 3), Case.uFirst) << Case.pWho->GetName().GetText();
    EXPECT_EQ(Mage.FindFirstPropertyName(arrAsked + 2, 1), 0u);
    EXPECT_EQ(Mage.FindFirstPropertyName(arrAsked, 0), 0u) << "no names, none found";
    EXPECT_FALSE(Mage.IsInAreaWithProperty(bCString("Permitted")));
    EXPECT_FALSE(None.IsInAreaWithProperty(bCString("Antimagic")));
    EXPECT_TRUE(None.GetListOfPropertyNames().empty());
    EXPECT_FALSE(None.HasPropertyName(bCString("Harbour")));
    EXPECT_TRUE(None.IsInAreaWithProperty(bCString("Antimagic"), bCVector(0.0f))) << "a point needs no self";

    // A test's word first.
    Entity::SetInAreaWithProperty(Farmer, bCString("Antimagic"), true);
    EXPECT_TRUE(Farmer.IsInAreaWithProperty(bCString("Antimagic")));
    Entity::SetListOfPropertyNames(Mage, {bCString("Monastery")});
    EXPECT_TRUE(Mage.HasPropertyName(bCString("Monastery")));
    EXPECT_FALSE(Mage.HasPropertyName(bCString("Harbour")));
    bCString const arrTested[] = {bCString("Harbour"), bCString("Monastery")};
    EXPECT_EQ(Mage.FindFirstPropertyName(arrTested, 2), 1u) << "the test's list, not the areas'";

    // An area that moves away no longer holds the one who stood in it.
    bCMatrix matAway            = Quay.GetInstance()->QueryGeometryEntity()->GetWorldMatrix();
    matAway.AccessTranslation() = bCVector(5000.0f, 0.0f, 0.0f);
    Quay.GetInstance()->QueryGeometryEntity()->SetWorldMatrix(matAway);
    EXPECT_FALSE(Docker.IsInAreaWithProperty(bCString("SL_Public")));
    EXPECT_TRUE(Docker.IsInAreaWithProperty(bCString("Harbour")));
}

// The room of an entity is the portal room whose hull holds it; outside
// every hull there is none. A test's room stands in for the world's.
TEST_F(EntityWorldAnswers, TheRoomOfAnEntityIsThePortalRoomAroundIt)
{
    eCPortalAdmin * const pPortals = eCPortalAdmin::GetInstance();
    ASSERT_NE(pPortals, nullptr);
    eFPortalMeshSource const pfnBefore = g_SetPortalMeshSource(&ServeCellar);
    Entity const             Cellar(Make("Cellar"));
    auto * const             pRoom = static_cast<eCPortalRoom_PS *>(eCPortalRoom_PS::CreateObject());
    pRoom->SetMeshFileName(bCString("cellar_hull"));
    EXPECT_TRUE(Cellar.GetInstance()->AddPropertySet(pRoom));
    pRoom->ReleaseReference();
    pRoom->OnPostRead();
    ASSERT_EQ(pPortals->FindPortalRoom(bCVector(200.0f)), pRoom);

    Entity const Inside(Make("Inside", bCVector(200.0f, 100.0f, 200.0f)));
    Entity const Outside(Make("Outside", bCVector(900.0f, 100.0f, 200.0f)));
    EXPECT_EQ(Inside.GetRoom(), Cellar);
    EXPECT_EQ(Outside.GetRoom(), None);
    EXPECT_EQ(None.GetRoom(), None);
    Entity::SetRoom(Outside, Inside);
    EXPECT_EQ(Outside.GetRoom(), Inside);

    EXPECT_TRUE(Cellar.GetInstance()->RemovePropertySet(pRoom));
    g_SetPortalMeshSource(pfnBefore);
    EXPECT_EQ(Inside.GetRoom(), None) << "the room went";
}

// Sight between two entities is the physics scene's ray between their eye
// points: a wall between them blocks it both ways, one beside them does
// not. A test's decision of a pair wins either way.
TEST_F(EntityWorldAnswers, AWallOfTheWorldBlocksTheLineOfSight)
{
    Entity const Archer(Make("Archer", bCVector(0.0f)));
    Entity const Target(Make("Target", bCVector(1000.0f, 0.0f, 0.0f)));
    Entity const Aside(Make("Aside", bCVector(0.0f, 0.0f, 1000.0f)));
    EXPECT_TRUE(Archer.IsFreeLOS(Target, false));
    Wall("Wall", bCVector(500.0f, 0.0f, 0.0f), bCVector(20.0f, 300.0f, 300.0f));
    EXPECT_FALSE(Archer.IsFreeLOS(Target, false));
    EXPECT_FALSE(Target.IsFreeLOS(Archer, true));
    EXPECT_TRUE(Archer.IsFreeLOS(Aside, false)) << "the wall is not in that line";
    EXPECT_FALSE(Archer.IsFreeLOS(None, false));
    EXPECT_FALSE(None.IsFreeLOS(Target, false));

    Entity::BlockLOS(Archer, Target, false);
    EXPECT_TRUE(Archer.IsFreeLOS(Target, false)) << "a test's word first";
    Entity::BlockLOS(Archer, Aside, true);
    EXPECT_FALSE(Aside.IsFreeLOS(Archer, false));
}
