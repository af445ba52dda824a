#ifndef TS_ACTIONKEYLISTCTRL2_H_INCLUDED
#define TS_ACTIONKEYLISTCTRL2_H_INCLUDED

// gCActionKeyListCtrl2: the key page's list of player actions, one row per
// action with its name, its primary and its secondary key, and a lock image
// in front of an action that may not be rebound. Activating a key cell of
// a rebindable action opens the key-capture dialog "MOD_ACTIONKEY"; the
// captured key is bound in the action admin, the rows rebuilt and the
// configuration saved. The rows are rebuilt from the input admin whenever
// the page is shown and after the keys were reset, and removed when it is
// hidden.

#include "bedrock/container/map/ts_valmap.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/resources/window/ts_guilistctrl2.h"
#include "game/movement/ts_movementtypes.h"
#include "game_export.h"

class GAME_EXPORT gCActionKeyListCtrl2 : public eCGuiListCtrl2
{
    TS_DECLARE_PROPERTYOBJECT(gCActionKeyListCtrl2, eCGuiListCtrl2)

public:
    // The actions listed: 1 to 35 of the action table.
    static constexpr TSI32 ms_iActionRows = 35;

    gCActionKeyListCtrl2();
    ~gCActionKeyListCtrl2() override;

public:
    // The lock bitmaps "img_keylocked" and "img_keyunlocked", then the
    // list's defaults; a document read afterwards may name others.
    bEResult PostInitializeProperties() override;
    // The base's elements, then three columns of a third of the width each;
    // report view without header.
    void InitElements() override;
    // Rebinds on the activation of a key cell, then the base.
    TSBool OnWndNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult) override;
    // 0x8039 (shown) fills the image lists and rows, 0x803A (hidden)
    // removes them, 0x8048 (keys reset) rebuilds the rows. Always false,
    // and nothing goes to the base.
    TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    void   OnPopulate() override;

    // The key table from the input admin: for every action the lowest
    // code bound with use index 0 and with use index 1.
    void UpdateKeyMap();
    // Runs the key-capture dialog for the action; true with the captured
    // code in a_u32Key when the dialog ended with a result of 1 or more.
    TSBool QueryActionKey(TSI32 a_iAction, TSU32 & a_u32Key, TSBool a_bPrimary);

    // The keys of the action in the table, primary first (none when it has
    // no entry).
    gSActionKeyPair GetKeyPair(TSI32 a_iAction) const;

    eCGuiBitmapProxy2 const & GetImgKeyLocked() const { return m_ImgKeyLocked; }
    eCGuiBitmapProxy2 &       AccessImgKeyLocked() { return m_ImgKeyLocked; }
    eCGuiBitmapProxy2 const & GetImgKeyUnlocked() const { return m_ImgKeyUnlocked; }
    eCGuiBitmapProxy2 &       AccessImgKeyUnlocked() { return m_ImgKeyUnlocked; }

private:
    // The two lock bitmaps as entries 0 and 1 of each image list there is.
    void FillLockImages();

    eCGuiBitmapProxy2                m_ImgKeyLocked;
    eCGuiBitmapProxy2                m_ImgKeyUnlocked;
    bTValMap<TSU32, gSActionKeyPair> m_mapKeys;
};

#endif
