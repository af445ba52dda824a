/*
 * Paints the sample items' icons into one texture in memory, writes the image list that names its
 * cells, and makes, saves and releases the item templates that carry those names. A single table
 * ties an item's name to its image name and its drawing function, and the place in that table is
 * the icon's cell. The drawing and the list both walk the table with the same cell size and
 * columns, which keeps each name on its own picture. A template goes from creation, where its icon
 * is looked up by item name, through the caller's additions to saving, and is held until it is
 * released.
 */
#include "tools/sampleworld/ts_sample_itemicons.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/inventory/ts_item_ps.h"
#include "tools/sampleworld/ts_sample_talk.h"

// g_WriteSampleItemIconList names the same texture without the extension, so a new name has to be
// set in both places.
char const * const g_pcSampleItemIconsImage = "Sample_ItemIcons._ximg";
// Also the row stride of the pixel array: it must equal columns times cell side, 4 * 32 = 128, or
// the cells no longer line up with the image list.
TSU32 const        g_u32SampleItemIconsSide = 128;

namespace
{
    constexpr TSI32 g_iIconCell    = 32;
    constexpr TSI32 g_iIconColumns = 4;

    // One icon's cell of the texture; every shape is clipped to it and given
    // in the cell's own pixels (a pixel is inside when its centre is).
    class CIconPainter
    {
    public:
        // Turns the cell's number into its top left pixel: cell 6 is column 2, row 1, so left 64
        // and top 32. The painter keeps a reference to the pixels, so the array must already have
        // its full size and must outlive it.
        CIconPainter(std::vector<TSU32> & a_arrPixels, TSI32 a_iCell)
            : m_arrPixels(a_arrPixels), m_iLeft((a_iCell % g_iIconColumns) * g_iIconCell),
              m_iTop((a_iCell / g_iIconColumns) * g_iIconCell)
        {
        }

        // The right and bottom edges are left out, so rectangles that share an edge meet without a
        // gap or an overlap.
        void Rect(float a_fLeft, float a_fTop, float a_fRight, float a_fBottom, TSU32 a_u32Colour)
        {
            Fill(a_u32Colour,
                 [=](float x, float y) { return x >= a_fLeft && x < a_fRight && y >= a_fTop && y < a_fBottom; });
        }
        // An ellipse's inside.
        void Disc(float a_fX, float a_fY, float a_fRadiusX, float a_fRadiusY, TSU32 a_u32Colour)
        {
            Fill(a_u32Colour,
                 [=](float x, float y)
                 {
                     // Scales the offset by the radii so that the ellipse becomes the unit circle;
                     // neither radius may be zero.
                     float const dx = (x - a_fX) / a_fRadiusX;
                     float const dy = (y - a_fY) / a_fRadiusY;
                     return dx * dx + dy * dy <= 1.0f;
                 });
        }
        // Between two circles, only where x is at least a_fFromX.
        void Ring(float a_fX, float a_fY, float a_fInner, float a_fOuter, TSU32 a_u32Colour, float a_fFromX = -1.0f)
        {
            // The default a_fFromX cuts nothing off, since the leftmost pixel centre of a cell is
            // at 0.5.
            Fill(a_u32Colour,
                 [=](float x, float y)
                 {
                     float const fDistance = std::hypot(x - a_fX, y - a_fY);
                     return fDistance >= a_fInner && fDistance <= a_fOuter && x >= a_fFromX;
                 });
        }
        // A stroke of half the width round the segment.
        void Line(float a_fX0, float a_fY0, float a_fX1, float a_fY1, float a_fHalfWidth, TSU32 a_u32Colour)
        {
            Fill(a_u32Colour,
                 [=](float x, float y)
                 {
                     float const fDX = a_fX1 - a_fX0, fDY = a_fY1 - a_fY0;
                     // The nearest point of the segment, as a share of its length from the first
                     // end. Holding it to 0..1 gives the stroke round ends. The two ends must
                     // differ, because the squared length is the divisor.
                     float       t = ((x - a_fX0) * fDX + (y - a_fY0) * fDY) / (fDX * fDX + fDY * fDY);
                     t             = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
                     return std::hypot(x - (a_fX0 + t * fDX), y - (a_fY0 + t * fDY)) <= a_fHalfWidth;
                 });
        }
        void Triangle(float a_fX0, float a_fY0, float a_fX1, float a_fY1, float a_fX2, float a_fY2, TSU32 a_u32Colour)
        {
            Fill(a_u32Colour,
                 [=](float x, float y)
                 {
                     // Each value tells on which side of one edge the point lies. Inside, all
                     // three have the same sign, and which sign depends on the order of the
                     // corners, so both are accepted.
                     float const d0 = (a_fX1 - a_fX0) * (y - a_fY0) - (a_fY1 - a_fY0) * (x - a_fX0);
                     float const d1 = (a_fX2 - a_fX1) * (y - a_fY1) - (a_fY2 - a_fY1) * (x - a_fX1);
                     float const d2 = (a_fX0 - a_fX2) * (y - a_fY2) - (a_fY0 - a_fY2) * (x - a_fX2);
                     return (d0 >= 0.0f && d1 >= 0.0f && d2 >= 0.0f) || (d0 <= 0.0f && d1 <= 0.0f && d2 <= 0.0f);
                 });
        }

    private:
        // Later shapes simply replace the pixels of earlier ones, with no blending, so the order
        // of calls in a drawing function decides what lies on top.
        template <class INSIDE> void Fill(TSU32 a_u32Colour, INSIDE a_Inside)
        {
            // Only the cell's own pixels are visited, which is what keeps a shape that reaches too
            // far out of the neighbouring icons. In cell 5 the first pixel is index 32 * 128 + 32
            // = 4128.
            for (TSI32 y = 0; y < g_iIconCell; ++y)
                for (TSI32 x = 0; x < g_iIconCell; ++x)
                    if (a_Inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))
                        m_arrPixels[static_cast<size_t>(m_iTop + y) * g_u32SampleItemIconsSide +
                                    static_cast<size_t>(m_iLeft + x)] = a_u32Colour;
        }

        std::vector<TSU32> & m_arrPixels;
        TSI32                m_iLeft;
        TSI32                m_iTop;
    };

    void DrawCoin(CIconPainter & a_Icon)
    {
        // The larger disc goes first; the smaller one over it leaves a rim 2.5 pixels wide.
        a_Icon.Disc(16.0f, 16.0f, 12.0f, 12.0f, 0xFFB07C10u);
        a_Icon.Disc(16.0f, 16.0f, 9.5f, 9.5f, 0xFFF0C830u);
        a_Icon.Rect(14.0f, 10.0f, 18.0f, 22.0f, 0xFFB07C10u);
    }

    void DrawSword(CIconPainter & a_Icon)
    {
        a_Icon.Line(10.0f, 22.0f, 27.0f, 5.0f, 2.0f, 0xFFD8E0E8u);
        // The guard's middle is (10, 22), where the blade starts and the grip ends.
        a_Icon.Line(6.0f, 18.0f, 14.0f, 26.0f, 1.6f, 0xFF9A7430u);
        a_Icon.Line(4.0f, 28.0f, 10.0f, 22.0f, 1.8f, 0xFF5A3418u);
        a_Icon.Disc(4.0f, 28.0f, 2.5f, 2.5f, 0xFF9A7430u);
    }

    void DrawKey(CIconPainter & a_Icon)
    {
        a_Icon.Ring(10.0f, 16.0f, 3.5f, 7.5f, 0xFFC88A28u);
        a_Icon.Rect(16.0f, 14.0f, 29.0f, 18.0f, 0xFFC88A28u);
        a_Icon.Rect(21.0f, 18.0f, 24.0f, 24.0f, 0xFFC88A28u);
        a_Icon.Rect(26.0f, 18.0f, 29.0f, 22.0f, 0xFFC88A28u);
    }

    void DrawLetter(CIconPainter & a_Icon)
    {
        a_Icon.Rect(3.0f, 7.0f, 29.0f, 25.0f, 0xFFF2EAD2u);
        a_Icon.Line(3.5f, 7.5f, 16.0f, 17.0f, 0.9f, 0xFF8A7A60u);
        a_Icon.Line(28.5f, 7.5f, 16.0f, 17.0f, 0.9f, 0xFF8A7A60u);
        // Drawn last, to cover the point (16, 17) where both flap lines meet.
        a_Icon.Disc(16.0f, 17.5f, 3.5f, 3.5f, 0xFFC41E1Eu);
    }

    void DrawBone(CIconPainter & a_Icon)
    {
        a_Icon.Line(9.0f, 23.0f, 23.0f, 9.0f, 2.8f, 0xFFE6E0CCu);
        // Two knobs on either side of the shaft's lower end, at (6.5, 23) and (10, 26.5); the next
        // loop sets the other pair at (22, 10.5) and (25.5, 7).
        for (float const fX : {6.5f, 10.0f})
            a_Icon.Disc(fX, 16.5f + fX, 3.6f, 3.6f, 0xFFE6E0CCu);
        for (float const fX : {22.0f, 25.5f})
            a_Icon.Disc(fX, 32.5f - fX, 3.6f, 3.6f, 0xFFE6E0CCu);
    }

    void DrawLantern(CIconPainter & a_Icon)
    {
        a_Icon.Ring(16.0f, 6.0f, 2.5f, 4.5f, 0xFF34302Cu);
        a_Icon.Rect(9.0f, 8.0f, 23.0f, 11.0f, 0xFF34302Cu);
        a_Icon.Rect(11.0f, 11.0f, 21.0f, 25.0f, 0xFFFFE070u);
        // The posts overlap the glass by a pixel on each side and so must follow it; columns 12 to
        // 19 stay lit.
        a_Icon.Rect(10.0f, 11.0f, 12.0f, 25.0f, 0xFF34302Cu);
        a_Icon.Rect(20.0f, 11.0f, 22.0f, 25.0f, 0xFF34302Cu);
        a_Icon.Rect(8.0f, 25.0f, 24.0f, 28.0f, 0xFF34302Cu);
        a_Icon.Disc(16.0f, 18.5f, 2.5f, 4.0f, 0xFFFF7A10u);
    }

    void DrawBow(CIconPainter & a_Icon)
    {
        a_Icon.Line(8.0f, 3.0f, 8.0f, 29.0f, 0.7f, 0xFFE8E8E8u);
        // Starting at the string's x keeps only the right half of the ring. The string's ends lie
        // 13 above and below the centre, the middle of the band from 11.5 to 14.5.
        a_Icon.Ring(8.0f, 16.0f, 11.5f, 14.5f, 0xFF8A5424u, 8.0f);
    }

    void DrawArrow(CIconPainter & a_Icon)
    {
        a_Icon.Line(6.0f, 26.0f, 23.0f, 9.0f, 1.2f, 0xFFA8743Cu);
        a_Icon.Triangle(28.0f, 4.0f, 18.0f, 9.0f, 23.0f, 14.0f, 0xFF6E7884u);
        // The two feathers mirror each other across the shaft, so their corners run in opposite
        // directions; Triangle takes either.
        a_Icon.Triangle(3.0f, 29.0f, 3.0f, 21.0f, 9.0f, 25.0f, 0xFFC8302Cu);
        a_Icon.Triangle(3.0f, 29.0f, 11.0f, 29.0f, 7.0f, 23.0f, 0xFFC8302Cu);
    }

    void DrawCandle(CIconPainter & a_Icon)
    {
        a_Icon.Rect(12.0f, 12.0f, 20.0f, 27.0f, 0xFFF6F2E4u);
        a_Icon.Rect(8.0f, 27.0f, 24.0f, 30.0f, 0xFF7A5A36u);
        a_Icon.Rect(15.0f, 9.0f, 17.0f, 12.0f, 0xFF302820u);
        a_Icon.Disc(16.0f, 6.0f, 2.8f, 4.0f, 0xFFFF9A18u);
        a_Icon.Disc(16.0f, 7.0f, 1.2f, 2.0f, 0xFFFFF4A0u);
    }

    void DrawRing(CIconPainter & a_Icon)
    {
        a_Icon.Ring(16.0f, 19.0f, 6.5f, 10.0f, 0xFFC4CCD8u);
        // The stone reaches from y 4 to 12 and hides the top of the band, which begins at y 9.
        a_Icon.Disc(16.0f, 8.0f, 4.0f, 4.0f, 0xFF2A68E0u);
    }

    void DrawBook(CIconPainter & a_Icon)
    {
        a_Icon.Rect(7.0f, 4.0f, 26.0f, 28.0f, 0xFF80241Cu);
        a_Icon.Rect(7.0f, 4.0f, 10.0f, 28.0f, 0xFF521410u);
        a_Icon.Rect(10.0f, 25.0f, 25.0f, 27.0f, 0xFFF0E8D0u);
        a_Icon.Rect(13.0f, 9.0f, 22.0f, 13.0f, 0xFFD8B040u);
    }

    void DrawLockpick(CIconPainter & a_Icon)
    {
        a_Icon.Line(6.0f, 26.0f, 22.0f, 10.0f, 1.3f, 0xFFB8C0C8u);
        // Each stroke starts where the last one ended, and the round ends close the bends.
        a_Icon.Line(22.0f, 10.0f, 27.0f, 10.0f, 1.1f, 0xFFB8C0C8u);
        a_Icon.Line(27.0f, 10.0f, 27.0f, 6.0f, 1.1f, 0xFFB8C0C8u);
        a_Icon.Ring(6.0f, 26.0f, 2.0f, 4.5f, 0xFF6A5A48u);
    }

    void DrawAmulet(CIconPainter & a_Icon)
    {
        a_Icon.Ring(16.0f, 12.0f, 8.0f, 9.5f, 0xFFC8A040u);
        // Covers the lower part of the chain, which reaches down to y 21.5.
        a_Icon.Disc(16.0f, 22.0f, 6.5f, 6.5f, 0xFFC8A040u);
        a_Icon.Disc(16.0f, 22.0f, 4.0f, 4.0f, 0xFF30B070u);
    }

    struct SItemIcon
    {
        char const * m_pcItem;
        char const * m_pcImage;
        void (*m_pDraw)(CIconPainter &);
    };
    // The cells in this order, row by row.
    SItemIcon const g_arrItemIcons[] = {
        {"It_Gold", "icon_item_gold", DrawCoin},
        {"It_Sword", "icon_item_sword", DrawSword},
        {"It_Sample_ShedKey", "icon_item_shedkey", DrawKey},
        {"It_Sample_Letter", "icon_item_letter", DrawLetter},
        {"It_Bone", "icon_item_bone", DrawBone},
        {"It_Sample_Lantern", "icon_item_lantern", DrawLantern},
        {"It_Bow", "icon_item_bow", DrawBow},
        {"It_Arrow", "icon_item_arrow", DrawArrow},
        {"It_Sample_Candle", "icon_item_candle", DrawCandle},
        {"It_Sample_SilverRing", "icon_item_silverring", DrawRing},
        {"It_Sample_Book", "icon_item_book", DrawBook},
        {"It_Lockpick", "icon_item_lockpick", DrawLockpick},
        {"It_Sample_Amulet", "icon_item_amulet", DrawAmulet},
    };
    // A seventeenth icon would start at row 128, past the end of the pixel array.
    static_assert(std::size(g_arrItemIcons) <= 16, "the texture holds four rows of four icons");
} // namespace

// The match is exact, including case. A null or unlisted name, such as "It_Sample_BeastScroll",
// gives the empty string, never null, so the result can go straight into a string.
char const * g_SampleItemIcon(char const * a_pcItem)
{
    for (SItemIcon const & Icon : g_arrItemIcons)
        if (a_pcItem && !std::strcmp(Icon.m_pcItem, a_pcItem))
            return Icon.m_pcImage;
    return "";
}

std::vector<TSU32> g_DrawSampleItemIcons()
{
    // Zero is a fully clear pixel, so whatever no shape touches stays transparent.
    std::vector<TSU32> arrPixels(static_cast<size_t>(g_u32SampleItemIconsSide) * g_u32SampleItemIconsSide, 0u);
    for (size_t i = 0; i < std::size(g_arrItemIcons); ++i)
    {
        CIconPainter Icon(arrPixels, static_cast<TSI32>(i));
        g_arrItemIcons[i].m_pDraw(Icon);
    }
    return arrPixels;
}

// Expects at least one column, since the cell's place is found by dividing by it. An empty list of
// names still writes a document, with no images in it.
bool g_WriteSampleImageList(char const * a_pcList, char const * a_pcTexture, TSI32 a_iCell, TSI32 a_iColumns,
                            std::vector<char const *> const & a_arrImages)
{
    std::string const strCell = std::to_string(a_iCell);
    std::string strText = "<ImageList\n\tClassName=\"eCGuiImageList2\"\n\tImageSize=\"" + strCell + "; " + strCell +
                          "\"\n\tTextureName=\"" + a_pcTexture + "\"\n\t>\n\t<Images>\n";
    for (size_t i = 0; i < a_arrImages.size(); ++i)
    {
        // With cells of 32 and four columns, the name at index 5 gets left 32 and top 32, written
        // as "32; 32; 64; 64": left, top, right, bottom.
        TSI32 const iLeft = static_cast<TSI32>(i % static_cast<size_t>(a_iColumns)) * a_iCell;
        TSI32 const iTop  = static_cast<TSI32>(i / static_cast<size_t>(a_iColumns)) * a_iCell;
        strText += std::string("\t\t<Image\n\t\t\tClassName=\"eCGuiImage2\"\n\t\t\tImageName=\"") + a_arrImages[i] +
                   "\"\n\t\t\tRectOnTexture=\"" + std::to_string(iLeft) + "; " + std::to_string(iTop) + "; " +
                   std::to_string(iLeft + a_iCell) + "; " + std::to_string(iTop + a_iCell) +
                   "\"\n\t\t\t>\n\t\t</Image>\n";
    }
    strText += "\t</Images>\n</ImageList>\n";
    std::string const strPath = std::string("#K4:/Data/raw/panelkit/imagelists/") + a_pcList + ".ximl";
    return eCArchiveManager::GetInstance().SaveFile(bCString(strPath.c_str()), strText.data(),
                                                    static_cast<TSU32>(strText.size())) != TSFalse;
}

bool g_WriteSampleItemIconList()
{
    // Collected in table order, the order g_DrawSampleItemIcons paints in; sorting or skipping
    // here would put names on the wrong pictures.
    std::vector<char const *> arrImages;
    for (SItemIcon const & Icon : g_arrItemIcons)
        arrImages.push_back(Icon.m_pcImage);
    return g_WriteSampleImageList("Sample_ItemIcons", "Sample_ItemIcons", g_iIconCell, g_iIconColumns, arrImages);
}

// The caller owns the returned template and lets go of it with g_SampleReleaseItemTemplate.
eCTemplateEntity * g_SampleCreateItemTemplate(char const * a_pcName, gEItemCategory a_enuCategory, TSI32 a_iGoldValue,
                                              char const * a_pcEffectMaterial)
{
    eCTemplateEntity * pTemplate = g_SampleCreateTemplate(a_pcName);
    if (!pTemplate)
        return nullptr;
    auto * pItem = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
    pItem->SetCategory(a_enuCategory);
    pItem->SetUseType(gEItemUseType_None);
    pItem->SetGoldValue(a_iGoldValue);
    pItem->SetEffectMaterial(bCString(a_pcEffectMaterial));
    pItem->SetIconImage(eCGuiBitmapProxy2(bCString(g_SampleItemIcon(a_pcName))));
    bool const bAdded = pTemplate->AddPropertySet(pItem);
    // Has to come after the adding, as until then this is the reference that keeps the item alive;
    // it is given up whether or not the adding worked.
    pItem->ReleaseReference(); // the template holds its own reference
    if (bAdded)
        return pTemplate;
    // Without its item the template is of no use to the caller, so it is released here and null is
    // returned, as when none could be made.
    pTemplate->GetRoot()->ReleaseReference();
    return nullptr;
}

// Saving leaves the reference alone: the template can still be put into inventories afterwards and
// must still be released.
bool g_SampleSaveItemTemplate(eCTemplateEntity & a_Template, char const * a_pcName)
{
    return a_Template.Save(bCString("#K4:/Data/common/templates/") + a_pcName + eCTemplateEntity::GetFileExt()) ==
           bEResult_Ok;
}

// Takes the caller's pointer by reference and clears it, so a second call on the same pointer does
// nothing.
void g_SampleReleaseItemTemplate(eCTemplateEntity *& a_pTemplate)
{
    if (a_pTemplate)
        a_pTemplate->GetRoot()->ReleaseReference();
    a_pTemplate = nullptr;
}
