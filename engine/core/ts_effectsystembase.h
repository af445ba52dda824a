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
    virtual ~eCEffectSystemBase();

    // Starts the effect of that name on the entity (and towards the target,
    // placed by the transform when one is given); the running effect as an
    // untyped handle, null when none started.
    virtual void * StartEffect(bCString const & a_strName, eCEntity * a_pEntity, eCEntity * a_pTarget,
                               bCMatrix const * a_pTransform, TSBool a_bFlag) = 0;

    // Queues what the effect of that name needs; nothing here.
    virtual void PrefetchEffect(bCString const & a_strName);

    // Adds the resources, files and templates the effect of that name needs
    // to the lists; nothing here (a system without prefetching).
    virtual void GetEffectDependencies(bCString const & a_strName, bTObjArray<bCString> & a_arrResources,
                                       bTObjArray<bCString> &              a_arrFiles,
                                       bTObjArray<eCTemplateEntityProxy> & a_arrTemplates);
};

#endif
