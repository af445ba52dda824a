#ifndef TS_VEGETATION_TYPES_H_INCLUDED
#define TS_VEGETATION_TYPES_H_INCLUDED

// The small records of painted vegetation.
//
// eSVegetationMeshID names a vegetation mesh within one component: the type
// (a key of the component's type table) in bits 0-15, the mesh slot in bits
// 16-31. 0xFFFFFFFF is the invalid ID; an ID made without a value holds it.
// IDs compare in all 32 bits; grouping and sorting look at the slot only.
//
// eSVegetationNodeEntry is one placed plant, 44 bytes, the stored form as
// well: mesh ID, position, rotation quaternion (x, y, z, w), scale (width
// for the mesh's x and z axes, height for y) and an ARGB colour the brush
// writes and the drawing ignores.
//
// eSVegetationVertexData is one instance of the vegetation module's
// instance stream, the record the vegetation vertex shaders read from
// stream 1: position and wind flag, quaternion, scale and shading value.

#include <cstddef>

#include "bedrock/kernel/ts_types.h"

struct eSVegetationMeshID
{
    static constexpr TSU32 ms_u32Invalid = 0xFFFFFFFFu;

    constexpr eSVegetationMeshID() = default;
    constexpr explicit eSVegetationMeshID(TSU32 a_u32Value) : m_u32Value(a_u32Value) {}
    constexpr eSVegetationMeshID(TSU16 a_u16Slot, TSU16 a_u16Type)
        : m_u32Value((static_cast<TSU32>(a_u16Slot) << 16) | a_u16Type)
    {
    }

    constexpr TSU16 GetTypeID() const { return static_cast<TSU16>(m_u32Value & 0xFFFFu); }
    constexpr TSU16 GetSlotIndex() const { return static_cast<TSU16>(m_u32Value >> 16); }
    constexpr bool  IsInvalid() const { return m_u32Value == ms_u32Invalid; }
    void            SetTypeID(TSU16 a_u16Type) { m_u32Value = (m_u32Value & 0xFFFF0000u) | a_u16Type; }
    void SetSlotIndex(TSU16 a_u16Slot) { m_u32Value = (m_u32Value & 0xFFFFu) | (static_cast<TSU32>(a_u16Slot) << 16); }

    constexpr bool operator==(eSVegetationMeshID const & a_Other) const { return m_u32Value == a_Other.m_u32Value; }
    constexpr bool operator!=(eSVegetationMeshID const & a_Other) const { return m_u32Value != a_Other.m_u32Value; }

    TSU32 m_u32Value = ms_u32Invalid;
};
static_assert(sizeof(eSVegetationMeshID) == 4, "a vegetation mesh ID is 32 bits");

struct eSVegetationNodeEntry
{
    eSVegetationMeshID m_MeshID;
    TSF32              m_arrPosition[3];
    TSF32              m_arrRotation[4]; // x, y, z, w
    TSF32              m_arrScale[2];    // width, height
    TSU32              m_u32Color;       // ARGB
};
static_assert(sizeof(eSVegetationNodeEntry) == 44, "an entry is stored as 44 raw bytes");
static_assert(offsetof(eSVegetationNodeEntry, m_arrPosition) == 4 &&
                  offsetof(eSVegetationNodeEntry, m_arrRotation) == 16 &&
                  offsetof(eSVegetationNodeEntry, m_arrScale) == 32 &&
                  offsetof(eSVegetationNodeEntry, m_u32Color) == 40,
              "the stored layout of an entry");

struct eSVegetationVertexData
{
    TSF32 m_arrPosition[3];
    TSF32 m_fWind; // 1 when the mesh sways in the wind, else 0
    TSF32 m_arrRotation[4];
    TSF32 m_arrScale[2];
    TSF32 m_fShading; // 0.8 lit by the entry's orientation, 0 by the mesh's normals
};
static_assert(sizeof(eSVegetationVertexData) == 44, "an instance is 44 bytes in the stream");
static_assert(offsetof(eSVegetationVertexData, m_fWind) == 12 &&
                  offsetof(eSVegetationVertexData, m_arrRotation) == 16 &&
                  offsetof(eSVegetationVertexData, m_arrScale) == 32 &&
                  offsetof(eSVegetationVertexData, m_fShading) == 40,
              "the layout the vegetation shaders read");

#endif
