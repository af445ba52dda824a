#include "engine/core/ts_effectsystembase.h"

eCEffectSystemBase::~eCEffectSystemBase() = default;
