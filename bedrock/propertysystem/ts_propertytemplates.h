#ifndef TS_PROPERTYTEMPLATES_H_INCLUDED
#define TS_PROPERTYTEMPLATES_H_INCLUDED

// Declaring the properties of a reflective class.
//
//   // ts_thing.h
//   enum gEDirection : TSI32 { gEDirection_North, gEDirection_South };
//   TS_DECLARE_PROPERTY_ENUM(gEDirection)              // at global scope
//
//   class gCThing : public bCObjectRefBase
//   {
//       TS_DECLARE_PROPERTYOBJECT(gCThing, bCObjectRefBase)
//   public:
//       TSI32 GetLevel() const;
//       void  SetLevel(TSI32 const & a_iLevel);
//   private:
//       TSI32                            m_iCount = 0;
//       bCString                         m_strName;
//       bTPropertyContainer<gEDirection> m_enuDirection;
//       TSI32                            m_iLevel = 0;
//   };
//
//   // ts_thing.cpp
//   TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCThing, bCObjectRefBase)
//   {
//       TS_PROPERTY_MEMBER(gCThing, m_iCount, "Count");
//       TS_PROPERTY_MEMBER(gCThing, m_strName, "Name", "Category", "Description", bEPropertyType_Default,
//                          bCPropertyTypeBase::ms_u8AttributePatchable);
//       TS_PROPERTY_FUNC(gCThing, GetLevel, SetLevel, "Level");
//       bTPropertyContainer<gEDirection>::SetDefault(gEDirection_North);
//       TS_PROPERTY_MEMBER(gCThing, m_enuDirection, "Direction")
//           .AddEnumValue("gEDirection_North", gEDirection_North)
//           .AddEnumValue("gEDirection_South", gEDirection_South);
//   }
//
// Each TS_PROPERTY_* line makes one template, a function-local static of
// its own, once: the record runs the static constructor a single time when
// the class registers. The order of the lines is the order of streaming.
// The value type comes from the member or the getter; the _CONV forms name
// a converter other than bTPropertyTypeConverter<TYPE>.
//
// Rules that registration checks and reports (once, through the error
// admin, naming the class and the property):
//  - a property name is used once in a class (a base's property of the
//    same name is shadowed: avoid it, since XML keeps one of the two);
//  - a value type has a text form: bTPropertyTypeConverter<TYPE> serves
//    numbers, bool, bCString, bCVector and bCEulerAngles; any other type
//    needs a specialisation of it or a _CONV converter, an enumeration
//    needs its value names (AddEnumValue), array elements a converter;
//  - an enumeration's default (SetDefault, else 0) is one of its names, and
//    every value written later has a name (a value without one is reported
//    when it is written);
//  - SetDefault is called for one enumeration type with one value: the
//    first call wins, a later call with another value is reported, so the
//    order in which classes register never decides a default. A class whose
//    new objects start at another value sets it in PostInitializeProperties,
//    and its constructor gives the same value (a default-constructed object
//    starts as one the class registry made; the class walk of every test
//    executable compares the two).
//
// Every property member is at its default when the object is constructed
// (see ts_objectbase.h): `TSI32 m_iCount = 0;`, not `TSI32 m_iCount;`.

#include <type_traits>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypefunc.h"
#include "bedrock/propertysystem/types/ts_propertytypemember.h"

template <typename ENUM> bCIStream & bTPropertyContainer<ENUM>::Read(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    TSI32 iValue     = static_cast<TSI32>(m_enuValue);
    a_Stream.Read(u16Version);
    a_Stream.Read(iValue);
    m_enuValue = static_cast<ENUM>(iValue);
    return a_Stream;
}

template <typename ENUM> bCOStream & bTPropertyContainer<ENUM>::Write(bCOStream & a_Stream) const
{
    a_Stream.Write(static_cast<TSU16>(201));
    a_Stream.Write(static_cast<TSI32>(m_enuValue));
    return a_Stream;
}

// The value type of a data member, for the template's parameter.
#define TS_PROPERTY_MEMBER_TYPE(CLASS, MEMBER) std::remove_cvref_t<decltype(std::declval<CLASS &>().MEMBER)>
#define TS_PROPERTY_GETTER_TYPE(CLASS, GETTER) std::remove_cvref_t<decltype(std::declval<CLASS const &>().GETTER())>

// A member property; the arguments after the name are those of the
// constructors: nothing, the kind, or category, description, kind and
// attributes. The expression is the template, so enumeration names can
// follow.
#define TS_PROPERTY_MEMBER(CLASS, MEMBER, NAME, ...)                                                                   \
    TS_PROPERTY_MEMBER_CONV(CLASS, MEMBER, bTPropertyTypeConverter<TS_PROPERTY_MEMBER_TYPE(CLASS, MEMBER)>,            \
                            NAME __VA_OPT__(, ) __VA_ARGS__)

#define TS_PROPERTY_MEMBER_CONV(CLASS, MEMBER, CONVERTER, NAME, ...)                                                   \
    (                                                                                                                  \
        []() -> bTPropertyTypeMember<CLASS, TS_PROPERTY_MEMBER_TYPE(CLASS, MEMBER), CONVERTER> &                       \
        {                                                                                                              \
            static bTPropertyTypeMember<CLASS, TS_PROPERTY_MEMBER_TYPE(CLASS, MEMBER), CONVERTER> s_Property(          \
                &CLASS::MEMBER, bCString(NAME) __VA_OPT__(, ) __VA_ARGS__);                                            \
            return s_Property;                                                                                         \
        }())

// A getter and setter property: TYPE GETTER() const and
// void SETTER(TYPE const &); then category, description, kind, attributes
// as wanted.
#define TS_PROPERTY_FUNC(CLASS, GETTER, SETTER, NAME, ...)                                                             \
    TS_PROPERTY_FUNC_CONV(CLASS, GETTER, SETTER, bTPropertyTypeConverter<TS_PROPERTY_GETTER_TYPE(CLASS, GETTER)>,      \
                          NAME __VA_OPT__(, ) __VA_ARGS__)

#define TS_PROPERTY_FUNC_CONV(CLASS, GETTER, SETTER, CONVERTER, NAME, ...)                                             \
    (                                                                                                                  \
        []() -> bTPropertyTypeFunc<CLASS, TS_PROPERTY_GETTER_TYPE(CLASS, GETTER), CONVERTER> &                         \
        {                                                                                                              \
            static bTPropertyTypeFunc<CLASS, TS_PROPERTY_GETTER_TYPE(CLASS, GETTER), CONVERTER> s_Property(            \
                &CLASS::GETTER, &CLASS::SETTER, bCString(NAME) __VA_OPT__(, ) __VA_ARGS__);                            \
            return s_Property;                                                                                         \
        }())

#endif
