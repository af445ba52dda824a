#ifndef TS_SCRIPTTEMPLATE_H_INCLUDED
#define TS_SCRIPTTEMPLATE_H_INCLUDED

// Template: the scripting library's value handle of one template entity (an
// item's template, found by its name), or of none. Handles compare by the
// template they refer to.
//
// Main thread only.

#include "engine/components/scene/entity/ts_entityproxy.h"
#include "script_export.h"

class bCString;

class SCRIPT_EXPORT Template
{
public:
    Template();
    explicit Template(bCString const & a_strName);
    explicit Template(eCTemplateEntity const * a_pTemplate);

public:
    bool               IsValid() const { return GetInstance() != nullptr; }
    eCTemplateEntity * GetInstance() const;
    bCString           GetName() const;
    bool               operator==(Template const & a_Other) const { return GetInstance() == a_Other.GetInstance(); }
    bool               operator!=(Template const & a_Other) const { return !(*this == a_Other); }

private:
    eCTemplateEntityProxy m_Template;
};

#endif
