/*
 * Turns one material element into a vertex and pixel shader pair and binds that pair on request.
 * Create stores the shader and the element, Compile asks the element for its declarations and code
 * and builds both shaders from one macro list, and ExecutePreview binds the result. The pass
 * methods all refuse, so the usual route of GetPasses and ExecutePass yields nothing here. Create
 * must come before Compile, and Compile before ExecutePreview.
 */
#include "engine/components/shadermaterial/objects/version/ts_shaderversionpreview_2_0.h"

#include <utility>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrc_base.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermacrolist.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrc_base.h"

namespace
{
    char const * const g_pcPreviewFile           = "ts_default_preview.fx";
    TSU32 const        g_u32PreviewVertexProfile = 9; // vs_2_0
    TSU32 const        g_u32PreviewPixelProfile  = 4; // ps_2_0

    void AddPreviewDeclaration(bTObjArray<eSShaderMaterialDeclaration> & a_arrDeclarations, bCString const & a_strName,
                               bCString const & a_strValue)
    {
        eSShaderMaterialDeclaration Declaration;
        Declaration.m_strName  = a_strName;
        Declaration.m_strValue = a_strValue;
        a_arrDeclarations.Add(std::move(Declaration));
    }
} // namespace

eCShaderVersionPreview_2_0::eCShaderVersionPreview_2_0() = default;

eCShaderVersionPreview_2_0::~eCShaderVersionPreview_2_0() = default;

eEShaderMaterialVersion eCShaderVersionPreview_2_0::GetMaterialVersion() const
{
    return eEShaderMaterialVersion_2_0;
}

// Returns false with the caller's array untouched, so no pass ever refers to this version.
bool eCShaderVersionPreview_2_0::GetPasses(bTValArray<eSShaderMaterialPass> &, TSI32, eSShaderMaterialIllumination *,
                                           eEShaderMaterialLightmapCombi, bool)
{
    return false;
}

bool eCShaderVersionPreview_2_0::ExecutePass(eSShaderMaterialPass const &)
{
    return false;
}

bool eCShaderVersionPreview_2_0::CompilePass(eSShaderMaterialPass const &)
{
    return false;
}

bool eCShaderVersionPreview_2_0::CompileSpecialPass(eEShaderMaterialSpecialPassType, eEShaderMaterialSpecialPassOption,
                                                    bool)
{
    return false;
}

// The compiled pair is left as it is, so after switching to another element Compile needs
// a_bForce; without it a valid pair of the previous element is kept.
void eCShaderVersionPreview_2_0::Create(eCShaderBase * a_pShader, eCShaderEllementBase * a_pEllement)
{
    eCShaderVersionBase::Create(a_pShader);
    m_pEllement = a_pEllement;
}

bool eCShaderVersionPreview_2_0::Compile(bool a_bForce)
{
    if (!a_bForce && m_VertexShader.IsValid() && m_PixelShader.IsValid())
        return true;
    if (!m_pShader || !m_pEllement)
        return false;
    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
    bCString                                strExpression;
    TSI32                                   iCounter = 0;
    // The kind test is what makes the static_cast below valid; the two branches cover the only
    // kinds that can be previewed.
    if (m_pEllement->IsKindOf(&eCTexCoordSrcBase::GetThisType()))
    {
        eCTexCoordSrcBase * pSource = static_cast<eCTexCoordSrcBase *>(m_pEllement);
        pSource->GetDeclarations(arrDeclarations, iCounter, true);
        bCString strVertex;
        pSource->GetVSImplementation(arrDeclarations, strVertex, 0, true);
        // A source without vertex code defines no macro at all rather than an empty one. The 0 in
        // the name is the same index handed to GetVSImplementation, giving XFX_VS_TEX0.
        if (!strVertex.IsEmpty())
        {
            bCString strName;
            strName.Format("XFX_VS_TEX%i", 0);
            AddPreviewDeclaration(arrDeclarations, strName, strVertex);
        }
        // The pixel code must yield two components to fill the float4: code "uv" becomes "float4(
        // uv, 0.0f, 1.0f )", with blue 0 and alpha 1. A failure here returns before either shader
        // is touched, so an earlier pair survives.
        bCString strPixel;
        if (!pSource->GetPSImplementation(arrDeclarations, strPixel, 0, true))
            return false;
        // The two coordinates shown as red and green.
        strExpression.Format("float4( %s, 0.0f, 1.0f )", strPixel.GetText());
    }
    else if (m_pEllement->IsKindOf(&eCColorSrcBase::GetThisType()))
    {
        eCColorSrcBase * pSource = static_cast<eCColorSrcBase *>(m_pEllement);
        pSource->GetDeclarations(arrDeclarations, iCounter, true);
        // A colour source writes the complete expression itself, so it needs no wrapping.
        if (!pSource->GetImplementation(arrDeclarations, strExpression, true))
            return false;
    }
    else
        return false;

    // The preview expression goes first, so it wins over a declaration of
    // the same name.
    bTObjArray<eSShaderMaterialDeclaration> arrMacros;
    AddPreviewDeclaration(arrMacros, bCString("XFX_PS_PREVIEW"), strExpression);
    for (TSI32 i = 0; i < arrDeclarations.GetCount(); ++i)
        arrMacros.Add(arrDeclarations[i]);
    eCShaderMacroList Macros;
    m_pShader->SetupShaderMacros(Macros, arrMacros, true);
    // Both shaders get the same macros, so the vertex outputs and the pixel code come from the
    // same declarations.
    if (!CompileSource(m_VertexShader, Macros, g_pcPreviewFile, "VS_Default", g_u32PreviewVertexProfile, true))
    {
        // Dropping the pixel shader keeps an old one from being paired with a failed vertex
        // compile, and makes the next unforced Compile try again.
        m_PixelShader.Release();
        return false;
    }
    return CompileSource(m_PixelShader, Macros, g_pcPreviewFile, "PS_Default", g_u32PreviewPixelProfile, true);
}

bool eCShaderVersionPreview_2_0::ExecutePreview()
{
    // Constants are uploaded only after both shaders have bound; if the vertex shader fails, the
    // pixel shader is not tried.
    if (!m_VertexShader.Execute() || !m_PixelShader.Execute())
        return false;
    ExecuteShaders(m_VertexShader.Get(), m_PixelShader.Get());
    return true;
}
