#ifndef TS_LIGHTINGSHADERCONSTANTS_H_INCLUDED
#define TS_LIGHTINGSHADERCONSTANTS_H_INCLUDED

// eCLightingShaderConstants: the constants every default-material version
// shares, the lighting of the pass being drawn in pixel registers c14 to
// c37 (no vertex registers):
//
//   c14       the light list's ambient colour (x, y, z)
//   c15-c21   the ambient block (eCShaderConstantsBase::SetLightingRegisters)
//   c22-c24   the light list's directional light: diffuse, specular, vector
//   c25-c36   up to three point lights of the pass, four registers each
//
// A cache keeps the light list, ambient weight and extra-ambient flag of the
// last pass, so that consecutive passes of one light list rewrite only
// their point lights: c14 and c22-c24 follow a new light list, c15-c21 a
// new list, a new weight or a new extra-ambient flag (and always while
// either pass has the extra ambient). The first version made creates the
// object, the last one gone frees it.

#include "engine/components/shadermaterial/admin/ts_shaderconstants_base.h"

struct eSShaderMaterialLightList;
struct eSShaderMaterialPass;

class ENGINE_EXPORT eCLightingShaderConstants : public eCShaderConstantsBase
{
public:
    static constexpr TSU32 ms_u32FirstRegister = 14;
    static constexpr TSU32 ms_u32RegisterCount = 24;

    // The shared object, made on the first call; each call counts one
    // holder, each Leave lets one go and the last frees it.
    static eCLightingShaderConstants * Enter();
    static void                        Leave();
    // The shared object; null while no version holds it.
    static eCLightingShaderConstants * GetInstance();
    // Forgets the last light list, so the next pass writes everything (the
    // weight and flag stay).
    static void ResetCache();

public:
    eCLightingShaderConstants();

    // The lighting of a_Pass (its illumination, its first light and the
    // point-light count in bits 2-3 of its key); nothing without an
    // illumination or a light list. A pass's own lights come before the
    // light list's; a light number past both is left out.
    void SetLighting(eSShaderMaterialPass const & a_Pass);

    eSShaderMaterialLightList const * GetLastLightList() const { return m_pLastLightList; }

private:
    eSShaderMaterialLightList const * m_pLastLightList = nullptr;
    TSF32                             m_fLastWeight    = 0.0f;
    bool                              m_bLastExtra     = false;
};

#endif
