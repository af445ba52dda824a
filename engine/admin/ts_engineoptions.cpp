/*
 * Builds the scene options on first use, with template loading defaulting to 1.
 */
#include "engine/admin/ts_engineoptions.h"

eSSceneOptions & eSSceneOptions::GetInstance()
{
    static eSSceneOptions s_Options;
    return s_Options;
}

eSSceneOptions::eSSceneOptions() : m_TemplateLoading("/Engine/Scene/TemplateLoading", 1) {}
