#ifndef TS_RESOURCESTRING_H_INCLUDED
#define TS_RESOURCESTRING_H_INCLUDED

// bCMeshResourceString: a text that names a mesh resource. It is a plain
// string in every respect but its stored type name ("bCMeshResourceString"),
// by which editors offer a mesh resource for it. bCImageOrMaterialResourceString
// names an image or a material resource the same way.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"

class bCMeshResourceString : public bCString
{
public:
    bCMeshResourceString() = default;
    bCMeshResourceString(bCString const & a_strText) : bCString(a_strText) {}
    bCMeshResourceString(char const * a_pcText) : bCString(a_pcText) {}
    bCMeshResourceString(bCMeshResourceString const &)             = default;
    bCMeshResourceString & operator=(bCMeshResourceString const &) = default;
    bCMeshResourceString & operator=(bCString const & a_strText)
    {
        bCString::operator=(a_strText);
        return *this;
    }
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(bCMeshResourceString)

class bCImageOrMaterialResourceString : public bCString
{
public:
    bCImageOrMaterialResourceString() = default;
    bCImageOrMaterialResourceString(bCString const & a_strText) : bCString(a_strText) {}
    bCImageOrMaterialResourceString(char const * a_pcText) : bCString(a_pcText) {}
    bCImageOrMaterialResourceString(bCImageOrMaterialResourceString const &)             = default;
    bCImageOrMaterialResourceString & operator=(bCImageOrMaterialResourceString const &) = default;
    bCImageOrMaterialResourceString & operator=(bCString const & a_strText)
    {
        bCString::operator=(a_strText);
        return *this;
    }
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(bCImageOrMaterialResourceString)

#endif
