/*
 * Five small functions are handed to registration objects whose constructors run at static
 * initialisation, so the record that ScriptInit returns already holds them when the tests start.
 * The tests look the names up in the record's arrays, one array per kind, and check identity,
 * order, source path and function pointer. The record is shared with whatever else registers
 * itself in the program, so positions are compared with one another, not with fixed numbers.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"

namespace
{
    TSBool ZS_First(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
    {
        return TSTrue;
    }
    TSBool ZS_Second(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
    {
        return TSFalse;
    }
    TSBool AF_One(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
    {
        return TSTrue;
    }
    TSBool CB_One(gCScriptProcessingUnit *)
    {
        return TSTrue;
    }
    std::intptr_t S_One(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArgument)
    {
        // Touches neither the unit nor the two handles, which lets the test below pass null for
        // all three and check the argument alone: 41 comes back as 42.
        return static_cast<TSI32>(a_iArgument) + 1;
    }

    // Registered at static initialisation, in this order.
    gCScriptAIStateRegistration    s_RegFirst("ZS_Test_First", &ZS_First, __FILE__);
    // Placed between the two states on purpose of the order check: a function takes no slot in the
    // state array, so the second state still follows the first directly.
    gCScriptAIFunctionRegistration s_RegAF("AF_Test_One", &AF_One, __FILE__);
    gCScriptAIStateRegistration    s_RegSecond("ZS_Test_Second", &ZS_Second, __FILE__);
    gCScriptAICallbackRegistration s_RegCB("CB_Test_One", &CB_One, __FILE__);
    gCScriptRegistration           s_RegS("S_Test_One", &S_One, __FILE__);

    // The index of the name in the array; -1 when absent.
    TSI32 Find(gSScriptRegistryArray const & a_Array, char const * a_pcName)
    {
        // The first match wins, so a name registered twice would show up by its earlier index.
        for (TSI32 i = 0; i < a_Array.m_iCount; ++i)
            if (a_Array.m_pData[i].m_strName == bCString(a_pcName))
                return i;
        return -1;
    }
} // namespace

// One record for the library's life: a second call gives it unchanged.
TEST(ScriptInit, GivesOneRecord)
{
    gSScriptRegistry * pFirst = ScriptInit();
    ASSERT_NE(pFirst, nullptr);
    TSI32 const iStates  = pFirst->m_arrAIStates.m_iCount;
    TSI32 const iScripts = pFirst->m_arrScripts.m_iCount;
    // The counts were read before this second call, so a call that registered everything again
    // would show as a larger count.
    EXPECT_EQ(ScriptInit(), pFirst);
    EXPECT_EQ(pFirst->m_arrAIStates.m_iCount, iStates);
    EXPECT_EQ(pFirst->m_arrScripts.m_iCount, iScripts);
    EXPECT_TRUE(pFirst->IsReadable());
}

// The registration objects fill their kind's array in source order, with
// name, source path and function.
TEST(ScriptInit, RegistrationObjectsKeepKindAndSourceOrder)
{
    gSScriptRegistry const & Record  = *ScriptInit();
    TSI32 const              iFirst  = Find(Record.m_arrAIStates, "ZS_Test_First");
    TSI32 const              iSecond = Find(Record.m_arrAIStates, "ZS_Test_Second");
    ASSERT_GE(iFirst, 0);
    EXPECT_EQ(iSecond, iFirst + 1);
    EXPECT_EQ(Find(Record.m_arrAIStates, "AF_Test_One"), -1) << "a function is not a state";
    ASSERT_GE(Find(Record.m_arrAIFunctions, "AF_Test_One"), 0);
    ASSERT_GE(Find(Record.m_arrAICallbacks, "CB_Test_One"), 0);
    TSI32 const iScript = Find(Record.m_arrScripts, "S_Test_One");
    ASSERT_GE(iScript, 0);

    gSScriptRegistryEntry const & Entry = Record.m_arrAIStates.m_pData[iFirst];
    EXPECT_EQ(std::string(Entry.m_strSourcePath.GetText()), std::string(__FILE__));
    EXPECT_EQ(Entry.m_pfnFunction, reinterpret_cast<gFScriptRegistryFunction>(&ZS_First));
    // The record keeps functions of differing signatures under one pointer type, so the pointer
    // must be cast back to its kind's own type before it is called.
    auto pfnScript = reinterpret_cast<gFScript>(Record.m_arrScripts.m_pData[iScript].m_pfnFunction);
    EXPECT_EQ(pfnScript(nullptr, nullptr, nullptr, 41), 42);
    // The first append to an empty array gave room for 5.
    EXPECT_GE(Record.m_arrAICallbacks.m_iCapacity, 5);
}
