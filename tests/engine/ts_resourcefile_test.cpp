/*
 * Pins the 40-byte header of a compiled resource file, the mapping from raw to compiled paths and
 * the display names of the resource enums. The header tests start from SoundHeader, which is valid
 * for a file of 0x149 bytes, and the validation cases then bend its fields or the file size. Bytes
 * go out through Encode and come back through Decode, and Validate weighs the offsets against a
 * file size given by the caller. No file is opened; the tests work on byte arrays and strings.
 */
#include "engine/components/resource/ts_resourcefile.h"

#include "bedrock/kernel/ts_string.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    // The blocks lie back to back: the header takes bytes 0 to 39, the properties 40 to 0x48 (40 +
    // 0x21 = 0x49) and the data 0x49 to 0x148. A file of 0x149 bytes is therefore the smallest one
    // this header fits, and the tests rely on that exact edge.
    eSResourceFileHeader SoundHeader()
    {
        eSResourceFileHeader Header;
        Header.m_u32Magic             = eSResourceFileHeader::Magic;
        Header.m_u32DataRevision      = 0x34304E53; // "SN04"
        Header.m_u32PropertyOffset    = 40;
        Header.m_u32PropertySize      = 0x21;
        Header.m_u32DataOffset        = 0x49;
        Header.m_u32DataSize          = 0x100;
        Header.m_RawTime.LowDateTime  = 0x89ABCDEF;
        Header.m_RawTime.HighDateTime = 0x01234567;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has
        // to return a header.
        EXPECT_TRUE(Header.SetRawExtension(".wav"));
        return Header;
    }
} // namespace

TEST(ResourceFileHeader, EncodesFieldByFieldLittleEndian)
{
    TSU8 au8Bytes[eSResourceFileHeader::Size];
    // The filler makes a byte that Encode leaves unwritten show up as 0xCC in the comparison, for
    // instance in the padding after the extension.
    std::memset(au8Bytes, 0xCC, sizeof(au8Bytes));
    SoundHeader().Encode(au8Bytes);
    // Byte positions: magic 0, revision 4, property offset 8 and size 12, data offset 16 and size
    // 20, time low 24 and high 28, extension 32 to 39. Numbers have their low byte first, so 0x100
    // becomes 0, 1, 0, 0.
    TSU8 const au8Expected[eSResourceFileHeader::Size] = {
        'G', 'R',  '0', '1', 'S',  'N',  '0',  '4',  0x28, 0,    0,    0,    0x21, 0,   0,   0,   0x49, 0, 0, 0,
        0,   0x01, 0,   0,   0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01, '.',  'w', 'a', 'v', 0,    0, 0, 0};
    EXPECT_EQ(0, std::memcmp(au8Expected, au8Bytes, sizeof(au8Bytes)));

    eSResourceFileHeader Read;
    ASSERT_TRUE(Read.Decode(au8Bytes, sizeof(au8Bytes)));
    EXPECT_EQ(0x31305247u, Read.m_u32Magic);
    EXPECT_EQ(0x34304E53u, Read.m_u32DataRevision);
    EXPECT_EQ(0x49u, Read.m_u32DataOffset);
    EXPECT_EQ(0x100u, Read.m_u32DataSize);
    EXPECT_EQ(0x89ABCDEFu, Read.m_RawTime.LowDateTime);
    EXPECT_EQ(0x01234567u, Read.m_RawTime.HighDateTime);
    EXPECT_STREQ(".wav", Read.GetRawExtension().GetText());
    EXPECT_EQ(eEResourceFileState_Ok, Read.Validate(0x49 + 0x100));
}

TEST(ResourceFileHeader, ShortInputDecodesToNothing)
{
    TSU8                 au8Bytes[eSResourceFileHeader::Size] = {'G', 'R', '0', '1'};
    eSResourceFileHeader Header                               = SoundHeader();
    // One byte short of the header is enough to refuse the input. The header held valid values
    // before, so a magic of 0 and no extension show that a failed Decode clears them instead of
    // keeping them.
    EXPECT_FALSE(Header.Decode(au8Bytes, eSResourceFileHeader::Size - 1));
    EXPECT_EQ(0u, Header.m_u32Magic);
    EXPECT_FALSE(Header.HasRawExtension());
    // A null buffer is refused even though the stated length of 100 would suffice.
    EXPECT_FALSE(Header.Decode(nullptr, 100));
}

TEST(ResourceFileHeader, RawExtensionFitsOnlyWithItsTerminator)
{
    eSResourceFileHeader Header = SoundHeader();
    EXPECT_TRUE(Header.SetRawExtension(".abcdef")); // 7 characters and the NUL
    EXPECT_STREQ(".abcdef", Header.GetRawExtension().GetText());
    // A refused extension leaves the earlier one in place, so the check below still finds .abcdef.
    EXPECT_FALSE(Header.SetRawExtension(".abcdefg")); // 8 characters
    EXPECT_STREQ(".abcdef", Header.GetRawExtension().GetText());
    // The empty text is accepted and removes the extension; Encode then writes eight zero bytes at
    // 32 to 39.
    EXPECT_TRUE(Header.SetRawExtension(""));
    EXPECT_FALSE(Header.HasRawExtension());
    TSU8 au8Bytes[eSResourceFileHeader::Size];
    Header.Encode(au8Bytes);
    for (TSU32 u = 32; u < 40; ++u)
        EXPECT_EQ(0, au8Bytes[u]) << u;

    // A stored field without its NUL is read as its eight characters, never beyond.
    std::memcpy(au8Bytes + 32, ".abcdefg", 8);
    ASSERT_TRUE(Header.Decode(au8Bytes, sizeof(au8Bytes)));
    EXPECT_STREQ(".abcdefg", Header.GetRawExtension().GetText());
}

TEST(ResourceFileHeader, ValidateChecksEveryBlockAgainstTheFile)
{
    struct SCase
    {
        char const * pcName;
        // Changes the header, the file size or both before Validate runs. A lambda without
        // captures converts to this plain function pointer.
        void (*pfnChange)(eSResourceFileHeader &, TSU64 &);
        eEResourceFileState enuExpected;
    };
    // Two of the sums would look valid in 32 bits: offset 0xFFFFFFF0 plus 0x100 wraps to 0xF0, and
    // 0x49 plus size 0xFFFFFFFF wraps to 0x48. Both results lie below the file size of 0x149, yet
    // both headers must be refused. The header ends at byte 40, so a data offset of 39 fails by
    // one.
    SCase const aCases[] = {
        {"sound", [](eSResourceFileHeader &, TSU64 &) {}, eEResourceFileState_Ok},
        {"wrong magic", [](eSResourceFileHeader & h, TSU64 &) { h.m_u32Magic = 0x31305248; },
         eEResourceFileState_VersionMismatch},
        {"data ends one past the file", [](eSResourceFileHeader &, TSU64 & s) { --s; },
         eEResourceFileState_FileInvalid},
        {"data offset past the file", [](eSResourceFileHeader & h, TSU64 &) { h.m_u32DataOffset = 0xFFFFFFF0; },
         eEResourceFileState_FileInvalid},
        {"data size wraps 32 bits", [](eSResourceFileHeader & h, TSU64 &) { h.m_u32DataSize = 0xFFFFFFFF; },
         eEResourceFileState_FileInvalid},
        {"data inside the header", [](eSResourceFileHeader & h, TSU64 &) { h.m_u32DataOffset = 39; },
         eEResourceFileState_FileInvalid},
        {"zero data size", [](eSResourceFileHeader & h, TSU64 &) { h.m_u32DataSize = 0; },
         eEResourceFileState_FileInvalid},
        {"property block past the file", [](eSResourceFileHeader & h, TSU64 &) { h.m_u32PropertySize = 0x1000; },
         eEResourceFileState_FileInvalid},
        {"property block inside the header", [](eSResourceFileHeader & h, TSU64 &) { h.m_u32PropertyOffset = 0; },
         eEResourceFileState_FileInvalid},
        {"file of 4 GiB", [](eSResourceFileHeader &, TSU64 & s) { s = 0x100000000ull; },
         eEResourceFileState_FileInvalid},
        {"data ends at the last byte of a file just under 4 GiB",
         [](eSResourceFileHeader & h, TSU64 & s)
         {
             // The data end comes to exactly 0xFFFFFFFF, equal to the file size and the largest
             // value 32 bits hold. A file one byte longer is the refused 4 GiB case above.
             s               = 0xFFFFFFFFull;
             h.m_u32DataSize = 0xFFFFFFFF - h.m_u32DataOffset;
         },
         eEResourceFileState_Ok},
    };
    for (SCase const & Case : aCases)
    {
        // Header and size are built anew for each case, so no change carries over to the next.
        eSResourceFileHeader Header  = SoundHeader();
        TSU64                u64Size = 0x49 + 0x100;
        Case.pfnChange(Header, u64Size);
        EXPECT_EQ(Case.enuExpected, Header.Validate(u64Size)) << Case.pcName;
    }
}

TEST(ResourceFileHeader, CompiledPathReplacesTheRawFolderAndTheTrailingExtension)
{
    struct SCase
    {
        char const * pcRaw;
        char const * pcExtension;
        char const * pcCompiledExt;
        char const * pcExpected;
    };
    // Folder and extension match without regard to case, while the rest of the path keeps its
    // spelling: /Data/RAW/Images/Stone.DDS gives /Data/compiled/Images/Stone._ximg.
    SCase const aCases[] = {
        {"#K4:/data/raw/images/stone.dds", ".dds", "._ximg", "#K4:/data/compiled/images/stone._ximg"},
        {"#K4:/Data/RAW/Images/Stone.DDS", ".dds", "._ximg", "#K4:/Data/compiled/Images/Stone._ximg"},
        // Only the first raw folder and only the trailing extension change.
        {"#K4:/data/raw/old/raw/a.dds.dds", ".dds", "._ximg", "#K4:/data/compiled/old/raw/a.dds._ximg"},
        {"#K4:/data/raw/my.dds.files/a.dds", ".dds", "._ximg", "#K4:/data/compiled/my.dds.files/a._ximg"},
        // Without a raw folder the compiled file lies beside the raw file.
        {"#K4:/data/sounds/hit.wav", ".wav", "._xsnd", "#K4:/data/sounds/hit._xsnd"},
        // A file that does not end in the extension keeps its name.
        {"#K4:/data/raw/a.wavx", ".wav", "._xsnd", "#K4:/data/compiled/a.wavx"},
    };
    for (SCase const & Case : aCases)
        EXPECT_STREQ(Case.pcExpected,
                     g_ResourceCompiledPath(Case.pcRaw, Case.pcExtension, Case.pcCompiledExt).GetText())
            << Case.pcRaw;
}

TEST(ResourceTypes, DisplayNamesCoverEveryValueAndRefuseOthers)
{
    EXPECT_STREQ("Image", g_ppszResourceTypes[eEResourceType_Image]);
    EXPECT_STREQ("SpeedTree", g_ppszResourceTypes[eEResourceType_SpeedTree]);
    EXPECT_STREQ("CollisionMesh", g_ppszResourceTypes[eEResourceType_CollisionMesh]);
    EXPECT_STREQ("Failed", g_GetResourceStateName(eEResourceState_Failed));
    EXPECT_STREQ("Static", g_GetResourceStateName(eEResourceState_Static));
    // The casts make values outside the enum on both sides, 5 and -1, so the lookup has to handle
    // an upper and a lower bound.
    EXPECT_STREQ("<<invalid>>", g_GetResourceStateName(static_cast<eEResourceState>(5)));
    EXPECT_STREQ("<<invalid>>", g_GetResourceStateName(static_cast<eEResourceState>(-1)));
    EXPECT_STREQ("ok", g_GetResourceFileStateName(eEResourceFileState_Ok));
    EXPECT_STREQ("compiled file invalid", g_GetResourceFileStateName(eEResourceFileState_FileInvalid));
    EXPECT_STREQ("revision mismatch", g_GetResourceFileStateName(eEResourceFileState_RevisionMismatch));
    EXPECT_STREQ("<<invalid>>", g_GetResourceFileStateName(static_cast<eEResourceFileState>(7)));
}
