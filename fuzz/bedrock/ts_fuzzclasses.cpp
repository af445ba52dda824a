// The records of the reflective classes every fuzz executable holds.
#include "fuzz/bedrock/ts_fuzzclasses.h"

// The second argument repeats the base class from the declaration in the header. A member added
// there is known to the property system only once it has a line here.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFuzzBase, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER_CONV(gCFuzzBase, m_iCount, bTFuzzConverter<TSI32>, "Count");
    TS_PROPERTY_MEMBER_CONV(gCFuzzBase, m_bFlag, bTFuzzConverter<bool>, "Flag");
    TS_PROPERTY_MEMBER_CONV(gCFuzzBase, m_fValue, bTFuzzConverter<TSF32>, "Value");
    TS_PROPERTY_MEMBER_CONV(gCFuzzBase, m_strName, bTFuzzConverter<bCString>, "Name");
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCFuzzThing, gCFuzzBase)
{
    // Both enumerators are registered under their own spelling; a new one in gEFuzzKind needs its
    // own AddEnumValue in this chain.
    TS_PROPERTY_MEMBER_CONV(gCFuzzThing, m_Kind, bTFuzzConverter<bTPropertyContainer<gEFuzzKind>>, "Kind")
        .AddEnumValue("gEFuzzKind_A", gEFuzzKind_A)
        .AddEnumValue("gEFuzzKind_B", gEFuzzKind_B);
    TS_PROPERTY_MEMBER_CONV(gCFuzzThing, m_arrNames, bTFuzzConverter<bTObjArray<bCString>>, "Names");
    TS_PROPERTY_MEMBER_CONV(gCFuzzThing, m_arrValues, bTFuzzConverter<bTValArray<TSI32>>, "Values");
    // Elements are pointers to the base class, so a child can itself be a gCFuzzThing with
    // children.
    TS_PROPERTY_MEMBER_CONV(gCFuzzThing, m_arrChildren, bTFuzzConverter<bTRefPropertyArray<gCFuzzBase *>>, "Children");
    // Marked as not streamed, unlike the other four properties of this class.
    TS_PROPERTY_MEMBER_CONV(gCFuzzThing, m_u64Big, bTFuzzConverter<TSU64>, "Big", "", "", bEPropertyType_Default,
                            bCPropertyTypeBase::ms_u8AttributeNotStreamed);
}

// gCFuzzAbstract is registered without a factory. gCFuzzRaw turns property streaming off, leaving
// its data to OnRead and OnWrite.
TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT(gCFuzzAbstract, bCObjectRefBase)
TS_IMPLEMENT_PROPERTYOBJECT_EX(gCFuzzRaw, bCObjectRefBase, bCPropertyObjectTypeBase::ms_u32FlagNoPropertyStreaming,
                               nullptr, nullptr)
