#include "engine/components/environment/ts_speedtreerenderbuffer.h"

#include <string>

#include "bedrock/kernel/ts_string.h"
#include "engine/components/environment/ts_wraper_speedtreert.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_speedtreeresource2.h"
#include "platform/speedtree/ts_speedtree.h"

namespace
{
    // The title of a texture path: no folder, no extension.
    bCString TreeTextureTitle(std::string const & a_strPath)
    {
        std::string::size_type const nSlash  = a_strPath.find_last_of("/\\");
        std::string                  strName = nSlash == std::string::npos ? a_strPath : a_strPath.substr(nSlash + 1);
        std::string::size_type const nDot    = strName.find_last_of('.');
        if (nDot != std::string::npos)
            strName.resize(nDot);
        return bCString(strName.c_str());
    }

    std::string TreeFirstOf(std::vector<std::string> const & a_arrFirst, std::vector<std::string> const & a_arrThen)
    {
        if (!a_arrFirst.empty() && !a_arrFirst[0].empty())
            return a_arrFirst[0];
        return a_arrThen.empty() ? std::string() : a_arrThen[0];
    }

    eCMaterialResource2 * TreeMaterial(bCString const & a_strName)
    {
        eCMaterialResource2 * pMaterial = eCResource2::GetMaterial(a_strName);
        return pMaterial && pMaterial->GetResourceState() != eEResourceState_Failed ? pMaterial : nullptr;
    }

    // The tree resource makes and deletes wrappers and render buffers through these (it sits below this layer).
    eCWraper_SpeedTreeRT * TreeReadWrapper(void const * a_pData, TSU32 a_u32Size)
    {
        auto * pWrapper = new eCWraper_SpeedTreeRT;
        if (pWrapper->ReadFromMemory(a_pData, a_u32Size))
            return pWrapper;
        delete pWrapper;
        return nullptr;
    }
    void TreeDeleteWrapper(eCWraper_SpeedTreeRT * a_pWrapper)
    {
        delete a_pWrapper;
    }
    void TreeBoundary(eCWraper_SpeedTreeRT const & a_Wrapper, bCBox & a_Box)
    {
        a_Wrapper.GetBoundary(a_Box);
    }
    eCSpeedTreeRenderBuffer * TreeCreateBuffer(eCWraper_SpeedTreeRT & a_Wrapper)
    {
        auto * pBuffer = new eCSpeedTreeRenderBuffer;
        pBuffer->Create(&a_Wrapper);
        return pBuffer;
    }
    void TreeDeleteBuffer(eCSpeedTreeRenderBuffer * a_pBuffer)
    {
        delete a_pBuffer;
    }
    eCMaterialResource2 * TreeBufferMaterial(eCSpeedTreeRenderBuffer const & a_Buffer, TSI32 a_iType)
    {
        return a_Buffer.GetMaterial(static_cast<eCSpeedTreeRenderBuffer::eEGeometryType>(a_iType));
    }
    struct STreeHookRegistrar
    {
        STreeHookRegistrar()
        {
            eCSpeedTreeResource2::STreeHooks Hooks;
            Hooks.m_pfnReadWrapper   = &TreeReadWrapper;
            Hooks.m_pfnDeleteWrapper = &TreeDeleteWrapper;
            Hooks.m_pfnGetBoundary   = &TreeBoundary;
            Hooks.m_pfnCreateBuffer  = &TreeCreateBuffer;
            Hooks.m_pfnDeleteBuffer  = &TreeDeleteBuffer;
            Hooks.m_pfnGetMaterial   = &TreeBufferMaterial;
            eCSpeedTreeResource2::SetTreeHooks(Hooks);
        }
    } const s_TreeHookRegistrar;
} // namespace

eCSpeedTreeRenderBuffer::eCSpeedTreeRenderBuffer() = default;

eCSpeedTreeRenderBuffer::~eCSpeedTreeRenderBuffer() = default;

bool eCSpeedTreeRenderBuffer::Create(eCWraper_SpeedTreeRT * a_pWrapper)
{
    m_pWrapper = a_pWrapper;
    for (eCMaterialResource2 *& pMaterial : m_apMaterials)
        pMaterial = nullptr;
    TreeKit::SpeedTreeRT const * pTree = a_pWrapper ? a_pWrapper->GetSpeedTree() : nullptr;
    if (!pTree)
        return false;
    TreeKit::MapBank const & Maps = pTree->GetMapBank();
    if (!Maps.m_arrBranchMaps.empty())
        m_apMaterials[eEGeometryType_Branches] = TreeMaterial(TreeTextureTitle(Maps.m_arrBranchMaps[0]) + "._xmat");
    std::string const strFronds = TreeFirstOf(Maps.m_arrCompositeMaps, Maps.m_arrFrondMaps);
    if (!strFronds.empty())
        m_apMaterials[eEGeometryType_Fronds] = TreeMaterial(TreeTextureTitle(strFronds) + "_Fronds._xmat");
    std::string const strLeaves = TreeFirstOf(Maps.m_arrCompositeMaps, Maps.m_arrLeafMaps);
    if (!strLeaves.empty())
    {
        m_apMaterials[eEGeometryType_LeafCards]  = TreeMaterial(TreeTextureTitle(strLeaves) + "_LeafCards._xmat");
        m_apMaterials[eEGeometryType_LeafMeshes] = TreeMaterial(TreeTextureTitle(strLeaves) + "_LeafMeshes._xmat");
    }
    return true;
}

eCMaterialResource2 * eCSpeedTreeRenderBuffer::GetMaterial(eEGeometryType a_enuType) const
{
    return a_enuType >= 0 && a_enuType < eEGeometryType_Count ? m_apMaterials[a_enuType] : nullptr;
}
