/*
 * Runs melee moves made of consecutive phases, and answers when their blows fall and whom they
 * would reach. Start makes a run's record and plays the animation; each Update reads the animation
 * time, deals with hit point and phase change, then charge, combo and slow motion, and either goes
 * on or ends with a follow move. A phase can be given a fixed length, so animation time and move
 * time differ; the time line translates between them and is kept until a write is counted. The hit
 * test checks reach, angle, parade and counter in turn and, inside a fight-AI decision, reuses
 * answers stored in that decision.
 */
#include "game/combat/moves/ts_combatmovemelee.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <typeinfo>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/animation2/ts_animation2admin.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/animation2/wrapper/ts_wrapper_emfx3actorinstance.h"
#include "engine/components/environment/ts_strip_ps.h"
#include "engine/components/physics/ts_rigidbodybase_ps.h"
#include "engine/components/resource/ts_motionresource2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_mathtypenames.h"
#include "engine/core/ts_timer.h"
#include "game/combat/moves/ts_combatmoveconverters.h"
#include "game/combat/moves/ts_combatmovemeleekept.h"
#include "game/combat/ts_combataimelee.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatstyle.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/effects/ts_effectmodule.h"
#include "game/effects/ts_effectsystem.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/session/ts_session.h"

namespace
{

    // The same three numbers to the bit (a zero's sign and NaN alike), so
    // that an answer kept for one way stands for the other.
    bool IsSameBits(bCVector const & a_vecA, bCVector const & a_vecB)
    {
        // The components are copied into arrays first, so the comparison covers exactly three
        // numbers and nothing else the vector class may hold. A plain == would differ in two
        // cases: it takes -0 and +0 as equal and a NaN as unequal to itself.
        TSF32 const arrA[3] = {a_vecA.GetX(), a_vecA.GetY(), a_vecA.GetZ()};
        TSF32 const arrB[3] = {a_vecB.GetX(), a_vecB.GetY(), a_vecB.GetZ()};
        return std::memcmp(arrA, arrB, sizeof arrA) == 0;
    }
    template <typename PROPERTY> void AddCombatActionNames(PROPERTY && a_Property)
    {
        // The property is taken by forwarding reference because the registration macro hands over
        // its result as an expression, to which the names are chained.
        a_Property.AddEnumValue("gECombatAction_Attack", gECombatAction_Attack)
            .AddEnumValue("gECombatAction_Parade", gECombatAction_Parade)
            .AddEnumValue("gECombatAction_Stumble", gECombatAction_Stumble);
    }

    template <typename PROPERTY> void AddMeleeParadeTypeNames(PROPERTY && a_Property)
    {
        a_Property.AddEnumValue("gECombatParadeType_None", gECombatParadeType_None)
            .AddEnumValue("gECombatParadeType_Fist", gECombatParadeType_Fist)
            .AddEnumValue("gECombatParadeType_Weapon", gECombatParadeType_Weapon)
            .AddEnumValue("gECombatParadeType_Magic", gECombatParadeType_Magic)
            .AddEnumValue("gECombatParadeType_Ranged", gECombatParadeType_Ranged)
            .AddEnumValue("gECombatParadeType_Monster", gECombatParadeType_Monster)
            .AddEnumValue("gECombatParadeType_Shield", gECombatParadeType_Shield);
    }

    // Degrees in an XML attribute: the number without the sign.
    void WriteDegreeAttribute(bCXMLParserNode * a_pNode, char const * a_pcName, TSF32 a_fRadians)
    {
        if (!a_pNode)
            return;
        bCString strText;
        gCPropertyTypeConverterRadiusEx::ValueToAttributeText(a_fRadians, strText);
        a_pNode->SetAttribute(bCString(a_pcName), strText);
    }

    // The facing turned by an angle about the up axis, flattened.
    bCVector TurnAboutUp(bCVector const & a_vecFacing, TSF32 a_fAngle)
    {
        // A positive angle turns +Z towards -X: facing (0, 0, 1) with 90 degrees gives cosine 0
        // and sine 1, so the result is (-1, 0, 0). The height is dropped and nothing is
        // normalized, so a facing that points partly up comes out shorter than 1.
        TSF32 const fCos = std::cos(a_fAngle);
        TSF32 const fSin = std::sin(a_fAngle);
        return bCVector(a_vecFacing.GetX() * fCos - a_vecFacing.GetZ() * fSin, 0.0f,
                        a_vecFacing.GetX() * fSin + a_vecFacing.GetZ() * fCos);
    }
} // namespace

// --- the phase ----------------------------------------------------------------------------

bool g_ReadMeleePhaseListHeader(bCIStream & a_Stream, TSI32 & a_iCount)
{
    TSU32 u32Stored = 0;
    if (bSContainerStream::ReadCappedHeader(a_Stream, 1, c_u32MeleePhaseListCap, a_iCount, u32Stored))
        return true;
    // A header that was refused with a stored count of 0 is turned down without a report; a
    // message appears only when the stream claims phases that it cannot hold or that exceed the
    // cap. In both cases the caller gets false and has no count to read phases by.
    if (u32Stored != 0)
        g_RKReportDataFault(bCString::GetFormattedString("gCCombatMoveMelee: a stored phase list counts %u phases, "
                                                         "more than its bytes or the limit of %u allow",
                                                         u32Stored, c_u32MeleePhaseListCap),
                            "game/combat/moves/ts_combatmovemelee", __LINE__);
    return false;
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatMoveMeleePhase, bCObjectBase)
{
    // Raise is named first but PowerRaise is the type's default: the
    // default a registration leaves is the last one marked.
    bTPropertyContainer<gECombatPhaseType>::SetDefault(gECombatPhaseType_PowerRaise);
    TS_PROPERTY_MEMBER(gCCombatMoveMeleePhase, m_enuPhaseType, "PhaseType", "", "", bEPropertyType_Default, 0)
        .AddEnumValue("gECombatPhaseType_Raise", gECombatPhaseType_Raise)
        .AddEnumValue("gECombatPhaseType_PowerRaise", gECombatPhaseType_PowerRaise)
        .AddEnumValue("gECombatPhaseType_Hit", gECombatPhaseType_Hit)
        .AddEnumValue("gECombatPhaseType_Recover", gECombatPhaseType_Recover)
        .AddEnumValue("gECombatPhaseType_Hoover", gECombatPhaseType_Hoover)
        .AddEnumValue("gECombatPhaseType_Parade", gECombatPhaseType_Parade)
        .AddEnumValue("gECombatPhaseType_Strafe", gECombatPhaseType_Strafe)
        .AddEnumValue("gECombatPhaseType_CounterParade", gECombatPhaseType_CounterParade)
        .AddEnumValue("gECombatPhaseType_CounterAttack", gECombatPhaseType_CounterAttack);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveMeleePhase, m_fPhaseBegin, gCPropertyTypeConverterAnimationFrames, "PhaseBegin",
                            "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMeleePhase, m_strPhaseEffect, "PhaseEffect", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveMeleePhase, m_fHitPoint, gCPropertyTypeConverterAnimationFrames, "HitPoint", "",
                            "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveMeleePhase, m_fMinAngle, gCPropertyTypeConverterRadiusEx, "MinAngle", "", "",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveMeleePhase, m_fMaxAngle, gCPropertyTypeConverterRadiusEx, "MaxAngle", "", "",
                            bEPropertyType_Default, 0);
}

// Counts writes to anything a kept time line is made from, over all moves together. MakeTimeLine
// stamps its result with the count it started from, so a later write leaves that stamp behind. One
// changed phase thus makes the kept lines of other moves old as well, which costs a rebuild but
// cannot give a wrong answer. Code that changes a phase or a move's timing has to raise it.
TSU32 g_u32MeleeTimeLineWrites = 0;

gCCombatMoveMeleePhase::gCCombatMoveMeleePhase() = default;

// Copies the stored settings only. The remembered turn, centre and cosine values are left out, and
// the copy works them out when it is first asked.
gCCombatMoveMeleePhase::gCCombatMoveMeleePhase(gCCombatMoveMeleePhase const & a_Source)
    : bCObjectBase(a_Source), m_enuPhaseType(a_Source.m_enuPhaseType), m_fPhaseBegin(a_Source.m_fPhaseBegin),
      m_strPhaseEffect(a_Source.m_strPhaseEffect), m_fHitPoint(a_Source.m_fHitPoint), m_fMinAngle(a_Source.m_fMinAngle),
      m_fMaxAngle(a_Source.m_fMaxAngle)
{
}

// The remembered direction values of the target stay as they are although its angles may change.
// That is correct because each is looked up by the bits of the angle it was made from, so new
// angles simply fail to match.
gCCombatMoveMeleePhase & gCCombatMoveMeleePhase::operator=(gCCombatMoveMeleePhase const & a_Source)
{
    if (this == &a_Source)
        return *this;
    bCObjectBase::operator=(a_Source);
    m_enuPhaseType   = a_Source.m_enuPhaseType;
    m_fPhaseBegin    = a_Source.m_fPhaseBegin;
    m_strPhaseEffect = a_Source.m_strPhaseEffect;
    m_fHitPoint      = a_Source.m_fHitPoint;
    m_fMinAngle      = a_Source.m_fMinAngle;
    m_fMaxAngle      = a_Source.m_fMaxAngle;
    ++g_u32MeleeTimeLineWrites;
    return *this;
}

gCCombatMoveMeleePhase::~gCCombatMoveMeleePhase() = default;

// Compares the settings and ignores the remembered values, so two phases are equal no matter what
// they were asked before. The floats follow the usual rules: a NaN in one of them makes a phase
// unequal even to itself.
bool gCCombatMoveMeleePhase::operator==(gCCombatMoveMeleePhase const & a_Other) const
{
    return m_enuPhaseType == a_Other.m_enuPhaseType && m_fPhaseBegin == a_Other.m_fPhaseBegin &&
           m_strPhaseEffect == a_Other.m_strPhaseEffect && m_fHitPoint == a_Other.m_fHitPoint &&
           m_fMinAngle == a_Other.m_fMinAngle && m_fMaxAngle == a_Other.m_fMaxAngle;
}

bEResult gCCombatMoveMeleePhase::PostInitializeProperties()
{
    bCObjectBase::PostInitializeProperties();
    // The default sector is 45 degrees to each side of the facing, 90 degrees in all. Type, begin,
    // effect and hit point are left as they are.
    m_fMinAngle = -g_fPI / 4.0f;
    m_fMaxAngle = g_fPI / 4.0f;
    ++g_u32MeleeTimeLineWrites;
    return bEResult_Ok;
}

// A property can change by notification, by a copy from another object, by the patchable copy or
// by assignment. Each of these routes raises the counter, since missing one would leave a move
// answering from a time line of the old values.
TSBool gCCombatMoveMeleePhase::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    ++g_u32MeleeTimeLineWrites;
    return bCObjectBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

TSBool gCCombatMoveMeleePhase::OnCopyFrom(bCObjectBase const & a_Source)
{
    ++g_u32MeleeTimeLineWrites;
    return bCObjectBase::OnCopyFrom(a_Source);
}

TSBool gCCombatMoveMeleePhase::OnCopyPatchableOnly(bCObjectBase const & a_Source)
{
    ++g_u32MeleeTimeLineWrites;
    return bCObjectBase::OnCopyPatchableOnly(a_Source);
}

TSBool gCCombatMoveMeleePhase::OnSerialize(bCXMLParserNode * a_pNode)
{
    // Both angles are put on the node before the base writes its part. With a null node these two
    // calls do nothing, and the base is still asked.
    WriteDegreeAttribute(a_pNode, "MinAngle", m_fMinAngle);
    WriteDegreeAttribute(a_pNode, "MaxAngle", m_fMaxAngle);
    return bCObjectBase::OnSerialize(a_pNode);
}

// Gives the middle of the sector as a flat unit vector: angles of 0 and 90 degrees give the facing
// turned by 45, and equal angles to both sides give the facing itself. Two things are remembered:
// cosine and sine for the angle, and the finished vector for angle and facing together. Although
// the method is const, it writes these into the phase.
void gCCombatMoveMeleePhase::GetPhaseDirection(bCVector const & a_vecFacing, bCVector & a_vecResult) const
{
    // As TurnAboutUp, with the centre's cosine and sine kept.
    TSF32 const fAngle = (m_fMinAngle + m_fMaxAngle) / 2.0f;
    TSU32       u32Bits;
    std::memcpy(&u32Bits, &fAngle, sizeof u32Bits);
    // The angle is compared by its bits, so a NaN matches itself and is not worked out again on
    // every call.
    if (u32Bits != m_u32TurnBits)
    {
        m_u32TurnBits = u32Bits;
        m_fTurnCos    = std::cos(fAngle);
        m_fTurnSin    = std::sin(fAngle);
    }
    if (m_bCentreKnown && m_u32CentreBits == u32Bits && IsSameBits(m_vecCentreFacing, a_vecFacing))
    {
        a_vecResult = m_vecCentre;
        return;
    }
    // The facing is copied because a caller may pass the same vector for facing and result. The
    // result is written first and the facing is remembered after it, so without the copy the
    // result would be stored as the facing.
    bCVector const vecFacing = a_vecFacing;
    a_vecResult              = bCVector(vecFacing.GetX() * m_fTurnCos - vecFacing.GetZ() * m_fTurnSin, 0.0f,
                                        vecFacing.GetX() * m_fTurnSin + vecFacing.GetZ() * m_fTurnCos);
    a_vecResult.Normalize();
    m_bCentreKnown    = true;
    m_u32CentreBits   = u32Bits;
    m_vecCentreFacing = vecFacing;
    m_vecCentre       = a_vecResult;
}

void gCCombatMoveMeleePhase::GetFlatDirection(bCVector const & a_vecDirection, bCVector & a_vecFlat)
{
    a_vecFlat = a_vecDirection;
    a_vecFlat.SetY(0.0f);
    a_vecFlat.Normalize();
}

// For a direction of any length or slope. A caller that already holds the flattened unit vector
// uses IsFlatDirectionInPhase directly and saves the normalization.
TSBool gCCombatMoveMeleePhase::IsDirectionInPhase(bCVector const & a_vecFacing, bCVector const & a_vecDirection) const
{
    bCVector vecDirection;
    GetFlatDirection(a_vecDirection, vecDirection);
    return IsFlatDirectionInPhase(a_vecFacing, vecDirection);
}

// Measures the angle between the sector's centre and the direction against half the sector's
// width. With -45 and 45 degrees the half is 45, whose cosine is about 0.707: a direction 30
// degrees off has a dot product of 0.866 and is inside, one 60 degrees off has 0.5 and is outside.
// The direction must be flat and of length 1, or the dot product is no cosine.
TSBool gCCombatMoveMeleePhase::IsFlatDirectionInPhase(bCVector const & a_vecFacing, bCVector const & a_vecFlat) const
{
    bCVector const & vecDirection = a_vecFlat;
    bCVector         vecCentre;
    GetPhaseDirection(a_vecFacing, vecCentre);
    // Rounding can push the dot product of two unit vectors slightly past 1, where the arc cosine
    // would be a NaN and a direction right in the centre would be refused.
    TSF32 const fDot  = std::clamp(vecCentre.GetDotProduct(vecDirection), -1.0f, 1.0f);
    TSF32 const fHalf = (m_fMaxAngle - m_fMinAngle) / 2.0f;
    // acos(dot) <= half is dot >= cos(half) while the half lies where the
    // cosine falls ([0, 3] here). A dot that clears the cosine by far more
    // than the two functions' rounding (a ten-thousandth; an angle moves at
    // least as much as its cosine) answers without the arc cosine; one near
    // the edge, a half outside that range and a NaN take it, so the answer
    // is the arc cosine's in every case.
    if (fHalf >= 0.0f && fHalf <= 3.0f)
    {
        TSU32 u32Bits;
        std::memcpy(&u32Bits, &fHalf, sizeof u32Bits);
        // The cosine of the half is kept by the half's bits like the turn above, so repeated tests
        // of one phase need no trigonometry unless the dot product lies near the edge.
        if (u32Bits != m_u32HalfBits)
        {
            m_u32HalfBits = u32Bits;
            m_fHalfCos    = std::cos(fHalf);
        }
        constexpr TSF32 fMargin = 1.0e-4f;
        if (fDot >= m_fHalfCos + fMargin)
            return TSTrue;
        if (fDot <= m_fHalfCos - fMargin)
            return TSFalse;
    }
    // Angles in the wrong order give a negative half; the arc cosine is never below 0, so no
    // direction is inside then. A half of more than 180 degrees accepts every direction. A NaN
    // makes the comparison false, so the answer is outside.
    return std::acos(fDot) <= fHalf;
}

// --- the move -----------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatMoveMelee, gCCombatMove)
{
    typedef bCPropertyTypeConverterAnimationMotionResource bCMotion;
    typedef gCPropertyTypeConverterAnimationFrames         bCFrames;
    typedef gCPropertyTypeConverterRadiusEx                bCDegrees;
    bTPropertyContainer<gECombatAction>::SetDefault(gECombatAction_Attack);
    bTPropertyContainer<gECombatHitDirection>::SetDefault(gECombatHitDirection_Fore);
    bTPropertyContainer<gECombatComboParade>::SetDefault(gECombatComboParade_None);
    bTPropertyContainer<gECombatMoveSide>::SetDefault(gECombatMoveSide_Right);
    bTPropertyContainer<gEAlignToTarget>::SetDefault(gEAlignToTarget_None);
    bTPropertyContainer<gECombatAttackStumble>::SetDefault(gECombatAttackStumble_ParadeType);
    // The reaction properties name Stumble and then ParadeStumble as the
    // type's default; one default is held per type, the last marked.
    bTPropertyContainer<gECombatMove>::SetDefault(gECombatMove_ParadeStumble);

    AddCombatActionNames(TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_enuAction, "Action", "Move",
                                            "The action for this move", bEPropertyType_Default, 0));
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_bOverwriteAttackType, "OverwriteAttackType", "Move",
                       "Determines whether the parade type of the style would overwritten by the move's one",
                       bEPropertyType_Default, 0);
    AddMeleeParadeTypeNames(TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_enuAttackType, "AttackType", "Move",
                                               "The overwrite attack type of this move", bEPropertyType_Default, 0));
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveMelee, m_strAnimationFile, bCMotion, "AnimationFile", "Animation",
                            "The animation file of this movemelee", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveMelee, m_strFollowAnimationFileP0, bCMotion, "FollowAnimationFileP0",
                            "Animation", "The animation file played after the move", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveMelee, m_strFollowAnimationFileP1, bCMotion, "FollowAnimationFileP1",
                            "Animation", "The animation file played after the move", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveMelee, m_strFollowAnimationFileP2, bCMotion, "FollowAnimationFileP2",
                            "Animation", "The animation file played after the move", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_enuHitDirection, "HitDirection", "Move",
                       "The direction where the hit goes to", bEPropertyType_Default, 0)
        .AddEnumValue("gECombatHitDirection_Fore", gECombatHitDirection_Fore)
        .AddEnumValue("gECombatHitDirection_Left", gECombatHitDirection_Left)
        .AddEnumValue("gECombatHitDirection_Right", gECombatHitDirection_Right);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveMelee, m_fMovementDistance, bCPropertyTypeConverterUnit, "MovementDistance",
                            "Move", "The distance to move forward", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveMelee, m_fMovementBegin, bCFrames, "MovementBegin", "Move",
                            "The animation time where the movemeleement begins", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveMelee, m_fMovementEnd, bCFrames, "MovementEnd", "Move",
                            "The animation time where the movemeleement ends", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_strFollowMoveP0, "FollowMoveP0", "Combo",
                       "The follow move of this move automaticly played if this move reached the end.",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_strFollowMoveP1, "FollowMoveP1", "Combo",
                       "The follow move of this move automaticly played if this move reached the end.",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_strFollowMoveP2, "FollowMoveP2", "Combo",
                       "The follow move of this move automaticly played if this move reached the end.",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_strCombo, "Combo", "Combo", "The combo atack move of this move",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_strComboSec, "ComboSec", "Combo", "The combo atack move of this move",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_strComboPower, "ComboPower", "Combo",
                       "The combo power atack move of this move", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_strComboLeft, "ComboLeft", "Combo",
                       "The combo left atack move of this move", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_strComboRight, "ComboRight", "Combo", "The combo right move of this move",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_enuComboParade, "ComboParade", "Combo",
                       "The parade combo move of this move", bEPropertyType_Default, 0)
        .AddEnumValue("gECombatComboParade_None", gECombatComboParade_None)
        .AddEnumValue("gECombatComboParade_Parade", gECombatComboParade_Parade)
        .AddEnumValue("gECombatComboParade_Parade1", gECombatComboParade_Parade1);
    // Combo begin and end are registered without the frame converter, unlike the movement window
    // and the move's duration. The combo checks and Update compare them with the run's m_fTime,
    // which is move time and not the animation's play time.
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_fComboBegin, "ComboBegin", "Combo",
                       "The animation time where the combo frame begins", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_fComboEnd, "ComboEnd", "Combo",
                       "The animation time where the combo frame ends", bEPropertyType_Default, 0);
    // The order in the list is the order in time: a phase lasts until the begin of the next entry,
    // and Update walks forward through the indices. Nothing in these methods sorts the list, so
    // entries out of order give stretches of negative length.
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_arrPhases, "Phases", "Move", "The phases of this move",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_enuWeaponSide, "WeaponSide", "Move",
                       "The weapon side to hit or parade with", bEPropertyType_Default, 0)
        .AddEnumValue("gECombatMoveSide_Left", gECombatMoveSide_Left)
        .AddEnumValue("gECombatMoveSide_Right", gECombatMoveSide_Right);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_fForce, "Force", "Move",
                       "The force of the move for determines the stumble reaction for attacks and the parade stumble "
                       "reactions for parades",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveMelee, m_fMoveDuration, bCFrames, "MoveDuration", "Move",
                            "The duration of this move. This is the abs. time where the move is finished but "
                            "animation will play until it's end",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_fBlendInTime, "BlendInTime", "Move", "The time to blend the move in",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_enuAlignToTarget, "AlignToTarget", "Move",
                       "Determines if the move should align into the target direction at the begin of the move.",
                       bEPropertyType_Default, 0)
        .AddEnumValue("gEAlignToTarget_None", gEAlignToTarget_None)
        .AddEnumValue("gEAlignToTarget_TargetDir", gEAlignToTarget_TargetDir)
        .AddEnumValue("gEAlignToTarget_Target", gEAlignToTarget_Target)
        .AddEnumValue("gEAlignToTarget_Free", gEAlignToTarget_Free);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_fHitDistanceOffset, "HitDistanceOffset", "Move",
                       "A offset added to the hit distance of the given style", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_enuStumbleReaction, "StumbleReaction", "Move",
                       "The stumble reaction for this move", bEPropertyType_Default, 0)
        .AddEnumValue("gECombatMove_Stumble", gECombatMove_Stumble)
        .AddEnumValue("gECombatMove_StumbleLight", gECombatMove_StumbleLight)
        .AddEnumValue("gECombatMove_StumbleHeavy", gECombatMove_StumbleHeavy)
        .AddEnumValue("gECombatMove_StumbleBack", gECombatMove_StumbleBack)
        .AddEnumValue("gECombatMove_StumbleDown", gECombatMove_StumbleDown)
        .AddEnumValue("gECombatMove_ParadeStumble", gECombatMove_ParadeStumble)
        .AddEnumValue("gECombatMove_ParadeStumbleHeavy", gECombatMove_ParadeStumbleHeavy);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_enuParadeReaction, "ParadeReaction", "Move",
                       "The parade reaction for this move", bEPropertyType_Default, 0)
        .AddEnumValue("gECombatMove_None", gECombatMove_None)
        .AddEnumValue("gECombatMove_ParadeStumble", gECombatMove_ParadeStumble)
        .AddEnumValue("gECombatMove_ParadeStumbleHeavy", gECombatMove_ParadeStumbleHeavy)
        .AddEnumValue("gECombatMove_AttackStumble", gECombatMove_AttackStumble)
        .AddEnumValue("gECombatMove_AttackStumbleLeft", gECombatMove_AttackStumbleLeft)
        .AddEnumValue("gECombatMove_AttackStumbleRight", gECombatMove_AttackStumbleRight);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_fHitEffectOffset, "HitEffectOffset", "Move",
                       "The offset to start the parade effect at", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_bIsInteruptable, "IsInteruptable", "Move",
                       "Determines whether this move is interuptable", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_fInteruptableBegin, "InteruptableBegin", "Move",
                       "The begin of the interuptability of this move", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveMelee, m_fMovementDirection, bCDegrees, "MovementDirection", "Move",
                            "The rotation of the movement from -180 to 180 degree", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_fHitSlomoDuration, "HitSlomoDuration", "Move",
                       "The duration of slomotion if the play hit's the enemy", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_fSlomoBegin, "SlomoBegin", "Move", "The begin of the slow motion phase",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_fSlomoEnd, "SlomoEnd", "Move", "The end of the slow motion phase",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_fSlomoTimeScale, "SlomoTimeScale", "Move", "The slow motion time scale",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_strSpecialEffect, "SpecialEffect", "Move", "The special effect to start",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_fSpecialEffectBegin, "SpecialEffectBegin", "Move",
                       "The time where the special effect should be started", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_enuAttackStumbleType, "AttackStumbleType", "Move",
                       "The attack stumble type of this move", bEPropertyType_Default, 0)
        .AddEnumValue("gECombatAttackStumble_None", gECombatAttackStumble_None)
        .AddEnumValue("gECombatAttackStumble_ParadeType", gECombatAttackStumble_ParadeType);
    TS_PROPERTY_MEMBER_CONV(gCCombatMoveMelee, m_vecPlayerRotationLimit,
                            bTPropertyTypeConverterVector2<bTPropertyTypeConverter<TSF32>>, "PlayerRotationLimit",
                            "Move", "", bEPropertyType_Default, 0);
    // This and the durations below are fixed lengths per phase type. One greater than 0 replaces
    // the animation length of each phase of its type, and the animation is then played faster or
    // slower to fit; 0 leaves the phase at normal speed.
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_fPhaseDurationHit, "PhaseDurationHit", "Move", "", bEPropertyType_Default,
                       0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_fPhaseDurationRaise, "PhaseDurationRaise", "Move", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_fPhaseDurationPowerRaise, "PhaseDurationPowerRaise", "Move", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_fPhaseDurationHoover, "PhaseDurationHoover", "Move", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_fPhaseDurationRecover, "PhaseDurationRecover", "Move", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_fPhaseDurationParade, "PhaseDurationParade", "Move", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_fPhaseDurationStrafe, "PhaseDurationStrafe", "Move", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_fPhaseDurationCounterAttack, "PhaseDurationCounterAttack", "Move", "",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveMelee, m_fPhaseDurationCounterParade, "PhaseDurationCounterParade", "Move", "",
                       bEPropertyType_Default, 0);
}

gCCombatMoveMelee::gCCombatMoveMelee() = default;

// Works through the assignment, so the members have a single list to keep complete; the base part
// is copied twice on the way, by its constructor and by that assignment.
gCCombatMoveMelee::gCCombatMoveMelee(gCCombatMoveMelee const & a_Source) : gCCombatMove(a_Source)
{
    *this = a_Source;
}

// The kept time line is not among the copied members. The write counted at the end makes the
// target's own line old, so it is rebuilt from the phases and durations that have just been
// copied.
gCCombatMoveMelee & gCCombatMoveMelee::operator=(gCCombatMoveMelee const & a_Source)
{
    if (this == &a_Source)
        return *this;
    gCCombatMove::operator=(a_Source);
    m_enuAction                   = a_Source.m_enuAction;
    m_bOverwriteAttackType        = a_Source.m_bOverwriteAttackType;
    m_enuAttackType               = a_Source.m_enuAttackType;
    m_strAnimationFile            = a_Source.m_strAnimationFile;
    m_strFollowAnimationFileP0    = a_Source.m_strFollowAnimationFileP0;
    m_strFollowAnimationFileP1    = a_Source.m_strFollowAnimationFileP1;
    m_strFollowAnimationFileP2    = a_Source.m_strFollowAnimationFileP2;
    m_enuHitDirection             = a_Source.m_enuHitDirection;
    m_fMovementDistance           = a_Source.m_fMovementDistance;
    m_fMovementBegin              = a_Source.m_fMovementBegin;
    m_fMovementEnd                = a_Source.m_fMovementEnd;
    m_strFollowMoveP0             = a_Source.m_strFollowMoveP0;
    m_strFollowMoveP1             = a_Source.m_strFollowMoveP1;
    m_strFollowMoveP2             = a_Source.m_strFollowMoveP2;
    m_strCombo                    = a_Source.m_strCombo;
    m_strComboSec                 = a_Source.m_strComboSec;
    m_strComboPower               = a_Source.m_strComboPower;
    m_strComboLeft                = a_Source.m_strComboLeft;
    m_strComboRight               = a_Source.m_strComboRight;
    m_enuComboParade              = a_Source.m_enuComboParade;
    m_fComboBegin                 = a_Source.m_fComboBegin;
    m_fComboEnd                   = a_Source.m_fComboEnd;
    m_arrPhases                   = a_Source.m_arrPhases;
    m_enuWeaponSide               = a_Source.m_enuWeaponSide;
    m_fForce                      = a_Source.m_fForce;
    m_fMoveDuration               = a_Source.m_fMoveDuration;
    m_fBlendInTime                = a_Source.m_fBlendInTime;
    m_enuAlignToTarget            = a_Source.m_enuAlignToTarget;
    m_fHitDistanceOffset          = a_Source.m_fHitDistanceOffset;
    m_enuStumbleReaction          = a_Source.m_enuStumbleReaction;
    m_enuParadeReaction           = a_Source.m_enuParadeReaction;
    m_fHitEffectOffset            = a_Source.m_fHitEffectOffset;
    m_bIsInteruptable             = a_Source.m_bIsInteruptable;
    m_fInteruptableBegin          = a_Source.m_fInteruptableBegin;
    m_fMovementDirection          = a_Source.m_fMovementDirection;
    m_fHitSlomoDuration           = a_Source.m_fHitSlomoDuration;
    m_fSlomoBegin                 = a_Source.m_fSlomoBegin;
    m_fSlomoEnd                   = a_Source.m_fSlomoEnd;
    m_fSlomoTimeScale             = a_Source.m_fSlomoTimeScale;
    m_strSpecialEffect            = a_Source.m_strSpecialEffect;
    m_fSpecialEffectBegin         = a_Source.m_fSpecialEffectBegin;
    m_enuAttackStumbleType        = a_Source.m_enuAttackStumbleType;
    m_vecPlayerRotationLimit      = a_Source.m_vecPlayerRotationLimit;
    m_fPhaseDurationHit           = a_Source.m_fPhaseDurationHit;
    m_fPhaseDurationRaise         = a_Source.m_fPhaseDurationRaise;
    m_fPhaseDurationPowerRaise    = a_Source.m_fPhaseDurationPowerRaise;
    m_fPhaseDurationHoover        = a_Source.m_fPhaseDurationHoover;
    m_fPhaseDurationRecover       = a_Source.m_fPhaseDurationRecover;
    m_fPhaseDurationParade        = a_Source.m_fPhaseDurationParade;
    m_fPhaseDurationStrafe        = a_Source.m_fPhaseDurationStrafe;
    m_fPhaseDurationCounterAttack = a_Source.m_fPhaseDurationCounterAttack;
    m_fPhaseDurationCounterParade = a_Source.m_fPhaseDurationCounterParade;
    ++g_u32MeleeTimeLineWrites;
    return *this;
}

gCCombatMoveMelee::~gCCombatMoveMelee() = default;

// Brings back only the settings named here and empties the phase list. Names, action, reactions
// and the fixed phase durations are not touched, so a caller that needs them reset has to do that
// elsewhere. The write is counted after the last change.
bEResult gCCombatMoveMelee::PostInitializeProperties()
{
    gCCombatMove::PostInitializeProperties();
    m_fForce                 = 1.0f;
    m_fBlendInTime           = 0.2f;
    m_bOverwriteAttackType   = false;
    m_fMovementDistance      = 0.0f;
    m_fMovementBegin         = 0.0f;
    m_fMovementEnd           = 0.0f;
    m_fComboBegin            = 0.0f;
    m_fComboEnd              = 0.0f;
    m_fMoveDuration          = 0.0f;
    m_fHitDistanceOffset     = 0.0f;
    m_fInteruptableBegin     = 0.0f;
    m_fMovementDirection     = 0.0f;
    m_fSlomoBegin            = 0.0f;
    m_fSlomoEnd              = 0.0f;
    m_vecPlayerRotationLimit = bCVector2(0.0f, 0.0f);
    m_bIsInteruptable        = false;
    m_arrPhases.RemoveAll();
    ++g_u32MeleeTimeLineWrites;
    return bEResult_Ok;
}

TSBool gCCombatMoveMelee::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Raised for a change of any property, even one with no influence on timing such as an effect
    // name. A needless rebuild is cheaper than a list of names that would have to be kept up to
    // date.
    ++g_u32MeleeTimeLineWrites;
    return gCCombatMove::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

TSBool gCCombatMoveMelee::OnCopyFrom(bCObjectBase const & a_Source)
{
    ++g_u32MeleeTimeLineWrites;
    return gCCombatMove::OnCopyFrom(a_Source);
}

TSBool gCCombatMoveMelee::OnCopyPatchableOnly(bCObjectBase const & a_Source)
{
    ++g_u32MeleeTimeLineWrites;
    return gCCombatMove::OnCopyPatchableOnly(a_Source);
}

TSBool gCCombatMoveMelee::OnSerialize(bCXMLParserNode * a_pNode)
{
    WriteDegreeAttribute(a_pNode, "MovementDirection", m_fMovementDirection);
    return gCCombatMove::OnSerialize(a_pNode);
}

gECombatAction gCCombatMoveMelee::GetCombatAction() const
{
    return m_enuAction.GetValue();
}

gECombatParadeType gCCombatMoveMelee::GetAttackType(gCCombatStyle * a_pStyle) const
{
    // The one AttackType setting serves both directions: it stands for the attack type while the
    // action is Attack and, in GetParadeType, for the parade type while the action is Parade. A
    // stumble uses neither and is answered by the base, as is a move without the overwrite flag.
    if (m_enuAction == gECombatAction_Attack && m_bOverwriteAttackType)
        return m_enuAttackType.GetValue();
    return gCCombatMove::GetAttackType(a_pStyle);
}

gECombatParadeType gCCombatMoveMelee::GetParadeType(gCCombatStyle * a_pStyle) const
{
    if (m_enuAction == gECombatAction_Parade && m_bOverwriteAttackType)
        return m_enuAttackType.GetValue();
    return gCCombatMove::GetParadeType(a_pStyle);
}

// Finds the move that a key leads to from this one, or null when there is none. Attack keys go
// through the combo names of this move, evading keys through the owner's current style, and the
// parade key depends on ComboParade. CanStartComboMove, StartCombo and Update all resolve their
// keys here, so they agree on what a key means.
gCCombatMove * gCCombatMoveMelee::GetMove(gCCombatSystem_PS * a_pOwner, gECombatMove a_enuKey) const
{
    gCCombatSpecies * pSpecies = GetCombatSpecies();
    if (!pSpecies || !a_pOwner)
        return nullptr;
    switch (a_enuKey)
    {
    case gECombatMove_Attack:
    case gECombatMove_AttackAlt:
        return GetMoveOfStyle(a_pOwner, m_strCombo, a_enuKey);
    case gECombatMove_AttackSec:
        return GetMoveOfStyle(a_pOwner, m_strComboSec, a_enuKey);
    case gECombatMove_AttackLeft:
        return GetMoveOfStyle(a_pOwner, m_strComboLeft, a_enuKey);
    case gECombatMove_AttackRight:
        return GetMoveOfStyle(a_pOwner, m_strComboRight, a_enuKey);
    // These keys know no combo name of their own: the answer is the move that the style in use has
    // for the key, whatever the present move is.
    case gECombatMove_CounterParade:
    case gECombatMove_JumpBack:
    case gECombatMove_StrafeLeft:
    case gECombatMove_StrafeRight:
    {
        gCCombatStyle * pStyle = a_pOwner->GetCurrentStyle();
        return pStyle ? pStyle->GetMove(a_enuKey) : nullptr;
    }
    case gECombatMove_Parade:
    {
        gCCombatStyle * pStyle = a_pOwner->GetCurrentStyle();
        // The parade names belong to melee styles only. The class test makes the cast below valid;
        // a style of another kind gives no parade move here.
        if (!pStyle || !pStyle->IsKindOf(&gCCombatStyleMelee::GetThisType()))
            return nullptr;
        auto const * pMelee = static_cast<gCCombatStyleMelee const *>(pStyle);
        // The setting chooses between the style's two parades; with None this move offers no
        // parade, and the key is then refused by StartCombo.
        if (m_enuComboParade == gECombatComboParade_Parade)
            return pSpecies->GetMove(pMelee->GetParade());
        if (m_enuComboParade == gECombatComboParade_Parade1)
            return pSpecies->GetMove(pMelee->GetParade1());
        return nullptr;
    }
    default:
        return nullptr;
    }
}

eCGeometryEntity * gCCombatMoveMelee::GetWeapon(gCCombatSystem_PS * a_pOwner) const
{
    eCEntity *   pEntity = a_pOwner ? a_pOwner->GetEntity() : nullptr;
    auto const * pInventory =
        pEntity ? static_cast<gCInventory_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Inventory)) : nullptr;
    // An entity without an inventory has no weapon, and the callers treat that like an empty hand:
    // no trail, no extra range and the body's own material.
    if (!pInventory)
        return nullptr;
    return pInventory->GetStackFromSlot(m_enuWeaponSide == gECombatMoveSide_Left ? gESlot_LeftHand : gESlot_RightHand);
}

bCString const & gCCombatMoveMelee::GetWeaponMaterial(gCCombatSystem_PS * a_pOwner) const
{
    // The method returns a reference, so the empty answer needs a string that outlives the call.
    // The other two results belong to the item and to the combat system.
    static bCString const s_strNone;
    if (!a_pOwner)
        return s_strNone;
    a_pOwner->GetSpecies();
    if (eCGeometryEntity * pWeapon = GetWeapon(a_pOwner))
        if (auto const * pItem = static_cast<gCItem_PS const *>(pWeapon->GetPropertySet(eEPropertySetType_Item)))
            return pItem->GetEffectMaterial();
    // Reached with an empty hand and also with a thing in the hand that has no item component; the
    // fighter's own material then stands in.
    return a_pOwner->GetEffectMaterial();
}

// Gives 0 for an unknown type, the same value an unset duration has, so a caller reads both as no
// fixed length.
TSF32 gCCombatMoveMelee::GetPhaseDurationByType(TSI32 a_iPhaseType) const
{
    switch (a_iPhaseType)
    {
    case gECombatPhaseType_Raise:
        return m_fPhaseDurationRaise;
    case gECombatPhaseType_PowerRaise:
        return m_fPhaseDurationPowerRaise;
    case gECombatPhaseType_Hit:
        return m_fPhaseDurationHit;
    case gECombatPhaseType_Hoover:
        return m_fPhaseDurationHoover;
    case gECombatPhaseType_Recover:
        return m_fPhaseDurationRecover;
    case gECombatPhaseType_Parade:
        return m_fPhaseDurationParade;
    case gECombatPhaseType_Strafe:
        return m_fPhaseDurationStrafe;
    case gECombatPhaseType_CounterParade:
        return m_fPhaseDurationCounterParade;
    case gECombatPhaseType_CounterAttack:
        return m_fPhaseDurationCounterAttack;
    default:
        return 0.0f;
    }
}

// Makes the object that the next move's Start reads to take over the combo weight. The weight
// follows from how the run's move time lies to the combo window, so it has to be taken while the
// old record still exists.
gSComboData * gCCombatMoveMelee::CreateComboData(gSCombatMoveInstance * a_pInstance)
{
    if (!a_pInstance)
        return nullptr;
    auto * pRecord = new gSComboDataMelee(a_pInstance->m_pMove, a_pInstance->m_fTime, 0.0f);
    if (pRecord)
        pRecord->m_fComboWeight = g_GetComboWeight(a_pInstance->m_fTime, m_fComboBegin, m_fComboEnd);
    return pRecord;
}

void gCCombatMoveMelee::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrNames,
                                        bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    a_arrResources.Add(m_strAnimationFile);
    a_arrResources.Add(m_strFollowAnimationFileP0);
    a_arrResources.Add(m_strFollowAnimationFileP1);
    a_arrResources.Add(m_strFollowAnimationFileP2);
    gCEffectModule * pModule = gCEffectModule::GetInstance();
    gCEffectSystem * pSystem = pModule ? pModule->GetSystem() : nullptr;
    // Without the effect system the effects cannot be resolved, and only the four animations are
    // reported. The animation names are added as they are, empty ones included.
    if (!pSystem)
        return;
    pSystem->GetEffectDependencies(m_strSpecialEffect, a_arrResources, a_arrNames, a_arrTemplates);
    for (TSI32 i = 0; i < m_arrPhases.GetCount(); ++i)
        pSystem->GetEffectDependencies(m_arrPhases[i].GetPhaseEffect(), a_arrResources, a_arrNames, a_arrTemplates);
}

// --- the phase time line ----------------------------------------------------------------------

TSF32 gCCombatMoveMelee::GetPhaseEnd(TSI32 a_iPhase) const
{
    // A phase has no end of its own: with begins at 0 and 0.5 and a duration of 1.2, phase 0 ends
    // at 0.5 and phase 1 at 1.2. The last phase thus depends on MoveDuration, and with a duration
    // of 0 its length becomes 0 or less when it begins at 0 or later.
    if (a_iPhase + 1 < m_arrPhases.GetCount())
        return m_arrPhases[a_iPhase + 1].GetPhaseBegin();
    return m_fMoveDuration;
}

TSF32 gCCombatMoveMelee::GetPhaseAniDuration(TSI32 a_iPhase) const
{
    if (a_iPhase < 0 || a_iPhase >= m_arrPhases.GetCount())
        return 0.0f;
    return GetPhaseEnd(a_iPhase) - m_arrPhases[a_iPhase].GetPhaseBegin();
}

// Animation length divided by move length. A phase of 0.6 in the animation with a fixed duration
// of 0.3 plays at 2.0. An index outside the list gives normal speed, so the result can be handed
// to the actor without a further test.
TSF32 gCCombatMoveMelee::GetPhaseSpeed(TSI32 a_iPhase) const
{
    if (a_iPhase < 0 || a_iPhase >= m_arrPhases.GetCount())
        return 1.0f;
    return GetPhaseSpan(a_iPhase).GetSpeed();
}

// The phase's length in move time, which is the fixed duration where one applies and the animation
// length otherwise. An index outside the list has length 0 here.
TSF32 gCCombatMoveMelee::GetPhaseDuration(TSI32 a_iPhase) const
{
    if (a_iPhase < 0 || a_iPhase >= m_arrPhases.GetCount())
        return 0.0f;
    return GetPhaseSpan(a_iPhase).m_fMove;
}

namespace
{
    // One phase's stretch: its animation begin and length, its move-time
    // length, and whether a fixed duration sets that length.
    struct SMeleeSpan
    {
        TSF32 m_fBegin = 0.0f;
        TSF32 m_fAni   = 0.0f;
        TSF32 m_fMove  = 0.0f;
        bool  m_bFixed = false;
        // The division is made only for a fixed span, and GetSpan marks a span as fixed only when
        // both lengths are greater than 0. The divisor is therefore never 0, and the speed is
        // positive.
        TSF32 GetSpeed() const { return m_bFixed ? m_fAni / m_fMove : 1.0f; }
    };

    // The phases and the fixed durations by type read once, so that a walk
    // over the phases stays in this file (no call per phase).
    class CMeleeTimeLine
    {
    public:
        // Holds a bare pointer into the move's phase array. An object of this class is for one
        // query and must not outlive a change to the phases.
        explicit CMeleeTimeLine(gCCombatMoveMelee const & a_Move)
            : m_pPhases(a_Move.GetPhases().GetArray()), m_iCount(a_Move.GetPhases().GetCount()),
              m_fEnd(a_Move.GetMoveDuration())
        {
            // The table is indexed by the value of the phase type. Slot 0 stays 0, which reads as
            // no fixed duration, and a new type with a value of 10 or more would need a larger
            // array and a new limit in GetSpan.
            m_arrFixed[0]                               = 0.0f;
            m_arrFixed[gECombatPhaseType_Raise]         = a_Move.GetPhaseDurationRaise();
            m_arrFixed[gECombatPhaseType_PowerRaise]    = a_Move.GetPhaseDurationPowerRaise();
            m_arrFixed[gECombatPhaseType_Hit]           = a_Move.GetPhaseDurationHit();
            m_arrFixed[gECombatPhaseType_Hoover]        = a_Move.GetPhaseDurationHoover();
            m_arrFixed[gECombatPhaseType_Recover]       = a_Move.GetPhaseDurationRecover();
            m_arrFixed[gECombatPhaseType_Parade]        = a_Move.GetPhaseDurationParade();
            m_arrFixed[gECombatPhaseType_Strafe]        = a_Move.GetPhaseDurationStrafe();
            m_arrFixed[gECombatPhaseType_CounterParade] = a_Move.GetPhaseDurationCounterParade();
            m_arrFixed[gECombatPhaseType_CounterAttack] = a_Move.GetPhaseDurationCounterAttack();
        }
        TSI32                          GetCount() const { return m_iCount; }
        gCCombatMoveMeleePhase const & GetPhase(TSI32 a_iPhase) const { return m_pPhases[a_iPhase]; }
        gECombatPhaseType GetType(TSI32 a_iPhase) const { return m_pPhases[a_iPhase].GetPhaseType().GetValue(); }
        // Phase i's span (i must be a phase). A fixed duration is the
        // phase's move time.
        SMeleeSpan GetSpan(TSI32 a_iPhase) const
        {
            // Example: begin 0.4, next begin 1.0 and a fixed duration of 0.3 give an animation
            // length of 0.6, a move length of 0.3 and a speed of 2. Without the fixed duration
            // both lengths are 0.6.
            SMeleeSpan Span;
            Span.m_fBegin       = m_pPhases[a_iPhase].GetPhaseBegin();
            TSF32 const fEnd    = a_iPhase + 1 < m_iCount ? m_pPhases[a_iPhase + 1].GetPhaseBegin() : m_fEnd;
            Span.m_fAni         = fEnd - Span.m_fBegin;
            TSU32 const u32Type = static_cast<TSU32>(GetType(a_iPhase));
            // The type may come from stored data, so a value beyond the table is caught here and
            // counts as a type without fixed duration instead of being used as an index.
            TSF32 const fFixed  = u32Type < 10u ? m_arrFixed[u32Type] : 0.0f;
            // A stretch of no or negative length never takes a fixed duration, because its speed
            // would be 0 or negative and the translation from animation to move time divides by
            // it.
            Span.m_bFixed       = fFixed > 0.0f && Span.m_fAni > 0.0f;
            Span.m_fMove        = Span.m_bFixed ? fFixed : Span.m_fAni;
            return Span;
        }

        // Phase i's entry of the time line: a_fStart is the move time at
        // its begin and becomes the one at its end.
        void WriteEntry(TSI32 a_iPhase, TSF32 & a_fStart, gCCombatMoveMelee::STimeLinePhase & a_Out) const
        {
            // Entries have to be written in turn, since the start of each is the sum of the move
            // lengths before it, carried along in a_fStart. Each entry holds the same stretch in
            // both times, which lets a query translate within it.
            SMeleeSpan const        Span    = GetSpan(a_iPhase);
            gECombatPhaseType const enuType = GetType(a_iPhase);
            a_Out.m_fBegin                  = Span.m_fBegin;
            a_Out.m_fAniEnd                 = Span.m_fBegin + Span.m_fAni;
            a_Out.m_fSpeed                  = Span.GetSpeed();
            a_Out.m_fStart                  = a_fStart;
            a_Out.m_fMove                   = Span.m_fMove;
            a_Out.m_fMoveEnd                = a_fStart + Span.m_fMove;
            a_Out.m_enuType                 = enuType;
            // The hit time is counted from the phase's begin and in move time: begin 0.4, hit
            // point 0.7 and speed 1.5 give 0.2. Other phase types get a NaN, and as every
            // comparison with a NaN is false, a search for hits passes over them without asking
            // for the type.
            a_Out.m_fHit = enuType == gECombatPhaseType_Hit || enuType == gECombatPhaseType_CounterAttack
                               ? (m_pPhases[a_iPhase].GetHitPoint() - Span.m_fBegin) / a_Out.m_fSpeed
                               : std::numeric_limits<TSF32>::quiet_NaN();
            a_fStart += Span.m_fMove;
        }

    private:
        gCCombatMoveMeleePhase const * m_pPhases;
        TSI32                          m_iCount;
        TSF32                          m_fEnd;
        TSF32                          m_arrFixed[10];
    };

    using STimeLinePhase = gCCombatMoveMelee::STimeLinePhase;

    // The time line a query reads phase by phase from the first on: the
    // kept one, or for a move of more phases than it holds each phase's
    // entry worked out as the query comes to it.
    class CMeleeLine
    {
    public:
        explicit CMeleeLine(gCCombatMoveMelee const & a_Move) : m_Walk(a_Move)
        {
            gCCombatMoveMelee::STimeLine const & Kept = a_Move.GetTimeLine();
            m_iCount                                  = m_Walk.GetCount();
            // A count below 0 marks a move with more phases than the kept line holds. The pointer
            // then stays null, and the entries are worked out one at a time with the same
            // WriteEntry, so both ways give the same numbers.
            if (Kept.m_iCount >= 0)
            {
                m_pPhases = Kept.m_arrPhases;
                m_fStart  = Kept.m_fTotal;
            }
        }
        TSI32 GetCount() const { return m_iCount; }
        // The move time of all phases.
        TSF32 GetTotal()
        {
            // Without a kept line the sum is known only after the last entry, so the rest is
            // walked to the end. That overwrites the single entry held here; a reference obtained
            // from the index operator before shows the last phase afterwards.
            if (!m_pPhases)
                while (m_iNext < m_iCount)
                    m_Walk.WriteEntry(m_iNext++, m_fStart, m_Entry);
            return m_fStart;
        }
        // Phase i's entry, i from 0 up in turn.
        STimeLinePhase const & operator[](TSI32 a_iPhase)
        {
            if (m_pPhases)
                return m_pPhases[a_iPhase];
            // Only one entry is held in this mode. The walk cannot go back: asking for an earlier
            // phase would return the latest one worked out, and a reference is good until a later
            // phase is asked for.
            while (m_iNext <= a_iPhase)
                m_Walk.WriteEntry(m_iNext++, m_fStart, m_Entry);
            return m_Entry;
        }

    private:
        CMeleeTimeLine         m_Walk;
        STimeLinePhase const * m_pPhases = nullptr; // the kept entries, or null
        TSI32                  m_iCount  = 0;
        TSI32                  m_iNext   = 0;    // the next entry to work out
        TSF32                  m_fStart  = 0.0f; // the kept total, or the move time at the next entry's begin
        STimeLinePhase         m_Entry;
    };
} // namespace

// The caller provides room for all phases; MakeTimeLine checks the cap before it calls. The return
// value is the move time of the whole move, 0 for an empty list.
TSF32 gCCombatMoveMelee::WriteTimeLine(STimeLinePhase * a_pOut) const
{
    CMeleeTimeLine const Line(*this);
    TSF32                fStart = 0.0f;
    for (TSI32 i = 0; i < Line.GetCount(); ++i)
        Line.WriteEntry(i, fStart, a_pOut[i]);
    return fStart;
}

namespace
{
    // The floats in their order as unsigned numbers (-0 just below +0).
    TSU32 MeleeOrderOf(TSF32 a_fValue)
    {
        // Negative floats grow in their bits as they get smaller, so their bits are inverted; the
        // others get the top bit set and land above them. So -1 becomes 0x407FFFFF, -0 becomes
        // 0x7FFFFFFF, +0 becomes 0x80000000 and 1 becomes 0xBF800000, which is their order as
        // numbers.
        TSU32 const u32Bits = SMeleeHitKey::Bits(a_fValue);
        return (u32Bits & 0x80000000u) ? ~u32Bits : u32Bits | 0x80000000u;
    }

    TSF32 MeleeFloatOf(TSU32 a_u32Order)
    {
        // The exact reverse of MeleeOrderOf: a set top bit marks a number from +0 upwards and is
        // taken off, otherwise all bits are inverted back. A search can thus step through floats
        // as integers and return to the very same float.
        TSU32 const u32Bits = (a_u32Order & 0x80000000u) ? a_u32Order & 0x7FFFFFFFu : ~a_u32Order;
        TSF32       fValue  = 0.0f;
        std::memcpy(&fValue, &u32Bits, sizeof(fValue));
        return fValue;
    }

    // The walk's remainder at phase i from a move time: the lengths before
    // it taken off one after the other.
    TSF32 MeleeRemainder(STimeLinePhase const * a_pPhases, TSI32 a_iPhase, TSF32 a_fMoveTime)
    {
        // The lengths are subtracted singly and in phase order because GetNextHitPointWalked does
        // it that way. Subtracting their sum at once could round differently and shift the limit
        // found by MeleeLatestForHit against the walk by a float or two.
        TSF32 fX = a_fMoveTime;
        for (TSI32 i = 0; i < a_iPhase; ++i)
            fX -= a_pPhases[i].m_fMove;
        return fX;
    }

    // The latest finite move time whose remainder at the hit phase is not
    // beyond its hit time (NaN when none is): the remainder never falls as
    // the time grows, so the times that are form the floats up to it.
    TSF32 MeleeLatestForHit(STimeLinePhase const * a_pPhases, TSI32 a_iPhase)
    {
        // Example: a first phase of length 0.5 and a hit 0.2 into the second give a latest time at
        // about 0.7, namely the last float for which the rounded subtraction still passes.
        // Searching for it instead of adding the two numbers makes the kept answer agree with the
        // walk right at the edge.
        TSF32 const fHit  = a_pPhases[a_iPhase].m_fHit;
        TSF32 const fLow  = -std::numeric_limits<TSF32>::max();
        TSF32 const fHigh = std::numeric_limits<TSF32>::max();
        // Written as a negated comparison so that a NaN hit time ends here too. If even the lowest
        // finite time fails, none can pass.
        if (!(MeleeRemainder(a_pPhases, a_iPhase, fLow) <= fHit))
            return std::numeric_limits<TSF32>::quiet_NaN();
        // If the highest finite time still passes, there is no failing end for the search to start
        // from, and the limit is that time itself.
        if (MeleeRemainder(a_pPhases, a_iPhase, fHigh) <= fHit)
            return fHigh;
        TSU32 u32Yes = MeleeOrderOf(fLow);
        TSU32 u32No  = MeleeOrderOf(fHigh);
        // Throughout the loop the lower bound passes the test and the upper one fails it. Each
        // round halves the distance, so about 32 rounds are enough for the whole range of floats.
        // The middle is taken from the difference, because the sum of both bounds could overflow
        // 32 bits.
        while (u32No - u32Yes > 1u)
        {
            TSU32 const u32Mid = u32Yes + (u32No - u32Yes) / 2u;
            if (MeleeRemainder(a_pPhases, a_iPhase, MeleeFloatOf(u32Mid)) <= fHit)
                u32Yes = u32Mid;
            else
                u32No = u32Mid;
        }
        return MeleeFloatOf(u32Yes);
    }
} // namespace

// Builds the kept time line: the entries of all phases, their borders as sortable integers and,
// for each hit, the latest time from which it is still ahead. Each of the two fast lookups is
// allowed only if the data has the order it relies on; otherwise its flag is false and the walked
// form answers. The method is const and fills a kept member.
void gCCombatMoveMelee::MakeTimeLine() const
{
    STimeLine & Line = m_TimeLine;
    // Working it out writes nothing of a time line.
    Line.m_u32Writes   = g_u32MeleeTimeLineWrites;
    TSI32 const iCount = m_arrPhases.GetCount();
    // Too many phases for the kept arrays: the count of -1 sends queries to the entry-by-entry
    // walk. The two lookup stamps are set one behind the present write count, so neither can pass
    // for current.
    if (iCount > STimeLine::ms_iCap)
    {
        Line.m_iCount       = -1;
        Line.m_bAniOrdered  = false;
        Line.m_bHitsKept    = false;
        Line.m_u32AniWrites = Line.m_u32Writes - 1u;
        Line.m_u32HitWrites = Line.m_u32Writes - 1u;
        return;
    }
    Line.m_fTotal         = WriteTimeLine(Line.m_arrPhases);
    Line.m_iCount         = iCount;
    // An entry behind the last phase, so the array needs one place more than the cap. Its NaN
    // borders match no time, which lets a lookup that runs past the last phase find nothing
    // instead of reading an old entry.
    STimeLinePhase & Past = Line.m_arrPhases[iCount];
    Past.m_fBegin         = std::numeric_limits<TSF32>::quiet_NaN();
    Past.m_fAniEnd        = std::numeric_limits<TSF32>::quiet_NaN();
    // The ordered lookup needs begins and ends that never fall from one phase to the next and
    // contain no NaN. Begins of 0, 0.5 and 0.3 fail at the third phase, and the walk is used then.
    bool bOrdered         = true;
    for (TSI32 i = 0; i < iCount && bOrdered; ++i)
    {
        STimeLinePhase const & Phase = Line.m_arrPhases[i];
        bOrdered                     = !std::isnan(Phase.m_fBegin) && !std::isnan(Phase.m_fAniEnd) &&
                   (i == 0 || (Line.m_arrPhases[i - 1].m_fBegin <= Phase.m_fBegin &&
                               Line.m_arrPhases[i - 1].m_fAniEnd <= Phase.m_fAniEnd));
    }
    Line.m_bAniOrdered = bOrdered;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        TSF32 const fBegin          = Line.m_arrPhases[i].m_fBegin;
        TSF32 const fEnd            = Line.m_arrPhases[i].m_fAniEnd;
        // As numbers -0 and +0 are equal, but their integer orders differ by one. Storing each
        // zero border as -0 puts both zeros of a queried time on the same side of it, just as the
        // float comparison would.
        Line.m_arrAniBeginOrders[i] = STimeLine::OrderOf(fBegin == 0.0f ? -0.0f : fBegin);
        Line.m_arrAniEndOrders[i]   = STimeLine::OrderOf(fEnd == 0.0f ? -0.0f : fEnd);
    }
    // The largest possible order closes both lists, so a search over them has an upper end without
    // checking the count.
    Line.m_arrAniBeginOrders[iCount] = ~0u;
    Line.m_arrAniEndOrders[iCount]   = ~0u;
    Line.m_iHits                     = 0;
    bool bKept                       = true;
    for (TSI32 i = 0; i < iCount && bKept; ++i)
    {
        STimeLinePhase const & Phase = Line.m_arrPhases[i];
        // The kept hits suppose that move time only goes forward, which a negative, infinite or
        // NaN length would break. A NaN hit time is allowed, since it merely marks a phase without
        // a hit; an infinite one is not. A single phase that fails sends the whole move to the
        // walked search.
        bKept = std::isfinite(Phase.m_fMove) && !(Phase.m_fMove < 0.0f) && !std::isinf(Phase.m_fHit);
    }
    Line.m_bHitsKept = bKept;
    for (TSI32 i = 0; i < iCount && bKept; ++i)
    {
        // (A hit time that is a NaN answers for no time, nor does a hit
        // phase that no time's remainder reaches.)
        STimeLinePhase const & Phase = Line.m_arrPhases[i];
        if (std::isnan(Phase.m_fHit))
            continue;
        TSF32 const fLatest = MeleeLatestForHit(Line.m_arrPhases, i);
        if (std::isnan(fLatest))
            continue;
        STimeLineHit & Hit = Line.m_arrHits[Line.m_iHits++];
        // For a phase that starts at 0.5 with its hit 0.2 later, the entry holds the phase, the
        // latest time from which the hit is still ahead (about 0.7), the 0.2 within the phase and
        // the move time of the hit, 0.7. Hits are stored in phase order without gaps.
        Hit.m_iPhase       = i;
        // Here a zero is stored as +0, the higher of the two orders, because this border belongs
        // to the times that still find the hit: both zeros have to count as not later.
        Hit.m_u32Latest    = STimeLine::OrderOf(fLatest == 0.0f ? 0.0f : fLatest);
        // Adding 0 turns a -0 into +0, as the walk does when it adds the hit time to its sum of 0,
        // so the results agree in their bits too.
        Hit.m_fHit         = 0.0f + Phase.m_fHit;
        Hit.m_fEarly       = Phase.m_fStart + Phase.m_fHit;
    }
    // The entry that closes the list: any finite time lies before its infinite limit, and its
    // phase of -1 means that no hit is left. The hit array therefore needs a place more than there
    // can be hits.
    STimeLineHit & After = Line.m_arrHits[Line.m_iHits];
    After.m_iPhase       = -1;
    After.m_u32Latest    = STimeLine::OrderOf(std::numeric_limits<TSF32>::infinity());
    // The stamps repeat the two flags in the form of a write count: a lookup that is not allowed
    // gets an old count, so one comparison tells both that the line is current and that the fast
    // way may be used.
    Line.m_u32AniWrites  = bOrdered ? Line.m_u32Writes : Line.m_u32Writes - 1u;
    Line.m_u32HitWrites  = bKept ? Line.m_u32Writes : Line.m_u32Writes - 1u;
}

// Chooses between the lookup in the kept borders and the phase-by-phase walk. Both must give the
// same result for the same move, so a change to one has to be made in the other.
TSF32 gCCombatMoveMelee::GetMoveByAniTimeFresh(TSF32 a_fAniTime) const
{
    STimeLine const & Line = GetTimeLine();
    return Line.m_bAniOrdered ? Line.GetMoveByAniTime(a_fAniTime) : GetMoveByAniTimeWalked(a_fAniTime);
}

gCCombatMoveMelee::SHitPoint gCCombatMoveMelee::GetNextHitPointFresh(TSF32 a_fMoveTime) const
{
    STimeLine const & Line = GetTimeLine();
    // The same choice for hits: with an unusual length or hit time in any phase the walk answers,
    // since the stored limits were not made for such a move.
    return Line.m_bHitsKept ? Line.GetNextHitPoint(a_fMoveTime) : GetNextHitPointWalked(a_fMoveTime);
}

gCCombatMoveMelee::SPhaseSpan gCCombatMoveMelee::GetPhaseSpan(TSI32 a_iPhase) const
{
    // The index is not checked here; GetPhaseSpeed and GetPhaseDuration test it before they call,
    // and Update stays within the count.
    SMeleeSpan const Found = CMeleeTimeLine(*this).GetSpan(a_iPhase);
    SPhaseSpan       Span;
    Span.m_fBegin = Found.m_fBegin;
    Span.m_fAni   = Found.m_fAni;
    Span.m_fMove  = Found.m_fMove;
    Span.m_bFixed = Found.m_bFixed;
    return Span;
}

TSF32 gCCombatMoveMelee::GetMoveByAniTimeWalked(TSF32 a_fAniTime) const
{
    CMeleeLine Line(*this);
    for (TSI32 i = 0; i < Line.GetCount(); ++i)
    {
        STimeLinePhase const & Phase = Line[i];
        if (Phase.m_fBegin <= a_fAniTime && a_fAniTime < Phase.m_fAniEnd)
            return Phase.m_fStart + (a_fAniTime - Phase.m_fBegin) / Phase.m_fSpeed;
    }
    return Line.GetTotal();
}

// The way back: with the phases of the example above, move time 0.5 gives 0.6 + 1 * 0.2 = 0.8. A
// move time outside all phases gives 0, not the end of the animation, so a caller asking beyond
// the move's end has to expect that.
TSF32 gCCombatMoveMelee::GetAniByMoveTime(TSF32 a_fMoveTime) const
{
    CMeleeLine Line(*this);
    for (TSI32 i = 0; i < Line.GetCount(); ++i)
    {
        STimeLinePhase const & Phase = Line[i];
        if (Phase.m_fStart <= a_fMoveTime && a_fMoveTime < Phase.m_fMoveEnd)
            return Phase.m_fBegin + Phase.m_fSpeed * (a_fMoveTime - Phase.m_fStart);
    }
    return 0.0f;
}

// Finds the first hit at or after a move time. Example: phase 0 lasts 0.3 and has no hit, phase 1
// has its hit at 0.2, and the time is 0.1. Phase 0 adds the 0.2 that remain of it and the time
// becomes -0.2; in phase 1 the result is 0.2 + 0.2 - 0 = 0.4, which is 0.5 minus 0.1.
gCCombatMoveMelee::SHitPoint gCCombatMoveMelee::GetNextHitPointWalked(TSF32 a_fMoveTime) const
{
    CMeleeLine Line(*this);
    SHitPoint  Found;
    TSF32      fAhead = 0.0f;
    TSF32      fX     = a_fMoveTime;
    for (TSI32 i = 0; i < Line.GetCount(); ++i)
    {
        STimeLinePhase const & Phase = Line[i];
        // (A phase of another type holds a NaN here.)
        if (fX <= Phase.m_fHit)
        {
            Found.m_iPhase = i;
            // A negative remainder means that the phase lies still ahead. It counts as 0 because
            // the way to the phase's begin is already in fAhead.
            Found.m_fToHit = fAhead + Phase.m_fHit - std::max(fX, 0.0f);
            return Found;
        }
        // Only phases that are not over add to the time ahead: the running one with its rest, a
        // later one with its full length. A phase that has passed adds nothing.
        if (fX < Phase.m_fMove)
            fAhead += fX > 0.0f ? Phase.m_fMove - fX : Phase.m_fMove;
        fX -= Phase.m_fMove;
    }
    return Found;
}

// A phase that is running counts as the next one: for a phase from 0.3 to 0.8 and a time of 0.5,
// the begin is 0 away and the end 0.3. A phase ending exactly at the asked time is over. When none
// is found the result is -1 and both times keep what the caller put there.
TSI32 gCCombatMoveMelee::GetNextPhase(gECombatPhaseType a_enuType, TSF32 & a_fTimeToBegin, TSF32 & a_fTimeToEnd,
                                      TSF32 a_fMoveTime) const
{
    CMeleeLine Line(*this);
    for (TSI32 i = 0; i < Line.GetCount(); ++i)
    {
        STimeLinePhase const & Phase = Line[i];
        if (Phase.m_enuType == a_enuType && Phase.m_fMoveEnd > a_fMoveTime)
        {
            a_fTimeToEnd   = Phase.m_fMoveEnd - a_fMoveTime;
            a_fTimeToBegin = std::max(Phase.m_fStart - a_fMoveTime, 0.0f);
            return i;
        }
    }
    return -1;
}

// Searches for several types in one walk, the list being ordered by preference. For the list
// Parade, Hit and a move whose hit comes before its parade, the hit is taken first and then gives
// way to the parade. The two times are written only on success, while a_iFound is set to -1 at the
// start.
TSI32 gCCombatMoveMelee::GetNextPhaseOf(gECombatPhaseType const * a_pTypes, TSI32 a_iTypes, TSI32 & a_iFound,
                                        TSF32 & a_fTimeToBegin, TSF32 & a_fTimeToEnd, TSF32 a_fMoveTime) const
{
    a_iFound = -1;
    // The best type found so far (its place in the list) and its phase;
    // only a type before it can still take its place.
    TSI32      iPhase = -1;
    TSF32      fBegin = 0.0f;
    TSF32      fEnd   = 0.0f;
    CMeleeLine Line(*this);
    for (TSI32 i = 0; i < Line.GetCount() && a_iFound != 0; ++i)
    {
        STimeLinePhase const & Phase  = Line[i];
        // Once a type is found, only entries before it in the list are compared. This keeps the
        // earliest phase of the best type, since a later phase of the same type is no longer
        // looked at; finding the first type ends the walk.
        TSI32 const            iTypes = a_iFound < 0 ? a_iTypes : a_iFound;
        for (TSI32 t = 0; t < iTypes; ++t)
            if (a_pTypes[t] == Phase.m_enuType && Phase.m_fMoveEnd > a_fMoveTime)
            {
                a_iFound = t;
                iPhase   = i;
                fEnd     = Phase.m_fMoveEnd - a_fMoveTime;
                fBegin   = std::max(Phase.m_fStart - a_fMoveTime, 0.0f);
                break;
            }
    }
    if (iPhase >= 0)
    {
        a_fTimeToBegin = fBegin;
        a_fTimeToEnd   = fEnd;
    }
    return iPhase;
}

bCVector gCCombatMoveMelee::CalcTurnedMoveDir(bCVector const & a_vecFacing) const
{
    return TurnAboutUp(a_vecFacing, m_fMovementDirection);
}

bCVector gCCombatMoveMelee::CalcMoveDir(gCCombatSystem_PS * a_pOwner) const
{
    // Without a body to take a facing from, the answer is the world's +Z axis, so the caller still
    // receives a direction of length 1.
    eCGeometryEntity const * pEntity = a_pOwner ? a_pOwner->GetGeometryEntity() : nullptr;
    if (!pEntity)
        return bCVector(0.0f, 0.0f, 1.0f);
    return CalcMoveDir(pEntity->GetWorldMatrix().GetZAxis());
}

// --- the run's record, combos and the hand-back ---------------------------------------------

namespace
{
    // An effect at the entity, without placement, not permanent.
    void StartEffectAt(bCString const & a_strName, eCEntity * a_pEntity)
    {
        gCEffectModule * pModule = gCEffectModule::GetInstance();
        if (gCEffectSystem * pSystem = pModule ? pModule->GetSystem() : nullptr)
            pSystem->StartEffect(a_strName, a_pEntity, nullptr, nullptr, TSFalse);
    }
} // namespace

gSCombatMoveInstance * gCCombatMoveMelee::Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle,
                                                gSComboData * a_pComboData)
{
    using namespace eAnimShared;
    // A move without phases cannot run: Update and the setup below read phase 0 without a further
    // test.
    if (m_arrPhases.IsEmpty() || !a_pOwner)
        return nullptr;
    eCGeometryEntity * pEntity = a_pOwner->GetGeometryEntity();
    if (!pEntity)
        return nullptr;
    auto * pAnimation = static_cast<eCAnimation_PS *>(pEntity->GetPropertySet(eEPropertySetType_Animation));
    auto * pMovement =
        static_cast<gCCharacterMovement_PS *>(pEntity->GetPropertySet(eEPropertySetType_CharacterMovement));
    // This is the last but one of the checks before anything is changed; after the motion query
    // the old animation is replaced. A movement component is required here, because the alignment
    // and the body's steering are set through it.
    if (!pAnimation || !pMovement || !pAnimation->GetActorWrapper().GetInstance())
        return nullptr;
    eCAnimation2Admin * pAdmin = eCAnimation2Admin::GetInstance();
    eCMotionResource2 * pMotion =
        pAdmin ? pAdmin->QueryMotionDataEntity(m_strAnimationFile, eEResourceLoadMode_Direct) : nullptr;
    if (!pMotion)
        return nullptr;
    // Combo data of another class turns into null, and the run then keeps its default weight
    // instead of being refused.
    auto const * pMeleeCombo = dynamic_cast<gSComboDataMelee const *>(a_pComboData);

    auto * pRecord = new gSCombatMoveInstanceMelee;
    if (!pRecord)
        return nullptr;
    gCCombatMoveMeleePhase const & First = m_arrPhases[0];
    pRecord->m_pMove                     = this;
    pRecord->m_pCombatSystem             = a_pOwner;
    pRecord->m_pStyle                    = a_pStyle;
    // The slow-motion window is copied into the record, and Update reads the copy, so a window
    // belongs to one run and later edits to the move do not shift it.
    pRecord->m_fSlomoWindowBegin         = m_fSlomoBegin;
    pRecord->m_fSlomoWindowEnd           = m_fSlomoEnd;
    gCSession * pSession                 = gCSession::GetInstance();
    // Both pointers are converted to the common base before they are compared. Much of Update,
    // such as charge, slow motion and buffered combos, depends on this one flag.
    pRecord->m_bIsPlayer =
        pSession && pSession->GetPlayer() &&
        static_cast<eCEntity const *>(pSession->GetPlayer()) == static_cast<eCEntity const *>(pEntity);
    // Remembered before the alignment target is cleared below, because Finish sets it again.
    // Reading it later would store the null that this method sets.
    pRecord->m_PreviousAlignmentTarget = eCEntityProxy(pMovement->GetAlignmentTarget());
    pRecord->m_fAniTime                = First.GetPhaseBegin();
    pRecord->m_fMovementLeft           = m_fMovementDistance;
    if (pMeleeCombo)
        pRecord->m_fComboWeight = pMeleeCombo->m_fComboWeight;
    eCEntity * pTarget = a_pOwner->GetCurrentTarget();

    eCWrapper_emfx3ActorInstance & Actor     = pAnimation->GetActorWrapper();
    bCString                       strMotion = pMotion->GetFileName();
    Actor.SetIntroExtroBlending(eEMotionType_Primary1, strMotion);
    if (pAnimation->HasMotion(eEMotionType_Primary1))
    {
        // The blend time of this move is used for the fade of the old motion, while the new motion
        // starts at full weight without a blend of its own. The order of fade, stop and weight
        // matters here, as the fade has to be set before the stop.
        Actor.SwitchFadeOut(eEMotionType_Primary1, TSFalse, m_fBlendInTime);
        pAnimation->StopMotion(eEMotionType_Primary1, 0.0f);
        Actor.SetTargetWeight(eEMotionType_Primary1, 0.0f, 0.0f);
        pAnimation->SetMotionOwner(eEMotionType_Primary1, eEMotionOwner_Engine);
        // The loop counts through the track values from Primary2 to Overlay2, so it depends on
        // these enumerators following each other. It runs only when the first track held a motion.
        for (TSI32 iTrack = eEMotionType_Primary2; iTrack <= eEMotionType_Overlay2; ++iTrack)
        {
            auto const enuTrack = static_cast<eEMotionType>(iTrack);
            if (!pAnimation->HasMotion(enuTrack))
                continue;
            pAnimation->StopMotion(enuTrack, 0.0f);
            Actor.SetTargetWeight(enuTrack, 0.0f, 0.0f);
            pAnimation->SetMotionOwner(enuTrack, eEMotionOwner_Engine);
        }
    }
    eSMotionPlayBackDesc Desc;
    Desc.m_fBlendInTime  = 0.0f;
    Desc.m_fBlendOutTime = 0.0f;
    Desc.m_enuPlayMode   = eEMotionPlayMode_Forward;
    Desc.m_fPlaySpeed    = 1.0f;
    Desc.m_iLoopCount    = 1;
    Desc.m_fTargetWeight = 1.0f;
    pAnimation->SetMotion(eEMotionType_Primary1, pMotion);
    // If the track did not accept the motion, the run is handed back as it is and the movement is
    // not touched. Update then finds no motion running on the track and comes to the end.
    if (!pAnimation->HasMotion(eEMotionType_Primary1))
        return pRecord;
    pAnimation->PlayMotion(eEMotionType_Primary1, &Desc, TSFalse);
    pAnimation->SetMotionOwner(eEMotionType_Primary1, static_cast<eEMotionOwner>(5));
    // The first phase may begin later than 0, in which case the animation's opening part is
    // skipped. The record's animation time was set to the same value above, so the first phase
    // check finds both in step.
    Actor.SetPlayTime(eEMotionType_Primary1, First.GetPhaseBegin());
    Actor.SetPlaySpeed(eEMotionType_Primary1, GetPhaseSpeed(0));
    pMovement->SetAlignmentTarget(nullptr, TSTrue);
    pMovement->EnableMovementFromSPU(TSFalse);
    if (m_enuAlignToTarget == gEAlignToTarget_TargetDir)
    {
        // The squared length of the limit tells whether one was set. Only a player with such a
        // limit keeps turning through the script unit; for others the turn is left to the
        // alignment in GoOn.
        bool const bLimit = m_vecPlayerRotationLimit.GetX() * m_vecPlayerRotationLimit.GetX() +
                                m_vecPlayerRotationLimit.GetY() * m_vecPlayerRotationLimit.GetY() >
                            0.0f;
        pMovement->EnableRotationFromSPU(pRecord->m_bIsPlayer && bLimit, m_vecPlayerRotationLimit);
    }
    else if (m_enuAlignToTarget == gEAlignToTarget_Target)
    {
        pMovement->EnableRotationFromSPU(TSFalse);
        // The target is held for the whole run, so the body goes on turning towards the same one
        // even if the fighter's current target changes. With the other alignments GoOn asks for
        // the current target instead.
        pRecord->m_AlignTarget = eCEntityProxy(pTarget);
    }
    // A hit point of 0 means that the phase's effect belongs to its begin. For the first phase
    // that is now; later phases do it on entry, and the hit-point step of Update leaves such
    // effects out so that they do not play twice.
    if (First.GetHitPoint() == 0.0f && !First.GetPhaseEffect().IsEmpty())
        StartEffectAt(First.GetPhaseEffect(), pEntity);
    // Charging needs the player, a melee style that allows it and a move that opens with a power
    // raise. A power raise later in the move does not set this flag.
    if (a_pStyle && a_pStyle->IsKindOf(&gCCombatStyleMelee::GetThisType()) && pRecord->m_bIsPlayer &&
        First.GetPhaseType() == gECombatPhaseType_PowerRaise &&
        static_cast<gCCombatStyleMelee const *>(a_pStyle)->GetEnablePowerRaise())
        pRecord->m_bPowerRaiseActive = TSTrue;
    eCGeometryEntity * pWeapon = GetWeapon(a_pOwner);
    if (auto * pStrip = pWeapon ? static_cast<eCStrip_PS *>(pWeapon->GetPropertySet(eEPropertySetType_Strip)) : nullptr)
    {
        // The trail's colours are kept because Update may recolour the strip for a charged blow.
        // The strip belongs to the weapon and outlives the run, so Finish has to put them back.
        pRecord->m_StripEndColor   = pStrip->GetEndColor();
        pRecord->m_StripStartColor = pStrip->GetStartColor();
    }
    return pRecord;
}

gSCombatMoveInstanceMelee::gSCombatMoveInstanceMelee()  = default;
gSCombatMoveInstanceMelee::~gSCombatMoveInstanceMelee() = default;

gSCombatMoveInstanceMelee * gCCombatMoveMelee::GetMeleeInstance(gSCombatMoveInstance * a_pInstance)
{
    // The move's class is checked besides the record's, so callers may cast m_pMove of the
    // returned record to a melee move without another test. The hit test does so with the
    // opponent's record.
    if (!a_pInstance || !a_pInstance->m_pMove || !a_pInstance->m_pMove->IsKindOf(&gCCombatMoveMelee::GetThisType()))
        return nullptr;
    // The record a melee move makes is asked for several times a decision:
    // its exact type is told at once, any other goes through the full cast.
    if (typeid(*a_pInstance) == typeid(gSCombatMoveInstanceMelee))
        return static_cast<gSCombatMoveInstanceMelee *>(a_pInstance);
    return dynamic_cast<gSCombatMoveInstanceMelee *>(a_pInstance);
}

// Lets CanStartComboMove keep one countering move from leading straight into another.
TSBool gCCombatMoveMelee::HasCounterPhase() const
{
    for (TSI32 i = 0; i < m_arrPhases.GetCount(); ++i)
    {
        gECombatPhaseType const enuType = m_arrPhases[i].GetPhaseType().GetValue();
        if (enuType == gECombatPhaseType_CounterParade || enuType == gECombatPhaseType_CounterAttack)
            return TSTrue;
    }
    return TSFalse;
}

namespace
{
    // The game's debug trace: it writes nothing.
    void MeleeDebugTrace(char const *, char const *) {}

    // "_" and the entity's NPC effect species, or nothing.
    bCString NPCSuffix(eCEntity * a_pEntity)
    {
        auto const * pNPC =
            a_pEntity ? static_cast<gCNPC_PS const *>(a_pEntity->GetPropertySet(eEPropertySetType_NPC)) : nullptr;
        // Without a species name the plain effect name is used; with one, the name is extended,
        // for example eff_combat_hit plus an underscore and that species.
        if (!pNPC || pNPC->GetEffectSpecies().IsEmpty())
            return bCString();
        bCString strSuffix = "_";
        strSuffix += pNPC->GetEffectSpecies();
        return strSuffix;
    }
} // namespace

// The part of Update for a run that goes on: sets the body's turn and its velocity for this frame.
// It runs after the phase and the speed were brought up to date, since the alignment and the step
// depend on the record's times. Without a movement component there is nothing to steer.
void gCCombatMoveMelee::GoOn(gSCombatMoveInstanceMelee * a_pRecord, eCGeometryEntity * a_pEntity)
{
    gCCombatSystem_PS * const pOwner = a_pRecord->m_pCombatSystem;
    auto *                    pMovement =
        static_cast<gCCharacterMovement_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_CharacterMovement));
    if (!pMovement)
        return;
    // 11.2 Turning towards the target: all the way for Target alignment,
    // once for TargetDir.
    eCEntity * pAlignTo   = m_enuAlignToTarget == gEAlignToTarget_Target ? a_pRecord->m_AlignTarget.GetEntity()
                                                                         : pOwner->GetCurrentTarget();
    auto *     pAlignBody = dynamic_cast<eCGeometryEntity *>(pAlignTo);
    if ((m_enuAlignToTarget == gEAlignToTarget_Target ||
         (m_enuAlignToTarget == gEAlignToTarget_TargetDir && !a_pRecord->m_bRotationAligned)) &&
        CanAlignTarget(pOwner, pAlignBody))
    {
        bCVector vecToward = pAlignBody->GetWorldPosition() - a_pEntity->GetWorldPosition();
        // The height is removed so that the fighter turns about the up axis only and does not tilt
        // towards a target on a slope.
        vecToward.SetY(0.0f);
        vecToward.NormalizeSafe();
        pMovement->EnableRotationFromSPU(TSFalse);
        pMovement->EnableCombatRotationFromSPU(TSTrue, vecToward);
        a_pRecord->m_bRotationAligned = TSTrue;
    }
    // 11.3 The player turns again once the blow may be broken off.
    if (m_enuAlignToTarget == gEAlignToTarget_TargetDir && a_pRecord->m_bIsPlayer && IsInteruptable(a_pRecord))
    {
        bCVector vecZero(0.0f);
        pMovement->EnableRotationFromSPU(TSTrue);
        pMovement->EnableCombatRotationFromSPU(TSFalse, vecZero);
    }
    // 11.4 The forward movement, spread over what is left of its window and
    // stopped short of the target.
    TSF32 const fFrame = eCTimer::GetInstance().GetFrameTimeInSeconds();
    bCVector    vecStep(0.0f);
    // The step begins with the window, but it has no test for the window's end: it goes on until
    // less than 0.1 of the way is left in either direction. A frame time of 0 is kept out because
    // it is a divisor further down.
    if (a_pRecord->m_fAniTime >= m_fMovementBegin && std::fabs(a_pRecord->m_fMovementLeft) > 0.1f && fFrame > 0.0f)
    {
        // The window's end is translated into move time, as m_fTime is move time too. The negated
        // comparison also catches a NaN, and a rest shorter than one frame becomes one frame, so
        // the remaining way is then covered at once.
        TSF32 fLeft = GetMoveByAniTime(m_fMovementEnd) - a_pRecord->m_fTime;
        if (!(fLeft > fFrame))
            fLeft = fFrame;
        // Example: 60 units left, 0.3 seconds to go and a frame of 0.03 give a step of 6, and 54
        // remain. Taking the rest each time evens out uneven frames, and the total still comes to
        // the set distance.
        TSF32 const fStep = fFrame * a_pRecord->m_fMovementLeft / fLeft;
        vecStep           = CalcMoveDir(pOwner) * fStep;
        // The planned step is deducted before the target shortens it below. Way that was blocked
        // by the target is therefore used up and is not made up for on later frames.
        a_pRecord->m_fMovementLeft -= fStep;
        auto *              pTarget = dynamic_cast<eCGeometryEntity *>(pOwner->GetCurrentTarget());
        gCCombatSystem_PS * pTargetCombat =
            pTarget ? static_cast<gCCombatSystem_PS *>(pTarget->GetPropertySet(eEPropertySetType_CombatSystem))
                    : nullptr;
        gCCombatSpecies * pTargetSpecies = pTargetCombat ? pTargetCombat->GetSpecies() : nullptr;
        gCCombatSpecies * pOwnSpecies    = pOwner->GetSpecies();
        if (m_enuAction == gECombatAction_Attack && pTargetSpecies && vecStep.GetSquareMagnitude() > g_fEpsilon)
        {
            bCVector const vecToward = pTarget->GetWorldPosition() - a_pEntity->GetWorldPosition();
            // A lower bound for the distance, because its inverse is taken in the next line and
            // both fighters could stand on the same spot.
            TSF32 const    fDistance = std::max(vecToward.GetMagnitude(), 0.0001f);
            bCVector const vecDir    = vecToward * (1.0f / fDistance);
            TSF32 const    fAlong    = std::max(vecDir.GetDotProduct(vecStep), 0.0f);
            TSF32 const    fGap      = std::max(fDistance - fAlong, 0.0f);
            TSF32 const    fKeep =
                (pOwnSpecies ? pOwnSpecies->GetMeleeDistanceRadius() : 0.0f) + pTargetSpecies->GetHitSufferRadius();
            // Takes back what would carry the fighter nearer than both radii together. Distance
            // 100, step 30 straight ahead and 90 to keep: 70 would remain, 20 too little, so the
            // step shrinks to 10. At distance 80 the 40 missing are limited to the 30 of the step,
            // so the body stops but is not pushed back.
            vecStep += vecDir * std::max(-fAlong, std::min(fGap - fKeep, 0.0f));
        }
        // The movement component expects a velocity, so the step of this frame is divided by the
        // frame's length: 6 units in 0.03 seconds are 200 per second.
        vecStep = vecStep * (1.0f / fFrame);
    }
    // Set on every frame, with a zero vector when no step is due, because a velocity from the
    // frame before would otherwise stay in force.
    pMovement->EnableCombatMovementFromSPU(TSTrue, eCEntityProxy(), vecStep);
}

// One frame of a run. The order carries meaning: the hit point of the old phase is handled before
// a new phase is entered, the charge sets the speed factor before the speed is applied, and combos
// are decided before the end is tested. Several steps can start another move; they return at once,
// because the record may then no longer belong to this run. True means that a move is running, be
// it this one or its successor.
TSBool gCCombatMoveMelee::Update(gSCombatMoveInstance * a_pInstance)
{
    using namespace eAnimShared;
    gSCombatMoveInstanceMelee * pRecord = GetMeleeInstance(a_pInstance);
    if (!pRecord || !pRecord->m_pCombatSystem || m_arrPhases.IsEmpty())
        return TSFalse;
    gCCombatSystem_PS * const pOwner = pRecord->m_pCombatSystem;
    // 1. An interrupted run only waits for its total move time.
    if (pRecord->m_bInterrupted)
    {
        // An interrupted run has already handed the body back in Interupt. It neither reads the
        // animation nor hits; it only stays the current move until the sum of its phase lengths
        // has passed.
        TSF32 fTotal = 0.0f;
        for (TSI32 i = 0; i < m_arrPhases.GetCount(); ++i)
            fTotal += GetPhaseSpan(i).m_fMove;
        if (fTotal > pRecord->m_fTime)
            return TSTrue;
        pOwner->FinishCurrentMove();
        return TSFalse;
    }
    // 2. The animation time.
    eCGeometryEntity * pEntity = pOwner->GetGeometryEntity();
    auto *             pAnimation =
        pEntity ? static_cast<eCAnimation_PS *>(pEntity->GetPropertySet(eEPropertySetType_Animation)) : nullptr;
    if (!pAnimation || !pAnimation->GetActorWrapper().GetInstance())
        return TSFalse;
    eCWrapper_emfx3ActorInstance & Actor = pAnimation->GetActorWrapper();
    pRecord->m_fAniTime                  = static_cast<TSF32>(Actor.GetPlayTime(eEMotionType_Primary1));
    // While the charge slows the animation, the move time is read back from the animation time.
    // Otherwise it would run ahead, and windows given in move time would open while the picture is
    // still in the raise.
    if (pRecord->m_fSpeedFactor != 1.0f)
        pRecord->m_fTime = GetMoveByAniTime(pRecord->m_fAniTime);
    // 3. The hit point: its effect and its mark (the blow itself is dealt by
    // the hit detection).
    {
        gCCombatMoveMeleePhase const & Current = m_arrPhases[pRecord->m_iPhaseIndex];
        // The mark belongs to the current phase and is cleared on entering the next, so each phase
        // entered handles its hit point at most once. The comparison accepts a time past the
        // point, since a frame rarely falls exactly on it.
        if (pRecord->m_fAniTime >= Current.GetHitPoint() && !pRecord->m_bHitPointReached)
        {
            if (Current.GetHitPoint() != 0.0f && !Current.GetPhaseEffect().IsEmpty())
                StartEffectAt(Current.GetPhaseEffect(), pEntity);
            // The blow may replace this run: then the record is left alone.
            gECombatPhaseType const enuType = Current.GetPhaseType().GetValue();
            // A false result from the blow ends this call at once. The record must not be read or
            // marked any more, which is why the mark below is set only after these calls.
            if (enuType == gECombatPhaseType_Hit && !HitTargets(pRecord))
                return TSFalse;
            if ((enuType == gECombatPhaseType_CounterParade || enuType == gECombatPhaseType_CounterAttack) &&
                !CounterTargets(pRecord))
                return TSFalse;
            pRecord->m_bHitPointReached = TSTrue;
        }
        // 4. A hit phase looks for water until it splashes once.
        if (!pRecord->m_bWaterHit && Current.GetPhaseType() == gECombatPhaseType_Hit)
            pRecord->m_bWaterHit = HitWater(pRecord);
    }
    // 5. Phases are entered forward only; of several passed in one frame only
    // the last is entered.
    TSI32 iPhase = pRecord->m_iPhaseIndex;
    // With begins at 0, 0.3 and 0.5 and a time of 0.6, the index goes from 0 straight to 2; phase
    // 1 gets neither its effect nor its hit. A hit in the phase being left is not lost in this
    // way, because its hit point was checked above with the same animation time.
    while (iPhase + 1 < m_arrPhases.GetCount() && pRecord->m_fAniTime >= m_arrPhases[iPhase + 1].GetPhaseBegin())
        ++iPhase;
    if (iPhase != pRecord->m_iPhaseIndex)
    {
        if (m_arrPhases[pRecord->m_iPhaseIndex].GetPhaseType() == gECombatPhaseType_Hit && !pRecord->m_bHitPointReached)
            MeleeDebugTrace("gCCombatMoveMelee::Update - missed hit point for move:%s", GetName().GetText());
        pRecord->m_iPhaseIndex             = iPhase;
        pRecord->m_bHitPointReached        = TSFalse;
        gCCombatMoveMeleePhase const & New = m_arrPhases[iPhase];
        // The general swing effect is left out for a blow whose charge has already shown its own
        // effect.
        if (New.GetPhaseType() == gECombatPhaseType_Hit && !pRecord->m_bPowerRaiseEffectStarted)
        {
            bCString strName = "eff_combat_hit";
            strName += NPCSuffix(pEntity);
            StartEffectAt(strName, pEntity);
        }
        if (New.GetHitPoint() == 0.0f && !New.GetPhaseEffect().IsEmpty())
            StartEffectAt(New.GetPhaseEffect(), pEntity);
    }
    gECombatPhaseType const enuPhase = m_arrPhases[pRecord->m_iPhaseIndex].GetPhaseType().GetValue();
    // 6. The weapon trail shows while the blow swings.
    eCGeometryEntity * pWeapon = GetWeapon(pOwner);
    if (auto * pStrip = pWeapon ? static_cast<eCStrip_PS *>(pWeapon->GetPropertySet(eEPropertySetType_Strip)) : nullptr)
    {
        // The trail is visible in hit and counter-attack phases only. It is switched just when its
        // state differs, while opacity and colours are set on each frame.
        TSBool const bSwing = enuPhase == gECombatPhaseType_Hit || enuPhase == gECombatPhaseType_CounterAttack;
        if (pStrip->GetEnabled() != bSwing)
            pStrip->SetEnabled(bSwing);
        // Two limits apply: a charge of 0.6 already changes the colours but keeps the opacity at
        // 0.5, and above 0.7 the trail is fully opaque. The charge stays in the record after the
        // raise, so the following hit phase still shows it.
        pStrip->SetOpacity(pRecord->m_fPowerCharge > 0.7f ? 1.0f : 0.5f);
        if (pRecord->m_fPowerCharge > 0.5f)
        {
            pStrip->SetEndColor(bCFloatColor(1.0f, 0.4f, 0.2f));
            pStrip->SetStartColor(bCFloatColor(1.0f, 0.8f, 0.4f));
        }
    }
    // 7. The player's power raise charges for 0.2 s of its phase.
    if (pRecord->m_bPowerRaiseActive && pRecord->m_bIsPlayer)
    {
        // The charge is the move time as a share of 0.2. At 0.1 it is 0.5 and the speed factor
        // 0.525; at 0.16 it is 0.8 and the factor 0.24. As the move time follows the slowed
        // animation, the charge takes longer than 0.2 seconds of real time, and the effect starts
        // once the move time has passed 0.12.
        if (enuPhase == gECombatPhaseType_PowerRaise && pRecord->m_fTime < 0.2f)
        {
            pRecord->m_fPowerCharge = std::max(pRecord->m_fTime, 0.0f) / 0.2f;
            TSF32 const fCharge     = std::min(pRecord->m_fPowerCharge, 1.0f);
            pRecord->m_fSpeedFactor = 1.0f + (0.05f - 1.0f) * fCharge;
            if (pRecord->m_fPowerCharge > 0.6f && !pRecord->m_bPowerRaiseEffectStarted)
            {
                bCString strName = "eff_combat_powerraise";
                strName += NPCSuffix(pEntity);
                StartEffectAt(strName, pEntity);
                pRecord->m_bPowerRaiseEffectStarted = TSTrue;
            }
        }
        else
        {
            // The charge is cashed in once, the flag being cleared first: normal speed returns and
            // the remaining way grows, with a charge of 0.8 by a factor of 1.5 * 0.8 + 1 = 2.2.
            // InteruptPowerRaise does the same for a raise that is broken off, so the two formulas
            // belong together.
            pRecord->m_bPowerRaiseActive = TSFalse;
            pRecord->m_fSpeedFactor      = 1.0f;
            pRecord->m_fMovementLeft *= 1.5f * pRecord->m_fPowerCharge + 1.0f;
        }
    }
    // 8. A fighter's fight AI decides its combo inside the window, the
    // sooner the faster it attacks.
    bool bEndNow = false;
    if (!pRecord->m_bIsPlayer)
    {
        gCCombatAI * pAI = pOwner->GetCurrentFightAI();
        if (pAI && pAI->IsKindOf(&gCCombatAIMelee::GetThisType()))
        {
            auto *             pMeleeAI = static_cast<gCCombatAIMelee *>(pAI);
            auto *             pTarget  = dynamic_cast<eCGeometryEntity *>(pOwner->GetCurrentTarget());
            gECombatMove const enuKey   = pMeleeAI->SelectComboMove(pOwner, pTarget, gECombatMove_None);
            // The factor delays the decision for slow attackers: an attack speed of 0.3 gives 0.7,
            // and in a window from 0.4 to 0.8 the choice is taken after 0.68. A speed of 1 or more
            // decides at the window's begin, and the cap of 0.9 leaves the slowest a tenth of the
            // window.
            TSF32 const        fFactor  = std::clamp(1.0f - pMeleeAI->GetAttackSpeed(), 0.0f, 0.9f);
            if (pRecord->m_fTime > m_fComboBegin + (m_fComboEnd - m_fComboBegin) * fFactor && !pRecord->m_bComboDecided)
            {
                pOwner->SetNextMove(enuKey);
                // An answer of MoveWait leaves the decision open, so the fight AI is asked again
                // on the next frame. Other answers close it, None included.
                if (enuKey != gECombatMove_MoveWait)
                    pRecord->m_bComboDecided = TSTrue;
            }
            // A parade is taken whenever the fight AI asks for it, without waiting for the window,
            // and even if a combo was already settled.
            if (enuKey == gECombatMove_Parade)
            {
                pOwner->SetNextMove(enuKey);
                pRecord->m_bComboDecided = TSTrue;
            }
            if (pRecord->m_bComboDecided)
            {
                gECombatMove const enuNext = pOwner->GetNextMove();
                if (enuNext != gECombatMove_None)
                {
                    // The mark has to go before the combo starts, since StartCombo turns an attack
                    // combo down while it is set. The call's result is returned directly, because
                    // the record may have been replaced by then.
                    pRecord->m_bComboDecided = TSFalse;
                    return pOwner->StartComboMove(enuNext);
                }
                // Decided, but without a next move: the run is cut short. With an interruptible
                // begin of 0.5, an end at 1.0 and a factor of 0.7 it ends from 0.85 on. The end is
                // given in animation time and is translated first, so both borders are move time.
                TSF32 const fEnd   = GetMoveByAniTime(m_fMoveDuration);
                TSF32 const fBegin = m_fInteruptableBegin;
                if (pRecord->m_fTime >= fBegin + std::max(fEnd - fBegin, 0.0f) * fFactor)
                    bEndNow = true;
            }
        }
    }
    // 9.1 The player's slow motion, given back at the window's end.
    if (pRecord->m_bIsPlayer)
    {
        eCTimer & Timer = eCTimer::GetInstance();
        if (pRecord->m_fSlomoWindowBegin <= pRecord->m_fTime && pRecord->m_fTime < pRecord->m_fSlomoWindowEnd)
        {
            // A negative saved value means that the clock is not slowed by this run. It keeps the
            // scaling from being saved again on the next frame, which would store the slowed value
            // and make the slow motion permanent.
            if (pRecord->m_fSavedTimeScale < 0.0f)
            {
                pRecord->m_fSavedTimeScale = Timer.GetTimeScaling();
                Timer.SetTimeScaling(m_fSlomoTimeScale);
            }
        }
        else if (pRecord->m_fSavedTimeScale >= 0.0f)
        {
            Timer.SetTimeScaling(pRecord->m_fSavedTimeScale);
            pRecord->m_fSavedTimeScale = -1.0f;
        }
    }
    if (pRecord->m_bIsPlayer)
    {
        // 9.2 The special effect, once.
        if (!m_strSpecialEffect.IsEmpty() && !pRecord->m_bSpecialEffectStarted &&
            pRecord->m_fTime >= m_fSpecialEffectBegin)
        {
            StartEffectAt(m_strSpecialEffect, pEntity);
            pRecord->m_bSpecialEffectStarted = TSTrue;
        }
        // 9.3 A buffered combo starts past the middle of the window.
        if (m_fComboEnd > m_fComboBegin && pRecord->m_fTime > (m_fComboBegin + m_fComboEnd) / 2.0f &&
            pRecord->m_enuBufferedMove != gECombatMove_None)
        {
            gECombatMove const enuKey = pRecord->m_enuBufferedMove;
            if (gCCombatMove * pNext = GetMove(pOwner, enuKey))
            {
                pOwner->StartMove(pNext, pRecord->m_pStyle, enuKey);
                return TSTrue;
            }
        }
    }
    // 10. Go on, or end.
    bool const bEnd = bEndNow || !Actor.IsMotionRunning(eEMotionType_Primary1) ||
                      Actor.GetPlaySpeed(eEMotionType_Primary1) == 0.0f ||
                      (m_fMoveDuration > 0.0f && pRecord->m_fAniTime >= m_fMoveDuration);
    if (!bEnd)
    {
        // The speed is set again on each frame, because both the phase and the charge may have
        // changed: phase speed 2 with a charge factor of 0.525 gives 1.05.
        Actor.SetPlaySpeed(eEMotionType_Primary1, GetPhaseSpeed(pRecord->m_iPhaseIndex) * pRecord->m_fSpeedFactor);
        GoOn(pRecord, pEntity);
        return TSTrue;
    }
    // 12. The end: everything needed is read before the record goes.
    gCCombatStyle * pStyle = pOwner->GetCurrentStyle();
    // The follow animation and the follow move are chosen by the style's pose, so without a style
    // the run just finishes.
    if (!pStyle)
    {
        pOwner->FinishCurrentMove();
        return TSFalse;
    }
    gECombatPose const  enuPose       = pStyle->GetAniPose().GetPose().GetValue();
    bCString const &    strFollowAni  = enuPose == gECombatPose_P1   ? m_strFollowAnimationFileP1
                                        : enuPose == gECombatPose_P2 ? m_strFollowAnimationFileP2
                                                                     : m_strFollowAnimationFileP0;
    bCString const &    strFollowMove = enuPose == gECombatPose_P1   ? m_strFollowMoveP1
                                        : enuPose == gECombatPose_P2 ? m_strFollowMoveP2
                                                                     : m_strFollowMoveP0;
    eCAnimation2Admin * pAdmin        = eCAnimation2Admin::GetInstance();
    eCMotionResource2 * pFollowMotion = !strFollowAni.IsEmpty() && pAdmin
                                            ? pAdmin->QueryMotionDataEntity(strFollowAni, eEResourceLoadMode_Direct)
                                            : nullptr;
    // The follow animation goes onto the track before the run is finished, so the body has a
    // motion to show even if no follow move comes. The old motion fades with a fixed 0.1 and not
    // with this move's blend time.
    if (pFollowMotion)
    {
        bCString strFile = pFollowMotion->GetFileName();
        Actor.SetIntroExtroBlending(eEMotionType_Primary1, strFile);
        if (pAnimation->HasMotion(eEMotionType_Primary1))
        {
            Actor.SwitchFadeOut(eEMotionType_Primary1, TSFalse, 0.1f);
            pAnimation->StopMotion(eEMotionType_Primary1, 0.0f);
            Actor.SetTargetWeight(eEMotionType_Primary1, 0.0f, 0.0f);
            pAnimation->SetMotionOwner(eEMotionType_Primary1, eEMotionOwner_Engine);
        }
        pAnimation->SetMotion(eEMotionType_Primary1, pFollowMotion);
        if (pAnimation->HasMotion(eEMotionType_Primary1))
        {
            eSMotionPlayBackDesc Desc;
            Desc.m_fBlendInTime  = 0.0f;
            Desc.m_fBlendOutTime = 0.0f;
            Desc.m_iLoopCount    = 1;
            pAnimation->PlayMotion(eEMotionType_Primary1, &Desc, TSFalse);
        }
    }
    gCCombatMove * pFollow = nullptr;
    gECombatMove   enuKey  = gECombatMove_None;
    if (gCCombatSpecies * pSpecies = strFollowMove.IsEmpty() ? nullptr : GetCombatSpecies())
        pFollow = pSpecies->GetMove(strFollowMove);
    // For the player leaving a stumble, the buffered key takes the place of the configured follow
    // move. This holds even when the key leads to no move: pFollow is then null and nothing
    // follows.
    if (pRecord->m_bIsPlayer && m_enuAction == gECombatAction_Stumble &&
        pRecord->m_enuBufferedMove != gECombatMove_None)
    {
        enuKey  = pRecord->m_enuBufferedMove;
        pFollow = GetMove(pOwner, enuKey);
    }
    // From here on the record is not used any more. The follow move, the style and the key were
    // put into local variables for that reason.
    pOwner->FinishCurrentMove();
    if (pFollow)
    {
        pOwner->StartMove(pFollow, pStyle, enuKey);
        return TSTrue;
    }
    return TSFalse;
}

// A buffered move blocks the interruption, so a key that is already waiting is not overtaken. The
// time has to be past the begin; being equal is not enough. A record of another kind gives false.
TSBool gCCombatMoveMelee::IsInteruptable(gSCombatMoveInstance * a_pInstance) const
{
    gSCombatMoveInstanceMelee const * pRecord = GetMeleeInstance(a_pInstance);
    return pRecord && m_bIsInteruptable && pRecord->m_enuBufferedMove == gECombatMove_None &&
           pRecord->m_fTime > m_fInteruptableBegin;
}

// Decides whether the key may take over right now. Defensive keys may do so outside the combo
// window when the run can be interrupted; if not, they fall through to the window test like the
// attack keys.
TSBool gCCombatMoveMelee::CanStartComboMove(gSCombatMoveInstance * a_pInstance, gECombatMove a_enuKey) const
{
    if (!a_pInstance)
        return TSFalse;
    gCCombatMove * pNext = GetMove(a_pInstance->m_pCombatSystem, a_enuKey);
    // A move with a counter phase cannot lead into another one that has such a phase, whatever the
    // time is. A key without a move passes this test, so StartCombo checks for null by itself.
    if (pNext && pNext->IsKindOf(&gCCombatMoveMelee::GetThisType()) &&
        static_cast<gCCombatMoveMelee const *>(pNext)->HasCounterPhase() && HasCounterPhase())
        return TSFalse;
    switch (a_enuKey)
    {
    case gECombatMove_Parade:
    case gECombatMove_CounterParade:
        if (IsInteruptable(a_pInstance))
            return TSTrue;
        break;
    case gECombatMove_JumpBack:
    case gECombatMove_StrafeLeft:
    case gECombatMove_StrafeRight:
        // Jumping back and strafing can break off attacks only; a parade or a stumble refuses them
        // even inside the combo window.
        if (m_enuAction != gECombatAction_Attack)
            return TSFalse;
        if (IsInteruptable(a_pInstance))
            return TSTrue;
        break;
    default:
        break;
    }
    // Both borders belong to the window. With the default of 0 for begin and end only a time of
    // exactly 0 would fit, so a move without a window offers practically no combo.
    return m_fComboBegin <= a_pInstance->m_fTime && a_pInstance->m_fTime <= m_fComboEnd;
}

TSBool gCCombatMoveMelee::CanBufferNextMove(gSCombatMoveInstance * a_pInstance, gECombatMove a_enuKey) const
{
    if (!a_pInstance)
        return TSFalse;
    // During a stumble the parade key is always remembered; Update takes it up when the player's
    // stumble ends.
    if (m_enuAction == gECombatAction_Stumble && a_enuKey == gECombatMove_Parade)
        return TSTrue;
    if (a_pInstance->m_fTime > m_fComboEnd || m_enuAction != gECombatAction_Attack)
        return TSFalse;
    // Evading and parrying are reactions to the moment and are not kept for later. The remaining
    // keys may wait, provided the combo window has not closed.
    switch (a_enuKey)
    {
    case gECombatMove_CounterParade:
    case gECombatMove_Parade:
    case gECombatMove_JumpBack:
    case gECombatMove_StrafeLeft:
    case gECombatMove_StrafeRight:
        return TSFalse;
    default:
        return TSTrue;
    }
}

TSBool gCCombatMoveMelee::StartCombo(gSCombatMoveInstance * a_pInstance, gECombatMove a_enuKey)
{
    gSCombatMoveInstanceMelee * pRecord = GetMeleeInstance(a_pInstance);
    if (!pRecord || !pRecord->m_pCombatSystem)
        return TSFalse;
    gCCombatMove * pNext = GetMove(pRecord->m_pCombatSystem, a_enuKey);
    if (!pNext)
        return TSFalse;
    // Asked before the decision mark is changed below, and the mark is then weighed separately,
    // because CanStartComboMove looks only at time, keys and phases.
    TSBool     bOk          = CanStartComboMove(pRecord, a_enuKey);
    bool const bAttackCombo = a_enuKey != gECombatMove_CounterParade && a_enuKey != gECombatMove_Parade &&
                              a_enuKey != gECombatMove_JumpBack && a_enuKey != gECombatMove_StrafeLeft &&
                              a_enuKey != gECombatMove_StrafeRight;
    if (m_enuAction == gECombatAction_Attack && bAttackCombo)
    {
        // The first attack key of a run sets the mark, and a further one can no longer start at
        // once. Example: a key before the window is refused, marks the run and is buffered; Update
        // starts it past the window's middle. A second key then merely replaces the buffered one.
        if (pRecord->m_bComboDecided)
            bOk = TSFalse;
        pRecord->m_bComboDecided = TSTrue;
    }
    // The answer is passed on without touching the record again, as starting the next move may
    // have ended this run.
    if (bOk)
        return pRecord->m_pCombatSystem->StartMove(pNext, pRecord->m_pStyle, a_enuKey);
    if (CanBufferNextMove(pRecord, a_enuKey))
    {
        pRecord->m_enuBufferedMove = a_enuKey;
        return TSTrue;
    }
    return TSFalse;
}

void gCCombatMoveMelee::StopCombo(gSCombatMoveInstance * a_pInstance)
{
    gSCombatMoveInstanceMelee * pRecord = GetMeleeInstance(a_pInstance);
    if (!pRecord)
        return;
    // Sets the mark with no next move behind it. In Update this is the state that lets a fighter
    // led by the fight AI end its run early, once it may be interrupted.
    pRecord->m_bComboDecided = TSTrue;
    if (pRecord->m_pCombatSystem)
        pRecord->m_pCombatSystem->SetNextMove(gECombatMove_None);
}

// Returns true in every case, also when there was nothing to break off. The charge gathered so far
// still lengthens the remaining movement; only the slowed raise ends. Since the active flag is
// cleared, Update does not apply the gain a second time.
TSBool gCCombatMoveMelee::InteruptPowerRaise(gSCombatMoveInstance * a_pInstance)
{
    gSCombatMoveInstanceMelee * pRecord = GetMeleeInstance(a_pInstance);
    if (!pRecord || pRecord->m_iPhaseIndex < 0 || pRecord->m_iPhaseIndex >= m_arrPhases.GetCount())
        return TSTrue;
    if (m_arrPhases[pRecord->m_iPhaseIndex].GetPhaseType() == gECombatPhaseType_PowerRaise &&
        pRecord->m_bPowerRaiseActive)
    {
        pRecord->m_bPowerRaiseActive = TSFalse;
        pRecord->m_fSpeedFactor      = 1.0f;
        pRecord->m_fMovementLeft *= 1.5f * pRecord->m_fPowerCharge + 1.0f;
    }
    return TSTrue;
}

void gCCombatMoveMelee::Interupt(gSCombatMoveInstance * a_pInstance)
{
    gSCombatMoveInstanceMelee * pRecord = GetMeleeInstance(a_pInstance);
    if (!pRecord)
        return;
    // The order is essential: Finish hands body, clock and trail back only while the interrupted
    // mark is not set. With the mark set first, nothing would be given back. The later Finish at
    // the run's real end then clears only the references.
    Finish(pRecord);
    pRecord->m_bInterrupted = TSTrue;
}

void gCCombatMoveMelee::Finish(gSCombatMoveInstance * a_pInstance)
{
    gSCombatMoveInstanceMelee * pRecord = GetMeleeInstance(a_pInstance);
    if (!pRecord)
        return;
    // For a run that was interrupted this has been done already, and by now another animation or
    // movement may be in charge of the body, which a second hand-back would disturb.
    if (!pRecord->m_bInterrupted)
    {
        eCEntity * pEntity = pRecord->m_pCombatSystem ? pRecord->m_pCombatSystem->GetEntity() : nullptr;
        if (pEntity)
        {
            if (auto * pAnimation = static_cast<eCAnimation_PS *>(pEntity->GetPropertySet(eEPropertySetType_Animation)))
                pAnimation->SetMotionOwner(eAnimShared::eEMotionType_Primary1,
                                           static_cast<eAnimShared::eEMotionOwner>(6));
            if (auto * pMovement =
                    static_cast<gCCharacterMovement_PS *>(pEntity->GetPropertySet(eEPropertySetType_CharacterMovement)))
            {
                bCVector vecZero(0.0f);
                pMovement->EnableCombatMovementFromSPU(TSFalse, eCEntityProxy(), vecZero);
                pMovement->EnableCombatRotationFromSPU(TSFalse, vecZero);
                // Has to come before the references are cleared at the end of this method, since
                // the saved target is read from the record here.
                pMovement->SetAlignmentTarget(pRecord->m_PreviousAlignmentTarget.GetEntity(), TSTrue);
                pMovement->EnableMovementFromSPU(TSTrue);
                pMovement->EnableRotationFromSPU(TSTrue);
                if (pMovement->IsFalling())
                    pMovement->MarkSpatialStateAsUninited(TSFalse);
                else
                    pMovement->StopMovement(TSTrue);
            }
        }
        // The game's clock is shared: a slowed run gives its scaling back.
        if (pRecord->m_fSavedTimeScale >= 0.0f)
        {
            eCTimer::GetInstance().SetTimeScaling(pRecord->m_fSavedTimeScale);
            pRecord->m_fSavedTimeScale = -1.0f;
        }
        eCGeometryEntity * pWeapon = GetWeapon(pRecord->m_pCombatSystem);
        if (auto * pStrip =
                pWeapon ? static_cast<eCStrip_PS *>(pWeapon->GetPropertySet(eEPropertySetType_Strip)) : nullptr)
        {
            // The strip is hidden and gets back the colours that Start read, so a recoloured trail
            // does not stay on the weapon for the next blow.
            pStrip->SetEnabled(TSFalse);
            pStrip->SetEndColor(pRecord->m_StripEndColor);
            pStrip->SetStartColor(pRecord->m_StripStartColor);
        }
    }
    pRecord->m_PreviousAlignmentTarget = eCEntityProxy();
    pRecord->m_AlignTarget             = eCEntityProxy();
    pRecord->m_CounterTarget           = eCEntityProxy();
    pRecord->m_strCounterMaterial.Clear();
}

// --- the hit test -------------------------------------------------------------------------

TSF32 gCCombatMoveMelee::GetHitRange(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle) const
{
    // A style that is null or not a melee style has no range here, so the answer is 0 rather than
    // the move's offset alone.
    if (!a_pStyle || !a_pStyle->IsKindOf(&gCCombatStyleMelee::GetThisType()))
        return 0.0f;
    return GetMeleeHitRange(a_pOwner, *static_cast<gCCombatStyleMelee const *>(a_pStyle));
}

TSF32 gCCombatMoveMelee::GetMeleeHitRange(gCCombatSystem_PS * a_pOwner, gCCombatStyleMelee const & a_Style) const
{
    // Three parts make the range: 150 from the style, 10 from this move and 20 from the weapon in
    // the chosen hand give 180. With an empty hand the last part is missing. Negative offsets are
    // not limited.
    TSF32 fRange = a_Style.GetHitRange() + m_fHitDistanceOffset;
    if (eCGeometryEntity * pWeapon = GetWeapon(a_pOwner))
        if (auto const * pItem = static_cast<gCItem_PS const *>(pWeapon->GetPropertySet(eEPropertySetType_Item)))
            fRange += pItem->GetCombatHitRangeOffset();
    return fRange;
}

// Collects what the hit test needs from the attacker, so that a blow tested against many targets
// reads it once. Without a melee style or a body the result is returned half filled, and the test
// answers None for it.
gCCombatMoveMelee::SHitAttacker gCCombatMoveMelee::GetHitAttacker(gCCombatSystem_PS * a_pAttacker) const
{
    SHitAttacker Attacker;
    Attacker.m_pCombat = a_pAttacker;
    if (!a_pAttacker)
        return Attacker;
    // Within a fight-AI decision the fighter's side is the same for every
    // candidate: read once, then only this move's direction and reach.
    if (CFAIQuestion * pQuestion = FindFAIQuestion(a_pAttacker, nullptr))
        return GetHitAttackerIn(*pQuestion);
    gCCombatStyle * pStyle = a_pAttacker->GetCurrentStyle();
    Attacker.m_pStyle      = g_IsMeleeCombatStyle(pStyle) ? pStyle : nullptr;
    Attacker.m_pBody       = a_pAttacker->GetGeometryEntity();
    if (!Attacker.m_pStyle || !Attacker.m_pBody)
        return Attacker;
    Attacker.m_vecPosition = Attacker.m_pBody->GetWorldMatrix().GetTranslation();
    Attacker.m_vecFacing   = Attacker.m_pBody->GetWorldMatrix().GetZAxis();
    Attacker.m_vecMoveDir  = CalcMoveDir(Attacker.m_vecFacing);
    if (gCCombatSpecies * pSpecies = a_pAttacker->GetSpecies())
        Attacker.m_fMeleeDistance = pSpecies->GetMeleeDistanceRadius();
    // (The style was found a melee style above.)
    Attacker.m_fHitRange = GetMeleeHitRange(a_pAttacker, *static_cast<gCCombatStyleMelee const *>(Attacker.m_pStyle));
    return Attacker;
}

// Inlined into GetHitAttacker and the test of the decision's opponent.
[[gnu::always_inline]] inline gCCombatMoveMelee::SHitAttacker
gCCombatMoveMelee::GetHitAttackerIn(CFAIQuestion & a_Question) const
{
    SHitAttacker Attacker;
    Attacker.m_pCombat   = a_Question.m_pSelf;
    Attacker.m_pQuestion = &a_Question;
    // The fighter's style, body, position and facing are read at the first candidate and reused
    // for the rest of the decision. This relies on the fighter not moving while the decision is
    // being made.
    if (!a_Question.m_bSelfRead)
        ReadFAISelf(a_Question);
    Attacker.m_pStyle = a_Question.m_pSelfStyle;
    Attacker.m_pBody  = a_Question.m_pSelfBody;
    if (!Attacker.m_pStyle || !Attacker.m_pBody)
        return Attacker;
    Attacker.m_vecPosition    = a_Question.m_vecSelfPosition;
    Attacker.m_vecFacing      = a_Question.m_vecSelfFacing;
    Attacker.m_vecMoveDir     = CalcMoveDir(Attacker.m_vecFacing);
    Attacker.m_fMeleeDistance = a_Question.m_fSelfMeleeDistance;
    TSI32 const iHand         = m_enuWeaponSide == gECombatMoveSide_Left ? 0 : 1;
    // The weapon's offset is remembered per hand, as candidates may strike with either one. The
    // read mark is set for an empty hand too, so its 0 is not looked up again.
    if (!a_Question.m_arrWeaponRead[iHand])
    {
        a_Question.m_arrWeaponRead[iHand] = TSTrue;
        eCGeometryEntity * pWeapon        = GetWeapon(a_Question.m_pSelf);
        auto const *       pItem =
            pWeapon ? static_cast<gCItem_PS const *>(pWeapon->GetPropertySet(eEPropertySetType_Item)) : nullptr;
        a_Question.m_arrWeaponOffset[iHand] = pItem ? pItem->GetCombatHitRangeOffset() : 0.0f;
    }
    // The three parts are added in the same order as in GetMeleeHitRange, so both ways round alike
    // and give the same range for the same weapon.
    Attacker.m_fHitRange = static_cast<gCCombatStyleMelee const *>(Attacker.m_pStyle)->GetHitRange() +
                           m_fHitDistanceOffset + a_Question.m_arrWeaponOffset[iHand];
    return Attacker;
}

gCCombatMoveMelee::gEHitTargetResult gCCombatMoveMelee::IsHitTarget(gCCombatSystem_PS * a_pAttacker, TSI32 a_iPhase,
                                                                    eCGeometryEntity * a_pTarget, TSF32 a_fAdvance,
                                                                    bCVector const & a_vecTargetOffset)
{
    if (!a_pTarget || a_iPhase < 0 || a_iPhase >= m_arrPhases.GetCount())
        return gEHitTargetResult_None;
    return IsHitTargetBy(GetHitAttacker(a_pAttacker), a_iPhase, a_pTarget, a_fAdvance, a_vecTargetOffset);
}

gCCombatMoveMelee::gEHitTargetResult gCCombatMoveMelee::IsHitTargetBy(SHitAttacker const & a_Attacker, TSI32 a_iPhase,
                                                                      eCGeometryEntity * a_pTarget, TSF32 a_fAdvance,
                                                                      bCVector const & a_vecTargetOffset)
{
    // The test of the decision's opponent is made apart, so that the test
    // of the other targets (many per blow) carries nothing of the decision.
    if (a_Attacker.m_pQuestion)
        if (CFAIQuestion * pKnown = ReadFAITarget(a_Attacker.m_pQuestion, a_pTarget))
            return IsHitTargetWith<true>(a_Attacker, a_iPhase, a_pTarget, a_fAdvance, a_vecTargetOffset, pKnown);
    return IsHitTargetWith<false>(a_Attacker, a_iPhase, a_pTarget, a_fAdvance, a_vecTargetOffset, nullptr);
}

// Inlined into IsHitTargetBy, its only caller: a blow's walk over its
// targets calls that once per target.
template <bool KNOWN>
[[gnu::always_inline]] inline gCCombatMoveMelee::gEHitTargetResult
gCCombatMoveMelee::IsHitTargetWith(SHitAttacker const & a_Attacker, TSI32 a_iPhase, eCGeometryEntity * a_pTarget,
                                   TSF32 a_fAdvance, bCVector const & a_vecTargetOffset, CFAIQuestion * a_pKnown)
{
    gCCombatStyle * const pStyle = a_Attacker.m_pStyle;
    if (!a_pTarget || !pStyle || !a_Attacker.m_pBody || a_iPhase < 0 || a_iPhase >= m_arrPhases.GetCount())
        return gEHitTargetResult_None;
    gCCombatMoveMeleePhase const & Phase   = m_arrPhases[a_iPhase];
    gECombatPhaseType const        enuType = Phase.GetPhaseType().GetValue();
    // Only hit and counter-attack phases can strike. For the other types the answer is None, which
    // is different from a blow that misses by range or angle.
    if (enuType != gECombatPhaseType_Hit && enuType != gECombatPhaseType_CounterAttack)
        return gEHitTargetResult_None;
    // The target's place, component and species: the attacker's decision's
    // when the target is its opponent.
    CFAIQuestion * const pKnown = KNOWN ? a_pKnown : nullptr;
    bCVector const       vecTarget =
        (pKnown ? pKnown->m_vecTargetPosition : a_pTarget->GetWorldMatrix().GetTranslation()) + a_vecTargetOffset;
    // The place the blow is struck from: the way the attacker still covers until the hit point,
    // along the direction of its movement. The target's own expected way comes in through the
    // offset above.
    bCVector const      vecStep        = a_Attacker.m_vecMoveDir * a_fAdvance;
    bCVector const      vecOwn         = a_Attacker.m_vecPosition;
    gCCombatSystem_PS * pTargetCombat  = nullptr;
    gCCombatSpecies *   pTargetSpecies = nullptr;
    if (pKnown)
    {
        pTargetCombat  = pKnown->m_pTargetCombat;
        pTargetSpecies = pKnown->m_pTargetSpecies;
    }
    else
    {
        pTargetCombat  = static_cast<gCCombatSystem_PS *>(a_pTarget->GetPropertySet(eEPropertySetType_CombatSystem));
        pTargetSpecies = pTargetCombat ? pTargetCombat->GetSpecies() : nullptr;
    }
    // A target without combat species, such as a thing, cannot parry or counter. It goes to the
    // simpler object test, which receives the attacker's position already moved by the step.
    if (!pTargetSpecies)
        return IsHitObject(a_Attacker, Phase, a_pTarget, vecOwn + vecStep);
    // Within a decision everything else the test reads is the decision's:
    // the same key has the same answer.
    gECombatParadeType const enuAttack = GetAttackType(pStyle);
    // The key holds every value in which two candidates of one decision can differ for this test.
    // Different moves with equal values share an answer. If the test ever reads another setting of
    // the move, that setting has to join the key, or a wrong answer would be reused.
    SMeleeHitKey const Key(vecStep, a_vecTargetOffset, a_Attacker.m_fHitRange, Phase.GetMinAngle(), Phase.GetMaxAngle(),
                           static_cast<TSU32>(enuAttack),
                           m_enuAttackStumbleType == gECombatAttackStumble_ParadeType ? 1u : 0u);
    if (pKnown && pKnown->m_bHitKnown && Key.IsSame(pKnown->m_arrHitKey))
        return static_cast<gEHitTargetResult>(pKnown->m_iHitResult);
    gEHitTargetResult const enuResult = TestHitTargetSpecies<KNOWN>(a_Attacker, Phase, a_pTarget, vecTarget, vecStep,
                                                                    pTargetCombat, pTargetSpecies, enuAttack, pKnown);
    if (pKnown)
    {
        std::memcpy(pKnown->m_arrHitKey, Key.m_arrBits, sizeof Key.m_arrBits);
        pKnown->m_bHitKnown   = TSTrue;
        pKnown->m_iHitResult  = enuResult;
        // Marks whether the answer can also be found by a shorter key, before the attacker's side
        // is gathered. That is possible only if the offset is the one kept in the decision and the
        // movement goes exactly along the facing, because the advance alone then stands for the
        // whole step.
        pKnown->m_bShortKnown = a_Attacker.m_pQuestion == pKnown && pKnown->m_bOffsetKept &&
                                        IsSameBits(a_vecTargetOffset, pKnown->m_vecKeptOffset) &&
                                        IsSameBits(a_Attacker.m_vecMoveDir, pKnown->m_vecSelfFacing)
                                    ? TSTrue
                                    : TSFalse;
        if (pKnown->m_bShortKnown)
        {
            // The short key puts the bare advance in the place of the step and offset vectors and
            // takes the other five entries over from the full key.
            TSU32 const arrShort[6] = {SMeleeHitKey::Bits(a_fAdvance),
                                       Key.m_arrBits[6],
                                       Key.m_arrBits[7],
                                       Key.m_arrBits[8],
                                       Key.m_arrBits[9],
                                       Key.m_arrBits[10]};
            std::memcpy(pKnown->m_arrShortKey, arrShort, sizeof arrShort);
        }
    }
    return enuResult;
}

template <bool KNOWN>
[[gnu::always_inline]] inline gCCombatMoveMelee::gEHitTargetResult gCCombatMoveMelee::TestHitTargetSpecies(
    SHitAttacker const & a_Attacker, gCCombatMoveMeleePhase const & a_Phase, eCGeometryEntity * a_pTarget,
    bCVector const & a_vecTarget, bCVector const & a_vecStep, gCCombatSystem_PS * a_pTargetCombat,
    gCCombatSpecies * a_pTargetSpecies, gECombatParadeType a_enuAttack, CFAIQuestion * a_pKnown)
{
    // The tests run from cheap to dear and the first that fails decides: reach, then angle, then
    // the target's parade, then its counter phase, and what is left is a hit. A parade therefore
    // comes before a counter, and neither is asked for a target that is out of range.
    gCCombatMoveMeleePhase const & Phase          = a_Phase;
    bCVector const &               vecTarget      = a_vecTarget;
    bCVector const &               vecStep        = a_vecStep;
    gCCombatSystem_PS * const      pTargetCombat  = a_pTargetCombat;
    gCCombatSpecies * const        pTargetSpecies = a_pTargetSpecies;
    gECombatParadeType const       enuAttack      = a_enuAttack;
    CFAIQuestion * const           pKnown         = KNOWN ? a_pKnown : nullptr;
    bCVector const                 vecOwn         = a_Attacker.m_vecPosition;
    TSF32 const                    fRadius        = pTargetSpecies->GetHitSufferRadius();
    bCVector                       vecToward      = vecTarget - vecOwn;
    TSF32 const                    fReach         = a_Attacker.m_fHitRange + fRadius;
    // If the attacker does not advance, the squared distance is enough to refuse a far target
    // without a square root. With a step the full calculation is needed, since the step may bring
    // the target into reach.
    if (vecStep.GetX() == 0.0f && vecStep.GetY() == 0.0f && vecStep.GetZ() == 0.0f &&
        IsBeyondReach(vecToward.GetSquareMagnitude(), fReach))
        return gEHitTargetResult_OutOfRange;
    // Within a decision the same way has the same length and direction:
    // measured once for it.
    TSF32 fDistance = 0.0f;
    // The flattened direction of a kept way is kept with it (made on its
    // first sector test).
    bool const bKeptWay = pKnown && pKnown->m_bTowardKnown && IsSameBits(pKnown->m_vecTowardWay, vecToward);
    if (bKeptWay)
    {
        fDistance = pKnown->m_fTowardDistance;
        vecToward = pKnown->m_vecTowardUnit;
    }
    else
    {
        bCVector const vecWay = vecToward;
        fDistance             = vecToward.GetMagnitude();
        // Below the epsilon the vector is left as it is, since dividing by a distance near 0 would
        // blow it up. Both then stand on nearly the same spot.
        if (fDistance > g_fEpsilon)
            vecToward = vecToward * (1.0f / fDistance);
        if (pKnown)
        {
            pKnown->m_bTowardKnown    = TSTrue;
            pKnown->m_bTowardFlat     = TSFalse;
            pKnown->m_vecTowardWay    = vecWay;
            pKnown->m_fTowardDistance = fDistance;
            pKnown->m_vecTowardUnit   = vecToward;
        }
    }
    // Only the part of the step that leads towards the target counts. A step sideways or away
    // gives 0 and does not make the distance larger.
    TSF32 const fAlong     = std::max(vecToward.GetDotProduct(vecStep), 0.0f);
    TSF32 const fMinimum   = a_Attacker.m_fMeleeDistance + fRadius;
    // The advance cannot carry the attacker nearer than the two radii allow. Distance 250, advance
    // 80, melee radius 60 and target radius 30: 170 remain, above the minimum of 90. With a hit
    // range of 150 the reach is 180, so the target is in range. A hit range below the melee radius
    // can never reach anyone.
    TSF32 const fEffective = std::max(fDistance - fAlong, fMinimum);
    if (fEffective > fReach)
        return gEHitTargetResult_OutOfRange;
    bCVector vecFlat;
    if (bKeptWay && pKnown->m_bTowardFlat)
        vecFlat = pKnown->m_vecTowardFlat;
    else
    {
        gCCombatMoveMeleePhase::GetFlatDirection(vecToward, vecFlat);
        if (pKnown)
        {
            // The kept flat direction belongs to the way that was stored above. A new way clears
            // this mark there, so a flat direction of an older way is not used.
            pKnown->m_bTowardFlat   = TSTrue;
            pKnown->m_vecTowardFlat = vecFlat;
        }
    }
    // The sector is taken from the attacker's present facing, while the direction leads to the
    // place where the target is expected. A turn that is still to come before the hit is not
    // considered.
    if (!Phase.IsFlatDirectionInPhase(a_Attacker.m_vecFacing, vecFlat))
        return gEHitTargetResult_OutOfAngle;
    gCCombatMove *         pTargetMove   = pKnown ? pKnown->m_pTargetMove : pTargetCombat->GetCurrentMove();
    gSCombatMoveInstance * pTargetRecord = pKnown ? pKnown->m_pTargetRecord : pTargetCombat->GetCurrentMoveInstance();
    // Without a current move and its record the target cannot be parrying, and the question is
    // left out.
    if (pTargetMove && pTargetRecord)
    {
        // Within a decision the opponent's parade answers the same for the
        // same attack type and direction: asked once for them.
        TSBool bParade = TSFalse;
        if (pKnown && pKnown->m_bParadeKnown && pKnown->m_enuParadeAttack == enuAttack &&
            pKnown->m_vecParadeToward == vecToward)
            bParade = pKnown->m_bParadeIn;
        else
        {
            // The attack type is part of the question, since a parade may hold against one type
            // and not against another. The direction is the one from the attacker to the target.
            bParade = pTargetMove->IsInParade(pTargetRecord, enuAttack, vecToward);
            if (pKnown)
            {
                pKnown->m_bParadeKnown    = TSTrue;
                pKnown->m_enuParadeAttack = enuAttack;
                pKnown->m_vecParadeToward = vecToward;
                pKnown->m_bParadeIn       = bParade;
            }
        }
        if (bParade)
            return gEHitTargetResult_Parade;
    }
    gSCombatMoveInstanceMelee * pTargetMelee = pKnown ? pKnown->m_pTargetMelee : GetMeleeInstance(pTargetRecord);
    if (pTargetMelee && m_enuAttackStumbleType == gECombatAttackStumble_ParadeType)
    {
        // The cast is valid because GetMeleeInstance returns a record only for a melee move.
        auto const * pOther = static_cast<gCCombatMoveMelee const *>(pTargetMelee->m_pMove);
        TSI32 const  iOther = pTargetMelee->m_iPhaseIndex;
        if (iOther >= 0 && iOther < pOther->m_arrPhases.GetCount())
        {
            gCCombatMoveMeleePhase const & Other = pOther->m_arrPhases[iOther];
            // The opponent's phase against the direction from the fighter:
            // within a decision the same for every candidate that finds the
            // same direction, so tested once for it.
            TSBool bInPhase = TSFalse;
            if (pKnown && pKnown->m_bCounterKnown && pKnown->m_vecCounterToward == vecToward)
                bInPhase = pKnown->m_bCounterInPhase;
            else
            {
                // Seen from the opponent: its own facing and the direction back to the attacker,
                // hence the factor of -1. The opponent's phase sector must cover the attacker for
                // a counter to work.
                bInPhase = Other.IsDirectionInPhase(a_pTarget->GetWorldMatrix().GetZAxis(), vecToward * -1.0f);
                if (pKnown)
                {
                    pKnown->m_bCounterKnown    = TSTrue;
                    pKnown->m_vecCounterToward = vecToward;
                    pKnown->m_bCounterInPhase  = bInPhase;
                }
            }
            // Only the two counter types change the result. An opponent in another phase, even
            // with the attacker inside its sector, is simply hit.
            if (bInPhase)
            {
                if (Other.GetPhaseType() == gECombatPhaseType_CounterParade)
                    return gEHitTargetResult_CounterParade;
                if (Other.GetPhaseType() == gECombatPhaseType_CounterAttack)
                    return gEHitTargetResult_CounterAttack;
            }
        }
    }
    return gEHitTargetResult_Hit;
}

gCCombatMoveMelee::gEHitTargetResult gCCombatMoveMelee::IsHitTarget(gCCombatSystem_PS * a_pAttacker,
                                                                    eCGeometryEntity * a_pTarget, TSF32 a_fPrediction)
{
    TSF32 fTime    = 0.0f;
    TSF32 fAniTime = 0.0f;
    // If this very move is running, the next hit is searched from the run's present times.
    // Otherwise both times stay 0 and the answer is for a move that would start now.
    if (a_pAttacker && a_pAttacker->GetCurrentMove() == this)
        if (gSCombatMoveInstanceMelee const * pOwn = GetMeleeInstance(a_pAttacker->GetCurrentMoveInstance()))
        {
            fTime    = pOwn->m_fTime;
            fAniTime = pOwn->m_fAniTime;
        }
    TSF32       fToHit = 0.0f;
    TSI32 const iPhase = GetNextHitPointPhase(fToHit, fTime);
    // No hit is left, either because the move has none or because its last one has passed, so
    // there is no moment to test for.
    if (iPhase < 0)
        return gEHitTargetResult_None;
    return IsHitTargetFrom(a_pAttacker, a_pTarget, a_fPrediction, fAniTime, iPhase, fToHit);
}

gCCombatMoveMelee::gEHitTargetResult gCCombatMoveMelee::IsHitTargetFrom(gCCombatSystem_PS * a_pAttacker,
                                                                        eCGeometryEntity *  a_pTarget,
                                                                        TSF32 a_fPrediction, TSF32 a_fAniTime,
                                                                        TSI32 a_iPhase, TSF32 a_fToHit)
{
    // The target's combat component, its melee record and the direction
    // that record's move carries it: the decision's when the target is its
    // opponent.
    if (CFAIQuestion * pKnown = ReadFAITarget(FindFAIQuestion(a_pAttacker, nullptr), a_pTarget))
        return IsHitTargetFromIn(*pKnown, a_pTarget, a_fPrediction, a_fAniTime, a_iPhase, a_fToHit);
    TSI32 const         iPhase   = a_iPhase;
    TSF32 const         fToHit   = a_fToHit;
    // The way the attacker still makes between the present animation time and the hit point; both
    // are animation time, unlike fToHit, which is move time.
    TSF32 const         fAdvance = GetMovementDistance(a_fAniTime, m_arrPhases[iPhase].GetHitPoint());
    // The offset is the way the target is expected to make until the hit, scaled by the
    // prediction: 0 takes the target where it stands, 1 trusts the forecast fully. A target in a
    // melee move is carried by that move; another one goes on with its body's velocity, so 100
    // units per second, 0.4 seconds and a prediction of 0.5 give 20 units. Without either it stays
    // 0.
    bCVector            vecOffset(0.0f);
    gCCombatSystem_PS * pTargetCombat =
        a_pTarget ? static_cast<gCCombatSystem_PS *>(a_pTarget->GetPropertySet(eEPropertySetType_CombatSystem))
                  : nullptr;
    gSCombatMoveInstanceMelee const * pOther =
        pTargetCombat ? GetMeleeInstance(pTargetCombat->GetCurrentMoveInstance()) : nullptr;
    if (pOther)
    {
        // Without a stretch of movement its time line need not be walked.
        auto const * pMove = static_cast<gCCombatMoveMelee const *>(pOther->m_pMove);
        // The target's own run is carried forward by fToHit in its move time and translated to
        // animation time, because the movement window is given in the latter. Its phases can run
        // at other speeds than the attacker's.
        TSF32 const  fMoved =
            pMove->HasNoMovementStretch()
                 ? 0.0f
                 : pMove->GetMovementDistance(pOther->m_fAniTime, pMove->GetAniByMoveTime(pOther->m_fTime + fToHit));
        vecOffset = pMove->CalcMoveDir(pTargetCombat) * (fMoved * a_fPrediction);
    }
    else if (auto const * pBody = a_pTarget ? static_cast<eCRigidBodyBase_PS const *>(
                                                  a_pTarget->GetPropertySet(eEPropertySetType_RigidBody))
                                            : nullptr)
        vecOffset = pBody->GetLinearVelocity() * (fToHit * a_fPrediction);
    return IsHitTarget(a_pAttacker, iPhase, a_pTarget, fAdvance, vecOffset);
}

// The decision's side of the test (its reads and the attacker's side from
// it) in one body: every candidate of a decision goes this way.
[[gnu::flatten]] gCCombatMoveMelee::gEHitTargetResult
gCCombatMoveMelee::IsHitTargetFromIn(CFAIQuestion & a_Known, eCGeometryEntity * a_pTarget, TSF32 a_fPrediction,
                                     TSF32 a_fAniTime, TSI32 a_iPhase, TSF32 a_fToHit)
{
    TSI32 const    iPhase    = a_iPhase;
    TSF32 const    fAdvance  = GetMovementDistance(a_fAniTime, m_arrPhases[iPhase].GetHitPoint());
    bCVector const vecOffset = GetFAITargetOffset(a_Known, a_fToHit, a_fPrediction);
    if (!a_pTarget || iPhase < 0 || iPhase >= m_arrPhases.GetCount())
        return gEHitTargetResult_None;
    // The kept answer is looked up before the attacker's side is gathered
    // for the test (with the same values as the test's own look-up): most
    // candidates find it.
    if (!a_Known.m_bSelfRead)
        ReadFAISelf(a_Known);
    gEHitTargetResult enuKept = gEHitTargetResult_None;
    // A kept answer was made from equal values, so it is returned without gathering the attacker's
    // side or testing again. For this the fighter's own values have to be read already, which is
    // why that happens just before.
    if (FindFAIKeptHit(a_Known, iPhase, fAdvance, vecOffset, enuKept))
        return enuKept;
    // Nothing matching is kept, so the full test runs with the decision's values and stores its
    // answer there for the candidates that follow.
    return IsHitTargetWith<true>(GetHitAttackerIn(a_Known), iPhase, a_pTarget, fAdvance, vecOffset, &a_Known);
}
