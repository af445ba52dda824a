#ifndef TS_FUZZCLASSES_H_INCLUDED
#define TS_FUZZCLASSES_H_INCLUDED

// Reflective classes for the object-record fuzz targets: every kind of
// property value the base library streams, a derived class, a class
// without factory and a class that streams only its own data. Their
// records are in ts_fuzzclasses.cpp, which every fuzz executable links.

#include <cstdlib>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_refpropertyarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_enginedialogs.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

// Text forms are not what these targets read: a converter without any.
template <typename T> struct bTFuzzConverter
{
    static void   ValueToText(T const &, bCString & a_strText) { a_strText.Clear(); }
    static TSBool TextToValue(bCString const &, T &) { return TSFalse; }
};

enum gEFuzzKind : TSI32
{
    gEFuzzKind_A,
    gEFuzzKind_B
};
TS_DECLARE_PROPERTY_ENUM(gEFuzzKind)

class gCFuzzBase : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCFuzzBase, bCObjectRefBase)
public:
    TSI32    m_iCount;
    bool     m_bFlag;
    TSF32    m_fValue;
    bCString m_strName;
};

TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCFuzzBase)

class gCFuzzThing : public gCFuzzBase
{
    TS_DECLARE_PROPERTYOBJECT(gCFuzzThing, gCFuzzBase)
public:
    bTPropertyContainer<gEFuzzKind>  m_Kind;
    bTObjArray<bCString>             m_arrNames;
    bTValArray<TSI32>                m_arrValues;
    TSU64                            m_u64Big;
    bTRefPropertyArray<gCFuzzBase *> m_arrChildren; // nested records
};

class gCFuzzAbstract : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCFuzzAbstract, bCObjectRefBase)
};

class gCFuzzRaw : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCFuzzRaw, bCObjectRefBase)
public:
    TSBool OnRead(bCIStream & a_Stream) override
    {
        a_Stream.Read(m_strRaw);
        return TSTrue;
    }
    TSBool OnWrite(bCOStream & a_Stream) override
    {
        a_Stream.Write(m_strRaw);
        return TSTrue;
    }
    bCString m_strRaw;
};

// Fault reports about corrupt data continue instead of ending the run. The
// dialog library stays loaded for the whole run: a report would otherwise
// load and unload it each time, and the fuzzer keeps reading the coverage
// counters of what it once loaded.
inline void g_PrepareFuzzRun()
{
    static bool const s_bPrepared = []
    {
        bCEngineDialogs::GetDialogHandle().AddReference();
        bCErrorAdmin::GetInstance().SetSilentMode(TSTrue);
        return true;
    }();
    (void)s_bPrepared;
}

inline void g_ReleaseFuzzObject(bCObjectBase * a_pObject)
{
    if (a_pObject)
        a_pObject->ReleaseReference();
}

#endif
