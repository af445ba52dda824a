#include "engine/components/environment/ts_wraper_speedtreert.h"

#include "bedrock/math/ts_box.h"
#include "platform/speedtree/ts_speedtree.h"

eCWraper_SpeedTreeRT::eCWraper_SpeedTreeRT() = default;

eCWraper_SpeedTreeRT::~eCWraper_SpeedTreeRT() = default;

bool eCWraper_SpeedTreeRT::ReadFromMemory(void const * a_pData, TSU32 a_u32Size)
{
    auto pTree = std::make_unique<TreeKit::SpeedTreeRT>();
    if (!pTree->LoadTree(a_pData, a_u32Size) || !pTree->Compute(100.0f))
    {
        m_pTree.reset();
        return false;
    }
    m_pTree = std::move(pTree);
    return true;
}

void eCWraper_SpeedTreeRT::GetBoundary(bCBox & a_Box) const
{
    a_Box.Invalidate();
    if (!m_pTree)
        return;
    float afBox[6] = {};
    m_pTree->GetBoundingBox(afBox);
    a_Box.Merge(bCVector(afBox[0], afBox[1], afBox[2]));
    a_Box.Merge(bCVector(afBox[3], afBox[4], afBox[5]));
}
