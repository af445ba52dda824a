#ifndef TS_ACHIEVEMENTLIST2_H_INCLUDED
#define TS_ACHIEVEMENTLIST2_H_INCLUDED

// The achievement page's list: one row per achievement (name, description,
// credits) with its picture, filled from the achievement admin when the page
// is shown and emptied, its image lists released, when it is hidden.
// Achievements gained while the page is open show the next time it opens.

#include "engine/components/gui/resources/window/ts_guilistctrl2.h"
#include "game_export.h"

class GAME_EXPORT gCAchievementList2 : public eCGuiListCtrl2
{
    TS_DECLARE_PROPERTYOBJECT(gCAchievementList2, eCGuiListCtrl2)

public:
    gCAchievementList2();
    ~gCAchievementList2() override;

public:
    // The base's elements, then the columns "Name", "Description" and
    // "Credits" (right-aligned).
    void   InitElements() override;
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    // The rows in the admin's display order: achieved, visible, secret.
    void OnPopulate() override;
    // A size change first fits the name column and the tiles to the client
    // width (not while a document is being laid out).
    TSBool OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;
};

#endif
