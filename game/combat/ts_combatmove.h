#ifndef TS_COMBATMOVE_H_INCLUDED
#define TS_COMBATMOVE_H_INCLUDED

// gCCombatMove: the base of the combat moves of a species. A move is shared
// by every fighter of its species and keeps no per-fighter state: Start
// makes an instance record for one run, which the fighter's combat component
// keeps, advances and hands back on every call. Every operation here gives
// the answer of a move without a behaviour of its own (no instance, no
// combo, weight 0); the move classes replace them. Its stored data is the
// combat object's (no property of its own).
//
// A move holds a plain pointer to the species that holds it (no reference);
// the species sets it when it takes the move in and clears it when it lets
// the move go, so the pointer never names a species that is gone.
//
// gSCombatMoveInstance is an object in the memory admin's memory: Start
// makes it with new (the move classes derive their own records from it, and
// may hold proxies and strings), the combat component deletes it after
// Finish, so its destructor runs. Finish still gives back what the run
// took over; a record that was interrupted and then finished releases its
// references twice harmlessly. gSComboData describes the ending move to the
// next one and lives only during that move's Start.

#include <cstddef>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_vector.h"
#include "game/combat/ts_combatenums.h"
#include "game/combat/ts_combatobject.h"
#include "game_export.h"

class eCGeometryEntity;
class eCTemplateEntityProxy;
class gCCombatAI;
class gCCombatMove;
class gCCombatSpecies;
class gCCombatStyle;
class gCCombatSystem_PS;
struct gSAction;

// One run of a move; the move classes append their own state behind these.
struct GAME_EXPORT gSCombatMoveInstance
{
    gSCombatMoveInstance()                                         = default;
    gSCombatMoveInstance(gSCombatMoveInstance const &)             = delete;
    gSCombatMoveInstance & operator=(gSCombatMoveInstance const &) = delete;
    virtual ~gSCombatMoveInstance();
    // In memory of the memory admin; deleted by the combat component from
    // any library. Null when memory runs out.
    static void * operator new(std::size_t a_Size) noexcept;
    static void   operator delete(void * a_pBlock) noexcept;

    gCCombatMove *      m_pMove         = nullptr; // the move that runs it
    gCCombatSystem_PS * m_pCombatSystem = nullptr; // the owner of the run
    gCCombatStyle *     m_pStyle        = nullptr; // the style given to Start (may be null)
    TSF32               m_fTime         = 0.0f;    // seconds since the start
};

// What an ending move hands to the move that follows it.
struct GAME_EXPORT gSComboData
{
    gSComboData() = default;
    gSComboData(gCCombatMove * a_pPreviousMove, TSF32 a_fPreviousMoveTime, TSF32 a_fComboWeight)
        : m_pPreviousMove(a_pPreviousMove), m_fPreviousMoveTime(a_fPreviousMoveTime), m_fComboWeight(a_fComboWeight)
    {
    }
    virtual ~gSComboData();
    // In memory of the memory admin: whoever receives a record deletes it
    // with delete, from any library; null when memory runs out.
    static void * operator new(std::size_t a_Size) noexcept;
    static void   operator delete(void * a_pBlock) noexcept;

    gCCombatMove * m_pPreviousMove     = nullptr; // no reference
    TSF32          m_fPreviousMoveTime = 0.0f;
    // The part of the combo window still ahead: a melee move's record holds
    // 1 - (time - window start) / (window end - window start) inside its
    // window; every other record 0.
    TSF32 m_fComboWeight = 0.0f;
};

struct GAME_EXPORT gSComboDataMelee : public gSComboData
{
    using gSComboData::gSComboData;
    ~gSComboDataMelee() override;
};

struct GAME_EXPORT gSComboDataRanged : public gSComboData
{
    using gSComboData::gSComboData;
    ~gSComboDataRanged() override;

    // Always false in the records the aim makes; nothing reads it.
    bool  m_bFlag       = false;
    TSF32 m_fAimAngle   = 0.0f; // degrees
    TSF32 m_fShootPower = 0.0f; // 0..1
};

struct GAME_EXPORT gSComboDataStumble : public gSComboData
{
    using gSComboData::gSComboData;
    ~gSComboDataStumble() override;

    bCVector m_vecAttackerAxis     = bCVector(0.0f); // the attacker's forward axis
    bCVector m_vecStumbleDirection = bCVector(0.0f); // towards the attacker; reversed for a back reaction
};

// What a candidate move is asked to weigh.
struct GAME_EXPORT gSFAIMoveDesc
{
    gCCombatAI * m_pFightAI       = nullptr;
    gECombatMove m_enuMove        = gECombatMove_None;
    TSF32        m_fMistakeWeight = 0.0f;
};

// The combo rest of a melee move's record: the part of the window
// [start, end] still ahead at the time; 0 outside the open window.
GAME_EXPORT TSF32 g_GetComboWeight(TSF32 a_fTime, TSF32 a_fWindowStart, TSF32 a_fWindowEnd);

// a + (b - a) x t in single precision, for the moves' blends.
GAME_EXPORT TSF32 g_Interpolate(TSF32 a_fT, TSF32 const & a_fA, TSF32 const & a_fB);

class GAME_EXPORT gCCombatMove : public gCCombatObject
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatMove, gCCombatObject)

public:
    gCCombatMove();
    gCCombatMove(gCCombatMove const & a_Source);
    gCCombatMove & operator=(gCCombatMove const & a_Source);
    ~gCCombatMove() override;

public:
    void Destroy() override; // clears the species pointer

public:
    virtual gECombatAction     GetCombatAction() const;                                            // Attack
    virtual gECombatParadeType GetParadeType(gCCombatStyle * a_pStyle) const;                      // the style's
    virtual gECombatParadeType GetAttackType(gCCombatStyle * a_pStyle) const;                      // the style's
    virtual gCCombatMove *     GetMove(gCCombatSystem_PS * a_pOwner, gECombatMove a_enuKey) const; // null
    virtual eCGeometryEntity * GetWeapon(gCCombatSystem_PS * a_pOwner) const;                      // null
    virtual TSBool             CanStartComboMove(gSCombatMoveInstance * a_pInstance, gECombatMove a_enuKey) const;
    virtual TSBool             StartStumble(gSCombatMoveInstance * a_pAttackerInstance, gCCombatSystem_PS * a_pVictim);
    virtual TSBool             StartCombo(gSCombatMoveInstance * a_pInstance, gECombatMove a_enuKey);
    virtual void               StopCombo(gSCombatMoveInstance * a_pInstance);
    // A new instance made with new (the caller deletes it after Finish), or
    // null when the move cannot run; null here.
    virtual gSCombatMoveInstance * Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle,
                                         gSComboData * a_pComboData);
    // Ends the run through the owner's FinishCurrentMove.
    virtual void   Stop(gSCombatMoveInstance * a_pInstance);
    virtual void   Interupt(gSCombatMoveInstance * a_pInstance);
    virtual void   Finish(gSCombatMoveInstance * a_pInstance);
    virtual TSBool Update(gSCombatMoveInstance * a_pInstance);
    virtual TSBool IsInParade(gSCombatMoveInstance * a_pInstance, gECombatParadeType a_enuAttackType,
                              bCVector const & a_vecAttackDirection);
    // False; the time is left as it is.
    virtual TSBool IsInAttack(gCCombatSystem_PS * a_pAttacker, eCGeometryEntity * a_pEntity, TSF32 & a_fTime);
    virtual TSBool IsInteruptable(gSCombatMoveInstance * a_pInstance) const;
    virtual TSF32  GetFAIWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pTarget, gSFAIMoveDesc & a_Desc,
                                gSComboData * a_pComboData);
    // A new base record {the instance's move, its time, 0} that the caller
    // deletes; null for a null instance or when memory runs out.
    virtual gSComboData * CreateComboData(gSCombatMoveInstance * a_pInstance);
    virtual TSBool        CanCounterMove(gCCombatSystem_PS * a_pOwner, gCCombatSystem_PS * a_pOther,
                                         gECombatMove a_enuKey) const;
    virtual void          OnAction(gSAction const & a_Action, gSCombatMoveInstance * a_pInstance);
    virtual void          GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrNames,
                                          bTObjArray<eCTemplateEntityProxy> & a_arrTemplates);

public:
    gCCombatSpecies * GetCombatSpecies() const { return m_pSpecies; }

protected:
    friend class gCCombatSpecies;
    void SetCombatSpecies(gCCombatSpecies * a_pSpecies) { m_pSpecies = a_pSpecies; }

    // "style" (any case) is the owner's current style's move for the key;
    // any other name the species' move of that name; null without species.
    gCCombatMove * GetMoveOfStyle(gCCombatSystem_PS * a_pOwner, bCString const & a_strName,
                                  gECombatMove a_enuKey) const;
    // The attack is not None and all its bits lie in the parade.
    TSBool CanParade(gECombatParadeType a_enuParade, gECombatParadeType a_enuAttack) const
    {
        TSU32 const u32Attack = static_cast<TSU32>(a_enuAttack);
        return u32Attack != 0 && (u32Attack & static_cast<TSU32>(a_enuParade)) == u32Attack;
    }

private:
    gCCombatSpecies * m_pSpecies = nullptr;
};

#endif
