// The effect commands and the effect document: the registered command
// classes, the command's step rules, the sequence's list operations, its
// sort, its copies and its binary and raw forms, bad stored data.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/ts_filesandbox.h"
#include "game/effects/ts_effectcommands.h"
#include "game/effects/ts_effectcommandspawnentity.h"
#include "ts_effecttesting.h"

// Checks the effect commands and the sequence that holds them, from creation by class name,
// through stepping on an effect's clock, to sorting, copying and storage in binary and raw XML
// form. Commands come from the class registry or the test helpers, go into a sequence, and are
// then compared by command string, by pointer or by the call log. That log, g_arrEffectCalls, is
// global, so a test clears it before a step whose calls it compares. Commands and sequences are
// reference-counted: a command handed to g_NewSequence is owned by the sequence from then on, and
// releasing the sequence is enough.
TS_IMPLEMENT_PROPERTYOBJECT(gCTestEffectCommand, gCEffectCommand)
TS_IMPLEMENT_PROPERTYOBJECT(gCTestEntityCommand, gCEffectCommandEntity)

namespace
{
    // Copies the whole stream whatever its current position, so it can be called right after a
    // write. An empty stream gives an empty vector without asking for a buffer.
    std::vector<TSU8> EffectStreamBytes(bCMemoryStream & a_Stream)
    {
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU32 const  u32Size = static_cast<TSU32>(a_Stream.GetSize());
        TSU8 const * p       = u32Size ? a_Stream.GetBuffer(u32Size) : nullptr;
        // Leaves the stream at its start. The binary form test relies on this: it dumps the record
        // and then reads the object from the same stream without a seek of its own.
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        return p ? std::vector<TSU8>(p, p + u32Size) : std::vector<TSU8>();
    }

    // Turns the list into its command strings in list order, so that one comparison checks count,
    // classes and order together. The entries are used unchecked, so the list must hold no null.
    std::vector<std::string> EffectCommandStrings(gCEffectCommandSequence2 const & a_Sequence)
    {
        std::vector<std::string> arrNames;
        for (TSI32 i = 0; i < a_Sequence.GetItemCount(); ++i)
            arrNames.push_back(a_Sequence.GetItem(i)->GetCommandString().GetText());
        return arrNames;
    }

    // Creates a command through the class registry. The cast is not checked at run time, so the
    // name must be that of a class derived from gCEffectCommand. The caller gets the one creation
    // reference and must release it or hand the command to g_NewSequence. An unknown name records
    // a test failure and returns null.
    gCEffectCommand * NewEffectCommand(char const * a_pcClass, TSF32 a_fOffset)
    {
        auto * pCommand = static_cast<gCEffectCommand *>(bCPropertyObjectTypeBase::QueryNewObject(a_pcClass));
        EXPECT_NE(pCommand, nullptr) << a_pcClass;
        if (pCommand)
            pCommand->SetTimeOffset(a_fOffset);
        return pCommand;
    }
} // namespace

TEST(EffectCommand, EveryCommandClassIsRegisteredWithItsBaseStringAndPriority)
{
    struct SCase
    {
        char const * pcClass;
        char const * pcBase;
        char const * pcString;
        TSI32        iPriority;
    };
    // The priorities order commands that share one time offset, higher first: spawns are positive,
    // kills negative and the rest 0, so an entity is spawned before commands at the same moment
    // act on it and before it is killed. The last two rows are the base classes, which answer
    // "Invalid" and 0.
    SCase const arrCases[] = {
        {"gCEffectCommandSpawnEntity", "gCEffectCommandEntity", "SpawnEntity", 1000},
        {"gCEffectCommandSpawnEntityList", "gCEffectCommandEntity", "SpawnEntityList", 1100},
        {"gCEffectCommandSpawnEntitySwitch", "gCEffectCommandEntity", "SpawnEntitySwitch", 1200},
        {"gCEffectCommandKillEntity", "gCEffectCommandEntity", "KillEntity", -1000},
        {"gCEffectCommandKillEntityRange", "gCEffectCommandEntity", "KillEntityRange", -1100},
        {"gCEffectCommandModifyEntity", "gCEffectCommand", "ModifyEntity", 0},
        {"gCEffectCommandTriggerEntity", "gCEffectCommand", "TriggerEntity", 0},
        {"gCEffectCommandPlaySound", "gCEffectCommand", "PlaySound", 0},
        {"gCEffectCommandPlayVoice", "gCEffectCommand", "PlayVoice", 0},
        {"gCEffectCommandSaySVM", "gCEffectCommand", "SaySVM", 0},
        {"gCEffectCommandEarthquake", "gCEffectCommand", "EarthQuake", 0},
        {"gCEffectCommandRunScript", "gCEffectCommand", "RunScript", 0},
        {"gCEffectCommandStartImageEffect", "gCEffectCommand", "StartImageEffect", 0},
        {"gCEffectCommand", "bCObjectRefBase", "Invalid", 0},
        {"gCEffectCommandEntity", "gCEffectCommand", "Invalid", 0},
    };
    for (SCase const & Case : arrCases)
    {
        bCPropertyObjectTypeBase * pType = bCPropertyObjectTypeBase::FromName(Case.pcClass);
        // The registered type is used just below, so a missing class ends the test here instead of
        // dereferencing null.
        ASSERT_NE(pType, nullptr) << Case.pcClass;
        ASSERT_NE(pType->GetBase(), nullptr);
        EXPECT_STREQ(pType->GetBase()->GetClassName().GetText(), Case.pcBase) << Case.pcClass;
        gCEffectCommand * pCommand = NewEffectCommand(Case.pcClass, 0.0f);
        ASSERT_NE(pCommand, nullptr);
        EXPECT_STREQ(pCommand->GetCommandString().GetText(), Case.pcString) << Case.pcClass;
        EXPECT_EQ(pCommand->GetCommandPriority(), Case.iPriority) << Case.pcClass;
        EXPECT_EQ(pCommand->GetVersion(), 1) << Case.pcClass;
        // Gives back the creation reference from NewEffectCommand; no sequence holds this command.
        pCommand->ReleaseReference();
    }
    gCTestEntityCommand Entity;
    // The qualified calls run gCEffectCommand's own versions, whatever the derived class
    // overrides.
    EXPECT_STREQ(Entity.gCEffectCommand::GetCommandString().GetText(), "Invalid");
    EXPECT_EQ(Entity.gCEffectCommand::GetCommandPriority(), 0);
}

TEST(EffectCommand, TheBasesDeclareTimeOffsetAndAReadOnlyDummy)
{
    // The lookup goes through the class's type object, so the declaration is checked without
    // creating a command.
    bCPropertyTypeBase const * pTime = gCEffectCommand::GetThisType().FindPropertyTemplate(bCString("TimeOffset"));
    ASSERT_NE(pTime, nullptr);
    EXPECT_STREQ(pTime->GetPropertyCategory().GetText(), "Time");
    EXPECT_STREQ(pTime->GetValueTypeName().GetText(), "float");
    EXPECT_FALSE(pTime->IsReadOnly());
    bCPropertyTypeBase const * pDummy = gCEffectCommandEntity::GetThisType().FindPropertyTemplate(bCString("Dummy"));
    ASSERT_NE(pDummy, nullptr);
    EXPECT_STREQ(pDummy->GetPropertyCategory().GetText(), "General");
    EXPECT_STREQ(pDummy->GetValueTypeName().GetText(), "int");
    EXPECT_TRUE(pDummy->IsReadOnly());

    auto * pKill = static_cast<gCEffectCommandEntity *>(NewEffectCommand("gCEffectCommandKillEntity", 0.0f));
    // The value comes from a new KillEntity command, which shows that a concrete class inherits
    // the property with its default of -1.
    EXPECT_EQ(pKill->GetDummy(), -1);
    EXPECT_EQ(pKill->GetTimeOffset(), 0.0f);
    // The stored form ends with the reference-counted base's u16 1.
    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, pKill);
    std::vector<TSU8> const arrBytes = EffectStreamBytes(Stream);
    // Guards the two index expressions below, which would run before the start of an empty vector.
    ASSERT_GE(arrBytes.size(), 2u);
    // The low byte comes first, so the u16 value 1 is stored as the bytes 1, 0.
    EXPECT_EQ(arrBytes[arrBytes.size() - 2], 1);
    EXPECT_EQ(arrBytes[arrBytes.size() - 1], 0);
    pKill->ReleaseReference();
}

TEST(EffectCommand, ProcessStartsAtTheOffsetAndStopsWhenTheStepAnswersFalse)
{
    // The log is shared by all tests in the program, so calls left by an earlier one would spoil
    // the comparison.
    g_arrEffectCalls.clear();
    gCEffect                Effect;
    gCTestEffectCommand *   pCommand = g_NewTestCommand("c", 1.5f, 1);
    gSEffectCommandInstance Instance;
    // Effect and command are filled in by hand here, so Process and Stop can be called without a
    // running effect. The state is not set and must start at 0, which is checked below.
    Instance.m_pEffect  = &Effect;
    Instance.m_pCommand = pCommand;
    // The clock of a new effect is 0: before the offset nothing happens.
    EXPECT_TRUE(pCommand->Process(Instance));
    EXPECT_TRUE(g_arrEffectCalls.empty());
    EXPECT_FALSE(pCommand->Stop(Instance)) << "not started";
    EXPECT_EQ(Instance.m_u32State, 0u);
    pCommand->ReleaseReference();

    // Through an effect whose clock runs: 1.5 starts in the step at 2.
    g_arrEffectCalls.clear();
    // The last argument sets how many steps answer true before one answers false. With 1, the
    // command logs a process at clock 2 and another at 3, and the second one ends it. With 0, the
    // first process already ends it.
    gCTestEffectCommand *      pTimed    = g_NewTestCommand("t", 1.5f, 1);
    gCTestEffectCommand *      pOnce     = g_NewTestCommand("o", 0.0f, 0);
    gCEffectCommandSequence2 * pSequence = g_NewSequence("Timed", {pTimed, pOnce});
    gCEffect                   Run;
    Run.SetCommandSequence(pSequence);
    // Start makes a first step itself, at clock 0. That is why the command with offset 0 has its
    // calls logged before any Process call on the effect.
    Run.Start(nullptr, nullptr, bCMatrix::GetIdentity(), TSFalse);
    // The base-like step: start, process, stop in one call at time 0.
    EXPECT_EQ(g_arrEffectCalls, (std::vector<std::string>{"o:start@0", "o:process@0", "o:stop@0"}));
    g_arrEffectCalls.clear();
    EXPECT_TRUE(Run.Process(1.0f));
    EXPECT_TRUE(g_arrEffectCalls.empty()) << "1 < 1.5";
    // The clock goes from 1 to 2 and passes 1.5. The start is logged with the clock of the step,
    // 2, not with the offset, and the first process follows in the same step.
    EXPECT_TRUE(Run.Process(1.0f));
    EXPECT_EQ(g_arrEffectCalls, (std::vector<std::string>{"t:start@2", "t:process@2"}));
    g_arrEffectCalls.clear();
    // At clock 3 the timed command answers false and is stopped in the same step. The other one
    // ended at 0, so nothing is left to run and the effect itself answers false.
    EXPECT_FALSE(Run.Process(1.0f));
    EXPECT_EQ(g_arrEffectCalls, (std::vector<std::string>{"t:process@3", "t:stop@3"}));
    // A finished record answers false and calls nothing; Stop as well.
    g_arrEffectCalls.clear();
    // The record is copied, so the calls below act on the copy and not on the effect's own entry.
    // State 2 is finished, after 0 for not started and 1 for running.
    gSEffectCommandInstance Finished = Run.GetCommandInstances().GetAt(0);
    EXPECT_EQ(Finished.m_u32State, 2u);
    EXPECT_FALSE(Finished.m_pCommand->Process(Finished));
    EXPECT_FALSE(Finished.m_pCommand->Stop(Finished));
    EXPECT_TRUE(g_arrEffectCalls.empty());
    pSequence->ReleaseReference();
}

TEST(EffectCommand, ARunningCommandStopsOnceAndANaNOffsetNeverStarts)
{
    g_arrEffectCalls.clear();
    // A count of 100 keeps this command running through the single step below, so that it can be
    // stopped from outside while in state 1.
    gCTestEffectCommand *      pLong     = g_NewTestCommand("l", 0.0f, 100);
    // Every ordered comparison with NaN is false, so the clock never counts as having reached this
    // offset, not even at 10.
    gCTestEffectCommand *      pNaN      = g_NewTestCommand("n", std::numeric_limits<TSF32>::quiet_NaN(), 0);
    gCEffectCommandSequence2 * pSequence = g_NewSequence("Long", {pLong, pNaN});
    gCEffect                   Run;
    Run.SetCommandSequence(pSequence);
    Run.Start(nullptr, nullptr, bCMatrix::GetIdentity(), TSFalse);
    EXPECT_TRUE(Run.Process(10.0f));
    gSEffectCommandInstance Record = Run.GetCommandInstances().GetAt(0);
    ASSERT_EQ(Record.m_pCommand, pLong);
    g_arrEffectCalls.clear();
    // Stopping from outside makes the stop call and answers true, but the record keeps state 1.
    // Only a step that answers false brings a record to state 2 in these tests.
    EXPECT_TRUE(pLong->Stop(Record));
    EXPECT_EQ(Record.m_u32State, 1u) << "Stop leaves the state";
    EXPECT_EQ(g_arrEffectCalls, (std::vector<std::string>{"l:stop@10"}));
    // The record is looked up by its command pointer, so the check does not depend on where the
    // effect placed it.
    for (TSI32 i = 0; i < Run.GetCommandInstances().GetCount(); ++i)
        if (Run.GetCommandInstances().GetAt(i).m_pCommand == pNaN)
        {
            EXPECT_EQ(Run.GetCommandInstances().GetAt(i).m_u32State, 0u) << "NaN: never started";
        }
    pSequence->ReleaseReference();
}

// A running record is stepped only while its effect's clock is at or past
// the command's offset: a clock set back (a negative frame time) or an
// offset raised while the command runs holds it without a call, in the
// running state, and the effect stays alive.
TEST(EffectCommand, ARunningCommandBelowItsOffsetHoldsWithoutAStep)
{
    g_arrEffectCalls.clear();
    gCTestEffectCommand *      pRun      = g_NewTestCommand("r", 1.0f, 100);
    gCEffectCommandSequence2 * pSequence = g_NewSequence("Held", {pRun});
    gCEffect                   Run;
    Run.SetCommandSequence(pSequence);
    Run.Start(nullptr, nullptr, bCMatrix::GetIdentity(), TSFalse);
    EXPECT_TRUE(Run.Process(2.0f));
    EXPECT_EQ(g_arrEffectCalls, (std::vector<std::string>{"r:start@2", "r:process@2"}));
    g_arrEffectCalls.clear();
    // The clock goes from 2 back to 0.5, below the offset 1. The answer is still true, because a
    // held command is not a finished one.
    EXPECT_TRUE(Run.Process(-1.5f)) << "held at 0.5";
    EXPECT_TRUE(g_arrEffectCalls.empty());
    EXPECT_EQ(Run.GetCommandInstances().GetAt(0).m_u32State, 1u);
    // The clock is now 0.5 + 1 = 1.5, past the offset again. Since the record stayed in state 1,
    // only the process call follows.
    EXPECT_TRUE(Run.Process(1.0f));
    EXPECT_EQ(g_arrEffectCalls, (std::vector<std::string>{"r:process@1.5"})) << "no second start";
    g_arrEffectCalls.clear();
    // The offset is read from the command at each step and not fixed when it starts, so raising it
    // to 5 holds the running command at clock 2.5.
    pRun->SetTimeOffset(5.0f);
    EXPECT_TRUE(Run.Process(1.0f)) << "held at 2.5 below 5";
    EXPECT_TRUE(g_arrEffectCalls.empty());
    EXPECT_EQ(Run.GetCommandInstances().GetAt(0).m_u32State, 1u);
    pSequence->ReleaseReference();
}

// A time offset that is no number comes after every number, so that a
// sorted sequence sorted again (as a read, written and read again one is)
// keeps its order wherever the NaN stood.
TEST(EffectSequence, AnOffsetThatIsNoNumberSortsLastAndASortedSequenceKeepsItsOrder)
{
    TSF32 const                           fNaN     = std::numeric_limits<TSF32>::quiet_NaN();
    // The NaN stands first, in the middle, last and twice. A plain less-than cannot place it,
    // since NaN is neither below nor above any number, and the result would then depend on where
    // it stood. The second row must become 0.5, 1, 2, NaN.
    std::vector<std::vector<TSF32>> const arrCases = {
        {fNaN, 1.0f, 0.5f},
        {1.0f, fNaN, 0.5f, 2.0f},
        {0.5f, 2.0f, fNaN},
        {fNaN, fNaN, 1.0f},
    };
    for (std::vector<TSF32> const & arrOffsets : arrCases)
    {
        auto * pSequence = static_cast<gCEffectCommandSequence2 *>(gCEffectCommandSequence2::CreateObject());
        for (TSF32 fOffset : arrOffsets)
        {
            gCEffectCommand * pCommand = NewEffectCommand("gCEffectCommandPlaySound", fOffset);
            pSequence->InsertItem(pCommand);
            // The sequence took its own reference on insert, so the local one can go at once and
            // the sequence alone keeps the command alive.
            pCommand->ReleaseReference();
        }
        pSequence->SortItems();
        // The order is kept as pointers, not offsets: NaN is not equal to itself, and two NaN
        // entries can be told apart only by address.
        std::vector<gCEffectCommand *> arrFirst;
        for (TSI32 i = 0; i < pSequence->GetItemCount(); ++i)
            arrFirst.push_back(pSequence->GetItem(i));
        TSI32 iNumbers = 0;
        // Counts the offsets that are numbers, which gives the index where the NaN entries must
        // begin. For {1, NaN, 0.5, 2} that is 3, so places 0 to 2 are numbers and place 3 is the
        // NaN.
        for (TSF32 fOffset : arrOffsets)
            iNumbers += std::isnan(fOffset) ? 0 : 1;
        for (TSI32 i = 0; i < pSequence->GetItemCount(); ++i)
        {
            EXPECT_EQ(std::isnan(pSequence->GetItem(i)->GetTimeOffset()), i >= iNumbers) << i;
            // Only neighbours that are both numbers are compared, because a comparison with NaN
            // would fail whatever the order.
            if (i > 0 && i < iNumbers)
                EXPECT_LE(pSequence->GetItem(i - 1)->GetTimeOffset(), pSequence->GetItem(i)->GetTimeOffset()) << i;
        }
        pSequence->SortItems();
        for (TSI32 i = 0; i < pSequence->GetItemCount(); ++i)
            EXPECT_EQ(pSequence->GetItem(i), arrFirst[static_cast<std::size_t>(i)]) << "sorted again, place " << i;
        pSequence->ReleaseReference();
    }
}

TEST(EffectSequence, ANewSequenceHasItsDefaultsAndTheListOperationsAnswerAsDocumented)
{
    auto * pSequence = static_cast<gCEffectCommandSequence2 *>(gCEffectCommandSequence2::CreateObject());
    EXPECT_FALSE(pSequence->GetPlayerOnly());
    EXPECT_EQ(pSequence->GetDistToPlayer(), -1.0f);
    EXPECT_EQ(pSequence->GetItemCount(), 0);
    EXPECT_EQ(pSequence->GetEndTime(), 0.0f);
    EXPECT_STREQ(pSequence->GetRawExt().GetText(), ".xeff");
    EXPECT_STREQ(pSequence->GetRawPath().GetText(), "#K4:/data/raw/effects/");
    // A null command is refused with -1 and the list does not grow, so later code can use the
    // entries without a null check.
    EXPECT_EQ(pSequence->InsertItem(nullptr), -1);
    EXPECT_EQ(pSequence->GetItemCount(), 0);

    gCEffectCommand * pLate  = NewEffectCommand("gCEffectCommandKillEntity", 2.5f);
    gCEffectCommand * pEarly = NewEffectCommand("gCEffectCommandModifyEntity", 0.0f);
    gCEffectCommand * pMid   = NewEffectCommand("gCEffectCommandPlaySound", 1.0f);
    // InsertItem appends and returns the new index. The command now has two references, the test's
    // and the list's.
    EXPECT_EQ(pSequence->InsertItem(pLate), 0);
    EXPECT_EQ(pSequence->InsertItem(pEarly), 1);
    EXPECT_EQ(pSequence->InsertItem(pMid), 2);
    EXPECT_EQ(pSequence->GetItem(0), pLate) << "inserting does not sort";
    // The end time is taken from the last place in the list, not from the largest offset. Here 2.5
    // stands first and 1.0 last, so the answer is 1.0. It is the latest offset only once the list
    // is sorted, as the check after SortItems shows.
    EXPECT_EQ(pSequence->GetEndTime(), 1.0f) << "the last entry's offset";
    pSequence->SortItems();
    EXPECT_EQ(EffectCommandStrings(*pSequence), (std::vector<std::string>{"ModifyEntity", "PlaySound", "KillEntity"}));
    EXPECT_EQ(pSequence->GetEndTime(), 2.5f);
    EXPECT_EQ(pLate->GetReferenceCount(), 2u) << "the sort keeps each reference";

    // With three entries the valid indices are 0 to 2. The values tried are one below, one past
    // the end, and the smallest integer, which catches index arithmetic that overflows.
    for (TSI32 iIndex : {-1, 3, std::numeric_limits<TSI32>::min()})
    {
        EXPECT_FALSE(pSequence->IsValidIndex(iIndex)) << iIndex;
        EXPECT_EQ(pSequence->GetItem(iIndex), nullptr) << iIndex;
        EXPECT_EQ((*pSequence)[iIndex], nullptr) << iIndex;
        EXPECT_FALSE(pSequence->RemoveItem(iIndex)) << iIndex;
    }
    // A command in the list twice: removing by pointer takes the later one.
    EXPECT_EQ(pSequence->InsertItem(pEarly), 3);
    gCEffectCommand * pOther = NewEffectCommand("gCEffectCommandRunScript", 9.0f);
    EXPECT_EQ(pSequence->InsertItem(pOther), 4);
    EXPECT_TRUE(pSequence->RemoveItem(pEarly));
    ASSERT_EQ(pSequence->GetItemCount(), 4);
    EXPECT_EQ(pSequence->GetItem(0), pEarly);
    EXPECT_EQ(pSequence->GetItem(3), pOther);
    EXPECT_FALSE(pSequence->RemoveItem(static_cast<gCEffectCommand *>(nullptr)));
    EXPECT_TRUE(pSequence->RemoveItem(0));
    EXPECT_EQ(pSequence->GetItem(0), pMid) << "the gap closes in order";
    pSequence->RemoveAllItems();
    EXPECT_EQ(pSequence->GetItemCount(), 0);
    // Emptying the list gives back its references, and only the test's own remains.
    EXPECT_EQ(pLate->GetReferenceCount(), 1u);
    // Each pointer is released once, pEarly too although it was inserted twice, because the list
    // has already given back the references it took.
    for (gCEffectCommand * p : {pLate, pEarly, pMid, pOther})
        p->ReleaseReference();
    pSequence->ReleaseReference();
}

TEST(EffectSequence, TheSortRunsEarlierOffsetsFirstAndHigherPrioritiesFirstAtOneOffset)
{
    // The classes and offsets are parallel lists and must have the same length, as one index runs
    // through both. The expected result is given in command strings, not class names.
    struct SCase
    {
        char const *             pcName;
        std::vector<std::string> arrClasses;
        std::vector<TSF32>       arrOffsets;
        std::vector<std::string> arrSorted;
    };
    // The offset decides first and the priority only breaks a tie. In the last case the switch has
    // priority 1200 and the range kill -1100, yet the kill runs first because its offset is 1 and
    // the other's is 2.
    SCase const arrCases[] = {
        {"kill stored before spawn",
         {"gCEffectCommandKillEntity", "gCEffectCommandSpawnEntity"},
         {1.0f, 1.0f},
         {"SpawnEntity", "KillEntity"}},
        {"spawn, list, switch at one offset",
         {"gCEffectCommandSpawnEntity", "gCEffectCommandSpawnEntityList", "gCEffectCommandSpawnEntitySwitch"},
         {0.0f, 0.0f, 0.0f},
         {"SpawnEntitySwitch", "SpawnEntityList", "SpawnEntity"}},
        {"every priority",
         {"gCEffectCommandKillEntityRange", "gCEffectCommandPlaySound", "gCEffectCommandKillEntity",
          "gCEffectCommandSpawnEntity"},
         {0.5f, 0.5f, 0.5f, 0.5f},
         {"SpawnEntity", "PlaySound", "KillEntity", "KillEntityRange"}},
        {"time before priority",
         {"gCEffectCommandSpawnEntitySwitch", "gCEffectCommandKillEntityRange"},
         {2.0f, 1.0f},
         {"KillEntityRange", "SpawnEntitySwitch"}},
    };
    for (SCase const & Case : arrCases)
    {
        std::vector<gCEffectCommand *> arrCommands;
        for (std::size_t i = 0; i < Case.arrClasses.size(); ++i)
            arrCommands.push_back(NewEffectCommand(Case.arrClasses[i].c_str(), Case.arrOffsets[i]));
        gCEffectCommandSequence2 * pSequence = g_NewSequence("Sorted", arrCommands);
        pSequence->SortItems();
        EXPECT_EQ(EffectCommandStrings(*pSequence), Case.arrSorted) << Case.pcName;
        // Releases the commands as well, since g_NewSequence took over their creation references.
        pSequence->ReleaseReference();
    }
}

TEST(EffectSequence, AssignmentClonesTheCommandsAndTakesTheTitleTheCopyConstructorDoesNot)
{
    gCEffectCommandSequence2 * pSource =
        g_NewSequence("Source_Effect", {NewEffectCommand("gCEffectCommandSpawnEntity", 0.5f),
                                        NewEffectCommand("gCEffectCommandKillEntity", 1.0f)});
    pSource->SetPlayerOnly(TSTrue);
    pSource->SetDistToPlayer(250.0f);

    // The target is created empty, so the title, both settings and the commands found in it below
    // can only have come from the assignment.
    auto * pAssigned = static_cast<gCEffectCommandSequence2 *>(gCEffectCommandSequence2::CreateObject());
    *pAssigned       = *pSource;
    EXPECT_STREQ(pAssigned->GetFileTitleA().GetText(), "Source_Effect");
    EXPECT_TRUE(pAssigned->GetPlayerOnly());
    EXPECT_EQ(pAssigned->GetDistToPlayer(), 250.0f);
    // Fatal on purpose, because the entries are dereferenced below.
    ASSERT_EQ(pAssigned->GetItemCount(), 2);
    EXPECT_NE(pAssigned->GetItem(0), pSource->GetItem(0)) << "a clone";
    EXPECT_STREQ(pAssigned->GetItem(0)->GetCommandString().GetText(), "SpawnEntity");
    // Changing the copy and then looking at the source shows that the two hold separate command
    // objects and not two references to one.
    pAssigned->GetItem(0)->SetTimeOffset(7.0f);
    EXPECT_EQ(pSource->GetItem(0)->GetTimeOffset(), 0.5f) << "the source is untouched";
    *pAssigned = *pAssigned;
    // An assignment that emptied its target before copying would lose both commands here, as
    // source and target are the same object.
    EXPECT_EQ(pAssigned->GetItemCount(), 2) << "self-assignment changes nothing";

    auto * pCopied = new gCEffectCommandSequence2(*pSource);
    EXPECT_TRUE(pCopied->GetFileTitleA().IsEmpty()) << "the copy constructor does not copy the title";
    EXPECT_TRUE(pCopied->GetPlayerOnly());
    ASSERT_EQ(pCopied->GetItemCount(), 2);
    EXPECT_NE(pCopied->GetItem(1), pSource->GetItem(1));
    EXPECT_EQ(pCopied->GetItem(1)->GetTimeOffset(), 1.0f);
    // The one reference is the source's own. A command shared with either copy would count at
    // least 2.
    EXPECT_EQ(pSource->GetItem(1)->GetReferenceCount(), 1u) << "shares nothing";
    pCopied->ReleaseReference();
    pAssigned->ReleaseReference();
    pSource->ReleaseReference();
}

TEST(EffectSequence, TheBinaryFormIsThePropertyObjectFormAndReadsBackSorted)
{
    // Stored out of order on purpose: the latest offset first, and the kill before the spawn at
    // the same offset. The order after reading can then only come from a sort.
    gCEffectCommandSequence2 * pSequence =
        g_NewSequence("Stored", {NewEffectCommand("gCEffectCommandKillEntity", 1.0f),
                                 NewEffectCommand("gCEffectCommandSpawnEntity", 1.0f),
                                 NewEffectCommand("gCEffectCommandPlaySound", 0.25f)});
    pSequence->SetDistToPlayer(600.0f);
    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, pSequence);

    // The "Commands" value is an s32 count and the commands as object
    // references: the array's own form.
    bCMemoryStream Value;
    // Writes the array alone, to get the exact bytes that must appear as one unbroken run inside
    // the full record.
    pSequence->GetCommands().Write(Value);
    std::vector<TSU8> const arrValue = EffectStreamBytes(Value);
    ASSERT_GE(arrValue.size(), 4u);
    // This is the lowest byte of the s32 count, for the three commands.
    EXPECT_EQ(arrValue[0], 3);
    std::vector<TSU8> const arrAll = EffectStreamBytes(Stream);
    EXPECT_NE(std::search(arrAll.begin(), arrAll.end(), arrValue.begin(), arrValue.end()), arrAll.end());
    // The own block closes the record: u16 1.
    EXPECT_EQ(arrAll[arrAll.size() - 2], 1);
    EXPECT_EQ(arrAll[arrAll.size() - 1], 0);

    bCObjectBase * pRead = bCPropertyObjectTypeBase::ReadObject(Stream);
    ASSERT_NE(pRead, nullptr);
    ASSERT_TRUE(pRead->IsKindOf(&gCEffectCommandSequence2::GetThisType()));
    auto * pBack = static_cast<gCEffectCommandSequence2 *>(pRead);
    // PlaySound comes first at 0.25. The other two share offset 1, where the spawn's priority 1000
    // goes before the kill's -1000.
    EXPECT_EQ(EffectCommandStrings(*pBack), (std::vector<std::string>{"PlaySound", "SpawnEntity", "KillEntity"}));
    EXPECT_EQ(pBack->GetDistToPlayer(), 600.0f);
    EXPECT_FALSE(pBack->GetPlayerOnly());
    // The read must use up the record exactly, or whatever is stored behind it would be read from
    // the wrong place.
    EXPECT_EQ(Stream.GetRemainingSize(), 0);
    pBack->ReleaseReference();
    pSequence->ReleaseReference();
}

// The own block is the u16 1 that closes the record: a stream cut before
// it ends fails the read, a whole one reads.
TEST(EffectSequence, TheOwnBlockCutShortFailsTheRead)
{
    struct SCase
    {
        std::vector<TSU8> m_arrBytes;
        bool              m_bRead;
    };
    // The u16 is tried with no bytes, with only its low byte and whole. Both short forms must fail
    // the read and mark the stream as failed.
    for (SCase const & Case : {SCase{{}, false}, SCase{{1}, false}, SCase{{1, 0}, true}})
    {
        SCOPED_TRACE(Case.m_arrBytes.size());
        gCEffectCommandSequence2 * pSequence =
            g_NewSequence("Cut", {NewEffectCommand("gCEffectCommandKillEntity", 1.0f)});
        bCMemoryStream Block;
        for (TSU8 const u8Byte : Case.m_arrBytes)
            Block.Write(u8Byte);
        Block.Seek(0, bEStreamSeekMode_Begin);
        // OnRead is called directly on a sequence that already has its command, as it would be
        // once the properties had been read, so only the closing block is under test.
        EXPECT_EQ(static_cast<bool>(pSequence->OnRead(Block)), Case.m_bRead);
        EXPECT_EQ(static_cast<bool>(Block.IsFailed()), !Case.m_bRead);
        EXPECT_EQ(pSequence->GetCommands().GetCount(), 1) << "the commands read before stay";
        pSequence->ReleaseReference();
    }
}

TEST(EffectSequence, AStoredCommandOfAnUnknownOrForeignClassIsLeftOutWithAReport)
{
    gCEffectCommandSequence2 * pSequence =
        g_NewSequence("Mixed_Effect", {NewEffectCommand("gCEffectCommandModifyEntity", 0.0f),
                                       NewEffectCommand("gCEffectCommandSpawnEntity", 1.0f)});
    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, pSequence);
    // Rename the second command's class to one of the same length that no
    // class has.
    std::vector<TSU8> arrBytes = EffectStreamBytes(Stream);
    // Both names have the same length, so the new one can be written over the old one and no
    // length or offset stored in the record goes wrong.
    std::string const strFrom  = "gCEffectCommandSpawnEntity";
    std::string const strTo    = "gCEffectCommandSpawnEntitX";
    auto const        It       = std::search(arrBytes.begin(), arrBytes.end(), strFrom.begin(), strFrom.end());
    ASSERT_NE(It, arrBytes.end());
    std::copy(strTo.begin(), strTo.end(), It);
    bCMemoryStream Changed;
    Changed.Write(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
    Changed.Seek(0, bEStreamSeekMode_Begin);

    FaultCapture   Capture;
    bCObjectBase * pRead = bCPropertyObjectTypeBase::ReadObject(Changed);
    // One command that cannot be made does not fail the document: the read still returns the
    // sequence with the remaining command.
    ASSERT_NE(pRead, nullptr);
    auto * pBack = static_cast<gCEffectCommandSequence2 *>(pRead);
    EXPECT_EQ(EffectCommandStrings(*pBack), (std::vector<std::string>{"ModifyEntity"})) << "no null entry stays";
    // The report names the document once its title is known, as the
    // library's loader sets it after the read.
    pBack->SetFileTitleA(bCString("Mixed_Effect"));
    EXPECT_NE(g_strReport.find("\"Mixed_Effect\" holds 1 command(s) that cannot be made"), std::string::npos)
        << g_strReport;
    pBack->ReleaseReference();
    pSequence->ReleaseReference();
}

TEST(EffectSequence, NegativeAndOversizedCommandCountsFailTheRead)
{
    // One count is negative, the other claims a million commands from a stream that has two bytes
    // left after it.
    for (TSI32 iCount : {-1, 1000000})
    {
        bCMemoryStream Stream;
        Stream.Write(iCount);
        Stream.Write(static_cast<TSU16>(1));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        gCEffectCommandArray arrCommands;
        EXPECT_FALSE(arrCommands.Read(Stream)) << iCount;
        EXPECT_TRUE(Stream.IsFailed()) << iCount;
        // A failed read leaves the array empty, with no partly filled list for a caller to use.
        EXPECT_EQ(arrCommands.GetCount(), 0) << iCount;
    }
}

namespace
{
    // Gives each raw form test its own sandbox with the data folders it needs, so files saved by
    // one test are not seen by another.
    class EffectRaw : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Sandbox.MakeFolder("data/raw/effects");
            m_Sandbox.MakeFolder("data/compiled/library");
            // A fatal failure in SetUp keeps the test body from running, so no test goes on
            // without its mounted folders.
            ASSERT_TRUE(m_Sandbox.Mount(CEngineFileSandbox::DataMountList()));
        }
        // Writes the text as it is, without a terminating zero. It goes through the archive
        // manager, so the path takes the same "#K4:" form that LoadRaw is given.
        static TSBool SaveText(char const * a_pcPath, std::string const & a_strText)
        {
            return eCArchiveManager::GetInstance().SaveFile(bCString(a_pcPath), a_strText.data(),
                                                            static_cast<TSU32>(a_strText.size()));
        }
        CEngineFileSandbox m_Sandbox;
    };
} // namespace

TEST_F(EffectRaw, TheRawDocumentHoldsEachCommandAsTheValueOfAnItemAndReadsBackSorted)
{
    // An entity index and a bone name are set besides the offset, to show that the properties of
    // the derived class survive the raw form and not just those of the base.
    gCEffectCommand * pSpawn = NewEffectCommand("gCEffectCommandSpawnEntity", 0.5f);
    static_cast<gCEffectCommandSpawnEntity *>(pSpawn)->SetEntityIndex(3);
    static_cast<gCEffectCommandSpawnEntity *>(pSpawn)->SetBoneName(bCString("Bip01 Head"));
    // The kill at 2 is stored before the spawn at 0.5, so the order after loading shows that a raw
    // read sorts too.
    gCEffectCommandSequence2 * pSequence =
        g_NewSequence("Raw_Effect", {NewEffectCommand("gCEffectCommandKillEntity", 2.0f), pSpawn});
    pSequence->SetPlayerOnly(TSTrue);
    ASSERT_TRUE(pSequence->SaveRawAs(bCString("Raw_Effect"), bCString("#K4:/data/raw/effects/")));

    // The XML form: "Commands" with an "Item" per command, each a "Value".
    bCXMLParserNode Root;
    // Serializes into a tree in memory, so the structure can be checked node by node apart from
    // the file just saved. The sequence's properties are direct children of the given node.
    ASSERT_TRUE(pSequence->Serialize(&Root));
    bCXMLParserNode * pList = Root.GetChild(bCString("Commands"));
    ASSERT_NE(pList, nullptr);
    TSI32 iItems = 0;
    for (bCXMLParserNode * pItem = pList->GetFirstChild(); pItem; pItem = pItem->GetNextSibling())
    {
        EXPECT_STREQ(pItem->GetTag().GetText(), "Item");
        bCXMLParserNode * pValue = pItem->GetChild(bCString("Value"));
        ASSERT_NE(pValue, nullptr);
        // The class name on each value is what lets the reader create the right command class
        // again.
        bCString strClass;
        EXPECT_TRUE(pValue->GetAttribute(bCString("ClassName"), strClass));
        ++iItems;
    }
    EXPECT_EQ(iItems, 2);

    gCEffectCommandSequence2 * pLoaded =
        gCEffectCommandSequence2::LoadRaw(bCString("#K4:/data/raw/effects/Raw_Effect.xeff"));
    ASSERT_NE(pLoaded, nullptr);
    // The title matches the file name without folder and extension.
    EXPECT_STREQ(pLoaded->GetFileTitleA().GetText(), "Raw_Effect");
    EXPECT_TRUE(pLoaded->GetPlayerOnly());
    ASSERT_EQ(EffectCommandStrings(*pLoaded), (std::vector<std::string>{"SpawnEntity", "KillEntity"}));
    // The cast is valid because the assertion above has just established that the first entry is a
    // SpawnEntity command.
    auto * pSpawnBack = static_cast<gCEffectCommandSpawnEntity *>(pLoaded->GetItem(0));
    EXPECT_EQ(pSpawnBack->GetEntityIndex(), 3);
    EXPECT_STREQ(pSpawnBack->GetBoneName().GetText(), "Bip01 Head");
    EXPECT_EQ(pSpawnBack->GetTimeOffset(), 0.5f);
    pLoaded->ReleaseReference();
    pSequence->ReleaseReference();
}

TEST_F(EffectRaw, UnreadableItemsAreLeftOutAndADocumentOfAnotherClassIsRefused)
{
    // Three items cannot give a command: one names an unknown class, one a class that is no
    // command, and one has no value. The PlaySound under "Other" is valid in itself but is passed
    // over because of its tag.
    ASSERT_TRUE(SaveText("#K4:/data/raw/effects/Odd.xeff",
                         "<Document ClassName=\"gCEffectCommandSequence2\" PlayerOnly=\"False\" DistToPlayer=\"5\">"
                         "<Commands>"
                         "<Item><Value ClassName=\"gCEffectCommandNoSuchThing\" TimeOffset=\"0\"/></Item>"
                         "<Item><Value ClassName=\"gCEffectCommandSequence2\"/></Item>"
                         "<Item/>"
                         "<Other><Value ClassName=\"gCEffectCommandPlaySound\" TimeOffset=\"0\"/></Other>"
                         "<Item><Value ClassName=\"gCEffectCommandPlaySound\" TimeOffset=\"1.5\"/></Item>"
                         "</Commands></Document>"));
    FaultCapture               Capture;
    gCEffectCommandSequence2 * pOdd = gCEffectCommandSequence2::LoadRaw(bCString("#K4:/data/raw/effects/Odd.xeff"));
    ASSERT_NE(pOdd, nullptr);
    EXPECT_EQ(EffectCommandStrings(*pOdd), (std::vector<std::string>{"PlaySound"}));
    EXPECT_EQ(pOdd->GetItem(0)->GetTimeOffset(), 1.5f);
    EXPECT_EQ(pOdd->GetDistToPlayer(), 5.0f);
    // The count is 3 and not 4: the element that is not an "Item" is neither loaded nor reported.
    EXPECT_NE(g_strReport.find("\"Odd\" holds 3 command(s)"), std::string::npos) << g_strReport;
    pOdd->ReleaseReference();

    // A document of another class is saved into the same folder, so that the file exists and can
    // be parsed, and the null below comes from its class and not from a missing file.
    auto * pOther = static_cast<eCDocObject *>(bCPropertyObjectTypeBase::QueryNewObject("gCCombatSpecies"));
    ASSERT_NE(pOther, nullptr);
    ASSERT_TRUE(pOther->SaveRawAs(bCString("Species"), bCString("#K4:/data/raw/effects/")));
    pOther->ReleaseReference();
    EXPECT_EQ(gCEffectCommandSequence2::LoadRaw(bCString("#K4:/data/raw/effects/Species.xcs")), nullptr);
    // A file that does not exist gives the same null as a foreign document, so a caller cannot
    // tell the two apart by the result.
    EXPECT_EQ(gCEffectCommandSequence2::LoadRaw(bCString("#K4:/data/raw/effects/Missing.xeff")), nullptr);
}
