#ifndef TS_COMBATMOVEMELEE_H_INCLUDED
#define TS_COMBATMOVEMELEE_H_INCLUDED

// gCCombatMoveMelee: a close-range blow, parade or stumble played as one
// animation cut into typed phases (raise, power raise, hit, hoover,
// recover, parade, strafe, counter parade, counter attack). The phases say
// when the move hits or counters and how fast each stretch of the animation
// plays; the move also names its combo follow-ups, follow moves and
// animations per combat pose, its forward movement, its alignment, its
// slow-motion and special-effect windows and the reactions it causes.
//
// Two clocks: animation time (the motion's play time; PhaseBegin, HitPoint,
// MovementBegin/End and MoveDuration) and move time (the instance's Time;
// ComboBegin/End, InteruptableBegin, SlomoBegin/End, SpecialEffectBegin).
// A phase type with a fixed duration ("PhaseDuration...", 0 = none) plays
// its stretch of the animation at the speed that makes it last that long.
// Phases are held in ascending PhaseBegin order by the data (never sorted
// here); a phase ends at the next one's begin, the last at MoveDuration.
//
// Stored data: the combat object's properties, then the 52 properties
// below in registration order; no data of its own.

#include <bit>
#include <cfloat>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/math/ts_color.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/combat/ts_combatmove.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

class bCMatrix;
class bCXMLParserNode;
class eCDynamicEntity;
class eCRigidBodyBase_PS;
class gCCombatAIMelee;
class gCCombatStyleMelee;

enum gECombatHitDirection : TSI32
{
    gECombatHitDirection_Fore  = 0,
    gECombatHitDirection_Left  = 1,
    gECombatHitDirection_Right = 2
};

enum gECombatComboParade : TSI32
{
    gECombatComboParade_None    = 0,
    gECombatComboParade_Parade  = 1,
    gECombatComboParade_Parade1 = 2
};

enum gECombatMoveSide : TSI32
{
    gECombatMoveSide_Left  = 0,
    gECombatMoveSide_Right = 1
};

// Free has a name but aligns like None.
enum gEAlignToTarget : TSI32
{
    gEAlignToTarget_None      = 0,
    gEAlignToTarget_TargetDir = 1,
    gEAlignToTarget_Target    = 2,
    gEAlignToTarget_Free      = 3
};

enum gECombatAttackStumble : TSI32
{
    gECombatAttackStumble_None       = 0,
    gECombatAttackStumble_ParadeType = 1
};

// Value 0 has no name.
enum gECombatPhaseType : TSI32
{
    gECombatPhaseType_Raise         = 1,
    gECombatPhaseType_PowerRaise    = 2,
    gECombatPhaseType_Hit           = 3,
    gECombatPhaseType_Hoover        = 4,
    gECombatPhaseType_Recover       = 5,
    gECombatPhaseType_Parade        = 6,
    gECombatPhaseType_Strafe        = 7,
    gECombatPhaseType_CounterParade = 8,
    gECombatPhaseType_CounterAttack = 9
};

TS_DECLARE_PROPERTY_ENUM(gECombatHitDirection)
TS_DECLARE_PROPERTY_ENUM(gECombatComboParade)
TS_DECLARE_PROPERTY_ENUM(gECombatMoveSide)
TS_DECLARE_PROPERTY_ENUM(gEAlignToTarget)
TS_DECLARE_PROPERTY_ENUM(gECombatAttackStumble)
TS_DECLARE_PROPERTY_ENUM(gECombatPhaseType)

// Raised by every write of a melee move's time line, of any move, and of
// the other values the fight AI keeps of a move with it: a phase's type,
// begin, hit point or angles, a move's phases, duration, fixed durations,
// action, attack type and its switch, or forward movement (distance,
// begin, end), whether through a setter, the property system (its change
// notifications, a copy, the defaults), an assignment or an Access
// function (raised when the writable reference is handed out: write
// through it before the move is asked again, as every caller does). What
// is worked out of a time line is kept with the count it was worked out
// at and reused only while the count is the same. Main thread only.
GAME_EXPORT extern TSU32 g_u32MeleeTimeLineWrites;

// The accessors of TS_COMPONENT_PROPERTY for a member of the time line:
// every way to write it raises the count above.
#define TS_MELEE_TIMELINE_PROPERTY(TYPE, NAME, MEMBER)                                                                 \
    TYPE const & Get##NAME() const                                                                                     \
    {                                                                                                                  \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    TYPE & Access##NAME()                                                                                              \
    {                                                                                                                  \
        ++g_u32MeleeTimeLineWrites;                                                                                    \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    void Set##NAME(TYPE const & a_Value)                                                                               \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        ++g_u32MeleeTimeLineWrites;                                                                                    \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

// One phase of a melee move (an element of its "Phases", copied by value).
// The sector [MinAngle, MaxAngle] around the fighter's facing is always
// tested as symmetric around its centre: the two angles set its centre and
// its width.
class GAME_EXPORT gCCombatMoveMeleePhase : public bCObjectBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatMoveMeleePhase, bCObjectBase)

public:
    gCCombatMoveMeleePhase();
    gCCombatMoveMeleePhase(gCCombatMoveMeleePhase const & a_Source);
    gCCombatMoveMeleePhase & operator=(gCCombatMoveMeleePhase const & a_Source);
    ~gCCombatMoveMeleePhase() override;

    bool operator==(gCCombatMoveMeleePhase const & a_Other) const;

public:
    bEResult PostInitializeProperties() override; // MinAngle -pi/4, MaxAngle +pi/4
    // The XML attributes of the angles hold the plain number of degrees.
    TSBool OnSerialize(bCXMLParserNode * a_pNode) override;
    // A written property, or a copy of the properties, raises the time
    // line's write count.
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool OnCopyFrom(bCObjectBase const & a_Source) override;
    TSBool OnCopyPatchableOnly(bCObjectBase const & a_Source) override;

public:
    // The centre direction of the sector for a facing, flattened and
    // normalised (a zero facing stays zero).
    void GetPhaseDirection(bCVector const & a_vecFacing, bCVector & a_vecResult) const;
    // The direction (flattened) lies within half the sector's width of its
    // centre.
    TSBool IsDirectionInPhase(bCVector const & a_vecFacing, bCVector const & a_vecDirection) const;
    // The same for a direction already flattened and normalised (as
    // GetFlatDirection makes it).
    TSBool      IsFlatDirectionInPhase(bCVector const & a_vecFacing, bCVector const & a_vecFlat) const;
    static void GetFlatDirection(bCVector const & a_vecDirection, bCVector & a_vecFlat);

public:
    TS_MELEE_TIMELINE_PROPERTY(bTPropertyContainer<gECombatPhaseType>, PhaseType, m_enuPhaseType)
    TS_MELEE_TIMELINE_PROPERTY(TSF32, PhaseBegin, m_fPhaseBegin)
    TS_COMPONENT_PROPERTY(bCString, PhaseEffect, m_strPhaseEffect)
    TS_MELEE_TIMELINE_PROPERTY(TSF32, HitPoint, m_fHitPoint)
    TS_MELEE_TIMELINE_PROPERTY(TSF32, MinAngle, m_fMinAngle)
    TS_MELEE_TIMELINE_PROPERTY(TSF32, MaxAngle, m_fMaxAngle)

private:
    bTPropertyContainer<gECombatPhaseType> m_enuPhaseType;
    TSF32                                  m_fPhaseBegin = 0.0f;
    bCString                               m_strPhaseEffect;
    TSF32                                  m_fHitPoint = 0.0f;
    // A quarter of pi either side of the facing, also for phases that the
    // array makes without the factory.
    TSF32 m_fMinAngle = -0.785398163f;
    TSF32 m_fMaxAngle = 0.785398163f;
    // The cosine and sine of the sector's centre angle as last worked out,
    // with the bits of the angle they belong to (at first those of +0, whose
    // cosine is 1 and sine 0): every test of the sector turns the facing by
    // it, and the angles seldom change.
    mutable TSU32 m_u32TurnBits = 0;
    mutable TSF32 m_fTurnCos    = 1.0f;
    mutable TSF32 m_fTurnSin    = 0.0f;
    // Likewise the cosine of half the sector's width with the bits of that
    // half (at first +0, cosine 1): a direction clearly inside or outside
    // by its dot product needs no arc cosine.
    mutable TSU32 m_u32HalfBits = 0;
    mutable TSF32 m_fHalfCos    = 1.0f;
    // The centre direction last worked out, with the facing and the centre
    // angle's bits it belongs to (while m_bCentreKnown): the fighter's
    // candidates turn one facing by the same sector.
    mutable bool     m_bCentreKnown    = false;
    mutable TSU32    m_u32CentreBits   = 0;
    mutable bCVector m_vecCentreFacing = bCVector(0.0f);
    mutable bCVector m_vecCentre       = bCVector(0.0f);
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCCombatMoveMeleePhase)

// A stored phase list: a count above 65,536, or one the bytes left cannot
// hold, fails the stream with a fault report before anything is allocated.
inline constexpr TSU32 c_u32MeleePhaseListCap = 65536;
GAME_EXPORT bool       g_ReadMeleePhaseListHeader(bCIStream & a_Stream, TSI32 & a_iCount);

template <> struct bTContainerReadHeader<gCCombatMoveMeleePhase>
{
    static bool Read(bCIStream & a_Stream, TSI32 & a_iCount) { return g_ReadMeleePhaseListHeader(a_Stream, a_iCount); }
};

// One run of a melee move. It holds entity references and a string: Finish
// releases them (again harmlessly after an interruption), the destructor
// whatever is left.
struct GAME_EXPORT gSCombatMoveInstanceMelee : public gSCombatMoveInstance
{
    gSCombatMoveInstanceMelee();
    ~gSCombatMoveInstanceMelee() override;

    TSI32         m_iPhaseIndex           = 0;
    TSBool        m_bWaterHit             = TSFalse;
    TSBool        m_bHitPointReached      = TSFalse;
    TSBool        m_bComboDecided         = TSFalse; // no further attack combo this run
    TSF32         m_fAniTime              = 0.0f;    // play time of the primary track
    TSF32         m_fSavedTimeScale       = -1.0f;   // negative: no slow motion active
    TSBool        m_bSpecialEffectStarted = TSFalse;
    TSF32         m_fSlomoWindowBegin     = 0.0f;
    TSF32         m_fSlomoWindowEnd       = 0.0f;
    TSBool        m_bIsPlayer             = TSFalse;
    eCEntityProxy m_PreviousAlignmentTarget;
    gECombatMove  m_enuBufferedMove  = gECombatMove_None;
    TSBool        m_bRotationAligned = TSFalse;
    eCEntityProxy m_AlignTarget;
    TSF32         m_fSpeedFactor             = 1.0f;
    TSBool        m_bPowerRaiseActive        = TSFalse;
    TSBool        m_bPowerRaiseEffectStarted = TSFalse;
    TSF32         m_fPowerCharge             = 0.0f; // 0 up to (not including) 1
    TSBool        m_bInterrupted             = TSFalse;
    eCEntityProxy m_CounterTarget;
    bCString      m_strCounterMaterial;
    TSF32         m_fComboWeight  = 0.0f;
    TSF32         m_fMovementLeft = 0.0f;
    bCFloatColor  m_StripEndColor;
    bCFloatColor  m_StripStartColor;
};

class GAME_EXPORT gCCombatMoveMelee : public gCCombatMove
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatMoveMelee, gCCombatMove)

public:
    // What a blow at a hit point would do to a target.
    enum gEHitTargetResult : TSI32
    {
        gEHitTargetResult_None          = 0, // no test: no target, melee style, entity or hit phase
        gEHitTargetResult_OutOfRange    = 1,
        gEHitTargetResult_OutOfAngle    = 2,
        gEHitTargetResult_Hit           = 3,
        gEHitTargetResult_Parade        = 4,
        gEHitTargetResult_CounterParade = 5,
        gEHitTargetResult_CounterAttack = 6
    };

public:
    gCCombatMoveMelee();
    gCCombatMoveMelee(gCCombatMoveMelee const & a_Source);
    gCCombatMoveMelee & operator=(gCCombatMoveMelee const & a_Source);
    ~gCCombatMoveMelee() override;

public:
    // Force 1, BlendInTime 0.2; the other numbers 0, no phases.
    bEResult PostInitializeProperties() override;
    // A written property, or a copy of the properties, raises the time
    // line's write count.
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool OnCopyFrom(bCObjectBase const & a_Source) override;
    TSBool OnCopyPatchableOnly(bCObjectBase const & a_Source) override;
    // The XML attribute of MovementDirection holds the plain number.
    TSBool OnSerialize(bCXMLParserNode * a_pNode) override;

public:
    gECombatAction GetCombatAction() const override; // "Action"
    // The move's "AttackType" for an attack move with OverwriteAttackType,
    // else the style's.
    gECombatParadeType GetAttackType(gCCombatStyle * a_pStyle) const override;
    // The move's "AttackType" for a parade move with OverwriteAttackType,
    // else the style's parade type.
    gECombatParadeType GetParadeType(gCCombatStyle * a_pStyle) const override;
    // The combo follow-up for a key; null without species.
    gCCombatMove * GetMove(gCCombatSystem_PS * a_pOwner, gECombatMove a_enuKey) const override;
    // The stack in the right hand (WeaponSide Right) or the left hand.
    eCGeometryEntity * GetWeapon(gCCombatSystem_PS * a_pOwner) const override;
    // A new melee record whose ComboWeight is the part of the combo window
    // still ahead (0 outside the open window).
    gSComboData * CreateComboData(gSCombatMoveInstance * a_pInstance) override;
    // Plays the move's motion on the primary track from the first phase's
    // begin at its speed, takes movement (and rotation, by AlignToTarget)
    // from the script unit and makes the run's record; null without phases,
    // geometry entity, animation, movement, actor or motion.
    gSCombatMoveInstance * Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle,
                                 gSComboData * a_pComboData) override;
    // One frame of the run: the interrupted run's wait, the animation time,
    // the hit point's effect and blow, the water splash, phase changes with
    // their entry effects, the weapon trail, the player's power raise, the
    // fight AI's combo decision, the player's slow motion, special effect
    // and buffered combo; then either the play speed, the turn towards the
    // target and the forward movement, or the end into the follow
    // animation and follow move. False once the run ended or its record
    // was replaced.
    TSBool Update(gSCombatMoveInstance * a_pInstance) override;
    // The combo for a key may begin now: a parade or counter parade in the
    // interruptible stretch, a jump back or strafe of an attack move there
    // too, any other key inside [ComboBegin, ComboEnd]; never between two
    // moves that both have counter phases.
    TSBool CanStartComboMove(gSCombatMoveInstance * a_pInstance, gECombatMove a_enuKey) const override;
    // Starts the combo move at once, or buffers the key; an attack move
    // takes one attack combo per run.
    TSBool StartCombo(gSCombatMoveInstance * a_pInstance, gECombatMove a_enuKey) override;
    // No further combo this run; the owner's next move is cleared.
    void StopCombo(gSCombatMoveInstance * a_pInstance) override;
    // Finish at once (control handed back), then the run only waits for
    // its total move time.
    void Interupt(gSCombatMoveInstance * a_pInstance) override;
    // Hands back what the run took over (unless an interruption did so
    // already), then releases the record's references.
    void Finish(gSCombatMoveInstance * a_pInstance) override;
    // IsInteruptable is set, no key is buffered and Time > InteruptableBegin.
    TSBool IsInteruptable(gSCombatMoveInstance * a_pInstance) const override;
    // --- the fight AI's questions ----------------------------------------------------------
    // The defensive and the offensive weight, summed (the combo data is not
    // read).
    TSF32 GetFAIWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pOpponent, gSFAIMoveDesc & a_Desc,
                       gSComboData * a_pComboData) override;
    // Against the opponent's running melee attack: how well this move's
    // first parade, else strafe, else counter phase meets the coming blow
    // (the description's base weight when the blow will miss).
    TSF32 GetFAIParadeWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pOpponent, gSFAIMoveDesc & a_Desc);
    // Whether this move's blow would land (1, or the base weight when the
    // opponent strikes first or is still in its counter window; x 0.2
    // against a parade move unless the key is AttackAlt).
    TSF32 GetFAIAttackWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pOpponent, gSFAIMoveDesc & a_Desc);
    // May the counterer answer the owner's running melee attack with the
    // move for the key: the blow would hit, it ran less than
    // ms_fCounterWindow, and the counterer is idle or may start the combo.
    TSBool CanCounterMove(gCCombatSystem_PS * a_pOwner, gCCombatSystem_PS * a_pCounterer,
                          gECombatMove a_enuKey) const override;
    // Whether this move's blow would hit the entity; for the attacker's
    // current move the time gets the move time until its next hit point.
    TSBool IsInAttack(gCCombatSystem_PS * a_pAttacker, eCGeometryEntity * a_pEntity, TSF32 & a_fTime) override;
    // The move time of an attack within which it may still be countered.
    static constexpr TSF32 ms_fCounterWindow = 0.2f;
    // The offensive weight against an opponent in a parade move.
    static constexpr TSF32 ms_fParadedAttackFactor = 0.2f;

    // One decision of the fight AI: while one is open for a fighter and its
    // opponent, the melee moves' weights read what is the same for every
    // candidate once instead of per candidate: the opponent's running
    // blow, the time to its hit point and its hit test against the
    // fighter, and the fighter's style, reach and place for the tests of
    // its own blows. The fight AI opens one around a decision, during which
    // the two fighters neither move nor change weapons or moves; asked for
    // another pair, the weights work everything out as without one. An
    // inner decision shadows the outer one until it closes. Main thread
    // only.
    class GAME_EXPORT CFAIQuestion
    {
    public:
        CFAIQuestion(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pOpponent);
        ~CFAIQuestion();
        CFAIQuestion(CFAIQuestion const &)             = delete;
        CFAIQuestion & operator=(CFAIQuestion const &) = delete;

    private:
        friend class gCCombatMoveMelee;
        CFAIQuestion *      m_pOuter    = nullptr;
        gCCombatSystem_PS * m_pSelf     = nullptr;
        gCCombatSystem_PS * m_pOpponent = nullptr;
        // The opponent's running melee move, its record, its next hit
        // phase (-1 none) and the move time until that hit point; the
        // current record it was read from (of whatever move).
        TSBool                      m_bRunRead     = TSFalse;
        gSCombatMoveInstance *      m_pRunInstance = nullptr;
        gCCombatMoveMelee *         m_pRunMove     = nullptr;
        gSCombatMoveInstanceMelee * m_pRunRecord   = nullptr;
        TSI32                       m_iRunBlow     = -1;
        TSF32                       m_fRunToHit    = 0.0f;
        // Its hit test against the fighter (-1 until made).
        TSI32 m_iTheirHit = -1;
        // The fighter as an attacker: its melee style (null for none), body,
        // place, facing, melee distance, and the hit-range offset of the
        // weapon in each hand (left, right; read when first needed).
        TSBool             m_bSelfRead          = TSFalse;
        gCCombatStyle *    m_pSelfStyle         = nullptr;
        gCCombatStyle *    m_pSelfCurrentStyle  = nullptr;
        eCGeometryEntity * m_pSelfBody          = nullptr;
        bCVector           m_vecSelfPosition    = bCVector(0.0f);
        bCVector           m_vecSelfFacing      = bCVector(0.0f);
        TSF32              m_fSelfMeleeDistance = 0.0f;
        TSBool             m_arrWeaponRead[2]   = {TSFalse, TSFalse};
        TSF32              m_arrWeaponOffset[2] = {0.0f, 0.0f};
        // The opponent as the target of the fighter's blows: its body, its
        // place, its combat component and species (null for none), its
        // current move and record (the melee record, null for another
        // kind) and the direction its melee move carries it.
        TSBool                      m_bTargetRead       = TSFalse;
        eCGeometryEntity *          m_pTargetBody       = nullptr;
        bCVector                    m_vecTargetPosition = bCVector(0.0f);
        gCCombatSystem_PS *         m_pTargetCombat     = nullptr;
        gCCombatSpecies *           m_pTargetSpecies    = nullptr;
        gCCombatMove *              m_pTargetMove       = nullptr;
        gSCombatMoveInstance *      m_pTargetRecord     = nullptr;
        gSCombatMoveInstanceMelee * m_pTargetMelee      = nullptr;
        bCVector                    m_vecTargetMoveDir  = bCVector(0.0f);
        // Without a melee record, its rigid body (null for none), whose
        // velocity predicts its place.
        eCRigidBodyBase_PS const * m_pTargetRigidBody = nullptr;
        // The last test of the opponent's own phase against the direction
        // from the fighter (it turns a blow into a counter): the direction
        // and the answer, while m_bCounterKnown.
        TSBool   m_bCounterKnown    = TSFalse;
        bCVector m_vecCounterToward = bCVector(0.0f);
        TSBool   m_bCounterInPhase  = TSFalse;
        // The last way from the fighter to the opponent that a blow's test
        // measured: the way, its length and its direction, while
        // m_bTowardKnown (every candidate of an idle fighter measures the
        // same way).
        TSBool   m_bTowardKnown    = TSFalse;
        bCVector m_vecTowardWay    = bCVector(0.0f);
        TSF32    m_fTowardDistance = 0.0f;
        bCVector m_vecTowardUnit   = bCVector(0.0f);
        // Its flattened direction, while m_bTowardFlat.
        TSBool   m_bTowardFlat   = TSFalse;
        bCVector m_vecTowardFlat = bCVector(0.0f);
        // Likewise the last parade test of the opponent's current move: the
        // attack type, the direction and the answer, while m_bParadeKnown.
        TSBool             m_bParadeKnown    = TSFalse;
        gECombatParadeType m_enuParadeAttack = static_cast<gECombatParadeType>(0);
        bCVector           m_vecParadeToward = bCVector(0.0f);
        TSBool             m_bParadeIn       = TSFalse;
        // The pair as every candidate's weight reads it: the fighter's
        // current move, the opponent's body and current move, and whether
        // that move is a parade move.
        TSBool             m_bPairRead           = TSFalse;
        gCCombatMove *     m_pSelfMove           = nullptr;
        eCGeometryEntity * m_pOpponentBody       = nullptr;
        gCCombatMove *     m_pOpponentMove       = nullptr;
        TSBool             m_bOpponentParadeMove = TSFalse;
        // The last test of a blow against the opponent: the bits of what
        // it depends on beyond the decision (the step the blow carries the
        // fighter, the opponent's predicted offset, the reach, the sector's
        // angles, the attack type and whether the blow may be countered)
        // and its answer, while m_bHitKnown. Candidates of one style mostly
        // share all of them.
        TSBool m_bHitKnown     = TSFalse;
        TSU32  m_arrHitKey[11] = {};
        TSI32  m_iHitResult    = 0;
        // The same key's short form, while m_bShortKnown: the test's
        // direction was the fighter's facing and its offset the kept one
        // (m_bOffsetKept), so that a candidate going straight along the
        // facing has the same key when the bits of its advance, its reach,
        // the sector's angles, its attack type and its counter switch are
        // these.
        TSBool m_bShortKnown    = TSFalse;
        TSU32  m_arrShortKey[6] = {};
        // What every candidate's whole weight reads of the decision beyond
        // the reads above, made at the first (while m_bFastKnown; m_bFast
        // when the pair has both bodies, so that the candidates take the
        // short way):
        // whether the opponent's run is an attack or a parade, the attack
        // type of its blow and whether that may be countered, and the
        // opponent's predicted offset when no candidate's time to its hit
        // point moves it (m_bOffsetKept).
        TSBool             m_bFastKnown        = TSFalse;
        TSBool             m_bFast             = TSFalse;
        TSBool             m_bRunAttack        = TSFalse;
        TSBool             m_bRunParade        = TSFalse;
        TSBool             m_bRunParadeStumble = TSFalse;
        gECombatParadeType m_enuRunAttack      = static_cast<gECombatParadeType>(0);
        TSBool             m_bOffsetKept       = TSFalse;
        bCVector           m_vecKeptOffset     = bCVector(0.0f);
        // A melee style for the fighter and a combat species for the
        // opponent (the kept answer may stand for a blow's test), and the
        // attack type the style gives a move (m_bKeyed).
        TSBool             m_bKeyed        = TSFalse;
        gECombatParadeType m_enuSelfAttack = static_cast<gECombatParadeType>(0);
        // The parade type the fighter's current style gives a move.
        gECombatParadeType m_enuSelfParade = static_cast<gECombatParadeType>(0);
        // The asking fight AI as a melee AI (null for another kind), cast
        // for the fight AI it was cast from (first the first candidate's).
        gCCombatAI const *      m_pAsker      = nullptr;
        gCCombatAIMelee const * m_pAskerMelee = nullptr;
    };

    // The four motions, then the effect dependencies of SpecialEffect and
    // of each phase's effect in phase order.
    void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrNames,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;

public:
    // A stumble move buffers the parade key only; an attack move buffers
    // attack keys until ComboEnd.
    virtual TSBool CanBufferNextMove(gSCombatMoveInstance * a_pInstance, gECombatMove a_enuKey) const;
    // Releases a charging power raise in a PowerRaise phase (the charge
    // lengthens the forward movement); true always.
    TSBool InteruptPowerRaise(gSCombatMoveInstance * a_pInstance);
    // The record as a melee record of this move, or null.
    static gSCombatMoveInstanceMelee * GetMeleeInstance(gSCombatMoveInstance * a_pInstance);
    // The move has a CounterParade or CounterAttack phase.
    TSBool HasCounterPhase() const;

public:
    // The weapon item's "EffectMaterial", else the owner's.
    bCString const & GetWeaponMaterial(gCCombatSystem_PS * a_pOwner) const;
    // The fixed move-time duration of a phase type; 0 for any other value.
    TSF32 GetPhaseDurationByType(TSI32 a_iPhaseType) const;

    // --- the phase time line -------------------------------------------------------------
    // The animation length of phase i (0 without phases or out of range).
    TSF32 GetPhaseAniDuration(TSI32 a_iPhase) const;
    // The animation length over the fixed duration, 1 without one.
    TSF32 GetPhaseSpeed(TSI32 a_iPhase) const;
    // The move-time length of phase i (0 without phases or out of range).
    TSF32 GetPhaseDuration(TSI32 a_iPhase) const;
    // Animation time to move time; outside every phase the total. (Read
    // in the caller while the kept time line holds the move's phases.)
    inline TSF32 GetMoveByAniTime(TSF32 a_fAniTime) const;
    // Move time to animation time; outside every phase 0.
    TSF32 GetAniByMoveTime(TSF32 a_fMoveTime) const;
    // The first Hit or CounterAttack phase whose hit point lies ahead of
    // the move time, with the move time until it; -1 (out unchanged) when
    // none does.
    inline TSI32 GetNextHitPointPhase(TSF32 & a_fTimeToHit, TSF32 a_fMoveTime) const;
    // The first phase of the type not yet ended, with the move times until
    // it begins (0 once begun) and ends; -1 (outs unchanged) when none.
    TSI32 GetNextPhase(gECombatPhaseType a_enuType, TSF32 & a_fTimeToBegin, TSF32 & a_fTimeToEnd,
                       TSF32 a_fMoveTime) const;
    // GetNextPhase for each of the types in turn, answering for the first
    // type that has such a phase (its index in a_iFound, -1 when none
    // has), in one walk over the phases.
    TSI32 GetNextPhaseOf(gECombatPhaseType const * a_pTypes, TSI32 a_iTypes, TSI32 & a_iFound, TSF32 & a_fTimeToBegin,
                         TSF32 & a_fTimeToEnd, TSF32 a_fMoveTime) const;
    // --- the hit test ------------------------------------------------------------------------
    // The reach: the melee style's HitRange + HitDistanceOffset + the
    // weapon item's CombatHitRangeOffset; 0 without a melee style.
    TSF32 GetHitRange(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle) const;
    // The blow of the phase (a Hit or CounterAttack phase) against a
    // fighter, the attacker advanced by a distance along its move direction
    // and the target moved by an offset: reach by the species radii, the
    // phase's sector, the target's parade and counter phases. A target
    // without a combat species is out of range.
    gEHitTargetResult IsHitTarget(gCCombatSystem_PS * a_pAttacker, TSI32 a_iPhase, eCGeometryEntity * a_pTarget,
                                  TSF32 a_fAdvance, bCVector const & a_vecTargetOffset);
    // The same at the move's next hit point: the attacker's movement until
    // then, and a target's own melee movement (else its rigid body's
    // velocity) until then scaled by the prediction.
    gEHitTargetResult IsHitTarget(gCCombatSystem_PS * a_pAttacker, eCGeometryEntity * a_pTarget, TSF32 a_fPrediction);
    // The reach at the first Hit or CounterAttack phase's hit point: the
    // forward movement until then, the style's HitRange and
    // HitDistanceOffset (no weapon bonus); 0 without either.
    TSF32 GetMaxHitRange(gCCombatStyle * a_pStyle) const;
    // In a Parade phase whose sector holds the direction back to the
    // attacker, with a parade type that covers the attack type.
    TSBool IsInParade(gSCombatMoveInstance * a_pInstance, gECombatParadeType a_enuAttackType,
                      bCVector const & a_vecAttackDirection) override;
    // Target alignment always; TargetDir only while the target is not yet
    // roughly in front (its radius' angle plus 10 degrees). Never inside
    // the target's radius.
    TSBool CanAlignTarget(gCCombatSystem_PS * a_pOwner, eCGeometryEntity * a_pTarget) const;
    // The hit point of a Hit phase: damage, clashes, parried blows and
    // counters on the listed fighters (the walk ends at the record's
    // counter target), then for the player's blow that damaged nobody
    // destructibles, a wall and water. False when the own fighter's move
    // was replaced: the record is not to be used afterwards.
    TSBool HitTargets(gSCombatMoveInstanceMelee * a_pRecord);
    // The hit point of a counter phase: finds the fighter whose counter
    // caught this blow, makes it stagger, then strikes as HitTargets.
    TSBool CounterTargets(gSCombatMoveInstanceMelee * a_pRecord);
    // "eff_hit_" + the two materials (own first, or in alphabetical order
    // without case when sorted) + "_01"/"_02"/"_03" by strength, at the
    // other fighter's surface, at the placement, or ahead of the weapon;
    // the "_01" variant when the first is refused.
    void StartHitEffect(gCCombatSystem_PS * a_pOwn, gCCombatSystem_PS * a_pOther, bCString const & a_strMaterial,
                        bCMatrix const * a_pPlacement, TSF32 a_fStrength, TSBool a_bSort);
    // A splash where the weapon meets the water the fighter stands in.
    TSBool HitWater(gSCombatMoveInstanceMelee * a_pRecord);
    // The victim's reaction to this move's blow: "StumbleReaction" (an
    // overlay for the player, the back stumble for a fighter hit from
    // behind).
    TSBool StartStumble(gSCombatMoveInstance * a_pAttackerInstance, gCCombatSystem_PS * a_pVictim) override;
    // The fighter's style's attack stumble for the direction.
    TSBool StartAttackStumble(gCCombatSystem_PS * a_pFighter, gECombatHitDirection a_enuDirection);
    // The fighter's style's move for this blow's "ParadeReaction".
    void StartParadeStumble(gSCombatMoveInstanceMelee * a_pRecord, gCCombatSystem_PS * a_pFighter);

    // The physics query flags of the wall ray.
    static constexpr TSU32 ms_u32WallRayFlags = 0x28B;

    // The forward distance covered between two animation times.
    TSF32 GetMovementDistance(TSF32 a_fFrom, TSF32 a_fTo) const
    {
        // (std::max and std::min of the stretch and the times.)
        TSF32 const fLow  = m_fMovementBegin < a_fFrom ? a_fFrom : m_fMovementBegin;
        TSF32 const fHigh = m_fMovementEnd < a_fTo ? m_fMovementEnd : a_fTo;
        if (!(fLow < fHigh))
            return 0.0f;
        return m_fMovementDistance * (fHigh - fLow) / (m_fMovementEnd - m_fMovementBegin);
    }
    // The movement's stretch is empty (its end not after its begin, as a
    // move without movement has it): the distance is 0 between any times.
    TSBool HasNoMovementStretch() const { return m_fMovementEnd <= m_fMovementBegin; }
    // The owner's facing turned by MovementDirection about the up axis.
    bCVector CalcMoveDir(gCCombatSystem_PS * a_pOwner) const;
    // The same for a given facing.
    bCVector CalcMoveDir(bCVector const & a_vecFacing) const
    {
        return m_fMovementDirection == 0.0f ? a_vecFacing : CalcTurnedMoveDir(a_vecFacing);
    }
    // The facing turned by a MovementDirection that is not 0.
    [[gnu::cold]] bCVector CalcTurnedMoveDir(bCVector const & a_vecFacing) const;

public:
    TS_MELEE_TIMELINE_PROPERTY(bTPropertyContainer<gECombatAction>, Action, m_enuAction)
    TS_MELEE_TIMELINE_PROPERTY(bool, OverwriteAttackType, m_bOverwriteAttackType)
    TS_MELEE_TIMELINE_PROPERTY(bTPropertyContainer<gECombatParadeType>, AttackType, m_enuAttackType)
    TS_COMPONENT_PROPERTY(bCString, AnimationFile, m_strAnimationFile)
    TS_COMPONENT_PROPERTY(bCString, FollowAnimationFileP0, m_strFollowAnimationFileP0)
    TS_COMPONENT_PROPERTY(bCString, FollowAnimationFileP1, m_strFollowAnimationFileP1)
    TS_COMPONENT_PROPERTY(bCString, FollowAnimationFileP2, m_strFollowAnimationFileP2)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gECombatHitDirection>, HitDirection, m_enuHitDirection)
    TS_MELEE_TIMELINE_PROPERTY(TSF32, MovementDistance, m_fMovementDistance)
    TS_MELEE_TIMELINE_PROPERTY(TSF32, MovementBegin, m_fMovementBegin)
    TS_MELEE_TIMELINE_PROPERTY(TSF32, MovementEnd, m_fMovementEnd)
    TS_COMPONENT_PROPERTY(bCString, FollowMoveP0, m_strFollowMoveP0)
    TS_COMPONENT_PROPERTY(bCString, FollowMoveP1, m_strFollowMoveP1)
    TS_COMPONENT_PROPERTY(bCString, FollowMoveP2, m_strFollowMoveP2)
    TS_COMPONENT_PROPERTY(bCString, Combo, m_strCombo)
    TS_COMPONENT_PROPERTY(bCString, ComboSec, m_strComboSec)
    TS_COMPONENT_PROPERTY(bCString, ComboPower, m_strComboPower)
    TS_COMPONENT_PROPERTY(bCString, ComboLeft, m_strComboLeft)
    TS_COMPONENT_PROPERTY(bCString, ComboRight, m_strComboRight)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gECombatComboParade>, ComboParade, m_enuComboParade)
    TS_COMPONENT_PROPERTY(TSF32, ComboBegin, m_fComboBegin)
    TS_COMPONENT_PROPERTY(TSF32, ComboEnd, m_fComboEnd)
    TS_MELEE_TIMELINE_PROPERTY(bTObjArray<gCCombatMoveMeleePhase>, Phases, m_arrPhases)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gECombatMoveSide>, WeaponSide, m_enuWeaponSide)
    TS_COMPONENT_PROPERTY(TSF32, Force, m_fForce)
    TS_MELEE_TIMELINE_PROPERTY(TSF32, MoveDuration, m_fMoveDuration)
    TS_COMPONENT_PROPERTY(TSF32, BlendInTime, m_fBlendInTime)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEAlignToTarget>, AlignToTarget, m_enuAlignToTarget)
    TS_COMPONENT_PROPERTY(TSF32, HitDistanceOffset, m_fHitDistanceOffset)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gECombatMove>, StumbleReaction, m_enuStumbleReaction)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gECombatMove>, ParadeReaction, m_enuParadeReaction)
    TS_COMPONENT_PROPERTY(TSF32, HitEffectOffset, m_fHitEffectOffset)
    TS_COMPONENT_PROPERTY(bool, IsInteruptable, m_bIsInteruptable)
    TS_COMPONENT_PROPERTY(TSF32, InteruptableBegin, m_fInteruptableBegin)
    TS_COMPONENT_PROPERTY(TSF32, MovementDirection, m_fMovementDirection)
    TS_COMPONENT_PROPERTY(TSF32, HitSlomoDuration, m_fHitSlomoDuration)
    TS_COMPONENT_PROPERTY(TSF32, SlomoBegin, m_fSlomoBegin)
    TS_COMPONENT_PROPERTY(TSF32, SlomoEnd, m_fSlomoEnd)
    TS_COMPONENT_PROPERTY(TSF32, SlomoTimeScale, m_fSlomoTimeScale)
    TS_COMPONENT_PROPERTY(bCString, SpecialEffect, m_strSpecialEffect)
    TS_COMPONENT_PROPERTY(TSF32, SpecialEffectBegin, m_fSpecialEffectBegin)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gECombatAttackStumble>, AttackStumbleType, m_enuAttackStumbleType)
    TS_COMPONENT_PROPERTY(bCVector2, PlayerRotationLimit, m_vecPlayerRotationLimit)
    TS_MELEE_TIMELINE_PROPERTY(TSF32, PhaseDurationHit, m_fPhaseDurationHit)
    TS_MELEE_TIMELINE_PROPERTY(TSF32, PhaseDurationRaise, m_fPhaseDurationRaise)
    TS_MELEE_TIMELINE_PROPERTY(TSF32, PhaseDurationPowerRaise, m_fPhaseDurationPowerRaise)
    TS_MELEE_TIMELINE_PROPERTY(TSF32, PhaseDurationHoover, m_fPhaseDurationHoover)
    TS_MELEE_TIMELINE_PROPERTY(TSF32, PhaseDurationRecover, m_fPhaseDurationRecover)
    TS_MELEE_TIMELINE_PROPERTY(TSF32, PhaseDurationParade, m_fPhaseDurationParade)
    TS_MELEE_TIMELINE_PROPERTY(TSF32, PhaseDurationStrafe, m_fPhaseDurationStrafe)
    TS_MELEE_TIMELINE_PROPERTY(TSF32, PhaseDurationCounterAttack, m_fPhaseDurationCounterAttack)
    TS_MELEE_TIMELINE_PROPERTY(TSF32, PhaseDurationCounterParade, m_fPhaseDurationCounterParade)

private:
    // A frame of a run that goes on: the turn towards the target and the
    // forward movement.
    void GoOn(gSCombatMoveInstanceMelee * a_pRecord, eCGeometryEntity * a_pEntity);
    // What the direct test reads of the attacker, read once for a walk over
    // many targets (and again after anything was called out).
    struct SHitAttacker
    {
        gCCombatSystem_PS * m_pCombat = nullptr;
        gCCombatStyle *     m_pStyle  = nullptr; // the current style when it is a melee style
        eCGeometryEntity *  m_pBody   = nullptr;
        bCVector            m_vecPosition{0.0f, 0.0f, 0.0f};
        bCVector            m_vecFacing{0.0f, 0.0f, 0.0f};
        bCVector            m_vecMoveDir{0.0f, 0.0f, 0.0f};
        TSF32               m_fMeleeDistance = 0.0f;
        TSF32               m_fHitRange      = 0.0f;
        CFAIQuestion *      m_pQuestion      = nullptr; // the attacker's open decision, or null
    };
    SHitAttacker GetHitAttacker(gCCombatSystem_PS * a_pAttacker) const;
    // A reach beyond which a blow that does not carry the attacker forward
    // cannot land: the target's squared distance well above the reach's
    // square, which the whole test would find out of range after its root
    // and division. The margin lies far above their rounding; a distance
    // that is not finite and a reach so small that its square is not a
    // normal number go the whole way.
    static bool IsBeyondReach(TSF32 a_fSquare, TSF32 a_fReach)
    {
        return a_fReach > 1.0e-6f && a_fSquare > a_fReach * a_fReach * 1.0001f && a_fSquare <= FLT_MAX;
    }
    // What a walk of a blow over many targets reads of the attacker for
    // that answer: the test's own early answer given before its call, for
    // an attacker without an open decision, in a hit phase, not carried
    // forward (m_bOn false otherwise: the whole test for every target).
    struct SHitStill
    {
        bool     m_bOn = false;
        bCVector m_vecOwn{0.0f, 0.0f, 0.0f};
        TSF32    m_fHitRange = 0.0f;
    };
    SHitStill GetHitStill(SHitAttacker const & a_Attacker, TSI32 a_iPhase) const;
    // True when the whole test, with no advance and the offset, would find
    // the target out of range on its place and its species' radius; the
    // target as a dynamic entity, or null. (Defined, and used, in the blows'
    // own source only.)
    static inline bool IsBeyondStillReach(SHitStill const & a_Still, eCGeometryEntity * a_pTarget,
                                          eCDynamicEntity * a_pDynamic, bCVector const & a_vecTargetOffset);
    // The same from the attacker's open decision (defined, and used, in
    // the move's own source only).
    inline SHitAttacker GetHitAttackerIn(CFAIQuestion & a_Question) const;
    // The open decision of the fighter against the opponent, or null.
    static CFAIQuestion * FindFAIQuestion(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pOpponent);
    // The opponent's run as the decision (or a fresh look) gives it.
    struct SFAIRun
    {
        gCCombatMoveMelee *         m_pMove   = nullptr;
        gSCombatMoveInstanceMelee * m_pRecord = nullptr;
        TSI32                       m_iBlow   = -1;
        TSF32                       m_fToHit  = 0.0f;
    };
    GAME_NO_EXPORT static SFAIRun GetFAIRun(CFAIQuestion * a_pQuestion, gCCombatSystem_PS * a_pOpponent);
    // The fighter's current style, through the decision when one is open.
    static gCCombatStyle * GetFAICurrentStyle(CFAIQuestion * a_pQuestion, gCCombatSystem_PS * a_pFighter);
    // Reads the fighter's side of the decision once.
    GAME_NO_EXPORT static void ReadFAISelf(CFAIQuestion & a_Question);
    // Reads the pair's moves and the opponent's body once.
    GAME_NO_EXPORT static void ReadFAIPair(CFAIQuestion & a_Question);
    // The opponent's running blow against the fighter as
    // IsHitTarget(opponent, fighter's body, 1) tests it; while the
    // opponent's current move is the run's, from the run's record and its
    // next hit point as the decision read them (the pair read).
    GAME_NO_EXPORT static gEHitTargetResult TestFAIRunHit(CFAIQuestion & a_Question);
    // GetHitRange for a style known to be a melee style.
    TSF32 GetMeleeHitRange(gCCombatSystem_PS * a_pOwner, gCCombatStyleMelee const & a_Style) const;
    // The predictive test from the attacker's move time and animation
    // time, its next hit phase and the move time to that hit point.
    gEHitTargetResult IsHitTargetFrom(gCCombatSystem_PS * a_pAttacker, eCGeometryEntity * a_pTarget,
                                      TSF32 a_fPrediction, TSF32 a_fAniTime, TSI32 a_iPhase, TSF32 a_fToHit);
    // The same for the decision's opponent, whose body is the target (the
    // decision as ReadFAITarget gives it).
    GAME_NO_EXPORT gEHitTargetResult IsHitTargetFromIn(CFAIQuestion & a_Known, eCGeometryEntity * a_pTarget,
                                                       TSF32 a_fPrediction, TSF32 a_fAniTime, TSI32 a_iPhase,
                                                       TSF32 a_fToHit);
    // The opponent's offset predicted for that test (the decision's
    // opponent moved by its melee movement until the blow's hit point, or
    // by its rigid body's velocity), and the kept answer of that test for
    // the blow of the phase with this offset, when the decision holds one
    // for the same key (both defined in the moves' private header
    // ts_combatmovemeleekept.h, for the move's two sources).
    static inline bCVector GetFAITargetOffset(CFAIQuestion const & a_Known, TSF32 a_fToHit, TSF32 a_fPrediction);
    inline bool            FindFAIKeptHit(CFAIQuestion const & a_Known, TSI32 a_iPhase, TSF32 a_fAdvance,
                                          bCVector const & a_vecOffset, gEHitTargetResult & a_enuResult);
    // The open decision of the attacker whose opponent's body is the
    // target, with the target's side read into it; null for another target.
    GAME_NO_EXPORT static CFAIQuestion * ReadFAITarget(CFAIQuestion * a_pQuestion, eCGeometryEntity * a_pTarget);
    gEHitTargetResult IsHitTargetBy(SHitAttacker const & a_Attacker, TSI32 a_iPhase, eCGeometryEntity * a_pTarget,
                                    TSF32 a_fAdvance, bCVector const & a_vecTargetOffset);
    // Its body, with the target's side from the decision (KNOWN) or read.
    template <bool KNOWN>
    gEHitTargetResult IsHitTargetWith(SHitAttacker const & a_Attacker, TSI32 a_iPhase, eCGeometryEntity * a_pTarget,
                                      TSF32 a_fAdvance, bCVector const & a_vecTargetOffset, CFAIQuestion * a_pKnown);
    // The rest of it against a fighter with a combat species: reach,
    // sector, parade and counter.
    template <bool KNOWN>
    gEHitTargetResult TestHitTargetSpecies(SHitAttacker const & a_Attacker, gCCombatMoveMeleePhase const & a_Phase,
                                           eCGeometryEntity * a_pTarget, bCVector const & a_vecTarget,
                                           bCVector const & a_vecStep, gCCombatSystem_PS * a_pTargetCombat,
                                           gCCombatSpecies * a_pTargetSpecies, gECombatParadeType a_enuAttack,
                                           CFAIQuestion * a_pKnown);
    // The test against an object without combat species: a sphere of the
    // reach around the centre against the object's local box.
    gEHitTargetResult IsHitObject(SHitAttacker const & a_Attacker, gCCombatMoveMeleePhase const & a_Phase,
                                  eCGeometryEntity * a_pTarget, bCVector const & a_vecCentre);
    // The animation end of phase i: the next begin, MoveDuration for the last.
    TSF32 GetPhaseEnd(TSI32 a_iPhase) const;
    // Phase i's animation begin and length and its move-time length, in one
    // pass (i must be a phase).
    struct SPhaseSpan
    {
        TSF32  m_fBegin = 0.0f;
        TSF32  m_fAni   = 0.0f;
        TSF32  m_fMove  = 0.0f;
        TSBool m_bFixed = TSFalse;
        TSF32  GetSpeed() const { return m_bFixed ? m_fAni / m_fMove : 1.0f; }
    };
    SPhaseSpan GetPhaseSpan(TSI32 a_iPhase) const;

public:
    // The next hit phase (-1 none) and the move time until its hit point.
    struct SHitPoint
    {
        TSI32 m_iPhase = -1;
        TSF32 m_fToHit = 0.0f;
    };
    // One phase of the time line as its queries read it, worked out of the
    // phases and the fixed durations: the same sums and quotients, in the
    // same order, as a walk over the phases works them out.
    struct STimeLinePhase
    {
        TSF32 m_fBegin   = 0.0f; // the animation begin
        TSF32 m_fAniEnd  = 0.0f; // the begin plus the animation length
        TSF32 m_fSpeed   = 1.0f; // the animation length over the fixed duration, else 1
        TSF32 m_fStart   = 0.0f; // the move time at the begin: the lengths before it summed in order
        TSF32 m_fMove    = 0.0f; // the move-time length
        TSF32 m_fMoveEnd = 0.0f; // the start plus the move-time length
        // For a Hit or CounterAttack phase the move time from its begin to
        // its hit point; for any other a NaN, which no time is at or before.
        TSF32             m_fHit    = 0.0f;
        gECombatPhaseType m_enuType = gECombatPhaseType_Raise;
    };
    // The time line of the move's phases as last worked out, with the time
    // line's write count it was worked out at: its queries are asked many
    // times a frame, and the data seldom changes. A move of more phases
    // than it holds works its time line out for every query. Not stored,
    // not copied (a move given another's data is a write); main thread only.
    //
    // The next hit point from a move time is the first Hit or CounterAttack
    // phase whose hit time the walk's remainder (the time less each length
    // passed, one after the other) has not passed. That remainder never
    // falls as the time grows (a rounded difference does not), so each hit
    // phase answers exactly up to a latest time, found once by halving over
    // the floats; the first hit phase whose latest time is not before the
    // time asked answers, and its time to the hit point takes only the
    // lengths before it off the time, with no test per phase. Kept
    // while every move-time length is finite and not negative and no hit
    // time is infinite (else the walk answers).
    struct STimeLineHit
    {
        TSI32 m_iPhase = 0;
        // The latest time's place in the floats' order (a zero as +0,
        // which no zero is above; +infinity's past the last hit phase).
        TSU32 m_u32Latest = 0;
        TSF32 m_fHit      = 0.0f; // 0 plus the phase's hit time, as the walk adds it
        TSF32 m_fEarly    = 0.0f; // the phase's start plus its hit time: the answer before the move's start
    };
    struct STimeLine
    {
        static constexpr TSI32 ms_iCap     = 16;
        TSU32                  m_u32Writes = 0;
        // The write count at which each query may read the kept time line
        // (its flag below holds), else one that the count is not: each
        // query asks one comparison before it reads.
        TSU32 m_u32AniWrites = ~0u;
        TSU32 m_u32HitWrites = ~0u;
        TSI32 m_iCount       = -1;   // -1: not worked out, or more phases than it holds
        TSF32 m_fTotal       = 0.0f; // the move time of all phases
        // The phases, then one whose begin and end are NaN.
        STimeLinePhase m_arrPhases[ms_iCap + 1];
        // Every begin and end a number and neither ever lower than the
        // phase's before: the first phase not ended by an animation time
        // holds it if it has begun by then, as no later phase begins before.
        bool         m_bAniOrdered = false;
        bool         m_bHitsKept   = false;
        TSI32        m_iHits       = 0; // the hit phases in order that a time answers for, then one past them
        STimeLineHit m_arrHits[ms_iCap + 1];
        // Each phase's animation end and begin as whole numbers in the
        // floats' order (a zero as -0, which neither zero is below), then
        // ones that no number reaches: the queries compare whole numbers,
        // which leaves the core's float units to the arithmetic.
        TSU32 m_arrAniEndOrders[ms_iCap + 1];
        TSU32 m_arrAniBeginOrders[ms_iCap + 1];
        // A float's place in their order (-0 just below +0).
        static TSU32 OrderOf(TSF32 a_fValue)
        {
            TSU32 const u32Bits = std::bit_cast<TSU32>(a_fValue);
            return u32Bits ^ (static_cast<TSU32>(static_cast<TSI32>(u32Bits) >> 31) | 0x80000000u);
        }
        static bool IsNaN(TSF32 a_fValue) { return (std::bit_cast<TSU32>(a_fValue) & 0x7FFFFFFFu) > 0x7F800000u; }
        // The move time of an animation time (m_bAniOrdered).
        TSF32 GetMoveByAniTime(TSF32 a_fAniTime) const
        {
            // (A NaN is not at or past an end, nor past the first begin.)
            if (IsNaN(a_fAniTime)) [[unlikely]]
                return m_fTotal;
            TSU32 const u32Order = OrderOf(a_fAniTime);
            TSI32       i        = 0;
            while (u32Order >= m_arrAniEndOrders[i])
                ++i;
            if (m_arrAniBeginOrders[i] <= u32Order) [[likely]]
            {
                STimeLinePhase const & Phase = m_arrPhases[i];
                return Phase.m_fStart + (a_fAniTime - Phase.m_fBegin) / Phase.m_fSpeed;
            }
            return m_fTotal;
        }
        // The next hit point from the hits kept (m_bHitsKept).
        SHitPoint GetNextHitPoint(TSF32 a_fMoveTime) const
        {
            SHitPoint Found;
            // (No time that is a NaN is at or before a latest time.)
            if (IsNaN(a_fMoveTime)) [[unlikely]]
                return Found;
            TSU32 const u32Order = OrderOf(a_fMoveTime);
            TSI32       iMark    = 0;
            while (u32Order > m_arrHits[iMark].m_u32Latest)
                ++iMark;
            if (iMark == m_iHits)
                return Found;
            STimeLineHit const & Hit  = m_arrHits[iMark];
            TSI32 const          iHit = Hit.m_iPhase;
            Found.m_iPhase            = iHit;
            // Before the move's start the walk adds every length up to the
            // hit phase from 0, in order: the hit phase's start.
            // (Below the order of -0: a time below 0.)
            if (u32Order < 0x7FFFFFFFu)
            {
                Found.m_fToHit = Hit.m_fEarly;
                return Found;
            }
            // The walk takes each passed phase's length off the remainder;
            // from the phase the time is in it adds what is left of that
            // phase, then each length after it. Its remainder goes on below
            // 0 from there, and a rounded sum is the rounded difference's
            // negation (r - m is -(m - r), -r - m is -(r + m)), so what it
            // adds is the remainder taken past every phase before the hit,
            // negated: the hit time less that remainder answers either way.
            TSF32 fX = a_fMoveTime;
            for (TSI32 iPhase = 0; iPhase < iHit; ++iPhase)
                fX -= m_arrPhases[iPhase].m_fMove;
            Found.m_fToHit = Hit.m_fHit - fX;
            return Found;
        }
    };
    // The kept time line, worked out anew when a time line was written
    // since (its count is -1 for more phases than it holds, and its flags
    // then send both queries to the walk: a count of -1 under the present
    // write count is not worked out again).
    STimeLine const & GetTimeLine() const
    {
        if (m_TimeLine.m_u32Writes != g_u32MeleeTimeLineWrites) [[unlikely]]
            MakeTimeLine();
        return m_TimeLine;
    }
    // Works the time line out into the kept one (for a move of no more
    // phases than it holds). (Cold, so that a caller's loop keeps its
    // values in registers past the call.)
    [[gnu::cold]] void MakeTimeLine() const;
    // Writes the time line's entry of every phase (a_pOut holds as many),
    // returning the move time of all phases.
    TSF32 WriteTimeLine(STimeLinePhase * a_pOut) const;
    // The two queries walked over the phases: for a move of more phases
    // than the kept time line holds, or one whose phases it does not keep
    // in order or whose hits it does not keep.
    [[gnu::cold]] TSF32     GetMoveByAniTimeWalked(TSF32 a_fAniTime) const;
    [[gnu::cold]] SHitPoint GetNextHitPointWalked(TSF32 a_fMoveTime) const;
    // The two queries when the kept time line may not be read as it is:
    // worked out anew first if a time line was written since, then read
    // or walked by its flags.
    [[gnu::cold]] TSF32     GetMoveByAniTimeFresh(TSF32 a_fAniTime) const;
    [[gnu::cold]] SHitPoint GetNextHitPointFresh(TSF32 a_fMoveTime) const;

    // What the fight AI asks of a candidate's own time line from its
    // beginning, as last worked out, with the time line's write count it
    // was worked out at: every decision asks it of every candidate, and
    // the data seldom changes. Not stored, not copied (a move given
    // another's data is a write); main thread only.
    struct SFAIStart
    {
        // The first hit point ahead (-1 none) and the move time until it.
        TSI32 m_iHit   = -1;
        TSF32 m_fToHit = 0.0f;
        // The first parade, else strafe, else counter phase (-1 none), its
        // place in that order, the move times until it begins and ends,
        // and for a strafe the move time of its hit point.
        TSI32 m_iDefence      = -1;
        TSI32 m_iDefenceFound = -1;
        TSF32 m_fDefenceBegin = 0.0f;
        TSF32 m_fDefenceEnd   = 0.0f;
        TSF32 m_fStrafeHit    = 0.0f;
        // Of the first hit point's phase: whether it is a Hit or
        // CounterAttack phase, the forward movement from the move's
        // beginning to its hit point and its sector's angles.
        bool  m_bHitKind     = false;
        TSF32 m_fHitAdvance  = 0.0f;
        TSF32 m_fHitMinAngle = 0.0f;
        TSF32 m_fHitMaxAngle = 0.0f;
        // The move's attack and parade types for a style, as GetAttackType
        // and GetParadeType give them: its own type (an attack move, or a
        // parade move, that overrides it), -1 for the style's, -2 for a move
        // of another class (asked through its own functions).
        TSI32 m_iOwnAttack = -2;
        TSI32 m_iOwnParade = -2;
    };
    struct SFAIStartMemo
    {
        bool      m_bKnown    = false;
        TSU32     m_u32Writes = 0;
        SFAIStart m_Start;
    };
    // The answers above, from the memo while no time line was written.
    SFAIStart GetFAIStart() const
    {
        if (m_FAIStartMemo.m_bKnown && m_FAIStartMemo.m_u32Writes == g_u32MeleeTimeLineWrites)
            return m_FAIStartMemo.m_Start;
        return MakeFAIStart();
    }
    // The same read in place (valid until the move's time line is next
    // written).
    SFAIStart const & GetFAIStartRef() const
    {
        if (!m_FAIStartMemo.m_bKnown || m_FAIStartMemo.m_u32Writes != g_u32MeleeTimeLineWrites) [[unlikely]]
            MakeFAIStart();
        return m_FAIStartMemo.m_Start;
    }
    // Works them out into the memo.
    SFAIStart MakeFAIStart() const;
    // The defensive phase types in the order the fight AI looks for them.
    static gECombatPhaseType const ms_arrFAIDefences[4];

private:
    // The two weights with the opponent's predicted blow shared (its hit
    // test against this fighter, -1 until made, is made at most once) and
    // this move's own time line read once for both.
    // The open decision of the pair is given (null for none). Defined, and
    // used, in the move's own source only.
    inline TSF32 GetFAIParadeWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pOpponent,
                                    gSFAIMoveDesc & a_Desc, CFAIQuestion * a_pQuestion, TSI32 & a_iTheirHit,
                                    SFAIStart const & a_Start);
    inline TSF32 GetFAIAttackWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pOpponent,
                                    gSFAIMoveDesc & a_Desc, CFAIQuestion * a_pQuestion, TSI32 & a_iTheirHit,
                                    SFAIStart const & a_Start);
    // The same on the short way of a decision whose reads give a melee
    // style and the opponent's species (m_bKeyed), for the blow of the
    // move's first hit point (a Hit or CounterAttack phase) from the move's
    // beginning, from what the move and the decision keep of it.
    inline bool FindFAIKeptHitIn(CFAIQuestion const & a_Known, SFAIStart const & a_Start, bCVector const & a_vecOffset,
                                 gEHitTargetResult & a_enuResult);
    // Both weights of a candidate in an open decision whose short way is
    // known (m_bFast): the same answers from the decision's reads.
    template <bool KEPT> inline TSF32 GetFAIWeightIn(CFAIQuestion & a_Question, gSFAIMoveDesc & a_Desc);
    // The whole way of that for a candidate the kept way leaves to it.
    GAME_NO_EXPORT TSF32 GetFAIWeightWhole(CFAIQuestion & a_Question, gSFAIMoveDesc & a_Desc);
    // The opponent's blow against the fighter, tested once a decision.
    static inline gEHitTargetResult FAITheirHitIn(CFAIQuestion & a_Question);
    // A candidate whose decision has no short way known: the decision's
    // first, whose reads make it known, or one of no decision of the pair.
    GAME_NO_EXPORT TSF32 GetFAIWeightFirst(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pOpponent,
                                           gSFAIMoveDesc & a_Desc);
    // The weights worked out without it (no decision, another pair, or a
    // pair without both bodies).
    GAME_NO_EXPORT TSF32 GetFAIWeightAfresh(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pOpponent,
                                            gSFAIMoveDesc & a_Desc, CFAIQuestion * a_pQuestion);
    // Reads what that way needs into the decision once, at its first
    // candidate (asked with the description).
    GAME_NO_EXPORT void ReadFAIFast(CFAIQuestion & a_Question, gSFAIMoveDesc const & a_Desc) const;

private:
    bTPropertyContainer<gECombatAction>        m_enuAction;
    bool                                       m_bOverwriteAttackType = false;
    bTPropertyContainer<gECombatParadeType>    m_enuAttackType;
    bCString                                   m_strAnimationFile;
    bCString                                   m_strFollowAnimationFileP0;
    bCString                                   m_strFollowAnimationFileP1;
    bCString                                   m_strFollowAnimationFileP2;
    bTPropertyContainer<gECombatHitDirection>  m_enuHitDirection;
    TSF32                                      m_fMovementDistance = 0.0f;
    TSF32                                      m_fMovementBegin    = 0.0f;
    TSF32                                      m_fMovementEnd      = 0.0f;
    bCString                                   m_strFollowMoveP0;
    bCString                                   m_strFollowMoveP1;
    bCString                                   m_strFollowMoveP2;
    bCString                                   m_strCombo;
    bCString                                   m_strComboSec;
    bCString                                   m_strComboPower;
    bCString                                   m_strComboLeft;
    bCString                                   m_strComboRight;
    bTPropertyContainer<gECombatComboParade>   m_enuComboParade;
    TSF32                                      m_fComboBegin = 0.0f;
    TSF32                                      m_fComboEnd   = 0.0f;
    bTObjArray<gCCombatMoveMeleePhase>         m_arrPhases;
    bTPropertyContainer<gECombatMoveSide>      m_enuWeaponSide;
    TSF32                                      m_fForce        = 1.0f;
    TSF32                                      m_fMoveDuration = 0.0f;
    TSF32                                      m_fBlendInTime  = 0.2f;
    bTPropertyContainer<gEAlignToTarget>       m_enuAlignToTarget;
    TSF32                                      m_fHitDistanceOffset = 0.0f;
    bTPropertyContainer<gECombatMove>          m_enuStumbleReaction;
    bTPropertyContainer<gECombatMove>          m_enuParadeReaction;
    TSF32                                      m_fHitEffectOffset   = 0.0f;
    bool                                       m_bIsInteruptable    = false;
    TSF32                                      m_fInteruptableBegin = 0.0f;
    TSF32                                      m_fMovementDirection = 0.0f;
    TSF32                                      m_fHitSlomoDuration  = 0.0f;
    TSF32                                      m_fSlomoBegin        = 0.0f;
    TSF32                                      m_fSlomoEnd          = 0.0f;
    TSF32                                      m_fSlomoTimeScale    = 0.0f;
    bCString                                   m_strSpecialEffect;
    TSF32                                      m_fSpecialEffectBegin = 0.0f;
    bTPropertyContainer<gECombatAttackStumble> m_enuAttackStumbleType;
    bCVector2                                  m_vecPlayerRotationLimit{0.0f, 0.0f};
    TSF32                                      m_fPhaseDurationHit           = 0.0f;
    TSF32                                      m_fPhaseDurationRaise         = 0.0f;
    TSF32                                      m_fPhaseDurationPowerRaise    = 0.0f;
    TSF32                                      m_fPhaseDurationHoover        = 0.0f;
    TSF32                                      m_fPhaseDurationRecover       = 0.0f;
    TSF32                                      m_fPhaseDurationParade        = 0.0f;
    TSF32                                      m_fPhaseDurationStrafe        = 0.0f;
    TSF32                                      m_fPhaseDurationCounterAttack = 0.0f;
    TSF32                                      m_fPhaseDurationCounterParade = 0.0f;
    mutable STimeLine                          m_TimeLine;
    mutable SFAIStartMemo                      m_FAIStartMemo;
};

inline TSF32 gCCombatMoveMelee::GetMoveByAniTime(TSF32 a_fAniTime) const
{
    if (m_TimeLine.m_u32AniWrites != g_u32MeleeTimeLineWrites) [[unlikely]]
        return GetMoveByAniTimeFresh(a_fAniTime);
    return m_TimeLine.GetMoveByAniTime(a_fAniTime);
}

inline TSI32 gCCombatMoveMelee::GetNextHitPointPhase(TSF32 & a_fTimeToHit, TSF32 a_fMoveTime) const
{
    SHitPoint const Hit = m_TimeLine.m_u32HitWrites == g_u32MeleeTimeLineWrites
                              ? m_TimeLine.GetNextHitPoint(a_fMoveTime)
                              : GetNextHitPointFresh(a_fMoveTime);
    if (Hit.m_iPhase >= 0)
        a_fTimeToHit = Hit.m_fToHit;
    return Hit.m_iPhase;
}

#undef TS_MELEE_TIMELINE_PROPERTY

#endif
