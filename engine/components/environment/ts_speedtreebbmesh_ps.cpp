#include "engine/components/environment/ts_speedtreebbmesh_ps.h"

#include <algorithm>
#include <cstdint>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_submesh.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCSpeedTreeBBMesh_PS, eCEntityPropertySet)
{
    TS_PROPERTY_FUNC_CONV(eCSpeedTreeBBMesh_PS, GetMeshFileName, SetMeshFileName, bCPropertyTypeConverterMeshResource,
                          "MeshFileName", "Resource", "The mesh file to use", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCSpeedTreeBBMesh_PS, m_iMaxSubMeshTriangles, "MaxSubMeshTriangles", "Rendering",
                       "The maximum amount of triangles rendered as single submesh", bEPropertyType_Default, 0);
}

TS_PROPERTYSET_SETTER(eCSpeedTreeBBMesh_PS, TSI32, MaxSubMeshTriangles, m_iMaxSubMeshTriangles)

namespace
{
    constexpr TSU16 g_u16BillboardMeshVersion = 1;
    constexpr TSF32 g_fBillboardTwoPi         = 6.28318530717958647692f;

    // One table: u8 1, u32 count, count records of the record's size. A count
    // the bytes left cannot hold marks the stream failed and reads nothing.
    template <typename T> bool ReadBillboardTable(bCIStream & a_Stream, std::vector<T> & a_arrOut)
    {
        a_arrOut.clear();
        TSU8  u8Tag    = 0;
        TSU32 u32Count = 0;
        a_Stream.Read(u8Tag);
        a_Stream.Read(u32Count);
        if (a_Stream.IsFailed())
            return false;
        if (static_cast<TSI64>(u32Count) * static_cast<TSI64>(sizeof(T)) > a_Stream.GetRemainingSize())
        {
            a_Stream.SetFailed();
            return false;
        }
        a_arrOut.resize(u32Count);
        if (u32Count != 0 && a_Stream.Read(a_arrOut.data(), static_cast<TSU32>(u32Count * sizeof(T))) !=
                                 static_cast<TSU32>(u32Count * sizeof(T)))
        {
            a_arrOut.clear();
            a_Stream.SetFailed();
            return false;
        }
        return true;
    }

    template <typename T> void WriteBillboardTable(bCOStream & a_Stream, std::vector<T> const & a_arr)
    {
        a_Stream.Write(static_cast<TSU8>(1));
        a_Stream.Write(static_cast<TSU32>(a_arr.size()));
        if (!a_arr.empty())
            a_Stream.Write(a_arr.data(), static_cast<TSU32>(a_arr.size() * sizeof(T)));
    }
} // namespace

void eCSpeedTreeBBMesh_PS::GetUploadRange(eSSubMesh const & a_Record, TSU32 a_u32TableSize, TSU32 & a_u32First,
                                          TSU32 & a_u32Count)
{
    a_u32First          = a_Record.m_u32First < a_u32TableSize ? a_Record.m_u32First : a_u32TableSize;
    TSU32 const u32Left = a_u32TableSize - a_u32First;
    a_u32Count          = a_Record.m_u32Count < u32Left ? a_Record.m_u32Count : u32Left;
    if (a_u32Count > ms_u32MaxEntries)
        a_u32Count = ms_u32MaxEntries;
}

void eCSpeedTreeBBMesh_PS::PlanSubMeshes(std::vector<bool> const &  a_arrNewModel,
                                         std::vector<TSU32> const & a_arrImages, std::vector<eSSubMesh> & a_arrRecords)
{
    a_arrRecords.clear();
    std::size_t const nTrees = std::min(a_arrNewModel.size(), a_arrImages.size());
    for (std::size_t i = 0; i < nTrees; ++i)
    {
        bool const bNewModel = i == 0 || a_arrNewModel[i];
        if (a_arrRecords.empty())
            a_arrRecords.push_back(eSSubMesh());
        else if (bNewModel && a_arrRecords.back().m_u32Count + a_arrImages[i] > ms_u32MaxEntries)
        {
            eSSubMesh const & Open = a_arrRecords.back();
            eSSubMesh         Next;
            Next.m_u32First = Open.m_u32First + Open.m_u32Count;
            a_arrRecords.push_back(Next);
        }
        eSSubMesh & Open = a_arrRecords.back();
        ++Open.m_u32Trees;
        if (bNewModel)
            Open.m_u32Count += a_arrImages[i];
    }
}

TSF32 eCSpeedTreeBBMesh_PS::BillboardAzimuth(TSF32 a_fAzimuth)
{
    TSF32 const fTwoPi   = 6.28318530718f;
    TSF32       fAzimuth = a_fAzimuth;
    if (fAzimuth < 0.0f)
        fAzimuth += fTwoPi;
    else if (fAzimuth > fTwoPi)
        fAzimuth -= fTwoPi;
    return fTwoPi - fAzimuth;
}

eCSpeedTreeBBMesh_PS::eENodeStep eCSpeedTreeBBMesh_PS::StepNode(TSI32 a_iCullStatus, bool a_bLeaf, TSU32 a_u32Indices,
                                                                TSI32 a_iMaxSubMeshTriangles)
{
    if (a_iCullStatus == 0)
        return eENodeStep_Skip;
    std::int64_t const i64Bound = static_cast<std::int64_t>(a_iMaxSubMeshTriangles) * 3;
    if (a_bLeaf || a_iCullStatus == 1 || static_cast<std::int64_t>(a_u32Indices) < i64Bound)
        return eENodeStep_Emit;
    return eENodeStep_Descend;
}

eCSpeedTreeBBMesh_PS::eCSpeedTreeBBMesh_PS() = default;

eCSpeedTreeBBMesh_PS::~eCSpeedTreeBBMesh_PS() = default;

void eCSpeedTreeBBMesh_PS::SetMeshFileName(bCString const & a_strName)
{
    m_strMeshFileName = a_strName;
    m_pMesh           = a_strName.IsEmpty() ? nullptr : eCResource2::GetMesh(a_strName);
}

bool eCSpeedTreeBBMesh_PS::UploadTexCoords(TSU32 a_u32SubMesh) const
{
    if (!m_pMesh || a_u32SubMesh >= static_cast<TSU32>(m_pMesh->GetSubMeshes().GetCount()) ||
        a_u32SubMesh >= m_arrSubMeshes.size())
        return false;
    eCMaterialResource2 const * pMaterial = m_pMesh->GetSubMeshes()[static_cast<TSI32>(a_u32SubMesh)].GetMaterial();
    eCShaderBase *              pBase     = pMaterial ? pMaterial->GetShader() : nullptr;
    if (!pBase || !pBase->IsKindOf(&eCShaderDefault::GetThisType()))
        return false;
    auto *          pShader        = static_cast<eCShaderDefault *>(pBase);
    bCVector4 const arrConstants[] = {bCVector4(0.0f, 0.0f, g_fBillboardTwoPi, 255.0f),
                                      bCVector4(1.0f, 0.0f, 84.0f, 171.0f), bCVector4(1.0f, 1.0f, 0.0f, 0.0f),
                                      bCVector4(0.0f, 1.0f, 0.0f, 0.0f), bCVector4(2.0f, 2.0f, 2.0f, 1.0f)};
    for (TSI32 i = 0; i < 5; ++i)
        pShader->SetSpeedTreeBillboardTexCoords(arrConstants[i], i);
    TSU32 u32First = 0, u32Count = 0;
    GetUploadRange(m_arrSubMeshes[a_u32SubMesh], static_cast<TSU32>(m_arrTexCoords.size()), u32First, u32Count);
    for (TSU32 i = 0; i < u32Count; ++i)
        pShader->SetSpeedTreeBillboardTexCoords(m_arrTexCoords[u32First + i], static_cast<TSI32>(5 + i));
    return true;
}

TSU16 eCSpeedTreeBBMesh_PS::GetVersion() const
{
    return g_u16BillboardMeshVersion;
}

TSBool eCSpeedTreeBBMesh_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    m_arrSubMeshes.clear();
    if (!ReadBillboardTable(a_Stream, m_arrTexCoords) || !ReadBillboardTable(a_Stream, m_arrSubMeshes))
        return TSFalse;
    eCEntityPropertySet::OnRead(a_Stream);
    return TSTrue;
}

TSBool eCSpeedTreeBBMesh_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16BillboardMeshVersion);
    WriteBillboardTable(a_Stream, m_arrTexCoords);
    WriteBillboardTable(a_Stream, m_arrSubMeshes);
    eCEntityPropertySet::OnWrite(a_Stream);
    return TSTrue;
}

bEResult eCSpeedTreeBBMesh_PS::Create()
{
    return eCEntityPropertySet::Create();
}

void eCSpeedTreeBBMesh_PS::Destroy()
{
    m_arrTexCoords.clear();
    m_arrSubMeshes.clear();
    m_pMesh = nullptr;
    eCEntityPropertySet::Destroy();
}

bEResult eCSpeedTreeBBMesh_PS::PostInitializeProperties()
{
    m_iMaxSubMeshTriangles = 1000;
    return eCEntityPropertySet::PostInitializeProperties();
}

TSBool eCSpeedTreeBBMesh_PS::IsVisual() const
{
    return TSTrue;
}

TSBool eCSpeedTreeBBMesh_PS::IsEditorRelevant() const
{
    return TSTrue;
}

void eCSpeedTreeBBMesh_PS::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> &,
                                           bTObjArray<eCTemplateEntityProxy> &)
{
    if (!m_pMesh)
        return;
    m_pMesh->RequestData(eEResourceLoadMode_Direct);
    a_arrResources.Add(m_pMesh->GetFileName());
}

void eCSpeedTreeBBMesh_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    a_Box.Invalidate();
    if (m_pMesh && m_pMesh->Exists() && m_pMesh->GetBoundary().IsValid())
        a_Box = m_pMesh->GetBoundary();
}

bool eCSpeedTreeBBMesh_PS::ConvertFrom(eCSpeedTreeBBMesh_PS const &)
{
    return false;
}
