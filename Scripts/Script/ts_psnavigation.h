#ifndef TS_PSNAVIGATION_H_INCLUDED
#define TS_PSNAVIGATION_H_INCLUDED

// PSNavigation: the scripting library's wrapper of an entity's navigation
// component, and the gotos scripts start and stop on it.
//
// The game has no goto a script can start yet, so a goto is a record kept
// per entity (its target entity or point and its walk mode) that tests
// read; a character is travelling while such a record stands or while the
// navigation's own goto runs (to a point, a special target or the player).
// Stopping ends the record and stops the routine's goto instruction.
// IsValid tells whether the entity carries the component; without it
// nothing travels, the start position is the origin and no goto starts.
//
// Main thread only.

#include "Scripts/Script/ts_scriptentity.h"
#include "bedrock/math/ts_vector.h"
#include "script_export.h"

class gCNavigation_PS;

// One goto a script started.
struct SCRIPT_EXPORT SScriptGoto
{
    Entity   Target; // None for a point
    bCVector vecPoint;
    int      iWalkMode = 0;
};

class SCRIPT_EXPORT PSNavigation
{
public:
    explicit PSNavigation(Entity const & a_Entity);
    PSNavigation(PSNavigation const &)             = delete;
    PSNavigation & operator=(PSNavigation const &) = delete;

public:
    bool IsValid() const { return m_pComponent != nullptr; }
    // IsValid of the entity's wrapper, without making one.
    static bool       IsValidFor(Entity const & a_Entity);
    gCNavigation_PS * GetComponent() const { return m_pComponent; }

    bool     IsTravelling() const;
    bool     IsOnDestination() const;
    bCVector GetStartPosition() const;
    Entity   GetCurrentDestinationPoint() const;
    // Where the character is going: the goto's target (its position now)
    // or point, else the navigation's last destination point, else its own
    // position.
    bCVector GetTargetPosition() const;

    void SetCurrentDestinationPoint(Entity const & a_Point);
    void SetIsOnDestination(bool a_bOnDestination);
    // A gEGotoStatus value; 0 (idle) without the component.
    int GetGotoStatus() const;
    // The current routine's points; None without the component or routine.
    Entity GetSleepingPoint() const;
    Entity GetWorkingPoint() const;
    Entity GetRelaxingPoint() const;
    void   SetSleepingPoint(Entity const & a_Point);
    void   SetWorkingPoint(Entity const & a_Point);
    void   SetRelaxingPoint(Entity const & a_Point);
    // The routine point for a routine time: 0 (night) the sleeping, 1 the
    // working, 2 the relaxing point; None for any other time.
    Entity GetRoutinePoint(int a_iRoutineTime) const;
    // Whether the entity is inside the processing range (its own flag).
    bool IsInProcessingRange() const;

    // The walk mode (a gEWalkMode value) of a guide; 0 without the
    // component.
    int  GetGuideWalkMode() const;
    void SetGuideWalkMode(int a_iWalkMode);

    // Whether the character is on its way somewhere (a goto runs).
    bool HasAnyDestination() const { return IsTravelling(); }

    bool StartGoto(Entity const & a_Target, int a_iWalkMode);
    bool StartGoto(bCVector const & a_vecPoint, int a_iWalkMode);
    void StopGoto();
    // The navigation zone the character stands in; None when none.
    Entity GetCurrentZone() const;
    // The running goto's walk mode (gEWalkMode) becomes this one: the
    // navigation walks the rest of the way in its movement mode, and a
    // character on the move takes it at once; logged as
    // "UpdateGotoMovementMode:self:mode". Nothing while no goto runs.
    void UpdateGotoMovementMode(int a_iWalkMode);
    // The daily routine of that name becomes the current one (false, none
    // changed, when the character has none so named or no navigation);
    // logged as "PSNavigation.SetRoutine:self:name".
    bool SetRoutine(bCString const & a_strName);
    // The dynamic character collision; logged as "SetDCCEnabled:self:0|1".
    void SetDCCEnabled(bool a_bEnabled);
    // The water entity of the last water contact (None without one), the
    // last position the character could navigate from (its own position
    // without the component) and the script it runs on entering water.
    Entity GetLastWaterContact() const;
    // How far below the surface of that water the character is (below 0
    // in the water; 0 without the component).
    float    GetUnderWaterDepth() const;
    bCVector GetLastNavigationPosition() const;
    bCString GetOnEnterWaterScript() const;
    // The point an ambient character roams around.
    void SetStartPosition(bCVector const & a_vecPosition);

    // --- tests -------------------------------------------------------------------------------------
    // The goto the entity has, if any.
    static bool GetGoto(Entity const & a_Entity, SScriptGoto & a_Goto);
    static void ForgetGotos();

private:
    Entity            m_Entity;
    gCNavigation_PS * m_pComponent;
};

#endif
