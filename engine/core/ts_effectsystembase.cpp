/*
 * Supplies the answers of an effect system that prefetches nothing and has no effect to stop;
 * StartEffect stays with the derived class.
 */
#include "engine/core/ts_effectsystembase.h"

eCEffectSystemBase::~eCEffectSystemBase() = default;

TSBool eCEffectSystemBase::PrefetchEffect(bCString const &)
{
    return TSTrue;
}

TSBool eCEffectSystemBase::StopEffect(void *, TSBool)
{
    return TSFalse;
}

void eCEffectSystemBase::GetEffectDependencies(bCString const &, bTObjArray<bCString> &, bTObjArray<bCString> &,
                                               bTObjArray<eCTemplateEntityProxy> &)
{
}
