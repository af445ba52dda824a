// The script routine component: its properties and defaults, its save
// record byte for byte and against cut records, the rebuilding of its unit
// after a load, copies, the effect names it asks to prefetch and the class
// processing switch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_processor.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptadmin.h"
#include "ts_gametesting.h"

namespace
{
    // A component as the class registry makes it, with its defaults bound.
    class CNewRoutine
    {
    public:
        // Takes over the reference that CreateObject hands out, so a test needs no cleanup call of
        // its own; the destructor gives that one reference back, even when an ASSERT leaves the
        // test early.
        CNewRoutine() : m_pRoutine(static_cast<gCScriptRoutine_PS *>(gCScriptRoutine_PS::CreateObject())) {}
        ~CNewRoutine() { m_pRoutine->ReleaseReference(); }
        // Copying is barred because two holders of one pointer would each release the same single
        // reference.
        CNewRoutine(CNewRoutine const &)                    = delete;
        CNewRoutine &        operator=(CNewRoutine const &) = delete;
        // The returned reference lives no longer than its holder, so the tests keep the
        // CNewRoutine as a named local beside it.
        gCScriptRoutine_PS & operator*() { return *m_pRoutine; }

    private:
        gCScriptRoutine_PS * m_pRoutine;
    };

    // Returns the whole content of the stream as raw bytes. The string is sized first and then
    // filled in place, so zero bytes inside a record are kept.
    std::string RoutineBytes(bCMemoryStream & a_Stream)
    {
        std::string strBytes(static_cast<std::size_t>(a_Stream.GetSize()), '\0');
        // Writing leaves the position behind the last byte, so the stream is wound back before it
        // is read from the start.
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        a_Stream.Read(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        return strBytes;
    }

    // Saves the component into an empty stream and returns the bytes. A failed write is reported
    // with EXPECT, since ASSERT cannot be used in a function that returns a value; the caller then
    // still gets whatever was written.
    std::string RoutineSaveRecord(gCScriptRoutine_PS & a_Routine)
    {
        bCMemoryStream Stream;
        EXPECT_EQ(a_Routine.WriteSaveGame(Stream), bEResult_Ok);
        return RoutineBytes(Stream);
    }

    // Feeds the bytes to ReadSaveGame through a stream of their own and returns its result. The
    // stream's failed flag is handed out separately through a_pFailed, because the stream is gone
    // once the function returns; null means the caller does not need it.
    bEResult RoutineReadRecord(gCScriptRoutine_PS & a_Routine, std::string const & a_strBytes,
                               TSBool * a_pFailed = nullptr)
    {
        bCMemoryStream Stream;
        Stream.Write(a_strBytes.data(), static_cast<TSU32>(a_strBytes.size()));
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        bEResult const enuResult = a_Routine.ReadSaveGame(Stream);
        if (a_pFailed)
            *a_pFailed = Stream.IsFailed();
        return enuResult;
    }
} // namespace

// A fresh component: its defaults and its properties' order, categories and
// attributes.
TEST(ScriptRoutine, DefaultsAndProperties)
{
    CNewRoutine          NewRoutine;
    gCScriptRoutine_PS & Routine = *NewRoutine;
    EXPECT_EQ(Routine.GetPropertySetType(), eEPropertySetType_ScriptRoutine);
    EXPECT_EQ(Routine.GetVersion(), 1);
    EXPECT_EQ(Routine.GetSaveGameRelevance(), eCEntityPropertySet::eEPSSaveGameRelevance_Data);
    EXPECT_FALSE(Routine.IsReferencedByTemplate());
    EXPECT_TRUE(Routine.IsClassProcessible());
    EXPECT_STREQ(Routine.GetRoutine().GetScriptName().GetText(), "ContinueRoutine");
    EXPECT_STREQ(Routine.GetActionString().GetText(), "None");
    EXPECT_EQ(Routine.GetAniState().GetValue(), gEAniState_Stand);
    EXPECT_EQ(Routine.GetFallbackAniState().GetValue(), gEAniState_Stand);
    EXPECT_EQ(Routine.GetAmbientAction().GetValue(), gEAmbientAction_Ambient);
    EXPECT_EQ(Routine.GetAIMode().GetValue(), gEAIMode_None);
    EXPECT_EQ(Routine.GetLastAIMode().GetValue(), gEAIMode_None);
    EXPECT_EQ(Routine.GetHitDirection().GetValue(), gEHitDirection_Left);
    EXPECT_FALSE(Routine.GetRoutineChanged());
    // The unit of a fresh component already has one element on its stack, although no task or
    // state has been set.
    EXPECT_EQ(Routine.GetSPU().GetStack().GetCount(), 1);
    // The numeric properties without a default of their own start at 0.
    EXPECT_EQ(Routine.GetTaskTime(), 0.0f);
    EXPECT_EQ(Routine.GetTaskPosition(), 0);
    EXPECT_EQ(Routine.GetStateTime(), 0.0f);
    EXPECT_EQ(Routine.GetStatePosition(), 0);
    EXPECT_EQ(Routine.GetCommandTime(), 0);
    EXPECT_EQ(Routine.GetAIDelay(), 0);
    EXPECT_EQ(Routine.GetCurrentBreakBlock(), 0);
    EXPECT_EQ(Routine.GetEndAttackTimestamp(), 0.0f);
    EXPECT_FALSE(Routine.GetLockAIInterrupt());
    EXPECT_FALSE(Routine.GetLockAIResult());

    // The rows stand in the order of the type's property list, and the loop below compares them by
    // index, so a property that is added or moved needs its row at the same place. Routine and
    // LockAIResult are the two patchable rows; the other 21 are read-only.
    struct
    {
        char const * pcName;
        char const * pcCategory;
        bool         bPatchable;
        bool         bReadOnly;
    } const arrProperties[] = {
        {"Routine", "Routine", true, false},
        {"CurrentTask", "Intern", false, true},
        {"TaskTime", "Intern", false, true},
        {"TaskPosition", "Intern", false, true},
        {"StateTime", "Intern", false, true},
        {"StatePosition", "Intern", false, true},
        {"CommandTime", "Intern", false, true},
        {"LockAIInterrupt", "Intern", false, true},
        {"LockAIResult", "Intern", true, false},
        {"AIDelay", "Intern", false, true},
        {"LastTask", "Intern", false, true},
        {"CurrentState", "Intern", false, true},
        {"CurrentBreakBlock", "Intern", false, true},
        {"AniState", "Intern", false, true},
        {"FallbackAniState", "Intern", false, true},
        {"ActionString", "Intern", false, true},
        {"ActionTarget", "Intern", false, true},
        {"AmbientAction", "Intern", false, true},
        {"AIMode", "Intern", false, true},
        {"LastAIMode", "Intern", false, true},
        {"EndAttackTimestamp", "Intern", false, true},
        {"HitDirection", "Intern", false, true},
        {"RoutineChanged", "Intern", false, true},
    };
    bCPropertyObjectTypeBase const & Type = gCScriptRoutine_PS::GetThisType();
    // ASSERT rather than EXPECT: the loop reads the indices 0 to 22 from both the type and the
    // table, so it must not run with another count.
    ASSERT_EQ(Type.GetPropertyTypeCount(), 23);
    for (TSI32 i = 0; i < 23; ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        EXPECT_STREQ(Property.GetPropertyName().GetText(), arrProperties[i].pcName) << i;
        EXPECT_STREQ(Property.GetPropertyCategory().GetText(), arrProperties[i].pcCategory) << i;
        EXPECT_EQ(static_cast<bool>(Property.IsPatchable()), arrProperties[i].bPatchable) << i;
        EXPECT_EQ(static_cast<bool>(Property.IsReadOnly()), arrProperties[i].bReadOnly) << i;
    }
    // Indices 0 and 8 are the rows Routine and LockAIResult of the table above.
    EXPECT_STREQ(Type.GetPropertyType(0).GetPropertyDescription().GetText(), "The start routine script");
    EXPECT_STREQ(Type.GetPropertyType(8).GetPropertyDescription().GetText(), "AI result can only be Talk");

    // The short-name tables and their range checks.
    EXPECT_STREQ(g_pstrAniStateString[gEAniState_Dummy0], "Dummy0");
    EXPECT_STREQ(g_pstrAniStateString[gEAniState_Levitate], "Levitate");
    EXPECT_STREQ(g_pstrAmbientActionString[gEAmbientAction_EMPTY], "EMPTY");
    // An index outside a table, above or below it, yields an empty string and not null.
    EXPECT_STREQ(g_GetAniStateString(30), "");
    EXPECT_STREQ(g_GetAniStateString(-1), "");
    EXPECT_STREQ(g_GetAmbientActionString(3), "");
}

// The save record of a fresh component is 74 bytes in the record's order;
// a written record reads back into another component, and after the load
// the state's position, time and step come back as 0.
TEST(ScriptRoutine, TheSaveRecordRoundTrips)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    {
        CNewRoutine          NewFresh;
        gCScriptRoutine_PS & Fresh    = *NewFresh;
        std::string const    strFresh = RoutineSaveRecord(Fresh);
        // Each piece is given its length, because a literal with zero bytes would otherwise end at
        // the first of them. The name is a literal of its own since its leading C is a hex digit
        // and would be drawn into the \x00 escape before it. The pieces add up to 20 + 2 + 8 + 4 +
        // 5 * 6 + 1 + 6 + 3 = 74 bytes.
        std::string const    strExpected =
            std::string("\x01\x00\x01\x0F\x00"
                        "ContinueRoutine",
                        20) +
            std::string("\x00\x00", 2) + std::string(8, '\0') + std::string(4, '\0') +
            std::string("\xC9\x00\x02\x00\x00\x00", 6) + std::string("\xC9\x00\x02\x00\x00\x00", 6) +
            std::string("\xC9\x00\x00\x00\x00\x00", 6) + std::string("\xC9\x00\x00\x00\x00\x00", 6) +
            std::string("\xC9\x00\x00\x00\x00\x00", 6) + std::string("\x00", 1) + std::string("\x04\x00None", 6) +
            std::string("\x01\x00\x00", 3);
        ASSERT_EQ(strFresh.size(), 74u);
        EXPECT_EQ(strFresh, strExpected);
    }

    eCDynamicEntity * pEntity = new eCDynamicEntity;
    pEntity->Create();
    eCDynamicEntity * pTarget = new eCDynamicEntity;
    pTarget->Create();
    CNewRoutine          NewSource;
    gCScriptRoutine_PS & Source = *NewSource;
    // Most values set from here on differ from the defaults, so a field that was skipped on
    // writing or reading would show up as its default after the load.
    Source.SetRoutine(eCScriptProxyScript(bCString("Other_Routine")));
    Source.SetCurrentTask(bCString("ZS_Work"));
    Source.SetTaskTime(12.5f);
    Source.SetTaskPosition(3);
    Source.SetLastTask(bCString("ZS_Sleep"));
    Source.SetCurrentState(bCString("ZS_Work"));
    Source.SetAniState(gEAniState_SitBench);
    Source.SetFallbackAniState(gEAniState_Sneak);
    Source.SetAmbientAction(gEAmbientAction_Listen);
    Source.SetAIMode(gEAIMode_Attack);
    Source.SetLastAIMode(gEAIMode_Routine);
    Source.SetLockAIResult(true);
    Source.SetActionString(bCString("Fight"));
    Source.AccessActionTarget().SetEntity(pTarget);
    // These three are set to values other than 0 so that the zeros expected after the load cannot
    // have come from the source.
    Source.SetStatePosition(7);
    Source.SetStateTime(4.0f);
    Source.SetCurrentBreakBlock(5);
    std::string const strRecord = RoutineSaveRecord(Source);

    auto * pRoutine = new gCScriptRoutine_PS;
    ASSERT_TRUE(pEntity->AddPropertySet(pRoutine));
    // The entity holds its own reference after AddPropertySet, so the one from new is given up
    // here; pRoutine stays usable as long as the entity keeps the component.
    pRoutine->ReleaseReference();
    // The target gets its own stale values too. Finding 0 afterwards then shows that loading
    // resets them, and does not just leave them untouched.
    pRoutine->SetStatePosition(9);
    pRoutine->SetStateTime(3.0f);
    pRoutine->SetCurrentBreakBlock(2);
    ASSERT_EQ(RoutineReadRecord(*pRoutine, strRecord), bEResult_Ok);
    // The load has two steps: the record is read first, then this call runs on the values it
    // brought in. The checks on the state and on the unit below hold after both.
    pRoutine->OnSaveGameEntityPostRead();
    EXPECT_STREQ(pRoutine->GetRoutine().GetScriptName().GetText(), "Other_Routine");
    EXPECT_STREQ(pRoutine->GetCurrentTask().GetText(), "ZS_Work");
    EXPECT_FLOAT_EQ(pRoutine->GetTaskTime(), 12.5f);
    EXPECT_EQ(pRoutine->GetTaskPosition(), 3);
    EXPECT_STREQ(pRoutine->GetCurrentState().GetText(), "ZS_Work");
    EXPECT_EQ(pRoutine->GetAniState().GetValue(), gEAniState_SitBench);
    EXPECT_EQ(pRoutine->GetFallbackAniState().GetValue(), gEAniState_Sneak);
    EXPECT_EQ(pRoutine->GetAmbientAction().GetValue(), gEAmbientAction_Listen);
    EXPECT_EQ(pRoutine->GetAIMode().GetValue(), gEAIMode_Attack);
    EXPECT_EQ(pRoutine->GetLastAIMode().GetValue(), gEAIMode_Routine);
    EXPECT_TRUE(pRoutine->GetLockAIResult());
    EXPECT_STREQ(pRoutine->GetActionString().GetText(), "Fight");
    // The target comes back as the very same entity object, which is why pTarget has to stay alive
    // until the checks are done.
    EXPECT_EQ(pRoutine->GetActionTarget().GetEntity(), pTarget);
    EXPECT_EQ(pRoutine->GetStatePosition(), 0);
    EXPECT_EQ(pRoutine->GetStateTime(), 0.0f);
    EXPECT_EQ(pRoutine->GetCurrentBreakBlock(), 0);
    EXPECT_STREQ(pRoutine->GetLastTask().GetText(), "ZS_Sleep");
    // The unit holds the state; before its first frame it leaves the
    // component's values alone, so the record writes back unchanged.
    EXPECT_STREQ(pRoutine->GetSPU().GetStack().Top().m_AIState.GetScriptName().GetText(), "ZS_Work");
    // The source had state position 7, state time 4 and break block 5, while the loaded component
    // has 0 for all three. Equal bytes therefore also show that the record does not carry these
    // values.
    EXPECT_EQ(RoutineSaveRecord(*pRoutine), strRecord);

    // Enum values beyond their tables are kept as read.
    std::string strOdd = strRecord;
    // The first C9 00 pair opens the first enum of the record, the animation state, and its four
    // value bytes follow, lowest first. Changing the byte at + 2 to 0x63 thus turns the value into
    // 99.
    std::size_t uAni   = strOdd.find(std::string("\xC9\x00", 2));
    // Without this stop, npos + 2 would wrap around to 1 and the write below would change a byte
    // at the front of the record instead.
    ASSERT_NE(uAni, std::string::npos);
    strOdd[uAni + 2] = '\x63';
    CNewRoutine          NewOdd;
    gCScriptRoutine_PS & Odd = *NewOdd;
    ASSERT_EQ(RoutineReadRecord(Odd, strOdd), bEResult_Ok);
    EXPECT_EQ(static_cast<TSI32>(Odd.GetAniState().GetValue()), 0x63);
    EXPECT_STREQ(g_GetAniStateString(Odd.GetAniState().GetValue()), "");

    pEntity->Destroy();
    pEntity->ReleaseReference();
    pTarget->Destroy();
    pTarget->ReleaseReference();
    Game.Stop();
}

// A record cut anywhere, or a string claiming more bytes than are left,
// fails the stream and the read; what was read before the cut is kept.
TEST(ScriptRoutine, CutRecordsFailWithoutLosingWhatWasRead)
{
    CNewRoutine          NewSource;
    gCScriptRoutine_PS & Source = *NewSource;
    Source.SetCurrentTask(bCString("ZS_Work"));
    Source.SetActionString(bCString("Fight"));
    std::string const strRecord = RoutineSaveRecord(Source);
    // Tries each length from 0 to one byte short of the full record, so a cut falls inside every
    // field as well as between fields.
    for (std::size_t uLength = 0; uLength < strRecord.size(); ++uLength)
    {
        CNewRoutine          NewRoutine;
        gCScriptRoutine_PS & Routine = *NewRoutine;
        TSBool               bFailed = TSFalse;
        EXPECT_EQ(RoutineReadRecord(Routine, strRecord.substr(0, uLength), &bFailed), bEResult_False) << uLength;
        EXPECT_TRUE(bFailed) << uLength;
        // The version, flag and routine name take bytes 0 to 19, the length of CurrentTask bytes
        // 20 and 21, and the seven letters of ZS_Work bytes 22 to 28. From 29 bytes on the task is
        // therefore complete; with 28 the string is short by one letter and stays empty rather
        // than partly filled.
        if (uLength >= 29)
            EXPECT_STREQ(Routine.GetCurrentTask().GetText(), "ZS_Work") << uLength;
        else
            EXPECT_TRUE(Routine.GetCurrentTask().IsEmpty()) << uLength;
    }
    // CurrentTask's length says 60000.
    std::string strLong = strRecord;
    // The length is stored low byte first: 60 EA is 0xEA60, which is 60000. It replaces the 7 of
    // ZS_Work, and far fewer bytes than that follow.
    strLong[20]         = '\x60';
    strLong[21]         = '\xEA';
    CNewRoutine          NewRoutine;
    gCScriptRoutine_PS & Routine = *NewRoutine;
    TSBool               bFailed = TSFalse;
    EXPECT_EQ(RoutineReadRecord(Routine, strLong, &bFailed), bEResult_False);
    EXPECT_TRUE(bFailed);
    // The routine name lies in front of the damaged length, so it has already been read when the
    // failure occurs.
    EXPECT_STREQ(Routine.GetRoutine().GetScriptName().GetText(), "ContinueRoutine");
}

// A copy has no task and no state; the entity stream carries the version
// word 1 of its own.
TEST(ScriptRoutine, ACopyStartsWithoutTaskOrState)
{
    CNewRoutine          NewSource;
    gCScriptRoutine_PS & Source = *NewSource;
    Source.SetCurrentTask(bCString("ZS_Work"));
    Source.SetLastTask(bCString("ZS_Sleep"));
    Source.SetCurrentState(bCString("ZS_Work"));
    Source.SetTaskTime(3.0f);
    Source.SetTaskPosition(2);
    Source.SetStateTime(1.0f);
    Source.SetStatePosition(4);
    Source.SetRoutineChanged(true);
    Source.SetAIMode(gEAIMode_Talk);
    // The component is passed as its own source, so no values are brought in from elsewhere:
    // whatever is empty or 0 below was cleared by OnPostCopy itself.
    Source.OnPostCopy(Source);
    EXPECT_TRUE(Source.GetCurrentTask().IsEmpty());
    EXPECT_TRUE(Source.GetLastTask().IsEmpty());
    EXPECT_TRUE(Source.GetCurrentState().IsEmpty());
    EXPECT_EQ(Source.GetTaskTime(), 0.0f);
    EXPECT_EQ(Source.GetTaskPosition(), 0);
    EXPECT_EQ(Source.GetStateTime(), 0.0f);
    EXPECT_EQ(Source.GetStatePosition(), 0);
    EXPECT_FALSE(Source.GetRoutineChanged());
    EXPECT_EQ(Source.GetAIMode().GetValue(), gEAIMode_Talk) << "the AI mode is not the copy's concern";
}

// 8 fixed effects, then per first material the weapon and level hits with
// each second material and the arrow hit: 1,089 names; an animated
// character adds its creature's two.
TEST(ScriptRoutine, EffectDependencies)
{
    bTObjArray<bCString> arrPlain;
    gCScriptRoutine_PS::AddEffectDependencies(bCString(), TSFalse, arrPlain);
    // The sum is 8 + 23 * (23 * 2 + 1) = 8 + 1081 = 1089. It is asserted because the checks below
    // index up to 1088.
    ASSERT_EQ(arrPlain.GetCount(), 1089);
    EXPECT_STREQ(arrPlain[0].GetText(), "eff_magicparade");
    EXPECT_STREQ(arrPlain[7].GetText(), "eff_col_arrow_earth_01");
    // The materials run from 0 to 22, so these two names stand for the first and the last block of
    // the list.
    bCString const strFirst = eCCollisionShape::GetMaterialName(static_cast<eEShapeMaterial>(0));
    bCString const strLast  = eCCollisionShape::GetMaterialName(static_cast<eEShapeMaterial>(22));
    EXPECT_STREQ(arrPlain[8].GetText(),
                 (bCString("eff_col_weaponhitsweapon_") + strFirst + "_" + strFirst + "_01").GetText());
    EXPECT_STREQ(arrPlain[9].GetText(),
                 (bCString("eff_col_weaponhitslevel_") + strFirst + "_" + strFirst + "_01").GetText());
    // One block holds 23 pairs of weapon and level hits, 46 names, and then the arrow hit. The
    // first block starts at 8, which puts its arrow name at 8 + 46 = 54.
    EXPECT_STREQ(arrPlain[8 + 46].GetText(), (bCString("eff_col_arrow_") + strFirst + "_01").GetText());
    // The last block starts at 8 + 22 * 47 = 1042, and its arrow name at 1042 + 46 = 1088 closes
    // the list.
    EXPECT_STREQ(arrPlain[1088].GetText(), (bCString("eff_col_arrow_") + strLast + "_01").GetText());

    bTObjArray<bCString> arrCreature;
    gCScriptRoutine_PS::AddEffectDependencies(bCString("Wolf_Grey_01"), TSTrue, arrCreature);
    ASSERT_EQ(arrCreature.GetCount(), 1091);
    // The creature's two names come before the fixed ones, so every other index moves up by 2. Of
    // Wolf_Grey_01, just the part in front of the first underscore goes into the name.
    EXPECT_STREQ(arrCreature[0].GetText(), "eff_creature_Wolf_die_01");
    EXPECT_STREQ(arrCreature[1].GetText(), "eff_creature_Wolf_stumble_01");
}

// Processing: in the processing range the component is processed with its
// processible; class processing off stops every routine component and on
// again resumes them with their state.
TEST(ScriptRoutine, ClassProcessingSwitchStopsAllUnits)
{
    CGameSandbox Game;
    ASSERT_EQ(Game.Start(), bEResult_Ok);
    Game.App().SetGameRunning(TSTrue);
    // The switch and the frame time source outlast a single component, so they are put back in a
    // destructor. That also runs when an ASSERT leaves the test early, and keeps later tests from
    // starting with processing off or a fixed frame time.
    struct SRestore
    {
        ~SRestore()
        {
            // A temporary component is enough to reach the switch, because it acts on the whole
            // class and not on the object it is called on.
            gCScriptRoutine_PS().EnableClassProcessing(TSTrue);
            gCScriptProcessingUnit::SetFrameSecondsSource(nullptr);
        }
    } Restore;
    // Every frame lasts exactly a quarter of a second, so the task time of a component tells how
    // many frames have processed it: 0.5 means two.
    gCScriptProcessingUnit::SetFrameSecondsSource([]() -> TSF32 { return 0.25f; });
    std::vector<eCDynamicEntity *>    arrEntities;
    std::vector<gCScriptRoutine_PS *> arrRoutines;
    for (int i = 0; i < 3; ++i)
    {
        eCDynamicEntity * pEntity = new eCDynamicEntity;
        pEntity->Create();
        auto * pRoutine = new gCScriptRoutine_PS;
        ASSERT_TRUE(pEntity->AddPropertySet(pRoutine));
        pRoutine->ReleaseReference();
        // Entering the range is what registers the component with the processor; RunFrame would
        // pass over it otherwise.
        pRoutine->EnterProcessingRange();
        EXPECT_TRUE(pRoutine->IsProcessorRegistered());
        pRoutine->GetSPU().SetSelfEntity(pEntity);
        pRoutine->AISetTask(bCString("ZS_Whatever"));
        arrEntities.push_back(pEntity);
        // The vector holds plain pointers without a reference, so they may be used until the
        // entities are destroyed at the end of the test.
        arrRoutines.push_back(pRoutine);
    }
    // Runs a single pass of the processor, limited by the mask to the routine components.
    auto RunFrame = [] { eCProcessor::GetInstance().Process(gCScriptRoutine_PS::CProcessor::ms_u32Mask); };
    RunFrame();
    for (gCScriptRoutine_PS * pRoutine : arrRoutines)
        EXPECT_FLOAT_EQ(pRoutine->GetTaskTime(), 0.25f);
    // The switch is turned off through component 1 and read back through component 0, then turned
    // on through component 2, which shows that all of them share it.
    arrRoutines[1]->EnableClassProcessing(TSFalse);
    EXPECT_FALSE(arrRoutines[0]->IsClassProcessingEnabled());
    RunFrame();
    for (gCScriptRoutine_PS * pRoutine : arrRoutines)
        EXPECT_FLOAT_EQ(pRoutine->GetTaskTime(), 0.25f);
    arrRoutines[2]->EnableClassProcessing(TSTrue);
    RunFrame();
    for (gCScriptRoutine_PS * pRoutine : arrRoutines)
    {
        // Two of the three frames counted, 2 * 0.25 = 0.5; the frame run while processing was off
        // is not made up for.
        EXPECT_FLOAT_EQ(pRoutine->GetTaskTime(), 0.5f);
        EXPECT_STREQ(pRoutine->GetCurrentTask().GetText(), "ZS_Whatever");
    }
    // Out of range: no longer processed, the state kept.
    arrRoutines[0]->ExitProcessingRange();
    EXPECT_FALSE(arrRoutines[0]->IsProcessorRegistered());
    RunFrame();
    // Component 0 stays at 0.5 after leaving the range, while component 1 is processed once more
    // and reaches 0.75.
    EXPECT_FLOAT_EQ(arrRoutines[0]->GetTaskTime(), 0.5f);
    EXPECT_FLOAT_EQ(arrRoutines[1]->GetTaskTime(), 0.75f);
    for (eCDynamicEntity * pEntity : arrEntities)
    {
        pEntity->Destroy();
        pEntity->ReleaseReference();
    }
    Game.Stop();
}
