#ifndef TS_INVAMOUNTPICBOX_H_INCLUDED
#define TS_INVAMOUNTPICBOX_H_INCLUDED

// gCInvAmountPicbox: a sum of money as the picture box's text, read afresh
// at every paint: the character's gold, what the trader pays for the
// character's selection, or what the character pays for the selection in
// the trader's goods. With "HideEmpty" a box whose sum is "0" (or whose
// character has no inventory) is not painted.

#include "engine/components/gui/resources/window/ts_guipicturebox2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game_export.h"

enum gEAmountType : TSI32
{
    gEAmountType_Gold     = 0,
    gEAmountType_Sale     = 1,
    gEAmountType_Purchase = 2
};
TS_DECLARE_PROPERTY_ENUM(gEAmountType)

class gCInventory_PS;

class GAME_EXPORT gCInvAmountPicbox : public eCGuiPictureBox2
{
    TS_DECLARE_PROPERTYOBJECT(gCInvAmountPicbox, eCGuiPictureBox2)

public:
    gCInvAmountPicbox();
    ~gCInvAmountPicbox() override;

public:
    bEResult            PostInitializeProperties() override;
    void                OnPopulate() override;
    IRKGuiDataObject2 * CreateToolTipData() override { return nullptr; }
    LRESULT             MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    // True only with "HideEmpty": without the character or its inventory,
    // or while the text is "0".
    bool IsHidden() const;
    // The whole part, or one decimal when the fraction is at least a
    // tenth; above 999 one blank before the last three integer digits.
    static bCUnicodeString FormatAmount(TSF32 a_fAmount);

    eCEntityStringProxy const & GetCharacter() const { return m_Character; }
    void                        SetCharacter(bCString const & a_strName) { m_Character.SetEntity(a_strName); }
    TSBool                      GetHideEmpty() const { return m_bHideEmpty; }
    void                        SetHideEmpty(TSBool a_bHide) { m_bHideEmpty = a_bHide; }
    bTPropertyContainer<gEAmountType> const & GetType() const { return m_enuType; }
    void                                      SetType(gEAmountType a_enuType) { m_enuType = a_enuType; }

private:
    gCInventory_PS * FindInventory() const;

private:
    eCEntityStringProxy               m_Character;
    TSBool                            m_bHideEmpty = TSFalse;
    bTPropertyContainer<gEAmountType> m_enuType;
};

#endif
