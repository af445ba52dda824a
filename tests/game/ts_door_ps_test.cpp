// Doors: a new door is closed, its own data is the two bytes 01 00, the
// direct opening sends no notification, a copy has no path while an
// assignment takes it, and the door is in the navigation admin's list
// exactly while a geometry entity of the world carries it (never on a
// template, and not after it was destroyed without its removal event);
// the navigation admin's frame carries the door's status to its path.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/interaction/ts_door_ps.h"
#include "game/interaction/ts_lock_ps.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "ts_gametesting.h"
#include "ts_navtesting.h"
#include "ts_propertytable.h"

namespace
{
    // Records the change notifications it receives.
    class CNotedDoor : public gCDoor_PS
    {
    public:
        TSBool OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            m_arrNotes.push_back(std::string("enter ") + a_pcName + (a_bFromStream ? " 1" : " 0"));
            return TSTrue;
        }
        TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            m_arrNotes.push_back(std::string("exit ") + a_pcName + (a_bFromStream ? " 1" : " 0"));
            return TSTrue;
        }
        std::vector<std::string> m_arrNotes;
    };

    gCDoor_PS * NewDoor()
    {
        return static_cast<gCDoor_PS *>(bCPropertyObjectTypeBase::QueryNewObject("gCDoor_PS"));
    }

    std::string DoorBody(gCDoor_PS & a_Door)
    {
        bCMemoryStream Stream;
        a_Door.Write(Stream);
        return g_NavContents(Stream);
    }

    // How often the door is in the admin's list.
    int DoorListed(gCNavigationAdmin const & a_Admin, gCDoor_PS const * a_pDoor)
    {
        int iCount = 0;
        for (TSI32 i = 0; i < a_Admin.GetDoorPSList().GetCount(); ++i)
            iCount += a_Admin.GetDoorPSList()[i] == a_pDoor;
        return iCount;
    }
} // namespace

TEST(Door, ANewDoorIsClosedAndItsOwnDataIsTheTwoBytesOfItsVersion)
{
    g_ExpectProperties(gCDoor_PS::GetThisType(), {{"Status", "Common", "", 0}});
    bCPropertyTypeBase const & Status = gCDoor_PS::GetThisType().GetPropertyType(0);
    ASSERT_EQ(Status.GetEnumCount(), 2);
    EXPECT_STREQ(Status.GetEnumEntry(0)->m_strName.GetText(), "gEDoorStatus_Open");
    EXPECT_EQ(Status.GetEnumEntry(0)->m_iValue, 0);
    EXPECT_STREQ(Status.GetEnumEntry(1)->m_strName.GetText(), "gEDoorStatus_Closed");
    EXPECT_EQ(Status.GetEnumEntry(1)->m_iValue, 1);
    EXPECT_EQ(bTPropertyContainer<gEDoorStatus>::GetDefault(), gEDoorStatus_Closed);

    gCDoor_PS * pDoor = NewDoor();
    ASSERT_NE(pDoor, nullptr);
    EXPECT_EQ(pDoor->GetStatus(), gEDoorStatus_Closed);
    EXPECT_EQ(gCDoor_PS().GetStatus(), gEDoorStatus_Closed) << "constructed without the factory too";
    EXPECT_EQ(pDoor->GetPropertySetType(), 57);
    EXPECT_EQ(pDoor->GetVersion(), 1);
    EXPECT_TRUE(pDoor->IsEntityListener());
    EXPECT_EQ(pDoor->GetSaveGameRelevance(), eCEntityPropertySet::eEPSSaveGameRelevance_Object);

    // The status (u16 201, i32) closes the properties; the own data is
    // 01 00 and nothing of the base follows.
    pDoor->SetIsOpen(TSTrue);
    std::string const strBody = DoorBody(*pDoor);
    std::string const strTail = CNavBytes().U16(201).U32(gEDoorStatus_Open).U16(1).Get();
    ASSERT_GE(strBody.size(), strTail.size());
    EXPECT_EQ(strBody.substr(strBody.size() - strTail.size()), strTail);

    // Any version word is read and ignored, and the body reads back.
    for (TSU16 u16Version : {TSU16(1), TSU16(0), TSU16(0xFFFF)})
    {
        std::string strOther = strBody;
        strOther.replace(strOther.size() - 2, 2, CNavBytes().U16(u16Version).Get());
        gCDoor_PS *    pRead = NewDoor();
        bCMemoryStream Stream;
        g_NavFill(Stream, strOther);
        EXPECT_EQ(pRead->Read(Stream), bEDoNotOverwriteMethod_True) << u16Version;
        EXPECT_FALSE(Stream.IsFailed()) << u16Version;
        EXPECT_EQ(Stream.GetRemainingSize(), 0) << u16Version;
        EXPECT_EQ(pRead->GetStatus(), gEDoorStatus_Open) << u16Version;
        EXPECT_EQ(DoorBody(*pRead), strBody) << u16Version;
        pRead->ReleaseReference();
    }
    pDoor->ReleaseReference();
}

TEST(Door, OpeningDirectlySendsNoNotificationAndTheSetterSendsBoth)
{
    CNotedDoor Door;
    Door.SetIsOpen(TSTrue);
    EXPECT_EQ(Door.GetStatus(), gEDoorStatus_Open);
    Door.SetIsOpen(TSFalse);
    EXPECT_EQ(Door.GetStatus(), gEDoorStatus_Closed);
    EXPECT_TRUE(Door.m_arrNotes.empty());

    Door.SetStatus(gEDoorStatus_Closed);
    Door.SetStatus(gEDoorStatus_Open);
    EXPECT_EQ(Door.GetStatus(), gEDoorStatus_Open);
    EXPECT_EQ(Door.m_arrNotes,
              (std::vector<std::string>{"enter Status 0", "exit Status 0", "enter Status 0", "exit Status 0"}));
}

TEST(Door, ACopyHasNoPathAndAnAssignmentTakesIt)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    auto * pPath = new eCDynamicEntity;
    pPath->Create();
    gCDoor_PS Source;
    Source.SetIsOpen(TSTrue);
    Source.SetNavPathEntityProxy(eCEntityProxy(pPath));
    ASSERT_EQ(Source.GetNavPathEntityProxy().GetEntity(), pPath);

    gCDoor_PS const Copy(Source);
    EXPECT_EQ(Copy.GetStatus(), gEDoorStatus_Open);
    EXPECT_EQ(Copy.GetNavPathEntityProxy().GetEntity(), nullptr);

    gCDoor_PS Assigned;
    Assigned = Source;
    EXPECT_EQ(Assigned.GetStatus(), gEDoorStatus_Open);
    EXPECT_EQ(Assigned.GetNavPathEntityProxy().GetEntity(), pPath);

    // The path is no property: the stored form does not change with it.
    gCDoor_PS Bare;
    Bare.SetIsOpen(TSTrue);
    EXPECT_EQ(DoorBody(Assigned), DoorBody(Bare));
    Source.GetNavPathEntityProxy().Clear();
    Assigned.GetNavPathEntityProxy().Clear();
    pPath->Destroy();
    pPath->ReleaseReference();
}

TEST(Door, ItIsListedWhileAGeometryEntityCarriesItAndNeverOnATemplate)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);

    // On a template nothing is registered.
    eCTemplateEntity * pTemplate     = eCTemplateEntity::CreateNewEntity();
    gCDoor_PS *        pTemplateDoor = NewDoor();
    ASSERT_TRUE(pTemplate->AddPropertySet(pTemplateDoor));
    pTemplateDoor->ReleaseReference();
    EXPECT_EQ(DoorListed(*pAdmin, pTemplateDoor), 0);

    // On a geometry entity once, whatever its sibling components do.
    auto * pEntity = new eCDynamicEntity;
    pEntity->Create();
    gCDoor_PS * pDoor = NewDoor();
    ASSERT_TRUE(pEntity->AddPropertySet(pDoor));
    pDoor->ReleaseReference();
    EXPECT_EQ(DoorListed(*pAdmin, pDoor), 1);
    gCLock_PS * pLock = static_cast<gCLock_PS *>(gCLock_PS::CreateObject());
    ASSERT_TRUE(pEntity->AddPropertySet(pLock));
    EXPECT_EQ(DoorListed(*pAdmin, pDoor), 1) << "the lock's arrival";
    EXPECT_FALSE(pDoor->OnListenEntityEvent(eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_PropertySetAdded,
                                                                  static_cast<eCEntityPropertySet *>(pLock))));
    EXPECT_TRUE(pEntity->RemovePropertySet(pLock));
    pLock->ReleaseReference();
    EXPECT_EQ(DoorListed(*pAdmin, pDoor), 1) << "the lock's removal";

    // Its own removal deregisters it.
    pDoor->AddReference();
    ASSERT_TRUE(pEntity->RemovePropertySet(pDoor));
    EXPECT_EQ(DoorListed(*pAdmin, pDoor), 0);
    ASSERT_TRUE(pEntity->AddPropertySet(pDoor));
    EXPECT_EQ(DoorListed(*pAdmin, pDoor), 1) << "back again";

    // Destroyed without its removal event, it leaves the list too.
    pDoor->Destroy();
    EXPECT_EQ(DoorListed(*pAdmin, pDoor), 0);
    pDoor->ReleaseReference();

    // A door that goes with its entity leaves the list.
    auto * pOther = new eCDynamicEntity;
    pOther->Create();
    gCDoor_PS * pOtherDoor = NewDoor();
    ASSERT_TRUE(pOther->AddPropertySet(pOtherDoor));
    pOtherDoor->ReleaseReference();
    EXPECT_EQ(pAdmin->GetDoorPSList().GetCount(), 1);
    pOther->Destroy();
    pOther->ReleaseReference();
    EXPECT_EQ(pAdmin->GetDoorPSList().GetCount(), 0);

    pEntity->Destroy();
    pEntity->ReleaseReference();
    pTemplate->ReleaseReference();
}

// The admin's frame carries each listed door's status to the path it
// stands on, in the frame the door changes; a door without a path, or on
// an entity without a path component, changes nothing.
TEST(Door, TheAdminsFrameOpensAndClosesTheDoorsPathInTheFrameTheDoorChanges)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    Game.App().SetGameRunning(TSTrue);
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);

    auto * pPathEntity = new eCDynamicEntity;
    pPathEntity->Create();
    gCNavPath_PS * const pPath = new gCNavPath_PS;
    ASSERT_TRUE(pPathEntity->AddPropertySet(pPath));
    pPath->ReleaseReference();
    auto * pPlain = new eCDynamicEntity;
    pPlain->Create();

    auto * pEntity = new eCDynamicEntity;
    pEntity->Create();
    gCDoor_PS * const pDoor = NewDoor();
    ASSERT_TRUE(pEntity->AddPropertySet(pDoor));
    pDoor->ReleaseReference();
    auto * pLoose = new eCDynamicEntity;
    pLoose->Create();
    gCDoor_PS * const pLooseDoor = NewDoor();
    ASSERT_TRUE(pLoose->AddPropertySet(pLooseDoor));
    pLooseDoor->ReleaseReference();
    pLooseDoor->SetNavPathEntityProxy(eCEntityProxy(pPlain));
    ASSERT_EQ(DoorListed(*pAdmin, pDoor), 1);

    pAdmin->Process();
    EXPECT_TRUE(pPath->GetOpenStatus()) << "no door stands on it yet";
    pDoor->SetNavPathEntityProxy(eCEntityProxy(pPathEntity));
    pAdmin->Process();
    EXPECT_FALSE(pPath->GetOpenStatus()) << "a new door is closed";
    pDoor->SetIsOpen(TSTrue);
    pAdmin->Process();
    EXPECT_TRUE(pPath->GetOpenStatus());
    pDoor->SetIsOpen(TSFalse);
    pAdmin->Process();
    EXPECT_FALSE(pPath->GetOpenStatus());

    // Outside the game the frame does nothing.
    Game.App().SetGameRunning(TSFalse);
    pDoor->SetIsOpen(TSTrue);
    pAdmin->Process();
    EXPECT_FALSE(pPath->GetOpenStatus());

    for (eCDynamicEntity * p : {pEntity, pLoose, pPlain, pPathEntity})
    {
        p->Destroy();
        p->ReleaseReference();
    }
}
