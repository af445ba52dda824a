/*
 * Sorts and reports quest log entries, each handed over as a pointer to a gSLogSubject inside the
 * integer script argument. An entry is treated as a quest if its quest pointer is set, and
 * otherwise as a note if its info pointer is set; one with neither is turned down wherever the
 * entry is examined. The type, status and location filters are thin wrappers that pass a fixed
 * value to a shared test. The selection scripts send the picked record on to the log page as a
 * game message. No state is kept between calls.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "game/hud/ts_hudrecords.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/infos/ts_npcinfo.h"
#include "game/quests/ts_quest.h"

// The quest log's filters (an entry is listed unless one of them answers
// exactly -1), its selection scripts, which tell the log page's windows
// which quest or note was picked, and the hint texts' filters.

namespace
{
    // The log filters answer with one of these two values. A 0 would not hide an entry, because
    // only -1 does.
    constexpr std::intptr_t g_iLogPass   = 1;
    constexpr std::intptr_t g_iLogReject = -1;
    // The log page's windows show the map of a picked quest or note.
    constexpr TSI32 g_iLogQuestPicked = 32841;
    // The two messages must stay distinct: the first carries a quest pointer and this one an info
    // pointer, both as plain integers, so the message number is all that tells a receiver which
    // type to cast to.
    constexpr TSI32 g_iLogNotePicked  = 32842;

    // Only reinterprets the argument, without checking it. An argument of 0 becomes a null
    // pointer, which each caller tests before reading the entry.
    gSLogSubject const * LogSubjectOf(std::intptr_t a_iArg)
    {
        return reinterpret_cast<gSLogSubject const *>(a_iArg);
    }

    // Passes without looking at the argument, so even an empty one is let through, unlike in the
    // other log filters.
    std::intptr_t LogFilter_None(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return g_iLogPass;
    }

    // Looks only at whether a quest is attached; its status, location and silent flag play no
    // part.
    std::intptr_t LogFilter_Type_Quest(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gSLogSubject const * pEntry = LogSubjectOf(a_iArg);
        return pEntry && pEntry->quest ? g_iLogPass : g_iLogReject;
    }

    // Shared test of the teacher and vendor filters. The quest pointer is checked first, so an
    // entry that carries a quest is rejected even if it also has a matching info.
    std::intptr_t LogNoteOfType(std::intptr_t a_iArg, gEInfoNPCType a_enuType)
    {
        gSLogSubject const * pEntry = LogSubjectOf(a_iArg);
        return pEntry && !pEntry->quest && pEntry->info && pEntry->info->m_enuType == a_enuType ? g_iLogPass
                                                                                                : g_iLogReject;
    }

    std::intptr_t LogFilter_Type_Teacher(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        return LogNoteOfType(a_iArg, gEInfoNPCType_Teacher);
    }

    std::intptr_t LogFilter_Type_Vendor(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        return LogNoteOfType(a_iArg, gEInfoNPCType_Vendor);
    }

    // Notes always pass; quests pass when they show and have that status.
    std::intptr_t LogQuestOfStatus(std::intptr_t a_iArg, gEQuestStatus a_enuStatus)
    {
        // A missing entry is rejected before the split into notes and quests, so that "always
        // pass" holds only for entries that really carry a note.
        gSLogSubject const * pEntry = LogSubjectOf(a_iArg);
        if (!pEntry)
            return g_iLogReject;
        if (!pEntry->quest)
            return pEntry->info ? g_iLogPass : g_iLogReject;
        // Being silent outweighs the status: a silent quest that is running is rejected by the
        // running filter, and by the success filter as well.
        return !pEntry->quest->GetSilent() && pEntry->quest->GetStatus().GetValue() == a_enuStatus ? g_iLogPass
                                                                                                   : g_iLogReject;
    }

    std::intptr_t LogFilter_Status_QuestRunning(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        return LogQuestOfStatus(a_iArg, gEQuestStatus_Running);
    }

    std::intptr_t LogFilter_Status_QuestSuccess(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        return LogQuestOfStatus(a_iArg, gEQuestStatus_Success);
    }

    // Quests and notes each hold a location of their own, compared with the same enumeration.
    // Where an entry has a quest, its location alone decides and the info is not consulted. A
    // silent quest is not held back here, as it is by the status filters.
    std::intptr_t LogAtLocation(std::intptr_t a_iArg, gEInfoLocation a_enuLocation)
    {
        gSLogSubject const * pEntry = LogSubjectOf(a_iArg);
        if (!pEntry)
            return g_iLogReject;
        if (pEntry->quest)
            return pEntry->quest->GetLocationInfo().GetValue() == a_enuLocation ? g_iLogPass : g_iLogReject;
        return pEntry->info && pEntry->info->m_enuLocation == a_enuLocation ? g_iLogPass : g_iLogReject;
    }

// Makes one filter and its registration per place, so these do not appear in the list at the end.
// NAME becomes part of the registered string: Don gives "LogFilter_Loaction_Don". The spelling of
// that prefix is part of the script name, and changing it changes the name the filter is found
// under.
#define TS_LOG_LOCATION(NAME, LOCATION)                                                                                \
    std::intptr_t LogFilter_Loaction_##NAME(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)            \
    {                                                                                                                  \
        return LogAtLocation(a_iArg, LOCATION);                                                                        \
    }                                                                                                                  \
    gCScriptRegistration const s_RegLogFilterLoaction##NAME("LogFilter_Loaction_" #NAME, &LogFilter_Loaction_##NAME,   \
                                                            __FILE__);

    TS_LOG_LOCATION(Main, gEInfoLocation_Main)
    TS_LOG_LOCATION(Harbor, gEInfoLocation_Harbor)
    TS_LOG_LOCATION(Monastery, gEInfoLocation_Monastery)
    TS_LOG_LOCATION(Don, gEInfoLocation_Don)

#undef TS_LOG_LOCATION

    // Tells the log page's visible windows what was picked or let go.
    void LogTellPicked(std::intptr_t a_iArg, std::intptr_t a_iPicked)
    {
        // The pointer sent is the quest or info itself, not the log entry around it, and a_iPicked
        // is 1 for picked and 0 for let go. An entry with neither record sends nothing.
        gSLogSubject const * pEntry = LogSubjectOf(a_iArg);
        if (!pEntry)
            return;
        if (pEntry->quest)
            Panelkit::SendGameMessage(g_iLogQuestPicked, reinterpret_cast<std::intptr_t>(pEntry->quest), a_iPicked,
                                      gEHudPage_Log, true);
        else if (pEntry->info)
            Panelkit::SendGameMessage(g_iLogNotePicked, reinterpret_cast<std::intptr_t>(pEntry->info), a_iPicked,
                                      gEHudPage_Log, true);
    }

    // Selecting and deselecting send the same message number for the same record; only the 1 or 0
    // sets them apart.
    std::intptr_t LogEvent_OnItemSelect(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        LogTellPicked(a_iArg, 1);
        return 0;
    }

    std::intptr_t LogEvent_OnItemDeselect(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        LogTellPicked(a_iArg, 0);
        return 0;
    }

    // The hint filters ignore their arguments and give fixed answers, using the same 1 and -1 as
    // the log filters.
    std::intptr_t HintFilter_Yes(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 1;
    }

    std::intptr_t HintFilter_No(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return -1;
    }

    // The string is the name a filter or event is asked for by, and the object's constructor does
    // the registering. A new filter needs an entry here, or a macro line if it tests a location.
    gCScriptRegistration const s_RegLogFilterNone("LogFilter_None", &LogFilter_None, __FILE__);
    gCScriptRegistration const s_RegLogFilterTypeQuest("LogFilter_Type_Quest", &LogFilter_Type_Quest, __FILE__);
    gCScriptRegistration const s_RegLogFilterTypeTeacher("LogFilter_Type_Teacher", &LogFilter_Type_Teacher, __FILE__);
    gCScriptRegistration const s_RegLogFilterTypeVendor("LogFilter_Type_Vendor", &LogFilter_Type_Vendor, __FILE__);
    gCScriptRegistration const s_RegLogFilterStatusQuestRunning("LogFilter_Status_QuestRunning",
                                                                &LogFilter_Status_QuestRunning, __FILE__);
    gCScriptRegistration const s_RegLogFilterStatusQuestSuccess("LogFilter_Status_QuestSuccess",
                                                                &LogFilter_Status_QuestSuccess, __FILE__);
    gCScriptRegistration const s_RegLogEventOnItemSelect("LogEvent_OnItemSelect", &LogEvent_OnItemSelect, __FILE__);
    gCScriptRegistration const s_RegLogEventOnItemDeselect("LogEvent_OnItemDeselect", &LogEvent_OnItemDeselect,
                                                           __FILE__);
    gCScriptRegistration const s_RegHintFilterYes("HintFilter_Yes", &HintFilter_Yes, __FILE__);
    gCScriptRegistration const s_RegHintFilterNo("HintFilter_No", &HintFilter_No, __FILE__);
} // namespace
