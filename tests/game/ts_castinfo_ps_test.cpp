// Cast info: the declared properties and a new component's empty values,
// the stored form ending in its own word, copies, and no save record.

#include <gtest/gtest.h>

#include <string>

#include "bedrock/kernel/ts_guid.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "game/interaction/ts_castinfo_ps.h"
#include "ts_navtesting.h"
#include "ts_propertytable.h"

namespace
{
    // Creates cast info components by type name through the property system and checks them from
    // outside. The first test looks at an untouched one; the second fills one, writes it to a
    // stream, reads the bytes into new components and compares, then does the same with a copy and
    // an assignment. Whoever takes a component from the helper holds a reference and gives it back
    // with ReleaseReference.
    gCCastInfo_PS * NewCastInfo()
    {
        // The static_cast checks nothing at run time, so the name and the target type have to
        // match. A null result stays null, which the first test asserts against.
        return static_cast<gCCastInfo_PS *>(bCPropertyObjectTypeBase::QueryNewObject("gCCastInfo_PS"));
    }

    // Generated afresh for each call, so the expected ids are not known in advance and have to be
    // read back from the source component.
    bCPropertyID CastInfoNewID()
    {
        bCGuid Guid;
        Guid.Generate();
        return bCPropertyID(Guid);
    }
} // namespace

TEST(CastInfo, ANewComponentHoldsEmptyValuesAndIsNotSaved)
{
    g_ExpectProperties(gCCastInfo_PS::GetThisType(), {
                                                         {"CastItem", "", "", 0},
                                                         {"CastAmmo", "", "", 0},
                                                         {"CastFail", "", "", 0},
                                                         {"ConsumeItem", "", "", 0, "bool"},
                                                         {"ManaCost", "", "", 0, "int"},
                                                         {"StartTask", "", "", 0, "bCString"},
                                                         {"FocusMode", "", "", 0, "bCString"},
                                                         {"CastInfo", "", "", 0, "bCString"},
                                                     });
    gCCastInfo_PS * pCast = NewCastInfo();
    ASSERT_NE(pCast, nullptr);
    EXPECT_EQ(pCast->GetPropertySetType(), 85);
    EXPECT_EQ(pCast->GetVersion(), 1);
    EXPECT_EQ(pCast->GetSaveGameRelevance(), eCEntityPropertySet::eEPSSaveGameRelevance_None);
    EXPECT_FALSE(pCast->GetCastItem().GetEntityID().IsValid());
    EXPECT_FALSE(pCast->GetCastAmmo().GetEntityID().IsValid());
    EXPECT_FALSE(pCast->GetCastFail().GetEntityID().IsValid());
    EXPECT_FALSE(pCast->GetConsumeItem());
    EXPECT_EQ(static_cast<TSI32>(pCast->GetManaCost()), 0);
    EXPECT_TRUE(pCast->GetStartTask().IsEmpty());
    EXPECT_TRUE(pCast->GetFocusMode().IsEmpty());
    EXPECT_TRUE(pCast->GetCastInfo().IsEmpty());
    pCast->ReleaseReference();
}

// The body ends with 01 00; another word there reads without complaint and
// the values come back; copies and assignment take all eight values.
TEST(CastInfo, TheStoredFormEndsWithItsWordAndCopiesTakeEveryValue)
{
    // Every value set here differs from the empty one the first test expects, so a value lost on
    // the way shows.
    gCCastInfo_PS * pCast = NewCastInfo();
    pCast->AccessCastItem().SetEntity(CastInfoNewID());
    pCast->AccessCastAmmo().SetEntity(CastInfoNewID());
    pCast->AccessCastFail().SetEntity(CastInfoNewID());
    pCast->SetConsumeItem(true);
    pCast->SetManaCost(35);
    pCast->SetStartTask(bCString("PS_Magic"));
    pCast->SetFocusMode(bCString("Magic"));
    pCast->SetCastInfo(bCString("Teleport_City"));

    // OnWrite alone gives just the closing word; the property values come from Write below.
    bCMemoryStream OwnOnly;
    ASSERT_TRUE(pCast->OnWrite(OwnOnly));
    EXPECT_EQ(g_NavContents(OwnOnly), CNavBytes().U16(1).Get());

    bCMemoryStream Stream;
    pCast->Write(Stream);
    std::string strBody = g_NavContents(Stream);
    // Sizes are unsigned: with a one-byte body, size() - 2 would wrap to a huge offset.
    ASSERT_GE(strBody.size(), 2u);
    // The length is given because a string built from the bare literal would end at the zero byte
    // and hold one character.
    EXPECT_EQ(strBody.substr(strBody.size() - 2), std::string("\x01\x00", 2));
    for (char cWord : {'\x01', '\x4A'})
    {
        // Replaces the low byte only; the high byte stays 0, so the second pass stores 4A 00,
        // which is 74.
        strBody[strBody.size() - 2] = cWord;
        // A new component per pass, so nothing read in the first can satisfy the second.
        gCCastInfo_PS * pRead       = NewCastInfo();
        bCMemoryStream  In;
        g_NavFill(In, strBody);
        ASSERT_EQ(pRead->Read(In), bEDoNotOverwriteMethod_True);
        EXPECT_FALSE(In.IsFailed());
        EXPECT_EQ(pRead->GetCastAmmo().GetEntityID(), pCast->GetCastAmmo().GetEntityID());
        EXPECT_EQ(static_cast<TSI32>(pRead->GetManaCost()), 35);
        EXPECT_STREQ(pRead->GetCastInfo().GetText(), "Teleport_City");
        pRead->ReleaseReference();
    }

    // Reads the ids through pCast, so it has to run before the final release.
    auto ExpectSame = [&](gCCastInfo_PS const & a_Copy, char const * a_pcHow)
    {
        EXPECT_EQ(a_Copy.GetCastItem().GetEntityID(), pCast->GetCastItem().GetEntityID()) << a_pcHow;
        EXPECT_EQ(a_Copy.GetCastAmmo().GetEntityID(), pCast->GetCastAmmo().GetEntityID()) << a_pcHow;
        EXPECT_EQ(a_Copy.GetCastFail().GetEntityID(), pCast->GetCastFail().GetEntityID()) << a_pcHow;
        EXPECT_TRUE(a_Copy.GetConsumeItem()) << a_pcHow;
        EXPECT_EQ(static_cast<TSI32>(a_Copy.GetManaCost()), 35) << a_pcHow;
        EXPECT_STREQ(a_Copy.GetStartTask().GetText(), "PS_Magic") << a_pcHow;
        EXPECT_STREQ(a_Copy.GetFocusMode().GetText(), "Magic") << a_pcHow;
        EXPECT_STREQ(a_Copy.GetCastInfo().GetText(), "Teleport_City") << a_pcHow;
    };
    gCCastInfo_PS Copy(*pCast);
    ExpectSame(Copy, "copy");
    gCCastInfo_PS Assigned;
    // A statement of its own: written as an initialiser, it would call the copy constructor again
    // instead of the assignment operator.
    Assigned = *pCast;
    ExpectSame(Assigned, "assignment");
    pCast->ReleaseReference();
}
