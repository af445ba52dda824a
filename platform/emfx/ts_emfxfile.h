#ifndef TS_EMFXFILE_H_INCLUDED
#define TS_EMFXFILE_H_INCLUDED

// The kit's three file formats, read from memory and written to memory.
// All numbers are little-endian; a text is a u16 byte count and the bytes
// (at most 1,024). A reader checks every count against the bytes left and
// against its cap before it allocates, and fails on any index out of range.
//
// Actor ("KXAC", version 2; version 1 files, without the materials'
// specular colour and shine, still load):
//   magic, u32 version, text name, i32 repositioning node (-1 none),
//   u32 node count (1..4,096), per node: text name, i32 parent (-1 or below
//     the node's own index), 3 f32 position, 4 f32 rotation (x y z w),
//     3 f32 scale, u8 level mask, u8 include-in-bounds (0/1);
//   u32 level count (1..4), per level: i32 mesh node (-1 none) and when it
//     is not -1 a mesh; i32 collision node (-1 none) and when it is not -1 a
//     collision mesh;
//   u32 material count, per material: u32 type, text name, (version 2) 3
//     f32 specular colour and f32 shine, u32 layer count,
//     per layer: u32 type, text file name;
//   u32 morph target count, per target: text name, f32 min, f32 max, u32
//     delta count, per delta: u32 vertex (level-0 mesh), 3 u16 position, 3 u8 normal.
//   Mesh: u32 vertex count, u32 original vertex count, u8 layer mask (1
//     normals, 2 tangents, 4 UVs, 8 colours), positions (3 f32), the layers
//     present (3 f32, 4 f32, 2 f32, u32 each), original vertex numbers (u32
//     each), u32 index count (a multiple of 3) and the u32 indices, u32
//     sub-mesh count, per sub-mesh: u32 start vertex, vertex count, start
//     index, index count, material, u32 bone count and the u32 bones; u8
//     skinned (0/1) and when 1, per original vertex: u8 influence count
//     (at most 8) and per influence f32 weight, u32 node.
//   Collision mesh: u32 vertex count, positions, u32 index count, indices.
// Skeletal motion ("KXSM", version 1): magic, u32 version, text name, u32
//   sub-motion count (at most 4,096), per sub-motion: text name, u32
//   position key count and per key f32 time, 3 f32 value; u32 rotation key
//   count and per key f32 time, 4 f32 value.
// Progressive morph motion ("KXPM", version 1): magic, u32 version, text
//   name, u32 track count (at most 4,096), per track: text target name, u32
//   key count and per key f32 time, f32 weight.
// Key times must be finite and never decrease: a file with a NaN or a
// decreasing time does not load (nothing is re-sorted). The inverse bind
// pose is derived on load, events are added by the caller.

#include <cstddef>
#include <cstdint>

#include "platform/emfx/ts_emfx.h"

namespace AnimKit
{
    using ByteArray = Array<std::uint8_t>;

    // Null on any fault, with the reason in the error text.
    EMFX_EXPORT Actor *          LoadActor(void const * a_pData, std::size_t a_Size, String * a_pError = nullptr);
    EMFX_EXPORT SkeletalMotion * LoadSkeletalMotion(void const * a_pData, std::size_t a_Size,
                                                    String * a_pError = nullptr);
    EMFX_EXPORT ProgressiveMorphMotion * LoadMorphMotion(void const * a_pData, std::size_t a_Size,
                                                         String * a_pError = nullptr);
    // Loads either motion type by its magic.
    EMFX_EXPORT Motion * LoadMotion(void const * a_pData, std::size_t a_Size, String * a_pError = nullptr);

    EMFX_EXPORT void WriteActor(Actor const & a_Actor, ByteArray & a_Out);
    EMFX_EXPORT void WriteSkeletalMotion(SkeletalMotion const & a_Motion, ByteArray & a_Out);
    EMFX_EXPORT void WriteMorphMotion(ProgressiveMorphMotion const & a_Motion, ByteArray & a_Out);
} // namespace AnimKit

#endif
