/*
 * Checks one reflective class by making objects of it, sending them through binary, XML and text
 * forms, and collecting every mismatch as a line of text. g_WalkPropertyObjectClass builds a
 * ClassWalk, whose Run gathers the kept registration faults first and then, if the class has a
 * factory, makes one object that the later steps take as their reference. While those steps run, a
 * WalkCapture routes error admin output into a file-wide string, which Run turns into one more
 * fault at the end. Values are compared as the bytes their property templates write, so no step
 * needs to know a property's type.
 */
#include "common/ts_classwalk.h"

#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <new>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"

namespace
{
    // The error and fault lines that reach the message admin during one walk;
    // faults continue (silent mode) instead of asking anyone.
    std::string g_strWalkReport;

    // Message admin callback that keeps only fault and fatal errors and ignores the other types. A
    // null text still adds a line break, so the report is non-empty and Run sees that something
    // was raised.
    TSBool RecordWalkLine(bEMessageTypes a_enuType, char const * a_pcText, char const *, std::uintptr_t, char const *,
                          TSI32, TSI32)
    {
        if (a_enuType == bEMessageTypes_FaultError || a_enuType == bEMessageTypes_FatalError)
        {
            g_strWalkReport += a_pcText ? a_pcText : "";
            g_strWalkReport += '\n';
        }
        return TSTrue;
    }

    // Scope guard around one walk. The report string and the callback are shared by the whole
    // process, so two captures must not overlap: the second would clear the first one's report,
    // and its end would unregister the callback for both.
    class WalkCapture
    {
    public:
        // The silent mode in force is read in the initializer, before the body switches it on;
        // reading it later would make the destructor restore the wrong state.
        WalkCapture() : m_bWasSilent(bCErrorAdmin::GetInstance().IsInSilentMode())
        {
            g_strWalkReport.clear();
            bCMessageAdmin::GetInstance().RegisterCallback(&RecordWalkLine, bEMessageCallbackPriority_Low, 0);
            bCErrorAdmin::GetInstance().SetSilentMode(TSTrue);
        }
        // Restores the earlier mode instead of switching silence off, so a caller that was already
        // silent stays so. The report text is left in place until the next capture clears it.
        ~WalkCapture()
        {
            bCErrorAdmin::GetInstance().SetSilentMode(m_bWasSilent);
            bCMessageAdmin::GetInstance().UnregisterCallback(&RecordWalkLine);
        }
        WalkCapture(WalkCapture const &)             = delete;
        WalkCapture & operator=(WalkCapture const &) = delete;

    private:
        TSBool m_bWasSilent;
    };

    // Copies the whole stream from its start, whatever the current position, and moves that
    // position on the way. The explicit length keeps zero bytes inside the data; a null buffer
    // gives an empty string.
    std::string Bytes(bCMemoryStream & a_Stream)
    {
        TSU32 const u32Size = static_cast<TSU32>(a_Stream.GetSize());
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 const * pBytes = a_Stream.GetBuffer(u32Size);
        return pBytes ? std::string(reinterpret_cast<char const *>(pBytes), u32Size) : std::string();
    }

    // The framed binary value of one property: what "equal" means here.
    std::string ValueBytes(bCPropertyTypeBase const & a_Template, bCObjectBase const * a_pObject)
    {
        bCMemoryStream Stream;
        a_Template.PropertyWrite(Stream, a_pObject);
        return Bytes(Stream);
    }

    // Visits the properties of the class itself first, then those of each base up the GetBase
    // chain until it ends. Inherited properties are therefore checked again in every derived class
    // that is walked.
    template <typename FUNC> void ForEachTemplate(bCPropertyObjectTypeBase const & a_Type, FUNC && a_Func)
    {
        for (bCPropertyObjectTypeBase const * pType = &a_Type; pType; pType = pType->GetBase())
            for (TSI32 i = 0; i < pType->GetPropertyTypeCount(); ++i)
                a_Func(pType->GetPropertyType(i));
    }

    // Recognised by the name of the value type alone. Such properties are left out of the
    // construction comparison and of the XML attribute and text reads, but not out of
    // CompareProperties.
    TSBool IsObsolete(bCPropertyTypeBase const & a_Template)
    {
        return a_Template.GetValueTypeName() == "bCObsoleteClass";
    }

    // The classes whose own rules keep an object made directly apart from one
    // the class registry made: the property, and its text in each. Every
    // other class gives the two the same values.
    struct SMadeApart
    {
        // The class that declares the property, not the one being walked: an entry also applies
        // when a class derived from it is walked.
        char const * m_pcClass;
        char const * m_pcProperty;
        char const * m_pcConstructed;
        char const * m_pcCreated;
    };
    // An entry does not switch a property's check off. It replaces the comparison of the two
    // objects with two exact ones: EnterROIScript must be empty in the constructed object and
    // "OnEnterProcessingRange" in the created one, so a change of either text in the class must be
    // made here too.
    SMadeApart const g_arrMadeApart[] = {
        // A merely constructed interaction shows its skeleton's name and runs
        // no script; creation names the entity and gives the three scripts.
        {"gCInteraction_PS", "FocusNameType", "gEFocusNameType_Skeleton", "gEFocusNameType_Entity"},
        {"gCInteraction_PS", "EnterROIScript", "", "OnEnterProcessingRange"},
        {"gCInteraction_PS", "ExitROIScript", "", "OnExitProcessingRange"},
        {"gCInteraction_PS", "FocusPriorityScript", "", "GetFocusEntityPriority"},
    };

    SMadeApart const * FindMadeApart(bCPropertyTypeBase const & a_Template)
    {
        for (SMadeApart const & Entry : g_arrMadeApart)
            if (a_Template.GetOwnerClassName() == Entry.m_pcClass && a_Template.GetPropertyName() == Entry.m_pcProperty)
                return &Entry;
        return nullptr;
    }

    // FindMadeApart as a plain yes or no, in the form of a function that CheckConstructedDefaults
    // can be given.
    TSBool IsMadeApart(bCPropertyTypeBase const & a_Template)
    {
        return FindMadeApart(a_Template) != nullptr;
    }

    class ClassWalk
    {
    public:
        // Keeps a reference to the record, which must outlive the walk. For a class flagged
        // against property streaming m_bProperties is false, which skips the property checks of
        // the XML form and the whole text round trip.
        explicit ClassWalk(bCPropertyObjectTypeBase const & a_Type)
            : m_Type(a_Type), m_bProperties(!a_Type.HasFlag(bCPropertyObjectTypeBase::ms_u32FlagNoPropertyStreaming))
        {
        }

        std::vector<std::string> Run()
        {
            // Comes before the factory test, so a class that cannot be instantiated still reports
            // its registration faults.
            CollectRegistrationFaults();
            if (m_Type.GetFactory())
            {
                // Declared before pObject and so destroyed after it: the object is released while
                // the capture is still active.
                WalkCapture Capture;
                m_Type.CheckConstructedDefaults(&IsMadeApart);
                PropertyObjectPtr pObject(m_Type.CreateNewObject());
                if (!pObject)
                    Fault("the factory gives no object");
                else
                {
                    // The four steps share this one object as their source and read into objects
                    // of their own, so a failed read in one does not disturb the next.
                    CompareWithConstructed(*pObject);
                    RoundTripBinary(*pObject);
                    RoundTripXML(*pObject);
                    RoundTripText(*pObject);
                }
                if (!g_strWalkReport.empty())
                    Fault("reported on the way:\n" + g_strWalkReport);
            }
            return m_arrFaults;
        }

    private:
        void Fault(std::string const & a_strText)
        {
            m_arrFaults.push_back(std::string("class \"") + m_Type.GetName() + "\": " + a_strText);
        }
        // Names two classes, which differ for an inherited property: the prefix from Fault is the
        // class walked, the one after the property name is the class that declares it.
        void PropertyFault(bCPropertyTypeBase const & a_Template, std::string const & a_strText)
        {
            Fault(std::string("property \"") + a_Template.GetPropertyName().GetText() + "\" of class \"" +
                  a_Template.GetOwnerClassName().GetText() + "\": " + a_strText);
        }

        // The fault list covers all classes, so entries are matched by the address of their type
        // record.
        void CollectRegistrationFaults()
        {
            for (TSI32 i = 0; i < bCPropertyObjectTypeBase::GetRegistrationFaultCount(); ++i)
            {
                bCPropertyObjectTypeBase const * pType = nullptr;
                bCString                         strText;
                if (bCPropertyObjectTypeBase::GetRegistrationFault(i, pType, strText) && pType == &m_Type)
                    m_arrFaults.push_back(std::string("registration: ") + strText.GetText());
            }
        }

        // Every property of the two objects, by its binary value.
        void CompareProperties(char const * a_pcForm, bCObjectBase const & a_Source, bCObjectBase const & a_Read)
        {
            ForEachTemplate(m_Type,
                            [&](bCPropertyTypeBase const & a_Template)
                            {
                                if (ValueBytes(a_Template, &a_Source) != ValueBytes(a_Template, &a_Read))
                                    PropertyFault(a_Template,
                                                  std::string("differs after the ") + a_pcForm + " round trip");
                            });
        }

        // An object made directly (default construction, as `new` or a member
        // makes it) against the one the class registry made (construction,
        // then binding: defaults, Create, PostInitializeProperties): a
        // value that only one of the two ways gives is a new object that
        // depends on how it was made.
        void CompareWithConstructed(bCObjectBase const & a_Made)
        {
            bSPropertyObjectPlacement const & Placement = m_Type.GetPlacement();
            if (!Placement.m_pfnConstructAt || Placement.m_u32Size == 0)
                return;
            // Takes the larger of the two alignments: with a max_align_t of 16, a record asking
            // for 8 gets 16 and one asking for 32 gets 32. The delete below must be given the same
            // value as this new.
            std::size_t const uAlignment         = Placement.m_u32Alignment > alignof(std::max_align_t)
                                                       ? Placement.m_u32Alignment
                                                       : alignof(std::max_align_t);
            void * const pPlace                  = ::operator new(Placement.m_u32Size, std::align_val_t(uAlignment));
            bCObjectBase * const    pConstructed = Placement.m_pfnConstructAt(pPlace);
            ForEachTemplate(m_Type,
                            [&](bCPropertyTypeBase const & a_Template)
                            {
                                if (IsObsolete(a_Template))
                                    return;
                                // Must come before the byte comparison, which would report these
                                // properties as differing.
                                if (SMadeApart const * pApart = FindMadeApart(a_Template))
                                {
                                    CheckText(a_Template, *pConstructed, pApart->m_pcConstructed, "made directly");
                                    CheckText(a_Template, a_Made, pApart->m_pcCreated, "made by the class registry");
                                    return;
                                }
                                if (ValueBytes(a_Template, pConstructed) != ValueBytes(a_Template, &a_Made))
                                    PropertyFault(a_Template, "a default-constructed object holds another value than "
                                                              "one made through the class registry");
                            });
            // The object was constructed in raw storage, so destruction and release are separate
            // steps. The storage is freed through pPlace, the address operator new gave, since the
            // base pointer need not equal it.
            pConstructed->~bCObjectBase();
            ::operator delete(pPlace, std::align_val_t(uAlignment));
        }

        void CheckText(bCPropertyTypeBase const & a_Template, bCObjectBase const & a_Object, char const * a_pcWanted,
                       char const * a_pcHow)
        {
            bCString strText;
            if (!a_Template.GetValueAsText(&a_Object, strText))
                PropertyFault(a_Template, "gives no text");
            else if (strText != a_pcWanted)
                PropertyFault(a_Template, std::string("holds \"") + strText.GetText() + "\" in an object " + a_pcHow +
                                              ", where its class gives \"" + a_pcWanted + "\"");
        }

        // The object record by class name, as documents store objects.
        void RoundTripBinary(bCObjectBase & a_Object)
        {
            bCMemoryStream Stream;
            bCPropertyObjectTypeBase::WriteObject(Stream, &a_Object);
            std::string const strWritten = Bytes(Stream);
            // Bytes has moved the position, so the read needs the stream set back to the start of
            // the record.
            Stream.SetPosition(0, bEStreamSeekMode_Begin);
            PropertyObjectPtr pRead(bCPropertyObjectTypeBase::ReadObject(Stream));
            if (!pRead || pRead->GetObjectType() != &m_Type)
            {
                Fault("its binary form does not read back as an object of the class");
                return;
            }
            // Bytes left over mean that reader and writer disagree on the length, even if all
            // values match. The walk goes on, so the property comparison can show where.
            if (Stream.IsFailed() || Stream.GetRemainingSize() != 0)
                Fault("reading its binary form does not end at the end of the record");
            CompareProperties("binary", a_Object, *pRead);
            // Writing the read object again compares the record as a whole, including whatever it
            // holds besides the property values.
            bCMemoryStream Again;
            bCPropertyObjectTypeBase::WriteObject(Again, pRead.get());
            if (Bytes(Again) != strWritten)
                Fault("the binary form of the object read back differs from the one written");
        }

        void RoundTripXML(bCObjectBase & a_Object)
        {
            bCXMLParserNode Node;
            Node.SetTag(bCString("Object"));
            if (!a_Object.Serialize(&Node))
            {
                Fault("Serialize fails");
                return;
            }
            bCXMLParser Parser;
            if (!Parser.Create(bCXMLParser::EEncoding_UTF8))
            {
                Fault("no XML parser");
                return;
            }
            // Parses the generated text instead of handing Node over directly, so that escaping
            // and encoding are part of the trip.
            std::unique_ptr<bCXMLParserNode> pDocument(Parser.Parse(Node.GetXML(0, TSTrue)));
            if (!pDocument)
            {
                Fault(std::string("its XML form is not a document: ") + Parser.GetErrorText().GetText());
                return;
            }
            PropertyObjectPtr pRead(m_Type.CreateNewObject());
            if (!pRead || !pRead->Deserialize(pDocument.get()))
            {
                Fault("Deserialize fails on its own XML form");
                return;
            }
            if (!m_bProperties)
                return;
            CompareProperties("XML", a_Object, *pRead);
            // Equal defaults would hide an attribute that does not convert.
            ForEachTemplate(m_Type,
                            [&](bCPropertyTypeBase const & a_Template)
                            {
                                // Runs after CompareProperties because ReadXML writes into pRead,
                                // which would alter the values being compared.
                                if (a_Template.IsStreamed() && !IsObsolete(a_Template) &&
                                    !a_Template.ReadXML(pRead.get(), pDocument.get()))
                                    PropertyFault(a_Template, "does not read back from its XML form");
                            });
        }

        // Arrays have no text to read ("Array[n]"), nor have property
        // objects held by value (their class name); every other streamed
        // value reads its own text back.
        void RoundTripText(bCObjectBase & a_Object)
        {
            if (!m_bProperties)
                return;
            // A second object takes the texts, so that a_Object keeps the values the remaining
            // texts are made from.
            PropertyObjectPtr pRead(m_Type.CreateNewObject());
            if (!pRead)
                return;
            ForEachTemplate(m_Type,
                            [&](bCPropertyTypeBase const & a_Template)
                            {
                                if (!a_Template.IsStreamed() || IsObsolete(a_Template))
                                    return;
                                bCPropertyConverterPtr const pConverter = a_Template.GetConverter(&a_Object);
                                // A property without a valid converter is not skipped; it goes on
                                // to the text check.
                                if (pConverter.IsValid() && (pConverter->IsArray() || pConverter->GetValueObject()))
                                    return;
                                bCString strText;
                                if (!a_Template.GetValueAsText(&a_Object, strText))
                                    PropertyFault(a_Template, "gives no text");
                                else if (!a_Template.SetValueFromText(pRead.get(), strText))
                                    PropertyFault(a_Template, std::string("does not read its own text \"") +
                                                                  strText.GetText() + "\"");
                            });
        }

        bCPropertyObjectTypeBase const & m_Type;
        TSBool const                     m_bProperties;
        std::vector<std::string>         m_arrFaults;
    };

    // Only its address matters: it lies in the image this file is linked into, which gives dladdr
    // a point to find the executable by.
    int const g_iExecutableAnchor = 0;
} // namespace

void bSPropertyObjectReleaser::operator()(bCObjectBase * a_pObject) const
{
    bCObjectBase::DiscardObject(a_pObject);
}

bool g_IsLibraryClass(bCPropertyObjectTypeBase const & a_Type)
{
    Dl_info Executable{};
    Dl_info Record{};
    // A record that no loaded object holds (one made by hand) is walked.
    if (!dladdr(&g_iExecutableAnchor, &Executable) || !dladdr(&a_Type, &Record))
        return true;
    // dli_fbase is the load address of the image that holds an address, so equal bases mean the
    // record lives in the executable itself and the answer is false.
    return Executable.dli_fbase != Record.dli_fbase;
}

std::vector<std::string> g_WalkPropertyObjectClass(bCPropertyObjectTypeBase const & a_Type)
{
    return ClassWalk(a_Type).Run();
}
