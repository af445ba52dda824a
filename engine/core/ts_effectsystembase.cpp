#include "engine/core/ts_effectsystembase.h"

eCEffectSystemBase::~eCEffectSystemBase() = default;

void eCEffectSystemBase::GetEffectDependencies(bCString const &, bTObjArray<bCString> &, bTObjArray<bCString> &,
                                               bTObjArray<eCTemplateEntityProxy> &)
{
}

void eCEffectSystemBase::PrefetchEffect(bCString const &) {}
