#ifndef TS_DIALOGLISTCTRL2_H_INCLUDED
#define TS_DIALOGLISTCTRL2_H_INCLUDED

// gCDialogListCtrl2: the choices of a conversation, a one-column report
// list without a header. Each time its page is shown it is filled anew from
// the dialogue runtime: one row per info on offer that is a choice (an Info
// or a Parent info), its text the info's dialogue line with its costs, its
// item data the info (not owned). Activating a row executes that info. The
// row under the mouse is offered as an info payload to the HUD pop-up,
// which the list places centred 4 pixels above itself. Without a dialogue
// runtime, or while no dialogue runs, the list is empty.

#include "engine/components/gui/resources/window/ts_guilistctrl2.h"
#include "game_export.h"

class gCInfoSystem;

class GAME_EXPORT gCDialogListCtrl2 : public eCGuiListCtrl2
{
    TS_DECLARE_PROPERTYOBJECT(gCDialogListCtrl2, eCGuiListCtrl2)

public:
    gCDialogListCtrl2();
    gCDialogListCtrl2(gCDialogListCtrl2 const &)             = delete;
    gCDialogListCtrl2 & operator=(gCDialogListCtrl2 const &) = delete;
    ~gCDialogListCtrl2() override;

public:
    // The base's elements; column 0 as wide as the list, no rows, the
    // report style without a header.
    void InitElements() override;
    // The page-shown message fills the list; no message is consumed.
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    void   OnPopulate() override;
    // An activated row executes its info; the base then answers.
    TSBool OnWndNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult) override;
    // Centred over the list, 4 pixels above it; the tip does not follow
    // the mouse.
    void OnTrackToolTip(eCGuiToolTipCtrl2 * a_pToolTip, TSBool & a_bShow) override;
    // The hot row's info as a payload with one reference; null without one.
    IRKGuiDataObject2 * CreateToolTipData() override;
};

#endif
