// The HUD's drag and tooltip payloads: one count and one identity through
// both interfaces, the fields each factory stores, the stack and craft
// payloads over a real inventory, and the checked narrowing that tells the
// payload families apart, also from another library.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_wrappers.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "game/hud/ts_equipslotdropdata.h"
#include "game/hud/ts_infodropdata.h"
#include "game/hud/ts_inventorydropdatacraft.h"
#include "game/hud/ts_shortcutdropdata.h"
#include "game/hud/ts_skilldropdata.h"
#include "game/hud/ts_writtendropdata.h"
#include "game/infos/ts_info.h"
#include "game/inventory/ts_recipe_ps.h"
#include "tests/game/ts_inventory_testing.h"

namespace
{
    // A data object of the GUI module that is no payload.
    class CForeignData : public CFXUnknown, public IRKGuiDataObject2
    {
    };

    // Turns a number into a window pointer that serves for comparison alone. Nothing lies behind
    // it, so a test must not call a method on it or hand it to code that would.
    eCGuiWindow2 * FakeWindow(std::uintptr_t a_uValue)
    {
        // Payloads never look through the window pointers they carry.
        return reinterpret_cast<eCGuiWindow2 *>(a_uValue);
    }

    // Adds recipes to the inventory world and holds a reference to each until TearDown, so a test
    // that uses MakeRecipe has nothing to release itself.
    class DropData : public CInventoryWorld
    {
    protected:
        void TearDown() override
        {
            // The recipe references go first, while the world that the base class tears down next
            // still exists.
            for (gCRecipe_PS * pRecipe : m_arrRecipes)
                pRecipe->ReleaseReference();
            CInventoryWorld::TearDown();
        }
        // A recipe item whose recipe makes the result.
        eCTemplateEntity * MakeRecipe(char const * a_pcName, eCTemplateEntity * a_pResult)
        {
            // The recipe is a property set on an ordinary item template. Its result item is set
            // before it is attached, and the pointer is stored so that TearDown can give back the
            // reference from CreateObject.
            eCTemplateEntity * pTemplate = MakeItem(a_pcName);
            auto *             pRecipe   = static_cast<gCRecipe_PS *>(gCRecipe_PS::CreateObject());
            pRecipe->AccessResultItem().SetEntity(a_pResult);
            EXPECT_TRUE(pTemplate->AddPropertySet(pRecipe));
            m_arrRecipes.push_back(pRecipe);
            return pTemplate;
        }
        std::vector<gCRecipe_PS *> m_arrRecipes;
    };

    // Pairs a factory call with the kind its payload should narrow to. The factory is a
    // std::function because the info entry captures a pointer, which a plain function pointer
    // could not carry.
    struct SPayload
    {
        char const *                         m_pcName;
        std::function<IRKGuiDataObject2 *()> m_fnSpawn;
        gEDropDataKind                       m_enuKind;
    };

    // Lists one factory for each payload kind under test. Nothing is spawned here: a call of
    // m_fnSpawn makes a new payload whose single reference the caller must release. The info entry
    // captures a_pInfo as a raw pointer, so the info object has to outlive the calls. A new kind
    // needs an entry here and a case in Narrow, and in Accepts too if it takes in other kinds.
    std::vector<SPayload> AllPayloads(gCInfo const * a_pInfo)
    {
        return {
            {"base", [] { return gCBaseDropData::Spawn(3, nullptr, eCEntityProxy()); }, gEDropDataKind_Base},
            {"equipslot", [] { return gCEquipslotDropData::Spawn(gEEquipSlot_Armor, 4); }, gEDropDataKind_Equipslot},
            {"inventory", [] { return gCInventoryDropData::Spawn(0, nullptr, nullptr); }, gEDropDataKind_Inventory},
            {"craft", [] { return gCInventoryDropDataCraft::Spawn(0, nullptr, nullptr); },
             gEDropDataKind_InventoryCraft},
            {"shortcut", [] { return gCShortcutDropData::Spawn(7, 5); }, gEDropDataKind_Shortcut},
            {"written", [] { return gCWrittenDropData::Spawn(bCUnicodeString("Note")); }, gEDropDataKind_Written},
            {"info", [a_pInfo] { return gCInfoDropData::Spawn(a_pInfo); }, gEDropDataKind_Info},
            {"skill", [] { return gCSkillDropData::Create(12, nullptr, nullptr); }, gEDropDataKind_Skill},
        };
    }

    // Which payloads each narrowing accepts.
    bool Accepts(gEDropDataKind a_enuNarrow, gEDropDataKind a_enuPayload)
    {
        // The expected answers, written out apart from the narrowing code so that the two can be
        // checked against each other. The relation runs one way: narrowing a craft payload to the
        // inventory class succeeds, but narrowing a plain inventory payload to the craft class
        // fails.
        switch (a_enuNarrow)
        {
        // Six of the eight kinds pass as base payloads. Info and skill payloads are data objects
        // too, but stand outside the base family.
        case gEDropDataKind_Base:
            return a_enuPayload != gEDropDataKind_Info && a_enuPayload != gEDropDataKind_Skill;
        case gEDropDataKind_Inventory:
            return a_enuPayload == gEDropDataKind_Inventory || a_enuPayload == gEDropDataKind_InventoryCraft;
        // The remaining kinds accept nothing but themselves; a shortcut narrowing, for example,
        // refuses a base payload.
        default:
            return a_enuNarrow == a_enuPayload;
        }
    }

    // Picks the FromDataObject of the class that belongs to the kind. The classes share no common
    // result type, so the answer comes back as a plain address, good for a null check but not for
    // a cast to another payload class.
    void const * Narrow(gEDropDataKind a_enuNarrow, IRKGuiDataObject2 * a_pData)
    {
        switch (a_enuNarrow)
        {
        case gEDropDataKind_Base:
            return gCBaseDropData::FromDataObject(a_pData);
        case gEDropDataKind_Equipslot:
            return gCEquipslotDropData::FromDataObject(a_pData);
        case gEDropDataKind_Inventory:
            return gCInventoryDropData::FromDataObject(a_pData);
        case gEDropDataKind_InventoryCraft:
            return gCInventoryDropDataCraft::FromDataObject(a_pData);
        case gEDropDataKind_Shortcut:
            return gCShortcutDropData::FromDataObject(a_pData);
        case gEDropDataKind_Written:
            return gCWrittenDropData::FromDataObject(a_pData);
        case gEDropDataKind_Info:
            return gCInfoDropData::FromDataObject(a_pData);
        case gEDropDataKind_Skill:
            return gCSkillDropData::FromDataObject(a_pData);
        }
        // Reached when a kind has no case above. Such a kind looks like a refused payload, so the
        // tests that expect a match would fail for it.
        return nullptr;
    }
} // namespace

TEST_F(DropData, EveryPayloadHasOneCountAndOneIdentityThroughBothInterfaces)
{
    auto *       pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
    // A made-up identifier that stands for neither interface, used for the query that must be
    // refused.
    RKGUID const Other = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    for (SPayload const & Payload : AllPayloads(pInfo))
    {
        SCOPED_TRACE(Payload.m_pcName);
        IRKGuiDataObject2 * pData = Payload.m_fnSpawn();
        ASSERT_NE(pData, nullptr);
        IRKUnknown * pRoot = pData;

        void * pAsData = nullptr;
        // A successful query also adds a reference, which the count further down includes. The
        // answer must be the very same address, whichever of the two interfaces is asked.
        EXPECT_EQ(pRoot->QueryInterface(IID_IRKGuiDataObject2, &pAsData), 0x10000000u);
        EXPECT_EQ(pAsData, static_cast<void *>(pData));
        void * pAsRoot = nullptr;
        EXPECT_EQ(pData->QueryInterface(IID_IRKUnknown, &pAsRoot), 0x10000000u);
        EXPECT_EQ(pAsRoot, static_cast<void *>(pRoot));
        // Starts out non-null so that the check below proves that a refused query clears the
        // output pointer and doesn't just leave it alone.
        void * pAsOther = pData;
        EXPECT_EQ(pData->QueryInterface(Other, &pAsOther), 0x0FFFFFFFu);
        EXPECT_EQ(pAsOther, nullptr);

        // The factory's reference and the two answered ones, counted once.
        EXPECT_EQ(pData->AddRef(), 4u);
        // The releases alternate between the two interface pointers, and the count still falls in
        // single steps from 4 to 1. Two separate counts would break the sequence.
        EXPECT_EQ(pRoot->Release(), 3u);
        EXPECT_EQ(pData->Release(), 2u);
        EXPECT_EQ(pRoot->Release(), 1u);
        // Checked while one reference is left, so the null after the last release is due to the
        // object's end and not to a narrowing that never worked.
        EXPECT_NE(Narrow(Payload.m_enuKind, pData), nullptr);
        EXPECT_EQ(pData->Release(), 0u);
        // Gone: its address no longer narrows to anything.
        EXPECT_EQ(Narrow(Payload.m_enuKind, pData), nullptr);
    }
    // Released after the loop because the info factory uses this pointer whenever it spawns.
    pInfo->ReleaseReference();
}

TEST_F(DropData, EachNarrowingAcceptsItsOwnClassesAndNothingElse)
{
    auto *                pInfo    = static_cast<gCInfo *>(gCInfo::CreateObject());
    std::vector<SPayload> arrKinds = AllPayloads(pInfo);
    // Lives on the stack and is never released. It implements the same data object interface as
    // the payloads, so having that interface alone must not be enough to narrow.
    CForeignData          Foreign;
    for (SPayload const & Payload : arrKinds)
    {
        IRKGuiDataObject2 * pData = Payload.m_fnSpawn();
        ASSERT_NE(pData, nullptr);
        for (SPayload const & Narrowing : arrKinds)
        {
            SCOPED_TRACE(std::string(Payload.m_pcName) + " as " + Narrowing.m_pcName);
            // Eight payloads against eight narrowings give 64 pairs. Comparing with Accepts
            // catches both a wrong refusal and a wrong match, such as a skill payload taken for a
            // base one.
            EXPECT_EQ(Narrow(Narrowing.m_enuKind, pData) != nullptr, Accepts(Narrowing.m_enuKind, Payload.m_enuKind));
            EXPECT_EQ(Narrow(Narrowing.m_enuKind, &Foreign), nullptr);
            EXPECT_EQ(Narrow(Narrowing.m_enuKind, nullptr), nullptr);
        }
        pData->Release();
    }
    pInfo->ReleaseReference();
}

TEST_F(DropData, FactoriesAndCopiesStoreTheFieldsAsEachClassKeepsThem)
{
    // An arbitrary non-null address; the checks below just compare it.
    eCGuiWindow2 * const pWindow = FakeWindow(0x1000);
    eCEntityProxy const  Owner(m_pOwner);

    gCBaseDropData * pBase = gCBaseDropData::Spawn(6, pWindow, Owner);
    EXPECT_EQ(pBase->GetStackIndex(), 6);
    EXPECT_EQ(pBase->GetSender(), pWindow);
    EXPECT_EQ(pBase->GetStackOwner().GetEntity(), m_pOwner);
    // The inventory list fills an empty payload through the setters.
    gCBaseDropData * pEmpty = gCBaseDropData::Spawn(-1, nullptr, eCEntityProxy());
    // -1 marks a payload without a stack, since 0 is a valid index.
    EXPECT_EQ(pEmpty->GetStackIndex(), -1);
    EXPECT_EQ(pEmpty->GetStackOwner().GetEntity(), nullptr);
    pEmpty->SetStackIndex(2);
    pEmpty->SetSender(pWindow);
    pEmpty->SetStackOwner(Owner);
    EXPECT_EQ(pEmpty->GetStackIndex(), 2);
    EXPECT_EQ(pEmpty->GetSender(), pWindow);
    EXPECT_EQ(pEmpty->GetStackOwner().GetEntity(), m_pOwner);
    pEmpty->Release();

    // A copy is a new object with the fields and no references of its own.
    gCBaseDropData Copy(*pBase);
    EXPECT_EQ(Copy.GetStackIndex(), 6);
    EXPECT_EQ(Copy.GetStackOwner().GetEntity(), m_pOwner);
    // The count belongs to the object and is not copied: pBase stands at 1 while the copy starts
    // at 0. Copies on the stack end with their scope and must not be released.
    EXPECT_EQ(Copy.GetRefCount(), 0u);
    // Narrowing works for a copy on the stack with a count of 0, so it depends neither on a
    // factory nor on a held reference.
    EXPECT_EQ(gCBaseDropData::FromDataObject(&Copy), &Copy);
    gCBaseDropData Assigned;
    EXPECT_EQ(Assigned.GetStackIndex(), -1);
    EXPECT_EQ(Assigned.GetSender(), nullptr);
    Assigned = *pBase;
    EXPECT_EQ(Assigned.GetSender(), pWindow);
    // Copying and assigning from pBase took no reference on it, so the release below is its last.
    EXPECT_EQ(pBase->GetRefCount(), 1u);
    pBase->Release();

    struct SCase
    {
        char const *     m_pcName;
        gCBaseDropData * m_pData;
        TSI32            m_iStackIndex;
    };
    gCEquipslotDropData * pEquip    = gCEquipslotDropData::Spawn(gEEquipSlot_RangedAmmo, 9);
    gCShortcutDropData *  pShortcut = gCShortcutDropData::Spawn(3, 8);
    gCWrittenDropData *   pWritten  = gCWrittenDropData::Spawn(bCUnicodeString("A letter"));
    gCInventoryDropData * pStack    = gCInventoryDropData::Spawn(5, m_pOwner, pWindow);
    // The second argument of the equipslot and shortcut factories ends up as the base class's
    // stack index, 9 and 8 here. The written and inventory payloads leave it at -1.
    for (SCase const & Case : {SCase{"equipslot", pEquip, 9}, SCase{"shortcut", pShortcut, 8},
                               SCase{"written", pWritten, -1}, SCase{"inventory", pStack, -1}})
    {
        SCOPED_TRACE(Case.m_pcName);
        EXPECT_EQ(Case.m_pData->GetStackIndex(), Case.m_iStackIndex);
        // This holds for the inventory payload as well, although it was spawned with a window and
        // an owner. It keeps them in fields of its own, read through GetSourceWindow and
        // GetInventory, so code that has just the base class sees neither.
        EXPECT_EQ(Case.m_pData->GetSender(), nullptr);
        EXPECT_EQ(Case.m_pData->GetStackOwner().GetEntity(), nullptr);
    }
    EXPECT_EQ(pEquip->GetEquipslot(), gEEquipSlot_RangedAmmo);
    // Copies through the derived class, so the slot must come along with the base fields.
    EXPECT_EQ(gCEquipslotDropData(*pEquip).GetEquipslot(), gEEquipSlot_RangedAmmo);
    EXPECT_EQ(pShortcut->GetShortcutIndex(), 3);
    EXPECT_EQ(gCShortcutDropData().GetShortcutIndex(), -1);
    EXPECT_TRUE(pWritten->GetToolTipText() == bCUnicodeString("A letter"));
    // Starts with a different text so that the assignment has something to replace.
    gCWrittenDropData Other(bCUnicodeString("x"));
    Other = *pWritten;
    EXPECT_TRUE(Other.GetToolTipText() == bCUnicodeString("A letter"));
    EXPECT_EQ(pStack->GetStack(), 5);
    EXPECT_EQ(pStack->GetInventory(), m_pOwner);
    EXPECT_EQ(pStack->GetSourceWindow(), pWindow);
    // The casts give the list one element type, which the loop needs to deduce it from four
    // different classes. Each payload still holds the single reference from its factory.
    for (gCBaseDropData * pData : {static_cast<gCBaseDropData *>(pEquip), static_cast<gCBaseDropData *>(pShortcut),
                                   static_cast<gCBaseDropData *>(pWritten), static_cast<gCBaseDropData *>(pStack)})
        pData->Release();

    auto *           pInfo     = static_cast<gCInfo *>(gCInfo::CreateObject());
    gCInfoDropData * pInfoData = gCInfoDropData::Spawn(pInfo);
    EXPECT_EQ(pInfoData->GetInfo(), pInfo);
    gCInfoDropData InfoCopy(*pInfoData);
    EXPECT_EQ(InfoCopy.GetInfo(), pInfo);
    pInfoData->Release();
    pInfo->ReleaseReference();

    // The skill payload has its own sender and entity, and unlike the inventory payload it returns
    // the window through GetSender.
    gCSkillDropData * pSkill = gCSkillDropData::Create(17, m_pOwner, pWindow);
    EXPECT_EQ(pSkill->GetSkill(), 17);
    EXPECT_EQ(pSkill->GetEntity(), m_pOwner);
    EXPECT_EQ(pSkill->GetSender(), pWindow);
    pSkill->Release();
}

TEST_F(DropData, TheInventoryPayloadNamesTheStacksTemplateOnlyForARealStack)
{
    eCTemplateEntity * pSword = MakeItem("It_Sword", gEItemUseType_1H);
    // The returned 0 is the index of the new stack, which the first case below relies on.
    ASSERT_EQ(m_pInventory->CreateItems(pSword, 1, gEStackType_Normal), 0);
    // An entity without an inventory, for the case where there is an owner but nothing to look a
    // stack up in.
    eCDynamicEntity * pBare = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
    ASSERT_NE(pBare, nullptr);
    struct SCase
    {
        char const * m_pcName;
        TSU32        m_u32Stack;
        eCEntity *   m_pInventory;
        eCEntity *   m_pTemplate;
    };
    // Stack 0 is the only one, so index 1 is the first invalid one. 0x80000000 turns negative when
    // read as a signed 32-bit number, so a signed comparison with the stack count would wrongly
    // let it pass.
    for (SCase const & Case :
         {SCase{"the stack", 0, m_pOwner, pSword}, SCase{"past the last", 1, m_pOwner, nullptr},
          SCase{"far past", 0x80000000u, m_pOwner, nullptr}, SCase{"no inventory component", 0, pBare, nullptr},
          SCase{"no entity", 0, nullptr, nullptr}})
    {
        SCOPED_TRACE(Case.m_pcName);
        gCInventoryDropData * pData = gCInventoryDropData::Spawn(Case.m_u32Stack, Case.m_pInventory, nullptr);
        ASSERT_NE(pData, nullptr);
        EXPECT_EQ(pData->GetTemplate(), Case.m_pTemplate);
        // The payload returns the entity it was given even if no template was found, so a non-null
        // inventory doesn't mean that the stack exists.
        EXPECT_EQ(pData->GetInventory(), Case.m_pInventory);
        gCInventoryDropData Copy(*pData);
        EXPECT_EQ(Copy.GetTemplate(), Case.m_pTemplate);
        pData->Release();
    }
}

TEST_F(DropData, TheCraftPayloadLooksThroughARecipeToItsResult)
{
    eCTemplateEntity * pPotion = MakeItem("It_Potion");
    eCTemplateEntity * pRecipe = MakeRecipe("It_Recipe_Potion", pPotion);
    ASSERT_EQ(m_pInventory->CreateItems(pPotion, 2, gEStackType_Normal), 0);
    // The potions take stack 0 and the recipe item stack 1; the cases below address them by these
    // indices.
    ASSERT_EQ(m_pInventory->CreateItems(pRecipe, 1, gEStackType_Normal), 1);
    struct SCase
    {
        char const * m_pcName;
        TSI32        m_iStack;
        eCEntity *   m_pTemplate;
        eCEntity *   m_pRecipe;
    };
    // Stack 1 holds the recipe item, so the template is the potion it makes and the recipe is the
    // item itself. Stack 0 holds plain potions, which are their own template and have no recipe.
    // Index -1 yields null for both.
    for (SCase const & Case : {SCase{"a recipe item", 1, pPotion, pRecipe}, SCase{"no recipe", 0, pPotion, nullptr},
                               SCase{"no stack", -1, nullptr, nullptr}})
    {
        SCOPED_TRACE(Case.m_pcName);
        gCInventoryDropDataCraft * pData = gCInventoryDropDataCraft::Spawn(Case.m_iStack, m_pOwner, nullptr);
        ASSERT_NE(pData, nullptr);
        EXPECT_EQ(pData->GetTemplate(), Case.m_pTemplate);
        EXPECT_EQ(pData->GetRecipe(), Case.m_pRecipe);
        // The index is kept as given, even the -1 that names no stack.
        EXPECT_EQ(pData->GetStack(), Case.m_iStack);
        pData->Release();
    }
}

TEST_F(DropData, AnotherLibraryNarrowsPayloadsMadeInTheGameAndTheGameNarrowsItsOwn)
{
    char acFolder[4096];
    g_GetModuleFolder(acFolder, sizeof(acFolder));
    std::string const strPath  = std::string(acFolder) + "/libdrop_data_fixture.so";
    // RTLD_NOW resolves the library's symbols at load, so a missing one fails here and not in a
    // later call. RTLD_LOCAL keeps its symbols from being offered to libraries loaded afterwards.
    void *            pLibrary = dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(pLibrary, nullptr) << dlerror();
    using FCall   = std::intptr_t (*)(std::intptr_t);
    // The functions are found by name at run time, so the compiler can't check their signatures.
    // They must match FCall, with pointers passed as integers.
    auto pfnStack = reinterpret_cast<FCall>(dlsym(pLibrary, "DropDataFixture_StackIndex"));
    auto pfnSkill = reinterpret_cast<FCall>(dlsym(pLibrary, "DropDataFixture_Skill"));
    auto pfnSpawn = reinterpret_cast<FCall>(dlsym(pLibrary, "DropDataFixture_Spawn"));
    ASSERT_NE(pfnStack, nullptr);
    ASSERT_NE(pfnSkill, nullptr);
    ASSERT_NE(pfnSpawn, nullptr);

    // The parameter type matters: it converts a payload to its data object interface before the
    // address becomes a number. CForeignData has two bases, so the address of the whole object may
    // differ from that of the interface.
    auto Address                 = [](IRKGuiDataObject2 * a_pData) { return reinterpret_cast<std::intptr_t>(a_pData); };
    gCEquipslotDropData * pEquip = gCEquipslotDropData::Spawn(gEEquipSlot_Helmet, 11);
    gCSkillDropData *     pSkill = gCSkillDropData::Create(4, nullptr, nullptr);
    CForeignData          Foreign;
    EXPECT_EQ(pfnStack(Address(pEquip)), 11);
    // -100 is the fixture library's answer for a refused payload. It can't be mistaken for the
    // values stored here, or for the -1 of an empty stack index.
    EXPECT_EQ(pfnStack(Address(pSkill)), -100);
    EXPECT_EQ(pfnStack(Address(&Foreign)), -100);
    EXPECT_EQ(pfnSkill(Address(pSkill)), 4);
    EXPECT_EQ(pfnSkill(Address(pEquip)), -100);
    pEquip->Release();
    pSkill->Release();

    // Now the other direction: the library makes the payload and the game narrows it. The number
    // returned is the address of the data object interface, so it is cast back to exactly that
    // type.
    auto * pMade = reinterpret_cast<IRKGuiDataObject2 *>(pfnSpawn(23));
    ASSERT_NE(pMade, nullptr);
    gCBaseDropData * pBase = gCBaseDropData::FromDataObject(pMade);
    ASSERT_NE(pBase, nullptr);
    EXPECT_EQ(pBase->GetStackIndex(), 23);
    EXPECT_EQ(gCSkillDropData::FromDataObject(pMade), nullptr);
    // The count of 0 shows that narrowing added no reference. The payload has to be gone before
    // dlclose, as the code that destroys it may lie in the library.
    EXPECT_EQ(pMade->Release(), 0u);
    dlclose(pLibrary);
}
