/*
 * Stores a tree as the raw bytes of its file and turns them back into a wrapper and a render
 * buffer when the data loads. All tree work goes through one table of function pointers, which has
 * to be installed first: import and load answer false while a pointer they need is null. Import
 * makes a short-lived wrapper for the box; ReadDataBlock makes the lasting one and builds the
 * render buffer over it. Materials are reached through the render buffer, collision shapes through
 * the wrapper.
 */
#include "engine/components/resource/ts_speedtreeresource2.h"

#include <vector>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/resource/ts_boxtext.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_resourcestream2.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCSpeedTreeResource2, eCResource2)
{
    TS_PROPERTY_MEMBER_CONV(eCSpeedTreeResource2, m_Boundary, eCBoxText, "Boundary");
}

namespace
{
    // Shared by all tree resources. The pointers start null, so the methods test a pointer before
    // they call it.
    eCSpeedTreeResource2::STreeHooks g_TreeHooks;
} // namespace

void eCSpeedTreeResource2::SetTreeHooks(STreeHooks const & a_Hooks)
{
    // Replaces the whole table; trees already loaded are later freed through the new one.
    g_TreeHooks = a_Hooks;
}

void eCSpeedTreeResource2::WriteDataBlock(void const * a_pTree, TSU32 a_u32Size, bCOStream & a_Out)
{
    // The size goes first so that ReadDataBlock can hold it against the bytes left: a file of 5
    // bytes gives a block of 9, an empty one just the size.
    a_Out.Write(a_u32Size);
    if (a_u32Size)
        a_Out.Write(a_pTree, a_u32Size);
}

eCSpeedTreeResource2::eCSpeedTreeResource2() = default;

eCSpeedTreeResource2::~eCSpeedTreeResource2()
{
    OnUnloadData();
}

void eCSpeedTreeResource2::SetBoundary(bCBox const & a_Boundary)
{
    NotifyPropertyValueChangedEnterEx("Boundary", TSFalse);
    m_Boundary = a_Boundary;
    NotifyPropertyValueChangedExitEx("Boundary", TSFalse);
}

bool eCSpeedTreeResource2::OnImportData(eCResourceInputStream2 & a_Raw, eCResourceOutputStream2 & a_Out)
{
    TSU32 const  u32Size = a_Raw.GetDataSize();
    void const * pRaw    = a_Raw.GetBuffer();
    // A null buffer is refused only together with a size; an empty file still goes to the reader,
    // which decides.
    if (!g_TreeHooks.m_pfnReadWrapper || !g_TreeHooks.m_pfnDeleteWrapper || !g_TreeHooks.m_pfnGetBoundary ||
        (!pRaw && u32Size != 0))
        return false;
    eCWraper_SpeedTreeRT * pWrapper = g_TreeHooks.m_pfnReadWrapper(pRaw, u32Size);
    if (!pWrapper)
        return false;
    bCBox Boundary;
    g_TreeHooks.m_pfnGetBoundary(*pWrapper, Boundary);
    // The wrapper served only the box; loading makes its own from the stored bytes.
    g_TreeHooks.m_pfnDeleteWrapper(pWrapper);
    SetBoundary(Boundary);
    WriteDataBlock(pRaw, u32Size, a_Out);
    return true;
}

bool eCSpeedTreeResource2::OnLoadData(eCResourceInputStream2 & a_Data)
{
    return ReadDataBlock(a_Data, a_Data.GetFileName());
}

bool eCSpeedTreeResource2::ReadDataBlock(bCIStream & a_Stream, bCString const & a_strSource)
{
    // Frees the tree of an earlier load, whose pointers would otherwise be overwritten below.
    OnUnloadData();
    auto Fail = [&](char const * a_pcWhat)
    {
        g_RKReportDataFault(bCString::GetFormattedString("eCSpeedTreeResource2: the data of \"%s\" is invalid: %s",
                                                         a_strSource.GetText(), a_pcWhat),
                            "engine/components/resource/ts_speedtreeresource2", __LINE__);
        OnUnloadData();
        return false;
    };
    // Missing hooks are no fault of the data, so nothing is reported.
    if (!g_TreeHooks.m_pfnReadWrapper || !g_TreeHooks.m_pfnCreateBuffer)
        return false;
    TSU32 u32Size = 0;
    // Checked before the buffer is allocated, so a damaged size cannot ask for gigabytes: 100 with
    // 60 bytes left fails here.
    if (a_Stream.Read(&u32Size, 4) != 4 || static_cast<TSI64>(u32Size) > a_Stream.GetRemainingSize())
        return Fail("the tree size exceeds the data");
    // These bytes live until the method returns, so the reader must not keep pointers into them.
    std::vector<TSU8> arrTree(u32Size);
    if (u32Size != 0 && a_Stream.Read(arrTree.data(), u32Size) != u32Size)
        return Fail("the tree is cut short");
    // A tree the kit cannot read is no loaded tree (it would draw nothing and collide with nothing).
    m_pWrapper = g_TreeHooks.m_pfnReadWrapper(arrTree.data(), u32Size);
    if (!m_pWrapper)
        return Fail("the tree kit cannot read the tree");
    m_pRenderBuffer = g_TreeHooks.m_pfnCreateBuffer(*m_pWrapper);
    return true;
}

void eCSpeedTreeResource2::OnSaveData(eCResourceOutputStream2 &) {}

void eCSpeedTreeResource2::OnUnloadData()
{
    // The buffer was made over the wrapper, so it goes first. Both pointers end null, so a second
    // call does nothing.
    if (m_pRenderBuffer && g_TreeHooks.m_pfnDeleteBuffer)
        g_TreeHooks.m_pfnDeleteBuffer(m_pRenderBuffer);
    m_pRenderBuffer = nullptr;
    if (m_pWrapper && g_TreeHooks.m_pfnDeleteWrapper)
        g_TreeHooks.m_pfnDeleteWrapper(m_pWrapper);
    m_pWrapper = nullptr;
}

eCMaterialResource2 * eCSpeedTreeResource2::GetUsableMaterial(TSI32 a_iType) const
{
    if (!m_pRenderBuffer || !g_TreeHooks.m_pfnGetMaterial)
        return nullptr;
    eCMaterialResource2 * pMaterial = g_TreeHooks.m_pfnGetMaterial(*m_pRenderBuffer, a_iType);
    // A failed material counts as absent, so it is neither prefetched nor listed as a dependency.
    return pMaterial && pMaterial->GetResourceState() != eEResourceState_Failed ? pMaterial : nullptr;
}

void eCSpeedTreeResource2::OnPrefetchData(TSI32 a_iParam)
{
    for (TSI32 iType = 0; iType < 4; ++iType)
        if (eCMaterialResource2 * pMaterial = GetUsableMaterial(iType))
            pMaterial->PrefetchData(a_iParam, nullptr, eEResourceLoadMode_Lazy);
}

void eCSpeedTreeResource2::GetDependencies(bTObjArray<bCString> & a_arrFiles, bTObjArray<bCString> &,
                                           bTObjArray<eCTemplateEntityProxy> &)
{
    // A material made in memory has no file to depend on.
    for (TSI32 iType = 0; iType < 4; ++iType)
        if (eCMaterialResource2 * pMaterial = GetUsableMaterial(iType))
            if (!pMaterial->GetFileTitleA().IsEmpty())
                a_arrFiles.Add(pMaterial->GetFileTitleA() + pMaterial->GetCompiledExt());
}

TSI32 eCSpeedTreeResource2::GetCollisionShapeCount() const
{
    return m_pWrapper && g_TreeHooks.m_pfnGetCollisionShapeCount ? g_TreeHooks.m_pfnGetCollisionShapeCount(*m_pWrapper)
                                                                 : 0;
}

eCCollisionShape * eCSpeedTreeResource2::CreateCollisionShape(TSI32 a_iIndex) const
{
    // The index is handed on as it is; the caller keeps it below GetCollisionShapeCount.
    return m_pWrapper && g_TreeHooks.m_pfnCreateCollisionShape
               ? g_TreeHooks.m_pfnCreateCollisionShape(*m_pWrapper, a_iIndex)
               : nullptr;
}
