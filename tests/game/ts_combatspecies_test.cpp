/*
 * Checks a combat species as a container of styles, moves and fight AIs: its property tables, its
 * compiled and raw forms, templates between elements, look-ups, copies and the editor entries.
 * Most tests build a species with the helpers below, or parse one from a small XML text, send it
 * through one path and compare lists, names and values by position. Two rules run through them
 * all: elements are counted references held by the lists, and each element points back to the
 * species that owns it. Helpers return plain pointers into a species, so these are good for as
 * long as some list or holder keeps the element.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "bedrock/ts_faultcapture.h"
#include "game/combat/ts_combatai.h"
#include "game/combat/ts_combatmove.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatstyle.h"
#include "ts_propertytable.h"

// A move of the tests' own: two values, so that templates have something to
// pass on. Its name starts with the base class's, as the species' "New:"
// entry expects of every move class.
class gCCombatMoveTest : public gCCombatMove
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatMoveTest, gCCombatMove)

public:
    // Hands on the animation name, so the order of the collected resources shows the order in
    // which the species visited its moves.
    void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                         bTObjArray<eCTemplateEntityProxy> &) override
    {
        a_arrResources.Add(m_strAnim);
    }

    // Zero doubles as "nothing was read": the template tests expect 0 where no value could be
    // passed on.
    TSI32    m_iPower = 0;
    bCString m_strAnim;
};

// These names are also the attribute names in the raw documents below, such as Power="3", so
// renaming one breaks the parsed texts as well.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatMoveTest, gCCombatMove)
{
    TS_PROPERTY_MEMBER(gCCombatMoveTest, m_iPower, "Power");
    TS_PROPERTY_MEMBER(gCCombatMoveTest, m_strAnim, "Anim");
}

namespace
{
    // One counted reference, released at the end of the scope.
    template <typename T> struct SCombatHeld
    {
        // A created object starts with one reference, which the holder takes over.
        SCombatHeld() : p(static_cast<T *>(T::CreateObject())) {}
        // Adopts the caller's reference without adding one, so pass a pointer you own, such as a
        // fresh object or the result of LoadBinary. Null is accepted.
        explicit SCombatHeld(T * a_p) : p(a_p) {}
        ~SCombatHeld()
        {
            if (p)
                p->ReleaseReference();
        }
        // Two holders of one pointer would release the same single reference twice.
        SCombatHeld(SCombatHeld const &)             = delete;
        SCombatHeld & operator=(SCombatHeld const &) = delete;
        T *           operator->() const { return p; }
        T *           p;
    };

    // The caller owns the one reference of the result and has to release it or pass it to a
    // holder.
    template <typename T> T * CombatNew(char const * a_pcName)
    {
        T * pObject = static_cast<T *>(T::CreateObject());
        pObject->SetName(bCString(a_pcName));
        return pObject;
    }

    // Adds a new element to the species, which keeps the only reference.
    template <typename T> T * CombatAdd(gCCombatSpecies & a_Species, char const * a_pcName)
    {
        // The list is chosen at compile time from the base class of T. Whatever is neither a style
        // nor a move goes to AddFightAI, so another kind of type fails to compile there instead of
        // landing in a wrong list.
        T * pObject = CombatNew<T>(a_pcName);
        if constexpr (std::is_base_of_v<gCCombatStyle, T>)
            a_Species.AddStyle(pObject);
        else if constexpr (std::is_base_of_v<gCCombatMove, T>)
            a_Species.AddMove(pObject);
        else
            a_Species.AddFightAI(pObject);
        // Adding took a reference of the list's own, so the count goes from 2 back to 1. The
        // returned pointer is borrowed and dies with the list's reference.
        pObject->ReleaseReference();
        return pObject;
    }

    // Returns the whole content of the stream as a string, so that two streams can be compared
    // with one EXPECT_EQ. It moves the stream's position, so seek again before reading from it.
    std::string CombatBytes(bCMemoryStream & a_Stream)
    {
        TSI64 const iSize = a_Stream.GetSize();
        a_Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = iSize > 0 ? a_Stream.GetBuffer(static_cast<TSU32>(iSize)) : nullptr;
        // The explicit length keeps zero bytes, at which a plain C string would end.
        return pBytes ? std::string(reinterpret_cast<char const *>(pBytes), static_cast<std::size_t>(iSize))
                      : std::string();
    }

    // Names in list order, so one comparison checks count, order and spelling together.
    std::vector<std::string> CombatMoveNames(gCCombatSpecies const & a_Species)
    {
        std::vector<std::string> arrNames;
        for (TSI32 i = 0; i < a_Species.GetMoveCount(); ++i)
            arrNames.emplace_back(a_Species.GetMoveAt(i)->GetName().GetText());
        return arrNames;
    }

    // A raw species document of the given children, parsed.
    bCXMLParserNode * CombatParse(std::string const & a_strChildren)
    {
        bCXMLParser Parser;
        // A fatal ASSERT needs a function that returns void, so this helper uses EXPECT and leaves
        // the null check of the result to its callers.
        EXPECT_TRUE(Parser.Create(bCXMLParser::EEncoding_Default));
        std::string const strText = "<Document ClassName=\"gCCombatSpecies\">" + a_strChildren + "</Document>";
        // The node tree outlives the local parser and belongs to the caller, who deletes it.
        return Parser.Parse(bCString(strText.c_str()));
    }

    // A species with a style of each class, two test moves and two fight AIs.
    void CombatFill(gCCombatSpecies & a_Species)
    {
        // The tests rely on these positions: style 1 is the melee one, move 0 is "Hit" and move 1
        // is "Block".
        CombatAdd<gCCombatStyle>(a_Species, "Plain");
        gCCombatStyleMelee * pMelee = CombatAdd<gCCombatStyleMelee>(a_Species, "Sword");
        // Names a move that is added only further down. That works because the name is resolved
        // when the move is asked for, not when it is set.
        pMelee->SetParade(bCString("Block"));
        pMelee->AccessWeaponConfigs().Add(gCCombatStyleWeaponConfig());
        CombatAdd<gCCombatStyleRanged>(a_Species, "Bow");
        // Power 7 and the distance 350 below are set so that a round trip which lost the values
        // would show.
        CombatAdd<gCCombatMoveTest>(a_Species, "Hit")->m_iPower = 7;
        CombatAdd<gCCombatMoveTest>(a_Species, "Block");
        CombatAdd<gCCombatAI>(a_Species, "Active")->SetMaxDistance(350.0f);
        CombatAdd<gCCombatAI>(a_Species, "Passive");
    }
} // namespace

TEST(CombatSpecies, ThePropertyTablesCarryTheirGroupsAndTexts)
{
    g_ExpectProperties(gCCombatObject::GetThisType(),
                       {{"Name", "Misc", "The name"}, {"Template", "Misc", "The template"}});
    g_ExpectProperties(gCCombatSpecies::GetThisType(),
                       {{"HitSufferRadius", "Species", "The radius of this species where a hit doese damage"},
                        {"MeleeDistanceRadius", "Species", "The radius of this species for melee moves"},
                        {"CanStrafe", "Species", "Determines wheather this species can strafe or not"},
                        {"LeftFistItem", "Species", "Defines the left fist item for this species"},
                        {"RightFistItem", "Species", "Defines the right fist item for this species"},
                        {"Stumble", "Moves", "The stumble move of this species"},
                        {"StumbleLight", "Moves"},
                        {"StumbleHeavy", "Moves"},
                        {"StumbleOverlay", "Moves"},
                        {"StumbleOverlayLight", "Moves"},
                        {"StumbleOverlayHeavy", "Moves"},
                        {"StumbleBack", "Moves"},
                        {"StumbleDown", "Moves"},
                        {"StumbleDownBack", "Moves"},
                        {"StumbleDead", "Moves"},
                        {"StumbleDeadBack", "Moves", "The stumble move of this species"},
                        {"JumpBack", "Moves", "The jump back move"},
                        {"StrafeLeft", "Moves", "The left strafe move"},
                        {"StrafeRight", "Moves", "The right strafe move"}});
    g_ExpectProperties(gCCombatAI::GetThisType(),
                       {{"CombatWalkMode", "AI", "The walk mode for this ai while fighting"},
                        {"MinDistance", "AI", "The minimum distance to hold"},
                        {"MaxDistance", "AI", "The maximum distance to hold"},
                        {"MinWalkDuration", "FightAI", "The minimum walk duration for this AI"},
                        {"MaxWalkDuration", "FightAI", "The maximum walk duration for this AI"},
                        {"MinWaitDuration", "FightAI", "The minimum duration for this AI"},
                        {"MaxWaitDuration", "FightAI", "The maximum duration for this AI"}});
    // The move base class adds no property of its own; name and template come from gCCombatObject.
    EXPECT_EQ(gCCombatMove::GetThisType().GetPropertyTypeCount(), 0);
    EXPECT_STREQ(gCCombatMove::GetThisType().GetBaseClassName().GetText(), "gCCombatObject");

    // A fresh object shows the defaults, before any setter runs.
    SCombatHeld<gCCombatSpecies> Species;
    EXPECT_EQ(Species->GetHitSufferRadius(), 100.0f);
    EXPECT_EQ(Species->GetMeleeDistanceRadius(), 0.0f);
    SCombatHeld<gCCombatAI> FightAI;
    EXPECT_EQ(FightAI->GetCombatWalkMode().GetValue(), gEWalkMode_Run);
    EXPECT_EQ(FightAI->GetMinWaitDuration(), 0.1f);
    EXPECT_EQ(FightAI->GetMaxWaitDuration(), 0.1f);
    FightAI->SetMinDistance(100.0f);
    FightAI->SetMaxDistance(300.0f);
    // Both limits still count as inside: with 100 and 300 set, 99 is too near, 100 and 300 are
    // neither, and 301 is too far.
    for (auto [fDistance, bNear, bFar] : {std::tuple{99.0f, true, false}, std::tuple{100.0f, false, false},
                                          std::tuple{300.0f, false, false}, std::tuple{301.0f, false, true}})
    {
        EXPECT_EQ(FightAI->IsToNear(nullptr, fDistance) != 0, bNear) << fDistance;
        EXPECT_EQ(FightAI->IsToFar(nullptr, fDistance) != 0, bFar) << fDistance;
    }
    // The base AI chooses nothing: asked about an attack, and without any fighters given, it
    // answers None.
    EXPECT_EQ(FightAI->SelectNextMove(nullptr, nullptr, gECombatMove_Attack), gECombatMove_None);
    EXPECT_EQ(FightAI->SelectComboMove(nullptr, nullptr, gECombatMove_Attack), gECombatMove_None);
}

// The compiled own part: u16 1, then the three counted lists of whole
// property objects; read back it keeps order and names.
TEST(CombatSpecies, TheCompiledFormKeepsTheListsInOrderWithTheirExactNames)
{
    SCombatHeld<gCCombatSpecies> Species;
    Species->SetFileTitleA(bCString("Human"));
    CombatFill(*Species.p);
    // Together with the melee style's parade this gives two names that must lead to the second
    // move again after loading.
    Species->SetStumble(bCString("Block"));

    // OnWrite gives just the species' own part, without the property values around it, so it can
    // be compared byte by byte with a stream put together by hand.
    bCMemoryStream Own;
    EXPECT_TRUE(Species->OnWrite(Own));
    bCMemoryStream Expected;
    Expected.Write(static_cast<TSU16>(1));
    Expected.Write(static_cast<TSU32>(3));
    // The order is fixed as styles, moves, fight AIs, each list led by its u32 count. The reader
    // depends on it, as nothing else in the stream marks where a list begins.
    for (TSI32 i = 0; i < 3; ++i)
        bCPropertyObjectTypeBase::WriteObject(Expected, Species->GetStyleAt(i));
    Expected.Write(static_cast<TSU32>(2));
    for (TSI32 i = 0; i < 2; ++i)
        bCPropertyObjectTypeBase::WriteObject(Expected, Species->GetMoveAt(i));
    Expected.Write(static_cast<TSU32>(2));
    for (TSI32 i = 0; i < 2; ++i)
        bCPropertyObjectTypeBase::WriteObject(Expected, Species->GetFightAIAt(i));
    EXPECT_EQ(CombatBytes(Own), CombatBytes(Expected));

    bCMemoryStream Stream;
    // This time the whole object is written, property values included, which is why the stumble
    // name can be checked after loading.
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(Species.p)).Write(Stream);
    // Writing leaves the position at the end, so the reader has to be sent back to the start.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    SCombatHeld<gCCombatSpecies> Read(gCCombatSpecies::LoadBinary(Stream));
    // Fatal, because everything below goes through the pointer.
    ASSERT_NE(Read.p, nullptr);
    ASSERT_EQ(Read->GetStyleCount(), 3);
    // Styles come back as their own classes, not as the base class of the list.
    EXPECT_STREQ(Read->GetStyleAt(0)->GetClassName().GetText(), "gCCombatStyle");
    EXPECT_STREQ(Read->GetStyleAt(1)->GetClassName().GetText(), "gCCombatStyleMelee");
    EXPECT_STREQ(Read->GetStyleAt(2)->GetName().GetText(), "Bow");
    EXPECT_EQ(CombatMoveNames(*Read.p), (std::vector<std::string>{"Hit", "Block"}));
    // The cast relies on the list holding the tests' move class, which was written under its class
    // name.
    EXPECT_EQ(static_cast<gCCombatMoveTest *>(Read->GetMoveAt(0))->m_iPower, 7);
    ASSERT_EQ(Read->GetFightAICount(), 2);
    EXPECT_EQ(Read->GetFightAIAt(0)->GetMaxDistance(), 350.0f);
    // Reading has to set the back pointer of each element; without it a style could not look up
    // its moves in the species.
    EXPECT_EQ(Read->GetStyleAt(1)->GetCombatSpecies(), Read.p);
    EXPECT_EQ(Read->GetMoveAt(1)->GetCombatSpecies(), Read.p);
    // The stumble name "Block" leads to move 1, and on the next line the sword style's parade
    // finds the same move through its species.
    EXPECT_EQ(Read->GetMove(gECombatMove_Stumble), Read->GetMoveAt(1));
    EXPECT_EQ(Read->GetStyleAt(1)->GetMove(gECombatMove_Parade), Read->GetMoveAt(1));
    // The animation names are set after loading, so the resources below can come from nowhere but
    // the moves just read.
    static_cast<gCCombatMoveTest *>(Read->GetMoveAt(0))->m_strAnim = "Hit.xmot";
    static_cast<gCCombatMoveTest *>(Read->GetMoveAt(1))->m_strAnim = "Block.xmot";
    bTObjArray<bCString>              arrResources;
    bTObjArray<bCString>              arrNames;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    Read->GetDependencies(arrResources, arrNames, arrTemplates);
    ASSERT_EQ(arrResources.GetCount(), 2) << "every move in list order";
    EXPECT_STREQ(arrResources[0].GetText(), "Hit.xmot");
    EXPECT_STREQ(arrResources[1].GetText(), "Block.xmot");

    // A document of another class is not a species.
    SCombatHeld<gCCombatStyle> Style;
    bCMemoryStream             Other;
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(Style.p)).Write(Other);
    Other.Seek(0, bEStreamSeekMode_Begin);
    // The result is null, not an empty species, so callers have to check it.
    EXPECT_EQ(gCCombatSpecies::LoadBinary(Other), nullptr);
}

// Counts beyond the bytes left or above the cap fail the read with a report
// before anything is made; objects of a wrong class for their list are
// dropped and the rest is read.
TEST(CombatSpecies, BadCountsFailTheReadAndWrongClassesAreDropped)
{
    // One damaged stream: the two counts to store, and how many zero bytes follow the header.
    struct SCase
    {
        char const * pcWhat;
        TSU32        u32Styles;
        TSU32        u32Moves;
        TSU32        u32Padding;
    };
    // Absent records (3 bytes each) fill the padding: the cap case would fit
    // its bytes.
    for (SCase const & Case : {SCase{"beyond the bytes", 1000u, 0u, 2000u}, SCase{"above the cap", 0u, 65537u, 200000u},
                               SCase{"the largest count", 0u, 0xFFFFFFFFu, 0u}})
    {
        // The layout is u16 version, style count, move count, fight AI count, then padding. With
        // 1000 styles at 3 bytes each, 3000 bytes would be needed but only 2008 are left after
        // that count. With 65537 moves the 196611 bytes needed do fit into the 200004 left, so
        // only the cap can refuse them.
        bCMemoryStream Stream;
        Stream.Write(static_cast<TSU16>(1));
        Stream.Write(Case.u32Styles);
        Stream.Write(Case.u32Moves);
        Stream.Write(static_cast<TSU32>(0));
        for (TSU32 i = 0; i < Case.u32Padding; ++i)
            Stream.Write(static_cast<TSU8>(0));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        SCombatHeld<gCCombatSpecies> Species;
        // Has to exist before the read, since it is asked afterwards for what was reported
        // meanwhile.
        FaultCapture                 Capture;
        EXPECT_FALSE(Species->OnRead(Stream)) << Case.pcWhat;
        // The stream itself is marked as failed too, so code that goes on reading from it can
        // notice.
        EXPECT_TRUE(Stream.IsFailed()) << Case.pcWhat;
        EXPECT_TRUE(Capture.Reported("gCCombatSpecies: the stored species")) << Case.pcWhat;
        // A refused count leaves the species as it was, with no half-filled list.
        EXPECT_EQ(Species->GetStyleCount() + Species->GetMoveCount(), 0) << Case.pcWhat;
    }

    // A move and a fight AI in the style list, a style in the move list.
    SCombatHeld<gCCombatMoveTest> Move(CombatNew<gCCombatMoveTest>("Hit"));
    SCombatHeld<gCCombatAI>       FightAI(CombatNew<gCCombatAI>("AI"));
    SCombatHeld<gCCombatStyle>    Style(CombatNew<gCCombatStyle>("Plain"));
    bCMemoryStream                Stream;
    Stream.Write(static_cast<TSU16>(1));
    // The count covers the records that will be dropped: three are stored here and one survives.
    Stream.Write(static_cast<TSU32>(3));
    bCPropertyObjectTypeBase::WriteObject(Stream, Move.p);
    bCPropertyObjectTypeBase::WriteObject(Stream, Style.p);
    bCPropertyObjectTypeBase::WriteObject(Stream, FightAI.p);
    Stream.Write(static_cast<TSU32>(2));
    // Writing stores the content, not the pointer, so the same style object can be written a
    // second time, now into the wrong list.
    bCPropertyObjectTypeBase::WriteObject(Stream, Style.p);
    bCPropertyObjectTypeBase::WriteObject(Stream, Move.p);
    Stream.Write(static_cast<TSU32>(0));
    Stream.Seek(0, bEStreamSeekMode_Begin);
    SCombatHeld<gCCombatSpecies> Species;
    // Already there before the read, to show that OnRead adds to the lists and does not clear
    // them.
    CombatAdd<gCCombatMoveTest>(*Species.p, "Before");
    EXPECT_TRUE(Species->OnRead(Stream));
    // A dropped object is still read to its end. Otherwise the next record would start in the
    // middle of the old one.
    EXPECT_EQ(Stream.GetRemainingSize(), 0);
    ASSERT_EQ(Species->GetStyleCount(), 1);
    EXPECT_STREQ(Species->GetStyleAt(0)->GetName().GetText(), "Plain");
    EXPECT_EQ(CombatMoveNames(*Species.p), (std::vector<std::string>{"Before", "Hit"})) << "reading appends";
    EXPECT_EQ(Species->GetFightAICount(), 0);
}

// Only "ClassName" decides the list; the tags are free.
TEST(CombatSpecies, TheRawFormWritesTaggedChildrenAndReadsByClassNameAlone)
{
    SCombatHeld<gCCombatSpecies> Species;
    CombatFill(*Species.p);
    bCXMLParserNode Root;
    Root.SetTag(bCString("Document"));
    // Serialize hangs the children below the given node and leaves the node's tag to the caller.
    ASSERT_TRUE(Species->Serialize(&Root));
    std::vector<std::string> arrTags;
    for (bCXMLParserNode * pChild = Root.GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        arrTags.emplace_back(pChild->GetTag().GetText());
    // The tag is a prefix for the list, S_, M_ or AI_, plus the element's name; styles come first,
    // then moves, then fight AIs.
    EXPECT_EQ(arrTags,
              (std::vector<std::string>{"S_Plain", "S_Sword", "S_Bow", "M_Hit", "M_Block", "AI_Active", "AI_Passive"}));

    // The first three tags do not fit their classes, yet each element must reach the list of its
    // class. The last three have no class name, an unknown one, and a known one that belongs to no
    // list; they are dropped.
    bCXMLParserNode * pRoot = CombatParse("<Any ClassName=\"gCCombatMoveTest\" Name=\"Hit\" Power=\"3\"/>"
                                          "<S_Wrong ClassName=\"gCCombatAI\" Name=\"Brain\"/>"
                                          "<M_x ClassName=\"gCCombatStyleMelee\" Name=\"Sword\"/>"
                                          "<NoClass Name=\"Lost\"/>"
                                          "<M_y ClassName=\"gCNoSuchClass\" Name=\"Lost\"/>"
                                          "<M_z ClassName=\"gCCombatSpecies\" Name=\"Lost\"/>");
    ASSERT_NE(pRoot, nullptr);
    SCombatHeld<gCCombatSpecies> Read;
    // Dropped children do not make the read fail.
    EXPECT_TRUE(Read->Deserialize(pRoot));
    // The species keeps nothing of the tree, so it can go before the results are checked.
    delete pRoot;
    EXPECT_EQ(CombatMoveNames(*Read.p), (std::vector<std::string>{"Hit"}));
    EXPECT_EQ(static_cast<gCCombatMoveTest *>(Read->GetMoveAt(0))->m_iPower, 3);
    ASSERT_EQ(Read->GetStyleCount(), 1);
    EXPECT_EQ(Read->GetStyleAt(0)->GetCombatSpecies(), Read.p);
    EXPECT_EQ(Read->GetFightAICount(), 1);
}

// A move with a template reads every value of the template first; written
// back it keeps only what differs, "ClassName" and its name.
TEST(CombatSpecies, ATemplateGivesItsValuesAndTheWrittenElementKeepsOnlyTheDifference)
{
    // Mid takes 5 and "Swing" from Base and then sets its own 6. Top sets nothing and gets 6 and
    // "Swing" through Mid. Loose names a template that does not exist and keeps its own 1. Odd
    // names a fight AI, which is no template for a move, so it stays at 0 and empty.
    bCXMLParserNode * pRoot =
        CombatParse("<M_Base ClassName=\"gCCombatMoveTest\" Name=\"Base\" Power=\"5\" Anim=\"Swing\"/>"
                    "<M_Mid ClassName=\"gCCombatMoveTest\" Name=\"Mid\" Template=\"Base\" Power=\"6\"/>"
                    "<M_Top ClassName=\"gCCombatMoveTest\" Name=\"Top\" Template=\"Mid\"/>"
                    "<M_Loose ClassName=\"gCCombatMoveTest\" Name=\"Loose\" Template=\"Nobody\" Power=\"1\"/>"
                    "<M_Odd ClassName=\"gCCombatMoveTest\" Name=\"Odd\" Template=\"Brain\"/>"
                    "<AI_Brain ClassName=\"gCCombatAI\" Name=\"Brain\" MaxDistance=\"9\"/>");
    ASSERT_NE(pRoot, nullptr);
    SCombatHeld<gCCombatSpecies> Species;
    EXPECT_TRUE(Species->Deserialize(pRoot));
    delete pRoot;
    // The values expected of a move after its template chain has been applied.
    struct SRow
    {
        char const * pcName;
        TSI32        iPower;
        char const * pcAnim;
    };
    for (SRow const & Row : {SRow{"Base", 5, "Swing"}, SRow{"Mid", 6, "Swing"}, SRow{"Top", 6, "Swing"},
                             SRow{"Loose", 1, ""}, SRow{"Odd", 0, ""}})
    {
        auto * pMove = static_cast<gCCombatMoveTest *>(Species->GetMove(bCString(Row.pcName)));
        ASSERT_NE(pMove, nullptr) << Row.pcName;
        EXPECT_EQ(pMove->m_iPower, Row.iPower) << Row.pcName;
        EXPECT_STREQ(pMove->m_strAnim.GetText(), Row.pcAnim) << Row.pcName;
    }

    bCXMLParserNode Root;
    Root.SetTag(bCString("Document"));
    ASSERT_TRUE(Species->Serialize(&Root));
    // Written children are found by their tag, which is built from the prefix and the name.
    bCXMLParserNode const * pMid = Root.GetChild(bCString("M_Mid"));
    ASSERT_NE(pMid, nullptr);
    std::vector<std::string> arrAttributes;
    for (auto const & Pair : pMid->GetAttributes())
        arrAttributes.push_back(std::string(Pair.GetKey().GetText()) + "=" + Pair.GetValue().GetText());
    // Sorted so that the check does not depend on the order in which the attributes are kept.
    std::sort(arrAttributes.begin(), arrAttributes.end());
    // Anim is missing because "Swing" equals the template's value; Power stays because 6 differs
    // from the 5 of Base.
    EXPECT_EQ(arrAttributes,
              (std::vector<std::string>{"ClassName=gCCombatMoveTest", "Name=Mid", "Power=6", "Template=Base"}));
    bCXMLParserNode const * pBase = Root.GetChild(bCString("M_Base"));
    ASSERT_NE(pBase, nullptr);
    // The five are ClassName, Name, Template, Power and Anim, so even the empty Template is
    // written.
    EXPECT_EQ(pBase->GetAttributes().GetCount(), 5) << "an element without template is written whole";
}

// Chains that come back to an element, and chains deeper than 64 steps,
// stop with a report; the element keeps what the chain gave before.
TEST(CombatSpecies, TemplateCyclesAndDeepChainsStopWithAReport)
{
    // D0 to D70, each naming the next one as its template. Only D70 carries a power, so a move
    // shows 70 exactly when its chain was followed to the end. D70 itself names D71, which does
    // not exist.
    std::string strDeep;
    for (int i = 0; i <= 70; ++i)
        strDeep += "<M ClassName=\"gCCombatMoveTest\" Name=\"D" + std::to_string(i) + "\" Template=\"D" +
                   std::to_string(i + 1) + "\"" + (i == 70 ? " Power=\"70\"" : "") + "/>";
    // A set of children, the move to look at, and the power it must have although its chain was
    // cut.
    struct SCase
    {
        char const * pcWhat;
        std::string  strChildren;
        char const * pcMove;
        TSI32        iPower;
    };
    // In the first two cases A keeps its own 2. In the ring A gets 4 from C before the chain comes
    // back to A. In the deep case D0 would need 70 steps to reach the power, so it stays at 0.
    std::vector<SCase> const arrCases = {
        {"itself", "<M ClassName=\"gCCombatMoveTest\" Name=\"A\" Template=\"A\" Power=\"2\"/>", "A", 2},
        {"two",
         "<M ClassName=\"gCCombatMoveTest\" Name=\"A\" Template=\"B\" Power=\"2\"/>"
         "<M ClassName=\"gCCombatMoveTest\" Name=\"B\" Template=\"A\" Anim=\"b\"/>",
         "A", 2},
        {"a ring",
         "<M ClassName=\"gCCombatMoveTest\" Name=\"A\" Template=\"B\"/>"
         "<M ClassName=\"gCCombatMoveTest\" Name=\"B\" Template=\"C\"/>"
         "<M ClassName=\"gCCombatMoveTest\" Name=\"C\" Template=\"A\" Power=\"4\"/>",
         "A", 4},
        {"deep", strDeep, "D0", 0}};
    for (SCase const & Case : arrCases)
    {
        bCXMLParserNode * pRoot = CombatParse(Case.strChildren);
        ASSERT_NE(pRoot, nullptr) << Case.pcWhat;
        SCombatHeld<gCCombatSpecies> Species;
        // A new capture for each case, so that the report of one case cannot satisfy the next.
        FaultCapture                 Capture;
        // A cut chain is reported but does not fail the read.
        EXPECT_TRUE(Species->Deserialize(pRoot)) << Case.pcWhat;
        delete pRoot;
        EXPECT_TRUE(Capture.Reported("the template chain of")) << Case.pcWhat;
        auto * pMove = static_cast<gCCombatMoveTest *>(Species->GetMove(bCString(Case.pcMove)));
        ASSERT_NE(pMove, nullptr) << Case.pcWhat;
        EXPECT_EQ(pMove->m_iPower, Case.iPower) << Case.pcWhat;
    }
    // The deep chain: the element 64 steps below the top still reads the end.
    bCXMLParserNode * pRoot = CombatParse(strDeep);
    ASSERT_NE(pRoot, nullptr);
    SCombatHeld<gCCombatSpecies> Species;
    // The moves near D0 still run past the limit in this document, so reports come up again during
    // this read.
    FaultCapture                 Capture;
    Species->Deserialize(pRoot);
    delete pRoot;
    // From D10 to D70 it takes 60 steps, which is within the limit.
    EXPECT_EQ(static_cast<gCCombatMoveTest *>(Species->GetMove(bCString("D10")))->m_iPower, 70);
}

TEST(CombatSpecies, LookUpsAddingAndRemovingKeepTheBackPointers)
{
    SCombatHeld<gCCombatSpecies> First;
    SCombatHeld<gCCombatSpecies> Second;
    gCCombatStyle *              pFirst = CombatAdd<gCCombatStyle>(*First.p, "Sword");
    // Equal names are allowed in one list, and look-ups by name ignore case, so this one can be
    // reached by pointer or index but not by name.
    gCCombatStyle *              pTwin  = CombatAdd<gCCombatStyle>(*First.p, "SWORD");
    EXPECT_EQ(First->GetStyle(bCString("sword")), pFirst) << "the first of equal names";
    EXPECT_EQ(First->GetStyleIndex(bCString("sWoRd")), 0);
    EXPECT_EQ(First->GetStyleIndex(pTwin), 1);
    EXPECT_EQ(First->GetStyleIndex(bCString("Axe")), -1);
    // With two styles, 2 is the first index past the end. The move and fight AI lists are empty,
    // so each index is out of range there.
    for (TSI32 iIndex : {-1, 2, 1000})
    {
        EXPECT_EQ(First->GetStyleAt(iIndex), nullptr) << iIndex;
        EXPECT_EQ(First->GetMoveAt(iIndex), nullptr) << iIndex;
        EXPECT_EQ(First->GetFightAIAt(iIndex), nullptr) << iIndex;
    }

    // The test's own reference keeps the style alive after the last list lets it go. The count
    // goes from 1 to 2 here, stays 2 when the style changes species, and falls to 1 on removal.
    pFirst->AddReference();
    // Adding an element that another species owns takes it out of that species' list, so it is
    // never in both.
    Second->AddStyle(pFirst);
    EXPECT_EQ(pFirst->GetCombatSpecies(), Second.p);
    EXPECT_EQ(First->GetStyleCount(), 1);
    // The twin moves up, so indices fetched before a removal no longer fit.
    EXPECT_EQ(First->GetStyleAt(0), pTwin);
    Second->RemoveStyle(pFirst);
    EXPECT_EQ(pFirst->GetCombatSpecies(), nullptr);
    EXPECT_EQ(pFirst->GetReferenceCount(), 1u) << "the list let its reference go";
    // Gives back the last reference; pFirst must not be used after this.
    pFirst->ReleaseReference();

    // GetMove by key: only the species' keys, and only a name that is there.
    gCCombatMove * pStumble = CombatAdd<gCCombatMoveTest>(*First.p, "Fall");
    // Written in lower case on purpose: the key's text finds the move "Fall" without regard to
    // case.
    First->SetStrafeRight(bCString("fall"));
    EXPECT_EQ(First->GetMove(gECombatMove_Stumble), nullptr) << "Stumble is empty";
    EXPECT_EQ(First->GetMove(gECombatMove_StrafeRight), pStumble);
    // A name that no move has gives null, just as an empty name does.
    First->SetStumble(bCString("Nowhere"));
    EXPECT_EQ(First->GetMove(gECombatMove_Stumble), nullptr);
    bCString const strFall("Fall");
    // Thirteen names are set here; with StrafeRight from above, all fourteen keys of the species
    // lead to the same move.
    First->SetStumble(strFall);
    First->SetStumbleLight(strFall);
    First->SetStumbleHeavy(strFall);
    First->SetStumbleOverlay(strFall);
    First->SetStumbleOverlayLight(strFall);
    First->SetStumbleOverlayHeavy(strFall);
    First->SetStumbleBack(strFall);
    First->SetStumbleDown(strFall);
    First->SetStumbleDownBack(strFall);
    First->SetStumbleDead(strFall);
    First->SetStumbleDeadBack(strFall);
    First->SetJumpBack(strFall);
    First->SetStrafeLeft(strFall);
    // Runs from one below the first key to the count itself, so values outside the enumeration are
    // tried too. Keys 24 to 37 belong to the species, and the others have to give null even though
    // a move exists.
    for (TSI32 iKey = -1; iKey <= gECombatMove_Count; ++iKey)
        EXPECT_EQ(First->GetMove(static_cast<gECombatMove>(iKey)), iKey >= 24 && iKey <= 37 ? pStumble : nullptr)
            << iKey;
}

// A copy shares the elements; once the source is gone no element names it.
// A copy through CopyFrom holds clones that name the copy.
TEST(CombatSpecies, CopiesShareOrCloneAndNoElementNamesASpeciesThatIsGone)
{
    // Held by a plain pointer and not by a holder, because the test has to release the source
    // halfway through.
    auto * pSource = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
    pSource->SetFileTitleA(bCString("Orc"));
    CombatFill(*pSource);
    pSource->SetCanStrafe(true);
    gCCombatStyle * pStyle = pSource->GetStyleAt(1);
    gCCombatMove *  pMove  = pSource->GetMoveAt(0);

    // The copy constructor adds references to the same elements. Their back pointers cannot name
    // two species, so they stay with the source.
    SCombatHeld<gCCombatSpecies> Shared(new gCCombatSpecies(*pSource));
    EXPECT_STREQ(Shared->GetName().GetText(), "Orc");
    EXPECT_TRUE(Shared->GetCanStrafe());
    EXPECT_EQ(Shared->GetStyleAt(1), pStyle);
    EXPECT_EQ(pStyle->GetCombatSpecies(), pSource) << "a shared element keeps its owner";

    SCombatHeld<gCCombatSpecies> Cloned;
    // CopyFrom makes new elements, so these can name the copy as their species.
    Cloned->CopyFrom(*pSource, TSFalse);
    ASSERT_EQ(Cloned->GetStyleCount(), 3);
    EXPECT_NE(Cloned->GetStyleAt(1), pStyle);
    EXPECT_EQ(Cloned->GetStyleAt(1)->GetCombatSpecies(), Cloned.p);
    // The clone keeps its class and its values, not just those of the base style.
    EXPECT_STREQ(static_cast<gCCombatStyleMelee *>(Cloned->GetStyleAt(1))->GetParade().GetText(), "Block");
    EXPECT_EQ(CombatMoveNames(*Cloned.p), CombatMoveNames(*pSource));
    EXPECT_TRUE(Cloned->GetCanStrafe());

    // The source goes away here. The shared elements live on through the copy's references, but
    // their back pointers have to be cleared, or they would point at freed memory.
    pSource->ReleaseReference();
    EXPECT_EQ(pStyle->GetCombatSpecies(), nullptr);
    EXPECT_EQ(pMove->GetCombatSpecies(), nullptr);
    // Without a species there is no move list to search, so the style answers null.
    EXPECT_EQ(pStyle->GetMove(gECombatMove_Attack), nullptr);
    EXPECT_EQ(Shared->GetStyle(bCString("Sword")), pStyle) << "the copy still holds it";
}

// A new species element made by class name from the registry: the test
// move class is a move, and a style class is no move.
TEST(CombatSpecies, ElementsAreMadeByClassNameOnlyOfTheirList)
{
    // An empty name does not stop an element from being kept; the class name alone decides.
    bCXMLParserNode * pRoot = CombatParse("<M ClassName=\"gCCombatMoveTest\" Name=\"\"/>");
    ASSERT_NE(pRoot, nullptr);
    SCombatHeld<gCCombatSpecies> Species;
    Species->Deserialize(pRoot);
    delete pRoot;
    ASSERT_EQ(Species->GetMoveCount(), 1);
    EXPECT_TRUE(Species->GetMoveAt(0)->IsKindOf(&gCCombatMove::GetThisType()));
    EXPECT_TRUE(Species->GetMoveAt(0)->GetName().IsEmpty());
}

// The editor view: an entry per element, then three "New:" entries whose
// choices are the registered classes without the base's name.
TEST(CombatSpecies, TheEditorViewListsTheElementsAndMakesNewOnesByChoice)
{
    SCombatHeld<gCCombatSpecies> Species;
    CombatAdd<gCCombatStyleMelee>(*Species.p, "Sword");
    CombatAdd<gCCombatMoveTest>(*Species.p, "Hit");
    CombatAdd<gCCombatMoveTest>(*Species.p, "Block");
    CombatAdd<gCCombatAI>(*Species.p, "Brain");
    // One style, two moves and one fight AI, plus the three "New:" entries.
    ASSERT_EQ(Species->GetNativePropertyCount(), 7);
    // The texts an editor shows for one entry: name, group, description and value.
    struct SRow
    {
        char const * pcName;
        char const * pcGroup;
        char const * pcDescription;
        char const * pcText;
    };
    // Elements come first, list after list, and the number in the name starts again at 01 in each
    // list. The value of an element's entry is its name.
    SRow const arrRows[] = {{"01: Style", "Styles", "A combat style of this combat species", "Sword"},
                            {"01: Move", "Moves", "A combat move of this combat species", "Hit"},
                            {"02: Move", "Moves", "A combat move of this combat species", "Block"},
                            {"01: FightAI", "FightAIs", "A combat AI of this combat species", "Brain"},
                            {"New:", "Styles", "Insert a new combat style", ""},
                            {"New:", "Moves", "Insert a new combat move", ""},
                            {"New:", "FightAIs", "Insert a new fight AI", ""}};
    for (TSI32 i = 0; i < 7; ++i)
    {
        bCPropertyConverterPtr pEntry = Species->GetNativePropertyAt(i);
        ASSERT_TRUE(pEntry.IsValid()) << i;
        bCString strText;
        EXPECT_STREQ(pEntry->GetPropertyName().GetText(), arrRows[i].pcName) << i;
        pEntry->GetPropertyCategory(strText);
        EXPECT_STREQ(strText.GetText(), arrRows[i].pcGroup) << i;
        pEntry->GetPropertyDescription(strText);
        EXPECT_STREQ(strText.GetText(), arrRows[i].pcDescription) << i;
        pEntry->GetValueAsString(strText);
        EXPECT_STREQ(strText.GetText(), arrRows[i].pcText) << i;
    }
    // An index past the end gives an empty pointer instead of an entry, so check IsValid before
    // using one.
    EXPECT_FALSE(Species->GetNativePropertyAt(7).IsValid());
    // The three "New:" entries share one name, so the value type is what tells them apart besides
    // the group.
    EXPECT_STREQ(Species->GetNativePropertyAt(4)->GetValueTypeName().GetText(), "struct gSNewCombatStyleProperty");
    EXPECT_STREQ(Species->GetNativePropertyAt(5)->GetValueTypeName().GetText(), "struct gSNewCombatMoveProperty");
    EXPECT_STREQ(Species->GetNativePropertyAt(6)->GetValueTypeName().GetText(), "struct gSNewCombatAIProperty");
    EXPECT_GT(Species->GetNativePropertyAt(0)->GetChildCount(), 30) << "the style's properties";

    bTObjArray<bCString> arrChoices;
    // Cutting "gCCombatStyle" from "gCCombatStyleMelee" leaves "Melee". The base class itself is
    // not offered.
    gCCombatSpecies::GetNewElementChoices(gCCombatStyle::GetThisType(), arrChoices);
    std::vector<std::string> arrStyles;
    for (TSI32 i = 0; i < arrChoices.GetCount(); ++i)
        arrStyles.emplace_back(arrChoices[i].GetText());
    // Sorted so that the order of registration does not matter.
    std::sort(arrStyles.begin(), arrStyles.end());
    EXPECT_EQ(arrStyles, (std::vector<std::string>{"Melee", "Ranged"}));

    // Renaming through an element entry; a new move by its choice.
    EXPECT_TRUE(Species->GetNativePropertyAt(1)->SetValueFromString(bCString("Strike")));
    EXPECT_STREQ(Species->GetMoveAt(0)->GetName().GetText(), "Strike");
    // Entries 0 to 3 are the elements and 4 is the new style, so 5 makes moves.
    bCPropertyConverterPtr pNewMove = Species->GetNativePropertyAt(5);
    // A choice that names no class is refused and adds nothing.
    EXPECT_FALSE(pNewMove->SetValueFromString(bCString("nothing")));
    EXPECT_EQ(Species->GetMoveCount(), 2);
    // The text is matched without regard to case and leads to gCCombatMoveTest; the new move goes
    // to the end of the list, still without a name.
    EXPECT_TRUE(pNewMove->SetValueFromString(bCString("tEST")));
    ASSERT_EQ(Species->GetMoveCount(), 3);
    EXPECT_STREQ(Species->GetMoveAt(2)->GetClassName().GetText(), "gCCombatMoveTest");
    EXPECT_TRUE(Species->GetMoveAt(2)->GetName().IsEmpty());
    EXPECT_EQ(Species->GetMoveAt(2)->GetCombatSpecies(), Species.p);
    // Just the list's reference is left; the one from creating the move has been given back.
    EXPECT_EQ(Species->GetMoveAt(2)->GetReferenceCount(), 1u);

    // The styles' entry takes a style from another species and gives it back.
    SCombatHeld<gCCombatSpecies> Other;
    CombatAdd<gCCombatStyleRanged>(*Other.p, "Bow");
    bCPropertyConverterPtr pBow      = Other->GetNativePropertyAt(0);
    // Counted from the end because the new move shifted the entries: there are now 8, so the new
    // style entry is at 5 and no longer at 4.
    bCPropertyConverterPtr pNewStyle = Species->GetNativePropertyAt(Species->GetNativePropertyCount() - 3);
    // Fetched before the transfer, since the other species' list is empty afterwards.
    gCCombatStyle *        pStyle    = Other->GetStyleAt(0);
    // The style itself moves over, not a copy: the same pointer shows up in this species, and the
    // old list loses it.
    EXPECT_TRUE(pNewStyle->AddElement(pBow));
    EXPECT_EQ(Other->GetStyleCount(), 0);
    EXPECT_EQ(pStyle->GetCombatSpecies(), Species.p);
    EXPECT_EQ(Species->GetStyleAt(1), pStyle);
    // With two styles now in front, entry 2 is the move "Strike", which a style list has to
    // refuse.
    EXPECT_FALSE(pNewStyle->AddElement(Species->GetNativePropertyAt(2))) << "the first move is no style";
    // Entry 1 is the style just taken over; once it is removed, "Sword" is the one left.
    bCPropertyConverterPtr pMoved = Species->GetNativePropertyAt(1);
    EXPECT_TRUE(pNewStyle->RemoveElement(pMoved));
    EXPECT_EQ(Species->GetStyleCount(), 1);
}
