#ifndef TS_INFOPROPERTYCONVERTERS_H_INCLUDED
#define TS_INFOPROPERTYCONVERTERS_H_INCLUDED

// The converters of the name properties of infos and info commands. Both
// store, stream and convert the value exactly as a plain string does (the
// text form is the name itself, the XML form an attribute of that text), so
// a property declared with them has the bytes of a plain string property.
// They differ only in what they name, which the editor uses for its
// suggestions:
//   gCPropertyTypeConverterQuestName       the name of a quest (the info's
//                                          "Quest", the quest commands'
//                                          "QuestName"); the suggestions
//                                          are the names of the quest
//                                          manager's quests (none without
//                                          it);
//   gCPropertyTypeConverterQuestNames      a list of them (a quest's
//                                          "FinishedQuests"), each element
//                                          converted as one quest name;
//   gCPropertyTypeConverterInfoEntityName  an entity keyword of a speaker,
//                                          with the two fixed suggestions
//                                          "Player" and "Owner" (other
//                                          keywords can still be typed).

#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"

#include "game_export.h"

class gCPropertyTypeConverterQuestName : public bTPropertyTypeConverter<bCString>
{
public:
    // The quests of all types in type order.
    GAME_EXPORT static int      GetChoiceCount();
    GAME_EXPORT static bCString GetChoice(int a_iIndex); // empty outside
};

class gCPropertyTypeConverterQuestNames : public gCPropertyTypeConverterQuestName
{
public:
    typedef gCPropertyTypeConverterQuestName bCElementConverter;
};

class gCPropertyTypeConverterInfoEntityName : public bTPropertyTypeConverter<bCString>
{
public:
    static constexpr int ms_iChoiceCount = 2;
    // "Player", "Owner", in this order.
    static char const * GetChoice(int a_iIndex)
    {
        static char const * const s_arrChoices[ms_iChoiceCount] = {"Player", "Owner"};
        return a_iIndex >= 0 && a_iIndex < ms_iChoiceCount ? s_arrChoices[a_iIndex] : nullptr;
    }
};

#endif
