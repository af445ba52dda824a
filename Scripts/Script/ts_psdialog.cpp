/*
 * Looks up the dialogue component once; the property members are declared after the pointer
 * because they are initialised from it.
 */
#include "Scripts/Script/ts_psdialog.h"

#include "engine/components/scene/entity/ts_entity.h"

PSDialog::PSDialog(Entity const & a_Entity)
    : m_pComponent(a_Entity.GetInstance()
                       ? static_cast<gCDialog_PS *>(a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_Dialog))
                       : nullptr)
{
}
