/*
 * Shared helpers for info commands, in three groups. The resolvers fill a proxy owned by the
 * calling command and return that same proxy, so a later call finds the entity already there. The
 * checks test a keyword against the info and append one message line on failure, leaving earlier
 * messages in place. The last group writes a spoken line as a single string and reads it back, so
 * the writer and the reader must agree on the order and number of the double quotes.
 */
#include "game/infos/ts_infocommandtarget.h"

#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommandtype.h"
#include "game/infos/ts_infolocstring.h"
#include "game/infos/ts_runtimeinfo.h"

eCEntityProxy & g_InfoCommandResolveTarget(eCEntityProxy & a_Target, bCString const & a_strKeyword,
                                           gCRuntimeInfo & a_RuntimeInfo)
{
    // An entity already held wins over the keyword, so a changed keyword takes effect once the
    // owner has cleared the proxy.
    if (!a_Target.GetEntity() && !a_strKeyword.IsEmpty())
        a_Target.SetEntity(a_RuntimeInfo.GetEntityByKeyword(a_strKeyword));
    return a_Target;
}

eCEntityProxy & g_InfoCommandResolveListener(eCEntityProxy & a_Listener, bCString const & a_strKeyword,
                                             eCEntity * a_pSpeaker, gCRuntimeInfo & a_RuntimeInfo)
{
    if (a_Listener.GetEntity())
        return a_Listener;
    // A given keyword is final: if it names nothing the listener stays empty, with no fallback to
    // the other partner.
    if (!a_strKeyword.IsEmpty())
    {
        a_Listener.SetEntity(a_RuntimeInfo.GetEntityByKeyword(a_strKeyword));
        return a_Listener;
    }
    // The null test keeps a missing speaker from matching a missing player. With no speaker, or
    // with one who isn't the player, the listener becomes the player; when the player speaks, it
    // becomes the NPC.
    bool const bPlayer = a_pSpeaker && a_pSpeaker == static_cast<eCEntity *>(gCInfo::GetPlayer());
    a_Listener.SetEntity(a_RuntimeInfo.GetEntityByKeyword(bCString(bPlayer ? g_pcInfoNPC : g_pcInfoPlayer)));
    return a_Listener;
}

bool g_InfoCommandCheckSpeaker(bCString & a_strMessages, gCInfo const & a_Info, bCString const & a_strKeyword,
                               char const * a_pcCommand)
{
    if (a_Info.IsValidEntityKeyword(a_strKeyword))
        return true;
    a_strMessages += bCString::GetFormattedString("Speaker (%s) doesn't exist for command '%s'\n",
                                                  a_strKeyword.GetText(), a_pcCommand);
    return false;
}

namespace
{
    // "Entity <n> (<keyword>) doesn't exist for command '<command>'".
    bool InfoCommandCheckEntityN(bCString & a_strMessages, gCInfo const & a_Info, bCString const & a_strKeyword,
                                 char const * a_pcCommand, int a_iEntity)
    {
        if (a_Info.IsValidEntityKeyword(a_strKeyword))
            return true;
        a_strMessages += bCString::GetFormattedString("Entity %d (%s) doesn't exist for command '%s'\n", a_iEntity,
                                                      a_strKeyword.GetText(), a_pcCommand);
        return false;
    }
} // namespace

bool g_InfoCommandCheckEntity1(bCString & a_strMessages, gCInfo const & a_Info, bCString const & a_strKeyword,
                               char const * a_pcCommand)
{
    return InfoCommandCheckEntityN(a_strMessages, a_Info, a_strKeyword, a_pcCommand, 1);
}

bool g_InfoCommandCheckEntity2(bCString & a_strMessages, gCInfo const & a_Info, bCString const & a_strKeyword,
                               char const * a_pcCommand)
{
    return InfoCommandCheckEntityN(a_strMessages, a_Info, a_strKeyword, a_pcCommand, 2);
}

void g_InfoCommandSetDialogRoles(eCEntity * a_pSpeaker, eCEntity * a_pListener)
{
    eCEntity * pPlayer = gCInfo::GetPlayer();
    // A talk between two other characters, or one with a missing partner, leaves the camera's
    // roles unchanged.
    if (!a_pSpeaker || !a_pListener || !pPlayer || (a_pSpeaker != pPlayer && a_pListener != pPlayer))
        return;
    if (gCCameraAdmin * pCamera = gCCameraAdmin::GetInstance())
        pCamera->SetDialogRoles(a_pSpeaker, a_pListener, false, false);
}

namespace
{
    // The text split at every double quote, each piece trimmed.
    std::vector<bCString> SpokenLinePieces(bCString const & a_strText)
    {
        std::vector<bCString> arrPieces;
        char const *          pcText = a_strText.GetText();
        TSI32 const           iCount = a_strText.GetLength();
        TSI32                 iStart = 0;
        // The loop runs one step past the last character so that the text after the final quote
        // becomes a piece too. The result has one piece more than there are quotes; an empty text
        // gives one empty piece, so piece 0 exists in any case.
        for (TSI32 i = 0; i <= iCount; ++i)
        {
            if (i < iCount && pcText[i] != '"')
                continue;
            bCString strPiece(pcText + iStart, i - iStart);
            strPiece.Trim();
            arrPieces.push_back(strPiece);
            iStart = i + 1;
        }
        return arrPieces;
    }
} // namespace

bCString g_InfoCommandSpokenLineToString(bCString const & a_strSpeaker, gCInfoLocString const & a_Text)
{
    // The quotes are written even around an empty text, so the string has the four quotes that put
    // the stage direction in piece 3 on reading.
    return a_strSpeaker + " \"" + bCString(a_Text.GetPlainText()) + "\" \"" +
           bCString(a_Text.GetPlainStageDirection()) + "\"";
}

void g_InfoCommandReadSpokenLine(bCString const & a_strText, gCInfoLocString & a_Text)
{
    // For example, npc "Hello there" "smiles" is cut into npc, Hello there, an empty piece from
    // the blank between the quotes, smiles, and an empty piece after the last quote.
    std::vector<bCString> const arrPieces = SpokenLinePieces(a_strText);
    if (arrPieces.size() > 1)
    {
        bCString strLine = arrPieces[1];
        strLine.Trim('"');
        a_Text.InsertText(strLine);
    }
    // A text with just one quoted part, such as npc "Hello", gives three pieces; the line is then
    // replaced and the stage direction keeps its old value.
    if (arrPieces.size() > 3)
    {
        bCString strStageDirection = arrPieces[3];
        strStageDirection.Trim('"');
        a_Text.SetStageDirection(strStageDirection.GetUnicodeText());
    }
}
