/*
 * Fills the caption and body controls of a confirmation dialog when they are initialised. Both
 * scripts read the confirmation record through AcceptArgs, look its kind up in one constant table,
 * and turn the localisation keys found there into display text. They keep no state between calls,
 * so they can run in either order. They return 1 once a text is set and 0 when the event or its
 * record is missing.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "engine/app/ts_application.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "engine/core/ts_locstring.h"

// The texts of the general confirmation dialog: its caption and its body
// by the kind of question, the body naming its subject where it says
// "xxx", with a warning that the game's progress is lost when a running
// game would end.

namespace
{
    // One row of the table. The two strings are localisation keys, not text to show, so they go
    // through eCLocString before reaching a control.
    struct SAcceptTexts
    {
        TSU32        m_u32Kind;
        char const * m_pcCaption;
        char const * m_pcText;
        // Only permits the progress warning; whether a game is running is asked when the body is
        // built.
        bool         m_bWarns;
    };

    // Rows are found by their kind, not by position: kind 8 sits at index 7, and kind 7 has no
    // row.
    SAcceptTexts const g_arrAcceptTexts[] = {
        {0, "HUD2_NewGame", "HUD2_Desc_NewGame", true},    {1, "HUD2_QuitGame", "HUD2_Desc_QuitGame", true},
        {2, "HUD2_Override", "HUD2_Desc_Override", false}, {3, "HUD2_Save", "HUD2_Desc_Save", false},
        {4, "HUD2_Load", "HUD2_Desc_Load", true},          {5, "HUD2_Delete", "HUD2_Desc_Delete", false},
        {6, "HUD2_Default", "HUD2_Desc_Default", false},   {8, "HUD2_ClosePage", "HUD2_Desc_ClosePage", false},
    };

    SAcceptTexts const * FindAcceptTexts(TSU32 a_u32Kind)
    {
        for (SAcceptTexts const & Texts : g_arrAcceptTexts)
            if (Texts.m_u32Kind == a_u32Kind)
                return &Texts;
        // Callers must handle null, which is the answer for a kind without a row, such as 7.
        return nullptr;
    }

    // The static's arguments with their confirmation record; null when the
    // call carries neither.
    eCStaticEventArgs * AcceptArgs(std::intptr_t a_iArg, gSActionAcceptRecord const *& a_pRecord)
    {
        auto * pBase = reinterpret_cast<eCScriptEventArgs *>(a_iArg);
        // The cast yields null for an event of another type, so these scripts do nothing on a
        // control that is not a static.
        auto * pArgs = pBase ? dynamic_cast<eCStaticEventArgs *>(pBase) : nullptr;
        a_pRecord    = pArgs ? static_cast<gSActionAcceptRecord const *>(pArgs->GetScriptData()) : nullptr;
        // A non-null result means a_pRecord is set as well, so callers test only the returned
        // pointer.
        return a_pRecord ? pArgs : nullptr;
    }

    bool AcceptGameRunning()
    {
        eCApplication * pApplication = eCApplication::GetInstance();
        // Without an application object the answer is false, and the warning is left out.
        return pApplication && pApplication->IsGameRunning();
    }

    std::intptr_t OnInit_ActionAccept_Caption(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gSActionAcceptRecord const * pRecord = nullptr;
        eCStaticEventArgs *          pArgs   = AcceptArgs(a_iArg, pRecord);
        if (!pArgs)
            return 0;
        SAcceptTexts const * pTexts = FindAcceptTexts(pRecord->m_u32Kind);
        // A kind without a row shows the literal "Unknown", which is not localised.
        pArgs->SetControlText(pTexts ? eCLocString(bCString(pTexts->m_pcCaption)).GetText()
                                     : bCString("Unknown").GetUnicodeText());
        return 1;
    }

    std::intptr_t OnInit_ActionAccept_Text(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gSActionAcceptRecord const * pRecord = nullptr;
        eCStaticEventArgs *          pArgs   = AcceptArgs(a_iArg, pRecord);
        if (!pArgs)
            return 0;
        SAcceptTexts const * pTexts = FindAcceptTexts(pRecord->m_u32Kind);
        bCUnicodeString      strText;
        // For a kind without a row the text stays empty, yet it is still set below and the call
        // still returns 1.
        if (pTexts)
        {
            strText = eCLocString(bCString(pTexts->m_pcText)).GetText();
            if (pTexts->m_bWarns && AcceptGameRunning())
                strText +=
                    bCString("\n\n").GetUnicodeText() + eCLocString(bCString("HUD2_Desc_LooseGameProgress")).GetText();
            // The subject goes in after localisation because the placeholder is part of the
            // translated text.
            strText.Replace(bCString("xxx").GetUnicodeText().GetText(), pRecord->m_strSubject.GetText());
        }
        pArgs->SetControlText(strText);
        return 1;
    }

    gCScriptRegistration const s_RegOnInitActionAcceptCaption("OnInit_ActionAccept_Caption",
                                                              &OnInit_ActionAccept_Caption, __FILE__);
    gCScriptRegistration const s_RegOnInitActionAcceptText("OnInit_ActionAccept_Text", &OnInit_ActionAccept_Text,
                                                           __FILE__);
} // namespace
