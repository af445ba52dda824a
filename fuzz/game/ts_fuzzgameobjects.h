#ifndef TS_FUZZGAMEOBJECTS_H_INCLUDED
#define TS_FUZZGAMEOBJECTS_H_INCLUDED

// What the fuzz targets of the game's stored objects share: the input parsed
// as XML, the info command classes a byte picks from (by class name, so that
// a byte picks the same class in every build), and the check that an object
// that read writes a body which reads back into the same bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "fuzz/engine/ts_fuzzscene.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_infocommandremovequestactor.h"
#include "game/infos/ts_infocommandsay.h"

// The input parsed as one XML document (the tree is the caller's); null
// for text that is not well-formed.
inline bCXMLParserNode * g_FuzzParseXML(std::uint8_t const * a_pData, std::size_t a_Size)
{
    bCXMLParser Parser;
    if (!Parser.Create(bCXMLParser::EEncoding_UTF8))
        std::abort();
    std::string const strText(reinterpret_cast<char const *>(a_pData), a_Size);
    return Parser.Parse(bCString(strText.c_str()));
}

inline void g_FuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

inline std::vector<bCPropertyObjectTypeBase *> const & g_FuzzInfoCommandClasses()
{
    static std::vector<bCPropertyObjectTypeBase *> const s_arrClasses = []
    {
        std::vector<bCPropertyObjectTypeBase *> arrClasses;
        gCInfoCommandSay::GetThisType();
        for (bCPropertyObjectTypeBase * pType = bCPropertyObjectTypeBase::GetListHead(); pType;
             pType                            = pType->GetListNext())
            if (pType->IsDerivedFrom(&gCInfoCommand::GetThisType()) && pType->GetFactory())
                arrClasses.push_back(pType);
        std::sort(arrClasses.begin(), arrClasses.end(),
                  [](bCPropertyObjectTypeBase const * a_pA, bCPropertyObjectTypeBase const * a_pB)
                  { return a_pA->GetClassName() < a_pB->GetClassName(); });
        return arrClasses;
    }();
    return s_arrClasses;
}

// The byte that picks the command class.
inline char g_FuzzInfoCommandByte(bCPropertyObjectTypeBase const & a_Type)
{
    std::vector<bCPropertyObjectTypeBase *> const & arrClasses = g_FuzzInfoCommandClasses();
    for (std::size_t i = 0; i < arrClasses.size(); ++i)
        if (arrClasses[i] == &a_Type)
            return static_cast<char>(i);
    return 0;
}

// RemoveQuestActor lines of 0 to 4 words, the placeholders and a doubled
// blank among them.
inline constexpr char const * g_arrFuzzRemoveQuestActorLines[] = {
    "", "Q_Wolf", "Q_Wolf Smith", "QUESTNAME ACTORNAME Target", "Q_Wolf  Client", "Q_Wolf Smith Target Extra"};

// The byte that picks the Say command.
inline char g_FuzzSayByte()
{
    return g_FuzzInfoCommandByte(gCInfoCommandSay::GetThisType());
}

inline std::string g_FuzzBody(bCObjectBase & a_Object)
{
    bCMemoryStream Out;
    a_Object.Write(Out);
    return g_FuzzStreamBytes(Out);
}

// The object's body, read into a new object of the same class, reads
// without failure and writes the same bytes again.
inline void g_FuzzCheckBodyReadsBack(bCObjectBase & a_Object)
{
    std::string const strFirst = g_FuzzBody(a_Object);
    bCObjectBase *    pAgain   = a_Object.GetObjectType()->CreateNewObject();
    g_FuzzCheck(pAgain != nullptr);
    bCMemoryStream Again;
    Again.Write(strFirst.data(), static_cast<TSU32>(strFirst.size()));
    Again.SetPosition(0, bEStreamSeekMode_Begin);
    g_FuzzCheck(pAgain->Read(Again) && !Again.IsFailed());
    g_FuzzCheck(g_FuzzBody(*pAgain) == strFirst);
    bCObjectBase::DiscardObject(pAgain);
}

#endif
