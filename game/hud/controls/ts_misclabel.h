#ifndef TS_MISCLABEL_H_INCLUDED
#define TS_MISCLABEL_H_INCLUDED

// gCMiscLabel: a status text of the player as a static's text. The one text
// offered is the player's guild, read from the story's game variables each
// time the label's page is shown; another "InfoType" keeps the document's
// text.

#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/hud/controls/ts_miscprogressbar.h"
#include "game_export.h"

class gCInfoSystem;

class GAME_EXPORT gCMiscLabel : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(gCMiscLabel, eCGuiStatic2)

public:
    gCMiscLabel();
    ~gCMiscLabel() override;

public:
    bEResult PostInitializeProperties() override;
    TSBool   OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;

    // The localised name of the player's guild; empty without the info
    // module or its system.
    static bCUnicodeString GetGuildText();
    // The guild code the story's variables give ("NONE" without one or
    // without a system); the last existing variable in the guilds' order
    // decides.
    static bCString GetGuildCode(gCInfoSystem const * a_pSystem);

    eCEntityStringProxy const & GetCharacter() const { return m_Character; }
    void                        SetCharacter(bCString const & a_strName) { m_Character.SetEntity(a_strName); }
    bTPropertyContainer<gEMiscInfo> const & GetInfoType() const { return m_enuInfoType; }
    void                                    SetInfoType(gEMiscInfo a_enuType) { m_enuInfoType = a_enuType; }

protected:
    TSBool PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record) override;

private:
    eCEntityStringProxy             m_Character;
    bTPropertyContainer<gEMiscInfo> m_enuInfoType;
};

#endif
