// The interaction component, its interactions and slots, and the
// interaction admin: listing order and safe unlisting, the created and the
// constructed defaults, the own data and save blocks with their older forms
// and bad counts, copying, the use protocol, the ROI scripts, the focus
// offsets and the navigation-zone cache.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/physics/admin/ts_contactiterator.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "engine/ts_loctesting.h"
#include "game/hud/ts_guientityrenderer.h"
#include "game/interaction/ts_interaction.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/interaction/ts_interactionadmin.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"

namespace
{
    // A component made by the class registry, released when it goes.
    struct CInteractionRef
    {
        gCInteraction_PS * m_p = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
        CInteractionRef()      = default;
        explicit CInteractionRef(TSI32 a_iUseType)
        {
            m_p->AccessUseType() = static_cast<gEInteractionUseType>(a_iUseType);
        }
        ~CInteractionRef()
        {
            if (m_p)
                m_p->ReleaseReference();
        }
        CInteractionRef(CInteractionRef const &)              = delete;
        CInteractionRef &  operator=(CInteractionRef const &) = delete;
        gCInteraction_PS * operator->() const { return m_p; }
    };

    std::vector<gCInteraction_PS *> InteractionWalk(gCInteractionAdmin::gCIterator a_It)
    {
        std::vector<gCInteraction_PS *> arrFound;
        for (; a_It.IsValid(); ++a_It)
            arrFound.push_back(*a_It);
        return arrFound;
    }

    std::vector<gCInteraction_PS *> InteractionWalkAll()
    {
        return InteractionWalk(gCInteractionAdmin::gCIterator());
    }

    std::string InteractionBytes(bCMemoryStream & a_Stream)
    {
        std::string strBytes(static_cast<std::size_t>(a_Stream.GetSize()), '\0');
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        if (!strBytes.empty())
            a_Stream.Read(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        return strBytes;
    }

    void InteractionLoad(bCMemoryStream & a_Stream, std::string const & a_strBytes)
    {
        a_Stream.Write(a_strBytes.data(), static_cast<TSU32>(a_strBytes.size()));
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
    }

    template <typename T> void InteractionPut(std::string & a_strBytes, T a_Value)
    {
        a_strBytes.append(reinterpret_cast<char const *>(&a_Value), sizeof(T));
    }

    gCInteraction * NewInteraction(gEInteractionType a_enuType = gEInteractionType_Interact_NPC)
    {
        auto * pInteraction        = static_cast<gCInteraction *>(gCInteraction::CreateObject());
        pInteraction->AccessType() = a_enuType;
        return pInteraction;
    }
} // namespace

// Listing 5, 2, 5, 9 gives 2, second 5, first 5, 9; a use type's walk takes
// only its run, newest first; postfix ++ hands back the old position;
// unlisting a head hands the head on within its run or clears it.
TEST(InteractionAdmin, ListsByUseTypeNewestFirstAndUnlistsHeads)
{
    gCInteractionAdmin & Admin = gCInteractionAdmin::GetInstance();
    EXPECT_FALSE(gCInteractionAdmin::gCIterator().IsValid());
    EXPECT_FALSE(gCInteractionAdmin::gCIterator(gEInteractionUseType_Anvil).IsValid());
    CInteractionRef First5(5), Two(2), Second5(5), Nine(9);
    for (gCInteraction_PS * p : {First5.m_p, Two.m_p, Second5.m_p, Nine.m_p})
        EXPECT_TRUE(Admin.AddInteractionInROI(p));
    EXPECT_EQ(InteractionWalkAll(), (std::vector<gCInteraction_PS *>{Two.m_p, Second5.m_p, First5.m_p, Nine.m_p}));
    EXPECT_EQ(InteractionWalk(gCInteractionAdmin::gCIterator(gEInteractionUseType_Anvil)),
              (std::vector<gCInteraction_PS *>{Second5.m_p, First5.m_p}));
    EXPECT_FALSE(gCInteractionAdmin::gCIterator(gEInteractionUseType_Forge).IsValid());
    EXPECT_EQ(InteractionWalk(gCInteractionAdmin::gCIterator(gEInteractionUseType_Count)), InteractionWalkAll())
        << "70 is the whole list";
    EXPECT_FALSE(gCInteractionAdmin::gCIterator(static_cast<gEInteractionUseType>(71)).IsValid());
    EXPECT_FALSE(gCInteractionAdmin::gCIterator(static_cast<gEInteractionUseType>(-1)).IsValid());

    gCInteractionAdmin::gCIterator It(gEInteractionUseType_Anvil);
    gCInteractionAdmin::gCIterator Old = It++;
    EXPECT_EQ(*Old, Second5.m_p);
    EXPECT_EQ(*It, First5.m_p);
    EXPECT_TRUE(Old != It);
    EXPECT_TRUE(It == gCInteractionAdmin::gCIterator(gEInteractionUseType_Anvil)++.operator++())
        << "equality compares the components only";

    EXPECT_TRUE(Admin.RemoveInteractionInROI(Second5.m_p));
    EXPECT_EQ(*gCInteractionAdmin::gCIterator(gEInteractionUseType_Anvil), First5.m_p);
    EXPECT_TRUE(Admin.RemoveInteractionInROI(First5.m_p));
    EXPECT_FALSE(gCInteractionAdmin::gCIterator(gEInteractionUseType_Anvil).IsValid()) << "the next is a 9";
    EXPECT_TRUE(Admin.RemoveInteractionInROI(First5.m_p)) << "unlisted: nothing happens";
    EXPECT_EQ(InteractionWalkAll(), (std::vector<gCInteraction_PS *>{Two.m_p, Nine.m_p}));
    Admin.RemoveInteractionInROI(Two.m_p);
    Admin.RemoveInteractionInROI(Nine.m_p);
    EXPECT_FALSE(gCInteractionAdmin::gCIterator().IsValid());
}

// A use type outside 0-69 is never listed (reported once); a component
// whose use type changes while listed follows it, one changed behind the
// setter's back still leaves under the type it was listed under; a
// destroyed or released component leaves the list; Invalidate clears the
// components' links, and the next listing starts a new list.
TEST(InteractionAdmin, BadUseTypesChangesDestructionAndInvalidateKeepTheListSound)
{
    gCInteractionAdmin & Admin = gCInteractionAdmin::GetInstance();
    {
        FaultCapture    Faults;
        CInteractionRef Bad(70);
        EXPECT_TRUE(Admin.AddInteractionInROI(Bad.m_p));
        EXPECT_FALSE(gCInteractionAdmin::gCIterator().IsValid());
        EXPECT_TRUE(Faults.Reported("outside 0-69"));
    }
    CInteractionRef A(3), B(3), C(8);
    Admin.AddInteractionInROI(A.m_p);
    Admin.AddInteractionInROI(B.m_p);
    Admin.AddInteractionInROI(C.m_p);
    B->SetUseType(gEInteractionUseType_Bed); // 22
    EXPECT_EQ(InteractionWalkAll(), (std::vector<gCInteraction_PS *>{A.m_p, C.m_p, B.m_p}));
    A->AccessUseType() = gEInteractionUseType_Chest;
    Admin.RemoveInteractionInROI(A.m_p);
    EXPECT_EQ(InteractionWalkAll(), (std::vector<gCInteraction_PS *>{C.m_p, B.m_p}));
    EXPECT_FALSE(gCInteractionAdmin::gCIterator(gEInteractionUseType_Roam).IsValid());

    {
        // Released while listed: its neighbours are joined again.
        auto * pGone           = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
        pGone->AccessUseType() = gEInteractionUseType_Forge;
        Admin.AddInteractionInROI(pGone);
        EXPECT_EQ(InteractionWalkAll().size(), 3u);
        pGone->ReleaseReference();
        EXPECT_EQ(InteractionWalkAll(), (std::vector<gCInteraction_PS *>{C.m_p, B.m_p}));
    }
    C->Destroy();
    EXPECT_EQ(InteractionWalkAll(), (std::vector<gCInteraction_PS *>{B.m_p}));

    Admin.AddInteractionInROI(A.m_p);
    Admin.Invalidate();
    EXPECT_FALSE(gCInteractionAdmin::gCIterator().IsValid());
    EXPECT_FALSE(gCInteractionAdmin::gCIterator(gEInteractionUseType_Bed).IsValid());
    Admin.RemoveInteractionInROI(B.m_p); // stale links would write into A here
    Admin.AddInteractionInROI(B.m_p);
    EXPECT_EQ(InteractionWalkAll(), (std::vector<gCInteraction_PS *>{B.m_p}));
    Admin.Invalidate();
}

// Made by the class registry or merely constructed: the entity names the
// focus and the three scripts are set. The 25
// properties in their order, the first 22 patchable, the last 3 read-only.
TEST(InteractionComponent, CreatedAndConstructedDefaultsAndTheDeclaredProperties)
{
    CInteractionRef Created;
    EXPECT_EQ(static_cast<TSI32>(Created->GetFocusNameType()), gEFocusNameType_Entity);
    EXPECT_EQ(static_cast<TSI32>(Created->GetFocusPriority()), gEFocusPriority_Normal);
    EXPECT_EQ(static_cast<TSI32>(Created->GetUseType()), gEInteractionUseType_None);
    EXPECT_STREQ(Created->GetEnterROIScript().GetScriptName().GetText(), "OnEnterProcessingRange");
    EXPECT_STREQ(Created->GetExitROIScript().GetScriptName().GetText(), "OnExitProcessingRange");
    EXPECT_STREQ(Created->GetFocusPriorityScript().GetScriptName().GetText(), "GetFocusEntityPriority");
    EXPECT_EQ(static_cast<TSI32>(Created->GetInteractionCounter()), 0);
    EXPECT_EQ(Created->GetPropertySetType(), 40);
    EXPECT_EQ(Created->GetVersion(), 88);
    EXPECT_TRUE(Created->IsReferencedByTemplate() && Created->IsVisual() && Created->IsEntityListener());
    EXPECT_EQ(Created->GetSaveGameRelevance(), eCEntityPropertySet::eEPSSaveGameRelevance_Data);
    // A merely constructed component keeps the table's defaults: the
    // skeleton's name and no scripts, where creation gives the entity's.
    gCInteraction_PS Constructed;
    EXPECT_EQ(static_cast<TSI32>(Constructed.GetFocusNameType()), gEFocusNameType_Skeleton);
    EXPECT_TRUE(Constructed.GetEnterROIScript().GetScriptName().IsEmpty());
    EXPECT_TRUE(Constructed.GetExitROIScript().GetScriptName().IsEmpty());
    EXPECT_TRUE(Constructed.GetFocusPriorityScript().GetScriptName().IsEmpty());

    char const * const               arrNames[] = {"UseType",
                                                   "EnterROIScript",
                                                   "ExitROIScript",
                                                   "TouchScript",
                                                   "IntersectScript",
                                                   "UntouchScript",
                                                   "TriggerScript",
                                                   "UntriggerScript",
                                                   "DamageScript",
                                                   "CanAttachSlotScript",
                                                   "AttachedSlotScript",
                                                   "DetachedSlotScript",
                                                   "RoomChangedScript",
                                                   "RoutineTask",
                                                   "GroundBias",
                                                   "FocusPriority",
                                                   "FocusNameType",
                                                   "FocusNameBone",
                                                   "FocusViewOffset",
                                                   "FocusWorldOffset",
                                                   "FocusPriorityScript",
                                                   "Slots",
                                                   "InteractionCounter",
                                                   "Owner",
                                                   "Spell"};
    bCPropertyObjectTypeBase const & Type       = gCInteraction_PS::GetThisType();
    ASSERT_EQ(Type.GetPropertyTypeCount(), 25);
    for (TSI32 i = 0; i < 25; ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        EXPECT_EQ(Property.GetPropertyName(), arrNames[i]) << i;
        EXPECT_EQ(Property.GetAttributes(),
                  i < 22 ? bCPropertyTypeBase::ms_u8AttributePatchable : bCPropertyTypeBase::ms_u8AttributeReadOnly)
            << arrNames[i];
    }
    EXPECT_EQ(Type.GetPropertyType(4).GetPropertyDescription(), "The script to call while intersectin an other entity");
    EXPECT_EQ(Type.GetPropertyType(8).GetPropertyDescription(), "The script to call if damage would be resived");
    EXPECT_EQ(Type.GetPropertyType(22).GetPropertyCategory(), "Intern");
    EXPECT_TRUE(Type.GetPropertyType(22).GetPropertyDescription().IsEmpty());
    EXPECT_EQ(Type.GetPropertyType(0).GetEnumCount(), 70);
    EXPECT_STREQ(Type.GetPropertyType(0).GetEnumEntry(69)->m_strName.GetText(), "gEInteractionUseType_Keyhole");
    EXPECT_STREQ(Type.GetPropertyType(0).GetEnumEntry(51)->m_strName.GetText(), "gEInteractionUseType_Flee");
}

// The own block is u16 88, u32 count and the interactions as whole
// property objects; older versions renumber the priority, carry no list
// below 86 and no counter below 87; objects of other classes are dropped.
TEST(InteractionComponent, OwnDataBlockAndItsOlderVersions)
{
    CInteractionRef Source;
    Source->AccessFocusPriority()      = static_cast<gEFocusPriority>(1);
    Source->AccessInteractionCounter() = 7;
    gCInteraction * pFirst             = NewInteraction(gEInteractionType_Interact_Player);
    gCInteraction * pSecond            = NewInteraction(gEInteractionType_Magic);
    Source->AddInteraction(pFirst);
    Source->AddInteraction(pSecond);
    pFirst->ReleaseReference();
    pSecond->ReleaseReference();

    bCMemoryStream Records;
    bCPropertyObjectTypeBase::WriteObject(Records, pFirst);
    bCPropertyObjectTypeBase::WriteObject(Records, pSecond);
    std::string const strRecords = InteractionBytes(Records);
    std::string       strOwn;
    InteractionPut<TSU16>(strOwn, 88);
    InteractionPut<TSU32>(strOwn, 2);
    strOwn += strRecords;

    bCMemoryStream Data;
    Source->WriteData(Data);
    std::string const strData = InteractionBytes(Data);
    ASSERT_GT(strData.size(), strOwn.size());
    EXPECT_EQ(strData.substr(strData.size() - strOwn.size()), strOwn) << "the properties, then exactly the own block";
    std::string const strProperties = strData.substr(0, strData.size() - strOwn.size());

    // A record of another class is dropped from the list.
    bCMemoryStream    Other;
    gCInteractionSlot Slot;
    bCPropertyObjectTypeBase::WriteObject(Other, &Slot);
    std::string const strSlot = InteractionBytes(Other);
    // And one of a class nobody registered is passed over by its frame.
    std::string       strUnknown = strSlot;
    std::size_t const uName      = strUnknown.find("gCInteractionSlot");
    ASSERT_NE(uName, std::string::npos);
    strUnknown.replace(uName, 17, "gCInteractionSlox");
    std::string const strOther = strSlot + strUnknown;

    struct SCase
    {
        TSU16 m_u16Version;
        TSI32 m_iPriority, m_iInteractions, m_iCounter;
    };
    SCase const arrCases[] = {{85, 3, 0, 0}, {86, 3, 2, 0}, {87, 3, 2, 7}, {88, 1, 2, 7}};
    for (SCase const & Case : arrCases)
    {
        std::string strBytes = strProperties;
        InteractionPut<TSU16>(strBytes, Case.m_u16Version);
        if (Case.m_u16Version >= 86)
        {
            InteractionPut<TSU32>(strBytes, 4);
            strBytes +=
                strRecords.substr(0, strRecords.size() / 2) + strOther + strRecords.substr(strRecords.size() / 2);
        }
        bCMemoryStream In;
        InteractionLoad(In, strBytes);
        CInteractionRef Read;
        EXPECT_NE(Read->ReadData(In), 0) << Case.m_u16Version;
        EXPECT_FALSE(In.IsFailed()) << Case.m_u16Version;
        EXPECT_EQ(static_cast<TSI32>(Read->GetFocusPriority()), Case.m_iPriority) << Case.m_u16Version;
        EXPECT_EQ(Read->GetInteractionCount(), Case.m_iInteractions) << Case.m_u16Version;
        EXPECT_EQ(static_cast<TSI32>(Read->GetInteractionCounter()), Case.m_iCounter) << Case.m_u16Version;
        if (Case.m_iInteractions == 2)
        {
            EXPECT_EQ(static_cast<TSI32>(Read->GetInteractionAt(1)->GetType()), gEInteractionType_Magic);
            EXPECT_EQ(Read->GetInteractionAt(0)->GetInteractiveObject(), Read.m_p);
        }
    }
}

// Reading appends: a second read into one component doubles its list (the
// stored form's own rule; readers read into fresh components). A priority
// the older numbering did not have is kept as it was read.
TEST(InteractionComponent, ReadingAppendsAndKeepsAnUnknownOlderPriority)
{
    CInteractionRef Source;
    Source->AccessFocusPriority() = gEFocusPriority_Highest;
    gCInteraction * pInteraction  = NewInteraction();
    Source->AddInteraction(pInteraction);
    pInteraction->ReleaseReference();
    bCMemoryStream Data;
    Source->WriteData(Data);
    std::string const strData = InteractionBytes(Data);

    CInteractionRef Twice;
    for (int i = 0; i < 2; ++i)
    {
        bCMemoryStream In;
        InteractionLoad(In, strData);
        EXPECT_NE(Twice->ReadData(In), 0);
    }
    EXPECT_EQ(Twice->GetInteractionCount(), 2);

    // The same data as version 87: 5 is no number of the older numbering.
    bCMemoryStream Records;
    bCPropertyObjectTypeBase::WriteObject(Records, pInteraction);
    std::size_t const uOwn       = 2 + 4 + InteractionBytes(Records).size();
    std::string       strOld     = strData;
    strOld[strOld.size() - uOwn] = 87;
    bCMemoryStream In;
    InteractionLoad(In, strOld);
    CInteractionRef Old;
    EXPECT_NE(Old->ReadData(In), 0);
    EXPECT_EQ(static_cast<TSI32>(Old->GetFocusPriority()), gEFocusPriority_Highest);
    EXPECT_EQ(Old->GetInteractionCount(), 1);
}

// Counts beyond the bytes left or the cap fail the read before anything
// is made, with a fault report.
TEST(InteractionComponent, BadInteractionCountsFailTheRead)
{
    CInteractionRef Source;
    bCMemoryStream  Data;
    Source->WriteData(Data);
    std::string strBytes = InteractionBytes(Data);
    strBytes.resize(strBytes.size() - 4);
    for (TSU32 u32Count : {5u, 4097u, 0xFFFFFFFFu})
    {
        FaultCapture Faults;
        std::string  strBad = strBytes;
        InteractionPut<TSU32>(strBad, u32Count);
        strBad.append(40, '\0');
        bCMemoryStream In;
        InteractionLoad(In, strBad);
        CInteractionRef Read;
        Read->ReadData(In);
        EXPECT_TRUE(In.IsFailed()) << u32Count;
        EXPECT_EQ(Read->GetInteractionCount(), 0) << u32Count;
        EXPECT_TRUE(Faults.Reported("interaction count")) << u32Count;
    }
}

// "FUC2" keeps all four values, "FUC1" all but the two enumerations, any
// other first word is the counter alone; a slot count beyond the bytes or
// the cap, or a cut block, fails and changes nothing.
TEST(InteractionComponent, SaveBlockFormsAndBadBlocks)
{
    CInteractionRef Source;
    Source->AccessFocusNameType()      = gEFocusNameType_Center;
    Source->AccessFocusPriority()      = gEFocusPriority_Highest;
    Source->AccessInteractionCounter() = 42;
    Source->AccessSlots().SetCount(2);
    Source->AccessSlots()[1].AccessOffset()[12] = 5.0f;

    bCMemoryStream Out;
    EXPECT_EQ(Source->WriteSaveGame(Out), bEResult_Ok);
    std::string const strBlock = InteractionBytes(Out);
    bCMemoryStream    Slots;
    Source->GetSlots().Write(Slots);
    std::string strExpected;
    InteractionPut<TSU32>(strExpected, 0x32435546);
    InteractionPut<TSU16>(strExpected, 201);
    InteractionPut<TSI32>(strExpected, gEFocusNameType_Center);
    InteractionPut<TSU16>(strExpected, 201);
    InteractionPut<TSI32>(strExpected, gEFocusPriority_Highest);
    InteractionPut<TSI32>(strExpected, 42);
    std::string const strSlots = InteractionBytes(Slots);
    EXPECT_EQ(strSlots.substr(0, 5), std::string("\x01\x02\x00\x00\x00", 5));
    EXPECT_EQ(strBlock, strExpected + strSlots);

    {
        bCMemoryStream In;
        InteractionLoad(In, strBlock);
        CInteractionRef Read;
        EXPECT_EQ(Read->ReadSaveGame(In), bEResult_Ok);
        EXPECT_EQ(static_cast<TSI32>(Read->GetFocusNameType()), gEFocusNameType_Center);
        EXPECT_EQ(static_cast<TSI32>(Read->GetFocusPriority()), gEFocusPriority_Highest);
        EXPECT_EQ(static_cast<TSI32>(Read->GetInteractionCounter()), 42);
        ASSERT_EQ(Read->GetSlots().GetCount(), 2);
        EXPECT_TRUE(Read->GetSlots()[1] == Source->GetSlots()[1]);
        EXPECT_FALSE(Read->GetSlots()[0] == Source->GetSlots()[1]);
    }
    {
        std::string strOld;
        InteractionPut<TSU32>(strOld, 0x31435546);
        strOld += strBlock.substr(16);
        bCMemoryStream In;
        InteractionLoad(In, strOld);
        CInteractionRef Read;
        EXPECT_EQ(Read->ReadSaveGame(In), bEResult_Ok);
        EXPECT_EQ(static_cast<TSI32>(Read->GetFocusNameType()), gEFocusNameType_Entity) << "kept";
        EXPECT_EQ(static_cast<TSI32>(Read->GetInteractionCounter()), 42);
        EXPECT_EQ(Read->GetSlots().GetCount(), 2);
    }
    {
        bCMemoryStream In;
        InteractionLoad(In, std::string("\x05\x00\x00\x00", 4));
        CInteractionRef Read;
        EXPECT_EQ(Read->ReadSaveGame(In), bEResult_Ok);
        EXPECT_EQ(static_cast<TSI32>(Read->GetInteractionCounter()), 5);
        EXPECT_EQ(In.GetRemainingSize(), 0);
    }
    // Bad blocks: a cut one, and slot counts the bytes or the cap refuse.
    std::string strHead = strBlock.substr(0, 21);
    std::string strHuge = strHead, strOverCap = strHead;
    InteractionPut<TSU32>(strHuge, 100);
    InteractionPut<TSU32>(strOverCap, 1025);
    strOverCap.append(1025 * 8, '\0');
    for (std::string const & strBad : {strBlock.substr(0, strBlock.size() - 3), strHuge, strOverCap})
    {
        FaultCapture   Faults;
        bCMemoryStream In;
        InteractionLoad(In, strBad);
        CInteractionRef Read;
        Read->AccessSlots().SetCount(1);
        EXPECT_EQ(Read->ReadSaveGame(In), bEResult_False) << strBad.size();
        EXPECT_TRUE(In.IsFailed()) << strBad.size();
        EXPECT_EQ(Read->GetSlots().GetCount(), 1) << "unchanged";
        EXPECT_EQ(static_cast<TSI32>(Read->GetInteractionCounter()), 0) << "nothing applied";
        EXPECT_TRUE(Faults.Reported("gCInteraction_PS")) << strBad.size();
    }
}

// Moving an interaction keeps it alive, in the new list only; removal
// searches from the back; a copy makes new interactions.
TEST(InteractionComponent, InteractionListMovesRemovesAndCopies)
{
    CInteractionRef From, To;
    gCInteraction * pInteraction = NewInteraction();
    From->AddInteraction(pInteraction);
    pInteraction->ReleaseReference();
    EXPECT_EQ(pInteraction->GetReferenceCount(), 1u);
    To->AddInteraction(pInteraction);
    EXPECT_EQ(pInteraction->GetReferenceCount(), 1u);
    EXPECT_EQ(From->GetInteractionCount(), 0);
    EXPECT_EQ(To->GetInteractionIndex(pInteraction), 0);
    EXPECT_EQ(From->GetInteractionIndex(pInteraction), -1);
    EXPECT_EQ(pInteraction->GetInteractiveObject(), To.m_p);
    EXPECT_EQ(To->GetInteractionAt(1), nullptr);
    EXPECT_EQ(To->GetInteractionAt(-1), nullptr);

    gCInteraction * pMagic = NewInteraction(gEInteractionType_Magic);
    To->AddInteraction(pMagic);
    pMagic->ReleaseReference();
    CInteractionRef Copy;
    Copy->CopyFrom(*To.m_p, TSFalse);
    ASSERT_EQ(Copy->GetInteractionCount(), 2);
    EXPECT_NE(Copy->GetInteractionAt(1), pMagic);
    EXPECT_EQ(static_cast<TSI32>(Copy->GetInteractionAt(1)->GetType()), gEInteractionType_Magic);
    EXPECT_EQ(Copy->GetInteractionAt(1)->GetInteractiveObject(), Copy.m_p);

    pMagic->AddReference();
    To->RemoveInteraction(pMagic);
    EXPECT_EQ(pMagic->GetInteractiveObject(), nullptr);
    EXPECT_EQ(To->GetInteractionCount(), 1);
    pMagic->ReleaseReference();
}

namespace
{
    // A started game with a user (interaction and script routine) and an
    // object with one interaction, and the scripts recorded.
    class InteractionUse : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(), bEResult_Ok);
            m_Game.App().SetGameRunning(TSTrue);
            m_pUser                            = MakeEntity("Diego", TSTrue);
            m_pObject                          = MakeEntity("Bench", TSFalse);
            m_pUse                             = NewInteraction();
            m_pUse->AccessPostInteractScript() = bCString("PostUse");
            Object()->AddInteraction(m_pUse);
            m_pUse->ReleaseReference();
        }
        void TearDown() override
        {
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
            gCInteractionAdmin::GetInstance().Invalidate();
            m_Game.Stop();
        }
        eCDynamicEntity * MakeEntity(char const * a_pcName, TSBool a_bRoutine)
        {
            auto * pEntity = new eCDynamicEntity;
            pEntity->Create();
            pEntity->SetName(bCString(a_pcName));
            auto * pInteraction = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
            EXPECT_TRUE(pEntity->AddPropertySet(pInteraction));
            pInteraction->ReleaseReference();
            if (a_bRoutine)
            {
                auto * pRoutine = static_cast<gCScriptRoutine_PS *>(gCScriptRoutine_PS::CreateObject());
                EXPECT_TRUE(pEntity->AddPropertySet(pRoutine));
                pRoutine->ReleaseReference();
            }
            m_arrEntities.push_back(pEntity);
            return pEntity;
        }
        static gCInteraction_PS * Of(eCEntity * a_pEntity)
        {
            return static_cast<gCInteraction_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_Interaction));
        }
        gCInteraction_PS * User() const { return Of(m_pUser); }
        gCInteraction_PS * Object() const { return Of(m_pObject); }

        CGameSandbox                   m_Game;
        gCRecordingScriptAdmin         m_Scripts;
        std::vector<eCDynamicEntity *> m_arrEntities;
        eCDynamicEntity *              m_pUser   = nullptr;
        eCDynamicEntity *              m_pObject = nullptr;
        gCInteraction *                m_pUse    = nullptr;
    };
} // namespace

// A use begins on the first interaction of the type, the object serves one
// user at a time, another user's end changes nothing and runs no script,
// the user's end runs the post-interact script and clears both sides.
TEST_F(InteractionUse, BeginAndEndAUse)
{
    EXPECT_FALSE(User()->CanInteractWith(nullptr, gEInteractionType_Interact_NPC, 0));
    EXPECT_FALSE(User()->CanInteractWith(m_pObject, gEInteractionType_Magic, 0)) << "no interaction of that type";
    EXPECT_FALSE(m_pUse->CanInteractWith(nullptr, 0)) << "no user";
    EXPECT_TRUE(User()->IsFreeDestination(m_pObject));
    EXPECT_FALSE(User()->EndInteraction()) << "no use";

    ASSERT_TRUE(User()->BeginInteraction(m_pObject, gEInteractionType_Interact_NPC, 9));
    EXPECT_EQ(Object()->GetCurrentUser(), m_pUser);
    EXPECT_EQ(User()->GetCurrentTarget(), m_pObject);
    EXPECT_EQ(User()->GetCurrentTargetInteraction(), m_pUse);
    EXPECT_EQ(User()->GetCurrentIntParam(), 9);
    auto * pRoutine = static_cast<gCScriptRoutine_PS *>(m_pUser->GetPropertySet(eEPropertySetType_ScriptRoutine));
    EXPECT_STREQ(pRoutine->GetCurrentState().GetText(), "ZS_Interact_PreInteract");

    eCDynamicEntity * pOther = MakeEntity("Milten", TSTrue);
    EXPECT_FALSE(Of(pOther)->CanInteractWith(m_pObject, gEInteractionType_Interact_NPC, 0)) << "in use";
    EXPECT_TRUE(User()->CanInteractWith(m_pObject, gEInteractionType_Interact_NPC, 0)) << "its own user";
    EXPECT_FALSE(m_pUse->EndInteraction(pOther));
    EXPECT_EQ(Object()->GetCurrentUser(), m_pUser);
    EXPECT_TRUE(m_Scripts.Calls("PostUse").empty());

    EXPECT_TRUE(User()->EndInteraction());
    auto const arrCalls = m_Scripts.Calls("PostUse");
    ASSERT_EQ(arrCalls.size(), 1u);
    EXPECT_EQ(arrCalls[0].pSelf, m_pUser);
    EXPECT_EQ(arrCalls[0].pOther, m_pObject);
    EXPECT_EQ(arrCalls[0].iParam, 9);
    EXPECT_EQ(Object()->GetCurrentUser(), nullptr);
    EXPECT_EQ(User()->GetCurrentTarget(), nullptr);
    EXPECT_EQ(User()->GetCurrentTargetInteraction(), nullptr);
    EXPECT_EQ(User()->GetCurrentIntParam(), 0);

    // "CanInteractScript" decides when it names a script.
    m_pUse->AccessCanInteractScript() = bCString("CanUse");
    m_Scripts.m_mapAnswers["CanUse"]  = 0;
    EXPECT_FALSE(User()->CanInteractWith(m_pObject, gEInteractionType_Interact_NPC, 4));
    m_Scripts.m_mapAnswers["CanUse"] = 1;
    EXPECT_TRUE(User()->CanInteractWith(m_pObject, gEInteractionType_Interact_NPC, 4));
    auto const arrAsked = m_Scripts.Calls("CanUse");
    ASSERT_EQ(arrAsked.size(), 2u);
    EXPECT_EQ(arrAsked[1].pSelf, m_pUser);
    EXPECT_EQ(arrAsked[1].pOther, m_pObject);
    EXPECT_EQ(arrAsked[1].iParam, 4);
}

// The object's component goes while the use runs: the user holds the
// interaction, ends like a vanished target and runs no script; a target
// entity that is gone ends the same way.
TEST_F(InteractionUse, TheTargetsComponentOrEntityGoesMidUse)
{
    ASSERT_TRUE(User()->BeginInteraction(m_pObject, gEInteractionType_Interact_NPC, 1));
    EXPECT_TRUE(m_pObject->RemovePropertySet(Object()));
    EXPECT_EQ(User()->GetCurrentTargetInteraction(), m_pUse) << "the counted reference keeps it";
    EXPECT_EQ(m_pUse->GetInteractiveObject(), nullptr);
    EXPECT_TRUE(User()->EndInteraction());
    EXPECT_EQ(User()->GetCurrentTargetInteraction(), nullptr);
    EXPECT_TRUE(m_Scripts.Calls("PostUse").empty());
    EXPECT_FALSE(User()->EndInteraction());

    eCDynamicEntity * pChest = MakeEntity("Chest", TSFalse);
    gCInteraction *   pOpen  = NewInteraction();
    Of(pChest)->AddInteraction(pOpen);
    pOpen->ReleaseReference();
    ASSERT_TRUE(User()->BeginInteraction(pChest, gEInteractionType_Interact_NPC, 2));
    m_arrEntities.pop_back();
    pChest->Destroy();
    pChest->ReleaseReference();
    EXPECT_TRUE(User()->EndInteraction());
    EXPECT_EQ(User()->GetCurrentTargetInteraction(), nullptr);

    // The user's own component goes mid-use: the object loses its user.
    eCDynamicEntity * pStool = MakeEntity("Stool", TSFalse);
    gCInteraction *   pSit   = NewInteraction();
    Of(pStool)->AddInteraction(pSit);
    pSit->ReleaseReference();
    ASSERT_TRUE(User()->BeginInteraction(pStool, gEInteractionType_Interact_NPC, 3));
    EXPECT_EQ(Of(pStool)->GetCurrentUser(), m_pUser);
    EXPECT_TRUE(m_pUser->RemovePropertySet(User()));
    EXPECT_EQ(Of(pStool)->GetCurrentUser(), nullptr);
}

// An object on a template gets no current user; the user's side records
// the use all the same.
TEST_F(InteractionUse, AUseOfATemplateObjectRecordsOnlyTheUsersSide)
{
    auto * pTemplate = new eCTemplateEntity;
    pTemplate->Create();
    auto * pComponent = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
    ASSERT_TRUE(pTemplate->AddPropertySet(pComponent));
    pComponent->ReleaseReference();
    ASSERT_NE(pComponent->GetTemplateEntity(), nullptr);
    gCInteraction * pUse = NewInteraction();
    pComponent->AddInteraction(pUse);
    pUse->ReleaseReference();
    EXPECT_TRUE(pUse->BeginInteraction(m_pUser, 6));
    EXPECT_EQ(pComponent->GetCurrentUser(), nullptr);
    EXPECT_EQ(User()->GetCurrentTargetInteraction(), pUse);
    EXPECT_EQ(User()->GetCurrentIntParam(), 6);
    EXPECT_EQ(User()->GetCurrentTarget(), nullptr) << "a template is no placed entity";
    EXPECT_FALSE(User()->EndInteraction() == TSFalse);
    pTemplate->Destroy();
    pTemplate->ReleaseReference();
}

// The ROI scripts run with the entity in a game, not while editing; the
// component is listed in both.
TEST_F(InteractionUse, TheProcessingRangeListsAndCallsTheROIScriptsInAGameOnly)
{
    Object()->OnEnterProcessingRange();
    EXPECT_EQ(*gCInteractionAdmin::gCIterator(), Object());
    auto arrEnter = m_Scripts.Calls("OnEnterProcessingRange");
    ASSERT_EQ(arrEnter.size(), 1u);
    EXPECT_EQ(arrEnter[0].pSelf, m_pObject);
    EXPECT_EQ(arrEnter[0].pOther, nullptr);
    Object()->OnExitProcessingRange();
    EXPECT_EQ(m_Scripts.Calls("OnExitProcessingRange").size(), 1u);
    EXPECT_FALSE(gCInteractionAdmin::gCIterator().IsValid());

    m_Game.App().SetMode(gCTestGameApp::EMode::Edit);
    m_Scripts.m_arrCalls.clear();
    Object()->OnEnterProcessingRange();
    EXPECT_TRUE(gCInteractionAdmin::gCIterator().IsValid());
    Object()->OnExitProcessingRange();
    EXPECT_TRUE(m_Scripts.m_arrCalls.empty());
    EXPECT_FALSE(gCInteractionAdmin::gCIterator().IsValid());
}

// Focus offsets by name type; Disable answers false and leaves both
// vectors; the screen offset is (0, 10, 0) plus the view offset.
TEST_F(InteractionUse, FocusOffsetsByNameType)
{
    bCVector vecWorld(7.0f), vecScreen(7.0f);
    Object()->AccessFocusNameType() = gEFocusNameType_Disable;
    EXPECT_FALSE(Object()->GetFocusNameOffsets(vecWorld, vecScreen));
    EXPECT_EQ(vecWorld, bCVector(7.0f));
    EXPECT_EQ(vecScreen, bCVector(7.0f));
    Object()->AccessFocusNameType() = gEFocusNameType_Center;
    ASSERT_TRUE(Object()->GetFocusNameOffsets(vecWorld, vecScreen));
    EXPECT_EQ(vecWorld, bCVector(0.0f));
    EXPECT_EQ(vecScreen, bCVector(0.0f, 10.0f, 0.0f));
    Object()->AccessFocusWorldOffset() = bCVector(1.0f, 2.0f, 3.0f);
    Object()->AccessFocusViewOffset()  = bCVector(0.0f, 5.0f, 0.0f);
    Object()->AccessFocusNameType()    = gEFocusNameType_Skeleton;
    ASSERT_TRUE(Object()->GetFocusNameOffsets(vecWorld, vecScreen));
    EXPECT_EQ(vecWorld, bCVector(1.0f, 2.0f, 3.0f)) << "no animation: the offset alone";
    EXPECT_EQ(vecScreen, bCVector(0.0f, 15.0f, 0.0f));
    EXPECT_TRUE(Object()->GetFocusName().IsEmpty()) << "no key";
    EXPECT_TRUE(CInteractionRef()->GetPlainFocusName().IsEmpty()) << "no entity";

    // The debug drawing queues the focus name at the offsets, white; with
    // the name type Disable nothing.
    gCGUIEntityRenderer * pRenderer = gCGUIEntityRenderer::GetInstance();
    pRenderer->BeginFrame();
    Object()->OnRenderDebug();
    ASSERT_EQ(pRenderer->GetQueuedMessages().size(), 1u);
    EXPECT_EQ(pRenderer->GetQueuedMessages()[0].m_pEntity, m_pObject);
    EXPECT_EQ(pRenderer->GetQueuedMessages()[0].m_vecPoint, bCVector(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(pRenderer->GetQueuedMessages()[0].m_vecOffset, bCVector(0.0f, 15.0f, 0.0f));
    EXPECT_EQ(pRenderer->GetQueuedMessages()[0].m_u32Color, 0xFFFFFFFFu);
    EXPECT_FALSE(pRenderer->GetQueuedMessages()[0].m_bFlag);
    pRenderer->BeginFrame();
    Object()->AccessFocusNameType() = gEFocusNameType_Disable;
    Object()->OnRenderDebug();
    EXPECT_TRUE(pRenderer->GetQueuedMessages().empty());
}

// The zone is looked up once: a failed look-up caches the out-of-area id,
// which a move clears, keeping the is-path flag.
TEST_F(InteractionUse, TheNavigationZoneCache)
{
    EXPECT_FALSE(Object()->IsOutOfNavigationArea()) << "before the first look-up";
    Object()->SetNavigationZoneIsPath(TSTrue);
    EXPECT_EQ(Object()->GetNavigationZone(), nullptr);
    EXPECT_TRUE(Object()->IsOutOfNavigationArea());
    EXPECT_TRUE(Object()->GetNavigationZoneID() == gCInteraction_PS::GetOutOfNavAreaID());
    bCMatrix matMoved = bCMatrix::GetIdentity();
    Object()->OnUpdatedWorldMatrix(matMoved, matMoved);
    EXPECT_FALSE(Object()->IsOutOfNavigationArea());
    EXPECT_TRUE(Object()->GetNavigationZoneIsPath()) << "kept";
    Object()->SetNavigationZone(m_pUser);
    EXPECT_EQ(Object()->GetNavigationZone(), m_pUser);
}

// The slots: nothing is attached without a template; Detach of an entity
// no slot holds, or of an empty slot, answers false and runs no script.
TEST_F(InteractionUse, SlotsRefuseWhatTheyCannotTake)
{
    Object()->AccessDetachedSlotScript() = bCString("Detached");
    Object()->AccessSlots().SetCount(2);
    EXPECT_FALSE(Object()->CanAttach(nullptr));
    EXPECT_EQ(Object()->Attach(nullptr), nullptr);
    EXPECT_FALSE(Object()->Detach(m_pUser));
    EXPECT_FALSE(Object()->Detach(nullptr));
    EXPECT_FALSE(Object()->GetSlots()[0].IsFree() == TSFalse);
    EXPECT_TRUE(m_Scripts.Calls("Detached").empty());
    EXPECT_FALSE(Object()->IsAttached(m_pUser));
    // A slot that holds an item hands it back and runs the script with it.
    Object()->AccessSlots()[1].AccessItem().SetEntity(m_pUser);
    EXPECT_TRUE(Object()->IsAttached(m_pUser));
    EXPECT_FALSE(Object()->GetSlots()[1].CanAttach(Object(), nullptr)) << "occupied";
    EXPECT_TRUE(Object()->Detach(nullptr));
    auto const arrCalls = m_Scripts.Calls("Detached");
    ASSERT_EQ(arrCalls.size(), 1u);
    EXPECT_EQ(arrCalls[0].pOther, m_pUser);
    EXPECT_EQ(arrCalls[0].iParam, 1);
    EXPECT_TRUE(Object()->GetSlots()[1].IsFree());
}

// The editor's entries: "FocusName", one per interaction, "New:", which
// makes an interaction running the entered AI function; other indices are
// empty.
TEST(InteractionComponent, EditorEntriesNameTheInteractionsAndInsertNewOnes)
{
    CInteractionRef Component;
    for (int i = 0; i < 3; ++i)
    {
        gCInteraction * pInteraction = NewInteraction();
        Component->AddInteraction(pInteraction);
        pInteraction->ReleaseReference();
    }
    ASSERT_EQ(Component->GetNativePropertyCount(), 5);
    char const * const arrNames[] = {"FocusName", "01: Interaction", "02: Interaction", "03: Interaction", "New:"};
    for (TSI32 i = 0; i < 5; ++i)
    {
        bCPropertyConverterPtr Entry = Component->GetNativePropertyAt(i);
        ASSERT_TRUE(Entry.IsValid()) << i;
        EXPECT_EQ(Entry->GetPropertyName(), arrNames[i]) << i;
        bCString strCategory, strDescription;
        Entry->GetPropertyCategory(strCategory);
        Entry->GetPropertyDescription(strDescription);
        if (i >= 1 && i <= 3)
        {
            EXPECT_EQ(strCategory, "Interactions");
            EXPECT_EQ(strDescription, "An interaction");
            EXPECT_EQ(Entry->GetValueObject(), Component->GetInteractionAt(i - 1));
        }
    }
    bCPropertyConverterPtr New = Component->GetNativePropertyAt(4);
    bCString               strDescription;
    New->GetPropertyDescription(strDescription);
    EXPECT_EQ(strDescription, "Insert a new interaction");
    ASSERT_TRUE(New->SetValueFromString(bCString("Use_Bench")));
    ASSERT_EQ(Component->GetInteractionCount(), 4);
    EXPECT_STREQ(Component->GetInteractionAt(3)->GetInteractScript().GetScriptName().GetText(), "Use_Bench");
    EXPECT_EQ(Component->GetInteractionAt(3)->GetInteractiveObject(), Component.m_p);
    EXPECT_FALSE(Component->GetNativePropertyAt(6).IsValid());
    EXPECT_FALSE(Component->GetNativePropertyAt(-1).IsValid());
}

namespace
{
    // An entity named without a scene admin.
    class CInteractionNamedEntity : public eCDynamicEntity
    {
    public:
        explicit CInteractionNamedEntity(char const * a_pcName) : m_strName(a_pcName) {}
        bCString const & GetName() const override { return m_strName; }

    private:
        bCString m_strName;
    };

    // The localisation tables "focus" and "focus_unique".
    class InteractionFocusName : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_Sandbox.Write("data/loc/focus_unique.csv", "ID|English_Text\r\nFO_Chest|The captain's chest\r\n");
            std::string const strIni = g_LocIni("focus") +
                                       "[unique]\r\nprefix=focus_unique\r\ncsv=#K4:/data/loc/focus_unique.csv\r\n"
                                       "bin=#K4:/data/loc/focus_unique.bin\r\n";
            ASSERT_TRUE(
                g_MountLocSandbox(m_Sandbox, strIni, "ID|English_Text\r\nFO_Chest|A chest\r\nFO_Bench|A bench\r\n"));
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
        }
        void TearDown() override
        {
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
            eCLocAdmin2::Shutdown();
        }
        gCInteraction_PS * Named(char const * a_pcName)
        {
            auto * pEntity = new CInteractionNamedEntity(a_pcName);
            pEntity->Create();
            auto * pComponent = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
            EXPECT_TRUE(pEntity->AddPropertySet(pComponent));
            pComponent->ReleaseReference();
            m_arrEntities.push_back(pEntity);
            return pComponent;
        }

        CEngineFileSandbox             m_Sandbox;
        std::vector<eCDynamicEntity *> m_arrEntities;
    };
} // namespace

// The unique key wins over the shared one; a name without either has no
// focus name; SetFocusName writes the shared table only.
TEST_F(InteractionFocusName, TheUniqueKeyFirstThenTheSharedOne)
{
    EXPECT_EQ(g_Narrow(Named("Chest")->GetPlainFocusName()), "The captain's chest");
    EXPECT_EQ(g_Narrow(Named("Bench")->GetPlainFocusName()), "A bench");
    EXPECT_EQ(g_Narrow(Named("Bench")->GetFocusName()), "A bench");
    gCInteraction_PS * pStool = Named("Stool");
    EXPECT_TRUE(pStool->GetPlainFocusName().IsEmpty());
    pStool->SetFocusName(bCString("A stool").GetUnicodeText());
    EXPECT_EQ(g_Narrow(pStool->GetPlainFocusName()), "A stool");
    EXPECT_TRUE(eCLocAdmin2::GetInstance().ExistsID(bCString("focus:FO_Stool")));
    EXPECT_FALSE(eCLocAdmin2::GetInstance().ExistsID(bCString("focus_unique:FO_Stool")));
    // The editor's first entry reads and writes the same name.
    bCPropertyConverterPtr Entry = pStool->GetNativePropertyAt(0);
    ASSERT_TRUE(Entry->SetValueFromString(bCString("A small stool")));
    bCString strText;
    ASSERT_TRUE(Entry->GetValueAsString(strText));
    EXPECT_STREQ(strText.GetText(), "A small stool");
}

// In a world, a slot makes its item from a template with an interaction
// component, places it at the owner's matrix with the offset in the
// owner's frame and hangs it under the owner; the slot script may refuse;
// an item moved elsewhere is released where it is.
TEST_F(InteractionUse, SlotsAttachItemsInTheOwnersFrameAndReleaseThem)
{
    CTestWorld World;
    ASSERT_TRUE(World.IsActivated());
    eCDynamicEntity * pTable = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_NE(pTable, nullptr);
    bCMatrix matTable            = bCMatrix::GetIdentity();
    matTable.AccessTranslation() = bCVector(100.0f, 0.0f, 0.0f);
    pTable->SetToWorldMatrix(matTable);
    auto * pOwner = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
    ASSERT_TRUE(pTable->AddPropertySet(pOwner));
    pOwner->ReleaseReference();
    pOwner->AccessSlots().SetCount(2);
    pOwner->AccessSlots()[0].AccessOffset().AccessTranslation() = bCVector(0.0f, 0.0f, 50.0f);
    pOwner->AccessAttachedSlotScript()                          = bCString("Attached");
    pOwner->AccessDetachedSlotScript()                          = bCString("Detached");

    eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
    ASSERT_NE(pTemplate, nullptr);
    EXPECT_FALSE(pOwner->CanAttach(pTemplate)) << "a template without an interaction component";
    auto * pTemplateUse = static_cast<gCInteraction_PS *>(gCInteraction_PS::CreateObject());
    ASSERT_TRUE(pTemplate->AddPropertySet(pTemplateUse));
    pTemplateUse->ReleaseReference();
    EXPECT_FALSE(pTemplate->GetPropertySet(eEPropertySetType_Interaction) == nullptr);

    // The slot script refuses: nothing is made, the second slot is not tried.
    pOwner->AccessCanAttachSlotScript() = bCString("CanAttach");
    m_Scripts.m_mapAnswers["CanAttach"] = 0;
    EXPECT_EQ(pOwner->Attach(pTemplate), nullptr);
    ASSERT_EQ(m_Scripts.Calls("CanAttach").size(), 1u);
    EXPECT_EQ(m_Scripts.Calls("CanAttach")[0].iParam, 0);
    m_Scripts.m_mapAnswers["CanAttach"] = 1;

    eCEntity * pCup = pOwner->Attach(pTemplate);
    ASSERT_NE(pCup, nullptr);
    auto * pCupGeometry = pCup->QueryGeometryEntity();
    ASSERT_NE(pCupGeometry, nullptr);
    EXPECT_EQ(pCupGeometry->GetWorldPosition(), bCVector(100.0f, 0.0f, 50.0f));
    EXPECT_EQ(pCupGeometry->GetParent(), static_cast<eCNode *>(pTable));
    EXPECT_TRUE(pOwner->IsAttached(pCup));
    ASSERT_EQ(m_Scripts.Calls("Attached").size(), 1u);
    EXPECT_EQ(m_Scripts.Calls("Attached")[0].pOther, pCup);
    EXPECT_EQ(m_Scripts.Calls("Attached")[0].iParam, 0);
    EXPECT_EQ(pOwner->AccessSlots()[0].Attach(pOwner, pTemplate), nullptr) << "occupied";
    eCEntity * pPlate = pOwner->Attach(pTemplate);
    ASSERT_NE(pPlate, nullptr);
    EXPECT_EQ(m_Scripts.Calls("Attached")[1].iParam, 1);
    EXPECT_EQ(pOwner->Attach(pTemplate), nullptr) << "every slot holds an item";

    // Moved elsewhere: the owner hears its child go, the slot lets go and the
    // item stays where it was moved.
    pCupGeometry->MoveToWorldNode(m_pUser);
    EXPECT_TRUE(pOwner->GetSlots()[0].IsFree());
    EXPECT_EQ(pCupGeometry->GetParent(), static_cast<eCNode *>(m_pUser));
    ASSERT_EQ(m_Scripts.Calls("Detached").size(), 1u);
    EXPECT_EQ(m_Scripts.Calls("Detached")[0].pOther, pCup);
    EXPECT_EQ(m_Scripts.Calls("Detached")[0].iParam, 0);
    EXPECT_FALSE(pOwner->Detach(pCup)) << "no slot holds it any more";
    // Detached by the owner: the item goes to its tree's root.
    EXPECT_TRUE(pOwner->Detach(pPlate));
    EXPECT_TRUE(pOwner->GetSlots()[1].IsFree());
    EXPECT_NE(pPlate->QueryGeometryEntity()->GetParent(), static_cast<eCNode *>(pTable));
    EXPECT_EQ(m_Scripts.Calls("Detached").size(), 2u);
    pTemplate->ReleaseReference();
}

// The event scripts take the other entity (else the entity), the touching
// entity, the damager with its amount and the room's entity; a script is
// called only when its handle names one.
TEST_F(InteractionUse, EventScriptsPassTheirEntitiesAndTheDamage)
{
    eCContactIterator Contacts;
    Object()->OnTrigger(m_pUser, nullptr);
    EXPECT_TRUE(m_Scripts.m_arrCalls.empty()) << "no trigger script";
    Object()->AccessTriggerScript()     = bCString("Trigger");
    Object()->AccessUntriggerScript()   = bCString("Untrigger");
    Object()->AccessTouchScript()       = bCString("Touch");
    Object()->AccessDamageScript()      = bCString("Damage");
    Object()->AccessRoomChangedScript() = bCString("Room");
    eCDynamicEntity * pOther            = MakeEntity("Milten", TSFalse);
    Object()->OnTrigger(m_pUser, pOther);
    Object()->OnUntrigger(m_pUser, nullptr);
    Object()->OnTouch(pOther, Contacts);
    Object()->OnDamage(pOther, m_pUser, 17, 1, Contacts);
    Object()->OnListenEntityEvent(eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_PortalRoomChanged, pOther));
    struct SCase
    {
        char const * m_pcName;
        eCEntity *   m_pOther;
        TSI32        m_iParam;
    };
    for (SCase const & Case : {SCase{"Trigger", pOther, 0}, SCase{"Untrigger", m_pUser, 0}, SCase{"Touch", pOther, 0},
                               SCase{"Damage", pOther, 17}, SCase{"Room", pOther, 0}})
    {
        auto const arrCalls = m_Scripts.Calls(Case.m_pcName);
        ASSERT_EQ(arrCalls.size(), 1u) << Case.m_pcName;
        EXPECT_EQ(arrCalls[0].pSelf, m_pObject) << Case.m_pcName;
        EXPECT_EQ(arrCalls[0].pOther, Case.m_pOther) << Case.m_pcName;
        EXPECT_EQ(arrCalls[0].iParam, Case.m_iParam) << Case.m_pcName;
    }
}

// Added to a placed entity the component registers as an interaction point
// of the navigation admin and leaves it when it is removed; the listener's
// answer is false only for another component's coming and going.
TEST_F(InteractionUse, ThePlacedComponentRegistersWithTheNavigationAdmin)
{
    gCNavigationAdmin * pNavigation = gCNavigationAdmin::GetInstance();
    ASSERT_NE(pNavigation, nullptr);
    auto const Registered = [pNavigation](gCInteraction_PS * a_pComponent)
    {
        bTValArray<gCInteraction_PS *> const & arrList = pNavigation->GetNavigationMap().GetInteractionPSList();
        for (TSI32 i = 0; i < arrList.GetCount(); ++i)
            if (arrList[i] == a_pComponent)
                return true;
        return false;
    };
    EXPECT_TRUE(Registered(Object()));
    auto * pRoutine = static_cast<eCEntityPropertySet *>(gCScriptRoutine_PS::CreateObject());
    EXPECT_FALSE(Object()->OnListenEntityEvent(
        eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_PropertySetAdded, pRoutine)));
    EXPECT_TRUE(
        Object()->OnListenEntityEvent(eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_NameChanged, nullptr)));
    pRoutine->ReleaseReference();
    gCInteraction_PS * pGone = Object();
    EXPECT_TRUE(m_pObject->RemovePropertySet(pGone));
    EXPECT_FALSE(Registered(pGone));
}

namespace
{
    std::vector<std::string> g_arrInteractionNotes;

    // Records the change notifications its setters send.
    class CNotedInteraction : public gCInteraction_PS
    {
    public:
        TSBool OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bReading) override
        {
            g_arrInteractionNotes.push_back(std::string("enter ") + a_pcName + (a_bReading ? " 1" : " 0"));
            return TSTrue;
        }
        TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bReading) override
        {
            g_arrInteractionNotes.push_back(std::string("exit ") + a_pcName + (a_bReading ? " 1" : " 0"));
            return gCInteraction_PS::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bReading);
        }
    };
} // namespace

// Every setter announces its property before and after, also for an
// unchanged value; the Access form announces nothing.
TEST(InteractionComponent, SettersAnnounceTheirPropertyAndAccessNothing)
{
    CNotedInteraction Noted;
    g_arrInteractionNotes.clear();
    Noted.SetUseType(Noted.GetUseType());
    Noted.SetFocusNameBone(bCString("Head"));
    Noted.SetGroundBias(true);
    Noted.SetSlots(Noted.GetSlots());
    Noted.SetSpell(Noted.GetSpell());
    Noted.AccessFocusNameBone() = bCString("Neck");
    EXPECT_EQ(g_arrInteractionNotes,
              (std::vector<std::string>{"enter UseType 0", "exit UseType 0", "enter FocusNameBone 0",
                                        "exit FocusNameBone 0", "enter GroundBias 0", "exit GroundBias 0",
                                        "enter Slots 0", "exit Slots 0", "enter Spell 0", "exit Spell 0"}));
}
