#include "tools/sampleworld/ts_sample_lockpick.h"

#include <cmath>
#include <iterator>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/interaction/ts_lock_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/npc/ts_skills_ps.h"
#include "tools/sampleworld/ts_sample_itemicons.h"
#include "tools/sampleworld/ts_sample_loot.h"
#include "tools/sampleworld/ts_sample_place.h"

char const * const g_pcSampleLockedChestName     = "Sample_LockedChest";
char const * const g_pcSampleLockedChestStepName = "Sample_LockedChestStep";
char const * const g_pcSampleLockpickName        = "It_Lockpick";
char const * const g_pcSampleAmuletName          = "It_Sample_Amulet";
char const * const g_pcSampleLockpickMarksImage  = "Sample_LockpickMarks._ximg";
TSU32 const        g_u32SampleLockpickMarksSide  = 128;

TSI32 const g_arrSampleLockMoves[4] = {gELockCombi_Left, gELockCombi_Right, gELockCombi_Right, gELockCombi_Left};

namespace
{
    // The marker, and the chest a metre and a half north of it, west of the
    // bed and the other chest: inside the village's navigation zone, which
    // the player's walk to the chest needs, and out of the pictures the
    // story takes by the bed and by the other chest.
    constexpr TSF32 g_fLockedX      = 250.0f;
    constexpr TSF32 g_fLockedStepZ  = 100.0f;
    constexpr TSF32 g_fLockedChestZ = 250.0f;
    // Its user stands this far before the chest.
    constexpr TSF32 g_fLockedStandDistance = 100.0f;
    // The lock's difficulty (2 * 1 + 2 moves) and the player's skill, which
    // a lock of that difficulty asks for.
    constexpr TSI32 g_iLockDifficulty = 1;
    constexpr TSI32 g_iLockpickSkill  = 1;
    constexpr TSU32 g_u32PlayerPicks  = 2;

    struct SLockpickItem
    {
        char const * m_pcName;
        TSI32        m_iGoldValue;
        char const * m_pcEffectMaterial;
    };
    SLockpickItem const g_arrLockpickItems[] = {
        {g_pcSampleLockpickName, 5, "metal"},
        {g_pcSampleAmuletName, 60, "metal"},
    };
    eCTemplateEntity * g_arrLockpickTemplates[std::size(g_arrLockpickItems)] = {};

    // The lock: locked, no key, the difficulty, and the combination the
    // story's moves follow. A difficulty set from code draws a combination
    // of its own; set as the property's value it keeps the one read after
    // it, as a lock read from a file does.
    bool LockedAddLock(eCDynamicEntity & a_Chest)
    {
        auto * pLock              = static_cast<gCLock_PS *>(gCLock_PS::CreateObject());
        pLock->AccessStatus()     = gELockStatus_Locked;
        pLock->AccessDifficulty() = g_iLockDifficulty;
        TSU16 const    u16Version = 2;
        bCMemoryStream Stream;
        Stream.Write(&u16Version, sizeof(u16Version));
        for (TSI32 i = 0; i < gCLock_PS::ms_iMaxCombination; ++i)
        {
            TSI32 const iMove = i < static_cast<TSI32>(std::size(g_arrSampleLockMoves)) ? g_arrSampleLockMoves[i] : 0;
            Stream.Write(&iMove, sizeof(iMove));
        }
        Stream.Seek(0, bEStreamSeekMode_Begin);
        bool bDone = pLock->OnRead(Stream) != TSFalse &&
                     pLock->GetLockCombinationCount() == static_cast<TSI32>(std::size(g_arrSampleLockMoves));
        bDone = a_Chest.AddPropertySet(pLock) && bDone;
        pLock->ReleaseReference(); // the entity holds its own reference
        return bDone;
    }

    // The chest's sets: the imported crate's figure where the data holds it
    // (else the standing pane), where its user stands, the player's chest
    // scripts (whose pre-interaction unlocks or starts the picking), its
    // lock and the amulet.
    bool LockedAddChestSets(eCDynamicEntity & a_Chest)
    {
        bool bDone  = g_SampleAddChestUse(a_Chest, g_fLockedStandDistance);
        bDone       = LockedAddLock(a_Chest) && bDone;
        auto * pBox = static_cast<gCInventory_PS *>(gCInventory_PS::CreateObject());
        bDone = g_arrLockpickTemplates[1] && pBox->CreateItems(g_arrLockpickTemplates[1], 1, gEStackType_Normal) >= 0 &&
                bDone;
        bDone = a_Chest.AddPropertySet(pBox) && bDone;
        pBox->ReleaseReference();
        return bDone;
    }

    // The marks: 32 x 32 cells, four to a row, on a clear ground.
    constexpr TSI32 g_iMarkCell    = 32;
    constexpr TSI32 g_iMarkColumns = 4;

    template <class INSIDE>
    void MarkFill(std::vector<TSU32> & a_arrPixels, TSI32 a_iCell, TSU32 a_u32Colour, INSIDE a_Inside)
    {
        TSI32 const iLeft = (a_iCell % g_iMarkColumns) * g_iMarkCell;
        TSI32 const iTop  = (a_iCell / g_iMarkColumns) * g_iMarkCell;
        for (TSI32 y = 0; y < g_iMarkCell; ++y)
            for (TSI32 x = 0; x < g_iMarkCell; ++x)
                if (a_Inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))
                    a_arrPixels[static_cast<size_t>(iTop + y) * g_u32SampleLockpickMarksSide +
                                static_cast<size_t>(iLeft + x)] = a_u32Colour;
    }

    // An empty slot: a dark, half-clear square in a light frame.
    void DrawSlot(std::vector<TSU32> & a_arrPixels, TSI32 a_iCell)
    {
        MarkFill(a_arrPixels, a_iCell, 0xFFD8CCA8u,
                 [](float x, float y) { return x > 1 && x < 31 && y > 1 && y < 31; });
        MarkFill(a_arrPixels, a_iCell, 0xA0201810u,
                 [](float x, float y) { return x > 4 && x < 28 && y > 4 && y < 28; });
    }

    // An arrow to the left (or, mirrored, to the right): a head and a shaft.
    void DrawArrow(std::vector<TSU32> & a_arrPixels, TSI32 a_iCell, bool a_bRight, TSU32 a_u32Colour)
    {
        MarkFill(a_arrPixels, a_iCell, a_u32Colour,
                 [a_bRight](float x, float y)
                 {
                     float const fX    = a_bRight ? 32.0f - x : x;
                     bool const  bHead = fX >= 7.0f && fX <= 17.0f && std::fabs(y - 16.0f) <= (fX - 7.0f);
                     bool const  bBody = fX > 15.0f && fX <= 25.0f && std::fabs(y - 16.0f) <= 3.0f;
                     return bHead || bBody;
                 });
    }

    struct SMark
    {
        char const * m_pcImage;
        TSI32        m_iArrow; // -1 none, 0 left, 1 right
        TSU32        m_u32Colour;
    };
    // The cells in this order; the names are the ones the display asks for.
    SMark const g_arrMarks[] = {
        {"panelkit_lockpick_empty", -1, 0u},
        {"panelkit_lockpick_left", 0, 0xFFF0C840u},
        {"panelkit_lockpick_right", 1, 0xFFF0C840u},
        {"panelkit_lockpick_leftfail", 0, 0xFFE03020u},
        {"panelkit_lockpick_rightfail", 1, 0xFFE03020u},
    };
} // namespace

bool g_WriteSampleLockpickTemplates()
{
    g_ReleaseSampleLockpickTemplates(); // those of an earlier layer's writing
    bool bDone = true;
    for (size_t i = 0; i < std::size(g_arrLockpickItems); ++i)
    {
        SLockpickItem const & Item = g_arrLockpickItems[i];
        eCTemplateEntity *    pTemplate =
            g_SampleCreateItemTemplate(Item.m_pcName, gEItemCategory_Misc, Item.m_iGoldValue, Item.m_pcEffectMaterial);
        if (!pTemplate)
            return false;
        bDone                     = g_SampleSaveItemTemplate(*pTemplate, Item.m_pcName) && bDone;
        g_arrLockpickTemplates[i] = pTemplate;
    }
    return bDone;
}

void g_ReleaseSampleLockpickTemplates()
{
    for (eCTemplateEntity *& pTemplate : g_arrLockpickTemplates)
        g_SampleReleaseItemTemplate(pTemplate);
}

bool g_AddSampleLockedChest(gCDynamicLayer & a_Layer)
{
    bool const bStep = g_SamplePlaceAt(a_Layer, g_pcSampleLockedChestStepName, g_fLockedX, g_fLockedStepZ) != nullptr;
    eCDynamicEntity * pChest = g_SamplePlaceAt(a_Layer, g_pcSampleLockedChestName, g_fLockedX, g_fLockedChestZ);
    return pChest && LockedAddChestSets(*pChest) && bStep;
}

bool g_AddSampleLockpicking(eCTemplateEntity & a_Player)
{
    auto * pInventory = static_cast<gCInventory_PS *>(a_Player.GetPropertySet(eEPropertySetType_Inventory));
    if (!pInventory || !g_arrLockpickTemplates[0])
        return false;
    return pInventory->CreateItems(g_arrLockpickTemplates[0], g_u32PlayerPicks, gEStackType_Normal) >= 0;
}

void g_SetSampleLockpickSkill(gCSkills_PS & a_Skills)
{
    a_Skills.SetSkillBaseValue(gESkill_Misc_Lockpick, g_iLockpickSkill);
    a_Skills.SetSkillValue(gESkill_Misc_Lockpick, g_iLockpickSkill);
}

std::vector<TSU32> g_DrawSampleLockpickMarks()
{
    std::vector<TSU32> arrPixels(static_cast<size_t>(g_u32SampleLockpickMarksSide) * g_u32SampleLockpickMarksSide, 0u);
    for (size_t i = 0; i < std::size(g_arrMarks); ++i)
    {
        TSI32 const iCell = static_cast<TSI32>(i);
        if (g_arrMarks[i].m_iArrow < 0)
            DrawSlot(arrPixels, iCell);
        else
            DrawArrow(arrPixels, iCell, g_arrMarks[i].m_iArrow == 1, g_arrMarks[i].m_u32Colour);
    }
    return arrPixels;
}

bool g_WriteSampleLockpickMarkList()
{
    std::vector<char const *> arrImages;
    for (auto const & Mark : g_arrMarks)
        arrImages.push_back(Mark.m_pcImage);
    return g_WriteSampleImageList("Sample_Lockpick", "Sample_LockpickMarks", g_iMarkCell, g_iMarkColumns, arrImages);
}
