// Navigation offsets: the class and its properties, the boundary of the
// poses, the stored form (28-byte poses, directions of their own length,
// the one u16 of class data read whatever it says, a pose count larger than
// the bytes left refused) and the registration with the navigation admin.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_navoffset_ps.h"
#include "game/navigation/propertysets/ts_navoffsetconverter.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "ts_gametesting.h"

namespace
{
    // Counts the change notifications that reach the component.
    class COffset : public gCNavOffset_PS
    {
    public:
        // Records the name before passing the call on. A null name is stored as an empty string,
        // as a std::string must not be built from a null pointer.
        TSBool OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            m_arrEntered.push_back(a_pcName ? a_pcName : "");
            return gCNavOffset_PS::OnNotifyPropertyValueChangedEnterEx(a_pcName, a_bFromStream);
        }
        TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override
        {
            m_arrLeft.push_back(a_pcName ? a_pcName : "");
            return gCNavOffset_PS::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
        }
        // Both lists grow in call order and are not cleared between setters, so tests can compare
        // whole sequences.
        std::vector<std::string> m_arrEntered;
        std::vector<std::string> m_arrLeft;
    };

    // The default rotation is the identity, with its 1 in the last component.
    bCMotion OffsetPose(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ,
                        bCQuaternion const & a_quatRotation = bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f))
    {
        bCMotion Pose;
        Pose.AccessPosition() = bCVector(a_fX, a_fY, a_fZ);
        Pose.AccessRotation() = a_quatRotation;
        return Pose;
    }

    // Returns the whole stored form as raw bytes. Writing leaves the stream at its end, hence the
    // seek back before reading; the string may hold zero bytes, so its size counts, not a
    // terminator.
    std::string OffsetBody(gCNavOffset_PS & a_Offset)
    {
        bCMemoryStream Stream;
        a_Offset.Write(Stream);
        std::string strBytes(static_cast<std::size_t>(Stream.GetSize()), '\0');
        Stream.Seek(0, bEStreamSeekMode_Begin);
        Stream.Read(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        return strBytes;
    }

    // Copies the floats in memory order, four bytes each; the seven values of one pose give the 28
    // bytes expected in the stored form.
    std::string OffsetFloats(std::vector<TSF32> const & a_arrValues)
    {
        std::string strBytes(a_arrValues.size() * 4, '\0');
        std::memcpy(strBytes.data(), a_arrValues.data(), strBytes.size());
        return strBytes;
    }
} // namespace

TEST(NavOffset, ClassPropertiesAndANewOffset)
{
    bCPropertyObjectTypeBase const * const pType = bCPropertyObjectTypeBase::FromName("gCNavOffset_PS");
    ASSERT_NE(pType, nullptr);
    char const * const arrNames[] = {"OffsetCircle", "OffsetPose", "AniDirection", "NavTestResult"};
    // Fatal, because the loop below indexes the type's properties and would run past them if there
    // were fewer. The loop also pins their order.
    ASSERT_EQ(pType->GetPropertyTypeCount(), 4);
    for (TSI32 i = 0; i < 4; ++i)
    {
        bCPropertyTypeBase const & Property = pType->GetPropertyType(i);
        EXPECT_STREQ(Property.GetPropertyName().GetText(), arrNames[i]);
        EXPECT_EQ(Property.GetPropertyType(), bEPropertyType_Category) << arrNames[i];
        EXPECT_TRUE(Property.GetPropertyCategory().IsEmpty()) << arrNames[i];
        EXPECT_TRUE(Property.GetPropertyDescription().IsEmpty()) << arrNames[i];
    }
    EXPECT_EQ(pType->FindPropertyTemplate(bCString("NavTestResult"))->GetEnumCount(), 16);

    // The caller holds a reference to the new object, released at the end of the test.
    bCObjectBase * const pObject = bCPropertyObjectTypeBase::QueryNewObject("gCNavOffset_PS");
    ASSERT_NE(pObject, nullptr);
    gCNavOffset_PS * const pOffset = static_cast<gCNavOffset_PS *>(pObject);
    EXPECT_EQ(pOffset->GetPropertySetType(), eEPropertySetType_NavOffset);
    EXPECT_EQ(pOffset->GetVersion(), 1);
    EXPECT_TRUE(pOffset->IsEntityListener());
    EXPECT_FALSE(pOffset->GetOffsetCircle());
    EXPECT_EQ(pOffset->GetOffsetPose().GetCount(), 0);
    EXPECT_EQ(pOffset->GetAniDirection().GetCount(), 0);
    EXPECT_EQ(pOffset->GetNavTestResult().GetValue(), gENavTestResult_Succeeded);

    // Written and read back a new offset is the same, and its own data is
    // the u16 1 alone at the end.
    std::string const strBody = OffsetBody(*pOffset);
    // With fewer than two bytes the unsigned subtraction below would wrap around.
    ASSERT_GE(strBody.size(), 2u);
    // The explicit length 2 keeps the zero byte, which would otherwise end the literal after one
    // character.
    EXPECT_EQ(strBody.substr(strBody.size() - 2), std::string("\x01\x00", 2));
    COffset        Copy;
    bCMemoryStream Stream;
    Stream.Write(strBody.data(), static_cast<TSU32>(strBody.size()));
    Stream.Seek(0, bEStreamSeekMode_Begin);
    ASSERT_EQ(Copy.Read(Stream), bEDoNotOverwriteMethod_True);
    // Comparing the rewritten bytes covers all the stored properties at once, without a check for
    // each.
    EXPECT_EQ(OffsetBody(Copy), strBody);
    pOffset->ReleaseReference();
}

TEST(NavOffset, TheBoundaryHoldsTheOriginAndEveryPose)
{
    COffset Offset;
    bCBox   Box;
    // With no poses the box collapses to the origin, which shows that the origin is included by
    // itself.
    Offset.GetBoundary(Box, TSTrue);
    EXPECT_EQ(Box.GetMin(), bCVector(0, 0, 0));
    EXPECT_EQ(Box.GetMax(), bCVector(0, 0, 0));
    Offset.AccessOffsetPose().Add(OffsetPose(100, 0, 0));
    Offset.AccessOffsetPose().Add(OffsetPose(-50, 20, 30));
    // Each axis is taken separately: x runs from -50 of the second pose to 100 of the first, while
    // y and z run from 0 to the second pose's 20 and 30.
    Offset.GetBoundary(Box, TSFalse);
    EXPECT_EQ(Box.GetMin(), bCVector(-50, 0, 0));
    EXPECT_EQ(Box.GetMax(), bCVector(100, 20, 30));
}

// Three poses stand against one direction, so a reader that shared one count between the two
// arrays would fail here.
TEST(NavOffset, PosesAndDirectionsKeepTheirOwnLengthsInTheStoredForm)
{
    COffset Source;
    Source.AccessOffsetCircle() = TSTrue;
    // Four different rotation components make a swapped order visible in the bytes.
    Source.AccessOffsetPose().Add(OffsetPose(1, 2, 3, bCQuaternion(0.5f, 0.25f, 0.125f, 0.75f)));
    Source.AccessOffsetPose().Add(OffsetPose(4, 5, 6));
    Source.AccessOffsetPose().Add(OffsetPose(7, 8, 9));
    Source.AccessAniDirection().Add(gEDirection_Left);
    Source.AccessNavTestResult() = gENavTestResult_NavOffsetOutOfNavArea;
    std::string const strBody    = OffsetBody(Source);

    // The poses: array version 1, the count, then 28 bytes each, position
    // first and the rotation in its own order.
    std::string const strPoses = std::string("\x01\x03\x00\x00\x00", 5) +
                                 OffsetFloats({1, 2, 3, 0.5f, 0.25f, 0.125f, 0.75f}) +
                                 OffsetFloats({4, 5, 6, 0, 0, 0, 1}) + OffsetFloats({7, 8, 9, 0, 0, 0, 1});
    // Searches for the block, as its place in the body depends on what is written before it. It is
    // 5 bytes of version and count plus 3 times 28, 89 in all.
    EXPECT_NE(strBody.find(strPoses), std::string::npos);
    // Version 1, a count of 1 in four bytes, then the direction as a four-byte 3, the value of
    // gEDirection_Left.
    std::string const strDirections = std::string("\x01\x01\x00\x00\x00\x03\x00\x00\x00", 9);
    EXPECT_NE(strBody.find(strDirections), std::string::npos);

    COffset        Copy;
    bCMemoryStream Stream;
    Stream.Write(strBody.data(), static_cast<TSU32>(strBody.size()));
    Stream.Seek(0, bEStreamSeekMode_Begin);
    ASSERT_EQ(Copy.Read(Stream), bEDoNotOverwriteMethod_True);
    EXPECT_TRUE(Copy.GetOffsetCircle());
    ASSERT_EQ(Copy.GetOffsetPose().GetCount(), 3);
    EXPECT_EQ(Copy.GetOffsetPose()[0], Source.GetOffsetPose()[0]);
    EXPECT_EQ(Copy.GetOffsetPose()[2].GetPosition(), bCVector(7, 8, 9));
    ASSERT_EQ(Copy.GetAniDirection().GetCount(), 1);
    EXPECT_EQ(Copy.GetAniDirection()[0], gEDirection_Left);
    EXPECT_EQ(Copy.GetNavTestResult().GetValue(), gENavTestResult_NavOffsetOutOfNavArea);

    // The class data's version is not checked.
    for (TSU16 u16Version : {TSU16(0), TSU16(1), TSU16(7), TSU16(0xFFFF)})
    {
        // The stream holds just the two version bytes, so OnRead must get by with nothing else.
        bCMemoryStream Data;
        Data.Write(u16Version);
        Data.Seek(0, bEStreamSeekMode_Begin);
        EXPECT_TRUE(Copy.OnRead(Data)) << u16Version;
    }

    // A pose count that the bytes left cannot hold fails the read and
    // allocates nothing for it.
    std::string       strCut = strBody;
    std::size_t const uPoses = strCut.find(strPoses);
    ASSERT_NE(uPoses, std::string::npos);
    // Skips the version byte and overwrites the count with 0x0FFFFFFF, low byte first. That is
    // 268435455 poses, or about 7.5 billion bytes, while the body still holds 84 bytes of them.
    std::memcpy(&strCut[uPoses + 1], "\xFF\xFF\xFF\x0F", 4);
    COffset        Refused;
    bCMemoryStream Bad;
    Bad.Write(strCut.data(), static_cast<TSU32>(strCut.size()));
    Bad.Seek(0, bEStreamSeekMode_Begin);
    {
        // The capture lives in this block alone, so it covers the refused read and no later check.
        FaultCapture Capture;
        Refused.Read(Bad);
        EXPECT_TRUE(Capture.Reported("OffsetPose")) << g_strReport;
    }
    EXPECT_EQ(Refused.GetOffsetPose().GetCount(), 0);
    // The one direction survives, so a refused array must leave the reader at the start of the
    // next property.
    EXPECT_EQ(Refused.GetAniDirection().GetCount(), 1) << "the properties after it are read";
}

TEST(NavOffset, SettersNotifyEvenWhenTheValueStays)
{
    COffset Offset;
    // Hands back the current value, and the next line sets the circle to the false it starts with;
    // a setter that skipped equal values would record nothing.
    Offset.SetNavTestResult(Offset.GetNavTestResult());
    Offset.SetOffsetCircle(TSFalse);
    EXPECT_EQ(Offset.m_arrEntered, (std::vector<std::string>{"NavTestResult", "OffsetCircle"}));
    // Each change entered is also left, in the same order.
    EXPECT_EQ(Offset.m_arrLeft, Offset.m_arrEntered);
    bTValArray<bCMotion> arrPoses;
    arrPoses.Add(OffsetPose(1, 0, 0));
    Offset.SetOffsetPose(arrPoses);
    EXPECT_EQ(Offset.GetOffsetPose().GetCount(), 1);
    EXPECT_EQ(Offset.m_arrLeft.back(), "OffsetPose");
}

TEST(NavOffset, RegistersOnceWhileAGeometryEntityCarriesIt)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    // A reference to the map's own list, so the counts below follow each change without fetching
    // it again.
    bTValArray<gCNavOffset_PS *> const & arrOffsets = pAdmin->GetNavigationMap().GetNavOffsetPSList();

    eCDynamicEntity * const pEntity = new eCDynamicEntity;
    pEntity->Create();
    gCNavOffset_PS * const pOffset = new gCNavOffset_PS;
    // Adding the component is enough to register it; the test makes no call to the map. The entity
    // then holds its own reference, so the test can release its one.
    ASSERT_TRUE(pEntity->AddPropertySet(pOffset));
    pOffset->ReleaseReference();
    ASSERT_EQ(arrOffsets.GetCount(), 1);
    EXPECT_EQ(arrOffsets[0], pOffset);

    // Another component's arrival answers false and adds nothing; the
    // offset's own event again keeps one entry.
    gCNavZone_PS * const        pZone = new gCNavZone_PS;
    eSEntityListenerEvent const Other(eSEntityListenerEvent::eEEvent_PropertySetAdded,
                                      static_cast<eCEntityPropertySet *>(pZone));
    EXPECT_FALSE(pOffset->OnListenEntityEvent(Other));
    eSEntityListenerEvent Own(eSEntityListenerEvent::eEEvent_PropertySetAdded,
                              static_cast<eCEntityPropertySet *>(pOffset));
    EXPECT_TRUE(pOffset->OnListenEntityEvent(Own));
    EXPECT_EQ(arrOffsets.GetCount(), 1);
    // Still names the offset, so only the kind of event differs: the answer stays true and the
    // list is unchanged.
    eSEntityListenerEvent Renamed = Own;
    Renamed.m_enuEvent            = eSEntityListenerEvent::eEEvent_NameChanged;
    EXPECT_TRUE(pOffset->OnListenEntityEvent(Renamed));
    EXPECT_EQ(arrOffsets.GetCount(), 1);
    pZone->ReleaseReference();

    // Removal takes the offset off the list. Its pointer is not used afterwards, since the test
    // gave up its reference earlier.
    ASSERT_TRUE(pEntity->RemovePropertySet(pOffset));
    EXPECT_EQ(arrOffsets.GetCount(), 0);
    pEntity->Destroy();
    pEntity->ReleaseReference();

    // Without a geometry entity nothing reaches the map.
    gCNavOffset_PS * const pLoose = new gCNavOffset_PS;
    Own                           = eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_PropertySetAdded,
                                                          static_cast<eCEntityPropertySet *>(pLoose));
    // True does not mean registered: the event is accepted although the list stays empty.
    EXPECT_TRUE(pLoose->OnListenEntityEvent(Own));
    EXPECT_EQ(arrOffsets.GetCount(), 0);
    pLoose->ReleaseReference();
}

TEST(NavOffset, PosesAndDirectionsHaveATextFormForTheirItems)
{
    bCMotion const Pose = OffsetPose(100, -2.5f, 30, bCQuaternion(0, 0.5f, 0, 0.75f));
    bCString       strText;
    gCNavPoseConverter::ValueToText(Pose, strText);
    // Position first, then rotation, seven numbers in the order in which the pose is stored.
    EXPECT_STREQ(strText.GetText(), "100; -2.5; 30; 0; 0.5; 0; 0.75");
    // Starts from a different pose, so equality afterwards proves that all parts were written.
    bCMotion Back = OffsetPose(0, 0, 0);
    ASSERT_TRUE(gCNavPoseConverter::TextToValue(strText, Back));
    EXPECT_EQ(Back, Pose);
    for (char const * pcRefused :
         {"", "1; 2; 3", "1; 2; 3; 4; 5; 6; 7; 8", "1; 2; 3; 4; 5; 6; x", "1; 2; 3; 4; 5; 6; 7x"})
    {
        // A fresh copy for each text shows that a refusal leaves the target whole: "1; 2; 3; 4; 5;
        // 6; x" has six good numbers before the bad one, yet none may reach the pose.
        bCMotion Kept = Pose;
        EXPECT_FALSE(gCNavPoseConverter::TextToValue(bCString(pcRefused), Kept)) << pcRefused;
        EXPECT_EQ(Kept, Pose) << pcRefused;
    }
    gEDirection enuDirection = gEDirection_None;
    // Directions are written as their number, not their name, which is why "back" is refused
    // below.
    gCNavDirectionConverter::ValueToText(gEDirection_Right, strText);
    EXPECT_STREQ(strText.GetText(), "4");
    ASSERT_TRUE(gCNavDirectionConverter::TextToValue(bCString("2"), enuDirection));
    EXPECT_EQ(enuDirection, gEDirection_Backward);
    EXPECT_FALSE(gCNavDirectionConverter::TextToValue(bCString("back"), enuDirection));
    // Still the value parsed from "2", so a failed parse must not reset it.
    EXPECT_EQ(enuDirection, gEDirection_Backward);
}
