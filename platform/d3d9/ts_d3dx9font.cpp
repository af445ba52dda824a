// The D3DX font and sprite of the stand-in, and the glyph-index query of a
// font's device context. The font is a monospace bitmap font of built-in
// glyphs (a box for each visible character) whose metrics follow from its
// height, with its glyphs on sheets it owns; the sprite records what it is
// asked to draw. Both hold device memory until they are told of a loss, so a
// device reset fails until their owner has handed the loss on.

#include "ts_d3d9device.h"
#include "ts_d3d9raster.h"

#include <algorithm>
#include <cstring>

namespace d3d9
{
    namespace
    {
        // A font or sprite: what it has in device memory goes with a loss
        // and comes back with a reset. While it holds device memory the
        // device counts it among the default pool's objects.
        template <typename I> class TDeviceShell : public TObject<I>
        {
        public:
            TDeviceShell(CDevice * a_pDevice, ECall a_enuLost, ECall a_enuReset)
                : m_enuLost(a_enuLost), m_enuReset(a_enuReset)
            {
                // The owner must be set before the memory is taken, because TakeDeviceMemory does
                // nothing without one. In the other order the object would go uncounted.
                this->AttachToDevice(a_pDevice, false);
                TakeDeviceMemory(true);
            }

            // The caller gets its own reference to the device and must release it. An object
            // without an owner fails just as a null pointer does.
            HRESULT GetDevice(IDirect3DDevice9 ** a_ppDevice) override
            {
                if (!a_ppDevice || !this->GetOwner())
                    return D3DERR_INVALIDCALL;
                *a_ppDevice = this->GetOwner();
                (*a_ppDevice)->AddRef();
                return D3D_OK;
            }

            // An injected failure returns before anything changes, so the object still counts as
            // holding device memory, as if the loss had not been handed on. A repeated call raises
            // m_u32Lost again, but the device's count drops just once.
            HRESULT OnLostDevice() override
            {
                CCall Call(m_enuLost);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                ++m_u32Lost;
                TakeDeviceMemory(false);
                return Call.Done(D3D_OK);
            }

            // The mirror of OnLostDevice. A call with no loss before it still raises m_u32Reset,
            // while the device's count stays as it is because the memory is already held.
            HRESULT OnResetDevice() override
            {
                CCall Call(m_enuReset);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                ++m_u32Reset;
                TakeDeviceMemory(true);
                return Call.Done(D3D_OK);
            }

            TSU32 m_u32Lost  = 0;
            TSU32 m_u32Reset = 0;

        protected:
            // Gives the device's count back when the last public reference goes without a loss
            // having been handed on. After a loss the flag is already down and this does nothing.
            void OnLastPublicRelease() override { TakeDeviceMemory(false); }

        private:
            // Keeps this object's share of the device's count at zero or one. Lost, lost, reset
            // gives -1, nothing, +1, so callers need not know the present state.
            void TakeDeviceMemory(bool a_bTake)
            {
                if (a_bTake == m_bHoldsMemory || !this->GetOwner())
                    return;
                m_bHoldsMemory = a_bTake;
                this->GetOwner()->ChangeDefaultPoolCount(a_bTake ? 1 : -1);
            }

            ECall m_enuLost;
            ECall m_enuReset;
            bool  m_bHoldsMemory = false;
        };

        // The braces zero all sixteen elements first, so just the diagonal is left to set.
        D3DMATRIX IdentityMatrix()
        {
            D3DMATRIX Matrix = {};
            for (TSU32 i = 0; i < 4; ++i)
                Matrix.m[i][i] = 1.0f;
            return Matrix;
        }

        // A text record as the glyph quads its font draws (after the font,
        // below), appended to `a_arrOut`.
        void AddGlyphQuads(SSpriteRecord const & a_Text, std::vector<SSpriteRecord> & a_arrOut);

        class CSprite : public TDeviceShell<ID3DXSprite>
        {
        public:
            explicit CSprite(CDevice * a_pDevice)
                : TDeviceShell<ID3DXSprite>(a_pDevice, ECall::Sprite_OnLostDevice, ECall::Sprite_OnResetDevice)
            {
            }

            HRESULT Begin(TSU32 a_u32Flags) override
            {
                CCall Call(ECall::Sprite_Begin, a_u32Flags);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                // Begin does not nest. A second one fails and leaves the open batch and its
                // records untouched.
                if (m_bInBegin)
                    return Call.Invalid();
                m_bInBegin = true;
                // Records are dropped here and not in End, so those of a finished batch can still
                // be read until the next Begin. m_uDrawn indexes into them and has to return to
                // zero with them, or the first new records would be skipped as already drawn.
                m_arrRecords.clear();
                m_uDrawn = 0;
                return Call.Done(D3D_OK);
            }

            HRESULT Draw(IDirect3DTexture9 * a_pTexture, tagRECT const * a_pSource, D3DVECTOR const * a_pCentre,
                         D3DVECTOR const * a_pPosition, TSU32 a_u32Colour) override
            {
                CCall Call(ECall::Sprite_Draw, reinterpret_cast<std::uintptr_t>(a_pTexture), a_u32Colour);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                // The interface pointer is resolved to the concrete texture because the default
                // source rectangle needs the size of its top level. Without a texture, or outside
                // Begin and End, the call fails and records nothing.
                CTexture * pTexture = g_GetObject<CTexture>(a_pTexture);
                if (!m_bInBegin || !pTexture)
                    return Call.Invalid();
                SSpriteRecord Record;
                Record.m_pObject = a_pTexture;
                // With no source rectangle the whole of level 0 is taken: a 64 by 32 texture gives
                // 0, 0, 64, 32.
                Record.m_Rect    = a_pSource ? *a_pSource
                                             : tagRECT{0, 0, static_cast<TSI32>(pTexture->Level(0)->Desc().Width),
                                                    static_cast<TSI32>(pTexture->Level(0)->Desc().Height)};
                // A null centre or position leaves the record's own default in place.
                if (a_pCentre)
                    Record.m_Centre = *a_pCentre;
                if (a_pPosition)
                    Record.m_Position = *a_pPosition;
                Record.m_u32Colour = a_u32Colour;
                // The transform is copied into the record, so a later SetTransform affects later
                // draws and not the ones already waiting for their batch.
                Record.m_Transform = m_Transform;
                m_arrRecords.push_back(Record);
                return Call.Done(D3D_OK);
            }

            HRESULT Flush() override
            {
                CCall Call(ECall::Sprite_Flush);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                if (!m_bInBegin)
                    return Call.Invalid();
                // Counts as a batch even when nothing was recorded since the last one. Begin,
                // Draw, Flush, Draw, End makes two batches: the first draws record 0 and moves
                // m_uDrawn to 1, the second draws record 1 alone.
                ++m_u32Batches;
                DrawBatch();
                return Call.Done(D3D_OK);
            }

            HRESULT End() override
            {
                CCall Call(ECall::Sprite_End);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                if (!m_bInBegin)
                    return Call.Invalid();
                // Closes the batch before the remaining records are drawn. From here Draw, Flush
                // and End fail until the next Begin, while the records themselves stay readable.
                m_bInBegin = false;
                ++m_u32Batches;
                DrawBatch();
                return Call.Done(D3D_OK);
            }

            HRESULT GetTransform(D3DMATRIX * a_pMatrix) override
            {
                if (!a_pMatrix)
                    return D3DERR_INVALIDCALL;
                *a_pMatrix = m_Transform;
                return D3D_OK;
            }

            // May be called outside Begin and End. The matrix stays in force across batches, since
            // Begin does not put the identity back.
            HRESULT SetTransform(D3DMATRIX const * a_pMatrix) override
            {
                CCall Call(ECall::Sprite_SetTransform);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                if (!a_pMatrix)
                    return Call.Invalid();
                m_Transform = *a_pMatrix;
                return Call.Done(D3D_OK);
            }

            // Left- and right-handed calls take the same path and are logged under the same call
            // id, so the log does not tell them apart.
            HRESULT SetWorldViewLH(D3DMATRIX const * a_pWorld, D3DMATRIX const * a_pView) override
            {
                return SetWorldView(a_pWorld, a_pView);
            }

            HRESULT SetWorldViewRH(D3DMATRIX const * a_pWorld, D3DMATRIX const * a_pView) override
            {
                return SetWorldView(a_pWorld, a_pView);
            }

            // The way in for text from CFont::Draw. Text lands in the same list as the textures of
            // Draw, which keeps their relative order when the batch is drawn.
            void Record(SSpriteRecord const & a_Record) { m_arrRecords.push_back(a_Record); }

            D3DMATRIX                  m_Transform = IdentityMatrix();
            std::vector<SSpriteRecord> m_arrRecords;
            std::size_t                m_uDrawn = 0; // records the batches drew

            // The records since the last batch, drawn into the device's
            // targets.
            void DrawBatch()
            {
                // Three things skip the drawing: no owning device, no new records, or rasterising
                // switched off. The records are kept in each case, so they can be inspected
                // without a pixel being drawn.
                if (this->GetOwner() && m_uDrawn < m_arrRecords.size() && IsRasterising())
                {
                    // Text as its glyphs, in the batch's order.
                    std::vector<SSpriteRecord> arrQuads;
                    // One text record may turn into many quads or none, so a new list is built
                    // rather than the records changed. The record count thus stays one for each
                    // Draw or text call.
                    for (std::size_t i = m_uDrawn; i < m_arrRecords.size(); ++i)
                        if (m_arrRecords[i].m_bText)
                            AddGlyphQuads(m_arrRecords[i], arrQuads);
                        else
                            arrQuads.push_back(m_arrRecords[i]);
                    RasterSprites(this->GetOwner()->State(), arrQuads.data(), arrQuads.size());
                }
                // Moves on even when nothing was rasterised. Records passed while rasterising was
                // off are therefore not drawn late by a batch that runs after it is switched on.
                m_uDrawn = m_arrRecords.size();
            }
            // Runs over the sprite's whole life; Begin does not reset it.
            TSU32 m_u32Batches = 0;

        private:
            // Neither matrix is stored, so the call has no effect on later records, which go on
            // using m_Transform. One of the two may be null, but not both.
            HRESULT SetWorldView(D3DMATRIX const * a_pWorld, D3DMATRIX const * a_pView)
            {
                CCall Call(ECall::Sprite_SetWorldView);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                if (!a_pWorld && !a_pView)
                    return Call.Invalid();
                return Call.Done(D3D_OK);
            }

            bool m_bInBegin = false;
        };

        // Glyph 0 is the default glyph; printable ASCII and Latin-1 follow.
        constexpr TSU32 g_u32Glyphs = 1 + 95 + 96;

        // Maps a character code to a glyph index without gaps: 0x20 gives 1, 0x7E gives 95, 0xA0
        // gives 96 and 0xFF gives 191, the last of the 192 glyphs. Other codes, such as 0x09 or
        // 0x80, give the default glyph 0, or 0xFFFF when the caller wants missing characters
        // marked. That mark is no valid index and must not reach BlackBox or SheetOf.
        TSU32 GlyphOf(TSU32 a_u32Code, bool a_bMarkMissing)
        {
            if (a_u32Code >= 0x20 && a_u32Code <= 0x7E)
                return a_u32Code - 0x1F;
            if (a_u32Code >= 0xA0 && a_u32Code <= 0xFF)
                return a_u32Code - 0xA0 + 96;
            return a_bMarkMissing ? 0xFFFF : 0;
        }

        class CFont;
        // The list lets FontOf check a device context handle against the fonts that exist. The
        // constructor adds to it and the destructor removes.
        std::vector<CFont *> & LiveFonts()
        {
            // Never destroyed: fonts released late still find it.
            static std::vector<CFont *> * s_pFonts = new std::vector<CFont *>;
            return *s_pFonts;
        }

        class CFont : public TDeviceShell<ID3DXFont>
        {
        public:
            CFont(CDevice * a_pDevice, D3DXFONT_DESCW const & a_Desc)
                : TDeviceShell<ID3DXFont>(a_pDevice, ECall::Font_OnLostDevice, ECall::Font_OnResetDevice),
                  m_Desc(a_Desc)
            {
                // A positive height is the whole cell, a negative one the character height without
                // leading, and zero picks 16. For a negative height a seventh, rounded up, is
                // added as leading: -14 gives 14 + 20 / 7 = 16.
                TSI32 const iHeight = a_Desc.Height;
                if (iHeight == 0)
                    m_iCell = 16;
                else if (iHeight > 0)
                    m_iCell = iHeight;
                else
                    m_iCell = -iHeight + (-iHeight + 6) / 7;
                // For a negative height the leading is exactly what was added above, so -14 gives
                // 16 - 14 = 2. Otherwise it is an eighth of the cell, which for 16 is also 2.
                m_iLeading = iHeight < 0 ? m_iCell + iHeight : m_iCell / 8;
                // Four fifths of the cell, rounded to the nearest: a cell of 16 gives 66 / 5 = 13,
                // which leaves 3 for the descent.
                m_iAscent  = (m_iCell * 4 + 2) / 5;
                // A width of zero means half the cell, but at least one, because the advance is
                // used as a divisor for tab stops. Bold weights add one more, so a bold cell of 16
                // advances by 9.
                m_iAdvance = a_Desc.Width ? static_cast<TSI32>(a_Desc.Width) : std::max(1, m_iCell / 2);
                if (a_Desc.Weight >= 700)
                    ++m_iAdvance;
                // What the font reports it is.
                if (m_Desc.Height == 0)
                    m_Desc.Height = m_iCell;
                // The description is changed to the values in effect, so GetDescW returns the real
                // advance, with the bold extra included, and not the width that was asked for. A
                // zero weight becomes 400 after the bold test above has used the requested one.
                m_Desc.Width     = static_cast<TSU32>(m_iAdvance);
                m_Desc.Weight    = m_Desc.Weight ? m_Desc.Weight : 400;
                m_Desc.MipLevels = 1;
                m_Desc.Italic    = m_Desc.Italic ? 1 : 0;
                if (m_Desc.FaceName[0] == 0)
                {
                    static char const s_acName[] = "Kalder Mono";
                    // sizeof counts the terminating zero, so the loop copies it along with the
                    // letters.
                    for (TSU32 i = 0; i < sizeof(s_acName); ++i)
                        m_Desc.FaceName[i] = static_cast<TSWChar>(s_acName[i]);
                }
                // The sheets: square, 256 texels, larger (up to 1024) until
                // they hold 16 glyphs.
                TSU32 const u32CellW = static_cast<TSU32>(m_iAdvance) + 2, u32CellH = static_cast<TSU32>(m_iCell) + 2;
                m_u32SheetSide = 256;
                // Each cell is two texels larger than the glyph both ways, which leaves a border
                // of one texel around it. A cell of 16 with advance 8 takes 10 by 18 texels, so a
                // side of 256 holds 25 columns and 14 rows, 350 glyphs, and one sheet serves the
                // whole font. A cell of 256 with advance 128 grows the side to 1024, where 7 by 3
                // glyphs fit.
                while (m_u32SheetSide < 1024 && (m_u32SheetSide / u32CellW) * (m_u32SheetSide / u32CellH) < 16)
                    m_u32SheetSide *= 2;
                m_u32Columns  = m_u32SheetSide / u32CellW;
                // Used as a divisor and so must not be zero. The size limits in D3DXCreateFontW
                // see to that: the largest font allowed, with a cell of 293 and an advance of 257,
                // still fits 3 by 3 glyphs on a side of 1024.
                m_u32PerSheet = m_u32Columns * (m_u32SheetSide / u32CellH);
                LiveFonts().push_back(this);
            }

            ~CFont() override
            {
                std::vector<CFont *> & arrFonts = LiveFonts();
                // A font that is gone must leave the list, since FontOf calls GetDC on each entry.
                arrFonts.erase(std::remove(arrFonts.begin(), arrFonts.end(), this), arrFonts.end());
            }

            HRESULT GetDescW(D3DXFONT_DESCW * a_pDesc) override
            {
                if (!a_pDesc)
                    return D3DERR_INVALIDCALL;
                *a_pDesc = m_Desc;
                return D3D_OK;
            }

            // Reports in the manner of GDI, with 1 for success and 0 for failure instead of an
            // HRESULT. The structure is cleared first, so the fields not set below read as zero.
            TSI32 GetTextMetricsW(TEXTMETRICW * a_pMetrics) override
            {
                if (!a_pMetrics)
                    return 0;
                std::memset(a_pMetrics, 0, sizeof(*a_pMetrics));
                a_pMetrics->tmHeight           = m_iCell;
                a_pMetrics->tmAscent           = m_iAscent;
                // The remainder of the cell, so that ascent and descent add up to tmHeight.
                a_pMetrics->tmDescent          = m_iCell - m_iAscent;
                a_pMetrics->tmInternalLeading  = m_iLeading;
                a_pMetrics->tmAveCharWidth     = m_iAdvance;
                a_pMetrics->tmMaxCharWidth     = m_iAdvance;
                a_pMetrics->tmWeight           = static_cast<TSI32>(m_Desc.Weight);
                a_pMetrics->tmDigitizedAspectX = 96;
                a_pMetrics->tmDigitizedAspectY = 96;
                a_pMetrics->tmFirstChar        = 0x20;
                a_pMetrics->tmLastChar         = 0xFF;
                // Code 0x1F lies just below the first printable character, and GlyphOf maps it to
                // glyph 0, the default glyph.
                a_pMetrics->tmDefaultChar      = 0x1F;
                a_pMetrics->tmBreakChar        = 0x20;
                a_pMetrics->tmItalic           = static_cast<TSU8>(m_Desc.Italic);
                a_pMetrics->tmPitchAndFamily   = m_Desc.PitchAndFamily;
                a_pMetrics->tmCharSet          = m_Desc.CharSet;
                return 1;
            }

            // The handle is the font's own address and not a GDI device context. It is good for
            // FontOf, which compares it with the live fonts, and must not be passed to real GDI
            // calls.
            HDC GetDC() override { return reinterpret_cast<HDC>(this); }

            HRESULT PreloadGlyphs(TSU32 a_u32First, TSU32 a_u32Last) override
            {
                if (a_u32First > a_u32Last)
                    return D3DERR_INVALIDCALL;
                // The range is cut at the last glyph, so a range wholly past the end succeeds and
                // makes nothing, and a last index of 0xFFFFFFFF cannot make the loop wrap. The
                // first glyph of a sheet makes the whole sheet; the others on it just find it
                // there.
                for (TSU32 g = a_u32First; g <= a_u32Last && g < g_u32Glyphs; ++g)
                    if (!SheetOf(g))
                        return E_OUTOFMEMORY;
                return D3D_OK;
            }

            HRESULT GetGlyphData(TSU32 a_u32Glyph, IDirect3DTexture9 ** a_ppSheet, tagRECT * a_pBlackBox,
                                 tagPOINT * a_pCellIncrement) override
            {
                CCall Call(ECall::Font_GetGlyphData, a_u32Glyph);
                if (Call.Injected())
                    return Call.Done(Call.Injection());
                if (a_u32Glyph >= g_u32Glyphs)
                    return Call.Invalid();
                // The sheet is made on first use, so even this query can create a texture and can
                // fail for lack of memory. The out pointers are written after that point, and each
                // of them may be null.
                CTexture * pSheet = SheetOf(a_u32Glyph);
                if (!pSheet)
                    return Call.Done(E_OUTOFMEMORY);
                if (a_ppSheet)
                    *a_ppSheet = pSheet;
                if (a_pBlackBox)
                    *a_pBlackBox = BlackBox(a_u32Glyph);
                if (a_pCellIncrement)
                    *a_pCellIncrement = tagPOINT{m_iAdvance, m_iLeading};
                return Call.Done(D3D_OK);
            }

            TSI32 DrawTextA(ID3DXSprite * a_pSprite, char const * a_pcText, TSI32 a_iCount, tagRECT * a_pRect,
                            TSU32 a_u32Format, TSU32 a_u32Colour) override
            {
                std::u16string strText;
                // A negative count reads up to the terminating zero, any other count takes exactly
                // that many characters. Each goes through an unsigned byte, so 0xE9 stays 0xE9;
                // sign-extended to 0xFFE9 it would fall to the default glyph. A null text becomes
                // an empty string, for which Draw returns 0.
                if (a_pcText)
                    for (TSI32 i = 0; a_iCount < 0 ? a_pcText[i] != 0 : i < a_iCount; ++i)
                        strText.push_back(static_cast<TSWChar>(static_cast<TSU8>(a_pcText[i])));
                return Draw(a_pSprite, strText, a_pRect, a_u32Format, a_u32Colour);
            }

            TSI32 DrawTextW(ID3DXSprite * a_pSprite, TSWChar const * a_pText, TSI32 a_iCount, tagRECT * a_pRect,
                            TSU32 a_u32Format, TSU32 a_u32Colour) override
            {
                std::u16string strText;
                // The same rule for the count as in DrawTextA: negative means zero-terminated,
                // otherwise exactly that many units are copied.
                if (a_pText)
                    strText = a_iCount < 0 ? std::u16string(a_pText)
                                           : std::u16string(a_pText, static_cast<std::size_t>(a_iCount));
                return Draw(a_pSprite, strText, a_pRect, a_u32Format, a_u32Colour);
            }

            // Text drawn without a sprite, kept for as long as the font lives. Text drawn through
            // a sprite is recorded there instead.
            std::vector<SSpriteRecord> m_arrDraws;
            // Indexed by sheet number. An entry is null while its sheet has not been asked for,
            // and each other entry holds the reference that CreateTexture returned.
            std::vector<CTexture *>    m_arrSheets;

        protected:
            void OnLastPublicRelease() override
            {
                // The base gives back the device's count, then the font drops its references to
                // the sheets. Clearing the list afterwards keeps SheetOf from handing out a sheet
                // already released.
                TDeviceShell<ID3DXFont>::OnLastPublicRelease();
                for (CTexture * pSheet : m_arrSheets)
                    if (pSheet)
                        pSheet->Release();
                m_arrSheets.clear();
            }

        private:
            // The texels of a glyph's box on its sheet. With a cell of 16, an advance of 8 and 25
            // columns, 'A' is glyph 34: column 9, row 1, so its cell starts at 90, 18. Past the
            // border and the leading of 2 the box starts at 91, 21, and at 7 by 11 it ends at 98,
            // 32.
            tagRECT BlackBox(TSU32 a_u32Glyph) const
            {
                TSU32 const u32Slot  = a_u32Glyph % m_u32PerSheet;
                TSI32 const iCellX   = static_cast<TSI32>((u32Slot % m_u32Columns) * (m_iAdvance + 2));
                TSI32 const iCellY   = static_cast<TSI32>((u32Slot / m_u32Columns) * (m_iCell + 2));
                TSI32 const iLeft    = iCellX + 1;
                TSI32 const iTop     = iCellY + 1 + m_iLeading;
                // The space has an empty box, so nothing is painted on the sheet and no quad is
                // made for it; it just moves the pen.
                bool const  bVisible = a_u32Glyph != GlyphOf(' ', false);
                TSI32 const iWidth   = bVisible ? std::max(1, m_iAdvance - 1) : 0;
                TSI32 const iHeight  = bVisible ? std::max(1, m_iAscent - m_iLeading) : 0;
                return tagRECT{iLeft, iTop, iLeft + iWidth, iTop + iHeight};
            }

            // The sheet of a glyph, made with all its glyphs the first time.
            CTexture * SheetOf(TSU32 a_u32Glyph)
            {
                // Glyphs fill the sheets in index order. A cell of 64 with advance 32 gets 21
                // glyphs on a sheet, so glyph 34 is slot 13 of sheet 1.
                TSU32 const u32Sheet = a_u32Glyph / m_u32PerSheet;
                if (u32Sheet < m_arrSheets.size() && m_arrSheets[u32Sheet])
                    return m_arrSheets[u32Sheet];
                IDirect3DTexture9 * pTexture = nullptr;
                // Sheets live in the managed pool, which survives a device reset, so OnLostDevice
                // has no need to release them. A failed creation stores nothing, and the next
                // request for the glyph tries again.
                if (!GetOwner() ||
                    FAILED(GetOwner()->CreateTexture(m_u32SheetSide, m_u32SheetSide, 1, 0, D3DFMT_A8R8G8B8,
                                                     D3DPOOL_MANAGED, &pTexture, nullptr)))
                    return nullptr;
                CTexture * pSheet = static_cast<CTexture *>(pTexture);
                CSurface * pLevel = pSheet->Level(0);
                // The second bound stops at the last glyph, as the final sheet is often partly
                // filled: with 21 glyphs on a sheet, sheet 9 holds 189 to 191.
                for (TSU32 g = u32Sheet * m_u32PerSheet; g < (u32Sheet + 1) * m_u32PerSheet && g < g_u32Glyphs; ++g)
                {
                    // An outline of the black box in white.
                    tagRECT const Box = BlackBox(g);
                    for (TSI32 y = Box.top; y < Box.bottom; ++y)
                        for (TSI32 x = Box.left; x < Box.right; ++x)
                            if (y == Box.top || y == Box.bottom - 1 || x == Box.left || x == Box.right - 1)
                                std::memset(pLevel->Bits() + static_cast<std::size_t>(y) * pLevel->Pitch() + 4 * x,
                                            0xFF, 4);
                }
                // Sheets may be asked for in any order. When sheet 3 comes first, entries 0 to 2
                // are filled with null and made later.
                if (m_arrSheets.size() <= u32Sheet)
                    m_arrSheets.resize(u32Sheet + 1, nullptr);
                m_arrSheets[u32Sheet] = pSheet;
                return pSheet;
            }

            TSI32 LineWidth(std::u16string const & a_strLine, TSU32 a_u32Format) const
            {
                TSI32 iWidth = 0;
                for (TSWChar c : a_strLine)
                    if (c == u'\t' && (a_u32Format & DT_EXPANDTABS))
                        iWidth = (iWidth / (8 * m_iAdvance) + 1) * 8 * m_iAdvance;
                    else
                        iWidth += m_iAdvance;
                return iWidth;
            }

            // The lines of the text: broken at line ends unless single-line,
            // and between words where they pass the rectangle's width.
            std::vector<std::u16string> Lines(std::u16string const & a_strText, tagRECT const * a_pRect,
                                              TSU32 a_u32Format) const
            {
                // Starts with one empty line, so the result has at least one line and back() below
                // is valid.
                std::vector<std::u16string> arrLines(1);
                for (TSWChar c : a_strText)
                {
                    if (c == u'\r')
                        continue;
                    // In single-line mode a line feed is dropped without a space in its place, so
                    // "a\nb" becomes "ab". Otherwise one at the end of the text opens a last,
                    // empty line, which counts towards the height.
                    if (c == u'\n' && !(a_u32Format & DT_SINGLELINE))
                        arrLines.emplace_back();
                    else if (c != u'\n')
                        arrLines.back().push_back(c);
                }
                if (!(a_u32Format & DT_WORDBREAK) || (a_u32Format & DT_SINGLELINE) || !a_pRect)
                    return arrLines;
                TSI32 const                 iWidth = a_pRect->right - a_pRect->left;
                std::vector<std::u16string> arrWrapped;
                for (std::u16string const & strLine : arrLines)
                {
                    std::u16string strCurrent;
                    std::size_t    Start = 0;
                    // The test includes the end of the line so that an empty line passes through
                    // once and stays in the result as a blank line. After the last word Start is
                    // one past the size and the loop ends.
                    while (Start <= strLine.size())
                    {
                        std::size_t End = strLine.find(u' ', Start);
                        if (End == std::u16string::npos)
                            End = strLine.size();
                        std::u16string const strWord      = strLine.substr(Start, End - Start);
                        std::u16string       strCandidate = strCurrent.empty() ? strWord : strCurrent + u' ' + strWord;
                        // A line is closed when the next word would pass the width. With an
                        // advance of 8 and a width of 60, "one two" takes 56 and fits, while
                        // adding "six" takes 88, so "six" starts a new line. A single word wider
                        // than the rectangle is not split, as an empty line takes any word.
                        if (!strCurrent.empty() && LineWidth(strCandidate, a_u32Format) > iWidth)
                        {
                            arrWrapped.push_back(strCurrent);
                            strCandidate = strWord;
                        }
                        strCurrent = strCandidate;
                        Start      = End + 1;
                    }
                    arrWrapped.push_back(strCurrent);
                }
                return arrWrapped;
            }

            TSI32 Draw(ID3DXSprite * a_pSprite, std::u16string const & a_strText, tagRECT * a_pRect, TSU32 a_u32Format,
                       TSU32 a_u32Colour)
            {
                CCall Call(ECall::Font_DrawText, a_u32Format, a_u32Colour);
                // Returns 0, the value for failure, without measuring or recording anything.
                if (Call.Injected() || a_strText.empty())
                    return 0;
                std::vector<std::u16string> const arrLines = Lines(a_strText, a_pRect, a_u32Format);
                TSI32                             iWidest  = 0;
                for (std::u16string const & strLine : arrLines)
                    iWidest = std::max(iWidest, LineWidth(strLine, a_u32Format));
                TSI32 const iHeight = static_cast<TSI32>(arrLines.size()) * m_iCell;
                // Measures without drawing or recording. The left and top stay, and the other two
                // edges are moved to fit: two lines of a cell of 16, the widest 56, at 10, 20 give
                // a right edge of 66 and a bottom of 52. With word breaks on, the width passed in
                // is the one the lines are wrapped to.
                if (a_u32Format & DT_CALCRECT)
                {
                    if (!a_pRect)
                        return 0;
                    a_pRect->right  = a_pRect->left + iWidest;
                    a_pRect->bottom = a_pRect->top + iHeight;
                    return iHeight;
                }
                SSpriteRecord Record;
                Record.m_bText     = true;
                // Stored as the ID3DXFont base. AddGlyphQuads casts back through the same base,
                // and the two casts must stay in step for the pointer to come out right.
                Record.m_pObject   = static_cast<ID3DXFont *>(this);
                Record.m_Rect      = a_pRect ? *a_pRect : tagRECT{0, 0, 0, 0};
                Record.m_u32Colour = a_u32Colour;
                Record.m_u32Format = a_u32Format;
                Record.m_strText   = a_strText;
                if (CSprite * pSprite = g_GetObject<CSprite>(a_pSprite))
                {
                    // With a sprite the text takes the sprite's transform of this moment and waits
                    // for its next Flush or End. Without one it is recorded in the font and
                    // rasterised at once.
                    Record.m_Transform = pSprite->m_Transform;
                    pSprite->Record(Record);
                }
                else
                {
                    m_arrDraws.push_back(Record);
                    if (GetOwner() && IsRasterising())
                    {
                        std::vector<SSpriteRecord> arrQuads;
                        AddGlyphQuads(Record, arrQuads);
                        RasterSprites(GetOwner()->State(), arrQuads.data(), arrQuads.size());
                    }
                }
                return iHeight;
            }

        public:
            // The glyphs of a text record: each visible character's black
            // box from its sheet, on lines a cell apart, placed in the
            // rectangle by the format's alignment.
            void GlyphQuads(SSpriteRecord const & a_Text, std::vector<SSpriteRecord> & a_arrOut)
            {
                std::vector<std::u16string> const arrLines =
                    Lines(a_Text.m_strText, &a_Text.m_Rect, a_Text.m_u32Format);
                tagRECT const & Rect    = a_Text.m_Rect;
                TSI32 const     iHeight = static_cast<TSI32>(arrLines.size()) * m_iCell;
                TSI32           iTop    = Rect.top;
                // The whole block of lines is placed first. In a rectangle from 0 to 100, one line
                // of 16 starts at 84 for the bottom and at 42 for the centre. Text taller than the
                // rectangle runs out past its top in both cases.
                if (a_Text.m_u32Format & DT_BOTTOM)
                    iTop = Rect.bottom - iHeight;
                else if (a_Text.m_u32Format & DT_VCENTER)
                    iTop = Rect.top + (Rect.bottom - Rect.top - iHeight) / 2;
                for (std::size_t l = 0; l < arrLines.size(); ++l)
                {
                    std::u16string const & strLine = arrLines[l];
                    TSI32 const            iWidth  = LineWidth(strLine, a_Text.m_u32Format);
                    TSI32                  iX      = Rect.left;
                    // Each line is aligned by its own width. In a rectangle 100 wide from 0, a
                    // line of 56 starts at 44 when right-aligned and at 22 when centred.
                    if (a_Text.m_u32Format & DT_RIGHT)
                        iX = Rect.right - iWidth;
                    else if (a_Text.m_u32Format & DT_CENTER)
                        iX = Rect.left + (Rect.right - Rect.left - iWidth) / 2;
                    TSI32 const iY   = iTop + static_cast<TSI32>(l) * m_iCell;
                    TSI32       iPen = 0;
                    for (TSWChar c : strLine)
                    {
                        // An expanded tab moves the pen and draws nothing. Without the flag it
                        // falls through and is drawn as the default glyph, one advance wide, which
                        // is also how LineWidth counts it.
                        if (c == u'\t' && (a_Text.m_u32Format & DT_EXPANDTABS))
                        {
                            iPen = (iPen / (8 * m_iAdvance) + 1) * 8 * m_iAdvance;
                            continue;
                        }
                        // Missing characters are asked for as glyph 0 and not as 0xFFFF, so the
                        // index is valid for BlackBox even though that call comes before the check
                        // of the sheet.
                        TSU32 const   u32Glyph = GlyphOf(c, false);
                        CTexture *    pSheet   = u32Glyph < g_u32Glyphs ? SheetOf(u32Glyph) : nullptr;
                        tagRECT const Box      = BlackBox(u32Glyph);
                        if (pSheet && Box.right > Box.left && Box.bottom > Box.top)
                        {
                            SSpriteRecord Quad;
                            Quad.m_pObject   = static_cast<IDirect3DTexture9 *>(pSheet);
                            Quad.m_Rect      = Box;
                            // The same offsets from the cell's corner that BlackBox uses: one for
                            // the border, and the leading as well from the top. With a leading of
                            // 2, the first glyph of a line at 0, 0 is placed at 1, 3.
                            Quad.m_Position  = {static_cast<TSF32>(iX + iPen + 1),
                                                static_cast<TSF32>(iY + 1 + m_iLeading), 0.0f};
                            Quad.m_u32Colour = a_Text.m_u32Colour;
                            Quad.m_Transform = a_Text.m_Transform;
                            a_arrOut.push_back(Quad);
                        }
                        // Moves on even when no quad was made, so a space or a glyph without a
                        // sheet leaves a gap and the rest of the line keeps its place.
                        iPen += m_iAdvance;
                    }
                }
            }

        private:
            // What the font reports, as completed by the constructor, and not the description it
            // was asked for.
            D3DXFONT_DESCW m_Desc;
            TSI32          m_iCell        = 16;
            TSI32          m_iLeading     = 2;
            TSI32          m_iAscent      = 13;
            TSI32          m_iAdvance     = 8;
            TSU32          m_u32SheetSide = 256;
            TSU32          m_u32Columns   = 1;
            TSU32          m_u32PerSheet  = 1;
        };

        void AddGlyphQuads(SSpriteRecord const & a_Text, std::vector<SSpriteRecord> & a_arrOut)
        {
            // Defined after CFont because it needs the complete class, and declared ahead of
            // CSprite, which calls it. A record without a font adds nothing.
            if (auto * pFont = static_cast<CFont *>(static_cast<ID3DXFont *>(a_Text.m_pObject)))
                pFont->GlyphQuads(a_Text, a_arrOut);
        }

        CDevice * StandInDevice(IDirect3DDevice9 * a_pDevice)
        {
            return g_GetObject<CDevice>(a_pDevice);
        }

        // Compares the handle with those of the live fonts and does not dereference it, so one
        // from a destroyed font, or from elsewhere, normally gives null instead of a bad access.
        CFont * FontOf(HDC a_hDC)
        {
            for (CFont * pFont : LiveFonts())
                if (pFont->GetDC() == a_hDC)
                    return pFont;
            return nullptr;
        }

        template <typename C>
        TSU32 GlyphIndices(HDC a_hDC, C const * a_pText, TSI32 a_iCount, TSU16 * a_pIndices, TSU32 a_u32Flags)
        {
            CCall Call(ECall::GetGlyphIndices, a_iCount < 0 ? 0 : static_cast<TSU32>(a_iCount), a_u32Flags);
            // Failure is reported twice: as E_FAIL to the call log and as GDI_ERROR to the caller.
            // A count of zero is no failure and returns 0 with no index written.
            if (Call.Injected() || !FontOf(a_hDC) || !a_pText || !a_pIndices || a_iCount < 0)
            {
                Call.Done(E_FAIL);
                return GDI_ERROR;
            }
            for (TSI32 i = 0; i < a_iCount; ++i)
            {
                // Narrow characters pass through an unsigned byte so that codes from 0x80 up do
                // not turn negative: byte 0xE9 gives glyph 0xE9 - 0xA0 + 96 = 169. The byte is
                // taken as Latin-1, with no code page involved.
                TSU32 const u32Code = sizeof(C) == 1 ? static_cast<TSU8>(a_pText[i]) : static_cast<TSU32>(a_pText[i]);
                a_pIndices[i] = static_cast<TSU16>(GlyphOf(u32Code, (a_u32Flags & GGI_MARK_NONEXISTING_GLYPHS) != 0));
            }
            return static_cast<TSU32>(a_iCount);
        }
    } // namespace

    // Counts the calls that succeeded; injected failures are left out, because OnLostDevice
    // returns before counting them. An object that is neither font nor sprite gives 0.
    TSU32 GetLostDeviceCalls(IUnknown * a_pObject)
    {
        if (CFont * pFont = g_GetObject<CFont>(a_pObject))
            return pFont->m_u32Lost;
        if (CSprite * pSprite = g_GetObject<CSprite>(a_pObject))
            return pSprite->m_u32Lost;
        return 0;
    }

    TSU32 GetResetDeviceCalls(IUnknown * a_pObject)
    {
        if (CFont * pFont = g_GetObject<CFont>(a_pObject))
            return pFont->m_u32Reset;
        if (CSprite * pSprite = g_GetObject<CSprite>(a_pObject))
            return pSprite->m_u32Reset;
        return 0;
    }

    // The records since the last Begin, drawn or not, with each text call counted as one record.
    TSU32 GetSpriteRecordCount(IUnknown * a_pSprite)
    {
        CSprite * pSprite = g_GetObject<CSprite>(a_pSprite);
        return pSprite ? static_cast<TSU32>(pSprite->m_arrRecords.size()) : 0;
    }

    // Returns a copy, which stays valid after the sprite's next Begin clears the list. An index
    // out of range gives a default record.
    SSpriteRecord GetSpriteRecord(IUnknown * a_pSprite, TSU32 a_u32Index)
    {
        CSprite * pSprite = g_GetObject<CSprite>(a_pSprite);
        return pSprite && a_u32Index < pSprite->m_arrRecords.size() ? pSprite->m_arrRecords[a_u32Index]
                                                                    : SSpriteRecord();
    }

    TSU32 GetSpriteBatchCount(IUnknown * a_pSprite)
    {
        CSprite * pSprite = g_GetObject<CSprite>(a_pSprite);
        return pSprite ? pSprite->m_u32Batches : 0;
    }

    // Leaves out text drawn through a sprite, which is found among that sprite's records.
    TSU32 GetFontDrawCount(IUnknown * a_pFont)
    {
        CFont * pFont = g_GetObject<CFont>(a_pFont);
        return pFont ? static_cast<TSU32>(pFont->m_arrDraws.size()) : 0;
    }

    SSpriteRecord GetFontDraw(IUnknown * a_pFont, TSU32 a_u32Index)
    {
        CFont * pFont = g_GetObject<CFont>(a_pFont);
        return pFont && a_u32Index < pFont->m_arrDraws.size() ? pFont->m_arrDraws[a_u32Index] : SSpriteRecord();
    }

    TSU32 GetFontSheetCount(IUnknown * a_pFont)
    {
        CFont * pFont = g_GetObject<CFont>(a_pFont);
        // Null entries are sheets not made yet, so they are passed over; the size of the list
        // alone would count too many.
        return pFont ? static_cast<TSU32>(std::count_if(pFont->m_arrSheets.begin(), pFont->m_arrSheets.end(),
                                                        [](CTexture * a_pSheet) { return a_pSheet != nullptr; }))
                     : 0;
    }
} // namespace d3d9

using namespace d3d9;

extern "C" HRESULT D3DXCreateFontW(IDirect3DDevice9 * a_pDevice, TSI32 a_iHeight, TSU32 a_u32Width, TSU32 a_u32Weight,
                                   TSU32 a_u32MipLevels, TSI32 a_iItalic, TSU32 a_u32CharSet,
                                   TSU32 a_u32OutputPrecision, TSU32 a_u32Quality, TSU32 a_u32PitchAndFamily,
                                   TSWChar const * a_pFaceName, ID3DXFont ** a_ppFont)
{
    CCall Call(ECall::D3DXCreateFont, static_cast<TSU32>(a_iHeight), a_u32Weight, a_u32MipLevels, a_u32Quality);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    CDevice * pDevice = StandInDevice(a_pDevice);
    // These limits also bound the sheet layout: past them a cell could outgrow the largest sheet
    // and leave no room for a single glyph. On failure *a_ppFont is left as it was.
    if (!pDevice || !a_ppFont || a_iHeight < -256 || a_iHeight > 256 || a_u32Width > 256)
        return Call.Invalid();
    D3DXFONT_DESCW Desc;
    // Clears the face name too. The copy below writes at most 31 characters and no terminator, so
    // it relies on the zeros already there. A null or empty name stays empty, and the font's
    // constructor then puts in its own.
    std::memset(&Desc, 0, sizeof(Desc));
    Desc.Height          = a_iHeight;
    Desc.Width           = a_u32Width;
    Desc.Weight          = a_u32Weight;
    Desc.MipLevels       = a_u32MipLevels;
    Desc.Italic          = a_iItalic;
    Desc.CharSet         = static_cast<TSU8>(a_u32CharSet);
    Desc.OutputPrecision = static_cast<TSU8>(a_u32OutputPrecision);
    Desc.Quality         = static_cast<TSU8>(a_u32Quality);
    Desc.PitchAndFamily  = static_cast<TSU8>(a_u32PitchAndFamily);
    for (TSU32 i = 0; a_pFaceName && i < 31 && a_pFaceName[i]; ++i)
        Desc.FaceName[i] = a_pFaceName[i];
    *a_ppFont = new CFont(pDevice, Desc);
    return Call.Done(D3D_OK);
}

extern "C" HRESULT D3DXCreateFontA(IDirect3DDevice9 * a_pDevice, TSI32 a_iHeight, TSU32 a_u32Width, TSU32 a_u32Weight,
                                   TSU32 a_u32MipLevels, TSI32 a_iItalic, TSU32 a_u32CharSet,
                                   TSU32 a_u32OutputPrecision, TSU32 a_u32Quality, TSU32 a_u32PitchAndFamily,
                                   char const * a_pcFaceName, ID3DXFont ** a_ppFont)
{
    // Zeroed for the same reason: at most 31 characters are copied and the last element stays
    // zero. A null name becomes an empty one, which D3DXCreateFontW treats alike.
    TSWChar arrFace[32] = {};
    for (TSU32 i = 0; a_pcFaceName && i < 31 && a_pcFaceName[i]; ++i)
        arrFace[i] = static_cast<TSWChar>(static_cast<TSU8>(a_pcFaceName[i]));
    // The wide version does the checks, the injection and the logging, so a call through here is
    // logged once.
    return D3DXCreateFontW(a_pDevice, a_iHeight, a_u32Width, a_u32Weight, a_u32MipLevels, a_iItalic, a_u32CharSet,
                           a_u32OutputPrecision, a_u32Quality, a_u32PitchAndFamily, arrFace, a_ppFont);
}

extern "C" HRESULT D3DXCreateSprite(IDirect3DDevice9 * a_pDevice, ID3DXSprite ** a_ppSprite)
{
    CCall Call(ECall::D3DXCreateSprite);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    CDevice * pDevice = StandInDevice(a_pDevice);
    // A failed call leaves *a_ppSprite untouched. A new sprite counts among the device's default
    // pool objects from its constructor on, so it needs OnLostDevice before a reset even if it has
    // not been used.
    if (!pDevice || !a_ppSprite)
        return Call.Invalid();
    *a_ppSprite = new CSprite(pDevice);
    return Call.Done(D3D_OK);
}

extern "C" TSU32 GetGlyphIndicesW(HDC a_hDC, TSWChar const * a_pText, TSI32 a_iCount, TSU16 * a_pIndices,
                                  TSU32 a_u32Flags)
{
    return GlyphIndices(a_hDC, a_pText, a_iCount, a_pIndices, a_u32Flags);
}

extern "C" TSU32 GetGlyphIndicesA(HDC a_hDC, char const * a_pcText, TSI32 a_iCount, TSU16 * a_pIndices,
                                  TSU32 a_u32Flags)
{
    return GlyphIndices(a_hDC, a_pcText, a_iCount, a_pIndices, a_u32Flags);
}
