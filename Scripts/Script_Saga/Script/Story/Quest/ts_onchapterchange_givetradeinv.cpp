/*
 * The code stocks the traders' inventories in two ways. On a chapter change, the chapter number
 * and one quest select a stock phase; the phase indexes a constant table of goods for each trader,
 * and its rows become trade stacks. Between those runs a second script tops up a single ware for a
 * single trader once the stack has shrunk to half or less. The tables are never written to, so the
 * outcome depends only on the chapter, the quest and what the inventories already hold. The
 * chapter number must therefore be set before the first script runs.
 */
#include <cstddef>
#include <cstdint>
#include <span>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_scriptquestmanager.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"

// The traders' goods: each run adds the fixed goods of the story's present
// stock phase to every trader who is alive. Goods are only ever added, so
// what is left over from an earlier chapter stays for sale; a second run in
// the same phase grants the rows again on top.

namespace
{
    // One ware and the number of pieces a single run adds. A table of such rows is a delivery, not
    // a trader's complete stock.
    struct STradeRow
    {
        // Turned into a Template only when the row is granted, so a misspelt name still compiles
        // and shows only as a ware that never appears.
        char const * m_pcTemplate;
        int          m_iAmount;
    };

    // A span is just a pointer and a length: it owns nothing, so it must refer to arrays that
    // outlive it, as the constants below do. The length is taken from the array, so rows can be
    // added or removed without changing a count anywhere. A default-made span is empty and stands
    // for no goods.
    typedef std::span<STradeRow const> CTradeRows;

    // The values from One to Four are positions in STrader::m_arrPhases. A new phase needs a place
    // before Count and a table at the same position for each trader, or the later tables slide
    // into the wrong phase.
    enum ETradePhase : int
    {
        ETradePhase_One,
        // The second chapter takes two positions, so from here on phase and chapter number differ:
        // chapter 3 has index 3, but chapter 2 has index 1 or 2.
        ETradePhase_TwoEarly,
        ETradePhase_TwoLate,
        ETradePhase_Three,
        ETradePhase_Four,
        // Equals 5, the number of phases before it, and sizes the array in STrader.
        ETradePhase_Count,
        // Given its own value after Count, so it does not shift the numbering. It must never be
        // used as an index.
        ETradePhase_None = -1
    };

    // --- Oscar: the smith's weapons, tools and raw steel ---
    constexpr STradeRow s_arrOscar1[]      = {{"It_2H_TwoHandedSword", 1},
                                              {"It_BS_BastardSword", 1},
                                              {"It_1H_Mace", 1},
                                              {"It_1H_Machete", 1},
                                              {"It_1H_Mace_Spiked", 1},
                                              {"It_1H_Sword", 1},
                                              {"It_Staff_Spear", 1},
                                              {"It_Axe_Sledgehammer", 1},
                                              {"It_Axe_Light", 1},
                                              {"It_Axe_Beard", 1},
                                              {"It_Axe_CrowsBeak", 1},
                                              {"It_Crossbow_Small", 1},
                                              {"It_Shield_Buckler", 1},
                                              {"It_SmithHammer", 1},
                                              {"It_Goldsmith_Hammer", 1},
                                              {"It_Goldsmith_Tong", 1},
                                              {"It_Amber", 1},
                                              {"It_1H_Steel_Raw", 1}};
    // Nothing from the first table is repeated here, since what Oscar has not sold is still in his
    // inventory.
    constexpr STradeRow s_arrOscar2Early[] = {
        {"It_2H_Steel_Sharp", 1},   {"It_BS_Steel_Sharp", 1}, {"It_BS_Special_01", 1}, {"It_1H_Mace_Lordly", 1},
        {"It_1H_Steel_Sharp", 1},   {"It_Axe_Waraxe", 1},     {"It_Axe_Berserk", 1},   {"It_Axe_Warhammer", 1},
        {"It_Crossbow_Hunting", 1}, {"It_BS_Steel_Raw", 1}};
    // The raw two-handed steel is listed again for chapter three. If the script runs in both
    // phases and none is sold, he has two.
    constexpr STradeRow s_arrOscar2Late[] = {{"It_Axe_StoneCutter", 1}, {"It_Crossbow_War", 1}, {"It_2H_Steel_Raw", 1}};
    constexpr STradeRow s_arrOscar3[]     = {{"It_2H_Steel_Raw", 1}, {"It_Shield_Round", 1}};
    // A delivery may be a single row; the earlier tables are what keep his range wide.
    constexpr STradeRow s_arrOscar4[]     = {{"It_Emerald", 1}};

    // --- Alvaro: weapons, shields, a helmet and tools ---
    constexpr STradeRow s_arrAlvaro1[] = {
        {"It_1H_Sword", 1},       {"It_1H_Mace", 1},         {"It_1H_Machete", 1},        {"It_1H_Club", 1},
        {"It_1H_Sword_Rusty", 1}, {"It_BS_BastardSword", 1}, {"It_2H_TwoHandedSword", 1}, {"It_Axe_Light", 1},
        {"It_Axe_Beard", 1},      {"It_Staff_Spear", 1},     {"It_Shield_Buckler", 1},    {"It_Shield_Wood", 1},
        {"It_Shield_Round", 1},   {"It_Helmet_Leather", 1},  {"It_SmithHammer", 1},       {"It_Pickaxe", 1},
        {"It_Axe_Lumberjack", 1}};
    // The pickaxe is in the first table too, so an unsold one makes two after this delivery.
    constexpr STradeRow s_arrAlvaro2Early[] = {
        {"It_1H_Steel_Sharp", 1}, {"It_1H_Mace_Spiked", 1}, {"It_BS_Steel_Sharp", 1},
        {"It_2H_Steel_Sharp", 1}, {"It_Axe_Waraxe", 1},     {"It_Axe_CrowsBeak", 1},
        {"It_Shield_Heater", 1},  {"It_Helmet_Iron", 1},    {"It_Pickaxe", 1}};
    // Reached only when the script runs in chapter two with the discs quest succeeded. A game in
    // which that does not happen goes without these two rows, as the later tables do not repeat
    // them.
    constexpr STradeRow s_arrAlvaro2Late[] = {{"It_1H_Mace_Lordly", 1}, {"It_Shield_Tower", 1}};
    constexpr STradeRow s_arrAlvaro3[]     = {{"It_Axe_Berserk", 1}};
    constexpr STradeRow s_arrAlvaro4[]     = {{"It_2H_Special_01", 1}};

    // --- Karlsen: staves, a helmet and tools ---
    constexpr STradeRow s_arrKarlsen1[]      = {{"It_Staff_Spear", 2},
                                                {"It_SmithHammer", 1},
                                                {"It_1H_Steel_Raw", 1},
                                                {"It_Goldsmith_Hammer", 1},
                                                {"It_Goldsmith_Tong", 1}};
    // From here on Karlsen gets no more tools: the hammers, the tong and the raw steel are in his
    // first table only.
    constexpr STradeRow s_arrKarlsen2Early[] = {{"It_Staff_Combat", 1}, {"It_Staff_Blade", 1}};
    constexpr STradeRow s_arrKarlsen2Late[]  = {{"It_Staff_TwoBladed", 1}, {"It_Helmet_Inq_Sentinel", 1}};
    // The same rows as in the phase before, but in an array of their own, so one phase can be
    // changed without the other. Runs in both give two staves and two helmets.
    constexpr STradeRow s_arrKarlsen3[]      = {{"It_Staff_TwoBladed", 1}, {"It_Helmet_Inq_Sentinel", 1}};
    constexpr STradeRow s_arrKarlsen4[]      = {{"It_Staff_Titan", 1}, {"It_Staff_TitanScepter", 1}};

    // --- Abrax: potions, flasks, drinks and recipes ---
    constexpr STradeRow s_arrAbrax1[] = {{"It_Po_Health_01", 12},    {"It_Po_Mana_01", 23},    {"It_Po_Health_02", 4},
                                         {"It_Po_Mana_02", 7},       {"It_Po_Mana_03", 1},     {"It_Po_Reg", 3},
                                         {"It_EmptyFlask", 50},      {"It_Wine", 8},           {"It_Water", 6},
                                         {"It_Recipe_Health_01", 1}, {"It_Recipe_Mana_01", 1}, {"It_Recipe_Mana_02", 1},
                                         {"It_Recipe_Mana_03", 1}};
    // The weakest potions are no longer delivered from this phase on; the third grade of health
    // potion appears for the first time.
    constexpr STradeRow s_arrAbrax2Early[] = {{"It_Po_Health_02", 14}, {"It_Po_Mana_02", 17}, {"It_Po_Health_03", 7},
                                              {"It_Po_Mana_03", 9},    {"It_Po_Reg", 3},      {"It_EmptyFlask", 10},
                                              {"It_Wine", 8},          {"It_Water", 6},       {"It_Recipe_MP_Max", 1}};
    constexpr STradeRow s_arrAbrax2Late[]  = {{"It_Po_Health_02", 4}, {"It_Po_Mana_02", 7}, {"It_Po_Health_03", 9},
                                              {"It_Po_Mana_03", 13},  {"It_Po_Reg", 7},     {"It_EmptyFlask", 10},
                                              {"It_Wine", 8},         {"It_Water", 6}};
    // Equal to the late second phase, row for row. The amounts add up over the runs: empty flasks
    // come as 50, 10, 10, 10 and 10, so five runs without a sale leave 90.
    constexpr STradeRow s_arrAbrax3[]      = {{"It_Po_Health_02", 4}, {"It_Po_Mana_02", 7}, {"It_Po_Health_03", 9},
                                              {"It_Po_Mana_03", 13},  {"It_Po_Reg", 7},     {"It_EmptyFlask", 10},
                                              {"It_Wine", 8},         {"It_Water", 6}};
    // Differs from chapter three in one row only: three It_Po_Reg where there were seven.
    constexpr STradeRow s_arrAbrax4[]      = {{"It_Po_Health_02", 4}, {"It_Po_Mana_02", 7}, {"It_Po_Health_03", 9},
                                              {"It_Po_Mana_03", 13},  {"It_Po_Reg", 3},     {"It_EmptyFlask", 10},
                                              {"It_Wine", 8},         {"It_Water", 6}};

    // --- Leonardo: potions, flasks, drinks and recipes ---
    constexpr STradeRow s_arrLeonardo1[] = {
        {"It_Po_Health_01", 10}, {"It_Po_Mana_01", 10},      {"It_Po_Health_02", 3},  {"It_Po_Mana_02", 3},
        {"It_Po_Reg", 2},        {"It_EmptyFlask", 30},      {"It_Wine", 6},          {"It_Water", 6},
        {"It_Beer", 4},          {"It_Recipe_Health_01", 1}, {"It_Recipe_Mana_01", 1}};
    // The first grade of potions is delivered once more beside the better ones, and the recipes
    // move on from the first grade to the second.
    constexpr STradeRow s_arrLeonardo2Early[] = {
        {"It_Po_Health_01", 10}, {"It_Po_Mana_01", 10}, {"It_Po_Health_02", 10}, {"It_Po_Mana_02", 10},
        {"It_Po_Health_03", 4},  {"It_Po_Mana_03", 4},  {"It_Po_Reg", 4},        {"It_EmptyFlask", 30},
        {"It_Wine", 8},          {"It_Water", 8},       {"It_Beer", 5},          {"It_Recipe_Health_02", 1},
        {"It_Recipe_Mana_02", 1}};
    // It_Po_Reg is left out here and in chapter three. That takes nothing away from Leonardo:
    // pieces left from the 2 and 4 delivered earlier stay on sale.
    constexpr STradeRow s_arrLeonardo2Late[] = {{"It_Po_Health_02", 10}, {"It_Po_Mana_02", 10}, {"It_Po_Health_03", 6},
                                                {"It_Po_Mana_03", 6},    {"It_EmptyFlask", 30}, {"It_Wine", 10},
                                                {"It_Water", 8}};
    constexpr STradeRow s_arrLeonardo3[]     = {{"It_Po_Health_02", 8}, {"It_Po_Mana_02", 8},  {"It_Po_Health_03", 8},
                                                {"It_Po_Mana_03", 8},   {"It_EmptyFlask", 30}, {"It_Wine", 10},
                                                {"It_Water", 8}};
    // With this delivery It_Po_Reg returns; one run in each phase adds 2 + 4 + 5, so 11 in all.
    constexpr STradeRow s_arrLeonardo4[]     = {
            {"It_Po_Health_03", 10}, {"It_Po_Mana_03", 10}, {"It_Po_Reg", 5}, {"It_EmptyFlask", 50}, {"It_Wine", 10}};

    // --- Cormac: potions, recipes and scrolls ---
    constexpr STradeRow s_arrCormac1[] = {
        {"It_Po_Health_01", 20},    {"It_Po_Mana_01", 20},    {"It_Po_Health_02", 10},    {"It_Po_Mana_02", 10},
        {"It_Po_Reg", 5},           {"It_EmptyFlask", 40},    {"It_Recipe_Health_01", 1}, {"It_Recipe_Mana_01", 1},
        {"It_Recipe_Health_02", 1}, {"It_Recipe_Mana_02", 1}, {"It_Scr_Fireball", 10},    {"It_Scr_Frost", 10},
        {"It_Scr_Heal", 5},         {"It_Scr_Light", 5},      {"It_Scr_Levitate", 3},     {"It_Scr_Telekinesis", 3},
        {"It_Scr_Nautilus", 2},     {"It_Scr_Joke", 3},       {"It_Scr_Missile", 1},      {"It_Parchment", 1}};
    // Recipes are handed out once each over Cormac's five tables: the first two grades earlier,
    // the third and It_Recipe_MP_Max here. Repeating one in a later table would put a second copy
    // on sale.
    constexpr STradeRow s_arrCormac2Early[] = {
        {"It_Po_Health_01", 10},    {"It_Po_Mana_01", 10},    {"It_Po_Health_02", 8},  {"It_Po_Mana_02", 8},
        {"It_Po_Health_03", 4},     {"It_Po_Mana_03", 4},     {"It_Po_Reg", 3},        {"It_EmptyFlask", 20},
        {"It_Recipe_Health_03", 1}, {"It_Recipe_Mana_03", 1}, {"It_Recipe_MP_Max", 1}, {"It_Scr_Fireball", 5},
        {"It_Scr_Frost", 5},        {"It_Scr_Heal", 4},       {"It_Scr_Light", 3},     {"It_Scr_Levitate", 2},
        {"It_Scr_Telekinesis", 2},  {"It_Scr_Nautilus", 2},   {"It_Scr_Joke", 2},      {"It_Scr_Missile", 1},
        {"It_Scr_Sleep", 1}};
    // No empty flasks in this phase, the only one of Cormac's five without them.
    constexpr STradeRow s_arrCormac2Late[] = {{"It_Po_Health_02", 5}, {"It_Po_Mana_02", 5},   {"It_Po_Health_03", 4},
                                              {"It_Po_Mana_03", 4},   {"It_Po_Reg", 2},       {"It_Recipe_HP_Max", 1},
                                              {"It_Scr_Fireball", 4}, {"It_Scr_Frost", 4},    {"It_Scr_Heal", 3},
                                              {"It_Scr_Light", 2},    {"It_Scr_Levitate", 2}, {"It_Scr_Telekinesis", 2},
                                              {"It_Scr_Missile", 1}};
    // The scrolls come in small numbers because each phase adds more: It_Scr_Fireball is granted
    // as 10, 5, 4, 4 and 6, together 29 over one run in each phase.
    constexpr STradeRow s_arrCormac3[]     = {{"It_Po_Health_02", 6},    {"It_Po_Mana_02", 6},   {"It_Po_Health_03", 6},
                                              {"It_Po_Mana_03", 6},      {"It_Po_Reg", 3},       {"It_EmptyFlask", 10},
                                              {"It_Recipe_Reg", 1},      {"It_Scr_Fireball", 4}, {"It_Scr_Frost", 4},
                                              {"It_Scr_Heal", 3},        {"It_Scr_Light", 2},    {"It_Scr_Levitate", 1},
                                              {"It_Scr_Telekinesis", 1}, {"It_Scr_Nautilus", 1}, {"It_Scr_Missile", 1}};
    // The sleep scroll returns after its single piece in the early second phase, and the last two
    // recipes complete his range.
    constexpr STradeRow s_arrCormac4[] = {{"It_Po_Health_03", 10}, {"It_Po_Mana_03", 10},     {"It_Po_Health_02", 8},
                                          {"It_Po_Mana_02", 8},    {"It_Po_Reg", 5},          {"It_EmptyFlask", 20},
                                          {"It_Recipe_STR", 1},    {"It_Recipe_DEX", 1},      {"It_Scr_Fireball", 6},
                                          {"It_Scr_Frost", 6},     {"It_Scr_Heal", 4},        {"It_Scr_Light", 3},
                                          {"It_Scr_Levitate", 2},  {"It_Scr_Telekinesis", 2}, {"It_Scr_Nautilus", 2},
                                          {"It_Scr_Missile", 1},   {"It_Scr_Sleep", 1}};

    // --- Illumar: scrolls, runes and parchment ---
    constexpr STradeRow s_arrIllumar1[]      = {{"It_Scr_Joke", 3},        {"It_Scr_Light", 5},   {"It_Scr_Heal", 4},
                                                {"It_Scr_Fireball", 4},    {"It_Scr_Frost", 4},   {"It_Scr_Levitate", 2},
                                                {"It_Scr_Telekinesis", 2}, {"It_Scr_Joke", 3},    {"It_Ru_Light", 1},
                                                {"It_Ru_Heal", 1},         {"It_Ru_Fireball", 1}, {"It_Parchment", 8},
                                                {"It_Scr_Nautilus", 2}};
    // Rows are granted one by one and are not merged by name: the first table lists It_Scr_Joke
    // twice with 3 and so adds 6, while this one lists it once and adds 3.
    constexpr STradeRow s_arrIllumar2Early[] = {
        {"It_Scr_Light", 5},    {"It_Scr_Heal", 5},        {"It_Scr_Fireball", 5}, {"It_Scr_Frost", 5},
        {"It_Scr_Levitate", 3}, {"It_Scr_Telekinesis", 3}, {"It_Scr_Nautilus", 2}, {"It_Scr_Joke", 3},
        {"It_Scr_Sleep", 2},    {"It_Ru_Frost", 1},        {"It_Ru_Levitate", 1},  {"It_Ru_Telekinesis", 1},
        {"It_Parchment", 10},   {"It_Scr_Missile", 3}};
    // The fear scroll enters here, one phase ahead of the rune of that name.
    constexpr STradeRow s_arrIllumar2Late[] = {
        {"It_Scr_Light", 4},    {"It_Scr_Heal", 4},        {"It_Scr_Fireball", 5}, {"It_Scr_Frost", 5},
        {"It_Scr_Levitate", 3}, {"It_Scr_Telekinesis", 3}, {"It_Scr_Nautilus", 2}, {"It_Scr_Joke", 2},
        {"It_Scr_Sleep", 2},    {"It_Scr_Missile", 3},     {"It_Ru_Missile", 1},   {"It_Ru_Nautilus", 1},
        {"It_Ru_Sleep", 1},     {"It_Parchment", 10},      {"It_Scr_Fear", 2}};
    // It_Ru_Heal was already in the first table, so this adds another to any that is left; the
    // other two runes are new to Illumar.
    constexpr STradeRow s_arrIllumar3[] = {{"It_Scr_Light", 4},    {"It_Scr_Heal", 4},     {"It_Scr_Fireball", 5},
                                           {"It_Scr_Frost", 5},    {"It_Scr_Levitate", 3}, {"It_Scr_Telekinesis", 3},
                                           {"It_Scr_Nautilus", 2}, {"It_Scr_Joke", 2},     {"It_Scr_Sleep", 2},
                                           {"It_Scr_Missile", 3},  {"It_Ru_Fear", 1},      {"It_Ru_Joke", 1},
                                           {"It_Ru_Heal", 1},      {"It_Parchment", 11},   {"It_Scr_Fear", 2}};
    // A shorter delivery: the light, joke, sleep and fear scrolls are not renewed, and It_Ru_Frost
    // comes a second time after the early second phase.
    constexpr STradeRow s_arrIllumar4[] = {{"It_Scr_Fireball", 5}, {"It_Scr_Frost", 5}, {"It_Scr_Heal", 4},
                                           {"It_Scr_Missile", 4},  {"It_Ru_Frost", 1},  {"It_Parchment", 6},
                                           {"It_Scr_Levitate", 1}};

    // --- Flavio: bows, animal trophies and recipes ---
    constexpr STradeRow s_arrFlavio1[] = {
        {"It_Bow_Short", 1}, {"It_Bow_Hunting", 1}, {"It_Teeth", 5}, {"It_Fur_Wolf", 5}, {"It_Recipe_Bow", 1}};
    // Flavio's bows climb by one kind per phase from here: long, composite, war and master. Moving
    // a row to another phase changes how early the player can buy that bow.
    constexpr STradeRow s_arrFlavio2Early[] = {{"It_Bow_Long", 1}, {"It_Recipe_Trophy", 1}};
    constexpr STradeRow s_arrFlavio2Late[]  = {{"It_Bow_Composite", 1}};
    constexpr STradeRow s_arrFlavio3[]      = {{"It_Bow_War", 1}};
    // The master bow is in no other table of this file, so this row is its one source among these
    // deliveries.
    constexpr STradeRow s_arrFlavio4[]      = {{"It_Bow_Master", 1}};

    // --- Doug: arrows, bows, trophies, a ring and recipes ---
    constexpr STradeRow s_arrDoug1[]      = {{"It_Arrow", 250},    {"It_Bow_Short", 1},    {"It_Bow_Poacher", 1},
                                             {"It_Teeth", 5},      {"It_Ri_DEX_Small", 1}, {"It_Recipe_Rotworm", 1},
                                             {"It_Recipe_Wing", 1}};
    // Doug gets the hunting, long and composite bows one phase after Flavio does. His 250 arrows
    // are in the first table only; the chapter deliveries do not renew them.
    constexpr STradeRow s_arrDoug2Early[] = {{"It_Bow_Hunting", 1}, {"It_Recipe_Teeth", 1}};
    constexpr STradeRow s_arrDoug2Late[]  = {{"It_Bow_Long", 1}};
    constexpr STradeRow s_arrDoug3[]      = {{"It_Bow_Composite", 1}};
    // The last delivery brings no bow, only the bigger form of the ring from his first table.
    constexpr STradeRow s_arrDoug4[]      = {{"It_Ri_DEX_Big", 1}};

    // --- Jasmin: bows, trophies, a ring and recipes ---
    constexpr STradeRow s_arrJasmin1[]      = {{"It_Bow_Short", 1},  {"It_Bow_Poacher", 1}, {"It_Teeth", 5},
                                               {"It_Fur_Wolf", 4},   {"It_Claw", 4},        {"It_Ri_DEX_Small", 1},
                                               {"It_Recipe_Claw", 1}};
    // Her bows follow the same steps as Doug's: hunting, long, composite.
    constexpr STradeRow s_arrJasmin2Early[] = {{"It_Bow_Hunting", 1}};
    constexpr STradeRow s_arrJasmin2Late[]  = {{"It_Bow_Long", 1}, {"It_Ri_DEX_Medium", 1}};
    // The last table for Jasmin. Her place for chapter four holds an empty span, so a run there
    // adds nothing and leaves her older goods alone.
    constexpr STradeRow s_arrJasmin3[]      = {{"It_Bow_Composite", 1}};

    // --- Zudedi: food, kitchen tools and drinks ---
    constexpr STradeRow s_arrZudedi1[]      = {{"It_Meat_Fried", 5}, {"It_Stew", 4}, {"It_Bread", 5}, {"It_Cheese", 4},
                                               {"It_Apple", 6},      {"It_Ham", 3},  {"It_Pan", 1},   {"It_Ladle", 1},
                                               {"It_Beer", 6},       {"It_Wine", 5}, {"It_Water", 6}, {"It_Milk", 1}};
    // Apples, water and milk are in the first table only, so they run out for good once sold, as
    // far as these deliveries go.
    constexpr STradeRow s_arrZudedi2Early[] = {{"It_Meat_Fried", 4}, {"It_Stew", 4}, {"It_Bread", 4}, {"It_Cheese", 3},
                                               {"It_Ham", 3},        {"It_Beer", 4}, {"It_Wine", 3},  {"It_Pan", 2}};
    constexpr STradeRow s_arrZudedi2Late[]  = {{"It_Meat_Fried", 4}, {"It_Stew", 4}, {"It_Bread", 3}, {"It_Cheese", 3},
                                               {"It_Beer", 4},       {"It_Wine", 3}, {"It_Ladle", 1}};
    // Stew is in all five of Zudedi's tables with 4 pieces, so one run in each phase without a
    // sale stacks up 20.
    constexpr STradeRow s_arrZudedi3[]      = {{"It_Meat_Fried", 4}, {"It_Stew", 4}, {"It_Bread", 4}, {"It_Cheese", 3},
                                               {"It_Ham", 2},        {"It_Beer", 4}, {"It_Wine", 3},  {"It_Ladle", 1}};
    // The same rows as in the early second phase, kept as a separate array so that either can be
    // changed alone.
    constexpr STradeRow s_arrZudedi4[]      = {{"It_Meat_Fried", 4}, {"It_Stew", 4}, {"It_Bread", 4}, {"It_Cheese", 3},
                                               {"It_Ham", 3},        {"It_Beer", 4}, {"It_Wine", 3},  {"It_Pan", 2}};

    // --- Dargel: meat dishes and kitchen tools ---
    constexpr STradeRow s_arrDargel1[]      = {{"It_Meat_Fried", 10}, {"It_Stew", 8},         {"It_Ham", 6},
                                               {"It_Sausage", 6},     {"It_Meat_Smoked", 6},  {"It_Pan", 1},
                                               {"It_Ladle", 1},       {"It_Knife_Butcher", 1}};
    // After the large first delivery each phase brings three of Dargel's five meat dishes in small
    // numbers, and the choice changes from phase to phase.
    constexpr STradeRow s_arrDargel2Early[] = {{"It_Meat_Fried", 4}, {"It_Stew", 3}, {"It_Ham", 2}};
    constexpr STradeRow s_arrDargel2Late[]  = {{"It_Sausage", 4}, {"It_Meat_Smoked", 3}, {"It_Stew", 2}};
    constexpr STradeRow s_arrDargel3[]      = {{"It_Meat_Fried", 4}, {"It_Sausage", 3}, {"It_Ham", 2}};
    // Fried meat comes as 10, 4, 4 and 3, with none in the late second phase: 21 pieces over one
    // run in each phase.
    constexpr STradeRow s_arrDargel4[]      = {{"It_Meat_Fried", 3}, {"It_Stew", 3}, {"It_Meat_Smoked", 3}};

    // --- Elias: food, torches and a necklace ---
    constexpr STradeRow s_arrElias1[]      = {{"It_Bread", 4}, {"It_Cheese", 3}, {"It_Apple", 4}, {"It_Water", 3},
                                              {"It_Torch", 5}, {"It_Beer", 2},   {"It_Ham", 1},   {"It_Necklace_Bone", 1}};
    // This table and the next two hold the same four rows. A change meant for the whole middle of
    // the story has to be made in all three.
    constexpr STradeRow s_arrElias2Early[] = {{"It_Bread", 5}, {"It_Cheese", 4}, {"It_Torch", 6}, {"It_Water", 3}};
    constexpr STradeRow s_arrElias2Late[]  = {{"It_Bread", 5}, {"It_Cheese", 4}, {"It_Torch", 6}, {"It_Water", 3}};
    constexpr STradeRow s_arrElias3[]      = {{"It_Bread", 5}, {"It_Cheese", 4}, {"It_Torch", 6}, {"It_Water", 3}};
    // Water gives way to the pearl necklace, and the torches rise from 6 to 8.
    constexpr STradeRow s_arrElias4[] = {{"It_Bread", 5}, {"It_Cheese", 4}, {"It_Torch", 8}, {"It_Necklace_Pearl", 1}};

    // --- Jack: furs, shells, lockpicks, shovels and a pearl ---
    constexpr STradeRow s_arrJack1[]      = {{"It_Fur_Wolf", 3}, {"It_Fur_Boar", 3},   {"It_Fur_Bear", 1},
                                             {"It_Shell", 5},    {"It_Lockpick", 8},   {"It_Shovel", 1},
                                             {"It_Pearl", 1},    {"It_Fur_Lurker", 1}, {"It_Shell_Big", 1}};
    // The furs are not renewed after the first phase. The three equal tables from here to chapter
    // three keep up lockpicks, shells and a shovel.
    constexpr STradeRow s_arrJack2Early[] = {{"It_Lockpick", 6}, {"It_Shell", 2}, {"It_Shovel", 1}};
    constexpr STradeRow s_arrJack2Late[]  = {{"It_Lockpick", 6}, {"It_Shell", 2}, {"It_Shovel", 1}};
    constexpr STradeRow s_arrJack3[]      = {{"It_Lockpick", 6}, {"It_Shell", 2}, {"It_Shovel", 1}};
    // The chapter three rows plus a pearl. Lockpicks come as 8 and then four times 6, so 32 over
    // one run in each phase.
    constexpr STradeRow s_arrJack4[]      = {{"It_Lockpick", 6}, {"It_Shell", 2}, {"It_Shovel", 1}, {"It_Pearl", 1}};

    // --- Ruben: potions, scrolls, bolts and arrows ---
    constexpr STradeRow s_arrRuben1[]      = {{"It_Po_Health_01", 5}, {"It_Po_Mana_01", 3}, {"It_Scr_Fireball", 2},
                                              {"It_Scr_Heal", 1},     {"It_Arrow", 100},    {"It_Bolt", 100},
                                              {"It_Po_Reg", 2},       {"It_Scr_Light", 3},  {"It_Scr_Frost", 15}};
    // The potions rise in grade with the story: the first here gives way to the second, and
    // chapter three brings the third. Arrows and bolts are not delivered again.
    constexpr STradeRow s_arrRuben2Early[] = {
        {"It_Po_Health_02", 4}, {"It_Po_Mana_02", 4}, {"It_Scr_Fireball", 3}, {"It_Scr_Frost", 3}};
    constexpr STradeRow s_arrRuben2Late[] = {
        {"It_Po_Health_02", 5}, {"It_Po_Mana_02", 5}, {"It_Scr_Fireball", 3}, {"It_Scr_Frost", 3}};
    // The one later delivery with healing scrolls, in the place of the fireball and frost scrolls
    // of the phase before.
    constexpr STradeRow s_arrRuben3[] = {{"It_Po_Health_03", 4}, {"It_Po_Mana_03", 4}, {"It_Scr_Heal", 3}};
    constexpr STradeRow s_arrRuben4[] = {{"It_Po_Health_03", 4}, {"It_Po_Mana_03", 4}, {"It_Scr_Fireball", 3}};

    // --- Obel: joints, weed, tea and beer ---
    constexpr STradeRow s_arrObel1[] = {
        {"It_Joint", 4}, {"It_Weed", 3}, {"It_Tea", 3}, {"It_Beer", 4}, {"It_Joint_Strong", 1}};
    // The last delivery with It_Weed; the strong joint was in the first table only.
    constexpr STradeRow s_arrObel2Early[] = {{"It_Joint", 5}, {"It_Weed", 3}, {"It_Tea", 3}, {"It_Beer", 4}};
    constexpr STradeRow s_arrObel2Late[]  = {{"It_Joint", 3}, {"It_Tea", 3}, {"It_Beer", 3}};
    constexpr STradeRow s_arrObel3[]      = {{"It_Joint", 3}, {"It_Tea", 3}, {"It_Beer", 3}};
    // The third table in a row with these amounts. Joints come as 4, 5, 3, 3 and 3, which makes 18
    // over one run in each phase.
    constexpr STradeRow s_arrObel4[]      = {{"It_Joint", 3}, {"It_Tea", 3}, {"It_Beer", 3}};

    // --- Tristan: food, torches, plants, a sickle and potions ---
    constexpr STradeRow s_arrTristan1[]      = {{"It_Bread", 3},      {"It_Apple", 4},  {"It_Torch", 4},
                                                {"It_Plant_Heal", 3}, {"It_Sickle", 1}, {"It_Po_Health_01", 2},
                                                {"It_Plant_Mana", 1}};
    // Food, torches, the sickle and the potions end with the first phase. From here on all four
    // tables hold the same two plants, 3 of each.
    constexpr STradeRow s_arrTristan2Early[] = {{"It_Plant_Heal", 3}, {"It_Plant_Mana", 3}};
    constexpr STradeRow s_arrTristan2Late[]  = {{"It_Plant_Heal", 3}, {"It_Plant_Mana", 3}};
    constexpr STradeRow s_arrTristan3[]      = {{"It_Plant_Heal", 3}, {"It_Plant_Mana", 3}};
    constexpr STradeRow s_arrTristan4[]      = {{"It_Plant_Heal", 3}, {"It_Plant_Mana", 3}};

    // --- Cyrus: runes, rings, amulets and gold ore ---
    constexpr STradeRow s_arrCyrus1[]      = {{"It_Ru_Light", 1},      {"It_Ru_Heal", 1},      {"It_Ru_Fireball", 1},
                                              {"It_Ru_Frost", 1},      {"It_Ri_STR_Small", 1}, {"It_Ri_DEX_Small", 1},
                                              {"It_Ri_Prot_Magic", 1}, {"It_Am_Prot_Fire", 1}, {"It_Am_Mana", 1},
                                              {"It_Gold_Ore", 1}};
    // Each rune is in just one of Cyrus's tables, so a run missed in a phase leaves its runes out
    // of his stock.
    constexpr STradeRow s_arrCyrus2Early[] = {
        {"It_Ru_Levitate", 1}, {"It_Ru_Telekinesis", 1}, {"It_Ri_Prot_Edge", 1}, {"It_Am_HP", 1}, {"It_Gold_Ore", 1}};
    // The only one of his phases without gold ore: one run in each phase therefore adds 4 pieces,
    // not 5. The strength ring moves up here from small to medium, and to big in chapter four.
    constexpr STradeRow s_arrCyrus2Late[] = {{"It_Ru_Missile", 1}, {"It_Ri_STR_Medium", 1}, {"It_Am_Prot_Ice", 1}};
    constexpr STradeRow s_arrCyrus3[]     = {{"It_Ru_Nautilus", 1},
                                             {"It_Ru_Sleep", 1},
                                             {"It_Ri_Prot_Point", 1},
                                             {"It_Am_Prot_Magic", 1},
                                             {"It_Gold_Ore", 1}};
    constexpr STradeRow s_arrCyrus4[] = {{"It_Ru_Fear", 1}, {"It_Ri_STR_Big", 1}, {"It_Am_STR", 1}, {"It_Gold_Ore", 1}};

    // --- Caspar: parchment, tools, scrolls and gold ore ---
    constexpr STradeRow s_arrCaspar1[] = {
        {"It_Parchment", 10}, {"It_Pickaxe", 1}, {"It_Scr_Light", 2}, {"It_Scr_Heal", 2}, {"It_Gold_Ore", 1}};
    // One piece per delivery from here on, so Caspar's stock rests mainly on the first table.
    constexpr STradeRow s_arrCaspar2Early[] = {{"It_Gold_Ore", 1}};
    constexpr STradeRow s_arrCaspar2Late[]  = {{"It_Scr_Fireball", 1}};
    constexpr STradeRow s_arrCaspar3[]      = {{"It_Parchment", 1}};
    constexpr STradeRow s_arrCaspar4[]      = {{"It_Gold_Ore", 1}};

    // --- Costa: a bow, weapons, lockpicks, scrolls, armour and tools ---
    constexpr STradeRow s_arrCosta1[]      = {{"It_Bow_Short", 1},      {"It_1H_Sword", 1},    {"It_1H_Club", 1},
                                              {"It_Axe_Light", 1},      {"It_Staff_Spear", 1}, {"It_Lockpick", 4},
                                              {"It_Scr_Light", 1},      {"It_Scr_Heal", 1},    {"It_Armor_Leather", 1},
                                              {"It_Helmet_Leather", 1}, {"It_Pickaxe", 1},     {"It_Shovel", 2}};
    // The weapons, clothing and tools are delivered once at the start; lockpicks are the one ware
    // that each later phase renews.
    constexpr STradeRow s_arrCosta2Early[] = {{"It_Lockpick", 5}};
    constexpr STradeRow s_arrCosta2Late[]  = {{"It_Lockpick", 5}, {"It_Scr_Fireball", 2}};
    constexpr STradeRow s_arrCosta3[]      = {{"It_Lockpick", 5}};
    // Fewer lockpicks than before, 2 in place of 5, but the iron armour comes in. The lockpicks
    // add up to 4 + 5 + 5 + 5 + 2, so 21.
    constexpr STradeRow s_arrCosta4[]      = {{"It_Lockpick", 2}, {"It_Armor_Iron", 1}};

    // --- Patty: drinks, then lockpicks ---
    constexpr STradeRow s_arrPatty1[]     = {{"It_Beer", 8}, {"It_Coffee", 2}, {"It_Grog", 6},  {"It_Rum", 4},
                                             {"It_Wine", 3}, {"It_Water", 2},  {"It_Po_Reg", 2}};
    // One array serves Patty's four later phases, so a change here changes all of them. Four runs
    // without a sale leave 32 lockpicks.
    constexpr STradeRow s_arrPattyLater[] = {{"It_Lockpick", 8}};

    // --- Scordo: rings, scrolls, lockpicks and gems ---
    constexpr STradeRow s_arrScordo1[] = {
        {"It_Ri_Prot_Edge", 1}, {"It_Scr_Fireball", 4}, {"It_Lockpick", 12}, {"It_Amber", 2}};
    // The gems change with the phases: amber first, rubies here, a sapphire in chapter three.
    constexpr STradeRow s_arrScordo2Early[] = {{"It_Ri_Prot_Point", 1}, {"It_Lockpick", 15}, {"It_Ruby", 2}};
    constexpr STradeRow s_arrScordo2Late[]  = {{"It_Lockpick", 6}};
    constexpr STradeRow s_arrScordo3[]      = {{"It_Lockpick", 6}, {"It_Sapphire", 1}};
    // Lockpicks alone. Over one run in each phase they come to 12 + 15 + 6 + 6 + 5, which is 44.
    constexpr STradeRow s_arrScordo4[]      = {{"It_Lockpick", 5}};

    // --- Ash: potions, lockpicks, scrolls and torches, from chapter three ---
    constexpr STradeRow s_arrAsh3[] = {{"It_Po_Health_02", 12},   {"It_Po_Health_03", 6}, {"It_Po_Mana_02", 12},
                                       {"It_Po_Mana_03", 6},      {"It_Lockpick", 24},    {"It_Scr_Levitate", 8},
                                       {"It_Scr_Telekinesis", 6}, {"It_Scr_Nautilus", 6}, {"It_Torch", 20}};
    // Adds nothing but scrolls, so Ash's potions, lockpicks and torches depend on a run having
    // taken place in chapter three.
    constexpr STradeRow s_arrAsh4[] = {{"It_Scr_Joke", 5}};

    // --- Leto: potions, torches, tools, weapons and ammunition, until the discs ---
    constexpr STradeRow s_arrLeto1[]      = {{"It_Po_Health_01", 3},   {"It_Torch", 5},        {"It_Pan", 1},
                                             {"It_Axe_Lumberjack", 1}, {"It_Staff_Branch", 1}, {"It_1H_Sword", 8},
                                             {"It_Arrow", 20},         {"It_Bolt", 20},        {"It_Crossbow_Small", 1}};
    // Leto's second and last delivery; his three later places hold empty spans. Arrows and bolts
    // reach 40 each if none of the first 20 are sold.
    constexpr STradeRow s_arrLeto2Early[] = {{"It_Arrow", 20}, {"It_Bolt", 20}};

    // Ties a trader to one table per phase. The list built from it is walked from top to bottom,
    // and a new trader needs only tables and an entry there.
    struct STrader
    {
        // Used to look up the entity on each run, so it has to match the name the trader carries
        // in the world.
        char const * m_pcName;
        // Indexed by ETradePhase, so the order of the tables in an entry carries the meaning. With
        // fewer than five initialisers the missing ones at the end become empty spans without an
        // error; a phase without goods in the middle needs an explicit CTradeRows().
        CTradeRows   m_arrPhases[ETradePhase_Count];
    };

    // The traders in the order they are served.
    STrader const s_arrTraders[] = {
        {"Oscar", {s_arrOscar1, s_arrOscar2Early, s_arrOscar2Late, s_arrOscar3, s_arrOscar4}},
        {"Alvaro", {s_arrAlvaro1, s_arrAlvaro2Early, s_arrAlvaro2Late, s_arrAlvaro3, s_arrAlvaro4}},
        {"Karlsen", {s_arrKarlsen1, s_arrKarlsen2Early, s_arrKarlsen2Late, s_arrKarlsen3, s_arrKarlsen4}},
        {"Abrax", {s_arrAbrax1, s_arrAbrax2Early, s_arrAbrax2Late, s_arrAbrax3, s_arrAbrax4}},
        {"Leonardo", {s_arrLeonardo1, s_arrLeonardo2Early, s_arrLeonardo2Late, s_arrLeonardo3, s_arrLeonardo4}},
        {"Cormac", {s_arrCormac1, s_arrCormac2Early, s_arrCormac2Late, s_arrCormac3, s_arrCormac4}},
        {"Illumar", {s_arrIllumar1, s_arrIllumar2Early, s_arrIllumar2Late, s_arrIllumar3, s_arrIllumar4}},
        {"Flavio", {s_arrFlavio1, s_arrFlavio2Early, s_arrFlavio2Late, s_arrFlavio3, s_arrFlavio4}},
        {"Doug", {s_arrDoug1, s_arrDoug2Early, s_arrDoug2Late, s_arrDoug3, s_arrDoug4}},
        {"Jasmin", {s_arrJasmin1, s_arrJasmin2Early, s_arrJasmin2Late, s_arrJasmin3, CTradeRows()}},
        {"Zudedi", {s_arrZudedi1, s_arrZudedi2Early, s_arrZudedi2Late, s_arrZudedi3, s_arrZudedi4}},
        {"Dargel", {s_arrDargel1, s_arrDargel2Early, s_arrDargel2Late, s_arrDargel3, s_arrDargel4}},
        {"Elias", {s_arrElias1, s_arrElias2Early, s_arrElias2Late, s_arrElias3, s_arrElias4}},
        {"Jack", {s_arrJack1, s_arrJack2Early, s_arrJack2Late, s_arrJack3, s_arrJack4}},
        {"Ruben", {s_arrRuben1, s_arrRuben2Early, s_arrRuben2Late, s_arrRuben3, s_arrRuben4}},
        {"Obel", {s_arrObel1, s_arrObel2Early, s_arrObel2Late, s_arrObel3, s_arrObel4}},
        {"Tristan", {s_arrTristan1, s_arrTristan2Early, s_arrTristan2Late, s_arrTristan3, s_arrTristan4}},
        {"Cyrus", {s_arrCyrus1, s_arrCyrus2Early, s_arrCyrus2Late, s_arrCyrus3, s_arrCyrus4}},
        {"Caspar", {s_arrCaspar1, s_arrCaspar2Early, s_arrCaspar2Late, s_arrCaspar3, s_arrCaspar4}},
        {"Costa", {s_arrCosta1, s_arrCosta2Early, s_arrCosta2Late, s_arrCosta3, s_arrCosta4}},
        {"Patty", {s_arrPatty1, s_arrPattyLater, s_arrPattyLater, s_arrPattyLater, s_arrPattyLater}},
        {"Scordo", {s_arrScordo1, s_arrScordo2Early, s_arrScordo2Late, s_arrScordo3, s_arrScordo4}},
        {"Ash", {CTradeRows(), CTradeRows(), CTradeRows(), s_arrAsh3, s_arrAsh4}},
        {"Leto", {s_arrLeto1, s_arrLeto2Early, CTradeRows(), CTradeRows(), CTradeRows()}},
    };

    // The second chapter's stock depends on whether the player has found
    // both discs yet; any chapter outside the story's four has none.
    ETradePhase TradePhaseOf(int a_iChapter)
    {
        // The result is either a valid index from 0 to 4 or ETradePhase_None, which the caller has
        // to sort out before indexing.
        switch (a_iChapter)
        {
        case 1:
            return ETradePhase_One;
        case 2:
            // The quest is asked at the time of the call, so two runs within chapter two can
            // deliver different goods: before the success index 1, after it index 2. Both
            // deliveries then add up.
            return QuestManager::IsSucceeded(bCString("Player_HasTwoDiscs")) ? ETradePhase_TwoLate
                                                                             : ETradePhase_TwoEarly;
        case 3:
            return ETradePhase_Three;
        case 4:
            return ETradePhase_Four;
        // For example chapter 0 or 5: no trader gets anything, and the script still reports 1.
        default:
            return ETradePhase_None;
        }
    }

    // Takes nothing from its arguments: whoever calls it, all traders in the list are served.
    std::intptr_t OnChapterChange_GiveTradeInv(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Read once before the loop, so all traders are served for the same chapter.
        int const iChapter = Entity::GetCurrentChapter();
        for (STrader const & Trader : s_arrTraders)
        {
            Entity const Npc = Entity::GetEntity(bCString(Trader.m_pcName));
            // A dead trader is passed over while the loop goes on with the next one.
            if (PSNpc(Npc).IsDead())
                continue;
            ETradePhase const enuPhase = TradePhaseOf(iChapter);
            // Keeps the value -1 away from the array access below, where it would read before the
            // first table.
            if (enuPhase == ETradePhase_None)
                continue;
            // A trader missing from the world has no inventory: the rows
            // create nothing for him, and a row whose template the world
            // does not know creates nothing while the others go on.
            PSInventory Inventory(Npc);
            // An empty span gives no pass through this loop. In chapter two without both discs the
            // index is 1, and Oscar gets the ten rows of s_arrOscar2Early. The trade stack type is
            // also the one the refill script searches for, so both have to use the same type.
            for (STradeRow const & Row : Trader.m_arrPhases[enuPhase])
                Inventory.CreateItems(Template(bCString(Row.m_pcTemplate)), Row.m_iAmount, gEStackType_Trade);
        }
        return 1;
    }

    // Keeps one ware of one trader in supply: Self is the trader, Other supplies the kind of ware
    // and the last argument the amount wanted. It acts only when the stack has run low, so a
    // well-filled one is left as it is.
    std::intptr_t OnTradeInfo_RefillTradeItems(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                               std::intptr_t a_iWanted)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // Only Other's template is used, so Other serves as a sample of the ware and is not itself
        // moved or changed.
        Template const     Ware = Call.Other.GetTemplate();
        PSInventory        Inventory(Call.Self);
        // The amount comes from data in a pointer-wide integer: keep it to
        // what an inventory counts.
        int const iWanted = a_iWanted < 0 ? 0 : a_iWanted > 0x7fffffff ? 0x7fffffff : static_cast<int>(a_iWanted);
        // The search is limited to trade stacks: pieces of the same ware that the trader holds as
        // normal stacks do not hold up a refill. A negative index means that no such stack was
        // found.
        int const iStack  = Inventory.FindStackIndex(Ware, gEStackType_Trade, true);
        // The index is tested first, so GetAmount is not called without a stack. The half is
        // rounded down: with 10 wanted, 5 left leads to a refill and 6 does not; with 5 wanted the
        // limit is 2; with 1 wanted it is 0, so a single remaining piece is enough to leave the
        // stack alone.
        if (iStack < 0 || Inventory.GetAmount(iStack) <= iWanted / 2)
            Inventory.AssureItems(Ware, iWanted, gEStackType_Trade);
        // Also returned when the stack was still full enough, so the result does not tell whether
        // anything was added.
        return 1;
    }

    // The chapter change in ts_chapter4.cpp asks for the script by exactly this string. If only
    // one side is renamed, the code still compiles but the names no longer match.
    gCScriptRegistration const s_RegOnChapterChange_GiveTradeInv("OnChapterChange_GiveTradeInv",
                                                                 &OnChapterChange_GiveTradeInv, __FILE__);
    gCScriptRegistration const s_RegOnTradeInfo_RefillTradeItems("OnTradeInfo_RefillTradeItems",
                                                                 &OnTradeInfo_RefillTradeItems, __FILE__);
} // namespace
