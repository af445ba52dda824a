#ifndef TS_WRAPER_SPEEDTREERT_H_INCLUDED
#define TS_WRAPER_SPEEDTREERT_H_INCLUDED

// eCWraper_SpeedTreeRT: the engine's handle on one tree of the tree kit.
// ReadFromMemory reads the kit's tree file and computes it at the engine's
// scale (centimetres from the file's metres: factor 100), keeping the map
// bank (the texture files of branches, fronds and leaves); it answers false,
// holding no tree, when the kit cannot read the file. GetBoundary answers
// the computed tree's box (an empty box without a tree).
//
// What the world environment builds on it later (instances, levels of
// detail, collision shapes) is not here yet. Main thread only.

#include <memory>

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class bCBox;
namespace TreeKit
{
    class SpeedTreeRT;
}

class ENGINE_EXPORT eCWraper_SpeedTreeRT
{
public:
    eCWraper_SpeedTreeRT();
    eCWraper_SpeedTreeRT(eCWraper_SpeedTreeRT const &)             = delete;
    eCWraper_SpeedTreeRT & operator=(eCWraper_SpeedTreeRT const &) = delete;
    ~eCWraper_SpeedTreeRT();

    bool ReadFromMemory(void const * a_pData, TSU32 a_u32Size);
    void GetBoundary(bCBox & a_Box) const;
    // The kit's tree, null until a file was read.
    TreeKit::SpeedTreeRT const * GetSpeedTree() const { return m_pTree.get(); }

private:
    std::unique_ptr<TreeKit::SpeedTreeRT> m_pTree;
};

#endif
