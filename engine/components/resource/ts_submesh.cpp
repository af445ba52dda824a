#include "engine/components/resource/ts_submesh.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/resource/ts_boxtext.h"

#include "bedrock/container/array/ts_objarray.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"

#include <cstdlib>

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCSubMesh, bCObjectBase)
{
    TS_PROPERTY_MEMBER(eCSubMesh, m_strMaterialName, "MaterialName");
    TS_PROPERTY_MEMBER_CONV(eCSubMesh, m_boxExtends, eCBoxText, "Extends");
    TS_PROPERTY_MEMBER(eCSubMesh, m_u32FirstIndex, "FirstIndex");
    TS_PROPERTY_MEMBER(eCSubMesh, m_u32IndexCount, "IndexCount");
    TS_PROPERTY_MEMBER(eCSubMesh, m_u32FirstVertex, "FirstVertex");
    TS_PROPERTY_MEMBER(eCSubMesh, m_u32VertexCount, "VertexCount");
}

eCSubMesh::eCSubMesh() = default;

bEResult eCSubMesh::PostInitializeProperties()
{
    m_boxExtends.Invalidate();
    return bCObjectBase::PostInitializeProperties();
}

TSBool eCSubMesh::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    if (a_pcName && bCString(a_pcName) == "MaterialName")
    {
        bCString const strName = m_strMaterialName;
        SetMaterial(strName.IsEmpty() ? nullptr : eCResource2::GetMaterial(strName));
        m_strMaterialName = strName;
    }
    return bCObjectBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

eCSubMesh::eCSubMesh(eCSubMesh const & a_Source)
    : bCObjectBase(a_Source), m_strMaterialName(a_Source.m_strMaterialName), m_boxExtends(a_Source.m_boxExtends),
      m_u32FirstIndex(a_Source.m_u32FirstIndex), m_u32IndexCount(a_Source.m_u32IndexCount),
      m_u32FirstVertex(a_Source.m_u32FirstVertex), m_u32VertexCount(a_Source.m_u32VertexCount),
      m_pMaterial(a_Source.m_pMaterial)
{
}

eCSubMesh & eCSubMesh::operator=(eCSubMesh const & a_Source)
{
    if (this != &a_Source)
    {
        bCObjectBase::operator=(a_Source);
        m_strMaterialName = a_Source.m_strMaterialName;
        m_boxExtends      = a_Source.m_boxExtends;
        m_u32FirstIndex   = a_Source.m_u32FirstIndex;
        m_u32IndexCount   = a_Source.m_u32IndexCount;
        m_u32FirstVertex  = a_Source.m_u32FirstVertex;
        m_u32VertexCount  = a_Source.m_u32VertexCount;
        m_pMaterial       = a_Source.m_pMaterial;
    }
    return *this;
}

eCSubMesh::~eCSubMesh() = default;

void eCSubMesh::SetMaterial(eCMaterialResource2 * a_pMaterial)
{
    m_pMaterial       = a_pMaterial;
    m_strMaterialName = a_pMaterial ? a_pMaterial->GetFileName() : bCString();
}

bool eCSubMesh::Render(eCMeshResource2 const * a_pMesh, TSU32, TSI32 a_iPassArgument,
                       eEShaderMaterialLightmapCombi a_enuCombination, eSShaderMaterialIllumination * a_pIllumination,
                       TSF32 const * a_pfAlpha, bCMatrix const * a_pWorld, bool a_bInstanced, TSU8 a_u8Byte)
{
    if (!a_pMesh || !a_pMesh->GetVisual() || !m_pMaterial)
        return false;
    if (!m_pMaterial->IsDataLoaded())
        m_pMaterial->RequestData(eEResourceLoadMode_Lazy);
    eCShaderBase * pShader = m_pMaterial->GetShader();
    if (!m_pMaterial->IsDataLoaded() || !pShader)
        return false;
    if (!a_bInstanced)
    {
        if (a_pWorld)
            pShader->SetWorldMatrix(*a_pWorld, 0);
        pShader->SetGlobalAlpha(a_pfAlpha ? *a_pfAlpha : 1.0f, 0);
    }
    eCGfxVisual *                    pVisual  = a_pMesh->GetVisual();
    eCGfxShared::eSGfxDrawCallDesc & DrawCall = pVisual->AccessDrawCallDescription();
    DrawCall                                  = eCGfxShared::eSGfxDrawCallDesc();
    DrawCall.m_u32DrawKind                    = 1;
    DrawCall.m_enuPrimitiveType               = eCGfxShared::eEPrimitiveType_TriangleList;
    DrawCall.m_u32MinVertexIndex              = m_u32FirstVertex;
    DrawCall.m_u32VertexCount                 = m_u32VertexCount;
    DrawCall.m_u32StartIndex                  = m_u32FirstIndex;
    DrawCall.m_u32PrimitiveCount              = m_u32IndexCount / 3;
    TSI32 const iPasses =
        pShader->GetPasses(a_iPassArgument, a_pIllumination, a_enuCombination, a_bInstanced, a_u8Byte);
    for (TSI32 i = 0; i < iPasses; ++i)
        pVisual->Execute();
    return true;
}

void eCSubMesh::GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> &,
                                bTObjArray<eCTemplateEntityProxy> &)
{
    if (!m_strMaterialName.IsEmpty())
        a_arrFiles.Add(m_strMaterialName);
}

void bTPropertyTypeConverter<eCSubMesh>::ValueToText(eCSubMesh const & a_Value, bCString & a_strText)
{
    a_strText = bCString::GetFormattedString("%u; %u; %u; %u; %s", a_Value.GetFirstIndex(), a_Value.GetIndexCount(),
                                             a_Value.GetFirstVertex(), a_Value.GetVertexCount(),
                                             a_Value.GetMaterialName().GetText());
}

TSBool bTPropertyTypeConverter<eCSubMesh>::TextToValue(bCString const & a_strText, eCSubMesh & a_Value)
{
    TSU32        au32Values[4] = {};
    char const * pcText        = a_strText.GetText();
    for (TSU32 & u32Value : au32Values)
    {
        char *                   pcEnd    = nullptr;
        unsigned long long const u64Value = std::strtoull(pcText, &pcEnd, 10); // check-words: strtoull's own type
        if (pcEnd == pcText || u64Value > 0xFFFFFFFFull || *pcEnd != ';')
            return TSFalse;
        u32Value = static_cast<TSU32>(u64Value);
        pcText   = pcEnd + 1;
    }
    while (*pcText == ' ')
        ++pcText;
    a_Value.SetFirstIndex(au32Values[0]);
    a_Value.SetIndexCount(au32Values[1]);
    a_Value.SetFirstVertex(au32Values[2]);
    a_Value.SetVertexCount(au32Values[3]);
    a_Value.SetMaterialName(bCString(pcText));
    return TSTrue;
}
