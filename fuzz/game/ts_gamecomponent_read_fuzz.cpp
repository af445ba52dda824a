// Reads one game component from arbitrary bytes: the first byte picks the
// class (modulo 13: item, damage, inventory, inventory stack, combat
// component, recipe, book, letter, map, map information, projectile and
// the two flight paths), the rest is read through a property-object accessor of that
// class (class name, then the object: properties, then the class's own
// data). Whatever the counts
// and versions say, the reader must stay inside the bytes, allocate no more
// than they can hold and refuse what it cannot read. An object that was
// read writes a record that reads back to the same bytes.
//
// The seeds are records of each class and stored version (item 56 and 57,
// damage 77 and 78, the inventory with stack list 1 and 2 and default slots
// 1, 2 and 3, a stack, a combat component, a recipe, a book (and one whose
// header is stored under the older type "eCLocString"), a letter, a map with its own
// block in version 2 and in version 1 with two legacy records, map
// information, a projectile and both flight paths), written into the folder named by
// KALDER_GAMECOMPONENT_SEEDS when that is set:
//
//   KALDER_GAMECOMPONENT_SEEDS=fuzz/corpus/gamecomponent_read build/test/bin/fuzz_gamecomponent_read -runs=0
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/combat/ts_damage_ps.h"
#include "game/combat/ts_flightpath.h"
#include "game/combat/ts_projectile2_ps.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_book_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/inventory/ts_map_ps.h"
#include "game/inventory/ts_mapinfo_ps.h"
#include "game/inventory/ts_recipe_ps.h"

namespace
{
    char const * const    g_arrClassNames[] = {"gCItem_PS",          "gCDamage_PS",       "gCInventory_PS",
                                               "gCInventoryStack",   "gCCombatSystem_PS", "gCRecipe_PS",
                                               "gCBook_PS",          "gCLetter_PS",       "gCMap_PS",
                                               "gCMapInfo_PS",       "gCProjectile2_PS",  "gCFlightPathBallistic",
                                               "gCFlightPathSeeking"};
    constexpr std::size_t g_uClassCount     = sizeof(g_arrClassNames) / sizeof(g_arrClassNames[0]);

    // A map whose own block is the older one with two legacy records.
    class COldMap : public gCMap_PS
    {
    public:
        TSBool OnWrite(bCOStream & a_Stream) override
        {
            a_Stream.Write(static_cast<TSU16>(1));
            a_Stream.Write(static_cast<TSI32>(2));
            a_Stream.Write(static_cast<TSU32>(0));
            for (char const * pcName : {"Old_A", "Old_B"})
            {
                a_Stream << bCString(pcName);
                for (TSF32 fCoordinate : {1.0f, 2.0f, 3.0f})
                    a_Stream.Write(fCoordinate);
                a_Stream.Write(true);
            }
            return TSTrue;
        }
    };

    // An item that writes its trailer as an older version did.
    class COldItem : public gCItem_PS
    {
    public:
        TSBool OnWrite(bCOStream & a_Stream) override
        {
            a_Stream.Write(static_cast<TSU16>(56));
            a_Stream.Write(static_cast<TSU32>(GetSlot()));
            a_Stream.Write(static_cast<TSU8>(IsVisible() ? 1 : 0));
            return TSTrue;
        }
    };

    class COldDamage : public gCDamage_PS
    {
    public:
        TSBool OnWrite(bCOStream & a_Stream) override
        {
            a_Stream.Write(static_cast<TSU16>(77));
            return TSTrue;
        }
    };

    // An inventory that writes its stack list and default slots in the
    // older versions.
    class COldInventory : public gCInventory_PS
    {
    public:
        COldInventory(TSU16 a_u16List, TSU16 a_u16Defaults) : m_u16List(a_u16List), m_u16Defaults(a_u16Defaults) {}
        TSBool OnWrite(bCOStream & a_Stream) override
        {
            a_Stream.Write(static_cast<TSU16>(212));
            a_Stream.Write(m_u16List);
            if (m_u16List == 1)
                a_Stream.Write(static_cast<TSI32>(m_arrStacks.GetCount()));
            else
            {
                a_Stream.Write(static_cast<TSU8>(1));
                a_Stream.Write(static_cast<TSU32>(m_arrStacks.GetCount()));
            }
            for (TSI32 i = 0; i < m_arrStacks.GetCount(); ++i)
            {
                if (m_u16List == 1)
                    bCAccessorPropertyObject(static_cast<bCObjectBase *>(&m_arrStacks[i])).Write(a_Stream);
                else
                    m_arrStacks[i].Write(a_Stream);
            }
            a_Stream.Write(m_u16Defaults);
            if (m_u16Defaults == 1)
                a_Stream.Write(static_cast<TSI32>(gESlot_Count));
            else if (m_u16Defaults == 2)
            {
                a_Stream.Write(static_cast<TSU8>(1));
                a_Stream.Write(static_cast<TSU32>(gESlot_Count));
            }
            else
                a_Stream.Write(static_cast<TSU32>(2));
            for (TSI32 i = 0; i < gESlot_Count; ++i)
            {
                gCInventorySlot & Slot = GetDefaultSlot(static_cast<gESlot>(i));
                if (m_u16Defaults == 1)
                    bCAccessorPropertyObject(static_cast<bCObjectBase *>(&Slot)).Write(a_Stream);
                else if (m_u16Defaults == 2)
                    Slot.Write(a_Stream);
                else if (i == gESlot_Head || i == gESlot_Body)
                {
                    a_Stream.Write(static_cast<TSU32>(i));
                    Slot.Write(a_Stream);
                }
            }
            return TSTrue;
        }

        // The stacks it writes (of templates that are not loaded).
        bTObjArray<gCInventoryStack> m_arrStacks;

    private:
        TSU16 m_u16List;
        TSU16 m_u16Defaults;
    };

    std::string Record(bCObjectBase & a_Object)
    {
        bCMemoryStream Out;
        bCAccessorPropertyObject(&a_Object).Write(Out);
        return g_FuzzStreamBytes(Out);
    }

    // The book's record with its first text (the header) stored under the
    // older type name "eCLocString": four bytes shorter, so the body's frame
    // (after the class name, the object header and the body version) counts
    // four fewer.
    std::string OldTypeRecord(gCBook_PS & a_Book)
    {
        std::string       strBytes = Record(a_Book);
        std::string const strNew   = std::string("\x0F\x00", 2) + "gCBookLocString";
        std::size_t const uAt      = strBytes.find(strNew);
        if (uAt == std::string::npos)
            return strBytes;
        strBytes.replace(uAt, strNew.size(), std::string("\x0B\x00", 2) + "eCLocString");
        std::size_t const uFrame  = 3 + 3 + 2 + std::string("gCBook_PS").size() + 5 + 2;
        TSU32             u32Size = 0;
        std::memcpy(&u32Size, strBytes.data() + uFrame, sizeof(u32Size));
        u32Size -= 4;
        std::memcpy(strBytes.data() + uFrame, &u32Size, sizeof(u32Size));
        return strBytes;
    }

    void WriteSeeds(char const * a_pcFolder)
    {
        COldItem * pOldItem = new COldItem;
        pOldItem->PostInitializeProperties();
        pOldItem->SetUseType(gEItemUseType_Ring);
        g_WriteFuzzSeed(a_pcFolder, "item_56", std::string(1, '\0') + Record(*pOldItem));
        pOldItem->ReleaseReference();
        auto * pItem = static_cast<gCItem_PS *>(gCItem_PS::CreateObject());
        pItem->SetSlot(gESlot_Body);
        pItem->SetGoldValue(12);
        bTObjArray<gCModifySkill> arrModify;
        arrModify.Add(gCModifySkill(gESkill_Stat_STR, 5, gESkillModifier_AddValue));
        pItem->SetModifySkills(arrModify);
        g_WriteFuzzSeed(a_pcFolder, "item_57", std::string(1, '\0') + Record(*pItem));
        pItem->ReleaseReference();

        COldDamage * pOldDamage = new COldDamage;
        pOldDamage->PostInitializeProperties();
        g_WriteFuzzSeed(a_pcFolder, "damage_77", std::string(1, '\x01') + Record(*pOldDamage));
        pOldDamage->ReleaseReference();
        auto * pDamage = static_cast<gCDamage_PS *>(gCDamage_PS::CreateObject());
        pDamage->SetDamageAmount(25);
        g_WriteFuzzSeed(a_pcFolder, "damage_78", std::string(1, '\x01') + Record(*pDamage));
        pDamage->ReleaseReference();

        auto * pCombat = static_cast<gCCombatSystem_PS *>(gCCombatSystem_PS::CreateObject());
        pCombat->SetCombatSpecies(bCString("Human"));
        pCombat->SetFightVoice(bCString("Fighter1"));
        g_WriteFuzzSeed(a_pcFolder, "combatsystem", std::string(1, '\x04') + Record(*pCombat));
        pCombat->ReleaseReference();

        struct SVersions
        {
            TSU16        u16List, u16Defaults;
            char const * pcName;
        };
        for (SVersions const & Versions :
             {SVersions{1, 1, "inventory_list1_defaults1"}, SVersions{2, 2, "inventory_list2_defaults2"},
              SVersions{2, 3, "inventory_list2_defaults3"}})
        {
            COldInventory * pInventory = new COldInventory(Versions.u16List, Versions.u16Defaults);
            pInventory->PostInitializeProperties();
            bCPropertyID ID;
            ID.CreateFromString(bCString("It_FuzzSeed"));
            for (TSI32 i = 0; i < 2; ++i)
            {
                gCInventoryStack & Stack = pInventory->m_arrStacks.AddNew();
                Stack.PostInitializeProperties();
                Stack.AccessTemplate().SetEntity(ID);
                Stack.SetAmount(5 + i);
                Stack.SetQuickSlot(i);
            }
            pInventory->GetDefaultSlot(gESlot_Head).AccessTemplate().SetEntity(ID);
            pInventory->GetDefaultSlot(gESlot_Body).AccessTemplate().SetEntity(ID);
            g_WriteFuzzSeed(a_pcFolder, Versions.pcName, std::string(1, '\x02') + Record(*pInventory));
            pInventory->ReleaseReference();
        }
        gCInventoryStack Stack;
        Stack.PostInitializeProperties();
        Stack.SetAmount(30);
        Stack.SetSelectLimit(10);
        Stack.SetSelection(4);
        Stack.SetType(gEStackType_Trade);
        g_WriteFuzzSeed(a_pcFolder, "stack", std::string(1, '\x03') + Record(Stack));

        auto * pRecipe         = static_cast<gCRecipe_PS *>(gCRecipe_PS::CreateObject());
        pRecipe->AccessCraft() = gERecipeCategory_Smith_Forge;
        gCCraftIngredient Ingredient;
        Ingredient.SetItemAmount(2);
        pRecipe->AccessCraftIngredients().Add(Ingredient);
        pRecipe->AccessRequiredSkills().Add(gCSkillValue(gESkill_Misc_Smith, 3));
        pRecipe->SetResultAmount(1);
        g_WriteFuzzSeed(a_pcFolder, "recipe", std::string(1, '\x05') + Record(*pRecipe));
        pRecipe->ReleaseReference();

        auto * pBook = static_cast<gCBook_PS *>(gCBook_PS::CreateObject());
        pBook->AccessHeader().SetID(bCString("BOOK_Header"));
        pBook->AccessLeftText().SetID(bCString("BOOK_Left"));
        g_WriteFuzzSeed(a_pcFolder, "book", std::string(1, '\x06') + Record(*pBook));
        g_WriteFuzzSeed(a_pcFolder, "book_oldtype", std::string(1, '\x06') + OldTypeRecord(*pBook));
        pBook->ReleaseReference();

        auto * pLetter = static_cast<gCLetter_PS *>(gCLetter_PS::CreateObject());
        pLetter->AccessText().SetID(bCString("LETTER_Text"));
        g_WriteFuzzSeed(a_pcFolder, "letter", std::string(1, '\x07') + Record(*pLetter));
        pLetter->ReleaseReference();

        auto * pMap = static_cast<gCMap_PS *>(gCMap_PS::CreateObject());
        pMap->InsertEntity(bCString("Marker_A"), bCString("img_overlay"));
        pMap->SetMapTopLeft(bCVector2(0.0f, 1000.0f));
        pMap->SetMapBottomRight(bCVector2(1000.0f, 0.0f));
        g_WriteFuzzSeed(a_pcFolder, "map_2", std::string(1, '\x08') + Record(*pMap));
        pMap->ReleaseReference();
        COldMap * pOldMap = new COldMap;
        pOldMap->PostInitializeProperties();
        g_WriteFuzzSeed(a_pcFolder, "map_1", std::string(1, '\x08') + Record(*pOldMap));
        pOldMap->ReleaseReference();

        auto * pInfo                = static_cast<gCMapInfo_PS *>(gCMapInfo_PS::CreateObject());
        pInfo->AccessCalcRotation() = true;
        g_WriteFuzzSeed(a_pcFolder, "mapinfo", std::string(1, '\x09') + Record(*pInfo));
        pInfo->ReleaseReference();

        auto * pProjectile                   = static_cast<gCProjectile2_PS *>(gCProjectile2_PS::CreateObject());
        pProjectile->AccessEnableSweepTest() = true;
        g_WriteFuzzSeed(a_pcFolder, "projectile", std::string(1, '\x0A') + Record(*pProjectile));
        pProjectile->ReleaseReference();

        gCFlightPathBallistic Ballistic;
        Ballistic.PostInitializeProperties();
        g_WriteFuzzSeed(a_pcFolder, "flightpath_ballistic", std::string(1, '\x0B') + Record(Ballistic));
        gCFlightPathSeeking Seeking;
        g_WriteFuzzSeed(a_pcFolder, "flightpath_seeking", std::string(1, '\x0C') + Record(Seeking));
    }

    // Reads the record; the object read (the caller's), or null.
    bCObjectBase * ReadRecord(std::uint8_t const * a_pData, std::size_t a_Size)
    {
        bCMemoryStream In;
        if (a_Size)
            In.Write(a_pData, static_cast<TSU32>(a_Size));
        In.SetPosition(0, bEStreamSeekMode_Begin);
        // The accessor form: u16 1, bool present, the object's record.
        TSU16 u16Version = 0;
        bool  bPresent   = false;
        In.Read(u16Version);
        In.Read(bPresent);
        if (In.IsFailed() || !bPresent)
            return nullptr;
        bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(In);
        if (In.IsFailed())
        {
            bCObjectBase::DiscardObject(pObject);
            return nullptr;
        }
        return pObject;
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    g_PrepareFuzzScene();
    if (char const * pcFolder = std::getenv("KALDER_GAMECOMPONENT_SEEDS"))
        WriteSeeds(pcFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size < 1)
        return 0;
    bCString const strClass(g_arrClassNames[a_pData[0] % g_uClassCount]);
    bCObjectBase * pObject = ReadRecord(a_pData + 1, a_Size - 1);
    if (!pObject)
        return 0;
    if (!(pObject->GetObjectType()->GetClassName() == strClass))
    {
        bCObjectBase::DiscardObject(pObject);
        return 0;
    }
    if (auto * pInventory = dynamic_cast<gCInventory_PS *>(pObject))
    {
        // The look-ups and counts of whatever was read answer sanely.
        for (TSI32 i = 0; i < pInventory->GetStackCount(); ++i)
            if (pInventory->GetAmount(i) <= 0)
                std::abort(); // an empty stack survived the read
        pInventory->FindStackIndex(gESlot_RightHand);
        pInventory->GetMoneyAmount();
    }
    // What was read writes a record that reads back to the same record.
    std::string const strFirst = Record(*pObject);
    bCObjectBase *    pAgain   = ReadRecord(reinterpret_cast<std::uint8_t const *>(strFirst.data()), strFirst.size());
    bool const        bSame    = pAgain && Record(*pAgain) == strFirst;
    bCObjectBase::DiscardObject(pAgain);
    bCObjectBase::DiscardObject(pObject);
    if (!bSame)
        std::abort();
    return 0;
}
