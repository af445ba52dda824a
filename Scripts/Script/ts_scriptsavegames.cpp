/*
 * Gives scripts the save games through the HUD file manager: saving and loading are posted to it,
 * deleting and the details of a save are asked of it directly. The details go through
 * WorldSaveFileOf, so they accept either form of name, while saving, loading, deleting and
 * SaveGameExists hand on the name as given. Save, load and delete requests are logged before their
 * name is checked, so refused ones appear in the log too.
 */
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/session/ts_savegamemanager.h"

namespace
{
    // The file name of a save named either way: by the name the player gave
    // it, else by its file name; empty when neither is known.
    bCString WorldSaveFileOf(bCUnicodeString const & a_strName)
    {
        gCHUDFileManager const & Files = gCHUDFileManager::GetInstance();
        bCString                 strFile;
        if (a_strName.IsEmpty())
            return strFile;
        if (Files.GetSaveGameFileName(a_strName, strFile))
            return strFile;
        // The player's name takes precedence: a text that is both one save's name and another's
        // file name means the former.
        bCString const strAsFile(a_strName);
        return Files.SaveGameExists(strAsFile) ? strAsFile : bCString();
    }
} // namespace

bCString World::GetSaveGameFileName(int a_iIndex)
{
    return gCHUDFileManager::GetInstance().GetSaveGameFileName(a_iIndex);
}

bool World::SaveGameExists(bCUnicodeString const & a_strName)
{
    bCString strFile;
    // strFile only receives the output the lookup needs; the answer is whether it succeeded. A
    // bare file name is not tried here, unlike in WorldSaveFileOf.
    return !a_strName.IsEmpty() && gCHUDFileManager::GetInstance().GetSaveGameFileName(a_strName, strFile);
}

bool World::SaveGame(bCUnicodeString const & a_strName)
{
    bCString const strName(a_strName);
    ScriptLog::Record("SaveGame", None, {strName.GetText()});
    // The name the player typed is held to the rules of save names; a
    // refused one is no request at all.
    if (a_strName.IsEmpty() || !gCSaveGameManager::IsValidFileName(strName))
        return false;
    gCHUDFileManager::GetInstance().PostSave(a_strName);
    // True says that the name was accepted and the save posted, not that a file has been written.
    return true;
}

void World::LoadGame(bCUnicodeString const & a_strName)
{
    ScriptLog::Record("LoadGame", None, {bCString(a_strName).GetText()});
    if (!a_strName.IsEmpty())
        gCHUDFileManager::GetInstance().PostLoad(a_strName);
}

bool World::DeleteSaveGame(bCUnicodeString const & a_strName)
{
    ScriptLog::Record("DeleteSaveGame", None, {bCString(a_strName).GetText()});
    return !a_strName.IsEmpty() && gCHUDFileManager::GetInstance().DeleteSaveGame(a_strName);
}

void World::RefreshSaveGameImage(bCUnicodeString const & a_strName)
{
    gCHUDFileManager::GetInstance().RefreshSaveGameImage(WorldSaveFileOf(a_strName));
}

bCUnicodeString World::GetSaveGameTime(bCUnicodeString const & a_strName)
{
    return bCString(gCHUDFileManager::GetInstance().GetSaveGameTime(WorldSaveFileOf(a_strName))).GetUnicodeText();
}

bCUnicodeString World::GetSaveGamePlayTime(bCUnicodeString const & a_strName)
{
    return gCHUDFileManager::GetInstance().GetSaveGamePlayTime(WorldSaveFileOf(a_strName));
}

bCUnicodeString World::GetSaveGameLocation(bCUnicodeString const & a_strName)
{
    return gCHUDFileManager::GetInstance().GetSaveGameLocation(WorldSaveFileOf(a_strName));
}
