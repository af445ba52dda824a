#ifndef TS_SHADERCONSTANTS_BASE_H_INCLUDED
#define TS_SHADERCONSTANTS_BASE_H_INCLUDED

// eCShaderConstantsBase: the global register set shared by every material
// of one material class: a pixel block, then a vertex block, and a count of
// the materials that use it. The class creating it counts its materials in
// and out; at zero the set is freed.

#include "engine/components/shadermaterial/admin/ts_shaderconstantregisters.h"

struct eSShaderMaterialIllumination;

class ENGINE_EXPORT eCShaderConstantsBase
{
public:
    eCShaderConstantsBase();
    virtual ~eCShaderConstantsBase();

public:
    void Free();
    // The pixel block, then the vertex block. True.
    bool Execute(bool a_bAll);
    // Each answers the new count.
    TSU32 AddReference() { return ++m_u32References; }
    TSU32 Release();

    // The seven ambient registers of an illumination into the pixel block
    // from a_u32Register: the light list's harmonics times the outdoor
    // factor f, w of the first three raised by (1 - f) times the indoor
    // ambient red, green and blue, plus the record's own harmonics when it
    // has them. Without a light list nothing is written.
    void SetLightingRegisters(TSU32 a_u32Register, eSShaderMaterialIllumination const & a_Illumination);
    // The same seven registers into a_Block (a set that lights per vertex
    // keeps them in its vertex block).
    static void SetLightingRegisters(eCShaderConstantRegisters & a_Block, TSU32 a_u32Register,
                                     eSShaderMaterialIllumination const & a_Illumination);

    eCShaderConstantRegisters &       AccessPixelRegisters() { return m_PixelRegisters; }
    eCShaderConstantRegisters &       AccessVertexRegisters() { return m_VertexRegisters; }
    eCShaderConstantRegisters const & GetPixelRegisters() const { return m_PixelRegisters; }
    eCShaderConstantRegisters const & GetVertexRegisters() const { return m_VertexRegisters; }
    TSU32                             GetReferenceCount() const { return m_u32References; }

protected:
    eCShaderConstantRegisters m_PixelRegisters;
    eCShaderConstantRegisters m_VertexRegisters;
    TSU32                     m_u32References = 0;
};

// The set a material class shares among its materials: the first material
// made creates it (a T, which sets up its blocks), each one counts itself
// in, and the last one gone frees it.
template <typename T> T * g_EnterSharedShaderConstants(T *& a_pShared)
{
    if (!a_pShared)
        a_pShared = new T;
    a_pShared->AddReference();
    return a_pShared;
}

template <typename T> void g_LeaveSharedShaderConstants(T *& a_pShared)
{
    if (a_pShared && a_pShared->Release() == 0)
        a_pShared = nullptr;
}

#endif
