/*
 * Writes the sample game's texts as localisation files: one bar-separated table for each group of
 * texts and an ini that lists the tables. The texts stand in constant arrays of key and text
 * pairs; each array is bound to a prefix, and that prefix names its ini section as well as its
 * file. One loop builds a table's ini section and its rows together and writes the table at once,
 * while the ini is gathered over the whole loop and written last. Paths are given in the virtual
 * file system's form, so that system must be able to resolve them before the entry function is
 * called. A failed write does not stop the ones after it, but it turns the final result false.
 */
#include "ts_sampleloc.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "bedrock/kernel/ts_string.h"
#include "engine/io/physical/ts_virtualfilesystem.h"

namespace
{
    // One row of a text table. The arrays below fill it by position, key first and text second, so
    // swapping the two fields would swap the columns of every table without a compile error. Both
    // members point to string literals, which live as long as the program, so nothing here is
    // owned or freed.
    struct SSampleText
    {
        // Goes into the first column whole, with its leading part: the row of the elder's letter
        // starts with "QUEST_Sample_Letter", not with "Sample_Letter". It must hold no bar and no
        // line break, since nothing escapes them. The leading part does not settle which table a
        // key is in: "HUD2_Log_Loot" stands in the hud2 table, while "HUD2_Yes" and its like stand
        // among the names.
        char const * m_pcKey;
        // Goes into the second column as it stands, with commas and apostrophes unquoted. A bar in
        // it would start another column and a line break another row, so neither may appear. Marks
        // such as "<amount>", "XXX" and "xxx" are written out unchanged; nothing here fills them
        // in.
        char const * m_pcText;
    };

    // The spoken lines (the subtitles of the voice sounds of the same names).
    SSampleText const g_arrInfoTexts[] = {
        {"INFO_Sample_Elder_Greeting", "There you are at last. Come closer, I have something to ask of you."},
        {"INFO_Sample_Elder_Letter",
         "Take the key to the shed and go to the courier past the well: he carries a letter for me. Bring it here."},
        {"INFO_Sample_Courier_Letter", "A letter for the elder? Here it is. Mind the rain on the way back."},
        // The scholar's talk: the player's choices (the rows of the choice
        // list) and the answers.
        {"INFO_Sample_Scholar_Errand_Ask", "Can I help you with anything?"},
        {"INFO_Sample_Scholar_Errand", "My books must go to the courier. Tell him they are ready for him."},
        {"INFO_Sample_Scholar_Lesson_Ask", "Teach me to fight with the sword."},
        {"INFO_Sample_Scholar_Lesson", "Keep your guard up and strike from the shoulder. Again."},
        {"INFO_Sample_Scholar_Farewell", "Farewell."},
        {"INFO_Sample_Courier_Books_Ask", "The scholar's books are ready for you."},
        {"INFO_Sample_Courier_Books", "Good, I will fetch them before I leave."},
        {"INFO_Sample_Log_ScholarsBooks", "The scholar's books are to go with the courier."},
        // The mage's lesson.
        {"INFO_Sample_Mage_Lesson_Ask", "Teach me a spell."},
        {"INFO_Sample_Mage_Lesson", "Fire to burn and frost to bind. Take both, and mind your mana."},
        {"INFO_Sample_Mage_Farewell", "Farewell."},
        {"INFO_Sample_Bed_Morning", "Sleep until morning."},
        {"INFO_Sample_Bed_Awake", "Stay awake."},
        {"INFO_Sample_Trader_Trade_Ask", "Show me your wares."},
        {"INFO_Sample_Trader_Trade", "Lanterns, the best this side of the river. Have a look."},
        {"INFO_Sample_Trader_Farewell", "Farewell."},
        // The miner's lesson.
        {"INFO_Sample_Miner_Lesson_Ask", "Show me how to work the vein."},
        {"INFO_Sample_Miner_Lesson", "Strike along the grain, not across it. Take this pickaxe, it is yours."},
        {"INFO_Sample_Miner_Farewell", "Farewell."},
        {"INFO_Sample_Blacksmith_Lesson_Ask", "Teach me to forge a blade."},
        {"INFO_Sample_Blacksmith_Lesson",
         "Heat the ore, hammer it while it glows, quench it and grind the edge. Here is a plan and a hammer."},
        {"INFO_Sample_Blacksmith_Farewell", "Until later."},
        {"INFO_Sample_Alchemist_Lesson_Ask", "Teach me your brews and your runes."},
        {"INFO_Sample_Alchemist_Lesson",
         "A mushroom, a slow flame, patience. And a rune is copied stroke by stroke. Take these."},
        {"INFO_Sample_Alchemist_Farewell", "Go well."},
        // The chronicle the player reads at its bookstand.
        {"INFO_Sample_Chronicle_Page_Ask", "Turn the page."},
        {"INFO_Sample_Chronicle_Page", "That winter the river froze."},
        {"INFO_Sample_Chronicle_Close", "Close the book."},
        // The herald's news, which ends the first chapter.
        {"INFO_Sample_Herald_News_Ask", "What news do you bring?"},
        {"INFO_Sample_Herald_News", "The old mine is open again. Everyone who can swing a pick is called there."},
        {"INFO_Sample_Herald_Farewell", "Farewell."},
        // The steward's orders, his meal and his release, and the peace he makes.
        {"INFO_Sample_Steward_Orders_Ask", "Take charge of the hall."},
        {"INFO_Sample_Steward_Orders", "As you wish. No one passes."},
        {"INFO_Sample_Steward_Meal_Ask", "Eat something first."},
        {"INFO_Sample_Steward_Release_Ask", "You may go."},
        {"INFO_Sample_Steward_Release", "Then I go back to my rounds."},
        {"INFO_Sample_Steward_Road_Ask", "Is the village far?"},
        {"INFO_Sample_Steward_Duel_Ask", "About our duel."},
        {"INFO_Sample_Steward_Farewell", "Farewell."},
        {"INFO_Sample_Steward_Peace_Ask", "Tell the brawler I bear him no grudge."},
        {"INFO_Sample_Steward_Peace", "I will. By supper he will have forgotten the whole bout."},
    };

    // The quests' log topics.
    SSampleText const g_arrQuestTexts[] = {
        {"QUEST_Sample_Letter", "The elder's letter"},
        {"QUEST_Sample_Survivors", "Looking for survivors"},
        {"QUEST_Sample_ScholarsBooks", "The scholar's books"},
        {"QUEST_Sample_ChapterTwo", "News of the old mine"},
    };

    // The HUD's own texts.
    SSampleText const g_arrHudTexts[] = {
        {"HUD2_Log_Loot", "<amount> x <name>"},
    };

    // The written documents' texts: the chest's book.
    SSampleText const g_arrDocumentTexts[] = {
        {"BOOK_Sample_Chest_Header", "Notes of a traveller"},
        {"BOOK_Sample_Chest_Left",
         "I left the old road at the ford and followed the stream west. The village lies beyond the hill, "
         "and its people keep a well."},
        {"BOOK_Sample_Chest_Right",
         "Whoever finds this chest may keep what it holds. The candles are for the dark nights, the ring for "
         "luck."},
    };

    // What every unprefixed key finds: the names of items and people and the
    // game's messages.
    SSampleText const g_arrNameTexts[] = {
        {"FO_It_Gold", "Gold"},
        {"FO_It_Sword", "Sword"},
        {"FO_It_Bow", "Short bow"},
        {"FO_It_Arrow", "Arrow"},
        {"FO_It_LeftFist", "Fist"},
        {"FO_It_RightFist", "Fist"},
        {"FO_It_Sample_ShedKey", "Key to the shed"},
        {"FO_It_Sample_Letter", "Letter to the elder"},
        {"FO_It_Sample_Candle", "Candle"},
        {"FO_It_Sample_SilverRing", "Silver ring"},
        {"FO_It_Sample_Book", "Notes of a traveller"},
        {"FO_Sample_Chest", "Chest"},
        {"FO_It_Sample_Lantern", "Lantern"},
        {"FO_It_Bone", "Bone"},
        {"FO_It_Lockpick", "Lock pick"},
        {"FO_It_Sample_Mace", "Mace"},
        {"FO_It_Sample_SwordRing", "Ring of the blade"},
        {"FO_It_Sample_Shield", "Round shield"},
        {"FO_It_Sample_Crossbow", "Crossbow"},
        {"FO_It_Bolt", "Bolt"},
        {"FO_It_Sample_Longbow", "Long bow"},
        {"FO_It_Sample_BroadArrow", "Broad arrow"},
        {"FO_It_Sample_StrawHat", "Straw hat"},
        {"FO_It_Sample_GoldBagSmall", "Small purse"},
        {"FO_It_Sample_GoldBagMedium", "Purse"},
        {"FO_It_Sample_GoldBagLarge", "Heavy purse"},
        {"FO_It_Sample_EmptyPurse", "Empty purse"},
        {"FO_It_Sample_LightScroll", "Scroll of light"},
        {"FO_It_Sample_ProtectionScroll", "Scroll of protection"},
        {"FO_It_Sample_SprintScroll", "Scroll of sprinting"},
        {"FO_It_Sample_BerserkerScroll", "Scroll of rage"},
        {"FO_It_Sample_SummonSkeleton", "Summon skeleton"},
        {"FO_SummonedSkeleton", "Summoned skeleton"},
        {"FO_It_Sample_SummonIllusion", "Summon illusion"},
        {"FO_It_Sample_SummonInferno", "Summon inferno"},
        {"FO_Illusion", "Illusion"},
        {"FO_Inferno", "Inferno"},
        {"FO_It_Sample_JokeSpell", "Spell of jest"},
        {"FO_It_Torch", "Torch"},
        {"FO_It_Torch_Burning", "Burning torch"},
        {"FO_It_Sample_Apple", "Apple"},
        {"FO_It_Sample_Bread", "Loaf of bread"},
        {"FO_It_Sample_MilkJar", "Jar of milk"},
        {"FO_It_Sample_HerbPipe", "Pipe of herbs"},
        {"FO_It_Sample_Ham", "Ham"},
        {"FO_It_Sample_Herb", "Healing herb"},
        {"FO_It_Sample_Cider", "Cider"},
        {"FO_It_Sample_Stew", "Bowl of stew"},
        {"FO_It_Sample_RoastFowl", "Roast fowl"},
        {"FO_It_Sample_HealDraughtSmall", "Small healing draught"},
        {"FO_It_Sample_HealDraught", "Healing draught"},
        {"FO_It_Sample_HealDraughtStrong", "Strong healing draught"},
        {"ITEMDESC_It_Sample_Lantern", "A tin lantern with a handle."},
        {"FO_PC_Hero", "Hero"},
        {"FO_Sample_Elder", "The elder"},
        {"FO_Sample_Courier", "Courier"},
        {"FO_Sample_Scholar", "Scholar"},
        {"FO_Leto", "Leto the trader"},
        {"FO_Sample_Trader", "Pedlar"},
        {"FO_Sample_Mage", "Mage"},
        {"FO_It_Sample_Fireball", "Fire ball"},
        {"FO_It_Sample_Frostball", "Frost ball"},
        {"FO_It_Sample_MagicMissile", "Magic missile"},
        {"FO_It_Sample_SilverCup", "Silver cup"},
        {"FO_Sample_StorageCrate", "Storage crate"},
        {"FO_Sample_BoardedDoor", "Boarded door"},
        {"FO_Sample_Barrier", "Magic barrier"},
        {"FO_Sample_RedBarrier", "Red barrier"},
        {"FO_Sample_BlueBarrier", "Blue barrier"},
        {"FO_Sample_Altar", "Altar"},
        {"FO_It_Sample_Offering", "Stone offering"},
        {"ITEMDESC_It_Sample_Offering", "A carved stone, small enough for an altar's top."},
        {"FO_Sample_Sarcophagus", "Sarcophagus"},
        {"FO_Sample_LizardBook", "Scaled book"},
        {"FO_Sample_LevitationOrb", "Orb of levitation"},
        {"FO_Sample_TrapSarcophagus", "Cracked sarcophagus"},
        {"FO_Sample_OpenLockOrb", "Orb of opening"},
        {"FO_Sample_TelekinesisOrb", "Orb of telekinesis"},
        {"FO_It_Sample_GraveCoin", "Grave coin"},
        {"ITEMDESC_It_Sample_GraveCoin", "A worn coin laid with the dead for the road."},
        {"FO_Sample_Blacksmith", "Blacksmith"},
        {"FO_Sample_SmithForge", "Forge"},
        {"FO_Sample_SmithAnvil", "Anvil"},
        {"FO_Sample_SmithTrough", "Cooling trough"},
        {"FO_Sample_SmithGrindStone", "Grind stone"},
        {"FO_It_Sample_BladePlan", "Plan of a blade"},
        {"ITEMDESC_It_Sample_BladePlan", "How three pieces of iron ore become a blank at the forge."},
        {"FO_It_Sample_GlowingBlank", "Glowing blank"},
        {"FO_It_Sample_GlowingBlade", "Glowing blade"},
        {"FO_It_Sample_DullBlade", "Dull blade"},
        {"FO_It_Sample_SmithedSword", "Smithed sword"},
        {"ITEMDESC_It_Sample_SmithedSword", "A plain blade, forged, quenched and ground by hand."},
        {"FO_It_SmithHammer", "Smith's hammer"},
        {"FO_Sample_SmithGoldsmith", "Goldsmith's bench"},
        {"FO_Sample_SmithCauldron", "Cauldron"},
        {"FO_Sample_SmithCampfire", "Campfire"},
        {"FO_Sample_SmithStove", "Stove"},
        {"FO_It_Sample_RingPlan", "Plan of a ring"},
        {"ITEMDESC_It_Sample_RingPlan", "How three pieces of gold ore become a ring at the goldsmith's bench."},
        {"FO_It_Sample_GoldRing", "Gold ring"},
        {"FO_It_Goldsmith_Hammer", "Goldsmith's hammer"},
        {"FO_It_Goldsmith_Tong", "Goldsmith's tongs"},
        {"FO_It_Sample_StewRecipe", "Turnip stew recipe"},
        {"ITEMDESC_It_Sample_StewRecipe", "A turnip, water and a long stir in the cauldron."},
        {"FO_It_Sample_Turnip", "Turnip"},
        {"FO_It_Sample_TurnipStew", "Turnip stew"},
        {"FO_It_Scoop", "Scoop"},
        {"FO_It_Sample_RawMeat", "Raw meat"},
        {"FO_It_Sample_FriedMeat", "Fried meat"},
        {"FO_It_Pan", "Pan"},
        {"FO_Sample_Alchemist", "Alchemist"},
        {"FO_Sample_SmithAlchemy", "Alchemy bench"},
        {"FO_Sample_SmithScrollDesk", "Scroll desk"},
        {"FO_It_Sample_PotionRecipe", "Mushroom potion recipe"},
        {"FO_It_Sample_Mushroom", "Mushroom"},
        {"FO_It_Sample_MushroomPotion", "Mushroom potion"},
        {"FO_It_Sample_Rune", "Rune"},
        {"FO_It_Sample_BlankScroll", "Blank scroll"},
        {"FO_It_Sample_WrittenScroll", "Written scroll"},
        {"FO_It_Quill", "Quill"},
        {"FO_Sample_Cupboard", "Cupboard"},
        {"FO_Sample_Keyhole", "Keyhole"},
        {"FO_Sample_Winch", "Winch"},
        {"FO_Sample_JammedWinch", "Rusty winch"},
        {"FO_Sample_Button", "Button"},
        {"FO_Sample_SecretRing", "Iron ring"},
        {"FO_It_Sample_GateKey", "Gate key"},
        {"ITEMDESC_It_Sample_GateKey", "An iron key with a square bit."},
        {"FO_It_Sample_Mallet", "Mallet"},
        {"FO_Sample_LooseMallet", "Mallet"},
        {"ITEMDESC_It_Sample_Mallet", "A wooden mallet for pegs and wedges."},
        {"FO_Sample_YardBench", "Bench"},
        {"FO_Sample_YardBarbecue", "Spit"},
        {"FO_Sample_YardSawLog", "Log"},
        {"FO_Sample_YardFountain", "Fountain"},
        {"FO_Sample_YardTombstone", "Gravestone"},
        {"FO_Sample_YardDryBarrel", "Rain barrel"},
        {"FO_Sample_YardDust", "Dust"},
        {"FO_It_Sample_Dust", "Dust"},
        {"ITEMDESC_It_Sample_Dust", "A handful of swept-up dust."},
        {"FO_It_Saw", "Saw"},
        {"ITEMDESC_It_Saw", "A bow saw for logs."},
        {"FO_It_Broom", "Broom"},
        {"ITEMDESC_It_Broom", "A besom of birch twigs."},
        {"FO_Sample_Woodcutter", "Woodcutter"},
        {"FO_Sample_Guard", "Guard"},
        {"FO_Sample_Smith", "Smith"},
        {"FO_Sample_Resting", "Villager"},
        {"FO_Sample_Villager_A", "Villager"},
        {"FO_Sample_Villager_B", "Villager"},
        {"FO_Sample_Bed", "Bed"},
        {"FO_Sample_Skeleton", "Skeleton"},
        {"GO_XP", "Experience"},
        {"GO_Level", "Level"},
        {"GO_LevelUp", "Level up!"},
        {"GO_LearningPoints", "Learning points"},
        {"GO_GoldCost", "Gold"},
        {"GO_NewLogText", "New entry in the log"},
        {"GO_QuestRunning", "New quest"},
        {"GO_QuestSuccess", "Quest completed"},
        {"GO_QuestFailure", "Quest failed"},
        {"GO_QuestCancel", "Quest abandoned"},
        {"GO_YouAreAttacked", "You are being attacked!"},
        {"GO_GameOver", "You have died."},
        {"GO_CantSleep", "You cannot sleep now."},
        {"GO_NoMana00", "Not enough mana."},
        {"STORY_NothingToGet", "There is nothing in it."},
        {"STORY_BadIdea", "Better leave it closed."},
        {"HUD_MissingSkill", "You lack the skill for that."},
        {"HUD_NoIngredients", "You lack the ingredients."},
        {"HUD2_MissingSkill", "You lack the skill for that."},
        {"HUD2_Trade_NoItems", "Nothing to trade."},
        {"HUD2_GoldValue", "Value"},
        {"HUD2_SaleValue", "He pays"},
        {"HUD2_PurchaseValue", "Price"},
        {"HUD2_NoTrade", "Not for trade"},
        {"HUD2_Trade_PlayerPay", "You pay."},
        {"HUD2_Trade_PlayerGoldTransfer", "The trader gets XXX gold."},
        {"HUD2_Trade_PlayerNotAfford", "You lack XXX gold."},
        {"HUD2_Trade_TraderPay", "The trader pays."},
        {"HUD2_Trade_TraderGoldTransfer", "You get XXX gold."},
        {"HUD2_Trade_NoPay", "Nobody pays."},
        {"HUD2_Trade_NoGoldTransfer", "No gold changes hands."},
        {"HUD2_PlayTime", "Time played"},
        {"HUD2_Yes", "Yes"},
        {"HUD2_No", "No"},
        {"HUD2_NewGame", "New game"},
        {"HUD2_Desc_NewGame", "Start a new game?"},
        {"HUD2_QuitGame", "Quit"},
        {"HUD2_Desc_QuitGame", "Leave the game?"},
        {"HUD2_Override", "Overwrite"},
        {"HUD2_Desc_Override", "Overwrite this save?"},
        {"HUD2_Save", "Save"},
        {"HUD2_Desc_Save", "Save the game?"},
        {"HUD2_Load", "Load"},
        {"HUD2_Desc_Load", "Load this save?"},
        {"HUD2_Delete", "Delete"},
        {"HUD2_Desc_Delete", "Delete this save?"},
        {"HUD2_Default", "Defaults"},
        {"HUD2_Desc_Default", "Set every option back to its default?"},
        {"HUD2_ClosePage", "Close"},
        {"HUD2_Desc_ClosePage", "Close this page?"},
        {"HUD2_Desc_LooseGameProgress", "What has not been saved is lost."},
        {"HUD2_ActionKey_MoveForward", "Forward"},
        {"HUD2_ActionKey_MoveBackward", "Backward"},
        {"HUD2_ActionKey_MoveLeft", "Step left"},
        {"HUD2_ActionKey_MoveRight", "Step right"},
        {"HUD2_ActionKey_MoveUp", "Jump"},
        {"HUD2_ActionKey_MoveDown", "Crouch"},
        {"HUD2_ActionKey_TurnLeft", "Turn left"},
        {"HUD2_ActionKey_TurnRight", "Turn right"},
        {"HUD2_ActionKey_TurnUp", "Look up"},
        {"HUD2_ActionKey_TurnDown", "Look down"},
        {"HUD2_ActionKey_ZoomIn", "Zoom in"},
        {"HUD2_ActionKey_ZoomOut", "Zoom out"},
        {"HUD2_ActionKey_LookBack", "Look back"},
        {"HUD2_ActionKey_Walk", "Walk"},
        {"HUD2_ActionKey_WeaponMode", "Draw weapon"},
        {"HUD2_ActionKey_PrimaryAction", "Attack / use"},
        {"HUD2_ActionKey_SecondaryAction", "Parry"},
        {"HUD2_ActionKey_QuickBar", "Quick bar"},
        {"HUD2_ActionKey_Inventory", "Inventory"},
        {"HUD2_ActionKey_Map", "Map"},
        {"HUD2_ActionKey_Log", "Log"},
        {"HUD2_ActionKey_Equipment", "Equipment"},
        {"HUD2_ActionKey_Escape", "Menu"},
        {"HUD2_ActionKey_QuickSave", "Quick save"},
        {"HUD2_ActionKey_QuickLoad", "Quick load"},
        {"HUD2_ActionKey_QuickUse0", "Quick slot 1"},
        {"HUD2_ActionKey_QuickUse1", "Quick slot 2"},
        {"HUD2_ActionKey_QuickUse2", "Quick slot 3"},
        {"HUD2_ActionKey_QuickUse3", "Quick slot 4"},
        {"HUD2_ActionKey_QuickUse4", "Quick slot 5"},
        {"HUD2_ActionKey_QuickUse5", "Quick slot 6"},
        {"HUD2_ActionKey_QuickUse6", "Quick slot 7"},
        {"HUD2_ActionKey_QuickUse7", "Quick slot 8"},
        {"HUD2_ActionKey_QuickUse8", "Quick slot 9"},
        {"HUD2_ActionKey_QuickUse9", "Quick slot 0"},
        {"HUD2_Caption_Action", "Action"},
        {"HUD2_Caption_PrimaryKey", "Key"},
        {"HUD2_Caption_SecondaryKey", "Second key"},
        // The key-capture dialog: "xxx" is the action's key, then the key
        // that cancels.
        {"HUD2_ActionKey_Confirm_Primary", "Press the key to use in place of xxx."},
        {"HUD2_ActionKey_Confirm_Secondary", "Press the second key to use beside xxx."},
        {"HUD2_ActionKey_Cancel", "xxx keeps the keys as they are."},
        // The hunt's animals and creatures and what their bodies give.
        {"FO_Sample_Chicken", "Hen"},
        {"FO_Sample_Pig", "Pig"},
        {"FO_Sample_Cow", "Cow"},
        {"FO_Sample_Wolf", "Wolf"},
        {"FO_Sample_PackWolf", "Wolf of the pack"},
        {"FO_Sample_Boar", "Boar"},
        {"FO_Sample_OldBoar", "Old boar"},
        {"FO_Sample_Stingrat", "Sting rat"},
        {"FO_Sample_Vulture", "Vulture"},
        {"FO_Sample_Dragonfly", "Marsh fly"},
        {"FO_Sample_GiantBug", "Giant beetle"},
        {"FO_Sample_Rotworm", "Rot worm"},
        {"FO_Sample_Ghoul", "Ghoul"},
        {"FO_Sample_Brontok", "Brontok"},
        {"FO_Sample_Scorpion", "Giant scorpion"},
        {"FO_Sample_SwampMummy", "Bog corpse"},
        {"FO_Sample_Gnome", "Gnome"},
        {"FO_Sample_LizardScout", "Lizard scout"},
        {"FO_Sample_Ogre", "Ogre"},
        {"FO_It_Chicken_Raw", "Raw fowl"},
        {"FO_It_Meat_Raw", "Raw meat"},
        {"FO_It_Teeth", "Teeth"},
        {"FO_It_Claw", "Claw"},
        {"FO_It_ColdHeart", "Cold heart"},
        {"FO_It_MothPowder", "Wing dust"},
        {"FO_It_Fur_Wolf", "Wolf pelt"},
        {"FO_It_Fur_Boar", "Boar hide"},
        {"FO_It_Tusk", "Tusk"},
        {"FO_It_Sting", "Sting"},
        {"FO_It_Wings_Dragonfly", "Marsh fly wings"},
        {"FO_It_Wing_Dragonfly", "Beetle wing"},
        {"FO_It_Claw_Rotworm", "Rot worm's jaw"},
        {"FO_It_Horn_Brontok", "Horn"},
        {"FO_It_Claw_Scorpion", "Scorpion's pincer"},
        {"FO_It_Sting_Scorpion", "Scorpion's sting"},
        {"FO_It_Recipe_Horn", "How to take a horn"},
        {"FO_It_Recipe_Tusk", "How to take a tusk"},
        {"FO_It_Recipe_Sting", "How to take a sting"},
        {"FO_It_Recipe_Wing", "How to take wings"},
        {"FO_It_Recipe_Rotworm", "How to take a rot worm's jaw"},
        {"FO_It_Beet", "Beet"},
        {"FO_Sample_AshBeast", "Ash beast"},
        {"FO_Sample_UndeadAshBeast", "Risen ash beast"},
        {"FO_Sample_Nautilus", "Shell crawler"},
        {"FO_It_Heart_Ashbeast", "Ash beast's heart"},
        {"FO_It_Fur_AshBeast", "Ash beast's pelt"},
        {"FO_It_Shell_Nautilus", "Spiral shell"},
        {"FO_It_Sample_BeastScroll", "Scroll of the ash beast"},
        {"FO_It_Sample_ShellScroll", "Scroll of the shell crawler"},
        {"FO_AshBeast", "Ash beast"},
        {"FO_Nautilus", "Shell crawler"},
    };

    // The skills' names and short names, by the tags of the skill table:
    // what the game log writes when an item or a lesson raises one.
    SSampleText const g_arrSkillTexts[] = {
        {"SKILL_HP", "Hit points"},
        {"SKILLTAG_HP", "HP"},
        {"SKILL_MP", "Mana"},
        {"SKILLTAG_MP", "MP"},
        {"SKILL_LV", "Level"},
        {"SKILLTAG_LV", "LV"},
        {"SKILL_XP", "Experience"},
        {"SKILLTAG_XP", "XP"},
        {"SKILL_LP", "Learning points"},
        {"SKILLTAG_LP", "LP"},
        {"SKILL_MAXHP", "Maximum hit points"},
        {"SKILLTAG_MAXHP", "Max HP"},
        {"SKILL_MAXMP", "Maximum mana"},
        {"SKILLTAG_MAXMP", "Max MP"},
        {"SKILL_STR", "Strength"},
        {"SKILLTAG_STR", "STR"},
        {"SKILL_DEX", "Dexterity"},
        {"SKILLTAG_DEX", "DEX"},
        {"SKILL_INT", "Intelligence"},
        {"SKILLTAG_INT", "INT"},
        {"SKILL_ProtEdge", "Protection from blades"},
        {"SKILLTAG_ProtEdge", "Edge"},
        {"SKILL_ProtBlunt", "Protection from blows"},
        {"SKILLTAG_ProtBlunt", "Blunt"},
        {"SKILL_ProtPoint", "Protection from points"},
        {"SKILLTAG_ProtPoint", "Point"},
        {"SKILL_ProtFire", "Protection from fire"},
        {"SKILLTAG_ProtFire", "Fire"},
        {"SKILL_ProtIce", "Protection from frost"},
        {"SKILLTAG_ProtIce", "Frost"},
        {"SKILL_ProtMagic", "Protection from magic"},
        {"SKILLTAG_ProtMagic", "Magic"},
        {"SKILL_CombatSword", "Swords"},
        {"SKILLTAG_CombatSword", "Sword"},
        {"SKILL_CombatAxe", "Axes"},
        {"SKILLTAG_CombatAxe", "Axe"},
        {"SKILL_CombatStaff", "Staves"},
        {"SKILLTAG_CombatStaff", "Staff"},
        {"SKILL_CombatBow", "Bows"},
        {"SKILLTAG_CombatBow", "Bow"},
        {"SKILL_CombatCrossBow", "Crossbows"},
        {"SKILLTAG_CombatCrossBow", "Crossbow"},
        {"SKILL_MagicCircle", "Circle of magic"},
        {"SKILLTAG_MagicCircle", "Circle"},
        {"SKILL_MagicFireball", "Fire magic"},
        {"SKILLTAG_MagicFireball", "Fire"},
        {"SKILL_MagicFrost", "Frost magic"},
        {"SKILLTAG_MagicFrost", "Frost"},
        {"SKILL_MagicMissile", "Missile magic"},
        {"SKILLTAG_MagicMissile", "Missile"},
        {"SKILL_Smith", "Smithing"},
        {"SKILLTAG_Smith", "Smith"},
        {"SKILL_Mining", "Mining"},
        {"SKILLTAG_Mining", "Mining"},
        {"SKILL_Lockpick", "Lock picking"},
        {"SKILLTAG_Lockpick", "Locks"},
        {"SKILL_Pickpocket", "Pickpocketing"},
        {"SKILLTAG_Pickpocket", "Pockets"},
        {"SKILL_Sneak", "Sneaking"},
        {"SKILLTAG_Sneak", "Sneak"},
        {"SKILL_Acrobat", "Acrobatics"},
        {"SKILLTAG_Acrobat", "Acrobat"},
        {"SKILL_Alchemy", "Alchemy"},
        {"SKILLTAG_Alchemy", "Alchemy"},
        {"SKILL_Scribe", "Scroll writing"},
        {"SKILLTAG_Scribe", "Scribe"},
        {"SKILL_Trophy", "Trophies"},
        {"SKILLTAG_Trophy", "Trophy"},
    };

    // Ties a text array to the prefix it is written under, so that arrays of different lengths can
    // lie in one list and go through the same loop. It refers to the array and copies no rows,
    // which holds because the arrays are constants of this file that outlive each call.
    struct SSampleTable
    {
        // Serves as the ini section's name, as the value of its prefix entry and as the file name
        // without its ending. It must therefore differ from table to table: with two alike, the
        // second table's file would replace the first's and the ini would hold two sections of one
        // name. "achievements" is taken as well, by the fixed section added after the loop.
        char const *        m_pcPrefix;
        // The first row of the array, not owned. The pointer no longer knows the array's length,
        // so it is of use only together with the count below.
        SSampleText const * m_pTexts;
        // The number of rows, and the bound of the loop that writes them. A count above the
        // array's real length would read past its end, which is why it is taken from the array's
        // type and not written by hand.
        std::size_t         m_uCount;
    };

    // Takes the array by reference so that the compiler deduces N from its type: the quest array
    // with its four rows gives N = 4, the HUD array with its single row N = 1. A row added to an
    // array is thus counted without any other change. A plain pointer does not fit the parameter,
    // so a table whose length is unknown fails to compile.
    template <std::size_t N> SSampleTable MakeTable(char const * a_pcPrefix, SSampleText const (&a_arrTexts)[N])
    {
        // Here the array turns into a pointer to its first row, and N keeps the length that this
        // conversion drops.
        return SSampleTable{a_pcPrefix, a_arrTexts, N};
    }

    // Writes one whole file, given by its virtual path, and replaces what it held before. The text
    // goes out byte for byte, with no encoding mark in front, so the caller supplies the line
    // ends. False comes back when the path cannot be resolved, in which case the disk is not
    // touched, or when the stream has failed by the end of the write. The table files and the ini
    // both go through here.
    bool WriteText(bCString const & a_strPath, std::string const & a_strText)
    {
        // A copy, because the resolving call changes the string it is given: it goes in as a
        // virtual path and is used below as the physical one. The caller's string is constant and
        // keeps its virtual form.
        bCString strPath(a_strPath);
        if (!eCVirtualFileSystem::GetInstance().MakeAbsPhysicalPath(strPath))
            return false;
        // Built after the resolving has succeeded, since the standard library knows nothing of the
        // "#K4:" form and would take it for part of an ordinary name.
        std::filesystem::path const Path(strPath.GetText());
        // Handing this over picks the form of create_directories that reports a file system error
        // through it instead of throwing. The value is not read afterwards: if the folder could
        // not be made, the stream below fails to open, and the result tells of it.
        std::error_code             Error;
        // An output stream creates a file but no folders, so on a fresh data tree the open below
        // would fail without this step. For a table the folder is the one ending in
        // "compiled/loc", for the ini the one ending in "compiled"; missing folders above them are
        // made too. A folder that is already there is no error, so a repeated run passes through
        // here unharmed.
        std::filesystem::create_directories(Path.parent_path(), Error);
        // Binary, because the texts already carry "\r\n": in text mode Windows would expand the
        // "\n" once more and each line would end in "\r\r\n". Truncating drops the old content, so
        // a shorter table leaves no rows of a longer earlier one behind it.
        std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
        // If the open failed, this writes nothing and throws nothing, as the stream's exceptions
        // are not switched on; the failed state simply stays set for the line below.
        Out << a_strText;
        // The conversion has to be spelled out, since a stream's conversion to bool is explicit
        // and a return statement does not apply it. It gives false after a failed open as well as
        // after a failed insertion.
        return static_cast<bool>(Out);
    }
} // namespace

// Takes no input and builds everything from the constants above, so each run produces the same
// contents and overwrites the earlier files. True means that the six tables and the ini were all
// reported as written. It says nothing about the achievements' table, which the ini names but
// which is not written or looked for here.
bool g_WriteSampleLocalisation()
{
    // A new text array needs an entry here, or its texts reach neither a file nor the ini. The
    // order decides the order of the ini's sections and of the writes; no table depends on
    // another. The list is made anew at each call and holds just pointers and counts.
    SSampleTable const arrTables[] = {MakeTable("info", g_arrInfoTexts),  MakeTable("quest", g_arrQuestTexts),
                                      MakeTable("hud2", g_arrHudTexts),   MakeTable("document", g_arrDocumentTexts),
                                      MakeTable("names", g_arrNameTexts), MakeTable("skills", g_arrSkillTexts)};
    // Gathers the sections of all tables and is written once, after the loop. A table whose file
    // could not be written still keeps its section here, so the ini's contents do not depend on
    // how the writes went.
    std::string        strIni;
    // Starts true and can only fall: once a write has failed, the later successes do not bring it
    // back.
    bool               bDone = true;
    // Each pass stands alone but for the two variables above: it adds one section to the ini text
    // and writes one table file.
    for (SSampleTable const & Table : arrTables)
    {
        // One table a section: its prefix and its two forms (only the text
        // form is written; the binary one is what a tool would compile).
        std::string const strBase = std::string("#K4:/Data/compiled/loc/") + Table.m_pcPrefix;
        // For the prefix "quest" this adds "[quest]", "prefix=quest",
        // "csv=#K4:/Data/compiled/loc/quest.csv" and "bin=#K4:/Data/compiled/loc/quest.bin", each
        // on a line of its own. The chain has to begin with a std::string, because two plain
        // character pointers cannot be added.
        strIni += std::string("[") + Table.m_pcPrefix + "]\r\nprefix=" + Table.m_pcPrefix + "\r\ncsv=" + strBase +
                  ".csv\r\nbin=" + strBase + ".bin\r\n";
        // Made anew for each table, so no rows carry over from the one before. The header names
        // three columns, and the rows below must keep to that number and order.
        std::string strCsv = "ID|English_Text|English_StageDir\r\n";
        // A row is key, bar, text, bar: "QUEST_Sample_Letter|The elder's letter|". The closing bar
        // leaves the third column, the stage direction, present but empty; without it the row
        // would have one column fewer than the header. Rows keep the array's order and repeated
        // keys are not looked for, so a key entered twice in one array comes out as two rows.
        for (std::size_t i = 0; i < Table.m_uCount; ++i)
            strCsv += std::string(Table.m_pTexts[i].m_pcKey) + "|" + Table.m_pTexts[i].m_pcText + "|\r\n";
        // The write stands left of the "&&" on purpose of order: with bDone first, one failure
        // would skip the writes of the tables that follow. As it is, each table is attempted and
        // the failure is still remembered.
        bDone = WriteText(bCString((strBase + ".csv").c_str()), strCsv) && bDone;
    }
    // The achievements' string table, which the achievement project's
    // generator writes beside the project. Its compiled form is named apart
    // from the player's achievement progress ("achievements.bin"), which the
    // archive manager would otherwise find in its place.
    strIni += "[achievements]\r\nprefix=achievements\r\ncsv=#K4:/Data/raw/strings/achievements.csv\r\n"
              "bin=#K4:/Data/compiled/loc/achievement_texts.bin\r\n";
    // The same order as in the loop: the ini is written even when a table has failed, and the
    // result is true only if this write and the earlier ones succeeded. A caller who gets false
    // can't tell which file it was, and the files that did succeed stay on the disk.
    return WriteText(bCString("#K4:/Data/compiled/loc.ini"), strIni) && bDone;
}
