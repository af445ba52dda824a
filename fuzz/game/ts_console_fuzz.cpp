// Types a line into the developer console's input line and runs it through
// the line's own rules (Return: execute, or help when the word "help"
// stands among the parameters; Tab: complete the last parameter) into the
// script library's console commands. The first byte picks the key; the
// rest is the line as typed (any words, any count, non-numbers, "help"
// anywhere), and when its first word names no command the next byte picks
// one of the library's commands to stand first. A small world stands by: item and other templates, a
// player with an inventory and skills, a character without either.
// Whatever the line, no command may fault or hang, and what it answers
// stays bounded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "engine/components/gui/resources/window/ts_console2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_scriptproxy.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/script/ts_scriptregistry.h"

namespace
{
    // Commands that would leave the process's reach (a benchmark of the
    // device, a picture written to disk) are not typed.
    bool ConsoleFuzzTyped(std::string const & a_strName)
    {
        return a_strName.rfind("CON_", 0) == 0 && a_strName != "CON_benchmark" && a_strName != "CON_CameraDump";
    }

    // The library's console commands bound once, by name.
    std::vector<std::string> const & ConsoleFuzzCommands()
    {
        static std::vector<std::string> const s_arrCommands = []
        {
            std::vector<std::string>      arrCommands;
            gSScriptRegistry const *      pRecord = ScriptInit();
            gSScriptRegistryArray const & Scripts = pRecord->m_arrScripts;
            for (TSI32 i = 0; i < Scripts.m_iCount; ++i)
            {
                gSScriptRegistryEntry const & Entry   = Scripts.m_pData[i];
                std::string const             strName = Entry.m_strName.GetText() ? Entry.m_strName.GetText() : "";
                if (!Entry.IsUsable() || !ConsoleFuzzTyped(strName))
                    continue;
                eSScriptBase * pBase = eCScriptFunctionMap::GetInstance().RegisterScript(Entry.m_strName);
                if (!pBase->m_pfnFunction)
                    pBase->m_pfnFunction = reinterpret_cast<eSScriptBase::eFScriptFunction>(Entry.m_pfnFunction);
                arrCommands.push_back(strName.substr(4));
            }
            return arrCommands;
        }();
        return s_arrCommands;
    }

    eCTemplateEntity * ConsoleFuzzTemplate(char const * a_pcName, bool a_bItem)
    {
        eCTemplateEntity * pTemplate = eCTemplateEntity::CreateNewEntity();
        pTemplate->SetName(bCString(a_pcName));
        if (a_bItem)
        {
            auto * pItem = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
            pTemplate->AddPropertySet(pItem);
            pItem->ReleaseReference();
        }
        return pTemplate;
    }

    template <typename PS> void ConsoleFuzzAdd(eCDynamicEntity * a_pEntity)
    {
        PS * pComponent = new PS;
        a_pEntity->AddPropertySet(pComponent);
        pComponent->ReleaseReference();
    }

    eCDynamicEntity * ConsoleFuzzCharacter(char const * a_pcName, bool a_bEquipped)
    {
        eCDynamicEntity * pEntity = new eCDynamicEntity;
        pEntity->Create();
        pEntity->SetName(bCString(a_pcName));
        ConsoleFuzzAdd<gCNPC_PS>(pEntity);
        if (a_bEquipped)
        {
            ConsoleFuzzAdd<gCInventory_PS>(pEntity);
            ConsoleFuzzAdd<gCSkills_PS>(pEntity);
        }
        return pEntity;
    }

    // The world the commands find, made once and kept.
    void ConsoleFuzzWorld()
    {
        static bool const s_bMade = []
        {
            for (char const * pcName : {"It_Apple", "It_Bread", "it_cheese", "It_Map"})
                ConsoleFuzzTemplate(pcName, true);
            for (char const * pcName : {"Wombat", "Tree_Oak"})
                ConsoleFuzzTemplate(pcName, false);
            ConsoleFuzzCharacter("PC_Hero", true);
            ConsoleFuzzCharacter("Wombat", false);
            Entity::ClearEntityLists();
            return true;
        }();
        (void)s_bMade;
    }

    // An answer beyond this many characters counts as unbounded.
    constexpr TSI32 s_iConsoleFuzzOutputLimit = 1 << 16;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    g_PrepareFuzzScene();
    std::vector<std::string> const & arrCommands = ConsoleFuzzCommands();
    ConsoleFuzzWorld();
    if (a_uSize < 2 || arrCommands.empty())
        return 0;
    bool const bTab = (a_pData[0] & 1) != 0;
    // The line as typed, no longer than a console line would hold; when its
    // first word names no command, the second byte picks one to put first.
    std::string const strTyped(reinterpret_cast<char const *>(a_pData + 1), std::min<std::size_t>(a_uSize - 1, 512));
    std::string const strFirst = strTyped.substr(0, strTyped.find(' '));
    std::string       strLine  = strTyped;
    if (std::find(arrCommands.begin(), arrCommands.end(), strFirst) == arrCommands.end())
        strLine = arrCommands[a_pData[1] % arrCommands.size()] + " " + strTyped.substr(1);
    bCUnicodeString strText;
    for (char const c : strLine)
        strText += static_cast<TSWChar>(static_cast<unsigned char>(c));

    eCConsoleEdit2 * pEdit = new eCConsoleEdit2;
    pEdit->SetText(strText);
    if (bTab)
        pEdit->OnComplete();
    else
        pEdit->OnExecute();
    if (pEdit->GetCommand().m_strOutput.GetLength() > s_iConsoleFuzzOutputLimit ||
        pEdit->GetText().GetLength() > s_iConsoleFuzzOutputLimit)
        std::abort();
    pEdit->ReleaseReference();
    ScriptLog::Take();
    return 0;
}
