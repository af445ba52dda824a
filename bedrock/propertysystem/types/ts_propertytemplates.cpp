/*
 * Supplies the code the property templates share: text for enumerations and arrays, XML nodes, raw
 * values in streams, and the size frames around values and bodies. The XML helpers accept a null
 * node and pass null or false on, so callers can chain them without a check at each step. Raw
 * values take a short path that moves version, size and bytes at once; it answers false when the
 * caller has to use the general path. A write frame reserves or buffers its byte count and settles
 * it in Close. A read frame is opened first, then the value is read, and Close or Skip brings the
 * stream to the frame's end, so one misread value does not shift the values behind it.
 */
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <typeinfo>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_postream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytype.h"

namespace
{
    // The two-way side of a stream.
    template <typename STREAM> bCIOStream * AsTwoWay(STREAM & a_Stream)
    {
        // Null means the stream is one-way. Callers test for it, except where m_bByPosition is
        // set, because that flag is set only after this gave a stream.
        return a_Stream.AsSeekable();
    }

    // Given as the source file in the frame reports, next to the __LINE__ of the reporting
    // function.
    char const * const g_pcSource = "bedrock/propertysystem/types/ts_propertytemplates";

    void ReportFrameFault(char const * a_pcText, TSI32 a_iLine)
    {
        bCErrorAdmin::GetInstance().CallFaultError(a_pcText, g_pcSource, a_iLine);
    }

    // A read frame has a null name until Open sets one, and printf's %s must not be handed a null
    // pointer.
    char const * NameOf(char const * a_pcWhat)
    {
        return a_pcWhat ? a_pcWhat : "";
    }

    // The reports of a frame, apart from the frame's own steps, which every
    // framed value takes.
    [[gnu::noinline, gnu::cold]] void ReportFrameBeyondStream(char const * a_pcWhat, TSU32 a_u32Size,
                                                              TSI64 a_i64Remaining)
    {
        // The precision in %.128s bounds the name, so a long one cannot push the byte counts
        // behind it out of the buffer.
        char acText[320];
        std::snprintf(acText, sizeof(acText),
                      "bCPropertyValueReadFrame::Open - \"%.128s\" declares %u bytes, but only %" PRId64
                      " are left: the data is corrupt",
                      NameOf(a_pcWhat), a_u32Size, a_i64Remaining);
        ReportFrameFault(acText, __LINE__);
    }

    [[gnu::noinline, gnu::cold]] void ReportFrameNotConsumed(char const * a_pcWhat, TSI64 a_i64Consumed,
                                                             TSU32 a_u32Size)
    {
        char acText[320];
        std::snprintf(acText, sizeof(acText),
                      "bCPropertyValueReadFrame::Close - reading \"%.128s\" took %" PRId64
                      " bytes of its %u: the reader continues at the end of its frame",
                      NameOf(a_pcWhat), a_i64Consumed, a_u32Size);
        ReportFrameFault(acText, __LINE__);
    }
} // namespace

// ---------------------------------------------------------------------------
// bCPropertyTemplateSupport
// ---------------------------------------------------------------------------

void bCPropertyTemplateSupport::ReportNullObject(char const * a_pcMessage, char const * a_pcCondition,
                                                 char const * a_pcFile, TSI32 a_iLine)
{
    bCErrorAdmin::GetInstance().CallFaultError(
        a_pcMessage, a_pcCondition ? a_pcCondition : "TSFalse == (NULL != a_pPropertyObject)", a_pcFile, a_iLine);
}

// The destructor of bTPropertyType asks this before it deletes its enumeration entries, since a
// template may be destroyed at process exit after the memory admin.
TSBool bCPropertyTemplateSupport::CanReleaseMemory()
{
    return bCMemoryAdmin::IsMemoryAdminInitialized();
}

void bCPropertyTemplateSupport::ReportImproperUse(char const * a_pcMethod, char const * a_pcHint)
{
    g_EmptyDebugOutF("The method %s detected an improper usage! \nHint:%s ", a_pcMethod, a_pcHint);
}

// a_iValue is written only on a match. AddEnumValue accepts duplicates, so with "On"=1 followed by
// "ON"=2 the text "on" gives 1 and the second entry is never reached from text.
TSBool bCPropertyTemplateSupport::EnumFromText(bTObjArray<bSPropertyEnumValue> const & a_arrEntries,
                                               bCString const & a_strText, TSI32 & a_iValue)
{
    for (bSPropertyEnumValue const & Entry : a_arrEntries)
        if (Entry.m_strName.CompareNoCase(a_strText) == 0)
        {
            a_iValue = Entry.m_iValue;
            return TSTrue;
        }
    return TSFalse;
}

// When two names share a number, the one added first is written; the other still reads back to the
// same number through EnumFromText. The text is set on both paths, so a caller has something to
// show even for a number without a name.
void bCPropertyTemplateSupport::EnumToText(bTObjArray<bSPropertyEnumValue> const & a_arrEntries, TSI32 a_iValue,
                                           bCString const & a_strRawName, bCString & a_strText,
                                           bCPropertyTypeBase const & a_Template)
{
    for (bSPropertyEnumValue const & Entry : a_arrEntries)
        if (Entry.m_iValue == a_iValue)
        {
            a_strText = Entry.m_strName;
            return;
        }
    // The text cannot be read back: the value would be lost in every XML
    // document and editor that shows it.
    a_strText = a_strRawName;
    // Four names of up to 128 characters can exceed this buffer together with the fixed text;
    // snprintf then cuts the end of the message and still terminates it.
    char acText[512];
    std::snprintf(acText, sizeof(acText),
                  "class \"%.128s\", property \"%.128s\": the value %d of the enumeration has no name "
                  "(AddEnumValue); its text \"%.128s\" does not read back",
                  a_Template.GetOwnerClassName().GetText(), a_Template.GetPropertyName().GetText(),
                  static_cast<int>(a_iValue), a_strRawName.GetText());
    bCPropertyObjectTypeBase::ReportRegistrationFault(a_Template.GetOwnerType(), &a_Template, acText, TSTrue);
}

// GetDeclarationFault passes the number of the reset default value here, so that a default object
// is known to have a readable text before any is written.
TSBool bCPropertyTemplateSupport::IsEnumValueNamed(bTObjArray<bSPropertyEnumValue> const & a_arrEntries, TSI32 a_iValue)
{
    for (bSPropertyEnumValue const & Entry : a_arrEntries)
        if (Entry.m_iValue == a_iValue)
            return TSTrue;
    return TSFalse;
}

// GetDeclarationFault returns one of these pointers, or null when the declaration has no such
// fault. They point to string literals, so nobody frees them.
char const * const bCPropertyTemplateSupport::ms_pcFaultNoTextForm =
    "its value type has no text converter (bTPropertyTypeConverter gives an empty text for it): its XML attribute "
    "and editor text would be empty; specialise bTPropertyTypeConverter or name a converter (_CONV)";
char const * const bCPropertyTemplateSupport::ms_pcFaultNoElementTextForm =
    "its array elements have no text converter: the XML items would have no value";
char const * const bCPropertyTemplateSupport::ms_pcFaultEnumWithoutNames =
    "the enumeration names no values (AddEnumValue) and has no text converter: its XML attribute would be empty";
char const * const bCPropertyTemplateSupport::ms_pcFaultEnumDefaultWithoutName =
    "the enumeration's default value has no name (AddEnumValue): a default object would write the enumeration's "
    "type name, which does not read back";

// This text is for display only: three elements give "Array[3]", and TextToValue refuses every
// text for an array. The elements themselves travel in XML through the array nodes below.
void bCPropertyTemplateSupport::ArrayToText(TSI32 a_iCount, bCString & a_strText)
{
    a_strText.Format("Array[%i]", a_iCount);
}

// A null node counts as a missing attribute. ReadXML then returns false before it assigns
// anything, so the object keeps its present value.
TSBool bCPropertyTemplateSupport::ReadAttribute(bCXMLParserNode const * a_pNode, bCString const & a_strName,
                                                bCString & a_strText)
{
    return a_pNode && a_pNode->GetAttribute(a_strName, a_strText);
}

void bCPropertyTemplateSupport::WriteAttribute(bCXMLParserNode * a_pNode, bCString const & a_strName,
                                               bCString const & a_strText)
{
    if (a_pNode)
        a_pNode->SetAttribute(a_strName, a_strText);
}

// Null comes back when there is no parent or no child could be made. WriteArrayNode tests the
// result in its loop conditions and then writes no elements.
bCXMLParserNode * bCPropertyTemplateSupport::InsertArrayNode(bCXMLParserNode * a_pNode, bCString const & a_strName)
{
    if (!a_pNode)
        return nullptr;
    bCXMLParserNode * pChild = a_pNode->InsertChild();
    if (pChild)
        pChild->SetTag(a_strName);
    return pChild;
}

// This writes the flat form, an "Item" with its text in a "Value" attribute. Objects and node
// forms use a "Value" child instead, so the two forms need their matching readers, NextArrayItem
// and NextArrayObjectItem.
void bCPropertyTemplateSupport::InsertArrayItem(bCXMLParserNode * a_pArrayNode, bCString const * a_pText)
{
    if (!a_pArrayNode)
        return;
    bCXMLParserNode * pItem = a_pArrayNode->InsertChild();
    if (!pItem)
        return;
    pItem->SetTag(bCString("Item"));
    if (a_pText)
        pItem->SetAttribute(bCString("Value"), *a_pText);
}

bCXMLParserNode * bCPropertyTemplateSupport::FindArrayNode(bCXMLParserNode const * a_pNode, bCString const & a_strName)
{
    return a_pNode ? a_pNode->GetChild(a_strName) : nullptr;
}

// The caller walks the array by passing back the node it got last, so that node must stay in the
// tree until the next call. On success a_strText holds the text of the returned item; after a null
// result it should not be used.
bCXMLParserNode * bCPropertyTemplateSupport::NextArrayItem(bCXMLParserNode const * a_pArrayNode,
                                                           bCXMLParserNode const * a_pPrevious, bCString & a_strText)
{
    if (!a_pArrayNode)
        return nullptr;
    bCString const strItem("Item");
    bCString const strValue("Value");
    // The walk resumes behind the previous item. Passing null again would start over at the first
    // child.
    for (bCXMLParserNode * pChild = a_pPrevious ? a_pPrevious->GetNextSibling() : a_pArrayNode->GetFirstChild(); pChild;
         pChild                   = pChild->GetNextSibling())
        if (pChild->GetTag() == strItem && pChild->GetAttribute(strValue, a_strText))
            return pChild;
    return nullptr;
}

// The object is not const because Serialize is not. For objects held by value the templates pass a
// copy, while elements of reference arrays are passed as they are.
void bCPropertyTemplateSupport::WriteObjectNode(bCXMLParserNode * a_pNode, bCString const & a_strName,
                                                bCObjectBase & a_Object)
{
    bCXMLParserNode * pChild = a_pNode ? a_pNode->InsertChild() : nullptr;
    if (!pChild)
        return;
    pChild->SetTag(a_strName);
    a_Object.Serialize(pChild);
}

// Deserialize may fail after it has changed part of the object. The templates therefore read into
// a local value and store or add it only when this returns true.
TSBool bCPropertyTemplateSupport::ReadObjectNode(bCXMLParserNode const * a_pNode, bCString const & a_strName,
                                                 bCObjectBase & a_Object)
{
    bCXMLParserNode * pChild = a_pNode ? a_pNode->GetChild(a_strName) : nullptr;
    return pChild && a_Object.Deserialize(pChild);
}

// The result is nested as "Item", then "Value", then the object's own form, which is the shape
// ReadObjectNode and ReadArrayObjectReference look for.
void bCPropertyTemplateSupport::InsertArrayObjectItem(bCXMLParserNode * a_pArrayNode, bCObjectBase & a_Object)
{
    bCXMLParserNode * pItem = a_pArrayNode ? a_pArrayNode->InsertChild() : nullptr;
    if (!pItem)
        return;
    pItem->SetTag(bCString("Item"));
    WriteObjectNode(pItem, bCString("Value"), a_Object);
}

// Every failure gives null, and ReadArrayNode then leaves that item out, so the array may end up
// shorter than its list of items in the document.
bCObjectBase * bCPropertyTemplateSupport::ReadArrayObjectReference(bCXMLParserNode const *          a_pItem,
                                                                   bCPropertyObjectTypeBase const & a_Expected)
{
    bCXMLParserNode * pValue = a_pItem ? a_pItem->GetChild(bCString("Value")) : nullptr;
    bCString          strClass;
    if (!pValue || !pValue->GetAttribute(bCString("ClassName"), strClass))
        return nullptr;
    bCPropertyObjectTypeBase * pType = bCPropertyObjectTypeBase::FromName(strClass);
    // The kind check has to come before the object is made: ReadArrayNode casts the result to the
    // element type with static_cast, which checks nothing at run time. The class also needs a
    // factory, or no object could be created from its name.
    if (!pType || !pType->IsKindOf(&a_Expected) || !pType->GetFactory())
        return nullptr;
    bCObjectBase * pObject = bCPropertyObjectTypeBase::QueryNewObject(strClass.GetText());
    if (pObject && !pObject->Deserialize(pValue))
    {
        // The half-read object has no other owner yet, so it is given up here.
        bCObjectBase::DiscardObject(pObject);
        return nullptr;
    }
    // The reference passes to the caller. ReadArrayNode adds the object to the array and then
    // releases this one.
    return pObject;
}

// If the inner node cannot be made, the "Item" stays without a "Value"; on reading,
// GetArrayItemValue gives null for it and the element is passed over.
bCXMLParserNode * bCPropertyTemplateSupport::InsertArrayValueNode(bCXMLParserNode * a_pArrayNode)
{
    bCXMLParserNode * pItem = a_pArrayNode ? a_pArrayNode->InsertChild() : nullptr;
    if (!pItem)
        return nullptr;
    pItem->SetTag(bCString("Item"));
    bCXMLParserNode * pValue = pItem->InsertChild();
    if (pValue)
        pValue->SetTag(bCString("Value"));
    return pValue;
}

bCXMLParserNode const * bCPropertyTemplateSupport::GetArrayItemValue(bCXMLParserNode const * a_pItem)
{
    return a_pItem ? a_pItem->GetChild(bCString("Value")) : nullptr;
}

// Unlike NextArrayItem this does not require a "Value", because here the value is a child node.
// The caller looks for that child and skips the item if it is absent or does not read.
bCXMLParserNode * bCPropertyTemplateSupport::NextArrayObjectItem(bCXMLParserNode const * a_pArrayNode,
                                                                 bCXMLParserNode const * a_pPrevious)
{
    if (!a_pArrayNode)
        return nullptr;
    bCString const strItem("Item");
    for (bCXMLParserNode * pChild = a_pPrevious ? a_pPrevious->GetNextSibling() : a_pArrayNode->GetFirstChild(); pChild;
         pChild                   = pChild->GetNextSibling())
        if (pChild->GetTag() == strItem)
            return pChild;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Raw values in memory streams
// ---------------------------------------------------------------------------

TSBool bCPropertyTemplateSupport::WriteRawValue(bCOStream & a_Stream, void const * a_pValue, TSU32 a_u32Size)
{
    // The local buffer holds 6 bytes of header and at most 8 of value, 14 in all. Larger values
    // must be turned away before anything is copied.
    if (a_u32Size > 8)
        return TSFalse;
    TSU8        abFrame[14];
    TSU16 const u16Version = bCPropertyTypeBase::ms_u16PropertyVersion;
    // The frame is packed: version at offset 0, size at offset 2, value at offset 6. The size is
    // not aligned there, hence memcpy instead of a pointer cast. A 4-byte value makes a frame of
    // 10 bytes.
    std::memcpy(abFrame, &u16Version, 2);
    std::memcpy(abFrame + 2, &a_u32Size, 4);
    // A stream that gathers its bytes in a window of its own takes the
    // frame there; the usual sizes are copied as whole words.
    switch (a_u32Size)
    {
    case 4:
        std::memcpy(abFrame + 6, a_pValue, 4);
        if (a_Stream.WriteInWindow(abFrame, 6 + 4))
            return TSTrue;
        break;
    case 8:
        std::memcpy(abFrame + 6, a_pValue, 8);
        if (a_Stream.WriteInWindow(abFrame, 6 + 8))
            return TSTrue;
        break;
    // Takes the remaining sizes up to 8, such as 1 for a byte or 2 for a short, with a copy of
    // variable length.
    default:
        std::memcpy(abFrame + 6, a_pValue, a_u32Size);
        if (a_Stream.WriteInWindow(abFrame, 6 + a_u32Size))
            return TSTrue;
    }
    // The exact type is compared, not a base class. A class derived from one of these may override
    // Write, and the qualified call below would bypass its override, so such a stream is left to
    // the caller's general path.
    std::type_info const & Type = typeid(a_Stream);
    if (Type != typeid(bCPOStream) && Type != typeid(bCMemoryStream))
        return TSFalse;
    bCMemoryStream & Stream = Type == typeid(bCPOStream)
                                  ? static_cast<bCMemoryStream &>(static_cast<bCPOStream &>(a_Stream))
                                  : static_cast<bCMemoryStream &>(a_Stream);
    // A short write sets the stream's fail flag but still returns true. False tells the caller
    // that nothing was written, and it would then write the value a second time.
    if (Stream.bCMemoryStream::Write(abFrame, 6 + a_u32Size) < 6 + a_u32Size)
        Stream.SetWriteFailed();
    return TSTrue;
}

TSBool bCPropertyTemplateSupport::ReadRawValue(bCIStream & a_Stream, TSU32 a_u32Size, TSU16 & a_u16Version,
                                               void const *& a_pValue)
{
    // Asks for the whole frame at once. The window is only advanced by SkipInWindow after the size
    // has matched, so a false result leaves the stream where it was.
    if (char const * pcFrame = a_Stream.PeekWindow(6 + a_u32Size))
    {
        TSU32 u32Size = 0;
        std::memcpy(&u32Size, pcFrame + 2, 4);
        if (u32Size != a_u32Size)
            return TSFalse;
        std::memcpy(&a_u16Version, pcFrame, 2);
        // Points into the stream's own window, without a copy; the bytes are only good until the
        // stream is used again.
        a_pValue = pcFrame + 6;
        a_Stream.SkipInWindow(6 + a_u32Size);
        return TSTrue;
    }
    std::type_info const & Type = typeid(a_Stream);
    if (Type != typeid(bCPOStream) && Type != typeid(bCMemoryStream))
        return TSFalse;
    bCMemoryStream & Stream = Type == typeid(bCPOStream)
                                  ? static_cast<bCMemoryStream &>(static_cast<bCPOStream &>(a_Stream))
                                  : static_cast<bCMemoryStream &>(a_Stream);
    // Checked before GetBuffer moves the stream, so a frame cut short is left unread for the
    // general reader. A 4-byte value needs at least 10 bytes left.
    if (Stream.bCMemoryStream::GetRemainingSize() < 6 + static_cast<TSI64>(a_u32Size))
        return TSFalse;
    // GetBuffer steps over the bytes it returns, which is why a size mismatch below has to seek 6
    // bytes back.
    TSU8 const * pFrame  = Stream.GetBuffer(6);
    TSU32        u32Size = 0;
    std::memcpy(&u32Size, pFrame + 2, 4);
    if (u32Size != a_u32Size)
    {
        // Another size: the general reader reports and resyncs.
        Stream.bCMemoryStream::Seek(-6, bEStreamSeekMode_Current);
        return TSFalse;
    }
    std::memcpy(&a_u16Version, pFrame, 2);
    a_pValue = Stream.GetBuffer(a_u32Size);
    return TSTrue;
}

// ---------------------------------------------------------------------------
// bCPropertyValueWriteFrame
// ---------------------------------------------------------------------------

bCPropertyValueWriteFrame::bCPropertyValueWriteFrame(bCOStream & a_Stream)
    : m_pStream(&a_Stream), m_pTarget(&a_Stream), m_pSeekable(nullptr), m_pBuffer(nullptr), m_i64SizePosition(-1)
{
    bCIOStream * pSeekable   = AsTwoWay(a_Stream);
    TSI64 const  i64Position = pSeekable ? pSeekable->GetPosition() : -1;
    // A stream that cannot seek to where it stands cannot patch either; one
    // whose write window is open holds its position in its own memory and is
    // not asked.
    if (i64Position >= 0 && (a_Stream.GetWrittenInWindow(0) || pSeekable->Seek(i64Position, bEStreamSeekMode_Begin)))
    {
        m_pSeekable       = pSeekable;
        m_i64SizePosition = i64Position;
        // Reserves the four bytes of the count. Until Close patches them they hold 0, so a frame
        // that is never closed would read as empty.
        a_Stream.Write(static_cast<TSU32>(0));
        return;
    }
    // A stream that cannot go back: the bytes are gathered first.
    bCMemoryStream * pBuffer = new (std::nothrow) bCMemoryStream;
    if (pBuffer)
    {
        // From here on GetStream answers the buffer, and the real stream receives nothing until
        // Close knows the count.
        m_pBuffer = pBuffer;
        m_pTarget = pBuffer;
    }
}

bCPropertyValueWriteFrame::~bCPropertyValueWriteFrame()
{
    // Frees the buffer of a frame that was not closed, and its bytes are dropped with it. After
    // Close the pointer is null and this does nothing.
    delete static_cast<bCMemoryStream *>(m_pBuffer);
}

TSBool bCPropertyValueWriteFrame::Close()
{
    if (!m_pStream)
        return TSFalse;
    bCOStream & Stream = *m_pStream;
    // Marks the frame as closed, so a second Close returns false and cannot write another count.
    m_pStream          = nullptr;
    if (m_pSeekable)
    {
        TSI64 const  i64End   = m_pSeekable->GetPosition();
        // The count excludes its own four bytes: with the slot at 100 and the end at 120 it is 120
        // - 104 = 16. The window is then asked for the last 20 bytes, which begin at the slot.
        TSI64 const  i64Count = i64End - (m_i64SizePosition + 4);
        TSBool const bFits    = i64Count >= 0 && i64Count <= static_cast<TSI64>(UINT32_MAX);
        // Only meaningful when bFits is true; both ways of patching check that before the number
        // is stored.
        TSU32 const  u32Count = static_cast<TSU32>(i64Count);
        // A size slot the write window still holds is patched there, without
        // the seeks.
        if (char * pcSlot = bFits ? Stream.GetWrittenInWindow(static_cast<TSU64>(i64End - m_i64SizePosition)) : nullptr)
        {
            std::memcpy(pcSlot, &u32Count, sizeof(u32Count));
            return !Stream.IsWriteFailed();
        }
        if (!bFits || !m_pSeekable->Seek(m_i64SizePosition, bEStreamSeekMode_Begin))
        {
            Stream.SetWriteFailed();
            ReportFrameFault("bCPropertyValueWriteFrame::Close - the size of a framed value cannot be written back",
                             __LINE__);
            return TSFalse;
        }
        Stream.Write(u32Count);
        // Returns to the end of the value, since the next write would otherwise overwrite the
        // framed bytes just behind the count.
        m_pSeekable->Seek(i64End, bEStreamSeekMode_Begin);
        return !Stream.IsWriteFailed();
    }
    bCMemoryStream * pBuffer = static_cast<bCMemoryStream *>(m_pBuffer);
    if (!pBuffer)
    {
        // No buffer could be allocated, so no count can be given for the value. The flag makes the
        // failure visible to whoever checks the stream later.
        Stream.SetWriteFailed();
        return TSFalse;
    }
    TSI64 const i64Count = pBuffer->GetSize();
    Stream.Write(static_cast<TSU32>(i64Count));
    // The buffer stands at its end after the writing and must be rewound before its bytes are
    // taken out.
    pBuffer->Seek(0, bEStreamSeekMode_Begin);
    TSU8 const * pBytes = pBuffer->GetBuffer(static_cast<TSU32>(i64Count));
    if (pBuffer->IsWriteFailed() ||
        (i64Count > 0 && (!pBytes || Stream.Write(pBytes, static_cast<TSU32>(i64Count)) != i64Count)))
        Stream.SetWriteFailed();
    delete pBuffer;
    m_pBuffer = nullptr;
    // GetStream must not answer the deleted buffer any more. Whatever is written through it from
    // now on goes to the stream directly, outside the frame.
    m_pTarget = &Stream;
    return !Stream.IsWriteFailed();
}

// ---------------------------------------------------------------------------
// bCPropertyValueReadFrame
// ---------------------------------------------------------------------------

TSBool bCPropertyValueReadFrame::Open(bCIStream & a_Stream, char const * a_pcWhat)
{
    m_pcWhat      = a_pcWhat;
    m_i64Start    = -1;
    m_u32Size     = 0;
    // Taken before the first read. Resync clears the fail flag only if it was not set here, so an
    // earlier failure is kept.
    m_bWasFailed  = a_Stream.IsFailed();
    TSU32 u32Size = 0;
    if (a_Stream.Read(u32Size) != sizeof(u32Size))
        return TSFalse;
    m_u32Size = u32Size;
    return Reopen(a_Stream);
}

TSBool bCPropertyValueReadFrame::Reopen(bCIStream & a_Stream)
{
    TSU32 const  u32Size     = m_u32Size;
    char const * a_pcWhat    = m_pcWhat;
    // Start is unknown until one of the two measures below succeeds. If neither does, Close can
    // only report the stream's fail flag and cannot compare sizes.
    m_i64Start               = -1;
    TSI64 const i64Remaining = a_Stream.GetRemainingSize();
    // A negative remaining size means the stream cannot tell, and the check is left out. A count
    // of 100 with 40 bytes left fails here, before a reader acts on it.
    if (i64Remaining >= 0 && static_cast<TSI64>(u32Size) > i64Remaining)
    {
        ReportFrameBeyondStream(a_pcWhat, u32Size, i64Remaining);
        a_Stream.SetFailed();
        return TSFalse;
    }
    // The bytes left, asked for the check already, tell what the reader
    // consumes as well as a position would; the position serves a stream
    // that cannot tell them.
    if (i64Remaining >= 0)
    {
        m_bByPosition = TSFalse;
        // Here the start is a number of bytes left, which falls as the reader goes on. Consumption
        // is start minus the present rest: 50 at the start and 38 now make 12.
        m_i64Start    = i64Remaining;
        return TSTrue;
    }
    bCIOStream * pSeekable   = AsTwoWay(a_Stream);
    TSI64 const  i64Position = pSeekable ? pSeekable->GetPosition() : -1;
    if (i64Position >= 0)
    {
        // The flag decides how m_i64Start is read later, so the two must be set together.
        m_bByPosition = TSTrue;
        m_i64Start    = i64Position;
    }
    return TSTrue;
}

TSBool bCPropertyValueReadFrame::Close(bCIStream & a_Stream)
{
    if (m_i64Start < 0)
        return !a_Stream.IsFailed();
    TSI64 i64Consumed = 0;
    if (m_bByPosition)
        i64Consumed = AsTwoWay(a_Stream)->GetPosition() - m_i64Start;
    else
        i64Consumed = m_i64Start - a_Stream.GetRemainingSize();
    if (i64Consumed == static_cast<TSI64>(m_u32Size))
        return !a_Stream.IsFailed();
    ReportFrameNotConsumed(m_pcWhat, i64Consumed, m_u32Size);
    // The stream is moved to the frame's end, yet the result stays false, because the value came
    // from a reader that disagreed with the frame. With a size of 12 and 8 bytes taken, 4 more are
    // skipped.
    Resync(a_Stream, i64Consumed);
    return TSFalse;
}

TSBool bCPropertyValueReadFrame::Skip(bCIStream & a_Stream)
{
    // Without a known start there is no way to tell what has been read, so the full size is
    // skipped. This is right only if nothing of the frame was read since Open.
    if (m_i64Start < 0)
        return SkipBytes(a_Stream, m_u32Size);
    TSI64 i64Consumed = 0;
    if (m_bByPosition)
        i64Consumed = AsTwoWay(a_Stream)->GetPosition() - m_i64Start;
    else
        i64Consumed = m_i64Start - a_Stream.GetRemainingSize();
    // Skip may also be called after part of the frame was read; only the rest is passed over, and
    // no report is made.
    return Resync(a_Stream, i64Consumed);
}

TSBool bCPropertyValueReadFrame::Resync(bCIStream & a_Stream, TSI64 a_i64Consumed)
{
    TSI64 const i64Size = static_cast<TSI64>(m_u32Size);
    if (m_bByPosition)
    {
        // The target is absolute, so it is the same whether the reader stopped short or ran too
        // far.
        if (!AsTwoWay(a_Stream)->Seek(m_i64Start + i64Size, bEStreamSeekMode_Begin))
        {
            a_Stream.SetFailed();
            return TSFalse;
        }
    }
    else if (a_i64Consumed > i64Size)
    {
        // A two-way stream goes back to the frame's end; on a one-way stream
        // the bytes behind the frame are gone and cannot be read again.
        bCIOStream * const pSeekable = AsTwoWay(a_Stream);
        // The offset is negative: a reader that took 20 bytes of a 12-byte frame is moved by 12 -
        // 20 = -8.
        if (!pSeekable || !pSeekable->Seek(i64Size - a_i64Consumed, bEStreamSeekMode_Current))
        {
            a_Stream.SetFailed();
            return TSFalse;
        }
    }
    else if (a_i64Consumed < i64Size && !SkipBytes(a_Stream, static_cast<TSU32>(i64Size - a_i64Consumed)))
        return TSFalse;
    // A reader that ran past its frame may have met the end of the stream;
    // the frame's end lies within the stream, so what follows can be read.
    if (!m_bWasFailed)
        a_Stream.ClearFailed();
    return TSTrue;
}

TSBool bCPropertyValueReadFrame::SkipBytes(bCIStream & a_Stream, TSU32 a_u32Count)
{
    TSI64 const i64Remaining = a_Stream.GetRemainingSize();
    // Checked first, so that neither the seek nor the reads below set out for a point past the
    // end. When the size is unknown, the reads find the end themselves.
    if (i64Remaining >= 0 && static_cast<TSI64>(a_u32Count) > i64Remaining)
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    bCIOStream * pSeekable = AsTwoWay(a_Stream);
    if (pSeekable && pSeekable->GetPosition() >= 0 && pSeekable->Seek(a_u32Count, bEStreamSeekMode_Current))
        return TSTrue;
    // Fixed scratch space, so the memory needed does not grow with a count taken from the stream.
    // 10000 bytes go in pieces of 4096, 4096 and 1808.
    TSU8 arrScratch[4096];
    while (a_u32Count > 0)
    {
        TSU32 const u32Piece = a_u32Count < sizeof(arrScratch) ? a_u32Count : static_cast<TSU32>(sizeof(arrScratch));
        // A short read means the end came early; the frame's end cannot be reached, and the stream
        // is marked as failed.
        if (a_Stream.Read(arrScratch, u32Piece) != u32Piece)
        {
            a_Stream.SetFailed();
            return TSFalse;
        }
        a_u32Count -= u32Piece;
    }
    return TSTrue;
}
