// Reads arbitrary bytes as the raw achievement project: the XML parser,
// then the achievements and counters of its "GameConfigProject". Whatever
// is taken holds no more entries than the cap, every counter's type is one
// of the four or -1, and the maps write to a body that reads back to the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "fuzz/game/ts_fuzzgameobjects.h"
#include "game/music/ts_achievementadmin.h"

namespace
{
    struct CFuzzImportAdmin : gCAchievementAdmin
    {
        using gCAchievementAdmin::ReadBody;
        using gCAchievementAdmin::UpdateAchievements;
        using gCAchievementAdmin::UpdateProperties;
        using gCAchievementAdmin::WriteBody;

        std::string Body() const
        {
            bCMemoryStream Stream;
            WriteBody(Stream);
            return g_FuzzStreamBytes(Stream);
        }
        bool Check() const
        {
            if (GetAchievementCount() > ms_u32MaxEntries || GetPropertyCount() > ms_u32MaxEntries)
                return false;
            for (auto const & Entry : m_mapProperties)
                if (Entry.second.m_enuType < gEPropertyType_Unknown || Entry.second.m_enuType > gEPropertyType_Double)
                    return false;
            return true;
        }
    };
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzScene();
    bCXMLParserNode * pRoot = g_FuzzParseXML(a_pData, a_Size);
    if (!pRoot)
        return 0;
    bCXMLParserNode * pConfig =
        pRoot->GetTag() == bCString("GameConfigProject") ? pRoot : pRoot->GetChild(bCString("GameConfigProject"));
    if (pConfig)
    {
        CFuzzImportAdmin Admin;
        Admin.UpdateAchievements(pConfig->GetChild(bCString("Achievements")));
        Admin.UpdateProperties(pConfig->GetChild(bCString("Properties")));
        if (!Admin.Check())
            std::abort();
        std::string const strBody = Admin.Body();
        CFuzzImportAdmin  Again;
        bCMemoryStream    Stream;
        Stream.Write(strBody.data(), static_cast<TSU32>(strBody.size()));
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        if (!Again.ReadBody(Stream) || Again.Body() != strBody)
            std::abort();
    }
    delete pRoot;
    return 0;
}
