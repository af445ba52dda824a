#ifndef TS_SHADERVERSIONPREVIEW_2_0_H_INCLUDED
#define TS_SHADERVERSIONPREVIEW_2_0_H_INCLUDED

// eCShaderVersionPreview_2_0: shows what one element of a material gives
// (a colour source's colour, or a texture-coordinate source's coordinates
// as red and green) for the material editor's node previews. The pair is
// compiled from "ts_default_preview.fx" with the element's code as
// XFX_PS_PREVIEW, through the admin's preview pool.

#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"

class eCShaderEllementBase;

class ENGINE_EXPORT eCShaderVersionPreview_2_0 : public eCShaderVersionBase
{
public:
    eCShaderVersionPreview_2_0();
    ~eCShaderVersionPreview_2_0() override;

public:
    eEShaderMaterialVersion GetMaterialVersion() const override;
    // None of these: a preview draws only through ExecutePreview.
    bool GetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32 a_iSwitchValue,
                   eSShaderMaterialIllumination * a_pIllumination, eEShaderMaterialLightmapCombi a_enuLightmap,
                   bool a_bInstanced) override;
    bool ExecutePass(eSShaderMaterialPass const & a_Pass) override;
    bool CompilePass(eSShaderMaterialPass const & a_Pass) override;
    bool CompileSpecialPass(eEShaderMaterialSpecialPassType a_enuType, eEShaderMaterialSpecialPassOption a_enuOption,
                            bool a_bForce) override;
    // The preview pair; without force true at once when both are there.
    // False for an element that is neither a colour nor a
    // texture-coordinate source, when its code fails, or the compile does.
    bool Compile(bool a_bForce) override;
    using eCShaderVersionBase::Create;
    // The base Create, then the previewed element (not referenced).
    virtual void Create(eCShaderBase * a_pShader, eCShaderEllementBase * a_pEllement);

    // Binds the pair and uploads the constants; false when either shader
    // is missing or does not bind.
    bool ExecutePreview();

    eCShaderEllementBase *            GetEllement() const { return m_pEllement; }
    eCShaderPoolEllementProxy const & GetVertexShader() const { return m_VertexShader; }
    eCShaderPoolEllementProxy const & GetPixelShader() const { return m_PixelShader; }

private:
    eCShaderEllementBase *    m_pEllement = nullptr;
    eCShaderPoolEllementProxy m_VertexShader;
    eCShaderPoolEllementProxy m_PixelShader;
};

#endif
