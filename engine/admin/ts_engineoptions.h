#ifndef TS_ENGINEOPTIONS_H_INCLUDED
#define TS_ENGINEOPTIONS_H_INCLUDED

// The engine's option structures: each setting that code reads by name is
// declared once with its key path and its default. A record never caches
// its value: every Get reads the configuration admin.
//
// For now only the scene's template-loading setting exists; the other
// records and structures come with the option structures' full build.

#include "bedrock/kernel/ts_string.h"
#include "engine/admin/ts_configadmin.h"
#include "engine_export.h"

template <typename T> class eTCfgOption
{
public:
    // A key that no layer holds yet is added to the "global" layer with the
    // default (nothing is added before that layer exists).
    eTCfgOption(char const * a_pcKey, T const & a_Default) : m_strKey(a_pcKey), m_Default(a_Default)
    {
        T Value = a_Default;
        if (!eCConfigAdmin::GetInstance().GetValue(m_strKey, Value, m_Default))
            eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, m_strKey, m_Default);
    }

    bCString const & GetKey() const { return m_strKey; }
    T const &        GetDefault() const { return m_Default; }
    // The current value; the default when no layer holds a readable one.
    T Get() const
    {
        T Value = m_Default;
        eCConfigAdmin::GetInstance().GetValue(m_strKey, Value, m_Default);
        return Value;
    }

private:
    bCString m_strKey;
    T        m_Default;
};

struct ENGINE_EXPORT eSSceneOptions
{
    static eSSceneOptions & GetInstance();

    // "/Engine/Scene/TemplateLoading", default 1: 0 switches the patching of
    // entities with their templates off.
    eTCfgOption<TSI32> m_TemplateLoading;

private:
    eSSceneOptions();
};

#endif
