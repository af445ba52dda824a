#ifndef TS_SHADERSAMPLERHANDLE_H_INCLUDED
#define TS_SHADERSAMPLERHANDLE_H_INCLUDED

// eSShaderSamplerHandle: what an element keeps of a sampler it allocated:
// the pool and the slot index, or no pool and -1 when the pool was full.

#include "bedrock/kernel/ts_string.h"
#include "engine_export.h"

class eCShaderSamplerPool;
struct eSShaderSampler;

struct ENGINE_EXPORT eSShaderSamplerHandle
{
    void Allocate(eCShaderSamplerPool & a_Pool);
    bool IsValid() const { return m_pPool && m_i16Index >= 0; }
    // Marks the slot changed; null without a slot.
    eSShaderSampler * Access();
    // Empty without a pool.
    bCString GetName() const;

    eCShaderSamplerPool * m_pPool    = nullptr;
    TSI16                 m_i16Index = -1;
};

#endif
