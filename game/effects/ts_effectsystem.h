#ifndef TS_EFFECTSYSTEM_H_INCLUDED
#define TS_EFFECTSYSTEM_H_INCLUDED

// gCEffectSystem: the game's effect system, owned by the effect module. It
// holds the effect library (every sequence by its lower-cased file title,
// one reference each) and the running effects in start order, which it owns.
//
// StartEffect looks the name up lower-cased, refuses a PlayerOnly sequence
// for any target but the player and, for a one-shot effect at a target, a
// player farther than a DistToPlayer of 0 or more; then it lists a new
// effect and starts it (the commands at offset 0 run inside the call). The
// handle names the effect by a serial that is never given twice while the
// program runs, so a handle kept after its effect ended never stops or
// reads another; GetEffect gives the effect of a listed handle.
//
// Process advances the effects listed when the pass began, in list order;
// one that answers false is destroyed and leaves the list. An effect stopped
// or deleted while effects are processed (by a command of its own, of
// another effect, or by DeleteAllEffects) leaves the list at once and is not
// processed again, but it is freed only when the outer pass (or start) that
// is inside it returns, so no code runs on a freed effect.
//
// Quality: the option "/Engine/Effect/Quality" matched without regard to
// case against "Low", "Medium", "High" (g_ppszEffectQualities); no match
// keeps the quality. Main thread only.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_effectsystembase.h"
#include "engine/io/archivesystem/ts_docobjectmap.h"
#include "game/effects/ts_effectcommandsequence2.h"
#include "game_export.h"

class gCEffect;

enum gEEffectQuality : TSI32
{
    gEEffectQuality_Low    = 0,
    gEEffectQuality_Medium = 1,
    gEEffectQuality_High   = 2
};

// "Low", "Medium", "High", then null: a quality's value is its index.
GAME_EXPORT extern char const * const g_ppszEffectQualities[4];

class GAME_EXPORT gCEffectSystem : public eCEffectSystemBase
{
public:
    gCEffectSystem();
    ~gCEffectSystem() override;
    gCEffectSystem(gCEffectSystem const &)             = delete;
    gCEffectSystem & operator=(gCEffectSystem const &) = delete;

public:
    // True for an empty or unknown name; otherwise every command is asked
    // (also after one failed) and all must answer true.
    TSBool PrefetchEffect(bCString const & a_strName) override;
    // Null for an empty or unknown name and a refused start.
    void * StartEffect(bCString const & a_strName, eCEntity * a_pTarget, eCEntity * a_pOwner,
                       bCMatrix const * a_pMatrix, TSBool a_bPermanent) override;
    // Searched from the end; false for a handle that is not listed.
    TSBool         StopEffect(void * a_pHandle, TSBool a_bDecay) override;
    void           GetEffectDependencies(bCString const & a_strName, bTObjArray<bCString> & a_arrResources,
                                         bTObjArray<bCString> &              a_arrNames,
                                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    virtual TSBool IsEffectValid(void * a_pHandle);
    // The running effect of a listed handle; null otherwise.
    gCEffect * GetEffect(void * a_pHandle) const;
    // True for a handle that is not listed, else every command has ended.
    virtual TSBool IsEffectFinished(void * a_pHandle);

    void Process(TSF32 a_fSeconds);
    void ApplyConfiguration();
    // The library anew from the compiled effect library or the raw files;
    // false (and the library as it was) when the archive does not load.
    TSBool ReadEffects();
    // The stored sequence unless reloading; else the raw document
    // "<name>.xeff" (null when it does not load).
    gCEffectCommandSequence2 * LoadRawEffect(bCString const & a_strName, TSBool a_bReload);
    TSBool                     SaveRawEffect(bCString const & a_strName);
    TSBool                     SaveRawEffectAs(bCString const & a_strName, bCString const & a_strFolder);

    eTDocObjectMap<gCEffectCommandSequence2> &       GetItems() { return m_mapItems; }
    eTDocObjectMap<gCEffectCommandSequence2> const & GetItems() const { return m_mapItems; }
    // In start order; inside a pass an effect that left is a null entry
    // until the pass ends.
    bTValArray<gCEffect *> const & GetRunningEffects() const { return m_arrRunningEffects; }
    gEEffectQuality                GetEffectQuality() const { return m_enuQuality; }
    // The effects started since the system was made (each start that
    // listed an effect, ended or not).
    TSU64 GetStartedCount() const { return m_u64NextSerial - 1; }

protected:
    void DeleteAllEffects();
    void Destroy();
    void Invalidate();

private:
    gCEffectCommandSequence2 * FindSequence(bCString const & a_strName) const;
    // The list index of the handle from the end; -1 when it is not listed.
    TSI32 FindRunning(void * a_pHandle) const;
    // Takes the effect off the list (inside a pass its entry becomes null
    // until the pass ends); the caller frees it.
    void Retire(TSI32 a_iIndex);
    // Removes the null entries a pass left, keeping the others' order.
    void CloseHoles();
    void Free(gCEffect * a_pEffect);
    void BeginBusy(gCEffect * a_pEffect);
    void EndBusy(gCEffect * a_pEffect);

    bTValArray<gCEffect *>                   m_arrRunningEffects;
    eTDocObjectMap<gCEffectCommandSequence2> m_mapItems;
    gEEffectQuality                          m_enuQuality    = gEEffectQuality_High;
    TSU64                                    m_u64NextSerial = 1;
    // The pass's cursor and end; whether it left null entries to remove.
    TSBool m_bInPass    = TSFalse;
    TSI32  m_iPassIndex = -1;
    TSI32  m_iPassEnd   = 0;
    TSBool m_bHoles     = TSFalse;
};

#endif
