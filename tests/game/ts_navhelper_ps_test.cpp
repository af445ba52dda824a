// Navigation helpers and AI zones: the classes, their stored forms (the
// helper's version 38 and the old identifiers that older data carries,
// which belong to the record being read; the AI zone's one u16 read whatever
// it says) and the AI zone's Destroy that leaves everything as it is.

#include <gtest/gtest.h>

#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "game/navigation/propertysets/ts_aizone_ps.h"
#include "game/navigation/propertysets/ts_navhelper_ps.h"
#include "ts_gametesting.h"
#include "ts_navtesting.h"

namespace
{
    // Writes the object into a fresh stream and returns what g_NavContents makes of it as a
    // string, so that two stored forms can be compared as a whole and the class data can be cut
    // off the end with substr.
    std::string NavHelperBody(bCObjectBase & a_Object)
    {
        bCMemoryStream Stream;
        a_Object.Write(Stream);
        return g_NavContents(Stream);
    }

    // Plays the part of a record with an old property: the identifier is put into a stream of its
    // own and offered under the given name. The stream is rewound because writing leaves the
    // position behind the value, where a reader would find nothing.
    void NavHelperRetire(gCNavHelper_PS & a_Helper, char const * a_pcName, bCPropertyID const & a_ID)
    {
        bCMemoryStream Value;
        Value << a_ID;
        Value.Seek(0, bEStreamSeekMode_Begin);
        EXPECT_TRUE(a_Helper.HandleDeprecatedProperty(a_pcName, "bCPropertyID", Value));
    }
} // namespace

// Goes from the getters of a new object to its bytes and then through a second helper. The last
// check shows that a name other than the two retired ones is refused.
TEST(NavHelper, ANewHelperLinksNothingAndWritesVersion38)
{
    bCObjectBase * const pObject = bCPropertyObjectTypeBase::QueryNewObject("gCNavHelper_PS");
    ASSERT_NE(pObject, nullptr);
    gCNavHelper_PS * const pHelper = static_cast<gCNavHelper_PS *>(pObject);
    EXPECT_EQ(pHelper->GetPropertySetType(), 12);
    EXPECT_EQ(pHelper->GetVersion(), 1);
    EXPECT_FALSE(pHelper->GetLinkedToEntityProxy().IsEntityIDValid());
    EXPECT_FALSE(pHelper->GetLinkedToSecondEntityProxy().IsEntityIDValid());
    bCBox Box;
    pHelper->GetBoundary(Box, TSFalse);
    EXPECT_FALSE(Box.IsValid());
    // Two empty proxies (u16 1, bool 0), then the class data alone.
    std::string const strBody = NavHelperBody(*pHelper);
    EXPECT_EQ(strBody.substr(strBody.size() - 2), CNavBytes().U16(38).Get());
    // Writing the copy again and comparing the whole strings covers the two proxies as well as the
    // version.
    gCNavHelper_PS Copy;
    bCMemoryStream Stream;
    g_NavFill(Stream, strBody);
    ASSERT_EQ(Copy.Read(Stream), bEDoNotOverwriteMethod_True);
    EXPECT_EQ(NavHelperBody(Copy), strBody);
    EXPECT_FALSE(pHelper->HandleDeprecatedProperty("ZoneEntityID", "bCPropertyID", Stream));
    pObject->ReleaseReference();
}

// Each row sets a stored link, hands over the retired identifiers or leaves them out, and then
// lets OnRead decide from the version alone which link survives.
TEST(NavHelper, OldDataTakesItsOwnRetiredIdentifiersOnly)
{
    CGameSandbox Game; // entity references need the scene
    ASSERT_EQ(Game.Start(""), bEResult_Ok);
    bCPropertyID const First  = g_NavRandomID();
    bCPropertyID const Second = g_NavRandomID();
    bCPropertyID const Stored = g_NavRandomID();
    struct SCase
    {
        TSU16 u16Version;
        bool  bRetired; // the record carried the two identifiers
        int   iFirst;   // 0 none, 1 the retired one, 2 the stored proxy kept
    };
    // With 37 and retired identifiers the first link becomes First; with 37 and none of them the
    // stored link is cleared, not kept. With 38 the stored link stays even if the old identifiers
    // were handed over. Version 12 behaves like 37.
    SCase const arrCases[] = {{37, true, 1}, {37, false, 0}, {38, true, 2}, {38, false, 2}, {12, true, 1}};
    for (SCase const & Case : arrCases)
    {
        gCNavHelper_PS Helper;
        // An earlier object's read leaves nothing behind for this one.
        NavHelperRetire(Helper, "LinkedToEntityID", g_NavRandomID());
        // This read has to drop the identifier handed over just before. If it survived, the row
        // {37, false, 0} would end with a valid link.
        bCMemoryStream Empty;
        Helper.Read(Empty);
        Helper.AccessLinkedToEntityProxy().SetEntity(Stored);
        if (Case.bRetired)
        {
            NavHelperRetire(Helper, "LinkedToEntityID", First);
            NavHelperRetire(Helper, "LinkedToSecondEntityID", Second);
        }
        bCMemoryStream Stream;
        // The stream holds just the two bytes of the version, because the properties were already
        // set by hand above.
        g_NavFill(Stream, CNavBytes().U16(Case.u16Version).Get());
        EXPECT_TRUE(Helper.OnRead(Stream)) << Case.u16Version;
        eCEntityProxy const & Link = Helper.GetLinkedToEntityProxy();
        if (Case.iFirst == 0)
            EXPECT_FALSE(Link.IsEntityIDValid()) << Case.u16Version;
        else
        {
            ASSERT_TRUE(Link.IsEntityIDValid()) << Case.u16Version;
            EXPECT_EQ(Link.GetEntityID(), Case.iFirst == 1 ? First : Stored) << Case.u16Version;
        }
        // The second link gets no stored value in this test, so it is looked at in the rows that
        // take it from a retired identifier.
        if (Case.iFirst == 1)
        {
            ASSERT_TRUE(Helper.GetLinkedToSecondEntityProxy().IsEntityIDValid());
            EXPECT_EQ(Helper.GetLinkedToSecondEntityProxy().GetEntityID(), Second);
        }
    }
    gCNavHelper_PS Helper;
    Helper.AccessLinkedToEntityProxy().SetEntity(Stored);
    Helper.Destroy();
    EXPECT_FALSE(Helper.GetLinkedToEntityProxy().IsEntityIDValid()) << "Destroy clears both links";
}

TEST(AIZone, ANewZoneOwnsNothingAndDestroyLeavesItAsItIs)
{
    bCObjectBase * const pObject = bCPropertyObjectTypeBase::QueryNewObject("gCAIZone_PS");
    ASSERT_NE(pObject, nullptr);
    gCAIZone_PS * const pZone = static_cast<gCAIZone_PS *>(pObject);
    EXPECT_EQ(pZone->GetPropertySetType(), 74);
    EXPECT_EQ(pZone->GetVersion(), 1);
    EXPECT_EQ(pZone->GetGuild().GetValue(), gEGuild_None);
    EXPECT_TRUE(pZone->GetGroup().IsEmpty());
    EXPECT_FALSE(pZone->GetSecurityLevelFunc().IsValid());
    EXPECT_EQ(pZone->GetSaveGameRelevance(), eCEntityPropertySet::eEPSSaveGameRelevance_None);
    bCPropertyTypeBase const * const pGuild = gCAIZone_PS::GetThisType().FindPropertyTemplate(bCString("Guild"));
    ASSERT_NE(pGuild, nullptr);
    EXPECT_EQ(pGuild->GetEnumCount(), 8);

    // Both values differ from the defaults checked above, so a copy that read nothing or a Destroy
    // that reset the zone would show.
    pZone->SetGuild(gEGuild_Pir);
    pZone->SetGroup(bCString("Harbour"));
    std::string strBody = NavHelperBody(*pZone);
    EXPECT_EQ(strBody.substr(strBody.size() - 2), CNavBytes().U16(1).Get());
    // Any class-data value reads.
    strBody.replace(strBody.size() - 2, 2, CNavBytes().U16(0x7777).Get());
    gCAIZone_PS    Copy;
    bCMemoryStream Stream;
    g_NavFill(Stream, strBody);
    // The copy must accept 0x7777 where the zone itself wrote 1, and still deliver the guild and
    // group stored in front of it.
    ASSERT_EQ(Copy.Read(Stream), bEDoNotOverwriteMethod_True);
    EXPECT_EQ(Copy.GetGuild().GetValue(), gEGuild_Pir);
    EXPECT_EQ(Copy.GetGroup(), bCString("Harbour"));

    // The helper's Destroy clears its links, but the zone keeps guild and group, so whoever uses a
    // zone after Destroy still finds the old values.
    pZone->Destroy();
    EXPECT_EQ(pZone->GetGuild().GetValue(), gEGuild_Pir);
    EXPECT_EQ(pZone->GetGroup(), bCString("Harbour"));
    pObject->ReleaseReference();
}
