/*
 * Converts the 40-byte header of a compiled resource file between bytes and fields, and derives a
 * compiled file's path from the path of its raw source. Reading takes Decode first and then
 * Validate with the file's size: Decode checks only the byte count, so the offsets and sizes may
 * not be used until Validate gives Ok. Writing fills the fields and calls Encode, which must keep
 * the same byte positions as Decode.
 */
#include "engine/components/resource/ts_resourcefile.h"

#include "bedrock/kernel/ts_codec.h"
#include "bedrock/kernel/ts_string.h"

#include <cstring>

namespace
{
    // A block is sound when it starts after the header and ends inside the file.
    bool IsBlockInside(TSU32 a_u32Offset, TSU32 a_u32Size, TSU64 a_u64FileSize)
    {
        // The sum is made in 64 bits: offset 0xFFFFFFF0 plus size 0x20 would wrap to 0x10 in 32
        // bits and pass. A block that ends exactly at the file's end counts as inside.
        return a_u32Offset >= eSResourceFileHeader::Size &&
               static_cast<TSU64>(a_u32Offset) + a_u32Size <= a_u64FileSize;
    }
} // namespace

bool eSResourceFileHeader::Decode(void const * a_pBytes, TSU32 a_u32Count)
{
    *this = eSResourceFileHeader();
    // The fields are already reset here, so a refused call leaves nothing of an earlier header
    // behind.
    if (!a_pBytes || a_u32Count < Size)
        return false;
    TSU8 const * pBytes    = static_cast<TSU8 const *>(a_pBytes);
    m_u32Magic             = g_GetU32LE(pBytes + 0);
    m_u32DataRevision      = g_GetU32LE(pBytes + 4);
    m_u32PropertyOffset    = g_GetU32LE(pBytes + 8);
    m_u32PropertySize      = g_GetU32LE(pBytes + 12);
    m_u32DataOffset        = g_GetU32LE(pBytes + 16);
    m_u32DataSize          = g_GetU32LE(pBytes + 20);
    m_RawTime.LowDateTime  = g_GetU32LE(pBytes + 24);
    m_RawTime.HighDateTime = g_GetU32LE(pBytes + 28);
    std::memcpy(m_acRawExtension, pBytes + 32, RawExtensionSize);
    return true;
}

void eSResourceFileHeader::Encode(TSU8 (&a_au8Bytes)[Size]) const
{
    g_PutU32LE(a_au8Bytes + 0, m_u32Magic);
    g_PutU32LE(a_au8Bytes + 4, m_u32DataRevision);
    g_PutU32LE(a_au8Bytes + 8, m_u32PropertyOffset);
    g_PutU32LE(a_au8Bytes + 12, m_u32PropertySize);
    g_PutU32LE(a_au8Bytes + 16, m_u32DataOffset);
    g_PutU32LE(a_au8Bytes + 20, m_u32DataSize);
    g_PutU32LE(a_au8Bytes + 24, m_RawTime.LowDateTime);
    g_PutU32LE(a_au8Bytes + 28, m_RawTime.HighDateTime);
    std::memcpy(a_au8Bytes + 32, m_acRawExtension, RawExtensionSize);
}

bCString eSResourceFileHeader::GetRawExtension() const
{
    TSI32 iLength = 0;
    // The length is tested before the character, so a field without a NUL stops at 8 and is not
    // read past its end.
    while (iLength < static_cast<TSI32>(RawExtensionSize) && m_acRawExtension[iLength] != 0)
        ++iLength;
    return bCString(m_acRawExtension, iLength);
}

bool eSResourceFileHeader::SetRawExtension(bCString const & a_strExtension)
{
    TSI32 const iLength = a_strExtension.GetLength();
    if (iLength >= static_cast<TSI32>(RawExtensionSize))
        return false;
    // The whole field is cleared first; otherwise storing ".xac" over ".xshmat" would leave "mat"
    // behind it.
    std::memset(m_acRawExtension, 0, RawExtensionSize);
    if (iLength > 0)
        std::memcpy(m_acRawExtension, a_strExtension.GetText(), static_cast<size_t>(iLength));
    return true;
}

eEResourceFileState eSResourceFileHeader::Validate(TSU64 a_u64FileSize) const
{
    // The magic goes first, so a file of another format reports a version mismatch whatever its
    // remaining fields hold.
    if (m_u32Magic != Magic)
        return eEResourceFileState_VersionMismatch;
    if (a_u64FileSize > 0xFFFFFFFFull || m_u32DataSize == 0)
        return eEResourceFileState_FileInvalid;
    if (!IsBlockInside(m_u32PropertyOffset, m_u32PropertySize, a_u64FileSize) ||
        !IsBlockInside(m_u32DataOffset, m_u32DataSize, a_u64FileSize))
        return eEResourceFileState_FileInvalid;
    return eEResourceFileState_Ok;
}

bCString g_ResourceCompiledPath(bCString const & a_strRawPath, bCString const & a_strRawExtension,
                                bCString const & a_strCompiledExtension)
{
    bCString     strPath   = a_strRawPath;
    char const * pcSegment = "/raw/";
    TSI32 const  iSegment  = strPath.FindNoCase(pcSegment);
    // The 5 is the length of "/raw/". With ".dds" and "._ximg", "/data/raw/images/a.dds" has its
    // segment at 5 and becomes "/data/compiled/images/a._ximg".
    if (iSegment >= 0)
        strPath = strPath.Left(iSegment) + "/compiled/" + strPath.Mid(iSegment + 5);
    TSI32 const iExtension = a_strRawExtension.GetLength();
    if (iExtension > 0 && strPath.GetLength() >= iExtension &&
        strPath.Right(iExtension).CompareNoCase(a_strRawExtension) == 0)
        strPath = strPath.Left(strPath.GetLength() - iExtension) + a_strCompiledExtension;
    return strPath;
}
