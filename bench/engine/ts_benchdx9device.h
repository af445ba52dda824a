#ifndef TS_BENCHDX9DEVICE_H_INCLUDED
#define TS_BENCHDX9DEVICE_H_INCLUDED

// A Direct3D 9 device of the engine on a fresh stand-in (64 x 64,
// windowed), for the benchmarks; released with the object. Null when the
// stand-in refused it.

#include "tests/support/ts_dx9devicesupport.h"

struct SBenchDevice
{
    SBenchDevice() : m_pDevice(g_MakeDX9Device(g_MakeStartParameters(true, 0, 64, 64))) {}
    ~SBenchDevice() { g_ReleaseDX9Device(m_pDevice); }
    SBenchDevice(SBenchDevice const &)             = delete;
    SBenchDevice & operator=(SBenchDevice const &) = delete;

    eCDX9Device * m_pDevice = nullptr;
};

#endif
