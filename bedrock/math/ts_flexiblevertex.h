#ifndef TS_FLEXIBLEVERTEX_H_INCLUDED
#define TS_FLEXIBLEVERTEX_H_INCLUDED

// The layout of one vertex in a vertex buffer, described by a 32-bit code
// with the bit values of the graphics interface's flexible vertex format, and
// a cursor that reads and writes the components of vertices in a buffer.
//
// Components, in this order, each present only when its field says so:
// X, Y, Z; RHW (transformed positions only); 1 to 5 blend weights (weighted
// positions only); the normal (three floats); the point size (float); the
// diffuse and specular colours (32-bit each); then the coordinates of each
// texture stage (1 to 4 floats).

#include "bedrock/kernel/ts_types.h"

class bCVector;
class bCVector2;
class bCVector4;

// The code's fields. The position is one three-bit value, not a set of
// flags.
enum bEFlexibleVertexFormat : TSU32
{
    bEFlexibleVertexFormat_PositionMask = 0x00E,
    bEFlexibleVertexFormat_XYZ          = 0x002,
    bEFlexibleVertexFormat_XYZRHW       = 0x004, // transformed and lit
    bEFlexibleVertexFormat_XYZB1        = 0x006, // XYZ and one blend weight
    bEFlexibleVertexFormat_XYZB2        = 0x008,
    bEFlexibleVertexFormat_XYZB3        = 0x00A,
    bEFlexibleVertexFormat_XYZB4        = 0x00C,
    bEFlexibleVertexFormat_XYZB5        = 0x00E,
    bEFlexibleVertexFormat_Normal       = 0x010,
    bEFlexibleVertexFormat_PointSize    = 0x020,
    bEFlexibleVertexFormat_Diffuse      = 0x040,
    bEFlexibleVertexFormat_Specular     = 0x080,
    bEFlexibleVertexFormat_TexCountMask = 0xF00, // number of texture stages, 0 to 8
    bEFlexibleVertexFormat_TexCount1    = 0x100
};

// The two-bit code of texture stage s, at bit 16 + 2s: how many floats the
// stage's coordinates take.
enum bEFlexibleVertexTexCoordSize : TSU32
{
    bEFlexibleVertexTexCoordSize_Two   = 0,
    bEFlexibleVertexTexCoordSize_Three = 1,
    bEFlexibleVertexTexCoordSize_Four  = 2,
    bEFlexibleVertexTexCoordSize_One   = 3
};

class BEDROCK_EXPORT bCFlexibleVertexFormat
{
public:
    static constexpr TSU32 ms_u32TexCountShift  = 8;
    static constexpr TSU32 ms_u32TexCoordShift  = 16; // of stage 0; stage s at 16 + 2s
    static constexpr TSI32 ms_iMaxTextureStages = 8;

    // The code of stage s for a given size, ready to OR into a format.
    static constexpr TSU32 TexCoordSizeBits(TSI32 a_iStage, bEFlexibleVertexTexCoordSize a_eSize)
    {
        return static_cast<TSU32>(a_eSize) << (ms_u32TexCoordShift + 2 * static_cast<TSU32>(a_iStage));
    }

public:
    bCFlexibleVertexFormat() : m_u32Format(0) {}
    explicit bCFlexibleVertexFormat(TSU32 a_u32Format) : m_u32Format(a_u32Format) {}
    bCFlexibleVertexFormat(bCFlexibleVertexFormat const &)             = default;
    bCFlexibleVertexFormat & operator=(bCFlexibleVertexFormat const &) = default;
    bCFlexibleVertexFormat & operator=(TSU32 a_u32Format)
    {
        m_u32Format = a_u32Format;
        return *this;
    }

    void    CopyFrom(bCFlexibleVertexFormat const & a_Source) { m_u32Format = a_Source.m_u32Format; }
    void    CopyTo(bCFlexibleVertexFormat & a_Target) const { a_Target.m_u32Format = m_u32Format; }
    void    SetFormat(TSU32 a_u32Format) { m_u32Format = a_u32Format; }
    TSU32   GetFormat() const { return m_u32Format; }
    void    GetFormat(TSU32 & a_u32Out) const { a_u32Out = m_u32Format; }
    TSU32 & AccessFormat() { return m_u32Format; }
            operator TSU32() const { return m_u32Format; }

    TSBool operator==(bCFlexibleVertexFormat const & a_Other) const { return m_u32Format == a_Other.m_u32Format; }
    TSBool operator!=(bCFlexibleVertexFormat const & a_Other) const { return m_u32Format != a_Other.m_u32Format; }

    // Every bit of the mask is set in the code.
    TSBool MatchesMask(TSU32 a_u32Mask) const { return (m_u32Format & a_u32Mask) == a_u32Mask; }
    void   ModifyStyle(TSU32 a_u32Remove, TSU32 a_u32Add) { m_u32Format = (m_u32Format & ~a_u32Remove) | a_u32Add; }

public:
    static TSI32 GetMaxTextureStages() { return ms_iMaxTextureStages; }

    TSBool HasXYZ() const { return GetPositionField() != 0; }
    TSBool HasRHW() const { return GetPositionField() == bEFlexibleVertexFormat_XYZRHW; }
    TSBool IsTransformedAndLit() const { return HasRHW(); }
    TSBool HasNormal() const { return (m_u32Format & bEFlexibleVertexFormat_Normal) != 0; }
    TSBool HasPointSize() const { return (m_u32Format & bEFlexibleVertexFormat_PointSize) != 0; }
    TSBool HasDiffuse() const { return (m_u32Format & bEFlexibleVertexFormat_Diffuse) != 0; }
    TSBool HasSpecular() const { return (m_u32Format & bEFlexibleVertexFormat_Specular) != 0; }
    // 1 to 5 for the weighted positions, else 0.
    TSI32  GetWeightCount() const;
    TSBool HasWeight(TSI32 a_iIndex) const { return a_iIndex >= 0 && a_iIndex < GetWeightCount(); }
    // The stage count field as it stands (a code may hold 9 to 15, which
    // describes no vertex: see GetVertexByteCount).
    TSI32 GetTextureStageCount() const
    {
        return static_cast<TSI32>((m_u32Format & bEFlexibleVertexFormat_TexCountMask) >> ms_u32TexCountShift);
    }
    // 1 to 4 for a stage below the stage count (and below 8), else 0.
    TSI32 GetTextureCoordCount(TSI32 a_iStage) const;
    // Bytes of one vertex; 0 for a code whose stage count is above 8.
    TSI32  GetVertexByteCount() const;
    TSBool IsValid() const { return GetVertexByteCount() != 0; }

public:
    // XYZRHW (true) or plain XYZ (false); weights are dropped either way.
    void EnableRHW(TSBool a_bEnable);
    void EnableNormal(TSBool a_bEnable) { SetBit(bEFlexibleVertexFormat_Normal, a_bEnable); }
    void EnablePointSize(TSBool a_bEnable) { SetBit(bEFlexibleVertexFormat_PointSize, a_bEnable); }
    void EnableDiffuse(TSBool a_bEnable) { SetBit(bEFlexibleVertexFormat_Diffuse, a_bEnable); }
    void EnableSpecular(TSBool a_bEnable) { SetBit(bEFlexibleVertexFormat_Specular, a_bEnable); }
    // XYZ with 1 to 5 weights; any other count leaves no position at all.
    void SetWeightCount(TSI32 a_iCount);
    // 1 to 8 stages; any other count gives 0.
    void SetTextureStageCount(TSI32 a_iCount);
    // Stages 0 to 7: 1, 3 or 4 floats, any other count two; other stages
    // change nothing.
    void SetTextureCoordCount(TSI32 a_iStage, TSI32 a_iCount);

public:
    // Offsets in bytes from the start of a vertex. The position members give
    // the fixed places of those components; the others follow from the
    // fields actually present, so a code without a position has its normal
    // (or whatever comes first) at 0.
    static TSI32 GetOffsetX() { return 0; }
    static TSI32 GetOffsetY() { return 4; }
    static TSI32 GetOffsetZ() { return 8; }
    static TSI32 GetOffsetXYZ() { return 0; }
    static TSI32 GetOffsetRHW() { return 12; }
    static TSI32 GetOffsetWeights() { return 12; }
    static TSI32 GetOffsetWeight(TSI32 a_iIndex) { return 12 + 4 * a_iIndex; }
    TSI32        GetOffsetNormal() const { return GetPositionByteCount(); }
    TSI32        GetOffsetPointSize() const { return GetOffsetNormal() + (HasNormal() ? 12 : 0); }
    TSI32        GetOffsetDiffuse() const { return GetOffsetPointSize() + (HasPointSize() ? 4 : 0); }
    TSI32        GetOffsetSpecular() const { return GetOffsetDiffuse() + (HasDiffuse() ? 4 : 0); }
    TSI32        GetOffsetTextureCoords() const { return GetOffsetSpecular() + (HasSpecular() ? 4 : 0); }
    TSI32        GetOffsetTextureCoords(TSI32 a_iStage) const;
    TSI32        GetOffsetTextureCoord(TSI32 a_iStage, TSI32 a_iCoord) const
    {
        return GetOffsetTextureCoords(a_iStage) + 4 * a_iCoord;
    }

    // 0 without a position, 12 for XYZ, 16 for XYZRHW, 12 + 4 per weight.
    TSI32 GetPositionByteCount() const;

private:
    TSU32 GetPositionField() const { return m_u32Format & bEFlexibleVertexFormat_PositionMask; }
    void  SetBit(TSU32 a_u32Bit, TSBool a_bEnable)
    {
        m_u32Format = a_bEnable ? (m_u32Format | a_u32Bit) : (m_u32Format & ~a_u32Bit);
    }

private:
    TSU32 m_u32Format;
};

// A cursor over a buffer of vertices of one format. It does not own the
// buffer. The Access members hand out references at the component's offset
// without any check; the Get and Set members act only when the cursor is
// valid (a buffer and a format that describes a vertex) and the component is
// present, and otherwise give 0 or leave their target unchanged.
class BEDROCK_EXPORT bCFlexibleVertexPtr
{
public:
    bCFlexibleVertexPtr() : m_pBuffer(nullptr) {}
    bCFlexibleVertexPtr(bCFlexibleVertexFormat const & a_Format, TSU8 * a_pBuffer)
        : m_Format(a_Format), m_pBuffer(a_pBuffer)
    {
    }
    bCFlexibleVertexPtr(bCFlexibleVertexPtr const &)             = default;
    bCFlexibleVertexPtr & operator=(bCFlexibleVertexPtr const &) = default;

    void CopyFrom(bCFlexibleVertexPtr const & a_Source) { *this = a_Source; }
    void CopyTo(bCFlexibleVertexPtr & a_Target) const { a_Target = *this; }
    void AttachTo(bCFlexibleVertexFormat const & a_Format, TSU8 * a_pBuffer)
    {
        m_Format  = a_Format;
        m_pBuffer = a_pBuffer;
    }
    void SetFormat(bCFlexibleVertexFormat const & a_Format) { m_Format = a_Format; }
    void SetFormat(TSU32 a_u32Format) { m_Format.SetFormat(a_u32Format); }
    void SetBuffer(TSU8 * a_pBuffer) { m_pBuffer = a_pBuffer; }
    void Invalidate()
    {
        m_Format.SetFormat(0);
        m_pBuffer = nullptr;
    }

    bCFlexibleVertexFormat const & GetFormat() const { return m_Format; }
    void                           GetFormat(bCFlexibleVertexFormat & a_Out) const { a_Out = m_Format; }
    bCFlexibleVertexFormat &       AccessFormat() { return m_Format; }
    TSU8 *                         GetBuffer() { return m_pBuffer; }
    TSU8 const *                   GetBuffer() const { return m_pBuffer; }
    void                           GetBuffer(TSU8 *& a_pOut) const { a_pOut = m_pBuffer; }
    TSU8 *&                        AccessBuffer() { return m_pBuffer; }

    TSBool IsBufferValid() const { return m_pBuffer != nullptr; }
    TSBool IsFormatValid() const { return m_Format.IsValid(); }
    TSBool IsValid() const { return IsBufferValid() && IsFormatValid(); }

public:
    // Moving by whole vertices. A cursor without a buffer stays without one.
    bCFlexibleVertexPtr & Advance(TSI32 a_iCount);
    bCFlexibleVertexPtr & Rewind(TSI32 a_iCount) { return Advance(-a_iCount); }
    bCFlexibleVertexPtr & operator+=(TSI32 a_iCount) { return Advance(a_iCount); }
    bCFlexibleVertexPtr & operator-=(TSI32 a_iCount) { return Rewind(a_iCount); }
    bCFlexibleVertexPtr & operator++() { return Advance(1); }
    bCFlexibleVertexPtr & operator--() { return Rewind(1); }
    bCFlexibleVertexPtr   operator++(int)
    {
        bCFlexibleVertexPtr const Old(*this);
        Advance(1);
        return Old;
    }
    bCFlexibleVertexPtr operator--(int)
    {
        bCFlexibleVertexPtr const Old(*this);
        Rewind(1);
        return Old;
    }
    bCFlexibleVertexPtr operator+(TSI32 a_iCount) const
    {
        bCFlexibleVertexPtr Result(*this);
        return Result.Advance(a_iCount);
    }
    bCFlexibleVertexPtr operator-(TSI32 a_iCount) const
    {
        bCFlexibleVertexPtr Result(*this);
        return Result.Rewind(a_iCount);
    }

public:
    // Unchecked references into the current vertex.
    TSF32 &     AccessX() { return At<TSF32>(bCFlexibleVertexFormat::GetOffsetX()); }
    TSF32 &     AccessY() { return At<TSF32>(bCFlexibleVertexFormat::GetOffsetY()); }
    TSF32 &     AccessZ() { return At<TSF32>(bCFlexibleVertexFormat::GetOffsetZ()); }
    TSF32 &     AccessRHW() { return At<TSF32>(bCFlexibleVertexFormat::GetOffsetRHW()); }
    bCVector &  AccessPosition() { return At<bCVector>(bCFlexibleVertexFormat::GetOffsetXYZ()); }
    bCVector &  AccessNormal() { return At<bCVector>(m_Format.GetOffsetNormal()); }
    TSF32 &     AccessPointSize() { return At<TSF32>(m_Format.GetOffsetPointSize()); }
    TSU32 &     AccessDiffuse() { return At<TSU32>(m_Format.GetOffsetDiffuse()); }
    TSU32 &     AccessSpecular() { return At<TSU32>(m_Format.GetOffsetSpecular()); }
    TSF32 &     AccessWeight(TSI32 a_iIndex) { return At<TSF32>(bCFlexibleVertexFormat::GetOffsetWeight(a_iIndex)); }
    bCVector2 & AccessTextureCoords2(TSI32 a_iStage)
    {
        return At<bCVector2>(m_Format.GetOffsetTextureCoords(a_iStage));
    }
    bCVector &  AccessTextureCoords3(TSI32 a_iStage) { return At<bCVector>(m_Format.GetOffsetTextureCoords(a_iStage)); }
    bCVector4 & AccessTextureCoords4(TSI32 a_iStage)
    {
        return At<bCVector4>(m_Format.GetOffsetTextureCoords(a_iStage));
    }

    // Checked reads: 0 (or the zero vector) when the cursor is not valid or
    // the component is missing.
    TSF32    GetX() const;
    TSF32    GetY() const;
    TSF32    GetZ() const;
    TSF32    GetRHW() const;
    TSF32    GetPointSize() const;
    TSF32    GetWeight(TSI32 a_iIndex) const;
    TSU32    GetDiffuse() const;
    TSU32    GetSpecular() const;
    bCVector GetPosition() const;
    bCVector GetNormal() const;
    // Checked reads into a target, which stays unchanged when the cursor is
    // not valid or the component (or enough texture coordinates) is missing.
    void GetPosition(bCVector & a_vecOut) const;
    void GetPosition(bCVector2 & a_vecOut) const; // X and Y
    void GetNormal(bCVector & a_vecOut) const;
    void GetTextureCoords(TSI32 a_iStage, bCVector2 & a_vecOut) const;
    void GetTextureCoords(TSI32 a_iStage, bCVector & a_vecOut) const;
    void GetTextureCoords(TSI32 a_iStage, bCVector4 & a_vecOut) const;

    // Checked writes: only when the cursor is valid and the component (or
    // enough texture coordinates) is present.
    void SetX(TSF32 a_fValue);
    void SetY(TSF32 a_fValue);
    void SetZ(TSF32 a_fValue);
    void SetPosition(bCVector const & a_vecPosition);
    void SetRHW(TSF32 a_fValue);
    void SetNormal(bCVector const & a_vecNormal);
    void SetPointSize(TSF32 a_fValue);
    void SetDiffuse(TSU32 a_u32Color);
    void SetSpecular(TSU32 a_u32Color);
    void SetWeight(TSI32 a_iIndex, TSF32 a_fValue);
    void SetAllWeights(TSF32 a_fValue);
    void SetTextureCoords(TSI32 a_iStage, bCVector2 const & a_vecCoords);
    void SetTextureCoords(TSI32 a_iStage, bCVector const & a_vecCoords);
    void SetTextureCoords(TSI32 a_iStage, bCVector4 const & a_vecCoords);
    void SetAllTextureCoords(bCVector2 const & a_vecCoords);
    void SetAllTextureCoords(bCVector const & a_vecCoords);
    void SetAllTextureCoords(bCVector4 const & a_vecCoords);

    // Equal formats and equal bytes of the current vertices (two cursors
    // without a buffer are equal when their formats are).
    TSBool operator==(bCFlexibleVertexPtr const & a_Other) const;
    TSBool operator!=(bCFlexibleVertexPtr const & a_Other) const { return !(*this == a_Other); }

private:
    template <typename T> T & At(TSI32 a_iOffset) { return *reinterpret_cast<T *>(m_pBuffer + a_iOffset); }
    TSBool                    HasPosition() const { return IsValid() && m_Format.HasXYZ(); }
    TSBool                    HasStageCoords(TSI32 a_iStage, TSI32 a_iCount) const
    {
        return IsValid() && m_Format.GetTextureCoordCount(a_iStage) >= a_iCount;
    }
    void ReadFloats(TSI32 a_iOffset, TSF32 * a_pOut, TSI32 a_iCount) const;
    void WriteFloats(TSI32 a_iOffset, TSF32 const * a_pValues, TSI32 a_iCount);

private:
    bCFlexibleVertexFormat m_Format;
    TSU8 *                 m_pBuffer;
};

#endif
