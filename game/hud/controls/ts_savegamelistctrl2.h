#ifndef TS_SAVEGAMELISTCTRL2_H_INCLUDED
#define TS_SAVEGAMELISTCTRL2_H_INCLUDED

// gCSavegameListCtrl2: the list of save games on the save and load pages.
// Its events go to the scripts the page binds (it is a script list); this
// class only fills it: one row per save game, newest first, with the name,
// location, play time, date and time from the HUD's file manager and the
// save's thumbnail as the row's image. The rows carry no item data: the
// scripts know a save by the text of its first column. It refills when its
// page is shown and when the file manager reports that the saves changed,
// and keeps one reference on each shown thumbnail in between.
//
// gCThumbnailImageList: the image list of those thumbnails, drawn by the
// engine's GUI device. It shares the images the file manager holds (it
// copies no pixels) and lays every one out as a 128 x 128 icon, whatever
// the stored size. Its owner controls its life: AddRef and Release change
// nothing.
//
// Main thread only.

#include "bedrock/container/array/ts_ptrarray.h"
#include "engine/components/gui/resources/ts_guiinterfaces2.h"
#include "engine/components/gui/resources/window/ts_scriptlistctrl.h"
#include "game_export.h"

class eCGfxImageData;

class GAME_EXPORT gCThumbnailImageList : public virtual eIGuiImageList2
{
public:
    // The size every thumbnail is laid out with.
    static constexpr TSI32 ms_iIconSize = 128;
    // The sprite flags of a thumbnail's quad.
    static constexpr TSU32 ms_u32DrawFlags = 0x1B;

    gCThumbnailImageList()                                         = default;
    gCThumbnailImageList(gCThumbnailImageList const &)             = delete;
    gCThumbnailImageList & operator=(gCThumbnailImageList const &) = delete;
    // Releases every image held.
    virtual ~gCThumbnailImageList();

public:
    // IRKUnknown
    TSU32 AddRef() override { return 1; }
    TSU32 Release() override { return 1; }
    // Offers no interface: null out and 0.
    TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override;

    // IRKGuiImageList2
    TSI32 GetImageCount() override { return m_iCount; }
    bool  GetImageInfo(TSI32 a_iIndex, tagUI_IMAGEINFO * a_pOut) override;
    // (0, 0, 128, 128) for any index, true.
    bool    GetImageRect(TSI32 a_iIndex, tagRECT & a_Out) override;
    TSI32   GetOverlayImage(TSI32 a_iOverlay) override;
    void    SetOverlayImage(TSI32 a_iImage, TSI32 a_iOverlay) override;
    bCPoint GetIconSize() override;
    bool    SetIconSize(bCPoint const & a_Size) override;

    // eIGuiImageList2: the slot's image as one quad over the target, tinted
    // with the colour (the flags given are not used); rotated about the
    // screen's Z axis when the angle is not 0. The sprite is left without a
    // transform. False for no sprite, an index outside the slots or an
    // empty slot.
    bool Draw(eCSprite * a_pSprite, TSI32 a_iIndex, tagRECT const & a_Target, TSU32 a_u32Colour, TSU32 a_u32Flags,
              TSF32 a_fAngle) override;

    // Slots from the new count on are released and emptied; new slots are
    // empty; slots below both counts keep their images.
    void Resize(TSI32 a_iCount);
    // Holds a reference on the image (when any) in place of the slot's;
    // nothing for an index outside the slots.
    void             SetImage(TSI32 a_iIndex, eCGfxImageData * a_pImage);
    eCGfxImageData * GetImage(TSI32 a_iIndex) const;

private:
    bTPtrArray<eCGfxImageData *> m_arrImages;
    TSI32                        m_iCount = 0;
};

class GAME_EXPORT gCSavegameListCtrl2 : public eCScriptListCtrl
{
    TS_DECLARE_PROPERTYOBJECT(gCSavegameListCtrl2, eCScriptListCtrl)

public:
    gCSavegameListCtrl2();
    gCSavegameListCtrl2(gCSavegameListCtrl2 const &)             = delete;
    gCSavegameListCtrl2 & operator=(gCSavegameListCtrl2 const &) = delete;
    ~gCSavegameListCtrl2() override;

public:
    // The base's elements, the five columns "Name", "Location", "Playtime",
    // "Date" and "Time" (300 pixels each), and the thumbnails as the small
    // and then the normal image list.
    void InitElements() override;
    // The saves changed (0x8029) or the page was shown (0x8039): the rows
    // anew, and the message is not passed on (false). Others go to the
    // script list.
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    // Every row anew from the file manager's cached save list.
    void OnPopulate() override;

    gCThumbnailImageList & AccessThumbnails() { return *m_pThumbnails; }

private:
    gCThumbnailImageList * m_pThumbnails;
};

#endif
