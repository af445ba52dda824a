#include "engine/components/environment/ts_speedtreerenderbuffer.h"

#include <algorithm>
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
    TSI32 TreeCollisionShapeCount(eCWraper_SpeedTreeRT const & a_Wrapper)
    {
        return a_Wrapper.GetCollisionShapeCount();
    }
    eCCollisionShape * TreeCreateCollisionShape(eCWraper_SpeedTreeRT const & a_Wrapper, TSI32 a_iIndex)
    {
        return a_Wrapper.CreateCollisionShape(a_iIndex);
    }
    struct STreeHookRegistrar
    {
        STreeHookRegistrar()
        {
            eCSpeedTreeResource2::STreeHooks Hooks;
            Hooks.m_pfnReadWrapper            = &TreeReadWrapper;
            Hooks.m_pfnDeleteWrapper          = &TreeDeleteWrapper;
            Hooks.m_pfnGetBoundary            = &TreeBoundary;
            Hooks.m_pfnCreateBuffer           = &TreeCreateBuffer;
            Hooks.m_pfnDeleteBuffer           = &TreeDeleteBuffer;
            Hooks.m_pfnGetMaterial            = &TreeBufferMaterial;
            Hooks.m_pfnGetCollisionShapeCount = &TreeCollisionShapeCount;
            Hooks.m_pfnCreateCollisionShape   = &TreeCreateCollisionShape;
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

TSU32 eCSpeedTreeRenderBuffer::CalcCopiesPerBatch(TSU32 a_u32Vertices, TSU32 a_u32VertexSize, bool a_bHardware)
{
    if (a_u32Vertices == 0)
        return 0;
    if (a_bHardware)
        return ms_u32MaxCopies;
    std::uint64_t const u64Copy   = static_cast<std::uint64_t>(a_u32Vertices) * (a_u32VertexSize ? a_u32VertexSize : 1);
    std::uint64_t       u64Copies = std::min<std::uint64_t>(ms_u32MaxCopies, ms_u32SIMaxMemoryUse / u64Copy + 1);
    if (u64Copies * a_u32Vertices > 65535)
        u64Copies = 65535 / a_u32Vertices;
    return static_cast<TSU32>(u64Copies);
}

void eCSpeedTreeRenderBuffer::BuildStripIndices(
    std::vector<std::vector<std::vector<std::uint32_t>>> const & a_arrLevels, TSU32 a_u32Vertices, TSU32 a_u32Copies,
    bool a_bHardware, bool a_bFronds, eSIndexLayout & a_Layout)
{
    a_Layout              = eSIndexLayout();
    TSU32 const u32Levels = static_cast<TSU32>(std::min<std::size_t>(a_arrLevels.size(), ms_u32MaxLevels));
    for (TSU32 l = 0; l < u32Levels; ++l)
        a_Layout.m_au32Counts[l] = a_arrLevels[l].empty() ? 0 : static_cast<TSU32>(a_arrLevels[l].front().size());
    if (u32Levels == 0 || a_arrLevels[0].empty())
        return;
    std::vector<std::uint32_t> const & arrFirst = a_arrLevels[0].front();
    std::vector<TSU32> &               arrOut   = a_Layout.m_arrIndices;
    if (a_bHardware && !a_bFronds)
    {
        arrOut.assign(arrFirst.begin(), arrFirst.end());
        return;
    }
    TSU32 u32LastCount = 0, u32LastStart = 0;
    for (TSU32 l = 0; l < u32Levels; ++l)
    {
        TSU32 const n = a_Layout.m_au32Counts[l];
        if (n == 0 || (!a_bFronds && n == u32LastCount))
        {
            a_Layout.m_au32Starts[l] = u32LastStart;
            continue;
        }
        a_Layout.m_au32Starts[l]             = static_cast<TSU32>(arrOut.size());
        std::vector<std::uint32_t> const & S = a_bFronds ? a_arrLevels[l].front() : arrFirst;
        if (a_bHardware)
            arrOut.insert(arrOut.end(), S.rbegin(), S.rend());
        else
            for (TSU32 c = 0; c < a_u32Copies; ++c)
            {
                TSU32 const u32Shift = c * a_u32Vertices;
                if (c > 0)
                {
                    arrOut.push_back(arrOut.back());
                    arrOut.push_back(S[0] + u32Shift);
                }
                for (TSU32 i = 0; i < n; ++i)
                    arrOut.push_back(S[i] + u32Shift);
            }
        u32LastCount = n;
        u32LastStart = a_Layout.m_au32Starts[l];
    }
}

bool eCSpeedTreeRenderBuffer::SortsBefore(eSInstanceKey const & a_Left, eSInstanceKey const & a_Right)
{
    if (a_Left.m_fLoD != a_Right.m_fLoD)
        return a_Left.m_fLoD < a_Right.m_fLoD;
    if (a_Left.m_uLightList != a_Right.m_uLightList)
        return a_Left.m_uLightList < a_Right.m_uLightList;
    return a_Left.m_u8Flag < a_Right.m_u8Flag;
}

void eCSpeedTreeRenderBuffer::SortInstanceKeys(std::vector<eSInstanceKey> & a_arrKeys)
{
    std::stable_sort(a_arrKeys.begin(), a_arrKeys.end(), &SortsBefore);
}

void eCSpeedTreeRenderBuffer::PlanBatches(std::vector<eSInstanceKey> const & a_arrKeys, TSU32 a_u32Copies,
                                          bool a_bIlluminated, std::vector<eSBatch> & a_arrBatches)
{
    a_arrBatches.clear();
    TSU32 const u32Copies = std::max<TSU32>(1, a_u32Copies);
    for (TSU32 i = 0; i < a_arrKeys.size(); ++i)
    {
        eSInstanceKey const & Key   = a_arrKeys[i];
        bool                  bJoin = !a_arrBatches.empty() && a_arrBatches.back().m_u32Count < u32Copies;
        if (bJoin)
        {
            eSInstanceKey const & Previous = a_arrKeys[i - 1];
            eSInstanceKey const & Head     = a_arrKeys[a_arrBatches.back().m_u32First];
            bJoin                          = Key.m_u32Count == Head.m_u32Count;
            if (a_bIlluminated)
                bJoin =
                    bJoin && Key.m_uLightList == Previous.m_uLightList && !Key.m_bStandAlone && !Previous.m_bStandAlone;
        }
        if (bJoin)
            ++a_arrBatches.back().m_u32Count;
        else
            a_arrBatches.push_back(eSBatch{i, 1});
    }
}
