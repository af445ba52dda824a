#ifndef TS_BENCHRESOURCESTATE_H_INCLUDED
#define TS_BENCHRESOURCESTATE_H_INCLUDED

// What benchmarks that draw resources without files share: the state a
// resource cache would give a resource (through the access class the
// resource names as its friend), and the device new graphics objects are
// made on.

#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/resource/ts_resource2.h"

class eCResource2TestAccess
{
public:
    static void SetState(eCResource2 & a_Resource, eEResourceState a_enuState) { a_Resource.m_enuState = a_enuState; }
};

class eCBenchGfxContexts : public eCGfxContextAdmin
{
public:
    static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
};

#endif
