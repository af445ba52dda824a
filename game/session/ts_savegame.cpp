/*
 * Holds the short description of a save game and turns it into a size-led binary block and back.
 * Write composes the whole block in memory before the target stream gets a byte; Read copies the
 * block out of its stream, parses it into locals and assigns the members last. The two share one
 * field order, so a change to either needs the same change in the other. The thumbnail is a
 * reference-counted image whose counts pass through SetThumbnail on copying, reading and
 * destruction.
 */
#include "game/session/ts_savegame.h"

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_stream.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"

namespace
{
    char const * const g_pcSaveGameSource = "game/session/ts_savegame";

    void ReportSaveGameFault(bCString const & a_strSource, char const * a_pcWhat, TSI32 a_iLine)
    {
        g_RKReportDataFault(
            bCString::GetFormattedString("gCSaveGame: the save game %s %s", a_strSource.GetText(), a_pcWhat),
            g_pcSaveGameSource, a_iLine);
    }
} // namespace

gCSaveGame::gCSaveGame() = default;

// The members start from their initialisers, so m_pThumbnail is null when the assignment calls
// SetThumbnail and no stray pointer is released.
gCSaveGame::gCSaveGame(gCSaveGame const & a_Source)
{
    *this = a_Source;
}

gCSaveGame & gCSaveGame::operator=(gCSaveGame const & a_Source)
{
    if (this == &a_Source)
        return *this;
    m_strName  = a_Source.m_strName;
    m_strWorld = a_Source.m_strWorld;
    m_DateTime = a_Source.m_DateTime;
    // Both headers then share one image, each with its own counted reference.
    SetThumbnail(a_Source.m_pThumbnail);
    for (int i = 0; i < 3; ++i)
        m_arrAdvance[i] = a_Source.m_arrAdvance[i];
    return *this;
}

gCSaveGame::~gCSaveGame()
{
    SetThumbnail(nullptr);
}

void gCSaveGame::GetAdvanceData(TSU32 & a_u32Seconds, TSU32 & a_u32Days, TSU32 & a_u32Chapter) const
{
    a_u32Seconds = m_arrAdvance[0];
    a_u32Days    = m_arrAdvance[1];
    a_u32Chapter = m_arrAdvance[2];
}

void gCSaveGame::SetAdvanceData(TSU32 a_u32Seconds, TSU32 a_u32Days, TSU32 a_u32Chapter)
{
    m_arrAdvance[0] = a_u32Seconds;
    m_arrAdvance[1] = a_u32Days;
    m_arrAdvance[2] = a_u32Chapter;
}

void gCSaveGame::SetThumbnail(eCGfxImageData * a_pThumbnail)
{
    if (a_pThumbnail == m_pThumbnail)
        return;
    if (a_pThumbnail)
        a_pThumbnail->AddReference();
    if (m_pThumbnail)
        m_pThumbnail->ReleaseReference();
    m_pThumbnail = a_pThumbnail;
}

TSBool gCSaveGame::Write(bCOStream & a_Stream) const
{
    // Composed first, so that its size leads it; its strings are plain (the
    // block is read back from memory as well).
    bCMemoryStream Block;
    Block.Write(m_strName);
    Block.Write(m_strWorld);
    Block.Write(m_DateTime.GetDateTime());
    for (TSU32 u32Value : m_arrAdvance)
        Block.Write(u32Value);
    bCMemoryStream Image;
    // A failing image stops here, before a_Stream has received anything. Without a thumbnail Image
    // stays empty, so u32Image is 0 and no image bytes follow.
    if (m_pThumbnail && !m_pThumbnail->OnWrite(Image))
        return TSFalse;
    TSU32 const u32Image = static_cast<TSU32>(Image.GetSize());
    Block.Write(u32Image);
    if (u32Image > 0)
    {
        Image.Seek(0, bEStreamSeekMode_Begin);
        Block.Write(Image.GetBuffer(u32Image), u32Image);
    }
    TSU32 const u32Size = static_cast<TSU32>(Block.GetSize());
    Block.Seek(0, bEStreamSeekMode_Begin);
    a_Stream.Write(u32Size);
    a_Stream.Write(Block.GetBuffer(u32Size), u32Size);
    return !a_Stream.IsWriteFailed();
}

TSBool gCSaveGame::Read(bCIStream & a_Stream, bCString const & a_strSource)
{
    TSU32 u32Size = 0;
    // The order matters: four bytes must be there, then they are read, then the size is held
    // against what is left behind them. A size of 200 with 150 bytes left fails before a buffer of
    // 200 is asked for.
    if (a_Stream.GetRemainingSize() < 4 || a_Stream.Read(u32Size) != 4 ||
        static_cast<TSI64>(u32Size) > a_Stream.GetRemainingSize())
    {
        ReportSaveGameFault(a_strSource, "has an info block larger than the file", __LINE__);
        return TSFalse;
    }
    bCMemoryStream Block;
    if (u32Size > 0)
    {
        TSU8 * pBytes = Block.AccessBuffer(u32Size);
        if (!pBytes || a_Stream.Read(pBytes, u32Size) != u32Size)
        {
            ReportSaveGameFault(a_strSource, "ends inside its info block", __LINE__);
            return TSFalse;
        }
    }
    Block.Seek(0, bEStreamSeekMode_Begin);
    bCString strName, strWorld;
    TSU64    u64Time       = 0;
    TSU32    arrAdvance[3] = {0, 0, 0};
    TSU32    u32Image      = 0;
    Block.Read(strName);
    Block.Read(strWorld);
    Block.Read(u64Time);
    for (TSU32 & u32Value : arrAdvance)
        Block.Read(u32Value);
    Block.Read(u32Image);
    // The image must take up exactly the rest of the block: for a u32Image of 500, both 480 and
    // 520 bytes left fail.
    if (Block.IsFailed() || static_cast<TSI64>(u32Image) != Block.GetRemainingSize())
    {
        ReportSaveGameFault(a_strSource, "has an info block whose fields do not fill it", __LINE__);
        return TSFalse;
    }
    // Without a graphics device there is nothing to hold the thumbnail in:
    // it is passed over.
    eCGfxImageData * pThumbnail = nullptr;
    if (u32Image > 0 && eCGfxAdmin::GetInstance())
    {
        pThumbnail = new eCGfxImageData;
        if (!pThumbnail->OnRead(Block) || Block.IsFailed())
        {
            ReportSaveGameFault(a_strSource, "has a thumbnail that does not read; it is left out", __LINE__);
            pThumbnail->ReleaseReference();
            pThumbnail = nullptr;
        }
    }
    // The members change from here on, so a failed Read leaves the header as it was.
    m_strName  = strName;
    m_strWorld = strWorld;
    m_DateTime.SetDateTime(u64Time);
    for (int i = 0; i < 3; ++i)
        m_arrAdvance[i] = arrAdvance[i];
    // The header takes its own reference, after which the one from new is given back. A null
    // pThumbnail drops the image held before.
    SetThumbnail(pThumbnail);
    if (pThumbnail)
        pThumbnail->ReleaseReference();
    return TSTrue;
}
