#ifndef TS_EFFECT_H_INCLUDED
#define TS_EFFECT_H_INCLUDED

// gCEffect: one playing of an effect sequence at a target. It holds one
// reference on the sequence, one record per command (built at Start, never
// resized while it runs, so a command may keep a pointer to its record),
// the target and owner by proxy, the target matrix, the entities its
// commands spawned (the list it ends when it stops, the map by index it
// never touches but empties on reset) and its clock.
//
// Start sorts the sequence, resets the effect, stores the target, owner,
// matrix and permanent flag, waits for the player and processes once with
// 0 seconds. Process answers whether the effect is alive: while it waits
// for the player and the player is out of range nothing advances; then the
// clock grows and every record is processed; alive when one of them is,
// otherwise when permanent. Stopping the commands (Stop, destruction) ends
// each running record once: a stopped record counts as finished, so a
// command never gets a second stop call for one run. Stop stops the running commands and decays or
// kills the listed entities that still exist (those leave the list; stale
// entries stay). Destruction stops the commands, releases the sequence and
// kills every entity still listed.
//
// Running effects are made, processed and deleted by the effect system
// only (gCEffectSystem), on the main thread.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_matrix.h"
#include "game/effects/ts_effectcommand.h"
#include "game_export.h"

class gCEffectCommandSequence2;

class GAME_EXPORT gCEffect
{
public:
    gCEffect();
    virtual ~gCEffect();
    gCEffect(gCEffect const &)             = delete;
    gCEffect & operator=(gCEffect const &) = delete;

public:
    // Takes a reference on the new sequence before it releases the old one.
    void                             SetCommandSequence(gCEffectCommandSequence2 * a_pSequence);
    gCEffectCommandSequence2 *       GetCommandSequence() { return m_pSequence; }
    gCEffectCommandSequence2 const * GetCommandSequence() const { return m_pSequence; }

    void   Start(eCEntity * a_pTarget, eCEntity * a_pOwner, bCMatrix const & a_matTarget, TSBool a_bPermanent);
    TSBool Process(TSF32 a_fSeconds);
    void   Stop(TSBool a_bDecay);

    // Every record ended (true without records).
    TSBool IsFinished() const;
    // True for a DistToPlayer of 0 or less, a target that is gone or no
    // player; otherwise the player is no farther than DistToPlayer.
    TSBool IsPlayerInRange() const;

    TSBool IsPermanentEnabled() const { return m_bPermanent; }
    void   EnablePermanent(TSBool a_bPermanent) { m_bPermanent = a_bPermanent; }

    eCEntity *       GetTarget() const;
    eCEntity *       GetOwner() const;
    bCMatrix const & GetTargetMatrix() const { return m_matTarget; }
    TSF32            GetTime() const { return m_fTime; }

    bTObjArray<eCEntityProxy> &       GetSpawnedEntities() { return m_arrSpawnedEntities; }
    bTObjArray<eCEntityProxy> const & GetSpawnedEntities() const { return m_arrSpawnedEntities; }
    gCEffectSpawneeMap &              GetSpawnedEntityMap() { return m_mapSpawnedEntities; }
    gCEffectSpawneeMap const &        GetSpawnedEntityMap() const { return m_mapSpawnedEntities; }

    // The handle the effect system gave it (a serial, never reused).
    void * GetHandle() const { return m_pHandle; }
    void   SetHandle(void * a_pHandle) { m_pHandle = a_pHandle; }

    // The records, in the sequence's sorted order.
    bTObjArray<gSEffectCommandInstance> const & GetCommandInstances() const { return m_arrInstances; }

protected:
    void StopAllCommands();
    // Kills every listed entity that still exists; the list stays.
    void KillSpawnees();
    void Reset();
    // Destruction without freeing: stops, releases, resets.
    void Destroy();
    // Back to the state of a new effect.
    void Invalidate();

private:
    // The frame's pass reads the records' array, the clock, the flags and
    // the busy count of every effect: they stand together at the front.
    gCEffectCommandSequence2 *          m_pSequence = nullptr;
    bTObjArray<gSEffectCommandInstance> m_arrInstances;
    TSF32                               m_fTime             = 0.0f;
    TSBool                              m_bPermanent        = TSFalse;
    TSBool                              m_bWaitingForPlayer = TSFalse;
    TSBool                              m_bStopped          = TSFalse; // Stop ran in this start
    // The effect system's bookkeeping: how many of its calls are inside
    // this effect now, and whether it left the list meanwhile (it is freed
    // when the last call returns).
    friend class gCEffectSystem;
    TSI32                     m_iBusy    = 0;
    TSBool                    m_bRetired = TSFalse;
    eCEntityProxy             m_Target;
    eCEntityProxy             m_Owner;
    bCMatrix                  m_matTarget;
    bTObjArray<eCEntityProxy> m_arrSpawnedEntities;
    gCEffectSpawneeMap        m_mapSpawnedEntities;
    void *                    m_pHandle = nullptr;
};

// The system's pass runs this for every effect every frame: it is inline
// so that the pass makes no call an effect but the commands' own steps.
inline TSBool gCEffect::Process(TSF32 a_fSeconds)
{
    if (m_bWaitingForPlayer)
    {
        if (!IsPlayerInRange())
            return TSTrue;
        m_bWaitingForPlayer = TSFalse;
    }
    m_fTime += a_fSeconds;
    if (m_bStopped)
        return m_bPermanent;
    // The clock and the records are held in registers between two steps:
    // only a command's step can change them (it may stop the effect or
    // start it again), so they are read again after each step and nowhere
    // else.
    TSBool                    bAlive   = TSFalse;
    TSF32                     fTime    = m_fTime;
    gSEffectCommandInstance * pRecords = m_arrInstances.GetArray();
    TSI32                     iCount   = m_arrInstances.GetCount();
    for (TSI32 i = 0; i < iCount; ++i)
    {
        gSEffectCommandInstance & Instance = pRecords[i];
        gCEffectCommand const *   pCommand = Instance.m_pCommand;
        TSU32 const               u32State = Instance.m_u32State;
        if (!pCommand) [[unlikely]]
            continue;
        // The hints lay the common paths (a record of this effect running
        // on, or waiting) out straight, so that neither takes a jump more
        // than it must.
        if (u32State != gSEffectCommandInstance::ms_u32StateNotStarted) [[likely]]
        {
            if (u32State == gSEffectCommandInstance::ms_u32StateFinished) [[unlikely]]
                continue; // the command's step would answer false and call nothing
        }
        else if (!(fTime >= pCommand->GetTimeOffset())) [[likely]]
        {
            // A command whose offset the clock has not reached (or a NaN)
            // waits: its step would do nothing and answer true.
            bAlive = TSTrue;
            continue;
        }
        gCEffect const * const pOwner    = Instance.m_pEffect;
        TSF32                  fStepTime = fTime;
        if (pOwner != this) [[unlikely]]
            fStepTime = pOwner ? pOwner->GetTime() : 0.0f;
        if (pCommand->ProcessLive(Instance, fStepTime))
            bAlive = TSTrue;
        // A command that stops the effect (through the system, a script or
        // a trigger) ends the pass: no later command starts after the stop.
        if (m_bStopped) [[unlikely]]
            break;
        fTime    = m_fTime;
        pRecords = m_arrInstances.GetArray();
        iCount   = m_arrInstances.GetCount();
    }
    return bAlive || m_bPermanent;
}

#endif
