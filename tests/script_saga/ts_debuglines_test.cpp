// The entity debug lines: which lines an entity gets, in which colours,
// fading with the distance to the player.

#include <cstdint>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "game/hud/ts_entitydebugstatic2.h"
#include "game/navigation/propertysets/ts_aizone_ps.h"
#include "ts_scriptworld.h"

namespace
{
    // Fixture that calls the debug line script directly and turns what it writes into plain
    // strings, so that a test can compare a whole block at once. "SL_Watched" is handed to the
    // base class so that the last test can set that script's result with Answer.
    class DebugLines : public CScriptWorld
    {
    protected:
        DebugLines() : CScriptWorld({"SL_Watched"}) {}

        // The script's lines for the entity ("label=value"), its result in
        // a_iResult.
        static std::vector<std::string> Lines(Entity const & a_Entity, TSI32 & a_iResult,
                                              bTObjArray<gSEntityDebugLine> * a_pLines = nullptr)
        {
            // Without an array from the caller the lines go into a local one and only their texts
            // survive. A test that also checks colours passes its own array and reads the entries
            // after the call.
            bTObjArray<gSEntityDebugLine>   arrOwn;
            bTObjArray<gSEntityDebugLine> & arrLines = a_pLines ? *a_pLines : arrOwn;
            // The script takes the array by address, packed into the integer argument, so the
            // array must outlive the call. Its type must also be exactly the one the script casts
            // back to, as the compiler can't check it.
            a_iResult                                = eCScriptProxyScript(bCString("OnGetEntityDebugLines"))
                            .CallScript(a_Entity.GetInstance(), nullptr, reinterpret_cast<std::intptr_t>(&arrLines));
            std::vector<std::string> arrTexts;
            for (TSI32 i = 0; i < arrLines.GetCount(); ++i)
                arrTexts.push_back(std::string(arrLines[i].m_strLabel.GetText()) + "=" +
                                   arrLines[i].m_strValue.GetText());
            return arrTexts;
        }
    };
} // namespace

// An NPC near the player: its groups of lines in order, the labels yellow
// and green by group, the texts white; the locks only when set.
TEST_F(DebugLines, AnNpcsLinesAndColours)
{
    // The fade is measured from the player, so he has to exist first. At 500 cm the guard is
    // inside the full-strength range, which is why alpha 1 is expected below.
    Player();
    Entity const Guard = Character("Guard", gEAIMode_Threaten, bCVector(0.0f, 0.0f, 500.0f));
    Npc(Guard)->SetGuild(gEGuild_Grd);
    Npc(Guard)->SetGroup(bCString("Gate"));
    Npc(Guard)->SetReason(gEReason_PlayerWeapon);
    Routine(Guard)->SetCurrentTask(bCString("ZS_Guard"));
    Routine(Guard)->SetTaskPosition(3);
    Routine(Guard)->SetCurrentState(bCString("ZS_Threaten"));
    TSI32 iResult = 0;
    EXPECT_EQ(Lines(Guard, iResult),
              (std::vector<std::string>{"Guild=Grd", "Group=Gate", "Mode=Threaten", "Task=ZS_Guard", "TaskPos=3",
                                        "State=ZS_Threaten", "Reason=PlayerWeapon"}));
    EXPECT_EQ(iResult, 1);

    // Both locks appear between Group and Mode, at indices 2 and 3, so the seven lines become nine
    // and Mode moves from 2 to 4.
    Npc(Guard)->SetAttitudeLock(gEAttitude_Hostile);
    Npc(Guard)->SetBraveryOverride(gEBraveryOverride_Coward);
    bTObjArray<gSEntityDebugLine>  arrLines;
    std::vector<std::string> const arrTexts = Lines(Guard, iResult, &arrLines);
    ASSERT_EQ(arrTexts.size(), 9u);
    EXPECT_EQ(arrTexts[2], "AttLock=Hostile");
    EXPECT_EQ(arrTexts[3], "B-OR=Coward");
    // One entry per line in the order above: true for the two locks and for Reason at index 8.
    // Yellow and green both have full green and no blue, so red alone tells them apart.
    bool const arrGreen[] = {false, false, true, true, false, false, false, false, true};
    for (TSI32 i = 0; i < 9; ++i)
    {
        gSEntityDebugLine const & Line = arrLines[i];
        EXPECT_FLOAT_EQ(Line.m_LabelColor.GetRed(), arrGreen[i] ? 0.0f : 1.0f) << arrTexts[i];
        EXPECT_FLOAT_EQ(Line.m_LabelColor.GetGreen(), 1.0f) << arrTexts[i];
        EXPECT_FLOAT_EQ(Line.m_LabelColor.GetBlue(), 0.0f) << arrTexts[i];
        EXPECT_FLOAT_EQ(Line.m_LabelColor.GetAlpha(), 1.0f) << arrTexts[i];
        EXPECT_FLOAT_EQ(Line.m_ValueColor.GetRed(), 1.0f);
        EXPECT_FLOAT_EQ(Line.m_ValueColor.GetBlue(), 1.0f);
    }

    // Values from saved data outside the tables read "?".
    Npc(Guard)->SetGuild(static_cast<gEGuild>(40));
    // A negative value checks the lower bound of the name lookup, as the 40 above checks the upper
    // one.
    Npc(Guard)->SetReason(static_cast<gEReason>(-3));
    Routine(Guard)->SetAIMode(static_cast<gEAIMode>(13));
    std::vector<std::string> const arrOdd = Lines(Guard, iResult);
    EXPECT_EQ(arrOdd.front(), "Guild=?");
    // Index 4 because the locks are still set from the step before.
    EXPECT_EQ(arrOdd[4], "Mode=?");
    EXPECT_EQ(arrOdd.back(), "Reason=?");
}

// The block fades from 1000 cm and is gone from 2000; an entity without
// navigation (an item, a door) has none; nor does a call without a line
// array.
TEST_F(DebugLines, FadeAndNoLines)
{
    Player();
    struct
    {
        float fDistance;
        TSI32 iResult;
        // Between the limits alpha falls linearly, (2000 - distance) / 1000: 1500 gives 0.5 and
        // 1900 gives 0.1. At exactly 1000 it is still 1, and at exactly 2000 the script returns 0
        // and adds no line.
        float fAlpha;
    } const arrCases[] = {{900.0f, 1, 1.0f},  {1000.0f, 1, 1.0f}, {1500.0f, 1, 0.5f},
                          {1900.0f, 1, 0.1f}, {2000.0f, 0, 0.0f}, {5000.0f, 0, 0.0f}};
    for (auto const & Case : arrCases)
    {
        Entity const                  Far = Character("Far", gEAIMode_Routine, bCVector(Case.fDistance, 0.0f, 0.0f));
        bTObjArray<gSEntityDebugLine> arrLines;
        TSI32                         iResult = -1;
        Lines(Far, iResult, &arrLines);
        EXPECT_EQ(iResult, Case.iResult) << Case.fDistance;
        if (Case.iResult == 0)
            EXPECT_EQ(arrLines.GetCount(), 0) << Case.fDistance;
        else
        {
            // Stops the test here if the block is empty, since the next lines read entry 0.
            ASSERT_GT(arrLines.GetCount(), 0);
            EXPECT_NEAR(arrLines[0].m_LabelColor.GetAlpha(), Case.fAlpha, 1e-5f) << Case.fDistance;
            EXPECT_NEAR(arrLines[0].m_ValueColor.GetAlpha(), Case.fAlpha, 1e-5f) << Case.fDistance;
        }
    }
    Entity const Item(Make("Item"));
    TSI32        iResult = -1;
    EXPECT_TRUE(Lines(Item, iResult).empty());
    EXPECT_EQ(iResult, 0);
    Entity const Near = Character("Near", gEAIMode_Routine);
    // This character would get lines with a valid array, so the 0 can only come from the null
    // address.
    EXPECT_EQ(eCScriptProxyScript(bCString("OnGetEntityDebugLines")).CallScript(Near.GetInstance(), nullptr, 0), 0);
}

// The player's own lines: the room's guild and group only inside a room,
// the security level only when his place has one.
TEST_F(DebugLines, ThePlayersPlace)
{
    Entity const             Hero     = Player();
    TSI32                    iResult  = 0;
    std::vector<std::string> arrLines = Lines(Hero, iResult);
    EXPECT_EQ(arrLines.back(), "Reason=None") << "no security level: no place lines";

    Answer("SL_Watched", 2);
    // The property name doubles as the name of the script that is asked for the level: its answer
    // 2 is shown as "Watched".
    Entity::SetListOfPropertyNames(Hero, {bCString("SL_Watched")});
    arrLines = Lines(Hero, iResult);
    EXPECT_EQ(arrLines.back(), "R-SL=Watched");
    // Place lines follow Reason, so finding Reason directly before R-SL proves that no room line
    // lies between them.
    EXPECT_EQ(arrLines[arrLines.size() - 2], "Reason=None") << "outside rooms: no R-Guild, no R-Group";

    Entity const  Room(Make("Tavern"));
    gCAIZone_PS * pZone = Add<gCAIZone_PS>(Room);
    pZone->SetGuild(gEGuild_Cit);
    pZone->SetGroup(bCString("Harbour"));
    Entity::SetRoom(Hero, Room);
    arrLines = Lines(Hero, iResult);
    // Compares only the tail, which fixes the order of the place lines: guild, group, then
    // security level.
    EXPECT_EQ(std::vector<std::string>(arrLines.end() - 3, arrLines.end()),
              (std::vector<std::string>{"R-Guild=Cit", "R-Group=Harbour", "R-SL=Watched"}));
    // Room and property stay as they were; only the answer changes, so the line is still written,
    // with "?" as its value.
    Answer("SL_Watched", 9);
    EXPECT_EQ(Lines(Hero, iResult).back(), "R-SL=?") << "a level out of the table";
}
