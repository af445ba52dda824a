/*
 * Shows the localised text of a stored key and rewrites it whenever a dialog starts or a page is
 * shown. A set-key message can swap the key at run time, which refreshes the text at once.
 */
#include "game/hud/controls/ts_locidlabel.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/hud/ts_hudvocabulary.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCLocIDLabel, eCGuiStatic2)
{
    TS_PROPERTY_MEMBER(gCLocIDLabel, m_LocString, "LocString", "UserConfig", "", bEPropertyType_Default, 0);
}

gCLocIDLabel::gCLocIDLabel() = default;

gCLocIDLabel::~gCLocIDLabel() = default;

bEResult gCLocIDLabel::PostInitializeProperties()
{
    m_LocString.SetID(bCString(""));
    return eCGuiWindow2::PostInitializeProperties();
}

TSBool gCLocIDLabel::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    switch (a_iID)
    {
    case gEHudMessage_DialogStart:
    case gEHudMessage_PageShown:
        SetText(m_LocString.GetPlainText());
        return TSFalse;
    case ms_iMessageSetKey:
    {
        // The second parameter selects the label by window ID; another ID or a null key address
        // changes nothing.
        if (a_iParamB != static_cast<std::intptr_t>(GetID()) || !a_iParamA)
            return TSFalse;
        // Tested on a temporary, so an unknown key leaves the old key and text standing.
        eCLocString const Candidate(*reinterpret_cast<bCString const *>(a_iParamA));
        if (!Candidate.ExistsID())
            return TSFalse;
        m_LocString.SetID(Candidate.GetID());
        SetText(m_LocString.GetPlainText());
        return TSTrue;
    }
    default:
        return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    }
}
