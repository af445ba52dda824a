/*
 * Describes a vertex layout packed into one 32-bit code and reads or writes vertices of that
 * layout in a raw byte buffer. The format half turns the code's bit fields into counts, byte
 * offsets and a vertex size; the cursor half asks it for an offset and copies bytes there. Each
 * accessor first checks that the component exists: without it, getters that return a value give 0,
 * getters with an output argument leave it untouched, and setters write nothing. The format must
 * therefore describe the buffer before the cursor is used, as changing it moves the offsets but no
 * data.
 */
#include "bedrock/math/ts_flexiblevertex.h"

#include <cstring>

#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/math/ts_vector4.h"

// --- format ------------------------------------------------------------------

TSI32 bCFlexibleVertexFormat::GetWeightCount() const
{
    // The weighted position codes lie 2 apart, starting with one weight: a field of XYZB1 + 4
    // gives 4 / 2 + 1 = 3. Lower codes, plain XYZ and XYZRHW among them, carry no weights, and the
    // early return keeps the unsigned subtraction from wrapping.
    TSU32 const u32Position = GetPositionField();
    if (u32Position < bEFlexibleVertexFormat_XYZB1)
        return 0;
    return static_cast<TSI32>((u32Position - bEFlexibleVertexFormat_XYZB1) / 2 + 1);
}

TSI32 bCFlexibleVertexFormat::GetTextureCoordCount(TSI32 a_iStage) const
{
    // Only eight stage codes fit into the code; a larger stage count field
    // must not send the shift past bit 31.
    if (a_iStage < 0 || a_iStage >= GetTextureStageCount() || a_iStage >= ms_iMaxTextureStages)
        return 0;
    // Each stage owns two bits, so stage 3 is read 6 bits above the first. The bits are a code and
    // not the number of coordinates, hence the switch.
    switch ((m_u32Format >> (ms_u32TexCoordShift + 2 * static_cast<TSU32>(a_iStage))) & 3u)
    {
    case bEFlexibleVertexTexCoordSize_Two:
        return 2;
    case bEFlexibleVertexTexCoordSize_Three:
        return 3;
    case bEFlexibleVertexTexCoordSize_Four:
        return 4;
    default:
        return 1;
    }
}

TSI32 bCFlexibleVertexFormat::GetPositionByteCount() const
{
    TSU32 const u32Position = GetPositionField();
    if (u32Position == 0)
        return 0;
    if (u32Position == bEFlexibleVertexFormat_XYZRHW)
        return 16;
    // Three floats, then one float per weight: two weights give 12 + 8 = 20 bytes. XYZRHW is
    // handled before this, since its fourth float is not counted as a weight.
    return 12 + 4 * GetWeightCount();
}

// Walks over the earlier stages because each may have its own width. With 2 coordinates in stage 0
// and 3 in stage 1, stage 2 starts 8 + 12 = 20 bytes after the first. Stages beyond the stage
// count add 0, so asking for a stage past the last yields the end of the vertex.
TSI32 bCFlexibleVertexFormat::GetOffsetTextureCoords(TSI32 a_iStage) const
{
    TSI32 iOffset = GetOffsetTextureCoords();
    for (TSI32 s = 0; s < a_iStage && s < ms_iMaxTextureStages; ++s)
        iOffset += 4 * GetTextureCoordCount(s);
    return iOffset;
}

TSI32 bCFlexibleVertexFormat::GetVertexByteCount() const
{
    // A stage count of 9 to 15 names stage codes the code has no room for.
    if (GetTextureStageCount() > ms_iMaxTextureStages)
        return 0;
    // Texture coordinates close the vertex, so the offset just past the last possible stage is the
    // size of the whole vertex.
    return GetOffsetTextureCoords(ms_iMaxTextureStages);
}

void bCFlexibleVertexFormat::EnableRHW(TSBool a_bEnable)
{
    // The position field holds one code, so either choice replaces it whole: blend weights are
    // dropped, and disabling leaves a plain XYZ position even where there was none.
    m_u32Format = (m_u32Format & ~static_cast<TSU32>(bEFlexibleVertexFormat_PositionMask)) |
                  (a_bEnable ? bEFlexibleVertexFormat_XYZRHW : bEFlexibleVertexFormat_XYZ);
}

void bCFlexibleVertexFormat::SetWeightCount(TSI32 a_iCount)
{
    // A count outside 1 to 5, zero included, leaves this at 0 and so removes the position itself,
    // not only the weights. A count of 3 selects XYZB1 + 4, the inverse of GetWeightCount().
    TSU32 u32Position = 0;
    if (a_iCount >= 1 && a_iCount <= 5)
        u32Position = bEFlexibleVertexFormat_XYZB1 + 2 * static_cast<TSU32>(a_iCount - 1);
    m_u32Format = (m_u32Format & ~static_cast<TSU32>(bEFlexibleVertexFormat_PositionMask)) | u32Position;
}

void bCFlexibleVertexFormat::SetTextureStageCount(TSI32 a_iCount)
{
    // Counts outside 1 to 8 become 0. The size codes of the stages are not touched, so this and
    // SetTextureCoordCount() can be called in either order.
    TSU32 const u32Count = (a_iCount >= 1 && a_iCount <= ms_iMaxTextureStages) ? static_cast<TSU32>(a_iCount) : 0u;
    m_u32Format =
        (m_u32Format & ~static_cast<TSU32>(bEFlexibleVertexFormat_TexCountMask)) | (u32Count << ms_u32TexCountShift);
}

void bCFlexibleVertexFormat::SetTextureCoordCount(TSI32 a_iStage, TSI32 a_iCount)
{
    if (a_iStage < 0 || a_iStage >= ms_iMaxTextureStages)
        return;
    // Any count other than 1, 3 or 4 is stored as two coordinates.
    bEFlexibleVertexTexCoordSize eSize = bEFlexibleVertexTexCoordSize_Two;
    if (a_iCount == 1)
        eSize = bEFlexibleVertexTexCoordSize_One;
    else if (a_iCount == 3)
        eSize = bEFlexibleVertexTexCoordSize_Three;
    else if (a_iCount == 4)
        eSize = bEFlexibleVertexTexCoordSize_Four;
    TSU32 const u32Shift = ms_u32TexCoordShift + 2 * static_cast<TSU32>(a_iStage);
    // The old two bits are cleared first, as OR alone could not turn a set bit off. The stage need
    // not be within the current stage count; its code takes effect once the count covers it.
    m_u32Format          = (m_u32Format & ~(3u << u32Shift)) | (static_cast<TSU32>(eSize) << u32Shift);
}

// --- cursor ------------------------------------------------------------------

bCFlexibleVertexPtr & bCFlexibleVertexPtr::Advance(TSI32 a_iCount)
{
    // The count is widened before the multiplication, so that 100,000,000 vertices of 32 bytes do
    // not overflow 32 bits. A negative count steps back, a null cursor stays null, and a format
    // whose size is 0 does not move. Nothing here knows where the buffer ends.
    if (m_pBuffer)
        m_pBuffer += static_cast<TSI64>(a_iCount) * m_Format.GetVertexByteCount();
    return *this;
}

// Checks neither buffer nor format; callers do that first. The copy goes through memcpy because a
// vertex may start at any byte address, where a float pointer could be misaligned.
void bCFlexibleVertexPtr::ReadFloats(TSI32 a_iOffset, TSF32 * a_pOut, TSI32 a_iCount) const
{
    std::memcpy(a_pOut, m_pBuffer + a_iOffset, sizeof(TSF32) * static_cast<std::size_t>(a_iCount));
}

void bCFlexibleVertexPtr::WriteFloats(TSI32 a_iOffset, TSF32 const * a_pValues, TSI32 a_iCount)
{
    std::memcpy(m_pBuffer + a_iOffset, a_pValues, sizeof(TSF32) * static_cast<std::size_t>(a_iCount));
}

namespace
{
    template <typename T> T ReadAt(TSU8 const * a_pBuffer, TSI32 a_iOffset)
    {
        T Value;
        std::memcpy(&Value, a_pBuffer + a_iOffset, sizeof(T));
        return Value;
    }

    // T follows from the value passed, and with it the number of bytes written: a float for
    // coordinates, a TSU32 for colours. Passing another type would overwrite neighbouring
    // components.
    template <typename T> void WriteAt(TSU8 * a_pBuffer, TSI32 a_iOffset, T a_Value)
    {
        std::memcpy(a_pBuffer + a_iOffset, &a_Value, sizeof(T));
    }
} // namespace

TSF32 bCFlexibleVertexPtr::GetX() const
{
    // The offsets of x, y and z come from static members, as they are the same in every format.
    // Components such as the normal or the colours need m_Format, because what precedes them
    // varies.
    return HasPosition() ? ReadAt<TSF32>(m_pBuffer, bCFlexibleVertexFormat::GetOffsetX()) : 0.0f;
}

TSF32 bCFlexibleVertexPtr::GetY() const
{
    return HasPosition() ? ReadAt<TSF32>(m_pBuffer, bCFlexibleVertexFormat::GetOffsetY()) : 0.0f;
}

TSF32 bCFlexibleVertexPtr::GetZ() const
{
    return HasPosition() ? ReadAt<TSF32>(m_pBuffer, bCFlexibleVertexFormat::GetOffsetZ()) : 0.0f;
}

TSF32 bCFlexibleVertexPtr::GetRHW() const
{
    return IsValid() && m_Format.HasRHW() ? ReadAt<TSF32>(m_pBuffer, bCFlexibleVertexFormat::GetOffsetRHW()) : 0.0f;
}

TSF32 bCFlexibleVertexPtr::GetPointSize() const
{
    return IsValid() && m_Format.HasPointSize() ? ReadAt<TSF32>(m_pBuffer, m_Format.GetOffsetPointSize()) : 0.0f;
}

TSF32 bCFlexibleVertexPtr::GetWeight(TSI32 a_iIndex) const
{
    return IsValid() && m_Format.HasWeight(a_iIndex)
               ? ReadAt<TSF32>(m_pBuffer, bCFlexibleVertexFormat::GetOffsetWeight(a_iIndex))
               : 0.0f;
}

TSU32 bCFlexibleVertexPtr::GetDiffuse() const
{
    // 0 also stands for a missing colour, so a caller that must tell it from a stored 0 has to ask
    // the format.
    return IsValid() && m_Format.HasDiffuse() ? ReadAt<TSU32>(m_pBuffer, m_Format.GetOffsetDiffuse()) : 0u;
}

TSU32 bCFlexibleVertexPtr::GetSpecular() const
{
    return IsValid() && m_Format.HasSpecular() ? ReadAt<TSU32>(m_pBuffer, m_Format.GetOffsetSpecular()) : 0u;
}

bCVector bCFlexibleVertexPtr::GetPosition() const
{
    // Set to zero beforehand because the overload called next leaves its argument alone when there
    // is no position.
    bCVector vecResult(0.0f, 0.0f, 0.0f);
    GetPosition(vecResult);
    return vecResult;
}

bCVector bCFlexibleVertexPtr::GetNormal() const
{
    bCVector vecResult(0.0f, 0.0f, 0.0f);
    GetNormal(vecResult);
    return vecResult;
}

void bCFlexibleVertexPtr::GetPosition(bCVector & a_vecOut) const
{
    if (!HasPosition())
        return;
    TSF32 arrValues[3];
    ReadFloats(bCFlexibleVertexFormat::GetOffsetXYZ(), arrValues, 3);
    a_vecOut.SetCoordinates(arrValues);
}

void bCFlexibleVertexPtr::GetPosition(bCVector2 & a_vecOut) const
{
    if (!HasPosition())
        return;
    TSF32 arrValues[2];
    ReadFloats(bCFlexibleVertexFormat::GetOffsetXYZ(), arrValues, 2);
    a_vecOut.SetVector(arrValues[0], arrValues[1]);
}

void bCFlexibleVertexPtr::GetNormal(bCVector & a_vecOut) const
{
    if (!IsValid() || !m_Format.HasNormal())
        return;
    TSF32 arrValues[3];
    ReadFloats(m_Format.GetOffsetNormal(), arrValues, 3);
    a_vecOut.SetCoordinates(arrValues);
}

void bCFlexibleVertexPtr::GetTextureCoords(TSI32 a_iStage, bCVector2 & a_vecOut) const
{
    // The second argument matches the number of floats copied below; the two must change together,
    // or the copy could run into the next stage.
    if (!HasStageCoords(a_iStage, 2))
        return;
    TSF32 arrValues[2];
    ReadFloats(m_Format.GetOffsetTextureCoords(a_iStage), arrValues, 2);
    a_vecOut.SetVector(arrValues[0], arrValues[1]);
}

void bCFlexibleVertexPtr::GetTextureCoords(TSI32 a_iStage, bCVector & a_vecOut) const
{
    if (!HasStageCoords(a_iStage, 3))
        return;
    TSF32 arrValues[3];
    ReadFloats(m_Format.GetOffsetTextureCoords(a_iStage), arrValues, 3);
    a_vecOut.SetCoordinates(arrValues);
}

void bCFlexibleVertexPtr::GetTextureCoords(TSI32 a_iStage, bCVector4 & a_vecOut) const
{
    if (!HasStageCoords(a_iStage, 4))
        return;
    TSF32 arrValues[4];
    ReadFloats(m_Format.GetOffsetTextureCoords(a_iStage), arrValues, 4);
    a_vecOut = bCVector4(arrValues);
}

void bCFlexibleVertexPtr::SetX(TSF32 a_fValue)
{
    if (HasPosition())
        WriteAt(m_pBuffer, bCFlexibleVertexFormat::GetOffsetX(), a_fValue);
}

void bCFlexibleVertexPtr::SetY(TSF32 a_fValue)
{
    if (HasPosition())
        WriteAt(m_pBuffer, bCFlexibleVertexFormat::GetOffsetY(), a_fValue);
}

void bCFlexibleVertexPtr::SetZ(TSF32 a_fValue)
{
    if (HasPosition())
        WriteAt(m_pBuffer, bCFlexibleVertexFormat::GetOffsetZ(), a_fValue);
}

void bCFlexibleVertexPtr::SetPosition(bCVector const & a_vecPosition)
{
    if (HasPosition())
        WriteFloats(bCFlexibleVertexFormat::GetOffsetXYZ(), a_vecPosition.GetCoordinates(), 3);
}

void bCFlexibleVertexPtr::SetRHW(TSF32 a_fValue)
{
    if (IsValid() && m_Format.HasRHW())
        WriteAt(m_pBuffer, bCFlexibleVertexFormat::GetOffsetRHW(), a_fValue);
}

void bCFlexibleVertexPtr::SetNormal(bCVector const & a_vecNormal)
{
    if (IsValid() && m_Format.HasNormal())
        WriteFloats(m_Format.GetOffsetNormal(), a_vecNormal.GetCoordinates(), 3);
}

void bCFlexibleVertexPtr::SetPointSize(TSF32 a_fValue)
{
    if (IsValid() && m_Format.HasPointSize())
        WriteAt(m_pBuffer, m_Format.GetOffsetPointSize(), a_fValue);
}

void bCFlexibleVertexPtr::SetDiffuse(TSU32 a_u32Color)
{
    if (IsValid() && m_Format.HasDiffuse())
        WriteAt(m_pBuffer, m_Format.GetOffsetDiffuse(), a_u32Color);
}

void bCFlexibleVertexPtr::SetSpecular(TSU32 a_u32Color)
{
    if (IsValid() && m_Format.HasSpecular())
        WriteAt(m_pBuffer, m_Format.GetOffsetSpecular(), a_u32Color);
}

void bCFlexibleVertexPtr::SetWeight(TSI32 a_iIndex, TSF32 a_fValue)
{
    if (IsValid() && m_Format.HasWeight(a_iIndex))
        WriteAt(m_pBuffer, bCFlexibleVertexFormat::GetOffsetWeight(a_iIndex), a_fValue);
}

void bCFlexibleVertexPtr::SetAllWeights(TSF32 a_fValue)
{
    if (!IsValid())
        return;
    // Without weights the loop runs zero times, so only the buffer needs checking beforehand.
    for (TSI32 i = 0; i < m_Format.GetWeightCount(); ++i)
        WriteAt(m_pBuffer, bCFlexibleVertexFormat::GetOffsetWeight(i), a_fValue);
}

void bCFlexibleVertexPtr::SetTextureCoords(TSI32 a_iStage, bCVector2 const & a_vecCoords)
{
    if (HasStageCoords(a_iStage, 2))
    {
        TSF32 const arrValues[2] = {a_vecCoords.GetX(), a_vecCoords.GetY()};
        WriteFloats(m_Format.GetOffsetTextureCoords(a_iStage), arrValues, 2);
    }
}

void bCFlexibleVertexPtr::SetTextureCoords(TSI32 a_iStage, bCVector const & a_vecCoords)
{
    if (HasStageCoords(a_iStage, 3))
        WriteFloats(m_Format.GetOffsetTextureCoords(a_iStage), a_vecCoords.GetCoordinates(), 3);
}

void bCFlexibleVertexPtr::SetTextureCoords(TSI32 a_iStage, bCVector4 const & a_vecCoords)
{
    if (HasStageCoords(a_iStage, 4))
    {
        TSF32 const arrValues[4] = {a_vecCoords.GetX(), a_vecCoords.GetY(), a_vecCoords.GetZ(), a_vecCoords.GetW()};
        WriteFloats(m_Format.GetOffsetTextureCoords(a_iStage), arrValues, 4);
    }
}

void bCFlexibleVertexPtr::SetAllTextureCoords(bCVector2 const & a_vecCoords)
{
    // Visits all eight possible stages and leaves it to SetTextureCoords() to skip those that
    // cannot take two coordinates, so stages of differing widths can be mixed in one format.
    for (TSI32 s = 0; s < bCFlexibleVertexFormat::ms_iMaxTextureStages; ++s)
        SetTextureCoords(s, a_vecCoords);
}

void bCFlexibleVertexPtr::SetAllTextureCoords(bCVector const & a_vecCoords)
{
    for (TSI32 s = 0; s < bCFlexibleVertexFormat::ms_iMaxTextureStages; ++s)
        SetTextureCoords(s, a_vecCoords);
}

void bCFlexibleVertexPtr::SetAllTextureCoords(bCVector4 const & a_vecCoords)
{
    for (TSI32 s = 0; s < bCFlexibleVertexFormat::ms_iMaxTextureStages; ++s)
        SetTextureCoords(s, a_vecCoords);
}

// Compares the vertices pointed at, not the addresses, and only the current vertex of each cursor.
TSBool bCFlexibleVertexPtr::operator==(bCFlexibleVertexPtr const & a_Other) const
{
    // Equal formats come first: they make one byte count valid for both buffers.
    if (m_Format != a_Other.m_Format)
        return TSFalse;
    // Two null cursors are equal, a null and a non-null one are not; this also keeps null away
    // from memcmp.
    if (!m_pBuffer || !a_Other.m_pBuffer)
        return m_pBuffer == a_Other.m_pBuffer;
    // The comparison is by bytes, so 0.0 and -0.0 differ while identical NaN patterns match.
    return std::memcmp(m_pBuffer, a_Other.m_pBuffer, static_cast<std::size_t>(m_Format.GetVertexByteCount())) == 0;
}
