/*
 * Stores settings as text in a list of layers and finds a key by searching the newest layer first.
 * A layer must be created before it can be written, and the order of creation, not the enum value,
 * decides which one wins. The typed integer access converts to and from text on top of the two
 * string methods.
 */
#include "engine/admin/ts_configadmin.h"

#include <map>
#include <string>
#include <vector>

#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"

namespace
{
    struct SLayer
    {
        eECfgLayer                         m_enuLayer;
        std::map<std::string, std::string> m_mapValues;
    };
    typedef std::vector<SLayer> bCLayers;

    bCLayers & Layers(void * a_pLayers)
    {
        // The cast is valid only because the constructor allocates exactly this type; change both
        // together.
        return *static_cast<bCLayers *>(a_pLayers);
    }
} // namespace

eCConfigAdmin & eCConfigAdmin::GetInstance()
{
    // Allocated once and not deleted, so the store stays usable in destructors that run at program
    // exit.
    static eCConfigAdmin * const s_pAdmin = new eCConfigAdmin;
    return *s_pAdmin;
}

eCConfigAdmin::eCConfigAdmin() : m_pLayers(new bCLayers) {}

eCConfigAdmin::~eCConfigAdmin()
{
    // Deleted through the typed reference, since deleting a void pointer would not run the
    // vector's destructor.
    delete &Layers(m_pLayers);
}

TSBool eCConfigAdmin::CreateConfig(eECfgLayer a_enuLayer)
{
    for (SLayer const & Layer : Layers(m_pLayers))
        if (Layer.m_enuLayer == a_enuLayer)
            return TSFalse;
    Layers(m_pLayers).push_back(SLayer{a_enuLayer, {}});
    return TSTrue;
}

TSBool eCConfigAdmin::GetValueString(bCString const & a_strKey, bCString & a_strValue, bCString const & a_strDefault)
{
    // Assigned before the search, so a missing key leaves the default in place.
    a_strValue                 = a_strDefault;
    bCLayers const & arrLayers = Layers(m_pLayers);
    // With "5" in a layer created first and "7" in one created later, the answer is "7"; a key
    // found only in the first still gives "5".
    for (auto itLayer = arrLayers.rbegin(); itLayer != arrLayers.rend(); ++itLayer)
    {
        auto const itValue = itLayer->m_mapValues.find(a_strKey.GetText());
        if (itValue != itLayer->m_mapValues.end())
        {
            a_strValue = itValue->second.c_str();
            return TSTrue;
        }
    }
    return TSFalse;
}

TSBool eCConfigAdmin::SetValueString(eECfgLayer a_enuLayer, bCString const & a_strKey, bCString const & a_strValue)
{
    for (SLayer & Layer : Layers(m_pLayers))
        if (Layer.m_enuLayer == a_enuLayer)
        {
            // Adds the key or overwrites its value in this layer alone. A newer layer holding the
            // same key still hides it from reads.
            Layer.m_mapValues[a_strKey.GetText()] = a_strValue.GetText();
            return TSTrue;
        }
    return TSFalse;
}

template <> TSBool eCConfigAdmin::GetValue<TSI32>(bCString const & a_strKey, TSI32 & a_iValue, TSI32 const & a_iDefault)
{
    bCString     strText;
    TSBool const bFound = GetValueString(a_strKey, strText, bCString::GetFormattedString("%i", a_iDefault));
    // Stored text that is not a number gives the default, yet the result stays true because the
    // key was found.
    if (!bTPropertyTypeConverter<TSI32>::TextToValue(strText, a_iValue))
        a_iValue = a_iDefault;
    return bFound;
}

template <>
TSBool eCConfigAdmin::SetValue<TSI32>(eECfgLayer a_enuLayer, bCString const & a_strKey, TSI32 const & a_iValue)
{
    return SetValueString(a_enuLayer, a_strKey, bCString::GetFormattedString("%i", a_iValue));
}
