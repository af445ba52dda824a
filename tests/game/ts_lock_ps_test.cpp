// Locks: the declared properties, the length of the combination for every
// difficulty (the ends of the 32-bit range too) and its half-left,
// half-right moves, the stored and saved forms with their short blocks,
// the status script in a game only, and copies against assignment.

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/interaction/ts_lock_ps.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"
#include "ts_navtesting.h"
#include "ts_propertytable.h"

namespace
{
    gCLock_PS * NewLock()
    {
        return static_cast<gCLock_PS *>(bCPropertyObjectTypeBase::QueryNewObject("gCLock_PS"));
    }

    // The 8 entries as they stand.
    std::vector<TSI32> LockEntries(gCLock_PS const & a_Lock)
    {
        std::vector<TSI32> arrEntries;
        for (TSI32 i = 0; i < gCLock_PS::ms_iMaxCombination; ++i)
            arrEntries.push_back(a_Lock.GetLockCombination(i));
        return arrEntries;
    }

    std::string LockOwnData(TSU16 a_u16Version, std::vector<TSI32> const & a_arrEntries)
    {
        CNavBytes Bytes;
        Bytes.U16(a_u16Version);
        for (TSI32 iEntry : a_arrEntries)
            Bytes.U32(static_cast<TSU32>(iEntry));
        return Bytes.Get();
    }

    // Reads the lock's own data from the bytes; whether it read.
    bool LockReadOwnData(gCLock_PS & a_Lock, std::string const & a_strBytes)
    {
        bCMemoryStream Stream;
        g_NavFill(Stream, a_strBytes);
        return a_Lock.OnRead(Stream) && !Stream.IsFailed();
    }

    std::string LockBody(gCLock_PS & a_Lock)
    {
        bCMemoryStream Stream;
        a_Lock.Write(Stream);
        return g_NavContents(Stream);
    }

    // The used entries hold n/2 lefts and n/2 rights.
    void LockExpectBalanced(gCLock_PS const & a_Lock, char const * a_pcWhat)
    {
        TSI32 const iCount  = a_Lock.GetLockCombinationCount();
        TSI32       iLefts  = 0;
        TSI32       iRights = 0;
        for (TSI32 i = 0; i < iCount; ++i)
        {
            TSI32 const iMove = a_Lock.GetLockCombination(i);
            iLefts += iMove == gELockCombi_Left;
            iRights += iMove == gELockCombi_Right;
        }
        EXPECT_EQ(iLefts, iCount / 2) << a_pcWhat;
        EXPECT_EQ(iRights, iCount / 2) << a_pcWhat;
    }
} // namespace

TEST(Lock, ANewLockIsUnlockedWithoutMovesAndDeclaresItsFourProperties)
{
    g_ExpectProperties(gCLock_PS::GetThisType(), {
                                                     {"Status", "Common", "", 0},
                                                     {"Key", "Common", "", 0},
                                                     {"OnLockStatusChanged", "Common", "", 0},
                                                     {"Difficulty", "Common", "", 0, "int"},
                                                 });
    bCPropertyTypeBase const & Status = gCLock_PS::GetThisType().GetPropertyType(0);
    ASSERT_EQ(Status.GetEnumCount(), 2);
    EXPECT_STREQ(Status.GetEnumEntry(0)->m_strName.GetText(), "gELockStatus_Locked");
    EXPECT_EQ(Status.GetEnumEntry(0)->m_iValue, 0);
    EXPECT_STREQ(Status.GetEnumEntry(1)->m_strName.GetText(), "gELockStatus_Unlocked");
    EXPECT_EQ(Status.GetEnumEntry(1)->m_iValue, 1);
    EXPECT_EQ(bTPropertyContainer<gELockStatus>::GetDefault(), gELockStatus_Unlocked);

    gCLock_PS * pLock = NewLock();
    ASSERT_NE(pLock, nullptr);
    EXPECT_EQ(pLock->GetPropertySetType(), 56);
    EXPECT_EQ(pLock->GetVersion(), 2);
    EXPECT_EQ(pLock->GetSaveGameRelevance(), eCEntityPropertySet::eEPSSaveGameRelevance_Data);
    EXPECT_FALSE(pLock->IsReferencedByTemplate());
    EXPECT_EQ(pLock->GetStatus(), gELockStatus_Unlocked);
    EXPECT_EQ(pLock->GetDifficulty(), -1);
    EXPECT_EQ(pLock->GetKey().GetEntity(), nullptr);
    EXPECT_FALSE(pLock->GetOnLockStatusChanged().IsValid());
    EXPECT_EQ(pLock->GetLockCombinationCount(), 0);
    EXPECT_EQ(LockEntries(*pLock), std::vector<TSI32>(8, 0));

    // The key goes into the dependencies also when none is set.
    bTObjArray<bCString>              arrResources;
    bTObjArray<bCString>              arrFiles;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    pLock->GetDependencies(arrResources, arrFiles, arrTemplates);
    EXPECT_EQ(arrTemplates.GetCount(), 1);
    EXPECT_EQ(arrResources.GetCount(), 0);
    EXPECT_EQ(arrFiles.GetCount(), 0);
    pLock->ReleaseReference();
}

// Each difficulty gives its count (in 64 bits, so the ends of the range
// neither overflow nor wrap); every new combination holds half left, half
// right moves, and the entries past the count keep what they held.
TEST(Lock, TheCountFollowsTheDifficultyAndEveryCombinationIsHalfLeftHalfRight)
{
    bCMersenneTwister::SetSeed(1234);
    struct SCase
    {
        TSI32 iDifficulty;
        TSI32 iCount;
    };
    SCase const arrCases[] = {{-1, 0},  {-5, 0},      {0, 2},       {1, 4},  {2, 6},           {3, 8},          {4, 8},
                              {100, 8}, {INT_MAX, 8}, {INT_MIN, 0}, {-2, 0}, {INT_MAX - 1, 8}, {INT_MIN + 1, 0}};
    for (SCase const & Case : arrCases)
    {
        gCLock_PS * pLock = NewLock();
        ASSERT_TRUE(LockReadOwnData(*pLock, LockOwnData(2, std::vector<TSI32>(8, 7))));
        pLock->SetDifficulty(Case.iDifficulty);
        std::string const strWhat = std::to_string(Case.iDifficulty);
        EXPECT_EQ(pLock->GetLockCombinationCount(), Case.iCount) << strWhat;
        LockExpectBalanced(*pLock, strWhat.c_str());
        for (TSI32 i = Case.iCount; i < 8; ++i)
            EXPECT_EQ(pLock->GetLockCombination(i), 7) << strWhat << ": entry " << i << " untouched";
        pLock->ReleaseReference();
    }

    // Outside 0 to 7 the answer is Left, with nothing read out of bounds.
    gCLock_PS * pLock = NewLock();
    ASSERT_TRUE(LockReadOwnData(*pLock, LockOwnData(2, std::vector<TSI32>(8, 1))));
    for (TSI32 iIndex : {-1, 8, INT_MAX, INT_MIN})
        EXPECT_EQ(pLock->GetLockCombination(iIndex), gELockCombi_Left) << iIndex;

    // The same value again makes a new combination every time.
    std::set<std::vector<TSI32>> setSeen;
    for (int i = 0; i < 12; ++i)
    {
        pLock->SetDifficulty(3);
        LockExpectBalanced(*pLock, "again");
        setSeen.insert(LockEntries(*pLock));
    }
    EXPECT_GT(setSeen.size(), 1u);

    // A value set while reading makes none; neither do other names.
    std::vector<TSI32> const arrBefore = LockEntries(*pLock);
    pLock->OnNotifyPropertyValueChangedExitEx("Difficulty", TSTrue);
    pLock->OnNotifyPropertyValueChangedExitEx("difficulty", TSFalse);
    pLock->SetKey(eCTemplateEntityProxy());
    EXPECT_EQ(LockEntries(*pLock), arrBefore);

    pLock->Destroy();
    EXPECT_EQ(LockEntries(*pLock), std::vector<TSI32>(8, 0)) << "Destroy clears the combination";
    pLock->ReleaseReference();
}

// The own data is 02 00 and all 8 entries (34 bytes) right behind the
// properties; reading restores the stored combination, values other than
// left and right included. Version 0 or 1 carries no entries; a version-2
// tail that is cut short fails and changes nothing.
TEST(Lock, TheStoredFormEndsWithThirtyFourBytesAndAShortTailFails)
{
    bCMersenneTwister::SetSeed(77);
    gCLock_PS * pLock = NewLock();
    pLock->SetDifficulty(2);
    pLock->AccessStatus()              = gELockStatus_Locked;
    std::vector<TSI32> const arrStored = LockEntries(*pLock);
    std::string const        strBody   = LockBody(*pLock);
    std::string const        strTail   = CNavBytes().U32(2).Get() + LockOwnData(2, arrStored);
    ASSERT_GE(strBody.size(), strTail.size());
    EXPECT_EQ(strBody.substr(strBody.size() - strTail.size()), strTail) << "Difficulty, then the own data alone";
    bCMemoryStream OwnOnly;
    pLock->OnWrite(OwnOnly);
    EXPECT_EQ(g_NavContents(OwnOnly).size(), 34u);

    gCLock_PS *    pCopy = NewLock();
    bCMemoryStream Stream;
    g_NavFill(Stream, strBody);
    ASSERT_EQ(pCopy->Read(Stream), bEDoNotOverwriteMethod_True);
    EXPECT_FALSE(Stream.IsFailed());
    EXPECT_EQ(pCopy->GetDifficulty(), 2);
    EXPECT_EQ(pCopy->GetStatus(), gELockStatus_Locked);
    EXPECT_EQ(LockEntries(*pCopy), arrStored) << "reading makes no new combination";

    std::vector<TSI32> const arrOdd = {5, -3, 1, 0, 1, 0, 9, 2};
    struct SCase
    {
        char const *       pcName;
        std::string        strBytes;
        bool               bRead;
        std::vector<TSI32> arrAfter;
    };
    SCase const arrCases[] = {
        {"version 2, values other than left and right kept", LockOwnData(2, arrOdd), true, arrOdd},
        {"version 1: no entries", CNavBytes().U16(1).Get(), true, arrStored},
        {"version 0: no entries", CNavBytes().U16(0).Get(), true, arrStored},
        {"any later version carries entries", LockOwnData(9, arrOdd), true, arrOdd},
        {"a 33-byte tail", LockOwnData(2, arrOdd).substr(0, 33), false, arrStored},
        {"only the version", CNavBytes().U16(2).Get(), false, arrStored},
        {"nothing", std::string(), false, arrStored},
    };
    for (SCase const & Case : arrCases)
    {
        gCLock_PS * pTarget = NewLock();
        *pTarget            = *pCopy;
        FaultCapture Faults;
        EXPECT_EQ(LockReadOwnData(*pTarget, Case.strBytes), Case.bRead) << Case.pcName;
        EXPECT_EQ(LockEntries(*pTarget), Case.arrAfter) << Case.pcName;
        if (!Case.bRead && !Case.strBytes.empty())
        {
            EXPECT_TRUE(Faults.Reported("gCLock_PS: the combination is cut short")) << Case.pcName;
        }
        pTarget->ReleaseReference();
    }
    pCopy->ReleaseReference();
    pLock->ReleaseReference();
}

// The save block is the status alone (C9 00 + i32); loading it sets the
// status without a notification. A short block fails and keeps it.
TEST(Lock, TheSaveBlockHoldsTheStatusAloneAndSetsItSilently)
{
    // The recording admin is made first, so that the game takes it.
    CGameSandbox           Game;
    gCRecordingScriptAdmin Scripts;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    Game.App().SetGameRunning(TSTrue);

    gCLock_PS * pLock                  = NewLock();
    pLock->AccessOnLockStatusChanged() = bCString("LockChanged");
    pLock->AccessStatus()              = gELockStatus_Locked;
    bCMemoryStream Out;
    ASSERT_EQ(pLock->WriteSaveGame(Out), bEResult_Ok);
    EXPECT_EQ(g_NavContents(Out), CNavBytes().U16(201).U32(0).Get());

    pLock->AccessStatus() = gELockStatus_Unlocked;
    pLock->SetDifficulty(3);
    std::vector<TSI32> const arrEntries = LockEntries(*pLock);
    Scripts.m_arrCalls.clear();
    bCMemoryStream In;
    g_NavFill(In, CNavBytes().U16(7).U32(0).Get());
    EXPECT_EQ(pLock->ReadSaveGame(In), bEResult_Ok) << "any container version";
    EXPECT_EQ(pLock->GetStatus(), gELockStatus_Locked);
    EXPECT_TRUE(Scripts.m_arrCalls.empty()) << "no status script";
    EXPECT_EQ(LockEntries(*pLock), arrEntries) << "no new combination";

    for (std::string const & strShort :
         {CNavBytes().U16(201).U16(1).U8(0).Get(), CNavBytes().U16(201).Get(), std::string()})
    {
        FaultCapture   Faults;
        bCMemoryStream Short;
        g_NavFill(Short, strShort);
        EXPECT_EQ(pLock->ReadSaveGame(Short), bEResult_False) << strShort.size();
        EXPECT_TRUE(Short.IsFailed()) << strShort.size();
        EXPECT_TRUE(Faults.Reported("gCLock_PS: the save block is cut short")) << strShort.size();
        EXPECT_EQ(pLock->GetStatus(), gELockStatus_Locked) << strShort.size();
    }
    pLock->ReleaseReference();
}

// In a game every "Status" notification runs the script with the lock's
// entity, no other entity and 0, also for an unchanged status; in the
// editor, for a value set while reading or without a script nothing runs.
TEST(Lock, TheStatusScriptRunsInAGameOnlyAlsoForAnUnchangedStatus)
{
    // The recording admin is made first, so that the game takes it.
    CGameSandbox           Game;
    gCRecordingScriptAdmin Scripts;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    auto * pEntity = new eCDynamicEntity;
    pEntity->Create();
    gCLock_PS * pLock = NewLock();
    ASSERT_TRUE(pEntity->AddPropertySet(pLock));
    pLock->ReleaseReference();

    Game.App().SetGameRunning(TSTrue);
    pLock->SetStatus(gELockStatus_Unlocked);
    EXPECT_TRUE(Scripts.m_arrCalls.empty()) << "no script named";

    pLock->SetOnLockStatusChanged(eCScriptProxyScript(bCString("LockChanged")));
    pLock->SetStatus(gELockStatus_Unlocked);
    pLock->SetStatus(gELockStatus_Locked);
    pLock->OnNotifyPropertyValueChangedExitEx("Status", TSTrue);
    pLock->SetDifficulty(1);
    auto const arrCalls = Scripts.Calls("LockChanged");
    ASSERT_EQ(arrCalls.size(), 2u);
    for (auto const & Call : arrCalls)
    {
        EXPECT_EQ(Call.pSelf, pEntity);
        EXPECT_EQ(Call.pOther, nullptr);
        EXPECT_EQ(Call.iParam, 0);
    }

    Scripts.m_arrCalls.clear();
    Game.App().SetMode(gCTestGameApp::EMode::Edit);
    pLock->SetStatus(gELockStatus_Unlocked);
    EXPECT_TRUE(Scripts.m_arrCalls.empty()) << "the editor runs no script";
    Game.App().SetMode(gCTestGameApp::EMode::EditorPlaying);
    pLock->SetStatus(gELockStatus_Unlocked);
    EXPECT_EQ(Scripts.Calls("LockChanged").size(), 1u) << "a game played in the editor";

    pEntity->Destroy();
    pEntity->ReleaseReference();
}

// The copy constructor and every clone make a new combination of the
// copied length; assignment takes all 8 entries over.
TEST(Lock, ACopyGetsANewCombinationAndAnAssignmentTheSameOne)
{
    bCMersenneTwister::SetSeed(4711);
    gCLock_PS * pSource = NewLock();
    ASSERT_TRUE(LockReadOwnData(*pSource, LockOwnData(2, std::vector<TSI32>(8, 6))));
    pSource->AccessDifficulty()        = 2;
    pSource->AccessStatus()            = gELockStatus_Locked;
    std::vector<TSI32> const arrSource = LockEntries(*pSource);

    gCLock_PS Assigned;
    Assigned = *pSource;
    EXPECT_EQ(LockEntries(Assigned), arrSource);
    EXPECT_EQ(Assigned.GetDifficulty(), 2);
    EXPECT_EQ(Assigned.GetStatus(), gELockStatus_Locked);

    for (int i = 0; i < 4; ++i)
    {
        gCLock_PS Copy(*pSource);
        EXPECT_EQ(Copy.GetDifficulty(), 2);
        EXPECT_EQ(Copy.GetStatus(), gELockStatus_Locked);
        EXPECT_EQ(Copy.GetLockCombinationCount(), 6);
        LockExpectBalanced(Copy, "copy");
        EXPECT_NE(LockEntries(Copy), arrSource) << "the source's sixes are not copied";

        eCEntityPropertySet * pClone = pSource->Clone(nullptr);
        ASSERT_NE(pClone, nullptr);
        ASSERT_TRUE(pClone->IsKindOf(&gCLock_PS::GetThisType()));
        auto * pClonedLock = static_cast<gCLock_PS *>(pClone);
        EXPECT_EQ(pClonedLock->GetLockCombinationCount(), 6);
        LockExpectBalanced(*pClonedLock, "clone");
        EXPECT_NE(LockEntries(*pClonedLock), arrSource);
        pClone->ReleaseReference();
    }
    pSource->ReleaseReference();
}

// A template patch leaves the entity's lock as it is (values and
// combination: a lock declares nothing patchable); a forced patch puts a
// clone of the template's lock in its place, with a combination of its own.
TEST(Lock, ATemplatePatchKeepsTheEntitysLockUnlessForced)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    bCMersenneTwister::SetSeed(99);
    eCTemplateEntity * pTemplate     = eCTemplateEntity::CreateNewEntity();
    gCLock_PS *        pTemplateLock = NewLock();
    pTemplateLock->SetDifficulty(3);
    pTemplateLock->AccessStatus() = gELockStatus_Locked;
    ASSERT_TRUE(pTemplate->AddPropertySet(pTemplateLock));
    pTemplateLock->ReleaseReference();

    auto * pEntity = new eCDynamicEntity;
    pEntity->Create();
    gCLock_PS * pLock = NewLock();
    pLock->SetDifficulty(0);
    ASSERT_TRUE(pEntity->AddPropertySet(pLock));
    pLock->ReleaseReference();
    std::vector<TSI32> const arrEntries = LockEntries(*pLock);

    EXPECT_EQ(pTemplate->PatchEntity(pEntity, TSFalse, TSFalse), bEResult_Ok);
    ASSERT_EQ(pEntity->GetPropertySet(eEPropertySetType_Lock), pLock);
    EXPECT_EQ(pLock->GetDifficulty(), 0);
    EXPECT_EQ(pLock->GetStatus(), gELockStatus_Unlocked);
    EXPECT_EQ(LockEntries(*pLock), arrEntries);

    EXPECT_EQ(pTemplate->PatchEntity(pEntity, TSTrue, TSFalse), bEResult_Ok);
    auto * pForced = static_cast<gCLock_PS *>(pEntity->GetPropertySet(eEPropertySetType_Lock));
    ASSERT_NE(pForced, nullptr);
    EXPECT_NE(pForced, pTemplateLock);
    EXPECT_EQ(pForced->GetDifficulty(), 3);
    EXPECT_EQ(pForced->GetStatus(), gELockStatus_Locked);
    EXPECT_EQ(pForced->GetLockCombinationCount(), 8);
    LockExpectBalanced(*pForced, "forced");

    pEntity->Destroy();
    pEntity->ReleaseReference();
    pTemplate->ReleaseReference();
}
