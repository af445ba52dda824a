#ifndef TS_EFFECTSYSTEMBASE_H_INCLUDED
#define TS_EFFECTSYSTEMBASE_H_INCLUDED

// eCEffectSystemBase: the engine's view of the game's effect system (sounds,
// particles and scripts started by name). The game implements it; the engine
// reaches it through the effect module (eCEffectModuleBase), starts named
// effects and asks what a named effect needs loaded ahead (prefetching).

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class bCMatrix;
class bCString;
class eCEntity;
class eCTemplateEntityProxy;
template <typename T> class bTObjArray;

class ENGINE_EXPORT eCEffectSystemBase
{
public:
    // Asks what the effect of that name needs to be loaded ahead; true when
    // it is ready (here: always, a system without prefetching).
    virtual TSBool PrefetchEffect(bCString const & a_strName);

    // Starts the effect of that name at the target entity (by the owner,
    // placed by the matrix when one is given, kept running when permanent);
    // the running effect as an untyped handle, null when none started.
    virtual void * StartEffect(bCString const & a_strName, eCEntity * a_pTarget, eCEntity * a_pOwner,
                               bCMatrix const * a_pMatrix, TSBool a_bPermanent) = 0;

    // Stops the running effect of the handle (its spawned entities decay
    // when a_bDecay is set, else they are killed); false when the handle
    // runs no effect (here: always).
    virtual TSBool StopEffect(void * a_pHandle, TSBool a_bDecay);

    // Adds the resources, files and templates the effect of that name needs
    // to the lists; nothing here (a system without prefetching).
    virtual void GetEffectDependencies(bCString const & a_strName, bTObjArray<bCString> & a_arrResources,
                                       bTObjArray<bCString> &              a_arrFiles,
                                       bTObjArray<eCTemplateEntityProxy> & a_arrTemplates);

    virtual ~eCEffectSystemBase();
};

#endif
