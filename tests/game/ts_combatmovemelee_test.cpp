/*
 * Tests the melee and parade moves from their text converters and property tables up to the time
 * line that maps animation time to move time and back. Small helpers create moves, set phases in
 * frames and reach properties by name. The central part compares the move's kept time line with
 * CWalkedTimeLine, which works each answer out anew from the properties, and demands equal bits
 * after every kind of write. Further tests cover the movement distance, the angle sectors, streams
 * with cut or altered bytes and a whole species document. Frames count 25 to the second
 * throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "bedrock/ts_faultcapture.h"
#include "game/combat/moves/ts_combatmoveconverters.h"
#include "game/combat/moves/ts_combatmovemelee.h"
#include "game/combat/moves/ts_combatmoveparade.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatstyle.h"
#include "ts_propertytable.h"

namespace
{
    // Owns one reference to an object of T for the length of a scope, so that a test left early by
    // an ASSERT still releases it.
    template <typename T> struct SMeleeHeld
    {
        // CreateObject gives back a base pointer with a reference for the caller, hence the cast
        // here and the release in the destructor.
        SMeleeHeld() : p(static_cast<T *>(T::CreateObject())) {}
        ~SMeleeHeld() { p->ReleaseReference(); }
        // A copy would release the same reference a second time, so copying is forbidden.
        SMeleeHeld(SMeleeHeld const &)             = delete;
        SMeleeHeld & operator=(SMeleeHeld const &) = delete;
        T *          operator->() const { return p; }
        // Open to the tests, since many calls want the plain pointer or, for copying the object
        // itself, the dereferenced one. It stays owned by the holder.
        T *          p;
    };

    // Walks the type's property list and compares names exactly; the result points into the type,
    // so it needs no release. Null means that the type has no such property.
    bCPropertyTypeBase const * FindProperty(bCPropertyObjectTypeBase const & a_Type, char const * a_pcName)
    {
        for (TSI32 i = 0; i < a_Type.GetPropertyTypeCount(); ++i)
            if (a_Type.GetPropertyType(i).GetPropertyName() == bCString(a_pcName))
                return &a_Type.GetPropertyType(i);
        return nullptr;
    }

    // Reads a property as the text form would show it. An unknown name is reported as a failure
    // and gives an empty text, so the test can go on.
    std::string TextOf(bCObjectBase const & a_Object, char const * a_pcName)
    {
        bCPropertyTypeBase const * pProperty = FindProperty(*a_Object.GetObjectType(), a_pcName);
        EXPECT_NE(pProperty, nullptr) << a_pcName;
        bCString strText;
        if (pProperty)
            pProperty->GetValueAsText(&a_Object, strText);
        return strText.GetText();
    }

    // Writes through the property system, as a document would, and returns false when the text is
    // refused. The null check keeps a wrong name to a reported failure.
    bool SetText(bCObjectBase & a_Object, char const * a_pcName, char const * a_pcText)
    {
        bCPropertyTypeBase const * pProperty = FindProperty(*a_Object.GetObjectType(), a_pcName);
        EXPECT_NE(pProperty, nullptr) << a_pcName;
        return pProperty && pProperty->SetValueFromText(&a_Object, bCString(a_pcText));
    }

    // Begin and hit point are both counted from the start of the animation, not from the phase:
    // Phase(gECombatPhaseType_Hit, 10, 15) begins at 0.4 s and hits at 0.6 s, which is 0.2 s into
    // the phase.
    gCCombatMoveMeleePhase Phase(gECombatPhaseType a_enuType, TSI32 a_iBeginFrame, TSI32 a_iHitFrame = 0)
    {
        gCCombatMoveMeleePhase Result;
        Result.AccessPhaseType() = a_enuType;
        Result.SetPhaseBegin(static_cast<TSF32>(a_iBeginFrame) / 25.0f);
        Result.SetHitPoint(static_cast<TSF32>(a_iHitFrame) / 25.0f);
        return Result;
    }

    // Raise at frame 0, Hit at 10 (hit point 15), Recover at 20, the move
    // over at 30, the hit phase fixed to 0.2 s.
    void MakeThreePhases(gCCombatMoveMelee & a_Move)
    {
        bTObjArray<gCCombatMoveMeleePhase> arrPhases;
        arrPhases.Add(Phase(gECombatPhaseType_Raise, 0));
        arrPhases.Add(Phase(gECombatPhaseType_Hit, 10, 15));
        arrPhases.Add(Phase(gECombatPhaseType_Recover, 20));
        a_Move.SetPhases(arrPhases);
        a_Move.SetMoveDuration(30.0f / 25.0f);
        // Each phase has 0.4 s of animation. The hit phase has to fit into 0.2 s and so plays at
        // speed 2, which makes the move 0.4 + 0.2 + 0.4 = 1.0 s long while its animation takes 1.2
        // s. The expected values in several tests rest on these numbers.
        a_Move.SetPhaseDurationHit(0.2f);
    }

    // The tolerance for values that went through a division or a sine. Where a value has to come
    // through unchanged, the tests compare with EXPECT_EQ instead.
    constexpr TSF32 g_fNear = 1e-5f;
} // namespace

TEST(CombatMoveConverters, FramesAndDegreesReadAndWriteAsStored)
{
    struct SFrames
    {
        char const * pcText;
        bool         bReads;
        TSF32        fSeconds;
    };
    // The number is read in C style: 0x19 is hexadecimal and 031 octal, both 25 frames and so 1 s.
    // Leading blanks and trailing text are accepted, while an empty text, one without digits and
    // one beyond the 32-bit range are refused.
    for (SFrames const & Case :
         {SFrames{"25", true, 1.0f}, SFrames{"0x19", true, 1.0f}, SFrames{"031", true, 1.0f},
          SFrames{" -50", true, -2.0f}, SFrames{"10 frames", true, 0.4f}, SFrames{"", false, 7.0f},
          SFrames{"abc", false, 7.0f}, SFrames{"99999999999", false, 7.0f}})
    {
        // Starts at 7 so that a refused text can be seen to leave the value alone; the failing
        // cases expect this 7 back.
        TSF32 fValue = 7.0f;
        EXPECT_EQ(gCPropertyTypeConverterAnimationFrames::TextToValue(bCString(Case.pcText), fValue) != 0, Case.bReads)
            << Case.pcText;
        EXPECT_FLOAT_EQ(fValue, Case.fSeconds) << Case.pcText;
    }
    struct SWrite
    {
        TSF32        fSeconds;
        char const * pcText;
    };
    // Rounding isn't symmetrical: 0.5 s are 12.5 frames and become 12, 0.55 s are 13.75 and become
    // 14, but -13.75 becomes -13. Replacing it with an ordinary round would change the stored
    // texts.
    for (SWrite const & Case : {SWrite{0.5f, "12"}, SWrite{0.55f, "14"}, SWrite{0.52f, "13"}, SWrite{-0.55f, "-13"},
                                SWrite{0.4f, "10"}, SWrite{0.0f, "0"}})
    {
        bCString strText;
        gCPropertyTypeConverterAnimationFrames::ValueToText(Case.fSeconds, strText);
        EXPECT_STREQ(strText.GetText(), Case.pcText) << Case.fSeconds;
    }
    // Out of range and NaN write the integer indefinite value, never
    // undefined behaviour.
    bCString strHuge;
    gCPropertyTypeConverterAnimationFrames::ValueToText(1e30f, strHuge);
    EXPECT_STREQ(strHuge.GetText(), "-2147483648");

    // Degrees: shown with the 8-bit degree sign, stored as the plain number.
    bCString strShown;
    bCString strStored;
    gCPropertyTypeConverterRadiusEx::ValueToText(g_fPI / 2.0f, strShown);
    gCPropertyTypeConverterRadiusEx::ValueToAttributeText(g_fPI / 2.0f, strStored);
    EXPECT_EQ(std::string(strShown.GetText()), std::string("90\xB0"));
    EXPECT_STREQ(strStored.GetText(), "90");
    // All three forms mean the same angle, so a text shown with the sign can be typed back in.
    for (char const * pcText : {"90", "90\xB0", " 90.0"})
    {
        TSF32 fValue = 0.0f;
        EXPECT_TRUE(gCPropertyTypeConverterRadiusEx::TextToValue(bCString(pcText), fValue)) << pcText;
        EXPECT_NEAR(fValue, g_fPI / 2.0f, g_fNear) << pcText;
    }
    TSF32 fKept = 1.5f;
    // A degree sign without a number is as unreadable as an empty text, and both leave the 1.5 in
    // place.
    EXPECT_FALSE(gCPropertyTypeConverterRadiusEx::TextToValue(bCString("\xB0"), fKept));
    EXPECT_FALSE(gCPropertyTypeConverterRadiusEx::TextToValue(bCString(""), fKept));
    EXPECT_EQ(fKept, 1.5f);
}

// Times are compared, not texts: beyond 2^24 a 32-bit float can't hold every whole number, so
// neighbouring counts may share a time, and a different count is a correct answer as long as it
// reads back to that time.
TEST(CombatMoveConverters, EveryFrameCountWrittenReadsBackAsTheSameTime)
{
    // A read frame count is written as a count that reads back to the same
    // time: negative counts (the fuzz finding "-7577"), the counts beside
    // float boundaries and the ends of the 32-bit range included.
    auto const RoundTrips = [](TSI64 a_iFrames)
    {
        std::string const strText = std::to_string(a_iFrames);
        TSF32             fRead   = 0.0f;
        if (!gCPropertyTypeConverterAnimationFrames::TextToValue(bCString(strText.c_str()), fRead))
            return ::testing::AssertionFailure() << strText << " does not read";
        bCString strWritten;
        gCPropertyTypeConverterAnimationFrames::ValueToText(fRead, strWritten);
        TSF32 fAgain = 0.0f;
        // Two ways to fail: the written text doesn't read, or it reads as another time. The
        // message shows both texts, since the loop runs over many thousand counts.
        if (!gCPropertyTypeConverterAnimationFrames::TextToValue(strWritten, fAgain) || fAgain != fRead)
            return ::testing::AssertionFailure() << strText << " is written as " << strWritten.GetText();
        return ::testing::AssertionSuccess();
    };
    // ASSERT stops at the first bad count; otherwise one mistake could flood the log with up to
    // 60001 messages.
    for (TSI64 iFrames = -30000; iFrames <= 30000; ++iFrames)
        ASSERT_TRUE(RoundTrips(iFrames));
    // Around each centre 300 counts to either side are tried. 2^24 is where floats begin to skip
    // whole numbers, and the last two centres lie at the ends of the 32-bit range.
    for (TSI64 const iCentre : {TSI64{1} << 24, TSI64{1} << 25, TSI64{1} << 30, TSI64{2147483647}, TSI64{-2147483647}})
        for (TSI64 iStep = -300; iStep <= 300; ++iStep)
        {
            // The counter is 64 bits wide, so 2147483647 + 300 doesn't overflow; counts outside
            // the 32-bit range are then skipped, because the converter refuses such texts.
            for (TSI64 const iFrames : {iCentre + iStep, -(iCentre + iStep)})
                if (iFrames >= INT32_MIN && iFrames <= INT32_MAX)
                    ASSERT_TRUE(RoundTrips(iFrames));
        }
    ASSERT_TRUE(RoundTrips(INT32_MIN));
    // The fuzz finding's second text: the number before the rest.
    TSF32 fRead = 0.0f;
    // The literal is split after \xFF because a hexadecimal escape takes in every hex digit that
    // follows, and 5707 would become part of it.
    ASSERT_TRUE(gCPropertyTypeConverterAnimationFrames::TextToValue(bCString("-7077+\xFF"
                                                                             "5707"),
                                                                    fRead));
    bCString strWritten;
    gCPropertyTypeConverterAnimationFrames::ValueToText(fRead, strWritten);
    EXPECT_STREQ(strWritten.GetText(), "-7077");
}

// Names, categories and descriptions are data here. Spellings such as atack, movemeleement and
// automaticly are what the table is expected to carry, so tidying them in this list alone makes
// the test fail.
TEST(CombatMoveMelee, ThePropertyTablesCarryTheirExactTexts)
{
    char const * const pcFollow = "The follow move of this move automaticly played if this move reached the end.";
    g_ExpectProperties(
        gCCombatMoveMelee::GetThisType(),
        {{"Action", "Move", "The action for this move"},
         {"OverwriteAttackType", "Move",
          "Determines whether the parade type of the style would overwritten by the move's one"},
         {"AttackType", "Move", "The overwrite attack type of this move"},
         {"AnimationFile", "Animation", "The animation file of this movemelee"},
         {"FollowAnimationFileP0", "Animation", "The animation file played after the move"},
         {"FollowAnimationFileP1", "Animation", "The animation file played after the move"},
         {"FollowAnimationFileP2", "Animation", "The animation file played after the move"},
         {"HitDirection", "Move", "The direction where the hit goes to"},
         {"MovementDistance", "Move", "The distance to move forward"},
         {"MovementBegin", "Move", "The animation time where the movemeleement begins"},
         {"MovementEnd", "Move", "The animation time where the movemeleement ends"},
         {"FollowMoveP0", "Combo", pcFollow},
         {"FollowMoveP1", "Combo", pcFollow},
         {"FollowMoveP2", "Combo", pcFollow},
         {"Combo", "Combo", "The combo atack move of this move"},
         {"ComboSec", "Combo", "The combo atack move of this move"},
         {"ComboPower", "Combo", "The combo power atack move of this move"},
         {"ComboLeft", "Combo", "The combo left atack move of this move"},
         {"ComboRight", "Combo", "The combo right move of this move"},
         {"ComboParade", "Combo", "The parade combo move of this move"},
         {"ComboBegin", "Combo", "The animation time where the combo frame begins"},
         {"ComboEnd", "Combo", "The animation time where the combo frame ends"},
         {"Phases", "Move", "The phases of this move"},
         {"WeaponSide", "Move", "The weapon side to hit or parade with"},
         {"Force", "Move",
          "The force of the move for determines the stumble reaction for attacks and the parade stumble reactions "
          "for parades"},
         {"MoveDuration", "Move",
          "The duration of this move. This is the abs. time where the move is finished but animation will play "
          "until it's end"},
         {"BlendInTime", "Move", "The time to blend the move in"},
         {"AlignToTarget", "Move",
          "Determines if the move should align into the target direction at the begin of the move."},
         {"HitDistanceOffset", "Move", "A offset added to the hit distance of the given style"},
         {"StumbleReaction", "Move", "The stumble reaction for this move"},
         {"ParadeReaction", "Move", "The parade reaction for this move"},
         {"HitEffectOffset", "Move", "The offset to start the parade effect at"},
         {"IsInteruptable", "Move", "Determines whether this move is interuptable"},
         {"InteruptableBegin", "Move", "The begin of the interuptability of this move"},
         {"MovementDirection", "Move", "The rotation of the movement from -180 to 180 degree"},
         {"HitSlomoDuration", "Move", "The duration of slomotion if the play hit's the enemy"},
         {"SlomoBegin", "Move", "The begin of the slow motion phase"},
         {"SlomoEnd", "Move", "The end of the slow motion phase"},
         {"SlomoTimeScale", "Move", "The slow motion time scale"},
         {"SpecialEffect", "Move", "The special effect to start"},
         {"SpecialEffectBegin", "Move", "The time where the special effect should be started"},
         {"AttackStumbleType", "Move", "The attack stumble type of this move"},
         {"PlayerRotationLimit", "Move", ""},
         {"PhaseDurationHit", "Move", ""},
         {"PhaseDurationRaise", "Move", ""},
         {"PhaseDurationPowerRaise", "Move", ""},
         {"PhaseDurationHoover", "Move", ""},
         {"PhaseDurationRecover", "Move", ""},
         {"PhaseDurationParade", "Move", ""},
         {"PhaseDurationStrafe", "Move", ""},
         {"PhaseDurationCounterAttack", "Move", ""},
         {"PhaseDurationCounterParade", "Move", ""}});
    // The phase's properties have neither category nor description; the empty strings are expected
    // values, not gaps to be filled.
    g_ExpectProperties(gCCombatMoveMeleePhase::GetThisType(), {{"PhaseType", "", ""},
                                                               {"PhaseBegin", "", ""},
                                                               {"PhaseEffect", "", ""},
                                                               {"HitPoint", "", ""},
                                                               {"MinAngle", "", ""},
                                                               {"MaxAngle", "", ""}});
    // Code that holds a plain move asks IsKindOf before casting it down to a melee move, so this
    // relation has to hold.
    EXPECT_TRUE(gCCombatMoveMelee::GetThisType().IsKindOf(&gCCombatMove::GetThisType()));
}

TEST(CombatMoveMelee, NewMovesAndPhasesHaveTheirDefaultsAndTextForms)
{
    SMeleeHeld<gCCombatMoveMelee> Move;
    EXPECT_EQ(Move->GetForce(), 1.0f);
    EXPECT_EQ(Move->GetBlendInTime(), 0.2f);
    EXPECT_EQ(Move->GetWeaponSide().GetValue(), gECombatMoveSide_Right);
    EXPECT_EQ(Move->GetAction().GetValue(), gECombatAction_Attack);
    EXPECT_EQ(Move->GetCombatAction(), gECombatAction_Attack);
    EXPECT_EQ(Move->GetAttackStumbleType().GetValue(), gECombatAttackStumble_ParadeType);
    EXPECT_EQ(Move->GetAlignToTarget().GetValue(), gEAlignToTarget_None);
    EXPECT_EQ(Move->GetHitDirection().GetValue(), gECombatHitDirection_Fore);
    EXPECT_EQ(Move->GetComboParade().GetValue(), gECombatComboParade_None);
    EXPECT_EQ(Move->GetPhases().GetCount(), 0);
    // Properties of different kinds, lengths, frame counts and plain numbers, all start at zero.
    for (char const * pcName : {"MovementDistance", "MovementBegin", "ComboBegin", "MoveDuration", "SlomoTimeScale",
                                "HitEffectOffset", "PhaseDurationHit", "PhaseDurationCounterParade"})
    {
        // rfind with position 0 is a test for the beginning of the text. It accepts 0 as well as
        // forms with decimals or a unit after it.
        EXPECT_EQ(TextOf(*Move.p, pcName).rfind("0", 0), 0u) << pcName;
    }
    // Frames and degrees in text.
    ASSERT_TRUE(SetText(*Move.p, "MovementBegin", "10"));
    EXPECT_FLOAT_EQ(Move->GetMovementBegin(), 0.4f);
    EXPECT_EQ(TextOf(*Move.p, "MovementBegin"), "10");
    // Follows a successful write on purpose: after the refused word the 10 frames must still be
    // there as 0.4 s, not a zero from a half-finished read.
    EXPECT_FALSE(SetText(*Move.p, "MovementBegin", "ten"));
    EXPECT_FLOAT_EQ(Move->GetMovementBegin(), 0.4f) << "an unreadable text keeps the value";
    ASSERT_TRUE(SetText(*Move.p, "MovementDirection", "90"));
    EXPECT_NEAR(Move->GetMovementDirection(), g_fPI / 2.0f, g_fNear);
    // The reaction properties accept only their own subsets.
    EXPECT_TRUE(SetText(*Move.p, "StumbleReaction", "gECombatMove_StumbleBack"));
    EXPECT_EQ(Move->GetStumbleReaction().GetValue(), gECombatMove_StumbleBack);
    // Both reaction properties take names of the same style, but each refuses a name from the
    // other's subset: AttackStumble is no stumble reaction, and Stumble is no parade reaction.
    EXPECT_FALSE(SetText(*Move.p, "StumbleReaction", "gECombatMove_AttackStumble"));
    EXPECT_FALSE(SetText(*Move.p, "ParadeReaction", "gECombatMove_Stumble"));
    EXPECT_TRUE(SetText(*Move.p, "ParadeReaction", "gECombatMove_AttackStumbleLeft"));
    EXPECT_EQ(Move->GetParadeReaction().GetValue(), gECombatMove_AttackStumbleLeft);
    EXPECT_FALSE(SetText(*Move.p, "Action", "gECombatAction_None")) << "the melee move names no None";

    gCCombatMoveMeleePhase NewPhase;
    EXPECT_EQ(TextOf(NewPhase, "MinAngle"), "-45\xB0");
    EXPECT_EQ(TextOf(NewPhase, "MaxAngle"), "45\xB0");
    EXPECT_EQ(NewPhase.GetPhaseType().GetValue(), gECombatPhaseType_PowerRaise);
    // A bare number doesn't get past the name check here, while the name in the next line does;
    // the phase keeps its default type in between.
    EXPECT_FALSE(SetText(NewPhase, "PhaseType", "0"));
    EXPECT_TRUE(SetText(NewPhase, "PhaseType", "gECombatPhaseType_Hoover"));
    EXPECT_EQ(NewPhase.GetPhaseType().GetValue(), gECombatPhaseType_Hoover);

    // In XML the angles are plain numbers of degrees and read back.
    bCXMLParserNode PhaseNode;
    // The shown text has a degree sign, but the stored attribute must not: -45° on screen is -45
    // in the XML.
    ASSERT_TRUE(NewPhase.Serialize(&PhaseNode));
    bCString strAttribute;
    ASSERT_TRUE(PhaseNode.GetAttribute(bCString("MinAngle"), strAttribute));
    EXPECT_STREQ(strAttribute.GetText(), "-45");
    gCCombatMoveMeleePhase ReadPhase;
    // A new phase already has -45 degrees as its lower angle. Setting it to 0 first makes sure
    // that the value checked below was read and isn't just the default.
    ReadPhase.SetMinAngle(0.0f);
    ASSERT_TRUE(ReadPhase.Deserialize(&PhaseNode));
    EXPECT_NEAR(ReadPhase.GetMinAngle(), -g_fPI / 4.0f, g_fNear);
    bCXMLParserNode MoveNode;
    ASSERT_TRUE(Move->Serialize(&MoveNode));
    // The 90 set by text further up is held in radians and comes back as degrees in the document.
    ASSERT_TRUE(MoveNode.GetAttribute(bCString("MovementDirection"), strAttribute));
    EXPECT_STREQ(strAttribute.GetText(), "90");
}

TEST(CombatMoveMelee, AttackAndParadeTypesFollowTheOverwriteSwitch)
{
    SMeleeHeld<gCCombatStyleMelee> Style;
    // Style and move get three different types, so each answer below shows where it came from.
    Style->AccessParadeType() = gECombatParadeType_Shield;
    Style->AccessAttackType() = gECombatParadeType_Weapon;
    SMeleeHeld<gCCombatMoveMelee> Move;
    // The move's type is set before the switch is, to show that the value alone has no effect.
    Move->AccessAttackType() = gECombatParadeType_Magic;
    EXPECT_EQ(Move->GetAttackType(Style.p), gECombatParadeType_Weapon) << "no overwrite";
    Move->SetOverwriteAttackType(true);
    EXPECT_EQ(Move->GetAttackType(Style.p), gECombatParadeType_Magic);
    // With the overwrite on, an attack doesn't need the style for its attack type, so null is
    // accepted in this case.
    EXPECT_EQ(Move->GetAttackType(nullptr), gECombatParadeType_Magic) << "whatever the style says";
    EXPECT_EQ(Move->GetParadeType(Style.p), gECombatParadeType_Shield) << "an attack keeps the style's parade";
    // There is one overwrite field for both uses, and the action decides which one it serves. As a
    // parade the move answers Magic for the parade type, and the attack type falls back to the
    // style's Weapon.
    Move->AccessAction() = gECombatAction_Parade;
    EXPECT_EQ(Move->GetAttackType(Style.p), gECombatParadeType_Weapon);
    EXPECT_EQ(Move->GetParadeType(Style.p), gECombatParadeType_Magic);
    EXPECT_EQ(Move->GetCombatAction(), gECombatAction_Parade);
}

// The melee record is told by the move that runs it and by its type: a
// record of a type made from the melee record is one too (through the full
// cast), a melee record under a move of another kind and a record of another
// type are none.
TEST(CombatMoveMelee, TheMeleeRecordIsToldByItsMoveAndItsType)
{
    // Adds nothing to the melee record but has a type of its own, so a check for exactly the melee
    // type wouldn't recognise it.
    struct SDerivedRecord : gSCombatMoveInstanceMelee
    {
    };
    SMeleeHeld<gCCombatMoveMelee>  Melee;
    SMeleeHeld<gCCombatMoveParade> Parade;
    gSCombatMoveInstanceMelee      MeleeRecord;
    SDerivedRecord                 DerivedRecord;
    // A record that isn't a melee record, tried with a melee move: the move alone isn't enough to
    // allow the cast.
    gSCombatMoveInstance           PlainRecord;
    struct SCase
    {
        char const *           pcWhat;
        gSCombatMoveInstance * pRecord;
        gCCombatMove *         pMove;
        bool                   bMelee;
    };
    // Both conditions are varied one at a time. The first two cases meet them; the others fail
    // through the wrong move, the wrong record type and a missing move.
    for (SCase const & Case : {SCase{"a melee record of a melee move", &MeleeRecord, Melee.p, true},
                               SCase{"a derived melee record of a melee move", &DerivedRecord, Melee.p, true},
                               SCase{"a melee record of a parade move", &MeleeRecord, Parade.p, false},
                               SCase{"a plain record of a melee move", &PlainRecord, Melee.p, false},
                               SCase{"a melee record of no move", &MeleeRecord, nullptr, false}})
    {
        Case.pRecord->m_pMove                    = Case.pMove;
        gSCombatMoveInstanceMelee * const pFound = gCCombatMoveMelee::GetMeleeInstance(Case.pRecord);
        // The result is turned into a base pointer so that it can be compared with the record
        // passed in; null stays null through the cast.
        EXPECT_EQ(static_cast<gSCombatMoveInstance *>(pFound), Case.bMelee ? Case.pRecord : nullptr) << Case.pcWhat;
        // The same melee record serves three cases, and the moves belong to the holders above, so
        // no record is left pointing at one.
        Case.pRecord->m_pMove = nullptr;
    }
    EXPECT_EQ(gCCombatMoveMelee::GetMeleeInstance(nullptr), nullptr);
}

TEST(CombatMoveMelee, ComboDataWeighsTheOpenWindow)
{
    SMeleeHeld<gCCombatMoveMelee> Move;
    Move->SetComboBegin(0.2f);
    Move->SetComboEnd(0.6f);
    gSCombatMoveInstance Instance;
    Instance.m_pMove = Move.p;
    struct SCase
    {
        TSF32 fTime;
        TSF32 fWeight;
    };
    // Inside the window the weight falls from 1 to 0: at 0.3 s it is (0.6 - 0.3) / (0.6 - 0.2) =
    // 0.75, at 0.4 s it is 0.5. The borders don't count as open, so 0.2 s gives 0, not 1.
    for (SCase const & Case :
         {SCase{0.2f, 0.0f}, SCase{0.4f, 0.5f}, SCase{0.6f, 0.0f}, SCase{0.1f, 0.0f}, SCase{0.3f, 0.75f}})
    {
        Instance.m_fTime     = Case.fTime;
        gSComboData * pCombo = Move->CreateComboData(&Instance);
        ASSERT_NE(pCombo, nullptr);
        // The melee move has to create the melee kind of combo data, although the function returns
        // the base type.
        EXPECT_NE(dynamic_cast<gSComboDataMelee *>(pCombo), nullptr);
        EXPECT_EQ(pCombo->m_pPreviousMove, Move.p);
        EXPECT_EQ(pCombo->m_fPreviousMoveTime, Case.fTime);
        EXPECT_NEAR(pCombo->m_fComboWeight, Case.fWeight, g_fNear) << Case.fTime;
        // CreateComboData hands over a new object each time, and the caller deletes it.
        delete pCombo;
    }
    EXPECT_EQ(Move->CreateComboData(nullptr), nullptr);
}

TEST(CombatMoveMelee, PhaseDurationsByType)
{
    SMeleeHeld<gCCombatMoveMelee> Move;
    // Nine different values, set to match the numbers of the types 1 to 9, so that any two mixed
    // up in the lookup show at once.
    Move->SetPhaseDurationRaise(1.0f);
    Move->SetPhaseDurationPowerRaise(2.0f);
    Move->SetPhaseDurationHit(3.0f);
    Move->SetPhaseDurationHoover(4.0f);
    Move->SetPhaseDurationRecover(5.0f);
    Move->SetPhaseDurationParade(6.0f);
    Move->SetPhaseDurationStrafe(7.0f);
    Move->SetPhaseDurationCounterParade(8.0f);
    Move->SetPhaseDurationCounterAttack(9.0f);
    for (TSI32 i = 1; i <= 9; ++i)
        EXPECT_EQ(Move->GetPhaseDurationByType(i), static_cast<TSF32>(i)) << i;
    // Numbers on either side of the valid range give 0, and a fixed duration of 0 means that the
    // phase runs at its animation's own length.
    EXPECT_EQ(Move->GetPhaseDurationByType(0), 0.0f);
    EXPECT_EQ(Move->GetPhaseDurationByType(10), 0.0f);
    EXPECT_EQ(Move->GetPhaseDurationByType(-1), 0.0f);
}

TEST(CombatMoveMelee, ThePhaseTimeLineMapsAnimationAndMoveTime)
{
    SMeleeHeld<gCCombatMoveMelee> Move;
    // Without phases everything is 0 and no phase is found.
    EXPECT_EQ(Move->GetPhaseAniDuration(0), 0.0f);
    EXPECT_EQ(Move->GetPhaseDuration(0), 0.0f);
    EXPECT_EQ(Move->GetMoveByAniTime(0.5f), 0.0f);
    EXPECT_EQ(Move->GetAniByMoveTime(0.5f), 0.0f);
    // The 9 marks the outputs as untouched: when no phase is found, the functions return -1 and
    // leave both times as they were.
    TSF32 fOut = 9.0f;
    TSF32 fEnd = 9.0f;
    EXPECT_EQ(Move->GetNextHitPointPhase(fOut, 0.0f), -1);
    EXPECT_EQ(Move->GetNextPhase(gECombatPhaseType_Hit, fOut, fEnd, 0.0f), -1);
    EXPECT_EQ(fOut, 9.0f);

    // From here on animation time has its borders at 0, 0.4, 0.8 and 1.2 s, and move time at 0,
    // 0.4, 0.6 and 1.0 s.
    MakeThreePhases(*Move.p);
    TSF32 const arrSpeeds[]    = {1.0f, 2.0f, 1.0f};
    TSF32 const arrDurations[] = {0.4f, 0.2f, 0.4f};
    for (TSI32 i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(Move->GetPhaseSpeed(i), arrSpeeds[i], g_fNear) << i;
        EXPECT_NEAR(Move->GetPhaseDuration(i), arrDurations[i], g_fNear) << i;
        EXPECT_NEAR(Move->GetPhaseAniDuration(i), 0.4f, g_fNear) << i;
    }
    struct SMap
    {
        bool  bAniToMove;
        TSF32 fIn;
        TSF32 fOut;
    };
    // Animation time 0.6 lies 0.2 s into the hit phase, which at speed 2 makes move time 0.4 + 0.1
    // = 0.5. Outside the phases the two directions differ: animation time 1.2 or -0.1 gives the
    // whole move's 1.0, while move time 1.0 or -0.1 gives 0. Move time 0.7 is 0.1 s into Recover,
    // so 0.8 + 0.1 = 0.9.
    for (SMap const & Case :
         {SMap{true, 0.6f, 0.5f}, SMap{true, 1.2f, 1.0f}, SMap{true, 0.2f, 0.2f}, SMap{true, -0.1f, 1.0f},
          SMap{false, 0.5f, 0.6f}, SMap{false, 1.0f, 0.0f}, SMap{false, 0.7f, 0.9f}, SMap{false, -0.1f, 0.0f}})
    {
        TSF32 const fResult = Case.bAniToMove ? Move->GetMoveByAniTime(Case.fIn) : Move->GetAniByMoveTime(Case.fIn);
        EXPECT_NEAR(fResult, Case.fOut, g_fNear) << (Case.bAniToMove ? "ani " : "move ") << Case.fIn;
    }

    // The next hit point and the next phase of a type.
    struct SHit
    {
        TSF32 fFrom;
        TSI32 iPhase;
        TSF32 fTime;
    };
    // The hit point at frame 15 falls on move time 0.5. Asked at 0.45 it is 0.05 s away; at 0.55
    // it has passed, so the answer is -1 and the 9 stays.
    for (SHit const & Case : {SHit{0.0f, 1, 0.5f}, SHit{0.45f, 1, 0.05f}, SHit{0.55f, -1, 9.0f}})
    {
        TSF32 fTime = 9.0f;
        EXPECT_EQ(Move->GetNextHitPointPhase(fTime, Case.fFrom), Case.iPhase) << Case.fFrom;
        EXPECT_NEAR(fTime, Case.fTime, g_fNear) << Case.fFrom;
    }
    TSF32 fBegin = 9.0f;
    fEnd         = 9.0f;
    // Recover runs from 0.6 to 1.0 in move time; seen from 0.3 it begins in 0.3 s and ends in 0.7
    // s.
    EXPECT_EQ(Move->GetNextPhase(gECombatPhaseType_Recover, fBegin, fEnd, 0.3f), 2);
    EXPECT_NEAR(fBegin, 0.3f, g_fNear);
    EXPECT_NEAR(fEnd, 0.7f, g_fNear);
    // The hit phase runs from 0.4 to 0.6. At 0.5 it still counts as the next one, with 0.1 s left.
    EXPECT_EQ(Move->GetNextPhase(gECombatPhaseType_Hit, fBegin, fEnd, 0.5f), 1);
    EXPECT_EQ(fBegin, 0.0f) << "a begun phase begins now";
    EXPECT_NEAR(fEnd, 0.1f, g_fNear);
    fBegin = fEnd = 9.0f;
    // A phase that ends exactly at the time asked is over: Recover ends at 1.0, so at 1.0 there is
    // none.
    EXPECT_EQ(Move->GetNextPhase(gECombatPhaseType_Recover, fBegin, fEnd, 1.0f), -1);
    EXPECT_EQ(Move->GetNextPhase(gECombatPhaseType_Parade, fBegin, fEnd, 0.0f), -1);
    EXPECT_EQ(fBegin, 9.0f);

    // A fixed duration on a phase of no animation length keeps speed 1.
    Move->SetMoveDuration(20.0f / 25.0f);
    Move->SetPhaseDurationRecover(0.5f);
    // The move now ends at 0.8 s, where Recover begins. The fixed 0.5 s is ignored for such a
    // phase; dividing by it would give speed 0 and a phase that takes time without showing
    // anything.
    EXPECT_EQ(Move->GetPhaseAniDuration(2), 0.0f);
    EXPECT_EQ(Move->GetPhaseSpeed(2), 1.0f);
    EXPECT_EQ(Move->GetPhaseDuration(2), 0.0f);
}

// The time line keeps the quotients of its fixed phases between queries;
// data written in place (as the property system and the Access functions
// write it) is answered for at once, exactly as a move that never answered
// before answers for it.
TEST(CombatMoveMelee, TheTimeLineAnswersForDataWrittenInPlace)
{
    SMeleeHeld<gCCombatMoveMelee> Move;
    MakeThreePhases(*Move.p);
    // Chosen around the borders and the hit point, with one time before the move and one past its
    // end.
    TSF32 const arrTimes[] = {-0.1f, 0.0f, 0.3f, 0.45f, 0.5f, 0.55f, 0.6f, 0.75f, 0.9f, 1.1f, 1.3f};
    auto const  Compare    = [&](char const * a_pcEdit)
    {
        // A new object for every comparison, filled by assignment, so that it can't have kept
        // anything from an earlier query. Its answers are the reference, and they are compared
        // without tolerance.
        SMeleeHeld<gCCombatMoveMelee> Fresh;
        *Fresh.p = *Move.p;
        for (TSF32 const fTime : arrTimes)
        {
            EXPECT_EQ(Move->GetMoveByAniTime(fTime), Fresh->GetMoveByAniTime(fTime)) << a_pcEdit << " " << fTime;
            EXPECT_EQ(Move->GetAniByMoveTime(fTime), Fresh->GetAniByMoveTime(fTime)) << a_pcEdit << " " << fTime;
            TSF32       fToHit = -1.0f, fFreshToHit = -1.0f;
            TSI32 const iPhase = Move->GetNextHitPointPhase(fToHit, fTime);
            EXPECT_EQ(iPhase, Fresh->GetNextHitPointPhase(fFreshToHit, fTime)) << a_pcEdit << " " << fTime;
            EXPECT_EQ(fToHit, fFreshToHit) << a_pcEdit << " " << fTime;
        }
        for (TSI32 i = 0; i < 3; ++i)
            EXPECT_EQ(Move->GetPhaseSpeed(i), Fresh->GetPhaseSpeed(i)) << a_pcEdit << " " << i;
    };
    // This first round also makes the move work out and keep its values; without it the edits
    // below would have nothing outdated to expose.
    Compare("as made");
    TSF32 fToHit = 0.0f;
    ASSERT_EQ(Move->GetNextHitPointPhase(fToHit, 0.0f), 1);
    EXPECT_NEAR(fToHit, 0.5f, g_fNear);

    // The Access functions hand out a reference, so the value is written after the call has
    // returned and no setter gets the chance to discard kept values.
    Move->AccessPhaseDurationHit() = 0.1f;
    EXPECT_EQ(Move->GetNextHitPointPhase(fToHit, 0.0f), 1);
    // 0.4 s of animation in 0.1 s gives speed 4, and the hit point 0.2 s into it comes at 0.4 +
    // 0.2 / 4 = 0.45.
    EXPECT_NEAR(fToHit, 0.45f, g_fNear) << "the hit phase now plays four times as fast";
    EXPECT_NEAR(Move->GetPhaseSpeed(1), 4.0f, g_fNear);
    Compare("the fixed duration");
    // The edits build on one another. Each changes a different input of the time line, so a change
    // that goes unnoticed can be told by its label.
    Move->AccessPhases()[1].AccessHitPoint() = 0.5f;
    Compare("the hit point");
    Move->AccessPhases()[2].AccessPhaseBegin() = 0.7f;
    Compare("the next phase's begin");
    Move->AccessPhases()[1].AccessPhaseBegin() = 0.3f;
    Compare("the hit phase's begin");
    Move->AccessMoveDuration() = 1.5f;
    Compare("the move's duration");
    Move->AccessPhases()[1].AccessPhaseType() = gECombatPhaseType_Raise;
    // The type matters twice: the phase no longer counts as a hit, and the fixed duration for hits
    // no longer applies to it.
    EXPECT_EQ(Move->GetNextHitPointPhase(fToHit, 0.0f), -1) << "no hit phase is left";
    Compare("the phase's type");
}

namespace
{
    // The time line straight from the properties, walked phase by phase
    // for every query: a phase ends at the next one's begin (the last at
    // MoveDuration), a fixed duration of its type is its move time while
    // both are positive, and the move time sums the phases in order.
    class CWalkedTimeLine
    {
    public:
        // Holds a reference and stores no results, so the move must outlive it, and an answer
        // reflects the data at the moment of the call.
        explicit CWalkedTimeLine(gCCombatMoveMelee const & a_Move) : m_Move(a_Move) {}

        // Adds up the move time of the phases before the one that contains the animation time,
        // then the part of that phase already played, divided by its speed. In the three-phase
        // move 0.6 gives 0.4 + 0.2 / 2 = 0.5.
        TSF32 MoveByAni(TSF32 a_fAni) const
        {
            TSF32 fSum = 0.0f;
            for (TSI32 i = 0; i < Count(); ++i)
            {
                SSpan const Span = Get(i);
                // The end is worked out as begin plus length, not taken from the next begin. In
                // floats the two can differ in the last bit, and the tests compare bits. The
                // interval is open at its end, so a border belongs to the later phase.
                if (Span.fBegin <= a_fAni && a_fAni < Span.fBegin + Span.fAni)
                    return fSum + (a_fAni - Span.fBegin) / Span.Speed();
                fSum += Span.fMove;
            }
            // Reached for times before the first phase, after the last, in a gap, and for a NaN,
            // which fails both comparisons: the answer is the length of the whole move.
            return fSum;
        }
        // The way back: finds the phase by its place in move time and goes into its animation at
        // the phase's speed. Move time 0.5 gives 0.4 + 2 * (0.5 - 0.4) = 0.6. Phases of no length
        // are passed over, because nothing is both at or after their start and before their end.
        TSF32 AniByMove(TSF32 a_fMove) const
        {
            TSF32 fStart = 0.0f;
            for (TSI32 i = 0; i < Count(); ++i)
            {
                SSpan const Span = Get(i);
                if (fStart <= a_fMove && a_fMove < fStart + Span.fMove)
                    return Span.fBegin + Span.Speed() * (a_fMove - fStart);
                fStart += Span.fMove;
            }
            // Unlike MoveByAni, a time outside the move gives 0 here and not an end value.
            return 0.0f;
        }
        // Two running values carry the search: fX is the time asked for, measured from the start
        // of the current phase, and fAhead is the move time still to pass before that phase. From
        // 0 in the three-phase move, Raise adds 0.4 to fAhead, and the hit at 0.1 into its phase
        // makes 0.5.
        TSI32 NextHit(TSF32 & a_fToHit, TSF32 a_fMove) const
        {
            TSF32 fAhead = 0.0f;
            TSF32 fX     = a_fMove;
            for (TSI32 i = 0; i < Count(); ++i)
            {
                SSpan const Span  = Get(i);
                TSI32 const iType = m_Move.GetPhases()[i].GetPhaseType().GetValue();
                // Counter attacks hit as well, so both types count; a plain comparison with the
                // hit type would miss them.
                if (iType == gECombatPhaseType_Hit || iType == gECombatPhaseType_CounterAttack)
                {
                    // How far into the phase the hit comes, in move time. It is negative for a hit
                    // point before the phase's begin and can exceed the phase's length; neither
                    // case is cut off.
                    TSF32 const fHit = (m_Move.GetPhases()[i].GetHitPoint() - Span.fBegin) / Span.Speed();
                    // Less or equal, so a hit due right now is still found, with 0 s to go. A hit
                    // point that is NaN fails the test, and the walk moves on to the next phase.
                    if (fX <= fHit)
                    {
                        // Once fX is negative the phase lies wholly ahead, and the waiting time is
                        // already in fAhead. Clamping at 0 keeps it from being counted twice.
                        a_fToHit = fAhead + fHit - std::max(fX, 0.0f);
                        return i;
                    }
                }
                // Adds what is left of the phase: the rest when the time lies inside it, the whole
                // length when it lies before it, nothing when the phase is over. From 0.45 the 0.4
                // s of Raise add nothing, and fX becomes 0.05. The order of these float operations
                // is part of the expected bits.
                if (fX < Span.fMove)
                    fAhead += fX > 0.0f ? Span.fMove - fX : Span.fMove;
                fX -= Span.fMove;
            }
            return -1;
        }
        // Finds the first phase of the type that ends after the given move time, and gives its
        // begin and end relative to that time.
        TSI32 NextPhase(gECombatPhaseType a_enuType, TSF32 & a_fToBegin, TSF32 & a_fToEnd, TSF32 a_fMove) const
        {
            TSF32 fStart = 0.0f;
            for (TSI32 i = 0; i < Count(); ++i)
            {
                TSF32 const fDuration = Get(i).fMove;
                // Strictly greater, so that a phase ending at the very moment asked counts as
                // over.
                if (m_Move.GetPhases()[i].GetPhaseType().GetValue() == a_enuType && fStart + fDuration > a_fMove)
                {
                    a_fToEnd   = fStart + fDuration - a_fMove;
                    // A phase that has begun would give a negative distance; it is reported as
                    // beginning in 0 s.
                    a_fToBegin = std::max(fStart - a_fMove, 0.0f);
                    return i;
                }
                fStart += fDuration;
            }
            return -1;
        }

    private:
        // A phase as seen by one query: fAni is its length in the animation, fMove the time it
        // takes in the move. Without a fixed duration the two are equal.
        struct SSpan
        {
            TSF32 fBegin;
            TSF32 fAni;
            TSF32 fMove;
            bool  bFixed;
            // The division is done for fixed phases alone, where fMove is known to be above 0, so
            // a phase of no length can't divide 0 by 0.
            TSF32 Speed() const { return bFixed ? fAni / fMove : 1.0f; }
        };
        TSI32 Count() const { return m_Move.GetPhases().GetCount(); }
        SSpan Get(TSI32 i) const
        {
            bTObjArray<gCCombatMoveMeleePhase> const & arrPhases = m_Move.GetPhases();
            SSpan                                      Span;
            Span.fBegin        = arrPhases[i].GetPhaseBegin();
            // A phase has no end of its own. It lasts until the next one begins, and the last one
            // until MoveDuration, so changing one begin also changes the phase before it.
            TSF32 const fEnd   = i + 1 < Count() ? arrPhases[i + 1].GetPhaseBegin() : m_Move.GetMoveDuration();
            Span.fAni          = fEnd - Span.fBegin;
            TSF32 const fFixed = m_Move.GetPhaseDurationByType(arrPhases[i].GetPhaseType().GetValue());
            // Both have to be above 0. With phases out of order the length is negative, and the
            // fixed duration is then left aside. A NaN duration fails the comparison and counts as
            // none.
            Span.bFixed        = fFixed > 0.0f && Span.fAni > 0.0f;
            Span.fMove         = Span.bFixed ? fFixed : Span.fAni;
            return Span;
        }
        gCCombatMoveMelee const & m_Move;
    };

    // Comparing bits is stricter than comparing floats, since it tells -0 from +0, and it also
    // lets a NaN match an equal NaN. The copy through memcpy is the permitted way to look at the
    // bits of a float.
    TSU32 BitsOf(TSF32 a_fValue)
    {
        TSU32 u32Bits = 0;
        std::memcpy(&u32Bits, &a_fValue, sizeof(u32Bits));
        return u32Bits;
    }

    // Every query of the move against the walk, bit for bit, at times over
    // and around the whole time line: every begin, end and hit point and
    // the floats either side of them, a sweep, the infinities and a NaN.
    void ExpectTheWalkedTimeLine(gCCombatMoveMelee const & a_Move, char const * a_pcCase)
    {
        // Shares no code with the kept time line except reading the properties, so a mistake in
        // the keeping can't hide in both sides.
        CWalkedTimeLine const Walk(a_Move);
        // Starts with the special values. The marks of the phases, their move times, their
        // neighbours, a sweep and random times are then appended in that order, each step building
        // on what is already in the list.
        std::vector<TSF32>    arrTimes = {0.0f,
                                          -0.0f,
                                          std::numeric_limits<TSF32>::infinity(),
                                          -std::numeric_limits<TSF32>::infinity(),
                                          std::numeric_limits<TSF32>::quiet_NaN(),
                                          a_Move.GetMoveDuration()};
        for (TSI32 i = 0; i < a_Move.GetPhases().GetCount(); ++i)
        {
            gCCombatMoveMeleePhase const & Phase = a_Move.GetPhases()[i];
            arrTimes.push_back(Phase.GetPhaseBegin());
            arrTimes.push_back(Phase.GetHitPoint());
        }
        // The move times of the same marks.
        for (size_t i = 0, iMarks = arrTimes.size(); i < iMarks; ++i)
            arrTimes.push_back(Walk.MoveByAni(arrTimes[i]));
        // The count is taken before the loop because the body appends to the list it reads; with
        // size() as the limit it would run forever.
        for (size_t i = 0, iMarks = arrTimes.size(); i < iMarks; ++i)
        {
            // The two neighbouring floats show whether a border belongs to the phase before or
            // after it; a border that is off by one bit fails here.
            arrTimes.push_back(std::nextafter(arrTimes[i], -std::numeric_limits<TSF32>::infinity()));
            arrTimes.push_back(std::nextafter(arrTimes[i], std::numeric_limits<TSF32>::infinity()));
        }
        // 500 even steps from about -0.37 s to 3.28 s, so that the inside of ordinary phases is
        // covered and not just their borders.
        for (TSI32 i = -50; i < 450; ++i)
            arrTimes.push_back(static_cast<TSF32>(i) * 0.00731f);
        // Times with every low bit set at random over the whole move, so
        // that each length taken off or added rounds.
        TSU32 u32Seed = 977u;
        TSF32 fSpan   = 0.0f;
        // Finds the greatest move time among the finite marks, so that the random times fit short
        // and long moves alike. A NaN coming out of the walk would be passed over, because
        // std::max keeps its first argument when the comparison fails.
        for (TSF32 const fMark : arrTimes)
            if (std::isfinite(fMark))
                fSpan = std::max(fSpan, std::fabs(Walk.MoveByAni(fMark)));
        for (TSI32 i = 0; i < 400; ++i)
        {
            // A simple generator with a fixed start, so a failure comes back in every run. The
            // unsigned product wraps at 32 bits, which the language defines.
            u32Seed = u32Seed * 1664525u + 1013904223u;
            // The upper 24 bits fit a float exactly and give a value from 0 up to just below 1.
            // Scaled by 1.2 and shifted by -0.1, the times reach a tenth of the span beyond both
            // ends.
            arrTimes.push_back(fSpan * (static_cast<TSF32>(u32Seed >> 8) / 16777216.0f * 1.2f - 0.1f));
        }
        for (TSF32 const fTime : arrTimes)
        {
            EXPECT_EQ(BitsOf(a_Move.GetMoveByAniTime(fTime)), BitsOf(Walk.MoveByAni(fTime)))
                << a_pcCase << ": move time at animation time " << fTime;
            EXPECT_EQ(BitsOf(a_Move.GetAniByMoveTime(fTime)), BitsOf(Walk.AniByMove(fTime)))
                << a_pcCase << ": animation time at move time " << fTime;
            // Both sides start at 7, so when there is no hit ahead the comparison also shows that
            // the move left its output untouched.
            TSF32       fToHit = 7.0f, fWalkToHit = 7.0f;
            TSI32 const iHit = a_Move.GetNextHitPointPhase(fToHit, fTime);
            EXPECT_EQ(iHit, Walk.NextHit(fWalkToHit, fTime)) << a_pcCase << ": next hit point at " << fTime;
            EXPECT_EQ(BitsOf(fToHit), BitsOf(fWalkToHit)) << a_pcCase << ": time to the hit point at " << fTime;
            // Three types are enough for the shared search: two that hit and one that doesn't.
            for (gECombatPhaseType const enuType :
                 {gECombatPhaseType_Hit, gECombatPhaseType_Parade, gECombatPhaseType_CounterAttack})
            {
                TSF32       fBegin = 7.0f, fEnd = 7.0f, fWalkBegin = 7.0f, fWalkEnd = 7.0f;
                TSI32 const iNext = a_Move.GetNextPhase(enuType, fBegin, fEnd, fTime);
                EXPECT_EQ(iNext, Walk.NextPhase(enuType, fWalkBegin, fWalkEnd, fTime)) << a_pcCase << " " << fTime;
                EXPECT_EQ(BitsOf(fBegin), BitsOf(fWalkBegin)) << a_pcCase << " " << fTime;
                EXPECT_EQ(BitsOf(fEnd), BitsOf(fWalkEnd)) << a_pcCase << " " << fTime;
            }
        }
    }

    // Lets the tests write phases as a braced list; the move gets them through SetPhases in the
    // engine's own array type.
    void SetMovePhases(gCCombatMoveMelee & a_Move, std::vector<gCCombatMoveMeleePhase> const & a_arrPhases)
    {
        bTObjArray<gCCombatMoveMeleePhase> arrPhases;
        for (gCCombatMoveMeleePhase const & Each : a_arrPhases)
            arrPhases.Add(Each);
        a_Move.SetPhases(arrPhases);
    }
} // namespace

// The queries read a time line worked out once and kept until a time line
// is written: their answers are those of the walk over the phases bit for
// bit, for the ordinary time line and for odd ones (phases out of order, of
// no length, hit points outside their phase, types without a name, more
// phases than the kept time line holds), and stay so after every way of
// writing the data (the property system by name, a copy, an assignment, the
// setters) with no query in between.
TEST(CombatMoveMelee, TheKeptTimeLineAnswersAsTheWalkOverThePhases)
{
    SMeleeHeld<gCCombatMoveMelee> Nine;
    {
        // All nine types once, but not in the order of their numbers, so that an index taken for a
        // type would give wrong durations.
        gECombatPhaseType const arrTypes[9] = {
            gECombatPhaseType_Raise,   gECombatPhaseType_PowerRaise,    gECombatPhaseType_Hit,
            gECombatPhaseType_Recover, gECombatPhaseType_Hoover,        gECombatPhaseType_Parade,
            gECombatPhaseType_Strafe,  gECombatPhaseType_CounterParade, gECombatPhaseType_CounterAttack};
        std::vector<gCCombatMoveMeleePhase> arrPhases;
        for (TSI32 i = 0; i < 9; ++i)
        {
            gCCombatMoveMeleePhase Each;
            Each.AccessPhaseType() = arrTypes[i];
            Each.SetPhaseBegin(0.2f * static_cast<TSF32>(i));
            // The hit point lies in the middle of each 0.2 s phase, also in those whose type
            // doesn't hit, where it must have no effect.
            Each.SetHitPoint(0.2f * static_cast<TSF32>(i) + 0.1f);
            arrPhases.push_back(Each);
        }
        SetMovePhases(*Nine.p, arrPhases);
        Nine->SetMoveDuration(1.8f);
        // With these three durations the hit phase plays at speed 2, Recover at 2/3 and
        // CounterAttack at 4/3. The move takes 6 * 0.2 + 0.1 + 0.3 + 0.15 = 1.75 s for 1.8 s of
        // animation.
        Nine->SetPhaseDurationHit(0.1f);
        Nine->SetPhaseDurationRecover(0.3f);
        Nine->SetPhaseDurationCounterAttack(0.15f);
    }
    // The two flags show which path the kept time line takes for this data. They are checked so
    // that a comparison that passes is known to have tested that path.
    EXPECT_TRUE(Nine->GetTimeLine().m_bAniOrdered);
    EXPECT_TRUE(Nine->GetTimeLine().m_bHitsKept);
    ExpectTheWalkedTimeLine(*Nine.p, "nine phases");

    // Out of order, of no length, a hit point before its phase and one
    // after it, a fixed phase of no length, types 0 and 12.
    SMeleeHeld<gCCombatMoveMelee> Odd;
    // The first phase begins at frame 4 and the next at frame 2, which gives it a length of -0.08
    // s; the walk takes that off the move time. Types 0 and 12 have no fixed duration of their
    // own, so those phases keep their animation length.
    SetMovePhases(*Odd.p, {Phase(gECombatPhaseType_Hit, 4, 2), Phase(gECombatPhaseType_Raise, 2),
                           Phase(static_cast<gECombatPhaseType>(0), 8), Phase(gECombatPhaseType_CounterAttack, 8, 14),
                           Phase(gECombatPhaseType_Recover, 9), Phase(static_cast<gECombatPhaseType>(12), 9),
                           Phase(gECombatPhaseType_Hit, 12, 13), Phase(gECombatPhaseType_Parade, 11)});
    Odd->SetMoveDuration(0.6f);
    // Some of these durations find no use: both hit phases have a negative length and Recover has
    // none. CounterAttack has 0.04 s of animation stretched to 0.125 s.
    Odd->SetPhaseDurationHit(0.3f);
    Odd->SetPhaseDurationRaise(0.05f);
    Odd->SetPhaseDurationRecover(0.25f);
    Odd->SetPhaseDurationCounterAttack(0.125f);
    Odd->SetPhaseDurationParade(0.2f);
    // Out of order and with hits not kept, the answers have to come by another path, and they
    // still must have the same bits.
    EXPECT_FALSE(Odd->GetTimeLine().m_bAniOrdered);
    EXPECT_FALSE(Odd->GetTimeLine().m_bHitsKept);
    ExpectTheWalkedTimeLine(*Odd.p, "odd phases");

    // Begins far apart, where a begin plus its phase's rounded length is not
    // the next begin.
    SMeleeHeld<gCCombatMoveMelee> Far;
    {
        gCCombatMoveMeleePhase Raise, Hit, Recover;
        Raise.AccessPhaseType()   = gECombatPhaseType_Raise;
        Hit.AccessPhaseType()     = gECombatPhaseType_Hit;
        Recover.AccessPhaseType() = gECombatPhaseType_Recover;
        // Beside 255.498291 the small -1.87064993 loses its lowest bits when the length is taken,
        // so begin plus length needn't lead back to the next begin.
        Raise.SetPhaseBegin(-1.87064993f);
        Hit.SetPhaseBegin(255.498291f);
        Hit.SetHitPoint(300.25f);
        Recover.SetPhaseBegin(400.1f);
        SetMovePhases(*Far.p, {Raise, Hit, Recover});
        Far->SetMoveDuration(511.872314f);
        // About 144.6 s of animation in 60.3 s, a speed of roughly 2.4 that no float holds
        // exactly.
        Far->SetPhaseDurationHit(60.3f);
    }
    ExpectTheWalkedTimeLine(*Far.p, "far apart");

    // Lengths of far-apart magnitudes and odd bits, so that the remainder
    // and the lengths added ahead of a hit round at every step.
    SMeleeHeld<gCCombatMoveMelee> Rounding;
    {
        gECombatPhaseType const arrTypes[7]  = {gECombatPhaseType_Raise,  gECombatPhaseType_Hit,
                                                gECombatPhaseType_Hoover, gECombatPhaseType_Recover,
                                                gECombatPhaseType_Parade, gECombatPhaseType_CounterAttack,
                                                gECombatPhaseType_Hit};
        // The phases last from less than a millionth of a second, between the third and fourth
        // begin, to 3905.5 s. Adding such lengths in another order would give other low bits.
        TSF32 const             arrBegins[7] = {0.0f, 3.3e-6f, 0.7071068f, 0.7071075f, 191.31372f, 191.5f, 4097.0039f};
        std::vector<gCCombatMoveMeleePhase> arrPhases;
        for (TSI32 i = 0; i < 7; ++i)
        {
            gCCombatMoveMeleePhase Each;
            Each.AccessPhaseType() = arrTypes[i];
            Each.SetPhaseBegin(arrBegins[i]);
            // Near the start this sets the hit point a little after the begin. At 191.5
            // neighbouring floats are about 0.000015 apart, so the offset is lost there and the
            // hit point is the begin itself.
            Each.SetHitPoint(arrBegins[i] + 1.9e-7f * static_cast<TSF32>(i + 1));
            arrPhases.push_back(Each);
        }
        SetMovePhases(*Rounding.p, arrPhases);
        Rounding->SetMoveDuration(4099.126f);
        Rounding->SetPhaseDurationRecover(0.33333334f);
        // The counter attack squeezes its 3905.5 s into 0.00001 s, a speed of several hundred
        // million, while Recover runs at about 572.
        Rounding->SetPhaseDurationCounterAttack(1.0e-5f);
    }
    EXPECT_TRUE(Rounding->GetTimeLine().m_bHitsKept);
    ExpectTheWalkedTimeLine(*Rounding.p, "lengths of far-apart magnitudes");

    // Both zeros: phases of no length at 0 (ends and begins of 0, which
    // -0 and +0 are both at), a hit phase at 0 whose hit point is its
    // begin (a latest time of 0), a fixed one begun before 0 and ending
    // at 0 (the time in it at -0 is not the next phase's) and a counter
    // whose hit point is 0.
    for (TSI32 iFirst : {0, -3})
    {
        SMeleeHeld<gCCombatMoveMelee> Zeros;
        // With 0 the first hit phase has no length. With -3 it lasts 0.12 s up to time 0 and takes
        // the fixed 0.11 s. The later hit phase at frame 4 has its hit point at frame 0, well
        // before it begins.
        SetMovePhases(*Zeros.p, {Phase(gECombatPhaseType_Hit, iFirst, iFirst), Phase(gECombatPhaseType_Raise, 0),
                                 Phase(gECombatPhaseType_Hoover, 0), Phase(gECombatPhaseType_CounterAttack, 0, 0),
                                 Phase(gECombatPhaseType_Hit, 4, 0), Phase(gECombatPhaseType_Recover, 6)});
        Zeros->SetMoveDuration(0.4f);
        Zeros->SetPhaseDurationHit(0.11f);
        // An explicit 0 is the same as no fixed duration; the Raise phase has no length here in
        // any case.
        Zeros->SetPhaseDurationRaise(0.0f);
        Zeros->SetPhaseDurationCounterAttack(0.1f);
        EXPECT_TRUE(Zeros->GetTimeLine().m_bAniOrdered) << iFirst;
        EXPECT_TRUE(Zeros->GetTimeLine().m_bHitsKept) << iFirst;
        ExpectTheWalkedTimeLine(*Zeros.p, ("zeros from frame " + std::to_string(iFirst)).c_str());
    }

    // In order, with hit points before, at and after their phases, hit
    // phases of no length, two hit phases in a row and fixed durations:
    // the hit phases are answered from their latest times.
    SMeleeHeld<gCCombatMoveMelee> Outside;
    // The hit phase from frame 11 to 14 has its hit point at frame 19. It takes 0.07 s but hits
    // after 0.32 / (0.12 / 0.07), about 0.187 s, so it is still the answer for a while after it
    // has ended.
    SetMovePhases(*Outside.p, {Phase(gECombatPhaseType_Raise, 0), Phase(gECombatPhaseType_Hit, 3, 1),
                               Phase(gECombatPhaseType_CounterAttack, 6, 6), Phase(gECombatPhaseType_Hit, 9, 9),
                               Phase(gECombatPhaseType_Recover, 9), Phase(gECombatPhaseType_Hit, 11, 19),
                               Phase(gECombatPhaseType_CounterAttack, 14, 15), Phase(gECombatPhaseType_Parade, 17)});
    Outside->SetMoveDuration(0.84f);
    // Applies to the hit phases that have a length. The one at frame 9 has none, as Recover begins
    // at the same frame, and so runs at speed 1.
    Outside->SetPhaseDurationHit(0.07f);
    Outside->SetPhaseDurationRaise(0.3f);
    EXPECT_TRUE(Outside->GetTimeLine().m_bHitsKept);
    ExpectTheWalkedTimeLine(*Outside.p, "hit points outside their phases");

    // Time lines made up at random, in order, of phases of every type, some
    // of no length, with hit points anywhere around their phases.
    TSU32      u32Seed = 12345u;
    // Draws a number from 0 to just below the limit. The seed is held by reference, so the draws
    // run on from one time line to the next, and adding or removing a draw changes all the data
    // after it.
    auto const Next    = [&u32Seed](TSU32 a_u32Below)
    {
        u32Seed = u32Seed * 1664525u + 1013904223u;
        return (u32Seed >> 8) % a_u32Below;
    };
    for (TSI32 iLine = 0; iLine < 40; ++iLine)
    {
        SMeleeHeld<gCCombatMoveMelee>       Made;
        std::vector<gCCombatMoveMeleePhase> arrPhases;
        TSI32                               iFrame = static_cast<TSI32>(Next(3));
        // The number of phases is drawn once in the loop's head, from 1 to 12; in the condition it
        // would be drawn again at every step.
        for (TSI32 i = 0, iCount = 1 + static_cast<TSI32>(Next(12)); i < iCount; ++i)
        {
            // Types 1 to 9, and a hit point from 3 frames before the phase's begin to 5 frames
            // after it, so many lie outside short phases.
            arrPhases.push_back(
                Phase(static_cast<gECombatPhaseType>(1 + Next(9)), iFrame, iFrame + static_cast<TSI32>(Next(9)) - 3));
            // Moves on by 0 to 6 frames. A step of 0 makes a phase of no length, and since no step
            // is negative the phases stay in order, as the flag checked below expects.
            iFrame += static_cast<TSI32>(Next(7));
        }
        SetMovePhases(*Made.p, arrPhases);
        // iFrame already stands past the last phase's begin or on it, so the move doesn't end
        // before that phase begins.
        Made->SetMoveDuration(static_cast<TSF32>(iFrame + static_cast<TSI32>(Next(4))) / 25.0f);
        // One draw in five gives 0 and so no fixed duration; otherwise the phase is squeezed or
        // stretched to as much as 0.148 s.
        Made->SetPhaseDurationHit(static_cast<TSF32>(Next(5)) * 0.037f);
        Made->SetPhaseDurationCounterAttack(static_cast<TSF32>(Next(3)) * 0.11f);
        Made->SetPhaseDurationRaise(static_cast<TSF32>(Next(3)) * 0.21f);
        Made->SetPhaseDurationRecover(static_cast<TSF32>(Next(2)) * 0.13f);
        EXPECT_TRUE(Made->GetTimeLine().m_bAniOrdered) << iLine;
        EXPECT_TRUE(Made->GetTimeLine().m_bHitsKept) << iLine;
        ExpectTheWalkedTimeLine(*Made.p, ("made at random " + std::to_string(iLine)).c_str());
    }

    // Time lines in order whose begins, hit points and fixed durations have
    // every low bit, so that every sum and difference of the walk rounds.
    auto const NextUnit = [&Next]() { return static_cast<TSF32>(Next(1u << 24)) / 16777216.0f; };
    // The time lines before had begins on whole frames. These have arbitrary begins, so a sum
    // formed in a different order is much more likely to differ in its last bit.
    for (TSI32 iLine = 0; iLine < 20; ++iLine)
    {
        SMeleeHeld<gCCombatMoveMelee>       Made;
        std::vector<gCCombatMoveMeleePhase> arrPhases;
        TSF32                               fBegin = NextUnit() * 0.1f;
        for (TSI32 i = 0, iCount = 1 + static_cast<TSI32>(Next(12)); i < iCount; ++i)
        {
            gCCombatMoveMeleePhase Each;
            Each.AccessPhaseType() = static_cast<gECombatPhaseType>(1 + Next(9));
            Each.SetPhaseBegin(fBegin);
            // From 0.1 s before the phase's begin to just under 0.3 s after it.
            Each.SetHitPoint(fBegin + (NextUnit() - 0.25f) * 0.4f);
            arrPhases.push_back(Each);
            // One phase in five has no length. The others get up to 0.37 or up to 3.1 s, mixed at
            // random, so that short and long ones follow each other. The begin can't go back.
            fBegin += Next(5) == 0 ? 0.0f : NextUnit() * (Next(2) ? 0.37f : 3.1f);
        }
        SetMovePhases(*Made.p, arrPhases);
        Made->SetMoveDuration(fBegin + NextUnit());
        // Two times out of three the type gets a fixed duration, otherwise none, so fixed and free
        // phases are mixed within one line.
        Made->SetPhaseDurationHit(Next(3) ? NextUnit() * 0.2f : 0.0f);
        Made->SetPhaseDurationCounterAttack(Next(3) ? NextUnit() * 0.7f : 0.0f);
        Made->SetPhaseDurationRaise(Next(3) ? NextUnit() * 1.3f : 0.0f);
        Made->SetPhaseDurationRecover(Next(2) ? NextUnit() * 0.05f : 0.0f);
        EXPECT_TRUE(Made->GetTimeLine().m_bAniOrdered) << iLine;
        EXPECT_TRUE(Made->GetTimeLine().m_bHitsKept) << iLine;
        ExpectTheWalkedTimeLine(*Made.p, ("made of odd bits " + std::to_string(iLine)).c_str());
    }

    // A hit point that is no number, then a move that never ends, one
    // that ends before its last phase begins, and fixed durations that are
    // no number and infinite.
    SMeleeHeld<gCCombatMoveMelee> Unending;
    {
        // No time is less than or equal to NaN, so this phase can't be found as a hit. The search
        // has to go past it to the hit phase at frame 5 and mustn't stop there.
        gCCombatMoveMeleePhase Lost = Phase(gECombatPhaseType_Hit, 0);
        Lost.SetHitPoint(std::numeric_limits<TSF32>::quiet_NaN());
        SetMovePhases(*Unending.p, {Lost, Phase(gECombatPhaseType_Hit, 5, 7), Phase(gECombatPhaseType_Recover, 10)});
    }
    Unending->SetMoveDuration(0.6f);
    EXPECT_TRUE(Unending->GetTimeLine().m_bHitsKept);
    ExpectTheWalkedTimeLine(*Unending.p, "a hit point that is no number");
    // The last phase now has no end. Its length is infinite, as is the move's, and every finite
    // time from its start on falls into it.
    Unending->SetMoveDuration(std::numeric_limits<TSF32>::infinity());
    ExpectTheWalkedTimeLine(*Unending.p, "a move that never ends");
    // Recover begins at 0.4 s, so its length becomes -0.2 s, and the total is less than the sum of
    // the phases before it.
    Unending->SetMoveDuration(0.2f);
    ExpectTheWalkedTimeLine(*Unending.p, "a move that ends before its last phase");
    Unending->SetMoveDuration(0.6f);
    // The NaN counts as no fixed duration. The infinite one counts as fixed and gives Recover the
    // speed 0.2 / infinity = 0, so the animation stands at that phase's begin.
    Unending->SetPhaseDurationHit(std::numeric_limits<TSF32>::quiet_NaN());
    Unending->SetPhaseDurationRecover(std::numeric_limits<TSF32>::infinity());
    ExpectTheWalkedTimeLine(*Unending.p, "fixed durations that are no number and infinite");

    // More phases than the kept time line holds.
    SMeleeHeld<gCCombatMoveMelee>       Long;
    std::vector<gCCombatMoveMeleePhase> arrLong;
    // Five phases more than ms_iCap, so the test keeps to its purpose if the limit changes. Every
    // third phase is a hit, starting with the second, so some hits lie beyond the limit.
    for (TSI32 i = 0; i < gCCombatMoveMelee::STimeLine::ms_iCap + 5; ++i)
        arrLong.push_back(i % 3 == 1 ? Phase(gECombatPhaseType_Hit, 3 * i, 3 * i + 2)
                                     : Phase(i % 3 == 0 ? gECombatPhaseType_Raise : gECombatPhaseType_Parade, 3 * i));
    SetMovePhases(*Long.p, arrLong);
    // Each phase lasts 3 frames, the last one included.
    Long->SetMoveDuration(static_cast<TSF32>(3 * static_cast<TSI32>(arrLong.size())) / 25.0f);
    Long->SetPhaseDurationHit(0.07f);
    ExpectTheWalkedTimeLine(*Long.p, "long");

    // The phases' and the move's properties written by name, each answered
    // for at once.
    struct SEdit
    {
        TSI32        iPhase; // -1: the move's own property
        char const * pcName;
        char const * pcText;
    };
    // The edits add up on the same move. They reach a hit point, a begin, fixed durations, the
    // move's length and types: phase 8 turns from a counter attack into a hit, and phase 2 from a
    // hit into Raise.
    for (SEdit const & Edit :
         {SEdit{2, "HitPoint", "13"}, SEdit{3, "PhaseBegin", "14"}, SEdit{-1, "PhaseDurationHit", "0.25"},
          SEdit{-1, "MoveDuration", "2.5"}, SEdit{8, "PhaseType", "gECombatPhaseType_Hit"},
          SEdit{-1, "PhaseDurationRaise", "0.4"}, SEdit{2, "PhaseType", "gECombatPhaseType_Raise"}})
    {
        // A phase is an object with properties of its own. Written this way, it changes without
        // the move being called at all, which makes it the hardest kind of write to notice. The
        // const_cast is permitted, since the array itself isn't constant.
        bCObjectBase & Object = Edit.iPhase < 0 ? static_cast<bCObjectBase &>(*Nine.p)
                                                : const_cast<gCCombatMoveMeleePhase &>(Nine->GetPhases()[Edit.iPhase]);
        ASSERT_TRUE(SetText(Object, Edit.pcName, Edit.pcText)) << Edit.pcName;
        ExpectTheWalkedTimeLine(*Nine.p, Edit.pcName);
    }

    // A copy answers for its own data; the original for its edits after.
    SMeleeHeld<gCCombatMoveMelee> Copy;
    *Copy.p = *Odd.p;
    ExpectTheWalkedTimeLine(*Copy.p, "a copy");
    // Edits the original after the copy has answered. If the two shared kept values, one of the
    // next two checks would fail.
    Odd->SetPhaseDurationHit(0.5f);
    ExpectTheWalkedTimeLine(*Odd.p, "the original after the copy");
    ExpectTheWalkedTimeLine(*Copy.p, "the copy after the original's edit");
    *Nine.p = *Odd.p;
    ExpectTheWalkedTimeLine(*Nine.p, "an assignment");
    // Nine already holds a kept time line from the check before, so the change of size has to
    // replace it and not add to it.
    SetMovePhases(*Nine.p, arrLong);
    ExpectTheWalkedTimeLine(*Nine.p, "grown beyond the kept time line");
    // Down from many phases to one: values left over from the long list must not be read.
    SetMovePhases(*Nine.p, {Phase(gECombatPhaseType_Hit, 0, 1)});
    ExpectTheWalkedTimeLine(*Nine.p, "shrunk to one phase");
    // With an empty list both mappings give 0 and both searches -1, as the walk does when its
    // loops don't run.
    SetMovePhases(*Nine.p, {});
    ExpectTheWalkedTimeLine(*Nine.p, "no phases");
}

// The first phase of the first type in a list that has one ahead, found in
// one walk: the same phase, type and times as asking GetNextPhase for each
// type in turn, for a later phase of an earlier type, a type that comes
// twice, a phase already over and none at all.
TEST(CombatMoveMelee, TheNextPhaseOfAListIsTheFirstTypesNextPhase)
{
    SMeleeHeld<gCCombatMoveMelee>      Move;
    bTObjArray<gCCombatMoveMeleePhase> arrPhases;
    arrPhases.Add(Phase(gECombatPhaseType_CounterParade, 0));
    arrPhases.Add(Phase(gECombatPhaseType_Strafe, 5));
    arrPhases.Add(Phase(gECombatPhaseType_Parade, 10));
    arrPhases.Add(Phase(gECombatPhaseType_CounterParade, 15));
    arrPhases.Add(Phase(gECombatPhaseType_Recover, 20));
    Move->SetPhases(arrPhases);
    Move->SetMoveDuration(30.0f / 25.0f);
    // Stretches Strafe from 0.2 to 0.5 s, which puts the phases in move time at 0, 0.2, 0.7, 0.9
    // and 1.1 s, with the end at 1.5 s.
    Move->SetPhaseDurationStrafe(0.5f);

    using P                                    = gECombatPhaseType;
    // The order within a list is a priority. The empty list and the one whose types don't occur in
    // the move must both give no phase.
    std::vector<std::vector<P>> const arrLists = {
        {gECombatPhaseType_Parade, gECombatPhaseType_Strafe, gECombatPhaseType_CounterParade},
        {gECombatPhaseType_CounterParade, gECombatPhaseType_Parade},
        {gECombatPhaseType_Strafe, gECombatPhaseType_CounterParade},
        {gECombatPhaseType_Hit, gECombatPhaseType_CounterAttack},
        {gECombatPhaseType_Hit, gECombatPhaseType_Recover, gECombatPhaseType_Parade},
        {}};
    for (std::vector<P> const & arrTypes : arrLists)
        for (TSF32 const fTime : {0.0f, 0.1f, 0.5f, 0.9f, 1.0f, 2.0f})
        {
            TSF32 fBegin = 9.0f, fEnd = 9.0f;
            TSI32 iType  = -1;
            TSI32 iPhase = -1;
            // The slow way as reference: ask for each type in turn and stop at the first that has
            // a phase ahead. A lower place in the list beats an earlier begin.
            for (size_t t = 0; t < arrTypes.size() && iPhase < 0; ++t)
                if ((iPhase = Move->GetNextPhase(arrTypes[t], fBegin, fEnd, fTime)) >= 0)
                    iType = static_cast<TSI32>(t);
            TSF32 fListBegin = 9.0f, fListEnd = 9.0f;
            // Starts at a value no list can give, so the comparison with -1 shows that the
            // function writes the type even when it finds nothing.
            TSI32 iListType = 7;
            EXPECT_EQ(Move->GetNextPhaseOf(arrTypes.data(), static_cast<TSI32>(arrTypes.size()), iListType, fListBegin,
                                           fListEnd, fTime),
                      iPhase)
                << arrTypes.size() << " types at " << fTime;
            EXPECT_EQ(iListType, iType) << fTime;
            EXPECT_EQ(fListBegin, fBegin) << fTime;
            EXPECT_EQ(fListEnd, fEnd) << fTime;
        }
    // The parade list of the fight AI: the parade, the later phase, wins.
    P const arrDefences[] = {gECombatPhaseType_Parade, gECombatPhaseType_Strafe, gECombatPhaseType_CounterParade};
    TSF32   fBegin = 0.0f, fEnd = 0.0f;
    TSI32   iType = -1;
    // At time 0 the counter parade in phase 0 is already running, but Parade stands first in the
    // list, and its phase 2 still lies ahead. The type comes back as a place in the list, here 0,
    // not as a phase type.
    EXPECT_EQ(Move->GetNextPhaseOf(arrDefences, 3, iType, fBegin, fEnd, 0.0f), 2);
    EXPECT_EQ(iType, 0);
}

TEST(CombatMoveMelee, MovementDistanceDirectionAndPhaseSectors)
{
    SMeleeHeld<gCCombatMoveMelee> Move;
    Move->SetMovementDistance(100.0f);
    Move->SetMovementBegin(0.2f);
    Move->SetMovementEnd(0.6f);
    struct SSpan
    {
        TSF32 fFrom;
        TSF32 fTo;
        TSF32 fDistance;
    };
    // The 100 units are spread evenly over 0.2 to 0.6 s, and the part that overlaps the span
    // counts: 0.0 to 0.4 overlaps by 0.2 s, half of the stretch, and gives 50. A span that starts
    // at the end or runs backwards gives 0.
    for (SSpan const & Case : {SSpan{0.0f, 0.4f, 50.0f}, SSpan{0.0f, 1.0f, 100.0f}, SSpan{0.3f, 0.4f, 25.0f},
                               SSpan{0.6f, 0.9f, 0.0f}, SSpan{0.4f, 0.3f, 0.0f}})
    {
        EXPECT_NEAR(Move->GetMovementDistance(Case.fFrom, Case.fTo), Case.fDistance, 1e-3f)
            << Case.fFrom << ".." << Case.fTo;
    }
    Move->SetMovementEnd(0.2f);
    EXPECT_EQ(Move->GetMovementDistance(0.0f, 1.0f), 0.0f) << "begin = end moves nothing (no division by 0)";

    bCVector const vecFacing(0.0f, 0.0f, 1.0f);
    // Compared exactly, so a direction of 0 mustn't pass through a rotation that could alter the
    // last bits.
    EXPECT_EQ(Move->CalcMoveDir(vecFacing), vecFacing) << "0 leaves the facing as it is";
    Move->SetMovementDirection(g_fPI / 2.0f);
    bCVector const vecTurned = Move->CalcMoveDir(vecFacing);
    // A positive angle turns from +z towards -x. The expressions with -sin for x and cos for z
    // further down follow from this.
    EXPECT_NEAR(vecTurned.GetX(), -1.0f, g_fNear);
    EXPECT_NEAR(vecTurned.GetY(), 0.0f, g_fNear);
    EXPECT_NEAR(vecTurned.GetZ(), 0.0f, g_fNear);
    // The cast picks the overload, since a bare nullptr wouldn't say which one is meant. Without a
    // combat system the answer is straight ahead along z.
    EXPECT_EQ(Move->CalcMoveDir(static_cast<gCCombatSystem_PS *>(nullptr)), bCVector(0.0f, 0.0f, 1.0f));

    // A sector from -30 to 90 degrees: centre 30, half width 60.
    gCCombatMoveMeleePhase Sector;
    Sector.SetMinAngle(-30.0f * g_fDegToRad);
    Sector.SetMaxAngle(90.0f * g_fDegToRad);
    bCVector vecCentre;
    // The centre is the facing turned by the mean of the two angles, (-30 + 90) / 2 = 30 degrees.
    Sector.GetPhaseDirection(vecFacing, vecCentre);
    TSF32 const fCentre = 30.0f * g_fDegToRad;
    EXPECT_NEAR(vecCentre.GetX(), -std::sin(fCentre), g_fNear);
    EXPECT_NEAR(vecCentre.GetZ(), std::cos(fCentre), g_fNear);
    // Builds a direction at an angle from the facing along z, with a height of 0.7 that the sector
    // test has to leave out.
    auto const DirectionAt = [&](TSF32 a_fDegrees)
    {
        return Move->CalcMoveDir(vecFacing) * 0.0f +
               bCVector(-std::sin(a_fDegrees * g_fDegToRad), 0.7f, std::cos(a_fDegrees * g_fDegToRad));
    };
    struct SAngle
    {
        TSF32 fDegrees;
        bool  bInside;
    };
    // What counts is the distance from the centre at 30 degrees: -29 and 89 are both 59 away and
    // inside, -35 and 95 are 65 away and outside.
    for (SAngle const & Case : {SAngle{0.0f, true}, SAngle{-29.0f, true}, SAngle{89.0f, true}, SAngle{-35.0f, false},
                                SAngle{95.0f, false}, SAngle{180.0f, false}})
    {
        EXPECT_EQ(Sector.IsDirectionInPhase(vecFacing, DirectionAt(Case.fDegrees)) != 0, Case.bInside) << Case.fDegrees;
    }
    // A zero facing stays zero (no NaN from the normalisation).
    bCVector vecZero;
    Sector.GetPhaseDirection(bCVector(0.0f), vecZero);
    EXPECT_EQ(vecZero, bCVector(0.0f));

    // The centre follows the angles as they change, and comes back the same
    // for the angles it had; a copy turns by its own angles.
    Sector.SetMinAngle(-90.0f * g_fDegToRad);
    Sector.SetMaxAngle(-30.0f * g_fDegToRad);
    bCVector vecMoved;
    Sector.GetPhaseDirection(vecFacing, vecMoved);
    // The centre is now at -60 degrees, so x is -sin(-60°), which is positive: the sector has
    // moved to the other side.
    EXPECT_NEAR(vecMoved.GetX(), std::sin(60.0f * g_fDegToRad), g_fNear);
    EXPECT_NEAR(vecMoved.GetZ(), std::cos(60.0f * g_fDegToRad), g_fNear);
    // 0 degrees was inside the old sector. Now it is 60 from the centre with a half width of 30,
    // so an outdated centre or width would show here.
    EXPECT_FALSE(Sector.IsDirectionInPhase(vecFacing, DirectionAt(0.0f)));
    gCCombatMoveMeleePhase Copy(Sector);
    Copy.SetMinAngle(0.0f);
    Copy.SetMaxAngle(0.0f);
    bCVector vecAhead;
    Copy.GetPhaseDirection(vecFacing, vecAhead);
    // Equal angles of 0 give a centre that is exactly the facing; the centre kept by the source of
    // the copy must not carry over.
    EXPECT_EQ(vecAhead, vecFacing);
    Sector.SetMinAngle(-30.0f * g_fDegToRad);
    Sector.SetMaxAngle(90.0f * g_fDegToRad);
    bCVector vecAgain;
    Sector.GetPhaseDirection(vecFacing, vecAgain);
    // An exact comparison: going back to the old angles has to give the same bits as the first
    // time.
    EXPECT_EQ(vecAgain, vecCentre);

    // A move whose movement stretch is empty (end at or before begin) moves
    // nothing between any two times, endless and undefined ones too.
    TSF32 const fEndless   = std::numeric_limits<TSF32>::infinity();
    TSF32 const fUndefined = std::numeric_limits<TSF32>::quiet_NaN();
    for (TSF32 const fEnd : {0.2f, 0.1f})
    {
        Move->SetMovementBegin(0.2f);
        Move->SetMovementEnd(fEnd);
        EXPECT_TRUE(Move->HasNoMovementStretch());
        // With infinite or undefined times a calculation could give NaN, so the answer for an
        // empty stretch mustn't depend on them.
        for (TSF32 const fFrom : {-fEndless, -1.0f, 0.0f, 0.15f, 0.3f, fEndless, fUndefined})
            for (TSF32 const fTo : {-fEndless, 0.0f, 0.25f, 1.0f, fEndless, fUndefined})
                EXPECT_EQ(Move->GetMovementDistance(fFrom, fTo), 0.0f) << fEnd << ": " << fFrom << ".." << fTo;
    }
    Move->SetMovementEnd(0.3f);
    EXPECT_FALSE(Move->HasNoMovementStretch());
    // Every comparison with NaN is false, so the end can't be shown to lie at or before the begin,
    // and the shortcut for empty stretches isn't taken.
    Move->SetMovementEnd(fUndefined);
    EXPECT_FALSE(Move->HasNoMovementStretch()) << "an undefined end is no empty stretch";
}

// The sector test answers as the arc cosine of the clamped dot product
// against half the width, also for directions a hair inside or outside the
// edge, for widths near zero and near a full turn, and for widths with no
// edge (negative, beyond a turn, NaN); the same phase asked again after its
// angles changed answers for the new ones.
TEST(CombatMoveMelee, ASectorsEdgeAnswersAsTheArcCosineOfTheDirection)
{
    gCCombatMoveMeleePhase Sector;
    bCVector const         vecFacing(0.6f, 0.0f, 0.8f);
    // The plain calculation to compare with. It reads Sector by reference, so it follows the
    // angles set for the case at hand.
    auto const             Expected = [&](bCVector const & a_vecDirection)
    {
        bCVector vecDirection = a_vecDirection;
        // The height is removed before the vector is brought to length 1; the other way round, a
        // steep direction would come out too short.
        vecDirection.SetY(0.0f);
        vecDirection.Normalize();
        bCVector vecCentre;
        Sector.GetPhaseDirection(vecFacing, vecCentre);
        // Rounding can carry the product of two unit vectors just past 1, and acos would give NaN
        // there.
        TSF32 const fDot = std::clamp(vecCentre.GetDotProduct(vecDirection), -1.0f, 1.0f);
        // Covers the widths without an edge by itself: a half width of 4 exceeds every arc cosine,
        // a negative one lies below them all, and NaN makes the comparison false.
        return std::acos(fDot) <= (Sector.GetMaxAngle() - Sector.GetMinAngle()) / 2.0f;
    };
    TSF32 const fNaN = std::numeric_limits<TSF32>::quiet_NaN();
    struct SSector
    {
        TSF32 fCentre;
        TSF32 fHalf;
    };
    // Counts both answers, so that the test can't pass with directions that all lie on one side.
    int iInside  = 0;
    int iOutside = 0;
    for (SSector const & Case :
         {SSector{0.0f, 0.0f}, SSector{0.0f, 1.0e-3f}, SSector{0.4f, 0.3f}, SSector{-0.5f, g_fPI / 4.0f},
          SSector{1.0f, 1.5f}, SSector{0.0f, 2.9f}, SSector{0.2f, 3.0f}, SSector{0.0f, 3.1f}, SSector{0.0f, g_fPI},
          SSector{0.0f, 4.0f}, SSector{0.3f, -0.2f}, SSector{0.0f, fNaN}})
    {
        Sector.SetMinAngle(Case.fCentre - Case.fHalf);
        Sector.SetMaxAngle(Case.fCentre + Case.fHalf);
        // The angle of the facing in the convention used here, x = -sin and z = cos, which is why
        // x is negated.
        TSF32 const fFacing = std::atan2(-vecFacing.GetX(), vecFacing.GetZ());
        for (TSF32 const fStep : {1.0e-6f, 1.0e-5f, 1.0e-4f, 1.0e-3f, 0.05f})
            for (TSF32 const fSide : {-1.0f, 1.0f})
                for (int k = -40; k <= 40; ++k)
                {
                    // Sets the direction k steps from the edge, on the left or the right of the
                    // centre. The five step sizes go from a millionth of a radian, near the limit
                    // of float precision, to 0.05, for 9720 directions in all.
                    TSF32 const fAngle = fFacing + Case.fCentre + fSide * (Case.fHalf + static_cast<TSF32>(k) * fStep);
                    // Length 3 and a height of 0.25, so that the sector test has to flatten and
                    // normalise the direction itself.
                    bCVector const vecDirection(-std::sin(fAngle) * 3.0f, 0.25f, std::cos(fAngle) * 3.0f);
                    bool const     bExpected = Expected(vecDirection);
                    (bExpected ? iInside : iOutside) += 1;
                    EXPECT_EQ(Sector.IsDirectionInPhase(vecFacing, vecDirection) != 0, bExpected)
                        << "centre " << Case.fCentre << " half " << Case.fHalf << " step " << fStep << " x " << k
                        << " side " << fSide;
                }
    }
    // Both answers were asked near every edge.
    EXPECT_GT(iInside, 1000);
    EXPECT_GT(iOutside, 1000);
}

TEST(CombatMoveMelee, StreamsAndCopiesEveryPropertyWithItsPhases)
{
    SMeleeHeld<gCCombatMoveMelee> Source;
    MakeThreePhases(*Source.p);
    Source->SetName(bCString("Human_Attack"));
    Source->SetCombo(bCString("style"));
    Source->SetAnimationFile(bCString("Hero_Attack_01"));
    Source->SetForce(1.5f);
    // The values set here differ from the defaults, so a property that the stream leaves out would
    // be noticed.
    Source->AccessStumbleReaction() = gECombatMove_StumbleHeavy;
    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, Source.p);
    // Writing leaves the position at the end of the stream; reading has to start at the front.
    Stream.Seek(0, bEStreamSeekMode_Begin);
    bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(Stream);
    ASSERT_NE(pObject, nullptr);
    ASSERT_TRUE(pObject->IsKindOf(&gCCombatMoveMelee::GetThisType()));
    auto * pRead = static_cast<gCCombatMoveMelee *>(pObject);
    EXPECT_FALSE(Stream.IsFailed());
    ASSERT_EQ(pRead->GetPhases().GetCount(), 3);
    // Compares the whole phase, with its angles and effect, not just the count.
    EXPECT_TRUE(pRead->GetPhases()[1] == Source->GetPhases()[1]);
    EXPECT_EQ(pRead->GetCombo(), bCString("style"));
    EXPECT_EQ(pRead->GetForce(), 1.5f);
    EXPECT_EQ(pRead->GetStumbleReaction().GetValue(), gECombatMove_StumbleHeavy);
    // The time line isn't a property and so has to be worked out again from the phases that were
    // read: 0.2 s for the hit phase.
    EXPECT_NEAR(pRead->GetPhaseDuration(1), 0.2f, g_fNear);
    // The object that was read belongs to the caller. It isn't in a holder, so it is released by
    // hand.
    pRead->ReleaseReference();

    SMeleeHeld<gCCombatMoveMelee> Copy;
    *Copy.p = *Source.p;
    EXPECT_EQ(Copy->GetAnimationFile(), bCString("Hero_Attack_01"));
    EXPECT_EQ(Copy->GetPhases().GetCount(), 3);
    EXPECT_NEAR(Copy->GetMoveByAniTime(0.6f), 0.5f, g_fNear);

    // A cut stream fails cleanly, never a crash.
    TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
    // A cut in the middle, one just 3 bytes before the end, where nearly everything has been read,
    // and one after 7 bytes, near the very beginning.
    for (TSU32 u32Cut : {u32Size / 2, u32Size - 3, 7u})
    {
        Stream.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = Stream.GetBuffer(u32Cut);
        ASSERT_NE(pBytes, nullptr);
        bCMemoryStream Cut;
        Cut.Write(pBytes, u32Cut);
        Cut.Seek(0, bEStreamSeekMode_Begin);
        FaultCapture   Capture;
        bCObjectBase * pBroken = bCPropertyObjectTypeBase::ReadObject(Cut);
        // Two outcomes are allowed: no object, or an object with the stream marked as failed. A
        // caller therefore has to check the stream as well as the pointer.
        EXPECT_TRUE(Cut.IsFailed() || !pBroken) << u32Cut;
        if (pBroken)
            pBroken->ReleaseReference();
    }
}

// A stored phase count is checked before anything is allocated: beyond the
// bytes left, or beyond 65,536 even when the bytes would be there, the
// list's read fails with a fault report naming it.
TEST(CombatMoveMelee, AStoredPhaseCountBeyondItsBytesOrTheCapFailsTheRead)
{
    SMeleeHeld<gCCombatMoveMelee> Source;
    MakeThreePhases(*Source.p);
    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, Source.p);
    TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
    Stream.Seek(0, bEStreamSeekMode_Begin);
    TSU8 const * pBytes = Stream.GetBuffer(u32Size);
    ASSERT_NE(pBytes, nullptr);
    std::vector<TSU8> const arrBytes(pBytes, pBytes + u32Size);
    // The list's frame: version 1, then the count 3.
    std::vector<size_t> arrFrames;
    // Looks for the byte 1 followed by 3 as a 32-bit number with its lowest byte first, and notes
    // where the number starts. The limit i + 5 keeps the five reads inside the data.
    for (size_t i = 0; i + 5 <= arrBytes.size(); ++i)
        if (arrBytes[i] == 1 && arrBytes[i + 1] == 3 && arrBytes[i + 2] == 0 && arrBytes[i + 3] == 0 &&
            arrBytes[i + 4] == 0)
            arrFrames.push_back(i + 1);
    // With a second match the patch below could change some other value. If this fails after a
    // change to the stored properties, the search needs a longer pattern.
    ASSERT_EQ(arrFrames.size(), 1u) << "one phase list in the stored move";
    struct SCase
    {
        char const * pcWhat;
        TSU32        u32Count;
        size_t       uPadding;
        bool         bReported;
    };
    // The first case writes back the same 3 and shows that patching as such does no harm. 65537 is
    // one above the cap, and the 70000 extra bytes make sure that the bytes left aren't the reason
    // for the refusal. The last one would be negative as a signed number.
    for (SCase const & Case :
         {SCase{"the stored count", 3, 0, false}, SCase{"more than the bytes left", 1000000, 0, true},
          SCase{"above the cap, the bytes there", 65537, 70000, true}, SCase{"the top bit set", 0x80000003u, 0, true}})
    {
        std::vector<TSU8> arrPatched = arrBytes;
        // Writes the count back byte by byte, lowest first, so it doesn't depend on the byte order
        // of the machine.
        for (int i = 0; i < 4; ++i)
            arrPatched[arrFrames[0] + i] = static_cast<TSU8>(Case.u32Count >> (8 * i));
        arrPatched.resize(arrPatched.size() + Case.uPadding, 0);
        bCMemoryStream Patched;
        Patched.Write(arrPatched.data(), static_cast<TSU32>(arrPatched.size()));
        Patched.Seek(0, bEStreamSeekMode_Begin);
        FaultCapture   Capture;
        bCObjectBase * pRead = bCPropertyObjectTypeBase::ReadObject(Patched);
        if (!Case.bReported)
        {
            ASSERT_NE(pRead, nullptr) << Case.pcWhat;
            EXPECT_FALSE(Patched.IsFailed());
            EXPECT_EQ(static_cast<gCCombatMoveMelee *>(pRead)->GetPhases().GetCount(), 3);
        }
        else
        {
            // The property's own frame keeps the failure to the list: the
            // move reads on without phases (and so never starts).
            EXPECT_TRUE(Capture.Reported("stored phase list")) << Case.pcWhat;
            ASSERT_NE(pRead, nullptr) << Case.pcWhat;
            EXPECT_EQ(static_cast<gCCombatMoveMelee *>(pRead)->GetPhases().GetCount(), 0) << Case.pcWhat;
            // A move without phases refuses to start and gives null. It does so with null
            // arguments too.
            EXPECT_EQ(static_cast<gCCombatMoveMelee *>(pRead)->Start(nullptr, nullptr, nullptr), nullptr);
        }
        if (pRead)
            pRead->ReleaseReference();
    }
}

namespace
{
    // The using declaration opens the angle test for a direct call, so the cone can be tested
    // without characters or a running fight.
    class CParadeProbe : public gCCombatMoveParade
    {
    public:
        using gCCombatMoveParade::IsInParadeAngle;
    };
} // namespace

TEST(CombatMoveParade, ThePropertyTableTheDefaultsAndTheParadeCone)
{
    g_ExpectProperties(gCCombatMoveParade::GetThisType(),
                       {{"BlendInAnimationFile", "Move", "The animation file to blend into the parade"},
                        {"BlendAniDuration", "Move", "The duration of the animation"},
                        {"BlendInTime", "Move", "The time to blend the move in"},
                        {"BlendOutTime", "Move", "The duration needed for drawing it"},
                        {"HoldDuration", "Move", "The duration between draw and undraw"},
                        {"ParadeAngle", "Move", "The parade angle"},
                        {"PlayerHoldScript", "Move", "The script call to verify if the parade should be hold or not"},
                        {"WeaponSide", "Move", "The weapon side to hit or parade with"},
                        {"EffectOffset", "Move", "The offset to start the parade effect at"},
                        {"OverlayBlend", "Move", "The animation is played as overlay"}});
    EXPECT_TRUE(gCCombatMoveParade::GetThisType().IsKindOf(&gCCombatMove::GetThisType()));
    SMeleeHeld<gCCombatMoveParade> Parade;
    EXPECT_EQ(Parade->GetBlendInTime(), 0.2f);
    EXPECT_EQ(Parade->GetWeaponSide().GetValue(), gECombatMoveSide_Right);
    EXPECT_EQ(Parade->GetCombatAction(), gECombatAction_Parade);
    EXPECT_EQ(Parade->GetWeapon(nullptr), nullptr);
    EXPECT_TRUE(Parade->GetWeaponMaterial(nullptr).IsEmpty());
    ASSERT_TRUE(SetText(*Parade.p, "BlendAniDuration", "5"));
    // The duration is given in frames, and 5 / 25 makes 0.2 s.
    EXPECT_FLOAT_EQ(Parade->GetBlendAniDuration(), 0.2f);
    ASSERT_TRUE(SetText(*Parade.p, "ParadeAngle", "90"));
    bCXMLParserNode Node;
    ASSERT_TRUE(Parade->Serialize(&Node));
    bCString strAttribute;
    ASSERT_TRUE(Node.GetAttribute(bCString("ParadeAngle"), strAttribute));
    // Stored as a plain number of degrees, without the sign, like the angles of the melee phases.
    EXPECT_STREQ(strAttribute.GetText(), "90");
    bTObjArray<bCString>              arrResources;
    bTObjArray<bCString>              arrNames;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    Parade->GetDependencies(arrResources, arrNames, arrTemplates);
    // An unset motion still takes its place in the list as an empty name, so callers have to
    // expect empty entries.
    EXPECT_EQ(arrResources.GetCount(), 1) << "the blend-in motion, also when empty";
    EXPECT_EQ(arrNames.GetCount(), 0);

    // The cone: the height never matters; a direction without horizontal
    // part is 90 degrees off.
    CParadeProbe   Probe;
    bCVector const vecForward(0.0f, 0.0f, 1.0f);
    struct SCase
    {
        TSF32    fConeDegrees;
        bCVector vecTowards;
        bool     bParried;
    };
    // The angle reaches to both sides of the forward direction, and its edge belongs to the cone:
    // a direction 90 degrees off passes at 90 and fails at 45. At 180 even the direction straight
    // behind passes. A target high above but ahead passes, since it is flattened first, while one
    // straight up counts as 90 off and so fails at 89.
    for (SCase const & Case :
         {SCase{45.0f, bCVector(0.0f, 500.0f, 1.0f), true}, SCase{45.0f, bCVector(1.0f, 0.0f, 0.0f), false},
          SCase{90.0f, bCVector(1.0f, 0.0f, 0.0f), true}, SCase{90.0f, bCVector(0.0f, 0.0f, -1.0f), false},
          SCase{180.0f, bCVector(0.0f, 0.0f, -1.0f), true}, SCase{90.0f, bCVector(0.0f, 3.0f, 0.0f), true},
          SCase{89.0f, bCVector(0.0f, -3.0f, 0.0f), false}})
    {
        Probe.SetParadeAngle(Case.fConeDegrees * g_fDegToRad);
        EXPECT_EQ(Probe.IsInParadeAngle(vecForward, Case.vecTowards) != 0, Case.bParried)
            << Case.fConeDegrees << " " << Case.vecTowards.GetX() << "," << Case.vecTowards.GetY() << ","
            << Case.vecTowards.GetZ();
    }
}

// A species document carrying melee and parade moves reads from its XML
// form, and its compiled form reads back with the phases intact. With
// KALDER_COMBAT_SEED_OUT set the compiled bytes are written there (the
// binary reader's fuzz seed is made this way).
TEST(CombatMoveMelee, ASpeciesDocumentCarriesMeleeAndParadeMoves)
{
    // Frames, degrees and lengths with a unit stand here as a document holds them. The force is
    // left out on purpose, to show that an absent attribute leaves the default.
    char const * const pcDocument =
        "<Document ClassName=\"gCCombatSpecies\" HitSufferRadius=\"50cm\" MeleeDistanceRadius=\"80cm\">"
        "<M_Human_Attack ClassName=\"gCCombatMoveMelee\" Name=\"Human_Attack\" MoveDuration=\"30\" "
        "PhaseDurationHit=\"0.2\" MovementDirection=\"90\" StumbleReaction=\"gECombatMove_StumbleHeavy\">"
        "<Phases><Item><Value ClassName=\"gCCombatMoveMeleePhase\" PhaseType=\"gECombatPhaseType_Raise\" "
        "PhaseBegin=\"0\"/></Item><Item><Value ClassName=\"gCCombatMoveMeleePhase\" "
        "PhaseType=\"gECombatPhaseType_Hit\" PhaseBegin=\"10\" HitPoint=\"15\" MinAngle=\"-30\" MaxAngle=\"90\"/>"
        "</Item><Item><Value ClassName=\"gCCombatMoveMeleePhase\" PhaseType=\"gECombatPhaseType_Recover\" "
        "PhaseBegin=\"20\"/></Item></Phases></M_Human_Attack>"
        "<M_Human_Parade ClassName=\"gCCombatMoveParade\" Name=\"Human_Parade\" ParadeAngle=\"90\" "
        "BlendAniDuration=\"5\"/></Document>";
    bCXMLParser Parser;
    ASSERT_TRUE(Parser.Create(bCXMLParser::EEncoding_UTF8));
    bCXMLParserNode * pRoot = Parser.Parse(bCString(pcDocument));
    ASSERT_NE(pRoot, nullptr);
    auto * pSpecies = static_cast<gCCombatSpecies *>(gCCombatSpecies::CreateObject());
    ASSERT_TRUE(pSpecies->Deserialize(pRoot));
    // The tree is the caller's to delete. It goes before the checks, so the species can't depend
    // on it any longer.
    delete pRoot;
    // The same checks run for both the XML and the compiled form, which shows that nothing got
    // lost between them. A fatal failure inside leaves the lambda alone, and the test goes on
    // after it.
    auto const CheckMoves = [](gCCombatSpecies & a_Species)
    {
        gCCombatMove * pAttack = a_Species.GetMove(bCString("Human_Attack"));
        ASSERT_NE(pAttack, nullptr);
        ASSERT_TRUE(pAttack->IsKindOf(&gCCombatMoveMelee::GetThisType()));
        auto const * pMelee = static_cast<gCCombatMoveMelee const *>(pAttack);
        ASSERT_EQ(pMelee->GetPhases().GetCount(), 3);
        // The fixed duration applies just if the phase also has a length, so the check covers the
        // begins of the hit and Recover phases as well.
        EXPECT_NEAR(pMelee->GetPhaseDuration(1), 0.2f, g_fNear);
        EXPECT_NEAR(pMelee->GetPhases()[1].GetMaxAngle(), g_fPI / 2.0f, g_fNear);
        EXPECT_NEAR(pMelee->GetMovementDirection(), g_fPI / 2.0f, g_fNear);
        EXPECT_EQ(pMelee->GetStumbleReaction().GetValue(), gECombatMove_StumbleHeavy);
        EXPECT_EQ(pMelee->GetForce(), 1.0f) << "not in the document: the default";
        gCCombatMove * pParade = a_Species.GetMove(bCString("Human_Parade"));
        ASSERT_NE(pParade, nullptr);
        ASSERT_TRUE(pParade->IsKindOf(&gCCombatMoveParade::GetThisType()));
        EXPECT_NEAR(static_cast<gCCombatMoveParade *>(pParade)->GetParadeAngle(), g_fPI / 2.0f, g_fNear);
        EXPECT_FLOAT_EQ(static_cast<gCCombatMoveParade *>(pParade)->GetBlendAniDuration(), 0.2f);
    };
    CheckMoves(*pSpecies);

    bCMemoryStream Out;
    // Written through the property accessor, in the binary form that LoadBinary expects.
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(pSpecies)).Write(Out);
    Out.Seek(0, bEStreamSeekMode_Begin);
    gCCombatSpecies * pCompiled = gCCombatSpecies::LoadBinary(Out);
    ASSERT_NE(pCompiled, nullptr);
    CheckMoves(*pCompiled);
    if (char const * pcOut = std::getenv("KALDER_COMBAT_SEED_OUT"))
    {
        TSU32 const u32Size = static_cast<TSU32>(Out.GetSize());
        // Loading has moved the stream's position, so it goes back to the front before the whole
        // buffer is fetched.
        Out.Seek(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = Out.GetBuffer(u32Size);
        if (std::FILE * pFile = std::fopen(pcOut, "wb"))
        {
            std::fwrite(pBytes, 1, u32Size, pFile);
            std::fclose(pFile);
        }
    }
    pCompiled->ReleaseReference();
    pSpecies->ReleaseReference();
}

TEST(CombatMoveMelee, DependenciesListTheFourMotionsFirst)
{
    SMeleeHeld<gCCombatMoveMelee> Move;
    Move->SetAnimationFile(bCString("Hero_Attack"));
    Move->SetFollowAnimationFileP0(bCString("Hero_Follow_P0"));
    Move->SetFollowAnimationFileP2(bCString("Hero_Follow_P2"));
    bTObjArray<bCString>              arrResources;
    bTObjArray<bCString>              arrNames;
    bTObjArray<eCTemplateEntityProxy> arrTemplates;
    // An entry that is already there must stay in front: the function adds to the list and doesn't
    // clear it.
    arrResources.Add(bCString("Before"));
    Move->GetDependencies(arrResources, arrNames, arrTemplates);
    // At least five, since a move may list more after its motions; the test fixes just the order
    // of the first ones.
    ASSERT_GE(arrResources.GetCount(), 5);
    // P1 wasn't set and shows up as an empty name. It keeps its place, so the position tells which
    // motion an entry belongs to.
    char const * const arrExpected[] = {"Before", "Hero_Attack", "Hero_Follow_P0", "", "Hero_Follow_P2"};
    for (TSI32 i = 0; i < 5; ++i)
        EXPECT_STREQ(arrResources[i].GetText(), arrExpected[i]) << i;
    // Without an entity there is no weapon and an empty material; both calls accept null.
    EXPECT_EQ(Move->GetWeapon(nullptr), nullptr);
    EXPECT_TRUE(Move->GetWeaponMaterial(nullptr).IsEmpty());
}
