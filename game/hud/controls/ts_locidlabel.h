#ifndef TS_LOCIDLABEL_H_INCLUDED
#define TS_LOCIDLABEL_H_INCLUDED

// gCLocIDLabel: a static whose text is the localised string of its key,
// written at each showing of its page (0x8039) and each opening of its
// dialog (0x8003). Game message 0x801B (first: the address of a bCString
// key, second: a window ID) re-keys the label with that ID when the key is
// in the localisation table.

#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/core/ts_locstring.h"
#include "game_export.h"

class GAME_EXPORT gCLocIDLabel : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(gCLocIDLabel, eCGuiStatic2)

public:
    static constexpr TSI32 ms_iMessageSetKey = 0x801B;

    gCLocIDLabel();
    ~gCLocIDLabel() override;

public:
    bEResult PostInitializeProperties() override;
    TSBool   OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;

    eCLocString const & GetLocString() const { return m_LocString; }
    void                SetLocString(eCLocString const & a_LocString) { m_LocString = a_LocString; }

private:
    eCLocString m_LocString;
};

#endif
