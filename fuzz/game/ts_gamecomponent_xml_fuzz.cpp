// Reads one game component from the XML form of arbitrary bytes: the first
// byte picks the class as the binary reader does (modulo 13: item, damage,
// inventory, inventory stack, combat component, recipe, book, letter, map,
// map information, projectile and the two flight paths), the rest is the
// element read through Deserialize, as a raw document's element is. An
// object that was read writes an element that reads into an object writing
// the same element again.
//
// The seeds are written by hand: a recipe with its ingredients between an
// element of another name, a recipe with an unnamed category, a map with a
// marker and a projectile.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "fuzz/game/ts_fuzzgameobjects.h"

namespace
{
    char const * const    g_arrXmlClassNames[] = {"gCItem_PS",          "gCDamage_PS",       "gCInventory_PS",
                                                  "gCInventoryStack",   "gCCombatSystem_PS", "gCRecipe_PS",
                                                  "gCBook_PS",          "gCLetter_PS",       "gCMap_PS",
                                                  "gCMapInfo_PS",       "gCProjectile2_PS",  "gCFlightPathBallistic",
                                                  "gCFlightPathSeeking"};
    constexpr std::size_t g_uXmlClassCount     = sizeof(g_arrXmlClassNames) / sizeof(g_arrXmlClassNames[0]);

    std::string XmlComponentText(bCObjectBase & a_Object)
    {
        bCXMLParserNode Node;
        Node.SetTag(bCString("Object"));
        a_Object.Serialize(&Node);
        return Node.GetXML(0, TSTrue).GetText();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size < 1)
        return 0;
    g_PrepareFuzzScene();
    bCXMLParserNode * pRoot = g_FuzzParseXML(a_pData + 1, a_Size - 1);
    if (!pRoot)
        return 0;
    char const *   pcClass = g_arrXmlClassNames[a_pData[0] % g_uXmlClassCount];
    bCObjectBase * pObject = bCPropertyObjectTypeBase::QueryNewObject(pcClass);
    if (pObject && pObject->Deserialize(pRoot))
    {
        std::string const strFirst = XmlComponentText(*pObject);
        bCXMLParser       Parser;
        g_FuzzCheck(Parser.Create(bCXMLParser::EEncoding_UTF8));
        bCXMLParserNode * pWritten = Parser.Parse(bCString(strFirst.c_str()));
        g_FuzzCheck(pWritten != nullptr);
        bCObjectBase * pAgain = bCPropertyObjectTypeBase::QueryNewObject(pcClass);
        g_FuzzCheck(pAgain && pAgain->Deserialize(pWritten));
        g_FuzzCheck(XmlComponentText(*pAgain) == strFirst);
        bCObjectBase::DiscardObject(pAgain);
        delete pWritten;
    }
    bCObjectBase::DiscardObject(pObject);
    delete pRoot;
    return 0;
}
