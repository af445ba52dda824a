/*
 * Checks an MD5 class against fixed digests, against itself when a message arrives in pieces, and
 * in the several forms in which it hands out a digest. Digest runs the whole sequence the class
 * needs, Create, then Append, then Finish, and Hex turns the resulting bytes into lowercase text
 * that can be compared. The last test calls the members one by one, to show when the object is
 * ready and what it still holds after Finish.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bedrock/kernel/ts_md5.h"

namespace
{
    // Two hex digits and the closing zero fill the three chars of the buffer. A smaller count
    // serves digests that fill just the front of the core.
    std::string Hex(bCPropertyID::bSCore const & a_Core, TSI32 a_iCount = 16)
    {
        std::string strHex;
        char        acByte[3];
        for (TSI32 i = 0; i < a_iCount; ++i)
        {
            std::snprintf(acByte, sizeof(acByte), "%02x", a_Core.m_arrBytes[i]);
            strHex += acByte;
        }
        return strHex;
    }

    std::string Digest(std::string const & a_strMessage)
    {
        bCMd5 Md5;
        Md5.Create();
        Md5.Append(a_strMessage.data(), static_cast<TSU32>(a_strMessage.size()));
        bCPropertyID::bSCore Core{};
        Md5.Finish(Core);
        return Hex(Core);
    }
} // namespace

TEST(Md5, TestSuiteOfTheStandard)
{
    struct Case
    {
        char const * m_pcMessage;
        char const * m_pcDigest;
    };
    Case const arrCases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (Case const & c : arrCases)
        EXPECT_EQ(Digest(c.m_pcMessage), c.m_pcDigest) << '"' << c.m_pcMessage << '"';
}

TEST(Md5, PiecesOfAnySizeGiveTheSameDigest)
{
    // Lengths around the block and padding boundaries.
    for (std::size_t uLength : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 1000u})
    {
        std::string strMessage(uLength, '\0');
        // The step 7 is odd, so 256 neighbouring bytes all differ, and a piece that is lost,
        // repeated or swapped changes the digest.
        for (std::size_t i = 0; i < uLength; ++i)
            strMessage[i] = static_cast<char>(i * 7 + 3);
        std::string const strWhole = Digest(strMessage);

        for (std::size_t uPiece : {1u, 3u, 64u, 100u})
        {
            bCMd5 Md5;
            Md5.Create();
            // The last piece may be shorter: 55 bytes in pieces of 3 are 18 full ones and a single
            // byte.
            for (std::size_t i = 0; i < uLength; i += uPiece)
                Md5.Append(strMessage.data() + i, static_cast<TSU32>(std::min(uPiece, uLength - i)));
            // An append of no bytes must not disturb the digest.
            Md5.Append(strMessage.data(), 0);
            bCPropertyID::bSCore Core{};
            Md5.Finish(Core);
            EXPECT_EQ(Hex(Core), strWhole) << uLength << " in pieces of " << uPiece;
        }
    }
}

TEST(Md5, DigestForms)
{
    bCMd5 Md5;
    EXPECT_FALSE(Md5.IsReady());
    EXPECT_TRUE(Md5.Create());
    EXPECT_TRUE(Md5.IsReady());
    Md5.Append("abc", 3);
    Md5.Finish();
    EXPECT_FALSE(Md5.IsReady());

    // All three start as zero, so the upper half of Half must still be zero after GetDigest16.
    bCPropertyID::bSCore Bytes{}, Words{}, Half{};
    Md5.GetDigest8(Bytes);
    Md5.GetDigest32(Words);
    Md5.GetDigest16(Half);
    EXPECT_EQ(Hex(Bytes), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Hex(Words), Hex(Bytes)); // little-endian machine
    // The bytes at the even places: 90 50 3c 4f d6 3f 28 7f.
    EXPECT_EQ(Hex(Half, 8), "90503c4fd63f287f");
    for (TSI32 i = 8; i < 16; ++i)
        EXPECT_EQ(Half.m_arrBytes[i], 0);

    // Finish leaves the state; a new message starts with Create.
    Md5.Append("x", 1); // not ready: ignored
    Md5.GetDigest8(Bytes);
    EXPECT_EQ(Hex(Bytes), "900150983cd24fb0d6963f7d28e17f72");
    Md5.Create();
    // Nothing is appended after Create, so the result is the digest of the empty message and shows
    // that "abc" is gone.
    Md5.Finish(Bytes);
    EXPECT_EQ(Hex(Bytes), "d41d8cd98f00b204e9800998ecf8427e");
}
