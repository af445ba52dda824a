#ifndef TS_SPEEDTREE_H_INCLUDED
#define TS_SPEEDTREE_H_INCLUDED

// The tree kit as the engine uses it: one tree read from memory and
// computed at a scale, answering its bounding box and its map bank (the
// texture files of its branches, fronds and leaves).
//
// Tree file ("KXST", version 1), little-endian: magic, u32 version, 6 f32
// bounding box (minimum x y z, maximum x y z, in the file's units), then
// four lists of texture names: the branch maps, the composite maps, the
// frond maps and the leaf maps, each a u32 count (at most 16) and per name
// a u16 byte count (at most 1,024) and the bytes. Nothing may follow. A
// file that breaks a rule does not load, with the reason in the error text.
//
// Compute scales the box by the factor (the engine computes in centimetres
// from files in metres). No threads; every call on the caller's thread.

#include <string>
#include <vector>

#include "speedtree_export.h"

namespace TreeKit
{
    struct MapBank
    {
        std::vector<std::string> m_arrBranchMaps;
        std::vector<std::string> m_arrCompositeMaps;
        std::vector<std::string> m_arrFrondMaps;
        std::vector<std::string> m_arrLeafMaps;
    };

    class SPEEDTREE_EXPORT SpeedTreeRT
    {
    public:
        // False, with the reason, on any rule of the file broken; the tree is then empty.
        bool LoadTree(void const * a_pData, std::size_t a_Size, std::string * a_pError = nullptr);
        // Scales the loaded box; false without a tree.
        bool Compute(float a_fScale);
        bool IsLoaded() const { return m_bLoaded; }
        // Minimum x y z, maximum x y z.
        void            GetBoundingBox(float (&a_afBox)[6]) const;
        MapBank const & GetMapBank() const { return m_Maps; }

        // The file of a box and a map bank.
        static void WriteTree(float const (&a_afBox)[6], MapBank const & a_Maps, std::vector<unsigned char> & a_Out);

    private:
        MapBank m_Maps;
        float   m_afBox[6] = {};
        bool    m_bLoaded  = false;
    };
} // namespace TreeKit

#endif
