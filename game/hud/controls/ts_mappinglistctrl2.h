#ifndef TS_MAPPINGLISTCTRL2_H_INCLUDED
#define TS_MAPPINGLISTCTRL2_H_INCLUDED

// gCMappingListCtrl2: a list with the three fixed columns "Action",
// "Primary Key" and "Alt Key" that never holds a row.

#include "engine/components/gui/resources/window/ts_guilistctrl2.h"
#include "game_export.h"

class GAME_EXPORT gCMappingListCtrl2 : public eCGuiListCtrl2
{
    TS_DECLARE_PROPERTYOBJECT(gCMappingListCtrl2, eCGuiListCtrl2)

public:
    gCMappingListCtrl2();
    ~gCMappingListCtrl2() override;

public:
    // The base's elements, then "Action" (the width less two thirds),
    // "Primary Key" and "Alt Key" (a third each).
    void InitElements() override;
    // 0x8039 (shown) populates, which does nothing; every other message
    // goes to the window base.
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    void   OnPopulate() override;
};

#endif
