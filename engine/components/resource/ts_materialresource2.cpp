/*
 * Holds a material's shader together with its collision and trace settings, and gives shaders a
 * way to reach other materials. The shader is a counted reference that OnLoadData reads through
 * ReadShader, SetShader swaps and OnUnloadData drops, so the queries that depend on it have to
 * cope with its absence. Hooks installed during static initialisation let shader code find a
 * material by name, load it and fetch its shader.
 */
#include "engine/components/resource/ts_materialresource2.h"

#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCMaterialResource2, eCResource2)
{
    bTPropertyContainer<eEShapeMaterial>::SetDefault(eEShapeMaterial_None);
    g_AddShapeMaterialEnumValues(TS_PROPERTY_MEMBER(eCMaterialResource2, m_enuPhysicMaterial, "PhysicMaterial"));
    TS_PROPERTY_MEMBER(eCMaterialResource2, m_bIgnoredByTraceRay, "IgnoredByTraceRay");
    TS_PROPERTY_MEMBER(eCMaterialResource2, m_bDisableCollision, "DisableCollision");
    TS_PROPERTY_MEMBER(eCMaterialResource2, m_bDisableResponse, "DisableResponse");
}

namespace
{
    // How a material shader reaches the material resources it names (its
    // fallback and overlays): by name through the material cache.
    eCMaterialResource2 * FindMaterialForShader(bCString const & a_strName)
    {
        return eCResource2::GetMaterial(a_strName);
    }

    eCShaderBase * ShaderOfMaterial(eCMaterialResource2 * a_pMaterial, bool a_bWait)
    {
        if (!a_pMaterial)
            return nullptr;
        // Static materials are never asked to load; their shader is returned as it stands. For
        // others, a_bWait selects a direct load, while a lazy one may give null now and the shader
        // on a later call.
        if (!a_pMaterial->IsStatic())
            a_pMaterial->RequestData(a_bWait ? eEResourceLoadMode_Direct : eEResourceLoadMode_Lazy);
        return a_pMaterial->IsDataLoaded() || a_pMaterial->IsStatic() ? a_pMaterial->GetShader() : nullptr;
    }

    bCString NameOfMaterial(eCMaterialResource2 const * a_pMaterial)
    {
        return a_pMaterial ? a_pMaterial->GetFileName() : bCString();
    }

    // The comma operator installs the hooks during initialisation and then yields true as the
    // variable's value.
    [[maybe_unused]] bool const g_bShaderHooksInstalled =
        (eCShaderBase::SetMaterialHooks({&FindMaterialForShader, &ShaderOfMaterial, &NameOfMaterial}), true);
} // namespace

// Shared by all constructors. Destroying a material does not give its number back.
TSU32 eCMaterialResource2::ms_u32NextMaterialID = 0;

eCMaterialResource2::eCMaterialResource2() : m_u32MaterialID(ms_u32NextMaterialID++) {}

// A copy gets an ID of its own but shares the source's shader object, so a change made to that
// shader shows in both. SetShader adds the reference that this sharing needs.
eCMaterialResource2::eCMaterialResource2(eCMaterialResource2 const & a_Source)
    : eCResource2(a_Source), m_enuPhysicMaterial(a_Source.m_enuPhysicMaterial),
      m_bIgnoredByTraceRay(a_Source.m_bIgnoredByTraceRay), m_bDisableCollision(a_Source.m_bDisableCollision),
      m_bDisableResponse(a_Source.m_bDisableResponse), m_u32MaterialID(ms_u32NextMaterialID++)
{
    SetShader(a_Source.m_pShader);
}

eCMaterialResource2 & eCMaterialResource2::operator=(eCMaterialResource2 const & a_Source)
{
    if (this != &a_Source)
    {
        eCResource2::operator=(a_Source);
        // The material ID is deliberately absent from this list: the target keeps its own number.
        m_enuPhysicMaterial  = a_Source.m_enuPhysicMaterial;
        m_bIgnoredByTraceRay = a_Source.m_bIgnoredByTraceRay;
        m_bDisableCollision  = a_Source.m_bDisableCollision;
        m_bDisableResponse   = a_Source.m_bDisableResponse;
        SetShader(a_Source.m_pShader);
    }
    return *this;
}

eCMaterialResource2::~eCMaterialResource2()
{
    SetShader(nullptr);
}

void eCMaterialResource2::SetPhysicMaterial(bTPropertyContainer<eEShapeMaterial> const & a_enuValue)
{
    NotifyPropertyValueChangedEnterEx("PhysicMaterial", TSFalse);
    m_enuPhysicMaterial = a_enuValue;
    NotifyPropertyValueChangedExitEx("PhysicMaterial", TSFalse);
}

void eCMaterialResource2::SetIgnoredByTraceRay(TSBool const & a_bValue)
{
    NotifyPropertyValueChangedEnterEx("IgnoredByTraceRay", TSFalse);
    m_bIgnoredByTraceRay = a_bValue;
    NotifyPropertyValueChangedExitEx("IgnoredByTraceRay", TSFalse);
}

void eCMaterialResource2::SetDisableCollision(TSBool const & a_bValue)
{
    NotifyPropertyValueChangedEnterEx("DisableCollision", TSFalse);
    m_bDisableCollision = a_bValue;
    NotifyPropertyValueChangedExitEx("DisableCollision", TSFalse);
}

void eCMaterialResource2::SetDisableResponse(TSBool const & a_bValue)
{
    NotifyPropertyValueChangedEnterEx("DisableResponse", TSFalse);
    m_bDisableResponse = a_bValue;
    NotifyPropertyValueChangedExitEx("DisableResponse", TSFalse);
}

void eCMaterialResource2::SetShader(eCShaderBase * a_pShader)
{
    // Taking the new reference first keeps the shader alive when the same one is set again. The
    // member is switched before the release, so nothing triggered by it finds the old pointer
    // here.
    if (a_pShader)
        a_pShader->AddReference();
    eCShaderBase * pOld = m_pShader;
    m_pShader           = a_pShader;
    if (pOld)
        pOld->ReleaseReference();
}

bool eCMaterialResource2::IsBlended() const
{
    // Without a shader the answer is false, as in the next two queries, so callers need no check
    // of their own. It does not start a load.
    return m_pShader && m_pShader->IsBlended();
}

bool eCMaterialResource2::IsRefracted() const
{
    return m_pShader && m_pShader->IsRefracted();
}

bool eCMaterialResource2::IsMapChannelUsed(TSI32 a_iChannel, bool a_bFlag) const
{
    return m_pShader && m_pShader->IsVertexTexCoordUsed(a_iChannel, a_bFlag);
}

void eCMaterialResource2::CompileShaders()
{
    // Waits for the data, because compiling needs the shader. The test below still covers a failed
    // load, and lets static materials through with the shader they already hold.
    RequestData(eEResourceLoadMode_Direct);
    eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance();
    if (pAdmin && m_pShader && (IsDataLoaded() || IsStatic()))
        pAdmin->CompileAllSystemDependencies(m_pShader);
}

bool eCMaterialResource2::OnImportData(eCResourceInputStream2 &, eCResourceOutputStream2 &)
{
    // There is no raw form to import: a material's shader comes from its data block or from
    // SetShader.
    return false;
}

bool eCMaterialResource2::ReadShader(bCIStream & a_Stream)
{
    // The old shader is dropped before reading, so a failed read leaves the material without one
    // rather than with the previous one.
    SetShader(nullptr);
    bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(a_Stream);
    if (pObject && pObject->IsKindOf(&eCShaderBase::GetThisType()))
    {
        // The new object's own reference becomes the material's.
        m_pShader = static_cast<eCShaderBase *>(pObject);
        // Cleared to mark the object as taken; otherwise the discard below would destroy the
        // shader just stored.
        pObject   = nullptr;
    }
    // Reached by an object of some other class. It is thrown away, and if the stream is sound the
    // call still succeeds with no shader set.
    if (pObject)
        bCObjectBase::DiscardObject(pObject);
    // Tested last because a shader object may have been built from data that broke off. SetShader
    // releases it again.
    if (a_Stream.IsFailed())
    {
        SetShader(nullptr);
        return false;
    }
    return true;
}

bool eCMaterialResource2::OnLoadData(eCResourceInputStream2 & a_Data)
{
    // A different revision is refused quietly, while unreadable data of the right revision is
    // reported as a fault with the file's name.
    if (a_Data.GetDataRevision() != GetClassDataRevision())
        return false;
    if (ReadShader(a_Data))
        return true;
    g_RKReportDataFault(bCString::GetFormattedString("eCMaterialResource2: the material data of \"%s\" is corrupt",
                                                     a_Data.GetFileName().GetText())
                            .GetText(),
                        "engine/components/resource/ts_materialresource2", __LINE__);
    return false;
}

void eCMaterialResource2::OnSaveData(eCResourceOutputStream2 & a_Out)
{
    bCPropertyObjectTypeBase::WriteObject(a_Out, m_pShader);
}

void eCMaterialResource2::OnPrefetchData(TSI32 a_iParam)
{
    // Passes the request on only if the shader is already there; it does not load the material.
    if (m_pShader)
        m_pShader->Prefetch(a_iParam);
}

void eCMaterialResource2::OnUnloadData()
{
    // Gives up this material's reference. A shader that others still reference lives on.
    SetShader(nullptr);
}

void eCMaterialResource2::GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> & a_arrMoreFiles,
                                          bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    // The dependencies are the shader's own, so a material whose data is not loaded adds nothing
    // to the lists. Load it first to get a full answer.
    if (m_pShader)
        m_pShader->GetDependencies(a_arrFiles, a_arrMoreFiles, a_arrTemplates);
}
