#ifndef TS_CONFIGADMIN_H_INCLUDED
#define TS_CONFIGADMIN_H_INCLUDED

// eCConfigAdmin: the one store of settings, addressed by key paths such as
// "/Engine/Scene/TemplateLoading", in four layers. A read consults the
// layers from the most recently created one back to the first, so an
// override hides the shipped value without changing it; writes go into a
// named layer and never create one.
//
// For now only integer values exist, and layers are created by CreateConfig
// alone; loading and saving the layers' XML files and the other value types
// come with the configuration admin's full build.

#include "bedrock/kernel/ts_string.h"
#include "engine_export.h"

enum eECfgLayer : TSI32
{
    eECfgLayer_Global   = 0,
    eECfgLayer_Local    = 1,
    eECfgLayer_Options  = 2,
    eECfgLayer_Override = 3
};

class ENGINE_EXPORT eCConfigAdmin
{
public:
    static eCConfigAdmin & GetInstance();

    virtual ~eCConfigAdmin();
    eCConfigAdmin(eCConfigAdmin const &)             = delete;
    eCConfigAdmin & operator=(eCConfigAdmin const &) = delete;

public:
    // Appends an empty layer; false when it exists.
    TSBool CreateConfig(eECfgLayer a_enuLayer);
    // The out value gets the default, then the stored value when a layer
    // holds the key; true when one does.
    template <typename T> TSBool GetValue(bCString const & a_strKey, T & a_Value, T const & a_Default);
    // False when the layer does not exist.
    template <typename T> TSBool SetValue(eECfgLayer a_enuLayer, bCString const & a_strKey, T const & a_Value);

protected:
    eCConfigAdmin();

    TSBool GetValueString(bCString const & a_strKey, bCString & a_strValue, bCString const & a_strDefault);
    TSBool SetValueString(eECfgLayer a_enuLayer, bCString const & a_strKey, bCString const & a_strValue);

private:
    void * m_pLayers;
};

template <>
TSBool eCConfigAdmin::GetValue<TSI32>(bCString const & a_strKey, TSI32 & a_iValue, TSI32 const & a_iDefault);
template <>
TSBool eCConfigAdmin::SetValue<TSI32>(eECfgLayer a_enuLayer, bCString const & a_strKey, TSI32 const & a_iValue);

#endif
