#ifndef TS_DIALOGINFO_H_INCLUDED
#define TS_DIALOGINFO_H_INCLUDED

// gCDialogInfo: one part of what a dialogue line offers, shown in the HUD
// pop-up while the mouse rests on a choice: the header (icon, name and
// level line), the description, the next level's text, the learning-point
// cost or the gold cost ("View"). An info payload fills it: the control
// copies the info's dialogue description and, with AutoSize, sizes itself
// to that part and hides when the part is empty, so that a pop-up of
// several of them shrinks to what the info has. The payload itself is
// never kept; every tooltip payload first empties the description, and any
// other payload leaves it empty at the old size. The message is never
// consumed: every sibling sees it.

#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/infos/ts_dialogdescription.h"
#include "game_export.h"

class IRKGuiDevice2;

class GAME_EXPORT gCDialogInfo : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(gCDialogInfo, eCGuiStatic2)

public:
    // The "View" numbers.
    static constexpr TSI32 ms_iViewHeader      = 0;
    static constexpr TSI32 ms_iViewDescription = 1;
    static constexpr TSI32 ms_iViewNextLevel   = 2;
    static constexpr TSI32 ms_iViewLearnpoints = 3;
    static constexpr TSI32 ms_iViewGoldCosts   = 4;

    gCDialogInfo();
    gCDialogInfo(gCDialogInfo const &)             = delete;
    gCDialogInfo & operator=(gCDialogInfo const &) = delete;
    ~gCDialogInfo() override;

public:
    // The header view, then the window's own.
    bEResult PostInitializeProperties() override;
    // The tooltip payload (0x8016); every other message the window's way.
    TSBool  OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    bTPropertyContainer<gEInfoView> const & GetView() const { return m_enuView; }
    void                                    SetView(gEInfoView a_enuView);
    SDialogDescription const &              GetDescription() const { return m_Description; }

protected:
    TSBool PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record) override;
    // The device that measures and draws; the GUI module's.
    virtual IRKGuiDevice2 * GetInfoDevice() const;

private:
    void ClearDescription();
    void SizeToDescription();
    void PaintDescription();

    bTPropertyContainer<gEInfoView> m_enuView;
    SDialogDescription              m_Description;
};

#endif
