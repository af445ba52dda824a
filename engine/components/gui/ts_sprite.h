#ifndef TS_SPRITE_H_INCLUDED
#define TS_SPRITE_H_INCLUDED

// The batcher of screen quads through which all GUI drawing goes (images,
// cursors, glyphs), shaped after a D3DX sprite.
//
// Between Begin and Flush every drawing call appends one sprite record;
// Flush sorts them as Begin's flags ask and draws them as indexed triangle
// lists from one dynamic vertex buffer, one draw call per run of records
// with the same blend mode and texture, through a fixed effect. A record
// keeps the image pointer only; the caller keeps the image alive until the
// flush.
//
// Begin flags: 0x4 object space (the active camera's projection), 0x20 by
// texture, 0x40 by depth front to back, 0x80 back to front. Depths compare
// by their integer part, stably, so depths within one integer step keep
// their drawing order. Textures sort by the images' creation serials, so
// the order of batches never depends on where images live in memory.
//
// Sprite flags of the rectangle form of DrawQuad: bits 0x7 place the quad
// horizontally (0 left, 1 right, 2 centred, 3 stretched, 4 tiled; 5 to 7
// fail), bits 0x38 vertically (0 top, 8 bottom, 16 centred, 24 stretched,
// 32 tiled; 40, 48, 56 fail); 0x100 and 0x200 drop a quad that crosses the
// destination's left or right (top or bottom) edge instead of clipping it,
// 0x400 and 0x800 do not clip at all; bits 0x7000 choose the blend mode
// (0 alpha, 0x1000 additive, 0x2000 additive by alpha, 0x3000 multiply,
// 0x4000 double multiply, 0x5000 opaque; 0x6000 and 0x7000 leave the
// mixer's blending as it is).
//
// The vertex buffer holds 4096 sprites; a flush of more draws and rewinds
// it on the way and loses no sprite. Main thread only.

#include <cstdint>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_types.h"
#include "bedrock/math/ts_matrix.h"
#include "engine_export.h"
#include "platform/wintypes/ts_wintypes.h"

class bCVector;
class eCGfxEffect;
class eCGfxImageData;
class eCGfxIndexData;
class eCGfxVertexData;
class eCGfxVertexDecl;
class eCGfxVisual;

// The buffers and the draw call of the sprites.
class ENGINE_EXPORT eCSpriteMesh
{
public:
    struct SVertex
    {
        TSF32 m_fX;
        TSF32 m_fY;
        TSF32 m_fZ;
        TSU32 m_u32Color; // D3DCOLOR
        TSF32 m_fU;
        TSF32 m_fV;
    };

    static constexpr TSU32 ms_u32VertexSize     = 24;
    static constexpr TSU32 ms_u32SpriteVertices = 4;
    static constexpr TSU32 ms_u32SpriteIndices  = 6;

    eCSpriteMesh();
    ~eCSpriteMesh();
    eCSpriteMesh(eCSpriteMesh const &)             = delete;
    eCSpriteMesh & operator=(eCSpriteMesh const &) = delete;

    // Nothing when the capacity is unchanged; otherwise keeps it and
    // rebuilds what is missing. False when a part cannot be made.
    bool Create(TSU32 a_u32Capacity);
    // Room for sprites after the drawn and pending ones, locked without
    // overwrite while the buffer holds sprites and with discard when it is
    // empty; the sprites count as pending. False (null out) when there is
    // no buffer or not enough room.
    bool LockAppend(SVertex ** a_ppVertices, TSU32 a_u32Sprites);
    bool Unlock();
    // Both counts to 0: the next lock discards.
    void Reset();
    // One indexed draw of the pending sprites, which then count as drawn;
    // true and nothing without pending sprites, false without a visual.
    bool Draw();
    // The same for the first of the pending sprites (all of them when
    // there are fewer); the rest stay pending behind them.
    bool Draw(TSU32 a_u32Sprites);
    bool Bind() { return true; }
    // Releases the index and vertex buffers (visual and declaration stay).
    void OnLostDevice();
    bool OnResetDevice();
    void Destroy();

    eCGfxIndexData *  GetIndexData() const { return m_pIndexData; }
    eCGfxVertexData * GetVertexData() const { return m_pVertexData; }
    TSU32             GetPendingCount() const { return m_u32Pending; }
    TSU32             GetDrawnCount() const { return m_u32Drawn; }
    TSU32             GetCapacity() const { return m_u32Capacity; }
    // For the room left: the capacity less drawn and pending sprites.
    TSU32 GetRoom() const { return m_u32Capacity - m_u32Drawn - m_u32Pending; }

private:
    bool CreateVisual();
    bool CreateDelcaration();
    bool CreateIndexBuffer(TSU32 a_u32Capacity);
    bool CreateVertexBuffer(TSU32 a_u32Capacity);

    eCGfxVisual *     m_pVisual     = nullptr;
    eCGfxIndexData *  m_pIndexData  = nullptr;
    eCGfxVertexData * m_pVertexData = nullptr;
    eCGfxVertexDecl * m_pDecl       = nullptr;
    TSU32             m_u32Pending  = 0;
    TSU32             m_u32Drawn    = 0;
    TSU32             m_u32Capacity = 0;
};

// The fixed effect of the sprites: position times "g_mWorldViewProj",
// vertex colour times the sample of "g_texDiffuse"; technique "Main", pass
// "p0", no alpha test, no culling, no fog, no depth test.
class ENGINE_EXPORT eCSpriteEffect
{
public:
    eCSpriteEffect();
    ~eCSpriteEffect();
    eCSpriteEffect(eCSpriteEffect const &)             = delete;
    eCSpriteEffect & operator=(eCSpriteEffect const &) = delete;

    // The source text the effect is compiled from.
    static char const * GetSource();

    // Nothing when the effect exists; false when it cannot be compiled.
    bool Create();
    bool Begin();
    bool Commit();
    bool End();
    bool SetTransform(bCMatrix const & a_matWorldViewProj);
    // Detaches the current texture and attaches the new one (null allowed).
    bool SetDiffuseTexture(eCGfxImageData * a_pImage);
    void OnLostDevice();
    void OnResetDevice();
    void Destroy();

    eCGfxEffect *    GetEffect() const { return m_pEffect; }
    eCGfxImageData * GetTexture() const { return m_pTexture; }

private:
    eCGfxEffect *    m_pEffect         = nullptr;
    void *           m_pWorldViewProj  = nullptr;
    void *           m_pDiffuseTexture = nullptr;
    eCGfxImageData * m_pTexture        = nullptr;
};

class ENGINE_EXPORT eCSprite
{
public:
    // One quad: corners top-left, top-right, bottom-left, bottom-right. A
    // record is one cache line and the records lie on line boundaries: a
    // sorted flush reads them out of their order, a line each.
    struct alignas(64) SRecord
    {
        TSF32 m_arrCorners[4][2];
        TSF32 m_fU0;
        TSF32 m_fV0;
        TSF32 m_fU1;
        TSF32 m_fV1;
        TSF32 m_fDepth;
        TSU32 m_u32Color;
        // The image's address with the blend mode (the flags & 0x7000,
        // shifted down) in its three low bits, which an object's alignment
        // leaves clear: one compare tells a record of another batch.
        std::uintptr_t m_uImageBlend;

        eCGfxImageData * GetImage() const { return reinterpret_cast<eCGfxImageData *>(m_uImageBlend & ~ms_uBlendBits); }
        TSU32            GetBlend() const { return static_cast<TSU32>(m_uImageBlend & ms_uBlendBits) << 12; }
        void             SetImageBlend(eCGfxImageData * a_pImage, TSU32 a_u32Flags)
        {
            m_uImageBlend = reinterpret_cast<std::uintptr_t>(a_pImage) | ((a_u32Flags >> 12) & ms_uBlendBits);
        }
        static constexpr std::uintptr_t ms_uBlendBits = 7;
    };
    static_assert(sizeof(SRecord) == 64, "a record is one cache line");

    enum eEBeginFlag : TSU32
    {
        eEBeginFlag_ObjectSpace = 0x04,
        eEBeginFlag_SortTexture = 0x20,
        eEBeginFlag_FrontToBack = 0x40,
        eEBeginFlag_BackToFront = 0x80,
        eEBeginFlag_None        = 0
    };

    static constexpr TSU32 ms_u32Capacity  = 4096;
    static constexpr TSU32 ms_u32BlendMask = 0x7000;
    // The most quads one tiled DrawQuad makes; more fail the call.
    static constexpr TSI64 ms_i64MaxTiles = 1 << 20;

    eCSprite();
    ~eCSprite();
    eCSprite(eCSprite const &)             = delete;
    eCSprite & operator=(eCSprite const &) = delete;

    // Makes mesh and effect (keeping what exists) and the projection;
    // false without a graphics admin or when either cannot be made.
    bool Begin(TSU32 a_u32Flags);
    // Renders and empties the records.
    void Flush();
    // Flush, the mesh rewound, the texture detached.
    void End();

    // One record around the centre; nothing and true for a half size that
    // is not positive.
    bool Draw(eCGfxImageData * a_pImage, TSF32 a_fCenterX, TSF32 a_fCenterY, TSF32 a_fHalfWidth, TSF32 a_fHalfHeight,
              TSF32 a_fU0, TSF32 a_fV0, TSF32 a_fU1, TSF32 a_fV1, TSU32 a_u32Color, TSU32 a_u32Flags);
    // The same from two corners.
    bool DrawQuad(eCGfxImageData * a_pImage, TSF32 a_fX0, TSF32 a_fY0, TSF32 a_fX1, TSF32 a_fY1, TSF32 a_fU0,
                  TSF32 a_fV0, TSF32 a_fU1, TSF32 a_fV1, TSU32 a_u32Color, TSU32 a_u32Flags);
    // Places the centre point of the source at the position (each the
    // origin when null); the whole image without a source.
    bool Draw(eCGfxImageData * a_pImage, tagRECT * a_pSource, bCVector const * a_pCenter, bCVector const * a_pPosition,
              TSU32 a_u32Color, TSU32 a_u32Flags);
    // Placement, tiling and clipping of the sprite flags into the
    // destination; false for a null or empty image or source, or invalid
    // placement bits, and nothing is appended then.
    bool DrawQuad(eCGfxImageData * a_pImage, tagRECT const * a_pSource, tagRECT a_Destination, TSU32 a_u32Color,
                  TSU32 a_u32Flags);
    // DrawQuad for a caller whose quads are most often stretched over their
    // destination (the GUI's bitmaps, under its default flags): the
    // stretched quad's line is tried first, in a short frame of its own,
    // and anything it does not take is DrawQuad's.
    bool DrawFittedQuad(eCGfxImageData * a_pImage, tagRECT const * a_pSource, tagRECT a_Destination, TSU32 a_u32Color,
                        TSU32 a_u32Flags);
    // Texture coordinates of the source (the whole image without one) with
    // the half-texel offset, and its size.
    static bool CalcUV(eCGfxImageData * a_pImage, tagRECT const * a_pSource, TSF32 & a_fU0, TSF32 & a_fV0,
                       TSF32 & a_fU1, TSF32 & a_fV1, TSI32 & a_iWidth, TSI32 & a_iHeight);

    // Null: identity. The translation's x and y are not used; m43 is the
    // depth of the records.
    void SetTransform(bCMatrix const * a_pMatrix);
    void ResetTransform();
    // Sets the mode's blending on the mixer.
    void SetBlend(TSU32 a_u32Flags);
    void ResetBlend() { SetBlend(0); }
    void ResetDrawState();

    void OnLostDevice();
    void OnResetDevice();
    void Destroy();

    TSU32            GetFlags() const { return m_u32Flags; }
    bCMatrix const & GetTransform() const { return m_matTransform; }
    bCMatrix const & GetProjection() const { return m_matProjection; }
    TSI32            GetRecordCount() const { return m_arrRecords.GetCount(); }
    SRecord const &  GetRecord(TSI32 a_iIndex) const { return m_arrRecords[a_iIndex]; }
    eCSpriteMesh &   AccessMesh() { return m_Mesh; }
    eCSpriteEffect & AccessEffect() { return m_Effect; }

private:
    bool        AppendCentred(eCGfxImageData * a_pImage, TSF32 a_fCenterX, TSF32 a_fCenterY, TSF32 a_fHalfWidth,
                              TSF32 a_fHalfHeight, TSF32 a_fU0, TSF32 a_fV0, TSF32 a_fU1, TSF32 a_fV1, TSU32 a_u32Color,
                              TSU32 a_u32Flags);
    bool        AppendQuad(eCGfxImageData * a_pImage, TSF32 a_fX0, TSF32 a_fY0, TSF32 a_fX1, TSF32 a_fY1, TSF32 a_fU0,
                           TSF32 a_fV0, TSF32 a_fU1, TSF32 a_fV1, TSU32 a_u32Color, TSU32 a_u32Flags);
    static bool ComputeUV(eCGfxImageData * a_pImage, tagRECT const * a_pSource, TSF32 & a_fU0, TSF32 & a_fV0,
                          TSF32 & a_fU1, TSF32 & a_fV1, TSI32 & a_iWidth, TSI32 & a_iHeight);
    bool RepeatUV(eCGfxImageData * a_pImage, tagRECT const * a_pSource, TSF32 & a_fU0, TSF32 & a_fV0, TSF32 & a_fU1,
                  TSF32 & a_fV1, TSI32 & a_iWidth, TSI32 & a_iHeight);
    // Notes whether the transform neither turns nor scales.
    void NoteTransform();
    bool PlaceQuad(eCGfxImageData * a_pImage, tagRECT const * a_pSource, tagRECT a_Destination, TSU32 a_u32Color,
                   TSU32 a_u32Flags);
    bool PlaceStretchedQuad(eCGfxImageData * a_pImage, tagRECT const * a_pSource, tagRECT a_Destination,
                            TSU32 a_u32Color, TSU32 a_u32Flags);
    bool DrawClippedQuad(eCGfxImageData * a_pImage, tagRECT const & a_Clip, TSF32 a_fLeft, TSF32 a_fTop, TSF32 a_fRight,
                         TSF32 a_fBottom, TSF32 a_fU0, TSF32 a_fV0, TSF32 a_fU1, TSF32 a_fV1, TSI32 a_iSourceWidth,
                         TSI32 a_iSourceHeight, TSU32 a_u32Color, TSU32 a_u32Flags);
    // Fills the drawing order of the records when Begin asked for a sort
    // (true); false leaves them in the order they were drawn.
    bool                          SortSprites();
    static bool                   CompareSpritesDepth(SRecord const & a_Left, SRecord const & a_Right);
    static bool                   CompareSpritesTexture(SRecord const & a_Left, SRecord const & a_Right);
    void                          RenderBatches(TSU32 const * a_pOrder);
    template <class FRecord> void RenderFills(FRecord const & a_Record);
    void                          DrawBatch(TSU32 a_u32Sprites);

    TSU32    m_u32Flags = 0;
    bCMatrix m_matTransform;
    bCMatrix m_matProjection;
    // The transform's upper rows are the identity's: a quad keeps its
    // rectangle (the depth may be anything).
    bool             m_bPlainTransform = true;
    eCGfxImageData * m_pAppliedTexture = nullptr;
    eCGfxImageData * m_pBatchTexture   = nullptr;
    TSU32            m_u32AppliedBlend = 0;
    TSU32            m_u32BatchBlend   = 0;
    // The frame's records, on cache-line boundaries (a value array's block
    // starts wherever the heap puts it, which splits every record over two
    // lines), kept between frames.
    class CRecords
    {
    public:
        CRecords() = default;
        ~CRecords() { RemoveAll(); }
        CRecords(CRecords const &)             = delete;
        CRecords & operator=(CRecords const &) = delete;

        TSI32           GetCount() const { return m_iCount; }
        TSI32           GetCapacity() const { return m_iCapacity; }
        bool            IsEmpty() const { return m_iCount == 0; }
        SRecord *       begin() { return m_pRecords; }
        SRecord const * begin() const { return m_pRecords; }
        SRecord &       operator[](TSI32 a_iIndex) { return m_pRecords[a_iIndex]; }
        SRecord const & operator[](TSI32 a_iIndex) const { return m_pRecords[a_iIndex]; }
        // A slot at the end, not written: the caller fills it.
        SRecord & AddNew()
        {
            if (m_iCount == m_iCapacity)
                Grow();
            return m_pRecords[m_iCount++];
        }
        void Add(SRecord const & a_Record) { AddNew() = a_Record; }
        // Empty, the block kept.
        void Clear() { m_iCount = 0; }
        void RemoveAll();

    private:
        void Grow();

        void *    m_pBlock    = nullptr;
        SRecord * m_pRecords  = nullptr;
        TSI32     m_iCount    = 0;
        TSI32     m_iCapacity = 0;
    };
    CRecords m_arrRecords;
    // The sort's keys, each record's bucket and the records' indices in
    // sorted order, kept between frames.
    static constexpr TSU32 ms_u32BucketLimit = 32;
    static constexpr TSU32 ms_u32BucketBits  = 5;
    static constexpr TSU32 ms_u32BucketTable = 64;
    static_assert(ms_u32BucketLimit <= (1u << ms_u32BucketBits), "a bucket's number fits its bits");
    struct SSortKey
    {
        TSU64 m_u64Texture;
        TSF64 m_dDepth;
        TSU32 m_u32Index;
    };
    bTValArray<SSortKey> m_arrSortKeys;
    bTValArray<TSU32>    m_arrBucketOf;
    // The lists of the records of each of the first buckets, for a frame of
    // few keys and at most ms_u32ListRecords records.
    static constexpr TSU32 ms_u32ListBuckets = 8;
    static constexpr TSU32 ms_u32ListRecords = 1u << 20;
    static_assert(ms_u32ListBuckets <= ms_u32BucketLimit, "the lists are of buckets");
    bTValArray<TSU32> m_arrBucketLists;
    bTValArray<TSU32> m_arrOrder;
    // Where each run of one blend and texture starts in a buffer fill.
    bTValArray<TSI32> m_arrRunStarts;
    // The texture coordinates of the last image size and source.
    struct SUVMemo
    {
        bool    m_bValid    = false;
        bool    m_bSource   = false;
        TSU32   m_u32Width  = 0;
        TSU32   m_u32Height = 0;
        tagRECT m_Source{};
        TSF32   m_fU0 = 0, m_fV0 = 0, m_fU1 = 0, m_fV1 = 0;
        TSI32   m_iWidth = 0, m_iHeight = 0;
        // For the quick rectangle: a left edge l (top edge t) keeps both of
        // the quad's edges strictly within 2^22 of 0, where a float holds
        // every integer, when l + 2^22 - 1, unsigned, is below this (0 for
        // a size that never fits).
        TSU64 m_u64ExactX = 0, m_u64ExactY = 0;
    };
    SUVMemo        m_UVMemo;
    eCSpriteMesh   m_Mesh;
    eCSpriteEffect m_Effect;
};

#endif
