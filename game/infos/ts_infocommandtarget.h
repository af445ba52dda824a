#ifndef TS_INFOCOMMANDTARGET_H_INCLUDED
#define TS_INFOCOMMANDTARGET_H_INCLUDED

// What the commands that act on one target entity named by "Entity1"
// share (the permission commands and the guard status): the lazily filled
// target and the keyword check of validation. Inside the game library only.

class bCString;
class eCEntity;
class eCEntityProxy;
class gCInfo;
class gCInfoLocString;
class gCRuntimeInfo;

// Fills the empty target from the keyword when there is one (a keyword
// naming nothing leaves it empty, so the next call looks again) and gives
// it back.
eCEntityProxy & g_InfoCommandResolveTarget(eCEntityProxy & a_Target, bCString const & a_strKeyword,
                                           gCRuntimeInfo & a_RuntimeInfo);

// The listener named by the keyword; with no keyword the other dialogue
// partner: "npc" when the speaker is the player, else "player". An entity
// already held is kept.
eCEntityProxy & g_InfoCommandResolveListener(eCEntityProxy & a_Listener, bCString const & a_strKeyword,
                                             eCEntity * a_pSpeaker, gCRuntimeInfo & a_RuntimeInfo);

// When both are given and one of them is the player, the dialogue camera
// takes the two as its roles.
void g_InfoCommandSetDialogRoles(eCEntity * a_pSpeaker, eCEntity * a_pListener);

// True when the info accepts the speaker keyword; otherwise appends
// "Speaker (<keyword>) doesn't exist for command '<command>'" and a line
// end.
bool g_InfoCommandCheckSpeaker(bCString & a_strMessages, gCInfo const & a_Info, bCString const & a_strKeyword,
                               char const * a_pcCommand);

// True when the info accepts the keyword; otherwise appends
// "Entity 1 (<keyword>) doesn't exist for command '<command>'" and a line
// end.
bool g_InfoCommandCheckEntity1(bCString & a_strMessages, gCInfo const & a_Info, bCString const & a_strKeyword,
                               char const * a_pcCommand);
// The same for the second entity: "Entity 2 (<keyword>) ...".
bool g_InfoCommandCheckEntity2(bCString & a_strMessages, gCInfo const & a_Info, bCString const & a_strKeyword,
                               char const * a_pcCommand);

// The one-line form of a spoken line: the speaker, a blank, the line in
// double quotes, a blank and the stage direction in double quotes.
bCString g_InfoCommandSpokenLineToString(bCString const & a_strSpeaker, gCInfoLocString const & a_Text);
// Reads the line and the stage direction of that form into the text: the
// text is cut at every double quote, each piece trimmed; piece 1 is the
// line and piece 3 the stage direction (quotes stripped from their ends).
// A missing piece changes nothing; the speaker word is the caller's.
void g_InfoCommandReadSpokenLine(bCString const & a_strText, gCInfoLocString & a_Text);

// The entity's component of the class (found by its type, checked through
// the class registry); null without an entity or such a component. The
// caller includes the entity's and the component's headers.
template <typename TComponent, typename TEntity> TComponent * g_InfoCommandComponentOf(TEntity * a_pEntity)
{
    auto * pSet = a_pEntity ? a_pEntity->GetPropertySet(TComponent::ms_enuPropertySetType) : nullptr;
    if (!pSet || !pSet->IsKindOf(&TComponent::GetThisType()))
        return nullptr;
    return static_cast<TComponent *>(pSet);
}

#endif
