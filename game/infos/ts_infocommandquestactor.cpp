/*
 * Checks, formats and parses the quest name and quest actor that two info commands carry. The
 * functions keep no state of their own but share two placeholder words, so the text written for an
 * empty command reads back as one that the check still rejects. Parsing stores its results word by
 * word, so text that ends early leaves the defaults in place for the rest.
 */
#include "game/infos/ts_infocommandquestactor.h"

#include <initializer_list>

#include "game/quests/ts_quest.h"
#include "game/quests/ts_questactor.h"

namespace
{
    // Neither placeholder may contain a blank, because the parser splits at blanks and the later
    // words would move.
    char const * const g_pcQuestActorCommandNoQuest = "QUESTNAME";
    char const * const g_pcQuestActorCommandNoActor = "ACTORNAME";
} // namespace

bool g_QuestActorCommandIsValid(bCString & a_strMessages, bCString const & a_strQuest, gCQuestActor const & a_Actor)
{
    bool bValid = true;
    // The checks do not return early, so one call can collect several messages.
    if (a_strQuest.IsEmpty() || a_strQuest == g_pcQuestActorCommandNoQuest)
    {
        a_strMessages += "no quest name given.\n";
        bValid = false;
    }
    bCString const & strActor = a_Actor.GetActor().GetEntityName();
    if (strActor.IsEmpty() || strActor == g_pcQuestActorCommandNoActor)
    {
        a_strMessages += "no actor name given.\n";
        bValid = false;
    }
    if (a_Actor.GetActorType() == gEQuestActor_None)
    {
        a_strMessages += "actor type is invalid.";
        bValid = false;
    }
    return bValid;
}

bCString g_QuestActorCommandToString(bCString const & a_strQuest, gCQuestActor const & a_Actor)
{
    bCString const & strActor = a_Actor.GetActor().GetEntityName();
    TSI32 const      iType    = a_Actor.GetActorType().GetValue();
    // An empty field must still fill its place: no quest, actor Wolf and type Target give
    // "QUESTNAME Wolf Target".
    bCString         strText(a_strQuest.IsEmpty() ? bCString(g_pcQuestActorCommandNoQuest) : a_strQuest);
    strText += " ";
    strText += strActor.IsEmpty() ? bCString(g_pcQuestActorCommandNoActor) : strActor;
    strText += " ";
    // The type is compared first so that the name table is indexed only with these two values.
    strText += (iType == gEQuestActor_Client || iType == gEQuestActor_Target) ? g_strQuestActor[iType] : "invalid";
    return strText;
}

void g_QuestActorCommandFromString(bCString const & a_strText, bCString & a_strQuest, gCQuestActor & a_Actor)
{
    a_strQuest.Clear();
    a_Actor.AccessActor().SetEntity(bCString());
    // Set before parsing because the early returns and an unrecognised third word rely on it.
    a_Actor.SetActorType(bTPropertyContainer<gEQuestActor>(gEQuestActor_Client));
    bCString const strBlank(" ");
    bCString       strWord;
    // The first word always exists, possibly empty.
    a_strText.GetWord(0, strBlank, strWord, TSTrue, TSTrue);
    a_strQuest = strWord;
    // A negative result means the word is missing: "Q1" alone gives quest Q1, an empty actor name
    // and Client.
    if (a_strText.GetWord(1, strBlank, strWord, TSTrue, TSTrue) < 0)
        return;
    a_Actor.SetActor(eCEntityStringProxy(strWord));
    if (a_strText.GetWord(2, strBlank, strWord, TSTrue, TSTrue) < 0)
        return;
    for (TSI32 iType : {gEQuestActor_Client, gEQuestActor_Target})
        if (strWord == g_strQuestActor[iType])
            a_Actor.SetActorType(bTPropertyContainer<gEQuestActor>(static_cast<gEQuestActor>(iType)));
}
