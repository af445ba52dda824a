// The XML form of reflective objects: one element per object, holding the
// attribute "ClassName" and one attribute (or, for arrays, one child
// element) per streamed property, written and read by the property
// templates through their text forms.

#include "bedrock/kernel/ts_objectbase.h"

#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"

namespace
{
    char const c_pcClassNameAttribute[] = "ClassName";

    // Properties in the XML form: a name, and not marked as not streamed;
    // for writing also not a property that is no longer stored.
    TSBool IsXMLStreamed(bCPropertyTypeBase const & a_Template, TSBool a_bWriting)
    {
        if (a_Template.GetPropertyName().IsEmpty() || !a_Template.IsStreamed())
            return TSFalse;
        return !a_bWriting || a_Template.GetValueTypeName() != g_strObsoletClassName;
    }

    template <typename FUNC>
    void ForEachXMLProperty(bCPropertyObjectTypeBase const * a_pType, TSBool a_bWriting, FUNC && a_Func)
    {
        for (; a_pType; a_pType = a_pType->GetBase())
            for (TSI32 i = 0; i < a_pType->GetPropertyTypeCount(); ++i)
            {
                bCPropertyTypeBase const & Template = a_pType->GetPropertyType(i);
                if (IsXMLStreamed(Template, a_bWriting))
                    a_Func(Template);
            }
    }
} // namespace

TSBool bCObjectBase::Serialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSFalse;
    bCPropertyObjectTypeBase const * pType = GetObjectType();
    if (!pType->HasFlag(bCPropertyObjectTypeBase::ms_u32FlagNoPropertyStreaming))
    {
        a_pNode->SetAttribute(bCString(c_pcClassNameAttribute), pType->GetClassName());
        ForEachXMLProperty(pType, TSTrue,
                           [&](bCPropertyTypeBase const & a_Template) { a_Template.WriteXML(this, a_pNode); });
    }
    return OnSerialize(a_pNode);
}

TSBool bCObjectBase::Deserialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSFalse;
    bCPropertyObjectTypeBase const * pType = GetObjectType();
    if (pType->HasFlag(bCPropertyObjectTypeBase::ms_u32FlagNoPropertyStreaming))
        return OnDeserialize(a_pNode);
    bCString strClassName;
    if (!a_pNode->GetAttribute(bCString(c_pcClassNameAttribute), strClassName) || strClassName != pType->GetClassName())
        return TSFalse;
    // A missing attribute or a text that does not convert leaves the
    // property as it is.
    ForEachXMLProperty(pType, TSFalse,
                       [&](bCPropertyTypeBase const & a_Template) { a_Template.ReadXML(this, a_pNode); });
    return OnDeserialize(a_pNode);
}
