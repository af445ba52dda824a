/*
 * Checks the table that pairs script names of info commands with numeric ids, and the two
 * functions that answer from it: the lookup by name and the test whether an id can be created. The
 * first test samples the lookup with edge cases, the second checks that the table is consistent in
 * itself and with the creatable ids, and the third pins every pair to its position. The tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/infos/ts_infocommandtype.h"

TEST(InfoCommandNames, NamesFindTheirIdsIgnoringCaseAndUnknownNamesNone)
{
    struct SCase
    {
        char const * m_pcName;
        // Expected ids are plain numbers, so a shift in the enumeration's values fails here. A
        // result of -1 means that no command has the name.
        TSI32        m_iType;
    };
    for (SCase const & Case : {
             // The table listed in the last test has no empty name, so this answer does not come
             // from a pair. A caller cannot use an empty name to mean "no command".
             SCase{"", 27},                       // the empty name is Say
             SCase{"Say", 27},                    //
             SCase{"sAY", 27},                    // case does not matter
             SCase{"Back", 2},                    // the first pair
             SCase{"StartTutorial", 66},          // the last pair
             SCase{"GiveXP", 15},                 // not taken for its prefix "Give"
             SCase{"Give", 14},                   //
             SCase{"SaySVM", 32},                 //
             SCase{"DOLOOT", 9},                  //
             SCase{"RunAIScript", 64},            //
             SCase{"AddInfoSystemEndScript", 65}, //
             SCase{"Think", -1},                  // made by class name only
             SCase{"Teach", -1},                  //
             SCase{"AddLogText", -1},             //
             SCase{"Sa", -1},                     // no prefix matching
             SCase{"Say ", -1},                   // nor trimming
             SCase{"gCInfoCommandSay", -1},       // the class name is no script name
         })
        EXPECT_EQ(g_FindInfoCommandByName(bCString(Case.m_pcName)), Case.m_iType) << '"' << Case.m_pcName << '"';
}

TEST(InfoCommandNames, TheTableHoldsFortyNineDistinctIdsAndOnlyThoseAreCreatable)
{
    // Filled in by the call below together with the returned pointer; the count is the only bound
    // for walking the pairs.
    TSI32                     iCount = 0;
    gSInfoCommandName const * pPairs = g_GetInfoCommandNames(iCount);
    ASSERT_EQ(iCount, 49);
    // Sets drop duplicates, so a size equal to the pair count proves that all entries differ. The
    // names are held as std::string to compare their characters rather than their pointers.
    std::set<TSI32>       Ids;
    std::set<std::string> Names;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        Ids.insert(pPairs[i].m_Type);
        Names.insert(pPairs[i].m_pcName);
        // Every name finds its own pair: no earlier pair shadows it.
        EXPECT_EQ(g_FindInfoCommandByName(bCString(pPairs[i].m_pcName)), pPairs[i].m_Type) << pPairs[i].m_pcName;
    }
    EXPECT_EQ(Ids.size(), 49u);
    // This set tells upper from lower case, while the lookup does not. Two names differing only in
    // case would pass here but fail in the loop above, where the later one would find the id of
    // the earlier.
    EXPECT_EQ(Names.size(), 49u);

    // The ids outside the table are made by class name only, or belong to
    // no class at all.
    std::set<TSI32> const NotCreatable = {0, 6, 8, 18, 19, 20, 24, 26, 36, 53, 54, 57, 58, 59, 60, 61, 62, 63};
    // Runs one step past both ends of the id range. The range 0 to 66 holds 67 ids; less the 18
    // listed above, that leaves the 49 of the table.
    for (TSI32 iType = -1; iType <= 67; ++iType)
    {
        // For example, 9 is in range and not listed, so true is expected; 8 is listed, and -1 and
        // 67 are out of range, so those give false.
        bool const bExpected = iType >= 0 && iType <= 66 && NotCreatable.count(iType) == 0;
        // Comparing with TSFalse gives a plain bool, so any other value of the result counts as
        // true.
        EXPECT_EQ(g_IsCreatableInfoCommand(iType) != TSFalse, bExpected) << iType;
    }
}

// The table's pairs in their order.
TEST(InfoCommandNames, ThePairsStandInTheirOrder)
{
    // Runs parallel to arrTypes: entry i of both describes pair i, so a new command must be added
    // at the same position in each. For example, index 11 is "GiveXP" with 15 and index 12 is
    // "Give" with 14.
    char const * const        arrNames[] = {"Back",
                                            "End",
                                            "Description",
                                            "Say",
                                            "SaySVM",
                                            "SaySound",
                                            "SayKeepItUp",
                                            "SayConfirm",
                                            "SayHoldingPosition",
                                            "PickPocket",
                                            "Attack",
                                            "GiveXP",
                                            "Give",
                                            "Wear",
                                            "Use",
                                            "Heal",
                                            "Sleep",
                                            "SetTeachEnabled",
                                            "SetTradeEnabled",
                                            "SetPartyEnabled",
                                            "SetMobEnabled",
                                            "SetSlaveryEnabled",
                                            "SetSleepingPoint",
                                            "SetWorkingPoint",
                                            "SetRelaxingPoint",
                                            "FullStop",
                                            "SetRoutine",
                                            "SetGuardStatus",
                                            "SetGameEvent",
                                            "ClearGameEvent",
                                            "MoveTo",
                                            "SetSectorStatus",
                                            "RunQuest",
                                            "CloseQuest",
                                            "SucceedQuest",
                                            "StartEffect",
                                            "DoTrade",
                                            "DoLoot",
                                            "ShowPicture",
                                            "ShowSubtitle",
                                            "PlayMusic",
                                            "InfoWait",
                                            "EndGame",
                                            "BoostAttribs",
                                            "Trigger",
                                            "RunInfo",
                                            "RunAIScript",
                                            "AddInfoSystemEndScript",
                                            "StartTutorial"};
    // The ids do not follow the table order: position 0 holds 2 and position 1 holds 11. An id
    // therefore cannot serve as an index into the pairs.
    TSI32 const               arrTypes[] = {2,  11, 7,  27, 32, 31, 30, 28, 29, 22, 1,  15, 14, 52, 51, 16, 48,
                                            43, 44, 37, 35, 40, 41, 45, 38, 13, 39, 34, 33, 4,  21, 42, 25, 5,
                                            50, 49, 10, 9,  46, 47, 23, 17, 12, 3,  55, 56, 64, 65, 66};
    TSI32                     iCount     = 0;
    gSInfoCommandName const * pPairs     = g_GetInfoCommandNames(iCount);
    // Must be an ASSERT, because the loop takes its bound from iCount; a larger count would read
    // past the end of both 49-entry arrays.
    ASSERT_EQ(iCount, 49);
    for (TSI32 i = 0; i < iCount; ++i)
    {
        // Compares the exact spelling, including case, which the case-blind lookup in the other
        // tests cannot check.
        EXPECT_STREQ(pPairs[i].m_pcName, arrNames[i]) << i;
        EXPECT_EQ(pPairs[i].m_Type, arrTypes[i]) << arrNames[i];
    }
}
