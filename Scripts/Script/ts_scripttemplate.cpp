/*
 * Wraps a template entity proxy that the constructors point at a template by name or by pointer;
 * an empty name or a null pointer leaves it unset, and GetName then gives an empty string.
 */
#include "Scripts/Script/ts_scripttemplate.h"

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_templateentity.h"

Template::Template() = default;

Template::Template(bCString const & a_strName)
{
    if (!a_strName.IsEmpty())
        m_Template.SetEntity(a_strName);
}

Template::Template(eCTemplateEntity const * a_pTemplate)
{
    if (a_pTemplate)
        m_Template.SetEntity(a_pTemplate);
}

eCTemplateEntity * Template::GetInstance() const
{
    return m_Template.GetEntity();
}

bCString Template::GetName() const
{
    eCTemplateEntity const * pTemplate = GetInstance();
    return pTemplate ? pTemplate->GetName() : bCString();
}
