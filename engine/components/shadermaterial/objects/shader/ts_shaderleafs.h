#ifndef TS_SHADERLEAFS_H_INCLUDED
#define TS_SHADERLEAFS_H_INCLUDED

// eCShaderLeafs: the default material for tree leaves, drawn from its own
// effect file ("ts_default_leafs.fx") with two back-lighting values in
// pixel register 6, which it keeps for them: its elements allocate their
// pixel registers from 7 on. LeafBackDiffuseColor is x, y and z of the
// register, LeafBackViewFactor its w.
//
// The values are kept with the material as well, so that what is set or
// read before the material is created reaches the register at Create
// instead of being lost.

#include "engine/components/shadermaterial/objects/colorsrc/ts_colortypenames.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"

class ENGINE_EXPORT eCShaderLeafs : public eCShaderDefault
{
    TS_DECLARE_PROPERTYOBJECT(eCShaderLeafs, eCShaderDefault)

public:
    static constexpr TSU32 ms_u32LeafRegister = 6;

public:
    eCShaderLeafs();
    ~eCShaderLeafs() override;

public:
    bCString const & GetEllementTypeName() const override;
    bCString         GetShaderFileName() const override;
    // The default material's Create, then the pixel pool again with
    // allocation from its second register.
    bEResult Create() override;

    bCFloatColor GetLeafBackDiffuseColor() const { return m_LeafBackDiffuseColor; }
    void         SetLeafBackDiffuseColor(bCFloatColor const & a_Color);
    TSF32        GetLeafBackViewFactor() const { return m_fLeafBackViewFactor; }
    void         SetLeafBackViewFactor(TSF32 const & a_fFactor);

private:
    // Register 6 of the pixel pool from the two values, once created.
    void WriteLeafRegister();

private:
    bCFloatColor m_LeafBackDiffuseColor = bCFloatColor(0.0f, 0.0f, 0.0f);
    TSF32        m_fLeafBackViewFactor  = 0.0f;
    bool         m_bCreated             = false;
};

#endif
